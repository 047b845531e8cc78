// The random ribbon user's program: its frame, ribbon, handlers and saved
// state.
#include "tests/ui/ribbon/RibbonUserProgram.h"

#include "res/ui/docking.h"
#include "tests/common/ui/RibbonApplicationFrame.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonLaunchButton.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

#include <algorithm>

namespace ribbon_user {

namespace {

// The actions the undo list names, the most recent first.
const char* const kUndoActions[] = {"Typing", "Bold", "Paste", "Colour", "Style", "Shape", "Delete", "Insert"};
// The count follows the array, so a name added to or taken from kUndoActions needs no second
// change.
constexpr int kUndoActionNames = int(sizeof kUndoActions / sizeof kUndoActions[0]);
// The limit equals the number of names, so a full list shows each name once; a larger limit would
// start over, the ninth entry being "Typing" again.
constexpr int kMaxUndoable = 8;

// The saved state's values, below the workspace's key.
const char* const kSection = "Ribbon User";

// A button with an image of its category's strips (the command's place
// among the program's commands picks one of the eight).
CZUDPRibbonButton* AddButton(CZUDPRibbonPanel* pPanel, UINT nID, LPCTSTR lpszText, BOOL bLarge)
{
    // kBold is the twelfth command, so 11 % 8 gives it image 3. The subtraction is unsigned, so
    // nID must not lie below kFirstCommand. Only a large button gets an index for the large strip;
    // a small one passes -1.
    const int nImage = int(nID - kFirstCommand) % 8;
    auto* pButton = new CZUDPRibbonButton(nID, lpszText, nImage, bLarge ? nImage : -1);
    pPanel->Add(pButton);
    return pButton;
}

// Makes a new menu at each call, so that every button ApplyMenus serves gets a handle of its own
// rather than one shared with its copies.
HMENU PasteMenu(int nSet)
{
    HMENU hMenu = ::CreatePopupMenu();
    for (const auto& item : PasteItems(nSet))
        ::AppendMenuA(hMenu, MF_STRING, item.second, item.first);
    return hMenu;
}

} // namespace

// Set 0 is the first menu, and any other number gives the second. The two sets share no command,
// so the commands recorded in ran tell which menu an item was picked from.
std::vector<std::pair<const char*, UINT>> PasteItems(int nSet)
{
    if (nSet == 0)
        return {{"Paste &Special", kPasteSpecial}, {"Paste as &Text", kPasteText}};
    return {{"Paste &Link", kPasteLink}, {"Paste as &Picture", kPastePicture}};
}

std::vector<std::pair<const char*, UINT>> ArrangeItems(int nSet)
{
    if (nSet == 0)
        return {{"Bring &Forward", kBringForward}, {"Send &Backward", kSendBackward}};
    return {{"Align &Left", kAlignLeft}, {"Align &Right", kAlignRight}};
}

const char* ProgramEventWords(ProgramEvent event)
{
    switch (event) {
    case ProgramEvent::kPictureDeselected: return "the picture's selection ends (Picture Tools hides)";
    case ProgramEvent::kClipboardEmptied: return "the clipboard empties (Paste greys)";
    case ProgramEvent::kUndoEmptied: return "nothing is left to undo (Undo greys)";
    case ProgramEvent::kPasteMenuReplaced: return "Paste's menu replaced by the other one";
    case ProgramEvent::kArrangeItemsReplaced: return "Arrange's items replaced by the other ones";
    case ProgramEvent::kCopyRemoved: return "a quick-access copy taken off";
    }
    // Reached only by a value cast from outside the enumeration; the caller then still gets a
    // string it can print, not a null pointer.
    return "";
}

const std::vector<CustomizableElement>& CustomizableElements()
{
    // The place in this list is an element's identity: it makes the customize command, and
    // SaveArrangement writes it to the registry. Reordering the entries would make an older saved
    // toolbar come back with other elements, so a new entry belongs at the end. The command range
    // has room for 16 places, of which these take 12.
    static const std::vector<CustomizableElement> elements = {
        {"New", kNew},       {"Save", kSave},     {"Paste", kPaste},       {"Bold", kBold},
        {"Font Colour", kFontColour}, {"Undo", kUndo}, {"Styles", kStyles}, {"Find", kFind},
        {"Arrange", 0},      {"Shapes", kShapes}, {"Select Picture", kSelectPicture}, {"Zoom", kZoom},
    };
    return elements;
}

CRect FirstStartRect() { return CRect(20, 20, 980, 620); }

CRibbonUserFrame* StartRibbonUserProgram(CRibbonUserApp& app)
{
    // A start of the program is a new process: the galleries' choices are
    // only those this start gives them.
    CZUDPRibbonPaletteButton::ClearSelectionTable();
    auto* pFrame = new CRibbonUserFrame;  // deletes itself with its window
    app.pFrame = pFrame;
    // On failure only the application's pointer is cleared, so that the save and load hooks, which
    // test it for null, don't reach a frame that is gone. The frame isn't deleted here, as it does
    // that itself.
    if (!pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN)) {
        app.pFrame = nullptr;
        return nullptr;
    }
    // The system's cursor starts off the program, wherever an earlier start
    // left it.
    CRect rectFrame;
    // The rectangle is read after LoadFrame, when the saved place may already be back. For a
    // window still at the first start's 20, 20, 980, 620 the cursor goes to 988, 628, just past
    // the lower right corner.
    pFrame->GetWindowRect(&rectFrame);
    ::SetCursorPos(rectFrame.right + 8, rectFrame.bottom + 8);
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    ::SetForegroundWindow(pFrame->GetSafeHwnd());
    pFrame->SetFocus();
    return pFrame;
}

// Both ranges include their last id, hence kLastCommand - 1: kLastCommand is only the end mark,
// and kAlignRight is the last real command. A command added before the end mark is routed to both
// handlers without a change here.
BEGIN_MESSAGE_MAP(CRibbonUserFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(kFirstCommand, kLastCommand - 1, &CRibbonUserFrame::OnCommandRan)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand, kLastCommand - 1, &CRibbonUserFrame::OnUpdateCommand)
END_MESSAGE_MAP()

CRibbonUserFrame::CRibbonUserFrame() = default;
CRibbonUserFrame::~CRibbonUserFrame() = default;

BOOL CRibbonUserFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The rectangle's edges become an origin and a size: 20, 20, 980, 620 gives a window at 20, 20
    // that is 960 wide and 600 high.
    const CRect rect = FirstStartRect();
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    return CZUDPFrameWnd::PreCreateWindow(cs);
}

int CRibbonUserFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class must make its part of the frame first. Returning -1 from here or from the
    // ribbon's Create below makes the window's creation fail, and with it LoadFrame.
    if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    // The application button's menu.
    auto* pFile = new CZUDPRibbonCategory(&m_wndRibbon, "File", 0, 0);
    trovtest::GiveCategoryImages(pFile);
    CZUDPRibbonPanel* pFilePanel = pFile->AddPanel("File");
    AddButton(pFilePanel, kNew, "&New", FALSE);
    AddButton(pFilePanel, kOpen, "&Open...", FALSE);
    AddButton(pFilePanel, kSave, "&Save", FALSE);
    CZUDPRibbonButton* pPrint = AddButton(pFilePanel, kPrint, "&Print", FALSE);
    pPrint->AddSubItem(new CZUDPRibbonButton(kPrintPreview, "Print Pre&view"));
    pPrint->AddSubItem(new CZUDPRibbonButton(kQuickPrint, "&Quick Print"));
    // The application menu is set apart from the categories added below and has no place in
    // CategoryIndex, which is why Source searches it separately.
    m_wndRibbon.SetMainCategory(pFile);
    m_wndRibbon.SetMainButton(&m_mainButton);

    // Home.
    auto* pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home\nH", 0, 0);
    trovtest::GiveCategoryImages(pHome);
    CZUDPRibbonPanel* pClipboard = pHome->AddPanel("Clipboard\nZC");
    CZUDPRibbonButton* pPaste = AddButton(pClipboard, kPaste, "Paste\nV", TRUE);
    // Set 0 here, as for Arrange's items below, agrees with the initial nPasteMenu and
    // nArrangeItems of the document. A first start has no saved state to apply, so the two must
    // match from the beginning.
    pPaste->SetMenu(PasteMenu(0), TRUE);
    AddButton(pClipboard, kCut, "Cut\nX", FALSE);
    AddButton(pClipboard, kCopy, "Copy\nC", FALSE);
    CZUDPRibbonPanel* pFont = pHome->AddPanel("Font\nZF");
    AddButton(pFont, kBold, "Bold\n1", FALSE);
    AddButton(pFont, kItalic, "Italic\n2", FALSE);
    m_pColour = new CZUDPRibbonColorButton(kFontColour, "Font Colour\nFC", -1, document.colour);
    pFont->Add(m_pColour);
    m_pUndo = new CZUDPRibbonUndoButton(kUndo, "Undo\nU");
    pFont->Add(m_pUndo);
    pFont->GetLaunchButton().SetID(kFontOptions);
    pFont->GetLaunchButton().SetKeys("FN");
    CZUDPRibbonPanel* pStyles = pHome->AddPanel("Styles\nZS");
    m_pStyles = new CZUDPRibbonPaletteButton(kStyles, "Styles\nL", -1, -1, CSize(40, 28), 0);
    // The 24 styles have the indexes 0 to 23. LoadArrangement limits the saved choice to 23, and
    // the 12 shapes below to 11, so a change of either count has to be made there too.
    m_pStyles->AddGroup("Document styles", 24);
    m_pStyles->SetIconsInRow(4);
    pStyles->Add(m_pStyles);
    CZUDPRibbonPanel* pEditing = pHome->AddPanel("Editing\nZE");
    m_pFind = new CZUDPRibbonEdit(kFind, 90, "Find\nFD");
    pEditing->Add(m_pFind);
    AddButton(pEditing, kReplace, "Replace\nR", FALSE);
    // The command is 0, so neither Source nor CollectByID can tell this button from others without
    // a command. The member pointer is the way to it, and its copies are recognised by their
    // source element.
    m_pArrange = new CZUDPRibbonButton(0, "Arrange\nA", 3);
    for (const auto& item : ArrangeItems(0))
        m_pArrange->AddSubItem(new CZUDPRibbonButton(item.second, item.first));
    pEditing->Add(m_pArrange);
    AddButton(pEditing, kSelectPicture, "Select Picture\nSP", FALSE);
    m_wndRibbon.AddCategory(pHome);

    // Insert.
    auto* pInsert = new CZUDPRibbonCategory(&m_wndRibbon, "Insert\nN", 0, 0);
    trovtest::GiveCategoryImages(pInsert);
    CZUDPRibbonPanel* pIllustrations = pInsert->AddPanel("Illustrations\nZI");
    AddButton(pIllustrations, kPicture, "Picture\nP", TRUE);
    m_pShapes = new CZUDPRibbonPaletteButton(kShapes, "Shapes\nS", 5, 5, CSize(24, 24), 0);
    m_pShapes->AddGroup("Basic shapes", 12);
    m_pShapes->SetIconsInRow(4);
    m_pShapes->SetButtonMode(TRUE);
    pIllustrations->Add(m_pShapes);
    AddButton(pIllustrations, kTable, "Table\nT", FALSE);
    AddButton(pIllustrations, kChart, "Chart\nC", FALSE);
    m_wndRibbon.AddCategory(pInsert);

    // View.
    auto* pView = new CZUDPRibbonCategory(&m_wndRibbon, "View\nW", 0, 0);
    trovtest::GiveCategoryImages(pView);
    CZUDPRibbonPanel* pShow = pView->AddPanel("Show\nZW");
    AddButton(pShow, kZoom, "Zoom\nQ", TRUE);
    AddButton(pShow, kRuler, "Ruler\nR", FALSE);
    AddButton(pShow, kGrid, "Grid\nG", FALSE);
    m_wndRibbon.AddCategory(pView);

    // Picture Tools: shown while the picture is selected.
    auto* pPicture = new CZUDPRibbonCategory(&m_wndRibbon, "Picture Tools\nJP", 0, 0);
    trovtest::GiveCategoryImages(pPicture);
    CZUDPRibbonPanel* pAdjust = pPicture->AddPanel("Adjust\nZA");
    AddButton(pAdjust, kCrop, "Crop\nC", TRUE);
    AddButton(pAdjust, kRotate, "Rotate\nR", FALSE);
    AddButton(pAdjust, kClosePicture, "Close Picture\nX", FALSE);
    m_wndRibbon.AddCategory(pPicture);
    // kPictureCategory is used as the ribbon's own index, so the AddCategory calls above must keep
    // the order of CategoryIndex. A category inserted between them without a matching enumerator
    // would have the wrong one hidden.
    m_wndRibbon.SetCategoryVisible(kPictureCategory, FALSE);
    for (int i = 0; i < kCategoryCount; ++i)
        m_categories[i] = m_wndRibbon.GetCategory(i);

    // The quick-access toolbar's customize button: its menu adds and
    // removes the copies and minimizes the ribbon.
    auto* pCustomize = new CZUDPRibbonButton(0, "");
    // The item's command carries the element's place: Bold stands at 3, so its item sends
    // kFirstCustomize + 3, and OnCommandRan subtracts the base again to toggle element 3.
    for (size_t i = 0; i < CustomizableElements().size(); ++i)
        pCustomize->AddSubItem(new CZUDPRibbonButton(kFirstCustomize + UINT(i), CustomizableElements()[i].name));
    pCustomize->AddSubItem(new CZUDPRibbonButton(kMinimizeRibbon, "Minimize the Ribbon"));
    m_wndRibbon.GetQuickAccessToolbar().SetCustomizeButton(pCustomize);

    if (!m_wndRibbon.Create(this))
        return -1;
    // Home is in front and the two copies are in place before any saved state is applied;
    // LoadArrangement replaces these defaults only with values it can read and accept.
    m_wndRibbon.SetActiveCategory(pHome);
    // What a first start keeps at hand: Save and Bold.
    Source(kSave)->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
    Source(kBold)->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
    // The document begins with four undoable actions, so the list opens with "Typing", "Bold",
    // "Paste" and "Colour" before the user has done anything.
    FillUndoLists();
    return 0;
}

// Looks in the application menu first, then in the categories in their order, and returns the
// first match. It doesn't ask whether a category is visible, so Picture Tools is searched while
// hidden as well. Id 0 is refused because several elements carry it and a match would say nothing.
CZUDPBaseRibbonElement* CRibbonUserFrame::Source(UINT nID) const
{
    if (nID == 0)
        return nullptr;
    if (CZUDPRibbonCategory* pMain = m_wndRibbon.GetMainCategory())
        if (CZUDPBaseRibbonElement* pElement = pMain->FindElementByCommandId(nID))
            return pElement;
    for (CZUDPRibbonCategory* pCategory : m_categories)
        if (pCategory != nullptr)
            if (CZUDPBaseRibbonElement* pElement = pCategory->FindElementByCommandId(nID))
                return pElement;
    return nullptr;
}

CZUDPRibbonPanel* CRibbonUserFrame::Panel(const char* name) const
{
    for (CZUDPRibbonCategory* pCategory : m_categories) {
        for (int i = 0; pCategory != nullptr && i < pCategory->GetPanelCount(); ++i) {
            CZUDPRibbonPanel* pPanel = pCategory->GetPanel(i);
            // A panel's name holds its key tip after a line break, as in "Clipboard\nZC". Cutting
            // there lets callers ask for "Clipboard"; a name without a break is compared whole.
            CString panelName = pPanel->m_strName;
            const int nBreak = panelName.Find('\n');
            if (nBreak >= 0)
                panelName = panelName.Left(nBreak);
            if (panelName == name)
                return pPanel;
        }
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CRibbonUserFrame::Customizable(int nIndex) const
{
    if (nIndex < 0 || nIndex >= int(CustomizableElements().size()))
        return nullptr;
    const UINT nID = CustomizableElements()[size_t(nIndex)].nCommand;
    // Place 8 is Arrange, whose command 0 Source would answer with null, so the stored pointer is
    // returned instead.
    return nID == 0 ? m_pArrange : Source(nID);
}

int CRibbonUserFrame::CustomizableIndexOf(const CZUDPBaseRibbonElement* pCopy) const
{
    if (pCopy == nullptr)
        return -1;
    // An element without a source is taken to be the original itself, so the method accepts a copy
    // or the element in its panel. The comparison is by pointer, which also works for Arrange,
    // where a command id couldn't.
    const CZUDPBaseRibbonElement* pSource = pCopy->GetSourceElement() != nullptr ? pCopy->GetSourceElement() : pCopy;
    for (int i = 0; i < int(CustomizableElements().size()); ++i)
        if (Customizable(i) == pSource)
            return i;
    return -1;
}

// Turns a place in the customizable list into a position on the toolbar, two numbers that are
// easily confused. With the copies Save and Bold in that order, Bold is 3 in the list and 1 on the
// toolbar. The cast only gives access to the toolbar; nothing is changed through it.
int CRibbonUserFrame::QuickAccessIndexOf(int nCustomizable) const
{
    CZUDPRibbonQuickAccessToolBar& toolbar = const_cast<CZUDPRibbonBar&>(m_wndRibbon).GetQuickAccessToolbar();
    for (int i = 0; i < toolbar.GetCopyCount(); ++i)
        if (CustomizableIndexOf(toolbar.GetElement(i)) == nCustomizable)
            return i;
    return -1;
}

void CRibbonUserFrame::ToggleQuickAccess(int nIndex)
{
    CZUDPRibbonQuickAccessToolBar& toolbar = m_wndRibbon.GetQuickAccessToolbar();
    // The toolbar itself is asked whether the copy exists, so there is no separate flag to keep in
    // step. Removal needs the toolbar's position, adding needs the source; a place beyond the list
    // has neither and leaves the copies as they are.
    const int nAt = QuickAccessIndexOf(nIndex);
    if (nAt >= 0)
        toolbar.RemoveQuickAccessCopy(nAt);
    else if (CZUDPBaseRibbonElement* pSource = Customizable(nIndex))
        pSource->AddToQuickAccessToolbar(&toolbar);
    m_wndRibbon.RequestLayout();
}

int CRibbonUserFrame::RunsOf(UINT nID) const { return int(std::count(ran.begin(), ran.end(), nID)); }

void CRibbonUserFrame::ShowPictureTools(bool bShow)
{
    // The flag and the category's visibility change together here, and the Select Picture check
    // box reads the flag. Setting either one elsewhere would let the check and the category
    // disagree.
    document.bPictureSelected = bShow;
    m_wndRibbon.SetCategoryVisible(kPictureCategory, bShow ? TRUE : FALSE);
    // Selected, the picture's tools come to the front, as a program shows
    // them.
    if (bShow)
        m_wndRibbon.SetActiveCategory(m_categories[kPictureCategory]);
}

namespace {
const UINT_PTR kDeselectPictureTimer = 0x9301;
const UINT_PTR kEventTimer = 0x9302;
}

void CRibbonUserFrame::DeselectPictureAfter(UINT nMilliseconds)
{
    // A further call before the time is over restarts the same timer, so the selection ends once,
    // counted from the last call.
    SetTimer(kDeselectPictureTimer, nMilliseconds, nullptr);
}

void CRibbonUserFrame::RaiseAfter(ProgramEvent event, int nArgument, UINT nMilliseconds)
{
    // There is one place for a waiting event. A second call before the timer fires replaces the
    // event and its argument and starts the time anew, so a caller that wants both waits for
    // nEventsDone to rise first.
    m_pendingEvent = event;
    m_nPendingArgument = nArgument;
    SetTimer(kEventTimer, nMilliseconds, nullptr);
}

void CRibbonUserFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kEventTimer) {
        // A window timer repeats until it is killed. Killing it before the event makes it fire
        // once, and a RaiseAfter called while the event is handled keeps the timer it has just
        // set.
        KillTimer(kEventTimer);
        Raise(m_pendingEvent, m_nPendingArgument);
        return;
    }
    if (nIDEvent != kDeselectPictureTimer) {
        CZUDPFrameWnd::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kDeselectPictureTimer);
    // This way of ending the selection doesn't pass through Raise, so nEventsDone stays as it was;
    // kPictureDeselected does the same work and is counted.
    ShowPictureTools(false);
}

void CRibbonUserFrame::Raise(ProgramEvent event, int nArgument)
{
    switch (event) {
    case ProgramEvent::kPictureDeselected:
        ShowPictureTools(false);
        break;
    case ProgramEvent::kClipboardEmptied:
        // Only the flag changes here. Paste and its items grey when OnUpdateCommand is next asked
        // about them.
        document.bClipboardHolds = false;
        break;
    case ProgramEvent::kUndoEmptied:
        document.nUndoable = 0;
        FillUndoLists();
        break;
    case ProgramEvent::kPasteMenuReplaced:
        // The subtraction swaps the sets: 0 becomes 1 and 1 becomes 0. The number is changed
        // before ApplyMenus, which builds the menus from it.
        document.nPasteMenu = 1 - document.nPasteMenu;
        ApplyMenus();
        break;
    case ProgramEvent::kArrangeItemsReplaced:
        document.nArrangeItems = 1 - document.nArrangeItems;
        ApplyMenus();
        break;
    case ProgramEvent::kCopyRemoved:
        // ToggleQuickAccess would add a missing copy, so the event first makes sure there is one
        // to take off.
        if (QuickAccessIndexOf(nArgument) >= 0)
            ToggleQuickAccess(nArgument);
        break;
    }
    // Counts the event even when it changed nothing, such as a copy that was already gone, so a
    // wait for the count to rise still ends.
    ++nEventsDone;
}

void CRibbonUserFrame::ApplyMenus()
{
    CZUDPRibbonElementArray pastes;
    // Collects every element with Paste's command, as a copy left out would go on showing the old
    // menu.
    m_wndRibbon.CollectByID(kPaste, pastes);
    for (INT_PTR i = 0; i < pastes.GetSize(); ++i)
        if (auto* pPaste = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pastes[i]))
            pPaste->SetMenu(PasteMenu(document.nPasteMenu), TRUE);
    // Arrange has no command to find it by: the element and its copy on
    // the quick-access toolbar.
    std::vector<CZUDPRibbonButton*> arranges = {m_pArrange};
    CZUDPRibbonQuickAccessToolBar& toolbar = m_wndRibbon.GetQuickAccessToolbar();
    for (int i = 0; i < toolbar.GetCopyCount(); ++i)
        if (toolbar.GetElement(i)->GetSourceElement() == m_pArrange)
            if (auto* pCopy = DYNAMIC_DOWNCAST(CZUDPRibbonButton, toolbar.GetElement(i)))
                arranges.push_back(pCopy);
    for (CZUDPRibbonButton* pArrange : arranges) {
        // The old items go first, or both sets would stand in the menu. Each button then gets
        // newly made items, not ones shared with another button.
        pArrange->RemoveAllSubItems();
        for (const auto& item : ArrangeItems(document.nArrangeItems))
            pArrange->AddSubItem(new CZUDPRibbonButton(item.second, item.first));
    }
}

// Rebuilds each list from nUndoable alone. The names mark places, not what was really done: with
// four actions left the list ends at "Colour", and after two are undone it is again "Typing" and
// "Bold". It must be called after each change of the count, or the lists and the greying of Undo
// disagree.
void CRibbonUserFrame::FillUndoLists()
{
    CZUDPRibbonElementArray undos;
    m_wndRibbon.CollectByID(kUndo, undos);
    for (INT_PTR i = 0; i < undos.GetSize(); ++i) {
        auto* pUndo = DYNAMIC_DOWNCAST(CZUDPRibbonUndoButton, undos[i]);
        if (pUndo == nullptr)
            continue;
        pUndo->CleanUpUndoList();
        for (int n = 0; n < document.nUndoable; ++n)
            pUndo->AddUndoAction(kUndoActions[n % kUndoActionNames]);
    }
}

void CRibbonUserFrame::OnCommandRan(UINT nID)
{
    // Recorded before anything is done, and for every command of the range, so commands without a
    // case below, such as Open or Table, leave their trace too.
    ran.push_back(nID);
    // What changes the document can be undone.
    auto undoable = [this] {
        // At the limit the count stays at 8, as if the oldest action were dropped.
        document.nUndoable = std::min(document.nUndoable + 1, kMaxUndoable);
        FillUndoLists();
    };
    switch (nID) {
    case kCut:
    case kCopy:
        document.bClipboardHolds = true;
        // Cut and Copy both fill the clipboard, but only Cut alters the document and so adds
        // something to undo.
        if (nID == kCut)
            undoable();
        break;
    case kPaste:
    case kPasteSpecial:
    case kPasteText:
    case kPasteLink:
    case kPastePicture:
        undoable();
        break;
    case kBold:
        document.bBold = !document.bBold;
        undoable();
        break;
    case kItalic:
        document.bItalic = !document.bItalic;
        undoable();
        break;
    case kRuler:
        document.bRuler = !document.bRuler;
        break;
    case kGrid:
        document.bGrid = !document.bGrid;
        break;
    case kFontColour:
        if (auto* pColour = DYNAMIC_DOWNCAST(CZUDPRibbonColorButton, m_wndRibbon.FindByID(kFontColour, FALSE))) {
            document.colour = pColour->GetColor();
            undoable();
        }
        break;
    case kStyles: {
        // The choice is looked up by command, not taken from an element. A negative answer means
        // no item was chosen, and the style kept so far stays; the run still counts as undoable.
        const int nItem = CZUDPRibbonPaletteButton::GetLastSelectedItem(kStyles);
        if (nItem >= 0)
            document.nStyle = nItem;
        undoable();
        break;
    }
    case kShapes: {
        const int nItem = CZUDPRibbonPaletteButton::GetLastSelectedItem(kShapes);
        if (nItem >= 0)
            document.nShape = nItem;
        undoable();
        break;
    }
    case kFind:
        if (auto* pFind = DYNAMIC_DOWNCAST(CZUDPRibbonEdit, m_wndRibbon.FindByID(kFind, FALSE)))
            document.findText = (LPCTSTR)pFind->GetEditText();
        break;
    case kUndo: {
        // An item of the list undoes it and the ones above it; the main
        // part the last action.  Filling the lists anew forgets the item.
        const int nItem = CZUDPRibbonPaletteButton::GetLastSelectedItem(kUndo);
        // With 4 actions and item 2 picked, min(4, 3) undoes 3 and leaves 1. Without an item 1 is
        // undone, and with nothing left 0, so the count can't fall below zero.
        nLastUndone = std::min(document.nUndoable, nItem >= 0 ? nItem + 1 : 1);
        document.nUndoable -= nLastUndone;
        FillUndoLists();
        break;
    }
    case kSelectPicture:
        ShowPictureTools(!document.bPictureSelected);
        break;
    case kClosePicture:
        ShowPictureTools(false);
        break;
    case kMinimizeRibbon:
        m_wndRibbon.ToggleMinimizedState();
        break;
    default:
        // The range covers 16 commands while the list has 12 entries; the four spare ones find no
        // element and change no copy.
        if (nID >= kFirstCustomize && nID <= kLastCustomize)
            ToggleQuickAccess(int(nID - kFirstCustomize));
        break;
    }
}

void CRibbonUserFrame::OnUpdateCommand(CCmdUI* pCmdUI)
{
    const UINT nID = pCmdUI->m_nID;
    // Everything starts enabled, and only the paste commands and Undo may take that back below.
    // Enabling after the switch would undo their greying.
    pCmdUI->Enable(TRUE);
    switch (nID) {
    case kPaste:
    case kPasteSpecial:
    case kPasteText:
    case kPasteLink:
    case kPastePicture:
        pCmdUI->Enable(document.bClipboardHolds);
        break;
    case kUndo:
        pCmdUI->Enable(document.nUndoable > 0);
        break;
    case kBold:
        pCmdUI->SetCheck(document.bBold);
        break;
    case kItalic:
        pCmdUI->SetCheck(document.bItalic);
        break;
    case kRuler:
        pCmdUI->SetCheck(document.bRuler);
        break;
    case kGrid:
        pCmdUI->SetCheck(document.bGrid);
        break;
    case kSelectPicture:
        pCmdUI->SetCheck(document.bPictureSelected);
        break;
    case kMinimizeRibbon:
        pCmdUI->SetCheck(m_wndRibbon.IsMinimizedMode());
        break;
    default:
        if (nID >= kFirstCustomize && nID <= kLastCustomize)
            pCmdUI->SetCheck(QuickAccessIndexOf(int(nID - kFirstCustomize)) >= 0);
        break;
    }
}

void CRibbonUserFrame::SaveArrangement(const CString& sectionPath)
{
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(sectionPath))
        return;
    CDWordArray copies;
    CZUDPRibbonQuickAccessToolBar& toolbar = m_wndRibbon.GetQuickAccessToolbar();
    // The copies are written in toolbar order as places in the customizable list: Save and Bold
    // become 1 and 3. A copy whose source isn't in the list has no such number and is skipped.
    for (int i = 0; i < toolbar.GetCopyCount(); ++i) {
        const int nIndex = CustomizableIndexOf(toolbar.GetElement(i));
        if (nIndex >= 0)
            copies.Add(DWORD(nIndex));
    }
    reg.Write("QuickAccess", copies);
    reg.Write("Minimized", int(m_wndRibbon.IsMinimizedMode() ? 1 : 0));
    // Stays -1 if the active category is none of the stored ones; LoadArrangement refuses a
    // negative index and then leaves the active category alone.
    int nActive = -1;
    for (int i = 0; i < kCategoryCount; ++i)
        if (m_categories[i] == m_wndRibbon.GetActiveCategory())
            nActive = i;
    reg.Write("ActiveCategory", nActive);
    CDWordArray states;
    // The order of these twelve values is the format: LoadArrangement reads them by position. A
    // new value needs a place there and a new count in its size check, after which a state saved
    // with the old count is passed over.
    for (DWORD value : {DWORD(document.bBold), DWORD(document.bItalic), DWORD(document.bRuler), DWORD(document.bGrid),
                        DWORD(document.bPictureSelected), DWORD(document.bClipboardHolds), DWORD(document.colour),
                        DWORD(document.nStyle), DWORD(document.nShape), DWORD(document.nUndoable),
                        DWORD(document.nPasteMenu), DWORD(document.nArrangeItems)})
        states.Add(value);
    reg.Write("Document", states);
    reg.Write("FindText", document.findText.c_str());
}

// Needs OnCreate to have built the panels, since it uses the stored element pointers without
// testing them. If the key can't be opened, the defaults from OnCreate stay.
void CRibbonUserFrame::LoadArrangement(const CString& sectionPath)
{
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(sectionPath))
        return;
    // What was saved is input: a count or an index out of range is left
    // out.
    CDWordArray states;
    // Any other count rejects the whole array, so the document never mixes saved values with
    // defaults.
    if (reg.Read("Document", states) && states.GetSize() == 12) {
        document.bBold = states[0] != 0;
        document.bItalic = states[1] != 0;
        document.bRuler = states[2] != 0;
        document.bGrid = states[3] != 0;
        document.bPictureSelected = states[4] != 0;
        document.bClipboardHolds = states[5] != 0;
        // Keeps the low 24 bits, the red, green and blue bytes of a COLORREF.
        document.colour = COLORREF(states[6] & 0xFFFFFF);
        // A number too large is brought down to the last style, not dropped: 30 becomes 23. The
        // comparison is made on the unsigned value, so 0xFFFFFFFF also becomes 23 instead of
        // turning into -1.
        document.nStyle = int(std::min<DWORD>(states[7], 23));
        document.nShape = int(std::min<DWORD>(states[8], 11));
        document.nUndoable = int(std::min<DWORD>(states[9], kMaxUndoable));
        document.nPasteMenu = states[10] != 0 ? 1 : 0;
        document.nArrangeItems = states[11] != 0 ? 1 : 0;
    }
    CString findText;
    if (reg.Read("FindText", findText))
        document.findText = (LPCTSTR)findText;
    // The elements don't read the document by themselves, so its values are handed to them here,
    // also when no "Document" value was accepted and the defaults still stand.
    m_pColour->SelectColor(document.colour);
    m_pStyles->SelectItem(document.nStyle);
    m_pShapes->SelectItem(document.nShape);
    m_pFind->SetEditText(findText);
    FillUndoLists();

    CDWordArray copies;
    if (reg.Read("QuickAccess", copies) && copies.GetSize() <= INT_PTR(CustomizableElements().size())) {
        CZUDPRibbonQuickAccessToolBar& toolbar = m_wndRibbon.GetQuickAccessToolbar();
        // The copies OnCreate added go first, so the saved list alone decides what is there and in
        // which order. Removing position 0 until none is left avoids skipping copies as the others
        // move up.
        while (toolbar.GetCopyCount() > 0)
            toolbar.RemoveQuickAccessCopy(0);
        // A place outside the list yields no source, and a repeated one already has its copy, so a
        // saved 3, 3, 40 gives a single copy of Bold.
        for (INT_PTR i = 0; i < copies.GetSize(); ++i)
            if (CZUDPBaseRibbonElement* pSource = Customizable(int(copies[i])))
                if (QuickAccessIndexOf(int(copies[i])) < 0)
                    pSource->AddToQuickAccessToolbar(&toolbar);
    }
    // After the copies: a copy made from the element takes its menu along.
    ApplyMenus();
    // Must come before the active category is restored. Showing Picture Tools brings it to the
    // front, which the saved category then corrects, and a saved Picture Tools passes the
    // visibility test only once it is shown.
    ShowPictureTools(document.bPictureSelected);
    int nActive = -1;
    if (reg.Read("ActiveCategory", nActive) && nActive >= 0 && nActive < kCategoryCount &&
        m_wndRibbon.IsCategoryVisible(nActive))
        m_wndRibbon.SetActiveCategory(m_categories[nActive]);
    int nMinimized = 0;
    // The state can only be toggled, so it is toggled just when the saved one differs. Both sides
    // are reduced to true or false first, as any saved number but 0 means minimized.
    if (reg.Read("Minimized", nMinimized) && (nMinimized != 0) != (m_wndRibbon.IsMinimizedMode() != FALSE))
        m_wndRibbon.ToggleMinimizedState();
    m_wndRibbon.RequestLayout();
}

void CRibbonUserApp::OnBeforeSaveState()
{
    // Without a frame nothing is written, so after a start whose frame couldn't be made the
    // arrangement saved earlier remains.
    if (pFrame != nullptr)
        pFrame->SaveArrangement(MakeSectionPath(kSection));
}

void CRibbonUserApp::OnAfterLoadState()
{
    if (pFrame != nullptr)
        pFrame->LoadArrangement(MakeSectionPath(kSection));
}

} // namespace ribbon_user
