#pragma once
// The library's rebar of a frame: the saved rebar layout finds rebars
// among a frame's windows by their runtime class and keeps the locked flag.
#include "framework/Object.h"
#include "framework/win/ReBar.h"

class CZUDPReBar : public CReBar {
    DECLARE_DYNAMIC(CZUDPReBar)
public:
    CZUDPReBar() = default;

    // A locked rebar's bands cannot be moved by the user.
    void SetLocked(BOOL bLocked) { m_bLocked = bLocked; }
    BOOL IsLocked() const { return m_bLocked; }

protected:
    BOOL m_bLocked = FALSE;
};
