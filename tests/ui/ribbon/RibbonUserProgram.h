#pragma once
// The program the random user of the ribbon works in: a library frame with
// a ribbon made in its OnCreate as a program makes one, whose panels hold
// every kind of element (a button, a menu button, a split button, check
// boxes, an edit, a gallery button and a gallery in the ribbon, a colour
// button, an undo button and a launch button), with copies on the
// quick-access toolbar ended by a customize button whose menu adds and
// removes them, the application button and its menu, and a context
// category the program shows while its picture is selected.  Each command
// has a handler that counts its runs; the commands with a state (a check
// box, the colour, a gallery's choice, the edit's text, what can be
// undone, whether Paste has something to paste) have an update handler.
//
// The program also acts by itself, on its own timer, whatever the user is
// doing then (RaiseAfter): the picture's selection ends, the clipboard
// empties (Paste greys), nothing is left to undo (Undo greys), Paste's menu
// and Arrange's items are replaced by other ones, a quick-access copy is
// taken off.
//
// The program keeps what the user arranged and the document's state in
// its workspace's registry key: the quick-access copies, whether the ribbon
// is minimized, the active category, the picture's selection, the menus
// Paste and Arrange show and the states above, written as the workspace
// saves and put back as it loads; the frame's place and size the workspace
// keeps itself.
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CZUDPRibbonColorButton;
class CZUDPRibbonEdit;
class CZUDPRibbonPaletteButton;
class CZUDPRibbonUndoButton;

namespace ribbon_user {

// The program's commands.
enum Command : UINT {
    kFirstCommand = 0x9300,
    // The application menu.
    kNew = kFirstCommand,
    kOpen,
    kSave,
    kPrint,          // a split button
    kPrintPreview,   // its items
    kQuickPrint,
    // Home: Clipboard.
    kPaste,          // a split button, greyed until Cut or Copy ran
    kPasteSpecial,   // its menu's items
    kPasteText,
    kCut,
    kCopy,
    // Home: Font.
    kBold,           // check boxes
    kItalic,
    kFontColour,     // the colour button
    kUndo,           // the undo button, greyed when nothing is left to undo
    kFontOptions,    // the panel's launch button
    // Home: Styles.
    kStyles,         // a gallery in the ribbon
    // Home: Editing.
    kFind,           // the edit
    kReplace,
    kBringForward,   // the Arrange menu button's items (it has no command)
    kSendBackward,
    kSelectPicture,  // a check box: shows the context category
    // Insert.
    kPicture,
    kShapes,         // a gallery button
    kTable,
    kChart,
    // View.
    kRuler,          // check boxes
    kGrid,
    kZoom,
    // Picture Tools (the context category).
    kCrop,
    kRotate,
    kClosePicture,   // ends the selection: the category goes
    // The quick-access toolbar's customize menu: one item for each
    // element the user may keep there, and Minimize the Ribbon.
    kFirstCustomize,
    kLastCustomize = kFirstCustomize + 15,
    kMinimizeRibbon,
    // The items of the other menus the program gives Paste and Arrange.
    kPasteLink,
    kPastePicture,
    kAlignLeft,
    kAlignRight,
    kLastCommand
};

// What the program does by itself (CRibbonUserFrame::RaiseAfter).
enum class ProgramEvent {
    kPictureDeselected,     // the picture's selection ends: Picture Tools hides
    kClipboardEmptied,      // Paste and its items grey
    kUndoEmptied,           // nothing is left to undo: Undo greys, its list empties
    kPasteMenuReplaced,     // Paste's menu is replaced by the other one
    kArrangeItemsReplaced,  // Arrange's items are replaced by the other ones
    kCopyRemoved,           // a quick-access copy is taken off (the argument: its element's place in the list)
};
constexpr int kProgramEvents = 6;
const char* ProgramEventWords(ProgramEvent event);

// The items a menu of the program shows: Paste's and Arrange's, in the set
// the program gave it (0 the first, 1 the other).
std::vector<std::pair<const char*, UINT>> PasteItems(int nSet);
std::vector<std::pair<const char*, UINT>> ArrangeItems(int nSet);

// The categories, in the ribbon's order.
enum CategoryIndex { kHomeCategory, kInsertCategory, kViewCategory, kPictureCategory, kCategoryCount };

// An element the user may keep on the quick-access toolbar: the customize
// menu's item (kFirstCustomize + its place in this list) adds and removes
// its copy, and the saved toolbar names it by that place.
struct CustomizableElement {
    const char* name;  // the customize menu's item
    UINT nCommand;     // the element's command; 0 for the menu-only Arrange
};
const std::vector<CustomizableElement>& CustomizableElements();

// What the program keeps of the document, shown by the update handlers.
struct DocumentState {
    bool bBold = false;
    bool bItalic = false;
    bool bRuler = false;
    bool bGrid = false;
    bool bPictureSelected = false;
    bool bClipboardHolds = false;  // Cut or Copy ran: Paste has something
    COLORREF colour = RGB(200, 0, 0);
    int nStyle = 0;                // the Styles gallery's choice
    int nShape = 0;                // the Shapes gallery's
    std::string findText;
    int nUndoable = 4;             // actions that can be undone
    int nPasteMenu = 0;            // the set of items Paste's menu shows
    int nArrangeItems = 0;         // the set of Arrange's items
};

// The program's frame.
class CRibbonUserFrame : public CZUDPFrameWnd {
public:
    CRibbonUserFrame();
    ~CRibbonUserFrame() override;

    CZUDPRibbonBar& Ribbon() { return m_wndRibbon; }
    CZUDPRibbonCategory* Category(int nIndex) const { return m_categories[nIndex]; }
    CZUDPRibbonButton& MainButton() { return m_mainButton; }
    // The element of the command in its panel (or the application menu);
    // null for none.
    CZUDPBaseRibbonElement* Source(UINT nID) const;
    // The menu-only Arrange button (no command of its own).
    CZUDPRibbonButton* Arrange() const { return m_pArrange; }
    CZUDPRibbonPanel* Panel(const char* name) const;
    CZUDPRibbonPaletteButton* Styles() const { return m_pStyles; }
    CZUDPRibbonColorButton* Colour() const { return m_pColour; }
    CZUDPRibbonUndoButton* Undo() const { return m_pUndo; }
    CZUDPRibbonEdit* Find() const { return m_pFind; }
    // The source of a customizable element, by its place in the list.
    CZUDPBaseRibbonElement* Customizable(int nIndex) const;
    // The place in the list of the element a quick-access copy copies; -1
    // when it is none of them.
    int CustomizableIndexOf(const CZUDPBaseRibbonElement* pCopy) const;

    // What ran: each command's runs, in order.
    std::vector<UINT> ran;
    int RunsOf(UINT nID) const;
    DocumentState document;
    // The state the user's last command of the kind set, for the checks.
    int nLastUndone = 0;

    // The program's saved state: written as the workspace saves, read as
    // it loads (the key of the workspace's section "Ribbon User").
    void SaveArrangement(const CString& sectionPath);
    void LoadArrangement(const CString& sectionPath);
    // Shows or hides the context category as the picture's selection says.
    void ShowPictureTools(bool bShow);
    // The picture's selection ends by itself once the time is over (as
    // when another part of the document takes it), whatever the user is
    // doing then: the program's own timer hides its tools.
    void DeselectPictureAfter(UINT nMilliseconds);
    // The undo list of every undo element on the ribbon, from the count.
    void FillUndoLists();
    // The program does the event by itself once the time is over, on its
    // own timer, whatever the user is doing then; nArgument is the event's
    // (the element whose quick-access copy goes).  Counted when done.
    void RaiseAfter(ProgramEvent event, int nArgument, UINT nMilliseconds);
    int nEventsDone = 0;
    // The quick-access copy of the customizable element, -1 when none.
    int QuickAccessIndexOf(int nCustomizable) const;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnCommandRan(UINT nID);
    void OnUpdateCommand(CCmdUI* pCmdUI);
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // Adds or removes the quick-access copy of a customizable element.
    void ToggleQuickAccess(int nIndex);
    void Raise(ProgramEvent event, int nArgument);
    // Paste's menu and Arrange's items as the document's sets say, on every
    // element that shows them.
    void ApplyMenus();

    ProgramEvent m_pendingEvent = ProgramEvent::kPictureDeselected;
    int m_nPendingArgument = 0;

    CZUDPRibbonButton m_mainButton{0, "File\nF"};  // before the ribbon: it outlives it
    CZUDPRibbonBar m_wndRibbon;
    CZUDPRibbonCategory* m_categories[kCategoryCount] = {};  // the ribbon's
    CZUDPRibbonButton* m_pArrange = nullptr;                 // the panels' own
    CZUDPRibbonPaletteButton* m_pStyles = nullptr;
    CZUDPRibbonPaletteButton* m_pShapes = nullptr;
    CZUDPRibbonColorButton* m_pColour = nullptr;
    CZUDPRibbonUndoButton* m_pUndo = nullptr;
    CZUDPRibbonEdit* m_pFind = nullptr;
};

// The program's application object: its workspace keeps the state below
// the company key; the frame's arrangement goes with the workspace's save
// and load.
class CRibbonUserApp : public trovtest::CWorkspaceApp {
public:
    explicit CRibbonUserApp(const CString& company) : CWorkspaceApp(company) {}
    // The frame of the start that runs (set before its window is made:
    // the workspace loads the state as the frame is made).
    CRibbonUserFrame* pFrame = nullptr;
    void OnBeforeSaveState() override;
    void OnAfterLoadState() override;
};

// The program's frame is made at a first start at this screen rectangle;
// later starts put it back where the close left it.
CRect FirstStartRect();

// A start of the program: its frame made (the workspace puts back what the
// last close saved), shown in front with the keyboard focus, the system's
// cursor off it; null when the frame could not be made.  The frame
// deletes itself with its window.
CRibbonUserFrame* StartRibbonUserProgram(CRibbonUserApp& app);

} // namespace ribbon_user
