/*
 * Tests FontMatch against FakeDb, a SysFontDb whose installed families, writing systems, held
 * characters and scalability each test lists itself. The tests check four things: how families are
 * ranked (main family first, then goodness, then fewer writing systems), how the free prefix is
 * chosen, that ranking waits for first use, and how single and shared fonts are picked for a code
 * point. FakeDb counts its writing-system and character queries, so a test can see which calls
 * reach the database. The last test runs against the machine's real font database.
 */
#include "draw/FontMatch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "uc/UcData.h"

namespace {

using Ws = QFontDatabase::WritingSystem;

// A family as FakeDb reports it; the defaults give a scalable Latin family holding only U+0041, so
// tests spell out only what they change.
struct FakeFamily
{
    QString name;
    QList<Ws> systems = {Ws::Latin};
    std::u32string chars = U"A";
    bool scalable = true;
};

// Installed families as a test lists them.
class FakeDb : public SysFontDb
{
public:
    std::vector<FakeFamily> list;
    // Writing systems the whole system reports; Arabic is absent so a test can ask for one the
    // machine lacks, while Thai is present but held by no family in SysFontForRecord.
    QList<Ws> allSystems = {Ws::Latin,
                            Ws::Greek,
                            Ws::Cyrillic,
                            Ws::Thai,
                            Ws::SimplifiedChinese,
                            Ws::TraditionalChinese,
                            Ws::Japanese,
                            Ws::Korean};
    // Mutable because the overrides are const; tests reset and read them to see whether FontMatch
    // reached the database.
    mutable int nHasChar = 0;
    mutable int nFamilyQueries = 0;

    FakeDb(std::vector<FakeFamily> families) : list(std::move(families)) {}

    QStringList families() const override
    {
        QStringList r;
        for (const auto& f : list)
            r << f.name;
        return r;
    }
    bool isSmoothlyScalable(const QString& family) const override { return find(family).scalable; }
    QList<Ws> writingSystems() const override { return allSystems; }
    QList<Ws> writingSystems(const QString& family) const override
    {
        ++nFamilyQueries;
        return find(family).systems;
    }
    bool hasChar(const QFontMetrics&, const QString& family, char32_t cp) const override
    {
        ++nHasChar;
        return find(family).chars.find(cp) != std::u32string::npos;
    }

private:
    // Linear search by exact name; an unknown name throws, so a test fails loudly if FontMatch
    // asks about a family it was never given.
    const FakeFamily& find(const QString& family) const
    {
        for (const auto& f : list)
            if (f.name == family)
                return f;
        throw std::logic_error("no such family");
    }
};

// Builds default families (Latin, "A", scalable) from bare names, for tests where only the names
// matter.
std::vector<FakeFamily> named(std::initializer_list<const char*> names)
{
    std::vector<FakeFamily> r;
    for (auto n : names)
        r.push_back({n});
    return r;
}

// Flattens a ranked list to its family names, in order, so one comparison checks the ranking.
QStringList order(const std::vector<FontMatch::SpFn>& fonts)
{
    QStringList r;
    for (const auto& fn : fonts)
        r << fn->family;
    return r;
}

// Packs the code point little-endian into the record's three code bytes, e.g. U+1F600 becomes
// {0x00, 0xF6, 0x01}; every other field is zero, so NO_SYSTEM_FONT starts cleared.
uc::Cp record(char32_t code)
{
    uc::Cp cp{};
    cp.code = {uint8_t(code), uint8_t(code >> 8), uint8_t(code >> 16)};
    return cp;
}

} // namespace

TEST(FontMatch, RanksMainFamilyThenGoodnessThenFewerWritingSystems)
{
    const FakeDb db({
        {"Arial Black", {Ws::Latin, Ws::Greek, Ws::Cyrillic, Ws::Vietnamese}},
        {"Plain A", {Ws::Latin, Ws::Greek}},
        {"Bitmap Only", {Ws::Latin}, U"A", false},
        {"Segoe UI Emoji", {Ws::Latin, Ws::Symbol}},
        {"Plain B", {Ws::Latin, Ws::Cyrillic}},
        {"Cambria", {Ws::Latin, Ws::Greek, Ws::Cyrillic}},
    });
    // "Bitmap Only" is not smoothly scalable and does not appear in the expected order below.
    const FontMatch match("Cambria", db);
    EXPECT_EQ(order(match.allFonts()),
              (QStringList{"Cambria", "Segoe UI Emoji", "Plain A", "Plain B", "Arial Black"}));
    std::map<QString, int> priorities;
    for (const auto& fn : match.allFonts())
        priorities[fn->family] = fn->priority;
    // The expected values fit 1'000'000 for the main family plus 1000 per goodness point minus the
    // number of writing systems: Cambria 1'000'000 + 1000 − 3, Segoe UI Emoji 2000 − 2, Plain A
    // 1000 − 2, Arial Black 0 − 4.
    EXPECT_EQ(priorities["Cambria"], 1'000'997);
    EXPECT_EQ(priorities["Segoe UI Emoji"], 1998);
    EXPECT_EQ(priorities["Plain A"], 998);
    EXPECT_EQ(priorities["Arial Black"], -4);
}

TEST(FontMatch, MainFamilyByItsStandIn)
{
    const FakeDb db({
        {"Plain A", {Ws::Latin}},
        {"Caladea", {Ws::Latin, Ws::Greek}},
    });
    // No family named Cambria is installed, yet Caladea takes the main family's place at the head.
    const FontMatch match("Cambria", db);
    EXPECT_EQ(order(match.allFonts()), (QStringList{"Caladea", "Plain A"}));
}

TEST(FontMatch, GoodnessByStyleWordsAndKnownFamilies)
{
    struct Case
    {
        const char* family;
        int goodness;
    };
    // The cases pin the name rules: a style word counts only as a whole word set off by white
    // space (a tab included), matching is case-sensitive, and an extra word after a known family
    // name loses that family's rank.
    const Case cases[] = {
        {"Noto Sans", 0},
        {"Notoriety", 1},
        {"DejaVu Serif", 0},
        {"DejaVuSerif", 1},
        {"Wingdings", 0},
        {"Wingdings 2", 0},
        {"Webdings", 0},
        {"Segoe UI Emoji", 2},
        {"Segoe UI Symbol", 2},
        {"segoe ui emoji", 1},
        {"Segoe UI Semibold", 0},
        {"Blackadder", 1},
        {"Arial Black", 0},
        {"Light", 0},
        {"Foo-Light", 1},
        {"Foo Lightly", 1},
        {"Foo BOLD", 0},
        {"Foo Cond\tX", 0},
        {"Foo Italics", 1},
        {"Arial", 1},
        {"Segoe UI Emoji X", 1},
        // Stand-ins of the font table's Windows families rank as those
        {"Noto Color Emoji", 2},
        {"Noto Sans Symbols2", 2},
        {"Noto Sans Deseret", 2},
        {"Noto Sans CJK SC", 1},
        {"Caladea", 1},
    };
    std::vector<FakeFamily> families;
    for (const auto& c : cases)
        families.push_back({c.family});
    const FakeDb db(families);
    // An empty main family, so no family is ranked as main and each goodness is read on its own.
    const FontMatch match("", db);
    std::map<QString, int> goodness;
    for (const auto& fn : match.allFonts())
        goodness[fn->family] = fn->goodness;
    for (const auto& c : cases)
        EXPECT_EQ(goodness.at(c.family), c.goodness) << c.family;
}

TEST(FontMatch, PrefixStartsNoFamily)
{
    struct Case
    {
        std::vector<FakeFamily> families;
        std::string prefix;
        const char* why;
    };
    // The prefix widens with the family count (seven families still fit one digit, eight need
    // two), candidates are zero-padded to that width, and the first candidate starting no family
    // name wins whatever the family order.
    const Case cases[] = {
        {{}, "0", "no families"},
        {named({"A", "B", "C", "D", "E", "F", "G"}), "0", "7 families: one digit"},
        {named({"A", "B", "C", "D", "E", "F", "G", "H"}), "00", "8 families: two digits"},
        {named({"00A", "B", "C", "D", "E", "F", "G", "H"}), "01", "zero-padded candidates"},
        {named({"0A", "B", "C", "D", "E"}), "1", "a family starting with 0"},
        {named({"9A", "B", "C", "D", "E"}), "0", "9 is beyond the 7 candidates"},
        {named({"0", "1", "2", "3", "4"}), "5", "the first free number"},
        {named({"1", "0", "2", "4", "3"}), "5", "order of families does not matter"},
    };
    for (const auto& c : cases) {
        const FakeDb db(c.families);
        EXPECT_EQ(FontMatch("", db).findPrefix(), c.prefix) << c.why;
    }
}

// The records are built on first use, from the families installed at construction: fonts the
// program installs later under its prefix stay out of the system lists.
TEST(FontMatch, BuildsOnFirstUseFromFamiliesAtConstruction)
{
    FakeDb db(named({"A", "B"}));
    FontMatch match("", db);
    EXPECT_EQ(db.nFamilyQueries, 0);
    EXPECT_EQ(match.findPrefix(), "0");
    // Added after construction, as the program's own font would be under prefix "0"; neither the
    // prefix nor the list sees it.
    db.list.push_back({"0Program"});
    EXPECT_EQ(match.findPrefix(), "0");
    EXPECT_EQ(db.nFamilyQueries, 0);
    EXPECT_EQ(order(match.allFonts()), (QStringList{"A", "B"}));
    // One writing-system query per family, made only when the list is first needed; the second
    // call reuses the result.
    EXPECT_EQ(db.nFamilyQueries, 2);
    EXPECT_EQ(order(match.allFonts()).size(), 2);
    EXPECT_EQ(db.nFamilyQueries, 2);
}

TEST(FontMatch, SysFontForRecordRemembersMissingCharacters)
{
    const FakeDb db({{"Latin One", {Ws::Latin}, U"AB"}, {"Latin Two", {Ws::Latin}, U"BC"}});
    FontMatch match("", db);
    struct Case
    {
        char32_t code;
        Ws ws;
        const char* family; // null: none
        bool flagged;
        const char* why;
    };
    const Case cases[] = {
        {'A', Ws::Latin, "Latin One", false, "first family that has it"},
        {'C', Ws::Latin, "Latin Two", false, "moves on to the next family"},
        {'D', Ws::Latin, nullptr, true, "none has it: the record is marked"},
        {'A', Ws::Thai, nullptr, false, "a writing system without families marks nothing"},
        {'A', Ws::Arabic, nullptr, false, "a writing system the system lacks marks nothing"},
    };
    for (const auto& c : cases) {
        auto cp = record(c.code);
        // A record is marked NO_SYSTEM_FONT only when its writing system has families and none of
        // them holds the character.
        const auto font = match.sysFontFor(cp, c.ws, 20);
        EXPECT_EQ(font ? font->family() : QString(), QString(c.family)) << c.why;
        EXPECT_EQ(cp.flags.have(uc::Cfg::NO_SYSTEM_FONT), c.flagged) << c.why;
        if (c.flagged) {
            // Reset so the count covers only the repeated call.
            db.nHasChar = 0;
            EXPECT_FALSE(match.sysFontFor(cp, c.ws, 20)) << c.why;
            EXPECT_EQ(db.nHasChar, 0) << "a marked record is answered without measuring";
        }
    }
}

TEST(FontMatch, SysFontsAndSharedFont)
{
    const FakeDb db({{"Third", {Ws::Latin, Ws::Greek, Ws::Cyrillic}, U"AX"},
                     {"First", {Ws::Latin}, U"AB"},
                     {"Segoe UI Symbol", {Ws::Latin, Ws::Symbol}, U"AB"},
                     {"Noto Sans", {Ws::Latin}, U"AC"}});
    FontMatch match("First", db);
    struct Case
    {
        char32_t cp;
        unsigned long long max;
        QStringList families;
        std::vector<int> goodness;
        bool hasMore;
    };
    // With max fonts asked, hasMore tells whether matching families remain: two of four gives
    // true, all four gives false, zero still gives true. The order is the ranked one: main family
    // First, then Segoe UI Symbol (goodness 2), Third, then Noto Sans (goodness 0).
    const Case cases[] = {
        {'A', 2, {"First", "Segoe UI Symbol"}, {1, 2}, true},
        {'A', 4, {"First", "Segoe UI Symbol", "Third", "Noto Sans"}, {1, 2, 1, 0}, false},
        {'A', 0, {}, {}, true},
        {'X', ~0ull, {"Third"}, {1}, false},
        {'Z', ~0ull, {}, {}, false},
    };
    for (const auto& c : cases) {
        const SysFonts r = match.allSysFonts(c.cp, Ws::Any, c.max);
        QStringList families;
        std::vector<int> goodness;
        for (const auto& f : r.fonts) {
            families << f.family;
            goodness.push_back(f.goodness);
        }
        EXPECT_EQ(families, c.families) << c.max;
        EXPECT_EQ(goodness, c.goodness) << c.max;
        EXPECT_EQ(r.hasMore, c.hasMore) << c.max;
    }
    // No family lists Thai, so nothing matches even though every family holds 'A'.
    EXPECT_TRUE(match.allSysFonts('A', Ws::Thai, 10).fonts.empty());

    // Both characters are in First, the main family, so both calls resolve to it.
    const auto b1 = match.sysFontFor(U'B', 30);
    const auto b2 = match.sysFontFor(U'A', 30);
    ASSERT_TRUE(b1);
    EXPECT_EQ(b1->family(), "First");
    EXPECT_EQ(b1, b2) << "same family and size: the same shared font";
    EXPECT_EQ(b1->styleStrategy(),
              QFont::NoFontMerging | QFont::PreferQuality | QFont::PreferOutline);
    const auto b3 = match.sysFontFor(U'A', 31);
    EXPECT_NE(b1, b3);
    EXPECT_EQ(b3->pointSize(), 31);
    // sysFontForTwo needs one family holding both characters: none has B and X together, while
    // Third has A and X.
    EXPECT_EQ(match.sysFontForTwo(U'B', U'X', 30), nullptr);
    EXPECT_EQ(match.sysFontForTwo(U'A', U'X', 30)->family(), "Third");
    EXPECT_EQ(match.sysFontFor(U'Z', 30), nullptr);
}

TEST(FontMatch, CjkListServesAllCjkSimplifiedFirst)
{
    const FakeDb db({{"Latin", {Ws::Latin}},
                     {"Korean", {Ws::Korean}},
                     {"Japanese Korean", {Ws::Japanese, Ws::Korean}},
                     {"Traditional", {Ws::TraditionalChinese}},
                     {"Simplified Big", {Ws::SimplifiedChinese, Ws::Latin, Ws::Greek}},
                     {"Simplified", {Ws::SimplifiedChinese}}});
    FontMatch match("", db);
    // Asking for Simplified Chinese brings in families of every CJK writing system: simplified
    // ones first, the single-system family ahead of the broader one.
    const auto& cjk = match.loadWs(Ws::SimplifiedChinese);
    EXPECT_TRUE(cjk.isPresent);
    EXPECT_EQ(order(cjk.fonts), (QStringList{"Simplified", "Simplified Big", "Japanese Korean",
                                             "Traditional", "Korean"}));
    // The Korean list takes no Chinese-only families.
    EXPECT_EQ(order(match.loadWs(Ws::Korean).fonts), (QStringList{"Korean", "Japanese Korean"}));
    EXPECT_FALSE(match.loadWs(Ws::Thai).isPresent);
    // A writing-system value outside the known ones is reported absent.
    EXPECT_FALSE(match.loadWs(Ws(99)).isPresent);
}

// The machine's own fonts.
TEST(FontMatch, InstalledFamilies)
{
    // No FakeDb: this FontMatch reads the real font database.
    FontMatch match("Cambria");
    ASSERT_FALSE(match.allFonts().empty());
    const auto prefix = QString::fromStdString(match.findPrefix());
    EXPECT_FALSE(prefix.isEmpty());
    // The prefix must start no family installed now, so fonts the program installs under it can't
    // be confused with system ones.
    for (const auto& family : QFontDatabase::families())
        EXPECT_FALSE(family.startsWith(prefix)) << family.toStdString();
    const auto font = match.sysFontFor(U'A', 20);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 20);
}
