#pragma once
// The user's own customization actions for the round trip, planned from a
// seed and played in the program's own loop with the user's mouse and
// keys: buttons dragged between toolbars, onto and off the menu bar and
// into a menu of the bar, from the Commands page; a button's look changed
// from its menu or in the appearance dialog, a user image drawn for it;
// toolbars made, renamed, deleted, hidden and reset on the Toolbars page;
// keys given and taken on the Keyboard page, for the frame and for the
// document type, and reset; menus chosen and reset, the animation and the
// shadows on the Menu page; a context menu chosen there, its items dragged
// off, dragged in and restyled in its preview, and reset; options and the
// usage data's reset on the Options page; a toolbar button clicked to run
// its command (what the short menus learn from); documents opened and
// closed, the customization sheet opened and closed.
//
// An action names what it works on by positions (the second button of the
// first toolbar); a position beyond what the program has when the action
// comes counts on from the start, and an action with nothing to work on
// (no user toolbar to delete) does nothing, so that any part of a plan
// plays.  What each action did, in the program's words, is noted.
#include "tests/common/SeededSequence.h"
#include "tests/ui/commandbars/customize/CustomizeInTheLoop.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripProgram.h"

#include "tests/ui/commandbars/AppearanceDialogUser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CPropertyPage;
class CZUDPPopupMenu;
class CZUDPCustomizePage;
class CZUDPKeyboardPage;
class CZUDPMenuPage;
class CZUDPOptionsPage;
class CZUDPToolbarsPage;

namespace customize_round_trip {

enum class Act {
    OpenDocument,         // File > New
    CloseDocument,        // the active document's window closed
    OpenSheet,            // Help > Customize...
    CloseSheet,           // the sheet's Close
    DragBetweenToolbars,  // a: toolbar, b: its button, c: the other toolbar, d: place there
    DragOntoMenuBar,      // a: toolbar, b: its button, d: place among the titles
    DragOffMenuBar,       // b: title, let go over the documents' area
    DragIntoMenu,         // a: toolbar, b: its button, c: menu title, d: place among its items
    DragOffToolbar,       // a: toolbar, b: its button, let go over the documents' area
    DragOutOfMenu,        // c: menu title clicked, b: its item, d: let go over the documents' area or on Standard
    DragFromCommands,     // b: command of the Commands page, c: toolbar, d: place there
    ButtonLook,           // a: toolbar, b: its button, c: Image, Text or Image and Text of its menu
    ButtonAppearance,     // a: toolbar, b: its button, c: Image only, Text only or Image and text
    DrawUserImage,        // a: toolbar, b: its button, c: the pixel the pencil draws
    NewToolbar,           // a: the name
    RenameToolbar,        // a: user toolbar, c: the new name
    DeleteToolbar,        // a: user toolbar
    ShowHideToolbar,      // a: toolbar, its check on the Toolbars page
    ResetToolbar,         // a: Standard or Edit
    ResetAllToolbars,
    AssignKey,            // a: the frame's or the document type's keys, b: command, c: key
    RemoveKey,            // a: the frame's or the document type's keys, b: key
    ResetKeys,
    ChooseMenu,           // a: the frame's menu or the document type's, on the Menu page
    ResetMenu,            // the menu chosen on the Menu page
    MenuAnimation,        // a: the animation
    MenuShadows,
    ToggleOption,         // a: ScreenTips, shortcut keys in them or large icons
    UseCommand,           // a: toolbar, b: its button clicked with the sheet closed
    ResetUsageData,       // "Reset my usage data" on the Options page
    EditContextMenu,      // a: the context menu chosen on the Menu page, c: how its preview is edited
                          // (an item b dragged off it, the button b of toolbar d dragged into it, or
                          // Start Group of its item b), d: place
    ResetContextMenu,     // a: the context menu chosen on the Menu page and reset
};

// The ways a context menu's preview is edited (EditContextMenu's c).
enum class ContextEdit { ItemDraggedOff, ButtonDraggedIn, ItemRestyled };
constexpr int kContextEdits = 3;
inline ContextEdit ContextEditOf(int c) { return ContextEdit(c % kContextEdits); }
const char* ContextEditWords(ContextEdit edit);

using Action = trovtest::SeededAction<Act>;

// Every kind, in the order above.
const std::vector<Act>& AllKinds();
const char* KindName(Act act);
// The action opens, drags or edits something (all but the closes).
bool OpensDragsOrEdits(Act act);

// A sequence of 3 to 12 actions: the same seed plans the same sequence.
// The planner favours doing again a kind the sequence already did.
std::vector<Action> PlanActions(std::uint64_t seed);

// The action in the user's words, and a sequence as numbered actions.
std::string Describe(const Action& action);
std::string Describe(const std::vector<Action>& actions);

// The user of one start of the program: each action's steps in the
// program's loop.  The menus of bars in customization mode and the
// questions the pages ask go through the framework's seams: the user
// chooses the item an action names (nothing when it is greyed) and
// answers Yes.
class ProgramUser {
public:
    explicit ProgramUser(ProgramStart& program);
    ~ProgramUser();
    ProgramUser(const ProgramUser&) = delete;
    ProgramUser& operator=(const ProgramUser&) = delete;

    void AddSteps(trovtest::StepTable& table, const Action& action);
    // What the actions did, in the program's words.
    const std::vector<std::string>& Done() const { return m_done; }
    // How many of the actions the user could not do when they came (what
    // they work on was not there: no toolbar shown, an item greyed).
    int Skipped() const { return int(m_skippedActions.size()); }

private:
    struct Seams;
    CZUDPToolbarCustomize* Sheet();
    CZUDPCustomizePage* CommandsPage();
    CZUDPToolbarsPage* ToolbarsPage();
    CZUDPKeyboardPage* KeyboardPage();
    CZUDPMenuPage* MenuPage();
    CZUDPOptionsPage* OptionsPage();
    // The toolbar of a position among all the frame's; those shown (the
    // user drags and clicks only those).
    CZUDPToolBar* ToolBar(int iBar);
    std::vector<CZUDPToolBar*> ShownToolBars();
    // The toolbar's button at a position among those that are no
    // separators; -1 when it has none.
    static int ButtonOf(CZUDPToolBar& bar, int nPosition);
    // What the user presses on a toolbar lies in sight: the middle of the
    // button is the bar's to the system's hit test (no toolbar floats over
    // it, no open menu or preview hangs there).  The button at a position
    // among those that are no separators (and that `counts`, when given),
    // else the next one in sight; -1 when the bar shows none.  And the
    // shown toolbar at a position, else the next one, with such a button in
    // sight (its index in iButton); null when none shows one.
    static bool ButtonInSight(CZUDPToolBar& bar, int iButton);
    static int ButtonInSightOf(CZUDPToolBar& bar, int nPosition, const std::function<bool(int)>& counts = nullptr);
    CZUDPToolBar* ShownToolBarWithButtonInSight(int iBar, int& iButton, int nPosition,
                                                const std::function<bool(CZUDPToolBar&, int)>& counts = nullptr);
    std::string NameOf(CZUDPToolBar* pBar);
    std::string ButtonName(CZUDPToolBar* pBar, int iButton);
    void Note(const std::string& what) { m_done.push_back(what); }
    // The action that runs now could not be done: what it found instead.
    void Skip(const std::string& why)
    {
        Note(why + " (skipped)");
        m_skippedActions.insert(m_iAction);
    }

    void AddSheetOpened(trovtest::StepTable& table);
    void AddTabClicked(trovtest::StepTable& table, const char* what, std::function<CPropertyPage*()> page);
    void AddDialogItemClicked(trovtest::StepTable& table, const char* what, std::function<CWnd*()> dialog, int nID);
    // A menu of the menu bar left open (in customization it stays open
    // after an item was dragged out of it) that hangs over a toolbar: the
    // user clicks its title to close it before going on with the toolbars.
    void AddMenuOverToolbarsClosed(trovtest::StepTable& table);
    void AddDrag(trovtest::StepTable& table, const Action& action);
    void AddDragOutOfMenu(trovtest::StepTable& table, const Action& action);
    void AddButtonMenuChoice(trovtest::StepTable& table, const Action& action);
    void AddAppearance(trovtest::StepTable& table, const Action& action);
    void AddToolbarsPageAction(trovtest::StepTable& table, const Action& action);
    void AddToolbarSelected(trovtest::StepTable& table, std::function<CZUDPToolBar*()> bar, bool bOnItsCheck);
    void AddToolbarNamed(trovtest::StepTable& table, int nButton, std::string name);
    void AddKeyboardAction(trovtest::StepTable& table, const Action& action);
    void AddMenuPageAction(trovtest::StepTable& table, const Action& action);
    void AddOptionsPageAction(trovtest::StepTable& table, const Action& action);
    void AddCommandUsed(trovtest::StepTable& table, const Action& action);
    // The context menu chosen on the Menu page (unless its preview shows
    // already): its preview opens.
    void AddContextMenuChosen(trovtest::StepTable& table, int iMenu);
    void AddContextMenuEdited(trovtest::StepTable& table, const Action& action);
    // The preview of the context menu open on the Menu page, its items' bar.
    CZUDPPopupMenu* ContextPreview();
    CZUDPToolBar* ContextPreviewItems();

    ProgramStart& m_program;
    trovtest::CScriptedApp& m_app;
    trovtest::ButtonDrag m_drag;
    trovtest::AppearanceDialogUser m_appearance;
    std::unique_ptr<Seams> m_pSeams;
    UINT m_uiMenuChoice = 0;    // what the user takes from the next menu
    std::vector<std::string> m_done;
    int m_nActions = 0;                // the actions whose steps were added
    int m_iAction = -1;                // the action whose steps run now
    std::set<int> m_skippedActions;
    HWND m_hNameDialog = nullptr;
};

} // namespace customize_round_trip
