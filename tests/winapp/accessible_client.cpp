// What a screen reader is told of the window and its controls, read as a
// screen reader reads it: through AccessibleObjectFromWindow on each window
// (Microsoft Active Accessibility). One line for the window, then one per
// control in the order of the window's children:
//
//   CLASS|NAME|ROLE|ROLE TEXT|DESCRIPTION|KEYBOARD SHORTCUT
//
// accessible_client [CLASS]   the first window of that class
//                             (TransTalenoGEPA when none is given).
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string narrow(const wchar_t* text)
{
    if (text == nullptr)
        return "";
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(length > 0 ? static_cast<std::size_t>(length) : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

std::string textOf(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
{
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (FAILED((object->*get)(self, &text)) || text == nullptr)
        return "";
    const std::string result = narrow(text);
    ::SysFreeString(text);
    return result;
}

void describe(HWND window)
{
    wchar_t windowClass[64] = L"";
    ::GetClassNameW(window, windowClass, 64);
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object)))) {
        std::printf("%s|(no object)\n", narrow(windowClass).c_str());
        return;
    }
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    ::VariantInit(&role);
    object->get_accRole(self, &role);
    const long roleNumber = role.vt == VT_I4 ? role.lVal : -1;
    wchar_t roleText[64] = L"";
    if (roleNumber >= 0)
        ::GetRoleTextW(static_cast<DWORD>(roleNumber), roleText, 64);
    std::printf("%s|%s|%ld|%s|%s|%s\n", narrow(windowClass).c_str(), textOf(object, &IAccessible::get_accName).c_str(),
                roleNumber, narrow(roleText).c_str(), textOf(object, &IAccessible::get_accDescription).c_str(),
                textOf(object, &IAccessible::get_accKeyboardShortcut).c_str());
    object->Release();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HWND window = ::FindWindowW(argc > 1 ? argv[1] : L"TransTalenoGEPA", nullptr);
    if (window == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    describe(window);
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        describe(child);
    std::fflush(stdout);
    ::CoUninitialize();
    return 0;
}
