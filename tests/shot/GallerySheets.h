#pragma once
// Sheets of the library's drawing for the window gallery: windows that show
// elements painted by the visual manager in their states, each handed to
// the gallery's photographer under its picture name.
#include <windows.h>

#include <functional>
#include <string>

using GalleryPhotographer = std::function<void(const std::string& name, HWND window)>;

// Popup menus and menu items, toolbar buttons, combo and edit boxes on
// bars, and dialog controls: normal, hot, pressed and disabled.
void ShootControlFamiliesSheet(const GalleryPhotographer& photograph);

// Bar backgrounds, borders, grippers, separators and splitters (in a
// frame, in a dialog, Look2000, floating), and pane captions, caption
// buttons, floating frames, auto-hide buttons and application bars
// (normal, hot, pressed, disabled).
void ShootBarAndCaptionSheets(const GalleryPhotographer& photograph);

// The menu glyphs in every colour of both strips, and a nine-part skin and
// the drop shadow at three sizes (LibraryDrawingsWin.cpp); false when the
// window could not be made.
bool ShootLibraryDrawings(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);

// Tabs in every look, a planner day strip and ribbon pieces in their states
// (VisualManagerSheetsWin.cpp).
void ShootVisualManagerSheets(const GalleryPhotographer& photograph);

// The library's controls as windows in their states, under the base visual
// manager and under one that draws push-button frames and scroll bars
// (ControlsSheetWin.cpp).
void ShootControlSheets(const GalleryPhotographer& photograph);
// The library's list, header, edits, combo boxes, spin buttons, list box,
// font combo box and edit lists as real windows in their states, in the
// classic and the visual-manager look (DialogControlsSheetWin.cpp).
void ShootDialogControlsSheets(const GalleryPhotographer& photograph);
// The colour picker in each of its kinds, without and with the focus
// (ColorPickerSheetWin.cpp); false when the window could not be made.
bool ShootColorPickerSheet(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A library frame with panes docked side by side and at the bottom, a
// floating pane, and the pane menu open (PaneSheetWin.cpp); false when the
// frame could not be made or the menu did not open.
bool ShootPaneSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A library frame with toolbars in two top rows (the second squeezed) and
// on the other three sides, and its bars menu open (DockingSheetWin.cpp);
// false when the frame could not be made or the menu did not open.
bool ShootDockingSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The library's tab windows: every style at the top and at the bottom,
// and their buttons, tab list, icons, colours, shared scroll bar, rename
// edit and resize bar (TabWindowsSheetWin.cpp).
void ShootTabWindowSheets(const GalleryPhotographer& photograph);
// The planner's day view: one day in its states, quarter-hour slots, five
// days and the drawing flags; the control's views, an appointment's
// tooltip and the view host (PlannerSheetWin.cpp).
void ShootPlannerSheets(const GalleryPhotographer& photograph);
// Toolbar menu buttons, menu rows and the show-all item in their states
// (MenuButtonSheetWin.cpp).
void ShootMenuButtonSheet(const GalleryPhotographer& photograph);
// Ribbon buttons in their modes and states, a collapsed panel's button and
// a launch button (RibbonButtonSheetWin.cpp).
void ShootRibbonButtonSheet(const GalleryPhotographer& photograph);
// Ribbon labels, separators and progress bars in a panel-like area, a
// drop-down menu and a quick-access bar (RibbonLabelsSheetWin.cpp).
void ShootRibbonLabelsSheet(const GalleryPhotographer& photograph);
// The ribbon's colour buttons with their colour bars, a colour drop-down
// with tints and its two buttons, and an undo list with three actions
// highlighted (RibbonColorUndoSheetWin.cpp).
void ShootRibbonColorUndoSheet(const GalleryPhotographer& photograph);
// A ribbon gallery inline (hot and selected items), reduced to a button,
// and its drop-down with group captions and menu items
// (RibbonGallerySheetWin.cpp).
void ShootRibbonGallerySheet(const GalleryPhotographer& photograph);
// A ribbon category of four panels at full, reduced and all-collapsed
// widths, with a hot panel, and a panel shown as a menu
// (RibbonCategorySheetWin.cpp).
void ShootRibbonCategorySheets(const GalleryPhotographer& photograph);
// A frame with a ribbon bar of three categories at full width, narrow and
// minimized, and one whose panel holds labels, separators and progress
// bars (RibbonBarSheetWin.cpp).
void ShootRibbonBarSheets(const GalleryPhotographer& photograph);
// The ribbon's key tips at the top level and at a category's level, the
// keyboard's mark, and the application menu opened by Alt, F after the
// mouse had used its button, with its own key tips
// (RibbonKeyTipSheetWin.cpp); false when that menu did not open by the keys
// or its key tips were not those of its level.
bool ShootRibbonKeyTipSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// Ribbon popups: element copies as a small toolbar and as a menu with an
// image column (one item hot), and a collapsed panel's popup
// (RibbonPanelMenuSheetWin.cpp); false when the frame could not be made.
bool ShootRibbonPanelMenuSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// Ribbon edits with their box windows: labelled, focused, disabled, with
// spin buttons, and search boxes empty (prompt and image) and with text
// (clear button) (RibbonEditSheetWin.cpp); false when the window could not
// be made.
bool ShootRibbonEditSheet(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The ribbon bar in an MDI frame with a maximized document (its caption
// buttons on the tab row) and in a frame in print preview
// (RibbonFrameSheetWin.cpp).
void ShootRibbonFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A collapsed panel's popup, a button's drop-down as a menu and a minimized
// ribbon's category popup (RibbonPopupSheetWin.cpp); false when the frame
// could not be made.
bool ShootRibbonPopupSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A ribbon button's menu on its second opening, the first closed by a
// choice: in its panel, from its collapsed panel's popup and from the
// application menu, and the application menu after a press on that menu's
// top edge closed it (RibbonMenuButtonSheetWin.cpp); false when the frame
// could not be made, a first opening showed no items, or the press did not
// close the menu and leave the application menu.
bool ShootRibbonMenuButtonSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The ribbon's floating mini toolbar opened with a context menu, and
// laid over a document at the opacities it fades through
// (RibbonFloatySheetWin.cpp); false when it could not be shown.
bool ShootRibbonFloatySheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// Toolbars: docked with buttons in every state, with text labels, with
// the overflow chevron, in customization mode and floating in rows
// (ToolBarSheetWin.cpp); false when a window could not be made or the bar
// did not float.
bool ShootToolBarSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The library's popup menus: items in their states with a column break and
// an open submenu, a personalized menu with its show-all item, a scrolling
// menu and a tear-off caption (PopupMenuSheetWin.cpp); false when a menu
// did not open.
bool ShootPopupMenuSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A colour popup, a torn-off colour bar docked in a frame, the button
// appearance dialog and the image editor with a drawing
// (ColorBarSheetWin.cpp); false when a window could not be made.
bool ShootColorBarSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The customization sheet's Commands, Toolbars and Options pages and the
// toolbar-name dialog (CustomizeSheetWin.cpp); false when a window could
// not be made.
bool ShootCustomizeSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The planner's week and work-week views, a resize in progress, copies
// dragged over the all-day band and the in-place editor
// (PlannerInputSheetWin.cpp).
void ShootPlannerInputSheets(const GalleryPhotographer& photograph);
// The calendar: one month, three by two months with week numbers, a
// selection and marked days, a popup under its date control and the
// month list open (CalendarSheetWin.cpp).
void ShootCalendarSheets(const GalleryPhotographer& photograph);
// A library single-document frame with toolbars and a caption bar (normal
// and message-bar mode), the frame in full-screen mode, and a desktop
// application bar docked and floating (FrameSheetWin.cpp); false when a
// window could not be made.
bool ShootFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The planner's month view and multi-resource view
// (PlannerViewsSheetWin.cpp).
void ShootPlannerViewSheets(const GalleryPhotographer& photograph);
// A library frame with its menu bar docked and a menu open from it, and
// an MDI frame whose maximized child shows its icon and caption buttons on
// the menu bar (MenuBarSheetWin.cpp); false when a window could not be
// made, the menu did not open or the child's buttons did not appear.
bool ShootMenuBarSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// Toolbar controls: flat combo buttons closed, hot and dropped, a help
// combo with its prompt, an edit box, the font combos, a calculator popup
// under an edit and an open drop-down toolbar (ToolbarControlsSheetWin.cpp);
// false when the calculator or the drop-down window did not open.
bool ShootToolbarControlSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The planner's printed pages (day of three days, week, month with the week
// bar, dual) printed at 150 dpi onto bitmaps and shown halved
// (PlannerPrintSheetWin.cpp).
void ShootPlannerPrintSheets(const GalleryPhotographer& photograph);
// The customization sheet's Keyboard page (also with a taken key in its key
// field), Menu, Mouse and Tools pages over a library frame with a menu bar,
// and that frame's File menu opened by a click while the sheet is open
// (CustomizePagesSheetWin.cpp); false when a window could not be made.
bool ShootCustomizePageSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A toolbar's button dragged in customization mode over a menu title and
// let go in its menu: the frame with the toolbar that no longer shows it
// and the menu that holds it (CustomizeDragSheetWin.cpp); false when a
// window could not be made or the button did not move into the menu.
bool ShootCustomizeDragSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);

// Floating frames: a floating toolbar with its "Toolbar Options" button and
// that button's menu, also open on the toolbar's "Add or Remove Buttons"
// list, the toolbar with a button hidden from that list and shown again
// (one row, as wide as before), and a frame unrolled and rolled up to its
// caption (FloatingFrameSheetWin.cpp); false when a frame could not be made,
// the menu did not open, the toolbar's size did not follow the list or the
// frame did not roll up.
bool ShootFloatingFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);

// Docking panes with their own captions in a frame: one active with its
// close button pressed, one inactive with its pin button hot, one without
// the pin (DockingPaneSheetWin.cpp); false when a pane could not be made.
bool ShootDockingPaneSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// Docking panes in a layout tree with their sliders, and the tree after a
// slider moved; panes docked on a frame's four sides with nested splits and
// caption buttons in their states, an inner slider's drag outline and drop,
// and a group whose emptied part gave its space back
// (LayoutTreeSheetWin.cpp); false when a window could not be made.
bool ShootLayoutTreeSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The docking guides over a frame in the flat and the alpha look, with the
// placement preview of a side marker and the tabbed preview of the centre
// (SmartDockingSheetWin.cpp); false when a window could not be made.
bool ShootSmartDockingSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// Auto-hide strips on two sides of a frame (a group of two and a lone
// strip, one button hot) and a dialog bar in the plain and the
// visual-manager look (AutoHideSheetWin.cpp); false when a window could not
// be made.
bool ShootAutoHideSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// An MDI frame with its documents as MDI tabs at the top, in two vertical
// tab groups with a tab dragged from one to the other (its outline shown),
// the tab context menu, and a tab group's list of its documents open after
// the program closed one and the group after the user chose a document
// listed after it (MdiSheetWin.cpp); false when a window could not be made
// or the chosen document is not the active one.
bool ShootMdiSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A floating group of two panes side by side, and a group whose tabbed
// pane took another group's pane as a tab (FloatingGroupSheetWin.cpp);
// false when a window could not be made or a pane did not join.
bool ShootFloatingGroupSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A tabbed pane of three panes docked at a frame's left, and the same after
// one tab floated out (TabbedPaneSheetWin.cpp); false when a window could
// not be made or a pane did not go where it should.
bool ShootTabbedPaneSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The application frame of the whole-frame tests: as made, after a very
// small size and back, after its state was saved and loaded into the frame
// made again, and with its tabbed pane pinned at the right and a pane at
// the top, before the close and at the next start
// (ApplicationFrameSheetWin.cpp); false when a window could not be made,
// the state not saved or loaded, or the strips at the right do not begin
// below the top strip.
bool ShootApplicationFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// An MDI frame with MDI tabs whose active document is a docking pane shown
// as a tabbed document (PaneDocumentSheetWin.cpp); false when a window
// could not be made or the pane did not become a document.
bool ShootPaneDocumentSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A toolbox docked in a frame with a grid page (a tool selected) and a row
// page (a tool hot), and a task pane floating in its own frame with Back,
// Forward and the pages menu in its caption, and that menu open
// (ToolBoxSheetWin.cpp); false when a window could not be made, the pane
// did not float in its frame or the menu did not open.
bool ShootToolBoxSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// A docked task pane with a special group, a collapsed group, a hot task, a
// disabled task, a hosted window and its scroll buttons; the same pane with
// its scroll bar; wrapped links and labels; the pages menu of its caption
// open after the program removed a page, and the pane after the user chose
// a page listed after it (TasksPaneSheetWin.cpp); false when a window could
// not be made, the pane did not scroll, no task became hot or the chosen
// page does not show.
bool ShootTasksPaneSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// An Outlook bar in the normal look (four pages, a hot page button, the
// active page's scroll button and background image) and in the
// navigation-pane look, also with its chevron's menu open
// (OutlookBarSheetWin.cpp); false when a window could not be made or the
// menu did not open.
bool ShootOutlookBarSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// An Outlook bar whose active page holds large icon buttons with both
// scroll buttons and a hot button, the same page on a tiled background
// image, and the navigation pane options dialog (OutlookPageSheetWin.cpp);
// false when a window could not be made.
bool ShootOutlookPageSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
// The ribbon application frame, the application frame with docking panes
// and planner, and a modeless library dialog, each made, painted and closed
// on a thread of its own (ThreadSheetWin.cpp); false when a window could
// not be made.
bool ShootThreadSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump);
