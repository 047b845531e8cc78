// The calendar and the month view in a program's own loop (CWinApp::Run),
// driven by what a person's mouse and keys post, with the loop's idle
// passes between the steps: a day clicked in a calendar bar (a calendar
// button's popup, that popup torn off, a bar docked in the frame) runs the
// bar's command; the month list closes on Escape; the month view follows
// keys, the wheel, its scroll bar and clicks on its captions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/ScopedValue.h"
#include "tests/common/EmptyTemplateDialogWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/planner/ZUDPCalendar.h"
#include "ui/planner/ZUDPCalendarBar.h"
#include "ui/planner/ZUDPCalendarMenuButton.h"
#include "ui/planner/ZUDPDateTimeCtrl.h"
#include "ui/planner/ZUDPMonthPickerWnd.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerView.h"
#include "ui/planner/ZUDPPlannerViewMonth.h"

using plannertest::Date;
using plannertest::Text;
using trovtest::CScriptedApp;
using Steps = std::vector<CScriptedApp::Step>;

namespace {

const UINT kDateCommand = 0x8A31;
const UINT kTearOffId = 0x8A32;

// The program's frame: its handler runs the date command.
class CDateFrame : public CZUDPFrameWnd {
public:
    std::vector<UINT> commands;
    void OnDate() { commands.push_back(kDateCommand); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDateFrame, CZUDPFrameWnd)
    ON_COMMAND(kDateCommand, &CDateFrame::OnDate)
END_MESSAGE_MAP()

using trovtest::PostMouse;
using trovtest::PostPress;
using trovtest::PostRelease;

using trovtest::PostKeyToFocus;

// The point in the middle of a calendar's caption of its first month.
CPoint CaptionPoint(const CZUDPCalendar& calendar)
{
    CRect month;
    calendar.GetMonthRect(0, month);
    return CPoint(month.CenterPoint().x, month.top + calendar.m_nCellHeight / 2);
}

// The calendar bar of the command that floats in a window of its own.
CZUDPCalendarBar* FindFloatingCalendarBar(UINT uiCommand)
{
    for (POSITION pos = CZUDPToolBar::GetToolbarList().GetHeadPosition(); pos != nullptr;) {
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPCalendarBar, CZUDPToolBar::GetToolbarList().GetNext(pos));
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && pBar->GetCommandID() == uiCommand &&
            pBar->GetParentMiniFrame(TRUE) != nullptr)
            return pBar;
    }
    return nullptr;
}

class PlannerInTheLoopTest : public ::testing::Test {
protected:
    PlannerInTheLoopTest()
    {
        trovtest::InitFrameworkForTests();
        EXPECT_TRUE(m_frame.Create(nullptr, "dates", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 750, 550)));
    }
    ~PlannerInTheLoopTest() override
    {
        if (m_toolbar.GetSafeHwnd() != nullptr)
            m_toolbar.DestroyWindow();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        trovtest::PumpPending();
        g_calendarButtonDates.RemoveKey(kDateCommand);
    }

    // A toolbar of the frame with one calendar button of the command, its
    // date in May 2024.
    CZUDPCalendarMenuButton* AddCalendarButton(UINT uiTearOffId = 0)
    {
        EXPECT_TRUE(m_toolbar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE950));
        m_toolbar.SetOwner(&m_frame);
        auto* pNew = new CZUDPCalendarMenuButton(kDateCommand, -1, "Date");
        if (uiTearOffId != 0)
            pNew->SetTearOffId(uiTearOffId);
        m_toolbar.InsertButton(pNew);
        m_frame.RegisterBar(&m_toolbar);
        m_frame.RecalcLayout();
        auto* pButton = static_cast<CZUDPCalendarMenuButton*>(m_toolbar.GetButtonAt(0));
        pButton->SetDate(Date(2024, 5, 3), FALSE);
        return pButton;
    }
    // A calendar bar made at a side of the frame, docked there as a bar of
    // the command, showing May 2024.
    void DockCalendarBar(CZUDPCalendarBar& bar)
    {
        bar.SetOwner(&m_frame);
        bar.m_uiCommandID = kDateCommand;
        m_frame.RegisterBar(&bar);
        m_frame.RecalcLayout();
        bar.GetCalendar().SetFirstMonth(2024, 5, FALSE);
    }
    // Steps that click the button, the mouse come onto it first (the
    // button's tip, shown where the mouse rested after a click before, goes
    // as it comes): its popup opens.
    Steps OpenPopup(CZUDPCalendarMenuButton* pButton)
    {
        const trovtest::MouseOntoThenPressSteps press = trovtest::MouseOntoThenPress(
            [this, pButton](HWND& hWnd, POINT& client) {
                hWnd = m_toolbar.GetSafeHwnd();
                client = pButton->rect.CenterPoint();
                return true;
            },
            [](HWND hWnd, POINT client) { PostPress(hWnd, client); });
        return {press.onto, press.press,
                [this, pButton] { PostRelease(m_toolbar.GetSafeHwnd(), pButton->rect.CenterPoint()); }};
    }
    // Steps that press a point of the window `where` finds then, the mouse
    // come onto it first in a step of its own: the mouse rested before on
    // the calendar button, or in the calendar, and the tip shown there may
    // lie over the point (a popup opens right under its button).
    static trovtest::MouseOntoThenPressSteps PressAfterComingOnto(std::function<bool(HWND&, POINT&)> where)
    {
        return trovtest::MouseOntoThenPress(std::move(where), [](HWND hWnd, POINT client) { PostPress(hWnd, client); });
    }
    // The same at the caption of the calendar the function finds then.
    static trovtest::MouseOntoThenPressSteps PressCaption(std::function<CZUDPCalendar*()> calendar)
    {
        return PressAfterComingOnto([calendar](HWND& hWnd, POINT& client) {
            CZUDPCalendar* pCalendar = calendar();
            if (pCalendar == nullptr)
                return false;
            hWnd = pCalendar->GetSafeHwnd();
            client = CaptionPoint(*pCalendar);
            return true;
        });
    }
    CZUDPCalendar* PopupCalendar(CZUDPCalendarMenuButton* pButton)
    {
        auto* pPopup = dynamic_cast<CCalendarPopup*>(pButton->openPopup);
        m_app.Check(pPopup != nullptr, "the button's popup is open");
        return pPopup != nullptr ? &pPopup->GetCalendarBar().GetCalendar() : nullptr;
    }
    // Steps that click a day of the calendar the function finds then, once
    // the loop went idle with the calendar shown; the command then ran
    // once, and `after` checks the rest.
    Steps ClickDay(std::function<CZUDPCalendar*()> calendar, COleDateTime day, std::function<void()> after)
    {
        auto cell = std::make_shared<CRect>();
        auto hCalendar = std::make_shared<HWND>(nullptr);
        const trovtest::MouseOntoThenPressSteps press =
            PressAfterComingOnto([calendar, day, cell, hCalendar](HWND& hWnd, POINT& client) {
                CZUDPCalendar* pCalendar = calendar();
                if (pCalendar == nullptr || !pCalendar->GetDateRect(day, *cell))
                    return false;
                hWnd = *hCalendar = pCalendar->GetSafeHwnd();
                client = cell->CenterPoint();
                return true;
            });
        return {
            [this, calendar, day, press] {
                CZUDPCalendar* pCalendar = calendar();
                if (pCalendar == nullptr)
                    return;
                CRect rect;
                m_app.Check(pCalendar->IsWindowEnabled() != FALSE, "the calendar is enabled after idle passes");
                m_app.Check(pCalendar->GetDateRect(day, rect) != FALSE, Text(day) + " is shown");
                press.onto();
            },
            [this, press] {
                m_frame.commands.clear();
                press.press();
            },
            [cell, hCalendar] {
                if (::IsWindow(*hCalendar))
                    PostRelease(*hCalendar, cell->CenterPoint());
            },
            [this, after] {
                m_app.Check(m_frame.commands == std::vector<UINT>{kDateCommand},
                            "the command ran once: " + std::to_string(m_frame.commands.size()) + " times");
                after();
            },
        };
    }
    void Run(std::vector<Steps> parts)
    {
        Steps steps;
        for (Steps& part : parts)
            steps.insert(steps.end(), part.begin(), part.end());
        const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    }

    CScriptedApp m_app;
    ScopedValue<int> m_animation{g_menuAnimation, 0};
    CDateFrame m_frame;
    CZUDPToolBar m_toolbar;
};

} // namespace

// ---- a day clicked in a calendar bar --------------------------------------------------------------

TEST_F(PlannerInTheLoopTest, ADayInACalendarButtonsPopupDatesTheButtonAndRunsItsCommand)
{
    CZUDPCalendarMenuButton* pButton = AddCalendarButton();
    auto popupCalendar = [this, pButton] { return PopupCalendar(pButton); };
    // The month list of the popup's calendar shows June first: the popup
    // stays open meanwhile.
    const trovtest::MouseOntoThenPressSteps pressCaption = PressCaption(popupCalendar);
    Steps chooseJune = {
        pressCaption.onto,
        pressCaption.press,
        [this, popupCalendar] {
            CZUDPCalendar* pCalendar = popupCalendar();
            CZUDPMonthPickerWnd* pList = pCalendar != nullptr ? pCalendar->GetMonthList() : nullptr;
            m_app.Check(pList != nullptr, "a press on the caption opened the month list");
            if (pList == nullptr)
                return;
            // The row below the middle one, May's.
            CPoint row(pList->m_nRowHeight, 1 + 4 * pList->m_nRowHeight + pList->m_nRowHeight / 2);
            pList->ClientToScreen(&row);
            pCalendar->ScreenToClient(&row);
            PostMouse(WM_MOUSEMOVE, MK_LBUTTON, pCalendar->GetSafeHwnd(), row);
            PostRelease(pCalendar->GetSafeHwnd(), row);
        },
        [this, popupCalendar] {
            CZUDPCalendar* pCalendar = popupCalendar();
            m_app.Check(pCalendar != nullptr && pCalendar->GetMonthList() == nullptr && pCalendar->GetFirstMonth() == 6,
                        "the month list closed with June shown");
        },
    };
    Run({OpenPopup(pButton), chooseJune, ClickDay(popupCalendar, Date(2024, 6, 12), [this, pButton] {
             m_app.Check(pButton->openPopup == nullptr, "the popup closed");
             m_app.Check(Text(pButton->GetDate()) == "2024-06-12 00:00", "the button's date is " + Text(pButton->GetDate()));
         })});
}

TEST_F(PlannerInTheLoopTest, ADayInATornOffCalendarPopupRunsItsCommandAndDatesTheButton)
{
    CZUDPCalendarMenuButton* pButton = AddCalendarButton(kTearOffId);
    // The popup's tear-off caption pressed and dragged away from it: a
    // calendar bar of the command floats where the mouse let go.
    const trovtest::MouseOntoThenPressSteps pressTearOff = PressAfterComingOnto([pButton](HWND& hWnd, POINT& client) {
        CZUDPPopupMenu* pPopup = pButton->openPopup;
        if (pPopup == nullptr)
            return false;
        hWnd = pPopup->GetSafeHwnd();
        client = pPopup->m_rectTearOffCaption.CenterPoint();
        return true;
    });
    Steps tearOff = {
        [this, pButton, pressTearOff] {
            CZUDPPopupMenu* pPopup = pButton->openPopup;
            m_app.Check(pPopup != nullptr && !pPopup->m_rectTearOffCaption.IsRectEmpty(),
                        "the popup shows its tear-off caption");
            pressTearOff.onto();
        },
        pressTearOff.press,
        [this] {
            CPoint away(400, 300);
            PostMouse(WM_MOUSEMOVE, MK_LBUTTON, m_frame.GetSafeHwnd(), away);
            PostMouse(WM_MOUSEMOVE, MK_LBUTTON, m_frame.GetSafeHwnd(), away + CPoint(10, 10));
            PostRelease(m_frame.GetSafeHwnd(), away + CPoint(10, 10));
        },
        [this, pButton] {
            m_app.Check(pButton->openPopup == nullptr, "the popup went with the tear-off");
            m_app.Check(FindFloatingCalendarBar(kDateCommand) != nullptr, "a calendar bar of the command floats");
            if (CZUDPCalendarBar* pBar = FindFloatingCalendarBar(kDateCommand))
                pBar->GetCalendar().SetFirstMonth(2024, 5, TRUE);
        },
    };
    auto floatingCalendar = [this]() -> CZUDPCalendar* {
        CZUDPCalendarBar* pBar = FindFloatingCalendarBar(kDateCommand);
        m_app.Check(pBar != nullptr, "the torn-off bar floats");
        return pBar != nullptr ? &pBar->GetCalendar() : nullptr;
    };
    Run({OpenPopup(pButton), tearOff, ClickDay(floatingCalendar, Date(2024, 5, 21), [this, pButton] {
             m_app.Check(Text(pButton->GetDate()) == "2024-05-21 00:00", "the button's date is " + Text(pButton->GetDate()));
         })});
}

TEST_F(PlannerInTheLoopTest, ADayInACalendarBarDockedInTheFrameRunsTheBarsCommand)
{
    CZUDPCalendarBar bar;
    ASSERT_TRUE(bar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE951));
    DockCalendarBar(bar);
    Run({ClickDay([&bar] { return &bar.GetCalendar(); }, Date(2024, 5, 21), [this, &bar] {
        COleDateTime kept;
        m_app.Check(GetCalendarButtonDate(kDateCommand, kept) && Text(kept) == "2024-05-21 00:00",
                    "the command carries the date");
        m_app.Check(Text(bar.GetCalendar().GetDate()) == "2024-05-21 00:00", "the day is selected");
    })});
    bar.DestroyWindow();
}

// ---- the month list and Escape --------------------------------------------------------------------

TEST_F(PlannerInTheLoopTest, EscapeClosesTheMonthListOfACalendarInAFrame)
{
    CZUDPCalendar calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 250), &m_frame, 5));
    calendar.SetFirstMonth(2024, 5, FALSE);
    Run({{
        [&] { PostPress(calendar.GetSafeHwnd(), CaptionPoint(calendar)); },
        [&] {
            m_app.Check(calendar.GetMonthList() != nullptr, "a press on the caption opened the month list");
            PostKeyToFocus(VK_ESCAPE);
        },
        [&] {
            m_app.Check(calendar.GetMonthList() == nullptr, "Escape closed the month list");
            m_app.Check(calendar.GetFirstMonth() == 5 && !calendar.IsMonthListOpen(), "May is still shown");
        },
    }});
    calendar.DestroyWindow();
}

TEST_F(PlannerInTheLoopTest, EscapeClosesThePopupCalendarsMonthListFirstAndThenThePopup)
{
    CZUDPDateTimeCtrl control;
    ASSERT_TRUE(control.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(300, 20, 420, 42), &m_frame, 33));
    control.SetDate(double(Date(2024, 5, 3, 9, 15, 0)));
    CZUDPCalendar* pPopup = nullptr;
    HWND hPopup = nullptr;
    Run({{
        [&] {
            pPopup = new CZUDPCalendar;   // deletes itself with its window
            pPopup->SetFirstMonth(2024, 5, FALSE);
            m_app.Check(pPopup->Create(WS_POPUP, CRect(0, 0, 0, 0), &control, 0) != FALSE, "the popup calendar opened");
            control.m_pPopup = pPopup;
            hPopup = pPopup->GetSafeHwnd();
            PostPress(hPopup, CaptionPoint(*pPopup));
        },
        [&] {
            m_app.Check(::IsWindow(hPopup) && pPopup->GetMonthList() != nullptr, "the month list opened");
            PostKeyToFocus(VK_ESCAPE);
        },
        [&] {
            m_app.Check(::IsWindow(hPopup) != FALSE, "Escape in the month list leaves the popup calendar open");
            m_app.Check(!::IsWindow(hPopup) || pPopup->GetMonthList() == nullptr, "Escape closed the month list");
            PostKeyToFocus(VK_ESCAPE);
        },
        [&] {
            m_app.Check(!::IsWindow(hPopup), "a second Escape closes the popup calendar");
            m_app.Check(Text(COleDateTime(control.GetDate())) == "2024-05-03 09:15", "the control's date stays");
        },
    }});
    if (::IsWindow(hPopup))
        ::DestroyWindow(hPopup);
    control.DestroyWindow();
}

// Escape while the mouse holds something in the calendar of a calendar
// button's popup (the calendar has the focus since the press): the popup
// closes, the press ends with it, and the button keeps its date.
TEST_F(PlannerInTheLoopTest, EscapeClosesACalendarButtonsPopupWhileItsCalendarHoldsAPress)
{
    CZUDPCalendarMenuButton* pButton = AddCalendarButton();
    struct Press {
        const char* name;
        std::function<CPoint(CZUDPCalendar&)> at;
    };
    const std::vector<Press> presses = {
        {"the next-month arrow held", [](CZUDPCalendar& calendar) { return calendar.m_rectNext.CenterPoint(); }},
        {"a day pressed", [](CZUDPCalendar& calendar) {
             CRect cell;
             calendar.GetDateRect(Date(2024, 5, 21), cell);
             return cell.CenterPoint();
         }},
    };
    Steps steps;
    for (const Press& press : presses) {
        const std::string name = press.name;
        auto hCalendar = std::make_shared<HWND>(nullptr);
        auto at = std::make_shared<CPoint>();
        const Steps open = OpenPopup(pButton);
        steps.insert(steps.end(), open.begin(), open.end());
        const trovtest::MouseOntoThenPressSteps pressIn =
            PressAfterComingOnto([this, pButton, press, hCalendar, at](HWND& hWnd, POINT& client) {
                CZUDPCalendar* pCalendar = PopupCalendar(pButton);
                if (pCalendar == nullptr)
                    return false;
                hWnd = *hCalendar = pCalendar->GetSafeHwnd();
                client = *at = press.at(*pCalendar);
                return true;
            });
        steps.push_back(pressIn.onto);
        steps.push_back([this, pressIn] {
            m_frame.commands.clear();
            pressIn.press();
        });
        steps.push_back([this, name, hCalendar] {
            m_app.Check(::GetFocus() == *hCalendar && ::GetCapture() == *hCalendar,
                        name + ": the calendar took the focus and the mouse");
            PostKeyToFocus(VK_ESCAPE);
        });
        steps.push_back([this, name, pButton, hCalendar, at] {
            m_app.Check(pButton->openPopup == nullptr && !::IsWindow(*hCalendar), name + ": Escape closed the popup");
            m_app.Check(::GetCapture() == nullptr, name + ": nothing holds the mouse");
            PostRelease(m_frame.GetSafeHwnd(), *at);
        });
        steps.push_back([this, name, pButton] {
            m_app.Check(m_frame.commands.empty(), name + ": no command ran");
            m_app.Check(Text(pButton->GetDate()) == "2024-05-03 00:00",
                        name + ": the button's date is " + Text(pButton->GetDate()));
        });
    }
    Run({steps});
}

// A modal dialog holding a calendar bar made as a dialog control.
class CCalendarDialog : public trovtest::CEmptyTemplateDialog {
public:
    CCalendarDialog() : trovtest::CEmptyTemplateDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {}
    CZUDPCalendarBar m_bar;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        MoveWindow(120, 120, 340, 300);
        if (m_bar.CreateControl(this, CRect(10, 10, 300, 240), 0x101))
            m_bar.GetCalendar().SetFirstMonth(2024, 5, TRUE);
        return TRUE;
    }
};

// The month list opened from a calendar wherever a program puts one: the
// list closes on Escape and leaves the calendar, and the popup or dialog
// holding it, as they were.
TEST_F(PlannerInTheLoopTest, EscapeClosesTheMonthListOfACalendarInAPopupABarOrADialog)
{
    CZUDPCalendarMenuButton* pButton = AddCalendarButton();
    CZUDPCalendarBar bar;
    ASSERT_TRUE(bar.Create(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, 0xE951));
    DockCalendarBar(bar);
    CZUDPPlannerManagerCtrl planner;
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 60, 300, 300), &m_frame, 8));
    CCalendarDialog dialog;
    struct Place {
        const char* name;
        Steps show;                                 // the calendar shown
        std::function<CZUDPCalendar*()> calendar;   // found once shown
        std::function<bool()> hostOpen;             // the window holding it is still there
        Steps end;                                  // what closes the host
    };
    auto popupOpen = [pButton] { return pButton->openPopup != nullptr; };
    const std::vector<Place> places = {
        {"the calendar button's popup", OpenPopup(pButton), [this, pButton] { return PopupCalendar(pButton); },
         popupOpen, {[] { PostKeyToFocus(VK_ESCAPE); }, [this, popupOpen] {
              m_app.Check(!popupOpen(), "a second Escape closed the popup");
          }}},
        {"a calendar bar docked in the frame", {}, [&bar] { return &bar.GetCalendar(); }, [] { return true; }, {}},
        {"a docked calendar linked to a planner", {[&bar, &planner] { planner.SetCalendar(&bar.GetCalendar()); }},
         [&bar] { return &bar.GetCalendar(); }, [] { return true; }, {}},
        {"a calendar bar in a modal dialog", {[this, &dialog] { m_app.RunModal([&dialog] { dialog.DoModal(); }); }},
         [&dialog] { return &dialog.m_bar.GetCalendar(); }, [&dialog] { return ::IsWindow(dialog.m_hWnd) != FALSE; },
         {[&dialog] { dialog.EndDialog(IDOK); }}},
    };
    Steps steps;
    for (const Place& place : places) {
        const std::string name = place.name;
        steps.insert(steps.end(), place.show.begin(), place.show.end());
        const trovtest::MouseOntoThenPressSteps pressCaption = PressCaption(place.calendar);
        steps.push_back(pressCaption.onto);
        steps.push_back(pressCaption.press);
        steps.push_back([this, place, name] {
            CZUDPCalendar* pCalendar = place.calendar();
            m_app.Check(pCalendar != nullptr && pCalendar->GetMonthList() != nullptr,
                        name + ": a press on the caption opened the month list");
            PostKeyToFocus(VK_ESCAPE);
        });
        steps.push_back([this, place, name] {
            m_app.Check(place.hostOpen(), name + ": Escape left it open");
            CZUDPCalendar* pCalendar = place.hostOpen() ? place.calendar() : nullptr;
            m_app.Check(pCalendar != nullptr && pCalendar->GetMonthList() == nullptr && !pCalendar->IsMonthListOpen(),
                        name + ": Escape closed the month list");
            m_app.Check(pCalendar != nullptr && pCalendar->GetFirstMonth() == 5, name + ": May is still shown");
            m_app.Check(::GetCapture() == nullptr, name + ": nothing holds the mouse");
            m_app.Check(m_frame.commands.empty(), name + ": no command ran");
        });
        steps.insert(steps.end(), place.end.begin(), place.end.end());
    }
    Run({steps});
    planner.DestroyWindow();
    bar.DestroyWindow();
}

// ---- the month view -------------------------------------------------------------------------------

TEST_F(PlannerInTheLoopTest, TheMonthViewFollowsKeysTheWheelItsScrollBarAndCaptionClicks)
{
    CZUDPPlannerManagerCtrl planner;
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 460), &m_frame, 7));
    planner.SetDrawFlags(planner.GetDrawFlags() | ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR);
    auto view = [&planner] { return planner.GetCurrentView(); };
    auto showMay = [&] {
        planner.SetType(ZUDP_PLANNER_TYPE_MONTH, FALSE);
        planner.SetDate(Date(2024, 5, 8), TRUE);
        planner.SetFocus();
    };
    auto week = COleDateTimeSpan(7.0);
    auto date = std::make_shared<COleDateTime>();
    struct Input {
        const char* name;
        std::function<void()> post;
        std::function<void()> check;
        // For a click: the mouse comes onto the place in a step of its own
        // before the press (a tip shown where it rested before goes as it
        // comes).
        std::function<void()> onto;
    };
    // A click at the point `where` finds: the mouse onto it, and the press
    // and the release.
    auto click = [](std::function<bool(HWND&, POINT&)> where) {
        return trovtest::MouseOntoThenPress(std::move(where),
                                            [](HWND hWnd, POINT client) { trovtest::PostPressAndRelease(hWnd, client); });
    };
    const trovtest::MouseOntoThenPressSteps scrollArrow = click([&](HWND& hWnd, POINT& client) {
        CScrollBar* pBar = planner.GetScrollBarCtrl(SB_VERT);
        CRect rect;
        pBar->GetClientRect(rect);
        hWnd = pBar->GetSafeHwnd();
        client = CPoint(rect.CenterPoint().x, rect.bottom - 3);
        return true;
    });
    const trovtest::MouseOntoThenPressSteps dayCaption = click([&](HWND& hWnd, POINT& client) {
        const CRect day = view()->GetDayRects()[11];
        hWnd = planner.GetSafeHwnd();
        client = CPoint(day.left + 4, day.top + view()->GetRowHeight() / 2);
        return true;
    });
    const trovtest::MouseOntoThenPressSteps weekCaption = click([&](HWND& hWnd, POINT& client) {
        auto* pMonth = static_cast<CZUDPPlannerViewMonth*>(view());
        const CRect bar = pMonth->GetWeekBarRects()[2];
        hWnd = planner.GetSafeHwnd();
        client = CPoint(bar.left + 2, bar.top + 2);
        return true;
    });
    const std::vector<Input> inputs = {
        {"Down", [] { PostKeyToFocus(VK_DOWN); },
         [&] { m_app.Check(view()->GetDate() == *date + week, "Down: " + Text(view()->GetDate())); }},
        {"Page Down", [] { PostKeyToFocus(VK_NEXT); },
         [&] { m_app.Check(view()->GetDate() == *date + COleDateTimeSpan(35.0), "Page Down: " + Text(view()->GetDate())); }},
        {"the wheel turned towards the user",
         [] { ::PostMessageA(::GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(300, 300)); },
         [&] { m_app.Check(view()->GetDate() == *date + week, "wheel: " + Text(view()->GetDate())); }},
        {"the scroll bar's down arrow", scrollArrow.press,
         [&] { m_app.Check(view()->GetDate() == *date + week, "scroll arrow: " + Text(view()->GetDate())); },
         scrollArrow.onto},
        {"a click on a day's caption", dayCaption.press,
         [&] {
             m_app.Check(planner.GetType() == ZUDP_PLANNER_TYPE_DAY, "a day caption shows the day view");
         },
         dayCaption.onto},
        {"a click on a week's caption",
         [&] {
             *date = view()->GetDateStart() + COleDateTimeSpan(14.0);
             weekCaption.press();
         },
         [&] {
             m_app.Check(view()->GetDateStart() == *date, "a week caption shows that week: " + Text(view()->GetDateStart()));
         },
         weekCaption.onto},
    };
    Steps steps;
    for (const Input& input : inputs) {
        if (input.onto) {
            steps.push_back([&, input] {
                showMay();
                input.onto();
            });
        }
        steps.push_back([&, input] {
            showMay();
            *date = view()->GetDate();
            input.post();
        });
        steps.push_back([input] { input.check(); });
    }
    Run({steps});
    planner.DestroyWindow();
}

