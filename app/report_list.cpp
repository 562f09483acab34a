#include "app/report_list.h"

#include "form/window_layout.h"
#include "text/cp1252.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tt::app {

namespace {

namespace layout = form::layout;

QString fromCp1252(std::string_view text) { return QString::fromStdString(cp1252ToUtf8(std::string(text))); }

// Paints a line: the mark of its entry (an icon) on the first line, the
// text after it, further in for the detail; every line of the current
// entry selected.
class ReportLineDelegate : public QStyledItemDelegate {
public:
    explicit ReportLineDelegate(ReportList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const std::size_t row = static_cast<std::size_t>(index.row());
        if (row >= list_->lines().size())
            return;
        const form::ReportListLine& line = list_->lines()[row];
        const QPalette& palette = option.palette;
        const bool current = list_->currentEntry() == static_cast<int>(line.entry);
        const bool focused = list_->hasFocus();
        painter->save();
        painter->fillRect(option.rect, current && focused ? palette.color(QPalette::Highlight)
                                                          : palette.color(QPalette::Base));
        int left = option.rect.left() + layout::kReportMargin;
        if (line.first && line.kind != form::ReportEntry::Kind::Table) {
            const QStyle::StandardPixmap mark = line.kind == form::ReportEntry::Kind::Warning
                                                    ? QStyle::SP_MessageBoxWarning
                                                    : QStyle::SP_MessageBoxInformation;
            const QRect icon(left, option.rect.top() + (option.rect.height() - layout::kReportIconSize) / 2, layout::kReportIconSize, layout::kReportIconSize);
            list_->style()->standardIcon(mark).paint(painter, icon);
        }
        left += layout::kReportIconSize + layout::kReportIconGap + (line.detail ? layout::kReportDetailIndent : 0);
        QColor text = line.kind == form::ReportEntry::Kind::Warning ? list_->warningColour()
                                                                    : palette.color(QPalette::Text);
        if (current && focused)
            text = palette.color(QPalette::HighlightedText);
        painter->setPen(text);
        painter->drawText(QRect(left, option.rect.top(), option.rect.right() - left, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
        // The focus on the current entry's first line, also where colours
        // alone would not show it.
        if (current && focused && (line.first || row == static_cast<std::size_t>(list_->currentRow()))) {
            QStyleOptionFocusRect frame;
            frame.initFrom(list_);
            frame.rect = option.rect;
            frame.backgroundColor = palette.color(QPalette::Highlight);
            list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, list_);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(option.fontMetrics.height() + 2);
        return size;
    }

private:
    ReportList* list_;
};

}  // namespace

ReportList::ReportList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ReportLineDelegate(this));
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that the lines' width never changes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int entry = entryOf(row(item));
        if (entry >= 0)
            emit entryOpened(entry);
    });
    // Every line of the entry follows the current one.
    connect(this, &QListWidget::currentRowChanged, viewport(), qOverload<>(&QWidget::update));
}

void ReportList::setEntries(const std::vector<form::ReportEntry>& entries)
{
    entries_ = entries;
    fill(0);
}

void ReportList::setWarningColour(const QColor& colour)
{
    warningColour_ = colour;
    viewport()->update();
}

int ReportList::entryOf(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < lines_.size() ? static_cast<int>(lines_[row].entry) : -1;
}

int ReportList::textWidth() const
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return width() - 2 * frameWidth() - scrollBar - 2 * layout::kReportMargin - layout::kReportIconSize - layout::kReportIconGap;
}

void ReportList::fill(int current)
{
    const QFontMetrics metrics(font());
    lines_ = form::reportListLines(entries_, textWidth(), layout::kReportDetailIndent, [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(fromCp1252(text));
    });
    clear();
    for (const form::ReportListLine& line : lines_)
        addItem(fromCp1252(line.text));
    int row = 0;
    while (row < count() && entryOf(row) < current)
        ++row;
    setCurrentRow(count() == 0 ? -1 : std::min(row, count() - 1));
}

void ReportList::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QListWidget::keyPressEvent(event);
        return;
    }
    const QRect line = visualItemRect(currentItem());
    emit menuRequested(viewport()->mapToGlobal(currentItem() ? line.bottomLeft() : QPoint(0, 0)));
    event->accept();
}

void ReportList::contextMenuEvent(QContextMenuEvent* event)
{
    // The keys that ask for the menu are taken as keys (above): a context
    // menu event that a platform makes of them as well is not a second one.
    if (event->reason() != QContextMenuEvent::Mouse)
        return;
    const QModelIndex under = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (under.isValid())
        setCurrentIndex(under);
    emit menuRequested(event->globalPos());
    event->accept();
}

void ReportList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    if (!entries_.empty())
        fill(currentEntry());
}

}  // namespace tt::app
