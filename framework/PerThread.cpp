// The table of the objects a thread keeps (framework/PerThread.h): found
// through the platform's per-thread slot, ended by its thread-end call.
#include "framework/PerThread.h"

#include <new>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/Platform.h"

namespace FrameworkPerThread {

namespace {

struct Kept {
    void* object = nullptr;
    DestroyFn destroy = nullptr;
};

// One thread's objects by key, and their keys in the order they were made.
struct ThreadTable {
    std::vector<Kept> byKey;
    std::vector<int> made;
};

std::atomic<int> g_lastKey{0};

constexpr int kEndPasses = 4;

ThreadTable* Table() { return static_cast<ThreadTable*>(FrameworkPlatform::PerThreadSlot()); }

// The thread ends: its objects are destroyed, the newest first.  One
// object's destructor may use another (found as long as it lives) or even
// make one again: those made during a pass are destroyed in the next, and
// what is made again after the last pass stays (objects that keep making
// each other would otherwise hold the thread's end for ever).
void EndThread(void* value)
{
    auto* table = static_cast<ThreadTable*>(value);
    for (int pass = 0; pass < kEndPasses && !table->made.empty(); ++pass) {
        std::vector<int> ending;
        ending.swap(table->made);
        while (!ending.empty()) {
            const int key = ending.back();
            ending.pop_back();
            Kept kept = table->byKey[size_t(key)];
            table->byKey[size_t(key)] = Kept();
            if (kept.object != nullptr)
                kept.destroy(kept.object);
        }
    }
    FrameworkPlatform::SetPerThreadSlot(nullptr, nullptr);
    delete table;
}

} // namespace

int NewKey() { return g_lastKey.fetch_add(1, std::memory_order_relaxed) + 1; }

void* Find(int key)
{
    const ThreadTable* table = Table();
    return table != nullptr && size_t(key) < table->byKey.size() ? table->byKey[size_t(key)].object : nullptr;
}

void Keep(int key, void* object, DestroyFn destroy)
{
    ThreadTable* table = Table();
    try {
        if (table == nullptr) {
            table = new ThreadTable;
            if (!FrameworkPlatform::SetPerThreadSlot(table, &EndThread)) {
                delete table;
                AfxThrowMemoryException();
            }
        }
        if (table->byKey.size() <= size_t(key))
            table->byKey.resize(size_t(key) + 1);
        table->made.reserve(table->made.size() + 1);
    } catch (...) {
        destroy(object);
        throw;
    }
    table->byKey[size_t(key)] = Kept{object, destroy};
    table->made.push_back(key);
    FrameworkPlatform::ArmPerThreadEnd();
}

void Release(int key)
{
    ThreadTable* table = Table();
    if (table == nullptr || size_t(key) >= table->byKey.size() || table->byKey[size_t(key)].object == nullptr)
        return;
    const Kept kept = table->byKey[size_t(key)];
    table->byKey[size_t(key)] = Kept();
    for (size_t i = table->made.size(); i-- > 0;)
        if (table->made[i] == key) {
            table->made.erase(table->made.begin() + std::ptrdiff_t(i));
            break;
        }
    kept.destroy(kept.object);
}

bool EndingPastTheSystem() { return FrameworkPlatform::ThreadEndsPastTheSystem(); }

int KeptCount()
{
    const ThreadTable* table = Table();
    return table == nullptr ? 0 : int(table->made.size());
}

} // namespace FrameworkPerThread
