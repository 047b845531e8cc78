#pragma once
// Ids of the bars round trip's program (outside the library's range): its
// frame's menu, the context menu of its document window, the menus of its
// drop-down and split buttons, and its commands.
#define IDR_BARS_FRAME 380            // File, Edit, View, Format (torn off), Tools
#define IDR_BARS_CONTEXT_MENU 381     // the document window's context menu
#define IDR_BARS_PASTE_MENU 382       // the split Paste button's menu
#define IDR_BARS_INSERT_MENU 383      // the drop-down Insert button's menu (with its Shapes and Arrows submenus)
#define IDR_BARS_INSERT_MENU_OTHER 379 // the menu the program gives Insert instead, and back

#define ID_BARS_NEW 35101
#define ID_BARS_OPEN 35102
#define ID_BARS_SAVE 35103
#define ID_BARS_CUT 35104
#define ID_BARS_COPY 35105
#define ID_BARS_PASTE 35106           // the split button's own command
#define ID_BARS_PASTE_SPECIAL 35107
#define ID_BARS_PASTE_LINK 35108
#define ID_BARS_UNDO 35109            // greyed: its update handler disables it
#define ID_BARS_RULER 35110           // checked while the ruler shows
#define ID_BARS_GRID 35111
#define ID_BARS_BOLD 35112
#define ID_BARS_ITALIC 35113
#define ID_BARS_UNDERLINE 35114
#define ID_BARS_INSERT_TABLE 35115
#define ID_BARS_INSERT_PICTURE 35116
#define ID_BARS_INSERT_CHART 35117
#define ID_BARS_FONT_COLOUR 35118     // the colour button and its palette
#define ID_BARS_ZOOM 35119            // the combo box
#define ID_BARS_FIND 35120            // the edit box, Enter
#define ID_BARS_CUSTOMIZE 35121       // "Customize..." of the chevrons and the options menus
#define ID_BARS_SORT 35122            // the Tools toolbar's buttons, from here
#define ID_BARS_FILTER 35123
#define ID_BARS_GROUP 35124
#define ID_BARS_REFRESH 35125
#define ID_BARS_SPELLING 35126
#define ID_BARS_COUNT 35127
#define ID_BARS_MARK 35128
#define ID_BARS_CLEAR 35129           // to here
#define ID_BARS_OPTIONS 35130
#define ID_BARS_PROPERTIES 35131      // of the context menu
#define ID_BARS_SELECT_ALL 35132
#define ID_BARS_SHAPE_LINE 35133      // Insert's Shapes submenu
#define ID_BARS_SHAPE_BOX 35134
#define ID_BARS_INSERT_TEXT_BOX 35135 // of the menu the program gives Insert instead
#define ID_BARS_INSERT_SYMBOL 35136
#define ID_BARS_ARROW_LEFT 35137      // Insert's Arrows submenu
#define ID_BARS_ARROW_RIGHT 35138
#define ID_BARS_FIRST_COMMAND ID_BARS_NEW
#define ID_BARS_LAST_COMMAND ID_BARS_ARROW_RIGHT
