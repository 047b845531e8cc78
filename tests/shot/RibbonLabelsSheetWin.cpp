// The gallery's command-less ribbon elements: a panel-like area with a
// caption, a multi-line label, vertical separators between columns and
// progress bars (empty, half, full, past the end, indeterminate); beside
// it a drop-down menu with section headings and a separator across it,
// and a quick-access bar with its separator.  The elements are painted by
// themselves at rectangles the sheet gives them.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPaint.h"

#include "framework/win/DC.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct LabelsSheet {
    CZUDPRibbonCategory category;
    CZUDPRibbonBar ribbon;             // the bar the panel's separators draw for
    CZUDPRibbonPanelMenuBar menuBar;   // a drop-down laid out as a menu
    std::vector<std::unique_ptr<CZUDPBaseRibbonElement>> panel, menu, quickAccess;
    CRect panelRect, menuRect, quickRect;

    LabelsSheet()
    {
        // Labels wrap into two large images' height: the category gets one
        // blank 32 x 32 image.
        HDC hScreen = ::GetDC(nullptr);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 32, 32);
        ::ReleaseDC(nullptr, hScreen);
        category.m_largeImages.SetImageSize(CSize(32, 32));
        category.m_largeImages.AppendBitmap(hBitmap);
        ::DeleteObject(hBitmap);
        menuBar.SetMenuMode(TRUE);
    }
};

LabelsSheet* g_labelsSheet = nullptr;

template <class T>
T* Place(std::vector<std::unique_ptr<CZUDPBaseRibbonElement>>& list, T* pElement, const CRect& rect)
{
    pElement->SetRect(rect);
    list.emplace_back(pElement);
    return pElement;
}

CZUDPRibbonProgressBar* Progress(LabelsSheet& sheet, const CRect& rect, int nPos, BOOL bInfinite = FALSE)
{
    auto* pBar = Place(sheet.panel, new CZUDPRibbonProgressBar(0, rect.Width(), rect.Height()), rect);
    pBar->SetPos(nPos, FALSE);
    pBar->SetInfiniteMode(bInfinite);
    return pBar;
}

// Lays the sheet's elements out on the DC they will be drawn on.
void BuildLabelsSheet(LabelsSheet& sheet, CDC& dc)
{
    sheet.panelRect = CRect(10, 10, 470, 112);
    const int top = sheet.panelRect.top + 4;

    // Column 1: a caption and a multi-line label under it.
    auto* pCaption = new CZUDPRibbonLabel("Machine status");
    pCaption->SetParentCategory(&sheet.category);
    const CSize sizeCaption = pCaption->GetRegularSize(&dc);
    Place(sheet.panel, pCaption, CRect(CPoint(16, top), sizeCaption));
    auto* pWrapped = new CZUDPRibbonLabel("Readings are refreshed every ten seconds", TRUE);
    pWrapped->SetParentCategory(&sheet.category);
    const CSize sizeWrapped = pWrapped->GetRegularSize(&dc);
    Place(sheet.panel, pWrapped, CRect(CPoint(16, top + sizeCaption.cy), sizeWrapped));
    int x = 16 + std::max<int>(sizeCaption.cx, sizeWrapped.cx) + 2;

    // A separator, then a column of progress bars with their labels.
    auto* pSeparator = Place(sheet.panel, new CZUDPRibbonSeparator, CRect(x, top, x + 4, sheet.panelRect.bottom - 4));
    pSeparator->SetParentWnd(&sheet.ribbon);
    x += 8;
    const char* names[] = {"Idle", "Half", "Full", "Past end"};
    const int positions[] = {0, 50, 100, 250};
    for (int i = 0; i < 4; ++i) {
        auto* pLabel = new CZUDPRibbonLabel(names[i]);
        pLabel->SetParentCategory(&sheet.category);
        Place(sheet.panel, pLabel, CRect(x, top + i * 24, x + 60, top + (i + 1) * 24));
        Progress(sheet, CRect(x + 60, top + i * 24, x + 170, top + (i + 1) * 24), positions[i]);
    }
    x += 174;
    pSeparator = Place(sheet.panel, new CZUDPRibbonSeparator, CRect(x, top, x + 4, sheet.panelRect.bottom - 4));
    pSeparator->SetParentWnd(&sheet.ribbon);
    x += 8;
    auto* pBusy = new CZUDPRibbonLabel("Busy");
    pBusy->SetParentCategory(&sheet.category);
    Place(sheet.panel, pBusy, CRect(x, top, x + 60, top + 24));
    Progress(sheet, CRect(x, top + 24, x + 110, top + 46), 30, TRUE);
    Progress(sheet, CRect(x, top + 48, x + 110, top + 70), 40)->SetRange(40, 40);

    // The drop-down: headings and a separator across the image column.
    sheet.menuRect = CRect(490, 10, 690, 150);
    CZUDPRibbonButton owner(900, "Options");
    int y = sheet.menuRect.top + 2;
    const char* rows[] = {"Recent machines", nullptr, "Pinned machines"};
    for (const char* row : rows) {
        const int cy = row != nullptr ? 24 : 8;
        const CRect rect(sheet.menuRect.left + 2, y, sheet.menuRect.right - 2, y + cy);
        if (row != nullptr) {
            auto* pHeading = Place(sheet.menu, new CZUDPRibbonLabel(row), rect);
            pHeading->SetParentMenuBar(&sheet.menuBar);
        } else {
            auto* pLine = new CZUDPRibbonSeparator;
            pLine->OnAddedToParentMenu(&owner);
            pLine->SetMenuItemLayout(TRUE);
            Place(sheet.menu, pLine, rect)->SetParentMenuBar(&sheet.menuBar);
        }
        y += cy + 30;
    }

    // The quick-access bar's separator between two squares.
    sheet.quickRect = CRect(10, 124, 90, 150);
    auto* pQuick = Place(sheet.quickAccess, new CZUDPRibbonSeparator, CRect(40, 124, 60, 150));
    pQuick->SetQuickAccessMode(TRUE);
}

void PaintLabelsSheet(CDC& dc, const CRect& client)
{
    LabelsSheet& sheet = *g_labelsSheet;
    dc.FillSolidRect(&client, g_uiEnvironment.m_colorWindow);
    dc.FillSolidRect(&sheet.panelRect, g_uiEnvironment.m_colorBarFace);
    dc.Draw3dRect(&sheet.panelRect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    dc.FillSolidRect(&sheet.menuRect, g_uiEnvironment.GetSysColorCached(COLOR_MENU));
    dc.Draw3dRect(&sheet.menuRect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    dc.FillSolidRect(&sheet.quickRect, g_uiEnvironment.m_colorBarFace);
    dc.FillSolidRect(CRect(16, 128, 34, 146), RGB(60, 120, 200));
    dc.FillSolidRect(CRect(66, 128, 84, 146), RGB(60, 170, 90));
    dc.SetTextColor(g_uiEnvironment.m_colorBarText);
    for (auto* list : {&sheet.panel, &sheet.menu, &sheet.quickAccess})
        for (auto& pElement : *list)
            pElement->OnDraw(&dc);
    dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
    dc.TextOut(100, 130, CString("quick-access separator; the last bar has an empty range"));
}

LRESULT CALLBACK LabelsSheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, g_labelsSheet != nullptr, PaintLabelsSheet);
}

} // namespace

void ShootRibbonLabelsSheet(const GalleryPhotographer& photograph)
{
    LabelsSheet sheet;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ oldFont = ::SelectObject(dc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
        BuildLabelsSheet(sheet, dc);
        ::SelectObject(dc, oldFont);
    }
    g_labelsSheet = &sheet;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &LabelsSheetProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovGalleryRibbonLabelsSheet";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, "Ribbon labels", WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20,
                                    710, 170, nullptr, nullptr, wc.hInstance, nullptr);
    photograph("ribbon-labels", window);
    if (window != nullptr)
        ::DestroyWindow(window);
    g_labelsSheet = nullptr;
}
