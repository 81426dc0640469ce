// Numbers in descriptions: digit grouping by the current language, numeric values of
// characters and the scaled numbers of speaker counts.

#include <charconv>

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "wiki/MyWiki.h"

namespace {

constexpr std::string_view HTML_SPACE = "<sub>&nbsp;</sub>";
constexpr std::string_view TEXT_SPACE = "\u202F";

// The separator as UTF-8: a space has a form of its own in each place.
std::string_view separator(mywiki::NumPlace place, char (&buf)[4])
{
    // thouPoint is one UTF-16 unit, encoded here by hand into at most 3 UTF-8 bytes. Example:
    // U+00A0 becomes C2 A0. The returned view may point into buf, so buf must outlive it.
    const char16_t c = loc::active::numfmt.thouPoint;
    if (c == u' ')
        return (place == mywiki::NumPlace::HTML) ? HTML_SPACE : TEXT_SPACE;
    // A lone surrogate cannot be encoded, so the separator is empty and the groups run together.
    if (c >= 0xD800 && c <= 0xDFFF)
        return {};
    if (c < 0x80) {
        buf[0] = static_cast<char>(c);
        return {buf, 1};
    }
    if (c < 0x800) {
        buf[0] = static_cast<char>(0xC0 | (c >> 6));
        buf[1] = static_cast<char>(0x80 | (c & 0x3F));
        return {buf, 2};
    }
    buf[0] = static_cast<char>(0xE0 | (c >> 12));
    buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    buf[2] = static_cast<char>(0x80 | (c & 0x3F));
    return {buf, 3};
}

struct Grouping
{
    size_t groupSize, minLength;
};

Grouping groupingOf(mywiki::Subf subf)
{
    const auto& f = loc::active::numfmt;
    switch (subf) {
    case mywiki::Subf::DENSE:
        return {3, f.thouMinLengthDense};
    case mywiki::Subf::GROUP4:
        // GROUP4 ignores the language and uses fixed values.
        return {4, 6};
    case mywiki::Subf::NORMAL:
        break;
    }
    return {3, f.thouMinLength};
}

bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view digitsOf(unsigned long long x, char (&buf)[24])
{
    // 24 bytes hold the 20 digits of the largest unsigned long long.
    auto r = std::to_chars(buf, buf + sizeof(buf), x);
    return {buf, static_cast<size_t>(r.ptr - buf)};
}

} // namespace

template <class Ch>
std::basic_string<Ch> mywiki::formatThousand(std::string_view digits, Subf subf, NumPlace place)
{
    std::basic_string<Ch> r;
    if (digits.empty())
        return r;
    // A leading non-alphanumeric character, such as '-', is copied and not counted. "-12345"
    // groups only "12345".
    if (!isAsciiAlnum(digits[0])) {
        r.push_back(static_cast<Ch>(digits[0]));
        digits.remove_prefix(1);
    }
    const auto [g, m] = groupingOf(subf);
    const size_t n = digits.size();
    // Grouping needs at least m digits and more than one group. Example with g=3, m=5: "1234"
    // stays as it is, while "12345" becomes "12 345".
    if (n >= m && n > g) {
        char buf[4];
        const auto sep = separator(place, buf);
        r.reserve(r.size() + n + (n / g) * sep.size());
        for (size_t i = 0; i < n; ++i) {
            r.push_back(static_cast<Ch>(digits[i]));
            const size_t after = n - 1 - i;
            // A separator follows a digit when the number of digits left after it is a nonzero
            // multiple of g.
            if (after != 0 && after % g == 0)
                r.append(sep.begin(), sep.end());
        }
    } else {
        r.append(digits.begin(), digits.end());
    }
    return r;
}

template std::basic_string<char> mywiki::formatThousand<char>(std::string_view, Subf, NumPlace);
template std::basic_string<char8_t> mywiki::formatThousand<char8_t>(std::string_view, Subf,
                                                                    NumPlace);

template <class T> std::u8string mywiki::formatNum(T value, Subf subf, NumPlace place)
{
    char buf[24];
    return formatThousand<char8_t>(digitsOf(value, buf), subf, place);
}

template std::u8string mywiki::formatNum<unsigned>(unsigned, Subf, NumPlace);

template <class T> void mywiki::appendNum(QString& out, T value, Subf subf, NumPlace place)
{
    if constexpr (std::is_signed_v<T>) {
        // The digits of the magnitude, so that the sign stays out of the grouping.
        char buf[24];
        std::string s;
        // The sign is kept apart from the magnitude's digits, and formatThousand skips it when
        // grouping.
        if (value < 0)
            s.push_back('-');
        s += digitsOf(loc::magnitude(value), buf);
        str::append(out, formatThousand<char8_t>(s, subf, place));
    } else {
        str::append(out, formatNum<T>(value, subf, place));
    }
}

template void mywiki::appendNum<unsigned>(QString&, unsigned, Subf, NumPlace);
template void mywiki::appendNum<long long>(QString&, long long, Subf, NumPlace);

QString mywiki::toString(const uc::Numeric& numeric, NumPlace place)
{
    QString r;
    // Type 2 writes num/denom. Type 3 writes the quotient with 6 significant digits and the
    // language's decimal point, so 1/4 becomes "0,25" where the point is ','. Every other type
    // writes num alone.
    switch (numeric.fracType()) {
    case 2:
        appendNum<long long>(r, numeric.num, Subf::NORMAL, place);
        r += u'/';
        appendNum<long long>(r, numeric.denom, Subf::NORMAL, place);
        break;
    case 3:
        r = QString::number(static_cast<double>(numeric.num) / static_cast<double>(numeric.denom),
                            'g', 6);
        r.replace(u'.', QChar(loc::active::numfmt.decPoint));
        break;
    default:
        appendNum<long long>(r, numeric.num, Subf::NORMAL, place);
    }
    // A nonzero alternative value joins the main text through the "Prop.Num.Or" pattern, with the
    // main text first and the alternative second.
    if (numeric.altValue != 0) {
        QString alt;
        appendNum<long long>(alt, numeric.altValue, Subf::NORMAL, place);
        loc::FmtL<char8_t> f(loc::dic.get("Prop.Num.Or").text);
        const auto u8r = str::toU8(r), u8alt = str::toU8(alt);
        f.ss(str::asU8sv(u8r));
        f.ss(str::asU8sv(u8alt));
        r = f.q();
    }
    return r;
}

std::string mywiki::formatNumOnly(unsigned mantissa, unsigned exponent,
                                  const loc::ImpreciseInfo& info, bool allowBiggerUnit)
{
    char buf[24];
    std::string d(digitsOf(mantissa, buf));
    // e is the power of ten left after the unit's shift. Example: mantissa 15, exponent 6, shift 6
    // gives e = 0 and the text "15".
    const long long e = static_cast<long long>(exponent) - info.shift;
    if (e >= 0) {
        // Far-out exponents come only from broken data; they stay readable, not huge.
        d.append(static_cast<size_t>(std::min<long long>(e, 64)), '0');
        const long long s = info.biggerSubshift;
        size_t mantissaZeros = 0;
        for (auto m = mantissa; m != 0 && m % 10 == 0; m /= 10)
            ++mantissaZeros;
        // Split only when the low part is not all zeros and the number is longer than s digits.
        // Example with s=3: mantissa 15, e=2 gives "1500", written as "1", the bigger unit, then
        // "500". Mantissa 2, e=3 has 3 zeros, not below 3, so it stays "2 000".
        if (allowBiggerUnit && s > 0 && !info.biggerUnit.empty() &&
            static_cast<long long>(mantissaZeros) + e<s&& static_cast<long long>(d.size())> s) {
            const auto split = d.size() - static_cast<size_t>(s);
            std::string_view high(d.data(), split);
            std::string_view low(d.data() + split, d.size() - split);
            // Leading zeros of the low part go, keeping at least one digit: "050" becomes "50".
            while (low.size() > 1 && low[0] == '0')
                low.remove_prefix(1);
            return formatThousand<char>(high, Subf::DENSE, NumPlace::TEXT) + info.biggerUnit +
                   formatThousand<char>(low, Subf::DENSE, NumPlace::TEXT);
        }
        return formatThousand<char>(d, Subf::DENSE, NumPlace::TEXT);
    }
    const size_t frac = static_cast<size_t>(std::min<long long>(-e, 64));
    // Zero padding leaves at least one digit before the point. Example: mantissa 5, e=-2 gives
    // "005", then "0.05". This branch does no digit grouping.
    if (d.size() <= frac)
        d.insert(0, frac + 1 - d.size(), '0');
    const auto& point = loc::active::numfmtHelp.decPoint;
    d.insert(d.size() - frac, point.empty() ? std::string_view(".") : std::string_view(point));
    return d;
}
