/*
 * Fills a tree widget from the archive's contents page, parsed as a sitemap, one item per entry
 * nested as the sitemap nests, with the address of each entry's topic kept on its item. Making an
 * item current emits topicChosen with that address. markPage, called when the browser's page
 * changes, moves the current item without emitting, so the choice does not loop back to the
 * browser.
 */
#include "helpviewer/contents_tree.h"

#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include "helpviewer/help_text.h"
#include "helpviewer/help_url.h"
#include "chm/sitemap.h"

namespace tt::help {

namespace {

constexpr int topicRole = Qt::UserRole;

// Recurses depth-first, so items keep the sitemap's order. An entry whose local path the archive
// cannot locate still gets its label but no address, so topicOf gives an invalid URL for it.
void addEntries(const std::vector<SitemapEntry>& entries, const HelpArchive& archive,
                PageEncoding encoding, QTreeWidgetItem* parent) {
    for (const SitemapEntry& entry : entries) {
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, displayLabel(entry.name, encoding));
        if (const std::optional<TopicLocation> topic = archive.locate(entry.local))
            item->setData(0, topicRole, topicUrl(*topic));
        addEntries(entry.children, archive, encoding, item);
    }
}

// Anchors are ignored: "chm:/a.htm#x" and "chm:/a.htm#y" count as one page, so the entry of a page
// is found whatever anchor was followed.
bool samePage(const QUrl& a, const QUrl& b) {
    return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
}

}  // namespace

ContentsTree::ContentsTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item == nullptr) return;
        // An entry without a topic, such as a heading, opens nothing.
        if (const QUrl topic = topicOf(item); topic.isValid()) emit topicChosen(topic);
    });
}

void ContentsTree::showContentsOf(const HelpArchive& archive) {
    clear();
    const std::optional<std::string> path = archive.contentsPath();
    const std::optional<std::string> page = path ? archive.read(*path) : std::nullopt;
    if (!page) return;
    addEntries(parseSitemap(*page), archive, pageEncoding(*page), invisibleRootItem());
    // Only the top-level entries are opened; deeper ones stay folded.
    expandToDepth(0);
}

QUrl ContentsTree::firstTopic() const {
    // The iterator needs a non-const tree; it only reads here, walking items in pre-order, which
    // is the reading order.
    for (QTreeWidgetItemIterator it(const_cast<ContentsTree*>(this)); *it; ++it)
        if (const QUrl topic = topicOf(*it); topic.isValid()) return topic;
    return {};
}

void ContentsTree::markPage(const QUrl& page) {
    // Blocks currentItemChanged, which would otherwise emit topicChosen and open the page again.
    const QSignalBlocker blocker(this);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (samePage(topicOf(*it), page)) {
            setCurrentItem(*it);
            return;
        }
    }
    // With no entry for the page, nothing stays selected.
    clearSelection();
}

QUrl ContentsTree::topicOf(const QTreeWidgetItem* item) {
    return item->data(0, topicRole).toUrl();
}

}  // namespace tt::help
