#pragma once
// Every decision of the program's one window, without a window toolkit:
// the launch modes, which half shows, the Enter rule, the runs behind the
// two direction buttons with their messages and error boxes, the run
// status and when it is written to Vestrano.ini, help, and the end of the
// program. The window's face (FormView) reports to it and obeys it.
#include "run/run_state.h"
#include "run/user_interface.h"
#include "form/form_view.h"
#include "form/help_requests.h"
#include "form/launch_mode.h"
#include "form/program_folder.h"
#include "dbase/table_store.h"
#include "importar/importar_run.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tt::form {

inline constexpr const char* kHelpFile = "GEPA.chm";

// What the form needs from outside besides its face.
struct FormServices {
    HelpRequests& help;
    const ProgramFolder& programFolder;
    TableStore& store;
    const Clock& clock;
};

class FormLogic {
public:
    FormLogic(FormView& view, const FormServices& services);
    FormLogic(const FormLogic&) = delete;
    FormLogic& operator=(const FormLogic&) = delete;

    // When the window is created, before it is first shown. `parameters`:
    // the command line without the program name, in Windows-1252. Also
    // finishes the step that a stopped run left pending in the working
    // folder (an error box says when it cannot).
    void FormCreate(const std::vector<std::string>& parameters);

    // Every close of the window, whatever asked for it. Writes the status
    // when embedded; false when the close is abandoned: the status file
    // could not be written, and the error box said why and that the next
    // close ends the program. The next close tries once more and ends the
    // program whether or not the status is written. When true, the
    // program ends.
    bool closeRequested();
    // The foreign window that the form is docked into is gone: the status
    // is written (or the error box says why not) and the program ends.
    void parentWindowGone();

    void BExportarClick();
    void BImportarClick();
    void BCloseClick();
    void helpButtonClick();  // Button1Click in the design: the help's contents
    void helpKeyPressed();   // F1 anywhere in the window: help context 3

    // Whether the working folder holds a backup of replaced tables, for the
    // report list's context menu.
    bool canRestore() const;
    // "Restaurar las tablas anteriores…": a box that names the newest backup
    // asks first; then the backup is put back as transtaleno-cli restaurar
    // does, and the report list shows what was restored.
    void restoreRequested();
    // An entry of the report list opened (a double click, or Enter in the
    // list): a box shows it whole.
    void reportEntryOpened(std::size_t entry);

    // Enter pressed with the focus on `focused`: the control to click, or
    // none when the focused control takes the key itself (the lists: the
    // folder list opens its folder, the report list its entry).
    std::optional<Control> controlForEnter(Control focused) const;
    // Enter pressed: clicks the control that takes it; false when the
    // focused control should act on the key itself.
    bool enterPressed(Control focused);
    // Whether Space opens what is highlighted in the focused control: the
    // folder list its folder (Enter there clicks a direction button while
    // one is enabled), the report list its entry.
    static bool spaceOpens(Control focused)
    {
        return focused == Control::Directorios || focused == Control::ReportList;
    }

    // The control with the focus when the window first shows: the direction
    // button of the half shown, the export one when both are.
    Control initialFocus() const;

    // The folder chooser could not open a folder (the list stays as it
    // was), or read a drive (the drive list goes back to the drive of the
    // folder shown). Texts in Windows-1252.
    void folderUnreadable(const std::string& folder);
    void driveUnreadable(const std::string& drive);

    std::int32_t estadoProceso() const { return state_.estadoProceso; }
    std::int32_t numParametros() const { return NumParametros; }
    VisibleHalf visibleHalf() const { return half_; }
    // What the last run wrote (tables and their records).
    const std::vector<TableSummary>& written() const { return state_.written; }

private:
    // The runs' messages and hourglass go to the face.
    class RunInterface : public UserInterface {
    public:
        explicit RunInterface(FormView& view) : view_(view) {}
        using UserInterface::showMessage;
        // The detail is a second paragraph of the same box.
        void showMessage(const std::string& text, const std::string& detail) override
        {
            view_.showMessage(detail.empty() ? text : text + "\n\n" + detail);
        }
        void setBusy(bool busy) override { view_.setBusy(busy); }

    private:
        FormView& view_;
    };

    // The launch mode, half and docking that the parameters ask for.
    void setUpLaunch(const std::vector<std::string>& parameters);
    // Runs `run`, ending any error there with its box; false after an error.
    template <typename Run>
    bool runGuarded(Run run);
    // `tablesReplaced`: the run's backup, if it made one, holds tables of the
    // working folder, which the report list's menu can put back.
    void endRun(RunEnd end, bool tablesReplaced);
    void showReport(bool tablesReplaced);
    // Before an embedded window closes over a finished run, the run's
    // warnings whole in a box, which offers to put the previous tables back
    // when one warns of another school. False when the user asked for that
    // and it failed: the window then stays open.
    bool warningsSeenBeforeClosing();
    // Puts back the backup `name` of the working folder; false after an error.
    bool putBack(const std::string& name);
    // What Transformado says once the backup `name` is put back.
    void restored(const std::string& name);
    // Writes the status file when embedded. When it cannot, false, after
    // an error box that says why followed by `consequence`, unless that is
    // empty (then quietly).
    bool writeStatus(const char* consequence);
    void showErrorBox(const std::string& text);
    // Whether the help engine can show the help file; when it cannot, the
    // message box has said why and what to do.
    bool helpFileOpens();
    bool embedded() const { return NumParametros == 2; }

    FormView& view_;
    FormServices services_;
    RunInterface runInterface_;
    RunState state_;
    std::int32_t NumParametros = 0;
    VisibleHalf half_ = VisibleHalf::Both;
    bool ended_ = false;
    // A close could not write the status and said so: the next one ends.
    bool closeAbandoned_ = false;
    std::vector<ReportEntry> report_;  // the entries the report list shows
    // The backup that keeps the tables this start's exportar replaced, until
    // it is put back: the tables Vestrano had when it started the program.
    std::string ownBackup_;
};

}  // namespace tt::form
