#pragma once
// Tabbed docking panes: a docking pane whose client area is one tab window
// whose tabs hold other docking panes (or other windows, wrapped).  The
// caption shows the active tab's label.  CZUDPBaseTabbedBar holds what does
// not depend on the kind of tab window; CZUDPTabbedControlBar is the pane
// over a CZUDPTabWnd that the docking code creates when a pane is dropped
// onto another.  A tabbed pane goes when its last tab leaves.
#include "framework/List.h"
#include "ui/docking/ZUDPDockingControlBar.h"

#include <memory>
#include <type_traits>
#include <vector>

class CArchive;
class CZUDPBaseTabWnd;

class CZUDPBaseTabbedBar : public CZUDPDockingControlBar {
    DECLARE_DYNAMIC(CZUDPBaseTabbedBar)
public:
    // bAutoDestroy: the object deletes itself once its window is gone.
    explicit CZUDPBaseTabbedBar(BOOL bAutoDestroy = FALSE);
    ~CZUDPBaseTabbedBar() override;

    // The docking pane's data, then the auto-destroy flag.
    void Serialize(CArchive& ar) override;
    // The pane's own small icon, else the active tab's.
    HICON GetBarIcon(BOOL bBigIcon) override;
    // The pane's own state, then each tab's pane in tab order; loading
    // always answers TRUE, saving FALSE once a tab's pane fails.
    BOOL LoadBarState(LPCTSTR lpszProfileName, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveBarState(LPCTSTR lpszProfileName, int nIndex = -1, UINT uiID = (UINT)-1) override;
    // Every tab's pane takes its place from this pane first.
    void StoreRecentDockInfo() override;
    // The control bar's floating; the floating frame then shows the
    // active tab's icon.
    BOOL FloatBar(CRect rect, int nDockMethod = ZUDP_DM_MENU, BOOL bShow = TRUE) override;
    // The pane's placement, then the tab window's layout.
    void RefreshPlacement() override;
    // With g_keepPaneMinSize: the active tab's pane's minimum size.
    void GetMinSize(CSize& size) const override;
    // Back to the recent place (double-click): a floating group whose
    // panes all remember a place of their own, and which remembers none
    // itself, breaks up into its panes, each going back to its own place;
    // what stays (fixed or hidden tabs) docks as the group.
    BOOL DockToTarget(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod) override;
    // In an MDI frame the active tab's pane (bActiveOnly), or every
    // visible tab's pane, becomes an MDI tabbed document and leaves the
    // tabs; a pane left with hidden tabs only hides.
    void ConvertToTabbedDocument(BOOL bActiveOnly) override;
    // The tabs that may leave enter auto-hide one by one, each on a strip
    // of its own (marked as one group); the rest enters as one pane.
    CZUDPAutoHideToolBar* SetAutoHideMode(BOOL bMode, DWORD dwAlignment, CZUDPAutoHideToolBar* pStrip = nullptr,
                                          BOOL bAnimate = TRUE) override;
    // The tab strip's rectangles (screen); none here: the derived class
    // knows its tab window.
    void GetTabStripRects(CRect& rectTop, CRect& rectBottom) const override
    {
        rectTop.SetRectEmpty();
        rectBottom.SetRectEmpty();
    }

    // The slot after CanAcceptMiniFrame: FALSE for the base of tabbed
    // panes (the concrete tabbed pane answers TRUE again).
    BOOL ExtensionAnswer() const override { return FALSE; }

    virtual CZUDPBaseTabWnd* GetTabWnd() const { return m_pTabWnd; }
    virtual int GetTabCount() const;
    virtual int GetVisibleTabCount() const;
    virtual BOOL IsHiddenForSingleTab() const;
    // An emptied pane destroys its window.
    virtual BOOL DestroyWhenEmpty() const { return TRUE; }
    // Appends a window as a tab.  A tabbed pane hands over all its tabs
    // with their flags and is destroyed (FALSE); a control bar leaves its
    // dock bar for the tab window first.  TRUE.
    virtual BOOL AddPaneAsTab(CWnd* pWnd, BOOL bVisible = TRUE, BOOL bActivate = TRUE, BOOL bDetachable = TRUE);
    // A tab's window leaves the tabs and floats (the tab window's detach),
    // or, by double click, goes back to its recent place.  TRUE when the
    // window left; a refused or failed float answers FALSE and the tab
    // stays where it was (label, icon, flags, colours, active tab).
    virtual BOOL DetachTabToFloat(CWnd* pWnd, int nIndex, int nMode, BOOL bFloat);
    virtual BOOL DetachPane(CWnd* pPane, BOOL bHide);
    // Removes a window's tab; the last one takes the pane away (FALSE).
    virtual BOOL RemovePane(CWnd* pPane);
    // Shows or hides a window's tab; the pane hides with its last visible
    // tab and shows with a tab shown, but a pane hidden whole while other
    // tabs of it are shown stays hidden when one more comes back, and
    // hiding a tab never shows the pane.
    virtual BOOL ShowPaneTab(CWnd* pPane, BOOL bShow, BOOL bDelay, BOOL bActivate);
    virtual CWnd* FindTabPaneById(UINT nID) const;
    // The window of a tab (the wrapped window with bUnwrap), or null.
    virtual CWnd* GetTabPane(int nIndex, BOOL bUnwrap = FALSE) const;
    virtual CWnd* GetFirstVisibleTabPane(int& nIndex) const;
    virtual void ApplyRestoredTabs(BOOL bReorder = TRUE);
    // Storing writes the tabs, and after them, hidden, the panes shown as
    // tabbed documents or pinned away that come back here (GetAwayTabsKeptHere).
    virtual void SerializeTabWindow(CArchive& ar);
    // Storing: the tab count and each tab's control id (nothing without
    // tabs), the away tabs kept here counted after them.
    virtual void StoreTabPaneIds(CArchive& ar);
    // The panes away from this docked pane that were its tabs and come
    // back into it as tabs, in the order of their ids: those shown as
    // tabbed documents, and those pinned away together while this pane
    // stayed in its group for its closed tabs.  The layout saves them as
    // its hidden tabs: the next start takes them back in before it makes
    // them documents or pins them again, so that docked again or unpinned
    // they come back here, as they do in the same run.
    std::vector<CZUDPDockingControlBar*> GetAwayTabsKeptHere() const;
    // Loading: the ids StoreTabPaneIds wrote, appended to the list.  A
    // count beyond any tab window's is refused (the archive's bad-index
    // exception) before anything is read.
    static void LoadTabPaneIds(CArchive& ar, CList<UINT, UINT>& lstIds);
    // The object deletes itself once its window is gone (set after the
    // window was made, so a failed creation is deleted by its maker).
    // Made by the library as panes were tabbed together, or made again by
    // a loaded layout (not by the program): see SaveBarState.
    void SetMadeByLibrary() { m_bMadeByLibrary = TRUE; }
    void SetAutoDestroy(BOOL bAutoDestroy) { m_bAutoDestroy = bAutoDestroy; }
    BOOL IsAutoDestroy() const { return m_bAutoDestroy; }
    virtual void SetCaptionFollowsTab(BOOL bFollow = TRUE) { m_bCaptionFollowsTab = bFollow; }
    // Whether the pane's caption shows the active tab's label (a derived
    // pane may always follow it).
    virtual BOOL CaptionFollowsTab() const { return m_bCaptionFollowsTab; }
    // Appends the tabs' docking panes (of exactly the class, any when
    // null); the tab count.
    virtual int CollectTabPanes(CObList& list, CRuntimeClass* pRTC = nullptr) const;
    virtual void OnActiveTabChanged(int nNewTab) { (void)nNewTab; }

    // Whether the pane, hidden, stays hidden when the given tab is shown
    // again: it was hidden whole (other tabs of it are still shown, or it
    // is pinned), not with its last shown tab.
    BOOL StaysHiddenWhenTabShown(int nTab) const;

    // The most tabs a saved layout may name.
    static constexpr DWORD kMaxSavedTabs = 4096;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // A tab's pane comes out of the tabs to stand alone again (caption
    // shown, its place taken from this pane).
    void ReleaseTabPane(int nIndex, CZUDPDockingControlBar* pPane);

    // What a tab was, for putting it back when its window could not leave.
    struct IconDeleter {
        void operator()(HICON hIcon) const { ::DestroyIcon(hIcon); }
    };
    struct SavedTab {
        int nIndex = -1;
        CString strLabel;
        int nImage = -1;
        BOOL bDetachable = TRUE;
        BOOL bVisible = TRUE;
        COLORREF clrBack = (COLORREF)-1;
        COLORREF clrText = (COLORREF)-1;
        std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter> icon;
        HWND hActive = nullptr;
    };
    SavedTab SaveTab(int nIndex) const;
    void RestoreTab(CWnd* pWnd, const SavedTab& saved);

    BOOL m_bAutoDestroy = FALSE;
    BOOL m_bMadeByLibrary = FALSE;
    CZUDPBaseTabWnd* m_pTabWnd = nullptr;
    BOOL m_bCaptionFollowsTab = TRUE;
    CArray<UINT, UINT> m_arTabIds;
};

class CZUDPTabbedControlBar : public CZUDPBaseTabbedBar {
    DECLARE_SERIAL(CZUDPTabbedControlBar)
public:
    explicit CZUDPTabbedControlBar(BOOL bAutoDestroy = FALSE) : CZUDPBaseTabbedBar(bAutoDestroy) {}

    // The class of the tab window and its style code; automatic tab
    // colours.  (Tabs at the top: g_tabbedBarTabsOnTop.)
    static CRuntimeClass* m_pTabWndRTC;
    static int m_nTabStyleCode;
    static BOOL m_bTabsAutoColor;
    static CArray<COLORREF, COLORREF> m_arTabsAutoColors;

    // The close button: the frame may refuse (ZUDM_ON_PRESS_CLOSE_BUTTON
    // with the active tab's window); the last visible tab closes the pane
    // too; then the active tab hides.
    void OnPressCloseButton() override;
    void GetTabStripRects(CRect& rectTop, CRect& rectBottom) const override;
    BOOL AreTabsAtBottom() const override;
    // The last tab never floats out alone: the whole pane moves instead.
    BOOL DetachTabToFloat(CWnd* pWnd, int nIndex, int nMode, BOOL bFloat) override;
    BOOL DetachPane(CWnd* pPane, BOOL bHide) override;
    BOOL ExtensionAnswer() const override { return TRUE; }

    // Re-applies the current visual manager's tab style, frame and
    // automatic colours to every tabbed pane's tab window.
    static void ApplyVisualManagerToAll();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The windows of all living tabbed panes.
extern CList<HWND, HWND> g_tabbedBarList;
