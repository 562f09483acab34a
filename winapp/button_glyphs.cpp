#include "winapp/button_glyphs.h"

#include <functional>
#include <vector>

namespace tt::win {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// An icon drawn with GDI on a 32-bit bitmap; every pixel left in the key
// colour becomes transparent, in the colour bitmap's alpha and in the mask
// (set bits: transparent), which the system uses to draw a disabled glyph.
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
    // A monochrome bitmap's rows are padded to 16 bits.
    const int stride = (size + 15) / 16 * 2;
    std::vector<BYTE> maskBits(static_cast<std::size_t>(stride * size), 0);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            DWORD& pixel = pixels[y * size + x];
            const DWORD rgb = pixel & 0x00FFFFFF;
            if (rgb == 0x00FF00FF) {  // the DIB keeps blue in the low byte
                pixel = 0;
                maskBits[static_cast<std::size_t>(y * stride + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
            } else {
                pixel = rgb | 0xFF000000;
            }
        }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    const HBITMAP mask = ::CreateBitmap(size, size, 1, 1, maskBits.data());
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

HICON checkMarkGlyph(int size, COLORREF colour)
{
    return drawnIcon(size, [colour](HDC dc, int s) {
        const int w = s / 6 > 1 ? s / 6 : 2;
        polyline(dc, colour, w, {{s * 2 / 10, s * 5 / 10}, {s * 4 / 10, s * 75 / 100}, {s * 85 / 100, s * 2 / 10}});
    });
}

HICON doorGlyph(int size, std::optional<COLORREF> only)
{
    return drawnIcon(size, [only](HDC dc, int s) {
        // The frame, the door ajar and its handle, and the way out.
        auto colour = [only](COLORREF own) { return only.value_or(own); };
        const COLORREF open = only ? kTransparent : RGB(255, 255, 255);
        box(dc, open, colour(RGB(64, 64, 64)), {s * 3 / 10, s / 10, s * 9 / 10, s * 95 / 100});
        box(dc, colour(RGB(160, 96, 32)), colour(RGB(96, 48, 0)), {s * 3 / 10, s * 2 / 10, s * 6 / 10, s * 95 / 100});
        if (!only)
            box(dc, RGB(255, 224, 0), RGB(255, 224, 0), {s * 5 / 10, s * 55 / 100, s * 55 / 100 + 1, s * 6 / 10 + 1});
        const int w = s / 9 > 1 ? s / 9 : 1;
        polyline(dc, colour(RGB(0, 0, 160)), w, {{s * 25 / 100, s / 2}, {s / 20, s / 2}});
        polyline(dc, colour(RGB(0, 0, 160)), w, {{s * 15 / 100, s * 35 / 100}, {s / 20, s / 2}, {s * 15 / 100, s * 65 / 100}});
    });
}

}  // namespace tt::win
