/*
 * Finds and loads the fonts that draw each code point. Cp::font walks a chain of Font records in
 * fontInfo, asking a FontMatcher strategy from namespace match whether each record fits; coverage
 * tests load records on demand through Font::load. Loading maps Windows family names to local
 * substitutes via SYS_FAMILIES and installs program font files through the FontInstaller given to
 * setFontInstaller. One LoadedFont per family is shared through the loadedFonts cache, so a
 * failure is remembered for every record of that family. unloadFonts clears both the records and
 * the cache, and it also runs at application exit.
 */
#include "uc/UcFonts.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/u_Strings.h"

namespace uc {

namespace {

// STRATEGY_PROBE forbids font merging, so a probe's metrics report only the family's own glyphs.
constexpr auto STRATEGY_PROBE = static_cast<QFont::StyleStrategy>(
    QFont::NoFontMerging | QFont::PreferAntialias | QFont::PreferQuality | QFont::ForceOutline);
constexpr auto STRATEGY_NORMAL = static_cast<QFont::StyleStrategy>(
    QFont::PreferAntialias | QFont::PreferMatch | QFont::ForceOutline);
constexpr auto STRATEGY_NO_ANTIALIAS = static_cast<QFont::StyleStrategy>(
    QFont::NoAntialias | QFont::PreferMatch | QFont::ForceOutline);
// Pins the numeric values of the combined strategies.
static_assert(STRATEGY_PROBE == 0x80D0 && STRATEGY_NORMAL == 0xB0 &&
              STRATEGY_NO_ANTIALIAS == 0x130);

// Fonts are built at this point size; Font::get resizes copies of them.
constexpr int BASE_POINT_SIZE = 50;

// Entries are created before loading finishes, so later records with the same family text reuse
// the result, failure included.
std::unordered_map<std::string_view, dumb::Sp<LoadedFont>> loadedFonts;
// Cleared by the first program-font load and set again by unloadFonts.
bool wantPreloadFonts = true;
FontInstaller* installer = nullptr;
// True while no exit routine is registered.
bool wantReleaseAtExit = true;

// The application object calls it before its own fonts go
void releaseAtExit()
{
    unloadFonts();
    // Set again so that a later load registers the routine once more.
    wantReleaseAtExit = true;
}

// Windows families of the table and the families that stand for them here. A list starts with
// a family that has the probe of the rows naming it: probes see the first family only. A
// substitute may instead be one program font file, where the installed family does not serve.
struct SysFamily
{
    std::string_view windows, here;
};
constexpr SysFamily SYS_FAMILIES[]{
    {"Cambria", "Caladea"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Segoe UI Symbol", "Noto Sans Symbols2,Noto Sans Deseret,Noto Sans Symbols"},
    // Unifont Upper and Unifont, last, have the newer characters of these scripts and the
    // symbols that the chains ending here find nowhere else
    {"Segoe UI Historic",
     "Noto Sans Brahmi,Noto Sans Carian,Noto Sans Cypriot,Noto Sans Lycian,Noto Sans Lydian,"
     "Noto Sans Inscriptional Pahlavi,Noto Sans Old South Arabian,Noto Sans Shavian,"
     "Noto Sans Kaithi,Noto Sans Linear B,Unifont Upper,Unifont"},
    {"Segoe UI Emoji", "Noto Color Emoji"},
    {"SimSun", "Noto Serif CJK SC"},
    {"SimSun-ExtB", "HanaMinB"},
    {"SimSun-ExtG", "BabelStone Han"},
    {"Microsoft YaHei", "Noto Sans CJK SC"},
    {"Yu Gothic", "Noto Sans CJK JP"},
    {"MS Gothic", "Noto Sans CJK JP"},
    {"MS Mincho", "Noto Serif CJK JP,HanaMinA"},
    {"Gadugi", "Noto Sans Cherokee"},
    {"Sylfaen", "Noto Serif Georgian"},
    {"Leelawadee UI", "Noto Sans Buginese"},
    // Qt refuses the installed Noto Sans Thaana for Thaana text (its GSUB does not name the
    // script); the staged copy has one that does
    {"MV Boli", "NotoSansThaana-Regular.ttf"},
    {"Microsoft PhagsPa", "Noto Sans PhagsPa"},
    {"Microsoft Tai Le", "Noto Sans Tai Le"},
    {"Microsoft New Tai Lue", "Noto Sans New Tai Lue"},
    // Lists of the table
    {"Cambria,Arial", "Caladea,Liberation Sans"},
    {"SimSun,Microsoft YaHei", "Noto Serif CJK SC,Noto Sans CJK SC"},
    {"Leelawadee,Leelawadee UI", "Noto Serif Thai,Noto Sans Thai"},
    {"Nirmala UI,Latha", "Noto Sans Tamil,Noto Sans Sora Sompeng"},
    {"Arial Unicode MS,Nirmala UI,Mangal", "Noto Sans Devanagari,Unifont Upper"},
};

QStringList splitFamilies(std::string_view text)
{
    QStringList r;
    // Each piece is trimmed and empty pieces are dropped: "A, ,B" gives A and B.
    for (auto piece : str::splitSv(text, ',', true)) {
        auto name = str::trimSv(piece);
        if (!name.empty())
            r.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    return r;
}

QFont::Weight weightOf(Flags<Ffg> flags)
{
    // Checked in the order BOLD, SEMIBOLD, LIGHT; the first flag present wins.
    if (flags.have(Ffg::BOLD))
        return QFont::Bold;
    if (flags.have(Ffg::SEMIBOLD))
        return QFont::DemiBold;
    if (flags.have(Ffg::LIGHT))
        return QFont::Light;
    return QFont::Normal;
}

QString toQ(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void setFontInstaller(FontInstaller* x)
{
    installer = x;
}

std::string_view sysFamiliesFor(std::string_view windowsFamilies)
{
    // Only the whole text matches: "Cambria,Arial" finds its own row, not the "Cambria" row.
    // Unknown text comes back unchanged.
    for (auto& x : SYS_FAMILIES)
        if (x.windows == windowsFamilies)
            return x.here;
    return windowsFamilies;
}

std::string_view windowsFamilyOf(std::string_view family)
{
    if (family.empty())
        return {};
    // The first row that lists the family wins, and its first Windows family is returned. Example:
    // "Noto Sans CJK JP" gives "Yu Gothic", and "Liberation Sans" gives "Arial".
    for (auto& x : SYS_FAMILIES) {
        for (auto piece : str::splitSv(x.here, ',', true)) {
            if (piece == family) {
                auto comma = x.windows.find(',');
                return x.windows.substr(0, comma);
            }
        }
    }
    return {};
}

///// Recode functions /////////////////////////////////////////////////////////////////////////

char32_t recodeHebrew(char32_t cp) noexcept
{
    switch (cp) {
    case 0x05C8:
        return 0xE013;
    case 0x05C9:
        return 0xE014;
    default:
        return cp;
    }
}

char32_t recodeBengali(char32_t cp) noexcept
{
    return cp == 0x11DF1 ? 0x09F0 : cp;
}

char32_t recodeOriya(char32_t cp) noexcept
{
    switch (cp) {
    case 0x0B53:
        return 0x0307;
    case 0x0B54:
        return 0x0308;
    default:
        return cp;
    }
}

char32_t recodePseudographica(char32_t cp) noexcept
{
    switch (cp) {
    case 0x1CCFA:
        return 0x1F40D;
    case 0x1CCFB:
        return 0x1F6F8;
    case 0x1CEBA:
        return 0x1F377;
    case 0x1CEBB:
        return 0x1F3E2;
    case 0x1CEBC:
        return 0x1F333;
    case 0x1CEBD:
        return 0x1F34E;
    case 0x1CEBE:
        return 0x1F352;
    case 0x1CEBF:
        return 0x1F353;
    default:
        return cp;
    }
}

///// StyleSheet ///////////////////////////////////////////////////////////////////////////////

QString StyleSheet::toQ() const
{
    QString r;
    // Paddings are percentages; a side with zero is left out, so a sheet with both at zero is
    // empty.
    if (top != 0)
        r += QStringLiteral("padding-top: %1%;").arg(top);
    if (bottom != 0)
        r += QStringLiteral("padding-bottom: %1%;").arg(bottom);
    return r;
}

QRectF StyleSheet::applyToGraphicSample(const QRect& rect, double size) const
{
    QRectF r(rect);
    // Moves the edges outward by the same percentages of size: with top 10 and size 50, the top
    // moves up by 5.
    if (top != 0)
        r.setTop(r.top() - top * size / 100.0);
    if (bottom != 0)
        r.setBottom(r.bottom() + bottom * size / 100.0);
    return r;
}

///// LoadedFont ///////////////////////////////////////////////////////////////////////////////

const QString& LoadedFont::onlyFamily() const
{
    static const QString EMPTY;
    // Empty when there are several families or none, which tells get to use setFamilies.
    return families.size() == 1 ? families.front() : EMPTY;
}

const QFont& LoadedFont::get(std::unique_ptr<QFont>& slot, QFont::StyleStrategy strategy,
                             Flags<Ffg> flags) const
{
    if (!slot) {
        auto& family = onlyFamily();
        // Built lazily, once per slot. Later calls return the same font whatever strategy and
        // flags they pass.
        slot = std::make_unique<QFont>(family, BASE_POINT_SIZE, QFont::Normal, false);
        if (family.isEmpty())
            slot->setFamilies(families);
        slot->setWeight(weightOf(flags));
        slot->setStyleStrategy(strategy);
    }
    return *slot;
}

bool LoadedFont::covers(char32_t cp) const
{
    // Installer coverage, when present, replaces the metric probes.
    if (coverage)
        return coverage->has(cp);
    if (!probeMetrics)
        return false;
    if (probeMetrics->inFontUcs4(cp))
        return true;
    // Further families of a list are probed through their own metrics, which load builds.
    for (auto& m : otherFamilyMetrics)
        if (m.inFontUcs4(cp))
            return true;
    return false;
}

///// Font /////////////////////////////////////////////////////////////////////////////////////

size_t Font::index() const
{
    // Valid only for records inside the fontInfo array.
    return static_cast<size_t>(this - fontInfo);
}

bool isFontFileName(std::string_view name)
{
    // The extension needs four chars, and the match is case-sensitive: "a.TTF" is not a file name.
    if (name.size() <= 3)
        return false;
    auto ext = name.substr(name.size() - 4);
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

bool Font::isFileFont() const
{
    return isFontFileName(family);
}

bool Font::admitsPlane(char32_t cp) const noexcept
{
    // No plane bits means every plane is admitted. Otherwise only planes 0 to 3 whose bit is set
    // are admitted. Example: U+1F600 is in plane 1 and needs the bit PLANE_0 << 1.
    auto planes = flags.numeric() & static_cast<uint32_t>(Ffg::PLANE_MASK);
    if (planes == 0)
        return true;
    auto plane = cp >> 16;
    return plane < 4 && (planes & (static_cast<uint32_t>(Ffg::PLANE_0) << plane)) != 0;
}

void Font::newLoadedStruc() const
{
    dumb::Sp<LoadedFont> x(new LoadedFont);
    // Registered in the cache before loading, so records that share the family see the same object
    // and its failure.
    loadedFonts[family] = x;
    loaded = std::move(x);
}

void Font::load(char32_t trigger) const
{
    while (true) {
        // The loop checks again after preloading, because the preloads may have filled the cache
        // for this family or loaded this very record.
        if (loaded || failed)
            return;
        if (auto it = loadedFonts.find(family); it != loadedFonts.end()) {
            loaded = it->second;
            failed = it->second->failed;
            return;
        }
        // The first program font of a run loads these two first, so that their installs do
        // not land in the middle of drawing something else.
        if (isFileFont() && wantPreloadFonts) {
            wantPreloadFonts = false;
            fontOf(efont::PRELOAD1).load(0);
            fontOf(efont::PRELOAD2).load(0);
            continue;
        }
        break;
    }

    // Registered only when a Qt application object exists; the flag limits registration to once
    // per load cycle.
    if (wantReleaseAtExit && QCoreApplication::instance()) {
        wantReleaseAtExit = false;
        qAddPostRoutine(releaseAtExit);
    }
    newLoadedStruc();
    auto& lf = *loaded;
    // A program font file keeps its name, while system families become local substitutes, which
    // may themselves be a file (the Thaana row).
    const auto here = isFileFont() ? family : sysFamiliesFor(family);
    if (isFontFileName(here)) {
        InstalledFont inst;
        if (installer)
            inst = installer->install(here, flags2 & F2_DEHINT_DOTTED_CIRCLE, trigger);
        lf.tempId = inst.tempId;
        lf.families = std::move(inst.families);
        lf.familiesComma = lf.families.join(',');
        if (lf.families.isEmpty()) {
            // Kept for familiesComma of the table's last row
            lf.familiesComma = toQ(here);
            // The failure is stored both in the shared LoadedFont and in this record.
            lf.failed = failed = true;
            return;
        }
        lf.coverage = std::move(inst.coverage);
    } else {
        lf.familiesComma = toQ(here);
        lf.families = splitFamilies(here);
    }

    // Only fonts without installer coverage get probe metrics.
    if (!lf.coverage) {
        lf.probeMetrics = std::make_unique<QFontMetrics>(lf.get(lf.probe, STRATEGY_PROBE, flags));
        // A probeCp of 0 skips the probe and a recoded probe passes. Otherwise the first family
        // must hold the probe in an admitted plane, or the record fails.
        if (probeCp != 0 && !recodes(probeCp) &&
            !(admitsPlane(probeCp) && lf.probeMetrics->inFontUcs4(probeCp))) {
            lf.failed = failed = true;
            return;
        }
        // Index 0 is covered by probeMetrics, and each later family gets probe-strategy metrics of
        // its own.
        for (qsizetype i = 1; i < lf.families.size(); ++i) {
            QFont other(lf.families[i], BASE_POINT_SIZE, weightOf(flags), false);
            other.setStyleStrategy(STRATEGY_PROBE);
            lf.otherFamilyMetrics.emplace_back(other);
        }
    }
    // Builds the drawing font now. F2_NO_MERGING gives it the probe strategy, so Qt draws no glyph
    // from other fonts.
    lf.get(lf.normal, (flags2 & F2_NO_MERGING) ? STRATEGY_PROBE : STRATEGY_NORMAL, flags);
}

bool Font::doesSupportChar(char32_t cp) const
{
    if (failed)
        return false;
    // Recoded code points are claimed without loading, since the font draws their substitute.
    if (recodes(cp))
        return true;
    if (!admitsPlane(cp))
        return false;
    // The code point goes to the installer as the trigger of the load.
    load(cp);
    // The shared LoadedFont may have failed for another record of the same family; that failure is
    // copied here.
    if (!loaded || loaded->failed) {
        failed = true;
        return false;
    }
    return loaded->covers(cp);
}

const QString& Font::familiesComma() const
{
    const Font* f = this;
    f->load(NO_TRIGGER);
    // A failed last row has nowhere to move on to: it answers its own text
    while (f->failed && f + 1 < std::end(fontInfo)) {
        ++f;
        f->load(NO_TRIGGER);
    }
    return f->loaded->familiesComma;
}

int Font::computeSize(FontPlace place, int size) const
{
    // Example: size 20 at sizePercent 110 gives 22. In a cell, CELL_SMALLER makes it 19, and
    // CELL_BIGGER then makes it 21 if both flags are set.
    int s = size * sizePercent / 100;
    if (place == FontPlace::CELL) {
        if (flags.have(Ffg::CELL_SMALLER))
            s = s * 9 / 10;
        if (flags.have(Ffg::CELL_BIGGER))
            s = s * 23 / 20;
    }
    return s;
}

QFont Font::get(FontPlace place, int size, Flags<FontGetFg> getFlags, const Cp* cp) const
{
    load(cp ? char32_t(cp->code) : NO_TRIGGER);
    if (!loaded || !loaded->normal) {
        // A failed record still draws at its size and weight, in the default family
        QFont r;
        r.setPointSize(computeSize(place, size));
        r.setWeight(weightOf(flags));
        return r;
    }
    // Works on a copy, so the cached font stays untouched.
    QFont r = *loaded->normal;
    r.setPointSize(computeSize(place, size));

    auto strategy = r.styleStrategy();
    auto newStrategy = static_cast<unsigned>(strategy);
    if (place == FontPlace::CELL && getFlags.have(FontGetFg::NO_ANTIALIAS))
        newStrategy = STRATEGY_NO_ANTIALIAS;
    if (cp) {
        char32_t code = cp->code;
        if (getFlags.have(FontGetFg::KNOWN_TOFU)) {
            // Repeats the coverage test of match. An uncovered code point gets NoFontMerging, so
            // Qt shows tofu rather than a glyph from another font.
            bool covered =
                !failed && (recodes(code) || (admitsPlane(code) && loaded->covers(code)));
            if (!covered)
                newStrategy |= QFont::NoFontMerging;
        }
        if (cp->flags.have(Cfg::NO_SHAPING))
            newStrategy |= QFont::PreferNoShaping;
    }
    // The strategy is set only when it has changed.
    if (newStrategy != static_cast<unsigned>(strategy))
        r.setStyleStrategy(static_cast<QFont::StyleStrategy>(newStrategy));
    return r;
}

QFont funkyFont(FontPlace place, int size)
{
    // With no code point, there is no trigger and no per-character change of strategy.
    return fontOf(efont::FUNKY).get(place, size, {}, nullptr);
}

void unloadFonts()
{
    // Records and cache are cleared together, so no record keeps a LoadedFont that the cache has
    // dropped.
    for (auto& f : fontInfo) {
        f.loaded.reset();
        f.failed = false;
    }
    loadedFonts.clear();
    wantPreloadFonts = true;
}

///// Chain walk ///////////////////////////////////////////////////////////////////////////////

const Font* FontMatcher::lastHopeMatch(char32_t cp, EcVersion version, const Font& font) const
{
    // Accepts the chain's last record only if the strategy does; otherwise it returns null.
    return check(cp, version, font) ? &font : nullptr;
}

const Font& Cp::firstFont() const
{
    auto& block = *blockOf(code);
    // In blocks flagged MARK_FONT, enclosing marks and other marks go to their own fonts.
    if (block.flags.have(Bfg::MARK_FONT) && isMark())
        return fontOf(ecCategory == EcCategory::Me ? efont::ENCLOSING_MARKS : efont::MARKS);
    // The order is the block's font (or a forced one), then the code point's script unless it is
    // common or inherited, then the block's script.
    if (block.ecFont != EcFont::NORMAL || block.flags.have(Bfg::FORCE_FONT))
        return fontOf(block.ecFont);
    if (ecScript != EcScript::Zyyy && ecScript != EcScript::Zinh) {
        auto& script = scriptInfo[static_cast<int>(ecScript)];
        if (script.ecFont != EcFont::NORMAL)
            return fontOf(script.ecFont);
    }
    return fontOf(scriptInfo[static_cast<int>(block.ecScript)].ecFont);
}

const Font* Cp::font(const FontMatcher& matcher) const
{
    auto& block = *blockOf(code);
    const Font* r = &firstFont();
    auto v = ecVersion;
    bool skipMain;
    // Code points newer than the script's font version skip the main font, unless the block flags
    // say otherwise.
    if (block.flags.have(Bfg::SKIP_MAIN_FONT))
        skipMain = true;
    else if (block.flags.have(Bfg::KEEP_MAIN_FONT))
        skipMain = false;
    else
        skipMain = v > scriptInfo[static_cast<int>(ecScript)].ecFontVersion;
    const bool isAlt = flags.have(Cfg::ALT_FONT);
    const bool isMk = isMark();
    const char32_t cp = code;

    while (r->flags.have(Ffg::FALL_TO_NEXT)) {
        // With ALT_FONT, records flagged SKIP_FLAGGED are skipped; without it, records flagged
        // ONLY_FLAGGED are skipped.
        bool skip = (isAlt ? r->flags.have(Ffg::SKIP_FLAGGED) : r->flags.have(Ffg::ONLY_FLAGGED)) ||
                    (isMk && r->flags.have(Ffg::SKIP_MARKS)) ||
                    (skipMain && (r->flags2 & Font::F2_MAIN_FONT));
        if (!skip && matcher.check(cp, v, *r))
            return r;
        // failed is read after check: a record that failed just now does not jump
        if (!r->failed && r->flags.have(Ffg::NEXT_IS_ALT) && r[1].flags.have(Ffg::FALL_TO_NEXT))
            r += 2;
        else
            ++r;
    }
    // The loop stops at the first record without FALL_TO_NEXT, which ends the chain.
    return matcher.lastHopeMatch(cp, v, *r);
}

} // namespace uc

///// Strategies ///////////////////////////////////////////////////////////////////////////////

namespace match {

namespace {

// Steps shared by the strategies that test coverage
bool covers(char32_t cp, const uc::Font& font)
{
    // A failed record is rejected before recoding is considered.
    if (font.failed)
        return false;
    if (font.recodes(cp))
        return true;
    if (!font.admitsPlane(cp))
        return false;
    return font.doesSupportChar(cp);
}

} // namespace

const Normal Normal::INST;
const NullForTofu NullForTofu::INST;
const Qa Qa::INST;
const MainFont MainFont::INST;

bool Normal::check(char32_t cp, uc::EcVersion, const uc::Font& font) const
{
    // The last record of a chain always matches, so Normal never gets null from Cp::font.
    if (!font.flags.have(uc::Ffg::FALL_TO_NEXT))
        return true;
    return covers(cp, font);
}

bool NullForTofu::check(char32_t cp, uc::EcVersion, const uc::Font& font) const
{
    // NOT_COUNTED records never match, so their glyphs never yield a GOOD tofu state.
    if (font.flags.have(uc::Ffg::NOT_COUNTED))
        return false;
    return covers(cp, font);
}

bool Qa::check(char32_t cp, uc::EcVersion version, const uc::Font& font) const
{
    if (font.qaVersion != uc::EcVersion::NONE) {
        // A record whose QA version is older than the code point's version is rejected. QA_TRUSTED
        // records are accepted without a coverage test.
        if (font.qaVersion < version)
            return false;
        if (font.flags.have(uc::Ffg::QA_TRUSTED))
            return true;
    }
    return NullForTofu::INST.check(cp, version, font);
}

bool MainFont::check(char32_t, uc::EcVersion, const uc::Font& font) const
{
    if (font.flags.have(uc::Ffg::DESC_SKIP) || font.flags.have(uc::Ffg::ONLY_FLAGGED))
        return false;
    // Accepting loads the record as a side effect; coverage is never tested.
    font.load(uc::NO_TRIGGER);
    return true;
}

} // namespace match

///// System-font quirks ///////////////////////////////////////////////////////////////////////

namespace fb {

namespace {

struct MyPair
{
    std::string_view family;
    Info info;
};

// Sorted by name. The substitutes of the Windows families the quirks are known for have the
// same quirks.
constexpr MyPair QUIRKS[]{
    {"Noto Color Emoji", Info::PIXMAP_CACHE},
    {"Sans Serif Collection", Info::SMALL_LAYOUT},
    {"Segoe UI Emoji", Info::PIXMAP_CACHE},
};
// The binary search in getOrNull relies on this order.
static_assert(std::ranges::is_sorted(QUIRKS, {}, &MyPair::family));

constexpr Info EMPTY_INFO = Info::EMPTY;

} // namespace

const Info* getOrNull(std::string_view family)
{
    if (family.empty())
        return nullptr;
    auto it = std::ranges::lower_bound(QUIRKS, family, {}, &MyPair::family);
    // Only an exact family name matches.
    if (it == std::end(QUIRKS) || it->family != family)
        return nullptr;
    return &it->info;
}

const Info& getOrEmpty(std::string_view family)
{
    auto p = getOrNull(family);
    // Unknown families get the shared EMPTY_INFO, never null.
    return p ? *p : EMPTY_INFO;
}

} // namespace fb
