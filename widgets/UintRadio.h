#pragma once

// A small unsigned enumeration shown as checkable items (exclusive menu actions, radio
// buttons): checks the item of a value and tells the value of the checked item. The items
// are not owned, and their own grouping makes them exclusive.

#include <QButtonGroup>

#include <vector>

template <class Item> class UintRadio
{
public:
    // Slots between the last one and the value stay null
    void setRadio(unsigned value, Item* item)
    {
        if (value >= fItems.size())
            fItems.resize(value + 1, nullptr);
        fItems[value] = item;
    }

    // A value without an item unchecks everything
    void set(unsigned value)
    {
        if (auto item = buttonAt(value)) {
            item->setChecked(true);
        } else {
            unset();
        }
    }

    void unset()
    {
        for (auto item : fItems)
            if (item)
                uncheck(*item);
    }

    // The first checked item's value; the default when none is checked
    unsigned get(unsigned defaultValue) const
    {
        for (unsigned i = 0; i < fItems.size(); ++i)
            if (fItems[i] && fItems[i]->isChecked())
                return i;
        return defaultValue;
    }

    Item* buttonAt(unsigned value) const { return value < fItems.size() ? fItems[value] : nullptr; }
    unsigned size() const { return static_cast<unsigned>(fItems.size()); }

private:
    std::vector<Item*> fItems;

    static void uncheck(Item& item)
    {
        if constexpr (requires {
                          item.setAutoExclusive(false);
                          item.group();
                      }) {
            // The checked button of an exclusive group refuses to be unchecked
            if (!item.isChecked())
                return;
            const bool wasAutoExclusive = item.autoExclusive();
            QButtonGroup* group = item.group();
            const bool wasExclusive = group && group->exclusive();
            item.setAutoExclusive(false);
            if (group)
                group->setExclusive(false);
            item.setChecked(false);
            if (group)
                group->setExclusive(wasExclusive);
            item.setAutoExclusive(wasAutoExclusive);
        } else {
            item.setChecked(false);
        }
    }
};
