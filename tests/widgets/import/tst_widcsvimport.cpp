/*
 * Tests the CSV import page by writing small files into a temporary directory, choosing them in
 * the page's path fields and reading back the preview tables. init() gives each test a fresh
 * directory and a visible page, and the helpers from CSVImportTestHilfe pick files, assign
 * attributes to columns and turn table rows into strings joined by "|". Covered are splitting and
 * decoding, loading in batches of 100 records, joining a second file, and what happens to column
 * assignments when the file changes. Message boxes are observed through a Boxen object, which a
 * test creates before the step that may raise one. The last test runs the whole dialog instead of
 * the bare page.
 */
#include "csvimporttesthilfe.h"
#include "utils/import/dateicsv.h"
#include "widgets/import/combocsvtrenner.h"
#include "widgets/import/combozeichensatz.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/import/widcsvimport.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace CSVImportTestHilfe;

// Sources and preview of the CSV import page.
class TestWidCSVImport : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, and once per data row as
    // well, so no row sees the files or assignments of another. If a check in init() fails, the
    // test function is skipped.
    void init();
    void cleanup();
    void aufteilung_data();
    void aufteilung();
    void startzeile_data();
    void startzeile();
    void nachladenBeimScrollen();
    void grosseDateiLiestNurDasGezeigte();
    void einstellungenErstMitGueltigerDatei();
    void zweiteDateiZeigenUndVerbergen();
    void verknuepfteDateien();
    void zusatzSpalten();
    void frageBeiDateiwechsel_data();
    void frageBeiDateiwechsel();
    void getippterPfad_data();
    void getippterPfad();
    void wenigerSpalten_data();
    void wenigerSpalten();
    void schliessenMitFokusImPfad_data();
    void schliessenMitFokusImPfad();

private:
    QString pfad(const QString &name) const { return m_dir->filePath(name); }
    // A page shown at a size with room for a few rows only.
    void neueSeite();
    static QByteArray datensaetze(int anzahl);

    // Declared before the page, so that even without cleanup() the page is destroyed first and the
    // directory after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WidCSVImport> m_seite;
};

void TestWidCSVImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    neueSeite();
}

void TestWidCSVImport::cleanup()
{
    // The page goes first: anything it still holds open from the directory is released before
    // QTemporaryDir deletes the files.
    m_seite.reset();
    m_dir.reset();
}

void TestWidCSVImport::neueSeite()
{
    m_seite = std::make_unique<WidCSVImport>();
    m_seite->setImportAttribute(hostAttribute());
    // The small height matters for the scrolling tests: the 100 rows of the first batch must not
    // fit, or there would be no scroll range to reach the end of.
    m_seite->resize(700, 400);
    m_seite->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_seite.get()));
}

// Record i reads "ri;a", counted from 1, so the text of a preview row tells its record number:
// datensaetze(3) appears as "r1|a", "r2|a", "r3|a".
QByteArray TestWidCSVImport::datensaetze(int anzahl)
{
    QByteArray inhalt;
    for (int i = 1; i <= anzahl; ++i)
        inhalt += "r" + QByteArray::number(i) + ";a\n";
    return inhalt;
}

void TestWidCSVImport::aufteilung_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("trenner");
    QTest::addColumn<QString>("begrenzer");
    QTest::addColumn<QString>("zeichensatz");
    QTest::addColumn<QStringList>("erwartet");

    // The quoted field keeps its semicolon as text, and a doubled quote inside quotes becomes a
    // single one. The bytes c3 bc are "ü" in UTF-8.
    QTest::newRow("Semikolon, UTF-8, Anführungszeichen")
        << QByteArray("Nr;Name\n1;\"M\xc3\xbcller; Sohn\"\n2;\"Sag \"\"Hallo\"\"\"\n") << int(ComboCSVTrenner::Semikolon)
        << QStringLiteral("\"") << QStringLiteral("UTF-8")
        << QStringList{QStringLiteral("Nr|Name"), QStringLiteral("1|Müller; Sohn"), QStringLiteral("2|Sag \"Hallo\"")};
    // With an empty delimiter, quotes are ordinary characters and stay in the field. The literal
    // is split after \xdf because the following "e" would otherwise be read as a further hex
    // digit.
    QTest::newRow("Komma, Latin1, ohne Begrenzer")
        << QByteArray("1,Stra\xdf" "e\n2,\"K\xe4se\"\n") << int(ComboCSVTrenner::Komma) << QString()
        << QStringLiteral("ISO-8859-1")
        << QStringList{QStringLiteral("1|Straße"), QStringLiteral("2|\"Käse\"")};
    // Byte 80 is the euro sign in windows-1252. The space inside the second field must not split
    // it, since the tab is the separator.
    QTest::newRow("Tabulator, windows-1252")
        << QByteArray("A\t\x80 5\tx\n") << int(ComboCSVTrenner::Tabulator) << QStringLiteral("\"")
        << QStringLiteral("windows-1252") << QStringList{QStringLiteral("A|€ 5|x")};
    // Byte 81 is "ü" in code page 850. The second record has one field and the first has two, so
    // the preview pads it with an empty cell: "kurz|".
    QTest::newRow("Leerzeichen, IBM 850, Felder ungleich lang")
        << QByteArray("\x81" "ber alles\nkurz\n") << int(ComboCSVTrenner::Leerzeichen) << QStringLiteral("\"")
        << QStringLiteral("IBM 850") << QStringList{QStringLiteral("über|alles"), QStringLiteral("kurz|")};
}

void TestWidCSVImport::aufteilung()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, trenner);
    QFETCH(QString, begrenzer);
    QFETCH(QString, zeichensatz);
    QFETCH(QStringList, erwartet);

    schreibe(pfad(QStringLiteral("daten.csv")), inhalt);
    waehleDatei(m_seite.get(), pfad(QStringLiteral("daten.csv")));

    auto *combo = kind<ComboCSVTrenner>(m_seite.get(), "Combo_trennzeichen");
    combo->setCurrentIndex(combo->findData(trenner));
    // setCurrentIndex does not emit activated(), which Qt reserves for a choice by the user.
    // Emitting it by hand makes the page react as if the entry had been picked.
    emit combo->activated(combo->currentIndex());
    kind<QLineEdit>(m_seite.get(), "Lineed_begrenzungszeichen")->setText(begrenzer);
    auto *zeichen = kind<ComboZeichensatz>(m_seite.get(), "Combo_zeichensatz");
    zeichen->setZeichensatzName(zeichensatz);
    // As with the separator: the name set from code does not count as a user's choice until
    // activated() is emitted.
    emit zeichen->activated(zeichen->currentIndex());

    QCOMPARE(zeilen(links(m_seite.get())), erwartet);
    // Row 0 carries the attribute choice, row 1 the filter buttons.
    for (int col = 0; col < links(m_seite.get())->columnCount(); ++col) {
        QVERIFY(m_seite->getSpaltenCombo(links(m_seite.get()), col));
        // -1 means that the column has no attribute; choosing a file must not assign any by
        // itself.
        QCOMPARE(m_seite->getSpaltenAttribut(links(m_seite.get()), col), -1);
    }
}

void TestWidCSVImport::startzeile_data()
{
    QTest::addColumn<int>("spin");
    QTest::addColumn<QString>("ersteZeile");
    QTest::addColumn<int>("dunkle");
    QTest::addColumn<int>("zeilen");

    QTest::newRow("1. Zeile") << 1 << QStringLiteral("r1|a") << 0 << 30;
    QTest::newRow("3. Zeile") << 3 << QStringLiteral("r1|a") << 2 << 30;
    QTest::newRow("20. Zeile: höchstens fünf davor") << 20 << QStringLiteral("r15|a") << 5 << 16;
}

void TestWidCSVImport::startzeile()
{
    QFETCH(int, spin);
    QFETCH(QString, ersteZeile);
    QFETCH(int, dunkle);
    QFETCH(int, zeilen);

    schreibe(pfad(QStringLiteral("daten.csv")), datensaetze(30));
    waehleDatei(m_seite.get(), pfad(QStringLiteral("daten.csv")));
    setzeStartzeile(m_seite.get(), spin);

    // The qualified name is needed because the local variable zeilen hides the helper function of
    // the same name.
    const QStringList gezeigt = CSVImportTestHilfe::zeilen(links(m_seite.get()));
    QCOMPARE(gezeigt.size(), zeilen);
    QCOMPARE(gezeigt.first(), ersteZeile);
    QCOMPARE(gezeigt.last(), QStringLiteral("r30|a"));
    const QList<int> faktoren = dunkelFaktoren(links(m_seite.get()));
    for (int i = 0; i < faktoren.size(); ++i)
        QCOMPARE(faktoren.at(i), i < dunkle ? 130 : 100);
}

void TestWidCSVImport::nachladenBeimScrollen()
{
    // 250 records make two full batches and a partial one, so the row count should go 100, 200,
    // 250.
    schreibe(pfad(QStringLiteral("daten.csv")), datensaetze(250));
    waehleDatei(m_seite.get(), pfad(QStringLiteral("daten.csv")));
    TzTable *table = links(m_seite.get());
    QCOMPARE(zeilen(table).size(), 100);

    scrolleAnsEnde(table);
    QCOMPARE(zeilen(table).size(), 200);
    // Index 100 is the first row of the second batch. Finding r101 there shows that no record is
    // lost or repeated at the seam.
    QCOMPARE(zeilen(table).at(100), QStringLiteral("r101|a"));
    scrolleAnsEnde(table);
    // The file ends inside the batch: no empty row remains.
    QCOMPARE(zeilen(table).size(), 250);
    QCOMPARE(zeilen(table).last(), QStringLiteral("r250|a"));
    // At the end of the file a further scroll must add nothing.
    scrolleAnsEnde(table);
    QCOMPARE(zeilen(table).size(), 250);
}

void TestWidCSVImport::grosseDateiLiestNurDasGezeigte()
{
    QByteArray inhalt;
    // The content needs about 18.8 million bytes: some 11.8 million for the digits, each number
    // being written twice, and 7 for the fixed characters of each of the million lines. One
    // reservation thus avoids repeated reallocation.
    inhalt.reserve(20'000'000);
    for (int i = 1; i <= 1'000'000; ++i)
        inhalt += QByteArray::number(i) + ";Text " + QByteArray::number(i) + "\n";
    schreibe(pfad(QStringLiteral("gross.csv")), inhalt);

    // The clock starts after the file is written, so it measures only choosing the file and
    // setting the start line.
    QElapsedTimer uhr;
    uhr.start();
    waehleDatei(m_seite.get(), pfad(QStringLiteral("gross.csv")));
    setzeStartzeile(m_seite.get(), 2);
    const qint64 dauer = uhr.elapsed();

    TzTable *table = links(m_seite.get());
    QCOMPARE(zeilen(table).size(), 100);
    QCOMPARE(zeilen(table).last(), QStringLiteral("100|Text 100"));
    // The preview's reader stopped where the preview does.
    QCOMPARE(m_seite->getDateiCSV()->getDatensatzNummer(), 100);
    // The limit of 5000 ms is generous; the record number above is the exact check that reading
    // stops early, and the time just catches a full pass over the file made elsewhere.
    QVERIFY2(dauer < 5000, qPrintable(QString::number(dauer)));

    scrolleAnsEnde(table);
    QCOMPARE(zeilen(table).size(), 200);
    QCOMPARE(m_seite->getDateiCSV()->getDatensatzNummer(), 200);
}

void TestWidCSVImport::einstellungenErstMitGueltigerDatei()
{
    // These widgets make sense only with a readable first file, so they are switched on and off
    // together. The name is passed to QVERIFY2 so that a failure tells which one is wrong.
    const char *namen[] = {"Wid_quelldatei2", "Check_zweite_datei", "Wid_einstellungen", "Splitter"};
    for (const char *name : namen)
        QVERIFY2(!kind<QWidget>(m_seite.get(), name)->isEnabled(), name);

    schreibe(pfad(QStringLiteral("daten.csv")), datensaetze(3));
    waehleDatei(m_seite.get(), pfad(QStringLiteral("daten.csv")));
    for (const char *name : namen)
        QVERIFY2(kind<QWidget>(m_seite.get(), name)->isEnabled(), name);

    // A path that names no file counts once the user has finished it.
    waehleDatei(m_seite.get(), pfad(QStringLiteral("fehlt.csv")));
    for (const char *name : namen)
        QVERIFY2(kind<QWidget>(m_seite.get(), name)->isEnabled(), name);
    // Return in the inner line edit is what finishes the path. Until then the missing file leaves
    // the settings enabled.
    QTest::keyClick(kind<WidDateiSystemAuswahl>(m_seite.get(), "DateiSystemAuswahl_quelldatei")->findChild<QLineEdit *>(),
                    Qt::Key_Return);
    for (const char *name : namen)
        QVERIFY2(!kind<QWidget>(m_seite.get(), name)->isEnabled(), name);
    QCOMPARE(links(m_seite.get())->columnCount(), 0);
    // The two rows left are the head rows for attribute choice and filter buttons; they stay
    // although there are no columns.
    QCOMPARE(links(m_seite.get())->rowCount(), 2);
}

void TestWidCSVImport::zweiteDateiZeigenUndVerbergen()
{
    auto *label = kind<QLabel>(m_seite.get(), "Lblv_quelldatei1");
    auto *zweite = kind<QFrame>(m_seite.get(), "Wid_quelldatei2");
    QCOMPARE(label->text(), QStringLiteral("&Quelldatei:"));
    QVERIFY(zweite->isHidden());
    QVERIFY(rechts(m_seite.get())->isHidden());

    schreibe(pfad(QStringLiteral("a.csv")), datensaetze(3));
    schreibe(pfad(QStringLiteral("b.csv")), "x;y;z\n");
    waehleDatei(m_seite.get(), pfad(QStringLiteral("a.csv")));
    waehleZweiteDatei(m_seite.get(), pfad(QStringLiteral("b.csv")));
    QCOMPARE(label->text(), QStringLiteral("1. &Quelldatei:"));
    QVERIFY(zweite->isVisible());
    QVERIFY(rechts(m_seite.get())->isVisible());
    // Not joined: the second table shows the second file on its own.
    QCOMPARE(zeilen(rechts(m_seite.get())), QStringList{QStringLiteral("x|y|z")});

    auto *check = kind<QCheckBox>(m_seite.get(), "Check_zweite_datei");
    // A click without a position goes to the widget's centre, which can lie beyond the text, where
    // a check box does not react. The point at x = 5 hits the indicator.
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    QCOMPARE(label->text(), QStringLiteral("&Quelldatei:"));
    QVERIFY(zweite->isHidden());
    QVERIFY(rechts(m_seite.get())->isHidden());
}

void TestWidCSVImport::verknuepfteDateien()
{
    // 300 records leave a batch to load after the first 100, so the scrolling at the end can be
    // seen to act.
    QByteArray linksInhalt;
    for (int i = 1; i <= 300; ++i)
        linksInhalt += QByteArray::number(i) + ";L" + QByteArray::number(i) + "\n";
    schreibe(pfad(QStringLiteral("a.csv")), linksInhalt);
    // The order differs from the first file and most keys are absent, so a table that merely
    // showed the second file as it stands would fail the comparison below.
    schreibe(pfad(QStringLiteral("b.csv")), "2;Zwei;x\n1;Eins;y\n");
    waehleDatei(m_seite.get(), pfad(QStringLiteral("a.csv")));
    waehleZweiteDatei(m_seite.get(), pfad(QStringLiteral("b.csv")));

    // Giving the same attribute to a column in both tables makes it the join key. Hersteller then
    // gives the second file a value of its own besides the key.
    zuordnen(m_seite.get(), links(m_seite.get()), 0, Artikelnummer);
    zuordnen(m_seite.get(), rechts(m_seite.get()), 0, Artikelnummer);
    zuordnen(m_seite.get(), rechts(m_seite.get()), 1, Hersteller);

    // The second table follows the first one's records through the key.
    const QStringList gezeigt = zeilen(rechts(m_seite.get()));
    // The second file has just two records, but the joined table has a row for each of the 100
    // rows on the left. Keys 1 and 2 are found regardless of their order in the file; key 3 has no
    // partner and yields the empty row "||".
    QCOMPARE(gezeigt.size(), 100);
    QCOMPARE(gezeigt.mid(0, 3), (QStringList{QStringLiteral("1|Eins|y"), QStringLiteral("2|Zwei|x"),
                                             QStringLiteral("||")}));
    QCOMPARE(zeilen(links(m_seite.get())).first(), QStringLiteral("1|L1"));

    QScrollBar *leisteLinks = links(m_seite.get())->verticalScrollBar();
    QScrollBar *leisteRechts = rechts(m_seite.get())->verticalScrollBar();
    leisteLinks->setValue(leisteLinks->maximum() / 2);
    QCOMPARE(leisteRechts->value(), leisteLinks->value());
    // The other view follows with its contents, not only its scroll bar.
    QVERIFY(links(m_seite.get())->rowAt(0) > 10);
    QCOMPARE(rechts(m_seite.get())->rowAt(0), links(m_seite.get())->rowAt(0));
    // The coupling has to work from the right table to the left one too.
    leisteRechts->setValue(3);
    QCOMPARE(leisteLinks->value(), 3);
    // Scrolling either table to its end loads the next batch into both.
    scrolleAnsEnde(rechts(m_seite.get()));
    QCOMPARE(zeilen(links(m_seite.get())).size(), 200);
    QCOMPARE(zeilen(rechts(m_seite.get())).size(), 200);
}

void TestWidCSVImport::zusatzSpalten()
{
    schreibe(pfad(QStringLiteral("daten.csv")), datensaetze(3));
    waehleDatei(m_seite.get(), pfad(QStringLiteral("daten.csv")));
    TzTable *table = links(m_seite.get());
    auto *neu = kind<QToolButton>(m_seite.get(), "But_neue_spalte");
    auto *lineEdit = kind<QLineEdit>(m_seite.get(), "Lineed_begrenzungszeichen");
    QCOMPARE(table->columnCount(), 2);

    neu->click();
    QCOMPARE(table->columnCount(), 3);
    QVERIFY(m_seite->getSpaltenCombo(table, 2));
    // Rows 0 and 1 are the head, so row 2 is the first record. The extra column is marked by the
    // factor 120, while a column of the file keeps 100.
    QCOMPARE(table->getModel()->getDarkerFactor(table->model()->index(2, 2)), 120);
    QCOMPARE(table->getModel()->getDarkerFactor(table->model()->index(2, 1)), 100);
    // Recomputing the columns without any assignment drops it.
    lineEdit->setText(QStringLiteral("'"));
    QCOMPARE(table->columnCount(), 2);

    neu->click();
    // An assignment in any column is enough to keep the extra column: Menge sits in column 0 and
    // column 2 is still empty, yet three columns remain after the recomputation.
    zuordnen(m_seite.get(), table, 0, AttrMenge);
    lineEdit->setText(QStringLiteral("\""));
    QCOMPARE(table->columnCount(), 3);
    // An attribute in the extra column keeps it, and the filters fill it.
    zuordnen(m_seite.get(), table, 2, Hersteller);
    // Column 0 is cleared again, so what keeps the extra column from now on is its own attribute.
    zuordnen(m_seite.get(), table, 0, -1);
    lineEdit->setText(QStringLiteral("'"));
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(m_seite->getSpaltenAttribut(table, 2), int(Hersteller));
}

void TestWidCSVImport::frageBeiDateiwechsel_data()
{
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("behalten");
    QTest::newRow("Ja") << 0 << true;
    QTest::newRow("Nein") << 1 << false;
    // -1 stands for closing the box without pressing a button, which has to count as "Nein".
    QTest::newRow("geschlossen") << -1 << false;
}

void TestWidCSVImport::frageBeiDateiwechsel()
{
    QFETCH(int, antwort);
    QFETCH(bool, behalten);

    schreibe(pfad(QStringLiteral("a.csv")), datensaetze(3));
    schreibe(pfad(QStringLiteral("b.csv")), "1;2;3\n");
    Boxen boxen;
    waehleDatei(m_seite.get(), pfad(QStringLiteral("a.csv")));
    // With no assignment there is nothing to keep, so the first file must be taken without a
    // question.
    QVERIFY(boxen.gesehen.isEmpty());
    zuordnen(m_seite.get(), links(m_seite.get()), 1, AttrMenge);

    // Closing is played as button 1. That is valid because the test also checks that 1 is the
    // escape button, the one a closed box reports.
    boxen.antworten << (antwort < 0 ? 1 : antwort);
    waehleDatei(m_seite.get(), pfad(QStringLiteral("b.csv")));
    QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Im Moment sind Spaltenzuweisungen festgelegt. Sollen diese "
                                                       "für die neue Datei weiterhin genutzt werden?")});
    QCOMPARE(boxen.gesehen.first().buttons.mid(0, 2), (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    QCOMPARE(boxen.gesehen.first().defaultButton, 1);
    QCOMPARE(boxen.gesehen.first().escapeButton, 1);
    QCOMPARE(links(m_seite.get())->columnCount(), 3);
    // With "Ja" the attribute stays at its position: column 1 of a.csv becomes column 1 of b.csv,
    // though the new file has three columns instead of two. The mapping returned by
    // getZuordnungLinks must agree with what the column shows.
    QCOMPARE(m_seite->getSpaltenAttribut(links(m_seite.get()), 1), behalten ? int(AttrMenge) : -1);
    QCOMPARE(m_seite->getZuordnungLinks().contains(AttrMenge), behalten);
}

void TestWidCSVImport::getippterPfad_data()
{
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("enterMitten"); // Enter pressed on the half-typed path
    QTest::newRow("Ja") << 0 << false;
    QTest::newRow("Nein") << 1 << false;
    QTest::newRow("Ja, Enter auf halbem Weg") << 0 << true;
    QTest::newRow("Nein, Enter auf halbem Weg") << 1 << true;
}

// The path of the next file typed key by key over the old one: the question
// comes once, when the user has finished with the path (Enter), not at the
// keystroke that completes it, where the Enter meant for the field would
// answer it unread; the half-typed paths before change nothing.
void TestWidCSVImport::getippterPfad()
{
    QFETCH(int, antwort);
    QFETCH(bool, enterMitten);

    // Both files have three columns, so the assigned columns 1 and 2 exist in the new one as well
    // and no assignment has to be dropped for lack of a column.
    schreibe(pfad(QStringLiteral("a.csv")), "a1;a2;a3\n");
    schreibe(pfad(QStringLiteral("neu.csv")), "n1;n2;n3\n");
    Boxen boxen;
    waehleDatei(m_seite.get(), pfad(QStringLiteral("a.csv")));
    TzTable *table = links(m_seite.get());
    zuordnen(m_seite.get(), table, 1, AttrMenge);
    zuordnen(m_seite.get(), table, 2, Hersteller);
    QVERIFY(boxen.gesehen.isEmpty());

    auto *feld = kind<WidDateiSystemAuswahl>(m_seite.get(), "DateiSystemAuswahl_quelldatei")->findChild<QLineEdit *>();
    auto *einstellungen = kind<QWidget>(m_seite.get(), "Wid_einstellungen");
    const QString ziel = pfad(QStringLiteral("neu.csv"));
    // Three characters before the end the path stops at "neu.", which is not a file in the
    // directory; the missing "csv" is typed later.
    const int mitte = ziel.size() - 3;
    boxen.antworten << antwort;
    // Ctrl+A selects the old path, so the first key typed replaces it as a whole.
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, ziel.left(mitte));
    QVERIFY2(boxen.gesehen.isEmpty(), qPrintable(boxen.texte().join(QLatin1Char('|'))));
    QCOMPARE(m_seite->getSpaltenAttribut(table, 1), int(AttrMenge));
    QCOMPARE(m_seite->getSpaltenAttribut(table, 2), int(Hersteller));
    if (enterMitten) {
        // The user means a path that is no file: nothing to read, nothing to
        // ask, and the columns keep their attributes.
        QTest::keyClick(feld, Qt::Key_Return);
        QVERIFY(boxen.gesehen.isEmpty());
        QVERIFY(!einstellungen->isEnabled());
        // The old records are gone from the preview, while the columns with their attributes have
        // to survive for the question still to come.
        QCOMPARE(zeilen(table), QStringList());
        QCOMPARE(m_seite->getSpaltenAttribut(table, 1), int(AttrMenge));
        QCOMPARE(m_seite->getSpaltenAttribut(table, 2), int(Hersteller));
    }
    QTest::keyClicks(feld, ziel.mid(mitte));
    // Comparing the whole text makes sure that the second half was appended to the first and that
    // an Enter in between did not alter the field.
    QCOMPARE(feld->text(), QDir::toNativeSeparators(ziel));
    // The path now names an existing file, but without Enter the page must neither ask nor change
    // the assignments.
    QVERIFY2(boxen.gesehen.isEmpty(), qPrintable(boxen.texte().join(QLatin1Char('|'))));
    QCOMPARE(m_seite->getSpaltenAttribut(table, 1), int(AttrMenge));
    QTest::keyClick(feld, Qt::Key_Return);

    QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Im Moment sind Spaltenzuweisungen festgelegt. Sollen diese "
                                                       "für die neue Datei weiterhin genutzt werden?")});
    QVERIFY(einstellungen->isEnabled());
    QCOMPARE(zeilen(table), QStringList{QStringLiteral("n1|n2|n3")});
    const bool behalten = antwort == 0;
    QCOMPARE(m_seite->getSpaltenAttribut(table, 1), behalten ? int(AttrMenge) : -1);
    QCOMPARE(m_seite->getSpaltenAttribut(table, 2), behalten ? int(Hersteller) : -1);
    QCOMPARE(m_seite->getZuordnungLinks().contains(AttrMenge), behalten);
    // Leaving the field on the same path asks nothing again.
    QTest::keyClick(feld, Qt::Key_Return);
    QCOMPARE(boxen.gesehen.size(), 1);
}

void TestWidCSVImport::wenigerSpalten_data()
{
    QTest::addColumn<QList<int>>("zuordnung"); // attribute per column of the old file (-1: none)
    QTest::addColumn<bool>("neueSpalte");      // an extra column added before the change
    QTest::addColumn<int>("antwort");          // 0 "Ja", 1 "Nein"
    QTest::addColumn<QList<int>>("erwartet");  // attribute per column afterwards
    QTest::addColumn<QString>("hinweis");      // the note after the question; empty: none

    const QList<int> zwei{-1, -1};
    const QString ohneMenge = QStringLiteral("hat nur 2 Spalten. Diese Zuweisungen wurden entfernt, weil ihre "
                                             "Spalte in der Datei fehlt: Menge");
    // "Nein" drops the assignments altogether, including the one in column 0 that would fit the
    // new file. As nothing is kept, no note follows the question.
    QTest::newRow("Nein") << QList<int>{Artikelnummer, -1, -1, AttrMenge} << false << 1 << zwei << QString();
    QTest::newRow("Ja, Zuordnung in den neuen Spalten")
        << QList<int>{Artikelnummer, -1, -1, -1} << false << 0 << QList<int>{Artikelnummer, -1} << QString();
    // An empty extra column would read every quantity as nothing.
    QTest::newRow("Ja, Zuordnung hinter den neuen Spalten")
        << QList<int>{-1, -1, -1, AttrMenge} << false << 0 << zwei << ohneMenge;
    // The new file has columns 0 and 1, so Menge in column 2 is the first position to fall away,
    // while Artikelnummer in column 0 is kept.
    QTest::newRow("Ja, Zuordnungen davor und dahinter")
        << QList<int>{Artikelnummer, -1, AttrMenge, -1} << false << 0 << QList<int>{Artikelnummer, -1} << ohneMenge;
    // The extra column was the fifth, behind the four of the old file, and becomes the third
    // behind the two of the new one. It survives because Artikelnummer is still assigned.
    QTest::newRow("Ja, eigene Zusatzspalte bleibt")
        << QList<int>{Artikelnummer, -1, -1, -1} << true << 0 << QList<int>{Artikelnummer, -1, -1} << QString();
}

// After a change to a file with fewer columns, the preview has the new file's
// columns plus the extra columns still needed, and no empty columns left
// over from the old file.
void TestWidCSVImport::wenigerSpalten()
{
    QFETCH(QList<int>, zuordnung);
    QFETCH(bool, neueSpalte);
    QFETCH(int, antwort);
    QFETCH(QList<int>, erwartet);
    QFETCH(QString, hinweis);

    schreibe(pfad(QStringLiteral("breit.csv")), "1;2;3;4\n");
    schreibe(pfad(QStringLiteral("schmal.csv")), "x;y\n");
    Boxen boxen;
    waehleDatei(m_seite.get(), pfad(QStringLiteral("breit.csv")));
    TzTable *table = links(m_seite.get());
    QCOMPARE(table->columnCount(), 4);
    if (neueSpalte)
        QTest::mouseClick(kind<QToolButton>(m_seite.get(), "But_neue_spalte"), Qt::LeftButton);
    for (int col = 0; col < zuordnung.size(); ++col) {
        if (zuordnung.at(col) >= 0)
            zuordnen(m_seite.get(), table, col, zuordnung.at(col));
    }

    boxen.antworten << antwort;
    waehleDatei(m_seite.get(), pfad(QStringLiteral("schmal.csv")));
    // One box is the question itself; the second is the note naming the removed assignments.
    QCOMPARE(boxen.gesehen.size(), hinweis.isEmpty() ? 1 : 2);
    if (!hinweis.isEmpty())
        QVERIFY2(boxen.gesehen.last().text.contains(hinweis), qPrintable(boxen.gesehen.last().text));
    // The column widgets may look right while the stored mapping still holds Menge, so the mapping
    // is checked by itself: Menge may appear there only if a column is expected to carry it.
    QVERIFY(!m_seite->getZuordnungLinks().contains(AttrMenge) || erwartet.contains(AttrMenge));
    QList<int> attribute;
    for (int col = 0; col < table->columnCount(); ++col)
        attribute << m_seite->getSpaltenAttribut(table, col);
    QCOMPARE(attribute, erwartet);
    // section() takes the first two fields only, so the empty cell of an extra column, as in
    // "x|y|", does not disturb the comparison.
    QCOMPARE(zeilen(table).first().section(QLatin1Char('|'), 0, 1), QStringLiteral("x|y"));
}

void TestWidCSVImport::schliessenMitFokusImPfad_data()
{
    QTest::addColumn<bool>("mitDatei");
    QTest::newRow("leeres Feld") << false;
    QTest::newRow("halb getippter Pfad nach einer Datei") << true;
}

// The dialog closed while the user is still in the path field: the field
// loses its focus as the page goes, and nothing of the page may answer that.
void TestWidCSVImport::schliessenMitFokusImPfad()
{
    QFETCH(bool, mitDatei);

    schreibe(pfad(QStringLiteral("a.csv")), datensaetze(3));
    // Created before the dialog and destroyed after it, so a box raised while the dialog is being
    // torn down is still recorded.
    Boxen boxen;
    auto dlg = std::make_unique<DlgCSVImport>(hostAttribute(), QList<int>());
    dlg->show();
    dlg->activateWindow();
    // A widget has the focus only in the active window, and the page from init() is open as well.
    // Without this wait the focus check below could fail by chance.
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    WidCSVImport *seite = dlg->getSeite();
    if (mitDatei) {
        waehleDatei(seite, pfad(QStringLiteral("a.csv")));
        // A loaded file with an assignment is the state in which a change of path normally leads
        // to the question, which makes this the harder of the two cases.
        zuordnen(seite, links(seite), 1, AttrMenge);
    }
    auto *feld = kind<WidDateiSystemAuswahl>(seite, "DateiSystemAuswahl_quelldatei")->findChild<QLineEdit *>();
    feld->setFocus();
    QTRY_VERIFY(feld->hasFocus());
    QTest::keyClicks(feld, QStringLiteral("/gibt/es/nicht"));
    // Escape closes the dialog with the path unfinished, and reset() then destroys the page. Both
    // steps have to pass before the list of boxes is checked.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    dlg.reset();
    QVERIFY(boxen.gesehen.isEmpty());
}

// QTEST_MAIN supplies main() with a QApplication, which the widgets need; the .moc include belongs
// to the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(TestWidCSVImport)
#include "tst_widcsvimport.moc"
