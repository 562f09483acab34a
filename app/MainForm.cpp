#include "app/MainForm.h"

#include "app/button_glyphs.h"
#include "app/drive_list.h"
#include "app/key_filter.h"
#include "app/folder_list.h"
#include "app/gradient_panel.h"
#include "app/report_list.h"
#include "form/accessible_names.h"
#include "form/label_placement.h"
#include "form/path_elision.h"
#include "form/window_colours.h"
#include "form/window_layout.h"
#include "text/cp1252.h"
#include "form/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QPushButton>
#include <QShortcut>

#include <iterator>
#include <optional>

namespace tt::app {

namespace {

namespace layout = form::layout;

QColor colourOf(layout::DesignColour colour) { return QColor(colour.red(), colour.green(), colour.blue()); }

// A system colour by the toolkit's palette: the lists' colours are its
// base and text, the window's and the buttons' its window and window text.
QColor colourOf(const form::Paint& paint, const QPalette& system)
{
    if (!paint.fromSystem)
        return colourOf(paint.design);
    switch (paint.system) {
    case form::SystemColour::Window:
        return system.color(QPalette::Base);
    case form::SystemColour::WindowText:
        return system.color(QPalette::Text);
    case form::SystemColour::ButtonFace:
        return system.color(QPalette::Window);
    case form::SystemColour::ButtonText:
        return system.color(QPalette::WindowText);
    case form::SystemColour::Highlight:
        return system.color(QPalette::Highlight);
    case form::SystemColour::HighlightText:
        return system.color(QPalette::HighlightedText);
    case form::SystemColour::GrayText:
        break;
    }
    return system.color(QPalette::Disabled, QPalette::Text);
}

GradientColours coloursOf(const layout::Gradient& gradient, const form::WindowColours& colours,
                          const QPalette& system)
{
    if (!colours.gradients) {
        const QColor plain = colourOf(colours.panel, system);
        return {plain, plain, plain, plain};
    }
    return {colourOf(gradient.start), colourOf(gradient.middle), colourOf(gradient.end),
            colourOf(gradient.background)};
}

QRect rectOf(const layout::Box& box) { return QRect(box.left, box.top, box.width, box.height); }

layout::Box boxOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// The design's font where the system has it, else the nearest one there
// is, always at the same pixel height.
QFont fontOf(const layout::Font& design)
{
    QFont font;
    font.setFamilies({QString::fromLatin1(design.family), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica")});
    font.setPixelSize(design.pixelHeight);
    font.setBold(design.bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel* makeLabel(QWidget* panel, const char* name, const char* text, const layout::Box& box,
                  const layout::Font& font)
{
    auto* label = new QLabel(QString::fromLatin1(text), panel);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rectOf(box));
    label->setFont(fontOf(font));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* makeButton(QWidget* panel, const char* name, const char* text, const layout::Box& box)
{
    auto* button = new QPushButton(QString::fromLatin1(text), panel);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(rectOf(box));
    button->setIconSize(QSize(18, 18));
    return button;
}

GradientPanel* makePanel(QWidget* window, const char* name, const layout::Box& box)
{
    auto* panel = new GradientPanel({}, window);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(rectOf(box));
    return panel;
}

int textWidth(const QLabel* label) { return QFontMetrics(label->font()).horizontalAdvance(label->text()); }

// A one-line label on `panel`, as wide as its text where the font at hand
// draws it wider than the design's, inside the window.
void widenToText(QLabel* label, const layout::Box& panel)
{
    const int rightLimit = layout::kClientWidth - layout::kLabelMargin - panel.left;
    label->setGeometry(rectOf(form::widenedToText(boxOf(label->geometry()), textWidth(label), rightLimit)));
}

std::string toCp1252(const QString& text) { return utf8ToCp1252(text.toStdString()); }

QString fromCp1252(const std::string& text) { return QString::fromStdString(cp1252ToUtf8(text)); }

}  // namespace

TMForm::TMForm(const std::vector<std::string>& parameters, WindowServices services)
    : QWidget(nullptr),
      services_(services),
      logic_(*this, {services.help, services.programFolder, services.store, services.clock})
{
    setObjectName(QStringLiteral("MForm"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString::fromLatin1(layout::kWindowCaption));
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setFont(fontOf(layout::kWindowFont));
    setColour(this, QPalette::Window, palette().color(QPalette::Button));
    setAutoFillBackground(true);
    buildLayout();
    connectControls();
    logic_.FormCreate(parameters);
    controls()[logic_.initialFocus()]->setFocus();
}

TMForm::~TMForm() { setBusy(false); }

void TMForm::buildLayout()
{
    exportPanel = makePanel(this, "exportPanel", layout::kExportPanel);
    exportCaption =
        makeLabel(exportPanel, "exportCaption", layout::kExportCaptionText, layout::kExportCaption, layout::kCaptionFont);
    exportCaption->setWordWrap(true);
    BExportar = makeButton(exportPanel, "BExportar", layout::kDirectionButtonText, layout::kBExportar);

    importPanel = makePanel(this, "importPanel", layout::kImportPanel);
    importCaption =
        makeLabel(importPanel, "importCaption", layout::kImportCaptionText, layout::kImportCaption, layout::kCaptionFont);
    importCaption->setWordWrap(true);
    BImportar = makeButton(importPanel, "BImportar", layout::kDirectionButtonText, layout::kBImportar);

    folderPanel = makePanel(this, "folderPanel", layout::kFolderPanel);
    versionLabel =
        makeLabel(folderPanel, "versionLabel", layout::kVersionText, layout::kVersionLabel, layout::kBoldWindowFont);
    currentPathLabel = makeLabel(folderPanel, "currentPathLabel", "", layout::kCurrentPath, layout::kBoldWindowFont);
    BClose = makeButton(folderPanel, "BClose", layout::kCloseButtonText, layout::kBClose);

    Directorios = new FolderList(folderPanel);
    Directorios->setObjectName(QStringLiteral("Directorios"));
    Directorios->setGeometry(rectOf(layout::kDirectorios));

    Unidades = new DriveList(folderPanel);
    Unidades->setObjectName(QStringLiteral("Unidades"));
    Unidades->setGeometry(rectOf(layout::kUnidades));
    Unidades->setVolumes(mountedVolumeRoots());

    folderCaption =
        makeLabel(folderPanel, "folderCaption", layout::kFolderCaptionText, layout::kFolderCaption, layout::kWindowFont);
    pathCaption =
        makeLabel(folderPanel, "pathCaption", layout::kPathCaptionText, layout::kPathCaption, layout::kWindowFont);
    for (QLabel* oneLine : {versionLabel, folderCaption, pathCaption})
        widenToText(oneLine, layout::kFolderPanel);
    currentPathLabel->move(form::currentPathLeft(currentPathLabel->x(), layout::kPathCaption.left,
                                                 textWidth(pathCaption), layout::kPathCaptionGap),
                           currentPathLabel->y());
    for (QLabel* opaque : {folderCaption, pathCaption})
        opaque->setAutoFillBackground(true);
    helpButton = new QPushButton(QString::fromLatin1(layout::kHelpButtonText), folderPanel);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setGeometry(rectOf(layout::kHelpButton));

    reportList = new ReportList(folderPanel);
    reportList->setObjectName(QStringLiteral("reportList"));
    reportList->setGeometry(rectOf(layout::kReportList));
    reportList->hide();  // until a run has finished

    const form::ControlParts<QWidget*> parts = controls();
    for (std::size_t i = 1; i < std::size(form::kTabOrder); ++i)
        setTabOrder(parts[form::kTabOrder[i - 1]], parts[form::kTabOrder[i]]);
    // What a screen reader says of each control.
    for (form::Control control : form::kTabOrder) {
        parts[control]->setAccessibleName(fromCp1252(form::accessibleName(control)));
        parts[control]->setAccessibleDescription(fromCp1252(form::accessibleDescription(control)));
    }
    // Where Qt names a drop-down list by its current text (on Unix) screen
    // readers name it by the label it has: one that is never shown, as the
    // design has none.
    auto* driveCaption = new QLabel(fromCp1252(form::accessibleName(form::Control::Unidades)), folderPanel);
    driveCaption->setObjectName(QStringLiteral("driveCaption"));
    driveCaption->setBuddy(Unidades);
    driveCaption->hide();
    applyColours();
    showCurrentFolder(Directorios->currentFolder());
}

void TMForm::applyColours()
{
    const QPalette system = QApplication::palette();
    const QColor text = system.color(QPalette::Text);
    const form::WindowColours colours =
        form::windowColours(form::systemColoursOnly(false, {text.red(), text.green(), text.blue()}));
    auto colour = [&system](const form::Paint& paint) { return colourOf(paint, system); };

    setColour(this, QPalette::Window, colour(colours.panel));
    exportPanel->setColours(coloursOf(layout::kTopBandGradient, colours, system));
    importPanel->setColours(coloursOf(layout::kTopBandGradient, colours, system));
    folderPanel->setColours(coloursOf(layout::kFolderPanelGradient, colours, system));
    for (QLabel* caption : {exportCaption, importCaption})
        setColour(caption, QPalette::WindowText, colour(colours.captionText));
    for (QLabel* opaque : {folderCaption, pathCaption}) {
        setColour(opaque, QPalette::WindowText, colour(colours.folderCaptionText));
        setColour(opaque, QPalette::Window, colour(colours.folderCaptionBackground));
    }
    setColour(currentPathLabel, QPalette::WindowText, colour(colours.pathText));
    setColour(versionLabel, QPalette::WindowText, colour(colours.versionText));
    for (QWidget* list : std::initializer_list<QWidget*>{Directorios, Unidades, reportList}) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, colour(colours.listBackground));
        palette.setColor(QPalette::Button, colour(colours.listBackground));
        palette.setColor(QPalette::Text, colour(colours.listText));
        palette.setColor(QPalette::ButtonText, colour(colours.listText));
        palette.setColor(QPalette::Highlight, colour(colours.selectionBackground));
        palette.setColor(QPalette::HighlightedText, colour(colours.selectionText));
        list->setPalette(palette);
    }
    reportList->setWarningColour(colour(colours.warningText));
    const QIcon tick = checkMarkGlyph(colour(colours.glyph), colour(colours.disabledGlyph));
    BExportar->setIcon(tick);
    BImportar->setIcon(tick);
    BClose->setIcon(colours.gradients ? doorGlyph() : doorGlyph(colour(colours.glyph)));
    for (QPushButton* button : {BExportar, BImportar, BClose})
        button->setIconSize(QSize(18, 18));
}

void TMForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColours();
}

void TMForm::connectControls()
{
    enterKeys_ = new KeyFilter(this, {Qt::Key_Return, Qt::Key_Enter}, [this](QObject* watched) {
        const std::optional<form::Control> control =
            controls().find([watched](const QWidget* widget) { return widget == watched; });
        return control && logic_.enterPressed(*control);
    });
    const form::ControlParts<QWidget*> parts = controls();
    for (form::Control control : form::kTabOrder)
        enterKeys_->watch(parts[control]);

    // Space opens what the lists highlight.
    auto* spaceKeys = new KeyFilter(this, {Qt::Key_Space}, [this](QObject* watched) {
        if (watched == Directorios && Directorios->currentItem() != nullptr) {
            emit Directorios->itemActivated(Directorios->currentItem());
            return true;
        }
        if (watched == reportList && reportList->currentEntry() >= 0) {
            logic_.reportEntryOpened(static_cast<std::size_t>(reportList->currentEntry()));
            return true;
        }
        return false;
    });
    for (form::Control control : form::kTabOrder)
        if (form::FormLogic::spaceOpens(control))
            spaceKeys->watch(parts[control]);

    connect(BExportar, &QPushButton::clicked, this, [this] { logic_.BExportarClick(); });
    connect(BImportar, &QPushButton::clicked, this, [this] { logic_.BImportarClick(); });
    connect(BClose, &QPushButton::clicked, this, [this] { logic_.BCloseClick(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { logic_.helpButtonClick(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { logic_.helpKeyPressed(); });

    connect(reportList, &ReportList::menuRequested, this, &TMForm::showReportMenu);
    connect(reportList, &ReportList::entryOpened, this,
            [this](int entry) { logic_.reportEntryOpened(static_cast<std::size_t>(entry)); });
    connect(Directorios, &FolderList::currentFolderChanged, this, &TMForm::showCurrentFolder);
    connect(Directorios, &FolderList::folderUnreadable, this,
            [this](const QString& folder) { logic_.folderUnreadable(toCp1252(folder)); });
    connect(Unidades, &DriveList::volumeChosen, this, &TMForm::chooseVolume);
}

form::ControlParts<QWidget*> TMForm::controls() const
{
    // In the order of ControlParts' fields: the four buttons, then the lists.
    return {BExportar, BImportar, BClose, helpButton, Directorios, Unidades, reportList};
}

QPushButton* TMForm::buttonFor(form::Control button) const
{
    return form::isPushButton(button) ? static_cast<QPushButton*>(controls()[button]) : nullptr;
}

void TMForm::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    const bool accepted = logic_.closeRequested();
    closing_ = false;
    if (accepted)
        event->accept();
    else
        event->ignore();
}

void TMForm::showOnlyHalf(form::VisibleHalf half)
{
    const bool importOnly = half == form::VisibleHalf::Importar;
    GradientPanel* shown = importOnly ? importPanel : exportPanel;
    GradientPanel* hidden = importOnly ? exportPanel : importPanel;
    hidden->hide();
    shown->setGeometry(rectOf(layout::kWholeTopBand));
}

void TMForm::setDirectionButtonsEnabled(bool enabled)
{
    BExportar->setEnabled(enabled);
    BImportar->setEnabled(enabled);
}

bool TMForm::isShownAndEnabled(form::Control button) const
{
    const QPushButton* pushButton = buttonFor(button);
    return pushButton != nullptr && pushButton->isVisibleTo(this) && pushButton->isEnabled();
}

void TMForm::click(form::Control button)
{
    if (QPushButton* pushButton = buttonFor(button))
        pushButton->click();
}

void TMForm::showMessage(const std::string& text) { services_.messages.showInformation(fromCp1252(text)); }

void TMForm::showError(const std::string& text) { services_.messages.showError(fromCp1252(text)); }

bool TMForm::confirm(const std::string& text) { return services_.messages.confirm(fromCp1252(text)); }

void TMForm::showReportMenu(const QPoint& globalPosition)
{
    QMenu menu(reportList);
    QAction* restore = menu.addAction(fromCp1252(form::messages::kRestoreMenuText));
    restore->setObjectName(QStringLiteral("restoreAction"));
    restore->setEnabled(logic_.canRestore());
    if (menu.exec(globalPosition) == restore)
        logic_.restoreRequested();
}

void TMForm::showReport(const std::vector<form::ReportEntry>& entries)
{
    reportList->setEntries(entries);
    reportList->setVisible(!entries.empty());
}

void TMForm::focus(form::Control control) { controls()[control]->setFocus(Qt::OtherFocusReason); }

void TMForm::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMForm::dropFrame() { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }

bool TMForm::dockInto(std::uint32_t handle, int left, int top)
{
    return services_.docking.dock(*this, handle, QPoint(left, top), [this] { logic_.parentWindowGone(); });
}

void TMForm::moveTo(int left, int top) { move(left, top); }

void TMForm::endProgram()
{
    // Inside a close the window hides itself once the close is accepted.
    if (!closing_)
        hide();
    emit programEnds();
}

std::string TMForm::currentFolder() const { return QFile::encodeName(Directorios->currentFolder()).toStdString(); }

void TMForm::showDriveOfCurrentFolder() { Unidades->selectVolumeOf(Directorios->currentFolder()); }

void TMForm::showCurrentFolder(const QString& folder)
{
    const QFontMetrics metrics(currentPathLabel->font());
    const std::string shown = form::elideLeadingFolders(
        folder.toStdString(), '/', layout::kDirectorios.width,
        [&metrics](std::string_view text) { return metrics.horizontalAdvance(QString::fromUtf8(text)); });
    currentPathLabel->setText(QString::fromStdString(shown));
    currentPathLabel->resize(metrics.horizontalAdvance(currentPathLabel->text()), currentPathLabel->height());
    Unidades->selectVolumeOf(folder);
}

void TMForm::chooseVolume(const QString& root)
{
    if (!Directorios->openFolder(root))
        logic_.driveUnreadable(toCp1252(root));
}

}  // namespace tt::app
