/*
 * Checks the table that links the numbers 0 to 9 to text codecs, the setup of text streams from
 * such a number, and a structural test for UTF-8 bytes. The table is tried in both directions,
 * from number to name and back, and the streams read and write fixture files whose bytes must
 * match exactly. Number 9 stands for the codec of the locale, which is global to the process, so
 * the tests that depend on it replace that codec and put the previous one back when they are done.
 */
#include "utils/tzzeichensatz.h"

#include "tests/support/testenv.h"

#include <QBuffer>
#include <QTextCodec>
#include <QTextStream>
#include <QtTest>

class TestTzZeichensatz : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void valuesOutsideTheTable();
    void fromName_data();
    void fromName();
    void readAndWriteFixture_data();
    void readAndWriteFixture();
    void defaultFollowsTheLocaleCodec();
    void validUtf8_data();
    void validUtf8();
};

void TestTzZeichensatz::table_data()
{
    QTest::addColumn<int>("wert");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QStringLiteral("IBM 850") << QStringLiteral("DOS Westeuropäisch");
    QTest::newRow("1") << 1 << QStringLiteral("ISO-8859-1") << QStringLiteral("Latin1");
    QTest::newRow("2") << 2 << QStringLiteral("ISO-8859-2") << QStringLiteral("Latin1 Osteuropäisch");
    QTest::newRow("3") << 3 << QStringLiteral("ISO-8859-5") << QStringLiteral("Latin1 Kyrillisch");
    QTest::newRow("4") << 4 << QStringLiteral("ISO-8859-15") << QStringLiteral("Latin1 Westeuropäisch");
    QTest::newRow("5") << 5 << QStringLiteral("UTF-8") << QStringLiteral("Unicode");
    QTest::newRow("6") << 6 << QStringLiteral("windows-1251") << QStringLiteral("Windows Kyrillisch");
    QTest::newRow("7") << 7 << QStringLiteral("windows-1250") << QStringLiteral("Windows Osteuropäisch");
    QTest::newRow("8") << 8 << QStringLiteral("windows-1252") << QStringLiteral("Windows Westeuropäisch");
    QTest::newRow("9") << 9 << QString() << QStringLiteral("Standardzeichensatz des Betriebssystems");
}

void TestTzZeichensatz::table()
{
    QFETCH(int, wert);
    QFETCH(QString, codec);
    QFETCH(QString, text);
    QCOMPARE(Tz::getCodecName(wert), codec);
    QCOMPARE(Tz::getZeichensatzText(wert), text);
    QVERIFY(Tz::isZeichensatz(wert));
    QVERIFY(Tz::getZeichensaetze().contains(wert));
    // The way back from the name has to reach the same number, so no two rows may share a codec
    // name. Number 9 has an empty name and is also what an empty name leads to, which is why the
    // codec lookup below skips it.
    QCOMPARE(Tz::getZeichensatzFromName(codec), wert);
    if (!codec.isEmpty())
        QVERIFY2(QTextCodec::codecForName(codec.toLatin1()), qPrintable(codec));
}

void TestTzZeichensatz::valuesOutsideTheTable()
{
    // Together with table(), which finds each of its ten numbers in the list, this size means the
    // list holds those ten and nothing else.
    QCOMPARE(Tz::getZeichensaetze().size(), 10);
    for (int wert : {-1, 10, 12}) {
        QVERIFY(!Tz::isZeichensatz(wert));
        QCOMPARE(Tz::getCodecName(wert), QString());
        QCOMPARE(Tz::getZeichensatzText(wert), QString());
    }
}

void TestTzZeichensatz::fromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("wert");
    QTest::newRow("utf-8 lower case") << QStringLiteral("utf-8") << 5;
    QTest::newRow("WINDOWS-1252") << QStringLiteral("WINDOWS-1252") << 8;
    QTest::newRow("ibm 850") << QStringLiteral("ibm 850") << 0;
    // KOI8-R is a real charset without an entry in the table. Such names give 9, so a caller
    // cannot tell an unlisted name from an empty one by the result.
    QTest::newRow("unknown codec") << QStringLiteral("KOI8-R") << 9;
    QTest::newRow("empty") << QString() << 9;
}

void TestTzZeichensatz::fromName()
{
    QFETCH(QString, name);
    QFETCH(int, wert);
    QCOMPARE(Tz::getZeichensatzFromName(name), wert);
}

void TestTzZeichensatz::readAndWriteFixture_data()
{
    // Each row may use only characters its charset contains, since others would be replaced on
    // writing and the bytes would differ. The euro sign is therefore missing for IBM 850 and
    // ISO-8859-1 but present for ISO-8859-15.
    const QString west = QStringLiteral("Bremsbeläge vorne; Größe: 17 Zoll; Maß ÄÖÜ äöü ß é\n");
    const QString euro = QStringLiteral("Preis: 12,50 € je Stück\n");
    const QString ost = QStringLiteral("Łódź; Příbram; Győr; Brašov; Świętochłowice\n");
    const QString kyr = QStringLiteral("Тормозные колодки; Ёж; Щётка 25 шт.\n");

    QTest::addColumn<int>("wert");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 IBM 850") << 0 << west;
    QTest::newRow("1 ISO-8859-1") << 1 << west;
    QTest::newRow("2 ISO-8859-2") << 2 << ost;
    QTest::newRow("3 ISO-8859-5") << 3 << kyr;
    QTest::newRow("4 ISO-8859-15") << 4 << west + euro;
    QTest::newRow("5 UTF-8") << 5 << west + euro + ost + kyr;
    QTest::newRow("6 windows-1251") << 6 << kyr + QStringLiteral("Цена: 12,50 €\n");
    QTest::newRow("7 windows-1250") << 7 << ost + euro;
    // The low and high quotation marks, the dash and the ellipsis exist in windows-1252 but not in
    // ISO-8859-15, so this row fails if the two are mixed up.
    QTest::newRow("8 windows-1252") << 8 << west + euro + QStringLiteral("„Zitat“ – Ende…\n");
    // The fixture of the system default is in ISO-8859-15; the test makes that
    // the locale's codec.
    QTest::newRow("9 locale codec") << 9 << west + euro;
}

void TestTzZeichensatz::readAndWriteFixture()
{
    QFETCH(int, wert);
    QFETCH(QString, text);
    QTextCodec *alt = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-15"));

    QFile datei(TestEnv::dataFile(QStringLiteral("utils/zeichensaetze/zeichensatz-%1.txt").arg(wert)));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray bytes = datei.readAll();
    // readAll() left the file at its end, and the stream would otherwise read nothing. The file is
    // opened without text mode, so line ends reach the comparison unchanged.
    datei.seek(0);

    QTextStream lesen(&datei);
    Tz::setTextStreamCodec(lesen, wert);
    const QString gelesen = lesen.readAll();

    QByteArray geschrieben;
    QBuffer puffer(&geschrieben);
    puffer.open(QIODevice::WriteOnly);
    QTextStream schreiben(&puffer);
    Tz::setTextStreamCodec(schreiben, wert);
    schreiben << text;
    // The stream collects its output, so without this the array could still be empty when it is
    // compared.
    schreiben.flush();

    // Has to come after both streams are finished, because number 9 works with the replaced codec,
    // and before the comparisons, because a failing QCOMPARE leaves the function at once.
    QTextCodec::setCodecForLocale(alt);
    QCOMPARE(gelesen, text);
    QCOMPARE(geschrieben, bytes);
}

void TestTzZeichensatz::defaultFollowsTheLocaleCodec()
{
    QTextCodec *alt = QTextCodec::codecForLocale();
    for (const char *name : {"IBM 850", "UTF-8"}) {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
        // 42 is not in the table and is treated like 9: a stream always gets a codec, if need be
        // that of the locale. Two locale codecs are tried, since ä is one byte in IBM 850 and two
        // in UTF-8, so a fixed choice would fail for one of them.
        for (int wert : {9, 42}) {
            QByteArray geschrieben;
            QTextStream s(&geschrieben);
            Tz::setTextStreamCodec(s, wert);
            QVERIFY(s.codec() == QTextCodec::codecForName(name));
            s << QStringLiteral("ä");
            s.flush();
            QCOMPARE(geschrieben, QTextCodec::codecForName(name)->fromUnicode(QStringLiteral("ä")));
        }
    }
    QTextCodec::setCodecForLocale(alt);
}

void TestTzZeichensatz::validUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("gueltig");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII") << QByteArray("Artikel 4711") << true;
    QTest::newRow("C3 A4 (ä)") << QByteArray("\xC3\xA4") << true;
    QTest::newRow("C3 alone") << QByteArray("\xC3") << false;
    QTest::newRow("Latin-1 ä then a letter") << QByteArray("\xE4x") << false;
    // C0 and C1 could only begin two-byte forms of characters that fit into one byte, so they are
    // refused even though a proper continuation byte follows.
    QTest::newRow("C0 80 (no lead byte)") << QByteArray("\xC0\x80", 2) << false;
    QTest::newRow("C1 BF") << QByteArray("\xC1\xBF") << false;
    // This sequence encodes U+D800, which strict UTF-8 forbids, yet the expected result is true. A
    // true result therefore does not promise that a strict decoder accepts the bytes.
    QTest::newRow("ED A0 80 (surrogate, not looked at)") << QByteArray("\xED\xA0\x80") << true;
    // The lead byte E2 asks for two continuation bytes. The payload bits 2, 02 and 2C join to
    // 20AC, the euro sign; the next row has the same lead but ends one byte short.
    QTest::newRow("euro E2 82 AC") << QByteArray("\xE2\x82\xAC") << true;
    QTest::newRow("three-byte form cut") << QByteArray("ab\xE2\x82") << false;
    QTest::newRow("four bytes F0 9F 98 80") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << false;
    QTest::newRow("continuation without lead") << QByteArray("a\x80") << false;
    QTest::newRow("second byte no continuation") << QByteArray("\xC3\x41") << false;
    // The length is given because the constructor for plain C strings would stop at the zero and
    // leave only the letter a.
    QTest::newRow("zero byte") << QByteArray("a\0b", 3) << true;
}

void TestTzZeichensatz::validUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, gueltig);
    QCOMPARE(Tz::isValidUtf8(bytes), gueltig);
}

QTEST_GUILESS_MAIN(TestTzZeichensatz)

#include "tst_tzzeichensatz.moc"
