// The customization round trip's actions: their plan from a seed, their
// words, and their steps in the program's loop.
#include "tests/ui/commandbars/customize/CustomizeRoundTripActions.h"

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "res/ui/commandbars.h"
#include "tests/common/SeededSequence.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "tests/ui/commandbars/ToolBarTestResources.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripResources.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/customize/ZUDPCustomizePage.h"
#include "ui/commandbars/customize/ZUDPKeyboardPage.h"
#include "ui/commandbars/customize/ZUDPMenuPage.h"
#include "ui/commandbars/customize/ZUDPOptionsPage.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/commandbars/customize/ZUDPToolbarsPage.h"
#include "ui/foundation/ZUDPContextMenuManager.h"

#include <algorithm>

using trovtest::AddComboChoice;
using trovtest::AddUserClick;
using trovtest::ButtonDrag;
using trovtest::CScriptedApp;
using trovtest::StepTable;

namespace customize_round_trip {

namespace {

using KindInfo = trovtest::ActionKind<Act>;

// The weight is the kind's share of a draw: the weights add up to 78, and PlanActions walks the
// table taking each weight off a number below 78. The sheet's opening weighs 0, so a weighted draw
// does not give it; it comes in when another action needs the sheet, or as a repeat of an opening
// already planned. Changing a weight or the order of the rows changes the plan that a seed gives.
const KindInfo kKinds[] = {
    {Act::OpenDocument, "open a document", 3},
    {Act::CloseDocument, "close a document", 2},
    {Act::OpenSheet, "open the sheet", 0},
    {Act::CloseSheet, "close the sheet", 3},
    {Act::DragBetweenToolbars, "drag between toolbars", 5},
    {Act::DragOntoMenuBar, "drag onto the menu bar", 3},
    {Act::DragOffMenuBar, "drag off the menu bar", 3},
    {Act::DragIntoMenu, "drag into a menu", 3},
    {Act::DragOffToolbar, "drag off a toolbar", 2},
    {Act::DragOutOfMenu, "drag out of a menu", 3},
    {Act::DragFromCommands, "drag from the Commands page", 3},
    {Act::ButtonLook, "a button's look from its menu", 3},
    {Act::ButtonAppearance, "a button's appearance", 2},
    {Act::DrawUserImage, "draw a user image", 2},
    {Act::NewToolbar, "make a toolbar", 3},
    {Act::RenameToolbar, "rename a toolbar", 2},
    {Act::DeleteToolbar, "delete a toolbar", 2},
    {Act::ShowHideToolbar, "hide or show a toolbar", 2},
    {Act::ResetToolbar, "reset a toolbar", 2},
    {Act::ResetAllToolbars, "reset all toolbars and menus", 1},
    {Act::AssignKey, "give a key", 3},
    {Act::RemoveKey, "take a key", 2},
    {Act::ResetKeys, "reset the keys", 1},
    {Act::ChooseMenu, "choose a menu", 3},
    {Act::ResetMenu, "reset a menu", 3},
    {Act::MenuAnimation, "choose the menu animation", 2},
    {Act::MenuShadows, "switch the menu shadows", 2},
    {Act::ToggleOption, "switch an option", 2},
    {Act::UseCommand, "click a toolbar button to run its command", 3},
    {Act::ResetUsageData, "reset the usage data", 2},
    {Act::EditContextMenu, "edit a context menu", 4},
    {Act::ResetContextMenu, "reset a context menu", 2},
};

// Field a of a new toolbar's action indexes this table, and Describe does so without a modulo, so
// the planner must keep a below its size. A rename takes its word from here too, but adds a number
// to it.
const char* const kToolbarNames[] = {"Tools", "Mine", "Favourites", "Extra"};
// Index 0 stands for the frame and index 1 for the document type, here and in the table of key
// tables below, which Describe relies on when it puts the choice into words. The strings are
// passed to AddComboChoice as the item to choose, so they have to match what the page's list
// holds.
const char* const kMenuNames[] = {"Default Menu", "Event log"};  // the Menu page's items
const char* const kKeyTables[] = {"Default", "Event log"};       // the Keyboard page's items
const char* const kAnimations[] = {"None", "Unfold", "Slide", "Fade", "[Default]"};
// Runs parallel to the names in the next table: the same field b picks the command to drag and the
// word for it, so an entry added to one must be added to the other at the same position.
const UINT kImageCommands[] = {ID_TEST_OPEN, ID_TEST_SAVE, ID_TEST_PRINT, ID_TEST_CUT, ID_TEST_PASTE};
const char* const kImageCommandNames[] = {"Open", "Save", "Print", "Cut", "Paste"};
// Parallel to the names below it. Field c runs from 0 to 7 and is taken modulo 5, so 6 gives 1,
// the text choice, and the first three choices come up from two values of c each.
const UINT kButtonMenuChoices[] = {ID_ZUDP_BUTTON_IMAGE, ID_ZUDP_BUTTON_TEXT, ID_ZUDP_BUTTON_IMAGE_TEXT,
                                   ID_ZUDP_BUTTON_START_GROUP, ID_ZUDP_BUTTON_RESET};
const char* const kButtonMenuNames[] = {"Image", "Text", "Image and Text", "Start Group", "Reset to Default"};
// The position is the look's number throughout AddAppearance: 0 image only, 1 text only, 2 image
// and text. The radio button ids there stand in the same order.
const char* const kAppearanceNames[] = {"Image only", "Text only", "Image and text"};
// Dialog item ids on the Options page, parallel to the option names in the next table; field a
// picks from both.
const int kOptionIds[] = {16651, 16652, 16653};
const char* const kOptionNames[] = {"Show ScreenTips on toolbars", "Show shortcut keys in ScreenTips", "Large Icons"};
const int kResetUsageDataId = 16657;
const int kResetContextMenuId = 16623;

// The key is a virtual key code, which for a letter is its capital's character code, as in 'K'.
// The modifiers are pressed as keys of their own by the Keyboard page's steps, and the name serves
// only the notes and messages.
struct KeyChoice {
    UINT key;
    bool ctrl, shift;
    const char* name;
};
// Field c picks one modulo the seven entries, so 0 and 7 both give F6. A key may be taken already
// when its turn comes; the step then finds Assign disabled and gives nothing.
const KeyChoice kKeys[] = {{VK_F6, false, false, "F6"},         {VK_F7, false, false, "F7"},
                           {VK_F8, false, false, "F8"},         {VK_F9, false, false, "F9"},
                           {'K', true, false, "Ctrl+K"},        {'L', true, true, "Ctrl+Shift+L"},
                           {VK_F2, false, true, "Shift+F2"}};

// Takes the array by reference, so a pointer passed by mistake does not compile. The result is an
// int because the fields of an action are ints: their modulo and comparisons then stay in signed
// arithmetic.
template <class T, size_t N>
constexpr int CountOf(const T (&)[N])
{
    return int(N);
}

// The toolbar of a position among Standard, Edit and the user's toolbars.
std::string ToolbarWords(int iBar)
{
    // Positions 0 and 1 are the program's own two toolbars, as in the planner's list of shown
    // ones. Position 2 is the first user toolbar and gives "user toolbar 1", position 4 gives
    // "user toolbar 3".
    if (iBar == 0)
        return "Standard";
    if (iBar == 1)
        return "Edit";
    return "user toolbar " + std::to_string(iBar - 1);
}

using trovtest::Ordinal;

// Written as a list of exceptions, so a kind added to Act counts as needing the sheet until it is
// named here. Running a command is an exception because it needs the opposite, the sheet closed.
bool NeedsTheSheet(Act act)
{
    return act != Act::OpenDocument && act != Act::CloseDocument && act != Act::OpenSheet && act != Act::CloseSheet &&
           act != Act::UseCommand;
}

// A toolbar button runs its command only outside customization.
bool NeedsTheSheetClosed(Act act) { return act == Act::UseCommand; }

// How many toolbars must show for the user to do the action (a context
// menu's preview may take a toolbar's button, or not: one).
int ToolbarsShownFor(Act act)
{
    // PlanActions compares this with the toolbars it believes are shown, and draws again when
    // there are too few. Only toolbars that a button is taken from or dropped on count; the menu
    // bar does not.
    switch (act) {
    case Act::DragBetweenToolbars:
        return 2;
    case Act::DragOntoMenuBar:
    case Act::DragIntoMenu:
    case Act::DragOffToolbar:
    case Act::DragFromCommands:
    case Act::ButtonLook:
    case Act::ButtonAppearance:
    case Act::DrawUserImage:
    case Act::UseCommand:
        return 1;
    // Drags off the menu bar and out of a menu start from the menu bar, so they need no toolbar.
    // An item meant for the end of Standard can still land on Edit or in the menu bar's free room
    // when Standard cannot be reached. Showing or hiding a toolbar works through the page's list,
    // so a hidden one will do.
    default:
        return 0;
    }
}


} // namespace

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid and callers may hold it.
const std::vector<Act>& AllKinds()
{
    static const std::vector<Act> kinds = trovtest::KindsIn(kKinds);
    return kinds;
}

const char* KindName(Act act) { return trovtest::KindNameIn(kKinds, act); }

// The question mark after the switch answers a value that is none of the three edits. An edit
// added to the enumeration needs its case here, in Describe and in AddContextMenuEdited.
const char* ContextEditWords(ContextEdit edit)
{
    switch (edit) {
    case ContextEdit::ItemDraggedOff:
        return "an item dragged off";
    case ContextEdit::ButtonDraggedIn:
        return "a button dragged in";
    case ContextEdit::ItemRestyled:
        return "an item restyled";
    }
    return "?";
}

// The planner puts the kinds this accepts into its list of kinds to repeat. The two closings are
// left out, so a repeat does not pick them, though a weighted draw still can.
bool OpensDragsOrEdits(Act act) { return act != Act::CloseDocument && act != Act::CloseSheet; }

// Plays the sequence on a small model of the program (sheet, documents, toolbars) and plans only
// what the model allows. All choices come from the one generator, so a seed gives the same plan
// again as long as the draws keep their number and order: one more call of random anywhere shifts
// everything drawn after it.
std::vector<Action> PlanActions(std::uint64_t seed)
{
    trovtest::CSeededRandom random(seed);
    // The main loop stops at this length. The sheet's closing added after the loop can make the
    // plan one longer, but not longer than 12.
    const int nActions = random.Between(3, 12);
    bool bSheetOpen = false;
    // Opening the sheet clears it, so after a reopening a reset of the menu can again be preceded
    // by a choice of one.
    bool bMenuChosen = false;  // on the Menu page since the sheet opened
    int nDocuments = 0;
    int nUserToolbars = 0;
    // Which toolbars show, Standard and Edit first, the user's in the order
    // they were made: an action on a shown toolbar is planned only when one
    // shows (two for a drag between them), so that the sequence does what
    // it plans rather than skip it.
    std::vector<bool> shown = {true, true};
    // Captures the list by reference, so each call counts the toolbars as the actions planned so
    // far leave them.
    auto nShown = [&shown] { return int(std::count(shown.begin(), shown.end(), true)); };
    std::vector<Action> plan;
    // Holds a kind once for each time it was planned: after two drags between toolbars and one new
    // toolbar it has three entries, two of them the drag.
    std::vector<Act> repeatable;  // kinds done so far that open, drag or edit
    int nWeights = 0;
    for (const KindInfo& kind : kKinds)
        nWeights += kind.weight;

    // Every action enters the plan through here, the inserted openings and closings too, so that
    // the model moves along with the plan. An action appended to the plan directly would leave the
    // model behind, and later checks would allow what the program does not.
    auto push = [&](Action action) {
        plan.push_back(action);
        if (OpensDragsOrEdits(action.act))
            repeatable.push_back(action.act);
        switch (action.act) {
        case Act::OpenDocument:
            ++nDocuments;
            break;
        case Act::CloseDocument:
            --nDocuments;
            break;
        case Act::OpenSheet:
            bSheetOpen = true;
            bMenuChosen = false;
            break;
        case Act::CloseSheet:
            bSheetOpen = false;
            break;
        case Act::NewToolbar:
            ++nUserToolbars;
            shown.push_back(true);
            break;
        case Act::DeleteToolbar:
            --nUserToolbars;
            // Field a counts the user toolbars alone, hence the offset of 2. With two of them the
            // list has 4 entries, and a = 1 erases entry 2 + 1 % 2 = 3, the second one. The list
            // must hold more than two entries, or the modulo divides by zero; the planner turns a
            // deletion without a user toolbar into a new toolbar first.
            shown.erase(shown.begin() + 2 + action.a % int(shown.size() - 2));
            break;
        case Act::ShowHideToolbar:
            // Flips the toolbar at the same position that ToolBar(action.a) finds when the step
            // runs, since both wrap the position round all toolbars, hidden ones included.
            shown[size_t(action.a) % shown.size()] = !shown[size_t(action.a) % shown.size()];
            break;
        case Act::ChooseMenu:
            bMenuChosen = true;
            break;
        // The model does not follow single buttons. Drags can leave a toolbar with nothing to
        // take, so the steps look again when they run and skip what they cannot do.
        default:
            break;
        }
    };

    // A turn that cannot use its draw goes round again with a new one and plans nothing. A turn
    // that succeeds adds one action together with what it needs first: up to three entries when a
    // menu's reset brings the sheet's opening and the choice of a menu along.
    while (int(plan.size()) < nActions) {
        Act act;
        // Repeating a kind already done makes the actions work on each other's results. The repeat
        // passes the same checks below as a weighted draw, so it can still be dropped or replaced.
        if (!repeatable.empty() && random.Chance(40)) {
            act = random.Pick(repeatable);
        } else {
            // Walks the table with a number below the sum of the weights. For n = 9: less 3, 2, 0
            // and 3 leaves 1, which is below the next weight of 5, so the drag between toolbars is
            // taken. A weight of 0 is passed over, as n is not below it.
            int n = random.Below(nWeights);
            act = kKinds[0].act;
            for (const KindInfo& kind : kKinds) {
                if (n < kind.weight) {
                    act = kind.act;
                    break;
                }
                n -= kind.weight;
            }
        }
        // What the program lets the user do now.
        if (act == Act::OpenSheet && bSheetOpen)
            continue;
        if (act == Act::CloseSheet && !bSheetOpen)
            continue;
        // With no document a closing becomes an opening, and with two an opening becomes a
        // closing. The two tests cannot undo each other, because they need different numbers of
        // documents, and the model stays between 0 and 2 documents.
        if (act == Act::CloseDocument && nDocuments == 0)
            act = Act::OpenDocument;
        if (act == Act::OpenDocument && nDocuments >= 2)
            act = Act::CloseDocument;
        // The same pairing for the user toolbars: without one, a rename or deletion makes a
        // toolbar, and with three, a new toolbar becomes a rename. This keeps the divisor of the
        // user toolbars' positions above zero.
        if ((act == Act::RenameToolbar || act == Act::DeleteToolbar) && nUserToolbars == 0)
            act = Act::NewToolbar;
        if (act == Act::NewToolbar && nUserToolbars >= 3)
            act = Act::RenameToolbar;
        // Tested after the replacements above, so that it is the kind finally meant whose toolbars
        // are counted.
        if (nShown() < ToolbarsShownFor(act))
            continue;
        if (NeedsTheSheetClosed(act) && bSheetOpen) {
            // The closing and the command need two free entries. With 4 of 5 entries filled, 4 + 2
            // = 6 is over 5, so the command is dropped and another kind drawn, rather than a
            // closing planned with nothing after it.
            if (int(plan.size()) + 2 > nActions)
                continue;
            push({Act::CloseSheet});
        }
        if (NeedsTheSheet(act) && !bSheetOpen) {
            // The last action of the sequence needs no sheet.
            if (int(plan.size()) + 2 > nActions)
                act = nDocuments > 0 ? Act::CloseDocument : Act::OpenDocument;
            else
                push({Act::OpenSheet});
        }
        // Counts hidden toolbars too, as ToolBar does. The openings and closings pushed above do
        // not change the number.
        const int nToolbars = 2 + nUserToolbars;
        Action action{act};
        // All four fields are drawn for every kind, also where the kind ignores them; the cases
        // below draw again where a narrower range is needed. By default a is a toolbar's position,
        // b and d run from 0 to 5, and c from 0 to 7.
        action.a = random.Below(nToolbars);
        action.b = random.Below(6);
        action.c = random.Below(8);
        action.d = random.Below(6);
        switch (act) {
        case Act::NewToolbar:
            action.a = random.Below(CountOf(kToolbarNames));
            break;
        case Act::RenameToolbar:
        case Act::DeleteToolbar:
            // Here a counts from the first user toolbar, unlike the default, where Standard and
            // Edit come first. Describe therefore adds 2 before it words the position. Field c
            // gives both the new name's word and its number.
            action.a = random.Below(nUserToolbars);
            action.c = random.Below(CountOf(kToolbarNames));
            break;
        case Act::ResetToolbar:
            // Only Standard or Edit is reset, never a toolbar of the user's.
            action.a = random.Below(2);
            break;
        case Act::AssignKey:
        case Act::RemoveKey:
        case Act::ChooseMenu:
            // For the keys 0 is the frame's table and 1 the document type's; for the menus 0 is
            // the frame's menu and 1 the document type's.
            action.a = random.Below(2);
            break;
        case Act::ResetMenu:
            // Often the user resets a menu just chosen, which may not be
            // the one the frame shows.
            if (!bMenuChosen && random.Chance(60)) {
                // Leaves the switch only, so the reset is still planned, for whatever menu the
                // page has selected. Two free entries are needed to put a choice in front of it.
                if (int(plan.size()) + 2 > nActions)
                    break;
                // The choice goes in before the reset, which is pushed after the switch. Pushing
                // it also marks a menu as chosen, so later resets in this opening of the sheet do
                // not insert another.
                push({Act::ChooseMenu, random.Below(2)});
            }
            break;
        case Act::MenuAnimation:
            action.a = random.Below(CountOf(kAnimations));
            break;
        case Act::ToggleOption:
            action.a = random.Below(CountOf(kOptionIds));
            break;
        case Act::EditContextMenu:
            action.a = random.Below(CountOf(kContextMenuNames));
            // Replaces the default draw of 0 to 7 with one for the kind of edit, which
            // ContextEditOf reads back both in Describe and in the steps.
            action.c = random.Below(kContextEdits);
            break;
        case Act::ResetContextMenu:
            action.a = random.Below(CountOf(kContextMenuNames));
            break;
        default:
            break;
        }
        // The tests for two free entries above keep one entry for this push, whatever they
        // inserted before it.
        if (int(plan.size()) < nActions)
            push(action);
    }
    // The user closes the sheet before the program, or leaves it open.
    if (bSheetOpen && int(plan.size()) < 12 && random.Chance(45))
        push({Act::CloseSheet});
    return plan;
}

// Words the plan from the numbers alone, without the running program, so it speaks of positions.
// The steps note the names of the buttons and bars they really found, which can differ when a
// position wraps round or something is hidden.
std::string Describe(const Action& action)
{
    // Made for every kind before the switch. Where a means a menu, a name or an option, these
    // words are simply not used.
    const std::string bar = ToolbarWords(action.a);
    const std::string button = "the " + Ordinal(action.b) + " button of " + bar;
    const std::string place = "at its " + Ordinal(action.d) + " place";
    switch (action.act) {
    case Act::OpenDocument:
        return "File > New opens a document";
    case Act::CloseDocument:
        return "the active document's window closed";
    case Act::OpenSheet:
        return "Help > Customize... opens the customization sheet";
    case Act::CloseSheet:
        return "the sheet's Close";
    case Act::DragBetweenToolbars:
        return button + " dragged to the " + Ordinal(action.c) + " other toolbar, " + place;
    case Act::DragOntoMenuBar:
        return button + " dragged onto the menu bar " + place;
    case Act::DragOffMenuBar:
        return "the " + Ordinal(action.b) + " title of the menu bar dragged off it";
    case Act::DragIntoMenu:
        return button + " dragged into the menu of the " + Ordinal(action.c) + " menu title, " + place;
    case Act::DragOffToolbar:
        return button + " dragged off it";
    // Field c names the title, b the item, and an odd d sends the item to Standard.
    // AddDragOutOfMenu reads the parity of d in the same way.
    case Act::DragOutOfMenu:
        return "the " + Ordinal(action.c) + " menu title clicked, its " + Ordinal(action.b) + " item dragged " +
               (action.d % 2 == 0 ? "off the menu" : "to the end of Standard");
    // The words take the target from Standard and Edit, while the step takes it from the toolbars
    // shown at that moment. With Standard hidden the drop goes elsewhere, and the step's own note
    // says where.
    case Act::DragFromCommands:
        return std::string(kImageCommandNames[action.b % CountOf(kImageCommandNames)]) +
               " dragged from the Commands page to " + ToolbarWords(action.c % 2) + " " + place;
    case Act::ButtonLook:
        return button + ": " + kButtonMenuNames[action.c % CountOf(kButtonMenuNames)] + " from its menu";
    case Act::ButtonAppearance:
        return button + ": Button Appearance..., " + kAppearanceNames[action.c % CountOf(kAppearanceNames)] + ", OK";
    case Act::DrawUserImage:
        return button + ": Button Appearance..., a new user image drawn";
    case Act::NewToolbar:
        return std::string("New... on the Toolbars page: a toolbar \"") + kToolbarNames[action.a] + "\"";
    // Field c gives word and number together: for c = 5 the word is entry 5 % 4 = 1, so the name
    // is "Mine 5". AddToolbarsPageAction builds the same name, and the two must stay alike for the
    // plan's words to hold.
    case Act::RenameToolbar:
        return ToolbarWords(2 + action.a) + " renamed \"" + kToolbarNames[action.c % CountOf(kToolbarNames)] + " " +
               std::to_string(action.c) + "\"";
    case Act::DeleteToolbar:
        return ToolbarWords(2 + action.a) + " deleted on the Toolbars page";
    case Act::ShowHideToolbar:
        return bar + "'s check clicked on the Toolbars page";
    case Act::ResetToolbar:
        return bar + " reset on the Toolbars page";
    case Act::ResetAllToolbars:
        return "Reset All on the Toolbars page";
    case Act::AssignKey:
        return std::string(kKeys[action.c % CountOf(kKeys)].name) + " given to the " + Ordinal(action.b) +
               " command for " + (action.a == 0 ? "the frame" : "the document type") + " on the Keyboard page";
    case Act::RemoveKey:
        return std::string("the ") + Ordinal(action.b) + " key of " + (action.a == 0 ? "the frame" : "the document type") +
               " removed on the Keyboard page";
    case Act::ResetKeys:
        return "Reset All on the Keyboard page";
    case Act::ChooseMenu:
        return std::string("the ") + (action.a == 0 ? "frame's" : "document type's") + " menu chosen on the Menu page";
    case Act::ResetMenu:
        return "Reset of the chosen menu on the Menu page";
    case Act::MenuAnimation:
        return std::string("the menu animation \"") + kAnimations[action.a] + "\" chosen on the Menu page";
    case Act::MenuShadows:
        return "Menu shadows clicked on the Menu page";
    case Act::ToggleOption:
        return std::string("\"") + kOptionNames[action.a] + "\" clicked on the Options page";
    case Act::UseCommand:
        return button + " clicked with the sheet closed";
    case Act::ResetUsageData:
        return "Reset my usage data on the Options page";
    // Fields change their meaning with the edit: b is an item of the menu or a button of a
    // toolbar, and for a button dragged in, d gives both the toolbar it comes from and the place
    // it goes to.
    case Act::EditContextMenu: {
        const std::string menu = std::string("the context menu \"") +
                                 kContextMenuNames[action.a % CountOf(kContextMenuNames)] + "\" chosen on the Menu page, ";
        switch (ContextEditOf(action.c)) {
        case ContextEdit::ItemDraggedOff:
            return menu + "its " + Ordinal(action.b) + " item dragged off it";
        case ContextEdit::ButtonDraggedIn:
            return menu + "the " + Ordinal(action.b) + " button of " + ToolbarWords(action.d) +
                   " dragged into it at its " + Ordinal(action.d) + " place";
        case ContextEdit::ItemRestyled:
            return menu + "its " + Ordinal(action.b) + " item: Start Group from the item's menu";
        }
        return "?";
    }
    case Act::ResetContextMenu:
        return std::string("the context menu \"") + kContextMenuNames[action.a % CountOf(kContextMenuNames)] +
               "\" chosen on the Menu page and reset there";
    }
    return "?";
}

// Hands NumberedWords the wording of one action; the lambda is needed to pick this overload out of
// the two functions called Describe.
std::string Describe(const std::vector<Action>& actions)
{
    return trovtest::NumberedWords(actions, [](const Action& action) { return Describe(action); });
}

// ---------------------------------------------------------------------------
// The user

// The menu of a bar in customization mode takes the item the action
// names, as the user clicks it (nothing when it is greyed); the pages'
// questions are answered Yes.
struct ProgramUser::Seams {
    // The menu's replacement holds a reference to the user, so it may not outlive it; the user
    // owns this object through m_pSeams. No real menu or message box comes up, so no modal loop of
    // theirs holds the steps back.
    explicit Seams(ProgramUser& user)
        : menu(g_frameworkSeams.trackPopupMenu,
               [&user](HMENU hMenu, UINT, int, int, HWND, const RECT*) -> BOOL {
                   // The choice is taken out and cleared before anything else, so it serves one
                   // menu only. A second menu that opens unexpectedly finds 0 and chooses nothing,
                   // instead of repeating the command.
                   const UINT uiChoice = user.m_uiMenuChoice;
                   user.m_uiMenuChoice = 0;
                   // Counted before the choice is judged, so the steps' test that a menu opened
                   // once also holds for a menu in which nothing could be chosen.
                   ++menusTracked;
                   // The state is -1 when the menu has no such command. A missing item, a greyed
                   // one and no choice at all end alike: the skip is noted and 0 returned, which
                   // is what a menu closed without a choice gives.
                   const UINT uiState = ::GetMenuState(hMenu, uiChoice, MF_BYCOMMAND);
                   if (uiChoice == 0 || uiState == UINT(-1) || (uiState & (MF_GRAYED | MF_DISABLED)) != 0) {
                       user.Skip("the item was greyed: nothing chosen");
                       return 0;
                   }
                   return BOOL(uiChoice);
               }),
          box(g_frameworkSeams.messageBox, [](HWND, const char*, const char*, UINT) { return IDYES; })
    {
    }
    // Shared by all users and never set back, so a step keeps the count from before its click and
    // compares the difference.
    static inline int menusTracked = 0;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menu;
    ScopedSeam<int(HWND, const char*, const char*, UINT)> box;
};

ProgramUser::ProgramUser(ProgramStart& program)
    : m_program(program), m_app(program.app), m_appearance(program.app), m_pSeams(std::make_unique<Seams>(*this))
{
}

// Defined here and not in the header, because destroying m_pSeams needs the complete Seams type,
// which only this file has.
ProgramUser::~ProgramUser() = default;

// Asked of the frame anew on each call. The steps run one after another in the program's loop and
// the sheet may open or close between them, so they call this instead of keeping a pointer.
CZUDPToolbarCustomize* ProgramUser::Sheet() { return m_program.frame.Sheet(); }

namespace {

// A page of the open sheet whose window exists.
template <class TPage>
TPage* LivePage(CPropertyPage* pPage)
{
    // A property page's object exists before its window does, since the window is made when the
    // page is first shown. The window test keeps steps from reaching for the controls of a page
    // the user has not opened yet; a null pointer passes through the cast as null.
    auto* pLive = dynamic_cast<TPage*>(pPage);
    return pLive != nullptr && ::IsWindow(pLive->GetSafeHwnd()) ? pLive : nullptr;
}

} // namespace

// Null without a sheet, and also while the page has no window. The tab's click must therefore come
// before any step that uses the page, and this holds for the four functions after it as well.
CZUDPCustomizePage* ProgramUser::CommandsPage()
{
    return Sheet() != nullptr ? LivePage<CZUDPCustomizePage>(Sheet()->GetCommandsPage()) : nullptr;
}
CZUDPToolbarsPage* ProgramUser::ToolbarsPage()
{
    return Sheet() != nullptr ? LivePage<CZUDPToolbarsPage>(Sheet()->GetToolbarsPage()) : nullptr;
}
CZUDPKeyboardPage* ProgramUser::KeyboardPage()
{
    return Sheet() != nullptr ? LivePage<CZUDPKeyboardPage>(Sheet()->GetKeyboardPage()) : nullptr;
}
CZUDPMenuPage* ProgramUser::MenuPage()
{
    return Sheet() != nullptr ? LivePage<CZUDPMenuPage>(Sheet()->GetMenuPage()) : nullptr;
}
CZUDPOptionsPage* ProgramUser::OptionsPage()
{
    return Sheet() != nullptr ? LivePage<CZUDPOptionsPage>(Sheet()->GetOptionsPage()) : nullptr;
}

// Wraps the position round all toolbars, hidden ones included, because a hidden toolbar must be
// found to be shown again. With 3 toolbars position 4 gives the one at 1.
CZUDPToolBar* ProgramUser::ToolBar(int iBar)
{
    const std::vector<CZUDPToolBar*> bars = m_program.frame.ToolBars();
    return bars.empty() ? nullptr : bars[size_t(iBar) % bars.size()];
}

// Keeps the frame's order but leaves out hidden bars, so a position in this list can mean another
// toolbar than the same position given to ToolBar.
std::vector<CZUDPToolBar*> ProgramUser::ShownToolBars()
{
    std::vector<CZUDPToolBar*> bars;
    for (CZUDPToolBar* pBar : m_program.frame.ToolBars())
        if (pBar->IsWindowVisible())
            bars.push_back(pBar);
    return bars;
}

// Counts the buttons without separators but returns an index on the bar, where separators count.
// On a bar of button, separator, button, position 3 gives 3 % 2 = 1, the second button, at index
// 2. Gives -1 when there is nothing but separators.
int ProgramUser::ButtonOf(CZUDPToolBar& bar, int nPosition)
{
    std::vector<int> buttons;
    for (int i = 0; i < bar.GetCount(); ++i)
        if (const CZUDPToolbarButton* pButton = bar.GetButtonAt(i); pButton != nullptr && !pButton->IsSeparator())
            buttons.push_back(i);
    return buttons.empty() ? -1 : buttons[size_t(nPosition) % buttons.size()];
}

// Asks the system which window lies at the middle of the button. A menu or another toolbar over
// it, or a middle off the screen, gives another window, and a click there would not reach the bar.
bool ProgramUser::ButtonInSight(CZUDPToolBar& bar, int iButton)
{
    const CZUDPToolbarButton* pButton = bar.GetButtonAt(iButton);
    if (pButton == nullptr || pButton->rect.IsRectEmpty() || !bar.IsWindowVisible())
        return false;
    CPoint pt = pButton->rect.CenterPoint();
    bar.ClientToScreen(&pt);
    return ::WindowFromPoint(pt) == bar.GetSafeHwnd();
}

// Starts at the position asked for and goes round once, so the first button in reach wins: with 4
// buttons and position 6 it tries 2, 3, 0, 1. The function counts, when given, decides which
// indexes take part at all. Without any candidate the loop does not run, so there is no division
// by zero, and the result is -1.
int ProgramUser::ButtonInSightOf(CZUDPToolBar& bar, int nPosition, const std::function<bool(int)>& counts)
{
    std::vector<int> buttons;
    for (int i = 0; i < bar.GetCount(); ++i)
        if (const CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
            pButton != nullptr && !pButton->IsSeparator() && (!counts || counts(i)))
            buttons.push_back(i);
    for (size_t n = 0; n < buttons.size(); ++n) {
        const int iButton = buttons[(size_t(nPosition) + n) % buttons.size()];
        if (ButtonInSight(bar, iButton))
            return iButton;
    }
    return -1;
}

// Goes round the shown bars from the position asked for and starts each one at the same button
// position. The button's index comes back through iButton, which is -1 whenever the result is
// null, so callers need to test only one of them.
CZUDPToolBar* ProgramUser::ShownToolBarWithButtonInSight(int iBar, int& iButton, int nPosition,
                                                         const std::function<bool(CZUDPToolBar&, int)>& counts)
{
    const std::vector<CZUDPToolBar*> bars = ShownToolBars();
    iButton = -1;
    for (size_t n = 0; n < bars.size(); ++n) {
        CZUDPToolBar* pBar = bars[(size_t(iBar) + n) % bars.size()];
        // Stays empty when no condition was given, and ButtonInSightOf then takes every button
        // that is no separator. A lambda set regardless would call an empty function and throw.
        std::function<bool(int)> countsOnBar;
        if (counts)
            countsOnBar = [pBar, &counts](int i) { return counts(*pBar, i); };
        iButton = ButtonInSightOf(*pBar, nPosition, countsOnBar);
        if (iButton >= 0)
            return pBar;
    }
    return nullptr;
}

// The menu bar is a toolbar by type but gets words of its own. A null bar gives empty quotes
// instead of failing, so messages can be built without a test first.
std::string ProgramUser::NameOf(CZUDPToolBar* pBar)
{
    if (pBar == &m_program.frame.MenuBar())
        return "the menu bar";
    CString name;
    if (pBar != nullptr)
        pBar->GetWindowText(name);
    return "\"" + std::string(name) + "\"";
}

// A button without text is named by its command's number, so that notes and failed checks still
// tell which one it was.
std::string ProgramUser::ButtonName(CZUDPToolBar* pBar, int iButton)
{
    const CZUDPToolbarButton* pButton = pBar != nullptr ? pBar->GetButtonAt(iButton) : nullptr;
    if (pButton == nullptr)
        return "(no button)";
    return pButton->text.IsEmpty() ? "command " + std::to_string(pButton->commandId)
                                   : "\"" + std::string(pButton->text) + "\"";
}

// Goes before every group of steps that customizes something, and does nothing when the sheet is
// open already. The command is posted and not sent, so the program carries it out from its own
// loop after this step has ended; the second step then checks the result.
void ProgramUser::AddSheetOpened(StepTable& table)
{
    table.push_back({"Help > Customize... when the sheet is closed", [this] {
                         if (Sheet() != nullptr)
                             return;
                         Note("Help > Customize...");
                         ::PostMessageA(m_program.frame.GetSafeHwnd(), WM_COMMAND, ID_ROUND_TRIP_CUSTOMIZE, 0);
                     }});
    table.push_back({"the sheet open", [this] { m_app.Check(Sheet() != nullptr, "the customization sheet is open"); }});
}

// The page is asked for only when there is a sheet, which is why the callers' lambdas may use
// Sheet() without a test. The page's window need not exist yet, as it is this click that brings it
// up.
void ProgramUser::AddTabClicked(StepTable& table, const char* what, std::function<CPropertyPage*()> page)
{
    AddUserClick(
        table, what,
        [this, page](HWND& hWnd) {
            CZUDPToolbarCustomize* pSheet = Sheet();
            CPropertyPage* pPage = pSheet != nullptr ? page() : nullptr;
            // The sheet hands out its tab control by message, and the tab's rectangle below is in
            // that control's coordinates, so the control and not the sheet must be the window
            // clicked. A null window leaves nothing to click.
            hWnd = pPage != nullptr ? HWND(::SendMessageA(pSheet->GetSafeHwnd(), PSM_GETTABCONTROL, 0, 0)) : nullptr;
            RECT rect = {};
            if (hWnd != nullptr)
                ::SendMessageA(hWnd, TCM_GETITEMRECT, WPARAM(pSheet->GetPageIndex(pPage)), LPARAM(&rect));
            return CRect(rect).CenterPoint();
        },
        &m_app);
}

// The dialog is passed as a function because it may not exist while the table is being built; it
// is asked for when the click is due. The click goes to the middle of the control, and a missing
// dialog or control leaves the window null.
void ProgramUser::AddDialogItemClicked(StepTable& table, const char* what, std::function<CWnd*()> dialog, int nID)
{
    AddUserClick(
        table, what,
        [dialog, nID](HWND& hWnd) {
            CWnd* pDialog = dialog();
            hWnd = pDialog != nullptr ? ::GetDlgItem(pDialog->GetSafeHwnd(), nID) : nullptr;
            CRect rect;
            if (hWnd != nullptr)
                ::GetClientRect(hWnd, &rect);
            return rect.CenterPoint();
        },
        &m_app);
}

// ---------------------------------------------------------------------------
// Drags

namespace {

// The drop point on a bar for a place among its buttons: at the left edge
// of the button at the place, or at the right edge of the last button.
CPoint DropPointOnBar(CZUDPToolBar& bar, int nPlace)
{
    // A bar of n buttons has n + 1 places. With 3 buttons place 7 becomes 7 % 4 = 3, the end. The
    // point lies 2 pixels inside a button's edge, so that it still hits the button while being
    // clearly on the side of the place meant.
    const int nCount = bar.GetCount();
    CRect rect;
    if (nCount == 0) {
        bar.GetClientRect(&rect);
        return rect.CenterPoint();
    }
    const int i = nPlace % (nCount + 1);
    if (i < nCount) {
        rect = bar.GetButtonAt(i)->rect;
        return CPoint(rect.left + 2, rect.CenterPoint().y);
    }
    rect = bar.GetButtonAt(nCount - 1)->rect;
    return CPoint(rect.right - 2, rect.CenterPoint().y);
}

// The drop point on the screen for a place among the bar's buttons that
// the user sees (an open menu may hang over the bar): the place asked
// for, else the nearest one before it, else after it; false when the bar
// shows none.
bool DropPointInSight(CZUDPToolBar& bar, int nPlace, CPoint& ptScreen)
{
    // Tries each place once: with 6 places and 2 asked for, the order is 2, 1, 0, 3, 4, 5. A bar
    // without buttons has one place, its middle. A hidden bar fails for every place, since no
    // point on the screen belongs to it.
    const int nPlaces = bar.GetCount() + 1;
    const int iAsked = nPlace % nPlaces;
    for (int nTried = 0; nTried < nPlaces; ++nTried) {
        const int i = nTried <= iAsked ? iAsked - nTried : nTried;
        ptScreen = DropPointOnBar(bar, i);
        bar.ClientToScreen(&ptScreen);
        if (::WindowFromPoint(ptScreen) == bar.GetSafeHwnd())
            return true;
    }
    return false;
}

// The drop point on the screen in the bar's free room after its last
// button, where a drop ends the bar's row and passes over none of its
// buttons (a menu title passed opens its menu); false when the bar has no
// room there in sight.
bool DropPointAfterButtons(CZUDPToolBar& bar, CPoint& ptScreen)
{
    CRect rectClient;
    bar.GetClientRect(&rectClient);
    const int nCount = bar.GetCount();
    // For an empty bar this is a rectangle without width at the left edge, so the point below
    // falls 8 pixels into the bar at half its height.
    const CRect rectLast = nCount > 0 ? bar.GetButtonAt(nCount - 1)->rect : CRect(rectClient.left, rectClient.top, rectClient.left, rectClient.bottom);
    ptScreen = CPoint(rectLast.right + 8, rectLast.CenterPoint().y);
    // Tested while the point is still in the bar's own coordinates. Past the right end it could
    // lie over a neighbouring window, so there is no point to offer.
    if (!rectClient.PtInRect(ptScreen))
        return false;
    bar.ClientToScreen(&ptScreen);
    return ::WindowFromPoint(ptScreen) == bar.GetSafeHwnd();
}

// Looks only among the windows that have a permanent object, so the handle of a bar since
// destroyed gives null. That is why the steps keep handles from one step to the next and not
// pointers, which would dangle once a toolbar is deleted.
CZUDPToolBar* LiveBar(HWND hWnd) { return dynamic_cast<CZUDPToolBar*>(CWnd::FromHandlePermanent(hWnd)); }

// The buttons of a bar, or the items of a menu title, that are no
// separators.
int CommandsOn(const CZUDPToolBar& bar)
{
    int n = 0;
    for (int i = 0; i < bar.GetCount(); ++i)
        n += bar.GetButtonAt(i)->IsSeparator() ? 0 : 1;
    return n;
}
// A title's items hold a separator as the menu it was made from does:
// command 0, without the separator's style (its menu's bar makes it a
// separator as the menu opens).
int CommandsIn(const CZUDPToolbarMenuButton& title)
{
    int n = 0;
    for (POSITION pos = title.subItems.GetHeadPosition(); pos != nullptr;) {
        const auto* pItem = static_cast<const CZUDPToolbarButton*>(title.subItems.GetNext(pos));
        // Both tests are needed so that the count agrees with CommandsOn for the same menu once it
        // is open. AddDrag counts here before the drag and may count the open menu after it; a
        // difference in what passes for a separator would look like a button too many or too few.
        n += pItem->IsSeparator() || pItem->commandId == 0 ? 0 : 1;
    }
    return n;
}

// The drop point on the screen for a place among a menu's items: at the top
// of the item at the place, or at the bottom of the last item.
CPoint DropPointAmongItems(CZUDPToolBar& items, int nPlace)
{
    // No modulo here, unlike DropPointOnBar: every place from the number of items on means the
    // end. Whether the point is in sight is not tested, so the caller makes sure that the menu is
    // there.
    const int nCount = items.GetCount();
    CPoint pt;
    if (nCount == 0) {
        CRect rect;
        items.GetClientRect(&rect);
        pt = rect.CenterPoint();
    } else if (nPlace < nCount) {
        const CRect rect = items.GetButtonAt(nPlace)->rect;
        pt = CPoint(rect.CenterPoint().x, rect.top + 2);
    } else {
        const CRect rect = items.GetButtonAt(nCount - 1)->rect;
        pt = CPoint(rect.CenterPoint().x, rect.bottom - 2);
    }
    items.ClientToScreen(&pt);
    return pt;
}

// The drop point over the documents' area: near its lower left corner (a
// user toolbar floats in the screen's middle).
ButtonDrag::Waypoint OverDocuments(HWND hDocuments)
{
    // Keeps only the handle and reads the rectangle when the drag gets there, so a frame resized
    // in between does no harm. The point is 24 pixels in from the left and the bottom edge.
    return [hDocuments](CPoint& pt, std::string&) {
        CRect rect;
        ::GetClientRect(hDocuments, &rect);
        pt = CPoint(rect.left + 24, rect.bottom - 24);
        ::ClientToScreen(hDocuments, &pt);
        return true;
    };
}

// Where the user presses to drag the bar's button: false, and why, when
// the bar or its button is gone.
bool GripOnButton(CZUDPToolBar* pBar, int iButton, HWND& hWnd, CRect& rect, std::string& whyNot, const char* gone)
{
    // On failure only whyNot is set, and the window and rectangle stay as they were. The text for
    // a button gone comes from the caller, who knows whether it was on a toolbar or in a menu.
    const CZUDPToolbarButton* pButton = pBar != nullptr ? pBar->GetButtonAt(iButton) : nullptr;
    if (pButton == nullptr) {
        whyNot = gone;
        return false;
    }
    hWnd = pBar->GetSafeHwnd();
    rect = pButton->rect;
    return true;
}

// The toolbar of the list at the position, or else the next one that shows
// the user a place to drop on (a toolbar may lie wholly under another:
// every new toolbar floats at the screen's middle), never pSkip; null when
// none does.
CZUDPToolBar* InSightFrom(const std::vector<CZUDPToolBar*>& bars, size_t iFirst, const CZUDPToolBar* pSkip)
{
    // Asking for place 0 is enough, because DropPointInSight goes on to the bar's other places by
    // itself. With pSkip null no bar is left out, as for a drag from the Commands page, which has
    // no source bar.
    for (size_t n = 0; n < bars.size(); ++n) {
        CZUDPToolBar* pBar = bars[(iFirst + n) % bars.size()];
        CPoint pt;
        if (pBar != pSkip && DropPointInSight(*pBar, 0, pt))
            return pBar;
    }
    return nullptr;
}

// The menu titles of the bar (menu buttons, not command titles).
std::vector<int> MenuTitles(CZUDPToolBar& bar)
{
    // (An item of a menu dropped onto the bar is a menu button of a
    // command, which opens nothing.)
    std::vector<int> titles;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const auto* pTitle = dynamic_cast<CZUDPToolbarMenuButton*>(bar.GetButtonAt(i));
        // A title that opens a menu has command 0 or -1, the latter being what Windows reports as
        // the id of an item with a submenu. A button with a real command counts only when it has
        // items.
        if (pTitle != nullptr && (pTitle->commandId == 0 || pTitle->commandId == UINT(-1) || !pTitle->subItems.IsEmpty()))
            titles.push_back(i);
    }
    return titles;
}

} // namespace

// Menus opened by customizing stay open and can cover the buttons that the next action needs. This
// goes before the steps of such an action and closes the menu by a second click on its title, but
// only when it overlaps Standard or Edit while that toolbar is shown; otherwise the menu is left
// as it is.
void ProgramUser::AddMenuOverToolbarsClosed(StepTable& table)
{
    CZUDPMenuBar& menuBar = m_program.frame.MenuBar();
    // Held by a shared pointer because the three steps run long after this function has returned,
    // and the first one tells the others through it what to do.
    auto pTitle = std::make_shared<int>(-1);   // the open menu's title to click, or -1
    table.push_back({"a menu left open over the toolbars", [this, &menuBar, pTitle] {
                         *pTitle = -1;
                         int iOpen = -1;
                         const CZUDPToolbarMenuButton* pOpen = menuBar.FindOpenMenuButton(&iOpen);
                         // The title can still point to a popup whose window is gone, so the
                         // window is tested before its rectangle is read.
                         if (pOpen == nullptr || !::IsWindow(pOpen->openPopup->GetSafeHwnd()))
                             return;
                         CRect rectMenu;
                         pOpen->openPopup->GetWindowRect(&rectMenu);
                         for (CZUDPToolBar* pBar : {&m_program.frame.Standard(), &m_program.frame.Edit()}) {
                             CRect rectBar, overlap;
                             pBar->GetWindowRect(&rectBar);
                             if (pBar->IsWindowVisible() && overlap.IntersectRect(&rectBar, &rectMenu))
                                 *pTitle = iOpen;
                         }
                         if (*pTitle >= 0)
                             Note("the open menu " + ButtonName(&menuBar, iOpen) + " closed by a click on its title");
                     }});
    // At -1 there is no such button, so the window stays null and no click is made. That is how
    // the step passes when no menu is in the way.
    trovtest::AddClickOnBarButton(table, "the open menu's title clicked", [&menuBar, pTitle](HWND& hWnd) {
        const CZUDPToolbarButton* pOpen = menuBar.GetButtonAt(*pTitle);
        hWnd = pOpen != nullptr ? menuBar.GetSafeHwnd() : nullptr;
        return pOpen != nullptr ? pOpen->rect.CenterPoint() : CPoint();
    });
    table.push_back({"the menu closed", [pTitle] { *pTitle = -1; }});
}

// Builds the steps of all drags that start on a bar or on the Commands page: the route is found,
// the drag made, the result checked. While the table is built only the kind of action is known.
// Which bars and buttons take part is decided in the route step, because earlier actions change
// them.
void ProgramUser::AddDrag(StepTable& table, const Action& action)
{
    AddSheetOpened(table);
    // Where the drag starts and ends, found when the action comes.
    struct Route {
        // Bars are kept as handles and looked up again by LiveBar at each use, since a bar may be
        // gone by then. For a drag from the Commands page this one stays null, which also turns
        // off the check that the source lost a button.
        HWND hFrom = nullptr;
        int iButton = -1;
        HWND hTo = nullptr;      // null: let go over the documents' area
        int nPlace = 0;
        int iTitle = -1;         // a drag into a menu: the title passed
        UINT uiCommand = 0;      // a drag from the Commands page: the command
        int nFromBefore = 0;
        int nToBefore = 0;
        // Counted apart from nToBefore because the final check uses it: separators may come and go
        // with a drop, while the commands must grow by exactly one.
        int nToCommandsBefore = 0;  // its buttons or items that are no separators
        // Also the sign that there is a drag at all. It is filled last in the route step, after
        // every way out by a skip, so the grip and the final check do nothing when it is empty.
        std::string words;
    };
    // Shared by the route step, the grip, the waypoints and the final check, all of which run
    // after this function has returned.
    auto pRoute = std::make_shared<Route>();
    CZUDPMenuBar& menuBar = m_program.frame.MenuBar();
    // The page and its category must be up before the grip can look for the command, as the
    // command list is read from the page at that time.
    if (action.act == Act::DragFromCommands) {
        AddTabClicked(table, "the Commands tab clicked", [this] { return Sheet()->GetCommandsPage(); });
        AddUserClick(
            table, "All Commands clicked",
            [this](HWND& hWnd) {
                CZUDPCustomizePage* pPage = CommandsPage();
                hWnd = pPage != nullptr ? pPage->GetCategoriesList().GetSafeHwnd() : nullptr;
                CRect rect;
                const int i = pPage != nullptr ? pPage->GetCategoriesList().FindStringExact(-1, "All Commands") : -1;
                if (i < 0) {
                    hWnd = nullptr;
                    return rect.CenterPoint();
                }
                // Scrolls first and reads the rectangle afterwards, because an item's rectangle
                // depends on how far the list is scrolled. The other way round the click could
                // land outside the list or on another item.
                pPage->GetCategoriesList().SetTopIndex(i);
                pPage->GetCategoriesList().GetItemRect(i, rect);
                return rect.CenterPoint();
            },
            &m_app);
    }
    table.push_back({"where the drag goes", [this, action, pRoute, &menuBar] {
                         *pRoute = Route();
                         CZUDPToolBar* pFrom = nullptr;
                         CZUDPToolBar* pTo = nullptr;
                         switch (action.act) {
                         case Act::DragBetweenToolbars: {
                             const std::vector<CZUDPToolBar*> bars = ShownToolBars();
                             // Also guards the modulo by bars.size() - 1 further down, which would
                             // divide by zero with a single bar.
                             if (bars.size() < 2) {
                                 Skip("fewer than two toolbars shown to drag between");
                                 return;
                             }
                             int iButton = -1;
                             pFrom = ShownToolBarWithButtonInSight(action.a, iButton, action.b);
                             // When no bar shows a button, pFrom is null and is not found, so the
                             // index equals the list's size. Both forms of failure are caught by
                             // the test after it.
                             const size_t iFrom = size_t(std::find(bars.begin(), bars.end(), pFrom) - bars.begin());
                             if (pFrom == nullptr || iFrom == bars.size()) {
                                 Skip("no toolbar shows a button to drag");
                                 return;
                             }
                             // The offset runs from 1 to one less than the number of bars, so the
                             // search does not start at the source. With 3 bars, the source at 1
                             // and c = 5, it is (1 + 1 + 5 % 2) % 3 = 0. InSightFrom then goes on
                             // if that bar is covered, still leaving out the source.
                             pTo = InSightFrom(bars, (iFrom + 1 + size_t(action.c) % (bars.size() - 1)) % bars.size(), pFrom);
                             if (pTo == nullptr) {
                                 Skip("no other toolbar shows a place to drop on");
                                 return;
                             }
                             break;
                         }
                         case Act::DragOntoMenuBar: {
                             int iButton = -1;
                             pFrom = ShownToolBarWithButtonInSight(action.a, iButton, action.b);
                             pTo = &menuBar;
                             break;
                         }
                         case Act::DragOffMenuBar:
                             // The title is picked further down from the index alone, so the menu
                             // bar goes through no search for a button in sight here. There is no
                             // target: pTo stays null and the drag ends over the documents.
                             pFrom = &menuBar;
                             break;
                         case Act::DragIntoMenu: {
                             int iButton = -1;
                             pFrom = ShownToolBarWithButtonInSight(action.a, iButton, action.b);
                             pTo = &menuBar;
                             const std::vector<int> titles = MenuTitles(menuBar);
                             if (titles.empty()) {
                                 Skip("no menu on the menu bar to drag into");
                                 return;
                             }
                             // The target is the menu bar together with this title. From here on
                             // an iTitle of 0 or more means that place and counts refer to the
                             // title's items and not to the bar's buttons.
                             pRoute->iTitle = titles[size_t(action.c) % titles.size()];
                             break;
                         }
                         case Act::DragOffToolbar: {
                             int iButton = -1;
                             pFrom = ShownToolBarWithButtonInSight(action.a, iButton, action.b);
                             break;
                         }
                         case Act::DragFromCommands: {
                             const std::vector<CZUDPToolBar*> bars = ShownToolBars();
                             // Field c asks for the first or second shown bar; the second modulo
                             // makes it the first when only one is shown.
                             pTo = bars.empty() ? nullptr : InSightFrom(bars, size_t(action.c % 2) % bars.size(), nullptr);
                             if (pTo == nullptr) {
                                 Skip("no toolbar shows a place to drop on");
                                 return;
                             }
                             pRoute->uiCommand = kImageCommands[action.b % CountOf(kImageCommands)];
                             break;
                         }
                         default:
                             return;
                         }
                         if (pFrom == nullptr && action.act != Act::DragFromCommands) {
                             // (Every toolbar hidden, or lying under others.)
                             Skip("no toolbar shows a button to drag");
                             return;
                         }
                         std::string from;
                         if (pFrom != nullptr) {
                             pRoute->hFrom = pFrom->GetSafeHwnd();
                             // For a toolbar the search is made again with the same position, and
                             // it finds the button that made this bar the source, since nothing
                             // has moved in between. On the menu bar field b wraps round all
                             // buttons, and an empty bar gives -1 without dividing by zero.
                             pRoute->iButton = pFrom == &menuBar ? (pFrom->GetCount() > 0 ? action.b % pFrom->GetCount() : -1)
                                                                 : ButtonInSightOf(*pFrom, action.b);
                             pRoute->nFromBefore = pFrom->GetCount();
                             if (pRoute->iButton < 0) {
                                 Skip(NameOf(pFrom) + " has no button to drag");
                                 pRoute->hFrom = nullptr;
                                 return;
                             }
                             from = ButtonName(pFrom, pRoute->iButton) + " of " + NameOf(pFrom);
                         } else {
                             from = std::string(kImageCommandNames[action.b % CountOf(kImageCommandNames)]) +
                                    " of the Commands page";
                         }
                         std::string to = "over the documents' area";
                         if (pTo != nullptr) {
                             pRoute->hTo = pTo->GetSafeHwnd();
                             pRoute->nToBefore = pTo->GetCount();
                             pRoute->nToCommandsBefore = CommandsOn(*pTo);
                             if (pRoute->iTitle >= 0) {
                                 auto* pTitle = static_cast<CZUDPToolbarMenuButton*>(pTo->GetButtonAt(pRoute->iTitle));
                                 // The menu is not open yet, so its items are counted on the
                                 // title. The numbers for the menu bar, set just above, are
                                 // overwritten.
                                 pRoute->nToBefore = int(pTitle->subItems.GetCount());
                                 pRoute->nToCommandsBefore = CommandsIn(*pTitle);
                                 // A menu of n items has n + 1 places: with 4 items, d = 5 becomes
                                 // 5 % 5 = 0, the top. The place is fixed now and used again when
                                 // the menu has opened.
                                 pRoute->nPlace = action.d % (pRoute->nToBefore + 1);
                                 to = "into the menu " + ButtonName(pTo, pRoute->iTitle) + " at its " +
                                      Ordinal(pRoute->nPlace) + " place";
                             } else {
                                 pRoute->nPlace = action.d % (pTo->GetCount() + 1);
                                 to = "to " + NameOf(pTo) + " " +
                                      (pRoute->nPlace < pTo->GetCount() ? "before " + ButtonName(pTo, pRoute->nPlace)
                                                                        : std::string("at the end"));
                             }
                         }
                         pRoute->words = from + " dragged " + to;
                         Note(pRoute->words);
                     }});
    ButtonDrag::Grip grip = [this, pRoute](HWND& hWnd, CRect& rect, std::string& whyNot) {
        // Refuses without giving a reason, because the route step has already noted why there is
        // nothing to drag.
        if (pRoute->words.empty())
            return false;
        if (pRoute->uiCommand != 0) {
            CZUDPCustomizePage* pPage = CommandsPage();
            if (pPage == nullptr) {
                whyNot = "the Commands page is not shown";
                return false;
            }
            CListBox& list = pPage->GetCommandsList();
            for (int i = 0; i < list.GetCount(); ++i) {
                auto* pButton = static_cast<CZUDPToolbarButton*>(list.GetItemDataPtr(i));
                // An item without a button behind it carries null or -1, the latter being also
                // what a list box returns on failure. Neither may be dereferenced.
                if (pButton != nullptr && pButton != reinterpret_cast<void*>(-1) &&
                    pButton->commandId == pRoute->uiCommand) {
                    // The item must be scrolled into view before its rectangle is taken, or the
                    // press would miss it.
                    list.SetTopIndex(i);
                    list.GetItemRect(i, &rect);
                    hWnd = list.GetSafeHwnd();
                    return true;
                }
            }
            whyNot = "the Commands page does not list command " + std::to_string(pRoute->uiCommand);
            return false;
        }
        return GripOnButton(LiveBar(pRoute->hFrom), pRoute->iButton, hWnd, rect, whyNot, "the button is gone");
    };
    const ButtonDrag::Waypoint overDocuments = OverDocuments(m_program.frame.m_hWndMDIClient);
    // The stop at the title is what opens the menu during the drag. The title is looked up by its
    // index when the drag passes, and a bar or title that has gone stops the drag with a reason.
    ButtonDrag::Waypoint overTitle = [pRoute](CPoint& pt, std::string& whyNot) {
        CZUDPToolBar* pTo = LiveBar(pRoute->hTo);
        const CZUDPToolbarButton* pTitle = pTo != nullptr ? pTo->GetButtonAt(pRoute->iTitle) : nullptr;
        if (pTitle == nullptr) {
            whyNot = "the menu title is gone";
            return false;
        }
        pt = pTitle->rect.CenterPoint();
        pTo->ClientToScreen(&pt);
        return true;
    };
    // Works out the drop point when the drag arrives and not in advance. For a menu that is
    // necessary, because its popup does not exist until the drag has passed the title.
    ButtonDrag::Waypoint atPlace = [pRoute](CPoint& pt, std::string& whyNot) {
        CZUDPToolBar* pTo = LiveBar(pRoute->hTo);
        if (pTo == nullptr) {
            whyNot = "the bar is gone";
            return false;
        }
        if (pRoute->iTitle < 0) {
            // A menu left open may hang over the place: the user drops at
            // the nearest place of the bar in sight.
            if (DropPointInSight(*pTo, pRoute->nPlace, pt))
                return true;
            whyNot = "an open menu or another window hides every place of the bar";
            return false;
        }
        // The menu the title opened as the drag passed it.
        auto* pTitle = dynamic_cast<CZUDPToolbarMenuButton*>(pTo->GetButtonAt(pRoute->iTitle));
        CZUDPPopupMenu* pPopup = pTitle != nullptr ? pTitle->openPopup : nullptr;
        // The title may hold a popup whose window is no longer there, so the window is tested
        // before its bar is taken. The bar must be visible too, or the rectangles of its items
        // would point to nothing on the screen.
        CZUDPPopupMenuBar* pItems = pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd()) ? pPopup->GetMenuBar() : nullptr;
        if (pItems == nullptr || !::IsWindowVisible(pItems->GetSafeHwnd())) {
            whyNot = "passing the title opened no menu";
            return false;
        }
        pt = DropPointAmongItems(*pItems, pRoute->nPlace);
        return true;
    };
    // The order matters for a drag into a menu: the title comes first, since atPlace fails when no
    // menu is open. Drags off a bar need only the documents' area.
    std::vector<ButtonDrag::Waypoint> path;
    if (action.act == Act::DragOffMenuBar || action.act == Act::DragOffToolbar)
        path = {overDocuments, overDocuments};
    else if (action.act == Act::DragIntoMenu)
        path = {overTitle, atPlace, atPlace};
    else
        path = {atPlace, atPlace};
    m_drag.Add(table, m_app, Describe(action), grip, path);
    table.push_back({"the button where it was let go", [this, action, pRoute] {
                         if (pRoute->words.empty())
                             return;
                         // The button left its bar (a group's separator may
                         // go with it) and is on the other one, or in the
                         // menu.
                         CZUDPToolBar* pFrom = LiveBar(pRoute->hFrom);
                         CZUDPToolBar* pTo = LiveBar(pRoute->hTo);
                         if (pFrom != nullptr)
                             m_app.Check(pFrom->GetCount() < pRoute->nFromBefore,
                                         pRoute->words + ": " + NameOf(pFrom) + " still has its " +
                                             std::to_string(pRoute->nFromBefore) + " buttons");
                         // (A menu drops a separator that the drop leaves
                         // at its end or beside another: the items that
                         // are no separators count.)
                         int nToNow = pTo != nullptr ? CommandsOn(*pTo) : 0;
                         // The drop may leave the menu open or close it. While it is open the
                         // popup's bar has the items as shown, and afterwards the title holds
                         // them, so each case is counted where the items are.
                         if (pTo != nullptr && pRoute->iTitle >= 0) {
                             auto* pTitle = dynamic_cast<CZUDPToolbarMenuButton*>(pTo->GetButtonAt(pRoute->iTitle));
                             CZUDPPopupMenu* pPopup = pTitle != nullptr ? pTitle->openPopup : nullptr;
                             nToNow = pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd())
                                          ? CommandsOn(*pPopup->GetMenuBar())
                                          : pTitle != nullptr ? CommandsIn(*pTitle) : 0;
                         }
                         if (pTo != nullptr)
                             m_app.Check(nToNow == pRoute->nToCommandsBefore + 1,
                                         pRoute->words + ": it has " + std::to_string(nToNow) +
                                             " buttons that are no separators, not " +
                                             std::to_string(pRoute->nToCommandsBefore + 1));
                     }});
}

// A menu of the menu bar opened by a click on its title (in customization
// mode the title opens its menu, and a second click closes it), and an
// item of it dragged off the menu or onto Standard.
void ProgramUser::AddDragOutOfMenu(StepTable& table, const Action& action)
{
    AddSheetOpened(table);
    struct Route {
        // Serves the steps like the route in AddDrag: words that stay empty mean that nothing is
        // dragged. Here iTitle set back to -1 also stops the steps after the title.
        HWND hBar = nullptr;
        int iTitle = -1;
        int iItem = -1;
        int nItemsBefore = 0;
        std::string words;
    };
    auto pRoute = std::make_shared<Route>();
    CZUDPMenuBar& menuBar = m_program.frame.MenuBar();
    // The same parity that Describe words. It is fixed while the table is built because it depends
    // on the action alone.
    const bool bOntoStandard = action.d % 2 == 1;
    table.push_back({"the menu title", [this, action, pRoute, &menuBar] {
                         *pRoute = Route();
                         const std::vector<int> titles = MenuTitles(menuBar);
                         if (titles.empty()) {
                             Skip("no menu on the menu bar to open");
                             return;
                         }
                         pRoute->hBar = menuBar.GetSafeHwnd();
                         pRoute->iTitle = titles[size_t(action.c) % titles.size()];
                         Note(ButtonName(&menuBar, pRoute->iTitle) + " of the menu bar clicked");
                     }});
    // Finds the title afresh from the bar's handle and the index at every use, so a button
    // replaced between two steps is not reached through an old pointer. Null when the bar or the
    // title has gone.
    auto titleOf = [pRoute]() -> CZUDPToolbarMenuButton* {
        CZUDPToolBar* pBar = LiveBar(pRoute->hBar);
        return pBar != nullptr ? dynamic_cast<CZUDPToolbarMenuButton*>(pBar->GetButtonAt(pRoute->iTitle)) : nullptr;
    };
    trovtest::AddClickOnBarButton(table, "the menu title clicked", [pRoute, titleOf](HWND& hWnd) {
        CZUDPToolbarMenuButton* pTitle = titleOf();
        // Clicks only when the title has no popup. In customization mode a click on an open title
        // would close the menu that the next step wants to see.
        hWnd = pTitle != nullptr && pTitle->openPopup == nullptr ? pRoute->hBar : nullptr;
        return pTitle != nullptr ? pTitle->rect.CenterPoint() : CPoint();
    });
    // Gives the items only while the popup's window exists and is visible. Null therefore means
    // that the menu is closed, and the steps below take it so.
    auto itemsOf = [titleOf]() -> CZUDPPopupMenuBar* {
        CZUDPToolbarMenuButton* pTitle = titleOf();
        CZUDPPopupMenu* pPopup = pTitle != nullptr ? pTitle->openPopup : nullptr;
        return pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd()) && pPopup->IsWindowVisible() ? pPopup->GetMenuBar()
                                                                                                   : nullptr;
    };
    table.push_back({"the menu opened", [this, action, pRoute, itemsOf, bOntoStandard, &menuBar] {
                         if (pRoute->iTitle < 0)
                             return;
                         CZUDPPopupMenuBar* pItems = itemsOf();
                         // A menu that does not open is a failed check and not a skip, since a
                         // title with a menu has to open it. The title is then given up, so the
                         // drag's steps pass without a second report.
                         m_app.Check(pItems != nullptr, "a click on " + ButtonName(&menuBar, pRoute->iTitle) +
                                                            " of the menu bar in customization mode opened no menu");
                         if (pItems == nullptr) {
                             pRoute->iTitle = -1;
                             return;
                         }
                         // ButtonOf leaves out separators, so it is a real item that is dragged.
                         // The index it gives counts separators and fits the popup's GetButtonAt.
                         pRoute->iItem = pItems->GetCount() > 0 ? ButtonOf(*pItems, action.b) : -1;
                         if (pRoute->iItem < 0) {
                             Skip("the menu has no item to drag");
                             pRoute->iTitle = -1;
                             return;
                         }
                         pRoute->nItemsBefore = pItems->GetCount();
                         pRoute->words = ButtonName(pItems, pRoute->iItem) + " of the menu " +
                                         ButtonName(&menuBar, pRoute->iTitle) + " dragged " +
                                         (bOntoStandard ? "to the end of \"Standard\" (or its last place in sight, Edit's or the menu bar's)"
                                                       : "off the menu");
                         Note(pRoute->words);
                     }});
    ButtonDrag::Grip grip = [pRoute, itemsOf](HWND& hWnd, CRect& rect, std::string& whyNot) {
        if (pRoute->words.empty())
            return false;
        // The menu may have closed since the item was chosen. Its bar is then null, and
        // GripOnButton reports the reason given here.
        return GripOnButton(itemsOf(), pRoute->iItem, hWnd, rect, whyNot, "the menu closed before its item was pressed");
    };
    const ButtonDrag::Waypoint overDocuments = OverDocuments(m_program.frame.m_hWndMDIClient);
    CZUDPToolBar* pStandard = &m_program.frame.Standard();
    CZUDPToolBar* pEdit = &m_program.frame.Edit();
    ButtonDrag::Waypoint letGo = [overDocuments, pStandard, pEdit, &menuBar, bOntoStandard](CPoint& pt,
                                                                                       std::string& whyNot) {
        // The menu may hang over Standard: the user drops on what shows
        // of it, else on Edit, else in the menu bar's room after its last
        // title (a title passed would open its menu instead).
        if (bOntoStandard) {
            // The number of buttons asked for as a place means the end, and DropPointInSight goes
            // back from there: with 5 buttons it tries 5, 4, 3, 2, 1, 0. So the item lands as far
            // right as the menu leaves the bar in sight.
            if (DropPointInSight(*pStandard, pStandard->GetCount(), pt) ||
                (pEdit->IsWindowVisible() && DropPointInSight(*pEdit, pEdit->GetCount(), pt)) ||
                DropPointAfterButtons(menuBar, pt))
                return true;
            whyNot = "the open menu hides \"Standard\", \"Edit\" and the menu bar";
            return false;
        }
        return overDocuments(pt, whyNot);
    };
    m_drag.Add(table, m_app, Describe(action), grip, {letGo, letGo});
    table.push_back({"the item left the menu", [this, pRoute, itemsOf, titleOf] {
                         if (pRoute->words.empty())
                             return;
                         CZUDPPopupMenuBar* pItems = itemsOf();
                         CZUDPToolbarMenuButton* pTitle = titleOf();
                         // While the menu is open the popup's items count, and once it is closed
                         // the title's. If even the title is gone, the old number is taken, so
                         // that the check fails instead of passing on no evidence. Fewer than
                         // before is enough, as a separator may leave along with the item.
                         const int nNow = pItems != nullptr   ? pItems->GetCount()
                                          : pTitle != nullptr ? int(pTitle->subItems.GetCount())
                                                              : pRoute->nItemsBefore;
                         m_app.Check(nNow < pRoute->nItemsBefore, pRoute->words + ": the menu still has its " +
                                                                      std::to_string(pRoute->nItemsBefore) + " items");
                     }});
}

// ---------------------------------------------------------------------------
// A button's look

void ProgramUser::AddButtonMenuChoice(StepTable& table, const Action& action)
{
    // Runs in three moves: the mouse goes to the button and the choice is laid ready, the right
    // click opens the menu, and the seam takes the choice while the click is handled. The last
    // step checks that a menu did open.
    AddSheetOpened(table);
    // Holds the number of menus tracked before the click, or -1 when no button was found, which
    // makes the last step pass.
    auto pTracked = std::make_shared<int>(0);
    auto pPlace = std::make_shared<std::pair<HWND, int>>(nullptr, -1);  // the bar and its button
    table.push_back({"the mouse onto the button", [this, action, pTracked, pPlace] {
                         *pPlace = {nullptr, -1};
                         int iButton = -1;
                         CZUDPToolBar* pBar = ShownToolBarWithButtonInSight(action.a, iButton, action.b);
                         if (pBar == nullptr) {
                             Skip("no toolbar shows a button for its menu");
                             *pTracked = -1;
                             return;
                         }
                         const CZUDPToolbarButton* pButton = pBar->GetButtonAt(iButton);
                         // The command and its words are picked by the same value of c from two
                         // tables in the same order. Both may be replaced below, so they are kept
                         // in variables.
                         UINT uiChoice = kButtonMenuChoices[action.c % CountOf(kButtonMenuChoices)];
                         std::string words = kButtonMenuNames[action.c % CountOf(kButtonMenuNames)];
                         // Image, or Image and Text, of a button without an
                         // image of its own asks for one in the appearance
                         // dialog: the user takes Text instead.
                         if ((uiChoice == ID_ZUDP_BUTTON_IMAGE || uiChoice == ID_ZUDP_BUTTON_IMAGE_TEXT) &&
                             pButton->GetActiveImage() < 0) {
                             uiChoice = ID_ZUDP_BUTTON_TEXT;
                             words = "Text (it has no image)";
                         }
                         Note(ButtonName(pBar, iButton) + " of " + NameOf(pBar) + ": " + words + " from its menu");
                         // Must be set before the right click, because the menu's replacement
                         // reads it in the middle of handling that click. Without it the menu
                         // would close with nothing chosen.
                         m_uiMenuChoice = uiChoice;
                         *pTracked = Seams::menusTracked;
                         // The mouse comes first, in a step of its own: a
                         // tip shown where it rested before goes as it
                         // comes, and the click reaches the button.
                         *pPlace = {pBar->GetSafeHwnd(), iButton};
                         trovtest::HandMoveTo(pBar->GetSafeHwnd(), pButton->rect.CenterPoint());
                     }});
    table.push_back({"a right click on the button", [this, pPlace] {
                         if (pPlace->first == nullptr)
                             return;
                         CZUDPToolBar* pBar = LiveBar(pPlace->first);
                         // The button is looked up again from handle and index, as the program has
                         // run between the two steps.
                         const CZUDPToolbarButton* pButton = pBar != nullptr ? pBar->GetButtonAt(pPlace->second) : nullptr;
                         m_app.Check(pButton != nullptr, "the button went as the mouse came onto it");
                         if (pButton == nullptr)
                             return;
                         const CPoint pt = pButton->rect.CenterPoint();
                         trovtest::HandRightClick(pBar->GetSafeHwnd(), pt);
                     }});
    table.push_back({"the button's menu", [this, pTracked] {
                         if (*pTracked < 0)
                             return;
                         // Exactly one menu: a difference of 0 means the click did not reach the
                         // button, and 2 means something else opened a menu too.
                         m_app.Check(Seams::menusTracked == *pTracked + 1, "the button's menu opened " +
                                                                              std::to_string(Seams::menusTracked -
                                                                                             *pTracked) +
                                                                              " times, not once");
                         // When no menu opened, the choice was not taken. Clearing it keeps a menu
                         // of some later action from choosing this item.
                         m_uiMenuChoice = 0;
                     }});
}

// The look is settled in the first step, and every later step reads it. It stays -1 when no button
// was found, or is put back to -1 when the button has gone, and the steps then do nothing.
void ProgramUser::AddAppearance(StepTable& table, const Action& action)
{
    AddSheetOpened(table);
    auto pLook = std::make_shared<int>(-1);  // the look chosen; -1: nothing to do
    auto pPlace = std::make_shared<std::pair<HWND, int>>(nullptr, -1);  // the bar and its button
    table.push_back({"the mouse onto the button", [this, action, pLook, pPlace] {
                         *pLook = -1;
                         *pPlace = {nullptr, -1};
                         int iButton = -1;
                         CZUDPToolBar* pBar = ShownToolBarWithButtonInSight(action.a, iButton, action.b);
                         if (pBar == nullptr) {
                             Skip("no toolbar shows a button for its appearance");
                             return;
                         }
                         const CZUDPToolbarButton* pButton = pBar->GetButtonAt(iButton);
                         // An image to be drawn asks for the look with the image only; otherwise c
                         // modulo 3 decides. The corrections below depend on the button and so can
                         // be made only now, when it is known.
                         int nLook = action.act == Act::DrawUserImage ? 0 : action.c % CountOf(kAppearanceNames);
                         // A look with an image, for a button without one,
                         // is refused by OK: the user takes Text only.
                         if (action.act == Act::ButtonAppearance && nLook != 1 && pButton->GetActiveImage() < 0)
                             nLook = 1;
                         if (pBar->IsKindOf(RUNTIME_CLASS(CZUDPMenuBar)) && nLook == 0)
                             nLook = 2;
                         *pLook = nLook;
                         Note(ButtonName(pBar, iButton) + " of " + NameOf(pBar) + ": Button Appearance..., " +
                              kAppearanceNames[nLook] +
                              (action.act == Act::DrawUserImage ? ", User-defined Image, New..., a pixel drawn" : ""));
                         // The mouse comes first, in a step of its own: a
                         // tip shown where it rested before goes as it
                         // comes, and the click reaches the button.
                         *pPlace = {pBar->GetSafeHwnd(), iButton};
                         trovtest::HandMoveTo(pBar->GetSafeHwnd(), pButton->rect.CenterPoint());
                     }});
    table.push_back({"a right click on the button, Button Appearance...", [this, pLook, pPlace] {
                         if (*pLook < 0)
                             return;
                         CZUDPToolBar* pBar = LiveBar(pPlace->first);
                         const bool bThere = pBar != nullptr && pPlace->second < pBar->GetCount();
                         m_app.Check(bThere, "the button went as the mouse came onto it");
                         if (!bThere) {
                             *pLook = -1;
                             return;
                         }
                         // Laid ready for the menu's replacement before the right click, which
                         // opens the dialog by way of the menu's command.
                         m_uiMenuChoice = ID_ZUDP_BUTTON_APPEARANCE;
                         m_appearance.RightClickButton(*pBar, pPlace->second);
                     }});
    table.push_back({"the look chosen", [this, pLook] {
                         if (*pLook < 0)
                             return;
                         const HWND hDialog = m_appearance.Dialog();
                         // In the order of kAppearanceNames, since the look's number indexes both.
                         const int nIDs[] = {IDC_ZUDP_APPEARANCE_IMAGE_ONLY, IDC_ZUDP_APPEARANCE_TEXT_ONLY,
                                             IDC_ZUDP_APPEARANCE_IMAGE_TEXT};
                         const HWND hRadio = trovtest::DialogControl(hDialog, nIDs[*pLook]);
                         // A greyed look is left alone and only the choice skipped. The look stays
                         // set, so the following steps still run and the dialog is closed by its
                         // OK.
                         if (hRadio == nullptr || !::IsWindowEnabled(hRadio)) {
                             Skip(std::string(kAppearanceNames[*pLook]) + " is greyed");
                             return;
                         }
                         if (*pLook == 0)
                             m_appearance.ImageOnly();
                         else if (*pLook == 1)
                             m_appearance.TextOnly();
                         else
                             m_appearance.ImageAndText();
                     }});
    // These steps go between the look and the dialog's OK, because the editor is opened from the
    // dialog and has to be finished before it.
    if (action.act == Act::DrawUserImage) {
        table.push_back({"User-defined Image", [this, pLook] {
                             if (*pLook >= 0)
                                 m_appearance.UserDefinedImage();
                         }});
        table.push_back({"New...", [this, pLook] {
                             if (*pLook >= 0)
                                 m_appearance.OpenEditor(IDC_ZUDP_APPEARANCE_NEW, "New...");
                         }});
        // The pixel follows from the action, so different plans draw different images. With c = 3
        // and d = 2 it is column 3 and row (3 * 7 + 2) % 15 = 8; rows stay below 15 and columns
        // below 8.
        table.push_back({"a pencil click", [this, action, pLook] {
                             if (*pLook >= 0)
                                 m_appearance.PencilAt(CPoint(action.c % 16, (action.c * 7 + action.d) % 15));
                         }});
        table.push_back({"the editor's OK", [this, pLook] {
                             if (*pLook >= 0)
                                 m_appearance.OkInEditor();
                         }});
    }
    // Runs also when the look was greyed. Left open, the dialog would stand in the way of every
    // action after this one.
    table.push_back({"the dialog's OK", [this, pLook] {
                         if (*pLook >= 0)
                             m_appearance.OkInDialog();
                     }});
}

// ---------------------------------------------------------------------------
// The Toolbars page

void ProgramUser::AddToolbarSelected(StepTable& table, std::function<CZUDPToolBar*()> bar, bool bOnItsCheck)
{
    // Finds the toolbar's row when the click is due, since the list changes as toolbars are made
    // and deleted. Without the page, the toolbar or its row the window stays null and nothing is
    // clicked.
    AddUserClick(
        table, bOnItsCheck ? "the toolbar's check clicked" : "the toolbar clicked in the list",
        [this, bar, bOnItsCheck](HWND& hWnd) {
            CZUDPToolbarsPage* pPage = ToolbarsPage();
            CZUDPToolBar* pBar = pPage != nullptr ? bar() : nullptr;
            hWnd = nullptr;
            CRect rect;
            if (pBar == nullptr)
                return rect.CenterPoint();
            CZUDPExCheckList& list = pPage->GetToolbarList();
            for (int i = 0; i < list.GetCount(); ++i) {
                // A row is accepted whether its data is the toolbar's window handle or the pointer
                // to its object, so the search works with either way of filling the list.
                if (reinterpret_cast<HWND>(list.GetItemData(i)) != pBar->GetSafeHwnd() &&
                    reinterpret_cast<CZUDPToolBar*>(list.GetItemData(i)) != pBar)
                    continue;
                list.SetTopIndex(i);
                list.GetItemRect(i, &rect);
                hWnd = list.GetSafeHwnd();
                // The check takes a square at the row's left, as wide as the row is high. With a
                // height of 16 the click on the check falls 8 pixels from the left, and the one
                // that only selects falls at 40, well past it on the name.
                return bOnItsCheck ? CPoint(rect.left + rect.Height() / 2, rect.CenterPoint().y)
                                   : CPoint(rect.left + rect.Height() + 24, rect.CenterPoint().y);
            }
            return rect.CenterPoint();
        },
        &m_app);
}

// Used for a new toolbar and for a rename, whose buttons open the same kind of name dialog. The
// number decides the words of the click as well as the button. What led to the dialog, such as the
// toolbar selected in the list, must be in the table already.
void ProgramUser::AddToolbarNamed(StepTable& table, int nButton, std::string name)
{
    AddDialogItemClicked(table, nButton == 16615 ? "New... clicked" : "Rename... clicked",
                         [this] { return static_cast<CWnd*>(ToolbarsPage()); }, nButton);
    // The name dialog's modal loop runs the steps that follow.
    table.back().run = [this, run = table.back().run] {
        // This replaces the last step that the click added, so nothing may be put into the table
        // between the two. The old handle is cleared before the click, and the wait after it ends
        // when the new dialog is found, so the steps below cannot work on the handle of an earlier
        // dialog.
        m_hNameDialog = nullptr;
        run();
        m_app.NextWhen("the toolbar name dialog", [this] {
            return (m_hNameDialog = trovtest::ActiveWindowCalled("Toolbar Name")) != nullptr;
        });
    };
    // The old name taken back key by key (the characters the keys make
    // come after what is queued), then the new one typed.
    table.push_back({"the old name taken back", [this] {
                         const HWND hEdit = trovtest::DialogControl(m_hNameDialog, 16516);
                         m_app.Check(hEdit != nullptr, "the toolbar name dialog has its name field");
                         if (hEdit == nullptr)
                             return;
                         // One press of Backspace for each character, from the end of the field.
                         // An empty field takes none, and the wait below is then over at once.
                         const int nOld = ::GetWindowTextLengthA(hEdit);
                         trovtest::HandKeyPress(hEdit, VK_END);
                         for (int i = 0; i < nOld; ++i) {
                             trovtest::HandKeyDown(hEdit, VK_BACK);
                             trovtest::HandKeyUp(hEdit, VK_BACK);
                         }
                         // Typing must wait for this, or the queued Backspaces would eat into the
                         // new name.
                         m_app.NextWhen("the name field emptied", [hEdit] { return ::GetWindowTextLengthA(hEdit) == 0; });
                     }});
    table.push_back({"the name typed", [this, name] {
                         const HWND hEdit = trovtest::DialogControl(m_hNameDialog, 16516);
                         if (hEdit == nullptr)
                             return;
                         trovtest::HandTyping(hEdit, name.c_str());
                         // The same care before OK: the characters arrive through the message
                         // queue, and OK pressed too early would take half a name. The buffer
                         // holds 63 characters, far more than names such as "Favourites 7" need.
                         m_app.NextWhen("the name in the field", [hEdit, name] {
                             char text[64] = "";
                             ::GetWindowTextA(hEdit, text, sizeof text);
                             return name == text;
                         });
                     }});
    table.push_back({"the name dialog's OK", [this] {
                         const HWND hOk = trovtest::DialogControl(m_hNameDialog, IDOK);
                         m_app.Check(hOk != nullptr && ::IsWindowEnabled(hOk), "the name dialog's OK is enabled");
                         if (hOk == nullptr)
                             return;
                         trovtest::HandClick(hOk);
                         // Copied for the wait, so that it watches this dialog even if the member
                         // is set anew.
                         const HWND hDialog = m_hNameDialog;
                         m_app.NextWhen("the name dialog closed", [hDialog] { return !::IsWindow(hDialog); });
                     }});
}

// After the page is up, each kind notes what it will do, clicks, and where the result can be
// counted or read, checks it. The click that selects a toolbar comes before Rename, Delete or
// Reset, as these buttons name no toolbar themselves.
void ProgramUser::AddToolbarsPageAction(StepTable& table, const Action& action)
{
    AddSheetOpened(table);
    AddTabClicked(table, "the Toolbars tab clicked", [this] { return Sheet()->GetToolbarsPage(); });
    // The number of toolbars before a new one or a deletion, filled when the step runs; the check
    // afterwards expects one more or one less.
    auto pBarCount = std::make_shared<int>(0);
    // A user toolbar of a position, when there is one.
    auto userBar = [this](int nPosition) -> CZUDPToolBar* {
        // Relies on the frame listing Standard and Edit first. With three user toolbars position 4
        // gives 2 + 4 % 3 = 3, the second of them. The planner's model erases by the same rule, so
        // plan and program agree on the toolbar.
        const std::vector<CZUDPToolBar*> bars = m_program.frame.ToolBars();
        return bars.size() > 2 ? bars[2 + size_t(nPosition) % (bars.size() - 2)] : nullptr;
    };
    switch (action.act) {
    case Act::NewToolbar: {
        const std::string name = kToolbarNames[action.a % CountOf(kToolbarNames)];
        table.push_back({"a new toolbar", [this, name, pBarCount] {
                             *pBarCount = int(m_program.frame.ToolBars().size());
                             Note("New... on the Toolbars page: \"" + name + "\"");
                         }});
        AddToolbarNamed(table, 16615, name);
        table.push_back({"the new toolbar made", [this, name, pBarCount] {
                             m_app.Check(int(m_program.frame.ToolBars().size()) == *pBarCount + 1,
                                         "New... made no toolbar \"" + name + "\"");
                         }});
        break;
    }
    case Act::RenameToolbar:
    case Act::DeleteToolbar: {
        const bool bRename = action.act == Act::RenameToolbar;
        const std::string name =
            std::string(kToolbarNames[action.c % CountOf(kToolbarNames)]) + " " + std::to_string(action.c);
        // The toolbar is fixed once by its handle. Looked up by position again after the deletion,
        // it would be another toolbar.
        auto pWhich = std::make_shared<HWND>(nullptr);
        table.push_back({"the user toolbar", [this, userBar, action, pWhich, bRename, name, pBarCount] {
                             CZUDPToolBar* pBar = userBar(action.a);
                             *pWhich = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
                             *pBarCount = int(m_program.frame.ToolBars().size());
                             if (pBar == nullptr)
                                 Skip("no user toolbar to " + std::string(bRename ? "rename" : "delete"));
                             else
                                 Note(NameOf(pBar) + (bRename ? " renamed \"" + name + "\"" : " deleted"));
                         }});
        AddToolbarSelected(table, [pWhich] { return LiveBar(*pWhich); }, false);
        if (bRename) {
            AddToolbarNamed(table, 16616, name);
            table.push_back({"the toolbar renamed", [this, pWhich, name] {
                                 // Reads the name back from the toolbar's window. Without a
                                 // toolbar the action was skipped already, and the check passes.
                                 CZUDPToolBar* pBar = LiveBar(*pWhich);
                                 CString text;
                                 if (pBar != nullptr)
                                     pBar->GetWindowText(text);
                                 m_app.Check(pBar == nullptr || std::string(text) == name,
                                             "the toolbar is called \"" + std::string(text) + "\", not \"" + name + "\"");
                             }});
        } else {
            AddDialogItemClicked(table, "Delete clicked", [this] { return static_cast<CWnd*>(ToolbarsPage()); }, 16617);
            table.push_back({"the toolbar deleted", [this, pWhich, pBarCount] {
                                 // Without a toolbar chosen no count is expected to change. The
                                 // count stands in for a look at the toolbar itself, whose object
                                 // may no longer exist.
                                 if (*pWhich != nullptr)
                                     m_app.Check(int(m_program.frame.ToolBars().size()) == *pBarCount - 1,
                                                 "Delete left the toolbar");
                             }});
        }
        break;
    }
    case Act::ShowHideToolbar:
        table.push_back({"the toolbar's check", [this, action] {
                             CZUDPToolBar* pBar = ToolBar(action.a);
                             // Read before the click, so a toolbar visible now is the one that the
                             // click hides.
                             Note(NameOf(pBar) + (pBar->IsWindowVisible() ? " hidden" : " shown") +
                                  " by its check on the Toolbars page");
                         }});
        AddToolbarSelected(table, [this, action] { return ToolBar(action.a); }, true);
        break;
    case Act::ResetToolbar:
        // The modulo keeps to Standard and Edit even for an action not made by the planner. Both
        // lambdas take the same toolbar, one for the note and one for the click.
        table.push_back({"the toolbar reset", [this, action] { Note(NameOf(ToolBar(action.a % 2)) + " reset"); }});
        AddToolbarSelected(table, [this, action] { return ToolBar(action.a % 2); }, false);
        AddDialogItemClicked(table, "Reset clicked", [this] { return static_cast<CWnd*>(ToolbarsPage()); }, 16613);
        break;
    case Act::ResetAllToolbars:
        table.push_back({"Reset All", [this] { Note("Reset All on the Toolbars page"); }});
        AddDialogItemClicked(table, "Reset All clicked", [this] { return static_cast<CWnd*>(ToolbarsPage()); }, 16614);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The Keyboard page

namespace {

// Gives the row of the first button with the command, or -1. Rows with null or -1 as their data
// carry no button and are passed over.
int CommandItemOf(CListBox& list, UINT uiCommand)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* pButton = reinterpret_cast<CZUDPToolbarButton*>(list.GetItemData(i));
        if (pButton != nullptr && pButton != reinterpret_cast<CZUDPToolbarButton*>(-1) && pButton->commandId == uiCommand)
            return i;
    }
    return -1;
}

} // namespace

// The order follows the page: first the table of keys, then the category, then a command, since
// each choice decides what the next list shows. Resetting all keys needs none of them and returns
// early.
void ProgramUser::AddKeyboardAction(StepTable& table, const Action& action)
{
    AddSheetOpened(table);
    AddTabClicked(table, "the Keyboard tab clicked", [this] { return Sheet()->GetKeyboardPage(); });
    if (action.act == Act::ResetKeys) {
        table.push_back({"Reset All", [this] { Note("Reset All on the Keyboard page"); }});
        AddDialogItemClicked(table, "Reset All clicked", [this] { return static_cast<CWnd*>(KeyboardPage()); }, 16647);
        return;
    }
    const std::string table_name = kKeyTables[action.a % 2];
    AddComboChoice(
        table, "the keys' table chosen", [this] { return KeyboardPage() != nullptr ? &KeyboardPage()->m_wndViewTypeList : nullptr; },
        table_name, &m_app);
    // With every category's commands listed, a command taken from the key table can be found in
    // the list whichever category it belongs to.
    AddComboChoice(
        table, "All Commands chosen", [this] { return KeyboardPage() != nullptr ? &KeyboardPage()->m_wndCategoryList : nullptr; },
        "All Commands", &m_app);
    // 0 means that there is nothing to do. The command step sets it, and each later step tests it,
    // so one skip quiets the rest of the action.
    auto pCommand = std::make_shared<UINT>(0);
    const bool bAssign = action.act == Act::AssignKey;
    const KeyChoice key = kKeys[action.c % CountOf(kKeys)];
    table.push_back({"the command", [this, action, pCommand, bAssign, table_name, key] {
                         *pCommand = 0;
                         CZUDPKeyboardPage* pPage = KeyboardPage();
                         if (pPage == nullptr)
                             return;
                         // For a new key the command comes from the list as the page shows it now.
                         // For a removal it comes from the key table instead, so that the command
                         // has a key to lose.
                         if (bAssign) {
                             // The commands the page lists.
                             std::vector<UINT> commands;
                             for (int i = 0; i < pPage->m_wndCommandsList.GetCount(); ++i) {
                                 auto* pButton =
                                     reinterpret_cast<CZUDPToolbarButton*>(pPage->m_wndCommandsList.GetItemData(i));
                                 if (pButton != nullptr && pButton != reinterpret_cast<CZUDPToolbarButton*>(-1))
                                     commands.push_back(pButton->commandId);
                             }
                             if (commands.empty()) {
                                 Skip("the Keyboard page lists no command");
                                 return;
                             }
                             *pCommand = commands[size_t(action.b) % commands.size()];
                             Note(std::string(key.name) + " given to command " + std::to_string(*pCommand) + " for \"" +
                                  table_name + "\"");
                             return;
                         }
                         // Field b picks an entry of the table, but only its command is kept. When
                         // that command has several keys, the steps remove the first one the page
                         // lists for it, which need not be the key of the entry picked.
                         const std::vector<ACCEL>& entries = pPage->GetWorkingTable();
                         if (entries.empty()) {
                             Skip("\"" + table_name + "\" has no key to remove");
                             return;
                         }
                         *pCommand = entries[size_t(action.b) % entries.size()].cmd;
                         Note("the first key of command " + std::to_string(*pCommand) + " removed from \"" + table_name +
                              "\"");
                     }});
    AddUserClick(table, "the command clicked", [this, pCommand](HWND& hWnd) {
        CZUDPKeyboardPage* pPage = KeyboardPage();
        // Searched again at the time of the click, because the row depends on the list's contents
        // then; the row is scrolled into view before its rectangle is read.
        const int i = pPage != nullptr && *pCommand != 0 ? CommandItemOf(pPage->m_wndCommandsList, *pCommand) : -1;
        CRect rect;
        hWnd = nullptr;
        if (i >= 0) {
            pPage->m_wndCommandsList.SetTopIndex(i);
            pPage->m_wndCommandsList.GetItemRect(i, &rect);
            hWnd = pPage->m_wndCommandsList.GetSafeHwnd();
        }
        return rect.CenterPoint();
    });
    if (bAssign) {
        // The click gives the field the focus, and the key press in the next step goes to whatever
        // window has it. Without this step the key would go to the list clicked before.
        AddUserClick(table, "the new key's field clicked", [this, pCommand](HWND& hWnd) {
            CZUDPKeyboardPage* pPage = KeyboardPage();
            hWnd = pPage != nullptr && *pCommand != 0 ? pPage->m_wndNewKey.GetSafeHwnd() : nullptr;
            CRect rect;
            if (hWnd != nullptr)
                ::GetClientRect(hWnd, &rect);
            return rect.CenterPoint();
        });
        table.push_back({"the key pressed in the field", [this, pCommand, key] {
                             if (*pCommand == 0)
                                 return;
                             const HWND hField = ::GetFocus();
                             // The modifiers go down before the key and come up after it in
                             // reverse order, as a hand does it. Ctrl+Shift+L is Ctrl down, Shift
                             // down, L down and up, Shift up, Ctrl up. A modifier left down would
                             // change the keys of later actions.
                             if (key.ctrl)
                                 trovtest::HandKeyDown(hField, VK_CONTROL);
                             if (key.shift)
                                 trovtest::HandKeyDown(hField, VK_SHIFT);
                             trovtest::HandKeyDown(hField, key.key);
                             trovtest::HandKeyUp(hField, key.key);
                             if (key.shift)
                                 trovtest::HandKeyUp(hField, VK_SHIFT);
                             if (key.ctrl)
                                 trovtest::HandKeyUp(hField, VK_CONTROL);
                         }});
        table.push_back({"Assign, when the key is free", [this, pCommand, key] {
                             CZUDPKeyboardPage* pPage = KeyboardPage();
                             if (*pCommand == 0 || pPage == nullptr)
                                 return;
                             CString text;
                             pPage->m_wndNewKey.GetWindowText(text);
                             m_app.Check(!text.IsEmpty(), std::string("the key field shows nothing for ") + key.name);
                             // The page offers Assign only for a key that it can give. Setting the
                             // command to 0 makes the click that follows find no window, so a
                             // taken key leaves the table as it was.
                             if (!pPage->m_wndAssignButton.IsWindowEnabled()) {
                                 Skip(std::string(key.name) + " is taken: not given");
                                 *pCommand = 0;
                             }
                         }});
        AddUserClick(table, "Assign clicked", [this, pCommand](HWND& hWnd) {
            CZUDPKeyboardPage* pPage = KeyboardPage();
            hWnd = pPage != nullptr && *pCommand != 0 ? pPage->m_wndAssignButton.GetSafeHwnd() : nullptr;
            CRect rect;
            if (hWnd != nullptr)
                ::GetClientRect(hWnd, &rect);
            return rect.CenterPoint();
        });
        return;
    }
    AddUserClick(table, "the command's first key clicked", [this, pCommand](HWND& hWnd) {
        CZUDPKeyboardPage* pPage = KeyboardPage();
        hWnd = nullptr;
        CRect rect;
        // The list is filled for the command selected by the click before this one. With no key
        // listed the window stays null, and so there is no row to select for Remove.
        if (pPage != nullptr && *pCommand != 0 && pPage->m_wndCurrentKeysList.GetCount() > 0) {
            pPage->m_wndCurrentKeysList.GetItemRect(0, &rect);
            hWnd = pPage->m_wndCurrentKeysList.GetSafeHwnd();
        }
        return rect.CenterPoint();
    });
    AddUserClick(table, "Remove clicked", [this, pCommand](HWND& hWnd) {
        CZUDPKeyboardPage* pPage = KeyboardPage();
        hWnd = pPage != nullptr && *pCommand != 0 ? pPage->m_wndRemoveButton.GetSafeHwnd() : nullptr;
        CRect rect;
        if (hWnd != nullptr)
            ::GetClientRect(hWnd, &rect);
        return rect.CenterPoint();
    });
}

// ---------------------------------------------------------------------------
// The Menu page and the Options page

void ProgramUser::AddMenuPageAction(StepTable& table, const Action& action)
{
    // Every kind here works on a control of the Menu page, so sheet and tab come first. Each case
    // notes its words in a step before the click, while the page still shows the old state.
    AddSheetOpened(table);
    AddTabClicked(table, "the Menu tab clicked", [this] { return Sheet()->GetMenuPage(); });
    switch (action.act) {
    case Act::ChooseMenu:
        table.push_back({"the menu", [this, action] {
                             Note(std::string("\"") + kMenuNames[action.a % 2] + "\" chosen on the Menu page");
                         }});
        // The list is asked for when the step runs; a null tells AddComboChoice that the page is
        // not there.
        AddComboChoice(
            table, "the menu chosen", [this] { return MenuPage() != nullptr ? &MenuPage()->m_wndMenuesList : nullptr; },
            kMenuNames[action.a % 2], &m_app);
        break;
    case Act::ResetMenu:
        table.push_back({"the menu reset", [this] {
                             CZUDPMenuPage* pPage = MenuPage();
                             const std::string chosen = pPage != nullptr ? trovtest::ComboText(pPage->m_wndMenuesList) : "";
                             // Serves the note only: resetting a menu other than the one on the
                             // frame changes nothing visible at once, which helps in reading a
                             // failure.
                             const bool bShown = pPage != nullptr && pPage->GetSelectedMenu() == pPage->GetCurrentMenu();
                             Note("Reset of \"" + chosen + "\" on the Menu page (" +
                                  (bShown ? "the menu the frame shows" : "a menu the frame does not show") + ")");
                         }});
        AddDialogItemClicked(table, "Reset clicked", [this] { return static_cast<CWnd*>(MenuPage()); }, 16624);
        break;
    case Act::MenuAnimation:
        table.push_back({"the animation", [this, action] {
                             Note(std::string("the animation \"") + kAnimations[action.a % CountOf(kAnimations)] +
                                  "\" chosen on the Menu page");
                         }});
        AddComboChoice(
            table, "the animation chosen",
            [this] { return MenuPage() != nullptr ? &MenuPage()->m_wndMenuAnimations : nullptr; },
            kAnimations[action.a % CountOf(kAnimations)], &m_app);
        break;
    case Act::MenuShadows:
        table.push_back({"the shadows", [this] { Note("Menu shadows clicked on the Menu page"); }});
        AddDialogItemClicked(table, "Menu shadows clicked", [this] { return static_cast<CWnd*>(MenuPage()); }, 16626);
        break;
    default:
        break;
    }
}

// Handles the reset of the usage data and the three options. The tab's lambda casts to the base
// class so that it returns the type AddTabClicked expects.
void ProgramUser::AddOptionsPageAction(StepTable& table, const Action& action)
{
    AddSheetOpened(table);
    AddTabClicked(table, "the Options tab clicked", [this] { return static_cast<CPropertyPage*>(Sheet()->GetOptionsPage()); });
    if (action.act == Act::ResetUsageData) {
        table.push_back({"Reset my usage data", [this] {
                             Note("\"Reset my usage data\" clicked on the Options page, Yes");
                             const HWND hButton =
                                 OptionsPage() != nullptr ? ::GetDlgItem(OptionsPage()->GetSafeHwnd(), kResetUsageDataId) : nullptr;
                             // Checked before the click, because a missing or greyed button would
                             // leave the click without effect and the failure without a reason.
                             m_app.Check(hButton != nullptr && ::IsWindowVisible(hButton) && ::IsWindowEnabled(hButton),
                                         "the Options page offers no \"Reset my usage data\"");
                         }});
        AddDialogItemClicked(table, "Reset my usage data clicked", [this] { return static_cast<CWnd*>(OptionsPage()); },
                             kResetUsageDataId);
        return;
    }
    table.push_back({"the option", [this, action] {
                         Note(std::string("\"") + kOptionNames[action.a % CountOf(kOptionNames)] +
                              "\" clicked on the Options page");
                     }});
    AddDialogItemClicked(table, "the option clicked", [this] { return static_cast<CWnd*>(OptionsPage()); },
                         kOptionIds[action.a % CountOf(kOptionIds)]);
}

// ---------------------------------------------------------------------------
// A command run from a toolbar

void ProgramUser::AddCommandUsed(StepTable& table, const Action& action)
{
    // Found in the first step and read by the click and the count after it. Words left empty mean
    // that there is nothing to click.
    struct Use {
        HWND hBar = nullptr;
        int iButton = -1;
        UINT uiCommand = 0;
        UINT nUsesBefore = 0;
        // Core and reserved commands are run as well, but their count is not compared.
        bool bCounts = false;
        std::string words;
    };
    auto pUse = std::make_shared<Use>();
    table.push_back({"the button", [this, action, pUse] {
                         *pUse = Use();
                         // The plan closes the sheet beforehand, but the program may not have
                         // followed it. In customization mode a click would not run the button's
                         // command, so the count could not rise.
                         if (Sheet() != nullptr) {
                             Skip("the sheet is open: a click runs no command");
                             return;
                         }
                         // The buttons that run a command (a menu title
                         // dropped on a toolbar opens a menu instead).
                         int iButton = -1;
                         CZUDPToolBar* pBar = ShownToolBarWithButtonInSight(
                             action.a, iButton, action.b, [](CZUDPToolBar& bar, int i) {
                                 const CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
                                 // Passed down to ButtonInSightOf, so a bar with only menu buttons
                                 // in reach is given up and the next bar tried.
                                 return pButton->commandId != 0 &&
                                        dynamic_cast<const CZUDPToolbarMenuButton*>(pButton) == nullptr;
                             });
                         if (pBar == nullptr) {
                             Skip("no toolbar shows a button that runs a command");
                             return;
                         }
                         pUse->hBar = pBar->GetSafeHwnd();
                         pUse->iButton = iButton;
                         pUse->uiCommand = pBar->GetButtonAt(pUse->iButton)->commandId;
                         // Read before the click; the check afterwards wants exactly one use more,
                         // so a command counted twice fails as well as one not counted.
                         pUse->nUsesBefore = CZUDPToolBar::GetCommandUseCount(pUse->uiCommand);
                         pUse->bCounts = !IsCoreCommand(pUse->uiCommand) && !IsReservedCommand(pUse->uiCommand);
                         pUse->words = ButtonName(pBar, pUse->iButton) + " of " + NameOf(pBar) + " clicked (command " +
                                       std::to_string(pUse->uiCommand) + ")";
                         Note(pUse->words);
                     }});
    // The button is looked up again by handle and index. The words are tested too, so that a skip
    // leaves the window null.
    AddUserClick(table, "the button clicked", [pUse](HWND& hWnd) {
        CZUDPToolBar* pBar = LiveBar(pUse->hBar);
        const CZUDPToolbarButton* pButton = pBar != nullptr ? pBar->GetButtonAt(pUse->iButton) : nullptr;
        hWnd = pButton != nullptr && !pUse->words.empty() ? pUse->hBar : nullptr;
        return pButton != nullptr ? pButton->rect.CenterPoint() : CPoint();
    });
    table.push_back({"the use counted", [this, pUse] {
                         if (pUse->words.empty() || !pUse->bCounts)
                             return;
                         const UINT nUses = CZUDPToolBar::GetCommandUseCount(pUse->uiCommand);
                         m_app.Check(nUses == pUse->nUsesBefore + 1, pUse->words + ": its uses went from " +
                                                                         std::to_string(pUse->nUsesBefore) + " to " +
                                                                         std::to_string(nUses));
                     }});
}

// ---------------------------------------------------------------------------
// A context menu on the Menu page

CZUDPPopupMenu* ProgramUser::ContextPreview()
{
    // The preview is the popup in which the Menu page shows the chosen context menu. Null stands
    // for no page, no preview or a preview whose window is gone, so callers need one test only.
    CZUDPMenuPage* pPage = MenuPage();
    CZUDPPopupMenu* pPreview = pPage != nullptr ? pPage->GetContextMenu() : nullptr;
    return pPreview != nullptr && ::IsWindow(pPreview->GetSafeHwnd()) ? pPreview : nullptr;
}

// The preview's items form a toolbar of their own, so the helpers for bars, such as ButtonOf and
// GripOnButton, work on them too.
CZUDPToolBar* ProgramUser::ContextPreviewItems()
{
    CZUDPPopupMenu* pPreview = ContextPreview();
    return pPreview != nullptr ? pPreview->GetMenuBar() : nullptr;
}

// Brings the Menu page to the context menu of that position, and ends with a check that its
// preview is there. The steps for editing and for resetting a context menu both start with it.
void ProgramUser::AddContextMenuChosen(StepTable& table, int iMenu)
{
    AddSheetOpened(table);
    AddTabClicked(table, "the Menu tab clicked", [this] { return Sheet()->GetMenuPage(); });
    const char* name = kContextMenuNames[iMenu % CountOf(kContextMenuNames)];
    // Compares menu handles and not names: the preview is the right one when it was made from the
    // menu that the manager has under the name. Called before the choice and after it.
    auto shows = [this, name] {
        CZUDPPopupMenu* pPreview = ContextPreview();
        return pPreview != nullptr && g_contextMenuManager != nullptr &&
               pPreview->GetMenuHandle() == g_contextMenuManager->FindMenuByName(name);
    };
    // Decided when the step runs. When the preview is already up, the list is given as null and no
    // choice is made, since choosing the same entry again need not bring about anything.
    auto pChoose = std::make_shared<bool>(false);
    table.push_back({"the context menu", [this, name, shows, pChoose] {
                         *pChoose = !shows();
                         Note(std::string("the context menu \"") + name + "\" " +
                              (*pChoose ? "chosen on the Menu page" : "shown already on the Menu page"));
                     }});
    AddComboChoice(
        table, "the context menu chosen",
        [this, pChoose] { return *pChoose && MenuPage() != nullptr ? &MenuPage()->m_wndContextMenus : nullptr; }, name);
    table.push_back({"its preview open", [this, name, shows] {
                         m_app.Check(shows(), std::string("the Menu page shows no preview of the context menu \"") + name +
                                                  "\"");
                     }});
}

// Three edits share the first step, which finds the item or button, and then part: restyling goes
// through the item's menu and returns, while the two drags share their grip and the final check.
void ProgramUser::AddContextMenuEdited(StepTable& table, const Action& action)
{
    AddContextMenuChosen(table, action.a);
    // Known from the action alone, so it decides while the table is built which steps go in. The
    // lambdas take a copy of it.
    const ContextEdit edit = ContextEditOf(action.c);
    struct Route {
        HWND hFrom = nullptr;   // a button dragged in: its toolbar
        int iButton = -1;       // the item, or the toolbar's button
        int nPlace = 0;
        int nItemsBefore = 0;
        int nTracked = 0;
        std::string words;
    };
    auto pRoute = std::make_shared<Route>();
    table.push_back({"what is edited", [this, action, edit, pRoute] {
                         *pRoute = Route();
                         CZUDPToolBar* pItems = ContextPreviewItems();
                         if (pItems == nullptr)
                             return;
                         pRoute->nItemsBefore = pItems->GetCount();
                         if (edit == ContextEdit::ButtonDraggedIn) {
                             // Writes the button's index straight into the route. Field d picks
                             // the toolbar here and the place in the preview below: with d = 5 and
                             // 3 items the place is 5 % 4 = 1.
                             CZUDPToolBar* pFrom = ShownToolBarWithButtonInSight(action.d, pRoute->iButton, action.b);
                             if (pFrom == nullptr) {
                                 Skip("no toolbar shows a button to drag");
                                 return;
                             }
                             pRoute->hFrom = pFrom->GetSafeHwnd();
                             pRoute->nPlace = action.d % (pItems->GetCount() + 1);
                             pRoute->words = ButtonName(pFrom, pRoute->iButton) + " of " + NameOf(pFrom) +
                                             " dragged into the preview at its " + Ordinal(pRoute->nPlace) + " place";
                             Note(pRoute->words);
                             return;
                         }
                         // Picks an item that is no separator, from the preview as it is now; the
                         // index counts separators.
                         pRoute->iButton = ButtonOf(*pItems, action.b);
                         if (pRoute->iButton < 0) {
                             Skip("the preview has no item");
                             return;
                         }
                         if (edit == ContextEdit::ItemDraggedOff) {
                             pRoute->words = ButtonName(pItems, pRoute->iButton) + " of the preview dragged off it";
                             Note(pRoute->words);
                             return;
                         }
                         // (The first item starts no group: Start Group is
                         // greyed for it.)
                         if (pRoute->iButton == 0 && pItems->GetCount() > 1)
                             pRoute->iButton = ButtonOf(*pItems, action.b + 1);
                         pRoute->words = ButtonName(pItems, pRoute->iButton) + " of the preview: Start Group from its menu";
                         Note(pRoute->words);
                         // Both are set before the right click in the next step: the choice for
                         // the menu's replacement, and the count to tell afterwards whether the
                         // menu opened.
                         m_uiMenuChoice = ID_ZUDP_BUTTON_START_GROUP;
                         pRoute->nTracked = Seams::menusTracked;
                         // The mouse comes first, in a step of its own (a
                         // tip shown where it rested goes as it comes).
                         trovtest::HandMoveTo(pItems->GetSafeHwnd(), pItems->GetButtonAt(pRoute->iButton)->rect.CenterPoint());
                     }});
    if (edit == ContextEdit::ItemRestyled) {
        table.push_back({"a right click on the item", [this, pRoute] {
                             if (pRoute->words.empty())
                                 return;
                             CZUDPToolBar* pItems = ContextPreviewItems();
                             const CZUDPToolbarButton* pItem = pItems != nullptr ? pItems->GetButtonAt(pRoute->iButton) : nullptr;
                             m_app.Check(pItem != nullptr, pRoute->words + ": the item went as the mouse came onto it");
                             if (pItem == nullptr)
                                 return;
                             const CPoint pt = pItem->rect.CenterPoint();
                             trovtest::HandRightClick(pItems->GetSafeHwnd(), pt);
                         }});
        table.push_back({"the item's menu", [this, pRoute] {
                             if (pRoute->words.empty())
                                 return;
                             // The same test as for a toolbar button's menu: one more menu than
                             // before, neither none nor two.
                             m_app.Check(Seams::menusTracked == pRoute->nTracked + 1,
                                         pRoute->words + ": the item's menu opened " +
                                             std::to_string(Seams::menusTracked - pRoute->nTracked) + " times, not once");
                             m_uiMenuChoice = 0;
                         }});
        return;
    }
    ButtonDrag::Grip grip = [this, pRoute, edit](HWND& hWnd, CRect& rect, std::string& whyNot) {
        if (pRoute->words.empty())
            return false;
        // A button dragged in comes from its toolbar, and an item dragged off from the preview.
        // The index in the route belongs to whichever of the two it is.
        CZUDPToolBar* pFrom = edit == ContextEdit::ButtonDraggedIn ? LiveBar(pRoute->hFrom) : ContextPreviewItems();
        return GripOnButton(pFrom, pRoute->iButton, hWnd, rect, whyNot, "the button to drag is gone");
    };
    const ButtonDrag::Waypoint overDocuments = OverDocuments(m_program.frame.m_hWndMDIClient);
    // The preview may have been rebuilt since the route was found, so its bar is fetched again,
    // and the place is turned into a point only now.
    ButtonDrag::Waypoint atPlace = [this, pRoute](CPoint& pt, std::string& whyNot) {
        CZUDPToolBar* pItems = ContextPreviewItems();
        if (pItems == nullptr) {
            whyNot = "the preview closed";
            return false;
        }
        pt = DropPointAmongItems(*pItems, pRoute->nPlace);
        return true;
    };
    if (edit == ContextEdit::ItemDraggedOff)
        m_drag.Add(table, m_app, Describe(action), grip, {overDocuments, overDocuments});
    else
        m_drag.Add(table, m_app, Describe(action), grip, {atPlace, atPlace});
    table.push_back({"the preview's items", [this, edit, pRoute] {
                         if (pRoute->words.empty())
                             return;
                         CZUDPToolBar* pItems = ContextPreviewItems();
                         // -1 stands for a closed preview and fails both comparisons below, so an
                         // edit that loses the preview does not pass.
                         const int nNow = pItems != nullptr ? pItems->GetCount() : -1;
                         // Counts separators too. From 8 items a drag off must leave 7, or 6 when
                         // a separator goes along, and a drag in must make exactly 9.
                         const int nExpected = edit == ContextEdit::ItemDraggedOff ? pRoute->nItemsBefore - 1
                                                                                   : pRoute->nItemsBefore + 1;
                         // (An item dragged off may take the separator
                         // that starts its group with it.)
                         const bool bRight = edit == ContextEdit::ItemDraggedOff
                                                 ? nNow >= 0 && nNow <= nExpected && nNow >= nExpected - 1
                                                 : nNow == nExpected;
                         m_app.Check(bRight, pRoute->words + ": the preview shows " + std::to_string(nNow) +
                                                 " items, not " + std::to_string(nExpected));
                     }});
}

// ---------------------------------------------------------------------------

void ProgramUser::AddSteps(StepTable& table, const Action& action)
{
    // The number is taken while the table is built and becomes the current one only when the step
    // below runs. That step must stay first, so that it comes before anything the action notes.
    const int iAction = m_nActions++;
    table.push_back({"the next action", [this, iAction] { m_iAction = iAction; }});
    switch (action.act) {
    case Act::OpenDocument:
        // Posted, so that the program handles the command in its loop once this step is over, and
        // not inside the step.
        table.push_back({"File > New", [this] {
                             Note("File > New");
                             ::PostMessageA(m_program.frame.GetSafeHwnd(), WM_COMMAND, ID_TEST_MENU_NEW, 0);
                         }});
        break;
    case Act::CloseDocument:
        table.push_back({"the active document's window closed", [this] {
                             // The last document of the frame's list is the one closed. It gets
                             // the system command that its window's close box would send, so the
                             // program closes it in its usual way.
                             const std::vector<CEventLogChild*> documents = m_program.frame.Documents();
                             if (documents.empty()) {
                                 Skip("no document to close");
                                 return;
                             }
                             Note("the active document's window closed");
                             ::PostMessageA(documents.back()->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                         }});
        break;
    case Act::OpenSheet:
        AddSheetOpened(table);
        break;
    case Act::CloseSheet:
        table.push_back({"the sheet's Close", [this] {
                             if (Sheet() != nullptr)
                                 Note("the sheet's Close");
                             else
                                 Skip("no sheet to close");
                         }});
        AddUserClick(table, "Close clicked", [this](HWND& hWnd) {
            // The sheet's Close button carries the id of Cancel. Without a sheet the window stays
            // null and the skip from the step before stands.
            hWnd = Sheet() != nullptr ? ::GetDlgItem(Sheet()->GetSafeHwnd(), IDCANCEL) : nullptr;
            CRect rect;
            if (hWnd != nullptr)
                ::GetClientRect(hWnd, &rect);
            return rect.CenterPoint();
        });
        break;
    case Act::DragBetweenToolbars:
    case Act::DragOntoMenuBar:
    case Act::DragOffMenuBar:
    case Act::DragIntoMenu:
    case Act::DragOffToolbar:
    case Act::DragFromCommands:
        // Has to come before the steps that look for a button in sight, as an open menu over the
        // toolbars would make them skip or pick another button. The other actions that start from
        // a toolbar's button do the same.
        AddMenuOverToolbarsClosed(table);
        AddDrag(table, action);
        break;
    case Act::DragOutOfMenu:
        // Needs no closing first: it uses a title that is open already as it is, and has its own
        // choice of drop points when the menu covers Standard.
        AddDragOutOfMenu(table, action);
        break;
    case Act::ButtonLook:
        AddMenuOverToolbarsClosed(table);
        AddButtonMenuChoice(table, action);
        break;
    case Act::ButtonAppearance:
    case Act::DrawUserImage:
        AddMenuOverToolbarsClosed(table);
        AddAppearance(table, action);
        break;
    case Act::NewToolbar:
    case Act::RenameToolbar:
    case Act::DeleteToolbar:
    case Act::ShowHideToolbar:
    case Act::ResetToolbar:
    case Act::ResetAllToolbars:
        AddToolbarsPageAction(table, action);
        break;
    case Act::AssignKey:
    case Act::RemoveKey:
    case Act::ResetKeys:
        AddKeyboardAction(table, action);
        break;
    case Act::ChooseMenu:
    case Act::ResetMenu:
    case Act::MenuAnimation:
    case Act::MenuShadows:
        AddMenuPageAction(table, action);
        break;
    case Act::ToggleOption:
    case Act::ResetUsageData:
        AddOptionsPageAction(table, action);
        break;
    case Act::UseCommand:
        // A menu left over from customizing could hide the button. This must run before the click,
        // since a press that lands on the menu would not run the command.
        AddMenuOverToolbarsClosed(table);
        AddCommandUsed(table, action);
        break;
    case Act::EditContextMenu:
        AddMenuOverToolbarsClosed(table);
        AddContextMenuEdited(table, action);
        break;
    case Act::ResetContextMenu:
        AddContextMenuChosen(table, action.a);
        // The name is read from the page's list and not from the action, so the note tells which
        // menu the page really had chosen when the button was clicked.
        table.push_back({"the context menu reset", [this] {
                             Note(std::string("R&eset of the context menu \"") +
                                  (MenuPage() != nullptr ? trovtest::ComboText(MenuPage()->m_wndContextMenus) : "") +
                                  "\" on the Menu page");
                         }});
        AddDialogItemClicked(table, "R&eset clicked", [this] { return static_cast<CWnd*>(MenuPage()); },
                             kResetContextMenuId);
        // A reset may rebuild the preview, so only its being there again is checked, not that it
        // is the same window as before.
        table.push_back({"the preview open again", [this] {
                             m_app.Check(ContextPreview() != nullptr,
                                         "after the context menu's reset the Menu page shows no preview");
                         }});
        break;
    }
}

} // namespace customize_round_trip
