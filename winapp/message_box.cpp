#include "winapp/message_box.h"

#include "form/application_title.h"
#include "platform/wide_text.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tt::win {

namespace {

constexpr int kIconId = 100;
constexpr int kTextId = 101;

constexpr UINT_PTR kCopySubclassId = 0x7455;

struct BoxContent {
    BoxKind kind;
    std::wstring text;  // with Windows' line ends, as the edit control shows them
    HFONT font = nullptr;
};

// "\r\n" for each "\n": an edit control breaks lines there only.
std::wstring withWindowsLineEnds(const std::wstring& text)
{
    std::wstring result;
    for (wchar_t c : text) {
        if (c == L'\n' && (result.empty() || result.back() != L'\r'))
            result += L'\r';
        result += c;
    }
    return result;
}

// The box's whole text on the clipboard, as Windows' own message boxes do
// with Ctrl+C.
void copyText(HWND box, const std::wstring& text)
{
    if (!::OpenClipboard(box))
        return;
    ::EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
        ::GlobalUnlock(memory);
        if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
}

// Ctrl+C on a button of the box: its whole text.
LRESULT CALLBACK copyOnCtrlC(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_KEYDOWN && wParam == 'C' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        copyText(::GetParent(button), reinterpret_cast<const BoxContent*>(data)->text);
        return 0;
    }
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(button, copyOnCtrlC, kCopySubclassId);
    return ::DefSubclassProc(button, message, wParam, lParam);
}

// A dialog template of three items (four for a question), placed properly once the dialog knows
// its font and the text's size (WM_INITDIALOG).
std::vector<WORD> dialogTemplate(bool question)
{
    std::vector<WORD> words;
    auto align = [&words] {
        if (words.size() % 2 != 0)
            words.push_back(0);
    };
    auto add32 = [&words](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    auto addText = [&words](const wchar_t* text) {
        for (; *text != 0; ++text)
            words.push_back(static_cast<WORD>(*text));
        words.push_back(0);
    };
    auto addItem = [&](DWORD style, WORD id, WORD windowClass, const wchar_t* text) {
        align();
        add32(style | WS_CHILD | WS_VISIBLE);
        add32(0);
        for (int i = 0; i < 4; ++i)
            words.push_back(0);  // x, y, cx, cy: set in WM_INITDIALOG
        words.push_back(id);
        words.push_back(0xFFFF);
        words.push_back(windowClass);
        addText(text);
        words.push_back(0);  // no creation data
    };
    add32(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    add32(0);
    words.push_back(question ? 4 : 3);  // items
    for (int i = 0; i < 4; ++i)
        words.push_back(0);
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    addText(toWide(form::kApplicationTitle).c_str());
    words.push_back(8);
    addText(L"MS Shell Dlg");
    addItem(SS_ICON, kIconId, 0x0082, L"");
    // The text in a read-only edit control: it can be selected and copied,
    // and a screen reader reads it as the box's text.
    addItem(ES_MULTILINE | ES_READONLY | WS_TABSTOP, kTextId, 0x0081, L"");
    addItem(BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 0x0080, L"Aceptar");
    if (question)
        addItem(BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 0x0080, L"Cancelar");
    return words;
}

int scaled(HWND window, int pixels) { return MulDiv(pixels, static_cast<int>(::GetDpiForWindow(window)), 96); }

void layOut(HWND box, const BoxContent& content)
{
    const HWND icon = ::GetDlgItem(box, kIconId);
    const HWND text = ::GetDlgItem(box, kTextId);
    const HWND button = ::GetDlgItem(box, IDOK);
    const int margin = scaled(box, 12);
    const int iconSize = content.kind == BoxKind::Error ? ::GetSystemMetricsForDpi(SM_CXICON, ::GetDpiForWindow(box)) : 0;
    if (iconSize > 0)
        ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_ERROR)), 0);
    else
        ::ShowWindow(icon, SW_HIDE);
    ::SendMessageW(text, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    ::SetWindowTextW(text, content.text.c_str());

    // The text's size in the dialog's font, wrapped at a third of the screen
    // as the edit control wraps it.
    const HDC dc = ::GetDC(text);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)));
    RECT measured{0, 0, ::GetSystemMetrics(SM_CXSCREEN) / 3, 0};
    ::DrawTextW(dc, content.text.c_str(), -1, &measured,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL);
    ::SelectObject(dc, old);
    ::ReleaseDC(text, dc);

    const int buttonWidth = scaled(box, 75);
    const int buttonHeight = scaled(box, 23);
    const int textLeft = margin + (iconSize > 0 ? iconSize + margin : 0);
    const int textHeight = std::max<int>(measured.bottom, iconSize);
    const HWND cancel = ::GetDlgItem(box, IDCANCEL);
    const int buttons = cancel != nullptr ? 2 : 1;
    const int buttonsWidth = buttons * buttonWidth + (buttons - 1) * margin;
    const int clientWidth = std::max<int>(textLeft + measured.right + margin, buttonsWidth + 2 * margin);
    const int clientHeight = margin + textHeight + margin + buttonHeight + margin;
    ::MoveWindow(icon, margin, margin, iconSize, iconSize, FALSE);
    // One pixel to spare: an edit control may break a line that DrawText
    // just fits.
    ::MoveWindow(text, textLeft, margin + (textHeight - measured.bottom) / 2, measured.right + 1, measured.bottom,
                 FALSE);
    const int buttonsLeft = (clientWidth - buttonsWidth) / 2;
    ::MoveWindow(button, buttonsLeft, margin + textHeight + margin, buttonWidth, buttonHeight, FALSE);
    if (cancel != nullptr)
        ::MoveWindow(cancel, buttonsLeft + buttonWidth + margin, margin + textHeight + margin, buttonWidth,
                     buttonHeight, FALSE);

    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                               static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_EXSTYLE)), ::GetDpiForWindow(box));
    // Centred on the screen's work area.
    MONITORINFO monitor{sizeof monitor, {}, {}, 0};
    ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const RECT& area = monitor.rcWork;
    ::SetWindowPos(box, HWND_TOP, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, width, height, SWP_NOZORDER);
    ::SetForegroundWindow(box);
}

INT_PTR CALLBACK boxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto& content = *reinterpret_cast<const BoxContent*>(lParam);
        layOut(box, content);
        for (int button : {IDOK, IDCANCEL})
            if (const HWND control = ::GetDlgItem(box, button))
                ::SetWindowSubclass(control, copyOnCtrlC, kCopySubclassId, reinterpret_cast<DWORD_PTR>(&content));
        // A question waits on "Cancelar": Enter alone changes nothing.
        const HWND cancel = ::GetDlgItem(box, IDCANCEL);
        if (cancel != nullptr)
            ::SendMessageW(box, DM_SETDEFID, IDCANCEL, 0);
        ::SetFocus(cancel != nullptr ? cancel : ::GetDlgItem(box, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // Escape or the close box of a box with one button is its "Aceptar".
            const bool question = ::GetDlgItem(box, IDCANCEL) != nullptr;
            ::EndDialog(box, question ? LOWORD(wParam) : IDOK);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

bool showMessageBox(HWND window, BoxKind kind, const std::string& text)
{
    const BoxContent content{kind, withWindowsLineEnds(toWide(text))};
    const std::vector<WORD> words = dialogTemplate(kind == BoxKind::Question);
    // A top-level window owns its box, which the dialog manager disables
    // meanwhile. A docked window (a child of another program's window)
    // cannot own it: it is disabled here instead.
    const bool docked = window != nullptr && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0;
    const HWND owner = docked ? nullptr : window;
    const bool disable = docked && ::IsWindowEnabled(window);
    // The control that has the focus has it again once the box is gone:
    // a docked window is no active window that the system gives it back to.
    const HWND focus = ::GetFocus();
    if (disable)
        ::EnableWindow(window, FALSE);
    const INT_PTR answer = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                                                     reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                                                     boxProcedure, reinterpret_cast<LPARAM>(&content));
    if (disable)
        ::EnableWindow(window, TRUE);
    if (window != nullptr && focus != nullptr && ::IsWindow(focus) && ::IsChild(window, focus))
        ::SetFocus(focus);
    return answer == IDOK;
}

}  // namespace tt::win
