#pragma once

// When a script appeared, and the one line of description text that tells it.

#include <cstdint>
#include <string>
#include <string_view>

namespace uc {

enum class DatingKind : int32_t
{
    NONE,
    YEAR,
    BEFORE,
    YEAR_RANGE,
    APPROX,
    DECADE,
    CENTURY,
    CENTURY_RANGE,
    CENTURY_FIRST_INSC,
    UNKNOWN,
    CUSTOM,
};

enum class StdNote : uint8_t
{
    NONE,
    CUSTOM,
    FIRST_INSC,
    MODERN_FORM,
    MAYBE_EARLIER
};

// Localized patterns of the dating text. Every pattern holds "$", replaced by the number or
// the century's name wherever it occurs.
struct DatingLoc
{
    std::u8string_view yBc, yBefore, yBeforeBc, yApprox, yApproxBc, decade;
    static constexpr int MAX_CENTURY = 20;
    std::u8string_view centuries[MAX_CENTURY + 1]; // [1..20]: names of the centuries
    std::u8string_view century, centuryBc;
    // How the first century of a range is written
    int firstCenturyMode = FIRST_CENTURY_NAME;
    std::u8string_view unknown;
    std::u8string_view firstInsc, modernForm, maybeEarlier;

    static constexpr int FIRST_CENTURY_NUMBER = 0;
    static constexpr int FIRST_CENTURY_NAME = 1;

    // Name of century |c|; "[CENTURY??]" outside 1..20.
    std::u8string_view formatCentury(int c) const;
    // The century pattern (c > 0) or the century-BC pattern (c <= 0) filled with the name.
    std::u8string formatCenturyText(int c) const;
    void appendCenturyText(std::u8string& s, int c) const;
    // First century of a range: its digits written into [buf, bufEnd) (empty when they do
    // not fit), or its name, by firstCenturyMode.
    std::u8string_view format1stCentury(int c, char8_t* buf, char8_t* bufEnd) const;
    // " (note)" for every note but NONE; CUSTOM takes customNote.
    void appendNote(std::u8string& s, StdNote note, std::u8string_view customNote) const;
};

// When a script appeared. Years are signed (negative = BC), centuries too (-9 = 9th BC).
struct Dating
{
    DatingKind kind = DatingKind::NONE;
    int32_t value1 = 0, value2 = 0;
    StdNote stdNote = StdNote::NONE;

    // The line of wiki text; customNote is the script's own note, empty when none.
    std::u8string wikiText(const DatingLoc& loc, std::u8string_view customNote) const;
    // Whether the text reads the script's own note; throws on an unknown kind.
    bool needsCustomNote() const;
};

} // namespace uc
