#include "client/basket/kordotagesbestellmengen.h"
#include "client/documents/widkordorechnungen.h"
#include "protocol/client/pelmorabildcache.h"
#include "tests/client/documents/belegtesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/wartenstopp.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzdates.h"
#include "utils/tzprogram.h"
#include "widgets/widzeitbereich.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace BelegTest;

Q_DECLARE_METATYPE(Preis)

namespace {

const QString kAlleGetrennt = QStringLiteral("Offene Rechnungen[R-9005,R-9002] Offene Gutschriften[G-9003] "
                                             "Bezahlte Rechnungen[R-9001] Ausbezahlte Gutschriften[G-9004]");
const QString kAlleZusammen =
    QStringLiteral("Offene Rechnungen[R-9005,G-9003,R-9002] Bezahlte Rechnungen[G-9004,R-9001]");

} // namespace

class TestWidKordoRechnungen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void groupRowsOfTheConfiguration_data();
    void groupRowsOfTheConfiguration();
    void creditNotesApartOrTogether_data();
    void creditNotesApartOrTogether();
    void switchingCreditNotesApart();
    void periodOfTheRequest();
    void openAmountOfEveryPeriod();
    void clearedWithoutOpenAmount();
    void connectionErrorKeepsTheLastLoad();
    void leftLoadKeepsTheOpenAmount();
    void openAmountNotReadAgain_data();
    void openAmountNotReadAgain();
    void serverMessage();
    void shownInvoiceAfterAReload();
    void invoicePanel_data();
    void invoicePanel();
    void todaysQuantitiesStay();
    void oneLoadAtATime();

private:

    TestPelmoraServer m_server;
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_antworten;
};

void TestWidKordoRechnungen::initTestCase()
{
    qRegisterMetaType<Preis>();
    QVERIFY(starte(m_server));
    QVERIFY(setzeProfil(m_server));
}

void TestWidKordoRechnungen::init()
{
    vorbereiten(m_server);
    setzeKonfiguration(QStringLiteral("<rechnungen show=\"alle_rechnungen_anzeigen\"/>"));
    fangeBoxen(m_boxen, m_antworten);
}

void TestWidKordoRechnungen::cleanup()
{
    TzMeldung::setBoxHook({});
    TzClock::reset();
}

void TestWidKordoRechnungen::form()
{
    KordoSettings::instance()->setGutschriftenSeparatAnzeigen(true);
    WidKordoRechnungen tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(tab.findChild<QCheckBox *>(QStringLiteral("Check_gutschriften_separat"))->isChecked());
    QVERIFY(!tab.findChild<QCheckBox *>(QStringLiteral("Check_gutschriften_separat"))->isHidden());
    QVERIFY(tab.findChild<QCheckBox *>(QStringLiteral("Check_gruppierung_nach_datum"))->isHidden());
    QVERIFY(!tab.findChild<QWidget *>(QStringLiteral("Wid_zeitbereich"))->isHidden());
    for (const char *name : {"But_bemerkung", "But_bestellen", "But_in_warenkorb", "But_loeschen",
                             "But_kunde_wechseln"})
        QVERIFY2(tab.findChild<QWidget *>(QString::fromLatin1(name))->isHidden(), name);
    auto *zeitbereich = tab.findChild<WidZeitbereich *>(QStringLiteral("Zeitbereich"));
    QCOMPARE(zeitbereich->getVon(), QDate(2025, 12, 5));
    QCOMPARE(zeitbereich->getBis(), QDate(2026, 3, 5));
    // The range is kept within a year.
    zeitbereich->setZeitbereich(QDate(2024, 1, 1), QDate(2026, 3, 5));
    QVERIFY(zeitbereich->getVon().daysTo(zeitbereich->getBis()) <= 365);
    QCOMPARE(tab.getOffenerBetrag().toCentString(), QStringLiteral("0"));
    // Nothing is loaded before the tab is asked to.
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestWidKordoRechnungen::groupRowsOfTheConfiguration_data()
{
    QTest::addColumn<QString>("anzeige");
    QTest::addColumn<bool>("getrennt");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("nachher");

    QTest::newRow("all invoices") << "alle_rechnungen_anzeigen" << false
                                  << "Offene Rechnungen Bezahlte Rechnungen" << kAlleZusammen;
    QTest::newRow("all invoices, credit notes apart")
        << "alle_rechnungen_anzeigen" << true
        << "Offene Rechnungen Offene Gutschriften Bezahlte Rechnungen Ausbezahlte Gutschriften" << kAlleGetrennt;
    // The rows the configuration leaves out come at the end with the load.
    QTest::newRow("open invoices only") << "nur_offene_rechnungen" << false << "Offene Rechnungen"
                                        << "Offene Rechnungen[R-9005,G-9003,R-9002] "
                                           "Bezahlte Rechnungen[G-9004,R-9001]";
    QTest::newRow("open invoices only, credit notes apart")
        << "nur_offene_rechnungen" << true << "Offene Rechnungen Offene Gutschriften"
        << "Offene Rechnungen[R-9005,R-9002] Offene Gutschriften[G-9003] Bezahlte Rechnungen[R-9001] "
           "Ausbezahlte Gutschriften[G-9004]";
}

void TestWidKordoRechnungen::groupRowsOfTheConfiguration()
{
    QFETCH(QString, anzeige);
    QFETCH(bool, getrennt);
    QFETCH(QString, vorher);
    QFETCH(QString, nachher);

    setzeKonfiguration(QStringLiteral("<rechnungen show=\"%1\"/>").arg(anzeige));
    KordoSettings::instance()->setGutschriftenSeparatAnzeigen(getrennt);
    WidKordoRechnungen tab;
    tab.checkReload();
    // Each load asks for the period's invoices and for the open ones.
    QCOMPARE(m_server.anzahlEmpfangen(), 2);

    // The login: the groups are made anew and the next activation loads.
    tab.updateConfig();
    QCOMPARE(text(baum(&tab)), vorher);
    QVERIFY(tab.isVeraltet());
    tab.checkReload();
    QCOMPARE(m_server.anzahlEmpfangen(), 4);
    QCOMPARE(text(baum(&tab)), nachher);
    // Within the minute the activation does not load again.
    TzClock::setMonotonMillisekunden(1000000 + 60000);
    tab.checkReload();
    QCOMPARE(m_server.anzahlEmpfangen(), 4);
}

void TestWidKordoRechnungen::creditNotesApartOrTogether_data()
{
    QTest::addColumn<bool>("getrennt");
    QTest::addColumn<QString>("baum");

    QTest::newRow("together") << false << kAlleZusammen;
    QTest::newRow("apart") << true << kAlleGetrennt;
}

void TestWidKordoRechnungen::creditNotesApartOrTogether()
{
    QFETCH(bool, getrennt);
    QFETCH(QString, baum);

    KordoSettings::instance()->setGutschriftenSeparatAnzeigen(getrennt);
    WidKordoRechnungen tab;
    tab.updateConfig();
    QSignalSpy spy(&tab, &WidKordoRechnungen::offenerBetragChanged);
    lade(tab);
    QCOMPARE(text(BelegTest::baum(&tab)), baum);

    // 150,00 still open of R-9002, 119,00 of R-9005, and the credit note of
    // 20,00 not paid out reduces it, in its own group or among the invoices.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<Preis>().toCentString(), QStringLiteral("24900"));
    QCOMPARE(tab.getOffenerBetrag().toCentString(), QStringLiteral("24900"));
    // The group rows total their invoices.
    TzTreeRecord *offen = zeile(BelegTest::baum(&tab), QStringLiteral("Offene Rechnungen"));
    QCOMPARE(offen->getItemPreis(WidKordoBelege::SpPreis)->getPreis().toCentString(),
             getrennt ? QStringLiteral("36900") : QStringLiteral("34900"));
}

void TestWidKordoRechnungen::switchingCreditNotesApart()
{
    WidKordoRechnungen tab;
    tab.updateConfig();
    lade(tab);
    QCOMPARE(text(baum(&tab)), kAlleZusammen);

    auto *check = tab.findChild<QCheckBox *>(QStringLiteral("Check_gutschriften_separat"));
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    QVERIFY(KordoSettings::instance()->isGutschriftenSeparatAnzeigen());
    QCOMPARE(m_server.anzahlEmpfangen(), 4);
    // The credit-note rows were missing: they come at the end.
    QCOMPARE(text(baum(&tab)), QStringLiteral("Offene Rechnungen[R-9005,R-9002] Bezahlte Rechnungen[R-9001] "
                                              "Ausbezahlte Gutschriften[G-9004] Offene Gutschriften[G-9003]"));

    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    QVERIFY(!KordoSettings::instance()->isGutschriftenSeparatAnzeigen());
    QCOMPARE(m_server.anzahlEmpfangen(), 6);
    QCOMPARE(text(baum(&tab)), kAlleZusammen);
}

void TestWidKordoRechnungen::periodOfTheRequest()
{
    WidKordoRechnungen tab;
    lade(tab);
    QList<PelmoraBelegAnfrage> anfragen = belegAnfragen(m_server);
    QCOMPARE(anfragen.size(), 2);
    QCOMPARE(anfragen.first().getAnzahl(), 1);
    PelmoraBelegAnfrage::Anfrage anfrage = anfragen.first().getAnfrage(anfragen.first().getIndizes().first());
    QCOMPARE(anfrage.typ, int(PelmoraBeleg::Rechnung));
    QCOMPARE(anfrage.von.getDate(), QDate(2025, 12, 5));
    QCOMPARE(anfrage.bis, QDate(2026, 3, 5));
    QVERIFY(!anfrage.nuroffenerechnungen);

    // A new period alone loads nothing; the next load asks for it.
    tab.findChild<WidZeitbereich *>(QStringLiteral("Zeitbereich"))->setZeitbereich(QDate(2026, 2, 1), QDate(2026, 2, 28));
    QCOMPARE(m_server.anzahlEmpfangen(), 2);
    lade(tab);
    anfragen = belegAnfragen(m_server);
    QCOMPARE(anfragen.size(), 4);
    anfrage = anfragen.at(2).getAnfrage(anfragen.at(2).getIndizes().first());
    QCOMPARE(anfrage.von.getDate(), QDate(2026, 2, 1));
    QCOMPARE(anfrage.bis, QDate(2026, 2, 28));
}

// The amount still owed does not depend on the period shown: the open
// invoices are asked for on their own, whatever their date, and an invoice
// before the period counts although the tree does not show it.
void TestWidKordoRechnungen::openAmountOfEveryPeriod()
{
    m_server.setAntwortHandler([](const TestPelmoraServer::Empfang &empfang) {
        const PelmoraBelegAnfrage inhalt = anfrage(empfang);
        const PelmoraBelegAnfrage::Anfrage eine = inhalt.getAnfrage(inhalt.getIndizes().value(0));
        // The period holds only R-9001 (paid) and R-9005 (119,00 open).
        return TestPelmoraServer::Antwort::mitInhalt(eine.nuroffenerechnungen
                                                         ? datei(QStringLiteral("rechnungen.xml"))
                                                         : nurBelege(QStringLiteral("rechnungen.xml"), {9001, 9005}));
    });
    WidKordoRechnungen tab;
    tab.updateConfig();
    QSignalSpy spy(&tab, &WidKordoRechnungen::offenerBetragChanged);
    lade(tab);

    QCOMPARE(text(baum(&tab)), QStringLiteral("Offene Rechnungen[R-9005] Bezahlte Rechnungen[R-9001]"));
    // 150,00 of R-9002 before the period, 119,00 of R-9005, less the credit
    // note of 20,00 not paid out.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<Preis>().toCentString(), QStringLiteral("24900"));
    const QList<PelmoraBelegAnfrage> anfragen = belegAnfragen(m_server);
    QCOMPARE(anfragen.size(), 2);
    const PelmoraBelegAnfrage::Anfrage offene = anfragen.last().getAnfrage(anfragen.last().getIndizes().first());
    QCOMPARE(offene.typ, int(PelmoraBeleg::Rechnung));
    QVERIFY(offene.nuroffenerechnungen);
    QVERIFY(!offene.von.isValid());
    QVERIFY(!offene.bis.isValid());
}

// Emptied when the session ends (a log-out, another customer): what was
// open goes with the documents, and the window's title of the tab with it.
void TestWidKordoRechnungen::clearedWithoutOpenAmount()
{
    m_server.setAntwortHandler([](const TestPelmoraServer::Empfang &) {
        return TestPelmoraServer::Antwort::mitInhalt(datei(QStringLiteral("rechnungen.xml")));
    });
    WidKordoRechnungen tab;
    tab.updateConfig();
    QSignalSpy spy(&tab, &WidKordoRechnungen::offenerBetragChanged);
    lade(tab);
    QCOMPARE(spy.count(), 1);
    QVERIFY(tab.getOffenerBetrag().isPositive());
    QVERIFY(!text(baum(&tab)).isEmpty());

    tab.clear();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().first().value<Preis>().toCentString(), QStringLiteral("0"));
    QVERIFY(!tab.getOffenerBetrag().isPositive());
}

void TestWidKordoRechnungen::connectionErrorKeepsTheLastLoad()
{
    WidKordoRechnungen tab;
    tab.updateConfig();
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("R-9002")));
    QSignalSpy spy(&tab, &WidKordoRechnungen::offenerBetragChanged);
    QSignalSpy zustaende(&tab, &WidKordoReiter::stateChanged);
    const auto summen = [&tab]() {
        QStringList texte;
        TzTreeView *tree = baum(&tab);
        for (int row = 0; row < tree->rowCount(); ++row)
            texte << tree->getTopLevelRecord(row)->getItem(WidKordoBelege::SpPreis)->getText();
        return texte;
    };
    auto *hinweis = tab.findChild<QLabel *>(QStringLiteral("Lblv_ladefehler"));
    QVERIFY(hinweis && !hinweis->isVisible());
    const QStringList geladen = summen();
    QCOMPARE(geladen.size(), 2);
    QVERIFY(!geladen.contains(QString()));

    TestPelmoraServer::Antwort kaputt;
    kaputt.status = 500;
    m_server.setAntwort(RequestBelegAnfrage, kaputt);
    TzClock::setMonotonMillisekunden(1000000 + 30000);
    lade(tab);

    // The tab is empty but keeps its groups, without sums (no 0,00 for what
    // could not be loaded); the line above the list says why, the open
    // amount is reported as none, and the failure went out through the tab's
    // own reports.
    QCOMPARE(text(baum(&tab)), QStringLiteral("Offene Rechnungen Bezahlte Rechnungen"));
    QCOMPARE(summen(), (QStringList{ QString(), QString() }));
    QVERIFY(hinweis->isVisible());
    QVERIFY2(hinweis->text().startsWith(QStringLiteral("Keine Verbindung zum Server, die Belege konnten nicht "
                                                       "geladen werden: ")),
             qPrintable(hinweis->text()));
    QVERIFY(tab.getAktuellerBeleg().isNull());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().first().value<Preis>().toCent(), qint64(0));
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(!zustaende.isEmpty());
    QCOMPARE(zustaende.last().first().toInt(), int(PelmoraClientConnector::Fehler));
    // The time of the last good load stands: 31 s after the failure is more
    // than a minute after it.
    TzClock::setMonotonMillisekunden(1000000 + 61000);
    QVERIFY(tab.isVeraltet());

    // The server back: the sums and no hint.
    m_server.clearAntworten();
    m_server.setAntwortHandler(&fixtureAntwort);
    lade(tab);
    QCOMPARE(summen(), geladen);
    QVERIFY(!hinweis->isVisible());
}

// A load the user stopped waiting for says so above the list, in one
// sentence, and the tab's title keeps the open amount it showed: leaving a
// wait tells nothing about what is open, and "Aktualisieren" is not needed
// to see it again. The line says of when that amount is.
void TestWidKordoRechnungen::leftLoadKeepsTheOpenAmount()
{
    WidKordoRechnungen tab;
    tab.updateConfig();
    lade(tab);
    QCOMPARE(tab.getOffenerBetrag().toCentString(), QStringLiteral("24900"));
    QSignalSpy spy(&tab, &WidKordoRechnungen::offenerBetragChanged);

    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::stille());
    TzClock::setJetzt(kJetzt.addSecs(7 * 60));
    TzClock::setMonotonMillisekunden(1000000 + 30000);
    {
        WartenStopp nutzer(&m_server);
        lade(tab);
    }

    auto *hinweis = tab.findChild<QLabel *>(QStringLiteral("Lblv_ladefehler"));
    QVERIFY(hinweis && hinweis->isVisible());
    QCOMPARE(hinweis->text(), QStringLiteral("Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet; die Belege "
                                             "wurden nicht geladen.\nMit \"Aktualisieren\" werden sie erneut "
                                             "abgefragt.\nDer Betrag \"Noch offen\" im Titel des Reiters ist der "
                                             "Stand vom 05.03.2026 10:00 Uhr.")
                                  .arg(m_server.serverText()));
    QVERIFY2(spy.isEmpty() || spy.last().first().value<Preis>().toCentString() == QStringLiteral("24900"),
             qPrintable(spy.isEmpty() ? QString() : spy.last().first().value<Preis>().toCentString()));
    QCOMPARE(tab.getOffenerBetrag().toCentString(), QStringLiteral("24900"));
    QVERIFY(m_boxen.isEmpty());
}

void TestWidKordoRechnungen::openAmountNotReadAgain_data()
{
    QTest::addColumn<TestPelmoraServer::Antwort>("offene"); // the answer to the look at the open invoices
    QTest::addColumn<bool>("imTitel");   // the main window shows the amount open in the tab's title
    QTest::addColumn<QString>("anfang"); // how the line above the list begins; empty: no line

    TestPelmoraServer::Antwort zu;
    zu.schliessen = true;
    QTest::newRow("connection closed")
        << zu << true << "Keine Verbindung zum Server, die offenen Posten konnten nicht geladen werden: ";
    QTest::newRow("server message")
        << TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Offene Posten gesperrt")) << true
        << "Der Server hat die Anfrage abgelehnt, die offenen Posten konnten nicht geladen werden: Folgender Fehler "
           "wurde vom Server gemeldet:\nOffene Posten gesperrt\n";
    QTest::newRow("no amount in the title") << zu << false << "";
}

// The invoices of the period loaded, the look at every open invoice not: the
// tab's title keeps the amount of the load before, and the line above the
// list says why and of when it is, where the title shows it. The next load
// that tells it takes the line back.
void TestWidKordoRechnungen::openAmountNotReadAgain()
{
    QFETCH(TestPelmoraServer::Antwort, offene);
    QFETCH(bool, imTitel);
    QFETCH(QString, anfang);
    KordoSettings::instance()->setOffenePostenAnzeigen(imTitel);
    const auto zurueck = qScopeGuard([]() { KordoSettings::instance()->setOffenePostenAnzeigen(true); });

    WidKordoRechnungen tab;
    // The room the main window gives the tab on a laptop's 1366x768 screen.
    tab.resize(1260, 380);
    tab.updateConfig();
    lade(tab);
    QCOMPARE(tab.getOffenerBetrag().toCentString(), QStringLiteral("24900"));
    auto *hinweis = tab.findChild<QLabel *>(QStringLiteral("Lblv_ladefehler"));
    QVERIFY(hinweis && !hinweis->isVisible());
    const QString geladen = text(baum(&tab));

    TzClock::setJetzt(kJetzt.addSecs(7 * 60));
    m_server.setAntwortHandler([offene](const TestPelmoraServer::Empfang &empfang) {
        const PelmoraBelegAnfrage inhalt = anfrage(empfang);
        if (inhalt.getAnfrage(inhalt.getIndizes().value(0)).nuroffenerechnungen)
            return offene;
        return fixtureAntwort(empfang);
    });
    QSignalSpy spy(&tab, &WidKordoRechnungen::offenerBetragChanged);
    lade(tab);

    QCOMPARE(text(baum(&tab)), geladen);
    QVERIFY(spy.isEmpty());
    QCOMPARE(tab.getOffenerBetrag().toCentString(), QStringLiteral("24900"));
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(hinweis->isVisible(), !anfang.isEmpty());
    if (!anfang.isEmpty()) {
        const QString text = hinweis->text();
        QVERIFY2(text.startsWith(anfang), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\nMit \"Aktualisieren\" werden sie erneut abgefragt.\nDer Betrag "
                                              "\"Noch offen\" im Titel des Reiters ist der Stand vom 05.03.2026 "
                                              "10:00 Uhr.")),
                 qPrintable(text));
        // The group rows keep their sums: the invoices are loaded.
        TzTreeView *tree = baum(&tab);
        for (int row = 0; row < tree->rowCount(); ++row)
            QVERIFY(!tree->getTopLevelRecord(row)->getItem(WidKordoBelege::SpPreis)->getText().isEmpty());
    }
    WidgetEingabe::bild(&tab, QStringLiteral("rechnungen-offene-posten-nicht-geladen-")
                                  + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '),
                                                                                         QLatin1Char('-')));

    m_server.setAntwortHandler(&fixtureAntwort);
    lade(tab);
    QVERIFY(!hinweis->isVisible());
    QCOMPARE(spy.size(), 1);
}

void TestWidKordoRechnungen::serverMessage()
{
    WidKordoRechnungen tab;
    tab.updateConfig();
    QSignalSpy spy(&tab, &WidKordoRechnungen::offenerBetragChanged);
    m_server.setAntwort(RequestBelegAnfrage,
                        TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Rechnungen gesperrt")));
    lade(tab);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Fehler);
    QVERIFY(m_boxen.first().text.endsWith(QStringLiteral("Rechnungen gesperrt")));
    // The message brought no list: the empty groups are no answer, and the
    // line above them says so, as after a connection error. The amount still
    // owed the server did not tell: the title shows none.
    QCOMPARE(text(baum(&tab)), QStringLiteral("Offene Rechnungen Bezahlte Rechnungen"));
    auto *hinweis = tab.findChild<QLabel *>(QStringLiteral("Lblv_ladefehler"));
    QVERIFY(hinweis && hinweis->isVisible());
    QCOMPARE(hinweis->text(),
             ReiterTest::abgelehntZeile(QStringLiteral("die Belege"), QStringLiteral("Rechnungen gesperrt")));
    TzTreeView *tree = baum(&tab);
    for (int row = 0; row < tree->rowCount(); ++row)
        QCOMPARE(tree->getTopLevelRecord(row)->getItem(WidKordoBelege::SpPreis)->getText(), QString());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().first().value<Preis>().toCent(), qint64(0));
    QVERIFY(tab.isVeraltet());
}

void TestWidKordoRechnungen::shownInvoiceAfterAReload()
{
    WidKordoRechnungen tab;
    tab.updateConfig();
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("R-9002")));
    lade(tab);
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 9002);
    QCOMPARE(baum(&tab)->getCurrentRecord(), zeile(baum(&tab), QStringLiteral("R-9002")));
    QVERIFY(tab.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());

    // Gone from the list: the panel is empty.
    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::mitInhalt(
                                                 nurBelege(QStringLiteral("rechnungen.xml"), {9001, 9005})));
    lade(tab);
    QVERIFY(tab.getAktuellerBeleg().isNull());
    QVERIFY(!tab.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());
}

void TestWidKordoRechnungen::invoicePanel_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("rechts");

    QTest::newRow("paid") << "R-9001"
                          << QStringList{"Belegnummer: R-9001", "Kreditrechnungsnummer: 2026-9001",
                                         "Rechnungsdatum: 10.01.2026 17:00", "Zustellart: Lieferung"}
                          << QStringList{"Bestellnummer: ", "Besteller: ", "Bezahlt: ja"};
    QTest::newRow("partly paid, tracking")
        << "R-9002"
        << QStringList{"Belegnummer: R-9002", "Kreditrechnungsnummer: 2026-9002", "Rechnungsdatum: 15.02.2026 17:00",
                       "Zustellart: Lieferung"}
        << QStringList{"Bestellnummer: ", "Besteller: ", "Bezahlt: 100,00 €", "Offen: 150,00 €",
                       "Trackingnummer: ZX45KL"};
    QTest::newRow("without credit invoice number")
        << "R-9005"
        << QStringList{"Belegnummer: R-9005", "Rechnungsdatum: 02.03.2026 16:00", "Zustellart: Abholung",
                       "Skonto: 2 % bis 12.03.2026"}
        << QStringList{"Bestellnummer: ", "Besteller: ", "Bezahlt: nein", "Offen: 119,00 €"};
}

void TestWidKordoRechnungen::invoicePanel()
{
    QFETCH(QString, beleg);
    QFETCH(QStringList, links);
    QFETCH(QStringList, rechts);

    WidKordoRechnungen tab;
    tab.resize(1200, 700);
    tab.updateConfig();
    lade(tab);
    QVERIFY(klicke(baum(&tab), beleg));
    // The panel's new rows are laid out by the event loop before the user
    // sees them.
    QCoreApplication::processEvents();
    WidgetEingabe::bild(&tab, QStringLiteral("rechnungen_") + beleg);
    QCOMPARE(tab.findChild<QGroupBox *>(QStringLiteral("Group_belegdaten"))->title(), QStringLiteral("Rechnungsdaten"));
    QCOMPARE(zeilen(tab.findChild<WidSpaltenLabels *>(QStringLiteral("Spalte_links"))), links);
    QCOMPARE(zeilen(tab.findChild<WidSpaltenLabels *>(QStringLiteral("Spalte_rechts"))), rechts);
    QCOMPARE(tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"))->getTabellenTyp(),
             int(KordoPositionsTable::TypRechnung));
    // Printing is offered; the actions of pending documents are not.
    QVERIFY(tab.findChild<QWidget *>(QStringLiteral("But_drucken"))->isEnabled());
    for (const char *name : {"But_bemerkung", "But_bestellen", "But_in_warenkorb", "But_loeschen",
                             "But_kunde_wechseln"})
        QVERIFY2(tab.findChild<QWidget *>(QString::fromLatin1(name))->isHidden(), name);
}

void TestWidKordoRechnungen::todaysQuantitiesStay()
{
    // What the pending-documents tab registered as ordered today.
    KordoTagesBestellmengen::clear();
    KordoTagesBestellmengen::instance().insert(55120, Menge(3.0));
    WidKordoRechnungen tab;
    tab.updateConfig();
    lade(tab);
    QCOMPARE(text(baum(&tab)), kAlleZusammen);
    QCOMPARE(KordoTagesBestellmengen::getMenge(55120).toCentString(), QStringLiteral("300"));
    QCOMPARE(KordoTagesBestellmengen::instance().size(), 1);
}

void TestWidKordoRechnungen::oneLoadAtATime()
{
    WidKordoRechnungen tab;
    WidKordoRechnungen zweiter;
    tab.updateConfig();
    // While the first load waits for the server, events run: a click and the
    // other invoices tab try to load too.
    int versuche = 0;
    connect(&tab, &WidKordoReiter::stateChanged, &tab, [&]() {
        if (versuche++ > 0)
            return;
        QTest::mouseClick(tab.findChild<QPushButton *>(QStringLiteral("But_reload")), Qt::LeftButton);
        zweiter.slotReload();
    });
    QSignalSpy spy(&tab, &WidKordoRechnungen::offenerBetragChanged);
    QSignalSpy zweiterSpy(&zweiter, &WidKordoRechnungen::offenerBetragChanged);
    tab.slotReload();
    QVERIFY(versuche > 0);
    QCOMPARE(m_server.anzahlEmpfangen(), 2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(zweiterSpy.count(), 0);

    // Afterwards the guard is free again.
    zweiter.slotReload();
    QCOMPARE(m_server.anzahlEmpfangen(), 4);
}

QTEST_MAIN(TestWidKordoRechnungen)
#include "tst_widkordorechnungen.moc"
