/*
 * Chooses and applies the program's light or dark look from file-scope state shared by every call.
 * init1 stores the setting and notes whether the system can go dark. init2 may switch to the
 * "Windows" style, saves the desktop palette and asks decide what to do. forceOn and forceOff then
 * swap the application palette and style sheet. init1 must run before init2, and forceOn loads a
 * style sheet only after init2 has stored its path.
 */
#include "skin/i_DarkMode.h"

#include <QApplication>
#include <QFile>
#include <QOperatingSystemVersion>
#include <QStyleFactory>

#include <optional>

namespace {

// Colours of the dark palette; makeDarkPalette uses them for DARK and swaps in black or darker
// shades for BLACK.
constexpr QColor clButton{0x2D, 0x2D, 0x2D};
constexpr QColor clAlt{0x3C, 0x3C, 0x3C};
constexpr QColor clReallyDark{0x0C, 0x0C, 0x0C};
constexpr QColor clWindow{0x1E, 0x1E, 0x1E};
constexpr QColor clLink{0x2A, 0x82, 0xDA};
constexpr QColor clEdge{0x63, 0x63, 0x63};
// Hints of empty edit lines: 6.4:1 on the dark window colour, 8:1 on black
constexpr QColor clPlaceholder{0xA0, 0xA0, 0xA0};

// The first Windows 10 build that can draw dark frames
constexpr int FIRST_DARK_BUILD = 18362;

// Stored by init1; read by init2 and by the first forceOn, which builds the dark palette from it.
dark::Setting progSetting = dark::Setting::AUTO;
// True only when init1 saw a setting other than LIGHT on a capable system; while false, init2
// leaves the palette alone.
bool darkOs = false;
// Set only by forceOn and cleared only by forceOff, so it tells which palette was applied last.
bool isDarkOn = false;
// Taken once the application object exists: before it, Qt reports only its built-in light palette
std::optional<QPalette> oldPalette;
// Built on the first forceOn from the setting of that moment, then reused: a later change of
// progSetting does not rebuild it.
std::optional<QPalette> darkPalette;
// Set by init2; while it is empty, forceOn applies only the palette and loads no style sheet.
QString fileName;

// Only the first call stores. A light palette saved before dark was first applied is then not
// overwritten by the dark one on later calls.
void rememberOldPalette()
{
    if (!oldPalette)
        oldPalette = QGuiApplication::palette();
}

} // namespace

int dark::lightness(const QColor& color)
{
    // Weights 2, 4 and 1 give white 7 × 255 = 1785 and black 0.
    return 2 * color.red() + 4 * color.green() + color.blue();
}

bool dark::isPaletteReallyDark(const QPalette& palette)
{
    auto t = lightness(palette.color(QPalette::WindowText));
    auto w = lightness(palette.color(QPalette::Window));
    // Dark means text lighter than the window, text above darkGray (128,128,128 → 896) and window
    // below gray (160,160,164 → 1124). For example, white text (1785) on a 0x1E1E1E window (7 × 30
    // = 210) counts as dark.
    return t > w && t > lightness(QColor(Qt::darkGray)) && w < lightness(QColor(Qt::gray));
}

bool dark::isOsCapable(const QOperatingSystemVersion& os)
{
    // Any system other than Windows, and any Windows major version but 10, passes; Windows 10
    // passes when its micro version is at least FIRST_DARK_BUILD.
    return os.type() != QOperatingSystemVersion::Windows || os.majorVersion() != 10 ||
           os.microVersion() >= FIRST_DARK_BUILD;
}

dark::Outcome dark::decide(Setting setting, bool canGoDark, bool isOn, const QPalette& desktop)
{
    // Without capability nothing changes, even if dark is already on.
    if (!canGoDark)
        return Outcome::KEEP;
    switch (setting) {
    case Setting::LIGHT:
        return isOn ? Outcome::FORCE_OFF : Outcome::KEEP;
    case Setting::AUTO:
        // AUTO follows the desktop palette, turning dark on or off only when the current state
        // differs from what the desktop shows.
        if (isPaletteReallyDark(desktop))
            return isOn ? Outcome::KEEP : Outcome::FORCE_ON;
        return isOn ? Outcome::FORCE_OFF : Outcome::KEEP;
    case Setting::DARK:
    case Setting::BLACK:
        return isOn ? Outcome::KEEP : Outcome::FORCE_ON;
    }
    // Reached only with a value outside the enum.
    return Outcome::KEEP;
}

QPalette dark::makeDarkPalette(Setting setting)
{
    const bool isBlack = (setting == Setting::BLACK);
    const QColor window = isBlack ? QColor(Qt::black) : clWindow;
    const QColor button = isBlack ? clReallyDark : clButton;
    const QColor alt = isBlack ? clButton : clAlt;

    QPalette p;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::ToolTipBase})
        p.setColor(role, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ToolTipText,
                      QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(role, Qt::white);
    p.setColor(QPalette::AlternateBase, alt);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, clLink);
    p.setColor(QPalette::Highlight, clLink);
    for (auto role : {QPalette::Light, QPalette::Midlight, QPalette::Shadow})
        p.setColor(role, clEdge);
    p.setColor(QPalette::PlaceholderText, clPlaceholder);

    p.setColor(QPalette::Active, QPalette::Button, button);
    // Disabled texts turn darkGray so they stand apart from the white enabled texts.
    for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, Qt::darkGray);
    p.setColor(QPalette::Disabled, QPalette::Light, button);
    return p;
}

void dark::init1(Setting setting)
{
    progSetting = setting;
    // LIGHT and incapable systems leave darkOs false, so init2 returns before decide is ever
    // asked.
    if (setting == Setting::LIGHT)
        return;
    if (!isOsCapable(QOperatingSystemVersion::current()))
        return;
    darkOs = true;
}

void dark::init2(const QString& styleSheet)
{
    fileName = styleSheet;
    // The style switch depends only on the setting, so it happens even on a system init1 found
    // incapable.
    if (progSetting == Setting::DARK || progSetting == Setting::BLACK) {
        if (auto style = QStyleFactory::create("Windows"))
            QApplication::setStyle(style);
    }
    if (!darkOs)
        return;
    // When light, the desktop palette is saved here so forceOff can restore it; when dark is
    // already on, the saved light palette is kept.
    if (!isDarkOn)
        oldPalette = QGuiApplication::palette();
    // darkOs is passed as canGoDark and is always true at this point.
    switch (decide(progSetting, darkOs, isDarkOn, QGuiApplication::palette())) {
    case Outcome::FORCE_ON:
        forceOn();
        break;
    case Outcome::FORCE_OFF:
        forceOff();
        break;
    case Outcome::KEEP:
        break;
    }
}

bool dark::isActuallyOn()
{
    return isDarkOn;
}

void dark::forceOn()
{
    rememberOldPalette();
    if (!darkPalette)
        darkPalette = makeDarkPalette(progSetting);
    QApplication::setPalette(*darkPalette);
    isDarkOn = true;

    if (fileName.isEmpty())
        return;
    QFile f(fileName);
    // A missing style sheet undoes the dark look at once, so no dark palette is left without its
    // sheet; an existing file that fails to open keeps the palette with no sheet.
    if (!f.exists()) {
        forceOff();
        return;
    }
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}

void dark::forceOff()
{
    rememberOldPalette();
    // rememberOldPalette has just made sure oldPalette holds a value.
    QApplication::setPalette(*oldPalette);
    qApp->setStyleSheet({});
    isDarkOn = false;
}
