// The MDI child frame's own behaviour: its caption drawn by the visual
// manager (only while it shows a caption of its own), the manager change,
// its size limits in full-screen mode, its print preview (recorded on the
// MDI frame, which ends it on closing) and the docking rule of its bars.
#include "framework/win/PreviewView.h"
#include "tests/common/FakePrinterWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPPrintPreviewView.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const DWORD kChildClassic = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
const DWORD kChildTabbed = kChildClassic & ~WS_SYSMENU;

std::vector<UINT> CaptionButtonsOf(CZUDPFrameImpl& impl)
{
    std::vector<UINT> hits;
    for (POSITION pos = impl.GetCaptionButtons().GetHeadPosition(); pos != nullptr;)
        hits.push_back(static_cast<CZUDPFrameCaptionButton*>(impl.GetCaptionButtons().GetNext(pos))->GetHitCode());
    return hits;
}

// An MDI frame on screen; children are made by the tests.
class MdiChildFrameTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    void TearDown() override
    {
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
    }
    BOOL MakeFrame()
    {
        if (!frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)))
            return FALSE;
        frame.ShowWindow(SW_SHOWNA);
        return TRUE;
    }
    CZUDPMDIChildWnd* Add(const char* title, DWORD style, CRect rect = CRect(10, 10, 330, 250))
    {
        children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        CZUDPMDIChildWnd* pChild = children.back().get();
        if (!pChild->Create(nullptr, title, style, rect, &frame))
            return nullptr;
        trovtest::PumpPending();   // the manager change the child posts itself
        return pChild;
    }

    CZUDPMDIFrameWnd frame;
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> children;
};

} // namespace

// A classic child takes the manager's caption: its buttons, its painting
// and its hit codes.  A maximized child and a child in a tab group show no
// caption of their own: the manager paints none for them and the top of
// their view stays client area.
TEST_F(MdiChildFrameTest, OnlyACaptionTheChildShowsIsTheManagers)
{
    uitest::RecordingManagerScope manager;
    manager->answers["UsesCustomCaption"] = TRUE;
    ASSERT_TRUE(MakeFrame());
    struct Case {
        const char* what;
        bool maximized;
        bool tabGroups;
        std::vector<UINT> buttons;
        int paints;
    } const cases[] = {
        {"classic", false, false, {19, 26, 27}, 1},
        {"maximized", true, false, {19, 26, 27}, 0},
        {"in a tab group", false, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tabGroups)
            frame.EnableMDITabGroups(TRUE);
        CZUDPMDIChildWnd* pChild = Add(c.what, kChildClassic);
        ASSERT_NE(nullptr, pChild);
        if (c.maximized)
            frame.MDIMaximize(pChild);
        trovtest::PumpPending();
        CZUDPFrameImpl& impl = pChild->GetFrameImpl();
        EXPECT_EQ(c.buttons, CaptionButtonsOf(impl));

        manager->Clear();
        pChild->SendMessage(WM_NCPAINT, 1);
        EXPECT_EQ(c.paints, manager->Count("DrawCustomFrameNonClient"));

        // Just inside the top of the client area: the view's, whatever the
        // caption band would have been.
        CRect rectClient;
        pChild->GetClientRect(&rectClient);
        CPoint ptTop(rectClient.CenterPoint().x, rectClient.top + 2);
        pChild->ClientToScreen(&ptTop);
        EXPECT_EQ(LRESULT(HTCLIENT), pChild->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptTop.x, ptTop.y)));
        if (!c.maximized && !c.tabGroups) {
            CRect rectWindow;
            pChild->GetWindowRect(&rectWindow);
            CRect rectCaption;
            impl.GetCaptionRect(rectCaption);
            const CPoint ptCaption = rectWindow.TopLeft() + CPoint(rectCaption.CenterPoint().x - 40, rectCaption.CenterPoint().y);
            EXPECT_EQ(LRESULT(HTCAPTION), pChild->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
        }
        pChild->DestroyWindow();
        if (c.tabGroups)
            frame.EnableMDITabGroups(FALSE);
    }
}

// A manager that no longer draws captions takes the child's caption
// buttons away; in a tab group the change leaves the child alone.
TEST_F(MdiChildFrameTest, TheManagerChangeFollowsTheCaptionMode)
{
    uitest::RecordingManagerScope manager;
    manager->answers["UsesCustomCaption"] = TRUE;
    ASSERT_TRUE(MakeFrame());
    CZUDPMDIChildWnd* pChild = Add("classic", kChildClassic);
    ASSERT_NE(nullptr, pChild);
    ASSERT_EQ((std::vector<UINT>{19, 26, 27}), CaptionButtonsOf(pChild->GetFrameImpl()));

    manager->answers["UsesCustomCaption"] = FALSE;
    pChild->SendMessage(ZUDM_CHANGEVISUALMANAGER);
    EXPECT_TRUE(CaptionButtonsOf(pChild->GetFrameImpl()).empty());

    manager->answers["UsesCustomCaption"] = TRUE;
    frame.EnableMDITabGroups(TRUE);
    manager->Clear();
    pChild->SendMessage(ZUDM_CHANGEVISUALMANAGER);
    EXPECT_TRUE(CaptionButtonsOf(pChild->GetFrameImpl()).empty());
    EXPECT_EQ(0, manager->Count("DrawCustomFrameNonClient"));
}

// In full-screen mode a classic child maximizes to the frame's full-screen
// size; with MDI tabs, and outside the mode, Windows' limits stand.
TEST_F(MdiChildFrameTest, FullScreenLimitsApplyToClassicChildrenOnly)
{
    ASSERT_TRUE(MakeFrame());
    CZUDPMDIChildWnd* pChild = Add("child", kChildClassic);
    ASSERT_NE(nullptr, pChild);
    CZUDPFullScreenImpl& full = frame.GetFrameImpl().m_FullScreen;
    // Windows' limits as they arrive with the message.
    const CSize sizeWindows(3, 4);
    auto maxTrack = [&] {
        MINMAXINFO mmi = {};
        mmi.ptMaxTrackSize = CPoint(sizeWindows);
        pChild->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        return CSize(mmi.ptMaxTrackSize);
    };
    EXPECT_EQ(sizeWindows, maxTrack()) << "outside the mode";

    ASSERT_TRUE(full.EnterFullScreen(&frame));
    EXPECT_EQ(full.m_rectFullScreenWindow.Size(), maxTrack());
    frame.EnableMDITabs(TRUE);
    EXPECT_EQ(sizeWindows, maxTrack()) << "the tabs lay the children out";
    frame.EnableMDITabs(FALSE);
    full.LeaveFullScreen(&frame);
    EXPECT_EQ(sizeWindows, maxTrack());
}

// Leaving full-screen mode, an MDI frame in tab-groups mode brings its
// groups up to date with its children: a child hidden meanwhile (a hide the
// client area was not told of) loses its tab.
TEST_F(MdiChildFrameTest, LeavingFullScreenBringsTheTabGroupsUpToDate)
{
    ASSERT_TRUE(MakeFrame());
    frame.EnableMDITabGroups(TRUE);
    CZUDPMDIChildWnd* a = Add("a", kChildTabbed);
    CZUDPMDIChildWnd* b = Add("b", kChildTabbed);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    trovtest::PumpPending();
    CZUDPTabWnd* pGroup = b->GetTabGroup();
    ASSERT_NE(nullptr, pGroup);
    ASSERT_EQ(2, pGroup->GetTabCount());
    CZUDPFullScreenImpl& full = frame.GetFrameImpl().m_FullScreen;
    ASSERT_TRUE(full.EnterFullScreen(&frame));
    ::ShowWindow(b->GetSafeHwnd(), SW_HIDE);
    ASSERT_GE(pGroup->FindTabByWindow(b->GetSafeHwnd()), 0) << "nothing told the area yet";

    full.LeaveFullScreen(&frame);
    EXPECT_LT(pGroup->FindTabByWindow(b->GetSafeHwnd()), 0) << "the hidden child kept its tab";
    EXPECT_EQ(nullptr, b->GetTabGroup());
    EXPECT_GE(pGroup->FindTabByWindow(a->GetSafeHwnd()), 0);
}

namespace {

class CMdiPreviewView : public CView {
public:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
};

// A classic child with a docked toolbar of its own and a view.
struct MdiPreviewChild {
    CZUDPMDIChildWnd child;
    CZUDPToolBar* toolbar = new CZUDPToolBar;
    CMdiPreviewView* view = new CMdiPreviewView;

    BOOL Make(CZUDPMDIFrameWnd& frame)
    {
        if (!child.Create(nullptr, "document", kChildClassic, CRect(0, 0, 500, 400), &frame))
            return FALSE;
        if (!toolbar->CreateBar(&child, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE821))
            return FALSE;
        child.RegisterBar(toolbar);
        if (!view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &child, AFX_IDW_PANE_FIRST))
            return FALSE;
        child.SetActiveView(view, FALSE);
        child.RecalcLayout();
        return TRUE;
    }
    ~MdiPreviewChild()
    {
        if (::IsWindow(child.m_hWnd))
            child.DestroyWindow();
        delete toolbar;
        delete view;
    }
    BOOL StartPreview() { return view->OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)); }
    BOOL InPreview() const { return dynamic_cast<CZUDPPrintPreviewView*>(child.GetActiveView()) != nullptr; }
};

} // namespace

// A child's print preview hides the child's bars and is recorded on the
// MDI frame; closing the frame then ends the preview (bars back, frame and
// child open), and so does opening another document window.
TEST_F(MdiChildFrameTest, AChildsPreviewEndsWhenTheFrameClosesOrAWindowOpens)
{
    trovtest::FakePrinter printer;
    ASSERT_TRUE(MakeFrame());
    MdiPreviewChild doc;
    ASSERT_TRUE(doc.Make(frame));
    ASSERT_TRUE(doc.toolbar->IsWindowVisible());
    const INT_PTR nFrameBars = frame.GetDockManager()->GetBarList().GetCount();

    ASSERT_TRUE(doc.StartPreview());
    ASSERT_TRUE(doc.InPreview());
    EXPECT_EQ(&doc.child, frame.m_pPrintPreviewChild);
    EXPECT_FALSE(doc.toolbar->IsWindowVisible()) << "the child's bars hide";
    EXPECT_TRUE(doc.child.GetDockManager()->IsPrintPreviewValid());
    // The preview's toolbar shows at the top of the child, the pages fill
    // the rest.
    auto* pPreview = dynamic_cast<CZUDPPrintPreviewView*>(doc.child.GetActiveView());
    ASSERT_NE(nullptr, pPreview);
    ASSERT_TRUE(::IsWindow(pPreview->m_wndToolBar.GetSafeHwnd()));
    EXPECT_TRUE(pPreview->m_wndToolBar.IsWindowVisible());
    auto inChild = [&](CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(&rect);
        doc.child.ScreenToClient(&rect);
        return rect;
    };
    CRect rectClient;
    doc.child.GetClientRect(&rectClient);
    const CRect rectBar = inChild(pPreview->m_wndToolBar);
    const CRect rectView = inChild(*pPreview);
    EXPECT_EQ(rectClient.top, rectBar.top);
    EXPECT_GT(rectBar.Height(), 0);
    EXPECT_EQ(rectBar.bottom, rectView.top) << "the pages begin below the preview's toolbar";
    EXPECT_EQ(rectClient.bottom, rectView.bottom);
    EXPECT_EQ(rectClient.Width(), rectView.Width());

    frame.SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(frame.m_hWnd));
    ASSERT_TRUE(::IsWindow(doc.child.m_hWnd));
    EXPECT_FALSE(doc.InPreview());
    EXPECT_EQ(doc.view, doc.child.GetActiveView());
    EXPECT_EQ(nullptr, frame.m_pPrintPreviewChild);
    EXPECT_TRUE(doc.toolbar->IsWindowVisible()) << "and come back";
    EXPECT_FALSE(doc.child.GetDockManager()->IsPrintPreviewValid());
    EXPECT_EQ(nFrameBars, frame.GetDockManager()->GetBarList().GetCount())
        << "the MDI frame keeps no bar of the ended preview";

    ASSERT_TRUE(doc.StartPreview());
    ASSERT_EQ(&doc.child, frame.m_pPrintPreviewChild);
    ASSERT_NE(nullptr, Add("another", kChildClassic));
    EXPECT_FALSE(doc.InPreview()) << "a new document window ends the preview";
    EXPECT_EQ(nullptr, frame.m_pPrintPreviewChild);
    EXPECT_TRUE(::IsWindow(frame.m_hWnd));
}

// Bars docked in a document window: floating is taken away unless allowed
// for MDI children; a bar that can dock or float may dock on any side and
// goes into the child's dock bar, any other is only listed.
TEST_F(MdiChildFrameTest, BarsOfAChildDockWithoutFloating)
{
    ASSERT_TRUE(MakeFrame());
    CZUDPMDIChildWnd* pChild = Add("bars", kChildClassic);
    ASSERT_NE(nullptr, pChild);
    auto* pTop = new CZUDPDockBar;   // deletes itself with its window
    ASSERT_TRUE(pTop->Create(CBRS_ALIGN_TOP, CRect(), pChild, 0));
    pChild->RegisterBar(pTop);
    struct Case {
        const char* what;
        DWORD controlStyle;
        BOOL floatingAllowed;
        DWORD styleAfter;
        DWORD sidesAfter;
        bool docked;   // in the dock bar; otherwise only in the bar list
    } const cases[] = {
        {"floats and docks", ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK, FALSE, ZUDP_CBRS_DOCK, CBRS_ALIGN_ANY, true},
        {"floats only", ZUDP_CBRS_FLOAT, FALSE, 0, 0, false},
        {"floats, allowed", ZUDP_CBRS_FLOAT, TRUE, ZUDP_CBRS_FLOAT, CBRS_ALIGN_ANY, true},
        {"neither", ZUDP_CBRS_CLOSE, FALSE, ZUDP_CBRS_CLOSE, 0, false},
    };
    const BOOL bWasAllowed = CZUDPMDIChildWnd::m_bEnableFloatingBarsInMDIChild;
    UINT nID = 0xE830;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZUDPMDIChildWnd::m_bEnableFloatingBarsInMDIChild = c.floatingAllowed;
        auto pBar = std::make_unique<CZUDPToolBar>();
        ASSERT_TRUE(pBar->CreateBar(pChild, WS_CHILD | WS_VISIBLE | CBRS_TOP, nID++));
        pBar->SetDockableSides(0);
        pBar->SetControlBarStyle(c.controlStyle);
        CZUDPFrameDockSite* pSite = pChild;   // the rule holds through the site too
        pSite->DockBarAtSite(pBar.get(), 0, nullptr);
        EXPECT_EQ(c.styleAfter, pBar->GetControlBarStyle());
        EXPECT_EQ(c.sidesAfter, pBar->GetDockableSides());
        if (c.docked) {
            EXPECT_EQ(pTop, pBar->GetParentDockBar());
            pTop->RemoveControlBar(pBar.get());
        } else {
            EXPECT_NE(nullptr, pChild->GetDockManager()->GetBarList().Find(pBar.get()));
            pChild->UnregisterBar(pBar.get());
        }
        pBar->DestroyWindow();
    }
    CZUDPMDIChildWnd::m_bEnableFloatingBarsInMDIChild = bWasAllowed;
}

// Escape on its way from the child up to its frame, while the child's tab
// is dragged (its group holds the mouse), cancels the drag; without a drag
// the key goes on as usual.
TEST_F(MdiChildFrameTest, EscapeCancelsADragOfTheChildsTab)
{
    ASSERT_TRUE(MakeFrame());
    frame.EnableMDITabGroups(TRUE);
    CZUDPMDIChildWnd* pChild = Add("dragged", kChildTabbed);
    ASSERT_NE(nullptr, pChild);
    CZUDPTabWnd* pGroup = pChild->GetTabGroup();
    ASSERT_NE(nullptr, pGroup);
    MSG msg = {pChild->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};

    pGroup->SetCapture();
    ASSERT_EQ(pGroup->m_hWnd, ::GetCapture());
    CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg);
    trovtest::PumpPending();
    EXPECT_NE(pGroup->m_hWnd, ::GetCapture()) << "the drag ended";

    ::SetCapture(frame.m_hWnd);   // someone else's drag is left alone
    CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg);
    trovtest::PumpPending();
    EXPECT_EQ(frame.m_hWnd, ::GetCapture());
    ::ReleaseCapture();
}

// A child that counts the layouts of its docked bars that run as a
// sizing drag proposes a size.
class CSizingCountChild : public CZUDPMDIChildWnd {
public:
    int layoutsWhileSizing = 0;

protected:
    void RepositionChildren() override
    {
        const MSG* pMsg = CWnd::GetCurrentMessage();
        if (pMsg != nullptr && pMsg->message == WM_SIZING)
            ++layoutsWhileSizing;
        CZUDPMDIChildWnd::RepositionChildren();
    }
};

// The user drags a classic child's right border: each proposed size that
// differs lays the child's docked bars out as it comes.
TEST_F(MdiChildFrameTest, DraggingTheChildsBorderLaysItsBarsOutAsTheSizeChanges)
{
    ASSERT_TRUE(MakeFrame());
    CSizingCountChild child;
    ASSERT_TRUE(child.Create(nullptr, "doc", kChildClassic, CRect(10, 10, 330, 250), &frame));
    trovtest::PumpPending();
    CRect before;
    child.GetWindowRect(&before);

    trovtest::PostBorderDrag(child.m_hWnd, HTRIGHT, CPoint(before.right - 2, before.CenterPoint().y), CSize(10, 0), 3);
    trovtest::PumpPending();
    CRect after;
    child.GetWindowRect(&after);
    EXPECT_GT(after.Width(), before.Width()) << "the drag sized the child";
    EXPECT_GE(child.layoutsWhileSizing, 2);
    child.DestroyWindow();
}
