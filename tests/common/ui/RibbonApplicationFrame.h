#pragma once
// An application's main window built on the ribbon the way a program that
// adopts the library builds it from the public headers: a frame with a
// ribbon bar (application button and menu, four categories of large and
// small buttons, a colour gallery, an undo gallery, a style gallery of 120
// items, an edit, a drop-down button, a quick-access toolbar and a hidden
// context category), an Outlook bar of three pages docked left and a task
// pane of two pages with its navigation toolbar docked right.
//
// The frame runs as the application's main window: keys are posted to the
// window with the focus and go through the thread's pre-translation, and
// the idle step (command states, popups entering their key-tip level)
// runs whenever the queue is empty, as the application's message loop
// does.  The mouse is UserInput (ApplicationFrame.h): hit tests first,
// then what the system sends for the answered code.
#include "framework/String.h"
#include "framework/win/Wnd.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <functional>
#include <memory>
#include <vector>

class CWinApp;
class CZUDPOutlookBar;
class CZUDPTasksPane;
class CZUDPRibbonEdit;
class CZUDPRibbonPaletteButton;
class CZUDPRibbonColorButton;
class CZUDPRibbonUndoButton;

namespace trovtest {

// The application's commands (the frame handles this range).
enum RibbonAppCommand : UINT {
    kRibbonAppFirstCommand = 0x9100,
    kRibbonAppNew = kRibbonAppFirstCommand,
    kRibbonAppOpen,
    kRibbonAppSave,
    kRibbonAppPaste,
    kRibbonAppCut,
    kRibbonAppCopy,
    kRibbonAppBold,
    kRibbonAppItalic,
    kRibbonAppUnderline,
    kRibbonAppFontColour,
    kRibbonAppUndo,
    kRibbonAppStyles,
    kRibbonAppFind,
    kRibbonAppReplace,
    kRibbonAppArrange,
    kRibbonAppBringForward,
    kRibbonAppSendBackward,
    kRibbonAppPicture,
    kRibbonAppTable,
    kRibbonAppChart,
    kRibbonAppShapes,
    kRibbonAppZoom,
    kRibbonAppRuler,
    kRibbonAppGrid,
    kRibbonAppSort,
    kRibbonAppFilter,
    kRibbonAppRefresh,
    kRibbonAppCrop,
    kRibbonAppRotate,
    kRibbonAppLastCommand = 0x91FF,
};

// The frame: handles the application's commands (they stay enabled, or
// take the state updateCommand gives them at the idle step) and records
// each one it runs.
class CRibbonApplicationFrameWnd : public CZUDPFrameWnd {
public:
    std::vector<UINT> commands;
    std::function<void(UINT nID, CCmdUI* pCmdUI)> updateCommand;
    // What the application does once a command ran (after it is recorded),
    // and when the user presses the mouse in its document (the frame's
    // empty area).
    std::function<void(UINT nID)> onCommand;
    std::function<void()> onDocumentPress;
    int CountOf(UINT nID) const;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The ribbon: records the element context menus it is asked for.
class CRibbonApplicationBar : public CZUDPRibbonBar {
public:
    struct ContextMenuRequest {
        HWND hWnd;
        CPoint ptScreen;
        CZUDPBaseRibbonElement* pHit;
    };
    std::vector<ContextMenuRequest> contextMenus;
    BOOL ShowElementContextMenu(CWnd* pWnd, CPoint ptScreen, CZUDPBaseRibbonElement* pHit) override;
};

class RibbonApplicationFrame {
public:
    RibbonApplicationFrame();
    ~RibbonApplicationFrame();
    RibbonApplicationFrame(const RibbonApplicationFrame&) = delete;
    RibbonApplicationFrame& operator=(const RibbonApplicationFrame&) = delete;

    // Builds every window at the screen rectangle, shows the frame active
    // with the focus; false when one could not be made.  The application
    // button is the library's own, or the one given (an application's
    // button of its own class).
    bool Make(const CRect& rect, std::unique_ptr<CZUDPRibbonButton> pMainButton = nullptr);
    void Destroy();
    // Installs another application button on the made bar, as an
    // application that sets its button once its windows exist; the frame
    // keeps it, the one before goes.
    void InstallMainButton(std::unique_ptr<CZUDPRibbonButton> pMainButton);

    // What the application's message loop does with what is queued now:
    // each message through the thread's pre-translation, then the idle
    // step, until nothing more comes.
    void Run();
    // A key pressed and released as the system delivers it: posted to the
    // window with the focus (Alt as a system key), then the loop runs.
    void Key(UINT nVirtualKey);
    // Alt pressed and released alone.
    void Alt();
    // Characters typed (their keys, letters upper-case as the key codes).
    void Type(const char* lpszKeys);
    // Sizes the frame (the layout follows through the loop).
    void Resize(int cx, int cy);
    // An element's rectangle on the screen (its window's client
    // coordinates converted); empty when it has none.
    CRect ScreenRect(CZUDPBaseRibbonElement* pElement) const;

    CRibbonApplicationFrameWnd& Frame() { return *m_pFrame; }
    CRibbonApplicationBar& Ribbon() { return *m_pRibbon; }
    CZUDPRibbonCategory* Category(int i) { return m_pRibbon->GetCategory(i); }
    int ContextCategoryIndex() const { return m_nContextCategory; }
    CZUDPRibbonButton& MainButton() { return *m_pMainButton; }
    CZUDPRibbonEdit& FindEdit() { return *m_pFindEdit; }
    CZUDPRibbonPaletteButton& StyleGallery() { return *m_pStyleGallery; }
    CZUDPRibbonColorButton& ColourGallery() { return *m_pColourGallery; }
    CZUDPRibbonUndoButton& UndoGallery() { return *m_pUndoGallery; }
    CZUDPRibbonButton& ArrangeButton() { return *m_pArrange; }
    // The first element of the ribbon (categories, main category, quick
    // access) with the command; null when none.
    CZUDPBaseRibbonElement* Find(UINT nID, BOOL bVisibleOnly = TRUE);
    CZUDPOutlookBar& Outlook() { return *m_pOutlook; }
    CZUDPTasksPane& TasksPane() { return *m_pTasksPane; }

private:
    std::unique_ptr<CWinApp> m_pApp;
    CRibbonApplicationFrameWnd* m_pFrame = nullptr;  // deleted by Destroy, after its window
    std::unique_ptr<CRibbonApplicationBar> m_pRibbon;
    std::unique_ptr<CZUDPRibbonButton> m_pMainButtonOwned;
    CZUDPRibbonButton* m_pMainButton = nullptr;
    CZUDPRibbonEdit* m_pFindEdit = nullptr;                // owned by their panels
    CZUDPRibbonPaletteButton* m_pStyleGallery = nullptr;
    CZUDPRibbonColorButton* m_pColourGallery = nullptr;
    CZUDPRibbonUndoButton* m_pUndoGallery = nullptr;
    CZUDPRibbonButton* m_pArrange = nullptr;
    int m_nContextCategory = -1;
    std::unique_ptr<CZUDPOutlookBar> m_pOutlook;
    std::vector<std::unique_ptr<CWnd>> m_outlookPages;
    std::unique_ptr<CZUDPTasksPane> m_pTasksPane;
};

} // namespace trovtest
