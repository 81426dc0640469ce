#include <gtest/gtest.h>

#include "uc/UcCountries.h"

namespace {

TEST(Countries, Find)
{
    struct Case
    {
        char a, b;
        bool found;
        std::u8string_view explanation;
    };
    const Case cases[] = {
        {'D', 'E', true, u8"[De]utschland"},
        {'Z', 'Z', false, {}},
        {'A', 'C', true, u8"[A]s[c]ension"}, // first row
        {'Z', 'W', true, {}},                // last row
        {'A', 'A', false, {}},               // before the first
        {'Z', 'Y', false, {}},               // between rows near the end
    };
    for (const auto& c : cases) {
        auto row = cou::find(cou::twoLetters(c.a, c.b));
        ASSERT_EQ(row != nullptr, c.found) << c.a << c.b;
        if (row) {
            EXPECT_EQ(row->key, cou::twoLetters(c.a, c.b));
            EXPECT_TRUE(row->explanation == c.explanation) << c.a << c.b;
        }
    }
    EXPECT_EQ(cou::find(cou::twoLetters('A', 'C')), &cou::ALL_COUNTRIES[0]);
    EXPECT_EQ(cou::find(cou::twoLetters('Z', 'W')), &cou::ALL_COUNTRIES[cou::N_COUNTRIES - 1]);
}

TEST(Countries, KeysOfTheRows)
{
    auto de = cou::find(cou::twoLetters('D', 'E'));
    ASSERT_NE(de, nullptr);
    EXPECT_STREQ(cou::typeKeys[de->status], "Lib.Sta.Rec");
    EXPECT_STREQ(cou::locKeys[de->location], "Lib.Loc.Eu");
    EXPECT_STREQ(cou::originKeys[de->origin], "Lib.Ori.Aut");
    EXPECT_STREQ(cou::popKeys[de->population], "Lib.Pop.Dfl");
    auto un = cou::find(cou::twoLetters('U', 'N'));
    ASSERT_NE(un, nullptr);
    EXPECT_STREQ(cou::popKeys[un->population], "");
}

} // namespace
