#pragma once

// One fuzz input cut into several files: the parts are separated by CUT, and the last part
// takes the rest, so that binary bytes may end an input.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzzparts {

inline constexpr std::string_view CUT = "\n==8<==\n";

inline std::vector<std::string_view> split(const uint8_t* data, size_t size, size_t maxParts)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const size_t cut = rest.find(CUT);
        if (cut == rest.npos)
            break;
        parts.push_back(rest.substr(0, cut));
        rest.remove_prefix(cut + CUT.size());
    }
    parts.push_back(rest);
    return parts;
}

} // namespace fuzzparts
