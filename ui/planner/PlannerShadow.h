#pragma once
// The drop shadow under the planner's appointment boxes, written straight
// into the pixels of the 32-bit surface the views paint on.
//
// A view paints into an off-screen 32-bit DIB (the control's memory DC, or
// a caller's bitmap through WM_PRINTCLIENT).  The draw manager's shadow
// copies the area under each box out of the DC, blends the soft spot's
// pieces into the copy and copies it back: a couple of hundred boxes cost
// many times the rest of the paint.  Here the same spot pieces are blended
// with integer arithmetic where they land, inside the DC's clip; the
// picture is the draw manager's within one step per channel.
#include "framework/win/DC.h"

#include <vector>

namespace PlannerShadow {

// What a shadow reads of its DC before it writes pixels: the 32-bit
// surface and the clip.  Reading them takes a dozen calls, more than the
// shadow of a small box costs; a view keeps one of these for the boxes of
// a paint, which share the DC and its clip, and forgets it when the paint
// begins.  Only shadows drawn under the same clip may share it.
class CTarget {
public:
    void Forget() { m_state = kUnread; }

private:
    friend BOOL DrawInPixels(CDC*, const CRect&, int, int, CTarget*);
    enum State { kUnread, kUsable, kUnusable };
    State m_state = kUnread;
    HDC m_hdc = nullptr;
    DWORD* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_bottomUp = false;
    CPoint m_origin;
    bool m_clipped = false;
    std::vector<RECT> m_clips;   // device pixels, when clipped
};

// Puts a target in a slot for a scope (the boxes of one paint) and the
// slot's earlier content back at its end.
class CTargetScope {
public:
    CTargetScope(CTarget*& pSlot, CTarget* pTarget) : m_pSlot(pSlot), m_pPrevious(pSlot) { m_pSlot = pTarget; }
    ~CTargetScope() { m_pSlot = m_pPrevious; }
    CTargetScope(const CTargetScope&) = delete;
    CTargetScope& operator=(const CTargetScope&) = delete;

private:
    CTarget*& m_pSlot;
    CTarget* m_pPrevious;
};

// The shadow CZUDPDrawManager::DrawDropShadow(rect, nDepth, 100,
// nInnerPercent, nullptr, nullptr, -1, TRUE) draws: to the right of and
// below the rectangle, in the bar face's shade.  FALSE, with nothing drawn,
// when the DC does not paint on a 32-bit DIB section with plain text
// mapping, or shadows are not blended on this system; the caller then asks
// the draw manager.  pTarget (optional): the DC's surface and clip as read
// for an earlier shadow of the same paint (read now when it is not).
BOOL DrawInPixels(CDC* pDC, const CRect& rect, int nDepth, int nInnerPercent, CTarget* pTarget = nullptr);

} // namespace PlannerShadow
