// The bars round trip's user: the actions' words, their plan from a seed,
// and their steps in the program's loop with the system's own input.
#include "tests/ui/commandbars/bars/BarsRoundTripUser.h"

#include "res/ui/ribbon.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/common/ui/RectText.h"
#include "tests/common/ui/RoundTripRecord.h"
#include "tests/ui/commandbars/bars/BarsRoundTripResources.h"
#include "tests/ui/docking/RestartProgramWin.h"
#include "ui/commandbars/ZUDPColorBar.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBarColorButton.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/commandbars/ZUDPToolbarEditBoxButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/controls/ZUDPColorDialog.h"
#include "ui/controls/ZUDPColorMenuButton.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"
#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace bars_round_trip {

using trovtest::CSystemInputScript;
using Wait = trovtest::CSystemInputScript::Wait;

namespace {

// ---------------------------------------------------------------------------
// What the program offers, as the user reads it

struct MenuItem {
    // Written as ShownText gives a row: no ampersand, and nothing from a tab on. RowNamed and the
    // menu checks compare the two for equality, so an ampersand or a shortcut put in here would
    // make the row impossible to find.
    const char* text;
    // Is 0 on a row that opens a submenu. ChoicesOf passes over such a row's own id and takes the
    // ids of the submenu's items, and RowsAsShown does not ask the program whether 0 is disabled.
    UINT id;
    bool greyed;   // its update handler greys it (whatever the program did)
    // Null marks a command's row. Otherwise it points at a list held in a function's static, so
    // the pointer stays good for as long as the tables that hold it.
    const std::vector<MenuItem>* submenu = nullptr;   // its items, for a submenu's row
};
struct MenuTitle {
    const char* title;
    // Serves as the virtual key code too: for A to Z the code is the capital letter itself.
    // AddMenuBarKeys sends it as a key, and Describe prints the same value as a character.
    UINT letter;   // its underlined letter
    // Kept in the order of the menu's rows, separators left out, because AddMenuShows compares the
    // whole list of shown rows with it, order included.
    std::vector<MenuItem> items;
};

// A title's place in this list is taken for its button's place on the menu bar: the steps press
// GetButtonAt(index). The order here and on the bar must stay the same. The tear-off steps use 3
// for Format directly, and the steps begun with F10 use the first title.
const std::vector<MenuTitle>& MenuTitles()
{
    // A function's static, so the references to titles and items that the steps' lambdas keep are
    // still good when those steps run, long after the function that built them returned.
    static const std::vector<MenuTitle> titles = {
        {"File", 'F', {{"New", ID_BARS_NEW, false}, {"Open...", ID_BARS_OPEN, false}, {"Save", ID_BARS_SAVE, false}}},
        {"Edit",
         'E',
         {{"Undo", ID_BARS_UNDO, true},
          {"Cut", ID_BARS_CUT, false},
          {"Copy", ID_BARS_COPY, false},
          {"Paste", ID_BARS_PASTE, false}}},
        {"View", 'V', {{"Ruler", ID_BARS_RULER, false}, {"Grid", ID_BARS_GRID, false}}},
        {"Format",
         'O',
         {{"Bold", ID_BARS_BOLD, false}, {"Italic", ID_BARS_ITALIC, false}, {"Underline", ID_BARS_UNDERLINE, false}}},
        {"Tools", 'T', {{"Spelling", ID_BARS_SPELLING, false}, {"Options...", ID_BARS_OPTIONS, false}}},
    };
    return titles;
}

// Undo sits among the enabled items on purpose of the two ways to pick: with n = 2, ItemAt gives
// the greyed Undo, while EnabledItemAt counts Cut, Copy, Select All and gives Select All.
const std::vector<MenuItem>& ContextItems()
{
    static const std::vector<MenuItem> items = {{"Cut", ID_BARS_CUT, false},
                                                {"Copy", ID_BARS_COPY, false},
                                                {"Undo", ID_BARS_UNDO, true},
                                                {"Select All", ID_BARS_SELECT_ALL, false},
                                                {"Properties", ID_BARS_PROPERTIES, false}};
    return items;
}

const std::vector<MenuItem>& ShapesItems()
{
    // Its own static, so that Insert's table can point at it. The text of its first item, Line, is
    // also the sign by which several steps know that the Shapes submenu is open, so renaming it
    // means changing those waits too.
    static const std::vector<MenuItem> shapes = {{"Line", ID_BARS_SHAPE_LINE, false}, {"Box", ID_BARS_SHAPE_BOX, false}};
    return shapes;
}
const std::vector<MenuItem>& ArrowsItems()
{
    static const std::vector<MenuItem> arrows = {{"Left Arrow", ID_BARS_ARROW_LEFT, false},
                                                 {"Right Arrow", ID_BARS_ARROW_RIGHT, false}};
    return arrows;
}

// The menus of Paste's arrow (a even) and of Insert, the one Insert has
// now (the program may give it its other one).
const std::vector<MenuItem>& ButtonMenuItems(int a, bool bInsertReplaced = false)
{
    static const std::vector<MenuItem> paste = {{"Paste Special", ID_BARS_PASTE_SPECIAL, false},
                                                {"Paste Link", ID_BARS_PASTE_LINK, false}};
    // Five rows, but seven choices: Table, Picture, Chart, then Line and Box under Shapes, then
    // Left Arrow and Right Arrow under Arrows. The two rows that open submenus have no command and
    // are not choices themselves.
    static const std::vector<MenuItem> insert = {{"Table", ID_BARS_INSERT_TABLE, false},
                                                 {"Picture", ID_BARS_INSERT_PICTURE, false},
                                                 {"Chart", ID_BARS_INSERT_CHART, false},
                                                 {"Shapes", 0, false, &ShapesItems()},
                                                 {"Arrows", 0, false, &ArrowsItems()}};
    static const std::vector<MenuItem> other = {{"Text Box", ID_BARS_INSERT_TEXT_BOX, false},
                                                {"Symbol", ID_BARS_INSERT_SYMBOL, false}};
    // Even a means Paste, whatever bInsertReplaced says; the flag matters just for Insert. All
    // three lists are statics, so a caller may keep the reference it gets.
    return a % 2 == 0 ? paste : bInsertReplaced ? other : insert;
}

// The items a menu offers to choose, a submenu's items after its row's
// place.
std::vector<Choice> ChoicesOf(const std::vector<MenuItem>& items)
{
    // Flattens one level of submenus. A plain row gives one choice with an empty subRow; a
    // submenu's row gives one choice per item, each carrying the row that leads to it.
    // AddMenuClosed tells the two apart by whether subRow is empty.
    std::vector<Choice> choices;
    for (const MenuItem& item : items) {
        if (item.submenu == nullptr) {
            choices.push_back({item.text, "", item.id, item.greyed});
            continue;
        }
        for (const MenuItem& sub : *item.submenu)
            choices.push_back({item.text, sub.text, sub.id, sub.greyed});
    }
    return choices;
}
Choice ChoiceAt(const std::vector<MenuItem>& items, int n)
{
    // The modulo is over the flattened choices, not the rows. For Insert's own menu n = 10 gives
    // 10 % 7 = 3, which is Line under Shapes. The list must not be empty and n must not be
    // negative.
    const std::vector<Choice> choices = ChoicesOf(items);
    return choices[size_t(n) % choices.size()];
}
// For lists without submenus, such as the menu bar's and the context menu's: it leaves subRow
// empty, so AddMenuClosed goes straight to the row.
Choice ChoiceOf(const MenuItem& item) { return {item.text, "", item.id, item.greyed}; }

// The rows of a menu as they show now: a command its update handler or
// the program disabled shows greyed.
std::vector<std::string> RowsAsShown(const CBarsFrame& frame, const std::vector<MenuItem>& items)
{
    // The steps call this as the check runs, not as the table is built, so a command the program
    // disabled in between is expected greyed. The suffix must be spelled as in RowTexts, since the
    // two lists are compared as strings.
    std::vector<std::string> rows;
    for (const MenuItem& item : items)
        rows.push_back(std::string(item.text) +
                       (item.submenu == nullptr && (item.greyed || frame.Disabled(item.id)) ? " (greyed)" : ""));
    return rows;
}

// The item of a list a position names (counted on from the start), and
// the enabled item among the enabled ones.
const MenuItem& ItemAt(const std::vector<MenuItem>& items, int n) { return items[size_t(n) % items.size()]; }
// Picks for the choices made by keys, where the item has to run something. In the Edit menu the
// enabled items are Cut, Copy and Paste, so n = 3 comes round to Cut. At least one item must be
// enabled, or the modulo has nothing to divide by.
const MenuItem& EnabledItemAt(const std::vector<MenuItem>& items, int n)
{
    std::vector<const MenuItem*> enabled;
    for (const MenuItem& item : items)
        if (!item.greyed)
            enabled.push_back(&item);
    return *enabled[size_t(n) % enabled.size()];
}

// Goes by the same a % 3 that picks a bar from the frame's ToolBars(), so the words name the bar
// that is used as long as both keep one order.
const char* const kToolbarNames[] = {"Standard", "Format", "Tools"};
// Small letters a to z, because AddEditTyped turns each into a key code by moving it to the
// capital letter. No text is longer than the eight Backspaces with which the next use clears the
// box.
const char* const kEditTexts[] = {"alpha", "press", "zero"};
// In the order of DocumentPoint's cases, 0 to 3: the words for a place and the point for it come
// from the same number.
const char* const kWheres[] = {"the middle of the document window", "its upper left", "its lower left",
                               "its upper right"};
// In the order of SidePoint's cases. Number 2, the left, has a meaning of its own in
// AddDockToolbar, where the Outlook bar may keep a toolbar from docking.
const char* const kSides[] = {"the top", "the bottom", "the left", "the right"};

const char* CloseWords(Close close)
{
    switch (close) {
    case Close::kChosenByMouse:
        return "chosen with the mouse";
    case Close::kChosenByKeys:
        return "chosen with the keys";
    case Close::kEscape:
        return "closed by Escape";
    case Close::kClickElsewhere:
        return "closed by a click elsewhere";
    case Close::kTitleAgain:
        return "closed by a click on its title";
    }
    return "?";
}

// The ways each kind's menu may close.
Close CloseOf(Act act, int n)
{
    // Each kind reduces its number over its own table, so the same number means different ways for
    // different kinds: 3 is a click elsewhere for the context menu opened by the mouse, but a
    // second click on the title for the menu bar. Words, plan and steps all ask here, which keeps
    // them in agreement.
    static const Close kMenus[] = {Close::kChosenByMouse, Close::kChosenByKeys, Close::kEscape,
                                   Close::kClickElsewhere};
    // Has no way by keys. AddMenuBarMouse turns a choice by mouse into one by keys when a % 3 is
    // 2, and Describe does the same for its words.
    static const Close kMenuBar[] = {Close::kChosenByMouse, Close::kEscape, Close::kClickElsewhere,
                                     Close::kTitleAgain};
    // A choice by keys is missing here too, because the palette's steps take that from d % 3
    // rather than from the way it closes.
    static const Close kPalette[] = {Close::kChosenByMouse, Close::kEscape, Close::kClickElsewhere};
    static const Close kKeys[] = {Close::kChosenByKeys, Close::kEscape};
    switch (act) {
    case Act::kWhileOpen:
        return kMenus[size_t(n) % std::size(kMenus)];
    case Act::kMenuBarMouse:
        return kMenuBar[size_t(n) % std::size(kMenuBar)];
    case Act::kColourPalette:
        return kPalette[size_t(n) % std::size(kPalette)];
    case Act::kContextKeys:
    case Act::kMenuBarKeys:
        return kKeys[size_t(n) % std::size(kKeys)];
    default:
        return kMenus[size_t(n) % std::size(kMenus)];
    }
}
// The colour cells the palette offers, in order.
const COLORREF kColours[] = {RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),    RGB(0, 0, 128),
                             RGB(128, 128, 0), RGB(128, 0, 128), RGB(0, 128, 128),  RGB(192, 192, 192),
                             RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),    RGB(255, 255, 0),
                             RGB(255, 0, 255), RGB(0, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255)};
// The two special cells come right after the sixteen colours, so b % 18 covers every cell: 0 to 15
// a colour, 16 Automatic, 17 More Colours. Adding a colour moves both numbers and every % 18.
constexpr int kAutomaticCell = 16;
constexpr int kMoreColoursCell = 17;

using KindInfo = trovtest::ActionKind<Act>;
// The number after the words is a weight: CBarsPlanner::Next puts the kind into its draw that many
// times. The weights add up to 71, so the program's own event, with 6, has three times the entries
// of a click on the split button's own part, with 2.
const KindInfo kKinds[] = {
    {Act::kClickButton, "click a toolbar button", 3},
    {Act::kSplitMain, "click the split button's own part", 2},
    {Act::kMenuButton, "open a drop-down or split button's menu", 4},
    {Act::kColourPalette, "open the colour palette", 3},
    {Act::kComboChoice, "choose in the combo box", 2},
    {Act::kEditTyped, "type into the edit box", 2},
    {Act::kChevron, "use a toolbar's chevron", 4},
    {Act::kFloatToolbar, "float a toolbar", 3},
    {Act::kDockToolbar, "dock a floating toolbar", 3},
    {Act::kFloatingOptions, "use a floating toolbar's options menu", 4},
    {Act::kTearOff, "tear off a menu", 2},
    {Act::kTornOffUse, "use a torn-off bar", 3},
    {Act::kMenuBarMouse, "use the menu bar with the mouse", 3},
    {Act::kMenuBarKeys, "use the menu bar with the keys", 3},
    {Act::kContextMouse, "open the context menu with the right button", 3},
    {Act::kContextKeys, "open the context menu with the keys", 2},
    {Act::kOutlookPage, "switch the Outlook bar's page", 2},
    {Act::kOutlookChevron, "use the Outlook bar's chevron", 3},
    {Act::kTaskPage, "switch the task pane's page", 2},
    {Act::kTaskBack, "go back in the task pane", 2},
    {Act::kTaskForward, "go forward in the task pane", 2},
    {Act::kBarsMenu, "use the bars menu", 3},
    {Act::kEdgePress, "press on an edge", 5},
    {Act::kWhileOpen, "go on after the program's own event", 6},
};

using trovtest::Ordinal;

// Indexed by the value of Opened. The assertion below checks how many names there are, not their
// order, so a new value needs its name at the matching place. The words and the names of what was
// covered both use it.
const char* const kOpenedNames[] = {"Insert's menu",
                                    "Paste's menu",
                                    "Font Colour's palette",
                                    "a menu of the menu bar",
                                    "the context menu",
                                    "Insert's Shapes submenu",
                                    "a chevron's Add or Remove Buttons submenu",
                                    "the task pane's pages menu",
                                    "the Outlook bar's chevron menu",
                                    "a floating toolbar's frame",
                                    "Zoom's list",
                                    "the menu bar's keys",
                                    "a floating toolbar's drag",
                                    "the bars menu"};
static_assert(std::size(kOpenedNames) == size_t(Opened::kCount), "a name for everything opened");

// What an edge press (a) or a program's event (a) comes while.
Opened EdgeOpened(int a) { return Opened(a % int(Opened::kZoomList)); }
Opened EventOpened(int a)
{
    // Everything but a floating frame, which has nothing open.
    static const Opened kOpened[] = {Opened::kInsertMenu,   Opened::kPasteMenu,   Opened::kPalette,
                                     Opened::kTitleMenu,    Opened::kContextMenu, Opened::kShapesSubmenu,
                                     Opened::kButtonsList,  Opened::kPagesMenu,   Opened::kOutlookMenu,
                                     Opened::kZoomList,     Opened::kMenuBarKeys, Opened::kDrag,
                                     Opened::kBarsMenu};
    return kOpened[size_t(a) % std::size(kOpened)];
}
// In the order of the Edge values, since b % 4 is cast to an Edge for the point pressed and used
// as an index here for the words.
const char* const kEdgeNames[] = {"top", "bottom", "left", "right"};
// Seven entries in the order of ProgramEvent, picked by b % 7. The words, the covered names and
// the cast to ProgramEvent share that one number.
const char* const kEventNames[] = {"removes a page of the task pane", "removes a page of the Outlook bar",
                                   "hides or shows the task pane",    "hides or shows the Outlook bar",
                                   "disables or enables a command",   "gives Insert its other menu (or back)",
                                   "closes its document and makes a new one"};

// Which of the places along an edge, which button, and what is chosen
// after, of an edge press's d.
int EdgeSpot(int d) { return (d / 2) % 3; }
bool EdgeRightButton(int d) { return d % 2 == 1; }
// Its parity decides as well how the menu is closed after the press: even chooses this item, odd
// types Escape.
int ItemAfter(int d) { return d / 6; }
// Of a program's event's d: the item the user goes on with, and the page
// or command the event names.
int EventItem(int d) { return d % 8; }
int EventTarget(int d) { return d / 8; }

// Where the user opens the bars menu with a right click.
const char* const kBarsMenuPlaces[] = {"a floating toolbar's caption", "a docked toolbar's gripper",
                                       "the menu bar"};

// Declared ahead because CanDo needs it before its definition among the bars menu's helpers.
CPoint BarsMenuPoint(CBarsFrame& frame, int a, int n);

EdgeWay EdgeWayOfAction(const Action& action)
{
    // Words, covered names and steps all come through here, so an action whose way does not fit
    // what is open is described as the way really done, not as the one its numbers asked for.
    const Opened opened = EdgeOpened(action.a);
    EdgeWay way = EdgeWay(action.c % 5);
    // Only a submenu's row opens late; a floating frame has no item to
    // press with the right button.
    if (way == EdgeWay::kEarlyPress && opened != Opened::kShapesSubmenu && opened != Opened::kButtonsList)
        way = EdgeWay::kOutside;
    if (way == EdgeWay::kRightPress && opened == Opened::kFloatingFrame)
        way = EdgeWay::kOffItems;
    return way;
}


// ---------------------------------------------------------------------------
// What the screen shows

// The text of a menu row or button as the user reads it: without the
// underline marks and the shortcut after a tab.
std::string ShownText(const CString& text)
{
    // Stops at the tab and leaves out each ampersand, so "&Open...\tCtrl+O" reads "Open...". Rows
    // are looked up by the result, so two rows of one menu must differ in more than marks and
    // shortcuts.
    std::string shown;
    for (const char* p = text; *p != '\0' && *p != '\t'; ++p)
        if (*p != '&')
            shown += *p;
    return shown;
}

// The window under a screen point is the window (or a child of it): the
// user sees the point of it there.
bool InSight(HWND hWnd, CPoint ptScreen)
{
    // Asks the system which window is on top at the point. If a popup or a floating bar lies over
    // the window there, the answer is false even though the window itself is visible, and that is
    // what keeps the user from clicking the wrong thing.
    HWND hUnder = ::WindowFromPoint(ptScreen);
    return hUnder != nullptr && (hUnder == hWnd || ::IsChild(hWnd, hUnder));
}

// Stands for a point the user cannot reach. The point functions return it instead of failing, and
// CanDo and CanOpen refuse an action when they meet it.
const CPoint kNowhere(-1, -1);

// The middle of a rectangle of a window's client area on the screen, when
// the user sees it there.
CPoint SeenPoint(const CWnd& wnd, CRect rect)
{
    // Takes the rectangle in client coordinates and looks at its middle alone: a button half
    // covered still counts as seen if its centre is free, and one whose centre is covered does
    // not, whatever else of it shows.
    if (!::IsWindow(wnd.GetSafeHwnd()) || !wnd.IsWindowVisible() || rect.IsRectEmpty())
        return kNowhere;
    wnd.ClientToScreen(&rect);
    const CPoint pt = rect.CenterPoint();
    return InSight(wnd.GetSafeHwnd(), pt) ? pt : kNowhere;
}

// Whether the user sees the button greyed (its command disabled): the user
// does not press it.
bool Greyed(const CZUDPToolbarButton* pButton) { return pButton != nullptr && (pButton->style & TBBS_DISABLED) != 0; }

CPoint ButtonPoint(const CZUDPToolBar& bar, const CZUDPToolbarButton* pButton)
{
    // A button the bar has no room for shows in its chevron's menu, not on
    // the bar (its place is where the next would start).
    if (pButton == nullptr || !pButton->visible || pButton->overflowHidden)
        return kNowhere;
    return SeenPoint(bar, pButton->Rect());
}

// The library's popup menus shown now, the innermost first.
std::vector<CZUDPPopupMenu*> ShownPopups()
{
    // Collected afresh on each call, since menus open and close between steps. The pointers are
    // good for the step that asked; what must last longer is kept as a window handle and looked up
    // again through ShownPopup.
    std::vector<CZUDPPopupMenu*> popups;
    for (HWND hPopup : trovtest::LibraryPopupMenusOfThread()) {
        // The permanent lookup gives back just windows that already have an object of their own,
        // without making a temporary one; with none, the cast yields null and the window is passed
        // over.
        auto* pPopup = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hPopup));
        if (pPopup != nullptr && ::IsWindowVisible(hPopup))
            popups.push_back(pPopup);
    }
    return popups;
}

} // namespace

CZUDPPopupMenu* InnermostPopup()
{
    // Null when no menu shows. Most steps use this to find the menu they work on at the moment
    // they run, so after a submenu opens the same lambda speaks of the submenu.
    const std::vector<CZUDPPopupMenu*> popups = ShownPopups();
    return popups.empty() ? nullptr : popups.front();
}

// The rows of a popup, separators left out.
std::vector<const CZUDPToolbarButton*> Rows(CZUDPPopupMenu* pPopup)
{
    // Accepts a null popup and gives an empty list for it, so the callers need no test of their
    // own. The buttons still belong to the menu's bar and go when the menu closes.
    std::vector<const CZUDPToolbarButton*> rows;
    CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
    for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i)
        if (!pBar->GetButtonAt(i)->IsSeparator())
            rows.push_back(pBar->GetButtonAt(i));
    return rows;
}

std::vector<std::string> RowTexts(CZUDPPopupMenu* pPopup)
{
    // Adds " (greyed)" from the row's style as it is drawn now. The text is meant for comparing
    // and for messages; to find the row again, the suffix has to come off, because RowNamed
    // compares without it.
    std::vector<std::string> texts;
    for (const CZUDPToolbarButton* pRow : Rows(pPopup))
        texts.push_back(ShownText(pRow->text) + ((pRow->style & TBBS_DISABLED) ? " (greyed)" : ""));
    return texts;
}

const CZUDPToolbarButton* RowNamed(CZUDPPopupMenu* pPopup, const std::string& text)
{
    // Gives the first row with the text, greyed or not; the caller looks at the style if that
    // matters. Null also when the popup itself is null, as Rows is empty then.
    for (const CZUDPToolbarButton* pRow : Rows(pPopup))
        if (ShownText(pRow->text) == text)
            return pRow;
    return nullptr;
}

CPoint RowPoint(CZUDPPopupMenu* pPopup, const std::string& text)
{
    // A row that was found proves that the popup and its bar exist, which is why they are used
    // here without another test.
    const CZUDPToolbarButton* pRow = RowNamed(pPopup, text);
    return pRow != nullptr ? SeenPoint(*pPopup->GetMenuBar(), pRow->Rect()) : kNowhere;
}

namespace {

std::string Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += (all.empty() ? "" : ", ") + text;
    return "{" + all + "}";
}

// The popup lies on the screen whole.
bool OnTheScreen(const CWnd& wnd)
{
    // The overlap of window and screen equals the window just when no part sticks out. The screen
    // measured is the primary one, from 0, 0.
    CRect rect;
    wnd.GetWindowRect(&rect);
    const CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    CRect both;
    return !rect.IsRectEmpty() && both.IntersectRect(&rect, &screen) && both == rect;
}

// A dialog the program shows (a modal one of the thread), or null.
HWND ShownDialog()
{
    // Stays null when the enumeration ends without a match; the callback writes to it through
    // lParam, since a lambda handed over as a plain callback cannot capture.
    HWND hFound = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            // #32770 is the system's window class for dialogs. Sixteen characters are enough: a
            // longer class name is cut short and then differs from it.
            char name[16] = "";
            if (::IsWindowVisible(hWnd) && ::GetClassNameA(hWnd, name, sizeof name) > 0 &&
                std::strcmp(name, "#32770") == 0) {
                *reinterpret_cast<HWND*>(lParam) = hWnd;
                // Stops the enumeration, so the first visible dialog is the one returned.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&hFound));
    return hFound;
}

// Every heap of the process validates; the guarded allocator's blocks are
// swept (what is damaged goes to the crash net, which fails the test).
std::string HeapDamage()
{
    // Comes before the walk over the process's heaps, so blocks of the guarded allocator are
    // looked at as well. With a null block, HeapValidate checks a whole heap. An empty result
    // means that no damage was found.
    trovtest::SweepGuardedHeap();
    HANDLE heaps[64];
    const DWORD nHeaps = ::GetProcessHeaps(DWORD(std::size(heaps)), heaps);
    for (DWORD i = 0; i < nHeaps && i < std::size(heaps); ++i)
        if (!::HeapValidate(heaps[i], 0, nullptr))
            return "heap " + std::to_string(i) + " of the process does not validate";
    return "";
}

std::string CommandsText(const std::vector<UINT>& commands) { return trovtest::ListedCommands(commands); }

} // namespace

// ---------------------------------------------------------------------------
// Kinds and words

const std::vector<Act>& AllKinds()
{
    static const std::vector<Act> kinds = trovtest::KindsIn(kKinds);
    return kinds;
}

const char* KindName(Act act) { return trovtest::KindNameIn(kKinds, act); }

std::string VariantOf(const Action& action)
{
    // Names the kind and its way, leaving out which item or toolbar. For kMenuButton with a = 1
    // and c = 2 this gives the drop-down button, closed by Escape. AllVariants finds the full set
    // by calling it, so a number tested here must vary far enough there.
    std::string variant = KindName(action.act);
    switch (action.act) {
    case Act::kMenuButton:
        return variant + (action.a % 2 == 0 ? " (the split button's arrow)" : " (the drop-down button)") + ", " +
               CloseWords(CloseOf(action.act, action.c));
    case Act::kColourPalette:
        // The cell is asked before the way of closing: with More Colours the menu is left by that
        // choice, c has no say, and d decides between OK and Cancel.
        if (action.b % 18 == kMoreColoursCell)
            return variant + ", More Colours..." + (action.d % 2 == 0 ? ", OK" : ", Cancel");
        if (action.b % 18 == kAutomaticCell && CloseOf(action.act, action.c) == Close::kChosenByMouse)
            return variant + ", Automatic";
        return variant + ", " + CloseWords(CloseOf(action.act, action.c));
    case Act::kChevron:
        switch (Chevron(action.c % 4)) {
        case Chevron::kHiddenButton:
            return variant + ": a hidden button";
        case Chevron::kAddOrRemove:
            return variant + ": Add or Remove Buttons";
        case Chevron::kCustomize:
            return variant + ": Customize...";
        case Chevron::kEscape:
            return variant + ": Escape";
        }
        return variant;
    case Act::kDockToolbar:
        return variant + (action.c % 2 == 0 ? " by dragging its caption" : " by a double click on its caption");
    case Act::kFloatingOptions:
        return variant + (FloatingOption(action.c % 2) == FloatingOption::kAddOrRemove ? ": Add or Remove Buttons"
                                                                                        : ": Customize...");
    case Act::kTearOff:
    case Act::kTornOffUse:
        return variant + (action.a % 2 == 0 ? " (the Format menu)" : " (the colour palette)");
    case Act::kMenuBarMouse:
        // The odd a adds steps after the Escape, so it gets a name of its own; AddMenuBarMouse
        // tests the same two conditions.
        if (CloseOf(action.act, action.d) == Close::kEscape && action.a % 2 == 1)
            return variant + ", " + CloseWords(Close::kEscape) + ", then Down on its title";
        return variant + ", " + CloseWords(CloseOf(action.act, action.d));
    case Act::kContextMouse:
        return variant + ", " + CloseWords(CloseOf(action.act, action.d));
    case Act::kMenuBarKeys: {
        static const char* const ways[] = {"Alt with the letter", "Alt, then the letter", "F10 and the arrows"};
        return variant + ", " + ways[action.d % 3] + ", " + CloseWords(CloseOf(action.act, action.c));
    }
    case Act::kContextKeys:
        return variant + (action.a % 2 == 0 ? " (Shift+F10)" : " (the menu key)") + ", " +
               CloseWords(CloseOf(action.act, action.d));
    case Act::kOutlookChevron: {
        static const char* const choices[] = {"Show More Buttons", "Show Fewer Buttons", "a page", "Escape"};
        return variant + ": " + choices[action.c % 4];
    }
    default:
        return variant;
    }
}

std::vector<std::string> AllVariants()
{
    // Tries 2 * 18 * 4 * 4 = 576 shapes of each kind and keeps each new text once, in the order
    // first met. The ranges follow what VariantOf looks at: the parity of a, b up to the palette's
    // 18 cells, and c and d modulo 4 or less.
    std::vector<std::string> variants;
    for (Act act : AllKinds())
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 18; ++b)
                for (int c = 0; c < 4; ++c)
                    for (int d = 0; d < 4; ++d) {
                        const std::string variant = VariantOf({act, a, b, c, d});
                        if (std::find(variants.begin(), variants.end(), variant) == variants.end())
                            variants.push_back(variant);
                    }
    return variants;
}

std::string Describe(const Action& action)
{
    // Worked out for each action, although for many kinds a means something else; those cases
    // simply do not use it.
    const std::string toolbar = kToolbarNames[action.a % 3];
    switch (action.act) {
    case Act::kClickButton:
        return "the " + Ordinal(action.b) + " plain button of " + toolbar + " clicked";
    case Act::kSplitMain:
        return "Paste's own part clicked";
    case Act::kMenuButton: {
        const Close close = CloseOf(action.act, action.c);
        const std::string menu = action.a % 2 == 0 ? "Paste's arrow clicked" : "Insert clicked";
        // The description has no frame to ask which menu Insert has at the moment, so for Insert
        // it gives the choice from both. The same b may name different items, as the two lists
        // have different lengths.
        std::string item = ChoiceAt(ButtonMenuItems(action.a), action.b).Words();
        // Insert may have the menu the program gives it instead.
        if (action.a % 2 == 1)
            item += " (in its other menu: " + ChoiceAt(ButtonMenuItems(action.a, true), action.b).Words() + ")";
        return menu + ", its menu " + CloseWords(close) +
               (close == Close::kChosenByMouse || close == Close::kChosenByKeys ? ": " + item : "");
    }
    case Act::kColourPalette: {
        const int cell = action.b % 18;
        // As in AddColourPalette, the cell decides first: More Colours leads to the dialog
        // whatever c says, and the parity of d picks OK or Cancel.
        if (cell == kMoreColoursCell)
            return std::string("Font Colour clicked, More Colours... in its palette, then ") +
                   (action.d % 2 == 0 ? "OK (Enter)" : "Cancel (Escape)") + " in the colour dialog";
        const Close close = CloseOf(action.act, action.c);
        if (close != Close::kChosenByMouse)
            return std::string("Font Colour clicked, its palette ") + CloseWords(close);
        return "Font Colour clicked, " +
               (cell == kAutomaticCell ? std::string("Automatic") : "the " + Ordinal(cell) + " colour") +
               " chosen in its palette" + (action.d % 3 == 2 ? " with the keys" : "");
    }
    case Act::kComboChoice:
        // Counts by three, which agrees with the b % (n - 1) of AddComboChoice when Zoom's list
        // has four items. The addition of 1 keeps the item chosen apart from the one shown.
        return "Zoom dropped down, the " + Ordinal(action.b % 3 + 1) + " item after the one shown chosen" +
               (action.c % 2 == 1 ? " with the keys" : "");
    case Act::kEditTyped:
        return std::string("Find clicked, \"") + kEditTexts[action.b % 3] + "\" typed, Enter";
    case Act::kChevron:
        switch (Chevron(action.c % 4)) {
        case Chevron::kHiddenButton:
            return toolbar + "'s chevron clicked, its " + Ordinal(action.b) + " hidden button chosen" +
                   (action.d % 4 == 2 ? " with the keys" : "");
        case Chevron::kAddOrRemove:
            return toolbar + "'s chevron clicked, Add or Remove Buttons, the " + Ordinal(action.b) + " row of its list " +
                   (action.d % 4 == 2 ? "chosen with the keys" : "clicked") + ", Escape";
        case Chevron::kCustomize:
            return toolbar + "'s chevron clicked, Add or Remove Buttons, Customize..." +
                   (action.d % 4 == 2 ? " with the keys" : "");
        case Chevron::kEscape:
            return toolbar + "'s chevron clicked, its menu closed by Escape";
        }
        return "?";
    case Act::kFloatToolbar:
        // The screen's edge, taken when d % 4 is 3, goes before the place that b names, in the
        // same order as AddFloatToolbar decides.
        return toolbar + " dragged by its gripper to " +
               (action.d % 4 == 3 ? std::string("the screen's right edge") : kWheres[action.b % 4]);
    case Act::kDockToolbar:
        return action.c % 2 == 0 ? "floating " + toolbar + " dragged by its caption to " + kSides[action.b % 4] +
                                       (action.b % 4 == 2 ? " (onto the Outlook bar there, if it shows: it floats on)" : "")
                                 : "floating " + toolbar + "'s caption double-clicked";
    case Act::kFloatingOptions:
        return FloatingOption(action.c % 2) == FloatingOption::kAddOrRemove
                   ? "floating " + toolbar + "'s options button clicked, Add or Remove Buttons, " + toolbar +
                         ", the " + Ordinal(action.b) + " row of its list clicked, Escape"
                   : "floating " + toolbar + "'s options button clicked, Add or Remove Buttons, Customize...";
    case Act::kTearOff:
        return std::string(action.a % 2 == 0 ? "the Format menu" : "the colour palette") +
               " torn off by its caption to " + kWheres[action.b % 4];
    case Act::kTornOffUse:
        return std::string("the ") + Ordinal(action.b) + " button of the torn-off " +
               (action.a % 2 == 0 ? "Format bar" : "colour bar") + " clicked";
    case Act::kMenuBarMouse: {
        const MenuTitle& title = MenuTitles()[size_t(action.b) % MenuTitles().size()];
        const Close close = CloseOf(action.act, action.d);
        // Shows the same change as the steps: a choice by mouse becomes one by keys for a % 3 ==
        // 2. The item after it depends on the original way, so it is printed in both cases.
        return std::string(title.title) + " clicked on the menu bar, its menu " +
               CloseWords(close == Close::kChosenByMouse && action.a % 3 == 2 ? Close::kChosenByKeys : close) +
               (close == Close::kChosenByMouse ? std::string(": ") + ItemAt(title.items, action.c).text : "") +
               (close == Close::kEscape && action.a % 2 == 1 ? ", Down opens it again, Escape twice" : "");
    }
    case Act::kMenuBarKeys: {
        const MenuTitle& title = MenuTitles()[size_t(action.b) % MenuTitles().size()];
        const Close close = CloseOf(action.act, action.c);
        static const char* const ways[] = {"Alt+", "Alt, then ", "F10, the arrows to "};
        const std::string letter(1, char(title.letter));
        return std::string(ways[action.d % 3]) + (action.d % 3 == 2 ? std::string(title.title) : letter) +
               " opens " + title.title + ", " +
               (close == Close::kChosenByKeys ? std::string("Down to ") + EnabledItemAt(title.items, action.a).text +
                                                    ", Enter"
                                              : std::string("Escape twice"));
    }
    case Act::kContextMouse: {
        const Close close = CloseOf(action.act, action.d);
        return "the document window right-clicked, its context menu " + std::string(CloseWords(close)) +
               (close == Close::kChosenByMouse || close == Close::kChosenByKeys
                    ? std::string(": ") + (close == Close::kChosenByKeys ? EnabledItemAt(ContextItems(), action.c)
                                                                         : ItemAt(ContextItems(), action.c))
                                              .text
                    : "");
    }
    case Act::kContextKeys: {
        const Close close = CloseOf(action.act, action.d);
        return std::string("the document window clicked, ") + (action.a % 2 == 0 ? "Shift+F10" : "the menu key") +
               " opens its context menu, " +
               (close == Close::kChosenByKeys
                    ? std::string("Down to ") + EnabledItemAt(ContextItems(), action.c).text + ", Enter"
                    : std::string("Escape"));
    }
    case Act::kOutlookPage:
        return std::string("the Outlook bar's page ") + kOutlookPages[action.b % 4] + " clicked";
    case Act::kOutlookChevron: {
        static const char* const choices[] = {"Show More Buttons", "Show Fewer Buttons", "", "Escape"};
        return "the Outlook bar's chevron clicked, " +
               (action.c % 4 == 2 ? std::string("the page ") + kOutlookPages[action.b % 4] : choices[action.c % 4]) +
               (action.c % 4 != 3 && action.d % 2 == 1 ? " with the keys" : "");
    }
    case Act::kTaskPage:
        return std::string("the task pane's page ") + kTaskPages[action.b % 3] + " chosen from its pages menu" +
               (action.c % 2 == 1 ? " with the keys" : "");
    case Act::kTaskBack:
        return "Back clicked in the task pane";
    case Act::kTaskForward:
        return "Forward clicked in the task pane";
    case Act::kBarsMenu: {
        static const char* const uses[] = {"a bar's row chosen with the mouse (the ", "a bar's row chosen with the keys (the ",
                                           "Customize...", "closed by Escape"};
        const int nUse = action.c % 4;
        return std::string(kBarsMenuPlaces[action.a % 3]) + " right-clicked, the bars menu: " + uses[nUse] +
               (nUse < 2 ? Ordinal(action.b) + " row shown or hidden)" : "");
    }
    case Act::kEdgePress: {
        const Opened opened = EdgeOpened(action.a);
        // Taken from EdgeWayOfAction, not from c directly, so that the words tell the way after
        // its correction for what is open.
        const EdgeWay way = EdgeWayOfAction(action);
        const std::string open = std::string(kOpenedNames[int(opened)]) + " open";
        const int nItem = ItemAfter(action.d);
        // A floating frame has no items to go on with. Otherwise the parity of the item's number
        // decides between choosing it and Escape, as AddEdgePress does.
        const std::string after = opened == Opened::kFloatingFrame ? ""
                                  : nItem % 2 == 0 ? ", then its " + Ordinal(nItem) + " item chosen, if it is still open"
                                                   : ", then Escape";
        switch (way) {
        case EdgeWay::kRightPress:
            return open + ", the right button pressed on its " + Ordinal(nItem) + " item" + after;
        case EdgeWay::kEarlyPress:
            return open + ": its row pressed before its submenu opened" + after;
        default: {
            static const char* const ways[] = {"one pixel inside", "one pixel outside", "one pixel off its items, on its frame"};
            static const char* const spots[] = {"where it lies over another popup, or near its start", "at its middle",
                                                "near its end"};
            return open + ", the " + (EdgeRightButton(action.d) ? "right" : "left") + " button pressed " +
                   ways[int(way)] + " its " + kEdgeNames[action.b % 4] + " edge, " + spots[EdgeSpot(action.d)] + after;
        }
        }
    }
    case Act::kWhileOpen: {
        // Opened thing, event, target, item and way come from a, b, d / 8, d % 8 and c in turn.
        // "If it is still open" matters: the event may close the menu, and AddGoOn then leaves the
        // rest out.
        const Opened opened = EventOpened(action.a);
        return std::string(kOpenedNames[int(opened)]) + " open, the program " + kEventNames[action.b % 7] +
               " (its " + Ordinal(EventTarget(action.d)) + "), then " +
               (opened == Opened::kDrag ? std::string("the drag let go")
                                        : std::string("its ") + Ordinal(EventItem(action.d)) + " item " +
                                              CloseWords(CloseOf(action.act, action.c)) + ", if it is still open");
    }
    }
    return "?";
}

std::string Describe(const std::vector<Action>& actions)
{
    return trovtest::NumberedWords(actions, [](const Action& action) { return Describe(action); });
}

std::string RowOf(const std::vector<Action>& actions)
{
    // Has to follow the order of the Act values, because the kind's number is the index. The
    // assertion catches a missing name but not two names exchanged.
    static const char* const kCodes[] = {
        "kClickButton",  "kSplitMain",       "kMenuButton",   "kColourPalette", "kComboChoice",  "kEditTyped",
        "kChevron",      "kFloatToolbar",    "kDockToolbar",  "kFloatingOptions", "kTearOff",    "kTornOffUse",
        "kMenuBarMouse", "kMenuBarKeys",     "kContextMouse", "kContextKeys",   "kOutlookPage",  "kOutlookChevron",
        "kTaskPage",     "kTaskBack",        "kTaskForward", "kBarsMenu",      "kEdgePress",    "kWhileOpen"};
    static_assert(std::size(kCodes) == size_t(Act::kWhileOpen) + 1, "a code for every kind");
    // Prints the plan as a C++ initializer that can be pasted back into a table of actions. One
    // action gives, for example, {{A::kSplitMain, 0, 5, 1, 2}}; with no actions the result is {}.
    std::string row = "{";
    for (const Action& action : actions)
        row += std::string(row.size() > 1 ? ", " : "") + "{A::" + kCodes[size_t(action.act)] + ", " +
               std::to_string(action.a) + ", " + std::to_string(action.b) + ", " + std::to_string(action.c) + ", " +
               std::to_string(action.d) + "}";
    return row + "}";
}

// ---------------------------------------------------------------------------
// The user

// What the action expects to have run, found as its menu shows.
struct CBarsUser::Expected {
    // Filled when the steps run, mostly just before the choice, and compared by a later step
    // through AddCommandsRan. Empty means that nothing may run.
    std::vector<UINT> commands;
    // Used for several things, one per action: a colour cast to int for the palette, 1 or 0 for a
    // bar or button that showed, the number of popups, or the stacked page buttons. Look at the
    // action's own steps before relying on it.
    int nBefore = 0;      // a count before the action (a page, a visible button)
    // A handle rather than a pointer, since a menu may close and its object go between two steps.
    // ShownPopup tests the handle before using it.
    HWND hWnd = nullptr;  // the window the action works on, found as it begins
    // Stays -1 when nothing suitable was found; the steps test for that before they take a button
    // by it.
    int index = -1;       // the button, row or page it works on
    std::string text;     // the row's text
    CRect rect;           // a window's place before the action
    // What the user goes on with after a press on an edge or the
    // program's event: whether it is still open, its rows then, the task
    // pane's page then.
    bool bOpen = false;
    // As RowTexts gives them, so greyed rows carry the suffix " (greyed)".
    std::vector<std::string> rows;
    std::string pageBefore;
    // The program's event: the state before it, the page or command it
    // names.
    EventState eventBefore;
    // Empty when the event names no page. CheckEventDone removes this name from the list of pages
    // before the event to get the list it wants.
    std::string eventTarget;
    UINT eventCommand = 0;
};

CBarsUser::CBarsUser(trovtest::CScriptedApp& app, CBarsFrame& frame)
    : m_app(app), m_frame(frame), m_input(app), m_pExpected(std::make_shared<Expected>())
{
}

// A run can end between a press and its release, in the middle of a drag for example. Keys and
// buttons held through the system's input concern the whole desktop, so the script is asked to let
// go of what it holds.
CBarsUser::~CBarsUser() { m_input.ReleaseHeld(); }

std::vector<CZUDPToolBar*> CBarsUser::DockedToolBars()
{
    // A bar with no mini frame around it is docked. Bars that are hidden are left out, and
    // torn-off bars are not asked for here, as they come from TornOffBars().
    std::vector<CZUDPToolBar*> bars;
    for (CZUDPToolBar* pBar : m_frame.ToolBars())
        if (pBar->IsWindowVisible() && pBar->GetParentMiniFrame(TRUE) == nullptr)
            bars.push_back(pBar);
    return bars;
}

std::vector<CZUDPToolBar*> CBarsUser::FloatingToolBars()
{
    std::vector<CZUDPToolBar*> bars;
    for (CZUDPToolBar* pBar : m_frame.ToolBars())
        if (pBar->IsWindowVisible() && pBar->GetParentMiniFrame(TRUE) != nullptr)
            bars.push_back(pBar);
    return bars;
}

// The torn-off bar of the Format menu (a even) or of the colour palette.
CZUDPToolBar* CBarsUser::TornOffBar(int a)
{
    // Tells the two apart by class: a colour bar is the torn-off palette, and whatever else is
    // torn off counts as the Format menu's. Null when the wanted one is not on the screen.
    for (CZUDPToolBar* pBar : m_frame.TornOffBars()) {
        const bool bColours = DYNAMIC_DOWNCAST(CZUDPColorBar, pBar) != nullptr;
        if (pBar->IsWindowVisible() && bColours == (a % 2 == 1))
            return pBar;
    }
    return nullptr;
}

namespace {

// The plain buttons of a bar the user sees (text buttons of a command).
std::vector<int> PlainButtons(CZUDPToolBar& bar)
{
    // Returns places on the bar, not pointers, so a later step can look the button up again. What
    // opens a menu, holds a control or has a command outside the program's own range is left out,
    // because a click there would not run one known command.
    std::vector<int> buttons;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (pButton->IsSeparator() || pButton == bar.GetOverflowButton() ||
            pButton->IsKindOf(RUNTIME_CLASS(CZUDPToolbarMenuButton)) || pButton->HasEmbeddedControl() ||
            pButton->commandId < ID_BARS_FIRST_COMMAND || pButton->commandId > ID_BARS_LAST_COMMAND)
            continue;
        // A greyed button the user does not press.
        if (ButtonPoint(bar, pButton) != kNowhere && (pButton->style & TBBS_DISABLED) == 0)
            buttons.push_back(i);
    }
    return buttons;
}

// The part of a menu button that opens its menu: its arrow, when it has
// one apart from its own part.
CPoint ArrowPoint(const CZUDPToolBar& bar, const CZUDPToolbarMenuButton* pButton)
{
    // A button that just opens a menu, or one without an arrow rectangle, is pressed in its
    // middle. A split button is pressed on its arrow, since a press on the rest would run its
    // command.
    if (ButtonPoint(bar, pButton) == kNowhere)
        return kNowhere;
    return pButton->menuOnly || pButton->arrowRect.IsRectEmpty() ? ButtonPoint(bar, pButton)
                                                                 : SeenPoint(bar, pButton->arrowRect);
}

CCustomizeButton* ShownChevron(CZUDPToolBar& bar)
{
    CCustomizeButton* pChevron = bar.GetOverflowButton();
    return pChevron != nullptr && ButtonPoint(bar, pChevron) != kNowhere ? pChevron : nullptr;
}

// The plain buttons the chevron's menu offers (those the row had no room
// for).
std::vector<CZUDPToolbarButton*> HiddenPlainButtons(CZUDPToolBar& bar)
{
    // Applies the tests of PlainButtons to the chevron's list instead of the bar. A button can be
    // marked visible and still be here: it is switched on, but the row had no room for it. One the
    // user switched off is not offered.
    std::vector<CZUDPToolbarButton*> hidden;
    CCustomizeButton* pChevron = bar.GetOverflowButton();
    if (pChevron == nullptr)
        return hidden;
    for (POSITION pos = pChevron->hiddenButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = pChevron->hiddenButtons.GetNext(pos);
        if (pButton != nullptr && !pButton->IsSeparator() && pButton->visible &&
            !pButton->IsKindOf(RUNTIME_CLASS(CZUDPToolbarMenuButton)) && !pButton->HasEmbeddedControl() &&
            pButton->commandId >= ID_BARS_FIRST_COMMAND && pButton->commandId <= ID_BARS_LAST_COMMAND &&
            (pButton->style & TBBS_DISABLED) == 0)
            hidden.push_back(pButton);
    }
    return hidden;
}

// The buttons the Add or Remove Buttons list offers for the bar, by their
// names, in order (separators and the chevron left out).
std::vector<CZUDPToolbarButton*> ListedButtons(CZUDPToolBar& bar)
{
    // Includes buttons that are switched off, because the list is where they are switched on
    // again. That also keeps the numbering steady: AddButtonsListUsed finds the same button by the
    // same index before and after its row is clicked.
    std::vector<CZUDPToolbarButton*> listed;
    for (int i = 0; i < bar.GetCount(); ++i) {
        CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (!pButton->IsSeparator() && pButton != bar.GetOverflowButton())
            listed.push_back(pButton);
    }
    return listed;
}

// The name a button goes by in the Add or Remove Buttons list: its text,
// else its command's tooltip part.
std::string ListName(const CZUDPToolbarButton& button)
{
    // For a button without text, the command's string resource is used in the usual MFC form,
    // status text, line break, tooltip: what follows the break is the name. Without a break the
    // whole string counts, and without a resource the result is empty.
    if (!button.text.IsEmpty())
        return ShownText(button.text);
    CString text;
    if (text.LoadString(button.commandId)) {
        const int nBreak = text.Find('\n');
        if (nBreak >= 0)
            text = text.Mid(nBreak + 1);
        return ShownText(text);
    }
    return "";
}

CZUDPCaptionButton* OptionsButton(CZUDPToolBar& bar)
{
    // Without a mini frame the bar is docked and has no caption, so there is no such button.
    // Otherwise the first caption button that opens a menu is taken, by its class.
    CZUDPMiniFrameWnd* pFrame = bar.GetParentMiniFrame(TRUE);
    if (pFrame == nullptr)
        return nullptr;
    for (POSITION pos = pFrame->GetCaptionButtons().GetHeadPosition(); pos != nullptr;)
        if (auto* pButton = DYNAMIC_DOWNCAST(CZUDPCaptionMenuButton, pFrame->GetCaptionButtons().GetNext(pos)))
            return pButton;
    return nullptr;
}

CPoint OptionsButtonPoint(CZUDPToolBar& bar)
{
    CZUDPMiniFrameWnd* pFrame = bar.GetParentMiniFrame(TRUE);
    CZUDPCaptionButton* pButton = OptionsButton(bar);
    if (pFrame == nullptr || pButton == nullptr)
        return kNowhere;
    // The button lies in the caption, outside the client area, and its rectangle is added to the
    // window's top left corner. SeenPoint would not do here, since it starts from client
    // coordinates.
    const CPoint pt = trovtest::WindowRectOf(*pFrame).TopLeft() + pButton->GetRect().CenterPoint();
    return InSight(pFrame->GetSafeHwnd(), pt) ? pt : kNowhere;
}

CPoint CaptionPoint(CZUDPToolBar& bar)
{
    CZUDPMiniFrameWnd* pFrame = bar.GetParentMiniFrame(TRUE);
    if (pFrame == nullptr)
        return kNowhere;
    // Left of the caption's buttons.
    CRect rectCaption;
    pFrame->GetCaptionRect(rectCaption);
    // Twelve pixels in from the caption's left end, halfway down: a place for dragging,
    // double-clicking or right-clicking without hitting one of the caption's buttons.
    const CPoint pt = trovtest::WindowRectOf(*pFrame).TopLeft() + CPoint(rectCaption.left + 12, rectCaption.CenterPoint().y);
    return InSight(pFrame->GetSafeHwnd(), pt) ? pt : kNowhere;
}

CPoint GripPoint(CZUDPToolBar& bar)
{
    // A floating bar is moved by its caption, so it has no gripper to offer. That makes GripPoint
    // usable as the test for a toolbar that can be floated.
    if (!bar.IsWindowVisible() || bar.GetParentMiniFrame(TRUE) != nullptr)
        return kNowhere;
    const CPoint pt = trovtest::GripperPoint(bar);
    return InSight(bar.GetSafeHwnd(), pt) ? pt : kNowhere;
}

} // namespace

// The Outlook bar's page button of a page, or its icon on the bottom
// toolbar, where the user sees it.
CPoint OutlookPagePoint(CZUDPOutlookBar& outlook, int iPage)
{
    // Looks for the page's stacked button first and falls back on its icon below when that button
    // has no rectangle or is covered. kNowhere means that the page can be reached from neither
    // place, for instance because the chevron's menu holds it.
    CZUDPOutlookWnd* pWnd = outlook.GetOutlookWnd();
    if (pWnd == nullptr)
        return kNowhere;
    CRect rect;
    if (pWnd->GetTabRectAt(iPage, rect) && !rect.IsRectEmpty()) {
        const CPoint pt = SeenPoint(*pWnd, rect);
        if (pt != kNowhere)
            return pt;
    }
    CZUDPOutlookBarToolBar& bottom = pWnd->GetBottomToolBar();
    // The bottom toolbar holds icons just for some pages, so the button is found by the page it
    // stands for and not by the page's number.
    for (int i = 0; i < bottom.GetCount(); ++i)
        if (bottom.TabOfButton(i) == iPage)
            return ButtonPoint(bottom, bottom.GetButtonAt(i));
    return kNowhere;
}

CPoint OutlookChevronPoint(CZUDPOutlookBar& outlook)
{
    CZUDPOutlookWnd* pWnd = outlook.GetOutlookWnd();
    return pWnd != nullptr ? ButtonPoint(pWnd->GetBottomToolBar(), pWnd->GetBottomToolBar().GetChevron()) : kNowhere;
}

CZUDPToolbarButton* TaskBarButton(CZUDPTasksPane& pane, UINT nID)
{
    // Looks the button up by command instead of place. Null when the toolbar has no such button,
    // which TaskBarPoint turns into kNowhere.
    CZUDPTasksPaneToolBar& bar = *pane.GetNavigationToolbar();
    for (int i = 0; i < bar.GetCount(); ++i)
        if (bar.GetButtonAt(i)->commandId == nID)
            return bar.GetButtonAt(i);
    return nullptr;
}

CZUDPToolbarButton* TaskPagesButton(CZUDPTasksPane& pane)
{
    // Finds the button by its class, the one that opens the menu of pages, where TaskBarButton
    // goes by command.
    CZUDPTasksPaneToolBar& bar = *pane.GetNavigationToolbar();
    for (int i = 0; i < bar.GetCount(); ++i)
        if (DYNAMIC_DOWNCAST(CZUDPTasksPaneMenuButton, bar.GetButtonAt(i)) != nullptr)
            return bar.GetButtonAt(i);
    return nullptr;
}

CPoint TaskBarPoint(CZUDPTasksPane& pane, CZUDPToolbarButton* pButton)
{
    // A greyed Back or Forward is treated as not there, so CanDo refuses it even when the button
    // is in plain sight.
    if (pButton == nullptr || (pButton->style & TBBS_DISABLED) != 0)
        return kNowhere;
    return ButtonPoint(*pane.GetNavigationToolbar(), pButton);
}

namespace {

// A point of the document window: its middle, or a corner region.
CPoint DocumentPoint(CWnd& view, int n)
{
    // Gives the point without asking whether something covers it, as a drag needs: the bar being
    // carried lies there itself. For a window 400 by 300 at 100, 100, number 1 is 200, 175 and
    // number 2 is 200, 325. For a click, use SeenDocumentPoint.
    CRect rect;
    view.GetClientRect(&rect);
    view.ClientToScreen(&rect);
    const CPoint centre = rect.CenterPoint();
    switch (n % 4) {
    case 1:
        return CPoint(rect.left + rect.Width() / 4, rect.top + rect.Height() / 4);
    case 2:
        return CPoint(rect.left + rect.Width() / 4, rect.bottom - rect.Height() / 4);
    case 3:
        return CPoint(rect.right - rect.Width() / 4, rect.top + rect.Height() / 4);
    default:
        return centre;
    }
}

} // namespace

// A point of the document window the user sees, the one asked for when
// nothing lies over it, else the first of the others and then of a grid
// over the window that no floating bar covers (a bar floated to a corner
// lies where its drag ended): a click there reaches the document window,
// not a bar's caption, which would begin a move of the bar.
CPoint SeenDocumentPoint(CWnd& view, int n)
{
    if (!::IsWindow(view.GetSafeHwnd()) || !view.IsWindowVisible())
        return kNowhere;
    // Starts with the place asked for and goes round the other three, so which n is passed changes
    // the point preferred but not whether one is found.
    for (int i = 0; i < 4; ++i) {
        const CPoint pt = DocumentPoint(view, n + i);
        if (InSight(view.GetSafeHwnd(), pt))
            return pt;
    }
    CRect rect;
    view.GetClientRect(&rect);
    view.ClientToScreen(&rect);
    // Twenty-five points at the sixths of the window, the borders left out: in a window 600 wide
    // they are 100, 200 and so on to 500 from its left. The first one free is taken, row by row
    // from the top.
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x) {
            const CPoint pt(rect.left + rect.Width() * x / 6, rect.top + rect.Height() * y / 6);
            if (InSight(view.GetSafeHwnd(), pt))
                return pt;
        }
    return kNowhere;
}

// Where the cursor rests between actions: off the program's frame.
CPoint Away() { return CPoint(::GetSystemMetrics(SM_CXSCREEN) - 8, ::GetSystemMetrics(SM_CYSCREEN) - 8); }

namespace {

// A point on a side of the frame's client area where a toolbar docks.
CPoint SidePoint(CWnd& frame, int nSide)
{
    // Four pixels inside the client area and in the middle of the side, so the cursor is still
    // within the frame and near enough to the edge to mean that dock.
    CRect rect;
    frame.GetClientRect(&rect);
    frame.ClientToScreen(&rect);
    const CPoint centre = rect.CenterPoint();
    switch (nSide % 4) {
    case 1:
        return CPoint(centre.x, rect.bottom - 4);
    case 2:
        return CPoint(rect.left + 4, centre.y);
    case 3:
        return CPoint(rect.right - 4, centre.y);
    default:
        return CPoint(centre.x, rect.top + 4);
    }
}

} // namespace

bool CBarsUser::CanDo(const Action& action)
{
    // Looks without changing anything. The planner asks it to choose an action, and the first step
    // asks it again when the action begins. Each case must pick its bar, button or item by the
    // same modulo as the matching Add method, or the steps begin with something that is not there.
    switch (action.act) {
    case Act::kClickButton: {
        CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
        return !PlainButtons(*pBar).empty();
    }
    case Act::kSplitMain:
    case Act::kMenuButton: {
        // The split button's own part is Paste's whatever a says; a chooses between Insert and
        // Paste just for the menu action.
        CZUDPToolbarMenuButton* pButton = action.act == Act::kMenuButton && action.a % 2 == 1 ? m_frame.InsertButton()
                                                                                               : m_frame.PasteButton();
        return ButtonPoint(m_frame.Standard(), pButton) != kNowhere && !Greyed(pButton);
    }
    case Act::kColourPalette:
        return ButtonPoint(m_frame.Format(), m_frame.ColourButton()) != kNowhere && !Greyed(m_frame.ColourButton());
    case Act::kComboChoice:
        return ButtonPoint(m_frame.Format(), m_frame.ZoomBox()) != kNowhere && !Greyed(m_frame.ZoomBox());
    case Act::kEditTyped:
        return ButtonPoint(m_frame.Format(), m_frame.FindBox()) != kNowhere && !Greyed(m_frame.FindBox());
    case Act::kChevron: {
        CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
        // A docked bar whose chevron shows is needed. The uses beyond the hidden button need
        // nothing more, because Add or Remove Buttons is expected in the chevron's menu in any
        // case.
        if (pBar->GetParentMiniFrame(TRUE) != nullptr || ShownChevron(*pBar) == nullptr)
            return false;
        return Chevron(action.c % 4) != Chevron::kHiddenButton || !HiddenPlainButtons(*pBar).empty();
    }
    case Act::kFloatToolbar:
        return GripPoint(*m_frame.ToolBars()[size_t(action.a) % 3]) != kNowhere;
    case Act::kDockToolbar:
        return CaptionPoint(*m_frame.ToolBars()[size_t(action.a) % 3]) != kNowhere;
    case Act::kFloatingOptions:
        return OptionsButtonPoint(*m_frame.ToolBars()[size_t(action.a) % 3]) != kNowhere;
    case Act::kTearOff:
        // Button 3 is Format, the fourth title in MenuTitles. AddTearOff uses the same number.
        return action.a % 2 == 0 ? ButtonPoint(m_frame.MenuBar(), m_frame.MenuBar().GetButtonAt(3)) != kNowhere
                                 : ButtonPoint(m_frame.Format(), m_frame.ColourButton()) != kNowhere &&
                                       !Greyed(m_frame.ColourButton());
    case Act::kTornOffUse: {
        CZUDPToolBar* pBar = TornOffBar(action.a);
        if (pBar == nullptr)
            return false;
        // One usable button is enough; AddTornOffUse makes its own list of them when it runs.
        for (int i = 0; i < pBar->GetCount(); ++i)
            if (!pBar->GetButtonAt(i)->IsSeparator() && !Greyed(pBar->GetButtonAt(i)) &&
                ButtonPoint(*pBar, pBar->GetButtonAt(i)) != kNowhere)
                return true;
        return false;
    }
    case Act::kMenuBarMouse:
    case Act::kMenuBarKeys:
        return ButtonPoint(m_frame.MenuBar(),
                           m_frame.MenuBar().GetButtonAt(int(size_t(action.b) % MenuTitles().size()))) != kNowhere;
    case Act::kContextMouse:
    case Act::kContextKeys:
        // Passing 0 here is right even though the steps ask for places 1 and 3: the search goes
        // through all four places and the grid from any start, so it fails for one exactly when it
        // fails for the others.
        return SeenDocumentPoint(m_frame.View(), 0) != kNowhere;
    case Act::kOutlookPage:
        return OutlookPagePointNamed(kOutlookPages[action.b % 4]) != kNowhere;
    case Act::kOutlookChevron: {
        CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
        if (pWnd == nullptr || pWnd->GetBottomToolBar().GetChevron() == nullptr ||
            ButtonPoint(pWnd->GetBottomToolBar(), pWnd->GetBottomToolBar().GetChevron()) == kNowhere)
            return false;
        // Each row of the chevron's menu has a condition of its own: more or fewer buttons while
        // the bar can still change, a page while the menu offers it. Escape needs no more than the
        // chevron.
        switch (OutlookChoice(action.c % 4)) {
        case OutlookChoice::kShowMore:
            return pWnd->CanShowMoreButtons() != FALSE;
        case OutlookChoice::kShowFewer:
            return pWnd->CanShowFewerButtons() != FALSE;
        case OutlookChoice::kPage: {
            // A page the bar has whose button is not stacked: the menu
            // offers it.
            const std::vector<std::string> pages = m_frame.OutlookPageNames();
            return std::find(pages.begin(), pages.end(), kOutlookPages[action.b % 4]) != pages.end() &&
                   OutlookPagePointNamed(kOutlookPages[action.b % 4]) == kNowhere;
        }
        case OutlookChoice::kEscape:
            return true;
        }
        return false;
    }
    case Act::kTaskPage: {
        // The page must still be there, as the program's events can remove pages in the middle of
        // a run.
        const std::vector<std::string> pages = m_frame.TaskPageNames();
        return TaskBarPoint(m_frame.Tasks(), TaskPagesButton(m_frame.Tasks())) != kNowhere &&
               std::find(pages.begin(), pages.end(), kTaskPages[action.b % 3]) != pages.end();
    }
    case Act::kTaskBack:
        // Both the pane's history and the button on the screen have to agree, since the button's
        // look may follow the history later, in an idle pass.
        return m_frame.Tasks().IsBackButtonEnabled() &&
               TaskBarPoint(m_frame.Tasks(), TaskBarButton(m_frame.Tasks(), ID_ZUDP_TASKS_BACK)) != kNowhere;
    case Act::kTaskForward:
        return m_frame.Tasks().IsForwardButtonEnabled() &&
               TaskBarPoint(m_frame.Tasks(), TaskBarButton(m_frame.Tasks(), ID_ZUDP_TASKS_FORWARD)) != kNowhere;
    case Act::kBarsMenu:
        return BarsMenuPoint(m_frame, action.a, action.d) != kNowhere;
    case Act::kEdgePress:
        // Opening the thing is all that is asked. Whether the edge can be reached is settled when
        // the steps find the point.
        return CanOpen(EdgeOpened(action.a), action);
    case Act::kWhileOpen:
        return CanOpen(EventOpened(action.a), action);
    }
    return false;
}

namespace {

std::string PlaceOfBar(CZUDPToolBar& bar) { return bar.GetParentMiniFrame(TRUE) != nullptr ? "floating" : "docked"; }

// In the order of the EdgeWay values, used as an index by PlacedNow and AllPlacedVariants. Nothing
// checks the order while compiling.
const char* const kPlacedEdgeWays[] = {"pressed on its edge, one pixel in", "pressed on its edge, one pixel out",
                                       "pressed on its frame, off its items", "a right press on its item",
                                       "its row pressed before the submenu opened"};

} // namespace

std::string CBarsUser::PlacedNow(const Action& action)
{
    // Called by the first step as it runs, because docked or floating, and button or icon, is
    // known just then. The texts must match those of AllPlacedVariants letter for letter. Where
    // one action covers two of them, they stand in one string with "; " between.
    const std::string bar = kToolbarNames[action.a % 3];
    CZUDPToolBar& toolbar = *m_frame.ToolBars()[size_t(action.a) % 3];
    switch (action.act) {
    case Act::kClickButton:
        return "a plain button of " + bar + ", " + PlaceOfBar(toolbar);
    case Act::kSplitMain:
        return "Paste's own part, " + PlaceOfBar(m_frame.Standard());
    case Act::kMenuButton: {
        // Asks the frame which menu Insert has now, so that the choice named is the one the steps
        // will make.
        const Choice choice = ChoiceAt(ButtonMenuItems(action.a, m_frame.InsertMenuReplaced()), action.b);
        const Close close = CloseOf(action.act, action.c);
        const bool bChosen = close == Close::kChosenByMouse || close == Close::kChosenByKeys;
        return std::string(action.a % 2 == 0 ? "Paste's arrow, " : "Insert, ") + PlaceOfBar(m_frame.Standard()) +
               (bChosen && !choice.subRow.empty() ? "; Insert's Shapes submenu, by the " +
                                                        std::string(close == Close::kChosenByKeys ? "keys" : "mouse")
                                                  : "");
    }
    case Act::kColourPalette:
        return "Font Colour, " + PlaceOfBar(m_frame.Format());
    case Act::kComboChoice:
        return "Zoom, " + PlaceOfBar(m_frame.Format());
    case Act::kEditTyped:
        return "Find, " + PlaceOfBar(m_frame.Format());
    case Act::kChevron:
        return bar + "'s chevron";
    case Act::kFloatToolbar:
        return bar + " floated";
    case Act::kDockToolbar:
        return bar + " docked again";
    case Act::kFloatingOptions:
        return bar + "'s options button";
    case Act::kTearOff:
    case Act::kTornOffUse:
        return std::string(action.act == Act::kTearOff ? "torn off: " : "a torn-off bar used: ") +
               (action.a % 2 == 0 ? "the Format menu" : "the colour palette");
    case Act::kMenuBarMouse:
    case Act::kMenuBarKeys:
        return std::string(MenuTitles()[size_t(action.b) % MenuTitles().size()].title) + "'s menu, by the " +
               (action.act == Act::kMenuBarMouse ? "mouse" : "keys");
    case Act::kContextMouse:
    case Act::kContextKeys:
        return std::string("the context menu, by the ") + (action.act == Act::kContextMouse ? "right button" : "keys");
    case Act::kOutlookPage: {
        const std::vector<std::string> pages = m_frame.OutlookPageNames();
        const auto it = std::find(pages.begin(), pages.end(), kOutlookPages[action.b % 4]);
        // The same rectangle test as in OutlookPagePoint: a page with a stacked button is named by
        // that, else by its icon on the bottom toolbar.
        CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
        CRect rect;
        const bool bButton = it != pages.end() && pWnd != nullptr && pWnd->GetTabRectAt(int(it - pages.begin()), rect) &&
                             !rect.IsRectEmpty();
        return bButton ? "an Outlook page's button" : "an Outlook page's icon on the bottom toolbar";
    }
    case Act::kOutlookChevron:
        return "the Outlook bar's chevron";
    case Act::kTaskPage:
        return "the task pane's pages menu";
    case Act::kTaskBack:
        return "the task pane's Back";
    case Act::kTaskForward:
        return "the task pane's Forward";
    case Act::kBarsMenu:
        return std::string("the bars menu from ") + kBarsMenuPlaces[action.a % 3];
    case Act::kEdgePress:
        return std::string(kOpenedNames[int(EdgeOpened(action.a))]) + ", " +
               kPlacedEdgeWays[int(EdgeWayOfAction(action))];
    case Act::kWhileOpen:
        return std::string(kOpenedNames[int(EventOpened(action.a))]) + " open as the program's event came; the program " +
               kEventNames[action.b % 7] + " while the user is mid-action";
    }
    return "?";
}

std::vector<std::string> AllPlacedVariants()
{
    // Spells out every text PlacedNow can be expected to give, so what was covered can be set
    // against what there is. A change of wording there has to be made here too.
    std::vector<std::string> all;
    auto add = [&all](const std::string& variant) {
        if (std::find(all.begin(), all.end(), variant) == all.end())
            all.push_back(variant);
    };
    for (const char* place : {"docked", "floating"}) {
        // Format has no plain buttons.
        for (const char* bar : {"Standard", "Tools"})
            add(std::string("a plain button of ") + bar + ", " + place);
        add(std::string("Paste's own part, ") + place);
        add(std::string("Paste's arrow, ") + place);
        add(std::string("Insert, ") + place);
        add(std::string("Font Colour, ") + place);
        add(std::string("Zoom, ") + place);
        add(std::string("Find, ") + place);
    }
    add("Insert's Shapes submenu, by the mouse");
    add("Insert's Shapes submenu, by the keys");
    for (const char* bar : kToolbarNames) {
        add(std::string(bar) + "'s chevron");
        add(std::string(bar) + " floated");
        add(std::string(bar) + " docked again");
        add(std::string(bar) + "'s options button");
    }
    for (const char* torn : {"the Format menu", "the colour palette"}) {
        add(std::string("torn off: ") + torn);
        add(std::string("a torn-off bar used: ") + torn);
    }
    for (const MenuTitle& title : MenuTitles()) {
        add(std::string(title.title) + "'s menu, by the mouse");
        add(std::string(title.title) + "'s menu, by the keys");
    }
    add("the context menu, by the right button");
    add("the context menu, by the keys");
    add("an Outlook page's button");
    add("an Outlook page's icon on the bottom toolbar");
    add("the Outlook bar's chevron");
    add("the task pane's pages menu");
    add("the task pane's Back");
    add("the task pane's Forward");
    for (const char* place : kBarsMenuPlaces)
        add(std::string("the bars menu from ") + place);
    // Runs each way through EdgeWayOfAction. A way that does not fit what is open turns into
    // another, its text is already in the list, and add drops it; so ways that cannot happen are
    // not demanded.
    for (int a = 0; a < int(Opened::kZoomList); ++a)
        for (int c = 0; c < 5; ++c) {
            const Action action{Act::kEdgePress, a, 0, c, 0};
            add(std::string(kOpenedNames[int(EdgeOpened(a))]) + ", " + kPlacedEdgeWays[int(EdgeWayOfAction(action))]);
        }
    // The 13 is the number of entries in EventOpened's table and has to follow it.
    for (int a = 0; a < 13; ++a)
        add(std::string(kOpenedNames[int(EventOpened(a))]) + " open as the program's event came");
    for (const char* event : kEventNames)
        add(std::string("the program ") + event + " while the user is mid-action");
    return all;
}

// The name of the bar that holds the keys for its buttons, or empty.
std::string BarWithTheKeys()
{
    // Asks for the focus window of the program's thread. While a control inside a bar has the
    // focus, such as Find's edit box, that window is no toolbar and the result is empty, so the
    // step with the extra Escape stays idle.
    HWND hFocus = ::GetFocus();
    auto* pBar = hFocus != nullptr ? DYNAMIC_DOWNCAST(CZUDPToolBar, CWnd::FromHandlePermanent(hFocus)) : nullptr;
    return pBar != nullptr ? NameOf(*pBar) : std::string();
}

std::vector<trovtest::CScriptedApp::NamedStep> CBarsUser::Steps(const Action& action)
{
    // Builds the whole table for one action before any of it runs. What depends on the screen must
    // therefore sit inside a lambda, which is called when its row's turn comes. The action's own
    // rows stand in the middle, between the test of whether it can be done and the checks shared
    // by all actions.
    m_action = action;
    m_bSkipped = false;
    // A new object for each action. The steps hold it by shared pointer, so rows of an earlier
    // table still refer to their own values and not to these.
    m_pExpected = std::make_shared<Expected>();
    m_input.Clear();
    m_onlyWhen.clear();
    m_input.Prefix("");
    m_input.Row("the user can do it", [this] {
        // Decided when the row runs, not when the table is built, since the actions before it may
        // have hidden the bar or floated it over something. The rows after this one look at the
        // flag.
        m_bSkipped = !CanDo(m_action);
        m_placed = m_bSkipped ? std::string() : PlacedNow(m_action);
        // Throws away commands recorded before the action, so that the first check of what ran
        // sees just what the action caused.
        m_frame.TakeCommands();
    });
    switch (action.act) {
    case Act::kClickButton:
        AddClickButton(action);
        break;
    case Act::kSplitMain:
        AddSplitMain();
        break;
    case Act::kMenuButton:
        AddMenuButton(action);
        break;
    case Act::kColourPalette:
        AddColourPalette(action);
        break;
    case Act::kComboChoice:
        AddComboChoice(action);
        break;
    case Act::kEditTyped:
        AddEditTyped(action);
        break;
    case Act::kChevron:
        AddChevron(action);
        break;
    case Act::kFloatToolbar:
        AddFloatToolbar(action);
        break;
    case Act::kDockToolbar:
        AddDockToolbar(action);
        break;
    case Act::kFloatingOptions:
        AddFloatingOptions(action);
        break;
    case Act::kTearOff:
        AddTearOff(action);
        break;
    case Act::kTornOffUse:
        AddTornOffUse(action);
        break;
    case Act::kMenuBarMouse:
        AddMenuBarMouse(action);
        break;
    case Act::kMenuBarKeys:
        AddMenuBarKeys(action);
        break;
    case Act::kContextMouse:
        AddContextMouse(action);
        break;
    case Act::kContextKeys:
        AddContextKeys(action);
        break;
    case Act::kOutlookPage:
        AddOutlookPage(action);
        break;
    case Act::kOutlookChevron:
        AddOutlookChevron(action);
        break;
    case Act::kTaskPage:
        AddTaskPage(action);
        break;
    case Act::kTaskBack:
        AddTaskHistory(false);
        break;
    case Act::kTaskForward:
        AddTaskHistory(true);
        break;
    case Act::kBarsMenu:
        AddBarsMenu(action);
        break;
    case Act::kEdgePress:
        AddEdgePress(action);
        break;
    case Act::kWhileOpen:
        AddWhileOpen(action);
        break;
    }
    // From here on come the checks that follow each kind: no menu or dialog left, no bar holding
    // the keys, the focus inside the program, and the heaps whole. An Add method must leave the
    // screen in that state itself.
    AddNothingOpen();
    // A bar whose menu the keys closed keeps its button selected for the
    // keys, as the menu bar keeps its title: the user, seeing it, types
    // Escape once more, and the keys leave the bar.
    m_input.Row("Escape typed while a bar keeps the keys", [this] {
        // With no bar holding the keys nothing is typed: an Escape sent without need would go to
        // whatever window has the focus.
        if (BarWithTheKeys().empty())
            return;
        m_app.Check(m_input.Keyboard().Tap(VK_ESCAPE) != FALSE, "Escape was not sent");
        m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
    });
    m_input.Expect("no bar keeps the keys", [this] {
        const std::string bar = BarWithTheKeys();
        m_app.Check(bar.empty(), bar + " kept the keys after Escape");
    });
    // The keys a person types next go to the program: a window of it has
    // the keyboard focus.
    m_input.Expect("a window of the program has the keys", [this] {
        // Three cases pass: the frame itself, a window inside it, and a window whose chain of
        // owners leads to the frame. The last is needed for floating bars, which are windows of
        // their own and not children of the frame.
        const HWND hFocus = ::GetFocus();
        const HWND hFrame = m_frame.GetSafeHwnd();
        m_app.Check(hFocus != nullptr && (hFocus == hFrame || ::IsChild(hFrame, hFocus) ||
                                          ::GetAncestor(hFocus, GA_ROOTOWNER) == hFrame),
                    "no window of the program has the keys: the keys typed next reach none");
    });
    m_input.Expect("the process's heaps are whole", [this] {
        const std::string damage = HeapDamage();
        m_app.Check(damage.empty(), damage);
    });
    m_input.MoveTo("a place off the program", [] { return Away(); });
    // Every row but the first does nothing when the user could not do the
    // action; rows for a menu that may have gone, only while it is there.
    std::vector<trovtest::CScriptedApp::NamedStep> steps = m_input.Table();
    // Begins at 1 because row 0 is the one that sets m_bSkipped. Wrapping it as well would make it
    // return on the flag left by its own last answer.
    for (size_t i = 1; i < steps.size(); ++i) {
        std::vector<std::function<bool()>> conditions;
        // The ranges are row numbers of the table, the first included and the last not. A row may
        // lie in several ranges, and then each condition has to hold. Nothing may be put in front
        // of the rows once a range is noted, or the numbers point at the wrong ones.
        for (const OnlyWhen& only : m_onlyWhen)
            if (i >= only.from && i < only.to)
                conditions.push_back(only.holds);
        // Copied before the row's function is replaced, as the new function calls the old one.
        trovtest::CScriptedApp::Step run = steps[i].run;
        steps[i].run = [this, run, conditions] {
            // A skipped action still passes through its table row by row; the rows simply do
            // nothing, so no check can fail for it.
            if (m_bSkipped)
                return;
            for (const std::function<bool()>& holds : conditions)
                if (!holds())
                    return;
            run();
        };
    }
    return steps;
}

// Prefers the lower left of the document window and takes another free point if something lies
// there, so the click that closes a menu does not land on one of its rows.
CPoint CBarsUser::Elsewhere() { return SeenDocumentPoint(m_frame.View(), 2); }

void CBarsUser::AddCommandsRan(std::function<std::vector<UINT>()> expected)
{
    // Takes the expected list as a function, because it is often known just when the menu shows.
    // Taking the commands also empties the record: a second check later in the table sees what ran
    // since the first. Order and number must match, so a command that ran twice fails.
    m_input.Expect("what ran", [this, expected] {
        const std::vector<UINT> ran = m_frame.TakeCommands();
        const std::vector<UINT> wanted = expected();
        m_app.Check(ran == wanted, "ran" + CommandsText(ran) + ", not" + CommandsText(wanted));
    });
}

void CBarsUser::AddNothingOpen()
{
    // Reads the rows of whatever is still open into the message, innermost menu first. The dialog
    // is looked for as well, since one left open would take the next action's input.
    m_input.Expect("nothing is left open", [this] {
        const std::vector<CZUDPPopupMenu*> popups = ShownPopups();
        std::string open;
        for (CZUDPPopupMenu* pPopup : popups)
            open += " " + Joined(RowTexts(pPopup));
        m_app.Check(popups.empty(), "a menu is still open:" + open);
        m_app.Check(ShownDialog() == nullptr, "a dialog is still open");
    });
}

void CBarsUser::AddMenuShows(const std::string& what, std::function<std::vector<std::string>()> items)
{
    m_input.Expect(what + " shows its items", [this, what, items] {
        // Speaks of the innermost popup, so the same method serves a menu and, after it, its
        // submenu.
        CZUDPPopupMenu* pPopup = InnermostPopup();
        m_app.Check(pPopup != nullptr, what + " did not open");
        if (pPopup == nullptr)
            return;
        m_app.Check(OnTheScreen(*pPopup), what + " lies off the screen at " + trovtest::RectText(trovtest::WindowRectOf(*pPopup)));
        const std::vector<std::string> shown = RowTexts(pPopup);
        // Evaluated here and not when the table was built, so the expected greyed rows are those
        // of this moment.
        const std::vector<std::string> wanted = items();
        m_app.Check(shown == wanted, what + " shows " + Joined(shown) + ", not " + Joined(wanted));
    });
}

void CBarsUser::AddItemClicked(const std::string& what, std::function<CPoint()> where)
{
    // The point is found when the cursor is moved, not earlier, so the menu may open or shift in
    // the meantime. The click that follows is made where the cursor then stands.
    m_input.MoveOnto(what, where);
    m_input.Click(what);
}

void CBarsUser::AddItemByKeys(const std::string& item, UINT nLastKey)
{
    // At most a round of the menu's rows.
    for (int i = 0; i < 8; ++i)
        m_input.Row("Down typed, unless " + item + " is highlighted", [this, item] {
            // The table cannot loop, so the key is entered eight times in advance and each row
            // first looks whether it is still needed. If the item is highlighted after two, the
            // other six do nothing. Seen from there, a menu may have at most eight rows to walk.
            CZUDPPopupMenu* pPopup = InnermostPopup();
            CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
            const CZUDPToolbarButton* pHot = pBar != nullptr ? pBar->GetHotButtonObject() : nullptr;
            if (pHot != nullptr && ShownText(pHot->text) == item)
                return;
            m_app.Check(m_input.Keyboard().Tap(VK_DOWN) != FALSE, "Down was not sent");
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
    // Makes sure of the highlight before the last key is typed. Otherwise Enter could run a
    // neighbouring command, and the failure would show up much later.
    m_input.Expect(item + " is highlighted", [this, item] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
        const CZUDPToolbarButton* pHot = pBar != nullptr ? pBar->GetHotButtonObject() : nullptr;
        m_app.Check(pHot != nullptr && ShownText(pHot->text) == item,
                    "Down never highlighted " + item + " (highlighted: " +
                        (pHot != nullptr ? ShownText(pHot->text) : std::string("none")) + ")");
    });
    // Right opens the submenu of the highlighted row and Enter chooses it. Any key but VK_RIGHT is
    // called Enter in the step's words.
    m_input.Type(nLastKey == VK_RIGHT ? "Right" : "Enter", nLastKey);
}

void CBarsUser::AddEscapesWhileOpen(int nTimes)
{
    for (int i = 0; i < nTimes; ++i)
        m_input.Row("Escape typed while a menu is still open", [this] {
            // Typed just while a menu shows, so the rows can be added generously: for a menu that
            // closed by itself they do nothing. One Escape is meant for each level of menus.
            if (InnermostPopup() == nullptr)
                return;
            m_input.Keyboard().Tap(VK_ESCAPE);
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
}

void CBarsUser::AddMenuClosed(Close close, const Choice& choice)
{
    // Goes on from a menu that is already open, to its end: chooses or closes, then checks what
    // ran. A choosing way uses choice; the others ignore it, and callers then pass an empty one.
    auto expected = m_pExpected;
    // The item's command, unless it shows greyed when the user chooses it
    // (the program may disable it meanwhile: the idle pass greys it).
    auto noteOffered = [this, expected, choice] {
        // Runs just before the choice, while the row can still be read. The command is taken from
        // the row itself, so the check holds the menu to running what it offered.
        expected->commands.clear();
        const std::string row = choice.subRow.empty() ? choice.row : choice.subRow;
        const CZUDPToolbarButton* pRow = RowNamed(InnermostPopup(), row);
        // Tests the row's look and the program's own flag, as the look may lag until the next idle
        // pass. If either says disabled, the expected list stays empty and the choice must run
        // nothing.
        if (pRow != nullptr && (pRow->style & TBBS_DISABLED) == 0 && !m_frame.Disabled(pRow->commandId))
            expected->commands.push_back(pRow->commandId);
    };
    // A submenu's item: its row first, and its submenu shows.
    auto openSubmenu = [this, choice](bool bKeys) {
        // Does nothing for a plain row. Otherwise it brings the submenu up by the same means,
        // mouse or keys, that will choose the item, and waits until the item's row can be found in
        // the innermost popup.
        if (choice.subRow.empty())
            return;
        if (bKeys) {
            AddItemByKeys(choice.row, VK_RIGHT);
        } else {
            m_input.MoveOnto(choice.row, [choice] { return RowPoint(InnermostPopup(), choice.row); });
            // (The submenu opens once the cursor rested on its row.)
        }
        m_input.Row(choice.row + "'s submenu shows", [this, choice] {
            m_app.NextWhen(choice.row + "'s submenu", [choice] { return RowNamed(InnermostPopup(), choice.subRow) != nullptr; });
        });
    };
    // The row that is finally chosen: the submenu's item if there is one, else the menu's own.
    const std::string item = choice.subRow.empty() ? choice.row : choice.subRow;
    switch (close) {
    case Close::kChosenByMouse:
        openSubmenu(false);
        m_input.Row("what the menu offers", noteOffered);
        AddItemClicked(item, [item] { return RowPoint(InnermostPopup(), item); });
        // A greyed item keeps its menu open: the user closes it.
        AddEscapesWhileOpen(3);
        AddCommandsRan([expected] { return expected->commands; });
        return;
    case Close::kChosenByKeys:
        openSubmenu(true);
        m_input.Row("what the menu offers", noteOffered);
        AddItemByKeys(item);
        AddEscapesWhileOpen(3);
        // A function again, because noteOffered has not filled the list yet when this row is
        // entered in the table.
        AddCommandsRan([expected] { return expected->commands; });
        return;
    case Close::kEscape:
        m_input.Type("Escape", VK_ESCAPE);
        break;
    case Close::kClickElsewhere:
        AddItemClicked("the document window", [this] { return Elsewhere(); });
        break;
    // The second click on the title is made by AddMenuBarMouse, which knows the title. What is
    // left for this case is the check below that nothing ran.
    case Close::kTitleAgain:
        break;
    }
    // Reached by the ways that close without choosing: Escape, a click elsewhere and the title
    // again. Each of them must leave the record of commands empty.
    AddCommandsRan([] { return std::vector<UINT>(); });
}

// --- toolbar buttons

void CBarsUser::AddClickButton(const Action& action)
{
    auto expected = m_pExpected;
    CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
    // Looks the button up by its index each time, instead of keeping a pointer from one step to
    // the next. Without an index it gives null, and ButtonPoint makes kNowhere of that.
    auto button = [pBar, expected]() -> CZUDPToolbarButton* {
        return expected->index >= 0 ? pBar->GetButtonAt(expected->index) : nullptr;
    };
    m_input.Row("the button", [pBar, action, expected] {
        const std::vector<int> buttons = PlainButtons(*pBar);
        // b counts among the buttons seen now: with three plain buttons in sight, b = 7 takes 7 %
        // 3 = 1, the second of them. After another bar floated or docked, the same b can mean
        // another button.
        expected->index = buttons.empty() ? -1 : buttons[size_t(action.b) % buttons.size()];
        expected->commands = {expected->index >= 0 ? pBar->GetButtonAt(expected->index)->commandId : 0u};
    });
    m_input.MoveOnto("the button", [pBar, button] { return ButtonPoint(*pBar, button()); });
    m_input.Click("the button");
    AddCommandsRan([expected] { return expected->commands; });
}

void CBarsUser::AddSplitMain()
{
    m_input.MoveOnto("Paste's own part", [this] {
        CZUDPToolbarMenuButton* pPaste = m_frame.PasteButton();
        if (pPaste == nullptr)
            return kNowhere;
        // The part left of the arrow: a button from 10 to 50 with its arrow from 38 on becomes 10
        // to 38, and its middle is 24. The middle of the whole button could fall on the arrow if
        // the arrow were wide.
        CRect rect = pPaste->Rect();
        if (!pPaste->arrowRect.IsRectEmpty())
            rect.right = pPaste->arrowRect.left;
        return SeenPoint(m_frame.Standard(), rect);
    });
    m_input.Click("Paste's own part");
    AddCommandsRan([] { return std::vector<UINT>{ID_BARS_PASTE}; });
}

void CBarsUser::AddMenuButton(const Action& action)
{
    const bool bInsert = action.a % 2 == 1;
    const std::string name = bInsert ? "Insert" : "Paste's arrow";
    m_input.MoveOnto(name, [this, bInsert] {
        return ArrowPoint(m_frame.Standard(), bInsert ? m_frame.InsertButton() : m_frame.PasteButton());
    });
    m_input.Click(name);
    // (Insert has the menu the program gave it last.)
    const std::vector<MenuItem>& items = ButtonMenuItems(action.a, m_frame.InsertMenuReplaced());
    AddMenuShows(bInsert ? "Insert's menu" : "Paste's menu", [this, &items] { return RowsAsShown(m_frame, items); });
    AddMenuClosed(CloseOf(action.act, action.c), ChoiceAt(items, action.b));
}

// The palette's cell, where the user sees it (below).
CPoint ColourCellPoint(int cell);

void CBarsUser::AddColourPalette(const Action& action)
{
    // Three ways lead on from the open palette: the colour dialog, closing without a choice, and a
    // cell chosen. Each ends with a check of the commands and of Font Colour's colour.
    auto expected = m_pExpected;
    m_input.MoveOnto("Font Colour's arrow", [this] { return ArrowPoint(m_frame.Format(), m_frame.ColourButton()); });
    m_input.Click("Font Colour's arrow");
    m_input.Expect("the palette shows its colours", [this, expected] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        auto* pBar = pPopup != nullptr ? DYNAMIC_DOWNCAST(CZUDPColorBar, pPopup->GetMenuBar()) : nullptr;
        m_app.Check(pBar != nullptr, "no colour palette opened");
        if (pBar == nullptr)
            return;
        m_app.Check(OnTheScreen(*pPopup), "the palette lies off the screen");
        int nCells = 0;
        bool bAutomatic = false, bOther = false;
        for (int i = 0; i < pBar->GetCount(); ++i) {
            auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pBar->GetButtonAt(i));
            if (pCell == nullptr)
                continue;
            // Counts real colour cells. A preview cell shows a colour without offering it and is
            // left out; Automatic and More Colours are noted apart, because each of them must be
            // there too.
            nCells += pCell->IsColorCell() && !pCell->isPreview ? 1 : 0;
            bAutomatic = bAutomatic || pCell->isAutomatic;
            bOther = bOther || pCell->isOther;
        }
        m_app.Check(nCells == int(std::size(kColours)) && bAutomatic && bOther,
                    "the palette shows " + std::to_string(nCells) + " colours" + (bAutomatic ? "" : ", no Automatic") +
                        (bOther ? "" : ", no More Colours"));
        // Keeps the colour for the ways that must not change it. It goes through int and back to
        // COLORREF unharmed, including the value -1 that stands for Automatic.
        expected->nBefore = int(m_frame.ColourButton() != nullptr ? m_frame.ColourButton()->GetColor() : 0);
    });
    const int cell = action.b % 18;
    const Close close = CloseOf(action.act, action.c);
    auto cellPoint = [cell]() { return ColourCellPoint(cell); };
    if (cell == kMoreColoursCell) {
        // The colour dialog runs a modal loop of its own, without the
        // program's idle passes.
        m_input.MoveOnto("More Colours...", cellPoint);
        // Press and release are separate because the release opens the dialog and does not return
        // to the program's own loop: it waits until the input is taken, not for an idle pass that
        // would not come.
        m_input.Press("More Colours...");
        m_input.Release("More Colours...", PrimaryMouseButton(), Wait::kTaken);
        m_input.Row("the colour dialog shows", [this] {
            m_app.NextWhen("the colour dialog", [] { return ShownDialog() != nullptr; });
        });
        // On Cancel, nBefore still holds the colour read when the palette opened. On OK the next
        // step puts the dialog's colour there, so the last check can compare with one value for
        // both.
        const bool bOk = action.d % 2 == 0;
        // OK takes the colour the dialog shows.
        m_input.Row("the colour the dialog shows", [this, expected, bOk] {
            auto* pDialog = DYNAMIC_DOWNCAST(CZUDPColorDialog, CWnd::FromHandlePermanent(ShownDialog()));
            if (bOk && pDialog != nullptr)
                expected->nBefore = int(pDialog->GetColor());
            // (Inside the dialog's loop, which has no idle pass.)
            m_app.NextWhen("the dialog still shown", [] { return ShownDialog() != nullptr; });
        });
        m_input.Chord(bOk ? "Enter" : "Escape", 0, bOk ? VK_RETURN : VK_ESCAPE, Wait::kTaken);
        // The wait looks for the window to be gone. Checking what ran any earlier could come
        // before the dialog's result was used.
        m_input.Row("the dialog closed", [this] {
            m_app.NextWhen("the colour dialog closed", [] { return ShownDialog() == nullptr; });
        });
        AddCommandsRan([bOk] { return bOk ? std::vector<UINT>{ID_BARS_FONT_COLOUR} : std::vector<UINT>(); });
        m_input.Expect("the colour", [this, expected, bOk] {
            const COLORREF colour = m_frame.ColourButton()->GetColor();
            m_app.Check(colour == COLORREF(expected->nBefore),
                        std::string(bOk ? "OK in the colour dialog made the colour " : "Cancel in the colour dialog made the colour ") +
                            trovtest::HexText(colour, 6) + ", not " + trovtest::HexText(COLORREF(expected->nBefore), 6));
        });
        return;
    }
    if (close != Close::kChosenByMouse) {
        // An empty Choice is enough, as the ways that reach this line are Escape and a click
        // elsewhere.
        AddMenuClosed(close, Choice());
        m_input.Expect("the colour kept", [this, expected] {
            m_app.Check(m_frame.ColourButton()->GetColor() == COLORREF(expected->nBefore), "the colour changed");
        });
        return;
    }
    // The colour clicked, or (d % 3 == 2) chosen by the keys in the
    // palette the mouse opened.
    AddColourCellChosen(cell, action.d % 3 == 2);
    AddCommandsRan([] { return std::vector<UINT>{ID_BARS_FONT_COLOUR}; });
    m_input.Expect("the colour chosen", [this, cell] {
        // Automatic is the value -1 in the button, not a colour of the list; the sixteen others
        // are compared by value.
        const COLORREF wanted = cell == kAutomaticCell ? COLORREF(-1) : kColours[cell];
        const COLORREF colour = m_frame.ColourButton()->GetColor();
        m_app.Check(colour == wanted, "Font Colour shows " + trovtest::HexText(colour, 6) + ", not " +
                                          trovtest::HexText(wanted, 6));
    });
}

void CBarsUser::AddComboChoice(const Action& action)
{
    auto expected = m_pExpected;
    m_input.Row("the item to choose", [this, action, expected] {
        CZUDPToolbarComboBoxButton* pZoom = m_frame.ZoomBox();
        const int n = pZoom->GetCount();
        // Steps on from the item shown by 1 to n - 1 places, so the choice differs from it. With
        // four items, the third shown and b = 4, this is (2 + 1 + 4 % 3) % 4 = 0, the first. No
        // selection counts as item 0. The list needs at least two items.
        expected->index = (std::max(pZoom->GetSelIndex(), 0) + 1 + action.b % (n - 1)) % n;
        expected->text = pZoom->GetItemText(expected->index);
    });
    m_input.MoveOnto("Zoom's drop button", [this] { return ZoomDropPoint(); });
    m_input.Click("Zoom's drop button");
    // Checked before an item is aimed at, because the point for a click is asked of the list's
    // window.
    m_input.Expect("Zoom's list shows", [this] { m_app.Check(ZoomListShown(), "Zoom's list did not drop down"); });
    // The item clicked, or (c odd) chosen by the keys in the list the
    // mouse dropped.
    AddZoomItemChosen(action.c % 2 == 1);
    AddCommandsRan([] { return std::vector<UINT>{ID_BARS_ZOOM}; });
    // Compares the text shown, apart from the command: a choice that ran its command but left the
    // box unchanged would pass the check before.
    m_input.Expect("Zoom shows the item", [this, expected] {
        const std::string shown = m_frame.ZoomBox()->GetText().GetString();
        m_app.Check(shown == expected->text, "Zoom shows \"" + shown + "\", not \"" + expected->text + "\"");
    });
}

void CBarsUser::AddEditTyped(const Action& action)
{
    const std::string text = kEditTexts[action.b % 3];
    m_input.MoveOnto("Find", [this] {
        CZUDPToolbarEditBoxButton* pFind = m_frame.FindBox();
        // Aims at the edit control itself, not at the button around it, since typing needs the
        // control to have the focus.
        CEdit* pEdit = pFind != nullptr ? pFind->GetEditBox() : nullptr;
        if (pEdit == nullptr || !pEdit->IsWindowVisible())
            return kNowhere;
        CRect rect;
        pEdit->GetClientRect(&rect);
        return SeenPoint(*pEdit, rect);
    });
    m_input.Click("Find");
    // What the box held goes first, a key at a time.
    m_input.Type("End", VK_END);
    // Eight is more than the longest of kEditTexts, which has five letters. Each row first looks
    // at the length, so with "zero" in the box four keys are sent and four rows do nothing.
    for (int i = 0; i < 8; ++i)
        m_input.Row("Backspace typed, unless the box is empty", [this] {
            CEdit* pEdit = m_frame.FindBox()->GetEditBox();
            if (pEdit == nullptr || pEdit->GetWindowTextLength() == 0)
                return;
            m_app.Check(m_input.Keyboard().Tap(VK_BACK) != FALSE, "Backspace was not sent");
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
    for (char c : text)
        m_input.Type(std::string(1, c), UINT(c - 'a' + 'A'));
    m_input.Type("Enter", VK_RETURN);
    AddCommandsRan([] { return std::vector<UINT>{ID_BARS_FIND}; });
    m_input.Expect("Find holds the text", [this, text] {
        const std::string shown = m_frame.FindBox()->GetContents().GetString();
        m_app.Check(shown == text, "Find holds \"" + shown + "\", not \"" + text + "\"");
    });
}

// --- the chevron and the options menus

void CBarsUser::AddChevron(const Action& action)
{
    auto expected = m_pExpected;
    CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
    const std::string name = NameOf(*pBar);
    const Chevron use = Chevron(action.c % 4);
    // Chooses before the menu is opened, from the bar's own list. Name and command are noted
    // together, so the row clicked and the command expected belong to the same button.
    m_input.Row("what the chevron hides", [pBar, expected, action] {
        const std::vector<CZUDPToolbarButton*> hidden = HiddenPlainButtons(*pBar);
        expected->commands.clear();
        expected->text.clear();
        if (!hidden.empty()) {
            const CZUDPToolbarButton* pButton = hidden[size_t(action.b) % hidden.size()];
            expected->text = ShownText(pButton->text);
            expected->commands = {pButton->commandId};
        }
    });
    m_input.MoveOnto(name + "'s chevron", [pBar] { return ButtonPoint(*pBar, pBar->GetOverflowButton()); });
    m_input.Click(name + "'s chevron");
    m_input.Expect("the chevron's menu shows", [this, pBar, name] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        m_app.Check(pPopup != nullptr, name + "'s chevron opened nothing");
        if (pPopup == nullptr)
            return;
        m_app.Check(OnTheScreen(*pPopup), "the chevron's menu lies off the screen");
        // Here each button the chevron holds counts, also those with menus or controls and the
        // greyed ones: the menu must offer exactly what the bar has no room for, in the same
        // order.
        std::vector<std::string> hidden;
        CCustomizeButton* pChevron = pBar->GetOverflowButton();
        for (POSITION pos = pChevron->hiddenButtons.GetHeadPosition(); pos != nullptr;) {
            CZUDPToolbarButton* pButton = pChevron->hiddenButtons.GetNext(pos);
            if (pButton != nullptr && !pButton->IsSeparator() && pButton->visible)
                hidden.push_back(ListName(*pButton) + (Greyed(pButton) ? " (greyed)" : ""));
        }
        std::vector<std::string> shown;
        bool bAddOrRemove = false;
        // Sets the one fixed row apart. What remains is compared with the hidden buttons; a fixed
        // row that is missing is reported on its own.
        for (const std::string& row : RowTexts(pPopup)) {
            if (row == "Add or Remove Buttons")
                bAddOrRemove = true;
            else
                shown.push_back(row);
        }
        m_app.Check(bAddOrRemove, name + "'s chevron menu has no Add or Remove Buttons: " + Joined(RowTexts(pPopup)));
        m_app.Check(shown == hidden, name + "'s chevron menu offers " + Joined(shown) + ", its bar hides " +
                                         Joined(hidden));
    });
    // (d % 4 == 2: the menu the mouse opened is used by the keys.)
    const bool bKeys = action.d % 4 == 2;
    switch (use) {
    case Chevron::kHiddenButton:
        if (bKeys)
            AddRowByKeys([expected] { return expected->text; });
        else
            AddItemClicked("the hidden button's row", [expected] { return RowPoint(InnermostPopup(), expected->text); });
        AddCommandsRan([expected] { return expected->commands; });
        return;
    case Chevron::kEscape:
        m_input.Type("Escape", VK_ESCAPE);
        // Nothing may run when the chevron's menu is just closed.
        AddCommandsRan([] { return std::vector<UINT>(); });
        return;
    case Chevron::kAddOrRemove:
    case Chevron::kCustomize:
        break;
    }
    // Both remaining uses go through this submenu. By the keys, Right opens it; by the mouse, a
    // click on its row does.
    if (bKeys)
        AddItemByKeys("Add or Remove Buttons", VK_RIGHT);
    else
        AddItemClicked("Add or Remove Buttons", [] { return RowPoint(InnermostPopup(), "Add or Remove Buttons"); });
    // Every toolbar of the bar's row that has a chevron, in the row's
    // order, then Customize...
    AddMenuShows("Add or Remove Buttons", [this, pBar] {
        std::vector<CZUDPToolBar*> row;
        const CRect rectBar = trovtest::WindowRectOf(*pBar);
        // Bars belong to one row when their windows start at the same height. The list is then put
        // in order from left to right, as the frame's own order need not be the order on the
        // screen.
        for (CZUDPToolBar* pOther : DockedToolBars())
            if (trovtest::WindowRectOf(*pOther).top == rectBar.top && pOther->GetOverflowButton() != nullptr)
                row.push_back(pOther);
        std::sort(row.begin(), row.end(), [](CZUDPToolBar* a, CZUDPToolBar* b) {
            return trovtest::WindowRectOf(*a).left < trovtest::WindowRectOf(*b).left;
        });
        std::vector<std::string> names;
        for (CZUDPToolBar* pOther : row)
            names.push_back(NameOf(*pOther));
        names.push_back("Customize...");
        return names;
    });
    if (use == Chevron::kCustomize) {
        if (bKeys)
            AddItemByKeys("Customize...");
        else
            AddItemClicked("Customize...", [] { return RowPoint(InnermostPopup(), "Customize..."); });
        // The wanted command is the program's customize command itself, since the test's program
        // records it like any other.
        AddCommandsRan([] { return std::vector<UINT>{ID_BARS_CUSTOMIZE}; });
        return;
    }
    AddButtonsListUsed(pBar, action, true, bKeys);
}

void CBarsUser::AddFloatingOptions(const Action& action)
{
    CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
    const std::string name = NameOf(*pBar);
    m_input.MoveOnto(name + "'s options button", [pBar] { return OptionsButtonPoint(*pBar); });
    m_input.Click(name + "'s options button");
    // A floating bar has room for all its buttons, so its menu is expected to have this single
    // row, unlike a chevron's.
    AddMenuShows("the options menu", [] { return std::vector<std::string>{"Add or Remove Buttons"}; });
    AddItemClicked("Add or Remove Buttons", [] { return RowPoint(InnermostPopup(), "Add or Remove Buttons"); });
    // Just the bar's own name comes before Customize..., where a docked bar's menu names each bar
    // with a chevron in its row.
    AddMenuShows("Add or Remove Buttons", [name] { return std::vector<std::string>{name, "Customize..."}; });
    if (FloatingOption(action.c % 2) == FloatingOption::kCustomize) {
        AddItemClicked("Customize...", [] { return RowPoint(InnermostPopup(), "Customize..."); });
        AddCommandsRan([] { return std::vector<UINT>{ID_BARS_CUSTOMIZE}; });
        return;
    }
    AddButtonsListUsed(pBar, action, false, false);
}

void CBarsUser::AddButtonsListUsed(CZUDPToolBar* pBar, const Action& action, bool bDocked, bool bKeys)
{
    // Shared by the chevron and the floating options, both of which have opened the menu that
    // names the bars. It opens the bar's list, switches one button on or off, checks the bar on
    // the screen and closes everything again.
    auto expected = m_pExpected;
    const std::string name = NameOf(*pBar);
    if (bKeys)
        AddItemByKeys(name, VK_RIGHT);
    else
        AddItemClicked(name + "'s entry", [name] { return RowPoint(InnermostPopup(), name); });
    // The list: a row for every button of the bar, checked while it shows.
    m_input.Expect(name + "'s list shows its buttons", [this, pBar, name] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        // Wants the names without any suffix, so a greyed row in this list would fail the
        // comparison. Reset Toolbar comes last.
        std::vector<std::string> wanted;
        for (CZUDPToolbarButton* pButton : ListedButtons(*pBar))
            wanted.push_back(ListName(*pButton));
        wanted.push_back("Reset Toolbar");
        m_app.Check(RowTexts(pPopup) == wanted,
                    name + "'s list shows " + Joined(RowTexts(pPopup)) + ", not " + Joined(wanted));
    });
    m_input.Row("the row to click", [pBar, action, expected] {
        const std::vector<CZUDPToolbarButton*> listed = ListedButtons(*pBar);
        // A docked bar's list, from its chevron, offers every button but
        // the one the chevron stands for; the user leaves at least one
        // shown.
        expected->index = listed.empty() ? -1 : int(size_t(action.b) % listed.size());
        expected->text = expected->index >= 0 ? ListName(*listed[size_t(expected->index)]) : "";
        expected->nBefore = expected->index >= 0 && listed[size_t(expected->index)]->visible ? 1 : 0;
        // Keeps the place of the frame for a floating bar and of the bar itself for a docked one.
        // The later comparison of sizes uses it for the floating case.
        expected->rect = trovtest::WindowRectOf(pBar->GetParentMiniFrame(TRUE) != nullptr
                                                    ? static_cast<CWnd&>(*pBar->GetParentMiniFrame(TRUE))
                                                    : static_cast<CWnd&>(*pBar));
    });
    if (bKeys)
        AddRowByKeys([expected] { return expected->text; });
    else
        AddItemClicked("the row", [expected] { return RowPoint(InnermostPopup(), expected->text); });
    m_input.Expect("the button shown or hidden", [this, pBar, expected, bDocked, name] {
        // Made again instead of kept, since the click may have changed the bar. The index still
        // fits because buttons that are switched off stay in this list.
        const std::vector<CZUDPToolbarButton*> listed = ListedButtons(*pBar);
        if (expected->index < 0 || expected->index >= int(listed.size()))
            return;
        const CZUDPToolbarButton* pButton = listed[size_t(expected->index)];
        const bool bShown = pButton->visible != FALSE;
        // One click must turn the state over, so the check is the same for showing and hiding.
        m_app.Check(bShown != (expected->nBefore == 1), expected->text + (bShown ? " still shows" : " is still hidden"));
        // As the user sees the bar: a hidden button is not on it; a
        // floating bar, whose row has room for every button, shows one
        // shown again, and its frame grows or shrinks with it.
        m_app.Check(bShown || ButtonPoint(*pBar, pButton) == kNowhere, expected->text + " is hidden but the bar shows it");
        if (!bDocked && pBar->GetParentMiniFrame(TRUE) != nullptr) {
            const CRect rect = trovtest::WindowRectOf(*pBar->GetParentMiniFrame(TRUE));
            m_app.Check(!bShown || !pButton->Rect().IsRectEmpty(), expected->text + " shows again but has no place on the floating bar");
            // Compares areas, not widths, because the frame may break its row differently and
            // become narrower but taller. It has to grow with a button shown and shrink with one
            // hidden.
            const long nBefore = expected->rect.Width() * expected->rect.Height(), nNow = rect.Width() * rect.Height();
            m_app.Check(bShown ? nNow > nBefore : nNow < nBefore,
                        "the floating " + name + " lies at " + trovtest::RectText(rect) + " after " + expected->text +
                            (bShown ? " showed again" : " was hidden") + ", at " + trovtest::RectText(expected->rect) +
                            " before");
        }
        // A row of this list is a switch: the list has to stay so that several buttons can be
        // changed. The Escapes that follow count on it.
        m_app.Check(RowNamed(InnermostPopup(), expected->text) != nullptr, "the list closed as a row was clicked");
    });
    // One Escape for each open level: the bar's list, the menu that names the bars, and the first
    // menu.
    m_input.Type("Escape", VK_ESCAPE);
    m_input.Type("Escape", VK_ESCAPE);
    m_input.Type("Escape", VK_ESCAPE);
    AddCommandsRan([] { return std::vector<UINT>(); });
}

// --- floating and docking

void CBarsUser::AddFloatToolbar(const Action& action)
{
    CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
    const std::string name = NameOf(*pBar);
    // Holds the point where the drag began. It is found when the cursor moves to the gripper, and
    // the later moves are measured from it, as the bar has left that place by then.
    auto grip = std::make_shared<CPoint>(kNowhere);
    m_input.MoveOnto(name + "'s gripper", [pBar, grip] { return *grip = GripPoint(*pBar); });
    m_input.Press(name + "'s gripper");
    // Pulled off its row at once, then carried to the place.
    m_input.MoveTo("the bar pulled off its row", [grip] { return *grip + CSize(0, 60); }, Wait::kTaken);
    const int nWhere = action.b % 4;
    // Or against the screen's right edge, beyond the frame, where its
    // buttons' menus and their submenus open to the left.
    const bool bScreenEdge = action.d % 4 == 3;
    const std::string where = bScreenEdge ? std::string("the screen's right edge") : kWheres[nWhere];
    // (The bar keeps its length as it floats: its right end comes near the
    // screen's edge when its gripper comes its length from it.)
    auto length = std::make_shared<long>(0);
    // Measured in a step of its own, while the bar is being dragged, and read by the moves after
    // it through the shared value.
    m_input.Row("the bar's length", [pBar, length] { *length = trovtest::WindowRectOf(*pBar).Width(); });
    for (int i = 1; i <= 3; ++i)
        m_input.MoveTo(where, [this, grip, nWhere, i, bScreenEdge, length] {
            const CPoint to = bScreenEdge ? CPoint(::GetSystemMetrics(SM_CXSCREEN) - *length, DocumentPoint(m_frame.View(), 0).y)
                                          : DocumentPoint(m_frame.View(), nWhere);
            // Each move goes a third further along the straight line: from x = 100 to 400 the
            // cursor passes 200 and 300 and ends at 400. Whole steps like these give the drag
            // several moves to follow instead of one jump.
            const CPoint from = *grip + CSize(0, 60);
            return CPoint(from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3);
        }, Wait::kTaken);
    m_input.Release(where);
    // Asks for both, as a bar that is hidden can still have a frame, and one that is visible may
    // have snapped back to a dock.
    m_input.Expect(name + " floats", [this, pBar, name] {
        m_app.Check(pBar->IsWindowVisible() && pBar->GetParentMiniFrame(TRUE) != nullptr,
                    name + " does not float (" + (pBar->IsWindowVisible() ? "docked" : "hidden") + ")");
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
}

void CBarsUser::AddDockToolbar(const Action& action)
{
    CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
    const std::string name = NameOf(*pBar);
    // An odd c docks the bar by a double click, which sends it back by itself; an even c carries
    // it to a side of the frame.
    if (action.c % 2 == 1) {
        m_input.MoveOnto(name + "'s caption", [pBar] { return CaptionPoint(*pBar); });
        // The two clicks come within the double-click time.
        m_input.Press(name + "'s caption", PrimaryMouseButton(), Wait::kTaken);
        m_input.Release(name + "'s caption", PrimaryMouseButton(), Wait::kTaken);
        m_input.Press(name + "'s caption", PrimaryMouseButton(), Wait::kTaken);
        m_input.Release(name + "'s caption");
    } else {
        auto from = std::make_shared<CPoint>(kNowhere);
        m_input.MoveOnto(name + "'s caption", [pBar, from] { return *from = CaptionPoint(*pBar); });
        m_input.Press(name + "'s caption");
        const int nSide = action.b % 4;
        // Four moves along a straight line to the side, measured from the point where the caption
        // was taken. The button stays down at the end, because the next row waits for the bar to
        // dock.
        for (int i = 1; i <= 4; ++i)
            m_input.MoveTo(kSides[nSide], [this, from, nSide, i] {
                const CPoint to = SidePoint(m_frame, nSide);
                return CPoint(from->x + (to.x - from->x) * i / 4, from->y + (to.y - from->y) * i / 4);
            }, Wait::kTaken);
        // A floating bar docks once it has rested over a dock site for the
        // dock delay.  At the left edge the Outlook bar lies, docked: a
        // toolbar brought there keeps floating (what the product does), so
        // the user holds it there for a while and lets go.
        auto bStaysFloating = std::make_shared<bool>(false);
        // Decides when the drag has arrived, as an earlier action may have moved or hidden the
        // Outlook bar. The answer is shared with the check after the release.
        m_input.Row("the bar held there until it docks", [this, pBar, nSide, bStaysFloating] {
            *bStaysFloating = nSide == 2 && LeftEdgeHoldsTheOutlookBar();
            if (*bStaysFloating) {
                // The difference of two tick counts is taken in unsigned arithmetic and so stays
                // right even if the counter starts again from 0 in between.
                const DWORD dwSince = ::GetTickCount();
                m_app.NextWhen("three times the dock delay", [dwSince] { return ::GetTickCount() - dwSince > 3 * g_dockDelay; });
                return;
            }
            // The button is still held here. It is let go after the bar has docked, so the release
            // does not cut the wait short and leave the bar floating.
            m_app.NextWhen("the bar docked", [pBar] { return pBar->GetParentMiniFrame(TRUE) == nullptr; });
        });
        m_input.Release(kSides[nSide]);
        m_input.Expect(name + " docked, or floating at the left edge", [this, pBar, name, bStaysFloating] {
            // The two outcomes are opposite, so the check follows the answer noted before the
            // release and does not accept either one.
            if (*bStaysFloating)
                m_app.Check(pBar->IsWindowVisible() && pBar->GetParentMiniFrame(TRUE) != nullptr,
                            name + " brought onto the Outlook bar at the left edge did not float on");
            else
                m_app.Check(pBar->IsWindowVisible() && pBar->GetParentMiniFrame(TRUE) == nullptr, name + " still floats");
        });
        AddCommandsRan([] { return std::vector<UINT>(); });
        return;
    }
    // Reached by the double click alone, as the drag has its own check and returns above.
    m_input.Expect(name + " docked", [this, pBar, name] {
        m_app.Check(pBar->IsWindowVisible() && pBar->GetParentMiniFrame(TRUE) == nullptr, name + " still floats");
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
}

// The Outlook bar is docked at the frame's left edge, where a toolbar
// dragged to the left side comes: shown, or hidden by the program (its
// place in the left dock is kept, and a toolbar does not dock there
// either).
bool CBarsUser::LeftEdgeHoldsTheOutlookBar()
{
    // Answers for the point the drag aims at: the Outlook bar must be docked, on the left, and its
    // rectangle must hold SidePoint number 2. If it lies elsewhere, the toolbar is expected to
    // dock at the left as at any other side.
    CZUDPOutlookBar& outlook = m_frame.Outlook();
    // (Where the Outlook bar lies, not what the system finds there: the
    // floating frame dragged there lies over it.)
    return outlook.GetParentMiniFrame(TRUE) == nullptr &&
           (outlook.GetBarStyle() & CBRS_ALIGN_LEFT) != 0 &&
           trovtest::WindowRectOf(outlook).PtInRect(SidePoint(m_frame, 2)) != FALSE;
}

// --- tear-off

void CBarsUser::AddTearOff(const Action& action)
{
    const bool bPalette = action.a % 2 == 1;
    const std::string name = bPalette ? "the colour palette" : "the Format menu";
    if (bPalette) {
        m_input.MoveOnto("Font Colour's arrow", [this] { return ArrowPoint(m_frame.Format(), m_frame.ColourButton()); });
        m_input.Click("Font Colour's arrow");
    } else {
        m_input.MoveOnto("Format", [this] { return ButtonPoint(m_frame.MenuBar(), m_frame.MenuBar().GetButtonAt(3)); });
        m_input.Click("Format");
    }
    // Where the caption was pressed. It is kept because the popup may be gone as soon as the bar
    // tears off, and the moves after that still start from this point.
    auto caption = std::make_shared<CPoint>(kNowhere);
    m_input.MoveOnto(name + "'s tear-off caption", [caption] {
        // The caption is drawn by the popup itself, not by its bar of rows, so its rectangle is
        // turned to the screen from the popup's own client area.
        CZUDPPopupMenu* pPopup = InnermostPopup();
        *caption = pPopup != nullptr ? SeenPoint(*pPopup, pPopup->m_rectTearOffCaption) : kNowhere;
        return *caption;
    });
    m_input.Press(name + "'s tear-off caption");
    // Off the caption, the bar torn off follows the mouse in a loop of its
    // own until the button comes up.
    m_input.MoveTo("off the caption", [caption] { return *caption + CSize(0, 30); }, Wait::kTaken);
    const int nWhere = action.b % 4;
    for (int i = 1; i <= 3; ++i)
        m_input.MoveTo(kWheres[nWhere], [this, caption, nWhere, i] {
            const CPoint to = DocumentPoint(m_frame.View(), nWhere);
            // Starts from where the first move ended, 30 pixels below the caption, and goes to the
            // place in three equal parts.
            const CPoint from = *caption + CSize(0, 30);
            return CPoint(from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3);
        }, Wait::kTaken);
    m_input.Release(kWheres[nWhere]);
    m_input.Expect("the torn-off bar floats", [this, action, name] {
        // The bar is looked for by its kind after the release. It must be visible and have a mini
        // frame around it.
        CZUDPToolBar* pBar = TornOffBar(action.a);
        m_app.Check(pBar != nullptr, name + " left no bar");
        if (pBar != nullptr)
            m_app.Check(pBar->GetParentMiniFrame(TRUE) != nullptr, name + "'s bar does not float");
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
}

void CBarsUser::AddTornOffUse(const Action& action)
{
    auto expected = m_pExpected;
    const bool bColours = action.a % 2 == 1;
    m_input.Row("the button", [this, action, expected] {
        CZUDPToolBar* pBar = TornOffBar(action.a);
        std::vector<int> buttons;
        for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i) {
            const CZUDPToolbarButton* pButton = pBar->GetButtonAt(i);
            auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pButton);
            // On a colour bar just the real colours count: Automatic, More Colours and previews
            // would need checks of their own. On the Format bar, where no button is a colour cell,
            // separators and greyed buttons are what is left out.
            if (pButton->IsSeparator() || Greyed(pButton) || (pCell != nullptr && (!pCell->IsColorCell() || pCell->isPreview)))
                continue;
            if (ButtonPoint(*pBar, pButton) != kNowhere)
                buttons.push_back(i);
        }
        // b counts among the buttons that can be pressed now, as for a docked toolbar; -1 says
        // there is none.
        expected->index = buttons.empty() ? -1 : buttons[size_t(action.b) % buttons.size()];
        expected->hWnd = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
        const CZUDPToolbarButton* pButton = expected->index >= 0 ? pBar->GetButtonAt(expected->index) : nullptr;
        auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pButton);
        // A colour bar runs its own command, whichever colour.
        auto* pColours = DYNAMIC_DOWNCAST(CZUDPColorBar, pBar);
        // Every cell of a colour bar is expected to run the bar's command, not one of its own. For
        // the Format bar the command is that of the button pressed.
        expected->commands = {pColours != nullptr ? pColours->commandId : pButton != nullptr ? pButton->commandId : 0u};
        expected->nBefore = pCell != nullptr ? int(pCell->color) : 0;
    });
    m_input.MoveOnto("the button", [this, action, expected] {
        // The bar is looked up again instead of keeping the pointer from the step before.
        CZUDPToolBar* pBar = TornOffBar(action.a);
        return pBar != nullptr && expected->index >= 0 ? ButtonPoint(*pBar, pBar->GetButtonAt(expected->index))
                                                       : kNowhere;
    });
    m_input.Click("the button");
    AddCommandsRan([expected] { return expected->commands; });
    // Choosing a colour on the torn-off bar must also reach the Font Colour button on the toolbar,
    // which is what this compares.
    if (bColours)
        m_input.Expect("the colour chosen", [this, expected] {
            const COLORREF colour = m_frame.ColourButton()->GetColor();
            m_app.Check(colour == COLORREF(expected->nBefore),
                        "Font Colour shows " + trovtest::HexText(colour, 6) + ", not " +
                            trovtest::HexText(COLORREF(expected->nBefore), 6));
        });
}

// --- the menu bar and the context menu

void CBarsUser::AddMenuBarMouse(const Action& action)
{
    // The title's number serves twice, for the words and rows in MenuTitles and for the button on
    // the menu bar.
    const size_t iTitle = size_t(action.b) % MenuTitles().size();
    const MenuTitle& title = MenuTitles()[iTitle];
    auto titlePoint = [this, iTitle] { return ButtonPoint(m_frame.MenuBar(), m_frame.MenuBar().GetButtonAt(int(iTitle))); };
    m_input.MoveOnto(title.title, titlePoint);
    m_input.Click(title.title);
    // An item's update handler greys it; Ruler shows checked while the
    // ruler shows (its row's state).
    AddMenuShows(std::string(title.title) + "'s menu", [this, &title] { return RowsAsShown(m_frame, title.items); });
    // Recognises the View menu by its first item. The check mark is looked at as the menu shows,
    // and compared with whether the program's ruler is visible at that moment.
    if (title.items.front().id == ID_BARS_RULER)
        m_input.Expect("Ruler checked as the ruler shows", [this] {
            const CZUDPToolbarButton* pRow = RowNamed(InnermostPopup(), "Ruler");
            const bool bChecked = pRow != nullptr && (pRow->style & TBBS_CHECKED) != 0;
            m_app.Check(bChecked == (m_frame.RulerShown() != FALSE),
                        std::string("Ruler ") + (bChecked ? "checked" : "unchecked") + " while the ruler " +
                            (m_frame.RulerShown() ? "shows" : "is hidden"));
        });
    const Close close = CloseOf(action.act, action.d);
    if (close == Close::kTitleAgain) {
        // Two clicks close together on the same spot are a double click for Windows; a pause keeps
        // the second a click of its own. The cursor has not moved, so no new point is needed.
        m_input.Pause();
        m_input.Click(std::string(title.title) + " again");
        AddCommandsRan([] { return std::vector<UINT>(); });
        return;
    }
    // (a % 3 == 2: the item is chosen by the keys in the menu the mouse
    // opened.)
    AddMenuClosed(close == Close::kChosenByMouse && action.a % 3 == 2 ? Close::kChosenByKeys : close,
                  ChoiceOf(ItemAt(title.items, action.c)));
    // The other ways leave no title selected by Escape, so they need nothing more.
    if (close != Close::kEscape)
        return;
    // The menu closed by Escape leaves its title selected for the keys:
    // Down opens it again.
    if (action.a % 2 == 1) {
        // Opens the menu from the keyboard out of the state that Escape left behind. The rows are
        // checked a second time, since the menu is built anew.
        m_input.Type("Down", VK_DOWN);
        AddMenuShows(std::string(title.title) + "'s menu, opened again by Down",
                     [this, &title] { return RowsAsShown(m_frame, title.items); });
        m_input.Type("Escape", VK_ESCAPE);
    }
    // Counts up with the Escapes before it: the first closed the menu, the one after Down closed
    // it again, and this last one takes the selection off the title.
    m_input.Type("Escape", VK_ESCAPE);
}

void CBarsUser::AddMenuBarKeys(const Action& action)
{
    const size_t iTitle = size_t(action.b) % MenuTitles().size();
    const MenuTitle& title = MenuTitles()[iTitle];
    // Three ways to the same menu: the letter held with Alt, Alt and then the letter, or F10 and
    // the arrows. The check after them does not depend on which was used.
    switch (action.d % 3) {
    case 0:
        m_input.Chord(std::string("Alt+") + char(title.letter), VK_MENU, title.letter);
        break;
    case 1:
        m_input.Type("Alt", VK_MENU);
        m_input.Type(std::string(1, char(title.letter)), title.letter);
        break;
    default:
        m_input.Type("F10", VK_F10);
        // F10 is taken to select the first title, so the number of Right keys equals the title's
        // number: none for File, three for Format. Down then opens the menu.
        for (size_t i = 0; i < iTitle; ++i)
            m_input.Type("Right", VK_RIGHT);
        m_input.Type("Down", VK_DOWN);
        break;
    }
    AddMenuShows(std::string(title.title) + "'s menu", [this, &title] { return RowsAsShown(m_frame, title.items); });
    const Close close = CloseOf(action.act, action.c);
    // Counts among the enabled items, so Enter has a command to run; for the Edit menu the greyed
    // Undo is passed over.
    AddMenuClosed(close, ChoiceOf(EnabledItemAt(title.items, action.a)));
    // After Escape has closed the menu its title stays selected; the second Escape leaves the menu
    // bar.
    if (close == Close::kEscape)
        m_input.Type("Escape", VK_ESCAPE);
}

void CBarsUser::AddContextMouse(const Action& action)
{
    // Prefers the upper left of the window, so the menu has room to open down and to the right.
    // The click is made with the right button.
    m_input.MoveOnto("the document window", [this] { return SeenDocumentPoint(m_frame.View(), 1); });
    m_input.Click("the document window", VK_RBUTTON);
    AddMenuShows("the context menu", [this] { return RowsAsShown(m_frame, ContextItems()); });
    const Close close = CloseOf(action.act, action.d);
    // By the mouse a greyed item may be picked as well, and AddMenuClosed then expects nothing to
    // run. By the keys just enabled ones are picked.
    AddMenuClosed(close, ChoiceOf(close == Close::kChosenByKeys ? EnabledItemAt(ContextItems(), action.c)
                                                                : ItemAt(ContextItems(), action.c)));
}

void CBarsUser::AddContextKeys(const Action& action)
{
    m_input.MoveOnto("the document window", [this] { return SeenDocumentPoint(m_frame.View(), 3); });
    // The left click first gives the document window the keyboard focus, as both Shift+F10 and the
    // menu key are meant for the window that has it.
    m_input.Click("the document window");
    if (action.a % 2 == 0)
        m_input.Chord("Shift+F10", VK_SHIFT, VK_F10);
    else
        m_input.Type("the menu key", VK_APPS);
    AddMenuShows("the context menu", [this] { return RowsAsShown(m_frame, ContextItems()); });
    AddMenuClosed(CloseOf(action.act, action.d), ChoiceOf(EnabledItemAt(ContextItems(), action.c)));
}

// --- the Outlook bar and the task pane

void CBarsUser::AddOutlookPage(const Action& action)
{
    const std::string page = kOutlookPages[action.b % 4];
    // The point is looked up by the page's name, not by a number fixed now, because pages can be
    // removed and the ones behind them move up.
    m_input.MoveOnto("the page " + page, [this, page] { return OutlookPagePointNamed(page); });
    m_input.Click("the page " + page);
    m_input.Expect("the page shows", [this, page] {
        const std::string shown = OutlookPageShown();
        m_app.Check(shown == page, "the Outlook bar shows " + shown + ", not " + page);
    });
    // Changing the page is the bar's own affair and must not run one of the program's commands.
    AddCommandsRan([] { return std::vector<UINT>(); });
}

void CBarsUser::AddOutlookChevron(const Action& action)
{
    auto expected = m_pExpected;
    CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
    m_input.Row("the page buttons stacked", [pWnd, expected] {
        // A negative count is read as every page being stacked, so the number of pages is taken
        // instead. Without this, the comparison with one more or one fewer would start from a
        // wrong number.
        expected->nBefore = pWnd->GetShownButtonCount() < 0 ? pWnd->GetTabCount() : pWnd->GetShownButtonCount();
    });
    m_input.MoveOnto("the Outlook bar's chevron", [this] { return OutlookChevronPoint(m_frame.Outlook()); });
    m_input.Click("the Outlook bar's chevron");
    m_input.Expect("the chevron's menu shows", [this] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        m_app.Check(pPopup != nullptr, "the Outlook bar's chevron opened nothing");
        if (pPopup == nullptr)
            return;
        const std::vector<std::string> rows = RowTexts(pPopup);
        // Compares the first 24 characters, up to and including the first full stop, so further
        // dots or a greyed suffix do not matter. This row has to be the last.
        m_app.Check(!rows.empty() && rows.back().compare(0, 24, "Navigation Pane Options.") == 0,
                    "the Outlook bar's chevron menu shows " + Joined(rows));
    });
    const OutlookChoice choice = OutlookChoice(action.c % 4);
    const std::string page = kOutlookPages[action.b % 4];
    // (d odd: the row is reached by the keys.)
    const bool bKeys = action.d % 2 == 1;
    switch (choice) {
    case OutlookChoice::kShowMore:
    case OutlookChoice::kShowFewer: {
        const bool bMore = choice == OutlookChoice::kShowMore;
        const std::string item = bMore ? "Show More Buttons" : "Show Fewer Buttons";
        if (bKeys)
            AddItemByKeys(item);
        else
            AddItemClicked(item, [item] { return RowPoint(InnermostPopup(), item); });
        m_input.Expect("the page buttons stacked", [this, pWnd, expected, bMore] {
            const int nShown = pWnd->GetShownButtonCount() < 0 ? pWnd->GetTabCount() : pWnd->GetShownButtonCount();
            // One use of the row changes the stack by exactly one button. CanDo has made sure that
            // there is one to add or to take away.
            m_app.Check(nShown == expected->nBefore + (bMore ? 1 : -1),
                        "the Outlook bar stacks " + std::to_string(nShown) + " page buttons, had " +
                            std::to_string(expected->nBefore));
        });
        break;
    }
    // CanDo lets this through just for a page that has no button or icon in sight, so the menu is
    // the way to reach it.
    case OutlookChoice::kPage:
        if (bKeys)
            AddItemByKeys(page);
        else
            AddItemClicked(page, [page] { return RowPoint(InnermostPopup(), page); });
        m_input.Expect("the page shows", [this, page] {
            const std::string shown = OutlookPageShown();
            m_app.Check(shown == page, "the Outlook bar shows " + shown + ", not " + page);
        });
        break;
    case OutlookChoice::kEscape:
        m_input.Type("Escape", VK_ESCAPE);
        break;
    }
    AddCommandsRan([] { return std::vector<UINT>(); });
}

void CBarsUser::AddTaskPage(const Action& action)
{
    const std::string page = kTaskPages[action.b % 3];
    m_input.MoveOnto("the task pane's pages button",
                     [this] { return TaskBarPoint(m_frame.Tasks(), TaskPagesButton(m_frame.Tasks())); });
    m_input.Click("the task pane's pages button");
    // The menu is compared with the pages the program lists now, so a page removed earlier in the
    // run must be gone from the menu too.
    AddMenuShows("the pages menu", [this] { return m_frame.TaskPageNames(); });
    // (c odd: the page is reached by the keys.)
    if (action.c % 2 == 1)
        AddItemByKeys(page);
    else
        AddItemClicked(page, [page] { return RowPoint(InnermostPopup(), page); });
    m_input.Expect("the page shows", [this, page] {
        const std::string shown = TaskPageShown();
        m_app.Check(shown == page, "the task pane shows " + shown + ", not " + page);
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
}

std::string CBarsUser::TaskPageShown()
{
    // Turns the pane's active number into a name through the program's list, which is safe against
    // an index outside it: the answer is then "none", and the comparison fails with a readable
    // message.
    const std::vector<std::string> pages = m_frame.TaskPageNames();
    const int iActive = m_frame.Tasks().GetActivePage();
    return iActive >= 0 && iActive < int(pages.size()) ? pages[size_t(iActive)] : "none";
}

std::string CBarsUser::OutlookPageShown()
{
    const std::vector<std::string> pages = m_frame.OutlookPageNames();
    CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
    // Without a window there is no active page; -1 leads to "none" by the same test as an index
    // beyond the list.
    const int iActive = pWnd != nullptr ? pWnd->GetActiveTabIndex() : -1;
    return iActive >= 0 && iActive < int(pages.size()) ? pages[size_t(iActive)] : "none";
}

CPoint CBarsUser::OutlookPagePointNamed(const std::string& page)
{
    const std::vector<std::string> pages = m_frame.OutlookPageNames();
    // The place in the program's list is used as the page's number in the Outlook bar, so the two
    // must keep the same order. A page that was removed gives kNowhere.
    const auto it = std::find(pages.begin(), pages.end(), page);
    return it != pages.end() ? OutlookPagePoint(m_frame.Outlook(), int(it - pages.begin())) : kNowhere;
}

void CBarsUser::AddTaskHistory(bool bForward)
{
    auto expected = m_pExpected;
    const std::string name = bForward ? "Forward" : "Back";
    m_input.Row("the page it goes to", [this, expected, bForward] {
        // Reads the target from the pane's history before the click: one place back or forward
        // from the present one. With the history 0, 2, 1 and the position at 2, Back must lead to
        // page 2. Outside the history the index becomes -1.
        CZUDPTasksPane& pane = m_frame.Tasks();
        const int iTo = pane.GetHistoryPosition() + (bForward ? 1 : -1);
        expected->index = iTo >= 0 && iTo < int(pane.GetHistory().GetSize()) ? pane.GetHistory()[iTo] : -1;
    });
    m_input.MoveOnto(name, [this, bForward] {
        return TaskBarPoint(m_frame.Tasks(),
                            TaskBarButton(m_frame.Tasks(), bForward ? ID_ZUDP_TASKS_FORWARD : ID_ZUDP_TASKS_BACK));
    });
    m_input.Click(name);
    m_input.Expect("the page shows", [this, expected, name] {
        // Compares page numbers here, since the history itself holds numbers.
        const int nActive = m_frame.Tasks().GetActivePage();
        m_app.Check(nActive == expected->index, name + " went to page " + std::to_string(nActive) + ", not " +
                                                    std::to_string(expected->index));
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
}

// ---------------------------------------------------------------------------
// What the user opened, the bars menu, presses on edges and the program's
// own events

namespace {

// The library's popup of a window, shown, or null.
CZUDPPopupMenu* ShownPopup(HWND hWnd)
{
    // Made for handles kept from an earlier step. A menu that has closed since gives null, as does
    // a window that is no popup menu, for instance the frame of a floating toolbar.
    if (!::IsWindow(hWnd) || !::IsWindowVisible(hWnd))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hWnd));
}

// A point one pixel outside an edge of a rectangle (bOut) or on its last
// pixel inside, at a spot along it: near its start, its middle, near its
// end.
CPoint EdgePoint(const CRect& rect, Edge edge, bool bOut, int nSpot)
{
    auto along = [nSpot](long from, long to) {
        // Near the start or end means 8 pixels in, or a quarter of the length for short sides.
        // From 100 to 300 the spots are 108, 200 and 291; on a side 12 long the first is 3 pixels
        // in.
        const long n = to - from;
        return nSpot == 0 ? from + std::min<long>(8, n / 4) : nSpot == 2 ? to - 1 - std::min<long>(8, n / 4) : from + n / 2;
    };
    // The right and bottom of a Windows rectangle are already one past its last pixel. So outside
    // is the value itself there and inside is one less, while on the left and top it is the other
    // way about.
    switch (edge) {
    case Edge::kTop:
        return CPoint(along(rect.left, rect.right), bOut ? rect.top - 1 : rect.top);
    case Edge::kBottom:
        return CPoint(along(rect.left, rect.right), bOut ? rect.bottom : rect.bottom - 1);
    case Edge::kLeft:
        return CPoint(bOut ? rect.left - 1 : rect.left, along(rect.top, rect.bottom));
    case Edge::kRight:
        return CPoint(bOut ? rect.right : rect.right - 1, along(rect.top, rect.bottom));
    }
    return kNowhere;
}

// A point of an edge one pixel out that lies over another of the open
// popups' items (a submenu's over its menu; off a submenu's items, on its
// frame, a point over its menu's items below it), not over the row that
// opened the popup; or nowhere.
CPoint EdgePointOverAnotherPopup(const CRect& rect, Edge edge, HWND hPopup)
{
    CZUDPPopupMenu* pPopup = ShownPopup(hPopup);
    const bool bAcross = edge == Edge::kTop || edge == Edge::kBottom;
    const long from = bAcross ? rect.left : rect.top, to = bAcross ? rect.right : rect.bottom;
    // Walks along the edge two pixels at a time, leaving out the corners, and stops at the first
    // point that lies on a row of another open popup.
    for (long at = from + 2; at < to - 2; at += 2) {
        const CPoint pt = bAcross ? CPoint(at, edge == Edge::kTop ? rect.top - 1 : rect.bottom)
                                  : CPoint(edge == Edge::kLeft ? rect.left - 1 : rect.right, at);
        for (CZUDPPopupMenu* pOther : ShownPopups()) {
            CZUDPPopupMenuBar* pBar = pOther->GetMenuBar();
            if (pOther == pPopup || !IsLiveWindow(pBar))
                continue;
            CRect rectItems;
            pBar->GetClientRect(&rectItems);
            pBar->ClientToScreen(&rectItems);
            CPoint ptBar = pt;
            pBar->ScreenToClient(&ptBar);
            // Asks for a row just inside the bar's client area; HitTest wants the point in the
            // bar's own coordinates, so it is converted first.
            const int iHit = rectItems.PtInRect(pt) ? pBar->HitTest(ptBar) : -1;
            // The row that opened this popup is not wanted: a press there is a case of its own,
            // with another result.
            if (iHit >= 0 && (pPopup == nullptr || pBar->GetButtonAt(iHit) != pPopup->m_pParentBtn))
                return pt;
        }
    }
    return kNowhere;
}

// What lies under a point the user presses, as the press will find it.
enum class Under { kItsOwnFrame, kItsItemsFrame, kItsOpener, kAnotherPopup, kDocument, kPlainButton, kElse };
struct PressTarget {
    // Starts as the answer for everything not recognised. For that answer AddEdgePress asks the
    // least, namely that at most one command ran.
    Under under = Under::kElse;
    // Stays 0 when there is no command to expect, also for a row of another popup that opens a
    // submenu.
    UINT command = 0;   // of a plain button, or of another popup's row the press goes to
    std::string words;
};

PressTarget WhatIsUnder(CPoint pt, HWND hOpen, CBarsFrame& frame)
{
    PressTarget target;
    // The topmost window at the point decides what a press will hit. The tests below go from the
    // nearest to the farthest: what is open, other popups, the document window, the toolbars,
    // anything else.
    const HWND hUnder = ::WindowFromPoint(pt);
    auto isIn = [hUnder](HWND hWnd) { return hWnd != nullptr && (hUnder == hWnd || ::IsChild(hWnd, hUnder)); };
    CZUDPPopupMenu* pOpen = ShownPopup(hOpen);
    // A popup's items' bar takes a press off its items for the popup under
    // the point that opened it, whose row there takes it.
    auto ancestorRow = [pt, pOpen](UINT& command) {
        // Climbs from the open popup through the menus it came from and stops at the first whose
        // rows' area holds the point. The result is the row's text, "no row" for a gap between
        // rows, and empty when no such menu lies there. The command goes out through the
        // parameter.
        for (CZUDPPopupMenu* pOther = pOpen != nullptr ? pOpen->FindParentMenu() : nullptr; pOther != nullptr;
             pOther = pOther->FindParentMenu()) {
            CZUDPPopupMenuBar* pBar = pOther->GetMenuBar();
            CRect rect;
            pBar->GetClientRect(&rect);
            pBar->ClientToScreen(&rect);
            if (!rect.PtInRect(pt))
                continue;
            CPoint ptBar = pt;
            pBar->ScreenToClient(&ptBar);
            const int iHit = pBar->HitTest(ptBar);
            const CZUDPToolbarButton* pRow = iHit >= 0 ? pBar->GetButtonAt(iHit) : nullptr;
            command = pRow != nullptr && !pRow->IsKindOf(RUNTIME_CLASS(CZUDPToolbarMenuButton)) ? pRow->commandId : 0;
            return pRow != nullptr ? ShownText(pRow->text) : std::string("no row");
        }
        return std::string();
    };
    // Inside the open window there are three answers: its rows or border, the margin around the
    // rows, and that margin where it lies over a row of the menu it came from.
    if (isIn(hOpen)) {
        CZUDPPopupMenuBar* pItems = pOpen != nullptr ? pOpen->GetMenuBar() : nullptr;
        if (pItems != nullptr && hUnder == pItems->GetSafeHwnd()) {
            CRect rect;
            pItems->GetClientRect(&rect);
            pItems->ClientToScreen(&rect);
            // The system found the bar at a point outside the bar's client area, so this is its
            // margin.
            if (!rect.PtInRect(pt)) {
                const std::string row = ancestorRow(target.command);
                if (!row.empty()) {
                    target.under = Under::kAnotherPopup;
                    target.words = "on its frame, over " + row + " of the menu it came from";
                    return target;
                }
                target.under = Under::kItsItemsFrame;
                target.words = "on its items' frame";
                return target;
            }
        }
        target.under = Under::kItsOwnFrame;
        target.words = "on what is open";
        return target;
    }
    // Any other popup in sight. The command is filled in just when that popup is one the open menu
    // came from and the point is on one of its rows.
    for (CZUDPPopupMenu* pOther : ShownPopups())
        if (isIn(pOther->GetSafeHwnd())) {
            target.under = Under::kAnotherPopup;
            const std::string row = ancestorRow(target.command);
            target.words = "over another popup " + Joined(RowTexts(pOther)) + (row.empty() ? "" : ", on " + row);
            return target;
        }
    if (isIn(frame.View().GetSafeHwnd())) {
        target.under = Under::kDocument;
        target.words = "over the document window";
        return target;
    }
    auto* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, CWnd::FromHandlePermanent(hUnder));
    // The rows' area of a popup is a toolbar by class as well, and is kept out here so that it is
    // not taken for a bar of the program.
    if (pBar != nullptr && DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, pBar) == nullptr) {
        CPoint ptBar = pt;
        pBar->ScreenToClient(&ptBar);
        const int iHit = pBar->HitTest(ptBar);
        CZUDPToolbarButton* pButton = iHit >= 0 ? pBar->GetButtonAt(iHit) : nullptr;
        // A press on the button that opened a menu closes the menu, which is why it is set apart
        // from other buttons.
        if (pButton != nullptr && pOpen != nullptr && pOpen->m_pParentBtn == pButton) {
            target.under = Under::kItsOpener;
            target.words = "over the button that opened it";
            return target;
        }
        // The tests of PlainButtons once more, for one button: what passes runs exactly one known
        // command when it is clicked.
        if (pButton != nullptr && !pButton->IsSeparator() && pButton != pBar->GetOverflowButton() &&
            !pButton->IsKindOf(RUNTIME_CLASS(CZUDPToolbarMenuButton)) && !pButton->HasEmbeddedControl() &&
            pButton->commandId >= ID_BARS_FIRST_COMMAND && pButton->commandId <= ID_BARS_LAST_COMMAND) {
            target.under = Under::kPlainButton;
            target.command = pButton->commandId;
            target.words = "over " + ShownText(pButton->text) + " of " + NameOf(*pBar);
            return target;
        }
        target.words = "over " + NameOf(*pBar);
        return target;
    }
    // Names the window by its class, so that a failure with an unexpected window can be understood
    // from the message.
    char name[64] = "";
    ::GetClassNameA(hUnder, name, sizeof name);
    target.words = std::string("over a window of the class ") + name;
    return target;
}

// The docked toolbar whose chevron shows, the first, or null.
CZUDPToolBar* ToolbarWithChevron(CBarsFrame& frame)
{
    for (CZUDPToolBar* pBar : frame.ToolBars())
        if (pBar->IsWindowVisible() && pBar->GetParentMiniFrame(TRUE) == nullptr && ShownChevron(*pBar) != nullptr)
            return pBar;
    return nullptr;
}

// The floating toolbar whose caption the user sees, the nth, or null.
CZUDPToolBar* FloatingWithCaption(CBarsFrame& frame, int n)
{
    // CanOpen and AddOpen pass the same n, so they mean the same bar as long as the set of
    // floating bars in sight does not change between them.
    std::vector<CZUDPToolBar*> bars;
    for (CZUDPToolBar* pBar : frame.ToolBars())
        if (pBar->IsWindowVisible() && CaptionPoint(*pBar) != kNowhere)
            bars.push_back(pBar);
    return bars.empty() ? nullptr : bars[size_t(n) % bars.size()];
}

// The bar the bars menu names by a row, or null.
CZUDPBaseControlBar* BarNamed(CBarsFrame& frame, const std::string& name)
{
    // Looks through each kind of bar the bars menu can name: toolbars, torn-off bars, the menu
    // bar, the Outlook bar and the task pane. The first whose name fits is returned, so names must
    // differ.
    std::vector<CZUDPBaseControlBar*> bars;
    for (CZUDPToolBar* pBar : frame.ToolBars())
        bars.push_back(pBar);
    for (CZUDPToolBar* pBar : frame.TornOffBars())
        bars.push_back(pBar);
    bars.push_back(&frame.MenuBar());
    bars.push_back(&frame.Outlook());
    bars.push_back(&frame.Tasks());
    for (CZUDPBaseControlBar* pBar : bars) {
        CString text;
        // Control bars are asked for their own name; for the others the window's text is the name.
        // Marks and shortcuts are removed from both, as they are from the menu's rows.
        if (auto* pControlBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pBar))
            pControlBar->GetBarName(text);
        else
            pBar->GetWindowText(text);
        if (ShownText(text) == name)
            return pBar;
    }
    return nullptr;
}

// Where the bars menu's right click goes, or nowhere.
CPoint BarsMenuPoint(CBarsFrame& frame, int a, int n)
{
    switch (a % 3) {
    case 0: {
        CZUDPToolBar* pBar = FloatingWithCaption(frame, n);
        return pBar != nullptr ? CaptionPoint(*pBar) : kNowhere;
    }
    case 1: {
        // Collects the docked bars whose gripper shows and takes the nth of them, going round. A
        // floating bar has no gripper point and does not get in.
        std::vector<CZUDPToolBar*> docked;
        for (CZUDPToolBar* pBar : frame.ToolBars())
            if (GripPoint(*pBar) != kNowhere)
                docked.push_back(pBar);
        return docked.empty() ? kNowhere : GripPoint(*docked[size_t(n) % docked.size()]);
    }
    default: {
        // Right of the titles.
        CZUDPMenuBar& bar = frame.MenuBar();
        if (!bar.IsWindowVisible() || bar.GetCount() == 0)
            return kNowhere;
        CRect rect;
        bar.GetClientRect(&rect);
        const CRect last = bar.GetButtonAt(bar.GetCount() - 1)->Rect();
        // Needs 24 free pixels after the last title, because 8 are kept clear on either side of
        // the rectangle aimed at. That leaves at least 8 pixels whose middle can be clicked.
        if (rect.right - last.right < 24)
            return kNowhere;
        return SeenPoint(bar, CRect(last.right + 8, rect.top, rect.right - 8, rect.bottom));
    }
    }
}

// The rows of the bars menu that name a bar (all but Customize...).
std::vector<std::string> BarRows(CZUDPPopupMenu* pPopup)
{
    // Leaves out the last, fixed row, so a number taken modulo the size of this list means a bar
    // each time.
    std::vector<std::string> rows;
    for (const CZUDPToolbarButton* pRow : Rows(pPopup))
        if (ShownText(pRow->text) != "Customize...")
            rows.push_back(ShownText(pRow->text));
    return rows;
}

} // namespace

void CBarsUser::AddBarsMenu(const Action& action)
{
    auto expected = m_pExpected;
    const std::string where = kBarsMenuPlaces[action.a % 3];
    m_input.MoveOnto(where, [this, action] { return BarsMenuPoint(m_frame, action.a, action.d); });
    m_input.Click(where, VK_RBUTTON);
    // The opening, the check and the use are separate methods because AddGoOn needs the use alone,
    // on a bars menu that was opened before the program's event.
    AddBarsMenuShows(where);
    AddBarsMenuUsed(action.b, action.c);
}

void CBarsUser::AddBarsMenuShows(const std::string& where)
{
    m_input.Expect("the bars menu shows", [this, where] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        m_app.Check(pPopup != nullptr, "a right click on " + where + " showed no menu");
        if (pPopup == nullptr)
            return;
        m_app.Check(OnTheScreen(*pPopup), "the bars menu lies off the screen");
        // Each toolbar, checked while it shows; Customize... last.
        const std::vector<std::string> rows = RowTexts(pPopup);
        // Torn-off bars and panes may be listed too, so the exact rows are not fixed: Customize...
        // must come last, and the loop below asks for each toolbar.
        m_app.Check(!rows.empty() && rows.back() == "Customize...", "the bars menu shows " + Joined(rows));
        for (CZUDPToolBar* pBar : m_frame.ToolBars()) {
            const CZUDPToolbarButton* pRow = RowNamed(pPopup, NameOf(*pBar));
            m_app.Check(pRow != nullptr, "the bars menu does not list " + NameOf(*pBar) + ": " + Joined(rows));
            if (pRow != nullptr)
                m_app.Check(((pRow->style & TBBS_CHECKED) != 0) == (pBar->IsBarVisible() != FALSE),
                            NameOf(*pBar) + (pBar->IsBarVisible() ? " shows" : " is hidden") + " but its row is " +
                                ((pRow->style & TBBS_CHECKED) != 0 ? "checked" : "unchecked"));
        }
    });
}

void CBarsUser::AddBarsMenuUsed(int nRow, int nClose)
{
    auto expected = m_pExpected;
    // A row chosen by the mouse or the keys shows or hides its bar;
    // Customize... runs its command; Escape closes the menu.
    const int nUse = nClose % 4;
    if (nUse == 3) {
        m_input.Type("Escape", VK_ESCAPE);
        AddCommandsRan([] { return std::vector<UINT>(); });
        return;
    }
    if (nUse == 2) {
        AddItemClicked("Customize...", [] { return RowPoint(InnermostPopup(), "Customize..."); });
        AddCommandsRan([] { return std::vector<UINT>{ID_BARS_CUSTOMIZE}; });
        return;
    }
    m_input.Row("the row to choose", [this, expected, nRow] {
        // The rows are read from the open menu, so the bar is picked from what the menu offers
        // now. Its state is noted before the choice, which will turn it over.
        const std::vector<std::string> rows = BarRows(InnermostPopup());
        expected->text = rows.empty() ? "" : rows[size_t(nRow) % rows.size()];
        CZUDPBaseControlBar* pBar = BarNamed(m_frame, expected->text);
        expected->hWnd = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
        expected->nBefore = pBar != nullptr && pBar->IsBarVisible() ? 1 : 0;
    });
    if (nUse == 0) {
        AddItemClicked("the bar's row", [expected] { return RowPoint(InnermostPopup(), expected->text); });
    } else {
        // (Down until the row is hot: the row is named when the menu shows.)
        for (int i = 0; i < 10; ++i)
            m_input.Row("Down typed, unless the bar's row is highlighted", [this, expected] {
                CZUDPPopupMenu* pPopup = InnermostPopup();
                CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
                const CZUDPToolbarButton* pHot = pBar != nullptr ? pBar->GetHotButtonObject() : nullptr;
                // The row's name is known just when the step runs, which is why the loop is
                // written out here instead of using AddItemByKeys with a fixed text.
                if (pPopup == nullptr || (pHot != nullptr && ShownText(pHot->text) == expected->text))
                    return;
                m_app.Check(m_input.Keyboard().Tap(VK_DOWN) != FALSE, "Down was not sent");
                m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
            });
        m_input.Type("Enter", VK_RETURN);
    }
    AddCommandsRan([] { return std::vector<UINT>(); });
    m_input.Expect("the bar shown or hidden", [this, expected] {
        // The bar is found by name again rather than by the handle, and its state must be the
        // opposite of the one noted.
        CZUDPBaseControlBar* pBar = BarNamed(m_frame, expected->text);
        m_app.Check(pBar != nullptr, "the bars menu's row " + expected->text + " names no bar of the program");
        if (pBar == nullptr)
            return;
        const bool bShown = pBar->IsBarVisible() != FALSE;
        m_app.Check(bShown != (expected->nBefore == 1),
                    expected->text + (bShown ? " still shows" : " is still hidden") + " after its row was chosen");
        // As the user sees it: a shown bar on the screen, a hidden one not.
        const bool bOnScreen = pBar->IsWindowVisible() &&
                               (pBar->GetParentMiniFrame(TRUE) == nullptr || pBar->GetParentMiniFrame(TRUE)->IsWindowVisible());
        // A second look, at the window and the frame around it: the bar's own flag could say shown
        // while its floating frame is still hidden.
        m_app.Check(bOnScreen == bShown, expected->text + (bShown ? " is shown but not on the screen"
                                                                   : " is hidden but on the screen"));
    });
}

// --- what the user opens, for a press on its edge or the program's event

void CBarsUser::AddOpen(Opened opened, const Action& action, bool bSubmenu)
{
    auto expected = m_pExpected;
    // Remembers the popup that has just opened and how many show. When a submenu follows it is
    // called again, and the later values replace the earlier, so the handle then means the
    // submenu.
    auto noteOpen = [this, expected](const std::string& what) {
        m_input.Expect(what + " shows", [this, expected, what] {
            CZUDPPopupMenu* pPopup = InnermostPopup();
            m_app.Check(pPopup != nullptr, what + " did not open");
            expected->hWnd = pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr;
            expected->nBefore = int(ShownPopups().size());
        });
    };
    switch (opened) {
    case Opened::kInsertMenu:
    case Opened::kShapesSubmenu:
        m_input.MoveOnto("Insert", [this] { return ArrowPoint(m_frame.Standard(), m_frame.InsertButton()); });
        m_input.Click("Insert");
        noteOpen("Insert's menu");
        // An early press wants the menu open but not yet its submenu, and passes bSubmenu as false
        // to stop here.
        if (opened == Opened::kShapesSubmenu && bSubmenu) {
            // The submenu opens once the cursor rested on its row.
            m_input.MoveOnto("Shapes", [] { return RowPoint(InnermostPopup(), "Shapes"); });
            m_input.Row("Shapes's submenu shows", [this] {
                m_app.NextWhen("Shapes's submenu", [] { return RowNamed(InnermostPopup(), "Line") != nullptr; });
            });
            noteOpen("Shapes's submenu");
        }
        return;
    case Opened::kPasteMenu:
        m_input.MoveOnto("Paste's arrow", [this] { return ArrowPoint(m_frame.Standard(), m_frame.PasteButton()); });
        m_input.Click("Paste's arrow");
        noteOpen("Paste's menu");
        return;
    case Opened::kPalette:
        m_input.MoveOnto("Font Colour's arrow", [this] { return ArrowPoint(m_frame.Format(), m_frame.ColourButton()); });
        m_input.Click("Font Colour's arrow");
        noteOpen("the palette");
        return;
    case Opened::kTitleMenu: {
        // Takes the title from d, whereas the actions on the menu bar take it from b. CanOpen,
        // AddGoOn and EventCommand use d in the same way and must stay with it.
        const size_t iTitle = size_t(action.d) % MenuTitles().size();
        const std::string title = MenuTitles()[iTitle].title;
        m_input.MoveOnto(title, [this, iTitle] {
            return ButtonPoint(m_frame.MenuBar(), m_frame.MenuBar().GetButtonAt(int(iTitle)));
        });
        m_input.Click(title);
        noteOpen(title + "'s menu");
        return;
    }
    case Opened::kContextMenu:
        m_input.MoveOnto("the document window", [this] { return SeenDocumentPoint(m_frame.View(), 1); });
        m_input.Click("the document window", VK_RBUTTON);
        noteOpen("the context menu");
        return;
    case Opened::kButtonsList: {
        m_input.MoveOnto("a chevron", [this] {
            // Looks for the first docked bar whose chevron shows when the step runs, as which bars
            // are short of room depends on the actions before.
            CZUDPToolBar* pBar = ToolbarWithChevron(m_frame);
            return pBar != nullptr ? ButtonPoint(*pBar, pBar->GetOverflowButton()) : kNowhere;
        });
        m_input.Click("a chevron");
        noteOpen("the chevron's menu");
        if (!bSubmenu)
            return;
        m_input.MoveOnto("Add or Remove Buttons", [] { return RowPoint(InnermostPopup(), "Add or Remove Buttons"); });
        // The wait is for a row that the submenu has and the first menu does not, Customize..., so
        // it ends when the submenu is the innermost popup.
        m_input.Row("Add or Remove Buttons's submenu shows", [this] {
            m_app.NextWhen("Add or Remove Buttons's submenu",
                           [] { return RowNamed(InnermostPopup(), "Customize...") != nullptr; });
        });
        noteOpen("Add or Remove Buttons's submenu");
        return;
    }
    case Opened::kPagesMenu:
        m_input.MoveOnto("the task pane's pages button",
                         [this] { return TaskBarPoint(m_frame.Tasks(), TaskPagesButton(m_frame.Tasks())); });
        m_input.Click("the task pane's pages button");
        noteOpen("the pages menu");
        return;
    case Opened::kOutlookMenu:
        m_input.MoveOnto("the Outlook bar's chevron", [this] { return OutlookChevronPoint(m_frame.Outlook()); });
        m_input.Click("the Outlook bar's chevron");
        noteOpen("the Outlook bar's chevron menu");
        return;
    case Opened::kFloatingFrame:
    case Opened::kDrag:
        m_input.Row("the floating toolbar", [this, expected, action] {
            // No popup opens here. The handle is that of the floating frame, the text is the bar's
            // name to find it by later, and the rectangle lets AddEdgePress see whether the frame
            // moved.
            CZUDPToolBar* pBar = FloatingWithCaption(m_frame, action.d);
            CZUDPMiniFrameWnd* pFrame = pBar != nullptr ? pBar->GetParentMiniFrame(TRUE) : nullptr;
            expected->hWnd = pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr;
            expected->text = pBar != nullptr ? NameOf(*pBar) : "";
            expected->rect = pFrame != nullptr ? trovtest::WindowRectOf(*pFrame) : CRect();
        });
        if (opened == Opened::kDrag) {
            // The drag is begun and left with the button down. AddGoOn has to finish it with the
            // release, after the program's event came in the middle.
            m_input.MoveOnto("the floating toolbar's caption", [this, expected] {
                CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, BarNamed(m_frame, expected->text));
                return pBar != nullptr ? CaptionPoint(*pBar) : kNowhere;
            });
            m_input.Press("the floating toolbar's caption");
            // Takes the place from the cursor itself, so the two small moves go on from where the
            // press was really made.
            auto from = std::make_shared<CPoint>();
            m_input.Row("where the drag began", [from] { ::GetCursorPos(from.get()); });
            m_input.MoveTo("the drag begun", [from] { return *from + CSize(12, 16); }, Wait::kTaken);
            m_input.MoveTo("the drag going on", [from] { return *from + CSize(24, 32); }, Wait::kTaken);
        }
        return;
    case Opened::kZoomList:
        m_input.MoveOnto("Zoom's drop button", [this] { return ZoomDropPoint(); });
        m_input.Click("Zoom's drop button");
        m_input.Expect("Zoom's list shows", [this] { m_app.Check(ZoomListShown(), "Zoom's list did not drop down"); });
        return;
    case Opened::kMenuBarKeys:
        m_input.Type("F10", VK_F10);
        m_input.Expect("the menu bar has the keys", [this] {
            // F10 opens no menu: it puts the focus on the menu bar, and that is what is tested
            // here and asked again later.
            m_app.Check(::GetFocus() == m_frame.MenuBar().GetSafeHwnd(), "F10 did not give the menu bar the keys");
        });
        return;
    case Opened::kBarsMenu:
        // The 2 stands for the menu bar among the places for a right click, as the bars menu is
        // opened just from there in this case. CanOpen uses the same number.
        m_input.MoveOnto("the menu bar", [this, action] { return BarsMenuPoint(m_frame, 2, action.d); });
        m_input.Click("the menu bar", VK_RBUTTON);
        noteOpen("the bars menu");
        return;
    case Opened::kCount:
        return;
    }
}

bool CBarsUser::CanOpen(Opened opened, const Action& action)
{
    // Each case asks what the matching case of AddOpen needs for its first click or key. A thing
    // added to one has to be added to the other, or actions are planned that cannot begin.
    switch (opened) {
    case Opened::kInsertMenu:
        return ButtonPoint(m_frame.Standard(), m_frame.InsertButton()) != kNowhere && !Greyed(m_frame.InsertButton());
    case Opened::kShapesSubmenu:
        // The other menu the program can give Insert has no Shapes row, so there is no submenu to
        // open while it is in use.
        return ButtonPoint(m_frame.Standard(), m_frame.InsertButton()) != kNowhere && !Greyed(m_frame.InsertButton()) &&
               !m_frame.InsertMenuReplaced();
    case Opened::kPasteMenu:
        return ButtonPoint(m_frame.Standard(), m_frame.PasteButton()) != kNowhere && !Greyed(m_frame.PasteButton());
    case Opened::kPalette:
        return ButtonPoint(m_frame.Format(), m_frame.ColourButton()) != kNowhere && !Greyed(m_frame.ColourButton());
    case Opened::kTitleMenu:
        return ButtonPoint(m_frame.MenuBar(),
                           m_frame.MenuBar().GetButtonAt(int(size_t(action.d) % MenuTitles().size()))) != kNowhere;
    case Opened::kContextMenu:
        return SeenDocumentPoint(m_frame.View(), 1) != kNowhere;
    case Opened::kButtonsList:
        // One docked bar with its chevron showing is enough. Add or Remove Buttons is expected in
        // its menu whatever the bar hides.
        return ToolbarWithChevron(m_frame) != nullptr;
    case Opened::kPagesMenu:
        return TaskBarPoint(m_frame.Tasks(), TaskPagesButton(m_frame.Tasks())) != kNowhere;
    case Opened::kOutlookMenu:
        return OutlookChevronPoint(m_frame.Outlook()) != kNowhere;
    case Opened::kFloatingFrame:
    case Opened::kDrag:
        return FloatingWithCaption(m_frame, action.d) != nullptr;
    case Opened::kZoomList:
        return ButtonPoint(m_frame.Format(), m_frame.ZoomBox()) != kNowhere && !Greyed(m_frame.ZoomBox());
    case Opened::kMenuBarKeys:
        return m_frame.MenuBar().IsWindowVisible() != FALSE;
    case Opened::kBarsMenu:
        return BarsMenuPoint(m_frame, 2, action.d) != kNowhere;
    case Opened::kCount:
        break;
    }
    return false;
}

// --- going on with what is open, as the screen shows it

void CBarsUser::AddGoOn(Opened opened, const Action& action, int nItem, Close close)
{
    // Continues from what AddOpen opened, after the press or the event may have closed it. The
    // first row finds out; the rows for using the menu are then run just if it is still open; the
    // checks at the end hold in either case.
    auto expected = m_pExpected;
    // What shows now decides what the user can still do: the popup that
    // was open (a menu the program's event closed is not used).
    m_input.Row("what the user sees now", [this, expected, opened] {
        CZUDPPopupMenu* pOpen = ShownPopup(expected->hWnd);
        switch (opened) {
        case Opened::kZoomList:
            expected->bOpen = ZoomListShown();
            break;
        case Opened::kMenuBarKeys:
            expected->bOpen = ::GetFocus() == m_frame.MenuBar().GetSafeHwnd() && InnermostPopup() == nullptr;
            break;
        case Opened::kDrag:
        case Opened::kFloatingFrame:
            expected->bOpen = true;
            break;
        default:
            // It must be the innermost as well: with another popup above it, a key or a click
            // would go to that one.
            expected->bOpen = pOpen != nullptr && InnermostPopup() == pOpen;
            break;
        }
        // Cleared so that nothing from the opening steps is taken for an expected command.
        expected->commands.clear();
        const std::vector<std::string> pages = m_frame.TaskPageNames();
        const int iActive = m_frame.Tasks().GetActivePage();
        // The page after the event, not before it: if the program removed the page that was shown,
        // another has taken its place by now, and that one must stay.
        expected->pageBefore = iActive >= 0 && iActive < int(pages.size()) ? pages[size_t(iActive)] : "";
        expected->rows = pOpen != nullptr ? RowTexts(pOpen) : std::vector<std::string>();
    });
    // The number of the first row to be made conditional. whenOpen is called after the rows are
    // added and notes the range from here to the end of the table at that time.
    const size_t nFrom = m_input.Table().size();
    auto whenOpen = [this, nFrom, expected] {
        m_onlyWhen.push_back({nFrom, m_input.Table().size(), [expected] { return expected->bOpen; }});
    };
    switch (opened) {
    case Opened::kInsertMenu:
    case Opened::kPasteMenu:
    case Opened::kTitleMenu:
    case Opened::kContextMenu:
    case Opened::kShapesSubmenu: {
        Choice choice;
        // The choice must be the same as in EventCommand, so that the event that disables a
        // command hits the one the user is about to choose.
        if (opened == Opened::kInsertMenu || opened == Opened::kPasteMenu)
            choice = ChoiceAt(ButtonMenuItems(opened == Opened::kInsertMenu ? 1 : 0, m_frame.InsertMenuReplaced()), nItem);
        else if (opened == Opened::kTitleMenu)
            choice = ChoiceOf(ItemAt(MenuTitles()[size_t(action.d) % MenuTitles().size()].items, nItem));
        else if (opened == Opened::kContextMenu)
            choice = ChoiceOf(ItemAt(ContextItems(), nItem));
        else
            choice = ChoiceOf(ItemAt(ShapesItems(), nItem));
        // A submenu's item chosen by the mouse: its submenu opens when the
        // cursor rests on its row; by the keys, Right opens it.
        AddMenuClosed(close, choice);
        whenOpen();
        break;
    }
    case Opened::kPalette: {
        // Taken modulo 16, so just real colours come up: Automatic and More Colours have their own
        // checks in AddColourPalette.
        const int cell = nItem % 16;
        if (close == Close::kChosenByMouse || close == Close::kChosenByKeys) {
            m_input.Row("the colour offered", [this, expected] {
                // Set in a step, after the row above emptied the list.
                expected->commands = {ID_BARS_FONT_COLOUR};
            });
            AddColourCellChosen(cell, close == Close::kChosenByKeys);
            AddCommandsRan([expected] { return expected->commands; });
            m_input.Expect("the colour chosen", [this, cell] {
                const COLORREF colour = m_frame.ColourButton()->GetColor();
                m_app.Check(colour == kColours[cell], "Font Colour shows " + trovtest::HexText(colour, 6) + ", not " +
                                                          trovtest::HexText(kColours[cell], 6));
            });
        } else {
            AddMenuClosed(close, Choice());
        }
        whenOpen();
        break;
    }
    // The submenu is open with the names of the bars and Customize... in it. The user takes
    // Customize..., which has one known command.
    case Opened::kButtonsList:
        if (close == Close::kChosenByMouse || close == Close::kChosenByKeys) {
            if (close == Close::kChosenByMouse)
                AddItemClicked("Customize...", [] { return RowPoint(InnermostPopup(), "Customize..."); });
            else
                AddItemByKeys("Customize...");
            AddCommandsRan([] { return std::vector<UINT>{ID_BARS_CUSTOMIZE}; });
        } else {
            AddMenuClosed(close, Choice());
        }
        whenOpen();
        break;
    case Opened::kPagesMenu:
        m_input.Row("the page to choose", [expected, nItem] {
            // Picks from the rows read after the event, so a page the event removed is picked just
            // when the open menu still lists it.
            expected->text = expected->rows.empty() ? "" : expected->rows[size_t(nItem) % expected->rows.size()];
        });
        if (close == Close::kChosenByMouse)
            AddItemClicked("the page's row", [expected] { return RowPoint(InnermostPopup(), expected->text); });
        else if (close == Close::kChosenByKeys)
            AddRowByKeys([expected] { return expected->text; });
        else
            AddMenuClosed(close, Choice());
        whenOpen();
        // Stands after whenOpen and therefore runs also when the menu was closed: the page seen
        // before must then still show.
        m_input.Expect("the page the user chose shows, if it is still there", [this, expected, close] {
            const std::vector<std::string> pages = m_frame.TaskPageNames();
            const bool bChosen = expected->bOpen && (close == Close::kChosenByMouse || close == Close::kChosenByKeys);
            const bool bThere = std::find(pages.begin(), pages.end(), expected->text) != pages.end();
            // Three cases in one value: a page chosen and still there must show; a page chosen but
            // removed changes nothing; and without a choice nothing changes either.
            const std::string wanted = bChosen && bThere ? expected->text : expected->pageBefore;
            const int iActive = m_frame.Tasks().GetActivePage();
            const std::string shown = iActive >= 0 && iActive < int(pages.size()) ? pages[size_t(iActive)] : "none";
            m_app.Check(shown == wanted, "the task pane shows " + shown + ", not " + wanted +
                                             (bChosen ? " (the user chose " + expected->text +
                                                            (bThere ? ")" : ", which the program removed)")
                                                      : ""));
        });
        break;
    case Opened::kOutlookMenu:
        m_input.Row("the row to choose", [this, expected, nItem] {
            std::vector<std::string> rows;
            // Leaves out what would open a dialog, a further menu or nothing at all. The
            // comparison takes the first ten characters, the word Navigation. What remains are the
            // rows for more and fewer buttons and the pages.
            for (const std::string& row : expected->rows)
                if (row.compare(0, 10, "Navigation") != 0 && row != "Add or Remove Buttons" &&
                    row.find(" (greyed)") == std::string::npos)
                    rows.push_back(row);
            expected->text = rows.empty() ? "" : rows[size_t(nItem) % rows.size()];
            CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
            expected->nBefore = pWnd->GetShownButtonCount() < 0 ? pWnd->GetTabCount() : pWnd->GetShownButtonCount();
        });
        if (close == Close::kChosenByMouse)
            AddItemClicked("the row", [expected] { return RowPoint(InnermostPopup(), expected->text); });
        else if (close == Close::kChosenByKeys)
            AddRowByKeys([expected] { return expected->text; });
        else
            AddMenuClosed(close, Choice());
        whenOpen();
        m_input.Expect("what the row chosen did", [this, expected, close] {
            // Nothing to check when the menu had closed, was closed on purpose, or had no row to
            // choose.
            if (!expected->bOpen || (close != Close::kChosenByMouse && close != Close::kChosenByKeys) ||
                expected->text.empty())
                return;
            CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
            const int nShown = pWnd->GetShownButtonCount() < 0 ? pWnd->GetTabCount() : pWnd->GetShownButtonCount();
            if (expected->text == "Show More Buttons" || expected->text == "Show Fewer Buttons") {
                const int nWanted = expected->nBefore + (expected->text == "Show More Buttons" ? 1 : -1);
                m_app.Check(nShown == nWanted, expected->text + " left " + std::to_string(nShown) +
                                                   " page buttons stacked, not " + std::to_string(nWanted));
                return;
            }
            const std::vector<std::string> pages = m_frame.OutlookPageNames();
            const int iActive = pWnd->GetActiveTabIndex();
            const std::string shown = iActive >= 0 && iActive < int(pages.size()) ? pages[size_t(iActive)] : "none";
            // The row may name a page the program has removed meanwhile; then no particular page
            // is demanded.
            if (std::find(pages.begin(), pages.end(), expected->text) != pages.end())
                m_app.Check(shown == expected->text, "the Outlook bar shows " + shown + ", not " + expected->text);
        });
        break;
    case Opened::kZoomList:
        m_input.Row("the item to choose", [this, expected, nItem] {
            CZUDPToolbarComboBoxButton* pZoom = m_frame.ZoomBox();
            const int n = pZoom->GetCount();
            expected->index = (std::max(pZoom->GetSelIndex(), 0) + 1 + nItem % (n - 1)) % n;
            expected->text = pZoom->GetItemText(expected->index);
            // If the event disabled Zoom's command, choosing the item in the open list must not
            // run it, so the expected list is empty.
            expected->commands = m_frame.Disabled(ID_BARS_ZOOM) ? std::vector<UINT>() : std::vector<UINT>{ID_BARS_ZOOM};
        });
        if (close == Close::kChosenByMouse || close == Close::kChosenByKeys) {
            AddZoomItemChosen(close == Close::kChosenByKeys);
            AddCommandsRan([expected] { return expected->commands; });
            m_input.Expect("Zoom shows the item", [this, expected] {
                const std::string shown = m_frame.ZoomBox()->GetText().GetString();
                m_app.Check(shown == expected->text, "Zoom shows \"" + shown + "\", not \"" + expected->text + "\"");
            });
        } else if (close == Close::kEscape) {
            m_input.Type("Escape", VK_ESCAPE);
        } else {
            AddItemClicked("the document window", [this] { return Elsewhere(); });
        }
        whenOpen();
        break;
    case Opened::kMenuBarKeys: {
        const MenuTitle& title = MenuTitles().front();
        m_input.Type("Down", VK_DOWN);
        AddMenuShows(std::string(title.title) + "'s menu", [this, &title] { return RowsAsShown(m_frame, title.items); });
        // Opened by the keys, the menu is used by the keys: each choosing way becomes the one with
        // the arrows and Enter, each other way becomes Escape.
        AddMenuClosed(close == Close::kChosenByMouse || close == Close::kChosenByKeys ? Close::kChosenByKeys : Close::kEscape,
                      ChoiceOf(EnabledItemAt(title.items, nItem)));
        whenOpen();
        break;
    }
    case Opened::kBarsMenu:
        // The way's number serves as the bars menu's own way here, taken modulo 4 there; it
        // decides between a row, Customize... and Escape.
        AddBarsMenuUsed(nItem, int(close));
        whenOpen();
        break;
    case Opened::kDrag: {
        // The drag goes on to a place in the document window and lets go.
        m_input.MoveTo("a place in the document window",
                       [this, nItem] { return DocumentPoint(m_frame.View(), nItem); }, Wait::kTaken);
        // No condition is set on these rows: the button is down since AddOpen and must be let go
        // whatever the event did.
        auto dropped = std::make_shared<CPoint>();
        // Read just before the release, as the system may have kept the cursor within the screen
        // and away from the point asked for.
        m_input.Row("where the drag ends", [dropped] { ::GetCursorPos(dropped.get()); });
        m_input.Release("the place in the document window");
        m_input.Expect("the toolbar floats where the drag left it", [this, expected, dropped] {
            auto* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, BarNamed(m_frame, expected->text));
            CZUDPMiniFrameWnd* pFrame = pBar != nullptr ? pBar->GetParentMiniFrame(TRUE) : nullptr;
            m_app.Check(pFrame != nullptr && pBar->IsWindowVisible(), expected->text + " does not float after the drag");
            if (pFrame == nullptr)
                return;
            // The caption stays under the cursor: the frame moved with it.
            const CRect rect = trovtest::WindowRectOf(*pFrame);
            // The frame must have followed the cursor, so the point of release lies inside it. Its
            // exact place is not demanded.
            m_app.Check(rect.PtInRect(*dropped) != FALSE, expected->text + "'s frame lies at " + trovtest::RectText(rect) +
                                                              ", away from where the drag let go (" +
                                                              std::to_string(dropped->x) + ", " +
                                                              std::to_string(dropped->y) + ")");
        });
        AddCommandsRan([] { return std::vector<UINT>(); });
        break;
    }
    case Opened::kFloatingFrame:
    case Opened::kCount:
        break;
    }
    // Closes what is left: a press or an event may leave a menu with its submenu open, and each
    // Escape closes a level.
    AddEscapesWhileOpen(3);
    // Nothing ran besides what the checks above took.
    AddCommandsRan([] { return std::vector<UINT>(); });
}

// --- a press on an edge

void CBarsUser::AddEdgePress(const Action& action)
{
    auto expected = m_pExpected;
    const Opened opened = EdgeOpened(action.a);
    const Edge edge = Edge(action.b % 4);
    const EdgeWay way = EdgeWayOfAction(action);
    const bool bRight = EdgeRightButton(action.d);
    // The submenu is left closed for an early press, because the press is to come before it opens.
    AddOpen(opened, action, way != EdgeWay::kEarlyPress);
    const int nItem = ItemAfter(action.d);
    if (way == EdgeWay::kRightPress || way == EdgeWay::kEarlyPress) {
        AddItemPressedOddly(opened, action, way);
    } else {
        // Point and target are found by one row and used by several later ones, so they live in
        // shared objects that the rows hold together.
        auto pt = std::make_shared<CPoint>(kNowhere);
        auto target = std::make_shared<PressTarget>();
        m_input.Row("the point pressed, and what lies under it", [this, expected, opened, edge, way, action, pt, target] {
            CRect rect;
            HWND hOpen = expected->hWnd;
            CZUDPPopupMenu* pOpen = ShownPopup(hOpen);
            // The window whose rows or buttons fill the middle: the popup's bar, or the toolbar
            // inside a floating frame. Being off the items is measured from it.
            CWnd* pItems = pOpen != nullptr ? static_cast<CWnd*>(pOpen->GetMenuBar()) : nullptr;
            if (opened == Opened::kFloatingFrame) {
                auto* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, BarNamed(m_frame, expected->text));
                pItems = pBar;
            }
            // Without its window there is no edge. The point stays kNowhere, and the move that
            // follows has nothing to go to.
            if (!::IsWindow(hOpen) || (way == EdgeWay::kOffItems && !IsLiveWindow(pItems))) {
                *pt = kNowhere;
                return;
            }
            // One pixel out from the items' client area still lies on the frame around them,
            // whereas one pixel out from the whole window lies outside it. Both ways use the same
            // EdgePoint, with another rectangle.
            if (way == EdgeWay::kOffItems) {
                pItems->GetClientRect(&rect);
                pItems->ClientToScreen(&rect);
            } else {
                ::GetWindowRect(hOpen, &rect);
            }
            const bool bOut = way != EdgeWay::kInside;
            *pt = kNowhere;
            // Spot 0 looks first for a place where the edge lies over another open popup, where a
            // press could go to the wrong menu. If there is none, the spot near the start is used.
            if (bOut && EdgeSpot(action.d) == 0)
                *pt = EdgePointOverAnotherPopup(rect, edge, hOpen);
            if (*pt == kNowhere)
                *pt = EdgePoint(rect, edge, bOut, EdgeSpot(action.d));
            // A point off the program (the desktop, below a menu at the
            // screen's bottom) would be a press outside it, which takes
            // the keys away: the user presses just inside the edge there.
            DWORD dwProcess = 0;
            ::GetWindowThreadProcessId(::WindowFromPoint(*pt), &dwProcess);
            // EdgePoint is asked again for the inner side at the same spot. The target is worked
            // out later from the final point, so the check knows that the press went inside.
            if (dwProcess != ::GetCurrentProcessId())
                *pt = EdgePoint(rect, edge, false, EdgeSpot(action.d));
        });
        m_input.MoveOnto(std::string("the ") + kEdgeNames[int(edge)] + " edge", [pt] { return *pt; });
        const std::string edgeWords = std::string("the ") + kEdgeNames[int(edge)] + " edge";
        // What lies there as the cursor rests on the point, as the press
        // finds it.
        m_input.Row("what lies under the point", [this, pt, target, expected] {
            *target = WhatIsUnder(*pt, expected->hWnd, m_frame);
        });
        // A press on a floating toolbar's frame (its caption, a border it
        // is sized by) begins the frame's move or sizing, a loop of its
        // own without idle passes until the release.
        m_input.Press(edgeWords, bRight ? VK_RBUTTON : VK_LBUTTON,
                      opened == Opened::kFloatingFrame ? Wait::kTaken : Wait::kTakenThenIdle);
        m_input.Row("the window the press went to", [this, target, expected, opened] {
            // The system's move or sizing loop that a press on a floating
            // frame's border began runs no idle pass: the release comes
            // without waiting for one.
            if (opened == Opened::kFloatingFrame)
                m_app.NextWhen("the release's turn", [] { return true; });
            // The system gave the press to what was open (a popup's bar
            // takes a press a pixel off it and holds the mouse): what
            // lies there for the press is what is open.
            const HWND hCapture = ::GetCapture();
            // The handle AddOpen noted. The mouse counts as held by the open thing when the
            // capture is on that window or on one inside it.
            const HWND hOpen = expected->hWnd;
            if (hCapture != nullptr && hOpen != nullptr && (hCapture == hOpen || ::IsChild(hOpen, hCapture)) &&
                target->under != Under::kItsOwnFrame && target->under != Under::kItsItemsFrame) {
                // Filed under the margin around the items, where the check asks just that nothing
                // ran and leaves open whether the menu closes.
                target->under = Under::kItsItemsFrame;
                target->words += ", which the system gave to what is open";
            }
        });
        m_input.Release(edgeWords, bRight ? VK_RBUTTON : VK_LBUTTON);
        m_input.Expect("what the press on the edge did", [this, expected, opened, bRight, target] {
            // Takes the commands at once, so each case below judges the same list and the later
            // checks see just what came after.
            const std::vector<UINT> ran = m_frame.TakeCommands();
            const std::string where = " (pressed " + target->words + ")";
            // With this variable set, the place pressed is printed even when the check passes, and
            // sent out at once so it is not lost if the run stops after it.
            if (std::getenv("TROV_ROUND_TRIP_TIMES") != nullptr) {
                std::printf("  pressed%s\n", where.c_str());
                std::fflush(stdout);
            }
            CZUDPPopupMenu* pOpen = ShownPopup(expected->hWnd);
            switch (target->under) {
            case Under::kItsOwnFrame:
                // A press on the popup's own frame, or on a floating
                // toolbar's frame without a move, does nothing.
                m_app.Check(ran.empty(), "ran" + CommandsText(ran) + where);
                if (opened == Opened::kFloatingFrame) {
                    const CRect rect = ::IsWindow(expected->hWnd) ? trovtest::WindowRectOf(*CWnd::FromHandle(expected->hWnd)) : CRect();
                    m_app.Check(rect == expected->rect, "the floating toolbar moved from " + trovtest::RectText(expected->rect) +
                                                            " to " + trovtest::RectText(rect) + where);
                } else if (!bRight) {
                    m_app.Check(pOpen != nullptr, "what was open closed" + where);
                }
                break;
            case Under::kItsItemsFrame:
                // Off the items, on their bar's margin: the bar takes the
                // press as one outside its items, which no menu under the
                // point takes; the menu may close.  Nothing runs.
                m_app.Check(ran.empty(), "ran" + CommandsText(ran) + where);
                break;
            case Under::kItsOpener:
                // A floating frame was not opened by a button, so the demand to be closed is for
                // menus alone.
                m_app.Check(opened == Opened::kFloatingFrame || pOpen == nullptr, "what was open is still open" + where);
                m_app.Check(ran.empty(), "ran" + CommandsText(ran) + where);
                break;
            case Under::kDocument:
            case Under::kPlainButton: {
                // A popup whose bar holds the mouse as the cursor leaves it
                // may take a press a pixel off it (the system gives it the
                // press): it stays open and nothing runs.  Else the press
                // closes it and reaches what lies there.
                if (opened != Opened::kFloatingFrame && pOpen != nullptr) {
                    m_app.Check(ran.empty(), "ran" + CommandsText(ran) + " and what was open is still open" + where);
                    break;
                }
                // Three things are needed before the button under the point may run its command:
                // it is a plain button, the left button was used, and the program has not disabled
                // the command.
                const bool bRuns = target->under == Under::kPlainButton && !bRight && !m_frame.Disabled(target->command);
                const std::vector<UINT> wanted = bRuns ? std::vector<UINT>{target->command} : std::vector<UINT>();
                m_app.Check(ran == wanted, "ran" + CommandsText(ran) + ", not" + CommandsText(wanted) + where);
                break;
            }
            // The right button must run nothing here. The left one may run the command noted for
            // that row, and not running it is accepted too.
            case Under::kAnotherPopup: {
                // The row of the menu under the point takes the press: at
                // most its command runs, once.
                const bool bRowsOwn = ran.empty() || (ran.size() == 1 && ran.front() == target->command && !bRight);
                m_app.Check(bRowsOwn, "ran" + CommandsText(ran) + where);
                break;
            }
            case Under::kElse:
                m_app.Check(ran.size() <= 1, "ran" + CommandsText(ran) + where);
                break;
            }
        });
    }
    // Goes on with the item after the press: an even number chooses it with the mouse, an odd one
    // types Escape. A floating frame offers no item, so there just menus that may have come up are
    // closed.
    if (opened != Opened::kFloatingFrame)
        AddGoOn(opened, action, nItem, nItem % 2 == 0 ? Close::kChosenByMouse : Close::kEscape);
    else
        AddEscapesWhileOpen(2);
}

// A right press on the row the user means (nothing happens: the menu
// stays), or a press on a submenu's row before its submenu opened (it
// opens, once).
void CBarsUser::AddItemPressedOddly(Opened opened, const Action& action, EdgeWay way)
{
    auto expected = m_pExpected;
    if (way == EdgeWay::kEarlyPress) {
        // The cursor comes onto the submenu's row and the button goes down
        // and up at once, before the row's submenu opens by itself.
        const std::string row = opened == Opened::kShapesSubmenu ? "Shapes" : "Add or Remove Buttons";
        // One more popup than now is expected afterwards. Counted here, before the cursor reaches
        // the row, because the submenu might open by itself at any time after.
        m_input.Row("the popups before", [expected] { expected->nBefore = int(ShownPopups().size()) + 1; });
        m_input.MoveOnto(row, [row] { return RowPoint(InnermostPopup(), row); });
        // Both halves wait just until they are taken. A wait for the program to go idle would give
        // the row's submenu time to open first, and the press would no longer be early.
        m_input.Press(row, VK_LBUTTON, Wait::kTaken);
        m_input.Release(row, VK_LBUTTON, Wait::kTaken);
        m_input.Row("the submenu shows", [this] {
            m_app.NextWhen("the submenu", [] {
                // Either text proves that the submenu shows: Line belongs to Shapes, Customize...
                // to Add or Remove Buttons.
                return RowNamed(InnermostPopup(), "Line") != nullptr || RowNamed(InnermostPopup(), "Customize...") != nullptr;
            });
        });
        m_input.Expect("one submenu, nothing ran", [this, expected] {
            const std::vector<UINT> ran = m_frame.TakeCommands();
            m_app.Check(ran.empty(), "a press on a submenu's row ran" + CommandsText(ran));
            // Catches a submenu opened twice, once by the press and once by the cursor resting on
            // the row.
            m_app.Check(int(ShownPopups().size()) == expected->nBefore,
                        std::to_string(ShownPopups().size()) + " popups show after a press on a submenu's row, not " +
                            std::to_string(expected->nBefore));
            CZUDPPopupMenu* pPopup = InnermostPopup();
            // From now on the submenu is the open thing, so AddGoOn has to look at it and not at
            // the menu below.
            expected->hWnd = pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr;
        });
        return;
    }
    // The right button on the row the user then chooses with the left.
    m_input.Row("the row meant", [this, expected, opened, action] {
        const std::vector<std::string> rows = RowTexts(ShownPopup(expected->hWnd));
        expected->text = rows.empty() ? "" : rows[size_t(ItemAfter(action.d)) % rows.size()];
        // The rows come with the suffix for greyed ones, but RowPoint compares plain texts, so it
        // is cut off before the search.
        const size_t greyed = expected->text.find(" (greyed)");
        if (greyed != std::string::npos)
            expected->text.resize(greyed);
        expected->nBefore = int(ShownPopups().size());
        (void)opened;
    });
    m_input.MoveOnto("the row meant", [expected] { return RowPoint(ShownPopup(expected->hWnd), expected->text); });
    m_input.Click("the row meant", VK_RBUTTON);
    m_input.Expect("a right press on a row does nothing", [this, expected] {
        const std::vector<UINT> ran = m_frame.TakeCommands();
        m_app.Check(ran.empty(), "a right press on " + expected->text + " ran" + CommandsText(ran));
        // Nothing closed, nothing opened and nothing on top: the menu is still there, still
        // innermost, and the number of popups is the same.
        m_app.Check(ShownPopup(expected->hWnd) != nullptr && InnermostPopup() == ShownPopup(expected->hWnd) &&
                        int(ShownPopups().size()) == expected->nBefore,
                    "a right press on " + expected->text + " left " + std::to_string(ShownPopups().size()) +
                        " popups, the menu " + (ShownPopup(expected->hWnd) != nullptr ? "open" : "closed"));
    });
}

// --- the program's events while the user is mid-action

void CBarsUser::AddWhileOpen(const Action& action)
{
    auto expected = m_pExpected;
    const Opened opened = EventOpened(action.a);
    // b chooses the event by its place, in the order of kEventNames.
    const ProgramEvent event = ProgramEvent(action.b % 7);
    AddOpen(opened, action);
    const int nTarget = EventTarget(action.d);
    m_input.Row(std::string("the program ") + kEventNames[int(event)], [this, expected, event, nTarget, opened, action] {
        // Taken before the event is planned. CheckEventDone compares with it, and the count of
        // events done tells the wait below when this one has happened.
        expected->eventBefore = EventStateNow();
        const int nDone = m_frame.EventsDone();
        switch (event) {
        case ProgramEvent::kRemoveTaskPage: {
            const std::vector<std::string> pages = m_frame.TaskPageNames();
            expected->eventTarget = pages[size_t(nTarget) % pages.size()];
            m_frame.PlanEvent(CBarsFrame::Event::kRemoveTaskPage, 0, expected->eventTarget);
            break;
        }
        case ProgramEvent::kRemoveOutlookPage: {
            const std::vector<std::string> pages = m_frame.OutlookPageNames();
            // The name is noted, not the number: after the page is gone the others move up, and
            // the check removes the name from the earlier list.
            expected->eventTarget = pages.empty() ? "" : pages[size_t(nTarget) % pages.size()];
            m_frame.PlanEvent(CBarsFrame::Event::kRemoveOutlookPage, 0, expected->eventTarget);
            break;
        }
        case ProgramEvent::kToggleTaskPane:
            m_frame.PlanEvent(CBarsFrame::Event::kToggleTaskPane);
            break;
        case ProgramEvent::kToggleOutlook:
            m_frame.PlanEvent(CBarsFrame::Event::kToggleOutlook);
            break;
        case ProgramEvent::kToggleCommand:
            // Aimed at the command the user will choose next, so the case of a command disabled
            // while its menu is open comes up by design and not by chance.
            expected->eventCommand = EventCommand(opened, action);
            m_frame.PlanEvent(CBarsFrame::Event::kToggleCommand, expected->eventCommand);
            break;
        case ProgramEvent::kReplaceInsertMenu:
            m_frame.PlanEvent(CBarsFrame::Event::kReplaceInsertMenu);
            break;
        case ProgramEvent::kNewDocument:
            m_frame.PlanEvent(CBarsFrame::Event::kNewDocument);
            break;
        }
        // The user's hand waits meanwhile (a drag holds its button), until
        // the program's loop went idle after the event, as a person's
        // next input comes after what the program showed.
        auto nPasses = std::make_shared<int>(-1);
        m_app.NextWhen("the program's event done, then an idle pass", [this, nDone, nPasses] {
            if (*nPasses < 0) {
                // Works in two parts. Until the event is done the count stays -1 and the answer is
                // no; then the idle passes so far are noted. If 57 are noted, the wait ends when
                // the count is 58 or more, so a whole pass has followed the event.
                if (m_frame.EventsDone() > nDone)
                    *nPasses = m_app.IdlePasses();
                return false;
            }
            return m_app.IdlePasses() > *nPasses;
        });
    });
    // Comes before the user goes on, so a wrong state is laid to the event and not to what the
    // user does next.
    m_input.Expect("the program's state as its event says", [this, expected, event] { CheckEventDone(event, *expected); });
    const Close close = CloseOf(Act::kWhileOpen, action.c);
    AddGoOn(opened, action, EventItem(action.d), close);
    if (event == ProgramEvent::kReplaceInsertMenu) {
        // The next time Insert opens, it shows the menu the program gave it
        // (when the user sees Insert: its bar may be hidden, or its button
        // in the chevron's menu).
        auto bInsertShows = std::make_shared<bool>(false);
        // Asked when the row runs, after the user has closed the menu: the same event may find
        // Insert on a hidden bar or without room on its row.
        m_input.Row("Insert where the user sees it", [this, bInsertShows, action] {
            *bInsertShows = CanOpen(Opened::kInsertMenu, action);
        });
        const size_t nFrom = m_input.Table().size();
        m_input.MoveOnto("Insert", [this] { return ArrowPoint(m_frame.Standard(), m_frame.InsertButton()); });
        m_input.Click("Insert");
        AddMenuShows("Insert's menu, the one the program gave it", [this] {
            // The frame is asked again at this time, so the list wanted is the one given by the
            // event, or the first again if the event changed it back.
            return RowsAsShown(m_frame, ButtonMenuItems(1, m_frame.InsertMenuReplaced()));
        });
        m_input.Type("Escape", VK_ESCAPE);
        // The rows for opening and closing Insert run just if it is in sight. The check of
        // commands after them is outside the range and runs in each case.
        m_onlyWhen.push_back({nFrom, m_input.Table().size(), [bInsertShows] { return *bInsertShows; }});
        AddCommandsRan([] { return std::vector<UINT>(); });
    }
}

// The command a program's event disables or enables: the one the user
// goes on to choose (when it is a command), else Cut.
UINT CBarsUser::EventCommand(Opened opened, const Action& action)
{
    // Has to pick the item exactly as AddGoOn does from the same action, or the command disabled
    // is not the one chosen. In a menu with submenus the flattened choices are counted, so the id
    // is that of the submenu's item.
    const int nItem = EventItem(action.d);
    switch (opened) {
    case Opened::kInsertMenu:
    case Opened::kPasteMenu:
        return ChoiceAt(ButtonMenuItems(opened == Opened::kInsertMenu ? 1 : 0, m_frame.InsertMenuReplaced()), nItem).id;
    case Opened::kTitleMenu:
        return ItemAt(MenuTitles()[size_t(action.d) % MenuTitles().size()].items, nItem).id;
    case Opened::kContextMenu:
        return ItemAt(ContextItems(), nItem).id;
    case Opened::kShapesSubmenu:
        return ItemAt(ShapesItems(), nItem).id;
    case Opened::kMenuBarKeys:
        return EnabledItemAt(MenuTitles().front().items, nItem).id;
    case Opened::kZoomList:
        return ID_BARS_ZOOM;
    default:
        return ID_BARS_CUT;
    }
}

CBarsUser::EventState CBarsUser::EventStateNow()
{
    // Copies names, flags and the view's handle instead of keeping references, because it is
    // compared with a second reading after the event has changed them.
    EventState state;
    state.taskPages = m_frame.TaskPageNames();
    state.outlookPages = m_frame.OutlookPageNames();
    state.bTaskPane = m_frame.Tasks().IsBarVisible() != FALSE;
    state.bOutlook = m_frame.Outlook().IsBarVisible() != FALSE;
    state.bInsertReplaced = m_frame.InsertMenuReplaced();
    state.hView = m_frame.View().GetSafeHwnd();
    state.bViewHadTheKeys = ::GetFocus() == state.hView;
    return state;
}

void CBarsUser::CheckEventDone(ProgramEvent event, const Expected& expected)
{
    const EventState& before = expected.eventBefore;
    const EventState now = EventStateNow();
    // Builds the wanted list from the old one: the named page taken out, the rest in the same
    // order. A list with a single page is wanted unchanged, as the last page stays.
    auto removed = [this](const std::vector<std::string>& was, const std::vector<std::string>& is,
                          const std::string& page, const std::string& what) {
        std::vector<std::string> wanted = was;
        if (wanted.size() > 1)
            wanted.erase(std::remove(wanted.begin(), wanted.end(), page), wanted.end());
        m_app.Check(is == wanted, what + " has the pages " + Joined(is) + ", not " + Joined(wanted));
    };
    switch (event) {
    case ProgramEvent::kRemoveTaskPage:
        removed(before.taskPages, now.taskPages, expected.eventTarget, "the task pane");
        break;
    case ProgramEvent::kRemoveOutlookPage:
        removed(before.outlookPages, now.outlookPages, expected.eventTarget, "the Outlook bar");
        break;
    case ProgramEvent::kToggleTaskPane:
    case ProgramEvent::kToggleOutlook: {
        const bool bTask = event == ProgramEvent::kToggleTaskPane;
        CZUDPBaseControlBar& pane = bTask ? static_cast<CZUDPBaseControlBar&>(m_frame.Tasks())
                                          : static_cast<CZUDPBaseControlBar&>(m_frame.Outlook());
        const bool bWas = bTask ? before.bTaskPane : before.bOutlook;
        const std::string name = bTask ? "the task pane" : "the Outlook bar";
        // Looks at two things, the bar's own flag and the window on the screen. Both have to be
        // the opposite of what they were, since one can change without the other.
        m_app.Check((pane.IsBarVisible() != FALSE) != bWas, name + (bWas ? " still shows" : " is still hidden"));
        m_app.Check((pane.IsWindowVisible() != FALSE) != bWas,
                    name + (bWas ? " is hidden but on the screen" : " shows but not on the screen"));
        break;
    }
    case ProgramEvent::kToggleCommand: {
        // The toolbars show the command's button greyed or not.
        const bool bDisabled = m_frame.Disabled(expected.eventCommand);
        // Checks the buttons in sight alone. A button without room on its bar has no point, and
        // what its style says there is not asked.
        for (CZUDPToolBar* pBar : m_frame.ToolBars()) {
            CZUDPToolbarButton* pButton = CBarsFrame::ButtonOf(*pBar, expected.eventCommand);
            if (pButton == nullptr || ButtonPoint(*pBar, pButton) == kNowhere)
                continue;
            m_app.Check(((pButton->style & TBBS_DISABLED) != 0) == bDisabled,
                        NameOf(*pBar) + " shows " + ShownText(pButton->text) +
                            ((pButton->style & TBBS_DISABLED) != 0 ? " greyed" : " enabled") + " while the program " +
                            (bDisabled ? "disabled" : "enabled") + " its command");
        }
        break;
    }
    case ProgramEvent::kReplaceInsertMenu:
        m_app.Check(now.bInsertReplaced != before.bInsertReplaced, "Insert kept its menu");
        break;
    case ProgramEvent::kNewDocument:
        // A new window has to be there and show. Comparing handles with the earlier one tells it
        // from the old document's window.
        m_app.Check(::IsWindow(now.hView) && ::IsWindowVisible(now.hView) && now.hView != before.hView,
                    "no new document window shows");
        break;
    }
}

// --- drop-downs used by the keys

CPoint ColourCellPoint(int cell)
{
    CZUDPPopupMenu* pPopup = InnermostPopup();
    auto* pBar = pPopup != nullptr ? DYNAMIC_DOWNCAST(CZUDPColorBar, pPopup->GetMenuBar()) : nullptr;
    // Finds the cell by what it is: Automatic and More Colours by their flags, a colour by its
    // value. Previews and labels are passed over, as the first could show the same colour without
    // being a cell to choose.
    for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i) {
        auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pBar->GetButtonAt(i));
        if (pCell == nullptr || pCell->isPreview || pCell->isLabel)
            continue;
        const bool bWanted = cell == kAutomaticCell    ? pCell->isAutomatic != FALSE
                             : cell == kMoreColoursCell ? pCell->isOther != FALSE
                                                        : pCell->IsColorCell() && pCell->color == kColours[cell];
        if (bWanted)
            return SeenPoint(*pBar, pCell->Rect());
    }
    return kNowhere;
}

namespace {

// Whether the palette's hot cell is the one named.
bool ColourCellHot(int cell)
{
    CZUDPPopupMenu* pPopup = InnermostPopup();
    auto* pBar = pPopup != nullptr ? DYNAMIC_DOWNCAST(CZUDPColorBar, pPopup->GetMenuBar()) : nullptr;
    // The highlighted cell is asked of the bar, so the keys are followed as the bar sees them.
    // Null when nothing is highlighted or the highlighted button is no colour cell.
    auto* pHot = pBar != nullptr ? DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pBar->GetHotButtonObject()) : nullptr;
    if (pHot == nullptr)
        return false;
    // The same three tests as in ColourCellPoint, so a cell means the same for the mouse and for
    // the keys.
    return cell == kAutomaticCell ? pHot->isAutomatic != FALSE
           : cell == kMoreColoursCell ? pHot->isOther != FALSE
                                      : pHot->IsColorCell() && !pHot->isPreview && pHot->color == kColours[cell];
}

} // namespace

void CBarsUser::AddColourCellChosen(int cell, bool bKeys)
{
    const std::string what = cell == kAutomaticCell ? "Automatic" : "the " + Ordinal(cell) + " colour";
    if (!bKeys) {
        AddItemClicked(what, [cell] { return ColourCellPoint(cell); });
        return;
    }
    // Down goes from cell to cell, Automatic first.
    for (int i = 0; i < 24; ++i)
        m_input.Row("Down typed, unless " + what + " is highlighted", [this, cell] {
            // Also stops when the palette is gone, so no further Down reaches the toolbar or the
            // document. Twenty-four rows are entered, more than the eighteen cells.
            if (InnermostPopup() == nullptr || ColourCellHot(cell))
                return;
            m_app.Check(m_input.Keyboard().Tap(VK_DOWN) != FALSE, "Down was not sent");
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
    m_input.Expect(what + " is highlighted", [this, cell, what] {
        // Must hold before Enter is typed, since Enter takes whatever cell is highlighted.
        m_app.Check(ColourCellHot(cell), "Down never highlighted " + what);
    });
    m_input.Type("Enter", VK_RETURN);
}

void CBarsUser::AddRowByKeys(std::function<std::string()> row)
{
    for (int i = 0; i < 10; ++i)
        m_input.Row("Down typed, unless the row is highlighted", [this, row] {
            // Like AddItemByKeys, but the row's text comes from a function, for rows that are
            // known just when the menu shows. It always ends with Enter, and it also sends nothing
            // once the menu is gone.
            CZUDPPopupMenu* pPopup = InnermostPopup();
            CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
            const CZUDPToolbarButton* pHot = pBar != nullptr ? pBar->GetHotButtonObject() : nullptr;
            if (pPopup == nullptr || (pHot != nullptr && ShownText(pHot->text) == row()))
                return;
            m_app.Check(m_input.Keyboard().Tap(VK_DOWN) != FALSE, "Down was not sent");
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
    m_input.Expect("the row is highlighted", [this, row] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
        const CZUDPToolbarButton* pHot = pBar != nullptr ? pBar->GetHotButtonObject() : nullptr;
        m_app.Check(pHot != nullptr && ShownText(pHot->text) == row(),
                    "Down never highlighted " + row() + " (highlighted: " +
                        (pHot != nullptr ? ShownText(pHot->text) : std::string("none")) + ")");
    });
    m_input.Type("Enter", VK_RETURN);
}

CPoint CBarsUser::ZoomDropPoint()
{
    CZUDPToolbarComboBoxButton* pZoom = m_frame.ZoomBox();
    if (pZoom == nullptr || ButtonPoint(m_frame.Format(), pZoom) == kNowhere)
        return kNowhere;
    // When the combo box has a window of its own, that window covers the button, so the point is
    // taken from it: its drop arrow at the right end, between 12 and 2 pixels from the edge.
    // Otherwise the toolbar draws the arrow, and its rectangle is used.
    CComboBox* pCombo = pZoom->GetComboBox();
    if (pCombo != nullptr && pCombo->IsWindowVisible()) {
        CRect rect;
        pCombo->GetClientRect(&rect);
        return SeenPoint(*pCombo, CRect(rect.right - 12, rect.top, rect.right - 2, rect.bottom));
    }
    return SeenPoint(m_frame.Format(), pZoom->GetDropButtonRect());
}

bool CBarsUser::ZoomListShown()
{
    CZUDPToolbarComboBoxButton* pZoom = m_frame.ZoomBox();
    CComboBox* pCombo = pZoom != nullptr ? pZoom->GetComboBox() : nullptr;
    // The structure must carry its own size, or the system refuses to fill it in. The dropped list
    // is a window apart from the combo box, and its handle comes from here.
    COMBOBOXINFO info = {sizeof(info)};
    return pCombo != nullptr && pCombo->GetComboBoxInfo(&info) && ::IsWindowVisible(info.hwndList);
}

// The item expected->index of Zoom's dropped list chosen, by a click or
// by Down (or Up) and Enter.
void CBarsUser::AddZoomItemChosen(bool bKeys)
{
    // Needs expected->index set by an earlier row and the list dropped down. It does not check the
    // outcome; the callers compare the command and the text.
    auto expected = m_pExpected;
    if (!bKeys) {
        auto listPoint = [this, expected]() {
            CZUDPToolbarComboBoxButton* pZoom = m_frame.ZoomBox();
            CComboBox* pCombo = pZoom != nullptr ? pZoom->GetComboBox() : nullptr;
            COMBOBOXINFO info = {sizeof(info)};
            if (pCombo == nullptr || !pCombo->GetComboBoxInfo(&info) || !::IsWindowVisible(info.hwndList))
                return kNowhere;
            // Stays empty if the list does not know the item. The message fills it with the item's
            // place in the list's own client area, so the middle is then turned to the screen.
            RECT rect = {};
            ::SendMessageA(info.hwndList, LB_GETITEMRECT, WPARAM(expected->index), LPARAM(&rect));
            CPoint pt = CRect(rect).CenterPoint();
            ::ClientToScreen(info.hwndList, &pt);
            return pt;
        };
        m_input.MoveOnto("the item", listPoint);
        m_input.Click("the item");
        return;
    }
    // The dropped list moves its selection with the keys.
    for (int i = 0; i < 6; ++i)
        m_input.Row("Down typed, unless the item is selected in the list", [this, expected] {
            CZUDPToolbarComboBoxButton* pZoom = m_frame.ZoomBox();
            CComboBox* pCombo = pZoom != nullptr ? pZoom->GetComboBox() : nullptr;
            // Does nothing once the right item is selected, or when the list has closed, where an
            // arrow key would change Zoom itself.
            if (pCombo == nullptr || !ZoomListShown() || pCombo->GetCurSel() == expected->index)
                return;
            // Goes up or down as needed, because the list starts at the item shown and the one to
            // choose may lie before it. From item 3 to item 0 takes three Up keys.
            const UINT nKey = pCombo->GetCurSel() < expected->index ? VK_DOWN : VK_UP;
            m_app.Check(m_input.Keyboard().Tap(nKey) != FALSE, "the key was not sent");
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
    // Takes the selected item and closes the list; until then moving the selection was just a
    // movement in the list.
    m_input.Type("Enter", VK_RETURN);
}

// ---------------------------------------------------------------------------
// The plan

CBarsPlanner::CBarsPlanner(std::uint64_t seed) : m_random(seed), m_nLength(m_random.Between(6, 16)) {}

Action CBarsPlanner::Next(CBarsUser& user, const std::vector<Action>& done)
{
    // The second use: often an action done already is done again the same
    // way (the same menu closed the same way, the same toolbar floated),
    // on whatever it names now (another item, another place).
    if (!done.empty() && m_random.Chance(40)) {
        // Six tries, as the action drawn may not be possible now. After them the plan falls back
        // on a new action below.
        for (int nTries = 0; nTries < 6; ++nTries) {
            Action again = m_random.Pick(done);
            // (The palette's cell names the way it closes.)
            if (again.act != Act::kColourPalette)
                again.b = m_random.Below(18);
            // Asks for the present state of the program, so the planner has to be called between
            // actions, when the ones before have been carried out.
            if (user.CanDo(again))
                return again;
        }
    }
    std::vector<Act> doneKinds;
    for (const Action& action : done)
        doneKinds.push_back(action.act);
    auto shapeOf = [this](Act act) {
        Action action{act};
        // Below 6, 18, 12 and 12: each is a multiple of the counts by which the steps reduce that
        // number, such as 2 and 3 for a, or 3 and 4 for c and d, so those choices come up equally
        // often.
        action.a = m_random.Below(6);
        action.b = m_random.Below(18);
        action.c = m_random.Below(12);
        action.d = m_random.Below(12);
        // What is open, and the edge and the way of the press or the
        // program's event, range over all of theirs.
        if (act == Act::kEdgePress) {
            action.a = m_random.Below(int(Opened::kZoomList));
            // Below 18 is 3 items by 3 spots by 2 buttons, each combination once.
            action.d = m_random.Below(18);
        } else if (act == Act::kWhileOpen) {
            // The size of EventOpened's table. The 32 for d gives 8 items by 4 targets.
            action.a = m_random.Below(13);
            action.d = m_random.Below(32);
        }
        return action;
    };
    // Each kind is put in as often as its weight says, so an even draw from this list is a
    // weighted draw of kinds.
    std::vector<Act> weighted;
    for (const KindInfo& kind : kKinds)
        for (int i = 0; i < kind.weight; ++i)
            weighted.push_back(kind.act);
    for (int nTries = 0; nTries < 200; ++nTries) {
        // The kinds already done are passed along so that a repeat can be favoured; a kind that
        // cannot be done now costs six shapes and the next try draws again.
        const Act act = trovtest::PickKindFavouringRepeats(m_random, weighted, doneKinds, 25);
        // A few shapes of the kind; the first the user can do.
        for (int nShape = 0; nShape < 6; ++nShape) {
            const Action action = shapeOf(act);
            if (user.CanDo(action))
                return action;
        }
    }
    // Taken when none of up to 1200 shapes could be done: File clicked on the menu bar and closed
    // by a click elsewhere, since d = 2 is the third way of the menu bar's table. It is not tested
    // here; if it is impossible too, the first step marks it as skipped.
    return Action{Act::kMenuBarMouse, 0, 0, 0, 2};
}

} // namespace bars_round_trip
