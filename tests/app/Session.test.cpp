// A user's session on a real X server: a search, a result, a term link in its description,
// a favourite, the Library and Favourites tabs, and the favourite again at the next start.
// Each step is saved as a screenshot, and no widget on the way shows a dictionary key in
// brackets or a form placeholder.

#include "app/FmMain.h"

#include "ui_FmFavsTab.h"
#include "ui_FmLibTab.h"
#include "ui_FmMain.h"

#include "app/Favs.h"
#include "app/Settings.h"
#include "uc/UcLib.h"
#include "widgets/WindowGeometry.h"
#include "wiki/MyWiki.h"

#include "EnglishLoaded.h"
#include "OpenWindow.h"
#include "VisibleText.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>

#include <fstream>

#include <gtest/gtest.h>

namespace {

class Session : public EnglishLoaded
{
protected:
    QTemporaryDir fTmp;
    std::unique_ptr<FmMain> fWindow;
    int fStep = 0;

    void SetUp() override
    {
        EnglishLoaded::SetUp();
        addDataTexts();
        ASSERT_TRUE(fTmp.isValid());
        std::ofstream(fTmp.filePath("Glyphary.xml").toStdString()) << "<program portable='1'/>";
        config::init1(fTmp.path().toStdString());
        // The start-up's reading of the user settings, which also decides where they go
        config::window::State state;
        BlockOrder order = BlockOrder::CONTINENT;
        config::init2(state, order);
        config::favs.clear();
    }

    void start(bool isActive = true)
    {
        fWindow = openMainWindow();
        if (!isActive)
            return;
        fWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
    }

    Ui_FmMain& ui() { return fWindow->form(); }

    // "[Main.Favs]" and the like: a key that the dictionary lacks
    static bool hasKeyOrPlaceholder(const QString& text)
    {
        static const QRegularExpression key(R"(\[[A-Z][A-Za-z0-9]*\.[A-Za-z0-9.]+\])");
        return key.match(text).hasMatch() || text.startsWith('{') || text.startsWith('[');
    }

    // Every text that the user sees now, checked; then the screenshot
    void look(const char* name, QWidget* extra = nullptr)
    {
        QApplication::processEvents();
        std::vector<QWidget*> tops{fWindow.get()};
        if (extra)
            tops.push_back(extra);
        for (auto top : tops) {
            auto widgets = top->findChildren<QWidget*>();
            widgets.push_back(top);
            for (auto w : widgets) {
                if (!w->isVisible())
                    continue;
                const QString text = visibleText(w);
                EXPECT_FALSE(hasKeyOrPlaceholder(text))
                    << name << ": " << w->objectName().toStdString() << ": "
                    << text.left(200).toStdString();
            }
        }
        for (int i = 0; i < ui().tabsMain->count(); ++i)
            EXPECT_FALSE(hasKeyOrPlaceholder(ui().tabsMain->tabText(i))) << name;
        QDir dir(GLYPHARY_SCREENSHOT_DIR);
        dir.mkpath(".");
        const auto prefix = QString("session_%1_%2").arg(++fStep).arg(name);
        EXPECT_TRUE(fWindow->grab().save(dir.filePath(prefix + ".png")));
        if (extra)
            extra->grab().save(dir.filePath(prefix + "_popup.png"));
    }

    // The first anchor of the browser whose href starts so, clicked as the user would
    bool clickAnchor(QTextBrowser* browser, QStringView prefix)
    {
        for (auto block = browser->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                auto fragment = it.fragment();
                if (!fragment.charFormat().anchorHref().startsWith(prefix))
                    continue;
                QTextCursor cursor(browser->document());
                cursor.setPosition(fragment.position() + 1);
                browser->ensureCursorVisible();
                auto r = browser->cursorRect(cursor);
                QPoint p(r.left() - 1, r.center().y());
                QCursor::setPos(browser->viewport()->mapToGlobal(p));
                QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, p);
                return true;
            }
        }
        return false;
    }
};

TEST_F(Session, SearchTermFavouriteAndTabs)
{
    start();
    look("start");

    ui().edSearch->setFocus();
    QTest::keyClicks(ui().edSearch->lineEdit(), "heart");
    QTest::keyClick(ui().edSearch->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(ui().stackSearch->currentWidget(), ui().pageSearch);
    look("search");

    // The first result
    auto first = fWindow->searchResults().lineAt(fWindow->searchResults().index(0, 0));
    ASSERT_NE(first, nullptr);
    const char32_t code = first->code;
    QTest::keyClick(ui().treeSearch, Qt::Key_Return);
    EXPECT_EQ(fWindow->charsModel().charAt(ui().tableChars->currentIndex()).code, code);
    EXPECT_EQ(ui().stackSearch->currentWidget(), ui().pageInfo);
    look("result");

    // A term link of its description opens a popup
    ASSERT_TRUE(clickAnchor(ui().vwInfo, u"pt:")) << "the description has a term link";
    auto popup = fWindow->linkGui().textPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    look("term", popup);
    popup->close();

    // The heart
    QToolButton* heart = nullptr;
    for (auto b : fWindow->findChildren<QToolButton*>())
        if (b->defaultAction() == ui().acAddCpToFavs)
            heart = b;
    ASSERT_NE(heart, nullptr);
    QTest::mouseClick(heart, Qt::LeftButton);
    EXPECT_TRUE(config::favs.contains(code));
    look("favourite");

    QTest::keyClick(fWindow.get(), Qt::Key_F2);
    EXPECT_EQ(ui().tabsMain->currentWidget(), ui().tabLibrary);
    look("library");
    QTest::keyClick(fWindow.get(), Qt::Key_F3);
    EXPECT_EQ(ui().tabsMain->currentWidget(), ui().tabFavs);
    EXPECT_EQ(ui().tabsMain->tabText(2), "Favourites (1)");
    look("favourites");

    // Closing writes the settings; the next start reads them
    fWindow->close();
    config::save(config::window::State{}, fWindow->blockOrder());
    fWindow.reset();
    config::favs.clear();
    config::window::State state;
    BlockOrder order = BlockOrder::CONTINENT;
    config::init2(state, order);
    EXPECT_EQ(fname::config.parent_path(), std::filesystem::path(fTmp.path().toStdString()));
    start(false);
    ASSERT_NE(fWindow->favsForm().wiFavsShowcase->shown().maybeCp(), nullptr);
    EXPECT_EQ(*fWindow->favsForm().wiFavsShowcase->shown().maybeCp(), code);
    ui().tabsMain->setCurrentWidget(ui().tabFavs);
    look("second_start");
    fWindow.reset();
    config::favs.clear();
}

// Double-clicks in the library tree: a folder opens and closes, so does an emoji with
// variants below it; a leaf is copied
TEST_F(Session, LibraryDoubleClicks)
{
    start();
    QTest::keyClick(fWindow.get(), Qt::Key_F2);
    auto tree = fWindow->libForm().treeLibrary;
    const uc::LibNode *folder = nullptr, *withChildren = nullptr, *leaf = nullptr;
    for (const auto& node : uc::allLibNodes()) {
        if (node.nChildren > 0 && node.value.empty() && !folder && &node != &uc::libNodes[0])
            folder = &node;
        else if (node.nChildren > 0 && !node.value.empty() && !withChildren)
            withChildren = &node;
        else if (node.nChildren == 0 && !node.value.empty() && !leaf)
            leaf = &node;
    }
    ASSERT_TRUE(folder && withChildren && leaf);

    auto doubleClick = [&](const uc::LibNode& node) {
        const auto index = fWindow->library().indexOf(node);
        tree->setCurrentIndex(index);
        tree->scrollTo(index);
        QApplication::processEvents();
        const QPoint point = tree->visualRect(index).center();
        EXPECT_EQ(tree->indexAt(point), index);
        QApplication::clipboard()->clear();
        const bool wasExpanded = tree->isExpanded(index);
        // Through the window, which makes press, release, press, double-click and release
        // as the X server's clicks give them
        QTest::mouseDClick(fWindow->windowHandle(), Qt::LeftButton, {},
                           tree->viewport()->mapTo(fWindow.get(), point));
        EXPECT_EQ(tree->currentIndex(), index);
        return tree->isExpanded(index) != wasExpanded;
    };
    for (auto node : {folder, withChildren}) {
        EXPECT_TRUE(doubleClick(*node)) << "opens";
        EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "nothing copied";
        if (node == folder)
            look("library_folder_opened");
        EXPECT_TRUE(doubleClick(*node)) << "closes";
    }
    doubleClick(*leaf);
    EXPECT_EQ(QApplication::clipboard()->text().toStdU32String(), leaf->value);
}

} // namespace
