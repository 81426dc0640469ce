// Arbitrary bytes as a program font file: loaded, every character map walked, renamed, and
// every glyph dehinted, the way the installer treats the files of its folder.

#include "draw/MemFont.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Glyph ids come from "loca"; more than this many only repeat the same paths.
constexpr unsigned MAX_GLYPHS = 70000;

template <class F> void tolerate(F&& f)
{
    try {
        f();
    } catch (const std::logic_error&) {
        // a damaged file: the installer prints it and moves on
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemFont font;
    std::istringstream is(std::string(reinterpret_cast<const char*>(data), size));
    try {
        font.load(is);
    } catch (const std::logic_error&) {
        return 0;
    }
    const uint64_t fileSize = font.data.size();
    if (fileSize != size)
        std::abort();

    const std::span<const char> file(font.data.beg(), fileSize);
    for (const auto& cmap : font.cmaps) {
        const auto sub = cmap.toBuf(file);
        if (sub.data() < file.data() || sub.data() + sub.size() > file.data() + file.size())
            std::abort();
        tolerate([&] {
            font.traverseCps(cmap, [](char32_t cp, unsigned) {
                if (cp > 0x10FFFF)
                    std::abort();
            });
        });
    }
    tolerate([&] { font.mangle("0123"); });

    unsigned nGlyphs = 0;
    tolerate([&] {
        if (auto loca = font.findBlock("loca"))
            nGlyphs = std::min<unsigned>(loca.block->length / 2, MAX_GLYPHS);
    });
    for (unsigned glyph = 0; glyph < nGlyphs; ++glyph) {
        tolerate([&] {
            const auto g = font.glyphData(glyph);
            if (!g.empty() && (g.bytes.data() < file.data() ||
                               g.bytes.data() + g.bytes.size() > file.data() + fileSize))
                std::abort();
            font.dehintGlyph(glyph);
        });
    }
    if (font.data.size() != fileSize)
        std::abort();
    return 0;
}
