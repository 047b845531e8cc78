// A floating frame moved in smart-docking mode drives the docking guides:
// the first move shows them, each move highlights the marker under the
// cursor and shows where the pane would go, Ctrl hides them, and the
// release docks where the highlighted marker says and hides them; over an
// MDI frame with tabs the centre makes the pane a tabbed document.  The
// move runs on messages; cursor and keys come through the seams.
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RectText.h"
#include "tests/common/ui/SmartGuides.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "ui/docking/ZUDPTabWnd.h"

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
    CPoint MarkerCentre(int nIndex) { return trovtest::GuideMarkerCentre(*Guides(), nIndex); }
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

// Escape typed on the keyboard while the frame is moved (the key goes to
// the owner frame, which has the focus, through the loop): with the guides
// up the move stops where it is and the guides go; with an outline the
// outline goes and the frame stays where it was.  Either way the pane
// stays floating and the frame lets go of the mouse.
TEST_F(GuidedDrag, TypedEscapeStopsAGuidedOrOutlinedMove)
{
    struct Case {
        const char* name;
        DWORD dwMode;  // 0: the smart docking mode of the library
    } cases[] = {{"guides", 0}, {"outline", ZUDP_DOCK_OUTLINE}};
    std::vector<CRect> outlines;
    ScopedSeam<void(const RECT*, int, const RECT*, int)> drawn(
        g_commandBarsSeams.drawDragOutline,
        [&](const RECT* pNew, int, const RECT*, int) { outlines.push_back(pNew != nullptr ? CRect(pNew) : CRect()); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        outlines.clear();
        CZUDPDockingControlBar* p = Pane(301);
        if (c.dwMode != 0)
            p->SetDockingMode(c.dwMode);
        ASSERT_TRUE(p->FloatBar(CRect(300, 350, 460, 550), ZUDP_DM_MENU, TRUE));
        CZUDPMiniFrameWnd* pFrame = p->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pFrame);
        const HWND hWndFrame = pFrame->m_hWnd;
        const CRect rectFloating = RectOf(pFrame);
        auto mouseAt = [&](UINT message, WPARAM keys, CPoint screen) {
            cursor = screen;
            ::ScreenToClient(hWndFrame, &screen);
            trovtest::PostMouse(message, keys, hWndFrame, screen);
        };
        mouseAt(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(rectFloating.left + 10, rectFloating.top + 5));
        ASSERT_TRUE(trovtest::PumpUntil([&] { return pFrame->IsMovingWithMouse(); })) << "the caption press";
        mouseAt(WM_MOUSEMOVE, MK_LBUTTON, CPoint(420, 300));
        trovtest::PumpPending();
        if (c.dwMode == 0)
            ASSERT_TRUE(Guides() != nullptr && Guides()->IsShown());
        else
            ASSERT_TRUE(!outlines.empty() && !outlines.back().IsRectEmpty()) << "the outline follows";
        const CRect rectMoved = RectOf(pFrame);

        trovtest::PostKeyDown(site->m_hWnd, VK_ESCAPE);
        trovtest::PostKeyUp(site->m_hWnd, VK_ESCAPE);
        ASSERT_TRUE(trovtest::PumpUntil([&] { return !pFrame->IsMovingWithMouse(); })) << "Escape ends the move";
        trovtest::PumpPending();
        EXPECT_NE(hWndFrame, ::GetCapture());
        EXPECT_EQ(pFrame, p->GetParentMiniFrame(TRUE)) << "still floating";
        EXPECT_EQ(trovtest::RectText(rectMoved), trovtest::RectText(RectOf(pFrame))) << "where the move left it";
        if (c.dwMode != 0) {
            EXPECT_EQ(trovtest::RectText(rectFloating), trovtest::RectText(RectOf(pFrame)))
                << "an outline moves, not the frame";
        }
        if (c.dwMode == 0)
            EXPECT_FALSE(Guides()->IsShown());
        else
            EXPECT_TRUE(outlines.back().IsRectEmpty()) << "the outline goes";
    }
}

// A floating group moved with the guides: the side marker docks the whole
// group at that edge, its panes under one default slider.
TEST_F(GuidedDrag, AGroupReleasedOnASideMarkerDocksWhole)
{
    std::vector<CZUDPDockingControlBar*> group;
    for (UINT nID : {401u, 402u}) {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        CZUDPDockingControlBar* pPane = panes.back().get();
        ASSERT_TRUE(pPane->CreateBar("Grouped", site.get(), CRect(0, 0, 160, 200), TRUE, nID,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI, 0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        group.push_back(pPane);
    }
    ASSERT_TRUE(group[1]->FloatBar(CRect(100, 100, 260, 300), ZUDP_DM_MENU, TRUE));
    CZUDPMiniFrameWnd* pFrame = FloatAndGrab(group[0]);
    ASSERT_NE(nullptr, pFrame);
    auto* pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pFrame);
    ASSERT_NE(nullptr, pGroup);
    // The second pane joins beside the first before the drag.
    const CRect rectFirst = RectOf(group[0]);
    const CPoint ptGrab = cursor;
    cursor = CPoint(rectFirst.right - 3, rectFirst.CenterPoint().y);
    ASSERT_FALSE(pGroup->DockPaneAtCursor(group[1]));
    cursor = ptGrab;
    trovtest::PumpUntil([] { return false; }, 0);

    MoveTo(pFrame, CPoint(420, 300));
    ASSERT_NE(nullptr, Guides());
    MoveTo(pFrame, MarkerCentre(2));
    ASSERT_EQ(2, Guides()->m_nMarker);
    EXPECT_TRUE(Guides()->GetPlaceMarker().IsShown());
    Send(pFrame, WM_LBUTTONUP, 0);
    trovtest::PumpUntil([] { return false; }, 0);
    for (CZUDPDockingControlBar* pPane : group) {
        EXPECT_EQ(nullptr, pPane->GetParentMiniFrame(TRUE));
        ASSERT_NE(nullptr, pPane->GetDefaultSlider());
        EXPECT_EQ(DWORD(CBRS_ALIGN_TOP), pPane->GetDefaultSlider()->GetDockedSide());
    }
    EXPECT_EQ(group[0]->GetDefaultSlider(), group[1]->GetDefaultSlider());
    EXPECT_FALSE(Guides()->IsShown());
}

namespace {

// An MDI frame, 800 by 600 at the screen's origin, with a pane docked at
// its left and a pane floating below its middle; the guides' look is the
// flat one.  The mouse posts its messages into the thread's queue, the
// cursor where it points; Ctrl comes through the key seam.
struct DocumentDrop : public ::testing::Test {
    enum class Tabs { None, Tabs, Groups };

    std::unique_ptr<CZUDPMDIFrameWnd> frame;
    std::unique_ptr<CZUDPDockingControlBar> docked, floating, joined;
    SHORT ctrl = 0;
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState,
                                   [this](int vk) { return vk == VK_CONTROL ? ctrl : SHORT(0); }};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    trovtest::UserInput mouse{trovtest::UserInput::Delivery::Posted};

    // bGroup: the floating pane floats with a second one beside it.
    void Make(BOOL bAcceptsPanes, Tabs tabs, BOOL bGroup = FALSE)
    {
        CZUDPDockManager::SetGlobalDockMode(128, 1);
        frame = std::make_unique<CZUDPMDIFrameWnd>();
        ASSERT_TRUE(frame->Create(nullptr, "Documents", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        frame->ShowWindow(SW_SHOWNA);
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        frame->m_bPanesAsTabbedDocuments = bAcceptsPanes;
        if (tabs == Tabs::Tabs)
            frame->EnableMDITabs(TRUE);
        else if (tabs == Tabs::Groups)
            frame->EnableMDITabGroups(TRUE);
        docked = MakePane("Docked", 4301);
        ASSERT_TRUE(docked->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        frame->RecalcLayout();
        floating = MakePane("Floating", 4302, bGroup);
        ASSERT_TRUE(floating->FloatBar(CRect(300, 380, 460, 560), ZUDP_DM_MENU, TRUE));
        if (bGroup) {
            joined = MakePane("Joined", 4303, TRUE);
            ASSERT_TRUE(joined->FloatBar(CRect(600, 100, 700, 200), ZUDP_DM_MENU, TRUE));
            auto* pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, floating->GetParentMiniFrame(TRUE));
            ASSERT_NE(nullptr, pGroup);
            const CRect rect = RectOf(floating.get());
            ScopedSeam<BOOL(POINT*)> nearEdge{g_frameworkSeams.cursorPos, [&](POINT* p) {
                                                  *p = CPoint(rect.right - 3, rect.CenterPoint().y);
                                                  return TRUE;
                                              }};
            ASSERT_FALSE(pGroup->DockPaneAtCursor(joined.get()));
        }
        trovtest::PumpPending();
    }
    std::unique_ptr<CZUDPDockingControlBar> MakePane(LPCTSTR lpszName, UINT nID, BOOL bMulti = FALSE)
    {
        auto pPane = std::make_unique<CZUDPDockingControlBar>();
        EXPECT_TRUE(pPane->CreateBar(lpszName, frame.get(), CRect(0, 0, 160, 200), TRUE, nID,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT | (bMulti ? CBRS_FLOAT_MULTI : 0), 0x20,
                                     0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }
    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) {
            frame->m_bClosing = TRUE;
            frame->DestroyWindow();
        }
        for (auto* pPane : {docked.get(), floating.get(), joined.get()})
            if (pPane != nullptr && ::IsWindow(pPane->GetSafeHwnd()))
                pPane->DestroyWindow();
        trovtest::PumpPending();
        docked.reset();
        floating.reset();
        joined.reset();
        frame.reset();
        CZUDPDockManager::SetGlobalDockMode(2);
        g_smartDockingVariant = 0;
    }
    CZUDPSmartDockingManager* Guides() { return frame->GetDockManager()->GetSmartDockingManager(); }
    static CRect RectOf(const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect;
    }
    // The middle of the client area the dock bars leave (the MDI client's).
    CPoint InnerCentre()
    {
        CRect rect = frame->GetDockManager()->GetClientAreaRect();
        frame->ClientToScreen(&rect);
        return rect.CenterPoint();
    }
    std::vector<HWND> MDIChildren() const
    {
        std::vector<HWND> children;
        for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(h)) != nullptr)
                children.push_back(h);
        return children;
    }
};

} // namespace

// The floating pane's frame grabbed by its caption and moved over the MDI
// frame's client area: the central group stands there, with its centre
// when the frame shows its children as tabs (or tab groups) and takes
// panes as documents.  Over the centre the marker lights and the frame
// stays; released there the pane becomes a tabbed document: an MDI child
// that shows it under its own tab, the floating frame gone.  A frame that
// refuses panes as documents, or shows no tabs, offers no centre, and the
// pane released there floats on; so does one released with Ctrl held.
// Nothing else moves: the docked pane keeps its place.
TEST_F(DocumentDrop, ReleaseOnTheLitCentreMakesTheFloatingPaneATabbedDocument)
{
    const struct {
        const char* what;
        BOOL bAccepts;
        Tabs tabs;
        SHORT ctrlAtRelease;
        BOOL bCentre;     // the group offers its centre, which lights under the cursor
        BOOL bDocument;  // the release makes the pane a tabbed document
    } cases[] = {
        {"MDI tabs", TRUE, Tabs::Tabs, 0, TRUE, TRUE},
        {"MDI tab groups", TRUE, Tabs::Groups, 0, TRUE, TRUE},
        {"panes refused as documents", FALSE, Tabs::Tabs, 0, FALSE, FALSE},
        {"no MDI tabs", TRUE, Tabs::None, 0, FALSE, FALSE},
        {"Ctrl held at the release", TRUE, Tabs::Tabs, SHORT(0x8000), TRUE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        Make(c.bAccepts, c.tabs);
        CZUDPMiniFrameWnd* pFloatFrame = floating->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pFloatFrame);
        const HWND hFloatFrame = pFloatFrame->m_hWnd;
        const CRect rectDocked = RectOf(docked.get());
        const size_t nChildren = MDIChildren().size();

        const CRect rectGrab = RectOf(pFloatFrame);
        mouse.Press(CPoint(rectGrab.left + 10, rectGrab.top + 5));
        ASSERT_TRUE(pFloatFrame->IsMovingWithMouse()) << "the press on the caption starts the move";
        mouse.MoveTo(InnerCentre());
        ASSERT_NE(nullptr, Guides());
        ASSERT_TRUE(Guides()->IsShown());
        ASSERT_TRUE(Guides()->IsCentralGroupVisible()) << "the group stands over the client area";
        EXPECT_EQ(c.bCentre, Guides()->GetCentralGroup()->IsCentreEnabled());

        const CPoint ptCentre = trovtest::GuideMarkerCentre(*Guides(), kGuideCentre);
        mouse.MoveTo(ptCentre);
        EXPECT_EQ(c.bCentre ? kGuideCentre : -1, Guides()->m_nMarker);
        EXPECT_EQ(c.bCentre, Guides()->GetMarker(kGuideCentre)->IsHighlighted()) << "the centre lights";
        if (c.bCentre) {
            const CRect rectLit = RectOf(pFloatFrame);
            mouse.MoveTo(ptCentre + CPoint(1, 1));
            EXPECT_EQ(rectLit, RectOf(pFloatFrame)) << "the lit centre stands for the drop: the frame stays";
        }

        ctrl = c.ctrlAtRelease;
        mouse.Release(mouse.Cursor());
        ctrl = 0;
        trovtest::PumpPending();
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_FALSE(Guides()->IsShown()) << "the release hides the guides";
        EXPECT_FALSE(Guides()->GetPlaceMarker().IsShown());
        auto* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, floating->GetParent());
        if (c.bDocument) {
            ASSERT_NE(nullptr, pChild) << "the pane lives in an MDI child";
            EXPECT_EQ(floating.get(), pChild->GetTabbedPane());
            EXPECT_TRUE(floating->IsTabbedDocument());
            EXPECT_TRUE(floating->IsWindowVisible());
            EXPECT_EQ(nChildren + 1, MDIChildren().size());
            CZUDPTabWnd& strip = frame->GetClientArea().GetMDITabs();
            const int iTab = strip.FindTabByWindow(pChild->m_hWnd);
            if (c.tabs == Tabs::Tabs) {
                ASSERT_GE(iTab, 0) << "under a tab of its own";
                CString strLabel;
                strip.GetTabLabelText(iTab, strLabel);
                EXPECT_EQ(CString("Floating"), strLabel);
            }
            EXPECT_FALSE(::IsWindow(hFloatFrame)) << "the emptied floating frame goes";
            EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(4302));
        } else {
            EXPECT_EQ(nullptr, pChild);
            EXPECT_FALSE(floating->IsTabbedDocument());
            EXPECT_EQ(pFloatFrame, floating->GetParentMiniFrame(TRUE)) << "the pane floats on";
            EXPECT_TRUE(::IsWindowVisible(hFloatFrame));
            EXPECT_EQ(nChildren, MDIChildren().size());
        }
        EXPECT_EQ(static_cast<CWnd*>(frame.get()), docked->GetParent());
        EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), docked->GetDockedSide());
        EXPECT_EQ(rectDocked, RectOf(docked.get())) << "the docked pane keeps its place";
    }
}

// Two panes floating side by side in one frame, released on the lit
// centre: each becomes a tabbed document of its own, and the emptied
// frame hides.
TEST_F(DocumentDrop, AGroupReleasedOnTheLitCentreMakesEachPaneADocument)
{
    Make(TRUE, Tabs::Tabs, TRUE);
    CZUDPMiniFrameWnd* pGroup = floating->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pGroup);
    ASSERT_EQ(pGroup, joined->GetParentMiniFrame(TRUE));
    const HWND hGroup = pGroup->m_hWnd;
    const size_t nChildren = MDIChildren().size();
    const CRect rectGrab = RectOf(pGroup);
    mouse.Press(CPoint(rectGrab.left + 10, rectGrab.top + 5));
    mouse.MoveTo(InnerCentre());
    ASSERT_NE(nullptr, Guides());
    mouse.MoveTo(trovtest::GuideMarkerCentre(*Guides(), kGuideCentre));
    ASSERT_EQ(kGuideCentre, Guides()->m_nMarker);
    mouse.Release(mouse.Cursor());
    trovtest::PumpPending();
    for (CZUDPDockingControlBar* pPane : {floating.get(), joined.get()}) {
        auto* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pPane->GetParent());
        ASSERT_NE(nullptr, pChild);
        EXPECT_EQ(pPane, pChild->GetTabbedPane());
        EXPECT_TRUE(pPane->IsTabbedDocument());
        EXPECT_GE(frame->GetClientArea().GetMDITabs().FindTabByWindow(pChild->m_hWnd), 0);
    }
    EXPECT_NE(floating->GetParent(), joined->GetParent()) << "a document each";
    EXPECT_EQ(nChildren + 2, MDIChildren().size());
    // Hidden, not destroyed: the panes' records name its tree as the
    // place they float at.
    EXPECT_FALSE(::IsWindow(hGroup) && ::IsWindowVisible(hGroup)) << "no group floats";
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(4302));
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(4303));
    EXPECT_EQ(nullptr, ::GetCapture());
}
