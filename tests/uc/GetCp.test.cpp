#include "GetCp.h"

#include <gtest/gtest.h>

TEST(GetCp, SingleCodePoint)
{
    struct Case
    {
        std::u32string_view text;
        GetCp expected;
    };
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
    EXPECT_EQ(GetCp{}.cp, 0xFFFFFFFFu);
}
