// Copy, cut and paste between two planner controls through the real
// clipboard: placement, texts, refusals and malformed clipboard data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/win/Clipboard.h"
#include "tests/ui/planner/PlannerArchiveFixture.h"
#include "tests/ui/planner/PlannerViewTestSupportWin.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/planner/ZUDPAppointmentStorage.h"

using namespace plannerviewtest;
using plannertest::Date;
using plannertest::Text;

namespace {

// An appointment the planner may not copy.
class CUncopyableAppointment : public CZUDPAppointment {
public:
    // EditCopy asks this before it writes a selected appointment, and EditCut may then remove only
    // what was written, so an appointment of this class has to survive both.
    BOOL CanCopy() const override { return FALSE; }
};

// Puts raw bytes on the clipboard under the planner format.
void PutPlannerBytes(const std::vector<unsigned char>& bytes)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // An empty stream still gets a block of one byte, because a movable GlobalAlloc of zero bytes
    // gives a discarded block that cannot be locked and read.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    // The comma operator puts the copy and the unlock under the one condition, so the block is
    // unlocked again before it is handed to the clipboard.
    if (!bytes.empty())
        std::memcpy(::GlobalLock(block), bytes.data(), bytes.size()), ::GlobalUnlock(block);
    ::SetClipboardData(CZUDPPlannerManagerCtrl::GetClipboardFormat(), block);
    ::CloseClipboard();
}

// Pairs the base fixture's m_planner, the source, with m_second, the target, under one host
// window. The target shows 15 May 2024 while the sources lie on 6 May, so an appointment pasted
// with its old date would be missing from the target's query.
class PlannerClipboardTest : public PlannerViewTest {
protected:
    void SetUp() override
    {
        Create(600, 400, kMonday, 1);
        ASSERT_TRUE(m_second.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &m_host, 101));
        // The control's own view has to be deactivated before the pointer is swapped, since
        // m_pCurrentView no longer leads to it afterwards.
        m_second.GetCurrentView()->OnDeactivate(&m_second);
        // The replacement view is a member of the fixture, so the control has to be torn down
        // while m_secondDay still lives.
        m_second.m_pCurrentView = &m_secondDay;
        m_secondDay.OnActivate(&m_second, nullptr);
        m_secondDay.m_dtDateStart = Date(2024, 5, 15);
        m_secondDay.m_dtDateEnd = Date(2024, 5, 15, 23, 59, 59);
        m_secondDay.SetDate(Date(2024, 5, 15));
    }
    void TearDown() override
    {
        // The selection and the query point at appointments the storage owns, so both are dropped
        // before RemoveAll deletes them. The window goes last.
        m_second.ClearAppointmentSelection(FALSE);
        m_second.ClearQuery();
        m_second.GetStorage()->RemoveAll();
        m_second.DestroyWindow();
    }
    // Counts what the storage holds, not what the view has queried, so an appointment pasted onto
    // a day that is not shown is counted too.
    int Count(CZUDPPlannerManagerCtrl& planner)
    {
        CZUDPAppointmentArray all;
        planner.GetStorage()->QueryAll(all);
        return int(all.GetSize());
    }
    // Compares the whole description, not a prefix. The first match in the storage's order is
    // returned, and null when there is none.
    CZUDPAppointment* Starting(CZUDPPlannerManagerCtrl& planner, const char* text)
    {
        CZUDPAppointmentArray all;
        planner.GetStorage()->QueryAll(all);
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            if (strcmp(all[i]->GetDescription(), text) == 0)
                return all[i];
        }
        return nullptr;
    }

    CZUDPPlannerManagerCtrl m_second;
    CTestDayView m_secondDay;
};

} // namespace

TEST_F(PlannerClipboardTest, CopyInOneControlAndPasteInAnotherPlacesTheEarliestAtThePlace)
{
    CZUDPAppointment* a = Add(Date(2024, 5, 6, 9, 30), Date(2024, 5, 6, 10), "A");
    CZUDPAppointment* b = Add(Date(2024, 5, 6, 11), Date(2024, 5, 6, 12), "B");
    // The image and resource 7 give the stream something to carry: the image must arrive, while
    // the resource must be replaced by the target's.
    a->GetImages().AddTail(3);
    a->SetResourceID(7);
    m_planner.SelectAppointment(a, TRUE, FALSE);
    m_planner.SelectAppointment(b, TRUE, FALSE);
    ASSERT_TRUE(m_planner.IsEditCopyEnabled());
    ASSERT_TRUE(m_planner.EditCopy());

    CString text;
    ASSERT_TRUE(AfxClipboardGetText(nullptr, text));
    EXPECT_STREQ(text, "A\r\nB");
    ASSERT_TRUE(m_second.IsEditPasteEnabled());
    ASSERT_TRUE(m_second.EditPaste(Date(2024, 5, 15, 14)));
    ASSERT_EQ(Count(m_second), 2);
    CZUDPAppointment* pastedA = Starting(m_second, "A");
    ASSERT_NE(pastedA, nullptr);
    // Both appointments are to move by nine days and five hours. A goes from 09:30 to 14:30,
    // keeping its half hour past the place of 14:00, and B from 11:00 to 16:00, so the gap of an
    // hour and a half survives.
    EXPECT_EQ(Text(pastedA->GetStart()), "2024-05-15 14:30");
    EXPECT_EQ(Text(Starting(m_second, "B")->GetStart()), "2024-05-15 16:00");
    // Read back field for field (the images follow the resource id), given
    // the receiving control's resource.
    EXPECT_EQ(pastedA->GetImages().GetCount(), 1);
    EXPECT_EQ(pastedA->GetResourceID(), 0u);
    EXPECT_EQ(Count(m_planner), 2) << "a copy leaves the source";
    EXPECT_EQ(m_second.GetQueriedAppointments().GetSize(), 2);
}

TEST_F(PlannerClipboardTest, APastedOccurrenceArrivesAsAPlainAppointmentOfTheTargetsResource)
{
    // Mondays and Wednesdays 09:00-10:00, resource 4: Monday's occurrence
    // is shown and copied.
    m_planner.GetStorage()->Add(plannertest::MakeWeeklyMaster().release());
    Relayout();
    // Just the Monday is shown, so the series contributes one occurrence to the query. The storage
    // itself holds only the master.
    ASSERT_EQ(m_planner.GetQueriedAppointments().GetSize(), 1);
    CZUDPAppointment* occurrence = m_planner.GetQueriedAppointments()[0];
    ASSERT_TRUE(occurrence->IsRecurrenceClone());
    m_planner.SelectAppointment(occurrence, TRUE, FALSE);
    ASSERT_TRUE(m_planner.EditCopy());

    // Pasted on a Wednesday, one of the series' days: the storage and the
    // target's query hold the one plain appointment, no series.
    ASSERT_TRUE(m_second.EditPaste(Date(2024, 5, 15, 14)));
    CZUDPAppointmentArray all;
    m_second.GetStorage()->QueryAll(all);
    ASSERT_EQ(all.GetSize(), 1);
    CZUDPAppointment* pasted = all[0];
    EXPECT_FALSE(pasted->IsRecurrence());
    EXPECT_FALSE(pasted->IsRecurrenceClone());
    EXPECT_FALSE(pasted->IsRecurrenceException());
    EXPECT_EQ(pasted->GetRecurrence(), nullptr);
    EXPECT_EQ(pasted->GetRecurrenceID(), 0u);
    EXPECT_STREQ(pasted->GetDescription(), "Weekly");
    EXPECT_EQ(Text(pasted->GetStart()), "2024-05-15 14:00");
    EXPECT_EQ(Text(pasted->GetFinish()), "2024-05-15 15:00");
    EXPECT_EQ(pasted->GetResourceID(), 0u);
    ASSERT_EQ(m_second.GetQueriedAppointments().GetSize(), 1);
    // The same object is expected in the query and in the storage. An occurrence of a series would
    // be a separate clone.
    EXPECT_EQ(m_second.GetQueriedAppointments()[0], pasted);
    // The source's series is untouched.
    CZUDPAppointmentArray sources;
    m_planner.GetStorage()->QueryAll(sources);
    ASSERT_EQ(sources.GetSize(), 1);
    EXPECT_TRUE(sources[0]->IsRecurrence());
}

TEST_F(PlannerClipboardTest, AnEmptyDescriptionAddsNoSeparatorAndNothingCopyableLeavesTheClipboard)
{
    // The empty text comes first on purpose: a separator written for every appointment would give
    // a line break before the B.
    CZUDPAppointment* a = Add(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "");
    CZUDPAppointment* b = Add(Date(2024, 5, 6, 11), Date(2024, 5, 6, 12), "B");
    m_planner.SelectAppointment(a, TRUE, FALSE);
    m_planner.SelectAppointment(b, TRUE, FALSE);
    ASSERT_TRUE(m_planner.EditCopy());
    CString text;
    ASSERT_TRUE(AfxClipboardGetText(nullptr, text));
    EXPECT_STREQ(text, "B");

    // Replaces what the first copy left, the planner format included, so the checks after the
    // refused copy see only what that copy did.
    ASSERT_TRUE(AfxClipboardPutText(nullptr, "kept"));
    m_planner.ClearAppointmentSelection(FALSE);
    auto* uncopyable = new CUncopyableAppointment;
    uncopyable->SetInterval(Date(2024, 5, 6, 13), Date(2024, 5, 6, 14));
    m_planner.GetStorage()->Add(uncopyable);
    Relayout();
    m_planner.SelectAppointment(uncopyable, TRUE, FALSE);
    EXPECT_FALSE(m_planner.EditCopy());
    ASSERT_TRUE(AfxClipboardGetText(nullptr, text));
    EXPECT_STREQ(text, "kept");
    EXPECT_FALSE(::IsClipboardFormatAvailable(CZUDPPlannerManagerCtrl::GetClipboardFormat()));

    // Cut removes only what it wrote: the uncopyable one stays.
    m_planner.SelectAppointment(b, TRUE, FALSE);
    EXPECT_TRUE(m_planner.EditCut());
    // Three were stored and B was cut, which leaves the one with the empty description and the
    // uncopyable one.
    EXPECT_EQ(Count(m_planner), 2);
    EXPECT_EQ(Starting(m_planner, "B"), nullptr);
}

TEST_F(PlannerClipboardTest, MalformedClipboardDataPastesNothing)
{
    const std::vector<std::vector<unsigned char>> streams = {
        {},
        { 0, 0, 0, 0 },
        { 0xFF, 0xFF, 0xFF, 0xFF },
        { 0x70, 0x11, 0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00 },   // 70,000 and a cut class
        { 1, 0, 0, 0, 0xFF, 0xFF, 1, 0, 4, 0, 'C', 'Z', 'U', 'D' },
    };
    for (size_t i = 0; i < streams.size(); ++i) {
        SCOPED_TRACE(i);
        PutPlannerBytes(streams[i]);
        EXPECT_FALSE(m_second.EditPaste(Date(2024, 5, 15, 14)));
        EXPECT_EQ(Count(m_second), 0);
        // A refused paste has to put the change operation back to 0 as well, or the next stream
        // would start from a control that still believes it is pasting.
        EXPECT_EQ(m_second.GetChangeOperation(), 0);
    }
}

TEST_F(PlannerClipboardTest, ReadOnlyAndSilentControlsRefuseCutAndPaste)
{
    CZUDPAppointment* a = Add(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "A");
    m_planner.SelectAppointment(a, TRUE, FALSE);
    // Valid data goes on the clipboard first, so the refusals below come from the state of the
    // controls and not from a lack of something to paste.
    ASSERT_TRUE(m_planner.EditCopy());

    m_second.m_bReadOnly = TRUE;
    EXPECT_FALSE(m_second.IsEditPasteEnabled());
    EXPECT_FALSE(m_second.EditPaste(Date(2024, 5, 15, 14)));
    // Taken back so that the next refusal can come from the parent notification alone.
    m_second.m_bReadOnly = FALSE;

    m_second.SetNotifyParent(FALSE);
    EXPECT_FALSE(m_second.EditPaste(Date(2024, 5, 15, 14)));
    m_planner.SetNotifyParent(FALSE);
    // A is still selected here, so the cut has something it could remove; the count shows that it
    // did not.
    EXPECT_FALSE(m_planner.EditCut());
    EXPECT_EQ(Count(m_planner), 1);
    EXPECT_EQ(Count(m_second), 0);
}
