#pragma once
// CZUDPOutlookBar: the Outlook-style navigation bar, a tabbed docking pane
// whose tab window is the navigation window (CZUDPOutlookWnd): each tab is
// a page, usually a CZUDPOutlookBarPane of large buttons, and the page
// buttons stand above and below the active page instead of a tab strip.
// Pages made at run time (custom pages) belong to the bar that shows them
// (a page dragged into another bar passes to that bar) and come back
// from the registry with their names and the number of page buttons the
// navigation-pane look shows.
//
// CZUDPOutlookBarDockingPane: the wrapper pane in which a page dragged out
// of the bar floats; it lives exactly as long as its window.
#include "framework/List.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockingCBWrapper.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"

class CArchive;
class CFont;
class CZUDPOutlookWnd;

class CZUDPOutlookBar : public CZUDPBaseTabbedBar {
    DECLARE_SERIAL(CZUDPOutlookBar)
public:
    CZUDPOutlookBar();
    // Deletes the custom pages it shows (its own and those of other bars
    // dragged into it) and its own floating ones; its pages that another
    // bar shows pass to that bar.
    ~CZUDPOutlookBar() override;

    // --- overrides, in slot order
    // The bar itself never leaves its place as a tab.
    BOOL CanDetach() const override { return FALSE; }
    // FALSE for null and in the navigation-pane look; a pane that can
    // float follows the docking pane's rule; otherwise only Outlook pages,
    // their wrapper panes and other Outlook bars.
    BOOL CanAcceptBar(const CZUDPBaseControlBar* pBar) const override;
    // The tabbed bar's state, then the custom pages and the shown page
    // button count from "ZUDPOutlookCustomPages".  TRUE when the value was
    // read.
    BOOL LoadBarState(LPCTSTR lpszProfileName, int nIndex = -1, UINT uiID = (UINT)-1) override;
    void TakeLoadedValues(LoadedValues& values) const override;
    void PutBackLoadedValues(const LoadedValues& values) override;
    // The tabbed bar's state, every custom page's, then the custom pages'
    // value.  FALSE when a part could not be written.
    BOOL SaveBarState(LPCTSTR lpszProfileName, int nIndex = -1, UINT uiID = (UINT)-1) override;
    void GetBarName(CString& strName) const override { strName = m_strBarName; }
    // The areas of page buttons (screen); a bar that cannot float offers
    // its whole client area as the top area.
    void GetTabStripRects(CRect& rectTop, CRect& rectBottom) const override;
    // 3 (as a tab) over the caption, the page buttons or an empty bar;
    // otherwise the docking pane's answer (a fixed bar never docks beside).
    int ClassifyDropPoint(CPoint pt, int nSensitivity) override;
    BOOL DestroyWhenEmpty() const override { return CanFloat(); }
    // The last page never leaves alone.
    BOOL DetachTabToFloat(CWnd* pWnd, int nIndex, int nMode, BOOL bFloat) override;
    // Always in the navigation-pane look.
    BOOL CaptionFollowsTab() const override;

    // --- added, in slot order
    // One of the navigation window's scroll buttons was clicked (bDown:
    // the lower one).  Nothing here: a host that scrolls its page itself
    // does it in an override.
    virtual void OnScroll(BOOL bDown);
    // Creates the bar (no gripper, tabbed style 0x40: a pane docked onto
    // it as a tab makes an Outlook bar).  With the can-resize bit 0x04 the
    // bar docks on every side at its site's default place; otherwise the
    // parent's dock manager lists it.  FALSE when no window was made.
    virtual BOOL CreateOutlookBar(LPCTSTR lpszName, CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle,
                                  DWORD dwControlBarStyle = 0x04, CCreateContext* pContext = nullptr);
    // Whether a page change to the tab may slide (TRUE).
    virtual BOOL CanAnimatePageChange(int iNewTab) const;
    // After a sliding page change (nothing).
    virtual void OnPageChangeAnimated(int iNewTab);

    // --- other operations
    // The navigation-pane look: caption with the active page's name,
    // splitter, stacked buttons and the bottom toolbar.
    void SetNavigationPaneMode(BOOL bMode = TRUE);
    BOOL IsNavigationPaneMode() const { return m_bNavigationPaneMode; }
    // The page buttons' font (not owned; null: the library's regular font).
    void SetButtonsFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetButtonsFont() const { return m_pFontButtons; }
    CZUDPOutlookWnd* GetOutlookWnd() const;
    const CList<CZUDPOutlookBarPane*, CZUDPOutlookBarPane*>& GetCustomPages() const { return m_lstCustomPages; }
    // The tab ids recorded when the bar's state was loaded, in tab order
    // (empty before).
    void GetRecordedTabIds(CArray<UINT, UINT>& ids) const;
    // The registry key of the custom pages: "<path>ZUDPOutlookBar-<id>",
    // or with an index "<path>sZUDPOutlookBar-<id>-<index in hex>" (the
    // joined form "...-<id><index>" of older states with bJoinedForm).
    // nId -1 stands for the control id.
    static CString FormatCustomPagesKey(LPCTSTR lpszProfileName, int nId, UINT uiIndex, UINT uiControlId,
                                        BOOL bJoinedForm = FALSE);
    // The most custom pages a stored value may name.
    static constexpr int kMaxCustomPages = 4096;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Reads the custom pages' value (an archive over the bytes); pages
    // made so far stay when the value ends early.
    void ReadCustomPages(CArchive& ar, LPCTSTR lpszProfileName);
    // Whether a page with the control id is already one of the tabs.
    BOOL HasPageWithId(int nId) const;
    // The live Outlook bar whose window holds the page (null: none, or the
    // page's window is gone).
    static CZUDPOutlookBar* BarShowing(const CWnd* pPage);
    // Custom pages of this bar that another bar shows now pass to it.
    void HandOverMovedPages();
    // Custom pages of other bars that this bar shows now pass to it.
    void ClaimShownPages();
    // Custom pages that float outside every bar pass to the wrapper pane
    // that holds them (the bar is going).
    void HandOverFloatingPages();
    // Deletes the custom pages whose windows went with an earlier window
    // of the bar: the bar made again, or loaded again, keeps none of them.
    void DeletePagesWithoutWindows();

    CList<CZUDPOutlookBarPane*, CZUDPOutlookBarPane*> m_lstCustomPages{10}; // owned
    BOOL m_bNavigationPaneMode = FALSE;
    CFont* m_pFontButtons = nullptr;
    CString m_strBarName;
};

class CZUDPOutlookBarDockingPane : public CZUDPDockingCBWrapper {
    DECLARE_SERIAL(CZUDPOutlookBarDockingPane)
public:
    // A pane docked onto this one as a tab makes an Outlook bar.
    CZUDPOutlookBarDockingPane();

protected:
    // Once its window is made the object deletes itself when the window
    // goes (a failed creation is deleted by its maker).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
