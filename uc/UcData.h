#pragma once

// The compiled-in character database: one 16-byte record per encoded code point, the pool
// of their texts, and the property tables the records index into.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/u_TypedFlags.h"
#include "uc/UcDating.h"

class QString;

namespace uc {

// 24-bit little-endian unsigned number stored as three bytes, so that it needs no alignment.
struct Int3
{
    uint8_t lo, mid, hi;

    constexpr uint32_t value() const { return lo | (mid << 8) | (uint32_t(hi) << 16); }
    constexpr operator uint32_t() const { return value(); }
};

enum class EcCategory : unsigned char
{
    Cc,
    Cf,
    Ll,
    Lm,
    Lo,
    Lt,
    Lu,
    Mc,
    Me,
    Mn,
    Nd,
    Nl,
    No,
    Pc,
    Pd,
    Pe,
    Pf,
    Pi,
    Po,
    Ps,
    Sc,
    Sk,
    Sm,
    So,
    Zl,
    Zp,
    Zs,
    NN
};

enum class EcUpCategory : unsigned char
{
    CONTROL,
    FORMAT,
    LETTER,
    MARK,
    NUMBER,
    PUNCTUATION,
    SYMBOL,
    SEPARATOR,
    NN
};

enum class EcVersion : unsigned char
{
    NONE,
    V_1_1,
    V_2_0,
    V_2_1,
    V_3_0,
    V_3_1,
    V_3_2,
    V_4_0,
    V_4_1,
    V_5_0,
    V_5_1,
    V_5_2,
    V_6_0,
    V_6_1,
    V_6_2,
    V_6_3,
    V_7_0,
    V_8_0,
    E_2_0,
    V_9_0,
    E_4_0,
    V_10_0,
    V_11_0,
    V_12_0,
    V_12_1,
    V_13_0,
    E_13_1,
    V_14_0,
    V_15_0,
    V_15_1,
    V_16_0,
    V_17_0,
    V_18_0,
    NN,
    NO_VALUE = NN // not seen yet
};

enum class EcBidiClass : unsigned char
{
    DIR,
    AL,
    AN,
    B,
    BN,
    CS,
    EN,
    ES,
    ET,
    L,
    NSM,
    ON,
    NM,
    R,
    S,
    WS,
    NN
};

enum class BreakClass : unsigned char
{
    BK,
    CM,
    WJ,
    ZW,
    GL,
    SP,
    ZWJ,
    B2,
    BA,
    BB,
    HY,
    HH,
    CB,
    CL,
    CP,
    EX,
    IN,
    NS,
    OP,
    QU,
    IS,
    NU,
    PO,
    PR,
    SY,
    AK,
    AP,
    AS,
    SA,
    VF,
    VI,
    AI,
    CJ,
    ID,
    H2,
    H3,
    JL,
    JV,
    JT,
    EB,
    EM,
    RI,
    AL,
    HL,
    UNK,
    NN
};

// Rows of scriptInfo. Only the rows the code names are listed; the rest follow the ISO 15924
// codes alphabetically between ZCJL and Zinh.
enum class EcScript : unsigned char
{
    Zyyy = 0,
    ZARR,
    ZMAT,
    ZSYM,
    ZDIN,
    ZDIA,
    ZKXI,
    ZOLD,
    ZVAR,
    ZSHP,
    ZPUN,
    ZMUS,
    ZEMO,
    ZCJL,
    Copt = 39,
    Cyrl = 42,
    Egyp = 48,
    Grek = 59,
    Hani = 64,
    Hent = 68,
    Hira = 69,
    Jurc = 76,
    Kits = 83,
    Latn = 89,
    Nshu = 119,
    Ogam = 120,
    Seal = 144,
    Tang = 165,
    Zinh = 190,
    NN = 191
};

enum class EcGlyphStyleChannel : unsigned char
{
    NONE,
    GLAG,
    VERT,
    ARAB,
    NN
};

// Row of the continent table; the table and its names belong to the colour code.
enum class EcContinent : unsigned char
{
    NONE = 0,
    CJK = 5, // the row "CJK" of the continent table: East-Asian blocks
    NN = 9
};

enum class EcFont : unsigned char
{
    NORMAL = 0
};

enum class EcScriptType : unsigned char
{
    NONE,
    ALPHABET,
    ARGUABLE,
    CONSONANT,
    SYLLABLE,
    ALPHASYLLABLE,
    ABUGIDA,
    BRAHMI,
    HIEROGLYPH,
    SYLLABOHIEROGLYPH,
    CONSONANTHIEROGLYPH,
    CODE,
    NOTATION,
    NN
};

enum class EcWritingDir : unsigned char
{
    NOMATTER,
    LTR,
    RTL,
    LTR_CJK,
    LTR_CUNEIFORM,
    LTR_OGAM,
    LTR_COL,
    LTR_MOST,
    TD,
    BOTH,
    RTL_COL,
    RTL_MOST,
    SOGDIAN,
    NN
};

enum class EcLangLife : unsigned char
{
    NOMATTER,
    ALIVE,
    ENDANGERED,
    COMPETING,
    DEAD,
    CONSERVED,
    UNDECIPHERED,
    PARTLY_DECIPHERED,
    DECIPHERED,
    SACRED,
    NEW,
    REBORN,
    FOR_REVIVAL,
    EXPERIMENTAL,
    NN
};

enum class EgypReliability : unsigned char
{
    EXTENDED,
    LEGACY,
    CORE,
    SPECIAL,
    NN
};

// Flags of a code-point record.
enum class Cfg : uint16_t
{
    DRAW_MASK = 0x7,
    DRAW_SPACE = 2,
    DRAW_ABBREVIATION = 3,
    DRAW_CUSTOM_CONTROL = 4,
    DRAW_SVG_EMOJI = 5,
    DRAW_SAMPLED_CONTROL = 6,
    DRAW_VIRTUAL_VIRAMA = 7,
    NO_SHAPING = 0x8,
    DEPRECATED = 0x10,
    NO_GLYPH = 0x20,
    VS15_EMOJI = 0x40,
    ALT_FONT = 0x80,
    STYLE_MASK = 0xF00,
    STYLE_0 = 0x100,
    MISRENDER = 0x1000,
    NO_SEARCH_CLASS = 0x2000,
    NO_SYSTEM_FONT = 0x8000,
};
DEFINE_ENUM_OPS(Cfg)

// Block flags.
enum class Bfg : uint32_t
{
    COLLAPSIBLE = 0x1,
    HAS_32_NONCHARS = 0x2,
    FORCE_FONT = 0x4,
    MARK_FONT = 0x8,
    LETTER_CLASS = 0x10,
    IDEOGRAPHIC = 0x20,
    GRAPHIC_EMOJI = 0x40,
    HAS_DESCRIPTION = 0x80,
    NUMERIC_FIRST = 0x100,
    VERT_CCW = 0x200,
    SHOW_ABBR_FONT = 0x800,
    VIRAMA_UP = 0x1000,
    VIRAMA_BIG = 0x2000,
    VIRAMA_MID = 0x4000,
    TEXT_OVER_EMOJI = 0x8000,
    SKIP_MAIN_FONT = 0x10000,
    KEEP_MAIN_FONT = 0x20000,
    STOCK_NAME = 0x40000,
    NO_PREPOSITION = 0x80000,
    NO_ON = 0x100000,
    SQUARE_CLASS = 0x200000,
    INDEX_ANY_WORD = 0x400000,
    DESCRIBE_SCRIPT = 0x800000,
};
DEFINE_ENUM_OPS(Bfg)

// Icon flags of a block; the icon engines read most of them.
enum class Ifg : uint32_t
{
    ENGINE_MASK = 0x7,
    NO_CONTINENT_CHECK = 0x08, // icon continent may differ from the script's
    MISSING_CONTINENT = 0x10,
    SMALLER = 0x20,
    VERTICAL_CW = 0x40,
    VERTICAL_CCW = 0x80,
    MOVE_LEFT = 0x100,
    MOVE_RIGHT = 0x200,
    MOVE_DOWN = 0x400,
    MOVE_UP = 0x800,
    SCRIPT_SVG = 0x1000,
    BIGGER = 0x2000,
    BIG_SVG = 0x4000,
    DOTTED_CIRCLE = 0x8000,
    RECOLOR = 0x10000,
    PIXEL_CENTER = 0x20000,
};
DEFINE_ENUM_OPS(Ifg)

// Script flags.
enum class Sfg : uint8_t
{
    NONSCRIPT = 0x1,      // Zyyy and the pseudo-scripts
    NO_LANGS = 0x2,       // no language list is translated
    DESC_FROM_PREV = 0x4, // the description is that of the previous row
    KEY_ONLY = 0x8,       // pseudo-script: no own name, main block found by alphabetic key
    RTL_MARK = 0x10,
    ALM_MARK = 0x20,
    NOT_NEW = 0x40, // not counted as a new script in version statistics
    COPTIC = 0x80,
};
DEFINE_ENUM_OPS(Sfg)

// Flags of a speaker record.
enum class Langfg : uint8_t
{
    MORE = 1,
    LESS = 2,
    BURMESE_PLACES = 4,
    NOTE = 8,
    NO_PAGE_COUNT = 16,
};
DEFINE_ENUM_OPS(Langfg)

enum class TextRole : unsigned char
{
    END = 0,
    MAIN_NAME = 1,
    ALT_NAME,
    ABBREV,
    HTML,
    DEP_INSTEAD,
    DEP_INSTEAD2,
    EMOJI_NAME,
    EGYP_SHORT,
    EGYP_DESC,
    EGYP_EQUIV,
    EGYP_FUNCTION,
    EGYP_INDEX,
    EGYP_TRANSLIT,
    LAST = EGYP_TRANSLIT
};

// A walk over a code point's texts calls onText for each (role, text); true stops the walk.
class TextSink
{
public:
    virtual ~TextSink() = default;
    virtual bool onText(TextRole role, std::u8string_view text) const = 0;
};

template <class F> class TextSinkT final : public TextSink
{
public:
    TextSinkT(const F& f) : fFn(f) {}
    bool onText(TextRole role, std::u8string_view text) const override { return fFn(role, text); }

private:
    F fFn;
};

enum class AutoName : unsigned char
{
    NO,
    YES
};

// Text pool: role byte, length (one byte below LEN2_FIRST; else two bytes,
// LEN2_FIRST + (L >> 8) and L & 0xFF), UTF-8 text; a role byte 0 ends the list.
inline constexpr unsigned LEN2_FIRST = 160;
inline constexpr unsigned MAX_TEXT_LENGTH = ((256 - LEN2_FIRST) << 8) - 1;

// Assembler names of the two byte blobs, which the generated tables bring in with .incbin:
// the declarations below carry them, and the generated glue defines them.
#define UC_ALLSTRINGS_SYMBOL "glyphary_uc_allStrings"
#define UC_CPINFO_SYMBOL "glyphary_uc_cpInfo"

extern const char8_t allStrings[] asm(UC_ALLSTRINGS_SYMBOL);

struct Block;
struct Category;
struct Font;
class FontMatcher;
class SvgChecker;
struct SampleProxy;
enum class EmojiDraw : unsigned char; // UcLib.h

// How a code point is painted; methods below VIRTUAL_VIRAMA draw with a font.
enum class DrawMethod : unsigned char
{
    SAMPLE,
    SPACE,
    SPACE_FRAMED,
    MARCHEN,
    SAMPLED_CONTROL,
    VERTICAL_CW,
    VERTICAL_CCW,
    VIRTUAL_VIRAMA,
    ABBREVIATION,
    CUSTOM_CONTROL,
    SVG_EMOJI,
};

// Who asks for a sample proxy: the table models (SAMPLE only) or the painters.
enum class ProxyType : unsigned char
{
    TABLE,
    DRAW
};

// The user's glyph-style setting per channel; 0 = the default glyph.
struct GlyphStyleSets
{
    uint32_t values[static_cast<int>(EcGlyphStyleChannel::NN)]{};

    uint32_t operator[](EcGlyphStyleChannel ch) const { return values[static_cast<int>(ch)]; }
    uint32_t& operator[](EcGlyphStyleChannel ch) { return values[static_cast<int>(ch)]; }

    static const GlyphStyleSets EMPTY;
};

enum class TofuState : unsigned char
{
    GOOD,
    TOFU,
    CUSTOM // the program draws it itself
};

struct TofuInfo
{
    static constexpr uint8_t GROUP_EAST_ASIAN = 0;
    static constexpr uint8_t GROUP_HIEROGLYPHIC = 1;
    static constexpr uint8_t GROUP_OTHER = 2;

    TofuState state = TofuState::GOOD;
    uint8_t group = GROUP_OTHER; // the statistics keep one set of counters per group
    const Block* block = nullptr;
};

// Whether a setting of a glyph-style channel draws something of its own: one that moves letters
// to their font's alternative glyphs is offered only where the fonts have them all.
bool isGlyphStyleOffered(EcGlyphStyleChannel channel, unsigned setting);

struct Cp
{
    Int3 code;
    Int3 textOffset;
    EcCategory ecCategory;
    EcVersion ecVersion;
    EcBidiClass ecBidiClass;
    EcScript ecScript;
    uint8_t ecNumeric;
    BreakClass breakClass;
    Flags<Cfg> flags;
    uint8_t special1; // Hani: Kangxi radical; Egyp: EgypReliability
    int8_t special2;  // Hani: residual strokes

    std::u8string_view traverseTexts(AutoName autoName, const TextSink& sink) const;
    // Whether the pool holds any text of this record (an automatic name is not there).
    bool hasPoolTexts() const { return allStrings[textOffset.value()] != 0; }
    std::u8string_view getText(TextRole role) const;
    std::u8string_view explicitMainName() const;
    std::u8string_view techName() const { return getText(TextRole::MAIN_NAME); }
    std::u8string_view abbrev() const;
    std::u8string_view autoName() const;
    QString viewableName() const;

    unsigned drawField() const { return flags.numeric() & uint16_t(Cfg::DRAW_MASK); }
    const Category& category() const;
    bool isMark() const;
    bool isVs15Emoji() const;
    EcScript ecScriptSubstituted() const;
    EcScript ecScriptDescribed() const;
    EcGlyphStyleChannel ecStyleChannel() const;
    EgypReliability egypReliability() const { return static_cast<EgypReliability>(special1); }

    // First record of the code point's font chain (UcFonts.h).
    const Font& firstFont() const;
    // The first record of the chain that the matcher accepts; null when none does.
    const Font* font(const FontMatcher& matcher) const;

    // How the code point is painted (UcDrawMethod.cpp)
    DrawMethod drawMethod(EmojiDraw emojiDraw, const GlyphStyleSets& sets) const;
    // Whether the operating system shows a glyph of its own for the code point.
    bool hasGlyph() const;
    // The text that shows the system's own rendering; empty = none.
    QString osProxy() const;
    // A combining mark on a dotted circle: `shown` after the base, in this record's script.
    QString markProxy(char32_t shown) const;
    // The text a font really draws for the code point, and the font's style sheet.
    SampleProxy sampleProxy(ProxyType type, EmojiDraw emojiDraw, const GlyphStyleSets& sets) const;
    TofuInfo tofuInfo(SvgChecker& checker) const;
};
static_assert(sizeof(Cp) == 16);
static_assert(alignof(Cp) <= 2);

// Encoded code points (private use and surrogates left out).
inline constexpr size_t N_CPS = 172'873;
// N_CPS records ascending by code, then one all-zero record.
extern Cp cpInfo[N_CPS + 1] asm(UC_CPINFO_SYMBOL);

size_t appendUPLUS(char* buf, size_t size, size_t pos, char32_t c);
size_t appendPlus(char* buf, size_t size, size_t pos, char32_t c);
size_t sprintPlus(char* buf, size_t size, std::u32string_view seq);

///// Property tables //////////////////////////////////////////////////////////////////////////

struct Category
{
    EcUpCategory upCategory;
    std::string_view id;
    bool isPrintable;      // clear only for Cc, Cf, Zl, Zp
    bool isMainInSequence; // clear only for Mc, Me, Mn, Sc
    int nChars = 0;
    struct Loc
    {
        std::u8string_view name, text;
    } loc{};

    // Dictionary key of the row with the suffix ("Name", "Text"...); snprintf's result.
    int printfLocKeyN(char* buf, size_t size, const char* suffix) const;
};
extern Category categoryInfo[static_cast<int>(EcCategory::NN)];

struct BidiClass
{
    std::string_view id;
    std::u8string_view techText;
    uint8_t ecStrength;
    int nChars = 0;
    struct Loc
    {
        std::u8string_view name, shortName, text;
    } loc{};

    // Dictionary key of the row with the suffix ("Name", "Text"...); snprintf's result.
    int printfLocKeyN(char* buf, size_t size, const char* suffix) const;
};
extern BidiClass bidiClassInfo[static_cast<int>(EcBidiClass::NN)];

struct BreakInfo
{
    std::string_view id;
    std::string_view aliasId;
    uint8_t descKind;  // 1 GL UNK; 2 AK AP AS SA VF VI; 0 BK CM WJ ZW SP ZWJ; else 3
    uint8_t isComplex; // AK AP AS SA VF VI AI CJ ID
    int nChars = 0;
};
extern BreakInfo breakInfo[static_cast<int>(BreakClass::NN)];

struct NumType
{
    std::string_view propKey, searchKey;
};
inline constexpr int N_NUM_TYPES = 10;
extern const NumType numTypeInfo[N_NUM_TYPES];

struct Numeric
{
    int64_t num = 0, denom = 0, altValue = 0;
    uint8_t ecNumType = 0;

    // 0 no value; 1 integer; 3 mixed half such as 3/2; 2 other fraction.
    int fracType() const;
};
extern const Numeric allNumerics[];
extern const size_t nNumerics;

struct CoarseDate
{
    uint16_t year = 0;
    uint8_t month = 0;
};

struct ScriptSplit
{
    EcScript oldScript = EcScript::Zyyy, newScript = EcScript::Zyyy;
    uint8_t kind = 0;
};

struct EmojiCounter
{
    int nNewChar = 0, nOldChar = 0;
    uint8_t hasVs16 = 0;
    int nMultiracial = 0, nFamily = 0;
    int nRightward[2]{}, nColoured[2]{}, nGendered[2]{}, nPerson[2]{}, nHair[2]{}, nOtherZwj[2]{};
    int nSingleSkin = 0, nFlag = 0, nTagFlag = 0, nKeycap = 0;
};

struct Version
{
    std::u8string_view name{};
    CoarseDate date{};
    uint8_t flags = 0;
    std::u8string_view emojiName{};
    CoarseDate emojiDate{};
    ScriptSplit scriptSplit{};

    struct Stats
    {
        int nTotal = 0;
        int nRemovedLater = 0;
        int nNewHani = 0;
        int nNewScripts = 0;
        int nNewOldScripts = 0;
        int nNewFormat = 0;
        int nNewOtherCommon = 0;
        int nEmojiTotal = 0;
        int nColouredTotal = 0;
        EmojiCounter emoji;
        int nNewBlocks = 0;
        uint8_t blockGrew = 0;
        uint8_t blockShrank = 0;
        int nNewScriptsCount = 0;
        int nScriptsTotal = 0;
        EcVersion ecSelf = EcVersion::NONE;
    } stats{};

    // "v15.1", or "e13.1" for emoji-only rows
    std::string techName() const;
    // prefix + "15.1", or prefix + "e13.1" for emoji-only rows: what findVersion accepts
    std::u8string link(std::u8string_view prefix = {}) const;
    // The Unicode name without a trailing ".0" ("15")
    std::u8string_view flexedName() const;
    std::u8string locName() const;
    std::u8string termName() const;
    std::u8string locLongName() const;
    bool isEmojiOnly() const { return name.empty(); }
};
inline constexpr int N_VERSIONS = static_cast<int>(EcVersion::NN);
extern Version versionInfo[N_VERSIONS];
std::span<const Version> allVersions();
const Version* findVersion(std::string_view key);

struct LangSpeakers
{
    uint16_t mantissa = 0, mantissa2 = 0;
    uint8_t exponent = NO_DATA;
    Flags<Langfg> flags{};
    uint8_t ecPhrase = 0;
    uint16_t year = 0, year2 = 0;
    // Where the count was made: keys of "Prop.LangLoc." texts ("Bangladesh", "IndiaE")
    uint32_t nPlaces = 0;
    static constexpr int MAX_PLACES = 3;
    std::string_view places[MAX_PLACES]{};

    static constexpr uint8_t NO_DATA = 255;
};

struct Script
{
    std::string_view id{};
    int32_t writingSystem = 0;
    EcScriptType ecType = EcScriptType::NONE;
    EcLangLife ecLife = EcLangLife::NOMATTER;
    EcWritingDir ecDir = EcWritingDir::NOMATTER;
    EcContinent ecContinent = EcContinent::NONE;
    Dating dating{};
    EcFont ecFont = EcFont::NORMAL;
    Flags<Sfg> flags{};
    uint8_t specialKind = 0; // SPECIAL_HANI, SPECIAL_EGYP
    EcVersion ecFontVersion = EcVersion::NO_VALUE;
    LangSpeakers langs{};

    // Filled at start-up
    int nChars = 0;
    int plane = -1;
    EcVersion ecVersion = EcVersion::NO_VALUE;
    const struct Block* mainBlock = nullptr;

    // Filled at every language change
    struct Loc
    {
        std::u8string_view name, note, langs, description;
    } loc{};

    // Dictionary key of the row with the suffix ("Name", "Text"...); snprintf's result.
    int printfLocKeyN(char* buf, size_t size, const char* suffix) const;
    // "Block.Stock.<id>": pattern of the stock names of the script's blocks
    int printfLocKeyStockN(char* buf, size_t size) const;

    static constexpr uint8_t SPECIAL_HANI = 1;
    static constexpr uint8_t SPECIAL_EGYP = 2;
};
inline constexpr int N_SCRIPTS = static_cast<int>(EcScript::NN);
extern Script scriptInfo[N_SCRIPTS];
const Script* findScript(std::string_view id);

// Horizontal imbalance of an icon picture, in tenths of a design unit
using ImbaX = int8_t;

struct SvgHint
{
    uint8_t horzPos = 0, vertPos = 0;
    int8_t horzImba = 0, vertImba = 0;
};

struct SynthIcon
{
    char32_t subj = 0, subj2 = 0;
    EcContinent ecContinent = EcContinent::NONE;
    Flags<Ifg> flags{};
    SvgHint svgHint{};

    // MISSING_CONTINENT when the icon has Ifg::MISSING_CONTINENT, else its continent's row
    // (UcTables.h).
    const struct Continent& maybeMissingContinent() const;
};

struct AlphaKey
{
    EcScript ecScript = EcScript::Zyyy;
    uint8_t subKey = 0; // 0 main block of the script, else the letter of the stock name
};

// Callback of Block::resizeHistory.
class BlockResizeSink
{
public:
    virtual void act(EcVersion version, char32_t oldEnd, char32_t newEnd) const = 0;
    virtual ~BlockResizeSink() = default;
};

template <class F> class BlockResizeSinkT final : public BlockResizeSink
{
public:
    BlockResizeSinkT(const F& f) : fFn(f) {}
    void act(EcVersion v, char32_t oldEnd, char32_t newEnd) const override
    {
        fFn(v, oldEnd, newEnd);
    }

private:
    F fFn;
};

struct Block
{
    char32_t startingCp = 0, endingCp = 0;
    SynthIcon synthIcon{};
    std::u8string_view name{};
    AlphaKey alphaKey{};
    EcScript ecScript = EcScript::Zyyy;
    EcFont ecFont = EcFont::NORMAL;
    Flags<Bfg> flags{};
    EcGlyphStyleChannel ecStyleChannel = EcGlyphStyleChannel::NONE;
    char32_t oldEndingCp = 0;
    EcVersion ecResizeVersion = EcVersion::NONE;

    // Filled at start-up
    const Cp* firstAllocated = nullptr;
    const Cp* lastAllocated = nullptr;
    int nChars = 0;
    EcVersion ecVersion = EcVersion::NO_VALUE;
    EcVersion ecLastVersion = EcVersion::NONE;

    // Filled at every language change
    struct Loc
    {
        std::u8string_view name, text;
        int16_t sortKey[40]{};
        uint8_t hasEllipsis = 0;
        uint8_t telltales = 0;
    } loc{};

    // Dictionary key of the row with the suffix ("Name", "Text"...); snprintf's result.
    int printfLocKeyN(char* buf, size_t size, const char* suffix) const;

    size_t permanentIndex() const;
    int nNonChars() const;
    void resizeHistory(const BlockResizeSink& sink) const;
};
inline constexpr int N_BLOCKS = 347;
extern Block blocks[N_BLOCKS];

// Block row of each run of 16 code points, -1 where none; filled at start-up.
extern int16_t blocksByCode16[0x11000];
const Block* blockOf(char32_t c);

// The record of every code point, null where none; filled at start-up (UcComplete.h).
extern const Cp* cpsByCode[0x110000];

struct PlaneInfo
{
    int nCps = 0;     // code points covered by blocks
    int nRecords = 0; // encoded code points
};
extern PlaneInfo planeInfo[17];
extern int egypByReliability[static_cast<int>(EgypReliability::NN)];

///// Terms ////////////////////////////////////////////////////////////////////////////////////

enum class EcTermCat : unsigned char
{
    ENCODING,
    SERIALIZATION,
    SCRIPTS,
    CHARS,
    ALGORITHMS,
    GENERAL,
    STYLES,
    INPUT,
    MISC,
    HIDDEN,
    NN
};

struct TermCat
{
    std::string_view locKey;
    bool sortByName;
};
extern const TermCat termCats[static_cast<int>(EcTermCat::HIDDEN)];

struct Term
{
    std::string_view key{};
    EcTermCat ecCat = EcTermCat::HIDDEN;
    std::u8string_view engName{};
    std::string_view borrowedTextKey{};
    EcFont ecFont = EcFont::NORMAL;
    uint8_t flags = 0; // NO_ENG_NAME_IN_SOME
    struct Query
    {
        EcCategory ecCategory = EcCategory::NN;
        EcUpCategory ecUpCategory = EcUpCategory::NN;
        Flags<Cfg> fgs{};
        uint8_t numbersOnly = 0;
    } query{};

    struct Loc
    {
        std::u8string_view name, text;
        int16_t sortKey[40]{};
    } loc{};

    // Dictionary key of the row with the suffix ("Name", "Text"...); snprintf's result.
    int printfLocKeyN(char* buf, size_t size, const char* suffix) const;

    static constexpr uint8_t NO_ENG_NAME_IN_SOME = 1;
};
inline constexpr int N_TERMS = 71;
extern Term terms[N_TERMS];
constexpr int nTerms()
{
    return N_TERMS;
}
const Term* findTerm(std::string_view key);

const Category* findCategory(std::string_view id);
const BreakInfo* findBreakInfo(std::string_view id);

///// Label tables /////////////////////////////////////////////////////////////////////////////

struct ScriptType
{
    std::string_view locKey;
    bool isHieroglyphic;
};
extern const ScriptType scriptTypeInfo[static_cast<int>(EcScriptType::NN)];
extern const std::string_view writingDirInfo[static_cast<int>(EcWritingDir::NN)];
extern const std::string_view langLifeInfo[static_cast<int>(EcLangLife::NN)];
extern const std::string_view langstrInfo[6];

} // namespace uc
