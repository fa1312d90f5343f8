// Tells ThreadSanitizer what Qt's locks do, in the test programs of the race-checking build.
//
// Qt as the system ships it is not instrumented, and its mutexes wait on a futex that the sanitizer
// does not see: every access that a QMutex guards would be reported as a race. These definitions
// stand in front of Qt's own, call them, and announce the hand-over. Qt's calls of its own locks
// stay unseen; what they guard is Qt's business, and the suppressions of "./run race" name it.
//
// A read lock is announced as the mutex is: readers then look ordered among themselves, which hides
// nothing that a reader may do, as a reader only reads.

#if defined(__SANITIZE_THREAD__)

#include <QMutex>
#include <QReadWriteLock>

#include <dlfcn.h>

extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);

namespace {

/// Qt's own definition of the function that \a symbol names.
template<typename Function>
Function next(const char *symbol)
{
    void *function = dlsym(RTLD_NEXT, symbol);
    if (!function)
        qFatal("The race-checking build cannot find Qt's %s", symbol);
    return reinterpret_cast<Function>(function);
}

} // namespace

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto qtLock = next<void (*)(QMutex *)>("_ZN6QMutex4lockEv");
    qtLock(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto qtTryLock = next<bool (*)(QMutex *, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = qtTryLock(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static const auto qtUnlock = next<void (*)(QMutex *)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    qtUnlock(this);
}

void QReadWriteLock::lockForRead()
{
    static const auto qtLock =
        next<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock11lockForReadEv");
    qtLock(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForRead()
{
    return tryLockForRead(0);
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    static const auto qtTryLock =
        next<bool (*)(QReadWriteLock *, int)>("_ZN14QReadWriteLock14tryLockForReadEi");
    const bool locked = qtTryLock(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QReadWriteLock::lockForWrite()
{
    static const auto qtLock =
        next<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock12lockForWriteEv");
    qtLock(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForWrite()
{
    return tryLockForWrite(0);
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    static const auto qtTryLock =
        next<bool (*)(QReadWriteLock *, int)>("_ZN14QReadWriteLock15tryLockForWriteEi");
    const bool locked = qtTryLock(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QReadWriteLock::unlock()
{
    static const auto qtUnlock = next<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock6unlockEv");
    __tsan_release(this);
    qtUnlock(this);
}

#endif
