/*
 * Builds the help window: back and forward buttons above a splitter holding the contents tree and
 * the browser. A choice in the tree goes to the browser's openLink, and every page change in the
 * browser marks the tree's entry and retitles the window. showArchive has to come before
 * showTopic, which does nothing until an archive is set.
 */
#include "helpviewer/help_viewer_window.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "helpviewer/contents_tree.h"
#include "helpviewer/help_browser.h"
#include "helpviewer/help_text.h"
#include "helpviewer/help_url.h"
#include "helpviewer/messages.h"

namespace tt::help {

namespace {

// The window's own texts are Windows-1252 bytes and are decoded before Qt shows them.
QString windowText(const char* text) { return decodeText(text, PageEncoding::windows1252); }

QToolButton* navigationButton(const char* text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(windowText(text));
    // Disabled at first; the browser's backwardAvailable and forwardAvailable signals switch them
    // on and off.
    button->setEnabled(false);
    return button;
}

}  // namespace

HelpViewerWindow::HelpViewerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      contents_(new ContentsTree(this)),
      browser_(new HelpBrowser(this)) {
    auto* back = navigationButton(messages::kBackButton, this);
    auto* forward = navigationButton(messages::kForwardButton, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    // The browser takes any extra width; both panes start at 220 and 560 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 560});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(contents_, &ContentsTree::topicChosen, browser_, &HelpBrowser::openLink);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& page) {
        contents_->markPage(page);
        updateTitle();
    });
    resize(800, 560);
    updateTitle();
}

void HelpViewerWindow::showArchive(std::shared_ptr<const HelpArchive> archive) {
    archive_ = std::move(archive);
    browser_->setArchive(archive_);
    contents_->showContentsOf(*archive_);
    updateTitle();
}

void HelpViewerWindow::showTopic(const std::optional<TopicLocation>& topic) {
    if (!archive_) return;
    // Falls back from the requested topic to the archive's default topic, and then to the first
    // contents entry that has a topic; with none of these, the page stays as it was.
    std::optional<TopicLocation> shown = topic ? topic : archive_->defaultTopic();
    const QUrl page = shown ? topicUrl(*shown) : contents_->firstTopic();
    if (page.isValid()) browser_->setSource(page);
}

// The title is the page's title and the help file's title joined by " - ", either one alone, or
// the untitled message when both are empty.
void HelpViewerWindow::updateTitle() {
    const QString helpTitle =
        archive_ ? decodeText(archive_->title(), PageEncoding::windows1252) : QString();
    const QString pageTitle = browser_->documentTitle();
    QStringList parts;
    if (!pageTitle.isEmpty()) parts << pageTitle;
    if (!helpTitle.isEmpty()) parts << helpTitle;
    setWindowTitle(parts.isEmpty() ? windowText(messages::kUntitledHelp) : parts.join(QStringLiteral(" - ")));
}

}  // namespace tt::help
