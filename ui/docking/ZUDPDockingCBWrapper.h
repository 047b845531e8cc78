#pragma once
// CZUDPDockingCBWrapper: a docking pane whose only content is some other
// window, so that a window that is no pane (one added to or detached from a
// tab window) can float, dock and be tabbed like any pane.  The wrapped
// window fills the wrapper's client area; the wrapper's caption is kept in
// the registry ("BarName") with the pane's own state.
#include "ui/docking/ZUDPDockingControlBar.h"

class CZUDPDockingCBWrapper : public CZUDPDockingControlBar {
    DECLARE_SERIAL(CZUDPDockingCBWrapper)
public:
    CZUDPDockingCBWrapper() = default;

    // The rectangle a tab window creates a wrapper with, and the sides a
    // wrapper of a window that is no library bar may dock at.
    static CRect m_rectWrapperCreate;
    static DWORD m_dwDefaultDockableSides;

    // Nothing at all without the registry section (not even the pane's
    // own state); else the caption from "BarName" when one was saved,
    // then the pane's state.
    BOOL LoadBarState(LPCTSTR lpszProfileName, int nIndex = -1, UINT uiID = (UINT)-1) override;
    void TakeLoadedValues(LoadedValues& values) const override;
    void PutBackLoadedValues(const LoadedValues& values) override;
    // "BarName" = the caption (skipped when the section cannot be made),
    // then always the pane's state, whose answer is the answer.
    BOOL SaveBarState(LPCTSTR lpszProfileName, int nIndex = -1, UINT uiID = (UINT)-1) override;
    // The window becomes the wrapper's child; a library bar lends the
    // wrapper its dockable sides, saved visibility and restored state (and
    // a control bar its recent docked rectangle); TRUE.
    virtual BOOL SetWrappedWindow(CWnd* pWnd);
    // The wrapped window's object while its window lives, else null.
    virtual CWnd* GetWrappedWindow() const;

    // The registry key of the wrapper's state: "<path>ZUDPDockingCBWrapper-
    // <control id>", and "-<index in hex>" after it when an index is given
    // (the separator keeps id 1, index 0x17 apart from id 11, index 7).
    static CString FormatWrapperKey(LPCTSTR lpszProfileName, int nControlId, UINT uiIndex);

    // A wrapper a tab window made deletes itself once its window is gone.
    void SetDeleteWithWindow(BOOL bDelete) { m_bDeleteWithWindow = bDelete; }
    // The wrapper takes over the wrapped window's object (its owner went
    // while it floats here) and deletes it when the wrapper's window goes.
    void TakeOwnershipOfWrappedWindow() { m_bOwnsWrappedWnd = m_pWrappedWnd != nullptr; }
    BOOL OwnsWrappedWindow() const { return m_bOwnsWrappedWnd; }

protected:
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CString WrapperKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID) const;

    // The object is kept with its handle: it is used only while the handle
    // still maps to it (another object may own and delete it meanwhile).
    CWnd* m_pWrappedWnd = nullptr;
    HWND m_hWrappedWnd = nullptr;
    BOOL m_bOwnsWrappedWnd = FALSE;
    BOOL m_bDeleteWithWindow = FALSE;
};
