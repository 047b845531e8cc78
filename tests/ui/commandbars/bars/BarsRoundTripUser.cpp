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
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"
#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace bars_round_trip {

using trovtest::CSystemInputScript;
using Wait = trovtest::CSystemInputScript::Wait;

namespace {

// ---------------------------------------------------------------------------
// What the program offers, as the user reads it

struct MenuItem {
    const char* text;
    UINT id;
    bool greyed;   // its update handler greys it
};
struct MenuTitle {
    const char* title;
    UINT letter;   // its underlined letter
    std::vector<MenuItem> items;
};

const std::vector<MenuTitle>& MenuTitles()
{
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

const std::vector<MenuItem>& ContextItems()
{
    static const std::vector<MenuItem> items = {{"Cut", ID_BARS_CUT, false},
                                                {"Copy", ID_BARS_COPY, false},
                                                {"Undo", ID_BARS_UNDO, true},
                                                {"Select All", ID_BARS_SELECT_ALL, false},
                                                {"Properties", ID_BARS_PROPERTIES, false}};
    return items;
}

const std::vector<MenuItem>& ButtonMenuItems(int a)
{
    static const std::vector<MenuItem> paste = {{"Paste Special", ID_BARS_PASTE_SPECIAL, false},
                                                {"Paste Link", ID_BARS_PASTE_LINK, false}};
    static const std::vector<MenuItem> insert = {{"Table", ID_BARS_INSERT_TABLE, false},
                                                 {"Picture", ID_BARS_INSERT_PICTURE, false},
                                                 {"Chart", ID_BARS_INSERT_CHART, false}};
    return a % 2 == 0 ? paste : insert;
}

// The item of a list a position names (counted on from the start), and
// the enabled item among the enabled ones.
const MenuItem& ItemAt(const std::vector<MenuItem>& items, int n) { return items[size_t(n) % items.size()]; }
const MenuItem& EnabledItemAt(const std::vector<MenuItem>& items, int n)
{
    std::vector<const MenuItem*> enabled;
    for (const MenuItem& item : items)
        if (!item.greyed)
            enabled.push_back(&item);
    return *enabled[size_t(n) % enabled.size()];
}

const char* const kToolbarNames[] = {"Standard", "Format", "Tools"};
const char* const kEditTexts[] = {"alpha", "press", "zero"};
const char* const kWheres[] = {"the middle of the document window", "its upper left", "its lower left",
                               "its upper right"};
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
    static const Close kMenus[] = {Close::kChosenByMouse, Close::kChosenByKeys, Close::kEscape,
                                   Close::kClickElsewhere};
    static const Close kMenuBar[] = {Close::kChosenByMouse, Close::kEscape, Close::kClickElsewhere,
                                     Close::kTitleAgain};
    static const Close kPalette[] = {Close::kChosenByMouse, Close::kEscape, Close::kClickElsewhere};
    static const Close kKeys[] = {Close::kChosenByKeys, Close::kEscape};
    switch (act) {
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
constexpr int kAutomaticCell = 16;
constexpr int kMoreColoursCell = 17;

using KindInfo = trovtest::ActionKind<Act>;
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
};

using trovtest::Ordinal;

// ---------------------------------------------------------------------------
// What the screen shows

// The text of a menu row or button as the user reads it: without the
// underline marks and the shortcut after a tab.
std::string ShownText(const CString& text)
{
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
    HWND hUnder = ::WindowFromPoint(ptScreen);
    return hUnder != nullptr && (hUnder == hWnd || ::IsChild(hWnd, hUnder));
}

const CPoint kNowhere(-1, -1);

// The middle of a rectangle of a window's client area on the screen, when
// the user sees it there.
CPoint SeenPoint(const CWnd& wnd, CRect rect)
{
    if (!::IsWindow(wnd.GetSafeHwnd()) || !wnd.IsWindowVisible() || rect.IsRectEmpty())
        return kNowhere;
    wnd.ClientToScreen(&rect);
    const CPoint pt = rect.CenterPoint();
    return InSight(wnd.GetSafeHwnd(), pt) ? pt : kNowhere;
}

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
    std::vector<CZUDPPopupMenu*> popups;
    for (HWND hPopup : trovtest::LibraryPopupMenusOfThread()) {
        auto* pPopup = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hPopup));
        if (pPopup != nullptr && ::IsWindowVisible(hPopup))
            popups.push_back(pPopup);
    }
    return popups;
}

} // namespace

CZUDPPopupMenu* InnermostPopup()
{
    const std::vector<CZUDPPopupMenu*> popups = ShownPopups();
    return popups.empty() ? nullptr : popups.front();
}

// The rows of a popup, separators left out.
std::vector<const CZUDPToolbarButton*> Rows(CZUDPPopupMenu* pPopup)
{
    std::vector<const CZUDPToolbarButton*> rows;
    CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
    for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i)
        if (!pBar->GetButtonAt(i)->IsSeparator())
            rows.push_back(pBar->GetButtonAt(i));
    return rows;
}

std::vector<std::string> RowTexts(CZUDPPopupMenu* pPopup)
{
    std::vector<std::string> texts;
    for (const CZUDPToolbarButton* pRow : Rows(pPopup))
        texts.push_back(ShownText(pRow->text) + ((pRow->style & TBBS_DISABLED) ? " (greyed)" : ""));
    return texts;
}

const CZUDPToolbarButton* RowNamed(CZUDPPopupMenu* pPopup, const std::string& text)
{
    for (const CZUDPToolbarButton* pRow : Rows(pPopup))
        if (ShownText(pRow->text) == text)
            return pRow;
    return nullptr;
}

CPoint RowPoint(CZUDPPopupMenu* pPopup, const std::string& text)
{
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
    CRect rect;
    wnd.GetWindowRect(&rect);
    const CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    CRect both;
    return !rect.IsRectEmpty() && both.IntersectRect(&rect, &screen) && both == rect;
}

// A dialog the program shows (a modal one of the thread), or null.
HWND ShownDialog()
{
    HWND hFound = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char name[16] = "";
            if (::IsWindowVisible(hWnd) && ::GetClassNameA(hWnd, name, sizeof name) > 0 &&
                std::strcmp(name, "#32770") == 0) {
                *reinterpret_cast<HWND*>(lParam) = hWnd;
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
    std::string variant = KindName(action.act);
    switch (action.act) {
    case Act::kMenuButton:
        return variant + (action.a % 2 == 0 ? " (the split button's arrow)" : " (the drop-down button)") + ", " +
               CloseWords(CloseOf(action.act, action.c));
    case Act::kColourPalette:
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
    const std::string toolbar = kToolbarNames[action.a % 3];
    switch (action.act) {
    case Act::kClickButton:
        return "the " + Ordinal(action.b) + " plain button of " + toolbar + " clicked";
    case Act::kSplitMain:
        return "Paste's own part clicked";
    case Act::kMenuButton: {
        const MenuItem& item = ItemAt(ButtonMenuItems(action.a), action.b);
        const Close close = CloseOf(action.act, action.c);
        const std::string menu = action.a % 2 == 0 ? "Paste's arrow clicked" : "Insert clicked";
        return menu + ", its menu " + CloseWords(close) +
               (close == Close::kChosenByMouse || close == Close::kChosenByKeys ? std::string(": ") + item.text : "");
    }
    case Act::kColourPalette: {
        const int cell = action.b % 18;
        if (cell == kMoreColoursCell)
            return std::string("Font Colour clicked, More Colours... in its palette, then ") +
                   (action.d % 2 == 0 ? "OK (Enter)" : "Cancel (Escape)") + " in the colour dialog";
        const Close close = CloseOf(action.act, action.c);
        if (close != Close::kChosenByMouse)
            return std::string("Font Colour clicked, its palette ") + CloseWords(close);
        return "Font Colour clicked, " +
               (cell == kAutomaticCell ? std::string("Automatic") : "the " + Ordinal(cell) + " colour") +
               " chosen in its palette";
    }
    case Act::kComboChoice:
        return "Zoom dropped down, the " + Ordinal(action.b % 3 + 1) + " item after the one shown chosen";
    case Act::kEditTyped:
        return std::string("Find clicked, \"") + kEditTexts[action.b % 3] + "\" typed, Enter";
    case Act::kChevron:
        switch (Chevron(action.c % 4)) {
        case Chevron::kHiddenButton:
            return toolbar + "'s chevron clicked, its " + Ordinal(action.b) + " hidden button chosen";
        case Chevron::kAddOrRemove:
            return toolbar + "'s chevron clicked, Add or Remove Buttons, the " + Ordinal(action.b) +
                   " row of its list clicked, Escape";
        case Chevron::kCustomize:
            return toolbar + "'s chevron clicked, Add or Remove Buttons, Customize...";
        case Chevron::kEscape:
            return toolbar + "'s chevron clicked, its menu closed by Escape";
        }
        return "?";
    case Act::kFloatToolbar:
        return toolbar + " dragged by its gripper to " + kWheres[action.b % 4];
    case Act::kDockToolbar:
        return action.c % 2 == 0 ? "floating " + toolbar + " dragged by its caption to " + kSides[action.b % 4]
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
        return std::string(title.title) + " clicked on the menu bar, its menu " + CloseWords(close) +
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
               (action.c % 4 == 2 ? std::string("the page ") + kOutlookPages[action.b % 4] : choices[action.c % 4]);
    }
    case Act::kTaskPage:
        return std::string("the task pane's page ") + kTaskPages[action.b % 3] + " chosen from its pages menu";
    case Act::kTaskBack:
        return "Back clicked in the task pane";
    case Act::kTaskForward:
        return "Forward clicked in the task pane";
    }
    return "?";
}

std::string Describe(const std::vector<Action>& actions)
{
    return trovtest::NumberedWords(actions, [](const Action& action) { return Describe(action); });
}

std::string RowOf(const std::vector<Action>& actions)
{
    static const char* const kCodes[] = {
        "kClickButton",  "kSplitMain",       "kMenuButton",   "kColourPalette", "kComboChoice",  "kEditTyped",
        "kChevron",      "kFloatToolbar",    "kDockToolbar",  "kFloatingOptions", "kTearOff",    "kTornOffUse",
        "kMenuBarMouse", "kMenuBarKeys",     "kContextMouse", "kContextKeys",   "kOutlookPage",  "kOutlookChevron",
        "kTaskPage",     "kTaskBack",        "kTaskForward"};
    static_assert(std::size(kCodes) == size_t(Act::kTaskForward) + 1, "a code for every kind");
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
    std::vector<UINT> commands;
    int nBefore = 0;      // a count before the action (a page, a visible button)
    HWND hWnd = nullptr;  // the window the action works on, found as it begins
    int index = -1;       // the button, row or page it works on
    std::string text;     // the row's text
};

CBarsUser::CBarsUser(trovtest::CScriptedApp& app, CBarsFrame& frame)
    : m_app(app), m_frame(frame), m_input(app), m_pExpected(std::make_shared<Expected>())
{
}

CBarsUser::~CBarsUser() { m_input.ReleaseHeld(); }

std::vector<CZUDPToolBar*> CBarsUser::DockedToolBars()
{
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
    std::vector<int> buttons;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (pButton->IsSeparator() || pButton == bar.GetOverflowButton() ||
            pButton->IsKindOf(RUNTIME_CLASS(CZUDPToolbarMenuButton)) || pButton->HasEmbeddedControl() ||
            pButton->commandId < ID_BARS_FIRST_COMMAND || pButton->commandId > ID_BARS_LAST_COMMAND)
            continue;
        if (ButtonPoint(bar, pButton) != kNowhere)
            buttons.push_back(i);
    }
    return buttons;
}

// The part of a menu button that opens its menu: its arrow, when it has
// one apart from its own part.
CPoint ArrowPoint(const CZUDPToolBar& bar, const CZUDPToolbarMenuButton* pButton)
{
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
    std::vector<CZUDPToolbarButton*> hidden;
    CCustomizeButton* pChevron = bar.GetOverflowButton();
    if (pChevron == nullptr)
        return hidden;
    for (POSITION pos = pChevron->hiddenButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = pChevron->hiddenButtons.GetNext(pos);
        if (pButton != nullptr && !pButton->IsSeparator() && pButton->visible &&
            !pButton->IsKindOf(RUNTIME_CLASS(CZUDPToolbarMenuButton)) && !pButton->HasEmbeddedControl() &&
            pButton->commandId >= ID_BARS_FIRST_COMMAND && pButton->commandId <= ID_BARS_LAST_COMMAND)
            hidden.push_back(pButton);
    }
    return hidden;
}

// The buttons the Add or Remove Buttons list offers for the bar, by their
// names, in order (separators and the chevron left out).
std::vector<CZUDPToolbarButton*> ListedButtons(CZUDPToolBar& bar)
{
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
    const CPoint pt = trovtest::WindowRectOf(*pFrame).TopLeft() + CPoint(rectCaption.left + 12, rectCaption.CenterPoint().y);
    return InSight(pFrame->GetSafeHwnd(), pt) ? pt : kNowhere;
}

CPoint GripPoint(CZUDPToolBar& bar)
{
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
    CZUDPTasksPaneToolBar& bar = *pane.GetNavigationToolbar();
    for (int i = 0; i < bar.GetCount(); ++i)
        if (bar.GetButtonAt(i)->commandId == nID)
            return bar.GetButtonAt(i);
    return nullptr;
}

CZUDPToolbarButton* TaskPagesButton(CZUDPTasksPane& pane)
{
    CZUDPTasksPaneToolBar& bar = *pane.GetNavigationToolbar();
    for (int i = 0; i < bar.GetCount(); ++i)
        if (DYNAMIC_DOWNCAST(CZUDPTasksPaneMenuButton, bar.GetButtonAt(i)) != nullptr)
            return bar.GetButtonAt(i);
    return nullptr;
}

CPoint TaskBarPoint(CZUDPTasksPane& pane, CZUDPToolbarButton* pButton)
{
    if (pButton == nullptr || (pButton->style & TBBS_DISABLED) != 0)
        return kNowhere;
    return ButtonPoint(*pane.GetNavigationToolbar(), pButton);
}

namespace {

// A point of the document window: its middle, or a corner region.
CPoint DocumentPoint(CWnd& view, int n)
{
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
    for (int i = 0; i < 4; ++i) {
        const CPoint pt = DocumentPoint(view, n + i);
        if (InSight(view.GetSafeHwnd(), pt))
            return pt;
    }
    CRect rect;
    view.GetClientRect(&rect);
    view.ClientToScreen(&rect);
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
    switch (action.act) {
    case Act::kClickButton: {
        CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
        return !PlainButtons(*pBar).empty();
    }
    case Act::kSplitMain:
    case Act::kMenuButton: {
        CZUDPToolbarMenuButton* pButton = action.act == Act::kMenuButton && action.a % 2 == 1 ? m_frame.InsertButton()
                                                                                               : m_frame.PasteButton();
        return ButtonPoint(m_frame.Standard(), pButton) != kNowhere;
    }
    case Act::kColourPalette:
        return ButtonPoint(m_frame.Format(), m_frame.ColourButton()) != kNowhere;
    case Act::kComboChoice:
        return ButtonPoint(m_frame.Format(), m_frame.ZoomBox()) != kNowhere;
    case Act::kEditTyped:
        return ButtonPoint(m_frame.Format(), m_frame.FindBox()) != kNowhere;
    case Act::kChevron: {
        CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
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
        return action.a % 2 == 0 ? ButtonPoint(m_frame.MenuBar(), m_frame.MenuBar().GetButtonAt(3)) != kNowhere
                                 : ButtonPoint(m_frame.Format(), m_frame.ColourButton()) != kNowhere;
    case Act::kTornOffUse: {
        CZUDPToolBar* pBar = TornOffBar(action.a);
        if (pBar == nullptr)
            return false;
        for (int i = 0; i < pBar->GetCount(); ++i)
            if (!pBar->GetButtonAt(i)->IsSeparator() && ButtonPoint(*pBar, pBar->GetButtonAt(i)) != kNowhere)
                return true;
        return false;
    }
    case Act::kMenuBarMouse:
    case Act::kMenuBarKeys:
        return ButtonPoint(m_frame.MenuBar(),
                           m_frame.MenuBar().GetButtonAt(int(size_t(action.b) % MenuTitles().size()))) != kNowhere;
    case Act::kContextMouse:
    case Act::kContextKeys:
        return SeenDocumentPoint(m_frame.View(), 0) != kNowhere;
    case Act::kOutlookPage:
        return OutlookPagePoint(m_frame.Outlook(), action.b % 4) != kNowhere;
    case Act::kOutlookChevron: {
        CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
        if (pWnd == nullptr || pWnd->GetBottomToolBar().GetChevron() == nullptr ||
            ButtonPoint(pWnd->GetBottomToolBar(), pWnd->GetBottomToolBar().GetChevron()) == kNowhere)
            return false;
        switch (OutlookChoice(action.c % 4)) {
        case OutlookChoice::kShowMore:
            return pWnd->CanShowMoreButtons() != FALSE;
        case OutlookChoice::kShowFewer:
            return pWnd->CanShowFewerButtons() != FALSE;
        case OutlookChoice::kPage:
            return OutlookPagePoint(m_frame.Outlook(), action.b % 4) == kNowhere;
        case OutlookChoice::kEscape:
            return true;
        }
        return false;
    }
    case Act::kTaskPage:
        return TaskBarPoint(m_frame.Tasks(), TaskPagesButton(m_frame.Tasks())) != kNowhere;
    case Act::kTaskBack:
        return m_frame.Tasks().IsBackButtonEnabled() &&
               TaskBarPoint(m_frame.Tasks(), TaskBarButton(m_frame.Tasks(), ID_ZUDP_TASKS_BACK)) != kNowhere;
    case Act::kTaskForward:
        return m_frame.Tasks().IsForwardButtonEnabled() &&
               TaskBarPoint(m_frame.Tasks(), TaskBarButton(m_frame.Tasks(), ID_ZUDP_TASKS_FORWARD)) != kNowhere;
    }
    return false;
}

// The name of the bar that holds the keys for its buttons, or empty.
std::string BarWithTheKeys()
{
    HWND hFocus = ::GetFocus();
    auto* pBar = hFocus != nullptr ? DYNAMIC_DOWNCAST(CZUDPToolBar, CWnd::FromHandlePermanent(hFocus)) : nullptr;
    return pBar != nullptr ? NameOf(*pBar) : std::string();
}

std::vector<trovtest::CScriptedApp::NamedStep> CBarsUser::Steps(const Action& action)
{
    m_action = action;
    m_bSkipped = false;
    m_pExpected = std::make_shared<Expected>();
    m_input.Clear();
    m_input.Prefix("");
    m_input.Row("the user can do it", [this] {
        m_bSkipped = !CanDo(m_action);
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
    }
    AddNothingOpen();
    // A bar whose menu the keys closed keeps its button selected for the
    // keys, as the menu bar keeps its title: the user, seeing it, types
    // Escape once more, and the keys leave the bar.
    m_input.Row("Escape typed while a bar keeps the keys", [this] {
        if (BarWithTheKeys().empty())
            return;
        m_app.Check(m_input.Keyboard().Tap(VK_ESCAPE) != FALSE, "Escape was not sent");
        m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
    });
    m_input.Expect("no bar keeps the keys", [this] {
        const std::string bar = BarWithTheKeys();
        m_app.Check(bar.empty(), bar + " kept the keys after Escape");
    });
    m_input.Expect("the process's heaps are whole", [this] {
        const std::string damage = HeapDamage();
        m_app.Check(damage.empty(), damage);
    });
    m_input.MoveTo("a place off the program", [] { return Away(); });
    // Every row but the first does nothing when the user could not do the
    // action.
    std::vector<trovtest::CScriptedApp::NamedStep> steps = m_input.Table();
    for (size_t i = 1; i < steps.size(); ++i) {
        trovtest::CScriptedApp::Step run = steps[i].run;
        steps[i].run = [this, run] {
            if (!m_bSkipped)
                run();
        };
    }
    return steps;
}

CPoint CBarsUser::Elsewhere() { return SeenDocumentPoint(m_frame.View(), 2); }

void CBarsUser::AddCommandsRan(std::function<std::vector<UINT>()> expected)
{
    m_input.Expect("what ran", [this, expected] {
        const std::vector<UINT> ran = m_frame.TakeCommands();
        const std::vector<UINT> wanted = expected();
        m_app.Check(ran == wanted, "ran" + CommandsText(ran) + ", not" + CommandsText(wanted));
    });
}

void CBarsUser::AddNothingOpen()
{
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
        CZUDPPopupMenu* pPopup = InnermostPopup();
        m_app.Check(pPopup != nullptr, what + " did not open");
        if (pPopup == nullptr)
            return;
        m_app.Check(OnTheScreen(*pPopup), what + " lies off the screen at " + trovtest::RectText(trovtest::WindowRectOf(*pPopup)));
        const std::vector<std::string> shown = RowTexts(pPopup);
        const std::vector<std::string> wanted = items();
        m_app.Check(shown == wanted, what + " shows " + Joined(shown) + ", not " + Joined(wanted));
    });
}

void CBarsUser::AddItemClicked(const std::string& what, std::function<CPoint()> where)
{
    m_input.MoveOnto(what, where);
    m_input.Click(what);
}

void CBarsUser::AddItemByKeys(const std::string& item)
{
    // At most a round of the menu's rows.
    for (int i = 0; i < 8; ++i)
        m_input.Row("Down typed, unless " + item + " is highlighted", [this, item] {
            CZUDPPopupMenu* pPopup = InnermostPopup();
            CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
            const CZUDPToolbarButton* pHot = pBar != nullptr ? pBar->GetHotButtonObject() : nullptr;
            if (pHot != nullptr && ShownText(pHot->text) == item)
                return;
            m_app.Check(m_input.Keyboard().Tap(VK_DOWN) != FALSE, "Down was not sent");
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
    m_input.Expect(item + " is highlighted", [this, item] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
        const CZUDPToolbarButton* pHot = pBar != nullptr ? pBar->GetHotButtonObject() : nullptr;
        m_app.Check(pHot != nullptr && ShownText(pHot->text) == item,
                    "Down never highlighted " + item + " (highlighted: " +
                        (pHot != nullptr ? ShownText(pHot->text) : std::string("none")) + ")");
    });
    m_input.Type("Enter", VK_RETURN);
}

void CBarsUser::AddMenuClosed(Close close, const std::string& item)
{
    auto expected = m_pExpected;
    // The item's command, unless it shows greyed.
    m_input.Row("what the menu offers", [expected, item] {
        expected->commands.clear();
        const CZUDPToolbarButton* pRow = RowNamed(InnermostPopup(), item);
        if (pRow != nullptr && (pRow->style & TBBS_DISABLED) == 0)
            expected->commands.push_back(pRow->commandId);
    });
    switch (close) {
    case Close::kChosenByMouse:
        AddItemClicked(item, [item] { return RowPoint(InnermostPopup(), item); });
        // A greyed item keeps its menu open: the user closes it.
        m_input.Row("Escape typed while a menu is still open", [this] {
            if (InnermostPopup() == nullptr)
                return;
            m_input.Keyboard().Tap(VK_ESCAPE);
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
        m_input.Row("Escape typed while a menu is still open", [this] {
            if (InnermostPopup() == nullptr)
                return;
            m_input.Keyboard().Tap(VK_ESCAPE);
            m_app.NextWhen("the key taken in", m_input.TakenThenIdle(CSystemInputScript::KeysTaken));
        });
        AddCommandsRan([expected] { return expected->commands; });
        return;
    case Close::kChosenByKeys:
        AddItemByKeys(item);
        AddCommandsRan([expected] { return expected->commands; });
        return;
    case Close::kEscape:
        m_input.Type("Escape", VK_ESCAPE);
        break;
    case Close::kClickElsewhere:
        AddItemClicked("the document window", [this] { return Elsewhere(); });
        break;
    case Close::kTitleAgain:
        break;
    }
    AddCommandsRan([] { return std::vector<UINT>(); });
}

// --- toolbar buttons

void CBarsUser::AddClickButton(const Action& action)
{
    auto expected = m_pExpected;
    CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
    auto button = [pBar, expected]() -> CZUDPToolbarButton* {
        return expected->index >= 0 ? pBar->GetButtonAt(expected->index) : nullptr;
    };
    m_input.Row("the button", [pBar, action, expected] {
        const std::vector<int> buttons = PlainButtons(*pBar);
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
    const std::vector<MenuItem>& items = ButtonMenuItems(action.a);
    AddMenuShows(bInsert ? "Insert's menu" : "Paste's menu", [&items] {
        std::vector<std::string> texts;
        for (const MenuItem& item : items)
            texts.push_back(item.text);
        return texts;
    });
    AddMenuClosed(CloseOf(action.act, action.c), ItemAt(items, action.b).text);
}

void CBarsUser::AddColourPalette(const Action& action)
{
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
            nCells += pCell->IsColorCell() && !pCell->isPreview ? 1 : 0;
            bAutomatic = bAutomatic || pCell->isAutomatic;
            bOther = bOther || pCell->isOther;
        }
        m_app.Check(nCells == int(std::size(kColours)) && bAutomatic && bOther,
                    "the palette shows " + std::to_string(nCells) + " colours" + (bAutomatic ? "" : ", no Automatic") +
                        (bOther ? "" : ", no More Colours"));
        expected->nBefore = int(m_frame.ColourButton() != nullptr ? m_frame.ColourButton()->GetColor() : 0);
    });
    const int cell = action.b % 18;
    const Close close = CloseOf(action.act, action.c);
    // The cell of the palette the user clicks.
    auto cellPoint = [cell]() {
        CZUDPPopupMenu* pPopup = InnermostPopup();
        auto* pBar = pPopup != nullptr ? DYNAMIC_DOWNCAST(CZUDPColorBar, pPopup->GetMenuBar()) : nullptr;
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
    };
    if (cell == kMoreColoursCell) {
        // The colour dialog runs a modal loop of its own, without the
        // program's idle passes.
        m_input.MoveOnto("More Colours...", cellPoint);
        m_input.Press("More Colours...");
        m_input.Release("More Colours...", PrimaryMouseButton(), Wait::kTaken);
        m_input.Row("the colour dialog shows", [this] {
            m_app.NextWhen("the colour dialog", [] { return ShownDialog() != nullptr; });
        });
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
        AddMenuClosed(close, "");
        m_input.Expect("the colour kept", [this, expected] {
            m_app.Check(m_frame.ColourButton()->GetColor() == COLORREF(expected->nBefore), "the colour changed");
        });
        return;
    }
    AddItemClicked(cell == kAutomaticCell ? "Automatic" : "the " + Ordinal(cell) + " colour", cellPoint);
    AddCommandsRan([] { return std::vector<UINT>{ID_BARS_FONT_COLOUR}; });
    m_input.Expect("the colour chosen", [this, cell] {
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
        expected->index = (std::max(pZoom->GetSelIndex(), 0) + 1 + action.b % (n - 1)) % n;
        expected->text = pZoom->GetItemText(expected->index);
    });
    m_input.MoveOnto("Zoom's drop button", [this] {
        CZUDPToolbarComboBoxButton* pZoom = m_frame.ZoomBox();
        if (pZoom == nullptr || ButtonPoint(m_frame.Format(), pZoom) == kNowhere)
            return kNowhere;
        CComboBox* pCombo = pZoom->GetComboBox();
        if (pCombo != nullptr && pCombo->IsWindowVisible()) {
            CRect rect;
            pCombo->GetClientRect(&rect);
            return SeenPoint(*pCombo, CRect(rect.right - 12, rect.top, rect.right - 2, rect.bottom));
        }
        return SeenPoint(m_frame.Format(), pZoom->GetDropButtonRect());
    });
    m_input.Click("Zoom's drop button");
    auto listPoint = [this, expected]() {
        CZUDPToolbarComboBoxButton* pZoom = m_frame.ZoomBox();
        CComboBox* pCombo = pZoom != nullptr ? pZoom->GetComboBox() : nullptr;
        COMBOBOXINFO info = {sizeof(info)};
        if (pCombo == nullptr || !pCombo->GetComboBoxInfo(&info) || !::IsWindowVisible(info.hwndList))
            return kNowhere;
        RECT rect = {};
        ::SendMessageA(info.hwndList, LB_GETITEMRECT, WPARAM(expected->index), LPARAM(&rect));
        CPoint pt = CRect(rect).CenterPoint();
        ::ClientToScreen(info.hwndList, &pt);
        return pt;
    };
    m_input.Expect("Zoom's list shows", [this, listPoint] {
        m_app.Check(listPoint() != kNowhere, "Zoom's list did not drop down");
    });
    m_input.MoveOnto("the item", listPoint);
    m_input.Click("the item");
    AddCommandsRan([] { return std::vector<UINT>{ID_BARS_ZOOM}; });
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
        std::vector<std::string> hidden;
        CCustomizeButton* pChevron = pBar->GetOverflowButton();
        for (POSITION pos = pChevron->hiddenButtons.GetHeadPosition(); pos != nullptr;) {
            CZUDPToolbarButton* pButton = pChevron->hiddenButtons.GetNext(pos);
            if (pButton != nullptr && !pButton->IsSeparator() && pButton->visible)
                hidden.push_back(ListName(*pButton));
        }
        std::vector<std::string> shown;
        bool bAddOrRemove = false;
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
    switch (use) {
    case Chevron::kHiddenButton:
        AddItemClicked("the hidden button's row", [expected] { return RowPoint(InnermostPopup(), expected->text); });
        AddCommandsRan([expected] { return expected->commands; });
        return;
    case Chevron::kEscape:
        m_input.Type("Escape", VK_ESCAPE);
        AddCommandsRan([] { return std::vector<UINT>(); });
        return;
    case Chevron::kAddOrRemove:
    case Chevron::kCustomize:
        break;
    }
    AddItemClicked("Add or Remove Buttons", [] { return RowPoint(InnermostPopup(), "Add or Remove Buttons"); });
    // Every toolbar of the bar's row that has a chevron, in the row's
    // order, then Customize...
    AddMenuShows("Add or Remove Buttons", [this, pBar] {
        std::vector<CZUDPToolBar*> row;
        const CRect rectBar = trovtest::WindowRectOf(*pBar);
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
        AddItemClicked("Customize...", [] { return RowPoint(InnermostPopup(), "Customize..."); });
        AddCommandsRan([] { return std::vector<UINT>{ID_BARS_CUSTOMIZE}; });
        return;
    }
    AddButtonsListUsed(pBar, action, true);
}

void CBarsUser::AddFloatingOptions(const Action& action)
{
    CZUDPToolBar* pBar = m_frame.ToolBars()[size_t(action.a) % 3];
    const std::string name = NameOf(*pBar);
    m_input.MoveOnto(name + "'s options button", [pBar] { return OptionsButtonPoint(*pBar); });
    m_input.Click(name + "'s options button");
    AddMenuShows("the options menu", [] { return std::vector<std::string>{"Add or Remove Buttons"}; });
    AddItemClicked("Add or Remove Buttons", [] { return RowPoint(InnermostPopup(), "Add or Remove Buttons"); });
    AddMenuShows("Add or Remove Buttons", [name] { return std::vector<std::string>{name, "Customize..."}; });
    if (FloatingOption(action.c % 2) == FloatingOption::kCustomize) {
        AddItemClicked("Customize...", [] { return RowPoint(InnermostPopup(), "Customize..."); });
        AddCommandsRan([] { return std::vector<UINT>{ID_BARS_CUSTOMIZE}; });
        return;
    }
    AddButtonsListUsed(pBar, action, false);
}

void CBarsUser::AddButtonsListUsed(CZUDPToolBar* pBar, const Action& action, bool bDocked)
{
    auto expected = m_pExpected;
    const std::string name = NameOf(*pBar);
    AddItemClicked(name + "'s entry", [name] { return RowPoint(InnermostPopup(), name); });
    // The list: a row for every button of the bar, checked while it shows.
    m_input.Expect(name + "'s list shows its buttons", [this, pBar, name] {
        CZUDPPopupMenu* pPopup = InnermostPopup();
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
    });
    AddItemClicked("the row", [expected] { return RowPoint(InnermostPopup(), expected->text); });
    m_input.Expect("the button shown or hidden", [this, pBar, expected, bDocked] {
        const std::vector<CZUDPToolbarButton*> listed = ListedButtons(*pBar);
        if (expected->index < 0 || expected->index >= int(listed.size()))
            return;
        const CZUDPToolbarButton* pButton = listed[size_t(expected->index)];
        const bool bShown = pButton->visible != FALSE;
        m_app.Check(bShown != (expected->nBefore == 1), expected->text + (bShown ? " still shows" : " is still hidden"));
        if (bDocked)
            m_app.Check(bShown || ButtonPoint(*pBar, pButton) == kNowhere,
                        expected->text + " is hidden but the bar shows it");
        m_app.Check(RowNamed(InnermostPopup(), expected->text) != nullptr, "the list closed as a row was clicked");
    });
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
    auto grip = std::make_shared<CPoint>(kNowhere);
    m_input.MoveOnto(name + "'s gripper", [pBar, grip] { return *grip = GripPoint(*pBar); });
    m_input.Press(name + "'s gripper");
    // Pulled off its row at once, then carried to the place.
    m_input.MoveTo("the bar pulled off its row", [grip] { return *grip + CSize(0, 60); }, Wait::kTaken);
    const int nWhere = action.b % 4;
    for (int i = 1; i <= 3; ++i)
        m_input.MoveTo(kWheres[nWhere], [this, grip, nWhere, i] {
            const CPoint to = DocumentPoint(m_frame.View(), nWhere);
            const CPoint from = *grip + CSize(0, 60);
            return CPoint(from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3);
        }, Wait::kTaken);
    m_input.Release(kWheres[nWhere]);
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
        for (int i = 1; i <= 4; ++i)
            m_input.MoveTo(kSides[nSide], [this, from, nSide, i] {
                const CPoint to = SidePoint(m_frame, nSide);
                return CPoint(from->x + (to.x - from->x) * i / 4, from->y + (to.y - from->y) * i / 4);
            }, Wait::kTaken);
        // A floating bar docks once it has rested over a dock site for the
        // dock delay.
        m_input.Row("the bar held there until it docks", [this, pBar] {
            m_app.NextWhen("the bar docked", [pBar] { return pBar->GetParentMiniFrame(TRUE) == nullptr; });
        });
        m_input.Release(kSides[nSide]);
    }
    m_input.Expect(name + " docked", [this, pBar, name] {
        m_app.Check(pBar->IsWindowVisible() && pBar->GetParentMiniFrame(TRUE) == nullptr, name + " still floats");
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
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
    auto caption = std::make_shared<CPoint>(kNowhere);
    m_input.MoveOnto(name + "'s tear-off caption", [caption] {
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
            const CPoint from = *caption + CSize(0, 30);
            return CPoint(from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3);
        }, Wait::kTaken);
    m_input.Release(kWheres[nWhere]);
    m_input.Expect("the torn-off bar floats", [this, action, name] {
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
            if (pButton->IsSeparator() || (pCell != nullptr && (!pCell->IsColorCell() || pCell->isPreview)))
                continue;
            if (ButtonPoint(*pBar, pButton) != kNowhere)
                buttons.push_back(i);
        }
        expected->index = buttons.empty() ? -1 : buttons[size_t(action.b) % buttons.size()];
        expected->hWnd = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
        const CZUDPToolbarButton* pButton = expected->index >= 0 ? pBar->GetButtonAt(expected->index) : nullptr;
        auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pButton);
        // A colour bar runs its own command, whichever colour.
        auto* pColours = DYNAMIC_DOWNCAST(CZUDPColorBar, pBar);
        expected->commands = {pColours != nullptr ? pColours->commandId : pButton != nullptr ? pButton->commandId : 0u};
        expected->nBefore = pCell != nullptr ? int(pCell->color) : 0;
    });
    m_input.MoveOnto("the button", [this, action, expected] {
        CZUDPToolBar* pBar = TornOffBar(action.a);
        return pBar != nullptr && expected->index >= 0 ? ButtonPoint(*pBar, pBar->GetButtonAt(expected->index))
                                                       : kNowhere;
    });
    m_input.Click("the button");
    AddCommandsRan([expected] { return expected->commands; });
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
    const size_t iTitle = size_t(action.b) % MenuTitles().size();
    const MenuTitle& title = MenuTitles()[iTitle];
    auto titlePoint = [this, iTitle] { return ButtonPoint(m_frame.MenuBar(), m_frame.MenuBar().GetButtonAt(int(iTitle))); };
    m_input.MoveOnto(title.title, titlePoint);
    m_input.Click(title.title);
    AddMenuShows(std::string(title.title) + "'s menu", [this, &title] {
        std::vector<std::string> texts;
        for (const MenuItem& item : title.items) {
            // An item's update handler greys it; Ruler shows checked while
            // the ruler shows (its row's state).
            texts.push_back(std::string(item.text) + (item.greyed ? " (greyed)" : ""));
        }
        return texts;
    });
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
        m_input.Pause();
        m_input.Click(std::string(title.title) + " again");
        AddCommandsRan([] { return std::vector<UINT>(); });
        return;
    }
    AddMenuClosed(close, ItemAt(title.items, action.c).text);
    if (close != Close::kEscape)
        return;
    // The menu closed by Escape leaves its title selected for the keys:
    // Down opens it again.
    if (action.a % 2 == 1) {
        m_input.Type("Down", VK_DOWN);
        AddMenuShows(std::string(title.title) + "'s menu, opened again by Down", [&title] {
            std::vector<std::string> texts;
            for (const MenuItem& item : title.items)
                texts.push_back(std::string(item.text) + (item.greyed ? " (greyed)" : ""));
            return texts;
        });
        m_input.Type("Escape", VK_ESCAPE);
    }
    m_input.Type("Escape", VK_ESCAPE);
}

void CBarsUser::AddMenuBarKeys(const Action& action)
{
    const size_t iTitle = size_t(action.b) % MenuTitles().size();
    const MenuTitle& title = MenuTitles()[iTitle];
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
        for (size_t i = 0; i < iTitle; ++i)
            m_input.Type("Right", VK_RIGHT);
        m_input.Type("Down", VK_DOWN);
        break;
    }
    AddMenuShows(std::string(title.title) + "'s menu", [&title] {
        std::vector<std::string> texts;
        for (const MenuItem& item : title.items)
            texts.push_back(std::string(item.text) + (item.greyed ? " (greyed)" : ""));
        return texts;
    });
    const Close close = CloseOf(action.act, action.c);
    AddMenuClosed(close, EnabledItemAt(title.items, action.a).text);
    if (close == Close::kEscape)
        m_input.Type("Escape", VK_ESCAPE);
}

void CBarsUser::AddContextMouse(const Action& action)
{
    m_input.MoveOnto("the document window", [this] { return SeenDocumentPoint(m_frame.View(), 1); });
    m_input.Click("the document window", VK_RBUTTON);
    AddMenuShows("the context menu", [] {
        std::vector<std::string> texts;
        for (const MenuItem& item : ContextItems())
            texts.push_back(std::string(item.text) + (item.greyed ? " (greyed)" : ""));
        return texts;
    });
    const Close close = CloseOf(action.act, action.d);
    AddMenuClosed(close, (close == Close::kChosenByKeys ? EnabledItemAt(ContextItems(), action.c)
                                                        : ItemAt(ContextItems(), action.c))
                             .text);
}

void CBarsUser::AddContextKeys(const Action& action)
{
    m_input.MoveOnto("the document window", [this] { return SeenDocumentPoint(m_frame.View(), 3); });
    m_input.Click("the document window");
    if (action.a % 2 == 0)
        m_input.Chord("Shift+F10", VK_SHIFT, VK_F10);
    else
        m_input.Type("the menu key", VK_APPS);
    AddMenuShows("the context menu", [] {
        std::vector<std::string> texts;
        for (const MenuItem& item : ContextItems())
            texts.push_back(std::string(item.text) + (item.greyed ? " (greyed)" : ""));
        return texts;
    });
    AddMenuClosed(CloseOf(action.act, action.d), EnabledItemAt(ContextItems(), action.c).text);
}

// --- the Outlook bar and the task pane

void CBarsUser::AddOutlookPage(const Action& action)
{
    const int iPage = action.b % 4;
    m_input.MoveOnto(std::string("the page ") + kOutlookPages[iPage],
                     [this, iPage] { return OutlookPagePoint(m_frame.Outlook(), iPage); });
    m_input.Click(std::string("the page ") + kOutlookPages[iPage]);
    m_input.Expect("the page shows", [this, iPage] {
        CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
        CString label;
        pWnd->GetTabLabelText(pWnd->GetActiveTabIndex(), label);
        m_app.Check(std::string(label) == kOutlookPages[iPage],
                    std::string("the Outlook bar shows ") + std::string(label) + ", not " + kOutlookPages[iPage]);
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
}

void CBarsUser::AddOutlookChevron(const Action& action)
{
    auto expected = m_pExpected;
    CZUDPOutlookWnd* pWnd = m_frame.Outlook().GetOutlookWnd();
    m_input.Row("the page buttons stacked", [pWnd, expected] {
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
        m_app.Check(!rows.empty() && rows.back().compare(0, 24, "Navigation Pane Options.") == 0,
                    "the Outlook bar's chevron menu shows " + Joined(rows));
    });
    const OutlookChoice choice = OutlookChoice(action.c % 4);
    const int iPage = action.b % 4;
    switch (choice) {
    case OutlookChoice::kShowMore:
    case OutlookChoice::kShowFewer: {
        const bool bMore = choice == OutlookChoice::kShowMore;
        const std::string item = bMore ? "Show More Buttons" : "Show Fewer Buttons";
        AddItemClicked(item, [item] { return RowPoint(InnermostPopup(), item); });
        m_input.Expect("the page buttons stacked", [this, pWnd, expected, bMore] {
            const int nShown = pWnd->GetShownButtonCount() < 0 ? pWnd->GetTabCount() : pWnd->GetShownButtonCount();
            m_app.Check(nShown == expected->nBefore + (bMore ? 1 : -1),
                        "the Outlook bar stacks " + std::to_string(nShown) + " page buttons, had " +
                            std::to_string(expected->nBefore));
        });
        break;
    }
    case OutlookChoice::kPage:
        AddItemClicked(kOutlookPages[iPage], [iPage] { return RowPoint(InnermostPopup(), kOutlookPages[iPage]); });
        m_input.Expect("the page shows", [this, pWnd, iPage] {
            CString label;
            pWnd->GetTabLabelText(pWnd->GetActiveTabIndex(), label);
            m_app.Check(std::string(label) == kOutlookPages[iPage],
                        std::string("the Outlook bar shows ") + std::string(label) + ", not " + kOutlookPages[iPage]);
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
    const int iPage = action.b % 3;
    m_input.MoveOnto("the task pane's pages button",
                     [this] { return TaskBarPoint(m_frame.Tasks(), TaskPagesButton(m_frame.Tasks())); });
    m_input.Click("the task pane's pages button");
    AddMenuShows("the pages menu", [] { return std::vector<std::string>(std::begin(kTaskPages), std::end(kTaskPages)); });
    AddItemClicked(kTaskPages[iPage], [iPage] { return RowPoint(InnermostPopup(), kTaskPages[iPage]); });
    m_input.Expect("the page shows", [this, iPage] {
        const int nActive = m_frame.Tasks().GetActivePage();
        m_app.Check(nActive == iPage, std::string("the task pane shows page ") + std::to_string(nActive) + ", not " +
                                          kTaskPages[iPage]);
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
}

void CBarsUser::AddTaskHistory(bool bForward)
{
    auto expected = m_pExpected;
    const std::string name = bForward ? "Forward" : "Back";
    m_input.Row("the page it goes to", [this, expected, bForward] {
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
        const int nActive = m_frame.Tasks().GetActivePage();
        m_app.Check(nActive == expected->index, name + " went to page " + std::to_string(nActive) + ", not " +
                                                    std::to_string(expected->index));
    });
    AddCommandsRan([] { return std::vector<UINT>(); });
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
        for (int nTries = 0; nTries < 6; ++nTries) {
            Action again = m_random.Pick(done);
            // (The palette's cell names the way it closes.)
            if (again.act != Act::kColourPalette)
                again.b = m_random.Below(18);
            if (user.CanDo(again))
                return again;
        }
    }
    std::vector<Act> doneKinds;
    for (const Action& action : done)
        doneKinds.push_back(action.act);
    auto shapeOf = [this](Act act) {
        Action action{act};
        action.a = m_random.Below(6);
        action.b = m_random.Below(18);
        action.c = m_random.Below(12);
        action.d = m_random.Below(12);
        return action;
    };
    std::vector<Act> weighted;
    for (const KindInfo& kind : kKinds)
        for (int i = 0; i < kind.weight; ++i)
            weighted.push_back(kind.act);
    for (int nTries = 0; nTries < 200; ++nTries) {
        const Act act = trovtest::PickKindFavouringRepeats(m_random, weighted, doneKinds, 25);
        // A few shapes of the kind; the first the user can do.
        for (int nShape = 0; nShape < 6; ++nShape) {
            const Action action = shapeOf(act);
            if (user.CanDo(action))
                return action;
        }
    }
    return Action{Act::kMenuBarMouse, 0, 0, 0, 2};
}

} // namespace bars_round_trip
