/*
 * Tests Mems, a byte stream over a buffer it either owns or only views: bounds errors, exact fits
 * at the end, byte orders and reallocation. The bounds test runs a table of operations through
 * errorOf and checks both the thrown message and that the position did not move. readMW and readMD
 * read the high byte first, readIW and readID the low byte first, for two and four bytes.
 */
#include "core/i_MemStream.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Returns the message of a logic_error thrown by f, or "(no error)" so that a call which wrongly
// succeeds shows up as a plain mismatch; other exception types pass through and fail the test.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(MemStream, BoundsMessages)
{
    char three[3] = {1, 2, 3};
    char big[64] = {};
    Mems m(three, 3, true);
    Mems readOnly(big, sizeof big, false);
    char dest[4];

    struct Case
    {
        std::function<void()> op;
        std::string message;
        const Mems& stream;
        uint64_t posAfter; // the stream is left as it was
    };
    // Cases run in order and share m: the second case's first readMW succeeds and moves it to 2,
    // so every later case on m has one byte left. seekBy(-3) from 2 wraps the unsigned position to
    // 2^64-1, which the message shows; readOnly stays at 0.
    const Case cases[] = {
        {[&] { m.readMD(); }, "[Mems.read] Cannot read 4 bytes: pos=0/3, rem=3", m, 0},
        {[&] { m.readMW(), m.readMW(); }, "[Mems.read] Cannot read 2 bytes: pos=2/3, rem=1", m, 2},
        {[&] { m.readID(); }, "[Mems.read] Cannot read 4 bytes: pos=2/3, rem=1", m, 2},
        {[&] { m.read(dest, 2); }, "[Mems.read] Cannot read 2 bytes: pos=2/3, rem=1", m, 2},
        {[&] { m.writeMD(1); }, "[Mems.write] Cannot write 4 bytes: pos=2/3, rem=1", m, 2},
        {[&] { m.writeW0(); }, "[Mems.write] Cannot write 2 bytes: pos=2/3, rem=1", m, 2},
        {[&] { m.skip(2); }, "[Mems.write] Cannot skip 2 bytes: pos=2/3, rem=1", m, 2},
        {[&] { m.seek(4); }, "[Mems.seek] Seek past end: 4/3, former pos=2", m, 2},
        {[&] { m.seekBy(2); }, "[Mems.seek] Seek past end: 4/3, former pos=2", m, 2},
        {[&] { m.seekBy(-3); }, "[Mems.seek] Seek past end: 18446744073709551615/3, former pos=2",
         m, 2},
        {[&] { readOnly.writeMW(1); }, "[Mems.write] Stream cannot write", readOnly, 0},
        {[&] { readOnly.write("", 0); }, "[Mems.write] Stream cannot write", readOnly, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.op), c.message);
        EXPECT_EQ(c.stream.pos(), c.posAfter) << c.message;
    }
}

TEST(MemStream, ExactFitsSucceed)
{
    char three[3] = {1, 2, 3};
    Mems m(three, 3, false);
    m.seek(3);
    EXPECT_EQ(m.remainder(), 0u);
    // Zero-length reads and skips succeed even at the end, and with a null destination.
    m.read(nullptr, 0);
    m.skip(0);
    m.seek(0);
    m.skip(3);
    EXPECT_EQ(m.pos(), 3u);
    m.seek(1);
    char out[2];
    m.read(out, 2);
    EXPECT_EQ(out[1], 3);
    // After the last two bytes are read, posPtr equals end, one past the buffer.
    EXPECT_EQ(m.posPtr(), m.end());
}

TEST(MemStream, ByteOrders)
{
    const char bytes[] = {0x12, 0x34, 0x56, 0x78};
    Mems r(bytes, 4);
    EXPECT_EQ(r.readMW(), 0x1234);
    EXPECT_EQ(r.readIW(), 0x7856);
    // seekBy returns the stream itself, so the chain checks the position after moving back over
    // the four bytes just read.
    EXPECT_EQ(r.seekBy(-4).pos(), 0u);
    EXPECT_EQ(r.readIW(), 0x3412);
    r.seek(0);
    EXPECT_EQ(r.readMD(), 0x12345678u);
    r.seek(0);
    EXPECT_EQ(r.readID(), 0x78563412u);

    // A size alone makes a stream that owns a new block of that many bytes.
    Mems w(uint64_t{8});
    EXPECT_TRUE(w.ownsData());
    w.writeMD(0x5F0F3CF5);
    w.writeMW(0xABCD);
    w.writeW0();
    const unsigned char expected[] = {0x5F, 0x0F, 0x3C, 0xF5, 0xAB, 0xCD, 0, 0};
    EXPECT_EQ(std::memcmp(w.data(), expected, 8), 0);
    w.seek(4);
    // write copies raw bytes in their given order, so reading them back high byte first gives
    // 0x0102.
    w.write("\x01\x02", 2);
    w.seek(4);
    EXPECT_EQ(w.readMW(), 0x0102);
}

TEST(MemStream, Realloc)
{
    Mems m(uint64_t{16});
    char* first = m.data();
    m.skip(5);
    // alloc resets the position to 0 whether or not it keeps the block.
    m.alloc(16);
    EXPECT_EQ(m.data(), first); // same size keeps the block
    EXPECT_EQ(m.pos(), 0u);
    m.alloc(4);
    EXPECT_EQ(m.size(), 4u);
    EXPECT_EQ(m.remainder(), 4u);

    // A read-only view is never written through, even at the same size.
    const char bytes[4] = {9, 9, 9, 9};
    Mems view(bytes, 4);
    view.alloc(4);
    EXPECT_NE(view.data(), bytes);
    view.writeMD(0);
    EXPECT_EQ(bytes[0], 9);

    // Moving leaves the source with size 0.
    Mems moved(std::move(m));
    EXPECT_EQ(moved.size(), 4u);
    EXPECT_EQ(m.size(), 0u);
}
