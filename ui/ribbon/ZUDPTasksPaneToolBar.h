#pragma once
// The task pane's navigation toolbar (Back, Forward, Home, the pages menu
// and Close), its three button kinds, and the command-state object through
// which the pane updates its tasks.
#include "framework/List.h"
#include "framework/win/CmdTarget.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"

class CZUDPTasksPane;

class CZUDPTasksPaneToolBar : public CZUDPToolBar {
    DECLARE_SERIAL(CZUDPTasksPaneToolBar)
public:
    CZUDPTasksPaneToolBar() = default;

    // The pane's creation hands over the image strip to load (a bitmap of
    // equally wide images) with the image and button sizes.
    BOOL LoadNavigationImages(UINT uiResID, CSize sizeImage, CSize sizeButton);
    // The history buttons list the pages behind and ahead of the pane's
    // history position.
    void UpdateHistoryMenus(CZUDPTasksPane* pPane);
    // Every pages menu button whose text differs takes the text.
    void SetMenuButtonText(LPCTSTR lpszText);
};

// A plain navigation button (Back, Forward, Home, Close).
class CZUDPTasksPaneNavigateButton : public CZUDPToolbarButton {
    DECLARE_SERIAL(CZUDPTasksPaneNavigateButton)
public:
    CZUDPTasksPaneNavigateButton() = default;
    CZUDPTasksPaneNavigateButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE)
        : CZUDPToolbarButton(uiID, iImage, lpszText, bUserButton, TRUE)
    {
    }
};

// Back or Forward with a drop-down list of the pages behind or ahead.
class CZUDPTasksPaneHistoryButton : public CZUDPToolbarMenuButton {
    DECLARE_SERIAL(CZUDPTasksPaneHistoryButton)
public:
    CZUDPTasksPaneHistoryButton() = default;
    CZUDPTasksPaneHistoryButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE);

    CZUDPTasksPane* m_pParentTaskPane = nullptr;
    CStringList m_lstHistoryNames;
};

// The pages menu button: its text is the active page's name.
class CZUDPTasksPaneMenuButton : public CZUDPToolbarMenuButton {
    DECLARE_SERIAL(CZUDPTasksPaneMenuButton)
public:
    CZUDPTasksPaneMenuButton() = default;
    explicit CZUDPTasksPaneMenuButton(HMENU hMenu);

    CZUDPTasksPane* m_pParentTaskPane = nullptr;
};

// Updates the tasks of one group (the index) that carry the command id.
class CZUDPTaskCmdUI : public CCmdUI {
public:
    CZUDPTaskCmdUI() = default;

    CZUDPTasksPane* m_pTaskPane = nullptr;
};
