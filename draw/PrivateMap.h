#pragma once

// A whole file mapped privately (copy-on-write): its pages are read from the file as they are
// touched, and only the pages written to are copied into the process. Used for the program's
// font files, whose patched bytes Qt keeps for the rest of the run.
//
// A file that is shortened while it is mapped makes every read past its new end fault
// (SIGBUS), and one written in place changes under the reader. So each mapping holds a read
// lease on its file: when anyone opens the file for writing or truncates it, the kernel holds
// that writer back and signals us; the mapping's bytes are then moved into anonymous memory at
// the same address, and the lease is given up. A file replaced by rename needs none of this:
// the old file lives on while it is mapped.

#include <cstdint>
#include <memory>

class QString;

class PrivateMap
{
public:
    // Maps the whole file; isOpen() is false when it does not open or is no regular file.
    explicit PrivateMap(const QString& path);
    ~PrivateMap();
    PrivateMap(const PrivateMap&) = delete;
    PrivateMap& operator=(const PrivateMap&) = delete;

    bool isOpen() const noexcept { return fIsOpen; }
    // Writable; a page is copied on its first write. Null for an empty file.
    char* data() const noexcept { return fData; }
    uint64_t size() const noexcept { return fSize; }
    // A lease protects the bytes, or they were copied already. False where the kernel or the
    // file system refused a lease: then only isIntact() can tell.
    bool isGuarded() const noexcept { return fSlot >= 0; }
    // The bytes can all be read: guarded, or the file still has the size mapped.
    bool isIntact() const;

    // Keeps the mapping, with its guard, until the process ends.
    static void keepForRun(std::unique_ptr<PrivateMap> map);

private:
    char* fData = nullptr;
    uint64_t fSize = 0;
    int fFd = -1;   // an unguarded mapping's file, kept to check its size
    int fSlot = -1; // the guard, see PrivateMap.cpp
    bool fIsOpen = false;
};
