#pragma once

// How a character is typed (Alt codes of the DOS and Windows code pages, the Velmar
// typographic layout, Tab and Enter) and on which legacy computers it existed.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "uc/UcData.h"
#include "core/u_TypedFlags.h"

namespace uc {

///// Legacy computers /////////////////////////////////////////////////////////////////////////

// Set of legacy computers: bit i = row i of old::info.
enum class OldComp : uint32_t
{
    AMSTRAD_CPC = 1 << 0,
    APPLE2 = 1 << 1,
    AQUARIUS = 1 << 2,
    ATARI400 = 1 << 3,
    ATARI_ST = 1 << 4,
    MINITEL = 1 << 5,
    MSX = 1 << 6,
    ORIC = 1 << 7,
    C64 = 1 << 8,
    RISC_OS = 1 << 9,
    ZX80 = 1 << 10,
    TELETEXT = 1 << 11,
    TRS80 = 1 << 12,
    COCO = 1 << 13,
    KORVET = 1 << 14,
    SMALLTALK = 1 << 15,
    SHARP_MZ = 1 << 16,
    OHIO = 1 << 17,
    ROBOTRON = 1 << 18,
    HP = 1 << 19,
    KAYPRO = 1 << 20,
    IBM = 1 << 21,
    MAC = 1 << 22,
    SPECTRUM = 1 << 23,
    BBC_MASTER = 1 << 24,
};
DEFINE_ENUM_OPS(OldComp)

namespace old {

// Notes a computer's description adds, each the dictionary text of its key and the note.
enum class Ocfg : uint8_t
{
    SALES_NOTE = 0x1,
    YEAR_NOTE = 0x2,
    MORE_NOTE = 0x4,
    MEM_NOTE = 0x8,
};
DEFINE_ENUM_OPS(Ocfg)

struct Info
{
    std::string_view key;         // "AmstradCpc"
    std::u8string_view shortName; // empty: from the dictionary
    std::u8string_view longName;  // empty: the short name
    uint8_t ecCountry;            // row of countryInfo
    uint8_t ecType;               // row of typeInfo
    uint8_t ecGraphics;           // row of graphicsInfo
    uint8_t ecColor;              // row of colorInfo
    uint8_t ecSales;              // row of salesInfo
    uint8_t cpuBits;              // 8, 16, 32; 0 = not shown
    EcVersion ecVersion;          // that encoded the computer's characters
    Flags<Ocfg> flags;
    uint16_t year;
    uint16_t charTypes; // bit i = row i of charTypeInfo
    uint16_t mem, mem2; // memory figure and upper figure (0 = single); both 0 = not shown

    // Short name, or the dictionary's "OldComp.<key>.Name" kept from breaking.
    std::u8string locName() const;
    std::u8string locLongName() const;
};

inline constexpr size_t N_OLD_COMPS = 25;
extern const Info info[N_OLD_COMPS];
std::span<const Info> allInfo();
// Exact, case-sensitive key; null when none.
const Info* findComp(std::string_view key);

// Key names of the attribute rows; the description layer builds its dictionary keys of them.
extern const std::string_view countryInfo[8];
extern const std::string_view typeInfo[7];
extern const std::string_view graphicsInfo[5];
extern const std::string_view colorInfo[5];
extern const std::string_view salesInfo[8];
extern const std::string_view charTypeInfo[14];

} // namespace old

// Spaces become no-break spaces, and "/" may break only with a word joiner after it.
void banBreaking(std::u8string& s);

// Code points first .. first + count - 1; bits[c - first] = computers having c.
struct OldCompSpan
{
    const uint32_t* bits;
    uint64_t count;
    char32_t firstCp;
};
extern const OldCompSpan oldCompSpans[]; // sorted by first code point
extern const size_t nOldCompSpans;
std::span<const OldCompSpan> allOldCompSpans();

Flags<OldComp> cpOldComps(char32_t c);

///// Code pages ///////////////////////////////////////////////////////////////////////////////

// Two-way map between the bytes BASE .. BASE + N - 1 and characters.
template <class Ch, size_t N, unsigned BASE> class DoubleCmap
{
public:
    struct Pair
    {
        Ch cp;
        uint8_t byte;
    };

    // byByte[i] is the character of byte BASE + i, 0 = none.
    constexpr DoubleCmap(const std::array<Ch, N>& byByte) : fByByte(byByte)
    {
        for (size_t i = 0; i < N; ++i) {
            if (byByte[i] != 0)
                fPairs[fCount++] = {byByte[i], static_cast<uint8_t>(BASE + i)};
        }
        std::sort(fPairs.begin(), fPairs.begin() + fCount,
                  [](const Pair& a, const Pair& b) { return a.cp < b.cp; });
    }

    // Byte of character c; 0 = none.
    constexpr uint8_t query(char32_t c) const
    {
        auto ps = pairs();
        auto it = std::lower_bound(ps.begin(), ps.end(), c,
                                   [](const Pair& p, char32_t x) { return p.cp < x; });
        return (it != ps.end() && it->cp == c) ? it->byte : 0;
    }

    // Character of byte b; 0 = none.
    constexpr Ch revQuery(unsigned char b) const
    {
        if (b < BASE || b - BASE >= N)
            return 0;
        return fByByte[b - BASE];
    }

    constexpr std::span<const Pair> pairs() const { return {fPairs.data(), fCount}; }
    constexpr size_t count() const { return fCount; }

private:
    std::array<Pair, N> fPairs{};
    size_t fCount = 0;
    std::array<Ch, N> fByByte;
};

namespace cmap {
// Upper half of a one-byte code page.
using Upper = DoubleCmap<char16_t, 128, 128>;
// What every DOS code page shows at the same byte: pictures of the control bytes,
// box-drawing and block characters.
using DosCommon = DoubleCmap<char16_t, 256, 0>;

extern const Upper cp437, cp850, cp866, cp737, cp857, cp855;
extern const Upper cp1252, cp1250, cp1251, cp1253, cp1254, cp1257, cp1255;
extern const DosCommon dosCommon;
} // namespace cmap

enum class DosLang : uint8_t
{
    EN,
    WE,
    RU,
    EL,
    TR,
    SR,
    NN
};
enum class WinLang : uint8_t
{
    EN,
    CE,
    RU,
    EL,
    TR,
    LT,
    HE,
    NN
};
inline constexpr size_t N_DOS_LANGS = static_cast<size_t>(DosLang::NN);
inline constexpr size_t N_WIN_LANGS = static_cast<size_t>(WinLang::NN);

struct OneByteInfo
{
    std::string_view code; // "us", "we" ...
    const cmap::Upper* cmap;
    std::string_view locKey; // dictionary key of the language
};

const OneByteInfo& oneByteInfo(DosLang lang);
const OneByteInfo& oneByteInfo(WinLang lang);

// Character that Alt+b (typed on the numeric keypad) gives on a DOS page; 0 = none.
char16_t dosAltDecode(const OneByteInfo& page, unsigned char b);
// Character that Alt+0b gives on a Windows page; 0 = none and for every byte below 0x80.
char16_t winAltDecode(const OneByteInfo& page, unsigned char b);

///// Velmar typographic layout ////////////////////////////////////////////////////////////////

struct VelmarKey
{
    char16_t cp;
    uint16_t keys; // first key | second key << 8; second 0 for a single key
    uint8_t flags; // DEAD_KEY

    static constexpr uint8_t DEAD_KEY = 1; // a combining accent typed as a dead key

    constexpr char key1() const { return static_cast<char>(keys & 0xFF); }
    constexpr char key2() const { return static_cast<char>(keys >> 8); }
};
extern const VelmarKey kmVelmar[]; // sorted by character
extern const size_t nVelmar;
std::span<const VelmarKey> allVelmar();

///// Input methods of one character ///////////////////////////////////////////////////////////

struct InputMethods
{
    uint8_t dosCommon = 0; // byte in every DOS code page; 0 = none
    uint8_t winCommon = 0; // byte in every Windows code page; 0 = none
    // Byte per DOS page; 0 = none, DOS_OTHER = the common byte gives another character there
    uint8_t dos[N_DOS_LANGS]{};
    uint8_t win[N_WIN_LANGS]{}; // byte per Windows page, 0 when winCommon is set
    uint16_t velmarKeys = 0;
    uint8_t velmarFlags = 0;
    std::u8string_view keys{}; // wiki text of special keys ("{{k|Tab}}")

    static constexpr uint8_t DOS_OTHER = 1;
    static const InputMethods NONE;

    bool operator==(const InputMethods&) const = default;
};

InputMethods cpInputMethods(char32_t c);

} // namespace uc
