// The window's search page, Library and Favourites tabs and its link routing, end to end

#include "app/FmMain.h"

#include "ui_FmFavsTab.h"
#include "ui_FmLibTab.h"
#include "ui_FmMain.h"

#include "app/Favs.h"
#include "uc/UcLib.h"
#include "widgets/FmMessage.h"
#include "widgets/WiLibCp.h"
#include "widgets/WiShowcase.h"
#include "wiki/MyWiki.h"

#include "EnglishLoaded.h"
#include "OpenWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MainTabs : public EnglishLoaded
{
protected:
    std::unique_ptr<FmMain> fWindow;

    void SetUp() override
    {
        EnglishLoaded::SetUp();
        addDataTexts();
        config::favs.clear();
        fWindow = openMainWindow();
        // Focus moves as for the user: the table's focus closes the search page
        QApplication::setActiveWindow(fWindow.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
    }

    void TearDown() override
    {
        fWindow.reset();
        config::favs.clear();
    }

    Ui_FmMain& ui() { return fWindow->form(); }
    char32_t currentChar()
    {
        return fWindow->charsModel().charAt(ui().tableChars->currentIndex()).code;
    }
    QString messageText()
    {
        auto m = fWindow->linkGui().message();
        return m ? m->label()->text() : QString();
    }
    void search(const QString& query)
    {
        ui().edSearch->setEditText(query);
        fWindow->startSearch();
    }
    int visibleTiles()
    {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            n += fWindow->libTile(i)->isHidden() ? 0 : 1;
        return n;
    }
    static const uc::LibNode* nodeOfLength(size_t k)
    {
        for (const auto& node : uc::allLibNodes())
            if (node.value.size() == k)
                return &node;
        return nullptr;
    }
    void saveShot(const char* name)
    {
        QDir dir(GLYPHARY_SCREENSHOT_DIR);
        dir.mkpath(".");
        fWindow->grab().save(dir.filePath(QString("tabs_%1.png").arg(name)));
    }
};

TEST_F(MainTabs, SearchPage)
{
    search("heart");
    EXPECT_EQ(ui().stackSearch->currentWidget(), ui().pageSearch);
    const int rows = fWindow->searchResults().rowCount();
    ASSERT_GT(rows, 1);
    EXPECT_EQ(ui().treeSearch->currentIndex().row(), 0);
    saveShot("search");

    search("qqqqzzzzxxxx");
    EXPECT_EQ(messageText(), "Nothing found");
    EXPECT_EQ(fWindow->searchResults().rowCount(), rows) << "the old result stays";

    search("U+0041");
    EXPECT_EQ(currentChar(), 0x41u);
    EXPECT_EQ(ui().stackSearch->currentWidget(), ui().pageInfo);
    EXPECT_EQ(fWindow->searchResults().rowCount(), rows);
    fWindow->focusSearch();
    EXPECT_EQ(ui().stackSearch->currentWidget(), ui().pageSearch) << "the result comes back";

    // Enter on a line goes to its character
    auto index = fWindow->searchResults().index(0, 0);
    auto line = fWindow->searchResults().lineAt(index);
    ASSERT_NE(line, nullptr);
    ui().treeSearch->setFocus();
    ui().treeSearch->setCurrentIndex(index);
    QTest::keyClick(ui().treeSearch, Qt::Key_Return);
    EXPECT_EQ(currentChar(), line->code);
    EXPECT_EQ(ui().stackSearch->currentWidget(), ui().pageInfo);
}

TEST_F(MainTabs, Favourites)
{
    EXPECT_EQ(ui().tabsMain->tabText(2), "Favourites (0)");
    EXPECT_TRUE(fWindow->favsForm().vwFavs->toPlainText().contains("No favourites"))
        << "the empty-list page";
    for (char32_t c : {0x48, 0x47, 0x46, 0x45, 0x44, 0x43, 0x42, 0x41}) {
        fWindow->selectChar(c);
        ui().acAddCpToFavs->trigger();
    }
    EXPECT_TRUE(ui().acAddCpToFavs->isChecked());
    EXPECT_EQ(fWindow->favourites().rowCount(), 1);
    fWindow->selectChar(0x263A);
    ui().acAddCpToFavs->trigger();
    EXPECT_EQ(messageText(), "Added to favourites");
    EXPECT_EQ(fWindow->favourites().rowCount(), 2) << "the ninth";
    EXPECT_EQ(ui().tabsMain->tabText(2), "Favourites (9)");
    EXPECT_EQ(config::favs.codes().front(), 0x41u) << "code order whatever the adding order";

    // Toggling the heart on a favourite removes it
    ui().acAddCpToFavs->trigger();
    EXPECT_FALSE(config::favs.contains(0x263A));
    EXPECT_EQ(fWindow->favourites().rowCount(), 1);

    // Removing the shown favourite makes the next current
    fWindow->favsForm().tableFavs->setCurrentIndex(fWindow->favourites().index(0, 2));
    EXPECT_EQ(*fWindow->favsForm().wiFavsShowcase->shown().maybeCp(), 0x43u);
    ui().acRemoveFromFavs->trigger();
    EXPECT_EQ(*fWindow->favsForm().wiFavsShowcase->shown().maybeCp(), 0x44u);
    EXPECT_EQ(ui().tabsMain->tabText(2), "Favourites (7)");
    saveShot("favs");

    // Empty cells: the remove action goes dark
    fWindow->favsForm().tableFavs->setCurrentIndex(fWindow->favourites().index(0, 7));
    EXPECT_FALSE(ui().acRemoveFromFavs->isEnabled());
}

TEST_F(MainTabs, Library)
{
    auto first = fWindow->libForm().treeLibrary->currentIndex();
    EXPECT_EQ(first.internalId(), 1u) << "the first folder";
    EXPECT_EQ(visibleTiles(), 1);
    EXPECT_EQ(fWindow->libTile(0)->code(), -1) << "an empty tile";

    for (size_t k : {10u, 3u}) {
        auto node = nodeOfLength(k);
        ASSERT_NE(node, nullptr) << k;
        fWindow->goToNode(*node);
        EXPECT_EQ(ui().tabsMain->currentWidget(), ui().tabLibrary);
        EXPECT_EQ(visibleTiles(), int(k));
    }
    saveShot("library");

    // Menus: a single emoji with VS16, then a folder
    auto smile = uc::findEmoji(0x263A);
    ASSERT_NE(smile, nullptr);
    fWindow->goToNode(*smile);
    fWindow->libLocalMenuRequested({});
    auto actions = fWindow->libraryMenu()->actions();
    fWindow->libraryMenu()->hide();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_EQ(actions[1]->isVisible(), smile->value.size() > 1);
    EXPECT_TRUE(actions[2]->isVisible()) << "U+263A may be shown as text";
    EXPECT_TRUE(actions[4]->isEnabled());
    EXPECT_EQ(actions[4]->text(), "Add to favourites");
    fWindow->goToNode(uc::libNodes[1]);
    fWindow->libLocalMenuRequested({});
    fWindow->libraryMenu()->hide();
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isVisible());
    EXPECT_FALSE(actions[2]->isVisible());
    EXPECT_FALSE(actions[4]->isEnabled());

    // A code point that is no emoji of the library changes nothing
    ui().tabsMain->setCurrentWidget(ui().tabFavs);
    fWindow->gotoLibCp(nullptr, 0x41);
    EXPECT_EQ(ui().tabsMain->currentWidget(), ui().tabFavs);
    EXPECT_EQ(fWindow->libForm().treeLibrary->currentIndex().internalId(), 1u);
}

TEST_F(MainTabs, CardsAndTiles)
{
    auto tile = fWindow->libTile(0);
    fWindow->popupCp(tile, 0x378);
    EXPECT_EQ(fWindow->linkGui().charPopup(), nullptr) << "no record: nothing";
    fWindow->popupCp(tile, 0x263A);
    auto card = fWindow->linkGui().charPopup();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(fWindow->linkGui().history().size(), 1u);

    emit card->lbToBlocks()->linkActivated("gi:xxx");
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(ui().tabsMain->currentWidget(), ui().tabBlocks);
    EXPECT_EQ(currentChar(), 0x263Au);
    EXPECT_TRUE(ui().tableChars->hasFocus() || !QApplication::focusWidget());
}

} // namespace

namespace {

TEST_F(MainTabs, FavouritesReadAtStartAreShown)
{
    // What the settings file gave at the next start
    fWindow.reset();
    config::favs.add(0x263A);
    config::favs.add(0x41);
    fWindow = std::make_unique<FmMain>();
    fWindow->showInfoBox = [](const InfoBox&) {};
    loc::man.add(*fWindow);
    fWindow->configLoaded();
    EXPECT_EQ(ui().tabsMain->tabText(2), "Favourites (2)");
    EXPECT_EQ(fWindow->favsForm().tableFavs->currentIndex(), fWindow->favourites().index(0, 0));
    ASSERT_NE(fWindow->favsForm().wiFavsShowcase->shown().maybeCp(), nullptr);
    EXPECT_EQ(*fWindow->favsForm().wiFavsShowcase->shown().maybeCp(), 0x41u);
    EXPECT_TRUE(ui().acRemoveFromFavs->isEnabled());
    fWindow->selectChar(0x263A);
    EXPECT_TRUE(ui().acAddCpToFavs->isChecked()) << "the Blocks heart knows it";
}

} // namespace

namespace {

TEST_F(MainTabs, SearchMenuFollowsTheRow)
{
    fWindow->searchForRequest(uc::EmojiFieldRequest(uc::EmojiFields{uc::EcVersion::V_16_0}));
    auto& results = fWindow->searchResults();
    ASSERT_EQ(results.replyStyle(), uc::ReplyStyle::GROUPED);
    auto group = results.index(0, 0);
    ASSERT_TRUE(SearchModel::isGroup(group));
    auto actions = fWindow->searchResultMenu()->actions();
    ASSERT_EQ(actions.size(), 2);

    ui().treeSearch->setCurrentIndex(group);
    fWindow->searchLocalMenuRequested({});
    fWindow->searchResultMenu()->hide();
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());

    auto line = results.index(0, 0, group);
    ASSERT_NE(results.lineAt(line)->node, nullptr);
    ui().treeSearch->setCurrentIndex(line);
    fWindow->searchLocalMenuRequested({});
    fWindow->searchResultMenu()->hide();
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_EQ(actions[0]->text(), "Find in library");

    // Enter on a library line shows it in the Library tab
    fWindow->searchEnterPressed(line);
    EXPECT_EQ(ui().tabsMain->currentWidget(), ui().tabLibrary);
    EXPECT_EQ(&LibModel::nodeAt(fWindow->libForm().treeLibrary->currentIndex()),
              results.lineAt(line)->node);
}

} // namespace

namespace {

TEST_F(MainTabs, HiddenSearchesFillTheSearchPage)
{
    std::vector<InfoBox> boxes;
    fWindow->showInfoBox = [&](const InfoBox& b) { boxes.push_back(b); };
    auto press = [&](const char* key) {
        QTest::keySequence(fWindow.get(), QKeySequence(QString::fromLatin1(key)));
    };
    press("Ctrl+Shift+V");
    EXPECT_EQ(ui().stackSearch->currentWidget(), ui().pageSearch);
    EXPECT_GT(fWindow->searchResults().nGroups(), 0u) << "text-default emoji";

    fWindow->selectChar(0x41);
    press("Ctrl+Shift+M");
    const auto& line = fWindow->searchResults().lineAt(0, 0);
    ASSERT_NE(line.cp, nullptr);
    EXPECT_EQ(line.cp->drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY),
              uc::DrawMethod::SAMPLE);

    ui().tabsMain->setCurrentWidget(ui().tabTerms);
    press("Ctrl+Shift+M");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "First switch to Blocks/Favourites.");
}

} // namespace

namespace {

// The Favourites table's menu copies through each entry's own channel, as the Blocks table's
TEST_F(MainTabs, FavouritesMenuCopiesThroughItsChannel)
{
    struct Case
    {
        char32_t code;
        QAction* (TableLocalMenu::*entry)() const;
        std::u32string expected;
    };
    const Case cases[]{
        {0x263A, &TableLocalMenu::copyAction, U"\u263A"},
        {0x263A, &TableLocalMenu::copyVs15Action, U"\u263A\uFE0E"},
        {0x263A, &TableLocalMenu::copyVs16Action, U"\u263A\uFE0F"},
        {0x301, &TableLocalMenu::copyDotcAction, U"\u25CC\u0301"},
    };
    config::favs.add(0x263A);
    config::favs.add(0x301);
    fWindow->configLoaded();
    auto table = fWindow->favsForm().tableFavs;
    for (const auto& c : cases) {
        const int pos =
            int(std::find(config::favs.codes().begin(), config::favs.codes().end(), c.code) -
                config::favs.codes().begin());
        table->setCurrentIndex(fWindow->favourites().index(pos / 8, pos % 8));
        QApplication::clipboard()->clear();
        (fWindow->favsMenu().*c.entry)()->trigger();
        EXPECT_EQ(QApplication::clipboard()->text().toStdU32String(), c.expected)
            << (fWindow->favsMenu().*c.entry)()->text().toStdString();
    }
}

// A paste longer than the search line's bound is cut, and the message says so
TEST_F(MainTabs, LongPasteIsCutWithAMessage)
{
    auto edit = ui().edSearch->lineEdit();
    edit->setFocus();
    QApplication::clipboard()->setText(QString(SearchCombo::MAX_LENGTH + 1000, u'a'));
    edit->paste();
    EXPECT_EQ(edit->text().size(), SearchCombo::MAX_LENGTH);
    EXPECT_EQ(messageText().toStdString(),
              "The search line holds 2000 characters: the rest was cut");
}

// A copy's confirmation and any other message share one place: the newest replaces the last
TEST_F(MainTabs, OneMessageAtATime)
{
    fWindow->selectChar(0x41);
    fWindow->blinkCopied(ui().tableChars, nullptr, "Common.Copied");
    EXPECT_EQ(messageText(), "Copied");
    ui().acAddCpToFavs->trigger();
    EXPECT_EQ(messageText(), "Added to favourites");
    int nShown = 0;
    for (auto m : fWindow->findChildren<FmMessage*>())
        nShown += m->isVisible() ? 1 : 0;
    EXPECT_EQ(nShown, 1);
    EXPECT_EQ(fWindow->message(), fWindow->linkGui().message());
}

} // namespace
