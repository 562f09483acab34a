#pragma once
// The one window of the program on the Qt toolkit: the two directions,
// each in its half of the top band, and the folder chooser,
// help and close buttons in the bottom band. It draws the window, reports
// clicks, keys and closes to the form's logic (form/form_logic.h) and does
// what the logic asks; it decides nothing itself.
#include "app/message_boxes.h"
#include "app/window_docking.h"
#include "form/form_logic.h"
#include "form/form_view.h"
#include "form/help_requests.h"
#include "form/program_folder.h"
#include "dbase/table_store.h"
#include "importar/importar_run.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace tt::app {

class KeyFilter;
class DriveList;
class FolderList;
class GradientPanel;
class ReportList;

// What the Qt window needs from outside: where its boxes, help, docking
// and status file go, and the tables and clock of the runs.
struct WindowServices {
    MessageBoxes& messages;
    HelpRequests& help;
    WindowDocking& docking;
    const form::ProgramFolder& programFolder;
    TableStore& store;
    const Clock& clock;
};

class TMForm : public QWidget, private form::FormView {
    Q_OBJECT
public:
    // `parameters`: the command line without the program name.
    TMForm(const std::vector<std::string>& parameters, WindowServices services);
    ~TMForm() override;

    std::int32_t estadoProceso() const { return logic_.estadoProceso(); }
    std::int32_t numParametros() const { return logic_.numParametros(); }

signals:
    // The window closed, or its foreign parent is gone: the program ends
    // now. A docked window is no top-level window for Qt, so its close
    // alone would not end the program.
    void programEnds();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void connectControls();
    // The design's colours, or the system's alone under a high-contrast or
    // dark palette (form/window_colours.h); again when the palette changes.
    void applyColours();
    void showCurrentFolder(const QString& folder);
    void chooseVolume(const QString& root);
    form::ControlParts<QWidget*> controls() const;
    QPushButton* buttonFor(form::Control button) const;

    // The face, as the logic sees it.
    void showOnlyHalf(form::VisibleHalf half) override;
    void setDirectionButtonsEnabled(bool enabled) override;
    bool isShownAndEnabled(form::Control button) const override;
    void click(form::Control button) override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;
    bool confirm(const std::string& text) override;
    // The report list's context menu, at a point of the screen.
    void showReportMenu(const QPoint& globalPosition);
    void setBusy(bool busy) override;
    void showReport(const std::vector<form::ReportEntry>& entries) override;
    void focus(form::Control control) override;
    void dropFrame() override;
    bool dockInto(std::uint32_t handle, int left, int top) override;
    void moveTo(int left, int top) override;
    void closeWindow() override { QWidget::close(); }
    void endProgram() override;
    std::string currentFolder() const override;
    void showDriveOfCurrentFolder() override;

    // The components; the design's names in the comments.
    GradientPanel* exportPanel = nullptr;      // Draw3D2: the GEPA-to-Vestrano half
    QLabel* exportCaption = nullptr;           // Label3
    QPushButton* BExportar = nullptr;
    GradientPanel* importPanel = nullptr;      // Draw3D3: the Vestrano-to-GEPA half
    QLabel* importCaption = nullptr;           // Label4
    QPushButton* BImportar = nullptr;
    GradientPanel* folderPanel = nullptr;      // Draw3D1: the bottom band
    QLabel* versionLabel = nullptr;            // Label1
    QLabel* currentPathLabel = nullptr;        // Label2
    QPushButton* BClose = nullptr;
    FolderList* Directorios = nullptr;
    DriveList* Unidades = nullptr;
    QLabel* folderCaption = nullptr;           // Label5
    QLabel* pathCaption = nullptr;             // Label6
    QPushButton* helpButton = nullptr;         // Button1
    ReportList* reportList = nullptr;          // the report of a finished run

    WindowServices services_;
    KeyFilter* enterKeys_ = nullptr;
    bool busy_ = false;
    bool closing_ = false;
    form::FormLogic logic_;
};

}  // namespace tt::app
