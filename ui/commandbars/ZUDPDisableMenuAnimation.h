#pragma once
// Switches the popup-menu animation off for its scope: saves
// g_menuAnimation (the system's setting in place of "follow the system"),
// sets it to none and puts the saved value back when it goes.
class CZUDPDisableMenuAnimation {
public:
    CZUDPDisableMenuAnimation();
    ~CZUDPDisableMenuAnimation();
    CZUDPDisableMenuAnimation(const CZUDPDisableMenuAnimation&) = delete;
    CZUDPDisableMenuAnimation& operator=(const CZUDPDisableMenuAnimation&) = delete;

    int GetSavedAnimation() const { return m_nSaved; }

private:
    int m_nSaved;
};
