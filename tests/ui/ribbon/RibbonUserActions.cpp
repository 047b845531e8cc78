// The random ribbon user's actions: the elements it works with, the words
// and rows of its actions, what it sees, its planner and its player.
#include "tests/ui/ribbon/RibbonUserActions.h"

#include "tests/common/CrashNetWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/SeededSequence.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/ui/ribbon/RibbonShownElements.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonLaunchButton.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

#include <algorithm>
#include <map>

namespace ribbon_user {

using trovtest::CScriptedApp;

namespace {

// Indexed by category number, the same number that a Target holds in nCategory and that
// CRibbonUserFrame::Category takes. The entries must stay in step with kCategoryKeys and
// kCategoryCount, because actions on a tab index straight into both tables with a.a %
// kCategoryCount.
const char* const kCategoryNames[] = {"Home", "Insert", "View", "Picture Tools"};
// The key tip of each tab. A check compares the whole string with the boxes shown, while typing
// goes character by character: "JP" is one box but two key strokes, J and then P.
const char* const kCategoryKeys[] = {"H", "N", "W", "JP"};
const char* const kTexts[] = {"alpha", "beta", "gamma", "delta"};
constexpr int kTextCount = int(sizeof kTexts / sizeof kTexts[0]);
// How fast a key-tip walk is typed (kKeyTips' d): as fast as the program
// takes the keys, with a pause after each key, or with Alt held until the
// key tips show (the ribbon's show delay is kShowKeyTipsDelay).
constexpr int kPaces = 4;
// The number of the pace that holds Alt, an index into the two tables below. Its pause is 0, so
// once Alt is up the remaining keys follow without waiting. AddKeyTips compares d % kPaces with it
// to choose between holding Alt for kAltHeldMs and tapping it.
constexpr int kAltHeld = 3;
constexpr DWORD kAltHeldMs = 450;
DWORD PaceOf(int d)
{
    static const DWORD paces[kPaces] = {0, 250, 700, 0};
    // Taking the remainder twice keeps a negative d in range too: -1 % 4 is -1, plus 4 is 3, the
    // last pace. A d of 9, as KeyWalk::kDropDownChoice packs it, gives 9 % 4 = 1 (250 ms), and its
    // quotient 2 is left over for the item.
    return paces[(d % kPaces + kPaces) % kPaces];
}
const char* PaceWords(int d)
{
    static const char* const words[kPaces] = {"", ", 250 ms after each key", ", 700 ms after each key",
                                              ", Alt held until the key tips show"};
    return words[(d % kPaces + kPaces) % kPaces];
}
// The window's widths: narrow enough that the panels of Home collapse (all
// but Clipboard), and wide.
constexpr int kNarrowWidth = 320;
// The two widths a resize drags the window to. Observe calls the window narrow below their mean,
// (320 + 960) / 2 = 640, so a window with some other width still counts as one or the other.
constexpr int kWideWidth = 960;

template <class T, size_t N>
constexpr int CountOf(const T (&)[N])
{
    return int(N);
}

// Decides whether an action may open something from an element at all; the places, the planner's
// conditions and the wording of presses ask it. Split, colour and undo buttons are also in
// IsClickable, because they have two parts: one runs the command and the other opens the
// drop-down.
bool HasDropDown(ElementKind kind)
{
    switch (kind) {
    case ElementKind::kSplit:
    case ElementKind::kMenuButton:
    case ElementKind::kGalleryButton:
    case ElementKind::kGallery:
    case ElementKind::kColour:
    case ElementKind::kUndo:
    case ElementKind::kApplication:
    case ElementKind::kCustomize:
        return true;
    default:
        return false;
    }
}
// The kinds whose click runs a command at once, as Act::kClick expects. Menu and gallery buttons
// are left out because they are played through Act::kDropDown, and the edit because Act::kEdit
// types into it.
bool IsClickable(ElementKind kind)
{
    switch (kind) {
    case ElementKind::kButton:
    case ElementKind::kCheckBox:
    case ElementKind::kLaunch:
    case ElementKind::kSplit:
    case ElementKind::kColour:
    case ElementKind::kUndo:
        return true;
    default:
        return false;
    }
}
// A gallery's drop-down shows items, not a menu's rows.
bool IsGalleryKind(ElementKind kind)
{
    return kind == ElementKind::kGalleryButton || kind == ElementKind::kGallery || kind == ElementKind::kColour ||
           kind == ElementKind::kUndo;
}

const char* KindWords(ElementKind kind)
{
    switch (kind) {
    case ElementKind::kButton: return "button";
    case ElementKind::kCheckBox: return "check box";
    case ElementKind::kLaunch: return "launch button";
    case ElementKind::kSplit: return "split button";
    case ElementKind::kMenuButton: return "menu button";
    case ElementKind::kEdit: return "edit";
    case ElementKind::kGalleryButton: return "gallery button";
    case ElementKind::kGallery: return "gallery";
    case ElementKind::kColour: return "colour button";
    case ElementKind::kUndo: return "undo button";
    case ElementKind::kApplication: return "application button";
    case ElementKind::kCustomize: return "quick-access customize button";
    }
    // Reached when the value is none of the enumerators, which can happen because actions carry
    // plain ints that are cast. The word functions here all end in an empty text then, so a new
    // enumerator without a case shows up as a gap in the words rather than as an error.
    return "";
}

// "a button", "an undo button".
std::string WithArticle(const char* words)
{
    // Goes by the first letter, not by the sound, which suits the phrases of KindWords: "edit" and
    // "undo button" get "an", "split button" gets "a". An empty text has '\0' as its first
    // character and so gets "a ".
    const char c = words[0];
    return std::string(c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' ? "an " : "a ") + words;
}

// Spells the enumerator as C++ source for Code, so that a printed sequence can be put back into a
// test as an initializer. An Act without a case here would leave the first field of its braces
// empty.
const char* ActCode(Act act)
{
    switch (act) {
    case Act::kClick: return "Act::kClick";
    case Act::kDropDown: return "Act::kDropDown";
    case Act::kGalleryRows: return "Act::kGalleryRows";
    case Act::kGalleryItem: return "Act::kGalleryItem";
    case Act::kEdit: return "Act::kEdit";
    case Act::kTab: return "Act::kTab";
    case Act::kKeyTips: return "Act::kKeyTips";
    case Act::kMinimize: return "Act::kMinimize";
    case Act::kMinimizedTab: return "Act::kMinimizedTab";
    case Act::kResize: return "Act::kResize";
    case Act::kPress: return "Act::kPress";
    case Act::kPressOpening: return "Act::kPressOpening";
    case Act::kEvent: return "Act::kEvent";
    }
    return "";
}

// The customize menu's item of a target, -1 when it has none.
int CustomizableOf(const Target& target)
{
    // Matched by name, since the two tables have no other key in common. The index found is the
    // one used throughout: kFirstCustomize plus it is the menu item's command, Seen::quickAccess
    // lists it while the copy is on the toolbar, and RaiseAfter is given it to name the copy an
    // event removes.
    const std::vector<CustomizableElement>& list = CustomizableElements();
    for (size_t i = 0; i < list.size(); ++i)
        if (std::string(list[i].name) == target.name)
            return int(i);
    return -1;
}

// The items of the customize menu: the customizable elements, then
// Minimize the Ribbon.
std::vector<std::pair<const char*, UINT>> CustomizeItems()
{
    // The position in this list is what later code counts on. An index below the number of
    // customizable elements means that element's copy, and the one after them means minimizing;
    // CheckQuickAccessToggled tells the two apart by that alone. For the same reason
    // kMinimizeRibbon has to be numbered above the customize commands.
    std::vector<std::pair<const char*, UINT>> items;
    for (size_t i = 0; i < CustomizableElements().size(); ++i)
        items.emplace_back(CustomizableElements()[i].name, kFirstCustomize + UINT(i));
    items.emplace_back("Minimize the Ribbon", kMinimizeRibbon);
    return items;
}

// A text without its mnemonic's '&'.
std::string Plain(const char* text)
{
    // Drops every '&', a doubled one included, so it suits words for a reader and not a text to
    // compare with a menu. "Print Pre&view" becomes "Print Preview".
    std::string plain;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != '&')
            plain += *p;
    return plain;
}

// The virtual key of a key-tip character.
UINT KeyOf(char c) { return UINT(static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)); }

} // namespace

// The table that an Action's a points into. Its order is part of what a written-down sequence
// means, so inserting a row changes which element older sequences use; index 5 is Paste and 16 is
// Arrange. The list is a static built at the first call, which lets TargetOf and the script's rows
// hold references into it for the rest of the run.
const std::vector<Target>& Targets()
{
    using K = ElementKind;
    // The columns are name, command, kind, category, panel, key tip and menu items. A category of
    // -1 means the element belongs to no tab: the application and customize buttons stand beside
    // the tabs, and the other rows with -1 are reached through the application menu. A command of
    // 0 means the element itself runs nothing, so it has to be found in another way than by its
    // id.
    static const std::vector<Target> targets = {
        {"File", 0, K::kApplication, -1, nullptr, "F",
         {{"&New", kNew}, {"&Open...", kOpen}, {"&Save", kSave}, {"&Print", kPrint}}},
        {"New", kNew, K::kButton, -1, "File", "N", {}},
        {"Open", kOpen, K::kButton, -1, "File", "O", {}},
        {"Save", kSave, K::kButton, -1, "File", "S", {}},
        {"Print", kPrint, K::kSplit, -1, "File", "P", {{"Print Pre&view", kPrintPreview}, {"&Quick Print", kQuickPrint}}},
        {"Paste", kPaste, K::kSplit, kHomeCategory, "Clipboard", "V",
         {{"Paste &Special", kPasteSpecial}, {"Paste as &Text", kPasteText}}},
        {"Cut", kCut, K::kButton, kHomeCategory, "Clipboard", "X", {}},
        {"Copy", kCopy, K::kButton, kHomeCategory, "Clipboard", "C", {}},
        {"Bold", kBold, K::kCheckBox, kHomeCategory, "Font", "1", {}},
        {"Italic", kItalic, K::kCheckBox, kHomeCategory, "Font", "2", {}},
        {"Font Colour", kFontColour, K::kColour, kHomeCategory, "Font", "FC", {}},
        {"Undo", kUndo, K::kUndo, kHomeCategory, "Font", "U", {}},
        {"Font Options", kFontOptions, K::kLaunch, kHomeCategory, "Font", "FN", {}},
        {"Styles", kStyles, K::kGallery, kHomeCategory, "Styles", "L", {}},
        {"Find", kFind, K::kEdit, kHomeCategory, "Editing", "FD", {}},
        {"Replace", kReplace, K::kButton, kHomeCategory, "Editing", "R", {}},
        {"Arrange", 0, K::kMenuButton, kHomeCategory, "Editing", "A",
         {{"Bring &Forward", kBringForward}, {"Send &Backward", kSendBackward}}},
        {"Select Picture", kSelectPicture, K::kCheckBox, kHomeCategory, "Editing", "SP", {}},
        {"Picture", kPicture, K::kButton, kInsertCategory, "Illustrations", "P", {}},
        {"Shapes", kShapes, K::kGalleryButton, kInsertCategory, "Illustrations", "S", {}},
        {"Table", kTable, K::kButton, kInsertCategory, "Illustrations", "T", {}},
        {"Chart", kChart, K::kButton, kInsertCategory, "Illustrations", "C", {}},
        {"Zoom", kZoom, K::kButton, kViewCategory, "Show", "Q", {}},
        {"Ruler", kRuler, K::kCheckBox, kViewCategory, "Show", "R", {}},
        {"Grid", kGrid, K::kCheckBox, kViewCategory, "Show", "G", {}},
        {"Crop", kCrop, K::kButton, kPictureCategory, "Adjust", "C", {}},
        {"Rotate", kRotate, K::kButton, kPictureCategory, "Adjust", "R", {}},
        {"Close Picture", kClosePicture, K::kButton, kPictureCategory, "Adjust", "X", {}},
        {"Customize", 0, K::kCustomize, -1, nullptr, "", CustomizeItems()},
    };
    return targets;
}

// Gives -1 for an unknown name. Passed on as an action's a, that does not fail: TargetOf raises it
// to 0 and the action quietly works on File, so a misspelt name here shows up as the wrong element
// in the words.
int TargetIndex(const char* name)
{
    for (size_t i = 0; i < Targets().size(); ++i)
        if (std::string(Targets()[i].name) == name)
            return int(i);
    return -1;
}

// These phrases are more than display text. UsesOf builds its uses from them, and uses are
// compared as strings by the planner and by AllUses, so two places with the same words would count
// as one.
const char* PlaceWords(Place place)
{
    switch (place) {
    case Place::kPanel: return "in its panel";
    case Place::kQuickAccess: return "on the quick-access toolbar";
    case Place::kCollapsedPanel: return "in its collapsed panel's popup";
    case Place::kMinimized: return "in its category's popup, the ribbon minimized";
    case Place::kApplicationMenu: return "in the application menu";
    case Place::kTabRow: return "beside the tabs";
    }
    return "";
}

const char* CloseWords(Close close)
{
    switch (close) {
    case Close::kChoice: return "a choice";
    case Close::kEscape: return "Escape";
    case Close::kElsewhere: return "a click elsewhere";
    case Close::kKeys: return "the keys (Down to an item, Enter)";
    case Close::kAlt: return "Alt (the key tips start)";
    }
    return "";
}

const char* KeyWalkWords(KeyWalk walk)
{
    switch (walk) {
    case KeyWalk::kRun: return "its key tips typed";
    case KeyWalk::kBackFromCategory: return "Alt, the category's key, Escape back to the tabs, Escape";
    case KeyWalk::kOutOfTabs: return "Alt, Escape";
    case KeyWalk::kThenMouse: return "Alt, the category's key, then the element clicked";
    case KeyWalk::kDropDownEscape: return "its key tips typed to its drop-down, then Escape back level by level";
    case KeyWalk::kDropDownChoice: return "its key tips typed to its drop-down, an item chosen with the keys";
    }
    return "";
}

namespace {

// Accepts whatever int an action holds: negative values become 0 and large ones wrap round. With
// 29 targets, 30 gives 30 % 29 = 1, New. This also lets Words, UsesOf and CanDo call it before
// they look at the act, though for tab actions a is a category and the target found goes unused.
const Target& TargetOf(int nTarget) { return Targets()[size_t(std::max(0, nTarget)) % Targets().size()]; }

// The menus whose items the program replaces by itself (Paste's, Arrange's):
// their items are named by their place.
bool ItemsReplaced(const Target& target) { return target.nCommand == kPaste || std::string(target.name) == "Arrange"; }

// The item a drop-down closes with: the menu's, or a gallery's.
std::string ItemWords(const Target& target, int d)
{
    // The item is taken modulo the menu's length, the same rule AddChoice applies when it plays
    // the action: for Print, with two items, d = 3 names item 1, "Quick Print". A gallery has no
    // item list here, so it is named by number, counted from 1.
    if (!target.items.empty() && !ItemsReplaced(target))
        return "\"" + Plain(target.items[size_t(d) % target.items.size()].first) + "\"";
    if (!target.items.empty())
        return "its " + trovtest::Ordinal(d % int(target.items.size())) + " item";
    return "its item " + std::to_string(d + 1);
}

// How many times Down goes before Enter (Close::kKeys, KeyWalk::kDropDownChoice):
// to the item d of a menu, to one of the first rows of a gallery.
int DownsOf(const Target& target, int d)
{
    // The result is at least 1, since a menu opened with the mouse has nothing reached before the
    // first Down. For a menu it goes to item d counted from the top: Arrange with d = 3 gives 3 %
    // 2 + 1 = 2. The application menu uses its own remainder, giving 1 to 4.
    if (target.kind == ElementKind::kApplication)
        return d % 4 + 1;
    return !target.items.empty() ? d % int(target.items.size()) + 1 : d % 3 + 1;
}

// A drop-down its key tip opens has its first item reached (not the
// application menu, which opens at a level of key tips of its own).
bool FirstItemReachedByKeyTip(const Target& target) { return target.kind != ElementKind::kApplication; }
int DownsOfKeyTip(const Target& target, int d)
{
    // One Down fewer, because the key tip that opened the drop-down has already reached the first
    // item. For Arrange with d = 0 that leaves none, and Enter follows at once; for the
    // application menu the count stays as DownsOf gives it.
    return DownsOf(target, d) - (FirstItemReachedByKeyTip(target) ? 1 : 0);
}

const char* EdgeWords(Edge edge)
{
    switch (edge) {
    case Edge::kTop: return "top";
    case Edge::kBottom: return "bottom";
    case Edge::kLeft: return "left";
    case Edge::kRight: return "right";
    }
    return "";
}

// Where on a popup a spot lies, in words: "1 px outside its top edge, near
// its left end".
std::string SpotWords(int c)
{
    // c packs three choices: the edge in c % 4, the depth in the next factor of 4 and the place
    // along the edge in the next factor of 3. For c = 37 that is edge 1, depth 9 % 4 = 1 and along
    // 2. SpotOf unpacks c in the same way, and the two must agree or the words would name another
    // pixel than the one pressed.
    const Edge edge = Edge(c % 4);
    const Depth depth = Depth((c / 4) % 4);
    const Along along = Along((c / 16) % 3);
    const std::string side = EdgeWords(edge);
    std::string words;
    switch (depth) {
    case Depth::kOutside: words = "1 px outside its " + side + " edge"; break;
    case Depth::kOuterPixel: words = "on the outermost pixel of its " + side + " edge"; break;
    case Depth::kBorder: words = "on its " + side + " border, 1 px outside its items"; break;
    case Depth::kItems: words = "1 px inside its items at its " + side + " edge"; break;
    }
    // The top and bottom edges run from left to right and the other two from top to bottom, so the
    // same Along value is worded by the direction its edge runs in.
    const bool bHorizontal = edge == Edge::kTop || edge == Edge::kBottom;
    switch (along) {
    case Along::kNearStart: return words + (bHorizontal ? ", near its left end" : ", near its top end");
    case Along::kMiddle: return words + ", at its middle";
    case Along::kNearEnd: return words + (bHorizontal ? ", near its right end" : ", near its bottom end");
    }
    return words;
}

const char* AnimationWords(int d)
{
    static const char* const words[] = {"unfolding", "sliding", "fading"};
    // The order matches AddPressOpening, which sets g_menuAnimation to d % 3 + 1: d = 4 is worded
    // "sliding" and played as animation 2.
    return words[((d % 3) + 3) % 3];
}

const char* EventWhileWords(EventWhile when)
{
    switch (when) {
    case EventWhile::kDropDown: return "while its drop-down is open";
    case EventWhile::kHolder: return "while the popup that shows it is open";
    case EventWhile::kKeyTipsAtTabs: return "while the key tips show at the tabs";
    case EventWhile::kKeyTipsAtElement: return "while its key tip shows";
    }
    return "";
}

const char* EventThenWords(EventThen then)
{
    switch (then) {
    case EventThen::kMouse: return "then the mouse chooses";
    case EventThen::kKeys: return "then the keys choose";
    case EventThen::kEscape: return "then Escape";
    }
    return "";
}

} // namespace

// Puts an action in words, unpacking its four numbers exactly as the player does. What they mean
// depends on the act: a is a target or a category, b mostly a place, and c and d hold the way it
// is done. Begin puts these words before each step's name, so a failed check says which action it
// belongs to.
std::string Words(const Action& a)
{
    const Target& target = TargetOf(a.a);
    const std::string name = std::string(target.name) + " (" + KindWords(target.kind) + ")";
    switch (a.act) {
    case Act::kClick:
        // The kinds named here have a command part beside their drop-down part, and a click on
        // them is aimed at the command part; the words say so. AddClick lists the same three
        // kinds.
        return name + (target.kind == ElementKind::kSplit || target.kind == ElementKind::kColour ||
                               target.kind == ElementKind::kUndo
                           ? "'s main part"
                           : "") +
               " clicked " + PlaceWords(Place(a.b));
    case Act::kDropDown: {
        std::string words = name + "'s drop-down opened " + PlaceWords(Place(a.b)) + ", closed by " +
                            CloseWords(Close(a.c));
        // Of the ways to close a drop-down, a choice and the keys are the two that use d, so for
        // the others it stays out of the words even though the planner drew one.
        if (Close(a.c) == Close::kChoice)
            words += " of " + ItemWords(target, a.d);
        if (Close(a.c) == Close::kKeys)
            words += " (Down " + std::to_string(DownsOf(target, a.d)) + " times)";
        return words;
    }
    case Act::kGalleryRows:
        return a.c == 0 ? "the Styles gallery's row down clicked" : "the Styles gallery's row up clicked";
    case Act::kGalleryItem:
        return "the Styles gallery's shown item " + std::to_string(a.d + 1) + " clicked";
    case Act::kEdit:
        return std::string("\"") + kTexts[a.d % kTextCount] + "\" typed into Find " + PlaceWords(Place(a.b)) +
               (a.c == 0 ? ", then Enter" : ", then a click elsewhere");
    case Act::kTab:
        return std::string("the ") + kCategoryNames[a.a % kCategoryCount] + " tab clicked";
    case Act::kKeyTips:
        switch (KeyWalk(a.c)) {
        case KeyWalk::kRun:
        case KeyWalk::kDropDownEscape:
            return name + " " + PlaceWords(Place(a.b)) + ": " + KeyWalkWords(KeyWalk(a.c)) + PaceWords(a.d);
        case KeyWalk::kBackFromCategory:
            return std::string("key tips: ") + KeyWalkWords(KeyWalk(a.c)) + " (" + kCategoryNames[a.a % kCategoryCount] +
                   ")" + PaceWords(a.d);
        case KeyWalk::kThenMouse:
            return std::string("key tips: ") + KeyWalkWords(KeyWalk(a.c)) + " (" + name + ")" + PaceWords(a.d);
        case KeyWalk::kOutOfTabs:
            return std::string("key tips: ") + KeyWalkWords(KeyWalk(a.c)) + PaceWords(a.d);
        // Here d holds two numbers, the pace in d % kPaces and the item in d / kPaces. For Arrange
        // with d = 5 the pace is 1 (250 ms), the item is 1, DownsOf gives 2 and one Down is saved
        // by the key tip, so the words say "Down 1 times".
        case KeyWalk::kDropDownChoice:
            return name + " " + PlaceWords(Place(a.b)) + ": its key tips typed to its drop-down, then Down " +
                   std::to_string(DownsOfKeyTip(target, a.d / kPaces)) + " times and Enter" + PaceWords(a.d);
        }
        return "";
    case Act::kMinimize:
        return "Ctrl+F1 (the ribbon minimized or restored)";
    case Act::kMinimizedTab:
        return std::string("the minimized ribbon's ") + kCategoryNames[a.a % kCategoryCount] +
               " tab clicked, its popup closed by " +
               (a.c == 0 ? "Escape" : a.c == 1 ? "a click elsewhere" : "its tab clicked again");
    case Act::kResize:
        return a.c == 0 ? "the window made narrow" : "the window made wide";
    case Act::kPress: {
        const PressWay way = PressWay(a.d % kPressWays);
        const bool bHolder = way == PressWay::kHolderLeft || way == PressWay::kHolderRight;
        const bool bRight = way == PressWay::kDropDownRight || way == PressWay::kHolderRight;
        // An element without a drop-down can still be the target of a press, on the edge of the
        // popup that holds it. It is then worded as shown rather than opened, as AddPress opens no
        // drop-down for it.
        std::string words = HasDropDown(target.kind) ? name + "'s drop-down opened " + PlaceWords(Place(a.b))
                                                         : name + " shown " + PlaceWords(Place(a.b));
        words += std::string(", then a ") + (bRight ? "right" : "left") + " press " + SpotWords(a.c) +
                 (bHolder ? " of the popup that shows it" : " of its drop-down");
        return words;
    }
    case Act::kPressOpening:
        return name + "'s drop-down opened " + PlaceWords(Place(a.b)) + ", the menus " + AnimationWords(a.d) +
               " as they open, and a press " + SpotWords(a.c) + " of it while it is still opening";
    // For events c is the event, and d holds both the moment it comes, in the remainder by
    // kEventWhiles, and how the user goes on, in the quotient. EventCanCome and AddEvent split d
    // in the same way.
    case Act::kEvent:
        return std::string("the program's own event, ") + ProgramEventWords(ProgramEvent(a.c % kProgramEvents)) +
               ", " + EventWhileWords(EventWhile(a.d % kEventWhiles)) + " (" + name + " " + PlaceWords(Place(a.b)) +
               "), " + EventThenWords(EventThen((a.d / kEventWhiles) % kEventThens));
    }
    return "";
}

std::string Words(const std::vector<Action>& actions)
{
    const std::string words = trovtest::NumberedWords(actions, [](const Action& a) { return Words(a); });
    return words.empty() ? "nothing" : words;
}

std::string Code(const std::vector<Action>& actions)
{
    // The text starts with the outer brace, so a length above 1 tells that an action is already
    // written and a comma is due. A single tab action with a = 2 and zeros after it comes out as
    // {{Act::kTab, 2, 0, 0, 0}}.
    std::string code = "{";
    for (const Action& a : actions)
        code += std::string(code.size() > 1 ? ", " : "") + "{" + ActCode(a.act) + ", " + std::to_string(a.a) + ", " +
                std::to_string(a.b) + ", " + std::to_string(a.c) + ", " + std::to_string(a.d) + "}";
    return code + "}";
}

namespace {

// How deep a press on a popup's edge went, as a use.
std::string DepthUseWords(Depth depth)
{
    switch (depth) {
    case Depth::kOutside: return "a press 1 px outside a popup";
    case Depth::kOuterPixel: return "a press on a popup's outermost pixel";
    case Depth::kBorder: return "a press on a popup's border";
    case Depth::kItems: return "a press 1 px inside a popup's items";
    }
    return "";
}

// The keys into a drop-down, counted for each element in each place where
// the mouse reaches it.
std::string KeysIntoWords(const Target& target, Place place)
{
    return std::string("the keys into ") + target.name + "'s drop-down " + PlaceWords(place);
}

} // namespace

// Names what an action exercises, for counting and for the planner. The order matters: the first
// use is the main one, by which CPlanner::Next groups its candidates, and AllUses picks some of
// the later ones by their position. A use put in front of or between the others changes both.
std::vector<std::string> UsesOf(const Action& a)
{
    const Target& target = TargetOf(a.a);
    std::vector<std::string> uses;
    switch (a.act) {
    case Act::kClick:
        uses.push_back(std::string("a click on ") + WithArticle(KindWords(target.kind)));
        uses.push_back(std::string("an element used ") + PlaceWords(Place(a.b)));
        // Both commands change whether the picture is selected: Select Picture switches it and
        // Close Picture ends it, so either can make the Picture Tools tab come or go.
        if (target.nCommand == kSelectPicture || target.nCommand == kClosePicture)
            uses.push_back("the context category shown or hidden");
        break;
    case Act::kDropDown:
        uses.push_back(std::string("the drop-down of ") + WithArticle(KindWords(target.kind)));
        uses.push_back(std::string("a drop-down closed by ") + CloseWords(Close(a.c)));
        uses.push_back(std::string("an element used ") + PlaceWords(Place(a.b)));
        // Minimize the Ribbon is the menu's last item, so the item chosen is that one when its
        // index plus 1 equals the number of items. Any earlier item stands for a copy on the
        // toolbar.
        if (target.kind == ElementKind::kCustomize && Close(a.c) == Close::kChoice)
            uses.push_back(size_t(a.d) % target.items.size() + 1 == target.items.size()
                               ? "the ribbon minimized or restored from the customize menu"
                               : "a quick-access copy added or removed");
        if (Close(a.c) == Close::kKeys)
            uses.push_back(KeysIntoWords(target, Place(a.b)));
        break;
    case Act::kGalleryRows:
        uses.push_back(a.c == 0 ? "the gallery's row down" : "the gallery's row up");
        break;
    case Act::kGalleryItem:
        uses.push_back("a gallery's item clicked in the ribbon");
        break;
    case Act::kEdit:
        uses.push_back(a.c == 0 ? "the edit typed in, then Enter" : "the edit typed in, then a click elsewhere");
        uses.push_back(std::string("an element used ") + PlaceWords(Place(a.b)));
        break;
    case Act::kTab:
        uses.push_back("a category's tab clicked");
        break;
    case Act::kKeyTips:
        uses.push_back(std::string("key tips: ") + KeyWalkWords(KeyWalk(a.c)));
        // These two walks can end in several places, so the place is counted as a use of its own.
        // The other walks do not report where they went.
        if (KeyWalk(a.c) == KeyWalk::kRun || KeyWalk(a.c) == KeyWalk::kDropDownChoice)
            uses.push_back(std::string("key tips: an element reached ") + PlaceWords(Place(a.b)));
        if (KeyWalk(a.c) == KeyWalk::kDropDownChoice)
            uses.push_back(KeysIntoWords(target, Place(a.b)));
        break;
    case Act::kMinimize:
        uses.push_back("the ribbon minimized or restored by Ctrl+F1");
        break;
    case Act::kMinimizedTab:
        uses.push_back(std::string("a minimized ribbon's popup closed by ") +
                       (a.c == 0 ? "Escape" : a.c == 1 ? "a click elsewhere" : "its tab"));
        break;
    case Act::kResize:
        uses.push_back(a.c == 0 ? "the window made narrow" : "the window made wide");
        break;
    case Act::kPress: {
        const PressWay way = PressWay(a.d % kPressWays);
        const bool bHolder = way == PressWay::kHolderLeft || way == PressWay::kHolderRight;
        const bool bRight = way == PressWay::kDropDownRight || way == PressWay::kHolderRight;
        uses.push_back(std::string("a ") + (bRight ? "right" : "left") + " press on the edge of " +
                       (bHolder ? "a popup that holds an element" : "a drop-down"));
        uses.push_back(std::string("a press on the ") + EdgeWords(Edge(a.c % 4)) + " edge of a popup");
        uses.push_back(DepthUseWords(Depth((a.c / 4) % 4)));
        uses.push_back(std::string("an element used ") + PlaceWords(Place(a.b)));
        break;
    }
    case Act::kPressOpening:
        uses.push_back(std::string("a press on a drop-down still ") + AnimationWords(a.d));
        break;
    case Act::kEvent:
        uses.push_back(std::string("the program's event: ") + ProgramEventWords(ProgramEvent(a.c % kProgramEvents)));
        uses.push_back(std::string("the program's event ") + EventWhileWords(EventWhile(a.d % kEventWhiles)));
        uses.push_back(std::string("after the program's event, ") +
                       EventThenWords(EventThen((a.d / kEventWhiles) % kEventThens)));
        break;
    }
    return uses;
}

// The places where the mouse reaches an element's drop-down: its panel,
// its collapsed panel's popup (the panels of Home but Clipboard collapse in
// a narrow window), a minimized ribbon's popup, the quick-access toolbar,
// the application menu, beside the tabs.
std::vector<Place> DropDownPlaces(const Target& target)
{
    // The places that are possible at some time, worked out from the target alone, where PlacesOf
    // answers for one moment. The two must agree along with DropDownReached: a place listed here
    // that the planner can never offer would stay in AllUses as a use that no sequence reaches.
    std::vector<Place> places;
    if (!HasDropDown(target.kind))
        return places;
    if (target.kind == ElementKind::kApplication || target.kind == ElementKind::kCustomize)
        return {Place::kTabRow};
    if (target.nCategory < 0)
        return {Place::kApplicationMenu};
    places.push_back(Place::kPanel);
    // A gallery that lies in the ribbon is left out of both kinds of popup, because
    // DropDownReached accepts its drop-down in the panel and on the quick-access toolbar and
    // nowhere else.
    if (target.kind != ElementKind::kGallery) {
        if (target.nCategory == kHomeCategory && std::string(target.panel) != "Clipboard")
            places.push_back(Place::kCollapsedPanel);
        places.push_back(Place::kMinimized);
    }
    if (CustomizableOf(target) >= 0)
        places.push_back(Place::kQuickAccess);
    return places;
}

const std::vector<std::string>& AllUses()
{
    // Built once, mostly by running UsesOf over sample actions rather than by writing the phrases
    // again, so a changed phrase changes in both. The add function skips what is already listed
    // and keeps the order of first appearance, which lets the loops below overlap freely.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> uses;
        auto add = [&uses](const std::vector<std::string>& more) {
            for (const std::string& use : more)
                if (std::find(uses.begin(), uses.end(), use) == uses.end())
                    uses.push_back(use);
        };
        for (int t = 0; t < int(Targets().size()); ++t) {
            const Target& target = Targets()[size_t(t)];
            if (IsClickable(target.kind))
                add(UsesOf({Act::kClick, t, int(Place::kPanel)}));
            // The drop-down's kind and how it closes (the places follow).
            if (HasDropDown(target.kind))
                for (int c = 0; c < kCloses; ++c) {
                    // The place in this sample is a filler 0, so only the first two uses, the kind
                    // of drop-down and the way it closes, are kept. The third would claim a place
                    // that the element may not have; the places are added one by one further down.
                    const std::vector<std::string> more = UsesOf({Act::kDropDown, t, 0, c, 0});
                    add({more[0], more[1]});
                }
            for (Place place : DropDownPlaces(target))
                add({KeysIntoWords(target, place)});
        }
        // The two samples are meant to give one choice of each sort from the customize menu: d = 0
        // is its first item, a copy, and d = 12 has to be its last, the minimizing. That holds for
        // 13 items, as 12 % 13 + 1 = 13. When a customizable element is added or removed, this
        // number has to follow.
        for (int d : {0, 1})
            add(UsesOf({Act::kDropDown, TargetIndex("Customize"), int(Place::kTabRow), 0, d == 0 ? 0 : 12}));
        for (Place place : {Place::kPanel, Place::kQuickAccess, Place::kCollapsedPanel, Place::kMinimized,
                            Place::kApplicationMenu, Place::kTabRow})
            add({std::string("an element used ") + PlaceWords(place)});
        add(UsesOf({Act::kClick, TargetIndex("Select Picture"), 0}));
        for (int c : {0, 1}) {
            add(UsesOf({Act::kGalleryRows, 0, 0, c}));
            add(UsesOf({Act::kEdit, 0, 0, c}));
            add(UsesOf({Act::kResize, 0, 0, c}));
        }
        add(UsesOf({Act::kGalleryItem}));
        add(UsesOf({Act::kTab}));
        // Runs up to KeyWalk::kDropDownChoice, so that has to stay the last enumerator; a walk
        // added behind it would be missing from the list.
        for (int c = 0; c <= int(KeyWalk::kDropDownChoice); ++c)
            add({std::string("key tips: ") + KeyWalkWords(KeyWalk(c))});
        for (Place place : {Place::kPanel, Place::kQuickAccess, Place::kCollapsedPanel, Place::kMinimized,
                            Place::kApplicationMenu})
            add({std::string("key tips: an element reached ") + PlaceWords(place)});
        add(UsesOf({Act::kMinimize}));
        for (int c = 0; c < 3; ++c)
            add(UsesOf({Act::kMinimizedTab, 0, 0, c}));
        // 16 values of c cover each of the four edges with each of the four depths. The place
        // along the edge, which begins at c = 16, is not counted as a use. Arrange in a collapsed
        // panel serves as the sample because it has a drop-down and a popup that holds it, so
        // every way of pressing can be named.
        for (int c = 0; c < 16; ++c)
            for (int d = 0; d < kPressWays; ++d)
                add(UsesOf({Act::kPress, TargetIndex("Arrange"), int(Place::kCollapsedPanel), c, d}));
        for (int d = 0; d < 3; ++d)
            add(UsesOf({Act::kPressOpening, 0, 0, 0, d}));
        for (int c = 0; c < kProgramEvents; ++c)
            add({UsesOf({Act::kEvent, 0, 0, c, 0}).front()});
        // Counting d up to the product visits each pairing of moment and continuation once. The
        // first use, which names the event, is left out here because the loop above has added it
        // for every event.
        for (int d = 0; d < kEventWhiles * kEventThens; ++d) {
            const std::vector<std::string> more = UsesOf({Act::kEvent, 0, 0, 0, d});
            add({more[1], more[2]});
        }
        return uses;
    }();
    return all;
}

// ---------------------------------------------------------------------------
// What the user sees

namespace {

std::string PanelNameOf(const CZUDPRibbonPanel* pPanel)
{
    // A panel's name may hold a line break; what stands before the first one is taken, so that the
    // result can be compared with the panel column of the targets.
    CString name = pPanel->m_strName;
    const int nBreak = name.Find('\n');
    return (LPCTSTR)(nBreak >= 0 ? name.Left(nBreak) : name);
}

CZUDPRibbonPaletteIcon* GalleryIcon(CZUDPRibbonPaletteButton* pGallery, int nIndex)
{
    return pGallery != nullptr ? pGallery->FindIcon(nIndex) : nullptr;
}

} // namespace

// Takes a snapshot of the ribbon, the toolbar and the document from the live windows. The planner
// and CanDo decide from such a snapshot without touching a window, and the player keeps one from
// before each action so that its checks can compare before with after. It has to be taken anew
// after every action, since nearly anything in it may have changed.
Seen Observe(CRibbonUserFrame& frame)
{
    Seen seen;
    CZUDPRibbonBar& ribbon = frame.Ribbon();
    for (int i = 0; i < kCategoryCount; ++i)
        if (frame.Category(i) == ribbon.GetActiveCategory())
            seen.nActive = i;
    seen.bMinimized = ribbon.IsMinimizedMode() != FALSE;
    seen.bPictureTools = ribbon.IsCategoryVisible(kPictureCategory) != FALSE;
    CRect rectWindow;
    frame.GetWindowRect(&rectWindow);
    seen.bNarrow = rectWindow.Width() < (kNarrowWidth + kWideWidth) / 2;
    CZUDPRibbonQuickAccessToolBar& toolbar = ribbon.GetQuickAccessToolbar();
    // A copy counts when it stands for a customizable element and has been laid out. One with an
    // empty rectangle has no point for the mouse to go to, so it is treated as not being there.
    for (int i = 0; i < toolbar.GetCopyCount(); ++i) {
        const int nIndex = frame.CustomizableIndexOf(toolbar.GetElement(i));
        if (nIndex >= 0 && !toolbar.GetElement(i)->GetRect().IsRectEmpty())
            seen.quickAccess.push_back(nIndex);
    }
    // The list covers the panels of the active category, so an empty list says nothing about the
    // panels of the others. Code that reads it first makes sure that the category it means is the
    // active one.
    if (CZUDPRibbonCategory* pActive = ribbon.GetActiveCategory())
        for (int i = 0; i < pActive->GetPanelCount(); ++i)
            if (pActive->GetPanel(i)->IsCollapsed())
                seen.collapsed.push_back(PanelNameOf(pActive->GetPanel(i)));
    seen.nUndoable = frame.document.nUndoable;
    seen.bClipboardHolds = frame.document.bClipboardHolds;
    if (CZUDPRibbonPaletteButton* pStyles = frame.Styles()) {
        seen.nGalleryRow = pStyles->GetFirstVisibleRow();
        seen.nGalleryLastRow = pStyles->GetLastFirstRow();
    }
    return seen;
}

namespace {

bool IsCollapsed(const Seen& seen, const char* panel)
{
    // An element without a panel has a null name here and counts as not collapsed, as does a panel
    // whose category is not active, because the list holds none of that category's panels.
    return panel != nullptr && std::find(seen.collapsed.begin(), seen.collapsed.end(), panel) != seen.collapsed.end();
}
bool IsCategoryShown(const Seen& seen, int nCategory)
{
    // Turns down a negative category, which elements outside the tabs have. Picture Tools is the
    // one category that comes and goes; it shows while the picture is selected.
    return nCategory >= 0 && (nCategory != kPictureCategory || seen.bPictureTools);
}
// The element's command is greyed now.
bool IsGreyed(const Seen& seen, const Target& target)
{
    // Reads the snapshot and not the element, and the moment of the snapshot matters. With one
    // action left to undo, Undo is enabled as the click begins and greyed after it, so the checks
    // ask with the state from before; with the state from after they would expect that nothing
    // ran.
    if (target.nCommand == kPaste)
        return !seen.bClipboardHolds;
    if (target.nCommand == kUndo)
        return seen.nUndoable == 0;
    return false;
}

} // namespace

namespace {

// A place shown in a popup of its own: the popup holds the element.
bool HasHolder(Place place)
{
    return place == Place::kCollapsedPanel || place == Place::kMinimized || place == Place::kApplicationMenu;
}

} // namespace

// Lists where the target can be reached at the moment of the snapshot. It can be empty, for
// instance for an element of a tab that is not active and without a copy on the toolbar; the
// planner then offers nothing for it and the player adds no rows.
std::vector<Place> PlacesOf(const Seen& seen, int nTarget)
{
    const Target& target = TargetOf(nTarget);
    std::vector<Place> places;
    if (target.kind == ElementKind::kApplication || target.kind == ElementKind::kCustomize) {
        places.push_back(Place::kTabRow);
        return places;
    }
    if (target.nCategory < 0) {
        places.push_back(Place::kApplicationMenu);
    } else if (IsCategoryShown(seen, target.nCategory)) {
        // With the ribbon minimized the category need not be the active one, since a click on its
        // tab drops it down. Launch buttons, the gallery in the ribbon and the edit are not played
        // in that popup, nor is anything played there while the window is narrow.
        if (seen.bMinimized) {
            if (!seen.bNarrow && target.kind != ElementKind::kLaunch && target.kind != ElementKind::kGallery &&
                target.kind != ElementKind::kEdit)
                places.push_back(Place::kMinimized);
        } else if (seen.nActive == target.nCategory) {
            // An element is either in its panel or in the popup of the collapsed panel, so one of
            // the two places is given. The edit is allowed in the collapsed panel's popup, unlike
            // in a minimized ribbon's.
            if (!IsCollapsed(seen, target.panel))
                places.push_back(Place::kPanel);
            else if (target.kind != ElementKind::kLaunch && target.kind != ElementKind::kGallery)
                places.push_back(Place::kCollapsedPanel);
        }
    }
    // Asked outside the branches above, because a copy on the toolbar stays in reach whichever tab
    // is active and also while the ribbon is minimized. Table, for example, can be used from there
    // while Home shows.
    const int nCustomizable = CustomizableOf(target);
    if (nCustomizable >= 0 &&
        std::find(seen.quickAccess.begin(), seen.quickAccess.end(), nCustomizable) != seen.quickAccess.end())
        places.push_back(Place::kQuickAccess);
    return places;
}

namespace {

// The element's drop-down is reached by the mouse at the place where it
// shows (a gallery in the ribbon drops down only there and from its copy).
bool DropDownReached(const Target& target, Place place, bool bShownThere)
{
    return HasDropDown(target.kind) && bShownThere &&
           (target.kind != ElementKind::kGallery || place == Place::kPanel || place == Place::kQuickAccess);
}

// The program's event can come while the user is where the action says,
// and the user can go on as it says.
bool EventCanCome(const Action& a, const Seen& seen, bool bPlace)
{
    // Decides in two steps. The first asks whether the user can be at the moment the action names
    // and has a way to go on from it; the second asks whether the event would change anything that
    // concerns the target. Both have to hold, because AddEvent opens things and reads points and
    // keys without asking again.
    const Target& target = TargetOf(a.a);
    const Place place = Place(a.b);
    const EventWhile when = EventWhile(a.d % kEventWhiles);
    const EventThen then = EventThen((a.d / kEventWhiles) % kEventThens);
    if (!bPlace || target.kind == ElementKind::kApplication || target.kind == ElementKind::kCustomize)
        return false;
    // What is open when the event comes, and how the user can go on.
    bool bWhile = false;
    switch (when) {
    case EventWhile::kDropDown:
        // A greyed element opens nothing, so there would be no open drop-down for the event to
        // come into.
        bWhile = DropDownReached(target, place, bPlace) && !IsGreyed(seen, target);
        break;
    case EventWhile::kHolder:
        // In this state AddEvent notes the point of an element and no keys, so going on with the
        // keys would have nothing to type.
        bWhile = HasHolder(place) && then != EventThen::kKeys;
        break;
    case EventWhile::kKeyTipsAtTabs:
        // The other way round: at the tabs AddEvent notes the keys that come next but no point, so
        // the mouse has nowhere to go.
        bWhile = then != EventThen::kMouse;
        break;
    case EventWhile::kKeyTipsAtElement:
        // The way by the keys leads to the element (a copy's number shows
        // at the tabs already); the mouse then clicks it in its panel.
        bWhile = place != Place::kQuickAccess && place != Place::kApplicationMenu && *target.keys != '\0' &&
                 (then != EventThen::kMouse || place == Place::kPanel);
        break;
    }
    if (!bWhile)
        return false;
    // Each event asks for the target it touches and for something left to change: the clipboard
    // can be emptied while it holds something, and Undo's list while it has entries. The events on
    // Paste, Undo and Arrange are not combined with key tips at the tabs, where the keys noted
    // belong to the Picture Tools tab or a toolbar copy.
    switch (ProgramEvent(a.c % kProgramEvents)) {
    case ProgramEvent::kPictureDeselected:
        return seen.bPictureTools && target.nCategory == kPictureCategory && when != EventWhile::kDropDown;
    case ProgramEvent::kClipboardEmptied:
    case ProgramEvent::kPasteMenuReplaced:
        return target.nCommand == kPaste && seen.bClipboardHolds && when != EventWhile::kKeyTipsAtTabs;
    case ProgramEvent::kUndoEmptied:
        return target.nCommand == kUndo && seen.nUndoable > 0 && when != EventWhile::kKeyTipsAtTabs;
    case ProgramEvent::kArrangeItemsReplaced:
        return std::string(target.name) == "Arrange" && when != EventWhile::kKeyTipsAtTabs;
    case ProgramEvent::kCopyRemoved:
        return place == Place::kQuickAccess &&
               (when == EventWhile::kDropDown || when == EventWhile::kKeyTipsAtTabs);
    }
    return false;
}

} // namespace

// The one gate for an action: the planner offers what passes it, and Rows asks it again against
// the live windows before it builds anything. So a sequence from which some actions were dropped
// can still be played, and those that no longer fit give no rows. The Add methods rely on these
// conditions and repeat few of them.
bool CanDo(const Action& a, const Seen& seen)
{
    const Target& target = TargetOf(a.a);
    const std::vector<Place> places = PlacesOf(seen, a.a);
    const bool bPlace = std::find(places.begin(), places.end(), Place(a.b)) != places.end();
    const bool bHomeShown = !seen.bMinimized && seen.nActive == kHomeCategory;
    switch (a.act) {
    case Act::kClick:
        return IsClickable(target.kind) && bPlace && (target.kind != ElementKind::kLaunch || Place(a.b) == Place::kPanel);
    case Act::kDropDown:
        // A greyed element opens nothing to choose from.
        return DropDownReached(target, Place(a.b), bPlace) &&
               (!IsGreyed(seen, target) || (Close(a.c) != Close::kChoice && Close(a.c) != Close::kKeys));
    case Act::kGalleryRows:
        // The row buttons are offered while there is a row to go to, since AddGalleryRows expects
        // the first row shown to have changed. With the first visible row at 0 the row-up button
        // is turned down.
        return bHomeShown && !IsCollapsed(seen, "Styles") &&
               (a.c == 0 ? seen.nGalleryRow < seen.nGalleryLastRow : seen.nGalleryRow > 0);
    case Act::kGalleryItem:
        return bHomeShown && !IsCollapsed(seen, "Styles");
    case Act::kEdit:
        return target.kind == ElementKind::kEdit && bPlace;
    case Act::kTab:
        // The tab that is active already is turned down, as a click on it would leave nothing for
        // the check to tell apart. With the ribbon minimized a tab click opens a popup, which is
        // Act::kMinimizedTab.
        return !seen.bMinimized && IsCategoryShown(seen, a.a) && a.a != seen.nActive;
    case Act::kKeyTips:
        switch (KeyWalk(a.c)) {
        case KeyWalk::kOutOfTabs:
            return true;
        case KeyWalk::kBackFromCategory:
            // A minimized ribbon drops the category down (not when the
            // window is narrow: its popups are not played there).
            return IsCategoryShown(seen, a.a) && (!seen.bMinimized || !seen.bNarrow);
        case KeyWalk::kRun:
            // This walk ends with the key tip of the element, after which exactly its own command
            // is expected. So it takes kinds that run at once; the kinds that open something have
            // walks of their own.
            return bPlace && !IsGreyed(seen, target) &&
                   (target.kind == ElementKind::kButton || target.kind == ElementKind::kCheckBox ||
                    target.kind == ElementKind::kLaunch) &&
                   (Place(a.b) != Place::kCollapsedPanel || target.kind != ElementKind::kLaunch);
        case KeyWalk::kThenMouse:
            // Needs the element in its panel, because the mouse takes over after the category's
            // key. Collapsed panels and toolbar copies would need another step in between, which
            // this walk does not have.
            return !seen.bMinimized && bPlace && Place(a.b) == Place::kPanel && !IsGreyed(seen, target) &&
                   (target.kind == ElementKind::kButton || target.kind == ElementKind::kCheckBox);
        case KeyWalk::kDropDownEscape:
            // Accepts the two kinds for which AddKeyTips knows what each Escape leads back to: a
            // menu button in its panel, and the application button. They pass through different
            // levels, so each has its own branch there.
            return !seen.bMinimized && bPlace &&
                   ((target.kind == ElementKind::kMenuButton && Place(a.b) == Place::kPanel) ||
                    target.kind == ElementKind::kApplication);
        case KeyWalk::kDropDownChoice:
            // Every drop-down the mouse reaches, by its key tip (the
            // quick-access copies by their number); the customize button
            // has no key tip.
            return DropDownReached(target, Place(a.b), bPlace) && !IsGreyed(seen, target) &&
                   target.kind != ElementKind::kCustomize &&
                   (*target.keys != '\0' || Place(a.b) == Place::kQuickAccess);
        }
        return false;
    case Act::kMinimize:
        return seen.nActive >= 0;
    case Act::kMinimizedTab:
        return seen.bMinimized && !seen.bNarrow && IsCategoryShown(seen, a.a);
    case Act::kResize:
        // A resize to the width the window has already would drag the border nowhere, so the two
        // directions take turns.
        return a.c == 0 ? !seen.bNarrow : seen.bNarrow;
    case Act::kPress: {
        const PressWay way = PressWay(a.d % kPressWays);
        const bool bHolder = way == PressWay::kHolderLeft || way == PressWay::kHolderRight;
        // An element with a drop-down must be able to open it even for a press on its holder,
        // because AddPress opens the drop-down first in both cases. An element without one can be
        // used for a press on the holder, and the last line turns it down for the other ways.
        if (!bPlace || (HasDropDown(target.kind) && (IsGreyed(seen, target) || !DropDownReached(target, Place(a.b), bPlace))))
            return false;
        if (bHolder)
            return HasHolder(Place(a.b));
        return HasDropDown(target.kind);
    }
    case Act::kPressOpening:
        return DropDownReached(target, Place(a.b), bPlace) && !IsGreyed(seen, target);
    case Act::kEvent:
        return EventCanCome(a, seen, bPlace);
    }
    return false;
}

// ---------------------------------------------------------------------------
// The planner

CPlanner::CPlanner(std::uint64_t seed) : m_random(seed), m_nLength(m_random.Between(3, 12)) {}

// Plans the next action in two draws: first a use among those possible now, then an action within
// that use. Drawing the use first keeps kinds with many elements, such as clicks on buttons, from
// crowding out those with a single action, such as Ctrl+F1. With the same seed, the same snapshots
// and the same actions done, the same plan comes out.
Action CPlanner::Next(const Seen& seen, const std::vector<Action>& done)
{
    // Every action of every kind over the elements, with its ways drawn
    // from the seed; the kind's main use picks first, favouring one the
    // sequence did already.
    std::vector<std::string> possible, planned;
    std::map<std::string, std::vector<Action>> candidates;
    // The argument is built before the call, so its random numbers are drawn even when CanDo turns
    // the action down. The number of draws thus depends on the targets and the places they show
    // at, not on how many of the offers pass.
    auto offer = [&](const Action& a) {
        if (!CanDo(a, seen))
            return;
        const std::string use = UsesOf(a).front();
        std::vector<Action>& list = candidates[use];
        // The uses are kept beside the map, in the order in which they first came up, because the
        // map sorts its keys. That way the pick follows the order of the offers and does not shift
        // when a phrase is reworded.
        if (list.empty())
            possible.push_back(use);
        list.push_back(a);
    };
    const int nTargets = int(Targets().size());
    for (int t = 0; t < nTargets; ++t) {
        const Target& target = Targets()[size_t(t)];
        // Offers every act for every place and leaves the sorting out to CanDo, so a new kind of
        // element needs no change here. Acts that have no place are offered once, further down.
        for (Place place : PlacesOf(seen, t)) {
            offer({Act::kClick, t, int(place)});
            // A gallery has no item list among the targets, so a number below 6 is drawn for it.
            // The player takes it modulo the items that are really on the screen.
            const int nItems = target.items.empty() ? 6 : int(target.items.size());
            offer({Act::kDropDown, t, int(place), m_random.Below(kCloses), m_random.Below(nItems)});
            offer({Act::kEdit, t, int(place), m_random.Below(2), m_random.Below(kTextCount)});
            offer({Act::kKeyTips, t, int(place), int(KeyWalk::kRun), m_random.Below(kPaces)});
            offer({Act::kKeyTips, t, int(place), int(KeyWalk::kThenMouse), m_random.Below(kPaces)});
            offer({Act::kKeyTips, t, int(place), int(KeyWalk::kDropDownEscape), m_random.Below(kPaces)});
            offer({Act::kKeyTips, t, int(place), int(KeyWalk::kDropDownChoice),
                   m_random.Below(kPaces) + kPaces * m_random.Below(nItems)});
            offer({Act::kPress, t, int(place), m_random.Below(kSpots), m_random.Below(kPressWays)});
            offer({Act::kPressOpening, t, int(place), m_random.Below(kSpots), m_random.Below(3)});
            for (int e = 0; e < kProgramEvents; ++e)
                offer({Act::kEvent, t, int(place), e, m_random.Below(kEventWhiles * kEventThens)});
        }
    }
    // For these acts a is a category number and not a target, which is why they stand outside the
    // loop over the targets.
    for (int c = 0; c < kCategoryCount; ++c) {
        offer({Act::kTab, c});
        offer({Act::kKeyTips, c, 0, int(KeyWalk::kBackFromCategory), m_random.Below(kPaces)});
        offer({Act::kMinimizedTab, c, 0, m_random.Below(3)});
    }
    offer({Act::kKeyTips, 0, 0, int(KeyWalk::kOutOfTabs), m_random.Below(kPaces)});
    offer({Act::kGalleryRows, 0, 0, 0});
    offer({Act::kGalleryRows, 0, 0, 1});
    offer({Act::kGalleryItem, 0, 0, 0, m_random.Below(4)});
    offer({Act::kMinimize});
    offer({Act::kResize, 0, 0, 0});
    offer({Act::kResize, 0, 0, 1});
    // The sequence so far is reduced to its main uses, the same strings that possible holds, so
    // that the pick can see which uses were there before.
    for (const Action& before : done)
        planned.push_back(UsesOf(before).front());
    if (possible.empty())
        return {Act::kKeyTips, 0, 0, int(KeyWalk::kOutOfTabs)};
    const std::string use = trovtest::PickKindFavouringRepeats(m_random, possible, planned, 35);
    // Within the use, the element done before is favoured too.
    const std::vector<Action>& list = candidates[use];
    // Collects the candidates with the act, a and b of an action done before; c and d may differ,
    // so the element is used again but perhaps in another way. A candidate is added once for each
    // earlier action it matches, so an element used three times already weighs three times as much
    // as one used once.
    std::vector<Action> again;
    for (const Action& a : list)
        for (const Action& before : done)
            if (before.act == a.act && before.a == a.a && before.b == a.b)
                again.push_back(a);
    if (!again.empty() && m_random.Chance(40))
        return m_random.Pick(again);
    return m_random.Pick(list);
}

// ---------------------------------------------------------------------------
// The player

struct CPlayer::Impl {
    // Building and playing are separate. The Add methods append rows to the script, and the
    // functions in those rows run later, one by one, as the input is played. They capture a
    // target's number and a place, not a window or an element, and look these up when they run,
    // because popups come and go in between. What one row finds out and a later one needs travels
    // in a shared_ptr.
    Impl(CScriptedApp& app, CRibbonUserFrame& frame) : m_app(app), m_frame(frame), m_script(app)
    {
        // The user's double clicks are none of the actions: two clicks on
        // one place are two clicks.
        m_script.PressesOfTheirOwn(true);
    }

    CScriptedApp& m_app;
    CRibbonUserFrame& m_frame;
    trovtest::CSystemInputScript m_script;
    // As the action began (the commands run are checked from there on).
    size_t m_nRanChecked = 0;
    DocumentState m_before;
    Seen m_seenBefore;

    CZUDPRibbonBar& Ribbon() { return m_frame.Ribbon(); }

    // The element a target names, in its panel (or the application menu,
    // or beside the tabs).
    CZUDPBaseRibbonElement* SourceOf(int nTarget)
    {
        // The source is the element in the ribbon itself, from which its copies on the toolbar and
        // in popups are recognised. The application button, the customize button and Arrange have
        // command 0 in the table and the launch button hangs on its panel, so these are asked for
        // directly; the others are found by command.
        const Target& target = TargetOf(nTarget);
        switch (target.kind) {
        case ElementKind::kApplication:
            return &m_frame.MainButton();
        case ElementKind::kCustomize:
            return Ribbon().GetQuickAccessToolbar().GetCustomizeButton();
        case ElementKind::kLaunch:
            return &m_frame.Panel(target.panel)->GetLaunchButton();
        case ElementKind::kMenuButton:
            return m_frame.Arrange();
        default:
            return m_frame.Source(target.nCommand);
        }
    }
    // The element that shows the target at the place now; null when none.
    CZUDPBaseRibbonElement* ShownAt(int nTarget, Place place)
    {
        // The single answer to where a target is at this moment, used for aiming as well as for
        // checking. It goes by the windows as they are, so it gives null before the holder is open
        // and again after it has closed.
        CZUDPBaseRibbonElement* pSource = SourceOf(nTarget);
        if (pSource == nullptr)
            return nullptr;
        switch (place) {
        case Place::kPanel:
        case Place::kTabRow:
            // The ribbon has to be the parent window: while a popup shows the category's own
            // elements, the source has a rectangle as well, but in the popup's coordinates, and
            // this case must not pass it off as lying in its panel.
            return !pSource->GetRect().IsRectEmpty() && IsLiveWindow(pSource->GetParentWnd()) &&
                           pSource->GetParentWnd() == &Ribbon()
                       ? pSource
                       : nullptr;
        case Place::kQuickAccess:
            return trovtest::ShownOnQuickAccess(Ribbon(), pSource);
        case Place::kCollapsedPanel:
        case Place::kMinimized:
        case Place::kApplicationMenu:
            return trovtest::ShownInPopup(pSource);
        }
        return nullptr;
    }
    // What part of an element to aim at. The command part and the menu part fall back to the whole
    // element where it is not divided, so they may be asked of any kind. The edit box does not
    // fall back: without a live edit control there is no point.
    enum class Part { kWhole, kCommand, kMenu, kEditBox };
    std::function<CPoint()> PointOf(int nTarget, Place place, Part part)
    {
        // Returns a function rather than a point, since the popup that will show the element is
        // usually not open yet while the rows are built. The result (-1, -1) stands for nothing to
        // aim at.
        return [this, nTarget, place, part] {
            CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, place);
            if (pShown == nullptr)
                return CPoint(-1, -1);
            if (part == Part::kCommand) {
                auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pShown);
                if (pButton != nullptr && !pButton->GetCommandRect().IsRectEmpty()) {
                    CRect rect = pButton->GetCommandRect();
                    pShown->GetParentWnd()->ClientToScreen(&rect);
                    return rect.CenterPoint();
                }
            }
            if (part == Part::kEditBox) {
                auto* pEdit = DYNAMIC_DOWNCAST(CZUDPRibbonEdit, pShown);
                if (pEdit != nullptr && IsLiveWindow(pEdit->GetEditCtrl())) {
                    CRect rect;
                    pEdit->GetEditCtrl()->GetWindowRect(&rect);
                    return rect.CenterPoint();
                }
                return CPoint(-1, -1);
            }
            return trovtest::ScreenPointOf(pShown, part == Part::kMenu);
        };
    }
    std::function<CPoint()> TabPoint(int nCategory)
    {
        return [this, nCategory] { return trovtest::ScreenPointOf(&m_frame.Category(nCategory)->GetTab(), false); };
    }
    std::function<CPoint()> Elsewhere()
    {
        // Worked out as the row is played, because a resize moves the middle of the frame. The
        // point lies at half the client width and 30 pixels above its lower edge, away from the
        // ribbon.
        return [this] {
            CRect rect;
            m_frame.GetClientRect(&rect);
            m_frame.ClientToScreen(&rect);
            return CPoint(rect.CenterPoint().x, rect.bottom - 30);
        };
    }
    std::function<CPoint()> GalleryControl(int nIndex)
    {
        return [this, nIndex] { return trovtest::ScreenPointOf(GalleryIcon(m_frame.Styles(), nIndex), false); };
    }

    // ---- checks ----
    std::vector<UINT> RanSinceChecked()
    {
        // Hands out the commands run since the last call and moves the mark on, so each command is
        // judged by one check. If two have run and one was checked, the second is returned and the
        // mark becomes 2. The min keeps the start within the list should it have become shorter
        // than the mark.
        std::vector<UINT> ran(m_frame.ran.begin() + std::ptrdiff_t(std::min(m_nRanChecked, m_frame.ran.size())),
                              m_frame.ran.end());
        m_nRanChecked = m_frame.ran.size();
        return ran;
    }
    void ExpectRan(const std::string& what, std::function<std::vector<UINT>()> expected)
    {
        // The expected list comes from a function that is called as the check runs, for cases
        // where it depends on something a row before found out. The comparison is exact, order and
        // repeats included: a command that runs twice fails as surely as one that does not run.
        m_script.Expect("what ran: " + what, [this, expected] {
            const std::vector<UINT> wanted = expected();
            const std::vector<UINT> ran = RanSinceChecked();
            m_app.Check(ran == wanted,
                        "ran" + trovtest::ListedCommands(ran) + ", not" + trovtest::ListedCommands(wanted));
        });
    }
    void ExpectRan(const std::string& what, std::vector<UINT> expected)
    {
        ExpectRan(what, [expected] { return expected; });
    }
    static bool AnyPopupOpen()
    {
        // Needs both questions: the first finds visible popups with ribbon content by their
        // windows, the second covers a plain menu, which is not among them but is the active popup
        // while it is open.
        return !trovtest::ShownRibbonPopups().empty() || IsLiveWindow(g_activePopupMenu);
    }
    void ExpectNothingOpen()
    {
        m_script.Expect("no popup open", [this] { m_app.Check(!AnyPopupOpen(), "a popup is still open"); });
    }
    // The key-tip boxes shown now, by their elements' keys.
    static std::vector<std::string> ShownKeyTips(CZUDPRibbonBar& ribbon)
    {
        // A key-tip window can exist while it is hidden, so the visible ones are taken. The
        // entries are whole key strings, such as "FC", not single characters.
        std::vector<std::string> keys;
        for (int i = 0; i < ribbon.GetKeyTipCount(); ++i) {
            CZUDPRibbonKeyTip* pTip = ribbon.GetKeyTip(i);
            if (IsLiveWindow(pTip) && pTip->IsWindowVisible() && pTip->GetElement() != nullptr)
                keys.push_back((LPCTSTR)pTip->GetElement()->GetKeys());
        }
        return keys;
    }
    void ExpectKeyTipLevel(int nLevel, std::string key, const std::string& what = std::string())
    {
        // Level -1 means that no key tips are on, 0 is the row of tabs, and 1 is a category or the
        // application menu. At -1 no box may be left and the key is ignored; at the other levels a
        // non-empty key must be on one of the boxes. An empty key checks the level alone, for
        // steps where the boxes are not known beforehand.
        m_script.Expect(what.empty() ? "key tips at level " + std::to_string(nLevel) : what, [this, nLevel, key] {
            CZUDPRibbonBar& ribbon = Ribbon();
            const std::vector<std::string> shown = ShownKeyTips(ribbon);
            std::string listed;
            for (const std::string& k : shown)
                listed += (listed.empty() ? "" : " ") + k;
            m_app.Check(ribbon.GetKeyTipLevel() == nLevel, "the key tips are at level " +
                                                               std::to_string(ribbon.GetKeyTipLevel()) + ", not " +
                                                               std::to_string(nLevel) + " (boxes shown: " +
                                                               (listed.empty() ? "none" : listed) + ")");
            if (nLevel < 0)
                m_app.Check(shown.empty(), "key-tip boxes still shown: " + listed);
            else if (!key.empty())
                m_app.Check(std::find(shown.begin(), shown.end(), key) != shown.end(),
                            "no key-tip box shows " + key + " (boxes shown: " + (listed.empty() ? "none" : listed) +
                                ")");
        });
    }
    void TypeKeys(const std::string& what, const std::string& keys)
    {
        // Each character becomes a row of its own, so "FD" is two steps, F and then D, and the
        // program takes in the first before the second is sent. A failure then names the character
        // it happened at.
        for (char c : keys)
            TypeKey(what + " (" + std::string(1, c) + ")", KeyOf(c));
    }
    // A key of a key-tip walk, at the walk's pace.
    void TypeKey(const std::string& what, UINT nVirtualKey)
    {
        if (m_dwPaceMs > 0)
            m_script.TypePaced(what, nVirtualKey, m_dwPaceMs);
        else
            m_script.Type(what, nVirtualKey);
    }
    // The time the typist takes from one key of a key-tip walk to the next.
    DWORD m_dwPaceMs = 0;

    // ---- steps ----
    void Begin(const Action& action)
    {
        // The script is cleared first, so the table holds one action's rows. The pace goes back to
        // 0 because AddKeyTips is the one that sets it, and without this the next action would be
        // typed at the pace of the last.
        m_script.Clear();
        m_script.Prefix(Words(action) + ": ");
        m_dwPaceMs = 0;
        m_script.Row("as the action begins", [this] {
            // The menus open at once unless the action animates them.
            g_menuAnimation = 0;
            // Must be the first row: commands that ran before the action are passed over, and the
            // document and the snapshot are saved as they were before any of its input. The checks
            // of effects compare with these copies, so a row of input ahead of this one would make
            // them compare wrongly.
            m_nRanChecked = m_frame.ran.size();
            m_before = m_frame.document;
            m_seenBefore = Observe(m_frame);
        });
    }
    void End()
    {
        // Closes every action with checks that do not depend on what it did. As each expectation
        // moved the mark in RanSinceChecked on, whatever is left over here ran without being
        // expected.
        m_script.Expect("nothing else ran, the keys reach the program, the heap whole", [this] {
            const std::vector<UINT> ran = RanSinceChecked();
            m_app.Check(ran.empty(), "ran besides" + trovtest::ListedCommands(ran));
            // The keys a person types next go to the program: the frame, a
            // window in it or a popup it owns has the keyboard focus.
            const HWND hFocus = ::GetFocus();
            const HWND hFrame = m_frame.GetSafeHwnd();
            char focusClass[64] = "";
            if (hFocus != nullptr)
                ::GetClassNameA(hFocus, focusClass, sizeof focusClass);
            HWND hActive = ::GetActiveWindow();
            // The root owner is asked for because a popup is a top-level window and not a child of
            // the frame: its chain of owners still leads back to the frame. The message adds which
            // window has the focus and which is active.
            m_app.Check(hFocus != nullptr && (hFocus == hFrame || ::IsChild(hFrame, hFocus) ||
                                              ::GetAncestor(hFocus, GA_ROOTOWNER) == hFrame),
                        std::string("no window of the program has the keyboard focus (") +
                            (hFocus == nullptr ? std::string("none has it") : std::string("a ") + focusClass + " has it") +
                            (hActive == hFrame ? ", the frame is active" : hActive == nullptr ? ", no window is active"
                                                                                              : ", another window is active") +
                            "): the keys typed next reach none");
            HANDLE hHeap = nullptr;
            // Checked after each action, so that damage to the heap is reported close to the
            // action that caused it and not at some later allocation.
            m_app.Check(trovtest::ProcessHeapsValid(&hHeap), "a heap of the process does not validate");
            trovtest::SweepGuardedHeap();
        });
    }
    // What holds the element at the place opens first: a collapsed panel's
    // popup, a minimized ribbon's category, the application menu.
    void OpenHolder(int nTarget, Place place)
    {
        // Does nothing for elements in their panel, on the toolbar or beside the tabs, which is
        // why the Add methods can call it without looking at the place. In the other cases it
        // clicks what opens the popup and then makes sure that the target shows there, so a later
        // miss is not blamed on the element.
        const Target& target = TargetOf(nTarget);
        std::function<CPoint()> where;
        std::string what;
        if (place == Place::kCollapsedPanel) {
            what = std::string("the collapsed ") + target.panel + " panel";
            const char* panel = target.panel;
            where = [this, panel] { return trovtest::ScreenPointOf(&m_frame.Panel(panel)->GetDefaultButton(), false); };
        } else if (place == Place::kMinimized) {
            what = std::string("the ") + kCategoryNames[target.nCategory] + " tab";
            where = TabPoint(target.nCategory);
        } else if (place == Place::kApplicationMenu) {
            what = "the application button";
            where = PointOf(TargetIndex("File"), Place::kTabRow, Part::kWhole);
        } else {
            return;
        }
        m_script.MoveOnto(what, where);
        m_script.Click(what);
        m_script.Expect(std::string("a popup shows ") + target.name, [this, nTarget, place, target] {
            m_app.Check(ShownAt(nTarget, place) != nullptr, std::string("no popup shows ") + target.name);
        });
    }
    // A popup the action left open (the holder of a greyed element) goes.
    void EscapeWhatIsOpen()
    {
        // Whether something is open is asked as the row is played, so the row sends nothing after
        // an action that closed its popups itself. Two such rows are enough for a drop-down inside
        // a holder: the first Escape may close the inner popup and the second the outer one.
        m_script.Row("Escape typed while a popup is open", [this] {
            if (!AnyPopupOpen())
                return;
            m_script.Keyboard().Tap(VK_ESCAPE);
            // GetQueueStatus gives in its high word the kinds of input that are in the queue at
            // this moment. So the script goes on once the key has been taken out of the queue, and
            // the next row does not act on a state from before it.
            m_app.NextWhen("the key taken in", [] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
        });
        m_script.Row("Escape typed while a popup is still open", [this] {
            if (!AnyPopupOpen())
                return;
            m_script.Keyboard().Tap(VK_ESCAPE);
            m_app.NextWhen("the key taken in", [] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
        });
        ExpectNothingOpen();
    }

    // The effect of the target's command run once: the state it changes.
    void ExpectCommandEffect(int nTarget)
    {
        const Target& target = TargetOf(nTarget);
        const UINT nID = target.nCommand;
        // Whether the command was greyed is judged by the snapshot from before the action. A
        // greyed element expects an empty list, so a click on Paste with an empty clipboard has to
        // run nothing.
        ExpectRan(std::string(target.name) + " once", [this, nTarget, nID] {
            return IsGreyed(m_seenBefore, TargetOf(nTarget)) ? std::vector<UINT>{} : std::vector<UINT>{nID};
        });
        if (target.kind == ElementKind::kCheckBox)
            m_script.Expect(std::string(target.name) + " reads as the program's state", [this, nTarget, nID] {
                CZUDPBaseRibbonElement* pSource = SourceOf(nTarget);
                // The last alternative stands for Select Picture, the one check box left after the
                // four named here. A new check box needs its own branch in both chains, or it
                // would be compared with the picture's state.
                const bool bState = nID == kBold           ? m_frame.document.bBold
                                    : nID == kItalic       ? m_frame.document.bItalic
                                    : nID == kRuler        ? m_frame.document.bRuler
                                    : nID == kGrid         ? m_frame.document.bGrid
                                                           : m_frame.document.bPictureSelected;
                const bool bBefore = nID == kBold           ? m_before.bBold
                                     : nID == kItalic       ? m_before.bItalic
                                     : nID == kRuler        ? m_before.bRuler
                                     : nID == kGrid         ? m_before.bGrid
                                                            : m_before.bPictureSelected;
                m_app.Check(bState != bBefore, "the click did not change the state");
                // What shows it reads the state: the element in its panel
                // while its category shows, its copy on the toolbar.
                const Target& t = TargetOf(nTarget);
                // Collects what is visible and so has to show the new state. In a minimized ribbon
                // or under another tab the element in its panel is left out, since nobody sees it;
                // the copy on the toolbar is asked for in any case. With neither in sight, the
                // change of the document alone is checked.
                std::vector<CZUDPBaseRibbonElement*> shown;
                if (!Ribbon().IsMinimizedMode() && Ribbon().GetActiveCategory() == m_frame.Category(t.nCategory) &&
                    pSource != nullptr && !pSource->GetRect().IsRectEmpty())
                    shown.push_back(pSource);
                if (CZUDPBaseRibbonElement* pCopy = ShownAt(nTarget, Place::kQuickAccess))
                    shown.push_back(pCopy);
                for (CZUDPBaseRibbonElement* pShown : shown)
                    m_app.Check((pShown->IsChecked() != FALSE) == bState,
                                std::string(pShown == pSource ? "it" : "its copy on the quick-access toolbar") +
                                    " reads " + (pShown->IsChecked() ? "checked" : "unchecked"));
            });
        if (nID == kSelectPicture || nID == kClosePicture)
            ExpectPictureTools();
        if (nID == kUndo)
            m_script.Expect("one action undone", [this] {
                // With nothing to undo the command was greyed and the check of what ran has
                // covered it. Otherwise the main part undoes one action: 3 undoable before must
                // read 2 after.
                if (m_before.nUndoable > 0)
                    m_app.Check(m_frame.document.nUndoable == m_before.nUndoable - 1,
                                "undoable " + std::to_string(m_before.nUndoable) + " then " +
                                    std::to_string(m_frame.document.nUndoable));
            });
    }
    // The context category shows while the picture is selected, and a
    // category that is not hidden is the active one.
    void ExpectPictureTools()
    {
        m_script.Expect("the context category as the selection says", [this] {
            CZUDPRibbonBar& ribbon = Ribbon();
            const bool bSelected = m_frame.document.bPictureSelected;
            CZUDPRibbonCategory* pPicture = m_frame.Category(kPictureCategory);
            m_app.Check((ribbon.IsCategoryVisible(kPictureCategory) != FALSE) == bSelected,
                        std::string("Picture Tools is ") + (bSelected ? "hidden" : "shown"));
            // The visible flag and the layout are checked apart: a hidden category whose tab kept
            // its rectangle would still take clicks at that place, and a shown one without a
            // rectangle could not be clicked.
            m_app.Check(bSelected ? !pPicture->GetTab().GetRect().IsRectEmpty()
                                  : pPicture->GetTab().GetRect().IsRectEmpty(),
                        std::string("Picture Tools' tab is ") + (bSelected ? "not laid out" : "still laid out"));
            CZUDPRibbonCategory* pActive = ribbon.GetActiveCategory();
            int nActive = -1;
            // Looks the active category up among the frame's own, so -1 means that the ribbon has
            // none or an unknown one. This matters most as the picture is deselected while Picture
            // Tools is active, because another category then has to take over.
            for (int i = 0; i < kCategoryCount; ++i)
                if (m_frame.Category(i) == pActive)
                    nActive = i;
            m_app.Check(nActive >= 0 && ribbon.IsCategoryVisible(nActive),
                        nActive < 0 ? std::string("no category is active")
                                    : std::string("the active category ") + kCategoryNames[nActive] + " is hidden");
        });
    }

    void AddClick(const Action& a)
    {
        // A button with two parts is aimed at by its command part, since the middle of the whole
        // element could fall on the part that opens the drop-down. The Escape rows at the end are
        // for a popup that stays open, as after a click on a greyed element inside it.
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        OpenHolder(a.a, place);
        const Part part = target.kind == ElementKind::kSplit || target.kind == ElementKind::kColour ||
                                  target.kind == ElementKind::kUndo
                              ? Part::kCommand
                              : Part::kWhole;
        m_script.MoveOnto(target.name, PointOf(a.a, place, part));
        m_script.Click(target.name);
        ExpectCommandEffect(a.a);
        EscapeWhatIsOpen();
    }

    // The drop-down the target shows open at the place: its menu, its
    // sub-items or a gallery's items.
    CZUDPPopupMenu* DropDownOf(int nTarget, Place place)
    {
        // Asks the element that shows the target for its open popup, and gives null when the
        // element, the popup or its visible window is missing. The gallery in the ribbon needs a
        // second look, because there the popup belongs to the icon that opens it and not to the
        // gallery.
        CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, place);
        if (CZUDPPopupMenu* pPopup = trovtest::OpenDropDown(pShown))
            return pPopup;
        // A gallery in the ribbon drops down from its menu button.
        if (TargetOf(nTarget).kind == ElementKind::kGallery && place == Place::kPanel)
            return trovtest::OpenDropDown(GalleryIcon(m_frame.Styles(), CZUDPRibbonPaletteIcon::kMenu));
        return nullptr;
    }
    // The gallery items a drop-down shows on the screen, by their index.
    static std::vector<std::pair<int, CRect>> GalleryItemsShown(CZUDPPopupMenu* pPopup)
    {
        std::vector<std::pair<int, CRect>> items;
        auto* pPanelMenu = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup);
        if (pPanelMenu == nullptr)
            return items;
        CZUDPRibbonPanelMenuBar& bar = pPanelMenu->GetPanelMenuBar();
        CRect rectView;
        bar.GetClientRect(&rectView);
        CZUDPRibbonElementArray elements;
        if (bar.m_pPanel != nullptr)
            bar.m_pPanel->CollectAll(elements);
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
            auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, elements[i]);
            if (pIcon == nullptr || !pIcon->IsItem() || pIcon->GetRect().IsRectEmpty())
                continue;
            // An item counts when its whole rectangle lies in the bar's client area. One that is
            // partly scrolled out gives an intersection smaller than itself and is left out, since
            // the middle of it could lie outside the popup.
            CRect rect = pIcon->GetRect();
            CRect rectShown;
            if (!rectShown.IntersectRect(&rect, &rectView) || rectShown != rect)
                continue;
            bar.ClientToScreen(&rect);
            items.emplace_back(pIcon->GetIndex(), rect);
        }
        return items;
    }
    // The menu items the drop-down must show, in its words.
    std::string ExpectedMenu(int nTarget)
    {
        // Joins the texts with ", " just as DropDownItemTexts does, so that the two strings can be
        // compared as they are. A difference in text, number or order then shows in one message.
        std::string texts;
        for (const auto& item : ItemsNow(nTarget))
            texts += (texts.empty() ? "" : ", ") + std::string(item.first);
        return texts;
    }

    // Opens the drop-down with the mouse, checks what it shows and closes it in the way the action
    // names, each way with its own expectations. The part up to the check is the same for all of
    // them, which leaves the last switch as the place to add a new way.
    void AddDropDown(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        const Close close = Close(a.c);
        const int nTarget = a.a;
        OpenHolder(a.a, place);
        std::function<CPoint()> where = target.kind == ElementKind::kGallery && place == Place::kPanel
                                            ? GalleryControl(CZUDPRibbonPaletteIcon::kMenu)
                                            : PointOf(a.a, place, Part::kMenu);
        m_script.MoveOnto(std::string(target.name) + "'s drop-down part", where);
        m_script.Click(std::string(target.name) + "'s drop-down part");
        // Shared between rows: it is decided while the drop-down is checked and read when Escape
        // is due. Neither is known while the rows are built, as the snapshot it depends on is
        // taken by the first row.
        auto greyed = std::make_shared<bool>(false);
        m_script.Expect(std::string(target.name) + "'s drop-down shows its items", [this, nTarget, place, greyed] {
            const Target& t = TargetOf(nTarget);
            *greyed = IsGreyed(m_seenBefore, t);
            CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
            if (*greyed) {
                m_app.Check(pPopup == nullptr, std::string(t.name) + " is greyed, yet its drop-down opened");
                return;
            }
            if (pPopup == nullptr) {
                m_app.Check(false, std::string(t.name) + "'s drop-down did not open");
                return;
            }
            CRect rectPopup;
            pPopup->GetWindowRect(&rectPopup);
            const CRect rectScreen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
            CRect rectOn;
            // Compared with the primary screen: the popup has to overlap it and be more than 4
            // pixels in both directions, so a window that is open but folded to nothing fails too.
            m_app.Check(pPopup->IsWindowVisible() && rectOn.IntersectRect(&rectPopup, &rectScreen) &&
                            rectPopup.Width() > 4 && rectPopup.Height() > 4,
                        "the drop-down's window is not on the screen");
            // For a gallery the items are pictures without a list to compare with, so it is enough
            // that one of them is wholly in view.
            if (IsGalleryKind(t.kind)) {
                m_app.Check(!GalleryItemsShown(pPopup).empty(), "the drop-down shows no item");
                return;
            }
            const std::string shown = trovtest::DropDownItemTexts(pPopup);
            const std::string expected = ExpectedMenu(nTarget);
            m_app.Check(shown == expected, "it shows the items \"" + shown + "\", not \"" + expected + "\"");
            for (const auto& item : trovtest::DropDownItems(pPopup)) {
                CRect rectIn;
                // The intersection equals the item's rectangle exactly when the item lies
                // completely inside the popup, so a row that is cut off at an edge fails as well
                // as one beside it.
                m_app.Check(rectIn.IntersectRect(&item.second, &rectPopup) && rectIn == item.second,
                            "the item \"" + item.first + "\" lies outside its popup");
            }
            if (t.kind == ElementKind::kCustomize) {
                // Each element's item is checked while its copy is there.
                std::vector<std::string> wrong;
                auto* pPanelMenu = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup);
                CZUDPRibbonPanel* pPanel =
                    pPanelMenu != nullptr ? pPanelMenu->GetPanelMenuBar().m_pPanel : nullptr;
                // The toolbar is observed again at this point, as the check marks have to match
                // what it holds while the menu is open. Items with a command outside the customize
                // range, such as Minimize the Ribbon, are passed over.
                const Seen seen = Observe(m_frame);
                for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i) {
                    const UINT nID = pPanel->GetElement(i)->GetID();
                    if (nID < kFirstCustomize || nID > kLastCustomize)
                        continue;
                    const int nIndex = int(nID - kFirstCustomize);
                    const bool bThere = std::find(seen.quickAccess.begin(), seen.quickAccess.end(), nIndex) !=
                                        seen.quickAccess.end();
                    if ((pPanel->GetElement(i)->IsChecked() != FALSE) != bThere)
                        wrong.push_back((LPCTSTR)pPanel->GetElement(i)->GetText());
                }
                std::string listed;
                for (const std::string& w : wrong)
                    listed += " " + w;
                m_app.Check(wrong.empty(), "items checked not as the toolbar holds them:" + listed);
            }
        });
        switch (close) {
        case Close::kChoice:
            AddChoice(a);
            break;
        case Close::kEscape:
            // Left out when the element was greyed and nothing opened, because Escape would then
            // go to whatever else is open, such as the popup that holds the element; the rows at
            // the end deal with that one.
            m_script.Row("Escape typed, if the drop-down opened", [this, greyed] {
                if (*greyed)
                    return;
                m_script.Keyboard().Tap(VK_ESCAPE);
                m_app.NextWhen("the key taken in", [] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
            });
            m_script.Expect(std::string(target.name) + "'s drop-down closed", [this, nTarget, place] {
                m_app.Check(DropDownOf(nTarget, place) == nullptr, "the drop-down is still open");
            });
            ExpectRan("nothing", std::vector<UINT>{});
            break;
        case Close::kElsewhere:
            m_script.MoveOnto("a point elsewhere in the frame", Elsewhere());
            m_script.Click("a point elsewhere in the frame");
            ExpectNothingOpen();
            ExpectRan("nothing", std::vector<UINT>{});
            break;
        case Close::kKeys:
            // Opened by the mouse: no item is reached before the first Down.
            AddKeysIntoDropDown(a.a, place, DownsOf(target, a.d), false);
            break;
        case Close::kAlt:
            // Alt leaves every popup open and starts the key tips of the
            // tabs; Escape ends them.
            m_script.Type("Alt", VK_MENU);
            ExpectNothingOpen();
            ExpectKeyTipLevel(0, "F");
            m_script.Type("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(-1, "");
            ExpectRan("nothing", std::vector<UINT>{});
            break;
        }
        EscapeWhatIsOpen();
    }

    // The item of the open drop-down: a menu's row, or a gallery's item
    // among those shown.
    void AddChoice(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        const int nTarget = a.a;
        const int d = a.d;
        auto chosen = std::make_shared<int>(-1);  // the gallery item's index
        m_script.MoveOnto("the item chosen", [this, nTarget, place, d, chosen] {
            CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
            const Target& t = TargetOf(nTarget);
            // For a menu the row is d modulo the number of items in the table, with at least 1 so
            // that an empty list cannot divide by zero. DropDownItemPoint then gives (-1, -1) when
            // the open popup has no such row.
            if (!IsGalleryKind(t.kind))
                return trovtest::DropDownItemPoint(pPopup, d % int(std::max<size_t>(1, t.items.size())));
            const std::vector<std::pair<int, CRect>> items = GalleryItemsShown(pPopup);
            if (items.empty())
                return CPoint(-1, -1);
            // The position is taken among the items in view, but the item's own index is what is
            // kept: with 5 items in view, d = 7 picks position 2, and in a scrolled gallery its
            // index may be higher. The later check needs the index, since the program gets that
            // one.
            const auto& item = items[size_t(d) % items.size()];
            *chosen = item.first;
            return item.second.CenterPoint();
        });
        m_script.Click("the item chosen");
        ExpectNothingOpen();
        const bool bGallery = IsGalleryKind(target.kind);
        ExpectRan("the item's command", [this, nTarget, d, bGallery] {
            const Target& t = TargetOf(nTarget);
            if (IsGreyed(m_seenBefore, t))
                return std::vector<UINT>{};
            if (bGallery)
                return std::vector<UINT>{t.nCommand};
            // Read when the check runs, because the program may have given Paste or Arrange
            // another menu since the rows were built. The choice is then wrapped by the length of
            // the current list.
            const auto items = ItemsNow(nTarget);
            return std::vector<UINT>{items[size_t(d) % items.size()].second};
        });
        if (bGallery)
            m_script.Expect("the item's choice taken", [this, nTarget, chosen] { CheckGalleryChoice(nTarget, *chosen); });
        // The customize menu has a fixed list, so the same remainder that chose the row gives the
        // index of the toggled copy.
        if (target.kind == ElementKind::kCustomize)
            ExpectQuickAccessToggled(d % int(target.items.size()));
    }
    // The gallery's item chosen is the program's (the style, the shape,
    // the actions undone, the colour).
    void CheckGalleryChoice(int nTarget, int nChosen)
    {
        const Target& t = TargetOf(nTarget);
        // An index of -1 means that no item was chosen, either because the gallery showed none or
        // because the keys stopped at something else. The check of what ran deals with those
        // cases, so nothing is compared here.
        if (IsGreyed(m_seenBefore, t) || nChosen < 0)
            return;
        // Each gallery leaves its index in another place. Undo counts differently: item n undoes n
        // + 1 actions, but no more than there were, so item 4 with three undoable gives min(3, 5)
        // = 3. For the colour the index is first turned into a colour by the button itself.
        const DocumentState& now = m_frame.document;
        if (t.nCommand == kStyles)
            m_app.Check(now.nStyle == nChosen,
                        "the style is " + std::to_string(now.nStyle) + ", not " + std::to_string(nChosen));
        else if (t.nCommand == kShapes)
            m_app.Check(now.nShape == nChosen,
                        "the shape is " + std::to_string(now.nShape) + ", not " + std::to_string(nChosen));
        else if (t.nCommand == kUndo)
            m_app.Check(m_frame.nLastUndone == std::min(m_before.nUndoable, nChosen + 1),
                        std::to_string(m_frame.nLastUndone) + " actions undone, not " +
                            std::to_string(std::min(m_before.nUndoable, nChosen + 1)));
        else if (t.nCommand == kFontColour)
            m_app.Check(now.colour == m_frame.Colour()->GetColorByIndex(nChosen), "the colour chosen is not the program's");
    }
    // The customize menu's item toggled its element's copy (or the
    // ribbon's minimized state).
    void ExpectQuickAccessToggled(int nItem)
    {
        m_script.Expect("the customize menu's choice done", [this, nItem] { CheckQuickAccessToggled(nItem); });
    }
    void CheckQuickAccessToggled(int nItem)
    {
        // Compares the toolbar now with the snapshot from before the action. An index past the
        // customizable elements is the minimizing item, for which the ribbon's state has to have
        // changed over instead.
        const Seen now = Observe(m_frame);
        if (nItem >= int(CustomizableElements().size())) {
            m_app.Check(now.bMinimized != m_seenBefore.bMinimized, "the ribbon did not minimize or restore");
            return;
        }
        auto has = [nItem](const Seen& seen) {
            return std::find(seen.quickAccess.begin(), seen.quickAccess.end(), nItem) != seen.quickAccess.end();
        };
        // A toggle works in both directions, so the check asks that presence has changed and not
        // for a certain result: a copy that was there must be gone, and one that was missing must
        // be there.
        m_app.Check(has(now) != has(m_seenBefore), std::string(CustomizableElements()[size_t(nItem)].name) +
                                                       "'s copy was " + (has(now) ? "there" : "not there") +
                                                       " before and is still");
    }

    void AddGalleryRows(const Action& a)
    {
        const int nIcon = a.c == 0 ? CZUDPRibbonPaletteIcon::kRowDown : CZUDPRibbonPaletteIcon::kRowUp;
        m_script.MoveOnto(a.c == 0 ? "the row-down button" : "the row-up button", GalleryControl(nIcon));
        m_script.Click("the row button");
        // The buttons repeat while down: a click moves a row or more, as
        // long as a busy machine keeps the press before its release.
        const bool bDown = a.c == 0;
        m_script.Expect("the gallery's rows moved", [this, bDown] {
            const int nRow = m_frame.Styles()->GetFirstVisibleRow();
            m_app.Check(bDown ? nRow > m_seenBefore.nGalleryRow : nRow < m_seenBefore.nGalleryRow,
                        "the first row shown went from " + std::to_string(m_seenBefore.nGalleryRow) + " to " +
                            std::to_string(nRow));
        });
    }

    void AddGalleryItem(const Action& a)
    {
        // Filled in by the row that aims and read by the check after the click. It holds the index
        // of the icon and not its position among the shown ones, as these differ once the gallery
        // is scrolled.
        auto chosen = std::make_shared<int>(-1);
        const int d = a.d;
        m_script.MoveOnto("a shown item of Styles", [this, d, chosen] {
            CZUDPRibbonPaletteButton* pStyles = m_frame.Styles();
            std::vector<CZUDPRibbonPaletteIcon*> shown;
            for (int i = 0; i < pStyles->GetIconCount(); ++i) {
                auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pStyles->GetIcon(i));
                // The icons of the gallery include its row and menu buttons, which IsItem leaves
                // out, and items scrolled out of sight, which have an empty rectangle.
                if (pIcon != nullptr && pIcon->IsItem() && !pIcon->GetRect().IsRectEmpty())
                    shown.push_back(pIcon);
            }
            if (shown.empty())
                return CPoint(-1, -1);
            CZUDPRibbonPaletteIcon* pIcon = shown[size_t(d) % shown.size()];
            *chosen = pIcon->GetIndex();
            return trovtest::ScreenPointOf(pIcon, false);
        });
        m_script.Click("the item");
        ExpectRan("Styles once", std::vector<UINT>{kStyles});
        m_script.Expect("the style chosen", [this, chosen] {
            m_app.Check(m_frame.document.nStyle == *chosen, "the style is " + std::to_string(m_frame.document.nStyle) +
                                                                ", not " + std::to_string(*chosen));
            // The document and the gallery each keep the choice, so both are compared: the command
            // may have arrived while the mark in the gallery stayed on the old item.
            m_app.Check(m_frame.Styles()->GetSelectedItem() == *chosen, "the gallery marks another item");
        });
    }

    void AddEdit(const Action& a)
    {
        const Place place = Place(a.b);
        const std::string text = kTexts[a.d % kTextCount];
        OpenHolder(a.a, place);
        m_script.MoveOnto("Find's box", PointOf(a.a, place, Part::kEditBox));
        m_script.Click("Find's box");
        // Selects what the box holds from an earlier action, so the typed text replaces it.
        // Without this the program would get both texts joined and the comparison would fail at
        // the second use of the box.
        m_script.Type("Ctrl+A", 'A', true);
        // The letters go out as virtual keys without Shift, so the lower-case words of kTexts are
        // expected to arrive as they are written. A text with capitals or other signs would need
        // more than KeyOf does.
        TypeKeys("the text", text);
        if (a.c == 0) {
            m_script.Type("Enter", VK_RETURN);
        } else {
            m_script.MoveOnto("a point elsewhere in the frame", Elsewhere());
            m_script.Click("a point elsewhere in the frame");
        }
        // Enter and a click elsewhere both hand the text over, and either has to run Find once.
        // Should one way trigger it twice, for instance at Enter and again as the box loses the
        // focus, the exact comparison fails.
        ExpectRan("Find once", std::vector<UINT>{kFind});
        m_script.Expect("the text taken", [this, text] {
            m_app.Check(m_frame.document.findText == text,
                        "the program has \"" + m_frame.document.findText + "\", not \"" + text + "\"");
        });
        EscapeWhatIsOpen();
    }

    void AddTab(const Action& a)
    {
        const int nCategory = a.a % kCategoryCount;
        m_script.MoveOnto(std::string("the ") + kCategoryNames[nCategory] + " tab", TabPoint(nCategory));
        m_script.Click(std::string("the ") + kCategoryNames[nCategory] + " tab");
        ExpectActive(nCategory);
    }
    void ExpectActive(int nCategory)
    {
        m_script.Expect(std::string(kCategoryNames[nCategory]) + " active", [this, nCategory] {
            m_app.Check(Ribbon().GetActiveCategory() == m_frame.Category(nCategory),
                        std::string(kCategoryNames[nCategory]) + " is not the active category");
        });
    }

    // The keys that reach the target at the place from the tabs' level.
    void AddWayByKeys(int nTarget, Place place)
    {
        // Starts at level 0, with Alt already pressed, and ends where the key tip of the target
        // itself can be typed next. On the way it checks that each popup has opened, so that a
        // failure names the step that was missed and not the last key.
        const Target& target = TargetOf(nTarget);
        if (place == Place::kApplicationMenu) {
            TypeKeys("the application button's key", "F");
            m_script.Expect("the application menu open with its key tips", [this, nTarget] {
                m_app.Check(ShownAt(nTarget, Place::kApplicationMenu) != nullptr, "the application menu is not open");
            });
            ExpectKeyTipLevel(1, TargetOf(nTarget).keys);
            return;
        }
        // Copies on the toolbar and the buttons beside the tabs have their boxes at the tabs'
        // level already, so there is nothing to type on the way to them.
        if (place == Place::kQuickAccess || place == Place::kTabRow)
            return;
        TypeKeys("the category's key", kCategoryKeys[target.nCategory]);
        if (place == Place::kMinimized) {
            // A minimized ribbon drops the category down at its level.
            m_script.Expect(std::string("the category's popup shows ") + target.name, [this, nTarget] {
                m_app.Check(ShownAt(nTarget, Place::kMinimized) != nullptr, "it does not");
            });
            ExpectKeyTipLevel(1, target.keys);
            return;
        }
        // For a collapsed panel the box of the target is not there yet: the panel's own box shows
        // first, so the level is checked without a key. Once the panel's popup is open, the level
        // is still 1 and the target's key has to be on a box.
        ExpectKeyTipLevel(1, place == Place::kPanel ? target.keys : "");
        if (place == Place::kCollapsedPanel) {
            CZUDPRibbonPanel* pPanel = m_frame.Panel(target.panel);
            TypeKeys("the collapsed panel's key", (LPCTSTR)pPanel->GetDefaultButton().GetKeys());
            m_script.Expect(std::string("the collapsed panel's popup shows ") + target.name, [this, nTarget] {
                m_app.Check(ShownAt(nTarget, Place::kCollapsedPanel) != nullptr, "it does not");
            });
            ExpectKeyTipLevel(1, target.keys);
        }
    }
    // The element's key tip typed: its own keys, or a copy's number on the
    // quick-access toolbar.
    void TypeElementKeys(int nTarget, Place place)
    {
        const Target& target = TargetOf(nTarget);
        if (place != Place::kQuickAccess) {
            TypeKeys(std::string(target.name) + "'s key", target.keys);
            return;
        }
        // A copy's key follows from its place on the toolbar, which earlier actions may have
        // changed, so it is read from the copy just before it is typed. It may have more than one
        // character, hence the loop.
        auto keys = std::make_shared<std::string>();
        m_script.Row("the copy's number typed", [this, nTarget, keys] {
            *keys = QuickAccessKeys(nTarget);
            m_app.Check(!keys->empty(), "the copy has no key tip");
            for (char c : *keys)
                m_script.Keyboard().Tap(KeyOf(c));
            m_app.NextWhen("the keys taken in", [] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
        });
    }
    // The copy's key on the quick-access toolbar: its place's number.
    std::string QuickAccessKeys(int nTarget)
    {
        CZUDPBaseRibbonElement* pCopy = ShownAt(nTarget, Place::kQuickAccess);
        return pCopy != nullptr ? std::string((LPCTSTR)pCopy->GetKeys()) : std::string();
    }

    void AddKeyTips(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        // Set before any key row is added, since TypeKey looks at it while the rows are built. For
        // the walk that chooses from a drop-down, d also carries the item, and PaceOf takes out
        // the part that is the pace.
        m_dwPaceMs = PaceOf(a.d);
        if (a.d % kPaces == kAltHeld)
            m_script.Hold("Alt", VK_MENU, kAltHeldMs);
        else
            m_script.Type("Alt", VK_MENU);
        // "F" is the key of the application button, which stands beside the tabs in every state of
        // the ribbon, so it serves to tell that the boxes of the first level are really there.
        ExpectKeyTipLevel(0, "F");
        switch (KeyWalk(a.c)) {
        case KeyWalk::kOutOfTabs:
            TypeKey("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(-1, "");
            break;
        // Goes one level down and comes back by two Escapes: from the category to the tabs, where
        // its own key has to show again, and from there out. The category stays active, as it
        // would after a click on its tab.
        case KeyWalk::kBackFromCategory: {
            const int nCategory = a.a % kCategoryCount;
            TypeKeys("the category's key", kCategoryKeys[nCategory]);
            ExpectKeyTipLevel(1, "");
            ExpectActive(nCategory);
            TypeKey("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(0, kCategoryKeys[nCategory]);
            TypeKey("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(-1, "");
            // A minimized ribbon's category popup went with its level.
            ExpectNothingOpen();
            break;
        }
        // The way to the element, its own key, and then the same expectation as for a click: the
        // command ran once and its effect shows. The key tips have to be gone afterwards without
        // an Escape, since running a command ends them.
        case KeyWalk::kRun: {
            AddWayByKeys(a.a, place);
            TypeElementKeys(a.a, place);
            ExpectCommandEffect(a.a);
            ExpectKeyTipLevel(-1, "");
            EscapeWhatIsOpen();
            break;
        }
        case KeyWalk::kDropDownChoice: {
            const int nTarget = a.a;
            AddWayByKeys(a.a, place);
            TypeElementKeys(a.a, place);
            m_script.Expect(std::string(target.name) + "'s drop-down open", [this, nTarget, place] {
                m_app.Check(DropDownOf(nTarget, place) != nullptr, "it did not open");
            });
            // Its key tip reaches the drop-down's first item; the application
            // menu opens at its own level of key tips, no item reached.
            AddKeysIntoDropDown(a.a, place, DownsOfKeyTip(target, a.d / kPaces), FirstItemReachedByKeyTip(target));
            ExpectKeyTipLevel(-1, "");
            EscapeWhatIsOpen();
            break;
        }
        // Leaves the keys halfway: the boxes of the category are up when the mouse clicks the
        // element. The click has to run the command as usual and also end the key tips, which the
        // level of -1 checks.
        case KeyWalk::kThenMouse:
            TypeKeys("the category's key", kCategoryKeys[target.nCategory]);
            ExpectKeyTipLevel(1, target.keys);
            m_script.MoveOnto(target.name, PointOf(a.a, place, Part::kWhole));
            m_script.Click(target.name);
            ExpectCommandEffect(a.a);
            ExpectKeyTipLevel(-1, "");
            break;
        case KeyWalk::kDropDownEscape: {
            const int nTarget = a.a;
            // The application menu is reached from the tabs in one step, so its first Escape leads
            // straight back to level 0. The box "N" belongs to New and shows that the menu opened
            // with key tips of its own.
            if (target.kind == ElementKind::kApplication) {
                TypeKeys("the application button's key", "F");
                m_script.Expect("the application menu open", [this] {
                    m_app.Check(trovtest::OpenDropDown(&m_frame.MainButton()) != nullptr,
                                "the application menu is not open");
                });
                ExpectKeyTipLevel(1, "N");
                TypeKey("Escape", VK_ESCAPE);
                m_script.Expect("the application menu closed", [this] {
                    m_app.Check(trovtest::OpenDropDown(&m_frame.MainButton()) == nullptr, "it is still open");
                });
                ExpectKeyTipLevel(0, "F");
            } else {
                // Here there are three levels to come back through. The first Escape closes the
                // menu and leaves the boxes of the category, the second leads to the tabs, and the
                // one after the branches ends the key tips. Each step checks a box that belongs to
                // that level.
                AddWayByKeys(a.a, place);
                TypeKeys(std::string(target.name) + "'s key", target.keys);
                m_script.Expect(std::string(target.name) + "'s menu shows its items", [this, nTarget, place] {
                    CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
                    const std::string shown = trovtest::DropDownItemTexts(pPopup);
                    CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, place);
                    // The message tells apart a menu that is open with other items and one that is
                    // missing. In the second case it adds whether the element still takes itself
                    // for dropped down, which points to a popup that closed without the element
                    // noticing.
                    m_app.Check(shown == ExpectedMenu(nTarget),
                                pPopup != nullptr ? "it shows \"" + shown + "\""
                                                  : std::string("no menu of it is open (it reads ") +
                                                        (pShown != nullptr && pShown->IsDroppedDown() ? "dropped down)"
                                                                                                       : "closed)"));
                });
                TypeKey("Escape", VK_ESCAPE);
                m_script.Expect(std::string(target.name) + "'s menu closed", [this, nTarget, place] {
                    m_app.Check(DropDownOf(nTarget, place) == nullptr, "it is still open");
                });
                ExpectKeyTipLevel(1, target.keys);
                TypeKey("Escape", VK_ESCAPE);
                ExpectKeyTipLevel(0, kCategoryKeys[target.nCategory]);
            }
            TypeKey("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(-1, "");
            ExpectNothingOpen();
            ExpectRan("nothing", std::vector<UINT>{});
            break;
        }
        }
    }

    void AddMinimize()
    {
        m_script.Type("Ctrl+F1", VK_F1, true);
        m_script.Expect("the ribbon minimized or restored", [this] {
            const bool bNow = Ribbon().IsMinimizedMode() != FALSE;
            m_app.Check(bNow != m_seenBefore.bMinimized, bNow ? "it is still minimized" : "it is still whole");
            // The mode and the layout are compared separately, since the ribbon could say that it
            // is minimized and still leave room for the category. The area has to be empty exactly
            // when the ribbon is minimized.
            m_app.Check(Ribbon().GetCategoryArea().IsRectEmpty() == bNow,
                        bNow ? "the category still shows" : "no category shows");
        });
    }

    void AddMinimizedTab(const Action& a)
    {
        const int nCategory = a.a % kCategoryCount;
        const std::string tab = std::string("the ") + kCategoryNames[nCategory] + " tab";
        m_script.MoveOnto(tab, TabPoint(nCategory));
        m_script.Click(tab);
        m_script.Expect("the category shown in a popup", [this, nCategory] {
            // The popup is asked of the tab, as it is the tab's drop-down. The category also has
            // to become the active one, although the ribbon stays minimized.
            CZUDPPopupMenu* pPopup = trovtest::OpenDropDown(&m_frame.Category(nCategory)->GetTab());
            m_app.Check(pPopup != nullptr, "no popup shows the category");
            m_app.Check(Ribbon().GetActiveCategory() == m_frame.Category(nCategory), "it is not the active category");
        });
        if (a.c == 0) {
            m_script.Type("Escape", VK_ESCAPE);
        } else if (a.c == 1) {
            m_script.MoveOnto("a point elsewhere in the frame", Elsewhere());
            m_script.Click("a point elsewhere in the frame");
        } else {
            // Slower than a double click (the script's presses are of their
            // own), which on a tab restores the ribbon.
            m_script.Click(tab + " again");
        }
        ExpectNothingOpen();
        m_script.Expect("the ribbon still minimized", [this] {
            m_app.Check(Ribbon().IsMinimizedMode() != FALSE, "it is not");
        });
        ExpectRan("nothing", std::vector<UINT>{});
    }

    // The window's right border dragged with the mouse: the system's own
    // sizing loop runs from the press to the release, and the program's
    // loop has no idle pass meanwhile, so each row of the drag waits for
    // its input to be taken in only.
    void AddResize(const Action& a)
    {
        const int nWidth = a.c == 0 ? kNarrowWidth : kWideWidth;
        auto border = [this] {
            CRect rect;
            m_frame.GetWindowRect(&rect);
            // Two pixels inside the right edge and halfway down, which lies on the sizing border
            // and away from the corners, where a drag would change the height as well.
            return CPoint(rect.right - 2, rect.top + rect.Height() / 2);
        };
        m_script.MoveOnto("the window's right border", border);
        // Makes a condition that holds once the queue has no input of the given kind left. While
        // the system's sizing loop runs there is no idle pass, so a row that waited for one would
        // never go on.
        auto taken = [](UINT nMask) { return [nMask] { return HIWORD(::GetQueueStatus(nMask)) == 0; }; };
        m_script.Row("the button goes down on the border", [this, taken] {
            m_app.Check(m_script.Mouse().Press(PrimaryMouseButton()) != FALSE, "the press was not sent");
            m_app.NextWhen("the press taken in", taken(QS_MOUSEBUTTON));
        });
        constexpr int kSteps = 6;
        auto from = std::make_shared<CPoint>();
        auto xTo = std::make_shared<int>();
        for (int i = 1; i <= kSteps; ++i)
            m_script.Row("the border dragged (" + std::to_string(i) + " of " + std::to_string(kSteps) + ")",
                         [this, taken, from, xTo, i, nWidth, border] {
                             // Start and end are measured in the first step, when the button is
                             // already down. As the grip is 2 pixels inside the edge, the cursor
                             // ends at left + width - 2: for a window at 50 that grows from 320 to
                             // 960, it goes from 368 to 1008.
                             if (i == 1) {
                                 *from = border();
                                 CRect rect;
                                 m_frame.GetWindowRect(&rect);
                                 *xTo = rect.left + nWidth - 2;
                             }
                             // Each position is worked out from the start, so rounding does not
                             // add up: from 368 to 1008, step 3 of 6 is 368 + 640 * 3 / 6 = 688,
                             // and the last step gives 1008 exactly.
                             m_script.Mouse().MoveTo(CPoint(from->x + (*xTo - from->x) * i / kSteps, from->y));
                             m_app.NextWhen("the move taken in", taken(QS_MOUSEMOVE));
                         });
        m_script.Release("the border");
        const bool bNarrow = a.c == 0;
        m_script.Expect("the panels laid out for the width", [this, nWidth, bNarrow] {
            CRect rect;
            m_frame.GetWindowRect(&rect);
            m_app.Check(rect.Width() == nWidth, "the window is " + std::to_string(rect.Width()) + " wide");
            const Seen seen = Observe(m_frame);
            // The list of collapsed panels is about the active category, so it is compared when
            // that is Home and the ribbon is whole. In other states the width alone is checked.
            if (!seen.bMinimized && seen.nActive == kHomeCategory)
                m_app.Check(seen.collapsed.empty() != bNarrow,
                            bNarrow ? "no panel of Home collapsed" : "a panel of Home is still collapsed");
        });
    }

    // ---- the keys into a drop-down ----

    // The item of an open drop-down that the keys reached: a ribbon
    // popup's focused element, or a menu's hot row.
    struct KeyedItem {
        // False means that the keys reached nothing; the other members then keep their starting
        // values. It is needed beside the command, because an item can be reached and still have
        // no command.
        bool bAny = false;
        std::string text;
        UINT nCommand = 0;
        int nIcon = -1;  // a gallery item's index
        bool bGreyed = false;
    };
    KeyedItem KeyedItemOf(CZUDPPopupMenu* pPopup, const Target& target)
    {
        KeyedItem item;
        if (pPopup == nullptr)
            return item;
        // A popup with ribbon content tells its focused element and a plain menu its hot row, so
        // the two are read in different ways into one result. This has to happen before Enter, as
        // the popup and its items are gone afterwards.
        if (auto* pPanelMenu = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup)) {
            CZUDPBaseRibbonElement* pFocused = pPanelMenu->GetPanelMenuBar().GetFocused();
            if (pFocused == nullptr)
                return item;
            item.bAny = true;
            item.text = (LPCTSTR)pFocused->GetText();
            item.bGreyed = pFocused->IsDisabled() != FALSE;
            if (auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pFocused)) {
                // An item runs its gallery's command: greyed with it.
                item.bGreyed = item.bGreyed || (pIcon->GetOwner() != nullptr && pIcon->GetOwner()->IsDisabled());
                item.nIcon = pIcon->IsItem() ? pIcon->GetIndex() : -1;
                // A gallery's popup can also have focused icons that are not items. These get
                // command 0 and index -1, so nothing is expected to run and no choice is compared.
                item.nCommand = pIcon->IsItem() ? target.nCommand : 0;
                item.text = "item " + std::to_string(pIcon->GetIndex() + 1);
            } else {
                item.nCommand = pFocused->GetID();
            }
            return item;
        }
        CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
        CZUDPToolbarButton* pHot = IsLiveWindow(pBar) ? pBar->GetHotButtonObject() : nullptr;
        if (pHot == nullptr)
            return item;
        item.bAny = true;
        item.text = (LPCTSTR)pHot->text;
        item.nCommand = pHot->commandId;
        item.bGreyed = (pHot->style & TBBS_DISABLED) != 0;
        return item;
    }

    // Down the given times, then Enter: the item the keys reached is
    // chosen (nothing runs for a greyed one).  A menu opened by the mouse
    // has no item reached before the first Down; one opened by its key tip
    // has its first.
    void AddKeysIntoDropDown(int nTarget, Place place, int nDowns, bool bFirstReached)
    {
        const Target& target = TargetOf(nTarget);
        for (int i = 0; i < nDowns; ++i)
            TypeKey("Down (" + std::to_string(i + 1) + " of " + std::to_string(nDowns) + ")", VK_DOWN);
        // Filled by the row before Enter and read after it. What is expected to run is thus the
        // item that was really reached, which also works for galleries and for the application
        // menu, where the number of Downs does not tell the item beforehand.
        auto reached = std::make_shared<KeyedItem>();
        // A menu's rows follow each other; the application menu lays its
        // items out in columns, where Down goes down a column.
        const int nExpected = target.items.empty() || target.kind == ElementKind::kApplication
                                  ? -1
                                  : (bFirstReached ? nDowns : nDowns - 1) % int(target.items.size());
        // For a menu the position is known beforehand and checked. Opened by mouse, the first Down
        // reaches item 0, so two Downs on Arrange give (2 - 1) % 2 = 1; opened by key tip, item 0
        // is reached already and one Down gives 1 % 2 = 1, the same item.
        m_script.Expect("the keys reached an item of the drop-down", [this, nTarget, place, reached, nExpected] {
            const Target& t = TargetOf(nTarget);
            CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
            m_app.Check(pPopup != nullptr, std::string(t.name) + "'s drop-down is not open");
            *reached = KeyedItemOf(pPopup, t);
            m_app.Check(reached->bAny, "the keys reached no item");
            if (nExpected >= 0 && reached->bAny) {
                const auto items = ItemsNow(nTarget);
                const std::string wanted = items[size_t(nExpected) % items.size()].first;
                m_app.Check(reached->text == wanted,
                            "the keys reached \"" + reached->text + "\", not \"" + wanted + "\"");
            }
        });
        TypeKey("Enter", VK_RETURN);
        ExpectNothingOpen();
        ExpectRan("the item the keys reached", [reached] {
            if (!reached->bAny || reached->bGreyed || reached->nCommand == 0)
                return std::vector<UINT>{};
            return std::vector<UINT>{reached->nCommand};
        });
        if (IsGalleryKind(target.kind))
            m_script.Expect("the item's choice taken", [this, nTarget, reached] { CheckGalleryChoice(nTarget, reached->nIcon); });
        if (target.kind == ElementKind::kCustomize)
            m_script.Expect("the customize menu's choice done", [this, reached] {
                const UINT nID = reached->nCommand;
                // The range runs from the first customize command to the minimizing one, so the
                // difference is the item's index in the menu. If the keys reached nothing, the
                // command is 0 and the check is left out.
                if (nID >= kFirstCustomize && nID <= kMinimizeRibbon)
                    CheckQuickAccessToggled(int(nID - kFirstCustomize));
            });
    }

    // The items the drop-down of the target shows now: those the program
    // gave its menu last.
    std::vector<std::pair<const char*, UINT>> ItemsNow(int nTarget)
    {
        // Paste and Arrange have menus that the program replaces, so their items follow from the
        // document's present state. The list in the target is used for the others, and its length
        // for choosing d even where the items themselves have changed.
        const Target& target = TargetOf(nTarget);
        if (target.nCommand == kPaste)
            return PasteItems(m_frame.document.nPasteMenu);
        if (std::string(target.name) == "Arrange")
            return ArrangeItems(m_frame.document.nArrangeItems);
        return target.items;
    }

    // ---- presses anywhere ----

    // What lies under a point of the screen, for a press there: the element
    // a click there acts on and what it runs.  A press on a popup's border
    // goes to the items of a popup below it that opened it, when the point
    // lies over them.
    struct Landing {
        std::string words;     // what lies there
        UINT nCommand = 0;     // what a click there may run (0: nothing)
        bool bMustRun = false; // a click there runs it (a button's command part, enabled)
        bool bOnPopup = false; // the point lies on a popup of the library
        bool bOutside = false; // on no window of the program (the desktop, a popup's shadow beyond the frame)
    };
    Landing LandingAt(CPoint pt)
    {
        Landing landing;
        // Windows tells which window would get a press at this point. Its root is taken because
        // the bar inside a popup is a child window, while the popup is what the library knows by
        // its handle.
        const HWND hUnder = ::WindowFromPoint(pt);
        const HWND hRoot = hUnder != nullptr ? ::GetAncestor(hUnder, GA_ROOT) : nullptr;
        auto* pPopup = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hRoot));
        CZUDPBaseRibbonElement* pElement = nullptr;
        CWnd* pElementWnd = nullptr;
        if (pPopup != nullptr) {
            landing.bOnPopup = true;
            landing.words = "the border of a popup";
            // Goes from the popup under the point up to those that opened it and stops at the
            // first whose items contain the point. For a point on the border the popup's own items
            // do not contain it, so the items of a parent beneath it can be found; without any,
            // the words stay "the border of a popup".
            for (CZUDPPopupMenu* p = pPopup; p != nullptr; p = p->FindParentMenu()) {
                CZUDPPopupMenuBar* pBar = p->GetMenuBar();
                if (!IsLiveWindow(pBar) || !pBar->IsWindowVisible())
                    continue;
                CRect rect;
                pBar->GetClientRect(&rect);
                pBar->ClientToScreen(&rect);
                if (!rect.PtInRect(pt))
                    continue;
                landing.words = p == pPopup ? "the items of a popup" : "the items of the popup below it";
                CPoint ptClient = pt;
                pBar->ScreenToClient(&ptClient);
                if (auto* pRibbonBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pBar)) {
                    pElement = pRibbonBar->HitTestElement(ptClient);
                    pElementWnd = pBar;
                } else {
                    const int i = pBar->HitTest(ptClient);
                    CZUDPToolbarButton* pRow = i >= 0 ? pBar->GetButtonAt(i) : nullptr;
                    if (pRow != nullptr && pRow->commandId != 0 && pRow->commandId != UINT(-1)) {
                        landing.words += ": the row \"" + std::string((LPCTSTR)pRow->text) + "\"";
                        // A greyed row keeps its words but gets command 0, so a click on it must
                        // run nothing. An enabled row has to run its command.
                        landing.nCommand = (pRow->style & TBBS_DISABLED) != 0 ? 0 : pRow->commandId;
                        landing.bMustRun = landing.nCommand != 0;
                    }
                }
                break;
            }
        } else if (hRoot == m_frame.GetSafeHwnd()) {
            CRect rectRibbon;
            Ribbon().GetWindowRect(&rectRibbon);
            if (rectRibbon.PtInRect(pt)) {
                CPoint ptClient = pt;
                Ribbon().ScreenToClient(&ptClient);
                pElement = Ribbon().HitTestElement(ptClient);
                pElementWnd = &Ribbon();
                landing.words = "the ribbon";
            } else {
                landing.words = "the frame";
            }
        } else {
            // No root window or one that belongs to neither the frame nor a library popup counts
            // as outside. AddPressAt uses this to click back into the frame afterwards, since such
            // a press makes another program active.
            landing.words = hRoot == nullptr ? "no window" : "another window";
            landing.bOutside = true;
        }
        if (pElement == nullptr)
            return landing;
        landing.words += ": " + std::string((LPCTSTR)pElement->GetText());
        if (auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pElement)) {
            // A gallery's item runs its gallery's command; its row and menu
            // buttons run nothing.
            CZUDPRibbonPaletteButton* pGallery = pIcon->GetOwner();
            landing.words += "a gallery's item " + std::to_string(pIcon->GetIndex() + 1);
            if (pIcon->IsItem() && pGallery != nullptr && !pGallery->IsDisabled())
                landing.nCommand = pGallery->GetID();
            return landing;
        }
        // A disabled element, or one whose id is 0 or -1, leaves the command at 0. The words are
        // set already, so a failed check can still say what lay there.
        if (pElement->IsDisabled() || pElement->GetID() == 0 || pElement->GetID() == UINT(-1))
            return landing;
        landing.nCommand = pElement->GetID();
        CRect rectMenu = pElement->m_rectMenu;
        CPoint ptClient = pt;
        pElementWnd->ScreenToClient(&ptClient);
        // An element with a menu but without a separate menu rectangle opens as a whole, so every
        // point of it counts as the menu part. With a rectangle, the point decides between opening
        // and running.
        const bool bOnMenuPart = pElement->HasMenu() && (rectMenu.IsRectEmpty() || rectMenu.PtInRect(ptClient));
        // The runtime class is compared exactly, not by descent, so classes derived from the
        // ribbon button are held to the looser rule: their command may run, but does not have to.
        auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement);
        // A plain button, or a split button's command part, runs its command
        // at a click; what opens, types or scrolls may run nothing.
        landing.bMustRun = pButton != nullptr && !bOnMenuPart && pButton->GetRuntimeClass() == RUNTIME_CLASS(CZUDPRibbonButton);
        if (bOnMenuPart)
            landing.nCommand = 0;
        return landing;
    }

    // The popup that holds the element at the place (a collapsed panel's,
    // the application menu, a minimized ribbon's category), null when none.
    CZUDPPopupMenu* HolderOf(int nTarget, Place place)
    {
        if (!HasHolder(place))
            return nullptr;
        // Goes from the element shown to the bar that is its parent window and from there to the
        // popup around the bar. It does not matter which kind of holder it is, and nothing is
        // found while the holder is closed.
        CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, place);
        CWnd* pBar = pShown != nullptr ? pShown->GetParentWnd() : nullptr;
        CWnd* pPopup = IsLiveWindow(pBar) ? pBar->GetParent() : nullptr;
        return IsLiveWindow(pPopup) ? DYNAMIC_DOWNCAST(CZUDPPopupMenu, pPopup) : nullptr;
    }

    // The screen point of a spot of a popup (Spot: its edge, how deep,
    // where along it); (-1, -1) without the popup.
    static CPoint SpotOf(CZUDPPopupMenu* pPopup, int c)
    {
        if (!IsLiveWindow(pPopup) || !IsLiveWindow(pPopup->GetMenuBar()))
            return CPoint(-1, -1);
        CRect rectWindow;
        pPopup->GetWindowRect(&rectWindow);
        CRect rectItems;
        pPopup->GetMenuBar()->GetClientRect(&rectItems);
        pPopup->GetMenuBar()->ClientToScreen(&rectItems);
        const Edge edge = Edge(c % 4);
        const Depth depth = Depth((c / 4) % 4);
        const Along along = Along((c / 16) % 3);
        const bool bHorizontal = edge == Edge::kTop || edge == Edge::kBottom;
        // The place along an edge is measured on the items and not on the window, so the spot
        // stays beside an item and out of the corners. With items from 200 to 400 the three places
        // are 206, 300 and 393; the right side is exclusive, so 393 is as far from the last pixel
        // 399 as 206 is from 200.
        const int nFrom = bHorizontal ? rectItems.left : rectItems.top;
        const int nTo = bHorizontal ? rectItems.right : rectItems.bottom;
        const int nAlong = along == Along::kNearStart ? nFrom + 6 : along == Along::kMiddle ? (nFrom + nTo) / 2 : nTo - 7;
        int nAcross = 0;
        switch (edge) {
        case Edge::kTop:
            // With the window's top at 100 and the items' top at 103, the four depths are 99, 100,
            // 102 and 103. Outside and outermost pixel go by the window, border and items by the
            // bar inside it.
            nAcross = depth == Depth::kOutside      ? rectWindow.top - 1
                      : depth == Depth::kOuterPixel ? rectWindow.top
                      : depth == Depth::kBorder     ? rectItems.top - 1
                                                    : rectItems.top;
            break;
        case Edge::kBottom:
            // The bottom of a rectangle is the first line below it, so here the outside spot is
            // the bottom itself and the outermost pixel is one less. The right edge works in the
            // same way, while top and left begin on their own first pixel.
            nAcross = depth == Depth::kOutside      ? rectWindow.bottom
                      : depth == Depth::kOuterPixel ? rectWindow.bottom - 1
                      : depth == Depth::kBorder     ? rectItems.bottom
                                                    : rectItems.bottom - 1;
            break;
        case Edge::kLeft:
            nAcross = depth == Depth::kOutside      ? rectWindow.left - 1
                      : depth == Depth::kOuterPixel ? rectWindow.left
                      : depth == Depth::kBorder     ? rectItems.left - 1
                                                    : rectItems.left;
            break;
        case Edge::kRight:
            nAcross = depth == Depth::kOutside      ? rectWindow.right
                      : depth == Depth::kOuterPixel ? rectWindow.right - 1
                      : depth == Depth::kBorder     ? rectItems.right
                                                    : rectItems.right - 1;
            break;
        }
        return bHorizontal ? CPoint(nAlong, nAcross) : CPoint(nAcross, nAlong);
    }

    // The drop-down of the target at the place opened by a click on its
    // drop-down part (the holder open already).
    void OpenDropDownByMouse(int nTarget, Place place)
    {
        // Expects the drop-down to open, so it is for targets that are not greyed; CanDo sees to
        // that for presses and events. AddDropDown has its own steps because it also plays the
        // greyed case.
        const Target& target = TargetOf(nTarget);
        std::function<CPoint()> where = target.kind == ElementKind::kGallery && place == Place::kPanel
                                            ? GalleryControl(CZUDPRibbonPaletteIcon::kMenu)
                                            : PointOf(nTarget, place, Part::kMenu);
        m_script.MoveOnto(std::string(target.name) + "'s drop-down part", where);
        m_script.Click(std::string(target.name) + "'s drop-down part");
        m_script.Expect(std::string(target.name) + "'s drop-down open", [this, nTarget, place] {
            m_app.Check(DropDownOf(nTarget, place) != nullptr,
                        std::string(TargetOf(nTarget).name) + "'s drop-down did not open");
        });
    }

    // A press where the landing was looked at, with the button given, and
    // its checks: what ran is what lay under the point (nothing for the
    // right button: the ribbon has no context menu here), the program goes
    // on, and every popup closes with Escape.
    void AddPressAt(const std::string& what, std::shared_ptr<CPoint> pt, bool bRight)
    {
        auto landing = std::make_shared<Landing>();
        // The cursor first goes one pixel to the left of the spot. That way the next row is a real
        // move onto it even if the cursor was there already, and the items under it get their
        // chance to light up.
        m_script.Row("the cursor near " + what, [this, pt] {
            if (pt->x >= 0)
                m_script.Mouse().MoveTo(CPoint(pt->x - 1, pt->y));
            m_app.NextWhen("the move taken in", m_script.TakenThenIdle(trovtest::CSystemInputScript::MovesTaken));
        });
        m_script.Row("the cursor onto " + what, [this, pt, what] {
            m_app.Check(pt->x >= 0, "there is no " + what + " to press on");
            if (pt->x >= 0)
                m_app.Check(m_script.Mouse().MoveTo(*pt) != FALSE, "the cursor did not come onto " + what);
            m_app.NextWhen("the move taken in", m_script.TakenThenIdle(trovtest::CSystemInputScript::MovesTaken));
        });
        // Looked at before the button goes down, because the press may close the popup and leave
        // something else under the point. The result is what the check after the release compares
        // with.
        m_script.Row("what lies under " + what, [this, pt, landing] { *landing = LandingAt(*pt); });
        // The primary button may be swapped in the system's settings. The right press is therefore
        // the other one of the pair: the right button if the left is primary, and the left if it
        // is not.
        const int nButton = !bRight ? PrimaryMouseButton() : PrimaryMouseButton() == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
        // A press may begin a loop of the system's that holds it until the
        // button comes up (a scroll bar's, a border's): the release does not
        // wait for an idle pass after the press.
        m_script.Press(what, nButton, trovtest::CSystemInputScript::Wait::kTaken);
        m_script.Release(what, nButton);
        ExpectLanding(landing, bRight);
        // Pressed outside the program (beyond its frame, where a popup's
        // shadow reaches): the program is no longer the active one, as for
        // any press elsewhere on the screen; the user comes back to it with
        // a click in its document.
        m_script.Row("the user comes back to the program, if the press went outside it", [this, landing] {
            // Whether the press went outside is known once the rows are played, so the row is
            // added each time and does nothing in the usual case. A popup must not survive such a
            // press, which is checked before the click brings the frame back.
            if (!landing->bOutside)
                return;
            m_app.Check(!AnyPopupOpen(), "a popup is still open after a press outside the program");
            m_script.Mouse().MoveTo(Elsewhere()());
            m_script.Mouse().Press(PrimaryMouseButton());
            m_script.Mouse().Release(PrimaryMouseButton());
            m_app.NextWhen("the click taken in", m_script.TakenThenIdle(trovtest::CSystemInputScript::ButtonsTaken));
        });
    }
    void ExpectLanding(std::shared_ptr<Landing> landing, bool bRight)
    {
        m_script.Expect("what ran is what lay under the press", [this, landing, bRight] {
            const std::vector<UINT> ran = RanSinceChecked();
            // What may run is the one command found under the point, or nothing for the right
            // button and for spots without a command. Running nothing also passes unless the
            // landing says that it must run, so on a gallery's item both outcomes are accepted,
            // but a command from elsewhere is not.
            const std::vector<UINT> may = bRight || landing->nCommand == 0 ? std::vector<UINT>{}
                                                                            : std::vector<UINT>{landing->nCommand};
            const bool bHolds = ran == may || (ran.empty() && !landing->bMustRun);
            m_app.Check(bHolds, "the press lay on " + landing->words + "; it ran" + trovtest::ListedCommands(ran) +
                                    ", not" + trovtest::ListedCommands(may));
        });
    }

    void AddPress(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        const PressWay way = PressWay(a.d % kPressWays);
        const bool bHolder = way == PressWay::kHolderLeft || way == PressWay::kHolderRight;
        const bool bRight = way == PressWay::kDropDownRight || way == PressWay::kHolderRight;
        const int nTarget = a.a;
        const int c = a.c;
        // Holder first, then the drop-down if the target has one, also when the holder is the one
        // to be pressed: the press then comes with two popups open. The spot is measured
        // afterwards, since the windows have their place by then.
        OpenHolder(a.a, place);
        if (HasDropDown(target.kind))
            OpenDropDownByMouse(a.a, place);
        auto pt = std::make_shared<CPoint>(-1, -1);
        m_script.Row("the spot pressed", [this, nTarget, place, bHolder, c, pt] {
            *pt = SpotOf(bHolder ? HolderOf(nTarget, place) : DropDownOf(nTarget, place), c);
        });
        AddPressAt(std::string("the spot ") + SpotWords(c), pt, bRight);
        EscapeWhatIsOpen();
    }

    // The menus animate as they open (the library's option, which a user
    // sets): the press comes while the drop-down still animates, its
    // release once it is whole.
    void AddPressOpening(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        const int nTarget = a.a;
        const int c = a.c;
        const int nAnimation = a.d % 3 + 1;  // unfold, slide, fade
        OpenHolder(a.a, place);
        m_script.Row("the menus animate as they open", [nAnimation] { g_menuAnimation = nAnimation; });
        std::function<CPoint()> where = target.kind == ElementKind::kGallery && place == Place::kPanel
                                            ? GalleryControl(CZUDPRibbonPaletteIcon::kMenu)
                                            : PointOf(a.a, place, Part::kMenu);
        m_script.MoveOnto(std::string(target.name) + "'s drop-down part", where);
        // Press and release are separate rows here instead of one click, so that the row after the
        // release can follow as soon as the drop-down exists. A click would wait until the program
        // is idle, and the animation could be over by then.
        m_script.Press(std::string(target.name) + "'s drop-down part");
        auto opening = std::make_shared<bool>(false);
        auto pt = std::make_shared<CPoint>(-1, -1);
        auto landing = std::make_shared<Landing>();
        m_script.Row("the button comes up, and the drop-down begins to open", [this, nTarget, place] {
            m_app.Check(m_script.Mouse().Release(PrimaryMouseButton()) != FALSE, "the release was not sent");
            const DWORD dwSent = ::GetTickCount();
            // Goes on when the popup has been made, or after 3 seconds, so that a drop-down that
            // does not open ends in the message below and not in waiting. The difference of two
            // tick counts stays right when the counter wraps, as both are unsigned.
            m_app.NextWhen("the drop-down made", [this, nTarget, place, dwSent] {
                return trovtest::CSystemInputScript::ButtonsTaken() &&
                       (DropDownMade(nTarget, place) != nullptr || ::GetTickCount() - dwSent > 3000);
            });
        });
        // At once, without waiting for an idle pass: the cursor onto the
        // spot and the button down, while it animates.
        m_script.Row("the cursor onto the spot and the button down", [this, nTarget, place, c, opening, pt, landing] {
            // Whether it is still animating is noted for the message alone: on a slow machine the
            // animation may have ended, and the press is then an ordinary one that has to pass as
            // well.
            CZUDPPopupMenu* pPopup = DropDownMade(nTarget, place);
            *opening = pPopup != nullptr && !pPopup->IsAnimationDone();
            *pt = SpotOf(pPopup, c);
            if (pPopup == nullptr) {
                CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, place);
                m_app.Check(false, std::string(TargetOf(nTarget).name) + "'s drop-down did not open (" +
                                       (pShown == nullptr ? std::string("the element does not show")
                                                          : std::string("the element reads ") +
                                                                (pShown->IsDroppedDown() ? "dropped down" : "closed")) +
                                       ", " + std::to_string(trovtest::LibraryPopupMenusOfThread().size()) +
                                       " popups of the library)");
                return;
            }
            m_app.Check(pt->x >= 0, "there is no drop-down to press on");
            if (pt->x < 0)
                return;
            m_script.Mouse().MoveTo(*pt);
            m_app.Check(m_script.Mouse().Press(PrimaryMouseButton()) != FALSE, "the press was not sent");
            m_app.NextWhen("the press taken in", [] { return trovtest::CSystemInputScript::ButtonsTaken(); });
        });
        m_script.Row("the drop-down whole", [this, nTarget, place] {
            // Waits for either end: the popup finishes its animation, or the press has closed it.
            // Asking for the first alone would wait for a window that no longer exists.
            m_app.NextWhen("the drop-down whole or closed", [this, nTarget, place] {
                CZUDPPopupMenu* pPopup = DropDownMade(nTarget, place);
                return pPopup == nullptr || pPopup->IsAnimationDone();
            });
        });
        // Pressed while it animated, the drop-down's items were not shown
        // yet: the release may choose what lies under it once it is whole.
        // The press may be held in a loop of the program's own until the
        // button comes up (no idle pass meanwhile): the release does not
        // wait for one.
        m_script.Row("the button comes up on the spot", [this, pt, landing] {
            *landing = LandingAt(*pt);
            // What lies under the point is looked up immediately before the release and not at the
            // press, because the items appear in between and the release acts on what is there by
            // then.
            m_app.Check(m_script.Mouse().Release(PrimaryMouseButton()) != FALSE, "the release was not sent");
            m_app.NextWhen("the release taken in", m_script.TakenThenIdle(trovtest::CSystemInputScript::ButtonsTaken));
        });
        // The animation is a global of the library, so it is set back as soon as the release is
        // done. Begin also resets it, which covers an action that was broken off before this row.
        m_script.Row("the menus open at once again", [] { g_menuAnimation = 0; });
        m_script.Expect("what ran is what lay under the press", [this, landing, opening] {
            const std::vector<UINT> ran = RanSinceChecked();
            // More lenient than ExpectLanding: nothing may have run, or the one command under the
            // point. Whether a press during the animation chooses anything depends on timing, so
            // neither is demanded, but two commands or another one fail.
            const bool bHolds = ran.empty() || (ran.size() == 1 && ran.front() == landing->nCommand);
            m_app.Check(bHolds, "the press lay on " + landing->words + (*opening ? " (pressed while it opened)" : "") +
                                    "; it ran" + trovtest::ListedCommands(ran));
        });
        EscapeWhatIsOpen();
    }
    // The drop-down made for the element, shown or still opening.
    CZUDPPopupMenu* DropDownMade(int nTarget, Place place)
    {
        // Like DropDownOf but without asking whether the window is visible, since a popup that is
        // just opening may exist before it shows. The gallery in the ribbon is again asked through
        // its menu icon.
        CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, place);
        if (TargetOf(nTarget).kind == ElementKind::kGallery && place == Place::kPanel)
            pShown = GalleryIcon(m_frame.Styles(), CZUDPRibbonPaletteIcon::kMenu);
        CZUDPPopupMenu* pPopup = pShown != nullptr ? pShown->GetDroppedDownMenu() : nullptr;
        return IsLiveWindow(pPopup) ? pPopup : nullptr;
    }

    // ---- the program's own events while the user is mid-action ----

    // The key-tip boxes shown now, each with the element it labels.
    std::vector<std::pair<std::string, CZUDPBaseRibbonElement*>> ShownKeyTipBoxes()
    {
        std::vector<std::pair<std::string, CZUDPBaseRibbonElement*>> boxes;
        CZUDPRibbonBar& ribbon = Ribbon();
        for (int i = 0; i < ribbon.GetKeyTipCount(); ++i) {
            CZUDPRibbonKeyTip* pTip = ribbon.GetKeyTip(i);
            if (IsLiveWindow(pTip) && pTip->IsWindowVisible() && pTip->GetElement() != nullptr)
                boxes.emplace_back((LPCTSTR)pTip->GetElement()->GetKeys(), pTip->GetElement());
        }
        return boxes;
    }

    // What the event says shows once the program has done it.
    void ExpectAfterEvent(int nTarget, Place place, ProgramEvent event, EventWhile when)
    {
        const Target& target = TargetOf(nTarget);
        switch (event) {
        case ProgramEvent::kPictureDeselected:
            ExpectPictureTools();
            m_script.Expect("nothing shows the hidden category's elements", [this, nTarget] {
                m_app.Check(ShownAt(nTarget, Place::kMinimized) == nullptr,
                            "a popup still shows " + std::string(TargetOf(nTarget).name));
                CZUDPRibbonCategory* pPicture = m_frame.Category(kPictureCategory);
                for (const auto& box : ShownKeyTipBoxes()) {
                    CZUDPBaseRibbonElement* pElement = box.second;
                    // A box can label the hidden category in three ways: on its tab, on one of its
                    // elements, or on a copy whose source is one of its elements. The last two are
                    // found by looking the command up in the category and comparing the element
                    // itself, so an equal command elsewhere does not count.
                    const bool bOfPicture = pElement == &pPicture->GetTab() ||
                                            pPicture->FindElementByCommandId(pElement->GetID()) == pElement ||
                                            (pElement->GetSourceElement() != nullptr &&
                                             pPicture->FindElementByCommandId(pElement->GetID()) ==
                                                 pElement->GetSourceElement());
                    m_app.Check(!bOfPicture, "a key-tip box " + box.first + " still labels the hidden category");
                }
            });
            break;
        case ProgramEvent::kClipboardEmptied:
        case ProgramEvent::kUndoEmptied:
            m_script.Expect(std::string(target.name) + " greyed where it shows", [this, nTarget, place, target] {
                // Asks in the place of the action, in the panel and on the toolbar, as one command
                // can show in several of them. Where it does not show there is nothing to check,
                // and if a place comes up twice the check is merely repeated.
                for (Place at : {place, Place::kPanel, Place::kQuickAccess})
                    if (CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, at))
                        m_app.Check(pShown->IsDisabled() != FALSE,
                                    std::string(target.name) + " " + PlaceWords(at) + " is not greyed");
                // An open drop-down closes, or its items read greyed.
                CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
                if (pPopup != nullptr && !IsGalleryKind(target.kind))
                    for (int i = 0; IsLiveWindow(pPopup->GetMenuBar()) && i < pPopup->GetMenuBar()->GetCount(); ++i) {
                        CZUDPToolbarButton* pRow = pPopup->GetMenuBar()->GetButtonAt(i);
                        m_app.Check((pRow->style & TBBS_DISABLED) != 0,
                                    "the open drop-down's row \"" + std::string((LPCTSTR)pRow->text) +
                                        "\" is not greyed");
                    }
            });
            break;
        case ProgramEvent::kPasteMenuReplaced:
        case ProgramEvent::kArrangeItemsReplaced:
            m_script.Expect(std::string(target.name) + "'s drop-down open with whole items, or closed",
                            [this, nTarget, place] {
                                CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
                                // Either outcome is accepted when the items are replaced under an
                                // open menu: it may close or go on with new ones. What may not
                                // happen is a row without text or without a size, left over from
                                // the old menu.
                                if (pPopup == nullptr)
                                    return;
                                for (const auto& item : trovtest::DropDownItems(pPopup))
                                    m_app.Check(!item.first.empty() && !item.second.IsRectEmpty(),
                                                "the open drop-down shows an empty item");
                            });
            break;
        case ProgramEvent::kCopyRemoved:
            m_script.Expect(std::string(target.name) + "'s copy gone from the quick-access toolbar",
                            [this, nTarget, when] {
                                m_app.Check(ShownAt(nTarget, Place::kQuickAccess) == nullptr, "it is still there");
                                if (when == EventWhile::kDropDown)
                                    m_app.Check(trovtest::LibraryPopupMenusOfThread().empty(),
                                                "the drop-down of the copy taken off is still open");
                                // The boxes shown label what the toolbar holds
                                // now, each with the number its place gives.
                                CZUDPRibbonQuickAccessToolBar& toolbar = Ribbon().GetQuickAccessToolbar();
                                for (const auto& box : ShownKeyTipBoxes()) {
                                    CZUDPBaseRibbonElement* pElement = box.second;
                                    // The application button and elements without a source are not
                                    // copies, so their boxes are passed over. Of the rest, the
                                    // toolbar must still hold the very element that the box points
                                    // to, not merely one with the same command.
                                    if (pElement == &m_frame.MainButton() || pElement->GetSourceElement() == nullptr)
                                        continue;
                                    bool bThere = false;
                                    for (int i = 0; i < toolbar.GetCopyCount(); ++i)
                                        bThere = bThere || toolbar.GetElement(i) == pElement;
                                    m_app.Check(bThere, "a key-tip box " + box.first +
                                                            " labels a copy the toolbar no longer holds");
                                }
                            });
            break;
        }
    }

    // Escape until nothing is open and no key tips show (at most four).
    void EscapeOut()
    {
        // Each row asks again whether a popup is open or key tips are on, so rows that are not
        // needed send nothing. Key tips are asked for separately, as they can be up without any
        // popup.
        for (int i = 1; i <= 4; ++i)
            m_script.Row("Escape, while something is open (" + std::to_string(i) + ")", [this] {
                if (!AnyPopupOpen() && Ribbon().GetKeyTipLevel() < 0)
                    return;
                m_script.Keyboard().Tap(VK_ESCAPE);
                m_app.NextWhen("the key taken in", m_script.TakenThenIdle(trovtest::CSystemInputScript::KeysTaken));
            });
        ExpectNothingOpen();
        ExpectKeyTipLevel(-1, "");
    }

    void AddEvent(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        const ProgramEvent event = ProgramEvent(a.c % kProgramEvents);
        const EventWhile when = EventWhile(a.d % kEventWhiles);
        const EventThen then = EventThen((a.d / kEventWhiles) % kEventThens);
        const int nTarget = a.a;
        // -1 for a target that cannot be put on the toolbar. The copy's removal is the event that
        // needs the number, and EventCanCome allows it for targets shown there, which have one.
        const int nCustomizable = CustomizableOf(target);
        const int d = a.d;
        // Where the mouse goes on to, and the keys the user types next, as
        // they were before the event.
        auto pt = std::make_shared<CPoint>(-1, -1);
        auto keys = std::make_shared<std::string>();
        // Brings the user to the moment in question and notes where the input will go next. The
        // notes are taken before the event on purpose: a person has already aimed or read the key
        // tip when the program changes things, and acts on what was there.
        switch (when) {
        case EventWhile::kDropDown:
            OpenHolder(nTarget, place);
            OpenDropDownByMouse(nTarget, place);
            m_script.Row("the item the mouse goes to", [this, nTarget, place, d, pt] {
                CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
                const std::vector<std::pair<std::string, CRect>> items = trovtest::DropDownItems(pPopup);
                std::vector<CRect> shown;
                if (IsGalleryKind(TargetOf(nTarget).kind))
                    for (const auto& item : GalleryItemsShown(pPopup))
                        shown.push_back(item.second);
                else
                    for (const auto& item : items)
                        shown.push_back(item.second);
                *pt = shown.empty() ? CPoint(-1, -1) : shown[size_t(d / kEventWhiles) % shown.size()].CenterPoint();
            });
            break;
        case EventWhile::kHolder:
            OpenHolder(nTarget, place);
            m_script.Row("the element the mouse goes to", [this, nTarget, place, pt] {
                // A button that has a command part is aimed at there, so that the press would run
                // something and not open a drop-down. A menu button has no such part and is taken
                // as a whole, like the elements without a drop-down.
                const Target& t = TargetOf(nTarget);
                *pt = PointOf(nTarget, place, HasDropDown(t.kind) && t.kind != ElementKind::kMenuButton ? Part::kCommand
                                                                                                       : Part::kWhole)();
            });
            break;
        case EventWhile::kKeyTipsAtTabs:
            TypeKey("Alt", VK_MENU);
            ExpectKeyTipLevel(0, "F");
            // At the tabs the next key is that of the Picture Tools tab for a target in that
            // category, and otherwise the number of the copy on the toolbar. If there is no copy
            // the text is empty and no key is typed.
            m_script.Row("the keys the user types next", [this, nTarget, keys] {
                const Target& t = TargetOf(nTarget);
                *keys = t.nCategory == kPictureCategory ? std::string(kCategoryKeys[kPictureCategory])
                                                        : QuickAccessKeys(nTarget);
            });
            break;
        case EventWhile::kKeyTipsAtElement:
            TypeKey("Alt", VK_MENU);
            ExpectKeyTipLevel(0, "F");
            AddWayByKeys(nTarget, place);
            m_script.Row("the keys the user types next, the element the mouse goes to", [this, nTarget, place, keys, pt] {
                *keys = TargetOf(nTarget).keys;
                *pt = PointOf(nTarget, place, Part::kWhole)();
            });
            break;
        }
        // The event comes from the program's own timer, so it runs from within its message loop
        // while the popup or the key tips are up, as it would in use. The row waits for the count
        // of events done to rise above what it was before the timer was set.
        m_script.Row("the program's own timer set", [this, event, nCustomizable] {
            const int nBefore = m_frame.nEventsDone;
            m_frame.RaiseAfter(event, nCustomizable, 30);
            m_app.NextWhen("the program's event done", [this, nBefore] { return m_frame.nEventsDone > nBefore; });
        });
        m_script.Row("an idle pass after the event", [] {});
        // Comes before the user goes on, so that the effect of the event is judged by itself.
        // After the mouse or the keys, popups would have closed and a stale item or box could no
        // longer be seen.
        ExpectAfterEvent(nTarget, place, event, when);
        switch (then) {
        case EventThen::kMouse:
            // Presses the point noted before the event, but what lies there is looked up anew just
            // before the press. If the popup has closed or its items have changed, the expectation
            // follows what the user would really hit.
            AddPressAt("the point the mouse goes to", pt, false);
            break;
        case EventThen::kKeys:
            if (when == EventWhile::kDropDown) {
                TypeKey("Down", VK_DOWN);
                // Filled between Down and Enter, so it holds what the keys reach in the drop-down
                // as it is after the event. If the event closed the popup, nothing is reached and
                // nothing may run.
                auto reached = std::make_shared<KeyedItem>();
                m_script.Row("the item the keys reached", [this, nTarget, place, reached] {
                    *reached = KeyedItemOf(DropDownOf(nTarget, place), TargetOf(nTarget));
                });
                TypeKey("Enter", VK_RETURN);
                ExpectRan("the item the keys reached, unless greyed", [reached] {
                    if (!reached->bAny || reached->bGreyed || reached->nCommand == 0)
                        return std::vector<UINT>{};
                    return std::vector<UINT>{reached->nCommand};
                });
            } else {
                // The keys as the user saw them before the event: what
                // labels them now does what its key tip does, or nothing.
                auto may = std::make_shared<UINT>(0);
                m_script.Row("the keys typed", [this, keys, may] {
                    *may = 0;
                    // Looks for an enabled element that carries the noted key at this moment and
                    // takes its command. One with a menu is left out, because its key tip opens
                    // the menu and runs nothing. If no box has the key, the value stays 0 and the
                    // check then accepts nothing but an empty list.
                    for (const auto& box : ShownKeyTipBoxes())
                        if (box.first == *keys && !box.second->IsDisabled() && !box.second->HasMenu())
                            *may = box.second->GetID();
                    for (char c : *keys)
                        m_script.Keyboard().Tap(KeyOf(c));
                    m_app.NextWhen("the keys taken in", m_script.TakenThenIdle(trovtest::CSystemInputScript::KeysTaken));
                });
                m_script.Expect("what ran is what the keys label now", [this, may] {
                    const std::vector<UINT> ran = RanSinceChecked();
                    m_app.Check(ran.empty() || (ran.size() == 1 && ran.front() == *may && *may != 0),
                                "it ran" + trovtest::ListedCommands(ran));
                });
            }
            break;
        case EventThen::kEscape:
            break;
        }
        // Nobody knows beforehand what is open after the event, so everything is closed step by
        // step. What ran is checked again after that, since an Escape must not run anything.
        EscapeOut();
        ExpectRan("nothing more", std::vector<UINT>{});
        // What the user does next with the keys: Alt shows the key tips of
        // what shows now (not only hands back keys the ribbon kept).
        TypeKey("Alt", VK_MENU);
        ExpectKeyTipLevel(0, "F", "Alt after the event shows the key tips at the tabs");
        TypeKey("Escape", VK_ESCAPE);
        ExpectKeyTipLevel(-1, "");
    }

    void Add(const Action& a)
    {
        // Each action is framed by the same first and last rows: Begin clears the script and saves
        // the state, the method of the act adds its input and checks, and End looks for commands
        // that nobody expected. An act without a case here would give a script that checks the
        // state and plays nothing.
        Begin(a);
        switch (a.act) {
        case Act::kClick: AddClick(a); break;
        case Act::kDropDown: AddDropDown(a); break;
        case Act::kGalleryRows: AddGalleryRows(a); break;
        case Act::kGalleryItem: AddGalleryItem(a); break;
        case Act::kEdit: AddEdit(a); break;
        case Act::kTab: AddTab(a); break;
        case Act::kKeyTips: AddKeyTips(a); break;
        case Act::kMinimize: AddMinimize(); break;
        case Act::kMinimizedTab: AddMinimizedTab(a); break;
        case Act::kResize: AddResize(a); break;
        case Act::kPress: AddPress(a); break;
        case Act::kPressOpening: AddPressOpening(a); break;
        case Act::kEvent: AddEvent(a); break;
        }
        End();
    }
};

CPlayer::CPlayer(CScriptedApp& app, CRibbonUserFrame& frame) : m_pImpl(new Impl(app, frame)) {}
// Lets go of keys and buttons first, because the input is the system's own: a key still held when
// a test breaks off would stay down for whatever runs next.
CPlayer::~CPlayer() { LetGo(); }

const std::vector<CScriptedApp::NamedStep>& CPlayer::Rows(const Action& action)
{
    // Cleared before the question is asked, so an action that is not possible now returns an empty
    // table and not the rows of the last one. The reference is to the script's own table, which
    // the next call fills again, so the rows have to be played before that.
    m_pImpl->m_script.Clear();
    if (CanDo(action, Observe(m_pImpl->m_frame)))
        m_pImpl->Add(action);
    return m_pImpl->m_script.Table();
}

void CPlayer::LetGo()
{
    m_pImpl->m_script.Mouse().ReleaseHeld();
    m_pImpl->m_script.Keyboard().ReleaseHeld();
    // The releases are posted as input like any other; pumping lets the program take them in while
    // its windows still exist.
    trovtest::PumpPending();
}

} // namespace ribbon_user
