#include "uc/engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "core/u_Bytes.h"
#include "core/u_SkewText.h"
#include "uc/nonAscii.h"
#include "core/u_Strings.h"

namespace {

using namespace std::string_view_literals;

constexpr std::u8string_view SEPARATORS = u8" ,():/";

struct LoPrioWord
{
    std::u8string_view word;
    Flags<srh::HaystackClass> classes;
};

constexpr auto HC_ALL = srh::HaystackClass::ALL;

// Sorted by byte order: looked up by bisection.
constexpr std::array DIC_LOPRIO{
    LoPrioWord{u8"AT", srh::HaystackClass::PREPOSITION},
    LoPrioWord{u8"BY", srh::HaystackClass::PREPOSITION},
    LoPrioWord{u8"IDEOGRAM", HC_ALL},
    LoPrioWord{u8"IDEOGRAPH", HC_ALL},
    LoPrioWord{u8"IN", srh::HaystackClass::PREPOSITION},
    LoPrioWord{u8"LETTER", srh::HaystackClass::LETTER},
    LoPrioWord{u8"LETTERFORM", HC_ALL},
    LoPrioWord{u8"MAN", srh::HaystackClass::EMOJI | srh::HaystackClass::EGYPT_DESC},
    LoPrioWord{u8"OF", HC_ALL},
    LoPrioWord{u8"ON", srh::HaystackClass::ON},
    LoPrioWord{u8"OPPOSING", srh::HaystackClass::HIEROGLYPHIC},
    LoPrioWord{u8"OVER", srh::HaystackClass::HIEROGLYPHIC},
    LoPrioWord{u8"PATTERN", srh::HaystackClass::LETTER},
    LoPrioWord{u8"PERSON", srh::HaystackClass::EMOJI},
    LoPrioWord{u8"PLUS", srh::HaystackClass::HIEROGLYPHIC},
    LoPrioWord{u8"SIGN", HC_ALL},
    LoPrioWord{u8"SQUARE", srh::HaystackClass::EAST_ASIAN | srh::HaystackClass::SQUARE},
    LoPrioWord{u8"SQUARED", srh::HaystackClass::HIEROGLYPHIC},
    LoPrioWord{u8"SYLLABIC", HC_ALL},
    LoPrioWord{u8"SYLLABICS", HC_ALL},
    LoPrioWord{u8"SYLLABLE", HC_ALL},
    LoPrioWord{u8"SYMBOL", HC_ALL},
    LoPrioWord{u8"TIMES", srh::HaystackClass::HIEROGLYPHIC},
    LoPrioWord{u8"TO", srh::HaystackClass::PREPOSITION},
    LoPrioWord{u8"WITH", HC_ALL},
    LoPrioWord{u8"WOMAN", srh::HaystackClass::EMOJI | srh::HaystackClass::EGYPT_DESC},
};

constexpr bool isSorted()
{
    for (size_t i = 1; i < DIC_LOPRIO.size(); ++i)
        if (!(DIC_LOPRIO[i - 1].word < DIC_LOPRIO[i].word))
            return false;
    return true;
}
static_assert(isSorted());

inline bool isAlnum(char8_t c)
{
    return lat::isLetter(c) || lat::isDigit(c);
}

constexpr auto NPOS = std::u8string_view::npos;
constexpr size_t FIND_PADDING = bytes::FIND_PADDING;

inline size_t findIn(std::u8string_view hay, std::u8string_view word, size_t from)
{
    return bytes::find(hay, word, from);
}

} // namespace

const srh::DefaultComparator srh::DefaultComparator::INST;
const srh::NonAsciiComparator srh::NonAsciiComparator::INST;

// Rows of DIC_LOPRIO by first letter: nearly every word of a name is rejected by its first
// letter or its length, without comparing any text.
struct FirstLetterIndex
{
    std::array<uint8_t, 27> start{};
    size_t maxLength = 0;

    constexpr FirstLetterIndex()
    {
        size_t row = 0;
        for (int letter = 0; letter < 26; ++letter) {
            start[letter] = static_cast<uint8_t>(row);
            while (row < DIC_LOPRIO.size() && DIC_LOPRIO[row].word[0] == 'A' + letter)
                ++row;
        }
        start[26] = static_cast<uint8_t>(row);
        for (auto& r : DIC_LOPRIO)
            maxLength = std::max(maxLength, r.word.size());
    }
};
constexpr FirstLetterIndex LOPRIO_INDEX;
static_assert(LOPRIO_INDEX.start[26] == DIC_LOPRIO.size());

Flags<srh::HaystackClass> srh::loPrioClasses(std::u8string_view word)
{
    if (word.empty() || word.size() > LOPRIO_INDEX.maxLength || !lat::isUpper(word[0]))
        return {};
    int letter = word[0] - 'A';
    for (size_t i = LOPRIO_INDEX.start[letter]; i < LOPRIO_INDEX.start[letter + 1]; ++i)
        if (DIC_LOPRIO[i].word == word)
            return DIC_LOPRIO[i].classes;
    return {};
}

bool srh::stringsCiEq(std::u8string_view a, std::u8string_view b)
{
    return lat::areCaseEqual(a, b);
}

namespace {

enum class ByteKind : uint8_t
{
    WORD,
    SPACE,
    SEPARATOR
};

constexpr auto BYTE_KINDS = [] {
    std::array<ByteKind, 256> r{};
    for (int c = 0; c < 256; ++c)
        if (str::isSpace(static_cast<char8_t>(c)))
            r[c] = ByteKind::SPACE;
    for (auto c : SEPARATORS)
        r[c] = ByteKind::SEPARATOR;
    return r;
}();

// The next word of a text at or after `pos`, cut as str::detail::splitByAnySvTo cuts
// at SEPARATORS, in one pass over bytes; empty at the end.
std::u8string_view nextWord(std::u8string_view text, size_t& pos)
{
    size_t n = text.size();
    while (pos < n) {
        while (pos < n && BYTE_KINDS[text[pos]] != ByteKind::WORD)
            ++pos;
        size_t start = pos;
        while (pos < n && BYTE_KINDS[text[pos]] != ByteKind::SEPARATOR)
            ++pos;
        size_t end = pos;
        while (end > start && str::isSpace(text[end - 1]))
            --end;
        if (end > start)
            return text.substr(start, end - start);
    }
    return {};
}

template <class Out> void splitInto(std::u8string_view text, Out& out)
{
    size_t pos = 0;
    for (auto word = nextWord(text, pos); !word.empty(); word = nextWord(text, pos))
        out.emplace_back(word);
}

} // namespace

void srh::splitWords(std::u8string_view text, std::vector<std::u8string_view>& out)
{
    splitInto(text, out);
}

///// Comparators //////////////////////////////////////////////////////////////////////////////

void srh::DefaultComparator::prepareHaystack(std::u8string_view text, std::u8string& out) const
{
    out.resize(text.size());
    bytes::upperAscii(text.data(), text.size(), out.data());
}

srh::Hit srh::DefaultComparator::find(std::u8string_view hayWord, std::u8string_view needleWord,
                                      bool isShortIndex) const
{
    if (needleWord.size() > hayWord.size() || hayWord.empty() || needleWord.empty())
        return Hit::NO;
    // Words are a few bytes long: a plain loop beats the library's memchr and memcmp calls.
    size_t pos = hayWord.npos;
    auto first = needleWord[0];
    for (size_t i = 0, last = hayWord.size() - needleWord.size(); i <= last; ++i) {
        if (hayWord[i] != first)
            continue;
        size_t j = 1;
        while (j < needleWord.size() && hayWord[i + j] == needleWord[j])
            ++j;
        if (j == needleWord.size()) {
            pos = i;
            break;
        }
    }
    if (pos == hayWord.npos)
        return Hit::NO;
    if (pos != 0 && isAlnum(hayWord[pos - 1]))
        return Hit::INSIDE;
    auto end = pos + needleWord.size();
    if (pos == 0 && end == hayWord.size())
        return Hit::WHOLE;
    if (!isShortIndex || end == hayWord.size())
        return Hit::START;
    auto next = hayWord[end];
    return (lat::isLetter(next) || next == '-') ? Hit::START_SUFFIXED : Hit::START;
}

namespace {

// Latin folding into `out`, which has room for text.size() bytes: every code point gives at
// most one byte. Returns the length written.
size_t foldInto(std::u8string_view text, char8_t* out)
{
    auto q = out;
    auto p = text.data();
    auto end = p + text.size();
    while (p != end) {
        // Most texts are ASCII throughout: a block at a time while they are.
        auto n = bytes::upperAsciiRun(p, end - p, q);
        p += n;
        q += n;
        char32_t c;
        if (p == end || !skewtext::nextCp(p, end, c))
            break;
        if (c < 0x80)
            *q++ = lat::toUpper(static_cast<char8_t>(c));
        else if (auto folded = srh::foldNonAscii(c))
            *q++ = lat::toUpper(static_cast<char8_t>(folded));
    }
    return q - out;
}

} // namespace

void srh::NonAsciiComparator::prepareHaystack(std::u8string_view text, std::u8string& out) const
{
    out.resize(text.size());
    out.resize(foldInto(text, out.data()));
}

///// Needle and haystack //////////////////////////////////////////////////////////////////////

namespace {

// A needle word that splitting a text can leave whole: no separator inside, no space at its
// ends. Such a word occurs in a text only inside one of the text's words.
bool isPlainWord(std::u8string_view word)
{
    if (word.empty() || BYTE_KINDS[word.front()] != ByteKind::WORD || str::isSpace(word.back()))
        return false;
    return std::none_of(word.begin(), word.end(),
                        [](char8_t c) { return BYTE_KINDS[c] == ByteKind::SEPARATOR; });
}

} // namespace

srh::NeedleWord::NeedleWord(std::u8string w)
    : word(std::move(w)), isShortIndex(lat::isShortIndex(str::asSv(word))),
      loPrioClasses(srh::loPrioClasses(word)), isPlain(isPlainWord(word))
{
    if (!lat::isIndex(str::asSv(word)))
        return;
    auto first = std::find_if(word.begin(), word.end(), lat::isDigit<char8_t>) - word.begin();
    auto last = word.size() -
                (std::find_if(word.rbegin(), word.rend(), lat::isDigit<char8_t>) - word.rbegin());
    auto runLength = last - first;
    if (runLength > 2)
        return;
    index3 = word;
    index3.insert(first, 3 - runLength, u8'0');
    if (runLength == 1) {
        index2 = word;
        index2.insert(first, 1, u8'0');
    }
}

srh::Needle::Needle(std::u8string_view query)
{
    std::vector<std::u8string_view> pieces;
    splitWords(query, pieces);
    nWords = pieces.size();
    std::unordered_map<std::u8string, size_t> where; // word -> index in `words`
    std::u8string word;
    for (auto piece : pieces) {
        word.assign(piece);
        str::toUpperInPlace(word);
        auto [it, isNew] = where.try_emplace(word, words.size());
        if (isNew)
            words.emplace_back(word);
        else
            ++words[it->second].nRepeats;
    }
    // A few words are cheaper looked for one by one.
    constexpr size_t MIN_WORDS_INDEXED = 8;
    if (words.size() < MIN_WORDS_INDEXED)
        return;
    constexpr uint32_t NONE = UINT32_MAX;
    std::array<uint32_t, 256> oneByteWord;
    oneByteWord.fill(NONE);
    std::vector<std::pair<uint32_t, uint32_t>> pairs; // (b0 | b1 << 8, word)
    for (uint32_t i = 0; i < words.size(); ++i) {
        auto& w = words[i].word;
        if (!words[i].index3.empty())
            oneByOne.push_back(i);
        else if (w.size() == 1)
            oneByteWord[w[0]] = i;
        else
            pairs.emplace_back(w[0] | uint32_t{w[1]} << 8, i);
    }
    std::sort(pairs.begin(), pairs.end());
    auto addCandidate = [this](uint32_t i) {
        auto& w = words[i].word;
        Candidate c{0, 0, i, static_cast<uint32_t>(w.size())};
        auto n = std::min<size_t>(w.size(), sizeof c.prefix);
        std::memcpy(&c.prefix, w.data(), n);
        std::memset(&c.mask, 0xFF, n);
        candidates.push_back(c);
    };
    pairSpan.assign(0x10000, 0);
    size_t groupStart = 0;
    auto closeGroup = [this, &groupStart] {
        uint64_t span = groupStart | uint64_t{candidates.size()} << 32;
        groupStart = candidates.size();
        return span;
    };
    // Each two-byte start, with the one-byte word of its first byte ahead.
    for (size_t i = 0; i < pairs.size();) {
        auto key = pairs[i].first;
        if (auto one = oneByteWord[key & 0xFF]; one != NONE)
            addCandidate(one);
        for (; i < pairs.size() && pairs[i].first == key; ++i)
            addCandidate(pairs[i].second);
        pairSpan[key] = closeGroup();
    }
    // A one-byte word alone, before any other next byte and at the end of a word.
    for (uint32_t b = 0; b < 256; ++b) {
        if (oneByteWord[b] == NONE)
            continue;
        addCandidate(oneByteWord[b]);
        lastSpan[b] = closeGroup();
        for (uint32_t next = 0; next < 256; ++next)
            if (auto& span = pairSpan[b | next << 8]; span == 0)
                span = lastSpan[b];
    }
}

namespace {

// True when no word begins at or after `pos`.
bool isNoWordFrom(std::u8string_view text, size_t pos)
{
    return std::none_of(text.begin() + pos, text.end(),
                        [](char8_t c) { return BYTE_KINDS[c] == ByteKind::WORD; });
}

// The last word of a text, or empty.
std::u8string_view lastWord(std::u8string_view text)
{
    size_t end = text.size();
    while (end > 0 && BYTE_KINDS[text[end - 1]] != ByteKind::WORD)
        --end;
    size_t start = end;
    while (start > 0 && BYTE_KINDS[text[start - 1]] != ByteKind::SEPARATOR)
        --start;
    // A word begins with a word byte: skip the spaces after the separator.
    while (start < end && BYTE_KINDS[text[start]] != ByteKind::WORD)
        ++start;
    return text.substr(start, end - start);
}

} // namespace

inline srh::HaystackCache::ComparatorKind srh::HaystackCache::kindOf(const Comparator& c)
{
    if (&c == &DefaultComparator::INST)
        return ComparatorKind::DEFAULT;
    if (&c == &NonAsciiComparator::INST)
        return ComparatorKind::NON_ASCII;
    return ComparatorKind::OTHER;
}

void srh::HaystackCache::loadRole(const RoleInfo& info, Flags<HaystackClass> newClasses,
                                  const Comparator& newComparator)
{
    fRolePrio = info.rolePrio;
    fIndexKind = info.indexKind;
    fClasses = newClasses;
    fComparator = &newComparator;
    fKind = kindOf(newComparator);
    fHay = {};
    fHasText = false;
}

void srh::HaystackCache::load(std::u8string_view newText, const RoleInfo& info,
                              Flags<HaystackClass> newClasses, const Comparator& newComparator)
{
    fRolePrio = info.rolePrio;
    fIndexKind = info.indexKind;
    fClasses = newClasses;
    fComparator = &newComparator;
    fKind = kindOf(newComparator);
    fHasText = true;

    // The buffer only grows: resizing a string for every text would clear its new bytes.
    auto need = newText.size() + FIND_PADDING;
    if (fText.size() < need)
        fText.resize(std::max(need, fText.size() * 2));
    size_t n;
    switch (fKind) {
    case ComparatorKind::NON_ASCII:
        n = foldInto(newText, fText.data());
        break;
    case ComparatorKind::DEFAULT:
        bytes::upperAscii(newText.data(), newText.size(), fText.data());
        n = newText.size();
        break;
    default:
        fComparator->prepareHaystack(newText, fText);
        n = fText.size();
        fText.resize(n + FIND_PADDING);
    }
    std::fill_n(fText.data() + n, FIND_PADDING, u8'\0');
    fHay = {fText.data(), n};
}

inline srh::Hit srh::HaystackCache::rate(std::u8string_view hayWord, std::u8string_view needleWord,
                                         bool isShortIndex) const
{
    if (fKind != ComparatorKind::OTHER)
        return DefaultComparator::INST.DefaultComparator::find(hayWord, needleWord, isShortIndex);
    return fComparator->find(hayWord, needleWord, isShortIndex);
}

inline bool srh::HaystackCache::isIndexPlace(bool isLastWord) const
{
    switch (fIndexKind) {
    case IndexKind::LAST_WORD:
        return isLastWord;
    case IndexKind::ANY_WORD:
        return true;
    case IndexKind::NONE:
        break;
    }
    return false;
}

bool srh::HaystackCache::checkIndex(size_t wordIndex) const
{
    if (fIndexKind != IndexKind::LAST_WORD)
        return isIndexPlace(false);
    size_t pos = 0, nHayWords = 0;
    while (!nextWord(fHay, pos).empty())
        ++nHayWords;
    return wordIndex + 1 == nHayWords;
}

std::pair<size_t, size_t> srh::HaystackCache::wordAround(size_t pos) const
{
    // The piece between separators, without its leading and trailing spaces, as splitting cuts it.
    size_t start = pos;
    while (start > 0 && BYTE_KINDS[fHay[start - 1]] != ByteKind::SEPARATOR)
        --start;
    while (BYTE_KINDS[fHay[start]] != ByteKind::WORD)
        ++start;
    size_t end = pos;
    while (end < fHay.size() && BYTE_KINDS[fHay[end]] != ByteKind::SEPARATOR)
        ++end;
    while (end > start && str::isSpace(fHay[end - 1]))
        --end;
    return {start, end};
}

namespace {

// `hayLoPrio` gives the classes in which the text's word is demoted; `classes` are the text's.
template <class HayLoPrio>
srh::Grade gradeOf(srh::Hit hit, const HayLoPrio& hayLoPrio, const srh::NeedleWord& w,
                   bool isAtIndexPlace, Flags<srh::HaystackClass> classes)
{
    using srh::Grade;
    switch (hit) {
    case srh::Hit::WHOLE:
        return w.loPrioClasses.have(classes) ? Grade::WHOLE_LOPRIO : Grade::WHOLE;
    case srh::Hit::START_SUFFIXED:
        if (isAtIndexPlace)
            return Grade::INDEX;
        [[fallthrough]];
    case srh::Hit::START:
        return hayLoPrio().have(classes) ? Grade::START_LOPRIO : Grade::START;
    case srh::Hit::INSIDE:
        return Grade::INSIDE;
    case srh::Hit::NO:
        break;
    }
    return Grade::NONE;
}

} // namespace

inline size_t srh::HaystackCache::firstAt(std::u8string_view form) const
{
    // Our find rates a word only where it occurs: one pass over the text rules most words out.
    // Another comparator may see a word where it does not occur.
    if (form.empty())
        return NPOS;
    if (fKind == ComparatorKind::OTHER)
        return 0;
    return findIn(fHay, form, 0);
}

srh::Grade srh::HaystackCache::findNormalWord(const NeedleWord& w) const
{
    return rateNormalWord(w, firstAt(w.word));
}

srh::Grade srh::HaystackCache::rateNormalWord(const NeedleWord& w, size_t at) const
{
    if (at == NPOS)
        return Grade::NONE;
    Grade best = Grade::NONE;
    if (fKind != ComparatorKind::OTHER && w.isPlain) {
        // Our find rates a word by its first occurrence: visit only the words that have one,
        // found in the whole text, without splitting it.
        auto n = w.word.size();
        for (auto pos = at; pos != NPOS; pos = findIn(fHay, w.word, pos)) {
            // The search went on from the end of the last word visited, so this is the first
            // occurrence in its word, the one our find rates.
            if (pos != 0 && isAlnum(fHay[pos - 1])) {
                best = std::max(best, Grade::INSIDE);
                pos += n;
                while (pos < fHay.size() && BYTE_KINDS[fHay[pos]] != ByteKind::SEPARATOR)
                    ++pos;
                continue;
            }
            auto [start, end] = wordAround(pos);
            auto after = pos + n;
            auto hit = Hit::START;
            if (pos == start && after == end)
                hit = Hit::WHOLE;
            else if (w.isShortIndex && after != end &&
                     (lat::isLetter(fHay[after]) || fHay[after] == '-'))
                hit = Hit::START_SUFFIXED;
            bool isIndex = hit == Hit::START_SUFFIXED && isIndexPlace(isNoWordFrom(fHay, end));
            auto hayWord = fHay.substr(start, end - start);
            auto g = gradeOf(
                hit, [hayWord] { return srh::loPrioClasses(hayWord); }, w, isIndex, fClasses);
            if (g >= Grade::WHOLE_LOPRIO)
                return g;
            best = std::max(best, g);
            pos = end;
        }
        return best;
    }
    size_t pos = 0;
    for (auto hayWord = nextWord(fHay, pos); !hayWord.empty();) {
        auto next = nextWord(fHay, pos);
        auto hit = rate(hayWord, w.word, w.isShortIndex);
        auto g = gradeOf(
            hit, [hayWord] { return srh::loPrioClasses(hayWord); }, w,
            hit == Hit::START_SUFFIXED && isIndexPlace(next.empty()), fClasses);
        if (g >= Grade::WHOLE_LOPRIO)
            return g;
        best = std::max(best, g);
        hayWord = next;
    }
    return best;
}

srh::Grade srh::HaystackCache::findIndexWord(std::u8string_view indexForm, bool isShortIndex) const
{
    if (firstAt(indexForm) == NPOS)
        return Grade::NONE;
    return rateIndexWord(indexForm, isShortIndex);
}

srh::Grade srh::HaystackCache::rateIndexWord(std::u8string_view indexForm, bool isShortIndex) const
{
    auto gradeOf = [](Hit hit) {
        switch (hit) {
        case Hit::WHOLE:
            return Grade::WHOLE;
        case Hit::START:
        case Hit::START_SUFFIXED:
            return Grade::INDEX;
        default:
            return Grade::NONE;
        }
    };
    if (fIndexKind == IndexKind::LAST_WORD) {
        auto last = lastWord(fHay);
        return last.empty() ? Grade::NONE : gradeOf(rate(last, indexForm, isShortIndex));
    }
    size_t pos = 0;
    for (auto hayWord = nextWord(fHay, pos); !hayWord.empty(); hayWord = nextWord(fHay, pos))
        if (auto g = gradeOf(rate(hayWord, indexForm, isShortIndex)); g != Grade::NONE)
            return g;
    return Grade::NONE;
}

srh::Grade srh::HaystackCache::findWord(const NeedleWord& w) const
{
    return rateWord(w, firstAt(w.word));
}

srh::Grade srh::HaystackCache::rateWord(const NeedleWord& w, size_t at) const
{
    auto a = rateNormalWord(w, at);
    // Without a padded form (index3 is empty then too) there is nothing more to look for.
    if (a > Grade::START || fIndexKind == IndexKind::NONE || w.index3.empty())
        return a;
    auto b = findIndexWord(w.index2, w.isShortIndex);
    if (b > a)
        return b;
    return std::max(a, findIndexWord(w.index3, w.isShortIndex));
}

namespace {

// A query of tens of thousands of words must not wrap a count round to a weak rank.
inline void add(uint16_t& count, uint32_t n)
{
    count = static_cast<uint16_t>(std::min<uint32_t>(UINT16_MAX, count + n));
}

// The rank of a text, counted word by word.
struct Tally
{
    srh::Prio r;
    bool isStrong = false; // a word hit whole or as an index

    // Out of line: most words of a query are not in a given text, and the rank then stays in
    // memory instead of taking a register a count.
    [[gnu::noinline]] void count(srh::Grade g, uint32_t n)
    {
        using enum srh::Grade;
        switch (g) {
        case NONE:
            break;
        case INSIDE:
            add(r.nInside, n);
            break;
        case START_LOPRIO:
            add(r.nStartLoPrio, n);
            break;
        case START:
            add(r.nStart, n);
            break;
        case INDEX:
            add(r.nStart, n);
            add(r.nIndex, n);
            isStrong = true;
            break;
        case WHOLE_LOPRIO:
            add(r.nWholeLoPrio, n);
            isStrong = true;
            break;
        case WHOLE:
            add(r.nWhole, n);
            isStrong = true;
            break;
        }
    }

    // Counts every grade `n` times, as count does; n[0] is for NONE.
    void countAll(const std::array<uint32_t, 7>& n)
    {
        using enum srh::Grade;
        auto at = [&n](srh::Grade g) { return n[static_cast<size_t>(g)]; };
        add(r.nInside, at(INSIDE));
        add(r.nStartLoPrio, at(START_LOPRIO));
        add(r.nStart, at(START) + at(INDEX));
        add(r.nIndex, at(INDEX));
        add(r.nWholeLoPrio, at(WHOLE_LOPRIO));
        add(r.nWhole, at(WHOLE));
        isStrong = isStrong || at(INDEX) != 0 || at(WHOLE_LOPRIO) != 0 || at(WHOLE) != 0;
    }

    srh::Prio done(const srh::Needle& needle, srh::IndexKind indexKind) const
    {
        auto result = r;
        // A lone sign-list index such as "A1" outranks names that merely contain it.
        if (isStrong && indexKind != srh::IndexKind::NONE && needle.nWords == 1 &&
            needle.words[0].isShortIndex)
            result.high = srh::Prio::HIGH_LONE_INDEX;
        return result;
    }
};

} // namespace

inline srh::Grade srh::HaystackCache::rateIfThere(const NeedleWord& w) const
{
    auto at = firstAt(w.word);
    // Most words of a query are not in a given text at all, nor their padded index forms.
    if (at == NPOS &&
        (fIndexKind == IndexKind::NONE || (firstAt(w.index2) == NPOS && firstAt(w.index3) == NPOS)))
        return Grade::NONE;
    return rateWord(w, at);
}

srh::Prio srh::HaystackCache::findNeedle(const Needle& needle) const
{
    Tally t{.r{.rolePrio = fRolePrio}};
    for (auto& w : needle.words)
        if (auto g = rateIfThere(w); g != Grade::NONE)
            t.count(g, w.nRepeats);
    return t.done(needle, fIndexKind);
}

srh::Prio srh::HaystackCache::findNeedle(const Needle& needle, const WordHits& hits,
                                         std::span<const uint32_t> textWords) const
{
    // The table's words were rated by our find.
    if (fKind == ComparatorKind::OTHER || (!fHasText && !needle.oneByOne.empty()))
        throw std::logic_error("[HaystackCache::findNeedle] Text or comparator missing");
    Tally t{.r{.rolePrio = fRolePrio}};
    for (auto i : needle.oneByOne)
        t.count(rateIfThere(needle.words[i]), needle.words[i].nRepeats);
    // A needle word's grade is its best over the text's words, as when each word is rated.
    // Between texts every fBestOf is NONE.
    if (fBestOf.size() < needle.words.size()) {
        fBestOf.resize(needle.words.size(), Grade::NONE);
        fMetWords.resize(needle.words.size() + 1); // written one ahead
    }
    // The text's words are many and their hits few: the loop is kept free of branches that
    // depend on the data, and what it reads of this object is held in locals, which the
    // compiler would otherwise reload after every store to fBestOf.
    auto* best = fBestOf.data();
    auto* met = fMetWords.data();
    size_t nMet = 0;
    auto textClasses = fClasses;
    auto visit = [&](uint32_t id, auto isIndexHere) {
        for (auto& e : hits.of(id)) {
            auto g = e.demotedIn.have(textClasses) ? e.demoted : e.grade;
            if (e.isSuffixed && isIndexHere)
                g = Grade::INDEX;
            auto& b = best[e.word];
            met[nMet] = e.word;
            nMet += (b == Grade::NONE);
            b = std::max(b, g);
        }
    };
    if (!textWords.empty()) {
        // Only the last word's place can differ from the others', and mostly no index is
        // looked for inside a text.
        auto inside = textWords.first(textWords.size() - 1);
        if (isIndexPlace(false))
            for (auto id : inside)
                visit(id, std::true_type{});
        else
            for (auto id : inside)
                visit(id, std::false_type{});
        visit(textWords.back(), isIndexPlace(true));
    }
    // Summed by grade first, which gives the same counts: they only saturate.
    std::array<uint32_t, 7> nOfGrade{};
    for (size_t m = 0; m < nMet; ++m) {
        auto i = fMetWords[m];
        nOfGrade[static_cast<size_t>(fBestOf[i])] += hits.nRepeats(i);
        fBestOf[i] = Grade::NONE;
    }
    t.countAll(nOfGrade);
    return t.done(needle, fIndexKind);
}

///// Word table ///////////////////////////////////////////////////////////////////////////////

uint32_t srh::WordTable::add(std::u8string_view prepared)
{
    if (fIsFinished)
        throw std::logic_error("[WordTable::add] Table finished");
    size_t pos = 0;
    for (auto w = nextWord(prepared, pos); !w.empty(); w = nextWord(prepared, pos)) {
        // At most half full, so that a probe meets an empty slot soon.
        if (2 * (fWords.size() + 1) > fLookup.size()) {
            fLookup.assign(std::max<size_t>(1024, 2 * fLookup.size()), 0);
            for (uint32_t id = 0; id < fWords.size(); ++id)
                fLookup[freeSlot(word(id))] = id + 1;
        }
        auto slot = freeSlot(w);
        if (fLookup[slot] == 0) {
            auto offset = fChars.size() - PADDING;
            fWords.push_back({static_cast<uint32_t>(offset), static_cast<uint32_t>(w.size()),
                              srh::loPrioClasses(w)});
            fChars.insert(offset, w);
            fLookup[slot] = static_cast<uint32_t>(fWords.size());
        }
        fTextWords.push_back(fLookup[slot] - 1);
    }
    fTextEnds.push_back(static_cast<uint32_t>(fTextWords.size()));
    return static_cast<uint32_t>(fTextEnds.size() - 1);
}

namespace {

// Table words are short: a multiply for each 8 bytes spreads them well enough, and building the
// table takes an eighth less than with std::hash.
size_t hashWord(std::u8string_view w)
{
    uint64_t h = w.size();
    for (size_t i = 0; i < w.size(); i += 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, w.data() + i, std::min<size_t>(8, w.size() - i));
        h = (h ^ chunk) * 0x9E3779B97F4A7C15u;
        h ^= h >> 29;
    }
    return static_cast<size_t>(h ^ (h >> 32));
}

} // namespace

size_t srh::WordTable::freeSlot(std::u8string_view w) const
{
    auto mask = fLookup.size() - 1;
    for (auto i = hashWord(w) & mask;; i = (i + 1) & mask)
        if (fLookup[i] == 0 || word(fLookup[i] - 1) == w)
            return i;
}

void srh::WordTable::finish()
{
    fLookup = {};
    fChars.shrink_to_fit();
    fWords.shrink_to_fit();
    fTextWords.shrink_to_fit();
    fTextEnds.shrink_to_fit();
    fIsFinished = true;
}

srh::WordHits::WordHits(const Needle& needle, const WordTable& table)
{
    // The needle's table of two-byte starts picks the needle words worth rating in each word.
    std::vector<uint32_t> metIn(needle.words.size(), UINT32_MAX); // the table word rated last
    fStarts.reserve(table.nWords() + 1);
    fRepeats.reserve(needle.words.size());
    for (auto& w : needle.words)
        fRepeats.push_back(w.nRepeats);
    for (uint32_t id = 0; id < table.nWords(); ++id) {
        fStarts.push_back(static_cast<uint32_t>(fEntries.size()));
        auto hayWord = table.word(id);
        auto hayLoPrio = table.loPrioOf(id);
        for (size_t pos = 0; pos < hayWord.size(); ++pos) {
            auto span = pos + 1 < hayWord.size()
                            ? needle.pairSpan[hayWord[pos] | uint32_t{hayWord[pos + 1]} << 8]
                            : needle.lastSpan[hayWord[pos]];
            if (span == 0)
                continue;
            uint64_t head; // the table pads its words
            std::memcpy(&head, hayWord.data() + pos, sizeof head);
            for (auto c = needle.candidates.data() + static_cast<uint32_t>(span),
                      end = needle.candidates.data() + (span >> 32);
                 c != end; ++c) {
                // Rated where it first occurs.
                if (metIn[c->word] == id || c->size > hayWord.size() - pos ||
                    (head & c->mask) != c->prefix)
                    continue;
                auto& w = needle.words[c->word];
                if (c->size > sizeof head && !std::equal(w.word.begin() + sizeof head, w.word.end(),
                                                         hayWord.begin() + pos + sizeof head))
                    continue;
                metIn[c->word] = id;
                auto hit = DefaultComparator::INST.DefaultComparator::find(hayWord, w.word,
                                                                           w.isShortIndex);
                if (hit == Hit::NO)
                    continue;
                // What a text's classes are tested against: the needle word's for a whole word,
                // the table word's for a start.
                auto demotedIn = hit == Hit::WHOLE ? w.loPrioClasses : hayLoPrio;
                auto lo = [demotedIn] { return demotedIn; };
                fEntries.push_back({c->word, hit == Hit::START_SUFFIXED,
                                    gradeOf(hit, lo, w, false, {}),
                                    gradeOf(hit, lo, w, false, HaystackClass::ALL), demotedIn});
            }
        }
    }
    fStarts.push_back(static_cast<uint32_t>(fEntries.size()));
}
