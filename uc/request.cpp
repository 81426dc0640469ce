/*
 * Supplies the pieces that the search line and the property lists share: dictionary keys for
 * errors and hit kinds, checks that tell a name or an HTML entity from pasted text, parsers that
 * read a query as a number or a region code, and constructors of result lines and groups. It also
 * classifies a single code point, and runs requests that list every matching character or emoji
 * library node. findStrCode converts digits and passes the number to findCode. doRequest and the
 * Alt-code listings scan static tables and append to the last group while its block or library
 * folder stays the same.
 */
#include "uc/request.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "uc/GetCp.h"
#include "uc/HitSorter.h"
#include "uc/UcLib.h"
#include "uc/UcTables.h"
#include "core/u_SkewText.h"
#include "core/u_Strings.h"

using namespace std::string_view_literals;

// Indexed by SearchError in enum order. OK and NO_SEARCH have no key, so the array needs exactly
// one entry for each enumerator below NN.
const std::string_view uc::searchErrorKeys[]{
    ""sv, ""sv, "Search.NotFound"sv, "Search.BadCode"sv, "Search.BigCode"sv,
};

// Indexed by CpType in enum order. EXISTING has no key, RESERVED uses the Search.Empty key, and
// LIBNODE's entry is the brace-wrapped token as it stands.
const std::string_view uc::cpTypeKeys[]{
    ""sv,
    "Search.NonChar"sv,
    "Search.Private"sv,
    "Search.Surrogate"sv,
    "Search.Unassigned"sv,
    "Search.Empty"sv,
    "{LibNode}"sv,
};

bool uc::isNameChar(char32_t c)
{
    // Accepts the punctuation below as well as ASCII letters and digits, so names containing
    // spaces, hyphens, apostrophes, commas, dots or slashes stay word queries.
    switch (c) {
    case ' ':
    case '\'':
    case ',':
    case '-':
    case '.':
    case '/':
        return true;
    default:
        return isMnemoChar(c);
    }
}

bool uc::isNameChar(QStringView text)
{
    // A lone character must be a letter or digit. A query of just "-" fails here, and doSearch
    // then looks it up as pasted text. Empty text passes, because the loop never runs.
    if (text.size() == 1)
        return isMnemoChar(text[0].unicode());
    for (auto c : text)
        if (!isNameChar(c.unicode()))
            return false;
    return true;
}

bool uc::isMnemoChar(char32_t c)
{
    // The c < 128 test comes before the narrowing cast. Without it, U+0141 would be cut to 0x41
    // and pass as a letter.
    return c < 128 && (lat::isLetter(static_cast<char>(c)) || lat::isDigit(static_cast<char>(c)));
}

bool uc::isMnemoChar(QStringView text)
{
    for (auto c : text)
        if (!isMnemoChar(c.unicode()))
            return false;
    return true;
}

std::string uc::toMnemo(const QString& text)
{
    // Needs at least one character after the leading ampersand. One trailing semicolon is optional
    // and is removed before the body is checked, so "&;" and "&a b;" both give an empty string.
    if (text.size() <= 1 || text[0] != '&')
        return {};
    QStringView body = QStringView(text).mid(1);
    if (body.endsWith(';'))
        body.chop(1);
    if (body.isEmpty() || !isMnemoChar(body))
        return {};
    std::string r = "&";
    // The Latin-1 conversion leaves the text unchanged, because the body holds only ASCII letters
    // and digits.
    r += body.toLatin1().toStdString();
    r += ';';
    return r;
}

///// Numbers //////////////////////////////////////////////////////////////////////////////////

namespace {

// Doubles beyond this are no whole numbers of ours and are never converted to integers.
constexpr double INT64_LIMIT = 9.2e18;

// Counts the decimal digits of the magnitude, with 0 giving 1. Negating in unsigned arithmetic
// keeps INT64_MIN from overflowing.
int nDigits(int64_t x)
{
    uint64_t u = (x < 0) ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
    int n = 1;
    while (u >= 10) {
        u /= 10;
        ++n;
    }
    return n;
}

uc::detail::NumQuery fromDouble(QStringView text)
{
    QString dotted = text.toString();
    // A comma is read as the decimal separator, so "1,5" parses as 1.5.
    dotted.replace(',', '.');
    bool ok = false;
    double d = dotted.toDouble(&ok);
    // The limit also keeps the later conversions to 64-bit integers in range.
    if (!ok || !std::isfinite(d) || std::abs(d) >= INT64_LIMIT)
        return {};
    bool isWhole = (std::trunc(d) == d);
    if (isWhole && (text.contains('e') || text.contains('E'))) {
        // "1e3" is far more likely a code than a thousand.
        auto whole = static_cast<int64_t>(d);
        // Exponent notation is taken as a number only when it stands for at least 10000 and has no
        // more characters than that number has digits. "1e5" gives 100000 (6 digits against 3
        // characters), while "1e3" gives nothing.
        if (std::abs(d) < 10000 || nDigits(whole) < text.size())
            return {};
    }
    // Values are kept to hundredths. "1,5" becomes 150; gcd(150, 100) is 50, giving 3/2. "0.125"
    // leaves 12.5, which is not whole, so it gives nothing, and so does any negative value.
    double hundredths = d * 100;
    if (std::abs(hundredths) >= INT64_LIMIT)
        return {};
    auto u = std::llround(hundredths);
    if (std::abs(hundredths - static_cast<double>(u)) >= 0.00001 || u < 0)
        return {};
    // Zero becomes 0/1 rather than the empty value with den 0.
    if (u == 0)
        return {0, 1};
    auto g = std::gcd(u, int64_t{100});
    return {u / g, 100 / g};
}

} // namespace

uc::detail::NumQuery uc::detail::parseNumQuery(QStringView text, std::optional<long long> decimal)
{
    // A successful decimal conversion wins over every other reading and becomes a whole number
    // over 1.
    if (decimal)
        return {*decimal, 1};
    if (auto slash = text.indexOf('/'); slash >= 0) {
        auto numPart = text.left(slash).trimmed();
        auto denPart = text.mid(slash + 1).trimmed();
        // Only a single slash is read as a fraction; "1/2/3" falls through to fromDouble, which
        // cannot parse it.
        if (!denPart.contains('/')) {
            bool okNum = false, okDen = false;
            int64_t num = numPart.toInt(&okNum);
            int64_t den = denPart.toInt(&okDen);
            if (!okNum || !okDen)
                return {};
            if (num == 0 && den == 3)
                return {.isZeroThirds = true};
            // A zero or negative denominator, or a zero numerator other than 0/3, gives nothing.
            // "6/8" reduces to 3/4, and "-1/2" keeps its sign on the numerator because std::gcd
            // returns a non-negative value.
            if (den < 1 || num == 0)
                return {};
            // 64-bit, so that the magnitude of INT_MIN is representable.
            auto g = std::gcd(num, den);
            return {num / g, den / g};
        }
    }
    return fromDouble(text);
}

///// Flags ////////////////////////////////////////////////////////////////////////////////////

std::optional<std::array<char, 2>> uc::detail::parseFlagWords(QStringView text)
{
    // Case-folds the query and turns every character outside a to z into a space, so "Flag-of-RU"
    // reads as the words flag, of and ru. At most three words are accepted.
    std::string folded;
    folded.reserve(text.size());
    for (auto c : text) {
        auto f = c.toCaseFolded().unicode();
        folded += (f >= 'a' && f <= 'z') ? static_cast<char>(f) : ' ';
    }
    auto words = str::splitSv(folded, ' ');
    if (words.empty() || words.size() > 3)
        return std::nullopt;
    std::string_view code;
    // The word "flag" is skipped, and every other word must have two letters. The first one
    // becomes the code, and a later word replaces it only while the code is "of"; any further word
    // must be "of". So "of ru" and "ru of" both give RU, while "ru us" gives nothing.
    for (auto w : words) {
        if (w == "flag")
            continue;
        if (w.size() != 2)
            return std::nullopt;
        if (code.empty() || code == "of")
            code = w;
        else if (w != "of")
            return std::nullopt;
    }
    if (code.empty())
        return std::nullopt;
    return std::array{lat::toUpper(code[0]), lat::toUpper(code[1])};
}

///// Results //////////////////////////////////////////////////////////////////////////////////

const uc::SearchLine uc::SearchLine::STUB;

// Keeps the lookup's code, kind and records. err is dropped, and prio stays EMPTY until the caller
// sets it.
uc::SearchLine::SearchLine(const SingleResult& r)
    : code(r.code), type(r.type), cp(r.cp), node(r.node)
{
}

// The trigger is a view, so the text it points at must outlive the line.
uc::SearchLine::SearchLine(const Cp& aCp, std::u8string_view aTrigger)
    : code(aCp.code.value()), type(CpType::EXISTING), cp(&aCp), trigger(aTrigger)
{
}

uc::MultiResult::MultiResult(SafeVector<SearchLine>&& lines)
{
    if (lines.empty()) {
        err = SearchError::NOT_FOUND;
        return;
    }
    // The group's object stays monostate, so kind() reports the group as flat.
    groups.emplace_back().lines = std::move(lines);
}

uc::MultiResult::MultiResult(const SingleResult& r) : err(r.err)
{
    // An error result carries no group at all.
    if (err != SearchError::OK)
        return;
    auto& line = groups.emplace_back().lines.emplace_back(r);
    // Ranked as CODE, the highest class in High.
    line.prio.high = static_cast<int16_t>(High::CODE);
}

const uc::Cp* uc::MultiResult::one() const
{
    // Only a flat reply of exactly one group, holding one line that is an existing character,
    // qualifies. Grouped request results never do.
    if (err != SearchError::OK || style != ReplyStyle::FLAT || groups.size() != 1)
        return nullptr;
    auto& lines = groups[0].lines;
    if (lines.size() != 1 || lines[0].type != CpType::EXISTING)
        return nullptr;
    return lines[0].cp;
}

bool uc::MultiResult::isEmpty() const
{
    // A lone group without lines also counts as empty; the Alt-code listings produce one when no
    // byte yields a record.
    return groups.empty() || (groups.size() == 1 && groups[0].lines.empty());
}

///// Code lookup //////////////////////////////////////////////////////////////////////////////

namespace {

constexpr uc::SingleResult errorResult(uc::SearchError err)
{
    // NO_CODE and null records mark the failure; the type is only the field's default.
    return {uc::NO_CODE, uc::CpType::NONCHARACTER, nullptr, nullptr, err};
}

// The last record of the block below c, or its first record when c lies before it.
const uc::Cp* nearestRecord(const uc::Block& block, char32_t c)
{
    // A block without an allocated record yields null.
    if (!block.firstAllocated)
        return nullptr;
    auto first = block.firstAllocated;
    auto last = block.lastAllocated + 1;
    // The binary search assumes the block's records from firstAllocated to lastAllocated are
    // contiguous and sorted by code. With records at 0x100 and 0x105, c = 0x103 finds 0x105 and
    // steps back to 0x100.
    auto it = std::lower_bound(first, last, c,
                               [](const uc::Cp& cp, char32_t x) { return cp.code.value() < x; });
    return (it == first) ? first : it - 1;
}

} // namespace

uc::SingleResult uc::findCode(unsigned long long code)
{
    if (code >= 0x110000)
        return errorResult(SearchError::TOO_BIG);
    auto c = static_cast<char32_t>(code);
    // The range check above keeps this index below 0x110000.
    if (auto cp = cpsByCode[c])
        return {c, CpType::EXISTING, cp};
    // The order of the tests decides overlapping ranges. 0x10FFFF lies in the last private-use
    // range and is also a noncharacter; it comes out NONCHARACTER because that test runs first.
    if ((c & 0xFFFF) >= 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF))
        return {c, CpType::NONCHARACTER};
    if ((c >= 0xE000 && c <= 0xF8FF) || c > 0xEFFFF)
        return {c, CpType::PRIVATE_USE};
    if (c >= 0xD800 && c <= 0xDFFF)
        return {c, CpType::SURROGATE};
    // Only a gap inside a block's range up to its endingCp is RESERVED. Codes past that end, or
    // with no block, are UNALLOCATED.
    if (auto block = blockOf(c); block && block->endingCp >= c)
        return {c, CpType::RESERVED, nearestRecord(*block, c)};
    return {c, CpType::UNALLOCATED};
}

uc::SingleResult uc::findStrCode(QStringView digits, int base, long long& value)
{
    bool ok = false;
    // Non-digits, or a number too big for long long, make the conversion fail.
    auto number = digits.toLongLong(&ok, base);
    if (!ok) {
        value = -1;
        return errorResult(SearchError::CONVERT_ERROR);
    }
    value = number;
    // A negative number converts but still reports TOO_BIG, with value holding it: "-5" gives -5.
    if (number < 0 || number > 0x10FFFF)
        return errorResult(SearchError::TOO_BIG);
    return findCode(static_cast<unsigned long long>(number));
}

///// Field requests ///////////////////////////////////////////////////////////////////////////

const uc::RqAllChars uc::RqAllChars::INST;

uc::EcVersion uc::CharFieldRequest::ecVersion() const
{
    // Only a version field names a version; every other field lists characters of all versions.
    if (auto v = std::get_if<EcVersion>(&field))
        return *v;
    return EcVersion::NONE;
}

uc::PrimaryObj uc::CharFieldRequest::primaryObj() const
{
    // The Nd, Nl and No categories, the NUMBER up-category and NumbersOnly all make the window
    // show numeric values.
    if (auto cat = std::get_if<EcCategory>(&field)) {
        if (*cat == EcCategory::Nd || *cat == EcCategory::Nl || *cat == EcCategory::No)
            return PrimaryObj::NUMERIC;
    } else if (auto upCat = std::get_if<EcUpCategory>(&field)) {
        if (*upCat == EcUpCategory::NUMBER)
            return PrimaryObj::NUMERIC;
    } else if (std::holds_alternative<NumbersOnly>(field)) {
        return PrimaryObj::NUMERIC;
    }
    return PrimaryObj::CHAR;
}

bool uc::CharFieldRequest::isOk(const Cp& cp) const
{
    struct Visitor
    {
        const Cp& cp;
        bool operator()(Everything) const { return true; }
        bool operator()(EcScript x) const { return cp.ecScript == x; }
        bool operator()(EcVersion x) const { return cp.ecVersion == x; }
        bool operator()(EcCategory x) const { return cp.ecCategory == x; }
        bool operator()(EcUpCategory x) const { return cp.category().upCategory == x; }
        bool operator()(EcBidiClass x) const { return cp.ecBidiClass == x; }
        bool operator()(Flags<Cfg> x) const { return cp.flags.have(x); }
        bool operator()(Flags<OldComp> x) const { return cpOldComps(cp.code.value()).have(x); }
        bool operator()(EgypReliability x) const
        {
            // Characters of scripts without the Egyptian special kind never match, whatever
            // egypReliability returns for them.
            return scriptInfo[static_cast<int>(cp.ecScript)].specialKind == Script::SPECIAL_EGYP &&
                   cp.egypReliability() == x;
        }
        bool operator()(BreakClass x) const { return cp.breakClass == x; }
        bool operator()(NumbersOnly) const { return allNumerics[cp.ecNumeric].ecNumType != 0; }
    };
    // std::visit needs an operator for every CharField alternative, so adding an alternative
    // without one stops the build.
    return std::visit(Visitor{cp}, field);
}

bool uc::EmojiFieldRequest::isOk(const LibNode& node) const
{
    // The node keeps its emoji version as a raw byte, which is compared with the enum's underlying
    // value.
    return fields.ecVersion == EcVersion::NONE ||
           node.ecEmojiVersion == static_cast<uint8_t>(fields.ecVersion);
}

namespace {

uc::SearchLine plainLine(const uc::Cp& cp)
{
    // No trigger and an EMPTY rank: request listings are not sorted.
    return uc::SearchLine(cp, {});
}

// Depth-first from the emoji folder; each direct child of it keys one group.
void walkLibrary(const uc::Request& request, int index, int key, int& lastKey, uc::MultiResult& r)
{
    auto& node = uc::libNodes[index];
    // Returns before recursing, so the node's whole subtree is left out.
    if (node.flags.have(uc::Lfg::NO_COUNTER))
        return;
    // The walk starts at index 1 with key -1. Each node below it that still has no key takes its
    // own index, and its descendants inherit that key. Going from 1 to child 5 to grandchild 9,
    // both 5 and 9 are grouped under node 5.
    if (key < 0 && index != 1)
        key = index;
    // Nodes without a value add no line, but their children are still walked.
    if (!node.value.empty() && request.isOk(node)) {
        // lastKey is shared by reference through the recursion, so consecutive hits under the same
        // key land in one group.
        if (key != lastKey || r.groups.empty()) {
            r.groups.emplace_back().obj = &uc::libNodes[key];
            lastKey = key;
        }
        auto& line = r.groups.back().lines.emplace_back();
        line.type = uc::CpType::LIBNODE;
        line.node = &node;
    }
    // Children are stored consecutively from iFirstChild.
    for (int i = 0; i < node.nChildren; ++i)
        walkLibrary(request, node.iFirstChild + i, key, lastKey, r);
}

} // namespace

uc::MultiResult uc::doRequest(const Request& request)
{
    MultiResult r;
    // The style is grouped even when nothing matches; the result then has no groups, and err stays
    // OK rather than NOT_FOUND.
    r.style = ReplyStyle::GROUPED;
    r.ecVersion = request.ecVersion();
    r.primaryObj = request.primaryObj();
    if (request.hasChars()) {
        const Block* lastBlock = nullptr;
        for (size_t i = 0; i < N_CPS; ++i) {
            auto& cp = cpInfo[i];
            if (!request.isOk(cp))
                continue;
            auto block = blockOf(cp.code.value());
            // A new group starts whenever the block changes. The empty check makes sure a group
            // exists before back() is used, even when blockOf returns null for the first hit.
            if (block != lastBlock || r.groups.empty()) {
                r.groups.emplace_back().obj = block;
                lastBlock = block;
            }
            r.groups.back().lines.push_back(plainLine(cp));
        }
    }
    // Emoji groups follow every character group.
    if (request.hasEmoji()) {
        int lastKey = -1;
        walkLibrary(request, 1, -1, lastKey, r);
    }
    return r;
}

namespace {

template <class Lang>
uc::MultiResult altRequest(Lang lang, unsigned firstByte, uc::PrimaryObj primaryObj,
                           char16_t (*decode)(const uc::OneByteInfo&, unsigned char))
{
    uc::MultiResult r;
    r.primaryObj = primaryObj;
    auto& lines = r.groups.emplace_back().lines;
    auto& page = uc::oneByteInfo(lang);
    // An unsigned loop variable lets the bound 255 end the loop, where an unsigned char would wrap
    // around. DOS listings start at byte 1 and Windows ones at 128.
    for (unsigned b = firstByte; b <= 255; ++b) {
        auto c = decode(page, static_cast<unsigned char>(b));
        // A 0 from the decoder marks a byte with no character. Bytes whose code has no record are
        // skipped as well, and altCode keeps the byte.
        if (c == 0)
            continue;
        if (auto cp = uc::cpsByCode[c]) {
            auto& line = lines.emplace_back(plainLine(*cp));
            line.altCode = static_cast<uint8_t>(b);
        }
    }
    return r;
}

} // namespace

uc::MultiResult uc::doDosAltRequest(DosLang lang)
{
    return altRequest(lang, 1, PrimaryObj::DOS_ALT, dosAltDecode);
}

uc::MultiResult uc::doWinAltRequest(WinLang lang)
{
    return altRequest(lang, 128, PrimaryObj::WIN_ALT, winAltDecode);
}
