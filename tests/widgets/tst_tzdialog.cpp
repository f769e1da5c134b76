/*
 * Runs dialogs through their real exec() loop and checks results, signals, window flags,
 * remembered geometry and the hosting of a foreign widget. Because exec() blocks, a test queues
 * its action beforehand with sobaldOffen, which then acts on the open dialog from inside the loop.
 * ProbeDialog counts how often it was shown, which tells an exec() that returned at once from one
 * that really opened. The settings instance created in initTestCase is shared by the tests, and
 * the geometry test stores window sizes in it.
 */
#include "utils/tzsettings.h"
#include "utils/tzwidgetutils.h"
#include "widgets/tzdialog.h"
#include "widgets/tzwidgetdialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

class TestTzDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void constructorEndsTheDialog_data();
    void constructorEndsTheDialog();
    void execAfterAnEnd_data();
    void execAfterAnEnd();
    void otherResultShowsAgain();
    void closeButtonClosesAndRejects();
    void rejectLaterRunsLaterOnce();
    void rejectLaterOnADeletedDialog();
    void windowFlags();
    void geometryComesBack();
    void widgetDialogButtons_data();
    void widgetDialogButtons();
    void widgetDialogHostsWidget();
    void widgetDialogHint();
};

namespace {

// A dialog whose constructor decides, like the client's dialogs do when they
// find nothing to show.
class ProbeDialog : public TzDialog
{
public:
    enum Start { Normal, Ablehnen, Annehmen };
    // Ends the dialog before the caller has a chance to connect signals or call exec(). Ablehnen
    // leaves the actual rejection to the event loop, while Annehmen accepts on the spot.
    explicit ProbeDialog(Start start = Normal)
    {
        if (start == Ablehnen)
            rejectLater();
        else if (start == Annehmen)
            accept();
    }
    // Number of show events received; 0 after exec() means that the dialog never opened.
    int gezeigt = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++gezeigt;
        TzDialog::showEvent(event);
    }
};

// Runs the action on the next modal dialog once it shows.
void sobaldOffen(const std::function<void(QDialog *)> &aktion)
{
    // Must be called before exec(): the zero timer fires once the dialog's own event loop runs,
    // when it is the active modal widget. The action is copied into the timer, so a temporary
    // lambda may be passed. With no modal dialog open, nothing happens.
    QTimer::singleShot(0, [aktion]() {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            aktion(d);
    });
}

void klicke(QDialog *d, const QString &name)
{
    auto *b = d->findChild<QPushButton *>(name);
    // On failure this returns from the helper only, before the null button is used; the calling
    // lambda goes on.
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

void TestTzDialog::initTestCase()
{
    // Qt Test runs initTestCase before the other tests, so later calls can use instance() without
    // an argument.
    TzSettings::instance(TzSettings::PelmoraKordo);
}

void TestTzDialog::constructorEndsTheDialog_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<bool>("abgelehnt");

    // The expected results are QDialog's own codes, 0 for Rejected and 1 for Accepted.
    QTest::newRow("rejectLater") << int(ProbeDialog::Ablehnen) << 0 << true;
    QTest::newRow("accept") << int(ProbeDialog::Annehmen) << 1 << false;
}

void TestTzDialog::constructorEndsTheDialog()
{
    QFETCH(int, start);
    QFETCH(int, ergebnis);
    QFETCH(bool, abgelehnt);

    ProbeDialog dialog{ProbeDialog::Start(start)};
    // Known before any event ran.
    QCOMPARE(dialog.isRejected(), abgelehnt);
    QVERIFY(dialog.isFinished());
    QCOMPARE(dialog.exec(), ergebnis);
    QCOMPARE(dialog.gezeigt, 0);
    // Lets the postponed part of rejectLater run, which must not make the dialog appear
    // afterwards.
    QCoreApplication::processEvents();
    QCOMPARE(dialog.gezeigt, 0);
    QVERIFY(!dialog.isVisible());
}

void TestTzDialog::execAfterAnEnd_data()
{
    QTest::addColumn<QString>("ende");
    QTest::addColumn<int>("zweitesExec");

    QTest::newRow("accepted") << QStringLiteral("accept") << 1;
    QTest::newRow("rejected") << QStringLiteral("reject") << 0;
    // Both flags: the current result decides.
    QTest::newRow("accepted, then rejected") << QStringLiteral("accept,reject") << 0;
    QTest::newRow("rejected, then accepted") << QStringLiteral("reject,accept") << 1;
}

void TestTzDialog::execAfterAnEnd()
{
    QFETCH(QString, ende);
    QFETCH(int, zweitesExec);

    ProbeDialog dialog;
    // Applies the steps in order without ever showing the dialog: "accept,reject" calls accept()
    // and then reject(), so exec() has to return 0 from the last one.
    for (const QString &schritt : ende.split(QLatin1Char(','))) {
        if (schritt == QLatin1String("accept"))
            dialog.accept();
        else
            dialog.reject();
    }
    QCOMPARE(dialog.exec(), zweitesExec);
    QCOMPARE(dialog.gezeigt, 0);
}

void TestTzDialog::otherResultShowsAgain()
{
    ProbeDialog dialog;
    // 5 is neither Accepted nor Rejected, so the dialog counts as neither finished nor rejected
    // and the next exec() opens it again.
    sobaldOffen([](QDialog *d) { d->done(5); });
    QCOMPARE(dialog.exec(), 5);
    QVERIFY(!dialog.isFinished());
    QVERIFY(!dialog.isRejected());

    sobaldOffen([](QDialog *d) { d->accept(); });
    QCOMPARE(dialog.exec(), 1);
    // One show for done(5) and one for accept(); the third exec() below returns the kept 1 without
    // adding to the count.
    QCOMPARE(dialog.gezeigt, 2);
    // Accepted once, it never shows again.
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.gezeigt, 2);
}

void TestTzDialog::closeButtonClosesAndRejects()
{
    ProbeDialog dialog;
    // QDialog turns closing a visible dialog into reject(), so this ends like a cancel, with
    // result 0.
    sobaldOffen([](QDialog *d) { d->close(); });
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(dialog.isFinished());
    QVERIFY(dialog.isRejected());
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(dialog.gezeigt, 1);
}

void TestTzDialog::rejectLaterRunsLaterOnce()
{
    ProbeDialog dialog(ProbeDialog::Ablehnen);
    // The spies are attached after the constructor has already called rejectLater, and still see
    // the signals because these are sent later from the event loop.
    QSignalSpy beendet(&dialog, &QDialog::finished);
    QSignalSpy abgelehnt(&dialog, &QDialog::rejected);
    QCOMPARE(dialog.exec(), 0);
    // exec() has returned the result, but finished has not been emitted yet; the QTRY line spins
    // the event loop until it is.
    QCOMPARE(beendet.count(), 0);
    QTRY_COMPARE(beendet.count(), 1);
    QCOMPARE(beendet.at(0).at(0).toInt(), 0);
    QCOMPARE(abgelehnt.count(), 1);
    // Another round of events would reveal a second, duplicate rejection.
    QCoreApplication::processEvents();
    QCOMPARE(beendet.count(), 1);
}

void TestTzDialog::rejectLaterOnADeletedDialog()
{
    bool abgelehnt = false;
    {
        auto *dialog = new ProbeDialog(ProbeDialog::Ablehnen);
        connect(dialog, &QDialog::rejected, this, [&abgelehnt]() { abgelehnt = true; });
        // The dialog dies with its rejection still pending. The events processed below must
        // neither reach the deleted object nor emit rejected.
        delete dialog;
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!abgelehnt);
}

void TestTzDialog::windowFlags()
{
    // Qt adds the system menu to a window with a title; the library's flags
    // must all be there and the context help must not.
    ProbeDialog dialog;
    TzWidgetDialog widgetDialog(QStringLiteral("Hersteller"), Tz::IconOk, nullptr);
    for (const Qt::WindowFlags flags : {dialog.windowFlags(), widgetDialog.windowFlags()}) {
        // Comparing with the whole mask demands every library flag; testing for nonzero would pass
        // with just one of them.
        QCOMPARE(flags & Tz::getDialogWindowFlags(), Tz::getDialogWindowFlags());
        QCOMPARE(flags & ~(Tz::getDialogWindowFlags() | Qt::WindowSystemMenuHint), Qt::WindowFlags());
    }
}

void TestTzDialog::geometryComesBack()
{
    QString name;
    {
        // Ended before it showed: nothing worth keeping.
        ProbeDialog leer(ProbeDialog::Ablehnen);
        // Taken while the dialog exists, since the name is needed after the block to ask the
        // settings.
        name = Tz::getWindowName(&leer, QStringLiteral("Probe"));
        QSignalSpy beendet(&leer, &QDialog::finished);
        leer.rememberGeometry(QStringLiteral("Probe"), QSize(400, 250));
        QCOMPARE(leer.exec(), 0);
        // Waits for the postponed end, so that the check after the block also covers whatever that
        // end might have stored.
        QTRY_COMPARE(beendet.count(), 1);
    }
    QVERIFY(!TzSettings::instance()->hasWindowGeometry(name));
    {
        ProbeDialog erst;
        erst.rememberGeometry(QStringLiteral("Probe"), QSize(400, 250));
        // The default size gives way to the minimum size hint, separately in width and height,
        // wherever the hint is larger.
        QCOMPARE(erst.size(), QSize(400, 250).expandedTo(erst.minimumSizeHint()));
        sobaldOffen([](QDialog *d) {
            // Differs from the default 400 x 250, so the next dialog shows whether its size came
            // from the settings or from the default.
            d->resize(520, 310);
            d->accept();
        });
        QCOMPARE(erst.exec(), 1);
    }
    QVERIFY(TzSettings::instance()->hasWindowGeometry(name));
    {
        ProbeDialog wieder;
        wieder.rememberGeometry(QStringLiteral("Probe"), QSize(400, 250));
        // The same default is passed again, but the stored 520 x 310 wins.
        QCOMPARE(wieder.size(), QSize(520, 310));
        // Another suffix is another window.
        ProbeDialog anders;
        anders.rememberGeometry(QStringLiteral("Anders"), QSize(300, 200));
        QCOMPARE(anders.size(), QSize(300, 200).expandedTo(anders.minimumSizeHint()));
    }
}

void TestTzDialog::widgetDialogButtons_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<int>("ergebnis");

    QTest::newRow("OK") << QStringLiteral("But_ok") << 1;
    QTest::newRow("Abbrechen") << QStringLiteral("But_abbrechen") << 0;
}

void TestTzDialog::widgetDialogButtons()
{
    QFETCH(QString, knopf);
    QFETCH(int, ergebnis);

    TzWidgetDialog dialog(QStringLiteral("Auswahl"), Tz::IconOk, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("TzWidgetDialog"));
    QCOMPARE(dialog.size(), QSize(608, 389));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Auswahl"));
    QVERIFY(!dialog.windowIcon().isNull());
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));
    auto *abbrechen = dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!ok->icon().isNull());
    QVERIFY(!abbrechen->icon().isNull());

    QStringList sichtbar;
    // Visibility is collected before the click, because the click ends the dialog and hides its
    // widgets. The list is captured by reference, which holds as exec() returns within this
    // function.
    sobaldOffen([&sichtbar, knopf](QDialog *d) {
        for (QWidget *w : d->findChildren<QWidget *>()) {
            if (w->isVisible())
                sichtbar << w->objectName();
        }
        klicke(d, knopf);
    });
    QCOMPARE(dialog.exec(), ergebnis);
    // Without a hosted widget and a hint only the two buttons show.
    sichtbar.sort();
    // findChildren returns widgets in tree order, so the names are sorted to compare independently
    // of how the dialog was built.
    QCOMPARE(sichtbar, (QStringList{QStringLiteral("But_abbrechen"), QStringLiteral("But_ok")}));
}

void TestTzDialog::widgetDialogHostsWidget()
{
    auto *liste = new QListWidget;
    // Starts from policies other than Expanding, so the checks below prove that the dialog
    // replaces both directions yet keeps the height-for-width flag.
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    liste->setSizePolicy(policy);
    liste->addItems({QStringLiteral("Bosch"), QStringLiteral("Mahle"), QStringLiteral("Valeo")});

    // A QPointer turns null when its object is destroyed, which shows after the block that the
    // list was deleted along with the dialog.
    QPointer<QListWidget> beobachtet = liste;
    {
        TzWidgetDialog dialog(QStringLiteral("Hersteller"), Tz::IconOk, liste);
        dialog.hideAbbrechen();
        QCOMPARE(liste->parentWidget(), &dialog);
        QCOMPARE(liste->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(liste->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QVERIFY(liste->sizePolicy().hasHeightForWidth());
        auto *layout = dialog.findChild<QHBoxLayout *>(QStringLiteral("widgetLayout"));
        QVERIFY(layout);
        QVERIFY(layout->indexOf(liste) >= 0);

        // Starts as true, so the check after exec() fails if the lambda never ran.
        bool abbrechenSichtbar = true;
        sobaldOffen([&abbrechenSichtbar](QDialog *d) {
            abbrechenSichtbar = d->findChild<QPushButton *>(QStringLiteral("But_abbrechen"))->isVisible();
            auto *l = d->findChild<QListWidget *>();
            // Item views take mouse input on their viewport, and visualItemRect gives viewport
            // coordinates. Item 1 is the second entry, Mahle, which must still be current after
            // OK.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
            klicke(d, QStringLiteral("But_ok"));
        });
        QCOMPARE(dialog.exec(), 1);
        QVERIFY(!abbrechenSichtbar);
        QCOMPARE(liste->currentItem()->text(), QStringLiteral("Mahle"));
    }
    // The dialog took the widget over.
    QVERIFY(beobachtet.isNull());
}

void TestTzDialog::widgetDialogHint()
{
    TzWidgetDialog dialog(QStringLiteral("Hersteller"), Tz::IconOk, nullptr);
    dialog.show();
    auto *hinweis = dialog.findChild<QLabel *>(QStringLiteral("Lblf_hinweis"));
    // isHidden reports the label's own state, whereas isVisible further down also needs the dialog
    // to be shown; hence the show() above.
    QVERIFY(hinweis->isHidden());
    QVERIFY(hinweis->wordWrap());

    // The second argument sets word wrap, here turned off against the default of on.
    dialog.setHinweis(QStringLiteral("Bitte wählen Sie einen Hersteller."), false);
    QVERIFY(hinweis->isVisible());
    QCOMPARE(hinweis->text(), QStringLiteral("Bitte wählen Sie einen Hersteller."));
    QVERIFY(!hinweis->wordWrap());

    // An empty text hides the label again, and the wrap setting is applied all the same.
    dialog.setHinweis(QString(), true);
    QVERIFY(hinweis->isHidden());
    QVERIFY(hinweis->wordWrap());
}

QTEST_MAIN(TestTzDialog)
#include "tst_tzdialog.moc"
