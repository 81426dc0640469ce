/*
 * Drives the main window through a fixture that makes a fresh FmMain per test, collects its info
 * boxes instead of showing them, and translates the window on demand by registering it with the
 * language manager. The tests cover the untranslated state, the first translation, language
 * switching, shortcuts, block orders, focus after a combo choice, destruction with the block list
 * open, CJK collapsing, copying, dictionary keys, screenshots and the dark look. Pixel helpers
 * measure contrast, background and ink width of grabbed images.
 */
#include "app/FmMain.h"

#include "ui_FmMain.h"

#include "app/MainTexts.h"
#include "myht/UpdateVer.h"
#include "skin/i_DarkMode.h"
#include "loc/LocDic.h"
#include "widgets/FmMessage.h"
#include "widgets/SearchWidgets.h"
#include "wiki/MyWiki.h"

#include "EnglishLoaded.h"
#include "VisibleText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <gtest/gtest.h>

namespace {

class Window : public EnglishLoaded
{
protected:
    // Reset in TearDown before English is reloaded, so no window reacts to that reload.
    std::unique_ptr<FmMain> fWindow;
    // Info boxes in the order the window asked to show them.
    std::vector<InfoBox> fBoxes;

    void SetUp() override
    {
        EnglishLoaded::SetUp();
        addDataTexts();
        // The language current at set-up; TearDown brings it back if a test switched away.
        fEnglish = loc::currLang;
        fWindow = std::make_unique<FmMain>();
        // Info boxes go to fBoxes, where tests read their text; nothing appears on screen.
        fWindow->showInfoBox = [this](const InfoBox& box) { fBoxes.push_back(box); };
        fWindow->resize(1100, 700);
    }

    void TearDown() override
    {
        fWindow.reset();
        // Reloaded only when a test left another language current, so the next test starts in
        // English again.
        if (fEnglish && loc::currLang != fEnglish)
            fEnglish->forceLoad();
    }

    // Registering the window with the language manager is what translates it; the tests count this
    // as the first translation (translationCount becomes 1).
    void translate() { loc::man.add(*fWindow); }

    Ui_FmMain& ui() { return fWindow->form(); }

    // Only direct children are searched, which keeps the window's shortcuts apart from the
    // table's; returns null when no shortcut has that key.
    QShortcut* shortcut(QObject* parent, const char* key)
    {
        for (auto s : parent->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            if (s->key() == QKeySequence(key))
                return s;
        return nullptr;
    }

    char32_t currentChar()
    {
        return fWindow->charsModel().charAt(ui().tableChars->currentIndex()).code;
    }

    const uc::Block& comboBlock() { return fWindow->blocks().at(ui().comboBlock->currentIndex()); }

    const loc::Lang* fEnglish = nullptr;
};

// Contrast ratio of two opaque colours, from their relative luminances (WCAG 2)
double contrast(QColor a, QColor b)
{
    // WCAG 2 relative luminance: each channel is linearised, then weighted. White against black
    // gives (1 + 0.05) / (0 + 0.05) = 21.
    auto luminance = [](QColor c) {
        auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most common colour of the picture: the background text is drawn on
QRgb background(const QImage& image)
{
    // Every pixel is counted; on a tie, max_element keeps the first maximum, which is the lowest
    // QRgb in the map's key order.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

// The strongest contrast of any pixel against the background: the ink where it covers a whole
// pixel
double inkContrast(const QImage& image)
{
    const QColor back = background(image);
    // Starts at 1, the contrast of a colour with itself, so an image of a single colour gives 1.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrast(image.pixel(x, y), back));
    return best;
}

// Width from the first to the last column holding ink
int inkWidth(const QImage& image)
{
    const QRgb back = background(image);
    // With no ink at all, first stays at the width and last at -1, so the result is minus the
    // width.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back)
                first = std::min(first, x), last = std::max(last, x);
    return last - first + 1;
}

QString tabTexts(QTabWidget* tabs)
{
    QStringList r;
    for (int i = 0; i < tabs->count(); ++i)
        r << tabs->tabText(i);
    return r.join(",");
}

} // namespace

TEST_F(Window, UntranslatedPlaceholders)
{
    // Before any language, the tabs show the form's braced placeholders while their tooltips
    // already name the keys.
    EXPECT_EQ(tabTexts(ui().tabsMain), "{Blocks},{Library},{Favs},{Terms},{About}");
    EXPECT_EQ(fWindow->windowTitle(), "{Glyphary title}");
    EXPECT_EQ(ui().tabsMain->tabToolTip(0), "F1");
    EXPECT_EQ(ui().tabsMain->tabToolTip(2), "F3");
    EXPECT_TRUE(fWindow->menuBar()->actions().isEmpty());
    EXPECT_FALSE(fWindow->blocks().isBuilt()) << "no block list before a language";
    EXPECT_EQ(ui().stackSearch->currentWidget(), ui().pageInfo);
    EXPECT_EQ(fWindow->blockOrder(), BlockOrder::CONTINENT) << "only continent is checked";
    EXPECT_EQ(fWindow->translationCount(), 0);
}

TEST_F(Window, FavouritesTabWithoutLanguageKeepsPlaceholder)
{
    // currLang is null only while configLoaded runs; it is restored at once, and the favourites
    // tab keeps its placeholder.
    const auto lang = std::exchange(loc::currLang, nullptr);
    fWindow->configLoaded();
    loc::currLang = lang;
    EXPECT_EQ(ui().tabsMain->tabText(2), "{Favs}");
}

TEST_F(Window, FirstActivationFillsTheWindow)
{
    translate();
    EXPECT_EQ(fWindow->translationCount(), 1);
    EXPECT_EQ(tabTexts(ui().tabsMain), "Blocks,Library,Favourites (0),Terms,About");
    EXPECT_TRUE(fWindow->blocks().isBuilt());
    EXPECT_EQ(&comboBlock(), &uc::blocks[0]);
    EXPECT_FALSE(ui().comboBlock->currentText().isEmpty());
    EXPECT_TRUE(ui().vwInfo->toPlainText().contains("null")) << "U+0000 described";

    // No visible text is a bracketed key or a form placeholder, on any tab
    for (int tab = 0; tab < ui().tabsMain->count(); ++tab) {
        // Each tab is made current in turn so that its widgets count as visible to the window.
        ui().tabsMain->setCurrentIndex(tab);
        for (auto w : fWindow->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(fWindow.get()))
                continue;
            const QString text = visibleText(w);
            EXPECT_FALSE(text.startsWith('[') || text.startsWith('{'))
                << w->objectName().toStdString() << ": " << text.toStdString();
        }
    }
    ui().tabsMain->setCurrentIndex(0);
    for (auto a : fWindow->findChildren<QAction*>())
        EXPECT_FALSE(a->text().startsWith('[')) << a->objectName().toStdString();
    // The about page must have every "{#" placeholder and "[About." key replaced, yet keep its
    // "gi:respect" link.
    EXPECT_FALSE(ui().vwAbout->toHtml().contains("{#"));
    EXPECT_FALSE(ui().vwAbout->toPlainText().contains("[About."));
    EXPECT_TRUE(ui().vwAbout->toHtml().contains("gi:respect"));
    EXPECT_TRUE(ui().lbAboutVersion->text().contains("Unicode 18.0"));
    EXPECT_TRUE(ui().lbAboutVersion->text().contains(updatever::version.toQ()));
}

// The first show lays the description out with its document set aside for a moment: the same
// document comes back, with its text, owner and paint device
TEST_F(Window, FirstShowKeepsTheDescription)
{
    translate();
    auto view = ui().vwInfo;
    // Document, owner and paint device are captured before the first show so they can be compared
    // after it.
    QTextDocument* const doc = view->document();
    QObject* const owner = doc->parent();
    QPaintDevice* const device = doc->documentLayout()->paintDevice();
    const QString text = view->toPlainText();
    ASSERT_TRUE(text.contains("null"));

    fWindow->show();
    // Lets the laying out that the first show starts run to its end before anything is compared.
    QApplication::processEvents();
    EXPECT_EQ(view->document(), doc);
    EXPECT_EQ(doc->parent(), owner);
    EXPECT_EQ(doc->documentLayout()->paintDevice(), device);
    EXPECT_EQ(view->toPlainText(), text);

    // Later shows leave it as it is
    fWindow->hide();
    // A second show must not set the document aside again.
    fWindow->show();
    EXPECT_EQ(view->document(), doc);
}

// The block names, measured on another thread while the window translates, give the combo
// the size it would make itself
TEST_F(Window, BlockComboMeasuredAheadAsItselfWould)
{
    translate();
    fWindow->show();
    QApplication::processEvents();
    const auto combo = ui().comboBlock;
    // The qualified call skips the override, giving the size QComboBox would compute for itself.
    EXPECT_EQ(combo->sizeHint(), combo->QComboBox::sizeHint());
}

// The row labels, measured once for each run of labels that differ only in their digits, get
// the sizes Qt's own measurement of each label gives
TEST_F(Window, RowLabelsMeasuredAsQtWould)
{
    // Peek only makes the protected sectionSizeFromContents reachable through a member pointer,
    // which then works on any QHeaderView.
    struct Peek : QHeaderView
    {
        using QHeaderView::sectionSizeFromContents;
    };
    const auto measure = &Peek::sectionSizeFromContents;

    translate();
    fWindow->show();
    QApplication::processEvents();
    const auto table = ui().tableChars;
    const auto header = table->verticalHeader();
    // A plain header with the same model and font gives Qt's own measurement of each label.
    QHeaderView plain(Qt::Vertical, table);
    plain.setModel(table->model());
    plain.setFont(header->font());
    const int n = table->model()->rowCount();
    ASSERT_GT(n, 1000);
    // Every row in the first and last 200, and every 97th row in between, keeps the loop short on
    // a model of over 1000 rows.
    for (int row = 0; row < n; row += (row < 200 || row >= n - 200) ? 1 : 97) {
        const QSize own = (plain.*measure)(row);
        // Only the width is rounded by roundedHeaderWidth; the height must match exactly.
        EXPECT_EQ((header->*measure)(row), QSize(roundedHeaderWidth(own.width()), own.height()))
            << table->model()->headerData(row, Qt::Vertical).toString().toStdString();
    }
    EXPECT_EQ(header->sizeHint().width(), roundedHeaderWidth(plain.sizeHint().width()));
}

TEST_F(Window, DebuggingVersionIsMarked)
{
    // The flag is set only around translate and cleared before the check, so the marker must have
    // been written while translating.
    updatever::isDebuggingVersion = true;
    translate();
    updatever::isDebuggingVersion = false;
    EXPECT_TRUE(ui().lbAboutVersion->text().endsWith(" <b>[DEBUGGING]</b>"));
}

TEST_F(Window, LanguageSwitching)
{
    // The Alpha fixture language is parsed once per process and appended to allLangs; the static
    // keeps repeated runs from adding it twice.
    static auto alpha = [] {
        auto lang = std::make_unique<loc::Lang>();
        EXPECT_TRUE(loc::parseLang(*lang, std::filesystem::path(GLYPHARY_TEST_FIXTURES) /
                                              "Languages" / "Alpha"));
        loc::allLangs.push_back(std::move(lang));
        return loc::allLangs.back().get();
    }();
    translate();
    // The Terms page waits for its tab, then for it again after each language change
    auto terms = [this] { return ui().vwTerms->toPlainText(); };
    // The Terms page stays empty until its tab is shown.
    EXPECT_TRUE(terms().isEmpty());
    ui().tabsMain->setCurrentWidget(ui().tabTerms);
    EXPECT_FALSE(terms().isEmpty());
    EXPECT_FALSE(terms().contains("TermCat.Vers"));
    ui().tabsMain->setCurrentIndex(0);

    fWindow->setBlockOrder(BlockOrder::CODE);
    const int englishRow = loc::allLangs.byPtr(fEnglish);
    // Choosing the language that is already current must not retranslate.
    ui().comboLang->setCurrentIndex(englishRow);
    EXPECT_EQ(fWindow->translationCount(), 1) << "the current language again does nothing";

    // A Cyrillic character is selected so the test can check that its block survives the re-sort.
    fWindow->selectChar(0x0410);
    const uc::Block* cyrillic = &comboBlock();
    ui().comboLang->setCurrentIndex(loc::allLangs.byPtr(alpha));
    EXPECT_EQ(loc::currLang, alpha);
    EXPECT_EQ(fWindow->translationCount(), 2) << "retranslated once";
    EXPECT_EQ(&comboBlock(), cyrillic) << "re-sorted, same block";
    EXPECT_EQ(currentChar(), 0x0410u);
    // The hidden Terms page keeps its old text until its tab is shown again.
    EXPECT_FALSE(terms().contains("TermCat.Vers")) << "hidden: still English";
    ui().tabsMain->setCurrentWidget(ui().tabTerms);
    EXPECT_TRUE(terms().contains("TermCat.Vers")) << "shown: in the new language";
    fWindow->selectChar(0x0410);

    // activated is emitted directly, without a key press.
    shortcut(fWindow.get(), "F12")->activated();
    EXPECT_EQ(fWindow->translationCount(), 3) << "F12 reloads the current language";
    // An empty choice (index -1) does nothing; choosing English afterwards translates once more.
    ui().comboLang->setCurrentIndex(-1);
    EXPECT_EQ(fWindow->translationCount(), 3);
    ui().comboLang->setCurrentIndex(englishRow);
    EXPECT_EQ(fWindow->translationCount(), 4);
}

TEST_F(Window, Shortcuts)
{
    translate();
    const char* all[]{"F12",          "Ctrl+F12",     "F1",           "F2",
                      "F3",           "Ctrl+F",       "Ctrl+Shift+3", "Ctrl+Shift+B",
                      "Ctrl+Shift+H", "Ctrl+Shift+I", "Ctrl+Shift+L", "Ctrl+Shift+M",
                      "Ctrl+Shift+N", "Ctrl+Shift+P", "Ctrl+Shift+Q", "Ctrl+Shift+S",
                      "Ctrl+Shift+T", "Ctrl+Shift+U", "Ctrl+Shift+V", "Ctrl+Shift+W"};
    for (const char* key : all) {
        // A key listed in WAITING_SHORTCUTS must have no shortcut after translation; every other
        // key must have one in window context.
        const bool isWaiting = std::find_if(FmMain::WAITING_SHORTCUTS.begin(),
                                            FmMain::WAITING_SHORTCUTS.end(), [key](auto k) {
                                                return std::string_view(k) == key;
                                            }) != FmMain::WAITING_SHORTCUTS.end();
        auto s = shortcut(fWindow.get(), key);
        EXPECT_NE(s == nullptr, !isWaiting) << key;
        if (s) {
            EXPECT_EQ(s->context(), Qt::WindowShortcut) << key;
        }
    }

    struct Case
    {
        const char* key;
        int tab;
    };
    // F2 and F3 open tabs 1 and 2; F1, run last, returns to the blocks tab.
    for (auto [key, tab] : {Case{"F2", 1}, Case{"F3", 2}, Case{"F1", 0}}) {
        shortcut(fWindow.get(), key)->activated();
        EXPECT_EQ(ui().tabsMain->currentIndex(), tab) << key;
    }

    // Each toggle reports through one info box; after the first, combo items start with their
    // number.
    shortcut(fWindow.get(), "Ctrl+Shift+3")->activated();
    shortcut(fWindow.get(), "Ctrl+Shift+W")->activated();
    ASSERT_EQ(fBoxes.size(), 2u);
    EXPECT_EQ(fBoxes[0].text, "Block numbers ON.");
    EXPECT_EQ(fBoxes[1].text, "Sorting telltales ON");
    EXPECT_TRUE(ui().comboBlock->itemText(0).startsWith("1. "));
}

TEST_F(Window, BlockOrders)
{
    translate();
    fWindow->selectChar(0x0531); // Armenian
    const uc::Block* armenian = &comboBlock();
    // Each sort action must set both the window's and the model's order, keeping the combo's block
    // and the current character.
    for (auto [action, order] : {std::pair{ui().acSortByTech, BlockOrder::TECH},
                                 {ui().acSortByCode, BlockOrder::CODE},
                                 {ui().acSortByAlpha, BlockOrder::ALPHA},
                                 {ui().acSortByContinent, BlockOrder::CONTINENT}}) {
        action->trigger();
        EXPECT_EQ(fWindow->blockOrder(), order);
        EXPECT_EQ(fWindow->blocks().order(), order);
        EXPECT_EQ(&comboBlock(), armenian) << "the combo keeps its block";
        EXPECT_EQ(currentChar(), 0x0531u);
    }
    // In CODE order the combo's row equals the block's permanentIndex.
    fWindow->setBlockOrder(BlockOrder::CODE);
    EXPECT_EQ(fWindow->blockOrder(), BlockOrder::CODE) << "a saved code order comes back";
    EXPECT_EQ(ui().comboBlock->currentIndex(), int(armenian->permanentIndex()));

    // Choosing a block in the combo goes to its first character
    ui().comboBlock->setCurrentIndex(fWindow->blocks().rowOf(*uc::blockOf(0x0600)));
    EXPECT_EQ(currentChar(), 0x0600u);

    // Going to a character's block
    fWindow->selectChar(0x0410);
    // Starts from the Terms tab: gotoBlockCp must bring back tab 0 even when the character stays.
    ui().tabsMain->setCurrentIndex(3);
    fWindow->gotoBlockCp(nullptr, 0x0430);
    EXPECT_EQ(currentChar(), 0x0410u) << "same block: the current character stays";
    EXPECT_EQ(ui().tabsMain->currentIndex(), 0);
    // One past the last code point (U+10FFFF), and a code point the test expects to have no
    // record.
    for (char32_t nothing : {char32_t(0x110000), char32_t(0x0378)}) {
        fWindow->gotoBlockCp(nullptr, nothing);
        EXPECT_EQ(currentChar(), 0x0410u) << "no record: nothing happens";
    }
    fWindow->gotoBlockCp(nullptr, 0x0531);
    EXPECT_EQ(currentChar(), 0x0531u);
}

TEST_F(Window, ComboChoiceMovesFocusOnlyFromThePopup)
{
    translate();
    fWindow->show();
    // The window must be active before focus checks mean anything.
    QApplication::setActiveWindow(fWindow.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
    auto combo = ui().comboBlock;
    const auto rowOf = [this](char32_t c) { return fWindow->blocks().rowOf(*uc::blockOf(c)); };

    combo->setFocus();
    // droppedDown followed by pulledUp, emitted by hand, act as the list opening and closing right
    // before the choice.
    emit combo->droppedDown();
    emit combo->pulledUp();
    combo->setCurrentIndex(rowOf(0x0600));
    EXPECT_EQ(currentChar(), 0x0600u);
    EXPECT_TRUE(ui().tableChars->hasFocus()) << "chosen in the popup list";

    combo->setFocus();
    // 150 ms passes after the list closed, so the next choice no longer counts as made in the
    // popup.
    QTest::qWait(150);
    combo->setCurrentIndex(rowOf(0x0400));
    EXPECT_EQ(currentChar(), 0x0400u);
    EXPECT_TRUE(combo->hasFocus()) << "more than 100 ms after the list closed";

    // Opened but not yet closed: the choice does not move the focus.
    emit combo->droppedDown();
    combo->setCurrentIndex(rowOf(0x0530));
    EXPECT_TRUE(combo->hasFocus()) << "a change while the list is still open leaves the focus";
}

// Destroyed while shown, its block list open: the list closes as the widgets go, after the
// window's own part is gone, and no slot of the window may hear of it any more.
TEST_F(Window, DestroyedWhileShownHearsNothing)
{
    translate();
    fWindow->show();
    auto combo = ui().comboBlock;
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    // QObject::receivers is protected; a pointer to it is not
    struct Peek : QObject
    {
        // Called from inside the lambda, so it counts the slots pulledUp still has at the moment
        // the list closes.
        static int receiversOf(const QObject* o, const char* signal)
        {
            return (o->*(&Peek::receivers))(signal);
        }
    };
    int nWhenClosed = -1;
    // Connected last, so it runs after any slot the window still has there
    QObject::connect(combo, &WideComboBox::pulledUp, combo, [&nWhenClosed, combo] {
        nWhenClosed = Peek::receiversOf(combo, SIGNAL(pulledUp()));
    });
    // Exactly one receiver, the lambda itself, is expected when the list closes during
    // destruction.
    fWindow.reset();
    EXPECT_EQ(nWhenClosed, 1) << "-1: the list never closed; 2: the window's slot still ran";
}

TEST_F(Window, CjkCollapse)
{
    translate();
    fWindow->show();
    auto& model = fWindow->charsModel();
    ASSERT_TRUE(model.isCjkCollapsed);
    const char32_t deep = 0x4E00 + 0x800; // beyond the first group of the block
    // The window starts with CJK collapsed, and the chosen character lies inside the collapsed
    // part.
    ASSERT_TRUE(model.isCharCollapsed(deep));
    fWindow->selectChar(deep);
    EXPECT_FALSE(model.isCjkCollapsed) << "selecting expands";
    EXPECT_EQ(ui().btCollapse->text(),
              QString::fromUtf8(loc::dic.get("Expand.1.Button").text.c_str()));
    EXPECT_TRUE(ui().wiCollapse->isVisibleTo(fWindow.get()));

    // An early character of the block is selected, then the block is collapsed again with the
    // button.
    fWindow->selectChar(0x4E00 + 3);
    auto table = ui().tableChars;
    // Lets pending events run so the view has scrolled before the row offset is read.
    QTest::qWait(1);
    const int offset = table->currentIndex().row() - table->verticalHeader()->logicalIndexAt(0);
    ui().btCollapse->click();
    EXPECT_TRUE(model.isCjkCollapsed);
    EXPECT_EQ(currentChar(), 0x4E03u);
    EXPECT_EQ(table->currentIndex().row() - table->verticalHeader()->logicalIndexAt(0), offset)
        << "the current character keeps its distance from the top";
    // The current cell must still lie inside the viewport after collapsing.
    EXPECT_TRUE(table->viewport()->rect().intersects(table->visualRect(table->currentIndex())));

    fWindow->selectChar(0x41);
    EXPECT_FALSE(ui().wiCollapse->isVisibleTo(fWindow.get()));
}

TEST_F(Window, CopyKeys)
{
    translate();
    auto table = ui().tableChars;
    struct Case
    {
        char32_t code;
        const char* key;
        std::u32string expected;
    };
    // Ctrl+C copies the bare character. Ctrl+Shift+C puts a dotted circle (U+25CC) before a
    // combining mark and adds VS16 (U+FE0F) after U+263A.
    const Case cases[]{
        {0x41, "Ctrl+C", U"A"},
        {0x41, "Ctrl+Insert", U"A"},
        {0x301, "Ctrl+C", U"\u0301"},
        {0x301, "Ctrl+Shift+C", U"\u25CC\u0301"},
        {0x301, "Ctrl+Shift+Insert", U"\u25CC\u0301"},
        {0x263A, "Ctrl+Shift+C", U"\u263A\uFE0F"},
    };
    for (const auto& c : cases) {
        fWindow->selectChar(c.code);
        QApplication::clipboard()->clear();
        auto s = shortcut(table, c.key);
        ASSERT_NE(s, nullptr) << c.key;
        // Copy shortcuts live on the table with WidgetWithChildrenShortcut, so they fire only
        // while the table or a child has focus.
        EXPECT_EQ(s->context(), Qt::WidgetWithChildrenShortcut);
        s->activated();
        EXPECT_EQ(QApplication::clipboard()->text().toStdU32String(), c.expected) << c.key;
    }
    // A message widget must exist after the copies, confirming them.
    ASSERT_NE(fWindow->message(), nullptr) << "confirmed";

    fWindow->show();
    fWindow->selectChar(0x42);
    QApplication::clipboard()->clear();
    const auto rect = table->visualRect(table->currentIndex());
    // The double-click lands in the centre of the current cell of the shown window.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(QApplication::clipboard()->text(), "B") << "double-click copies";
}

TEST_F(Window, DictionaryKeys)
{
    // Each key must be found in the dictionary, and its text's state must be STATE_FILE.
    const char* keys[]{"Main.Ui.:windowTitle",
                       "Main.Ui.tabBlocks:at",
                       "Main.Ui.tabLibrary:at",
                       "Main.Ui.tabFavs:at",
                       "Main.Ui.tabTerms:at",
                       "Main.Ui.tabAbout:at",
                       "Main.Ui.actions.acSortByAlpha",
                       "Main.Ui.actions.acSortByCode",
                       "Main.Ui.actions.acSortByContinent",
                       "Main.Ui.actions.acSortByTech",
                       "Main.Ui.actions.acAddCpToFavs",
                       "Main.Ui.actions.acRemoveFromFavs",
                       "Main.Ui.actions.acAddLibToFavs",
                       "Main.Ui.btCloseSearch",
                       "Main.Ui.lbAboutTitle",
                       "Main.Ui.lbAboutSubtitle",
                       "Main.Ui.btCheckForUpdate",
                       "Main.Ui.lbChecking",
                       "Main.Search",
                       "Main.Sort",
                       "Main.Local.Copy",
                       "Main.Local.CopyBare",
                       "Main.Local.CopyVs15",
                       "Main.Local.FindLib",
                       "Expand.0.Label",
                       "Expand.0.Button",
                       "Expand.1.Label",
                       "Expand.1.Button",
                       "Common.Copied",
                       "TermCat.Vers",
                       "TermCat.Encoding",
                       "TermCat.Serialization",
                       "TermCat.Scripts",
                       "TermCat.Chars",
                       "TermCat.Algos",
                       "TermCat.General",
                       "TermCat.Styles",
                       "TermCat.Input",
                       "TermCat.Misc",
                       "About.Version",
                       "About.TofuStats",
                       "About.MyName",
                       "About.HomePage",
                       "About.NoUnicode",
                       "About.License",
                       "About.Transl",
                       "About.FontDevs",
                       "About.NonComm",
                       "About.And",
                       "About.Etc",
                       "About.Thanks",
                       "About.TempEgyp",
                       "About.TempKawi",
                       "About.QaEgyp",
                       "About.OldMaka"};
    for (const char* key : keys) {
        auto text = loc::dic.getIf(key);
        EXPECT_TRUE(text && text->state == loc::Text::STATE_FILE) << key;
    }
}

TEST_F(Window, Screenshots)
{
    translate();
    fWindow->show();
    fWindow->selectChar(0x416);
    const QDir dir(GLYPHARY_SCREENSHOT_DIR);
    dir.mkpath(".");
    const char* names[]{"blocks", "library", "favs", "terms", "about"};
    // names has five entries, one per tab, in tab order.
    for (int i = 0; i < ui().tabsMain->count(); ++i) {
        ui().tabsMain->setCurrentIndex(i);
        // Gives the newly current tab time to paint before the grab.
        QTest::qWait(20);
        const auto image = fWindow->grab();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(dir.filePath(QString("main_%1.png").arg(names[i]))));
    }
}

// At the window's first size the search line's hint shows whole: its ink is as wide as the
// hint drawn by itself in the same font
TEST_F(Window, SearchHintWholeAtDefaultSize)
{
    translate();
    fWindow->resize(950, 650);
    fWindow->show();
    QApplication::processEvents();
    auto edit = ui().edSearch->lineEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_FALSE(edit->hasFocus());
    const QString hint = edit->placeholderText();
    ASSERT_FALSE(hint.isEmpty());

    // A reference image: the hint drawn alone in the same font on white, 20 pixels wider than its
    // advance so nothing is clipped.
    QImage alone(edit->fontMetrics().horizontalAdvance(hint) + 20, edit->height(),
                 QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter painter(&alone);
    painter.setFont(edit->font());
    painter.setPen(Qt::black);
    painter.drawText(alone.rect(), Qt::AlignCenter, hint);
    painter.end();
    const QImage shown = edit->grab().toImage();
    // Widths may differ by 2 pixels; a hint cut off by a narrow line would be visibly shorter.
    EXPECT_NEAR(inkWidth(shown), inkWidth(alone), 2)
        << hint.toStdString() << " in a line " << edit->width() << " pixels wide";

    const QDir dir(GLYPHARY_SCREENSHOT_DIR);
    dir.mkpath(".");
    fWindow->grab().save(dir.filePath("main_default_size.png"));
}

// The dark look: the search line's hint and the button icons read well on their backgrounds
TEST_F(Window, DarkSearchHintAndButtonIcons)
{
    // DarkOff turns the dark look off even when an assertion returns early.
    struct DarkOff
    {
        ~DarkOff() { dark::forceOff(); }
    } darkOff;
    dark::forceOn();
    // The window is made again after forceOn, so it is built under the dark palette.
    fWindow = std::make_unique<FmMain>();
    fWindow->resize(950, 650);
    translate();
    fWindow->show();
    QApplication::processEvents();
    const QDir dir(GLYPHARY_SCREENSHOT_DIR);
    dir.mkpath(".");

    auto edit = ui().edSearch->lineEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->text().isEmpty() && !edit->hasFocus()) << "the hint is shown";
    const QImage line = edit->grab().toImage();
    line.save(dir.filePath("dark_search_line.png"));
    // The most common colour of the line must be the palette's Base colour.
    EXPECT_EQ(QColor(background(line)), QApplication::palette().color(QPalette::Base));
    // 4.5:1 is the WCAG 2 minimum for normal text.
    EXPECT_GE(inkContrast(line), 4.5) << "the hint";

    // Every ink of an icon, where it covers whole pixels, against the dark button colour
    const QColor button = QApplication::palette().color(QPalette::Button);
    auto checkIcon = [&](const QIcon& icon, QIcon::State state, const std::string& what) {
        const QImage image = icon.pixmap(QSize(24, 24), QIcon::Normal, state)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        // Starts above the largest possible contrast of 21, so an icon with no opaque pixel
        // passes.
        double worst = 100;
        // Only fully opaque pixels are checked, since edge pixels blend with whatever lies behind
        // them.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    worst = std::min(worst, contrast(image.pixel(x, y), button));
        // 3:1 is the WCAG 2 minimum for graphics.
        EXPECT_GE(worst, 3.0) << what;
    };
    QToolButton* sort = nullptr;
    // The sort button is found by its menu holding acSortByAlpha.
    for (auto b : fWindow->findChildren<QToolButton*>())
        if (b->menu() && b->menu()->actions().contains(ui().acSortByAlpha))
            sort = b;
    ASSERT_NE(sort, nullptr);
    for (auto order :
         {BlockOrder::ALPHA, BlockOrder::CONTINENT, BlockOrder::CODE, BlockOrder::TECH}) {
        fWindow->setBlockOrder(order);
        checkIcon(sort->icon(), QIcon::Off, "sort order " + std::to_string(int(order)));
    }
    fWindow->setBlockOrder(BlockOrder::ALPHA);
    QApplication::processEvents();
    sort->grab().save(dir.filePath("dark_sort_button.png"));
    checkIcon(ui().acAddCpToFavs->icon(), QIcon::Off, "heart");
    checkIcon(ui().acAddCpToFavs->icon(), QIcon::On, "full heart");
    checkIcon(ui().acRemoveFromFavs->icon(), QIcon::Off, "bin");
    fWindow->grab().save(dir.filePath("dark_window.png"));
    // The window goes before DarkOff restores the light palette.
    fWindow.reset();
}
