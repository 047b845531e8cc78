#pragma once
// Resource ids of the library's ribbon and navigation panes.
// The library owns ids 16000 to 17200; each id is defined where the
// resource that uses it arrives.

// The task pane: its default caption, the navigation commands (Back,
// Forward, Home, Close and a page chosen from the pages menu) with their
// texts, and the navigation toolbar's images (Back, Forward, Home, Close)
// in high colour (16 x 16) and in 16 colours (12 x 12).
#define IDS_ZUDP_TASKS_PANE 17019
#define ID_ZUDP_TASKS_BACK 17020
#define ID_ZUDP_TASKS_FORWARD 17021
#define ID_ZUDP_TASKS_HOME 17022
#define ID_ZUDP_TASKS_CLOSE 17023
#define ID_ZUDP_TASKS_OTHER 17024
#define IDS_ZUDP_TASKS_BACK 17020
#define IDS_ZUDP_TASKS_FORWARD 17021
#define IDS_ZUDP_TASKS_HOME 17022
#define IDS_ZUDP_TASKS_CLOSE 17023
#define IDS_ZUDP_TASKS_OTHER 17024
#define IDB_ZUDP_TASKS_PANE_HICOLOR 17052
#define IDB_ZUDP_TASKS_PANE 17019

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

// The name a ribbon separator is listed under in customization lists.
#define IDS_ZUDP_RIBBON_SEPARATOR 17095

// The undo gallery's texts: the cancel line and the count of actions.
#define IDS_ZUDP_RIBBON_UNDO_CANCEL 17101
#define IDS_ZUDP_RIBBON_UNDO_ACTIONS 17102
#define IDS_ZUDP_RIBBON_UNDO_ONE_ACTION 17103

// The gallery's control icons: tooltips of the menu icon and the row
// buttons, and the row buttons' accessible names.
#define IDS_ZUDP_RIBBON_GALLERY_MORE 17107
#define IDS_ZUDP_RIBBON_GALLERY_ROW 17108
#define IDS_ZUDP_RIBBON_GALLERY_ROWS 17109
#define IDS_ZUDP_RIBBON_GALLERY_ROW_UP 17123
#define IDS_ZUDP_RIBBON_GALLERY_ROW_DOWN 17124

// The colour gallery's other-colours icon (16 x 16) and the ribbon edit's
// clear button image (bitmap, and PNG for high-colour displays).
#define IDI_ZUDP_RIBBON_OTHER_COLORS 17105
#define IDB_ZUDP_RIBBON_CLEAR 17138
#define IDB_ZUDP_RIBBON_CLEAR_PNG 17139
