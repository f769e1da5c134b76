/*
 * Checks how ExternerWarenkorb::exportieren writes a basket as a TecDoc or CSV file, mostly
 * against stored sample files, and what it does when it cannot write. Most tests build their
 * basket with one helper, export it into a shared temporary folder and look at the bytes on disk;
 * some also read the file back through the client's own readers. TecDoc exports draw a sequence
 * number from a counter that outlives the single basket, so the order of the test functions
 * matters. The failure tests demand a false result and an old target that is left as it was.
 */
#include "client/catalogues/externerwarenkorb.h"
#include "client/kordocsvimport.h"
#include "client/kordoimportbericht.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/support/schreibgrenzen.h"
#include "utils/import/dateicsv.h"
#include "utils/tzclock.h"
#include "utils/tznumbers.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace KatalogTestHilfe;

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot it is named after. Keep tecDocDatei ahead of every other test
// that exports TecDoc, because its sample contains the first sequence number.
class TestExternerWarenkorbExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs before every test function and again before each data row, so rows of one test cannot
    // see each other's files.
    void init();

    void tecDocDatei();
    void tecDocDateiOhneEinkaufUndHaendlernummer();
    void csvDatei_data();
    void csvDatei();
    void formelnAlsText_data();
    void formelnAlsText();
    void leererWarenkorb();
    void zuGrosseZahlSchreibtNichts();
    void fehlschlaegeMelden_data();
    void fehlschlaegeMelden();
    void exportNummerBeginntNach999Neu();
    void schreibfehlerLaesstAlteDatei_data();
    void schreibfehlerLaesstAlteDatei();
    void sonderDateiWirdNichtErsetzt_data();
    void sonderDateiWirdNichtErsetzt();

private:
    // The defaults give a filled basket with purchase prices. Tests that need full control over
    // the lines pass false for mitArtikeln and add their own.
    std::unique_ptr<ExternerWarenkorb> korb(const QString &name, bool ignoreEk = false, int liefNum = 1,
                                            bool mitArtikeln = true) const;
    QString pfad(const QString &name) const { return QDir(m_ordner.path()).filePath(name); }
    // Samples are compared as raw bytes, so encoding, line ends and padding count as much as the
    // values do.
    static QByteArray erwartet(const QString &name)
    {
        return inhalt(TestEnv::dataFile(QStringLiteral("catalogues/export/") + name));
    }

    // Shared by all tests and removed with its contents when the test object is destroyed.
    QTemporaryDir m_ordner;
};

void TestExternerWarenkorbExport::initTestCase()
{
    // Locale and clock are fixed before the first export, so that a byte comparison cannot depend
    // on the machine's settings or on the day of the run.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    QVERIFY(m_ordner.isValid());
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
}

void TestExternerWarenkorbExport::cleanupTestCase()
{
    TzClock::reset();
}

void TestExternerWarenkorbExport::init()
{
    // System is needed to list the named pipe that sonderDateiWirdNichtErsetzt creates; if it
    // stayed behind, mkfifo would fail in that test's second pipe row. Hidden catches dot files
    // that a writer may have left.
    for (const QString &name : QDir(m_ordner.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
        QFile::remove(pfad(name));
}

std::unique_ptr<ExternerWarenkorb> TestExternerWarenkorbExport::korb(const QString &name, bool ignoreEk, int liefNum,
                                                                   bool mitArtikeln) const
{
    auto k = std::make_unique<ExternerWarenkorb>(0, pfad(name), true, false, liefNum, ignoreEk, 0, QString(),
                                                 QString(), QString(), QString());
    if (!mitArtikeln)
        return k;
    // The lines are chosen for their edge cases. This one has a broken quantity, 2.5, which the
    // TecDoc file can only return as 2, and umlauts that show a wrong encoding.
    k->addArtikel(QStringLiteral("0 986 494 123"), QStringLiteral("Bremsbeläge vorn"), QStringLiteral("BOSCH"),
                  Menge(2.5), Preis(12.30), Preis(7.99), QStringLiteral("4047024123456"), 30, QStringLiteral("H-4711"),
                  Preis(1.5));
    // A remark: in the CSV file as the basket shows it, in the TecDoc file
    // (which has no record for it) not at all.
    k->addText(QStringLiteral("Bitte prüfen; dringend"));
    // Everything here is too long or awkward: 25 characters of article number, 12 of manufacturer,
    // and a description with a semicolon and a line break, which a CSV writer must quote or
    // replace to keep the columns intact.
    k->addArtikel(QStringLiteral("1234567890123456789012XYZ"),
                  QStringLiteral("Beschreibung; mit Semikolon und\nZeilenumbruch, die länger als sechzig Zeichen ist"),
                  QStringLiteral("HERSTELLER12"), Menge(1.0), Preis(0.0), Preis(0.0), QString(), 0,
                  QStringLiteral("HAENDLERNUMMER-LANG-1234"), Preis(0.0));
    // A return: the negative quantity has to keep its sign through the export.
    k->addArtikel(QStringLiteral("RUECK-1"), QStringLiteral("Rückgabe"), QStringLiteral("ATE"), Menge(-1.0),
                  Preis(5.0), Preis(4.0), QString(), 1, QString(), Preis(0.0));
    return k;
}

void TestExternerWarenkorbExport::tecDocDatei()
{
    // The first TecDoc export of the run carries the sequence number 1.
    const auto k = korb(QStringLiteral("TCDBEST3.TXT"));
    // The target does not exist yet, so the basket has nothing to load and is not ok. Exporting
    // must work all the same, since it uses the lines added by hand.
    QVERIFY(!k->isOk());
    QVERIFY(k->exportieren(ExternerWarenkorb::ExportTecDoc, QStringLiteral("Werkstatt Müller"), false));
    QCOMPARE(inhalt(pfad(QStringLiteral("TCDBEST3.TXT"))), erwartet(QStringLiteral("TCDBEST3.TXT")));

    // Read back as a TecDoc basket: purchase prices and whole quantities.
    const ExternerWarenkorb zurueck(1, pfad(QStringLiteral("TCDBEST3.TXT")), true, false, 1, false, 0, QString(),
                                    QString(), QString(), QString());
    QVERIFY(zurueck.isOk());
    QCOMPARE(zurueck.count(), 3);
    QCOMPARE(zurueck.getArtikelnummer(0), QStringLiteral("0 986 494 123"));
    QCOMPARE(zurueck.getBeschreibung(0), QStringLiteral("Bremsbeläge vorn"));
    // From here on the checks show what the format loses: 2.5 becomes 2, the list price of 12.30
    // comes back as 0, while the purchase price of 7.99 survives as 799 cents.
    QCOMPARE(zurueck.getMenge(0).toDouble(), 2.0);
    QCOMPARE(zurueck.getArtikel(0).einkaufspreis.toCent(), 799);
    QCOMPARE(zurueck.getArtikel(0).listenpreis.toCent(), 0);
    QCOMPARE(zurueck.getHaendlernummer(0), QStringLiteral("H-4711"));
    // Fixed widths cut texts silently: 25 characters become 22 and lose XYZ, and HERSTELLER12
    // becomes the ten characters HERSTELLER. Numbers are treated differently, see
    // zuGrosseZahlSchreibtNichts.
    QCOMPARE(zurueck.getArtikelnummer(1), QStringLiteral("1234567890123456789012"));
    QCOMPARE(zurueck.getHersteller(1), QStringLiteral("HERSTELLER"));
    QCOMPARE(zurueck.getMenge(2).toDouble(), -1.0);
    QCOMPARE(zurueck.getEinspeiserID(2), 1);
}

void TestExternerWarenkorbExport::tecDocDateiOhneEinkaufUndHaendlernummer()
{
    const auto k = korb(QStringLiteral("TCDBEST3.TXT"), true, 0);
    QVERIFY(k->exportieren(ExternerWarenkorb::ExportTecDoc,
                           QStringLiteral("Ein Bearbeiter mit einem sehr langen Namen, der abgeschnitten wird"), false));
    // The sample includes the sequence number, so it also depends on how many TecDoc exports ran
    // before this one.
    QCOMPARE(inhalt(pfad(QStringLiteral("TCDBEST3.TXT"))), erwartet(QStringLiteral("TCDBEST3_ignoreek.TXT")));
}

void TestExternerWarenkorbExport::csvDatei_data()
{
    QTest::addColumn<bool>("ignoreEk");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("mit Einkaufspreis") << false << "korb.csv";
    QTest::newRow("ohne Einkaufspreis") << true << "korb_ignoreek.csv";
}

void TestExternerWarenkorbExport::csvDatei()
{
    QFETCH(bool, ignoreEk);
    // QFETCH creates a local variable that hides the member function of the same name, hence
    // this->erwartet below.
    QFETCH(QString, erwartet);
    // An older file of the same name is replaced when not appending.
    {
        QFile alt(pfad(QStringLiteral("korb.csv")));
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alt\n");
    }
    const auto k = korb(QStringLiteral("korb.csv"), ignoreEk, 0);
    QVERIFY(k->exportieren(ExternerWarenkorb::ExportCsv, QStringLiteral("ignoriert"), false));
    QCOMPARE(inhalt(pfad(QStringLiteral("korb.csv"))), this->erwartet(erwartet));

    // Appending to a file that holds lines writes no second header.
    const auto ohneEk = korb(QStringLiteral("korb.csv"), !ignoreEk, 0);
    QVERIFY(ohneEk->exportieren(ExternerWarenkorb::ExportCsv, QString(), true));
    if (!ignoreEk)
        QCOMPARE(inhalt(pfad(QStringLiteral("korb.csv"))), this->erwartet(QStringLiteral("korb_angehaengt.csv")));
    else
        QCOMPARE(inhalt(pfad(QStringLiteral("korb.csv"))).count("Artikelnummer;"), 1);

    // The same reader exports again: its file is no longer held open.
    QVERIFY(k->exportieren(ExternerWarenkorb::ExportCsv, QString(), true));
    // Each export adds the whole basket once, so three exports give three returns. A higher count
    // would mean that lines already in the file were exported again.
    QCOMPARE(inhalt(pfad(QStringLiteral("korb.csv"))).count("RUECK-1;"), 3);
}

void TestExternerWarenkorbExport::formelnAlsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("geschrieben");
    QTest::newRow("Befehl") << "=cmd|' /C calc'!A0" << "'=cmd|' /C calc'!A0";
    QTest::newRow("At-Formel") << "@SUM(1+1)" << "'@SUM(1+1)";
    QTest::newRow("Plus") << "+1+2" << "'+1+2";
    QTest::newRow("Minus") << "-2+3" << "'-2+3";
    QTest::newRow("Tabulator") << "\t=1+1" << "'\t=1+1";
    // A leading apostrophe is doubled so that the import can take off exactly one: '=1+1 is
    // written as ''=1+1 and comes back as '=1+1. Without this, the import could not tell it from
    // an escaped =1+1.
    QTest::newRow("Apostroph am Anfang") << "'=1+1" << "''=1+1";
    QTest::newRow("Apostroph allein") << "'" << "''";
    QTest::newRow("gewoehnlicher Text") << "OC 90 = Filter" << "OC 90 = Filter";
}

// What a spreadsheet would run is written so that it shows it as text, and
// the client's own import reads every text back as it was.
void TestExternerWarenkorbExport::formelnAlsText()
{
    QFETCH(QString, text);
    QFETCH(QString, geschrieben);
    const QString name = QStringLiteral("formel.csv");
    auto k = korb(name, false, 0, false);
    k->addArtikel(text, text, text, Menge(3.0), Preis(1.0), Preis(1.0), text, 0, QString(), Preis(0.0));
    k->addText(text);
    QVERIFY(k->exportieren(ExternerWarenkorb::ExportCsv, QString(), false));

    // Four parts: header, article, remark and the empty rest after the last line end. The plain
    // splitting here works only while no test text contains a semicolon, a quote or a line break.
    const QList<QByteArray> zeilen = inhalt(pfad(name)).split('\n');
    QCOMPARE(zeilen.size(), 4);
    const QStringList felder = QString::fromUtf8(zeilen.at(1)).split(QLatin1Char(';'));
    QCOMPARE(felder.size(), 9);
    // The free-text columns: article number, description, manufacturer and EAN. A remark fills the
    // first column and leaves the other eight empty.
    for (const int spalte : {0, 1, 3, 5})
        QCOMPARE(felder.at(spalte), geschrieben);
    QCOMPARE(QString::fromUtf8(zeilen.at(2)), geschrieben + QString(8, QLatin1Char(';')));

    DateiCSV datei;
    datei.setDateiName(pfad(name), true);
    datei.setTrennzeichen(QStringLiteral(";"), QStringLiteral("\""), QString());
    // Lines count from 0, so 1 skips the header.
    datei.setStartZeile(1);
    datei.setSpaltenZuordnung({{KordoCsvImport::Artikelnummer, 0},
                               {KordoCsvImport::AttrMenge, 2},
                               {KordoCsvImport::Hersteller, 3},
                               {KordoCsvImport::EanCode, 5}});
    QList<PelmoraArtikelAnfrage> stapel;
    KordoImportBericht bericht;
    QMap<int, QStringList> texte;
    QVERIFY(KordoCsvImport::lies(datei, stapel, bericht, &texte));
    QCOMPARE(stapel.size(), 1);
    // The remark must not turn into a second article; it arrives separately in texte.
    QCOMPARE(stapel.constFirst().getAnzahl(), 1);
    // Search pattern and manufacturer come back trimmed, EAN and remark do not. Only the tab row
    // shows the difference: its pattern is =1+1, its EAN still starts with the tab.
    QCOMPARE(stapel.constFirst().getSuchmuster(0), text.trimmed());
    QCOMPARE(stapel.constFirst().getHersteller(0), text.trimmed());
    QCOMPARE(stapel.constFirst().getEanCode(0), text);
    QCOMPARE(texte.value(0), QStringList{text});
}

void TestExternerWarenkorbExport::leererWarenkorb()
{
    const auto csv = korb(QStringLiteral("leer.csv"), false, 1, false);
    // Appending to a missing file still writes the header; the second call finds it there and adds
    // nothing, which leaves a single line end.
    QVERIFY(csv->exportieren(ExternerWarenkorb::ExportCsv, QString(), true));
    QCOMPARE(inhalt(pfad(QStringLiteral("leer.csv"))), erwartet(QStringLiteral("korb.csv")).split('\n').first() + '\n');
    QVERIFY(csv->exportieren(ExternerWarenkorb::ExportCsv, QString(), true));
    QCOMPARE(inhalt(pfad(QStringLiteral("leer.csv"))).count('\n'), 1);

    const auto tecDoc = korb(QStringLiteral("leer.txt"), false, 1, false);
    QVERIFY(tecDoc->exportieren(ExternerWarenkorb::ExportTecDoc, QStringLiteral("B"), false));
    const QList<QByteArray> saetze = inhalt(pfad(QStringLiteral("leer.txt"))).split('\n');
    QCOMPARE(saetze.size(), 3); // header, vehicle, and nothing after the last line end
    QCOMPARE(saetze.at(0).size(), 299);
    // The first three characters are the sequence number, so the record type starts at offset 3.
    QVERIFY(saetze.at(1).mid(3, 4) == "1120");
    QVERIFY(saetze.at(2).isEmpty());
}

void TestExternerWarenkorbExport::zuGrosseZahlSchreibtNichts()
{
    // A quantity of 1,000,000 needs nine digits in an eight-digit field:
    // cut, it would order 100,000. The old file stays as it was.
    const QString ziel = pfad(QStringLiteral("TCDBEST3.TXT"));
    {
        QFile alt(ziel);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("vorher\r\n");
    }
    // The first three articles would fit. One number that does not must stop the whole export, not
    // just its own line.
    const auto k = korb(QStringLiteral("TCDBEST3.TXT"));
    k->addArtikel(QStringLiteral("VIEL"), QString(), QString(), Menge(1000000.0), Preis(1.0), Preis(1.0), QString(), 0,
                  QString(), Preis(0.0));
    QVERIFY(!k->exportieren(ExternerWarenkorb::ExportTecDoc, QString(), true));
    // The message names the number as it would stand in the field, in hundredths: 1,000,000 times
    // 100.
    QVERIFY(k->getFehlerText().contains(QStringLiteral("100000000")));
    QCOMPARE(inhalt(ziel), QByteArray("vorher\r\n"));

    // The same basket fits the CSV file, which has no widths.
    QVERIFY(k->exportieren(ExternerWarenkorb::ExportCsv, QString(), true));
    // The file already holds a line, so the CSV lines follow it without a header.
    QVERIFY(inhalt(ziel).startsWith("vorher\r\n0 986 494 123;"));
    QVERIFY(inhalt(ziel).endsWith("\nVIEL;;1000000;;;;1;1;0\n"));
}

void TestExternerWarenkorbExport::fehlschlaegeMelden_data()
{
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<int>("art");
    // In these rows 0 is TecDoc and 1 is CSV, unlike the constructor, which is given 1 to read a
    // TecDoc file.
    QTest::newRow("Ordner fehlt TecDoc") << "fehlt/TCDBEST3.TXT" << 0;
    QTest::newRow("Ordner fehlt CSV") << "fehlt/korb.csv" << 1;
    QTest::newRow("unbekannte Art") << "korb.csv" << 2;
    QTest::newRow("negative Art") << "korb.csv" << -1;
}

void TestExternerWarenkorbExport::fehlschlaegeMelden()
{
    QFETCH(QString, ziel);
    QFETCH(int, art);
    const auto k = korb(ziel);
    QVERIFY(!k->exportieren(art, QStringLiteral("B"), false));
    // A missing folder is not created, and an unknown kind is refused before a file appears.
    QVERIFY(!QFile::exists(pfad(ziel)));
}

void TestExternerWarenkorbExport::exportNummerBeginntNach999Neu()
{
    const auto k = korb(QStringLiteral("nummer.txt"), false, 1, false);
    QByteArray nummer;
    // The start depends on the exports of earlier tests. If the last number was 5, this loop
    // begins at 6 and needs 994 rounds; the limit of 1000 ends it should 999 never come.
    for (int i = 0; i < 1000 && nummer != "999"; ++i) {
        QVERIFY(k->exportieren(ExternerWarenkorb::ExportTecDoc, QString(), false));
        nummer = inhalt(pfad(QStringLiteral("nummer.txt"))).split('\n').at(1).left(3);
    }
    QCOMPARE(nummer, QByteArray("999"));
    QVERIFY(k->exportieren(ExternerWarenkorb::ExportTecDoc, QString(), false));
    const QByteArray satz = inhalt(pfad(QStringLiteral("nummer.txt"))).split('\n').at(1);
    // The number after 999 is 001, not 000 or a fourth digit, which would shift every later field
    // of the record.
    QCOMPARE(satz.left(7), QByteArray("0011120"));
    QCOMPARE(satz.size(), 299);
}

void TestExternerWarenkorbExport::schreibfehlerLaesstAlteDatei_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("anhaengen");
    QTest::addColumn<SchreibGrenzen::Art>("grenze");
    const auto voll = SchreibGrenzen::Art::VollePlatte;
    const auto ordner = SchreibGrenzen::Art::SchreibgeschuetzterOrdner;
    QTest::newRow("CSV anhaengen, volle Platte") << "korb.csv" << 1 << true << voll;
    QTest::newRow("CSV ersetzen, volle Platte") << "korb.csv" << 1 << false << voll;
    QTest::newRow("TecDoc anhaengen, volle Platte") << "TCDBEST3.TXT" << 0 << true << voll;
    // On Unix, extending a file in place needs no write permission on its folder. The expected
    // failure therefore means that appending, too, builds a new file there.
    QTest::newRow("CSV anhaengen, schreibgeschuetzter Ordner") << "korb.csv" << 1 << true << ordner;
    QTest::newRow("TecDoc ersetzen, schreibgeschuetzter Ordner") << "TCDBEST3.TXT" << 0 << false << ordner;
}

void TestExternerWarenkorbExport::schreibfehlerLaesstAlteDatei()
{
    QFETCH(QString, name);
    QFETCH(int, art);
    QFETCH(bool, anhaengen);
    QFETCH(SchreibGrenzen::Art, grenze);
    const QString ziel = pfad(name);
    QVERIFY(korb(name)->exportieren(art, QStringLiteral("B"), false));
    const QByteArray vorher = inhalt(ziel);
    // Half of this size becomes the limit below, so the old file must not be tiny.
    QVERIFY(vorher.size() > 100);

    const auto k = korb(name);
    {
        // Below the old file's size: the new one could only be cut.
        SchreibGrenzen::Grenze sperre(grenze, m_ordner.path(), vorher.size() / 2);
        if (!sperre.wirkt())
            QSKIP(qPrintable(sperre.grund()));
        QVERIFY(!k->exportieren(art, QStringLiteral("B"), anhaengen));
    }
    QVERIFY2(k->getFehlerText().startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: ").arg(ziel)),
             qPrintable(k->getFehlerText()));
    QCOMPARE(inhalt(ziel), vorher);
    // No temporary file may stay behind either, not even a hidden one.
    QCOMPARE(QDir(m_ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestExternerWarenkorbExport::sonderDateiWirdNichtErsetzt_data()
{
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<bool>("anhaengen");
    QTest::newRow("Pipe, ersetzen") << "pipe" << false;
    QTest::newRow("Pipe, anhaengen") << "pipe" << true;
    QTest::newRow("/dev/full, ersetzen") << "/dev/full" << false;
    QTest::newRow("/dev/full, anhaengen") << "/dev/full" << true;
}

void TestExternerWarenkorbExport::sonderDateiWirdNichtErsetzt()
{
    QFETCH(QString, ziel);
    QFETCH(bool, anhaengen);
    struct stat info;
    mode_t art = S_IFCHR;
    if (ziel == QLatin1String("pipe")) {
        ziel = pfad(ziel);
        // Opening a pipe for writing normally blocks until someone reads from it, so an exporter
        // that opened the target before checking its type could hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
        art = S_IFIFO;
    } else if (::stat(QFile::encodeName(ziel).constData(), &info) != 0 || !S_ISCHR(info.st_mode)) {
        QSKIP("this system has no /dev/full device");
    }
    auto k = std::make_unique<ExternerWarenkorb>(0, ziel, true, false, 1, false, 0, QString(), QString(), QString(),
                                                 QString());
    k->addArtikel(QStringLiteral("4711"), QString(), QString(), Menge(1.0), Preis(1.0), Preis(1.0), QString(), 0,
                  QString(), Preis(0.0));
    // Should the writer replace the device all the same, it is put back.
    SchreibGrenzen::DevFullWache wache;
    // The result is kept and checked second, so that a replaced device is reported first.
    const bool geschrieben = k->exportieren(ExternerWarenkorb::ExportCsv, QString(), anhaengen);
    QVERIFY(!wache.ersetzt());
    QVERIFY(!geschrieben);
    QVERIFY2(k->getFehlerText().contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(k->getFehlerText()));
    QCOMPARE(::stat(QFile::encodeName(ziel).constData(), &info), 0);
    // The mask drops the permission bits and compares the file type alone: still a pipe or a
    // character device.
    QCOMPARE(info.st_mode & S_IFMT, art);
}

// Provides a main without a GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestExternerWarenkorbExport)
#include "tst_externerwarenkorbexport.moc"
