#pragma once

// Word matching of search queries against database texts, and the rank of a match.
// Matching is ASCII-based: query and text are split at the same separators and compared
// upper-cased; accented Latin letters of some texts are first folded to plain letters.

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/u_TypedFlags.h"

namespace srh {

// What kind of text a haystack is; selects which frequent words are demoted in it.
enum class HaystackClass : uint16_t
{
    LETTER = 0x1,
    SYMBOL = 0x2,
    EMOJI = 0x4,
    HIEROGLYPHIC = 0x8,
    EGYPT_DESC = 0x10,
    EAST_ASIAN = 0x20,
    PREPOSITION = 0x40,
    ON = 0x80,
    SQUARE = 0x100,
    ALL = 0x1FF,
};
DEFINE_ENUM_OPS(HaystackClass)

// One needle word against one haystack word.
enum class Hit : uint8_t
{
    NO,
    INSIDE,         // first occurrence follows an ASCII letter or digit
    START,          // first occurrence starts the word or follows a non-alphanumeric
    START_SUFFIXED, // START of a short index, followed by a letter or hyphen
    WHOLE,
};

// One needle word against a whole haystack; higher is better.
enum class Grade : uint8_t
{
    NONE,
    INSIDE,
    START_LOPRIO,
    START,
    INDEX,
    WHOLE_LOPRIO,
    WHOLE,
};

// Text strategy: how a haystack is normalised and how one word is rated.
class Comparator
{
public:
    // Writes the normalised text into `out`, replacing its content.
    virtual void prepareHaystack(std::u8string_view text, std::u8string& out) const = 0;
    virtual Hit find(std::u8string_view hayWord, std::u8string_view needleWord,
                     bool isShortIndex) const = 0;
    virtual ~Comparator() = default;
};

// Upper-cases ASCII letters, leaves every other byte as it is.
class DefaultComparator : public Comparator
{
public:
    void prepareHaystack(std::u8string_view text, std::u8string& out) const override;
    Hit find(std::u8string_view hayWord, std::u8string_view needleWord,
             bool isShortIndex) const final;
    static const DefaultComparator INST;
};

// Folds accented Latin letters to ASCII and drops every other non-ASCII character.
class NonAsciiComparator : public DefaultComparator
{
public:
    void prepareHaystack(std::u8string_view text, std::u8string& out) const override;
    static const NonAsciiComparator INST;
};

// Classes in which an upper-case word is demoted; empty for ordinary words.
Flags<HaystackClass> loPrioClasses(std::u8string_view word);

// True when equal after ASCII a-z are upper-cased in both.
bool stringsCiEq(std::u8string_view a, std::u8string_view b);

// Where a sign-list index such as "A1" may stand in a text.
enum class IndexKind : uint8_t
{
    NONE,      // nowhere
    LAST_WORD, // only as the last word
    ANY_WORD,
};

// Weight of one text.
struct RoleInfo
{
    uint8_t rolePrio;
    IndexKind indexKind;

    static const RoleInfo EMOJI;
};
inline constexpr RoleInfo RoleInfo::EMOJI{2, IndexKind::NONE};

struct NeedleWord
{
    std::u8string word;   // upper case
    std::u8string index2; // single digit padded to two ("A1" -> "A01"), or empty
    std::u8string index3; // one or two digits padded to three ("A1" -> "A001"), or empty
    bool isShortIndex;
    Flags<HaystackClass> loPrioClasses;
    // No separator inside and no space at its ends, as every word split from a query: such a
    // word occurs in a text only inside one of the text's words.
    bool isPlain;
    // How many times the query has the word: it is rated once and counted that often.
    uint32_t nRepeats = 1;

    // `word` must be upper-cased already.
    explicit NeedleWord(std::u8string word);
};

// The distinct words of a query, in the order they first occur; built once per search.
// A pasted text repeats its words many times: each is rated once per haystack.
struct Needle
{
    std::vector<NeedleWord> words;
    size_t nWords = 0; // with repeats

    // A long query, such as a pasted text, is rated through a word table (WordHits), and each
    // word of the table is searched for the query's words in one pass: at each byte, the words
    // that may start there are picked by the byte and the next one (a one-byte word by its byte
    // alone). The words with padded index forms are left out, to be rated one by one in each
    // text. Empty for a short query.
    struct Candidate
    {
        uint64_t prefix; // the first 8 bytes of the word, zero-padded
        uint64_t mask;   // 0xFF for each byte of `prefix` that belongs to the word
        uint32_t word;   // index in `words`
        uint32_t size;
    };
    std::vector<Candidate> candidates; // grouped by the two bytes they may start with
    // The words that may start at bytes b0 b1 (index b0 | b1 << 8), as where they begin in
    // `candidates` | where they end << 32; 0 for none.
    std::vector<uint64_t> pairSpan;
    // The one-byte word of a byte, likewise: the last byte of a word has no next.
    std::array<uint64_t, 256> lastSpan{};
    std::vector<uint32_t> oneByOne; // the words rated one by one in each text

    explicit Needle(std::u8string_view query);
    bool isOnePass() const { return !pairSpan.empty(); }
};

// The prepared texts of a set, split into words, each distinct word kept once. Names reuse a
// small vocabulary: a query of many words, such as a pasted text, rates each distinct word once
// per search (WordHits) instead of looking for each of its words in every text, which more than
// halves the search for 30 KB of common words.
class WordTable
{
public:
    // Adds the words of a text as HaystackCache::prepared gives it; returns the text's index.
    uint32_t add(std::u8string_view prepared);
    // Frees what only adding needs; nothing can be added after.
    void finish();
    size_t nTexts() const { return fTextEnds.size(); }
    // The words of a text in order, as indexes for word().
    std::span<const uint32_t> wordsOf(uint32_t text) const
    {
        auto start = text == 0 ? 0 : fTextEnds[text - 1];
        return {fTextWords.data() + start, fTextWords.data() + fTextEnds[text]};
    }
    size_t nWords() const { return fWords.size(); }
    std::u8string_view word(uint32_t id) const
    {
        return {fChars.data() + fWords[id].offset, fWords[id].size};
    }
    Flags<HaystackClass> loPrioOf(uint32_t id) const { return fWords[id].loPrio; }

private:
    struct Word
    {
        uint32_t offset, size; // in `fChars`
        Flags<HaystackClass> loPrio;
    };
    // The slot of a word in `fLookup`, or of the empty slot where it would go.
    size_t freeSlot(std::u8string_view w) const;

    // While adding: open addressing by the word's hash, each slot a word's id + 1 or 0 for none.
    std::vector<uint32_t> fLookup;
    bool fIsFinished = false;
    // The distinct words back to back, read in turn by WordHits, then zero bytes so that 8 bytes
    // can be read at any byte of a word.
    std::u8string fChars = std::u8string(PADDING, u8'\0');
    static constexpr size_t PADDING = 8;
    std::vector<Word> fWords;
    std::vector<uint32_t> fTextWords; // the words of every text in turn
    std::vector<uint32_t> fTextEnds;  // where each text's words end in fTextWords
};

// How each word of a table holds the words of a long needle: every needle word that occurs in
// it, with the hit. Built once per search; the needle's words rated one by one are left out.
class WordHits
{
public:
    // A hit, graded as far as it goes without the text: `demoted` where the text has a class of
    // `demotedIn`, else `grade`; INDEX instead where suffixed and the text takes an index there.
    struct Entry
    {
        uint32_t word : 31;      // index in Needle::words
        uint32_t isSuffixed : 1; // Hit::START_SUFFIXED
        Grade grade, demoted;    // never NONE
        Flags<HaystackClass> demotedIn;
    };
    // For a needle that isOnePass.
    WordHits(const Needle& needle, const WordTable& table);
    // The hits in a word of the table.
    std::span<const Entry> of(uint32_t id) const
    {
        return {fEntries.data() + fStarts[id], fEntries.data() + fStarts[id + 1]};
    }

    // Needle::words[i].nRepeats, read for every text without the rest of the needle word.
    uint32_t nRepeats(uint32_t i) const { return fRepeats[i]; }

private:
    std::vector<uint32_t> fStarts; // where each word's entries start, and one past the last
    std::vector<uint32_t> fRepeats;
    std::vector<Entry> fEntries;
};

// Rank of a text for a query; compared member by member, higher is better.
struct Prio
{
    int16_t high = 0; // class of the hit, above every word count
    uint16_t nWhole = 0;
    uint16_t nWholeLoPrio = 0;
    uint16_t nStart = 0;
    uint16_t nStartLoPrio = 0;
    uint16_t nIndex = 0;
    uint16_t nInside = 0;
    uint8_t rolePrio = 0;
    // Always 0. A rank of 15 bytes is copied by overlapping moves, which stall the processor
    // when they read back what was just stored; 16 bytes are two plain moves.
    uint8_t spare = 0;

    static const Prio EMPTY;
    // `high` of a lone sign-list index such as "A1": above names that merely contain it.
    static constexpr int16_t HIGH_LONE_INDEX = 1;

    // Two integers in the order of the members, cheaper to compare when sorting many hits.
    struct Key
    {
        uint64_t hi, lo;
        std::strong_ordering operator<=>(const Key&) const = default;
    };
    constexpr Key key() const
    {
        auto biasedHigh = static_cast<uint16_t>(static_cast<uint16_t>(high) ^ 0x8000u);
        return {uint64_t{biasedHigh} << 48 | uint64_t{nWhole} << 32 | uint64_t{nWholeLoPrio} << 16 |
                    nStart,
                uint64_t{nStartLoPrio} << 40 | uint64_t{nIndex} << 24 | uint64_t{nInside} << 8 |
                    rolePrio};
    }

    std::strong_ordering operator<=>(const Prio&) const = default;
    bool operator==(const Prio&) const = default;
};
inline constexpr Prio Prio::EMPTY{.rolePrio = 4};

// The one prepared text being rated; reloaded for every text so that its buffer is reused.
class HaystackCache
{
public:
    // Prepares a new text; the previous one is discarded.
    void load(std::u8string_view text, const RoleInfo& info, Flags<HaystackClass> classes,
              const Comparator& comparator);
    // Loads the weight and strategy of a text without the text: preparing it is the dearest part
    // of load, and findNeedle with a word table reads the text only for the needle's words rated
    // one by one.
    void loadRole(const RoleInfo& info, Flags<HaystackClass> classes, const Comparator& comparator);
    // The rank of the loaded text.
    Prio findNeedle(const Needle& needle) const;
    // The same for a needle looked for in one pass, from the words of the loaded text in `hits`'
    // table: no pass over the text unless the needle has words rated one by one (Needle::oneByOne),
    // and only then must the text itself be loaded. The comparator must be one of ours.
    Prio findNeedle(const Needle& needle, const WordHits& hits,
                    std::span<const uint32_t> textWords) const;
    // The loaded text as matching sees it.
    std::u8string_view prepared() const { return fHay; }

    Grade findWord(const NeedleWord& w) const;
    Grade findNormalWord(const NeedleWord& w) const;
    Grade findIndexWord(std::u8string_view indexForm, bool isShortIndex) const;
    bool checkIndex(size_t wordIndex) const;

private:
    // Our own comparators are known, so that words are looked for in the whole text at once
    // and the word rating is called without a virtual call.
    enum class ComparatorKind : uint8_t
    {
        DEFAULT,
        NON_ASCII,
        OTHER, // rates every word of the text through its own find
    };
    static ComparatorKind kindOf(const Comparator& comparator);

    // Where a word first occurs in the text; npos when absent, 0 ("maybe") for OTHER.
    size_t firstAt(std::u8string_view form) const;
    Grade rateWord(const NeedleWord& w, size_t at) const;
    Grade rateNormalWord(const NeedleWord& w, size_t at) const;
    Grade rateIndexWord(std::u8string_view indexForm, bool isShortIndex) const;
    // Where the word holding the byte at `pos` starts and ends.
    std::pair<size_t, size_t> wordAround(size_t pos) const;
    // The word's grade, NONE at once when neither it nor an index form of it is in the text.
    Grade rateIfThere(const NeedleWord& w) const;
    Hit rate(std::u8string_view hayWord, std::u8string_view needleWord, bool isShortIndex) const;
    bool isIndexPlace(bool isLastWord) const;

    std::u8string fText;     // buffer: the prepared text, then zero bytes for a block-wise search
    std::u8string_view fHay; // the prepared text alone
    bool fHasText = false;   // false after loadRole
    uint8_t fRolePrio = 0;
    IndexKind fIndexKind = IndexKind::NONE;
    ComparatorKind fKind = ComparatorKind::DEFAULT;
    Flags<HaystackClass> fClasses;
    const Comparator* fComparator = &DefaultComparator::INST;
    // Scratch of the word-table search, reused from text to text: the best grade so far of each
    // needle word in the current text, and the words met in it.
    mutable std::vector<Grade> fBestOf;
    mutable std::vector<uint32_t> fMetWords;
};

// Splits at the separators of names and queries: space, comma, parentheses, colon, slash.
void splitWords(std::u8string_view text, std::vector<std::u8string_view>& out);

} // namespace srh
