/*
 * Runs the tour choice dialog against an order server started by the test and compares what the
 * dialog shows, asks and returns. Before each test init() puts back a fixed set of departures and
 * empties the list of collected message boxes, so a test can count boxes and requests from zero.
 * The dialog looks up its first day while it is being constructed, so a test that wants other
 * departures or another configuration at the start sets them on the server before building the
 * dialog. The choice itself is read with getWunschtour() after the dialog has been run.
 */
#include "client/documents/dlgkordotourauswahl.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "widgets/views/tztable.h"
#include "widgets/widcalendar.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

using namespace BestellTest;

namespace {

// The box texts are compared word for word, so a change of wording in the dialog has to be made
// here too.
const QString kKeineTour = QStringLiteral("An diesem Tag wird keine Tour ausgefahren.");
const QString kKeineZeit = QStringLiteral("Es muss eine Zeit der Tour ausgewählt werden.");
const QString kKeineGueltigeTour =
    QStringLiteral("Es konnte keine gültige Tour mit der ausgewählten Zustellgebühr gefunden werden.");

// The rows as the user reads them: deadline and arrival, with the hidden id
// and departure time in front.
QStringList zeilen(TzTable *tabelle)
{
    // Column 2 is read although the dialog hides it, because it is the departure time that shows
    // whether the rows are sorted. A complete row reads "32 07:30 | 07:00 Uhr | 09:00 Uhr", and
    // one without a deadline keeps the empty place: "33 09:40 |  | 10:10 Uhr".
    QStringList texte;
    for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile) {
        // The three texts go into a single arg() call, so a percent sign inside one of them is not
        // taken for a placeholder of the next.
        texte << QStringLiteral("%1 %2 | %3 | %4")
                     .arg(tabelle->getInteger(zeile, 0))
                     .arg(tabelle->getZeit(zeile, 2).toString(0), tabelle->getItem(zeile, 1)->getText(),
                          tabelle->getItem(zeile, 3)->getText());
    }
    return texte;
}

} // namespace

class TestDlgKordoTourAuswahl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Qt Test runs the slots in the order they are declared. A slot ending in _data is not a test
    // of its own: it fills the table from which its namesake is run once for each row.
    void formAndColumns();
    void noTourForTheCharge();
    void firstDayWithDepartures_data();
    void firstDayWithDepartures();
    void deadlineColumn_data();
    void deadlineColumn();
    void tourModeDecidesTheCharge_data();
    void tourModeDecidesTheCharge();
    void chosenDepartureIsTheResult();
    void doubleClickTakesTheRow();
    void enterTakesTheChoice_data();
    void enterTakesTheChoice();
    void noParticularTour();
    void forcedChoiceHidesTheBox();
    void noRowChosen();
    void preselection_data();
    void preselection();
    void departuresStayInTheCopy();
    void failedLookupIsReported();

private:
    // Builds a new basket on each call, so no test sees departures that another test's basket has
    // already loaded.
    KordoWarenkorb warenkorb() const;

    BestellServer m_server;
    // Message boxes raised during a test end up here instead of waiting for a click; the tests
    // check their number, text and icon.
    QList<TzMeldung::Box> m_boxen;
};

void TestDlgKordoTourAuswahl::initTestCase()
{
    // QVERIFY leaves the function when it fails, and a failed initTestCase() keeps Qt Test from
    // running the tests, so none of them runs without a server.
    QVERIFY(m_server.starte());
    setBoxHook(m_boxen);
}

void TestDlgKordoTourAuswahl::init()
{
    // Thursday the 12th: three departures, sent out of order; Friday one.
    m_server.setzeZurueck(fahrt(31, "2026-03-12 13:00:00", "2026-03-12 12:30:00", "2026-03-12 14:15:00")
                          + fahrt(32, "2026-03-12 07:30:00", "2026-03-12 07:00:00", "2026-03-12 09:00:00")
                          + fahrt(33, "2026-03-12 09:40:00", QString(), "2026-03-12 10:10:00")
                          + fahrt(34, "2026-03-13 08:00:00", "2026-03-13 00:00:00", "2026-03-13 09:00:00"));
    // Many tests expect exactly one box or none, so a box left over from the test before would
    // make them fail.
    m_boxen.clear();
}

void TestDlgKordoTourAuswahl::cleanupTestCase()
{
    // Hook and clock are set through static calls rather than on an object of this class, so they
    // are put back explicitly.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    TzClock::reset();
}

KordoWarenkorb TestDlgKordoTourAuswahl::warenkorb() const
{
    KordoWarenkorb korb;
    korb.addPosition(WarenkorbTest::position(WarenkorbTest::einfacherArtikel(11), 2.0));
    return korb;
}

void TestDlgKordoTourAuswahl::formAndColumns()
{
    // Charge 5 is one for which the dialog finds tours; noTourForTheCharge() uses charge 3 for the
    // opposite case.
    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    Form form(&dlg);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Tour auswählen"));
    QCOMPARE(form.check("Check_keine_tour")->text(), QStringLiteral("&Keine spezielle Tour festlegen"));
    QVERIFY(!form.check("Check_keine_tour")->isChecked());
    QCOMPARE(form.button("But_ok")->text(), QStringLiteral("&OK"));
    QCOMPARE(form.button("But_abbrechen")->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!form.button("But_ok")->icon().isNull());

    auto *tabelle = form.w<TzTable>("Tab_zeiten");
    QCOMPARE(tabelle->columnCount(), 4);
    const QStringList namen = {"TourID", "Bestellung bis", "Abfahrt", "Geplante Ankunft"};
    for (int spalte = 0; spalte < 4; ++spalte)
        QCOMPARE(tabelle->getModel()->headerData(spalte, Qt::Horizontal).toString(), namen.at(spalte));
    // The id and the departure time are kept in the table for the dialog's result and for sorting,
    // but the user sees only the deadline and the arrival.
    QVERIFY(tabelle->isColumnHidden(0));
    QVERIFY(tabelle->isColumnHidden(2));
    QVERIFY(!tabelle->isColumnHidden(3));
    QVERIFY(tabelle->verticalHeader()->isHidden());
    QCOMPARE(tabelle->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(tabelle->selectionMode(), QAbstractItemView::SingleSelection);

    // The first day with departures is Thursday; earlier days are closed.
    auto *kalender = form.w<WidCalendar>("Calendar");
    QCOMPARE(kalender->selectedDate(), QDate(2026, 3, 12));
    QCOMPARE(kalender->minimumDate(), QDate(2026, 3, 12));
    // Sorted by departure, the first row chosen.
    QCOMPARE(zeilen(tabelle), (QStringList{"32 07:30 | 07:00 Uhr | 09:00 Uhr", "33 09:40 |  | 10:10 Uhr",
                                           "31 13:00 | 12:30 Uhr | 14:15 Uhr"}));
    // The current cell and the selection are separate states in a Qt item view, so both are
    // checked: a current row without a selection would not look chosen. The current cell is in
    // column 3 because columns 0 and 2 are hidden and column 1 can be.
    QCOMPARE(tabelle->currentRow(), 0);
    QCOMPARE(tabelle->currentIndex().column(), 3);
    QCOMPARE(tabelle->getSelectedRows(), QList<int>{0});
    QVERIFY(m_boxen.isEmpty());

    // The month was asked once for the charge.
    const QList<TestPelmoraServer::Empfang> anfragen = m_server.empfangen(QStringLiteral("tourfahrtanfrage"));
    // The search starts on the 10th and ends on the 12th, yet all those days belong to March and
    // are answered from a single request.
    QCOMPARE(anfragen.size(), 1);
    QCOMPARE(anfragen.first().inhalt.documentElement().attribute(QStringLiteral("zgid")), QStringLiteral("5"));

    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordotourauswahl"));
}

void TestDlgKordoTourAuswahl::noTourForTheCharge()
{
    // The box comes up in the constructor, before the dialog is run, and isRejected() tells the
    // caller about it at once. Running the dialog anyway gives 0 without opening it.
    DlgKordoTourAuswahl dlg(warenkorb(), 3);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kKeineGueltigeTour);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Information);
    QVERIFY(dlg.isRejected());
    bool offen = false;
    QCOMPARE(WidgetEingabe::fuehreAus(&dlg, []() {}, &offen), 0);
    QVERIFY(!offen);
    QVERIFY(!dlg.isVisible());
    // Nothing was looked up.
    QVERIFY(m_server.empfangen(QStringLiteral("tourfahrtanfrage")).isEmpty());
}

void TestDlgKordoTourAuswahl::firstDayWithDepartures_data()
{
    // The month text replaces all departures of March. The number of rows also decides what OK
    // must do: with at least one row it accepts, with none it refuses.
    QTest::addColumn<QString>("monat");
    QTest::addColumn<QDate>("tag");
    QTest::addColumn<int>("zeilen");

    QTest::newRow("today") << fahrt(41, "2026-03-10 15:00:00", "2026-03-10 14:00:00") << QDate(2026, 3, 10) << 1;
    // Today's only departure has closed: the next day with one.
    QTest::newRow("closed today, open on Saturday")
        << fahrt(41, "2026-03-10 09:45:00", "2026-03-10 09:00:00") + fahrt(42, "2026-03-14 08:00:00")
        << QDate(2026, 3, 14) << 1;
    // The search covers today and the six days after it, from the 10th to the 16th, so this is the
    // last day on which a departure is still found.
    QTest::newRow("the sixth day after today") << fahrt(43, "2026-03-16 08:00:00") << QDate(2026, 3, 16) << 1;
    // Nothing within seven days: the last day tried stays.
    QTest::newRow("none in seven days") << fahrt(44, "2026-03-17 08:00:00") << QDate(2026, 3, 16) << 0;
}

void TestDlgKordoTourAuswahl::firstDayWithDepartures()
{
    QFETCH(QString, monat);
    QFETCH(QDate, tag);
    // Inside this test the name means the expected number of rows and hides the helper function
    // zeilen() above.
    QFETCH(int, zeilen);
    m_server.monate.insert(QStringLiteral("2026-03-01"), monat);

    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    Form form(&dlg);
    auto *kalender = form.w<WidCalendar>("Calendar");
    QCOMPARE(kalender->selectedDate(), tag);
    QCOMPARE(kalender->minimumDate(), tag);
    QCOMPARE(form.w<TzTable>("Tab_zeiten")->rowCount(), zeilen);

    // The first row is already chosen, so OK alone is enough when there are departures. Without
    // any, OK brings up the box and the run ends with 0.
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&form]() { form.klicke("But_ok"); });
    if (zeilen > 0) {
        QCOMPARE(ergebnis, 1);
        QVERIFY(m_boxen.isEmpty());
    } else {
        QCOMPARE(ergebnis, 0);
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().text, kKeineTour);
    }
}

void TestDlgKordoTourAuswahl::deadlineColumn_data()
{
    // The expected texts include the deadline column even where it is hidden, since zeilen() reads
    // the cells and not what is on the screen.
    QTest::addColumn<QString>("monat");
    QTest::addColumn<bool>("sichtbar");
    QTest::addColumn<QStringList>("texte");

    // The later departure is sent first, so the expected order also shows the sorting. A departure
    // sent without an arrival shows its departure time in the arrival column.
    QTest::newRow("no deadline") << fahrt(51, "2026-03-10 12:00:00") + fahrt(52, "2026-03-10 10:00:00")
                                 << false << QStringList{"52 10:00 |  | 10:00 Uhr", "51 12:00 |  | 12:00 Uhr"};
    QTest::newRow("deadline at midnight counts as none")
        << fahrt(51, "2026-03-11 12:00:00", "2026-03-11 00:00:00") << false
        << QStringList{"51 12:00 |  | 12:00 Uhr"};
    QTest::newRow("one real deadline shows the column")
        << fahrt(51, "2026-03-10 12:00:00", "2026-03-10 11:15:00") + fahrt(52, "2026-03-10 10:00:00")
        << true << QStringList{"52 10:00 |  | 10:00 Uhr", "51 12:00 | 11:15 Uhr | 12:00 Uhr"};
}

void TestDlgKordoTourAuswahl::deadlineColumn()
{
    QFETCH(QString, monat);
    QFETCH(bool, sichtbar);
    QFETCH(QStringList, texte);
    m_server.monate.insert(QStringLiteral("2026-03-01"), monat);

    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    // The Form object is gone after this line, but the table belongs to the dialog and stays valid
    // as long as the dialog lives.
    auto *tabelle = Form(&dlg).w<TzTable>("Tab_zeiten");
    QCOMPARE(zeilen(tabelle), texte);
    QCOMPARE(!tabelle->isColumnHidden(1), sichtbar);
}

void TestDlgKordoTourAuswahl::tourModeDecidesTheCharge_data()
{
    // The dialog is given charge 5 in every row; only the mode "mitzustellgebuehr" passes it on to
    // the server, the two others ask without a charge.
    QTest::addColumn<QString>("modus");
    QTest::addColumn<QString>("zgid");
    QTest::newRow("with delivery charge") << "mitzustellgebuehr" << "5";
    QTest::newRow("all tours") << "alle" << QString();
    QTest::newRow("no tour choice") << "nein" << QString();
}

void TestDlgKordoTourAuswahl::tourModeDecidesTheCharge()
{
    QFETCH(QString, modus);
    QFETCH(QString, zgid);
    m_server.setKonfiguration(konfiguration(QString(), QStringLiteral("tourauswahl=\"%1\"").arg(modus)));

    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    const QList<TestPelmoraServer::Empfang> anfragen = m_server.empfangen(QStringLiteral("tourfahrtanfrage"));
    QCOMPARE(anfragen.size(), 1);
    // attribute() gives an empty string for a missing attribute as well, so for the two modes
    // without a charge this accepts both a missing and an empty one.
    QCOMPARE(anfragen.first().inhalt.documentElement().attribute(QStringLiteral("zgid")), zgid);
}

void TestDlgKordoTourAuswahl::chosenDepartureIsTheResult()
{
    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    Form form(&dlg);
    auto *tabelle = form.w<TzTable>("Tab_zeiten");
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        // The user picks the last departure of the day.
        const QRect zelle = tabelle->visualRect(tabelle->getModel()->index(2, 3));
        // An item view takes its mouse events on the viewport, and visualRect() counts in the
        // viewport's coordinates. Row 2 is departure 31, which the server sent first but which
        // leaves last, at 13:00.
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
        form.klicke("But_ok");
    });
    QCOMPARE(ergebnis, 1);
    const Wunschtour wunschtour = dlg.getWunschtour();
    QCOMPARE(wunschtour.tourFahrtId, 31);
    QCOMPARE(wunschtour.abfahrtAm.toQDateTime(), QDateTime(QDate(2026, 3, 12), QTime(13, 0)));
}

void TestDlgKordoTourAuswahl::doubleClickTakesTheRow()
{
    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    auto *tabelle = Form(&dlg).w<TzTable>("Tab_zeiten");
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        const QPoint punkt = tabelle->visualRect(tabelle->getModel()->index(1, 3)).center();
        // The single click makes this the pressed cell, which an item view needs before it reports
        // a double click on it.
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
        QTest::mouseDClick(tabelle->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
        // Waits with a running event loop until the double click has closed the dialog. On a
        // timeout the macro leaves only this lambda, not the test, and the checks below still run.
        QTRY_VERIFY(!tabelle->window()->isVisible());
    });
    QCOMPARE(ergebnis, 1);
    QCOMPARE(dlg.getWunschtour().tourFahrtId, 33);
    QCOMPARE(dlg.getWunschtour().abfahrtAm.toQDateTime(), QDateTime(QDate(2026, 3, 12), QTime(9, 40)));
}

// Enter on a departure, on the day or on the box is OK, as the one main
// button of the dialog.
void TestDlgKordoTourAuswahl::enterTakesTheChoice_data()
{
    QTest::addColumn<QString>("feld");
    QTest::newRow("departures") << QStringLiteral("Tab_zeiten");
    QTest::newRow("calendar") << QStringLiteral("Calendar");
    // Enter on the box must accept the dialog without ticking it. A ticked box would give id 0
    // instead of 33.
    QTest::newRow("no particular tour") << QStringLiteral("Check_keine_tour");
}

void TestDlgKordoTourAuswahl::enterTakesTheChoice()
{
    QFETCH(QString, feld);
    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    Form form(&dlg);
    auto *tabelle = form.w<TzTable>("Tab_zeiten");
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        // Row 1 is picked because row 0 is chosen from the start: the result 33 can come only from
        // the click, not from the preselection.
        const QPoint punkt = tabelle->visualRect(tabelle->getModel()->index(1, 3)).center();
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
        QWidget *ziel = form.w(qPrintable(feld));
        ziel->setFocus();
        // A widget may hand the focus on to one of its children, so a focused child counts too,
        // and the key goes to whichever widget really has the focus.
        QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == ziel || ziel->isAncestorOf(QApplication::focusWidget())));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!dlg.isVisible());
    });
    QCOMPARE(ergebnis, 1);
    QCOMPARE(dlg.getWunschtour().tourFahrtId, 33);
}

void TestDlgKordoTourAuswahl::noParticularTour()
{
    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    Form form(&dlg);
    bool gesperrt = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        form.klickeCheck("Check_keine_tour");
        // The state is taken while the dialog is running and before OK, and checked only after the
        // run.
        gesperrt = !form.w<WidCalendar>("Calendar")->isEnabled() && !form.w<TzTable>("Tab_zeiten")->isEnabled();
        form.klicke("But_ok");
    });
    QVERIFY(gesperrt);
    QCOMPARE(ergebnis, 1);
    // A row was still selected; the box decides.
    QCOMPARE(form.w<TzTable>("Tab_zeiten")->currentRow(), 0);
    // Id 0 together with an invalid departure time stands for no particular tour.
    QCOMPARE(dlg.getWunschtour().tourFahrtId, 0);
    QVERIFY(!dlg.getWunschtour().abfahrtAm.isValid());
    QVERIFY(m_boxen.isEmpty());

    // Unticked again, both come back.
    form.klickeCheck("Check_keine_tour");
    QVERIFY(form.w<WidCalendar>("Calendar")->isEnabled());
    QVERIFY(form.w<TzTable>("Tab_zeiten")->isEnabled());
}

void TestDlgKordoTourAuswahl::forcedChoiceHidesTheBox()
{
    m_server.setKonfiguration(konfiguration(QStringLiteral(R"(<tourauswahl force="T"/>)")));
    m_server.monate.clear();
    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    Form form(&dlg);
    // isHidden() is true only for a widget hidden explicitly. isVisible() would not do here,
    // because before the dialog is shown it is false for every child.
    QVERIFY(form.check("Check_keine_tour")->isHidden());
    QCOMPARE(WidgetEingabe::fuehreAus(&dlg, [&form]() { form.klicke("But_ok"); }), 0);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kKeineTour);
}

void TestDlgKordoTourAuswahl::noRowChosen()
{
    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    Form form(&dlg);
    auto *tabelle = form.w<TzTable>("Tab_zeiten");
    bool offen = false;
    WidgetEingabe::fuehreAus(
        &dlg,
        [&]() {
            // clear() drops the current cell as well as the selection, so no row is left that OK
            // could take.
            tabelle->selectionModel()->clear();
            form.klicke("But_ok");
        },
        &offen);
    // The dialog was still open after OK, so the user can pick a time and try again.
    QVERIFY(offen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kKeineZeit);
}

void TestDlgKordoTourAuswahl::preselection_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QDateTime>("zeitpunkt");
    QTest::addColumn<int>("zeile");

    QTest::newRow("the departure of that day") << 31 << QDateTime(QDate(2026, 3, 12), QTime(13, 0)) << 2;
    QTest::newRow("another day") << 34 << QDateTime(QDate(2026, 3, 13), QTime(8, 0)) << 0;
    // The time no longer occurs: the refill's first row stays chosen.
    QTest::newRow("time no longer offered") << 31 << QDateTime(QDate(2026, 3, 12), QTime(13, 5)) << 0;
    // Id and time must both fit. Going by the time alone would choose row 2 here, and going by the
    // id alone would choose row 2 in the case above, where 31 now has 13:05.
    QTest::newRow("id of another departure") << 32 << QDateTime(QDate(2026, 3, 12), QTime(13, 0)) << 0;
}

void TestDlgKordoTourAuswahl::preselection()
{
    QFETCH(int, id);
    QFETCH(QDateTime, zeitpunkt);
    QFETCH(int, zeile);

    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    // Moves the calendar to the day of the wish as well, which is why departure 34 on the 13th is
    // found although the dialog opened on the 12th.
    dlg.setWunschtour(Wunschtour{id, Datum(zeitpunkt)});
    Form form(&dlg);
    auto *tabelle = form.w<TzTable>("Tab_zeiten");
    QCOMPARE(form.w<WidCalendar>("Calendar")->selectedDate(), zeitpunkt.date());
    QCOMPARE(tabelle->currentRow(), zeile);
    QCOMPARE(tabelle->getSelectedRows(), QList<int>{zeile});
}

void TestDlgKordoTourAuswahl::departuresStayInTheCopy()
{
    // The dialog asks in its own copy; the caller's basket asks again.
    KordoWarenkorb korb = warenkorb();
    {
        DlgKordoTourAuswahl dlg(korb, 5);
        QCOMPARE(m_server.empfangen(QStringLiteral("tourfahrtanfrage")).size(), 1);
    }
    // Only the request matters, not the departures returned. Had the dialog filled the caller's
    // basket, this call would need no request and the count would stay at 1.
    korb.getTourFahrten(QDate(2026, 3, 12), 5);
    QCOMPARE(m_server.empfangen(QStringLiteral("tourfahrtanfrage")).size(), 2);
}

void TestDlgKordoTourAuswahl::failedLookupIsReported()
{
    DlgKordoTourAuswahl dlg(warenkorb(), 5);
    // Created after the constructor, so the spy holds only the state changes that follow the
    // successful lookup of March.
    QSignalSpy zustaende(&dlg, &DlgKordoTourAuswahl::stateChanged);
    // April is a month of its own, which the server refuses.
    m_server.tourFehler = QStringLiteral("Wartung");
    auto *kalender = Form(&dlg).w<WidCalendar>("Calendar");
    // Choosing the day asks the server before the call returns, so the error can be cleared again
    // right after it.
    kalender->setSelectedDate(QDate(2026, 4, 2));
    m_server.tourFehler.clear();

    QVERIFY(Form(&dlg).w<TzTable>("Tab_zeiten")->isEmpty());
    bool serverFehler = false;
    // The spy may hold several state changes, so one carrying the server's text is enough.
    for (const QList<QVariant> &argumente : zustaende)
        serverFehler = serverFehler || (argumente.at(0).toInt() == 3 && argumente.at(1).toString().contains("Wartung"));
    QVERIFY(serverFehler);
    // The dialog itself shows no box for it.
    QVERIFY(m_boxen.isEmpty());
}

// The test class is declared in this source file and not in a header, so its moc file has to be
// included at the end for the slots to be found.
QTEST_MAIN(TestDlgKordoTourAuswahl)
#include "tst_dlgkordotourauswahl.moc"
