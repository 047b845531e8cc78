// Gallery sheets of the visual manager's tab, planner and ribbon drawing:
// one window per family, painted through the active manager with the
// element classes set up as their own windows would set them, each element
// in its states (normal, hot, pressed, checked, disabled; active and
// inactive; each tab look).
#include <windows.h>

#include <functional>
#include <string>

#include "framework/win/DC.h"
#include "tests/shot/GallerySheets.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerViewDay.h"
#include "ui/planner/ZUDPPlannerViewMonth.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

namespace {

using PaintFn = std::function<void(CDC&, const CRect&)>;

// A tab window that is never created: its look and tabs are set here.
class SheetTabWnd : public CZUDPTabWnd {
public:
    // Stands in for the work a created tab window would do, by setting the members that the
    // drawing reads. The caller supplies the strip, because there is no window whose size could
    // give a layout.
    SheetTabWnd(int nStyle, BOOL bOnTop, BOOL bFlat, const CRect& rectStrip)
    {
        // A flat row ignores nStyle, so the 0 that PaintTabs passes for it has no effect.
        SetStyleCode(bFlat ? TabStyleFlat : nStyle);
        m_location = bOnTop ? TabLocationTop : TabLocationBottom;
        // Matches the height of the strip that PaintTabs passes in; change both together.
        m_nTabsHeight = 22;
        m_rectTabsArea = rectStrip;
        AppendTab(nullptr, "Machines");
        AppendTab(nullptr, "Log");
        AppendTab(nullptr, "Coloured");
        // Index 2 is the tab appended last, so this has to follow the AppendTab calls.
        SetTabBackColor(2, RGB(255, 220, 150));
        // PaintTabs draws tab 1 as the active one too, and the two must agree.
        m_iActiveTab = 1;
    }
};

// Runs the painting function whose address Shoot has stored in the window's user data. While that
// is still null the paint request is answered with an empty BeginPaint and EndPaint, which still
// validates the window so that it is not asked again without end.
LRESULT CALLBACK VisualManagerSheetProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hWnd, &ps);
        auto* paint = reinterpret_cast<PaintFn*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (paint != nullptr) {
            CDC dc;
            dc.Attach(hdc);
            CRect client;
            ::GetClientRect(hWnd, &client);
            dc.FillRect(client, &g_uiEnvironment.m_brushBarFace);
            dc.SelectObject(&g_uiEnvironment.m_fontRegular);
            dc.SetBkMode(TRANSPARENT);
            (*paint)(dc, client);
            // The handle belongs to BeginPaint and EndPaint. Detaching it keeps the CDC destructor
            // from deleting it before EndPaint has it back.
            dc.Detach();
        }
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Creates the window hidden, stores the painting function, and only then shows and updates it, so
// that the first real painting already finds the function. The parameter paint is a local copy
// whose address the window holds, which is sound because the window is destroyed before this
// function returns.
void Shoot(const std::string& name, int width, int height, PaintFn paint,
           const GalleryPhotographer& photograph)
{
    // The class is registered once for the sheets of this file. If that fails the flag stays
    // false, and the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = VisualManagerSheetProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "TrovGallerySheet";
        registered = ::RegisterClassA(&wc) != 0;
    }
    HWND hWnd = ::CreateWindowExA(0, "TrovGallerySheet", name.c_str(), WS_POPUP | WS_BORDER, 20, 20, width, height,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    // A window that could not be created is still passed on under its name with a null handle, so
    // the photographer hears of it.
    if (hWnd == nullptr)
        return photograph(name, nullptr);
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&paint));
    ::ShowWindow(hWnd, SW_SHOWNA);
    ::UpdateWindow(hWnd);
    // UpdateWindow has sent the paint message directly by now, so the sheet is drawn without a
    // message loop having run.
    photograph(name, hWnd);
    ::DestroyWindow(hWnd);
}

void Label(CDC& dc, int x, int y, const char* text)
{
    // The colour stays set after the call; code that draws its own text afterwards sets its own.
    dc.SetTextColor(g_uiEnvironment.m_colorBarText);
    dc.TextOut(x, y, text);
}

// Each look's row: three tabs (inactive, active, inactive with a colour of
// its own) on a strip, and the page frame under or above them.
void PaintTabs(CDC& dc, const CRect&)
{
    CZUDPVisualManager* vm = CZUDPVisualManager::GetActiveManager();
    struct Row {
        const char* name;
        int style;
        BOOL onTop, flat;
    } rows[] = {
        {"3D, top", 0, TRUE, FALSE},      {"3D, bottom", 0, FALSE, FALSE}, {"flat, top", 0, TRUE, TRUE},
        {"flat, bottom", 0, FALSE, TRUE}, {"style 4", 4, TRUE, FALSE},     {"style 5", 5, TRUE, FALSE},
        {"rounded, top", 6, TRUE, FALSE}, {"rounded, bottom", 7, FALSE, FALSE},
    };
    // Eight rows of 48 pixels take y from 10 to 394, where the button row starts; its labels, at
    // 414, still fit the window height of 450.
    int y = 10;
    for (const Row& row : rows) {
        Label(dc, 10, y + 4, row.name);
        const CRect strip(120, y, 520, y + 22);
        SheetTabWnd wnd(row.style, row.onTop, row.flat, strip);
        // The page is a band 12 high on the side the tabs open to. For the first row, y = 10, it
        // lies below the strip from 32 to 44; for the second, y = 58, it lies above from 46 to 58.
        // The row step of 48 keeps these two apart.
        const CRect page(strip.left, row.onTop ? strip.bottom : strip.top - 12, strip.right,
                         row.onTop ? strip.bottom + 12 : strip.top);
        dc.FillRect(page, &g_uiEnvironment.m_brushWindow);
        CPen pen(PS_SOLID, 1, g_uiEnvironment.m_colorBarShadow);
        vm->DrawTabFrame(&dc, &wnd, page, g_uiEnvironment.m_colorBarShadow, &pen);
        const int width = 110;
        // Inactive tabs first, the active one last so that it lies on top.
        for (int i : {0, 2, 1}) {
            // Styles 4 and 5 have tabs that overlap by 20, so they advance by 90 instead of 110:
            // the tabs start at 124, 214 and 304 rather than at 124, 234 and 344.
            const int overlap = (row.style == 4 || row.style == 5) ? 20 : 0;
            const CRect rectTab(strip.left + 4 + i * (width - overlap), strip.top, strip.left + 4 + i * (width - overlap) + width,
                                strip.bottom);
            dc.SetTextColor(g_uiEnvironment.m_colorBarText);
            vm->DrawTab(&dc, rectTab, i, i == 1, &wnd);
        }
        y += 48;
    }
    // The close button of a tab and the row's buttons in their states.
    SheetTabWnd wnd(0, TRUE, FALSE, CRect(0, 0, 1, 1));
    Label(dc, 10, y + 4, "buttons");
    const char* states[] = {"normal", "hot", "pressed"};
    for (int i = 0; i < 3; ++i) {
        const CRect close(120 + i * 70, y, 136 + i * 70, y + 16);
        // Pressed counts as highlighted too: hot passes TRUE and FALSE, pressed TRUE and TRUE.
        vm->DrawTabCloseButton(&dc, close, &wnd, i > 0, i == 2, FALSE);
        CRect border(160 + i * 70, y, 178 + i * 70, y + 18);
        vm->FillTabButton(&dc, border, nullptr, &wnd);
        // No button object is passed, and the state is ODS_SELECTED for pressed and 0 otherwise,
        // so the normal and hot columns give this border the same input.
        vm->DrawTabButtonBorder(&dc, border, nullptr, i == 2 ? ODS_SELECTED : 0, &wnd);
        Label(dc, 120 + i * 70, y + 20, states[i]);
    }
}

// A day strip: the time scale, day captions (plain, today, selected), the
// working and free hours hatched, an appointment in its colours, and the
// expand button.
void PaintPlanner(CDC& dc, const CRect&)
{
    CZUDPVisualManager* vm = CZUDPVisualManager::GetActiveManager();
    CZUDPPlannerManagerCtrl planner;
    CZUDPPlannerViewDay day;
    // The view is never created as a window, so its planner is linked by hand. The planner is
    // declared first and is therefore destroyed after the view that points to it.
    day.m_pPlanner = &planner;

    // Ten hours of 28 pixels run from y = 30 to 310, and the scale with three columns of 150
    // reaches x = 520. That fits the 540 by 330 window; more hours or days need a larger one in
    // ShootVisualManagerSheets.
    const int top = 30, hour = 28, hours = 10, scale = 60, column = 150;
    COLORREF line = 0;
    // Must come before the hour lines: it returns the text colour and is handed line, which the
    // pens below use.
    const COLORREF text = vm->FillPlannerTimeScale(&dc, &day, CRect(10, top, 10 + scale, top + hours * hour), line);
    for (int h = 0; h < hours; ++h) {
        CRect rect(10, top + h * hour, 10 + scale, top + (h + 1) * hour);
        CPen pen(PS_SOLID, 1, line);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(rect.left + 4, rect.bottom - 1);
        dc.LineTo(rect.right - 4, rect.bottom - 1);
        // The old pen goes back before pen is destroyed at the end of the pass, since a pen must
        // not be deleted while it is selected.
        dc.SelectObject(old);
        char label[8];
        // The labels run from 7:00 to 16:00, at most five characters and the ending null, which
        // fits the buffer of 8.
        wsprintfA(label, "%d:00", 7 + h);
        dc.SetTextColor(text);
        dc.TextOut(rect.left + 6, rect.top + 4, label, lstrlenA(label));
    }
    const char* names[] = {"Monday", "Tuesday (today)", "Wednesday"};
    for (int d = 0; d < 3; ++d) {
        const int left = 10 + scale + d * column;
        const CRect caption(left, 4, left + column, top);
        // Day 1 is drawn as today and day 2 as selected. The returned colour is passed on to the
        // caption text.
        const COLORREF captionText = vm->DrawPlannerCaption(&dc, &day, caption, d == 1, d == 2, FALSE);
        vm->DrawPlannerCaptionText(&dc, &day, caption, names[d], captionText, 1, FALSE);
        for (int h = 0; h < hours; ++h) {
            const CRect cell(left, top + h * hour, left + column, top + (h + 1) * hour);
            // Rows 1 to 7, labelled 8:00 to 14:00, count as working hours; 7:00, 15:00 and 16:00
            // are free.
            vm->FillPlannerBackground(&dc, &day, cell, h >= 1 && h < 8);
            CPen pen(PS_SOLID, 1, vm->GetPlannerGridLineColor(&day, FALSE, FALSE));
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(cell.left, cell.bottom - 1);
            dc.LineTo(cell.right, cell.bottom - 1);
            dc.MoveTo(cell.right - 1, cell.top);
            dc.LineTo(cell.right - 1, cell.bottom);
            dc.SelectObject(old);
        }
        // One appointment per day: plain, coloured, selected.
        COLORREF back = CZUDPVisualManager::kPlannerNoColor, textColor = CZUDPVisualManager::kPlannerNoColor;
        COLORREF gradient, frame, secondFrame;
        if (d == 1)
            back = RGB(150, 200, 255);
        // back and textColor go in with kPlannerNoColor, meaning no colour of their own, except
        // that day 1 brings a blue background. The drawing below uses the values they hold after
        // the call, and the gradient and frame colours have none before it.
        vm->GetPlannerDayColors(&day, d == 2, FALSE, 1, back, gradient, frame, secondFrame, textColor);
        // Each appointment covers two hours and starts an hour later than the day before: 9:00,
        // 10:00 and 11:00. For day 0 it spans y from 88 to 140, which leaves 2 pixels free of the
        // hour lines.
        const CRect appointment(left + 8, top + (2 + d) * hour + 2, left + column - 8, top + (4 + d) * hour - 2);
        dc.FillSolidRect(appointment, back);
        dc.Draw3dRect(appointment, frame, secondFrame);
        dc.SetTextColor(textColor);
        CRect textRect = appointment;
        textRect.DeflateRect(4, 2);
        dc.DrawText(CString("Install firmware"), textRect, DT_LEFT | DT_TOP | DT_SINGLELINE);
        const CRect expand(left + column - 20, top + hours * hour - 14, left + column - 6, top + hours * hour - 4);
        vm->DrawPlannerExpandButton(&dc, &day, expand);
    }
}

// Ribbon pieces: category tabs (inactive, hot, active, context), the
// category frame with a panel, its caption and launch button, buttons in
// every state, a split button, caption buttons, a key tip, colour swatches
// and the placeholder of an element without an image.
void PaintRibbon(CDC& dc, const CRect&)
{
    CZUDPVisualManager* vm = CZUDPVisualManager::GetActiveManager();
    CZUDPRibbonBar bar;
    bar.m_nTabSeparatorStrength = 60;

    CZUDPRibbonCategory categories[4];
    // The context colour is set on the category's own tab, not on the separate tabs array. The
    // drawing gets there through the category of the tab it is given.
    categories[3].m_Tab.m_nContextColor = 3;
    const char* tabNames[] = {"Home", "View (hot)", "Machines", "Context"};
    CZUDPRibbonTab tabs[4];
    // Ties each tab to its category and each category to the bar, which the ribbon does itself
    // when it is laid out. The rectangle is copied to the category's own tab, so both tab objects
    // give the same place whichever one is read.
    for (int i = 0; i < 4; ++i) {
        tabs[i].m_pCategory = &categories[i];
        categories[i].SetParentRibbonBar(&bar);
        tabs[i].SetParentCategory(&categories[i]);
        tabs[i].m_rect = CRect(10 + i * 90, 8, 96 + i * 90, 32);
        tabs[i].m_bIsHighlighted = i == 1;
        categories[i].m_Tab.m_rect = tabs[i].m_rect;
    }
    // The category under the active tab first, then the tabs over it.
    vm->DrawRibbonCategoryBorder(&dc, &categories[2], CRect(6, 31, 640, 170));
    for (int i = 0; i < 4; ++i) {
        // Both Machines and Context are drawn active, so that the plain and the coloured form of
        // an active tab appear side by side.
        const BOOL active = i == 2 || i == 3;
        // The drawing returns the colour for the tab's text, so it is called first and its result
        // set for the label.
        dc.SetTextColor(vm->DrawRibbonCategoryTab(&dc, &tabs[i], active));
        CRect textRect = tabs[i].m_rect;
        dc.DrawText(CString(tabNames[i]), textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    CZUDPRibbonPanel panel("Controllers");
    panel.m_btnLaunch.m_rect = CRect(596, 148, 610, 162);
    const CRect rectPanel(14, 38, 616, 166);
    vm->FillRibbonPanel(&dc, &panel, rectPanel);
    vm->DrawRibbonPanelCaption(&dc, &panel, CRect(rectPanel.left, 146, rectPanel.right, 165));
    CZUDPRibbonLaunchButton launch;
    // The launch button drawn here is a separate object that takes its place from the panel's own
    // button, so both describe the same square at the right end of the panel caption.
    launch.m_rect = panel.m_btnLaunch.m_rect;
    vm->DrawRibbonLaunchButton(&dc, &launch, &panel);

    struct State {
        const char* name;
        BOOL highlighted, pressed, checked, disabled;
    } states[] = {{"normal", FALSE, FALSE, FALSE, FALSE}, {"hot", TRUE, FALSE, FALSE, FALSE},
                  {"pressed", TRUE, TRUE, FALSE, FALSE},  {"checked", FALSE, FALSE, TRUE, FALSE},
                  {"checked hot", TRUE, FALSE, TRUE, FALSE}, {"disabled", FALSE, FALSE, FALSE, TRUE}};
    // Buttons 68 wide in steps of 74; the last ends at 458, just before the split button at 470.
    // Each pass builds a new button, so no state flag carries over.
    for (int i = 0; i < 6; ++i) {
        CZUDPRibbonButton button;
        button.m_rect = CRect(20 + i * 74, 44, 88 + i * 74, 100);
        button.m_bIsHighlighted = states[i].highlighted;
        button.m_bIsPressed = states[i].pressed;
        button.m_bIsChecked = states[i].checked;
        button.m_bIsDisabled = states[i].disabled;
        const COLORREF text = vm->FillRibbonButton(&dc, &button);
        vm->DrawDefaultImagePlaceholder(&dc, CRect(button.m_rect.left, button.m_rect.top + 4, button.m_rect.right,
                                                   button.m_rect.top + 30),
                                        states[i].disabled);
        const COLORREF disabled = vm->GetRibbonDisabledTextColor(states[i].disabled);
        // A value of -1 means no colour given. The disabled colour goes first, then the one
        // returned by the fill, and the bar's text colour is the last resort.
        dc.SetTextColor(disabled != (COLORREF)-1 ? disabled : text != (COLORREF)-1 ? text : g_uiEnvironment.m_colorBarText);
        CRect textRect(button.m_rect.left, button.m_rect.top + 32, button.m_rect.right, button.m_rect.bottom);
        dc.DrawText(CString(states[i].name), textRect, DT_CENTER | DT_TOP | DT_SINGLELINE);
        // The border comes after the image and the text, so they cannot cover it.
        vm->DrawRibbonButtonBorder(&dc, &button);
    }

    // A split button with its menu part below, hot; a separator; an edit.
    CZUDPRibbonButton split;
    split.m_rect = CRect(470, 44, 530, 140);
    // The menu part is the lower 36 of the button's 96 pixels and must lie inside m_rect. The
    // image above it ends at 100, clear of the menu part.
    split.m_rectMenu = CRect(470, 104, 530, 140);
    split.m_bMenuOnBottom = TRUE;
    split.m_bIsHighlighted = TRUE;
    vm->FillRibbonButton(&dc, &split);
    vm->DrawDefaultImagePlaceholder(&dc, CRect(470, 50, 530, 100), FALSE);
    vm->DrawRibbonButtonBorder(&dc, &split);
    vm->DrawRibbonDefaultPanelButtonArrow(&dc, &split, CRect(492, 116, 508, 132));
    vm->DrawRibbonSeparator(&dc, nullptr, CRect(540, 44, 542, 140));
    CZUDPRibbonEdit edit;
    edit.m_rect = CRect(20, 108, 250, 130);
    // The text box starts at 90, which leaves the first 70 pixels of the element for its label.
    edit.m_rectEdit = CRect(90, 110, 250, 128);
    vm->FillRibbonButton(&dc, &edit);
    Label(dc, 24, 112, "Address");

    // Caption buttons, key tips, colour swatches.
    const UINT commands[] = {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE};
    for (int i = 0; i < 4; ++i) {
        CZUDPRibbonCaptionButton button(commands[i]);
        button.m_rect = CRect(470 + i * 26, 180, 494 + i * 26, 202);
        // Only the last button, for SC_CLOSE, is drawn hot.
        button.m_bIsHighlighted = i == 3;
        vm->DrawRibbonCaptionButton(&dc, &button);
    }
    CZUDPRibbonButton tipped;
    // The tip's place comes from the rectangle passed in, so the button needs none of its own. The
    // second tip is wider because it holds two letters.
    vm->DrawRibbonKeyTip(&dc, &tipped, CRect(20, 180, 40, 198), "h");
    vm->DrawRibbonKeyTip(&dc, &tipped, CRect(50, 180, 76, 198), "fx");
    const COLORREF swatches[] = {RGB(192, 0, 0), RGB(255, 192, 0), RGB(0, 176, 80), RGB(0, 112, 192),
                                 RGB(112, 48, 160)};
    // Five swatches, 20 wide with gaps of 2. The second and the fourth each turn on one of the
    // last two flags, and the others show the plain form.
    for (int i = 0; i < 5; ++i)
        vm->DrawRibbonColorButton(&dc, nullptr, swatches[i], CRect(100 + i * 22, 180, 120 + i * 22, 200), TRUE,
                                  TRUE, i == 1, i == 3);
    // Plain blocks of the context colours 1 to 7. The third, at x = 302, is the number given to
    // the Context tab above, so the two can be compared.
    for (int i = 1; i <= 7; ++i)
        dc.FillSolidRect(CRect(230 + i * 24, 180, 250 + i * 24, 200), vm->GetRibbonContextCategoryColor(i));
}

} // namespace

// The sizes are those of the whole windows, border included, and are fixed to the coordinates
// written in the painting functions. A function that draws further out needs a larger window here,
// or the picture is cut off.
void ShootVisualManagerSheets(const GalleryPhotographer& photograph)
{
    Shoot("vm-tabs", 560, 450, PaintTabs, photograph);
    Shoot("vm-planner", 540, 330, PaintPlanner, photograph);
    Shoot("vm-ribbon", 660, 220, PaintRibbon, photograph);
}
