#pragma once

// Writable copies of the rows that the completion pass counts into, and the lookup arrays it
// fills: a run starts from the values stored in the program and leaves the program's own
// tables untouched. The completion tests and its benchmark run the pass on them.

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "uc/UcComplete.h"

struct TableCopies
{
    std::vector<uc::Block> blocks;
    std::vector<uc::Script> scripts;
    std::vector<uc::Version> versions;
    std::vector<uc::Category> cats;
    std::vector<uc::BidiClass> bidis;
    std::vector<uc::BreakInfo> breaks;
    std::vector<int16_t> byCode16 = std::vector<int16_t>(0x11000);
    std::vector<const uc::Cp*> byCode = std::vector<const uc::Cp*>(0x110000);
    std::array<uc::PlaneInfo, 17> planes{};
    std::array<int, static_cast<int>(uc::EgypReliability::NN)> egyp{};

    TableCopies() { refill(); }

    // The program's rows again, over what a run wrote; the lookup arrays stay as they are
    void refill()
    {
        blocks.assign(std::begin(uc::blocks), std::end(uc::blocks));
        scripts.assign(std::begin(uc::scriptInfo), std::end(uc::scriptInfo));
        versions.assign(std::begin(uc::versionInfo), std::end(uc::versionInfo));
        cats.assign(std::begin(uc::categoryInfo), std::end(uc::categoryInfo));
        bidis.assign(std::begin(uc::bidiClassInfo), std::end(uc::bidiClassInfo));
        breaks.assign(std::begin(uc::breakInfo), std::end(uc::breakInfo));
        planes = {};
        egyp = {};
    }

    void run(std::span<const uc::Cp> cps, std::span<const uc::LibNode> libNodes)
    {
        uc::detail::completeData({
            .cps = cps,
            .blocks = blocks,
            .scripts = scripts,
            .versions = versions,
            .categories = cats,
            .bidiClasses = bidis,
            .breakClasses = breaks,
            .libNodes = libNodes,
            .blocksByCode16 = std::span<int16_t, 0x11000>(byCode16),
            .cpsByCode = std::span<const uc::Cp*, 0x110000>(byCode),
            .planeInfo = planes,
            .egypByReliability = egyp,
        });
    }
};
