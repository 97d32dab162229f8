/*
 * Counts the calls a real-time thread must not make by defining malloc and its relatives, the
 * pthread lock and wait calls, semaphore waits and the sleeps in the executable itself, so that
 * they are reached before libc's. Each of these calls note (free only for a non-null pointer) and
 * then forwards to the real function. note ignores any call made outside
 * beginProcessCall/endProcessCall on that thread, or made by the counter's own work. It walks the
 * stack to charge the call to the plug-in, to the host, or to host automation. Setup fills the
 * watched paths and apart ranges; takeReport reads every tally, sets it back to zero and formats
 * the kept stacks.
 */
#include "RtCallCounter.h"

#include <dlfcn.h>
#include <link.h>
#include <errno.h>
#include <execinfo.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstring>

namespace
{
// Fixed capacities: what note touches lives in static arrays, so the counting path itself never
// allocates; anything past these limits is dropped.
constexpr int maxWatched = 4;
constexpr int maxFrames = 24;
constexpr int maxOffenders = 8;
constexpr int maxMutexes = 32;

char watched[maxWatched][512] {};       // setup only, before counting
int numWatched = 0;

// Only the thread between beginProcessCall and endProcessCall has this set, so other threads'
// allocations and locks pass through uncounted.
thread_local bool inProcessCall = false; // per thread: set around the host's process call
// backtrace and dladdr can reach the interposed calls themselves; while this is above zero those
// nested calls return from note at once instead of recursing.
thread_local int insideCounter = 0;      // guards the counter's own calls

// Indexed by Kind; takeReport exchanges each one with zero.
std::atomic<int64_t> pluginCounts[RtCallCounter::numKinds] {};
std::atomic<int64_t> hostCounts[RtCallCounter::numKinds] {};
std::atomic<int64_t> automationCounts[RtCallCounter::numKinds] {};

// Address ranges of the functions whose calls are counted apart; setup only, before counting.
struct CodeRange
{
    std::uintptr_t begin, end;
};
constexpr int maxApartRanges = 8;
CodeRange apartRanges[maxApartRanges] {};
int numApartRanges = 0;

// Searches every frame from first on, not only the nearest caller; a range's end is one past its
// last byte, so begin <= address < end.
bool isUnderApartFunction (void* const* frames, int first, int n)
{
    for (int i = first; i < n; ++i)
        for (int r = 0; r < numApartRanges; ++r)
            if ((std::uintptr_t) frames[i] >= apartRanges[r].begin && (std::uintptr_t) frames[i] < apartRanges[r].end)
                return true;
    return false;
}
// Incremented by each beginProcessCall.
std::atomic<int64_t> processCalls { 0 };

// Written only by the one processing thread, read by takeReport after it stopped.
struct MutexSlot
{
    // The key only; it is compared and never dereferenced.
    const void* mutex;
    int64_t locks;
    // The most locks of this mutex within one process call; inThisCall is the running count for
    // the current call and is zeroed by beginProcessCall.
    int maxInOneCall;
    int inThisCall;
};
MutexSlot mutexes[maxMutexes] {};
int numMutexes = 0;

struct Offender
{
    RtCallCounter::Kind kind;
    int numFrames;
    void* frames[maxFrames];
};
Offender offenders[maxOffenders] {};
// fetch_add keeps counting past maxOffenders, so takeReport clamps it before reading offenders.
std::atomic<int> numOffenders { 0 };

// A plain substring test, so "Corvalin" matches any module whose path contains that text anywhere.
bool isWatched (const char* path)
{
    for (int i = 0; i < numWatched; ++i)
        if (std::strstr (path, watched[i]) != nullptr)
            return true;
    return false;
}

// Frames in these libraries are skipped when deciding who called, so a malloc reached through
// operator new in libstdc++ is charged to whoever called new.
bool isSystemLibrary (const char* path)
{
    for (const char* name : { "/libc.so", "/libstdc++.so", "/libgcc_s.so", "/libm.so", "/ld-linux" })
        if (std::strstr (path, name) != nullptr)
            return true;
    return false;
}

// Returns true on the first lock of a mutex not seen before.
bool noteMutex (const void* mutex)
{
    for (int i = 0; i < numMutexes; ++i)
    {
        if (mutexes[i].mutex == mutex)
        {
            ++mutexes[i].locks;
            // Example: a mutex locked three times in one process call ends that call with
            // inThisCall 3 and maxInOneCall 3, even if later calls lock it once.
            mutexes[i].maxInOneCall = std::max (mutexes[i].maxInOneCall, ++mutexes[i].inThisCall);
            return false;
        }
    }
    if (numMutexes < maxMutexes)
        mutexes[numMutexes++] = { mutex, 1, 1, 1 };
    return true;
}

// Kept out of line so that the stack keeps this function at frame 0 and the interposed call at
// frame 1, which the loop below skips.
__attribute__ ((noinline)) void note (RtCallCounter::Kind kind, const void* mutex = nullptr)
{
    if (! inProcessCall || insideCounter > 0)
        return;
    // Raised before backtrace, which may allocate or lock on its own.
    ++insideCounter;

    void* frames[maxFrames];
    const int n = backtrace (frames, maxFrames);
    bool byPlugin = false;
    // Frames 0 and 1 are this function and the interposed call; past the system libraries the
    // first caller decides: the plug-in, or the host (also when the plug-in called back into
    // the host, whose code then locked or allocated).
    for (int i = 2; i < n; ++i)
    {
        Dl_info info {};
        // Frames that dladdr cannot place are skipped like system ones; if none is left, byPlugin
        // stays false and the call is the host's.
        if (dladdr (frames[i], &info) == 0 || info.dli_fname == nullptr || isSystemLibrary (info.dli_fname))
            continue;
        byPlugin = isWatched (info.dli_fname);
        break;
    }

    // A plug-in call with an apart function anywhere on its stack goes to the automation tally and
    // keeps no stack.
    if (byPlugin && isUnderApartFunction (frames, 2, n))
    {
        ++automationCounts[kind];
    }
    else if (byPlugin)
    {
        ++pluginCounts[kind];
        // Mutexes are judged afterwards; where each one was first locked is kept, so a report
        // shows where an unexpected one comes from.
        const bool keepStack = kind != RtCallCounter::mutexLock || noteMutex (mutex);
        if (keepStack)
        {
            const auto slot = numOffenders.fetch_add (1);
            if (slot < maxOffenders)
            {
                offenders[slot].kind = kind;
                offenders[slot].numFrames = n;
                // n is at most maxFrames, so the copy fits the slot.
                std::memcpy (offenders[slot].frames, frames, sizeof (void*) * (size_t) n);
            }
        }
    }
    else
    {
        ++hostCounts[kind];
    }
    --insideCounter;
}

// The next definition of an interposed call, looked up on first use. No function-local static:
// its guard could itself lock.
template <typename Function>
Function real (const char* name, std::atomic<void*>& cache)
{
    // Two threads racing here both call dlsym and store the same pointer, so no lock is needed,
    // and none could be taken without reentering pthread_mutex_lock.
    auto* f = cache.load (std::memory_order_acquire);
    if (f == nullptr)
    {
        // RTLD_NEXT finds the next definition after this executable's, so the wrapper forwards to
        // libc rather than to itself.
        f = dlsym (RTLD_NEXT, name);
        cache.store (f, std::memory_order_release);
    }
    return reinterpret_cast<Function> (f);
}

// Formats a frame as "file+0xoffset symbol", with the offset taken from the module's load base.
// Example: address 0x7f001234 in /lib/x.so loaded at 0x7f000000 gives "x.so+0x1234".
std::string describeFrame (void* address)
{
    Dl_info info {};
    if (dladdr (address, &info) == 0 || info.dli_fname == nullptr)
        return "?";
    const char* file = std::strrchr (info.dli_fname, '/');
    char text[600];
    std::snprintf (text, sizeof (text), "%s+0x%lx%s%s", file != nullptr ? file + 1 : info.dli_fname,
                   (unsigned long) ((const char*) address - (const char*) info.dli_fbase),
                   info.dli_sname != nullptr ? " " : "", info.dli_sname != nullptr ? info.dli_sname : "");
    return text;
}

const char* kindName (RtCallCounter::Kind kind)
{
    switch (kind)
    {
        case RtCallCounter::allocation: return "allocation";
        case RtCallCounter::deallocation: return "free";
        case RtCallCounter::mutexLock: return "mutex lock";
        case RtCallCounter::otherBlockingCall: return "blocking call";
        case RtCallCounter::numKinds: break;
    }
    return "?";
}

// Loads the unwinder now, so the first count does not allocate while counting.
[[maybe_unused]] const int unwinderLoaded = []
{
    void* frames[2];
    return backtrace (frames, 2);
}();
} // namespace

// Paths after the fourth are ignored, and text longer than 511 characters is cut short.
void RtCallCounter::watchModulesContaining (const char* pathPart)
{
    if (numWatched < maxWatched)
        std::snprintf (watched[numWatched++], sizeof (watched[0]), "%s", pathPart);
}

// Apart ranges are dropped too, since they lie inside the modules being unwatched.
void RtCallCounter::clearWatchedModules()
{
    numWatched = 0;
    numApartRanges = 0;
}

namespace
{
struct LoadedModule
{
    std::string path;
    std::uintptr_t base = 0;
};

// dlpi_addr is the module's load offset; countApartCallsUnder adds it to the addresses nm prints
// from the file.
std::vector<LoadedModule> loadedWatchedModules()
{
    std::vector<LoadedModule> modules;
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
    {
        // The executable itself comes with an empty name.
        std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (path.empty())
        {
            char exe[4096];
            // readlink writes no terminator and returns -1 on failure; the length decides how much
            // to copy, and an empty result leaves the module out.
            const auto length = readlink ("/proc/self/exe", exe, sizeof (exe) - 1);
            path.assign (exe, length > 0 ? (size_t) length : 0);
        }
        if (! path.empty() && isWatched (path.c_str()))
            static_cast<std::vector<LoadedModule>*> (data)->push_back ({ path, (std::uintptr_t) info->dlpi_addr });
        // Zero continues the iteration over every loaded module.
        return 0;
    }, &modules);
    return modules;
}
} // namespace

bool RtCallCounter::countApartCallsUnder (const char* functionName)
{
    // The symbol table, not the dynamic one: the plug-in exports only its entry points.
    bool found = false;
    for (const auto& module : loadedWatchedModules())
    {
        // -S adds each symbol's size, giving the end of its range; -C demangles, so names compare
        // with their argument lists.
        const auto command = "nm -C -S --defined-only '" + module.path + "' 2>/dev/null";
        auto* pipe = popen (command.c_str(), "r");
        if (pipe == nullptr)
            continue;
        char line[4096];
        while (std::fgets (line, sizeof (line), pipe) != nullptr)
        {
            unsigned long long address = 0, size = 0;
            char type = 0;
            int nameStart = 0;
            // Lines without address, size and type, such as symbols nm gives no size, are skipped.
            if (std::sscanf (line, "%llx %llx %c %n", &address, &size, &type, &nameStart) < 3 || nameStart == 0)
                continue;
            const std::string name (line + nameStart);
            const auto length = std::strlen (functionName);
            // The whole qualified name must match and be followed by '(': "A::f" matches
            // "A::f(int)" but not "A::fx(int)" or "B::A::f()". Every overload found adds a range,
            // up to maxApartRanges.
            if (name.compare (0, length, functionName) == 0 && name.size() > length && name[length] == '('
                && numApartRanges < maxApartRanges)
            {
                apartRanges[numApartRanges++] = { module.base + (std::uintptr_t) address,
                                                  module.base + (std::uintptr_t) (address + size) };
                found = true;
            }
        }
        pclose (pipe);
    }
    return found;
}

void RtCallCounter::beginProcessCall()
{
    // The per-call counts are zeroed before the flag is set, so maxInOneCall compares like with
    // like from call to call.
    for (int i = 0; i < numMutexes; ++i)
        mutexes[i].inThisCall = 0;
    ++processCalls;
    inProcessCall = true;
}

void RtCallCounter::endProcessCall()
{
    inProcessCall = false;
}

// Reads the mutex and offender tables without synchronisation, which holds only once the
// processing thread has stopped.
RtCallCounter::Report RtCallCounter::takeReport()
{
    Report report;
    for (int k = 0; k < numKinds; ++k)
    {
        report.plugin[k] = pluginCounts[k].exchange (0);
        report.host[k] = hostCounts[k].exchange (0);
        report.hostAutomation[k] = automationCounts[k].exchange (0);
    }
    report.processCalls = processCalls.exchange (0);
    for (int i = 0; i < numMutexes; ++i)
        report.pluginMutexes.push_back ({ mutexes[i].mutex, mutexes[i].locks, mutexes[i].maxInOneCall });
    // The mutex table starts empty again, so the next report's first-use order and per-call maxima
    // are its own.
    numMutexes = 0;

    const auto offenderCount = std::min (numOffenders.exchange (0), maxOffenders);
    for (int i = 0; i < offenderCount; ++i)
    {
        std::string line = kindName (offenders[i].kind);
        line += ":";
        // Frames 0 and 1 are note and the interposed call; at most twelve callers from frame 2 are
        // printed.
        for (int f = 2; f < offenders[i].numFrames && f < 14; ++f)
            line += (f == 2 ? " " : " <- ") + describeFrame (offenders[i].frames[f]);
        report.firstOffenders.push_back (line);
    }
    return report;
}

// Example with allowedMutexes 1: mutex A (max 1 per call, 500 locks) and then B (max 2 per call,
// 10 locks) give A as allowed and add B's 10. The allowance goes to the first qualifying mutexes
// in first-use order.
int64_t RtCallCounter::Report::forbiddenCalls (int allowedMutexes) const
{
    int64_t forbidden = plugin[allocation] + plugin[deallocation] + plugin[otherBlockingCall];

    // The allowed mutexes are locked at most once per call; any other lock counts.
    int allowedSeen = 0;
    for (const auto& m : pluginMutexes)
    {
        if (allowedSeen < allowedMutexes && m.maxLocksInOneCall <= 1)
            ++allowedSeen;
        else
            forbidden += m.locks;
    }
    return forbidden;
}

std::string RtCallCounter::Report::describe() const
{
    char text[512];
    std::snprintf (text, sizeof (text),
                   "%lld process calls; plug-in: %lld allocations, %lld frees, %lld mutex locks on %d mutexes, "
                   "%lld other blocking calls; host side: %lld allocations, %lld frees, %lld locks",
                   (long long) processCalls, (long long) plugin[allocation], (long long) plugin[deallocation],
                   (long long) plugin[mutexLock], (int) pluginMutexes.size(), (long long) plugin[otherBlockingCall],
                   (long long) host[allocation], (long long) host[deallocation],
                   (long long) (host[mutexLock] + host[otherBlockingCall]));
    std::string result = text;
    const auto automation = hostAutomation[allocation] + hostAutomation[deallocation] + hostAutomation[mutexLock]
                            + hostAutomation[otherBlockingCall];
    // The automation part is added only when something was counted under an apart function.
    if (automation > 0)
    {
        std::snprintf (text, sizeof (text), "; host automation through the wrapper: %lld locks, %lld other calls",
                       (long long) hostAutomation[mutexLock], (long long) (automation - hostAutomation[mutexLock]));
        result += text;
    }
    for (const auto& m : pluginMutexes)
    {
        std::snprintf (text, sizeof (text), "\n  mutex %p: %lld locks, at most %d in one call", m.mutex,
                       (long long) m.locks, m.maxLocksInOneCall);
        result += text;
    }
    for (const auto& o : firstOffenders)
        result += "\n  " + o;
    return result;
}

// --- The interposed calls --------------------------------------------------------------------
namespace
{
// One lookup cache per forwarded function, filled on first use by real().
std::atomic<void*> pthread_mutex_lockNext { nullptr };
std::atomic<void*> pthread_mutex_timedlockNext { nullptr };
std::atomic<void*> pthread_rwlock_rdlockNext { nullptr };
std::atomic<void*> pthread_rwlock_wrlockNext { nullptr };
std::atomic<void*> pthread_cond_waitNext { nullptr };
std::atomic<void*> pthread_cond_timedwaitNext { nullptr };
std::atomic<void*> pthread_cond_clockwaitNext { nullptr };
std::atomic<void*> sem_waitNext { nullptr };
std::atomic<void*> sem_timedwaitNext { nullptr };
std::atomic<void*> nanosleepNext { nullptr };
std::atomic<void*> clock_nanosleepNext { nullptr };
std::atomic<void*> usleepNext { nullptr };
} // namespace

extern "C"
{
// glibc's own allocator entry points, called directly, so allocation never depends on a dlsym
// lookup.
void* __libc_malloc (size_t);
void __libc_free (void*);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void* __libc_valloc (size_t);
void* __libc_pvalloc (size_t);

void* malloc (size_t size)
{
    note (RtCallCounter::allocation);
    return __libc_malloc (size);
}

void free (void* p)
{
    // free of a null pointer is not counted.
    if (p != nullptr)
        note (RtCallCounter::deallocation);
    __libc_free (p);
}

void* calloc (size_t count, size_t size)
{
    note (RtCallCounter::allocation);
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    note (RtCallCounter::allocation);
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size)
{
    note (RtCallCounter::allocation);
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    note (RtCallCounter::allocation);
    // aligned_alloc is served by the same allocator entry as memalign.
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    note (RtCallCounter::allocation);
    // Rejects an alignment that is not a power of two or is smaller than a pointer, as
    // posix_memalign requires: on a 64-bit system 12 gives EINVAL and 16 is passed on. The call is
    // counted either way.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    auto* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}

void* valloc (size_t size)
{
    note (RtCallCounter::allocation);
    return __libc_valloc (size);
}

void* pvalloc (size_t size)
{
    note (RtCallCounter::allocation);
    return __libc_pvalloc (size);
}

int pthread_mutex_lock (pthread_mutex_t* m)
{
    const auto next = real<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock", pthread_mutex_lockNext);
    // Only plain locks carry the mutex for per-mutex tracking; the timed lock, read-write locks,
    // waits and sleeps below count as other blocking calls, which forbiddenCalls never allows.
    note (RtCallCounter::mutexLock, m);
    return next (m);
}

int pthread_mutex_timedlock (pthread_mutex_t* m, const timespec* t)
{
    const auto next = real<int (*) (pthread_mutex_t*, const timespec*)> ("pthread_mutex_timedlock", pthread_mutex_timedlockNext);
    note (RtCallCounter::otherBlockingCall);
    return next (m, t);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* l)
{
    const auto next = real<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_rdlock", pthread_rwlock_rdlockNext);
    note (RtCallCounter::otherBlockingCall);
    return next (l);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* l)
{
    const auto next = real<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_wrlock", pthread_rwlock_wrlockNext);
    note (RtCallCounter::otherBlockingCall);
    return next (l);
}

int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)
{
    const auto next = real<int (*) (pthread_cond_t*, pthread_mutex_t*)> ("pthread_cond_wait", pthread_cond_waitNext);
    note (RtCallCounter::otherBlockingCall);
    return next (c, m);
}

int pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const timespec* t)
{
    const auto next = real<int (*) (pthread_cond_t*, pthread_mutex_t*, const timespec*)> ("pthread_cond_timedwait", pthread_cond_timedwaitNext);
    note (RtCallCounter::otherBlockingCall);
    return next (c, m, t);
}

int pthread_cond_clockwait (pthread_cond_t* c, pthread_mutex_t* m, clockid_t clock, const timespec* t)
{
    const auto next = real<int (*) (pthread_cond_t*, pthread_mutex_t*, clockid_t, const timespec*)> ("pthread_cond_clockwait", pthread_cond_clockwaitNext);
    note (RtCallCounter::otherBlockingCall);
    return next (c, m, clock, t);
}

int sem_wait (sem_t* s)
{
    const auto next = real<int (*) (sem_t*)> ("sem_wait", sem_waitNext);
    note (RtCallCounter::otherBlockingCall);
    return next (s);
}

int sem_timedwait (sem_t* s, const timespec* t)
{
    const auto next = real<int (*) (sem_t*, const timespec*)> ("sem_timedwait", sem_timedwaitNext);
    note (RtCallCounter::otherBlockingCall);
    return next (s, t);
}

int nanosleep (const timespec* request, timespec* remaining)
{
    const auto next = real<int (*) (const timespec*, timespec*)> ("nanosleep", nanosleepNext);
    note (RtCallCounter::otherBlockingCall);
    return next (request, remaining);
}

int clock_nanosleep (clockid_t clock, int flags, const timespec* request, timespec* remaining)
{
    const auto next = real<int (*) (clockid_t, int, const timespec*, timespec*)> ("clock_nanosleep", clock_nanosleepNext);
    note (RtCallCounter::otherBlockingCall);
    return next (clock, flags, request, remaining);
}

int usleep (useconds_t microseconds)
{
    const auto next = real<int (*) (useconds_t)> ("usleep", usleepNext);
    note (RtCallCounter::otherBlockingCall);
    return next (microseconds);
}
}
