#pragma once
// The one window of the program on Windows, drawn with the Win32 API: the
// two directions of conversion, each in its half of the top band, and the
// folder chooser, help and close buttons in the bottom band. It draws the
// window, reports clicks, keys and closes to the form's logic
// (form/form_logic.h) and does what the logic asks; it decides nothing.
#include "form/folder_list_model.h"
#include "form/form_logic.h"
#include "form/form_view.h"
#include "form/window_colours.h"
#include "form/window_layout.h"
#include "winapp/accessible_names.h"
#include "winapp/folder_chooser.h"
#include "winapp/report_list.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tt::win {

class TMForm : private form::FormView {
public:
    // Creates the window (not shown yet) and runs FormCreate.
    TMForm(const std::vector<std::string>& parameters, form::FormServices services);
    ~TMForm() override;
    TMForm(const TMForm&) = delete;
    TMForm& operator=(const TMForm&) = delete;

    HWND handle() const { return window_; }
    void show();
    // Keys that the window takes before the controls do (F1, Enter); true
    // when the message was handled.
    bool takeKey(const MSG& message);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    // Fonts, brushes and glyphs for the window's DPI and colours.
    void createFonts();
    void deleteFonts();
    // The design's colours, or the system's alone (form/window_colours.h):
    // at start, and when the system's colours or contrast change.
    void chooseColours();
    // What a screen reader hears of each control.
    void nameControls();
    void placeControls();
    void paint(HDC target);
    void paintPanel(HDC dc, const form::layout::Box& panel, const form::layout::Gradient& gradient);
    void paintLabel(HDC dc, int panelLeft, int panelTop, const form::layout::Box& box, const char* text,
                    HFONT font, COLORREF colour, bool opaque, bool wrap);
    void paintCurrentPath(HDC dc);
    void drawFolderItem(const DRAWITEMSTRUCT& item);
    void command(int id, int notification);
    // The menu keys (the menu key, Shift+F10) on the report list: its menu.
    bool takeMenuKey(const MSG& message);
    void openReportEntry();
    // Shows the folder in the folder list and makes it the process's
    // current folder where Windows takes it; false when it cannot be listed.
    bool fillFolderList(const std::wstring& folder);
    void openFolder(const std::wstring& folder);
    void openSelectedFolder();
    void fillDriveList();
    std::optional<std::size_t> driveOfCurrentFolder() const;
    void chooseDrive();
    form::layout::Box exportPanelBox() const;
    form::layout::Box importPanelBox() const;
    int scaled(int pixels) const;
    RECT scaledRect(const form::layout::Box& box, int left = 0, int top = 0) const;
    bool clickMnemonic(wchar_t key);
    form::ControlParts<HWND> controls() const;
    std::optional<form::Control> controlOf(HWND control) const;
    HWND buttonOf(form::Control control) const;

    // The face, as the logic sees it.
    void showOnlyHalf(form::VisibleHalf half) override;
    void setDirectionButtonsEnabled(bool enabled) override;
    bool isShownAndEnabled(form::Control button) const override;
    void click(form::Control button) override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;
    bool confirm(const std::string& text) override;
    // The report list's context menu at a point of the screen (-1, -1: by
    // the keyboard, under the list's corner).
    void showReportMenu(LPARAM screenPoint);
    void setBusy(bool busy) override;
    void showReport(const std::vector<form::ReportEntry>& entries) override;
    void focus(form::Control control) override;
    void dropFrame() override;
    bool dockInto(std::uint32_t handle, int left, int top) override;
    void moveTo(int left, int top) override;
    void closeWindow() override;
    void endProgram() override;
    std::string currentFolder() const override;
    void showDriveOfCurrentFolder() override;

    HWND window_ = nullptr;
    UINT dpi_ = 96;
    // The controls, by their names in the design (the one it numbers says
    // what it is, with its design name beside). The panels and labels are
    // painted by the window itself.
    HWND BExportar = nullptr;
    HWND BImportar = nullptr;
    HWND BClose = nullptr;
    HWND helpButton_ = nullptr;  // Button1
    HWND Directorios = nullptr;  // the folder list
    HWND Unidades = nullptr;     // the drive list
    std::optional<ReportList> report_;  // the report of a finished run
    HFONT windowFont_ = nullptr;
    HFONT boldFont_ = nullptr;
    HFONT captionFont_ = nullptr;
    form::WindowColours colours_;
    HBRUSH listBrush_ = nullptr;
    HICON checkMark_ = nullptr;
    HICON door_ = nullptr;
    AccessibleNames accessibleNames_;
    form::VisibleHalf half_ = form::VisibleHalf::Both;
    std::vector<form::FolderListEntry<wchar_t>> folders_;
    std::wstring currentFolder_;
    std::vector<Drive> drives_;
    HWND lastFocus_ = nullptr;  // the control with the focus when the window was last active
    bool busy_ = false;
    bool ending_ = false;      // endProgram ran
    bool destroying_ = false;  // WM_DESTROY arrived
    form::FormLogic logic_;
};

}  // namespace tt::win
