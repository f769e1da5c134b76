/*
 * Writes small CSV files into a temporary folder, lets DateiCSV read them and compares the records
 * with results worked out by hand. A typical test sets separators, character set, start line or
 * column mapping, names the file, calls open() and pulls records one after the other. open() comes
 * last because it measures the column width, passes over the start lines and puts the reader
 * before the first record. The expected results are 0 for a record, 1 at the end and 3 when
 * nothing usable is open. The tests share the folder and its file counter; the readers are local
 * to their test.
 */
#include "utils/import/dateicsv.h"
#include "utils/tzzeichensatz.h"

#include "tests/support/testenv.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using Datensaetze = QList<QStringList>;
// Test tables keep their cells as QVariant, so addColumn and QFETCH need this nested list
// registered as a metatype. The macro has to stand at global scope, before the first use of the
// type.
Q_DECLARE_METATYPE(Datensaetze)

class TestDateiCSV : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others and skips them if it fails. The remaining slots run
    // in the order in which they are declared.
    void initTestCase();

    void standardwerte();
    // A slot ending in _data is not a test of its own: Qt Test calls it to fill the table and then
    // runs the slot without the suffix once for each row.
    void setTrennzeichen_data();
    void setTrennzeichen();
    void zerlegen_data();
    void zerlegen();
    void fortsetzungszeilen();
    void fortsetzungHoechstens1000Zeilen();
    void leereZeilenUndZeilennummern();
    void datensatzZeile();
    void nullzeichen();
    void spaltenMessen();
    void startZeile();
    void werteAusserhalb();
    void hilfsSpalten();
    void zeichensaetze_data();
    void zeichensaetze();
    void ungueltigeZeichensaetze();
    void dateiPruefung();
    void nichtGeoeffnet();
    void wiederOeffnen();
    void datensatzAnzahl();
    void einstellungenXml();
    void kopieUndClone();
    void gehalteneWerteBleiben();
    void fixture();

private:
    QString schreibe(const QByteArray &inhalt);
    // Takes the base class, so that it can also read a reader obtained through clone().
    static Datensaetze leseAlle(DateiBase &datei);

    // The folder and the files in it are deleted when the test object is destroyed, so no test has
    // to clean up.
    QTemporaryDir m_ordner;
    // Number of the last file written; it only grows, so a new file does not overwrite one that a
    // reader still uses.
    int m_zaehler = 0;
};

void TestDateiCSV::initTestCase()
{
    QVERIFY(m_ordner.isValid());
}

// Puts the bytes into a new file and returns its path. The QFile is a local object, so it is
// flushed and closed before the caller hands the path to a reader.
QString TestDateiCSV::schreibe(const QByteArray &inhalt)
{
    // The counter is raised before it is used: the first file is datei1.csv, the second
    // datei2.csv.
    const QString pfad = m_ordner.filePath(QStringLiteral("datei%1.csv").arg(++m_zaehler));
    QFile datei(pfad);
    // On failure the empty path goes on to setDateiName, which marks the reader invalid, so the
    // calling test fails at its own checks.
    if (!datei.open(QIODevice::WriteOnly))
        return QString();
    // Opened without the Text flag, so line ends and null characters reach the disk exactly as the
    // test spelled them, on Windows too.
    datei.write(inhalt);
    return pfad;
}

// Reads from the current position, not from the start of the file. A record that was read before
// the call is missing from the list.
Datensaetze TestDateiCSV::leseAlle(DateiBase &datei)
{
    Datensaetze ergebnis;
    // Any result other than Gelesen ends the loop, an error just like the end of the file. A
    // reader that is not open therefore gives an empty list.
    while (datei.readNextRecord() == DateiBase::Gelesen)
        ergebnis.append(datei.getAktuellerDatensatz());
    return ergebnis;
}

void TestDateiCSV::standardwerte()
{
    DateiCSV datei;
    QCOMPARE(datei.getArt(), 1);
    QCOMPARE(datei.getTrenner(), QLatin1Char(';'));
    QCOMPARE(datei.getBegrenzer(), QLatin1Char('"'));
    // A new reader has a quote but no escape. That is not the same as calling setTrennzeichen with
    // ; and " and an empty escape, which makes the quote its own escape.
    QVERIFY(datei.getEntwerter().isNull());
    // 9 stands for the system's default character set, see the table in zeichensaetze_data.
    QCOMPARE(datei.getZeichensatz(), 9);
    QCOMPARE(datei.getStartZeile(), 0);
    QCOMPARE(datei.getDateiSpaltenAnzahl(), 0);
    QVERIFY(!datei.isGueltig());
    QVERIFY(!datei.isOpen());
    QVERIFY(datei.getDatenFilter().isNull());
    // -1 means that the attribute has no column assigned; 0 would be the first column.
    QCOMPARE(datei.getSpalte(3), -1);
    QVERIFY(datei.getVerknuepfungsSpalten().isEmpty());
}

void TestDateiCSV::setTrennzeichen_data()
{
    QTest::addColumn<QString>("trenner");
    QTest::addColumn<QString>("begrenzer");
    QTest::addColumn<QString>("entwerter");
    QTest::addColumn<QChar>("t");
    QTest::addColumn<QChar>("b");
    QTest::addColumn<QChar>("e");

    QTest::newRow("doubled quotes by default") << ";" << "\"" << "" << QChar(';') << QChar('"') << QChar('"');
    // QString(QChar()) has length 1 and holds one null character, so isEmpty() is false for it. It
    // still has to count as no escape.
    QTest::newRow("null escape counts as empty")
        << ";" << "\"" << QString(QChar()) << QChar(';') << QChar('"') << QChar('"');
    // The quote becomes its own escape only for the text " with an empty escape. With ' the escape
    // stays unset, so doubled quotes are not merged.
    QTest::newRow("other quote, no escape") << "," << "'" << "" << QChar(',') << QChar('\'') << QChar();
    QTest::newRow("no quote, no escape") << ";" << "" << "" << QChar(';') << QChar() << QChar();
    // Only the first character of each text counts: a tab from tab and semicolon, one quote from
    // two, and the backslash from \x.
    QTest::newRow("longer texts give the first character")
        << "\t;" << "\"\"" << "\\x" << QChar('\t') << QChar('"') << QChar('\\');
    QTest::newRow("explicit escape") << ";" << "\"" << "\\" << QChar(';') << QChar('"') << QChar('\\');
    // The default escape depends on the whole text, not on its first character: "x gives the quote
    // " but leaves the escape unset.
    QTest::newRow("quote text longer than one quote") << ";" << "\"x" << "" << QChar(';') << QChar('"') << QChar();
    QTest::newRow("no separator") << "" << "\"" << "" << QChar() << QChar('"') << QChar('"');
}

void TestDateiCSV::setTrennzeichen()
{
    QFETCH(QString, trenner);
    QFETCH(QString, begrenzer);
    QFETCH(QString, entwerter);
    QFETCH(QChar, t);
    QFETCH(QChar, b);
    QFETCH(QChar, e);
    DateiCSV datei;
    datei.setTrennzeichen(trenner, begrenzer, entwerter);
    QCOMPARE(datei.getTrenner(), t);
    QCOMPARE(datei.getBegrenzer(), b);
    QCOMPARE(datei.getEntwerter(), e);
}

void TestDateiCSV::zerlegen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    // Empty: the reader's reset state (quote ", no escape); else the three
    // characters for setTrennzeichen.
    QTest::addColumn<QStringList>("zeichen");
    QTest::addColumn<Datensaetze>("erwartet");

    const QStringList resetZustand;
    // Differs from the reset state in one point: the empty escape next to " turns the quote into
    // its own escape, so "" inside a quoted field becomes one ".
    const QStringList standard = { ";", "\"", "" };

    QTest::newRow("plain") << QByteArray("a;b;c\n") << resetZustand << Datensaetze { { "a", "b", "c" } };
    QTest::newRow("trailing separator gives empty field")
        << QByteArray("a;b;\n") << resetZustand << Datensaetze { { "a", "b", "" } };
    QTest::newRow("fields trimmed") << QByteArray("  a ;\tb  ; c \n") << resetZustand
                                    << Datensaetze { { "a", "b", "c" } };
    QTest::newRow("no newline at the end") << QByteArray("a;b") << resetZustand << Datensaetze { { "a", "b" } };
    QTest::newRow("CRLF") << QByteArray("a;b\r\nc;d\r\n") << resetZustand
                          << Datensaetze { { "a", "b" }, { "c", "d" } };
    QTest::newRow("quoted separator") << QByteArray("\"x;y\";z\n") << resetZustand
                                      << Datensaetze { { "x;y", "z" } };
    // A quote opens a field only as its first character after blanks. Here ab comes first, so both
    // quotes stay in the text.
    QTest::newRow("quote inside a field is text")
        << QByteArray("ab\"c\";d\n") << resetZustand << Datensaetze { { "ab\"c\"", "d" } };
    QTest::newRow("quote after blanks opens") << QByteArray("a;   \"b;c\"  ;d\n") << resetZustand
                                              << Datensaetze { { "a", "b;c", "d" } };
    QTest::newRow("doubled quote with quote escape")
        << QByteArray("\"a\"\"b\"\n") << standard << Datensaetze { { "a\"b" } };
    // Without an escape a quote closes the field only if a separator or the line end follows, with
    // blanks allowed between. In "a""b" the second quote is followed by a quote and the third by
    // b, so both stay.
    QTest::newRow("doubled quote without escape")
        << QByteArray("\"a\"\"b\"\n") << resetZustand << Datensaetze { { "a\"\"b" } };
    // The pair after a is one escaped quote, so the separator behind it still belongs to the
    // field. The quote after b closes it.
    QTest::newRow("doubled quote before separator")
        << QByteArray("\"a\"\";b\";c\n") << standard << Datensaetze { { "a\";b", "c" } };
    // Of the three quotes after a, the first two make one literal quote and the third closes the
    // field.
    QTest::newRow("escaped quote at the end of a quoted field")
        << QByteArray("\"a\"\"\";c\n") << standard << Datensaetze { { "a\"", "c" } };
    QTest::newRow("empty quoted field") << QByteArray("\"\";x\n") << standard << Datensaetze { { "", "x" } };
    // Four quotes: the first opens, the second and third give one literal quote, the fourth
    // closes.
    QTest::newRow("only a quote") << QByteArray("\"\"\"\";x\n") << standard << Datensaetze { { "\"", "x" } };
    // Trimming also applies to what stood inside the quotes, so quoting does not preserve outer
    // blanks.
    QTest::newRow("quoted field trimmed") << QByteArray("\" b \"\n") << resetZustand << Datensaetze { { "b" } };
    QTest::newRow("quote before blanks closes") << QByteArray("\"a\"  ;b\n") << resetZustand
                                                << Datensaetze { { "a", "b" } };
    // With no quote character set, the escape protects the separator: a\;b stays one field and
    // loses the backslash.
    QTest::newRow("backslash escapes separator without quote")
        << QByteArray("a\\;b;c\n") << QStringList { ";", "", "\\" } << Datensaetze { { "a;b", "c" } };
    // The backslash is dropped only where it escapes something. Before b and at the end of the
    // line it is ordinary text.
    QTest::newRow("backslash before other text stays")
        << QByteArray("a\\b;c\\\n") << QStringList { ";", "", "\\" } << Datensaetze { { "a\\b", "c\\" } };
    QTest::newRow("backslash escapes quote inside quotes")
        << QByteArray("\"a\\\"b\";c\n") << QStringList { ";", "\"", "\\" } << Datensaetze { { "a\"b", "c" } };
    // Once a quote character is set, the escape no longer protects separators. The line splits at
    // the semicolon and the backslash stays in the first field.
    QTest::newRow("backslash does not escape the separator when quotes are on")
        << QByteArray("a\\;b\n") << QStringList { ";", "\"", "\\" } << Datensaetze { { "a\\", "b" } };
    QTest::newRow("other separator and quote")
        << QByteArray("'a,b',c\n") << QStringList { ",", "'", "" } << Datensaetze { { "a,b", "c" } };
    // The tab is both separator and white space. The line must be split before it is trimmed, or
    // the empty last field would be lost.
    QTest::newRow("tab separated") << QByteArray("a\tb c\t\n") << QStringList { "\t", "", "" }
                                   << Datensaetze { { "a", "b c", "" } };
    QTest::newRow("without separator one field")
        << QByteArray("a;b\n") << QStringList { "", "", "" } << Datensaetze { { "a;b" } };
    QTest::newRow("utf-8 multibyte untouched")
        << QByteArray("Müller;Straße\n") << resetZustand << Datensaetze { { "Müller", "Straße" } };
}

// Runs one table row through a fresh reader. The records within a row have equally many fields, so
// the filling up to the measured width does not show here.
void TestDateiCSV::zerlegen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, zeichen);
    QFETCH(Datensaetze, erwartet);

    DateiCSV datei;
    // The byte literals of the table are UTF-8, so the reader must not fall back to the system's
    // character set.
    datei.setZeichensatz(5);
    // An empty list must not lead to a call with empty texts: that would unset separator and quote
    // instead of keeping the reset state.
    if (!zeichen.isEmpty())
        datei.setTrennzeichen(zeichen.at(0), zeichen.at(1), zeichen.at(2));
    datei.setDateiName(schreibe(inhalt), true);
    datei.open(true);
    // Checked before reading, so that a file that cannot be used is reported as such and not as a
    // wrong list of records.
    QVERIFY(datei.isGueltig());
    QCOMPARE(leseAlle(datei), erwartet);
}

void TestDateiCSV::fortsetzungszeilen()
{
    DateiCSV datei;
    datei.setDateiName(schreibe("kopf;x\n\"a\nb\";c\n\"eins\n\n   \nzwei\n drei \";d\nletzte;e\n"), true);
    datei.open(true);
    QStringList felder;
    int zeile = 0;
    QCOMPARE(datei.readDatensatz(felder, &zeile, true, true), 0);
    QCOMPARE(felder, QStringList({ "kopf", "x" }));
    QCOMPARE(zeile, 1);
    QCOMPARE(datei.readDatensatz(felder, &zeile, true, true), 0);
    QCOMPARE(felder, QStringList({ "a b", "c" }));
    QCOMPARE(zeile, 3);
    // Blank lines inside the quoted field are passed over, but counted.
    QCOMPARE(datei.readDatensatz(felder, &zeile, true, true), 0);
    // " drei " keeps its leading blank next to the joining one, hence two blanks before drei. The
    // trailing blank falls to the trimming of the whole field.
    QCOMPARE(felder, QStringList({ "eins zwei  drei", "d" }));
    QCOMPARE(zeile, 8);
    QCOMPARE(datei.readDatensatz(felder, &zeile, true, true), 0);
    QCOMPARE(felder, QStringList({ "letzte", "e" }));
    QCOMPARE(zeile, 9);
    QCOMPARE(datei.readDatensatz(felder, &zeile, true, true), 1);
}

void TestDateiCSV::fortsetzungHoechstens1000Zeilen()
{
    // An unbalanced quote: the field takes up 1000 further lines, then ends;
    // the lines after them are records again.
    QByteArray inhalt = "\"a\"b;c\n";
    // Five lines more than the limit of 1000, so that the test also sees where reading takes up
    // again.
    for (int i = 0; i < 1005; ++i)
        inhalt += "z" + QByteArray::number(i) + "\n";
    DateiCSV datei;
    datei.setDateiName(schreibe(inhalt), true);
    datei.open(true);
    // Measuring the width uses the same limit: the long record counts as one field, and the z
    // lines have one field each.
    QCOMPARE(datei.getDateiSpaltenAnzahl(), 1);
    QCOMPARE(datei.readNextRecord(), 0);
    const QString feld = datei.getWert(0);
    QVERIFY(feld.startsWith(QStringLiteral("a\"b;c z0 z1 ")));
    QVERIFY(feld.endsWith(QStringLiteral(" z998 z999")));
    // One line with the quote plus the 1000 lines z0 to z999.
    QCOMPARE(datei.getZeilenNummer(), 1001);
    QCOMPARE(leseAlle(datei), Datensaetze({ { "z1000" }, { "z1001" }, { "z1002" }, { "z1003" }, { "z1004" } }));

    // At the end of the file the missing lines are empty and trimmed away.
    DateiCSV kurz;
    // The quote before b does not close the second field, so its separator becomes text and the
    // field asks for further lines that do not exist.
    kurz.setDateiName(schreibe("x;\"a\"b;c\n"), true);
    kurz.open(true);
    QCOMPARE(leseAlle(kurz), Datensaetze({ { "x", "a\"b;c" } }));
}

void TestDateiCSV::leereZeilenUndZeilennummern()
{
    DateiCSV datei;
    datei.setDateiName(schreibe("a;b\n\n   \n;;\n ; ;\nc;d\n"), true);
    datei.open(true);
    QStringList felder;
    int zeile = 0;
    QCOMPARE(datei.readDatensatz(felder, &zeile, true, false), 0);
    QCOMPARE(zeile, 1);
    QCOMPARE(datei.readDatensatz(felder, &zeile, true, false), 0);
    QCOMPARE(felder, QStringList({ "c", "d" }));
    QCOMPARE(zeile, 6);
    QCOMPARE(datei.readDatensatz(felder, &zeile, true, false), 1);

    // Without skipping, separator-only lines are records; blank lines never are.
    datei.open(true);
    QCOMPARE(datei.readDatensatz(felder, &zeile, false, false), 0);
    QCOMPARE(datei.readDatensatz(felder, &zeile, false, false), 0);
    // The line ;; has three empty fields but is cut to two, the width given by a;b and c;d.
    QCOMPARE(felder, QStringList({ "", "" }));
    QCOMPARE(zeile, 4);
    QCOMPARE(datei.readDatensatz(felder, &zeile, false, false), 0);
    QCOMPARE(zeile, 5);
    QCOMPARE(datei.readDatensatz(felder, &zeile, false, false), 0);
    QCOMPARE(felder, QStringList({ "c", "d" }));
}

// The line at which a record begins is the one an editor shows: blank
// lines and the lines a quoted field runs on into count, records do not.
void TestDateiCSV::datensatzZeile()
{
    DateiCSV datei;
    datei.setDateiName(schreibe("Nummer;Menge\r\n\r\nA-1;2\r\n   \r\n\"B\r\nzwei\";3\r\nC-3;4\r\n"), true);
    // Skips the heading, which still counts as the first record: the numbers below start at 2.
    datei.setStartZeile(1);
    datei.open(true);
    QList<int> zeilen;
    QList<int> datensaetze;
    while (datei.readNextRecord() == DateiBase::Gelesen) {
        zeilen << datei.getDatensatzZeile();
        datensaetze << datei.getDatensatzNummer();
    }
    QCOMPARE(zeilen, (QList<int>{3, 5, 7}));
    QCOMPARE(datensaetze, (QList<int>{2, 3, 4}));
}

void TestDateiCSV::nullzeichen()
{
    DateiCSV datei;
    // The length is given because a QByteArray built from a plain literal ends at the first null
    // character. The three lines have 6, 9 and 8 bytes, together 23.
    datei.setDateiName(schreibe(QByteArray("a\0b;c\n\"x\0;y\";z\nq; r \0\0\n", 23)), true);
    datei.open(true);
    // A line that ends in null characters keeps its last field untrimmed.
    QCOMPARE(leseAlle(datei), Datensaetze({ { "ab", "c" }, { "x;y", "z" }, { "q", " r " } }));
}

void TestDateiCSV::spaltenMessen()
{
    QByteArray inhalt = "1;2;3\n1;2;3;4;5\n1;2;3;4\n";
    // Three numbered lines and 27 of these make 30 records, so the line with seven fields is
    // record 31 and comes too late to widen the records.
    for (int i = 0; i < 27; ++i)
        inhalt += "a;b;c\n";
    inhalt += "1;2;3;4;5;6;7\n1;2\n";
    DateiCSV datei;
    datei.setDateiName(schreibe(inhalt), true);
    datei.open(true);
    QCOMPARE(datei.getDateiSpaltenAnzahl(), 5);
    QCOMPARE(datei.getSpaltenAnzahl(false), 5);
    const Datensaetze alle = leseAlle(datei);
    QCOMPARE(alle.size(), 32);
    // Records are brought to the measured width of 5: shorter ones are filled with empty fields,
    // and the seven fields of record 31 lose their last two.
    QCOMPARE(alle.first(), QStringList({ "1", "2", "3", "", "" }));
    QCOMPARE(alle.at(30), QStringList({ "1", "2", "3", "4", "5" }));
    QCOMPARE(alle.at(31), QStringList({ "1", "2", "", "", "" }));

    DateiCSV leer;
    leer.setDateiName(schreibe(""), true);
    leer.open(true);
    // An empty file is valid and simply at its end: reading gives 1, not the 3 of a reader that is
    // not open.
    QVERIFY(leer.isGueltig());
    QCOMPARE(leer.getDateiSpaltenAnzahl(), 0);
    QCOMPARE(leer.readNextRecord(), 1);
}

// Start lines are counted in records, not in lines of the file. open() itself reads past them, so
// the record number is already 1 before the first read.
void TestDateiCSV::startZeile()
{
    DateiCSV datei;
    datei.setDateiName(schreibe("Nummer;Menge\n\nA1;2\nB2;3\n"), true);
    datei.setStartZeile(1);
    datei.open(true);
    // The skipped header counts as a record.
    QCOMPARE(datei.getDatensatzNummer(), 1);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAktuellerDatensatz(), QStringList({ "A1", "2" }));
    QCOMPARE(datei.getDatensatzNummer(), 2);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getDatensatzNummer(), 3);
    QCOMPARE(datei.readNextRecord(), 1);
    // Reading on after the end keeps giving 1.
    QCOMPARE(datei.readNextRecord(), 1);

    // More start lines than records.
    datei.setStartZeile(10);
    datei.open(true);
    QCOMPARE(datei.readNextRecord(), 1);
}

void TestDateiCSV::werteAusserhalb()
{
    DateiCSV datei;
    datei.setDateiName(schreibe("a;b;c\n"), true);
    // Maps attribute to column, counted from 0: attribute 7 reads column 1, while attribute 8
    // points to column 5, which a file of three columns does not have.
    datei.setSpaltenZuordnung({ { 7, 1 }, { 8, 5 } });
    datei.open(true);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getWert(-1), QString());
    QCOMPARE(datei.getWert(2), QStringLiteral("c"));
    QCOMPARE(datei.getWert(3), QString());
    QCOMPARE(datei.getAttributWert(7), QStringLiteral("b"));
    QCOMPARE(datei.getAttributWert(8), QString());
    QCOMPARE(datei.getAttributWert(9), QString());
    // Asks whether a column is assigned, not whether the file has it. Attribute 8 is therefore
    // present although its value is empty.
    QVERIFY(datei.hasAttribut(8));
    QVERIFY(!datei.hasAttribut(9));
    QCOMPARE(datei.getSpalte(8), 5);
    QCOMPARE(datei.getAttributIds(), QSet<int>({ 7, 8 }));
    QCOMPARE(datei.getDatensatzLaenge(), 3);
    QCOMPARE(datei.getDateiGroesse(), qint64(6));
    // This overload reads from the record passed in and not from the current one, whose column 1
    // holds b.
    QCOMPARE(datei.getWert(1, QStringList { "x", "y" }), QStringLiteral("y"));
}

// Help columns are appended behind the columns of the file, so the file's own column numbers stay
// the same: 2 from the file plus 2 give records of 4.
void TestDateiCSV::hilfsSpalten()
{
    DateiCSV datei;
    datei.setDateiName(schreibe("a;b\nc\n"), true);
    datei.setHilfsSpaltenAnzahl(2);
    datei.open(true);
    QCOMPARE(datei.getSpaltenAnzahl(false), 4);
    QCOMPARE(datei.getSpaltenAnzahl(true), 4);
    QCOMPARE(leseAlle(datei), Datensaetze({ { "a", "b", "", "" }, { "c", "", "", "" } }));
    // At the end the current record holds only the empty help columns.
    QCOMPARE(datei.getAktuellerDatensatz(), QStringList({ "", "" }));
}

void TestDateiCSV::zeichensaetze_data()
{
    QTest::addColumn<int>("zeichensatz");
    QTest::addColumn<QStringList>("felder");

    const QStringList westen = { QStringLiteral("Müller"), QStringLiteral("Straße"), QStringLiteral("ÄÖÜ äöü") };
    const QStringList osten = { QStringLiteral("Łódź"), QStringLiteral("Žilina"), QStringLiteral("Győr") };
    const QStringList kyrillisch = { QStringLiteral("Москва"), QStringLiteral("Привет"), QStringLiteral("ЖЁ") };

    QTest::newRow("0 IBM 850") << 0 << westen;
    QTest::newRow("1 ISO-8859-1") << 1 << westen;
    QTest::newRow("2 ISO-8859-2") << 2 << osten;
    QTest::newRow("3 ISO-8859-5") << 3 << kyrillisch;
    // ISO-8859-15 and windows-1252 contain the euro sign, which ISO-8859-1 and IBM 850 lack, so
    // only these two western rows add it.
    QTest::newRow("4 ISO-8859-15") << 4 << (QStringList(westen) << QStringLiteral("5 €"));
    QTest::newRow("5 UTF-8") << 5
                             << QStringList { QStringLiteral("Müller"), QStringLiteral("Москва"),
                                              QStringLiteral("Łódź €") };
    QTest::newRow("6 windows-1251") << 6 << kyrillisch;
    QTest::newRow("7 windows-1250") << 7 << osten;
    QTest::newRow("8 windows-1252") << 8 << (QStringList(westen) << QStringLiteral("5 €"));
    // The locale differs between machines, so this row keeps to plain ASCII letters.
    QTest::newRow("9 system default") << 9 << QStringList { QStringLiteral("abc"), QStringLiteral("xyz") };
}

void TestDateiCSV::zeichensaetze()
{
    QFETCH(int, zeichensatz);
    QFETCH(QStringList, felder);

    // The file is written in the set's own encoding (for 9, the locale's).
    QTextCodec *codec = zeichensatz == 9 ? QTextCodec::codecForLocale()
                                         : QTextCodec::codecForName(Tz::getCodecName(zeichensatz).toLatin1());
    QVERIFY(codec);
    const QString text = felder.join(QLatin1Char(';')) + QStringLiteral("\nx;y\n");
    // Without this check, characters the set lacks would be written as substitutes, and the later
    // comparison would blame the reader.
    QVERIFY(codec->canEncode(text));
    const QByteArray bytes = codec->fromUnicode(text);
    // UTF-8 and possibly the locale's set use several bytes for one character, so the sizes need
    // not agree there.
    if (zeichensatz != 5 && zeichensatz != 9)
        QVERIFY2(bytes.size() == text.size(), "one byte per character");

    DateiCSV datei;
    datei.setZeichensatz(zeichensatz);
    datei.setDateiName(schreibe(bytes), true);
    datei.open(true);
    QVERIFY(datei.isGueltig());
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAktuellerDatensatz().mid(0, felder.size()), felder);
    // The second, plain line shows that the line end was found correctly behind the special
    // characters.
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getWert(1), QStringLiteral("y"));
}

void TestDateiCSV::ungueltigeZeichensaetze()
{
    const QString pfad = schreibe("a;b\n");
    // 10 lies just above the highest known number, 9.
    for (const int wert : { 10, -1, 99 }) {
        DateiCSV datei;
        datei.setDateiName(pfad, true);
        // The file alone passes its check. It is open() that turns the flag off because of the
        // character set.
        QVERIFY(datei.isGueltig());
        datei.setZeichensatz(wert);
        datei.open(true);
        QVERIFY(!datei.isGueltig());
        QCOMPARE(datei.readNextRecord(), 3);
        QCOMPARE(datei.getWert(0), QString());
    }
}

void TestDateiCSV::dateiPruefung()
{
    DateiCSV datei;
    // A folder exists but cannot be read as a CSV file, so existing is not enough for the check.
    datei.setDateiName(m_ordner.path(), true);
    QVERIFY(!datei.isGueltig());
    datei.open(true);
    QVERIFY(!datei.isGueltig());
    QCOMPARE(datei.readNextRecord(), 3);

    datei.setDateiName(m_ordner.filePath(QStringLiteral("fehlt.csv")), true);
    QVERIFY(!datei.isGueltig());
    datei.open(true);
    QVERIFY(!datei.isGueltig());
    QCOMPARE(datei.readNextRecord(), 3);

    datei.setDateiName(QString(), true);
    QVERIFY(!datei.isGueltig());
    datei.open(true);
    QVERIFY(!datei.isGueltig());

    const QString pfad = schreibe("a\n");
    // The same reader recovers from the failures above as soon as it gets a usable name.
    datei.setDateiName(pfad, true);
    QVERIFY(datei.isGueltig());
    // Without the check the flag stays as it was.
    datei.setDateiName(m_ordner.filePath(QStringLiteral("fehlt.csv")), false);
    QVERIFY(datei.isGueltig());
    QCOMPARE(datei.getDateiName(), m_ordner.filePath(QStringLiteral("fehlt.csv")));
}

// Valid and open are two states: the name check sets the first without opening a device, so
// reading gives 3 until open() is called.
void TestDateiCSV::nichtGeoeffnet()
{
    DateiCSV datei;
    datei.setDateiName(schreibe("a;b\n"), true);
    QVERIFY(datei.isGueltig());
    QString zeile;
    QCOMPARE(datei.readNaechsteZeile(zeile), 3);
    QCOMPARE(datei.readNextRecord(), 3);
    QVERIFY(!datei.isOpen());
}

void TestDateiCSV::wiederOeffnen()
{
    const QString erste = schreibe("a;b\nc;d\n");
    DateiCSV datei;
    datei.setDateiName(erste, true);
    datei.open(true);
    QVERIFY(datei.isOpen());
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getZeilenNummer(), 2);

    // Opening again rewinds: the line number returns to 0 and the first record comes once more.
    datei.open(true);
    QCOMPARE(datei.getZeilenNummer(), 0);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getWert(0), QStringLiteral("a"));

    // A new name drops the device; reading needs a new open.
    datei.setDateiName(schreibe("x;y;z\n"), true);
    QVERIFY(!datei.isOpen());
    QCOMPARE(datei.readNextRecord(), 3);
    datei.open(true);
    QCOMPARE(datei.getDateiSpaltenAnzahl(), 3);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getWert(2), QStringLiteral("z"));

    // Changing the character set closes the reader as well, so a running read has to start over
    // with open().
    datei.setZeichensatz(5);
    QVERIFY(!datei.isOpen());
    datei.open(true);
    datei.closeDatei();
    QVERIFY(!datei.isOpen());

    // reset() clears validity and measured width but keeps file name and character set.
    datei.reset();
    QVERIFY(!datei.isGueltig());
    QCOMPARE(datei.getDateiSpaltenAnzahl(), 0);
    QCOMPARE(datei.getZeichensatz(), 5);
    QVERIFY(!datei.getDateiName().isEmpty());
}

void TestDateiCSV::datensatzAnzahl()
{
    DateiCSV datei;
    datei.setDateiName(schreibe("Kopf;x\n\na;1\n;\nb;2\n\"c\nd\";3\n"), true);
    datei.setStartZeile(1);
    // No open() before this: counting opens the file by itself. The heading, the blank line and
    // the line with only a separator are left out, and the record over two lines counts once,
    // which leaves 3.
    QCOMPARE(datei.getDatensatzAnzahl(), 3);
    // Counting leaves the reader at the end of the file. To import after counting, open() has to
    // be called again.
    QCOMPARE(datei.readNextRecord(), 1);
    QVERIFY(datei.hasImportierbareDatensaetze());

    DateiCSV nurKopf;
    nurKopf.setDateiName(schreibe("Kopf;x\n"), true);
    nurKopf.setStartZeile(1);
    QCOMPARE(nurKopf.getDatensatzAnzahl(), 0);
    QVERIFY(!nurKopf.hasImportierbareDatensaetze());
}

void TestDateiCSV::einstellungenXml()
{
    QDomDocument dokument;
    QDomElement element = dokument.createElement(QStringLiteral("datei"));
    DateiCSV datei;
    datei.setTrennzeichen(QStringLiteral(","), QStringLiteral("'"), QStringLiteral("\\"));
    datei.saveEinstellungen(element);
    QCOMPARE(element.attribute(QStringLiteral("Typ")), QStringLiteral("CSV"));
    QCOMPARE(element.attribute(QStringLiteral("Trenner")), QStringLiteral(","));
    QCOMPARE(element.attribute(QStringLiteral("Begrenzer")), QStringLiteral("'"));
    QCOMPARE(element.attribute(QStringLiteral("Entwerter")), QStringLiteral("\\"));

    DateiCSV geladen;
    geladen.loadEinstellungen(element);
    QCOMPARE(geladen.getTrenner(), QLatin1Char(','));
    QCOMPARE(geladen.getBegrenzer(), QLatin1Char('\''));
    QCOMPARE(geladen.getEntwerter(), QLatin1Char('\\'));

    // Unset characters are stored as empty texts and read back as unset.
    DateiCSV ohne;
    ohne.setTrennzeichen(QStringLiteral(";"), QString(), QString());
    QDomElement leer = dokument.createElement(QStringLiteral("leer"));
    ohne.saveEinstellungen(leer);
    // The fallback x would come back if the attribute were missing, so this proves that an empty
    // text was stored.
    QCOMPARE(leer.attribute(QStringLiteral("Begrenzer"), QStringLiteral("x")), QString());
    geladen.loadEinstellungen(leer);
    QVERIFY(geladen.getBegrenzer().isNull());
    QVERIFY(geladen.getEntwerter().isNull());

    // Missing attributes give the defaults.
    geladen.loadEinstellungen(dokument.createElement(QStringLiteral("nichts")));
    QCOMPARE(geladen.getTrenner(), QLatin1Char(';'));
    QCOMPARE(geladen.getBegrenzer(), QLatin1Char('"'));
    QVERIFY(geladen.getEntwerter().isNull());
}

void TestDateiCSV::kopieUndClone()
{
    DateiCSV datei;
    datei.setTrennzeichen(QStringLiteral(","), QStringLiteral("'"), QString());
    datei.setZeichensatz(5);
    datei.setDateiName(schreibe("k,x\n'a,b',c\nd,e\n"), true);
    datei.setStartZeile(1);
    datei.setSpaltenZuordnung({ { 4, 1 } });
    auto filter = TzSmartPointer<DatenFilter>(new DatenFilter);
    datei.setDatenFilter(filter);
    datei.open(true);
    QCOMPARE(datei.readNextRecord(false), 0);

    // clone() hands over a new object that the caller has to delete, here through unique_ptr.
    std::unique_ptr<DateiBase> kopie(datei.clone());
    QVERIFY(kopie);
    // The cast fails if the clone was cut down to the base class.
    auto *csv = dynamic_cast<DateiCSV *>(kopie.get());
    QVERIFY(csv);
    QCOMPARE(csv->getTrenner(), QLatin1Char(','));
    QCOMPARE(csv->getBegrenzer(), QLatin1Char('\''));
    QVERIFY(csv->getEntwerter().isNull());
    QCOMPARE(csv->getDateiSpaltenAnzahl(), 2);
    QCOMPARE(csv->getZeichensatz(), 5);
    QCOMPARE(csv->getStartZeile(), 1);
    QCOMPARE(csv->getSpaltenZuordnung(), datei.getSpaltenZuordnung());
    // The clone brings along the current record and its number, so its values can be used without
    // opening it.
    QCOMPARE(csv->getAktuellerDatensatz(), QStringList({ "a,b", "c" }));
    QCOMPARE(csv->getDatensatzNummer(), datei.getDatensatzNummer());
    // The filter object is shared with the source, not copied.
    QCOMPARE(csv->getDatenFilter().data(), datei.getDatenFilter().data());
    // setDatenFilter stored a filter object of its own, so later changes to filter do not reach
    // the reader.
    QVERIFY(datei.getDatenFilter().data() != filter.data());
    // No device: it must be opened first.
    QVERIFY(!csv->isOpen());
    QCOMPARE(csv->readNextRecord(), 3);
    // The clone opens the file for itself and starts behind the heading, not where the source
    // stands.
    csv->open(true);
    QCOMPARE(leseAlle(*csv), Datensaetze({ { "a,b", "c" }, { "d", "e" } }));
    // The source reads on from where it was.
    QCOMPARE(datei.readNextRecord(false), 0);
    QCOMPARE(datei.getWert(0), QStringLiteral("d"));
}

void TestDateiCSV::gehalteneWerteBleiben()
{
    // The reader reuses the text buffers of its record; values and records a
    // caller keeps must not change with the next record.
    DateiCSV datei;
    // The long first value is followed by the short ab, so a buffer reused in place would damage
    // the kept texts visibly.
    datei.setDateiName(schreibe("langer Text;eins;x\nab;zwei\n;;\nc\n"), true);
    datei.open(true);
    QCOMPARE(datei.readNextRecord(), 0);
    const QStringList ersterDatensatz = datei.getAktuellerDatensatz();
    const QString ersterWert = datei.getWert(0);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAktuellerDatensatz(), QStringList({ "ab", "zwei", "" }));
    const QString zweiterWert = datei.getWert(1);
    // The line ;; is passed over, so this record comes from the line c and is filled up to three
    // fields.
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAktuellerDatensatz(), QStringList({ "c", "", "" }));
    QCOMPARE(ersterDatensatz, QStringList({ "langer Text", "eins", "x" }));
    QCOMPARE(ersterWert, QStringLiteral("langer Text"));
    QCOMPARE(zweiterWert, QStringLiteral("zwei"));

    QStringList felder;
    datei.open(true);
    // The same promise for a list owned by the caller, which the next call refills. The pointer
    // for the line number may be null.
    QCOMPARE(datei.readDatensatz(felder, nullptr, true, false), 0);
    const QStringList gemerkt = felder;
    QCOMPARE(datei.readDatensatz(felder, nullptr, true, false), 0);
    QCOMPARE(gemerkt, QStringList({ "langer Text", "eins", "x" }));
    QCOMPARE(felder, QStringList({ "ab", "zwei", "" }));
    QCOMPARE(datei.readDatensatz(felder, nullptr, true, false), 0);
    QCOMPARE(datei.readDatensatz(felder, nullptr, true, false), 1);
    // At the end the list is emptied, so the last record is not left standing in it.
    QVERIFY(felder.isEmpty());
}

void TestDateiCSV::fixture()
{
    DateiCSV datei;
    datei.setZeichensatz(5);
    // The empty escape next to " switches on the merging of doubled quotes, unlike the state of a
    // new reader.
    datei.setTrennzeichen(QStringLiteral(";"), QStringLiteral("\""), QString());
    datei.setDateiName(TestEnv::dataFile(QStringLiteral("import/anfuehrungszeichen.csv")), true);
    datei.setStartZeile(1);
    datei.open(true);
    QVERIFY(datei.isGueltig());
    QCOMPARE(datei.getDateiSpaltenAnzahl(), 4);
    const Datensaetze erwartet = {
        { "4711", "Bremsscheibe \"Sport\" 300 mm", "2", "49,90" },
        { "0815", "Öl 5W-30; 5 Liter", "1", "" },
        { "K-12", "Keilriemen mit Text über zwei Zeilen", "4", "7,25" },
        { "X 1", "Zeichen \"\" innen", "1", "0,99" },
    };
    QCOMPARE(leseAlle(datei), erwartet);
    // Lines are counted, not records, which is why 8 is more than the heading and four records.
    QCOMPARE(datei.getZeilenNummer(), 8);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestDateiCSV)
#include "tst_dateicsv.moc"
