#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "client/basket/kordotable.h"
#include "client/catalogues/dlgkordowarenkorb.h"
#include "client/catalogues/externerwarenkorb.h"
#include "client/dlgkordoimportbericht.h"
#include "client/basket/dlgkordomanuellerartikel.h"
#include "client/widkordoartikelanfrage.h"
#include "client/documents/widkordosummen.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/grenzentest.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/widgets/import/csvimporttesthilfe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tzfarben.h"
#include "utils/tzgrenzen.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "widgets/import/combozeichensatz.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/tzprogressdialog.h"
#include "widgets/widdateisystemauswahl.h"
#include "widgets/views/tztable.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTimer>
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

// Clicks "Abbrechen" in the progress dialog of the running road once its
// text contains teil, as the clerk does who has seen enough; then danach.
void stoppeImFortschritt(QObject *kontext, const QString &teil, bool *gestoppt,
                         const std::function<void()> &danach = {})
{
    QTimer::singleShot(10, kontext, [kontext, teil, gestoppt, danach]() {
        auto *fortschritt = qobject_cast<TzProgressDialog *>(QApplication::activeModalWidget());
        if (!fortschritt || !fortschritt->isVisible() || !fortschritt->labelText().contains(teil)) {
            stoppeImFortschritt(kontext, teil, gestoppt, danach);
            return;
        }
        WidgetEingabe::bild(fortschritt, QStringLiteral("tzprogressdialog_") + QTest::currentDataTag());
        auto *knopf = fortschritt->findChild<QPushButton *>();
        QVERIFY(knopf);
        QCOMPARE(knopf->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
        QTest::mouseClick(knopf, Qt::LeftButton);
        *gestoppt = true;
        if (danach)
            danach();
    });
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
    void zusammenfassungMitTausendern();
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
    void csvImportGibtSpeicherZurueck();
    void csvUnbekannterArtikel_data();
    void csvUnbekannterArtikel();
    void csvMengeErhoehen_data();
    void csvMengeErhoehen();
    void csvFrageZeigtDenWarenkorb();
    void csvAbbrechenImFortschritt();
    void csvVorschauMarkiert();
    void csvZusatzartikel_data();
    void csvZusatzartikel();
    void csvFrageBeendetImport_data();
    void csvFrageBeendetImport();
    void csvMengen_data();
    void csvMengen();
    void csvZeilennummern();
    void csvKaputteDatei_data();
    void csvKaputteDatei();
    void csvDateinameAlsText();
    void csvGrenzeUndAbbruch_data();
    void csvGrenzeUndAbbruch();
    void tabellenExportTextzeile();
    void uebernahmeUnbekannterArtikel();
    void uebernahmeUnsinnigeMenge_data();
    void uebernahmeUnsinnigeMenge();
    void uebernahmeDuplikateFuerAlle();
    void uebernahmeLeertNurUebernommenes();
    void uebernahmeAbgebrochen();
    void uebernahmeGrosserKorb_data();
    void uebernahmeGrosserKorb();
    void uebernahmeNachAbsturz_data();
    void hoechstmengeJeArtikel_data();
    void hoechstmengeJeArtikel();
    void uebernahmeNachAbsturz();
    void uebernahmeNachAbsturzZweiQuellen();
    void csvKopfzeile_data();
    void csvKopfzeile();
    void csvZusatzartikelAddiert();
    void csvFortschrittZaehlt();
    void exportKommtZurueck();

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
    // option unticked unless interaktiv, then "Importieren". A quote
    // character, when given, encloses fields; the start line is the one
    // typed into its field.
    void spieleCsvDialog(const QByteArray &inhalt, const QList<int> &spalten, bool interaktiv, bool *gesehen,
                         const QString &begrenzer = QString(), int startzeile = 2);
    // Plays the take-over dialog on the outside baskets: once they are read,
    // the rows given are unticked, then "Artikel übernehmen". The header
    // text above the table goes to kopf.
    void spieleUebernahme(Reiter &reiter, const QList<int> &abwaehlen, bool *gesehen, QString *kopf = nullptr,
                          QList<bool> *gehakt = nullptr);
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
    // No record of a send of unknown outcome from a row before: it would
    // turn a send of the same articles into the question whether to send
    // them again.
    BestellTest::vergissVersandVermerke();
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
                                                       bool interaktiv, bool *gesehen, const QString &begrenzer,
                                                       int startzeile)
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
        if (!begrenzer.isEmpty())
            CSV::kind<QLineEdit>(dlg, "Lineed_begrenzungszeichen")->setText(begrenzer);
        CSV::setzeStartzeile(dlg, startzeile);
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

    // Lines without number and EAN take no index; an EAN alone searches
    // with an empty text; a quantity of 0, none or no number at all is 1.
    // The report names each line that was left out or read differently.
    QTest::newRow("lines of every kind")
        << QByteArray("Nummer;Hersteller;EAN;Menge\n"
                      " A-1 ;BOSCH;;3\n"
                      ";;4006;0\n"
                      ";Acme;;5\n"
                      "A-3;;;abc\n"
                      "A-4;;;\n")
        << true << QList<int>{4} << QStringList{"0:A-1::BOSCH:3", "1::4006::1", "2:A-3:::1", "3:A-4:::1"} << 5
        << "4 von 5 Zeilen wurden in den Warenkorb übernommen. 3 davon anders als in der Quelle angegeben. 1 Zeile "
           "wurde nicht übernommen. Die folgenden Zeilen wurden nicht oder anders übernommen:"
        << QStringList{"3|4006||0|Abweichend übernommen|Menge 0 als 1 gelesen",
                       "4||Acme|5|Nicht übernommen|Weder Artikelnummer noch EAN-Code angegeben",
                       "5|A-3||abc|Abweichend übernommen|Keine Zahl, 1 übernommen",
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

// A large file's counts read as every other count of the client, with the
// group separator, the line taken and the line of the file alike.
void TestWidKordoArtikelAnfrageImport::zusammenfassungMitTausendern()
{
    KordoImportBericht bericht;
    for (int i = 0; i < 1200; ++i) {
        KordoImportBericht::Zeile zeile;
        zeile.zeile = i + 2;
        zeile.nummer = QStringLiteral("A-%1").arg(i);
        zeile.menge = QStringLiteral("1");
        bericht.addAnfrage(i, zeile);
        if (i < 1020)
            bericht.setImportiert(i, QStringLiteral("Keine Menge angegeben, 1 angenommen"));
        else if (i < 1150)
            bericht.setImportiert(i);
        else
            bericht.setNichtImportiert(i, QStringLiteral("Artikel nicht gefunden"));
    }
    QCOMPARE(bericht.getZusammenfassung(),
             QStringLiteral("1.150 von 1.200 Zeilen wurden in den Warenkorb übernommen. 1.020 davon anders als in der "
                            "Quelle angegeben. 50 Zeilen wurden nicht übernommen."));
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
    // Every row has its caption once the lines are in.
    const QAbstractItemModel *modell = reiter.tab->findChild<KordoTable *>(QStringLiteral("Tab_artikel"))->model();
    QStringList titel;
    QStringList erwarteteTitel;
    for (int row = 0; row < modell->rowCount(); ++row) {
        titel << modell->headerData(row, Qt::Vertical).toString();
        erwarteteTitel << QStringLiteral("%1. Artikel").arg(row + 1);
    }
    QCOMPARE(titel, erwarteteTitel);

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
    // 1.5 MB that inflate to 1.5 GB: let go at the bound, in words.
    Antwort bombe;
    bombe.gzip = false;
    bombe.rohBody = entpackBombe(qint64(1536) * 1024 * 1024);
    bombe.headers << qMakePair(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip"));
    QTest::newRow("answer past its bound")
        << bombe
        << "ist größer als 128,0 MiB und wurde deshalb nicht angenommen. Bitte melden Sie das dem Betreiber des "
           "Servers.";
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
    // Unticked rows stay in the outside baskets.
    QTest::newRow("everything unticked") << "abwaehlen" << 0 << 0 << 0 << false << false << QStringList();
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
                QTRY_VERIFY(!dlg->isLesend());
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
    // The sales text line under N-12 is written as the basket shows it: its
    // text, and no quantity or price that would make an article of it.
    const QStringList csv{"Artikelnummer;Beschreibung;Menge;Hersteller;EinspeiserID;EAN;Listenpreis;Einkaufspreis;"
                          "Pfand",
                          "N-11;Teil N-11;2;Acme;30;4011;12;10;0", "N-12;Teil N-12;2;Acme;30;4012;12;10;0",
                          "Nur paarweise;;;;;;;;"};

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

    const QByteArray bytes = KatalogTestHilfe::inhalt(pfad(ziel));
    if (daten == 3) {
        // UTF-8, and marked so at its start.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(bytes.mid(3)).split('\n', Qt::SkipEmptyParts), zeilen);
        return;
    }
    const QString inhalt = QString::fromLatin1(bytes);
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

void TestWidKordoArtikelAnfrageImport::csvImportGibtSpeicherZurueck()
{
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog("Nummer;Hersteller;EAN;Menge\nN-1;;;2\nN-2;;;1\n",
                    {CSV::Artikelnummer, CSV::Hersteller, CSV::EanCode, CSV::AttrMenge}, false, &gesehen);
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    const int rueckgaben = Tz::getSpeicherRueckgaben();
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QCOMPARE(mengen(reiter), (QStringList{"N-1:2", "N-2:1"}));
    // The requests, answers and report of the file go back to the system
    // once the loop runs again.
    QTRY_VERIFY(Tz::getSpeicherRueckgaben() > rueckgaben);
}

void TestWidKordoArtikelAnfrageImport::csvUnbekannterArtikel_data()
{
    QTest::addColumn<bool>("beenden"); // "Import abbrechen" in the question, else "Abbrechen"
    QTest::addColumn<QStringList>("nummern");
    QTest::addColumn<QStringList>("bericht");

    QTest::newRow("skip the line")
        << false << QStringList{"A-1", "A-2"}
        << QStringList{"3|FEHLT-1||1|Nicht übernommen|Artikel nicht gefunden, Zeile übersprungen"};
    QTest::newRow("end the import")
        << true << QStringList{"A-1"}
        << QStringList{"3|FEHLT-1||1|Nicht übernommen|Nicht übernommen, weil der Import abgebrochen wurde",
                       "4|A-2||1|Nicht übernommen|Nicht übernommen, weil der Import abgebrochen wurde"};
}

// The question for an unknown article of an import: "Abbrechen" leaves the
// line out and goes on, "Import abbrechen" ends the import; either way the
// user reads which lines did not come, and asks nothing more.
void TestWidKordoArtikelAnfrageImport::csvUnbekannterArtikel()
{
    QFETCH(bool, beenden);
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
        [&ohneWarten, beenden](DlgKordoManuellerArtikel *dlg) {
            // The import's busy indicator rests while the user answers.
            ohneWarten = !QApplication::overrideCursor();
            if (beenden)
                WidgetEingabe::klicke(dlg->findChild<QPushButton *>(QStringLiteral("But_import_abbrechen")));
            else
                QTest::keyClick(dlg, Qt::Key_Escape);
        },
        &manuellGesehen, 3000);
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(manuellGesehen);
    QVERIFY(ohneWarten);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(reiter.nummern(), nummern);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen, bericht);
    QCOMPARE(ergebnis.text.contains(QStringLiteral("Abgebrochen: Ab Zeile 3 wurde nichts mehr übernommen.")),
             beenden);
    // The end of that import ends nothing later.
    reiter.tab->anfrageArtikel(QStringLiteral("A-9"), PelmoraArtikelAnfrage::Exaktsuche, QString(), Menge(1.0));
    QCOMPARE(reiter.nummern().last(), QStringLiteral("A-9"));
}

void TestWidKordoArtikelAnfrageImport::csvMengeErhoehen_data()
{
    QTest::addColumn<QString>("extra");       // attributes of the article
    QTest::addColumn<QString>("menge");       // afterwards
    QTest::addColumn<QString>("meldung");     // the box after the answer; empty: none
    QTest::addColumn<QStringList>("bericht");

    // The report's "Zeile" is the line of the file; a row of the basket is
    // a "Warenkorb-Position".
    QTest::newRow("adds the line's quantity")
        << QString() << "5" << QString()
        << QStringList{"2|N-11||3|Abweichend übernommen|Menge 3 zu Warenkorb-Position 1 addiert"};
    QTest::newRow("at the maximum")
        << R"(maximalverkaufsmenge="4")" << "2"
        << "Die Menge der Warenkorb-Position 1 wurde nicht erhöht: Bei diesem Artikel kann derzeit maximal eine Menge "
           "von 4 Stück bestellt werden."
        << QStringList{"2|N-11||3|Nicht übernommen|Die Menge der Warenkorb-Position 1 wurde nicht erhöht: Bei "
                       "diesem Artikel kann derzeit maximal eine Menge von 4 Stück bestellt werden."};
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
    m_antworten << 2;
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(m_boxen.size() >= 1);
    QCOMPARE(m_boxen.first().buttons.value(2), QStringLiteral("&Nein, nur Menge erhöhen"));
    QCOMPARE(m_boxen.size(), meldung.isEmpty() ? 1 : 2);
    if (!meldung.isEmpty())
        QCOMPARE(m_boxen.last().text, meldung);
    QCOMPARE(mengen(reiter), QStringList{"N-11:" + menge});
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen, bericht);
}

// A question of an import shows the basket as it is: the article named as
// the basket names it (its number, not the maker's), and "Summe" below the
// table counting the lines the import has put in so far.
void TestWidKordoArtikelAnfrageImport::csvFrageZeigtDenWarenkorb()
{
    const QString extra = QStringLiteral(R"(herstellernummer="N 12")");
    m_server.extra.insert(QStringLiteral("N-12"), extra);
    m_server.ids.insert(QStringLiteral("N-12"), 12);
    Reiter reiter;
    reiter.reiter.show();
    bool gesehen = false;
    spieleCsvDialog("Nummer;Hersteller;EAN;Menge\nN-12;;;1\nN-12;;;2\n", {CSV::Artikelnummer, -1, -1, CSV::AttrMenge},
                    true, &gesehen);
    QStringList summen;
    QStringList nummern;
    const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        const auto *summe = reiter.tab->findChild<WidKordoSummen *>(QStringLiteral("Summe"));
        QFrame *feld = summe->getSummenFeld(WidSummen::EinkaufspreisNetto);
        summen << feld->findChild<QLabel *>()->text();
        nummern << reiter.nummern().join(QLatin1Char(','));
        m_boxen << box;
        return 2; // "Nein, nur Menge erhöhen"
    });
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    TzMeldung::setBoxHook(vorher);
    QVERIFY(gesehen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Der Artikel N-12 von Acme befindet sich bereits in Zeile 1. Soll der "
                                                  "Artikel erneut aufgenommen werden?"));
    QCOMPARE(nummern, QStringList{"N-12"});
    QCOMPARE(summen, QStringList{"Summe: 10,00 €"});
    QCOMPARE(mengen(reiter), QStringList{"N-12:3"});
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
    QCOMPARE(farben, (QStringList{"-/-", "rot/-", "-/gelb", "-/gelb", "-/rot"}));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

namespace {

bool verzoegerungLaeuft(const QProgressDialog *dialog)
{
    for (const QTimer *timer : dialog->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (timer->isActive())
            return true;
    }
    return false;
}

bool istFrage(QWidget *w)
{
    return w && w->isVisible() && qobject_cast<QDialog *>(w) && !qobject_cast<TzProgressDialog *>(w)
           && !qobject_cast<DlgKordoImportBericht *>(w) && !qobject_cast<DlgCSVImport *>(w)
           && !qobject_cast<DlgKordoWarenkorb *>(w);
}

// Plays the user in the next question of the lookup road (a modal dialog
// other than the import's own windows); a question left open is rejected.
void inNaechsterFrage(QObject *kontext, const std::function<void(QDialog *)> &aktion, bool *gesehen,
                      int versuche = 500)
{
    QTimer::singleShot(10, kontext, [=]() {
        QWidget *w = QApplication::activeModalWidget();
        if (!istFrage(w)) {
            if (versuche > 0)
                inNaechsterFrage(kontext, aktion, gesehen, versuche - 1);
            return;
        }
        auto *dlg = static_cast<QDialog *>(w);
        *gesehen = true;
        aktion(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
}

// Counts every question of the road that opens while it lives (by window
// title) and answers it with "Abbrechen".
class FragenZaehler
{
public:
    FragenZaehler()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            QWidget *w = QApplication::activeModalWidget();
            if (!istFrage(w))
                return;
            titel << w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        });
        m_timer.start(5);
    }
    QStringList titel;

private:
    QTimer m_timer;
};

// A Scania order file (the simplest outside basket layout): one line per
// article "number:quantity:text", a number starting with "AW" as work.
QString scaniaKorb(const QString &pfad, const QStringList &zeilen)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return QString();
    for (const QString &zeile : zeilen) {
        const QStringList teile = zeile.split(QLatin1Char(':'));
        const QString satz = teile.first().startsWith(QLatin1String("AW"))
                                 ? QStringLiteral("<TIME>;1;%1;%2;%3;;\r\n").arg(teile.value(2), teile.first(),
                                                                                 teile.value(1))
                                 : QStringLiteral("<PART>;1;%1;;%2;%3;;\r\n").arg(teile.first(), teile.value(1),
                                                                                  teile.value(2));
        datei.write(satz.toLatin1());
    }
    return pfad;
}

} // namespace

void TestWidKordoArtikelAnfrageImport::spieleUebernahme(Reiter &reiter, const QList<int> &abwaehlen, bool *gesehen,
                                                        QString *kopf, QList<bool> *gehakt)
{
    imNaechstenDialog<DlgKordoWarenkorb>(
        reiter.tab,
        [abwaehlen, kopf, gehakt](DlgKordoWarenkorb *dlg) {
            QTRY_VERIFY(!dlg->isLesend());
            auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
            if (gehakt) {
                for (int row = 0; row < tab->rowCount(); ++row)
                    *gehakt << tab->isChecked(row, DlgKordoWarenkorb::SpalteArtikelnummer);
            }
            for (const int row : abwaehlen)
                TabellenTest::klickeHaken(tab, row, DlgKordoWarenkorb::SpalteArtikelnummer);
            if (kopf) {
                QTextDocument text;
                text.setHtml(dlg->findChild<QLabel *>(QStringLiteral("Lblv_meldung"))->text());
                *kopf = text.toPlainText();
            }
            WidgetEingabe::bild(dlg, QStringLiteral("dlgkordowarenkorb_uebernahme"));
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        },
        gesehen);
}

void TestWidKordoArtikelAnfrageImport::csvZusatzartikel_data()
{
    QTest::addColumn<bool>("interaktiv");
    QTest::addColumn<QStringList>("fragen"); // the questions that opened

    QTest::newRow("without the interactive choice nothing is asked") << false << QStringList();
    QTest::newRow("with it every line asks") << true
                                             << QStringList{"Zusatzartikelauswahl", "Zusatzartikelauswahl"};
}

// Articles that name add-on articles (brakes, clutches): an import without
// the interactive choice asks nothing and lists the add-ons as offered.
void TestWidKordoArtikelAnfrageImport::csvZusatzartikel()
{
    QFETCH(bool, interaktiv);
    QFETCH(QStringList, fragen);
    m_server.ids.insert(QStringLiteral("ZU-2"), 62);
    m_server.ids.insert(QStringLiteral("ZU-3"), 63);
    const QString zusatz = QStringLiteral(R"(<zusatzartikel id="62"/><zusatzartikel id="63" menge="2"/>)");
    m_server.kinder.insert(QStringLiteral("BREMSE-1"), zusatz);
    m_server.kinder.insert(QStringLiteral("BREMSE-2"), zusatz);
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog("Nummer;Menge\nA-1;1\nBREMSE-1;2\nBREMSE-2;1\n", {CSV::Artikelnummer, CSV::AttrMenge},
                    interaktiv, &gesehen);
    FragenZaehler zaehler;
    Bericht ergebnis;
    erwarteBericht(&ergebnis, [interaktiv](DlgKordoImportBericht *dlg) {
        WidgetEingabe::bild(dlg, QStringLiteral("bericht_zusatz_%1").arg(interaktiv));
    });
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(zaehler.titel, fragen);
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(reiter.nummern(), (QStringList{"A-1", "BREMSE-1", "BREMSE-2"}));
    if (interaktiv) {
        QCOMPARE(ergebnis.zeilen, QStringList());
        return;
    }
    const QString angeboten = QStringLiteral("Übernommen|Zusatzartikel angeboten, ohne interaktive Auswahl nicht "
                                             "übernommen: ZU-2 (Teil ZU-2), ZU-3 (Teil ZU-3)");
    QCOMPARE(ergebnis.zeilen, (QStringList{"3|BREMSE-1||2|" + angeboten, "4|BREMSE-2||1|" + angeboten}));
    QVERIFY2(ergebnis.text.contains(QStringLiteral("Zu 2 Zeilen wurden Zusatzartikel angeboten; ohne interaktive "
                                                   "Auswahl wurden sie nicht übernommen.")),
             qPrintable(ergebnis.text));
}

void TestWidKordoArtikelAnfrageImport::csvFrageBeendetImport_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("titel");         // of the question; empty: a message box
    QTest::addColumn<QStringList>("nummern");   // in the basket afterwards
    QTest::addColumn<int>("abZeile");           // the first line of the file not imported

    QTest::newRow("several articles found") << "mehrere" << "Artikelauswahl" << QStringList{"A-1"} << 3;
    QTest::newRow("unknown article") << "unbekannt" << "Artikelanfrage" << QStringList{"A-1"} << 3;
    QTest::newRow("substitutes") << "ersatz" << "Ersatzartikelauswahl" << QStringList{"A-1"} << 3;
    QTest::newRow("price tiers") << "staffel" << "Staffelinformation" << QStringList{"A-1"} << 3;
    QTest::newRow("add-on articles") << "zusatz" << "Zusatzartikelauswahl" << QStringList{"A-1", "X-1"} << 4;
    QTest::newRow("supplier choice") << "lager" << "Lagerinformationen" << QStringList{"A-1", "X-1"} << 4;
    QTest::newRow("article already in the basket") << "doppelt" << QString() << QStringList{"A-1"} << 3;
}

// Every question of an interactive import can end the whole import, not
// only decline its line; the progress never lies over it; the report says
// from which line of the file on nothing came.
void TestWidKordoArtikelAnfrageImport::csvFrageBeendetImport()
{
    QFETCH(QString, fall);
    QFETCH(QString, titel);
    QFETCH(QStringList, nummern);
    QFETCH(int, abZeile);
    KordoSettings *settings = KordoSettings::instance();
    const bool preiseVorher = settings->isVerkaufspreiseAnzeigen();
    settings->setVerkaufspreiseAnzeigen(true);
    const auto zurueck = qScopeGuard([=]() { settings->setVerkaufspreiseAnzeigen(preiseVorher); });
    const PelmoraConfig konfigurationVorher = settings->getConfig();
    const auto konfigurationZurueck = qScopeGuard([=]() {
        KordoSettings::instance()->setConfiguration(konfigurationVorher, TzVersion(59, 0, 0, 0));
    });
    QByteArray inhalt = "Nummer;Menge\nA-1;1\nX-1;1\nA-2;1\n";
    if (fall == QLatin1String("mehrere")) {
        m_server.mehrere.insert(QStringLiteral("X-1"), {QStringLiteral("X-1B")});
    } else if (fall == QLatin1String("unbekannt")) {
        m_server.unbekannt.insert(QStringLiteral("X-1"));
    } else if (fall == QLatin1String("ersatz")) {
        m_server.ids.insert(QStringLiteral("X-1E"), 170);
        m_server.kinder.insert(QStringLiteral("X-1"), QStringLiteral(R"(<ersatzartikel id="170"/>)"));
        m_server.ersatz.insert(QStringLiteral("X-1"), {QStringLiteral("X-1E")});
    } else if (fall == QLatin1String("staffel")) {
        m_server.kinder.insert(QStringLiteral("X-1"),
                               QStringLiteral(R"(<staffel menge="10" nettopreis="9,00" bruttopreis="10,71"/>)"));
    } else if (fall == QLatin1String("lager")) {
        // Two outside suppliers that a delivery charge links: the supplier
        // of the new line is asked.
        WarenkorbTest::setConfig(
            QStringLiteral(R"(<kordo><verkaufspreis show="T"/></kordo><zustellgebuehr id="3" name="Paketdienst" )"
                           R"(preis="4,90"><lieferant id="7" name="Alpha"/><lieferant id="9" name="Gamma"/>)"
                           R"(</zustellgebuehr>)"));
        m_server.kinder.insert(QStringLiteral("X-1"),
                               QStringLiteral(R"(<multiplexerlieferant id="7" name="Alpha" nettopreis="8,00">)"
                                              R"(<multiplexerlagerinfo status="ja" lieferdauer="60" meldung="5"/>)"
                                              R"(</multiplexerlieferant><multiplexerlieferant id="9" name="Gamma" )"
                                              R"(nettopreis="9,00"><multiplexerlagerinfo status="ja" )"
                                              R"(lieferdauer="60" meldung="3"/></multiplexerlieferant>)"));
    } else if (fall == QLatin1String("zusatz")) {
        m_server.ids.insert(QStringLiteral("ZU-1"), 162);
        m_server.kinder.insert(QStringLiteral("X-1"), QStringLiteral(R"(<zusatzartikel id="162"/>)"));
    } else {
        inhalt = "Nummer;Menge\nA-1;1\nA-1;1\nA-2;1\n";
    }
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog(inhalt, {CSV::Artikelnummer, CSV::AttrMenge}, true, &gesehen);

    // What the user sees while the question is open.
    bool frageGesehen = false;
    bool fortschrittVerdeckt = true;
    bool mitEnde = false;
    QStringList kuerzel;
    QString frageTitel;
    const auto pruefeFortschritt = [&]() {
        const auto *fortschritt = reiter.tab->findChild<TzProgressDialog *>();
        fortschrittVerdeckt = fortschritt && (fortschritt->isVisible() || verzoegerungLaeuft(fortschritt));
    };
    if (titel.isEmpty()) {
        TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            frageGesehen = true;
            pruefeFortschritt();
            mitEnde = box.buttons.value(4) == QLatin1String("Import a&bbrechen");
            return mitEnde ? 4 : box.escapeButton;
        });
    } else {
        inNaechsterFrage(
            reiter.tab,
            [&](QDialog *dlg) {
                frageTitel = dlg->windowTitle();
                pruefeFortschritt();
                auto *ende = dlg->findChild<QPushButton *>(QStringLiteral("But_import_abbrechen"));
                mitEnde = ende && ende->isVisible();
                // The button the import adds takes no Alt letter of the
                // question's own.
                kuerzel = FensterPruefung::doppelteKuerzel(dlg);
                WidgetEingabe::bild(dlg, QStringLiteral("frage_") + fall);
                if (ende)
                    WidgetEingabe::klicke(ende);
            },
            &frageGesehen, 3000);
    }
    Bericht ergebnis;
    erwarteBericht(&ergebnis,
                   [](DlgKordoImportBericht *dlg) { WidgetEingabe::bild(dlg, QStringLiteral("bericht_beendet")); });
    reiter.tab->slotStartCSVImport();
    if (titel.isEmpty())
        BestellTest::setBoxHook(m_boxen, &m_antworten);
    QVERIFY(gesehen);
    QVERIFY(frageGesehen);
    QCOMPARE(frageTitel, titel);
    QVERIFY(mitEnde);
    QVERIFY2(kuerzel.isEmpty(), qPrintable(kuerzel.join(QLatin1Char('\n'))));
    QVERIFY(!fortschrittVerdeckt);
    QCOMPARE(reiter.nummern(), nummern);
    QVERIFY(ergebnis.gesehen);
    QVERIFY2(ergebnis.text.contains(QStringLiteral("Abgebrochen: Ab Zeile %1 wurde nichts mehr übernommen.")
                                        .arg(abZeile)),
             qPrintable(ergebnis.text));
    QCOMPARE(ergebnis.zeilen.last(),
             QStringLiteral("4|A-2||1|Nicht übernommen|Nicht übernommen, weil der Import abgebrochen wurde"));
}

void TestWidKordoArtikelAnfrageImport::csvMengen_data()
{
    QTest::addColumn<QString>("text");   // the quantity cell
    QTest::addColumn<QString>("menge");  // in the basket; empty: not imported
    QTest::addColumn<QString>("grund");  // in the report; empty: no line

    QTest::newRow("a number") << "12" << "12" << QString();
    QTest::newRow("pieces") << "2 Stk" << "2" << QString();
    QTest::newRow("letter O for zero") << "3O" << "3" << "Einheit \"O\" nicht erkannt, 3 übernommen";
    QTest::newRow("a word of no unit") << "5 Kartons" << "5" << "Einheit \"Kartons\" nicht erkannt, 5 übernommen";
    QTest::newRow("no number") << "abc" << "1" << "Keine Zahl, 1 übernommen";
    QTest::newRow("zero") << "0" << "1" << "Menge 0 als 1 gelesen";
    QTest::newRow("empty") << "" << "1" << "Keine Menge angegeben, 1 angenommen";
    QTest::newRow("a unit the reader does not take")
        << "1,5 m²" << "2" << "Einheit \"m²\" nicht erkannt, 1,5 übernommen; Menge 1,5 auf 2 aufgerundet "
                              "(Verkaufseinheit 1)";
    QTest::newRow("digits the reader would change") << "7,5 kg," << QString()
                                                    << "Die Menge \"7,5 kg,\" ist keine gültige Zahl";
    // One group of three digits behind one mark: a thousand written in
    // German, one written in English; read in German, and said.
    QTest::newRow("a thousand or one") << "1.000" << "1000"
                                       << "Menge 1.000 als 1000 gelesen (\".\" als Tausendertrennzeichen)";
    QTest::newRow("one or a thousand") << "1,000" << "1" << "Menge 1,000 als 1 gelesen (\",\" als Dezimalzeichen)";
    QTest::newRow("twelve thousand five hundred in kilograms")
        << "12.500 kg" << "12500" << "Menge 12.500 als 12500 kg gelesen (\".\" als Tausendertrennzeichen)";
    QTest::newRow("two groups are plain") << "1.000.000" << "1000000" << QString();
    // More than any line can carry is left out and said, never cut.
    QTest::newRow("more than a line can carry")
        << "99999999" << QString()
        << "Die Menge 99.999.999 ist zu groß: eine Position kann höchstens 21.474.836 aufnehmen.";
}

// A quantity read other than written goes in as the rules say, and the
// report tells what was written and what was taken.
void TestWidKordoArtikelAnfrageImport::csvMengen()
{
    QFETCH(QString, text);
    QFETCH(QString, menge);
    QFETCH(QString, grund);
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog("Nummer;Menge\nW712/75;" + text.toUtf8() + "\n", {CSV::Artikelnummer, CSV::AttrMenge}, false,
                    &gesehen);
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(mengen(reiter), menge.isEmpty() ? QStringList() : QStringList{"W712/75:" + menge});
    if (grund.isEmpty()) {
        QCOMPARE(ergebnis.zeilen, QStringList());
        return;
    }
    QCOMPARE(ergebnis.zeilen.size(), 1);
    const QString erwartet = QStringLiteral("2|W712/75||%1|%2|%3")
                                 .arg(text, menge.isEmpty() ? QStringLiteral("Nicht übernommen")
                                                            : QStringLiteral("Abweichend übernommen"),
                                      grund);
    QCOMPARE(ergebnis.zeilen.first(), erwartet);
}

// The report names a line by the line of the file an editor shows: blank
// lines and a quoted field over two lines count.
void TestWidKordoArtikelAnfrageImport::csvZeilennummern()
{
    m_server.unbekannt.insert(QStringLiteral("FEHLT-1"));
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog("Nummer;Menge\r\n\r\nA-1;1\r\n   \r\n\"X-1\r\nlang\";1\r\nFEHLT-1;1\r\n",
                    {CSV::Artikelnummer, CSV::AttrMenge}, false, &gesehen, QStringLiteral("\""));
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen, QStringList{"7|FEHLT-1||1|Nicht übernommen|Artikel nicht gefunden"});
    QCOMPARE(reiter.nummern(), (QStringList{"A-1", "X-1 lang"}));
}

void TestWidKordoArtikelAnfrageImport::csvKaputteDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt"); // "<ordner>": a folder of that name
    QTest::addColumn<QString>("meldung");   // %1: the path

    QTest::newRow("empty file") << QByteArray() << "Die Datei \"%1\" ist leer.";
    QTest::newRow("blank lines only") << QByteArray("\r\n   \r\n") << "Die Datei \"%1\" ist leer.";
    QTest::newRow("binary file")
        << QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00\xb4\x1b[Content_Types].xml", 35)
        << "Die Datei \"%1\" ist keine Textdatei: Sie enthält Steuerzeichen, wie sie in Programm-, Bild- oder "
           "Tabellenkalkulationsdateien stehen. Bitte wählen Sie eine CSV-Datei oder speichern Sie die Tabelle in "
           "ihrem Programm als CSV-Datei.";
    QTest::newRow("folder") << QByteArray("<ordner>")
                            << "\"%1\" ist ein Ordner und keine Datei. Bitte wählen Sie eine CSV-Datei.";
    // Larger than any real import by far: refused before a line is read.
    QTest::newRow("larger than an import may be")
        << QByteArray("<gross>")
        << "Die Datei \"%1\" ist größer als 128,0 MiB und wird deshalb nicht gelesen. Bitte teilen Sie sie in "
           "kleinere Dateien auf.";
}

// A file that is no text table is said at once, in German; the columns and
// their assignment stay, and the next good file imports with them.
void TestWidKordoArtikelAnfrageImport::csvKaputteDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    const QString gut = pfad(QStringLiteral("gut.csv"));
    CSV::schreibe(gut, "Nummer;Menge\nA-1;7\nA-2;3\n");
    const QString kaputt = pfad(QStringLiteral("kaputt"));
    QDir(kaputt).removeRecursively();
    QFile::remove(kaputt);
    if (inhalt == "<ordner>") {
        QVERIFY(QDir().mkpath(kaputt));
    } else if (inhalt == "<gross>") {
        // Lines of text up to one byte past the bound (a sparse file: the
        // disk holds only its beginning).
        CSV::schreibe(kaputt, "Nummer;Menge\nA-1;7\n");
        QFile gross(kaputt);
        QVERIFY(gross.resize(Tz::MaxImportBytes + 1));
    } else {
        CSV::schreibe(kaputt, inhalt);
    }
    meldung = meldung.arg(kaputt);

    Reiter reiter;
    bool gesehen = false;
    QStringList boxenImDialog;
    QList<int> zuordnungDanach;
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        auto *auswahl = CSV::kind<WidDateiSystemAuswahl>(dlg, "DateiSystemAuswahl_quelldatei");
        const auto waehle = [&](const QString &datei) {
            CSV::gibPfadEin(auswahl, datei);
            QTest::keyClick(auswahl->findChild<QLineEdit *>(), Qt::Key_Return);
        };
        waehle(gut);
        CSV::setzeStartzeile(dlg, 2);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 0, CSV::Artikelnummer);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 1, CSV::AttrMenge);
        waehle(kaputt);
        WidgetEingabe::bild(dlg, QStringLiteral("dlgcsvimport_kaputt"));
        // Nothing of the file shows, and "Importieren" says the same.
        QCOMPARE(CSV::zeilen(CSV::links(dlg)), QStringList());
        auto *knopf = CSV::kind<QPushButton>(dlg, "But_importieren");
        QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
        QVERIFY(dlg->isVisible());
        for (const TzMeldung::Box &box : qAsConst(m_boxen))
            boxenImDialog << box.text;
        m_boxen.clear();
        for (int col = 0; col < 2; ++col)
            zuordnungDanach << dlg->getSeite()->getSpaltenAttribut(CSV::links(dlg), col);
        // Back to the good file: the columns keep their attributes.
        m_antworten << 0;
        waehle(gut);
        QCOMPARE(dlg->getSeite()->getSpaltenAttribut(CSV::links(dlg), 1), int(CSV::AttrMenge));
        WidgetEingabe::klicke(CSV::kind<QCheckBox>(dlg, "CheckBox"));
        QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
    });
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QCOMPARE(boxenImDialog, (QStringList{meldung, meldung}));
    QCOMPARE(zuordnungDanach, (QList<int>{CSV::Artikelnummer, CSV::AttrMenge}));
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(mengen(reiter), (QStringList{"A-1:7", "A-2:3"}));
}

// A file whose name looks like markup is named as it is: before, the box
// drew "<b>" as bold and "<img …>" as a picture.
void TestWidKordoArtikelAnfrageImport::csvDateinameAlsText()
{
    // A slash cannot stand in a name; a tag without one can.
    const QString leer = pfad(QStringLiteral("<b>leer<img src=\"x.png\">.csv"));
    CSV::schreibe(leer, QByteArray());
    Reiter reiter;
    bool gesehen = false;
    QStringList texte;
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        auto *auswahl = CSV::kind<WidDateiSystemAuswahl>(dlg, "DateiSystemAuswahl_quelldatei");
        CSV::gibPfadEin(auswahl, leer);
        QTest::keyClick(auswahl->findChild<QLineEdit *>(), Qt::Key_Return);
        for (const TzMeldung::Box &box : qAsConst(m_boxen))
            texte << WidgetEingabe::angezeigterText(box);
        dlg->reject();
    });
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QCOMPARE(texte, QStringList{QStringLiteral("Die Datei \"%1\" ist leer.").arg(leer)});
}

// A file with more lines than any real import is refused as it is read, in
// words, with the basket as it was; a file refused or stopped on the way is
// not the next import's source (the columns set up stay).
void TestWidKordoArtikelAnfrageImport::csvGrenzeUndAbbruch_data()
{
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<QString>("stoppeBei"); // a text of the progress dialog at which "Abbrechen" is clicked
    QTest::addColumn<QString>("meldung");   // %1: the path; empty: no box
    QTest::addColumn<bool>("naechsteQuelle");

    QTest::newRow("one line past the bound")
        << 100001 << QString()
        << "Die Datei \"%1\" hat mehr als 100.000 Zeilen und wird deshalb nicht importiert. Bitte teilen Sie sie in "
           "Dateien von höchstens 100.000 Zeilen auf. Der Warenkorb wurde nicht verändert."
        << false;
    QTest::newRow("stopped while the lines go in") << 20000 << "in den Warenkorb übernommen" << QString() << false;
    // 100,000 lines of 1,000 bytes: the reading itself takes a while.
    QTest::newRow("stopped while the file is read") << -100000 << "der Datei wird gelesen" << QString() << false;
    QTest::newRow("imported whole") << 200 << QString() << QString() << true;
}

void TestWidKordoArtikelAnfrageImport::csvGrenzeUndAbbruch()
{
    QFETCH(int, zeilen);
    QFETCH(QString, stoppeBei);
    QFETCH(QString, meldung);
    QFETCH(bool, naechsteQuelle);
    // A negative count: lines with a long remark in a column of their own.
    const bool lesen = zeilen < 0;
    QByteArray inhalt = csvMitNummern(qAbs(zeilen));
    if (lesen)
        inhalt.replace(";;;1\n", ";;;1;" + QByteArray(1000, 'x') + '\n');
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog(inhalt, {CSV::Artikelnummer}, false, &gesehen);
    const QString datei = pfad(QStringLiteral("artikel.csv"));
    bool gestoppt = false;
    Bericht ergebnis;
    if (!stoppeBei.isEmpty() && !lesen)
        stoppeImFortschritt(reiter.tab, stoppeBei, &gestoppt, [&]() { erwarteBericht(&ergebnis); });
    else if (lesen)
        stoppeImFortschritt(reiter.tab, stoppeBei, &gestoppt);
    else if (meldung.isEmpty())
        erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QCOMPARE(gestoppt, !stoppeBei.isEmpty());
    if (!meldung.isEmpty()) {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().text, meldung.arg(QDir::toNativeSeparators(datei)));
        QCOMPARE(m_boxen.first().icon, QMessageBox::Critical);
        QCOMPARE(reiter.nummern(), QStringList());
        QCOMPARE(m_server.artikelAnfragen.size(), 0);
    } else if (lesen) {
        // Stopped before anything was asked: no word, no request, the
        // basket as it was.
        QCOMPARE(m_boxen.size(), 0);
        QCOMPARE(m_server.artikelAnfragen.size(), 0);
        QCOMPARE(reiter.nummern(), QStringList());
    } else {
        QCOMPARE(m_boxen.size(), 0);
        QVERIFY(ergebnis.gesehen);
        QCOMPARE(reiter.nummern().size() < zeilen, gestoppt);
    }
    // The next import: its source is the file only after a whole import;
    // the column set up is kept either way.
    QString quelle;
    int attribut = -1;
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        quelle = CSV::kind<WidDateiSystemAuswahl>(dlg, "DateiSystemAuswahl_quelldatei")->getPfad();
        CSV::waehleDatei(dlg, datei);
        attribut = dlg->getSeite()->getSpaltenAttribut(CSV::links(dlg), 0);
        dlg->reject();
    });
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QCOMPARE(quelle, naechsteQuelle ? datei : QString());
    // The file chosen again: its first column is still the article number.
    QCOMPARE(attribut, int(CSV::Artikelnummer));
}

// The table's CSV file holds what the screen shows: a free-text line is its
// text and nothing else, not quantities and prices of nought; saving is
// confirmed.
void TestWidKordoArtikelAnfrageImport::tabellenExportTextzeile()
{
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    QVERIFY(reiter.tab->addUnbekannterArtikel(QStringLiteral("X-9"), QStringLiteral("Bremsleitung"), QString(),
                                              QStringLiteral("bitte anrufen"))
            >= 0);
    auto *tab = reiter.w<TzTable>(QStringLiteral("Tab_artikel"));
    QCOMPARE(tab->rowCount(), 3);
    m_dateiAntwort = pfad(QStringLiteral("tabelle.csv"));
    tab->exportAllRows(TzTable::CSVDatei);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Die Tabelle wurde in der Datei \"%1\" gespeichert.").arg(m_dateiAntwort));
    const QStringList zeilen = QString::fromLocal8Bit(KatalogTestHilfe::inhalt(m_dateiAntwort))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(zeilen.size(), 4);
    for (const QString &zeile : zeilen)
        QVERIFY2(zeile.startsWith(QLatin1Char('"')) && zeile.endsWith(QStringLiteral("\";")), qPrintable(zeile));
    const QString text = zeilen.last();
    QVERIFY2(text.contains(QStringLiteral("\"Hinweis für unbekannten Artikel: bitte anrufen\";")), qPrintable(text));
    QStringList felder = text.split(QLatin1Char(';'));
    felder.removeAll(QStringLiteral("\"Hinweis für unbekannten Artikel: bitte anrufen\""));
    felder.removeAll(QStringLiteral("\"\""));
    felder.removeAll(QString());
    QCOMPARE(felder, QStringList());
}

// An outside basket's line the server does not know keeps the quantity
// asked for (a work value of 15 AW) and its text, offered in the manual
// entry.
void TestWidKordoArtikelAnfrageImport::uebernahmeUnbekannterArtikel()
{
    m_server.unbekannt.insert(QStringLiteral("AW15"));
    setKatalogSysteme({{17, scaniaKorb(pfad(QStringLiteral("korb.ord")),
                                       {"C30005:3:Bremsscheibe", "AW15:15:Bremsen wechseln"})}});
    Reiter reiter;
    bool gesehen = false;
    spieleUebernahme(reiter, {}, &gesehen);
    QStringList vorbelegt;
    bool manuell = false;
    imNaechstenDialog<DlgKordoManuellerArtikel>(
        reiter.tab,
        [&vorbelegt](DlgKordoManuellerArtikel *dlg) {
            for (const char *feld : {"Lineed_artikelnummer", "Lineed_hersteller", "Lineed_beschreibung"})
                vorbelegt << dlg->findChild<QLineEdit *>(QLatin1String(feld))->text();
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        },
        &manuell, 3000);
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);
    QVERIFY(manuell);
    QCOMPARE(vorbelegt, (QStringList{"AW15", "", "Bremsen wechseln"}));
    QCOMPARE(mengen(reiter), (QStringList{"C30005:3", "AW15:15"}));
    const KordoVerkaufsPositionsWrapper arbeit = reiter.tab->getWarenkorb().getPositionen().at(1);
    QCOMPARE(arbeit->getMenge().getEinheit(), Menge::Arbeitswert);
    QCOMPARE(arbeit->getArtikel()->getBeschreibung(), QStringLiteral("Bremsen wechseln"));
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen, QStringList{"2|AW15||15 AW|Abweichend übernommen|Dem Server nicht bekannt, von Hand "
                                          "beschrieben mit Menge 15 AW übernommen"});
}

void TestWidKordoArtikelAnfrageImport::uebernahmeUnsinnigeMenge_data()
{
    QTest::addColumn<int>("typ");          // the catalogue's kind: 17 a Scania file, 16 an Autoteilepilot file
    QTest::addColumn<QString>("menge");    // the quantity of the second line as the file writes it
    QTest::addColumn<QString>("bericht");  // the report's row of that line; empty: taken as the others

    const QString nicht = QStringLiteral("2|X-9|%1|%2|Nicht übernommen|%3 Die Zeile bleibt im Warenkorb des "
                                         "Katalogsystems.");
    const QString keineZahl = QStringLiteral("Die Menge \"%1\" ist keine gültige Zahl.");
    for (const int typ : {17, 16}) {
        const QString art = typ == 17 ? QStringLiteral("Scania") : QStringLiteral("Autoteilepilot");
        const QString hersteller = typ == 17 ? QStringLiteral("Scania") : QStringLiteral("HELLA");
        for (const char *text : {"1e99", "inf", "nan", "abc"}) {
            QTest::addRow("%s, %s", qPrintable(art), text)
                << typ << text << nicht.arg(hersteller, text, keineZahl.arg(text));
        }
        QTest::addRow("%s, negative", qPrintable(art))
            << typ << "-3" << nicht.arg(hersteller, "-3", "Die Menge \"-3\" ist negativ.");
        QTest::addRow("%s, more than a line holds", qPrintable(art))
            << typ << "99999999"
            << nicht.arg(hersteller, "99.999.999",
                         "Die Menge 99.999.999 ist zu groß: eine Position kann höchstens 21.474.836 aufnehmen.");
        QTest::addRow("%s, a quantity of sense", qPrintable(art)) << typ << "4" << QString();
    }
}

// A line of an outside basket whose quantity makes no sense is not taken
// over, and the report says which line, which article and what quantity
// was read; the other lines come in, the refused one stays in the outside
// basket. Before, it went to the server with a quantity of 0 (or of -3,
// or of 92 trillion from a number of a web service), and came in as such.
void TestWidKordoArtikelAnfrageImport::uebernahmeUnsinnigeMenge()
{
    QFETCH(int, typ);
    QFETCH(QString, menge);
    QFETCH(QString, bericht);
    QString korb;
    if (typ == 17) {
        korb = scaniaKorb(pfad(QStringLiteral("korb.ord")), {"A-1:2:Filter", "X-9:" + menge + ":Scheinwerfer"});
    } else {
        korb = pfad(QStringLiteral("korb.xml"));
        QFile datei(korb);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        const QString artikel = QStringLiteral(
            "<Article><Description>%1</Description><ManufacturerDesignation>%2</ManufacturerDesignation>"
            "<ManufacturerArticleNo>%3</ManufacturerArticleNo><Quantity>%4</Quantity></Article>");
        datei.write(("<Basket>" + artikel.arg("Filter", "MANN", "A-1", "2")
                     + artikel.arg("Scheinwerfer", "HELLA", "X-9", menge) + "</Basket>")
                        .toUtf8());
    }
    QVERIFY(!korb.isEmpty());
    setKatalogSysteme({{typ, korb}});
    Reiter reiter;
    bool gesehen = false;
    spieleUebernahme(reiter, {}, &gesehen);
    Bericht ergebnis;
    if (!bericht.isEmpty()) {
        erwarteBericht(&ergebnis, [](DlgKordoImportBericht *dlg) {
            WidgetEingabe::bild(dlg, QStringLiteral("dlgkordoimportbericht_menge_") + QTest::currentDataTag());
        });
    }
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);

    if (bericht.isEmpty()) {
        QCOMPARE(mengen(reiter), (QStringList{"A-1:2", "X-9:" + menge}));
        QVERIFY(!QFileInfo::exists(korb));
        return;
    }
    // Only the line of sense was asked, and came in.
    QCOMPARE(eintraege(m_server.artikelAnfragen).size(), 1);
    QVERIFY2(eintraege(m_server.artikelAnfragen).constFirst().contains(QStringLiteral(":A-1:")),
             qPrintable(eintraege(m_server.artikelAnfragen).join(QLatin1Char(' '))));
    QCOMPARE(mengen(reiter), QStringList{"A-1:2"});
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen, QStringList{bericht});
    QVERIFY2(ergebnis.text.contains(QStringLiteral("wurde nicht geleert, weil er noch 1 nicht übernommene Artikel "
                                                   "enthält")),
             qPrintable(ergebnis.text));
    QVERIFY(QFileInfo::exists(korb));
    QVERIFY(m_boxen.isEmpty());
}

// A large outside basket repeats articles: one answer serves all further
// lines, as a clerk expects of a batch.
void TestWidKordoArtikelAnfrageImport::uebernahmeDuplikateFuerAlle()
{
    setKatalogSysteme({{17, scaniaKorb(pfad(QStringLiteral("korb.ord")),
                                       {"C30005:3:Scheibe", "B-1:1:Belag", "C30005:3:Scheibe", "B-1:2:Belag",
                                        "C30005:3:Scheibe"})}});
    Reiter reiter;
    bool gesehen = false;
    spieleUebernahme(reiter, {}, &gesehen);
    m_antworten << 3;
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().buttons,
             (QStringList{"&Ja, erneut aufnehmen", "Ja, für &alle weiteren", "&Nein, nur Menge erhöhen",
                          "Nein, für a&lle weiteren", "Import a&bbrechen"}));
    QCOMPARE(mengen(reiter), (QStringList{"C30005:9", "B-1:3"}));
}

// "Warenkorb leeren" empties only what was taken over: rows the user
// unticked stay at the source, the rows taken are noted there and not
// offered again; once everything is taken the basket is emptied.
void TestWidKordoArtikelAnfrageImport::uebernahmeLeertNurUebernommenes()
{
    const QString korb =
        scaniaKorb(pfad(QStringLiteral("korb.ord")), {"A-1:1:Filter", "B-1:2:Belag", "C-1:3:Scheibe"});
    const QByteArray vorher = KatalogTestHilfe::inhalt(korb);
    setKatalogSysteme({{17, korb}});
    Reiter reiter;
    bool gesehen = false;
    spieleUebernahme(reiter, {1}, &gesehen);
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);
    QCOMPARE(reiter.nummern(), (QStringList{"A-1", "C-1"}));
    QCOMPARE(KatalogTestHilfe::inhalt(korb), vorher);
    QVERIFY(ergebnis.gesehen);
    QVERIFY2(ergebnis.text.contains(QStringLiteral("Der Warenkorb von \"Scania Multidealer\" wurde nicht geleert, "
                                                   "weil er noch 1 nicht übernommene Artikel enthält")),
             qPrintable(ergebnis.text));

    // The next take-over offers only what was not taken.
    QString kopf;
    QList<bool> gehakt;
    spieleUebernahme(reiter, {}, &gesehen, &kopf, &gehakt);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);
    QCOMPARE(gehakt, (QList<bool>{false, true, false}));
    QVERIFY2(kopf.contains(QStringLiteral("Scania Multidealer: 3 Artikel, davon 2 bereits übernommen")),
             qPrintable(kopf));
    QCOMPARE(reiter.nummern(), (QStringList{"A-1", "C-1", "B-1"}));
    QVERIFY(!QFileInfo::exists(korb));
    QVERIFY(m_boxen.isEmpty());
}

// A take-over broken off half-way: the lines taken leave the offer of the
// source; the next take-over does not add them a second time.
void TestWidKordoArtikelAnfrageImport::uebernahmeAbgebrochen()
{
    const QString korb =
        scaniaKorb(pfad(QStringLiteral("korb.ord")), {"A-1:1:Filter", "N-11:3:Scheibe", "B-1:2:Belag"});
    setKatalogSysteme({{17, korb}});
    m_server.ids.insert(QStringLiteral("N-11"), 11);
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    bool gesehen = false;
    spieleUebernahme(reiter, {}, &gesehen);
    m_antworten << 4;
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);
    QCOMPARE(mengen(reiter), (QStringList{"N-11:2", "A-1:1"}));
    QVERIFY(ergebnis.gesehen);
    QVERIFY2(ergebnis.text.contains(QStringLiteral("Abgebrochen: Ab Zeile 2 wurde nichts mehr übernommen.")),
             qPrintable(ergebnis.text));
    QVERIFY(QFileInfo::exists(korb));

    QList<bool> gehakt;
    spieleUebernahme(reiter, {}, &gesehen, nullptr, &gehakt);
    m_antworten << 2;
    Bericht zweiter;
    erwarteBericht(&zweiter);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(zweiter.gesehen);
    QCOMPARE(gehakt, (QList<bool>{false, true, true}));
    QCOMPARE(mengen(reiter), (QStringList{"N-11:5", "A-1:1", "B-1:2"}));
    QVERIFY(!QFileInfo::exists(korb));
}

// An outside basket of 100,000 lines is taken over in a time that grows
// with its lines (the window asked every row of its table for every line
// before: 20,000 lines took 36 s, 100,000 would take a quarter of an hour),
// with its progress shown; stopped on the way, what came in stays, the
// report names every line that did not, and those stay in the outside
// basket for the next take-over.
void TestWidKordoArtikelAnfrageImport::uebernahmeGrosserKorb_data()
{
    QTest::addColumn<bool>("stoppen");
    QTest::newRow("taken over whole") << false;
    QTest::newRow("stopped while the lines go in") << true;
}

void TestWidKordoArtikelAnfrageImport::uebernahmeGrosserKorb()
{
    QFETCH(bool, stoppen);
    constexpr int anzahl = 100000;
    QStringList zeilen;
    zeilen.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i)
        zeilen << QStringLiteral("G-%1:1:Teil %1").arg(i);
    const QString korb = scaniaKorb(pfad(QStringLiteral("gross.ord")), zeilen);
    setKatalogSysteme({{17, korb}});
    Reiter reiter;
    bool gesehen = false;
    spieleUebernahme(reiter, {}, &gesehen);
    bool gestoppt = false;
    Bericht ergebnis;
    if (stoppen) {
        stoppeImFortschritt(reiter.tab, QStringLiteral("in den Warenkorb übernommen"), &gestoppt,
                            [&]() { erwarteBericht(&ergebnis); });
    }
    QElapsedTimer uhr;
    uhr.start();
    reiter.tab->slotStartExternerWarenkorbImport();
    const qint64 ms = uhr.elapsed();
    QVERIFY(gesehen);
    QCOMPARE(m_boxen.size(), 0);
    QVERIFY2(ms < 240000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    qInfo("%d lines: %lld ms", anzahl, ms);

    const QStringList imKorb = reiter.nummern();
    if (!stoppen) {
        QCOMPARE(imKorb.size(), anzahl);
        QCOMPARE(imKorb.first(), QStringLiteral("G-0"));
        QCOMPARE(imKorb.last(), QStringLiteral("G-99999"));
        // Every article came as asked: no report.
        QVERIFY(!ergebnis.gesehen);
        QVERIFY(!QFileInfo::exists(korb) || QFileInfo(korb).size() == 0);
        return;
    }
    QVERIFY(gestoppt);
    QVERIFY2(!imKorb.isEmpty() && imKorb.size() < anzahl, qPrintable(QString::number(imKorb.size())));
    QVERIFY(ergebnis.gesehen);
    // Every line that did not come in is named, with the reason.
    QCOMPARE(ergebnis.zeilen.size(), anzahl - imKorb.size());
    const int erste = imKorb.size();
    QCOMPARE(ergebnis.zeilen.first(),
             QStringLiteral("%1|G-%2|Scania|1|Nicht übernommen|Nicht übernommen, weil die Übernahme abgebrochen wurde")
                 .arg(erste + 1)
                 .arg(erste));
    // The outside basket keeps its lines; the next take-over offers only
    // those that did not come in.
    QVERIFY(QFileInfo(korb).size() > 0);
    DlgKordoWarenkorb naechste(reiter.tab, true);
    const auto *tab = naechste.findChild<TzTable *>(QStringLiteral("Tab"));
    QCOMPARE(tab->rowCount(), anzahl);
    QVERIFY(!tab->isChecked(erste - 1, DlgKordoWarenkorb::SpalteArtikelnummer));
    QVERIFY(tab->isChecked(erste, DlgKordoWarenkorb::SpalteArtikelnummer));
    QCOMPARE(naechste.getAnzahl(), anzahl - erste);
}

namespace {

// Closes the report of a take-over, if one comes, while the tab lives.
void schliesseBericht(QObject *reiter)
{
    imNaechstenDialog<DlgKordoImportBericht>(reiter, [](DlgKordoImportBericht *dlg) { dlg->reject(); });
}

} // namespace

void TestWidKordoArtikelAnfrageImport::uebernahmeNachAbsturz_data()
{
    QTest::addColumn<bool>("nachErstemStapel");
    QTest::addColumn<QString>("auswahl");
    QTest::addColumn<bool>("leeren");
    QTest::addColumn<QList<bool>>("gehakt");
    QTest::addColumn<bool>("geleert");

    const QList<bool> alleOffen{true, true, true, true};
    const QList<bool> ohneErste{false, true, true, true};
    QTest::newRow("vor dem ersten Stapel, nichts gewählt") << false << "keine" << true << alleOffen << false;
    QTest::newRow("vor dem ersten Stapel, einige gewählt") << false << "einige" << true << alleOffen << false;
    QTest::newRow("vor dem ersten Stapel, alle gewählt") << false << "alle" << true << alleOffen << true;
    QTest::newRow("nach dem ersten Stapel, nichts gewählt") << true << "keine" << true << ohneErste << false;
    QTest::newRow("nach dem ersten Stapel, einige gewählt") << true << "einige" << true << ohneErste << false;
    QTest::newRow("nach dem ersten Stapel, alle gewählt") << true << "alle" << true << ohneErste << true;
    QTest::newRow("ohne Leeren, vor dem ersten Stapel, nichts") << false << "keine" << false << alleOffen << false;
    QTest::newRow("ohne Leeren, nach dem ersten Stapel, nichts") << true << "keine" << false << alleOffen << false;
    QTest::newRow("ohne Leeren, nach dem ersten Stapel, alle") << true << "alle" << false << alleOffen << false;
}

// A take-over killed during its questions, then the client started again
// and the take-over opened once more. The kill is simulated by the state it
// leaves: at the moment of the question the notes at the source, the crash
// copy of the basket (before the first batch: what the basket held before
// the take-over; after it: what it held at the question) and the source
// file are kept, and once the take-over has gone on they are put back; the
// start turns the crash copy into a kept basket, as after a real kill, and
// a fresh tab opens the take-over. Rows that reached no basket are offered
// again, ticked; the source is emptied only when every row is in a basket,
// and never by a take-over that took nothing.
void TestWidKordoArtikelAnfrageImport::uebernahmeNachAbsturz()
{
    QFETCH(bool, nachErstemStapel);
    QFETCH(QString, auswahl);
    QFETCH(bool, leeren);
    QFETCH(QList<bool>, gehakt);
    QFETCH(bool, geleert);

    const QStringList quellZeilen{"A-1:1:Filter", "N-11:3:Scheibe", "B-1:2:Belag", "C-1:4:Kerze"};
    const QString korb = scaniaKorb(pfad(QStringLiteral("korb.ord")), quellZeilen);
    const QByteArray quelle = KatalogTestHilfe::inhalt(korb);
    setKatalogSysteme({{17, korb}});
    m_server.ids.insert(QStringLiteral("N-11"), 11);
    KordoSettings *settings = KordoSettings::instance();
    for (const QString &name : settings->getWarenkorbNamen())
        settings->removeWarenkorb(name);
    QDir ablage(ExternerWarenkorb::getAblageVerzeichnis());

    // The basket already holds N-11, and its crash copy says so, as the
    // main window writes it.
    QList<KordoSettings::Warenkorbeintrag> kopie;
    QMap<QString, QByteArray> vermerke;
    {
        Reiter reiter;
        QVERIFY(reiter.fuelle({"N-11"}));
        const QList<KordoSettings::Warenkorbeintrag> vorher = reiter.tab->getWarenkorb().getEintraege();
        settings->setWarenkorbSicherung({{QStringLiteral("Warenkorb"), vorher}});

        bool gesehen = false;
        imNaechstenDialog<DlgKordoWarenkorb>(
            reiter.tab,
            [leeren](DlgKordoWarenkorb *dlg) {
                QTRY_VERIFY(!dlg->isLesend());
                auto *check = dlg->findChild<QCheckBox *>(QStringLiteral("Check_clearwarenkorb"));
                if (check->isChecked() != leeren)
                    WidgetEingabe::klicke(check);
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            },
            &gesehen);
        // The duplicate question about N-11 is the moment of the kill.
        bool gefragt = false;
        TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            if (box.buttons.size() < 5)
                return box.escapeButton;
            gefragt = true;
            for (const QString &name : ablage.entryList(QDir::Files))
                vermerke.insert(name, KatalogTestHilfe::inhalt(ablage.filePath(name)));
            kopie = nachErstemStapel ? reiter.tab->getWarenkorb().getEintraege() : vorher;
            return 4; // "Import abbrechen"
        });
        schliesseBericht(reiter.tab);
        reiter.tab->slotStartExternerWarenkorbImport();
        BestellTest::setBoxHook(m_boxen, &m_antworten);
        QVERIFY(gesehen);
        QVERIFY(gefragt);
        QCOMPARE(kopie.size(), nachErstemStapel ? 2 : 1);
    }

    // What the kill left, then the next start.
    ablage.removeRecursively();
    QDir().mkpath(ablage.path());
    for (auto it = vermerke.constBegin(); it != vermerke.constEnd(); ++it) {
        QFile datei(ablage.filePath(it.key()));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(it.value());
    }
    {
        QFile datei(korb);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(quelle);
    }
    settings->setWarenkorbSicherung({{QStringLiteral("Warenkorb"), kopie}});
    QCOMPARE(settings->uebernimmWarenkorbSicherung(), QStringList{"Warenkorb"});

    Reiter reiter;
    QList<bool> angeboten;
    bool gesehen = false;
    imNaechstenDialog<DlgKordoWarenkorb>(
        reiter.tab,
        [&angeboten, auswahl, leeren](DlgKordoWarenkorb *dlg) {
            QTRY_VERIFY(!dlg->isLesend());
            auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
            for (int row = 0; row < tab->rowCount(); ++row)
                angeboten << tab->isChecked(row, DlgKordoWarenkorb::SpalteArtikelnummer);
            auto *check = dlg->findChild<QCheckBox *>(QStringLiteral("Check_clearwarenkorb"));
            if (check->isChecked() != leeren)
                WidgetEingabe::klicke(check);
            for (int row = 0; row < tab->rowCount(); ++row) {
                const bool weg = auswahl == QLatin1String("keine") || (auswahl == QLatin1String("einige") && row == 3);
                if (weg && tab->isChecked(row, DlgKordoWarenkorb::SpalteArtikelnummer))
                    TabellenTest::klickeHaken(tab, row, DlgKordoWarenkorb::SpalteArtikelnummer);
            }
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        },
        &gesehen);
    schliesseBericht(reiter.tab);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);
    QCOMPARE(angeboten, gehakt);

    // Every row of the source is in a basket (the one kept at the kill or
    // the new tab) or still at its source; with "Warenkorb leeren" none is
    // in a basket twice.
    QStringList inKoerben = reiter.nummern();
    for (const KordoSettings::Warenkorbeintrag &eintrag : settings->getWarenkorb(QStringLiteral("Warenkorb")))
        inKoerben << eintrag.artikelnummer;
    inKoerben.removeOne(QStringLiteral("N-11")); // the line the basket held before
    QCOMPARE(!QFileInfo::exists(korb), geleert);
    const QString amOrt = QString::fromLatin1(KatalogTestHilfe::inhalt(korb));
    if (!geleert)
        QCOMPARE(amOrt.toLatin1(), quelle);
    for (const QString &zeile : quellZeilen) {
        const QString nummer = zeile.section(QLatin1Char(':'), 0, 0);
        QVERIFY2(inKoerben.contains(nummer) || amOrt.contains(nummer), qPrintable(nummer));
        if (leeren)
            QVERIFY2(inKoerben.count(nummer) <= 1, qPrintable(inKoerben.join(' ')));
    }
    for (const QString &name : settings->getWarenkorbNamen())
        settings->removeWarenkorb(name);
    settings->removeWarenkorbSicherung();
}

// Two sources, the client killed inside the first: A of 1,500 rows and B of
// 20, ten of B's numbers also among A's rows that arrived. Before the kill,
// at A's row 270 (a duplicate question), A's row 100 went into the line of
// the same article already in the basket ("nur Menge erhöhen"). After the
// restart each source's rows are matched against what came from that source,
// by pieces: A's rows before the kill, the merged one too, are taken over;
// every row of B is offered again, none of them counted for A's lines. With
// "Warenkorb leeren" both are emptied once each of their rows is in a basket.
void TestWidKordoArtikelAnfrageImport::uebernahmeNachAbsturzZweiQuellen()
{
    QStringList zeilenA;
    for (int i = 1; i <= 1500; ++i)
        zeilenA << QStringLiteral("A-%1:1:Teil").arg(i, 4, 10, QLatin1Char('0'));
    zeilenA[99] = QStringLiteral("N-12:3:Scheibe");
    zeilenA[269] = QStringLiteral("N-11:2:Belag");
    QStringList zeilenB;
    for (int i = 1; i <= 10; ++i)
        zeilenB << QStringLiteral("A-%1:1:Teil").arg(i, 4, 10, QLatin1Char('0'))
                << QStringLiteral("B-%1:1:Kerze").arg(i, 2, 10, QLatin1Char('0'));
    const QString korbA = scaniaKorb(pfad(QStringLiteral("a.ord")), zeilenA);
    const QString korbB = scaniaKorb(pfad(QStringLiteral("b.ord")), zeilenB);
    const QByteArray quelleA = KatalogTestHilfe::inhalt(korbA);
    const QByteArray quelleB = KatalogTestHilfe::inhalt(korbB);
    setKatalogSysteme({{17, korbA}, {17, korbB}});
    m_server.ids.insert(QStringLiteral("N-11"), 11);
    m_server.ids.insert(QStringLiteral("N-12"), 12);
    KordoSettings *settings = KordoSettings::instance();
    for (const QString &name : settings->getWarenkorbNamen())
        settings->removeWarenkorb(name);
    QDir ablage(ExternerWarenkorb::getAblageVerzeichnis());

    // The basket holds N-11 and N-12 (2 pieces each), its crash copy too.
    QList<KordoSettings::Warenkorbeintrag> kopie;
    QMap<QString, QByteArray> vermerke;
    {
        Reiter reiter;
        QVERIFY(reiter.fuelle({"N-11", "N-12"}));
        settings->setWarenkorbSicherung({{QStringLiteral("Warenkorb"), reiter.tab->getWarenkorb().getEintraege()}});
        bool gesehen = false;
        spieleUebernahme(reiter, {}, &gesehen);
        // N-12 only adds its pieces; the question about N-11 is the kill.
        QStringList gefragt;
        TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            if (box.buttons.size() < 5)
                return box.escapeButton;
            gefragt << box.text.section(QLatin1Char(' '), 2, 2);
            if (gefragt.size() == 1)
                return 2; // "Nein, nur Menge erhöhen"
            for (const QString &name : ablage.entryList(QDir::Files))
                vermerke.insert(name, KatalogTestHilfe::inhalt(ablage.filePath(name)));
            kopie = reiter.tab->getWarenkorb().getEintraege();
            return 4; // "Import abbrechen"
        });
        schliesseBericht(reiter.tab);
        reiter.tab->slotStartExternerWarenkorbImport();
        BestellTest::setBoxHook(m_boxen, &m_antworten);
        QVERIFY(gesehen);
        QCOMPARE(gefragt, (QStringList{"N-12", "N-11"}));
        // The lines before the kill: N-11, N-12 (2 + 3 pieces) and A's 268
        // other rows before row 270.
        QCOMPARE(kopie.size(), 2 + 268);
    }

    // What the kill left, then the next start.
    ablage.removeRecursively();
    QDir().mkpath(ablage.path());
    for (auto it = vermerke.constBegin(); it != vermerke.constEnd(); ++it) {
        QFile datei(ablage.filePath(it.key()));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(it.value());
    }
    for (const auto &quelle : {qMakePair(korbA, quelleA), qMakePair(korbB, quelleB)}) {
        QFile datei(quelle.first);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(quelle.second);
    }
    settings->setWarenkorbSicherung({{QStringLiteral("Warenkorb"), kopie}});
    QCOMPARE(settings->uebernimmWarenkorbSicherung(), QStringList{"Warenkorb"});

    Reiter reiter;
    QList<bool> gehakt;
    QString kopf;
    bool gesehen = false;
    spieleUebernahme(reiter, {}, &gesehen, &kopf, &gehakt);
    schliesseBericht(reiter.tab);
    reiter.tab->slotStartExternerWarenkorbImport();
    QVERIFY(gesehen);
    // A: the 269 rows before the kill are in the basket (grey, not
    // ticked), the merged row 100 with them; row 270 on is offered. B: all.
    QList<bool> erwartet;
    for (int row = 0; row < 1500; ++row)
        erwartet << (row >= 269);
    for (int row = 0; row < 20; ++row)
        erwartet << true;
    QCOMPARE(gehakt.size(), erwartet.size());
    QCOMPARE(gehakt.mid(0, 1500).count(false), 269);
    QCOMPARE(gehakt, erwartet);
    QVERIFY2(kopf.startsWith(QStringLiteral("Scania Multidealer: 1500 Artikel, davon 269 bereits übernommen "
                                            "(grau, nicht ausgewählt)\nScania Multidealer: 20 Artikel\n")),
             qPrintable(kopf));

    // Everything offered was taken: both sources are emptied, and the
    // baskets hold each row once, A's shared numbers once more for B.
    QVERIFY(!QFileInfo::exists(korbA));
    QVERIFY(!QFileInfo::exists(korbB));
    QHash<QString, double> stueck;
    for (const KordoSettings::Warenkorbeintrag &eintrag : settings->getWarenkorb(QStringLiteral("Warenkorb")))
        stueck[eintrag.artikelnummer] += eintrag.second.toDouble();
    for (const KordoVerkaufsPositionsWrapper &position : reiter.tab->getWarenkorb().getPositionen()) {
        if (position->isArtikel())
            stueck[position->getArtikel()->getArtikelnummer()] += position->getMenge().toDouble();
    }
    QCOMPARE(stueck.value(QStringLiteral("N-12")), 2.0 + 3.0);
    QCOMPARE(stueck.value(QStringLiteral("N-11")), 2.0 + 2.0);
    QCOMPARE(stueck.value(QStringLiteral("A-0001")), 2.0);
    QCOMPARE(stueck.value(QStringLiteral("A-0011")), 1.0);
    QCOMPARE(stueck.value(QStringLiteral("A-1500")), 1.0);
    QCOMPARE(stueck.value(QStringLiteral("B-10")), 1.0);
    for (const QString &name : settings->getWarenkorbNamen())
        settings->removeWarenkorb(name);
    settings->removeWarenkorbSicherung();
}

void TestWidKordoArtikelAnfrageImport::hoechstmengeJeArtikel_data()
{
    QTest::addColumn<bool>("interaktiv");
    QTest::addColumn<QList<int>>("antworten");
    const QList<int> ohne;
    QTest::newRow("without questions") << false << ohne;
    // "Ja, für alle weiteren": every repeat a line of its own.
    QTest::newRow("with questions, every repeat a new line") << true << QList<int>{1};
}

// An article's maximum per sale holds for the whole basket: a file that
// repeats the article, each line within the maximum, adds only what the
// maximum leaves, and the report lists what was cut or left out.
void TestWidKordoArtikelAnfrageImport::hoechstmengeJeArtikel()
{
    QFETCH(bool, interaktiv);
    QFETCH(QList<int>, antworten);
    m_server.extra.insert(QStringLiteral("MAX-8"), QStringLiteral(R"(maximalverkaufsmenge="8")"));
    m_antworten = antworten;
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog("Nummer;Hersteller;EAN;Menge\n"
                    "MAX-8;;;5\n"
                    "N-1;;;2\n"
                    "MAX-8;;;5\n"
                    "MAX-8;;;3\n",
                    {CSV::Artikelnummer, CSV::Hersteller, CSV::EanCode, CSV::AttrMenge}, interaktiv, &gesehen);
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);

    QCOMPARE(mengen(reiter), (QStringList{"MAX-8:5", "N-1:2", "MAX-8:3"}));
    const QString grenze = QStringLiteral("Bei diesem Artikel kann derzeit maximal eine Menge von 8 Stück bestellt "
                                          "werden; %1 davon stehen bereits in anderen Positionen des Warenkorbs.");
    QCOMPARE(ergebnis.zeilen,
             (QStringList{"4|MAX-8||5|Abweichend übernommen|Menge 3 statt 5: " + grenze.arg("5 Stück"),
                          "5|MAX-8||3|Nicht übernommen|Nicht übernommen: " + grenze.arg("8 Stück")}));

    // Typed into a line, the article's total is held to its maximum too.
    auto *tab = reiter.w<KordoTable>(QStringLiteral("Tab_artikel"));
    reiter.reiter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reiter.reiter));
    m_boxen.clear();
    tab->setFocus();
    tab->setCurrentCell(0, WidKordoArtikelAnfrage::SpalteMenge);
    QTest::keyClicks(tab, QStringLiteral("6"));
    QTest::keyClick(tab, Qt::Key_Return);
    QCOMPARE(mengen(reiter), (QStringList{"MAX-8:5", "N-1:2", "MAX-8:3"}));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, grenze.arg("3 Stück"));
}

void TestWidKordoArtikelAnfrageImport::csvKopfzeile_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QList<int>>("spalten");
    QTest::addColumn<QStringList>("nummern"); // in the basket afterwards
    QTest::addColumn<bool>("kopfzeile");      // the first line named as a header

    const QList<int> mitMenge{CSV::Artikelnummer, CSV::AttrMenge};
    QTest::newRow("column names with a quantity") << QByteArray("Artikelnummer;Menge\nA-1;2\n") << mitMenge
                                                  << QStringList{"A-1"} << true;
    QTest::newRow("english column names") << QByteArray("Part number;Qty\nA-1;2\n") << mitMenge
                                          << QStringList{"A-1"} << true;
    QTest::newRow("a number column's title alone") << QByteArray("Art.-Nr.\nA-1\n")
                                                   << QList<int>{CSV::Artikelnummer} << QStringList{"A-1"} << true;
    // An article in the first line stays an article, whatever its quantity.
    QTest::newRow("an article first") << QByteArray("OC 90;abc\nA-1;2\n") << mitMenge
                                      << QStringList{"OC 90", "A-1"} << false;
}

// A file whose first line names its columns, imported from the first line
// on: the line is no article, it is left out and the report says so.
void TestWidKordoArtikelAnfrageImport::csvKopfzeile()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QList<int>, spalten);
    QFETCH(QStringList, nummern);
    QFETCH(bool, kopfzeile);
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog(inhalt, spalten, false, &gesehen, QString(), 1);
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(reiter.nummern(), nummern);
    const QString gesagt = QStringLiteral("Zeile 1 wurde als Kopfzeile mit Spaltennamen erkannt und übersprungen.");
    QCOMPARE(ergebnis.text.contains(gesagt), kopfzeile);
    if (kopfzeile) {
        QVERIFY2(ergebnis.text.startsWith(QStringLiteral("1 von 1 Zeile wurde in den Warenkorb übernommen.")),
                 qPrintable(ergebnis.text));
        QCOMPARE(ergebnis.zeilen, QStringList());
    }
}

// A brake part whose add-on article is in the basket already, the add-on's
// quantity added to that row: the brake part came as asked, and the note
// speaks of the add-on.
void TestWidKordoArtikelAnfrageImport::csvZusatzartikelAddiert()
{
    m_server.ids.insert(QStringLiteral("ZU-2"), 62);
    m_server.kinder.insert(QStringLiteral("BREMSE-1"), QStringLiteral(R"(<zusatzartikel id="62"/>)"));
    Reiter reiter;
    QVERIFY(reiter.fuelle({"ZU-2"}, 0, 62));
    bool gesehen = false;
    spieleCsvDialog("Nummer;Menge\nBREMSE-1;2\n", {CSV::Artikelnummer, CSV::AttrMenge}, true, &gesehen);
    bool auswahlGesehen = false;
    QString titel;
    inNaechsterFrage(
        reiter.tab,
        [&titel](QDialog *dlg) {
            titel = dlg->windowTitle();
            auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
            tab->selectSingleRow(0);
            WidgetEingabe::klicke(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")));
        },
        &auswahlGesehen, 3000);
    m_antworten << 2;
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(auswahlGesehen);
    QCOMPARE(titel, QStringLiteral("Zusatzartikelauswahl"));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().buttons.value(2), QStringLiteral("&Nein, nur Menge erhöhen"));
    QCOMPARE(mengen(reiter), (QStringList{"ZU-2:3", "BREMSE-1:2"}));
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen,
             QStringList{"2|BREMSE-1||2|Übernommen|Zusatzartikel ZU-2: Menge 1 zu Warenkorb-Position 1 addiert"});
    QVERIFY2(!ergebnis.text.contains(QStringLiteral("anders als")), qPrintable(ergebnis.text));
}

// The progress window's last word is what really went in, not how far the
// road got.
void TestWidKordoArtikelAnfrageImport::csvFortschrittZaehlt()
{
    m_server.unbekannt.insert(QStringLiteral("C-2"));
    m_server.unbekannt.insert(QStringLiteral("C-7"));
    Reiter reiter;
    bool gesehen = false;
    spieleCsvDialog(csvMitNummern(25), {CSV::Artikelnummer}, false, &gesehen);
    QString text;
    Bericht ergebnis;
    erwarteBericht(&ergebnis, [&](DlgKordoImportBericht *) {
        const auto *fortschritt = reiter.tab->findChild<TzProgressDialog *>();
        QVERIFY(fortschritt);
        text = fortschritt->labelText();
    });
    reiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(reiter.nummern().size(), 23);
    QCOMPARE(text, QStringLiteral("23 von 25 Zeilen in den Warenkorb übernommen."));
}

namespace {

// Every line of the basket as the user reads it: "number:quantity" of an
// article, "Text:" or "Verkaufstext:" and the text of a remark.
QStringList korbZeilen(const Reiter &reiter)
{
    QStringList liste;
    for (const KordoVerkaufsPositionsWrapper &position : reiter.tab->getWarenkorb().getPositionen()) {
        if (position->isArtikel())
            liste << position->getArtikel()->getArtikelnummer() + QLatin1Char(':')
                         + position->getMenge().toPunktString(-1);
        else
            liste << (position->isVerkaufstext() ? QStringLiteral("Verkaufstext:") : QStringLiteral("Text:"))
                         + position->getText();
    }
    return liste;
}

} // namespace

// A basket the client exported as a CSV file comes back through the CSV
// import as it went out, remarks and umlauts included, though the import
// remembers another encoding for its files.
void TestWidKordoArtikelAnfrageImport::exportKommtZurueck()
{
    const QString verkaufstext = QStringLiteral(R"(verkaufstext="Nur paarweise")");
    m_server.extra.insert(QStringLiteral("N-12"), verkaufstext);
    Reiter reiter;
    QVERIFY(reiter.fuelle({QStringLiteral("ÖL-11")}));
    QVERIFY(reiter.fuelle({"N-12"}, 0, 0, verkaufstext));
    reiter.reiter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reiter.reiter));
    // The user's remark behind the first line, typed as he types it.
    auto *tabelle = reiter.w<TzTable>(QStringLiteral("Tab_artikel"));
    QVERIFY(QMetaObject::invokeMethod(reiter.tab, "slotVerticalHeaderClicked", Q_ARG(int, 0)));
    tabelle->setFocus();
    QTest::keyClick(tabelle, 'B');
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != tabelle);
    WidgetEingabe::tippe(editor, QStringLiteral("itte prüfen"));
    QTest::keyClick(editor, Qt::Key_Tab);
    const QStringList vorher{"ÖL-11:2", "Text:Bitte prüfen", "N-12:2", "Verkaufstext:Nur paarweise"};
    QTRY_COMPARE(korbZeilen(reiter), vorher);

    m_dateiAntwort = pfad(QStringLiteral("korb.csv"));
    QAction aktion(QStringLiteral("CSV-Export"), nullptr);
    aktion.setData(3);
    QVERIFY(QMetaObject::invokeMethod(reiter.tab, "slotWarenkorb", Q_ARG(QAction *, &aktion)));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Der Warenkorb wurde erfolgreich exportiert."));

    Reiter zweiter;
    bool gesehen = false;
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        // The encoding an earlier import of the user's own files left.
        auto *zeichensatz = CSV::kind<ComboZeichensatz>(dlg, "Combo_zeichensatz");
        zeichensatz->setZeichensatzName(QStringLiteral("windows-1252"));
        emit zeichensatz->activated(zeichensatz->currentIndex());
        CSV::waehleDatei(dlg, m_dateiAntwort);
        CSV::setzeStartzeile(dlg, 2);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 0, CSV::Artikelnummer);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 2, CSV::AttrMenge);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 3, CSV::Hersteller);
        WidgetEingabe::klicke(CSV::kind<QCheckBox>(dlg, "CheckBox"));
        WidgetEingabe::klicke(CSV::kind<QPushButton>(dlg, "But_importieren"));
    });
    Bericht ergebnis;
    erwarteBericht(&ergebnis);
    zweiter.tab->slotStartCSVImport();
    QVERIFY(gesehen);
    QVERIFY(ergebnis.gesehen);
    QCOMPARE(ergebnis.zeilen, QStringList());
    QCOMPARE(ergebnis.text, QStringLiteral("2 von 2 Zeilen wurden in den Warenkorb übernommen."));
    QCOMPARE(korbZeilen(zweiter), vorher);
}

QTEST_MAIN(TestWidKordoArtikelAnfrageImport)
#include "tst_widkordoartikelanfrage_import.moc"
