// The library's windows made, painted and closed on a thread of their own
// (not the gallery's): the ribbon application frame, the application frame
// with docking panes, toolbars, calendar bar and its planner's document in
// front, and a modeless library dialog.  The thread pumps its windows' messages while the
// gallery photographs them, then closes them and ends.
#include "tests/shot/GallerySheets.h"

#include "tests/common/DialogTemplateWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RibbonApplicationFrame.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/planner/ZUDPAppointment.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerView.h"

#include <functional>
#include <thread>

namespace {

// A modeless dialog with a few controls the library restyles.
class CThreadSheetDialog : public CZUDPDialog {
public:
    CThreadSheetDialog() : m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 96, "Made on a thread")
    {
        m_template.AddControl("Button", "Connect", BS_PUSHBUTTON, 8, 8, 56, 14, 1001);
        m_template.AddControl("Button", "Keep the list", BS_AUTOCHECKBOX, 8, 28, 80, 10, 1002);
        m_template.AddControl("Edit", "Press 1", ES_AUTOHSCROLL | WS_BORDER, 8, 44, 80, 12, 1003);
        m_template.AddControl("Button", "Machines", BS_GROUPBOX, 100, 6, 92, 60, 1004);
        m_template.AddControl("Button", "Close", BS_PUSHBUTTON, 136, 74, 56, 14, IDCANCEL);
        SetVisualManagerLook(TRUE, FALSE);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }

private:
    trovtest::DialogTemplate m_template;
};

// Runs make on a thread of its own, which then pumps its messages until
// the window it answered is photographed, closes what it made and ends.
// False when the window could not be made.
bool ShootOnAThread(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump, const char* name,
                    const std::function<HWND(std::function<void()>& close)>& make)
{
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE photographed = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE closed = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND hWnd = nullptr;
    std::thread worker([&] {
        std::function<void()> close;
        hWnd = make(close);
        trovtest::PumpPending();
        ::SetEvent(ready);
        while (hWnd != nullptr &&
               ::MsgWaitForMultipleObjects(1, &photographed, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
            trovtest::PumpPending();
        if (close)
            close();
        ::SetEvent(closed);
    });
    while (::WaitForSingleObject(ready, 0) != WAIT_OBJECT_0)
        pump(10);
    // Painted on its own thread: the gallery's redraw before the picture is
    // sent there and answered by that thread's pump.
    if (hWnd != nullptr)
        photograph(name, hWnd);
    ::SetEvent(photographed);
    // This thread answers what the closing windows send it meanwhile.
    while (::WaitForSingleObject(closed, 0) != WAIT_OBJECT_0)
        pump(10);
    worker.join();
    ::CloseHandle(ready);
    ::CloseHandle(photographed);
    ::CloseHandle(closed);
    return hWnd != nullptr;
}

} // namespace

bool ShootThreadSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    bool made = ShootOnAThread(photograph, pump, "thread-ribbon-frame", [](std::function<void()>& close) -> HWND {
        auto ribbon = std::make_shared<trovtest::RibbonApplicationFrame>();
        if (!ribbon->Make(CRect(40, 40, 1000, 560)))
            return nullptr;
        close = [ribbon] { ribbon->Destroy(); };
        return ribbon->Frame().GetSafeHwnd();
    });
    made &= ShootOnAThread(photograph, pump, "thread-application-frame", [](std::function<void()>& close) -> HWND {
        auto app = std::make_shared<trovtest::ApplicationFrame>("TROVconf Tests\\Gallery thread sheet");
        if (!app->Make(CRect(40, 40, 1000, 680)))
            return nullptr;
        // The planner's document in front, on a day with an appointment.
        CZUDPPlannerManagerCtrl& planner = app->Planner();
        const COleDateTime day(2026, 12, 14, 0, 0, 0);
        auto* pService = new CZUDPAppointment;
        pService->SetInterval(day + COleDateTimeSpan(0, 9, 0, 0), day + COleDateTimeSpan(0, 11, 30, 0));
        pService->SetDescription("Service visit, Press 1");
        planner.SetDate(day, FALSE);
        planner.AddAppointment(pService, TRUE, FALSE);
        if (planner.GetCurrentView() != nullptr)
            planner.GetCurrentView()->AdjustLayout(FALSE);
        app->Frame().MDIActivate(app->Children().back());
        app->Idle();
        close = [app] {
            app->Destroy();
            ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TROVconf Tests\\Gallery thread sheet");
            ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TROVconf Tests");
        };
        return app->Frame().GetSafeHwnd();
    });
    made &= ShootOnAThread(photograph, pump, "thread-modeless-dialog", [](std::function<void()>& close) -> HWND {
        auto dialog = std::make_shared<CThreadSheetDialog>();
        if (!dialog->Make())
            return nullptr;
        dialog->ShowWindow(SW_SHOW);
        close = [dialog] { dialog->DestroyWindow(); };
        return dialog->GetSafeHwnd();
    });
    return made;
}
