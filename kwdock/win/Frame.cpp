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
    if ((style & WS_CAPTION) != WS_CAPTION)
        return 0;
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

Insets FrameInsets(DWORD style, DWORD exStyle) {
    const int bx = BorderX(style, exStyle);
    const int by = BorderY(style, exStyle);
    return {bx, by + CaptionHeight(style, exStyle), bx, by};
}

TRect ClientRectInWindow(const WindowRecord& w) {
    const Insets in = FrameInsets(w.style, w.exStyle);
    const int width = w.rect.Width();
    const int height = w.rect.Height();
    return Rect(in.left, in.top, std::max(in.left, width - in.right),
                std::max(in.top, height - in.bottom));
}

bool CaptionRectInWindow(const WindowRecord& w, TRect& r) {
    const int caption = CaptionHeight(w.style, w.exStyle);
    if (caption <= 0)
        return false;
    const int bx = BorderX(w.style, w.exStyle & ~WS_EX_CLIENTEDGE);
    const int by = BorderY(w.style, w.exStyle & ~WS_EX_CLIENTEDGE);
    r = Rect(bx, by, std::max(bx, w.rect.Width() - bx), by + caption);
    return true;
}

// The close box: a square two pixels inside the caption's right end.
bool CloseBoxRectInWindow(const WindowRecord& w, TRect& r) {
    TRect caption;
    if (!(w.style & WS_SYSMENU) || !CaptionRectInWindow(w, caption))
        return false;
    const int side = std::max(1, caption.Height() - 4);
    r = Rect(caption.Right - 2 - side, caption.Top + 2, caption.Right - 2, caption.Top + 2 + side);
    return r.Left >= caption.Left;
}

LRESULT DefaultHitTest(const WindowRecord& w, TPoint screen) {
    const TPoint o = WindowOrigin(w);
    const TPoint p{screen.X - o.X, screen.Y - o.Y};
    const int width = w.rect.Width();
    const int height = w.rect.Height();
    if (!PtInRect(Rect(0, 0, width, height), p))
        return HTNOWHERE;
    if (PtInRect(ClientRectInWindow(w), p))
        return HTCLIENT;
    TRect caption;
    TRect close;
    if (CloseBoxRectInWindow(w, close) && PtInRect(close, p))
        return HTCLOSE;
    if (CaptionRectInWindow(w, caption) && PtInRect(caption, p))
        return HTCAPTION;
    if (w.style & WS_THICKFRAME) {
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
    return HTBORDER;
}

namespace {

void Fill(DeviceContext& dc, const TRect& r, uint32_t color) {
    TRect target = r;
    OffsetRect(target, dc.origin.X, dc.origin.Y);
    TRect clipped;
    if (IntersectRect(clipped, target, dc.clip))
        dc.surface->Fill(clipped, color);
}

// A one-pixel ring: `topLeft` on the top and left sides, `bottomRight` on the others.
void Ring(DeviceContext& dc, const TRect& r, uint32_t topLeft, uint32_t bottomRight) {
    if (IsRectEmpty(r))
        return;
    Fill(dc, Rect(r.Left, r.Top, r.Right, r.Top + 1), topLeft);
    Fill(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), topLeft);
    Fill(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), bottomRight);
    Fill(dc, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), bottomRight);
}

void DrawCloseBox(DeviceContext& dc, const TRect& box) {
    Fill(dc, box, GetSysColor(COLOR_BTNFACE));
    Ring(dc, box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    const uint32_t ink = GetSysColor(COLOR_BTNTEXT);
    const int inset = std::max(2, box.Width() / 4);
    const int n = box.Width() - 2 * inset;
    for (int i = 0; i < n; ++i) {
        Fill(dc, Bounds(box.Left + inset + i, box.Top + inset + i, 1, 1), ink);
        Fill(dc, Bounds(box.Right - inset - 1 - i, box.Top + inset + i, 1, 1), ink);
    }
}

} // namespace

void DefaultNcPaint(HWND h) {
    WindowRecord* w = Find(h);
    if (!w)
        return;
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
    const TRect client = ClientRectInWindow(*w);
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
    Fill(*dc, Rect(0, 0, width, client.Top), band);
    Fill(*dc, Rect(0, client.Bottom, width, height), band);
    Fill(*dc, Rect(0, client.Top, client.Left, client.Bottom), band);
    Fill(*dc, Rect(client.Right, client.Top, width, client.Bottom), band);

    // Pass 2: the edges of the border.
    if (thick || dialog) {
        TRect r = whole;
        Ring(*dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        InflateRect(r, -1, -1);
        Ring(*dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    } else if (style & WS_BORDER) {
        Ring(*dc, whole, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        TRect r = client;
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
        textRect.Right = (hasClose ? close.Left : caption.Right) - 2;
        auto painter = S().captionPainter;
        if (painter && !text.empty() && !IsRectEmpty(textRect))
            painter(hdc, textRect, text,
                    GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT),
                    (exStyle & WS_EX_TOOLWINDOW) != 0);
        if (hasClose && GetDeviceContext(hdc))
            DrawCloseBox(*GetDeviceContext(hdc), close);
    }
    ReleaseDC(h, hdc);
}

} // namespace kw::detail

namespace kw {

bool GetCaptionRect(HWND window, TRect& rect) {
    const detail::WindowRecord* w = detail::Find(window);
    if (!w || !detail::CaptionRectInWindow(*w, rect))
        return false;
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

bool AdjustWindowRectEx(TRect& rect, DWORD style, bool /*menu*/, DWORD exStyle) {
    const detail::Insets in = detail::FrameInsets(style, exStyle);
    rect.Left -= in.left;
    rect.Top -= in.top;
    rect.Right += in.right;
    rect.Bottom += in.bottom;
    return true;
}

} // namespace kw
