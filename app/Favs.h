#pragma once

// The user's favourite code points: only encoded ones, each once, kept in code order.

#include <cstddef>
#include <set>
#include <vector>

namespace config {

class Favs
{
public:
    // False, and nothing added, for codes above U+10FFFF, codes without a record and repeats
    bool add(char32_t code);
    bool remove(char32_t code);
    bool contains(char32_t code) const { return fCodes.contains(code); }
    bool isEmpty() const { return fCodes.empty(); }
    size_t size() const { return fCodes.size(); }
    void clear() { fCodes.clear(); }
    // Ascending
    const std::set<char32_t>& codes() const { return fCodes; }

private:
    std::set<char32_t> fCodes;
};

extern Favs favs;

} // namespace config
