// A stand-in for Vestrano on Windows, and the test's hands inside Wine. It
// opens a window of its own, starts TransTalenoGEPA.exe with a mode word
// and that window's handle, and reports on stdout, one line each, what it
// finds and what happens:
//
//   dock_host [--unaware] PROGRAM MODE ACTION [KEYS...]
//
// "parent", "position", "client", "style", "dpi", "awareness" of the docked
// window; then ACTION:
//   alt-s     the keys Alt+S to the docked window;
//   run       a click on its direction button, each message box answered
//             with its "Aceptar" ("box: TEXT");
//   run-keys  the same click, each box answered with the next KEYS (keys as
//             --keys takes them, blank-separated in one argument), as the
//             keyboard would: Return for its default button; "-" leaves the
//             box to someone else and waits for it to close;
//   destroy   the host's window destroyed;
// and "exit N" with the program's exit code. --unaware makes the host a
// program unaware of DPI, as Vestrano is; else it is aware per monitor.
// Every wait is for a condition, given up after a generous time
// ("timeout: WHAT").
//
//   dock_host --lists     what the standalone window's folder and drive
//                         lists hold;
//   dock_host --answer    answers its next message box ("box: TEXT");
//   dock_host --box       waits for its next message box and reports its
//                         text, leaving it open;
//   dock_host --no-box    waits until no box of it is open;
//   dock_host --menu      waits for a pop-up menu ("menu shown") and reports
//                         its entries where it can ("menu: TEXT", with
//                         "(disabled)" after one that is);
//   dock_host --keys K... the keys to the program's active window, once it
//                         has one, as the keyboard sends them (SendInput): "Return",
//                         "shift+F10", "ctrl+c", "apps"...; Wine's own input,
//                         which reaches its dialog boxes, where X keys
//                         without a window manager do not always;
//   dock_host --clipboard the text on the clipboard ("clipboard: TEXT").
//   dock_host --open NAME  opens the entry NAME of its folder list, as a
//                         double click does ("opened NAME", or "no entry").
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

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
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(length > 0 ? static_cast<std::size_t>(length) : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

// A text on one line: each line end (\r\n, \n) a blank.
std::string oneLine(std::wstring text)
{
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        shown += text[i] == L'\n' || text[i] == L'\r' ? L' ' : text[i];
    }
    return narrow(shown.c_str());
}

// The message box of the program, if one is open; of any program when
// `process` is 0. With `hidden`, also one that is closing: hidden, not yet
// destroyed.
HWND openBox(DWORD process, bool hidden = false)
{
    HWND found = nullptr;
    for (HWND box = ::FindWindowW(nullptr, L"transTalenoGepa"); box != nullptr;
         box = ::FindWindowExW(nullptr, box, nullptr, L"transTalenoGepa")) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(box, &owner);
        if ((process == 0 || owner == process) && (hidden || ::IsWindowVisible(box)))
            found = box;
    }
    return found;
}

std::wstring boxText(HWND box)
{
    wchar_t text[4096] = L"";
    ::GetDlgItemTextW(box, 101, text, 4096);
    return text;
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

// A key by its name: a letter or digit, or one of these.
WORD keyNamed(const std::wstring& name)
{
    struct Named {
        const wchar_t* name;
        WORD key;
    };
    static const Named names[] = {
        {L"return", VK_RETURN}, {L"escape", VK_ESCAPE}, {L"tab", VK_TAB},     {L"space", VK_SPACE},
        {L"up", VK_UP},         {L"down", VK_DOWN},     {L"left", VK_LEFT},   {L"right", VK_RIGHT},
        {L"home", VK_HOME},     {L"end", VK_END},       {L"f1", VK_F1},       {L"f10", VK_F10},
        {L"apps", VK_APPS},     {L"shift", VK_SHIFT},   {L"ctrl", VK_CONTROL}, {L"alt", VK_MENU},
    };
    std::wstring lower;
    for (wchar_t c : name)
        lower += static_cast<wchar_t>(std::towlower(c));
    for (const Named& named : names)
        if (lower == named.name)
            return named.key;
    return lower.size() == 1 ? static_cast<WORD>(std::towupper(lower[0])) : 0;
}

// One chord ("shift+F10"): its keys down in order, then up in reverse.
bool sendChord(const std::wstring& chord)
{
    std::vector<WORD> keys;
    for (std::size_t at = 0; at <= chord.size();) {
        std::size_t plus = chord.find(L'+', at);
        if (plus == std::wstring::npos)
            plus = chord.size();
        const WORD key = keyNamed(chord.substr(at, plus - at));
        if (key == 0) {
            report("unknown key: %s", narrow(chord.c_str()).c_str());
            return false;
        }
        keys.push_back(key);
        at = plus + 1;
    }
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

// Blank-separated chords.
bool sendKeys(const std::wstring& keys)
{
    for (std::size_t at = 0; at < keys.size();) {
        std::size_t blank = keys.find(L' ', at);
        if (blank == std::wstring::npos)
            blank = keys.size();
        if (blank > at && !sendChord(keys.substr(at, blank - at)))
            return false;
        at = blank + 1;
    }
    return true;
}

// Waits for a box of the program, reports its text ("box: TEXT") and
// answers it with `keys`, or presses its "Aceptar" when there are none;
// false when `ended` came first or nothing came.
bool answerBox(DWORD process, const std::function<bool()>& ended, const std::wstring& keys = L"")
{
    HWND box = nullptr;
    if (!waitFor([&] { return ended() || (box = openBox(process)) != nullptr; }, "a box or the end") || box == nullptr)
        return false;
    report("box: %s", oneLine(boxText(box)).c_str());
    if (keys.empty()) {
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    } else if (keys != L"-") {
        // Keys reach the box once it is the active window with its focus set.
        if (!waitFor([&] { return ended() || ::GetForegroundWindow() == box; }, "the box active"))
            return false;
        sendKeys(keys);
    }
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

int reportOpenBox()
{
    HWND box = nullptr;
    if (!waitFor([&] { return (box = openBox(0)) != nullptr; }, "a box"))
        return 1;
    report("box: %s", oneLine(boxText(box)).c_str());
    return 0;
}

// No box at all, not even one closing: the keys after it go to the window.
int waitNoBox() { return waitFor([] { return openBox(0, true) == nullptr; }, "no box") ? 0 : 1; }

int reportMenu()
{
    HWND popup = nullptr;
    const auto shown = [&] {
        popup = ::FindWindowW(L"#32768", nullptr);
        return popup != nullptr && ::IsWindowVisible(popup);
    };
    if (!waitFor(shown, "a menu"))
        return 1;
    report("menu shown");
    // Wine keeps a menu in the process that made it: its entries are read
    // from here on Windows only.
    const HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = L"";
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        const bool disabled = (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) != 0;
        report("menu: %s%s", narrow(text).c_str(), disabled ? " (disabled)" : "");
    }
    return 0;
}

int reportClipboard()
{
    std::wstring text;
    if (::OpenClipboard(nullptr)) {
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    report("clipboard: %s", oneLine(text).c_str());
    return 0;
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
    const std::wstring first = argc > 1 ? argv[1] : L"";
    if (argc == 2 && first == L"--lists")
        return reportLists();
    if (argc == 3 && first == L"--open")
        return openListedFolder(argv[2]);
    if (argc == 2 && first == L"--answer")
        return answerStandaloneBox();
    if (argc == 2 && first == L"--box")
        return reportOpenBox();
    if (argc == 2 && first == L"--no-box")
        return waitNoBox();
    if (argc == 2 && first == L"--menu")
        return reportMenu();
    if (argc == 2 && first == L"--clipboard")
        return reportClipboard();
    if (first == L"--keys") {
        // For the program: once one of its windows is the active one, and
        // while one of its boxes is open, once that box is: a box shown a
        // moment ago may not be active yet, and keys sent then would go to
        // the window under it.
        const auto programActive = [] {
            const HWND active = ::GetForegroundWindow();
            if (!::IsWindowVisible(active))
                return false;
            wchar_t windowClass[64] = L"";
            wchar_t title[64] = L"";
            ::GetClassNameW(active, windowClass, 64);
            ::GetWindowTextW(active, title, 64);
            const bool program = std::wstring(windowClass) == L"TransTalenoGEPA" || std::wstring(title) == L"transTalenoGepa";
            const HWND box = openBox(0);
            wchar_t boxClass[64] = L"";
            if (box != nullptr)
                ::GetClassNameW(box, boxClass, 64);
            const bool boxOpen = box != nullptr && std::wstring(boxClass) != L"TransTalenoGEPA";
            return program && (!boxOpen || active == box);
        };
        if (!waitFor(programActive, "the program's window active"))
            return 1;
        for (int i = 2; i < argc; ++i)
            if (!sendKeys(argv[i]))
                return 1;
        return 0;
    }
    int next = 1;
    if (first == L"--unaware") {
        ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_UNAWARE);
        ++next;
    } else {
        ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
    if (argc - next < 3) {
        std::fprintf(stderr, "usage: dock_host [--unaware] PROGRAM MODE alt-s|run|run-keys|destroy [KEYS...]\n");
        return 64;
    }
    const std::wstring program = argv[next];
    const std::wstring mode = argv[next + 1];
    const std::wstring action = argv[next + 2];
    std::vector<std::wstring> answers(argv + next + 3, argv + argc);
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
    std::wstring command = L"\"" + program + L"\" " + mode + L" " + handle;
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
    report("dpi %u", ::GetDpiForWindow(docked));
    report("awareness %s", ::AreDpiAwarenessContextsEqual(::GetWindowDpiAwarenessContext(docked),
                                                          ::GetWindowDpiAwarenessContext(host))
                               ? "the host's"
                               : "another");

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
    } else if (action == L"run" || action == L"run-keys") {
        const HWND button = directionButton(docked);
        if (button == nullptr) {
            report("no direction button");
            return 1;
        }
        ::PostMessageW(button, BM_CLICK, 0, 0);
        // Each box answered as the user would, until the program ends.
        for (std::size_t answered = 0; !ended(); ++answered) {
            const std::wstring keys =
                action == L"run" ? L"" : answered < answers.size() ? answers[answered] : L"Return";
            if (!answerBox(process.dwProcessId, ended, keys))
                break;
        }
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
