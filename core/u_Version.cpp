/*
 * Reads a version from free text by skipping to the first digit and taking two to four
 * dot-separated numbers, and prints it through snprintf into a caller's buffer, a std::string or a
 * QString.
 */
#include "core/u_Version.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/u_Strings.h"

namespace {

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads digits at p; a number over 32 bits reads as 0 but its digits are consumed.
uint32_t readNumber(const char*& p, const char* end)
{
    uint32_t value = 0;
    auto [next, ec] = std::from_chars(p, end, value);
    if (next == p)
        return 0;
    p = next;
    return (ec == std::errc{}) ? value : 0;
}

bool atDotDigit(const char* p, const char* end)
{
    return p != end && *p == '.' && (p + 1) != end && isDigit(p[1]);
}

} // namespace

Version Version::parsePermissive(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && !isDigit(*p))
        ++p;
    if (p == end)
        return {};

    Version r;
    r.major = readNumber(p, end);
    // "3" or "3.x" stops here with no version; "Release 3.2.8" goes on with major 3. "0.0" parses
    // but is all zero, so it is still empty.
    if (!atDotDigit(p, end))
        return {};
    ++p;
    r.minor = readNumber(p, end);
    // Patch and build are optional, and anything past a fourth part is ignored: "1.2.3.4.5" gives
    // 1.2.3.4.
    if (atDotDigit(p, end)) {
        ++p;
        r.patch = readNumber(p, end);
        if (atDotDigit(p, end)) {
            ++p;
            r.build = readNumber(p, end);
        }
    }
    return r;
}

Version Version::parsePermissive(const QString& text)
{
    auto utf8 = text.toUtf8();
    return parsePermissive(std::string_view(utf8.data(), utf8.size()));
}

int Version::sprintf(char* buf, size_t size) const
{
    if (build != 0)
        return std::snprintf(buf, size, "%u.%u.%u.%u", major, minor, patch, build);
    if (patch != 0)
        return std::snprintf(buf, size, "%u.%u.%u", major, minor, patch);
    return std::snprintf(buf, size, "%u.%u", major, minor);
}

std::string_view Version::toSv(std::span<char> buf) const
{
    if (buf.empty())
        return {};
    int n = sprintf(buf.data(), buf.size());
    if (n < 0)
        return {};
    // snprintf returns the full length even when it truncates, and the buffer then holds size - 1
    // characters: "3.2.8" in 4 chars yields "3.2".
    size_t len = std::min(static_cast<size_t>(n), buf.size() - 1);
    return {buf.data(), len};
}

std::u8string_view Version::toSv(std::span<char8_t> buf) const
{
    auto sv = toSv(std::span<char>(reinterpret_cast<char*>(buf.data()), buf.size()));
    return str::asU8sv(sv);
}

std::string Version::toS() const
{
    // Four ten-digit numbers and three dots make 43 characters, so 50 with the terminator never
    // truncates.
    char buf[50];
    return std::string(toSv(std::span<char>(buf)));
}

QString Version::toQ() const
{
    char buf[50];
    auto sv = toSv(std::span<char>(buf));
    return QString::fromLatin1(sv.data(), static_cast<qsizetype>(sv.size()));
}
