/*
 * Stands an Outlook bar up in a real popup frame and puts the cursor under the test's control.
 * Make has to succeed before pages, tabs or sizes are asked for, since those work on the windows
 * it creates. Pages stay owned here while the bar shows them as tabs.
 */
#include "tests/ui/ribbon/OutlookBarTestFixture.h"

#include "ui/docking/ZUDPDockManager.h"

namespace trovtest {

OutlookBarSite::OutlookBarSite()
    : m_cursorSeam(g_frameworkSeams.cursorPos,
                   [this](POINT* p) {
                       *p = cursor;
                       return TRUE;
                   }),
      m_setCursorSeam(g_frameworkSeams.setCursorPos, [this](int x, int y) {
          // Only recorded: cursor keeps its value, so a later position query still answers what
          // the test set.
          cursorSetTo = CPoint(x, y);
          return TRUE;
      })
{
}

OutlookBarSite::~OutlookBarSite()
{
    // The windows go while the members and both seams still exist; the pump then delivers what was
    // posted.
    if (::IsWindow(m_frame.GetSafeHwnd()))
        m_frame.DestroyWindow();
    Pump();
}

bool OutlookBarSite::Make(BOOL bNavigationPane, int nPages, const CRect& rect, DWORD dwControlBarStyle)
{
    if (!m_frame.CreateEx(0, nullptr, "outlook", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 600), nullptr, 0))
        return false;
    m_frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    m_bar.SetNavigationPaneMode(bNavigationPane);
    if (!m_bar.CreateOutlookBar("Shortcuts", &m_frame, rect, kOutlookBarId, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                dwControlBarStyle))
        return false;
    m_bar.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < nPages; ++i) {
        CString strLabel;
        strLabel.Format("Page %d", i + 1);
        if (AddPage(strLabel) == nullptr)
            return false;
    }
    return true;
}

CWnd* OutlookBarSite::AddPage(const CString& strLabel)
{
    auto page = std::make_unique<CWnd>();
    // Counts only the pages kept, so the third gets 0x7302 and a failed one uses up no id.
    const UINT nID = kOutlookFirstPageId + UINT(m_pages.size());
    if (!page->CreateEx(0, AfxRegisterWndClass(0), strLabel, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_bar, nID))
        return nullptr;
    if (Wnd().AppendTab(page.get(), strLabel, -1, TRUE) < 0)
        return nullptr;
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

void OutlookBarSite::SizeBar(int cx, int cy)
{
    m_bar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OutlookBarSite::Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

CRect OutlookBarSite::TabRect(int iTab)
{
    CRect rect;
    if (!Wnd().GetTabRectAt(iTab, rect))
        rect.SetRectEmpty();
    return rect;
}

bool OutlookBarSite::Shown(const CWnd* pWnd)
{
    // Reads the style bit alone: unlike IsWindowVisible, it stays true under a hidden parent.
    return pWnd != nullptr && (::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

} // namespace trovtest
