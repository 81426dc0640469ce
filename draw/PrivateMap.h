#pragma once

// A whole file in memory for the rest of the run: the program's font files, whose patched bytes
// Qt keeps. Where a guard can hold it, the file is mapped privately (copy-on-write): its pages
// are read from the file as they are touched, and only the pages written to are copied into
// the process. Otherwise it is read into memory and closed.
//
// A file that is shortened while it is mapped makes every read past its new end fault
// (SIGBUS), and one written in place changes under the reader. So each mapping holds a read
// lease on its file: when anyone opens the file for writing or truncates it, the kernel holds
// that writer back and signals us; the mapping's bytes are then moved into anonymous memory at
// the same address, and the lease is given up. A file replaced by rename needs none of this:
// the old file lives on while it is mapped.
//
// A lease is a guard only where its signal is handled: our handler holds SIGIO (not somebody
// else's), the signal goes to the main thread, which lives for the run, and that thread has it
// unblocked. The kernel grants read leases only to the file's owner (or with CAP_LEASE), and
// not every file system has them. Each guard keeps its file open; guards take at most a
// quarter of the soft open-file limit as it was at start, so that the rest of the program
// (settings, system fonts, the emoji archive, the network) always has descriptors.

#include <cstdint>
#include <memory>

class QString;

class PrivateMap
{
public:
    // isOpen() is false when the file does not open or is no regular file.
    explicit PrivateMap(const QString& path);
    ~PrivateMap();
    PrivateMap(const PrivateMap&) = delete;
    PrivateMap& operator=(const PrivateMap&) = delete;

    bool isOpen() const noexcept { return fIsOpen; }
    // Writable; a mapped page is copied on its first write. Null for an empty file.
    char* data() const noexcept { return fData; }
    // A file shortened while being read gives the bytes it still had.
    uint64_t size() const noexcept { return fSize; }
    // The bytes are the file's pages under a lease, or were moved into memory when it broke.
    // False for bytes read into memory.
    bool isGuarded() const noexcept { return fSlot >= 0; }

    // Keeps the bytes, with their guard, until the process ends.
    static void keepForRun(std::unique_ptr<PrivateMap> map);

    // How many guards may hold their files open at once.
    static int guardCap() noexcept;
    // Lowers that number for the rest of the run; 0 reads every file from now on. Benchmarks
    // and tests use it to measure and check the reading path.
    static void lowerGuardCap(int cap) noexcept;

private:
    char* fData = nullptr;
    uint64_t fSize = 0;
    std::unique_ptr<char[]> fCopy; // the bytes read, where no guard holds a mapping
    int fSlot = -1;                // the guard, see PrivateMap.cpp
    bool fIsOpen = false;

    bool readWhole(int fd, uint64_t size);
};
