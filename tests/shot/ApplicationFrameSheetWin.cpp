// The gallery's application frame (the frame of the library's whole-frame
// tests): as made, after it was made very small and large again, and after
// its state was saved, the frame made again and the state loaded.  The
// state goes below a gallery key of the test company, removed afterwards.
#include "tests/shot/GallerySheets.h"

#include "tests/common/ui/ApplicationFrame.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"

namespace {

const char kGalleryCompany[] = "TROVconf Tests\\Gallery application frame";

void RedrawApplication(trovtest::ApplicationFrame& app, const std::function<void(DWORD)>& pump)
{
    app.Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(150);
}

// Paints only what the frame's windows left to be painted: the picture
// shows what a user sees after the change (a part no window invalidated
// keeps its old picture).
void PaintWhatIsPending(trovtest::ApplicationFrame& app, const std::function<void(DWORD)>& pump)
{
    pump(150);
    app.Frame().RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(50);
}

} // namespace

bool ShootApplicationFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    const CString strKey = CString("Software\\") + kGalleryCompany;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strKey);
    bool ok = false;
    {
        trovtest::ApplicationFrame app(kGalleryCompany);
        const CRect rect(40, 40, 840, 640);
        if (app.Make(rect)) {
            RedrawApplication(app, pump);
            photograph("application-frame", app.Frame().m_hWnd);
            app.Frame().SetWindowPos(nullptr, 0, 0, 140, 100, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            pump(100);
            app.Frame().SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            PaintWhatIsPending(app, pump);
            photograph("application-frame-small-and-back", app.Frame().m_hWnd);
            if (app.SaveState()) {
                app.Destroy();
                if (app.Make(rect) && app.LoadState()) {
                    PaintWhatIsPending(app, pump);
                    photograph("application-frame-reloaded", app.Frame().m_hWnd);
                    ok = true;
                }
            }
        }
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strKey);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TROVconf Tests");
    pump(50);
    return ok;
}
