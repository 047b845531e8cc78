#pragma once
// CZUDPDlgImplFrameHandlers: the message handlers through which a dialog
// window hands its caption, frame, mouse and system-setting messages to
// its embedded dialog implementation (CZUDPDlgImpl), with the window's
// default processing where the implementation leaves it.  The dialog base
// and the property sheet take them alike: each derives through this class
// (TOwner the window itself, TBase its framework class) and lists the
// messages in its own message map.  TOwner gives its implementation by
// GetImpl() and lets this class reach its was-maximized flag.
#include "ui/controls/ZUDPDlgImpl.h"

template <class TOwner, class TBase>
class CZUDPDlgImplFrameHandlers : public TBase {
public:
    using TBase::TBase;

    void OnDestroy()
    {
        Impl().OnDestroy();
        this->Default();
    }
    // The framework's handler tells the descendants (a top-level dialog or
    // sheet hears the news for all of them); then the main window renews
    // the library's colours or settings.
    void OnSysColorChange()
    {
        TBase::OnSysColorChange();
        Impl().OnSysColorChange();
    }
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
    {
        TBase::OnSettingChange(uFlags, lpszSection);
        Impl().OnSettingChange();
    }
    void OnSize(UINT nType, int, int)
    {
        if (Impl().OnSize(nType, Owner().m_bWasMaximized))
            this->Default();
    }
    void OnNcPaint()
    {
        if (!Impl().OnNcPaint())
            this->Default();
    }
    void OnNcMouseMove(UINT nHitTest, CPoint point)
    {
        Impl().OnNcMouseMove(nHitTest, point);
        this->Default();
    }
    void OnMouseMove(UINT, CPoint point)
    {
        Impl().OnMouseMove(point);
        this->Default();
    }
    void OnLButtonDown(UINT, CPoint point)
    {
        Impl().OnLButtonDown(point);
        this->Default();
    }
    void OnLButtonUp(UINT, CPoint point)
    {
        Impl().OnLButtonUp(point);
        this->Default();
    }
    LRESULT OnNcHitTest(CPoint point)
    {
        const UINT nHit = Impl().OnNcHitTest(point);
        return nHit != 0 ? (LRESULT)nHit : this->Default();
    }
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
    {
        if (!Impl().OnNcCalcSize(bCalcValidRects, lpncsp))
            this->Default();
    }
    void OnWindowPosChanged(WINDOWPOS* lpwndpos)
    {
        if (lpwndpos != nullptr && (lpwndpos->flags & SWP_FRAMECHANGED))
            Impl().OnWindowPosChanged(lpwndpos);
        this->Default();
    }
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
    {
        Impl().OnGetMinMaxInfo(lpMMI);
        this->Default();
    }

protected:
    // The registered visual-manager change: the frame look again.
    LRESULT OnChangeVisualManager(WPARAM, LPARAM)
    {
        Impl().ApplyFrameLook();
        return 0;
    }
    // WM_SETTEXT: a new caption text redraws the owner-drawn caption.
    LRESULT OnSetText(WPARAM, LPARAM)
    {
        const LRESULT lResult = this->Default();
        if (lResult)
            Impl().OnTextChanged();
        return lResult;
    }

private:
    TOwner& Owner() { return static_cast<TOwner&>(*this); }
    CZUDPDlgImpl& Impl() { return Owner().GetImpl(); }
};
