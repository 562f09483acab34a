#include "app/folder_list.h"

#include "form/folder_list_model.h"
#include "form/window_layout.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tt::app {

namespace {

namespace layout = form::layout;

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

// Paints each entry shifted right by its level.
class IndentedItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + layout::kFolderIndentStep * index.data(kLevelRole).toInt());
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(size.width() + layout::kFolderIndentStep * index.data(kLevelRole).toInt());
        size.setHeight(layout::kDirectoriosItemHeight);
        return size;
    }
};

bool isReadableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentedItemDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemActivated, this, &FolderList::openItem);
    current_ = QDir::cleanPath(QDir::currentPath());
    fill();
}

bool FolderList::openFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!isReadableFolder(folder) || !QDir::setCurrent(folder))
        return false;
    current_ = folder;
    fill();
    emit currentFolderChanged(current_);
    return true;
}

QListWidgetItem* FolderList::itemForFolder(const QString& path) const
{
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(kPathRole).toString() == path)
            return item(row);
    return nullptr;
}

void FolderList::fill()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    std::vector<std::string> subfolders;
    for (const QString& name :
         QDir(current_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        subfolders.push_back(name.toStdString());
    const std::string folder = current_.toStdString();
    QListWidgetItem* currentEntry = nullptr;
    for (const auto& entry : form::folderListEntries<char>(folder, form::PathStyle::Posix, subfolders)) {
        auto* item = new QListWidgetItem(entry.alongPath ? openIcon : closedIcon, QString::fromStdString(entry.name),
                                         this);
        item->setData(kPathRole, QString::fromStdString(entry.path));
        item->setData(kLevelRole, entry.level);
        if (entry.current)
            currentEntry = item;
    }
    setCurrentItem(currentEntry);
}

void FolderList::openItem(QListWidgetItem* item)
{
    const QString path = item->data(kPathRole).toString();
    if (path == current_)
        return;
    if (!openFolder(path))
        emit folderUnreadable(path);
}

}  // namespace tt::app
