/*
 * Tests the font table and its chain walk with FakeInstaller in place of real installation. Each
 * listed file installs with a made-up family and the given coverage, and every other file fails.
 * The Fonts fixture unloads everything and hooks in the fake during SetUp, then undoes both in
 * TearDown, so each test loads from scratch and installs records only its own attempts. Recorder
 * is a matcher that accepts nothing and logs the rows it is asked about, which exposes the order
 * in which a character's chain is walked. Some tests also depend on the system families installed
 * on the machine.
 */
#include "uc/UcFonts.h"

#include <QFontDatabase>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CompletedData.h"

namespace {

using uc::Ffg;
using uc::fontInfo;

// Program fonts as the installer would give them: the listed files install with one family
// and the listed coverage, every other file is missing.
class FakeInstaller : public uc::FontInstaller
{
public:
    struct File
    {
        std::set<char32_t> coverage;
    };
    // std::less<> lets find take the string_view without building a string.
    std::map<std::string, File, std::less<>> files;
    // Every call is logged, found or not, together with its trigger.
    std::vector<std::pair<std::string, char32_t>> installs;

    uc::InstalledFont install(std::string_view fileName, bool, char32_t trigger) override
    {
        installs.emplace_back(fileName, trigger);
        uc::InstalledFont r;
        auto it = files.find(fileName);
        if (it == files.end())
            return r;
        // tempId is the call's 1-based position among all installs, so it is never zero for a
        // found file.
        r.tempId = static_cast<int>(installs.size());
        r.families = QStringList{QString::fromUtf8("Fake " + std::string(fileName))};
        // The coverage object keeps its own copy of the set.
        r.coverage = std::make_unique<Coverage>(it->second.coverage);
        return r;
    }

private:
    struct Coverage : uc::FontCoverage
    {
        std::set<char32_t> cps;
        explicit Coverage(std::set<char32_t> x) : cps(std::move(x)) {}
        bool has(char32_t cp) const noexcept override { return cps.contains(cp); }
    };
};

// Every test starts with nothing loaded and the fake installer
class Fonts : public CompletedData
{
protected:
    FakeInstaller fInstaller;

    void SetUp() override
    {
        // The data is completed before fonts are used; unloading then clears rows that earlier
        // tests loaded.
        CompletedData::SetUp();
        uc::unloadFonts();
        uc::setFontInstaller(&fInstaller);
    }

    void TearDown() override
    {
        uc::unloadFonts();
        // Unhooks the fake so that no later code sees a pointer to this fixture's member.
        uc::setFontInstaller(nullptr);
    }

    static const uc::Cp& cp(char32_t code)
    {
        // Direct lookup by code through cpsByCode, which the completed data fills.
        auto p = uc::cpsByCode[code];
        EXPECT_NE(p, nullptr) << std::hex << unsigned(code);
        return *p;
    }
};

int rowOf(const uc::Font* f)
{
    // -1 stands for no font, so a null result can be compared with a row number.
    return f ? static_cast<int>(f->index()) : -1;
}

// Records the rows a walk asks about and accepts none
class Recorder : public uc::FontMatcher
{
public:
    mutable std::vector<int> rows;
    // Returning false makes the walk go on to every row of the chain.
    bool check(char32_t, uc::EcVersion, const uc::Font& font) const override
    {
        rows.push_back(static_cast<int>(font.index()));
        return false;
    }
};

///// Table ////////////////////////////////////////////////////////////////////////////////////

TEST(FontTable, Invariants)
{
    // Rows that share a family must agree on weight flags, on the two shared flags2 bits and on
    // probeCp. The first row met for a family serves as the reference.
    std::map<std::string_view, const uc::Font*> byFamily;
    constexpr auto WEIGHT = Ffg::BOLD | Ffg::SEMIBOLD | Ffg::LIGHT;
    constexpr uint8_t SHARED2 = uc::Font::F2_DEHINT_DOTTED_CIRCLE | uc::Font::F2_NO_MERGING;
    for (auto& f : fontInfo) {
        auto [it, isNew] = byFamily.emplace(f.family, &f);
        if (isNew)
            continue;
        auto& first = *it->second;
        EXPECT_EQ((f.flags & WEIGHT), (first.flags & WEIGHT)) << f.index();
        EXPECT_EQ(f.flags2 & SHARED2, first.flags2 & SHARED2) << f.index();
        EXPECT_EQ(f.probeCp, first.probeCp) << f.index();
    }
    // There are 145 distinct families in the table.
    EXPECT_EQ(byFamily.size(), 145u);
    // The last row must not fall through to a next row, because there is none.
    EXPECT_FALSE(fontInfo[uc::N_FONTS - 1].flags.have(Ffg::FALL_TO_NEXT));
    // Main-font rows are exactly the "Cambria" ones
    for (auto& f : fontInfo)
        EXPECT_EQ((f.flags2 & uc::Font::F2_MAIN_FONT) != 0, f.family == "Cambria") << f.index();
}

TEST_F(Fonts, ChainStartsOfScriptsAndBlocks)
{
    auto scriptFont = [](std::string_view id) {
        return static_cast<int>(uc::findScript(id)->ecFont);
    };
    auto blockFont = [](char32_t start) { return static_cast<int>(uc::blockOf(start)->ecFont); };
    // A script's or block's ecFont is the first row of its chain.
    EXPECT_EQ(scriptFont("Latn"), 0);
    EXPECT_EQ(scriptFont("Hani"), 72);
    EXPECT_EQ(scriptFont("Kawi"), 144);
    EXPECT_EQ(scriptFont("Copt"), 33);
    EXPECT_EQ(scriptFont("Tnsa"), 229);
    EXPECT_EQ(blockFont(0x1D100), 26);
    EXPECT_EQ(blockFont(0x2F800), 79);
    EXPECT_EQ(blockFont(0x0000), 0);
    EXPECT_TRUE(uc::blockOf(0x02B0)->flags.have(uc::Bfg::FORCE_FONT));

    for (auto& s : uc::scriptInfo)
        EXPECT_LT(static_cast<int>(s.ecFont), uc::N_FONTS) << s.id;
    for (auto& b : uc::blocks)
        EXPECT_LT(static_cast<int>(b.ecFont), uc::N_FONTS) << std::hex << unsigned(b.startingCp);

    int nKeep = 0, nSkip = 0, nForce = 0;
    for (auto& b : uc::blocks) {
        nKeep += b.flags.have(uc::Bfg::KEEP_MAIN_FONT);
        nSkip += b.flags.have(uc::Bfg::SKIP_MAIN_FONT);
        nForce += b.flags.have(uc::Bfg::FORCE_FONT);
    }
    EXPECT_EQ(nKeep, 4);
    EXPECT_EQ(nSkip, 2);
    EXPECT_EQ(nForce, 1);
    EXPECT_EQ(uc::scriptInfo[int(uc::EcScript::Latn)].ecFontVersion, uc::EcVersion::V_5_0);
    EXPECT_EQ(uc::scriptInfo[int(uc::EcScript::Cyrl)].ecFontVersion, uc::EcVersion::V_5_0);
    EXPECT_EQ(uc::scriptInfo[int(uc::EcScript::Grek)].ecFontVersion, uc::EcVersion::NO_VALUE);
    // Every term uses the NORMAL font.
    for (auto& t : uc::terms)
        EXPECT_EQ(t.ecFont, uc::EcFont::NORMAL) << t.key;
}

///// Records //////////////////////////////////////////////////////////////////////////////////

TEST(FontRecord, Sizes)
{
    // computeSize scales by the row's percentage, then for cells by its size flag; samples ignore
    // the flag. For example, 15 at 115 % gives 17, CELL_BIGGER then gives 17*23/20 = 19 after
    // truncation, and 50 at 115 % gives 57.
    uc::Font bigger{.family = "x", .flags = Flags<Ffg>(Ffg::CELL_BIGGER)};
    struct Case
    {
        const uc::Font& font;
        uc::FontPlace place;
        int size, expected;
        const char* why;
    } cases[]{
        {bigger, uc::FontPlace::CELL, 15, 17, "100 % CELL_BIGGER"},
        {bigger, uc::FontPlace::SAMPLE, 15, 15, "samples take no size flag"},
        {fontInfo[41], uc::FontPlace::CELL, 15, 18, "120 %, no size flag"},
        {fontInfo[127], uc::FontPlace::CELL, 15, 13, "100 % CELL_SMALLER"},
        {fontInfo[16], uc::FontPlace::SAMPLE, 50, 57, "115 %"},
        {fontInfo[114], uc::FontPlace::CELL, 15, 19, "115 % then CELL_BIGGER: 17 * 23 / 20"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.font.computeSize(c.place, c.size), c.expected) << c.why;
}

TEST(FontRecord, StyleSheetAndQuirks)
{
    // toQ writes only the paddings that are not zero, as percentages.
    EXPECT_EQ(uc::StyleSheet().toQ(), "");
    EXPECT_EQ((uc::StyleSheet{0, 30}.toQ()), "padding-bottom: 30%;");
    EXPECT_EQ((uc::StyleSheet{10, 12}.toQ()), "padding-top: 10%;padding-bottom: 12%;");
    // The paddings are percentages of the size 50: 10 % moves the top up by 5 and 20 % adds 10
    // below, so the height is 50+5+10 = 65.
    auto r = uc::StyleSheet{10, 20}.applyToGraphicSample(QRect(0, 0, 100, 50), 50);
    EXPECT_EQ(r, QRectF(0, -5, 100, 65));

    struct Case
    {
        std::string_view family;
        fb::Info expected;
    } cases[]{
        {"Segoe UI Emoji", fb::Info::PIXMAP_CACHE},
        {"Noto Color Emoji", fb::Info::PIXMAP_CACHE},
        {"Sans Serif Collection", fb::Info::SMALL_LAYOUT},
        {"segoe ui emoji", fb::Info::EMPTY},
        {"sans serif collection", fb::Info::EMPTY},
        {"Arial", fb::Info::EMPTY},
        {"Segoe UI", fb::Info::EMPTY},
        {"", fb::Info::EMPTY},
    };
    // Family names match case-sensitively; unknown ones give EMPTY from getOrEmpty and null from
    // getOrNull.
    for (auto& c : cases)
        EXPECT_EQ(fb::getOrEmpty(c.family), c.expected) << c.family;
    EXPECT_EQ(fb::getOrNull("Arial"), nullptr);
}

TEST(FontRecord, Recode)
{
    struct Case
    {
        uc::RecodeFn fn;
        char32_t from, to;
    } cases[]{
        {uc::recodeHebrew, 0x05C8, 0xE013},
        {uc::recodeHebrew, 0x05C9, 0xE014},
        {uc::recodeHebrew, 0x05C7, 0x05C7},
        {uc::recodeBengali, 0x11DF1, 0x09F0},
        {uc::recodeOriya, 0x0B53, 0x0307},
        {uc::recodeOriya, 0x0B54, 0x0308},
        {uc::recodeOriya, 0x0B55, 0x0B55},
        {uc::recodePseudographica, 0x1CCFA, 0x1F40D},
        {uc::recodePseudographica, 0x1CEBF, 0x1F353},
        {uc::recodePseudographica, 0x1CEC0, 0x1CEC0},
    };
    // Each recoder maps only its listed code points and returns any other code unchanged, as
    // U+05C7, U+0B55 and U+1CEC0 show.
    for (auto& c : cases)
        EXPECT_EQ(c.fn(c.from), c.to) << std::hex << unsigned(c.from);
}

TEST(FontRecord, PlaneBits)
{
    struct Case
    {
        int row;
        char32_t cp;
        bool expected;
    } cases[]{
        {72, 0x4E00, true},  {72, 0x1B000, true}, {72, 0x20000, false}, {72, 0xE0100, false},
        {73, 0x20000, true}, {73, 0x30000, true}, {74, 0x20000, false}, {75, 0x20000, true},
        {77, 0x30000, true}, {0, 0xE0100, true},
    };
    // admitsPlane tests the code's plane against the row's plane bits. Row 0 admits plane 14,
    // which the loop below shows no row with plane bits does, so a row without plane bits admits
    // any plane.
    for (auto& c : cases)
        EXPECT_EQ(fontInfo[c.row].admitsPlane(c.cp), c.expected)
            << c.row << std::hex << " " << unsigned(c.cp);
    // Planes 4 and above are never covered once any plane bit is set
    for (auto& f : fontInfo) {
        if (f.flags.have(Ffg::PLANE_MASK)) {
            EXPECT_FALSE(f.admitsPlane(0xE0001)) << f.index();
        }
    }
}

TEST_F(Fonts, OneInstallPerFile)
{
    // Only this file is present, and it covers just 'A'.
    fInstaller.files["NotoSerif-Regular.ttf"].coverage = {U'A'};
    // Rows 2 and 8 name the same file
    EXPECT_TRUE(fontInfo[2].doesSupportChar(U'A'));
    EXPECT_TRUE(fontInfo[8].doesSupportChar(U'A'));
    EXPECT_FALSE(fontInfo[8].doesSupportChar(U'B'));
    // Rows that name the same file share one loaded font.
    EXPECT_EQ(fontInfo[2].loaded, fontInfo[8].loaded);
    // The first program font brings rows 62 and 228 first, with trigger 0
    ASSERT_EQ(fInstaller.installs.size(), 2u);
    EXPECT_EQ(fInstaller.installs[0],
              std::make_pair(std::string("NotoSansTamilSupplement-Regular.ttf"), char32_t(0)));
    EXPECT_EQ(fInstaller.installs[1],
              std::make_pair(std::string("NotoSerif-Regular.ttf"), char32_t('A')));
    EXPECT_TRUE(fontInfo[62].loaded);
    EXPECT_TRUE(fontInfo[228].failed);

    // A missing file fails every row that names it, with one attempt
    EXPECT_FALSE(fontInfo[57].doesSupportChar(0x0905)); // NotoSerifDevanagari-Regular.ttf
    EXPECT_TRUE(fontInfo[57].failed);
    // Loading another row that names the failed file adds no attempt; the install count grows by
    // one for row 57 only.
    fontInfo[100].load(uc::NO_TRIGGER);
    EXPECT_TRUE(fontInfo[100].failed);
    EXPECT_EQ(fInstaller.installs.size(), 3u);
}

TEST_F(Fonts, RecodeNeedsNoLoad)
{
    // Row 1 answers for these Hebrew points through recoding, without loading, so no install is
    // attempted.
    EXPECT_TRUE(fontInfo[1].doesSupportChar(0x05C8));
    EXPECT_TRUE(fontInfo[1].doesSupportChar(0x05C9));
    EXPECT_FALSE(fontInfo[1].loaded);
    EXPECT_TRUE(fInstaller.installs.empty());
    // Plane bits refuse without loading too
    EXPECT_FALSE(fontInfo[72].doesSupportChar(0xE0100));
    EXPECT_FALSE(fontInfo[72].loaded);
}

TEST_F(Fonts, SystemFamilyLists)
{
    // The row names system families and loads their installed counterparts. With two families,
    // onlyFamily is empty and the row gets the system temp id instead of an install id.
    auto& f = fontInfo[20]; // "Cambria,Arial"
    f.load(uc::NO_TRIGGER);
    ASSERT_TRUE(f.loaded);
    EXPECT_EQ(f.loaded->families, (QStringList{"Caladea", "Liberation Sans"}));
    EXPECT_TRUE(f.loaded->onlyFamily().isEmpty());
    EXPECT_EQ(f.loaded->tempId, uc::LoadedFont::SYSTEM_TEMP_ID);
    auto font = f.get(uc::FontPlace::SAMPLE, 50, {}, nullptr);
    EXPECT_EQ(font.families(), (QStringList{"Caladea", "Liberation Sans"}));
    EXPECT_EQ(f.familiesComma(), "Caladea,Liberation Sans");
}

TEST_F(Fonts, FailedRecords)
{
    // The Bhaiksuki file is present but covers nothing.
    fInstaller.files["NotoSansBhaiksuki-Regular.ttf"] = {};
    // Row 244 (120 %) and row 226 (100 %) name absent files
    for (auto [row, size] : {std::pair{244, 60}, std::pair{226, 50}}) {
        // A failed row still yields a font scaled by its percentage: 50 becomes 60 at 120 % and
        // stays 50 at 100 %.
        auto font = fontInfo[row].get(uc::FontPlace::SAMPLE, 50, {}, nullptr);
        EXPECT_TRUE(fontInfo[row].failed) << row;
        EXPECT_EQ(font.pointSize(), size) << row;
    }
    auto light = fontInfo[190].get(uc::FontPlace::SAMPLE, 50, {}, nullptr); // absent, LIGHT
    // The LIGHT flag still applies to the font of a failed row.
    EXPECT_EQ(light.weight(), QFont::Light);
    EXPECT_EQ(uc::funkyFont(uc::FontPlace::SAMPLE, 50).pointSize(), 50);

    // familiesComma walks on past a failed row, and a failed last row answers its own text
    EXPECT_EQ(fontInfo[60].familiesComma(), "Fake NotoSansBhaiksuki-Regular.ttf");
    EXPECT_EQ(fontInfo[uc::N_FONTS - 1].familiesComma(), "MezenetsUnicode.otf");
}

TEST_F(Fonts, KnownTofu)
{
    fInstaller.files["NotoSerifHebrew-Regular.ttf"].coverage = {0x05D0};
    // With KNOWN_TOFU and a character, merging is turned off only when the loaded file lacks that
    // character: U+05D0 is covered and U+05D1 is not.
    auto& f = fontInfo[134];
    auto strategyFor = [&](char32_t c) {
        return f.get(uc::FontPlace::CELL, 15, uc::FontGetFg::KNOWN_TOFU, &cp(c)).styleStrategy();
    };
    EXPECT_FALSE(strategyFor(0x05D0) & QFont::NoFontMerging);
    EXPECT_TRUE(strategyFor(0x05D1) & QFont::NoFontMerging);
    // NO_ANTIALIAS with no character sets exactly these three strategy bits.
    auto noAa = f.get(uc::FontPlace::CELL, 15, uc::FontGetFg::NO_ANTIALIAS, nullptr);
    EXPECT_EQ(int(noAa.styleStrategy()),
              QFont::NoAntialias | QFont::PreferMatch | QFont::ForceOutline);
}

///// Installed system families ////////////////////////////////////////////////////////////////

TEST_F(Fonts, SystemProbesPass)
{
    // Depends on the machine: the system families of these rows must be installed.
    for (int row : {7, 18, 62, 82, 172}) {
        fontInfo[row].load(uc::NO_TRIGGER);
        EXPECT_FALSE(fontInfo[row].failed) << row << " " << fontInfo[row].family;
    }
    // Every family of a list counts, though the probe sees only the first
    struct Case
    {
        char32_t c;
        int row;
    } cases[]{{0x102A0, 18}, {0x10450, 18}, {0x10400, 17}, {0x2800, 17}};
    for (auto c : cases) {
        EXPECT_EQ(rowOf(cp(c.c).font(match::NullForTofu::INST)), c.row)
            << std::hex << unsigned(c.c);
    }
    EXPECT_FALSE(fontInfo[18].doesSupportChar(0x20000));

    // A stand-in may be a program font file instead (Thaana)
    auto installed = QFontDatabase::families();
    for (auto& f : fontInfo) {
        auto here = uc::sysFamiliesFor(f.family);
        if (f.isFileFont() || uc::isFontFileName(here))
            continue;
        for (auto& name : QString::fromUtf8(here).split(','))
            EXPECT_TRUE(installed.contains(name)) << name.toStdString();
    }
    // windowsFamilyOf maps a family to its counterpart, or to an empty string when there is none.
    EXPECT_EQ(uc::windowsFamilyOf("Noto Color Emoji"), "Segoe UI Emoji");
    EXPECT_EQ(uc::windowsFamilyOf("Noto Sans Symbols2"), "Segoe UI Symbol");
    EXPECT_EQ(uc::windowsFamilyOf("Noto Sans Thai"), "Leelawadee");
    EXPECT_EQ(uc::windowsFamilyOf("Noto Sans Adlam"), "");
}

///// Chain walk ///////////////////////////////////////////////////////////////////////////////

TEST_F(Fonts, RowsTheWalkTries)
{
    // firstFont is where the chain starts, and tried lists the rows the walk asks the matcher
    // about. These can differ: a SKIP_MAIN_FONT block starts at row 0 but never asks it, and row
    // 19 is asked only for ALT_FONT characters.
    auto withFlags = [](const uc::Cp& c, uc::Cfg add) {
        uc::Cp x = c;
        x.flags |= add;
        return x;
    };
    auto alt = withFlags(cp(0x2020), uc::Cfg::ALT_FONT);
    struct Case
    {
        const uc::Cp& c;
        int first;
        std::vector<int> tried;
        const char* why;
    } cases[]{
        {cp(0x0041), 0, {0, 1, 2, 3, 4, 5, 6, 7}, "Basic Latin, old: main font kept"},
        {cp(0xA7C0), 163, {163, 165}, "Latin Extended-D after 5.0: main font skipped"},
        {cp(0x2C70), 0, {0, 1, 2, 3, 4, 5, 6, 7}, "Latin Extended-C keeps the main font"},
        {cp(0x0483), 8, {8, 9}, "Cyrillic mark"},
        {cp(0x0488), 33, {33, 34}, "Cyrillic enclosing mark"},
        {cp(0x1DC0), 0, {1, 2, 3, 4, 5, 6, 7}, "SKIP_MAIN_FONT block, old character"},
        {cp(0x2020), 19, {20, 21, 22}, "General Punctuation: row 19 only for ALT_FONT"},
        {alt, 19, {19, 20, 21, 22}, "General Punctuation with ALT_FONT"},
        {cp(0x203C), 19, {19, 20, 21, 22}, "ALT_FONT from the data"},
        {cp(0x02B0), 0, {0, 1, 2, 3, 4, 5, 6, 7}, "FORCE_FONT block of row 0"},
        {cp(0x20000), 72, {72, 73, 74, 75, 76, 77, 79, 80, 81}, "plane 2 ideograph"},
        {cp(0x3042), 157, {157, 158, 159, 160, 161}, "Hiragana"},
        {cp(0x3099), 157, {158, 159, 160, 161}, "Hiragana mark: SKIP_MARKS"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(rowOf(&c.c.firstFont()), c.first) << c.why;
        Recorder rec;
        // Recorder refuses every row, so each walk ends with null after asking its whole chain.
        EXPECT_EQ(c.c.font(rec), nullptr) << c.why;
        EXPECT_EQ(rec.rows, c.tried) << c.why;
    }
    // Walking the chains with Recorder attempted no install.
    EXPECT_TRUE(fInstaller.installs.empty());
}

TEST_F(Fonts, Strategies)
{
    fInstaller.files["BabelStoneHanExtra.ttf"].coverage = {0x20000};
    fInstaller.files["NotoSansBrahmi-Regular.ttf"].coverage = {0x11005, 0x11075};

    // Plane-2 ideograph: rows 72 and 74 refuse it unloaded, row 73 takes it
    EXPECT_EQ(rowOf(cp(0x20000).font(match::NullForTofu::INST)), 73);
    EXPECT_FALSE(fontInfo[72].loaded);
    EXPECT_FALSE(fontInfo[74].loaded);

    // Nothing covers Tai Yo: null for tofu, the last row for drawing
    EXPECT_EQ(rowOf(cp(0x1E6C0).font(match::NullForTofu::INST)), -1);
    // With Normal the walk settles on a row for drawing even when nothing covers the character.
    EXPECT_EQ(rowOf(cp(0x1E6C0).font(match::Normal::INST)), 226);

    // Qa: row 62 covers Brahmi up to 13.0 only
    EXPECT_EQ(rowOf(cp(0x11075).font(match::Qa::INST)), 63);
    EXPECT_EQ(rowOf(cp(0x11005).font(match::Qa::INST)), 62); // "Noto Sans Brahmi" installed

    // Caladea has A; the main font skips the ALT_FONT-only row
    EXPECT_EQ(rowOf(cp(0x0041).font(match::Normal::INST)), 0);
    EXPECT_EQ(rowOf(cp(0x2020).font(match::MainFont::INST)), 20);
    EXPECT_EQ(rowOf(cp(0xA700).font(match::MainFont::INST)), 11); // row 10 DESC_SKIP
    // MainFont loaded row 11 in order to check it.
    EXPECT_TRUE(fontInfo[11].loaded);
}

} // namespace
