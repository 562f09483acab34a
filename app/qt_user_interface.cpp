#include "app/qt_user_interface.h"

#include "text/cp1252.h"

#include <QApplication>

namespace tt::app {

QtUserInterface::~QtUserInterface() { setBusy(false); }

void QtUserInterface::showMessage(const std::string& text, const std::string& detail)
{
    // The detail is a second paragraph of the same box.
    const std::string shown = detail.empty() ? text : text + "\n\n" + detail;
    boxes_.showInformation(QString::fromStdString(cp1252ToUtf8(shown)));
}

void QtUserInterface::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace tt::app
