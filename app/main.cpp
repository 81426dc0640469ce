// The program entry: settings, dark mode, the application object, the database, the window,
// then either a quality-assurance run or the languages, the user settings and the event loop.

#include "app/main.h"

#include "app/Cmdline.h"
#include "app/FmMain.h"
#include "app/Settings.h"
#include "draw/FaceFilter.h"
#include "loc/LocList.h"
#include "loc/LocManager.h"
#include "qa/qa.h"
#include "uc/UcComplete.h"
#include "uc/uc.h"
#include "widgets/WindowGeometry.h"
#include "skin/i_DarkMode.h"
#include "wiki/MyWiki.h"

#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>

#include <future>
#include <thread>

namespace {

// The database's translated names, sort keys and dating texts; registered before the window,
// so they are fresh when the window retranslates and re-sorts its lists.
class LocData final : public loc::Subject
{
public:
    static LocData INST;
    void translateMe() override;
};

LocData LocData::INST;

void LocData::translateMe()
{
    mywiki::translateDatabase();
}

// Clears eraseEnabled when the normal run's scope ends, however it ends
struct EraseGuard
{
    ~EraseGuard() { loc::man.eraseEnabled = false; }
};

// The dumps of a quality-assurance run, font layout first; their results do not change the
// exit code.
void runQa(const Cmdline& cmdline)
{
    if (!cmdline.qaFonts.empty())
        qa::testFonts(cmdline.qaFonts);
    if (!cmdline.qaHttp.empty())
        qa::testHttp(cmdline.qaHttp);
}

// Reads the system's font list on a thread of its own, as the window needs it first and it
// takes long: fontconfig reads its configuration (the program's own view of the installed
// faces) while the application object starts, then Qt's font database fills while the
// character database completes and the window starts to build. Qt guards its font database
// with a lock, so the window's first font waits for the list rather than reading it twice.
// Then it has Qt look through its image plugins, which Qt loads, each of them, at the first
// image the program reads: the window's first icon no longer waits for that.
class FontListReader
{
public:
    FontListReader() : fAppHereLater(fAppHere.get_future()), fThread([this] { run(); }) {}
    // After the application object: Qt has done with fontconfig by then
    ~FontListReader()
    {
        finish(false);
        facefilter::release();
    }
    FontListReader(const FontListReader&) = delete;
    FontListReader& operator=(const FontListReader&) = delete;

    // Waits for the list when it goes out of scope, which must come before the application
    // object goes.
    class [[nodiscard]] Finisher
    {
    public:
        explicit Finisher(FontListReader& owner) : fOwner(owner) {}
        ~Finisher() { fOwner.finish(true); }
        Finisher(const Finisher&) = delete;
        Finisher& operator=(const Finisher&) = delete;

    private:
        FontListReader& fOwner;
    };
    // The font database may fill from now on.
    Finisher appMade()
    {
        tell(true);
        return Finisher(*this);
    }

private:
    std::promise<bool> fAppHere;
    std::future<bool> fAppHereLater;
    bool fIsTold = false;
    std::thread fThread;

    void run()
    {
        facefilter::install();
        if (fAppHereLater.get()) {
            (void)QFontDatabase::families();
            QBuffer nothing;
            nothing.open(QIODevice::ReadOnly);
            (void)QImageReader(&nothing).canRead();
        }
    }

    void tell(bool isAppHere)
    {
        if (!fIsTold) {
            fIsTold = true;
            fAppHere.set_value(isAppHere);
        }
    }

    void finish(bool isAppHere)
    {
        tell(isAppHere);
        if (fThread.joinable())
            fThread.join();
    }
};

// The window's own fonts prefer antialiasing, and so does the application font: a font
// engine is made for each distinct font, and fonts that differ only there would each make
// their own (fontconfig weighs every installed face for each). Drawing stays as it was, as
// fontconfig decides the antialiasing here.
void preferAntialiasing()
{
    auto font = QGuiApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    QGuiApplication::setFont(font);
}

} // namespace

void initTranslation()
{
    loc::man.add(LocData::INST);
    loc::allLangs.collect(QCoreApplication::applicationDirPath().toStdU16String());
}

int qMain(int argc, char** argv)
{
    FontListReader fontList;
    config::init1();
    dark::init1(progsets::darkSetting);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromUtf8(config::ORGANIZATION));
    QCoreApplication::setApplicationName(QString::fromUtf8(config::APPLICATION));
    QCoreApplication::setApplicationVersion(GLYPHARY_VERSION);
    dark::init2(":/Dark.qss");
    preferAntialiasing();

    const auto fontsRead = fontList.appMade();
    uc::completeData();

    FmMain window;
    window.installTempPrefix();
    const Cmdline cmdline = Cmdline::parse();
    int exitCode = 0;

    if (!cmdline.qaFonts.empty() || !cmdline.qaHttp.empty()) {
        runQa(cmdline);
    } else {
        initTranslation();
        loc::man.add(window);

        config::window::State state;
        state.normalGeometry = QRect(); // the null rectangle
        state.isMaximized = false;
        state.takeFrom(window);
        BlockOrder order = BlockOrder::CONTINENT;
        config::init2(state, order);

        window.chooseFirstLanguage();
        window.setBlockOrder(order);
        window.configLoaded();
        config::window::setGeometry(window, state);

        window.show();
        EraseGuard guard;
        exitCode = app.exec();

        order = window.blockOrder();
        state = {};
        state.takeFrom(window);
        config::save(state, order);
    }
    loc::man.eraseEnabled = false;
    return exitCode;
}

int main(int argc, char** argv)
{
    return qMain(argc, argv);
}
