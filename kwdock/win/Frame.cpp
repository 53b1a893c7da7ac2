// The default non-client frame: its geometry from styles and metrics, hit testing and painting.

#include "kwdock/win/DeviceContext.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/SysColors.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowSystem.h"

#include <algorithm>

namespace kw::detail {

namespace {

bool HasDialogFrame(DWORD style, DWORD exStyle) {
    return (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME);
}

// Thickness of one side. The frame styles do not add up: the sizing frame wins over the dialog
// frame, and that over the thin border. Only the client edge comes on top, so a frame of 4 with an
// edge of 2 gives 6.
int Border(DWORD style, DWORD exStyle, int frame, int dlgFrame, int border, int edge) {
    int b = 0;
    if (style & WS_THICKFRAME)
        b = GetSystemMetrics(frame);
    else if (HasDialogFrame(style, exStyle))
        b = GetSystemMetrics(dlgFrame);
    else if (style & WS_BORDER)
        b = GetSystemMetrics(border);
    if (exStyle & WS_EX_CLIENTEDGE)
        b += GetSystemMetrics(edge);
    return b;
}

} // namespace

int BorderX(DWORD style, DWORD exStyle) {
    return Border(style, exStyle, SM_CXFRAME, SM_CXDLGFRAME, SM_CXBORDER, SM_CXEDGE);
}

int BorderY(DWORD style, DWORD exStyle) {
    return Border(style, exStyle, SM_CYFRAME, SM_CYDLGFRAME, SM_CYBORDER, SM_CYEDGE);
}

int CaptionHeight(DWORD style, DWORD exStyle) {
    // WS_CAPTION is more than one bit, and part of it alone, such as WS_BORDER, makes no caption;
    // so the whole mask is compared.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return 0;
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

Insets FrameInsets(DWORD style, DWORD exStyle) {
    const int bx = BorderX(style, exStyle);
    const int by = BorderY(style, exStyle);
    // The caption counts towards the top only: a border of 4 and a caption of 19 give 4, 23, 4 and
    // 4.
    return {bx, by + CaptionHeight(style, exStyle), bx, by};
}

TRect ClientRectInWindow(const WindowRecord& w) {
    const Insets in = FrameInsets(w.style, w.exStyle);
    const int width = w.rect.Width();
    const int height = w.rect.Height();
    // In window coordinates. A window smaller than its frame gets an empty client area, never a
    // negative one: a width of 6 with insets of 4 gives right = max(4, 2) = 4.
    return Rect(in.left, in.top, std::max(in.left, width - in.right),
                std::max(in.top, height - in.bottom));
}

bool CaptionRectInWindow(const WindowRecord& w, TRect& r) {
    const int caption = CaptionHeight(w.style, w.exStyle);
    if (caption <= 0)
        return false;
    // The client edge lies around the client area, below the caption, so it is left out here. With
    // a frame of 4, an edge of 2 and a caption of 19, the caption covers rows 4 to 22, the edge
    // rows 23 and 24, and the client area starts at 25.
    const int bx = BorderX(w.style, w.exStyle & ~WS_EX_CLIENTEDGE);
    const int by = BorderY(w.style, w.exStyle & ~WS_EX_CLIENTEDGE);
    r = Rect(bx, by, std::max(bx, w.rect.Width() - bx), by + caption);
    return true;
}

// The caption buttons, squares two pixels inside the caption: the close box at its right
// end, then maximise (or restore) two pixels to its left and minimise beside that, each
// where the styles ask for it; tool windows have the close box only.
bool CaptionButtonRectInWindow(const WindowRecord& w, LRESULT which, TRect& r) {
    TRect caption;
    if (!(w.style & WS_SYSMENU) || !CaptionRectInWindow(w, caption))
        return false;
    const bool tool = (w.exStyle & WS_EX_TOOLWINDOW) != 0;
    const bool hasMax = !tool && (w.style & WS_MAXIMIZEBOX);
    const bool hasMin = !tool && (w.style & WS_MINIMIZEBOX);
    // A caption of 19 gives buttons of 15; the lower limit keeps a very flat caption from giving
    // an empty or negative square.
    const int side = std::max(1, caption.Height() - 4);
    int right = caption.Right - 2;
    if (which != HTCLOSE) {
        // With the caption ending at 200 and a side of 15, the close box spans 183 to 198 and
        // maximise 166 to 181. Minimise then spans 151 to 166, or takes the place of maximise when
        // there is none.
        right -= side + 2;
        if (which == HTMAXBUTTON && !hasMax)
            return false;
        if (which == HTMINBUTTON) {
            if (!hasMin)
                return false;
            if (hasMax)
                right -= side;
        }
    }
    r = Rect(right - side, caption.Top + 2, right, caption.Top + 2 + side);
    // A button that would stick out of the caption's left end counts as absent. `r` has been
    // written by then, so it means something only when the result is true.
    return r.Left >= caption.Left;
}

bool CloseBoxRectInWindow(const WindowRecord& w, TRect& r) {
    return CaptionButtonRectInWindow(w, HTCLOSE, r);
}

LRESULT DefaultHitTest(const WindowRecord& w, TPoint screen) {
    const TPoint o = WindowOrigin(w);
    // From here on the point is relative to the window's corner, as are the rectangles it is
    // tested against.
    const TPoint p{screen.X - o.X, screen.Y - o.Y};
    const int width = w.rect.Width();
    const int height = w.rect.Height();
    if (!PtInRect(Rect(0, 0, width, height), p))
        return HTNOWHERE;
    if (PtInRect(ClientRectInWindow(w), p))
        return HTCLIENT;
    TRect caption;
    // Tested before the caption, since the buttons lie inside it and would otherwise be reported
    // as HTCAPTION.
    for (const LRESULT button : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
        TRect box;
        if (CaptionButtonRectInWindow(w, button, box) && PtInRect(box, p))
            return button;
    }
    if (CaptionRectInWindow(w, caption) && PtInRect(caption, p))
        return HTCAPTION;
    if (w.style & WS_THICKFRAME) {
        // The sizing band is the plain frame without the client edge, so a point on that edge
        // takes part in no sizing and ends as HTBORDER.
        const int bx = GetSystemMetrics(SM_CXFRAME);
        const int by = GetSystemMetrics(SM_CYFRAME);
        // A corner reaches twice the frame thickness along each edge from the window's corner.
        const int cornerX = 2 * bx;
        const int cornerY = 2 * by;
        const bool left = p.X < bx;
        const bool right = p.X >= width - bx;
        const bool top = p.Y < by;
        const bool bottom = p.Y >= height - by;
        const bool nearLeft = p.X < cornerX;
        const bool nearRight = p.X >= width - cornerX;
        const bool nearTop = p.Y < cornerY;
        const bool nearBottom = p.Y >= height - cornerY;
        if (top || bottom || left || right) {
            // With a frame of 4, corners reach 8 pixels: (6, 1) is on the top edge and near the
            // left, so HTTOPLEFT, while (9, 1) is plain HTTOP. In a window so small that corners
            // overlap, the first match in this order wins.
            if ((top || left) && nearTop && nearLeft)
                return HTTOPLEFT;
            if ((top || right) && nearTop && nearRight)
                return HTTOPRIGHT;
            if ((bottom || left) && nearBottom && nearLeft)
                return HTBOTTOMLEFT;
            if ((bottom || right) && nearBottom && nearRight)
                return HTBOTTOMRIGHT;
            if (top)
                return HTTOP;
            if (bottom)
                return HTBOTTOM;
            return left ? HTLEFT : HTRIGHT;
        }
    }
    // What remains is frame that cannot be dragged: a fixed border, or the strip of the client
    // edge.
    return HTBORDER;
}

namespace {

// Takes window coordinates, shifts them to the surface and cuts them to the clip. The frame
// drawing here goes through this function, so none of it needs to clip for itself.
void Fill(DeviceContext& dc, const TRect& r, uint32_t color) {
    TRect target = r;
    OffsetRect(target, dc.origin.X, dc.origin.Y);
    TRect clipped;
    if (IntersectRect(clipped, target, dc.clip))
        dc.surface->Fill(clipped, color);
}

// A one-pixel ring: `topLeft` on the top and left sides, `bottomRight` on the others.
void Ring(DeviceContext& dc, const TRect& r, uint32_t topLeft, uint32_t bottomRight) {
    // An empty rectangle would still give strips one pixel wide below.
    if (IsRectEmpty(r))
        return;
    Fill(dc, Rect(r.Left, r.Top, r.Right, r.Top + 1), topLeft);
    Fill(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), topLeft);
    // Drawn after the light sides, so the top right and bottom left corner pixels take the
    // `bottomRight` colour.
    Fill(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), bottomRight);
    Fill(dc, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), bottomRight);
}

// Declared ahead because DrawCloseBox uses it before its definition.
void DrawButtonFace(DeviceContext& dc, const TRect& box);

void DrawCloseBox(DeviceContext& dc, const TRect& box) {
    DrawButtonFace(dc, box);
    const uint32_t ink = GetSysColor(COLOR_BTNTEXT);
    // A box of 15 has an inset of 3 and leaves n = 9: one diagonal runs from column 3 to 11, the
    // other from 11 to 3, and they meet at column 7.
    const int inset = std::max(2, box.Width() / 4);
    const int n = box.Width() - 2 * inset;
    for (int i = 0; i < n; ++i) {
        Fill(dc, Bounds(box.Left + inset + i, box.Top + inset + i, 1, 1), ink);
        Fill(dc, Bounds(box.Right - inset - 1 - i, box.Top + inset + i, 1, 1), ink);
    }
}

// A button face with its raised ring, as the close box has.
void DrawButtonFace(DeviceContext& dc, const TRect& box) {
    Fill(dc, box, GetSysColor(COLOR_BTNFACE));
    Ring(dc, box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
}

// Minimise: a bar at the foot. Maximise: a window with a thick top. Restore: two windows,
// one behind the other.
void DrawSizeButton(DeviceContext& dc, const TRect& box, LRESULT which, bool zoomed) {
    DrawButtonFace(dc, box);
    const uint32_t ink = GetSysColor(COLOR_BTNTEXT);
    const int inset = std::max(2, box.Width() / 4);
    // The area for the sign, kept clear of the raised ring; in a tiny box nothing is left of it
    // and the bare face stays.
    TRect g = Rect(box.Left + inset, box.Top + inset, box.Right - inset, box.Bottom - inset);
    if (IsRectEmpty(g))
        return;
    if (which == HTMINBUTTON) {
        Fill(dc, Rect(g.Left, g.Bottom - 2, g.Right - 1, g.Bottom), ink);
        return;
    }
    auto window = [&](const TRect& r) {
        Ring(dc, r, ink, ink);
        Fill(dc, Rect(r.Left, r.Top, r.Right, r.Top + 2), ink);
    };
    if (!zoomed) {
        window(g);
        return;
    }
    // For a sign 9 pixels wide the shift is 3: the rear window takes columns 3 to 8 and rows 0 to
    // 5, the front one columns 0 to 5 and rows 3 to 8.
    const int shift = std::max(2, g.Width() / 3);
    window(Rect(g.Left + shift, g.Top, g.Right, g.Bottom - shift));
    const TRect front = Rect(g.Left, g.Top + shift, g.Right - shift, g.Bottom);
    // Hides the rear window's lines where the front one overlaps them, so it must come between the
    // two drawings.
    Fill(dc, front, GetSysColor(COLOR_BTNFACE));
    window(front);
}

} // namespace

void DefaultNcPaint(HWND h) {
    WindowRecord* w = Find(h);
    if (!w)
        return;
    // All that painting needs is read from the record up front. The caption painter called below
    // is foreign code that may destroy the window, so `w` is not used after the client rectangle
    // is taken.
    const int width = w->rect.Width();
    const int height = w->rect.Height();
    const DWORD style = w->style;
    const DWORD exStyle = w->exStyle;
    const bool active = w->ncActive;
    const std::string text = w->text;
    TRect caption;
    TRect close;
    const bool hasCaption = CaptionRectInWindow(*w, caption);
    const bool hasClose = CloseBoxRectInWindow(*w, close);
    TRect maxBox, minBox;
    const bool hasMax = CaptionButtonRectInWindow(*w, HTMAXBUTTON, maxBox);
    const bool hasMin = CaptionButtonRectInWindow(*w, HTMINBUTTON, minBox);
    const bool zoomed = w->maximized;
    const TRect client = ClientRectInWindow(*w);
    // The client area fills the window, so there is no frame to paint and no context is taken.
    if (client == Rect(0, 0, width, height))
        return;

    HDC hdc = GetWindowDC(h);
    DeviceContext* dc = GetDeviceContext(hdc);
    if (!dc) {
        ReleaseDC(h, hdc);
        return;
    }
    const TRect whole = Rect(0, 0, width, height);
    const bool thick = (style & WS_THICKFRAME) != 0;
    const bool dialog = (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME);

    // Pass 1: the frame band, everything outside the client area.
    const uint32_t band = thick ? GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                : GetSysColor(COLOR_BTNFACE);
    // Top and bottom strips span the full width, the side strips only the height between them, so
    // the client area's pixels are left alone.
    Fill(*dc, Rect(0, 0, width, client.Top), band);
    Fill(*dc, Rect(0, client.Bottom, width, height), band);
    Fill(*dc, Rect(0, client.Top, client.Left, client.Bottom), band);
    Fill(*dc, Rect(client.Right, client.Top, width, client.Bottom), band);

    // Pass 2: the edges of the border.
    if (thick || dialog) {
        TRect r = whole;
        // Two rings, one inside the other, light at the top left and dark at the bottom right,
        // make the frame look raised.
        Ring(*dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        InflateRect(r, -1, -1);
        Ring(*dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    } else if (style & WS_BORDER) {
        Ring(*dc, whole, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        TRect r = client;
        // Grown by two pixels, the rectangle holds two rings just outside the client area. Their
        // outer colours run the other way round, dark at the top left, so the client area looks
        // sunken.
        InflateRect(r, 2, 2);
        Ring(*dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        InflateRect(r, -1, -1);
        Ring(*dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    }

    // Pass 3: the caption with its text and close box.
    if (hasCaption) {
        Fill(*dc, caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        TRect textRect = caption;
        textRect.Left += 2;
        // The text stops two pixels short of the leftmost button, and minimise, when present,
        // stands furthest left. With its left side at 151 the text ends at 149.
        textRect.Right = (hasMin     ? minBox.Left
                          : hasMax   ? maxBox.Left
                          : hasClose ? close.Left
                                     : caption.Right) -
                         2;
        // A copy, so the function being called stays alive even if it installs another painter or
        // resets the window system.
        auto painter = S().captionPainter;
        if (painter && !text.empty() && !IsRectEmpty(textRect))
            painter(hdc, textRect, text,
                    GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT),
                    (exStyle & WS_EX_TOOLWINDOW) != 0);
        // Looked up again for each button: the painter may have caused the context to be released,
        // which would leave `dc` dangling.
        if (hasClose && GetDeviceContext(hdc))
            DrawCloseBox(*GetDeviceContext(hdc), close);
        if (hasMax && GetDeviceContext(hdc))
            DrawSizeButton(*GetDeviceContext(hdc), maxBox, HTMAXBUTTON, zoomed);
        if (hasMin && GetDeviceContext(hdc))
            DrawSizeButton(*GetDeviceContext(hdc), minBox, HTMINBUTTON, false);
    }
    ReleaseDC(h, hdc);
}

} // namespace kw::detail

namespace kw {

bool GetCaptionRect(HWND window, TRect& rect) {
    const detail::WindowRecord* w = detail::Find(window);
    if (!w || !detail::CaptionRectInWindow(*w, rect))
        return false;
    // The rectangle was relative to the window's corner; adding the window's origin makes it a
    // screen rectangle.
    const TPoint o = detail::WindowOrigin(*w);
    OffsetRect(rect, o.X, o.Y);
    return true;
}

bool GetCloseBoxRect(HWND window, TRect& rect) {
    const detail::WindowRecord* w = detail::Find(window);
    if (!w || !detail::CloseBoxRectInWindow(*w, rect))
        return false;
    const TPoint o = detail::WindowOrigin(*w);
    OffsetRect(rect, o.X, o.Y);
    return true;
}

bool GetCaptionButtonRect(HWND window, LRESULT button, TRect& rect) {
    const detail::WindowRecord* w = detail::Find(window);
    // On false `rect` may have been overwritten, as it is for a button that does not fit the
    // caption.
    if (!w || !detail::CaptionButtonRectInWindow(*w, button, rect))
        return false;
    const TPoint o = detail::WindowOrigin(*w);
    OffsetRect(rect, o.X, o.Y);
    return true;
}

bool AdjustWindowRectEx(TRect& rect, DWORD style, bool /*menu*/, DWORD exStyle) {
    // Uses the same insets as ClientRectInWindow, so a window of the resulting size gets the
    // client area asked for. A client area of 100 by 50 at (0, 0) with insets 4, 23, 4 and 4
    // becomes (-4, -23, 104, 54). A menu adds no height.
    const detail::Insets in = detail::FrameInsets(style, exStyle);
    rect.Left -= in.left;
    rect.Top -= in.top;
    rect.Right += in.right;
    rect.Bottom += in.bottom;
    return true;
}

} // namespace kw
