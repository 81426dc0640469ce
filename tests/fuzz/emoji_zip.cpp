// Arbitrary bytes as the emoji archive itself: the ZIP container goes through the archive
// reader, entry by entry, and through the painter, which reads its index and blocks from it
// and draws every file the index names.

#include "emoji_draw.h"

#include "draw/Zippy.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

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
    const QString path = dir->filePath("emoji.zip");
    {
        std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    zippy::Archive archive(path);
    for (const char* name : {"tape.bin", "0.bin", "1.bin", "no such entry"}) {
        if (auto bytes = archive.read(name);
            bytes && bytes->size() > zippy::Archive::MAX_ENTRY_SIZE)
            std::abort();
    }
    archive.close();

    EmojiPainter painter(path);
    const auto names = painter.fileNames();
    if (names.size() != painter.tapeSize())
        std::abort();
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (size_t i = 0; i < names.size() && i < MAX_NAMES; ++i)
        fuzzemoji::drawAll(painter, p, fuzzemoji::sequenceOf(names[i]));
    return 0;
}
