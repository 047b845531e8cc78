// The planner control's clipboard commands and the stream helpers they and
// drag and drop share.
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

#include <cstring>

#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/win/WinApp.h"
#include "ui/planner/AppointmentStream.h"
#include "ui/planner/ZUDPPlannerView.h"

namespace {

// A moveable global block holding the bytes (null when it cannot be made).
HGLOBAL GlobalBlockOf(const void* data, SIZE_T size)
{
    // A moveable block of zero bytes is created discarded and cannot be locked, so an empty input
    // still gets one byte.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size == 0 ? 1 : size);
    if (block == nullptr)
        return nullptr;
    void* p = ::GlobalLock(block);
    if (p == nullptr) {
        ::GlobalFree(block);
        return nullptr;
    }
    if (size > 0)
        std::memcpy(p, data, size);
    ::GlobalUnlock(block);
    return block;
}

// Hands a block to the clipboard; the block is freed when it is refused.
BOOL PutClipboardBlock(UINT format, HGLOBAL block)
{
    if (block == nullptr)
        return FALSE;
    // Once the clipboard accepts the block the system owns it, so it is freed here only on
    // refusal.
    if (::SetClipboardData(format, block) != nullptr)
        return TRUE;
    ::GlobalFree(block);
    return FALSE;
}

} // namespace

// The editor is looked up by its child ID, 2, on each call. FromHandle may return a temporary
// object, so callers use the pointer at once and do not keep it.
CWnd* CZUDPPlannerManagerCtrl::GetInPlaceEdit() const
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    HWND edit = ::GetDlgItem(GetSafeHwnd(), 2);
    return edit != nullptr ? CWnd::FromHandle(edit) : nullptr;
}

// An open in-place editor takes precedence over the selected appointments. TRUE does not promise a
// copy: EditCopy still returns FALSE when no appointment can be written.
BOOL CZUDPPlannerManagerCtrl::IsEditCopyEnabled() const
{
    if (GetInPlaceEdit() != nullptr)
        return TRUE;
    return s_nClipboardFormat != 0 && !m_SelectedApps.IsEmpty();
}

BOOL CZUDPPlannerManagerCtrl::IsEditCutEnabled() const { return IsEditCopyEnabled() && !m_bReadOnly; }

BOOL CZUDPPlannerManagerCtrl::IsEditPasteEnabled() const
{
    if (m_bReadOnly)
        return FALSE;
    if (GetInPlaceEdit() != nullptr)
        return ::IsClipboardFormatAvailable(CF_TEXT);
    return s_nClipboardFormat != 0 && ::IsClipboardFormatAvailable(s_nClipboardFormat);
}

// Succeeds when at least one appointment was written. After an exception pWritten is emptied, so
// callers do not take a half-written list for appointments that are in the stream.
BOOL CZUDPPlannerManagerCtrl::SaveAppointmentsToArchive(CArchive& ar, CZUDPAppointmentArray& apps,
                                                        CZUDPAppointmentArray* pWritten)
{
    try {
        return AppointmentStream::Write(ar, apps, pWritten) > 0;
    } catch (CException* e) {
        e->Delete();
        if (pWritten != nullptr)
            pWritten->RemoveAll();
        return FALSE;
    }
}

// Placing follows a successful read. Callers choose the placing rule through nViewType: paste
// passes the control's own type, a drop on a calendar day passes TypeWeek.
BOOL CZUDPPlannerManagerCtrl::LoadAppointmentsFromArchive(CArchive& ar, CZUDPAppointmentArray& apps, int nViewType,
                                                          const COleDateTime& place)
{
    // Each appointment read and then placed makes its time texts twice;
    // the locale is read once for all of them.
    CPlannerTimeTextScope timeTexts;
    if (!AppointmentStream::Read(ar, apps))
        return FALSE;
    AppointmentStream::Place(apps, nViewType, place);
    return TRUE;
}

// The direction is separate from the span: OnDrop passes a move from 10:00 to 09:30 as 30 minutes
// with bForward FALSE.
void CZUDPPlannerManagerCtrl::ShiftAppointments(CZUDPAppointmentArray& apps, const COleDateTimeSpan& span,
                                                BOOL bForward)
{
    AppointmentStream::Shift(apps, span, bForward);
}

// Takes over the appointments in the array: each one is added to the control or deleted, and the
// array comes back empty.
BOOL CZUDPPlannerManagerCtrl::PasteAppointments(CZUDPAppointmentArray& apps)
{
    BOOL added = FALSE;
    BOOL whole = FALSE;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CZUDPAppointment* pApp = apps[i];
        // Cleared before adding, so that a copied occurrence comes in as a plain appointment and
        // not as an exception to its series.
        if (pApp->IsRecurrence())
            pApp->ClearRecurrence();
        pApp->SetResourceID(0);   // adding gives it the current resource
        // Asked before adding, because a refused appointment is deleted below.
        whole = whole || NeedsWholeLayout(pApp);
        if (AddAppointment(pApp, FALSE, FALSE))
            added = TRUE;
        else
            delete pApp;   // refused: the control made it
    }
    apps.RemoveAll();
    // During the control's own drag the selection must stay: StartDragDrop reads it after the drag
    // loop to find what to remove.
    if (!m_bDragDrop) {
        ClearAppointmentSelection(FALSE);
        RequeryAppointments();
        RefreshAfterChange(whole);
    }
    return added;
}

BOOL CZUDPPlannerManagerCtrl::EditCopy()
{
    if (CWnd* pEdit = GetInPlaceEdit()) {
        pEdit->SendMessage(WM_COPY);
        // FALSE although the editor got its command: TRUE is kept for appointments placed on the
        // clipboard.
        return FALSE;
    }
    if (!IsEditCopyEnabled())
        return FALSE;

    // The stream first: the clipboard is left as it was when nothing can
    // be copied.
    CZUDPAppointmentArray selected, written;
    for (POSITION pos = m_SelectedApps.GetHeadPosition(); pos != nullptr;)
        selected.Add(m_SelectedApps.GetNext(pos));
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store, 4096);
        if (!SaveAppointmentsToArchive(ar, selected, &written))
            return FALSE;
        try {
            // Closing flushes the archive's buffer into the file and can throw, so it is done
            // here, before the length is read.
            ar.Close();
        } catch (CException* e) {
            e->Delete();
            return FALSE;
        }
    }
    CString text;
    for (INT_PTR i = 0; i < written.GetSize(); ++i) {
        CString one = written[i]->GetClipboardText();
        if (one.IsEmpty())
            continue;
        // The line break goes between non-empty texts: "A", "" and "B" give two lines, not three.
        if (!text.IsEmpty())
            text += "\r\n";
        text += one;
    }
    // Detach takes the buffer away from the file, so the length is read first; the buffer must
    // then be released with free.
    const SIZE_T length = SIZE_T(file.GetLength());
    BYTE* bytes = file.Detach();
    HGLOBAL stream = GlobalBlockOf(bytes, length);
    free(bytes);
    if (stream == nullptr)
        return FALSE;

    // EmptyClipboard makes this window the clipboard's owner; the control itself stands in when
    // there is no main window.
    HWND owner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : GetSafeHwnd();
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(stream);
        return FALSE;
    }
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        ::GlobalFree(stream);
        return FALSE;
    }
    // The planner stream alone decides the result; failing to add the plain text does not undo the
    // copy.
    const BOOL result = PutClipboardBlock(s_nClipboardFormat, stream);
    if (result) {
        ::SetClipboardData(CF_OWNERDISPLAY, nullptr);
        // The extra byte is the terminating null that CF_TEXT needs: "ab" takes three bytes.
        if (!text.IsEmpty())
            PutClipboardBlock(CF_TEXT, GlobalBlockOf(static_cast<LPCSTR>(text), SIZE_T(text.GetLength()) + 1));
        else
            ::SetClipboardData(CF_TEXT, nullptr);
    }
    ::CloseClipboard();
    return result;
}

BOOL CZUDPPlannerManagerCtrl::EditCut()
{
    if (CWnd* pEdit = GetInPlaceEdit()) {
        pEdit->SendMessage(WM_CUT);
        return FALSE;
    }
    // Once this opens the change operation, the path below must reach the closing call with 0,
    // whether the copy succeeds or not.
    if (!IsEditCutEnabled() || !SetChangeOperation(1))
        return FALSE;
    // Exactly the appointments the copy wrote go.
    CList<CZUDPAppointment*, CZUDPAppointment*> copyable;
    for (POSITION pos = m_SelectedApps.GetHeadPosition(); pos != nullptr;) {
        CZUDPAppointment* pApp = m_SelectedApps.GetNext(pos);
        if (pApp != nullptr && pApp->CanCopy())
            copyable.AddTail(pApp);
    }
    const BOOL result = EditCopy();
    // Nothing is removed unless the copy reached the clipboard. With three selected and one that
    // cannot be copied, the selection is set to the other two and those are removed.
    if (result) {
        RestoreAppointmentSelection(copyable, FALSE);
        RemoveSelectedAppointments(TRUE, TRUE);
    }
    SetChangeOperation(0, result);
    return result;
}

// A zero place means that none was given; the start of the view's selection is used instead.
BOOL CZUDPPlannerManagerCtrl::EditPaste(const COleDateTime& place)
{
    if (CWnd* pEdit = GetInPlaceEdit()) {
        pEdit->SendMessage(WM_PASTE);
        return FALSE;
    }
    if (!IsEditPasteEnabled() || !SetChangeOperation(2))
        return FALSE;
    BOOL result = FALSE;
    HWND owner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : GetSafeHwnd();
    CZUDPAppointmentArray apps;
    BOOL loaded = FALSE;
    if (::OpenClipboard(owner)) {
        // The clipboard keeps ownership of this handle: it is unlocked but not freed, and its
        // bytes are copied before the clipboard closes.
        HGLOBAL block = ::GetClipboardData(s_nClipboardFormat);
        const void* data = block != nullptr ? ::GlobalLock(block) : nullptr;
        if (data != nullptr) {
            // A copy of the block, bounded by its real size.
            const SIZE_T size = ::GlobalSize(block);
            // The limit keeps the size within UINT for the write below. This early return has to
            // close the clipboard and the change operation itself.
            if (size > SIZE_T(0x7FFFFFFF)) {
                ::GlobalUnlock(block);
                ::CloseClipboard();
                SetChangeOperation(0, FALSE);
                return FALSE;
            }
            CMemFile file(4096);
            file.Write(data, UINT(size));
            ::GlobalUnlock(block);
            // Writing left the position at the end; without the rewind the archive would find
            // nothing to read.
            file.SeekToBegin();
            COleDateTime at = place;
            if (at == COleDateTime(0.0) && m_pCurrentView != nullptr)
                at = m_pCurrentView->GetSelectionStart();
            CArchive ar(&file, CArchive::load, 4096);
            loaded = LoadAppointmentsFromArchive(ar, apps, m_Type, at);
        }
        ::CloseClipboard();
    }
    // The clipboard is closed before the parent hears of the additions.
    if (loaded)
        result = PasteAppointments(apps);
    // Also reached when the clipboard could not be opened or nothing was loaded; the operation
    // then ends with FALSE.
    SetChangeOperation(0, result);
    return result;
}
