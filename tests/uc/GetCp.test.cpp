/*
 * Checks that GetCp::of yields a code point only for text made of one code point, optionally
 * followed by a single variation selector, and how mayBeText answers in each emoji drawing mode.
 */
#include "uc/GetCp.h"

#include <gtest/gtest.h>

TEST(GetCp, SingleCodePoint)
{
    struct Case
    {
        std::u32string_view text;
        GetCp expected;
    };
    // A trailing U+FE0F sets the flag, and U+FE0E leaves it false. A second code point that is no
    // selector, a ZWJ sequence, three selectors or empty text all give the default value.
    const Case cases[] = {
        {U"\u263A", {0x263A, false}},
        {U"\u263A\uFE0E", {0x263A, false}},
        {U"\u263A\uFE0F", {0x263A, true}},
        {U"\U0001F468\u200D\U0001F469", {}},
        {U"", {}},
        {U"A\u0301", {}}, // a second code point that is no selector
        {U"\uFE0F\uFE0F\uFE0F", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(GetCp::of(c.text), c.expected);
    }
    EXPECT_FALSE(GetCp::of(U"").isSingle());
    // The default value marks "not a single code point" with 0xFFFFFFFF, which is what every empty
    // expected case compares against.
    EXPECT_EQ(GetCp{}.cp, 0xFFFFFFFFu);
}

TEST(GetCp, MayBeText)
{
    auto plain = GetCp::of(U"\u263A");
    auto vs16 = GetCp::of(U"\u263A\uFE0F");
    auto sequence = GetCp::of(U"\U0001F468\u200D\U0001F469");
    // In both of these modes only the plain code point may be drawn as text.
    for (auto mode : {uc::EmojiDraw::CONSERVATIVE, uc::EmojiDraw::MOSTLY_GRAPHIC}) {
        EXPECT_TRUE(plain.mayBeText(mode));
        EXPECT_FALSE(vs16.mayBeText(mode));
        EXPECT_FALSE(sequence.mayBeText(mode));
    }
    // Under TEXT even the VS16 and sequence values may be text, while under GRAPHIC the plain one
    // may not.
    EXPECT_TRUE(vs16.mayBeText(uc::EmojiDraw::TEXT));
    EXPECT_TRUE(sequence.mayBeText(uc::EmojiDraw::TEXT));
    EXPECT_FALSE(plain.mayBeText(uc::EmojiDraw::GRAPHIC));
}
