/*
 * Tests the text side of the Unicode tables: sort keys built from an alphabet, version names,
 * dictionary keys for table rows, and finishTranslation, which fills each row's loc fields from
 * the global loc::dic. The dictionary and those loc fields are shared global state, so tests that
 * depend on them clear loc::dic and run finishTranslation themselves. The English fixture loads
 * the real English language and checks that every row gets a shown text, that sort keys follow the
 * alphabet, and that dating texts come out as expected.
 */
#include "uc/uc.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "CompletedData.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "core/u_SkewText.h"
#include "core/u_Strings.h"
#include "uc/UcLib.h"
#include "uc/UcOldInput.h"
#include "uc/UcTables.h"

namespace {

// A letter's rank is its index in the string, so in abcABC the ranks run from a=0 to C=5; a
// repeated letter keeps its last index.
std::unordered_map<char32_t, int> alphabet(std::u32string_view letters)
{
    std::unordered_map<char32_t, int> r;
    for (size_t i = 0; i < letters.size(); ++i)
        r[letters[i]] = int(i);
    return r;
}

std::vector<int16_t> keyOf(const uc::SortKey& key)
{
    return {std::begin(key), std::end(key)};
}

// Slots past the given ranks are filled with -1, which the tests treat as unused.
std::vector<int16_t> expectedKey(std::initializer_list<int16_t> ranks)
{
    std::vector<int16_t> r(ranks);
    r.resize(uc::SORT_KEY_LEN, -1);
    return r;
}

// In "Ab" with quotes, the quote is unknown and comes before any letter, so telltale becomes 1,
// and A and b give ranks 3 and 1. In a-b c the unknown characters come after a letter and are
// skipped without a telltale.
TEST(SortKey, Build)
{
    auto abc = alphabet(U"abcABC");
    struct Case
    {
        std::u32string_view text;
        std::vector<int16_t> key;
        uint8_t telltale;
        const char* why;
    } cases[]{
        {U"cab", expectedKey({2, 0, 1}), 0, "ranks in order"},
        {U"a-b c", expectedKey({0, 1, 2}), 0, "unknown characters after a letter: no telltale"},
        {U"1 abc", expectedKey({0, 1, 2}), 1, "a digit before the first letter"},
        {U"\"Ab\"", expectedKey({3, 1}), 1, "a quotation mark before the first letter"},
        {U"xyz", expectedKey({}), 1, "nothing known"},
        {U"", expectedKey({}), 0, "empty"},
    };
    for (auto& c : cases) {
        uc::SortKey key;
        uint8_t telltale = 0;
        uc::buildSortKey(c.text, abc, key, telltale);
        EXPECT_EQ(keyOf(key), c.key) << c.why;
        EXPECT_EQ(telltale, c.telltale) << c.why;
    }

    // Fifty b's would overflow the key, so it is cut at SORT_KEY_LEN ranks.
    std::u32string longText(50, U'b');
    uc::SortKey key;
    uint8_t telltale = 0;
    uc::buildSortKey(longText, abc, key, telltale);
    EXPECT_EQ(keyOf(key), std::vector<int16_t>(uc::SORT_KEY_LEN, 1)) << "at most 40 ranks";
}

// Unicode versions get a v in techName while emoji versions keep their e. link() takes an optional
// prefix, and its bare form finds the same version again. flexedName drops a trailing .0.
TEST(Versions, Names)
{
    auto& v151 = *uc::findVersion("15.1");
    auto& v150 = *uc::findVersion("15.0");
    auto& e131 = *uc::findVersion("e13.1");
    EXPECT_EQ(v151.techName(), "v15.1");
    EXPECT_EQ(e131.techName(), "e13.1");
    EXPECT_EQ(v151.link(), u8"15.1");
    EXPECT_EQ(e131.link(u8"pv:"), u8"pv:e13.1");
    EXPECT_EQ(uc::findVersion(str::asSv(e131.link())), &e131);
    EXPECT_EQ(v150.flexedName(), u8"15");
    EXPECT_EQ(v151.flexedName(), u8"15.1");

    // With only these two keys present, an emoji version fills the EmojiV template with its number
    // as {1}. An absent key, as for termName here, shows as the key in brackets.
    loc::dic.clear();
    loc::dic.add("Prop.Bullet.EmojiV", u8"Emoji {1}");
    loc::dic.add("Prop.Head.Uc", u8"Unicode {1}");
    EXPECT_EQ(v151.locName(), u8"15.1");
    EXPECT_EQ(e131.locName(), u8"Emoji 13.1");
    EXPECT_EQ(v151.locLongName(), u8"Unicode 15.1");
    EXPECT_EQ(e131.termName(), u8"[TermCat.Ev]");
}

// Keys join table, row id and field with dots; blocks use their starting code point in hex, and
// bidi classes sit under Prop.Bidi.
TEST(Translation, KeysOfRows)
{
    char buf[40];
    uc::scriptInfo[0].printfLocKeyN(buf, sizeof(buf), "Name");
    EXPECT_STREQ(buf, "Script.Zyyy.Name");
    uc::blocks[0].printfLocKeyN(buf, sizeof(buf), "Text");
    EXPECT_STREQ(buf, "Block.0000.Text");
    uc::findScript("Latn")->printfLocKeyStockN(buf, sizeof(buf));
    EXPECT_STREQ(buf, "Block.Stock.Latn");
    uc::findCategory("Lu")->printfLocKeyN(buf, sizeof(buf), "Name");
    EXPECT_STREQ(buf, "CharCat.Lu.Name");
    uc::bidiClassInfo[0].printfLocKeyN(buf, sizeof(buf), "Short");
    EXPECT_STREQ(buf, "Prop.Bidi.DIR.Short");
    uc::findTerm("velmar")->printfLocKeyN(buf, sizeof(buf), "Name");
    EXPECT_STREQ(buf, "Term.velmar.Name");
}

const uc::Block& blockAt(char32_t start)
{
    auto* r = std::find_if(std::begin(uc::blocks), std::end(uc::blocks),
                           [start](auto& b) { return b.startingCp == start; });
    EXPECT_NE(r, std::end(uc::blocks));
    return *r;
}

// Dictionary and alphabet made for one test; finishTranslation runs on the real tables
TEST(Translation, StockNamesAndBorrowedDescriptions)
{
    // Blocks flagged STOCK_NAME are named from their script's Block.Stock template, with the
    // series letter as {1}. Basic Latin has no such flag and no Name key, so it shows in brackets.
    // Mero and Sogo borrow the Text of Merc and Sogd.
    loc::dic.clear();
    loc::dic.add("Block.Stock.Latn", u8"Latin ext. {1}");
    loc::dic.add("Script.Merc.Text", u8"cursive text");
    loc::dic.add("Script.Sogd.Text", u8"Sogdian text");
    uc::finishTranslation(alphabet(U"abc"), loc::EngTerms::NONE, U"", {});
    auto& latinA = blockAt(0x0100);
    ASSERT_TRUE(latinA.flags.have(uc::Bfg::STOCK_NAME));
    EXPECT_EQ(latinA.loc.name, u8"Latin ext. A");
    EXPECT_EQ(blockAt(0x0180).loc.name, u8"Latin ext. B");
    EXPECT_EQ(blockAt(0x0000).loc.name, u8"[Block.0000.Name]");

    EXPECT_EQ(uc::findScript("Mero")->loc.description, u8"cursive text");
    EXPECT_EQ(uc::findScript("Sogo")->loc.description, u8"Sogdian text");
    EXPECT_EQ(uc::findScript("Latn")->loc.description, u8"[Script.Latn.Text]");
}

TEST(Translation, Ellipsis)
{
    loc::dic.clear();
    // The ellipsis string lists blocks by starting code point, here U+0080 and U+0180, and only
    // those blocks get hasEllipsis.
    uc::finishTranslation(alphabet(U"abc"), loc::EngTerms::NONE, U"\u0080\u0180", {});
    EXPECT_TRUE(blockAt(0x0080).loc.hasEllipsis);
    EXPECT_TRUE(blockAt(0x0180).loc.hasEllipsis);
    EXPECT_FALSE(blockAt(0x0100).loc.hasEllipsis);
}

uc::Term makeTerm(uc::EcTermCat cat, std::u8string_view name, std::u8string_view engName = {})
{
    uc::Term t;
    t.ecCat = cat;
    t.engName = engName;
    t.loc.name = name;
    return t;
}

// With SOME, text in parentheses is skipped, so bb (zz) keys as bb. An em dash ends the key in
// NONE mode. With ALL, the key comes from engName, where zz (a) gives 3, 3 and the localized name
// is not used.
TEST(Translation, TermSortKeys)
{
    auto abc = alphabet(U"abcz");
    struct Case
    {
        std::u8string_view name, engName;
        loc::EngTerms mode;
        std::vector<int16_t> key;
    } cases[]{
        {u8"cab", u8"zz", loc::EngTerms::NONE, expectedKey({2, 0, 1})},
        {u8"bb (zz)", {}, loc::EngTerms::SOME, expectedKey({1, 1})},
        {u8"bb—az", {}, loc::EngTerms::NONE, expectedKey({1, 1})},
        {u8"xy", {}, loc::EngTerms::NONE, expectedKey({})},
        {u8"cab", u8"zz (a)", loc::EngTerms::ALL, expectedKey({3, 3})},
    };
    for (auto& c : cases) {
        auto t = makeTerm(uc::EcTermCat::SCRIPTS, c.name, c.engName);
        uc::buildTermSortKey(t, abc, c.mode);
        EXPECT_EQ(keyOf(t.loc.sortKey), c.key) << std::string(c.name.begin(), c.name.end());
    }
}

TEST(Translation, TermRuns)
{
    using Cat = uc::EcTermCat;
    uc::Term list[]{
        makeTerm(Cat::ENCODING, u8"c"),      makeTerm(Cat::ENCODING, u8"a"),
        makeTerm(Cat::SERIALIZATION, u8"z"), makeTerm(Cat::SERIALIZATION, u8"b"),
        makeTerm(Cat::SCRIPTS, u8"xx"),      makeTerm(Cat::SCRIPTS, u8"b"),
        makeTerm(Cat::SCRIPTS, u8"x"),       makeTerm(Cat::SCRIPTS, u8"a"),
        makeTerm(Cat::HIDDEN, u8"c"),        makeTerm(Cat::HIDDEN, u8"a"),
    };
    auto abc = alphabet(U"abcz");
    std::vector<const uc::Term*> ptrs;
    for (auto& t : list) {
        uc::buildTermSortKey(t, abc, loc::EngTerms::NONE);
        ptrs.push_back(&t);
    }
    // Each run of one category is sorted by key only when that category sorts by name, so the
    // encoding terms a and c swap while the serialization terms keep their places.
    uc::sortTermRuns(ptrs);
    std::vector<int> order;
    for (auto* p : ptrs)
        order.push_back(int(p - list));
    // "xx" and "x" know no letter: equal keys, smallest, and they keep their order;
    // serialization and the unlisted category stay as they are
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 3, 4, 6, 7, 5, 8, 9}));
}

} // namespace

namespace {

// A missing translation shows as its key in square brackets, so empty or bracketed text counts as
// not shown.
bool isShown(std::u8string_view s)
{
    return !s.empty() && !(s.starts_with(u8"[") && s.ends_with(u8"]"));
}

// Loads the English language from GLYPHARY_LANGUAGES_DIR and runs finishTranslation with its
// alphabet, English-terms mode, ellipsis blocks and alphabet fixup, so each test sees fully
// translated tables; TearDown unloads the language.
class English : public CompletedData
{
protected:
    void SetUp() override
    {
        CompletedData::SetUp();
        ASSERT_TRUE(
            loc::parseLang(fLang, std::filesystem::path(GLYPHARY_LANGUAGES_DIR) / "English"));
        fLang.forceLoad();
        uc::finishTranslation(fLang.alphaSort, fLang.engTerms, fLang.ellipsis.blocks,
                              fLang.alphaFixup);
    }
    void TearDown() override { fLang.unload(); }

    loc::Lang fLang;
};

TEST_F(English, EveryRowHasItsTexts)
{
    for (auto& s : uc::scriptInfo) {
        if (!s.flags.have(uc::Sfg::KEY_ONLY)) {
            EXPECT_TRUE(isShown(s.loc.name)) << s.id << ": " << str::asSv(s.loc.name);
        }
        if (!s.flags.have(uc::Sfg::NO_LANGS)) {
            EXPECT_TRUE(isShown(s.loc.langs)) << s.id << ": " << str::asSv(s.loc.langs);
        }
        // A note is required only where the dating asks for a custom one.
        if (s.dating.needsCustomNote()) {
            EXPECT_TRUE(isShown(s.loc.note)) << s.id << ": " << str::asSv(s.loc.note);
        }
    }
    auto place = [](std::string_view key) {
        auto dicKey = "Prop.LangLoc." + std::string(key);
        EXPECT_TRUE(isShown(loc::dic.get(dicKey).text)) << dicKey;
    };
    for (auto& s : uc::scriptInfo)
        for (uint32_t i = 0; i < s.langs.nPlaces; ++i)
            place(s.langs.places[i]);
    for (auto& side : uc::sideLangInfo)
        for (uint64_t i = 0; i < side.nLocations; ++i)
            place(side.locations[i]);
    for (auto& b : uc::blocks) {
        EXPECT_TRUE(isShown(b.loc.name))
            << std::hex << unsigned(b.startingCp) << ": " << str::asSv(b.loc.name);
        // A first slot of -1 would mean no letter of the name is in the alphabet. Telltales must
        // stay zero, so no block name may start with an unknown character.
        EXPECT_NE(b.loc.sortKey[0], -1) << str::asSv(b.loc.name);
        EXPECT_EQ(b.loc.telltales, 0) << str::asSv(b.loc.name);
    }
    for (auto& c : uc::categoryInfo)
        EXPECT_TRUE(isShown(c.loc.name)) << c.id;
    for (auto& b : uc::bidiClassInfo) {
        EXPECT_TRUE(isShown(b.loc.name)) << b.id;
        EXPECT_TRUE(isShown(b.loc.shortName)) << b.id;
    }
    for (auto& t : uc::terms) {
        EXPECT_TRUE(isShown(t.loc.name)) << t.key;
        EXPECT_NE(t.loc.sortKey[0], -1) << t.key;
    }
    for (auto& br : uc::breakInfo) {
        auto key = "Brk." + std::string(br.id) + ".Name";
        EXPECT_TRUE(isShown(loc::dic.get(key).text)) << key;
    }
    for (auto& tc : uc::termCats)
        EXPECT_TRUE(isShown(loc::dic.get(tc.locKey).text)) << tc.locKey;
    for (auto& v : uc::allVersions().subspan(1)) {
        EXPECT_TRUE(isShown(v.locName())) << v.techName();
        EXPECT_TRUE(isShown(v.locLongName())) << v.techName();
        EXPECT_TRUE(isShown(v.termName())) << v.techName();
    }
    auto oldProp = [](std::string_view family, std::string_view word) {
        auto key = "OldComp.Prop." + std::string(family) + "." + std::string(word);
        EXPECT_TRUE(isShown(loc::dic.get(key).text)) << key;
    };
    for (auto& comp : uc::old::allInfo()) {
        EXPECT_TRUE(isShown(comp.locName())) << comp.key;
        oldProp("Country", uc::old::countryInfo[comp.ecCountry]);
        oldProp("Type", uc::old::typeInfo[comp.ecType]);
        // A zero graphics, colour or sales value means none, so no key is checked for it.
        if (comp.ecGraphics)
            oldProp("Graphics", uc::old::graphicsInfo[comp.ecGraphics]);
        if (comp.ecColor)
            oldProp("Color", uc::old::colorInfo[comp.ecColor]);
        if (comp.ecSales)
            oldProp("Sales", uc::old::salesInfo[comp.ecSales]);
        // Bit i of charTypes selects entry i of charTypeInfo.
        for (size_t i = 0; i < std::size(uc::old::charTypeInfo); ++i) {
            if (comp.charTypes & (1u << i))
                oldProp("Chars", uc::old::charTypeInfo[i]);
        }
    }
    for (auto& node : uc::allLibNodes()) {
        if (node.flags.have(uc::Lfg::TRANSLATE)) {
            auto title = node.viewableTitle(uc::TitleMode::NAME).toStdString();
            EXPECT_TRUE(isShown(str::asU8sv(title))) << title;
        }
    }
}

TEST_F(English, Names)
{
    auto nameAt = [](char32_t start) {
        for (auto& b : uc::blocks) {
            if (b.startingCp == start)
                return std::string(str::asSv(b.loc.name));
        }
        return std::string();
    };
    EXPECT_EQ(nameAt(0x0000), "Basic Latin");
    EXPECT_EQ(nameAt(0x0100), "Latin Extended-A");
    EXPECT_EQ(nameAt(0x20000), "CJK Unified Ideographs Extension B");
    EXPECT_EQ(str::asSv(uc::findScript("Latn")->loc.name), "Latin");
    EXPECT_EQ(str::asSv(uc::findCategory("Lu")->loc.name), "Letter/uppercase");
}

TEST_F(English, StockNamesSortUnderTheirScript)
{
    auto& latin = *uc::findScript("Latn");
    ASSERT_NE(latin.mainBlock, nullptr);
    for (auto& b : uc::blocks) {
        if (b.alphaKey.ecScript == uc::EcScript::Latn) {
            // Every Latin block shares the sort key of the script's main block, so all of them
            // sort together under it.
            EXPECT_EQ(keyOf(b.loc.sortKey), keyOf(latin.mainBlock->loc.sortKey))
                << str::asSv(b.loc.name);
        }
    }
    // The alphabet decides: A before B before C, whatever the case
    auto keyOfName = [](std::string_view name) {
        for (auto& b : uc::blocks) {
            if (str::asSv(b.loc.name) == name)
                return keyOf(b.loc.sortKey);
        }
        return std::vector<int16_t>();
    };
    EXPECT_LT(keyOfName("Arrows"), keyOfName("Basic Latin"));
    EXPECT_LT(keyOfName("Basic Latin"), keyOfName("Cherokee"));
}

TEST_F(English, TermsSortedWithinCategories)
{
    for (size_t i = 1; i < std::size(uc::sortedTerms); ++i) {
        auto *prev = uc::sortedTerms[i - 1], *cur = uc::sortedTerms[i];
        if (prev->ecCat != cur->ecCat)
            continue;
        // termCats is indexed only below HIDDEN. In name-sorted categories a pair is out of order
        // when isTermLess puts the later term first. Other runs must keep table order, which shows
        // as rising pointers.
        if (cur->ecCat < uc::EcTermCat::HIDDEN && uc::termCats[int(cur->ecCat)].sortByName) {
            EXPECT_FALSE(uc::isTermLess(cur, prev)) << prev->key << " " << cur->key;
        } else {
            EXPECT_LT(prev, cur) << "unsorted runs keep table order";
        }
    }
}

TEST_F(English, DatingExamples)
{
    uc::DatingLoc dl;
    auto text = [](const char* key) { return std::u8string_view(loc::dic.get(key).text); };
    dl.yBc = text("Dating.Name.YBc");
    dl.century = text("Dating.Name.Century");
    dl.centuryBc = text("Dating.Name.CenturyBc");
    dl.firstInsc = text("Dating.StdComment.FirstInsc");
    for (int i = 1; i <= uc::DatingLoc::MAX_CENTURY; ++i)
        dl.centuries[i] = text(("Dating.Century." + std::to_string(i)).c_str());
    auto& grek = *uc::findScript("Grek");
    EXPECT_EQ(str::asSv(grek.dating.wikiText(dl, grek.loc.note)),
              "9th century BC (adapted from the Phoenician alphabet), 8th century BC (first "
              "inscriptions)");
    // A range gives both ordinals with the century word once, as in 2nd–4th century. A year of
    // -300 prints as 300 followed by the BC text.
    EXPECT_EQ(str::asSv(uc::Dating{uc::DatingKind::CENTURY_RANGE, 2, 4}.wikiText(dl, {})),
              "2nd–4th century");
    EXPECT_EQ(str::asSv(uc::Dating{uc::DatingKind::YEAR, -300}.wikiText(dl, {})), "300 BC");
}

} // namespace
