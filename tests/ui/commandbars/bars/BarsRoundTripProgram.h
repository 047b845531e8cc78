#pragma once
// The program of the bars round trip, as a program that adopts the library
// makes it: its application object is the workspace (with the context
// menus and the tear-off menus), and its single-document frame, made from
// its resources by LoadFrame, has the library's menu bar (its Format menu
// can be torn off), three toolbars (Standard: plain buttons, a split Paste
// button and a drop-down Insert button; Format: a colour button whose
// palette can be torn off into a colour bar, a combo box and an edit box;
// Tools: more buttons than its row has room for, so that it shows its
// chevron), each with the chevron's menu ("Add or Remove Buttons",
// "Customize..."), an Outlook bar of four pages in the navigation-pane look
// (its page buttons' chevron), a task pane of three pages with its
// navigation toolbar (Back, Forward), and a document window whose context
// menu the right button and the keys open.  Every command has a handler
// that counts its runs; Undo's update handler greys it, Ruler's checks it
// while the ruler shows, and the others enable their commands unless the
// program disabled them.  A right click on a bar (a floating bar's caption
// among them) shows the bars menu.  A start of the program loads what the
// last close saved, below a registry key of the test's.
//
// The program does things of its own, on its own timer, whatever the user
// is doing then (a menu, a list or a drag open): it removes a page of the
// task pane or of the Outlook bar (and does not make it again at its next
// start), hides or shows the task pane or the Outlook bar, disables or
// enables a command (and keeps it so at its next start: the pages and the
// commands in values of its own), gives Insert another menu (and back;
// the toolbar's saved state keeps it), or closes its document and makes a
// new one (a new document window, which takes the keys when the old one
// had them).
//
// What a start shows the user of the arrangement the user makes and the
// program keeps is recorded as fields (SeenRecord): each toolbar's and
// torn-off bar's place (docked or floating, its rectangle) and the buttons
// it shows, the Outlook bar's pages in order, its page shown and how many
// page buttons it stacks, and the task pane's pages and the page it shows.
// What a close saved is the values below the key.
#include "framework/ScopedValue.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/SeededSequence.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPTasksPane.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CZUDPColorMenuButton;
class CZUDPToolbarComboBoxButton;
class CZUDPToolbarEditBoxButton;
class CZUDPToolbarMenuButton;

namespace bars_round_trip {

// The program's bars.
constexpr UINT kMenuBarId = 0xE800 + 40;
constexpr UINT kStandardBarId = 0xE800 + 41;
constexpr UINT kFormatBarId = 0xE800 + 42;
constexpr UINT kToolsBarId = 0xE800 + 43;
constexpr UINT kOutlookBarId = 0x7600;
constexpr UINT kFirstOutlookPageId = 0x7610;
constexpr UINT kTasksPaneId = 0x7620;
// The ids the tear-off menus' bars get.
constexpr UINT kFirstTearOffId = 0xE800 + 60;
constexpr UINT kLastTearOffId = 0xE800 + 69;

// The Outlook bar's pages and the task pane's, in the order the program
// makes them.
constexpr const char* kOutlookPages[] = {"Mail", "Calendar", "Contacts", "Notes"};
constexpr const char* kTaskPages[] = {"Getting Started", "Search Results", "Details"};

// A window of the program that keeps the letters typed into it.
class CBarsTypedWnd : public CWnd {
    DECLARE_DYNAMIC(CBarsTypedWnd)

public:
    // The letters typed since the last Take.
    std::string TakeTyped();

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    std::string m_typed;
};

// The document window: it takes the focus when clicked, and its context
// menu opens where the right button went up, or, from the keys, at its
// top left corner.
class CBarsView : public CBarsTypedWnd {
public:
    BOOL Make(CWnd* pParent);

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The program's main frame.
class CBarsFrame : public CZUDPFrameWnd {
public:
    CZUDPMenuBar& MenuBar() { return m_menuBar; }
    CZUDPToolBar& Standard() { return m_standard; }
    CZUDPToolBar& Format() { return m_format; }
    CZUDPToolBar& Tools() { return m_tools; }
    CZUDPOutlookBar& Outlook() { return m_outlook; }
    CZUDPTasksPane& Tasks() { return m_tasks; }
    CBarsView& View() { return m_view; }
    // The Outlook bar's page windows, in the order of kOutlookPages.
    CBarsTypedWnd& OutlookPage(int iPage) { return *m_outlookPages[size_t(iPage)]; }
    // Standard, Format, Tools.
    std::vector<CZUDPToolBar*> ToolBars();
    // The bars the user tore off menus and palettes into, by id.
    std::vector<CZUDPToolBar*> TornOffBars();

    // The button of the command on the bar (the first), null when none.
    static CZUDPToolbarButton* ButtonOf(CZUDPToolBar& bar, UINT nID);
    CZUDPToolbarMenuButton* PasteButton();
    CZUDPToolbarMenuButton* InsertButton();
    CZUDPColorMenuButton* ColourButton();
    CZUDPToolbarComboBoxButton* ZoomBox();
    CZUDPToolbarEditBoxButton* FindBox();

    // How often each command ran, by id; the commands in the order they
    // ran since the last Take.
    int Runs(UINT nID) const;
    std::vector<UINT> TakeCommands();
    BOOL RulerShown() const { return m_bRuler; }

    // What the program does on its own timer.
    enum class Event {
        kRemoveTaskPage,     // the page named
        kRemoveOutlookPage,  // the page named
        kToggleTaskPane,     // hidden when it shows, else shown
        kToggleOutlook,
        kToggleCommand,      // disabled when it is enabled, else enabled
        kReplaceInsertMenu,  // the other menu, or back
        kNewDocument,        // the document window closed, a new one made
    };
    // The event is done at the timer's next tick; EventsDone counts those
    // done.
    void PlanEvent(Event event, UINT nID = 0, const std::string& page = "");
    int EventsDone() const { return m_nEventsDone; }
    // Whether the program disabled the command.
    bool Disabled(UINT nID) const;
    // Whether Insert has the other menu now (the program's, or the one a
    // start loaded with the toolbar).
    bool InsertMenuReplaced();
    // The task pane's pages and the Outlook bar's, by name, in order.
    std::vector<std::string> TaskPageNames();
    std::vector<std::string> OutlookPageNames();
    // The key below HKEY_CURRENT_USER\Software of the program's own
    // values (the pages it removed); set before the frame is made.
    void SetCompany(const CString& company) { m_company = company; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSetFocus(CWnd* pOldWnd);
    void OnTimer(UINT_PTR nIDEvent);
    void OnCommandRan(UINT nID);
    void OnZoomChosen();
    void OnUpdateUndo(CCmdUI* pCmdUI);
    void OnUpdateRuler(CCmdUI* pCmdUI);
    void OnUpdateCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    bool MakeToolBars();
    bool MakeOutlookBar();
    bool MakeTasksPane();
    void DoEvent();
    // The pages the program removed, its own value ("Task pages" or
    // "Outlook pages"), names separated by ';'.
    std::vector<std::string> RemovedPages(const char* value) const;
    void NoteRemovedPage(const char* value, const std::string& page);
    // The program's own values, below the company key's "Bars program".
    std::string ProgramValue(const char* value) const;
    void SetProgramValue(const char* value, const std::string& text);

    CZUDPMenuBar m_menuBar;
    CZUDPToolBar m_standard;
    CZUDPToolBar m_format;
    CZUDPToolBar m_tools;
    CZUDPOutlookBar m_outlook;
    std::vector<std::unique_ptr<CBarsTypedWnd>> m_outlookPages;
    CZUDPTasksPane m_tasks;
    CBarsView m_view;
    std::map<UINT, int> m_runs;
    std::vector<UINT> m_commands;
    BOOL m_bRuler = FALSE;
    CString m_company;
    Event m_event = Event::kNewDocument;
    UINT m_nEventId = 0;
    std::string m_eventPage;
    int m_nEventsDone = 0;
    std::vector<UINT> m_disabled;
};

// The library-wide options and state a start of the program begins with,
// as a process starts with them (what the load reads comes on top); the
// test's end puts back what it found.
class LibraryAtStart {
public:
    LibraryAtStart();
    ~LibraryAtStart();
    void Apply();

private:
    ScopedValue<int> m_animation;
    ScopedValue<BOOL> m_shadows;
    ScopedValue<BOOL> m_personalized;
    ScopedValue<BOOL> m_customize;
    ScopedValue<BOOL> m_tooltips;
};

// One start of the program.
class ProgramStart {
public:
    explicit ProgramStart(const CString& company);
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // Makes the application object's managers and the frame (which loads
    // what the last close saved) and shows it; false (and why) when it
    // fails.
    bool Start(std::string& whyNot);

    trovtest::CWorkspaceApp app;
    CBarsFrame frame;

private:
    CString m_company;
};

// What the start shows of the arrangement.
trovtest::SeenRecord RecordOf(CBarsFrame& frame);

// What a close saved: every value below the company key, its key named
// below it ("...\Workspace\...").
std::vector<trovtest::RegistryValue> SavedState(const CString& company);

// A bar's name as the user reads it: its window text.
std::string NameOf(const CWnd& bar);

} // namespace bars_round_trip
