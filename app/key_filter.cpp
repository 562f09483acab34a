#include "app/key_filter.h"

#include <QKeyEvent>

#include <algorithm>

namespace tt::app {

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    if (std::find(keys_.begin(), keys_.end(), key->key()) == keys_.end())
        return false;
    return handled_(watched);
}

}  // namespace tt::app
