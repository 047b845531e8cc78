// The planner stream that copies, pastes and drags carry: its bytes, the
// placement of what is read, and malformed streams from other programs.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/planner/PlannerArchiveFixture.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/planner/AppointmentStream.h"
#include "ui/planner/ZUDPRecurrence.h"

using namespace plannertest;

// An appointment that counts its live objects, so that a test sees every
// object a failed read made was deleted (the Windows build has no leak
// checker), and that can refuse to be copied.
class CStreamCountedAppointment : public CZUDPAppointment {
    // The archive stores the class name and makes the object again through the default
    // constructor, so an object created by a read is counted like one made with new.
    DECLARE_SERIAL(CStreamCountedAppointment)
public:
    CStreamCountedAppointment() { ++s_live; }
    ~CStreamCountedAppointment() override { --s_live; }
    BOOL CanCopy() const override { return m_copyable; }
    BOOL m_copyable = TRUE;
    // Shared by all tests and not reset between them: a leak in one test also shows up in the
    // TearDown of those that run after it.
    static int s_live;
};
int CStreamCountedAppointment::s_live = 0;
IMPLEMENT_SERIAL(CStreamCountedAppointment, CZUDPAppointment, 1)

// A counted appointment whose loading throws what the framework does not:
// the standard library's errors, or memory running out.
class CThrowingStreamAppointment : public CStreamCountedAppointment {
    DECLARE_SERIAL(CThrowingStreamAppointment)
public:
    // The base class loads first, so the exception comes from an object whose data is already
    // read. The && leaves s_loaded alone while storing. As s_loaded is raised before it is
    // compared, the first load gives 1, and an s_throwOnLoad of 0 matches none.
    void Serialize(CArchive& ar) override
    {
        CStreamCountedAppointment::Serialize(ar);
        if (ar.IsLoading() && s_throwOnLoad == ++s_loaded) {
            if (s_badAlloc)
                throw std::bad_alloc();
            throw std::runtime_error("appointment refused");
        }
    }
    // Loads since the last reset. It runs on from one read to the next, so a test sets it to 0
    // before each read it wants to fail.
    static int s_loaded;
    static int s_throwOnLoad;   // the load that throws (1 the first)
    static bool s_badAlloc;
};
int CThrowingStreamAppointment::s_loaded = 0;
int CThrowingStreamAppointment::s_throwOnLoad = 0;
bool CThrowingStreamAppointment::s_badAlloc = false;
IMPLEMENT_SERIAL(CThrowingStreamAppointment, CStreamCountedAppointment, 1)

namespace {

// The caller owns the result and has to delete it, directly or through DeleteAll, before TearDown
// looks at the live count.
CStreamCountedAppointment* Counted(const COleDateTime& start, const COleDateTime& finish, const char* text)
{
    auto* app = new CStreamCountedAppointment;
    app->SetInterval(start, finish);
    app->SetDescription(text);
    return app;
}

// Writes the array into a fresh archive, so class and object numbering starts anew in each result.
// The appointments still belong to the caller.
Bytes StreamOf(const CZUDPAppointmentArray& apps, int* pWritten = nullptr)
{
    return Store([&](CArchive& ar) {
        int n = AppointmentStream::Write(ar, apps);
        if (pWritten != nullptr)
            *pWritten = n;
    });
}

// The answer of Read is carried out of the callback through ok, which starts as FALSE so that a
// callback that did not run counts as a failed read.
BOOL ReadStream(const Bytes& bytes, CZUDPAppointmentArray& apps)
{
    BOOL ok = FALSE;
    Load(bytes, [&](CArchive& ar) { ok = AppointmentStream::Read(ar, apps); });
    return ok;
}

class AppointmentStreamTest : public PlannerTest {
protected:
    // Deletes what the test left in m_apps before counting. Objects held in a test's local arrays
    // are not reached from here, so the test has to delete those itself.
    void TearDown() override
    {
        AppointmentStream::DeleteAll(m_apps);
        EXPECT_EQ(CStreamCountedAppointment::s_live, 0) << "an appointment object was left alive";
    }
    CZUDPAppointmentArray m_apps;
};

} // namespace

TEST_F(AppointmentStreamTest, OnePlainAppointmentIsItsCountThenTheObject)
{
    auto app = MakePlainAppointment();
    CZUDPAppointmentArray apps;
    // The array borrows the pointer that app owns; calling DeleteAll on it would delete the
    // appointment twice.
    apps.Add(app.get());
    int written = 0;
    Bytes bytes = StreamOf(apps, &written);
    EXPECT_EQ(written, 1);

    // The same object written alone gives the same bytes, since the count in front is a plain
    // number and takes no place in the archive's numbering of classes and objects.
    Bytes object = Store([&](CArchive& ar) { ar.WriteObject(app.get()); });
    Bytes expected = ByteWriter().U32(1).Append(object).bytes;
    EXPECT_EQ(bytes, expected);
    // The object starts with the class's first-use form.
    Bytes head = ByteWriter().U32(1).NewClass("CZUDPAppointment", 1).bytes;
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + long(head.size())), head);
}

TEST_F(AppointmentStreamTest, WritesOnlyCopyableAppointmentsAndNothingWhenNoneIs)
{
    auto* a = Counted(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "A");
    auto* b = Counted(Date(2024, 5, 6, 11), Date(2024, 5, 6, 12), "B");
    b->m_copyable = FALSE;
    m_apps.Add(a);
    // A null entry is skipped and not counted: of the three entries, only A reaches the stream.
    m_apps.Add(nullptr);
    m_apps.Add(b);
    CZUDPAppointmentArray written;
    Bytes bytes = Store([&](CArchive& ar) { EXPECT_EQ(AppointmentStream::Write(ar, m_apps, &written), 1); });
    // The third argument of Write receives the original pointers, not copies. The object a is
    // therefore in both arrays and is deleted through m_apps alone.
    ASSERT_EQ(written.GetSize(), 1);
    EXPECT_EQ(written[0], a);
    CZUDPAppointmentArray read;
    ASSERT_TRUE(ReadStream(bytes, read));
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_STREQ(read[0]->GetDescription(), "A");
    AppointmentStream::DeleteAll(read);

    a->m_copyable = FALSE;
    // The array written still holds a from the first call, so its size of 0 afterwards shows that
    // Write empties it. The stream gets no bytes at all, not even a count of 0.
    Bytes none = Store([&](CArchive& ar) { EXPECT_EQ(AppointmentStream::Write(ar, m_apps, &written), 0); });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(written.GetSize(), 0);
}

TEST_F(AppointmentStreamTest, ReadAppointmentsLandAtThePlaceKeepingTheirDistances)
{
    struct Case {
        const char* name;
        // Types 0, 1 and 4 move by the hour, types 2 and 3 by whole days.
        int viewType;
        // The zero date stands for no place and leaves the times as they were read.
        COleDateTime place;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        // The earliest start cut to its hour (09:00) lands on 14:00.
        { "day view, later day", 0, Date(2024, 5, 15, 14), "2024-05-15 14:30", "2024-05-15 16:00" },
        { "work week, earlier place", 1, Date(2024, 5, 1, 8), "2024-05-01 08:30", "2024-05-01 10:00" },
        { "multi-resource", 4, Date(2024, 5, 6, 9), "2024-05-06 09:30", "2024-05-06 11:00" },
        // Cut to the day: the times stay, the day moves.
        { "month view", 3, Date(2024, 5, 20), "2024-05-20 09:30", "2024-05-20 11:00" },
        { "week view, backwards", 2, Date(2024, 4, 29), "2024-04-29 09:30", "2024-04-29 11:00" },
        { "no place", 0, COleDateTime(0.0), "2024-05-06 09:30", "2024-05-06 11:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPAppointmentArray apps;
        // The later one first: the earliest is found, not taken as first.
        apps.Add(Counted(Date(2024, 5, 6, 11), Date(2024, 5, 6, 12), "B"));
        apps.Add(Counted(Date(2024, 5, 6, 9, 30), Date(2024, 5, 6, 10), "A"));
        Bytes bytes = StreamOf(apps);
        // The originals are gone before the read, so what is checked below can come from the bytes
        // alone.
        AppointmentStream::DeleteAll(apps);

        ASSERT_TRUE(ReadStream(bytes, m_apps));
        ASSERT_EQ(m_apps.GetSize(), 2);
        // In the first case 05-06 09:00 goes to 05-15 14:00, a shift of 9 days and 5 hours: 09:30
        // becomes 14:30 and 11:00 becomes 16:00. In the month view 05-06 goes to 05-20, 14 days
        // later at the same times.
        AppointmentStream::Place(m_apps, c.viewType, c.place);
        // The stream keeps the order of the array, so the earlier appointment A is at index 1 and
        // B at index 0.
        EXPECT_EQ(Text(m_apps[1]->GetStart()), c.first);
        EXPECT_EQ(Text(m_apps[0]->GetStart()), c.second);
        // Takes the shift of the start off the finish again, which must give back the original
        // 10:00 if both ends moved by the same amount.
        EXPECT_EQ(Text(m_apps[1]->GetFinish() - (m_apps[1]->GetStart() - Date(2024, 5, 6, 9, 30))),
                  "2024-05-06 10:00") << "the length is kept";
        // DeleteAll also empties the array, so the next case starts clean and TearDown can call it
        // again without deleting anything twice.
        AppointmentStream::DeleteAll(m_apps);
    }
}

// A series master gets a fresh recurrence id when it is read, so a second
// write differs there; what it holds comes back.
TEST_F(AppointmentStreamTest, EverySeedStreamReadsBackWhatWasWritten)
{
    auto master = MakeWeeklyMaster();
    // Built here for its start time, which the clone in the series seed has to match.
    auto occurrence = MakeOccurrence(*master);
    const std::vector<NamedArchive> seeds = PlannerStreamSeeds();
    // Pins the name that the check inside the loop looks for. If the seed were renamed, that block
    // would be skipped and the test would still pass.
    ASSERT_EQ(seeds[2].name, "stream-series");
    for (const NamedArchive& seed : seeds) {
        SCOPED_TRACE(seed.name);
        ASSERT_TRUE(ReadStream(seed.bytes, m_apps));
        CZUDPAppointmentArray again;
        ASSERT_TRUE(ReadStream(StreamOf(m_apps), again));
        ASSERT_EQ(again.GetSize(), m_apps.GetSize());
        for (INT_PTR i = 0; i < again.GetSize(); ++i) {
            EXPECT_STREQ(again[i]->GetDescription(), m_apps[i]->GetDescription());
            EXPECT_EQ(Text(again[i]->GetStart()), Text(m_apps[i]->GetStart()));
            EXPECT_EQ(again[i]->IsRecurrenceClone(), m_apps[i]->IsRecurrenceClone());
        }
        AppointmentStream::DeleteAll(again);
        if (seed.name == "stream-series") {
            ASSERT_EQ(m_apps.GetSize(), 2);
            // The master comes before its occurrence: it carries the recurrence, while the second
            // entry is marked as a clone.
            EXPECT_TRUE(m_apps[0]->IsRecurrence() && !m_apps[0]->IsRecurrenceClone());
            EXPECT_NE(m_apps[0]->GetRecurrence(), nullptr);
            EXPECT_TRUE(m_apps[1]->IsRecurrenceClone());
            EXPECT_EQ(Text(m_apps[1]->GetStart()), Text(occurrence->GetStart()));
        }
        AppointmentStream::DeleteAll(m_apps);
    }
}

TEST_F(AppointmentStreamTest, MalformedStreamsAnswerFalseAndLeaveNothingAlive)
{
    CZUDPAppointmentArray two;
    two.Add(Counted(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "first"));
    two.Add(Counted(Date(2024, 5, 6, 11), Date(2024, 5, 6, 12), "second"));
    const Bytes good = StreamOf(two);
    Bytes firstObject = Store([&](CArchive& ar) { ar.WriteObject(two[0]); });
    AppointmentStream::DeleteAll(two);

    // A plain appointment without images ends in its image count (a WORD).
    auto plain = Appointment(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "x");
    Bytes plainObject = Store([&](CArchive& ar) { ar.WriteObject(plain.get()); });
    Bytes manyImages = ByteWriter().U32(1).Append(plainObject).bytes;
    // The count is stored low byte first, so FE FF reads as 0xFFFE: 65534 images announced with no
    // byte left after them.
    manyImages[manyImages.size() - 2] = 0xFE;
    manyImages[manyImages.size() - 1] = 0xFF;

    // A class the archive knows and can load, but not an appointment, so it is the type of the
    // object that must be refused.
    CZUDPRecurrence series;
    Bytes seriesObject = Store([&](CArchive& ar) { ar.WriteObject(&series); });

    Bytes unknown = ByteWriter().U32(1).NewClass("CNoSuchAppointment", 1).bytes;
    // The zero bytes give the object something to read from, so the failure comes from the class
    // name and not from the end of the stream.
    unknown.resize(unknown.size() + 64, 0);

    struct Case {
        const char* name;
        Bytes bytes;
        bool untouched;   // no count of at least 1: the array stays as it was
    };
    // The count takes four bytes, so three of them are no count yet. A 16-bit 0 where an object is
    // due stands for a null pointer: the count of 1 is valid and the array is emptied, but no
    // appointment comes of it.
    const std::vector<Case> cases = {
        { "empty", {}, true },
        { "count 0", ByteWriter().U32(0).bytes, true },
        { "count -1", ByteWriter().U32(0xFFFFFFFFu).Append(firstObject).bytes, true },
        { "count 70000 with one object", ByteWriter().U32(70000).Append(firstObject).bytes, false },
        { "truncated second object", Bytes(good.begin(), good.end() - 7), false },
        { "truncated count", Bytes(good.begin(), good.begin() + 3), true },
        { "unknown class", unknown, false },
        { "a series where an appointment belongs", ByteWriter().U32(1).Append(seriesObject).bytes, false },
        // Class index 1, object index 2: the second entry names the first.
        { "reference back to the first object", ByteWriter().U32(2).Append(firstObject).U16(2).bytes, false },
        { "image count beyond the bytes left", manyImages, false },
        { "only a null object", ByteWriter().U32(1).U16(0).bytes, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The caller's: the read never deletes it, only empties the array.
        CStreamCountedAppointment* stale = Counted(Date(2024, 1, 1), Date(2024, 1, 2), "stale");
        m_apps.Add(stale);
        EXPECT_FALSE(ReadStream(c.bytes, m_apps));
        if (c.untouched) {
            ASSERT_EQ(m_apps.GetSize(), 1);
            EXPECT_EQ(m_apps[0], stale);
        } else {
            EXPECT_EQ(m_apps.GetSize(), 0);
        }
        // The one object left is stale, whether or not it is still in the array.
        EXPECT_EQ(CStreamCountedAppointment::s_live, 1) << "only what the read made is deleted";
        delete stale;
        // RemoveAll, not DeleteAll: in the untouched cases the array still holds the pointer to
        // stale, which was deleted just above.
        m_apps.RemoveAll();
    }
}

TEST_F(AppointmentStreamTest, AReadReplacesTheArraysEntriesButLeavesTheirObjectsToTheCaller)
{
    CZUDPAppointmentArray one;
    one.Add(Counted(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "read"));
    const Bytes bytes = StreamOf(one);
    AppointmentStream::DeleteAll(one);

    CStreamCountedAppointment* held = Counted(Date(2024, 1, 1), Date(2024, 1, 2), "held");
    m_apps.Add(held);
    ASSERT_TRUE(ReadStream(bytes, m_apps));
    ASSERT_EQ(m_apps.GetSize(), 1);
    // Comparing addresses is meaningful because held is still alive, so the new object cannot have
    // been given its memory.
    EXPECT_NE(m_apps[0], held);
    EXPECT_STREQ(static_cast<LPCSTR>(m_apps[0]->GetDescription()), "read");
    EXPECT_EQ(CStreamCountedAppointment::s_live, 2);
    // The read dropped held from m_apps, so TearDown would not find it; the appointment that was
    // read is left to TearDown.
    delete held;
}

TEST_F(AppointmentStreamTest, AnyExceptionOfAnAppointmentsLoadingFailsTheReadAndLeavesNothingAlive)
{
    CZUDPAppointmentArray three;
    for (int hour : { 9, 11, 13 }) {
        auto* app = new CThrowingStreamAppointment;
        app->SetInterval(Date(2024, 5, 6, hour), Date(2024, 5, 6, hour + 1));
        three.Add(app);
    }
    const Bytes bytes = StreamOf(three);
    AppointmentStream::DeleteAll(three);

    struct Case {
        const char* name;
        int throwOnLoad;
        bool badAlloc;
    };
    const Case cases[] = {
        { "the first object, a standard error", 1, false },
        { "the last object, a standard error", 3, false },
        { "the second object, out of memory", 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the count would run on from the case before, and the load chosen to
        // throw would be a different one or none.
        CThrowingStreamAppointment::s_loaded = 0;
        CThrowingStreamAppointment::s_throwOnLoad = c.throwOnLoad;
        CThrowingStreamAppointment::s_badAlloc = c.badAlloc;
        EXPECT_FALSE(ReadStream(bytes, m_apps));
        EXPECT_EQ(0, m_apps.GetSize());
        // This includes the object whose loading threw: it was constructed, and so counted, before
        // Serialize ran. With the third load throwing, three objects have to go.
        EXPECT_EQ(0, CStreamCountedAppointment::s_live) << "the appointments read before were deleted";
    }
    // The static outlives the test, so a value left here could make a later read of this class
    // throw.
    CThrowingStreamAppointment::s_throwOnLoad = 0;
}
