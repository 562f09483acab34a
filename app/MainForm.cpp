#include "app/MainForm.h"

#include "app/button_glyphs.h"
#include "app/drive_list.h"
#include "app/enter_key_filter.h"
#include "app/folder_list.h"
#include "app/gradient_panel.h"
#include "form/label_placement.h"
#include "form/path_elision.h"
#include "form/window_layout.h"
#include "text/cp1252.h"
#include "form/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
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

GradientColours coloursOf(const layout::Gradient& gradient)
{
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
                  const layout::Font& font, const QColor& colour)
{
    auto* label = new QLabel(QString::fromLatin1(text), panel);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rectOf(box));
    label->setFont(fontOf(font));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColour(label, QPalette::WindowText, colour);
    return label;
}

QPushButton* makeButton(QWidget* panel, const char* name, const char* text, const layout::Box& box,
                        const QIcon& glyph)
{
    auto* button = new QPushButton(glyph, QString::fromLatin1(text), panel);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(rectOf(box));
    button->setIconSize(QSize(18, 18));
    return button;
}

GradientPanel* makePanel(QWidget* window, const char* name, const layout::Gradient& gradient,
                         const layout::Box& box)
{
    auto* panel = new GradientPanel(coloursOf(gradient), window);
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
    const QColor windowText = palette().color(QPalette::WindowText);
    exportPanel = makePanel(this, "exportPanel", layout::kTopBandGradient, layout::kExportPanel);
    exportCaption = makeLabel(exportPanel, "exportCaption", layout::kExportCaptionText, layout::kExportCaption,
                              layout::kCaptionFont, windowText);
    exportCaption->setWordWrap(true);
    BExportar = makeButton(exportPanel, "BExportar", layout::kDirectionButtonText, layout::kBExportar,
                           checkMarkGlyph());

    importPanel = makePanel(this, "importPanel", layout::kTopBandGradient, layout::kImportPanel);
    importCaption = makeLabel(importPanel, "importCaption", layout::kImportCaptionText, layout::kImportCaption,
                              layout::kCaptionFont, windowText);
    importCaption->setWordWrap(true);
    BImportar = makeButton(importPanel, "BImportar", layout::kDirectionButtonText, layout::kBImportar,
                           checkMarkGlyph());

    folderPanel = makePanel(this, "folderPanel", layout::kFolderPanelGradient, layout::kFolderPanel);
    const QColor red = colourOf(layout::kRed);
    const QColor blue = colourOf(layout::kBlue);
    versionLabel = makeLabel(folderPanel, "versionLabel", layout::kVersionText, layout::kVersionLabel,
                             layout::kBoldWindowFont, red);
    currentPathLabel = makeLabel(folderPanel, "currentPathLabel", "", layout::kCurrentPath,
                                 layout::kBoldWindowFont, red);
    BClose = makeButton(folderPanel, "BClose", layout::kCloseButtonText, layout::kBClose, doorGlyph());

    const QColor listBackground = colourOf(layout::kListBackground);
    Directorios = new FolderList(folderPanel);
    Directorios->setObjectName(QStringLiteral("Directorios"));
    Directorios->setGeometry(rectOf(layout::kDirectorios));
    setColour(Directorios, QPalette::Base, listBackground);

    Unidades = new DriveList(folderPanel);
    Unidades->setObjectName(QStringLiteral("Unidades"));
    Unidades->setGeometry(rectOf(layout::kUnidades));
    setColour(Unidades, QPalette::Base, listBackground);
    setColour(Unidades, QPalette::Button, listBackground);
    Unidades->setVolumes(mountedVolumeRoots());

    folderCaption = makeLabel(folderPanel, "folderCaption", layout::kFolderCaptionText, layout::kFolderCaption,
                              layout::kWindowFont, blue);
    pathCaption = makeLabel(folderPanel, "pathCaption", layout::kPathCaptionText, layout::kPathCaption,
                            layout::kWindowFont, blue);
    for (QLabel* oneLine : {versionLabel, folderCaption, pathCaption})
        widenToText(oneLine, layout::kFolderPanel);
    currentPathLabel->move(form::currentPathLeft(currentPathLabel->x(), layout::kPathCaption.left,
                                                 textWidth(pathCaption), layout::kPathCaptionGap),
                           currentPathLabel->y());
    for (QLabel* opaque : {folderCaption, pathCaption}) {
        setColour(opaque, QPalette::Window, colourOf(layout::kFolderPanelGradient.background));
        opaque->setAutoFillBackground(true);
    }
    helpButton = new QPushButton(QString::fromLatin1(layout::kHelpButtonText), folderPanel);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setGeometry(rectOf(layout::kHelpButton));

    reportList = new QListWidget(folderPanel);
    reportList->setObjectName(QStringLiteral("reportList"));
    reportList->setGeometry(rectOf(layout::kReportList));
    reportList->setFocusPolicy(Qt::NoFocus);
    reportList->setSelectionMode(QAbstractItemView::NoSelection);
    reportList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reportList->setWordWrap(true);
    reportList->setTextElideMode(Qt::ElideNone);
    reportList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reportList->setIconSize(QSize(12, 12));
    setColour(reportList, QPalette::Base, listBackground);
    reportList->setContextMenuPolicy(Qt::CustomContextMenu);
    reportList->hide();  // until a run has finished

    const form::ControlParts<QWidget*> parts = controls();
    for (std::size_t i = 1; i < std::size(form::kTabOrder); ++i)
        setTabOrder(parts[form::kTabOrder[i - 1]], parts[form::kTabOrder[i]]);
    showCurrentFolder(Directorios->currentFolder());
}

void TMForm::connectControls()
{
    enterKeys_ = new EnterKeyFilter(this, [this](QObject* watched) {
        const std::optional<form::Control> control =
            controls().find([watched](const QWidget* widget) { return widget == watched; });
        return control && logic_.enterPressed(*control);
    });
    const form::ControlParts<QWidget*> parts = controls();
    for (form::Control control : form::kTabOrder)
        enterKeys_->watch(parts[control]);

    connect(BExportar, &QPushButton::clicked, this, [this] { logic_.BExportarClick(); });
    connect(BImportar, &QPushButton::clicked, this, [this] { logic_.BImportarClick(); });
    connect(BClose, &QPushButton::clicked, this, [this] { logic_.BCloseClick(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { logic_.helpButtonClick(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { logic_.helpKeyPressed(); });

    connect(reportList, &QListWidget::customContextMenuRequested, this, &TMForm::showReportMenu);
    connect(Directorios, &FolderList::currentFolderChanged, this, &TMForm::showCurrentFolder);
    connect(Directorios, &FolderList::folderUnreadable, this,
            [this](const QString& folder) { logic_.folderUnreadable(toCp1252(folder)); });
    connect(Unidades, &DriveList::volumeChosen, this, &TMForm::chooseVolume);
}

form::ControlParts<QWidget*> TMForm::controls() const
{
    // In the order of ControlParts' fields: the four buttons, then the lists.
    return {BExportar, BImportar, BClose, helpButton, Directorios, Unidades};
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

void TMForm::showReportMenu(const QPoint& position)
{
    QMenu menu(reportList);
    QAction* restore = menu.addAction(fromCp1252(form::messages::kRestoreMenuText));
    restore->setObjectName(QStringLiteral("restoreAction"));
    restore->setEnabled(logic_.canRestore());
    if (menu.exec(reportList->viewport()->mapToGlobal(position)) == restore)
        logic_.restoreRequested();
}

void TMForm::showReport(const std::vector<form::ReportEntry>& entries)
{
    reportList->clear();
    for (const form::ReportEntry& entry : entries) {
        QString text = fromCp1252(entry.text);
        if (!entry.detail.empty())
            text += QStringLiteral("\n    ") + fromCp1252(entry.detail);
        auto* item = new QListWidgetItem(text, reportList);
        item->setToolTip(text);
        if (entry.kind == form::ReportEntry::Kind::Warning) {
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setForeground(colourOf(layout::kWarningText));
        } else if (entry.kind == form::ReportEntry::Kind::Note) {
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
        }
    }
    reportList->setVisible(!entries.empty());
}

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
