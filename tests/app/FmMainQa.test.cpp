// The window's hidden QA actions and its update button, each reached through its shortcut.

#include "app/FmMain.h"

#include "ui_FmFavsTab.h"
#include "ui_FmLibTab.h"
#include "ui_FmMain.h"

#include "app/Favs.h"
#include "app/UpdateCheck.h"
#include "myht/UpdateVer.h"
#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "loc/LocList.h"
#include "qa/FmTofuStats.h"
#include "uc/UcLib.h"
#include "uc/uc.h"
#include "wiki/MyPages.h"

#include "EnglishLoaded.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>

namespace {

// Fixture that gives each test a fresh FmMain whose info boxes are collected in fBoxes instead of
// shown. The working folder is switched to a temporary one for the test, so every dump lands there
// and is removed with it.
class WindowQa : public EnglishLoaded
{
protected:
    // Destroyed in TearDown after the folder is restored; ClosingDuringCheckEndsAtOnce destroys it
    // early to time the close.
    std::unique_ptr<FmMain> fWindow;
    std::vector<InfoBox> fBoxes;
    QTemporaryDir fTmp;
    QString fOldDir;

    void SetUp() override
    {
        EnglishLoaded::SetUp();
        // A function-local static runs this block once per process, however many tests set up:
        // tempPrefix is set only when still empty, and the program fonts are installed once.
        static const bool fonts = [] {
            if (tempPrefix.empty())
                tempPrefix = "44";
            useProgramFonts();
            return true;
        }();
        (void)fonts;
        addDataTexts();
        fWindow = std::make_unique<FmMain>();
        // The action's box goes into fBoxes rather than on screen; press() depends on this to read
        // what the action reported.
        fWindow->showInfoBox = [this](const InfoBox& box) { fBoxes.push_back(box); };
        loc::man.add(*fWindow);
        fOldDir = QDir::currentPath();
        // The old folder is saved first so TearDown can return to it before fTmp deletes this one.
        QDir::setCurrent(fTmp.path()); // the dumps land in the working folder
    }

    void TearDown() override
    {
        // Restores the folder before the fixture's members are destroyed, so the process is not
        // left inside a deleted directory.
        QDir::setCurrent(fOldDir);
        fWindow.reset();
    }

    Ui_FmMain& ui() { return fWindow->form(); }

    // Runs the shortcut's action and returns the box it showed
    InfoBox press(const char* key)
    {
        fBoxes.clear();
        for (auto s : fWindow->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            if (s->key() == QKeySequence(key))
                emit s->activated();
        EXPECT_EQ(fBoxes.size(), 1u) << key;
        return fBoxes.empty() ? InfoBox{} : fBoxes.back();
    }

    void selectChar(char32_t code)
    {
        // Tab 0 is one the QA actions accept; tests that expect a refusal switch to tab 1 or 2
        // themselves.
        ui().tabsMain->setCurrentIndex(0);
        fWindow->selectChar(code);
    }

    bool exists(const char* name) const { return QFileInfo::exists(fTmp.path() + "/" + name); }
};

struct Expect
{
    const char* title;
    const char* text;
    InfoBox::Kind kind;
};

// Compares as std::string so gtest prints both texts readably on a mismatch.
void check(const InfoBox& box, const Expect& e)
{
    EXPECT_EQ(box.title.toStdString(), e.title);
    EXPECT_EQ(box.text.toStdString(), e.text);
    EXPECT_EQ(box.kind, e.kind);
}

// Closes the modal dialog that the action is about to run
void closeModalSoon(std::function<void(QWidget*)> look)
{
    QTimer::singleShot(0, [look] {
        auto w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        look(w);
        w->close();
    });
}

} // namespace

// Tab 1 is refused and an emoji is refused. 'A' turns the highlight on with the font's name in
// curly quotes, and the next press turns it off whatever is selected.
TEST_F(WindowQa, HighlightFontTabsAndToggle)
{
    using enum InfoBox::Kind;
    constexpr auto T = "Highlight font";
    ui().tabsMain->setCurrentIndex(1);
    check(press("Ctrl+Shift+H"), {T, "First switch to Blocks/Favourites.", CRITICAL});
    selectChar(0x1F600);
    check(press("Ctrl+Shift+H"),
          {T, "Select a character with a font (not control, not emoji).", CRITICAL});

    selectChar(0x41);
    auto on = press("Ctrl+Shift+H");
    EXPECT_TRUE(on.text.startsWith(QString::fromUtf8(u8"Font \u201C"))) << on.text.toStdString();
    EXPECT_TRUE(on.text.endsWith(QString::fromUtf8(u8"\u201D highlighted.")));
    selectChar(0x1F600); // whatever is current, the second press removes it
    check(press("Ctrl+Shift+H"), {T, "Font highlight removed.", INFORMATION});
}

TEST_F(WindowQa, BigFontNeedsLanguageThatAllowsIt)
{
    using enum InfoBox::Kind;
    // English lacks hieroBigger, so the first press only warns and must leave allowBigFont
    // unchanged.
    ASSERT_FALSE(loc::active::design.hieroBigger) << "English has no big font";
    const bool before = mywiki::allowBigFont;
    check(press("Ctrl+Shift+B"),
          {"Big font", "This locale does not have big font. Did nothing.", WARNING});
    EXPECT_EQ(mywiki::allowBigFont, before);

    // A language whose design allows the big font
    QDir(fTmp.path()).mkpath("Big");
    // Writes a minimal language folder whose design sets hiero-bigger; closing both files flushes
    // them before parseLang reads them.
    QFile ini(fTmp.path() + "/Big/lang.ini"), xml(fTmp.path() + "/Big/locale.xml");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly) && xml.open(QIODevice::WriteOnly));
    ini.write("[Update]\nHead=Big\n");
    xml.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<locale native="Big" international="Big">
  <design><font hiero-bigger="true" /></design>
</locale>)");
    ini.close(), xml.close();
    loc::Lang big;
    ASSERT_TRUE(loc::parseLang(big, std::filesystem::path(fTmp.path().toStdString()) / "Big"));
    // Kept so English is loaded again at the end and later tests are not left in the test
    // language.
    const auto english = loc::currLang;
    big.forceLoad();
    // The window's pages were rebuilt from these: they must not point into the old dictionary
    EXPECT_TRUE(uc::isTranslationCurrent());
    ASSERT_TRUE(loc::active::design.hieroBigger);
    selectChar(0x13000);
    // The three descriptions, each showing a character
    auto smile = uc::findEmoji(0x263A);
    ASSERT_NE(smile, nullptr);
    fWindow->goToNode(*smile);
    fWindow->favsForm();
    config::favs.add(0x13000);
    fWindow->configLoaded();
    const std::array<QTextBrowser*, 3> views{ui().vwInfo, fWindow->libForm().vwLibInfo,
                                             fWindow->favsForm().vwFavs};
    // Snapshots each page; after the toggle every page must differ, which shows all three were
    // redrawn.
    std::array<QString, 3> pages;
    for (size_t i = 0; i < views.size(); ++i)
        pages[i] = views[i]->toHtml();
    // The starting flag may be either value, so the expected text is derived from it; the second
    // press must restore it.
    check(press("Ctrl+Shift+B"),
          {"Big font", before ? "Big font OFF." : "Big font ON.", INFORMATION});
    EXPECT_NE(mywiki::allowBigFont, before);
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_NE(views[i]->toHtml(), pages[i]) << views[i]->objectName().toStdString();
    // Favourites are global config, so they are emptied before they can leak into later tests.
    config::favs.clear();
    check(press("Ctrl+Shift+B"),
          {"Big font", before ? "Big font ON." : "Big font OFF.", INFORMATION});
    EXPECT_EQ(mywiki::allowBigFont, before);
    english->forceLoad();
}

TEST_F(WindowQa, BlockFontStatsByTab)
{
    using enum InfoBox::Kind;
    constexpr auto T = "Block font stats";
    selectChar(0x41);
    // 'A' lies in Basic Latin, so the report begins with that block and its 128 positions.
    auto stats = press("Ctrl+Shift+S");
    EXPECT_TRUE(stats.text.startsWith("Block: Basic Latin\nTotal: 128\n"))
        << stats.text.toStdString();
    ui().tabsMain->setCurrentIndex(2);
    check(press("Ctrl+Shift+S"), {T, "Select some character.", CRITICAL});
    ui().tabsMain->setCurrentIndex(1);
    check(press("Ctrl+Shift+S"), {T, "First switch to Blocks/Favourites.", CRITICAL});
}

TEST_F(WindowQa, DumpsIntoWorkingFolder)
{
    using enum InfoBox::Kind;
    check(press("Ctrl+F12"), {"Dump tiles", "Tiles dumped to opt.xml", INFORMATION});
    EXPECT_TRUE(exists("opt.xml"));
    check(press("Ctrl+Shift+L"),
          {"Hidden feature", "Font layout dumped to font_layout.txt!", INFORMATION});
    EXPECT_TRUE(exists("font_layout.txt"));
    // A folder in the way of the file: the test cannot create it (and asks nothing)
    QDir(fTmp.path()).mkdir("http_test.txt");
    check(press("Ctrl+Shift+U"), {"Hidden feature", "Cannot create http_test.txt", INFORMATION});

    auto skin = press("Ctrl+Shift+Q");
    EXPECT_EQ(skin.title, "Skin tone QA");
    EXPECT_TRUE(skin.text.startsWith("Created ")) << skin.text.toStdString();
    EXPECT_TRUE(exists("SkinToneQa/1F44D.bmp"));
}

TEST_F(WindowQa, DialogsMadeOnceAndRunModally)
{
    int nColumns = 0;
    // Registered before the shortcut fires because the dialog's exec blocks until closed. nColumns
    // stays 0 if the dialog never appeared.
    closeModalSoon([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Plural rule debugger");
        auto tree = w->findChild<QAbstractItemView*>("treePlural");
        ASSERT_NE(tree, nullptr);
        nColumns = tree->model()->columnCount();
        EXPECT_EQ(tree->model()->rowCount(), 102);
    });
    fBoxes.clear();
    for (auto s : fWindow->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        if (s->key() == QKeySequence("Ctrl+Shift+P"))
            emit s->activated();
    // Two fixed columns plus one per ordinal channel of the current language.
    EXPECT_EQ(nColumns, 2 + static_cast<int>(loc::currLang->ordChannels.size()));

    // Runs the tofu dialog twice, each modally. Afterwards the window still holds it as a child,
    // so it is destroyed with the window.
    for (int i = 0; i < 2; ++i) {
        closeModalSoon([](QWidget* w) { EXPECT_EQ(w->windowTitle(), "Tofu statistics"); });
        for (auto s : fWindow->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            if (s->key() == QKeySequence("Ctrl+Shift+T"))
                emit s->activated();
    }
    ASSERT_NE(fWindow->tofuStats(), nullptr);
    EXPECT_EQ(fWindow->tofuStats()->parent(), fWindow.get());
}

TEST_F(WindowQa, UpdateButtonChecksAndComesBack)
{
    const auto savedHost = updatever::apiHost;
    // Keeps the local request from going through any proxy set in the environment.
    qputenv("no_proxy", "*");
    updatever::apiHost = "127.0.0.1:" + std::to_string(closedPort());
    std::vector<upd::Box> shown;
    // showBox returns false after recording, so each box is captured rather than shown.
    fWindow->updater().showBox = [&](QWidget* parent, const upd::Box& box) {
        EXPECT_EQ(parent, fWindow.get());
        shown.push_back(box);
        return false;
    };
    ui().btCheckForUpdate->click();
    // While the check runs, the button is disabled and the checking label visible; both must be
    // back once the box arrives.
    EXPECT_FALSE(ui().btCheckForUpdate->isEnabled());
    EXPECT_FALSE(ui().lbChecking->isHidden());
    ASSERT_TRUE(processEventsUntil([&] { return !shown.empty(); }));
    updatever::apiHost = savedHost;
    // The connection to the port from closedPort() fails, which yields the Update.Connect warning.
    EXPECT_EQ(shown[0].key, "Update.Connect");
    EXPECT_EQ(shown[0].kind, upd::BoxKind::WARNING);
    EXPECT_TRUE(ui().btCheckForUpdate->isEnabled());
    EXPECT_TRUE(ui().lbChecking->isHidden());
}

// A close during a check ends it in about a tenth of a second; the bound leaves a busy machine
// room, yet a close that waited for any of the transfer's time-outs would miss it
constexpr int CLOSE_WITHIN_MS = 3000;
// Keeps the bound under a quarter of the connect time-out, so a close that waited for that
// time-out always exceeds it.
static_assert(CLOSE_WITHIN_MS < myht::CONNECT_TIMEOUT_S * 1000 / 4);

TEST_F(WindowQa, ClosingDuringCheckEndsAtOnce)
{
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    const auto savedHost = updatever::apiHost;
    qputenv("no_proxy", "*");
    updatever::apiHost = "127.0.0.1:" + std::to_string(silent.port());
    ui().btCheckForUpdate->click();
    // Restored as soon as click returns; the test relies on the check having already taken the
    // host during the click.
    updatever::apiHost = savedHost;
    ASSERT_FALSE(ui().btCheckForUpdate->isEnabled());
    // Gives the connection time to open, so the close hits a check that is waiting for an answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // connected, waiting

    QElapsedTimer timer;
    timer.start();
    // Destroying the window mid-check is what is timed; the elapsed time is printed for
    // inspection.
    fWindow.reset();
    EXPECT_LT(timer.elapsed(), CLOSE_WITHIN_MS);
    std::printf("closing the window during a check took %lld ms\n",
                static_cast<long long>(timer.elapsed()));
}

// Closing the window while a check runs: the check ends without a box, soon, not after the
// transfer's own time-out, whether the transfer has already failed or hangs.
TEST_F(WindowQa, ClosingDuringCheckShowsNoBox)
{
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    const auto savedHost = updatever::apiHost;
    qputenv("no_proxy", "*");
    int nShown = 0;
    // Counts boxes and returns false through the comma expression; any count above zero fails the
    // case.
    fWindow->updater().showBox = [&](QWidget*, const upd::Box&) { return ++nShown, false; };
    struct Case
    {
        const char* name;
        int port;
        int waitMs; // before the close
    } cases[] = {
        {"fails at once", closedPort(), 0},
        {"never answers", silent.port(), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nShown = 0;
        // The window is shown again each round, since the previous case closed it.
        fWindow->show();
        updatever::apiHost = "127.0.0.1:" + std::to_string(c.port);
        ui().btCheckForUpdate->click();
        updatever::apiHost = savedHost;
        // Even the case that fails at once is still checking here, so its result can only arrive
        // through the event loop after the close.
        ASSERT_TRUE(fWindow->updater().isChecking());
        std::this_thread::sleep_for(std::chrono::milliseconds(c.waitMs));

        QElapsedTimer timer;
        timer.start();
        fWindow->close();
        EXPECT_TRUE(
            processEventsUntil([&] { return !fWindow->updater().isChecking(); }, CLOSE_WITHIN_MS));
        EXPECT_LT(timer.elapsed(), CLOSE_WITHIN_MS);
        // Spins events for another 100 ms so a box that arrives late is still counted.
        processEventsUntil([] { return false; }, 100);
        EXPECT_EQ(nShown, 0);
        EXPECT_TRUE(ui().btCheckForUpdate->isEnabled());
    }
}
