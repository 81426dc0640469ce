// Every page that can be built, in English: no page shows a bracketed dictionary key, a failed
// speaker count or plane share, or a link that does not parse.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>

#include "../uc/CompletedData.h"
#include "core/u_Qstrings.h"
#include "draw/ProgramFonts.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/UcLib.h"
#include "uc/UcOldInput.h"
#include "uc/UcTables.h"
#include "uc/uc.h"
#include "wiki/MyPages.h"
#include "wiki/MyWiki.h"

namespace {

// Its hasEgypI answers true; the single const instance below goes to every builder that takes a
// checker.
class Checker final : public EgypChecker
{
public:
    bool hasEgypI() const override { return true; }
};

const Checker checker;

// Copies the UTF-8 bytes one for one, only to print node texts in messages.
std::string str(std::u8string_view s)
{
    return {s.begin(), s.end()};
}

// What a finished page never holds; empty when the page is clean.
std::string faultOf(const QString& html)
{
    // A missing key shows as "[Section.Key]"
    static const QRegularExpression bracketedKey(
        QStringLiteral("\\[[A-Z][A-Za-z0-9]*\\.[A-Za-z0-9_.+%!-]+\\]"));
    // Matches a bracket, a capital, letters or digits, a dot, key characters and a closing
    // bracket, e.g. "[Brk.BK.Name]"; only the first fault of a page is returned.
    if (auto m = bracketedKey.match(html); m.hasMatch())
        return "key " + m.captured().toStdString();
    // A template that nothing expanded prints its name; these names are no English words
    static const QRegularExpression templateName(
        QStringLiteral("\\b(nemoji|nchars|ncolor|approx14|LegacyComps|LineBreakTypes|hcore|"
                       "hlegacy|hspecial|hextended|GrekCoptUni|ArabPres[12]|nspk1?)\\b"));
    // The word boundaries keep these names from matching inside longer words.
    if (auto m = templateName.match(html); m.hasMatch())
        return "template " + m.captured().toStdString();
    // Fixed markers are searched as plain substrings of the HTML.
    for (const char* bad : {"PLANE%???", "[NO LANGUAGE!!!]", "[NO L10N PREFIX]", "class=missing"}) {
        if (html.contains(QLatin1String(bad)))
            return bad;
    }
    return {};
}

class EnglishPages : public CompletedData
{
protected:
    void SetUp() override
    {
        CompletedData::SetUp();
        // The comma expression runs useProgramFonts once per process, though SetUp runs for every
        // test.
        static bool fontsReady = (useProgramFonts(), true);
        (void)fontsReady;
        static loc::Lang lang;
        // The language is parsed once into a static; ASSERT_TRUE ends each test whose language
        // failed to load.
        static bool loaded =
            loc::parseLang(lang, std::filesystem::path(GLYPHARY_LANGUAGES_DIR) / "English");
        ASSERT_TRUE(loaded);
        // Loading and finishing the translation repeat per test, after CompletedData::SetUp, so
        // each test sees English texts.
        lang.forceLoad();
        uc::finishTranslation(lang.alphaSort, lang.engTerms, lang.ellipsis.blocks, lang.alphaFixup);
        mywiki::translateDatingLoc();
    }

    // Counts a faulty page; the first few are reported in full.
    void check(const QString& html, const std::string& what)
    {
        auto fault = faultOf(html);
        if (fault.empty())
            return;
        // Every fault is counted and the count must be 0 at the end, but only the first 20 are
        // reported one by one; a fresh fixture per test restarts the count.
        if (++fNFaults <= 20)
            ADD_FAILURE() << what << ": " << fault;
    }
    int fNFaults = 0;
};

TEST_F(EnglishPages, EveryCharacterAndInputPage)
{
    const auto start = std::chrono::steady_clock::now();
    int nPages = 0;
    // Walks all code points to 0x10FFFF; cpsByCode is null where nothing is stored, and only those
    // with data get pages.
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (auto cp = uc::cpsByCode[c]) {
            char what[24];
            // "%04X" pads to four hex digits, e.g. U+0041 or U+1F600; 24 bytes hold any code
            // point.
            snprintf(what, sizeof(what), "U+%04X", unsigned(c));
            check(mywiki::buildHtml(*cp, checker, mywiki::HtmlVariant::DFLT), what);
            check(mywiki::buildInputHtml(*cp), std::string(what) + " input");
            ++nPages;
        }
    }
    const auto secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << nPages << " characters, two pages each, in " << secs << " s\n";
    EXPECT_EQ(fNFaults, 0);
}

TEST_F(EnglishPages, EveryScriptAndVersionPage)
{
    for (auto& s : uc::scriptInfo)
        check(mywiki::buildHtml(s), std::string(s.id));
    for (auto& v : uc::versionInfo) {
        // Versions with neither a name nor an emoji name get no page and are skipped.
        if (!v.name.empty() || !v.emojiName.empty())
            check(mywiki::buildHtml(v), v.techName());
    }
    EXPECT_EQ(fNFaults, 0);
}

TEST_F(EnglishPages, EveryPageOfTheOtherTables)
{
    for (auto& b : uc::blocks) {
        check(mywiki::buildHtml(b), "block " + std::string(b.name.begin(), b.name.end()));
        // The free places and noncharacters of the block
        for (char32_t c = b.startingCp; c <= b.endingCp; ++c) {
            if (uc::cpsByCode[c])
                continue;
            // Noncharacters are FDD0..FDEF and the last two places of each plane: 0x1FFFE & 0xFFFE
            // and 0x1FFFF & 0xFFFE both give 0xFFFE.
            const bool isNonChar = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
            check(isNonChar ? mywiki::buildNonCharHtml(c)
                            : mywiki::buildVacantCpHtml(c, QColor(Qt::gray)),
                  "free place " + std::to_string(unsigned(c)));
        }
    }
    for (auto& c : uc::categoryInfo)
        check(mywiki::buildHtml(c), "category " + std::string(c.id));
    for (auto& b : uc::bidiClassInfo)
        check(mywiki::buildHtml(b), "bidi " + std::string(b.id));
    for (auto& b : uc::breakInfo)
        check(mywiki::buildHtml(b), "break " + std::string(b.id));
    for (auto& t : uc::terms)
        check(mywiki::buildHtml(t), "term " + std::string(t.key));
    for (auto& c : uc::old::allInfo())
        check(mywiki::buildHtml(c), "computer " + std::string(c.key));
    for (auto& g : uc::glyphStyleChannelInfo) {
        if (!g.id.empty())
            check(mywiki::buildHtml(g), "channel " + std::string(g.id));
    }
    check(mywiki::buildEmptyFavsHtml(), "empty favourites");
    const auto nodes = uc::allLibNodes();
    for (auto& n : nodes) {
        // Each node's page needs its parent, looked up by index; a node with an empty value is a
        // folder.
        const auto& parent = nodes[n.iParent];
        if (n.value.empty())
            check(mywiki::buildLibFolderHtml(n, QColor(Qt::gray)), "folder " + str(n.text));
        else
            check(mywiki::buildHtml(n, parent, checker), "node " + str(n.text));
    }
    EXPECT_EQ(fNFaults, 0);
}

TEST_F(EnglishPages, MisrenderKeysStayApartAfterTheCut)
{
    std::set<std::string> seen;
    auto add = [&](std::u32string_view text) {
        mywiki::MisrKey key;
        // insert reports false for a key already seen, so two misrendered texts cut to the same
        // key fail here.
        EXPECT_TRUE(seen.insert(std::string(key.build(text, uc::Lfg::MISRENDER_OWN))).second)
            << key.buf;
    };
    for (auto& n : uc::allLibNodes()) {
        if ((n.flags & uc::Lfg::MISRENDER_MASK) == uc::Lfg::MISRENDER_OWN)
            add(n.value);
    }
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (auto cp = uc::cpsByCode[c]; cp && cp->flags.have(uc::Cfg::MISRENDER))
            add(std::u32string_view(&c, 1));
    }
    // More than ten keys shows the two loops found texts at all.
    EXPECT_GT(seen.size(), 10u);
}

namespace {

// Strips the markup, so phrases split by tags can be matched as text.
QString plainText(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

} // namespace

TEST_F(EnglishPages, PagesDoNotContradictThemselves)
{
    // No term page links to itself
    for (auto& t : uc::terms) {
        // A term page must hold no "pt:" link with its own key.
        EXPECT_FALSE(mywiki::buildHtml(t).contains(
            "href='pt:" + QString::fromLatin1(t.key.data(), t.key.size()) + "'"))
            << t.key;
    }

    auto breakPage = [](uc::BreakClass c) {
        // The break class enum indexes breakInfo directly; lowercasing makes the phrase checks
        // case-blind.
        return plainText(mywiki::buildHtml(uc::breakInfo[static_cast<int>(c)])).toLower();
    };
    // Classes that forbid a break are not said to break, and the other way round
    struct Row
    {
        uc::BreakClass cls;
        const char* wrong;
    } rows[]{{uc::BreakClass::WJ, "always breaks"},
             {uc::BreakClass::ZWJ, "always breaks"},
             {uc::BreakClass::GL, "always breaks"},
             {uc::BreakClass::OP, "may break here"},
             {uc::BreakClass::CL, "may break here"}};
    for (auto& r : rows)
        EXPECT_FALSE(breakPage(r.cls).contains(r.wrong)) << int(r.cls);

    // The page of the mandatory breaks names every character it counts
    const QString bk = breakPage(uc::BreakClass::BK);
    int nBk = 0;
    for (char32_t c = 0; c < 0x110000; ++c) {
        auto cp = uc::cpsByCode[c];
        if (!cp || cp->breakClass != uc::BreakClass::BK)
            continue;
        ++nBk;
        bool named = false;
        // The sink keeps named true once any main or alternative name appears lowercased in the
        // page.
        cp->traverseTexts(uc::AutoName::NO,
                          uc::TextSinkT([&](uc::TextRole role, std::u8string_view text) {
                              if (role == uc::TextRole::MAIN_NAME || role == uc::TextRole::ALT_NAME)
                                  named = named || bk.contains(str::toQ(text).toLower());
                              return named;
                          }));
        EXPECT_TRUE(named) << std::hex << unsigned(c);
    }
    // The count of mandatory-break characters is pinned at 7, so a change in the data shows here.
    EXPECT_EQ(nBk, 7);

    // The modifiers share the text of the bases; it names both classes
    const QString em = breakPage(uc::BreakClass::EM);
    for (auto key : {"Brk.EB.Name", "Brk.EM.Name"}) {
        // Both class names, lowercased, are wanted in their plural form with an "s".
        EXPECT_TRUE(em.contains(str::toQ(loc::dic.get(key).text).toLower() + "s"))
            << key << ": " << em.toStdString();
    }

    // A script's status agrees with what its text says of its decipherment
    for (auto& s : uc::scriptInfo) {
        const QString page = plainText(mywiki::buildHtml(s)).toLower();
        const bool partly = page.contains("partly deciphered");
        // A page saying both "partly deciphered" and "undeciphered" or "not deciphered"
        // contradicts itself.
        const bool none = page.contains("undeciphered") || page.contains("not deciphered");
        EXPECT_FALSE(partly && none) << s.id;
        // A modern form of a script is no form of antiquity
        if (s.dating.stdNote == uc::StdNote::MODERN_FORM) {
            // A modern form of a script needs a positive first dating value.
            EXPECT_GT(s.dating.value1, 0) << s.id;
        }
    }

    // Logographic scripts: the English word is "logogram"; "hieroglyphs" name the Egyptian
    // script and a few others
    for (auto& s : uc::scriptInfo) {
        if (s.ecType != uc::EcScriptType::HIEROGLYPH &&
            s.ecType != uc::EcScriptType::SYLLABOHIEROGLYPH)
            continue;
        // Scripts whose own name has "hieroglyph" may use the word; others may use it only in
        // "egyptian hieroglyphs".
        if (!str::toQ(s.loc.name).toLower().contains("hieroglyph")) {
            const QString page = plainText(mywiki::buildHtml(s)).toLower();
            EXPECT_FALSE(QString(page).remove("egyptian hieroglyphs").contains("hieroglyph"))
                << s.id;
        }
    }
}

namespace {

struct UcdRange
{
    char32_t first, last;
    QString value;
};

// The "code[..code] ; value" lines of a UCD file, in the order of their codes
std::vector<UcdRange> readUcdRanges(const char* file)
{
    std::vector<UcdRange> r;
    QFile f(QString(GLYPHARY_UCD_DIR) + '/' + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    while (!f.atEnd()) {
        // Text after '#' is dropped, so comment and blank lines leave an empty range field and are
        // skipped.
        const auto line = QString::fromUtf8(f.readLine()).section('#', 0, 0);
        const auto range = line.section(';', 0, 0).trimmed();
        if (range.isEmpty())
            continue;
        // Parsed as hex: "0041..005A" gives 0x41 and 0x5A, and a single code gives first equal to
        // last.
        const char32_t first = range.section("..", 0, 0).toUInt(nullptr, 16);
        const char32_t last =
            range.contains("..") ? range.section("..", 1, 1).toUInt(nullptr, 16) : first;
        r.push_back({first, last, line.section(';', 1, 1).trimmed()});
    }
    // Sorting by first code lets the lookup below use binary search.
    std::sort(r.begin(), r.end(), [](auto& x, auto& y) { return x.first < y.first; });
    return r;
}

} // namespace

TEST_F(EnglishPages, PagesAgreeWithTheDataFiles)
{
    // A line-break page names a kind of character only where LineBreak.txt puts such
    // characters in its class
    const auto classes = readUcdRanges("LineBreak.txt");
    std::map<QString, std::vector<QString>> namesOf;
    QFile data(GLYPHARY_UCD_DIR "/UnicodeData.txt");
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    while (!data.atEnd()) {
        const auto line = QString::fromUtf8(data.readLine());
        const char32_t c = line.section(';', 0, 0).toUInt(nullptr, 16);
        // upper_bound finds the first range starting after c; stepping back gives the last start
        // at or before it, e.g. starts 0x20 and 0x30 with c=0x25 give the 0x20 range, kept only if
        // its last is at least 0x25.
        auto it = std::upper_bound(classes.begin(), classes.end(), c,
                                   [](char32_t x, const UcdRange& r) { return x < r.first; });
        if (it != classes.begin() && (--it)->last >= c)
            namesOf[it->value].push_back(line.section(';', 1, 1));
    }
    struct Kind
    {
        const char *inText, *inName;
    } kinds[]{{"small kana", "^(HALFWIDTH )?(HIRAGANA|KATAKANA) LETTER SMALL "},
              {"hyphens?", "\\bHYPHEN\\b"},
              {"dash(es)?", "\\bDASH\\b"},
              {"iteration marks?", "ITERATION MARK"},
              {"middle dots?", "MIDDLE DOT"},
              {"prolonged sound marks?", "PROLONGED SOUND MARK"}};
    // Hebrew letters have a rule for the hyphens that follow them
    const std::pair<std::string_view, std::string_view> told{"HL", "hyphens?"};
    for (auto& b : uc::breakInfo) {
        const QString page = plainText(mywiki::buildHtml(b)).toLower();
        const auto& names = namesOf[QString::fromLatin1(b.id.data(), b.id.size())];
        for (auto& k : kinds) {
            // The Hebrew-letter page speaks of following hyphens without having them in its class,
            // so that one pair is exempt.
            if (told == std::pair<std::string_view, std::string_view>(b.id, k.inText))
                continue;
            // inText is a pattern such as "hyphens?", matched as whole words in the page.
            if (!page.contains(QRegularExpression(QString("\\b%1\\b").arg(k.inText))))
                continue;
            const QRegularExpression name(k.inName);
            // Some character of the class must have a name matching inName, or the page names a
            // kind the class does not hold.
            EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                    [&](const QString& n) { return name.match(n).hasMatch(); }))
                << b.id << " names " << k.inText;
        }
    }

    // A script's name is written as Blocks.txt writes the block of the same name
    std::map<QString, QString> blockNames; // without case, spaces and hyphens
    for (auto& b : readUcdRanges("Blocks.txt"))
        blockNames[b.value.toLower().remove(' ').remove('-')] = b.value;
    for (auto& s : uc::scriptInfo) {
        const QString name = str::toQ(s.loc.name);
        const auto it = blockNames.find(name.toLower().remove(' ').remove('-'));
        if (it != blockNames.end()) {
            // Only the case is ignored here, so a script name differing from the block's in spaces
            // or hyphens fails.
            EXPECT_EQ(name.toLower().toStdString(), it->second.toLower().toStdString()) << s.id;
        }
    }
}

TEST_F(EnglishPages, Screenshots)
{
    const auto dir = std::filesystem::path(GLYPHARY_SCREENSHOT_DIR);
    // create_directories succeeds when the folder already exists, so runs may repeat.
    std::filesystem::create_directories(dir);
    auto shoot = [&](const QString& html, const char* name) {
        QTextBrowser browser;
        browser.resize(560, 820);
        browser.setHtml(html);
        // Every shot is rendered at a fixed 560x820 and grabbed; save reports failure as false.
        EXPECT_TRUE(browser.grab().toImage().save(QString::fromStdString((dir / name).string())));
    };
    shoot(mywiki::buildHtml(*uc::cpsByCode[U'A'], checker, mywiki::HtmlVariant::DFLT),
          "english_U+0041.png");
    shoot(mywiki::buildHtml(*uc::findScript("Latn")), "english_script_Latn.png");
    shoot(mywiki::buildHtml(uc::blocks[0]), "english_block_0000.png");
    shoot(mywiki::buildHtml(*uc::blockOf(0x10EC0)), "english_block_10EC0.png");

    shoot(mywiki::buildHtml(*uc::cpsByCode[0x13006], checker, mywiki::HtmlVariant::DFLT),
          "english_U+13006.png");
    for (auto id : {"NM", "ON"}) {
        // Each bidi class whose id matches is shot once.
        for (auto& b : uc::bidiClassInfo) {
            if (b.id == id)
                shoot(mywiki::buildHtml(b), (std::string("english_bidi_") + id + ".png").c_str());
        }
    }
    for (auto id : {"WJ", "ZWJ", "OP", "BK", "EM", "NS"}) {
        shoot(mywiki::buildHtml(*uc::findBreakInfo(id)),
              (std::string("english_break_") + id + ".png").c_str());
    }
    for (auto id : {"bmp", "plane", "hiero", "ascii"})
        shoot(mywiki::buildHtml(*uc::findTerm(id)),
              (std::string("english_term_") + id + ".png").c_str());
    shoot(mywiki::buildHtml(*uc::findVersion("1.1")), "english_version_1.1.png");
    for (auto id : {"Hani", "Arab", "Grek", "Brai", "Pcun", "Kits"})
        shoot(mywiki::buildHtml(*uc::findScript(id)),
              (std::string("english_script_") + id + ".png").c_str());
    shoot(mywiki::buildEmptyFavsHtml(), "english_empty_favourites.png");
    shoot(mywiki::buildHtml(*uc::old::findComp("Apple2")), "english_computer_Apple2.png");
    // A flag: the regional indicators of Norway
    const auto nodes = uc::allLibNodes();
    for (auto& n : nodes) {
        // The node is found by its value, the two regional indicators.
        if (n.value == U"\U0001F1F3\U0001F1F4")
            shoot(mywiki::buildHtml(n, nodes[n.iParent], checker), "english_flag_NO.png");
    }
}

} // namespace
