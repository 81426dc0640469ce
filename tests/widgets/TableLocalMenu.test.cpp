// The table menu over the real model: which copy entries a character gets, the channel each
// reports, texts from the dictionary, and where the menu pops up.

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "loc/LocDic.h"
#include "widgets/CharsModel.h"
#include "widgets/SearchWidgets.h"
#include "widgets/TableLocalMenu.h"

namespace {

class TableLocalMenuTest : public DrawFixture
{
protected:
    QWidget owner;
    uc::GlyphStyleSets sets;
    std::unique_ptr<CharsModel> model;
    CharsTable table;
    TableLocalMenu menu;

    void SetUp() override
    {
        DrawFixture::SetUp();
        if (IsSkipped())
            return;
        model = std::make_unique<CharsModel>(&owner, nullptr, sets);
        model->build();
        table.setModel(model.get());
        table.setContextMenuPolicy(Qt::CustomContextMenu);
        table.resize(400, 300);
        table.show();
        menu.init(&table, model.get());
    }

    void TearDown() override
    {
        if (menu.menu())
            menu.menu()->hide();
    }
};

TEST_F(TableLocalMenuTest, EntriesByCharacter)
{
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
        table.setCurrentIndex(model->indexOf(c.code));
        ASSERT_EQ(model->charAt(table.currentIndex()).code, c.code);
        menu.popup(table.viewport(), QPoint(10, 10));
        EXPECT_TRUE(menu.menu()->isVisible()) << c.what;
        EXPECT_EQ(menu.copyAction()->isEnabled(), c.copy) << c.what;
        EXPECT_EQ(menu.copyVs15Action()->isVisible(), c.vs15) << c.what;
        EXPECT_EQ(menu.copyVs16Action()->isVisible(), c.vs16) << c.what;
        EXPECT_EQ(menu.copyDotcAction()->isVisible(), c.dotc) << c.what;
        menu.menu()->hide();
    }
    // No current cell: nothing to copy
    table.setCurrentIndex({});
    menu.popup(table.viewport(), QPoint(10, 10));
    EXPECT_FALSE(menu.copyAction()->isEnabled());
}

TEST_F(TableLocalMenuTest, SignalsAndTexts)
{
    QSignalSpy activated(&menu, &TableLocalMenu::menuActivated);
    QSignalSpy copied(&menu, &TableLocalMenu::thingCopied);
    table.setCurrentIndex(model->indexOf(0x41));
    emit table.customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(activated.count(), 1);

    struct Case
    {
        QAction* action;
        uc::CopiedChannel channel;
    } cases[]{{menu.copyAction(), uc::CopiedChannel::CHAR},
              {menu.copyVs15Action(), uc::CopiedChannel::VS15},
              {menu.copyVs16Action(), uc::CopiedChannel::VS16},
              {menu.copyDotcAction(), uc::CopiedChannel::SAMPLE}};
    for (auto& c : cases) {
        c.action->trigger();
        ASSERT_FALSE(copied.isEmpty());
        auto args = copied.takeLast();
        EXPECT_EQ(args[0].value<uc::CopiedChannel>(), c.channel);
        EXPECT_EQ(args[1].value<QWidget*>(), nullptr);
    }
    EXPECT_EQ(menu.menu()->defaultAction(), menu.copyAction());
    EXPECT_EQ(menu.copyAction()->text(), "[Copy]");

    auto own = menu.addCustomAction({});
    own->setText("Mine");
    auto keyed = menu.addCustomAction("Main.Local.CopyVs16");
    EXPECT_EQ(keyed->text(), "[Custom favs]");
    ASSERT_TRUE(loc::loadIni(loc::dic, QCoreApplication::applicationDirPath().toStdString() +
                                           "/Languages/English/lang.ini"));
    menu.translate();
    EXPECT_EQ(menu.copyAction()->text(), "Copy");
    for (auto action : menu.menu()->actions())
        EXPECT_FALSE(action->text().startsWith('[')) << action->text().toStdString();
    EXPECT_EQ(keyed->text(), menu.copyVs16Action()->text());
    EXPECT_EQ(own->text(), "Mine");
    loc::dic.clear();
}

// Every dictionary key the table widgets read has its English text
TEST(EnglishTexts, TableMenuKeys)
{
    loc::Dic dic;
    ASSERT_TRUE(loc::loadIni(dic, QCoreApplication::applicationDirPath().toStdString() +
                                      "/Languages/English/lang.ini"));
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
    auto viewport = table.viewport();
    const QRect r = viewport->contentsRect();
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
    EXPECT_EQ(TableLocalMenu::globalPlace(nullptr, QPoint(-7, 9)), QPoint(-7, 9));
}

} // namespace
