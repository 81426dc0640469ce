// Font-layout and HTTP dumps, block font statistics and the tile dump.

#include "qa/qa.h"
#include "TestHttpServer.h"
#include "../draw/DrawFixture.h"
#include "myht/MyHttpClient.h"
#include "myht/UpdateVer.h"
#include "uc/UcData.h"
#include "uc/UcLib.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads in binary mode so a stray '\r' stays in the line and the check for it can catch it.
std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::ifstream is(path, std::ios::binary);
    std::vector<std::string> r;
    for (std::string line; std::getline(is, line);)
        r.push_back(line);
    return r;
}

// Block names are char8_t data; the bytes are copied into a std::string to compare with the dump.
std::string nameOf(const uc::Block& block)
{
    return {reinterpret_cast<const char*>(block.name.data()), block.name.size()};
}

class QaDumps : public DrawFixture
{
protected:
    QTemporaryDir fTmp;
    std::filesystem::path file(const char* name) const
    {
        return std::filesystem::path(fTmp.path().toStdString()) / name;
    }
};

} // namespace

TEST(QaDumpCodes, EmptyPathAndMissingFolder)
{
    QTemporaryDir tmp;
    const auto missing = std::filesystem::path(tmp.path().toStdString()) / "no/such/x.txt";
    // An empty path is reported as DUMP_EMPTY_PATH. A path under missing folders gives
    // DUMP_CANNOT_OPEN, and the folders are not created.
    EXPECT_EQ(qa::testFonts({}), qa::DUMP_EMPTY_PATH);
    EXPECT_EQ(qa::testHttp({}), qa::DUMP_EMPTY_PATH);
    EXPECT_EQ(qa::testFonts(missing), qa::DUMP_CANNOT_OPEN);
    EXPECT_EQ(qa::testHttp(missing), qa::DUMP_CANNOT_OPEN);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(QaDumps, FontLayoutRunsByBlockAndLabel)
{
    const auto path = file("font_layout.txt");
    ASSERT_EQ(qa::testFonts(path), qa::DUMP_OK);
    auto lines = readLines(path);
    ASSERT_FALSE(lines.empty());
    // The dump opens with the header of the block that holds code point 0.
    EXPECT_EQ(lines[0], "== " + nameOf(*uc::blockOf(0)));

    // Range, then the label; a single code point is padded with dots to a range's width
    const std::regex run(R"(([0-9A-F]{4,6})(\.\.|, )([0-9A-F]{4,6}|\.{4,5}): (.+))");
    std::set<std::string> headers;
    std::string block, prevLabel;
    long covered = 0, nRecordsSeen = 0;
    char32_t prevLast = 0;
    bool sawSingle = false, sawPair = false;
    for (auto& line : lines) {
        ASSERT_EQ(line.find('\r'), std::string::npos);
        if (line.starts_with("== ")) {
            block = line.substr(3);
            EXPECT_TRUE(headers.insert(block).second) << "block twice: " << line;
            prevLabel.clear();
            continue;
        }
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, run)) << line;
        const char32_t first = std::stoul(m[1], nullptr, 16);
        const bool single = m[3].str().front() == '.';
        const char32_t last = single ? first : std::stoul(m[3], nullptr, 16);
        if (single) {
            sawSingle = true;
            EXPECT_EQ(m[3].length(), first > 0xFFFF ? 5u : 4u) << line;
            EXPECT_EQ(m[2], "..");
        } else {
            // ", " joins exactly two neighbours; longer ranges use "..", as in 0041..0043.
            EXPECT_EQ(m[2] == ", ", last == first + 1) << line;
            sawPair |= (m[2] == ", ");
        }
        const std::string label = m[4];
        EXPECT_FALSE(label.ends_with(".ttf") || label.ends_with(".otf")) << line;
        // prevLabel is cleared at each block header, so runs in different blocks may share a
        // label.
        EXPECT_NE(label, prevLabel) << "a label change ends a run: " << line;
        // Runs must strictly ascend across the whole file; the check is waived only while no
        // record has been counted yet.
        EXPECT_TRUE(first > prevLast || nRecordsSeen == 0) << line;
        EXPECT_EQ(uc::blockOf(first), uc::blockOf(last)) << line;
        EXPECT_EQ(nameOf(*uc::blockOf(first)), block) << line;
        // Only code points with a record are counted, so gaps inside a run are allowed. Together
        // with the ascending order, the total after the loop proves each record sits in exactly
        // one run.
        for (char32_t c = first; c <= last; ++c)
            nRecordsSeen += (uc::cpsByCode[c] != nullptr);
        covered += last - first + 1;
        prevLabel = label;
        prevLast = last;
    }
    EXPECT_TRUE(sawSingle);
    EXPECT_TRUE(sawPair);
    EXPECT_EQ(nRecordsSeen, static_cast<long>(uc::N_CPS)) << "every record in exactly one run";
}

TEST(QaHttp, ThreeUrlsInOrder)
{
    QTemporaryDir tmp;
    QString message;
    auto certs = TestCerts::make(tmp.path(), message);
    ASSERT_FALSE(certs.dir.isEmpty()) << message.toStdString();
    qputenv("no_proxy", "*");
    TestHttpServer server(certs.localhost,
                          {{"/repos/Vestrel42/glyphary/releases?per_page=8", "[]"}});
    myht::test::setCaFile(certs.caFile.toStdString());
    // apiHost and httpPause are globals, saved here and restored right after testHttp so later
    // tests see their usual values.
    const auto savedHost = updatever::apiHost;
    const auto savedPause = qa::httpPause;
    updatever::apiHost = "127.0.0.1:" + std::to_string(server.port());
    qa::loopbackHost = "127.0.0.1";
    qa::httpPause = {};

    const auto path = std::filesystem::path(tmp.path().toStdString()) / "http_test.txt";
    const int code = qa::testHttp(path);
    updatever::apiHost = savedHost;
    qa::httpPause = savedPause;
    myht::test::setCaFile({});
    ASSERT_EQ(code, qa::DUMP_OK);

    auto lines = readLines(path);
    // Each line is the URL, a colon, then the HTTP code or "ERROR:" with a text. The order is: the
    // release list, a 404 on the same host, then a request to port 1 that fails.
    const std::string base = "https://127.0.0.1:" + std::to_string(server.port());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], base + "/repos/Vestrel42/glyphary/releases?per_page=8: 200");
    EXPECT_EQ(lines[1], base + "/404: 404");
    EXPECT_TRUE(lines[2].starts_with("http://127.0.0.1:1/: ERROR: ")) << lines[2];
    EXPECT_GT(lines[2].size(), std::string("http://127.0.0.1:1/: ERROR: ").size());
}

TEST_F(QaDumps, BlockFontStatsAddUpInEveryBlock)
{
    int nFontLines = 0;
    for (auto& block : uc::blocks) {
        SCOPED_TRACE(nameOf(block));
        auto stats = qa::blockFontStats(block);
        EXPECT_EQ(stats.nChars, block.nChars);
        int sum = 0;
        size_t i = 0;
        // [Tofu] may come first and [Non-font] next, each at most once. All remaining lines must
        // be fonts in ascending sortKey order, so any other order fails the kind check.
        if (i < stats.lines.size() && stats.lines[i].kind == qa::BlockFontLine::TOFU) {
            EXPECT_EQ(stats.lines[i++].name, "[Tofu]");
        }
        if (i < stats.lines.size() && stats.lines[i].kind == qa::BlockFontLine::NON_FONT) {
            EXPECT_EQ(stats.lines[i++].name, "[Non-font]");
        }
        for (size_t j = i; j < stats.lines.size(); ++j) {
            auto& line = stats.lines[j];
            EXPECT_EQ(line.kind, qa::BlockFontLine::FONT);
            EXPECT_FALSE(line.name.ends_with(".ttf") || line.name.ends_with(".otf"));
            EXPECT_EQ(line.sortKey.size(), line.name.size());
            if (j > i) {
                EXPECT_LE(stats.lines[j - 1].sortKey, line.sortKey);
            }
            ++nFontLines;
        }
        // Every line has a positive count, and the counts add up to the block's character total.
        for (auto& line : stats.lines) {
            EXPECT_GT(line.count, 0);
            sum += line.count;
        }
        EXPECT_EQ(sum, stats.nChars);
    }
    EXPECT_GT(nFontLines, 300);

    // An all-emoji block needs no font under graphic emoji; Latin needs one
    auto emoticons = qa::blockFontStats(*uc::blockOf(0x1F600));
    ASSERT_EQ(emoticons.lines.size(), 1u);
    EXPECT_EQ(emoticons.lines[0].name, "[Non-font]");
    auto& basicLatin = *uc::blockOf(0x41);
    auto latin = qa::blockFontStats(basicLatin);
    auto text = qa::blockFontStatsText(basicLatin, latin).toStdString();
    // The text starts with the block name and its total of 128 characters.
    EXPECT_TRUE(text.starts_with("Block: Basic Latin\nTotal: 128\n")) << text;
    EXPECT_NE(text.find("[Non-font]: "), std::string::npos) << text;
}

TEST_F(QaDumps, TileDumpListsPictureNamesWithPriorities)
{
    const auto path = file("opt.xml");
    ASSERT_TRUE(qa::dumpTiles(uc::GlyphStyleSets::EMPTY, path));
    // Replaced, not appended: a second run gives the same file
    std::ifstream is1(path, std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(is1)), {});
    ASSERT_TRUE(qa::dumpTiles(uc::GlyphStyleSets::EMPTY, path));
    std::ifstream is2(path, std::ios::binary);
    EXPECT_EQ(first, std::string((std::istreambuf_iterator<char>(is2)), {}));
    EXPECT_TRUE(first.starts_with("<?xml version=\"1.0\"?>\n<opt>\n\t<file "))
        << first.substr(0, 60);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    auto root = doc.child("opt");
    ASSERT_TRUE(root);
    std::set<std::string> tiles, others;
    bool pastTiles = false;
    // Entries with prio 0 come first as tiles. The first entry with any other prio sets pastTiles,
    // after which a prio of 0 fails the prio > 0 check.
    for (auto f : root.children("file")) {
        std::string name = f.attribute("name").value();
        const int prio = f.attribute("prio").as_int(-1);
        ASSERT_FALSE(name.empty());
        // No name contains "fe0f" or a dot, so names carry neither that selector nor a file
        // extension.
        EXPECT_EQ(name.find("fe0f"), std::string::npos) << name;
        EXPECT_EQ(name.find('.'), std::string::npos) << name;
        if (prio == 0 && !pastTiles) {
            tiles.insert(name);
        } else {
            pastTiles = true;
            EXPECT_GT(prio, 0) << name;
            // Every entry after the tiles contains a '-', is not a tile name and appears only
            // once.
            EXPECT_NE(name.find('-'), std::string::npos) << name;
            EXPECT_FALSE(tiles.contains(name)) << "a tile is listed only as a tile: " << name;
            EXPECT_TRUE(others.insert(name).second) << name;
        }
    }
    EXPECT_GT(tiles.size(), 10u);
    EXPECT_GT(others.size(), 1000u);
    // A known multi-code-point sequence must appear in one of the two lists.
    EXPECT_TRUE(others.contains("1f468-200d-1f33e") || tiles.contains("1f468-200d-1f33e"));
}
