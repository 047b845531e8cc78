#pragma once
// A library frame of 640 x 480 at the screen's origin with six docking
// panes: 101 on the left with 102 below it, 103 on the right with a tabbed
// pane (tabs 121 and 122) below it, and 104 floating.  The saved layout
// values in SixPaneLayoutValues.h are this frame's.  Shared by the tests
// of damaged layouts and the benchmark that loads them.
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"

#include <memory>
#include <vector>

namespace trovtest {

class CSixPaneLayoutPane : public CZUDPDockingControlBar {};

struct SixPaneLayoutFrame {
    static constexpr UINT kPaneIds[] = {101, 102, 103, 104, 121, 122};

    CZUDPFrameWnd frame;
    std::vector<std::unique_ptr<CSixPaneLayoutPane>> panes;
    HWND hTabbed = nullptr;  // the tabbed pane deletes itself with its window

    // FALSE when a window could not be made.
    BOOL Build()
    {
        if (!frame.CreateEx(0, nullptr, "layout", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0))
            return FALSE;
        Dock().EnableDocking(CBRS_ALIGN_ANY);
        frame.RecalcLayout();
        for (UINT nID : kPaneIds) {
            panes.push_back(std::make_unique<CSixPaneLayoutPane>());
            if (!panes.back()->CreateBar("Pane", &frame, CRect(0, 0, 120, 120), TRUE, nID,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F))
                return FALSE;
            panes.back()->SetDockableSides(CBRS_ALIGN_ANY);
        }
        Pane(101)->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE);
        Pane(102)->DockBesidePane(Pane(101), CBRS_ALIGN_BOTTOM);
        Pane(103)->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE);
        auto* pTabbed = new CZUDPTabbedControlBar(TRUE);
        if (!pTabbed->CreateBar("", &frame, CRect(0, 0, 150, 150), TRUE, (UINT)-1, WS_CHILD | WS_VISIBLE | CBRS_LEFT)) {
            delete pTabbed;
            return FALSE;
        }
        hTabbed = pTabbed->GetSafeHwnd();
        pTabbed->AddPaneAsTab(Pane(121), TRUE, FALSE, TRUE);
        pTabbed->AddPaneAsTab(Pane(122), TRUE, FALSE, TRUE);
        pTabbed->DockBesidePane(Pane(103), CBRS_ALIGN_BOTTOM);
        Pane(104)->FloatBar(CRect(300, 100, 500, 300), ZUDP_DM_MENU, TRUE);
        frame.RecalcLayout();
        return TRUE;
    }
    ~SixPaneLayoutFrame()
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
    }

    CZUDPDockManager& Dock() { return *frame.GetDockManager(); }
    CSixPaneLayoutPane* Pane(UINT nID)
    {
        for (size_t i = 0; i < panes.size(); ++i)
            if (kPaneIds[i] == nID)
                return panes[i].get();
        return nullptr;
    }

    // The load a frame's start-up makes: the layout is applied only when it
    // was read whole; then what the load posted is dispatched and the frame
    // laid out.  TRUE when the layout was read.
    template <typename Pump>
    BOOL Load(LPCTSTR lpszProfile, Pump pumpPending)
    {
        const BOOL bRead = Dock().LoadState(lpszProfile, 0);
        if (bRead)
            Dock().ApplyLoadedState();
        pumpPending();
        frame.RecalcLayout();
        return bRead;
    }
};

} // namespace trovtest
