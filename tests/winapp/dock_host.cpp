// A stand-in for Vestrano on Windows: it opens a window of its own, starts
// TransTalenoGEPA.exe with a mode word and that window's handle, and
// reports on stdout, one line each, what it finds and what happens:
//
//   dock_host PROGRAM MODE ACTION
//
// "parent", "position", "client" of the docked window; then ACTION:
//   alt-s    the keys Alt+S to the docked window;
//   run      a click on its direction button, each message box answered
//            ("box: TEXT");
//   destroy  the host's window destroyed;
// and "exit N" with the program's exit code. Every wait is for a condition,
// given up after a generous time ("timeout: WHAT").
//
//   dock_host --lists    what the standalone window's folder and drive
//                        lists hold;
//   dock_host --answer   answers its next message box ("box: TEXT");
//   dock_host --open NAME  opens the entry NAME of its folder list, as a
//                        double click does ("opened NAME", or "no entry").
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr DWORD kPatience = 60000;

void report(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Pumps the host's messages until `done` holds; false after the patience.
bool waitFor(const std::function<bool()>& done, const char* what)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > kPatience) {
            report("timeout: %s", what);
            return false;
        }
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

std::string narrow(const wchar_t* text)
{
    char buffer[1024];
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length - 1)) : std::string();
}

// The message box of the program, if one is open.
HWND openBox(DWORD process)
{
    HWND found = nullptr;
    for (HWND box = ::FindWindowW(nullptr, L"transTalenoGepa"); box != nullptr;
         box = ::FindWindowExW(nullptr, box, nullptr, L"transTalenoGepa")) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(box, &owner);
        if (owner == process && ::IsWindowVisible(box))
            found = box;
    }
    return found;
}

// The visible direction button ("Aceptar") of the docked window.
HWND directionButton(HWND docked)
{
    for (HWND button = ::FindWindowExW(docked, nullptr, L"Button", L"Aceptar"); button != nullptr;
         button = ::FindWindowExW(docked, button, L"Button", L"Aceptar"))
        if ((::GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE) != 0)
            return button;
    return nullptr;
}

// Waits for a box of the program, reports its text ("box: TEXT") and
// presses its button; false when `ended` came first or nothing came.
bool answerBox(DWORD process, const std::function<bool()>& ended)
{
    HWND box = nullptr;
    if (!waitFor([&] { return ended() || (box = openBox(process)) != nullptr; }, "a box or the end") || box == nullptr)
        return false;
    wchar_t text[1024] = L"";
    ::GetDlgItemTextW(box, 101, text, 1024);
    std::wstring shown = text;
    for (wchar_t& c : shown)
        if (c == L'\n' || c == L'\r')
            c = L' ';
    report("box: %s", narrow(shown.c_str()).c_str());
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    return waitFor([&] { return ended() || !::IsWindow(box); }, "the box closed");
}

// "dock_host --answer": answers the next box of the standalone window.
int answerStandaloneBox()
{
    HWND window = nullptr;
    if (!waitFor([&] { return (window = ::FindWindowW(L"TransTalenoGEPA", nullptr)) != nullptr; }, "the window"))
        return 1;
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return answerBox(process, [] { return false; }) ? 0 : 1;
}

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// "dock_host --lists": what the folder list and the drive list of the
// standalone window hold ("folders N", "drives N", "current NAME").
int reportLists()
{
    const HWND window = ::FindWindowW(L"TransTalenoGEPA", nullptr);
    if (window == nullptr) {
        report("no window");
        return 1;
    }
    const HWND folders = ::FindWindowExW(window, nullptr, L"ListBox", nullptr);
    const HWND drives = ::FindWindowExW(window, nullptr, L"ComboBox", nullptr);
    report("folders %ld", static_cast<long>(::SendMessageW(folders, LB_GETCOUNT, 0, 0)));
    report("drives %ld", static_cast<long>(::SendMessageW(drives, CB_GETCOUNT, 0, 0)));
    const LRESULT current = ::SendMessageW(folders, LB_GETCURSEL, 0, 0);
    wchar_t name[MAX_PATH] = L"";
    if (current >= 0 && ::SendMessageW(folders, LB_GETTEXTLEN, current, 0) < MAX_PATH)
        ::SendMessageW(folders, LB_GETTEXT, current, reinterpret_cast<LPARAM>(name));
    report("current %s", narrow(name).c_str());
    return 0;
}

// "dock_host --open NAME": selects the folder list's entry NAME and tells
// the window of a double click on it, as the list itself would.
int openListedFolder(const wchar_t* name)
{
    const HWND window = ::FindWindowW(L"TransTalenoGEPA", nullptr);
    const HWND folders = window != nullptr ? ::FindWindowExW(window, nullptr, L"ListBox", nullptr) : nullptr;
    const LRESULT entry =
        folders != nullptr ? ::SendMessageW(folders, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(name)) : LB_ERR;
    if (entry == LB_ERR) {
        report("no entry");
        return 1;
    }
    ::SendMessageW(folders, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    // Posted: a box that the opening shows must not hold this program.
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(folders), LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(folders));
    report("opened %s", narrow(name).c_str());
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wstring(argv[1]) == L"--lists")
        return reportLists();
    if (argc == 3 && std::wstring(argv[1]) == L"--open")
        return openListedFolder(argv[2]);
    if (argc == 2 && std::wstring(argv[1]) == L"--answer")
        return answerStandaloneBox();
    if (argc != 4) {
        std::fprintf(stderr, "usage: dock_host PROGRAM MODE alt-s|run|destroy\n");
        return 64;
    }
    const std::wstring action = argv[3];
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = hostProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VestranoDePrueba";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ::RegisterClassW(&windowClass);
    HWND host = ::CreateWindowExW(0, L"VestranoDePrueba", L"Vestrano de prueba", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  50, 50, 800, 400, nullptr, nullptr, windowClass.hInstance, nullptr);

    wchar_t handle[32];
    std::swprintf(handle, 32, L"%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host)));
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" " + argv[2] + L" " + handle;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        report("cannot start the program");
        return 1;
    }

    HWND docked = nullptr;
    if (!waitFor([&] { return (docked = ::FindWindowExW(host, nullptr, L"TransTalenoGEPA", nullptr)) != nullptr; },
                 "the docked window"))
        return 1;
    // Docked once the program has placed it and shown it.
    waitFor([&] { return ::IsWindowVisible(docked) != 0; }, "the docked window shown");
    report("parent %s", ::GetParent(docked) == host ? "host" : "other");
    RECT frame;
    ::GetWindowRect(docked, &frame);
    POINT origin{frame.left, frame.top};
    ::ScreenToClient(host, &origin);
    report("position %ld,%ld", origin.x, origin.y);
    RECT client;
    ::GetClientRect(docked, &client);
    report("client %ldx%ld", client.right, client.bottom);
    const LONG_PTR style = ::GetWindowLongPtrW(docked, GWL_STYLE);
    report("style %s%s", (style & WS_CHILD) ? "child" : "top-level", (style & WS_CAPTION) ? " caption" : "");

    const auto ended = [&] { return ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; };
    if (action == L"alt-s") {
        // As the keyboard would deliver them to the docked window.
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(docked, nullptr), &thread);
        const HWND focus = thread.hwndFocus;
        const HWND target = focus != nullptr && (focus == docked || ::IsChild(docked, focus)) ? focus : docked;
        report("keys to %s", target == docked ? "the docked window" : "its focused control");
        ::PostMessageW(target, WM_SYSKEYDOWN, VK_MENU, 0x20380001);
        ::PostMessageW(target, WM_SYSKEYDOWN, 'S', 0x201F0001);
        ::PostMessageW(target, WM_SYSKEYUP, 'S', 0xE01F0001);
        ::PostMessageW(target, WM_KEYUP, VK_MENU, 0xC0380001);
    } else if (action == L"run") {
        const HWND button = directionButton(docked);
        if (button == nullptr) {
            report("no direction button");
            return 1;
        }
        ::PostMessageW(button, BM_CLICK, 0, 0);
        // Each box answered as the user would, until the program ends.
        while (!ended())
            if (!answerBox(process.dwProcessId, ended))
                break;
    } else if (action == L"destroy") {
        ::DestroyWindow(host);
        host = nullptr;
    }
    if (!waitFor(ended, "the program's end"))
        return 1;
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    report("exit %lu", code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (host != nullptr)
        ::DestroyWindow(host);
    return 0;
}
