#pragma once
// The boxes a laid-out planner view shows, for the benchmarks' plain-GDI
// sides: an appointment within one day has its one rectangle and no day
// parts, a longer one a rectangle per visible day part.  Both the counting
// and the plain painting walk them here, so no side leaves a kind out.
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

#include <functional>

namespace plannerbench {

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
