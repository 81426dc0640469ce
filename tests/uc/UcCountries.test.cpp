/*
 * Checks that cou::find locates two-letter codes in ALL_COUNTRIES, and returns null for codes that
 * are absent. It also checks that a row's fields index the key string tables. Finally, it checks
 * that every explanation brackets the letters of its own code.
 */
#include <gtest/gtest.h>

#include <string>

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
    // An empty expected explanation on a found row means that row has no explanation.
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
    // find returns a pointer into ALL_COUNTRIES itself, so the first and last rows compare by
    // address.
    EXPECT_EQ(cou::find(cou::twoLetters('A', 'C')), &cou::ALL_COUNTRIES[0]);
    EXPECT_EQ(cou::find(cou::twoLetters('Z', 'W')), &cou::ALL_COUNTRIES[cou::N_COUNTRIES - 1]);
}

TEST(Countries, KeysOfTheRows)
{
    auto de = cou::find(cou::twoLetters('D', 'E'));
    ASSERT_NE(de, nullptr);
    // Row fields are indexes into the key tables. The UN row's population key is an empty string.
    EXPECT_STREQ(cou::typeKeys[de->status], "Lib.Sta.Rec");
    EXPECT_STREQ(cou::locKeys[de->location], "Lib.Loc.Eu");
    EXPECT_STREQ(cou::originKeys[de->origin], "Lib.Ori.Aut");
    EXPECT_STREQ(cou::popKeys[de->population], "Lib.Pop.Dfl");
    auto un = cou::find(cou::twoLetters('U', 'N'));
    ASSERT_NE(un, nullptr);
    EXPECT_STREQ(cou::popKeys[un->population], "");
}

// The bracketed letters of an explanation are the code's two letters, in order; a code with a
// story of its own (origin key "Lib.Ori." + the code) may bracket one of them.
TEST(Countries, ExplanationsBracketTheCode)
{
    int nExplained = 0;
    for (const auto& row : cou::ALL_COUNTRIES) {
        // The key holds the first letter in its high byte and the second in its low byte, so
        // 'D','E' gives 0x4445 and the string "DE".
        const std::string code{char(unsigned(row.key) >> 8), char(unsigned(row.key) & 0xFF)};
        if (row.explanation.empty())
            continue;
        ++nExplained;
        std::string bracketed;
        bool inside = false;
        // Letters between brackets are collected and uppercased, so "[A]s[c]ension" yields "AC"
        // and "[De]utschland" yields "DE".
        for (auto c : row.explanation) {
            if (c == u8'[' || c == u8']')
                inside = (c == u8'[');
            else if (inside)
                bracketed += (c >= u8'a' && c <= u8'z') ? char(c - 'a' + 'A') : char(c);
        }
        // A code with its own origin key may bracket just one of its two letters.
        const bool ownStory = std::string(cou::originKeys[row.origin]) == "Lib.Ori." + code;
        const bool oneOfTwo = bracketed.size() == 1 && code.find(bracketed) != std::string::npos;
        EXPECT_TRUE(bracketed == code || (ownStory && oneOfTwo)) << code << ": " << bracketed;
    }
    // More than 30 rows must carry an explanation, so the loop cannot pass on an empty table.
    EXPECT_GT(nExplained, 30);
}

} // namespace
