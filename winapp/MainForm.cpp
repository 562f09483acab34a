/*
 * A Win32 top-level window (TMForm) that shows the form and passes what the user does to logic_,
 * which decides; TMForm only draws, places and reports. The constructor registers the class,
 * creates the window with itself as creation parameter (procedure binds it at WM_NCCREATE), sizes
 * it for the monitor's DPI, then builds colours, GDI objects, controls and accessible names before
 * logic_.FormCreate runs. dpi_, colours_ and the font, brush and icon handles are shared by
 * painting, placement and owner drawing, and are rebuilt together on colour, contrast or DPI
 * changes. folders_, currentFolder_ and drives_ back the folder list and drive list; destroying_
 * and ending_ tell how the window is going away.
 */
#include "winapp/MainForm.h"

#include "form/accessible_names.h"
#include "form/label_placement.h"
#include "form/path_elision.h"
#include "platform/wide_text.h"
#include "winapp/button_glyphs.h"
#include "winapp/gradient.h"
#include "winapp/message_box.h"
#include "form/messages.h"
#include "winapp/system_colours.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <cwchar>
#include <cwctype>

namespace tt::win {

namespace {

namespace layout = form::layout;

// Registered and then instantiated by the constructor under this one name.
constexpr wchar_t kWindowClass[] = L"TransTalenoGEPA";
// Child control ids, given as each control's HMENU in createControls and matched again in command
// and WM_DRAWITEM.
constexpr int kBExportarId = 101;
constexpr int kBImportarId = 102;
constexpr int kBCloseId = 103;
constexpr int kHelpId = 104;
constexpr int kDirectoriosId = 105;
constexpr int kUnidadesId = 106;
constexpr int kReportId = 107;
// Never a control: TrackPopupMenu returns it when the restore item is chosen, and 0 when the menu
// is dismissed.
constexpr int kRestoreCommand = 108;  // the report list's context menu
// In 96-dpi pixels, scaled before use: at 144 dpi the button icons are 27 pixels.
constexpr int kGlyphSize = 18;

// The role each control has for a screen reader.
long roleOf(form::Control control)
{
    // The four push buttons fall to the default case; only the folder list, report list and drive
    // list get other roles.
    switch (control) {
    case form::Control::Directorios:
    case form::Control::ReportList:
        return ROLE_SYSTEM_LIST;
    case form::Control::Unidades:
        return ROLE_SYSTEM_COMBOBOX;
    default:
        return ROLE_SYSTEM_PUSHBUTTON;
    }
}

// Edges become origin and size: {left 10, top 20, right 110, bottom 50} gives {10, 20, 100, 30};
// rectOf turns it back.
layout::Box boxOf(const RECT& r)
{
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
            static_cast<int>(r.bottom - r.top)};
}

RECT rectOf(const layout::Box& box) { return {box.left, box.top, box.left + box.width, box.top + box.height}; }

HFONT makeFont(const layout::Font& font, UINT dpi)
{
    // A negative height asks for the character height rather than the cell height; MulDiv rounds,
    // so 11 pixels at 120 dpi gives -14.
    return ::CreateFontW(-MulDiv(font.pixelHeight, static_cast<int>(dpi), 96), 0, 0, 0,
                         font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                         toWide(font.family).c_str());
}

}  // namespace

// logic_ is built from *this before any window exists; nothing of it reaches the window until
// FormCreate at the end of the body.
TMForm::TMForm(const std::vector<std::string>& parameters, form::FormServices services)
    : logic_(*this, services)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassExW(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // Created at a default size and with this as lpParam, so messages sent during creation already
    // reach handle; the real size needs the DPI, known only once the window exists.
    window_ = ::CreateWindowExW(exStyle, kWindowClass, toWide(layout::kWindowCaption).c_str(), style, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    dpi_ = ::GetDpiForWindow(window_);
    // The frame is grown from the wanted client size, so the client area is exactly the scaled
    // design size whatever the border widths.
    RECT frame{0, 0, scaled(layout::kClientWidth), scaled(layout::kClientHeight)};
    ::AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi_);
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Order matters: the brush and glyph colours come from colours_, placeControls (inside
    // createControls) sends the fonts and icons, and names need the control handles.
    colours_ = currentWindowColours();
    createFonts();
    createControls();
    nameControls();
    // The focus and the underlined letters always show, not only once a key
    // has been pressed.
    ::SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    // Last, once every control exists and is placed, so the logic may fill or focus any of them.
    logic_.FormCreate(parameters);
}

TMForm::~TMForm()
{
    // ending_ keeps WM_DESTROY from taking this for the loss of a parent window; fonts are deleted
    // only after the controls that use them are gone.
    if (window_ != nullptr && !destroying_) {
        ending_ = true;
        ::DestroyWindow(window_);
    }
    deleteFonts();
}

// lastFocus_ is set before showing, because the WM_ACTIVATE that showing sends gives it the focus.
void TMForm::show()
{
    // The first control to have the focus has it from the moment the
    // window is active (WM_ACTIVATE): a key pressed at once reaches it.
    lastFocus_ = controls()[logic_.initialFocus()];
    ::ShowWindow(window_, SW_SHOW);
    ::UpdateWindow(window_);
    ::SetFocus(lastFocus_);
}

// From 96-dpi design pixels to the window's DPI: 100 at 144 dpi gives 150.
int TMForm::scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

// Each edge is scaled from its own unscaled coordinate, so two boxes sharing an edge still meet
// exactly after rounding.
RECT TMForm::scaledRect(const layout::Box& box, int left, int top) const
{
    return {scaled(left + box.left), scaled(top + box.top), scaled(left + box.left + box.width),
            scaled(top + box.top + box.height)};
}

// Builds all the DPI and colour dependent GDI objects; the door icon takes the glyph colour only
// when gradients are off.
void TMForm::createFonts()
{
    windowFont_ = makeFont(layout::kWindowFont, dpi_);
    boldFont_ = makeFont(layout::kBoldWindowFont, dpi_);
    captionFont_ = makeFont(layout::kCaptionFont, dpi_);
    listBrush_ = ::CreateSolidBrush(colourOf(colours_.listBackground));
    checkMark_ = checkMarkGlyph(scaled(kGlyphSize), colourOf(colours_.glyph));
    door_ = colours_.gradients ? doorGlyph(scaled(kGlyphSize)) : doorGlyph(scaled(kGlyphSize), colourOf(colours_.glyph));
}

// Handles are nulled after release so a second call, or a later createFonts, starts from nothing.
void TMForm::deleteFonts()
{
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(windowFont_), static_cast<HGDIOBJ>(boldFont_),
                           static_cast<HGDIOBJ>(captionFont_), static_cast<HGDIOBJ>(listBrush_)})
        if (object != nullptr)
            ::DeleteObject(object);
    for (HICON icon : {checkMark_, door_})
        if (icon != nullptr)
            ::DestroyIcon(icon);
    windowFont_ = boldFont_ = captionFont_ = nullptr;
    listBrush_ = nullptr;
    checkMark_ = door_ = nullptr;
}

// The old handles are deleted here, so placeControls must run to give the controls the new fonts
// and icons before anything repaints.
void TMForm::chooseColours()
{
    colours_ = currentWindowColours();
    deleteFonts();
    createFonts();
    placeControls();
    ::InvalidateRect(window_, nullptr, TRUE);
    for (form::Control control : form::kTabOrder)
        ::InvalidateRect(controls()[control], nullptr, TRUE);
}

// Each control in tab order gets its name, description and role for screen readers.
void TMForm::nameControls()
{
    const form::ControlParts<HWND> parts = controls();
    for (form::Control control : form::kTabOrder)
        accessibleNames_.name(parts[control], toWide(form::accessibleName(control)),
                              toWide(form::accessibleDescription(control)), roleOf(control));
}

void TMForm::createControls()
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Controls start with zero size; placeControls gives them their places. A child's id travels
    // in the HMENU argument.
    auto make = [&](const wchar_t* windowClass, const char* text, DWORD style, int id) {
        const HWND control =
            ::CreateWindowExW(0, windowClass, toWide(text).c_str(), style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        return control;
    };
    // Created in tab order: the direction buttons, BClose, the folder
    // list, the drive list, the help button.
    BExportar = make(WC_BUTTONW, layout::kDirectionButtonText, BS_PUSHBUTTON | WS_TABSTOP, kBExportarId);
    BImportar = make(WC_BUTTONW, layout::kDirectionButtonText, BS_PUSHBUTTON | WS_TABSTOP, kBImportarId);
    BClose = make(WC_BUTTONW, layout::kCloseButtonText, BS_PUSHBUTTON | WS_TABSTOP, kBCloseId);
    Directorios = make(WC_LISTBOXW, "",
                       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                           WS_BORDER | WS_TABSTOP,
                       kDirectoriosId);
    Unidades = make(WC_COMBOBOXW, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kUnidadesId);
    helpButton_ = make(WC_BUTTONW, layout::kHelpButtonText, BS_PUSHBUTTON | WS_TABSTOP, kHelpId);
    // Shown once a run has finished.
    report_.emplace(window_, kReportId);
    // fillDriveList must come before fillFolderList, whose showDriveOfCurrentFolder searches
    // drives_.
    placeControls();
    fillDriveList();
    fillFolderList(workingDirectory());
}

// With only the export half shown its panel takes the whole top band; otherwise the usual left
// panel. importPanelBox mirrors it.
layout::Box TMForm::exportPanelBox() const
{
    return half_ == form::VisibleHalf::Exportar ? layout::kWholeTopBand : layout::kExportPanel;
}

layout::Box TMForm::importPanelBox() const
{
    return half_ == form::VisibleHalf::Importar ? layout::kWholeTopBand : layout::kImportPanel;
}

// Sets each control's place inside its panel and its font; called again whenever the DPI, colours
// or shown half change.
void TMForm::placeControls()
{
    // Box coordinates are relative to the panel, so the panel's origin is added before scaling.
    auto place = [this](HWND control, const layout::Box& panel, const layout::Box& box, HFONT font) {
        const RECT r = scaledRect(box, panel.left, panel.top);
        ::MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    };
    place(BExportar, exportPanelBox(), layout::kBExportar, windowFont_);
    place(BImportar, importPanelBox(), layout::kBImportar, windowFont_);
    place(BClose, layout::kFolderPanel, layout::kBClose, windowFont_);
    place(helpButton_, layout::kFolderPanel, layout::kHelpButton, windowFont_);
    place(Directorios, layout::kFolderPanel, layout::kDirectorios, windowFont_);
    place(report_->handle(), layout::kFolderPanel, layout::kReportList, windowFont_);
    // The report list rewraps its lines for its new width and font.
    report_->wrapAgain(windowFont_, dpi_);
    ::SendMessageW(Directorios, LB_SETITEMHEIGHT, 0, scaled(layout::kDirectoriosItemHeight));
    // A drop-down list's height includes its open list.
    const RECT drives = scaledRect(layout::kUnidades, layout::kFolderPanel.left, layout::kFolderPanel.top);
    ::SendMessageW(Unidades, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_), TRUE);
    ::MoveWindow(Unidades, drives.left, drives.top, drives.right - drives.left, scaled(160), TRUE);
    // The icons were possibly recreated by createFonts, so they are sent again each time.
    for (HWND button : {BExportar, BImportar})
        ::SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(checkMark_));
    ::SendMessageW(BClose, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(door_));
}

// The first message that carries the creation parameter is WM_NCCREATE; messages before it find no
// pointer and get default handling.
LRESULT CALLBACK TMForm::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TMForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // After WM_NCDESTROY the pointer is 0 again, so any later message is left to DefWindowProcW.
    auto* self = reinterpret_cast<TMForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT TMForm::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        const HDC dc = ::BeginPaint(window_, &paintStruct);
        paint(dc);
        ::EndPaint(window_, &paintStruct);
        return 0;
    }
    // Answers that the background is erased, since paint covers the whole client area itself;
    // erasing first would flicker.
    case WM_ERASEBKGND:
        return 1;  // the whole client area is painted through a buffer
    case WM_COMMAND:
        // The low word is the control or menu id, the high word the notification code.
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    // wParam is the window clicked; lParam is a screen point, or -1,-1 when the menu was asked for
    // by keyboard.
    case WM_CONTEXTMENU:
        if (report_ && reinterpret_cast<HWND>(wParam) == report_->handle()) {
            showReportMenu(lParam);
            return 0;
        }
        break;
    case WM_MEASUREITEM: {
        // The report list sets its own line height once it has a report.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Sent for the owner-drawn fixed folder list to learn its row height.
        item->itemHeight = static_cast<UINT>(scaled(layout::kDirectoriosItemHeight));
        return TRUE;
    }
    case WM_DRAWITEM:
        // wParam holds the id of the control to be drawn.
        if (wParam == kDirectoriosId) {
            drawFolderItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        if (wParam == kReportId) {
            report_->draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), colours_);
            return TRUE;
        }
        break;
    // The returned brush paints the control's background, so listBrush_ must live as long as the
    // controls use it.
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
        ::SetBkColor(reinterpret_cast<HDC>(wParam), colourOf(colours_.listBackground));
        ::SetTextColor(reinterpret_cast<HDC>(wParam), colourOf(colours_.listText));
        return reinterpret_cast<LRESULT>(listBrush_);
    // Forwarded to the children first, then the form's own colours and objects are rebuilt.
    case WM_SYSCOLORCHANGE:
        // The controls are told as well, as the common controls ask.
        for (form::Control control : form::kTabOrder)
            ::SendMessageW(controls()[control], message, wParam, lParam);
        chooseColours();
        return 0;
    case WM_SETTINGCHANGE:
        // Only a change of the high contrast setting alters the colours chosen here.
        if (wParam == SPI_SETHIGHCONTRAST)
            chooseColours();
        break;
    case WM_SETCURSOR:
        // While busy_ the wait cursor is set again every time the system would reset it on mouse
        // movement.
        if (busy_) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        // Both words of wParam carry the new DPI; fonts are rebuilt before placing, and the window
        // takes the rectangle the system suggests.
        dpi_ = HIWORD(wParam);
        deleteFonts();
        createFonts();
        placeControls();
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(window_, nullptr, TRUE);
        return 0;
    }
    case WM_ACTIVATE:
        // The control that had the focus gets it back when the window is
        // active again (after another program, or a box), as in a dialog.
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Only a focus inside this window is kept, not one in a box or another program.
            const HWND focus = ::GetFocus();
            if (focus != nullptr && ::IsChild(window_, focus))
                lastFocus_ = focus;
        } else if (lastFocus_ != nullptr && ::IsWindow(lastFocus_) && ::IsWindowEnabled(lastFocus_) &&
                   ::IsWindowVisible(lastFocus_)) {
            ::SetFocus(lastFocus_);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Every close, whatever asked for it; the logic may refuse it.
        logic_.closeRequested();
        return 0;
    case WM_DESTROY:
        // From here message boxes have no owner and neither the destructor nor endProgram destroys
        // the window again.
        destroying_ = true;
        // Destroyed without our own close: the foreign window that we are
        // docked into is gone and took us with it.
        if (!ending_)
            logic_.parentWindowGone();
        ::PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

// Answers true when the key message was consumed here and must not be dispatched; messages for
// other windows are left alone.
bool TMForm::takeKey(const MSG& message)
{
    if (window_ == nullptr || (message.hwnd != window_ && !::IsChild(window_, message.hwnd)))
        return false;
    // The report list's menu keys go first, before the checks below could treat them.
    if (takeMenuKey(message))
        return true;
    // Alt with a character arrives as WM_SYSCHAR; an unmatched letter is left to the system.
    if (message.message == WM_SYSCHAR)
        return clickMnemonic(static_cast<wchar_t>(message.wParam));
    if (message.message != WM_KEYDOWN)
        return false;
    if (message.wParam == VK_F1) {
        logic_.helpKeyPressed();
        return true;
    }
    if (message.wParam != VK_RETURN && message.wParam != VK_SPACE)
        return false;
    const std::optional<form::Control> focused = controlOf(::GetFocus());
    if (!focused)
        return false;
    // Space opens only in the controls spaceOpens names; elsewhere it keeps its usual effect, such
    // as pressing a button.
    if (message.wParam == VK_SPACE) {
        if (!form::FormLogic::spaceOpens(*focused))
            return false;
        if (*focused == form::Control::Directorios)
            openSelectedFolder();
        else
            openReportEntry();
        return true;
    }
    // With the drive list open, Enter is left to close it on the chosen drive.
    if (*focused == form::Control::Unidades && ::SendMessageW(Unidades, CB_GETDROPPEDSTATE, 0, 0))
        return false;
    // The logic has the first say over Enter; the lists open their entry only if it declines.
    if (logic_.enterPressed(*focused))
        return true;
    if (*focused == form::Control::Directorios) {
        openSelectedFolder();
        return true;
    }
    if (*focused == form::Control::ReportList) {
        openReportEntry();
        return true;
    }
    return false;
}

bool TMForm::takeMenuKey(const MSG& message)
{
    // Both the key going down and its going up are the report list's here,
    // so that the system does not make a second menu of them.
    if (!report_ || message.hwnd != report_->handle())
        return false;
    // F10 is a system key, so Shift+F10 comes as WM_SYSKEYDOWN and WM_SYSKEYUP, while the menu key
    // comes as ordinary key messages.
    const bool menuKey = message.wParam == VK_APPS && (message.message == WM_KEYDOWN || message.message == WM_KEYUP);
    const bool shiftF10 = message.wParam == VK_F10 && (::GetKeyState(VK_SHIFT) & 0x8000) != 0 &&
                          (message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP);
    if (!menuKey && !shiftF10)
        return false;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)
        showReportMenu(MAKELPARAM(-1, -1));
    return true;
}

void TMForm::openReportEntry()
{
    // Nothing happens when no entry is selected.
    if (const std::optional<std::size_t> entry = report_->selectedEntry())
        logic_.reportEntryOpened(*entry);
}

// With "&Salir" and key 's' both letters lower to 's' and the click is posted; the first match in
// tab order wins.
bool TMForm::clickMnemonic(wchar_t key)
{
    // Alt with a letter clicks the shown, enabled button whose text
    // underlines that letter ("&Salir": Alt+S), wherever the focus is.
    for (form::Control control : form::kTabOrder) {
        const HWND button = buttonOf(control);
        if (button == nullptr)
            continue;
        // Texts longer than 63 characters are cut to that length before the ampersand is looked
        // for.
        wchar_t text[64] = L"";
        ::GetWindowTextW(button, text, 64);
        const wchar_t* ampersand = std::wcschr(text, L'&');
        if (ampersand == nullptr || ampersand[1] == L'\0' || !::IsWindowVisible(button) || !::IsWindowEnabled(button))
            continue;
        if (std::towlower(ampersand[1]) == std::towlower(key)) {
            ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                           reinterpret_cast<LPARAM>(button));
            return true;
        }
    }
    return false;
}

// Indexable by form::Control; the report list's handle is null until report_ exists.
form::ControlParts<HWND> TMForm::controls() const
{
    // In the order of ControlParts' fields: the four buttons, then the lists.
    return {BExportar,
            BImportar,
            BClose,
            helpButton_,
            Directorios,
            Unidades,
            report_ ? report_->handle() : nullptr};
}

std::optional<form::Control> TMForm::controlOf(HWND control) const
{
    // The drop-down list's edit box counts as the list.
    return controls().find(
        [control](HWND window) { return control == window || (control != nullptr && ::IsChild(window, control)); });
}

// Null for the lists, so callers that act on buttons skip them.
HWND TMForm::buttonOf(form::Control control) const
{
    return form::isPushButton(control) ? controls()[control] : nullptr;
}

// Each control acts on just the notifications named below; all others are ignored.
void TMForm::command(int id, int notification)
{
    switch (id) {
    case kBExportarId:
        if (notification == BN_CLICKED)
            logic_.BExportarClick();
        break;
    case kBImportarId:
        if (notification == BN_CLICKED)
            logic_.BImportarClick();
        break;
    case kBCloseId:
        if (notification == BN_CLICKED)
            logic_.BCloseClick();
        break;
    case kHelpId:
        if (notification == BN_CLICKED)
            logic_.helpButtonClick();
        break;
    case kDirectoriosId:
        if (notification == LBN_DBLCLK)
            openSelectedFolder();
        break;
    case kUnidadesId:
        if (notification == CBN_SELENDOK)
            chooseDrive();
        break;
    case kReportId:
        if (notification == LBN_DBLCLK)
            openReportEntry();
        // The selected entry's lines are drawn selected while the list has
        // the focus.
        else if (notification == LBN_SELCHANGE || notification == LBN_SETFOCUS || notification == LBN_KILLFOCUS)
            report_->selectionChanged();
        break;
    default:
        break;
    }
}

// A half that is hidden is not painted; with both shown, both panels and captions are drawn.
void TMForm::paint(HDC target)
{
    RECT client;
    ::GetClientRect(window_, &client);
    // Through an off-screen buffer, so that nothing flickers.
    const HDC dc = ::CreateCompatibleDC(target);
    // Compatible with the target, not with the memory context, whose default bitmap is monochrome.
    const HBITMAP buffer = ::CreateCompatibleBitmap(target, client.right, client.bottom);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, buffer);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(dc, TRANSPARENT);

    // Caption text colour for both top panels, set apart from the folder panel's own caption
    // colour.
    const COLORREF windowText = colourOf(colours_.captionText);
    if (half_ != form::VisibleHalf::Importar) {
        const layout::Box panel = exportPanelBox();
        paintPanel(dc, panel, layout::kTopBandGradient);
        paintLabel(dc, panel.left, panel.top, layout::kExportCaption, layout::kExportCaptionText, captionFont_,
                   windowText, false, true);
    }
    if (half_ != form::VisibleHalf::Exportar) {
        const layout::Box panel = importPanelBox();
        paintPanel(dc, panel, layout::kTopBandGradient);
        paintLabel(dc, panel.left, panel.top, layout::kImportCaption, layout::kImportCaptionText, captionFont_,
                   windowText, false, true);
    }
    // The folder panel, its captions, the version label and the current path are painted whatever
    // half is shown.
    const layout::Box& bottom = layout::kFolderPanel;
    paintPanel(dc, bottom, layout::kFolderPanelGradient);
    paintLabel(dc, bottom.left, bottom.top, layout::kFolderCaption, layout::kFolderCaptionText, windowFont_,
               colourOf(colours_.folderCaptionText), true, false);
    paintLabel(dc, bottom.left, bottom.top, layout::kPathCaption, layout::kPathCaptionText, windowFont_,
               colourOf(colours_.folderCaptionText), true, false);
    paintLabel(dc, bottom.left, bottom.top, layout::kVersionLabel, layout::kVersionText, boldFont_,
               colourOf(colours_.versionText), false, false);
    paintCurrentPath(dc);

    ::BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(buffer);
    ::DeleteDC(dc);
}

void TMForm::paintPanel(HDC dc, const layout::Box& panel, const layout::Gradient& gradient)
{
    // gradients is off when the system's own colours alone are used, as in high contrast; then the
    // panel is one plain colour.
    if (colours_.gradients) {
        fillGradient(dc, scaledRect(panel), gradient);
        return;
    }
    const RECT r = scaledRect(panel);
    const HBRUSH plain = ::CreateSolidBrush(colourOf(colours_.panel));
    ::FillRect(dc, &r, plain);
    ::DeleteObject(plain);
}

// Unwrapped labels are widened to their text's width, but never past the client width less the
// label margin; opaque ones fill that rectangle first.
void TMForm::paintLabel(HDC dc, int panelLeft, int panelTop, const layout::Box& box, const char* text,
                            HFONT font, COLORREF colour, bool opaque, bool wrap)
{
    const std::wstring wide = toWide(text);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT r = scaledRect(box, panelLeft, panelTop);
    if (!wrap) {
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
        const int rightLimit = scaled(layout::kClientWidth) - scaled(layout::kLabelMargin);
        r = rectOf(form::widenedToText(boxOf(r), extent.cx, rightLimit));
    }
    if (opaque) {
        const HBRUSH brush = ::CreateSolidBrush(colourOf(colours_.folderCaptionBackground));
        ::FillRect(dc, &r, brush);
        ::DeleteObject(brush);
    }
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, wide.c_str(), -1, &r, DT_LEFT | DT_TOP | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(dc, oldFont);
}

// The current folder is shortened from its leading folders until it fits the folder list's width,
// then placed after its caption.
void TMForm::paintCurrentPath(HDC dc)
{
    const HGDIOBJ oldFont = ::SelectObject(dc, boldFont_);
    auto width = [dc](std::string_view text) {
        const std::wstring wide = toWide(text);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    const std::string shown =
        form::elideLeadingFolders(fromWide(currentFolder_), '\\', scaled(layout::kDirectorios.width), width);
    RECT r = scaledRect(layout::kCurrentPath, layout::kFolderPanel.left, layout::kFolderPanel.top);
    // The caption is measured in the font paint draws it in; the bold font is selected again
    // afterwards.
    const HGDIOBJ captionFont = ::SelectObject(dc, windowFont_);
    const std::wstring caption = toWide(layout::kPathCaptionText);
    SIZE captionExtent{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &captionExtent);
    ::SelectObject(dc, captionFont);
    // The path starts after the caption's measured width and a gap, so a longer caption text moves
    // it right.
    r.left = form::currentPathLeft(r.left, scaled(layout::kFolderPanel.left + layout::kPathCaption.left),
                                   captionExtent.cx, scaled(layout::kPathCaptionGap));
    // One pixel more than the text's width, so DrawTextW does not cut its last character.
    r.right = r.left + width(shown) + 1;
    ::SetTextColor(dc, colourOf(colours_.pathText));
    ::DrawTextW(dc, toWide(shown).c_str(), -1, &r, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
}

void TMForm::drawFolderItem(const DRAWITEMSTRUCT& item)
{
    // An empty list still asks to draw its focus with itemID -1; there is no entry then.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= folders_.size())
        return;
    const form::FolderListEntry<wchar_t>& entry = folders_[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const HBRUSH selection = ::CreateSolidBrush(colourOf(colours_.selectionBackground));
    ::FillRect(item.hDC, &item.rcItem, selected ? selection : listBrush_);
    ::DeleteObject(selection);
    // Each level of depth moves the icon one indent step right.
    const int indent = item.rcItem.left + scaled(2 + layout::kFolderIndentStep * entry.level);
    const int size = scaled(12);
    // Centres the 12-pixel icon: in a 20-pixel row it starts 4 pixels down.
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - size) / 2;
    // A folder: open along the path, closed below it; in the list's own
    // colours when the system's alone are drawn.
    const COLORREF ink = colourOf(selected ? colours_.selectionText : colours_.listText);
    // Without gradients the folder is filled with the row's own background, so only its outline in
    // the text colour shows.
    const HBRUSH folder = ::CreateSolidBrush(!colours_.gradients ? colourOf(selected ? colours_.selectionBackground
                                                                                     : colours_.listBackground)
                                             : entry.alongPath   ? RGB(255, 230, 120)
                                                                 : RGB(240, 200, 80));
    const HBRUSH edge = ::CreateSolidBrush(colours_.gradients ? RGB(128, 128, 128) : ink);
    // The body starts a fifth of the size down; with size 12 it starts 2 down and the 3-pixel tab
    // overlaps its top edge by one pixel.
    RECT icon{indent, top + size / 5, indent + size, top + size};
    ::FillRect(item.hDC, &icon, folder);
    ::FrameRect(item.hDC, &icon, edge);
    // Its tab, on the folder's top left.
    RECT tab{indent, top, indent + size / 2, top + size / 5 + 1};
    ::FillRect(item.hDC, &tab, folder);
    ::FrameRect(item.hDC, &tab, edge);
    ::DeleteObject(folder);
    ::DeleteObject(edge);
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, ink);
    RECT text = item.rcItem;
    text.left = indent + size + scaled(4);
    ::DrawTextW(item.hDC, entry.name.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The focus always shows, before any key as well.
    if ((item.itemState & ODS_FOCUS) != 0)
        ::DrawFocusRect(item.hDC, &item.rcItem);
}

void TMForm::showReport(const std::vector<form::ReportEntry>& entries)
{
    report_->show(entries, windowFont_, dpi_);
}

void TMForm::focus(form::Control control) { ::SetFocus(controls()[control]); }

// On a folder that cannot be read it answers false and changes nothing, neither list nor current
// folder.
bool TMForm::fillFolderList(const std::wstring& folder)
{
    const std::optional<std::vector<std::wstring>> names = subfolders(folder);
    if (!names)
        return false;
    // Windows takes a current folder past MAX_PATH only where long paths
    // are allowed; the list, and the runs, go by the folder shown, and
    // nothing of the window needs the current folder to follow.
    ::SetCurrentDirectoryW(folder.c_str());
    // Built before the list is refilled; the row indexes of the list box are indexes into
    // folders_.
    folders_ = form::folderListEntries<wchar_t>(folder, form::PathStyle::Windows, *names);
    currentFolder_ = folder;
    ::SendMessageW(Directorios, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(Directorios, LB_RESETCONTENT, 0, 0);
    // The row marked current is selected; the first row if none is.
    int current = 0;
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        ::SendMessageW(Directorios, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folders_[i].name.c_str()));
        if (folders_[i].current)
            current = static_cast<int>(i);
    }
    ::SendMessageW(Directorios, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    ::SendMessageW(Directorios, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(Directorios, nullptr, TRUE);
    // The drive list follows the folder just opened.
    showDriveOfCurrentFolder();
    ::InvalidateRect(window_, nullptr, FALSE);
    return true;
}

std::optional<std::size_t> TMForm::driveOfCurrentFolder() const
{
    std::vector<std::wstring> roots;
    for (const Drive& drive : drives_)
        roots.push_back(drive.root);
    return form::driveHolding<wchar_t>(currentFolder_, roots, form::PathStyle::Windows);
}

void TMForm::showDriveOfCurrentFolder()
{
    if (const std::optional<std::size_t> drive = driveOfCurrentFolder())
        ::SendMessageW(Unidades, CB_SETCURSEL, *drive, 0);
}

// A folder that cannot be read is reported through the logic, which words the message.
void TMForm::openFolder(const std::wstring& folder)
{
    if (!fillFolderList(folder))
        logic_.folderUnreadable(fromWide(folder));
}

void TMForm::openSelectedFolder()
{
    const LRESULT selected = ::SendMessageW(Directorios, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 with nothing selected; then nothing opens.
    if (selected >= 0 && static_cast<std::size_t>(selected) < folders_.size())
        openFolder(folders_[static_cast<std::size_t>(selected)].path);
}

void TMForm::fillDriveList()
{
    drives_ = systemDrives();
    ::SendMessageW(Unidades, CB_RESETCONTENT, 0, 0);
    for (const Drive& drive : drives_)
        ::SendMessageW(Unidades, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.shown.c_str()));
}

void TMForm::chooseDrive()
{
    const LRESULT chosen = ::SendMessageW(Unidades, CB_GETCURSEL, 0, 0);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= drives_.size())
        return;
    // Choosing the drive already shown keeps the folder open on it.
    if (driveOfCurrentFolder() == static_cast<std::size_t>(chosen))
        return;
    const Drive& drive = drives_[static_cast<std::size_t>(chosen)];
    // No system box is shown for a drive that is not ready; the old mode is put back before the
    // logic reports the failure.
    const UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const std::wstring folder = currentFolderOfDrive(drive.root);
    const bool opened = fillFolderList(folder);
    ::SetErrorMode(oldMode);
    if (!opened)
        logic_.driveUnreadable(fromWide(drive.root));
}

// The other half's button is hidden and the shown half's panel takes the whole top band through
// exportPanelBox or importPanelBox.
void TMForm::showOnlyHalf(form::VisibleHalf half)
{
    half_ = half;
    ::ShowWindow(half == form::VisibleHalf::Importar ? BExportar : BImportar, SW_HIDE);
    placeControls();
    ::InvalidateRect(window_, nullptr, FALSE);
}

void TMForm::setDirectionButtonsEnabled(bool enabled)
{
    ::EnableWindow(BExportar, enabled);
    ::EnableWindow(BImportar, enabled);
}

// Tests the button's own WS_VISIBLE style, not IsWindowVisible, so the answer holds even while the
// window itself is hidden.
bool TMForm::isShownAndEnabled(form::Control button) const
{
    const HWND control = buttonOf(button);
    return control != nullptr && (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0 &&
           ::IsWindowEnabled(control);
}

void TMForm::click(form::Control button)
{
    // What a click yields, once the key that asked for it is handled (a
    // click of the button itself would hold the mouse for the whole run).
    const HWND control = buttonOf(button);
    // Posted rather than sent, so the run starts after the key message that asked for it is
    // finished.
    if (control != nullptr && ::IsWindowEnabled(control))
        ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), BN_CLICKED),
                       reinterpret_cast<LPARAM>(control));
}

void TMForm::showMessage(const std::string& text)
{
    // While being destroyed the window cannot own a box, so the box is shown without owner;
    // showError and confirm do the same.
    showMessageBox(destroying_ ? nullptr : window_, BoxKind::Information, text);
}

void TMForm::showError(const std::string& text)
{
    showMessageBox(destroying_ ? nullptr : window_, BoxKind::Error, text);
}

bool TMForm::confirm(const std::string& text)
{
    return showMessageBox(destroying_ ? nullptr : window_, BoxKind::Question, text);
}

// Keyboard requests come with -1,-1 and are placed at the report list's own menu point.
void TMForm::showReportMenu(LPARAM screenPoint)
{
    POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    if (at.x == -1 && at.y == -1)
        at = report_->menuPoint();
    const HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING | (logic_.canRestore() ? MF_ENABLED : MF_GRAYED), kRestoreCommand,
                  toWide(form::messages::kRestoreMenuText).c_str());
    // TPM_RETURNCMD makes the choice the return value instead of a WM_COMMAND; it is 0 when the
    // menu is dismissed.
    const int chosen = static_cast<int>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                                         at.y, 0, window_, nullptr));
    ::DestroyMenu(menu);
    if (chosen == kRestoreCommand)
        logic_.restoreRequested();
}

void TMForm::setBusy(bool busy)
{
    // The cursor changes at once; WM_SETCURSOR keeps it while busy_ stays set.
    busy_ = busy;
    ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

// Without caption or border, the window's size is its client size.
void TMForm::dropFrame()
{
    ::SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
    ::SetWindowLongPtrW(window_, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
    ::SetWindowPos(window_, nullptr, 0, 0, scaled(layout::kClientWidth), scaled(layout::kClientHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The parent's handle comes as 32 bits and is widened to a pointer; left and top are design
// pixels, scaled here.
bool TMForm::dockInto(std::uint32_t handle, int left, int top)
{
    const HWND parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    if (!::IsWindow(parent))
        return false;
    // The old style is kept so a refused SetParent can put it back.
    const LONG_PTR frameless = ::GetWindowLongPtrW(window_, GWL_STYLE);
    ::SetWindowLongPtrW(window_, GWL_STYLE, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // Windows refuses to make a window the child of one of another DPI
    // awareness; the window was made with its parent's (dpi_awareness.h).
    // Refused all the same, it stays a frameless window on its own.
    if (::SetParent(window_, parent) == nullptr) {
        ::SetWindowLongPtrW(window_, GWL_STYLE, frameless);
        ::SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        // SWP_FRAMECHANGED applies the restored style, leaving a frameless window of its own.
        return false;
    }
    ::SetWindowPos(window_, HWND_TOP, scaled(left), scaled(top), scaled(layout::kClientWidth),
                   scaled(layout::kClientHeight), SWP_FRAMECHANGED | SWP_NOACTIVATE);
    return true;
}

void TMForm::moveTo(int left, int top)
{
    ::SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMForm::closeWindow() { ::SendMessageW(window_, WM_CLOSE, 0, 0); }

void TMForm::endProgram()
{
    // Set first, so WM_DESTROY knows this end was asked for here; once the window is already
    // going, only the message loop is ended.
    ending_ = true;
    if (window_ != nullptr && !destroying_)
        ::DestroyWindow(window_);  // WM_DESTROY ends the message loop
    else
        ::PostQuitMessage(0);
}

// Converted from the wide path the list was filled from.
std::string TMForm::currentFolder() const { return fromWide(currentFolder_); }

}  // namespace tt::win
