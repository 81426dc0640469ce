// Caret wrapping in the tables, the search history, the signals of the search box and the
// result tree, and the fonts of pasted text in the search box.

#include <QCoreApplication>
#include <QDir>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "draw/FontMatch.h"
#include "widgets/SearchWidgets.h"

namespace {

class WrapTest : public ::testing::Test
{
protected:
    QStandardItemModel fModel{3, 8};
    CharsTable fTable;

    void SetUp() override
    {
        fTable.setModel(&fModel);
        fTable.resize(600, 300);
        fTable.show();
    }
};

TEST_F(WrapTest, ArrowsWrapAtRowEnds)
{
    struct Case
    {
        int row, column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int toRow, toColumn;
        const char* what;
    } cases[]{
        {0, 7, Qt::Key_Right, Qt::NoModifier, 1, 0, "Right wraps"},
        {1, 0, Qt::Key_Left, Qt::NoModifier, 0, 7, "Left wraps"},
        {0, 3, Qt::Key_Right, Qt::NoModifier, 0, 4, "Right inside a row"},
        {0, 7, Qt::Key_Right, Qt::ShiftModifier, 0, 7, "Shift+Right does not wrap"},
        {1, 0, Qt::Key_Left, Qt::ControlModifier, 1, 0, "Ctrl+Left does not wrap"},
        {2, 7, Qt::Key_Right, Qt::NoModifier, 2, 7, "last cell keeps"},
        {0, 0, Qt::Key_Left, Qt::NoModifier, 0, 0, "first cell keeps"},
    };
    for (auto& c : cases) {
        fTable.setCurrentIndex(fModel.index(c.row, c.column));
        QTest::keyClick(&fTable, c.key, c.modifiers);
        EXPECT_EQ(fTable.currentIndex(), fModel.index(c.toRow, c.toColumn)) << c.what;
    }
    // Shift+Right extends the selection the ordinary way
    fTable.setCurrentIndex(fModel.index(0, 6));
    QTest::keyClick(&fTable, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(fTable.selectionModel()->selectedIndexes().size(), 2);
}

TEST(SearchCombo, History)
{
    struct Case
    {
        std::vector<QString> queries;
        QStringList history;
        const char* what;
    } cases[]{
        {{"abc", "def", "abc"}, {"abc", "def"}, "a repeated query moves up"},
        {{"abc", "ABC"}, {"ABC", "abc"}, "case counts"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
         {"13", "12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2"},
         "the oldest drops off"},
    };
    for (auto& c : cases) {
        SearchCombo combo;
        combo.setMaxVisibleItems(12);
        EXPECT_EQ(combo.count(), 1);
        for (auto& q : c.queries) {
            combo.setEditText(q);
            combo.addToHistory();
        }
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        EXPECT_EQ(items, c.history) << c.what;
        EXPECT_EQ(combo.currentText(), c.queries.back()) << c.what;
    }
    // Empty items go at every call; an empty query still goes in
    SearchCombo combo;
    combo.addItem("");
    combo.setEditText("");
    combo.addToHistory();
    EXPECT_EQ(combo.count(), 1);
}

TEST(SearchCombo, EnterSearches)
{
    SearchCombo combo;
    combo.show();
    QSignalSpy combos(&combo, &SearchCombo::searchPressed);
    QSignalSpy edits(combo.searchEdit(), &SearchEdit::searchPressed);
    combo.setEditText("U+41");
    QTest::keyClick(combo.searchEdit(), Qt::Key_Return);
    QTest::keyClick(combo.searchEdit(), Qt::Key_Enter);
    EXPECT_EQ(edits.count(), 2);
    EXPECT_EQ(combos.count(), 2);
    EXPECT_EQ(combo.currentText(), "U+41");
    EXPECT_EQ(combo.count(), 1); // Enter inserts nothing
    EXPECT_EQ(combo.maxPopupWidth, 400);
}

TEST(SearchTree, EnterAndDoubleClickGiveOneSignal)
{
    QStandardItemModel model;
    for (auto text : {"one", "two", "three"})
        model.appendRow(new QStandardItem(text));
    SearchTree tree;
    tree.setModel(&model);
    tree.resize(300, 200);
    tree.show();
    QSignalSpy spy(&tree, &SearchTree::enterPressed);

    QTest::keyClick(&tree, Qt::Key_Return); // no current item
    EXPECT_EQ(spy.count(), 0);

    tree.setCurrentIndex(model.index(1, 0));
    QTest::keyClick(&tree, Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst()[0].value<QModelIndex>(), model.index(1, 0));

    const QPoint centre = tree.visualRect(model.index(2, 0)).center();
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst()[0].value<QModelIndex>(), model.index(2, 0));
    QTest::mouseDClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, centre);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 190));
    EXPECT_EQ(spy.count(), 0);

    tree.setFlat(true);
    EXPECT_EQ(tree.indentation(), 0);
    tree.setFlat(false);
    EXPECT_EQ(tree.indentation(), 20);
}

TEST(WideComboBox, ListAsWideAsItsItems)
{
    WideComboBox combo;
    combo.resize(60, 24);
    combo.addItem("a rather long block name that is wider than the box");
    combo.show();
    combo.resizeView();
    EXPECT_GT(combo.view()->minimumWidth(), 60);

    // Resizing the closed box measures the list only when it opens
    combo.view()->setMinimumWidth(0);
    combo.resize(70, 24);
    EXPECT_EQ(combo.view()->minimumWidth(), 0);
    QSignalSpy down(&combo, &WideComboBox::droppedDown), up(&combo, &WideComboBox::pulledUp);
    combo.showPopup();
    EXPECT_TRUE(combo.isDown);
    EXPECT_GT(combo.view()->minimumWidth(), 70);
    combo.resize(80, 24); // the open list closes and opens again
    EXPECT_EQ(down.count(), 2);
    EXPECT_EQ(up.count(), 1);
    combo.hidePopup();
    EXPECT_FALSE(combo.isDown);

    // So does a list measured later, when it opens
    combo.view()->setMinimumWidth(0);
    combo.resizeViewLater();
    EXPECT_EQ(combo.view()->minimumWidth(), 0);
    combo.showPopup();
    EXPECT_GT(combo.view()->minimumWidth(), 70);
    combo.hidePopup();

    combo.maxPopupWidth = 0; // the box's own width bounds it
    combo.resizeView();
    EXPECT_EQ(combo.view()->minimumWidth(), 80);
}

// Measured ahead, the size at the first show is the one the box would make itself, whatever
// changes in between: an item not measured, the font, the icon size, the policy.
TEST(WideComboBox, SizeMeasuredAheadIsTheBoxsOwn)
{
    QPixmap square(16, 16);
    square.fill(Qt::red);
    const QIcon icon(square);
    enum class Change
    {
        NONE,
        ITEM_ADDED,
        FONT,
        ICON_SIZE,
        MIN_LENGTH,
        POLICY
    };
    struct Case
    {
        QStringList texts;
        bool hasIcons;
        int minLength;
        Change change;
    };
    const QString longName = "Unified Canadian Aboriginal Syllabics Extended-A";
    const Case cases[] = {
        {{"Latin", longName, "Cyrillic"}, true, 30, Change::NONE},
        {{"Latin", longName, "Cyrillic"}, false, 0, Change::NONE},
        {{"x", "Wj"}, true, 30, Change::NONE}, // the minimum length wins
        {{}, false, 0, Change::NONE},
        {{"Latin", "Greek"}, true, 30, Change::ITEM_ADDED},
        {{"Latin", longName}, true, 30, Change::FONT},
        {{"Latin", longName}, true, 0, Change::ICON_SIZE},
        {{"Latin", longName}, true, 30, Change::MIN_LENGTH}, // the box keeps its size
        {{"Latin", longName}, true, 30, Change::POLICY},
    };
    for (const auto& c : cases) {
        WideComboBox combo;
        combo.setIconSize(QSize(16, 16));
        combo.setMinimumContentsLength(c.minLength);
        for (const auto& text : c.texts)
            c.hasIcons ? combo.addItem(icon, text) : combo.addItem(text);
        combo.measureAhead(c.texts + QStringList{"not an item"});
        switch (c.change) {
        case Change::ITEM_ADDED:
            combo.addItem(icon, longName + " and more");
            break;
        case Change::FONT: {
            QFont font = combo.font();
            font.setPointSize(font.pointSize() + 5);
            combo.setFont(font);
            break;
        }
        default:;
        }
        combo.show();
        const QString name = c.texts.join(',');
        EXPECT_EQ(combo.sizeHint(), combo.QComboBox::sizeHint()) << name.toStdString();
        switch (c.change) {
        case Change::ICON_SIZE:
            combo.setIconSize(QSize(40, 40));
            break;
        case Change::MIN_LENGTH:
            combo.setMinimumContentsLength(60);
            break;
        case Change::POLICY:
            combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            EXPECT_EQ(combo.sizeHint(), combo.QComboBox::sizeHint()) << name.toStdString();
            combo.setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
            break;
        default:;
        }
        EXPECT_EQ(combo.sizeHint(), combo.QComboBox::sizeHint())
            << name.toStdString() << ", after a change of looks";
    }
}

///// Pasted text ///////////////////////////////////////////////////////////////////////////////

class SearchLine : public DrawFixture
{
};

// Once the program's fonts are installed they join fontconfig's order of fallback families, of
// which Qt tries only the first 255: emoji and rare scripts fell beyond and showed as boxes
TEST_F(SearchLine, PastedTextHasNoBoxes)
{
    for (auto& font : uc::fontInfo)
        font.load(uc::NO_TRIGGER);
    const auto mainFamily = uc::sysFamiliesFor("Cambria");
    FontMatch match(QString::fromUtf8(mainFamily.data(), qsizetype(mainFamily.size())));
    SearchCombo combo;
    combo.setFontMatch(&match);
    combo.resize(600, 40);
    const std::u32string_view texts[]{
        U"\U0001F468\u200D\U0001F469\u200D\U0001F467", // a family: the emoji of a ZWJ sequence
        U"\U0001F600 \u2764",                          // emoji of plane 1 and of the BMP
        U"\u1700\u1701 \U00010900",             // Tagalog (a font of the program), Phoenician
        U"\uA000 \u0F40 \u1780",                // Yi, Tibetan, Khmer
        U"\u0915 \U0001F600",                   // an emoji after a complex script
        U"\u0780\u07A6\u0781\u07A6 \U0001F600", // Thaana, which Qt refuses without its GSUB script
    };
    for (auto text : texts) {
        const auto shown = QString::fromUcs4(text.data(), qsizetype(text.size()));
        combo.setEditText(shown);
        QTextLayout layout(shown, combo.lineEdit()->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (auto& run : layout.glyphRuns())
            for (auto glyph : run.glyphIndexes())
                EXPECT_NE(0u, glyph) << shown.toStdString();
    }

    // The family is one picture of the colour emoji font, not three figures side by side
    combo.setEditText(QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"));
    QTextLayout family(combo.currentText(), combo.lineEdit()->font());
    family.beginLayout();
    family.createLine();
    family.endLayout();
    const auto runs = family.glyphRuns();
    ASSERT_EQ(1, runs.size());
    EXPECT_EQ(1, runs[0].glyphIndexes().size());
    EXPECT_TRUE(runs[0].rawFont().familyName().contains("Emoji"))
        << runs[0].rawFont().familyName().toStdString();

    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    combo.setEditText(QString::fromUcs4(
        U"\U0001F468\u200D\U0001F469\u200D\U0001F467 \u0780\u07A6\u0781\u07A6 \u1700"));
    combo.show();
    EXPECT_TRUE(combo.grab().save(folder + "/search-line-pasted.png"));
}

} // namespace
