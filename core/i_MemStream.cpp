/*
 * Reads and writes go through readPtr and writePtr, which check the byte count against what
 * remains and only then advance fPos, so a failed access throws with the stream unchanged. Owned
 * blocks come from alloc and are freed by freeData; views over the caller's bytes are never freed.
 * Multi-byte values are built byte by byte, so the results do not depend on the host's byte order.
 */
#include "core/i_MemStream.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

// Every argument is widened to unsigned long long to match the %llu fields; snprintf cuts a
// message that is longer than the buffer.
template <class... Args> [[noreturn]] void fail(const char* format, Args... args)
{
    char buf[100];
    std::snprintf(buf, sizeof buf, format, static_cast<unsigned long long>(args)...);
    throw std::logic_error(buf);
}

} // namespace

// The source is left as an empty, non-owning, read-only stream, so its destructor frees nothing.
Mems::Mems(Mems&& other) noexcept
    : fSize(std::exchange(other.fSize, 0)), fData(std::exchange(other.fData, nullptr)),
      fOwnsData(std::exchange(other.fOwnsData, false)), fPos(std::exchange(other.fPos, nullptr)),
      fWritable(std::exchange(other.fWritable, false))
{
}

Mems& Mems::operator=(Mems&& other) noexcept
{
    if (this != &other) {
        // This stream's own block is released first; it would leak once the other's pointer
        // replaced fData.
        freeData();
        fSize = std::exchange(other.fSize, 0);
        fData = std::exchange(other.fData, nullptr);
        fOwnsData = std::exchange(other.fOwnsData, false);
        fPos = std::exchange(other.fPos, nullptr);
        fWritable = std::exchange(other.fWritable, false);
    }
    return *this;
}

void Mems::freeData() noexcept
{
    if (fOwnsData)
        delete[] fData;
    fData = nullptr;
    fOwnsData = false;
}

void Mems::alloc(uint64_t size)
{
    // A view is never reused: its bytes are not ours to write.
    if (!fOwnsData || size != fSize) {
        // The new block is made before the old one is freed, so a failing new leaves the stream
        // intact; the () fills it with zeros.
        char* fresh = new char[size]();
        freeData();
        fData = fresh;
        fSize = size;
        fOwnsData = true;
    }
    fPos = fData;
    fWritable = true;
}

const unsigned char* Mems::readPtr(uint64_t n)
{
    if (n > remainder())
        fail("[Mems.read] Cannot read %llu bytes: pos=%llu/%llu, rem=%llu", n, pos(), fSize,
             remainder());
    auto* p = reinterpret_cast<const unsigned char*>(fPos);
    fPos += n;
    return p;
}

unsigned char* Mems::writePtr(uint64_t n)
{
    if (!fWritable)
        throw std::logic_error("[Mems.write] Stream cannot write");
    if (n > remainder())
        fail("[Mems.write] Cannot write %llu bytes: pos=%llu/%llu, rem=%llu", n, pos(), fSize,
             remainder());
    auto* p = reinterpret_cast<unsigned char*>(fPos);
    fPos += n;
    return p;
}

uint16_t Mems::readIW()
{
    auto p = readPtr(2);
    // Example: the bytes 34 12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint16_t Mems::readMW()
{
    auto p = readPtr(2);
    // Example: the bytes 12 34 give 0x1234.
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t Mems::readID()
{
    auto p = readPtr(4);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t Mems::readMD()
{
    auto p = readPtr(4);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Mems::read(void* dest, uint64_t n)
{
    auto p = readPtr(n);
    // memcpy needs valid pointers even for zero bytes, and an empty stream's pointers are null.
    if (n != 0)
        std::memcpy(dest, p, n);
}

void Mems::writeMW(uint16_t value)
{
    auto p = writePtr(2);
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

void Mems::writeMD(uint32_t value)
{
    auto p = writePtr(4);
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}

void Mems::write(const void* src, uint64_t n)
{
    auto p = writePtr(n);
    if (n != 0)
        std::memcpy(p, src, n);
}

void Mems::seek(uint64_t offset)
{
    // An offset equal to fSize is allowed: it puts the position at the end, where remainder is
    // zero.
    if (offset > fSize)
        fail("[Mems.seek] Seek past end: %llu/%llu, former pos=%llu", offset, fSize, pos());
    fPos = fData + offset;
}

Mems& Mems::seekBy(int64_t delta)
{
    // Before the start wraps to a huge offset and fails as past the end.
    seek(pos() + static_cast<uint64_t>(delta));
    return *this;
}

void Mems::skip(uint64_t n)
{
    if (n > remainder())
        fail("[Mems.write] Cannot skip %llu bytes: pos=%llu/%llu, rem=%llu", n, pos(), fSize,
             remainder());
    fPos += n;
}
