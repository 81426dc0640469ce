#pragma once

// Word matching of search queries against database texts, and the rank of a match.
// Matching is ASCII-based: query and text are split at the same separators and compared
// upper-cased; accented Latin letters of some texts are first folded to plain letters.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/u_TypedFlags.h"

namespace srh {

/// What kind of text a haystack is; selects which frequent words are demoted in it.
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

/// One needle word against one haystack word.
enum class Hit : uint8_t
{
    NO,
    INSIDE,         ///< first occurrence follows an ASCII letter or digit
    START,          ///< first occurrence starts the word or follows a non-alphanumeric
    START_SUFFIXED, ///< START of a short index, followed by a letter or hyphen
    WHOLE,
};

/// One needle word against a whole haystack; higher is better.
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

/// Text strategy: how a haystack is normalised and how one word is rated.
class Comparator
{
public:
    /// Writes the normalised text into `out`, replacing its content.
    virtual void prepareHaystack(std::u8string_view text, std::u8string& out) const = 0;
    virtual Hit find(std::u8string_view hayWord, std::u8string_view needleWord,
                     bool isShortIndex) const = 0;
    virtual ~Comparator() = default;
};

/// Upper-cases ASCII letters, leaves every other byte as it is.
class DefaultComparator : public Comparator
{
public:
    void prepareHaystack(std::u8string_view text, std::u8string& out) const override;
    Hit find(std::u8string_view hayWord, std::u8string_view needleWord,
             bool isShortIndex) const final;
    static const DefaultComparator INST;
};

/// Folds accented Latin letters to ASCII and drops every other non-ASCII character.
class NonAsciiComparator : public DefaultComparator
{
public:
    void prepareHaystack(std::u8string_view text, std::u8string& out) const override;
    static const NonAsciiComparator INST;
};

/// Classes in which an upper-case word is demoted; empty for ordinary words.
Flags<HaystackClass> loPrioClasses(std::u8string_view word);

/// True when equal after ASCII a-z are upper-cased in both.
bool stringsCiEq(std::u8string_view a, std::u8string_view b);

/// Weight of one text.
struct RoleInfo
{
    uint8_t rolePrio;
    uint8_t indexKind; ///< where a sign-list index may stand: 0 nowhere, 1 last word, 2 any word

    static const RoleInfo EMOJI;
};
inline constexpr RoleInfo RoleInfo::EMOJI{2, 0};

struct NeedleWord
{
    std::u8string word;   ///< upper case
    std::u8string index2; ///< single digit padded to two ("A1" -> "A01"), or empty
    std::u8string index3; ///< one or two digits padded to three ("A1" -> "A001"), or empty
    bool isShortIndex;
    Flags<HaystackClass> loPrioClasses;
    /// No separator inside and no space at its ends, as every word split from a query: such a
    /// word occurs in a text only inside one of the text's words.
    bool isPlain;

    /// `word` must be upper-cased already.
    explicit NeedleWord(std::u8string word);
};

/// The words of a query, in query order; built once per search.
struct Needle
{
    std::vector<NeedleWord> words;

    explicit Needle(std::u8string_view query);
};

struct HayWord
{
    std::u8string_view word;

    explicit HayWord(std::u8string_view w) : word(w) {}
    /// Looked up only when a word-start match needs it: most words never do.
    Flags<HaystackClass> loPrioClasses() const { return srh::loPrioClasses(word); }
};

/// Rank of a text for a query; compared member by member, higher is better.
struct Prio
{
    int16_t high = 0; ///< class of the hit, above every word count
    uint16_t nWhole = 0;
    uint16_t nWholeLoPrio = 0;
    uint16_t nStart = 0;
    uint16_t nStartLoPrio = 0;
    uint16_t nIndex = 0;
    uint16_t nInside = 0;
    uint8_t rolePrio = 0;
    /// Always 0. A rank of 15 bytes is copied by overlapping moves, which stall the processor
    /// when they read back what was just stored; 16 bytes are two plain moves.
    uint8_t spare = 0;

    static const Prio EMPTY;

    /// Two integers in the order of the members, cheaper to compare when sorting many hits.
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

/// The one prepared text being rated; reloaded for every text so that its buffers are reused.
class HaystackCache
{
public:
    void load(std::u8string_view text, const RoleInfo& info, Flags<HaystackClass> classes,
              const Comparator& comparator);
    /// The first half of load, for a scan of many texts: prepares the text and tells whether
    /// any needle word (or, with `withIndex`, a padded index form) occurs in it at all. When
    /// none does, the text would rank with all counts zero and need not be finished.
    bool prepareFor(std::u8string_view text, const Comparator& comparator, const Needle& needle,
                    bool withIndex);
    /// The second half of load.
    void finishLoad(const RoleInfo& info, Flags<HaystackClass> classes);
    Prio findNeedle(const Needle& needle) const;

    Grade findWord(const NeedleWord& w) const;
    Grade findNormalWord(const NeedleWord& w) const;
    Grade findIndexWord(std::u8string_view indexForm, bool isShortIndex) const;
    bool checkIndex(size_t wordIndex) const;

    /// The words of the text, split when first asked for: most texts are rated without them.
    const std::vector<HayWord>& hayWords() const;

private:
    /// Bits of `forms`: which forms of a needle word occur in the text.
    static constexpr uint8_t FORM_WORD = 1, FORM_INDEX2 = 2, FORM_INDEX3 = 4,
                             FORM_INDEX_UNKNOWN = 8; ///< index forms not looked for

    /// Where a word first occurs in the text, found now; npos when absent.
    size_t firstAt(const NeedleWord& w) const;
    bool mayOccur(std::u8string_view indexForm, uint8_t forms, uint8_t form) const;
    Grade rateWord(const NeedleWord& w, uint8_t forms, size_t at) const;
    /// Where the word holding the byte at `pos` starts and ends.
    std::pair<size_t, size_t> wordAround(size_t pos) const;
    Grade gradeOf(Hit hit, std::u8string_view hayWord, const NeedleWord& w,
                  bool isIndexPlace) const;
    Grade rateNormalWord(const NeedleWord& w, size_t at) const;
    Grade rateIndexWord(std::u8string_view indexForm, bool isShortIndex, bool mayOccur) const;
    /// The comparator's find, called directly when it is DefaultComparator's own.
    Hit rate(std::u8string_view hayWord, std::u8string_view needleWord, bool isShortIndex) const;
    void setComparator(const Comparator& c);

    /// Prepares a text into `text` and points `hay` at it.
    void prepare(std::u8string_view newText);

    /// Bytes after the prepared text, so that a word search may read a block at a time.
    static constexpr size_t FIND_PADDING = 16;
    std::u8string text;     ///< buffer: the prepared text, then FIND_PADDING zero bytes
    std::u8string_view hay; ///< the prepared text alone
    mutable std::vector<HayWord> words;
    mutable bool isSplit = false;
    /// What prepareFor found of each word of `formsNeedle`; null when the forms are not known.
    std::vector<uint8_t> forms;
    std::vector<size_t> wordAt; ///< where each word first occurs, or npos
    const Needle* formsNeedle = nullptr;
    uint8_t rolePrio = 0;
    uint8_t indexKind = 0;
    Flags<HaystackClass> classes;
    const Comparator* comparator = &DefaultComparator::INST;
    const DefaultComparator* defaultFind = &DefaultComparator::INST; ///< or null
};

/// Splits at the separators of names and queries: space, comma, parentheses, colon, slash.
void splitWords(std::u8string_view text, std::vector<std::u8string_view>& out);

} // namespace srh
