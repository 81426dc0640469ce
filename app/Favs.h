#pragma once

// The user's favourite code points: only encoded ones, each once, kept in code order. The
// positions returned are indexes into codes(), which the favourites table shows in order.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace config {

class Favs
{
public:
    // The position where the code went; −1, and nothing added, for codes above U+10FFFF,
    // codes without a record and repeats
    int64_t add(char32_t code);
    // The position the code had; −1 when it was no favourite
    int64_t erase(char32_t code);
    bool contains(char32_t code) const { return fSet.contains(code); }
    bool isEmpty() const { return fCodes.empty(); }
    size_t size() const { return fCodes.size(); }
    void clear();
    // Ascending
    const std::vector<char32_t>& codes() const { return fCodes; }
    // The same codes, for membership tests of the showcases
    const std::unordered_set<char32_t>& set() const { return fSet; }

private:
    std::vector<char32_t> fCodes;
    std::unordered_set<char32_t> fSet;
};

extern Favs favs;

} // namespace config
