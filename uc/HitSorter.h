#pragma once

// Sorting of search hits by rank.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "uc/engine.h"

namespace srh {

// The order of hits, best first, equal ranks in the order of the scan. Tens of thousands of
// hits share a few hundred ranks at most: a stable counting sort over the distinct ranks costs
// one hash lookup a hit instead of a comparison sort of them all.
class HitSorter
{
public:
    // Indexes of `hits` (anything with a member `prio`) in their order; the result is reused
    // by the next call.
    template <class T> const std::vector<uint32_t>& sort(const std::vector<T>& hits)
    {
        fKeys.clear();
        fCounts.clear();
        fRankOf.resize(hits.size());
        fTable.assign(64, EMPTY);
        for (size_t i = 0; i < hits.size(); ++i) {
            auto r = rankIndex(hits[i].prio.key());
            ++fCounts[r];
            fRankOf[i] = r;
        }
        // Start of each rank in the output, ranks taken best first.
        fByKey.resize(fKeys.size());
        std::iota(fByKey.begin(), fByKey.end(), 0u);
        std::sort(fByKey.begin(), fByKey.end(),
                  [this](uint32_t a, uint32_t b) { return fKeys[a] > fKeys[b]; });
        uint32_t start = 0;
        for (auto r : fByKey) {
            auto n = fCounts[r];
            fCounts[r] = start;
            start += n;
        }
        fOrder.resize(hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
            fOrder[fCounts[fRankOf[i]]++] = static_cast<uint32_t>(i);
        return fOrder;
    }

private:
    static constexpr uint32_t EMPTY = UINT32_MAX;

    static size_t hash(const srh::Prio::Key& k)
    {
        auto h = (k.hi * 0x9E3779B97F4A7C15u) ^ (k.lo * 0xC2B2AE3D27D4EB4Fu);
        return static_cast<size_t>(h ^ (h >> 29));
    }

    uint32_t rankIndex(const srh::Prio::Key& k)
    {
        size_t mask = fTable.size() - 1;
        for (size_t s = hash(k) & mask;; s = (s + 1) & mask) {
            auto r = fTable[s];
            if (r == EMPTY) {
                r = static_cast<uint32_t>(fKeys.size());
                fKeys.push_back(k);
                fCounts.push_back(0);
                fTable[s] = r;
                // At most half full, so that probes stay short.
                if (fKeys.size() * 2 > fTable.size())
                    grow();
                return r;
            }
            if (fKeys[r] == k)
                return r;
        }
    }

    void grow()
    {
        fTable.assign(fTable.size() * 2, EMPTY);
        size_t mask = fTable.size() - 1;
        for (uint32_t r = 0; r < fKeys.size(); ++r) {
            size_t s = hash(fKeys[r]) & mask;
            while (fTable[s] != EMPTY)
                s = (s + 1) & mask;
            fTable[s] = r;
        }
    }

    std::vector<srh::Prio::Key> fKeys; // distinct ranks in the order met
    std::vector<uint32_t> fCounts;     // hits of each rank, then where its next hit goes
    std::vector<uint32_t> fTable;      // hash table: index into fKeys, or EMPTY
    std::vector<uint32_t> fRankOf;     // rank of each hit
    std::vector<uint32_t> fByKey;
    std::vector<uint32_t> fOrder;
};

} // namespace srh
