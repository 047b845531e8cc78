/*
 * Collects font descriptions into a list kept sorted by face name and hands out filtered copies of
 * it. EnumerateFonts fills a temporary list through Enumerate, which passes each reported font to
 * Add; Add applies the pitch filter and refuses repeated faces before Insert finds the place.
 * AddFaceCharSet is the other way in and lets a face recur under different character sets.
 */
#include "ui/commandbars/ZUDPFontDesc.h"

#include "ui/commandbars/ZUDPCommandBarsSeams.h"

#include <cstring>

BOOL g_fontListDrawNamesInFont = FALSE;
int g_fontListItemHeight = 0;

namespace {

const BYTE kMacCharSet = 77;

// Compares byte by byte, so case matters and the order follows no locale; sorting and duplicate
// checks both rely on it.
int CompareBytes(const CString& a, const CString& b) { return std::strcmp((LPCSTR)a, (LPCSTR)b); }

} // namespace

CString CZUDPFontDesc::GetFullName() const
{
    if (script.IsEmpty())
        return faceName;
    CString strName = faceName;
    strName += " (";
    strName += script;
    strName += ")";
    return strName;
}

int CZUDPFontList::CountFace(const CString& strFace) const
{
    int n = 0;
    for (const auto& pFont : m_fonts)
        n += CompareBytes(pFont->faceName, strFace) == 0;
    return n;
}

BOOL CZUDPFontList::IsRefusedFace(const CZUDPFontDesc& font)
{
    if (font.charSet == kMacCharSet || font.faceName.IsEmpty())
        return TRUE;
    // The empty-name test above must come first, since this reads the first character.
    return font.faceName[0] == '@' && g_commandBarsSeams.dbcsEnabled();
}

void CZUDPFontList::Insert(const CZUDPFontDesc& font, BOOL bByScript)
{
    // After the last description that sorts before the new one.
    size_t iInsert = m_fonts.size();
    // Walks back from the end: adding Calibri to Arial, Courier, Tahoma goes from 3 to 1 and stops
    // after Arial. Without bByScript an equal face also stops it, so later entries follow earlier
    // ones.
    while (iInsert > 0) {
        const CZUDPFontDesc& before = *m_fonts[iInsert - 1];
        const int nCompare = CompareBytes(before.faceName, font.faceName);
        if (nCompare < 0 || (nCompare == 0 && (!bByScript || CompareBytes(before.script, font.script) < 0)))
            break;
        --iInsert;
    }
    m_fonts.insert(m_fonts.begin() + std::ptrdiff_t(iInsert), std::make_unique<CZUDPFontDesc>(font));
}

BOOL CZUDPFontList::Add(const CZUDPFontDesc& font, BYTE nPitchFilter)
{
    if (font.charSet == kMacCharSet || font.faceName.IsEmpty())
        return FALSE;
    // One shared bit is enough: filter 2 accepts 0x22 but refuses 0x31. A zero filter accepts
    // every pitch.
    if (nPitchFilter != 0 && (font.pitchAndFamily & nPitchFilter) == 0)
        return FALSE;
    if (CountFace(font.faceName) > 0)
        return FALSE;
    if (IsRefusedFace(font))
        return FALSE;
    Insert(font, TRUE);
    return TRUE;
}

BOOL CZUDPFontList::AddFaceCharSet(const CZUDPFontDesc& font)
{
    if (IsRefusedFace(font))
        return FALSE;
    for (const auto& pFont : m_fonts) {
        if (pFont->charSet == font.charSet && CompareBytes(pFont->faceName, font.faceName) == 0)
            return FALSE;
    }
    Insert(font, FALSE);
    return TRUE;
}

void CZUDPFontList::Enumerate(BYTE nCharSet, BYTE nPitchFilter)
{
    std::vector<CZUDPFontDesc> reported;
    g_commandBarsSeams.installedFonts(nCharSet, reported);
    // Faces already listed are refused: the printer adds only its own.
    g_commandBarsSeams.printerFonts(nCharSet, reported);
    for (const CZUDPFontDesc& font : reported)
        Add(font, nPitchFilter);
}

std::vector<std::unique_ptr<CZUDPFontDesc>> EnumerateFonts(int nFontTypes, BYTE nCharSet, BYTE nPitchAndFamily)
{
    CZUDPFontList list;
    list.Enumerate(nCharSet, nPitchAndFamily);
    std::vector<std::unique_ptr<CZUDPFontDesc>> fonts;
    for (int i = 0; i < list.GetCount(); i++) {
        const CZUDPFontDesc& font = *list.GetAt(i);
        // Vector fonts (of no kind) go with the raster fonts.
        const int nKinds = font.fontType & (RASTER_FONTTYPE | DEVICE_FONTTYPE | TRUETYPE_FONTTYPE);
        if (((nKinds != 0 ? nKinds : RASTER_FONTTYPE) & nFontTypes) == 0)
            continue;
        // Copies the description because the local list frees its own on return.
        fonts.push_back(std::make_unique<CZUDPFontDesc>(font));
    }
    return fonts;
}
