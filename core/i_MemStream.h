#pragma once

// A bounds-checked stream over bytes in memory: font files patched before install, emoji
// archive entries read.

#include <cstdint>
#include <cstring>

// Bounds-checked cursor over a block of bytes. Every access that would leave the block
// throws std::logic_error and leaves the stream as it was.
class Mems
{
public:
    Mems() noexcept = default;
    // View over bytes that the caller keeps alive.
    Mems(char* data, uint64_t size, bool writable) noexcept
        : fSize(size), fData(data), fPos(data), fWritable(writable)
    {
    }
    // Read-only view.
    Mems(const char* data, uint64_t size) noexcept : Mems(const_cast<char*>(data), size, false) {}
    // Owning, writable block of `size` zero bytes.
    explicit Mems(uint64_t size) { alloc(size); }

    Mems(const Mems&) = delete;
    Mems& operator=(const Mems&) = delete;
    Mems(Mems&& other) noexcept;
    Mems& operator=(Mems&& other) noexcept;
    ~Mems() { freeData(); }

    // Makes the stream an owning, writable block of `size` bytes with the position at the
    // start; an owned block of the same size is kept as it is.
    void alloc(uint64_t size);

    uint64_t size() const noexcept { return fSize; }
    char* data() const noexcept { return fData; }
    const char* beg() const noexcept { return fData; }
    const char* end() const noexcept { return fData + fSize; }
    char* posPtr() const noexcept { return fPos; }
    uint64_t pos() const noexcept { return static_cast<uint64_t>(fPos - fData); }
    uint64_t remainder() const noexcept { return fSize - pos(); }
    bool ownsData() const noexcept { return fOwnsData; }

    uint16_t readIW(); // little-endian
    uint16_t readMW(); // big-endian (Motorola order)
    uint32_t readID();
    uint32_t readMD();
    void read(void* dest, uint64_t n);

    void writeMW(uint16_t value);
    void writeW0() { writeMW(0); }
    void writeMD(uint32_t value);
    void write(const void* src, uint64_t n);

    void seek(uint64_t offset);
    Mems& seekBy(int64_t delta);
    void skip(uint64_t n);

private:
    uint64_t fSize = 0;
    char* fData = nullptr;
    bool fOwnsData = false;
    char* fPos = nullptr;
    bool fWritable = false;

    void freeData() noexcept;
    // Checked, then advanced: where n bytes are read.
    const unsigned char* readPtr(uint64_t n);
    unsigned char* writePtr(uint64_t n);
};
