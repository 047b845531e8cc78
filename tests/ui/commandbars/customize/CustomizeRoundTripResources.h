#pragma once
// Ids of the customization round trip's program (outside the library's
// range): its frame's menu and keys, the menu and keys of its one
// document type, and its two context menus.  The toolbars are the toolbar tests' two
// (ToolBarTestResources.h); the menus name their commands too.  The
// customization page tests, built into the same program, take 350 to
// 359 (CustomizePagesTestResources.h) and the bars program 380 to 383:
// these take a string block of their own (384 to 399): strings of two
// resource files in one block of 16 are the same resource twice, which
// the GNU linker let pass (a program finds only one of the two) and LLVM's
// linker refuses.
#define IDR_ROUND_TRIP_FRAME 384        // File, Edit, Help; Ctrl+N New, Ctrl+O Open
#define IDR_ROUND_TRIP_DOC 385          // File, Log, View, Window; Ctrl+N New, Ctrl+S Save, F5 Refresh
#define IDR_ROUND_TRIP_EVENT_MENU 386   // the context menu of an event: Clear, Print, Refresh, Cut
#define IDR_ROUND_TRIP_LOG_MENU 387     // the context menu of the log: Save, Paste, About
#define ID_ROUND_TRIP_CLOSE 35041       // File > Close of a document
#define ID_ROUND_TRIP_CLEAR 35042       // Log > Clear
#define ID_ROUND_TRIP_REFRESH 35043     // View > Refresh
#define ID_ROUND_TRIP_ABOUT 35044       // Help > About
#define ID_ROUND_TRIP_CUSTOMIZE 35045   // Help > Customize...: the customization sheet
