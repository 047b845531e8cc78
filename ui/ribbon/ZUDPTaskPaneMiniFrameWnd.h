#pragma once
// The floating frame of a task pane that floats on its own: its caption
// carries the pane's Back, Forward and pages-menu buttons (hit codes 23,
// 24 and 25) beside the frame's close, pin and menu buttons, so the pane
// needs no navigation toolbar while it floats here.  The navigation
// buttons show while the pane has two pages or more and its toolbar is
// off.
#include "ui/docking/ZUDPMiniFrameWnd.h"

class CZUDPTasksPane;

class CZUDPTaskPaneMiniFrameWnd : public CZUDPMiniFrameWnd {
    DECLARE_SERIAL(CZUDPTaskPaneMiniFrameWnd)
public:
    CZUDPTaskPaneMiniFrameWnd() = default;

    // --- overrides of the frame's operations, in their slot order
    // The frame's own buttons for the flags (close only for a bar that
    // can close), then Back, Forward and the pages menu; the flags are
    // kept with 0x70 added.
    void SetCaptionButtons(DWORD dwButtons) override;
    // 3 pixels on every side.
    void GetBorderMargins(CRect& rect) const override;
    void DrawBorder(CDC* pDC) override;
    // As the frame's, but every button is drawn as on an inactive caption
    // and customization mode changes nothing.
    void DrawCaptionButtons(CDC* pDC) override;
    // A released caption button: Back, Forward or the pages menu of the
    // hosted pane; then the frame's own handling.
    int ShowCustomizeMenu(int nHit) override;
    // 23 and 24 left-aligned buttons, 25 a menu button through the
    // library's context-menu manager; other codes the frame's.
    CZUDPCaptionButton* AddCaptionButtonForHit(UINT nHit) override;
    // Nothing while the pages menu is dropped.
    void TrackCaptionButtonHover(CPoint ptScreen) override;
    void ResetCaptionButtonStates() override;

    // The hosted task pane, or null.
    CZUDPTasksPane* GetHostedTasksPane() const;
    // The pages menu is dropped from the caption.
    BOOL IsInPagesMenu() const { return m_bMenuBtnPressed; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcPaint();
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // Shows, hides, enables and disables Back, Forward and the pages menu
    // as the hosted pane's pages and history ask.
    void UpdateNavigationButtons();

    BOOL m_bMenuBtnPressed = FALSE;       // the pages menu is dropped from the caption
    // Buttons asked for while the pages menu was open (it runs from one of
    // them, which must stay until it closes).
    BOOL m_bCaptionButtonsPending = FALSE;
};
