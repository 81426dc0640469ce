#include "widgets/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace config::window {

QSize actualDesktopSize{-1, -1};
QSize requestedDesktopSize{0, 0};

namespace {

// Part of the window that stays on the desktop horizontally
constexpr int KEEP_X = 80;
// Room below the window's top left for its title bar to be grabbed
constexpr int KEEP_Y = 40;
// A window placed by the system takes at most 7/8 of its screen's available area each way:
// room for the frame that the window manager adds, and Qt centres a window that small
constexpr int FIT_NUM = 7, FIT_DEN = 8;

// The attribute as a whole decimal number; absent or unreadable: the default
int intOr(const pugi::xml_attribute& attribute, int defaultValue)
{
    const std::string_view text = attribute.value();
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return defaultValue;
    return value;
}

// A window without a saved place: its size fitted into its screen; its position, when one
// was given, kept on that screen
void fitIntoScreen(QWidget& widget)
{
    // The screen of the top left corner: the centre of a huge window may be on none
    auto screen = QGuiApplication::screenAt(widget.pos());
    if (!screen)
        screen = widget.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    const int width = std::min(widget.width(), std::max(1, area.width() * FIT_NUM / FIT_DEN));
    const int height = std::min(widget.height(), std::max(1, area.height() * FIT_NUM / FIT_DEN));
    if (width != widget.width() || height != widget.height())
        widget.resize(width, height);
    if (widget.testAttribute(Qt::WA_Moved)) {
        int x = std::min(widget.x(), area.right() - KEEP_X);
        x = std::max(x, area.left() + KEEP_X - width);
        int y = std::min(widget.y(), area.bottom() - KEEP_Y);
        y = std::max(y, area.top());
        if (x != widget.x() || y != widget.y())
            widget.move(x, y);
    }
}

} // namespace

void State::takeFrom(const QWidget& widget)
{
    normalGeometry = widget.normalGeometry();
    isMaximized = widget.windowState().testFlag(Qt::WindowMaximized);
}

void load(pugi::xml_node config, State& state)
{
    const int width = state.normalGeometry.width();
    const int height = state.normalGeometry.height();
    auto tag = config.child("window");
    const int left = intOr(tag.attribute("x"), state.normalGeometry.left());
    const int top = intOr(tag.attribute("y"), state.normalGeometry.top());
    state.normalGeometry =
        QRect(left, top, intOr(tag.attribute("w"), width), intOr(tag.attribute("h"), height));
    state.isMaximized = tag.attribute("max").as_bool(false);
    auto desktop = tag.child("desktop");
    requestedDesktopSize =
        QSize(intOr(desktop.attribute("w"), 0), intOr(desktop.attribute("h"), 0));
}

void save(pugi::xml_node config, const State& state)
{
    auto tag = config.append_child("window");
    tag.append_attribute("max") = state.isMaximized;
    if (actualDesktopSize.width() <= 0 || actualDesktopSize.height() <= 0)
        return;
    const QRect& r = state.normalGeometry;
    tag.append_attribute("x") = r.left();
    tag.append_attribute("y") = r.top();
    tag.append_attribute("w") = r.width();
    tag.append_attribute("h") = r.height();
    auto desktop = tag.append_child("desktop");
    desktop.append_attribute("w") = actualDesktopSize.width();
    desktop.append_attribute("h") = actualDesktopSize.height();
}

void setGeometry(QWidget& widget, const State& state)
{
    bool isApplied = false;
    auto screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        const QRect desktop = screens.first()->availableVirtualGeometry();
        actualDesktopSize = desktop.size();
        if (actualDesktopSize == requestedDesktopSize) {
            const int width = std::min(desktop.width(), state.normalGeometry.width());
            const int height = std::min(desktop.height(), state.normalGeometry.height());
            int x = std::min(state.normalGeometry.left(), desktop.right() - KEEP_X);
            x = std::max(x, desktop.left() + KEEP_X - width);
            int y = std::min(state.normalGeometry.top(), desktop.bottom() - KEEP_Y);
            y = std::max(y, desktop.top());
            widget.setGeometry(x, y, width, height);
            isApplied = true;
        }
    }
    if (!isApplied)
        fitIntoScreen(widget);
    auto windowState = widget.windowState();
    windowState.setFlag(Qt::WindowMaximized, state.isMaximized);
    widget.setWindowState(windowState);
}

} // namespace config::window
