#include "app/enter_key_filter.h"

#include <QKeyEvent>

namespace tt::app {

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    return handled_(watched);
}

}  // namespace tt::app
