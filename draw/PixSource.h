#pragma once

// What the icon engines ask the window that shows them.

#include <QColor>

// What the main window tells the icon engines: the icon size of its item views and the
// window text colour of the current palette, asked on every paint.
class PixSource
{
public:
    virtual int pixSize() const = 0;
    virtual QColor winColor() const = 0;
    virtual ~PixSource() = default;
};
