// The bars round trip's program, what a start of it shows and what its
// close saves.
#include "tests/ui/commandbars/bars/BarsRoundTripProgram.h"

#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/DockBars.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/RectText.h"
#include "tests/ui/commandbars/bars/BarsRoundTripResources.h"
#include "ui/commandbars/ZUDPColorBar.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/commandbars/ZUDPToolbarEditBoxButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/controls/ZUDPColorMenuButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/foundation/ZUDPTearOffBarManager.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bars_round_trip {

// ---------------------------------------------------------------------------
// The document window

IMPLEMENT_DYNAMIC(CBarsTypedWnd, CWnd)

BEGIN_MESSAGE_MAP(CBarsTypedWnd, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

std::string CBarsTypedWnd::TakeTyped()
{
    // Swapping hands the text over and leaves m_typed empty, so each character is reported once,
    // to the first caller who takes it.
    std::string typed;
    typed.swap(m_typed);
    return typed;
}

void CBarsTypedWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    m_typed += char(nChar);
}

BEGIN_MESSAGE_MAP(CBarsView, CBarsTypedWnd)
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CBarsView::Make(CWnd* pParent)
{
    // AFX_IDW_PANE_FIRST is the id an MFC frame looks for when it gives the space left by the bars
    // to a view, so the 100 by 100 rectangle lasts only until the first layout. A view made again
    // in DoEvent takes the same place through the same id.
    return CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), "Document",
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 100), pParent, AFX_IDW_PANE_FIRST);
}

void CBarsView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    // From the keys (Shift+F10, the menu key) the point is (-1, -1): the
    // menu opens at the window's top left corner.
    if (point.x == -1 && point.y == -1) {
        point = CPoint(12, 12);
        ClientToScreen(&point);
    }
    if (g_contextMenuManager != nullptr)
        g_contextMenuManager->ShowPopupMenu(IDR_BARS_CONTEXT_MENU, point.x, point.y, GetParent(), TRUE);
}

void CBarsView::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // Windows does not move the focus on a click by itself; without this the keys would stay with
    // an edit box or bar clicked before.
    SetFocus();
}

void CBarsView::OnPaint()
{
    // Needed even for a plain fill: its constructor calls BeginPaint, which validates the window.
    // Otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
}

// ---------------------------------------------------------------------------
// The frame

BEGIN_MESSAGE_MAP(CBarsFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_COMMAND_RANGE(ID_BARS_FIRST_COMMAND, ID_BARS_LAST_COMMAND, &CBarsFrame::OnCommandRan)
    // A choice in the zoom box comes as its notification.
    ON_CBN_SELENDOK(ID_BARS_ZOOM, &CBarsFrame::OnZoomChosen)
    ON_UPDATE_COMMAND_UI(ID_BARS_UNDO, &CBarsFrame::OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(ID_BARS_RULER, &CBarsFrame::OnUpdateRuler)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BARS_FIRST_COMMAND, ID_BARS_LAST_COMMAND, &CBarsFrame::OnUpdateCommand)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CBarsFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.x = 0;
    cs.y = 0;
    // A smaller screen cuts the frame down: at 1024 by 600 it becomes 900 wide and 560 high. The
    // size decides how many buttons a row holds and so what RecordOf reports.
    cs.cx = std::min(900, ::GetSystemMetrics(SM_CXSCREEN));
    cs.cy = std::min(640, ::GetSystemMetrics(SM_CYSCREEN) - 40);
    return CZUDPFrameWnd::PreCreateWindow(cs);
}

BOOL CBarsFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    return CZUDPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Builds from the outside in: dock bars first, then the bars that are docked into them, the view
// last. A -1 at any step makes the creation fail, which ProgramStart::Start reports as a frame
// that was not made.
int CBarsFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    trovtest::ForgetAnEarlierStartsMenu(m_hWnd);
    if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CZUDPDockManager& dock = *GetDockManager();
    dock.EnableDocking(CBRS_ALIGN_ANY);
    if (!trovtest::AddDockBars(*this))
        return -1;
    if (!m_menuBar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kMenuBarId))
        return -1;
    m_menuBar.SetDockableSides(CBRS_ALIGN_ANY);
    DockBarAtSite(&m_menuBar, AFX_IDW_DOCKBAR_TOP, nullptr);
    // A right click on a bar shows the bars menu.
    dock.EnableBarsMenu(TRUE, FALSE, ID_BARS_CUSTOMIZE, "Customize...");
    if (!MakeToolBars() || !MakeOutlookBar() || !MakeTasksPane() || !m_view.Make(this))
        return -1;
    // The commands the program disabled stay so.
    const std::string disabled = ProgramValue("Disabled commands");
    // Reads numbers separated by ';'. After the last separator find gives npos, which min cuts to
    // the length; an empty piece fails end > at. For "12;;34", at goes 0, 3, 4, 7 and the numbers
    // are 12 and 34.
    for (size_t at = 0; at < disabled.size();) {
        const size_t end = std::min(disabled.find(';', at), disabled.size());
        if (end > at)
            m_disabled.push_back(UINT(std::strtoul(disabled.substr(at, end - at).c_str(), nullptr, 10)));
        at = end + 1;
    }
    return 0;
}

namespace {

// A text button of a command.
CZUDPToolbarButton* TextButton(UINT nID, const char* text)
{
    auto* pButton = new CZUDPToolbarButton(nID, -1, text, FALSE, TRUE);
    pButton->showText = TRUE;
    pButton->showImage = FALSE;
    return pButton;
}

// Settles who owns the button: the bar once it is in, otherwise it is deleted here. Callers
// therefore just return false and must not touch the pointer again after a failure.
bool Insert(CZUDPToolBar& bar, CZUDPToolbarButton* pButton)
{
    if (bar.InsertButton(pButton) >= 0)
        return true;
    delete pButton;
    return false;
}

// The first submenu of a menu resource, a new handle the caller owns.
HMENU LoadedPopup(UINT nResource)
{
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nResource));
    if (hMenu == nullptr)
        return nullptr;
    // GetSubMenu's handle belongs to hMenu and dies with it, so the popup is copied before hMenu
    // is destroyed.
    HMENU hPopup = CopyMenuHandle(::GetSubMenu(hMenu, 0));
    ::DestroyMenu(hMenu);
    return hPopup;
}

} // namespace

bool CBarsFrame::MakeToolBars()
{
    const struct {
        CZUDPToolBar& bar;
        UINT id;
        const char* name;
    } toolbars[] = {{m_standard, kStandardBarId, "Standard"}, {m_format, kFormatBarId, "Format"},
                    {m_tools, kToolsBarId, "Tools"}};
    for (const auto& made : toolbars) {
        if (!made.bar.CreatePane(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                                 CRect(0, 0, 10, 10), this, made.id,
                                 ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE))
            return false;
        made.bar.SetWindowText(made.name);
        made.bar.SetDockableSides(CBRS_ALIGN_ANY);
    }
    // Standard: plain buttons, the split Paste button, the drop-down Insert
    // button.
    for (const auto& plain : {std::make_pair(ID_BARS_NEW, "New"), std::make_pair(ID_BARS_OPEN, "Open"),
                              std::make_pair(ID_BARS_SAVE, "Save"), std::make_pair(ID_BARS_CUT, "Cut"),
                              std::make_pair(ID_BARS_COPY, "Copy")})
        if (!Insert(m_standard, TextButton(plain.first, plain.second)))
            return false;
    HMENU hPaste = LoadedPopup(IDR_BARS_PASTE_MENU);
    // The handle is destroyed on the next line, so the button must not need it afterwards. Its
    // items are kept in subItems, where InsertMenuReplaced reads them for the Insert button.
    auto* pPaste = new CZUDPToolbarMenuButton(ID_BARS_PASTE, hPaste, -1, "Paste");
    ::DestroyMenu(hPaste);
    pPaste->showText = TRUE;
    pPaste->showImage = FALSE;
    pPaste->showMenuArrow = TRUE;
    if (!Insert(m_standard, pPaste))
        return false;
    HMENU hInsert = LoadedPopup(IDR_BARS_INSERT_MENU);
    // Has command id 0 because it runs nothing itself; InsertButton therefore finds it by menuOnly
    // and not by an id.
    auto* pInsert = new CZUDPToolbarMenuButton(0, hInsert, -1, "Insert");
    ::DestroyMenu(hInsert);
    pInsert->showText = TRUE;
    pInsert->showImage = FALSE;
    pInsert->menuOnly = TRUE;
    pInsert->showMenuArrow = TRUE;
    if (!Insert(m_standard, pInsert))
        return false;

    // Format: the colour button, whose palette tears off into a colour
    // bar, the zoom combo box, the find edit box.
    auto* pColour = new CZUDPColorMenuButton(ID_BARS_FONT_COLOUR, "Font Colour");
    const COLORREF colours[] = {RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(0, 0, 128),
                                RGB(128, 128, 0), RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(255, 255, 0),
                                RGB(255, 0, 255), RGB(0, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255)};
    // Whatever colours the button starts with are dropped, so the palette is the sixteen above, in
    // four rows of the four columns set below.
    pColour->m_Colors.RemoveAll();
    for (COLORREF colour : colours)
        pColour->m_Colors.Add(colour);
    pColour->SetColumnsNumber(4);
    pColour->EnableAutomaticButton("Automatic", RGB(0, 0, 0));
    pColour->EnableOtherButton("More Colours...");
    pColour->showText = TRUE;
    pColour->showImage = FALSE;
    // The manager is there only if ProgramStart::Start made it before loading the frame. Its ids
    // come from the range given there; without it the button is given no tear-off id here.
    if (g_tearOffManager != nullptr)
        pColour->SetTearOffId(g_tearOffManager->AllocateId());
    if (!Insert(m_format, pColour))
        return false;
    auto* pZoom = new CZUDPToolbarComboBoxButton(ID_BARS_ZOOM, -1, CBS_DROPDOWNLIST, 80);
    for (const char* zoom : {"50%", "100%", "150%", "200%"})
        pZoom->AddItem(zoom);
    pZoom->SelectItem(1, FALSE);
    if (!Insert(m_format, pZoom))
        return false;
    if (!Insert(m_format, new CZUDPToolbarEditBoxButton(ID_BARS_FIND, -1, ES_AUTOHSCROLL, 100)))
        return false;

    // Tools: more buttons than its row has room for.
    for (const auto& tool : {std::make_pair(ID_BARS_SORT, "Sort"), std::make_pair(ID_BARS_FILTER, "Filter"),
                             std::make_pair(ID_BARS_GROUP, "Group"), std::make_pair(ID_BARS_REFRESH, "Refresh"),
                             std::make_pair(ID_BARS_SPELLING, "Spelling"), std::make_pair(ID_BARS_COUNT, "Count"),
                             std::make_pair(ID_BARS_MARK, "Mark"), std::make_pair(ID_BARS_CLEAR, "Clear")})
        if (!Insert(m_tools, TextButton(tool.first, tool.second)))
            return false;

    for (CZUDPToolBar* pBar : ToolBars()) {
        pBar->SetOverflowButton(TRUE, ID_BARS_CUSTOMIZE, "Customize...");
        pBar->RecalcLayoutNow();
    }
    // The three share a row, Tools last, beyond the frame's width.
    DockBarAtSite(&m_tools, AFX_IDW_DOCKBAR_TOP, nullptr);
    CZUDPDockBar* pTop = GetDockManager()->FindDockBarOfBar(&m_tools);
    // Only Tools is docked by its site. Format then goes in before Tools and Standard before
    // Format, so the row reads Standard, Format, Tools, the order ToolBars returns.
    if (pTop == nullptr || !pTop->InsertControlBar(&m_format, &m_tools) ||
        !pTop->InsertControlBar(&m_standard, &m_format))
        return false;
    return true;
}

bool CBarsFrame::MakeOutlookBar()
{
    if (!m_outlook.CreateOutlookBar("Shortcuts", this, CRect(0, 0, 170, 300), kOutlookBarId,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x04))
        return false;
    m_outlook.SetNavigationPaneMode(TRUE);
    const std::vector<std::string> removed = RemovedPages("Outlook pages");
    for (size_t i = 0; i < std::size(kOutlookPages); ++i) {
        const char* label = kOutlookPages[i];
        // Skipping leaves a gap in the ids but not in the tabs: with only the second label
        // removed, the third gets kFirstOutlookPageId + 2 and tab position 1.
        if (std::find(removed.begin(), removed.end(), label) != removed.end())
            continue;
        auto page = std::make_unique<CBarsTypedWnd>();
        // Each page keeps its id whichever pages the program removed: the
        // saved state names the pages by their ids.
        const UINT nID = kFirstOutlookPageId + UINT(i);
        if (!page->CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)), label,
                            WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_outlook, nID))
            return false;
        if (m_outlook.GetOutlookWnd()->AppendTab(page.get(), label, -1, TRUE) < 0)
            return false;
        // AppendTab was given the bare pointer; the vector keeps the page object alive behind it.
        // On the failure paths above the unique_ptr deletes the page instead.
        m_outlookPages.push_back(std::move(page));
    }
    return m_outlook.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) != FALSE;
}

bool CBarsFrame::MakeTasksPane()
{
    if (!m_tasks.CreateBarEx(0, "Tasks", this, CRect(0, 0, 200, 300), FALSE, kTasksPaneId,
                             WS_CHILD | WS_VISIBLE | CBRS_RIGHT | WS_CAPTION, 0x20, 0x0F))
        return false;
    // The pane's first page is there from the start; the pages the program
    // removed are not made again (the first of those left takes the first
    // page's place).
    const std::vector<std::string> removed = RemovedPages("Task pages");
    int nPages = 0;
    for (const char* name : kTaskPages) {
        if (std::find(removed.begin(), removed.end(), name) != removed.end())
            continue;
        if (nPages == 0)
            m_tasks.SetPageCaption(0, name);
        else
            m_tasks.AddPage(name);
        // nPages is the index of the page just made and is raised only after the call. If the
        // first name was removed, the next one left takes page 0 with a group under its own name;
        // "Documents" heads only the page called kTaskPages[0]. The std::string makes the
        // comparison go by text and not by address.
        m_tasks.AddGroup(nPages++, name == std::string(kTaskPages[0]) ? "Documents" : name, FALSE);
    }
    m_tasks.EnableNavigationToolbar(TRUE);
    return m_tasks.DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE) != FALSE;
}

void CBarsFrame::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    // The focus can reach the frame before the view is made, or while DoEvent has destroyed it to
    // make another, so the window is checked first.
    if (::IsWindow(m_view.GetSafeHwnd()))
        m_view.SetFocus();
}

// Keeps two records: m_runs counts for good, m_commands holds the order since the last
// TakeCommands. The ruler's state flips here and OnUpdateRuler shows it as a check mark.
void CBarsFrame::OnCommandRan(UINT nID)
{
    ++m_runs[nID];
    m_commands.push_back(nID);
    if (nID == ID_BARS_RULER)
        m_bRuler = !m_bRuler;
}

void CBarsFrame::OnZoomChosen() { OnCommandRan(ID_BARS_ZOOM); }

void CBarsFrame::OnUpdateUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// MFC takes the first matching map entry, so the ones for Undo and Ruler have to stay ahead of the
// range entry that leads here.
void CBarsFrame::OnUpdateCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(!Disabled(pCmdUI->m_nID)); }

// Undo counts as disabled whatever the list says, in step with OnUpdateUndo; other commands are
// looked up in m_disabled.
bool CBarsFrame::Disabled(UINT nID) const
{
    return nID == ID_BARS_UNDO || std::find(m_disabled.begin(), m_disabled.end(), nID) != m_disabled.end();
}

// ---------------------------------------------------------------------------
// What the program does of its own

namespace {

constexpr UINT_PTR kEventTimer = 0x5E17;

std::string PageName(const CString& name) { return std::string(LPCTSTR(name)); }

} // namespace

// Leaves the event to the message loop, so it happens after the caller has returned there. There
// is room for one plan: a second call before the timer fires replaces the first, and SetTimer with
// the same id restarts the one timer.
void CBarsFrame::PlanEvent(Event event, UINT nID, const std::string& page)
{
    m_event = event;
    m_nEventId = nID;
    m_eventPage = page;
    SetTimer(kEventTimer, 1, nullptr);
}

void CBarsFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kEventTimer) {
        CZUDPFrameWnd::OnTimer(nIDEvent);
        return;
    }
    // A timer repeats until it is killed. Killing it before DoEvent keeps the event from running
    // twice if messages are handled meanwhile.
    KillTimer(kEventTimer);
    DoEvent();
    // Raised last, so a changed count tells a waiting caller that the event's work is finished.
    ++m_nEventsDone;
}

void CBarsFrame::DoEvent()
{
    switch (m_event) {
    case Event::kRemoveTaskPage: {
        const std::vector<std::string> pages = TaskPageNames();
        const auto it = std::find(pages.begin(), pages.end(), m_eventPage);
        // The page is looked up by name, as earlier removals shift the positions. The last page
        // stays, and the removal is saved only if it took place; the next start then leaves the
        // page out.
        if (it != pages.end() && pages.size() > 1 && m_tasks.RemovePage(int(it - pages.begin())))
            NoteRemovedPage("Task pages", m_eventPage);
        break;
    }
    case Event::kRemoveOutlookPage: {
        const std::vector<std::string> pages = OutlookPageNames();
        const auto it = std::find(pages.begin(), pages.end(), m_eventPage);
        CZUDPOutlookWnd* pWnd = m_outlook.GetOutlookWnd();
        if (it != pages.end() && pages.size() > 1 && pWnd != nullptr && pWnd->RemoveTabAt(int(it - pages.begin())))
            NoteRemovedPage("Outlook pages", m_eventPage);
        break;
    }
    case Event::kToggleTaskPane:
    case Event::kToggleOutlook: {
        CZUDPBaseControlBar& pane = m_event == Event::kToggleTaskPane ? static_cast<CZUDPBaseControlBar&>(m_tasks)
                                                                      : static_cast<CZUDPBaseControlBar&>(m_outlook);
        pane.ShowBar(!pane.IsBarVisible(), FALSE, FALSE);
        RecalcLayout();
        break;
    }
    case Event::kToggleCommand: {
        // A second event for the same command undoes the first. The whole list is saved each time:
        // from 5 and 7, toggling 5 leaves "7;", toggling it again gives "7;5;", which OnCreate
        // reads at the next start.
        const auto it = std::find(m_disabled.begin(), m_disabled.end(), m_nEventId);
        if (it != m_disabled.end())
            m_disabled.erase(it);
        else
            m_disabled.push_back(m_nEventId);
        std::string text;
        for (UINT nID : m_disabled)
            text += std::to_string(nID) + ";";
        SetProgramValue("Disabled commands", text);
        break;
    }
    case Event::kReplaceInsertMenu:
        if (CZUDPToolbarMenuButton* pInsert = InsertButton()) {
            // The menu now in the button decides which one comes next, so the event swaps the two
            // back and forth. As in MakeToolBars, the handle is destroyed once the button has
            // taken the items.
            HMENU hMenu = LoadedPopup(InsertMenuReplaced() ? IDR_BARS_INSERT_MENU : IDR_BARS_INSERT_MENU_OTHER);
            pInsert->CreateFromMenu(hMenu);
            ::DestroyMenu(hMenu);
        }
        break;
    case Event::kNewDocument: {
        // Asked before DestroyWindow, which takes the focus away from the window; afterwards it
        // could no longer be told.
        const bool bHadTheKeys = ::GetFocus() == m_view.GetSafeHwnd();
        m_view.DestroyWindow();
        if (m_view.Make(this)) {
            RecalcLayout();
            if (bHadTheKeys)
                m_view.SetFocus();
        }
        break;
    }
    }
}

std::vector<std::string> CBarsFrame::TaskPageNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < m_tasks.GetPageCount(); ++i)
        if (const CZUDPTasksPanePage* pPage = m_tasks.GetPage(i))
            names.push_back(PageName(pPage->m_strName));
    return names;
}

std::vector<std::string> CBarsFrame::OutlookPageNames()
{
    std::vector<std::string> names;
    CZUDPOutlookWnd* pWnd = m_outlook.GetOutlookWnd();
    for (int i = 0; pWnd != nullptr && i < pWnd->GetTabCount(); ++i) {
        CString label;
        pWnd->GetTabLabelText(i, label);
        names.push_back(PageName(label));
    }
    return names;
}

// Answers the empty string for each kind of failure: no company set, no such value, another type
// than REG_SZ, or a text that does not fit the buffer. Callers therefore treat a missing value and
// an empty list alike.
std::string CBarsFrame::ProgramValue(const char* value) const
{
    char text[256] = "";
    DWORD nBytes = sizeof text - 1;
    if (m_company.IsEmpty() ||
        ::RegGetValueA(HKEY_CURRENT_USER, CString("Software\\") + m_company + "\\Bars program", value, RRF_RT_REG_SZ,
                       nullptr, text, &nBytes) != ERROR_SUCCESS)
        return std::string();
    return text;
}

void CBarsFrame::SetProgramValue(const char* value, const std::string& text)
{
    // RegSetKeyValue creates the key if needed. The size counts the terminating zero, as REG_SZ
    // data requires. Without a company nothing is written.
    if (!m_company.IsEmpty())
        ::RegSetKeyValueA(HKEY_CURRENT_USER, CString("Software\\") + m_company + "\\Bars program", value, REG_SZ,
                          text.c_str(), DWORD(text.size() + 1));
}

// Splits as OnCreate splits the command list: "A;;B" gives A and B, and text without a separator
// gives itself as the one name.
std::vector<std::string> CBarsFrame::RemovedPages(const char* value) const
{
    std::vector<std::string> pages;
    const std::string rest = ProgramValue(value);
    for (size_t at = 0; at < rest.size();) {
        const size_t end = std::min(rest.find(';', at), rest.size());
        if (end > at)
            pages.push_back(rest.substr(at, end - at));
        at = end + 1;
    }
    return pages;
}

// Rebuilds the list from its parts and puts the new name last, so "A;B" and C give "A;B;C".
void CBarsFrame::NoteRemovedPage(const char* value, const std::string& page)
{
    std::string text;
    for (const std::string& removed : RemovedPages(value))
        text += removed + ";";
    SetProgramValue(value, text + page);
}

// Judges by the first item of the menu and keeps no flag, so the answer also fits a menu that was
// changed by other means than DoEvent.
bool CBarsFrame::InsertMenuReplaced()
{
    CZUDPToolbarMenuButton* pInsert = InsertButton();
    if (pInsert == nullptr || pInsert->subItems.IsEmpty())
        return false;
    const auto* pFirst = static_cast<const CZUDPToolbarButton*>(pInsert->subItems.GetHead());
    return pFirst->commandId == ID_BARS_INSERT_TEXT_BOX;
}

void CBarsFrame::OnUpdateRuler(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Disabled(ID_BARS_RULER));
    pCmdUI->SetCheck(m_bRuler ? 1 : 0);
}

int CBarsFrame::Runs(UINT nID) const
{
    const auto it = m_runs.find(nID);
    return it == m_runs.end() ? 0 : it->second;
}

std::vector<UINT> CBarsFrame::TakeCommands()
{
    std::vector<UINT> taken;
    taken.swap(m_commands);
    return taken;
}

std::vector<CZUDPToolBar*> CBarsFrame::ToolBars() { return {&m_standard, &m_format, &m_tools}; }

std::vector<CZUDPToolBar*> CBarsFrame::TornOffBars()
{
    std::vector<CZUDPToolBar*> bars;
    const CObList& list = GetFrameImpl().m_listTearOffToolbars;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the entry is judged. Entries of another class come back null
        // and are passed over, as are bars whose window is gone.
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, list.GetNext(pos));
        if (pBar != nullptr && ::IsWindow(pBar->GetSafeHwnd()))
            bars.push_back(pBar);
    }
    // Sorted by control id, so the record does not depend on the order in which the list holds the
    // bars.
    std::sort(bars.begin(), bars.end(),
              [](CZUDPToolBar* a, CZUDPToolBar* b) { return a->GetDlgCtrlID() < b->GetDlgCtrlID(); });
    return bars;
}

CZUDPToolbarButton* CBarsFrame::ButtonOf(CZUDPToolBar& bar, UINT nID)
{
    // A negative index means the bar has no such button; the typed getters below then pass null
    // through, since DYNAMIC_DOWNCAST accepts it.
    const int i = bar.FindCommandIndex(nID);
    return i >= 0 ? bar.GetButtonAt(i) : nullptr;
}

CZUDPToolbarMenuButton* CBarsFrame::PasteButton()
{
    return DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, ButtonOf(m_standard, ID_BARS_PASTE));
}

CZUDPToolbarMenuButton* CBarsFrame::InsertButton()
{
    for (int i = 0; i < m_standard.GetCount(); ++i)
        if (auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, m_standard.GetButtonAt(i));
            pButton != nullptr && pButton->menuOnly)
            return pButton;
    return nullptr;
}

CZUDPColorMenuButton* CBarsFrame::ColourButton()
{
    return DYNAMIC_DOWNCAST(CZUDPColorMenuButton, ButtonOf(m_format, ID_BARS_FONT_COLOUR));
}

CZUDPToolbarComboBoxButton* CBarsFrame::ZoomBox()
{
    return DYNAMIC_DOWNCAST(CZUDPToolbarComboBoxButton, ButtonOf(m_format, ID_BARS_ZOOM));
}

CZUDPToolbarEditBoxButton* CBarsFrame::FindBox()
{
    return DYNAMIC_DOWNCAST(CZUDPToolbarEditBoxButton, ButtonOf(m_format, ID_BARS_FIND));
}

// ---------------------------------------------------------------------------
// A start

LibraryAtStart::LibraryAtStart()
    : m_animation(g_menuAnimation), m_shadows(g_menuShadows), m_personalized(g_personalizedMenus),
      m_customize(g_customizeMode), m_tooltips(g_showTooltips)
{
    // The members above receive the library's settings before Apply overwrites them; the other
    // order would hand them the values set here.
    Apply();
}

LibraryAtStart::~LibraryAtStart()
{
    // Colours and images have no member that saved them, so they are emptied again rather than put
    // back.
    g_commandColors.RemoveAll();
    GetCommandManager()->ResetAllImages();
}

void LibraryAtStart::Apply()
{
    // No animation and no shadows: a menu is where it shows at once.  Every
    // item shows: the menus do not learn the recently used commands.
    g_menuAnimation = 0;
    g_menuShadows = FALSE;
    g_personalizedMenus = FALSE;
    g_customizeMode = FALSE;
    g_showTooltips = FALSE;
    g_commandColors.RemoveAll();
    GetCommandManager()->ResetAllImages();
}

ProgramStart::ProgramStart(const CString& company) : app(company), m_company(company) {}

ProgramStart::~ProgramStart()
{
    app.m_pMainWnd = nullptr;  // destroying the main window would end the thread's loop
    // Read before DestroyWindow, because the handle is needed afterwards to take the menu out of
    // g_menuHash. The frame has no window when Start failed early.
    const HMENU hMenu = frame.GetSafeHwnd() != nullptr ? frame.m_hMenuDefault : nullptr;
    if (frame.GetSafeHwnd() != nullptr)
        frame.DestroyWindow();
    // Handles what the destruction left in the queue while the frame and the application object
    // still exist.
    trovtest::PumpPending();
    // A later menu given one of these handles is not this one.
    if (hMenu != nullptr)
        g_menuHash.RemoveMenu(hMenu);
    if (g_contextMenuManager != nullptr)
        g_menuHash.RemoveMenu(g_contextMenuManager->FindMenuByName("Document"));
}

// The order matters: OnCreate, run from LoadFrame, takes a tear-off id from g_tearOffManager and
// reads the registry under the company's name, so the managers and SetCompany come first. On
// failure whyNot names the step, and the destructor copes with a frame that has no window.
bool ProgramStart::Start(std::string& whyNot)
{
    if (!app.CreateContextMenuManager() || !g_contextMenuManager->AddMenu("Document", IDR_BARS_CONTEXT_MENU)) {
        whyNot = "the context menu was not registered";
        return false;
    }
    // Windows can hand out a menu handle again, so an entry from an earlier menu with this handle
    // is dropped before the new menu is used.
    g_menuHash.RemoveMenu(g_contextMenuManager->FindMenuByName("Document"));
    if (!app.CreateTearOffManager(kFirstTearOffId, kLastTearOffId)) {
        whyNot = "no tear-off manager";
        return false;
    }
    frame.SetCompany(m_company);
    if (!frame.LoadFrame(IDR_BARS_FRAME, WS_OVERLAPPEDWINDOW)) {
        whyNot = "the frame was not made (the system's last error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    app.m_pMainWnd = &frame;
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.GetSafeHwnd());
    // The document window has the keys, as a program's view has them once
    // its frame shows.
    frame.View().SetFocus();
    return true;
}

// ---------------------------------------------------------------------------
// Records

std::string NameOf(const CWnd& bar)
{
    CString name;
    bar.GetWindowText(name);
    return std::string(name);
}

namespace {

trovtest::SeenField RectField(const std::string& owner, const std::string& name, const CRect& rect)
{
    // The rectangle goes in twice, as text to read and as four edges to reckon with; bRect says
    // that the edges are set.
    trovtest::SeenField field{owner, name, trovtest::RectText(rect)};
    field.bRect = true;
    field.left = rect.left;
    field.top = rect.top;
    field.right = rect.right;
    field.bottom = rect.bottom;
    return field;
}

// A window's rectangle in the frame's window.
CRect RectInFrame(CWnd& frame, const CWnd& wnd)
{
    CRect rect, rectFrame;
    wnd.GetWindowRect(&rect);
    frame.GetWindowRect(&rectFrame);
    // Makes the result independent of where the frame stands: a bar at (110, 120) with the frame
    // at (100, 50) gives (10, 70).
    rect.OffsetRect(-rectFrame.TopLeft());
    return rect;
}

std::string PlaceOf(CZUDPBaseControlBar& bar)
{
    // The order of the tests counts: a hidden bar is "hidden" even if it belongs to a mini frame,
    // and the alignment bits are read only for a bar that does not float.
    if (!bar.IsWindowVisible())
        return "hidden";
    if (bar.GetParentMiniFrame(TRUE) != nullptr)
        return "floating";
    switch (bar.GetBarStyle() & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        return "docked at the top";
    case CBRS_ALIGN_BOTTOM:
        return "docked at the bottom";
    case CBRS_ALIGN_LEFT:
        return "docked on the left";
    case CBRS_ALIGN_RIGHT:
        return "docked on the right";
    default:
        return "docked";
    }
}

// The buttons the bar shows, in order, a hidden one in brackets.
std::string ButtonsOf(const CZUDPToolBar& bar)
{
    // The result reads like "New, (Open), |, command 57": a button out of sight in brackets, a
    // stroke for a separator, the id where a button has no text.
    std::string texts;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        // The chevron is reported on its own by RecordBar.
        if (pButton == bar.GetOverflowButton())
            continue;
        std::string text = pButton->IsSeparator() ? "|" : std::string(pButton->text);
        if (text.empty())
            text = "command " + std::to_string(pButton->commandId);
        if (!pButton->visible)
            text = "(" + text + ")";
        texts += (texts.empty() ? "" : ", ") + text;
    }
    return texts;
}

void RecordBar(trovtest::SeenRecord& record, CWnd& frame, const std::string& owner, CZUDPToolBar& bar)
{
    record.push_back({owner, "place", PlaceOf(bar)});
    // Of a hidden bar the user sees nothing but its buttons (in the lists
    // that show and hide them): not where it lies, nor what its row has no
    // room for.
    if (!bar.IsWindowVisible()) {
        record.push_back({owner, "buttons", ButtonsOf(bar)});
        return;
    }
    // A floating bar sits inside a mini frame, and the user sees that frame, so its rectangle is
    // recorded instead of the bar's own.
    CWnd* pPlaced = bar.GetParentMiniFrame(TRUE);
    record.push_back(RectField(owner, "rectangle", RectInFrame(frame, pPlaced != nullptr ? *pPlaced : bar)));
    record.push_back({owner, "buttons", ButtonsOf(bar)});
    // What the row had no room for, in its chevron's menu.
    if (CCustomizeButton* pChevron = bar.GetOverflowButton()) {
        std::string hidden;
        for (POSITION pos = pChevron->hiddenButtons.GetHeadPosition(); pos != nullptr;) {
            const CZUDPToolbarButton* pButton = pChevron->hiddenButtons.GetNext(pos);
            if (pButton != nullptr && !pButton->IsSeparator() && pButton->visible)
                hidden += (hidden.empty() ? "" : ", ") + std::string(pButton->text);
        }
        record.push_back({owner, "in its chevron", hidden});
    }
}

} // namespace

// Describes what the user sees as a flat list of owner, name and text, in a fixed order, so that
// two records can be compared entry by entry.
trovtest::SeenRecord RecordOf(CBarsFrame& frame)
{
    trovtest::SeenRecord record;
    RecordBar(record, frame, "menu bar", frame.MenuBar());
    for (CZUDPToolBar* pBar : frame.ToolBars())
        RecordBar(record, frame, "toolbar " + NameOf(*pBar), *pBar);
    for (CZUDPToolBar* pBar : frame.TornOffBars())
        RecordBar(record, frame, "torn-off bar " + NameOf(*pBar), *pBar);

    CZUDPOutlookWnd* pOutlook = frame.Outlook().GetOutlookWnd();
    std::string pages;
    for (int i = 0; pOutlook != nullptr && i < pOutlook->GetTabCount(); ++i) {
        CString label;
        pOutlook->GetTabLabelText(i, label);
        pages += (pages.empty() ? "" : ", ") + std::string(label) + (pOutlook->IsTabVisible(i) ? "" : " (hidden)");
    }
    record.push_back({"Outlook bar", "pages", pages});
    CString active;
    // With no active tab, or no Outlook window, the entry stays in the record with an empty text.
    if (pOutlook != nullptr && pOutlook->GetActiveTabIndex() >= 0)
        pOutlook->GetTabLabelText(pOutlook->GetActiveTabIndex(), active);
    record.push_back({"Outlook bar", "page shown", std::string(active)});
    record.push_back({"Outlook bar", "page buttons stacked",
                      pOutlook == nullptr || pOutlook->GetShownButtonCount() < 0
                          ? std::string("all")
                          : std::to_string(pOutlook->GetShownButtonCount())});
    record.push_back({"Outlook bar", "place", PlaceOf(frame.Outlook())});

    CZUDPTasksPane& tasks = frame.Tasks();
    const std::vector<std::string> taskPages = frame.TaskPageNames();
    std::string taskPagesText;
    for (const std::string& page : taskPages)
        taskPagesText += (taskPagesText.empty() ? "" : ", ") + page;
    record.push_back({"task pane", "pages", taskPagesText});
    const int iPage = tasks.GetActivePage();
    // An index outside the names, -1 for one, is written as "page -1" instead of reading past the
    // list.
    record.push_back({"task pane", "page shown",
                      iPage >= 0 && iPage < int(taskPages.size()) ? taskPages[size_t(iPage)]
                                                                  : "page " + std::to_string(iPage)});
    record.push_back({"task pane", "place", PlaceOf(tasks)});
    return record;
}

std::vector<trovtest::RegistryValue> SavedState(const CString& company)
{
    std::vector<trovtest::RegistryValue> values;
    // Keys are compared with this prefix and cut at its end: for a company X, "Software\X\Bars
    // program" becomes "...\Bars program".
    const std::string key = std::string("Software\\") + (LPCTSTR)company;
    trovtest::CollectRegistryValues(HKEY_CURRENT_USER, key, values);
    // Named below the key: a sequence played in another key (a shrinking
    // plays each in a key of its own) saves the same names.
    for (trovtest::RegistryValue& value : values)
        if (value.key.compare(0, key.size(), key) == 0)
            value.key = "..." + value.key.substr(key.size());
    return values;
}

} // namespace bars_round_trip
