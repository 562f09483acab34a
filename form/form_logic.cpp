#include "form/form_logic.h"

#include "run/backups.h"
#include "run/commit_journal.h"
#include "run/restore.h"
#include "run/run_folders.h"

#include "exportar/exportar_run.h"
#include "form/help_file_check.h"
#include "form/ini_file_writer.h"
#include "form/report_lines.h"
#include "form/window_layout.h"
#include "platform/file_origin.h"
#include "platform/folder_entries.h"
#include "text/error.h"
#include "form/messages.h"
#include "text/messages.h"
#include "run/messages.h"

#include <exception>

namespace tt::form {

namespace {

// What the run noticed, the warnings first, so that the small list shows
// them at a glance; then the tables written with their records. The note
// that names a backup of tables says how to put them back.
std::vector<ReportEntry> reportEntries(const RunState& state, bool tablesReplaced)
{
    std::vector<ReportEntry> entries;
    for (bool warnings : {true, false})
        for (const ReportLine& line : state.report.lines()) {
            if (line.warning != warnings)
                continue;
            std::string text = line.marked();
            if (tablesReplaced && line.backupLink == ReportLine::BackupLink::NamesBackup)
                text += messages::kRestoreHint;
            entries.push_back({warnings ? ReportEntry::Kind::Warning : ReportEntry::Kind::Note, std::move(text),
                               line.detail});
        }
    for (const TableSummary& table : state.written)
        entries.push_back({ReportEntry::Kind::Table, summaryText(table), {}});
    return entries;
}

// The question before a restore (messages::restoreQuestion).
std::string restoreQuestion(const Backup& backup)
{
    std::string text = messages::restoreQuestion(backup.name);
    if (backup.description)
        text += messages::replacedBy(backup.description->command, backup.description->date,
                                     backup.description->source);
    return text + messages::kCurrentTablesKept;
}

using messages::kStatusNotWrittenAtEnd;
using messages::kStatusNotWrittenOnClose;

}  // namespace

FormLogic::FormLogic(FormView& view, const FormServices& services)
    : view_(view), services_(services), runInterface_(view)
{
}

void FormLogic::FormCreate(const std::vector<std::string>& parameters)
{
    setUpLaunch(parameters);
    // What a run stopped in its last step left pending in the working
    // folder is finished now, before Vestrano reads the tables, not only
    // at the next run.
    try {
        finishPendingStep(services_.store.folder());
    } catch (const Error& e) {
        showErrorBox(e.what());
    }
}

void FormLogic::setUpLaunch(const std::vector<std::string>& parameters)
{
    state_.estadoProceso = 0;
    const LaunchRequest request = readLaunchRequest(parameters);
    if (!request.twoParameters)
        return;
    const std::optional<std::uint32_t> handle = parseWindowHandle(request.handleText);
    if (!handle) {
        // Kept on purpose: the handle is shown after a "$", as a hexadecimal number.
        showErrorBox(tt::messages::notAnInteger("$" + request.handleText));
        return;
    }
    view_.dropFrame();
    // A handle that names no window: the window stays embedded, frameless
    // at the same place on the screen.
    if (!view_.dockInto(*handle, layout::kDockedLeft, layout::kDockedTop))
        view_.moveTo(layout::kDockedLeft, layout::kDockedTop);
    NumParametros = 2;
    state_.embedded = true;
    half_ = halfForModeWord(request.modeWord);
    if (half_ != VisibleHalf::Both)
        view_.showOnlyHalf(half_);
}

bool FormLogic::writeStatus(const char* consequence)
{
    if (!embedded())
        return true;
    try {
        writeIniValue(services_.programFolder.filePath("Vestrano.ini"), "Transformadores", "Transformado",
                      std::to_string(state_.estadoProceso));
    } catch (const std::exception& e) {
        // The prescribed words first; why, and what becomes of the window,
        // in paragraphs of their own.
        const auto* error = dynamic_cast<const Error*>(&e);
        const std::string why = error != nullptr && !error->detail().empty() ? errorBoxText(error->detail()) : "";
        if (*consequence != '\0')
            view_.showError(errorBoxText(e.what()) + (why.empty() ? "" : "\n\n" + why) + "\n\n" + consequence);
        return false;
    }
    return true;
}

bool FormLogic::closeRequested()
{
    if (ended_)
        return true;
    // A window that no close can end would leave the office to end the
    // program from the task manager, and Vestrano none the wiser: the
    // first close that cannot write the status stays open to say so (the
    // cause may pass: a scanner that holds the file for a moment), and the
    // next one tries again and ends the program either way.
    const bool lastAttempt = closeAbandoned_;
    if (!writeStatus(lastAttempt ? "" : kStatusNotWrittenOnClose) && !lastAttempt) {
        closeAbandoned_ = true;
        return false;
    }
    ended_ = true;
    view_.endProgram();
    return true;
}

void FormLogic::parentWindowGone()
{
    if (ended_)
        return;
    // There is no window left to keep open: the program ends even when the
    // status could not be written.
    writeStatus(kStatusNotWrittenAtEnd);
    ended_ = true;
    view_.endProgram();
}

void FormLogic::BExportarClick()
{
    runGuarded([this] {
        const RunEnd end = runExportar(view_.currentFolder(), services_.store, runInterface_, state_);
        ownBackup_ = state_.backup;
        endRun(end, true);
    });
}

void FormLogic::BImportarClick()
{
    runGuarded([this] {
        endRun(runImportar(view_.currentFolder(), services_.store, runInterface_, state_, services_.clock), false);
    });
}

bool FormLogic::canRestore() const { return !listBackups(services_.store.folder()).empty(); }

void FormLogic::restoreRequested()
{
    runGuarded([this] {
        const std::string folder = services_.store.folder();
        const std::optional<Backup> backup = backupToRestore(folder, std::nullopt);
        if (!backup) {
            view_.showMessage(tt::messages::kNoBackupToRestore);
            return;
        }
        if (!view_.confirm(restoreQuestion(*backup)))
            return;
        const RunEnd end = runRestore(folder, backup->name, runInterface_, state_);
        if (end == RunEnd::Finished)
            restored(backup->name);
        endRun(end, true);
    });
}

void FormLogic::restored(const std::string& name)
{
    // The tables that this start's exportar replaced are back: the working
    // folder holds the set Vestrano had when it started the program, as if
    // no run had come to its end. Vestrano must neither load it as a new
    // set (1) nor take it for a failed conversion (-1: a missing folder or
    // file). Any other backup put back is a new set for Vestrano, as
    // restaurar says (1).
    if (!ownBackup_.empty() && name == ownBackup_) {
        state_.estadoProceso = 0;
        ownBackup_.clear();
    }
}

bool FormLogic::putBack(const std::string& name)
{
    bool finished = false;
    runGuarded([&] {
        finished = runRestore(services_.store.folder(), name, runInterface_, state_) == RunEnd::Finished;
        if (!finished)
            return;
        restored(name);
        showReport(true);
    });
    return finished;
}

void FormLogic::reportEntryOpened(std::size_t entry)
{
    if (entry < report_.size())
        view_.showMessage(wholeText(report_[entry]));
}

void FormLogic::BCloseClick() { view_.closeWindow(); }

bool FormLogic::helpFileOpens()
{
    // A missing help file is the help engine's to ignore.
    const std::string helpPath = services_.programFolder.filePath(kHelpFile);
    if (!isRegularFile(helpPath))
        return true;
    const std::optional<std::string> obstacle = helpFileObstacle(helpPath, fileOriginOf(helpPath), helpEngineMaxAllowedZone());
    if (obstacle)
        view_.showMessage(*obstacle);
    return !obstacle;
}

void FormLogic::helpButtonClick()
{
    if (helpFileOpens())
        services_.help.showContents(kHelpFile);
}

void FormLogic::helpKeyPressed()
{
    if (helpFileOpens())
        services_.help.showContext(kHelpFile, layout::kHelpContext);
}

std::optional<Control> FormLogic::controlForEnter(Control focused) const
{
    // A push button takes its own Enter, and the report list opens its
    // entry; elsewhere both direction buttons are default buttons, the
    // export one first.
    if (isPushButton(focused))
        return focused;
    if (focused == Control::ReportList)
        return std::nullopt;
    for (Control button : {Control::BExportar, Control::BImportar})
        if (view_.isShownAndEnabled(button))
            return button;
    return std::nullopt;
}

bool FormLogic::enterPressed(Control focused)
{
    const std::optional<Control> target = controlForEnter(focused);
    if (!target)
        return false;
    view_.click(*target);
    return true;
}

void FormLogic::folderUnreadable(const std::string& folder)
{
    showErrorBox(messages::cannotOpenFolder(folder));
}

void FormLogic::driveUnreadable(const std::string& drive)
{
    showErrorBox(messages::cannotReadDrive(drive));
    view_.showDriveOfCurrentFolder();
}

Control FormLogic::initialFocus() const
{
    return half_ == VisibleHalf::Importar ? Control::BImportar : Control::BExportar;
}

void FormLogic::endRun(RunEnd end, bool tablesReplaced)
{
    // One run per start: a finished run disables both directions.
    if (end == RunEnd::Finished) {
        view_.setDirectionButtonsEnabled(false);
        showReport(tablesReplaced);
    }
    // Vestrano's window takes over once the embedded window closes: what
    // the user should look at is shown before that.
    if (embedded() && (end != RunEnd::Finished || warningsSeenBeforeClosing()))
        view_.closeWindow();
}

void FormLogic::showReport(bool tablesReplaced)
{
    report_ = reportEntries(state_, tablesReplaced);
    view_.showReport(report_);
    view_.focus(Control::ReportList);
}

bool FormLogic::warningsSeenBeforeClosing()
{
    std::string text;
    bool restoreUndoes = false;
    for (const ReportLine& line : state_.report.lines()) {
        if (!line.warning)
            continue;
        text += "\n\n" + line.marked() + (line.detail.empty() ? "" : "\n" + line.detail);
        restoreUndoes = restoreUndoes || line.backupLink == ReportLine::BackupLink::RestoreUndoes;
    }
    if (text.empty())
        return true;
    text = messages::kWarningsHeading + text;
    const std::string backup = state_.backup;
    if (!restoreUndoes || backup.empty()) {
        view_.showMessage(text);
        return true;
    }
    // Keeping what was done is the default: Enter alone restores nothing.
    return !view_.confirm(text + "\n\n" + messages::restoreNowQuestion(backup)) || putBack(backup);
}

template <typename Run>
bool FormLogic::runGuarded(Run run)
{
    // What an earlier run that did not finish gathered is not this run's.
    state_.written.clear();
    state_.report.clear();
    state_.backup.clear();
    // The one place where a run's errors end: the box, and the window goes on.
    try {
        run();
        return true;
    } catch (const IncompleteStep& e) {
        // Whatever the run: the set is not whole, which Vestrano must hear.
        state_.estadoProceso = -1;
        view_.showError(errorBoxText(e.what()));
    } catch (const Error& e) {
        // Where the error lies is a second paragraph of the same box.
        const std::string text = errorBoxText(e.what());
        view_.showError(e.detail().empty() ? text : text + "\n\n" + e.detail());
    } catch (const std::exception& e) {
        showErrorBox(e.what());
    }
    return false;
}

void FormLogic::showErrorBox(const std::string& text) { view_.showError(errorBoxText(text)); }

}  // namespace tt::form
