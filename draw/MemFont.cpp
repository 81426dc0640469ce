/*
 * Holds one sfnt font in a single buffer, either read from a device, stream or file or privately
 * mapped, and parses its table directory and "cmap" encoding records. It then looks up tables,
 * walks code-point-to-glyph maps and patches bytes in place. Every load ends in finishLoading,
 * which fills blocks from the directory before cmaps, since loadCmaps finds "cmap" through blocks.
 * Patches write into the same buffer that `data` views and then store a fresh table checksum in
 * the directory entry at dirPos + 4. Damaged input is mostly reported by throwing
 * std::logic_error.
 */
#include "draw/MemFont.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <stdexcept>

namespace {

// Formats into a 200-byte buffer, so snprintf cuts longer messages short; the arguments go through
// C varargs and must match the format's conversions.
template <class... Args> [[noreturn]] void fail(const char* format, Args... args)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, format, args...);
    throw std::logic_error(buf);
}

// Name IDs that carry a family name: family, full name, PostScript name, typographic
// family, WWS family. Qt on Linux takes the family from 21, else 16, else 1, so all of
// them must be renamed for a font to stay apart from its installed namesake.
constexpr uint16_t MANGLED_NAME_IDS[] = {1, 4, 6, 16, 21};
// Macintosh names are 8-bit: one byte per prefix digit.
constexpr uint16_t PLATFORM_MAC = 1;

// glyphData compares this with the 32-bit word at offset 12 of "head".
constexpr uint32_t HEAD_MAGIC = 0x5F0F3CF5;
// glyphData reads up to indexToLocFormat at offset 50, whose two bytes end at 52.
constexpr uint32_t HEAD_MIN_LENGTH = 52;
constexpr uint32_t NAME_MIN_LENGTH = 32;
// moveGlyphBy needs GLYPH_HEADER - 2 = 8 bytes after the contour count for the four box values.
constexpr uint32_t GLYPH_HEADER = 10; // contour count and bounding box

// Does [offset, offset + length) lie inside the file, and below 2^32 as sfnt offsets must?
bool insideFile(uint64_t offset, uint64_t length, uint64_t fileSize)
{
    const uint64_t end = offset + length; // both are 32-bit: no overflow in 64 bits
    // With offset 100, length 50 and a 120-byte file, end is 150 > 120, so the range is rejected.
    return end <= fileSize && end <= UINT32_MAX;
}

// One template serves both toBuf overloads, so each returns bytes with the constness of the span
// it was given.
template <class Span> Span blockBuf(const mf::Block& b, Span file)
{
    // The check has to come first: subspan past the end of a span is undefined behaviour.
    if (!insideFile(b.offset, b.length, file.size()))
        fail("[Block.toBuf] File overrun in %.4s: pos %lld+%lld, file size %lld", b.name.chars,
             static_cast<long long>(b.offset), static_cast<long long>(b.length),
             static_cast<long long>(file.size()));
    return file.subspan(b.offset, b.length);
}

// A writable stream over a span of the file.
Mems viewOf(std::span<char> bytes)
{
    return Mems(bytes.data(), bytes.size(), true);
}

// Read-only counterpart, used wherever only const bytes are at hand.
Mems viewOf(std::span<const char> bytes)
{
    return Mems(bytes.data(), bytes.size());
}

} // namespace

///// Mf:: /////////////////////////////////////////////////////////////////////////////////////

std::span<const char> mf::Block::toBuf(std::span<const char> file) const
{
    return blockBuf(*this, file);
}

std::span<char> mf::Block::toBuf(std::span<char> file) const
{
    return blockBuf(*this, file);
}

std::span<const char> mf::Cmap::toBuf(std::span<const char> file) const
{
    // Clamps rather than throws: with a 100-byte file, fileOffset 90 and length 30, it gives bytes
    // 90 to 99.
    const size_t start = std::min<size_t>(fileOffset, file.size());
    const size_t len = std::min<size_t>(length, file.size() - start);
    return file.subspan(start, len);
}

///// Loading //////////////////////////////////////////////////////////////////////////////////

void MemFont::clear()
{
    blocks.clear();
    cmaps.clear();
}

bool MemFont::load(QIODevice& device)
{
    clear();
    // A negative device size is taken as 0, and then nothing is read.
    const auto size = static_cast<uint64_t>(std::max<qint64>(device.size(), 0));
    data.alloc(size);
    // The buffer is replaced before the old mapping is released, so `data` never views freed
    // bytes.
    fMapping.reset();
    // Any read result other than the full size, including -1 for an error, fails below.
    const qint64 got = size == 0 ? 0 : device.read(data.data(), static_cast<qint64>(size));
    if (got < 0 || static_cast<uint64_t>(got) != size)
        fail("[MemFont.load] Short read: %lld of %llu bytes", static_cast<long long>(got),
             static_cast<unsigned long long>(size));
    finishLoading();
    return true;
}

bool MemFont::load(std::istream& stream)
{
    clear();
    // The size comes from seeking to the end; tellg returns -1 when the stream cannot seek.
    stream.seekg(0, std::ios::end);
    const auto end = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (end < 0 || !stream)
        throw std::logic_error("[MemFont.load] Cannot take the stream's size");
    const auto size = static_cast<uint64_t>(end);
    data.alloc(size);
    fMapping.reset();
    stream.read(data.data(), static_cast<std::streamsize>(size));
    const auto got = stream.gcount();
    if (static_cast<uint64_t>(got) != size)
        fail("[MemFont.load] Short read: %lld of %llu bytes", static_cast<long long>(got),
             static_cast<unsigned long long>(size));
    finishLoading();
    return true;
}

// Returns before load's clear(), so a file that does not open leaves the font as it was.
bool MemFont::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return load(f);
}

bool MemFont::load(const std::filesystem::path& path)
{
    std::ifstream is(path, std::ios::binary);
    if (!is.is_open())
        return false;
    return load(is);
}

bool MemFont::map(const QString& path)
{
    auto mapping = std::make_unique<PrivateMap>(path);
    if (!mapping->isOpen())
        return false;
    // Clears only once the mapping is open, so a failed map() also changes nothing.
    clear();
    // `data` views the mapped bytes; fMapping keeps them alive until takeMapping hands them on.
    data = Mems(mapping->data(), mapping->size(), true);
    fMapping = std::move(mapping);
    finishLoading();
    return true;
}

void MemFont::finishLoading()
{
    // Order matters: loadCmaps finds "cmap" through the blocks that readDir fills.
    readDir();
    loadCmaps();
}

void MemFont::readDir()
{
    // The table count is at offset 4; 16-byte entries follow from offset 12, so with 3 tables they
    // sit at 12, 28 and 44.
    data.seek(4);
    const unsigned n = data.readMW();
    blocks.reserve(n);
    data.seek(12);
    for (unsigned i = 0; i < n; ++i)
        readBlockEntry();
}

void MemFont::readBlockEntry()
{
    mf::Block& b = blocks.emplace_back();
    // The entry's own position, recorded before its fields are read, lets recomputeChecksum
    // rewrite the checksum at dirPos + 4.
    b.dirPos = static_cast<uint32_t>(data.pos());
    char tag[4];
    data.read(tag, 4);
    b.name = mf::Char4::fromBytes(tag);
    data.skip(4); // checksum
    b.offset = data.readMD();
    b.length = data.readMD();
}

void MemFont::loadCmaps()
{
    const mf::Block* table = findEntry("cmap");
    // An absent "cmap", or one that runs past the file, leaves cmaps empty instead of throwing.
    if (!table || !insideFile(table->offset, table->length, data.size()))
        return;
    Mems m = viewOf(file().subspan(table->offset, table->length));
    // Only version 0 of the "cmap" header is accepted.
    if (m.remainder() < 4 || m.readMW() != 0)
        return;
    const unsigned nRecords = m.readMW();
    // Each encoding record is 8 bytes; the loop stops early when the table holds fewer records
    // than it claims.
    for (unsigned i = 0; i < nRecords && m.remainder() >= 8; ++i) {
        mf::Cmap c;
        c.platformId = m.readMW();
        c.encodingId = m.readMW();
        c.subOffset = m.readMD();
        // An offset equal to the table length is kept with length 0, and the second pass then
        // skips it.
        if (c.subOffset > table->length)
            continue;
        c.fileOffset = table->offset + c.subOffset;
        c.length = table->length - c.subOffset;
        cmaps.push_back(c);
    }
    for (auto& c : cmaps) {
        if (c.length < 8)
            continue;
        // fileOffset plus the provisional length ends exactly at the end of "cmap", which was
        // checked to lie inside the file.
        Mems sub = viewOf(file().subspan(c.fileOffset, c.length));
        c.format = sub.readMW();
        // Formats 0, 2, 4 and 6 keep a 16-bit length at offset 2; 8, 10, 12 and 13 keep a 32-bit
        // length at offset 4 after a reserved word; 14 keeps a 32-bit length at offset 2. Other
        // formats keep the provisional length.
        switch (c.format) {
        case 0:
        case 2:
        case 4:
        case 6:
            c.length = sub.readMW();
            break;
        case 8:
        case 10:
        case 12:
        case 13:
            sub.skip(2);
            c.length = sub.readMD();
            break;
        case 14:
            c.length = sub.readMD();
            break;
        default:;
        }
    }
}

///// Tables ///////////////////////////////////////////////////////////////////////////////////

const mf::Block* MemFont::findEntry(mf::Char4 tag) const
{
    // Linear search; with duplicate tags the first entry in directory order wins.
    auto it = std::find_if(blocks.begin(), blocks.end(),
                           [tag](const mf::Block& b) { return b.name == tag; });
    return it == blocks.end() ? nullptr : &*it;
}

mf::BlockData MemFont::findBlock(mf::Char4 tag)
{
    const mf::Block* b = findEntry(tag);
    if (!b)
        return {};
    // toBuf throws when the directory entry runs past the file.
    return {b, b->toBuf(writableFile())};
}

mf::BlockData MemFont::rqBlock(mf::Char4 tag, uint64_t minLength)
{
    auto r = findBlock(tag);
    if (!r)
        fail("Block <%.4s> not found", tag.chars);
    if (r.block->length < minLength)
        fail("Block <%.4s> wanted %lu, found %lu", tag.chars, static_cast<unsigned long>(minLength),
             static_cast<unsigned long>(r.block->length));
    return r;
}

void MemFont::recomputeChecksum(const mf::Block& block)
{
    const auto bytes = block.toBuf(file());
    // Sums big-endian words modulo 2^32: the 6 bytes AA BB CC DD EE FF give 0xAABBCCDD +
    // 0xEEFF0000.
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // A table whose length is no multiple of 4 is summed as if padded with zeros.
        uint32_t word = 0;
        for (size_t j = 0; j < 4; ++j) {
            const auto byte = i + j < bytes.size() ? uint8_t(bytes[i + j]) : uint8_t(0);
            word = (word << 8) | byte;
        }
        sum += word;
    }
    // Writes into the directory entry and leaves `data`'s read position there.
    data.seek(uint64_t(block.dirPos) + 4);
    data.writeMD(sum);
}

///// Character maps ///////////////////////////////////////////////////////////////////////////

const mf::Cmap* MemFont::getBestCmap() const
{
    // The first supported full-Unicode record returns at once, and otherwise the first supported
    // BMP record is kept. With (3,1,format 4) then (3,10,format 12), the second is returned.
    const mf::Cmap* bmp = nullptr;
    for (const auto& c : cmaps) {
        if (!c.isSupported())
            continue;
        const bool full =
            (c.platformId == 0 && c.encodingId == 4) || (c.platformId == 3 && c.encodingId == 10);
        if (full)
            return &c;
        const bool basic =
            (c.platformId == 0 && c.encodingId == 3) || (c.platformId == 3 && c.encodingId == 1);
        if (basic && !bmp)
            bmp = &c;
    }
    return bmp;
}

bool MemFont::traverseCps(mf::TraverseCallback cb) const
{
    // False, with no callback, when there is no usable map or its format is neither 4 nor 12.
    return traverseCps(getBestCmap(), cb);
}

bool MemFont::traverseCps(const mf::Cmap* cmap, mf::TraverseCallback cb) const
{
    return cmap && traverseCps(*cmap, cb);
}

bool MemFont::traverseCps(const mf::Cmap& cmap, mf::TraverseCallback cb) const
{
    switch (cmap.format) {
    case 4:
        traverseSegmentToDelta(cmap, cb);
        return true;
    case 12:
        traverseSegmentCoverage(cmap, cb);
        return true;
    default:
        return false;
    }
}

void MemFont::traverseSegmentToDelta(const mf::Cmap& cmap, mf::TraverseCallback cb) const
{
    Mems m = viewOf(cmap.toBuf(file()));
    m.seek(6);
    // segCountX2 is at offset 6 and the endCode array starts at 14. With segCountX2 = 4 the arrays
    // sit at 14, 20, 24 and 28, the 2-byte pad lying at 18.
    const uint32_t segCountX2 = m.readMW();
    if (segCountX2 % 2 != 0)
        throw std::logic_error(
            "[MemFont.traverseSegmentToDelta] Segment to delta block has odd segCountX2");
    const uint32_t endCodes = 14;
    const uint32_t startCodes = endCodes + segCountX2 + 2; // after the reserved pad
    const uint32_t idDeltas = startCodes + segCountX2;
    const uint32_t idRangeOffsets = idDeltas + segCountX2;
    for (uint32_t i = 0; i < segCountX2; i += 2) {
        m.seek(endCodes + i);
        const uint32_t end = m.readMW();
        m.seek(startCodes + i);
        const uint32_t start = m.readMW();
        m.seek(idDeltas + i);
        const uint16_t delta = m.readMW();
        m.seek(idRangeOffsets + i);
        const uint16_t rangeOffset = m.readMW();
        if (start > end)
            continue;
        if (rangeOffset == 0) {
            // c is 32-bit, so an end of 0xFFFF stops the loop instead of wrapping it.
            for (uint32_t c = start; c <= end; ++c) {
                // The delta is added modulo 65536: c = 0x41 with delta 0xFFE3 gives 0x10024,
                // truncated to glyph 0x24. Glyph 0 means unmapped and is skipped.
                const unsigned glyph = uint16_t(c + delta);
                if (glyph != 0)
                    cb(c, glyph);
            }
        } else {
            // The glyph index array is addressed from this segment's own idRangeOffset word, and
            // consecutive code points read consecutive words. A zero entry is skipped before the
            // delta is added.
            m.seek(idRangeOffsets + i + rangeOffset);
            for (uint32_t c = start; c <= end; ++c) {
                const uint16_t g = m.readMW();
                if (g != 0)
                    cb(c, uint16_t(g + delta));
            }
        }
    }
}

void MemFont::traverseSegmentCoverage(const mf::Cmap& cmap, mf::TraverseCallback cb) const
{
    constexpr uint32_t LAST_CP = 0x10FFFF;
    Mems m = viewOf(cmap.toBuf(file()));
    // numGroups is at offset 12, and the 12-byte groups follow at 16, read in sequence.
    m.seek(12);
    const uint32_t nGroups = m.readMD();
    for (uint32_t i = 0; i < nGroups; ++i) {
        const uint32_t start = m.readMD();
        const uint32_t end = std::min(m.readMD(), LAST_CP);
        const uint32_t startGlyph = m.readMD();
        // A group with start above its clipped end gives nothing. Otherwise glyphs count up from
        // startGlyph, so start 0x100 with startGlyph 50 maps 0x102 to 52.
        for (uint32_t c = start; c <= end; ++c)
            cb(c, startGlyph + (c - start));
    }
}

///// Patching /////////////////////////////////////////////////////////////////////////////////

void MemFont::mangle(std::string_view prefix)
{
    if (prefix.empty())
        return;
    // The "name" header holds format, count and the string storage offset; 12-byte records follow
    // from offset 6.
    const auto name = rqBlock("name", NAME_MIN_LENGTH);
    Mems m = viewOf(name.bytes);
    m.skip(2); // format
    const unsigned count = m.readMW();
    const unsigned storage = m.readMW();
    for (unsigned i = 0; i < count; ++i) {
        // Seeks explicitly because the writes below move the position; record 2 starts at 30.
        m.seek(6 + 12 * uint64_t(i));
        const uint16_t platform = m.readMW();
        m.skip(4); // encoding, language
        const uint16_t nameId = m.readMW();
        const uint32_t length = m.readMW();
        const uint32_t offset = m.readMW();
        if (std::find(std::begin(MANGLED_NAME_IDS), std::end(MANGLED_NAME_IDS), nameId) ==
            std::end(MANGLED_NAME_IDS))
            continue;
        const bool eightBit = platform == PLATFORM_MAC;
        // Macintosh records take one byte per digit and the others two, big-endian, so prefix "12"
        // needs 2 or 4 bytes.
        if (length < (eightBit ? 1 : 2) * prefix.size())
            throw std::logic_error("Font name is too short");
        // Overwrites the start of the string in place; the record's length stays the same.
        m.seek(uint64_t(storage) + offset);
        for (char digit : prefix) {
            if (eightBit)
                m.write(&digit, 1);
            else
                m.writeMW(static_cast<unsigned char>(digit));
        }
    }
    // One checksum update after every record has been patched.
    recomputeChecksum(*name.block);
}

mf::GlyphData MemFont::glyphData(unsigned glyph)
{
    const auto head = rqBlock("head", HEAD_MIN_LENGTH);
    Mems h = viewOf(std::span<const char>(head.bytes));
    if (h.readMW() != 1)
        throw std::logic_error("[dehintGlyph] Major version should be 1");
    if (h.readMW() != 0)
        throw std::logic_error("[dehintGlyph] Minor version should be 0");
    h.seek(12);
    if (h.readMD() != HEAD_MAGIC)
        throw std::logic_error("[dehintGlyph] Magic should be 5F0F3CF5");
    h.seek(50);
    const auto locFormat = static_cast<int16_t>(h.readMW());
    if (locFormat != 0 && locFormat != 1)
        throw std::logic_error("[dehintGlyph] Loca format should be 0 or 1");
    // Format 0 stores offsets halved in 16-bit words, format 1 stores them whole in 32 bits.
    const uint64_t entrySize = locFormat == 0 ? 2 : 4;

    // Needs entries glyph and glyph + 1: for glyph 5 in format 0, 14 bytes, reading bytes 10 to
    // 13.
    const auto loca = rqBlock("loca", (uint64_t(glyph) + 2) * entrySize);
    Mems l = viewOf(std::span<const char>(loca.bytes));
    l.seek(glyph * entrySize);
    uint64_t start, end;
    if (locFormat == 0) {
        start = uint64_t(l.readMW()) * 2;
        end = uint64_t(l.readMW()) * 2;
    } else {
        start = l.readMD();
        end = l.readMD();
    }
    // Equal offsets mark a glyph without an outline, and so do reversed ones here: both give empty
    // data.
    if (start >= end)
        return {};
    // "glyf" must reach the glyph's end offset, so the subspan below stays inside it.
    const auto glyf = rqBlock("glyf", end);
    return {glyf.block, glyf.bytes.subspan(start, end - start)};
}

bool MemFont::dehintGlyph(unsigned glyph)
{
    const auto g = glyphData(glyph);
    if (g.empty())
        return false;
    Mems m = viewOf(g.bytes);
    const auto nContours = static_cast<int16_t>(m.readMW());
    // A negative contour count marks a composite glyph, which is left alone.
    if (nContours < 0)
        return false;
    // Skips the box and one end-point word per contour: with 3 contours, the instruction length
    // sits at 16 and the instructions at 18.
    m.skip(8 + 2 * uint64_t(nContours));
    const uint64_t lengthPos = m.pos();
    const uint64_t nInstructions = m.readMW();
    // Instructions running past the glyph are left alone: moving them would leave the buffer.
    if (nInstructions == 0 || nInstructions > m.remainder())
        return false;
    const uint64_t tailPos = m.pos() + nInstructions;
    char* dest = g.bytes.data() + m.pos();
    // Moves the flags and coordinates down over the instructions. The glyph keeps its loca span,
    // so its last nInstructions bytes keep their old values after the shortened data.
    std::memmove(dest, g.bytes.data() + tailPos, g.bytes.size() - tailPos);
    m.seek(lengthPos);
    m.writeW0();
    recomputeChecksum(*g.glyf);
    return true;
}

bool MemFont::moveGlyphBy(unsigned glyph, int dx, int dy)
{
    const auto g = glyphData(glyph);
    if (g.empty())
        return false;
    Mems m = viewOf(g.bytes);
    // Composite glyphs return false, like empty ones.
    if (static_cast<int16_t>(m.readMW()) < 0)
        return false;
    if (m.remainder() < GLYPH_HEADER - 2)
        throw std::logic_error("[movePoints] Not enough bytes");
    const int deltas[] = {dx, dy, dx, dy}; // xMin, yMin, xMax, yMax
    for (int delta : deltas) {
        const auto value = static_cast<int16_t>(m.readMW());
        // Steps back over the value just read to overwrite it; the sum is cut to 16 bits, so xMax
        // 32767 moved by 1 becomes -32768.
        m.seekBy(-2);
        m.writeMW(static_cast<uint16_t>(value + delta));
    }
    return true;
}
