#pragma once

// Dumps and statistics for the maintainers: which font draws what, whether HTTPS works,
// how a block's code points spread over fonts, and which emoji pictures the library uses.
// Their texts are fixed English.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QString>

namespace uc {
struct Block;
struct GlyphStyleSets;
} // namespace uc

namespace qa {

// Result of the two dumps.
enum : int
{
    DUMP_OK = 0,          // written (a failure while writing is not looked at)
    DUMP_CANNOT_OPEN = 1, // the file cannot be opened for writing
    DUMP_EMPTY_PATH = 2,  // nothing done
};

// Runs of code points by block and by the font (or font-free method) that draws them.
int testFonts(const std::filesystem::path& fname);

// Fetches the release list, a missing page of the same host and a closed local port.
int testHttp(const std::filesystem::path& fname);
// Host of the third URL of testHttp, a port that nothing should listen on.
extern std::string loopbackHost;
// Wait before the first request of testHttp.
extern std::chrono::milliseconds httpPause;

struct BlockFontLine
{
    enum : uint8_t
    {
        FONT = 0,
        NON_FONT = 1,
        TOFU = 2
    };
    uint8_t kind = FONT;
    std::string name;    // font name without ".ttf"/".otf"; "[Non-font]"; "[Tofu]"
    std::string sortKey; // fonts: the name with a-z upper-cased; else empty
    int count = 0;
};

struct BlockFontStats
{
    std::vector<BlockFontLine> lines; // tofu, then non-font, then fonts by sortKey
    int nChars = 0;                   // encoded code points of the block
};

BlockFontStats blockFontStats(const uc::Block& block);
// "Block: <name>\nTotal: <n>" and a line "<name>: <count>" per line of the statistics.
QString blockFontStatsText(const uc::Block& block, const BlockFontStats& stats);

// Writes the emoji pictures that the library's folder icons and sequences use, with
// priorities, as XML; sets: the window's glyph-style settings. False when not saved.
bool dumpTiles(const uc::GlyphStyleSets& sets,
               const std::filesystem::path& fname = std::filesystem::path("opt.xml"));

} // namespace qa
