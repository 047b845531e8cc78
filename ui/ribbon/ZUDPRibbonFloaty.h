#pragma once
// CZUDPRibbonFloaty: the ribbon's floating mini toolbar.  A ribbon panel
// menu whose bar is in floaty mode and whose panel shows copies of ribbon
// elements in one toolbar row; shown near the cursor, it fades as the
// cursor moves away and closes itself beyond a distance.  Shown together
// with a context menu it stays opaque, without its timer, until one of its
// elements is clicked.
//
// One floaty is on screen at a time: it publishes itself in
// g_activeFloaty (ZUDPPopupMenu.h) when its window is made, a new floaty
// closes the old one, and the pointer is cleared by the floaty it
// designates when that one goes.  Keys and wheel turns close it through
// the frame's handling of popups with a separate shadow window.
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

class CZUDPRibbonFloaty : public CZUDPRibbonPanelMenu {
    DECLARE_DYNCREATE(CZUDPRibbonFloaty)
public:
    // An empty floaty; a floaty already on screen is closed.
    CZUDPRibbonFloaty();
    ~CZUDPRibbonFloaty() override;

    // The fading timer and its period.
    enum { kFadeTimer = 1, kFadePeriod = 100 };
    // Beyond these distances from its rectangle the floaty closes: before
    // the cursor was ever inside it, and after.
    enum { kCloseDistanceBefore = 44, kCloseDistanceAfter = 176 };

    // ---- overridden operations, in slot order ----
    // The shadow is a window of its own, so it fades with the floaty.
    BOOL UsesShadowWindow() const override { return TRUE; }

    // ---- operations ----
    // Shows copies of the elements in one row at a screen point for the
    // owner window (its commands go there).  With bWithContextMenu the
    // floaty accompanies a context menu: opaque and without its timer
    // until ExitContextMenuMode.  FALSE when the window could not be made;
    // the object is deleted then.
    BOOL Show(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements, CWnd* pWndOwner, CPoint ptScreen,
              BOOL bWithContextMenu = FALSE);
    // Ends the context-menu mode: the timer starts and the floaty fades
    // with the cursor distance from now on.  The panel menu bar calls it
    // when an element of the floaty is clicked.
    void ExitContextMenuMode();
    // Recomputes the opacity from the cursor distance; TRUE when it
    // changed.  Posts WM_CLOSE (and answers FALSE) when the cursor is too
    // far away.
    BOOL UpdateTransparency();

    BOOL IsContextMenuMode() const { return m_bContextMenuMode; }
    BYTE GetAlpha() const { return m_nAlpha; }
    BOOL HasEntered() const { return m_bEntered; }
    BOOL IsKeptOpaque() const { return m_bKeepOpaque; }

    // ---- fields, in order ----
    BOOL m_bContextMenuMode = FALSE;  // shown with a context menu: no fading, no timer
    BYTE m_nAlpha = 0;                // the opacity last applied (255: opaque)
    BOOL m_bEntered = FALSE;          // the cursor was inside at least once
    BOOL m_bKeepOpaque = FALSE;       // opaque until the cursor is inside again

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // The window's layered opacity and its shadow's take m_nAlpha.
    void ApplyTransparency();
    void StartFadeTimer();
    // The opacity for a distance from the rectangle; -1 beyond the close
    // distance.
    static int AlphaForDistance(int nDistance, BOOL bEntered);
};
