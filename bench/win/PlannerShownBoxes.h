#pragma once
// The boxes a laid-out planner view shows, for the benchmarks' plain-GDI
// sides: an appointment within one day has its one rectangle and no day
// parts, a longer one a rectangle per visible day part.  Both the counting
// and the plain painting walk them here, so no side leaves a kind out.
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

#include <functional>
#include <string>

namespace plannerbench {

// The fill of every appointment box, on both sides of a benchmark.
const COLORREF kBoxColour = RGB(168, 200, 240);

// A new appointment in the planner's storage; a coloured one takes the
// boxes' fill.
inline CZUDPAppointment* AddAppointment(CZUDPPlannerManagerCtrl& planner, const COleDateTime& start,
                                        const COleDateTime& finish, const std::string& text, BOOL bAllDay,
                                        BOOL bColoured)
{
    auto* app = new CZUDPAppointment;
    app->SetInterval(start, finish);
    if (bAllDay)
        app->SetAllDay(TRUE);
    app->SetDescription(text.c_str());
    if (bColoured)
        app->SetBackgroundColor(kBoxColour);
    planner.GetStorage()->Add(app);
    return app;
}

// The page of a plain-GDI side: the client filled with the window colour,
// the regular font, a black pen and transparent text, and the boxes' fill
// and frame brushes; all put back or freed at the end.
class PlainPage {
public:
    PlainPage(HDC dc, const CRect& client) : m_dc(dc)
    {
        ::FillRect(dc, &client, (HBRUSH)g_uiEnvironment.m_brushWindow.GetSafeHandle());
        m_oldFont = ::SelectObject(dc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
        m_oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::SetBkMode(dc, TRANSPARENT);
    }
    ~PlainPage()
    {
        ::DeleteObject(fill);
        ::SelectObject(m_dc, m_oldPen);
        ::SelectObject(m_dc, m_oldFont);
    }
    PlainPage(const PlainPage&) = delete;
    PlainPage& operator=(const PlainPage&) = delete;

    const HBRUSH fill = ::CreateSolidBrush(kBoxColour);
    const HBRUSH frame = (HBRUSH)g_uiEnvironment.m_brushDarkShadow.GetSafeHandle();

private:
    HDC m_dc;
    HGDIOBJ m_oldFont = nullptr;
    HGDIOBJ m_oldPen = nullptr;
};

inline void ForEachShownBox(CZUDPPlannerManagerCtrl& planner,
                            const std::function<void(CZUDPAppointment&, const CRect&)>& visit)
{
    const CZUDPAppointmentArray& apps = planner.GetQueriedAppointments();
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CZUDPAppointment* app = apps[i];
        const CZUDPAppointmentDSExMap& parts = app->GetDrawParts();
        if (parts.GetCount() == 0 && app->IsVisibleDraw(COleDateTime(0.0)))
            visit(*app, app->GetDrawRect(COleDateTime(0.0)));
        for (INT_PTR p = 0; p < parts.GetCount(); ++p)
            if (parts.GetDrawStruct(p)->IsVisible())
                visit(*app, parts.GetDrawStruct(p)->GetRect());
    }
}

inline int CountShownBoxes(CZUDPPlannerManagerCtrl& planner)
{
    int shown = 0;
    ForEachShownBox(planner, [&](CZUDPAppointment&, const CRect&) { ++shown; });
    return shown;
}

// The day view's grid as plain GDI: a line at the bottom of every row and
// one at the left of every day, in the selected pen.
template <class TView> void PaintDayGridPlain(HDC dc, TView& view)
{
    const auto& days = view.GetDayRects();
    const int row = view.GetRowHeight() > 1 ? view.GetRowHeight() : 1;
    for (INT_PTR d = 0; d < days.GetSize(); ++d) {
        const CRect& day = days[d];
        for (int y = day.top + row - 1; y < day.bottom; y += row) {
            ::MoveToEx(dc, day.left, y, nullptr);
            ::LineTo(dc, day.right, y);
        }
        ::MoveToEx(dc, day.left, day.top, nullptr);
        ::LineTo(dc, day.left, day.bottom);
    }
}

// Each shown box filled, framed and its description written, as plain GDI.
inline void PaintShownBoxesPlain(HDC dc, CZUDPPlannerManagerCtrl& planner, HBRUSH fill, HBRUSH frame)
{
    ForEachShownBox(planner, [&](CZUDPAppointment& app, const CRect& rect) {
        if (rect.IsRectEmpty())
            return;
        CRect box = rect;
        ::FillRect(dc, &box, fill);
        ::FrameRect(dc, &box, frame);
        box.DeflateRect(8, 2);
        const CString& text = app.GetDescription();
        ::DrawTextA(dc, text, text.GetLength(), &box, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    });
}

} // namespace plannerbench
