#pragma once
// Hands the Enter key of the watched controls to a decision before the
// control sees it. Qt keeps only one default button per dialog, so the
// window's rule for Enter is applied here.
#include <QObject>

#include <functional>

namespace tt::app {

class EnterKeyFilter : public QObject {
public:
    // `handled(control)` answers true when the key was taken away from
    // `control`, false when the control should act on it itself.
    EnterKeyFilter(QObject* parent, std::function<bool(QObject*)> handled)
        : QObject(parent), handled_(std::move(handled))
    {
    }

    void watch(QObject* control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QObject*)> handled_;
};

}  // namespace tt::app
