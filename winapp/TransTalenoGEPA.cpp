// TransTalenoGEPA.exe: the program with its one window on Windows.
#include "dbase/dbf_table_store.h"
#include "form/program_folder.h"
#include "platform/library_search.h"
#include "platform/program_folder.h"
#include "platform/working_folder.h"
#include "platform/wide_text.h"
#include "text/error.h"
#include "importar/importar_run.h"
#include "winapp/dpi_awareness.h"
#include "winapp/html_help.h"
#include "winapp/MainForm.h"
#include "winapp/message_box.h"
#include "winapp/preloaded_libraries.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The command line without the program name, as Windows-1252 bytes.
std::vector<std::string> parameters()
{
    // Element 0 is the program's own name, so the loop starts at 1; the array is one block that
    // LocalFree releases after each argument has been copied.
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i)
        result.push_back(tt::fromWide(arguments[i]));
    ::LocalFree(arguments);
    return result;
}

// A single-threaded apartment for the window's thread, while the window
// lives: what the controls tell screen readers reaches them through COM.
class ComApartment {
public:
    // The result is kept so that only a successful start, S_FALSE included, is balanced by
    // CoUninitialize.
    ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(result_))
            ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    try {
        // Runs before any other library is loaded; on failure there is no window yet, so the error
        // box has no owner and the program ends with 1.
        tt::loadLibrariesFromSystemFolderOnly();
    } catch (const std::exception& e) {
        tt::win::showMessageBox(nullptr, tt::win::BoxKind::Error, tt::errorBoxText(e.what()));
        return 1;
    }
    const tt::win::PreloadedLibraries preloaded;
    // Registers the standard control classes before the form creates its controls.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Declared before the form, so the apartment lasts until the form has been destroyed.
    const ComApartment apartment;

    const tt::form::ProgramFolder programFolder(tt::programFolder());
    // GEPA.chm is looked for beside the program.
    tt::win::HtmlHelpRequests help(tt::programFolderUtf16());
    tt::DbfTableStore store(tt::defaultWorkingFolder());
    const tt::SystemClock clock;

    const std::vector<std::string> commandLine = parameters();
    // Runs before TMForm, whose constructor creates the window, so the window starts with the
    // right DPI awareness.
    tt::win::matchDpiAwarenessOfDockingParent(commandLine);
    // The services refer to objects declared above, which outlive the form.
    tt::win::TMForm MForm(commandLine, {help, programFolder, store, clock});
    MForm.show();
    MSG message;
    // GetMessageW gives 0 on WM_QUIT and -1 on failure; both end the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The form's own keys come first, so IsDialogMessageW cannot take F1 or Enter before it;
        // IsDialogMessageW then handles Tab and the other dialog keys.
        if (MForm.takeKey(message))
            continue;
        if (MForm.handle() != nullptr && ::IsDialogMessageW(MForm.handle(), &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
