#pragma once
// Idle command updating of ribbon elements: the element being updated is
// set by its FillCmdUI for the length of one update.  Each setter changes
// the element, tells it and redraws it only when the value really changes.
#include "framework/win/CmdTarget.h"

class CZUDPBaseRibbonElement;

class CZUDPRibbonCmdUI : public CCmdUI {
public:
    CZUDPRibbonCmdUI() = default;

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

    CZUDPBaseRibbonElement* m_pUpdated = nullptr;  // null outside an update
};
