/*
 * Builds the one-line wiki description of when a script appeared, from a Dating record and a
 * DatingLoc table of localized patterns. Dating::wikiText picks a pattern by the record's kind and
 * by the sign of its values. It fills the pattern's "$" with digits or a century name through the
 * helpers below, then ends with an optional parenthesized note from DatingLoc::appendNote.
 * Negative values select the BC patterns and are written as their absolute value.
 */
#include "uc/UcDating.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace uc {

namespace {

constexpr std::u8string_view BAD_CENTURY = u8"[CENTURY??]";
constexpr std::u8string_view BAD_RANGE = u8"[Range BC…CE!!";
constexpr std::u8string_view EN_DASH = u8"–";

// Copies the pattern, writing value in place of each "$". A pattern with no "$" is written
// unchanged and the value is dropped; a pattern with two "$" gets the value twice.
void appendFilled(std::u8string& s, std::u8string_view pattern, std::u8string_view value)
{
    for (auto c : pattern) {
        if (c == u8'$') {
            s.append(value);
        } else {
            s.push_back(c);
        }
    }
}

// std::to_string yields only ASCII digits and a minus sign, so a byte-wise copy into the UTF-8
// string keeps them as they are.
std::u8string digits(int64_t x)
{
    auto s = std::to_string(x);
    return {s.begin(), s.end()};
}

void appendDigits(std::u8string& s, int64_t x)
{
    s.append(digits(x));
}

void appendFilled(std::u8string& s, std::u8string_view pattern, int64_t value)
{
    appendFilled(s, pattern, digits(value));
}

// The pattern of our era with x, or the BC pattern with |x|
void appendEra(std::u8string& s, int64_t x, std::u8string_view ce, std::u8string_view bc)
{
    // Zero counts as our era. Example: x = -300 writes the BC pattern filled with "300".
    if (x >= 0) {
        appendFilled(s, ce, x);
    } else {
        appendFilled(s, bc, -x);
    }
}

} // namespace

std::u8string_view DatingLoc::formatCentury(int c) const
{
    // Example: c = -9 and c = 9 both give centuries[9]; the caller's pattern decides between BC
    // and CE. c = 0 gives BAD_CENTURY.
    int a = std::abs(c);
    if (a < 1 || a > MAX_CENTURY)
        return BAD_CENTURY;
    return centuries[a];
}

void DatingLoc::appendCenturyText(std::u8string& s, int c) const
{
    // c = 0 takes the BC pattern, filled with BAD_CENTURY.
    appendFilled(s, c > 0 ? century : centuryBc, formatCentury(c));
}

std::u8string DatingLoc::formatCenturyText(int c) const
{
    std::u8string r;
    appendCenturyText(r, c);
    return r;
}

std::u8string_view DatingLoc::format1stCentury(int c, char8_t* buf, char8_t* bufEnd) const
{
    switch (firstCenturyMode) {
    case FIRST_CENTURY_NUMBER: {
        char tmp[16];
        // Widening before std::abs keeps the lowest int from overflowing, and 16 chars hold the
        // magnitude of any int64.
        auto res = std::to_chars(tmp, tmp + sizeof(tmp), std::abs(int64_t(c)));
        size_t len = res.ptr - tmp;
        if (bufEnd < buf || size_t(bufEnd - buf) < len)
            return {};
        // The returned view points into the caller's buffer and is valid only while that buffer
        // lives.
        std::copy(tmp, res.ptr, buf);
        return {buf, len};
    }
    case FIRST_CENTURY_NAME:
        return formatCentury(c);
    default:
        return u8"[format1stCentury!!! strange mode]";
    }
}

void DatingLoc::appendNote(std::u8string& s, StdNote note, std::u8string_view customNote) const
{
    std::u8string_view text;
    switch (note) {
    case StdNote::NONE:
        return;
    case StdNote::CUSTOM:
        text = customNote;
        break;
    case StdNote::FIRST_INSC:
        text = firstInsc;
        break;
    case StdNote::MODERN_FORM:
        text = modernForm;
        break;
    case StdNote::MAYBE_EARLIER:
        text = maybeEarlier;
        break;
    }
    // Example: MODERN_FORM appends " (", then modernForm, then ")".
    s.append(u8" (");
    s.append(text);
    s.push_back(u8')');
}

bool Dating::needsCustomNote() const
{
    switch (kind) {
    case DatingKind::NONE:
        return false;
    case DatingKind::CENTURY_FIRST_INSC:
    case DatingKind::CUSTOM:
        return true;
    case DatingKind::YEAR:
    case DatingKind::BEFORE:
    case DatingKind::YEAR_RANGE:
    case DatingKind::APPROX:
    case DatingKind::DECADE:
    case DatingKind::CENTURY:
    case DatingKind::CENTURY_RANGE:
    case DatingKind::UNKNOWN:
        return stdNote == StdNote::CUSTOM;
    }
    // Reached only for a kind value outside the enumerators.
    throw std::logic_error("[needsCustomNote] Strange mode");
}

std::u8string Dating::wikiText(const DatingLoc& loc, std::u8string_view customNote) const
{
    // Widened to int64_t so that negating the lowest int32 value cannot overflow.
    const int64_t x = value1, y = value2;
    std::u8string r;
    switch (kind) {
    case DatingKind::NONE:
        return u8"[NONE!!!!!!]";
    case DatingKind::YEAR:
        // A bare "$" pattern writes years of our era as plain digits.
        appendEra(r, x, u8"$", loc.yBc);
        break;
    case DatingKind::BEFORE:
        appendEra(r, x, loc.yBefore, loc.yBeforeBc);
        break;
    case DatingKind::YEAR_RANGE:
        if (x >= 0) {
            appendDigits(r, x);
            r.append(EN_DASH);
            appendDigits(r, std::abs(y));
        } else if (y < 0) {
            // Both ends are BC: x = -300, y = -200 gives "300–200", which fills the BC year
            // pattern once.
            auto range = digits(-x);
            range.append(EN_DASH);
            range.append(digits(-y));
            appendFilled(r, loc.yBc, range);
        } else {
            // A range that starts BC and ends in our era gets the error text, with no note.
            return std::u8string(BAD_RANGE);
        }
        break;
    case DatingKind::APPROX:
        appendEra(r, x, loc.yApprox, loc.yApproxBc);
        break;
    case DatingKind::DECADE:
        appendFilled(r, loc.decade, x);
        break;
    case DatingKind::CENTURY:
        loc.appendCenturyText(r, value1);
        break;
    case DatingKind::CENTURY_RANGE: {
        if (x < 0 && y >= 0)
            return std::u8string(BAD_RANGE);
        // The digits land in buf and are copied into range before buf goes out of scope.
        char8_t buf[16];
        std::u8string range(loc.format1stCentury(value1, buf, std::end(buf)));
        range.append(EN_DASH);
        range.append(loc.formatCentury(value2));
        // The sign of the first century picks the pattern, so both ends share one BC or CE
        // wording.
        appendFilled(r, x >= 0 ? loc.century : loc.centuryBc, range);
        break;
    }
    case DatingKind::CENTURY_FIRST_INSC:
        // The first century gets the record's own note and the second gets the first-inscription
        // note. The early return keeps stdNote from being appended again at the end.
        loc.appendCenturyText(r, value1);
        loc.appendNote(r, stdNote, customNote);
        r.append(u8", ");
        loc.appendCenturyText(r, value2);
        loc.appendNote(r, StdNote::FIRST_INSC, customNote);
        return r;
    case DatingKind::UNKNOWN:
        r.append(loc.unknown);
        break;
    case DatingKind::CUSTOM:
        // A custom dating is the script's note alone, with no pattern and no appended note.
        return std::u8string(customNote);
    }
    // Shared tail: every kind that breaks out of the switch gets its note here.
    loc.appendNote(r, stdNote, customNote);
    return r;
}

} // namespace uc
