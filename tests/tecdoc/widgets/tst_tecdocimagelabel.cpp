/*
 * Checks the context menu of the image label: with a picture it offers one entry that copies the
 * picture to the clipboard, and without a picture no menu opens. oeffneMenue sends the event and
 * plays the user, and the tests then look at the entries and the clipboard.
 */
#include "tecdoc/widgets/tecdocimagelabel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QtTest>

class TestTecDocImageLabel : public QObject
{
    Q_OBJECT

private slots:
    void kopieren_data();
    void kopieren();
    void ohneBildKeinMenue();
};

namespace {

// Opens the label's context menu and answers it with the keys once it shows;
// returns the menu's entries.
QStringList oeffneMenue(TecDocImageLabel &label, const QList<Qt::Key> &tasten, bool *gezeigt)
{
    QStringList eintraege;
    *gezeigt = false;
    // Queued before the event is sent, because the open menu blocks that call. The timer fires in
    // the menu's own event loop and can read and close it from there.
    QTimer::singleShot(0, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without a popup the callback leaves before it touches a captured variable, and gezeigt
        // stays false.
        if (!menu)
            return;
        *gezeigt = true;
        // The entries are read before the keys are sent, since the keys close the menu.
        for (QAction *action : menu->actions())
            eintraege << action->text();
        for (Qt::Key taste : tasten)
            QTest::keyClick(menu, taste);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&label, &event);
    return eintraege;
}

} // namespace

void TestTecDocImageLabel::kopieren_data()
{
    QTest::addColumn<QList<Qt::Key>>("tasten");
    QTest::addColumn<bool>("kopiert");
    QTest::newRow("chosen") << QList<Qt::Key>{ Qt::Key_Down, Qt::Key_Return } << true;
    QTest::newRow("closed") << QList<Qt::Key>{ Qt::Key_Escape } << false;
}

void TestTecDocImageLabel::kopieren()
{
    QFETCH(QList<Qt::Key>, tasten);
    QFETCH(bool, kopiert);
    // An image left by an earlier row would make the "closed" row look as if it had copied.
    QApplication::clipboard()->clear();
    TecDocImageLabel label;
    QImage bild(30, 20, QImage::Format_RGB32);
    bild.fill(QColor(10, 200, 30));
    label.setPixmap(QPixmap::fromImage(bild));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));

    bool gezeigt = false;
    const QStringList eintraege = oeffneMenue(label, tasten, &gezeigt);
    QVERIFY(gezeigt);
    QCOMPARE(eintraege, QStringList{ QStringLiteral("Kopieren") });
    const QImage kopie = QApplication::clipboard()->image();
    QCOMPARE(!kopie.isNull(), kopiert);
    if (kopiert) {
        QCOMPARE(kopie.size(), QSize(30, 20));
        QCOMPARE(kopie.pixelColor(3, 3), QColor(10, 200, 30));
    }
}

void TestTecDocImageLabel::ohneBildKeinMenue()
{
    TecDocImageLabel label;
    label.setText(QStringLiteral("kein Bild"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    bool gezeigt = false;
    // Should a menu open after all, Escape closes it so the test goes on.
    oeffneMenue(label, { Qt::Key_Escape }, &gezeigt);
    QVERIFY(!gezeigt);
}

QTEST_MAIN(TestTecDocImageLabel)
#include "tst_tecdocimagelabel.moc"
