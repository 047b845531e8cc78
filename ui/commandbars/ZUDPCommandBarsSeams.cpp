/*
 * Supplies the real system calls behind the command bars' replaceable entries. The constructor
 * binds each entry to a function in the unnamed namespace, and callers go through
 * g_commandBarsSeams, so replacing an entry changes what they all get. Most of the functions are
 * thin wrappers; the font lists share one enumeration callback, and the drag outline keeps a brush
 * alive between calls until a call without a new rectangle releases it.
 */
#include "ui/commandbars/ZUDPCommandBarsSeams.h"

#include "framework/win/Clipboard.h"
#include "framework/win/Wnd.h"
#include "ui/commandbars/customize/ButtonAppearanceDlg.h"
#include "ui/controls/ZUDPColorDialog.h"

#include <algorithm>

namespace {

// lParam carries the vector that EnumerateDCFonts passes in. The cast to ENUMLOGFONTEXA holds
// because that record begins with the LOGFONTA handed to the callback. Returning 1 keeps the
// enumeration going; 0 would end it after the first font.
int CALLBACK CollectFont(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD dwFontType, LPARAM lParam)
{
    auto* pFonts = reinterpret_cast<std::vector<CZUDPFontDesc>*>(lParam);
    const ENUMLOGFONTEXA* pInfo = reinterpret_cast<const ENUMLOGFONTEXA*>(pLogFont);
    // The record's texts are fixed arrays: read them within their size.
    char szScript[LF_FACESIZE + 1] = "";
    ::lstrcpynA(szScript, reinterpret_cast<const char*>(pInfo->elfScript), LF_FACESIZE);
    // lstrcpynA counts the terminator in its limit, so LF_FACESIZE (32) lets at most 31 characters
    // through.
    char szFace[LF_FACESIZE + 1] = "";
    ::lstrcpynA(szFace, pLogFont->lfFaceName, LF_FACESIZE);
    pFonts->emplace_back(szFace, szScript, pLogFont->lfCharSet, pLogFont->lfPitchAndFamily, (int)dwFontType);
    return 1;
}

void EnumerateDCFonts(HDC hDC, BYTE nCharSet, std::vector<CZUDPFontDesc>& fonts)
{
    // No face is named, so faces of every name in the character set are reported. Results are
    // appended, and what the vector already holds stays.
    LOGFONTA lf = {};
    lf.lfCharSet = nCharSet;
    ::EnumFontFamiliesExA(hDC, &lf, (FONTENUMPROCA)CollectFont, (LPARAM)&fonts, 0);
}

void RealInstalledFonts(BYTE nCharSet, std::vector<CZUDPFontDesc>& fonts)
{
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return;
    EnumerateDCFonts(hDC, nCharSet, fonts);
    ::ReleaseDC(nullptr, hDC);
}

void RealPrinterFonts(BYTE nCharSet, std::vector<CZUDPFontDesc>& fonts)
{
    // The default printer's DC, as the application's printer defaults give
    // it: no dialog is shown.
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof(pd);
    // PD_RETURNDEFAULT requires hDevMode and hDevNames to be null on entry, which the zeroed
    // structure ensures.
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!::PrintDlgA(&pd))
        return;
    // After success the DC and both memory blocks belong to the caller, so each one present is
    // released here, the DC with DeleteDC and the blocks with GlobalFree.
    if (pd.hDC != nullptr) {
        EnumerateDCFonts(pd.hDC, nCharSet, fonts);
        ::DeleteDC(pd.hDC);
    }
    if (pd.hDevMode != nullptr)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames != nullptr)
        ::GlobalFree(pd.hDevNames);
}

BOOL RealDbcsEnabled() { return ::GetSystemMetrics(SM_DBCSENABLED) != 0; }

// Inverts a frame of the given width round a rectangle on the desktop with
// the halftone brush.
void InvertFrame(HDC hDC, const RECT& rect, int nWidth)
{
    // The four strips must not overlap, since a pixel inverted twice is back where it began. For a
    // 100 x 50 rectangle and width 4, the top and bottom strips are 100 x 4 and the sides 4 x 42,
    // starting 4 below the top, so each corner is inverted once.
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    if (cx <= 0 || cy <= 0 || nWidth <= 0)
        return;
    ::PatBlt(hDC, rect.left, rect.top, cx, nWidth, PATINVERT);
    ::PatBlt(hDC, rect.left, rect.bottom - nWidth, cx, nWidth, PATINVERT);
    ::PatBlt(hDC, rect.left, rect.top + nWidth, nWidth, cy - 2 * nWidth, PATINVERT);
    ::PatBlt(hDC, rect.right - nWidth, rect.top + nWidth, nWidth, cy - 2 * nWidth, PATINVERT);
}

// The halftone brush of the drag under way: made by the drag's first
// outline and freed by its last call, the one that only erases.  A move
// step then costs the desktop DC and the four strips of each outline.
class CDragSessionBrush {
public:
    ~CDragSessionBrush() { Free(); }
    // Creates the brush on first use and returns the same one until Free. Null means creation
    // failed, and the next call tries again.
    HBRUSH Get()
    {
        if (m_hBrush == nullptr) {
            // CreateBitmap expects each row padded to 16 bits, so a row of 8 one-bit pixels takes
            // a whole WORD.
            static const WORD kHalftone[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
            HBITMAP hPattern = ::CreateBitmap(8, 8, 1, 1, kHalftone);
            if (hPattern != nullptr) {
                m_hBrush = ::CreatePatternBrush(hPattern);
                ::DeleteObject(hPattern);
            }
        }
        return m_hBrush;
    }
    void Free()
    {
        if (m_hBrush != nullptr)
            ::DeleteObject(m_hBrush);
        // Cleared so that the next drag makes a fresh brush and the destructor does not delete
        // this one again.
        m_hBrush = nullptr;
    }

private:
    HBRUSH m_hBrush = nullptr;
};

CDragSessionBrush g_dragSessionBrush;

void RealDrawDragOutline(const RECT* pRectNew, int nWidth, const RECT* pRectOld, int nOldWidth)
{
    HWND hDesktop = ::GetDesktopWindow();
    // DCX_LOCKWINDOWUPDATE lets the outline be drawn even while LockWindowUpdate holds back other
    // painting.
    HDC hDC = ::GetDCEx(hDesktop, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (hDC != nullptr) {
        HBRUSH hBrush = g_dragSessionBrush.Get();
        HGDIOBJ hOldBrush = hBrush != nullptr ? ::SelectObject(hDC, hBrush) : nullptr;
        // Erasing is a second inversion, so the old rectangle and width must match exactly what
        // the previous call drew. A drag's first call has no old rectangle, a move has both, and
        // the last has only the old one.
        if (pRectOld != nullptr)
            InvertFrame(hDC, *pRectOld, nOldWidth);
        if (pRectNew != nullptr)
            InvertFrame(hDC, *pRectNew, nWidth);
        // The brush leaves the DC before Free can delete it, as a GDI object should not be deleted
        // while selected.
        if (hOldBrush != nullptr)
            ::SelectObject(hDC, hOldBrush);
        ::ReleaseDC(hDesktop, hDC);
    }
    // Nothing new drawn: the drag has ended and its brush goes.
    if (pRectNew == nullptr)
        g_dragSessionBrush.Free();
}

// The hook covers the calling thread only, so the procedure can live in this process and needs no
// module handle.
HHOOK RealSetMouseHook(HOOKPROC pfnProc) { return ::SetWindowsHookExA(WH_MOUSE, pfnProc, nullptr, ::GetCurrentThreadId()); }

void RealRemoveMouseHook(HHOOK hHook) { ::UnhookWindowsHookEx(hHook); }

INT_PTR RealLibraryColorDialog(HWND hWndOwner, COLORREF colorInitial, COLORREF* pChosen)
{
    CZUDPColorDialog dialog(colorInitial, 0, CWnd::FromHandle(hWndOwner));
    const INT_PTR nResult = dialog.DoModal();
    // *pChosen is written on IDOK alone; after a cancel the caller's colour is unchanged.
    if (nResult == IDOK && pChosen != nullptr)
        *pChosen = dialog.GetColor();
    return nResult;
}

BOOL RealClipboardHasBitmap() { return ::IsClipboardFormatAvailable(CF_BITMAP); }

BOOL RealClipboardPutBitmap(HWND hWndOwner, HBITMAP hBitmap) { return AfxClipboardPutBitmap(hWndOwner, hBitmap); }

HBITMAP RealClipboardGetBitmap(HWND hWndOwner) { return AfxClipboardGetBitmapCopy(hWndOwner); }

BOOL RealMenuShowDelayText(CString& strValue)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    char szValue[64] = "";
    DWORD dwType = 0;
    // One byte is kept back for the terminator: 63 of the 64 are offered. A longer value makes the
    // query fail, and the function returns FALSE with strValue untouched.
    DWORD dwSize = sizeof(szValue) - 1;
    const LONG lResult = ::RegQueryValueExA(hKey, "MenuShowDelay", nullptr, &dwType, (LPBYTE)szValue, &dwSize);
    ::RegCloseKey(hKey);
    if (lResult != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
        return FALSE;
    // The stored text need not end in a terminator.
    szValue[std::min<DWORD>(dwSize, sizeof(szValue) - 1)] = '\0';
    strValue = szValue;
    return TRUE;
}

BOOL RealCaptureScreen(HDC hdcDest, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc)
{
    return ::BitBlt(hdcDest, 0, 0, cx, cy, hdcSrc, xSrc, ySrc, SRCCOPY);
}

INT_PTR RealButtonAppearanceDialog(CZUDPToolbarButton* pButton, CZUDPToolBarImages* pUserImages, CWnd* pParent,
                                   int iStartImage, BOOL bMenuMode)
{
    CButtonAppearanceDlg dlg(pButton, pUserImages, pParent, iStartImage, bMenuMode);
    return dlg.DoModal();
}

LPVOID RealGlobalLock(HGLOBAL hGlobal) { return ::GlobalLock(hGlobal); }

} // namespace

CommandBarsSeams::CommandBarsSeams()
    : installedFonts(RealInstalledFonts), printerFonts(RealPrinterFonts), dbcsEnabled(RealDbcsEnabled),
      drawDragOutline(RealDrawDragOutline), setMouseHook(RealSetMouseHook),
      removeMouseHook(RealRemoveMouseHook), libraryColorDialog(RealLibraryColorDialog),
      clipboardHasBitmap(RealClipboardHasBitmap), clipboardPutBitmap(RealClipboardPutBitmap),
      clipboardGetBitmap(RealClipboardGetBitmap), menuShowDelayText(RealMenuShowDelayText),
      captureScreen(RealCaptureScreen), buttonAppearanceDialog(RealButtonAppearanceDialog),
      globalLock(RealGlobalLock)
{
}

CommandBarsSeams g_commandBarsSeams;
