#include "ui/commandbars/ZUDPToolbarFontCombo.h"

#include "framework/Archive.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/controls/ZUDPFontComboBox.h"

#include <set>
#include <string>

IMPLEMENT_SERIAL(CZUDPToolbarFontCombo, CZUDPToolbarComboBoxButton, 1)
IMPLEMENT_SERIAL(CZUDPToolbarFontSizeCombo, CZUDPToolbarComboBoxButton, 1)

CZUDPFontList g_toolbarFontList;

namespace {

int s_fontComboCount = 0;

CComboBox* MakeFontComboBox(DWORD dwStyle, const CRect& rect, CWnd* pWndParent, UINT uiID)
{
    auto* pCombo = new CZUDPFontComboBox;
    if (!pCombo->Create(dwStyle, rect, pWndParent, uiID)) {
        delete pCombo;
        return nullptr;
    }
    return pCombo;
}

} // namespace

int CZUDPToolbarFontCombo::GetInstanceCount() { return s_fontComboCount; }

CZUDPToolbarFontCombo::CZUDPToolbarFontCombo() { ++s_fontComboCount; }

CZUDPToolbarFontCombo::CZUDPToolbarFontCombo(UINT uiID, int iImage, int nFontType, BYTE nCharSet, DWORD dwStyle,
                                             int nWidth, BYTE nPitchAndFamily)
    : CZUDPToolbarComboBoxButton(uiID, iImage, dwStyle, nWidth), fontTypes(nFontType), charSet(nCharSet),
      pitchAndFamily(nPitchAndFamily)
{
    if (s_fontComboCount++ == 0)
        EnumerateFonts();
    FillFontItems();
}

CZUDPToolbarFontCombo::~CZUDPToolbarFontCombo()
{
    // The windows go first: the owner-drawn list may still draw an item.
    DestroyWindows();
    if (--s_fontComboCount == 0)
        g_toolbarFontList.RemoveAll();
}

BOOL CZUDPToolbarFontCombo::AddFont(const LOGFONTA* pLogFont, int nFontType, LPCTSTR lpszScript)
{
    if (pLogFont == nullptr)
        return FALSE;
    char szFace[LF_FACESIZE + 1] = "";
    ::lstrcpynA(szFace, pLogFont->lfFaceName, LF_FACESIZE);
    const CZUDPFontDesc font(szFace, lpszScript, pLogFont->lfCharSet, pLogFont->lfPitchAndFamily, nFontType);
    return g_toolbarFontList.Add(font, pitchAndFamily);
}

void CZUDPToolbarFontCombo::EnumerateFonts()
{
    // The list is shared by every font combo: it holds the fonts of every
    // character set and pitch, one description per face and character set,
    // and each combo lists those its own filters take (FillFontItems).
    std::vector<CZUDPFontDesc> screen;
    std::vector<CZUDPFontDesc> printer;
    g_commandBarsSeams.installedFonts(DEFAULT_CHARSET, screen);
    g_commandBarsSeams.printerFonts(DEFAULT_CHARSET, printer);
    for (const CZUDPFontDesc& font : screen)
        g_toolbarFontList.AddFaceCharSet(font);
    // The printer adds only faces the screen lacks.
    std::set<std::string> screenFaces;
    for (const CZUDPFontDesc& font : screen)
        screenFaces.insert(std::string((LPCSTR)font.faceName));
    for (const CZUDPFontDesc& font : printer) {
        if (screenFaces.count(std::string((LPCSTR)font.faceName)) == 0)
            g_toolbarFontList.AddFaceCharSet(font);
    }
}

void CZUDPToolbarFontCombo::FillFontItems()
{
    // One item per face: the description of the combo's character set, or
    // with DEFAULT_CHARSET the face's first one the filters take.
    const CZUDPFontDesc* pLastListed = nullptr;
    for (int i = 0; i < g_toolbarFontList.GetCount(); i++) {
        CZUDPFontDesc* pDesc = g_toolbarFontList.GetAt(i);
        if ((pDesc->fontType & fontTypes) == 0)
            continue;
        if (pitchAndFamily != 0 && (pDesc->pitchAndFamily & pitchAndFamily) == 0)
            continue;
        if (charSet != DEFAULT_CHARSET && pDesc->charSet != charSet)
            continue;
        if (pLastListed != nullptr && pLastListed->faceName == pDesc->faceName)
            continue;
        pLastListed = pDesc;
        AddItem(pDesc->faceName, (DWORD_PTR)pDesc);
    }
}

const CZUDPFontDesc* CZUDPToolbarFontCombo::GetFontDesc(int iIndex) const
{
    return reinterpret_cast<const CZUDPFontDesc*>(GetItemData(iIndex));
}

CComboBox* CZUDPToolbarFontCombo::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    return MakeFontComboBox(comboStyle | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, rect, pWndParent, commandId);
}

void CZUDPToolbarFontCombo::CopyFrom(const CZUDPToolbarButton& src)
{
    CZUDPToolbarComboBoxButton::CopyFrom(src);
    if (const auto* pSrc = DYNAMIC_DOWNCAST(CZUDPToolbarFontCombo, const_cast<CZUDPToolbarButton*>(&src))) {
        fontTypes = pSrc->fontTypes;
        charSet = pSrc->charSet;
        pitchAndFamily = pSrc->pitchAndFamily;
    }
}

void CZUDPToolbarFontCombo::Serialize(CArchive& ar)
{
    // The button's fields, then the combo's own without its items: the
    // items are the installed fonts, never stored state.
    CZUDPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << width << comboStyle << selIndex << editText << dropDownHeight << fontTypes << charSet;
        return;
    }
    int nWidth = 0, nDropDownHeight = 0, iSel = -1, nFontTypes = 0;
    DWORD dwStyle = 0;
    CString strEdit;
    BYTE nCharSet = DEFAULT_CHARSET;
    ar >> nWidth >> dwStyle >> iSel >> strEdit >> nDropDownHeight >> nFontTypes >> nCharSet;
    // Both size the button and its list, as the combo box's do: a damaged
    // extent fails the load and changes nothing.
    if (nWidth < 0 || nWidth > kMaxStoredExtent || nDropDownHeight < 0 || nDropDownHeight > kMaxStoredExtent)
        AfxThrowArchiveException(CArchiveException::badSchema);
    width = nWidth;
    // A child combo box; the font list draws its items itself.
    comboStyle = StoredControlStyle(dwStyle);
    selIndex = iSel;
    editText = strEdit;
    dropDownHeight = nDropDownHeight;
    fontTypes = nFontTypes;
    charSet = nCharSet;
    rect.right = rect.left + width;
    if (g_toolbarFontList.IsEmpty())
        EnumerateFonts();
    const int iStored = selIndex;
    const CString strText = editText;
    RemoveAllItems();
    editText = strText;
    FillFontItems();
    if (!SelectItem(iStored))
        selIndex = -1;
}

CComboBox* CZUDPToolbarFontSizeCombo::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    return MakeFontComboBox(comboStyle, rect, pWndParent, commandId);
}
