/*
 * Tests MemFont, which loads a font file into memory, picks a Unicode character map and walks its
 * code-point-to-glyph pairs, and patches tables in place: it prefixes family names, strips glyph
 * instructions and shifts bounding boxes. Each test builds a small font with the SfntBuilder
 * helpers and loads it through a string stream or a QBuffer. It then checks the parsed maps, the
 * patched bytes and table checksums, or the exact text of a thrown std::logic_error, which errorOf
 * captures. Every case loads a fresh MemFont, so no state carries between cases.
 */
#include "draw/MemFont.h"

#include <QBuffer>
#include <QString>

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

#include "SfntBuilder.h"

namespace {

using Pairs = std::vector<std::pair<char32_t, unsigned>>;

// Uses the stream overload of load; any exception from it reaches the caller, which is how errorOf
// sees parse failures.
MemFont loaded(const std::string& bytes)
{
    MemFont f;
    std::istringstream is(bytes);
    f.load(is);
    return f;
}

// Copies the in-memory font back out, so tests can compare patched bytes with the input or reread
// tables from them.
std::string bytesOf(const MemFont& f)
{
    return std::string(f.data.beg(), f.data.size());
}

// Returns the what() text of a std::logic_error, or the fixed "(no error)" when op returns
// normally; other exception types escape and fail the test.
std::string errorOf(const std::function<void()>& op)
{
    try {
        op();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(no error)";
}

// Records pairs in the order traverseCps reports them, so expectations also pin that order.
Pairs walk(const MemFont& f, const mf::Cmap* cmap)
{
    Pairs r;
    f.traverseCps(cmap, [&](char32_t cp, unsigned glyph) { r.emplace_back(cp, glyph); });
    return r;
}

std::string withCmap(const std::vector<sfnt::Subtable>& subs)
{
    return sfnt::font({{"cmap", sfnt::cmap(subs)}});
}

// Holds only the closing 0xFFFF segment; delta 1 gives 0xFFFF + 1, which wraps to glyph 0, so this
// map yields no pairs.
const std::string EMPTY_F4 = sfnt::format4({{0xFFFF, 0xFFFF, 1}});
// 0x41 with delta -60 maps to glyph 5.
const std::string F4 = sfnt::format4({{0x41, 0x41, -60}, {0xFFFF, 0xFFFF, 1}});
const std::string F12 = sfnt::format12({{0x1F600, 0x1F600, 9}});
// Format 6 header: format 6, length 10, language 0, first code 0x41, zero entries.
const std::string F6 = [] {
    sfnt::Bytes b;
    b.u16(6).u16(10).u16(0).u16(0x41).u16(0);
    return b.s;
}();

// A device that promises more bytes than it has.
class ShortDevice : public QBuffer
{
public:
    using QBuffer::QBuffer;
    // Claims 10 bytes more than the buffer holds, so load sees a read shorter than the promised
    // size.
    qint64 size() const override { return QBuffer::size() + 10; }
};

} // namespace

TEST(MemFont, ChoosesFullUnicodeMapElseFirstBmpMap)
{
    struct Case
    {
        std::vector<sfnt::Subtable> subs;
        int chosen; // index into subs, -1 for none
        const char* why;
    };
    const Case cases[] = {
        {{{3, 1, F4}, {3, 10, F12}}, 1, "full Unicode wins over an earlier BMP map"},
        {{{0, 4, F12}, {3, 10, F12}}, 0, "the first full-Unicode map"},
        {{{0, 3, F4}, {3, 1, F4}}, 0, "BMP maps in record order"},
        {{{3, 1, F4}, {0, 3, F4}}, 0, "BMP maps in record order, reversed"},
        {{{3, 10, F6}, {3, 1, F4}}, 1, "format 6 is never walked"},
        {{{1, 0, F4}, {3, 0, F4}}, -1, "Mac Roman and symbol maps are not Unicode"},
    };
    for (const auto& c : cases) {
        const MemFont f = loaded(withCmap(c.subs));
        ASSERT_EQ(f.cmaps.size(), c.subs.size()) << c.why;
        // getBestCmap must return a pointer into f.cmaps itself, not to a copy, for this
        // comparison to hold.
        const mf::Cmap* expected = c.chosen < 0 ? nullptr : &f.cmaps[size_t(c.chosen)];
        EXPECT_EQ(f.getBestCmap(), expected) << c.why;
        // traverseCps without a map argument reports whether a usable map was found.
        EXPECT_EQ(f.traverseCps([](char32_t, unsigned) {}), expected != nullptr) << c.why;
    }
    // Lengths come from the subtable headers.
    const MemFont f = loaded(withCmap({{3, 1, F4}, {3, 10, F12}, {0, 3, F6}}));
    EXPECT_EQ(f.cmaps[0].length, F4.size());
    EXPECT_EQ(f.cmaps[1].length, F12.size());
    EXPECT_EQ(f.cmaps[2].length, 10u);
    // The format-12 map wins over the earlier format-4 one, so only U+1F600 is walked.
    EXPECT_EQ(walk(f, f.getBestCmap()), (Pairs{{0x1F600, 9}}));
}

TEST(MemFont, WalksFormat4Segments)
{
    struct Case
    {
        std::vector<sfnt::Segment> segs;
        Pairs expected;
        const char* why;
    };
    const Case cases[] = {
        {{{0x41, 0x43, -60}, {0xFFFF, 0xFFFF, 1}},
         {{0x41, 5}, {0x42, 6}, {0x43, 7}},
         "delta only; the closing segment maps to glyph 0"},
        {{{0x61, 0x63, 0, {7, 0, 9}}}, {{0x61, 7}, {0x63, 9}}, "glyph array; zero entries skipped"},
        {{{0x30, 0x30, 0, {4}}, {0x61, 0x62, 2, {7, 8}}},
         {{0x30, 4}, {0x61, 9}, {0x62, 10}},
         "glyph arrays of two segments, the delta added"},
        {{{0x10, 0x11, -0x10}}, {{0x11, 1}}, "a delta reaching glyph 0 maps nothing"},
        {{{0xFFF0, 0xFFF1, 0x20}}, {{0xFFF0, 0x10}, {0xFFF1, 0x11}}, "glyphs wrap modulo 65536"},
        {{{0x50, 0x40, 0}}, {}, "start beyond end"},
    };
    for (const auto& c : cases) {
        // Each case becomes a single platform 3, encoding 1 subtable. For example, 0x61 with array
        // entry 7 and delta 2 gives glyph 9, and 0xFFF0 + 0x20 = 0x10010 wraps to 0x10.
        const MemFont f = loaded(withCmap({{3, 1, sfnt::format4(c.segs)}}));
        EXPECT_EQ(walk(f, f.getBestCmap()), c.expected) << c.why;
    }

    // 0x20..0x7E is 95 code points; 0x20 - 29 gives glyph 3. There is no closing segment, so every
    // pair comes from this one segment.
    const MemFont ascii = loaded(withCmap({{3, 1, sfnt::format4({{0x20, 0x7E, -29}})}}));
    const Pairs pairs = walk(ascii, ascii.getBestCmap());
    ASSERT_EQ(pairs.size(), 95u);
    EXPECT_EQ(pairs.front(), (std::pair<char32_t, unsigned>(0x20, 3)));

    // The builder's extra argument gives an odd segCountX2, as the expected message shows.
    const MemFont odd = loaded(withCmap({{3, 1, sfnt::format4({{0x41, 0x41, 0}}, 1)}}));
    EXPECT_EQ(errorOf([&] { walk(odd, odd.getBestCmap()); }),
              "[MemFont.traverseSegmentToDelta] Segment to delta block has odd segCountX2");

    // A glyph array pointing past the subtable fails instead of reading beyond it.
    auto runaway = sfnt::format4({{0x61, 0x62, 0, {7, 8}}});
    // Drops the final glyph array entry, then byte 3, the low byte of the format-4 length field,
    // is set to the shortened size. The entry for 0x62 then lies past the subtable's end.
    runaway.resize(runaway.size() - 2);
    runaway[3] = char(runaway.size());
    const MemFont cut = loaded(withCmap({{3, 1, runaway}}));
    // The bounds check in Mems.read stops the walk.
    EXPECT_NE(errorOf([&] { walk(cut, cut.getBestCmap()); }).find("[Mems.read]"),
              std::string::npos);
}

TEST(MemFont, WalksFormat12GroupsUpToLastCodePoint)
{
    const MemFont f = loaded(withCmap({{3, 10,
                                        sfnt::format12({{0x1F600, 0x1F601, 100},
                                                        {0x10FFFE, 0xFFFFFFFF, 5},
                                                        {0x110000, 0x110005, 1},
                                                        {0x50, 0x40, 1}})}}));
    // Group two is cut at 0x10FFFF, giving glyphs 5 and 6. The group starting at 0x110000 and the
    // one with start beyond end yield nothing.
    EXPECT_EQ(walk(f, f.getBestCmap()),
              (Pairs{{0x1F600, 100}, {0x1F601, 101}, {0x10FFFE, 5}, {0x10FFFF, 6}}));
}

TEST(MemFont, DamagedCmapGivesFewerMapsSilently)
{
    auto twoRecords = withCmap({{3, 1, F4}, {3, 10, F12}});
    // Offset of the first table, here the only one: cmap.
    const uint32_t cmapAt = sfnt::tableOffset(twoRecords, 0);

    auto version1 = twoRecords;
    // Sets the low byte of the cmap version.
    version1[cmapAt + 1] = 1;
    auto beyondFile = twoRecords;
    // 12 skips the sfnt header, 12 more skips tag, checksum and offset of the first table record,
    // and 3 selects the low byte of its length.
    beyondFile[12 + 12 + 3] = char(0xF0); // the table's length runs past the file
    auto manyRecords = twoRecords;
    // Sets the low byte of the cmap's record count.
    manyRecords[cmapAt + 3] = 100; // records run into the subtables, then past the table
    auto subBeyond = twoRecords;
    // 4 skips the cmap header and 8 the first encoding record; 6 lands on the third byte of the
    // second record's 32-bit offset.
    subBeyond[cmapAt + 4 + 8 + 6] = char(0x7F); // second subtable offset past the table

    struct Case
    {
        std::string file;
        size_t nMaps;
        const char* why;
    };
    const Case cases[] = {
        {twoRecords, 2, "intact"},
        {version1, 0, "version other than 0"},
        {beyondFile, 0, "table outside the file"},
        {subBeyond, 1, "subtable offset beyond the table"},
        {sfnt::font({{"name", sfnt::name({})}}), 0, "no cmap table"},
    };
    // Damage only shrinks the list of maps; none of these cases throws.
    for (const auto& c : cases)
        EXPECT_EQ(loaded(c.file).cmaps.size(), c.nMaps) << c.why;
    // Records read from whatever bytes follow stay; none reaches past the table.
    const MemFont many = loaded(manyRecords);
    EXPECT_GT(many.cmaps.size(), 2u);
    // Each record's offset plus its buffer length must stay within the loaded file.
    for (const auto& c : many.cmaps)
        EXPECT_LE(uint64_t(c.fileOffset) + c.toBuf({many.data.beg(), many.data.size()}).size(),
                  many.data.size());
}

TEST(MemFont, TableAccessErrors)
{
    const auto file = sfnt::font({{"name", sfnt::name({})}, {"head", sfnt::head(0)}});
    auto overrun = file;
    // The low byte of the first table record's length becomes 0x70 = 112, so name at 44 plus 112 =
    // 156 exceeds the 132-byte file.
    overrun[12 + 15] = char(0x70); // length of "name" far past the file
    MemFont f = loaded(file);
    MemFont o = loaded(overrun);

    struct Case
    {
        std::function<void()> op;
        std::string message;
    };
    const Case cases[] = {
        {[&] { f.rqBlock("glyf", 0); }, "Block <glyf> not found"},
        {[&] { f.rqBlock("name", 100); }, "Block <name> wanted 100, found 32"},
        {[&] { o.findBlock("name"); },
         "[Block.toBuf] File overrun in name: pos 44+112, file size 132"},
        {[&] { o.mangle("1"); }, "[Block.toBuf] File overrun in name: pos 44+112, file size 132"},
        {[&] { f.glyphData(0); }, "Block <loca> not found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.op), c.message);
    // findBlock reports an absent table without throwing, unlike rqBlock.
    EXPECT_FALSE(f.findBlock("glyf"));
    EXPECT_EQ(f.rqBlock("head", 54).bytes.size(), 54u);
}

TEST(MemFont, LoadingRejectsShortInput)
{
    const auto file = withCmap({{3, 1, F4}});
    {
        QByteArray bytes(file.data(), qsizetype(file.size()));
        ShortDevice dev(&bytes);
        dev.open(QIODevice::ReadOnly);
        MemFont f;
        // The device promises 82 bytes but holds 72, and load reports both counts.
        EXPECT_EQ(errorOf([&] { f.load(dev); }), "[MemFont.load] Short read: 72 of 82 bytes");
    }
    {
        QByteArray bytes(file.data(), qsizetype(file.size()));
        QBuffer dev(&bytes);
        dev.open(QIODevice::ReadOnly);
        MemFont f;
        EXPECT_TRUE(f.load(dev));
        EXPECT_EQ(f.cmaps.size(), 1u);
        // A path that does not open changes nothing.
        EXPECT_FALSE(f.load(QString("/nonexistent/x.ttf")));
        EXPECT_FALSE(f.load(std::filesystem::path("/nonexistent/x.ttf")));
        EXPECT_EQ(f.cmaps.size(), 1u);
        EXPECT_EQ(f.blocks.size(), 1u);
    }
    // After the 4-byte version, the 2-byte table count cannot be read from 5 bytes.
    EXPECT_EQ(errorOf([&] { loaded(file.substr(0, 5)); }),
              "[Mems.read] Cannot read 2 bytes: pos=4/5, rem=1");
    // Reading stops at offset 20, the first table record's 4-byte offset field, after its tag and
    // checksum.
    EXPECT_EQ(errorOf([&] { loaded(file.substr(0, 20)); }),
              "[Mems.read] Cannot read 4 bytes: pos=20/20, rem=0");
}

TEST(MemFont, MangleOverwritesFamilyNames)
{
    using sfnt::utf16be;
    struct Case
    {
        std::vector<sfnt::Name> names;
        const char* prefix;
        std::vector<std::string> after; // per record; empty for the error case
        const char* error;
    };
    // Per the cases, the prefix overwrites the start of names with IDs 1, 4, 6, 16 and 21 and
    // keeps their length, while IDs 2 and 5 stay. Windows names are UTF-16BE, so "Noto Serif"
    // becomes "7oto Serif"; Mac names are single-byte, so "Noto" becomes "12to". A name shorter
    // than the prefix throws.
    const Case cases[] = {
        {{{3, 1, 1, utf16be("Noto Serif")}}, "7", {utf16be("7oto Serif")}, nullptr},
        {{{3, 1, 1, utf16be("A")}}, "12", {}, "Font name is too short"},
        {{{3, 1, 1, utf16be("AB")}}, "12", {utf16be("12")}, nullptr},
        {{{1, 0, 1, "Noto"}, {1, 0, 4, "No"}}, "12", {"12to", "12"}, nullptr},
        {{{1, 0, 6, "N"}}, "12", {}, "Font name is too short"},
        {{{0, 3, 2, utf16be("Regular")},
          {3, 1, 4, utf16be("Sans Full")},
          {3, 1, 6, utf16be("Sans-PS")},
          {3, 1, 16, utf16be("Typographic")},
          {3, 1, 21, utf16be("WWS")},
          {3, 1, 5, utf16be("Version")}},
         "042",
         {utf16be("Regular"), utf16be("042s Full"), utf16be("042s-PS"), utf16be("042ographic"),
          utf16be("042"), utf16be("Version")},
         nullptr},
        {{{3, 1, 2, utf16be("A")}}, "12", {utf16be("A")}, nullptr},
    };
    for (const auto& c : cases) {
        MemFont f = loaded(sfnt::font({{"name", sfnt::name(c.names)}}));
        if (c.error) {
            EXPECT_EQ(errorOf([&] { f.mangle(c.prefix); }), c.error) << c.prefix;
            continue;
        }
        f.mangle(c.prefix);
        const auto file = bytesOf(f);
        // The name table is the file's only table, so index 0 selects it.
        const auto table = sfnt::tableBytes(file, 0);
        auto expected = sfnt::name([&] {
            auto names = c.names;
            for (size_t i = 0; i < names.size(); ++i)
                names[i].bytes = c.after[i];
            return names;
        }());
        EXPECT_EQ(table, expected) << c.prefix;
        // mangle must also rewrite the table's stored checksum.
        EXPECT_EQ(sfnt::storedChecksum(file, 0), sfnt::checksum(table)) << c.prefix;
    }

    // An empty prefix changes nothing and needs no name table.
    const auto noName = withCmap({{3, 1, F4}});
    MemFont f = loaded(noName);
    f.mangle("");
    EXPECT_EQ(bytesOf(f), noName);
}

namespace {

const std::string FLAGS = "FLAGS!";

// Glyph 0 carries three instruction bytes, 1 has none, 2 is composite, 3 is empty, and 4 declares
// 50 instruction bytes, more than it holds. The head's loca format must match the loca width,
// since dehintGlyph reads it from head.
std::string glyphFont(bool longLoca, int16_t locaFormat)
{
    const auto g =
        sfnt::glyphs({sfnt::simpleGlyph(2, "\x01\x02\x03", FLAGS), sfnt::simpleGlyph(1, "", FLAGS),
                      sfnt::compositeGlyph(), "", sfnt::simpleGlyph(1, "\x01\x02", "ab", 50)},
                     longLoca);
    return sfnt::font({{"head", sfnt::head(locaFormat)}, {"loca", g.loca}, {"glyf", g.glyf}});
}

} // namespace

TEST(MemFont, DehintRemovesInstructionsOfSimpleGlyphs)
{
    struct Case
    {
        unsigned glyph;
        bool result;
        const char* why;
    };
    const Case cases[] = {
        {0, true, "instructions removed"},
        {1, false, "no instructions"},
        {2, false, "composite"},
        {3, false, "empty"},
        {4, false, "instructions running past the glyph"},
    };
    for (bool longLoca : {false, true}) {
        const auto file = glyphFont(longLoca, longLoca ? 1 : 0);
        for (const auto& c : cases) {
            MemFont f = loaded(file);
            EXPECT_EQ(f.dehintGlyph(c.glyph), c.result) << c.why;
            const auto patched = bytesOf(f);
            // Glyphs that are left alone must leave the file byte-for-byte unchanged.
            if (!c.result) {
                EXPECT_EQ(patched, file) << c.why;
                continue;
            }
            const auto glyf = sfnt::tableBytes(patched, 2);
            // Header, two end points, zero instructions, the flags and the pad byte moved
            // down; the glyph keeps its length, so its last three bytes stay as they were.
            const auto expected = sfnt::simpleGlyph(2, "", FLAGS) + std::string("\0S!\0", 4);
            EXPECT_EQ(glyf.substr(0, expected.size()), expected);
            EXPECT_EQ(sfnt::storedChecksum(patched, 2), sfnt::checksum(glyf));
            // The checksum must differ from the original, proving it was recomputed after the
            // patch.
            EXPECT_NE(sfnt::storedChecksum(patched, 2), sfnt::storedChecksum(file, 2));
        }
    }
}

TEST(MemFont, GlyphAccessErrors)
{
    const auto g = sfnt::glyphs({sfnt::simpleGlyph(1, "\x01", FLAGS)}, false);
    auto withHead = [&](const std::string& head) {
        return loaded(sfnt::font({{"head", head}, {"loca", g.loca}, {"glyf", g.glyf}}));
    };
    struct Case
    {
        std::string head;
        unsigned glyph;
        std::string message;
    };
    // Loca needs entries n and n+1, so short glyph 1 wants (1+2)*2 = 6 bytes and long glyph 0
    // wants 2*4 = 8. For glyph 0xFFFFFFFF, (0xFFFFFFFF+2)*2 = 8589934594 is computed without
    // 32-bit wrap. A 50-byte head fails because the loca format field ends at 52.
    const Case cases[] = {
        {sfnt::head(0, 0x12345678), 0, "[dehintGlyph] Magic should be 5F0F3CF5"},
        {sfnt::head(0, 0x5F0F3CF5, 2), 0, "[dehintGlyph] Major version should be 1"},
        {sfnt::head(2), 0, "[dehintGlyph] Loca format should be 0 or 1"},
        {sfnt::head(-1), 0, "[dehintGlyph] Loca format should be 0 or 1"},
        {sfnt::head(0), 1, "Block <loca> wanted 6, found 4"},
        {sfnt::head(1), 0, "Block <loca> wanted 8, found 4"},
        {sfnt::head(0), 0xFFFFFFFF, "Block <loca> wanted 8589934594, found 4"},
        {sfnt::head(0).substr(0, 50), 0, "Block <head> wanted 52, found 50"},
    };
    for (const auto& c : cases) {
        MemFont f = withHead(c.head);
        EXPECT_EQ(errorOf([&] { f.dehintGlyph(c.glyph); }), c.message);
    }
    MemFont noGlyf = loaded(sfnt::font({{"head", sfnt::head(0)}, {"loca", g.loca}}));
    // Head and loca are valid here, so the missing glyf table is the error reported.
    EXPECT_EQ(errorOf([&] { noGlyf.dehintGlyph(0); }), "Block <glyf> not found");
}

TEST(MemFont, MoveGlyphShiftsBoundingBox)
{
    const auto g = sfnt::glyphs({sfnt::simpleGlyph(1, "", FLAGS), sfnt::compositeGlyph(), "",
                                 std::string("\0\1\0\0\0\0", 6)},
                                true);
    const auto file = sfnt::font({{"head", sfnt::head(1)}, {"loca", g.loca}, {"glyf", g.glyf}});
    MemFont f = loaded(file);
    // The builder's box (10, 20, 110, 220) shifted by 5 and -30 becomes (15, -10, 115, 190).
    EXPECT_TRUE(f.moveGlyphBy(0, 5, -30));
    const auto glyf = sfnt::tableBytes(bytesOf(f), 2);
    EXPECT_EQ(int16_t(sfnt::u16At(glyf, 2)), 15);
    EXPECT_EQ(int16_t(sfnt::u16At(glyf, 4)), -10);
    EXPECT_EQ(int16_t(sfnt::u16At(glyf, 6)), 115);
    EXPECT_EQ(int16_t(sfnt::u16At(glyf, 8)), 190);
    EXPECT_FALSE(f.moveGlyphBy(1, 1, 1));
    EXPECT_FALSE(f.moveGlyphBy(2, 1, 1));
    // Glyph 3 claims one contour in six bytes, too short to hold its points, so it throws rather
    // than returning false.
    EXPECT_EQ(errorOf([&] { f.moveGlyphBy(3, 1, 1); }), "[movePoints] Not enough bytes");
}
