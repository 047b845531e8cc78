// The gallery's docking panes: panes with their own captions placed along
// the edges of a frame, one active with its close button pressed, one
// inactive with its pin hot, one that may only close.
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"

namespace {

bool MakePane(CZUDPDockingControlBar& pane, CWnd& parent, UINT nID, const CRect& rect, LPCTSTR lpszCaption,
              DWORD dwControlBarStyle, DWORD dwSide)
{
    return pane.CreateBarEx(0, lpszCaption, &parent, rect, TRUE, nID, WS_CHILD | WS_VISIBLE | dwSide, 0x20,
                            dwControlBarStyle) != FALSE;
}

} // namespace

bool ShootDockingPaneSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Docking panes", CRect(40, 40, 600, 420)))
        return false;
    CRect client;
    frame.GetClientRect(&client);
    const DWORD dwAll = ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTOHIDE;
    CZUDPDockingControlBar machines, log, properties;
    if (!MakePane(machines, frame, 301, CRect(0, 0, 180, client.bottom - 120), "Machines", dwAll, CBRS_LEFT) ||
        !MakePane(log, frame, 302, CRect(0, client.bottom - 116, client.right, client.bottom), "Log", dwAll,
                  CBRS_BOTTOM) ||
        !MakePane(properties, frame, 303, CRect(client.right - 160, 0, client.right, client.bottom - 120),
                  "Properties", ZUDP_CBRS_CLOSE | ZUDP_CBRS_DOCK, CBRS_RIGHT))
        return false;
    // The active pane with its close button pressed, the log's pin hot.
    machines.SetActive(TRUE);
    if (CZUDPCaptionButton* pClose = machines.FindCaptionButton(ZUDP_PANE_HIT_CLOSE))
        pClose->m_bPushed = pClose->m_bFocused = TRUE;
    if (CZUDPCaptionButton* pPin = log.FindCaptionButton(ZUDP_PANE_HIT_PIN))
        pPin->m_bFocused = TRUE;
    for (CZUDPDockingControlBar* pPane : {&machines, &log, &properties})
        pPane->SendMessage(WM_NCPAINT);
    pump(200);
    for (CZUDPDockingControlBar* pPane : {&machines, &log, &properties})
        pPane->SendMessage(WM_NCPAINT);
    photograph("docking-pane-active-close-pressed", machines.m_hWnd);
    photograph("docking-pane-inactive-pin-hot", log.m_hWnd);
    photograph("docking-pane-close-only", properties.m_hWnd);
    frame.DestroyWindow();
    return true;
}
