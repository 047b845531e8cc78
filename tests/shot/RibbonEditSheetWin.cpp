// The gallery's ribbon edits: a panel-like window holding edits with their
// real box windows, one per row: with a label, focused, disabled, with
// spin buttons, an empty search box (grey prompt and search image) and a
// search box with text and its clear button.
#include "tests/shot/GallerySheets.h"

#include "framework/win/DC.h"
#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"

#include <memory>
#include <vector>

namespace {

// Hosts ribbon edits in a plain window in place of a bar. ShootRibbonEditSheet creates the host,
// then gives each edit its text, parent and rectangle and lets it lay itself out, after which its
// box window can be fetched. The host's WindowProc paints the row names and the edits' own parts,
// with RowTop serving both painting and layout so that they line up. The edits are destroyed
// before the host's window, on which their boxes depend.
constexpr int kEditRowHeight = 24;
constexpr int kEditRowGap = 8;
constexpr int kEditLabelColumn = 10;
constexpr int kEditSheetLeft = 150;
constexpr int kEditSheetWidth = 230;

// The window the edits live in: it paints their labels and boxes, the box
// windows paint themselves.
class CEditSheetHost : public CWnd {
public:
    std::vector<std::unique_ptr<CZUDPRibbonEdit>> edits;
    // Holds bare pointers, so the names must outlive the host; string literals do. Entry i belongs
    // to edits[i].
    std::vector<const char*> rowNames;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Reports the background as erased, because WM_PAINT fills the whole client area itself;
        // erasing first would flicker.
        if (message == WM_ERASEBKGND)
            return 1;
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        // Needed on each WM_PAINT: it validates the update region, without which Windows would
        // keep sending the message.
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, g_uiEnvironment.m_colorBarFace);
        HGDIOBJ oldFont = dc.SelectObject(g_uiEnvironment.m_fontRegular.GetSafeHandle());
        dc.SetBkMode(TRANSPARENT);
        // Runs to the current size, so a paint that arrives before any row exists draws just the
        // background.
        for (size_t i = 0; i < rowNames.size(); ++i) {
            dc.SetTextColor(g_uiEnvironment.m_colorButtonText);
            dc.TextOut(kEditLabelColumn, RowTop((int)i) + 5, CString(rowNames[i]));
        }
        dc.SetTextColor(g_uiEnvironment.m_colorBarText);
        for (auto& pEdit : edits)
            pEdit->OnDraw(&dc);
        dc.SelectObject(oldFont);
        return 0;
    }

public:
    // Rows are 32 pixels apart: row 0 starts at 10 and row 5 at 170. Asked for the row count, 6,
    // it gives 202, from which the window height is taken.
    static int RowTop(int nRow) { return 10 + nRow * (kEditRowHeight + kEditRowGap); }
};

// A magnifier-like search image: a ring and a handle on magenta.
void MakeEditSheetSearchImage(CZUDPToolBarImages& strip)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    HBRUSH hKey = ::CreateSolidBrush(RGB(255, 0, 255));
    const RECT all = {0, 0, 16, 16};
    ::FillRect(hDC, &all, hKey);
    ::DeleteObject(hKey);
    HPEN hPen = ::CreatePen(PS_SOLID, 2, RGB(60, 90, 140));
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    // A hollow brush keeps the key colour inside the ring; the default white brush would fill it.
    // Being a stock object, it is not deleted.
    HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
    ::Ellipse(hDC, 2, 2, 11, 11);
    ::MoveToEx(hDC, 10, 10, nullptr);
    ::LineTo(hDC, 14, 14);
    ::SelectObject(hDC, hOldBrush);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    strip.SetImageSize(CSize(16, 16));
    strip.SetTransparentColor(RGB(255, 0, 255));
    strip.AppendBitmap(hBitmap);
    ::DeleteObject(hBitmap);
}

} // namespace

bool ShootRibbonEditSheet(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CEditSheetHost host;
    // Must match the number of entries in rows, which the loop indexes by it.
    const int nRows = 6;
    if (!host.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "Ribbon edits",
                       WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, kEditSheetLeft + kEditSheetWidth + 20,
                       CEditSheetHost::RowTop(nRows) + 4, nullptr, nullptr))
        return false;

    struct Row {
        const char* name;
        const char* label;
        const char* text;
    } rows[] = {
        {"normal", "Zoom", "100 %"},
        {"focused", "Find", "pump 3"},
        {"disabled", "Port", "4711"},
        {"spin", "Copies", "3"},
        {"search, empty", nullptr, ""},
        {"search, text", nullptr, "valve"},
    };
    for (int i = 0; i < nRows; ++i) {
        host.rowNames.push_back(rows[i].name);
        auto pEdit = std::make_unique<CZUDPRibbonEdit>(5000 + i, 120, rows[i].label);
        // The position in the table picks the kind: index 3 gets spin buttons, 4 and 5 become
        // search boxes. Moving a row means changing these tests and the indexes used after the
        // loop.
        if (i == 3)
            pEdit->EnableSpinButtons(1, 99);
        if (i >= 4) {
            pEdit->EnableSearchMode(TRUE, "Search machines");
            MakeEditSheetSearchImage(pEdit->GetSearchImage());
        }
        pEdit->SetEditText(rows[i].text);
        // The parent and rectangle come before OnAfterChangeRect, and the box is asked for after
        // that; where there is none, the font step is skipped.
        pEdit->SetParentWnd(&host);
        const int top = CEditSheetHost::RowTop(i);
        pEdit->SetRect(CRect(kEditSheetLeft, top, kEditSheetLeft + kEditSheetWidth, top + kEditRowHeight));
        {
            CClientDC dc(&host);
            pEdit->OnAfterChangeRect(&dc);
        }
        // The edits of a ribbon take the bar's font; this host has the
        // regular one.
        if (CZUDPRibbonEditCtrl* pBox = pEdit->GetEditCtrl())
            pBox->SendMessage(WM_SETFONT, (WPARAM)g_uiEnvironment.m_fontRegular.GetSafeHandle(), TRUE);
        host.edits.push_back(std::move(pEdit));
    }
    // Done after the loop, when the edit has been laid out; the flag alone would leave out what
    // OnEnable does.
    host.edits[2]->m_bIsDisabled = TRUE;
    host.edits[2]->OnEnable(FALSE);

    ::SetForegroundWindow(host.m_hWnd);
    if (CZUDPRibbonEditCtrl* pBox = host.edits[1]->GetEditCtrl())
        pBox->SetFocus();
    // Gives the queued paint and focus messages time to be handled before the picture is taken.
    pump(200);
    photograph("ribbon-edits", host.m_hWnd);

    // The edits go while their parent window still exists; destroying the host first would destroy
    // its child windows under them.
    host.edits.clear();
    host.DestroyWindow();
    return true;
}
