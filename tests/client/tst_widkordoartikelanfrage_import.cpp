#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "client/catalogues/dlgkordowarenkorb.h"
#include "client/catalogues/externerwarenkorb.h"
#include "client/dlgkordoimportbericht.h"
#include "client/basket/dlgkordomanuellerartikel.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/widgets/import/csvimporttesthilfe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tzfarben.h"
#include "utils/tzmeldung.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/tzprogressdialog.h"
#include "widgets/views/tztable.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace AnfrageReiterTest;
using WidgetEingabe::imNaechstenDialog;
namespace CSV = CSVImportTestHilfe;

namespace {

// The entries of the article queries received, over all of them:
// "index:number:EAN:maker:quantity".
QStringList eintraege(const QList<PelmoraArtikelAnfrage> &anfragen)
{
    QStringList liste;
    for (const PelmoraArtikelAnfrage &anfrage : anfragen) {
        for (const int index : anfrage.getIndizes()) {
            liste << QStringLiteral("%1:%2:%3:%4:%5")
                         .arg(index)
                         .arg(anfrage.getSuchmuster(index), anfrage.getEanCode(index), anfrage.getHersteller(index),
                              anfrage.getMenge(index).toPunktString(-1));
        }
    }
    return liste;
}

QList<int> groessen(const QList<PelmoraArtikelAnfrage> &anfragen)
{
    QList<int> liste;
    for (const PelmoraArtikelAnfrage &anfrage : anfragen)
        liste << anfrage.getAnzahl();
    return liste;
}

// A CSV file with a header line and one line "number;;;1" per number.
QByteArray csvMitNummern(int anzahl)
{
    QByteArray text = "Nummer;Hersteller;EAN;Menge\n";
    for (int i = 0; i < anzahl; ++i)
        text += "C-" + QByteArray::number(i) + ";;;1\n";
    return text;
}

} // namespace

// The basket menu of the article-request tab: outside baskets and CSV files
// looked up at the loopback server and taken into the basket, and the
// interactive CSV and TecDoc exports.
class TestWidKordoArtikelAnfrageImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void menue_data();
    void menue();
    void csvImport_data();
    void csvImport();
    void csvOhneNummerUndEan();
    void csvLieferantenVorgabe_data();
    void csvLieferantenVorgabe();
    void csvImportScheitert_data();
    void csvImportScheitert();
    void externerImport_data();
    void externerImport();
    void externerImportOhneSysteme();
    void exportieren_data();
    void exportieren();
    void csvBericht();
    void csvUnbekannterArtikel_data();
    void csvUnbekannterArtikel();
    void csvMengeErhoehen_data();
    void csvMengeErhoehen();
    void csvAbbrechenImFortschritt();
    void csvVorschauMarkiert();

private:
    // The report the import shows at its end: the summary and one text per
    // row, "line|number|maker|quantity|result|reason".
    struct Bericht
    {
        bool gesehen = false;
        QString text;
        QStringList zeilen;
    };
    void erwarteBericht(Bericht *bericht, const std::function<void(DlgKordoImportBericht *)> &aktion = {});
    // Plays the CSV import dialog on the file: the header line skipped, the
    // file's columns assigned to the attributes given (-1: none), the
    // option unticked unless interaktiv, then "Importieren".
    void spieleCsvDialog(const QByteArray &inhalt, const QList<int> &spalten, bool interaktiv, bool *gesehen);
    QString pfad(const QString &name) const { return QDir(m_ordner.path()).filePath(name); }

    AnfrageServer m_server;
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_antworten;
    QList<TzMeldung::DateiDialog> m_dateiDialoge;
    QString m_dateiAntwort;
    QTemporaryDir m_ordner;
};

void TestWidKordoArtikelAnfrageImport::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    QVERIFY(m_server.starte());
    TabellenTest::setzeDeutscheZahlen();
    ExternerWarenkorb::anmelden();
    BestellTest::setBoxHook(m_boxen, &m_antworten);
    TzMeldung::setDateiHook([this](const TzMeldung::DateiDialog &dialog) {
        m_dateiDialoge << dialog;
        return m_dateiAntwort;
    });
}

void TestWidKordoArtikelAnfrageImport::init()
{
    m_server.setzeZurueck(BestellTest::donnerstag());
    m_server.vergiss();
    m_boxen.clear();
    m_antworten.clear();
    m_dateiDialoge.clear();
    m_dateiAntwort.clear();
    setKatalogSysteme({});
    QDir(ExternerWarenkorb::getAblageVerzeichnis()).removeRecursively();
    KordoSettings *settings = KordoSettings::instance();
    settings->setCSVImportFormat(QStringLiteral("Artikelanfrage"), QDomDocument());
    settings->setWarenkorbExportDir(0, QDir(m_ordner.path()));
    for (const QString &name : QDir(m_ordner.path()).entryList(QDir::Files))
        QFile::remove(pfad(name));
}

void TestWidKordoArtikelAnfrageImport::cleanupTestCase()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    TzMeldung::setDateiHook(TzMeldung::DateiHook());
    TzClock::reset();
}

void TestWidKordoArtikelAnfrageImport::spieleCsvDialog(const QByteArray &inhalt, const QList<int> &spalten,
                                                       bool interaktiv, bool *gesehen)
{
    const QString datei = pfad(QStringLiteral("artikel.csv"));
    QFile csv(datei);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(inhalt);
    csv.close();
    CSV::imDialog<DlgCSVImport>(this, gesehen, [=](DlgCSVImport *dlg) {
        auto *option = CSV::kind<QCheckBox>(dlg, "CheckBox");
        QCOMPARE(option->text(),
                 QStringLiteral("Interaktive Auswahl von Duplikaten, Ersatzartikeln und Staffelmengen anbieten"));
        QVERIFY(option->isChecked());
        CSV::waehleDatei(dlg, datei);
        CSV::setzeStartzeile(dlg, 2);
        for (int spalte = 0; spalte < spalten.size(); ++spalte) {
            if (spalten.at(spalte) >= 0)
                CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), spalte, spalten.at(spalte));
        }
        if (!interaktiv)
            WidgetEingabe::klicke(option);
        auto *knopf = CSV::kind<QPushButton>(dlg, "But_importieren");
        QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
    });
}

void TestWidKordoArtikelAnfrageImport::erwarteBericht(Bericht *bericht,
                                                      const std::function<void(DlgKordoImportBericht *)> &aktion)
{
    imNaechstenDialog<DlgKordoImportBericht>(
        this,
        [bericht, aktion](DlgKordoImportBericht *dlg) {
            bericht->text = dlg->findChild<QLabel *>(QStringLiteral("Lblv_zusammenfassung"))->text();
            const TzTable *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab_zeilen"));
            for (int row = 0; row < tab->rowCount(); ++row) {
                QStringList felder;
                for (int col = 0; col < tab->columnCount(); ++col)
                    felder << tab->getItem(row, col)->getText();
                bericht->zeilen << felder.join(QLatin1Char('|'));
            }
            if (aktion)
                aktion(dlg);
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_schliessen")), Qt::LeftButton);
        },
        &bericht->gesehen, 3000);
}

void TestWidKordoArtikelAnfrageImport::menue_data()
{
    QTest::addColumn<QVariant>("daten");
    QTest::addColumn<QString>("meldung"); // the box shown; empty: none
    QTest::addColumn<bool>("csvDialog");

    const QString keinExport = QStringLiteral("Es sind keine Artikel zum Exportieren vorhanden.");
    QTest::newRow("outside baskets") << QVariant(0)
                                     << "Es wurden noch keine Katalogsysteme eingerichtet. Dies kann in den "
                                        "Verhaltens-Einstellungen vorgenommen werden."
                                     << false;
    QTest::newRow("csv import") << QVariant(1) << QString() << true;
    QTest::newRow("tecdoc export") << QVariant(2) << keinExport << false;
    QTest::newRow("csv export") << QVariant(3) << keinExport << false;
    QTest::newRow("other data") << QVariant(7) << QString() << false;
    QTest::newRow("no data") << QVariant() << QString() << false;
}

void TestWidKordoArtikelAnfrageImport::menue()
{
    QFETCH(QVariant, daten);
    QFETCH(QString, meldung);
    QFETCH(bool, csvDialog);

    Reiter reiter;
    bool gesehen = false;
    if (csvDialog)
        CSV::imDialog<DlgCSVImport>(this, &gesehen, [](DlgCSVImport *dlg) { dlg->reject(); });
    QAction aktion(QStringLiteral("Eintrag"), nullptr);
    aktion.setData(daten);
    QVERIFY(QMetaObject::invokeMethod(reiter.tab, "slotWarenkorb", Q_ARG(QAction *, &aktion)));
    QVERIFY(QMetaObject::invokeMethod(reiter.tab, "slotWarenkorb", Q_ARG(QAction *, nullptr)));

    QCOMPARE(m_boxen.size(), meldung.isEmpty() ? 0 : 1);
    if (!meldung.isEmpty())
        QCOMPARE(m_boxen.first().text, meldung);
    QCOMPARE(gesehen, csvDialog);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestWidKordoArtikelAnfrageImport::csvImport_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("interaktiv");
    QTest::addColumn<QList<int>>("groessen");  // entries per request
    QTest::addColumn<QStringList>("eintraege"); // empty: not compared
    QTest::addColumn<int>("zeilen");           // article lines in the basket afterwards

    QTest::addColumn<QString>("zusammenfassung");
    QTest::addColumn<QStringList>("bericht"); // the report's rows

    // Lines without number and EAN take no index, and neither does a
    // quantity that is no number; an EAN alone searches with an empty text;
    // a quantity of 0 or none is 1. The report names each line that was
    // left out or read differently.
    QTest::newRow("lines of every kind")
        << QByteArray("Nummer;Hersteller;EAN;Menge\n"
                      " A-1 ;BOSCH;;3\n"
                      ";;4006;0\n"
                      ";Acme;;5\n"
                      "A-3;;;abc\n"
                      "A-4;;;\n")
        << true << QList<int>{3} << QStringList{"0:A-1::BOSCH:3", "1::4006::1", "2:A-4:::1"} << 4
        << "3 von 5 Zeilen wurden in den Warenkorb übernommen. 2 davon anders als in der Quelle angegeben. 2 Zeilen "
           "wurden nicht übernommen. Die folgenden Zeilen wurden nicht oder anders übernommen:"
        << QStringList{"3|4006||0|Abweichend übernommen|Menge 0 als 1 gelesen",
                       "4||Acme|5|Nicht übernommen|Weder Artikelnummer noch EAN-Code angegeben",
                       "5|A-3||abc|Nicht übernommen|Die Menge \"abc\" ist keine gültige Zahl",
                       "6|A-4|||Abweichend übernommen|Keine Menge angegeben, 1 angenommen"};
    // The batches of ten lines are asked together, many in one request.
    QTest::newRow("25 lines in one request") << csvMitNummern(25) << false << QList<int>{25}
                                                << QStringList() << 26
                                                << "25 von 25 Zeilen wurden in den Warenkorb übernommen."
                                                << QStringList();
    QTest::newRow("101 lines in one request") << csvMitNummern(101) << false << QList<int>{101}
                                                  << QStringList() << 102
                                                  << "101 von 101 Zeilen wurden in den Warenkorb übernommen."
                                                  << QStringList();
}

void TestWidKordoArtikelAnfrageImport::csvImport()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, interaktiv);
    QFETCH(QList<int>, groessen);
    QFETCH(QStringList, eintraege);
    QFETCH(int, zeilen);
    QFETCH(QString, zusammenfassung);
    QFETCH(QStringList, bericht);

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    bool gesehen = false;
    spieleCsvDialog(inhalt, {CSV::Artikelnummer, CSV::Hersteller, CSV::EanCode, CSV::AttrMenge}, interaktiv,
                    &gesehen);
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.text, zusammenfassung);
    QCOMPARE(ergebnis.zeilen, bericht);

    QCOMPARE(::groessen(m_server.artikelAnfragen), groessen);
    const QStringList erhalten = ::eintraege(m_server.artikelAnfragen);
    if (!eintraege.isEmpty())
        QCOMPARE(erhalten, eintraege);
    // The index runs on over all requests.
    for (int i = 0; i < erhalten.size(); ++i)
        QVERIFY2(erhalten.at(i).startsWith(QString::number(i) + QLatin1Char(':')), qPrintable(erhalten.at(i)));
    for (const PelmoraArtikelAnfrage &anfrage : qAsConst(m_server.artikelAnfragen)) {
        for (const int index : anfrage.getIndizes())
            QCOMPARE(anfrage.getSuchTyp(index), int(PelmoraArtikelAnfrage::Exaktsuche));
    }

    // Added behind what was there.
    const QStringList nummern = reiter.nummern();
    QCOMPARE(nummern.size(), zeilen);
    QCOMPARE(nummern.first(), QStringLiteral("N-11"));
    QCOMPARE(nummern.at(1), QString(eintraege.isEmpty() ? "C-0" : "A-1"));

    // The set-up is kept for the next import of this tab kind.
    const QDomDocument format = KordoSettings::instance()->getCSVImportFormat(QStringLiteral("Artikelanfrage"));
    QCOMPARE(format.documentElement().attribute(QStringLiteral("erste_datei")), pfad(QStringLiteral("artikel.csv")));
}

void TestWidKordoArtikelAnfrageImport::csvOhneNummerUndEan()
{
    // Without article number and EAN the dialog's own check stops the import
    // and the dialog stays open with the user's columns; he assigns the
    // number there and imports.
    Reiter reiter;
    const QString datei = pfad(QStringLiteral("artikel.csv"));
    QFile csv(datei);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(csvMitNummern(3));
    csv.close();
    bool gesehen = false;
    bool offenNachDemHinweis = false;
    int boxenImDialog = 0;
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        CSV::waehleDatei(dlg, datei);
        CSV::setzeStartzeile(dlg, 2);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 1, CSV::Hersteller);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 3, CSV::AttrMenge);
        auto *knopf = CSV::kind<QPushButton>(dlg, "But_importieren");
        QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
        offenNachDemHinweis = dlg->isVisible();
        boxenImDialog = m_boxen.size();
        QCOMPARE(CSV::links(dlg)->columnCount(), 4);
        WidgetEingabe::bild(dlg, QStringLiteral("dlgcsvimport_ohne_nummer"));
        QCOMPARE(dlg->getSeite()->getSpaltenAttribut(CSV::links(dlg), 3), int(CSV::AttrMenge));
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 0, CSV::Artikelnummer);
        WidgetEingabe::klicke(CSV::kind<QCheckBox>(dlg, "CheckBox"));
        QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
    });
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);
    QVERIFY(offenNachDemHinweis);
    QCOMPARE(boxenImDialog, 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Um einen Import aus einer CSV-Datei zu starten, muss entweder die "
                                                  "Artikelnummer oder der EAN-Code zugewiesen werden."));
    QCOMPARE(m_server.artikelAnfragen.size(), 1);
    QCOMPARE(m_server.artikelAnfragen.first().getAnzahl(), 3);
    const QDomDocument format = KordoSettings::instance()->getCSVImportFormat(QStringLiteral("Artikelanfrage"));
    QCOMPARE(format.documentElement().attribute(QStringLiteral("erste_datei")), datei);
}

void TestWidKordoArtikelAnfrageImport::csvLieferantenVorgabe_data()
{
    QTest::addColumn<bool>("annehmen");
    QTest::addColumn<int>("anfragen");

    QTest::newRow("cancelled: nothing asked") << false << 0;
    QTest::newRow("accepted") << true << 1;
}

void TestWidKordoArtikelAnfrageImport::csvLieferantenVorgabe()
{
    QFETCH(bool, annehmen);
    QFETCH(int, anfragen);
    m_server.setKonfiguration(BestellTest::konfiguration(
        QStringLiteral(R"(<multiplexer><lieferant id="12" name="Bremsen AG"/><lieferant id="15" name="Filter KG"/>)"
                       R"(</multiplexer>)")));

    Reiter reiter;
    const KordoLieferantenVorgabe vorher = reiter.tab->getLieferantenVorgabe();
    bool csvGesehen = false;
    spieleCsvDialog(csvMitNummern(2), {CSV::Artikelnummer}, false, &csvGesehen);
    bool vorgabeGesehen = false;
    imNaechstenDialog<DlgKordoMultiplexerLieferantenVorgabe>(
        reiter.tab,
        [annehmen](DlgKordoMultiplexerLieferantenVorgabe *dlg) {
            const QList<QRadioButton *> knoepfe = dlg->findChildren<QRadioButton *>();
            for (QRadioButton *knopf : knoepfe) {
                if (!knopf->isChecked() && knopf->isEnabled()) {
                    WidgetEingabe::klicke(knopf);
                    break;
                }
            }
            if (annehmen)
                dlg->accept();
            else
                dlg->reject();
        },
        &vorgabeGesehen);
    Bericht ergebnis;
    if (annehmen)
        erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();

    QVERIFY(csvGesehen);
    QCOMPARE(ergebnis.gesehen, annehmen);
    QVERIFY(vorgabeGesehen);
    QCOMPARE(m_server.artikelAnfragen.size(), anfragen);
    // The rule chosen held for this import only.
    QCOMPARE(reiter.tab->getLieferantenVorgabe(), vorher);
}

void TestWidKordoArtikelAnfrageImport::csvImportScheitert_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QString>("grund");

    Antwort weg;
    weg.status = 503;
    QTest::newRow("server message") << Antwort::mitFehlermeldung(QStringLiteral("Artikelsuche gesperrt"))
                                    << "Artikelsuche gesperrt";
    QTest::newRow("connection lost") << weg << QString();
}

void TestWidKordoArtikelAnfrageImport::csvImportScheitert()
{
    QFETCH(Antwort, antwort);
    QFETCH(QString, grund);
    // The second of two requests (a thousand lines each) fails.
    m_server.artikelAusgang.insert(1, antwort);

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    bool gesehen = false;
    spieleCsvDialog(csvMitNummern(1025), {CSV::Artikelnummer}, false, &gesehen);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);

    QCOMPARE(m_server.artikelAnfragen.size(), 2);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Critical);
    QVERIFY2(m_boxen.first().text.startsWith(QStringLiteral("Die Artikel konnten nicht beim Server abgefragt werden. "
                                                            "Der Warenkorb wurde nicht verändert.")),
             qPrintable(m_boxen.first().text));
    if (!grund.isEmpty())
        QVERIFY(m_boxen.first().text.endsWith(grund));
    // Not even the first request's articles went in.
    QCOMPARE(reiter.nummern(), QStringList{"N-11"});
}

void TestWidKordoArtikelAnfrageImport::externerImport_data()
{
    QTest::addColumn<QString>("aktion");       // "annehmen", "abwaehlen", "abbrechen"
    QTest::addColumn<int>("ausgang");          // article answer: 0 ok, 1 server message, 2 connection lost
    QTest::addColumn<int>("anfragen");
    QTest::addColumn<int>("neu");              // article lines added
    QTest::addColumn<bool>("geleert");         // the outside baskets were emptied
    QTest::addColumn<bool>("fehler");          // an error box
    QTest::addColumn<QStringList>("bericht");  // the rows of the report; empty: no report

    // Work values of 1,5 are rounded up to the article's sales unit, and the
    // user is told so.
    const QStringList gerundet{
        "2|AW1234||1,5 AW|Abweichend übernommen|Menge 1,5 AW auf 2 aufgerundet (Verkaufseinheit 1)",
        "5|||1,5 AW|Abweichend übernommen|Menge 1,5 AW auf 2 aufgerundet (Verkaufseinheit 1)"};
    QTest::newRow("taken over") << "annehmen" << 0 << 1 << 5 << true << false << gerundet;
    QTest::newRow("server refuses") << "annehmen" << 1 << 1 << 0 << false << true << QStringList();
    QTest::newRow("connection lost") << "annehmen" << 2 << 1 << 0 << false << true << QStringList();
    QTest::newRow("everything unticked") << "abwaehlen" << 0 << 0 << 0 << true << false << QStringList();
    QTest::newRow("cancelled") << "abbrechen" << 0 << 0 << 0 << false << false << QStringList();
}

void TestWidKordoArtikelAnfrageImport::externerImport()
{
    QFETCH(QString, aktion);
    QFETCH(int, ausgang);
    QFETCH(int, anfragen);
    QFETCH(int, neu);
    QFETCH(bool, geleert);
    QFETCH(bool, fehler);
    QFETCH(QStringList, bericht);
    const QString tecDoc = KatalogTestHilfe::kopiere(m_ordner.path(), QStringLiteral("TCDBEST3.TXT"));
    const QString centro = KatalogTestHilfe::kopiere(m_ordner.path(), QStringLiteral("centro.dat"));
    setKatalogSysteme({{1, tecDoc}, {2, centro}});
    if (ausgang == 1) {
        m_server.artikelAusgang.insert(0, Antwort::mitFehlermeldung(QStringLiteral("Artikelsuche gesperrt")));
    } else if (ausgang == 2) {
        Antwort weg;
        weg.status = 503;
        m_server.artikelAusgang.insert(0, weg);
    }

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    bool gesehen = false;
    imNaechstenDialog<DlgKordoWarenkorb>(
        reiter.tab,
        [aktion](DlgKordoWarenkorb *dlg) {
            // The catalogues are read once the dialog shows.
            if (aktion != QLatin1String("abbrechen"))
                QTRY_VERIFY(dlg->findChild<QPushButton *>(QStringLiteral("But_senden"))->isEnabled());
            auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
            if (aktion == QLatin1String("abwaehlen")) {
                for (int row = 0; row < tab->rowCount(); ++row)
                    TabellenTest::klickeHaken(tab, row, DlgKordoWarenkorb::SpalteArtikelnummer);
                QCOMPARE(dlg->getAnzahl(), 0);
            }
            QTest::mouseClick(dlg->findChild<QPushButton *>(aktion == QLatin1String("abbrechen")
                                                                ? QStringLiteral("But_abbrechen")
                                                                : QStringLiteral("But_senden")),
                              Qt::LeftButton);
        },
        &gesehen);
    Bericht ergebnis;
    if (!bericht.isEmpty())
        erwarteBericht(&ergebnis);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);
    QCOMPARE(ergebnis.gesehen, !bericht.isEmpty());
    QCOMPARE(ergebnis.zeilen, bericht);

    QCOMPARE(m_server.artikelAnfragen.size(), anfragen);
    if (anfragen > 0) {
        // One exact query per ticked article, with what the outside basket knows of it.
        const PelmoraArtikelAnfrage anfrage = m_server.artikelAnfragen.first();
        QCOMPARE(anfrage.getIndizes(), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(anfrage.getSuchTyp(0), int(PelmoraArtikelAnfrage::Exaktsuche));
        QCOMPARE(anfrage.getSuchmuster(0), QStringLiteral("0 986 494 123"));
        QCOMPARE(anfrage.getLieferantNummer(0), QStringLiteral("H-4711"));
        QCOMPARE(anfrage.getHersteller(0), QStringLiteral("BOSCH"));
        QCOMPARE(anfrage.getEinspeiserID(0), 30);
        QCOMPARE(anfrage.getMenge(0).toDouble(), 2.0);
        QCOMPARE(anfrage.getSuchmuster(3), QStringLiteral("W 712/75"));
    }
    QCOMPARE(reiter.nummern().size(), 1 + neu);
    QCOMPARE(QFileInfo(tecDoc).size() == 0, geleert);
    QCOMPARE(QFileInfo(centro).size() == 0, geleert);
    QCOMPARE(m_boxen.size(), fehler ? 1 : 0);
    if (fehler)
        QCOMPARE(m_boxen.first().icon, QMessageBox::Critical);
}

void TestWidKordoArtikelAnfrageImport::externerImportOhneSysteme()
{
    Reiter reiter;
    bool gesehen = false;
    imNaechstenDialog<DlgKordoWarenkorb>(reiter.tab, [](DlgKordoWarenkorb *dlg) { dlg->reject(); }, &gesehen);
    reiter.tab->slotStartExternerWarenkorbImport();
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Es wurden noch keine Katalogsysteme eingerichtet. Dies kann in den "
                                                  "Verhaltens-Einstellungen vorgenommen werden."));
    QVERIFY(!gesehen);
}

void TestWidKordoArtikelAnfrageImport::exportieren_data()
{
    QTest::addColumn<int>("daten");            // of the menu entry: 3 CSV, 2 TecDoc
    QTest::addColumn<QString>("bearbeiter");   // typed into the prompt; null: prompt cancelled
    QTest::addColumn<QString>("ziel");         // answer of the file dialog, in the folder; empty: cancelled
    QTest::addColumn<QString>("vorschlag");    // what the file dialog proposed; empty: no dialog
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("meldung");      // empty: no box
    QTest::addColumn<QStringList>("zeilen");   // CSV lines, or the TecDoc records' article numbers

    const QString erfolg = QStringLiteral("Der Warenkorb wurde erfolgreich exportiert.");
    const QString csvName = QStringLiteral("Warenkorb_2026-03-10_09-30-00-000.csv");
    const QString tecDocName = QStringLiteral("Warenkorb_2026-03-10_09-30-00-000_TCDBEST3.txt");
    // The sales text line under N-12 is no article and is left out.
    const QStringList csv{"Artikelnummer;Beschreibung;Menge;Hersteller;EinspeiserID;EAN;Listenpreis;Einkaufspreis;"
                          "Pfand",
                          "N-11;Teil N-11;2;Acme;30;4011;12;10;0", "N-12;Teil N-12;2;Acme;30;4012;12;10;0"};

    QTest::newRow("csv") << 3 << QString() << "korb.csv" << csvName << "CSV-Dateien (*.csv)" << erfolg << csv;
    QTest::newRow("tecdoc") << 2 << "Werkstatt Meier" << "korb.txt" << tecDocName << "TXT-Dateien (*.txt)" << erfolg
                            << QStringList{"N-11", "N-12"};
    QTest::newRow("tecdoc, editor prompt cancelled")
        << 2 << QString() << "korb.txt" << QString() << QString() << QString() << QStringList();
    QTest::newRow("file dialog cancelled") << 3 << QString() << "" << csvName << "CSV-Dateien (*.csv)" << QString()
                                           << QStringList();
    QTest::newRow("unwritable target") << 3 << QString() << "fehlt/korb.csv" << csvName << "CSV-Dateien (*.csv)"
                                       << "Der Warenkorb konnte nicht exportiert werden.\nDie Datei \"" + pfad("fehlt/korb.csv")
                                              + "\" konnte nicht geschrieben werden: Der Ordner existiert nicht."
                                       << QStringList();
}

void TestWidKordoArtikelAnfrageImport::exportieren()
{
    QFETCH(int, daten);
    QFETCH(QString, bearbeiter);
    QFETCH(QString, ziel);
    QFETCH(QString, vorschlag);
    QFETCH(QString, filter);
    QFETCH(QString, meldung);
    QFETCH(QStringList, zeilen);
    m_dateiAntwort = ziel.isEmpty() ? QString() : pfad(ziel);

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    QVERIFY(reiter.fuelle({"N-12"}, 0, 0, QStringLiteral(R"(verkaufstext="Nur paarweise")")));
    QCOMPARE(reiter.w<TzTable>("Tab_artikel")->rowCount(), 3);

    bool gefragt = false;
    if (daten == 2) {
        imNaechstenDialog<QInputDialog>(
            reiter.tab,
            [bearbeiter](QInputDialog *dlg) {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("Bearbeiter"));
                QCOMPARE(dlg->labelText(), QStringLiteral("Name des Bearbeiters:"));
                if (bearbeiter.isNull()) {
                    dlg->reject();
                    return;
                }
                auto *feld = dlg->findChild<QLineEdit *>();
                feld->setFocus();
                WidgetEingabe::tippe(feld, bearbeiter);
                QTest::keyClick(feld, Qt::Key_Return);
            },
            &gefragt);
    }
    QAction aktion(QStringLiteral("Export"), nullptr);
    aktion.setData(daten);
    QVERIFY(QMetaObject::invokeMethod(reiter.tab, "slotWarenkorb", Q_ARG(QAction *, &aktion)));

    // Only the TecDoc file asks for the editor.
    QCOMPARE(gefragt, daten == 2);
    QCOMPARE(m_dateiDialoge.size(), vorschlag.isEmpty() ? 0 : 1);
    if (!vorschlag.isEmpty()) {
        const TzMeldung::DateiDialog &dialog = m_dateiDialoge.first();
        QCOMPARE(dialog.art, TzMeldung::DateiDialogArt::Speichern);
        QCOMPARE(dialog.titel, QStringLiteral("Export-Datei wählen"));
        QCOMPARE(dialog.verzeichnis, pfad(vorschlag));
        QCOMPARE(dialog.filter, filter);
    }
    QCOMPARE(m_boxen.size(), meldung.isEmpty() ? 0 : 1);
    if (!meldung.isEmpty())
        QCOMPARE(m_boxen.first().text, meldung);
    if (zeilen.isEmpty()) {
        QCOMPARE(QDir(m_ordner.path()).entryList(QDir::Files).size(), 0);
        return;
    }

    const QString inhalt = QString::fromLatin1(KatalogTestHilfe::inhalt(pfad(ziel)));
    if (daten == 3) {
        QCOMPARE(inhalt.split('\n', Qt::SkipEmptyParts), zeilen);
        return;
    }
    const QStringList saetze = inhalt.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(saetze.first().left(43), QStringLiteral("0401000D  001") + QStringLiteral("Werkstatt Meier").leftJustified(30));
    QStringList nummern;
    for (const QString &satz : saetze) {
        QVERIFY2(satz.size() == 298 || satz.size() == 300, qPrintable(satz));
        if (satz.mid(3, 4) == QLatin1String("1200"))
            nummern << satz.mid(10, 22).trimmed();
    }
    QCOMPARE(nummern, zeilen);
}

namespace {

// "number:quantity" of every article line of the basket.
QStringList mengen(const Reiter &reiter)
{
    QStringList liste;
    for (const KordoVerkaufsPositionsWrapper &position : reiter.tab->getWarenkorb().getPositionen()) {
        if (position->isArtikel())
            liste << position->getArtikel()->getArtikelnummer() + QLatin1Char(':')
                         + position->getMenge().toPunktString(-1);
    }
    return liste;
}

} // namespace

// A file with every kind of trouble, imported without questions: nothing
// vanishes without a word, no quantity changes without one, and the user
// can keep the list.
void TestWidKordoArtikelAnfrageImport::csvBericht()
{
    m_server.unbekannt.insert(QStringLiteral("FEHLT-1"));
    m_server.extra.insert(QStringLiteral("MAX-8"), QStringLiteral(R"(maximalverkaufsmenge="8")"));
    m_server.extra.insert(QStringLiteral("VE-5"), QStringLiteral(R"(verkaufseinheit="5")"));
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog("Nummer;Hersteller;EAN;Menge\n"
                    "N-1;;;2\n"
                    "FEHLT-1;Acme;;4\n"
                    "N-2;;;7,5 kg,\n"
                    "N-3;;;2,5\n"
                    "MAX-8;;;12\n"
                    "VE-5;;;7\n",
                    {CSV::Artikelnummer, CSV::Hersteller, CSV::EanCode, CSV::AttrMenge}, false, &gesehen);
    QString kopiert;
    const QString ablage = pfad(QStringLiteral("ergebnis"));
    Bericht ergebnis;
    erwarteBericht(&ergebnis, [&](DlgKordoImportBericht *dlg) {
        WidgetEingabe::klicke(dlg->findChild<QPushButton *>(QStringLiteral("But_kopieren")));
        kopiert = QApplication::clipboard()->text();
        m_dateiAntwort = ablage;
        WidgetEingabe::klicke(dlg->findChild<QPushButton *>(QStringLiteral("But_speichern")));
        WidgetEingabe::bild(dlg, QStringLiteral("dlgkordoimportbericht"));
    });
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);

    QCOMPARE(mengen(reiter), (QStringList{"N-1:2", "N-3:3", "MAX-8:8", "VE-5:10"}));
    QCOMPARE(ergebnis.text, QStringLiteral("4 von 6 Zeilen wurden in den Warenkorb übernommen. 3 davon anders als in "
                                           "der Quelle angegeben. 2 Zeilen wurden nicht übernommen. Die folgenden "
                                           "Zeilen wurden nicht oder anders übernommen:"));
    QCOMPARE(ergebnis.zeilen.size(), 5);
    QCOMPARE(ergebnis.zeilen.at(0), QStringLiteral("3|FEHLT-1|Acme|4|Nicht übernommen|Artikel nicht gefunden"));
    QCOMPARE(ergebnis.zeilen.at(1),
             QStringLiteral("4|N-2||7,5 kg,|Nicht übernommen|Die Menge \"7,5 kg,\" ist keine gültige Zahl"));
    QVERIFY2(ergebnis.zeilen.at(2).startsWith(QStringLiteral("5|N-3||2,5|Abweichend übernommen|Menge 2,5")),
             qPrintable(ergebnis.zeilen.at(2)));
    QVERIFY2(ergebnis.zeilen.at(3).startsWith(QStringLiteral("6|MAX-8||12|Abweichend übernommen|Menge 8")),
             qPrintable(ergebnis.zeilen.at(3)));
    QVERIFY2(ergebnis.zeilen.at(3).contains(QStringLiteral("maximal")), qPrintable(ergebnis.zeilen.at(3)));
    QVERIFY2(ergebnis.zeilen.at(4).startsWith(QStringLiteral("7|VE-5||7|Abweichend übernommen|Menge 7")),
             qPrintable(ergebnis.zeilen.at(4)));

    // Kept as the user reads it: copied and saved alike.
    QVERIFY2(kopiert.contains(QStringLiteral("FEHLT-1\tAcme\t4\tNicht übernommen\tArtikel nicht gefunden")),
             qPrintable(kopiert));
    QVERIFY(!kopiert.contains(QStringLiteral("N-1\t")));
    QFile datei(ablage + QStringLiteral(".txt"));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(datei.readAll()), kopiert);
}

void TestWidKordoArtikelAnfrageImport::csvUnbekannterArtikel_data()
{
    QTest::addColumn<int>("antwort"); // to "go on with the next line?": 0 yes, 1 stop
    QTest::addColumn<QStringList>("nummern");
    QTest::addColumn<QStringList>("bericht");

    const QString uebersprungen = QStringLiteral("3|FEHLT-1||1|Nicht übernommen|Artikel nicht gefunden, Zeile "
                                                 "übersprungen");
    QTest::newRow("skip the line") << 0 << QStringList{"A-1", "A-2"} << QStringList{uebersprungen};
    QTest::newRow("stop the import")
        << 1 << QStringList{"A-1"}
        << QStringList{uebersprungen, "4|A-2||1|Nicht übernommen|Nicht übernommen, weil der Import abgebrochen wurde"};
}

// "Abbrechen" in the question for an unknown article of an import: the user
// leaves the line out and goes on, or stops; either way he reads which lines
// did not come.
void TestWidKordoArtikelAnfrageImport::csvUnbekannterArtikel()
{
    QFETCH(int, antwort);
    QFETCH(QStringList, nummern);
    QFETCH(QStringList, bericht);
    m_server.unbekannt.insert(QStringLiteral("FEHLT-1"));
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog("Nummer;Hersteller;EAN;Menge\nA-1;;;1\nFEHLT-1;;;1\nA-2;;;1\n", {CSV::Artikelnummer, -1, -1,
                    CSV::AttrMenge}, true, &gesehen);
    bool manuellGesehen = false;
    bool ohneWarten = false;
    imNaechstenDialog<DlgKordoManuellerArtikel>(
        reiter.tab,
        [&ohneWarten](DlgKordoManuellerArtikel *dlg) {
            // The import's busy indicator rests while the user answers.
            ohneWarten = !QApplication::overrideCursor();
            QTest::keyClick(dlg, Qt::Key_Escape);
        },
        &manuellGesehen, 3000);
    m_antworten << antwort;
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(manuellGesehen);
    QVERIFY(ohneWarten);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Der Artikel \"FEHLT-1\" wurde nicht übernommen. Soll der Import mit "
                                                  "der nächsten Zeile fortgesetzt werden?"));
    QCOMPARE(m_boxen.first().buttons.mid(0, 2),
             (QStringList{"&Weiter mit der nächsten Zeile", "Import &abbrechen"}));
    QCOMPARE(reiter.nummern(), nummern);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen, bericht);
}

void TestWidKordoArtikelAnfrageImport::csvMengeErhoehen_data()
{
    QTest::addColumn<QString>("extra");       // attributes of the article
    QTest::addColumn<QString>("menge");       // afterwards
    QTest::addColumn<QString>("meldung");     // the box after the answer; empty: none
    QTest::addColumn<QStringList>("bericht");

    QTest::newRow("adds the line's quantity") << QString() << "5" << QString()
                                              << QStringList{"2|N-11||3|Abweichend übernommen|Menge 3 zu Zeile 1 addiert"};
    QTest::newRow("at the maximum")
        << R"(maximalverkaufsmenge="4")" << "2"
        << "Die Menge in Zeile 1 wurde nicht erhöht: Bei diesem Artikel kann derzeit maximal eine Menge von 4 Stück "
           "bestellt werden."
        << QStringList{"2|N-11||3|Nicht übernommen|Die Menge in Zeile 1 wurde nicht erhöht: Bei diesem Artikel kann "
                       "derzeit maximal eine Menge von 4 Stück bestellt werden."};
}

// "Nein, nur Menge erhöhen" adds what the line asked for, and says so when
// the article's maximum does not allow it.
void TestWidKordoArtikelAnfrageImport::csvMengeErhoehen()
{
    QFETCH(QString, extra);
    QFETCH(QString, menge);
    QFETCH(QString, meldung);
    QFETCH(QStringList, bericht);
    m_server.extra.insert(QStringLiteral("N-11"), extra);
    m_server.ids.insert(QStringLiteral("N-11"), 11);
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}, 0, 0, extra));
    QCOMPARE(mengen(reiter), QStringList{"N-11:2"});
    bool gesehen = false;
    spieleCsvDialog("Nummer;Hersteller;EAN;Menge\nN-11;;;3\n", {CSV::Artikelnummer, -1, -1, CSV::AttrMenge}, true,
                    &gesehen);
    m_antworten << 1;
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(m_boxen.size() >= 1);
    QCOMPARE(m_boxen.first().buttons.value(1), QStringLiteral("&Nein, nur Menge erhöhen"));
    QCOMPARE(m_boxen.size(), meldung.isEmpty() ? 1 : 2);
    if (!meldung.isEmpty())
        QCOMPARE(m_boxen.last().text, meldung);
    QCOMPARE(mengen(reiter), QStringList{"N-11:" + menge});
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen, bericht);
}

// The progress dialog of an import can stop it: what is in the basket stays,
// and the lines not yet taken are listed.
void TestWidKordoArtikelAnfrageImport::csvAbbrechenImFortschritt()
{
    m_server.unbekannt.insert(QStringLiteral("C-2"));
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog(csvMitNummern(25), {CSV::Artikelnummer}, true, &gesehen);
    bool fortschrittGesehen = false;
    imNaechstenDialog<DlgKordoManuellerArtikel>(
        reiter.tab,
        [&](DlgKordoManuellerArtikel *dlg) {
            auto *fortschritt = reiter.tab->findChild<TzProgressDialog *>();
            QVERIFY(fortschritt);
            fortschrittGesehen = true;
            QVERIFY2(fortschritt->labelText().contains(QStringLiteral("von 25")), qPrintable(fortschritt->labelText()));
            fortschritt->cancel();
            QTest::keyClick(dlg, Qt::Key_Escape);
        },
        nullptr, 3000);
    m_antworten << 0;
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(fortschrittGesehen);
    // The first ten lines were being taken when the user stopped.
    QCOMPARE(reiter.nummern().size(), 9);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen.size(), 16);
    QCOMPARE(ergebnis.zeilen.first(), QStringLiteral("4|C-2|||Nicht übernommen|Artikel nicht gefunden, Zeile übersprungen"));
    QCOMPARE(ergebnis.zeilen.last(),
             QStringLiteral("26|C-24|||Nicht übernommen|Nicht übernommen, weil der Import abgebrochen wurde"));
}

// The preview marks, before anything is imported, the lines the import will
// leave out (red) and those it will read differently (yellow).
void TestWidKordoArtikelAnfrageImport::csvVorschauMarkiert()
{
    const QString datei = pfad(QStringLiteral("artikel.csv"));
    QFile csv(datei);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Nummer;Hersteller;EAN;Menge\nA-1;;;3\n;Acme;;5\nA-3;;;abc\nA-4;;;\nA-5;;;7,5 kg,\n");
    csv.close();
    Reiter reiter;
    bool gesehen = false;
    QStringList farben;
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        CSV::waehleDatei(dlg, datei);
        CSV::setzeStartzeile(dlg, 2);
        TzTable *tab = CSV::links(dlg);
        CSV::zuordnen(dlg->getSeite(), tab, 0, CSV::Artikelnummer);
        CSV::zuordnen(dlg->getSeite(), tab, 3, CSV::AttrMenge);
        // Rows 0 and 1 are the header rows of the preview, row 2 the file's
        // header line; the data follow.
        for (int row = 3; row < tab->rowCount(); ++row) {
            const auto farbe = [&](int col) {
                const TzItem *item = tab->getItem(row, col);
                if (!item->hasBackgroundColor())
                    return QStringLiteral("-");
                if (item->getBackgroundColor() == Tz::getFarbeRot())
                    return QStringLiteral("rot");
                return item->getBackgroundColor() == Tz::getFarbeGelb() ? QStringLiteral("gelb") : QStringLiteral("?");
            };
            farben << farbe(0) + QLatin1Char('/') + farbe(3);
        }
        dlg->reject();
    });
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QCOMPARE(farben, (QStringList{"-/-", "rot/-", "-/rot", "-/gelb", "-/rot"}));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

QTEST_MAIN(TestWidKordoArtikelAnfrageImport)
#include "tst_widkordoartikelanfrage_import.moc"
