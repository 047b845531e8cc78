#pragma once
// The steps an appointment box of the day view and of the week and month
// views paint alike: the colours the visual manager settles, the outline
// of a square long box, and the start and finish of a long timed box as
// clock icons or as texts.  Each view's own steps are in its paint file.
#include "framework/win/DC.h"
#include "ui/planner/ZUDPAppointment.h"

class CZUDPPlannerView;

namespace PlannerBoxPaint {

struct Colours {
    COLORREF fill = 0;            // background
    COLORREF fill2 = 0;           // second colour of a gradient fill
    COLORREF frame = 0;           // border
    COLORREF selectionFrame = 0;  // border of a selected box
    COLORREF text = 0;
};

// The appointment's colours as the active visual manager settles them for
// the view (timed: a box of the grid, not a long one).
Colours PickColours(CZUDPPlannerView* pView, const CZUDPAppointment* pApp, BOOL selected, BOOL timed, DWORD flags);

// The outline of a square long box r: top and bottom lines, the sides
// that hold the start and the finish (a whole frame when both do), and,
// when selected, the top and bottom lines doubled outwards.
void DrawLongOutline(CDC* pDC, const CRect& r, BOOL hasStart, BOOL hasFinish, BOOL selected, COLORREF colour,
                     int penWidth);

// The clock icons of a long box's start and finish (each when its side
// holds it and it is not at midnight), vertically centred; the box gives
// up their room.
void DrawLongClockIcons(const CZUDPPlannerView* pView, CDC* pDC, CRect& box, const CSize& icon,
                        const COleDateTime& start, const COleDateTime& finish, BOOL hasStart, BOOL hasFinish);

// The start and finish texts of a long box in cells of the time width,
// right-aligned (cells end bottomInset above the box's bottom); the box
// gives up their room.  FALSE, with nothing written, when the box is
// narrower than three times and spaces.
BOOL DrawLongTimeTexts(CDC* pDC, CRect& box, const CString& startText, const CString& finishText, BOOL showStart,
                       BOOL showFinish, int timeWidth, int spaceWidth, int bottomInset);

} // namespace PlannerBoxPaint
