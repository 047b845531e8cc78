/*
 * Stands in for the library's visual manager while a test draws, so that the test can see which
 * drawing functions were asked for, with what rectangle and flags, and can replace what they do.
 * An override hands its arguments to Record, which logs them in calls, runs the test's own drawing
 * from instead if there is one, and says whether the base class should still draw. Overrides with
 * a result mostly pass it through Answer under the function's name, which is where a test's chosen
 * answer comes in. Functions asked for colours or told of an event run the base class whatever
 * Record says. RecordingManagerScope makes this manager the active one and takes it away again at
 * its end.
 */
#include "tests/common/ui/RecordingVisualManager.h"

#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPCalendar.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonTab.h"

namespace uitest {

// SetDefaultManager is given a class and not an object, so the class has to be one that can be
// created at run time; this supplies that.
IMPLEMENT_DYNCREATE(CRecordingVisualManager, CZUDPVisualManager)

std::vector<ManagerCall> CRecordingVisualManager::Of(const std::string& name) const
{
    // The matches are copied in the order they were made, so the result stays good when later
    // drawing makes calls grow. A name that was not called gives an empty vector. The comparison
    // is exact, so the name must be spelled as the override passes it to Record.
    std::vector<ManagerCall> found;
    for (const ManagerCall& call : calls)
        if (call.name == name)
            found.push_back(call);
    return found;
}

std::function<void(CDC*, const ManagerCall&)> CRecordingVisualManager::FillWith(COLORREF colour)
{
    // The colour is captured by value because the function object is kept and run long after
    // FillWith has returned. It fills the rectangle that was logged, so a test finds the colour
    // just where the manager was told to draw. Overrides without a device context pass null, hence
    // the check.
    return [colour](CDC* pDC, const ManagerCall& call) {
        if (pDC != nullptr)
            pDC->FillSolidRect(call.rect, colour);
    };
}

bool CRecordingVisualManager::Record(const char* name, CDC* pDC, const CRect& rect, std::vector<int> flags,
                                     const void* element)
{
    // The kind of GDI object behind the device context, which tells a memory context (OBJ_MEMDC)
    // from a window's (OBJ_DC), so a test can see whether drawing was buffered. It is 0 with no
    // context or one without a handle.
    const DWORD surface = pDC != nullptr && pDC->GetSafeHdc() != nullptr ? ::GetObjectType(pDC->GetSafeHdc()) : 0;
    // The glass flag is a global that may differ at the next call, so its value is taken now,
    // along with the arguments.
    calls.push_back(ManagerCall{name, rect, std::move(flags), element, g_drawingOnGlass, surface});
    auto found = instead.find(name);
    if (found != instead.end()) {
        found->second(pDC, calls.back());
        return false;
    }
    // With draws off the manager records and paints nothing, which leaves the canvas to the code
    // under test.
    return draws;
}

// The plain form of an override: the object drawn for goes in as the element, as an address a test
// can compare with its own object, and the base class gets the same arguments in its own order.
void CRecordingVisualManager::DrawPopupMenuBorder(CDC* pDC, CZUDPPopupMenu* pMenu, CRect rect)
{
    if (Record("DrawPopupMenuBorder", pDC, rect, {}, pMenu))
        CZUDPVisualManager::DrawPopupMenuBorder(pDC, pMenu, rect);
}

void CRecordingVisualManager::DrawPopupMenuShadow(CDC* pDC, const CRect& rectMenu, const CRect& rectExclude, int nDepth,
                                                  int nOuterPercent, int nInnerPercent, CBitmap* pBottomCache,
                                                  CBitmap* pSideCache, BOOL bRTL)
{
    spared = rectExclude;
    // The two cached bitmaps are not logged. The flags read depth, outer percent, inner percent,
    // right-to-left: a depth of 5 with 100, 75 and FALSE gives {5, 100, 75, 0}.
    if (Record("DrawPopupMenuShadow", pDC, rectMenu, {nDepth, nOuterPercent, nInnerPercent, bRTL}, nullptr))
        CZUDPVisualManager::DrawPopupMenuShadow(pDC, rectMenu, rectExclude, nDepth, nOuterPercent, nInnerPercent,
                                                pBottomCache, pSideCache, bRTL);
}

// The three combo overrides log their flags in one order, disabled, dropped, highlighted, so a
// test can hold the button, border and edit area of one combo against each other index by index.
void CRecordingVisualManager::DrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                  BOOL bIsHighlighted, CZUDPToolbarComboBoxButton* pButton)
{
    if (Record("DrawComboDropButton", pDC, rect, {bDisabled, bIsDropped, bIsHighlighted}, pButton))
        CZUDPVisualManager::DrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
}

void CRecordingVisualManager::DrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                              BOOL bIsHighlighted, CZUDPToolbarComboBoxButton* pButton)
{
    if (Record("DrawComboBorder", pDC, rect, {bDisabled, bIsDropped, bIsHighlighted}, pButton))
        CZUDPVisualManager::DrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
}

void CRecordingVisualManager::FillComboEditArea(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                BOOL bIsHighlighted, CZUDPToolbarComboBoxButton* pButton)
{
    if (Record("FillComboEditArea", pDC, rect, {bDisabled, bIsDropped, bIsHighlighted}, pButton))
        CZUDPVisualManager::FillComboEditArea(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
}

void CRecordingVisualManager::DrawEditBoxBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bHasBorder,
                                                CZUDPToolbarEditBoxButton* pButton)
{
    // The second flag here is whether there is a border, where the combo overrides have the
    // dropped state, so the two kinds of entry cannot be compared by index.
    if (Record("DrawEditBoxBorder", pDC, rect, {bDisabled, bHasBorder}, pButton))
        CZUDPVisualManager::DrawEditBoxBorder(pDC, rect, bDisabled, bHasBorder, pButton);
}

void CRecordingVisualManager::DrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive)
{
    // No object comes with this call, so the element is null and a test has to tell several
    // captions apart by their rectangles.
    if (Record("DrawTearOffCaption", pDC, rect, {bIsActive}, nullptr))
        CZUDPVisualManager::DrawTearOffCaption(pDC, rect, bIsActive);
}

void CRecordingVisualManager::DrawPopupMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlighted,
                                                        BOOL bIsPressed, BOOL bIsDisabled)
{
    // Flag 0 is the direction, 1 for the button that scrolls down and 0 for the one that scrolls
    // up; the button's state follows from index 1 on.
    if (Record("DrawPopupMenuScrollButton", pDC, rect, {bIsScrollDown, bIsHighlighted, bIsPressed, bIsDisabled},
               nullptr))
        CZUDPVisualManager::DrawPopupMenuScrollButton(pDC, rect, bIsScrollDown, bIsHighlighted, bIsPressed,
                                                      bIsDisabled);
}

void CRecordingVisualManager::DrawRarelyUsedItemsBackground(CDC* pDC, CRect rect)
{
    if (Record("DrawRarelyUsedItemsBackground", pDC, rect, {}, nullptr))
        CZUDPVisualManager::DrawRarelyUsedItemsBackground(pDC, rect);
}

void CRecordingVisualManager::FillHeaderBackground(CZUDPHeaderCtrl* pCtrl, CDC* pDC, CRect rect)
{
    // The control comes first in this function and the device context second, the other way round
    // from most; Record takes them in its own fixed order.
    if (Record("FillHeaderBackground", pDC, rect, {}, pCtrl))
        CZUDPVisualManager::FillHeaderBackground(pCtrl, pDC, rect);
}

void CRecordingVisualManager::DrawHeaderItemBorder(CZUDPHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                                   BOOL bIsHighlighted)
{
    // The rectangle is a reference the base class may change. Record sees it first, so the log has
    // it as the caller gave it, and when the base class is skipped the caller's rectangle stays as
    // it was.
    if (Record("DrawHeaderItemBorder", pDC, rect, {bIsPressed, bIsHighlighted}, pCtrl))
        CZUDPVisualManager::DrawHeaderItemBorder(pCtrl, pDC, rect, bIsPressed, bIsHighlighted);
}

void CRecordingVisualManager::DrawHeaderSortArrow(CZUDPHeaderCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bIsUp)
{
    if (Record("DrawHeaderSortArrow", pDC, rect, {bIsUp}, pCtrl))
        CZUDPVisualManager::DrawHeaderSortArrow(pCtrl, pDC, rect, bIsUp);
}

COLORREF CRecordingVisualManager::FillListBoxItem(CDC* pDC, CZUDPListBox* pListBox, int nItem, CRect rect,
                                                  BOOL bIsFocused, BOOL bIsSelected)
{
    // What the caller gets when the base class does not run and no answer is set. All bits are
    // set, which no RGB value has, as RGB leaves the top byte 0: white is 0x00FFFFFF, this is
    // 0xFFFFFFFF.
    COLORREF text = (COLORREF)-1;
    // The item's index leads the flags, so the entries for one list box can be told apart: item 3,
    // focused but not selected, logs {3, 1, 0}.
    if (Record("FillListBoxItem", pDC, rect, {nItem, bIsFocused, bIsSelected}, pListBox))
        text = CZUDPVisualManager::FillListBoxItem(pDC, pListBox, nItem, rect, bIsFocused, bIsSelected);
    return Answer("FillListBoxItem", text);
}

void CRecordingVisualManager::DrawCheckBoxEx(CDC* pDC, CRect rect, int nState, BOOL bFocused, BOOL bIsRadio,
                                             BOOL bEnabled)
{
    // Flag 0 is the state as a number and not a yes or no; flag 2 tells a radio button from a
    // check box. No element is passed, as the call names no control.
    if (Record("DrawCheckBoxEx", pDC, rect, {nState, bFocused, bIsRadio, bEnabled}))
        CZUDPVisualManager::DrawCheckBoxEx(pDC, rect, nState, bFocused, bIsRadio, bEnabled);
}

void CRecordingVisualManager::DrawRadioButton(CDC* pDC, CRect rect, BOOL bChecked, BOOL bHighlighted, BOOL bPressed,
                                              BOOL bEnabled)
{
    // The order differs from DrawCheckBoxEx: checked, highlighted, pressed, enabled. Only the last
    // flag, enabled, means the same in both.
    if (Record("DrawRadioButton", pDC, rect, {bChecked, bHighlighted, bPressed, bEnabled}))
        CZUDPVisualManager::DrawRadioButton(pDC, rect, bChecked, bHighlighted, bPressed, bEnabled);
}

void CRecordingVisualManager::DrawControlFrame(CDC* pDC, CRect rect, CWnd* pWnd, BOOL bDrawOnGlass)
{
    if (Record("DrawControlFrame", pDC, rect, {bDrawOnGlass}, pWnd))
        CZUDPVisualManager::DrawControlFrame(pDC, rect, pWnd, bDrawOnGlass);
}

void CRecordingVisualManager::GetCalendarColors(const CZUDPCalendar* pCalendar, CalendarColors& colors)
{
    Record("GetCalendarColors", nullptr, CRect(), {}, pCalendar);
    CZUDPVisualManager::GetCalendarColors(pCalendar, colors);
    // Five colours replace the base class's, in the order below. With another number of entries,
    // such as the none of a test that does not care, the base class's colours stand.
    if (calendarColors.size() == 5) {
        colors.clrCaption = calendarColors[0];
        colors.clrCaptionText = calendarColors[1];
        colors.clrSelected = calendarColors[2];
        colors.clrSelectedText = calendarColors[3];
        colors.clrTodayBorder = calendarColors[4];
    }
}

void CRecordingVisualManager::DrawWindowBorder(CWnd* pWnd)
{
    if (Record("DrawWindowBorder", nullptr, CRect(), {}, pWnd))
        CZUDPVisualManager::DrawWindowBorder(pWnd);
}

BOOL CRecordingVisualManager::DrawEditBrowseButton(CDC* pDC, CRect rect, CZUDPEdit* pEdit, int state)
{
    BOOL drawn = FALSE;
    if (Record("DrawEditBrowseButton", pDC, rect, {state}, pEdit))
        drawn = CZUDPVisualManager::DrawEditBrowseButton(pDC, rect, pEdit, state);
    return Answer("DrawEditBrowseButton", drawn);
}

void CRecordingVisualManager::DrawSpinButton(CDC* pDC, CRect rectSpin, int nState, BOOL bHorz,
                                             CZUDPSpinButtonCtrl* pSpinCtrl)
{
    if (Record("DrawSpinButton", pDC, rectSpin, {nState, bHorz}, pSpinCtrl))
        CZUDPVisualManager::DrawSpinButton(pDC, rectSpin, nState, bHorz, pSpinCtrl);
}

BOOL CRecordingVisualManager::DrawPushButtonFace(CDC* pDC, CZUDPButton* pButton, CRect rect, UINT uiState)
{
    BOOL drawn = FALSE;
    // The state is unsigned and the flags are ints; a braced list takes no narrowing conversion,
    // hence the cast.
    if (Record("DrawPushButtonFace", pDC, rect, {(int)uiState}, pButton))
        drawn = CZUDPVisualManager::DrawPushButtonFace(pDC, pButton, rect, uiState);
    return Answer("DrawPushButtonFace", drawn);
}

// Indexes 0 to 3 of the flags are the chunk and 4 is the infinite mode: a chunk of (0, 0, 50, 10)
// in a normal bar logs {0, 0, 50, 10, 0}.
void CRecordingVisualManager::DrawProgressBar(CDC* pDC, CZUDPRibbonProgressBar* pProgress, CRect rectProgress,
                                              CRect rectChunk, BOOL bInfiniteMode)
{
    // The chunk's rectangle goes with the flags.
    if (Record("DrawProgressBar", pDC, rectProgress,
               {(int)rectChunk.left, (int)rectChunk.top, (int)rectChunk.right, (int)rectChunk.bottom, bInfiniteMode},
               pProgress))
        CZUDPVisualManager::DrawProgressBar(pDC, pProgress, rectProgress, rectChunk, bInfiniteMode);
}

BOOL CRecordingVisualManager::DrawTextOnGlass(CDC* pDC, CString strText, CRect rect, DWORD dwFlags, int nGlowSize,
                                              COLORREF clrText)
{
    BOOL drawn = FALSE;
    // The text itself is not logged. The colour is kept as an int, so a test compares it with a
    // COLORREF cast the same way.
    if (Record("DrawTextOnGlass", pDC, rect, {(int)dwFlags, nGlowSize, (int)clrText}))
        drawn = CZUDPVisualManager::DrawTextOnGlass(pDC, strText, rect, dwFlags, nGlowSize, clrText);
    return Answer("DrawTextOnGlass", drawn);
}

BOOL CRecordingVisualManager::UsesCustomCaption()
{
    // A question and not a drawing call, so it leaves no entry in calls and a test that counts
    // entries is not disturbed by how often it is asked. The base class is asked even when the
    // test has an answer of its own, as its result is the argument.
    return Answer("UsesCustomCaption", CZUDPVisualManager::UsesCustomCaption());
}

BOOL CRecordingVisualManager::UpdateFrameWindowRegion(CWnd* pWnd, int cx, int cy)
{
    // The size is logged as a rectangle from the origin: a window of 300 by 200 gives (0, 0, 300,
    // 200). The base class is not called here, so its window region code does not run, and the
    // result is FALSE unless the test answers otherwise.
    Record("UpdateFrameWindowRegion", nullptr, CRect(0, 0, cx, cy), {}, pWnd);
    return Answer("UpdateFrameWindowRegion", FALSE);
}

void CRecordingVisualManager::NotifyFrameActivation(CWnd* pFrame, BOOL bActive)
{
    Record("NotifyFrameActivation", nullptr, CRect(), {bActive}, pFrame);
    CZUDPVisualManager::NotifyFrameActivation(pFrame, bActive);
}

BOOL CRecordingVisualManager::DrawCustomFrameNonClient(CWnd* pWnd, CDC* pDC)
{
    CRect rectClip;
    if (pDC != nullptr)
        pDC->GetClipBox(&rectClip);
    const bool bDraw = Record("DrawCustomFrameNonClient", pDC, rectClip, {}, pWnd);
    const BOOL bBase = bDraw ? CZUDPVisualManager::DrawCustomFrameNonClient(pWnd, pDC) : FALSE;
    return Answer("DrawCustomFrameNonClient", bBase);
}

void CRecordingVisualManager::DrawAppBarFrame(CDC* pDC, CZUDPAppBarWnd* pAppBarWnd, CRect rectBorder,
                                              CRect rectBorderSize)
{
    // The second rectangle goes with the flags as left, top, right, bottom, since an entry holds
    // one rectangle, the border's.
    if (Record("DrawAppBarFrame", pDC, rectBorder,
               {rectBorderSize.left, rectBorderSize.top, rectBorderSize.right, rectBorderSize.bottom}, pAppBarWnd))
        CZUDPVisualManager::DrawAppBarFrame(pDC, pAppBarWnd, rectBorder, rectBorderSize);
}

void CRecordingVisualManager::DrawAppBarCaption(CDC* pDC, CZUDPAppBarWnd* pAppBarWnd, CRect rectCaption,
                                                CString strCaption)
{
    // The caption's text is passed on to the base class but not logged; a test sees where the
    // caption was drawn and for which window.
    if (Record("DrawAppBarCaption", pDC, rectCaption, {}, pAppBarWnd))
        CZUDPVisualManager::DrawAppBarCaption(pDC, pAppBarWnd, rectCaption, strCaption);
}

BOOL CRecordingVisualManager::UsesCustomScrollBars()
{
    // Like UsesCustomCaption, answered without an entry in calls.
    return Answer("UsesCustomScrollBars", CZUDPVisualManager::UsesCustomScrollBars());
}

void CRecordingVisualManager::DrawScrollBarThumb(CDC* pDC, CZUDPScrollBar* pScrollBar, CRect rect, BOOL bHorz,
                                                 BOOL bHighlighted, BOOL bPressed, BOOL bDisabled)
{
    // Four flags, with disabled at index 3. The button and the track below have one more in front
    // of it, so there index 3 is bFirst and disabled is at 4.
    if (Record("DrawScrollBarThumb", pDC, rect, {bHorz, bHighlighted, bPressed, bDisabled}, pScrollBar))
        CZUDPVisualManager::DrawScrollBarThumb(pDC, pScrollBar, rect, bHorz, bHighlighted, bPressed, bDisabled);
}

void CRecordingVisualManager::DrawScrollBarButton(CDC* pDC, CZUDPScrollBar* pScrollBar, CRect rect, BOOL bHorz,
                                                  BOOL bHighlighted, BOOL bPressed, BOOL bFirst, BOOL bDisabled)
{
    // bFirst at index 3 tells the two buttons of one bar apart when a test does not want to go by
    // their rectangles.
    if (Record("DrawScrollBarButton", pDC, rect, {bHorz, bHighlighted, bPressed, bFirst, bDisabled}, pScrollBar))
        CZUDPVisualManager::DrawScrollBarButton(pDC, pScrollBar, rect, bHorz, bHighlighted, bPressed, bFirst,
                                                bDisabled);
}

void CRecordingVisualManager::DrawScrollBarTrack(CDC* pDC, CZUDPScrollBar* pScrollBar, CRect rect, BOOL bHorz,
                                                 BOOL bHighlighted, BOOL bPressed, BOOL bFirst, BOOL bDisabled)
{
    if (Record("DrawScrollBarTrack", pDC, rect, {bHorz, bHighlighted, bPressed, bFirst, bDisabled}, pScrollBar))
        CZUDPVisualManager::DrawScrollBarTrack(pDC, pScrollBar, rect, bHorz, bHighlighted, bPressed, bFirst,
                                               bDisabled);
}

BOOL CRecordingVisualManager::DrawPushButtonFrame(CDC* pDC, CZUDPButton* pButton, CRect rect, UINT uiState)
{
    // Works as DrawPushButtonFace does, with the same flags but an answer of its own, so a test
    // can let the manager take over the face and leave the frame, or the reverse.
    BOOL drawn = FALSE;
    if (Record("DrawPushButtonFrame", pDC, rect, {(int)uiState}, pButton))
        drawn = CZUDPVisualManager::DrawPushButtonFrame(pDC, pButton, rect, uiState);
    return Answer("DrawPushButtonFrame", drawn);
}

// The device context must not be null here, as its colour and mode are read before Record is
// called. The group's name is not logged.
void CRecordingVisualManager::DrawGroupBox(CDC* pDC, CZUDPGroup* pGroup, CRect rect, const CString& strName)
{
    // The text colour and background mode the group box set go with the
    // flags.
    if (Record("DrawGroupBox", pDC, rect, {(int)pDC->GetTextColor(), pDC->GetBkMode()}, pGroup))
        CZUDPVisualManager::DrawGroupBox(pDC, pGroup, rect, strName);
}

void CRecordingVisualManager::DrawSliderChannel(CDC* pDC, CZUDPSliderCtrl* pSlider, BOOL bVert, CRect rect,
                                                BOOL bDrawOnGlass)
{
    // The orientation comes first here, while DrawSliderThumb has it at index 3.
    if (Record("DrawSliderChannel", pDC, rect, {bVert, bDrawOnGlass}, pSlider))
        CZUDPVisualManager::DrawSliderChannel(pDC, pSlider, bVert, rect, bDrawOnGlass);
}

BOOL CRecordingVisualManager::DrawSliderThumb(CDC* pDC, CZUDPSliderCtrl* pSlider, CRect rect, BOOL bIsHighlighted,
                                              BOOL bIsPressed, BOOL bIsDisabled, BOOL bVert, BOOL bLeftTop,
                                              BOOL bBothSides, BOOL bDrawOnGlass)
{
    BOOL drawn = FALSE;
    // Seven flags in the order of the parameters: a highlighted thumb of a vertical slider with
    // ticks on both sides, not on glass, logs {1, 0, 0, 1, bLeftTop, 1, 0}.
    if (Record("DrawSliderThumb", pDC, rect,
               {bIsHighlighted, bIsPressed, bIsDisabled, bVert, bLeftTop, bBothSides, bDrawOnGlass}, pSlider))
        drawn = CZUDPVisualManager::DrawSliderThumb(pDC, pSlider, rect, bIsHighlighted, bIsPressed, bIsDisabled,
                                                    bVert, bLeftTop, bBothSides, bDrawOnGlass);
    return Answer("DrawSliderThumb", drawn);
}

BOOL CRecordingVisualManager::EmbossesDisabledButtonText()
{
    return Answer("EmbossesDisabledButtonText", CZUDPVisualManager::EmbossesDisabledButtonText());
}

void CRecordingVisualManager::FillTabsAreaBackground(CDC* pDC, CRect rect, CZUDPBaseTabWnd* pTabWnd)
{
    if (Record("FillTabsAreaBackground", pDC, rect, {}, pTabWnd))
        CZUDPVisualManager::FillTabsAreaBackground(pDC, rect, pTabWnd);
}

COLORREF CRecordingVisualManager::FillOutlookButton(CDC* pDC, CRect rect, CZUDPToolbarButton* pButton,
                                                   BOOL bIsPressed, BOOL bIsHighlighted, COLORREF& clrText)
{
    // The result does not pass through Answer, so an answer set under this name has no effect. To
    // choose the colour a test must go through the base class or the caller's own clrText.
    if (Record("FillOutlookButton", pDC, rect, {bIsPressed, bIsHighlighted}, pButton))
        return CZUDPVisualManager::FillOutlookButton(pDC, rect, pButton, bIsPressed, bIsHighlighted, clrText);
    // With the base class skipped the caller gets back the text colour it came with, unchanged.
    return clrText;
}

void CRecordingVisualManager::DrawOutlookButtonBorder(CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL bIsHighlighted)
{
    // The rectangle is a reference, as in DrawHeaderItemBorder: logged as it came in, and left
    // alone when the base class does not run.
    if (Record("DrawOutlookButtonBorder", pDC, rect, {bIsPressed, bIsHighlighted}, nullptr))
        CZUDPVisualManager::DrawOutlookButtonBorder(pDC, rect, bIsPressed, bIsHighlighted);
}

void CRecordingVisualManager::FillOutlookWndArea(CDC* pDC, CRect rect)
{
    if (Record("FillOutlookWndArea", pDC, rect, {}, nullptr))
        CZUDPVisualManager::FillOutlookWndArea(pDC, rect);
}

COLORREF CRecordingVisualManager::FillOutlookBarCaption(CDC* pDC, CRect rect, COLORREF& clrText)
{
    // Behaves as FillOutlookButton: no Answer, and the caller's own text colour when the base
    // class is skipped.
    if (Record("FillOutlookBarCaption", pDC, rect, {}, nullptr))
        return CZUDPVisualManager::FillOutlookBarCaption(pDC, rect, clrText);
    return clrText;
}

void CRecordingVisualManager::DrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, CZUDPBaseTabWnd* pTabWnd)
{
    // The tab's index comes before its active state, so {2, 1} is the third tab, drawn as the
    // active one.
    if (Record("DrawTab", pDC, rectTab, {iTab, bIsActive}, pTabWnd))
        CZUDPVisualManager::DrawTab(pDC, rectTab, iTab, bIsActive, pTabWnd);
}

void CRecordingVisualManager::FillTabButton(CDC* pDC, CRect rect, CZUDPButton* pButton, CZUDPBaseTabWnd* pTabWnd)
{
    // The element is the button and not the tab window, as in DrawTabButtonBorder; a test that
    // looks for the tab window among these entries finds none.
    if (Record("FillTabButton", pDC, rect, {}, pButton))
        CZUDPVisualManager::FillTabButton(pDC, rect, pButton, pTabWnd);
}

void CRecordingVisualManager::DrawTabButtonBorder(CDC* pDC, CRect& rect, CZUDPButton* pButton, UINT uiState,
                                                  CZUDPBaseTabWnd* pTabWnd)
{
    if (Record("DrawTabButtonBorder", pDC, rect, {int(uiState)}, pButton))
        CZUDPVisualManager::DrawTabButtonBorder(pDC, rect, pButton, uiState, pTabWnd);
}

void CRecordingVisualManager::DrawTabFrame(CDC* pDC, CZUDPBaseTabWnd* pTabWnd, CRect rect, COLORREF clrDark,
                                           CPen* pPen)
{
    // The dark colour and the pen are handed to the base class but not logged; neither are the
    // brush and pen of DrawTabsAreaEdge.
    if (Record("DrawTabFrame", pDC, rect, {}, pTabWnd))
        CZUDPVisualManager::DrawTabFrame(pDC, pTabWnd, rect, clrDark, pPen);
}

void CRecordingVisualManager::DrawTabsAreaEdge(CDC* pDC, CZUDPBaseTabWnd* pTabWnd, BOOL bIsVertical, CRect rect,
                                               CBrush* pbrFace, CPen* pPen)
{
    if (Record("DrawTabsAreaEdge", pDC, rect, {bIsVertical}, pTabWnd))
        CZUDPVisualManager::DrawTabsAreaEdge(pDC, pTabWnd, bIsVertical, rect, pbrFace, pPen);
}

COLORREF CRecordingVisualManager::DrawPlannerCaption(CDC* pDC, CZUDPPlannerView* pView, CRect rect, BOOL bIsToday,
                                                     BOOL bIsSelected, BOOL bNoSeparatorLine)
{
    // The window text colour serves when the base class is skipped, so the caption's text still
    // has an ordinary colour. It is read at the call, so it follows a change of the system colours
    // made by the test.
    COLORREF text = g_uiEnvironment.m_colorWindowText;
    if (Record("DrawPlannerCaption", pDC, rect, {bIsToday, bIsSelected, bNoSeparatorLine}, pView))
        text = CZUDPVisualManager::DrawPlannerCaption(pDC, pView, rect, bIsToday, bIsSelected, bNoSeparatorLine);
    return Answer("DrawPlannerCaption", text);
}

void CRecordingVisualManager::FillPlannerBackground(CDC* pDC, CZUDPPlannerView* pView, CRect rect, BOOL bWorkingTime)
{
    if (Record("FillPlannerBackground", pDC, rect, {bWorkingTime}, pView))
        CZUDPVisualManager::FillPlannerBackground(pDC, pView, rect, bWorkingTime);
}

void CRecordingVisualManager::GetPlannerDayColors(CZUDPPlannerView* pView, BOOL bIsSelected, BOOL bSecondFlag,
                                                  DWORD dwOptions, COLORREF& clrBack, COLORREF& clrGradient,
                                                  COLORREF& clrFrame, COLORREF& clrSecondFrame, COLORREF& clrText)
{
    // The background colour is logged before the base class can change it through the reference,
    // so the last flag is what the caller passed in and not what it got back.
    Record("GetPlannerDayColors", nullptr, CRect(), {bIsSelected, bSecondFlag, int(dwOptions), int(clrBack)}, pView);
    // Run whatever Record says, because the colours are the whole result of the call and the
    // caller reads them from the references.
    CZUDPVisualManager::GetPlannerDayColors(pView, bIsSelected, bSecondFlag, dwOptions, clrBack, clrGradient,
                                            clrFrame, clrSecondFrame, clrText);
}

COLORREF CRecordingVisualManager::FillPlannerTimeScale(CDC* pDC, CZUDPPlannerView* pView, CRect rect,
                                                       COLORREF& clrLine)
{
    COLORREF text = g_uiEnvironment.m_colorWindowText;
    // With the base class skipped clrLine keeps the value the caller gave it; Answer can change
    // the text colour alone.
    if (Record("FillPlannerTimeScale", pDC, rect, {}, pView))
        text = CZUDPVisualManager::FillPlannerTimeScale(pDC, pView, rect, clrLine);
    return Answer("FillPlannerTimeScale", text);
}

void CRecordingVisualManager::FillPlannerHeaderGap(CDC* pDC, CZUDPPlannerView* pView, CRect rect)
{
    if (Record("FillPlannerHeaderGap", pDC, rect, {}, pView))
        CZUDPVisualManager::FillPlannerHeaderGap(pDC, pView, rect);
}

void CRecordingVisualManager::FillPlannerSelection(CDC* pDC, CZUDPPlannerView* pView, CRect rect, BOOL bIsToday,
                                                   BOOL bSelectionPresent)
{
    if (Record("FillPlannerSelection", pDC, rect, {bIsToday, bSelectionPresent}, pView))
        CZUDPVisualManager::FillPlannerSelection(pDC, pView, rect, bIsToday, bSelectionPresent);
}

RecordingManagerScope::RecordingManagerScope()
{
    // The order matters: the class has to be made the default before the active manager is asked
    // for, or the pointer below would be to some other manager.
    CZUDPVisualManager::SetDefaultManager(CRecordingVisualManager::Class());
    // The cast is not checked at run time; it rests on the line above having made this class the
    // active one. The scope does not own the manager, so the pointer is of use only while the
    // scope lasts.
    m_manager = static_cast<CRecordingVisualManager*>(CZUDPVisualManager::GetActiveManager());
    // Last, so that calls made while the manager was being put in place are not taken for the
    // test's own.
    m_manager->Clear();
}

RecordingManagerScope::~RecordingManagerScope()
{
    // The manager set before the scope is not remembered, so scopes do not nest: the end of an
    // inner one would also end the recording of the outer one.
    CZUDPVisualManager::SetDefaultManager(nullptr);
}

void CRecordingVisualManager::FillBarBackground(CDC* pDC, CZUDPBaseControlBar* pBar, CRect rectClient, CRect rectClip,
                                                BOOL bNCArea)
{
    // The whole client rectangle is logged and the clip rectangle is not, so an entry does not
    // show how much of the bar was really to be repainted.
    if (Record("FillBarBackground", pDC, rectClient, {bNCArea}, pBar))
        CZUDPVisualManager::FillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
}

void CRecordingVisualManager::DrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CZUDPBaseControlBar* pBar)
{
    if (Record("DrawBarGripper", pDC, rectGripper, {bHorz}, pBar))
        CZUDPVisualManager::DrawBarGripper(pDC, rectGripper, bHorz, pBar);
}

void CRecordingVisualManager::DrawSeparator(CDC* pDC, CZUDPBaseControlBar* pBar, CRect rect, BOOL bHorz)
{
    if (Record("DrawSeparator", pDC, rect, {bHorz}, pBar))
        CZUDPVisualManager::DrawSeparator(pDC, pBar, rect, bHorz);
}

void CRecordingVisualManager::FillButtonInterior(CDC* pDC, CZUDPToolbarButton* pButton, CRect rect, int state)
{
    // The state is logged as the number the caller passed, and DrawButtonBorder logs it the same
    // way, so the two entries of one button can be matched.
    if (Record("FillButtonInterior", pDC, rect, {state}, pButton))
        CZUDPVisualManager::FillButtonInterior(pDC, pButton, rect, state);
}

BOOL CRecordingVisualManager::DrawCalculatorButton(CDC* pDC, CRect rect, CZUDPToolbarButton* pButton, int state)
{
    if (Record("DrawCalculatorButton", pDC, rect, {state}, pButton))
        return Answer("DrawCalculatorButton", CZUDPVisualManager::DrawCalculatorButton(pDC, rect, pButton, state));
    return Answer("DrawCalculatorButton", TRUE);
}

BOOL CRecordingVisualManager::DrawCalculatorDisplay(CDC* pDC, CRect rect, const CString& strText, BOOL bMemory)
{
    // The displayed text is not logged, only whether the memory mark was asked for. As with the
    // calculator's buttons, the result is TRUE when the base class is skipped.
    if (Record("DrawCalculatorDisplay", pDC, rect, {bMemory}, nullptr))
        return Answer("DrawCalculatorDisplay", CZUDPVisualManager::DrawCalculatorDisplay(pDC, rect, strText, bMemory));
    return Answer("DrawCalculatorDisplay", TRUE);
}

void CRecordingVisualManager::DrawButtonBorder(CDC* pDC, CZUDPToolbarButton* pButton, CRect rect, int state)
{
    if (Record("DrawButtonBorder", pDC, rect, {state}, pButton))
        CZUDPVisualManager::DrawButtonBorder(pDC, pButton, rect, state);
}

void CRecordingVisualManager::DrawMenuButtonBorder(CDC* pDC, CZUDPToolbarMenuButton* pButton, CRect rect, int state)
{
    if (Record("DrawMenuButtonBorder", pDC, rect, {state}, pButton))
        CZUDPVisualManager::DrawMenuButtonBorder(pDC, pButton, rect, state);
}

void CRecordingVisualManager::DrawSubmenuArrow(CDC* pDC, CZUDPToolbarMenuButton* pButton, CRect rect,
                                               BOOL bHighlighted, BOOL bIsRadio)
{
    // Flag 1 tells whether the caller asked for the radio form, so a test can check that choice
    // without looking at pixels.
    if (Record("DrawSubmenuArrow", pDC, rect, {bHighlighted, bIsRadio}, pButton))
        CZUDPVisualManager::DrawSubmenuArrow(pDC, pButton, rect, bHighlighted, bIsRadio);
}

void CRecordingVisualManager::DrawShowAllButtonArrow(CDC* pDC, CRect rect)
{
    if (Record("DrawShowAllButtonArrow", pDC, rect, {}, nullptr))
        CZUDPVisualManager::DrawShowAllButtonArrow(pDC, rect);
}

BOOL CRecordingVisualManager::FillDialogBackground(CDC* pDC, CWnd* pDlg, CRect rect)
{
    const bool bInstead = instead.count("FillDialogBackground") != 0;
    if (!bInstead && answers.count("FillDialogBackground") == 0)
        return CZUDPVisualManager::FillDialogBackground(pDC, pDlg, rect);
    // Holds when draws is off and only an answer is set: nothing is painted, and the answer has
    // TRUE to fall back on.
    BOOL bFilled = TRUE;
    if (Record("FillDialogBackground", pDC, rect, {}, pDlg))
        bFilled = CZUDPVisualManager::FillDialogBackground(pDC, pDlg, rect);
    return Answer<BOOL>("FillDialogBackground", bInstead ? TRUE : bFilled);
}


COLORREF CRecordingVisualManager::GetMenuItemTextColor(CZUDPToolbarMenuButton* pButton, BOOL bHighlighted,
                                                      BOOL bDisabled)
{
    // The number of flags depends on the button: two without one, five with one, the added ones
    // being style, radio check and menu arrow at indexes 2 to 4. A test must check the size before
    // it reads those.
    std::vector<int> flags = {bHighlighted, bDisabled};
    if (pButton != nullptr) {
        flags.push_back(int(pButton->style));
        flags.push_back(pButton->radioCheck);
        flags.push_back(pButton->showMenuArrow);
    }
    // The result is ignored because a colour is asked for and nothing is drawn: the base class is
    // consulted below in any case. The rectangle is the button's own, so a test can tell which
    // item the question was about.
    Record("GetMenuItemTextColor", nullptr, pButton != nullptr ? pButton->rect : CRect(), flags, pButton);
    return Answer("GetMenuItemTextColor", CZUDPVisualManager::GetMenuItemTextColor(pButton, bHighlighted, bDisabled));
}

void CRecordingVisualManager::DrawRibbonLaunchButton(CDC* pDC, CZUDPRibbonLaunchButton* pButton,
                                                     CZUDPRibbonPanel* pPanel)
{
    // The function gets no rectangle, so the button's own is logged, and a default one without a
    // button. The panel is not logged.
    const CRect rect = pButton != nullptr ? pButton->m_rect : CRect();
    if (Record("DrawRibbonLaunchButton", pDC, rect, {}, pButton))
        CZUDPVisualManager::DrawRibbonLaunchButton(pDC, pButton, pPanel);
}

void CRecordingVisualManager::DrawRibbonDefaultPanelButton(CDC* pDC, CZUDPRibbonDefaultPanelButton* pButton)
{
    const CRect rect = pButton != nullptr ? pButton->m_rect : CRect();
    if (Record("DrawRibbonDefaultPanelButton", pDC, rect, {}, pButton))
        CZUDPVisualManager::DrawRibbonDefaultPanelButton(pDC, pButton);
}

void CRecordingVisualManager::DrawRibbonDefaultPanelButtonArrow(CDC* pDC, CZUDPBaseRibbonElement* pButton, CRect rect)
{
    if (Record("DrawRibbonDefaultPanelButtonArrow", pDC, rect, {}, pButton))
        CZUDPVisualManager::DrawRibbonDefaultPanelButtonArrow(pDC, pButton, rect);
}

void CRecordingVisualManager::DrawRibbonPaletteIcon(CDC* pDC, CZUDPRibbonPaletteIcon* pIcon)
{
    // The rectangle and state are read through the element base class. A null icon stays null in
    // the conversion, so the checks below hold for it, and it logs a default rectangle with both
    // flags 0.
    const CZUDPBaseRibbonElement* pElement = pIcon;
    if (Record("DrawRibbonPaletteIcon", pDC, pElement != nullptr ? pElement->m_rect : CRect(),
               {pElement != nullptr && pElement->IsDisabled(), pElement != nullptr && pElement->IsHighlighted()},
               pIcon))
        CZUDPVisualManager::DrawRibbonPaletteIcon(pDC, pIcon);
}

void CRecordingVisualManager::DrawRibbonPaletteButtonBorder(CDC* pDC, CZUDPRibbonPaletteButton* pButton, CRect rect)
{
    if (Record("DrawRibbonPaletteButtonBorder", pDC, rect, {}, pButton))
        CZUDPVisualManager::DrawRibbonPaletteButtonBorder(pDC, pButton, rect);
}

COLORREF CRecordingVisualManager::FillRibbonPanel(CDC* pDC, CZUDPRibbonPanel* pPanel, CRect rectPanel)
{
    // The panel's state is taken before the base class draws, as 1 or 0, and a null panel counts
    // as neither highlighted nor collapsed. A collapsed panel that is not highlighted logs {0, 1}.
    const int nHot = pPanel != nullptr && pPanel->m_bIsHighlighted ? 1 : 0;
    const int nCollapsed = pPanel != nullptr && pPanel->IsCollapsed() ? 1 : 0;
    // The bar's text colour is the fallback for panels and category tabs, while FillRibbonButton
    // and FillMenuLabel fall back on (COLORREF)-1.
    COLORREF clrText = g_uiEnvironment.m_colorBarText;
    if (Record("FillRibbonPanel", pDC, rectPanel, {nHot, nCollapsed}, pPanel))
        clrText = CZUDPVisualManager::FillRibbonPanel(pDC, pPanel, rectPanel);
    return Answer<COLORREF>("FillRibbonPanel", clrText);
}

COLORREF CRecordingVisualManager::DrawRibbonCategoryTab(CDC* pDC, CZUDPRibbonTab* pTab, BOOL bIsActive)
{
    const CZUDPBaseRibbonElement* pElement = pTab;
    COLORREF clrText = g_uiEnvironment.m_colorBarText;
    // Whether the tab is the active one is the caller's word, logged as such and not looked up in
    // the tab.
    if (Record("DrawRibbonCategoryTab", pDC, pElement != nullptr ? pElement->m_rect : CRect(), {bIsActive ? 1 : 0},
               pTab))
        clrText = CZUDPVisualManager::DrawRibbonCategoryTab(pDC, pTab, bIsActive);
    return Answer<COLORREF>("DrawRibbonCategoryTab", clrText);
}

void CRecordingVisualManager::DrawRibbonPanelCaption(CDC* pDC, CZUDPRibbonPanel* pPanel, CRect rectCaption)
{
    if (Record("DrawRibbonPanelCaption", pDC, rectCaption, {}, pPanel))
        CZUDPVisualManager::DrawRibbonPanelCaption(pDC, pPanel, rectCaption);
}

COLORREF CRecordingVisualManager::FillRibbonButton(CDC* pDC, CZUDPRibbonButton* pButton)
{
    const CZUDPBaseRibbonElement* pElement = pButton;
    // Not a real colour, as in FillListBoxItem, so a test can tell that neither the base class nor
    // an answer supplied one.
    COLORREF text = (COLORREF)-1;
    if (Record("FillRibbonButton", pDC, pElement != nullptr ? pElement->m_rect : CRect(),
               {pElement != nullptr && pElement->IsDisabled(), pElement != nullptr && pElement->IsHighlighted()},
               pButton))
        text = CZUDPVisualManager::FillRibbonButton(pDC, pButton);
    return Answer("FillRibbonButton", text);
}

void CRecordingVisualManager::DrawRibbonButtonBorder(CDC* pDC, CZUDPRibbonButton* pButton)
{
    const CZUDPBaseRibbonElement* pElement = pButton;
    // The same rectangle and flags as FillRibbonButton logs, disabled then highlighted, so a
    // button's fill and border entries can be compared directly.
    if (Record("DrawRibbonButtonBorder", pDC, pElement != nullptr ? pElement->m_rect : CRect(),
               {pElement != nullptr && pElement->IsDisabled(), pElement != nullptr && pElement->IsHighlighted()},
               pButton))
        CZUDPVisualManager::DrawRibbonButtonBorder(pDC, pButton);
}

void CRecordingVisualManager::FillRibbonButtonMenuArea(CDC* pDC, CZUDPRibbonButton* pButton, CRect rectMenu)
{
    // The rectangle is the menu part's and not the button's, so it may differ from the one
    // FillRibbonButton logged for the same button.
    if (Record("FillRibbonButtonMenuArea", pDC, rectMenu, {}, pButton))
        CZUDPVisualManager::FillRibbonButtonMenuArea(pDC, pButton, rectMenu);
}

void CRecordingVisualManager::DrawDefaultImagePlaceholder(CDC* pDC, CRect rect, BOOL bIsDisabled)
{
    if (Record("DrawDefaultImagePlaceholder", pDC, rect, {bIsDisabled}))
        CZUDPVisualManager::DrawDefaultImagePlaceholder(pDC, rect, bIsDisabled);
}

void CRecordingVisualManager::DrawRibbonCheckMark(CDC* pDC, CZUDPBaseRibbonElement* pElement, CRect rect)
{
    if (Record("DrawRibbonCheckMark", pDC, rect, {}, pElement))
        CZUDPVisualManager::DrawRibbonCheckMark(pDC, pElement, rect);
}

void CRecordingVisualManager::DrawRibbonRadioMark(CDC* pDC, CZUDPBaseRibbonElement* pElement, CRect rect)
{
    if (Record("DrawRibbonRadioMark", pDC, rect, {}, pElement))
        CZUDPVisualManager::DrawRibbonRadioMark(pDC, pElement, rect);
}

COLORREF CRecordingVisualManager::FillMenuLabel(CDC* pDC, CRect rect)
{
    COLORREF text = (COLORREF)-1;
    // No element is known for a label, so entries are told apart by rectangle and order.
    if (Record("FillMenuLabel", pDC, rect, {}))
        text = CZUDPVisualManager::FillMenuLabel(pDC, rect);
    return Answer("FillMenuLabel", text);
}

void CRecordingVisualManager::DrawRibbonLabelDecoration(CDC* pDC, CZUDPRibbonLabel* pLabel, CRect rect)
{
    if (Record("DrawRibbonLabelDecoration", pDC, rect, {}, pLabel))
        CZUDPVisualManager::DrawRibbonLabelDecoration(pDC, pLabel, rect);
}

void CRecordingVisualManager::DrawRibbonSeparator(CDC* pDC, CZUDPRibbonSeparator* pSeparator, CRect rect)
{
    if (Record("DrawRibbonSeparator", pDC, rect, {}, pSeparator))
        CZUDPVisualManager::DrawRibbonSeparator(pDC, pSeparator, rect);
}

void CRecordingVisualManager::DrawRibbonColorButton(CDC* pDC, CZUDPBaseRibbonElement* pElement, COLORREF clrFill,
                                                    CRect rect, BOOL bDrawTopEdge, BOOL bDrawBottomEdge,
                                                    BOOL bIsHighlighted, BOOL bIsChecked)
{
    // The fill colour comes first, as an int: RGB(255, 128, 0) is logged as 255 + 128 * 256 =
    // 33023. The edges follow at 1 and 2, then highlighted and checked at 3 and 4.
    if (Record("DrawRibbonColorButton", pDC, rect,
               {(int)clrFill, bDrawTopEdge, bDrawBottomEdge, bIsHighlighted, bIsChecked}, pElement))
        CZUDPVisualManager::DrawRibbonColorButton(pDC, pElement, clrFill, rect, bDrawTopEdge, bDrawBottomEdge,
                                                  bIsHighlighted, bIsChecked);
}

} // namespace uitest
