// The random ribbon user's actions: the elements it works with, the words
// and rows of its actions, what it sees, its planner and its player.
#include "tests/ui/ribbon/RibbonUserActions.h"

#include "tests/common/CrashNetWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/SeededSequence.h"
#include "tests/ui/ribbon/RibbonShownElements.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonLaunchButton.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

#include <algorithm>
#include <map>

namespace ribbon_user {

using trovtest::CScriptedApp;

namespace {

const char* const kCategoryNames[] = {"Home", "Insert", "View", "Picture Tools"};
const char* const kCategoryKeys[] = {"H", "N", "W", "JP"};
const char* const kTexts[] = {"alpha", "beta", "gamma", "delta"};
constexpr int kTextCount = int(sizeof kTexts / sizeof kTexts[0]);
// How fast a key-tip walk is typed (kKeyTips' d): as fast as the program
// takes the keys, with a pause after each key, or with Alt held until the
// key tips show (the ribbon's show delay is kShowKeyTipsDelay).
constexpr int kPaces = 4;
constexpr int kAltHeld = 3;
constexpr DWORD kAltHeldMs = 450;
DWORD PaceOf(int d)
{
    static const DWORD paces[kPaces] = {0, 250, 700, 0};
    return paces[(d % kPaces + kPaces) % kPaces];
}
const char* PaceWords(int d)
{
    static const char* const words[kPaces] = {"", ", 250 ms after each key", ", 700 ms after each key",
                                              ", Alt held until the key tips show"};
    return words[(d % kPaces + kPaces) % kPaces];
}
// The window's widths: narrow enough that panels collapse, and wide.
constexpr int kNarrowWidth = 540;
constexpr int kWideWidth = 960;

template <class T, size_t N>
constexpr int CountOf(const T (&)[N])
{
    return int(N);
}

bool IsMenuKind(ElementKind kind)
{
    return kind == ElementKind::kSplit || kind == ElementKind::kMenuButton || kind == ElementKind::kCustomize;
}
bool HasDropDown(ElementKind kind)
{
    switch (kind) {
    case ElementKind::kSplit:
    case ElementKind::kMenuButton:
    case ElementKind::kGalleryButton:
    case ElementKind::kGallery:
    case ElementKind::kColour:
    case ElementKind::kUndo:
    case ElementKind::kApplication:
    case ElementKind::kCustomize:
        return true;
    default:
        return false;
    }
}
bool IsClickable(ElementKind kind)
{
    switch (kind) {
    case ElementKind::kButton:
    case ElementKind::kCheckBox:
    case ElementKind::kLaunch:
    case ElementKind::kSplit:
    case ElementKind::kColour:
    case ElementKind::kUndo:
        return true;
    default:
        return false;
    }
}
// A gallery's drop-down shows items, not a menu's rows.
bool IsGalleryKind(ElementKind kind)
{
    return kind == ElementKind::kGalleryButton || kind == ElementKind::kGallery || kind == ElementKind::kColour ||
           kind == ElementKind::kUndo;
}

const char* KindWords(ElementKind kind)
{
    switch (kind) {
    case ElementKind::kButton: return "button";
    case ElementKind::kCheckBox: return "check box";
    case ElementKind::kLaunch: return "launch button";
    case ElementKind::kSplit: return "split button";
    case ElementKind::kMenuButton: return "menu button";
    case ElementKind::kEdit: return "edit";
    case ElementKind::kGalleryButton: return "gallery button";
    case ElementKind::kGallery: return "gallery";
    case ElementKind::kColour: return "colour button";
    case ElementKind::kUndo: return "undo button";
    case ElementKind::kApplication: return "application button";
    case ElementKind::kCustomize: return "quick-access customize button";
    }
    return "";
}

// "a button", "an undo button".
std::string WithArticle(const char* words)
{
    const char c = words[0];
    return std::string(c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' ? "an " : "a ") + words;
}

const char* ActCode(Act act)
{
    switch (act) {
    case Act::kClick: return "Act::kClick";
    case Act::kDropDown: return "Act::kDropDown";
    case Act::kGalleryRows: return "Act::kGalleryRows";
    case Act::kGalleryItem: return "Act::kGalleryItem";
    case Act::kEdit: return "Act::kEdit";
    case Act::kTab: return "Act::kTab";
    case Act::kKeyTips: return "Act::kKeyTips";
    case Act::kMinimize: return "Act::kMinimize";
    case Act::kMinimizedTab: return "Act::kMinimizedTab";
    case Act::kResize: return "Act::kResize";
    }
    return "";
}

// The customize menu's item of a target, -1 when it has none.
int CustomizableOf(const Target& target)
{
    const std::vector<CustomizableElement>& list = CustomizableElements();
    for (size_t i = 0; i < list.size(); ++i)
        if (std::string(list[i].name) == target.name)
            return int(i);
    return -1;
}

// The items of the customize menu: the customizable elements, then
// Minimize the Ribbon.
std::vector<std::pair<const char*, UINT>> CustomizeItems()
{
    std::vector<std::pair<const char*, UINT>> items;
    for (size_t i = 0; i < CustomizableElements().size(); ++i)
        items.emplace_back(CustomizableElements()[i].name, kFirstCustomize + UINT(i));
    items.emplace_back("Minimize the Ribbon", kMinimizeRibbon);
    return items;
}

// A text without its mnemonic's '&'.
std::string Plain(const char* text)
{
    std::string plain;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != '&')
            plain += *p;
    return plain;
}

// The virtual key of a key-tip character.
UINT KeyOf(char c) { return UINT(static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)); }

} // namespace

const std::vector<Target>& Targets()
{
    using K = ElementKind;
    static const std::vector<Target> targets = {
        {"File", 0, K::kApplication, -1, nullptr, "F",
         {{"&New", kNew}, {"&Open...", kOpen}, {"&Save", kSave}, {"&Print", kPrint}}},
        {"New", kNew, K::kButton, -1, "File", "N", {}},
        {"Open", kOpen, K::kButton, -1, "File", "O", {}},
        {"Save", kSave, K::kButton, -1, "File", "S", {}},
        {"Print", kPrint, K::kSplit, -1, "File", "P", {{"Print Pre&view", kPrintPreview}, {"&Quick Print", kQuickPrint}}},
        {"Paste", kPaste, K::kSplit, kHomeCategory, "Clipboard", "V",
         {{"Paste &Special", kPasteSpecial}, {"Paste as &Text", kPasteText}}},
        {"Cut", kCut, K::kButton, kHomeCategory, "Clipboard", "X", {}},
        {"Copy", kCopy, K::kButton, kHomeCategory, "Clipboard", "C", {}},
        {"Bold", kBold, K::kCheckBox, kHomeCategory, "Font", "1", {}},
        {"Italic", kItalic, K::kCheckBox, kHomeCategory, "Font", "2", {}},
        {"Font Colour", kFontColour, K::kColour, kHomeCategory, "Font", "FC", {}},
        {"Undo", kUndo, K::kUndo, kHomeCategory, "Font", "U", {}},
        {"Font Options", kFontOptions, K::kLaunch, kHomeCategory, "Font", "FN", {}},
        {"Styles", kStyles, K::kGallery, kHomeCategory, "Styles", "L", {}},
        {"Find", kFind, K::kEdit, kHomeCategory, "Editing", "FD", {}},
        {"Replace", kReplace, K::kButton, kHomeCategory, "Editing", "R", {}},
        {"Arrange", 0, K::kMenuButton, kHomeCategory, "Editing", "A",
         {{"Bring &Forward", kBringForward}, {"Send &Backward", kSendBackward}}},
        {"Select Picture", kSelectPicture, K::kCheckBox, kHomeCategory, "Editing", "SP", {}},
        {"Picture", kPicture, K::kButton, kInsertCategory, "Illustrations", "P", {}},
        {"Shapes", kShapes, K::kGalleryButton, kInsertCategory, "Illustrations", "S", {}},
        {"Table", kTable, K::kButton, kInsertCategory, "Illustrations", "T", {}},
        {"Chart", kChart, K::kButton, kInsertCategory, "Illustrations", "C", {}},
        {"Zoom", kZoom, K::kButton, kViewCategory, "Show", "Q", {}},
        {"Ruler", kRuler, K::kCheckBox, kViewCategory, "Show", "R", {}},
        {"Grid", kGrid, K::kCheckBox, kViewCategory, "Show", "G", {}},
        {"Crop", kCrop, K::kButton, kPictureCategory, "Adjust", "C", {}},
        {"Rotate", kRotate, K::kButton, kPictureCategory, "Adjust", "R", {}},
        {"Close Picture", kClosePicture, K::kButton, kPictureCategory, "Adjust", "X", {}},
        {"Customize", 0, K::kCustomize, -1, nullptr, "", CustomizeItems()},
    };
    return targets;
}

int TargetIndex(const char* name)
{
    for (size_t i = 0; i < Targets().size(); ++i)
        if (std::string(Targets()[i].name) == name)
            return int(i);
    return -1;
}

const char* PlaceWords(Place place)
{
    switch (place) {
    case Place::kPanel: return "in its panel";
    case Place::kQuickAccess: return "on the quick-access toolbar";
    case Place::kCollapsedPanel: return "in its collapsed panel's popup";
    case Place::kMinimized: return "in its category's popup, the ribbon minimized";
    case Place::kApplicationMenu: return "in the application menu";
    case Place::kTabRow: return "beside the tabs";
    }
    return "";
}

const char* CloseWords(Close close)
{
    switch (close) {
    case Close::kChoice: return "a choice";
    case Close::kEscape: return "Escape";
    case Close::kElsewhere: return "a click elsewhere";
    case Close::kKeys: return "the keys (Down, Enter)";
    case Close::kAlt: return "Alt (the key tips start)";
    }
    return "";
}

const char* KeyWalkWords(KeyWalk walk)
{
    switch (walk) {
    case KeyWalk::kRun: return "its key tips typed";
    case KeyWalk::kBackFromCategory: return "Alt, the category's key, Escape back to the tabs, Escape";
    case KeyWalk::kOutOfTabs: return "Alt, Escape";
    case KeyWalk::kThenMouse: return "Alt, the category's key, then the element clicked";
    case KeyWalk::kDropDownEscape: return "its key tips typed to its drop-down, then Escape back level by level";
    }
    return "";
}

namespace {

const Target& TargetOf(int nTarget) { return Targets()[size_t(std::max(0, nTarget)) % Targets().size()]; }

// The item a drop-down closes with: the menu's, or a gallery's.
std::string ItemWords(const Target& target, int d)
{
    if (!target.items.empty())
        return "\"" + Plain(target.items[size_t(d) % target.items.size()].first) + "\"";
    return "its item " + std::to_string(d + 1);
}

} // namespace

std::string Words(const Action& a)
{
    const Target& target = TargetOf(a.a);
    const std::string name = std::string(target.name) + " (" + KindWords(target.kind) + ")";
    switch (a.act) {
    case Act::kClick:
        return name + (target.kind == ElementKind::kSplit || target.kind == ElementKind::kColour ||
                               target.kind == ElementKind::kUndo
                           ? "'s main part"
                           : "") +
               " clicked " + PlaceWords(Place(a.b));
    case Act::kDropDown: {
        std::string words = name + "'s drop-down opened " + PlaceWords(Place(a.b)) + ", closed by " +
                            CloseWords(Close(a.c));
        if (Close(a.c) == Close::kChoice)
            words += " of " + ItemWords(target, a.d);
        return words;
    }
    case Act::kGalleryRows:
        return a.c == 0 ? "the Styles gallery's row down clicked" : "the Styles gallery's row up clicked";
    case Act::kGalleryItem:
        return "the Styles gallery's shown item " + std::to_string(a.d + 1) + " clicked";
    case Act::kEdit:
        return std::string("\"") + kTexts[a.d % kTextCount] + "\" typed into Find " + PlaceWords(Place(a.b)) +
               (a.c == 0 ? ", then Enter" : ", then a click elsewhere");
    case Act::kTab:
        return std::string("the ") + kCategoryNames[a.a % kCategoryCount] + " tab clicked";
    case Act::kKeyTips:
        switch (KeyWalk(a.c)) {
        case KeyWalk::kRun:
        case KeyWalk::kDropDownEscape:
            return name + " " + PlaceWords(Place(a.b)) + ": " + KeyWalkWords(KeyWalk(a.c)) + PaceWords(a.d);
        case KeyWalk::kBackFromCategory:
            return std::string("key tips: ") + KeyWalkWords(KeyWalk(a.c)) + " (" + kCategoryNames[a.a % kCategoryCount] +
                   ")" + PaceWords(a.d);
        case KeyWalk::kThenMouse:
            return std::string("key tips: ") + KeyWalkWords(KeyWalk(a.c)) + " (" + name + ")" + PaceWords(a.d);
        case KeyWalk::kOutOfTabs:
            return std::string("key tips: ") + KeyWalkWords(KeyWalk(a.c)) + PaceWords(a.d);
        }
        return "";
    case Act::kMinimize:
        return "Ctrl+F1 (the ribbon minimized or restored)";
    case Act::kMinimizedTab:
        return std::string("the minimized ribbon's ") + kCategoryNames[a.a % kCategoryCount] +
               " tab clicked, its popup closed by " +
               (a.c == 0 ? "Escape" : a.c == 1 ? "a click elsewhere" : "its tab clicked again");
    case Act::kResize:
        return a.c == 0 ? "the window made narrow" : "the window made wide";
    }
    return "";
}

std::string Words(const std::vector<Action>& actions)
{
    const std::string words = trovtest::NumberedWords(actions, [](const Action& a) { return Words(a); });
    return words.empty() ? "nothing" : words;
}

std::string Code(const std::vector<Action>& actions)
{
    std::string code = "{";
    for (const Action& a : actions)
        code += std::string(code.size() > 1 ? ", " : "") + "{" + ActCode(a.act) + ", " + std::to_string(a.a) + ", " +
                std::to_string(a.b) + ", " + std::to_string(a.c) + ", " + std::to_string(a.d) + "}";
    return code + "}";
}

std::vector<std::string> UsesOf(const Action& a)
{
    const Target& target = TargetOf(a.a);
    std::vector<std::string> uses;
    switch (a.act) {
    case Act::kClick:
        uses.push_back(std::string("a click on ") + WithArticle(KindWords(target.kind)));
        uses.push_back(std::string("an element used ") + PlaceWords(Place(a.b)));
        if (target.nCommand == kSelectPicture || target.nCommand == kClosePicture)
            uses.push_back("the context category shown or hidden");
        break;
    case Act::kDropDown:
        uses.push_back(std::string("the drop-down of ") + WithArticle(KindWords(target.kind)));
        uses.push_back(std::string("a drop-down closed by ") + CloseWords(Close(a.c)));
        uses.push_back(std::string("an element used ") + PlaceWords(Place(a.b)));
        if (target.kind == ElementKind::kCustomize && Close(a.c) == Close::kChoice)
            uses.push_back(size_t(a.d) % target.items.size() + 1 == target.items.size()
                               ? "the ribbon minimized or restored from the customize menu"
                               : "a quick-access copy added or removed");
        break;
    case Act::kGalleryRows:
        uses.push_back(a.c == 0 ? "the gallery's row down" : "the gallery's row up");
        break;
    case Act::kGalleryItem:
        uses.push_back("a gallery's item clicked in the ribbon");
        break;
    case Act::kEdit:
        uses.push_back(a.c == 0 ? "the edit typed in, then Enter" : "the edit typed in, then a click elsewhere");
        uses.push_back(std::string("an element used ") + PlaceWords(Place(a.b)));
        break;
    case Act::kTab:
        uses.push_back("a category's tab clicked");
        break;
    case Act::kKeyTips:
        uses.push_back(std::string("key tips: ") + KeyWalkWords(KeyWalk(a.c)));
        if (KeyWalk(a.c) == KeyWalk::kRun)
            uses.push_back(std::string("key tips: an element reached ") + PlaceWords(Place(a.b)));
        break;
    case Act::kMinimize:
        uses.push_back("the ribbon minimized or restored by Ctrl+F1");
        break;
    case Act::kMinimizedTab:
        uses.push_back(std::string("a minimized ribbon's popup closed by ") +
                       (a.c == 0 ? "Escape" : a.c == 1 ? "a click elsewhere" : "its tab"));
        break;
    case Act::kResize:
        uses.push_back(a.c == 0 ? "the window made narrow" : "the window made wide");
        break;
    }
    return uses;
}

const std::vector<std::string>& AllUses()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> uses;
        auto add = [&uses](const std::vector<std::string>& more) {
            for (const std::string& use : more)
                if (std::find(uses.begin(), uses.end(), use) == uses.end())
                    uses.push_back(use);
        };
        for (int t = 0; t < int(Targets().size()); ++t) {
            const Target& target = Targets()[size_t(t)];
            if (IsClickable(target.kind))
                add(UsesOf({Act::kClick, t, int(Place::kPanel)}));
            if (HasDropDown(target.kind))
                for (int c = 0; c < kCloses; ++c)
                    if (IsMenuKind(target.kind) || Close(c) != Close::kKeys)
                        add(UsesOf({Act::kDropDown, t, int(Place::kPanel), c, int(target.items.size()) - 1}));
        }
        for (int d : {0, 1})
            add(UsesOf({Act::kDropDown, TargetIndex("Customize"), int(Place::kTabRow), 0, d == 0 ? 0 : 12}));
        for (Place place : {Place::kPanel, Place::kQuickAccess, Place::kCollapsedPanel, Place::kMinimized,
                            Place::kApplicationMenu, Place::kTabRow})
            add({std::string("an element used ") + PlaceWords(place)});
        add(UsesOf({Act::kClick, TargetIndex("Select Picture"), 0}));
        for (int c : {0, 1}) {
            add(UsesOf({Act::kGalleryRows, 0, 0, c}));
            add(UsesOf({Act::kEdit, 0, 0, c}));
            add(UsesOf({Act::kResize, 0, 0, c}));
        }
        add(UsesOf({Act::kGalleryItem}));
        add(UsesOf({Act::kTab}));
        for (int c = 0; c < 5; ++c)
            add(UsesOf({Act::kKeyTips, 0, 0, c}));
        for (Place place : {Place::kPanel, Place::kQuickAccess, Place::kCollapsedPanel, Place::kApplicationMenu})
            add({std::string("key tips: an element reached ") + PlaceWords(place)});
        add(UsesOf({Act::kMinimize}));
        for (int c = 0; c < 3; ++c)
            add(UsesOf({Act::kMinimizedTab, 0, 0, c}));
        return uses;
    }();
    return all;
}

// ---------------------------------------------------------------------------
// What the user sees

namespace {

std::string PanelNameOf(const CZUDPRibbonPanel* pPanel)
{
    CString name = pPanel->m_strName;
    const int nBreak = name.Find('\n');
    return (LPCTSTR)(nBreak >= 0 ? name.Left(nBreak) : name);
}

CZUDPRibbonPaletteIcon* GalleryIcon(CZUDPRibbonPaletteButton* pGallery, int nIndex)
{
    return pGallery != nullptr ? pGallery->FindIcon(nIndex) : nullptr;
}

} // namespace

Seen Observe(CRibbonUserFrame& frame)
{
    Seen seen;
    CZUDPRibbonBar& ribbon = frame.Ribbon();
    for (int i = 0; i < kCategoryCount; ++i)
        if (frame.Category(i) == ribbon.GetActiveCategory())
            seen.nActive = i;
    seen.bMinimized = ribbon.IsMinimizedMode() != FALSE;
    seen.bPictureTools = ribbon.IsCategoryVisible(kPictureCategory) != FALSE;
    CRect rectWindow;
    frame.GetWindowRect(&rectWindow);
    seen.bNarrow = rectWindow.Width() < (kNarrowWidth + kWideWidth) / 2;
    CZUDPRibbonQuickAccessToolBar& toolbar = ribbon.GetQuickAccessToolbar();
    for (int i = 0; i < toolbar.GetCopyCount(); ++i) {
        const int nIndex = frame.CustomizableIndexOf(toolbar.GetElement(i));
        if (nIndex >= 0 && !toolbar.GetElement(i)->GetRect().IsRectEmpty())
            seen.quickAccess.push_back(nIndex);
    }
    if (CZUDPRibbonCategory* pActive = ribbon.GetActiveCategory())
        for (int i = 0; i < pActive->GetPanelCount(); ++i)
            if (pActive->GetPanel(i)->IsCollapsed())
                seen.collapsed.push_back(PanelNameOf(pActive->GetPanel(i)));
    seen.nUndoable = frame.document.nUndoable;
    seen.bClipboardHolds = frame.document.bClipboardHolds;
    if (CZUDPRibbonPaletteButton* pStyles = frame.Styles()) {
        seen.nGalleryRow = pStyles->GetFirstVisibleRow();
        seen.nGalleryLastRow = pStyles->GetLastFirstRow();
    }
    return seen;
}

namespace {

bool IsCollapsed(const Seen& seen, const char* panel)
{
    return panel != nullptr && std::find(seen.collapsed.begin(), seen.collapsed.end(), panel) != seen.collapsed.end();
}
bool IsCategoryShown(const Seen& seen, int nCategory)
{
    return nCategory >= 0 && (nCategory != kPictureCategory || seen.bPictureTools);
}
// The element's command is greyed now.
bool IsGreyed(const Seen& seen, const Target& target)
{
    if (target.nCommand == kPaste)
        return !seen.bClipboardHolds;
    if (target.nCommand == kUndo)
        return seen.nUndoable == 0;
    return false;
}

} // namespace

std::vector<Place> PlacesOf(const Seen& seen, int nTarget)
{
    const Target& target = TargetOf(nTarget);
    std::vector<Place> places;
    if (target.kind == ElementKind::kApplication || target.kind == ElementKind::kCustomize) {
        places.push_back(Place::kTabRow);
        return places;
    }
    if (target.nCategory < 0) {
        places.push_back(Place::kApplicationMenu);
    } else if (IsCategoryShown(seen, target.nCategory)) {
        if (seen.bMinimized) {
            if (!seen.bNarrow && target.kind != ElementKind::kLaunch && target.kind != ElementKind::kGallery &&
                target.kind != ElementKind::kEdit)
                places.push_back(Place::kMinimized);
        } else if (seen.nActive == target.nCategory) {
            if (!IsCollapsed(seen, target.panel))
                places.push_back(Place::kPanel);
            else if (target.kind != ElementKind::kLaunch && target.kind != ElementKind::kGallery)
                places.push_back(Place::kCollapsedPanel);
        }
    }
    const int nCustomizable = CustomizableOf(target);
    if (nCustomizable >= 0 &&
        std::find(seen.quickAccess.begin(), seen.quickAccess.end(), nCustomizable) != seen.quickAccess.end())
        places.push_back(Place::kQuickAccess);
    return places;
}

bool CanDo(const Action& a, const Seen& seen)
{
    const Target& target = TargetOf(a.a);
    const std::vector<Place> places = PlacesOf(seen, a.a);
    const bool bPlace = std::find(places.begin(), places.end(), Place(a.b)) != places.end();
    const bool bHomeShown = !seen.bMinimized && seen.nActive == kHomeCategory;
    switch (a.act) {
    case Act::kClick:
        return IsClickable(target.kind) && bPlace && (target.kind != ElementKind::kLaunch || Place(a.b) == Place::kPanel);
    case Act::kDropDown:
        // A greyed element opens nothing to choose from.
        return HasDropDown(target.kind) && bPlace && (IsMenuKind(target.kind) || Close(a.c) != Close::kKeys) &&
               (!IsGreyed(seen, target) || (Close(a.c) != Close::kChoice && Close(a.c) != Close::kKeys)) &&
               (target.kind != ElementKind::kGallery || Place(a.b) == Place::kPanel ||
                Place(a.b) == Place::kQuickAccess);
    case Act::kGalleryRows:
        return bHomeShown && !IsCollapsed(seen, "Styles") &&
               (a.c == 0 ? seen.nGalleryRow < seen.nGalleryLastRow : seen.nGalleryRow > 0);
    case Act::kGalleryItem:
        return bHomeShown && !IsCollapsed(seen, "Styles");
    case Act::kEdit:
        return target.kind == ElementKind::kEdit && bPlace;
    case Act::kTab:
        return !seen.bMinimized && IsCategoryShown(seen, a.a) && a.a != seen.nActive;
    case Act::kKeyTips:
        switch (KeyWalk(a.c)) {
        case KeyWalk::kOutOfTabs:
            return true;
        case KeyWalk::kBackFromCategory:
            return !seen.bMinimized && IsCategoryShown(seen, a.a);
        case KeyWalk::kRun:
            return !seen.bMinimized && bPlace && !IsGreyed(seen, target) &&
                   (target.kind == ElementKind::kButton || target.kind == ElementKind::kCheckBox ||
                    target.kind == ElementKind::kLaunch) &&
                   (Place(a.b) != Place::kCollapsedPanel || target.kind != ElementKind::kLaunch);
        case KeyWalk::kThenMouse:
            return !seen.bMinimized && bPlace && Place(a.b) == Place::kPanel && !IsGreyed(seen, target) &&
                   (target.kind == ElementKind::kButton || target.kind == ElementKind::kCheckBox);
        case KeyWalk::kDropDownEscape:
            return !seen.bMinimized && bPlace &&
                   ((target.kind == ElementKind::kMenuButton && Place(a.b) == Place::kPanel) ||
                    target.kind == ElementKind::kApplication);
        }
        return false;
    case Act::kMinimize:
        return seen.nActive >= 0;
    case Act::kMinimizedTab:
        return seen.bMinimized && !seen.bNarrow && IsCategoryShown(seen, a.a);
    case Act::kResize:
        return a.c == 0 ? !seen.bNarrow : seen.bNarrow;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The planner

CPlanner::CPlanner(std::uint64_t seed) : m_random(seed), m_nLength(m_random.Between(3, 12)) {}

Action CPlanner::Next(const Seen& seen, const std::vector<Action>& done)
{
    // Every action of every kind over the elements, with its ways drawn
    // from the seed; the kind's main use picks first, favouring one the
    // sequence did already.
    std::vector<std::string> possible, planned;
    std::map<std::string, std::vector<Action>> candidates;
    auto offer = [&](const Action& a) {
        if (!CanDo(a, seen))
            return;
        const std::string use = UsesOf(a).front();
        std::vector<Action>& list = candidates[use];
        if (list.empty())
            possible.push_back(use);
        list.push_back(a);
    };
    const int nTargets = int(Targets().size());
    for (int t = 0; t < nTargets; ++t) {
        const Target& target = Targets()[size_t(t)];
        for (Place place : PlacesOf(seen, t)) {
            offer({Act::kClick, t, int(place)});
            const int nItems = target.items.empty() ? 6 : int(target.items.size());
            offer({Act::kDropDown, t, int(place), m_random.Below(kCloses), m_random.Below(nItems)});
            offer({Act::kEdit, t, int(place), m_random.Below(2), m_random.Below(kTextCount)});
            offer({Act::kKeyTips, t, int(place), int(KeyWalk::kRun), m_random.Below(kPaces)});
            offer({Act::kKeyTips, t, int(place), int(KeyWalk::kThenMouse), m_random.Below(kPaces)});
            offer({Act::kKeyTips, t, int(place), int(KeyWalk::kDropDownEscape), m_random.Below(kPaces)});
        }
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        offer({Act::kTab, c});
        offer({Act::kKeyTips, c, 0, int(KeyWalk::kBackFromCategory), m_random.Below(kPaces)});
        offer({Act::kMinimizedTab, c, 0, m_random.Below(3)});
    }
    offer({Act::kKeyTips, 0, 0, int(KeyWalk::kOutOfTabs), m_random.Below(kPaces)});
    offer({Act::kGalleryRows, 0, 0, 0});
    offer({Act::kGalleryRows, 0, 0, 1});
    offer({Act::kGalleryItem, 0, 0, 0, m_random.Below(4)});
    offer({Act::kMinimize});
    offer({Act::kResize, 0, 0, 0});
    offer({Act::kResize, 0, 0, 1});
    for (const Action& before : done)
        planned.push_back(UsesOf(before).front());
    if (possible.empty())
        return {Act::kKeyTips, 0, 0, int(KeyWalk::kOutOfTabs)};
    const std::string use = trovtest::PickKindFavouringRepeats(m_random, possible, planned, 35);
    // Within the use, the element done before is favoured too.
    const std::vector<Action>& list = candidates[use];
    std::vector<Action> again;
    for (const Action& a : list)
        for (const Action& before : done)
            if (before.act == a.act && before.a == a.a && before.b == a.b)
                again.push_back(a);
    if (!again.empty() && m_random.Chance(40))
        return m_random.Pick(again);
    return m_random.Pick(list);
}

// ---------------------------------------------------------------------------
// The player

struct CPlayer::Impl {
    Impl(CScriptedApp& app, CRibbonUserFrame& frame) : m_app(app), m_frame(frame), m_script(app)
    {
        // The user's double clicks are none of the actions: two clicks on
        // one place are two clicks.
        m_script.PressesOfTheirOwn(true);
    }

    CScriptedApp& m_app;
    CRibbonUserFrame& m_frame;
    trovtest::CSystemInputScript m_script;
    // As the action began (the commands run are checked from there on).
    size_t m_nRanChecked = 0;
    DocumentState m_before;
    Seen m_seenBefore;

    CZUDPRibbonBar& Ribbon() { return m_frame.Ribbon(); }

    // The element a target names, in its panel (or the application menu,
    // or beside the tabs).
    CZUDPBaseRibbonElement* SourceOf(int nTarget)
    {
        const Target& target = TargetOf(nTarget);
        switch (target.kind) {
        case ElementKind::kApplication:
            return &m_frame.MainButton();
        case ElementKind::kCustomize:
            return Ribbon().GetQuickAccessToolbar().GetCustomizeButton();
        case ElementKind::kLaunch:
            return &m_frame.Panel(target.panel)->GetLaunchButton();
        case ElementKind::kMenuButton:
            return m_frame.Arrange();
        default:
            return m_frame.Source(target.nCommand);
        }
    }
    // The element that shows the target at the place now; null when none.
    CZUDPBaseRibbonElement* ShownAt(int nTarget, Place place)
    {
        CZUDPBaseRibbonElement* pSource = SourceOf(nTarget);
        if (pSource == nullptr)
            return nullptr;
        switch (place) {
        case Place::kPanel:
        case Place::kTabRow:
            return !pSource->GetRect().IsRectEmpty() && IsLiveWindow(pSource->GetParentWnd()) &&
                           pSource->GetParentWnd() == &Ribbon()
                       ? pSource
                       : nullptr;
        case Place::kQuickAccess:
            return trovtest::ShownOnQuickAccess(Ribbon(), pSource);
        case Place::kCollapsedPanel:
        case Place::kMinimized:
        case Place::kApplicationMenu:
            return trovtest::ShownInPopup(pSource);
        }
        return nullptr;
    }
    enum class Part { kWhole, kCommand, kMenu, kEditBox };
    std::function<CPoint()> PointOf(int nTarget, Place place, Part part)
    {
        return [this, nTarget, place, part] {
            CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, place);
            if (pShown == nullptr)
                return CPoint(-1, -1);
            if (part == Part::kCommand) {
                auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pShown);
                if (pButton != nullptr && !pButton->GetCommandRect().IsRectEmpty()) {
                    CRect rect = pButton->GetCommandRect();
                    pShown->GetParentWnd()->ClientToScreen(&rect);
                    return rect.CenterPoint();
                }
            }
            if (part == Part::kEditBox) {
                auto* pEdit = DYNAMIC_DOWNCAST(CZUDPRibbonEdit, pShown);
                if (pEdit != nullptr && IsLiveWindow(pEdit->GetEditCtrl())) {
                    CRect rect;
                    pEdit->GetEditCtrl()->GetWindowRect(&rect);
                    return rect.CenterPoint();
                }
                return CPoint(-1, -1);
            }
            return trovtest::ScreenPointOf(pShown, part == Part::kMenu);
        };
    }
    std::function<CPoint()> TabPoint(int nCategory)
    {
        return [this, nCategory] { return trovtest::ScreenPointOf(&m_frame.Category(nCategory)->GetTab(), false); };
    }
    std::function<CPoint()> Elsewhere()
    {
        return [this] {
            CRect rect;
            m_frame.GetClientRect(&rect);
            m_frame.ClientToScreen(&rect);
            return CPoint(rect.CenterPoint().x, rect.bottom - 30);
        };
    }
    std::function<CPoint()> GalleryControl(int nIndex)
    {
        return [this, nIndex] { return trovtest::ScreenPointOf(GalleryIcon(m_frame.Styles(), nIndex), false); };
    }

    // ---- checks ----
    std::vector<UINT> RanSinceChecked()
    {
        std::vector<UINT> ran(m_frame.ran.begin() + std::ptrdiff_t(std::min(m_nRanChecked, m_frame.ran.size())),
                              m_frame.ran.end());
        m_nRanChecked = m_frame.ran.size();
        return ran;
    }
    void ExpectRan(const std::string& what, std::function<std::vector<UINT>()> expected)
    {
        m_script.Expect("what ran: " + what, [this, expected] {
            const std::vector<UINT> wanted = expected();
            const std::vector<UINT> ran = RanSinceChecked();
            m_app.Check(ran == wanted,
                        "ran" + trovtest::ListedCommands(ran) + ", not" + trovtest::ListedCommands(wanted));
        });
    }
    void ExpectRan(const std::string& what, std::vector<UINT> expected)
    {
        ExpectRan(what, [expected] { return expected; });
    }
    static bool AnyPopupOpen()
    {
        return !trovtest::ShownRibbonPopups().empty() || IsLiveWindow(g_activePopupMenu);
    }
    void ExpectNothingOpen()
    {
        m_script.Expect("no popup open", [this] { m_app.Check(!AnyPopupOpen(), "a popup is still open"); });
    }
    // The key-tip boxes shown now, by their elements' keys.
    static std::vector<std::string> ShownKeyTips(CZUDPRibbonBar& ribbon)
    {
        std::vector<std::string> keys;
        for (int i = 0; i < ribbon.GetKeyTipCount(); ++i) {
            CZUDPRibbonKeyTip* pTip = ribbon.GetKeyTip(i);
            if (IsLiveWindow(pTip) && pTip->IsWindowVisible() && pTip->GetElement() != nullptr)
                keys.push_back((LPCTSTR)pTip->GetElement()->GetKeys());
        }
        return keys;
    }
    void ExpectKeyTipLevel(int nLevel, std::string key)
    {
        m_script.Expect("key tips at level " + std::to_string(nLevel), [this, nLevel, key] {
            CZUDPRibbonBar& ribbon = Ribbon();
            const std::vector<std::string> shown = ShownKeyTips(ribbon);
            std::string listed;
            for (const std::string& k : shown)
                listed += (listed.empty() ? "" : " ") + k;
            m_app.Check(ribbon.GetKeyTipLevel() == nLevel, "the key tips are at level " +
                                                               std::to_string(ribbon.GetKeyTipLevel()) + ", not " +
                                                               std::to_string(nLevel) + " (boxes shown: " +
                                                               (listed.empty() ? "none" : listed) + ")");
            if (nLevel < 0)
                m_app.Check(shown.empty(), "key-tip boxes still shown: " + listed);
            else if (!key.empty())
                m_app.Check(std::find(shown.begin(), shown.end(), key) != shown.end(),
                            "no key-tip box shows " + key + " (boxes shown: " + (listed.empty() ? "none" : listed) +
                                ")");
        });
    }
    void TypeKeys(const std::string& what, const std::string& keys)
    {
        for (char c : keys)
            TypeKey(what + " (" + std::string(1, c) + ")", KeyOf(c));
    }
    // A key of a key-tip walk, at the walk's pace.
    void TypeKey(const std::string& what, UINT nVirtualKey)
    {
        if (m_dwPaceMs > 0)
            m_script.TypePaced(what, nVirtualKey, m_dwPaceMs);
        else
            m_script.Type(what, nVirtualKey);
    }
    // The time the typist takes from one key of a key-tip walk to the next.
    DWORD m_dwPaceMs = 0;

    // ---- steps ----
    void Begin(const Action& action)
    {
        m_script.Clear();
        m_script.Prefix(Words(action) + ": ");
        m_dwPaceMs = 0;
        m_script.Row("as the action begins", [this] {
            m_nRanChecked = m_frame.ran.size();
            m_before = m_frame.document;
            m_seenBefore = Observe(m_frame);
        });
    }
    void End()
    {
        m_script.Expect("nothing else ran, the keys reach the program, the heap whole", [this] {
            const std::vector<UINT> ran = RanSinceChecked();
            m_app.Check(ran.empty(), "ran besides" + trovtest::ListedCommands(ran));
            // The keys a person types next go to the program: the frame, a
            // window in it or a popup it owns has the keyboard focus.
            const HWND hFocus = ::GetFocus();
            const HWND hFrame = m_frame.GetSafeHwnd();
            m_app.Check(hFocus != nullptr && (hFocus == hFrame || ::IsChild(hFrame, hFocus) ||
                                              ::GetAncestor(hFocus, GA_ROOTOWNER) == hFrame),
                        "no window of the program has the keyboard focus: the keys typed next reach none");
            HANDLE hHeap = nullptr;
            m_app.Check(trovtest::ProcessHeapsValid(&hHeap), "a heap of the process does not validate");
            trovtest::SweepGuardedHeap();
        });
    }
    // What holds the element at the place opens first: a collapsed panel's
    // popup, a minimized ribbon's category, the application menu.
    void OpenHolder(int nTarget, Place place)
    {
        const Target& target = TargetOf(nTarget);
        std::function<CPoint()> where;
        std::string what;
        if (place == Place::kCollapsedPanel) {
            what = std::string("the collapsed ") + target.panel + " panel";
            const char* panel = target.panel;
            where = [this, panel] { return trovtest::ScreenPointOf(&m_frame.Panel(panel)->GetDefaultButton(), false); };
        } else if (place == Place::kMinimized) {
            what = std::string("the ") + kCategoryNames[target.nCategory] + " tab";
            where = TabPoint(target.nCategory);
        } else if (place == Place::kApplicationMenu) {
            what = "the application button";
            where = PointOf(TargetIndex("File"), Place::kTabRow, Part::kWhole);
        } else {
            return;
        }
        m_script.MoveOnto(what, where);
        m_script.Click(what);
        m_script.Expect(std::string("a popup shows ") + target.name, [this, nTarget, place, target] {
            m_app.Check(ShownAt(nTarget, place) != nullptr, std::string("no popup shows ") + target.name);
        });
    }
    // A popup the action left open (the holder of a greyed element) goes.
    void EscapeWhatIsOpen()
    {
        m_script.Row("Escape typed while a popup is open", [this] {
            if (!AnyPopupOpen())
                return;
            m_script.Keyboard().Tap(VK_ESCAPE);
            m_app.NextWhen("the key taken in", [] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
        });
        m_script.Row("Escape typed while a popup is still open", [this] {
            if (!AnyPopupOpen())
                return;
            m_script.Keyboard().Tap(VK_ESCAPE);
            m_app.NextWhen("the key taken in", [] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
        });
        ExpectNothingOpen();
    }

    // The effect of the target's command run once: the state it changes.
    void ExpectCommandEffect(int nTarget)
    {
        const Target& target = TargetOf(nTarget);
        const UINT nID = target.nCommand;
        ExpectRan(std::string(target.name) + " once", [this, nTarget, nID] {
            return IsGreyed(m_seenBefore, TargetOf(nTarget)) ? std::vector<UINT>{} : std::vector<UINT>{nID};
        });
        if (target.kind == ElementKind::kCheckBox)
            m_script.Expect(std::string(target.name) + " reads as the program's state", [this, nTarget, nID] {
                CZUDPBaseRibbonElement* pSource = SourceOf(nTarget);
                const bool bState = nID == kBold           ? m_frame.document.bBold
                                    : nID == kItalic       ? m_frame.document.bItalic
                                    : nID == kRuler        ? m_frame.document.bRuler
                                    : nID == kGrid         ? m_frame.document.bGrid
                                                           : m_frame.document.bPictureSelected;
                const bool bBefore = nID == kBold           ? m_before.bBold
                                     : nID == kItalic       ? m_before.bItalic
                                     : nID == kRuler        ? m_before.bRuler
                                     : nID == kGrid         ? m_before.bGrid
                                                            : m_before.bPictureSelected;
                m_app.Check(bState != bBefore, "the click did not change the state");
                // What shows it reads the state: the element in its panel
                // while its category shows, its copy on the toolbar.
                const Target& t = TargetOf(nTarget);
                std::vector<CZUDPBaseRibbonElement*> shown;
                if (!Ribbon().IsMinimizedMode() && Ribbon().GetActiveCategory() == m_frame.Category(t.nCategory) &&
                    pSource != nullptr && !pSource->GetRect().IsRectEmpty())
                    shown.push_back(pSource);
                if (CZUDPBaseRibbonElement* pCopy = ShownAt(nTarget, Place::kQuickAccess))
                    shown.push_back(pCopy);
                for (CZUDPBaseRibbonElement* pShown : shown)
                    m_app.Check((pShown->IsChecked() != FALSE) == bState,
                                std::string(pShown == pSource ? "it" : "its copy on the quick-access toolbar") +
                                    " reads " + (pShown->IsChecked() ? "checked" : "unchecked"));
            });
        if (nID == kSelectPicture || nID == kClosePicture)
            ExpectPictureTools();
        if (nID == kUndo)
            m_script.Expect("one action undone", [this] {
                if (m_before.nUndoable > 0)
                    m_app.Check(m_frame.document.nUndoable == m_before.nUndoable - 1,
                                "undoable " + std::to_string(m_before.nUndoable) + " then " +
                                    std::to_string(m_frame.document.nUndoable));
            });
    }
    // The context category shows while the picture is selected, and a
    // category that is not hidden is the active one.
    void ExpectPictureTools()
    {
        m_script.Expect("the context category as the selection says", [this] {
            CZUDPRibbonBar& ribbon = Ribbon();
            const bool bSelected = m_frame.document.bPictureSelected;
            CZUDPRibbonCategory* pPicture = m_frame.Category(kPictureCategory);
            m_app.Check((ribbon.IsCategoryVisible(kPictureCategory) != FALSE) == bSelected,
                        std::string("Picture Tools is ") + (bSelected ? "hidden" : "shown"));
            m_app.Check(bSelected ? !pPicture->GetTab().GetRect().IsRectEmpty()
                                  : pPicture->GetTab().GetRect().IsRectEmpty(),
                        std::string("Picture Tools' tab is ") + (bSelected ? "not laid out" : "still laid out"));
            CZUDPRibbonCategory* pActive = ribbon.GetActiveCategory();
            int nActive = -1;
            for (int i = 0; i < kCategoryCount; ++i)
                if (m_frame.Category(i) == pActive)
                    nActive = i;
            m_app.Check(nActive >= 0 && ribbon.IsCategoryVisible(nActive),
                        nActive < 0 ? std::string("no category is active")
                                    : std::string("the active category ") + kCategoryNames[nActive] + " is hidden");
        });
    }

    void AddClick(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        OpenHolder(a.a, place);
        const Part part = target.kind == ElementKind::kSplit || target.kind == ElementKind::kColour ||
                                  target.kind == ElementKind::kUndo
                              ? Part::kCommand
                              : Part::kWhole;
        m_script.MoveOnto(target.name, PointOf(a.a, place, part));
        m_script.Click(target.name);
        ExpectCommandEffect(a.a);
        EscapeWhatIsOpen();
    }

    // The drop-down the target shows open at the place: its menu, its
    // sub-items or a gallery's items.
    CZUDPPopupMenu* DropDownOf(int nTarget, Place place)
    {
        CZUDPBaseRibbonElement* pShown = ShownAt(nTarget, place);
        if (CZUDPPopupMenu* pPopup = trovtest::OpenDropDown(pShown))
            return pPopup;
        // A gallery in the ribbon drops down from its menu button.
        if (TargetOf(nTarget).kind == ElementKind::kGallery && place == Place::kPanel)
            return trovtest::OpenDropDown(GalleryIcon(m_frame.Styles(), CZUDPRibbonPaletteIcon::kMenu));
        return nullptr;
    }
    // The gallery items a drop-down shows on the screen, by their index.
    static std::vector<std::pair<int, CRect>> GalleryItemsShown(CZUDPPopupMenu* pPopup)
    {
        std::vector<std::pair<int, CRect>> items;
        auto* pPanelMenu = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup);
        if (pPanelMenu == nullptr)
            return items;
        CZUDPRibbonPanelMenuBar& bar = pPanelMenu->GetPanelMenuBar();
        CRect rectView;
        bar.GetClientRect(&rectView);
        CZUDPRibbonElementArray elements;
        if (bar.m_pPanel != nullptr)
            bar.m_pPanel->CollectAll(elements);
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
            auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, elements[i]);
            if (pIcon == nullptr || !pIcon->IsItem() || pIcon->GetRect().IsRectEmpty())
                continue;
            CRect rect = pIcon->GetRect();
            CRect rectShown;
            if (!rectShown.IntersectRect(&rect, &rectView) || rectShown != rect)
                continue;
            bar.ClientToScreen(&rect);
            items.emplace_back(pIcon->GetIndex(), rect);
        }
        return items;
    }
    // The menu items the drop-down must show, in its words.
    std::string ExpectedMenu(const Target& target)
    {
        std::string texts;
        for (const auto& item : target.items)
            texts += (texts.empty() ? "" : ", ") + std::string(item.first);
        return texts;
    }

    void AddDropDown(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        const Close close = Close(a.c);
        const int nTarget = a.a;
        OpenHolder(a.a, place);
        std::function<CPoint()> where = target.kind == ElementKind::kGallery && place == Place::kPanel
                                            ? GalleryControl(CZUDPRibbonPaletteIcon::kMenu)
                                            : PointOf(a.a, place, Part::kMenu);
        m_script.MoveOnto(std::string(target.name) + "'s drop-down part", where);
        m_script.Click(std::string(target.name) + "'s drop-down part");
        auto greyed = std::make_shared<bool>(false);
        m_script.Expect(std::string(target.name) + "'s drop-down shows its items", [this, nTarget, place, greyed] {
            const Target& t = TargetOf(nTarget);
            *greyed = IsGreyed(m_seenBefore, t);
            CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
            if (*greyed) {
                m_app.Check(pPopup == nullptr, std::string(t.name) + " is greyed, yet its drop-down opened");
                return;
            }
            if (pPopup == nullptr) {
                m_app.Check(false, std::string(t.name) + "'s drop-down did not open");
                return;
            }
            CRect rectPopup;
            pPopup->GetWindowRect(&rectPopup);
            const CRect rectScreen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
            CRect rectOn;
            m_app.Check(pPopup->IsWindowVisible() && rectOn.IntersectRect(&rectPopup, &rectScreen) &&
                            rectPopup.Width() > 4 && rectPopup.Height() > 4,
                        "the drop-down's window is not on the screen");
            if (IsGalleryKind(t.kind)) {
                m_app.Check(!GalleryItemsShown(pPopup).empty(), "the drop-down shows no item");
                return;
            }
            const std::string shown = trovtest::DropDownItemTexts(pPopup);
            const std::string expected = ExpectedMenu(t);
            m_app.Check(shown == expected, "it shows the items \"" + shown + "\", not \"" + expected + "\"");
            for (const auto& item : trovtest::DropDownItems(pPopup)) {
                CRect rectIn;
                m_app.Check(rectIn.IntersectRect(&item.second, &rectPopup) && rectIn == item.second,
                            "the item \"" + item.first + "\" lies outside its popup");
            }
            if (t.kind == ElementKind::kCustomize) {
                // Each element's item is checked while its copy is there.
                std::vector<std::string> wrong;
                auto* pPanelMenu = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup);
                CZUDPRibbonPanel* pPanel =
                    pPanelMenu != nullptr ? pPanelMenu->GetPanelMenuBar().m_pPanel : nullptr;
                const Seen seen = Observe(m_frame);
                for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i) {
                    const UINT nID = pPanel->GetElement(i)->GetID();
                    if (nID < kFirstCustomize || nID > kLastCustomize)
                        continue;
                    const int nIndex = int(nID - kFirstCustomize);
                    const bool bThere = std::find(seen.quickAccess.begin(), seen.quickAccess.end(), nIndex) !=
                                        seen.quickAccess.end();
                    if ((pPanel->GetElement(i)->IsChecked() != FALSE) != bThere)
                        wrong.push_back((LPCTSTR)pPanel->GetElement(i)->GetText());
                }
                std::string listed;
                for (const std::string& w : wrong)
                    listed += " " + w;
                m_app.Check(wrong.empty(), "items checked not as the toolbar holds them:" + listed);
            }
        });
        switch (close) {
        case Close::kChoice:
            AddChoice(a);
            break;
        case Close::kEscape:
            m_script.Row("Escape typed, if the drop-down opened", [this, greyed] {
                if (*greyed)
                    return;
                m_script.Keyboard().Tap(VK_ESCAPE);
                m_app.NextWhen("the key taken in", [] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
            });
            m_script.Expect(std::string(target.name) + "'s drop-down closed", [this, nTarget, place] {
                m_app.Check(DropDownOf(nTarget, place) == nullptr, "the drop-down is still open");
            });
            ExpectRan("nothing", std::vector<UINT>{});
            break;
        case Close::kElsewhere:
            m_script.MoveOnto("a point elsewhere in the frame", Elsewhere());
            m_script.Click("a point elsewhere in the frame");
            ExpectNothingOpen();
            ExpectRan("nothing", std::vector<UINT>{});
            break;
        case Close::kKeys:
            m_script.Type("Down", VK_DOWN);
            m_script.Type("Enter", VK_RETURN);
            ExpectNothingOpen();
            ExpectRan("the first item's command", [this, nTarget, greyed] {
                const Target& t = TargetOf(nTarget);
                if (*greyed || t.items.empty())
                    return std::vector<UINT>{};
                return std::vector<UINT>{t.items.front().second};
            });
            if (target.kind == ElementKind::kCustomize)
                ExpectQuickAccessToggled(0);
            break;
        case Close::kAlt:
            // Alt leaves every popup open and starts the key tips of the
            // tabs; Escape ends them.
            m_script.Type("Alt", VK_MENU);
            ExpectNothingOpen();
            ExpectKeyTipLevel(0, "F");
            m_script.Type("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(-1, "");
            ExpectRan("nothing", std::vector<UINT>{});
            break;
        }
        EscapeWhatIsOpen();
    }

    // The item of the open drop-down: a menu's row, or a gallery's item
    // among those shown.
    void AddChoice(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        const int nTarget = a.a;
        const int d = a.d;
        auto chosen = std::make_shared<int>(-1);  // the gallery item's index
        m_script.MoveOnto("the item chosen", [this, nTarget, place, d, chosen] {
            CZUDPPopupMenu* pPopup = DropDownOf(nTarget, place);
            const Target& t = TargetOf(nTarget);
            if (!IsGalleryKind(t.kind))
                return trovtest::DropDownItemPoint(pPopup, d % int(std::max<size_t>(1, t.items.size())));
            const std::vector<std::pair<int, CRect>> items = GalleryItemsShown(pPopup);
            if (items.empty())
                return CPoint(-1, -1);
            const auto& item = items[size_t(d) % items.size()];
            *chosen = item.first;
            return item.second.CenterPoint();
        });
        m_script.Click("the item chosen");
        ExpectNothingOpen();
        const bool bGallery = IsGalleryKind(target.kind);
        ExpectRan("the item's command", [this, nTarget, d, bGallery] {
            const Target& t = TargetOf(nTarget);
            if (IsGreyed(m_seenBefore, t))
                return std::vector<UINT>{};
            if (bGallery)
                return std::vector<UINT>{t.nCommand};
            return std::vector<UINT>{t.items[size_t(d) % t.items.size()].second};
        });
        if (bGallery)
            m_script.Expect("the item's choice taken", [this, nTarget, chosen] {
                const Target& t = TargetOf(nTarget);
                if (IsGreyed(m_seenBefore, t) || *chosen < 0)
                    return;
                const DocumentState& now = m_frame.document;
                if (t.nCommand == kStyles)
                    m_app.Check(now.nStyle == *chosen, "the style is " + std::to_string(now.nStyle) + ", not " +
                                                           std::to_string(*chosen));
                else if (t.nCommand == kShapes)
                    m_app.Check(now.nShape == *chosen, "the shape is " + std::to_string(now.nShape) + ", not " +
                                                           std::to_string(*chosen));
                else if (t.nCommand == kUndo)
                    m_app.Check(m_frame.nLastUndone == std::min(m_before.nUndoable, *chosen + 1),
                                std::to_string(m_frame.nLastUndone) + " actions undone, not " +
                                    std::to_string(std::min(m_before.nUndoable, *chosen + 1)));
                else if (t.nCommand == kFontColour)
                    m_app.Check(now.colour == m_frame.Colour()->GetColorByIndex(*chosen),
                                "the colour chosen is not the program's");
            });
        if (target.kind == ElementKind::kCustomize)
            ExpectQuickAccessToggled(d % int(target.items.size()));
    }
    // The customize menu's item toggled its element's copy (or the
    // ribbon's minimized state).
    void ExpectQuickAccessToggled(int nItem)
    {
        m_script.Expect("the customize menu's choice done", [this, nItem] {
            const Seen now = Observe(m_frame);
            if (nItem >= int(CustomizableElements().size())) {
                m_app.Check(now.bMinimized != m_seenBefore.bMinimized, "the ribbon did not minimize or restore");
                return;
            }
            auto has = [nItem](const Seen& seen) {
                return std::find(seen.quickAccess.begin(), seen.quickAccess.end(), nItem) != seen.quickAccess.end();
            };
            m_app.Check(has(now) != has(m_seenBefore),
                        std::string(CustomizableElements()[size_t(nItem)].name) + "'s copy was " +
                            (has(now) ? "there" : "not there") + " before and is still");
        });
    }

    void AddGalleryRows(const Action& a)
    {
        const int nIcon = a.c == 0 ? CZUDPRibbonPaletteIcon::kRowDown : CZUDPRibbonPaletteIcon::kRowUp;
        m_script.MoveOnto(a.c == 0 ? "the row-down button" : "the row-up button", GalleryControl(nIcon));
        m_script.Click("the row button");
        // The buttons repeat while down: a click moves a row or more, as
        // long as a busy machine keeps the press before its release.
        const bool bDown = a.c == 0;
        m_script.Expect("the gallery's rows moved", [this, bDown] {
            const int nRow = m_frame.Styles()->GetFirstVisibleRow();
            m_app.Check(bDown ? nRow > m_seenBefore.nGalleryRow : nRow < m_seenBefore.nGalleryRow,
                        "the first row shown went from " + std::to_string(m_seenBefore.nGalleryRow) + " to " +
                            std::to_string(nRow));
        });
    }

    void AddGalleryItem(const Action& a)
    {
        auto chosen = std::make_shared<int>(-1);
        const int d = a.d;
        m_script.MoveOnto("a shown item of Styles", [this, d, chosen] {
            CZUDPRibbonPaletteButton* pStyles = m_frame.Styles();
            std::vector<CZUDPRibbonPaletteIcon*> shown;
            for (int i = 0; i < pStyles->GetIconCount(); ++i) {
                auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pStyles->GetIcon(i));
                if (pIcon != nullptr && pIcon->IsItem() && !pIcon->GetRect().IsRectEmpty())
                    shown.push_back(pIcon);
            }
            if (shown.empty())
                return CPoint(-1, -1);
            CZUDPRibbonPaletteIcon* pIcon = shown[size_t(d) % shown.size()];
            *chosen = pIcon->GetIndex();
            return trovtest::ScreenPointOf(pIcon, false);
        });
        m_script.Click("the item");
        ExpectRan("Styles once", std::vector<UINT>{kStyles});
        m_script.Expect("the style chosen", [this, chosen] {
            m_app.Check(m_frame.document.nStyle == *chosen, "the style is " + std::to_string(m_frame.document.nStyle) +
                                                                ", not " + std::to_string(*chosen));
            m_app.Check(m_frame.Styles()->GetSelectedItem() == *chosen, "the gallery marks another item");
        });
    }

    void AddEdit(const Action& a)
    {
        const Place place = Place(a.b);
        const std::string text = kTexts[a.d % kTextCount];
        OpenHolder(a.a, place);
        m_script.MoveOnto("Find's box", PointOf(a.a, place, Part::kEditBox));
        m_script.Click("Find's box");
        m_script.Type("Ctrl+A", 'A', true);
        TypeKeys("the text", text);
        if (a.c == 0) {
            m_script.Type("Enter", VK_RETURN);
        } else {
            m_script.MoveOnto("a point elsewhere in the frame", Elsewhere());
            m_script.Click("a point elsewhere in the frame");
        }
        ExpectRan("Find once", std::vector<UINT>{kFind});
        m_script.Expect("the text taken", [this, text] {
            m_app.Check(m_frame.document.findText == text,
                        "the program has \"" + m_frame.document.findText + "\", not \"" + text + "\"");
        });
        EscapeWhatIsOpen();
    }

    void AddTab(const Action& a)
    {
        const int nCategory = a.a % kCategoryCount;
        m_script.MoveOnto(std::string("the ") + kCategoryNames[nCategory] + " tab", TabPoint(nCategory));
        m_script.Click(std::string("the ") + kCategoryNames[nCategory] + " tab");
        ExpectActive(nCategory);
    }
    void ExpectActive(int nCategory)
    {
        m_script.Expect(std::string(kCategoryNames[nCategory]) + " active", [this, nCategory] {
            m_app.Check(Ribbon().GetActiveCategory() == m_frame.Category(nCategory),
                        std::string(kCategoryNames[nCategory]) + " is not the active category");
        });
    }

    // The keys that reach the target at the place from the tabs' level.
    void AddWayByKeys(int nTarget, Place place)
    {
        const Target& target = TargetOf(nTarget);
        if (place == Place::kApplicationMenu) {
            TypeKeys("the application button's key", "F");
            m_script.Expect("the application menu open with its key tips", [this, nTarget] {
                m_app.Check(ShownAt(nTarget, Place::kApplicationMenu) != nullptr, "the application menu is not open");
            });
            ExpectKeyTipLevel(1, TargetOf(nTarget).keys);
            return;
        }
        if (place == Place::kQuickAccess)
            return;
        TypeKeys("the category's key", kCategoryKeys[target.nCategory]);
        ExpectKeyTipLevel(1, place == Place::kPanel ? target.keys : "");
        if (place == Place::kCollapsedPanel) {
            CZUDPRibbonPanel* pPanel = m_frame.Panel(target.panel);
            TypeKeys("the collapsed panel's key", (LPCTSTR)pPanel->GetDefaultButton().GetKeys());
            m_script.Expect(std::string("the collapsed panel's popup shows ") + target.name, [this, nTarget] {
                m_app.Check(ShownAt(nTarget, Place::kCollapsedPanel) != nullptr, "it does not");
            });
            ExpectKeyTipLevel(1, target.keys);
        }
    }
    // The copy's key on the quick-access toolbar: its place's number.
    std::string QuickAccessKeys(int nTarget)
    {
        CZUDPBaseRibbonElement* pCopy = ShownAt(nTarget, Place::kQuickAccess);
        return pCopy != nullptr ? std::string((LPCTSTR)pCopy->GetKeys()) : std::string();
    }

    void AddKeyTips(const Action& a)
    {
        const Target& target = TargetOf(a.a);
        const Place place = Place(a.b);
        m_dwPaceMs = PaceOf(a.d);
        if (a.d % kPaces == kAltHeld)
            m_script.Hold("Alt", VK_MENU, kAltHeldMs);
        else
            m_script.Type("Alt", VK_MENU);
        ExpectKeyTipLevel(0, "F");
        switch (KeyWalk(a.c)) {
        case KeyWalk::kOutOfTabs:
            TypeKey("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(-1, "");
            break;
        case KeyWalk::kBackFromCategory: {
            const int nCategory = a.a % kCategoryCount;
            TypeKeys("the category's key", kCategoryKeys[nCategory]);
            ExpectKeyTipLevel(1, "");
            ExpectActive(nCategory);
            TypeKey("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(0, kCategoryKeys[nCategory]);
            TypeKey("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(-1, "");
            break;
        }
        case KeyWalk::kRun: {
            AddWayByKeys(a.a, place);
            if (place == Place::kQuickAccess) {
                const int nTarget = a.a;
                auto keys = std::make_shared<std::string>();
                m_script.Row("the copy's number typed", [this, nTarget, keys] {
                    *keys = QuickAccessKeys(nTarget);
                    m_app.Check(!keys->empty(), "the copy has no key tip");
                    for (char c : *keys)
                        m_script.Keyboard().Tap(KeyOf(c));
                    m_app.NextWhen("the keys taken in", [] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
                });
            } else {
                TypeKeys(std::string(target.name) + "'s key", target.keys);
            }
            ExpectCommandEffect(a.a);
            ExpectKeyTipLevel(-1, "");
            EscapeWhatIsOpen();
            break;
        }
        case KeyWalk::kThenMouse:
            TypeKeys("the category's key", kCategoryKeys[target.nCategory]);
            ExpectKeyTipLevel(1, target.keys);
            m_script.MoveOnto(target.name, PointOf(a.a, place, Part::kWhole));
            m_script.Click(target.name);
            ExpectCommandEffect(a.a);
            ExpectKeyTipLevel(-1, "");
            break;
        case KeyWalk::kDropDownEscape: {
            const int nTarget = a.a;
            if (target.kind == ElementKind::kApplication) {
                TypeKeys("the application button's key", "F");
                m_script.Expect("the application menu open", [this] {
                    m_app.Check(trovtest::OpenDropDown(&m_frame.MainButton()) != nullptr,
                                "the application menu is not open");
                });
                ExpectKeyTipLevel(1, "N");
                TypeKey("Escape", VK_ESCAPE);
                m_script.Expect("the application menu closed", [this] {
                    m_app.Check(trovtest::OpenDropDown(&m_frame.MainButton()) == nullptr, "it is still open");
                });
                ExpectKeyTipLevel(0, "F");
            } else {
                AddWayByKeys(a.a, place);
                TypeKeys(std::string(target.name) + "'s key", target.keys);
                m_script.Expect(std::string(target.name) + "'s menu shows its items", [this, nTarget, place] {
                    const std::string shown = trovtest::DropDownItemTexts(DropDownOf(nTarget, place));
                    m_app.Check(shown == ExpectedMenu(TargetOf(nTarget)), "it shows \"" + shown + "\"");
                });
                TypeKey("Escape", VK_ESCAPE);
                m_script.Expect(std::string(target.name) + "'s menu closed", [this, nTarget, place] {
                    m_app.Check(DropDownOf(nTarget, place) == nullptr, "it is still open");
                });
                ExpectKeyTipLevel(1, target.keys);
                TypeKey("Escape", VK_ESCAPE);
                ExpectKeyTipLevel(0, kCategoryKeys[target.nCategory]);
            }
            TypeKey("Escape", VK_ESCAPE);
            ExpectKeyTipLevel(-1, "");
            ExpectNothingOpen();
            ExpectRan("nothing", std::vector<UINT>{});
            break;
        }
        }
    }

    void AddMinimize()
    {
        m_script.Type("Ctrl+F1", VK_F1, true);
        m_script.Expect("the ribbon minimized or restored", [this] {
            const bool bNow = Ribbon().IsMinimizedMode() != FALSE;
            m_app.Check(bNow != m_seenBefore.bMinimized, bNow ? "it is still minimized" : "it is still whole");
            m_app.Check(Ribbon().GetCategoryArea().IsRectEmpty() == bNow,
                        bNow ? "the category still shows" : "no category shows");
        });
    }

    void AddMinimizedTab(const Action& a)
    {
        const int nCategory = a.a % kCategoryCount;
        const std::string tab = std::string("the ") + kCategoryNames[nCategory] + " tab";
        m_script.MoveOnto(tab, TabPoint(nCategory));
        m_script.Click(tab);
        m_script.Expect("the category shown in a popup", [this, nCategory] {
            CZUDPPopupMenu* pPopup = trovtest::OpenDropDown(&m_frame.Category(nCategory)->GetTab());
            m_app.Check(pPopup != nullptr, "no popup shows the category");
            m_app.Check(Ribbon().GetActiveCategory() == m_frame.Category(nCategory), "it is not the active category");
        });
        if (a.c == 0) {
            m_script.Type("Escape", VK_ESCAPE);
        } else if (a.c == 1) {
            m_script.MoveOnto("a point elsewhere in the frame", Elsewhere());
            m_script.Click("a point elsewhere in the frame");
        } else {
            // Slower than a double click (the script's presses are of their
            // own), which on a tab restores the ribbon.
            m_script.Click(tab + " again");
        }
        ExpectNothingOpen();
        m_script.Expect("the ribbon still minimized", [this] {
            m_app.Check(Ribbon().IsMinimizedMode() != FALSE, "it is not");
        });
        ExpectRan("nothing", std::vector<UINT>{});
    }

    // The window's right border dragged with the mouse: the system's own
    // sizing loop runs from the press to the release, and the program's
    // loop has no idle pass meanwhile, so each row of the drag waits for
    // its input to be taken in only.
    void AddResize(const Action& a)
    {
        const int nWidth = a.c == 0 ? kNarrowWidth : kWideWidth;
        auto border = [this] {
            CRect rect;
            m_frame.GetWindowRect(&rect);
            return CPoint(rect.right - 2, rect.top + rect.Height() / 2);
        };
        m_script.MoveOnto("the window's right border", border);
        auto taken = [](UINT nMask) { return [nMask] { return HIWORD(::GetQueueStatus(nMask)) == 0; }; };
        m_script.Row("the button goes down on the border", [this, taken] {
            m_app.Check(m_script.Mouse().Press(PrimaryMouseButton()) != FALSE, "the press was not sent");
            m_app.NextWhen("the press taken in", taken(QS_MOUSEBUTTON));
        });
        constexpr int kSteps = 6;
        auto from = std::make_shared<CPoint>();
        auto xTo = std::make_shared<int>();
        for (int i = 1; i <= kSteps; ++i)
            m_script.Row("the border dragged (" + std::to_string(i) + " of " + std::to_string(kSteps) + ")",
                         [this, taken, from, xTo, i, nWidth, border] {
                             if (i == 1) {
                                 *from = border();
                                 CRect rect;
                                 m_frame.GetWindowRect(&rect);
                                 *xTo = rect.left + nWidth - 2;
                             }
                             m_script.Mouse().MoveTo(CPoint(from->x + (*xTo - from->x) * i / kSteps, from->y));
                             m_app.NextWhen("the move taken in", taken(QS_MOUSEMOVE));
                         });
        m_script.Release("the border");
        const bool bNarrow = a.c == 0;
        m_script.Expect("the panels laid out for the width", [this, nWidth, bNarrow] {
            CRect rect;
            m_frame.GetWindowRect(&rect);
            m_app.Check(rect.Width() == nWidth, "the window is " + std::to_string(rect.Width()) + " wide");
            const Seen seen = Observe(m_frame);
            if (!seen.bMinimized && seen.nActive == kHomeCategory)
                m_app.Check(seen.collapsed.empty() != bNarrow,
                            bNarrow ? "no panel of Home collapsed" : "a panel of Home is still collapsed");
        });
    }

    void Add(const Action& a)
    {
        Begin(a);
        switch (a.act) {
        case Act::kClick: AddClick(a); break;
        case Act::kDropDown: AddDropDown(a); break;
        case Act::kGalleryRows: AddGalleryRows(a); break;
        case Act::kGalleryItem: AddGalleryItem(a); break;
        case Act::kEdit: AddEdit(a); break;
        case Act::kTab: AddTab(a); break;
        case Act::kKeyTips: AddKeyTips(a); break;
        case Act::kMinimize: AddMinimize(); break;
        case Act::kMinimizedTab: AddMinimizedTab(a); break;
        case Act::kResize: AddResize(a); break;
        }
        End();
    }
};

CPlayer::CPlayer(CScriptedApp& app, CRibbonUserFrame& frame) : m_pImpl(new Impl(app, frame)) {}
CPlayer::~CPlayer() { LetGo(); }

const std::vector<CScriptedApp::NamedStep>& CPlayer::Rows(const Action& action)
{
    m_pImpl->m_script.Clear();
    if (CanDo(action, Observe(m_pImpl->m_frame)))
        m_pImpl->Add(action);
    return m_pImpl->m_script.Table();
}

void CPlayer::LetGo()
{
    m_pImpl->m_script.Mouse().ReleaseHeld();
    m_pImpl->m_script.Keyboard().ReleaseHeld();
    trovtest::PumpPending();
}

} // namespace ribbon_user
