#pragma once
// Ids of the customization round trip's program (outside the library's
// range): its frame's menu and keys, and the menu and keys of its one
// document type.  The toolbars are the toolbar tests' two
// (ToolBarTestResources.h); the menus name their commands too.  The
// customization page tests, built into the same program, take 350 to
// 359 (CustomizePagesTestResources.h).
#define IDR_ROUND_TRIP_FRAME 360        // File, Edit, Help; Ctrl+N New, Ctrl+O Open
#define IDR_ROUND_TRIP_DOC 361          // File, Log, View, Window; Ctrl+N New, Ctrl+S Save, F5 Refresh
#define ID_ROUND_TRIP_CLOSE 35041       // File > Close of a document
#define ID_ROUND_TRIP_CLEAR 35042       // Log > Clear
#define ID_ROUND_TRIP_REFRESH 35043     // View > Refresh
#define ID_ROUND_TRIP_ABOUT 35044       // Help > About
#define ID_ROUND_TRIP_CUSTOMIZE 35045   // Help > Customize...: the customization sheet
