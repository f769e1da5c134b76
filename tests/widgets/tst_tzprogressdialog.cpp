/*
 * Checks a progress dialog that maps 64-bit ranges onto the int range of its bar and that goes
 * away only through its cancel button or finish. Most tests set a range, advance the dialog and
 * read back value and maximum, which are in units of the bar and not of the caller. setRange
 * decides how often the numbers are halved, and incProgressUm divides its steps by the same
 * factor, so the range has to be set first. Showing depends on timers, which is why the tests wait
 * for visibility and let events run.
 */
#include "widgets/tzprogressdialog.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestTzProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void range_data();
    void range();
    void valueAndMaximum();
    void fortschritt_data();
    void fortschritt();
    void labelText_data();
    void labelText();
    void onlyTheCancelButtonCancels();
    void loopWithCancel();
    void withoutCancelButton();
    void finish_data();
    void finish();
    void finishBeforeTheDelay();
    void pauseForAQuestion();
};

namespace {

// Relies on the cancel button being the only push button in the dialog; gives null once it has
// been removed.
QPushButton *abbrechenKnopf(QProgressDialog &d)
{
    return d.findChild<QPushButton *>();
}

} // namespace

void TestTzProgressDialog::construction()
{
    QWidget aktiv;
    QPixmap bild(16, 16);
    bild.fill(Qt::red);
    const QIcon icon(bild);
    aktiv.setWindowIcon(icon);
    aktiv.setWindowTitle(QStringLiteral("Kordo"));
    aktiv.show();
    QApplication::setActiveWindow(&aktiv);
    // Activation may arrive later as an event from the window system, so the test waits for it
    // before it builds the dialog.
    QTRY_COMPARE(QApplication::activeWindow(), &aktiv);

    TzProgressDialog dialog(QStringLiteral("Artikel laden"), &aktiv);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Artikel laden"));
    // Copies of an icon share their cache key, so equal keys show that it is the same icon without
    // comparing pixels.
    QCOMPARE(dialog.windowIcon().cacheKey(), icon.cacheKey());
    // A close button but no minimize or maximize (Qt adds title and menu).
    QCOMPARE(dialog.windowFlags() & (Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint
                                     | Qt::WindowContextHelpButtonHint),
             Qt::Dialog | Qt::WindowCloseButtonHint);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    // With both switched off, reaching the maximum neither hides nor resets the dialog; the caller
    // ends it with finish.
    QVERIFY(!dialog.autoClose());
    QVERIFY(!dialog.autoReset());
    QCOMPARE(dialog.minimumDuration(), 0);
    // A plain QProgressDialog starts at -1, so 0 shows that a value has been set already.
    QCOMPARE(dialog.value(), 0);
    QPushButton *knopf = abbrechenKnopf(dialog);
    QVERIFY(knopf);
    QCOMPARE(knopf->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!knopf->icon().isNull());
    // With a minimum duration of 0 the dialog shows once the loop runs.
    QTRY_VERIFY(dialog.isVisible());
}

void TestTzProgressDialog::range_data()
{
    QTest::addColumn<qlonglong>("minimum");
    QTest::addColumn<qlonglong>("maximum");
    QTest::addColumn<int>("balkenMin");
    QTest::addColumn<int>("balkenMax");
    QTest::addColumn<qlonglong>("schritt");
    QTest::addColumn<int>("vorschub");

    const qlonglong g = 1073741824; // 2^30
    QTest::newRow("int maximum unchanged") << 0LL << 2147483647LL << 0 << 2147483647 << 8LL << 8;
    QTest::newRow("small range") << 10LL << 500LL << 10 << 500 << 3LL << 3;
    // The first maximum that does not fit an int. Both ends are halved until they fit, here once,
    // and a step of 8 then moves the bar by 4.
    QTest::newRow("one more is halved once") << 0LL << 2147483648LL << 0 << 1073741824 << 8LL << 4;
    // The division drops the remainder: 1 / 2 is 0, and 3 / 2 in the next row is 1.
    QTest::newRow("halved once: a single unit does not move") << 0LL << 2147483648LL << 0 << 1073741824 << 1LL << 0;
    QTest::newRow("halved once: three units move one") << 0LL << 3000000000LL << 0 << 1500000000 << 3LL << 1;
    // 2^32 halved once is 2^31, still one too many for an int, so it is halved again to 2^30 and a
    // step of 8 becomes 2.
    QTest::newRow("4 * 2^30 is halved twice") << 0LL << 4 * g << 0 << int(g) << 8LL << 2;
    QTest::newRow("just under 8 * 2^30 is halved twice") << 0LL << 8 * g - 1 << 0 << int(2 * g - 1) << 8LL << 2;
    QTest::newRow("8 * 2^30 is halved three times") << 0LL << 8 * g << 0 << int(g) << 8LL << 1;
    // 1001 / 4 is 250 with the remainder dropped. The minimum fits an int by itself but has to
    // follow the maximum, or the bar would start at the wrong place.
    QTest::newRow("minimum is halved with the maximum") << 1001LL << 4 * g << 250 << int(g) << 400LL << 100;
    // 2^63 - 1 needs 32 halvings to reach 2^31 - 1, so a step of 2^40 moves the bar by 2^8.
    QTest::newRow("largest 64-bit range") << 0LL << std::numeric_limits<qlonglong>::max() << 0 << 2147483647
                                          << (1LL << 40) << 256;
    // The minimum alone can force the halving: -2500000000 is still below the int range,
    // -1250000000 fits, and the maximum of 100 shrinks to 25.
    QTest::newRow("minimum below the int range") << -5000000000LL << 100LL << -1250000000 << 25 << 8LL << 2;
}

void TestTzProgressDialog::range()
{
    QFETCH(qlonglong, minimum);
    QFETCH(qlonglong, maximum);
    QFETCH(int, balkenMin);
    QFETCH(int, balkenMax);
    QFETCH(qlonglong, schritt);
    QFETCH(int, vorschub);

    TzProgressDialog dialog(QStringLiteral("Import"));
    dialog.setRange(minimum, maximum);
    QCOMPARE(dialog.minimum(), balkenMin);
    QCOMPARE(dialog.maximum(), balkenMax);

    // setValue takes units of the bar and is not scaled, unlike incProgressUm in the next line.
    // For the minimum 1001 the bar goes from 250 to 350.
    dialog.setValue(balkenMin);
    dialog.incProgressUm(schritt);
    QCOMPARE(dialog.value(), balkenMin + vorschub);
    // One plain step is one step of the bar, scaled or not.
    dialog.incProgress();
    QCOMPARE(dialog.value(), balkenMin + vorschub + 1);

    // A new, small range starts unscaled again.
    dialog.setRange(0, 100);
    dialog.setValue(0);
    // A factor left over from the range before would show here: halved once, the 8 would arrive as
    // 4.
    dialog.incProgressUm(8);
    QCOMPARE(dialog.value(), 8);
}

void TestTzProgressDialog::valueAndMaximum()
{
    TzProgressDialog dialog(QStringLiteral("Import"));
    dialog.setRange(0, 10);
    // The maximum first, so a value above the old maximum is taken.
    dialog.slotSetValueAndMaximum(50, 200);
    QCOMPARE(dialog.maximum(), 200);
    // With the old maximum of 10 still in place the bar would have ignored the 50, since
    // QProgressBar drops values outside its range.
    QCOMPARE(dialog.value(), 50);
    dialog.slotSetValue(120);
    QCOMPARE(dialog.value(), 120);
}

void TestTzProgressDialog::fortschritt_data()
{
    QTest::addColumn<qlonglong>("wert");
    QTest::addColumn<qlonglong>("gesamt");
    QTest::addColumn<int>("balkenWert");
    QTest::addColumn<int>("balkenMax");

    QTest::newRow("small download") << 2500LL << 10000LL << 2500 << 10000;
    QTest::newRow("complete") << 10000LL << 10000LL << 10000 << 10000;
    // The total is halved twice to fit an int, and the value is divided by the same 4, so the bar
    // still stands at one half.
    QTest::newRow("three of six gigabytes") << 3000000000LL << 6000000000LL << 750000000 << 1500000000;
    // The value is limited to the total; a value beyond the maximum would be ignored by the bar
    // instead of filling it.
    QTest::newRow("more than announced stays at the end") << 12000LL << 10000LL << 10000 << 10000;
}

void TestTzProgressDialog::fortschritt()
{
    QFETCH(qlonglong, wert);
    QFETCH(qlonglong, gesamt);
    QFETCH(int, balkenWert);
    QFETCH(int, balkenMax);
    TzProgressDialog dialog(QStringLiteral("Download"));
    dialog.setFortschritt(wert, gesamt);
    QCOMPARE(dialog.minimum(), 0);
    QCOMPARE(dialog.maximum(), balkenMax);
    QCOMPARE(dialog.value(), balkenWert);
}

void TestTzProgressDialog::labelText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gezeigt");

    // The text is trimmed first and gets three dots unless it then ends with a dot. A dot further
    // inside does not count, as in the last row.
    QTest::newRow("no dot") << QStringLiteral("Lade Artikel") << QStringLiteral("Lade Artikel...");
    QTest::newRow("blanks around") << QStringLiteral("  Lade Artikel  ") << QStringLiteral("Lade Artikel...");
    QTest::newRow("one dot stays") << QStringLiteral("Fertig.") << QStringLiteral("Fertig.");
    QTest::newRow("three dots stay") << QStringLiteral("Lade Artikel...") << QStringLiteral("Lade Artikel...");
    QTest::newRow("dot before a blank") << QStringLiteral("Lade 3 v. 7 ") << QStringLiteral("Lade 3 v. 7...");
}

void TestTzProgressDialog::labelText()
{
    QFETCH(QString, text);
    QFETCH(QString, gezeigt);

    TzProgressDialog dialog(QStringLiteral("Import"));
    dialog.slotSetLabelText(text);
    QCOMPARE(dialog.labelText(), gezeigt);
}

void TestTzProgressDialog::onlyTheCancelButtonCancels()
{
    TzProgressDialog dialog(QStringLiteral("Import"));
    dialog.setRange(0, 10);
    dialog.show();
    QTRY_VERIFY(dialog.isVisible());

    QTest::keyClick(&dialog, Qt::Key_Escape);
    // close returns false when the window refuses its close event, so the result is checked as
    // well as the visibility.
    QVERIFY(!dialog.close());
    dialog.reject();
    // Lets anything queued by the three attempts take effect before the dialog is checked.
    QCoreApplication::processEvents();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.wasCanceled());

    QTest::mouseClick(abbrechenKnopf(dialog), Qt::LeftButton);
    QVERIFY(dialog.wasCanceled());
}

void TestTzProgressDialog::loopWithCancel()
{
    // The caller's loop over five billion units, cancelled by the user at
    // about a fifth.
    const qlonglong gesamt = 5000000000LL;
    // The range is halved twice, so each step moves the bar by 25000000 and ten of them reach
    // 250000000 of 1250000000, the fifth at which the click comes.
    const qlonglong schritt = 100000000LL;
    TzProgressDialog dialog(QStringLiteral("Artikel laden"));
    dialog.setRange(0, gesamt);
    dialog.slotSetLabelText(QStringLiteral("Lade Artikel"));
    int runden = 0;
    for (qlonglong erledigt = 0; erledigt < gesamt; erledigt += schritt) {
        // Asked at the start of each round, so the click in round 10 still lets that round finish
        // and the eleventh is not counted.
        if (dialog.wasCanceled())
            break;
        ++runden;
        dialog.incProgressUm(schritt);
        if (runden == 10) {
            QTRY_VERIFY(dialog.isVisible());
            QCOMPARE(dialog.value(), int(10 * schritt / 4));
            QTest::mouseClick(abbrechenKnopf(dialog), Qt::LeftButton);
        }
    }
    QCOMPARE(runden, 10);
    QVERIFY(dialog.wasCanceled());
}

void TestTzProgressDialog::withoutCancelButton()
{
    TzProgressDialog dialog(QStringLiteral("Import"));
    // A QPointer turns null when its object is deleted, so the check below shows that the button
    // is gone and not just hidden.
    QPointer<QPushButton> knopf = abbrechenKnopf(dialog);
    dialog.removeCancelButton();
    QVERIFY(knopf.isNull());
    QVERIFY(!abbrechenKnopf(dialog));

    dialog.setRange(0, 3);
    dialog.show();
    QTRY_VERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.close());
    QCoreApplication::processEvents();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.wasCanceled());
    // The caller's loop decides.
    for (int i = 0; i < 3; ++i)
        dialog.incProgress();
    // finish closes the dialog although Escape and close were refused before.
    dialog.finish(true);
    QVERIFY(!dialog.isVisible());
}

void TestTzProgressDialog::finish_data()
{
    QTest::addColumn<bool>("schliessen");
    QTest::newRow("closing") << true;
    QTest::newRow("staying") << false;
}

void TestTzProgressDialog::finish()
{
    QFETCH(bool, schliessen);

    TzProgressDialog dialog(QStringLiteral("Import"));
    dialog.setRange(0, 6000000000LL);
    // One sixth of the range, 250000000 of 1500000000 on the bar, so finish has to fill the rest
    // itself.
    dialog.incProgressUm(1000000000LL);
    QTRY_VERIFY(dialog.isVisible());
    dialog.finish(schliessen);
    QCOMPARE(dialog.value(), dialog.maximum());
    QCOMPARE(dialog.isVisible(), !schliessen);
    // A dialog that stays open has no result yet, so this is asked only after closing.
    if (schliessen)
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

namespace {

bool verzoegerungLaeuft(const QProgressDialog &dialog)
{
    // QProgressDialog keeps the timer for its delay as a direct child; timers deeper down, in the
    // bar or the button, must not count.
    for (const QTimer *timer : dialog.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (timer->isActive())
            return true;
    }
    return false;
}

} // namespace

// A run shorter than the delay: the dialog must not show up at 100 % over
// what comes next, when its delay runs out.
void TestTzProgressDialog::finishBeforeTheDelay()
{
    TzProgressDialog dialog(QStringLiteral("Import"));
    // A minute is far longer than the test runs, so the delay cannot run out by itself and a
    // stopped timer must come from finish.
    dialog.setMinimumDuration(60000);
    dialog.setRange(0, 10);
    // Setting the minimum as value starts the delay.
    dialog.setValue(0);
    QVERIFY(verzoegerungLaeuft(dialog));
    dialog.setValue(3);
    dialog.finish(true);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!verzoegerungLaeuft(dialog));
}

// While a question of the work is open the dialog steps aside, also when
// its delay runs out in the meantime, and comes back as it was.
void TestTzProgressDialog::pauseForAQuestion()
{
    TzProgressDialog dialog(QStringLiteral("Import"));
    dialog.setMinimumDuration(0);
    dialog.setRange(0, 10);
    dialog.setValue(0);
    // Comes before any event is handled, so the delay of 0 runs out while the dialog is paused.
    // The dialog must stay hidden then and show up only after the pause.
    dialog.pausiere(true);
    // Two passes, so that what the first one queues is handled too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isVisible());
    dialog.pausiere(false);
    QTRY_VERIFY(dialog.isVisible());

    dialog.setValue(4);
    dialog.pausiere(true);
    // Pauses nest: after two starts the first end leaves the dialog hidden and only the second
    // brings it back, with its value of 4 unchanged.
    dialog.pausiere(true);
    QVERIFY(!dialog.isVisible());
    dialog.pausiere(false);
    QVERIFY(!dialog.isVisible());
    dialog.pausiere(false);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.value(), 4);
    // Unbalanced ends change nothing.
    dialog.pausiere(false);
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestTzProgressDialog)
#include "tst_tzprogressdialog.moc"
