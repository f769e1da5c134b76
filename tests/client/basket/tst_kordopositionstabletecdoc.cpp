/*
 * Drives the order line table against two local test servers, one standing in for the TecDoc
 * catalogue and one for the ordering server. A click on a line's manufacturer cell leads to a
 * catalogue search, and a hit opens the article dialog, which then fetches the dealer's price and
 * stock from the ordering server. The cases cover a hit under several display settings, searches
 * that end in a warning, and clicks that must not cause a request. Servers, session and fixture
 * are set up once, while settings, cached answers, recorded requests and the window are renewed
 * for each data row.
 */
#include "client/basket/kordopositionstable.h"
#include "client/kordotecdocconnector.h"
#include "client/pelmorakordo.h"
#include "tecdoc/dbtecdoccache.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/client/positionstesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikelinfotesthilfe.h"
#include "tests/widgets/views/tabellentesthilfe.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace PositionsTest;
using T = KordoPositionsTable;
using Antwort = TestPelmoraServer::Antwort;

namespace {

// The maker's number of the fixture's line 601 (data supplier 30, article
// 9001, 4 pieces).
const QString kNummer = QStringLiteral("0 986 494 001");

// The dealer's article behind it, as the ordering server answers the
// information query.
QString erpAntwort(const QString &anfrageId)
{
    // The request's id goes back in anfrageid so that the reply names the query it answers. The
    // three prices differ on purpose of the checks: 49,00 list, 33,10 net and 39,39 gross, so a
    // mixed-up field shows in the dialog's price label.
    return QStringLiteral(
               "<artikelliste><artikel id=\"9001\" anfrageid=\"%1\" typ=\"artikel\" artikelnummer=\"BP 100\" "
               "herstellernummer=\"0 986 494 001\" hersteller=\"BOSCH\" einspeiserid=\"30\" listenpreis=\"49,00\" "
               "mwst=\"19\"><lagerinfo filialid=\"1\" filialname=\"Linz\" bestand=\"3\" ersatzbestand=\"3\" "
               "status=\"ja\" standard=\"T\"/><staffel menge=\"1\" nettopreis=\"33,10\" bruttopreis=\"39,39\"/>"
               "</artikel></artikelliste>")
        .arg(anfrageId);
}

} // namespace

// The catalogue button of a document line: the lookup by maker's number at
// the catalogue test server and the article information dialog it opens,
// with the dealer's data asked for through the main window.
class TestKordoPositionsTableTecDoc : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, and init and cleanup around every data row, so a row must
    // not rely on what an earlier one left behind.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a _data slot with its test by name, so the two must be renamed together.
    void artikelImDialog_data();
    void artikelImDialog();
    void nichtGefunden_data();
    void nichtGefunden();
    void ohneKatalogNichts();

private:
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    void klick(int row);
    QStringList zeilenTexte(int row) const;

    ArtikelInfoTest::Katalog m_katalog;
    TestPelmoraServer m_bestellserver;
    QWidget *m_fenster = nullptr;
    // Child of m_fenster and deleted with it; valid between init and cleanup.
    KordoPositionsTable *m_table = nullptr;
    QList<PelmoraPosition> m_fixture;
};

void TestKordoPositionsTableTecDoc::initTestCase()
{
    // Qt must know the type by name before a queued signal can carry it from one thread to
    // another.
    qRegisterMetaType<TecDocArtikelWrapper>();
    WarenkorbTest::initProgramm();
    setzeDeutscheZahlen();
    m_fixture = fixturePositionen();
    // The tests use enum values such as ArtikelMitGebuehr as row numbers, which holds only while
    // the fixture has exactly one line per value.
    QCOMPARE(m_fixture.size(), int(AnzahlZeilen));
    QVERIFY2(m_katalog.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
    QVERIFY(m_bestellserver.start());

    // The program's window receives the dialog's requests; here it never logs in.
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };
    QVERIFY(PelmoraKordo::instance(m_vorgaben));
}

void TestKordoPositionsTableTecDoc::init()
{
    standardEinstellungen();
    QVERIFY(WarenkorbTest::setProfilFuer(m_bestellserver));
    // Must come before setPositionen below, because the button is given to a line when the table
    // is filled.
    tecDocKatalogAn(true);
    m_katalog.zuruecksetzen();
    // Lookups keep the catalogue's answers; each case asks afresh.
    QVERIFY(KordoTecDocConnector::getCacheDB());
    // The cases search for the same number, so an answer kept from an earlier row would bypass the
    // server. The call count of 1 in nichtGefunden would then fail.
    QVERIFY(KordoTecDocConnector::getCacheDB()->clear(false));
    m_bestellserver.clearAntworten();
    // Makes the request counts checked at the end of a test refer to that data row alone.
    m_bestellserver.clearEmpfangen();
    // Answers whatever arrives with the same article, echoing the id of the first element below
    // the root. The kind of request is therefore checked separately, through requestKey.
    m_bestellserver.setAntwortHandler([](const TestPelmoraServer::Empfang &empfang) {
        const QDomElement anfrage = empfang.inhalt.documentElement().firstChildElement();
        return Antwort::mitInhalt(erpAntwort(anfrage.attribute(QStringLiteral("id"))));
    });

    m_fenster = new QWidget;
    auto *layout = new QVBoxLayout(m_fenster);
    m_table = new KordoPositionsTable(m_fenster);
    layout->addWidget(m_table);
    m_table->setPositionen(m_fixture);
    m_fenster->resize(1100, 360);
    m_fenster->show();
    QApplication::setActiveWindow(m_fenster);
    // The click is aimed at a position inside the viewport, so the window has to be laid out and
    // on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster));
}

void TestKordoPositionsTableTecDoc::cleanup()
{
    delete m_fenster;
    m_fenster = nullptr;
    m_table = nullptr;
    TabellenTest::loescheFreigegebene();
}

// Clicks like a user, through the table's own mouse handling. When the click opens the dialog,
// this returns after the dialog has closed, so whatever is to act on the dialog must be arranged
// beforehand.
void TestKordoPositionsTableTecDoc::klick(int row)
{
    QVERIFY(m_table->isButton(row, T::SpHersteller));
    const QModelIndex index = m_table->getModel()->index(row, T::SpHersteller);
    // The delegate knows where it paints the button within the cell. Its rectangle is in viewport
    // coordinates, which is why the click goes to the viewport and not to the table.
    const QPoint punkt = TabellenTest::delegateOf(m_table)->getButtonRect(index).center();
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
}

// Snapshot of a row's visible texts, taken before and after a click to show that the line was left
// unchanged. Every column needs an item.
QStringList TestKordoPositionsTableTecDoc::zeilenTexte(int row) const
{
    QStringList texte;
    for (int column = 0; column < m_table->columnCount(); ++column)
        texte << m_table->getItem(row, column)->getText();
    return texte;
}

void TestKordoPositionsTableTecDoc::artikelImDialog_data()
{
    // The word written into the configuration; anzeige is the enum value it must be read as.
    QTest::addColumn<QString>("bestandAnzeige");
    QTest::addColumn<int>("anzeige");
    QTest::addColumn<bool>("preise");
    QTest::addColumn<int>("fahrzeugTyp");
    QTest::addColumn<QString>("bestandText");

    // The catalogue runs in the client's mode 1 with the server's stock
    // display, its vehicle type and the user's price setting; the dialog
    // shows availability after that display.
    QTest::newRow("nur bei Mangel, mit Preisen")
        << "nur_bei_mangel" << int(PelmoraConfig::BestandNurBeiMangel) << true << 1 << "verfügbar";
    // The expected text is built with Menge from the stock of 3 in the server's reply, so it
    // follows the number format set in initTestCase.
    QTest::newRow("immer, ohne Preise") << "immer_anzeigen" << int(PelmoraConfig::BestandImmerAnzeigen) << false << 2
                                        << Menge(3.0).toString(Menge::Symbol);
    QTest::newRow("nicht anzeigen") << "nicht_anzeigen" << int(PelmoraConfig::BestandNichtAnzeigen) << true << 1
                                    << "unbekannt";
}

// Sets the configuration and the catalogue's hit, arms a callback for the dialog, clicks, and
// compares what the callback collected.
void TestKordoPositionsTableTecDoc::artikelImDialog()
{
    QFETCH(QString, bestandAnzeige);
    QFETCH(int, anzeige);
    QFETCH(bool, preise);
    QFETCH(int, fahrzeugTyp);
    QFETCH(QString, bestandText);

    QDomDocument config;
    // Handed over as a whole configuration, so it has to switch the catalogue on itself with
    // show="T".
    config.setContent(QStringLiteral("<config><kordo><tecdoc_katalog show=\"T\"/></kordo>"
                                     "<verhalten bestand=\"%1\"/><tecdoc vehicletype=\"%2\"/></config>")
                          .arg(bestandAnzeige)
                          .arg(fahrzeugTyp));
    KordoSettings::instance()->setConfiguration(PelmoraConfig(config), TzVersion(59, 0, 0, 0));
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(preise);
    m_katalog.suche.insert(kNummer, QJsonArray{ ArtikelInfoTest::artikelJson(30, kNummer, 8101) });
    const QStringList vorher = zeilenTexte(ArtikelMitGebuehr);

    bool gesehen = false;
    QString titel;
    int artikelId = 0;
    QString ekpreis;
    QString bestand;
    // Stays empty if the connector has no settings object, and then fails the later comparison
    // with four values.
    QList<int> einstellungen;
    // Starts with the value that fails, so the check below passes only if the callback really
    // looked.
    bool beschaeftigt = true;
    // Armed before the click, since klick does not return while the dialog is open. The callback
    // mostly collects values for checking afterwards: a check failing inside it leaves just the
    // callback, before the close button is pressed.
    WidgetEingabe::imNaechstenDialog<DlgTecDocArtikelInfo>(
        m_table,
        [&](DlgTecDocArtikelInfo *dlg) {
            beschaeftigt = QApplication::overrideCursor() != nullptr;
            titel = dlg->windowTitle();
            WidTecDocArtikelInfo *widget = dlg->getArtikelWidget();
            // The dealer's data arrive from the fetcher's thread while the dialog runs.
            auto *daten = widget->findChild<QStackedWidget *>(QStringLiteral("Stack_kesvan_infos"));
            // Keeps processing events until the page with the dealer's data is shown; the labels
            // are read after that.
            QTRY_COMPARE(daten->currentWidget()->objectName(), QStringLiteral("page_kesvan_daten"));
            auto *preis = widget->findChild<QLabel *>(QStringLiteral("Lblv_ekpreis"));
            ekpreis = preis->text();
            // The settings of the lookup's connector: this thread's object.
            if (TecDocSettings *t = TecDocSettings::instance(nullptr, TecDocSettings::Abfragen))
                einstellungen = { t->getModus(), t->getBestandAnzeige(), int(t->isVerkaufspreiseAnzeigen()),
                                  t->getFahrzeugTyp() };
            bestand = widget->findChild<QLabel *>(QStringLiteral("Lblv_bestand"))->text();
            // The dealer's id, 9001, as opposed to the 8101 given to the catalogue article above.
            artikelId = dlg->getArtikel()->getArtikelInfo()->getPelmoraArtikelId();
            WidgetEingabe::bild(dlg, QStringLiteral("positionstabelle-tecdoc"));
            // Ends the dialog and so lets klick return.
            WidgetEingabe::klicke(dlg->findChild<QPushButton *>(QStringLiteral("But_schliessen")));
        },
        &gesehen);
    klick(ArtikelMitGebuehr);

    QVERIFY(gesehen);
    QCOMPARE(m_katalog.boxen.size(), 0);
    // One exact search for the maker's number at the line's data supplier.
    const QList<TestTecDocServer::Aufruf> suchen = m_katalog.server.aufrufe(QStringLiteral("getArticles"));
    QVERIFY(!suchen.isEmpty());
    const QJsonObject parameter = suchen.first().parameter;
    QCOMPARE(parameter.value(QStringLiteral("searchQuery")).toString(), kNummer);
    // A missing or empty list gives 0 here, so the comparison with 30 fails cleanly instead of
    // reading past the end.
    QCOMPARE(parameter.value(QStringLiteral("dataSupplierIds")).toVariant().toList().value(0).toInt(), 30);
    QVERIFY(!parameter.contains(QStringLiteral("linkageTargetId")));

    QVERIFY(titel.endsWith(kNummer));
    QCOMPARE(artikelId, 9001);
    // The net price of the reply, expected in the row with sales prices switched off as well.
    QCOMPARE(ekpreis, QStringLiteral("33,10 €"));
    // For the row "immer, ohne Preise" this is mode 1, BestandImmerAnzeigen, 0 and vehicle type 2.
    QCOMPARE(einstellungen, (QList<int>{ 1, anzeige, int(preise), fahrzeugTyp }));
    QCOMPARE(bestand, bestandText);
    QCOMPARE(m_bestellserver.anzahlEmpfangen(), 1);
    QCOMPARE(m_bestellserver.letzterEmpfang().requestKey, QStringLiteral("artikelanfrage"));
    // The busy indicator was off while the dialog ran, and stays off.
    QVERIFY(!beschaeftigt);
    QVERIFY(!QApplication::overrideCursor());
    // Nothing of the catalogue article goes back into the line.
    QCOMPARE(zeilenTexte(ArtikelMitGebuehr), vorher);
    // findChild also finds hidden children, so the dialog must be destroyed, not merely closed.
    QVERIFY(!m_table->findChild<DlgTecDocArtikelInfo *>());
}

void TestKordoPositionsTableTecDoc::nichtGefunden_data()
{
    QTest::addColumn<TestHttpServer::Reply>("antwort");
    // A text ending in a blank is compared as the beginning of the message, because the server's
    // error detail follows it. Other texts must match completely.
    QTest::addColumn<QString>("meldung");

    QTest::newRow("unbekannte Nummer")
        << TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "totalMatchingArticles", 0 },
                                               { "articles", QJsonArray() } })
        << QStringLiteral("Es konnten keine TecDoc-Daten gefunden werden.");
    // The connector's own error text, with the server and what happened.
    QTest::newRow("HTTP-Fehler") << TestHttpServer::Reply::withStatus(500)
                                 << QStringLiteral("Fehler beim Zugriff auf den TecDoc-Server. Der TecDoc-Server %1 "
                                                   "hat mit einem Fehler geantwortet: ")
                                        .arg(m_katalog.server.getServer());
    QTest::newRow("Zugang abgelehnt") << TestTecDocServer::fehler(401, QStringLiteral("Unauthorized"))
                                      << QStringLiteral("Ungültige TecDoc-Authentifizierung (Unauthorized)");
}

// A search without a hit must end in one warning, with no dialog, no query to the ordering server
// and an unchanged line.
void TestKordoPositionsTableTecDoc::nichtGefunden()
{
    QFETCH(TestHttpServer::Reply, antwort);
    QFETCH(QString, meldung);
    m_katalog.server.setAntwort(QStringLiteral("getArticles"), antwort);
    const QStringList vorher = zeilenTexte(ArtikelMitGebuehr);

    bool gesehen = false;
    // The callback has nothing to do; gesehen just records whether a dialog turned up.
    WidgetEingabe::imNaechstenDialog<DlgTecDocArtikelInfo>(m_table, [](DlgTecDocArtikelInfo *) {}, &gesehen, 20);
    klick(ArtikelMitGebuehr);

    QCOMPARE(m_katalog.server.anzahlAufrufe(QStringLiteral("getArticles")), 1);
    // Has to precede the calls of first() below, which need a non-empty list.
    QCOMPARE(m_katalog.meldungen.size(), 1);
    if (meldung.endsWith(QLatin1Char(' ')))
        QVERIFY2(m_katalog.meldungen.first().startsWith(meldung), qPrintable(m_katalog.meldungen.first()));
    else
        QCOMPARE(m_katalog.meldungen.first(), meldung);
    QVERIFY(m_katalog.boxen.first().art == TzMeldung::BoxArt::Warnung);
    // Gives a dialog that opens late the time to appear before its absence is checked.
    QTest::qWait(300);
    QVERIFY(!gesehen);
    QCOMPARE(m_bestellserver.anzahlEmpfangen(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(zeilenTexte(ArtikelMitGebuehr), vorher);
}

void TestKordoPositionsTableTecDoc::ohneKatalogNichts()
{
    // The number would be found, so a missing request below comes from the table's own refusal and
    // not from an empty catalogue.
    m_katalog.suche.insert(kNummer, QJsonArray{ ArtikelInfoTest::artikelJson(30, kNummer, 8101) });
    // Withdrawn after the filling: the old button is still there, but does nothing.
    tecDocKatalogAn(false);
    klick(ArtikelMitGebuehr);
    // Another column of the line does nothing either.
    tecDocKatalogAn(true);
    // Emitting the signal directly reaches cells that have no button to click, and further down
    // also rows outside the table, before the first and past the last.
    emit m_table->buttonClicked(ArtikelMitGebuehr, T::SpBeschreibung);
    // A line without data supplier has no lookup.
    emit m_table->buttonClicked(NeinVerkauf, T::SpHersteller);
    emit m_table->buttonClicked(-1, T::SpHersteller);
    emit m_table->buttonClicked(m_table->rowCount() + 3, T::SpHersteller);

    // Counted without a function name and after all the attempts, so a single request from one of
    // them fails the test.
    QCOMPARE(m_katalog.server.anzahlAufrufe(), 0);
    QCOMPARE(m_katalog.meldungen, QStringList());
    QVERIFY(!QApplication::overrideCursor());
}

// The test class is declared in this source file, so the moc output has to be included here, after
// the class.
QTEST_MAIN(TestKordoPositionsTableTecDoc)
#include "tst_kordopositionstabletecdoc.moc"
