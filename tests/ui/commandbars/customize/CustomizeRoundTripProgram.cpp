// The customization round trip's program, what a start of it shows and
// what its close saves.
#include "tests/ui/commandbars/customize/CustomizeRoundTripProgram.h"

#include "framework/win/CommandIds.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/TempDir.h"
#include "tests/common/ui/DockBars.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/RoundTripRecord.h"
#include "tests/ui/commandbars/ToolBarTestResources.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripResources.h"
#include "tests/ui/foundation/ImageStripFixtures.h"
#include "ui/commandbars/CmdUsageCount.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/customize/ZUDPMenuPage.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/commandbars/customize/ZUDPToolbarsPage.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPMenuHash.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace customize_round_trip {

// ---------------------------------------------------------------------------
// The program

bool CEventLogChild::Open(CMultiDocTemplate& docTemplate, CZUDPMDIFrameWnd& frame)
{
    // The child takes the template's shared menu and key table before Create, because creating a
    // visible MDI child activates it and activation is when the frame looks for the child's menu.
    // Create is used instead of LoadFrame, so nothing else would hand them over.
    SetHandles(docTemplate.m_hMenuShared, docTemplate.m_hAccelTable);
    if (!Create(nullptr, "Events", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault, &frame) ||
        !m_view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 60), this,
                         AFX_IDW_PANE_FIRST))
        return false;
    // The template, document and view are linked by hand, since no document manager opens this
    // window. The links are made once both windows exist, so a failed creation leaves the document
    // in no template.
    docTemplate.AddDocument(&m_doc);
    m_doc.AddView(&m_view);
    SetActiveView(&m_view, FALSE);
    return true;
}

void CEventLogChild::PostNcDestroy()
{
    // Undoes the links of Open once the window is gone: first the view leaves the document, then
    // the document leaves the template. The document has a template only after Open got as far as
    // AddDocument, hence the test.
    m_doc.RemoveView(&m_view);
    if (CDocTemplate* pTemplate = m_doc.GetDocTemplate())
        pTemplate->RemoveDocument(&m_doc);
    CZUDPMDIChildWnd::PostNcDestroy();
}

// The commands mapped to OnCommandThatDoesNothing need a handler all the same: MFC greys a menu
// item or button whose command nobody handles, and the user's clicks on it would then do nothing.
BEGIN_MESSAGE_MAP(CRoundTripFrame, CZUDPMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_MENU_NEW, &CRoundTripFrame::OnNewDocument)
    ON_COMMAND(ID_ROUND_TRIP_CUSTOMIZE, &CRoundTripFrame::OnCustomize)
    ON_COMMAND(ID_TEST_OPEN, &CRoundTripFrame::OnCommandThatDoesNothing)
    ON_COMMAND(ID_TEST_SAVE, &CRoundTripFrame::OnCommandThatDoesNothing)
    ON_COMMAND(ID_TEST_PRINT, &CRoundTripFrame::OnCommandThatDoesNothing)
    ON_COMMAND(ID_TEST_CUT, &CRoundTripFrame::OnCommandThatDoesNothing)
    ON_COMMAND(ID_TEST_PASTE, &CRoundTripFrame::OnCommandThatDoesNothing)
    ON_COMMAND(ID_ROUND_TRIP_CLEAR, &CRoundTripFrame::OnCommandThatDoesNothing)
    ON_COMMAND(ID_ROUND_TRIP_REFRESH, &CRoundTripFrame::OnCommandThatDoesNothing)
    ON_COMMAND(ID_ROUND_TRIP_ABOUT, &CRoundTripFrame::OnCommandThatDoesNothing)
END_MESSAGE_MAP()

CRoundTripFrame::CRoundTripFrame()
{
    // The range is set in the constructor, before any window of the frame exists. Toolbars the
    // user makes take their ids from it, and ToolBars() orders them by those ids.
    GetFrameImpl().m_uiUserToolbarFirst = kFirstUserBarId;
    GetFrameImpl().m_uiUserToolbarLast = kLastUserBarId;
}

BOOL CRoundTripFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // A fixed place and size gives every start the same layout. The height also matters to
    // LibraryAtProcessStart::Apply: its context preview opens at y 500, which is 20 pixels below
    // the bottom of a frame that ends at y 480.
    cs.x = 0;
    cs.y = 0;
    cs.cx = 720;
    cs.cy = 480;
    return CZUDPMDIFrameWnd::PreCreateWindow(cs);
}

int CRoundTripFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    trovtest::ForgetAnEarlierStartsMenu(m_hWnd);
    // A -1 from here or from a later step fails the window's creation; LoadFrame then returns
    // FALSE and ProgramStart::Start reports it.
    if (CZUDPMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CZUDPDockManager& dock = *GetDockManager();
    // Docking and the dock bars come before any bar, since the menu bar and both toolbars are
    // docked at the AFX_IDW_DOCKBAR_TOP site, which has to exist by then.
    dock.EnableDocking(CBRS_ALIGN_ANY);
    if (!trovtest::AddDockBars(*this))
        return -1;
    m_pMenuBar = std::make_unique<CZUDPMenuBar>();
    if (!m_pMenuBar->CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kMenuBarId))
        return -1;
    m_pMenuBar->SetDockableSides(CBRS_ALIGN_ANY);
    DockBarAtSite(m_pMenuBar.get(), AFX_IDW_DOCKBAR_TOP, nullptr);

    // Each row refers to the frame's own unique_ptr, so the loop below fills m_pStandard and
    // m_pEdit themselves. The rows' order is the order of docking: after the menu bar comes
    // Standard, then Edit.
    const struct {
        std::unique_ptr<CZUDPToolBar>& bar;
        UINT id;
        UINT resource;
        const char* name;
    } toolbars[] = {{m_pStandard, kStandardBarId, IDR_TEST_TOOLBAR, "Standard"},
                    {m_pEdit, kEditBarId, IDR_TEST_TOOLBAR_SECOND, "Edit"}};
    for (const auto& made : toolbars) {
        made.bar = std::make_unique<CZUDPToolBar>();
        CZUDPToolBar& bar = *made.bar;
        if (!toolbartest::MakeProgramToolbar(bar, *this, made.id, made.resource, made.name, CBRS_TOP))
            return -1;
        DockBarAtSite(&bar, AFX_IDW_DOCKBAR_TOP, nullptr);
    }
    return 0;
}

void CRoundTripFrame::OnNewDocument()
{
    if (m_pDocTemplate == nullptr)
        return;
    // The frame owns the window object from before Open is called. The entry stays in m_documents
    // when Open fails, so the list can hold objects without a window; Documents() passes over
    // them.
    m_documents.push_back(std::make_unique<CEventLogChild>());
    if (!m_documents.back()->Open(*m_pDocTemplate, *this)) {
        if (m_documents.back()->GetSafeHwnd() != nullptr)
            m_documents.back()->DestroyWindow();
        return;
    }
    MDIActivate(m_documents.back().get());
}

void CRoundTripFrame::OnCustomize()
{
    // One sheet at a time: a second Customize command while a sheet exists does nothing.
    if (g_customizeSheet != nullptr)
        return;
    // The sheet offers the shadows, the text labels and the animations,
    // and the user's own toolbars; it deletes itself when it closes.
    auto* pSheet = new CZUDPToolbarCustomize(this, TRUE, 0x001 | 0x002 | 0x008);
    // Set between construction and Create, so that the page already has the setting when its
    // window is made.
    pSheet->GetToolbarsPage()->m_bUserDefinedToolbars = TRUE;
    // The sheet deletes itself only by closing, and one that was never created never closes, so it
    // is deleted here.
    if (!pSheet->Create()) {
        delete pSheet;
        return;
    }
    // At the screen's right edge, beside the frame.
    CRect rectSheet;
    pSheet->GetWindowRect(rectSheet);
    // Only the position changes. On a screen 1920 pixels wide a sheet 500 wide goes to x 1420,
    // clear of the frame, which ends at x 720.
    pSheet->SetWindowPos(nullptr, ::GetSystemMetrics(SM_CXSCREEN) - rectSheet.Width(), 0, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
}

// The toolbars in an order that holds from one start to the next: Standard, Edit, then the user's
// by ascending id. Both the records and the positions in actions count on it. If the framework's
// list holds user toolbars with ids 12 and 10, the result is Standard, Edit, 10, 12. The first two
// are added unchecked, so call this only after OnCreate has made them.
std::vector<CZUDPToolBar*> CRoundTripFrame::ToolBars()
{
    std::vector<CZUDPToolBar*> bars = {m_pStandard.get(), m_pEdit.get()};
    std::vector<CZUDPToolBar*> users;
    const CObList& list = GetFrameImpl().m_listUserDefinedToolbars;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CZUDPToolBar*>(list.GetNext(pos));
        // An entry of the list whose window is gone or not yet made is left out, because the
        // callers ask for its title, id and visibility.
        if (::IsWindow(pBar->GetSafeHwnd()))
            users.push_back(pBar);
    }
    std::sort(users.begin(), users.end(),
              [](CZUDPToolBar* a, CZUDPToolBar* b) { return a->GetDlgCtrlID() < b->GetDlgCtrlID(); });
    bars.insert(bars.end(), users.begin(), users.end());
    return bars;
}

// The open documents' windows, with the active one last. If A, B and C are open and B is active,
// the result is A, C, B, so back() is the active one; with nothing open the result is empty.
// Closed windows are skipped, though their objects remain in m_documents.
std::vector<CEventLogChild*> CRoundTripFrame::Documents()
{
    std::vector<CEventLogChild*> open;
    const HWND hActive = MDIGetActiveHwnd();
    CEventLogChild* pActive = nullptr;
    for (auto& document : m_documents) {
        if (!::IsWindow(document->GetSafeHwnd()))
            continue;
        if (document->GetSafeHwnd() == hActive)
            pActive = document.get();
        else
            open.push_back(document.get());
    }
    if (pActive != nullptr)
        open.push_back(pActive);
    return open;
}

CZUDPToolbarCustomize* CRoundTripFrame::Sheet() const
{
    // The global alone is not enough: the sheet counts as open only while its window exists, so
    // callers can use a non-null result as a window.
    return g_customizeSheet != nullptr && ::IsWindow(g_customizeSheet->GetSafeHwnd()) ? g_customizeSheet : nullptr;
}

// The handles under which the menu hash may keep edits of this start's menus. The list may hold
// nulls, and it may hold a handle twice: with no document open the bar's current menu is usually
// its default menu too. A caller has to skip the nulls.
std::vector<HMENU> CRoundTripFrame::MenusHeld()
{
    std::vector<HMENU> menus = {m_hMenuDefault};
    if (m_pMenuBar != nullptr && ::IsWindow(m_pMenuBar->GetSafeHwnd())) {
        menus.push_back(m_pMenuBar->GetMenu());
        menus.push_back(m_pMenuBar->GetDefaultMenu());
    }
    if (m_pDocTemplate != nullptr)
        menus.push_back(m_pDocTemplate->m_hMenuShared);
    for (const char* name : kContextMenuNames)
        if (g_contextMenuManager != nullptr)
            menus.push_back(g_contextMenuManager->FindMenuByName(name));
    return menus;
}

// ---------------------------------------------------------------------------
// A start

LibraryAtProcessStart::LibraryAtProcessStart()
    : m_animation(g_menuAnimation), m_shadows(g_menuShadows), m_tooltips(g_showTooltips),
      m_shortcutKeys(g_showShortcutKeys), m_largeIcons(g_largeIcons), m_personalized(g_personalizedMenus),
      m_showAllAfterDelay(g_showAllMenusAfterDelay), m_customize(g_customizeMode), m_userImages(g_sharedUserImages),
      m_contextPreviewAt(CZUDPMenuPage::ContextMenuPosition())
{
    // The list is copied out before Apply empties it, and the globals above are read in the
    // initializers for the same reason: after Apply their earlier values are gone.
    for (POSITION pos = g_coreCommands.GetHeadPosition(); pos != nullptr;)
        m_coreCommands.push_back(g_coreCommands.GetNext(pos));
    Apply();
}

LibraryAtProcessStart::~LibraryAtProcessStart()
{
    g_coreCommands.RemoveAll();
    for (UINT uiCmd : m_coreCommands)
        g_coreCommands.AddTail(uiCmd);
    // The counts are cleared, not put back: what was counted before this object was made is lost.
    g_commandUsage.ClearCounts();
    if (g_largeIcons)
        CZUDPToolBar::SetLargeIcons(FALSE);
}

// Puts the library's globals to fixed values. They belong to the process, not to a start, so
// without this a second start in the same process would show the first one's choices even if they
// had never been saved. It must run before ProgramStart::Start, which sets the shared user images
// that are cleared here.
void LibraryAtProcessStart::Apply()
{
    g_menuAnimation = 0;
    g_menuShadows = TRUE;
    g_showTooltips = TRUE;
    g_showShortcutKeys = TRUE;
    // Large icons are turned off through SetLargeIcons rather than by writing the flag, and only
    // when they are on.
    if (g_largeIcons)
        CZUDPToolBar::SetLargeIcons(FALSE);
    g_personalizedMenus = TRUE;
    g_showAllMenusAfterDelay = TRUE;
    g_customizeMode = FALSE;
    g_sharedUserImages = nullptr;
    g_commandUsage.ClearCounts();
    g_coreCommands.RemoveAll();
    GetCommandManager()->ResetAllImages();
    // The Menu page's context preview opens below the frame.
    CZUDPMenuPage::ContextMenuPosition() = CPoint(20, 500);
}

void CRoundTripApp::OnBeforeSaveState()
{
    // The base class goes first, then the menu the bar holds at the save is noted. Equal handles
    // mean the frame's own menu is shown; any other handle counts as the document type's. If the
    // bar's window is already gone, the earlier value stays.
    CWorkspaceApp::OnBeforeSaveState();
    CZUDPMenuBar& menuBar = m_frame.MenuBar();
    if (::IsWindow(menuBar.GetSafeHwnd()))
        m_menuAtSave = menuBar.GetMenu() == menuBar.GetDefaultMenu() ? MenuAtSave::Frames : MenuAtSave::DocumentTypes;
}

ProgramStart::ProgramStart(const CString& company, const std::string& userImagesPath)
    : app(company, frame), m_userImagesPath(userImagesPath)
{
}

ProgramStart::~ProgramStart()
{
    app.m_pMainWnd = nullptr;  // destroying the main window would end the thread's loop
    // The handles have to be collected while the menu bar's window is alive, because MenusHeld
    // asks the bar for two of them. A list noted earlier is kept as it is.
    if (m_menusHeld.empty())
        NoteMenusHeld();
    if (frame.GetSafeHwnd() != nullptr)
        frame.DestroyWindow();
    trovtest::PumpPending();
    // The images are a member of this object and die with it, so the global must not go on
    // pointing to them. If it points to other images by now, it is left alone.
    if (g_sharedUserImages == &userImages)
        g_sharedUserImages = nullptr;
    // A later menu given one of these handles is not this one.
    for (HMENU hMenu : m_menusHeld)
        if (hMenu != nullptr)
            g_menuHash.RemoveMenu(hMenu);
}

// Makes the program in the order its parts need one another: keys, document type, context menus,
// user images, and the frame last, since loading the frame uses the others. On failure it returns
// false with the reason in whyNot; what was made until then is left for the destructor.
bool ProgramStart::Start(std::string& whyNot)
{
    if (!app.CreateKeyboardManager()) {
        whyNot = "no keyboard manager";
        return false;
    }
    auto* pTemplate = new CMultiDocTemplate(IDR_ROUND_TRIP_DOC);  // owned by the application
    // From here the application deletes the template, so the early returns below need not.
    app.AddDocTemplate(pTemplate);
    if (pTemplate->m_hMenuShared == nullptr || pTemplate->m_hAccelTable == nullptr) {
        whyNot = "the document type has no menu or keys";
        return false;
    }
    // The system hands out menu handles again after they are freed. Edits stored under an earlier
    // menu's handle would be taken for edits of this new one, so the entry is dropped before the
    // frame can read it.
    g_menuHash.RemoveMenu(pTemplate->m_hMenuShared);
    frame.m_pDocTemplate = pTemplate;
    // The short menus always show these; the others once the user has used
    // them often enough.
    for (UINT uiCmd : {UINT(ID_TEST_MENU_NEW), UINT(ID_TEST_OPEN), UINT(ID_TEST_MENU_EXIT), UINT(ID_ROUND_TRIP_CUSTOMIZE),
                       UINT(ID_TEST_SAVE), UINT(ID_ROUND_TRIP_CLOSE), UINT(ID_TEST_MENU_CASCADE)})
        CZUDPToolBar::AddCoreCommand(uiCmd);
    // The context menus, registered before the frame loads their edits.
    if (!app.CreateContextMenuManager() ||
        !g_contextMenuManager->AddMenu(kContextMenuNames[0], IDR_ROUND_TRIP_EVENT_MENU) ||
        !g_contextMenuManager->AddMenu(kContextMenuNames[1], IDR_ROUND_TRIP_LOG_MENU)) {
        whyNot = "the context menus were not registered";
        return false;
    }
    // The same precaution as for the document type's menu, again before the frame loads the saved
    // edits.
    for (const char* name : kContextMenuNames)
        g_menuHash.RemoveMenu(g_contextMenuManager->FindMenuByName(name));
    if (!userImages.LoadFromFile(trovtest::Backslashed(m_userImagesPath).c_str())) {
        whyNot = "the user images did not load from " + m_userImagesPath;
        return false;
    }
    // The pointer is set before LoadFrame, so that toolbars made while the frame loads already
    // find the user images.
    g_sharedUserImages = &userImages;
    if (!frame.LoadFrame(IDR_ROUND_TRIP_FRAME)) {
        whyNot = "the frame was not made (the system's last error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    app.m_pMainWnd = &frame;
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    return true;
}

// ---------------------------------------------------------------------------
// Records

namespace {

using trovtest::HexText;
using trovtest::RecordBarButtons;
using trovtest::RecordKeys;
using trovtest::RecordMenu;
using trovtest::RecordMenuRow;
using trovtest::StandardDigests;
using trovtest::UserDigests;

std::string OnOff(BOOL bOn) { return bOn ? "on" : "off"; }

// The animation and the shadows are parameters, while the other options are read from the globals:
// with the sheet open those two may be chosen on the Menu page but not yet applied.
void RecordOptions(Record& record, int nAnimation, BOOL bShadows)
{
    record.push_back("ScreenTips " + OnOff(g_showTooltips) + ", shortcut keys in them " + OnOff(g_showShortcutKeys) +
                     ", large icons " + OnOff(g_largeIcons) + ", recently used commands first " +
                     OnOff(g_personalizedMenus) + ", full menus after a delay " + OnOff(g_showAllMenusAfterDelay));
    record.push_back("menu animation " + std::to_string(nAnimation) + ", menu shadows " + OnOff(bShadows));
}

void RecordToolBars(ProgramStart& program, Record& record)
{
    const std::vector<std::string> standard = StandardDigests();
    const std::vector<std::string> user = UserDigests();
    for (CZUDPToolBar* pBar : program.frame.ToolBars()) {
        CString name;
        pBar->GetWindowText(name);
        const std::string title = "toolbar \"" + std::string(name) + "\"";
        record.push_back(title + " (id " + HexText(UINT(pBar->GetDlgCtrlID()), 4) + "): " +
                         (pBar->IsWindowVisible() ? "shown" : "hidden") + ", " +
                         std::to_string(pBar->GetCount()) + " buttons");
        RecordBarButtons(record, title, *pBar, standard, user);
    }
}

void RecordKeysAndImages(ProgramStart& program, Record& record)
{
    // Both key tables may be missing; the document type's is passed as null when the frame has no
    // template.
    RecordKeys(record, "the frame", program.frame.GetDefaultAccelerator());
    RecordKeys(record, "the document type",
               program.frame.m_pDocTemplate != nullptr ? program.frame.m_pDocTemplate->m_hAccelTable : nullptr);
    std::string line = "user images:";
    for (const std::string& digest : UserDigests())
        line += " " + digest;
    record.push_back(line);
}

// The menu as the menu bar shows it when it changes to the menu: the
// snapshot of the user's edits of it, or else the menu itself.
void RecordMenuAsTheBarWouldShowIt(Record& record, const std::string& which, HMENU hMenu)
{
    // The scratch bar has no window and only holds buttons. LoadMenuBar fills it when a snapshot
    // is stored under the handle; otherwise the titles are inserted from the menu. A null menu
    // leaves it empty, and it is recorded that way.
    CZUDPToolBar scratch;
    if (hMenu != nullptr && !g_menuHash.LoadMenuBar(hMenu, &scratch))
        CZUDPMenuBar::InsertTitlesOfMenu(scratch, hMenu);
    RecordMenu(record, which, scratch);
}

// The registered context menus' items as their popups show them: the
// preview the Menu page shows (the user's edits of it so far), else the
// snapshot of the user's edits, else the menu itself.
void RecordContextMenus(Record& record, const CZUDPMenuPage* pMenuPage)
{
    if (g_contextMenuManager == nullptr)
        return;
    const std::vector<std::string> standard = StandardDigests();
    const std::vector<std::string> user = UserDigests();
    for (const char* name : kContextMenuNames) {
        const HMENU hMenu = g_contextMenuManager->FindMenuByName(name);
        CZUDPPopupMenu* pPreview = pMenuPage != nullptr ? pMenuPage->GetContextMenu() : nullptr;
        const CZUDPToolBar* pItems = nullptr;
        CZUDPToolBar scratch;
        // The Menu page previews one context menu at a time, so the preview counts only for the
        // menu whose handle it carries. The other one, or both when no preview is open, comes from
        // the scratch bar.
        if (pPreview != nullptr && ::IsWindow(pPreview->GetSafeHwnd()) && pPreview->GetMenuHandle() == hMenu) {
            pItems = pPreview->GetMenuBar();
        } else {
            if (hMenu != nullptr && !g_menuHash.LoadMenuBar(hMenu, &scratch))
                CZUDPMenuBar::InsertTitlesOfMenu(scratch, hMenu);
            pItems = &scratch;
        }
        const std::string which = std::string("context menu \"") + name + "\"";
        record.push_back(which + ": " + std::to_string(pItems->GetCount()) + " items");
        for (int i = 0; i < pItems->GetCount(); ++i)
            RecordMenuRow(record, which + " " + std::to_string(i + 1), *pItems->GetButtonAt(i), standard, user);
    }
}

const char kNoDocument[] = "no document";
const char kDocumentOpen[] = "a document open";

} // namespace

// For a program with no document open, when the bar holds the frame's own menu; the function does
// not check this. Followed by RecordDocumentMenu once a document is open, it gives the same kinds
// of lines in the same order as RecordWithTheSheetOpen, so that the two records can be compared
// line by line.
void RecordWithoutDocuments(ProgramStart& program, Record& record)
{
    RecordOptions(record, g_menuAnimation, g_menuShadows);
    RecordToolBars(program, record);
    RecordKeysAndImages(program, record);
    RecordMenu(record, kNoDocument, program.frame.MenuBar());
}

// The second half of the record, to be taken with a document open so that the bar holds the
// document type's menu. No Menu page is passed, so the context menus come from their snapshots.
void RecordDocumentMenu(ProgramStart& program, Record& record)
{
    RecordMenu(record, kDocumentOpen, program.frame.MenuBar());
    RecordContextMenus(record, nullptr);
}

void RecordWithTheSheetOpen(ProgramStart& program, Record& record)
{
    CZUDPToolbarCustomize* pSheet = program.frame.Sheet();
    auto* pMenuPage = pSheet != nullptr ? dynamic_cast<CZUDPMenuPage*>(pSheet->GetMenuPage()) : nullptr;
    const bool bMenuPage = pMenuPage != nullptr && ::IsWindow(pMenuPage->GetSafeHwnd());
    int nAnimation = g_menuAnimation;
    BOOL bShadows = g_menuShadows;
    // The menu whose buttons the bar holds now; a choice on the Menu page replaces it below.
    HMENU hShown = program.frame.MenuBar().GetMenu();
    if (bMenuPage) {
        // The page's controls show the user's choices; they apply when the
        // page closes.
        const int iAnimation = pMenuPage->m_wndMenuAnimations.GetCurSel();
        // The last entry of the list stands for the value 999, the others for their own index. In
        // a list of five, choosing index 2 gives 2 and choosing index 4 gives 999.
        nAnimation = iAnimation == pMenuPage->m_wndMenuAnimations.GetCount() - 1 ? 999 : iAnimation;
        bShadows = pMenuPage->m_wndMenuShadows.GetCheck() == BST_CHECKED;
        if (pMenuPage->GetSelectedMenu() != nullptr)
            hShown = pMenuPage->GetSelectedMenu();
    }
    RecordOptions(record, nAnimation, bShadows);
    RecordToolBars(program, record);
    RecordKeysAndImages(program, record);
    const struct {
        const char* which;
        HMENU hMenu;
    } menus[] = {{kNoDocument, program.frame.MenuBar().GetDefaultMenu()},
                 {kDocumentOpen, program.frame.m_pDocTemplate->m_hMenuShared}};
    // Edits of the menu on the bar may exist only in the bar's buttons so far, so that menu is
    // recorded from the bar. The other one is recorded from its snapshot or its resource.
    for (const auto& menu : menus) {
        if (menu.hMenu == hShown)
            RecordMenu(record, menu.which, program.frame.MenuBar());
        else
            RecordMenuAsTheBarWouldShowIt(record, menu.which, menu.hMenu);
    }
    RecordContextMenus(record, bMenuPage ? pMenuPage : nullptr);
}

std::vector<std::string> Differences(const Record& first, const Record& second, const std::string& firstName,
                                     const std::string& secondName)
{
    // The lines of each that the other lacks, in order (the longest common
    // run of lines stays out).
    const size_t n = first.size(), m = second.size();
    // common[i][j] is the number of lines that first from i on and second from j on can share in
    // order. It is filled from the end, and the extra row and column of zeros stand for a side
    // with nothing left.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[i][j] = first[i] == second[j] ? common[i + 1][j + 1] + 1
                                                 : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<std::string> found;
    // The list stops at 12 lines, so a result of that length may be incomplete. An empty result
    // means the records are equal.
    const size_t kShown = 12;
    size_t i = 0, j = 0;
    // Walks both records, dropping the line whose loss keeps more lines in common; on a tie it
    // drops the first record's. For A, B, C against A, C, D: A matches; dropping B keeps C in
    // common (1 against 0), so B is first only; C matches; D is left as second only.
    while ((i < n || j < m) && found.size() < kShown) {
        if (i < n && j < m && first[i] == second[j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            found.push_back(firstName + " only: " + first[i++]);
        } else {
            found.push_back(secondName + " only: " + second[j++]);
        }
    }
    return found;
}

// ---------------------------------------------------------------------------
// The saved state

namespace {

// Adds one line for each value of the key and then, through recursion, those of its subkeys. A key
// that cannot be opened adds nothing, so a program that has saved nothing gives an empty list. The
// path is what gets opened; shown is the same path without its root, so states saved under
// different roots can be compared.
void AddValuesBelow(HKEY hParent, const std::string& path, const std::string& shown, Record& lines)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hParent, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return;
    std::map<std::string, std::string> values;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nName = sizeof name, type = 0, nData = 0;
        // The first call only asks for the size of the data, the second reads it. The call
        // overwrites nName with the name's length, so it is set back to the buffer's size in
        // between.
        if (::RegEnumValueA(hKey, i, name, &nName, nullptr, &type, nullptr, &nData) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(nData);
        nName = sizeof name;
        if (::RegEnumValueA(hKey, i, name, &nName, nullptr, &type, data.data(), &nData) != ERROR_SUCCESS)
            break;
        std::string bytes;
        for (DWORD j = 0; j < nData; ++j)
            bytes += HexText(data[j], 2);
        // SavedState splits the line at " bytes: ", so this wording and that search have to change
        // together.
        values[name] = "(type " + std::to_string(type) + ") bytes: " + bytes;
    }
    for (const auto& [name, value] : values)
        lines.push_back(shown + " \"" + name + "\" " + value);
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nName = sizeof name;
        if (::RegEnumKeyExA(hKey, i, name, &nName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.push_back(name);
    }
    ::RegCloseKey(hKey);
    // The registry promises no order for subkeys, so they are sorted. The key is closed by now and
    // each subkey is opened by its full path, so only one key is open at a time however deep the
    // tree goes.
    std::sort(subkeys.begin(), subkeys.end());
    for (const std::string& subkey : subkeys)
        AddValuesBelow(hParent, path + "\\" + subkey, shown + "\\" + subkey, lines);
}

} // namespace

SavedBytes SavedState(const CString& keyPath, const std::string& userImagesPath)
{
    SavedBytes saved;
    Record lines;
    AddValuesBelow(HKEY_CURRENT_USER, std::string(keyPath), "", lines);
    for (const std::string& line : lines) {
        // The line \Bars "State" (type 3) bytes: 0A0B becomes the key \Bars "State" (type 3) with
        // the value 0A0B; 8 is the length of the separator. As the type is part of the key, a
        // value whose type changed appears as two entries, each missing from one side.
        const size_t iBytes = line.find(" bytes: ");
        saved[line.substr(0, iBytes)] = line.substr(iBytes + 8);
    }
    const std::string file = trovtest::TempDir::Read(userImagesPath);
    std::string bytes;
    for (char c : file)
        bytes += HexText(BYTE(c), 2);
    saved["the user-image file"] = bytes;
    return saved;
}

std::vector<std::string> SavedDifferences(const SavedBytes& first, const SavedBytes& second,
                                          const std::string& firstName, const std::string& secondName)
{
    std::vector<std::string> found;
    auto hexAround = [](const std::string& hex, size_t iByte) {
        // Shows up to 24 bytes (48 hex digits), starting 8 bytes before the difference. For byte
        // 20 that is from byte 12, at digit 24. The start never lies beyond the end of the text,
        // since the difference is at most the length of the shorter value.
        const size_t iFrom = iByte >= 8 ? iByte - 8 : 0;
        return "at byte " + std::to_string(iFrom) + ": " + hex.substr(2 * iFrom, 48) + "...";
    };
    // Only the keys of this union are used. Insert keeps entries that are already there, so a name
    // saved by both sides is visited once.
    SavedBytes all = first;
    all.insert(second.begin(), second.end());
    for (const auto& entry : all) {
        const auto itFirst = first.find(entry.first);
        const auto itSecond = second.find(entry.first);
        if (itFirst == first.end() || itSecond == second.end()) {
            found.push_back(entry.first + ": " + (itFirst == first.end() ? "not " : "") + firstName + ", " +
                            (itSecond == second.end() ? "not " : "") + secondName);
            continue;
        }
        const std::string& a = itFirst->second;
        const std::string& b = itSecond->second;
        if (a == b)
            continue;
        size_t iByte = 0;
        // Compares two digits at a time, so the count is in bytes. When one value is the beginning
        // of the other, it stops at the shorter one's length: 0102 against 010203 gives byte 2.
        while (2 * iByte + 1 < a.size() && 2 * iByte + 1 < b.size() && a.compare(2 * iByte, 2, b, 2 * iByte, 2) == 0)
            ++iByte;
        found.push_back(entry.first + ": " + std::to_string(a.size() / 2) + " bytes " + firstName + ", " +
                        std::to_string(b.size() / 2) + " " + secondName + "; the first difference is byte " +
                        std::to_string(iByte) + "\n      " + firstName + " " + hexAround(a, iByte) + "\n      " +
                        secondName + " " + hexAround(b, iByte));
    }
    return found;
}

std::string ShippedUserImages()
{
    // Two images of 16 x 15: a blue one with a white diagonal, a green one.
    return striptest::BmpFile(32, 15, 24, [](int x, int y) {
        // Columns 0 to 15 are the first image, 16 to 31 the second. With 15 rows the diagonal ends
        // at 14, so column 15 of the first image is blue all the way.
        if (x < 16)
            return x == y ? striptest::Argb(0xFF, 0xFF, 0xFF, 0xFF) : striptest::Argb(0xFF, 0, 0, 0xC0);
        return striptest::Argb(0xFF, 0, 0xA0, 0);
    });
}

} // namespace customize_round_trip
