// Arbitrary bytes as the emoji archive's index "tape.bin", beside fixed data blocks; then
// every file name of the index is drawn as a sequence, alone and with skin tones (which
// recolours a base file) and facing right (which mirrors it).

#include "emoji_draw.h"

#include "../draw/TestZip.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

QTemporaryDir* dir = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    dir = &fuzzemoji::initialize(argc, argv);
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
        const std::u32string seq = fuzzemoji::sequenceOf(names[i]);
        fuzzemoji::drawAll(painter, p, seq);
        const std::string_view svg = painter.getSvg(std::u32string_view(seq));
        if (svg.size() > std::max(std::strlen(BLOCK0), std::strlen(BLOCK1)))
            std::abort(); // a view beyond its block
    }
    return 0;
}
