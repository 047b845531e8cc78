#pragma once
// The docking guides shown while a floating pane is dragged over a frame:
// four side markers near the middle of the frame's client edges, a central
// group of markers (four arrows and a centre that docks as a tab) over the
// pane or area under the cursor, and a translucent placement preview of
// where the pane would land.  CZUDPSmartDockingManager owns them; the dock
// manager makes one per frame and the floating frame drives it on every
// move step.  The guides decide only which marker is under the cursor (the
// highlighted marker); where a pane docks is the dock manager's business.
//
// Three looks: 0 application bitmaps (from g_smartDockingParams), 1 flat
// markers with drawn outlines on a face-coloured diamond, 2 alpha markers
// with highlighted forms and a background bitmap in per-pixel alpha
// windows.
#include "framework/Object.h"
#include "framework/Rect.h"
#include "framework/String.h"
#include "framework/win/GdiObject.h"
#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"

class CZUDPSmartDockingParams;
class CZUDPSDCentralGroup;

// Marker indexes: side markers 0-3, the central arrows 4-7 (each order
// left, right, top, bottom) and the centre 8.
enum {
    kGuideSideLeft = 0,
    kGuideSideRight = 1,
    kGuideSideTop = 2,
    kGuideSideBottom = 3,
    kGuideCentralLeft = 4,
    kGuideCentralRight = 5,
    kGuideCentralTop = 6,
    kGuideCentralBottom = 7,
    kGuideCentre = 8,
    kGuideMarkerCount = 9
};

// The look the guides take now (0, 1 or 2).
int GetSmartDockingTheme();
// The side bit (CBRS_ALIGN_*) that enables a marker; 0 for the centre.
DWORD GetSmartDockingMarkerSide(int nIndex);
// The window classes of the marker and group windows, and of the preview.
CString GetSmartDockingWndClass();
CString GetPlaceMarkerWndClass();

// A popup showing one side marker's bitmap.
class CZUDPMarkerBmpWnd : public CWnd {
public:
    CZUDPMarkerBmpWnd() = default;
    BOOL Create(const CRect& rect, HBITMAP hBitmap, HRGN hRgn, CWnd* pOwner, BOOL bBorder, BOOL bVertical);
    // Shows another bitmap; bRedraw repaints (or re-pushes the layered
    // image) now.
    void SetBitmap(HBITMAP hBitmap, BOOL bRedraw = TRUE);
    void Highlight(BOOL bHighlight);
    // In alpha drawing: pushes the bitmap into the layered window.
    void UpdateLayeredImage();
    // Paints the marker into a DC of the client size.
    void DrawMarker(CDC* pDC);

    HBITMAP m_hBitmap = nullptr;
    BOOL m_bBorder = FALSE;
    BOOL m_bHighlighted = FALSE;
    COLORREF m_clrBorder = (COLORREF)-1;
    BOOL m_bVertical = FALSE;
    int m_nTheme = 1;       // the look the marker was made in
    BOOL m_bAlpha = FALSE;  // per-pixel alpha: the image is pushed, not painted

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A side marker (indexes 0-3), and the base of the central markers.
class CZUDPSmartDockingMarker : public CObject {
    DECLARE_DYNCREATE(CZUDPSmartDockingMarker)
public:
    CZUDPSmartDockingMarker() = default;
    ~CZUDPSmartDockingMarker() override;
    CZUDPSmartDockingMarker(const CZUDPSmartDockingMarker&) = delete;
    CZUDPSmartDockingMarker& operator=(const CZUDPSmartDockingMarker&) = delete;

    virtual void Create(int nSideIndex, CWnd* pOwner);
    virtual void Destroy();
    virtual void Show(BOOL bShow);
    // Places the marker at its edge of the outer rectangle (screen).
    virtual void AdjustPos(const CRect& rectOuter);
    virtual void Highlight(BOOL bHighlight);
    virtual BOOL IsPtIn(CPoint ptScreen) const;
    virtual void InitImages(const CZUDPSmartDockingParams& params);

    int GetIndex() const { return m_nIndex; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    BOOL IsLayered() const { return m_bLayered; }
    BOOL UsesDefaultBitmaps() const { return m_bDefaultImages; }
    CSize GetSize() const { return CSize(m_nWidth, m_nHeight); }
    CZUDPMarkerBmpWnd& GetWnd() { return m_wndBmp; }
    const CRgn& GetShape() const { return m_rgnShape; }
    // Where the window stands (screen), as last placed.
    CPoint GetScreenPos() const { return m_ptScreen; }

    // The bitmap kind of a marker index (0 left .. 3 bottom, 4 centre).
    static int KindOfIndex(int nIndex) { return nIndex == kGuideCentre ? 4 : (nIndex & 3); }

    // Loads a marker bitmap into a list the way the markers use them.
    static BOOL LoadMarkerImage(CZUDPToolBarImages& images, UINT uiID, BOOL bLight, COLORREF clrKey);

protected:
    // The shape of a bitmap resource without the colour key (the bitmap
    // as stored: the image list premultiplies alpha bitmaps).
    static HRGN ShapeOfBitmap(UINT uiID, COLORREF clrKey);
    HBITMAP ShownBitmap() const;

public:
    int m_nIndex = -1;
    CZUDPMarkerBmpWnd m_wndBmp;
    CZUDPToolBarImages m_Image;
    CZUDPToolBarImages m_ImageHot;
    CRgn m_rgnShape;
    int m_nWidth = -1;
    int m_nHeight = -1;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bLayered = FALSE;
    BOOL m_bDefaultImages = TRUE;

protected:
    UINT m_uiShapeID = 0;  // the bitmap the shape came from
    int m_nTheme = 1;      // the look the images were loaded for
    BOOL m_bAlpha = FALSE;
    BOOL m_bVisible = FALSE;  // shown by Show and not hidden since
    CPoint m_ptScreen;
    CRect m_rectShapeBounds;  // the shape's box, client coordinates
};

// One of the five markers drawn inside the central group's window.
class CZUDPSDCentralGroupMarker : public CZUDPSmartDockingMarker {
    DECLARE_DYNCREATE(CZUDPSDCentralGroupMarker)
public:
    CZUDPSDCentralGroupMarker() = default;

    // The group window draws and moves its markers.
    void Create(int, CWnd*) override {}
    void Destroy() override {}
    void Show(BOOL) override {}
    void AdjustPos(const CRect&) override {}
    void Highlight(BOOL bHighlight) override;
    BOOL IsPtIn(CPoint ptScreen) const override;

    void CreateInGroup(int nIndex, CZUDPSDCentralGroup* pGroup);
    void DestroyRegion();
    void Draw(CDC& dc, BOOL bAlpha);

    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
    CPoint GetOffset() const { return CPoint(m_nOffsetX, m_nOffsetY); }

    CZUDPSDCentralGroup* m_pGroup = nullptr;
    CPen m_penNormal;
    CPen m_penHighlight;
    COLORREF m_clrOutline = (COLORREF)-1;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    BOOL m_bEnabled = TRUE;
};

// The central group's popup.
class CZUDPCentralGroupWnd : public CWnd {
public:
    CZUDPCentralGroupWnd() = default;
    CZUDPSDCentralGroup* m_pCentralGroup = nullptr;
    CBrush m_brBaseBackground;
    CBrush m_brBaseBorder;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CZUDPSDCentralGroup : public CObject {
    DECLARE_DYNCREATE(CZUDPSDCentralGroup)
public:
    CZUDPSDCentralGroup();
    ~CZUDPSDCentralGroup() override;
    CZUDPSDCentralGroup(const CZUDPSDCentralGroup&) = delete;
    CZUDPSDCentralGroup& operator=(const CZUDPSDCentralGroup&) = delete;

    virtual void Create(CWnd* pOwner);
    virtual void Destroy();
    virtual void Show(BOOL bShow);
    // Centres the group on a target (screen); the centre mode 0 disables
    // the centre marker, 1 enables it, -1 keeps it.  TRUE when it moved.
    virtual BOOL AdjustPos(const CRect& rectTarget, int nCentreMode);
    virtual CZUDPSDCentralGroupMarker* GetMarker(int nIndex);

    // Paints the group (diamond or background, then the enabled markers).
    void Draw(CDC& dc, CBrush& brFill, CBrush& brFrame, const CRect& rect);
    // Repaints the group's window (re-pushes the layered image in alpha
    // drawing).
    void Repaint();
    // Holds repaints back while the highlight of several markers changes
    // (one mouse move); the last release repaints once when one was asked.
    void HoldRepaint(BOOL bHold);
    BOOL IsCentreEnabled() const { return m_bCentreEnabled; }
    BOOL IsCreated() const { return m_bCreated; }
    BOOL IsLayered() const { return m_bLayered; }
    BOOL IsVisible() const { return m_bVisible; }
    CZUDPCentralGroupWnd& GetWnd() { return m_wnd; }
    CPoint GetScreenPos() const { return m_ptScreen; }
    const CRgn& GetDiamond() const { return m_rgnDiamond; }

    CZUDPCentralGroupWnd m_wnd;
    CZUDPSDCentralGroupMarker m_arMarkers[5];
    CZUDPToolBarImages m_imgBackground;
    CRgn m_rgnDiamond;
    BOOL m_bCreated = FALSE;
    BOOL m_bCentreEnabled = FALSE;
    BOOL m_bLayered = FALSE;

protected:
    int m_nTheme = 1;
    BOOL m_bAlpha = FALSE;
    BOOL m_bVisible = FALSE;
    CPoint m_ptScreen;
    CSize m_sizeWnd;
    int m_nRepaintHolds = 0;
    BOOL m_bRepaintPending = FALSE;
    // The layered picture of alpha drawing, kept between pushes.
    HDC m_hdcLayered = nullptr;
    HBITMAP m_hbmpLayered = nullptr;
    HGDIOBJ m_hbmpLayeredOld = nullptr;
    void* m_pLayeredBits = nullptr;
};

// The placement preview: a translucent rectangle, or a pane shape with a
// tab when the pane would dock as a tab.
class CZUDPSDPlaceMarkerWnd : public CWnd {
public:
    CZUDPSDPlaceMarkerWnd() = default;
    void Create(CWnd* pOwner);
    void ShowAt(CRect rect);
    void ShowTabbedAt(CRect rect, CRect rectTab);
    void Hide();
    void SetDockingWnd(CWnd* pWnd) { m_pDockingWnd = pWnd; }
    BOOL IsShown() const { return m_bShown; }
    BOOL IsTabbed() const { return m_bTabbed; }
    const CRect& GetRect() const { return m_rectLast; }
    const CRect& GetTabRect() const { return m_rectTab; }
    // Paints the preview into a DC of the client size.
    void DrawPreview(CDC* pDC);

    CWnd* m_pWndOwner = nullptr;
    CWnd* m_pDockingWnd = nullptr;
    CRect m_rectLast;
    CRect m_rectTab;
    BOOL m_bTabbed = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bUseThemeColors = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CZUDPSmartDockingManager : public CObject {
    DECLARE_DYNAMIC(CZUDPSmartDockingManager)
public:
    CZUDPSmartDockingManager() = default;
    ~CZUDPSmartDockingManager() override;
    CZUDPSmartDockingManager(const CZUDPSmartDockingManager&) = delete;
    CZUDPSmartDockingManager& operator=(const CZUDPSmartDockingManager&) = delete;

    // Makes the markers and the preview for a frame; null classes take
    // the library's own.
    void Create(CWnd* pwndOwner, CRuntimeClass* pSDMarkerClass = nullptr,
                CRuntimeClass* pCentralGroupClass = nullptr);
    void Destroy();
    // The dock site's client rectangle (client coordinates of the frame).
    void SetOuterRect(CRect rcOuter);
    // Starts the guides for a dragged floating frame.
    void ShowGuides(CWnd* pDockingWnd);
    // Hides the guides when a drag ends.
    void HideGuides();
    void ShowMarkers(BOOL bShow);
    // Centres the group on a target (screen) with the arrows of the sides.
    void MoveCentralGroup(CRect rect, int nCentreMode, DWORD dwEnabledAlignment);
    void ShowCentralGroup(BOOL bShow, DWORD dwEnabledAlignment);
    // Highlights the marker under a screen point.
    void OnMouseMove(CPoint point);
    void ShowPlaceMarker(CRect rect);
    void ShowTabbedPlaceMarker(CRect rect, int nTabXOffset, int nTabWidth, int nTabHeight);
    void HidePlaceMarker();
    // Ends the drag of the dragged window.
    void CancelDrag();
    BOOL IsShown() const { return m_bStarted && m_bShown; }
    BOOL IsStartedAndShown() const { return IsShown(); }

    // The marker of an index (0-8), or null.
    CZUDPSmartDockingMarker* GetMarker(int nIndex) const
    {
        return nIndex >= 0 && nIndex < kGuideMarkerCount ? m_arMarkers[nIndex] : nullptr;
    }
    CZUDPSDCentralGroup* GetCentralGroup() const { return m_pCentralGroup; }
    CZUDPSDPlaceMarkerWnd& GetPlaceMarker() { return m_wndPlaceMarker; }
    DWORD GetAllowedSides() const { return m_dwEnabledAlignment; }
    const CRect& GetOuterRect() const { return m_rcOuter; }
    BOOL AreMarkersVisible() const { return m_bShowMarkers; }
    BOOL IsCentralGroupVisible() const { return m_bCentralGroupShown; }
    CWnd* GetDockingWnd() const { return m_pDockingWnd; }

    // Fields, in order.  m_bStarted is "created"; m_nMarker the highlighted
    // marker (-1: none), which the floating frame and dock manager read.
    BOOL m_bShown = FALSE;
    BOOL m_bStarted = FALSE;
    BOOL m_bShowMarkers = FALSE;
    BOOL m_bCentralGroupShown = FALSE;
    int m_nMarker = -1;

protected:
    void ClearHighlight();

    CWnd* m_pwndOwner = nullptr;
    CWnd* m_pDockingWnd = nullptr;
    DWORD m_dwEnabledAlignment = 0xF000;
    CRect m_rcOuter;
    CZUDPSDPlaceMarkerWnd m_wndPlaceMarker;
    CZUDPSmartDockingMarker* m_arMarkers[kGuideMarkerCount] = {};
    CZUDPSDCentralGroup* m_pCentralGroup = nullptr;
};
