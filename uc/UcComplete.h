#pragma once

// Start-up completion of the character database: lookup arrays, counters and statistics
// derived from the compiled-in tables, and the checks that the tables are consistent.

#include <span>
#include <string_view>

#include "uc/UcData.h"
#include "uc/UcLib.h"

namespace uc {

// Builds blocksByCode16 and cpsByCode and fills every run-time counter of the tables.
// Runs once, before any window exists; throws std::logic_error on inconsistent tables.
void completeData();

enum class EmojiClass : unsigned char
{
    NONE,
    SINGLE,
    VS16,
    RIGHTWARD,
    COLOURED,
    GENDERED,
    PERSON,
    HAIR,
    FAMILY,
    MULTIRACIAL,
    OTHER_ZWJ,
    FLAG,
    TAG_FLAG,
    KEYCAP
};

struct EmojiClassified
{
    EmojiClass ecClass;
    bool hasSkinTone; // an odd number of skin-tone modifiers
};

namespace detail {

// Everything completeData reads and writes, so that it can run on tables other than the
// program's own (broken ones in tests, fresh copies in benchmarks).
struct DataTables
{
    std::span<const Cp> cps; // the records, without the closing zero record
    std::span<Block> blocks;
    std::span<Script> scripts;
    std::span<Version> versions;
    std::span<Category> categories;
    std::span<BidiClass> bidiClasses;
    std::span<BreakInfo> breakClasses;
    std::span<const LibNode> libNodes;
    std::span<int16_t, 0x11000> blocksByCode16;
    std::span<const Cp*, 0x110000> cpsByCode;
    std::span<PlaneInfo, 17> planeInfo;
    std::span<int, static_cast<int>(EgypReliability::NN)> egypByReliability;
    // cpsByCode is known to be all null (never completed): its clearing is skipped, which
    // would read a few megabytes of untouched memory.
    bool isCpsByCodeClear = false;
};

// The program's own tables.
DataTables programTables();

void completeData(const DataTables& t);

// Throws std::logic_error for sequences outside the classes.
EmojiClassified classifyEmoji(std::u32string_view seq);

} // namespace detail

} // namespace uc
