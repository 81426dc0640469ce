// Arbitrary bytes as the emoji archive's index "tape.bin", beside fixed data blocks; then
// every file name of the index is drawn as a sequence, alone and with skin tones (which
// recolours a base file) and facing right (which mirrors it).

#include "draw/emoji.h"

#include "../draw/TestZip.h"

#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Pieces of the art the painter meets: skin colours, gradients referred to by id, markers
// between two people, colour-separated skins, an embedded picture and text that is no SVG.
const char* const BLOCK0 =
    R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128"><radialGradient id="a">)~"
    R"~(<stop stop-color="#FFCA28"/><stop stop-color="#6D4C41"/></radialGradient>)~"
    R"~(<circle r="60" cx="64" cy="64" fill="url(#a)"/><path fill="#E59600" d="M0 0h9v9z"/></svg>)~"
    R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128"><linearGradient id="h1">)~"
    R"~(<stop stop-color="#543930"/></linearGradient><linearGradient id="h2"><stop )~"
    R"~(stop-color="#FFB300"/></linearGradient><path fill="#00fefe" d="M0 0"/><rect )~"
    R"~(width="60" height="9" fill="url(#h1)"/><g fill="#00fefe"></g><rect x="64" width="60" )~"
    R"~(height="9" fill="url(#h2)"/><path fill="#00fefe"/></svg>)~";
const char* const BLOCK1 =
    R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="5" height="10" )~"
    R"~(fill="#100002"/><rect x="5" width="5" height="10" fill="#20000B"/></svg>)~"
    R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )~"
    R"~(viewBox="0 0 2 2"><image width="2" height="2" xlink:href="data:image/png;base64,)~"
    R"~(iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==)~"
    R"~("/></svg>not an svg at all <<<>>> </g></svg>)~";

constexpr size_t MAX_NAMES = 64;

// Kept to the end of the process: destroying Qt's application object from the exit handlers
// would run after parts of Qt have gone.
QGuiApplication* app = nullptr;
std::unique_ptr<QTemporaryDir> dir;

// "1f469-1f3fb-200d.svg" -> its code points; parts that are no hex number are skipped.
std::u32string sequenceOf(std::string_view name)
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

void drawAll(EmojiPainter& painter, QPainter& p, std::u32string_view seq)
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QGuiApplication(*argc, *argv);
    // Broken pictures are expected here; their warnings would only flood the log.
    QLoggingCategory::setFilterRules("qt.svg.warning=false");
    dir = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = dir->filePath("emoji.zip").toStdString();
    if (!testzip::write(path,
                        {{"tape.bin", std::string(reinterpret_cast<const char*>(data), size)},
                         {"0.bin", BLOCK0},
                         {"1.bin", BLOCK1}},
                        testzip::Method::STORE))
        std::abort();

    EmojiPainter painter(QString::fromStdString(path));
    const auto names = painter.fileNames();
    if (names.size() != painter.tapeSize() || painter.nSubtapes() == 0)
        std::abort();
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (size_t i = 0; i < names.size() && i < MAX_NAMES; ++i) {
        const std::u32string seq = sequenceOf(names[i]);
        drawAll(painter, p, seq);
        const std::string_view svg = painter.getSvg(std::u32string_view(seq));
        if (svg.size() > std::max(std::strlen(BLOCK0), std::strlen(BLOCK1)))
            std::abort(); // a view beyond its block
    }
    return 0;
}
