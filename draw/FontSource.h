#pragma once

// The system-font search behind the font-support dialog: which installed families have a
// character, in ranking order.

#include <QFontDatabase>
#include <QString>

#include <cstdint>
#include <vector>

// One installed family that has a character, with how much the system-font ranking likes it:
// 0 a style variant or an unwanted family, 1 ordinary, 2 preferred.
struct SysFont
{
    QString family;
    uint8_t goodness = 1;
};

struct SysFonts
{
    std::vector<SysFont> fonts; // in ranking order
    bool hasMore = false;       // at least one more family matched beyond the maximum
};

// Which installed families have a character.
class FontSource
{
public:
    // The families of writing system ws (Any: all) that have cp, at most max of them.
    virtual SysFonts allSysFonts(char32_t cp, QFontDatabase::WritingSystem ws,
                                 unsigned long long max) = 0;
    virtual ~FontSource() = default;
};
