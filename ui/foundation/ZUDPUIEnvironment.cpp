/*
 * Caches what the user interface needs from the system: version flags, colours with their brushes
 * and pens, fonts with their text metrics, work area, menu effects and the hand cursor. The
 * constructor reads the version first, because colours and settings branch on it, and the Update
 * and Read methods can refresh their own group later. Fonts depend on the common controls version,
 * which decides the size of the metrics record, and text metrics depend on the finished fonts.
 * Many system queries go through the seam tables instead of calling the API directly. CleanUp
 * gives back the fonts, modules and taskbar interface.
 */
#include "ui/foundation/ZUDPUIEnvironment.h"

#include "res/ui/foundation.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPStartup.h"
#include "ui/foundation/ZUDPTextConstants.h"

#include <cmath>
#include <shlwapi.h>
#include <vector>

namespace {

// Height of the regular font from the menu font's: at most 12 pixels
// becomes 11, more loses one pixel; the sign (cell or character height)
// stays.
LONG RegularFontHeight(LONG menuHeight)
{
    LONG magnitude = menuHeight < 0 ? -menuHeight : menuHeight;
    // A height of -16 becomes -15, while -9 becomes -11: very small menu fonts grow to the
    // minimum.
    magnitude = magnitude <= 12 ? 11 : magnitude - 1;
    return menuHeight < 0 ? -magnitude : magnitude;
}

// Two thirds of the regular height, rounded up by one pixel first.
LONG SmallFontHeight(LONG regularHeight)
{
    LONG magnitude = regularHeight < 0 ? -regularHeight : regularHeight;
    // Integer arithmetic: 11 gives 12 * 2 / 3 = 8, and 14 gives 15 * 2 / 3 = 10.
    magnitude = (magnitude + 1) * 2 / 3;
    return regularHeight < 0 ? -magnitude : magnitude;
}

BOOL FaceExists(HDC hDC, LPCSTR face)
{
    // The enumeration returns the callback's last result, and IsFontFaceDifferent returns 0 on a
    // match, which also stops it. So 0 means that the face was found.
    return ::EnumFontFamiliesA(hDC, face, IsFontFaceDifferent, (LPARAM)face) == 0;
}

void CreateFontOrReport(CFont& font, const LOGFONTA& lf)
{
    // The caller gets no result: a font that could not be made stays without a handle, and the
    // failure goes to ReportStartupFailure.
    if (!font.CreateFontIndirect(&lf))
        ReportStartupFailure("font");
}

} // namespace

int CALLBACK IsFontFaceDifferent(const LOGFONTA* lplf, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    // The comparison ignores case. CompareStringA returns 0 when it fails, which counts as
    // different, so the enumeration goes on.
    return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, lplf->lfFaceName, -1, (LPCSTR)lParam, -1) !=
           CSTR_EQUAL;
}

// Grows the rectangle behind lParam by each monitor's work area. The caller must empty it first,
// as UnionRect ignores an empty rectangle but would keep old contents. Work areas (0,0,1920,1040)
// and (1920,0,3840,1040) give (0,0,3840,1040).
BOOL CALLBACK UniteMonitorRects(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoA(hMonitor, &info)) {
        CRect* pRect = reinterpret_cast<CRect*>(lParam);
        ::UnionRect(pRect, pRect, &info.rcWork);
    }
    // A monitor that cannot be read is skipped; returning TRUE keeps the enumeration going to the
    // next one.
    return TRUE;
}

// ---------------------------------------------------------------------------
// Construction and clean-up

CZUDPUIEnvironment::CZUDPUIEnvironment()
{
    m_workArea.SetRectEmpty();
    // Has to come before UpdateSysColors and ReadSystemSettings, which both choose their path by
    // these flags.
    ReadVersionFlags();
    m_compositionOff = FALSE;
    m_autoHideEdges = 0;
    m_autoHideEdgesComputed = FALSE;
    m_dpiScaling = TRUE;
    UpdateSysColors();
    LoadOptionalEntryPoints();
    // Set before UpdateFonts, which reads it to decide whether the menu font's face may be
    // replaced.
    m_keepMenuFontFace = FALSE;
    m_inSettingsRefresh = FALSE;
    UpdateFonts();
    ReadSystemSettings();
    m_rightToLeftFrame = FALSE;
    m_accessibility = FALSE;
    m_notifyWinEvent = nullptr;
    EnableAccessibilitySupport(TRUE);
    // -1 means not read yet: the next GetComCtlVersion call asks the library and stores the
    // answer.
    m_comCtlVersion = -1;
    m_taskbarList = nullptr;
}

CZUDPUIEnvironment::~CZUDPUIEnvironment() { CleanUp(); }

void CZUDPUIEnvironment::CleanUp()
{
    m_brushLight.DeleteObject();
    for (CFont* font : {&m_fontRegular, &m_fontStatus, &m_fontBold, &m_fontGuiBold, &m_fontUnderline,
                        &m_fontGuiUnderline, &m_fontVerticalDown, &m_fontVerticalUp, &m_fontSmall, &m_fontSymbol})
        font->DeleteObject();
    ReleaseModule(m_uxThemeModule);
    ReleaseModule(m_user32Module);
    ReleaseModule(m_dwmModule);
    ReleaseModule(m_msimg32Module);
    // Cleared together with the modules released above, so that a null test shows the functions
    // are gone.
    m_drawThemeParentBackground = nullptr;
    m_drawThemeTextEx = nullptr;
    m_drawThemeIcon = nullptr;
    m_beginBufferedPaint = nullptr;
    m_bufferedPaintSetAlpha = nullptr;
    m_endBufferedPaint = nullptr;
    m_setLayeredWindowAttributes = nullptr;
    m_updateLayeredWindow = nullptr;
    m_notifyWinEvent = nullptr;
    m_dwmExtendFrameIntoClientArea = nullptr;
    m_dwmDefWindowProc = nullptr;
    m_dwmIsCompositionEnabled = nullptr;
    m_dwmSetIconicThumbnail = nullptr;
    m_dwmSetWindowAttribute = nullptr;
    m_dwmSetIconicLivePreviewBitmap = nullptr;
    m_dwmInvalidateIconicBitmaps = nullptr;
    m_alphaBlend = nullptr;
    m_transparentBlt = nullptr;
    m_accessibility = FALSE;
    if (m_taskbarList != nullptr) {
        m_taskbarList->Release();
        // Cleared after Release so that a second CleanUp, such as the destructor's after an
        // explicit call, does not release it twice.
        m_taskbarList = nullptr;
    }
}

void CZUDPUIEnvironment::ReadVersionFlags()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (g_foundationSeams.osVersion(&info)) {
        m_isNTPlatform = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
        m_majorVersion = info.dwMajorVersion;
        m_minorVersion = info.dwMinorVersion;
        m_is9x = info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    }
    // The flags from here on are derived from the platform and version stored above, so they must
    // be computed after them.
    m_isNT4 = m_isNTPlatform && m_majorVersion < 5;
    // Version 4.10 passes and 4.0 does not; from 5.0 on every version passes.
    m_layeredWindowsAvailable =
        !m_isNT4 && (m_majorVersion > 4 || (m_majorVersion == 4 && m_minorVersion > 0));
    m_isRemoteSession = (m_isNTPlatform && m_majorVersion >= 5) ? ::GetSystemMetrics(SM_REMOTESESSION) : 0;
    m_isVistaOrLater = m_majorVersion > 5;
    // Version 6.0 sets the flag above but not this one; 6.1 and 10.0 set both.
    m_isWindows7OrLater = m_majorVersion > 6 || (m_majorVersion == 6 && m_minorVersion > 0);
}

// ---------------------------------------------------------------------------
// Colours

void CZUDPUIEnvironment::UpdateSysColors()
{
    const auto sysColor = [](int index) { return g_foundationSeams.sysColor(index); };

    // Both high-contrast tests need two exact colours to match, so an ordinary scheme that merely
    // has a white or black button face does not count.
    m_whiteOnBlack = sysColor(COLOR_3DLIGHT) == RGB(255, 255, 255) && sysColor(COLOR_BTNFACE) == RGB(0, 0, 0);
    m_blackOnWhite = sysColor(COLOR_3DDKSHADOW) == RGB(0, 0, 0) && sysColor(COLOR_BTNFACE) == RGB(255, 255, 255);

    // Read before the brushes are made, because it decides below between a dithered and a solid
    // light brush.
    m_bitsPerPixel = g_frameworkSeams.colorDepth();

    // The button and bar colours are separate members that start out equal on each refresh; a bar
    // colour changed elsewhere is overwritten here.
    m_colorButtonFace = m_colorBarFace = sysColor(COLOR_BTNFACE);
    m_colorButtonShadow = m_colorBarShadow = sysColor(COLOR_BTNSHADOW);
    m_colorButtonHighlight = m_colorBarHighlight = sysColor(COLOR_BTNHIGHLIGHT);
    m_colorButtonText = m_colorBarText = sysColor(COLOR_BTNTEXT);
    m_colorWindowFrame = sysColor(COLOR_WINDOWFRAME);
    m_colorDarkShadow = m_colorBarDarkShadow = sysColor(COLOR_3DDKSHADOW);
    m_colorLight = m_colorBarLight = sysColor(COLOR_3DLIGHT);
    m_colorGrayText = sysColor(COLOR_GRAYTEXT);
    m_colorHighlight = sysColor(COLOR_HIGHLIGHT);
    m_colorHighlightText = sysColor(COLOR_HIGHLIGHTTEXT);
    m_colorWindow = m_colorBarWindow = sysColor(COLOR_WINDOW);
    m_colorWindowText = sysColor(COLOR_WINDOWTEXT);
    m_colorCaptionText = sysColor(COLOR_CAPTIONTEXT);
    m_colorMenuText = sysColor(COLOR_MENUTEXT);
    m_colorActiveCaption = sysColor(COLOR_ACTIVECAPTION);
    m_colorInactiveCaption = sysColor(COLOR_INACTIVECAPTION);

    // These systems get the plain caption colour as the gradient's second colour, so a gradient
    // between the two comes out solid.
    if (m_isNT4 || m_is9x) {
        m_colorActiveCaptionGradient = m_colorActiveCaption;
        m_colorInactiveCaptionGradient = m_colorInactiveCaption;
    } else {
        m_colorActiveCaptionGradient = sysColor(COLOR_GRADIENTACTIVECAPTION);
        m_colorInactiveCaptionGradient = sysColor(COLOR_GRADIENTINACTIVECAPTION);
    }

    m_colorActiveBorder = sysColor(COLOR_ACTIVEBORDER);
    m_colorInactiveBorder = sysColor(COLOR_INACTIVEBORDER);
    m_colorInactiveCaptionText = sysColor(COLOR_INACTIVECAPTIONTEXT);

    // In white-on-black contrast both link colours follow the window text, as blue would be hard
    // to read on black.
    if (m_whiteOnBlack) {
        m_colorHotLink = m_colorWindowText;
        m_colorHotLinkHovered = m_colorWindowText;
    } else if (m_majorVersion < 5) {
        m_colorHotLink = RGB(0, 0, 255);
        m_colorHotLinkHovered = RGB(255, 0, 255);
    } else {
        m_colorHotLink = sysColor(COLOR_HOTLIGHT);
        m_colorHotLinkHovered = RGB(0, 0, 255);
    }

    // Brushes from GetSysColorBrush belong to the system and must not be deleted, unlike the ones
    // created below.
    m_sysBrushButtonHighlight = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    m_sysBrushButtonShadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    m_sysBrushWindow = ::GetSysColorBrush(COLOR_WINDOW);

    // Each object is emptied before it is created again, because a GDI wrapper holds one handle
    // and a refresh would otherwise lose the old one.
    m_brushButtonFace.DeleteObject();
    m_brushButtonFace.CreateSolidBrush(m_colorButtonFace);
    m_brushBarFace.DeleteObject();
    m_brushBarFace.CreateSolidBrush(m_colorBarFace);
    m_brushActiveCaption.DeleteObject();
    m_brushActiveCaption.CreateSolidBrush(m_colorActiveCaption);
    m_brushInactiveCaption.DeleteObject();
    m_brushInactiveCaption.CreateSolidBrush(m_colorInactiveCaption);
    m_brushHighlight.DeleteObject();
    m_brushHighlight.CreateSolidBrush(m_colorHighlight);
    m_brushDarkShadow.DeleteObject();
    m_brushDarkShadow.CreateSolidBrush(m_colorDarkShadow);
    m_brushWindow.DeleteObject();
    m_brushWindow.CreateSolidBrush(m_colorWindow);

    m_penHighlight.DeleteObject();
    m_penHighlight.CreatePen(PS_SOLID, 1, m_colorHighlight);
    m_penBarFace.DeleteObject();
    m_penBarFace.CreatePen(PS_SOLID, 1, m_colorBarFace);
    m_penBarShadow.DeleteObject();
    m_penBarShadow.CreatePen(PS_SOLID, 1, m_colorBarShadow);

    m_brushLight.DeleteObject();
    // With 256 colours or fewer the halfway shade may not exist, so a checkerboard of the two
    // colours imitates it.
    if (m_bitsPerPixel <= 8) {
        ScopedWindowDC screen;
        CBitmap dither;
        if (dither.Attach(CreateDitherBitmap(screen)))
            m_brushLight.CreatePatternBrush(&dither);  // the brush keeps its own copy
    } else {
        COLORREF face = m_colorButtonFace;
        COLORREF highlight = m_colorButtonHighlight;
        // Halfway from face to highlight in each channel: 240 and 255 give 240 + 15 / 2 = 247. The
        // differences are ints, so a highlight darker than the face works too.
        m_brushLight.CreateSolidBrush(RGB(GetRValue(face) + (GetRValue(highlight) - GetRValue(face)) / 2,
                                          GetGValue(face) + (GetGValue(highlight) - GetGValue(face)) / 2,
                                          GetBValue(face) + (GetBValue(highlight) - GetBValue(face)) / 2));
    }

    // The glyphs are drawn again in the new colours on their next use.
    ReleaseMenuGlyphs();
    g_rebuildSmartDocking = TRUE;
}

// Builds an 8 x 8 checkerboard of the button face and highlight colours as a one-bit image with a
// two-entry palette. The caller owns the returned bitmap.
HBITMAP CZUDPUIEnvironment::CreateDitherBitmap(HDC hDC)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 8;
    info.header.biHeight = 8;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;

    COLORREF face = m_colorButtonFace;
    COLORREF highlight = g_foundationSeams.sysColor(COLOR_BTNHIGHLIGHT);
    // RGBQUAD stores blue first and COLORREF red first, so the channels are placed one by one.
    info.colors[0] = {GetBValue(face), GetGValue(face), GetRValue(face), 0};
    info.colors[1] = {GetBValue(highlight), GetGValue(highlight), GetRValue(highlight), 0};

    // Rows of one byte each, padded to 32 bits.
    DWORD rows[8];
    // 0xAA is 10101010 and 0x55 is 01010101, so neighbouring rows are shifted by one pixel. The
    // pattern sits in the low byte, which comes first in memory; the other three are padding.
    for (int i = 0; i < 8; ++i)
        rows[i] = (i % 2 == 0) ? 0xAA : 0x55;
    return ::CreateDIBitmap(hDC, &info.header, CBM_INIT, rows, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS);
}

// Cached values are as fresh as the last UpdateSysColors. An index without a case, such as
// COLOR_HOTLIGHT, is asked for live and does not get the contrast adjustment made for
// m_colorHotLink.
COLORREF CZUDPUIEnvironment::GetSysColorCached(int nIndex) const
{
    switch (nIndex) {
    case COLOR_ACTIVECAPTION: return m_colorActiveCaption;
    case COLOR_INACTIVECAPTION: return m_colorInactiveCaption;
    case COLOR_WINDOW: return m_colorWindow;
    case COLOR_WINDOWFRAME: return m_colorWindowFrame;
    case COLOR_MENUTEXT: return m_colorMenuText;
    case COLOR_WINDOWTEXT: return m_colorWindowText;
    case COLOR_CAPTIONTEXT: return m_colorCaptionText;
    case COLOR_ACTIVEBORDER: return m_colorActiveBorder;
    case COLOR_INACTIVEBORDER: return m_colorInactiveBorder;
    case COLOR_HIGHLIGHT: return m_colorHighlight;
    case COLOR_HIGHLIGHTTEXT: return m_colorHighlightText;
    case COLOR_BTNFACE: return m_colorButtonFace;
    case COLOR_BTNSHADOW: return m_colorButtonShadow;
    case COLOR_GRAYTEXT: return m_colorGrayText;
    case COLOR_BTNTEXT: return m_colorButtonText;
    case COLOR_INACTIVECAPTIONTEXT: return m_colorInactiveCaptionText;
    case COLOR_BTNHIGHLIGHT: return m_colorButtonHighlight;
    case COLOR_3DDKSHADOW: return m_colorDarkShadow;
    case COLOR_3DLIGHT: return m_colorLight;
    default: return g_foundationSeams.sysColor(nIndex);
    }
}

// ---------------------------------------------------------------------------
// Fonts and text metrics

void CZUDPUIEnvironment::UpdateFonts()
{
    ScopedWindowDC screen;
    float scale = float(g_frameworkSeams.screenDpi()) / 96.0f;
    // Factors slightly above 1 are snapped to 1: 100 dpi gives 1.04 and becomes 1.0, while 120 dpi
    // stays 1.25 and 72 dpi stays 0.75.
    m_dpiScale = (scale > 1.0f && scale < 1.1f) ? 1.0 : double(scale);

    for (CFont* font : {&m_fontRegular, &m_fontStatus, &m_fontBold, &m_fontGuiBold, &m_fontUnderline,
                        &m_fontGuiUnderline, &m_fontVerticalDown, &m_fontVerticalUp, &m_fontSmall, &m_fontSymbol})
        font->DeleteObject();

    NONCLIENTMETRICSA metrics;
    GetNonClientMetrics(metrics);
    const LOGFONTA& menu = metrics.lfMenuFont;

    LOGFONTA lf = {};
    lf.lfCharSet = (BYTE)::GetTextCharsetInfo(screen, nullptr, 0);
    lf.lfWeight = menu.lfWeight;
    lf.lfItalic = menu.lfItalic;
    lf.lfHeight = RegularFontHeight(menu.lfHeight);
    lstrcpynA(lf.lfFaceName, menu.lfFaceName, LF_FACESIZE);

    // Character sets 0 to 2 are ANSI, default and symbol. Others, such as Shift-JIS (128), keep
    // the menu font's own face, which has the glyphs their text needs.
    if (!m_keepMenuFontFace && (BYTE)menu.lfCharSet <= 2) {
        if (FaceExists(screen, kFaceSegoeUI)) {
            lstrcpynA(lf.lfFaceName, kFaceSegoeUI, LF_FACESIZE);
            // Stays in lf, so the small, status, underlined, bold and symbol fonts made from it
            // below ask for ClearType too.
            lf.lfQuality = 5;  // ClearType
        } else if (FaceExists(screen, kFaceTahoma)) {
            lstrcpynA(lf.lfFaceName, kFaceTahoma, LF_FACESIZE);
        } else {
            lstrcpynA(lf.lfFaceName, kFaceMSSansSerif, LF_FACESIZE);
        }
    }

    CreateFontOrReport(m_fontRegular, lf);

    // One LOGFONT serves as the template for the next fonts, so each change has to be put back
    // before the following font is made.
    LONG regularHeight = lf.lfHeight;
    lf.lfHeight = SmallFontHeight(regularHeight);
    CreateFontOrReport(m_fontSmall, lf);
    lf.lfHeight = regularHeight;

    GetNonClientMetrics(metrics);
    // The status font borrows weight and slant from the system's status font but keeps the regular
    // font's face and height.
    lf.lfWeight = metrics.lfStatusFont.lfWeight;
    lf.lfItalic = metrics.lfStatusFont.lfItalic;
    CreateFontOrReport(m_fontStatus, lf);

    lf.lfWeight = menu.lfWeight;
    lf.lfItalic = menu.lfItalic;
    lf.lfUnderline = 1;
    CreateFontOrReport(m_fontUnderline, lf);

    lf.lfUnderline = 0;
    lf.lfWeight = FW_BOLD;
    CreateFontOrReport(m_fontBold, lf);

    BYTE charSet = lf.lfCharSet;
    // Marlett holds symbols instead of letters, so it needs the symbol character set. The positive
    // height is a cell height, one pixel less than the menu check mark's.
    lf.lfCharSet = SYMBOL_CHARSET;
    lf.lfWeight = 0;
    lf.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK) - 1;
    lstrcpynA(lf.lfFaceName, kFaceMarlett, LF_FACESIZE);
    CreateFontOrReport(m_fontSymbol, lf);
    lf.lfCharSet = charSet;

    LOGFONTA gui = {};
    // When the stock font cannot be read, both vertical fonts stay without a handle;
    // UpdateTextMetrics tests for that.
    if (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui) != 0) {
        LOGFONTA vertical = gui;
        vertical.lfHeight = menu.lfHeight;
        vertical.lfWeight = menu.lfWeight;
        vertical.lfItalic = menu.lfItalic;
        vertical.lfOrientation = 900;
        lstrcpynA(vertical.lfFaceName, kFaceArial, LF_FACESIZE);
        // Escapement counts tenths of a degree counter-clockwise: 2700 runs the text downwards and
        // 900 upwards. Arial is an outline font, which can be rotated.
        vertical.lfEscapement = 2700;
        CreateFontOrReport(m_fontVerticalDown, vertical);
        vertical.lfEscapement = 900;
        CreateFontOrReport(m_fontVerticalUp, vertical);
    }

    LOGFONTA guiFresh = {};
    if (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(guiFresh), &guiFresh) != 0) {
        guiFresh.lfUnderline = 1;
        CreateFontOrReport(m_fontGuiUnderline, guiFresh);
        guiFresh.lfUnderline = 0;
        guiFresh.lfWeight = FW_BOLD;
        CreateFontOrReport(m_fontGuiBold, guiFresh);
    }

    // Has to follow the creation of the regular and vertical fonts, since it measures both;
    // toolbars are told last, when fonts and metrics are ready.
    UpdateTextMetrics();

    // GetNext moves pos on before the toolbar is used, and toolbars without a live window are
    // skipped.
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pToolBar = static_cast<CZUDPToolBar*>(g_toolbarList.GetNext(pos));
        if (IsLiveWindow(pToolBar))
            pToolBar->UpdateButtonFonts();
    }
}

void CZUDPUIEnvironment::UpdateTextMetrics()
{
    ScopedWindowDC screen;
    // Without a screen DC the previous metrics are kept.
    if (screen == nullptr)
        return;
    HGDIOBJ previous = ::SelectObject(screen, m_fontRegular.GetSafeHandle());
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(screen, &tm);
    // The margin depends on the font's height: 13 gives 13 + 2 = 15, and 16 gives 16 + 5 = 21.
    m_textMargin = tm.tmHeight < 15 ? 2 : 5;
    m_textHeight = tm.tmHeight + m_textMargin;
    m_textWidth = tm.tmMaxCharWidth + m_textMargin;

    // Without a vertical font the regular one stays selected, and the vertical metrics equal the
    // horizontal ones.
    if (m_fontVerticalDown.GetSafeHandle() != nullptr)
        ::SelectObject(screen, m_fontVerticalDown.GetSafeHandle());
    ::GetTextMetricsA(screen, &tm);
    m_verticalTextMargin = tm.tmHeight < 15 ? 2 : 5;
    m_verticalTextHeight = tm.tmHeight + m_verticalTextMargin;
    m_verticalTextWidth = tm.tmMaxCharWidth + m_verticalTextMargin;
    ::SelectObject(screen, previous);
}

void CZUDPUIEnvironment::ReadSystemSettings()
{
    // Marks the refresh as running; both ways out of this method must clear it again.
    m_inSettingsRefresh = TRUE;
    m_autoHideEdgesComputed = FALSE;

    m_smallIconWidth = ::GetSystemMetrics(SM_CXSMICON);
    m_smallIconHeight = ::GetSystemMetrics(SM_CYSMICON);

    m_workArea.SetRectEmpty();
    // UniteMonitorRects does not stop the enumeration, so zero means that the enumeration itself
    // failed; the primary monitor's work area is used then.
    if (!::EnumDisplayMonitors(nullptr, nullptr, UniteMonitorRects, (LPARAM)&m_workArea))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_workArea, 0);

    // Both effects start off and stay off in a remote session, where neither setting is asked for.
    m_menuAnimation = FALSE;
    m_menuFade = FALSE;
    if (!m_isRemoteSession) {
        if (m_is9x) {
            m_keyboardCuesSetting = TRUE;
            m_keyboardCuesNow = TRUE;
            m_inSettingsRefresh = FALSE;
            return;
        }
        if (m_majorVersion >= 5) {
            ::SystemParametersInfoA(SPI_GETMENUANIMATION, 0, &m_menuAnimation, 0);
            // Fading is a form of menu animation, so it is asked for when animation is on and
            // otherwise stays FALSE.
            if (m_menuAnimation)
                ::SystemParametersInfoA(SPI_GETMENUFADE, 0, &m_menuFade, 0);
        }
    }

    if (m_is9x) {
        m_keyboardCuesSetting = TRUE;
    } else {
        // Given a value before the query, so a failing call leaves the cues off instead of an old
        // setting.
        m_keyboardCuesSetting = FALSE;
        ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &m_keyboardCuesSetting, 0);
    }
    m_keyboardCuesNow = m_keyboardCuesSetting;
    m_inSettingsRefresh = FALSE;
}

DWORD CZUDPUIEnvironment::GetComCtlVersion()
{
    if (m_comCtlVersion != -1)
        return (DWORD)m_comCtlVersion;

    typedef HRESULT(CALLBACK * DllGetVersionFn)(DLLVERSIONINFO*);
    // Packed with the major version in the high word: this default is 4.0 (0x40000), and 5.82 is
    // 0x50052. It stands when the library is not loaded, lacks the entry or reports failure.
    DWORD version = MAKELONG(0, 4);
    HMODULE comctl = g_foundationSeams.loadedModule("COMCTL32");
    DllGetVersionFn getVersion =
        comctl != nullptr ? FoundationEntryAs<DllGetVersionFn>(g_foundationSeams.findEntry(comctl, "DllGetVersion")) : nullptr;
    if (getVersion != nullptr) {
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        if (SUCCEEDED(getVersion(&info)))
            version = MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
    }
    // The default is cached as well, so a library loaded later is not noticed until the member is
    // -1 again.
    m_comCtlVersion = (int)version;
    return version;
}

void CZUDPUIEnvironment::GetNonClientMetrics(NONCLIENTMETRICSA& info)
{
    // The record grew by its last field with common controls 6.1; older
    // systems refuse the larger size.
    static_assert(sizeof(NONCLIENTMETRICSA) == 344, "NONCLIENTMETRICSA with iPaddedBorderWidth");
    ::ZeroMemory(&info, sizeof(info));
    // 0x60001 is 6.1 in GetComCtlVersion's packing: 5.82 asks for 340 bytes, 6.10 (0x6000A) for
    // 344. With the short size the last field stays zero from the clearing above.
    info.cbSize = GetComCtlVersion() < 0x60001 ? 340 : 344;
    g_foundationSeams.nonClientMetrics(&info);
}

// Switches at the same version as GetNonClientMetrics, so both records change size together.
UINT CZUDPUIEnvironment::GetRebarBandInfoSize()
{
    // The record's size on this platform (the older record ends at
    // cxHeader); 108 and 128 bytes on x86-64.
    return GetComCtlVersion() < 0x60001 ? REBARBANDINFOA_V6_SIZE : sizeof(REBARBANDINFOA);
}

HCURSOR CZUDPUIEnvironment::GetHandCursor()
{
    // Loaded on first use and kept. A failed load leaves null, so the next call tries again.
    // LoadCursorA returns a shared cursor, which must not be destroyed.
    if (m_cursorHand == nullptr) {
        if (m_isNT4 || m_is9x)
            m_cursorHand = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_ZUDP_HAND));
        else
            m_cursorHand = ::LoadCursorA(nullptr, IDC_HAND);
    }
    return m_cursorHand;
}
