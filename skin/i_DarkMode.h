#pragma once

// The light and dark looks. The palette setting is read before the application object
// exists (init1) and decided once the application object reports the desktop's palette
// (init2); the look does not follow later desktop changes.

#include <QPalette>

class QColor;
class QOperatingSystemVersion;
class QString;

namespace dark {

enum class Setting : unsigned char
{
    AUTO = 0,
    LIGHT = 1,
    DARK = 2,
    BLACK = 3
};

// Before the application object
void init1(Setting setting);
// Right after the application object; styleSheet is normally ":/Dark.qss"
void init2(const QString& styleSheet);

// The program's own dark palette is applied now
bool isActuallyOn();
void forceOn();
void forceOff();

// 2 × red + 4 × green + blue, 0..1785
int lightness(const QColor& color);
bool isPaletteReallyDark(const QPalette& palette);

// Windows 10 before build 18362 has no dark window frames; other systems never stand in the way
bool isOsCapable(const QOperatingSystemVersion& os);

enum class Outcome : unsigned char
{
    KEEP,
    FORCE_ON,
    FORCE_OFF
};
// What init2 does with the palette: a pure function of the setting, whether the system can
// go dark, whether dark mode is on already and the palette the desktop gave
Outcome decide(Setting setting, bool canGoDark, bool isOn, const QPalette& desktop);

// The dark palette of a setting (BLACK differs from DARK), built from a default QPalette
QPalette makeDarkPalette(Setting setting);

} // namespace dark
