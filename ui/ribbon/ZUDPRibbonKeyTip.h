#pragma once
// One key-tip box: a small top-most tool window over a ribbon element that
// shows the letters typing reaches the element with.  The mouse passes
// through it to the window under it.  The ribbon bar makes
// the boxes of a navigation level and destroys them when the level ends;
// the element is not owned.  An element that goes while its box lives
// (see ForgetElement) leaves the box empty: it then paints nothing and is
// never shown again.
#include "framework/Rect.h"
#include "framework/win/Wnd.h"

class CZUDPBaseRibbonElement;

class CZUDPRibbonKeyTip : public CWnd {
public:
    CZUDPRibbonKeyTip(CZUDPBaseRibbonElement* pElement, BOOL bIsMenu);
    ~CZUDPRibbonKeyTip() override;
    CZUDPRibbonKeyTip(const CZUDPRibbonKeyTip&) = delete;
    CZUDPRibbonKeyTip& operator=(const CZUDPRibbonKeyTip&) = delete;

    // Places the box by the element's key-tip rectangle (kept inside the
    // work area of the nearest monitor) and shows it without activating
    // it; a box that exists is only shown again unless bRepositionOnly
    // asks for the placement.  An element out of view hides its box.
    // FALSE when the element has no window or no key-tip rectangle.
    BOOL Show(BOOL bRepositionOnly);
    // Hides a visible box; open popup menus redraw their shadows over it.
    void Hide();

    CZUDPBaseRibbonElement* GetElement() const { return m_pElement; }
    // The box labels the element's drop-down part (its menu keys).
    BOOL IsMenu() const { return m_bIsMenu; }
    // The screen rectangle the box was placed at last (empty before).
    const CRect& GetScreenRect() const { return m_rectScreen; }

    // Paints the element's key tip into the DC over the client rectangle
    // (the paint routine of the box).
    void PaintTo(CDC* pDC);

    // An element that goes: every box labelling it forgets it and hides.
    static void ForgetElement(const CZUDPBaseRibbonElement* pElement);
    // The boxes alive now (tests count them to see that none leak).
    static int GetLiveCount();

    // A navigation level makes at most this many boxes.
    enum { kMaxKeyTips = 512 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void RefreshShadows();
    // The mouse passes through the box to the window under it.
    void LetMouseThrough();

    // ---- fields, in order ----
    CRect m_rectScreen;                          // where the box was created or moved to
    CZUDPBaseRibbonElement* m_pElement = nullptr;  // not owned; cleared by ForgetElement
    BOOL m_bIsMenu = FALSE;
};
