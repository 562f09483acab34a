#pragma once
// A face of the window for tests: it records what the form's logic asks of
// it, one line per request, and answers clicks and closes the way a real
// face does, by calling back into the logic.
#include "form/form_logic.h"
#include "form/form_view.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tt::form::testing {

inline const char* nameOf(Control control)
{
    switch (control) {
    case Control::BExportar:
        return "BExportar";
    case Control::BImportar:
        return "BImportar";
    case Control::BClose:
        return "BClose";
    case Control::HelpButton:
        return "helpButton";
    case Control::Directorios:
        return "Directorios";
    case Control::Unidades:
        return "Unidades";
    case Control::ReportList:
        return "informe";
    }
    return "?";
}

class RecordingView : public FormView {
public:
    std::vector<std::string> requests;
    std::string folder;             // the folder list's current folder
    bool foreignWindowExists = true;
    bool exportShown = true;
    bool importShown = true;
    bool directionButtonsEnabled = true;
    bool busy = false;
    bool open = true;               // no close was accepted yet
    int programEnds = 0;
    int drivesOfCurrentFolderShown = 0;  // the drive list sent back to the folder's drive
    std::vector<ReportEntry> report;  // the last one shown
    bool confirmAnswer = true;        // what the question boxes are answered
    std::optional<Control> focused;   // where the logic last put the focus
    std::function<void()> whileAsking;  // what happens while a question box is open

    void attach(FormLogic& logic) { logic_ = &logic; }

    void showOnlyHalf(VisibleHalf half) override
    {
        exportShown = half == VisibleHalf::Exportar;
        importShown = half == VisibleHalf::Importar;
        requests.push_back(exportShown ? "only the export half" : "only the import half");
    }
    void setDirectionButtonsEnabled(bool enabled) override
    {
        directionButtonsEnabled = enabled;
        requests.push_back(enabled ? "direction buttons on" : "direction buttons off");
    }
    bool isShownAndEnabled(Control button) const override
    {
        if (button == Control::BExportar)
            return exportShown && directionButtonsEnabled;
        if (button == Control::BImportar)
            return importShown && directionButtonsEnabled;
        return true;
    }
    void click(Control button) override
    {
        requests.push_back(std::string("click ") + nameOf(button));
        switch (button) {
        case Control::BExportar:
            logic_->BExportarClick();
            break;
        case Control::BImportar:
            logic_->BImportarClick();
            break;
        case Control::BClose:
            logic_->BCloseClick();
            break;
        case Control::HelpButton:
            logic_->helpButtonClick();
            break;
        default:
            break;
        }
    }
    void showMessage(const std::string& text) override { requests.push_back("info: " + text + busyMark()); }
    void showError(const std::string& text) override { requests.push_back("error: " + text + busyMark()); }
    bool confirm(const std::string& text) override
    {
        requests.push_back("confirm: " + text + busyMark());
        if (whileAsking)
            whileAsking();
        return confirmAnswer;
    }
    void setBusy(bool on) override { busy = on; }
    void showReport(const std::vector<ReportEntry>& entries) override
    {
        report = entries;
        requests.push_back("report of " + std::to_string(entries.size()));
    }
    void focus(Control control) override
    {
        focused = control;
        requests.push_back(std::string("focus ") + nameOf(control));
    }
    void dropFrame() override { requests.push_back("no frame"); }
    bool dockInto(std::uint32_t handle, int left, int top) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "dock into %X at %d,%d", static_cast<unsigned>(handle), left, top);
        requests.push_back(text);
        return foreignWindowExists;
    }
    void moveTo(int left, int top) override
    {
        requests.push_back("move to " + std::to_string(left) + "," + std::to_string(top));
    }
    void closeWindow() override
    {
        requests.push_back("close");
        if (open && logic_->closeRequested())
            open = false;
    }
    void endProgram() override
    {
        requests.push_back("end");
        ++programEnds;
    }
    std::string currentFolder() const override { return folder; }
    void showDriveOfCurrentFolder() override { ++drivesOfCurrentFolderShown; }

private:
    std::string busyMark() const { return busy ? " [busy]" : ""; }

    FormLogic* logic_ = nullptr;
};

}  // namespace tt::form::testing
