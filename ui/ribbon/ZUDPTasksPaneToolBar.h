#pragma once
// The task pane's navigation toolbar (Back, Forward, Home, the pages menu
// and Close), its three button kinds, and the command-state object through
// which the pane updates its tasks.
//
// The toolbar is embedded in its pane, which is its owner: the buttons'
// commands and command-state queries go to the pane's command map.  The
// pages menu button fills the toolbar's width (at least three button
// heights); Close is kept on the bar but never shown there (the pane's
// caption or its frame closes it).
#include "framework/List.h"
#include "framework/win/CmdTarget.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"

#include <vector>

class CZUDPTasksPane;

class CZUDPTasksPaneToolBar : public CZUDPToolBar {
    DECLARE_SERIAL(CZUDPTasksPaneToolBar)
public:
    CZUDPTasksPaneToolBar() = default;

    // --- overrides, in slot order
    // The toolbar's own layout, then the parent task pane's (redrawn).
    void UpdateLayout() override;
    // Not listed in the frame's menu of bars.
    BOOL IsShownInBarsMenu() const override { return FALSE; }
    BOOL UsesButtonExtraSize() const override { return FALSE; }
    // The pages menu button: "Other Task Panes"; a navigation or history
    // button: its own text; any other: the toolbar's answer.
    BOOL GetCustomTooltipText(CZUDPToolbarButton* pButton, CString& strText) override;
    // The base placement, then the pages menu button reaches the right
    // edge (at least three heights wide) and Close is hidden.
    void PositionButtons() override;
    BOOL AppearsInToolbarList() const override { return FALSE; }

    // --- what the pane asks of its toolbar
    // The bar keeps images of its own: a strip of sizeImage images from a
    // bitmap resource, buttons of sizeButton.  FALSE when it cannot be
    // loaded.
    BOOL LoadNavigationImages(UINT uiResID, CSize sizeImage, CSize sizeButton);
    // The history buttons list the pages behind (Back) and ahead
    // (Forward) in the pane's history, nearest first.
    void UpdateHistoryMenus(CZUDPTasksPane* pPane);
    // Every pages menu button shows the text (the active page's name).
    void SetMenuButtonText(LPCTSTR lpszText);

protected:
    // While the bar is visible its buttons' states are updated against
    // its owner (its parent without one).
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bInPaneLayout = FALSE;         // the pane is laying out after this bar
};

// A plain navigation button (Back, Forward, Home, Close): locked, never a
// user image.
class CZUDPTasksPaneNavigateButton : public CZUDPToolbarButton {
    DECLARE_SERIAL(CZUDPTasksPaneNavigateButton)
public:
    CZUDPTasksPaneNavigateButton() = default;
    CZUDPTasksPaneNavigateButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE)
        : CZUDPToolbarButton(uiID, iImage, lpszText, bUserButton, TRUE)
    {
    }
};

// Back or Forward with a drop-down list of the pages behind or ahead; its
// arrow shows while the list has pages.  Choosing item i sends the
// button's command; the list has closed by the time the command arrives,
// so the item is noted on the button as it is chosen, and the pane takes
// it from there (TakeChosenItem).
class CZUDPTasksPaneHistoryButton : public CZUDPToolbarMenuButton {
    DECLARE_SERIAL(CZUDPTasksPaneHistoryButton)
public:
    CZUDPTasksPaneHistoryButton() = default;
    CZUDPTasksPaneHistoryButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE);

    // The base's handling; then the pane is the parent when that is a
    // task pane (or the parent of the toolbar the button is put on), else
    // none.
    void OnParentChanged(CWnd* pWndParent) override;
    // The list, whose chosen item is noted on the button.
    CZUDPPopupMenu* CreatePopupMenuObject() override;

    // The item last chosen from the list, -1 when none was; forgotten as
    // it is taken.
    int TakeChosenItem();

    CZUDPTasksPane* m_pParentTaskPane = nullptr;
    CStringList m_lstHistoryNames;
    int m_nChosenItem = -1;
    // The ids of the pages the open list shows, in its order, as it opened.
    std::vector<UINT> m_arrListedPages;
};

// The pages menu button: its text is the active page's name; its menu is
// built afresh from the pane each time it opens, right-aligned under it.
class CZUDPTasksPaneMenuButton : public CZUDPToolbarMenuButton {
    DECLARE_SERIAL(CZUDPTasksPaneMenuButton)
public:
    CZUDPTasksPaneMenuButton() = default;
    explicit CZUDPTasksPaneMenuButton(HMENU hMenu);

    void OnParentChanged(CWnd* pWndParent) override;
    // The pane's pages menu (a new handle), none without a pane.
    HMENU BuildMenuHandle() override;
    // A popup whose right edge sits at the anchor point, whose chosen item
    // is noted on the button; the ids of the pages it lists are kept.
    CZUDPPopupMenu* CreatePopupMenuObject() override;
    // The item last chosen from the menu, -1 when none was; forgotten as
    // it is taken.
    int TakeChosenItem();

    CZUDPTasksPane* m_pParentTaskPane = nullptr;
    int m_nChosenItem = -1;
    // The ids of the pages the open menu lists, in its order, as it opened.
    std::vector<UINT> m_arrListedPages;
};

// Updates the tasks of one group (the index: the group's position among
// all groups of the pane) that carry the command id.
class CZUDPTaskCmdUI : public CCmdUI {
public:
    CZUDPTaskCmdUI() = default;

    // --- in slot order
    // Each such task whose enabled state differs takes it, is redrawn, and
    // its window (a window task) is enabled or disabled with it.
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override { (void)nCheck; }
    void SetRadio(BOOL bOn = TRUE) override { (void)bOn; }
    // The text up to its first tab (a shortcut follows it) becomes the
    // name of each such task whose name differs.
    void SetText(LPCTSTR lpszText) override;

    CZUDPTasksPane* m_pTaskPane = nullptr;
};
