/*
 * Reads one numeric field from /proc/self/status; a missing file or field gives 0.
 */
#include "ProcStatus.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

long long bench::statusKb(const char* field)
{
    std::ifstream f("/proc/self/status");
    const size_t n = std::strlen(field);
    std::string line;
    // The colon check keeps a prefix name from matching a longer field.
    while (std::getline(f, line))
        if (line.size() > n && line.compare(0, n, field) == 0 && line[n] == ':')
            return std::atoll(line.c_str() + n + 1);
    return 0;
}
