#pragma once
// Resource ids of the library's ribbon and navigation panes.
// The library owns ids 16000 to 17200; each id is defined where the
// resource that uses it arrives.

// The navigation window's chevron menu: its three commands.
#define IDS_ZUDP_OUTLOOK_SHOW_MORE 17029
#define IDS_ZUDP_OUTLOOK_SHOW_FEWER 17030
#define IDS_ZUDP_OUTLOOK_OPTIONS 17031

// The navigation pane options dialog and its controls.
#define IDD_ZUDP_OUTLOOK_OPTIONS 17004
#define IDC_ZUDP_OUTLOOK_OPTIONS_LIST 16923
#define IDC_ZUDP_OUTLOOK_OPTIONS_UP 17025
#define IDC_ZUDP_OUTLOOK_OPTIONS_DOWN 17026
#define IDC_ZUDP_OUTLOOK_OPTIONS_RESET 16613
