// A floating frame moved in smart-docking mode drives the docking guides:
// the first move shows them, each move highlights the marker under the
// cursor and shows where the pane would go, Ctrl hides them, and the
// release docks where the highlighted marker says and hides them.  The
// move runs on messages; cursor and keys come through the seams.
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPSmartDockingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct GuidedDrag : public ::testing::Test {
    // A frame object of its own for each case: a frame's dock manager
    // keeps its guides for the frame's life.
    std::unique_ptr<CZUDPFrameWnd> site;
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
    CPoint cursor{-1000, -1000};
    SHORT ctrl = 0;
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState,
                                   [this](int vk) { return vk == VK_CONTROL ? ctrl : SHORT(0); }};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};

    void SetUp() override
    {
        CZUDPDockManager::SetGlobalDockMode(128, 1);
        site = std::make_unique<CZUDPFrameWnd>();
        ASSERT_TRUE(site->CreateEx(0, nullptr, "guided", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
        Dock().EnableDocking(CBRS_ALIGN_ANY);
        site->RecalcLayout();
    }
    void TearDown() override
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        panes.clear();
        if (site != nullptr && ::IsWindow(site->GetSafeHwnd()))
            site->DestroyWindow();
        site.reset();
        trovtest::PumpUntil([] { return false; }, 0);
        CZUDPDockManager::SetGlobalDockMode(2);
        g_smartDockingVariant = 0;
    }
    CZUDPDockManager& Dock() { return *site->GetDockManager(); }
    CZUDPDockingControlBar* Pane(UINT nID)
    {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        CZUDPDockingControlBar* pPane = panes.back().get();
        EXPECT_TRUE(pPane->CreateBar("Pane", site.get(), CRect(0, 0, 160, 200), TRUE, nID,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }
    // A pane floating at (300, 350); its frame is grabbed by the caption.
    CZUDPMiniFrameWnd* FloatAndGrab(CZUDPDockingControlBar* pPane)
    {
        EXPECT_TRUE(pPane->FloatBar(CRect(300, 350, 460, 550), ZUDP_DM_MENU, TRUE));
        CZUDPMiniFrameWnd* pFrame = pPane->GetParentMiniFrame(TRUE);
        if (pFrame == nullptr)
            return nullptr;
        CRect rect;
        pFrame->GetWindowRect(&rect);
        cursor = CPoint(rect.left + 10, rect.top + 5);
        Send(pFrame, WM_LBUTTONDOWN, 0);
        EXPECT_TRUE(pFrame->IsMovingWithMouse());
        return pFrame;
    }
    void Send(CZUDPMiniFrameWnd* pFrame, UINT message, WPARAM wParam)
    {
        CPoint pt = cursor;
        pFrame->ScreenToClient(&pt);
        pFrame->SendMessage(message, wParam, MAKELPARAM(pt.x, pt.y));
    }
    void MoveTo(CZUDPMiniFrameWnd* pFrame, CPoint pt, WPARAM wFlags = MK_LBUTTON)
    {
        cursor = pt;
        Send(pFrame, WM_MOUSEMOVE, wFlags);
    }
    CZUDPSmartDockingManager* Guides() { return Dock().GetSmartDockingManager(); }
    // The middle of a marker's image on the screen.
    CPoint MarkerCentre(int nIndex)
    {
        CZUDPSmartDockingMarker* pMarker = Guides()->GetMarker(nIndex);
        if (nIndex < kGuideCentralLeft) {
            CRect rect;
            pMarker->GetWnd().GetWindowRect(&rect);
            return rect.CenterPoint();
        }
        auto* pCentral = static_cast<CZUDPSDCentralGroupMarker*>(pMarker);
        const CSize size = pCentral->GetSize();
        return Guides()->GetCentralGroup()->GetScreenPos() + pCentral->GetOffset() +
               CPoint(size.cx / 2, size.cy / 2);
    }
    static CRect RectOf(const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect;
    }
};

} // namespace

// Each marker docks the pane where it says: a side marker at that outer
// edge, an arrow of the group over the client area at that inner edge.
// While a marker is highlighted the preview shows and the frame stays;
// the release hides the guides and the preview.
TEST_F(GuidedDrag, ReleaseOnAMarkerDocksAtItsSide)
{
    const struct {
        int nMarker;
        DWORD dwSide;
    } cases[] = {{0, CBRS_ALIGN_LEFT},        {1, CBRS_ALIGN_RIGHT}, {2, CBRS_ALIGN_TOP}, {3, CBRS_ALIGN_BOTTOM},
                 {kGuideCentralLeft, CBRS_ALIGN_LEFT}, {kGuideCentralLeft + 3, CBRS_ALIGN_BOTTOM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMarker);
        TearDown();
        SetUp();
        CZUDPDockingControlBar* p = Pane(301);
        CZUDPMiniFrameWnd* pFrame = FloatAndGrab(p);
        ASSERT_NE(nullptr, pFrame);
        MoveTo(pFrame, CPoint(420, 300));
        ASSERT_NE(nullptr, Guides());
        EXPECT_TRUE(Guides()->IsShown()) << "the first move shows the guides";
        EXPECT_TRUE(Guides()->IsCentralGroupVisible()) << "over the client area";

        MoveTo(pFrame, MarkerCentre(c.nMarker));
        EXPECT_EQ(c.nMarker, Guides()->m_nMarker);
        EXPECT_TRUE(Guides()->GetPlaceMarker().IsShown());
        const CRect rectBefore = RectOf(pFrame);
        MoveTo(pFrame, MarkerCentre(c.nMarker) + CPoint(1, 0));
        EXPECT_EQ(rectBefore, RectOf(pFrame)) << "a preview stands for the drop: the frame stays";

        Send(pFrame, WM_LBUTTONUP, 0);
        trovtest::PumpUntil([] { return false; }, 0);
        EXPECT_EQ(nullptr, p->GetParentMiniFrame(TRUE));
        ASSERT_NE(nullptr, p->GetDefaultSlider());
        EXPECT_EQ(c.dwSide, p->GetDockedSide());
        EXPECT_FALSE(Guides()->IsShown());
        EXPECT_FALSE(Guides()->GetPlaceMarker().IsShown());
    }
}

// Over a docked pane the group stands on that pane: an arrow docks the
// dragged pane beside it in its tree; over its caption only the tabbed
// preview shows.
TEST_F(GuidedDrag, OverADockedPaneTheGroupDocksBesideItOrPreviewsATab)
{
    CZUDPDockingControlBar* t = Pane(300);
    ASSERT_TRUE(t->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    CZUDPDockingControlBar* p = Pane(301);
    CZUDPMiniFrameWnd* pFrame = FloatAndGrab(p);
    ASSERT_NE(nullptr, pFrame);
    const CRect rectTarget = RectOf(t);
    MoveTo(pFrame, CPoint(rectTarget.CenterPoint().x, rectTarget.top + 3));
    ASSERT_NE(nullptr, Guides());
    EXPECT_FALSE(Guides()->AreMarkersVisible()) << "over the caption only the tab preview";
    EXPECT_TRUE(Guides()->GetPlaceMarker().IsShown());
    EXPECT_TRUE(Guides()->GetPlaceMarker().IsTabbed());

    MoveTo(pFrame, rectTarget.CenterPoint());
    EXPECT_TRUE(Guides()->AreMarkersVisible());
    ASSERT_TRUE(Guides()->IsCentralGroupVisible());
    const CPoint ptGroup = Guides()->GetCentralGroup()->GetScreenPos();
    EXPECT_TRUE(rectTarget.PtInRect(ptGroup)) << "the group stands on the pane";
    MoveTo(pFrame, MarkerCentre(kGuideCentralLeft + 3));
    ASSERT_EQ(kGuideCentralLeft + 3, Guides()->m_nMarker);
    EXPECT_FALSE(Guides()->GetPlaceMarker().IsTabbed());
    Send(pFrame, WM_LBUTTONUP, 0);
    trovtest::PumpUntil([] { return false; }, 0);
    EXPECT_EQ(t->GetDefaultSlider(), p->GetDefaultSlider()) << "in the target's tree";
    EXPECT_GT(RectOf(p).top, RectOf(t).top) << "below it";
    EXPECT_EQ(RectOf(p).left, RectOf(t).left);
}

// Ctrl hides every marker: nothing is highlighted, no preview, and the
// release leaves the pane floating.  Escape ends the move and the guides.
TEST_F(GuidedDrag, CtrlHidesTheMarkersAndEscapeHidesTheGuides)
{
    CZUDPDockingControlBar* p = Pane(301);
    CZUDPMiniFrameWnd* pFrame = FloatAndGrab(p);
    ASSERT_NE(nullptr, pFrame);
    MoveTo(pFrame, CPoint(420, 300));
    ASSERT_NE(nullptr, Guides());
    const CPoint ptLeft = MarkerCentre(0);
    ctrl = SHORT(0x8000);
    MoveTo(pFrame, ptLeft, MK_LBUTTON | MK_CONTROL);
    EXPECT_FALSE(Guides()->AreMarkersVisible());
    EXPECT_EQ(-1, Guides()->m_nMarker);
    EXPECT_FALSE(Guides()->GetPlaceMarker().IsShown());
    Send(pFrame, WM_LBUTTONUP, MK_CONTROL);
    trovtest::PumpUntil([] { return false; }, 0);
    EXPECT_EQ(pFrame, p->GetParentMiniFrame(TRUE)) << "still floating";
    EXPECT_FALSE(Guides()->IsShown());

    ctrl = 0;
    CRect rect = RectOf(pFrame);
    cursor = CPoint(rect.left + 10, rect.top + 5);
    Send(pFrame, WM_LBUTTONDOWN, 0);
    MoveTo(pFrame, CPoint(420, 300));
    EXPECT_TRUE(Guides()->IsShown());
    pFrame->SendMessage(WM_CHAR, VK_ESCAPE, 0);
    EXPECT_FALSE(Guides()->IsShown());
    EXPECT_FALSE(pFrame->IsMovingWithMouse());
}
