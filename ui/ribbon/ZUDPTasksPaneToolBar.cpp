#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include "ui/ribbon/ZUDPTasksPane.h"

IMPLEMENT_SERIAL(CZUDPTasksPaneToolBar, CZUDPToolBar, 1)
IMPLEMENT_SERIAL(CZUDPTasksPaneNavigateButton, CZUDPToolbarButton, 1)
IMPLEMENT_SERIAL(CZUDPTasksPaneHistoryButton, CZUDPToolbarMenuButton, 1)
IMPLEMENT_SERIAL(CZUDPTasksPaneMenuButton, CZUDPToolbarMenuButton, 1)

CZUDPTasksPaneHistoryButton::CZUDPTasksPaneHistoryButton(UINT uiID, int iImage, LPCTSTR lpszText, BOOL bUserButton)
    : CZUDPToolbarMenuButton(uiID, nullptr, iImage, lpszText, bUserButton)
{
}

CZUDPTasksPaneMenuButton::CZUDPTasksPaneMenuButton(HMENU hMenu) : CZUDPToolbarMenuButton((UINT)-1, hMenu, -1, nullptr)
{
}

BOOL CZUDPTasksPaneToolBar::LoadNavigationImages(UINT uiResID, CSize sizeImage, CSize sizeButton)
{
    (void)uiResID;
    (void)sizeImage;
    (void)sizeButton;
    return FALSE;
}

void CZUDPTasksPaneToolBar::UpdateHistoryMenus(CZUDPTasksPane* pPane) { (void)pPane; }

void CZUDPTasksPaneToolBar::SetMenuButtonText(LPCTSTR lpszText) { (void)lpszText; }
