#pragma once

// Search: what the user types into the search line becomes a ranked list of hits.

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "uc/UcData.h"
#include "uc/UcOldInput.h"
#include "uc/engine.h"
#include "uc/emojiIndex.h"
#include "core/u_Vector.h"

namespace uc {

struct LibNode;

enum class SearchError : uint8_t
{
    OK,
    NO_SEARCH,     // the query is empty after trimming
    NOT_FOUND,     // a result without any line
    CONVERT_ERROR, // the digits after "U+" form no number
    TOO_BIG,       // a code of 0x110000 or more
    NN
};
// Dictionary key of each error.
extern const std::string_view searchErrorKeys[static_cast<int>(SearchError::NN)];

enum class ReplyStyle : uint8_t
{
    FLAT,
    GROUPED
};

// What the main window shows after the character name in each line.
enum class PrimaryObj : uint8_t
{
    CHAR,
    NUMERIC,
    DOS_ALT,
    WIN_ALT
};

// The kind of a hit.
enum class CpType : uint8_t
{
    EXISTING,
    NONCHARACTER,
    PRIVATE_USE,
    SURROGATE,
    UNALLOCATED,
    RESERVED, // a free place inside a block
    LIBNODE,
    NN
};
// Dictionary key of each kind.
extern const std::string_view cpTypeKeys[static_cast<int>(CpType::NN)];

inline constexpr char32_t NO_CODE = 0xFFFFFF;

// The class of a search line, its rank above every word count (srh::Prio::high).
enum class High : int16_t
{
    WORD = 0,
    // A query of one sign-list index, such as "A1".
    LONE_INDEX = srh::Prio::HIGH_LONE_INDEX,
    NUMERIC = 4,       // the numeric value asked for
    NUMERIC_FIRST = 5, // the same, in a block listed first for numbers
    HTML_CASE = 6,     // the HTML entity name, but for ASCII case
    HTML = 7,          // the HTML entity name
    FLAG = 8,          // the flag of a region code
    DECIMAL = 9,       // the query read as a decimal code
    CODE = 10,         // the query read as a hexadecimal code, or a pasted character
};

// The result of a code lookup.
struct SingleResult
{
    char32_t code = NO_CODE;
    CpType type = CpType::NONCHARACTER;
    // The code point's record; for RESERVED the nearest allocated record of its block.
    const Cp* cp = nullptr;
    const LibNode* node = nullptr;
    SearchError err = SearchError::OK;
};

// One hit.
struct SearchLine
{
    char32_t code = NO_CODE; // NO_CODE for a library node
    CpType type = CpType::NONCHARACTER;
    srh::EmojiLevel emojiLevel = srh::EmojiLevel::EXACT;
    const Cp* cp = nullptr;
    const LibNode* node = nullptr;
    // What matched, shown after the name; empty when the main name matched.
    std::u8string_view trigger;
    srh::Prio prio = srh::Prio::EMPTY;
    uint32_t inSequence = 0; // pasted text: inside an emoji sequence listed before
    std::unique_ptr<std::u8string> ownedTrigger; // a trigger not found in the database
    uint8_t altCode = 0;

    SearchLine() = default;
    explicit SearchLine(const SingleResult& r);
    SearchLine(const Cp& cp, std::u8string_view trigger);
    SearchLine(SearchLine&&) = default;
    SearchLine& operator=(SearchLine&&) = default;

    // Sorts first when its rank is greater.
    bool operator<(const SearchLine& x) const { return prio > x.prio; }

    // For a row index that does not exist.
    static const SearchLine STUB;
};

struct SearchGroup
{
    std::variant<std::monostate, const Block*, const LibNode*> obj;
    SafeVector<SearchLine> lines;

    // 0 flat, 1 block, 2 library folder.
    uint8_t kind() const { return static_cast<uint8_t>(obj.index()); }
};

// The reply of every search and request.
struct MultiResult
{
    SearchError err = SearchError::OK;
    ReplyStyle style = ReplyStyle::FLAT;
    EcVersion ecVersion = EcVersion::NONE; // the version whose characters a request lists
    PrimaryObj primaryObj = PrimaryObj::CHAR;
    SafeVector<SearchGroup> groups;

    MultiResult() = default;
    // No lines: NOT_FOUND; else one flat group.
    explicit MultiResult(SafeVector<SearchLine>&& lines);
    // One flat group of one line, unless r is an error.
    explicit MultiResult(const SingleResult& r);
    MultiResult(MultiResult&&) = default;
    MultiResult& operator=(MultiResult&&) = default;

    // The record when the result is one existing character, else null.
    const Cp* one() const;
    bool isEmpty() const;
};

SingleResult findCode(unsigned long long code);
// `value` is the number, or -1 when the digits do not convert (then err is CONVERT_ERROR).
SingleResult findStrCode(QStringView digits, int base, long long& value);

// Evaluates whatever the user typed into the search line.
MultiResult doSearch(QString text);

bool isNameChar(char32_t c);
// One unit: an ASCII letter or digit; longer: name characters only; empty: true.
bool isNameChar(QStringView text);
bool isMnemoChar(char32_t c);
bool isMnemoChar(QStringView text);

// "&amp" and "&amp;" give "&amp;"; anything that is no entity name gives "".
std::string toMnemo(const QString& text);

///// Field requests ///////////////////////////////////////////////////////////////////////////

// Lists every character, and optionally every emoji library node, that shares a property.
// Requests are values or singletons, never deleted through this interface.
class Request
{
protected:
    ~Request() = default;

public:
    virtual bool hasChars() const = 0;
    virtual bool hasEmoji() const { return false; }
    // The version whose characters are listed, or NONE.
    virtual EcVersion ecVersion() const { return EcVersion::NONE; }
    virtual PrimaryObj primaryObj() const { return PrimaryObj::CHAR; }
    virtual bool isOk(const Cp& cp) const = 0;
    virtual bool isOk(const LibNode&) const { return false; }
};

class RqAllChars : public Request
{
public:
    bool hasChars() const override { return true; }
    bool isOk(const Cp&) const override { return true; }
    static const RqAllChars INST;
};

struct Everything
{
};
// Characters with a numeric value.
struct NumbersOnly
{
};

using CharField =
    std::variant<Everything, EcScript, EcVersion, EcCategory, EcUpCategory, EcBidiClass, Flags<Cfg>,
                 Flags<OldComp>, EgypReliability, BreakClass, NumbersOnly>;

// Characters whose field equals the value (the flags: share a bit with it).
class CharFieldRequest : public Request
{
public:
    CharField field;

    CharFieldRequest(CharField f) : field(f) {}
    bool hasChars() const override { return true; }
    EcVersion ecVersion() const override;
    PrimaryObj primaryObj() const override;
    using Request::isOk;
    bool isOk(const Cp& cp) const override;
};

struct EmojiFields
{
    EcVersion ecVersion = EcVersion::NONE; // NONE: every version
};

// Emoji of the library, of one emoji version or of all.
class EmojiFieldRequest : public Request
{
public:
    EmojiFields fields;

    EmojiFieldRequest(EmojiFields f) : fields(f) {}
    bool hasChars() const override { return false; }
    bool hasEmoji() const override { return true; }
    EcVersion ecVersion() const override { return fields.ecVersion; }
    bool isOk(const Cp&) const override { return false; }
    bool isOk(const LibNode& node) const override;
};

MultiResult doRequest(const Request& request);
// The characters of a DOS or Windows code page, each with the byte of its Alt code.
MultiResult doDosAltRequest(DosLang lang);
MultiResult doWinAltRequest(WinLang lang);

namespace detail {

// A numeric value asked for by a query; den 0 means none.
struct NumQuery
{
    int64_t num = 0;
    int64_t den = 0;
    bool isZeroThirds = false; // "0/3": answered by VULGAR FRACTION ZERO THIRDS alone

    bool isEmpty() const { return den == 0 && !isZeroThirds; }
    bool operator==(const NumQuery&) const = default;
};

// The value a trimmed query stands for; `decimal` is its decimal conversion when that
// succeeded. Out-of-range and non-finite numbers give no value.
NumQuery parseNumQuery(QStringView text, std::optional<long long> decimal);

// The upper-case region code of a query such as "ru", "flag ru" or "flag of ru".
std::optional<std::array<char, 2>> parseFlagWords(QStringView text);

} // namespace detail

} // namespace uc
