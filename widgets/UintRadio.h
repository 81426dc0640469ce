#pragma once

// A small unsigned enumeration shown as checkable items (exclusive menu actions, radio
// buttons): checks the item of a value and tells the value of the checked item. The items
// are not owned, and their own grouping makes them exclusive.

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
                item->setChecked(false);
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
};
