#include "storage/GuardedMapping.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>

namespace zor {

namespace {

// The spans the handler knows. The handler reads them without a lock: an owner is published after its span and
// withdrawn before the span is unmapped. A fault can only come from a reader that holds the mapping, so an owner
// the handler finds still lives.
struct Slot
{
    std::atomic<GuardedMapping*> owner{nullptr};
    std::atomic<quintptr> start{0};
    std::atomic<quintptr> end{0};
    std::atomic<qint64> fileOffset{0};
};

constexpr int slotCount = 1024;
Slot guarded[slotCount];
std::atomic<int> slotsInUse{0};
std::mutex registryLock;
struct sigaction previousAction;
quintptr pageSize = 4096;

// The previous handler's answer to a signal that is none of ours, and the guard stays. With none, the default one:
// the process ends, as a fault is raised again when the handler returns and a signal another process sent is sent
// again. One that was ignored stays ignored, unless it is a fault, which cannot be.
void passOn(int signal, siginfo_t* info, void* context)
{
    // A signal sent (kill, tgkill, sigqueue) comes with a code of 0 or below, a fault with the kind of fault.
    const bool sent = info == nullptr || info->si_code <= 0;
    if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
        previousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
        return;
    }
    if (sent && previousAction.sa_handler == SIG_IGN)
        return;
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    if (sent) {
        // Delivered with the default action as soon as the handler returns and the signal is unblocked.
        ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), signal);
    }
}

void onBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    // Only a fault names an address: a signal another process sent names none of our pages.
    const quintptr at = info->si_code > 0 ? quintptr(info->si_addr) : 0;
    const int used = at == 0 ? 0 : slotsInUse.load(std::memory_order_acquire);
    for (int i = 0; i < used; ++i) {
        Slot& slot = guarded[i];
        GuardedMapping* owner = slot.owner.load(std::memory_order_acquire);
        if (owner == nullptr)
            continue;
        const quintptr start = slot.start.load(std::memory_order_relaxed);
        const quintptr end = slot.end.load(std::memory_order_relaxed);
        if (at < start || at >= end)
            continue;
        // Every page from the lost one on lies past the file's new end. The call itself, not its wrapper, which a
        // sanitizer would take for a call a handler must not make.
        // Marked first: whoever reads a zero page put in place finds the mark.
        const quintptr page = at & ~(pageSize - 1);
        owner->markLost(slot.fileOffset.load(std::memory_order_relaxed) + qint64(page - start));
        const long zeros =
            ::syscall(SYS_mmap, page, end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0L);
        if (zeros == -1 || quintptr(zeros) != page)
            break;
        errno = savedErrno;
        return;
    }
    errno = savedErrno;
    passOn(signal, info, context);
}

void installHandler()
{
    pageSize = quintptr(::sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousAction);
}

} // namespace

GuardedMapping::GuardedMapping(int fd, qint64 offset, qint64 length)
{
    static std::once_flag installed;
    std::call_once(installed, installHandler);
    if (fd < 0 || offset < 0 || length <= 0)
        return;
    const qint64 base = offset & ~qint64(pageSize - 1);
    const qint64 baseLength = length + (offset - base);
    const std::lock_guard locker(registryLock);
    int slot = 0;
    while (slot < slotCount && guarded[slot].owner.load(std::memory_order_relaxed) != nullptr)
        ++slot;
    if (slot == slotCount) {
        errno = EMFILE;
        return;
    }
    void* address = ::mmap(nullptr, size_t(baseLength), PROT_READ, MAP_SHARED, fd, off_t(base));
    if (address == MAP_FAILED)
        return;
    m_base = static_cast<char*>(address);
    m_baseLength = baseLength;
    m_data = m_base + (offset - base);
    m_offset = offset;
    m_length = length;
    m_slot = slot;
    guarded[slot].start.store(quintptr(m_base), std::memory_order_relaxed);
    guarded[slot].end.store(quintptr(m_base) + quintptr(baseLength), std::memory_order_relaxed);
    guarded[slot].fileOffset.store(base, std::memory_order_relaxed);
    guarded[slot].owner.store(this, std::memory_order_release);
    if (slot >= slotsInUse.load(std::memory_order_relaxed))
        slotsInUse.store(slot + 1, std::memory_order_release);
}

GuardedMapping::~GuardedMapping()
{
    if (m_base == nullptr)
        return;
    {
        const std::lock_guard locker(registryLock);
        guarded[m_slot].owner.store(nullptr, std::memory_order_release);
    }
    ::munmap(m_base, size_t(m_baseLength));
}

void GuardedMapping::markLost(qint64 fileOffset)
{
    qint64 known = m_lostFrom.load(std::memory_order_relaxed);
    while (fileOffset < known && !m_lostFrom.compare_exchange_weak(known, fileOffset, std::memory_order_acq_rel)) {
    }
}

} // namespace zor
