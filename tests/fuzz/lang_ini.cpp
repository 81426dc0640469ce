// A "lang.ini" file of arbitrary bytes, then every text it gave filled as a format string.

#include "loc/LocDic.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The reader takes a path: one file per process, rewritten for every input.
const std::filesystem::path& iniPath()
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("glyphary-fuzz-lang-" + std::to_string(getpid()) + ".ini");
    return path;
}

void removeIni()
{
    std::error_code ec;
    std::filesystem::remove(iniPath(), ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool cleanup = (std::atexit(removeIni), true);
    (void)cleanup;
    {
        std::ofstream out(iniPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    loc::Dic d;
    if (!loc::loadIni(d, iniPath()))
        std::abort();
    if (d.size() > size)
        std::abort(); // every entry takes at least one byte of the file
    // The seeds use these keys; their texts go through the format engine as the program's would.
    for (const char* key : {"Main.Favs", "Main.Hint", "Main.Esc", "Lone"}) {
        if (const loc::Text* x = d.getIf(key)) {
            if (x->state != loc::Text::STATE_FILE)
                std::abort();
            (void)x->arg(1, u8"x", 22, loc::PreformN<char8_t, int>{u8"3,000", 3000});
        }
    }
    const bool had = d.getIf("No.Such.Key") != nullptr;
    const loc::Text& missing = d.get("No.Such.Key");
    if (!had && (missing.state != loc::Text::STATE_MISSING || missing.text != u8"[No.Such.Key]"))
        std::abort();
    return 0;
}
