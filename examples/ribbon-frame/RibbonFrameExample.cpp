// The smallest whole program on the window-and-control library: an
// application object, a library frame as its main window, a ribbon of two
// categories whose names carry their key tips, command handlers and an
// update handler.  Click Connect, or press Alt, H, C: the caption counts
// the connections.  Disconnect is greyed until there is one.  Closing the
// frame ends the program.
#include "framework/win/Ole.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <cstdio>
#include <memory>

namespace {

// The program's commands.
constexpr UINT ID_CONNECT = 32770;
constexpr UINT ID_DISCONNECT = 32771;
constexpr UINT ID_REFRESH = 32772;

class CExampleFrame : public CZUDPFrameWnd {
public:
    int m_nConnections = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        // "Name\nKEY": the text after the line break is the key tip. The
        // two 0s are the category's small and large image strips (none).
        auto* pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home\nH", 0, 0);
        CZUDPRibbonPanel* pMachines = pHome->AddPanel("Machines\nZM");
        pMachines->Add(new CZUDPRibbonButton(ID_CONNECT, "Connect\nC"));
        pMachines->Add(new CZUDPRibbonButton(ID_DISCONNECT, "Disconnect\nD"));
        m_wndRibbon.AddCategory(pHome);
        auto* pView = new CZUDPRibbonCategory(&m_wndRibbon, "View\nV", 0, 0);
        pView->AddPanel("List\nZL")->Add(new CZUDPRibbonButton(ID_REFRESH, "Refresh\nR"));
        m_wndRibbon.AddCategory(pView);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(m_wndRibbon.GetCategory(0));
        return 0;
    }

    void OnConnect()
    {
        ++m_nConnections;
        char caption[64];
        std::snprintf(caption, sizeof caption, "Ribbon frame example: %d connection%s", m_nConnections,
                      m_nConnections == 1 ? "" : "s");
        SetWindowText(caption);
    }

    void OnDisconnect()
    {
        m_nConnections = 0;
        SetWindowText("Ribbon frame example");
    }

    void OnRefresh() { Invalidate(); }

    // Asked at every idle step of the application's loop: Disconnect is
    // enabled only while there is a connection.  (A command with no
    // handler at all is greyed.)
    void OnUpdateDisconnect(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nConnections > 0); }

    CZUDPRibbonBar m_wndRibbon;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExampleFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_CONNECT, OnConnect)
    ON_COMMAND(ID_DISCONNECT, OnDisconnect)
    ON_COMMAND(ID_REFRESH, OnRefresh)
    ON_UPDATE_COMMAND_UI(ID_DISCONNECT, OnUpdateDisconnect)
END_MESSAGE_MAP()

class CExampleApp : public CWinApp {
public:
    CExampleApp() : CWinApp("Ribbon frame example") {}

    BOOL InitInstance() override
    {
        // OLE first, on the thread that makes the library's windows.
        if (!AfxOleInit())
            return FALSE;
        // Screen readers see into the ribbon: its elements' names and places.
        g_uiEnvironment.EnableAccessibilitySupport();
        // The frame is made here, not with the application object: the
        // library is started by then.
        m_pFrame.reset(new CExampleFrame);
        if (!m_pFrame->Create(nullptr, "Ribbon frame example", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              CRect(100, 100, 740, 460))) {
            // Why, read right after the call: GetLastError() is the
            // system's reason (1411: no such window class), or, when a
            // window was refused without one, 0 or the error a call in its
            // handler left: an OnCreate answered -1 (a bar's Create
            // failed), a handler threw (the framework records
            // it: AfxGetLastWndProcException() names the class and the
            // message), or Wine loaded no graphics driver for the program
            // (as when it starts while its desktop is not ready; Wine says
            // "no driver could be loaded" with WINEDEBUG=err+winediag).
            char text[96];
            std::snprintf(text, sizeof text, "The main window could not be made (error %lu).", ::GetLastError());
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
            return FALSE;
        }
        m_pMainWnd = m_pFrame.get();
        m_pFrame->ShowWindow(m_nCmdShow);
        m_pFrame->UpdateWindow();
        return TRUE;   // Run pumps messages until the frame is closed
    }

    int ExitInstance() override
    {
        m_pFrame.reset();
        return CWinApp::ExitInstance();
    }

private:
    std::unique_ptr<CExampleFrame> m_pFrame;
};

CExampleApp theApp;

} // namespace
