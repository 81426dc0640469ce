/*
 * Checks how a Dating becomes display text through a DatingLoc. makeLoc builds an English-like
 * locale whose templates put the number where "$" stands. Each case pairs a dating, a
 * first-century mode and a note with the exact text expected. Invalid datings come out as
 * bracketed markers, while needsCustomNote throws for a kind value it rejects.
 */
#include "uc/UcDating.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using uc::Dating;
using uc::DatingKind;
using uc::StdNote;

uc::DatingLoc makeLoc(int firstCenturyMode)
{
    // Roman numerals by century number; the loop copies from index 1, so index 0 is never used.
    static const char8_t* const NAMES[] = {
        u8"",    u8"I",    u8"II",  u8"III",  u8"IV",    u8"V",   u8"VI",
        u8"VII", u8"VIII", u8"IX",  u8"X",    u8"XI",    u8"XII", u8"XIII",
        u8"XIV", u8"XV",   u8"XVI", u8"XVII", u8"XVIII", u8"XIX", u8"XX"};
    uc::DatingLoc loc;
    // With this template, -300 gives "300 BC (300)", the year repeated in brackets.
    loc.yBc = u8"$ BC ($)";
    loc.yBefore = u8"before $";
    loc.yBeforeBc = u8"before $ BC";
    loc.yApprox = u8"c. $";
    loc.yApproxBc = u8"c. $ BC";
    loc.decade = u8"$s";
    for (int i = 1; i <= uc::DatingLoc::MAX_CENTURY; ++i)
        loc.centuries[i] = NAMES[i];
    loc.century = u8"$ c.";
    loc.centuryBc = u8"$ c. BC";
    loc.firstCenturyMode = firstCenturyMode;
    loc.unknown = u8"unknown";
    loc.firstInsc = u8"first inscriptions";
    loc.modernForm = u8"modern form";
    loc.maybeEarlier = u8"maybe earlier";
    return loc;
}

struct Case
{
    Dating dating;
    int mode;
    std::u8string_view note, expected;
};

TEST(Dating, WikiText)
{
    // NUM prints the first century of a range as a number and NAME as its name, so CENTURY_RANGE
    // 2..4 gives "2–IV c." or "II–IV c.". An unknown mode such as 7 gives a bracketed marker in
    // that place.
    constexpr int NUM = uc::DatingLoc::FIRST_CENTURY_NUMBER,
                  NAME = uc::DatingLoc::FIRST_CENTURY_NAME;
    // A range that crosses from BC to CE gives a bracketed marker, and so do centuries outside the
    // locale's table, such as 0 and 21.
    const Case cases[]{
        {{DatingKind::NONE, 5, 0, StdNote::MODERN_FORM}, NAME, u8"", u8"[NONE!!!!!!]"},
        {{DatingKind::YEAR, 0}, NAME, u8"", u8"0"},
        {{DatingKind::YEAR, 1824}, NAME, u8"", u8"1824"},
        {{DatingKind::YEAR, -300}, NAME, u8"", u8"300 BC (300)"},
        {{DatingKind::BEFORE, 900}, NAME, u8"", u8"before 900"},
        {{DatingKind::BEFORE, -1200}, NAME, u8"", u8"before 1200 BC"},
        {{DatingKind::YEAR_RANGE, 1895, 1910}, NAME, u8"", u8"1895–1910"},
        {{DatingKind::YEAR_RANGE, -600, -200}, NAME, u8"", u8"600–200 BC (600–200)"},
        {{DatingKind::YEAR_RANGE, -600, 200, StdNote::MODERN_FORM}, NAME, u8"", u8"[Range BC…CE!!"},
        {{DatingKind::APPROX, 1000, 0, StdNote::MAYBE_EARLIER},
         NAME,
         u8"",
         u8"c. 1000 (maybe earlier)"},
        {{DatingKind::APPROX, -1000}, NAME, u8"", u8"c. 1000 BC"},
        {{DatingKind::DECADE, 1980}, NAME, u8"", u8"1980s"},
        {{DatingKind::CENTURY, 7}, NAME, u8"", u8"VII c."},
        {{DatingKind::CENTURY, -7}, NAME, u8"", u8"VII c. BC"},
        {{DatingKind::CENTURY, 0}, NAME, u8"", u8"[CENTURY??] c. BC"},
        {{DatingKind::CENTURY, 21}, NAME, u8"", u8"[CENTURY??] c."},
        {{DatingKind::CENTURY_RANGE, 2, 4}, NUM, u8"", u8"2–IV c."},
        {{DatingKind::CENTURY_RANGE, 2, 4}, NAME, u8"", u8"II–IV c."},
        {{DatingKind::CENTURY_RANGE, -10, -9}, NAME, u8"", u8"X–IX c. BC"},
        {{DatingKind::CENTURY_RANGE, -2, 3}, NAME, u8"", u8"[Range BC…CE!!"},
        {{DatingKind::CENTURY_RANGE, 2, 4}, 7, u8"", u8"[format1stCentury!!! strange mode]–IV c."},
        {{DatingKind::CENTURY_FIRST_INSC, -9, -8, StdNote::CUSTOM},
         NAME,
         u8"Phoenician",
         u8"IX c. BC (Phoenician), VIII c. BC (first inscriptions)"},
        {{DatingKind::UNKNOWN, 0, 0, StdNote::CUSTOM}, NAME, u8"own", u8"unknown (own)"},
        {{DatingKind::CUSTOM, 0, 0, StdNote::CUSTOM}, NAME, u8"the whole text", u8"the whole text"},
        {{DatingKind::CUSTOM}, NAME, u8"", u8""},
    };
    // Each case gets a fresh locale, because the mode is part of the locale.
    for (auto& c : cases) {
        auto loc = makeLoc(c.mode);
        EXPECT_EQ(c.dating.wikiText(loc, c.note), c.expected)
            << "kind " << int(c.dating.kind) << ", " << c.dating.value1;
    }
}

TEST(Dating, NeedsCustomNote)
{
    // NONE needs no note even with StdNote::CUSTOM, and CUSTOM and CENTURY_FIRST_INSC need one
    // here. Other kinds need one only when their note is CUSTOM.
    EXPECT_FALSE((Dating{DatingKind::NONE, 0, 0, StdNote::CUSTOM}.needsCustomNote()));
    EXPECT_TRUE((Dating{DatingKind::CUSTOM}.needsCustomNote()));
    EXPECT_TRUE((Dating{DatingKind::CENTURY_FIRST_INSC}.needsCustomNote()));
    EXPECT_TRUE((Dating{DatingKind::YEAR, 1, 0, StdNote::CUSTOM}.needsCustomNote()));
    EXPECT_FALSE((Dating{DatingKind::YEAR, 1, 0, StdNote::FIRST_INSC}.needsCustomNote()));
    // Casting 11 to DatingKind gives a value that needsCustomNote rejects with logic_error.
    EXPECT_THROW((Dating{DatingKind(11)}.needsCustomNote()), std::logic_error);
}

TEST(Dating, FirstCenturyDigitsNeedRoom)
{
    auto loc = makeLoc(uc::DatingLoc::FIRST_CENTURY_NUMBER);
    char8_t buf[4];
    // Only [buf, buf+2) may be written: -12 prints as "12" and fits, while 123 needs three
    // characters and gives an empty result.
    EXPECT_EQ(loc.format1stCentury(-12, buf, buf + 2), u8"12");
    EXPECT_EQ(loc.format1stCentury(123, buf, buf + 2), u8"");
}

} // namespace
