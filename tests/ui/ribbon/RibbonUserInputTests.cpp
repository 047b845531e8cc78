// The ribbon of the random user's program (RibbonUserProgram.h) used with
// the system's own mouse and keys in the program's loop, for what the
// random user found: a click where a key-tip box lies over an element runs
// the element; closing the object of a context category that is the active
// one makes a category still shown active; Alt after typing in an edit
// that a click elsewhere ended shows the key tips, and the arrows and Enter
// then reach no element until F10; a context category the
// program hides while a minimized ribbon shows it dropped down takes its
// popup along.  Each is done twice.
// The system's input goes to the desktop of the thread that sends it: the
// suite runs on a desktop of its own.
#include "tests/common/MessagePumpWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "tests/ui/ribbon/RibbonShownElements.h"
#include "tests/ui/ribbon/RibbonUserProgram.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ribbon_user::CRibbonUserApp;
using ribbon_user::CRibbonUserFrame;

class RibbonUserInputTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
        m_pApp.reset(new CRibbonUserApp(CompanyKey()));
        m_pFrame = ribbon_user::StartRibbonUserProgram(*m_pApp);
        ASSERT_NE(nullptr, m_pFrame);
        m_pScript.reset(new trovtest::CSystemInputScript(*m_pApp));
        m_pScript->PressesOfTheirOwn(true);
    }
    void TearDown() override
    {
        if (m_pFrame != nullptr) {
            const HWND hFrame = m_pFrame->GetSafeHwnd();
            m_pScript->Mouse().ReleaseHeld();
            m_pScript->Keyboard().ReleaseHeld();
            trovtest::PumpPending();
            if (::IsWindow(hFrame))
                ::DestroyWindow(hFrame);  // the frame deletes itself
            trovtest::PumpPending();
        }
        m_pApp->pFrame = nullptr;
        m_pScript.reset();
        m_pApp.reset();
        RegistryTestKey::TearDown();
    }

    // Plays the script's rows in the program's loop; what failed.
    std::string Play()
    {
        return trovtest::CScriptedApp::Joined(m_pApp->RunTable(m_pFrame, m_pScript->Table()));
    }
    trovtest::CSystemInputScript& Script() { return *m_pScript; }
    trovtest::CScriptedApp& App() { return *m_pApp; }
    CRibbonUserFrame& Frame() { return *m_pFrame; }

    void ExpectRan(const char* what, std::vector<UINT> expected)
    {
        Script().Expect(std::string("what ran: ") + what, [this, expected] {
            std::vector<UINT> ran;
            ran.swap(Frame().ran);
            App().Check(ran == expected,
                        "ran" + trovtest::ListedCommands(ran) + ", not" + trovtest::ListedCommands(expected));
        });
    }
    // The key tips at the level, with their boxes shown (none off them).
    void ExpectKeyTipLevel(int nLevel)
    {
        Script().Expect("key tips at level " + std::to_string(nLevel), [this, nLevel] {
            CZUDPRibbonBar& ribbon = Frame().Ribbon();
            int nShown = 0;
            for (int i = 0; i < ribbon.GetKeyTipCount(); ++i)
                nShown += IsLiveWindow(ribbon.GetKeyTip(i)) && ribbon.GetKeyTip(i)->IsWindowVisible() ? 1 : 0;
            App().Check(ribbon.GetKeyTipLevel() == nLevel,
                        "the key tips are at level " + std::to_string(ribbon.GetKeyTipLevel()));
            App().Check(nLevel < 0 ? nShown == 0 : nShown > 0, std::to_string(nShown) + " key-tip boxes shown");
        });
    }

    // "AB" typed into Find, the typing ended by a click on the frame below
    // the ribbon, which runs Find.
    void TypeInFindThenClickElsewhere()
    {
        Script().MoveOnto("Find's box", [this] {
            CZUDPRibbonEdit* pFind = Frame().Find();
            if (pFind == nullptr || !IsLiveWindow(pFind->GetEditCtrl()))
                return CPoint(-1, -1);
            CRect rect;
            pFind->GetEditCtrl()->GetWindowRect(&rect);
            return rect.CenterPoint();
        });
        Script().Click("Find's box");
        Script().Type("A", 'A');
        Script().Type("B", 'B');
        Script().MoveOnto("the frame below the ribbon", [this] {
            CRect rect;
            Frame().GetClientRect(&rect);
            Frame().ClientToScreen(&rect);
            return CPoint(rect.CenterPoint().x, rect.bottom - 30);
        });
        Script().Click("the frame below the ribbon");
        ExpectRan("Find", {ribbon_user::kFind});
    }

    std::unique_ptr<CRibbonUserApp> m_pApp;
    CRibbonUserFrame* m_pFrame = nullptr;  // deletes itself with its window
    std::unique_ptr<trovtest::CSystemInputScript> m_pScript;
    trovtest::MenuGlobalsScope m_menus;
};

// The key tips of Home shown, a person clicks Copy, and Italic, where
// their key-tip boxes lie over them: the element runs once and the key
// tips go, as a click beside the box does.
TEST_F(RibbonUserInputTest, AClickWhereAKeyTipBoxLiesOverAnElementRunsTheElement)
{
    for (int nRound = 1; nRound <= 2; ++nRound) {
        for (UINT nID : {UINT(ribbon_user::kCopy), UINT(ribbon_user::kItalic)}) {
            const std::string name = nID == ribbon_user::kCopy ? "Copy" : "Italic";
            Script().Prefix("round " + std::to_string(nRound) + ", " + name + ": ");
            Script().Type("Alt", VK_MENU);
            Script().Type("Home's key tip", 'H');
            ExpectKeyTipLevel(1);
            Script().MoveOnto(name + " where its key-tip box lies over it", [this, nID] {
                CZUDPBaseRibbonElement* pElement = Frame().Source(nID);
                CZUDPRibbonBar& ribbon = Frame().Ribbon();
                for (int i = 0; pElement != nullptr && i < ribbon.GetKeyTipCount(); ++i) {
                    CZUDPRibbonKeyTip* pTip = ribbon.GetKeyTip(i);
                    if (!IsLiveWindow(pTip) || !pTip->IsWindowVisible() || pTip->GetElement() != pElement)
                        continue;
                    CRect rectElement = pElement->GetRect();
                    ribbon.ClientToScreen(&rectElement);
                    CRect rectBox;
                    pTip->GetWindowRect(&rectBox);
                    CRect rectBoth;
                    if (rectBoth.IntersectRect(&rectElement, &rectBox))
                        return rectBoth.CenterPoint();
                }
                return CPoint(-1, -1);
            });
            Script().Click(name);
            ExpectRan(name.c_str(), {nID});
            ExpectKeyTipLevel(-1);
        }
    }
    const std::string failures = Play();
    EXPECT_TRUE(failures.empty()) << failures;
}

// The picture selected, its context category shows in front; the picture
// closed from that category, its tab goes and Home, the first category
// still shown, is the active one with its panels, not the hidden
// category's panels under no tab.
TEST_F(RibbonUserInputTest, ClosingTheObjectOfTheActiveContextCategoryMakesAShownCategoryActive)
{
    auto click = [this](UINT nID, const std::string& name) {
        Script().MoveOnto(name, [this, nID] { return trovtest::ScreenPointOf(Frame().Source(nID), false); });
        Script().Click(name);
        ExpectRan(name.c_str(), {nID});
    };
    for (int nRound = 1; nRound <= 2; ++nRound) {
        Script().Prefix("round " + std::to_string(nRound) + ": ");
        click(ribbon_user::kSelectPicture, "Select Picture");
        Script().Expect("Picture Tools shown in front", [this] {
            CZUDPRibbonBar& ribbon = Frame().Ribbon();
            App().Check(ribbon.IsCategoryVisible(ribbon_user::kPictureCategory) != FALSE, "it is hidden");
            App().Check(ribbon.GetActiveCategory() == Frame().Category(ribbon_user::kPictureCategory),
                        "it is not the active category");
        });
        click(ribbon_user::kClosePicture, "Close Picture");
        Script().Expect("Home active, Picture Tools gone", [this] {
            CZUDPRibbonBar& ribbon = Frame().Ribbon();
            CZUDPRibbonCategory* pPicture = Frame().Category(ribbon_user::kPictureCategory);
            App().Check(!ribbon.IsCategoryVisible(ribbon_user::kPictureCategory) &&
                            pPicture->GetTab().GetRect().IsRectEmpty(),
                        "Picture Tools still shows its tab");
            CZUDPRibbonCategory* pActive = ribbon.GetActiveCategory();
            App().Check(pActive == Frame().Category(ribbon_user::kHomeCategory),
                        "the active category is " + std::string(pActive == nullptr    ? "none"
                                                                : pActive == pPicture ? "the hidden Picture Tools"
                                                                                      : "another"));
            App().Check(!Frame().Source(ribbon_user::kPaste)->GetRect().IsRectEmpty(), "Home's Paste does not show");
        });
    }
    const std::string failures = Play();
    EXPECT_TRUE(failures.empty()) << failures;
}

// Typing in Find ended by a click elsewhere runs Find; the next Alt shows
// the key tips of the tabs (tapped, and held until a held Alt shows them),
// and Escape ends them.
TEST_F(RibbonUserInputTest, AltShowsTheKeyTipsAfterTheTypingInAnEditEndsWithAClickElsewhere)
{
    for (int nRound = 1; nRound <= 2; ++nRound) {
        Script().Prefix("round " + std::to_string(nRound) + ": ");
        TypeInFindThenClickElsewhere();
        if (nRound == 1)
            Script().Type("Alt", VK_MENU);
        else
            Script().Hold("Alt", VK_MENU, 2 * CZUDPRibbonBar::kShowKeyTipsDelay);
        ExpectKeyTipLevel(0);
        Script().Type("Escape", VK_ESCAPE);
        ExpectKeyTipLevel(-1);
    }
    const std::string failures = Play();
    EXPECT_TRUE(failures.empty()) << failures;
}

// Typing in Find ended by a click elsewhere leaves the bar the focus the box
// handed back, which is not the bar's keyboard mode: Down and Enter reach
// no element (Paste, enabled, does not run) and Alt shows the key tips;
// F10 enters the keyboard mode from there as from the frame: Down marks
// Paste, Enter opens its drop-down.  Twice each.
TEST_F(RibbonUserInputTest, TheKeysAfterTheTypingInAnEditEndsWithAClickElsewhereReachNoElementUntilF10)
{
    Frame().document.bClipboardHolds = true;
    auto keyboardMode = [this] {
        Script().Expect("the ribbon has the keys without key tips", [this] {
            CZUDPRibbonBar& ribbon = Frame().Ribbon();
            App().Check(::GetFocus() == ribbon.GetSafeHwnd() && ribbon.GetKeyTipLevel() < 0, "it has not");
        });
    };
    for (int nRound = 1; nRound <= 2; ++nRound) {
        Script().Prefix("round " + std::to_string(nRound) + ", Down and Enter: ");
        TypeInFindThenClickElsewhere();
        Script().Type("Down", VK_DOWN);
        Script().Expect("no element marked", [this] {
            CZUDPBaseRibbonElement* pMarked = Frame().Ribbon().GetFocusedElement();
            App().Check(pMarked == nullptr, "Down marked " + std::string((LPCTSTR)(pMarked != nullptr
                                                                                       ? pMarked->GetText()
                                                                                       : CString())));
        });
        Script().Type("Enter", VK_RETURN);
        Script().Expect("nothing open", [this] {
            App().Check(!IsLiveWindow(g_activePopupMenu), "a popup is open");
        });
        ExpectRan("nothing", {});
        Script().Type("Alt", VK_MENU);
        ExpectKeyTipLevel(0);
        Script().Type("Escape", VK_ESCAPE);
        ExpectKeyTipLevel(-1);

        Script().Prefix("round " + std::to_string(nRound) + ", F10: ");
        TypeInFindThenClickElsewhere();
        Script().Type("F10", VK_F10);
        keyboardMode();
        Script().Type("Down", VK_DOWN);
        Script().Expect("Paste marked", [this] {
            CZUDPBaseRibbonElement* pMarked = Frame().Ribbon().GetFocusedElement();
            App().Check(pMarked != nullptr && pMarked->GetID() == UINT(ribbon_user::kPaste), "it is not");
        });
        Script().Type("Enter", VK_RETURN);
        Script().Expect("Paste's drop-down open", [this] {
            App().Check(IsLiveWindow(g_activePopupMenu), "no popup is open");
        });
        Script().Type("Escape", VK_ESCAPE);
        Script().Expect("Paste's drop-down closed", [this] {
            App().Check(!IsLiveWindow(g_activePopupMenu), "a popup is still open");
        });
        ExpectRan("nothing", {});
    }
    const std::string failures = Play();
    EXPECT_TRUE(failures.empty()) << failures;
}

// The ribbon minimized (Ctrl+F1), the picture selected from Home's popup
// and Picture Tools dropped down: the program's own timer ends the
// selection while that popup is open.  The popup goes with the tab, Home
// (active before) is the active category, and the keys and the mouse work
// after: Alt shows the key tips and Escape ends them, a click on Home's
// tab drops Home down and Escape closes it.
TEST_F(RibbonUserInputTest, AContextCategoryHiddenWhileAMinimizedRibbonShowsItDroppedDownTakesItsPopupAlong)
{
    CRibbonUserFrame& frame = Frame();
    auto tabPoint = [&frame](int nCategory) {
        return [&frame, nCategory] { return trovtest::ScreenPointOf(&frame.Category(nCategory)->GetTab(), false); };
    };
    auto expectDroppedDown = [this](int nCategory, const std::string& name) {
        Script().Expect(name + " dropped down", [this, nCategory, name] {
            App().Check(trovtest::OpenDropDown(&Frame().Category(nCategory)->GetTab()) != nullptr,
                        "no popup shows " + name);
            App().Check(trovtest::ShownRibbonPopups().size() == 1,
                        std::to_string(trovtest::ShownRibbonPopups().size()) + " ribbon popups show");
        });
    };
    auto expectNoPopup = [this](const std::string& what) {
        Script().Expect(what, [this] {
            App().Check(trovtest::ShownRibbonPopups().empty(),
                        std::to_string(trovtest::ShownRibbonPopups().size()) + " ribbon popups still show");
            App().Check(g_activePopupMenu == nullptr, "a popup is still the active one");
        });
    };

    Script().Type("Ctrl+F1", VK_F1, true);
    Script().Expect("the ribbon minimized", [this] {
        App().Check(Frame().Ribbon().IsMinimizedMode() != FALSE, "it is not");
    });
    for (int nRound = 1; nRound <= 2; ++nRound) {
        Script().Prefix("round " + std::to_string(nRound) + ": ");
        Script().MoveOnto("the Home tab", tabPoint(ribbon_user::kHomeCategory));
        Script().Click("the Home tab");
        expectDroppedDown(ribbon_user::kHomeCategory, "Home");
        Script().MoveOnto("Select Picture in Home's popup", [&frame] {
            return trovtest::ScreenPointOf(trovtest::ShownInPopup(frame.Source(ribbon_user::kSelectPicture)), false);
        });
        Script().Click("Select Picture in Home's popup");
        ExpectRan("Select Picture", {ribbon_user::kSelectPicture});
        Script().MoveOnto("the Picture Tools tab", tabPoint(ribbon_user::kPictureCategory));
        Script().Click("the Picture Tools tab");
        expectDroppedDown(ribbon_user::kPictureCategory, "Picture Tools");
        Script().Row("the program's timer ends the picture's selection", [this] {
            Frame().DeselectPictureAfter(50);
            App().NextWhen("the timer ran", [this] { return !Frame().document.bPictureSelected; });
        });
        Script().Expect("Picture Tools gone with its popup, Home active", [this] {
            CZUDPRibbonBar& ribbon = Frame().Ribbon();
            CZUDPRibbonCategory* pPicture = Frame().Category(ribbon_user::kPictureCategory);
            App().Check(!ribbon.IsCategoryVisible(ribbon_user::kPictureCategory), "Picture Tools still shows");
            App().Check(trovtest::OpenDropDown(&pPicture->GetTab()) == nullptr,
                        "the popup of the hidden Picture Tools is still open");
            App().Check(ribbon.GetActiveCategory() == Frame().Category(ribbon_user::kHomeCategory),
                        "Home is not the active category");
            App().Check(ribbon.IsMinimizedMode() != FALSE, "the ribbon is no longer minimized");
        });
        expectNoPopup("no ribbon popup shows");
        Script().Type("Alt", VK_MENU);
        ExpectKeyTipLevel(0);
        Script().Type("Escape", VK_ESCAPE);
        ExpectKeyTipLevel(-1);
        Script().MoveOnto("the Home tab", tabPoint(ribbon_user::kHomeCategory));
        Script().Click("the Home tab");
        expectDroppedDown(ribbon_user::kHomeCategory, "Home");
        Script().Type("Escape", VK_ESCAPE);
        expectNoPopup("Home's popup closed");
        ExpectRan("nothing more", {});
    }
    Script().Prefix("");
    Script().Type("Ctrl+F1", VK_F1, true);
    Script().Expect("the ribbon whole again", [this] {
        App().Check(Frame().Ribbon().IsMinimizedMode() == FALSE, "it is still minimized");
    });
    const std::string failures = Play();
    EXPECT_TRUE(failures.empty()) << failures;
}

} // namespace
