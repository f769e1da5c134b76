#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "client/catalogues/dlgkordowarenkorb.h"
#include "client/catalogues/externerwarenkorb.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/widgets/import/csvimporttesthilfe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/views/tztable.h"

#include <QAction>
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

private:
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

    // Lines without number and EAN take no index; an EAN alone searches
    // with an empty text; a quantity of 0, none or no number is 1.
    QTest::newRow("lines of every kind")
        << QByteArray("Nummer;Hersteller;EAN;Menge\n"
                      " A-1 ;BOSCH;;3\n"
                      ";;4006;0\n"
                      ";Acme;;5\n"
                      "A-3;;;abc\n"
                      "A-4;;;\n")
        << true << QList<int>{4}
        << QStringList{"0:A-1::BOSCH:3", "1::4006::1", "2:A-3:::1", "3:A-4:::1"} << 5;
    // The batches of ten lines are asked together, many in one request.
    QTest::newRow("25 lines in one request") << csvMitNummern(25) << false << QList<int>{25} << QStringList()
                                             << 26;
    QTest::newRow("101 lines in one request") << csvMitNummern(101) << false << QList<int>{101} << QStringList()
                                              << 102;
}

void TestWidKordoArtikelAnfrageImport::csvImport()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, interaktiv);
    QFETCH(QList<int>, groessen);
    QFETCH(QStringList, eintraege);
    QFETCH(int, zeilen);

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    bool gesehen = false;
    spieleCsvDialog(inhalt, {CSV::Artikelnummer, CSV::Hersteller, CSV::EanCode, CSV::AttrMenge}, interaktiv,
                    &gesehen);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(m_boxen.isEmpty());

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
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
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
    reiter.tab->slotStartCSVImport();

    QVERIFY(csvGesehen);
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

    QTest::newRow("taken over") << "annehmen" << 0 << 1 << 5 << true << false;
    QTest::newRow("server refuses") << "annehmen" << 1 << 1 << 0 << false << true;
    QTest::newRow("connection lost") << "annehmen" << 2 << 1 << 0 << false << true;
    QTest::newRow("everything unticked") << "abwaehlen" << 0 << 0 << 0 << true << false;
    QTest::newRow("cancelled") << "abbrechen" << 0 << 0 << 0 << false << false;
}

void TestWidKordoArtikelAnfrageImport::externerImport()
{
    QFETCH(QString, aktion);
    QFETCH(int, ausgang);
    QFETCH(int, anfragen);
    QFETCH(int, neu);
    QFETCH(bool, geleert);
    QFETCH(bool, fehler);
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
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);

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
                                       << "Der Warenkorb konnte nicht exportiert werden." << QStringList();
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

QTEST_MAIN(TestWidKordoArtikelAnfrageImport)
#include "tst_widkordoartikelanfrage_import.moc"
