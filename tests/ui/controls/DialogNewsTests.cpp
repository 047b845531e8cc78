// New system colours and settings, as the system announces them to the
// top-level windows only, reach the controls of a library dialog and of a
// library sheet's page once, as they reach those of a frame; the program's
// main window renews the library's colours and settings.
#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPListCtrl.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/controls/ZUDPPropertySheet.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/SystemBroadcastsWin.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A library list that counts the system's news it hears.
class CNewsHearingList : public CZUDPListCtrl {
public:
    int m_nColours = 0;
    int m_nSettings = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_nColours += message == WM_SYSCOLORCHANGE;
        m_nSettings += message == WM_SETTINGCHANGE;
        return CZUDPListCtrl::WindowProc(message, wParam, lParam);
    }
};

class CNewsPage : public CZUDPPropertyPage {
public:
    CNewsPage() : m_template(WS_CHILD | WS_CAPTION | DS_CONTROL, 200, 120, "List")
    {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_template.Get();
    }

private:
    trovtest::DialogTemplate m_template;
};

// The top-level window that holds the list: a library dialog, a library
// sheet (the list on its page) or a framework frame.
enum class Holder { Dialog, Sheet, Frame };

struct NewsHolder {
    explicit NewsHolder(Holder holder) : dialogTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU, 220, 140, "Dialog")
    {
        switch (holder) {
        case Holder::Dialog:
            if (dialog.CreateIndirect(dialogTemplate.Get()))
                pTopLevel = &dialog;
            pListParent = pTopLevel;
            break;
        case Holder::Sheet:
            sheet.AddPage(&page);
            sheet.SetVisualManagerLook(TRUE);
            if (sheet.Create()) {
                pTopLevel = &sheet;
                pListParent = page.m_hWnd != nullptr ? &page : nullptr;
            }
            break;
        case Holder::Frame:
            if (frame.Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)))
                pTopLevel = &frame;
            pListParent = pTopLevel;
            break;
        }
    }
    ~NewsHolder()
    {
        for (CWnd* pWnd : {static_cast<CWnd*>(&sheet), static_cast<CWnd*>(&dialog), static_cast<CWnd*>(&frame)})
            if (pWnd->m_hWnd != nullptr)
                pWnd->DestroyWindow();
    }
    trovtest::DialogTemplate dialogTemplate;
    CZUDPDialog dialog;
    CNewsPage page;
    CZUDPPropertySheet sheet{"Sheet"};
    CFrameWnd frame;
    CWnd* pTopLevel = nullptr;
    CWnd* pListParent = nullptr;
};

} // namespace

// The list's tint of the sorted column follows its background on new
// system colours; a background set since makes the renewal visible without
// changing the system's colours.  Each list hears each piece of news once
// (a dialog, a sheet and a frame pass it on; the sheet's page is a child
// and does not pass it on again), and only the program's main window
// renews the library's colours and settings.
TEST(DialogNewsTest, ColourAndSettingChangesReachADialogsAndASheetsListOnce)
{
    trovtest::InitFrameworkForTests();
    struct Case {
        const char* what;
        Holder holder;
        bool main;
    } cases[] = {
        {"a dialog, the program's main window", Holder::Dialog, true},
        {"a dialog beside the main window", Holder::Dialog, false},
        {"a sheet's page, the sheet the program's main window", Holder::Sheet, true},
        {"a sheet's page", Holder::Sheet, false},
        {"a frame", Holder::Frame, false},
    };
    constexpr COLORREF kBackground = RGB(200, 100, 50);
    constexpr COLORREF kStaleFace = RGB(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewsHolder holder(c.holder);
        ASSERT_NE(nullptr, holder.pTopLevel);
        ASSERT_NE(nullptr, holder.pListParent);
        CNewsHearingList list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 200, 120), holder.pListParent, 0x101));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        list.SetBkColor(kBackground);
        ASSERT_NE(CZUDPColorArithmetic::MultiplyColorChannels(kBackground, 0.97, 0.97, 0.97),
                  list.GetSortedColumnColor())
            << "the tint is still that of the first background";

        CWinApp app("Dialog news");
        app.m_pMainWnd = c.main ? holder.pTopLevel : nullptr;
        g_uiEnvironment.m_colorBarFace = kStaleFace;
        g_uiEnvironment.m_smallIconWidth = 1;

        ASSERT_TRUE(trovtest::BroadcastSysColorChange());
        ASSERT_TRUE(trovtest::BroadcastSettingChange(SPI_SETNONCLIENTMETRICS));
        trovtest::PumpPending();

        EXPECT_EQ(1, list.m_nColours);
        EXPECT_EQ(1, list.m_nSettings);
        EXPECT_EQ(CZUDPColorArithmetic::MultiplyColorChannels(kBackground, 0.97, 0.97, 0.97),
                  list.GetSortedColumnColor())
            << "the tint was not recomputed";
        if (c.main) {
            EXPECT_EQ(COLORREF(::GetSysColor(COLOR_BTNFACE)), g_uiEnvironment.m_colorBarFace)
                << "the main window renews the library's colours";
            EXPECT_EQ(::GetSystemMetrics(SM_CXSMICON), g_uiEnvironment.m_smallIconWidth)
                << "the main window renews the library's settings";
        } else if (c.holder != Holder::Frame) {
            EXPECT_EQ(kStaleFace, g_uiEnvironment.m_colorBarFace) << "only the main window renews the colours";
            EXPECT_EQ(1, g_uiEnvironment.m_smallIconWidth) << "only the main window renews the settings";
        }
        app.m_pMainWnd = nullptr;
        list.DestroyWindow();
    }
    g_uiEnvironment.UpdateSysColors();
    g_uiEnvironment.ReadSystemSettings();
}
