#pragma once
// What a screen reader hears of each control: its name, its role, and how
// to use it. Windows names a push button by its text, so both direction
// buttons would be "Aceptar", and a list by a label control before it,
// which this window paints instead. So each control answers the screen
// reader itself (WM_GETOBJECT): the system's own accessible object for it,
// with the name, description and role the form gives (form/
// accessible_names.h). The system's accessibility library (oleacc.dll)
// is loaded from the system folder only; without it the controls keep
// the system's names.
#include <windows.h>

#include <string>

namespace tt::win {

class AccessibleNames {
public:
    AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    // From now on `control` answers with this name, description (none when
    // empty) and role (ROLE_SYSTEM_…). Once for each control; what it says
    // goes with the control when the control is destroyed.
    void name(HWND control, const std::wstring& name, const std::wstring& description, long role);

private:
    HMODULE library_ = nullptr;
};

}  // namespace tt::win
