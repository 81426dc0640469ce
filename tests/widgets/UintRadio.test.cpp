// Radio groups over exclusive actions and over radio buttons, with slots 0 and 2 only.

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "widgets/UintRadio.h"

namespace {

template <class Item> void checkSlots0And2(Item& item0, Item& item2)
{
    UintRadio<Item> radio;
    // With no slots filled, get hands back its argument, 7 here, so the argument acts as the
    // fallback for "nothing checked".
    EXPECT_EQ(radio.get(7), 7u); // empty
    radio.setRadio(2, &item2);
    radio.setRadio(0, &item0);
    // Filling slot 2 before slot 0 makes the size 3, which counts the hole at 1; buttonAt gives
    // null both for that hole and for index 3 past the end.
    EXPECT_EQ(radio.size(), 3u);
    EXPECT_EQ(radio.buttonAt(1), nullptr);
    EXPECT_EQ(radio.buttonAt(3), nullptr);
    EXPECT_EQ(radio.buttonAt(2), &item2);

    struct Case
    {
        unsigned set;
        bool checked0, checked2;
        unsigned got;
    } cases[]{
        {2, false, true, 2},   {0, true, false, 0},
        {1, false, false, 99},                        // empty slot: nothing checked
        {2, false, true, 2},   {5, false, false, 99}, // beyond the last item
    };
    for (auto& c : cases) {
        // Each set checks exactly one item, or clears both when it names the hole at 1 or index 5
        // past the end; in those cases get returns the fallback 99.
        radio.set(c.set);
        EXPECT_EQ(item0.isChecked(), c.checked0) << c.set;
        EXPECT_EQ(item2.isChecked(), c.checked2) << c.set;
        EXPECT_EQ(radio.get(99), c.got) << c.set;
    }
    radio.set(0);
    // unset after set(0) clears the check, so get falls back to 99 again.
    radio.unset();
    EXPECT_EQ(radio.get(99), 99u);
}

TEST(UintRadio, ExclusiveActions)
{
    QActionGroup group(nullptr);
    group.setExclusive(true);
    QAction a0("alpha", &group), a2("code", &group);
    // Actions must be checkable, or setChecked leaves isChecked false and every case with a true
    // expectation would fail.
    for (auto a : {&a0, &a2})
        a->setCheckable(true);
    checkSlots0And2(a0, a2);
}

TEST(UintRadio, RadioButtons)
{
    QWidget parent;
    auto b0 = new QRadioButton("first", &parent);
    auto b2 = new QRadioButton("third", &parent);
    // The first pair rely on QRadioButton's default auto-exclusivity among siblings; the second
    // pair run the same checks inside a QButtonGroup, which is exclusive by default as the last
    // line confirms.
    checkSlots0And2(*b0, *b2);

    QButtonGroup group;
    auto g0 = new QRadioButton("first", &parent);
    auto g2 = new QRadioButton("third", &parent);
    group.addButton(g0);
    group.addButton(g2);
    checkSlots0And2(*g0, *g2);
    EXPECT_TRUE(group.exclusive());
}

} // namespace
