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

#include "Compose.h"
#include "EnglishLoaded.h"
#include "OpenWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
    // Ctrl+V of a text in the search line, or in another line
    void paste(const QString& text, QWidget* line = nullptr)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(line ? line : ui().edSearch->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    }
    // Qt's undo and redo by their keys, in the search line or another line
    void undoKeys(QWidget* line = nullptr)
    {
        QTest::keyClick(line ? line : ui().edSearch->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
    }
    void redoKeys(QWidget* line = nullptr)
    {
        QTest::keyClick(line ? line : ui().edSearch->lineEdit(), Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }
    // How a line that is emptied, then given a text and a cursor, draws them
    static QImage freshGrab(QLineEdit* line, const QString& text, int cursor)
    {
        line->clear();
        line->setText(text);
        line->setCursorPosition(cursor);
        return line->grab().toImage();
    }
    // Steps in the search line: a key, a paste
    std::function<void()> key(Qt::Key k)
    {
        return [line = ui().edSearch->lineEdit(), k] { QTest::keyClick(line, k); };
    }
    std::function<void()> pasteOf(const QString& text)
    {
        return [this, text] { paste(text); };
    }
    // A user's step in the search line and the text it leaves
    struct Step
    {
        const char* what;
        std::function<void()> act;
        QString text;
    };
    void walk(const char* name, const std::vector<Step>& steps)
    {
        for (const auto& step : steps) {
            step.act();
            EXPECT_EQ(ui().edSearch->lineEdit()->text().toStdU16String(),
                      step.text.toStdU16String())
                << name << ", after " << step.what;
        }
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

namespace {

// The colour emoji font draws 😀 yellow
bool hasYellow(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 150 && c.blue() < 100)
                return true;
        }
    return false;
}

struct SteadyCursor
{
    int was = QApplication::cursorFlashTime();
    SteadyCursor() { QApplication::setCursorFlashTime(0); }
    ~SteadyCursor() { QApplication::setCursorFlashTime(was); }
};

} // namespace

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

// A paste that the bound cuts is one edit, whatever the cut splits: one undo brings the text
// from before it back, one redo the cut text; the message counts the characters the line holds
TEST_F(MainTabs, CutPasteIsOneEdit)
{
    auto edit = ui().edSearch->lineEdit();
    edit->setFocus();
    QSignalSpy filled(ui().edSearch->searchEdit(), &SearchEdit::filled);
    const QString smile = QString::fromUcs4(U"\U0001F600");
    struct Case
    {
        QString pasted;
        QString cut;
        const char* message;
    } cases[]{
        // The bound falls between the halves of the thousandth 😀
        {"a" + smile.repeated(1000), "a" + smile.repeated(999),
         "The search line holds 1000 characters: the rest was cut"},
        {"ab" + smile.repeated(1000), "ab" + smile.repeated(999),
         "The search line holds 1001 characters: the rest was cut"},
        {QString(3000, u'x'), QString(2000, u'x'),
         "The search line holds 2000 characters: the rest was cut"},
    };
    for (const auto& c : cases) {
        edit->setText("start");
        edit->selectAll();
        filled.clear();
        paste(c.pasted);
        EXPECT_EQ(edit->text(), c.cut) << c.message;
        EXPECT_EQ(messageText().toStdString(), c.message);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "start") << c.message;
        EXPECT_EQ(edit->selectedText(), "start") << c.message;
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(edit->text(), c.cut) << c.message;
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "start") << c.message;
        EXPECT_EQ(filled.count(), 1) << c.message;
    }
}

namespace {

// Half of a surrogate pair that the other half does not complete
bool hasLoneSurrogate(const QString& text)
{
    return !QStringView(text).isValidUtf16();
}

} // namespace

// An edit that the bound cuts between the halves of a pair keeps neither half, and no undo or
// redo brings one back: the line holds 1,999 units, then a paste or an input method adds 😀
TEST_F(MainTabs, NoUndoOrRedoSplitsAPair)
{
    auto edit = ui().edSearch->searchEdit();
    edit->setFocus();
    QSignalSpy filled(edit, &SearchEdit::filled);
    const int max = SearchCombo::MAX_LENGTH;
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const auto commit = [edit](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    };
    const auto redo = [this] { redoKeys(); };
    const auto undo = [this] { undoKeys(); };
    struct Case
    {
        const char* name;
        QString before;
        int selectionLength; // selected before the cursor at the end
        std::function<void()> edit;
        QString after;
    } cases[]{
        {"a paste of one emoji", QString(max - 1, u'a'), 0, [&] { paste(smile); },
         QString(max - 1, u'a')},
        {"an input method's emoji", QString(max - 1, u'a'), 0, [&] { commit(smile); },
         QString(max - 1, u'a')},
        {"a paste of two emoji", QString(max - 3, u'a'), 0, [&] { paste(smile + smile); },
         QString(max - 3, u'a') + smile},
        {"a paste over a selection", QString(max, u'a'), 1, [&] { paste(smile); },
         QString(max - 1, u'a')},
        // The redo comes after a cursor move
        {"a paste in the middle, then Right", QString(max - 1, u'a'), 0,
         [&] {
             edit->setCursorPosition(1000);
             paste(smile);
             QTest::keyClick(edit, Qt::Key_Right);
         },
         QString(max - 1, u'a')},
    };
    for (const auto& c : cases) {
        edit->setText(c.before);
        edit->setSelection(c.before.size(), -c.selectionLength);
        filled.clear();
        c.edit();
        EXPECT_EQ(edit->text().toStdString(), c.after.toStdString()) << c.name;
        EXPECT_EQ(filled.count(), 1) << c.name;
        redo();
        EXPECT_EQ(edit->text().toStdString(), c.after.toStdString()) << c.name;
        undo();
        EXPECT_FALSE(hasLoneSurrogate(edit->text())) << c.name;
        EXPECT_EQ(edit->text().toStdString(), c.before.toStdString()) << c.name;
        redo();
        EXPECT_EQ(edit->text().toStdString(), c.after.toStdString()) << c.name;
    }
}

// A half of a pair that the user put in the line stays as in any line: a cursor move over it,
// an undo or a redo leaves it as Qt leaves it. Only the redo of an edit that the bound cut to
// nothing but the half is taken back, whatever the cursor did since.
TEST_F(MainTabs, LoneHalfStaysAsPasted)
{
    auto edit = ui().edSearch->searchEdit();
    edit->setFocus();
    const int max = SearchCombo::MAX_LENGTH;
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString half(QChar(0xD83D));
    const QString full(max - 1, u'a');
    const QString middle = QString(full).insert(1000, half); // the user's half in the middle
    const auto undo = [this] { undoKeys(); };
    const auto redo = [this] { redoKeys(); };
    const auto toMiddle = [edit] { edit->setCursorPosition(1000); };
    struct Case
    {
        const char* name;
        QString before;
        std::vector<Step> steps;
        QString afterUndo; // one Ctrl+Z after the steps
    } cases[]{
        {"walked over",
         "ab",
         {{"the paste", pasteOf("x" + half + "yz"), "abx" + half + "yz"},
          {"typing", [edit] { QTest::keyClicks(edit, " q"); }, "abx" + half + "yz q"},
          {"Left", key(Qt::Key_Left), "abx" + half + "yz q"},
          {"Left", key(Qt::Key_Left), "abx" + half + "yz q"},
          {"Left", key(Qt::Key_Left), "abx" + half + "yz q"},
          {"Left", key(Qt::Key_Left), "abx" + half + "yz q"},
          {"Left", key(Qt::Key_Left), "abx" + half + "yz q"},
          {"Left", key(Qt::Key_Left), "abx" + half + "yz q"}},
         "abx" + half + "yz"},
        {"at the end",
         "",
         {{"the paste", pasteOf("smile " + half), "smile " + half},
          {"redo", redo, "smile " + half}},
         ""},
        // Where the bound cut a paste of 😀 to nothing but its half just before
        {"after a cut",
         full,
         {{"the cut paste", pasteOf(smile), full},
          {"the paste of a half", pasteOf(half), full + half},
          {"Left", key(Qt::Key_Left), full + half},
          {"Right", key(Qt::Key_Right), full + half},
          {"undo", undo, full},
          {"redo", redo, full + half}},
         full},
        // The undo of the user's Delete brings the half back, where the cut had left it
        {"a move after an undo, in the middle",
         full,
         {{"to the middle", toMiddle, full},
          {"the paste of a half", pasteOf(half), middle},
          {"Left", key(Qt::Key_Left), middle},
          {"Delete", key(Qt::Key_Delete), full},
          {"the cut paste", pasteOf(smile), full},
          {"undo", undo, middle},
          {"Right", key(Qt::Key_Right), middle}},
         full},
        {"a move after an undo, at the end",
         full,
         {{"the paste of a half", pasteOf(half), full + half},
          {"Left", key(Qt::Key_Left), full + half},
          {"Delete", key(Qt::Key_Delete), full},
          {"the cut paste", pasteOf(smile), full},
          {"undo", undo, full + half},
          {"End", key(Qt::Key_End), full + half}},
         full},
        // The undo of Backspace gives the text that the cut edit would; so does the redo of
        // the user's own paste
        {"an undo after Backspace, and a redo of the user's half",
         full,
         {{"the paste of a half", pasteOf(half), full + half},
          {"Backspace", key(Qt::Key_Backspace), full},
          {"the cut paste", pasteOf(smile), full},
          {"undo", undo, full + half},
          {"undo", undo, full},
          {"redo", redo, full + half}},
         full},
    };
    for (const auto& c : cases) {
        edit->setText(c.before);
        walk(c.name, c.steps);
        undoKeys();
        EXPECT_EQ(edit->text().toStdU16String(), c.afterUndo.toStdU16String()) << c.name;
    }
}

// Qt's redo may leave the cursor past the end, where the next edit pads the text with spaces
// past the bound, between the halves of a pair, or a selection outside the text: the line keeps
// its cursor and selection inside its text on whole characters, and draws its runs where they
// stand, from the keys or the menu
TEST_F(MainTabs, RedoKeepsTheCursorInTheText)
{
    const SteadyCursor steadyCursor;
    auto edit = ui().edSearch->searchEdit();
    edit->setFocus();
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QDir dir(GLYPHARY_SCREENSHOT_DIR);
    dir.mkpath(".");
    const auto undo = [this] { undoKeys(); };
    const std::pair<const char*, std::function<void()>> redos[]{
        {"keys", [this] { redoKeys(); }},
        {"menu",
         [edit] {
             std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
             for (auto action : menu->actions())
                 if (action->text().startsWith("&Redo"))
                     action->trigger();
         }},
    };
    for (const auto& [name, redo] : redos) {
        edit->setText(QString(1726, u'x'));
        QTest::keyClicks(edit, "zzzz");
        const QString typed = edit->text();
        paste("abc");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        redo();
        EXPECT_EQ(edit->text().toStdString(), typed.toStdString()) << name;
        EXPECT_LE(edit->cursorPosition(), edit->text().size()) << name;
        paste(smile.repeated(300));
        EXPECT_EQ(edit->text().toStdString(), (typed + smile.repeated(135)).toStdString()) << name;
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text().toStdString(), typed.toStdString()) << name;

        // The redo of a Backspace shortens the text and keeps the cursor's number, one past
        // the end: Qt says nothing of the cursor
        const QString full(SearchCombo::MAX_LENGTH - 1, u'x');
        edit->setText(full);
        QTest::keyClick(edit, Qt::Key_Backspace);
        paste("a");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        redo();
        EXPECT_EQ(edit->text().toStdString(), full.chopped(1).toStdString()) << name;
        EXPECT_EQ(edit->cursorPosition(), full.size() - 1) << name;
        paste("yz");
        EXPECT_EQ(edit->text().toStdString(), (full.chopped(1) + "yz").toStdString()) << name;

        // The redo of a paste over a selection made leftwards leaves a selection from before
        // the text: a Backspace took the last character, and its undo brought back one that
        // never was, past the bound
        edit->setText(full);
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        paste("abc");
        const QString pasted = full.chopped(1) + "ab";
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        redo();
        EXPECT_EQ(edit->text().toStdString(), pasted.toStdString()) << name;
        EXPECT_FALSE(edit->hasSelectedText()) << name;
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text().toStdString(), pasted.toStdString()) << name;

        // Qt's redo of a paste puts the cursor a unit past where it stood, between the halves
        // of 😀: the next key split them
        edit->setText({});
        walk(name, {{"the paste", pasteOf(smile + "xy"), smile + "xy"},
                    {"Home", key(Qt::Key_Home), smile + "xy"},
                    {"a paste", pasteOf("q"), "q" + smile + "xy"},
                    {"undo", undo, smile + "xy"},
                    {"undo", undo, ""},
                    {"redo", redo, smile + "xy"}});
        EXPECT_EQ(edit->cursorPosition(), 0) << name;
        walk(name, {{"typing", key(Qt::Key_A), "a" + smile + "xy"}, {"undo", undo, smile + "xy"}});

        // The redo of a Backspace leaves Qt's cursor past the end while the runs' families are
        // found: each run is drawn where its characters stand, and stays so after a paste
        const QString runs = QString::fromUcs4(U"\U0001F600\u6C49\u5B57");
        const QString left = runs.chopped(1);
        edit->setText({});
        walk(name, {{"the paste", pasteOf(runs), runs},
                    {"End", key(Qt::Key_End), runs},
                    {"Backspace", key(Qt::Key_Backspace), left},
                    {"a paste", pasteOf("a"), left + "a"},
                    {"undo", undo, left},
                    {"undo", undo, runs},
                    {"redo", redo, left}});
        EXPECT_EQ(edit->cursorPosition(), left.size()) << name;
        const QImage redone = edit->grab().toImage();
        walk(name, {{"a paste", pasteOf("b"), left + "b"}});
        const QImage redonePasted = edit->grab().toImage();
        walk(name, {{"undo", undo, left}});
        redone.save(dir.filePath(QString("search_redone_%1.png").arg(name)));
        EXPECT_TRUE(redone == freshGrab(edit, left, int(left.size()))) << name;
        EXPECT_TRUE(redonePasted == freshGrab(edit, left + "b", int(left.size()) + 1)) << name;
    }
}

// The message comes for an edit that was cut, and for none that fits
TEST_F(MainTabs, CutMessageOnlyWhenCut)
{
    auto edit = ui().edSearch->lineEdit();
    edit->setFocus();
    QSignalSpy filled(ui().edSearch->searchEdit(), &SearchEdit::filled);
    const int max = SearchCombo::MAX_LENGTH;
    struct Case
    {
        const char* name;
        QString before;
        std::function<void()> edit;
        int nMessages;
    } cases[]{
        {"typing the last character", QString(max - 1, u'a'),
         [edit] { QTest::keyClick(edit, Qt::Key_B); }, 0},
        {"typing over a selection", QString(max, u'a'),
         [edit] {
             edit->setSelection(10, 3);
             QTest::keyClick(edit, Qt::Key_B);
         },
         0},
        {"Backspace, then undo", QString(max, u'a'),
         [edit] {
             QTest::keyClick(edit, Qt::Key_Backspace);
             QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
         },
         0},
        {"a paste of exactly the bound", {}, [&] { paste(QString(max, u'x')); }, 0},
        {"a paste filling the line", "abc", [&] { paste(QString(max - 3, u'x')); }, 0},
        {"a paste one too long", "abc", [&] { paste(QString(max - 2, u'x')); }, 1},
        {"typing into a full line", QString(max, u'a'),
         [edit] { QTest::keyClick(edit, Qt::Key_B); }, 1},
    };
    for (const auto& c : cases) {
        edit->setText(c.before);
        filled.clear();
        c.edit();
        EXPECT_LE(edit->text().size(), max) << c.name;
        EXPECT_EQ(filled.count(), c.nMessages) << c.name;
    }
}

// An input method composes over a Chinese query: the line shows the composition as the input
// method left it, the text's runs in their families around it
TEST_F(MainTabs, InputMethodCompositionStays)
{
    const SteadyCursor steadyCursor;
    auto edit = ui().edSearch->searchEdit();
    edit->setFocus();
    const QDir dir(GLYPHARY_SCREENSHOT_DIR);
    dir.mkpath(".");
    struct Case
    {
        const char* name;
        QString before;
        int cursor; // -1: the whole text selected
        QString preedit, commit;
        QString after;
    } cases[]{
        {"preedit over a selection", QString::fromUtf8("汉字查询"), -1, "n", {}, {}},
        {"commit and preedit", QString::fromUtf8("中"), 1, "hao", QString::fromUtf8("你"),
         QString::fromUtf8("中你")},
        {"preedit after an emoji",
         QString::fromUcs4(U"\U0001F600\u6C49"),
         3,
         "zi",
         {},
         QString::fromUcs4(U"\U0001F600\u6C49")},
        {"preedit inside a run",
         QString::fromUcs4(U"\U0001F600\u6C49\u5B57"),
         3,
         "x",
         {},
         QString::fromUcs4(U"\U0001F600\u6C49\u5B57")},
    };
    const bool hasColourEmoji = !fWindow->charsModel().fontMatch().colourEmojiFamily().isEmpty();
    for (const auto& c : cases) {
        edit->setText(c.before);
        if (c.cursor < 0)
            edit->selectAll();
        else
            edit->setCursorPosition(c.cursor);
        compose(edit, c.preedit, c.commit);
        EXPECT_EQ(edit->text(), c.after) << c.name;
        const QImage first = edit->grab().toImage();
        first.save(dir.filePath(QString("search_composing_%1.png").arg(&c - cases)));
        if (hasColourEmoji && c.before.startsWith(QString::fromUcs4(U"\U0001F600")))
            EXPECT_TRUE(hasYellow(first)) << c.name;
        // The same composition again, now that the text stands as it is
        compose(edit, c.preedit);
        EXPECT_TRUE(first == edit->grab().toImage()) << c.name;
        // Committed where it stood
        const int at = edit->cursorPosition();
        compose(edit, {}, c.preedit);
        EXPECT_EQ(edit->text(), QString(c.after).insert(at, c.preedit)) << c.name;
    }
}

// An input method that passes Ctrl+Z and Ctrl+Shift+Z on while it composes (as ibus-anthy does):
// Qt takes an edit back or brings it again, with its selection, and goes on drawing the
// composition; a plain line beside it shows so. The composition is then committed where it
// stands, and one Ctrl+Z takes the commit back.
TEST_F(MainTabs, CompositionStaysThroughUndoAndRedo)
{
    const SteadyCursor steadyCursor;
    auto edit = ui().edSearch->searchEdit();
    QLineEdit plain;
    plain.resize(edit->size());
    plain.show();
    edit->setFocus();
    const QDir dir(GLYPHARY_SCREENSHOT_DIR);
    dir.mkpath(".");
    const QString thumb = QString::fromUcs4(U"1\U0001F44D\U0001F3FD");
    const QString runs = QString::fromUcs4(U"\U0001F600\u6C49\u5B57");
    const QString left = runs.chopped(1);
    // A step in either line, and the text it leaves in the search line
    struct LineStep
    {
        const char* what;
        std::function<void(QLineEdit*)> act;
        QString text;
    };
    const auto composing = [](const QString& preedit, const QString& commit = {}) {
        return [preedit, commit](QLineEdit* line) { compose(line, preedit, commit); };
    };
    const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [key, modifiers](QLineEdit* line) { QTest::keyClick(line, key, modifiers); };
    };
    const auto pasting = [this](const QString& text) {
        return [this, text](QLineEdit* line) { paste(text, line); };
    };
    const auto undo = keys(Qt::Key_Z, Qt::ControlModifier);
    const auto redo = keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    struct Case
    {
        const char* name;
        QString before;
        std::vector<LineStep> steps; // the last one an undo or a redo
        QString preedit;             // what is composed then
        QString selected;            // after the steps
        QString committed;
    } cases[]{
        {"an undo of a commit",
         "abc",
         {{"the commit", composing({}, QString::fromUtf8("か")), QString::fromUtf8("abcか")},
          {"the composition", composing(QString::fromUtf8("にほんご")), QString::fromUtf8("abcか")},
          {"undo", undo, "abc"}},
         QString::fromUtf8("にほんご"),
         {},
         QString::fromUtf8("abcにほんご")},
        {"an undo of a first segment's commit",
         "abc",
         {{"the composition", composing(QString::fromUtf8("なまえ")), "abc"},
          {"the conversion", composing(QString::fromUtf8("名前")), "abc"},
          {"the first segment's commit",
           composing(QString::fromUtf8("前"), QString::fromUtf8("名")), QString::fromUtf8("abc名")},
          {"undo", undo, "abc"}},
         QString::fromUtf8("前"),
         {},
         QString::fromUtf8("abc前")},
        // The composition replaced the selection; the undo brings it back
        {"an undo of a replaced selection",
         {},
         {{"the paste", pasting(thumb), thumb},
          {"Shift+Home", keys(Qt::Key_Home, Qt::ShiftModifier), thumb},
          {"the composition", composing("n"), {}},
          {"more of it", composing("ni"), {}},
          {"undo", undo, thumb}},
         "ni",
         thumb,
         "ni"},
        // Qt's redo leaves its cursor past the end
        {"a redo of a Backspace",
         {},
         {{"the paste", pasting(runs), runs},
          {"End", keys(Qt::Key_End), runs},
          {"Backspace", keys(Qt::Key_Backspace), left},
          {"a paste", pasting("a"), left + "a"},
          {"undo", undo, left},
          {"undo", undo, runs},
          {"the composition", composing("ni"), runs},
          {"redo", redo, left}},
         "ni",
         {},
         left + "ni"},
    };
    for (const auto& c : cases) {
        for (QLineEdit* line : {static_cast<QLineEdit*>(edit), &plain}) {
            const bool isOurs = line == edit;
            line->setText(c.before);
            for (const auto& step : c.steps) {
                step.act(line);
                if (isOurs) {
                    EXPECT_EQ(edit->text().toStdU16String(), step.text.toStdU16String())
                        << c.name << ", after " << step.what;
                }
            }
            const QImage composed = line->grab().toImage();
            if (isOurs) {
                EXPECT_EQ(edit->selectedText().toStdU16String(), c.selected.toStdU16String())
                    << c.name;
                EXPECT_TRUE(edit->isRedoAvailable()) << c.name;
                composed.save(
                    dir.filePath(QString("search_undo_composing_%1.png").arg(&c - cases)));
            }
            // Committed, then taken back: the same line without the composition
            compose(line, {}, c.preedit);
            if (isOurs) {
                EXPECT_EQ(edit->text().toStdU16String(), c.committed.toStdU16String()) << c.name;
            }
            undoKeys(line);
            if (isOurs) {
                EXPECT_EQ(edit->text().toStdU16String(), c.steps.back().text.toStdU16String())
                    << c.name;
            }
            EXPECT_FALSE(composed == line->grab().toImage())
                << c.name << (isOurs ? "" : " in a plain line");
        }
    }
}

// Qt ends a composition on a click outside it, and drops the text's formats with it (an input
// method may say nothing then): the runs keep their families
TEST_F(MainTabs, ClickEndingACompositionKeepsTheRuns)
{
    const SteadyCursor steadyCursor;
    auto edit = ui().edSearch->searchEdit();
    edit->setFocus();
    const QString text = QString::fromUcs4(U"\U0001F600\u6C49\u5B57");
    const QDir dir(GLYPHARY_SCREENSHOT_DIR);
    dir.mkpath(".");
    const bool hasColourEmoji = !fWindow->charsModel().fontMatch().colourEmojiFamily().isEmpty();
    struct Case
    {
        const char* name;
        int composedAt;
        int x;
        int cursor; // after the click
    } cases[]{
        {"left", int(text.size()), edit->contentsRect().left() + 3, 0},
        // Qt puts the cursor as far past the text as the composition reached
        {"right", 3, edit->contentsRect().right() - 3, int(text.size())},
    };
    for (const auto& c : cases) {
        edit->setText(text);
        edit->setCursorPosition(c.composedAt);
        QInputMethodEvent event("zi", {{QInputMethodEvent::Cursor, 2, 1, {}}});
        QApplication::sendEvent(edit, &event);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(c.x, edit->height() / 2));
        EXPECT_EQ(edit->cursorPosition(), c.cursor) << c.name;
        EXPECT_EQ(edit->text(), text) << c.name;
        const QImage clicked = edit->grab().toImage();
        clicked.save(dir.filePath(QString("search_composition_clicked_%1.png").arg(c.name)));
        if (hasColourEmoji)
            EXPECT_TRUE(hasYellow(clicked)) << c.name;
        // As the line draws the text in its runs
        edit->setTextFormats(edit->textFormats());
        EXPECT_TRUE(clicked == edit->grab().toImage()) << c.name;
    }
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
