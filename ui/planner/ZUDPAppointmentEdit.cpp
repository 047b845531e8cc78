#include "ui/planner/ZUDPAppointmentEdit.h"

#include "ui/docking/ZUDPEscapeEndsTracking.h"
#include "ui/planner/ZUDPAppointment.h"

IMPLEMENT_DYNAMIC(CZUDPAppointmentEdit, CEdit)

BEGIN_MESSAGE_MAP(CZUDPAppointmentEdit, CEdit)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, &CZUDPAppointmentEdit::OnKillFocus)
END_MESSAGE_MAP()

void CZUDPAppointmentEdit::OnKillFocus()
{
    // The owner forgets the edit before it destroys it, so the loss of
    // focus that the destruction causes ends nothing a second time.
    CZUDPAppointment* pOwner = m_pAppointment;
    if (pOwner != nullptr)
        pOwner->EndEditing(FALSE);
}

BOOL CZUDPAppointmentEdit::PreTranslateMessage(MSG* pMsg)
{
    if (CEdit::PreTranslateMessage(pMsg))
        return TRUE;
    // The keyboard messages, WM_KEYDOWN up to WM_UNICHAR.
    if (pMsg->message < 0x0100 || pMsg->message > 0x0109)
        return FALSE;
    // A release is no key of the edit's: the edit ends at its own press,
    // so a release that reaches it comes after a press that went
    // elsewhere (to the edit's own menu, which it closed or chose from, or
    // on to the frame that ended a drag with it) and goes on like any
    // other key's.
    if (pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP)
        return FALSE;
    // So does a key typed while a menu is open that the edit is no part
    // of: it is the menu's, and the typing stays.
    if (IsKeyForAnOpenMenu(this))
        return FALSE;
    CZUDPAppointment* pOwner = m_pAppointment;
    switch (pMsg->wParam) {
    case VK_TAB:
    case VK_RETURN:
        if (pOwner != nullptr)
            pOwner->EndEditing(FALSE);
        return TRUE;
    case VK_ESCAPE:
        // Escape typed while another window drags with the mouse is that
        // drag's: it goes on to the frame, and the typing stays.
        if (IsEscapeForTheMouseHoldersDrag())
            return FALSE;
        if (pOwner != nullptr)
            pOwner->EndEditing(TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}
