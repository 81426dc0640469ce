#pragma once

// What the emoji targets do with an archive: every file name of its index drawn as a
// sequence, alone and with skin tones (which recolours a base file) and facing right
// (which mirrors it).

#include "draw/emoji.h"

#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

namespace fuzzemoji {

// The offscreen application the painter needs, and a folder for the archives. The application
// is never destroyed: from the exit handlers that would run after parts of Qt have gone.
inline QTemporaryDir& initialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    // Broken pictures are expected here; their warnings would only flood the log.
    QLoggingCategory::setFilterRules("qt.svg.warning=false");
    // The painter reports every damaged archive on standard output: noise here
    std::cout.setstate(std::ios::failbit);
    static QTemporaryDir dir;
    return dir;
}

// "1f469-1f3fb-200d.svg" -> its code points; parts that are no hex number are skipped.
inline std::u32string sequenceOf(std::string_view name)
{
    if (auto dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    std::u32string seq;
    while (!name.empty()) {
        const size_t dash = std::min(name.find('-'), name.size());
        uint32_t cp = 0;
        const std::string_view part = name.substr(0, dash);
        if (std::from_chars(part.data(), part.data() + part.size(), cp, 16).ec == std::errc())
            seq += char32_t(cp);
        name.remove_prefix(std::min(dash + 1, name.size()));
    }
    return seq;
}

inline void drawAll(EmojiPainter& painter, QPainter& p, std::u32string_view seq)
{
    const QRect rect(0, 0, 24, 24);
    painter.draw(&p, rect, seq, 20, Qt::black);
    if (seq.empty())
        return;
    std::u32string toned(seq);
    toned.insert(1, 1, U'\U0001F3FD');
    painter.draw(&p, rect, std::u32string_view(toned), 20, Qt::black);
    toned += U"\u200D\U0001F468\U0001F3FF\u200D\u27A1\uFE0F";
    painter.draw(&p, rect, std::u32string_view(toned), 20, Qt::black);
    painter.draw(&p, rect, seq[0], 20, Qt::black);
    painter.canDraw(seq[0]);
}

} // namespace fuzzemoji
