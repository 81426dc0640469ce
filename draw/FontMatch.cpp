/*
 * Ranks installed font families for drawing characters. Construction takes family names and
 * writing systems from a SysFontDb. The first search calls loaded(), which builds an Fn for each
 * smoothly scalable family (a 50-point probe font, a goodness from the name, a writing-system mask
 * and a priority) and sorts them into fAllFonts by descending priority. loadWs fills the
 * per-writing-system lists in fByWs lazily, and the Simplified Chinese entry gathers every CJK
 * family ordered by cjkPriority. Each lookup walks a list and hands out the first family whose
 * probe metrics have the character, through getFont.
 */
#include "draw/FontMatch.h"

#include <QFontInfo>
#include <QRawFont>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "uc/UcData.h"
#include "uc/UcFonts.h"

// Ties fByWs's size to Qt's enum, so a Qt with more writing systems fails to compile instead of
// indexing past the array.
static_assert(FontMatch::N_WRITING_SYSTEMS == QFontDatabase::WritingSystemsCount);

namespace {

constexpr int PROBE_SIZE = 50;
// NoFontMerging makes a font report only its own glyphs, not those of a fallback family, which the
// coverage tests rely on.
constexpr auto SHARED_STRATEGY =
    QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferQuality | QFont::PreferOutline);
constexpr auto PROBE_STRATEGY = QFont::StyleStrategy(SHARED_STRATEGY | QFont::PreferAntialias);

// Words that mark a style variant of a family.
constexpr std::string_view fontStyles[] = {"black",    "bold",      "cond",   "condensed",
                                           "demi",     "italic",    "light",  "narrow",
                                           "semibold", "semilight", "slanted"};

// A family name matched whole, or as a prefix when isPrefix is set, and the goodness it gets then.
struct KnownFont
{
    std::string_view name;
    bool isPrefix;
    uint8_t goodness;
};

// Strictly ascending by bytes. DejaVu and Noto: the program ships its own copies.
constexpr KnownFont fontList[] = {
    {"DejaVu ", true, 0},          {"Noto ", true, 0},     {"Segoe UI Emoji", false, 2},
    {"Segoe UI Symbol", false, 2}, {"Webdings", false, 0}, {"Wingdings", false, 0},
    {"Wingdings ", true, 0},
};

// Atomic exchange lets exactly one caller run the sort check, even across threads; every later
// call returns at once.
std::atomic<bool> wantCheckFonts = true;

void checkFontList()
{
    if (!wantCheckFonts.exchange(false))
        return;
    // Strictly ascending is required because goodnessOf binary-searches the table; a duplicate
    // name fails too.
    for (size_t i = 1; i < std::size(fontList); ++i)
        if (!(fontList[i - 1].name < fontList[i].name))
            throw std::logic_error("Font list is not sorted");
}

// lower is already lower-cased. A style word counts only as a whole word: it starts the name or
// follows a space, and it ends the name or precedes a space or control byte. In "dejavu sans
// condensed", "cond" is followed by 'e' and is skipped, but "condensed" ends the name and matches;
// in "second", "cond" follows 'e' and does not count.
bool hasStyleWord(const std::string& lower)
{
    for (auto word : fontStyles) {
        // Advances by one past each hit, so a later whole-word occurrence is still found after a
        // partial one.
        for (size_t p = lower.find(word); p != std::string::npos; p = lower.find(word, p + 1)) {
            const size_t after = p + word.size();
            const bool startsWord = p == 0 || lower[p - 1] == ' ';
            const bool endsWord = after == lower.size() || uint8_t(lower[after]) <= 32;
            if (startsWord && endsWord)
                return true;
        }
    }
    return false;
}

uint8_t goodnessOf(const QString& family)
{
    std::string name = family.toStdString();
    // A family standing in for a Windows one of the font table ranks as that one
    if (auto windows = uc::windowsFamilyOf(name); !windows.empty())
        name = windows;
    // Lower-cases ASCII only; other bytes, including UTF-8 ones, stay as they are.
    std::string lower = name;
    for (auto& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // A style word gives 0 before the table is consulted, so even a known family's bold variant
    // ranks lowest.
    if (hasStyleWord(lower))
        return 0;
    // upper_bound gives the first entry above the name, and only the entry just before it is
    // checked. "Wingdings" lands before "Wingdings " and matches exactly; "Wingdings 2" lands
    // after "Wingdings " and matches it as a prefix.
    const auto it =
        std::upper_bound(std::begin(fontList), std::end(fontList), std::string_view(name),
                         [](std::string_view x, const KnownFont& known) { return x < known.name; });
    if (it != std::begin(fontList)) {
        const KnownFont& known = *std::prev(it);
        if (known.isPrefix ? name.starts_with(known.name) : name == known.name)
            return known.goodness;
    }
    // Names neither styled nor listed are ordinary.
    return 1;
}

} // namespace

///// SysFontDb ////////////////////////////////////////////////////////////////////////////////

QStringList SysFontDb::families() const
{
    return QFontDatabase::families();
}

bool SysFontDb::isSmoothlyScalable(const QString& family) const
{
    return QFontDatabase::isSmoothlyScalable(family, QString());
}

QList<QFontDatabase::WritingSystem> SysFontDb::writingSystems() const
{
    return QFontDatabase::writingSystems();
}

QList<QFontDatabase::WritingSystem> SysFontDb::writingSystems(const QString& family) const
{
    return QFontDatabase::writingSystems(family);
}

// Answers from the probe metrics alone; the family is passed for subclasses that answer otherwise.
bool SysFontDb::hasChar(const QFontMetrics& metrics, const QString&, char32_t cp) const
{
    return metrics.inFontUcs4(cp);
}

const SysFontDb& SysFontDb::qt()
{
    // Function-local static: one database object, built on the first call.
    static const SysFontDb db;
    return db;
}

///// FontMatch::Fn ////////////////////////////////////////////////////////////////////////////

FontMatch::Fn::Fn(FontMatch& owner, const QString& aFamily, int basePriority) : family(aFamily)
{
    const auto shared = owner.getFont(family, PROBE_SIZE);
    // The record keeps its own copy of the shared font, with metrics built while the shared
    // strategy is set; the later strategy change touches only the stored QFont.
    font.reset(new FontRec{*shared, QFontMetrics(*shared)});
    font->font.setStyleStrategy(PROBE_STRATEGY);

    // Must precede goodnessOf, whose binary search needs the sorted table; only the first record
    // pays for the check.
    checkFontList();
    goodness = goodnessOf(family);

    // Systems outside 0..33 are dropped; bit 0 (Any) is already set in wsMask.
    const auto systems = owner.fDb.writingSystems(family);
    for (auto ws : systems)
        if (ws >= 0 && ws < N_WRITING_SYSTEMS)
            wsMask |= uint64_t(1) << ws;
    // Goodness steps of 1000 outweigh the system count, and among equals a narrower family ranks
    // higher. A main family with goodness 1 and 3 systems gets 1,000,997; a goodness-2 family with
    // 10 systems gets 1990.
    priority = basePriority + GOODNESS_PRIORITY * goodness - int(systems.size());

    // Each call only raises cjkPriority, so a family serving Japanese and Korean ends at JAPANESE
    // whatever the call order.
    checkSupport(QFontDatabase::SimplifiedChinese, Cjkp::SIMPLIFIED_CHINESE);
    checkSupport(QFontDatabase::TraditionalChinese, Cjkp::TRADITIONAL_CHINESE);
    checkSupport(QFontDatabase::Japanese, Cjkp::JAPANESE);
    checkSupport(QFontDatabase::Korean, Cjkp::KOREAN);
}

void FontMatch::Fn::checkSupport(QFontDatabase::WritingSystem ws, Cjkp value)
{
    if (serves(ws) && value > cjkPriority)
        cjkPriority = value;
}

///// FontMatch ////////////////////////////////////////////////////////////////////////////////

FontMatch::FontMatch(const QString& mainFamily) : FontMatch(mainFamily, SysFontDb::qt()) {}

FontMatch::FontMatch(const QString& mainFamily, const SysFontDb& db)
    : fDb(db), fMainFamily(mainFamily)
{
    // Scalability is asked per family, which is slow with hundreds of them: the records ask
    // when they are built
    fFamilies = fDb.families();
    fWritingSystems = fDb.writingSystems();
}

FontMatch& FontMatch::loaded()
{
    // The list is built at most once; later calls return the same object at once.
    if (!fIsLoaded) {
        fIsLoaded = true;
        retrieveFonts();
    }
    return *this;
}

bool FontMatch::prioGreater(const SpFn& x, const SpFn& y)
{
    return x->priority > y->priority;
}

// CJK preference decides first, then the general priority.
bool FontMatch::cjkPrioGreater(const SpFn& x, const SpFn& y)
{
    if (x->cjkPriority != y->cjkPriority)
        return x->cjkPriority > y->cjkPriority;
    return x->priority > y->priority;
}

void FontMatch::retrieveFonts()
{
    const QString& mainFamily = fMainFamily;
    // The main family may be a Windows name of the font table: its first stand-in leads then
    const std::string mainName = mainFamily.toStdString();
    // The result is a comma-separated list whose first name is taken; with no comma, substr yields
    // the whole string.
    const auto mainHere = uc::sysFamiliesFor(mainName);
    const QString mainHereFirst = QString::fromUtf8(mainHere.substr(0, mainHere.find(',')));
    for (const auto& family : std::as_const(fFamilies)) {
        // Families that are not smoothly scalable get no record and appear in no list.
        if (!fDb.isSmoothlyScalable(family))
            continue;
        const bool isMain = family == mainFamily || family == mainHereFirst;
        // The 1,000,000 bonus exceeds any goodness term (at most 2000), so the main family leads
        // every list it is in.
        const int base = isMain ? MAIN_FAMILY_PRIORITY : 0;
        fAllFonts.emplace_back(new Fn(*this, family, base));
    }
    // A stable sort keeps the database's order among equal priorities.
    std::stable_sort(fAllFonts.begin(), fAllFonts.end(), prioGreater);
    // Only systems the database reports are marked present; their font lists stay empty until
    // loadWs fills them.
    for (auto ws : std::as_const(fWritingSystems))
        if (ws >= 0 && ws < N_WRITING_SYSTEMS)
            fByWs[ws].isPresent = true;
    fByWs[QFontDatabase::Any].isPresent = true;
    // Any needs no filtering and gets the full sorted list at once.
    fByWs[QFontDatabase::Any].fonts = fAllFonts;
}

const FontMatch::WsFonts& FontMatch::loadWs(QFontDatabase::WritingSystem ws)
{
    // Shared empty entry (isPresent false) for out-of-range systems.
    static const WsFonts none;
    if (ws < 0 || ws >= N_WRITING_SYSTEMS)
        return none;
    auto& entry = loaded().fByWs[ws];
    // Returns at once for an absent system or a list already built.
    if (!entry.isPresent || !entry.fonts.empty())
        return entry;
    // Only the Simplified Chinese entry merges all four CJK systems; the other CJK entries are
    // filtered by their own bit in the else branch.
    if (ws == QFontDatabase::SimplifiedChinese) {
        // One list for all CJK text, Simplified Chinese fonts first.
        for (const auto& fn : fAllFonts)
            if (fn->serves(QFontDatabase::SimplifiedChinese) ||
                fn->serves(QFontDatabase::TraditionalChinese) ||
                fn->serves(QFontDatabase::Japanese) || fn->serves(QFontDatabase::Korean))
                entry.fonts.push_back(fn);
        // A Japanese-only family at priority 1990 falls behind a Simplified Chinese family at
        // 1000, because cjkPriority 4 beats 3.
        std::stable_sort(entry.fonts.begin(), entry.fonts.end(), cjkPrioGreater);
    } else {
        for (const auto& fn : fAllFonts)
            if (fn->serves(ws))
                entry.fonts.push_back(fn);
    }
    // An empty result marks the entry absent, so later calls return early instead of filtering
    // again.
    if (entry.fonts.empty())
        entry.isPresent = false;
    return entry;
}

bool FontMatch::hasChar(const Fn& fn, char32_t cp) const
{
    return fDb.hasChar(fn.font->metrics, fn.family, cp);
}

dumb::Sp<QFontTarget> FontMatch::getFont(const QString& family, int pointSize)
{
    // A one-font cache: a request for another family or size replaces fTmpFont.
    if (fTmpFont && fTmpFont->family() == family && fTmpFont->pointSize() == pointSize)
        return fTmpFont;
    auto font = dumb::Sp<QFontTarget>(new QFontTarget(QFont(family, pointSize)));
    font->setStyleStrategy(SHARED_STRATEGY);
    fTmpFont = font;
    return font;
}

dumb::Sp<QFontTarget> FontMatch::sysFontFor(char32_t cp, int pointSize)
{
    // Walks every scalable family in priority order; null when none has cp.
    for (const auto& fn : loaded().fAllFonts)
        if (hasChar(*fn, cp))
            return getFont(fn->family, pointSize);
    return {};
}

dumb::Sp<QFontTarget> FontMatch::sysFontForTwo(char32_t cp1, char32_t cp2, int pointSize)
{
    // Both characters must come from the same family.
    for (const auto& fn : loaded().fAllFonts)
        if (hasChar(*fn, cp1) && hasChar(*fn, cp2))
            return getFont(fn->family, pointSize);
    return {};
}

dumb::Sp<QFontTarget> FontMatch::sysFontFor(const uc::Cp& cp, QFontDatabase::WritingSystem ws,
                                            int pointSize)
{
    if (cp.flags.have(uc::Cfg::NO_SYSTEM_FONT))
        return {};
    // An absent writing system returns null without marking the record, so only a real search that
    // fails sets NO_SYSTEM_FONT.
    const auto& entry = loadWs(ws);
    if (!entry.isPresent)
        return {};
    for (const auto& fn : entry.fonts)
        if (hasChar(*fn, cp.code))
            return getFont(fn->family, pointSize);
    // The records live in the writable uc::cpInfo: remember for the next question.
    const_cast<uc::Cp&>(cp).flags.set(uc::Cfg::NO_SYSTEM_FONT);
    return {};
}

SysFonts FontMatch::allSysFonts(char32_t cp, QFontDatabase::WritingSystem ws,
                                unsigned long long max)
{
    SysFonts r;
    const auto& entry = loadWs(ws);
    if (!entry.isPresent)
        return r;
    for (const auto& fn : entry.fonts) {
        if (!hasChar(*fn, cp))
            continue;
        // The limit is checked only on a further match, so hasMore means one more matching family
        // really exists. With max 2 and three matches, two are listed and hasMore is set; with max
        // 0, the first match sets hasMore and the list stays empty.
        if (r.fonts.size() >= max) {
            r.hasMore = true;
            break;
        }
        r.fonts.push_back({fn->family, fn->goodness});
    }
    return r;
}

namespace {

// A colour font has its pictures in one of these tables
bool isColourEmojiFont(const QString& family)
{
    // NoFontMerging and the QFontInfo check reject a family name that Qt resolves to some other
    // family.
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    if (QFontInfo(font).family() != family)
        return false;
    const auto raw = QRawFont::fromFont(font);
    // Without a valid raw font that has this emoji, the tables are not read at all.
    if (!raw.isValid() || !raw.supportsCharacter(U'\U0001F600'))
        return false;
    // Each table asked for is copied whole: the small index or palette of a bitmap or layered
    // font first (a colour emoji font's bitmaps take megabytes)
    for (auto table : {"CBLC", "CPAL", "sbix", "SVG "})
        if (!raw.fontTable(table).isEmpty())
            return true;
    return false;
}

} // namespace

const QString& FontMatch::colourEmojiFamily()
{
    if (!fColourEmojiFamily) {
        // Whatever the generic name "emoji" resolves to is tried first; then every family whose
        // name contains "emoji", in database order.
        QStringList candidates{QFontInfo(QFont(QStringLiteral("emoji"))).family()};
        for (const auto& family : std::as_const(fFamilies))
            if (family.contains(QLatin1String("emoji"), Qt::CaseInsensitive))
                candidates += family;
        // Set before the search, so an empty name is cached when no candidate passes and the
        // search is not repeated.
        fColourEmojiFamily.emplace();
        for (const auto& family : std::as_const(candidates))
            if (isColourEmojiFont(family)) {
                fColourEmojiFamily = family;
                break;
            }
    }
    return *fColourEmojiFamily;
}

std::string FontMatch::findPrefix() const
{
    const auto n = size_t(fFamilies.size());
    // d digits: the smallest d with 10^d >= n + 3, so that the n + 2 candidates fit.
    int d = 1;
    // For 150 families n + 3 is 153: limit 10 and then 100 are below it, so d is 3.
    for (unsigned long long limit = 10; limit < n + 3; limit *= 10)
        ++d;
    // n names can mark at most n of the n + 2 slots, so at least one stays free and the throw
    // below is not reached.
    std::vector<bool> taken(n + 2, false);
    for (const auto& family : fFamilies) {
        if (family.size() < d)
            continue;
        bool ok = false;
        // Only the first d characters are read; names shorter than d are skipped above.
        const int value = family.left(d).toInt(&ok, 10);
        if (ok && value >= 0 && size_t(value) < taken.size())
            taken[size_t(value)] = true;
    }
    const auto it = std::find(taken.begin(), taken.end(), false);
    if (it == taken.end())
        throw std::logic_error("Could not find free prefix, should not happen normally!");
    char buf[32];
    // Zero-padded to d digits: with d 3 and slot 7 free, the result is "007".
    std::snprintf(buf, sizeof buf, "%0*d", d, int(it - taken.begin()));
    return buf;
}
