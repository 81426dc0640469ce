/*
 * Parses a format string once in init: each doubled opening brace collapses, and each placeholder
 * stays in the text as written. For each placeholder a Zsubst records its argument number, its
 * offset from the previous pending placeholder and its length, and these are chained into a list
 * of pending ones. Each argument call runs fill, which replaces every pending placeholder of the
 * current argument number, unlinks it and then advances the number. Number arguments first parse
 * the placeholder's key=value items, pick a plural form through the locale's cardinal rule and
 * expand '#' into the digits. Plural rules read from XML and the ordinal forms are implemented
 * alongside.
 */
#include "loc/LocFmt.h"

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <pugixml.hpp>

namespace loc {

const DefaultQtyRule DefaultQtyRule::INST;
const DefaultLocale DefaultLocale::INST;
// Starts at the built-in locale, so it is non-null before any language is set.
const Locale* activeFmtLocale = &DefaultLocale::INST;

Plural PluralRule::ofInt(int64_t n) const
{
    // Example: -1 has magnitude 1, so under DefaultQtyRule it is ONE.
    return ofUint(magnitude(n));
}

Plural DefaultQtyRule::ofUint(uint64_t n) const
{
    return n == 1 ? Plural::ONE : Plural::MANY;
}

namespace {

constexpr bool isKeyUnit(unsigned u)
{
    // Printable ASCII, the only units an item key may contain.
    return u >= 0x20 && u <= 0x7E;
}
constexpr bool isDigit(unsigned u)
{
    return u >= '0' && u <= '9';
}

} // namespace

template <class T> bool Fmt<T>::Kv::isKey(std::string_view x) const
{
    if (key.size() != x.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (static_cast<unsigned>(key[i]) != static_cast<unsigned char>(x[i]))
            return false;
    return true;
}

template <class T>
Fmt<T>::Fmt(const Locale& aLocale, Str aText) : fLocale(&aLocale), fText(std::move(aText))
{
    init();
}

template <class T> void Fmt<T>::init()
{
    const size_t len = fText.size();
    // rd reads and wr writes the same buffer. The text only shrinks (each "{{" loses a unit), so
    // wr never passes rd.
    size_t rd = 0, wr = 0;
    uint64_t prevNumber = 0; // 1-based
    size_t prevEnd = 0;
    auto moveTo = [&](size_t from, size_t count) {
        if (wr != from)
            std::char_traits<T>::move(&fText[wr], &fText[from], count);
        wr += count;
    };
    while (true) {
        const size_t open = fText.find(T('{'), rd);
        // A '{' that is the last unit stays literal.
        if (open == Str::npos || open + 1 >= len)
            break;
        if (fText[open + 1] == T('{')) {
            // Copies up to and including the first '{' and skips the second, so "{{" becomes "{".
            moveTo(rd, open + 1 - rd);
            rd = open + 2;
            continue;
        }
        size_t close = open + 1;
        while (close < len && fText[close] != T('}'))
            close += (fText[close] == T('{')) ? 2 : 1;
        if (close >= len) {
            // Never closed: literal to the end
            rd = open;
            break;
        }
        moveTo(rd, open - rd);

        // Argument number: digits up to the first '|' or the closing '}'
        uint32_t value = 0;
        bool good = true;
        size_t i = open + 1;
        for (; i < close && fText[i] != T('|'); ++i) {
            const auto u = static_cast<unsigned>(fText[i]);
            if (!isDigit(u)) {
                good = false;
                break;
            }
            const uint32_t digit = u - '0';
            if (value > (UINT32_MAX - digit) / 10) {
                good = false;
                break;
            }
            value = value * 10 + digit;
        }
        // An empty, non-digit, zero or overflowing number takes the previous number plus one. So
        // "{} {}" gets keys 0 and 1, and "{2} {}" gets keys 1 and 2.
        if (i == open + 1 || value == 0)
            good = false;
        const uint64_t number = good ? value : prevNumber + 1;

        const size_t length = close + 1 - open;
        // pos is relative: in "a{1}bc{2}" the first placeholder gets pos 1, and the second gets
        // pos 2, counted from the end of "{1}".
        fSubsts.push_back(Zsubst{.key = number - 1,
                                 .pos = wr - prevEnd,
                                 .length = length,
                                 .next = static_cast<int64_t>(fSubsts.size() + 1)});
        // The placeholder is kept as written, inner escapes included, because number fills read
        // its items later.
        moveTo(open, length);
        rd = close + 1;
        prevNumber = number;
        prevEnd = wr;
    }
    moveTo(rd, len - rd);
    fText.resize(wr);
    if (fSubsts.empty()) {
        fFirstPending = NO_LINK;
    } else {
        fFirstPending = 0;
        fSubsts.back().next = NO_LINK;
    }
    fCurrKey = 0;
}

template <class T> template <class Repl> void Fmt<T>::fill(Repl&& replace)
{
    // sum tracks the end of the previous pending placeholder, built up from the relative offsets
    // of those walked past.
    size_t sum = 0;
    int64_t prev = NO_LINK;
    int64_t i = fFirstPending;
    while (i != NO_LINK) {
        Zsubst& r = fSubsts[i];
        if (r.key != fCurrKey) {
            sum += r.pos + r.length;
            prev = i;
            i = r.next;
            continue;
        }
        const size_t replLength = replace(sum + r.pos, r.length);
        const int64_t next = r.next;
        if (prev == NO_LINK)
            fFirstPending = next;
        else
            fSubsts[prev].next = next;
        // The next offset absorbs the removed one's offset and replacement, so it stays relative
        // to the previous still-pending placeholder. Example: filling key 0 of "a{1}bc{2}" with
        // "XYZ" makes the second pos 2 + 1 + 3 = 6, and "aXYZbc{2}" has '{' at 6.
        if (next != NO_LINK)
            fSubsts[next].pos += r.pos + replLength;
        i = next;
    }
    // Advances even when nothing matched, so each argument call uses up one number. Several
    // placeholders with the same number are all filled by one call.
    ++fCurrKey;
}

template <class T> void Fmt<T>::ss(Sv x)
{
    fill([&](size_t start, size_t length) {
        fText.replace(start, length, x);
        return x.size();
    });
}

template <class T> void Fmt<T>::signedFill(int64_t x)
{
    // 24 chars hold any 64-bit value with its sign, so to_chars does not run out of room.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), x);
    fillNumber(buf, end - buf, ZsgnChecker(x));
}

template <class T> void Fmt<T>::unsignedFill(uint64_t x)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), x);
    fillNumber(buf, end - buf, ZunsChecker(x));
}

template <class T>
template <class C>
void Fmt<T>::fillNumber(const C* numText, size_t numLength, const Zchecker& checker)
{
    // With nothing pending this returns before widening and without advancing the argument number.
    if (fFirstPending == NO_LINK)
        return;
    // Byte digits widen unit by unit; stays on the stack for our own numbers.
    std::basic_string<T> wide;
    const T* num;
    if constexpr (std::is_same_v<C, T>) {
        num = numText;
    } else {
        wide.assign(numText, numText + numLength);
        num = wide.data();
    }
    fill([&](size_t start, size_t length) -> size_t {
        parseSubst(start, length);
        const Kv* item = nullptr;
        if (!fKvs.empty())
            item = findPluralVal(checker.check(fLocale->cardinalRule()));
        if (!item) {
            fText.replace(start, length, num, numLength);
            return numLength;
        }
        return replaceHash(start, length, *item, num, numLength);
    });
}

template <class T> void Fmt<T>::parseSubst(size_t start, size_t length)
{
    // Splits the inside of the placeholder at '|' into pieces. A piece becomes an item only when
    // it has '=' and a non-empty, printable-ASCII key after trimming. A leading argument-number
    // piece has no '=' and yields nothing. Example: "{1|one=# file|many=# files}" gives one → "#
    // file" and many → "# files", with values untrimmed.
    fKvs.clear();
    const T* const data = fText.data();
    const size_t end = start + length - 1; // the closing '}'
    size_t pieceStart = start + 1;
    size_t eq = Str::npos;
    auto endPiece = [&](size_t pieceEnd) {
        if (eq == Str::npos)
            return;
        for (size_t k = pieceStart; k < eq; ++k)
            if (!isKeyUnit(static_cast<unsigned>(data[k])))
                return;
        const T* kb = data + pieceStart;
        const T* ke = data + eq;
        str::trim(kb, ke);
        if (kb == ke)
            return;
        KeyView key;
        if constexpr (sizeof(T) == 1)
            key = KeyView(reinterpret_cast<const char*>(kb), ke - kb);
        else
            key = KeyView(kb, ke - kb);
        fKvs.push_back(Kv{key, data + eq + 1, data + pieceEnd});
    };
    for (size_t i = start + 1; i < end;) {
        const T c = data[i];
        if (c == T('{')) {
            // '{' escapes the next unit, so "{|" or "{=" neither ends a piece nor marks a key.
            i += 2;
        } else if (c == T('|')) {
            endPiece(i);
            pieceStart = ++i;
            eq = Str::npos;
        } else {
            // Only the first '=' splits a piece; any later ones belong to the value.
            if (c == T('=') && eq == Str::npos)
                eq = i;
            ++i;
        }
    }
    endPiece(end);
}

template <class T>
size_t Fmt<T>::replaceHash(size_t start, size_t length, const Kv& item, const T* numText,
                           size_t numLength)
{
    // An empty value removes the whole placeholder.
    if (item.isValEmpty()) {
        fText.erase(start, length);
        return 0;
    }
    fHashPos.clear();
    const T* const data = fText.data();
    size_t src = item.valBegin - data;
    const size_t srcEnd = item.valEnd - data;
    size_t out = start;
    // The value lies after the start of the placeholder: writing never overtakes reading.
    while (src < srcEnd) {
        T c = fText[src++];
        // Each '#' is dropped and its output position noted; a copy of the number goes there
        // later.
        if (c == T('#')) {
            fHashPos.push_back(out);
            continue;
        }
        if (c == T('{') && src < srcEnd)
            c = fText[src++];
        fText[out++] = c;
    }
    const size_t written = out - start;
    const size_t nHash = fHashPos.size();
    // Removes what is left of the placeholder and adds room for one copy of the number per '#'.
    fText.replace(out, length - written, nHash * numLength, T(0));
    // Open the gaps from the last mark to the first, shifting the written pieces right.
    for (size_t k = nHash; k-- > 0;) {
        // Example: the value "# of #" with "12" writes " of ", with marks at start and start+4.
        // k=1 puts "12" at start+6; k=0 shifts " of " to start+2 and puts "12" at start, giving
        // "12 of 12".
        const size_t from = fHashPos[k];
        const size_t to = (k + 1 == nHash) ? out : fHashPos[k + 1];
        T* const p = fText.data();
        std::char_traits<T>::move(p + from + (k + 1) * numLength, p + from, to - from);
        std::char_traits<T>::copy(p + from + k * numLength, numText, numLength);
    }
    return written + nHash * numLength;
}

template <class T> auto Fmt<T>::giveStr() -> Str&&
{
    // Emptying the pending list leaves later fills nothing to replace.
    fFirstPending = NO_LINK;
    return std::move(fText);
}

template <class T> QString Fmt<T>::q() const
{
    if constexpr (std::is_same_v<T, wchar_t>)
        return QString::fromWCharArray(fText.data(), static_cast<qsizetype>(fText.size()));
    else
        return str::toQ(std::basic_string_view<T>(fText));
}

template <class T> auto Fmt<T>::findVal(std::string_view key) const -> const Kv*
{
    for (auto& kv : fKvs)
        if (kv.isKey(key))
            return &kv;
    return nullptr;
}

template <class T> auto Fmt<T>::findExactPluralVal(Plural p) const -> const Kv*
{
    const auto i = static_cast<size_t>(p);
    // BAD lies past the names, so it finds nothing.
    return i < pluralNames.size() ? findVal(pluralNames[i]) : nullptr;
}

template <class T> Plural Fmt<T>::parsePluralKey(KeyView key)
{
    // Only the six standard forms and "rest" parse; "a" to "d" give BAD and are matched only by
    // findPluralVal's exact-name test.
    static constexpr Plural KEYED[] = {Plural::ZERO, Plural::ONE,   Plural::TWO, Plural::FEW,
                                       Plural::MANY, Plural::OTHER, Plural::REST};
    for (Plural p : KEYED) {
        const auto name = pluralNames[static_cast<size_t>(p)];
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](auto a, char b) {
                return static_cast<unsigned>(a) == static_cast<unsigned char>(b);
            }))
            return p;
    }
    return Plural::BAD;
}

template <class T> auto Fmt<T>::findPluralVal(Plural p) const -> const Kv*
{
    const auto ip = static_cast<size_t>(p);
    const bool named = ip < pluralNames.size();
    std::array<const Kv*, pluralNames.size()> last{};
    bool any = false;
    for (auto& kv : fKvs) {
        // The first item named exactly as the outcome wins at once. In the fallbacks below, a
        // repeated key counts by its last item.
        if (named && kv.isKey(pluralNames[ip]))
            return &kv;
        const Plural k = parsePluralKey(kv.key);
        if (k != Plural::BAD) {
            last[static_cast<size_t>(k)] = &kv;
            any = true;
        }
    }
    if (!any)
        return nullptr;
    // The fallback order is "rest", then the forms above p up to "other", then those below p down
    // to "zero". Example: FEW with items one and many picks many; MANY with one and few picks few;
    // A with one and other picks other.
    if (auto rest = last[static_cast<size_t>(Plural::REST)])
        return rest;
    constexpr auto OTHER = static_cast<size_t>(Plural::OTHER);
    if (ip < OTHER)
        for (size_t q = ip + 1; q <= OTHER; ++q)
            if (last[q])
                return last[q];
    for (size_t q = std::min(ip, OTHER + 1); q-- > 0;)
        if (last[q])
            return last[q];
    return nullptr;
}

// Each code unit type is instantiated here, with fillNumber separately for narrow digits and for
// digits of the string's own type.
template class Fmt<char>;
template class Fmt<char8_t>;
template class Fmt<wchar_t>;

template void Fmt<char>::fillNumber(const char*, size_t, const Zchecker&);
template void Fmt<char8_t>::fillNumber(const char*, size_t, const Zchecker&);
template void Fmt<char8_t>::fillNumber(const char8_t*, size_t, const Zchecker&);
template void Fmt<wchar_t>::fillNumber(const char*, size_t, const Zchecker&);
template void Fmt<wchar_t>::fillNumber(const wchar_t*, size_t, const Zchecker&);

Plural CustomRule::ofUint(uint64_t n) const
{
    for (auto& line : lines) {
        // Division comes first, so with div 10 the number 123 is tested as 12.
        uint64_t c = line.div != 0 ? n / line.div : n;
        // A lookup line checks the quotient against min and max, then takes the outcome of its
        // last digit. REST there passes the decision on to the next line.
        if (line.mod == Line::LOOKUP) {
            if (c >= line.min && c <= line.max) {
                const Plural p = line.outcome[c % 10];
                if (p != Plural::REST)
                    return p;
            }
        } else {
            // Example: mod 10, min 1, max 1 gives its outcome for 1, 11, 21 and 101.
            if (line.mod != 0)
                c %= line.mod;
            if (c >= line.min && c <= line.max)
                return line.outcome[0];
        }
    }
    return defaultOutcome;
}

namespace {

Plural outcomeOfWord(std::string_view word)
{
    // Only "zero" to "other" are recognized; any other word, "a" to "d" and "rest" included, gives
    // OTHER.
    for (size_t i = 0; i <= static_cast<size_t>(Plural::OTHER); ++i)
        if (word == pluralNames[i])
            return static_cast<Plural>(i);
    return Plural::OTHER;
}

// Outcome letters of a digit lookup; BAD for characters that take no digit position.
Plural outcomeOfLetter(char c)
{
    switch (c) {
    case '0':
    case 'Z':
    case 'z':
        return Plural::ZERO;
    case '1':
        return Plural::ONE;
    case '2':
    case 'T':
    case 't':
        return Plural::TWO;
    case 'F':
    case 'f':
        return Plural::FEW;
    case 'M':
    case 'm':
        return Plural::MANY;
    case 'O':
    case 'o':
    case 'X':
    case 'x':
        return Plural::OTHER;
    case 'A':
    case 'a':
        return Plural::A;
    case 'B':
    case 'b':
        return Plural::B;
    case 'C':
    case 'c':
        return Plural::C;
    case 'D':
    case 'd':
        return Plural::D;
    case '?':
        return Plural::REST;
    default:
        return Plural::BAD;
    }
}

} // namespace

void loadPluralRules(pugi::xml_node element, CustomRule& rule)
{
    rule.defaultOutcome = outcomeOfWord(element.attribute("default-outcome").as_string());
    // Lines are appended, so lines already in the rule stay ahead of them.
    for (auto xLine : element.children("rule")) {
        auto& line = rule.lines.emplace_back();
        // With no attributes a line has div 0, mod 0, min 0 and max UINT64_MAX, and so decides
        // every number.
        line.div = xLine.attribute("div").as_uint(0);
        line.mod = xLine.attribute("mod").as_uint(0);
        line.min = xLine.attribute("min").as_uint(0);
        line.max = xLine.attribute("max").as_ullong(UINT64_MAX);
        line.outcome[0] = outcomeOfWord(xLine.attribute("outcome").as_string());
        std::string_view lookup = xLine.attribute("declookup").as_string();
        if (!lookup.empty()) {
            // Digit positions never reached stay REST, and characters that map to BAD take no
            // position. Example: "?1" leaves digit 0 undecided, gives ONE for a last digit 1 and
            // leaves 2 to 9 undecided.
            line.outcome.fill(Plural::REST);
            size_t digit = 0;
            for (char c : lookup) {
                if (digit == line.outcome.size())
                    break;
                const Plural p = outcomeOfLetter(c);
                if (p != Plural::BAD)
                    line.outcome[digit++] = p;
            }
            // LOOKUP replaces any mod attribute, and the fill above has already overwritten
            // outcome[0].
            line.mod = CustomRule::Line::LOOKUP;
        }
    }
}

std::u8string_view OrdChannel::decide(Plural p) const
{
    constexpr auto REST = static_cast<size_t>(Plural::REST);
    // BAD, and any value past REST, falls back to the rest slot.
    const auto i = std::min(static_cast<size_t>(p), REST);
    if (!forms[i].empty())
        return forms[i];
    if (!forms[REST].empty())
        return forms[REST];
    return u8"#";
}

std::u8string OrdChannel::fmt(long long n, std::u8string_view numText) const
{
    // Without a rule every number takes OTHER.
    const auto p = rule ? rule->ofUint(magnitude(n)) : Plural::OTHER;
    std::u8string r;
    for (char8_t c : decide(p)) {
        if (c == u8'#')
            r += numText;
        else
            r += c;
    }
    return r;
}

std::u8string OrdChannel::fmt(long long n) const
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), n);
    return fmt(n, str::asU8sv(std::string_view(buf, end - buf)));
}

std::u8string OrdChannel::fmt(std::u8string_view numText) const
{
    size_t start = numText.size();
    // Only trailing ASCII digits count. A minus sign before them is not read, so the value is
    // never negative.
    while (start > 0 && numText[start - 1] >= u8'0' && numText[start - 1] <= u8'9')
        --start;
    if (start == numText.size())
        return std::u8string(numText);
    auto digits = str::asSv(numText.substr(start));
    long long value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc{})
        return std::u8string(numText);
    // The whole text, not just its digits, replaces each '#': with the form "#.", "No. 42" gives
    // "No. 42.".
    return fmt(value, numText);
}

} // namespace loc
