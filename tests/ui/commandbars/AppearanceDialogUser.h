#pragma once
// The user at the button appearance dialog and the image editor, in the
// program's own loop (tests/common/ScriptedLoopWin.h): the right click on a
// toolbar button in customization mode that brings the button's menu (its
// track is the framework's seam, which the test has choose Button
// Appearance...), the dialog's choices, a new or edited user image drawn
// with the editor's pencil, and the dialogs' OK.
#include "res/ui/commandbars.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/foundation/ImageStripFixtures.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/customize/ButtonsList.h"
#include "ui/commandbars/customize/ZUDPImageEditDlg.h"

#include <functional>
#include <string>
#include <utility>

namespace trovtest {

// The window of the thread that is active now, when its caption is the one
// given and it shows (a modal dialog shows once its loop first goes idle).
inline HWND ActiveWindowCalled(const char* pszCaption)
{
    const HWND hActive = ::GetActiveWindow();
    char caption[64] = "";
    if (hActive != nullptr)
        ::GetWindowTextA(hActive, caption, sizeof caption);
    return std::string(caption) == pszCaption && ::IsWindowVisible(hActive) ? hActive : nullptr;
}

inline HWND DialogControl(HWND hDialog, int nID) { return hDialog != nullptr ? ::GetDlgItem(hDialog, nID) : nullptr; }

// The user at the button appearance dialog and the image editor, one
// action for each step of a table: each posts what the mouse gives, and the
// next step waits for what it opens, closes or draws.  The right click on a
// toolbar button in customization mode brings the button's menu, whose
// track is the framework's seam (the test has it choose Button
// Appearance...).
class AppearanceDialogUser {
public:
    AppearanceDialogUser(CScriptedApp& app, CZUDPToolBar& bar) : m_app(app), m_pBar(&bar) {}
    // A user of whichever bar each right click names.
    explicit AppearanceDialogUser(CScriptedApp& app) : m_app(app) {}

    HWND Dialog() const { return m_hDialog; }
    CZUDPImageEditDlg* Editor() const
    {
        return static_cast<CZUDPImageEditDlg*>(CWnd::FromHandlePermanent(m_hEditor));
    }
    HBITMAP EditorBitmap() const
    {
        CBitmap* pBitmap = Editor() != nullptr ? Editor()->GetPaintArea().GetBitmap() : nullptr;
        return pBitmap != nullptr ? HBITMAP(pBitmap->GetSafeHandle()) : nullptr;
    }

    void RightClickButton(int iButton) { RightClickButton(*m_pBar, iButton); }
    void RightClickButton(CZUDPToolBar& bar, int iButton)
    {
        m_hDialog = nullptr;
        const CPoint pt = bar.GetButtonAt(iButton)->rect.CenterPoint();
        PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, bar.GetSafeHwnd(), pt);
        PostMouse(WM_RBUTTONUP, 0, bar.GetSafeHwnd(), pt);
        m_app.NextWhen("the appearance dialog",
                       [this] { return (m_hDialog = ActiveWindowCalled("Button Appearance")) != nullptr; });
    }
    // A click on a control of the dialog or of the editor.
    void Click(HWND hWnd, int nID, const char* what, std::function<bool()> done)
    {
        m_app.Check(DialogControl(hWnd, nID) != nullptr && ::IsWindowEnabled(DialogControl(hWnd, nID)),
                    std::string(what) + " is there and enabled");
        PostClick(DialogControl(hWnd, nID));
        m_app.NextWhen(what, std::move(done));
    }
    void ImageOnly()
    {
        Click(m_hDialog, IDC_ZUDP_APPEARANCE_IMAGE_ONLY, "Image only", [this] {
            return ::IsDlgButtonChecked(m_hDialog, IDC_ZUDP_APPEARANCE_IMAGE_ONLY) == BST_CHECKED;
        });
    }
    void TextOnly()
    {
        Click(m_hDialog, IDC_ZUDP_APPEARANCE_TEXT_ONLY, "Text only", [this] {
            return ::IsDlgButtonChecked(m_hDialog, IDC_ZUDP_APPEARANCE_TEXT_ONLY) == BST_CHECKED;
        });
    }
    void ImageAndText()
    {
        Click(m_hDialog, IDC_ZUDP_APPEARANCE_IMAGE_TEXT, "Image and text", [this] {
            return ::IsDlgButtonChecked(m_hDialog, IDC_ZUDP_APPEARANCE_IMAGE_TEXT) == BST_CHECKED;
        });
    }
    void UserDefinedImage()
    {
        Click(m_hDialog, IDC_ZUDP_APPEARANCE_USER_IMAGE, "User-defined Image",
              [this] { return ::IsWindowEnabled(DialogControl(m_hDialog, IDC_ZUDP_APPEARANCE_NEW)) != FALSE; });
    }
    // A click on the button of the user image in the dialog's list.
    void ChooseUserImage(int iImage)
    {
        auto* pList = static_cast<CButtonsList*>(
            CWnd::FromHandlePermanent(DialogControl(m_hDialog, IDC_ZUDP_APPEARANCE_IMAGES)));
        CZUDPToolbarButton* pButton = pList != nullptr ? pList->GetButtonAt(iImage) : nullptr;
        m_app.Check(pButton != nullptr, "the list shows user image " + std::to_string(iImage));
        if (pButton == nullptr)
            return;
        const CPoint pt = pList->ShownRect(pButton).CenterPoint();
        PostPress(pList->GetSafeHwnd(), pt);
        PostRelease(pList->GetSafeHwnd(), pt);
        m_app.NextWhen("the image chosen", [this, pList, pButton] {
            return pList->GetSelectedButton() == pButton &&
                   ::IsWindowEnabled(DialogControl(m_hDialog, IDC_ZUDP_APPEARANCE_EDIT));
        });
    }
    // Whether the editor shows now (a click of the dialog's may open it or
    // not); the user's next clicks in it go there.
    bool EditorShown() { return (m_hEditor = ActiveWindowCalled("Edit Button Image")) != nullptr; }
    void OpenEditor(int nID, const char* what)
    {
        Click(m_hDialog, nID, what, [this] { return (m_hEditor = ActiveWindowCalled("Edit Button Image")) != nullptr; });
    }
    // A click on a tool of the editor's tools bar.
    void ChooseTool(UINT nID, int nMode)
    {
        CZUDPToolBar& tools = Editor()->GetToolsBar();
        int iButton = -1;
        for (int i = 0; i < tools.GetCount() && iButton < 0; ++i)
            iButton = tools.GetCommandAt(i) == nID ? i : -1;
        m_app.Check(iButton >= 0, "the editor offers the tool");
        if (iButton < 0)
            return;
        const CPoint pt = tools.GetButtonAt(iButton)->rect.CenterPoint();
        PostPress(tools.GetSafeHwnd(), pt);
        PostRelease(tools.GetSafeHwnd(), pt);
        m_app.NextWhen("the tool chosen", [this, nMode] { return Editor()->GetPaintArea().GetMode() == nMode; });
    }
    // A click on a pixel of the editor's picture with the tool it has; the
    // next step waits for the pixel to change.
    void ClickPixel(CPoint pixel)
    {
        CImagePaintArea& area = Editor()->GetPaintArea();
        const CSize cell = area.GetCellSize();
        const COLORREF before = striptest::PixelOf(EditorBitmap(), pixel.x, pixel.y);
        const CPoint pt(1 + pixel.x * cell.cx + cell.cx / 2, 1 + pixel.y * cell.cy + cell.cy / 2);
        PostPress(area.GetSafeHwnd(), pt);
        PostRelease(area.GetSafeHwnd(), pt);
        m_app.NextWhen("the pixel drawn",
                       [this, pixel, before] { return striptest::PixelOf(EditorBitmap(), pixel.x, pixel.y) != before; });
    }
    void PencilAt(CPoint pixel)
    {
        m_app.Check(Editor()->GetPaintArea().GetMode() == 0, "the pencil is the editor's tool");
        ClickPixel(pixel);
    }
    void OkInEditor()
    {
        Click(m_hEditor, IDOK, "the editor's OK", [] { return ActiveWindowCalled("Edit Button Image") == nullptr; });
    }
    void OkInDialog()
    {
        Click(m_hDialog, IDOK, "the dialog's OK", [this] { return !::IsWindow(m_hDialog); });
    }
    void CancelDialog()
    {
        Click(m_hDialog, IDCANCEL, "the dialog's Cancel", [this] { return !::IsWindow(m_hDialog); });
    }

private:
    CScriptedApp& m_app;
    CZUDPToolBar* m_pBar = nullptr;
    HWND m_hDialog = nullptr;
    HWND m_hEditor = nullptr;
};

} // namespace trovtest
