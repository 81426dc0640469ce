#pragma once

// One TrueType/OpenType (sfnt) file held in memory: its table directory, its character maps,
// and the patches made before it is handed to Qt (family renaming, dehinting one glyph).
// Every read goes through the bounds-checked Mems: a damaged file throws std::logic_error.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/i_MemStream.h"
#include "core/u_FunctionRef.h"
#include "draw/PrivateMap.h"

class QIODevice;
class QString;

namespace mf {

// A four-byte table tag, compared as one 32-bit value; printed with "%.4s".
struct Char4
{
    char chars[4]{};

    constexpr Char4() noexcept = default;
    constexpr Char4(const char (&tag)[5]) noexcept : chars{tag[0], tag[1], tag[2], tag[3]} {}
    static Char4 fromBytes(const char* p) noexcept
    {
        Char4 r;
        std::memcpy(r.chars, p, 4);
        return r;
    }

    constexpr uint32_t value() const noexcept
    {
        return (uint32_t(uint8_t(chars[0])) << 24) | (uint32_t(uint8_t(chars[1])) << 16) |
               (uint32_t(uint8_t(chars[2])) << 8) | uint32_t(uint8_t(chars[3]));
    }
    constexpr bool operator==(const Char4& x) const noexcept { return value() == x.value(); }
};

// One entry of the table directory.
struct Block
{
    Char4 name;
    uint32_t dirPos = 0; // the entry itself; its checksum lies at dirPos + 4
    uint32_t offset = 0;
    uint32_t length = 0;

    // The table's bytes inside the file; throws when they run past it.
    std::span<const char> toBuf(std::span<const char> file) const;
    std::span<char> toBuf(std::span<char> file) const;
};

// One encoding record of the "cmap" table.
struct Cmap
{
    static constexpr uint16_t FORMAT_UNREAD = 55555;

    uint16_t platformId = 0;
    uint16_t encodingId = 0;
    uint16_t format = FORMAT_UNREAD;
    uint32_t subOffset = 0;  // from the start of "cmap"
    uint32_t fileOffset = 0; // from the start of the file
    uint32_t length = 0;     // until the format is read: up to the end of "cmap"

    // The subtable's bytes, clamped to the file; never throws.
    std::span<const char> toBuf(std::span<const char> file) const;
    bool isSupported() const noexcept { return format == 4 || format == 12; }
};

// A table's directory entry and its bytes; empty when the table is absent.
struct BlockData
{
    const Block* block = nullptr;
    std::span<char> bytes;

    explicit operator bool() const noexcept { return block != nullptr; }
};

// A glyph's bytes inside "glyf", with the "glyf" entry; empty for an empty glyph.
struct GlyphData
{
    const Block* glyf = nullptr;
    std::span<char> bytes;

    bool empty() const noexcept { return bytes.empty(); }
};

// (code point, glyph id)
using TraverseCallback = tl::function_ref<void(char32_t, unsigned)>;

} // namespace mf

class MemFont
{
public:
    Mems data;
    std::vector<mf::Block> blocks; // the directory, in file order
    std::vector<mf::Cmap> cmaps;

    // The device and stream forms read the whole input and return true; an input that
    // delivers fewer bytes than its size throws. The path forms return false, changing
    // nothing, when the file does not open.
    bool load(QIODevice& device);
    bool load(std::istream& stream);
    bool load(const QString& path);
    bool load(const std::filesystem::path& path);
    // Maps the file privately where a guard holds the mapping (only the pages read are brought
    // in and only the pages patched are copied), else reads it (see PrivateMap). False,
    // changing nothing, when the file does not open.
    bool map(const QString& path);
    // The bytes that `data` views since map(), handed to the caller to keep as long as they
    // are used; null when the font was loaded.
    std::unique_ptr<PrivateMap> takeMapping() { return std::move(fMapping); }

    void clear();
    void finishLoading();
    void readDir();
    void readBlockEntry();
    // A missing or damaged "cmap" silently gives fewer or no maps.
    void loadCmaps();

    mf::BlockData findBlock(mf::Char4 tag);
    // Throws when the table is absent or shorter than minLength.
    mf::BlockData rqBlock(mf::Char4 tag, uint64_t minLength);

    // A full-Unicode map if any, else a BMP one, else null; formats 4 and 12 only.
    const mf::Cmap* getBestCmap() const;
    bool traverseCps(mf::TraverseCallback cb) const;
    bool traverseCps(const mf::Cmap* cmap, mf::TraverseCallback cb) const;
    bool traverseCps(const mf::Cmap& cmap, mf::TraverseCallback cb) const;
    void traverseSegmentToDelta(const mf::Cmap& cmap, mf::TraverseCallback cb) const;
    // Groups are clipped at U+10FFFF, the format's own limit.
    void traverseSegmentCoverage(const mf::Cmap& cmap, mf::TraverseCallback cb) const;

    // Overwrites the start of the family, full, PostScript, typographic-family and
    // WWS-family names with the prefix (ASCII digits); an empty prefix does nothing.
    void mangle(std::string_view prefix);
    // Removes a simple glyph's instructions; false when there were none to remove.
    bool dehintGlyph(unsigned glyph);
    // Shifts a simple glyph's bounding box; points and checksums stay as they are.
    bool moveGlyphBy(unsigned glyph, int dx, int dy);
    mf::GlyphData glyphData(unsigned glyph);
    void recomputeChecksum(const mf::Block& block);

private:
    std::unique_ptr<PrivateMap> fMapping;

    std::span<const char> file() const { return {data.beg(), size_t(data.size())}; }
    std::span<char> writableFile() { return {data.data(), size_t(data.size())}; }
    const mf::Block* findEntry(mf::Char4 tag) const;
};
