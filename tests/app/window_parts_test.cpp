// The window's parts on their own: the folder list, the shortened path of
// its label, the gradient panels and the real message boxes.
#include "form/application_title.h"
#include "app/folder_list.h"
#include "app/gradient_panel.h"
#include "app/message_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tt::app;

namespace {

// Six pixels a character: lengths stand for widths.
QStringList entryNames(const FolderList& list)
{
    // Reads each row's text in display order, so a test can compare the whole list, ancestors and
    // subfolders together, with one QStringList.
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row)->text();
    return names;
}

// The colour distance, channel by channel.
int colourDistance(const QColor& a, const QColor& b)
{
    // Sums the absolute red, green and blue differences, ignoring alpha: equal colours give 0, and
    // white against black gives 3 × 255 = 765.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

}  // namespace

class WindowPartsTest : public QObject {
    Q_OBJECT
private slots:
    // Every test moves the process's working directory, so it is saved before each test and put
    // back after, and no test starts inside another's deleted temporary folder.
    void init() { startFolder_ = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(startFolder_); }

    void folderListShowsThePathThenTheSubfolders();
    void openingAnEntryChangesTheWorkingDirectory();
    void anEntryThatIsGoneIsNotOpened();
    void gradientRunsFromEndToMiddleToStart();
    void messageBoxesHaveTheTitleAndOneAceptarButton_data();
    void messageBoxesHaveTheTitleAndOneAceptarButton();

private:
    // The working directory as it stood when the running test began.
    QString startFolder_;
};

void WindowPartsTest::folderListShowsThePathThenTheSubfolders()
{
    QTemporaryDir root;
    // The folders are made out of order, with one capital and one dot-prefixed name, so the
    // expected rows check a case-insensitive sort ("A", "b", "c") and that neither the dot folder
    // nor the plain file is listed.
    for (const char* name : {"b", "A", "c", ".oculta"})
        QVERIFY(QDir(root.path()).mkdir(QLatin1String(name)));
    QVERIFY(QFile(root.filePath(QStringLiteral("fichero.txt"))).open(QIODevice::WriteOnly));
    // The canonical path, so that a temporary folder reached through a symbolic link compares
    // equal to the path the list reports.
    const QString folder = QDir(root.path()).canonicalPath();
    QVERIFY(QDir::setCurrent(folder));

    FolderList list(nullptr);
    QCOMPARE(list.currentFolder(), folder);
    // The expected rows are "/" for the root, one row per path component, then the subfolders: for
    // /tmp/x that is "/", "tmp", "x", "A", "b", "c".
    QStringList expected{QStringLiteral("/")};
    expected << folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    expected << QStringLiteral("A") << QStringLiteral("b") << QStringLiteral("c");
    QCOMPARE(entryNames(list), expected);
    // The row of the working folder itself starts as the current item.
    QCOMPARE(list.currentItem(), list.itemForFolder(folder));
}

void WindowPartsTest::openingAnEntryChangesTheWorkingDirectory()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("uno/dos")));
    const QString folder = QDir(root.path()).canonicalPath();
    QVERIFY(QDir::setCurrent(folder));
    FolderList list(nullptr);
    // A fixed size and show() give the rows real geometry, which the mouse clicks below need to
    // hit a row.
    list.resize(287, 106);
    list.show();
    QSignalSpy changed(&list, &FolderList::currentFolderChanged);

    // Enter on the highlighted entry opens it.
    list.setCurrentItem(list.itemForFolder(folder + QStringLiteral("/uno")));
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(list.currentFolder(), folder + QStringLiteral("/uno"));
    QCOMPARE(QDir::currentPath(), folder + QStringLiteral("/uno"));
    // Once "uno" is open, its own subfolder "dos" is the last row.
    QCOMPARE(entryNames(list).last(), QStringLiteral("dos"));

    // A double click opens a folder up the path too.
    QListWidgetItem* up = list.itemForFolder(folder);
    QVERIFY(up);
    // Its first click comes as a press and a release, its second as a
    // double click.
    const QPoint at = list.visualItemRect(up).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    // A single click only selects, so the working directory must still be "uno" until the double
    // click.
    QCOMPARE(QDir::currentPath(), folder + QStringLiteral("/uno"));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(QDir::currentPath(), folder);
    // Only the two openings were signalled: the Return key and the double click, with nothing for
    // the single click.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().first().toString(), folder);
}

void WindowPartsTest::anEntryThatIsGoneIsNotOpened()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("se_va")));
    const QString folder = QDir(root.path()).canonicalPath();
    QVERIFY(QDir::setCurrent(folder));
    FolderList list(nullptr);
    // The folder is removed after the list was built, so its row still exists but names nothing on
    // disk.
    QVERIFY(QDir(folder).rmdir(QStringLiteral("se_va")));
    QSignalSpy unreadable(&list, &FolderList::folderUnreadable);

    // The activation signal is emitted directly, so the list's handling runs exactly as for Enter
    // or a double click on that row.
    emit list.itemActivated(list.itemForFolder(folder + QStringLiteral("/se_va")));
    // One report that the folder cannot be read, while neither the list's folder nor the working
    // directory changes.
    QCOMPARE(unreadable.count(), 1);
    QCOMPARE(list.currentFolder(), folder);
    QCOMPARE(QDir::currentPath(), folder);
}

void WindowPartsTest::gradientRunsFromEndToMiddleToStart()
{
    const GradientColours colours{QColor(0xF9, 0xD3, 0x7D), QColor(Qt::white), QColor(0xFF, 0xEE, 0xDD),
                                  QColor(Qt::green)};
    GradientPanel panel(colours, nullptr);
    // With a height of 101, rows 0, 50 and 100 are exactly the top, the middle and the bottom of
    // the panel.
    panel.resize(20, 101);
    const QImage image = panel.grab().toImage();
    // A summed distance of up to 6 allows for rounding where the gradient is interpolated.
    QVERIFY(colourDistance(image.pixelColor(10, 0), colours.end) <= 6);
    QVERIFY(colourDistance(image.pixelColor(10, 50), colours.middle) <= 6);
    QVERIFY(colourDistance(image.pixelColor(10, 100), colours.start) <= 6);
    // The background never shows through.
    for (int y = 0; y < 101; ++y)
        QVERIFY(colourDistance(image.pixelColor(0, y), colours.background) > 100);
}

void WindowPartsTest::messageBoxesHaveTheTitleAndOneAceptarButton_data()
{
    // One row per kind of box, so both showInformation and showError go through the same checks.
    QTest::addColumn<bool>("error");
    QTest::newRow("information") << false;
    QTest::newRow("error") << true;
}

void WindowPartsTest::messageBoxesHaveTheTitleAndOneAceptarButton()
{
    QFETCH(bool, error);
    QString title;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    // hasParent starts at the value the checks reject, so a box that was never inspected cannot
    // pass.
    bool hasParent = true;
    Qt::TextInteractionFlags interaction;
    QString copied;
    // Looks at the box from inside its modal loop, then presses its button.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        modality = box->windowModality();
        hasParent = box->parentWidget() != nullptr;
        interaction = box->textInteractionFlags();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        // Ctrl+C, the focus on the box's button, copies its whole text.
        QApplication::clipboard()->clear();
        QTest::keyClick(box->buttons().first(), Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        // Pressing the single button ends the modal loop, so the show call returns and the
        // comparisons below run.
        box->buttons().first()->click();
    });
    QtMessageBoxes boxes;
    const QString message = QStringLiteral("No existe la carpeta");
    if (error)
        boxes.showError(message);
    else
        boxes.showInformation(message);
    QCOMPARE(title, QString::fromLatin1(tt::form::kApplicationTitle));
    QCOMPARE(text, message);
    QCOMPARE(buttons, QStringList{QStringLiteral("Aceptar")});
    // Error boxes carry the critical icon, and information boxes carry none.
    QCOMPARE(icon, error ? QMessageBox::Critical : QMessageBox::NoIcon);
    QCOMPARE(modality, Qt::ApplicationModal);
    QVERIFY(!hasParent);
    QVERIFY(interaction.testFlag(Qt::TextSelectableByMouse));
    QVERIFY(interaction.testFlag(Qt::TextSelectableByKeyboard));
    QCOMPARE(copied, message);
}

QTEST_MAIN(WindowPartsTest)
#include "window_parts_test.moc"
