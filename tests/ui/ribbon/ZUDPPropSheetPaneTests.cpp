// The property sheet's Outlook-bar look: one large button per page in a
// button pane, the pages reached by a click on their buttons, the active
// page's button shown pressed, and the sheet widened for the bar.
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/controls/ZUDPPropertySheet.h"

#include "tests/common/DialogTemplateWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/ribbon/OutlookBarTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CPaneTestPage : public CZUDPPropertyPage {
public:
    explicit CPaneTestPage(const char* title) : m_template(WS_CHILD | WS_CAPTION | DS_CONTROL, 160, 80, title)
    {
        m_template.AddControl("Button", "Option", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 80, 10, 3001);
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_template.Get();
    }

private:
    trovtest::DialogTemplate m_template;
};

struct PaneSheet {
    explicit PaneSheet(int look) : sheet("Options")
    {
        for (const char* title : {"General", "Network", "Display"})
            pages.push_back(std::make_unique<CPaneTestPage>(title));
        sheet.SetLook(look, 120);
        for (auto& page : pages)
            sheet.AddPage(page.get());
        sheet.SetVisualManagerLook(TRUE);
    }
    ~PaneSheet()
    {
        if (sheet.m_hWnd != nullptr)
            sheet.DestroyWindow();
        trovtest::OutlookBarSite::Pump();
    }
    std::vector<std::unique_ptr<CPaneTestPage>> pages;
    CZUDPPropertySheet sheet;
};

} // namespace

TEST(PropSheetPaneTest, TheOutlookLookHasOneButtonPerPageAndFollowsThePagesBothWays)
{
    trovtest::InitFrameworkForTests();
    PaneSheet plain(CZUDPPropertySheet::PropSheetLook_Tabs);
    ASSERT_TRUE(plain.sheet.Create());
    CRect rectPlain;
    plain.sheet.GetWindowRect(&rectPlain);

    PaneSheet f(CZUDPPropertySheet::PropSheetLook_OutlookBar);
    ASSERT_TRUE(f.sheet.Create());
    ASSERT_EQ(&f.sheet.GetNavigationBar(), f.sheet.GetNavigationControl());
    CZUDPPropSheetPane& pane = f.sheet.GetNavigationPane();
    ASSERT_EQ(3, pane.GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pane.GetButtonAt(i)->IsKindOf(RUNTIME_CLASS(CZUDPOutlookButton))) << i;
    EXPECT_EQ(CString("Network"), pane.GetButtonAt(1)->text);

    // The sheet is wider by the bar, which stands left of the pages.
    CRect rect;
    f.sheet.GetWindowRect(&rect);
    EXPECT_EQ(rectPlain.Width() + 120, rect.Width());
    CRect rectBar;
    f.sheet.GetNavigationBar().GetWindowRect(&rectBar);
    f.sheet.ScreenToClient(&rectBar);
    CRect rectPage;
    f.pages[0]->GetWindowRect(&rectPage);
    f.sheet.ScreenToClient(&rectPage);
    EXPECT_LE(rectBar.right, 120);
    EXPECT_GE(rectPage.left, 120);
    EXPECT_GT(rectBar.Height(), 0);

    // The sheet activates a page: its button shows pressed, the old one
    // not.
    auto checked = [&](int i) { return (pane.GetButtonAt(i)->style & TBBS_CHECKED) != 0; };
    ASSERT_TRUE(f.sheet.SetActivePage(2));
    trovtest::OutlookBarSite::Pump();
    EXPECT_TRUE(checked(2));
    EXPECT_FALSE(checked(0));

    // A click on a button activates its page.
    const CRect rectButton = pane.GetButtonAt(1)->Rect();
    ASSERT_FALSE(rectButton.IsRectEmpty());
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rectButton.CenterPoint().x, rectButton.CenterPoint().y));
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rectButton.CenterPoint().x, rectButton.CenterPoint().y));
    trovtest::OutlookBarSite::Pump();
    EXPECT_EQ(1, f.sheet.GetActiveIndex());
    EXPECT_TRUE(checked(1));
    EXPECT_FALSE(checked(2));
}
