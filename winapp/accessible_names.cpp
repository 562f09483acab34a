/*
 * Gives chosen controls their own name, description and role for screen readers while the system
 * keeps answering everything else about them. name() subclasses a control with answerForControl
 * and hands it a heap ControlAccess holding the texts and two entries of oleacc.dll. When a screen
 * reader asks the control for its client object, answerForControl builds the system's standard
 * object, wraps it in a NamedControl and returns that. The NamedControl answers name, description
 * and role for the control itself and passes every other call to the standard object. If the
 * library or its entries are missing, controls keep the system's answers alone.
 */
#include "winapp/accessible_names.h"

#include <commctrl.h>
#include <oleacc.h>

#include <new>

namespace tt::win {

namespace {

using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

// RemoveWindowSubclass needs the same procedure and id that SetWindowSubclass was given, so both
// calls use this one constant.
constexpr UINT_PTR kSubclassId = 0x7454;  // the window's own

// What one control says of itself, and the library's two entries.
struct ControlAccess {
    std::wstring name;
    std::wstring description;
    long role = 0;
    CreateStdAccessibleObjectFunction createStandard = nullptr;
    LresultFromObjectFunction resultFromObject = nullptr;
};

// Only CHILDID_SELF held as VT_I4 means the control itself; any other child, such as an item of a
// list, stays with the standard object.
bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// An empty text gives S_FALSE with a null BSTR, the IAccessible way of saying there is no value; a
// failed allocation gives E_OUTOFMEMORY.
HRESULT textOf(const std::wstring& text, BSTR* result)
{
    if (result == nullptr)
        return E_INVALIDARG;
    *result = nullptr;
    if (text.empty())
        return S_FALSE;
    *result = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The system's accessible object of a control, with the control's own name,
// description and role; everything else, its children and their states
// among it, is the system's.
class NamedControl : public IAccessible {
public:
    // A copy of what the control says: a screen reader may hold the object
    // longer than the control lives.
    NamedControl(IAccessible* standard, const ControlAccess& access) : standard_(standard), access_(access) {}
    NamedControl(const NamedControl&) = delete;
    NamedControl& operator=(const NamedControl&) = delete;

    // IDispatch and IAccessible both lead to this wrapper; the two interfaces forwarded below come
    // from the standard object, which counts its own reference for them.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Which window the object stands for, and its children one by one:
        // the system's answers, about the same control.
        if (riid == __uuidof(IOleWindow) || riid == __uuidof(IEnumVARIANT))
            return standard_->QueryInterface(riid, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
    // At zero the wrapper also releases the standard object, whose reference it took over in the
    // constructor.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return isSelf(child) ? textOf(access_.name, name) : standard_->get_accName(child, name);
    }
    // An empty description falls back to the system's own, whereas an empty name is reported as no
    // name through textOf.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return isSelf(child) && !access_.description.empty() ? textOf(access_.description, description)
                                                            : standard_->get_accDescription(child, description);
    }
    // A null role pointer is passed on, so the standard object reports the error.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!isSelf(child) || role == nullptr)
            return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = access_.role;
        return S_OK;
    }

    // The rest as the system answers it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override
    {
        return standard_->GetIDsOfNames(riid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* wrong) override
    {
        return standard_->Invoke(id, riid, locale, flags, parameters, result, exception, wrong);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override
    {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    // Private so that only Release can end the object; it must always be made with new.
    virtual ~NamedControl() = default;

    // Starts at one, the reference held by whoever made it with new.
    LONG references_ = 1;
    IAccessible* standard_;
    const ControlAccess access_;
};

LRESULT CALLBACK answerForControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR data)
{
    // The ControlAccess that name() handed to SetWindowSubclass for this control.
    auto* access = reinterpret_cast<ControlAccess*>(data);
    switch (message) {
    case WM_GETOBJECT:
        // Only the client object is replaced; OBJID_WINDOW and other requests go to the control's
        // usual handling. Both sides are cast to LONG because OBJID_CLIENT is negative and lParam
        // is wider on 64-bit Windows.
        if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
            IAccessible* standard = nullptr;
            // The same object the control would give without the subclass; the wrapper borrows all
            // its other answers from it.
            if (SUCCEEDED(access->createStandard(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&standard)))) {
                // nothrow keeps an exception out of the window procedure; on failure the standard
                // object is released and the message goes on to the default handling.
                auto* named = new (std::nothrow) NamedControl(standard, *access);
                if (named == nullptr) {
                    standard->Release();
                    break;
                }
                // LresultFromObject takes its own reference for the caller, so dropping the first
                // reference below leaves the wrapper alive only as long as the screen reader holds
                // it.
                const LRESULT result = access->resultFromObject(__uuidof(IAccessible), wParam, named);
                named->Release();
                return result;
            }
        }
        break;
    // The control's last message: the subclass is removed and its ControlAccess freed, while
    // wrappers still held keep their own copies of the texts.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(control, answerForControl, kSubclassId);
        delete access;
        break;
    default:
        break;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

// library_ stays null when the load fails, and name() then does nothing.
AccessibleNames::AccessibleNames()
    // From the system folder only, never from beside the program. Never
    // freed: a screen reader may hold an object of the library's until the
    // program ends.
    : library_(::LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
{
}

void AccessibleNames::name(HWND control, const std::wstring& name, const std::wstring& description, long role)
{
    if (library_ == nullptr)
        return;
    // Each control gets its own ControlAccess, so each subclass can free its copy independently of
    // the others.
    auto* access = new ControlAccess{
        name, description, role,
        reinterpret_cast<CreateStdAccessibleObjectFunction>(
            reinterpret_cast<void*>(::GetProcAddress(library_, "CreateStdAccessibleObject"))),
        reinterpret_cast<LresultFromObjectFunction>(
            reinterpret_cast<void*>(::GetProcAddress(library_, "LresultFromObject")))};
    // When an entry is missing or the subclass cannot be set, nothing else holds the
    // ControlAccess, so it is freed here; otherwise the subclass owns it.
    if (access->createStandard == nullptr || access->resultFromObject == nullptr ||
        !::SetWindowSubclass(control, answerForControl, kSubclassId, reinterpret_cast<DWORD_PTR>(access)))
        delete access;
}

}  // namespace tt::win
