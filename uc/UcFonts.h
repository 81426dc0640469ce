#pragma once

// The font table: 252 records in fallback chains (a chain is a run of records, every one but
// the last flagged FALL_TO_NEXT), loaded lazily, and the strategies that pick the record of a
// chain that draws a code point.
//
// Program fonts (files in Fonts/) are installed through a FontInstaller that the drawing layer
// sets; without one they fail. System families carry the Windows names of the table and are
// mapped to the families of this platform before use (sysFamiliesFor).

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/u_SharedPtr.h"
#include "core/u_TypedFlags.h"
#include "uc/UcData.h"
// The rows the code names, uc::efont: generated from the font table by their families and
// chain starts (tools/gen_fonttable.py)
#include "uc/UcAutoFontRows.h"

namespace uc {

// Flags of a font record.
enum class Ffg : uint32_t
{
    BOLD = 0x1,
    SEMIBOLD = 0x2,
    LIGHT = 0x4,          // the first of the three weight bits set wins
    MARK_ALONE = 0x8,     // marks are sampled without a dotted circle
    DESC_BIG = 0x10,      // descriptions enlarge text in this font more
    DESC_SMALL = 0x20,    // ...and less
    FALL_TO_NEXT = 0x40,  // the next record continues the chain
    ONLY_FLAGGED = 0x80,  // only for code points with Cfg::ALT_FONT
    SKIP_FLAGGED = 0x100, // skipped for code points with Cfg::ALT_FONT
    CELL_SMALLER = 0x200, // x 0.9 in table cells
    CELL_BIGGER = 0x400,  // x 1.15 in table cells
    CUSTOM_PROXY = 0x800, // special sample texts
    DOUBLE_SAMPLE = 0x1000,
    NO_HINT_SMALL = 0x2000, // no hinting at 80 % or less
    NEXT_IS_ALT = 0x4000,   // when this record works, the walk jumps over the next one
    SKIP_MARKS = 0x8000,    // skipped for combining marks
    DESC_SKIP = 0x10000,    // descriptions use the next record
    GRAPHIC_SAMPLE = 0x20000,
    NOT_COUNTED = 0x40000, // code points only this record has count as tofu
    PLANE_0 = 0x80000,     // plane p is covered by bit PLANE_0 << p; none set = every plane
    PLANE_MASK = 0x780000,
    DESC_PER_CHAR = 0x800000,
    QA_TRUSTED = 0x1000000,
};
DEFINE_ENUM_OPS(Ffg)

enum class FontPlace : unsigned char
{
    CELL,  // table cells and icons: the cell size flags apply
    SAMPLE // sample widgets
};

enum class FontGetFg : unsigned char
{
    NO_ANTIALIAS = 1,
    KNOWN_TOFU = 2 // no system font has the code point: switch merging off unless we have it
};
DEFINE_ENUM_OPS(FontGetFg)

// Sample padding above and below, percent of the sample height.
struct StyleSheet
{
    int16_t top = 0, bottom = 0;

    QString toQ() const;
    QRectF applyToGraphicSample(const QRect& rect, double size) const;
};

// What a font draws for a code point (Cp::sampleProxy); empty text = nothing to draw.
struct SampleProxy
{
    QString text;
    StyleSheet styleSheet{};
};

using RecodeFn = char32_t (*)(char32_t);
char32_t recodeHebrew(char32_t cp) noexcept;
char32_t recodeBengali(char32_t cp) noexcept;
char32_t recodeOriya(char32_t cp) noexcept;
char32_t recodePseudographica(char32_t cp) noexcept;

// Code points of a program font's character map.
class FontCoverage
{
public:
    virtual ~FontCoverage() = default;
    virtual bool has(char32_t cp) const noexcept = 0;
};

// A program font as the installer registered it; no families = not installed.
struct InstalledFont
{
    int tempId = -1;
    QStringList families;
    std::unique_ptr<FontCoverage> coverage; // null when the font was registered unpatched
};

// Installs program fonts from Fonts/; the drawing layer implements it.
class FontInstaller
{
public:
    virtual ~FontInstaller() = default;
    virtual InstalledFont install(std::string_view fileName, bool dehintDottedCircle,
                                  char32_t trigger) = 0;
};

// The installer used from now on (not owned); null makes every program font fail.
void setFontInstaller(FontInstaller* installer);

// A font as loaded, shared by every record that names the same family text.
struct LoadedFont : public dumb::SpTarget
{
    static constexpr int SYSTEM_TEMP_ID = -1000;

    QStringList families;
    QString familiesComma;
    int tempId = SYSTEM_TEMP_ID;
    std::unique_ptr<QFont> probe, normal;
    std::unique_ptr<QFontMetrics> probeMetrics;
    // A system family list covers what any of its families has: a probe without merging
    // sees the first family only, so the others get metrics of their own
    std::vector<QFontMetrics> otherFamilyMetrics;
    std::unique_ptr<FontCoverage> coverage;
    bool failed = false;

    const QString& onlyFamily() const;
    // The font in the slot, made first when empty: 50 pt, weight by the flags, the strategy.
    const QFont& get(std::unique_ptr<QFont>& slot, QFont::StyleStrategy strategy,
                     Flags<Ffg> flags) const;
    bool covers(char32_t cp) const;
};

// The code point on whose behalf nothing in particular is loaded.
inline constexpr char32_t NO_TRIGGER = 0xDEADBEEF;

// One record of fontInfo.
struct Font
{
    static constexpr uint8_t F2_DEHINT_DOTTED_CIRCLE = 0x01;
    static constexpr uint8_t F2_MAIN_FONT = 0x02;
    static constexpr uint8_t F2_NO_MERGING = 0x04;
    static constexpr uint8_t F2_BAD_LATIN = 0x08;
    static constexpr uint8_t F2_BAD_TANGUT = 0x10;

    std::string_view family;
    uint8_t flags2 = 0;
    RecodeFn recode = nullptr;
    char32_t probeCp = 0;
    Flags<Ffg> flags{};
    StyleSheet styleSheet{};
    int sizePercent = 100;
    int32_t altDelta = 0;
    EcVersion qaVersion = EcVersion::NONE;

    // Run time
    mutable dumb::Sp<LoadedFont> loaded{};
    mutable bool failed = false;

    void load(char32_t trigger) const;
    void newLoadedStruc() const;
    bool doesSupportChar(char32_t cp) const;
    // Family names of the first record from here on that loads; a failed last row of the
    // table answers its own text.
    const QString& familiesComma() const;
    // The display font at a point size; cp (may be null) steers merging and shaping. A failed
    // record gives the default family at that size and the record's weight.
    QFont get(FontPlace place, int size, Flags<FontGetFg> flags, const Cp* cp) const;
    int computeSize(FontPlace place, int size) const;

    bool isFileFont() const;
    // Whether the font has the alternative glyph of cp, altDelta on.
    bool hasAltGlyph(char32_t cp) const { return altDelta != 0 && doesSupportChar(cp + altDelta); }
    // Whether the plane bits let this record cover cp.
    bool admitsPlane(char32_t cp) const noexcept;
    // Whether recode maps cp to another code point.
    bool recodes(char32_t cp) const noexcept { return recode && recode(cp) != cp; }
    size_t index() const;
};

inline constexpr int N_FONTS = 252;
extern Font fontInfo[N_FONTS];

inline const Font& fontOf(EcFont ec)
{
    return fontInfo[static_cast<unsigned>(ec)];
}

// The program's symbol font at the size that get would give it.
QFont funkyFont(FontPlace place, int size);

// Releases every loaded font; the records load afresh when asked again. The application
// object does it too as it goes (a post routine set at the first load): no QFont may outlive it.
void unloadFonts();

// Strategy that decides whether a record supports a code point.
class FontMatcher
{
public:
    virtual ~FontMatcher() = default;
    virtual bool check(char32_t cp, EcVersion version, const Font& font) const = 0;
    const Font* lastHopeMatch(char32_t cp, EcVersion version, const Font& font) const;
};

///// Platform layer ///////////////////////////////////////////////////////////////////////////

// Whether the name is that of a font file (".ttf", ".otf", ".ttc"), not a family.
bool isFontFileName(std::string_view name);
// The families of this platform that stand for a system family text of the table (Windows
// names, such as "Cambria,Arial"), or one program font file; the text itself when the table
// knows no substitute.
std::string_view sysFamiliesFor(std::string_view windowsFamilies);
// The Windows family whose substitute list holds this family; empty when none.
std::string_view windowsFamilyOf(std::string_view family);

} // namespace uc

namespace match {

// Drawing: the last record of a chain is taken whatever it has.
class Normal final : public uc::FontMatcher
{
public:
    bool check(char32_t cp, uc::EcVersion version, const uc::Font& font) const override;
    static const Normal INST;
};

// Tofu statistics: null when no record has the code point.
class NullForTofu final : public uc::FontMatcher
{
public:
    bool check(char32_t cp, uc::EcVersion version, const uc::Font& font) const override;
    static const NullForTofu INST;
};

// Font-layout QA: a record never covers code points newer than its qaVersion.
class Qa final : public uc::FontMatcher
{
public:
    bool check(char32_t cp, uc::EcVersion version, const uc::Font& font) const override;
    static const Qa INST;
};

// The font an abbreviation is shown in: the first usable record, loaded.
class MainFont final : public uc::FontMatcher
{
public:
    bool check(char32_t cp, uc::EcVersion version, const uc::Font& font) const override;
    static const MainFont INST;
};

} // namespace match

// System-font quirks of the character panel.
namespace fb {

enum class Info : uint8_t
{
    EMPTY = 0,
    SMALL_LAYOUT = 1, // the system sample is shown in the small layout
    PIXMAP_CACHE = 2  // the system sample is painted through the label's pixmap cache
};

const Info* getOrNull(std::string_view family);
const Info& getOrEmpty(std::string_view family);

} // namespace fb
