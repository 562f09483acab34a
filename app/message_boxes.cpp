#include "app/message_boxes.h"

#include "form/application_title.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace tt::app {

namespace {

// A message box whose text can be selected, and copied whole with Ctrl+C
// wherever the focus is in it: an error or a report line can go into a
// mail to whoever helps.
class CopyableBox : public QMessageBox {
public:
    CopyableBox(Icon icon, const QString& text)
        : QMessageBox(icon, QString::fromLatin1(form::kApplicationTitle), text, QMessageBox::NoButton)
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setWindowModality(Qt::ApplicationModal);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(text());
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

void showBox(QMessageBox::Icon icon, const QString& text)
{
    CopyableBox box(icon, text);
    QPushButton* aceptar = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.setDefaultButton(aceptar);
    box.setEscapeButton(aceptar);
    box.exec();
}

}  // namespace

void QtMessageBoxes::showInformation(const QString& text) { showBox(QMessageBox::NoIcon, text); }

void QtMessageBoxes::showError(const QString& text) { showBox(QMessageBox::Critical, text); }

bool QtMessageBoxes::confirm(const QString& text)
{
    CopyableBox box(QMessageBox::Question, text);
    QPushButton* aceptar = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    QPushButton* cancelar = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(cancelar);
    box.setEscapeButton(cancelar);
    box.exec();
    return box.clickedButton() == aceptar;
}

}  // namespace tt::app
