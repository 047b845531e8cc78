#pragma once
// CZUDPMainClientAreaWnd: the MDI client area of the library's MDI frame.
// It subclasses the frame's MDI client window and shows the MDI children
// in one of three ways: classic MDI, MDI tabs (one tab window above or
// below the area, every child a tab that fills the area) or tab groups
// (several tab windows side by side or stacked, each showing some of the
// children; tabs are dragged between groups and the edges between groups
// are dragged to resize them).
//
// The client area owns its tab windows (the embedded one, every group and
// the groups retired from the layout, kept until the area is destroyed)
// and their image lists; it does not own the MDI children.
#include "framework/List.h"
#include "framework/Map.h"
#include "framework/win/ImageList.h"
#include "framework/win/Wnd.h"
#include "ui/docking/ZUDPTabWnd.h"

#include <map>
#include <memory>

class CZUDPMDIChildWnd;
class CZUDPMDIFrameWnd;

// The tab options of MDI tabs and of tab groups.
class CZUDPMDITabOptions {
public:
    int m_nTabLocation = TabLocationTop;       // 0 tabs at the bottom, 1 at the top
    int m_nStyleCode = 3;                      // tab window style code
    BOOL m_bDocumentIcons = FALSE;             // tabs show each child's icon
    BOOL m_bCloseButton = TRUE;                // tab windows have a close button
    BOOL m_bCustomTooltips = FALSE;            // tooltips of tabs are asked from the owner
    BOOL m_bAutoColors = FALSE;                // tabs get automatic colours
    BOOL m_bTabList = FALSE;                   // the scroll-right button lists the tabs
    BOOL m_bMovableTabs = TRUE;                // tabs can be moved inside a group
    int m_nTabBorderSize;                      // border of the tab windows
    BOOL m_bFramed = TRUE;                     // frames drawn by the visual manager
    BOOL m_bCloseOnActiveTab = FALSE;          // the close button sits on the active tab

    // The border size comes from the visual manager's MDI tab style.
    CZUDPMDITabOptions();
};

class CZUDPMainClientAreaWnd : public CWnd {
    DECLARE_DYNCREATE(CZUDPMainClientAreaWnd)
public:
    CZUDPMainClientAreaWnd();
    ~CZUDPMainClientAreaWnd() override;

    // Orientation of the groups: one group, side by side (each has a
    // resize bar on its right), stacked (resize bar at the bottom).
    enum { GroupsSingle = 0, GroupsVertical = 1, GroupsHorizontal = 2 };
    // Bits of GetTabGroupMenuFlags.
    enum {
        GroupMenuNewVertical = 0x01,
        GroupMenuNewHorizontal = 0x02,
        GroupMenuPrevious = 0x04,
        GroupMenuNext = 0x08,
        GroupMenuTabbedDocument = 0x10,
    };

    // --- modes
    void EnableMDITabs(BOOL bEnable, const CZUDPMDITabOptions& options);
    void EnableMDITabGroups(BOOL bEnable, const CZUDPMDITabOptions& options);
    BOOL AreMDITabsShown() const { return m_bTabsShown; }
    BOOL IsMDITabsMode() const { return m_bMDITabs; }
    BOOL IsTabGroupsMode() const { return m_bTabGroups; }
    const CZUDPMDITabOptions& GetTabOptions() const { return m_options; }
    // Print preview hides the tab strip of MDI tabs mode for its length.
    void SetTabsShown(BOOL bShown) { m_bTabsShown = bShown; }

    // --- the tab windows
    CZUDPTabWnd& GetMDITabs() { return m_wndTab; }
    const CObList& GetTabGroups() const { return m_lstTabGroups; }
    const CObList& GetRetiredGroups() const { return m_lstRetiredGroups; }
    int GetOrientation() const { return m_nOrientation; }
    // The window is one of the groups, in tab-groups mode.
    BOOL IsTabGroup(CWnd* pWnd) const;
    // The group with the active mark, or null.
    CZUDPTabWnd* GetActiveTabGroup() const;
    // The group holding the active MDI child, or null.
    CZUDPTabWnd* GetTabGroupOfActiveChild() const;
    // The group after the given one, or null.
    CZUDPTabWnd* GetNextTabGroup(CZUDPTabWnd* pGroup) const;
    // The first group whose window rectangle holds the screen point.
    CZUDPTabWnd* TabGroupFromPoint(CPoint ptScreen) const;
    int GetTabGroupMenuFlags() const;

    // --- groups
    // Makes the embedded tab window (pTabWnd) or a new group (null): a
    // child of the client area in tab-groups mode, else of the frame.
    // Null when the window cannot be made.
    CZUDPTabWnd* CreateTabGroup(CZUDPTabWnd* pTabWnd);
    BOOL MoveTabToGroup(CZUDPTabWnd* pSource, CZUDPTabWnd* pTarget, int iTab = -1);
    // A new group after the source; the rectangle (screen) is the part of
    // the source it takes, beside it (bVertical) or below it.
    CZUDPTabWnd* CreateNewTabGroup(CZUDPTabWnd* pSource, const CRect& rectScreen, BOOL bVertical);
    void RemoveTabGroup(CZUDPTabWnd* pGroup);
    // Closes every child of a group (last tab first), or every MDI child.
    void CloseAllDocuments(CZUDPTabWnd* pGroup);

    // --- called by the children and the frame
    void UpdateMDITabs(BOOL bEnsureActiveVisible);
    void UpdateTabGroups(BOOL bEnsureActiveVisible);
    void ActivateMDIChild(HWND hWndChild);
    // The next MDI child in tab order (the rest of its own group, then the
    // following groups) that has a taskbar tab, or null.
    CZUDPMDIChildWnd* GetNextTaskbarChild(CZUDPMDIChildWnd* pChild) const;
    void LayoutGroupWindows(CZUDPTabWnd* pGroup);
    // Places the client area (and the strip of MDI tabs, or the groups)
    // in the rectangle the frame's layout leaves (frame coordinates).
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;
    void LayoutTabGroups(const CRect& rect);
    // A child is going: its tab leaves its group (an emptied group is
    // removed) and the strip.  Answers the window to activate afterwards:
    // the next group's active tab when the active group became empty.
    HWND ForgetChild(HWND hChild);

    // Layout and synchronisation do nothing while suspended.
    void SuspendLayout(BOOL bSuspend) { m_bLayoutSuspended = bSuspend; }
    BOOL IsLayoutSuspended() const { return m_bLayoutSuspended; }
    // The outline a tab dragged over the groups shows (screen), and
    // whether it stands for a group beside the target.
    const CRect& GetDragOutline() const { return m_rectDragOutline; }
    BOOL IsNewGroupVertical() const { return m_bNewGroupVertical; }

    // The private message with which a child asks for UpdateMDITabs(FALSE).
    static constexpr UINT kUpdateTabsMessage = WM_USER + 101;
    // Posted when a group retires: the retired groups are destroyed once
    // the message that retired them (perhaps one of their own) is over.
    static constexpr UINT kReleaseRetiredGroupsMessage = WM_USER + 102;

    // --- saved state: the mode, the tab options and which documents are
    // open in which tab or group, as the raw bytes of an archive in the
    // value "MDITabsState" of the key "<profile>MDIClientArea-<id>".
    // Loading reads the whole value before it changes anything: a missing
    // or damaged value answers FALSE and leaves every child open.
    virtual BOOL SaveState(LPCTSTR lpszProfileName, UINT uiID);
    virtual BOOL LoadState(LPCTSTR lpszProfileName, UINT uiID);
    // Storing writes the state; loading reads it whole, then closes the
    // children and opens the stored documents (a damaged archive throws
    // before anything changed).
    void Serialize(CArchive& ar) override;
    // Storing only: one tab window's record, and the classic children's.
    void SerializeTabGroup(CArchive& ar, CZUDPTabWnd* pTabWnd, BOOL bSetOwner);
    void SerializeMDIChildren(CArchive& ar);
    // The key of the saved state.
    static CString GetStateKey(LPCTSTR lpszProfileName, UINT uiID);

protected:
    struct SavedTab;
    struct SavedTabWindow;
    struct SavedChild;
    struct SavedState;
    static void ReadState(CArchive& ar, SavedState& state);
    static void ReadTabWindow(CArchive& ar, BOOL bPaneIds, SavedTabWindow& record);
    static void ReadMDIChildren(CArchive& ar, BOOL bPaneIds, CArray<SavedChild*, SavedChild*>& children);
    void ApplyState(SavedState& state);
    void ApplyTabWindow(CZUDPTabWnd* pTabWnd, SavedTabWindow& record, BOOL bSetOwner, CStringList& restored);
    void ApplyMDIChildren(CArray<SavedChild*, SavedChild*>& children);
    // The stored document's window: opened, a new window on a document
    // opened before in this load, or a docking pane turned into a tabbed
    // document; null when none could be made.
    CWnd* OpenSavedWindow(const CString& strPath, CObject* pObject, int nPaneId, BOOL bFirstOpen);

    void PreSubclassWindow() override;
    void ApplyTabOptions(CZUDPTabWnd* pTabWnd);
    BOOL KeepsClientEdge() const;
    void ShowClientScrollBars(BOOL bShow);
    CZUDPMDIFrameWnd* GetMDIFrame() const;
    // The frame around the client area recalculates its layout.
    void RecalcFrameLayout() const;
    void DrawDragOutline(const CRect& rectNew);
    // The icon's index in an image list, added once per icon.
    int IconIndex(CImageList& images, CMap<HICON, HICON, int, int>& indexes, HICON hIcon);
    // The MDI children in the client's z-order (first is topmost).
    void CollectChildren(CArray<HWND, HWND>& children) const;
    // The MDI children for the tabs to take up: those the other mode's tabs
    // showed when it was switched off first, in the order those tabs stood,
    // then the rest in z-order; the order kept is used up here.
    void CollectChildrenInTabOrder(CArray<HWND, HWND>& children);
    // The icon of a child's taskbar tab when the child has none of its own:
    // the frame's small icon, or one made from its large icon once per
    // child, kept until the child or the area goes.
    HICON TaskbarTabIconOf(CZUDPMDIChildWnd* pChild);
    void DestroyMadeTaskbarIcon(HWND hChild);

    LRESULT OnTabGroupMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelTabMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMoveTabComplete(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDragBounds(WPARAM wParam, LPARAM lParam);
    LRESULT OnDragComplete(WPARAM wParam, LPARAM lParam);
    LRESULT OnActiveTabChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnActiveTabChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDIActivateChild(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDINext(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDIDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDISetMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnMDIRefreshMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateTabs(WPARAM wParam, LPARAM lParam);
    LRESULT OnReleaseRetiredGroups(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Image lists and icon indexes of one group.
    struct GroupImages {
        CImageList images;
        CMap<HICON, HICON, int, int> indexes;
    };

    CZUDPTabWnd m_wndTab;                 // the strip of MDI tabs mode
    BOOL m_bTabsShown = FALSE;            // children are shown as tabs
    BOOL m_bMDITabs = FALSE;              // MDI tabs mode
    CImageList m_imageList;               // icons of MDI tabs mode
    CMap<HICON, HICON, int, int> m_mapIcons;
    std::map<HWND, HICON> m_mapMadeTaskbarIcons;  // icons made for children's taskbar tabs (owned)
    CZUDPMDITabOptions m_options;
    CObList m_lstTabGroups;               // groups in layout order (owned)
    std::map<CZUDPTabWnd*, std::unique_ptr<GroupImages>> m_mapGroupImages;
    BOOL m_bTabGroups = FALSE;            // tab-groups mode
    CObList m_lstRetiredGroups;           // removed groups, hidden (owned)
    int m_nOrientation = GroupsSingle;
    int m_nResizeMargin = 40;             // closest a boundary may come to another group's edge
    CRect m_rectDragOutline;              // screen
    BOOL m_bNewGroupVertical = FALSE;
    int m_nNewGroupZone = 40;             // the drop zone at a group's right or bottom edge
    BOOL m_bLayoutSuspended = FALSE;
    int m_nRoundingCarry = 0;
    BOOL m_bSyncingTabs = FALSE;          // the strip changes for the children, not for the user
    // The windows of the strip's or the groups' tabs in their order as that
    // mode was switched off, for the other mode's tabs to keep it: in
    // z-order the active child came first and the rest as last activated.
    CArray<HWND, HWND> m_arrTabOrder;
    // The area got WM_DESTROY: the system's MDI data of the window is gone
    // and its children follow; no tab group activates another child then.
    BOOL m_bClosing = FALSE;
};
