#pragma once
// An appointment class for tests of code that keeps appointments across a
// parent's notification.  A deleted object is overwritten with 0xDD and its
// memory kept until Bury(), so that a use after free reads a broken object
// (its description, editor and table pointers fault) instead of a
// plausible one, and a write into it shows as broken poison
// (PoisonIntact).  With s_recycle set, a new object takes the memory of the
// one deleted last, as a heap hands a freed block to the next request of
// its size: a re-query then gives a new occurrence the address of the one
// it deleted, which is what comparing addresses cannot see.
// Occurrences of a series whose master is of this class are of it too.
#include <cstddef>
#include <vector>

#include "ui/planner/ZUDPAppointment.h"

class CPoisonedAppointment : public CZUDPAppointment {
    DECLARE_SERIAL(CPoisonedAppointment)
public:
    CPoisonedAppointment() { ++s_live; }
    ~CPoisonedAppointment() override { --s_live; }
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    // Every deleted object still holds its poison (nothing wrote into it).
    static bool PoisonIntact();
    // Frees the kept memory (at the end of a test).
    static void Bury();

    static int s_live;
    static bool s_recycle;
};
