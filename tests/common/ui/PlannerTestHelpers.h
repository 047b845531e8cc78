#pragma once
// Helpers of the planner tests and the gallery's planner sheets: the
// control's class-wide first day of the week, and appointments as another
// planner offers them on the clipboard or in a drag.
#include "framework/Archive.h"
#include "framework/File.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

// Sets the planner control's class-wide first day of the week (0 Sunday
// .. 6 Saturday) and answers the one it replaced.
inline int SwapPlannerFirstDayOfWeek(int day)
{
    struct Access : CZUDPPlannerManagerCtrl {
        static int Swap(int newDay)
        {
            const int old = s_nFirstDayOfWeek;
            s_nFirstDayOfWeek = newDay;
            return old;
        }
    };
    return Access::Swap(day);
}

// The planner's archive of the appointments in a movable global block,
// owned by the caller (or by the data source it is given to); null when the
// appointments could not be written.
inline HGLOBAL PlannerClipBlock(CZUDPAppointmentArray& apps)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (!CZUDPPlannerManagerCtrl::SaveAppointmentsToArchive(ar, apps))
            return nullptr;
        ar.Close();
    }
    const UINT size = UINT(file.GetLength());
    HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, size);
    file.SeekToBegin();
    file.Read(::GlobalLock(hGlobal), size);
    ::GlobalUnlock(hGlobal);
    return hGlobal;
}
