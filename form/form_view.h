#pragma once
// What the form's logic asks of the window that shows it. Each face of the
// window (Qt on Linux, Win32 on Windows) implements this and makes no
// decision of its own: it reports clicks, keys and closes to FormLogic and
// carries out what FormLogic tells it here.
#include "form/launch_mode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tt::form {

// The controls that take the keyboard focus, by their names in the design;
// the help button, which the design numbers (Button1), by what it is.
enum class Control {
    BExportar,    // the GEPA-to-Vestrano button
    BImportar,    // the Vestrano-to-GEPA button
    BClose,
    HelpButton,   // Button1
    Directorios,  // the folder list
    Unidades,     // the drive list
    ReportList,   // the report of a finished run (not in the original design)
};

// The controls in the order in which Tab moves the focus: the design's, then
// the report list, shown only once a run has finished.
inline constexpr Control kTabOrder[] = {Control::BExportar,   Control::BImportar, Control::BClose,
                                        Control::Directorios, Control::Unidades,  Control::HelpButton,
                                        Control::ReportList};

// Whether the control is a push button: it takes its own Enter, and Alt with
// the letter its text underlines.
constexpr bool isPushButton(Control control)
{
    return control != Control::Directorios && control != Control::Unidades && control != Control::ReportList;
}

// What a face keeps for each control (its widget, its window handle).
template <typename Part>
struct ControlParts {
    Part BExportar;
    Part BImportar;
    Part BClose;
    Part helpButton;
    Part Directorios;
    Part Unidades;
    Part reportList;

    const Part& operator[](Control control) const
    {
        switch (control) {
        case Control::BExportar:
            return BExportar;
        case Control::BImportar:
            return BImportar;
        case Control::BClose:
            return BClose;
        case Control::HelpButton:
            return helpButton;
        case Control::Directorios:
            return Directorios;
        case Control::Unidades:
            return Unidades;
        case Control::ReportList:
            break;
        }
        return reportList;
    }

    // The first control, in tab order, whose part `isIt` accepts.
    template <typename Predicate>
    std::optional<Control> find(Predicate isIt) const
    {
        for (Control control : kTabOrder)
            if (isIt((*this)[control]))
                return control;
        return std::nullopt;
    }
};

// One entry of the list that reports a finished run: a table written with
// its records, a note, or a warning that the user should look at.
struct ReportEntry {
    enum class Kind { Table, Note, Warning };
    Kind kind = Kind::Table;
    std::string text;    // Windows-1252, one line
    std::string detail;  // one line that details it (the first codes), or empty

    bool operator==(const ReportEntry&) const = default;
};

class FormView {
public:
    virtual ~FormView() = default;

    // Hides the other half of the top band; the half named fills the band.
    virtual void showOnlyHalf(VisibleHalf half) = 0;
    // Enables or disables both direction buttons.
    virtual void setDirectionButtonsEnabled(bool enabled) = 0;
    // Whether a push button is shown and enabled now.
    virtual bool isShownAndEnabled(Control button) const = 0;
    // Clicks a control as the user would (only push buttons are asked).
    virtual void click(Control button) = 0;

    // A modal message box titled "transTalenoGepa" with one button
    // "Aceptar"; returns when it is closed. Text in Windows-1252.
    virtual void showMessage(const std::string& text) = 0;
    // The same with the error icon.
    virtual void showError(const std::string& text) = 0;
    // A modal question box with the same caption and two buttons,
    // "Aceptar" and "Cancelar"; true when "Aceptar" closed it.
    virtual bool confirm(const std::string& text) = 0;
    // The hourglass over the whole application, on or off.
    virtual void setBusy(bool busy) = 0;
    // The report of the run just finished (warnings, notes, then the tables
    // written), as a read-only list in the free area right of the folder
    // list, each entry whole (report_lines.h); before any run there is none.
    // The list is a tab stop. A double click on an entry, or Enter in the
    // list, calls FormLogic::reportEntryOpened with the entry's index.
    virtual void showReport(const std::vector<ReportEntry>& entries) = 0;
    // The report list has a context menu with one entry, messages::kRestoreMenuText,
    // enabled as FormLogic::canRestore() says; choosing it calls
    // FormLogic::restoreRequested(). The right button opens it, and, with the
    // focus on the list, the menu key and Shift+F10.

    // Gives the keyboard focus to a control that is shown.
    virtual void focus(Control control) = 0;

    // No caption bar and no frame from now on.
    virtual void dropFrame() = 0;
    // Makes the window a child of the foreign window `handle`, at
    // (left, top) in its client area. False, with nothing changed, when no
    // such window exists.
    virtual bool dockInto(std::uint32_t handle, int left, int top) = 0;
    // Moves the top-level window to (left, top) on the screen.
    virtual void moveTo(int left, int top) = 0;

    // Asks the window to close; the face answers with
    // FormLogic::closeRequested, which may refuse.
    virtual void closeWindow() = 0;
    // The window is closed (or its parent is gone): the program ends.
    virtual void endProgram() = 0;

    // The current folder of the folder list, as the file functions take it.
    virtual std::string currentFolder() const = 0;
    // The drive list selects the drive of that folder again.
    virtual void showDriveOfCurrentFolder() = 0;
};

}  // namespace tt::form
