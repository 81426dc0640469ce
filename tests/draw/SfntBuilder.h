/*
 * Test helpers that build minimal sfnt font files. Bytes appends big-endian integers to a string.
 * Table helpers (cmap with format 4 and 12 subtables, name, head, and glyf with loca) each return
 * one table's raw bytes. font() joins tagged tables behind a directory with checksums and offsets.
 * storedChecksum, tableOffset and tableBytes read a built file back through the same entry layout.
 * Parameters such as segCountX2Adjust, magic, major and declaredLength let a test write values
 * that disagree with the rest of the table.
 */
#pragma once

// Builds small sfnt font files byte by byte, holding just the tables a test needs.

#include <cstdint>
#include <string>
#include <vector>

namespace sfnt {

struct Bytes
{
    std::string s;

    // The comma expression returns *this, so calls chain.
    Bytes& u8(uint8_t v) { return s.push_back(char(v)), *this; }
    // Big-endian: u16(0x1234) appends 0x12 then 0x34.
    Bytes& u16(uint16_t v) { return u8(uint8_t(v >> 8)).u8(uint8_t(v)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v >> 16)).u16(uint16_t(v)); }
    Bytes& raw(const std::string& x) { return s += x, *this; }
    Bytes& zeros(size_t n) { return s.append(n, '\0'), *this; }
};

// Reads a big-endian word without bounds checks; pos + 1 must lie inside s.
inline uint16_t u16At(const std::string& s, size_t pos)
{
    return uint16_t((uint8_t(s[pos]) << 8) | uint8_t(s[pos + 1]));
}

inline uint32_t u32At(const std::string& s, size_t pos)
{
    return (uint32_t(u16At(s, pos)) << 16) | u16At(s, pos + 2);
}

// Sums big-endian 32-bit words modulo 2^32, padding a final short word with zeros; a 5-byte table
// adds its fifth byte followed by three zero bytes as its second word.
inline uint32_t checksum(const std::string& table)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4) {
        std::string word = table.substr(i, 4);
        word.resize(4, '\0');
        sum += u32At(word, 0);
    }
    return sum;
}

struct Table
{
    std::string tag;
    std::string bytes;
};

// Directory entry i lies at 12 + 16 i; tables follow, 4-aligned, in the order given.
inline std::string font(const std::vector<Table>& tables)
{
    Bytes head;
    // Header: version 1.0, table count, then six zero bytes in place of searchRange, entrySelector
    // and rangeShift.
    head.u32(0x00010000).u16(uint16_t(tables.size())).zeros(6);
    Bytes body;
    // Tables start after the 12-byte header and the 16-byte entries: two tables give a first
    // offset of 44.
    size_t offset = 12 + 16 * tables.size();
    for (const auto& t : tables) {
        // Each tag must be four bytes for the entry to stay 16 bytes long. Checksum and length
        // cover the unpadded bytes, while the offset advances by the padded size, so a 5-byte
        // table occupies 8.
        head.raw(t.tag).u32(checksum(t.bytes)).u32(uint32_t(offset)).u32(uint32_t(t.bytes.size()));
        std::string padded = t.bytes;
        padded.resize((padded.size() + 3) / 4 * 4, '\0');
        body.raw(padded);
        offset += padded.size();
    }
    return head.s + body.s;
}

// Where table i's directory entry keeps its checksum.
inline uint32_t storedChecksum(const std::string& file, size_t i)
{
    // The checksum follows the four-byte tag.
    return u32At(file, 12 + 16 * i + 4);
}
inline uint32_t tableOffset(const std::string& file, size_t i)
{
    return u32At(file, 12 + 16 * i + 8);
}
inline std::string tableBytes(const std::string& file, size_t i)
{
    // The length is the entry's last field, at +12.
    return file.substr(tableOffset(file, i), u32At(file, 12 + 16 * i + 12));
}

///// Cmap /////////////////////////////////////////////////////////////////////////////////////

struct Segment
{
    uint16_t start, end;
    int16_t delta;
    // Empty glyphs means the segment maps through delta alone and its idRangeOffset is 0.
    std::vector<uint16_t> glyphs = {}; // non-empty: through idRangeOffset
};

inline std::string format4(const std::vector<Segment>& segs, int segCountX2Adjust = 0)
{
    const auto n = uint16_t(segs.size());
    Bytes b;
    // Format, a length patched in below, language, segCountX2 plus the adjustment, then
    // searchRange, entrySelector and rangeShift left at zero.
    b.u16(4).u16(0).u16(0).u16(uint16_t(2 * n + segCountX2Adjust)).u16(0).u16(0).u16(0);
    for (const auto& s : segs)
        b.u16(s.end);
    // The reserved pad word between endCode and startCode.
    b.u16(0);
    for (const auto& s : segs)
        b.u16(s.start);
    for (const auto& s : segs)
        b.u16(uint16_t(s.delta));
    // Glyph arrays follow the idRangeOffset array, in segment order.
    size_t arrayPos = 0;
    for (size_t i = 0; i < n; ++i) {
        if (segs[i].glyphs.empty()) {
            b.u16(0);
        } else {
            // The offset is counted in bytes from this word to the segment's glyph array. With n =
            // 2 and 3 glyphs in segment 0, segment 0 gets 4 and a second array would get 2 + 6 =
            // 8.
            b.u16(uint16_t(2 * (n - i) + arrayPos));
            arrayPos += 2 * segs[i].glyphs.size();
        }
    }
    for (const auto& s : segs)
        for (auto g : s.glyphs)
            b.u16(g);
    std::string r = b.s;
    // The length is written last, once the size is known; only its low 16 bits are kept.
    r[2] = char(r.size() >> 8);
    r[3] = char(r.size());
    return r;
}

struct Group
{
    uint32_t start, end, glyph;
};

inline std::string format12(const std::vector<Group>& groups)
{
    Bytes b;
    // Format 12, reserved, length 16 + 12 per group (two groups give 40), language 0, then the
    // group count.
    b.u16(12).u16(0).u32(uint32_t(16 + 12 * groups.size())).u32(0).u32(uint32_t(groups.size()));
    for (const auto& g : groups)
        b.u32(g.start).u32(g.end).u32(g.glyph);
    return b.s;
}

struct Subtable
{
    uint16_t platform, encoding;
    std::string bytes;
};

// Subtable offsets count from the table start, past 4 header bytes and 8 bytes per record;
// subtables are laid end to end without padding.
inline std::string cmap(const std::vector<Subtable>& subs)
{
    Bytes b;
    b.u16(0).u16(uint16_t(subs.size()));
    size_t offset = 4 + 8 * subs.size();
    for (const auto& s : subs) {
        b.u16(s.platform).u16(s.encoding).u32(uint32_t(offset));
        offset += s.bytes.size();
    }
    for (const auto& s : subs)
        b.raw(s.bytes);
    return b.s;
}

///// Name /////////////////////////////////////////////////////////////////////////////////////

struct Name
{
    uint16_t platform, encoding, nameId;
    std::string bytes; // as stored: UTF-16BE for Windows and Unicode names, 8-bit for Mac ones
};

inline std::string utf16be(const std::string& ascii)
{
    std::string r;
    for (char c : ascii)
        r += std::string(1, '\0') + c;
    return r;
}

inline std::string name(const std::vector<Name>& names)
{
    Bytes b;
    // Strings start after the 6-byte header and the 12-byte records; each record's offset is
    // relative to that start.
    const auto storage = uint16_t(6 + 12 * names.size());
    b.u16(0).u16(uint16_t(names.size())).u16(storage);
    size_t offset = 0;
    std::string strings;
    for (const auto& n : names) {
        // Every record is written with language ID 0x409.
        b.u16(n.platform).u16(n.encoding).u16(0x409).u16(n.nameId);
        b.u16(uint16_t(n.bytes.size())).u16(uint16_t(offset));
        strings += n.bytes;
        offset += n.bytes.size();
    }
    b.raw(strings);
    b.s.resize(std::max<size_t>(b.s.size(), 32), '\0'); // the reader wants 32 bytes at least
    return b.s;
}

///// Head, loca, glyf /////////////////////////////////////////////////////////////////////////

inline std::string head(int16_t locaFormat, uint32_t magic = 0x5F0F3CF5, uint16_t major = 1)
{
    // Version, minor 0, revision 1.0, checksum adjustment 0 and magic. The 34 zero bytes cover
    // flags through fontDirectionHint, so unitsPerEm is 0. indexToLocFormat and glyphDataFormat
    // close the table at 54 bytes.
    Bytes b;
    b.u16(major)
        .u16(0)
        .u32(0x00010000)
        .u32(0)
        .u32(magic)
        .zeros(34)
        .u16(uint16_t(locaFormat))
        .u16(0);
    return b.s;
}

// A simple glyph: contour count, bounding box, end points, instructions, then `rest`
// (flags and coordinates, whatever a test wants to see kept).
inline std::string simpleGlyph(uint16_t nContours, const std::string& instructions,
                               const std::string& rest, uint16_t declaredLength = 0xFFFF)
{
    Bytes b;
    // Fixed bounding box 10, 20, 110, 220 and end points 0, 1, 2 and so on, one per contour.
    b.u16(nContours).u16(10).u16(20).u16(110).u16(220);
    for (uint16_t i = 0; i < nContours; ++i)
        b.u16(i);
    // 0xFFFF stands for "use the real length"; any other value is written as given, whatever the
    // instruction bytes actually hold.
    b.u16(declaredLength == 0xFFFF ? uint16_t(instructions.size()) : declaredLength);
    b.raw(instructions).raw(rest);
    return b.s;
}

inline std::string compositeGlyph()
{
    Bytes b;
    // Contour count 0xFFFF marks a composite. After the 0, 0, 100, 100 box comes one component:
    // flags 0, glyph 1 and two zero byte offsets.
    b.u16(0xFFFF).u16(0).u16(0).u16(100).u16(100).u16(0).u16(1).u16(0);
    return b.s;
}

struct GlyphTables
{
    std::string loca, glyf;
};

// Glyph bytes padded to even lengths, so that the short loca format can address them.
inline GlyphTables glyphs(const std::vector<std::string>& list, bool longLoca)
{
    Bytes loca;
    std::string glyf;
    // The long format stores byte offsets, the short one offset / 2. Glyphs of 5 and 4 bytes lie
    // at 0 and 6 and end at 10, giving a short loca of 0, 3, 5.
    auto put = [&](size_t pos) {
        longLoca ? loca.u32(uint32_t(pos)) : loca.u16(uint16_t(pos / 2));
    };
    for (const auto& g : list) {
        put(glyf.size());
        glyf += g;
        if (glyf.size() % 2)
            glyf += '\0';
    }
    // A closing entry marks the end of the last glyph, so n glyphs give n + 1 entries.
    put(glyf.size());
    return {loca.s, glyf};
}

} // namespace sfnt
