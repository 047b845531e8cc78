#pragma once
// The user of the bars round trip's program: actions planned from a seed,
// each when the program lets the user do it, played in the program's own
// loop with the system's own mouse and keys: toolbar buttons clicked; the
// split Paste button's own part clicked; the drop-down and split buttons'
// menus opened and closed by a choice (with the mouse or the keys), by
// Escape or by a click elsewhere; the colour button's palette opened and a
// colour, Automatic or "More Colours..." chosen; the combo box dropped and
// an item chosen; the edit box typed into and Enter; a docked toolbar's
// chevron opened and its hidden buttons, "Add or Remove Buttons" and
// "Customize..." used; a toolbar floated by its gripper, docked again by
// its caption (dragged onto a side, or double-clicked), and its floating
// caption's options menu used; the Format menu and the colour palette torn
// off and the bars they leave used; the menu bar by the mouse and by the
// keys (Alt and a title's letter, Alt then the letter, F10 and the
// arrows); the document window's context menu by the right button and by
// the keys (Shift+F10, the menu key); the Outlook bar's pages and its
// chevron's menu; the task pane's pages, Back and Forward; the bars menu
// by a right click on a floating toolbar's caption, on a docked toolbar or
// on the menu bar, a bar shown or hidden from it.  Every drop-down the
// mouse opened is also used by the keys: an item of a button's menu (of
// Insert's Shapes submenu too), a colour of the palette, an item of
// Zoom's list, a hidden button of a chevron's menu and a row of its Add or
// Remove Buttons list, a page of the Outlook bar's chevron menu and of the
// task pane's pages menu.
//
// Presses come anywhere a user presses, not only on an element's middle:
// on the edge of a popup, of a submenu lying over its menu and of a
// floating toolbar's frame, one pixel in and one out (over another popup,
// a bar, the document window); a right press where a left one was meant;
// a press on a submenu's item while its submenu is still to open.  And the
// program does things of its own while the user is in the middle of an
// action (a menu, a palette, a list, a drag or the menu bar's keys open):
// it removes a page of the task pane or of the Outlook bar, hides or shows
// a pane, disables or enables a command, gives Insert another menu, or
// closes its document and makes a new one; the user then goes on as the
// screen shows (an item the menu still offers is chosen; a menu that went
// is not).
//
// After each action what the user sees is checked: the menu that opened
// shows its items on the screen, the command ran exactly once (none for a
// greyed item, a dismissed menu, a command the program disabled), the
// state changed as the action and the program's event say, nothing is
// left open, and the process's heaps are whole.
//
// An action names what it works on by positions; a position beyond what
// the program has counts on from the start.  An action the user cannot do
// when it comes (the toolbar is not floating, no page is left to go back
// to) is skipped, and counted.
#include "tests/common/SeededSequence.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/ui/commandbars/bars/BarsRoundTripProgram.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CZUDPPopupMenu;

namespace bars_round_trip {

enum class Act {
    kClickButton,      // a: toolbar, b: its plain button (among those it shows)
    kSplitMain,        // the split Paste button's own part
    kMenuButton,       // a: the split Paste button's arrow (0) or the drop-down Insert (1), b: item, c: Close
    kColourPalette,    // b: colour cell (0-15), Automatic (16), More Colours (17), c: Close
    kComboChoice,      // b: another item than the one chosen, counted on from it
    kEditTyped,        // b: the text
    kChevron,          // a: docked toolbar, b: its hidden button or list row, c: Chevron
    kFloatToolbar,     // a: toolbar (Standard, Format, Tools; docked), b: where in the document window
    kDockToolbar,      // a: toolbar (as above; floating), b: side, c: dragged (0) or its caption double-clicked (1)
    kFloatingOptions,  // a: toolbar (as above; floating), b: list row, c: FloatingOption
    kTearOff,          // a: the Format menu (0) or the colour palette (1), b: where it goes
    kTornOffUse,       // a: torn-off bar, b: its button
    kMenuBarMouse,     // b: title, c: item, d: Close; a odd: after Escape, Down opens the title again
    kMenuBarKeys,      // b: title, c: item, d: MenuKeys
    kContextMouse,     // c: item, d: Close
    kContextKeys,      // a: Shift+F10 (0) or the menu key (1), c: item, d: Close (chosen by the keys or Escape)
    kOutlookPage,      // b: page
    kOutlookChevron,   // b: page in the menu, c: OutlookChoice
    kTaskPage,         // b: page from the pages menu
    kTaskBack,
    kTaskForward,
    kBarsMenu,         // a: where (a floating toolbar's caption, a docked toolbar, the menu bar), b: row, c: Close
    kEdgePress,        // a: Opened, b: Edge, c: EdgeWay, d: the item chosen after
    kWhileOpen,        // a: Opened, b: ProgramEvent, c: Close (how the user ends), d: the item, page or command
};

// What a press on an edge or a program's event comes while: what the user
// opened.
enum class Opened {
    kInsertMenu,      // Insert's menu
    kPasteMenu,       // Paste's menu
    kPalette,         // Font Colour's palette
    kTitleMenu,       // a menu of the menu bar
    kContextMenu,     // the document window's context menu
    kShapesSubmenu,   // Insert's Shapes submenu, over Insert's menu
    kButtonsList,     // a chevron's Add or Remove Buttons submenu, over the chevron's menu
    kPagesMenu,       // the task pane's pages menu
    kOutlookMenu,     // the Outlook bar's chevron menu
    kFloatingFrame,   // a floating toolbar (no popup: its frame)
    kZoomList,        // Zoom's list (program's events only)
    kMenuBarKeys,     // the menu bar's keys (F10, a title highlighted; program's events only)
    kDrag,            // a floating toolbar's caption held and moved (program's events only)
    kBarsMenu,        // the bars menu (program's events only)
    kCount
};
// Which edge of it, and how: one pixel inside the popup's window, one
// outside it, one outside its items' bar (on its frame), or a right press
// on the item meant, or a press on Shapes before its submenu opened.
enum class Edge { kTop, kBottom, kLeft, kRight };
enum class EdgeWay { kInside, kOutside, kOffItems, kRightPress, kEarlyPress };
// What the program does of its own while the user is mid-action.
enum class ProgramEvent {
    kRemoveTaskPage,
    kRemoveOutlookPage,
    kToggleTaskPane,
    kToggleOutlook,
    kToggleCommand,
    kReplaceInsertMenu,
    kNewDocument,
};

// How an open menu or palette closes.
enum class Close { kChosenByMouse, kChosenByKeys, kEscape, kClickElsewhere, kTitleAgain };
// What the chevron's menu is used for.
enum class Chevron { kHiddenButton, kAddOrRemove, kCustomize, kEscape };
// What the floating caption's options menu is used for.
enum class FloatingOption { kAddOrRemove, kCustomize };
// How the keys open a menu of the menu bar.
enum class MenuKeys { kAltWithLetter, kAltThenLetter, kF10ThenArrows };
// What the Outlook bar's chevron menu is used for.
enum class OutlookChoice { kShowMore, kShowFewer, kPage, kEscape };

using Action = trovtest::SeededAction<Act>;

// An item of a menu to choose: its row, and the row of its submenu (empty
// for an item of the menu itself), with its command.
struct Choice {
    std::string row;
    std::string subRow;
    UINT id = 0;
    bool greyed = false;
    std::string Words() const { return subRow.empty() ? row : row + " > " + subRow; }
};

// Every kind, in the order above, and its name.
const std::vector<Act>& AllKinds();
const char* KindName(Act act);
// The kind with the way it was done (the close, the variant), for
// a longer run's notes of what a seed did twice.
std::string VariantOf(const Action& action);
// Every variant a run can do.
std::vector<std::string> AllVariants();
// The element the action uses and where it is then (a button of a docked
// or of a floating toolbar, a menu's title, a popup's edge): the second
// use of each element in each place is counted; CBarsUser::Placed tells
// it as an action begins.
std::vector<std::string> AllPlacedVariants();

// The action in the user's words, and a sequence as numbered actions.
std::string Describe(const Action& action);
std::string Describe(const std::vector<Action>& actions);
// The sequence as a row of the table of named sequences, to paste.
std::string RowOf(const std::vector<Action>& actions);

// Where the user sees what the program shows, on the screen; (-1, -1)
// where the user does not see it.
// The library's popup menu shown innermost, or null; its rows' texts
// (" (greyed)" after a greyed one), separators left out; the middle of
// its row of the text.
CZUDPPopupMenu* InnermostPopup();
std::vector<std::string> RowTexts(CZUDPPopupMenu* pPopup);
CPoint RowPoint(CZUDPPopupMenu* pPopup, const std::string& text);
// The Outlook bar's page button of a page, or its icon on the bottom
// toolbar.
CPoint OutlookPagePoint(CZUDPOutlookBar& outlook, int iPage);
// The chevron of the Outlook bar's bottom toolbar.
CPoint OutlookChevronPoint(CZUDPOutlookBar& outlook);
// The task pane's navigation toolbar button of a command, its pages menu
// button, and where the user sees an enabled one.
CZUDPToolbarButton* TaskBarButton(CZUDPTasksPane& pane, UINT nID);
CZUDPToolbarButton* TaskPagesButton(CZUDPTasksPane& pane);
CPoint TaskBarPoint(CZUDPTasksPane& pane, CZUDPToolbarButton* pButton);
// A point of the document window no bar covers (n picks among them).
CPoint SeenDocumentPoint(CWnd& view, int n);
// Where the cursor rests between actions: off the program's frame.
CPoint Away();
// The name of the bar that holds the keys for its buttons, or empty.
std::string BarWithTheKeys();

// The user of one start of the program.
class CBarsUser {
public:
    CBarsUser(trovtest::CScriptedApp& app, CBarsFrame& frame);
    ~CBarsUser();
    CBarsUser(const CBarsUser&) = delete;
    CBarsUser& operator=(const CBarsUser&) = delete;

    // Whether the user can do the action now (its toolbar shows, the
    // page it goes back to is there).
    bool CanDo(const Action& action);
    // The action's steps in the program's loop; Skipped() tells after
    // them whether the user could not do it when it came.
    std::vector<trovtest::CScriptedApp::NamedStep> Steps(const Action& action);
    bool Skipped() const { return m_bSkipped; }
    // The element the action used and where it was as the action began.
    const std::string& Placed() const { return m_placed; }
    // Lets go of every button and key held.
    void ReleaseHeld() { m_input.ReleaseHeld(); }
    // The element and place of the action now (AllPlacedVariants).
    std::string PlacedNow(const Action& action);

private:
    struct Expected;
    void AddClickButton(const Action& action);
    void AddSplitMain();
    void AddMenuButton(const Action& action);
    void AddColourPalette(const Action& action);
    void AddComboChoice(const Action& action);
    void AddEditTyped(const Action& action);
    void AddChevron(const Action& action);
    void AddFloatToolbar(const Action& action);
    void AddDockToolbar(const Action& action);
    void AddFloatingOptions(const Action& action);
    void AddTearOff(const Action& action);
    void AddTornOffUse(const Action& action);
    void AddMenuBarMouse(const Action& action);
    void AddMenuBarKeys(const Action& action);
    void AddContextMouse(const Action& action);
    void AddContextKeys(const Action& action);
    void AddOutlookPage(const Action& action);
    void AddOutlookChevron(const Action& action);
    void AddTaskPage(const Action& action);
    void AddTaskHistory(bool bForward);
    void AddBarsMenu(const Action& action);
    // The bars menu shows each toolbar, checked while it shows, and
    // Customize...; its row (counted on) or Customize... chosen, or it is
    // closed (nClose: by the mouse, by the keys, Customize..., Escape).
    void AddBarsMenuShows(const std::string& where);
    void AddBarsMenuUsed(int nRow, int nClose);
    void AddEdgePress(const Action& action);
    void AddItemPressedOddly(Opened opened, const Action& action, EdgeWay way);
    void AddWhileOpen(const Action& action);
    // Opens what the action names (a menu, a palette, a list, a drag);
    // the rows it adds leave it open, its window in m_pExpected->hWnd
    // (with bSubmenu false, a submenu's menu only).
    void AddOpen(Opened opened, const Action& action, bool bSubmenu = true);
    bool CanOpen(Opened opened, const Action& action);
    bool LeftEdgeHoldsTheOutlookBar();
    // The page each shows, by name ("none"), and where the user sees an
    // Outlook page's button or icon, by its name.
    std::string TaskPageShown();
    std::string OutlookPageShown();
    CPoint OutlookPagePointNamed(const std::string& page);
    // The user goes on with what was open as the screen shows it then (an
    // item chosen, the way given, when it is still open; the drag let go).
    void AddGoOn(Opened opened, const Action& action, int nItem, Close close);
    // The program's state before its event, and the checks after it.
    struct EventState {
        std::vector<std::string> taskPages;
        std::vector<std::string> outlookPages;
        bool bTaskPane = false;
        bool bOutlook = false;
        bool bInsertReplaced = false;
        HWND hView = nullptr;
        bool bViewHadTheKeys = false;
    };
    EventState EventStateNow();
    void CheckEventDone(ProgramEvent event, const Expected& expected);
    UINT EventCommand(Opened opened, const Action& action);
    // A colour of the open palette chosen by a click, or by Down and Enter.
    void AddColourCellChosen(int cell, bool bKeys);
    // Down typed until the open menu's hot row is the one named then, Enter.
    void AddRowByKeys(std::function<std::string()> row);
    // Zoom's drop button, whether its list shows, and the item
    // m_pExpected->index of the list chosen by a click or by the keys.
    CPoint ZoomDropPoint();
    bool ZoomListShown();
    void AddZoomItemChosen(bool bKeys);
    // A toolbar's list in "Add or Remove Buttons" (from its chevron while
    // docked, from its options button while floating): its entry clicked,
    // the list shows the bar's buttons, the row the action names clicked
    // shows or hides its button (the bar no longer shows a button it hid;
    // a floating bar shows one shown again and grows with it, or shrinks),
    // and three Escapes close the menus, nothing run; with the keys, the
    // entry and the row are reached by Down, Right and Enter.
    void AddButtonsListUsed(CZUDPToolBar* pBar, const Action& action, bool bDocked, bool bKeys);

    // The rows of an open menu's item: the cursor onto it and a click.
    void AddItemClicked(const std::string& what, std::function<CPoint()> where);
    // Down typed until the open menu's hot item is the one named (a row
    // for each item the menu may have), then Enter (or Right, for a
    // submenu's item: its submenu opens).
    void AddItemByKeys(const std::string& item, UINT nLastKey = VK_RETURN);
    // Escape typed while a menu is still open, each time (a greyed item
    // chosen keeps its menu open: the user closes it).
    void AddEscapesWhileOpen(int nTimes);
    // The menu is closed as the action says, its item chosen as given.
    void AddMenuClosed(Close close, const Choice& choice);
    // Checks that the menu opened shows the items on the screen.
    void AddMenuShows(const std::string& what, std::function<std::vector<std::string>()> items);
    // Checks what ran since the action began.
    void AddCommandsRan(std::function<std::vector<UINT>()> expected);
    void AddNothingOpen();
    // The document window's empty middle, where a click closes a menu.
    CPoint Elsewhere();

    // The docked toolbars and the floating ones, shown.
    std::vector<CZUDPToolBar*> DockedToolBars();
    std::vector<CZUDPToolBar*> FloatingToolBars();
    CZUDPToolBar* TornOffBar(int a);

    trovtest::CScriptedApp& m_app;
    CBarsFrame& m_frame;
    trovtest::CSystemInputScript m_input;
    Action m_action;
    bool m_bSkipped = false;
    std::string m_placed;
    std::shared_ptr<Expected> m_pExpected;
    // Rows (from, to) that run only while the condition holds: what the
    // user does with a menu that may have gone.
    struct OnlyWhen {
        size_t from;
        size_t to;
        std::function<bool()> holds;
    };
    std::vector<OnlyWhen> m_onlyWhen;
};

// Plans the actions of a seed as they are played: each next action is one
// the user can do then, its kind often one done already (the second use).
class CBarsPlanner {
public:
    explicit CBarsPlanner(std::uint64_t seed);
    // How many actions the sequence has.
    int Length() const { return m_nLength; }
    // The next action the user can do now.
    Action Next(CBarsUser& user, const std::vector<Action>& done);

private:
    trovtest::CSeededRandom m_random;
    int m_nLength;
};

} // namespace bars_round_trip
