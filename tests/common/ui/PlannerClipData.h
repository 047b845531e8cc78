#pragma once
// Appointments as another planner offers them on the clipboard or in a
// drag: the planner's archive of them in a movable global block.
#include "framework/Archive.h"
#include "framework/File.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

// The block, owned by the caller (or by the data source it is given to);
// null when the appointments could not be written.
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
