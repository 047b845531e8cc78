// The gallery's pane shown as a tabbed document: an MDI frame with MDI tabs
// at the top, one ordinary document and the "Machines" docking pane turned
// into an MDI child of its own, active, without its caption.
#include "tests/shot/GallerySheets.h"

#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include <memory>

namespace {

// WS_OVERLAPPEDWINDOW brings WS_SYSMENU with it, so the mask takes that bit out again: the child
// keeps its caption and sizing border but has no system menu or close button.
const DWORD kPaneDocumentTabbedChild = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;

// A pane whose content is a list of machines.
class CMachinesPane : public CZUDPDockingControlBar {
public:
    // Needs the bar's window, since the list box becomes its child, so it runs after CreateBar.
    // The list takes the client size of that moment; WindowProc keeps the two in step from then
    // on.
    BOOL Fill()
    {
        CRect rect;
        GetClientRect(&rect);
        m_hList = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0, 0, rect.Width(),
                                    rect.Height(), m_hWnd, (HMENU)(UINT_PTR)1, ::GetModuleHandleA(nullptr), nullptr);
        if (m_hList == nullptr)
            return FALSE;
        ::SendMessageA(m_hList, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
        for (const char* line : {"192.168.1.20   Press line 1", "192.168.1.21   Press line 2",
                                 "192.168.1.30   Packing", "192.168.1.31   Palletizer"})
            ::SendMessageA(m_hList, LB_ADDSTRING, 0, (LPARAM)line);
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_SIZE can arrive while the bar is still being created, before Fill has made the list,
        // hence the null check.
        if (message == WM_SIZE && m_hList != nullptr)
            ::MoveWindow(m_hList, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
    }
    HWND m_hList = nullptr;
};

} // namespace

// Once a step fails, ok stays false and the later steps are skipped, but the frame is still
// destroyed at the end.
bool ShootPaneDocumentSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPMDIFrameWnd frame;
    if (!frame.Create(nullptr, "Pane as a document", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 620, 420)))
        return false;
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    frame.m_bPanesAsTabbedDocuments = TRUE;
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd document;
    CMachinesPane pane;
    bool ok = document.Create(nullptr, "Event log", kPaneDocumentTabbedChild, CFrameWnd::rectDefault, &frame) &&
              pane.CreateBar("Machines", &frame, CRect(0, 0, 180, 200), TRUE, 4201,
                             WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F) &&
              pane.Fill();
    if (ok) {
        pane.SetDockableSides(CBRS_ALIGN_ANY);
        ok = pane.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) != FALSE;
    }
    if (ok) {
        frame.RecalcLayout();
        pump(200);
        pane.ConvertToTabbedDocument(TRUE);
        pump(200);
        // After the conversion the pane must sit inside an MDI child; the activation below hands
        // that parent, not the pane, to the frame.
        ok = pane.IsTabbedDocument() && DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pane.GetParent()) != nullptr;
    }
    if (ok) {
        frame.MDIActivate(pane.GetParent());
        pump(200);
        photograph("mdi-pane-tabbed-document", frame.m_hWnd);
    }
    frame.m_bClosing = TRUE;
    // The windows go here, while the frame, document and pane objects are still in scope.
    frame.DestroyWindow();
    return ok;
}
