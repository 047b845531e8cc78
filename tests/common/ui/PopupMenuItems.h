#pragma once
// Where the items of an open library popup menu show on the screen, as the
// user finds them by their text.
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"

#include <string>

namespace trovtest {

// The screen middle of the item of the open menu whose text is given;
// (-1, -1) when the menu is not open or lists no such item.
inline CPoint PopupItemCentre(CZUDPPopupMenu* pMenu, const std::string& text)
{
    if (!IsLiveWindow(pMenu))
        return CPoint(-1, -1);
    CZUDPPopupMenuBar* pBar = pMenu->GetMenuBar();
    for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i) {
        CZUDPToolbarButton* pItem = pBar->GetButtonAt(i);
        if (pItem == nullptr || std::string((LPCTSTR)pItem->text) != text)
            continue;
        CRect rect = pItem->Rect();
        pBar->ClientToScreen(&rect);
        return rect.CenterPoint();
    }
    return CPoint(-1, -1);
}

} // namespace trovtest
