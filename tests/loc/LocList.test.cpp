#include "loc/LocList.h"

#include "FmSample.h"
#include "loc/LocDic.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

void writeFile(const fs::path& path, std::string_view content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A program folder whose "Languages" is a copy of the fixture tree, with the one
// translation file that the build makes
class LangTree : public ::testing::Test
{
protected:
    QTemporaryDir fTmp;
    fs::path fRoot;
    loc::LangList fLangs;

    void SetUp() override
    {
        fRoot = fs::path(fTmp.path().toStdString());
        fs::copy(fs::path(GLYPHARY_TEST_FIXTURES) / "Languages", fRoot / "Languages",
                 fs::copy_options::recursive);
        fs::copy_file(GLYPHARY_ALPHA_QM, fRoot / "Languages/Alpha/alpha.qm");
    }

    void TearDown() override
    {
        // Languages of this test go away with it; so must the current mark
        if (loc::currLang)
            loc::currLang->unload();
        loc::activeFmtLocale = &loc::DefaultLocale::INST;
    }

    const loc::Lang& lang(std::u8string_view code)
    {
        for (auto& p : fLangs) {
            if (p->code == code)
                return *p;
        }
        throw std::logic_error("no such language");
    }
};

} // namespace

TEST(LocList, BuiltInSettingsBeforeActivation)
{
    EXPECT_EQ(loc::currLang, nullptr);
    EXPECT_EQ(loc::activeFmtLocale, &loc::DefaultLocale::INST);
    EXPECT_EQ(loc::active::engTerms, loc::EngTerms::NONE);
    EXPECT_EQ(loc::active::punctuation.keyValueColon, "");
    EXPECT_EQ(loc::active::numfmt.moreless.less, "");
    EXPECT_EQ(loc::active::numfmt.decPoint, u'.');
    EXPECT_TRUE(loc::active::numfmtHelp.decPoint.empty());
    // Code writing numbers takes the first format without checking
    ASSERT_EQ(loc::active::numfmt.imprecise.size(), 1u);
    EXPECT_EQ(loc::active::numfmt.imprecise[0].text, "{1}");
    EXPECT_EQ(loc::active::numfmt.imprecise[0].frac, loc::FracPolicy::NEVER);
}

TEST_F(LangTree, CollectsValidFoldersSortedByFoldedName)
{
    testing::internal::CaptureStdout();
    fLangs.collect(fRoot);
    auto out = testing::internal::GetCapturedStdout();

    ASSERT_EQ(fLangs.size(), 2u);
    // "alpha" sorts before "Beta" only when folded
    EXPECT_EQ(fLangs[0]->code, u8"ALPHA");
    EXPECT_EQ(fLangs[0]->international, u8"alpha");
    EXPECT_EQ(fLangs[1]->code, u8"BETA");
    EXPECT_EQ(fLangs[1]->native, u8"Bêta");
    // One line per language read, in the order of the folder listing
    EXPECT_TRUE(out == "Loaded lang ALPHA\nLoaded lang BETA\n" ||
                out == "Loaded lang BETA\nLoaded lang ALPHA\n")
        << out;
    EXPECT_EQ(fLangs[0]->iniPath, fRoot / "Languages/Alpha/lang.ini");
    // Alpha's translation loads; Beta's file is broken, which leaves it without one
    EXPECT_NE(fLangs[0]->translator, nullptr);
    EXPECT_EQ(fLangs[1]->translator, nullptr);

    EXPECT_EQ(fLangs.byPtr(fLangs[1].get()), 1);
    EXPECT_EQ(fLangs.byPtr(nullptr), -1);
    loc::Lang stranger;
    EXPECT_EQ(fLangs.byPtr(&stranger), -1);
    EXPECT_EQ(fLangs.lastStamp(), 7);
}

TEST_F(LangTree, OddFoldersAndMissingTree)
{
    // Folder names differing in case are separate languages with one code
    for (auto name : {"ru", "Ru"}) {
        writeFile(fRoot / "Languages" / name / "lang.ini", "");
        writeFile(fRoot / "Languages" / name / "locale.xml", "<locale international='Russian'/>");
    }
    fLangs.collect(fRoot);
    int nRu = 0;
    for (auto& p : fLangs)
        nRu += (p->code == u8"RU");
    EXPECT_EQ(nRu, 2);
    EXPECT_EQ(fLangs.size(), 4u);

    loc::LangList none;
    none.collect(fRoot / "nowhere");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.lastStamp(), 0);
    EXPECT_EQ(none.findStarting("aa", "aa", 0), nullptr);
    none.loadStarting("aa", 0);
    EXPECT_EQ(loc::currLang, nullptr);
}

TEST_F(LangTree, FindStartingWithStamps)
{
    fLangs.collect(fRoot);
    auto* alpha = &lang(u8"ALPHA"); // stamp 5, triggers aa, xx
    auto* beta = &lang(u8"BETA");   // stamp 7, trigger bb
    struct Case
    {
        std::string_view system, wanted;
        int stamp;
        const loc::Lang* expected;
    };
    const Case cases[]{
        {"bb", "aa", 5, beta},  // a newer system translation wins once
        {"bb", "aa", 7, alpha}, // then the saved choice counts
        {"zz", "xx", 7, alpha}, // any trigger language
        {"bb", "zz", 7, beta},  // the system language without stamp
        {"zz", "zz", 0, alpha}, // no match, no "en": the first
    };
    for (auto& c : cases) {
        EXPECT_EQ(fLangs.findStarting(c.system, c.wanted, c.stamp), c.expected)
            << c.system << ' ' << c.wanted << ' ' << c.stamp;
    }
    EXPECT_EQ(fLangs.byIso("aa", 5), nullptr); // stamp must be strictly greater
    EXPECT_EQ(fLangs.byIso("aa", 4), alpha);
    EXPECT_TRUE(alpha->hasMainLang("aa"));
    EXPECT_FALSE(alpha->hasMainLang("AA"));
    EXPECT_FALSE(alpha->hasMainLang("xx"));
    EXPECT_TRUE(alpha->hasTriggerLang("xx"));
}

TEST(LocList, ReadsLocaleDescription)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(
<locale native="N" international="Intl" eng-terms="3">
  <alpha-sort><alp>abc</alp><alp>ABC</alp><alp follow="true">d_e</alp></alpha-sort>
  <alpha-fixup><blk start="41" target="ÄB"/><blk start="41" target="C"/><blk start=""/></alpha-fixup>
  <ellipsis>
    <blk start="1f600xyz"/><blk start="0x1F600"/><blk start="1F600"/>
    <blk start=""/><blk start="123456789"/><blk start="000000041"/>
  </ellipsis>
  <wiki-templates><tmpl name="t">one</tmpl><tmpl name="t">two</tmpl><tmpl>none</tmpl></wiki-templates>
  <num-format dec-point="," thou-point="😀">
    <imprecise>
      <fmt shift="3" text="{1} thousand" frac="Never"/>
      <fmt shift="262" bigger-unit="x" frac="except1"/>
    </imprecise>
    <moreless phase="UNIT"/>
  </num-format>
  <ordinal-rules>
    <channel name="ord" one="#st"><rule outcome="one"/></channel>
    <channel name="ord" one="#x"><rule outcome="one"/></channel>
    <channel one="#y"/>
  </ordinal-rules>
  <rename-altcode><ren src="Alt" dest="Option"/><ren src="Ctrl" dest=""/></rename-altcode>
</locale>)"));
    loc::Lang lang;
    lang.code = u8"XY";
    loc::readLocale(lang, doc.child("locale"), "/langs/XY");

    EXPECT_EQ(lang.engTerms, loc::EngTerms::SOME);
    EXPECT_EQ(lang.internationalFolded, U"intl");
    EXPECT_EQ(lang.triggerLangs, std::vector<std::string>{"!XY"});

    const std::unordered_map<char32_t, int> alpha{{U'a', 0}, {U'A', 0}, {U'b', 1}, {U'B', 1},
                                                  {U'c', 2}, {U'C', 2}, {U'd', 3}, {U'e', 5}};
    EXPECT_EQ(lang.alphaSort, alpha);
    EXPECT_EQ(lang.alphaFixup, (std::unordered_map<char32_t, std::u32string>{{0x41, U"C"}}));
    // 0x... reads its leading zero; over 32 bits is skipped; sorted, duplicates kept
    EXPECT_EQ(lang.ellipsis.blocks, (std::u32string{0, 0x41, 0x1F600, 0x1F600}));
    EXPECT_EQ(lang.ellipsis.text, u8"...");
    EXPECT_EQ(lang.wikiTemplates, (std::map<std::string, std::string, std::less<>>{{"t", "two"}}));

    auto& nf = lang.numfmt;
    EXPECT_EQ(nf.decPoint, u',');
    EXPECT_EQ(nf.thouPoint, u' '); // beyond the BMP
    EXPECT_EQ(nf.thouMinLength, 1u);
    EXPECT_EQ(nf.thouMinLengthDense, 1u);
    ASSERT_EQ(nf.imprecise.size(), 3u);
    EXPECT_EQ(nf.imprecise[0].shift, 0);
    EXPECT_EQ(nf.imprecise[0].text, "{1}");
    EXPECT_EQ(nf.imprecise[0].frac, loc::FracPolicy::NEVER);
    EXPECT_EQ(nf.imprecise[1].text, "{1} thousand");
    EXPECT_EQ(nf.imprecise[1].frac, loc::FracPolicy::AVOID); // words are case-sensitive
    EXPECT_EQ(nf.imprecise[2].shift, 6);                     // low 8 bits of 262
    EXPECT_EQ(nf.imprecise[2].biggerUnit, "x");
    EXPECT_EQ(nf.imprecise[2].frac, loc::FracPolicy::EXCEPT1);
    EXPECT_EQ(nf.moreless.phase, loc::MoreLessPhase::RAW);
    EXPECT_EQ(nf.moreless.less, "<{1}");

    ASSERT_EQ(lang.ordChannels.size(), 1u);
    auto* ord = lang.ordChannel("ord");
    ASSERT_NE(ord, nullptr);
    EXPECT_EQ(ord->fmt(1), u8"1st"); // the first channel of a name counts
    EXPECT_EQ(lang.ordChannel(""), nullptr);

    EXPECT_EQ(lang.renameAltCodeSv("Alt"), "Option");
    EXPECT_EQ(lang.renameAltCodeSv("Ctrl"), "Ctrl");
}

TEST(LocList, DefaultsWithoutDescription)
{
    struct Case
    {
        const char* xml;
        uint32_t thouMinLength, thouMinLengthDense;
        loc::EngTerms engTerms;
    };
    const Case cases[]{
        {"<other native='x'/>", 1, 1, loc::EngTerms::SOME}, // no "locale" root
        {"<locale eng-terms='2'><num-format thou-min-length='5'/></locale>", 5, 5,
         loc::EngTerms::ALL},
        {"<locale eng-terms='0'><num-format thou-min-length-dense='7' dec-point=''/></locale>", 1,
         7, loc::EngTerms::NONE},
    };
    for (auto& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        loc::Lang lang;
        loc::readLocale(lang, doc.child("locale"), "/x");
        EXPECT_EQ(lang.numfmt.thouMinLength, c.thouMinLength) << c.xml;
        EXPECT_EQ(lang.numfmt.thouMinLengthDense, c.thouMinLengthDense) << c.xml;
        EXPECT_EQ(lang.engTerms, c.engTerms) << c.xml;
        EXPECT_EQ(lang.numfmt.decPoint, u'.') << c.xml;
        EXPECT_EQ(lang.numfmt.imprecise.size(), 1u) << c.xml;
        EXPECT_EQ(lang.punctuation.keyValueColon, "::::::") << c.xml;
        EXPECT_EQ(lang.punctuation.to, "->->->") << c.xml;
        EXPECT_EQ(lang.numfmt.moreless.more, ">{1}") << c.xml;
        EXPECT_EQ(lang.numfmt.percent.space, true) << c.xml;
        EXPECT_EQ(lang.design.allowItalic, true) << c.xml;
        EXPECT_EQ(lang.ellipsis.text, u8"...") << c.xml;
        EXPECT_EQ(lang.cardinal.ofUint(1), loc::Plural::OTHER) << c.xml;
    }
}

namespace {

struct Counter : public loc::Subject
{
    int count = 0;
    Counter()
    {
        loc::man.add(*this);
        count = 0; // a manager that translated before calls new subjects at once
    }
    ~Counter() override { loc::man.erase(this); }
    void translateMe() override { ++count; }
};

std::u8string_view textOf(std::string_view key)
{
    auto* t = loc::dic.getIf(key);
    return t ? std::u8string_view(t->text) : u8"(none)";
}

QString hello()
{
    return QCoreApplication::translate("Sample", "Hello");
}

} // namespace

TEST_F(LangTree, ActivationSwapsLanguageState)
{
    fLangs.collect(fRoot);
    auto& alpha = lang(u8"ALPHA");
    auto& beta = lang(u8"BETA");
    Counter counter;

    alpha.forceLoad();
    EXPECT_EQ(loc::currLang, &alpha);
    EXPECT_EQ(loc::activeFmtLocale, &alpha);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(textOf("Sample.Ui.btGo"), u8"Go");
    EXPECT_EQ(hello(), "Alpha hello");
    EXPECT_EQ(loc::active::numfmt.decPoint, u',');
    EXPECT_EQ(loc::active::numfmtHelp.decPoint, ",");
    EXPECT_EQ(loc::active::numfmtHelp.thouPoint, ".");
    EXPECT_EQ(loc::active::punctuation.keyValueColon, ": ");
    EXPECT_EQ(loc::active::punctuation.uniformComma, ",,,,,,");
    EXPECT_EQ(loc::active::engTerms, loc::EngTerms::ALL);
    EXPECT_EQ(loc::activeFmtLocale->cardinalRule().ofUint(3), loc::Plural::OTHER);

    // Beta has no translator and names a debugging dictionary that does not exist
    beta.load();
    EXPECT_EQ(loc::currLang, &beta);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(textOf("Sample.Ui.btGo"), u8"Vai");
    EXPECT_EQ(hello(), "Hello");
    EXPECT_EQ(loc::active::numfmtHelp.decPoint, ".");
    EXPECT_EQ(loc::active::numfmtHelp.thouPoint, " ");
    EXPECT_EQ(loc::active::punctuation.keyValueColon, "::::::");
    EXPECT_EQ(loc::active::engTerms, loc::EngTerms::SOME);
    EXPECT_EQ(loc::activeFmtLocale->cardinalRule().ofUint(3), loc::Plural::FEW);

    alpha.load();
    EXPECT_EQ(hello(), "Alpha hello");
    alpha.unload();
    EXPECT_EQ(loc::currLang, nullptr);
    EXPECT_EQ(hello(), "Hello");

    // At exit the translators go while the application object still exists
    alpha.load();
    fLangs.releaseTranslators();
    EXPECT_EQ(alpha.translator, nullptr);
    EXPECT_EQ(hello(), "Hello");
}

TEST_F(LangTree, LoadOfCurrentDoesNothingForceLoadRereads)
{
    fLangs.collect(fRoot);
    auto& alpha = lang(u8"ALPHA");
    Counter counter;
    alpha.load();
    writeFile(fRoot / "Languages/Alpha/lang.ini", "[Sample.Ui]\nbtGo=Go again\n");
    alpha.load();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(textOf("Sample.Ui.btGo"), u8"Go");
    alpha.forceLoad();
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(textOf("Sample.Ui.btGo"), u8"Go again");
    EXPECT_EQ(hello(), "Alpha hello"); // translator reinstalled
}

TEST_F(LangTree, DebugDictionaryIsFoundInLanguageFolder)
{
    auto dir = fRoot / "Languages/Dbg";
    writeFile(dir / "locale.xml", "<locale><debug ini='dbg.ini'/></locale>");
    writeFile(dir / "lang.ini", "K=main");
    writeFile(dir / "dbg.ini", "K=debug");
    writeFile(fRoot / "dbg.ini", "K=working folder");
    auto oldCwd = fs::current_path();
    fs::current_path(fRoot);
    fLangs.collect(fRoot);
    lang(u8"DBG").forceLoad();
    fs::current_path(oldCwd);
    EXPECT_EQ(textOf("K"), u8"debug");
}

TEST_F(LangTree, RetranslatesFormsBackAndForth)
{
    fLangs.collect(fRoot);
    auto& alpha = lang(u8"ALPHA");
    auto& beta = lang(u8"BETA");
    FmSample form;
    loc::man.add(form);

    struct Expected
    {
        const loc::Lang& lang;
        const char *title, *button, *tip, *action, *tab;
    };
    const Expected steps[]{
        {alpha, "Alpha window", "Go", "Go now", "Run", "First"},
        {beta, "Beta window", "Vai", "Vai ora", "Corri", "Primo"},
        {alpha, "Alpha window", "Go", "Go now", "Run", "First"},
    };
    for (auto& x : steps) {
        x.lang.load();
        EXPECT_EQ(form.windowTitle(), x.title);
        EXPECT_EQ(form.btGo->text(), x.button);
        EXPECT_EQ(form.btGo->toolTip(), x.tip);
        EXPECT_EQ(form.acRun->text(), x.action);
        EXPECT_EQ(form.tabs->tabText(0), x.tab);
        EXPECT_EQ(form.lbKeep->text(), "[lbKeep]"); // no key in any language
        EXPECT_EQ(form.acRun->toolTip(), "{acTip}");
    }
}

TEST(LocList, ShippedEnglishFolder)
{
    loc::LangList langs;
    langs.collect(GLYPHARY_RUNTIME_DIR);
    auto* en = langs.findStarting("zz", "zz", 0);
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->international, u8"English");
    EXPECT_EQ(en->triggerLangs, std::vector<std::string>{"en"});
    EXPECT_EQ(en->engTerms, loc::EngTerms::NONE);

    // Every mark is given, so none of the six-fold defaults shows
    const std::set<std::string> defaults{"::::::", ",,,,,,", ";;;;;;", "((((((",
                                         "))))))", ">>>>>>", "~~~~~~", "->->->"};
    auto& p = en->punctuation;
    for (auto* s : {&p.keyValueColon, &p.uniformComma, &p.semicolon, &p.leftParen, &p.rightParen,
                    &p.indentEllip, &p.range, &p.yearRange, &p.to})
        EXPECT_FALSE(defaults.contains(*s)) << *s;

    auto& nf = en->numfmt;
    EXPECT_EQ(nf.thouPoint, u',');
    ASSERT_EQ(nf.imprecise.size(), 4u);
    EXPECT_EQ(nf.imprecise[2].text, "{1} million");
    EXPECT_EQ(en->cardinal.ofUint(1), loc::Plural::ONE);
    EXPECT_EQ(en->cardinal.ofUint(0), loc::Plural::OTHER);
    auto* ord = en->ordChannel("ord");
    ASSERT_NE(ord, nullptr);
    EXPECT_EQ(ord->fmt(21), u8"21st");
    EXPECT_EQ(ord->fmt(12), u8"12th");
    EXPECT_EQ(ord->fmt(103), u8"103rd");
    EXPECT_EQ(en->alphaSort.at(U'Z'), 25);
    EXPECT_FALSE(en->design.sortAz.empty());
}

TEST_F(LangTree, ProgramListKeepsTranslatorsUntilApplicationEnds)
{
    // The application object of the test main removes and deletes them when it goes
    loc::allLangs.collect(fRoot);
    auto* alpha = loc::allLangs.findStarting("zz", "aa", 0);
    ASSERT_NE(alpha, nullptr);
    alpha->load();
    EXPECT_EQ(hello(), "Alpha hello");
}

// Qt checks the sections of a translation file it loads, but not the records they point to:
// a damaged file would be read past its end at the first look-up, so it is not used at all.
TEST_F(LangTree, DamagedTranslationFileIsRefused)
{
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string good = read(GLYPHARY_ALPHA_QM);
    // Made by lrelease, then one byte of a translation's length changed
    const fs::path damaged = fs::path(GLYPHARY_TEST_FIXTURES) / "loc/record_past_end.qm";
    struct Case
    {
        const char* name;
        std::string bytes;
        bool isSound;
    } cases[] = {
        {"as built", good, true},
        {"a length reaching past the file", read(damaged), false},
        {"cut in its messages", good.substr(0, good.size() / 2), false},
        {"no translation file", "not a translation file\n", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loc::isSoundQm(c.bytes, fRoot / "Languages/Alpha"), c.isSound) << c.name;

    fs::copy_file(damaged, fRoot / "Languages/Alpha/alpha.qm",
                  fs::copy_options::overwrite_existing);
    testing::internal::CaptureStdout();
    fLangs.collect(fRoot);
    testing::internal::GetCapturedStdout();
    const auto& alpha = lang(u8"ALPHA");
    EXPECT_EQ(alpha.translator, nullptr);
    alpha.forceLoad();
    EXPECT_EQ(QCoreApplication::translate("FmMain", "Check for update"), "Check for update");
}

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Made by lrelease from the .ts files beside them (context.qm with -compress, which writes
// a contexts table)
const fs::path qmFixtures = fs::path(GLYPHARY_TEST_FIXTURES) / "loc/qm";

// The sections of a translation file that lrelease made, to build damaged copies from
class QmFile
{
public:
    explicit QmFile(std::string_view bytes) : fMagic(bytes.substr(0, 16))
    {
        for (size_t pos = fMagic.size(); pos + 5 <= bytes.size();) {
            const size_t length = be(bytes.substr(pos + 1, 4));
            fSections.emplace_back(static_cast<unsigned char>(bytes[pos]),
                                   std::string(bytes.substr(pos + 5, length)));
            pos += 5 + length;
        }
    }

    std::string& operator[](unsigned char tag)
    {
        for (auto& [t, data] : fSections) {
            if (t == tag)
                return data;
        }
        return fSections.emplace_back(tag, std::string()).second;
    }

    void remove(unsigned char tag)
    {
        std::erase_if(fSections, [tag](const auto& s) { return s.first == tag; });
    }

    std::string bytes() const
    {
        std::string r = fMagic;
        for (const auto& [tag, data] : fSections)
            r += static_cast<char>(tag) + beBytes(data.size()) + data;
        return r;
    }

    static std::string beBytes(uint32_t x)
    {
        return {static_cast<char>(x >> 24), static_cast<char>(x >> 16), static_cast<char>(x >> 8),
                static_cast<char>(x)};
    }

    // A dependencies section naming these files
    static std::string dependencies(std::initializer_list<std::u16string_view> names)
    {
        std::string r;
        for (auto name : names) {
            r += beBytes(static_cast<uint32_t>(name.size() * 2));
            for (char16_t c : name)
                r += {static_cast<char>(c >> 8), static_cast<char>(c)};
        }
        return r;
    }

private:
    std::string fMagic;
    std::vector<std::pair<unsigned char, std::string>> fSections;

    static size_t be(std::string_view b)
    {
        size_t r = 0;
        for (char c : b)
            r = (r << 8) | static_cast<unsigned char>(c);
        return r;
    }
};

enum : unsigned char
{
    CONTEXTS = 0x2F,
    HASHES = 0x42,
    MESSAGES = 0x69,
    DEPENDENCIES = 0x96
};

} // namespace

// A file is used when Qt loads it and then reads nothing outside it at a look-up: Qt checks
// the sections of a file, but not what they point to, and loads the files it depends on with
// no guard against a loop. Each file is written as "case.qm" beside the sound fixtures.
TEST(LocList, TranslationFileIsSoundExactlyWhenQtCanUseIt)
{
    enum class Qt
    {
        REFUSES,
        LOADS,
        RECURSES_FOREVER
    };
    const std::string null = readFile(qmFixtures / "null.qm");
    const std::string context = readFile(qmFixtures / "context.qm");
    const std::string nullRecord = "\x03\xFF\xFF\xFF\xFF"s;
    const auto nullWith = [&](std::string_view record) {
        QmFile f(null);
        std::string& messages = f[MESSAGES];
        const size_t pos = messages.find(nullRecord);
        messages.replace(pos, nullRecord.size(), record);
        return f.bytes();
    };
    const auto contextWith = [&](auto change) {
        QmFile f(context);
        change(f);
        return f.bytes();
    };
    const auto dependingOn = [](std::initializer_list<std::u16string_view> names) {
        QmFile f(readFile(qmFixtures / "meta_ru.qm"));
        f[DEPENDENCIES] = QmFile::dependencies(names);
        return f.bytes();
    };

    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    fs::create_directories(dir / "folder");
    for (auto name : {"null", "plurals_ru", "context", "meta_ru"})
        fs::copy_file(qmFixtures / (std::string(name) + ".qm"),
                      dir / "folder" / (std::string(name) + ".qm"));
    fs::copy_file(qmFixtures / "plurals_ru.qm", dir / "plurals_ru.qm");
    writeFile(dir / "folder/loop.qm", dependingOn({u"./case.qm"}));
    writeFile(dir / "folder/damaged.qm", nullWith("\x03\x00\x00\x10\x00"s));
    fs::copy_file(qmFixtures / "null.qm", dir / "folder" / fs::path(u8"x\uFFFD.qm"));

    struct Case
    {
        const char* name;
        std::string bytes;
        Qt qt;
        bool isSound;
    } cases[] = {
        // As lrelease makes them
        {"null translation", null, Qt::LOADS, true},
        {"plural forms and an obsolete entry", readFile(qmFixtures / "plurals_ru.qm"), Qt::LOADS,
         true},
        {"contexts table", context, Qt::LOADS, true},
        {"dependencies, one found by a shorter name", readFile(qmFixtures / "meta_ru.qm"),
         Qt::LOADS, true},
        // Qt answers "no translation" at an odd length and reads no further
        {"odd translation length", nullWith("\x03\x00\x00\x00\x03"s), Qt::LOADS, true},
        {"even length past the messages", nullWith("\x03\x00\x00\x10\x00"s), Qt::LOADS, false},
        {"messages end inside a length",
         [&] {
             QmFile f(null);
             std::string& messages = f[MESSAGES];
             messages.resize(messages.find(nullRecord) + 3);
             return f.bytes();
         }(),
         Qt::LOADS, false},
        {"cut in its messages", null.substr(0, null.size() / 2), Qt::REFUSES, false},
        {"not a translation file", "not a translation file\n", Qt::REFUSES, false},
        // A look-up divides by the number of slots
        {"contexts table of no slots", contextWith([](QmFile& f) { f[CONTEXTS][1] = 0; }),
         Qt::LOADS, false},
        {"contexts chain past the table", contextWith([](QmFile& f) { f[CONTEXTS].back() = 5; }),
         Qt::LOADS, false},
        // lrelease -compress ends the last chain there when the chain is of even length
        {"contexts chain to the table's end",
         contextWith([](QmFile& f) { f[CONTEXTS].pop_back(); }), Qt::LOADS, true},
        {"contexts slot past the table", contextWith([](QmFile& f) {
             std::string& c = f[CONTEXTS];
             c.replace(c.find_first_not_of('\0', 2) - 1, 2, "\xFF\xF0");
         }),
         Qt::LOADS, false},
        // Qt reads the contexts only to look up messages
        {"broken contexts table, no messages", contextWith([](QmFile& f) {
             f[CONTEXTS][1] = 0;
             f.remove(HASHES);
         }),
         Qt::LOADS, true},
        {"dependency missing", dependingOn({u"absent"}), Qt::REFUSES, false},
        {"dependency damaged", dependingOn({u"damaged"}), Qt::LOADS, false},
        {"dependency on itself", dependingOn({u"case"}), Qt::RECURSES_FOREVER, false},
        {"dependencies in a loop", dependingOn({u"null", u"loop"}), Qt::RECURSES_FOREVER, false},
        // Qt finds "x\uFFFD.qm" for it; such a name is refused and throws nothing
        {"dependency name with a lone surrogate", dependingOn({u"x\xD800"}), Qt::LOADS, false},
        {"dependency name of odd length",
         [&] {
             QmFile f(null);
             f[DEPENDENCIES] = QmFile::dependencies({u"null"}) + QmFile::beBytes(3) + "abc";
             return f.bytes();
         }(),
         Qt::REFUSES, false},
        // Refused although Qt loads them: files outside the language folder, and more loads
        // than any meta file of Qt needs (Qt loads a file again for every mention)
        {"dependency in the folder above", dependingOn({u"../plurals_ru"}), Qt::LOADS, false},
        {"dependency by absolute path", dependingOn({(dir / "plurals_ru").u16string()}), Qt::LOADS,
         false},
        {"65 mentions of one dependency",
         [&] {
             QmFile f(null);
             for (int i = 0; i < 65; ++i)
                 f[DEPENDENCIES] += QmFile::dependencies({u"plurals_ru"});
             return f.bytes();
         }(),
         Qt::LOADS, false},
    };
    const QString folder = QString::fromStdString((dir / "folder").string());
    for (const auto& c : cases) {
        writeFile(dir / "folder/case.qm", c.bytes);
        if (c.qt != Qt::RECURSES_FOREVER)
            EXPECT_EQ(QTranslator().load("case", folder), c.qt == Qt::LOADS) << c.name;
        EXPECT_EQ(loc::isSoundQm(c.bytes, dir / "folder"), c.isSound) << c.name;
    }
}

// Qt maps a file it loads, and the files it depends on, for as long as its translator lives:
// one emptied then (as lrelease does when it writes the file anew) killed the program with
// SIGBUS at the next look-up. The translator reads from the bytes that were checked.
TEST_F(LangTree, TranslationFilesEmptiedAfterLoading)
{
    const fs::path languages = fRoot / "Languages";
    for (auto name : {"Extra", "Meta"}) {
        fs::create_directories(languages / name);
        for (auto file : {"lang.ini", "locale.xml"})
            fs::copy_file(fs::path(GLYPHARY_RUNTIME_DIR) / "Languages/English" / file,
                          languages / name / file);
    }
    fs::copy_file(qmFixtures / "context.qm", languages / "Extra/extra.qm");
    // One .qm in the folder; Qt finds the others as "plurals_ru" and, cut, "context"
    fs::copy_file(qmFixtures / "meta_ru.qm", languages / "Meta/meta_ru.qm");
    fs::copy_file(qmFixtures / "plurals_ru.qm", languages / "Meta/plurals_ru");
    fs::copy_file(qmFixtures / "context.qm", languages / "Meta/context");
    testing::internal::CaptureStdout();
    fLangs.collect(fRoot);
    testing::internal::GetCapturedStdout();

    const auto translateAll = [] {
        std::vector<std::string> r;
        for (const auto& [context, text, n] : {std::tuple{"Sample", "Close", -1},
                                               {"FmMain", "Open", -1},
                                               {"Sample", "%n file(s)", 3},
                                               {"Sample", "Save", -1}})
            r.push_back(QCoreApplication::translate(context, text, nullptr, n).toStdString());
        return r;
    };
    const std::vector<std::string> ofContext{"Fermer", "Ouvrir", "3 file(s)", "Save"};
    const std::vector<std::string> ofMeta{"Fermer", "Ouvrir", "3 файла", "Save"};
    struct Case
    {
        std::u8string_view code;
        std::vector<const char*> emptied;
        const std::vector<std::string>& texts;
    } cases[]{
        {u8"EXTRA", {"Extra/extra.qm"}, ofContext},
        {u8"META", {"Meta/plurals_ru", "Meta/context"}, ofMeta},
    };
    for (const auto& c : cases) {
        const auto& l = lang(c.code);
        ASSERT_NE(l.translator, nullptr);
        l.forceLoad();
        EXPECT_EQ(translateAll(), c.texts);
        for (auto file : c.emptied)
            fs::resize_file(languages / file, 0);
        EXPECT_EQ(translateAll(), c.texts);
        l.unload();
    }
    // Files read now are not used
    EXPECT_EQ(loc::loadQm(languages / "Extra/extra.qm"), nullptr);
    EXPECT_EQ(loc::loadQm(languages / "Meta/meta_ru.qm"), nullptr);
}

namespace {

// The peak of the process's resident memory since the last reset, in bytes
size_t peakMemory()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("VmHWM:"))
            return std::stoul(line.substr(6)) * 1024;
    return 0;
}

// How far the peak rose above a reading taken after the last reset. The kernel sets its mark
// from a count of resident pages that leaves out what each CPU has yet to add in, and shows the
// greater of the mark and an exact count: a reading just after the reset may show pages that
// the mark never saw, and once they are freed the peak reads lower. That is no growth.
size_t peakGrowth(size_t before)
{
    const size_t peak = peakMemory();
    return peak > before ? peak - before : 0;
}

bool resetPeakMemory()
{
    std::ofstream out("/proc/self/clear_refs");
    return static_cast<bool>(out << "5" << std::flush);
}

} // namespace

// Qt follows a file that depends on itself, or a loop of files, without end: the check reads
// each file once, refuses a file on the chain at once and bounds what one language reads. Each
// copy of an 8 MB file was kept, 64 of them, 551 MB in 4.6 s; a 64 MB file ran out of memory.
TEST(LocList, TranslationFilesInALoopAreReadOnce)
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    const std::string meta = readFile(qmFixtures / "meta_ru.qm");
    const auto big = [&](std::initializer_list<std::u16string_view> dependencies, size_t size) {
        QmFile f(meta);
        f.remove(DEPENDENCIES);
        if (dependencies.size() > 0)
            f[DEPENDENCIES] = QmFile::dependencies(dependencies);
        f[MESSAGES] = std::string(size, '\x01');
        return f.bytes();
    };
    constexpr size_t SIZE = 8 << 20;
    writeFile(dir / "self.qm", big({u"self"}, SIZE));
    writeFile(dir / "ping.qm", big({u"pong"}, SIZE));
    writeFile(dir / "pong.qm", big({u"ping"}, SIZE));
    // Each alone is within the bound of one file, together over the bound of one language
    writeFile(dir / "huge.qm", big({u"large"}, 40 << 20));
    writeFile(dir / "large.qm", big({}, 30 << 20));
    fs::copy_file(qmFixtures / "null.qm", dir / "small.qm");

    const bool canMeasure = resetPeakMemory();
    for (auto name : {"self.qm", "ping.qm"}) {
        resetPeakMemory();
        const size_t before = peakMemory();
        EXPECT_EQ(loc::loadQm(dir / name), nullptr) << name;
        EXPECT_FALSE(loc::isSoundQm(readFile(dir / name), dir)) << name;
        // A few copies of each file of the loop, not Qt's 64: the file read here, the check's
        // reads (all of them stay resident in a sanitizer's quarantine)
        if (canMeasure) {
            EXPECT_LT(peakGrowth(before), 16 * SIZE) << name;
        }
    }
    EXPECT_EQ(loc::loadQm(dir / "huge.qm"), nullptr);
    EXPECT_NE(loc::loadQm(dir / "large.qm"), nullptr);
    // A file that depends on another twice reads it once, and is used
    writeFile(dir / "twice.qm", [&] {
        QmFile f(meta);
        f[DEPENDENCIES] = QmFile::dependencies({u"small", u"small.qm"});
        return f.bytes();
    }());
    auto twice = loc::loadQm(dir / "twice.qm");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->translate("Sample", "Close").toStdString(), "Schließen");

    // Files each naming the next twice: Qt makes a translator for every mention of every file
    // it loads, 2^depth of them, gigabytes for 20 levels. 5 levels make 62 and are used;
    // 6 levels, 126, are refused.
    const auto writeChain = [&](const std::string& name, int depth) {
        for (int level = 0; level < depth; ++level) {
            const auto next =
                QString::fromStdString(name + std::to_string(level + 1)).toStdU16String();
            QmFile f(meta);
            f[DEPENDENCIES] = QmFile::dependencies({next, next});
            writeFile(dir / (name + std::to_string(level) + ".qm"), f.bytes());
        }
        fs::copy_file(qmFixtures / "null.qm", dir / (name + std::to_string(depth) + ".qm"));
        return dir / (name + "0.qm");
    };
    const QString folder = QString::fromStdString(dir.string());
    for (const auto& [depth, isUsed] : {std::pair{5, true}, {6, false}, {20, false}}) {
        const std::string name = "chain" + std::to_string(depth) + "_";
        const auto first = writeChain(name, depth);
        resetPeakMemory();
        const size_t before = peakMemory();
        auto chain = loc::loadQm(first);
        EXPECT_EQ(chain != nullptr, isUsed) << depth;
        EXPECT_EQ(loc::isSoundQm(readFile(first), dir), isUsed) << depth;
        if (canMeasure) {
            EXPECT_LT(peakGrowth(before), 16u << 20) << depth;
        }
        if (chain) {
            QTranslator qt;
            ASSERT_TRUE(qt.load(QString::fromStdString(name + "0"), folder));
            for (const char* text : {"Close", "Open"})
                EXPECT_EQ(chain->translate("Sample", text), qt.translate("Sample", text)) << text;
        }
    }
}

// A file's dependencies are asked as Qt's translator of the file asks them: by a file with
// messages, only for a context of its contexts table, and without the disambiguation. Made by
// lrelease from the .ts files beside them; lookup_contexts.qm from lookup.ts and lookup_a.qm
// with -compress, which ends the chain of A, the one context, at the table's end.
TEST(LocList, LookUpsAnswerAsQtsTranslatorOfTheFile)
{
    struct Case
    {
        const char *context, *text, *disambiguation;
        // The answers of lookup.qm, lookup_contexts.qm, lookup_meta.qm (no messages) and
        // lookup_a.qm
        std::array<const char*, 4> answers;
    } cases[]{
        {"Form", "Hello", nullptr, {"Hallo", "Hallo", "", ""}},
        {"Form", "Same", "dis", {"Gleich", "Gleich", "", ""}},
        {"Form", "Other", nullptr, {"Anders-dep", "Anders-dep", "Anders-dep", ""}},
        {"Form", "Other", "dis", {"Anders-dep", "Anders-dep", "Anders-dep-dis", ""}},
        {"Form", "Plain", "dis", {"Plain-nodis", "Plain-nodis", "Plain-dis", ""}},
        {"Form", "Plain", nullptr, {"Plain-nodis", "Plain-nodis", "Plain-nodis", ""}},
        {"Dialog", "World", nullptr, {"Welt", "", "Welt", ""}},
        {"Dialog", "World", "dis", {"Welt", "", "Welt", ""}},
        {"Other", "Hello", nullptr, {"", "", "", ""}},
        {"A", "Hello", nullptr, {"", "", "", "Hallo-A"}},
        {"A", "World", nullptr, {"Welt-A", "", "Welt-A", "Welt-A"}},
        // In the slot of A: Qt's own translator of lookup_a.qm reads on past the table
        {"BB", "World", nullptr, {"", "", "", ""}},
    };
    const QString folder = QString::fromStdString(qmFixtures.string());
    const char* files[]{"lookup", "lookup_contexts", "lookup_meta", "lookup_a"};
    for (size_t i = 0; i < std::size(files); ++i) {
        auto ours = loc::loadQm(qmFixtures / (std::string(files[i]) + ".qm"));
        ASSERT_NE(ours, nullptr) << files[i];
        QTranslator qt;
        ASSERT_TRUE(qt.load(files[i], folder)) << files[i];
        for (const auto& c : cases) {
            const QString answer = ours->translate(c.context, c.text, c.disambiguation);
            EXPECT_EQ(answer.toStdString(), c.answers[i])
                << files[i] << ' ' << c.context << '/' << c.text << '/' << c.disambiguation;
            if (files[i] == "lookup_a"sv && c.context == "BB"sv)
                continue;
            EXPECT_EQ(answer, qt.translate(c.context, c.text, c.disambiguation))
                << files[i] << ' ' << c.context << '/' << c.text << '/' << c.disambiguation;
        }
    }
}

// Debian's package qt6-translations-l10n, where it is installed
TEST(LocList, QtsOwnTranslationFilesAreSound)
{
    const fs::path dir = "/usr/share/qt6/translations";
    std::error_code ec;
    if (!fs::exists(dir / "qtbase_ru.qm", ec))
        GTEST_SKIP() << "No Qt translations in " << dir;
    const QString qdir = QString::fromStdString(dir.string());
    int nLoaded = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".qm" ||
            !QTranslator().load(QString::fromStdString(path.stem().string()), qdir))
            continue;
        ++nLoaded;
        EXPECT_TRUE(loc::isSoundQm(readFile(path), dir)) << path;
        EXPECT_NE(loc::loadQm(path), nullptr) << path;
    }
    EXPECT_GT(nLoaded, 0);
    // Qt's file for a language is made of the files of its modules
    if (auto ru = loc::loadQm(dir / "qt_ru.qm"))
        EXPECT_EQ(ru->translate("QFileDialog", "Open").toStdString(), "Открыть");
    else
        ADD_FAILURE() << "qt_ru.qm";
}

// Translation files with null translations, as lrelease writes a translation left empty
TEST_F(LangTree, QtTranslationFileWithNullTranslationsIsUsed)
{
    const fs::path qtbaseRu = "/usr/share/qt6/translations/qtbase_ru.qm";
    std::error_code ec;
    const bool hasQtbaseRu = fs::exists(qtbaseRu, ec);
    for (auto name : {"Nul", "Ru"}) {
        fs::create_directories(fRoot / "Languages" / name);
        for (auto file : {"lang.ini", "locale.xml"})
            fs::copy_file(fs::path(GLYPHARY_RUNTIME_DIR) / "Languages/English" / file,
                          fRoot / "Languages" / name / file);
    }
    fs::copy_file(qmFixtures / "null.qm", fRoot / "Languages/Nul/null.qm");
    if (hasQtbaseRu)
        fs::copy_file(qtbaseRu, fRoot / "Languages/Ru/qtbase_ru.qm");
    testing::internal::CaptureStdout();
    fLangs.collect(fRoot);
    testing::internal::GetCapturedStdout();

    const auto& nul = lang(u8"NUL");
    ASSERT_NE(nul.translator, nullptr);
    nul.forceLoad();
    EXPECT_EQ(QCoreApplication::translate("Sample", "Close").toStdString(), "Schließen");
    EXPECT_EQ(QCoreApplication::translate("Sample", "Open"), "Open");

    if (!hasQtbaseRu)
        GTEST_SKIP() << "No " << qtbaseRu;
    const auto& ru = lang(u8"RU");
    ASSERT_NE(ru.translator, nullptr);
    ru.forceLoad();
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open").toStdString(), "Открыть");
}
