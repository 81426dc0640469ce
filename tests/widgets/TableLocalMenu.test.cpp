// The table menu over the real model: which copy entries a character gets, the channel each
// reports, texts from the dictionary, and where the menu pops up.

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "CharsModelFixture.h"
#include "loc/LocDic.h"
#include "widgets/SearchWidgets.h"
#include "widgets/TableLocalMenu.h"

namespace {

// Puts a CharsTable over the shared model with a custom context menu policy, so after init the
// table's customContextMenuRequested reaches fMenu.
class TableLocalMenuTest : public CharsModelFixture
{
protected:
    CharsTable fTable;
    TableLocalMenu fMenu;

    void SetUp() override
    {
        CharsModelFixture::SetUp();
        if (IsSkipped())
            return;
        fTable.setModel(fModel.get());
        fTable.setContextMenuPolicy(Qt::CustomContextMenu);
        fTable.resize(400, 300);
        fTable.show();
        fMenu.init(&fTable, fModel.get());
    }

    void TearDown() override
    {
        // Hides the popup so a visible menu does not outlive the test.
        if (fMenu.menu())
            fMenu.menu()->hide();
    }
};

TEST_F(TableLocalMenuTest, EntriesByCharacter)
{
    // For each code: whether copy is enabled and which variant entries are visible. A vacant code
    // can still be copied.
    struct Case
    {
        char32_t code;
        bool copy, vs15, vs16, dotc;
        const char* what;
    } cases[]{
        {0x0378, true, false, false, false, "vacant"},
        {0x0041, true, false, false, false, "letter"},
        {0x2600, true, true, true, false, "text-default emoji"},
        {0x1F600, true, true, false, false, "emoji"},
        {0x0301, true, false, false, true, "combining mark"},
    };
    for (auto& c : cases) {
        fTable.setCurrentIndex(fModel->indexOf(c.code));
        // Guards that the cell found by indexOf really holds the code before the menu is checked.
        ASSERT_EQ(fModel->charAt(fTable.currentIndex()).code, c.code);
        fMenu.popup(fTable.viewport(), QPoint(10, 10));
        EXPECT_TRUE(fMenu.menu()->isVisible()) << c.what;
        EXPECT_EQ(fMenu.copyAction()->isEnabled(), c.copy) << c.what;
        EXPECT_EQ(fMenu.copyVs15Action()->isVisible(), c.vs15) << c.what;
        EXPECT_EQ(fMenu.copyVs16Action()->isVisible(), c.vs16) << c.what;
        EXPECT_EQ(fMenu.copyDotcAction()->isVisible(), c.dotc) << c.what;
        fMenu.menu()->hide();
    }
    // No current cell: nothing to copy
    fTable.setCurrentIndex({});
    fMenu.popup(fTable.viewport(), QPoint(10, 10));
    EXPECT_FALSE(fMenu.copyAction()->isEnabled());
}

TEST_F(TableLocalMenuTest, SignalsAndTexts)
{
    QSignalSpy activated(&fMenu, &TableLocalMenu::menuActivated);
    QSignalSpy copied(&fMenu, &TableLocalMenu::thingCopied);
    fTable.setCurrentIndex(fModel->indexOf(0x41));
    // Emitting the table's signal directly stands in for a right click and must activate the menu
    // exactly once.
    emit fTable.customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(activated.count(), 1);

    struct Case
    {
        QAction* action;
        uc::CopiedChannel channel;
    } cases[]{{fMenu.copyAction(), uc::CopiedChannel::CHAR},
              {fMenu.copyVs15Action(), uc::CopiedChannel::VS15},
              {fMenu.copyVs16Action(), uc::CopiedChannel::VS16},
              {fMenu.copyDotcAction(), uc::CopiedChannel::SAMPLE}};
    // Each action reports its own channel and a null widget as the second argument.
    for (auto& c : cases) {
        c.action->trigger();
        ASSERT_FALSE(copied.isEmpty());
        auto args = copied.takeLast();
        EXPECT_EQ(args[0].value<uc::CopiedChannel>(), c.channel);
        EXPECT_EQ(args[1].value<QWidget*>(), nullptr);
    }
    EXPECT_EQ(fMenu.menu()->defaultAction(), fMenu.copyAction());
    // Before any dictionary is loaded, texts are bracketed placeholders.
    EXPECT_EQ(fMenu.copyAction()->text(), "[Copy]");

    // An action without a key keeps its own text through translate; one with a key is translated
    // like the built-in entry with that key.
    auto own = fMenu.addCustomAction({});
    own->setText("Mine");
    auto keyed = fMenu.addCustomAction("Main.Local.CopyVs16");
    EXPECT_EQ(keyed->text(), "[Custom favs]");
    // Loads the global dictionary; it is cleared at the end so later tests see untranslated texts
    // again.
    ASSERT_TRUE(loc::loadIni(loc::dic, QCoreApplication::applicationDirPath().toStdString() +
                                           "/Languages/English/lang.ini"));
    fMenu.translate();
    EXPECT_EQ(fMenu.copyAction()->text(), "Copy");
    // No bracketed placeholder survives translation.
    for (auto action : fMenu.menu()->actions())
        EXPECT_FALSE(action->text().startsWith('[')) << action->text().toStdString();
    EXPECT_EQ(keyed->text(), fMenu.copyVs16Action()->text());
    EXPECT_EQ(own->text(), "Mine");
    loc::dic.clear();
}

// Every dictionary key the table widgets read has its English text
TEST(EnglishTexts, TableMenuKeys)
{
    loc::Dic dic;
    ASSERT_TRUE(loc::loadIni(dic, QCoreApplication::applicationDirPath().toStdString() +
                                      "/Languages/English/lang.ini"));
    // Each key must exist, have non-empty text and contain no '{'.
    for (auto key :
         {"Main.Local.Copy", "Main.Local.CopyVs15", "Main.Local.CopyVs16", "Main.Local.CopyDotc"}) {
        auto text = dic.getIf(key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->text.empty()) << key;
        EXPECT_EQ(text->text.find(u8'{'), std::u8string::npos) << key;
    }
}

TEST_F(TableLocalMenuTest, PointIsClampedIntoTheWidget)
{
    auto viewport = fTable.viewport();
    const QRect r = viewport->contentsRect();
    // Points outside the viewport's contentsRect are clamped to its edges and then mapped to
    // global coordinates; for example, (-50,10) becomes (r.left(),10).
    struct Case
    {
        QPoint in, placed;
    } cases[]{
        {{10, 10}, {10, 10}},
        {{-50, 10}, {r.left(), 10}},
        {{5000, 5000}, {r.right(), r.bottom()}},
        {{r.right() + 1, -1}, {r.right(), r.top()}},
    };
    for (auto& c : cases)
        EXPECT_EQ(TableLocalMenu::globalPlace(viewport, c.in), viewport->mapToGlobal(c.placed))
            << c.in.x() << "," << c.in.y();
    // With a null widget the point comes back unchanged.
    EXPECT_EQ(TableLocalMenu::globalPlace(nullptr, QPoint(-7, 9)), QPoint(-7, 9));
}

} // namespace
