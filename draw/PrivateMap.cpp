#include "draw/PrivateMap.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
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

constexpr int N_SLOTS = 512;
std::array<Slot, N_SLOTS> guardSlots;

// Descriptors that guards hold now; lock-free, so the handler may count too
std::atomic<int> nHeld{0};
static_assert(std::atomic<int>::is_always_lock_free);

int readGuardCap()
{
    rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY)
        return N_SLOTS;
    return static_cast<int>(std::min<rlim_t>(N_SLOTS, limit.rlim_cur / 4));
}

// The limit as the program was started with
std::atomic<int> guardCapNow{readGuardCap()};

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
    nHeld.fetch_sub(1);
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

// Our handler, unless someone else handles SIGIO already. Where SIGIO came ignored, nobody
// does, and the default would end the process.
bool haveHandler()
{
    static const bool isInstalled = [] {
        struct sigaction old = {};
        if (sigaction(SIGIO, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
            (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN))
            return false;
        struct sigaction action = {};
        action.sa_handler = onLeaseBreak;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGIO, &action, nullptr) == 0;
    }();
    return isInstalled;
}

// A slot in SETUP, counted as holding a descriptor; or -1 when guards may hold no more
int claimSlot()
{
    if (nHeld.fetch_add(1) >= guardCapNow.load()) {
        nHeld.fetch_sub(1);
        return -1;
    }
    for (int i = 0; i < N_SLOTS; ++i) {
        int expected = FREE;
        if (guardSlots[i].state.compare_exchange_strong(expected, SETUP))
            return i;
    }
    nHeld.fetch_sub(1);
    return -1;
}

// A claimed slot whose descriptor was closed or never stored
void releaseSlot(Slot& slot)
{
    slot.fd = -1;
    slot.state.store(FREE, std::memory_order_release);
    nHeld.fetch_sub(1);
}

// Out of descriptors: the guard of the smallest kept file moves its bytes into memory and
// closes its file. False when no guard is kept.
bool releaseOneGuard()
{
    Slot* smallest = nullptr;
    for (auto& slot : guardSlots)
        if (slot.state.load() == READY && (!smallest || slot.size < smallest->size))
            smallest = &slot;
    int state = READY;
    if (!smallest || !smallest->state.compare_exchange_strong(state, DETACHING))
        return false;
    detach(*smallest);
    return true;
}

enum class Lease
{
    TAKEN,
    FILE_IN_WRITING, // someone has it open for writing
    REFUSED,         // not supported here, not allowed, or nothing would answer a break
};

Lease takeLease(int fd)
{
    // The break is signalled to the main thread: a thread that may end first would leave it
    // unanswered, and the writer held for the kernel's lease-break time
    const pid_t thread = gettid();
    if (thread != getpid() || !haveHandler())
        return Lease::REFUSED;
    // A mask inherited with SIGIO blocked would hold the signal back just as well
    sigset_t sigio;
    sigemptyset(&sigio);
    sigaddset(&sigio, SIGIO);
    if (pthread_sigmask(SIG_UNBLOCK, &sigio, nullptr) != 0)
        return Lease::REFUSED;
    if (fcntl(fd, F_SETLEASE, F_RDLCK) != 0)
        return errno == EAGAIN ? Lease::FILE_IN_WRITING : Lease::REFUSED;
    // Taking the lease made the whole process the owner: any thread could get the signal
    const f_owner_ex owner = {F_OWNER_TID, thread};
    if (fcntl(fd, F_SETOWN_EX, &owner) != 0) {
        fcntl(fd, F_SETLEASE, F_UNLCK);
        return Lease::REFUSED;
    }
    return Lease::TAKEN;
}

} // namespace

PrivateMap::PrivateMap(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = open(name.constData(), O_RDONLY | O_CLOEXEC);
    // A font that exists must not fail for want of a descriptor that a guard holds
    if (fd < 0 && (errno == EMFILE || errno == ENFILE) && releaseOneGuard())
        fd = open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The lease comes before the size: from then on nobody shortens the file unseen.
    const int slot = claimSlot();
    const Lease lease = slot >= 0 ? takeLease(fd) : Lease::REFUSED;
    struct stat st = {};
    const bool isFile = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const uint64_t size = isFile ? static_cast<uint64_t>(st.st_size) : 0;
    void* mapped = MAP_FAILED;
    if (lease == Lease::TAKEN && size != 0)
        mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
        // Unguarded, or being written now: read, so that nothing done to the file later can
        // take the bytes away
        if (lease == Lease::TAKEN)
            fcntl(fd, F_SETLEASE, F_UNLCK);
        if (slot >= 0)
            releaseSlot(guardSlots[slot]);
        fIsOpen = isFile && readWhole(fd, size);
        close(fd);
        return;
    }
    fIsOpen = true;
    fData = static_cast<char*>(mapped);
    fSize = size;
    auto& s = guardSlots[slot];
    s.fd = fd;
    s.data = fData;
    s.size = fSize;
    fSlot = slot;
    s.state.store(BUSY, std::memory_order_release);
    // A break signalled before the slot was busy went unseen
    int state = BUSY;
    if (isBreaking(fd))
        s.state.compare_exchange_strong(state, BREAK_PENDING);
}

bool PrivateMap::readWhole(int fd, uint64_t size)
{
    if (size == 0)
        return true;
    fCopy.reset(new (std::nothrow) char[size]);
    if (!fCopy)
        return false;
    uint64_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, fCopy.get() + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fCopy.reset();
            return false;
        }
        if (n == 0)
            break; // shortened meanwhile
        got += static_cast<uint64_t>(n);
    }
    fData = fCopy.get();
    fSize = got;
    return true;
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
        while (state == DETACHING)
            state = s.state.load();
        if (state != DETACHED) {
            fcntl(s.fd, F_SETLEASE, F_UNLCK);
            close(s.fd);
            nHeld.fetch_sub(1);
        }
        s.fd = -1;
        s.state.store(FREE, std::memory_order_release);
    }
    if (fData && !fCopy)
        munmap(fData, fSize);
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
    }
    // Qt reads the bytes until the process ends: never freed, but held where leak checkers
    // see them
    static auto* const kept = new std::vector<PrivateMap*>;
    kept->push_back(map.release());
}

int PrivateMap::guardCap() noexcept
{
    return guardCapNow.load();
}

void PrivateMap::lowerGuardCap(int cap) noexcept
{
    int now = guardCapNow.load();
    while (cap < now && !guardCapNow.compare_exchange_weak(now, std::max(cap, 0))) {
    }
}
