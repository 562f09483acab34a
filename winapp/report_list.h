#pragma once
// The report of a finished run on Windows: a list box, a tab stop, that
// shows each entry whole, wrapped into lines of its width (form/
// report_lines.h), so that it scrolls line by line and no line is cut.
// The lines of the selected entry are drawn selected together while the
// list has the focus. The window forwards the list's drawing to it.
#include "form/form_view.h"
#include "form/report_lines.h"
#include "form/window_colours.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace tt::win {

class ReportList {
public:
    // The list box, hidden, a child of `parent` with the id `id`.
    ReportList(HWND parent, int id);
    ReportList(const ReportList&) = delete;
    ReportList& operator=(const ReportList&) = delete;

    HWND handle() const { return list_; }
    // The entries, wrapped in `font` at the list's width, the first one
    // selected; the list shows when there are any.
    void show(const std::vector<form::ReportEntry>& entries, HFONT font, UINT dpi);
    // The same entries again, after the font or the size changed.
    void wrapAgain(HFONT font, UINT dpi);
    void draw(const DRAWITEMSTRUCT& item, const form::WindowColours& colours) const;
    // The selection moved: every line of the entries involved is drawn again.
    void selectionChanged() const;
    std::optional<std::size_t> selectedEntry() const;
    // Where a menu that a key asked for opens: under the selected line, on
    // the screen.
    POINT menuPoint() const;

private:
    int scaled(int pixels) const;

    HWND list_ = nullptr;
    UINT dpi_ = 96;
    std::vector<form::ReportEntry> entries_;
    std::vector<form::ReportListLine> lines_;
};

}  // namespace tt::win
