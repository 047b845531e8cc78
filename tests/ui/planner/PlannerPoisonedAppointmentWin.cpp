/*
 * Keeps the memory of deleted test appointments in one list that allocation, deletion, checking
 * and freeing share. Deletion fills a block and appends it with its size; allocation may take one
 * back out; the check reads what remains, and the final call frees it.
 */
#include "tests/ui/planner/PlannerPoisonedAppointment.h"

#include <cstdlib>
#include <cstring>
#include <new>

// The class pairs its own allocation with a delete that keeps the memory;
// the compiler cannot see that pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

constexpr unsigned char kPoison = 0xDD;

struct KeptBlock {
    void* memory;
    size_t size;
};

std::vector<KeptBlock>& Graveyard()
{
    static std::vector<KeptBlock> blocks;
    return blocks;
}

} // namespace

int CPoisonedAppointment::s_live = 0;
bool CPoisonedAppointment::s_recycle = false;
IMPLEMENT_SERIAL(CPoisonedAppointment, CZUDPAppointment, VERSIONABLE_SCHEMA | 1)

void* CPoisonedAppointment::operator new(size_t size)
{
    std::vector<KeptBlock>& graveyard = Graveyard();
    if (s_recycle) {
        // Newest first, and the size must match exactly. A block taken out is in use again, so
        // neither the poison check nor Bury() may still see it.
        for (auto it = graveyard.rbegin(); it != graveyard.rend(); ++it) {
            if (it->size == size) {
                void* memory = it->memory;
                // A reverse iterator's base() lies one element further on: for the last of three
                // blocks it.base() is index 3, std::next(it).base() index 2, the block itself.
                graveyard.erase(std::next(it).base());
                return memory;
            }
        }
    }
    void* memory = std::malloc(size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void CPoisonedAppointment::operator delete(void* p, size_t size)
{
    if (p == nullptr)
        return;
    std::memset(p, kPoison, size);
    Graveyard().push_back(KeptBlock{ p, size });
}

bool CPoisonedAppointment::PoisonIntact()
{
    for (const KeptBlock& block : Graveyard()) {
        const auto* bytes = static_cast<const unsigned char*>(block.memory);
        for (size_t i = 0; i < block.size; ++i) {
            if (bytes[i] != kPoison)
                return false;
        }
    }
    return true;
}

void CPoisonedAppointment::Bury()
{
    for (const KeptBlock& block : Graveyard())
        std::free(block.memory);
    Graveyard().clear();
}
