// Caret wrapping in the tables, the search history, the signals of the search box and the
// result tree, and the fonts of pasted text in the search box.

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPixmap>
#include <QRawFont>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "../draw/DrawFixture.h"
#include "draw/FontMatch.h"
#include "uc/UcFonts.h"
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
protected:
    std::unique_ptr<FontMatch> fMatch;
    std::unique_ptr<SearchCombo> fCombo;

    void SetUp() override
    {
        DrawFixture::SetUp();
        if (IsSkipped())
            return;
        const auto mainFamily = uc::sysFamiliesFor("Cambria");
        fMatch = std::make_unique<FontMatch>(
            QString::fromUtf8(mainFamily.data(), qsizetype(mainFamily.size())));
        fCombo = std::make_unique<SearchCombo>();
        fCombo->setFontMatch(fMatch.get());
        fCombo->resize(600, 40);
    }

    void TearDown() override
    {
        fCombo.reset();
        fMatch.reset();
    }

    QString ownFamily() const { return QFontInfo(fCombo->lineEdit()->font()).family(); }
};

// The line's text laid out as the line lays it out: its font, and its runs' families
class LineLayout
{
public:
    explicit LineLayout(const SearchCombo& combo)
        : fLayout(combo.currentText(), combo.lineEdit()->font())
    {
        fLayout.setFormats(combo.textFormats());
        fLayout.beginLayout();
        fLayout.createLine();
        fLayout.endLayout();
    }

    struct Shown
    {
        QStringList families;
        int nGlyphs = 0; // with an advance
        bool hasBox = false;
    };

    Shown at(int start, int length)
    {
        Shown r;
        for (const auto& run : fLayout.glyphRuns(start, length)) {
            const auto family = run.rawFont().familyName();
            if (!r.families.contains(family))
                r.families += family;
            const auto glyphs = run.glyphIndexes();
            const auto advances = run.rawFont().advancesForGlyphIndexes(glyphs);
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                r.hasBox = r.hasBox || glyphs[i] == 0;
                r.nGlyphs += advances[i].x() > 0 ? 1 : 0;
            }
        }
        return r;
    }

    double x(int pos) const { return fLayout.lineAt(0).cursorToX(pos); }

private:
    QTextLayout fLayout;
};

QString text32(std::u32string_view x)
{
    return QString::fromUcs4(x.data(), qsizetype(x.size()));
}

// Every script of the database, some characters of each spread over its range: each shows in
// the family that draws it in the table, or the line's own font where that has it
TEST_F(SearchLine, EveryScriptInItsTableFamily)
{
    constexpr size_t PER_SCRIPT = 24;
    // Qt draws a run of a script only in a family that claims the script's writing system: the
    // table's Unifont Upper claims none, and the line's run falls to the Devanagari family
    constexpr char32_t known[]{0x11B03, 0x11B07};
    std::vector<std::vector<const uc::Cp*>> byScript(uc::N_SCRIPTS);
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        const auto& cp = uc::cpInfo[i];
        // What the table draws with a font, the code point itself
        if (cp.drawField() != 0 || !cp.hasGlyph() || cp.isMark() || cp.code.value() < 0x80)
            continue;
        byScript[size_t(cp.ecScript)].push_back(&cp);
    }
    const QRawFont ownFace = SearchCombo::rawFontOf(ownFamily());
    int nScripts = 0, nChecked = 0;
    QStringList wrong;
    for (const auto& cps : byScript) {
        if (cps.empty())
            continue;
        ++nScripts;
        std::u32string codes;
        const size_t step = std::max<size_t>(1, cps.size() / PER_SCRIPT);
        for (size_t i = 0; i < cps.size(); i += step) {
            codes += char32_t(cps[i]->code.value());
            codes += U' ';
        }
        fCombo->setEditText(text32(codes));
        ASSERT_EQ(fCombo->currentText().size(), text32(codes).size());
        LineLayout line(*fCombo);
        int pos = 0;
        for (char32_t code : codes) {
            const int length = code >= 0x10000 ? 2 : 1;
            const auto& cp = *uc::cpsByCode[code];
            const auto record = code == U' ' ? nullptr : cp.font(match::NullForTofu::INST);
            if (record && !record->recodes(code)) {
                QString expected;
                if (ownFace.supportsCharacter(code)) {
                    expected = ownFamily();
                } else {
                    const QString one = text32(std::u32string_view(&code, 1));
                    QTextLayout table(one, record->get(uc::FontPlace::CELL, 40, {}, &cp));
                    table.beginLayout();
                    table.createLine();
                    table.endLayout();
                    const auto runs = table.glyphRuns();
                    expected = runs.isEmpty() ? QString() : runs[0].rawFont().familyName();
                }
                const auto shown = line.at(pos, length);
                ++nChecked;
                if ((shown.families != QStringList{expected} || shown.hasBox) &&
                    std::find(std::begin(known), std::end(known), code) == std::end(known))
                    wrong += QString("U+%1 %2 in %3")
                                 .arg(uint(code), 4, 16, QChar('0'))
                                 .arg(shown.families.join('+'), expected);
            }
            pos += length;
        }
    }
    EXPECT_GT(nScripts, 150);
    EXPECT_GT(nChecked, 3000);

    // A character of every script at once needs too many families: Qt's own fallback draws it
    std::u32string all;
    for (const auto& cps : byScript)
        if (!cps.empty())
            all += char32_t(cps.front()->code.value());
    fCombo->setEditText(text32(all));
    EXPECT_TRUE(fCombo->textFormats().isEmpty());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << nChecked << ": "
                                 << wrong.mid(0, 40).join("; ").toStdString();
}

// Emoji, flags, keycaps and sequences are one picture each of the colour emoji font, after
// any script; emoji that are text by default stay with text fonts without U+FE0F
TEST_F(SearchLine, EmojiArePicturesOfTheColourFont)
{
    const QString emoji = fMatch->colourEmojiFamily();
    if (emoji.isEmpty())
        GTEST_SKIP() << "no colour emoji font installed";
    struct Case
    {
        std::u32string_view text;
        bool isPicture;
    } cases[]{
        {U"\U0001F600", true},                                 // Emoji_Presentation
        {U"\u2764\uFE0F", true},                               // text by default, with U+FE0F
        {U"\U0001F1E9\U0001F1EA", true},                       // a flag
        {U"#\uFE0F\u20E3", true},                              // keycaps
        {U"1\uFE0F\u20E3", true},                              //
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467", true}, // ZWJ
        {U"\U0001F44D\U0001F3FD", true},                       // a skin tone
        {U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", true}, // tags
        {U"\u00A9\uFE0F", true},
        {U"\u00A9", false}, // text by default, no U+FE0F
        {U"\u2122", false},
        {U"\u2194", false},
        {U"\u263A", false},
        {U"\u2764", false},
    };
    // After each script the line may hold
    const std::u32string_view before[]{U"",
                                       U"\u4F60\u597D\uFF0C\u4E16\u754C\u3002 ",
                                       U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 ",
                                       U"\uC548\uB155 ",
                                       U"\u041F\u0440\u0438 ",
                                       U"Hello "};
    for (auto prefix : before) {
        for (const auto& c : cases) {
            const QString head = text32(prefix);
            fCombo->setEditText(head + text32(c.text));
            LineLayout line(*fCombo);
            const auto shown = line.at(int(head.size()), int(text32(c.text).size()));
            const std::string name = (head + text32(c.text)).toStdString();
            if (c.isPicture) {
                EXPECT_EQ(shown.families, QStringList{emoji}) << name;
                EXPECT_EQ(shown.nGlyphs, 1) << name;
            } else {
                EXPECT_FALSE(shown.families.contains(emoji)) << name;
            }
            EXPECT_FALSE(shown.hasBox) << name;
        }
    }
}

// Qt's own fallback tries only the first 255 families of fontconfig's order, which the program's
// fonts join: emoji and rare scripts fell beyond and showed as boxes
TEST_F(SearchLine, PastedTextHasNoBoxes)
{
    for (auto& font : uc::fontInfo)
        font.load(uc::NO_TRIGGER);
    const std::u32string_view texts[]{
        U"\U0001F468\u200D\U0001F469\u200D\U0001F467", // a family: the emoji of a ZWJ sequence
        U"\U0001F600 \u2764",                          // emoji of plane 1 and of the BMP
        U"\u1700\u1701 \U00010900",             // Tagalog (a font of the program), Phoenician
        U"\uA000 \u0F40 \u1780",                // Yi, Tibetan, Khmer
        U"\u0915 \U0001F600",                   // an emoji after a complex script
        U"\u0780\u07A6\u0781\u07A6 \U0001F600", // Thaana, which Qt refuses without its GSUB script
    };
    for (auto text : texts) {
        fCombo->setEditText(text32(text));
        LineLayout line(*fCombo);
        EXPECT_FALSE(line.at(0, int(fCombo->currentText().size())).hasBox)
            << fCombo->currentText().toStdString();
    }
}

// Strongly coloured pixels: yellow (the face), red (the heart, the flag)
struct Colours
{
    int yellow = 0, red = 0;
};

Colours coloursOf(const QImage& image)
{
    Colours r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 150 && c.blue() < 90)
                ++r.yellow;
            if (c.red() > 180 && c.green() < 70 && c.blue() < 70)
                ++r.red;
        }
    return r;
}

// The pasted lines as the user sees them: emoji in colour after every script, the flag whole
// (its red stripe), and spaces as wide as the line's own
TEST_F(SearchLine, PastedLinesInColour)
{
    if (fMatch->colourEmojiFamily().isEmpty())
        GTEST_SKIP() << "no colour emoji font installed";
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    struct Case
    {
        const char* name;
        std::u32string_view text;
    } cases[]{
        {"chinese", U"\u4F60\u597D\uFF0C\u4E16\u754C\u3002 "},
        {"thai", U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35   "},
        {"korean", U"\uC548\uB155\uD558\uC138\uC694 "},
        {"cyrillic", U"\u041F\u0440\u0438\u0432\u0435\u0442    "},
        {"latin", U"Hello "},
    };
    const QString emoji = text32(U"\U0001F600\u2764\uFE0F\U0001F1E9\U0001F1EA");
    fCombo->show();
    const double ownSpace = QFontMetricsF(fCombo->lineEdit()->font()).horizontalAdvance(u' ');
    for (const auto& c : cases) {
        const QString head = text32(c.text);
        // Other text was pasted before
        fCombo->setEditText(text32(U"\u0915\u093F \u4E00 \u0E01"));
        fCombo->setEditText(head + emoji);
        const QImage image = fCombo->lineEdit()->grab().toImage();
        EXPECT_TRUE(image.save(folder + "/search-line-" + c.name + ".png"));
        LineLayout line(*fCombo);
        const Colours colours = coloursOf(image);
        EXPECT_GT(colours.yellow, 20) << c.name;
        EXPECT_GT(colours.red, 20) << c.name;
        // Every space of the head
        for (int i = 0; i < head.size(); ++i)
            if (head[i] == u' ') {
                const double width = line.x(i + 1) - line.x(i);
                EXPECT_LT(width, ownSpace * 1.5) << c.name << " at " << i;
                EXPECT_GT(width, ownSpace * 0.6) << c.name << " at " << i;
            }
    }
}

// A paste longer than the line's bound is cut there, and the line says so
TEST_F(SearchLine, LongPasteIsCut)
{
    SearchEdit& edit = *fCombo->searchEdit();
    EXPECT_EQ(edit.maxLength(), SearchCombo::MAX_LENGTH);
    QSignalSpy filled(&edit, &SearchEdit::filled);
    struct Case
    {
        QString pasted;
        int length;
        const char* what;
    } cases[]{
        {QString(SearchCombo::MAX_LENGTH + 500, u'a'), SearchCombo::MAX_LENGTH, "cut"},
        {QString(100, u'a'), 100, "fits"},
        // The bound falls inside a pair: the lone half goes
        {QString(SearchCombo::MAX_LENGTH - 1, u'a') + text32(U"\U0001F600"),
         SearchCombo::MAX_LENGTH - 1, "cut before a pair"},
    };
    for (const auto& c : cases) {
        filled.clear();
        edit.clear();
        QApplication::clipboard()->setText(c.pasted);
        edit.paste();
        EXPECT_EQ(fCombo->currentText().size(), c.length) << c.what;
        EXPECT_EQ(filled.count(), c.length < c.pasted.size() ? 1 : 0) << c.what;
    }
}

} // namespace
