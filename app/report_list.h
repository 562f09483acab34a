#pragma once
// The report of a finished run: a read-only list, a tab stop, that shows
// each entry whole, wrapped into lines of its width (form/report_lines.h),
// so that it scrolls line by line; the lines of the current entry are drawn
// selected together. Enter or a double click opens the current entry; the
// right button, the menu key and Shift+F10 ask for the list's menu.
#include "form/form_view.h"
#include "form/report_lines.h"

#include <QColor>
#include <QListWidget>

#include <vector>

namespace tt::app {

class ReportList : public QListWidget {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent);

    // The entries, wrapped anew; the first entry becomes the current one.
    void setEntries(const std::vector<form::ReportEntry>& entries);
    void setWarningColour(const QColor& colour);
    QColor warningColour() const { return warningColour_; }

    // The entry that a line of the list shows; -1 for none.
    int entryOf(int row) const;
    int currentEntry() const { return entryOf(currentRow()); }
    // The lines of the list, as wrapped.
    const std::vector<form::ReportListLine>& lines() const { return lines_; }

signals:
    void entryOpened(int entry);
    // At a point of the screen: where the mouse was, or under the current
    // line when a key asked.
    void menuRequested(const QPoint& globalPosition);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lines anew, with the first line of entry `current` the current one.
    void fill(int current);
    int textWidth() const;

    std::vector<form::ReportEntry> entries_;
    std::vector<form::ReportListLine> lines_;
    QColor warningColour_;
};

}  // namespace tt::app
