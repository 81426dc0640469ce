/*
 * Checks the wiki's number formatting: thousands grouping of digit strings, whole numbers appended
 * to a QString, Unicode numeric values, and imprecise counts scaled to a unit. The NumFormat
 * fixture saves the active number format and its help part in SetUp. It then sets a space
 * thousands point, a comma decimal point and minimum lengths 1 and 5, and TearDown copies the
 * saved values back. So every test starts from the same format and leaves the global one as it
 * found it. Expected HTML is built with html(), which joins groups with the SP separator.
 */
#include <gtest/gtest.h>

#include "loc/LocDic.h"
#include "wiki/MyWiki.h"

namespace {

using mywiki::NumPlace;
using mywiki::Subf;

// A language with a space as thousands point, grouping from 1 digit and densely from 5.
class NumFormat : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both globals are saved before anything changes them, so a test may change
        // loc::active::numfmt freely, as Separators does; TearDown undoes it.
        fSaved = loc::active::numfmt;
        fSavedHelp = loc::active::numfmtHelp;
        auto& f = loc::active::numfmt;
        f.thouPoint = u' ';
        f.decPoint = u',';
        f.thouMinLength = 1;
        // With this dense minimum, a DENSE number of four digits stays whole and one of five is
        // grouped: "1234" against "12 345" in Grouping.
        f.thouMinLengthDense = 5;
        // The help format's decimal point is the one that the formatNumOnly results show, so
        // ImpreciseNumbers expects "1.5" and "0.000" rather than a comma.
        loc::active::numfmtHelp.decPoint = ".";
    }
    void TearDown() override
    {
        loc::active::numfmt = fSaved;
        loc::active::numfmtHelp = fSavedHelp;
    }

    loc::NumFmt fSaved;
    loc::NumFmtHelp fSavedHelp;
};

// Copies the UTF-8 code units one by one into a std::string, so results compare against plain char
// literals and print in gtest messages.
std::string s8(const std::u8string& x)
{
    return {x.begin(), x.end()};
}

constexpr std::string_view SP = "<sub>&nbsp;</sub>";

// No separator follows a lone "-" sign, so html({"-", "1", "234"}) gives "-1" then SP then "234",
// matching the rule that the sign stays out of the groups.
std::string html(std::initializer_list<std::string_view> groups)
{
    std::string r;
    for (auto g : groups) {
        if (!r.empty() && r != "-")
            r += SP;
        r += g;
    }
    return r;
}

} // namespace

TEST_F(NumFormat, Grouping)
{
    struct Case
    {
        std::string_view digits;
        Subf subf;
        std::string expected;
        const char* why;
    } cases[] = {
        {"1234567", Subf::NORMAL, html({"1", "234", "567"}), "two separators"},
        {"1234", Subf::NORMAL, html({"1", "234"}), "above the group size"},
        {"123", Subf::NORMAL, "123", "exactly the group size"},
        {"1234", Subf::DENSE, "1234", "below the dense minimum"},
        {"12345", Subf::DENSE, html({"12", "345"}), "at the dense minimum"},
        {"-1234567", Subf::NORMAL, html({"-", "1", "234", "567"}), "the sign stays out"},
        {"-123", Subf::NORMAL, "-123", "a sign does not count as a digit"},
        {"1F600", Subf::GROUP4, "1F600", "below six"},
        {"10FFFF", Subf::GROUP4, html({"10", "FFFF"}), "groups of four"},
        {"0", Subf::NORMAL, "0", "zero"},
        {"", Subf::NORMAL, "", "nothing"},
    };
    // Each case carries its reason, printed with the digits when the comparison fails.
    for (const auto& c : cases)
        EXPECT_EQ(s8(mywiki::formatThousand<char8_t>(c.digits, c.subf, NumPlace::HTML)), c.expected)
            << c.digits << ": " << c.why;
}

TEST_F(NumFormat, Separators)
{
    auto& f = loc::active::numfmt;
    // In TEXT output the space thousands point comes out as U+202F, where HTML output uses the SP
    // markup.
    EXPECT_EQ(mywiki::formatThousand<char>("12345", Subf::NORMAL, NumPlace::TEXT), "12\u202F345");
    f.thouPoint = u',';
    EXPECT_EQ(mywiki::formatThousand<char>("1234567", Subf::NORMAL, NumPlace::HTML), "1,234,567");
    f.thouPoint = u'\u2019';
    EXPECT_EQ(mywiki::formatThousand<char>("1234", Subf::NORMAL, NumPlace::TEXT), "1\u2019"
                                                                                  "234");
    f.thouPoint = char16_t(0xD800); // a lone surrogate names no character
    // With no character to write, the separator is dropped and the digits stay ungrouped.
    EXPECT_EQ(mywiki::formatThousand<char>("1234", Subf::NORMAL, NumPlace::TEXT), "1234");
}

TEST_F(NumFormat, WholeNumbers)
{
    QString s;
    mywiki::appendNum<long long>(s, -5, Subf::NORMAL, NumPlace::HTML);
    s += ' ';
    mywiki::appendNum<long long>(s, 0, Subf::NORMAL, NumPlace::HTML);
    s += ' ';
    // INT64_MIN has no positive counterpart in long long, yet the expected text shows all nineteen
    // digits after the sign, grouped by threes.
    mywiki::appendNum<long long>(s, INT64_MIN, Subf::NORMAL, NumPlace::TEXT);
    s += ' ';
    mywiki::appendNum<unsigned>(s, 0, Subf::DENSE, NumPlace::HTML);
    s += ' ';
    // 172873 has six digits, at least the dense minimum of 5, so it is grouped as 172 and 873.
    mywiki::appendNum<unsigned>(s, 172873, Subf::DENSE, NumPlace::HTML);
    EXPECT_EQ(s, QString::fromUtf8("-5 0 -9\u202F223\u202F372\u202F036\u202F854\u202F775\u202F808 "
                                   "0 172<sub>&nbsp;</sub>873"));
    EXPECT_EQ(s8(mywiki::formatNum(0u, Subf::NORMAL, NumPlace::HTML)), "0");
}

TEST_F(NumFormat, NumericValues)
{
    // In these cases the first two numbers act as numerator and denominator: 7 and 2 give "3,5"
    // with the fixture's comma, and 1 and 4 give "1/4". A nonzero third number adds an alternative
    // joined by this template, so 50000 and 5 give "50 000 or 5".
    loc::dic.add("Prop.Num.Or", u8"{1} or {2}");
    struct Case
    {
        uc::Numeric numeric;
        const char* expected;
    } cases[] = {
        {{12345, 1, 0, 1}, "12<sub>&nbsp;</sub>345"},
        {{-1, 2, 0, 1}, "-1/2"},
        {{7, 2, 0, 1}, "3,5"}, // a mixed half uses the decimal point
        {{1, 4, 0, 1}, "1/4"},
        {{50000, 1, 5, 1}, "50<sub>&nbsp;</sub>000 or 5"},
        {{0, 1, 0, 1}, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mywiki::toString(c.numeric, NumPlace::HTML), QString::fromUtf8(c.expected))
            << c.expected;
}

TEST_F(NumFormat, ImpreciseNumbers)
{
    // Traced through the cases: 15 with exponent 5 is 1 500 000, written 1.5 against million; 5
    // with exponent 4 is 50 000, written 0.05. 15 with exponent 7 is 150 000 000, which gives
    // "1yi5000" against myriad when a bigger unit is allowed, and 15 000 when it is not.
    loc::ImpreciseInfo million{"{1} million", "", 6, 0, loc::FracPolicy::ONEDIG};
    loc::ImpreciseInfo thousand{"{1} thousand", "", 3, 0, loc::FracPolicy::NEVER};
    loc::ImpreciseInfo myriad{"{1} wan", "yi", 4, 4, loc::FracPolicy::AVOID};
    struct Case
    {
        unsigned mantissa, exponent;
        const loc::ImpreciseInfo& info;
        bool allowBigger;
        const char* expected;
    } cases[] = {
        {15, 5, million, true, "1.5"},
        {5, 4, million, true, "0.05"},
        {12, 3, thousand, true, "12"},
        {15, 7, myriad, true, "1yi5000"},
        {15, 7, myriad, false, "15\u202F000"},
        {15, 8, myriad, true, "150\u202F000"}, // nothing below the bigger unit
        {105, 6, myriad, true, "1yi500"},      // leading zeros of the low part go
        {1, 4, myriad, true, "1"},
        {1234, 3, thousand, true, "1234"},
        {0, 0, thousand, true, "0.000"},
    };
    // The message shows each case as mantissa "e" exponent.
    for (const auto& c : cases)
        EXPECT_EQ(mywiki::formatNumOnly(c.mantissa, c.exponent, c.info, c.allowBigger), c.expected)
            << c.mantissa << "e" << c.exponent;
}
