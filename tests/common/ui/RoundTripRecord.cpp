// What the round-trip tests record of a program's command bars.
#include "tests/common/ui/RoundTripRecord.h"

#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "framework/ScopedValue.h"

#include <cstdint>
#include <cstdio>

namespace trovtest {

namespace {

// Names the image by the digest of its pixels and not by its index, so two buttons whose images
// look alike get the same text wherever those images stand in the strip.
std::string ImageOf(const CZUDPToolbarButton& button, const std::vector<std::string>& standard,
                    const std::vector<std::string>& user)
{
    if (!button.showImage)
        return "no image";
    const int iImage = button.GetActiveImage();
    // Tested before the cast to size_t below, where -1 would become a huge index and be reported
    // as missing from the images.
    if (iImage < 0)
        return "no image of its own";
    const std::vector<std::string>& digests = button.usesUserImage ? user : standard;
    const std::string kind = button.usesUserImage ? "user image " : "image ";
    // The digest list can be shorter than the index needs: it is empty when the strip could not be
    // read or there are no user images. The bare index is recorded then.
    if (size_t(iImage) >= digests.size())
        return kind + std::to_string(iImage) + " (not in the images)";
    return kind + digests[size_t(iImage)];
}

// The short menus (recently used commands first) hide the command until
// the user has used it often enough: as a menu opened outside
// customization shows it.
bool HiddenInShortMenus(UINT uiCmd)
{
    if (!g_personalizedMenus)
        return false;
    // Named so that it lives until the return expression has been evaluated; an unnamed temporary
    // would be gone before the query ran.
    ScopedValue<BOOL> outsideCustomization(g_customizeMode, FALSE);
    return IsRarelyUsedCommand(uiCmd) != FALSE;
}

} // namespace

// A row of a menu as its popup shows it: the popup makes its rows from
// the menu's command, text and submenu (an item of command 0, as a
// menu's separator becomes among a title's items, is a separator there),
// and takes each row's image from the command's images.
void RecordMenuRow(RecordLines& record, const std::string& where, const CZUDPToolbarButton& item,
                   const std::vector<std::string>& standard, const std::vector<std::string>& user)
{
    if (item.IsSeparator() || item.commandId == 0) {
        record.push_back(where + ": separator");
        return;
    }
    // Built with no menu and image -1, so the image found below comes from the command; whatever
    // image the item itself carries is not consulted.
    const CZUDPToolbarMenuButton row(item.commandId, nullptr, -1, item.text);
    const std::vector<std::string>& digests = row.usesUserImage ? user : standard;
    const int iImage = row.GetActiveImage();
    std::string image = "no image";
    if (iImage >= 0 && !GetCommandManager()->IsMenuItemWithoutImage(item.commandId))
        image = size_t(iImage) < digests.size() ? (row.usesUserImage ? "user image " : "image ") + digests[size_t(iImage)]
                                                : "image " + std::to_string(iImage) + " (not in the images)";
    // Null for a plain button, which then counts as having no submenu and skips the loop at the
    // end.
    const auto* pMenuItem = dynamic_cast<const CZUDPToolbarMenuButton*>(&item);
    const int nItems = pMenuItem != nullptr ? int(pMenuItem->subItems.GetCount()) : 0;
    record.push_back(where + ": command " + std::to_string(int(item.commandId)) + " \"" + std::string(item.text) +
                     "\", " + image + (nItems > 0 ? ", a submenu of " + std::to_string(nItems) : "") +
                     (HiddenInShortMenus(item.commandId) ? ", hidden in the short menu" : ""));
    int i = 0;
    // GetNext returns the element and moves pos on, so it is called once per pass. Rows are
    // numbered from 1 and the path grows with each level: the third item below "File 2" is "File 2
    // > 3", its first child "File 2 > 3 > 1".
    for (POSITION pos = nItems > 0 ? pMenuItem->subItems.GetHeadPosition() : nullptr; pos != nullptr; ++i)
        RecordMenuRow(record, where + " > " + std::to_string(i + 1),
                      *static_cast<const CZUDPToolbarButton*>(pMenuItem->subItems.GetNext(pos)), standard, user);
}

std::string HexText(unsigned long long value, int digits)
{
    // A 64-bit value takes at most 16 digits and the terminator. Padding wider than 23 would be
    // cut by snprintf.
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, value);
    return text;
}

// The pixels of each image of a strip, as one 32-bit word per pixel, a
// digest per image.
std::vector<std::string> ImageDigests(const CZUDPToolBarImages& strip)
{
    std::vector<std::string> digests;
    const HBITMAP hBitmap = strip.GetImageBitmap();
    const CSize size = strip.GetImageSize();
    BITMAP bm = {};
    if (hBitmap == nullptr || size.cx <= 0 || size.cy <= 0 || !::GetObjectA(hBitmap, sizeof(bm), &bm))
        return digests;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for the rows top-down, so that row y starts at y * bmWidth in the
    // buffer.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, which lets the buffer be exactly width times
    // height.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    HDC hDC = ::GetDC(nullptr);
    const int nRows = ::GetDIBits(hDC, hBitmap, 0, UINT(bm.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hDC);
    // An incomplete copy would leave zeros in the buffer and give digests of pixels that were
    // never read, so no digests are returned.
    if (nRows != bm.bmHeight)
        return digests;
    // Images stand side by side, and one that does not fit whole in the bitmap ends the loop: with
    // images 16 wide in a bitmap of 50, the fourth would need 64, so three are digested at most.
    for (int i = 0; i < strip.GetCount() && (i + 1) * size.cx <= bm.bmWidth; ++i) {
        // Started afresh for each image, so that a digest does not depend on the images before it.
        // The multiplication wraps modulo 2^64, and the order of the pixels counts as well as
        // their values.
        unsigned long long digest = 1469598103934665603ull;
        for (int y = 0; y < size.cy && y < bm.bmHeight; ++y)
            for (int x = 0; x < size.cx; ++x) {
                // In a bitmap 64 wide with images 16 wide, pixel (3, 1) of image 2 is at 1 * 64 +
                // 2 * 16 + 3 = 99.
                digest ^= pixels[size_t(y) * size_t(bm.bmWidth) + size_t(i * size.cx + x)];
                digest *= 1099511628211ull;
            }
        digests.push_back(HexText(digest, 16));
    }
    return digests;
}

// A button of a bar, and the rows of its menu when it has one: the rows
// of its open popup (the user's edits there reach the button when the
// popup closes), else its items.
void RecordButton(RecordLines& record, const std::string& where, const CZUDPToolbarButton& button,
                  const std::vector<std::string>& standard, const std::vector<std::string>& user)
{
    if (button.IsSeparator()) {
        record.push_back(where + ": separator");
        return;
    }
    // The image here is the button's own, through ImageOf, while RecordMenuRow looks up the
    // command's.
    std::string line = where + ": command " + std::to_string(int(button.commandId)) + " \"" + std::string(button.text) +
                       "\", " + (button.showText ? "text" : "no text") + ", " + ImageOf(button, standard, user);
    const auto* pMenuButton = dynamic_cast<const CZUDPToolbarMenuButton*>(&button);
    if (pMenuButton == nullptr) {
        record.push_back(line);
        return;
    }
    // Borrowed pointers, owned by the popup's bar or the button's list; they are used up before
    // this method returns.
    std::vector<const CZUDPToolbarButton*> rows;
    CZUDPPopupMenu* pPopup = pMenuButton->openPopup;
    if (pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd())) {
        const CZUDPToolBar* pItems = pPopup->GetMenuBar();
        for (int i = 0; i < pItems->GetCount(); ++i)
            rows.push_back(pItems->GetButtonAt(i));
    } else {
        for (POSITION pos = pMenuButton->subItems.GetHeadPosition(); pos != nullptr;)
            rows.push_back(static_cast<const CZUDPToolbarButton*>(pMenuButton->subItems.GetNext(pos)));
    }
    // The count is written even when it is 0, whereas a menu row mentions its submenu only when
    // that has items.
    record.push_back(line + ", a menu of " + std::to_string(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        RecordMenuRow(record, where + " > " + std::to_string(i + 1), *rows[i], standard, user);
}

void RecordBarButtons(RecordLines& record, const std::string& name, const CZUDPToolBar& bar,
                      const std::vector<std::string>& standard, const std::vector<std::string>& user)
{
    // The number is the position in the bar, so separators take one too, and a null button leaves
    // a gap in the numbering.
    for (int i = 0; i < bar.GetCount(); ++i)
        if (const CZUDPToolbarButton* pButton = bar.GetButtonAt(i))
            RecordButton(record, name + " " + std::to_string(i + 1), *pButton, standard, user);
}

// Reads the strip's pixels again at each call, so a caller recording several bars can fetch the
// digests once and pass them on.
std::vector<std::string> StandardDigests() { return ImageDigests(g_sharedToolbarImages); }
std::vector<std::string> UserDigests()
{
    return g_sharedUserImages != nullptr ? ImageDigests(*g_sharedUserImages) : std::vector<std::string>();
}

namespace {

// Modifiers are added in a fixed order, so equal keys always read the same.
std::string KeyText(const ACCEL& accel)
{
    std::string text;
    if (accel.fVirt & FCONTROL)
        text += "Ctrl+";
    if (accel.fVirt & FSHIFT)
        text += "Shift+";
    if (accel.fVirt & FALT)
        text += "Alt+";
    const WORD key = accel.key;
    // Without FVIRTKEY the key is a character code, written as a number: 'A' gives "char 65". With
    // it, letters and digits have their ASCII codes, VK_F5 gives "F5", and the rest are in
    // hexadecimal, as "key 2E" for VK_DELETE.
    if (!(accel.fVirt & FVIRTKEY))
        text += "char " + std::to_string(key);
    else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        text += char(key);
    else if (key >= VK_F1 && key <= VK_F24)
        text += "F" + std::to_string(key - VK_F1 + 1);
    else
        text += "key " + HexText(key, 2);
    return text;
}

} // namespace

void RecordKeys(RecordLines& record, const std::string& whose, HACCEL hAccel)
{
    std::string line = "keys of " + whose + ":";
    // With a null buffer the call only returns the number of entries, which sizes the vector for
    // the second call.
    const int nCount = hAccel != nullptr ? ::CopyAcceleratorTableA(hAccel, nullptr, 0) : 0;
    std::vector<ACCEL> entries(size_t(nCount > 0 ? nCount : 0));
    if (nCount > 0)
        ::CopyAcceleratorTableA(hAccel, entries.data(), nCount);
    // Entries keep the table's order, so the same keys in another order make a different line. The
    // leading space also completes the ": " at which AddLinesAsFields splits.
    for (const ACCEL& entry : entries)
        line += " " + KeyText(entry) + " " + std::to_string(entry.cmd) + ",";
    if (entries.empty())
        line += " none";
    record.push_back(line);
}

// The bar's titles and their items, under a name for the menu.
void RecordMenu(RecordLines& record, const std::string& which, const CZUDPToolBar& bar)
{
    std::string titles;
    for (int i = 0; i < bar.GetCount(); ++i)
        titles += std::string(i > 0 ? " | " : "") + std::string(bar.GetButtonAt(i)->text);
    record.push_back("menu bar, " + which + ": " + titles);
    // Rows are named after the menu and the title's position, not its text: the second item of the
    // first title is "<which> 1 > 2".
    RecordBarButtons(record, which, bar, StandardDigests(), UserDigests());
}

void AddLinesAsFields(SeenRecord& record, const std::string& owner, const RecordLines& lines)
{
    for (const std::string& line : lines) {
        // The first ": " counts, so one inside a button's text stays in the value: a line 'Main 1:
        // command 5 "A: B"' gives the field "Main 1". A name that itself holds ": " would be split
        // early.
        const size_t colon = line.find(": ");
        if (colon == std::string::npos)
            record.push_back({owner, line, ""});
        else
            record.push_back({owner, line.substr(0, colon), line.substr(colon + 2)});
    }
}

} // namespace trovtest
