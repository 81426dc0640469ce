// Facts of the generated tables that were once wrong: each row names what a user reads.

#include <gtest/gtest.h>

#include "CompletedData.h"
#include "uc/UcCountries.h"
#include "uc/UcData.h"

namespace {

using Facts = CompletedData;

TEST_F(Facts, ScriptDatings)
{
    struct Case
    {
        std::string_view script;
        uc::DatingKind kind;
        int32_t value;
        const char* reason;
    };
    const Case cases[] = {
        {"Medf", uc::DatingKind::DECADE, 1930, "Medefaidrin: the 1930s, not the 19th century"},
        {"Plrd", uc::DatingKind::APPROX, 1905, "Pollard: about 1905, its deviser died in 1915"},
        {"Vith", uc::DatingKind::APPROX, 1844, "Vithkuqi: the primer of 1844"},
        {"Talu", uc::DatingKind::DECADE, 1950, "New Tai Lue: reformed in the 1950s"},
    };
    for (const auto& c : cases) {
        const auto* script = uc::findScript(c.script);
        ASSERT_TRUE(script) << c.reason;
        EXPECT_EQ(script->dating.kind, c.kind) << c.reason;
        EXPECT_EQ(script->dating.value1, c.value) << c.reason;
    }
}

TEST_F(Facts, CountryExplanations)
{
    struct Case
    {
        char a, b;
        std::u8string_view explanation;
        const char* reason;
    };
    const Case cases[] = {
        {'A', 'T', u8"[A]us[t]ria", "coded from the English name, not from Österreich"},
        {'M', 'M', u8"[M]yan[m]ar", "M and M as coded"},
        {'S', 'Z', u8"[S]wa[z]iland", "two letters, not three"},
        {'U', 'M', u8"[U].S. [M]inor Outlying Islands", "both letters"},
    };
    for (const auto& c : cases) {
        const auto* row = cou::find(cou::twoLetters(c.a, c.b));
        ASSERT_TRUE(row) << c.reason;
        EXPECT_TRUE(row->explanation == c.explanation) << c.reason;
    }
}

TEST_F(Facts, EmojiVersionNames)
{
    // Emoji versions from 11.0 on are named by their Unicode version: no row is "e15.0".
    EXPECT_EQ(uc::findVersion("e15.0"), nullptr);
    EXPECT_EQ(uc::findVersion("e11.0"), nullptr);
    EXPECT_EQ(uc::findVersion("e13.1"), &uc::versionInfo[26]) << "an emoji-only release";
    EXPECT_EQ(uc::findVersion("e5.0"), &uc::versionInfo[21]) << "numbered apart from 10.0";
}

} // namespace
