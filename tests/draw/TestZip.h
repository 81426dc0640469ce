#pragma once

// Writes small ZIP archives for tests and fuzz targets.

#include <zip.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testzip {

using Entries = std::vector<std::pair<std::string, std::string>>; // name, bytes

enum class Method
{
    DEFLATE,
    STORE
};

// True when the archive was written.
inline bool write(const std::string& path, const Entries& entries, Method method = Method::DEFLATE)
{
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer at zip_close; the entries outlive that
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index),
                                 method == Method::STORE ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(z) == 0;
}

// tape.bin as the emoji painter reads it.
struct TapeRecord
{
    uint16_t subtape;
    uint32_t offset;
    uint32_t length;
    std::string_view name;
};

inline void putLe(std::string& s, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string tape(const std::vector<TapeRecord>& records)
{
    std::string s;
    putLe(s, records.size(), 4);
    for (const TapeRecord& r : records) {
        putLe(s, r.subtape, 2);
        putLe(s, r.offset, 4);
        putLe(s, r.length, 4);
        putLe(s, r.name.size(), 2);
        s += r.name;
    }
    return s;
}

} // namespace testzip
