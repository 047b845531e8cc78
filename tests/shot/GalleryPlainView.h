#pragma once
// A frame's view for the gallery's docking pictures: the window colour
// only, so docked panes and strips stand out beside it.
#include "framework/win/DC.h"
#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

class CGalleryPlainView : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rect;
            GetClientRect(&rect);
            dc.FillSolidRect(&rect, g_uiEnvironment.m_colorWindow);
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
