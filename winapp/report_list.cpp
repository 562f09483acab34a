#include "winapp/report_list.h"

#include "form/window_layout.h"
#include "platform/wide_text.h"
#include "winapp/system_colours.h"

#include <commctrl.h>

namespace tt::win {

namespace layout = form::layout;

ReportList::ReportList(HWND parent, int id)
    : list_(::CreateWindowExW(0, WC_LISTBOXW, L"",
                              WS_CHILD | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                  LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              ::GetModuleHandleW(nullptr), nullptr))
{
}

int ReportList::scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

void ReportList::show(const std::vector<form::ReportEntry>& entries, HFONT font, UINT dpi)
{
    entries_ = entries;
    wrapAgain(font, dpi);
    ::SendMessageW(list_, LB_SETCURSEL, lines_.empty() ? static_cast<WPARAM>(-1) : 0, 0);
    ::ShowWindow(list_, entries_.empty() ? SW_HIDE : SW_SHOW);
}

void ReportList::wrapAgain(HFONT font, UINT dpi)
{
    dpi_ = dpi;
    const std::optional<std::size_t> selected = selectedEntry();
    RECT client;
    ::GetClientRect(list_, &client);
    const HDC dc = ::GetDC(list_);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int width = client.right - scaled(2 * layout::kReportMargin + layout::kReportIconSize + layout::kReportIconGap);
    lines_ = form::reportListLines(entries_, width, scaled(layout::kReportDetailIndent), [dc](std::string_view text) {
        const std::wstring wide = toWide(text);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
        return static_cast<int>(extent.cx);
    });
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(list_, dc);

    // (Not WM_SETREDRAW around it: on a list still hidden it would set its
    // visible style without showing it, and the show would then draw nothing.)
    ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, metrics.tmHeight + scaled(2));
    // Each line's own text, which the system's list object gives a screen
    // reader line by line.
    for (const form::ReportListLine& line : lines_)
        ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(line.text).c_str()));
    if (selected)
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].entry == *selected) {
                ::SendMessageW(list_, LB_SETCURSEL, i, 0);
                break;
            }
    ::InvalidateRect(list_, nullptr, TRUE);
}

std::optional<std::size_t> ReportList::selectedEntry() const
{
    const LRESULT selected = ::SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (selected < 0 || static_cast<std::size_t>(selected) >= lines_.size())
        return std::nullopt;
    return lines_[static_cast<std::size_t>(selected)].entry;
}

void ReportList::selectionChanged() const { ::InvalidateRect(list_, nullptr, FALSE); }

POINT ReportList::menuPoint() const
{
    RECT line{};
    const LRESULT selected = ::SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (selected < 0 || ::SendMessageW(list_, LB_GETITEMRECT, static_cast<WPARAM>(selected),
                                       reinterpret_cast<LPARAM>(&line)) == LB_ERR)
        ::GetClientRect(list_, &line);
    POINT at{line.left + scaled(layout::kReportMargin), line.bottom};
    ::ClientToScreen(list_, &at);
    return at;
}

void ReportList::draw(const DRAWITEMSTRUCT& item, const form::WindowColours& colours) const
{
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= lines_.size())
        return;
    const form::ReportListLine& line = lines_[item.itemID];
    const bool selected = ::GetFocus() == list_ && selectedEntry() == line.entry;
    const HBRUSH background =
        ::CreateSolidBrush(colourOf(selected ? colours.selectionBackground : colours.listBackground));
    ::FillRect(item.hDC, &item.rcItem, background);
    ::DeleteObject(background);
    int left = item.rcItem.left + scaled(layout::kReportMargin);
    const int icon = scaled(layout::kReportIconSize);
    if (line.first && line.kind != form::ReportEntry::Kind::Table) {
        const HICON mark =
            ::LoadIconW(nullptr, line.kind == form::ReportEntry::Kind::Warning ? IDI_WARNING : IDI_INFORMATION);
        const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - icon) / 2;
        ::DrawIconEx(item.hDC, left, top, mark, icon, icon, 0, nullptr, DI_NORMAL);
    }
    left += icon + scaled(layout::kReportIconGap) + (line.detail ? scaled(layout::kReportDetailIndent) : 0);
    ::SetBkMode(item.hDC, TRANSPARENT);
    const form::Paint& text = selected ? colours.selectionText
                              : line.kind == form::ReportEntry::Kind::Warning ? colours.warningText
                                                                              : colours.listText;
    ::SetTextColor(item.hDC, colourOf(text));
    RECT r{left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    ::DrawTextW(item.hDC, toWide(line.text).c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The focus always shows, before any key as well.
    if ((item.itemState & ODS_FOCUS) != 0)
        ::DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace tt::win
