#pragma once
// CZUDPOutlookOptionsDlg: the modal "Navigation Pane Options" dialog of an
// Outlook navigation window.  Its check list holds the window's pages in
// order: the list's order becomes the order of the pages, the check marks
// decide which are shown.  Reset (only inside an Outlook bar) returns to
// the order in which the bar's pages were added, all shown.
//
// The window edited is kept by handle and re-found at every use: the
// dialog runs a modal loop in which the window may go.
#include "framework/Seam.h"
#include "framework/win/CheckListBox.h"
#include "res/ui/ribbon.h"
#include "ui/controls/ZUDPDialog.h"

#include <map>

class CZUDPOutlookWnd;

class CZUDPOutlookOptionsDlg : public CZUDPDialog {
    DECLARE_DYNAMIC(CZUDPOutlookOptionsDlg)
public:
    explicit CZUDPOutlookOptionsDlg(CZUDPOutlookWnd& wndOutlook);

    enum { IDD = IDD_ZUDP_OUTLOOK_OPTIONS };
    static constexpr UINT kListId = IDC_ZUDP_OUTLOOK_OPTIONS_LIST;
    static constexpr UINT kMoveUpId = IDC_ZUDP_OUTLOOK_OPTIONS_UP;
    static constexpr UINT kMoveDownId = IDC_ZUDP_OUTLOOK_OPTIONS_DOWN;
    static constexpr UINT kResetId = IDC_ZUDP_OUTLOOK_OPTIONS_RESET;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The edited window, or null once it is gone.
    CZUDPOutlookWnd* GetOutlookWnd() const;
    CCheckListBox& GetList() { return m_wndList; }

    // Runs the dialog over the window through the modal seam below; IDOK
    // when the window's pages were changed.
    static INT_PTR Run(CZUDPOutlookWnd& wndOutlook);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelChange();
    void OnDblClk();
    void OnMoveUp();
    void OnMoveDown();
    void OnReset();
    DECLARE_MESSAGE_MAP()

    // Enables Move Up while the selection is above the first item and
    // Move Down while it is above the last.
    void UpdateMoveButtons();
    // Moves the selected item by one (-1 up, +1 down) with its data and
    // check mark, and keeps it selected.
    void MoveSelected(int nDelta);
    // Refills the list with the tabs in the given order, all checked.
    void FillList(const CArray<int, int>& arTabs);
    // Adds an item for the tab at an index as the window has it now: the
    // item names the tab by its id (its data) and its window, which the
    // program's changes to the pages while the dialog is open leave as
    // they were, where they move the tab's index.
    int AddTabItem(CZUDPOutlookWnd& wnd, int iTab);
    // The tab an item names, as the window has it now; -1 once it is gone.
    int TabOfItem(const CZUDPOutlookWnd& wnd, int nItem) const;

    CCheckListBox m_wndList;
    HWND m_hWndOutlook = nullptr;
    // The window of each listed tab, by the tab's id.
    std::map<int, HWND> m_listedWindows;
};

// The modal run of the dialog (DoModal by default).  Tests replace it and
// drive the dialog by messages on a window of their own.
extern Seam<INT_PTR(CZUDPOutlookOptionsDlg& dlg)> g_outlookOptionsDialogModal;
