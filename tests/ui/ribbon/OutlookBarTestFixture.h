#pragma once
// An Outlook bar in a library frame, for the tests of the bar, its
// navigation window, its pages and the options dialog.  The frame is a
// borderless popup at the screen's origin, so its client coordinates are
// screen coordinates; the bar stands where the test puts it.  Pages are
// plain child windows (wrapped by the bar in its wrapper panes) unless a
// test adds windows of its own.  The cursor is a seam the test moves.
#include "framework/Seam.h"
#include "framework/String.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Wnd.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <memory>
#include <vector>

namespace trovtest {

// The first control id of the fixture's pages.
constexpr UINT kOutlookFirstPageId = 0x7300;
constexpr UINT kOutlookBarId = 0x7200;

// An Outlook bar that records what its hooks were told.
class CRecordingOutlookBar : public CZUDPOutlookBar {
public:
    std::vector<int> activeTabChanges;  // OnActiveTabChanged, in order
    std::vector<BOOL> scrolls;          // OnScroll's direction, in order
    void OnActiveTabChanged(int nNewTab) override { activeTabChanges.push_back(nNewTab); }
    void OnScroll(BOOL bDown) override { scrolls.push_back(bDown); }
};

class OutlookBarSite {
public:
    OutlookBarSite();
    ~OutlookBarSite();
    OutlookBarSite(const OutlookBarSite&) = delete;
    OutlookBarSite& operator=(const OutlookBarSite&) = delete;

    // Makes the bar at the rectangle (frame client coordinates) in the
    // look asked for, with nPages pages labelled "Page 1", "Page 2", ...
    // The control-bar style 0 makes a bar that cannot float.
    bool Make(BOOL bNavigationPane, int nPages, const CRect& rect = CRect(0, 0, 200, 400),
              DWORD dwControlBarStyle = 0);
    // Appends a page (a plain child window with the next page id).
    CWnd* AddPage(const CString& strLabel);
    // Moves and sizes the bar (its navigation window follows).
    void SizeBar(int cx, int cy);

    CZUDPFrameWnd& Frame() { return m_frame; }
    CRecordingOutlookBar& Bar() { return m_bar; }
    CZUDPOutlookWnd& Wnd() { return *m_bar.GetOutlookWnd(); }
    CWnd* Page(int i) { return m_pages[size_t(i)].get(); }
    int PageCount() const { return int(m_pages.size()); }
    // Where the cursor is, screen coordinates (the seam answers it).
    CPoint cursor{-1000, -1000};
    // Where setCursorPos last put the cursor ((-1, -1) before).
    CPoint cursorSetTo{-1, -1};

    // Runs posted messages.
    static void Pump();
    // A tab's button rectangle in the navigation window.
    CRect TabRect(int iTab);
    // The window's client point as an lParam.
    static LPARAM PointParam(CPoint pt) { return MAKELPARAM(pt.x, pt.y); }
    // Whether a window is shown (its own style bit).
    static bool Shown(const CWnd* pWnd);

private:
    CZUDPFrameWnd m_frame;
    CRecordingOutlookBar m_bar;
    std::vector<std::unique_ptr<CWnd>> m_pages;
    ScopedSeam<BOOL(POINT*)> m_cursorSeam;
    ScopedSeam<BOOL(int, int)> m_setCursorSeam;
};

} // namespace trovtest
