#pragma once
// State a thread keeps for itself (caches, kept drawing objects, working
// memory, the framework's maps of wrapper objects): one object per thread
// that asks for it, made on the thread's first use and deleted when the
// thread ends, the newest first, or earlier by Release when its last user
// goes.
//
//     CPerThread<CShadowCache> s_shadows;     // namespace or function scope
//     CShadowCache& shadows = s_shadows.Get();
//
// Why not a thread_local object with a destructor: on Windows this
// toolchain (emulated TLS over winpthreads) can free a thread_local's
// storage before its destructor runs at the thread's end, which then
// reads and writes freed memory.  A CPerThread is itself trivially
// destructible and constant-initialised; the objects it makes are reached
// through a slot of the system's own (Windows: a TLS slot, with a
// fiber-local slot whose callback ends them; POSIX: a thread key), never
// through emulated TLS, so they are found and deleted safely at the
// thread's end, also when one's destructor reaches another's (or makes
// one again, which a further pass ends; after a few passes what is made
// again stays).  Such a destructor uses no thread_local: on a std::thread
// the emulated ones are gone by then, and using one makes a new copy that
// is never freed.
//
// The main thread's objects are left to the process's exit: they are not
// deleted once the process is shutting down, when static objects they
// might reach are already gone.  On Windows a thread's objects end as it
// ends, whichever of its fibers runs then: in the fiber in which the thread
// kept its first object outside the system's calls of the modules (their
// attach and detach calls), before the modules hear of the thread's end;
// otherwise from the module's last thread-detach callback.  In a program
// that callback comes after the modules' thread-detach calls and after the
// program's own callbacks in the usual sections (.CRT$XLB to .CRT$XLX), and
// so also ends objects that such a call made, first or again; in a DLL that
// links the framework it comes before the DLL's own DllMain, and what that
// DllMain makes as the thread ends stays.  Objects ended that way end under
// the loader's lock, after the system's libraries ended their part for the
// thread: their destructors ask EndingPastTheSystem below before calling
// such a library.  What a thread-detach call that the system makes later
// still makes stays.  Deleting that first fiber on its own thread, while
// the thread goes on, ends the objects early, the framework's maps among
// them (a library window of the thread then no longer finds its object;
// caches are made again on their next use): a thread that uses the
// library keeps that fiber while it uses the library.
//
// A DLL that links the framework may be unloaded while threads that used
// it go on: the unloading ends the objects of every thread, on the
// unloading thread and under the loader's lock (told so by
// EndingPastTheSystem), and frees the framework's slots, so that nothing of
// the DLL is called after it went; what the DLL's static objects make as
// they go stays.
//
// A plain thread_local of the product holds a value whose type needs no
// destructor and that owns nothing (no memory, no handle: the thread's end
// would lose it): declare it as thread_local AfxThreadLocal<Type>, which
// checks the first.  The build checks every product library for a thread_local
// with a destructor however it is declared (cmake/CheckThreadLocals.cmake).
// Even such a value is made again, and stays, when a thread-detach callback
// that runs after the runtime freed the thread's emulated storage uses it:
// what code that may run as a thread ends (drawing, say) keeps per thread is
// in a CPerThread.  The library keeps every per-thread value so; the
// framework's property sheets keep a few plain ones while a sheet is made.
#include <atomic>
#include <type_traits>
#include <utility>

template <class T>
struct AfxThreadLocalType {
    static_assert(std::is_trivially_destructible<T>::value,
                  "a thread_local must need no destructor: keep such state in a CPerThread");
    using type = T;
};
template <class T>
using AfxThreadLocal = typename AfxThreadLocalType<T>::type;

namespace FrameworkPerThread {

using DestroyFn = void (*)(void* object);

// A new key for one kind of per-thread object (from 1).
int NewKey();
// This thread's object under the key, or null.
void* Find(int key);
// Keeps the object under the key for this thread, to be destroyed when the
// thread ends (or by Release).
void Keep(int key, void* object, DestroyFn destroy);
// Destroys this thread's object under the key now, if it has one.
void Release(int key);
// The objects this thread keeps now (for tests).
int KeptCount();
// True while this thread's objects end past the point where the system's
// own libraries heard of the thread's end (Windows: a thread that ended in
// another fiber than the one that made its objects, or objects made again
// as it ended), and while a DLL that links the framework ends every
// thread's objects as it is unloaded: those libraries ended their part for
// the thread already, or the thread is another one, and the loader's lock
// is held, so a destructor calls none of them to end what they keep for
// the thread (OLE's uninitialisation, say).
bool EndingPastTheSystem();

} // namespace FrameworkPerThread

template <class T>
class CPerThread {
public:
    constexpr CPerThread() = default;
    CPerThread(const CPerThread&) = delete;
    CPerThread& operator=(const CPerThread&) = delete;

    // This thread's object, made from the arguments on its first use.
    template <class... TArgs>
    T& Get(TArgs&&... args)
    {
        const int key = Key();
        if (void* found = FrameworkPerThread::Find(key))
            return *static_cast<T*>(found);
        T* made = new T(std::forward<TArgs>(args)...);
        FrameworkPerThread::Keep(key, made, &Destroy);
        return *made;
    }
    // This thread's object, or null when it has none (not made yet, or gone).
    T* Find() const
    {
        const int key = m_key.load(std::memory_order_acquire);
        return key == 0 ? nullptr : static_cast<T*>(FrameworkPerThread::Find(key));
    }
    // Deletes this thread's object now (its last user went); a later Get
    // makes a new one.
    void Release()
    {
        const int key = m_key.load(std::memory_order_acquire);
        if (key != 0)
            FrameworkPerThread::Release(key);
    }

private:
    static void Destroy(void* object) { delete static_cast<T*>(object); }
    int Key()
    {
        int key = m_key.load(std::memory_order_acquire);
        if (key == 0) {
            // Two threads asking first at once may both take a key: the
            // first stored is the one, the other is never used.
            int fresh = FrameworkPerThread::NewKey();
            if (m_key.compare_exchange_strong(key, fresh, std::memory_order_acq_rel))
                key = fresh;
        }
        return key;
    }

    std::atomic<int> m_key{0};
};
