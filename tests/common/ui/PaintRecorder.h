#pragma once
// A window of any kind that records the rectangles it is asked to paint, so
// that a test sees what a change repainted (and that a pass that changed
// nothing repainted nothing).
#include "framework/win/Wnd.h"

#include <windows.h>

#include <vector>

namespace trovtest {

template <class Base>
class CPaintRecorder : public Base {
public:
    std::vector<CRect> painted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CRect rect;
            if (::GetUpdateRect(this->m_hWnd, &rect, FALSE))
                painted.push_back(rect);
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};

} // namespace trovtest
