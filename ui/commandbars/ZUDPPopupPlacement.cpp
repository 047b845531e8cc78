/*
 * Turns the hanging point, the content size and the work area into the menu's final rectangle in
 * one pass. The size is settled first, then the place beside the button, then overflow to the
 * side, then overflow downwards or upwards, and last the resize bar. The order matters: the
 * vertical step reads the direction the horizontal step chose, and the resize bar needs the final
 * height. Throughout, x is the menu's left edge, or its right edge when right-to-left.
 */
#include "ui/commandbars/ZUDPPopupPlacement.h"

#include <algorithm>

PopupPlacement PlacePopup(const PopupPlacementInput& in)
{
    PopupPlacement out;
    out.iDirection = in.iDirection;
    out.bGrowFromLeft = in.bGrowFromLeft;
    out.bGrowFromTop = in.bGrowFromTop;
    out.bResizeBarAtTop = in.bResizeBarAtTop;

    const CRect& rectWork = in.rectWork;
    const CRect& rectButton = in.rectButton;
    const int b = in.nBorder;
    int x = in.ptLocation.x;
    int y = in.ptLocation.y;

    out.sizeUser = in.sizeUser;
    if (in.bResizing) {
        // Measured from the unclamped point towards the side the menu opens to. With x 1800, a
        // work area ending at 1920 and a border of 3, the width is held to 114.
        const int nRoomX = in.bRightToLeft ? x - rectWork.left : rectWork.right - x;
        out.sizeUser.cx = std::min(int(out.sizeUser.cx), nRoomX - 2 * b);
        out.sizeUser.cy = std::min(int(out.sizeUser.cy), int(rectWork.bottom) - y - in.nResizeBarHeight - 2 * b);
    }
    // With a parent button y stays as given; the vertical steps below deal with a button outside
    // the work area.
    x = std::max(int(rectWork.left), std::min(x, int(rectWork.right)));
    if (!in.bParentButton)
        y = std::max(int(rectWork.top), std::min(y, int(rectWork.bottom)));

    // A user's size already counts borders and resize bar, so neither is added to it. Rows of 200
    // x 300 with border 3, a tear-off caption and a two-way resize bar give 206 x 328.
    CSize size;
    if (in.bResizing || in.bUserSized)
        size = out.sizeUser;
    else
        size = CSize(in.sizeItems.cx + 2 * b, in.sizeItems.cy + 2 * b);
    size.cy += in.nOwnerPageCaption;

    if (in.bTearOff) {
        out.rectTearOffCaption = CRect(b, b, size.cx - b, b + kPopupTearOffCaptionHeight);
        size.cy += kPopupTearOffCaptionHeight;
    }
    const int nBarHeight = in.bResizeBothWays ? kPopupResizeBarBothHeight : kPopupResizeBarHeight;
    if (in.bResizable && !(in.bResizing || in.bUserSized))
        size.cy += nBarHeight;

    // A floating menu bar that wraps its titles into rows says where its
    // menus open, so that a menu does not cover the next row of titles.
    switch (in.nFloatDirection) {
    case kPopupRightOfButton:
        x += rectButton.Width();
        y = rectButton.top;
        out.iDirection = kPopupRightOfButton;
        break;
    case kPopupLeftOfButton:
        x -= size.cx;
        y = rectButton.top;
        out.iDirection = kPopupLeftOfButton;
        // Pinned to the edge the menu may cover its button, so it no longer counts as standing
        // beside it.
        if (x < rectWork.left) {
            x = rectWork.left;
            out.iDirection = kPopupFree;
        }
        break;
    case kPopupAboveButton:
        y = rectButton.top - size.cy;
        out.iDirection = kPopupAboveButton;
        break;
    default:
        break;
    }

    // Horizontal overflow.
    const BOOL bOverflow = in.bRightToLeft ? (x - size.cx < rectWork.left) : (!in.bRightAlign && x + size.cx > rectWork.right);
    // A right-aligned menu gets here only when right-to-left.
    if (bOverflow) {
        // A submenu flips to the other side of its parent popup: a parent left edge of 1700 and a
        // width of 206 give x 1494.
        if (in.bSubmenu && in.bParentPopup) {
            x = in.bRightToLeft ? in.rectParentPopup.right + size.cx : in.rectParentPopup.left - size.cx;
            out.iDirection = in.bRightToLeft ? kPopupRightOfButton : kPopupLeftOfButton;
        } else if (in.bVerticalMenuBar) {
            // The other side of the title.  A right-to-left menu's x is its
            // right edge.
            if (in.bRightToLeft) {
                x = rectButton.right + size.cx;
                if (x > rectWork.right)
                    x = rectWork.right - 1;
                out.iDirection = kPopupRightOfButton;
            } else {
                x = rectButton.left - size.cx;
                if (x + size.cx > rectWork.right)
                    x = rectWork.right - size.cx - 1;
                out.iDirection = kPopupLeftOfButton;
            }
        } else {
            if (in.bRightAlign)
                x = rectWork.left + 1;
            else if (in.bRightToLeft)
                x = rectWork.left + size.cx + 1;
            else
                x = rectWork.right - size.cx - 1;
            out.iDirection = kPopupFree;
        }
        // A flip can overshoot the opposite edge. The outer max wins, so a menu wider than the
        // work area keeps its left edge visible. Losing the side direction also lets the vertical
        // step move the menu above its button.
        const int xClamped = in.bRightToLeft ? std::max(int(rectWork.left + size.cx), std::min(x, int(rectWork.right)))
                                             : std::max(int(rectWork.left), std::min(x, int(rectWork.right - size.cx)));
        if (xClamped != x) {
            x = xClamped;
            out.iDirection = kPopupFree;
        }
        if (in.bAnimating) {
            out.bGrowFromLeft = FALSE;
            if (in.bFade) {
                out.bGrowFromLeft = TRUE;
                out.bGrowFromTop = TRUE;
            }
        }
    }

    // Vertical overflow.
    if (y + size.cy > rectWork.bottom) {
        if (in.bResizable)
            out.bResizeBarAtTop = TRUE;
        out.bGrowFromTop = FALSE;
        // A menu beside its button can slide up without covering it, so only the others must
        // choose between above and below.
        if (in.bParentButton && out.iDirection != kPopupRightOfButton && out.iDirection != kPopupLeftOfButton) {
            // Above the button when the menu fits there: measured against
            // the work area's top (a monitor above the primary one has
            // negative coordinates, a taskbar may stand at the top).
            if (rectButton.top - size.cy >= rectWork.top) {
                y = rectButton.top - size.cy;
                out.iDirection = in.bHorizontalMenuBar ? kPopupAboveButton : kPopupFree;
            } else {
                const int nRoomAbove = rectButton.top - rectWork.top;
                const int nRoomBelow = rectWork.bottom - y;
                // Fits on neither side: the larger room wins, below on a tie. With work area 0 to
                // 700, button top 300, y 324 and height 500, the rooms are 300 and 376, so it
                // opens downwards, cut to 376.
                if (nRoomAbove > nRoomBelow) {
                    y = rectWork.top;
                    size.cy = nRoomAbove;
                    out.iDirection = kPopupFree;
                } else {
                    size.cy = nRoomBelow;
                    out.bGrowFromTop = TRUE;
                    out.bResizeBarAtTop = FALSE;
                }
                out.bScrollable = TRUE;
                out.bHeightLimited = TRUE;
            }
        } else {
            y -= size.cy;
            // Keeps a submenu level with the row it hangs from: its bottom edge ends one row and
            // two borders below the point.
            if (in.bSubmenu)
                y += in.nRowHeight + 2 * b;
            if (y < rectWork.top) {
                y = rectWork.top;
                out.iDirection = kPopupFree;
            }
            if (y + size.cy > rectWork.bottom) {
                size.cy = rectWork.bottom - y;
                out.bScrollable = TRUE;
                out.bHeightLimited = TRUE;
            }
        }
    }
    if (y < rectWork.top) {
        // Without its window the button's rectangle is empty and its bottom edge means nothing, so
        // such a menu just goes to the top.
        if (!in.bParentButton || !in.bParentButtonWindow || in.bSubmenu) {
            y = rectWork.top;
        } else {
            y = rectButton.bottom;
            out.iDirection = in.bHorizontalMenuBar ? kPopupBelowButton : kPopupFree;
            if (y + size.cy > rectWork.bottom) {
                y = rectWork.top;
                if (size.cy > rectWork.Height())
                    size.cy = rectWork.Height();
                out.bScrollable = TRUE;
                out.bHeightLimited = TRUE;
                out.iDirection = kPopupFree;
            }
        }
    }

    // The resize bar once the height is known (a menu cut to the work area
    // keeps it inside), on the side this placement names.
    if (in.bResizable) {
        if (out.bResizeBarAtTop)
            out.rectResizeBar = CRect(b, b, size.cx - b, b + nBarHeight);
        else
            out.rectResizeBar = CRect(b, size.cy - b - nBarHeight, size.cx - b, size.cy - b);
    }

    out.ptLocation = CPoint(x, y);
    // May be shorter than sizeUser, which keeps the height the user chose when the work area cuts
    // the menu.
    out.sizeMenu = size;
    return out;
}
