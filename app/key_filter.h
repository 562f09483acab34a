#pragma once
// Hands some keys of the watched controls to a decision before the control
// sees them. Qt keeps only one default button per dialog, so the window's
// rule for Enter is applied here; so is Space, which opens what the lists
// highlight.
#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

namespace tt::app {

class KeyFilter : public QObject {
public:
    // `handled(control)` answers true when the key was taken away from
    // `control`, false when the control should act on it itself.
    KeyFilter(QObject* parent, std::initializer_list<int> keys, std::function<bool(QObject*)> handled)
        : QObject(parent), keys_(keys), handled_(std::move(handled))
    {
    }

    void watch(QObject* control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<int> keys_;
    std::function<bool(QObject*)> handled_;
};

}  // namespace tt::app
