#pragma once
// The random user of the ribbon: what a person does with the ribbon of the
// program of RibbonUserProgram.h, planned from a seed on what the program
// shows as the sequence goes on, and played with the system's own mouse
// and keys in the program's loop, each action followed by the checks of
// what a person sees it do.
//
// The actions: a click on each part of an element (a button, a check box,
// a launch button, a split button's main part, the colour and undo
// buttons' main parts) where it shows (its panel, a collapsed panel's
// popup, the quick-access toolbar, the application menu, a minimized
// ribbon's category popup); a drop-down opened (a menu button, a split
// button's arrow, the gallery button, the colour and undo buttons' arrows,
// the gallery's drop-down button, the application menu, the quick-access
// toolbar's customize menu) and closed by a choice, by Escape, by a click
// elsewhere or by the keys; the gallery's rows scrolled and an item of it
// clicked; the edit typed in; a category's tab clicked; key tips at every
// level, mixed with the mouse; the ribbon minimized and restored; a
// minimized ribbon's category popup opened and closed; the window made
// narrow and wide.  Presses anywhere a hand lands, not only in an element's
// middle: on the edges and borders of a drop-down or of the popup that
// holds it, one pixel in and out, where a popup lies over another popup or
// over the frame, with the right button where the left is meant, and while
// a drop-down is still opening (the menus' animation on).  The keys into
// every drop-down the mouse reaches (opened by the mouse, or by its key
// tips in every place, the ribbon minimized too) and an item chosen with
// them.  The program's own events on its timer while the user is in the
// middle of an action (a popup or drop-down open, key tips shown): a
// category hidden, a command greyed, a button's menu replaced, a
// quick-access copy taken off.
#include "tests/common/SeededSequence.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/ui/ribbon/RibbonUserProgram.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ribbon_user {

// What an element is, for what a person can do with it.
enum class ElementKind {
    kButton,
    kCheckBox,
    kLaunch,
    kSplit,          // a command part and a menu part
    kMenuButton,     // a menu only
    kEdit,
    kGalleryButton,  // a gallery shown as a button: its drop-down only
    kGallery,        // a gallery in the ribbon: rows, items, a drop-down button
    kColour,         // a colour button: its main part and a palette
    kUndo,           // an undo button: its main part and a list
    kApplication,    // the application button: the application menu
    kCustomize,      // the quick-access toolbar's customize button
};

// An element of the program the user works with.
struct Target {
    const char* name;
    UINT nCommand;         // 0: the element has none (Arrange, the application and customize buttons)
    ElementKind kind;
    int nCategory;         // CategoryIndex, or -1 for the application menu and the tab row
    const char* panel;     // the panel that holds it; null outside panels
    const char* keys;      // its key tip
    std::vector<std::pair<const char*, UINT>> items;  // a menu's items
};
const std::vector<Target>& Targets();
int TargetIndex(const char* name);

// Where a person uses an element.
enum class Place {
    kPanel,           // in its panel, its category active
    kQuickAccess,     // its copy on the quick-access toolbar
    kCollapsedPanel,  // in its collapsed panel's popup
    kMinimized,       // in its category's popup, the ribbon minimized
    kApplicationMenu, // in the application menu
    kTabRow,          // beside the tabs (the application and customize buttons)
};
const char* PlaceWords(Place place);

// How a drop-down is closed: a choice (with the mouse), Escape, a click
// elsewhere, the keys (Down to an item, Enter: the item chosen), or Alt,
// which starts the key tips (and closes what is open on its way).
enum class Close { kChoice, kEscape, kElsewhere, kKeys, kAlt };
constexpr int kCloses = 5;
const char* CloseWords(Close close);

enum class Act {
    kClick,          // a: target, b: place
    kDropDown,       // a: target, b: place, c: how closed (Close), d: the item chosen
    kGalleryRows,    // c: 0 a row down, 1 a row up
    kGalleryItem,    // d: the item among those the gallery shows
    kEdit,           // b: place, c: 0 ended by Enter, 1 by a click elsewhere, d: the text
    kTab,            // a: category
    kKeyTips,        // a: target, b: place, c: the key-tip walk (KeyWalk)
    kMinimize,       // c: 0 Ctrl+F1, 1 the customize menu's item
    kMinimizedTab,   // a: category, c: how closed (Escape, a click elsewhere, its tab again)
    kResize,         // c: 0 narrow, 1 wide
    kPress,          // a: target, b: place, c: the spot (Spot), d: PressWays (which popup, which button)
    kPressOpening,   // a: target, b: place, c: the spot on its drop-down, d: the animation (0 unfold, 1 slide, 2 fade)
    kEvent,          // a: target, b: place, c: ProgramEvent, d: EventWays (what is open, how the user goes on)
};

// Where a press lands on a popup (kPress' and kPressOpening's c): its edge,
// how deep, and where along the edge: c = edge + 4 * depth + 16 * along.
enum class Edge { kTop, kBottom, kLeft, kRight };
enum class Depth {
    kOutside,     // one pixel outside the popup's window
    kOuterPixel,  // the window's outermost pixel
    kBorder,      // one pixel outside its items' area (the border's inner pixel)
    kItems,       // the items' area's first pixel
};
enum class Along { kNearStart, kMiddle, kNearEnd };  // 6 px from the corner it starts at, its middle, 6 px from its end
constexpr int kSpots = 4 * 4 * 3;
// Which popup a press lands on and with which button (kPress' d): the
// element's drop-down or the popup that holds the element (a collapsed
// panel's, the application menu, a minimized ribbon's category; with the
// element's drop-down open over it when the element has one).
enum class PressWay { kDropDownLeft, kDropDownRight, kHolderLeft, kHolderRight };
constexpr int kPressWays = 4;

// When the program's event comes (kEvent's d % 4) and how the user goes on
// (d / 4): the element's drop-down open (the mouse opened it), the popup
// that holds it open, the key tips shown at the tabs, or at the element's
// level; then the user chooses (the drop-down's item, or the element) with
// the mouse, with the keys, or leaves with Escape.
enum class EventWhile { kDropDown, kHolder, kKeyTipsAtTabs, kKeyTipsAtElement };
enum class EventThen { kMouse, kKeys, kEscape };
constexpr int kEventWhiles = 4;
constexpr int kEventThens = 3;

// The walks of key tips (kKeyTips' c).
enum class KeyWalk {
    kRun,            // Alt, the way to the element, its key: it runs (or its drop-down opens and Enter chooses)
    kBackFromCategory,  // Alt, the category's key, Escape back to the tabs, Escape out
    kOutOfTabs,      // Alt, Escape
    kThenMouse,      // Alt, the category's key, then the element clicked with the mouse
    kDropDownEscape, // Alt, the way to the element, its key opens its drop-down, Escape back, Escape, Escape
    kDropDownChoice, // Alt, the way to the element, its key opens its drop-down, Down to an item, Enter chooses it
};
const char* KeyWalkWords(KeyWalk walk);

using Action = trovtest::SeededAction<Act>;

std::string Words(const Action& action);
std::string Words(const std::vector<Action>& actions);
// The sequence as a row of the named sequences' table.
std::string Code(const std::vector<Action>& actions);
// What of the action a person did in one run, for the check that every
// way is used twice in a run (a kind can have several: the element's kind
// and the place it was used).
std::vector<std::string> UsesOf(const Action& action);
// Every use an action can have.
const std::vector<std::string>& AllUses();

// What the user sees that the planner plans on.
struct Seen {
    int nActive = -1;           // CategoryIndex
    bool bMinimized = false;
    bool bPictureTools = false;
    bool bNarrow = false;
    std::vector<int> quickAccess;        // customizable elements with a copy, in order
    std::vector<std::string> collapsed;  // the active category's collapsed panels
    int nUndoable = 0;
    bool bClipboardHolds = false;
    int nGalleryRow = 0;        // the gallery's first row shown
    int nGalleryLastRow = 0;    // its last first row
};
Seen Observe(CRibbonUserFrame& frame);

// Where the target can be used now (may be none).
std::vector<Place> PlacesOf(const Seen& seen, int nTarget);
// The action can be done on what is seen.
bool CanDo(const Action& action, const Seen& seen);

// The planner: 3 to 12 actions from a seed, each picked among those the
// user can do on what the program shows then, favouring a kind, an
// element and a way the sequence used already (so that what works once
// is tried a second time in the same run).
class CPlanner {
public:
    explicit CPlanner(std::uint64_t seed);
    int Length() const { return m_nLength; }
    Action Next(const Seen& seen, const std::vector<Action>& done);

private:
    trovtest::CSeededRandom m_random;
    int m_nLength;
};

// The user of one start of the program: each action's rows of the system's
// input and the checks of what it did.
class CPlayer {
public:
    CPlayer(trovtest::CScriptedApp& app, CRibbonUserFrame& frame);
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // The rows of the action (empty when the user cannot do it now: it is
    // skipped).
    const std::vector<trovtest::CScriptedApp::NamedStep>& Rows(const Action& action);
    // Lets go of what the script held (a button, a key) and pumps the
    // release.
    void LetGo();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace ribbon_user
