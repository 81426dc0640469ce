/*
 * Tests the HTML pages that mywiki builds for library nodes, blocks, categories, bidi and
 * line-break classes, terms, legacy computers and glyph style channels, by looking for expected
 * fragments in the produced strings. Expected strings carry bracketed keys such as
 * [Prop.Bullet.Html] where localised text goes. A library node is found by predicate and rendered
 * with its parent node and a checker whose hasEgypI always returns true. inOrder checks that
 * fragments appear one after another, and hrefsOf collects link targets by prefix. The last test
 * renders four pages into PNG images.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QColor>
#include <QRegularExpression>
#include <QTextBrowser>

#include "TablesLang.h"
#include "uc/GetCp.h"
#include "uc/UcLib.h"
#include "uc/UcTables.h"
#include "wiki/MyPages.h"

namespace {

// hasEgypI always answers true, so every page built with this checker takes the branch where that
// check passes.
class Checker final : public EgypChecker
{
public:
    bool hasEgypI() const override { return true; }
} egypChecker;

// Linear scan of uc::allLibNodes returning the first match or null; callers ASSERT on the result,
// so a data change that removes every match fails the test instead of crashing it.
const uc::LibNode* findNode(const std::function<bool(const uc::LibNode&)>& pred)
{
    for (auto& node : uc::allLibNodes())
        if (pred(node))
            return &node;
    return nullptr;
}

QString nodePage(const uc::LibNode& node)
{
    // The parent is looked up through iParent in uc::libNodes, the same table the node comes from.
    return mywiki::buildHtml(node, uc::libNodes[node.iParent], egypChecker);
}

const uc::Block& blockAt(char32_t start)
{
    // Throws std::logic_error unless a block starts exactly at start, so a test that names a block
    // by its first code point fails loudly if the block table shifts.
    auto b = uc::blockOf(start);
    if (!b || b->startingCp != start)
        throw std::logic_error("no block starts there");
    return *b;
}

// The texts in order, each after the one before.
bool inOrder(const QString& page, std::initializer_list<QString> texts)
{
    // Each search starts where the previous text was found, not after it, so two texts may match
    // at the same place: {"ab", "b"} both pass on "ab".
    qsizetype pos = 0;
    for (auto& t : texts) {
        pos = page.indexOf(t, pos);
        if (pos < 0) {
            // Reports the first text not found; the texts after it are not checked.
            ADD_FAILURE() << "missing or out of order: " << t.toStdString();
            return false;
        }
    }
    return true;
}

QString hex4(char32_t c)
{
    // Upper-case hex padded to at least four digits: 0x378 gives "0378", 0x1F468 gives "1F468".
    return QString("%1").arg(unsigned(c), 4, 16, QChar('0')).toUpper();
}

QString escaped(const QString& copied)
{
    // Copy links show the HTML-escaped form of the text they copy, so "&#65;" is searched as
    // ">&amp;#65;</a>".
    return ">" + copied.toHtmlEscaped() + "</a>";
}

QStringList hrefsOf(const QString& html, const QString& prefix)
{
    QStringList r;
    // The prefix is escaped so ':' and '.' match literally; only single-quoted href values are
    // captured, whole, from the prefix to the closing quote.
    QRegularExpression re("href='(" + QRegularExpression::escape(prefix) + "[^']*)'");
    for (auto it = re.globalMatch(html); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

using LibPages = TablesLang;
using BlockPages = TablesLang;
using ClassPages = TablesLang;

} // namespace

///// Library //////////////////////////////////////////////////////////////////////////////////

TEST_F(LibPages, SingleCharacterOtherNames)
{
    // a node of one character (maybe with a variation selector) that has other names
    auto node = findNode([](auto& n) {
        const auto single = GetCp::of(n.value);
        if (!single.isSingle() || !uc::cpsByCode[single.cp])
            return false;
        // Both an alt name and an emoji name are needed, so the test can check that alt names are
        // listed while emoji names are left out.
        return !uc::cpsByCode[single.cp]->getText(uc::TextRole::ALT_NAME).empty() &&
               !uc::cpsByCode[single.cp]->getText(uc::TextRole::EMOJI_NAME).empty();
    });
    ASSERT_TRUE(node);
    const char32_t c = GetCp::of(node->value).cp;
    const QString page = nodePage(*node);
    const QString title = node->viewableTitle(uc::TitleMode::NAME);
    EXPECT_TRUE(page.contains("<h1><a href=\"c:" + title + "\" class='bigcopy' >"));

    // Counts the names expected as altname anchors; a name equal to the title is already the
    // heading and is not repeated.
    int nShown = 0;
    uc::cpsByCode[c]->traverseTexts(
        uc::AutoName::NO, uc::TextSinkT([&](uc::TextRole role, std::u8string_view t) {
            const QString anchor = "class='altname' >" + qs(t).toHtmlEscaped() + "<";
            switch (role) {
            case uc::TextRole::MAIN_NAME:
            case uc::TextRole::ALT_NAME:
            case uc::TextRole::ABBREV:
                // The anchor must be present exactly when the name differs from the title.
                EXPECT_EQ(page.contains(anchor), qs(t) != title) << qs(t);
                nShown += (qs(t) != title);
                break;
            case uc::TextRole::EMOJI_NAME:
                EXPECT_FALSE(page.contains(anchor)) << "emoji names stay out: " << qs(t);
                break;
            default:;
            }
            return false;
        }));
    EXPECT_GT(nShown, 0);
    // Alternative names, the HTML bullet, the components heading, the component line for the
    // character, then its own section, which ends with the script bullet.
    EXPECT_TRUE(inOrder(page, {"<p class='altname2'>", "[Prop.Bullet.Html]", "[Prop.Head.Comp]",
                               hex4(c) + " <a", "<h2>" + hex4(c) + " ", "[Prop.Bullet.Script]"}));
}

TEST_F(LibPages, EmojiSelectorAndEntity)
{
    // X U+FE0F where X has an entity: both forms of the sequence, and X is the main character
    auto node = findNode([](auto& n) {
        // Exactly two code points, the second being the emoji variation selector U+FE0F (65039 in
        // decimal).
        if (n.value.size() != 2 || n.value[1] != 0xFE0F)
            return false;
        auto cp = uc::cpsByCode[n.value[0]];
        return cp && !cp->getText(uc::TextRole::HTML).empty();
    });
    ASSERT_TRUE(node);
    const char32_t x = node->value[0];
    const auto entity = qs(uc::cpsByCode[x]->getText(uc::TextRole::HTML));
    const QString page = nodePage(*node);
    // The numeric form "&#X;&#65039;" comes before the entity form, and both come before the
    // UTF-32 bullet and the section of X.
    EXPECT_TRUE(
        inOrder(page, {"[Prop.Bullet.Html]", escaped(QString("&#%1;&#65039;").arg(unsigned(x))),
                       escaped(entity + "&#65039;"), "[Prop.Bullet.Utf32]", "[Prop.Bullet.AllVer]",
                       "<h2>" + hex4(x) + " "}))
        << page.toStdString();
}

TEST_F(LibPages, LongSequenceIsCut)
{
    // 40 references of 9 bytes do not fit the 300-byte buffer: the copied text ends there
    const std::u32string seq(40, U'\U0001F468');
    const uc::LibNode node{seq, {}, 0, 0, -1, {}, 0, {}};
    const QString page = mywiki::buildHtml(node, uc::libNodes[0], egypChecker);
    QString expected;
    for (int i = 0; i < 40; ++i)
        expected += "&#128104;";
    // 40 × "&#128104;" is 360 characters; cutting at 300 keeps 33 whole references (297) plus
    // "&#1", and escaped() requires the copied text to end right there.
    expected.truncate(300);
    EXPECT_TRUE(page.contains(escaped(expected))) << page;
    EXPECT_FALSE(page.contains(escaped(expected + "&"))) << page;
}

TEST_F(LibPages, SeveralMainCharacters)
{
    // a family: several persons joined by ZWJ, none of them the main character
    auto node = findNode([](auto& n) {
        // Counts code points whose category is main in a sequence; three or more of them plus a
        // ZWJ (U+200D) picks a multi-person sequence.
        int nMain = 0;
        for (char32_t c : n.value)
            if (auto cp = uc::cpsByCode[c]; cp && cp->category().isMainInSequence)
                ++nMain;
        return nMain >= 3 && n.value.find(char32_t(0x200D)) != std::u32string_view::npos;
    });
    ASSERT_TRUE(node);
    const QString page = nodePage(*node);
    // With several main characters there is no per-character section, so no script bullet and no
    // country information.
    EXPECT_EQ(page.count("<h2>"), 1) << "only the components heading";
    EXPECT_TRUE(page.contains("200D <a"));
    EXPECT_FALSE(page.contains("[Prop.Bullet.Script]"));
    EXPECT_FALSE(page.contains("[Lib.Cinfo.Info]"));
}

TEST_F(LibPages, CountryFlag)
{
    // UN: no population class, and a note whose bracketed letters are bold
    auto node = findNode([](auto& n) { return n.value == U"\U0001F1FA\U0001F1F3"; });
    ASSERT_TRUE(node);
    const QString page = nodePage(*node);
    // Status, location and origin lines come in this order; the origin note gets the bracketed
    // letters in bold.
    EXPECT_TRUE(inOrder(page, {"<h2>[Lib.Cinfo.Info]</h2>[Lib.Cinfo.Sta]: [Lib.Sta.",
                               "<br>[Lib.Cinfo.Loc]: [Lib.Loc.",
                               "<br>[Lib.Cinfo.Ori]: [Lib.Ori.Com]: <b>U</b>nited <b>N</b>ations"}))
        << page.toStdString();
    EXPECT_FALSE(page.contains("[Lib.Cinfo.Pop]"));
}

TEST_F(LibPages, FolderArticleAndColours)
{
    // The folder is a node with an empty value; HAS_TEXT asserts it carries an article.
    auto folder = findNode([](auto& n) { return n.text == u8"SmallCap" && n.value.empty(); });
    ASSERT_TRUE(folder);
    ASSERT_TRUE(folder->flags.have(uc::Lfg::HAS_TEXT));
    // The page writes the colour as lower-case hex: 0x12, 0xAB, 0x0C become #12ab0c.
    const QColor colour(0x12, 0xAB, 0x0C);
    const QString folderPage = mywiki::buildLibFolderHtml(*folder, colour);
    EXPECT_TRUE(folderPage.contains("<h1 style='color:#12ab0c'>")) << folderPage.toStdString();
    EXPECT_TRUE(folderPage.endsWith("<p>Small capitals article"));

    ASSERT_GT(folder->nChildren, 0);
    const auto& child = uc::libNodes[folder->iFirstChild];
    // A character inside the folder shows the folder's article between the all-versions bullet and
    // the components heading.
    EXPECT_TRUE(inOrder(mywiki::buildHtml(child, *folder, egypChecker),
                        {"[Prop.Bullet.AllVer]", "Small capitals article", "[Prop.Head.Comp]"}));

    // U+0378 is unassigned: the page links its block without zero padding (pk:370), gives UTF-8 CD
    // B8 and UTF-16 0378, and has no UTF-32 bullet.
    const QString vacant = mywiki::buildVacantCpHtml(0x0378, colour);
    EXPECT_TRUE(inOrder(vacant, {"<h1 style='color:#12ab0c'>[Prop.Head.Empty]</h1><p>",
                                 "[Prop.Bullet.Block]: <a href='pk:370' class='popup' >",
                                 "<br><a href='pt:utf8' class='popup'>[Prop.Bullet.Utf8]</a>",
                                 escaped("CD B8"), "[Prop.Bullet.Utf16]", escaped("0378")}));
    EXPECT_FALSE(vacant.contains("[Prop.Bullet.Utf32]"));

    // With no favourites the page ends right after the stylesheet with the heading.
    EXPECT_TRUE(mywiki::buildEmptyFavsHtml().endsWith("</style><h3>[Main.NoFavs]</h3>"));
    EXPECT_TRUE(
        inOrder(mywiki::buildNonCharHtml(0xFDD0),
                {"<h1>[Prop.Head.NonChar]</h1>", "href='pk:fb50'", "Noncharacter article"}));
}

///// Blocks ///////////////////////////////////////////////////////////////////////////////////

TEST_F(BlockPages, BasicLatin)
{
    // uc::blocks[0] is Basic Latin: 128 characters, query link gcb:0000, range 0000…007F, appeared
    // in 1.1, filled in the version given by ecLastVersion.
    const auto& block = uc::blocks[0];
    const QString page = mywiki::buildHtml(block);
    const auto& last = uc::versionInfo[static_cast<int>(block.ecLastVersion)];
    EXPECT_TRUE(inOrder(
        page,
        {"<p><nobr><b>" + qs(block.loc.name) + "</b>: 128 characters",
         "&nbsp;&nbsp;<a href='gcb:0000' class='query'", "&#8618;</a>",
         "</nobr></p><p>•\u00A0[Prop.Bullet.EngTech]: ", escaped("Basic Latin"),
         "<br>•\u00A0[Prop.Bullet.Range]", escaped(QString::fromUtf8("0000…007F")),
         "[Prop.Bullet.VerAppear]: <a class='popup' href='pv:1.1'>",
         "<br>•\u00A0[Prop.Bullet.VerFilled]: <a class='popup' href='pv:" + qs(last.link())}));
}

TEST_F(BlockPages, ResizedBlocks)
{
    // Keeps the last grown and the last shrunk block among those with a resize version; a block
    // whose end did not move counts as shrunk.
    const uc::Block *grown = nullptr, *shrunk = nullptr;
    for (auto& b : uc::blocks) {
        if (b.ecResizeVersion == uc::EcVersion::NONE)
            continue;
        (b.oldEndingCp < b.endingCp ? grown : shrunk) = &b;
    }
    ASSERT_TRUE(grown && shrunk);
    for (auto [b, key] : {std::pair{grown, "Extend"}, {shrunk, "Shrunk"}}) {
        const QString page = mywiki::buildHtml(*b);
        const auto& v = uc::versionInfo[static_cast<int>(b->ecResizeVersion)];
        // Each page shows the Extend or Shrunk bullet, a pv: link to the resize version and the
        // old → new end.
        EXPECT_TRUE(inOrder(
            page,
            {QString("[Prop.Bullet.%1]: ").arg(key), "href='" + qs(v.link(u8"pv:")) + "'",
             QString::fromUtf8(" %1 → %2<br>").arg(hex4(b->oldEndingCp), hex4(b->endingCp))}));
    }
}

TEST_F(BlockPages, Noncharacters)
{
    // Arabic Presentation Forms-A holds U+FDD0..U+FDEF; the free places leave them out
    const auto& arab = blockAt(0xFB50);
    // 32 noncharacters U+FDD0..U+FDEF; whatever else is not a character is free. When nFree is
    // zero the page shows the filled-version bullet instead of an empty count.
    const int nFree = int(arab.endingCp - arab.startingCp + 1) - arab.nChars - 32;
    const QString page = mywiki::buildHtml(arab);
    EXPECT_TRUE(inOrder(page, {"<a href='pt:noncharacter' class='popup'>[Prop.Bullet.NonChars]"
                               "</a>: 32<br>",
                               nFree ? QString("[Prop.Bullet.Empty]: %1").arg(nFree)
                                     : QString("[Prop.Bullet.VerFilled]")}));

    // that block describes itself
    ASSERT_TRUE(arab.flags.have(uc::Bfg::HAS_DESCRIPTION));
    // A block with its own description ends with that text and shows no script heading.
    EXPECT_TRUE(page.endsWith(qs(arab.loc.text)));
    EXPECT_FALSE(page.contains("[Prop.Head.Script]"));

    // a block ending at U+xxFFFF has two (the private-use planes, which hold the others, have
    // no blocks here)
    const auto& specials = blockAt(0xFFF0);
    EXPECT_TRUE(mywiki::buildHtml(specials).contains("[Prop.Bullet.NonChars]</a>: 2<br>"));
    EXPECT_FALSE(mywiki::buildHtml(uc::blocks[0]).contains("[Prop.Bullet.NonChars]"));
}

TEST_F(BlockPages, ScriptBlockEndsWithScript)
{
    const auto& thai = blockAt(0x0E00);
    ASSERT_FALSE(thai.flags.have(uc::Bfg::HAS_DESCRIPTION));
    const QString page = mywiki::buildHtml(thai);
    const auto& script = uc::scriptInfo[static_cast<int>(thai.ecScript)];
    // A script block without its own description ends with the script's description under the
    // script heading.
    EXPECT_TRUE(inOrder(page, {"<p><b>[Prop.Head.Script]</b></p>", qs(script.loc.description)}));
    EXPECT_TRUE(page.endsWith(qs(script.loc.description)));
}

TEST_F(BlockPages, GlyphStyleChannel)
{
    const auto& vert = uc::glyphStyleChannelInfo[static_cast<int>(uc::EcGlyphStyleChannel::VERT)];
    const QString page = mywiki::buildHtml(vert);
    QStringList expected;
    for (auto& b : uc::blocks)
        if (b.ecStyleChannel == uc::EcGlyphStyleChannel::VERT)
            expected << "pk:" + hex4(b.startingCp);
    ASSERT_FALSE(expected.empty());
    // List equality checks that the page links every block with this channel, in uc::blocks order,
    // and no other pk: target.
    EXPECT_EQ(hrefsOf(page, "pk:"), expected);
    EXPECT_TRUE(inOrder(page, {"<p><nobr><b>Vertical forms</b></nobr>",
                               "<p><b>[Prop.Head.AffBlk]</b><p><a class='popup' href='pk:"}));
    EXPECT_FALSE(page.contains("<a href=\"c:")) << "the name is not copyable";
}

///// Categories, classes, terms, computers ////////////////////////////////////////////////////

TEST_F(ClassPages, Headlines)
{
    // The last category with exactly one character, to see the singular "1 character" and the
    // srq:c= query by id.
    const uc::Category* single = nullptr;
    for (auto& c : uc::categoryInfo)
        if (c.nChars == 1)
            single = &c;
    ASSERT_TRUE(single);
    EXPECT_TRUE(mywiki::buildHtml(*single).contains(
        "<p><nobr><b>" + qs(single->loc.name) + "</b>: 1 character&nbsp;&nbsp;<a href='srq:c=" +
        QString::fromLatin1(single->id.data(), single->id.size()) + "' class='query'"));

    const auto& nm = uc::bidiClassInfo[static_cast<int>(uc::EcBidiClass::NM)];
    // Bidi queries use the b= key with the class name.
    EXPECT_TRUE(inOrder(
        mywiki::buildHtml(nm),
        {"href='srq:b=NM'", "<p>•\u00A0[Prop.Bullet.InTech]: " + qs(nm.techText) + "</p>"}));

    // H3 shares the description of H2 but keeps its own name
    const auto& h3 = uc::breakInfo[static_cast<int>(uc::BreakClass::H3)];
    EXPECT_TRUE(inOrder(mywiki::buildHtml(h3), {"<b>Hangul LVT syllable</b>", "href='srq:l=H3'",
                                                "<p><p>Hangul LV syllables"}));
}

TEST_F(ClassPages, ScriptsOfLineBreakClasses)
{
    const auto& id = uc::breakInfo[static_cast<int>(uc::BreakClass::ID)];
    const QString page = mywiki::buildHtml(id);
    EXPECT_TRUE(page.contains("<p>[Brk.Scr]: <a href='"));
    EXPECT_EQ(page.count("href='ps:Latn'"), 1) << "fullwidth and ordinary Latin are one entry";
    EXPECT_TRUE(page.contains("href='pt:emoji'"));
    EXPECT_FALSE(page.contains("ps:ZCJL"));
    EXPECT_FALSE(page.contains("ps:ZEMO"));
    // a class that lists no scripts
    EXPECT_FALSE(mywiki::buildHtml(uc::breakInfo[0]).contains("[Brk.Scr]"));
    // Latin and fullwidth Latin are one entry in every class that lists scripts
    for (auto& brk : uc::breakInfo) {
        // Only classes flagged isComplex are rendered in this loop.
        if (!brk.isComplex)
            continue;
        const QString p = mywiki::buildHtml(brk);
        EXPECT_LE(p.count("href='ps:Latn'"), 1) << brk.id;
        EXPECT_FALSE(p.contains("ps:ZCJL")) << brk.id;
    }
}

TEST_F(ClassPages, Terms)
{
    // Builds the page of a term found by its key.
    auto page = [](const char* key) { return mywiki::buildHtml(*uc::findTerm(key)); };
    // The English name follows the localised one after a no-break space and a slash.
    EXPECT_TRUE(page("velmar").contains(qs(u8"<p><b>Velmar layout</b>\u00A0/ Velmar keyboard")));
    EXPECT_TRUE(page("altcode").contains("<p><b>Alt codes</b><"))
        << "an English name equal to the localised one is not repeated";
    struct Case
    {
        const char* key;
        const char* query; // null: no search link
    } cases[] = {{"space", "srq:c=Zs"},
                 {"combining", "srq:u=M"},
                 {"number", "srq:u=N"},
                 {"deprecated", "srq:f=16"},
                 {"tofu", nullptr}};
    for (auto& c : cases) {
        // Each page must carry exactly the listed search link, or none when query is null.
        const QStringList hrefs = hrefsOf(page(c.key), "srq:");
        EXPECT_EQ(hrefs, c.query ? QStringList{c.query} : QStringList{}) << c.key;
    }

    // engTerms is global; it is saved and restored so later tests see the old setting, and EXPECT
    // failures do not skip the restore.
    const auto oldSetting = loc::active::engTerms;
    loc::active::engTerms = loc::EngTerms::SOME;
    EXPECT_TRUE(mywiki::isEngTermShown(*uc::findTerm("velmar")));
    EXPECT_FALSE(mywiki::isEngTermShown(*uc::findTerm("abjad"))) << "hidden when only some";
    loc::active::engTerms = loc::EngTerms::NONE;
    EXPECT_FALSE(mywiki::isEngTermShown(*uc::findTerm("velmar")));
    loc::active::engTerms = oldSetting;
}

TEST_F(ClassPages, LegacyComputers)
{
    // Computers with mem 0 are skipped; a non-zero mem2 marks a memory range, otherwise a single
    // size.
    const uc::old::Info *range = nullptr, *single = nullptr;
    for (auto& c : uc::old::allInfo()) {
        if (c.mem != 0)
            (c.mem2 != 0 ? range : single) = &c;
    }
    ASSERT_TRUE(range && single);
    EXPECT_TRUE(
        mywiki::buildHtml(*range).contains(QString::fromUtf8("[OldComp.PropName.Memory]: %1–%2 KiB")
                                               .arg(range->mem)
                                               .arg(range->mem2)));
    EXPECT_TRUE(mywiki::buildHtml(*single).contains(
        QString("[OldComp.PropName.Memory]: %1 KiB").arg(single->mem)));

    // Without year, processor, memory, colour, graphics and sales: four bullets
    const uc::old::Info bare{"Bare", u8"Bare", {},    3, 0, 0, 0, 0, 0, uc::EcVersion::V_16_0,
                             {},     0,        0b101, 0, 0};
    const QString page = mywiki::buildHtml(bare);
    EXPECT_TRUE(inOrder(page, {"<p><b>Bare</b><p>[OldComp.PropName.Country]: United Kingdom",
                               "<br>[OldComp.PropName.Type]: [OldComp.Prop.Type.Home]",
                               "<br>[OldComp.PropName.Chars]: [OldComp.Prop.Chars.Typ], "
                               "[OldComp.Prop.Chars.Mat]&nbsp;&nbsp;<a href='srq:C=Bare'",
                               "<br>[OldComp.PropName.Supp]: <a class='popup' href='pv:16.0'>",
                               "[OldComp.Bare.Text]", "<p><p>[OldComp.See]"}));
    // Four bullets mean three <br> separators.
    EXPECT_EQ(page.count("<br>"), 3);

    // Notes come in italics after their value
    auto ibm = uc::old::findComp("Ibm");
    ASSERT_TRUE(ibm);
    EXPECT_TRUE(mywiki::buildHtml(*ibm).contains("KiB <i>[OldComp.Ibm.MemNote]</i>"));
}

///// Every row of every table /////////////////////////////////////////////////////////////////

TEST_F(ClassPages, EveryRowBuilds)
{
    // Counts the pages built; the ASSERT inside the lambda leaves only the lambda, so the loops go
    // on after a failure.
    size_t n = 0;
    auto check = [&n](const QString& page) {
        ++n;
        ASSERT_TRUE(page.startsWith("<style>"));
    };
    for (auto& x : uc::categoryInfo)
        check(mywiki::buildHtml(x));
    for (auto& x : uc::bidiClassInfo)
        check(mywiki::buildHtml(x));
    for (auto& x : uc::breakInfo)
        check(mywiki::buildHtml(x));
    for (auto& x : uc::terms)
        check(mywiki::buildHtml(x));
    for (auto& x : uc::old::allInfo())
        check(mywiki::buildHtml(x));
    for (auto& x : uc::blocks)
        check(mywiki::buildHtml(x));
    for (auto& x : uc::scriptInfo)
        check(mywiki::buildHtml(x));
    for (auto& x : uc::allVersions())
        check(mywiki::buildHtml(x));
    for (auto& x : uc::glyphStyleChannelInfo)
        check(mywiki::buildHtml(x));
    for (auto& node : uc::allLibNodes()) {
        // Folders, nodes with an empty value, get the folder page; every other node gets the
        // character page.
        if (node.value.empty())
            check(mywiki::buildLibFolderHtml(node, Qt::red));
        else
            check(nodePage(node));
    }
    // The constants are the sizes of the tables in loop order, from categories to glyph style
    // channels; changing a table's size means changing this sum.
    EXPECT_EQ(n, size_t(27 + 16 + 45 + 71 + 25 + 347 + 191 + 33 + 4) + uc::allLibNodes().size());
}

///// Screenshots //////////////////////////////////////////////////////////////////////////////

TEST_F(ClassPages, Screenshots)
{
    const auto dir = std::filesystem::path(GLYPHARY_SCREENSHOT_DIR);
    // The directory comes from a build-time macro and is created if missing.
    std::filesystem::create_directories(dir);
    auto un = findNode([](auto& n) { return n.value == U"\U0001F1FA\U0001F1F3"; });
    ASSERT_TRUE(un);
    QString tables;
    // The templates page is the stylesheet followed by an article rendering legacy-computer,
    // line-break-type and key templates.
    mywiki::appendStylesheet(tables);
    mywiki::append(tables, u8"{{LegacyComps}}<p>{{LineBreakTypes}}<p>{{k|Ctrl|C}} {{kb|Alt}}",
                   mywiki::DEFAULT_CONTEXT, wiki::Mode::ARTICLE);
    const std::pair<const char*, QString> pages[] = {
        {"tables_break_ID", mywiki::buildHtml(uc::breakInfo[int(uc::BreakClass::ID)])},
        {"tables_block_FB50", mywiki::buildHtml(blockAt(0xFB50))},
        {"tables_lib_UN", nodePage(*un)},
        {"tables_templates", tables},
    };
    for (auto& [name, html] : pages) {
        QTextBrowser browser;
        // Each page is laid out in a 520×600 browser and grabbed; the test fails if the PNG cannot
        // be saved.
        browser.resize(520, 600);
        browser.setHtml(html);
        const QImage image = browser.grab().toImage();
        EXPECT_TRUE(
            image.save(QString::fromStdString((dir / (std::string(name) + ".png")).string())));
    }
}
