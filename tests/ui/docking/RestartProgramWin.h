#pragma once
// A program of the docking tests that the user closes and starts again: its
// main frame (a single-document or an MDI frame of the library) made from
// its resources at the same place at every start, its panes and toolbars
// made by its start-up, its state kept by the workspace; and the points a
// user's mouse goes to on it (a caption, a caption's button, a pinned
// pane's button on its strip, a toolbar's gripper).
#include "res/ui/docking.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/DockBars.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trovtest {

inline CRect WindowRectOf(const CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}

// The program's main frame (a single-document or an MDI frame of the
// library), made from its resources at the same place at every start; its
// start-up makes panes and docks them as the case says, as the frame's
// window is made.
template <class TFrameBase>
class CRestartFrameOf : public TFrameBase {
public:
    using StartUp = std::function<bool(CRestartFrameOf&)>;
    // The frame opens at `origin` on the screen at a first start; at the
    // next ones the workspace puts it back where the last close left it.
    explicit CRestartFrameOf(StartUp startUp, CPoint origin = CPoint(0, 0))
        : m_startUp(std::move(startUp)), m_origin(origin)
    {
    }

    // A docking pane of the frame (floating until docked); by default it
    // may float, be pinned away, dock and close (ZUDP_CBRS_*).  A bar style
    // may be added (CBRS_FLOAT_MULTI: it floats with other panes).
    CZUDPDockingControlBar* MakePane(UINT nID, const char* title, CSize size, DWORD dwControlBarStyle = 0x0F,
                                     DWORD dwBarStyle = 0)
    {
        m_panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        CZUDPDockingControlBar& pane = *m_panes.back();
        if (!pane.CreateBar(title, this, CRect(CPoint(0, 0), size), TRUE, nID,
                            WS_CHILD | WS_VISIBLE | CBRS_LEFT | dwBarStyle, 0x20, dwControlBarStyle))
            return nullptr;
        pane.SetDockableSides(CBRS_ALIGN_ANY);
        return &pane;
    }
    // The frame's dock bars, one at each side, for its toolbars.
    bool MakeDockBars() { return trovtest::AddDockBars(*this); }
    // A toolbar of the frame with a gripper and two text buttons,
    // dockable at every side (floating until docked).
    CZUDPToolBar* MakeToolBar(UINT nID, const char* title)
    {
        m_toolBars.push_back(std::make_unique<CZUDPToolBar>());
        CZUDPToolBar& bar = *m_toolBars.back();
        if (!bar.CreatePane(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, CRect(0, 0, 10, 10), this, nID,
                            ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE))
            return nullptr;
        bar.SetWindowText(title);
        bar.SetDockableSides(CBRS_ALIGN_ANY);
        for (const char* caption : {"Zoom", "Refresh"}) {
            auto* pButton = new CZUDPToolbarButton(0x8000 + (nID & 0xFF) * 16 + UINT(bar.GetCount()), -1, caption,
                                                   FALSE, TRUE);
            pButton->showText = TRUE;
            if (bar.InsertButton(pButton) < 0)
                delete pButton;
        }
        bar.RecalcLayoutNow();
        return &bar;
    }
    CZUDPToolBar* ToolBar(UINT nID)
    {
        for (auto& bar : m_toolBars)
            if (UINT(bar->GetDlgCtrlID()) == nID)
                return bar.get();
        return nullptr;
    }
    CZUDPDockingControlBar* Pane(UINT nID)
    {
        for (auto& pane : m_panes)
            if (UINT(pane->GetDlgCtrlID()) == nID)
                return pane.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<CZUDPDockingControlBar>>& Panes() const { return m_panes; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.x = m_origin.x;
        cs.y = m_origin.y;
        cs.cx = 1000;
        cs.cy = 700;
        return TFrameBase::PreCreateWindow(cs);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = TFrameBase::WindowProc(message, wParam, lParam);
        if (message != WM_CREATE || lResult == -1)
            return lResult;
        this->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        return m_startUp(*this) ? 0 : -1;
    }

private:
    StartUp m_startUp;
    CPoint m_origin;
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> m_panes;
    std::vector<std::unique_ptr<CZUDPToolBar>> m_toolBars;
};
using CRestartFrame = CRestartFrameOf<CZUDPFrameWnd>;
using CRestartMDIFrame = CRestartFrameOf<CZUDPMDIFrameWnd>;

inline std::string SideName(DWORD dwSide)
{
    switch (dwSide & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        return "left";
    case CBRS_ALIGN_TOP:
        return "top";
    case CBRS_ALIGN_RIGHT:
        return "right";
    case CBRS_ALIGN_BOTTOM:
        return "bottom";
    default:
        return "no side";
    }
}

// A point on a docked pane's caption.
inline CPoint CaptionPoint(const CZUDPDockingControlBar& pane)
{
    const CRect rect = WindowRectOf(pane);
    return CPoint(rect.left + 40, rect.top + pane.GetCaptionHeight() / 2 + 1);
}

// A point on the caption of the floating frame a pane floats in.
inline CPoint FloatingCaptionPoint(CZUDPDockingControlBar& pane)
{
    CZUDPMiniFrameWnd* pFrame = pane.GetParentMiniFrame(TRUE);
    if (pFrame == nullptr)
        return CPoint(-1000, -1000);
    CRect rectCaption;
    pFrame->GetCaptionRect(rectCaption);
    return WindowRectOf(*pFrame).TopLeft() + rectCaption.CenterPoint() - CSize(20, 0);
}

// The mouse moved with the button held, in even steps from where it is
// (UserInput, or any hand with its Cursor and MoveTo).
template <class TInput>
void MoveInSteps(TInput& input, CPoint ptTo, int nSteps = 6)
{
    const CPoint ptFrom = input.Cursor();
    for (int i = 1; i <= nSteps; ++i)
        input.MoveTo(CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / nSteps, ptFrom.y + (ptTo.y - ptFrom.y) * i / nSteps));
}

// A point on a docked toolbar's gripper, left of its buttons.
inline CPoint GripperPoint(CZUDPToolBar& bar)
{
    const CRect rectBar = WindowRectOf(bar);
    CRect rectClient;
    bar.GetClientRect(&rectClient);
    bar.ClientToScreen(&rectClient);
    return CPoint((rectBar.left + rectClient.left) / 2, rectBar.CenterPoint().y);
}

// A point on the caption of the floating frame a toolbar floats in.
inline CPoint FloatingCaptionPoint(CZUDPToolBar& bar)
{
    CZUDPMiniFrameWnd* pFrame = bar.GetParentMiniFrame(TRUE);
    if (pFrame == nullptr)
        return CPoint(-1000, -1000);
    CRect rectCaption;
    pFrame->GetCaptionRect(rectCaption);
    return WindowRectOf(*pFrame).TopLeft() + rectCaption.CenterPoint();
}

// The middle of a pane's caption button (the pin, the close button).
inline CPoint CaptionButtonPoint(CZUDPDockingControlBar& pane, int nHit)
{
    CZUDPCaptionButton* pButton = pane.FindCaptionButton(nHit);
    if (pButton == nullptr)
        return CPoint(-1000, -1000);
    return WindowRectOf(pane).TopLeft() + pButton->GetRect().CenterPoint();
}


// The middle of the button of a pinned-away pane on its strip.
inline CPoint StripButtonPoint(CZUDPDockingControlBar& pane)
{
    CZUDPAutoHideToolBar* pStrip = pane.GetAutoHideStrip();
    return pStrip != nullptr ? WindowRectOf(*pStrip).CenterPoint() : CPoint(-1000, -1000);
}

// A program with MDI children keeps their arrangement with the rest of its
// state: saved as its frame closes, put back as its frame is made.
class CMDIWorkspaceApp : public CWorkspaceApp {
public:
    using CWorkspaceApp::CWorkspaceApp;
    void OnBeforeSaveState() override
    {
        if (auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, AfxGetMainWnd()))
            pFrame->SaveMDIState(nullptr);
    }
};

// A right click in the middle of a window, as the system delivers it.
inline void RightClick(HWND hWnd, CPoint ptClient)
{
    PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, hWnd, ptClient);
    PostMouse(WM_RBUTTONUP, 0, hWnd, ptClient);
}

} // namespace trovtest
