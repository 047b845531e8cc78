#pragma once
// A window of a given class that notes how deep its text is being set
// inside the setting of its text: 1 when the text was set and nothing set
// it again meanwhile; a handler that sets it again from its own setting
// (a tab giving its window the label it takes from it) goes deeper.
#include "framework/win/Wnd.h"

#include <algorithm>

namespace trovtest {

template <class TWnd>
class CTextSetDepth : public TWnd {
public:
    int m_nDepth = 0;
    int m_nDeepest = 0;  // since the test last cleared it

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SETTEXT)
            return TWnd::WindowProc(message, wParam, lParam);
        m_nDeepest = std::max(m_nDeepest, ++m_nDepth);
        const LRESULT lResult = TWnd::WindowProc(message, wParam, lParam);
        --m_nDepth;
        return lResult;
    }
};

} // namespace trovtest
