// Arbitrary bytes as the picture of several emoji in a sound archive: the SVG text goes
// through the skin-tone recolouring (one tone, two people cut apart at their markers, two
// colour-separated people) and the SVG renderer, as the painter draws it.

#include "emoji_draw.h"

#include "../draw/TestZip.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Bases that skin tones recolour, a single person and two, and one that is drawn as is
constexpr std::string_view NAMES[]{"1f44d.svg", "1f9d1-200d-1f91d-200d-1f9d1.svg",
                                   "1f469-200d-2764-200d-1f468.svg", "1f600.svg"};

QTemporaryDir* dir = nullptr;

template <class T> void put(std::string& out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

// Every name points at the whole of block 0
std::string tapeFor(size_t svgSize)
{
    std::string tape;
    put<uint32_t>(tape, std::size(NAMES));
    for (auto name : NAMES) {
        put<uint16_t>(tape, 0);
        put<uint32_t>(tape, 0);
        put<uint32_t>(tape, static_cast<uint32_t>(svgSize));
        put<uint16_t>(tape, static_cast<uint16_t>(name.size()));
        tape += name;
    }
    return tape;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    dir = &fuzzemoji::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = dir->filePath("emoji.zip").toStdString();
    const std::string svg(reinterpret_cast<const char*>(data), size);
    if (!testzip::write(path, {{"tape.bin", tapeFor(size)}, {"0.bin", svg}},
                        testzip::Method::STORE))
        std::abort();

    EmojiPainter painter(QString::fromStdString(path));
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (auto name : NAMES) {
        const std::u32string seq = fuzzemoji::sequenceOf(name);
        fuzzemoji::drawAll(painter, p, seq);
        if (painter.getSvg(std::u32string_view(seq)) != svg)
            std::abort();
    }
    return 0;
}
