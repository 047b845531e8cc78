#pragma once
// The program of the customization round trip, as a program that adopts
// the library makes it: its application object is the workspace (with the
// keyboard manager), its one document type has a menu and keys of its
// own, and its MDI main frame, made from its resources by LoadFrame, has
// the library's menu bar, two toolbars ("Standard" and "Edit"), room for
// the user's own toolbars, and opens the customization sheet from its Help
// menu.  It registers two context menus, and its menus show recently used
// commands first (it names the commands they always show).  The user's
// button images come from a file of the program's.  A start of the program
// loads what the last close saved, below a registry key of the test's.
//
// What a start shows the user is recorded as lines of text: the library's
// menu and toolbar options, every toolbar of the frame with its buttons'
// commands, texts and images, the menu bar's titles and items for the
// frame's menu (no document open) and the document type's (a document
// open), each item marked when the short menus hide it, the context menus'
// items, the key tables of the frame and of the document type, and the
// user's images.  What a close saved is the values below the key and the
// bytes of the user-image file.
#include "framework/ScopedValue.h"
#include "framework/String.h"
#include "framework/win/DocTemplate.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CZUDPMenuBar;
class CZUDPToolBar;
class CZUDPToolbarCustomize;

namespace customize_round_trip {

// The program's bars.
constexpr UINT kMenuBarId = 0xE800 + 20;
constexpr UINT kStandardBarId = 0xE800 + 21;
constexpr UINT kEditBarId = 0xE800 + 22;
// The ids the user's own toolbars get.
constexpr UINT kFirstUserBarId = 0xE900 - 40;
constexpr UINT kLastUserBarId = 0xE900 - 31;
// The context menus the program registers, by name.
constexpr const char* kContextMenuNames[] = {"Event", "Log"};

// A document of the program's document type in a child window of the
// frame, which takes the type's menu and keys as a new document window
// does.  It leaves its type when its window goes.
class CEventLogChild : public CZUDPMDIChildWnd {
public:
    bool Open(CMultiDocTemplate& docTemplate, CZUDPMDIFrameWnd& frame);

protected:
    void PostNcDestroy() override;

private:
    CDocument m_doc;
    CView m_view;
};

// The program's main frame.
class CRoundTripFrame : public CZUDPMDIFrameWnd {
public:
    CRoundTripFrame();

    CZUDPMenuBar& MenuBar() { return *m_pMenuBar; }
    CZUDPToolBar& Standard() { return *m_pStandard; }
    CZUDPToolBar& Edit() { return *m_pEdit; }
    // Standard, Edit, then the user's toolbars by id.
    std::vector<CZUDPToolBar*> ToolBars();
    // The open documents' windows, the active one last.
    std::vector<CEventLogChild*> Documents();
    // The customization sheet open on this frame, or null.
    CZUDPToolbarCustomize* Sheet() const;
    // Every menu the frame and its bar have held, for the menu snapshots
    // to be let go at the program's end.
    std::vector<HMENU> MenusHeld();

    CMultiDocTemplate* m_pDocTemplate = nullptr;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // File > New: a new document of the type.
    void OnNewDocument();
    // The program's other commands run and do nothing the test sees (they
    // are enabled, and each use counts for the short menus).
    void OnCommandThatDoesNothing() {}
    // Help > Customize...: the customization sheet, beside the frame.
    void OnCustomize();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CZUDPMenuBar> m_pMenuBar;
    std::unique_ptr<CZUDPToolBar> m_pStandard;
    std::unique_ptr<CZUDPToolBar> m_pEdit;
    std::vector<std::unique_ptr<CEventLogChild>> m_documents;
    std::vector<HMENU> m_menusSeen;
};

// The library-wide options as a process starts with them: each start of
// the program begins from them (what the load reads comes on top), and
// the test's end puts back what it found.
class LibraryAtProcessStart {
public:
    LibraryAtProcessStart();
    ~LibraryAtProcessStart();
    void Apply();

private:
    ScopedValue<int> m_animation;
    ScopedValue<BOOL> m_shadows;
    ScopedValue<BOOL> m_tooltips;
    ScopedValue<BOOL> m_shortcutKeys;
    ScopedValue<BOOL> m_largeIcons;
    ScopedValue<BOOL> m_personalized;
    ScopedValue<BOOL> m_showAllAfterDelay;
    ScopedValue<BOOL> m_customize;
    ScopedValue<CZUDPToolBarImages*> m_userImages;
    ScopedValue<CPoint> m_contextPreviewAt;
    std::vector<UINT> m_coreCommands;
};

// The program's application object.  It notes, as the close saves, which
// menu the menu bar shows: the docked bars' places the close saves follow
// the bar's height, which follows the menu it shows (a button with an
// image dropped on one menu makes the bar taller while that menu shows).
// A close with the customization sheet open ends the sheet first, and the
// bar goes back to the menu the frame shows then: the menu it showed just
// before the close is not the one the close saved with.
class CRoundTripApp : public trovtest::CWorkspaceApp {
public:
    CRoundTripApp(const CString& company, CRoundTripFrame& frame) : CWorkspaceApp(company), m_frame(frame) {}

    enum class MenuAtSave { NotSaved, Frames, DocumentTypes };
    MenuAtSave MenuShownAtSave() const { return m_menuAtSave; }

protected:
    void OnBeforeSaveState() override;

private:
    CRoundTripFrame& m_frame;
    MenuAtSave m_menuAtSave = MenuAtSave::NotSaved;
};

// One start of the program.
class ProgramStart {
public:
    ProgramStart(const CString& company, const std::string& userImagesPath);
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // Makes the application object's managers and document type, loads
    // the user's images and the frame; false (and why) when it fails.
    bool Start(std::string& whyNot);
    // The menus to let go when the program ends; taken as it closes.
    void NoteMenusHeld() { m_menusHeld = frame.MenusHeld(); }

    CRoundTripApp app;  // made first, as a program's; it is given the frame only to look at as the close saves
    CRoundTripFrame frame;
    CZUDPToolBarImages userImages;

private:
    std::string m_userImagesPath;
    std::vector<HMENU> m_menusHeld;
};

using Record = std::vector<std::string>;

// What the start shows with the sheet closed and no document open: the
// options, the toolbars, the frame's menu on the bar, the keys and the
// user images.  The document type's menu, then the context menus, are
// recorded by RecordDocumentMenu once a document is open.
void RecordWithoutDocuments(ProgramStart& program, Record& record);
void RecordDocumentMenu(ProgramStart& program, Record& record);
// The same with the customization sheet open, as the user sees it: the
// Menu page's choices of animation and shadows, and on the bar the menu
// the page shows; the other menu as the bar would show it; the context menu
// the page shows as its preview shows it.
void RecordWithTheSheetOpen(ProgramStart& program, Record& record);

// The lines of the first record that differ from the second, in words.
std::vector<std::string> Differences(const Record& first, const Record& second, const std::string& firstName,
                                     const std::string& secondName);

// What a close saved: each value below the key (by its path, name and
// type) with its bytes in hex, and the user-image file's bytes.
using SavedBytes = std::map<std::string, std::string>;
SavedBytes SavedState(const CString& keyPath, const std::string& userImagesPath);
// The values that differ, by name, with where their bytes first differ.
std::vector<std::string> SavedDifferences(const SavedBytes& first, const SavedBytes& second,
                                          const std::string& firstName, const std::string& secondName);

// A user-image file of two images, as the program ships it.
std::string ShippedUserImages();

} // namespace customize_round_trip
