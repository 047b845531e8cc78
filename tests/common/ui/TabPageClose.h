#pragma once
// A page of a tab window that a program closes: it takes its own tab out
// of the tab window it stands in, as a program's page does when it goes.
#include "ui/docking/ZUDPBaseTabWnd.h"

namespace trovtest {

// The page's tab taken out of the tab window that is its parent (which
// then shows another page); nothing when it stands in none.
inline void TakeTabOutOfItsTabWindow(CWnd& page)
{
    auto* pTabs = DYNAMIC_DOWNCAST(CZUDPBaseTabWnd, page.GetParent());
    const int iTab = pTabs != nullptr ? pTabs->FindTabByWindow(page.GetSafeHwnd()) : -1;
    if (iTab >= 0)
        pTabs->RemoveTabAt(iTab);
}

} // namespace trovtest
