#pragma once

// The main window reopens where the user left it, maximised or not, but only on the same
// desktop: when the desktop's size changed since the last run, the saved place is ignored.
// This is the "window" element of the user settings.

#include <QRect>
#include <QSize>

#include <pugixml.hpp>

class QWidget;

namespace config::window {

struct State
{
    QRect normalGeometry; // without the frame
    bool isMaximized = false;

    void takeFrom(const QWidget& widget);
};

// The desktop found by setGeometry; (−1, −1) until then
extern QSize actualDesktopSize;
// The desktop of the settings file; (0, 0) when the file has none
extern QSize requestedDesktopSize;

// Reads the "window" child of the config node; absent attributes keep the state's values
void load(pugi::xml_node config, State& state);
// Appends the "window" child; the place only once setGeometry found the desktop
void save(pugi::xml_node config, const State& state);
// The saved place when the desktop is the same (kept at least partly on it); otherwise the
// window's own size, fitted into its screen; the maximised flag in any case
void setGeometry(QWidget& widget, const State& state);

} // namespace config::window
