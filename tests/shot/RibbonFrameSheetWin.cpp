// The gallery's ribbon bar in its frames: a library MDI frame whose
// maximized document puts its minimize, restore and close buttons at the
// end of the bar's tab row; a frame switched to print preview by the
// library's preview view; and a frame whose bar is switched to its
// print-preview category directly.  Last, the ribbon application frame of
// the whole-frame tests after quick-access items were added while it ran,
// with its style gallery's rows moved by clicks, and with its context
// category shown and chosen.
#include "tests/shot/GallerySheets.h"

#include "framework/win/PreviewView.h"
#include "tests/common/FakePrinterWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RibbonApplicationFrame.h"
#include "tests/common/ui/RibbonBarFill.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPPrintPreviewView.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include <memory>
#include <vector>

namespace {

// Three categories of two panels of buttons, and a print-preview category
// of three panels.
void FillFrameRibbon(CZUDPRibbonBar& ribbon)
{
    const HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    ribbonfill::RibbonDesc desc;
    UINT nID = 0x9300;
    for (const char* lpszName : {"Home", "Network", "Help"}) {
        ribbonfill::CategoryDesc category{lpszName, {}};
        for (const char* lpszPanel : {"Machines", "Upload"}) {
            category.panels.push_back({lpszPanel, hIcon, {{nID, "Connect"}, {nID + 1, "Restart"}}});
            nID += 2;
        }
        desc.categories.push_back(category);
    }
    const struct {
        const char* panel;
        const char* buttons[2];
    } previewPanels[] = {
        {"Print", {"Print", "Setup"}},
        {"Zoom", {"Zoom In", "Zoom Out"}},
        {"Preview", {"Next Page", "Close"}},
    };
    desc.hasPrintPreview = true;
    for (const auto& def : previewPanels) {
        desc.printPreviewPanels.push_back({def.panel, hIcon, {{nID, def.buttons[0]}, {nID + 1, def.buttons[1]}}});
        nID += 2;
    }
    ribbonfill::FillRibbon(ribbon, desc);
}

// A document that prints two pages of a few lines each.
class CGalleryPagesView : public CView {
public:
    void OnDraw(CDC* pDC) override
    {
        pDC->TextOut(40, 40, CString("Machines"));
        pDC->TextOut(40, 80, CString("192.168.1.20  Press line 1"));
        pDC->TextOut(40, 120, CString("192.168.1.21  Press line 2"));
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
};

bool ShootMdiCaptionButtons(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPMDIFrameWnd frame;
    if (!frame.Create(nullptr, "Ribbon MDI", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 440)))
        return false;
    CZUDPRibbonBar ribbon;
    FillFrameRibbon(ribbon);
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> children;
    bool ok = ribbon.Create(&frame) != FALSE;
    if (ok) {
        ribbon.SetActiveCategory(ribbon.GetCategory(0));
        for (const char* title : {"Machines", "Event log"}) {
            children.push_back(std::make_unique<CZUDPMDIChildWnd>());
            if (!children.back()->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                         CRect(10, 10, 300, 200), &frame)) {
                children.pop_back();
                ok = false;
            }
        }
    }
    if (ok) {
        pump(100);
        frame.MDIMaximize(children.back().get());
        frame.RecalcLayout();
        pump(200);
        // The frame gives the bar the child's buttons itself.
        ok = ribbon.IsMDIChildMaximized() && ribbon.GetCaptionButtonCount() == 3;
    }
    if (ok)
        photograph("ribbon-bar-mdi-caption-buttons", frame.m_hWnd);
    frame.DestroyWindow();
    return ok;
}

bool ShootPrintPreview(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    trovtest::FakePrinter printer;
    auto* pFrame = new CZUDPFrameWnd;  // deletes itself with its window
    if (!pFrame->Create(nullptr, "Ribbon print preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        CRect(40, 40, 840, 520))) {
        delete pFrame;
        return false;
    }
    CZUDPRibbonBar ribbon;
    FillFrameRibbon(ribbon);
    auto* pView = new CGalleryPagesView;
    bool ok = ribbon.Create(pFrame) != FALSE &&
              pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), pFrame,
                            AFX_IDW_PANE_FIRST) != FALSE;
    if (ok) {
        ribbon.SetActiveCategory(ribbon.GetCategory(0));
        pFrame->SetActiveView(pView, FALSE);
        pFrame->RecalcLayout();
        pump(100);
        ok = pView->OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)) != FALSE;
    }
    if (ok) {
        pFrame->RecalcLayout();
        pump(300);
        ok = ribbon.IsPrintPreviewMode() && ribbon.GetActiveCategory() == ribbon.GetPrintPreviewCategory();
    }
    if (ok) {
        photograph("ribbon-bar-print-preview", pFrame->m_hWnd);
        pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        pump(100);
    }
    if (::IsWindow(pView->GetSafeHwnd()))
        pView->DestroyWindow();
    delete pView;
    pFrame->DestroyWindow();
    return ok;
}

// The bar alone in preview mode, without a preview view: its preview
// category is the only tab, its panels shown.
bool ShootPreviewCategory(const GalleryPhotographer& photograph)
{
    auto* pFrame = new CZUDPFrameWnd;  // deletes itself with its window
    if (!pFrame->Create(nullptr, "Ribbon preview category", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        CRect(40, 40, 840, 360))) {
        delete pFrame;
        return false;
    }
    CZUDPRibbonBar ribbon;
    FillFrameRibbon(ribbon);
    bool ok = ribbon.Create(pFrame) != FALSE;
    if (ok) {
        ribbon.SetActiveCategory(ribbon.GetCategory(0));
        ribbon.SetPrintPreviewMode(TRUE);
        pFrame->RecalcLayout();
        ok = ribbon.GetActiveCategory() == ribbon.GetPrintPreviewCategory();
    }
    if (ok)
        photograph("ribbon-bar-preview-category", pFrame->m_hWnd);
    pFrame->DestroyWindow();
    return ok;
}

// The application frame as it runs: two quick-access items added (they
// show at once, beside Save), then the context category made visible and
// chosen.
bool ShootRibbonApplicationFrame(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    trovtest::RibbonApplicationFrame app;
    if (!app.Make(CRect(40, 40, 1000, 600)))
        return false;
    CZUDPRibbonBar& ribbon = app.Ribbon();
    for (UINT nID : {UINT(trovtest::kRibbonAppCut), UINT(trovtest::kRibbonAppCopy)}) {
        CZUDPBaseRibbonElement* pSource = app.Find(nID);
        if (pSource == nullptr)
            return false;
        pSource->AddToQuickAccessToolbar(&ribbon.GetQuickAccessToolbar());
    }
    app.Run();
    pump(150);
    CZUDPRibbonQuickAccessToolBar& qat = ribbon.GetQuickAccessToolbar();
    if (qat.GetCopyCount() < 3 || qat.GetElement(qat.GetCopyCount() - 1)->m_rect.IsRectEmpty())
        return false;
    photograph("ribbon-app-quick-access-added", app.Frame().m_hWnd);

    // The frame's update handlers at the idle step: Cut greyed (its
    // quick-access copy too), Bold checked, Italic marked as a radio item.
    app.Frame().updateCommand = [](UINT nID, CCmdUI* pCmdUI) {
        pCmdUI->Enable(nID != trovtest::kRibbonAppCut);
        if (nID == trovtest::kRibbonAppBold)
            pCmdUI->SetCheck(1);
        if (nID == trovtest::kRibbonAppItalic)
            pCmdUI->SetRadio(TRUE);
    };
    app.Run();
    pump(150);
    CZUDPBaseRibbonElement* pCut = app.Find(trovtest::kRibbonAppCut);
    CZUDPBaseRibbonElement* pBold = app.Find(trovtest::kRibbonAppBold);
    if (pCut == nullptr || !pCut->IsDisabled() || pBold == nullptr || !pBold->IsChecked())
        return false;
    photograph("ribbon-app-command-states", app.Frame().m_hWnd);
    app.Frame().updateCommand = nullptr;
    app.Run();

    // The style gallery after two clicks on its row down and one on an item
    // of the rows it shows then: its rows moved, the item selected, nothing
    // drawn pressed.
    CZUDPRibbonPaletteButton& styles = app.StyleGallery();
    if (styles.IsButtonMode() || styles.GetIconsInRow() == 0)
        return false;
    {
        trovtest::UserInput mouse;
        auto click = [&](CZUDPBaseRibbonElement* pElement) {
            const CPoint pt = app.ScreenRect(pElement).CenterPoint();
            mouse.MoveTo(pt);
            mouse.Press(pt);
            mouse.Release(pt);
            app.Run();
        };
        click(styles.FindIcon(CZUDPRibbonPaletteIcon::kRowDown));
        click(styles.FindIcon(CZUDPRibbonPaletteIcon::kRowDown));
        click(styles.FindIcon(styles.GetFirstVisibleRow() * styles.GetIconsInRow() + 1));
        mouse.MoveTo(CPoint(0, 0));
        app.Run();
    }
    pump(150);
    if (styles.GetFirstVisibleRow() != 2 || styles.GetPressedElement() != nullptr)
        return false;
    photograph("ribbon-app-gallery-rows-moved", app.Frame().m_hWnd);

    const int nContext = app.ContextCategoryIndex();
    ribbon.SetCategoryVisible(nContext, TRUE);
    app.Run();
    if (!ribbon.SetActiveCategory(app.Category(nContext)))
        return false;
    app.Run();
    pump(150);
    if (app.Category(nContext)->GetTab().m_rect.IsRectEmpty())
        return false;
    photograph("ribbon-app-context-category", app.Frame().m_hWnd);
    return true;
}

} // namespace

void ShootRibbonFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    if (!ShootMdiCaptionButtons(photograph, pump))
        photograph("ribbon-bar-mdi-caption-buttons", nullptr);
    if (!ShootPrintPreview(photograph, pump))
        photograph("ribbon-bar-print-preview", nullptr);
    if (!ShootPreviewCategory(photograph))
        photograph("ribbon-bar-preview-category", nullptr);
    if (!ShootRibbonApplicationFrame(photograph, pump))
        photograph("ribbon-app-quick-access-added", nullptr);
}
