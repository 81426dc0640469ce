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
        keys.clear();
        counts.clear();
        rankOf.resize(hits.size());
        table.assign(64, EMPTY);
        for (size_t i = 0; i < hits.size(); ++i) {
            auto r = rankIndex(hits[i].prio.key());
            ++counts[r];
            rankOf[i] = r;
        }
        // Start of each rank in the output, ranks taken best first.
        byKey.resize(keys.size());
        std::iota(byKey.begin(), byKey.end(), 0u);
        std::sort(byKey.begin(), byKey.end(),
                  [this](uint32_t a, uint32_t b) { return keys[a] > keys[b]; });
        uint32_t start = 0;
        for (auto r : byKey) {
            auto n = counts[r];
            counts[r] = start;
            start += n;
        }
        order.resize(hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
            order[counts[rankOf[i]]++] = static_cast<uint32_t>(i);
        return order;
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
        size_t mask = table.size() - 1;
        for (size_t s = hash(k) & mask;; s = (s + 1) & mask) {
            auto r = table[s];
            if (r == EMPTY) {
                r = static_cast<uint32_t>(keys.size());
                keys.push_back(k);
                counts.push_back(0);
                table[s] = r;
                // At most half full, so that probes stay short.
                if (keys.size() * 2 > table.size())
                    grow();
                return r;
            }
            if (keys[r] == k)
                return r;
        }
    }

    void grow()
    {
        table.assign(table.size() * 2, EMPTY);
        size_t mask = table.size() - 1;
        for (uint32_t r = 0; r < keys.size(); ++r) {
            size_t s = hash(keys[r]) & mask;
            while (table[s] != EMPTY)
                s = (s + 1) & mask;
            table[s] = r;
        }
    }

    std::vector<srh::Prio::Key> keys; // distinct ranks in the order met
    std::vector<uint32_t> counts;     // hits of each rank, then where its next hit goes
    std::vector<uint32_t> table;      // hash table: index into keys, or EMPTY
    std::vector<uint32_t> rankOf;     // rank of each hit
    std::vector<uint32_t> byKey;
    std::vector<uint32_t> order;
};

} // namespace srh
