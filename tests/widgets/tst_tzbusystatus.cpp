/*
 * Tests the nested busy indicator: each switch-on opens a level, each switch-off closes the
 * innermost open one, and a single popup shows the text that counts at the moment. The level count
 * is shared by the whole process, so the tests find the popup among the application's top-level
 * windows and read its state as a string, and cleanup brings the count back to idle after each
 * row. Two further tests build the popup directly and check its text handling and window
 * properties.
 */
#include "widgets/tzblockdialog.h"
#include "widgets/tzbusystatus.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QtTest>

class TestTzBusyStatus : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void nestedLevelsShowTheirTexts_data();
    void nestedLevelsShowTheirTexts();
    void falseWhileIdleChangesNothing();
    void popupText_data();
    void popupText();
    void popupCannotBeClosed();
    void popupForm();
};

namespace {

// Finds the popup through the application's window list, since the tests get no pointer from
// setBusyStatus. This works because the popup has no parent and so is a top-level window, also
// while hidden.
QList<TzBlockDialog *> popups()
{
    QList<TzBlockDialog *> gefunden;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<TzBlockDialog *>(w))
            gefunden << p;
    }
    return gefunden;
}

// What the busy indicator shows: "-" without a popup, "(versteckt)" for a
// hidden one, else the label's text.
QString zustand()
{
    const QList<TzBlockDialog *> p = popups();
    if (p.isEmpty())
        return QStringLiteral("-");
    if (p.size() > 1)
        return QStringLiteral("mehrere Popups");
    if (!p[0]->isVisible())
        return QStringLiteral("(versteckt)");
    auto *frame = p[0]->findChild<QFrame *>(QStringLiteral("frame"));
    // isHidden asks about the frame's own state; the popup itself is known to be visible here.
    if (!frame || frame->isHidden())
        return QStringLiteral("(ohne Rahmen)");
    return p[0]->findChild<QLabel *>(QStringLiteral("Lbl_text"))->text();
}

int cursorForm()
{
    // -1 stands for no override cursor and matches no shape, as Qt's shapes start at 0.
    return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
}

} // namespace

// Runs after each data row, also a failed one. It relies on a switch-off while idle being
// harmless: ten calls are more than the levels a row opens, three at most, and the surplus ones do
// nothing.
void TestTzBusyStatus::cleanup()
{
    // A failed row must not leave levels open for the next one.
    for (int i = 0; i < 10; ++i)
        Tz::setBusyStatus(false);
    QVERIFY(popups().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void TestTzBusyStatus::nestedLevelsShowTheirTexts_data()
{
    // Each step is "+text" (a level on), "=text" (the innermost level's text
    // replaced: how far it has come) or "-" (a level off); after each step
    // the indicator shows the expected state.
    QTest::addColumn<QStringList>("schritte");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("inner text, then back to the outer")
        << QStringList{QStringLiteral("+Lade Artikel"), QStringLiteral("+Lese Lager"), QStringLiteral("-"),
                       QStringLiteral("-")}
        << QStringList{QStringLiteral("Lade Artikel..."), QStringLiteral("Lese Lager..."),
                       QStringLiteral("Lade Artikel..."), QStringLiteral("-")};
    QTest::newRow("inner level without text keeps the outer")
        << QStringList{QStringLiteral("+Lade Artikel"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("-")}
        << QStringList{QStringLiteral("Lade Artikel..."), QStringLiteral("Lade Artikel..."),
                       QStringLiteral("Lade Artikel..."), QStringLiteral("-")};
    QTest::newRow("blank text counts as none")
        << QStringList{QStringLiteral("+Sende"), QStringLiteral("+   "), QStringLiteral("-"), QStringLiteral("-")}
        << QStringList{QStringLiteral("Sende..."), QStringLiteral("Sende..."), QStringLiteral("Sende..."),
                       QStringLiteral("-")};
    // No popup is made for a level without a text: most steps have none.
    QTest::newRow("first level without text: no popup until a text comes")
        << QStringList{QStringLiteral("+"), QStringLiteral("+Speichere"), QStringLiteral("-"), QStringLiteral("-")}
        << QStringList{QStringLiteral("-"), QStringLiteral("Speichere..."), QStringLiteral("(versteckt)"),
                       QStringLiteral("-")};
    QTest::newRow("levels without text make no popup")
        << QStringList{QStringLiteral("+"), QStringLiteral("+  "), QStringLiteral("-"), QStringLiteral("-")}
        << QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
    // Seven steps for three levels: the last "-" comes when nothing is open any more and must
    // leave the indicator idle.
    QTest::newRow("three levels")
        << QStringList{QStringLiteral("+A"), QStringLiteral("+B"), QStringLiteral("+C"), QStringLiteral("-"),
                       QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}
        << QStringList{QStringLiteral("A..."), QStringLiteral("B..."), QStringLiteral("C..."), QStringLiteral("B..."),
                       QStringLiteral("A..."), QStringLiteral("-"), QStringLiteral("-")};
    QTest::newRow("progress replaces the inner text, the outer comes back")
        << QStringList{QStringLiteral("+A"), QStringLiteral("+B"), QStringLiteral("=B: 1 von 2"),
                       QStringLiteral("=B: 2 von 2"), QStringLiteral("-"), QStringLiteral("-")}
        << QStringList{QStringLiteral("A..."), QStringLiteral("B..."), QStringLiteral("B: 1 von 2..."),
                       QStringLiteral("B: 2 von 2..."), QStringLiteral("A..."), QStringLiteral("-")};
    // The replaced text belongs to its level: after the inner level has come and gone, "A: 5..."
    // stands, not the "A..." the level began with.
    QTest::newRow("an inner level without text keeps the progress of the outer")
        << QStringList{QStringLiteral("+A"), QStringLiteral("=A: 5"), QStringLiteral("+"), QStringLiteral("-"),
                       QStringLiteral("-")}
        << QStringList{QStringLiteral("A..."), QStringLiteral("A: 5..."), QStringLiteral("A: 5..."),
                       QStringLiteral("A: 5..."), QStringLiteral("-")};
    QTest::newRow("progress of a level without text shows the popup")
        << QStringList{QStringLiteral("+"), QStringLiteral("=1 von 3"), QStringLiteral("-")}
        << QStringList{QStringLiteral("-"), QStringLiteral("1 von 3..."), QStringLiteral("-")};
    // The first step finds no level to write to and is not kept for later, so "+A" shows its own
    // text. The blank text in the third step leaves "A..." standing.
    QTest::newRow("no progress while idle or without text")
        << QStringList{QStringLiteral("=1 von 3"), QStringLiteral("+A"), QStringLiteral("= "), QStringLiteral("-")}
        << QStringList{QStringLiteral("-"), QStringLiteral("A..."), QStringLiteral("A..."), QStringLiteral("-")};
}

void TestTzBusyStatus::nestedLevelsShowTheirTexts()
{
    QFETCH(QStringList, schritte);
    QFETCH(QStringList, erwartet);

    // A QPointer turns null when its object is deleted, so the check at the end proves that the
    // popup is gone and not merely hidden.
    QPointer<TzBlockDialog> erstes;
    int offen = 0;
    for (int i = 0; i < schritte.size(); ++i) {
        const QString &s = schritte[i];
        if (s.startsWith(QLatin1Char('+'))) {
            Tz::setBusyStatus(true, s.mid(1));
            ++offen;
        } else if (s.startsWith(QLatin1Char('='))) {
            Tz::setBusyText(s.mid(1));
        } else {
            Tz::setBusyStatus(false);
            // Stops at 0 like the real count: a surplus "-" must not make the next "+" look as if
            // nothing were open.
            offen = qMax(0, offen - 1);
        }
        QCOMPARE(zustand(), erwartet[i]);
        // One popup, made once and reused while any level is open.
        if (offen > 0) {
            // With only textless levels so far there is no popup; value(0) then gives null on both
            // sides and the comparison holds. The wait cursor is demanded even then, from the
            // first open level.
            if (!erstes)
                erstes = popups().value(0);
            QCOMPARE(popups().value(0), erstes.data());
            QCOMPARE(cursorForm(), int(Qt::WaitCursor));
        }
    }
    QVERIFY(erstes.isNull());
    QVERIFY(!QApplication::overrideCursor());
}

void TestTzBusyStatus::falseWhileIdleChangesNothing()
{
    // A text passed along with a switch-off is not shown.
    Tz::setBusyStatus(false, QStringLiteral("Unsinn"));
    QCOMPARE(zustand(), QStringLiteral("-"));
    QVERIFY(!QApplication::overrideCursor());

    // The stray call left no level behind: one pair is idle again.
    Tz::setBusyStatus(true, QStringLiteral("Lade"));
    QCOMPARE(zustand(), QStringLiteral("Lade..."));
    Tz::setBusyStatus(false);
    QCOMPARE(zustand(), QStringLiteral("-"));
    QVERIFY(!QApplication::overrideCursor());
}

void TestTzBusyStatus::popupText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gezeigt");

    QTest::newRow("plain") << QStringLiteral("Lade Belege") << QStringLiteral("Lade Belege...");
    QTest::newRow("one dot") << QStringLiteral("Lade Belege.") << QStringLiteral("Lade Belege...");
    QTest::newRow("three dots") << QStringLiteral("Lade Belege...") << QStringLiteral("Lade Belege...");
    QTest::newRow("many dots") << QStringLiteral("Lade Belege.....") << QStringLiteral("Lade Belege...");
    QTest::newRow("blank before the dots") << QStringLiteral("Lade Belege ...") << QStringLiteral("Lade Belege...");
    // Outer blanks go, and line breaks, tabs and runs of blanks inside each become one blank
    // before the dots are added.
    QTest::newRow("line breaks and runs of blanks")
        << QStringLiteral("  Lade\nBelege  vom\tServer\n") << QStringLiteral("Lade Belege vom Server...");
    QTest::newRow("inner dots stay") << QStringLiteral("Lese 1.234 Artikel") << QStringLiteral("Lese 1.234 Artikel...");
}

void TestTzBusyStatus::popupText()
{
    QFETCH(QString, text);
    QFETCH(QString, gezeigt);

    TzBlockDialog popup;
    // The popup must be on screen, since isVisible on the frame is false as long as its window is
    // hidden.
    popup.show();
    auto *frame = popup.findChild<QFrame *>(QStringLiteral("frame"));
    auto *label = popup.findChild<QLabel *>(QStringLiteral("Lbl_text"));
    popup.setText(text);
    QCOMPARE(label->text(), gezeigt);
    QVERIFY(frame->isVisible());

    // An empty text hides the frame, a new one brings it back.
    popup.setText(QStringLiteral(" \n "));
    QVERIFY(frame->isHidden());
    popup.setText(text);
    QVERIFY(frame->isVisible());
    QCOMPARE(label->text(), gezeigt);
}

void TestTzBusyStatus::popupCannotBeClosed()
{
    Tz::setBusyStatus(true, QStringLiteral("Warte"));
    TzBlockDialog *popup = popups().value(0);
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    // close() returns false when the widget refuses the close event.
    QVERIFY(!popup->close());
    // Lets pending events run first, so that a hide taking effect late would show up in the state.
    QCoreApplication::processEvents();
    QCOMPARE(zustand(), QStringLiteral("Warte..."));
    // The status call takes down what Escape and close() could not.
    Tz::setBusyStatus(false);
    QCOMPARE(zustand(), QStringLiteral("-"));
}

void TestTzBusyStatus::popupForm()
{
    {
        // The task bar names it by the program that shows it.
        const QString name = QCoreApplication::applicationName();
        // The name is set only while the popup is built and then put back, so the title must be
        // taken over in the constructor, and later tests see the usual name.
        QCoreApplication::setApplicationName(QStringLiteral("Pelmora kordo"));
        // The inner scope destroys the popup before the last check, which expects its wait cursor
        // to be gone with it.
        TzBlockDialog popup;
        QCoreApplication::setApplicationName(name);
        QCOMPARE(popup.objectName(), QStringLiteral("TzBlockDialog"));
        QCOMPARE(popup.size(), QSize(262, 54));
        QCOMPARE(popup.windowTitle(), QStringLiteral("Pelmora kordo"));
        QCOMPARE(popup.windowModality(), Qt::ApplicationModal);
        QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!popup.parent());
        auto *label = popup.findChild<QLabel *>(QStringLiteral("Lbl_text"));
        QVERIFY(label);
        QVERIFY(label->text().isEmpty());
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        // The popup keeps the wait cursor for as long as it exists.
        QCOMPARE(cursorForm(), int(Qt::WaitCursor));
    }
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestTzBusyStatus)
#include "tst_tzbusystatus.moc"
