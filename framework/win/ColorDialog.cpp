// The colour dialog over the system's common dialog.
#include "framework/win/ColorDialog.h"

#include "framework/win/WinApp.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

namespace {

// White until the user defines colours of their own.
COLORREF g_customColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

} // namespace

// Value-initialising m_cc zeroes the fields not set here. hInstance is declared as an HWND in
// CHOOSECOLORA, hence the cast.
CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_cc()
{
    m_pParentWnd = pParentWnd;
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = g_customColors;
    m_cc.Flags = dwFlags;
    m_cc.hInstance = (HWND)AfxGetResourceHandle();
    // This comes after the assignment to Flags, which would otherwise wipe the CC_RGBINIT bit set
    // here.
    SetCurrentColor(clrInit);
}

CColorDialog::~CColorDialog() = default;

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    m_cc.rgbResult = clr;
    // Black is 0, so it is stored without adding the flag; a flag set earlier stays.
    if (clr != 0)
        m_cc.Flags |= CC_RGBINIT;
}

COLORREF* CColorDialog::GetSavedCustomColors() { return g_customColors; }

INT_PTR CColorDialog::DoModal()
{
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop);
    m_cc.hwndOwner = AfxSafeHwnd(pOwner);
    // m_cc is public, so a caller may have cleared the pointer.
    if (m_cc.lpCustColors == nullptr)
        m_cc.lpCustColors = g_customColors;
    // ChooseColor answers FALSE both on cancel and on failure, so both come back as IDCANCEL.
    const INT_PTR nResult = ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    return nResult;
}
