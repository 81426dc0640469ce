// The favourites table, the library tree and the search results tree over the real database

#include "app/FavsModel.h"
#include "app/LibModel.h"
#include "app/SearchModel.h"

#include "draw/PixSource.h"
#include "loc/LocDic.h"
#include "uc/UcFonts.h"
#include "uc/UcLib.h"

#include "EnglishLoaded.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QPixmap>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Gives the models a fixed 24-pixel size and black window colour, so icon sizes and size hints do
// not depend on the screen.
class FixedPix : public PixSource
{
public:
    int pixSize() const override { return 24; }
    QColor winColor() const override { return Qt::black; }
};

///// Favourites ///////////////////////////////////////////////////////////////////////////////

class Favourites : public EnglishLoaded
{
protected:
    // Its palette's AlternateBase colour is what the model gives cells past the last favourite.
    QWidget fOwner;
    // Shared with the model: highlightFamily called here changes the backgrounds the model
    // reports.
    dumb::Sp<HighlightHost> fHost{new HighlightHost};
    // The model adds to and erases from this store, so a test can check the store directly while
    // the model's signals fire.
    config::Favs fStore;
    std::unique_ptr<FavsModel> fModel;

    void SetUp() override
    {
        EnglishLoaded::SetUp();
        fModel = std::make_unique<FavsModel>(&fOwner, fHost, uc::GlyphStyleSets::EMPTY, fStore);
    }
};

// add returns the index at which the code now stands, keeping codes in order: 0x1F600 goes to 0,
// then 0x41 to 0 before it, then 0x20AC to 1 between them; a repeat, a code without a record and a
// code past U+10FFFF each give -1. erase returns the index it removed from, or -1 when the code is
// absent.
TEST_F(Favourites, StoreKeepsCodeOrderAndRefuses)
{
    EXPECT_EQ(fStore.add(0x1F600), 0);
    EXPECT_EQ(fStore.add(0x41), 0);
    EXPECT_EQ(fStore.add(0x20AC), 1) << "between the two";
    EXPECT_EQ(fStore.add(0x41), -1) << "a repeat";
    EXPECT_EQ(fStore.add(0x378), -1) << "no record";
    EXPECT_EQ(fStore.add(0x110000), -1);
    EXPECT_EQ(fStore.codes(), (std::vector<char32_t>{0x41, 0x20AC, 0x1F600}));
    EXPECT_EQ(fStore.set().size(), 3u);
    EXPECT_EQ(fStore.erase(0x20AC), 1);
    EXPECT_EQ(fStore.erase(0x20AC), -1);
    EXPECT_FALSE(fStore.contains(0x20AC));
}

// Rows hold eight favourites, so only the first add and the ninth make a row: the eight adds of
// 0x48 down to 0x41 announce one insert with the store empty, and 0x40 announces the second with
// eight stored, giving the sizes 0 and 8.
TEST_F(Favourites, RowsAnnouncedBeforeTheStoreChanges)
{
    // A view asks for the row count between the two signals: the old count before, the new
    // one after, and the announced row must exist in the count it belongs to
    std::vector<size_t> sizesSeenBeforeInsert, sizesSeenBeforeRemove;
    int rowsBefore = -1;
    QObject::connect(fModel.get(), &QAbstractItemModel::rowsAboutToBeInserted,
                     [&](const QModelIndex&, int first, int last) {
                         sizesSeenBeforeInsert.push_back(fStore.size());
                         rowsBefore = fModel->rowCount();
                         EXPECT_EQ(first, last);
                         EXPECT_LE(first, rowsBefore);
                     });
    QObject::connect(fModel.get(), &QAbstractItemModel::rowsInserted,
                     [&] { EXPECT_EQ(fModel->rowCount(), rowsBefore + 1); });
    QObject::connect(fModel.get(), &QAbstractItemModel::rowsAboutToBeRemoved,
                     [&](const QModelIndex&, int first, int) {
                         sizesSeenBeforeRemove.push_back(fStore.size());
                         rowsBefore = fModel->rowCount();
                         EXPECT_LT(first, rowsBefore);
                     });
    QObject::connect(fModel.get(), &QAbstractItemModel::rowsRemoved,
                     [&] { EXPECT_EQ(fModel->rowCount(), rowsBefore - 1); });

    // Added in falling order: the table is still in code order
    for (char32_t c = 0x48; c >= 0x41; --c)
        fModel->add(c);
    EXPECT_EQ(fModel->rowCount(), 1);
    EXPECT_EQ(fModel->add(0x40), 0) << "the ninth";
    EXPECT_EQ(fModel->rowCount(), 2);
    EXPECT_EQ(sizesSeenBeforeInsert, (std::vector<size_t>{0, 8}));
    // 0x40 went to index 0 and pushed 0x48 from order 7 to order 8, the first cell of row 1.
    EXPECT_EQ(fModel->charAt(fModel->index(0, 0)).code, 0x40u);
    EXPECT_EQ(fModel->charAt(fModel->index(1, 0)).code, 0x48u);
    // Row 1, column 1 is order 9, one past the last of nine favourites, so it has no character and
    // toOrder gives -1.
    EXPECT_FALSE(fModel->charAt(fModel->index(1, 1)).isInTable()) << "past the last";
    EXPECT_EQ(fModel->toOrder(1, 1), -1);
    EXPECT_EQ(fModel->add(0x40), -1);

    // 0x44 stood at order 4 after 0x40 to 0x43; removing it leaves eight, one row, and the removal
    // is announced while the store still holds nine.
    EXPECT_EQ(fModel->erase(0x44), 4);
    EXPECT_EQ(fModel->rowCount(), 1);
    EXPECT_EQ(sizesSeenBeforeRemove, (std::vector<size_t>{9}));
    EXPECT_EQ(fModel->charAt(fModel->index(0, 4)).code, 0x45u) << "the next moves up";
    EXPECT_EQ(fModel->erase(0x44), -1);
}

// With 0xE9 first and eight emoji after it, row 0 holds 0xE9 to 0x1F606 and row 1 only 0x1F607;
// each vertical header is the row's first code in lower-case hex, the four-digit one padded with a
// figure space to the five characters of the other, and row 2 has none. Horizontal headers count
// columns from 1.
TEST_F(Favourites, HeadersAndBackgrounds)
{
    fModel->add(0xE9);
    for (char32_t c = 0x1F600; c < 0x1F608; ++c)
        fModel->add(c);
    EXPECT_EQ(fModel->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), u"00e9\u2007");
    EXPECT_EQ(fModel->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "1f607");
    EXPECT_FALSE(fModel->headerData(2, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_EQ(fModel->headerData(7, Qt::Horizontal, Qt::DisplayRole).toInt(), 8);

    // A favourite whose font is not highlighted has no background; the empty cell after 0x1F607 is
    // shaded.
    EXPECT_FALSE(fModel->data(fModel->index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(fModel->data(fModel->index(1, 1), Qt::BackgroundRole).value<QColor>(),
              fOwner.palette().color(QPalette::AlternateBase))
        << "cells after the last favourite are shaded";
    // Skipped where no installed font draws U+00E9, since there is no family to highlight.
    auto font = uc::cpsByCode[0xE9]->font(match::NullForTofu::INST);
    if (!font)
        GTEST_SKIP() << "no font draws U+00E9 here";
    fHost->highlightFamily(font->family);
    EXPECT_EQ(fModel->data(fModel->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    fHost->highlightFamily({});
}

///// Library //////////////////////////////////////////////////////////////////////////////////

class Library : public EnglishLoaded
{
protected:
    // Declared before fModel, which is built from it, since members are made in declaration order.
    FixedPix fPix;
    LibModel fModel{fPix};
};

// The tester checks the model's consistency on every call and stops the test at the first fault.
// The loop then checks, for each node but the root, that its index leads back to the node, its
// parent index leads to libNodes[node.iParent], and that index() from the parent gives the same
// index again.
TEST_F(Library, EveryNodeFindsItsWayBack)
{
    QAbstractItemModelTester tester(&fModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_GT(fModel.rowCount(), 0);
    auto first = fModel.index(0, 0);
    EXPECT_EQ(first.internalId(), 1u) << "the first top folder";
    EXPECT_TRUE(uc::libNodes[1].value.empty());
    for (int k = 1; k < uc::nLibNodes(); ++k) {
        const auto& node = uc::libNodes[k];
        auto index = fModel.indexOf(node);
        ASSERT_TRUE(index.isValid()) << k;
        ASSERT_EQ(&LibModel::nodeAt(index), &node);
        ASSERT_EQ(&LibModel::nodeAt(fModel.parent(index)), &uc::libNodes[node.iParent]) << k;
        ASSERT_EQ(fModel.index(index.row(), 0, fModel.parent(index)), index);
    }
    EXPECT_FALSE(fModel.indexOf(uc::libNodes[0]).isValid()) << "the root";
    EXPECT_EQ(&LibModel::nodeAt({}), &uc::libNodes[0]);
    EXPECT_EQ(fModel.rowCount(fModel.index(0, 0)), uc::libNodes[1].nChildren);

    auto title = fModel.data(first, Qt::DisplayRole).toString();
    EXPECT_FALSE(title.isEmpty());
    // A text in brackets stands for a key missing from the dictionary.
    EXPECT_FALSE(title.startsWith('[')) << title.toStdString();
    auto icon = fModel.data(first, Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(icon.pixmap(24, 24).isNull());
    // The 24-pixel icon plus one pixel on each side gives 26 by 26.
    EXPECT_EQ(fModel.sizeHint({}, first), QSize(26, 26));
}

///// Search ///////////////////////////////////////////////////////////////////////////////////

class Search : public EnglishLoaded
{
protected:
    FixedPix fPix;
    SearchModel fModel{fPix, uc::GlyphStyleSets::EMPTY};

    // The groups are moved into the model, so r must not be used afterwards.
    void show(uc::MultiResult&& r)
    {
        fModel.set(r.style, r.ecVersion, r.primaryObj, std::move(r.groups));
    }

    // Every line text of a flat reply, or every group text of a grouped one
    std::vector<std::string> texts()
    {
        // Top-level rows only: in a flat reply they are lines, in a grouped one they are groups.
        std::vector<std::string> r;
        for (int i = 0; i < fModel.rowCount(); ++i)
            r.push_back(fModel.data(fModel.index(i, 0), Qt::DisplayRole).toString().toStdString());
        return r;
    }

    static bool anyStarts(const std::vector<std::string>& texts, std::string_view prefix)
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& s) { return s.starts_with(prefix); });
    }
    static bool anyHas(const std::vector<std::string>& texts, std::string_view part)
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& s) { return s.find(part) != s.npos; });
    }
};

// Each query must give a flat reply with a line starting as written and an icon on its first row:
// a decimal number is read as a code, U+0041, and codes without a character, private-use,
// noncharacter and surrogate codes each get a line of their own; two regional indicators that form
// no known flag give "Unknown flag".
TEST_F(Search, QueriesShowAsTheUserReadsThem)
{
    struct Case
    {
        const char* query;
        const char* lineStart; // a line of the flat reply begins so
    };
    const Case cases[]{
        {"65", "U+0041 = 65₁₀\nLatin capital letter A"},
        {"U+0378", "U+0378\nFree place in Greek and Coptic"},
        {"U+E000", "U+E000\nPrivate use"},
        {"U+FFFF", "U+FFFF\nNoncharacter"},
        {"U+D800", "U+D800\nSurrogate"},
        {"\U0001F1FF\U0001F1FF", "Unknown flag"},
    };
    for (const auto& c : cases) {
        auto r = uc::doSearch(QString::fromUtf8(c.query));
        ASSERT_EQ(r.err, uc::SearchError::OK) << c.query;
        ASSERT_EQ(r.style, uc::ReplyStyle::FLAT) << c.query;
        show(std::move(r));
        auto all = texts();
        EXPECT_TRUE(anyStarts(all, c.lineStart))
            << c.query << " gave first " << (all.empty() ? "nothing" : all[0]);
        auto icon = fModel.data(fModel.index(0, 0), Qt::DecorationRole).value<QIcon>();
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << c.query;
    }
    EXPECT_EQ(texts().at(0), "Unknown flag") << "nothing else is added";

    // An empty query is no search at all, a query matching nothing is NOT_FOUND, and an exact code
    // gives one() so the window can jump to it.
    EXPECT_EQ(uc::doSearch("").err, uc::SearchError::NO_SEARCH);
    EXPECT_EQ(uc::doSearch("qqqqzzzzxxxx").err, uc::SearchError::NOT_FOUND);
    EXPECT_NE(uc::doSearch("U+0041").one(), nullptr) << "one character: the window jumps to it";
}

TEST_F(Search, NumericHitsShowTheirValue)
{
    show(uc::doSearch("1000"));
    auto all = texts();
    EXPECT_TRUE(anyStarts(all, "U+216F: number 1,000\n")) << (all.empty() ? "nothing" : all[0]);

    // The picture goes to the directory named by GLYPHARY_SCREENSHOT_DIR, made if it is absent,
    // for a person to look at.
    const auto dir = std::filesystem::path(GLYPHARY_SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    QTreeView view;
    view.setHeaderHidden(true);
    view.setModel(&fModel);
    view.resize(420, 400);
    EXPECT_TRUE(
        view.grab().save(QString::fromStdString((dir / "english_search_1000.png").string())));
}

// Each line of an Alt-code list ends its first line with the code to type: U+263A is Alt+1 on the
// DOS list, and the euro sign Alt+0128 on the Windows list.
TEST_F(Search, AltCodeListsCarryTheirSuffix)
{
    show(uc::doDosAltRequest(uc::DosLang::EN));
    auto dos = texts();
    EXPECT_TRUE(anyStarts(dos, "U+263A: Alt+1\n")) << dos.at(0);
    EXPECT_FALSE(anyHas(dos, "Alt+0")) << "no Alt byte 0 is written";
    show(uc::doWinAltRequest(uc::WinLang::EN));
    EXPECT_TRUE(anyStarts(texts(), "U+20AC: Alt+0128\n"));
}

TEST_F(Search, VersionRequestsNameNewAndGrownBlocks)
{
    QAbstractItemModelTester tester(&fModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    show(uc::doRequest(uc::CharFieldRequest(uc::EcVersion::V_16_0)));
    ASSERT_EQ(fModel.replyStyle(), uc::ReplyStyle::GROUPED);
    auto groups = texts();
    EXPECT_TRUE(anyHas(groups, "new block, new script")) << groups.at(0);
    EXPECT_FALSE(anyHas(groups, "[")) << "no missing dictionary key";
    auto group0 = fModel.index(0, 0);
    EXPECT_TRUE(SearchModel::isGroup(group0));
    // A line's index under a group leads back to that group, and lineAt(0, 0) gives the same line
    // by group and row; past the end it gives the shared STUB.
    auto line = fModel.index(0, 0, group0);
    EXPECT_EQ(fModel.parent(line), group0);
    ASSERT_NE(fModel.lineAt(line), nullptr);
    EXPECT_EQ(fModel.lineAt(line)->cp, fModel.lineAt(0, 0).cp);
    EXPECT_EQ(&fModel.lineAt(99999, 0), &uc::SearchLine::STUB);
    EXPECT_FALSE(fModel.data(fModel.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());

    // A block grown in a later version, and one completed later
    const uc::Block *grown = nullptr, *completed = nullptr;
    // The last matching block is kept. A grown block was resized after it appeared and its old end
    // lies before its present one. A completed block has as many free places as noncharacters: for
    // example 128 places with 126 characters and 2 noncharacters give 128 − 126 = 2, so nothing
    // else is left to assign.
    for (const auto& block : uc::blocks) {
        if (block.ecResizeVersion != uc::EcVersion::NONE && block.oldEndingCp < block.endingCp &&
            block.ecResizeVersion != block.ecVersion)
            grown = &block;
        if (block.endingCp - block.startingCp + 1 - block.nChars == unsigned(block.nNonChars()) &&
            block.ecLastVersion != block.ecVersion && block.ecResizeVersion != block.ecLastVersion)
            completed = &block;
    }
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(completed, nullptr);
    show(uc::doRequest(uc::CharFieldRequest(grown->ecResizeVersion)));
    EXPECT_TRUE(anyHas(texts(), ", block extended"));
    show(uc::doRequest(uc::CharFieldRequest(completed->ecLastVersion)));
    EXPECT_TRUE(anyHas(texts(), ", block completed"));

    // With the first version shown, no block counts as new.
    show(uc::doRequest(uc::CharFieldRequest(uc::EcVersion::V_1_1)));
    EXPECT_FALSE(anyHas(texts(), "new block")) << "with version 1.1 no block is new";
}

TEST_F(Search, IncompleteEmojiCopiesTheWholeSequence)
{
    // The rainbow flag without the VS16 after the white flag
    auto r = uc::doSearch(QString::fromUcs4(U"\U0001F3F3\u200D\U0001F308"));
    ASSERT_EQ(r.err, uc::SearchError::OK);
    const uc::SearchLine* incomplete = nullptr;
    // A line with a library node whose emoji level is not EXACT stands for the sequence the query
    // only partly matched.
    for (const auto& line : r.groups.at(0).lines)
        if (line.node && line.emojiLevel != srh::EmojiLevel::EXACT)
            incomplete = &line;
    ASSERT_NE(incomplete, nullptr);
    // Copying such a line puts the whole sequence, VS16 included, on the clipboard and returns the
    // key of the message to show; the stub copies nothing and gives nullptr.
    EXPECT_STREQ(copySearchLine(*incomplete), "Search.FullEmoji");
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUcs4(U"\U0001F3F3\uFE0F\u200D\U0001F308"));
    show(std::move(r));
    EXPECT_TRUE(anyStarts(texts(), "Incomplete emoji\n"));
    EXPECT_EQ(copySearchLine(uc::SearchLine::STUB), nullptr);
}

} // namespace

namespace {

// Adds nothing to EnglishLoaded; the tests below only get a name of their own.
class EnglishKeys : public EnglishLoaded
{
};

TEST_F(EnglishKeys, LinksSearchLibraryAndFavouritesHaveTheirTexts)
{
    const char* keys[]{// Search page
                       "Search.NotFound", "Search.BadCode", "Search.BigCode", "Search.NonChar",
                       "Search.Private", "Search.Surrogate", "Search.Unassigned", "Search.Vacant",
                       "Search.NoSuch", "Search.FullEmoji", "Search.NEmoji", "Search.Blk.All",
                       "Search.Blk.Ext", "Search.Blk.Full", "Search.Blk.New", "Search.Blk.NewFull",
                       "Search.Blk.NewSc", "Search.Blk.NewScFull", "Search.Blk.NewDis",
                       "Search.Type.IncEmoji", "Search.Type.NsEmoji", "Search.Type.UnkFlag",
                       "Prop.Head.NChars",
                       // Menus
                       "Main.Local.Copy", "Main.Local.CopyBare", "Main.Local.CopyVs15",
                       "Main.Local.FindBlk", "Main.Local.FindLib", "Main.Local.Remove",
                       // Favourites, library, messages
                       "Main.Favs", "Common.Copied", "Common.Favs.Add", "Common.Favs.Rem",
                       "Lib.Favs", "Main.NoFavs",
                       // Form actions of these tabs
                       "Main.Ui.actions.acAddCpToFavs", "Main.Ui.actions.acAddLibToFavs",
                       "Main.Ui.actions.acRemoveFromFavs"};
    for (auto key : keys) {
        auto text = loc::dic.getIf(key);
        // A key must come from the dictionary file itself, not only be known to the dictionary.
        EXPECT_TRUE(text && text->state == loc::Text::STATE_FILE) << key;
    }
    // Numeric types from 1 on each need their search text in the file.
    for (int i = 1; i < uc::N_NUM_TYPES; ++i) {
        auto text = loc::dic.getIf(uc::numTypeInfo[i].searchKey);
        EXPECT_TRUE(text && text->state == loc::Text::STATE_FILE) << uc::numTypeInfo[i].searchKey;
    }
}

} // namespace
