// The Menu page: the menu bar shows the menu chosen on the page and goes
// back to its own when the page closes, resets ask first, a context menu
// preview stays where the user left it, the animation option, and a bar
// destroyed while the page is open.
#include "framework/ScopedValue.h"
#include "framework/Seam.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "res/ui/customize.h"
#include "tests/ui/commandbars/customize/CustomizePagesTestResources.h"
#include "tests/ui/commandbars/customize/CustomizePagesTestSupport.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/customize/ZUDPMenuPage.h"
#include "ui/commandbars/customize/ZUDPToolbarsPage.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class CMenuResetFrame : public CZUDPMDIFrameWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> resets;
    std::function<void()> onReset;       // what the program does on a reset
    std::function<void()> onMenuUpdate;  // what it does on the frame's menu update

    void OnUpdateFrameMenu(HMENU hMenuAlt) override
    {
        CZUDPMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
        if (onMenuUpdate)
            onMenuUpdate();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ZUDTOOLBAR_RESETMENU || message == ZUDTOOLBAR_RESETCONTEXTMENU) {
            resets.push_back({message, wParam});
            if (onReset)
                onReset();
            return 0;
        }
        return CZUDPMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class MenuPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        m_template = new CMultiDocTemplate(IDR_TEST_DOC_MENU);
        m_app.AddDocTemplate(m_template);
        ASSERT_NE(nullptr, m_template->m_hMenuShared);
        ASSERT_TRUE(m_frame.Create(nullptr, "Menu page test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 400), nullptr,
                                   MAKEINTRESOURCEA(IDR_TEST_MAIN_MENU)));
        m_frame.m_nIDResource = IDR_TEST_MAIN_MENU;
        ASSERT_TRUE(MakeBar());
        m_app.m_pMainWnd = &m_frame;
        m_contextMenus.AddMenu("Machine", IDR_TEST_CONTEXT_MENU);
        m_host.flags = 0x001 | 0x008;
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;  // destroying the main window would end the thread's loop
        m_sheet.DestroyWindow();
        m_page.reset();
        if (m_bar)
            m_bar->DestroyWindow();
        m_frame.DestroyWindow();
    }
    void Open(BOOL bAutoSet = TRUE)
    {
        m_page = std::make_unique<CZUDPMenuPage>(&m_frame, bAutoSet);
        m_page->SetCustomizeHost(&m_host);
        m_sheet.AddPage(m_page.get());
        ASSERT_TRUE(m_sheet.Open());
    }
    // The program's menu bar, made from the frame's menu.
    bool MakeBar()
    {
        m_bar = std::make_unique<CZUDPMenuBar>();
        if (!m_bar->CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1))
            return false;
        m_bar->SetWindowPos(nullptr, 0, 0, 640, 24, SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    // Once a reset whose program ended the bar is over, the menu it
    // replaced and the one it loaded are each destroyed or kept by the
    // frame or the document type.
    void ExpectNoMenuLeftToNoOne(HMENU hReplaced, HMENU hLoaded)
    {
        const struct {
            const char* what;
            HMENU hMenu;
        } menus[] = {{"the menu the reset replaced", hReplaced}, {"the menu the reset loaded", hLoaded}};
        for (const auto& m : menus) {
            const bool kept = m.hMenu == m_frame.m_hMenuDefault || m.hMenu == m_template->m_hMenuShared;
            EXPECT_TRUE(kept || !::IsMenu(m.hMenu)) << m.what << " is left to no one";
        }
    }
    int Item(CComboBox& combo, const char* text) { return combo.FindStringExact(-1, text); }
    // The bar's first title.
    CString FirstTitle() const { return m_bar->GetCount() > 0 ? m_bar->GetButtonAt(0)->text : CString(); }

    ScopedValue<int> m_animation{g_menuAnimation, 0};
    ScopedValue<BOOL> m_shadows{g_menuShadows};
    CWinApp m_app{"MenuPage"};
    CMultiDocTemplate* m_template = nullptr;   // owned by the application
    CMenuResetFrame m_frame;
    std::unique_ptr<CZUDPMenuBar> m_bar;
    CZUDPContextMenuManager m_contextMenus;
    trovtest::TestCustomizeHost m_host;
    trovtest::TestSheet m_sheet;
    std::unique_ptr<CZUDPMenuPage> m_page;
};

TEST_F(MenuPageTest, TheBarShowsTheMenuChosenAndGoesBackWhenThePageCloses)
{
    Open();
    ASSERT_EQ(2, m_page->m_wndMenuesList.GetCount());
    const int iDoc = Item(m_page->m_wndMenuesList, "Machine list");
    const int iDefault = Item(m_page->m_wndMenuesList, "Default Menu");
    ASSERT_GE(iDoc, 0);
    ASSERT_GE(iDefault, 0);
    EXPECT_EQ(iDefault, m_page->m_wndMenuesList.GetCurSel());
    HMENU hDefault = m_bar->GetDefaultMenu();
    EXPECT_EQ(hDefault, m_page->GetCurrentMenu());

    trovtest::SelectComboItem(m_page->m_wndMenuesList, iDoc);
    EXPECT_EQ(m_template->m_hMenuShared, m_bar->GetMenu());
    EXPECT_EQ(m_template->m_hMenuShared, m_page->GetSelectedMenu());
    CString description;
    m_page->GetDlgItem(16506)->GetWindowText(description);
    EXPECT_STREQ("Machine list file", description);

    m_sheet.DestroyWindow();
    EXPECT_EQ(hDefault, m_bar->GetMenu());
}

TEST_F(MenuPageTest, WithoutTemplatesOnlyTheDefaultMenuIsOffered)
{
    Open(FALSE);
    ASSERT_EQ(1, m_page->m_wndMenuesList.GetCount());
    EXPECT_EQ(0, m_page->m_wndMenuesList.GetCurSel());
    CString description;
    m_page->GetDlgItem(16506)->GetWindowText(description);
    EXPECT_STREQ("Default application menu. Appears when no documents are open.", description);
}

TEST_F(MenuPageTest, AFrameWithoutAMenuBarCannotCustomizeMenus)
{
    m_bar->DestroyWindow();
    m_bar.reset();
    Open();
    EXPECT_FALSE(m_page->m_wndMenuesList.IsWindowEnabled());
    EXPECT_FALSE(m_page->GetDlgItem(16624)->IsWindowEnabled());
    CString description;
    m_page->GetDlgItem(16506)->GetWindowText(description);
    EXPECT_STREQ("Can't customize menues!", description);
}

TEST_F(MenuPageTest, ADestroyedBarIsForgottenAndNeverTouched)
{
    Open();
    ASSERT_EQ(m_bar.get(), m_page->GetMenuBar());
    m_bar->DestroyWindow();
    m_bar.reset();   // the object is gone, its memory free
    EXPECT_EQ(nullptr, m_page->GetMenuBar());
    // Every use of the bar after that is skipped, closing the page too.
    trovtest::SelectComboItem(m_page->m_wndMenuesList, 0);
    int asked = 0;
    ScopedSeam box(g_frameworkSeams.messageBox, [&](HWND, const char*, const char*, UINT) {
        ++asked;
        return IDYES;
    });
    trovtest::Click(*m_page->GetDlgItem(16624));
    EXPECT_EQ(0, asked);
    m_sheet.DestroyWindow();
}

TEST_F(MenuPageTest, ResetAsksFirstThenReloadsTheDocumentMenu)
{
    Open();
    const int iDoc = Item(m_page->m_wndMenuesList, "Machine list");
    trovtest::SelectComboItem(m_page->m_wndMenuesList, iDoc);
    HMENU hOld = m_template->m_hMenuShared;
    int answer = IDNO;
    CString prompt;
    ScopedSeam box(g_frameworkSeams.messageBox, [&](HWND, const char* text, const char*, UINT) {
        prompt = text;
        return answer;
    });
    trovtest::Click(*m_page->GetDlgItem(16624));
    EXPECT_STREQ("All your changes will be lost! Do you really want to reset the menu 'Machine list'?", prompt);
    EXPECT_EQ(hOld, m_template->m_hMenuShared);
    EXPECT_TRUE(m_frame.resets.empty());

    answer = IDYES;
    trovtest::Click(*m_page->GetDlgItem(16624));
    EXPECT_NE(hOld, m_template->m_hMenuShared);
    EXPECT_FALSE(::IsMenu(hOld));
    ASSERT_EQ(1u, m_frame.resets.size());
    EXPECT_EQ(UINT(ZUDTOOLBAR_RESETMENU), m_frame.resets[0].first);
    EXPECT_EQ(WPARAM(IDR_TEST_DOC_MENU), m_frame.resets[0].second);
}

// A program that ends its menu bar when told of a Reset (to make it again
// from the reloaded menu), or on the frame's menu update that follows: the
// page goes on without the bar, touching nothing of it, for either menu;
// and once the page is gone, the menu the reset loaded and the one it
// replaced are each destroyed or kept by the frame or the document type,
// none left to no one.
TEST_F(MenuPageTest, AResetWhoseProgramEndsTheMenuBarLeavesTheBarAloneAndNoMenuToNoOne)
{
    struct Case {
        const char* item;
        bool onMenuUpdate;  // the bar ends on the frame's menu update, not on the notice
    } cases[] = {
        {"Machine list", false},
        {"Default Menu", false},
        {"Machine list", true},
        {"Default Menu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.onMenuUpdate ? ", the bar ended on the frame's menu update"
                                                           : ", the bar ended on the notice"));
        if (!m_bar) {
            // The program makes its bar again from the frame's menu.
            ::SetMenu(m_frame.GetSafeHwnd(), m_frame.m_hMenuDefault);
            ASSERT_TRUE(MakeBar());
        }
        const bool bDefault = std::string(c.item) == "Default Menu";
        const HMENU hReplaced = bDefault ? m_bar->GetDefaultMenu() : m_template->m_hMenuShared;
        ASSERT_TRUE(::IsMenu(hReplaced));
        HMENU hLoaded = nullptr;
        {
            CZUDPMenuPage page(&m_frame, TRUE);
            page.SetCustomizeHost(&m_host);
            trovtest::TestSheet sheet;
            sheet.AddPage(&page);
            ASSERT_TRUE(sheet.Open());
            trovtest::SelectComboItem(page.m_wndMenuesList, Item(page.m_wndMenuesList, c.item));
            auto endBar = [this] {
                m_frame.onMenuUpdate = nullptr;
                m_bar->DestroyWindow();
                m_bar.reset();
            };
            m_frame.onReset = [&] {
                hLoaded = m_bar->GetMenu();
                if (!c.onMenuUpdate)
                    endBar();
            };
            if (c.onMenuUpdate)
                m_frame.onMenuUpdate = endBar;
            ScopedSeam box(g_frameworkSeams.messageBox, [](HWND, const char*, const char*, UINT) { return IDYES; });
            trovtest::Click(*page.GetDlgItem(16624));
            m_frame.onReset = nullptr;
            m_frame.onMenuUpdate = nullptr;
            ASSERT_FALSE(m_bar) << "the program did not end its bar";
            EXPECT_EQ(nullptr, page.GetMenuBar());
            sheet.DestroyWindow();
        }
        ASSERT_NE(nullptr, hLoaded);
        ASSERT_NE(hReplaced, hLoaded);
        ExpectNoMenuLeftToNoOne(hReplaced, hLoaded);
    }
}

// The Toolbars page's Reset of the menu bar, whose program ends the bar
// when told that the document type's menu, or the default one, was
// reloaded: the reset goes on without the bar, touching nothing of it; the
// menu it loaded and the one it replaced are each destroyed or kept by the
// frame or the document type once the page is gone.
TEST_F(MenuPageTest, AToolbarsPageResetWhoseProgramEndsTheMenuBarLeavesNoMenuToNoOne)
{
    struct Case {
        const char* what;
        WPARAM endOn;  // the menu whose reload notice ends the bar
    } cases[] = {
        {"the bar ended on the document type's menu", IDR_TEST_DOC_MENU},
        {"the bar ended on the default menu", IDR_TEST_MAIN_MENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!m_bar) {
            ::SetMenu(m_frame.GetSafeHwnd(), m_frame.m_hMenuDefault);
            ASSERT_TRUE(MakeBar());
        }
        const HMENU hReplaced =
            c.endOn == IDR_TEST_DOC_MENU ? m_template->m_hMenuShared : m_bar->GetDefaultMenu();
        ASSERT_TRUE(::IsMenu(hReplaced));
        HMENU hLoaded = nullptr;
        {
            CZUDPToolbarsPage page(&m_frame);
            trovtest::TestSheet sheet;
            sheet.AddPage(&page);
            ASSERT_TRUE(sheet.Open());
            CZUDPExCheckList& list = page.GetToolbarList();
            int iBar = -1;
            for (int i = 0; i < list.GetCount(); ++i)
                if (HWND(list.GetItemData(i)) == m_bar->GetSafeHwnd())
                    iBar = i;
            ASSERT_GE(iBar, 0) << "the menu bar is listed";
            trovtest::SelectListItem(list, iBar);
            ASSERT_EQ(m_bar.get(), page.GetSelectedToolbar());
            m_frame.onReset = [&] {
                if (m_frame.resets.back().second != c.endOn || !m_bar)
                    return;
                hLoaded = m_bar->GetMenu();
                m_bar->DestroyWindow();
                m_bar.reset();
            };
            ScopedSeam box(g_frameworkSeams.messageBox, [](HWND, const char*, const char*, UINT) { return IDYES; });
            trovtest::Click(*page.GetDlgItem(IDC_ZUDP_TOOLBARS_RESET));
            m_frame.onReset = nullptr;
            ASSERT_FALSE(m_bar) << "the program did not end its bar";
            EXPECT_EQ(nullptr, page.GetSelectedToolbar());
            sheet.DestroyWindow();
        }
        ASSERT_NE(nullptr, hLoaded);
        ASSERT_NE(hReplaced, hLoaded);
        ExpectNoMenuLeftToNoOne(hReplaced, hLoaded);
    }
}

// A Reset of the default menu gives the bar, the frame and the frame's
// implementation the reloaded menu, and destroys the old one: the frame's
// implementation kept the destroyed menu as the frame's own, to show when
// the frame has no other.
TEST_F(MenuPageTest, ResetOfTheDefaultMenuGivesTheFrameTheReloadedMenu)
{
    Open();
    HMENU hOld = m_bar->GetDefaultMenu();
    ASSERT_EQ(hOld, m_frame.GetFrameImpl().m_hDefaultMenu);
    ASSERT_EQ(Item(m_page->m_wndMenuesList, "Default Menu"), m_page->m_wndMenuesList.GetCurSel());
    ScopedSeam box(g_frameworkSeams.messageBox, [](HWND, const char*, const char*, UINT) { return IDYES; });
    trovtest::Click(*m_page->GetDlgItem(16624));

    HMENU hNew = m_bar->GetDefaultMenu();
    EXPECT_NE(hOld, hNew);
    EXPECT_TRUE(::IsMenu(hNew));
    EXPECT_FALSE(::IsMenu(hOld)) << "the old menu is destroyed";
    EXPECT_EQ(hNew, m_frame.m_hMenuDefault);
    EXPECT_EQ(hNew, m_frame.GetFrameImpl().m_hDefaultMenu);
    EXPECT_EQ(hNew, m_bar->GetMenu());
    m_sheet.DestroyWindow();
    EXPECT_EQ(hNew, m_bar->GetMenu()) << "the frame shows its reloaded menu when the page closes";
}

TEST_F(MenuPageTest, AContextPreviewOpensAndKeepsItsPosition)
{
    CZUDPMenuPage::ContextMenuPosition() = CPoint(100, 100);
    Open();
    ASSERT_EQ(2, m_page->m_wndContextMenus.GetCount());
    EXPECT_TRUE(m_page->m_wndContextMenus.IsWindowEnabled());
    const int iMachine = Item(m_page->m_wndContextMenus, "Machine");
    trovtest::SelectComboItem(m_page->m_wndContextMenus, iMachine);
    CZUDPPopupMenu* pPopup = m_page->GetContextMenu();
    ASSERT_NE(nullptr, pPopup);
    EXPECT_TRUE(m_page->m_wndResetMenuButton.IsWindowEnabled());
    CRect rect;
    pPopup->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(100, 100), rect.TopLeft());
    EXPECT_EQ(2, pPopup->GetMenuBar()->GetCount());

    // The user moves it and closes it: the next preview opens there.
    pPopup->SetWindowPos(nullptr, 180, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pPopup->SendMessage(WM_CLOSE);
    trovtest::PumpPending();
    EXPECT_EQ(nullptr, m_page->GetContextMenu());
    EXPECT_EQ(CPoint(180, 140), CZUDPMenuPage::ContextMenuPosition());
    EXPECT_FALSE(m_page->m_wndResetMenuButton.IsWindowEnabled());

    trovtest::SelectComboItem(m_page->m_wndContextMenus, iMachine);
    ASSERT_NE(nullptr, m_page->GetContextMenu());
    m_page->GetContextMenu()->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(180, 140), rect.TopLeft());
    // The line of dashes closes it.
    trovtest::SelectComboItem(m_page->m_wndContextMenus, Item(m_page->m_wndContextMenus, std::string(91, '-').c_str()));
    trovtest::PumpPending();
    EXPECT_EQ(nullptr, m_page->GetContextMenu());
}

TEST_F(MenuPageTest, TheDefaultAnimationIsStoredAs999AndShownAgain)
{
    Open();
    EXPECT_TRUE(m_page->m_wndMenuAnimations.IsWindowVisible());
    ASSERT_EQ(5, m_page->m_wndMenuAnimations.GetCount());
    trovtest::SelectComboItem(m_page->m_wndMenuAnimations, 4);
    m_page->m_wndMenuShadows.SetCheck(BST_CHECKED);
    m_sheet.DestroyWindow();
    EXPECT_EQ(999, g_menuAnimation);
    EXPECT_TRUE(g_menuShadows);

    trovtest::TestSheet again;
    CZUDPMenuPage page(&m_frame, TRUE);
    page.SetCustomizeHost(&m_host);
    again.AddPage(&page);
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(4, page.m_wndMenuAnimations.GetCurSel());
    trovtest::SelectComboItem(page.m_wndMenuAnimations, 2);
    again.DestroyWindow();
    EXPECT_EQ(2, g_menuAnimation);
}

} // namespace

TEST_F(MenuPageTest, ABarResetDuringCustomizationShowsTheReloadedMenuOnThePage)
{
    Open();
    ASSERT_NE(nullptr, CZUDPMenuBar::s_selectMenuOnPage) << "the page's unit answers the bar";
    const int iDoc = Item(m_page->m_wndMenuesList, "Machine list");
    const int iDefault = Item(m_page->m_wndMenuesList, "Default Menu");
    trovtest::SelectComboItem(m_page->m_wndMenuesList, iDoc);
    ASSERT_EQ(m_template->m_hMenuShared, m_bar->GetMenu());

    // No document is open: the reset makes the default menu the current
    // one, and the page follows it instead of keeping the old selection.
    ASSERT_TRUE(m_bar->ReloadFromResource());
    EXPECT_EQ(iDefault, m_page->m_wndMenuesList.GetCurSel());
    EXPECT_EQ(m_bar->GetDefaultMenu(), m_bar->GetMenu());
    EXPECT_EQ(m_bar->GetDefaultMenu(), m_page->GetSelectedMenu());
    CString description;
    m_page->GetDlgItem(16506)->GetWindowText(description);
    EXPECT_STREQ("Default application menu. Appears when no documents are open.", description);

    m_sheet.DestroyWindow();
    m_page.reset();
    EXPECT_EQ(nullptr, CZUDPMenuBar::s_selectMenuOnPage) << "no page is left to call";
    EXPECT_TRUE(m_bar->ReloadFromResource());
}

namespace {

// A document type that names itself instead of through its string resource.
class CNamedTemplate : public CMultiDocTemplate {
public:
    explicit CNamedTemplate(UINT nIDResource) : CMultiDocTemplate(nIDResource) {}
    BOOL GetDocString(CString& rString, enum DocStringIndex index) const override
    {
        rString = index == fileNewName ? "Controller log" : index == regFileTypeName ? "Controller log file" : "";
        return !rString.IsEmpty();
    }
};

} // namespace

TEST_F(MenuPageTest, DocumentTypesAreNamedByTheirTemplate)
{
    auto* pNamed = new CNamedTemplate(IDR_TEST_MAIN_MENU);   // owned by the application
    m_app.AddDocTemplate(pNamed);
    ASSERT_NE(nullptr, pNamed->m_hMenuShared);
    Open();
    const int iNamed = Item(m_page->m_wndMenuesList, "Controller log");
    ASSERT_GE(iNamed, 0);
    trovtest::SelectComboItem(m_page->m_wndMenuesList, iNamed);
    CString description;
    m_page->GetDlgItem(16506)->GetWindowText(description);
    EXPECT_STREQ("Controller log file", description);
}
