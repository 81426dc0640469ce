/*
 * Implements the sparse coverage set and the install of program fonts. A coverage set is a vector
 * of 4096-bit blocks, allocated on first use and indexed by the code point's upper bits.
 * Installing resolves the name under Fonts/ beside the executable, then either gives Qt the path,
 * or maps the file, renames its families with tempPrefix, collects its character map, optionally
 * dehints the dotted circle and gives Qt the patched bytes, which the mapping keeps for the run.
 */
#include "draw/TempFont.h"

#include <QByteArray>
#include <QDir>
#include <QFontDatabase>

#include <exception>
#include <iostream>

#include "core/i_ExePath.h"
#include "draw/MemFont.h"

std::string tempPrefix;

///// CompressedBits ///////////////////////////////////////////////////////////////////////////

void CompressedBits::Block::set(unsigned bit) noexcept
{
    // Bit 70 lands in word 1, bit 6; bit 5000 is dropped.
    if (bit < N_BITS)
        fWords[bit >> 6] |= uint64_t(1) << (bit & 63);
}

void CompressedBits::Block::erase(unsigned bit) noexcept
{
    if (bit < N_BITS)
        fWords[bit >> 6] &= ~(uint64_t(1) << (bit & 63));
}

bool CompressedBits::Block::have(unsigned bit) const noexcept
{
    return bit < N_BITS && (fWords[bit >> 6] & (uint64_t(1) << (bit & 63))) != 0;
}

void CompressedBits::add(char32_t cp)
{
    // U+1F600 gives slot 0x1F and bit 0x600 inside that block.
    const size_t slot = cp >> BLOCK_SHIFT;
    if (slot >= fBlocks.size())
        fBlocks.resize(slot + 8); // a little headroom: fonts add code points in ascending runs
    auto& block = fBlocks[slot];
    if (!block)
        block = std::make_unique<Block>();
    block->set(cp & (Block::N_BITS - 1));
}

void CompressedBits::erase(char32_t cp) noexcept
{
    // Erasing never allocates, since a missing block already reads as all clear; the vector never
    // shrinks, so empty() stays false once anything was added.
    const size_t slot = cp >> BLOCK_SHIFT;
    if (slot < fBlocks.size() && fBlocks[slot])
        fBlocks[slot]->erase(cp & (Block::N_BITS - 1));
}

bool CompressedBits::have(char32_t cp) const noexcept
{
    const size_t slot = cp >> BLOCK_SHIFT;
    return slot < fBlocks.size() && fBlocks[slot] && fBlocks[slot]->have(cp & (Block::N_BITS - 1));
}

///// Installer ////////////////////////////////////////////////////////////////////////////////

QString expandTempFontName(std::string_view fname)
{
    const QDir exeDir(QString::fromStdU16String(exe::folder().u16string()));
    return exeDir.absoluteFilePath(QStringLiteral("Fonts/") +
                                   QString::fromUtf8(fname.data(), qsizetype(fname.size())));
}

TempFont installTempFontRel(std::string_view fname, bool dehintDottedCircle, char32_t trigger)
{
    return installTempFontFull(expandTempFontName(fname), dehintDottedCircle, trigger);
}

TempFont installTempFontFull(const QString& path, bool dehintDottedCircle, char32_t)
{
    constexpr char32_t DOTTED_CIRCLE = 0x25CC;

    TempFont r;
    const bool patchable = path.endsWith(".ttf") || path.endsWith(".otf");
    // Qt reads the file itself when it has another extension, or when there is nothing to patch
    // (no prefix, no dehint); the coverage then stays empty.
    if ((tempPrefix.empty() && !dehintDottedCircle) || !patchable) {
        r.id = QFontDatabase::addApplicationFont(path);
    } else {
        try {
            MemFont font;
            font.map(path); // a file that does not open fails below, with no "name" table
            font.mangle(tempPrefix);
            long dottedCircleGlyph = -1;
            // Every mapped code point enters the coverage, and the glyph of U+25CC is remembered
            // for the dehint.
            font.traverseCps([&](char32_t cp, unsigned glyph) {
                r.coverage.add(cp);
                if (cp == DOTTED_CIRCLE)
                    dottedCircleGlyph = glyph;
            });
            if (dehintDottedCircle && dottedCircleGlyph >= 0)
                font.dehintGlyph(static_cast<unsigned>(dottedCircleGlyph));
            auto mapping = font.takeMapping();
            // Qt keeps the array for the run and only reads it: no copy is made, so the
            // bytes stay as long
            r.id = QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(font.data.beg(), qsizetype(font.data.size())));
            // Only a registered font needs its bytes kept; otherwise the mapping goes out of scope
            // here.
            if (r.id >= 0)
                PrivateMap::keepForRun(std::move(mapping));
        } catch (const std::exception& e) {
            std::cout << "ERROR: " << e.what() << std::endl;
        }
    }
    if (r.id < 0) {
        std::cout << "Cannot install " << path.toStdString() << std::endl;
        // The default TempFont drops any coverage collected before the failure.
        return {};
    }
    r.families = QFontDatabase::applicationFontFamilies(r.id);
    return r;
}
