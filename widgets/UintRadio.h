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
        if (value >= items.size())
            items.resize(value + 1, nullptr);
        items[value] = item;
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
        for (auto item : items)
            if (item)
                uncheck(*item);
    }

    // The first checked item's value; the default when none is checked
    unsigned get(unsigned defaultValue) const
    {
        for (unsigned i = 0; i < items.size(); ++i)
            if (items[i] && items[i]->isChecked())
                return i;
        return defaultValue;
    }

    Item* buttonAt(unsigned value) const { return value < items.size() ? items[value] : nullptr; }
    unsigned size() const { return static_cast<unsigned>(items.size()); }

private:
    std::vector<Item*> items;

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
