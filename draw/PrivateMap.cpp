#include "draw/PrivateMap.h"

#include <QFile>
#include <QString>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The guards live in a fixed table that the signal handler reads without locks. A slot goes
// FREE -> SETUP -> BUSY while its mapping is being patched; a lease break then only marks it
// (BREAK_PENDING), and whoever ends the busy time copies the bytes. Once kept for the run it
// is READY, and a break copies the bytes at once, in the handler.
namespace {

enum State : int
{
    FREE,
    SETUP,
    BUSY,
    BREAK_PENDING,
    READY,
    DETACHING,
    DETACHED,
    CLOSING,
};

struct Slot
{
    std::atomic<int> state{FREE};
    int fd = -1;
    char* data = nullptr;
    uint64_t size = 0;
};

// Each guard holds its file open; past this many, mappings go unguarded.
constexpr int N_SLOTS = 512;
std::array<Slot, N_SLOTS> guardSlots;

uint64_t pageRounded(uint64_t size)
{
    const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

// Moves the bytes into anonymous memory at the same address, so that every pointer into them
// stays good, and gives up the lease. Async-signal-safe: system calls and memcpy only.
void detach(Slot& slot) noexcept
{
    if (slot.size != 0) {
        const uint64_t length = pageRounded(slot.size);
        void* copy =
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (copy != MAP_FAILED) {
            std::memcpy(copy, slot.data, slot.size);
            if (mremap(copy, length, length, MREMAP_MAYMOVE | MREMAP_FIXED, slot.data) ==
                MAP_FAILED)
                munmap(copy, length);
        }
        // Without memory for the copy the writer still must go on: the bytes stay mapped.
    }
    fcntl(slot.fd, F_SETLEASE, F_UNLCK);
    close(slot.fd);
    slot.fd = -1;
    slot.state.store(DETACHED, std::memory_order_release);
}

// Is the lease on fd being broken? The kernel then reports the type it is to become.
bool isBreaking(int fd)
{
    return fcntl(fd, F_GETLEASE) == F_UNLCK;
}

void onLeaseBreak(int)
{
    const int savedErrno = errno;
    // The signals of several breaks may merge into one: every lease is asked.
    for (auto& slot : guardSlots) {
        int state = slot.state.load(std::memory_order_acquire);
        if ((state != BUSY && state != READY) || !isBreaking(slot.fd))
            continue;
        if (state == BUSY)
            slot.state.compare_exchange_strong(state, BREAK_PENDING);
        else if (slot.state.compare_exchange_strong(state, DETACHING))
            detach(slot);
    }
    errno = savedErrno;
}

// Our handler, unless someone else handles SIGIO already.
bool haveHandler()
{
    static const bool isInstalled = [] {
        struct sigaction old = {};
        if (sigaction(SIGIO, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
            return false;
        struct sigaction action = {};
        action.sa_handler = onLeaseBreak;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGIO, &action, nullptr) == 0;
    }();
    return isInstalled;
}

// A slot in SETUP, or -1
int claimSlot()
{
    for (int i = 0; i < N_SLOTS; ++i) {
        int expected = FREE;
        if (guardSlots[i].state.compare_exchange_strong(expected, SETUP))
            return i;
    }
    return -1;
}

enum class Lease
{
    TAKEN,
    FILE_IN_WRITING, // someone has it open for writing
    REFUSED,         // not supported here, or not allowed
};

Lease takeLease(int fd)
{
    if (!haveHandler())
        return Lease::REFUSED;
    if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        return Lease::TAKEN;
    return errno == EAGAIN ? Lease::FILE_IN_WRITING : Lease::REFUSED;
}

} // namespace

PrivateMap::PrivateMap(const QString& path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The lease comes before the size: from then on nobody shortens the file unseen.
    const int slot = claimSlot();
    Lease lease = slot >= 0 ? takeLease(fd) : Lease::REFUSED;
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (slot >= 0)
            guardSlots[slot].state.store(FREE);
        close(fd);
        return;
    }
    fIsOpen = true;
    fSize = static_cast<uint64_t>(st.st_size);
    if (fSize != 0) {
        void* p = mmap(nullptr, fSize, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            fIsOpen = false;
            fSize = 0;
            lease = Lease::REFUSED;
        } else {
            fData = static_cast<char*>(p);
        }
    }
    if (lease == Lease::REFUSED) {
        if (slot >= 0)
            guardSlots[slot].state.store(FREE);
        if (fIsOpen)
            fFd = fd;
        else
            close(fd);
        return;
    }
    auto& s = guardSlots[slot];
    s.fd = fd;
    s.data = fData;
    s.size = fSize;
    fSlot = slot;
    if (lease == Lease::FILE_IN_WRITING) {
        // Being written now: take a copy at once rather than bytes that may change.
        s.state.store(DETACHING, std::memory_order_release);
        detach(s);
    } else {
        s.state.store(BUSY, std::memory_order_release);
        // A break signalled before the slot was busy went unseen
        int state = BUSY;
        if (isBreaking(fd))
            s.state.compare_exchange_strong(state, BREAK_PENDING);
    }
}

PrivateMap::~PrivateMap()
{
    if (fSlot >= 0) {
        auto& s = guardSlots[fSlot];
        int state = s.state.load();
        // A break may mark the slot meanwhile; then try again.
        while ((state == BUSY || state == BREAK_PENDING) &&
               !s.state.compare_exchange_weak(state, CLOSING)) {
        }
        if (state != DETACHED) {
            fcntl(s.fd, F_SETLEASE, F_UNLCK);
            close(s.fd);
        }
        s.fd = -1;
        s.state.store(FREE, std::memory_order_release);
    }
    if (fFd >= 0)
        close(fFd);
    if (fData)
        munmap(fData, fSize);
}

bool PrivateMap::isIntact() const
{
    if (isGuarded())
        return true;
    struct stat st = {};
    return fFd >= 0 && fstat(fFd, &st) == 0 && static_cast<uint64_t>(st.st_size) >= fSize;
}

void PrivateMap::keepForRun(std::unique_ptr<PrivateMap> map)
{
    if (!map)
        return;
    if (map->fSlot >= 0) {
        auto& s = guardSlots[map->fSlot];
        int state = BUSY;
        if (!s.state.compare_exchange_strong(state, READY) && state == BREAK_PENDING &&
            s.state.compare_exchange_strong(state, DETACHING))
            detach(s);
    } else if (map->fFd >= 0) {
        close(map->fFd);
        map->fFd = -1;
    }
    // Qt reads the bytes until the process ends: never unmapped, but held where leak checkers
    // see it
    static auto* const kept = new std::vector<PrivateMap*>;
    kept->push_back(map.release());
}
