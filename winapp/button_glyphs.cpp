#include "winapp/button_glyphs.h"

#include <functional>

namespace tt::win {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// An icon drawn with GDI on a 32-bit bitmap; every pixel left in the key
// colour becomes transparent.
HICON drawnIcon(int size, const std::function<void(HDC, int)>& draw)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = ::GetDC(nullptr);
    const HBITMAP colour = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (colour == nullptr)
        return nullptr;
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, colour);
    const HBRUSH key = ::CreateSolidBrush(kTransparent);
    const RECT all{0, 0, size, size};
    ::FillRect(dc, &all, key);
    ::DeleteObject(key);
    draw(dc, size);
    ::GdiFlush();
    auto* pixels = static_cast<DWORD*>(bits);
    for (int i = 0; i < size * size; ++i) {
        const DWORD rgb = pixels[i] & 0x00FFFFFF;
        pixels[i] = rgb == 0x00FF00FF ? 0 : (rgb | 0xFF000000);  // the DIB keeps blue in the low byte
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    const HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO icon{TRUE, 0, 0, mask, colour};
    const HICON result = ::CreateIconIndirect(&icon);
    ::DeleteObject(mask);
    ::DeleteObject(colour);
    return result;
}

void polyline(HDC dc, COLORREF colour, int width, std::initializer_list<POINT> points)
{
    const HPEN pen = ::CreatePen(PS_SOLID, width, colour);
    const HGDIOBJ old = ::SelectObject(dc, pen);
    ::Polyline(dc, points.begin(), static_cast<int>(points.size()));
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void box(HDC dc, COLORREF fill, COLORREF edge, RECT r)
{
    const HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    const HBRUSH frame = ::CreateSolidBrush(edge);
    ::FrameRect(dc, &r, frame);
    ::DeleteObject(frame);
}

}  // namespace

HICON checkMarkGlyph(int size)
{
    return drawnIcon(size, [](HDC dc, int s) {
        const int w = s / 6 > 1 ? s / 6 : 2;
        polyline(dc, RGB(0, 128, 0), w, {{s * 2 / 10, s * 5 / 10}, {s * 4 / 10, s * 75 / 100}, {s * 85 / 100, s * 2 / 10}});
    });
}

HICON doorGlyph(int size)
{
    return drawnIcon(size, [](HDC dc, int s) {
        // The frame, the door ajar and its handle, and the way out.
        box(dc, RGB(255, 255, 255), RGB(64, 64, 64), {s * 3 / 10, s / 10, s * 9 / 10, s * 95 / 100});
        box(dc, RGB(160, 96, 32), RGB(96, 48, 0), {s * 3 / 10, s * 2 / 10, s * 6 / 10, s * 95 / 100});
        box(dc, RGB(255, 224, 0), RGB(255, 224, 0), {s * 5 / 10, s * 55 / 100, s * 55 / 100 + 1, s * 6 / 10 + 1});
        polyline(dc, RGB(0, 0, 160), s / 9 > 1 ? s / 9 : 1, {{s * 25 / 100, s / 2}, {s / 20, s / 2}});
        polyline(dc, RGB(0, 0, 160), s / 9 > 1 ? s / 9 : 1, {{s * 15 / 100, s * 35 / 100}, {s / 20, s / 2}, {s * 15 / 100, s * 65 / 100}});
    });
}

}  // namespace tt::win
