/*
 * Checks the text codecs of Tz: bytes to base64, gzip or hex text and back, hex with shifted
 * bytes, MD5 digests, envelope ids and scrambled passwords. Fixed encodings are compared with
 * literal texts and then sent through round trips. Scrambling gives varying results for the same
 * input, so those tests check properties and repeat the call many times. Envelope ids depend on
 * the day, so their tests freeze TzClock and must reset it, because that setting outlasts the test
 * function. Bad input is expected to give an empty result, not an error.
 */
#include "utils/tzcodecs.h"

#include "utils/tzclock.h"

#include <QDate>
#include <QRandomGenerator>
#include <QtTest>

class TestTzCodecs : public QObject
{
    Q_OBJECT

private slots:
    void byteArrayToString_data();
    void byteArrayToString();
    void stringToByteArray_data();
    void stringToByteArray();
    void roundTripAllKinds_data();
    void roundTripAllKinds();
    void lineBreaks_data();
    void lineBreaks();
    void hexOffset_data();
    void hexOffset();
    void md5_data();
    void md5();
    void envelopeIds_data();
    void envelopeIds();
    void madeEnvelopeIdsPass();
    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambledTextIsDisguised();
    void unscrambleRejectsDamage_data();
    void unscrambleRejectsDamage();
    void alteredScrambleIsAlmostAlwaysRejected();
    void storedPasswords_data();
    void storedPasswords();
};

namespace {

// Builds an id apart from makeEnvelopeId, for a chosen number and day of the month: the number,
// followed by number times day times the factor. For 123 on the 21st the second part is 2583 times
// the factor. n needs three digits, because the ids are split after the third character.
QString idFuer(int n, int tag)
{
    // The cast comes first so that the whole product is computed in 64 bits.
    return QString::number(n) + QString::number(qint64(n) * tag * Tz::EnvelopeIdFaktor);
}

} // namespace

void TestTzCodecs::byteArrayToString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("text");
    // Standard base64 would be "AQI="; the padding is left off.
    QTest::newRow("base64 of two bytes, no padding") << QByteArray("\x01\x02") << 0 << QStringLiteral("AQI");
    QTest::newRow("base64 of three bytes") << QByteArray("abc") << 0 << QStringLiteral("YWJj");
    QTest::newRow("base64 uses + and /") << QByteArray("\xfb\xff") << 0 << QStringLiteral("+/8");
    // The length is given because the first byte is zero and would otherwise end the literal.
    QTest::newRow("hex lower case") << QByteArray("\x00\x7f\x80\xff", 4) << 2 << QStringLiteral("007f80ff");
    QTest::newRow("empty base64") << QByteArray() << 0 << QString();
    // Kinds run from 0 to 2: base64, gzip, hex. Values outside give an empty text.
    QTest::newRow("unknown kind") << QByteArray("abc") << 3 << QString();
    QTest::newRow("negative kind") << QByteArray("abc") << -1 << QString();
}

void TestTzCodecs::byteArrayToString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, art);
    QFETCH(QString, text);
    QCOMPARE(Tz::byteArrayToString(bytes, art), text);
}

void TestTzCodecs::stringToByteArray_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("art");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("base64 without padding") << QStringLiteral("AQI") << 0 << QByteArray("\x01\x02");
    QTest::newRow("base64 with padding") << QStringLiteral("AQI=") << 0 << QByteArray("\x01\x02");
    QTest::newRow("base64 broken by lines and blanks") << QStringLiteral(" YW\nJj\r\n YW Jj \n") << 0
                                                       << QByteArray("abcabc");
    QTest::newRow("hex") << QStringLiteral("007f80ff") << 2 << QByteArray("\x00\x7f\x80\xff", 4);
    QTest::newRow("hex upper case") << QStringLiteral("00 7F\n80FF") << 2 << QByteArray("\x00\x7f\x80\xff", 4);
    // An odd length spoils the whole hex text, while hexOffsetToByteArray below just drops the
    // last character.
    QTest::newRow("hex of odd length") << QStringLiteral("007f8") << 2 << QByteArray();
    // The good pair "00" in front is not kept: one bad pair empties the result.
    QTest::newRow("hex with a bad pair") << QStringLiteral("007g80ff") << 2 << QByteArray();
    // A general number parser would read "+f" as 15, so the sign has to be refused separately.
    QTest::newRow("hex with a sign") << QStringLiteral("+f") << 2 << QByteArray();
    QTest::newRow("unknown kind") << QStringLiteral("AQI") << 5 << QByteArray();
    // What cannot be unpacked gives nothing, not the raw bytes.
    QTest::newRow("gzip kind of garbage") << QStringLiteral("AQI") << 1 << QByteArray();
}

void TestTzCodecs::stringToByteArray()
{
    QFETCH(QString, text);
    QFETCH(int, art);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Tz::stringToByteArray(text, art), bytes);
}

void TestTzCodecs::roundTripAllKinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator gen(17);
    QByteArray zufall(70000, Qt::Uninitialized);
    for (char &c : zufall)
        c = char(gen.bounded(256));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one zero byte") << QByteArray(1, '\0');
    // The length 16 is needed because of the zero bytes inside the literal.
    QTest::newRow("PNG-like header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("random, longer than one gzip chunk") << zufall;
    QTest::newRow("text") << QStringLiteral("Kunde 4711 – Größe ÄÖÜ").toUtf8().repeated(300);
}

void TestTzCodecs::roundTripAllKinds()
{
    QFETCH(QByteArray, bytes);
    // The kinds 0, 1 and 2 each have to restore the bytes exactly, from one line as well as from
    // wrapped text.
    for (int art : {0, 1, 2}) {
        const QString text = Tz::byteArrayToString(bytes, art);
        QVERIFY(!text.contains(QLatin1Char('=')));
        QVERIFY2(Tz::stringToByteArray(text, art) == bytes, qPrintable(QString::number(art)));
        // Broken into lines and surrounded, as stored in settings files.
        const QString zeilen = Tz::byteArrayToString(bytes, art, 76, true);
        QVERIFY(Tz::stringToByteArray(zeilen, art) == bytes);
    }
    // Random bytes do not compress, so this only limits the growth of the gzip form. Short inputs
    // are left out because the fixed gzip header would outweigh them.
    if (bytes.size() > 1000)
        QVERIFY(Tz::byteArrayToString(bytes, 1).size() < Tz::byteArrayToString(bytes, 0).size() * 2);
}

void TestTzCodecs::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<bool>("umschliessen");
    QTest::addColumn<QString>("text");
    // Ten hex characters; later lines are one shorter since the breaks count.
    const QByteArray fuenf("\x01\x23\x45\x67\x89");
    // Breaks go to positions 4 and 8 of the growing text. The first break itself takes position 4,
    // so only "456" fits before the next one.
    QTest::newRow("4, plain") << fuenf << 4 << false << QStringLiteral("0123\n456\n789");
    QTest::newRow("4, surrounded") << fuenf << 4 << true << QStringLiteral("\n0123\n456\n789\n");
    // A text that just fills the line gets no break at its end.
    QTest::newRow("length of the text") << fuenf << 10 << false << QStringLiteral("0123456789");
    QTest::newRow("one longer, surrounded") << fuenf << 11 << true << QStringLiteral("\n0123456789\n");
    // Without a line length the text stays untouched, and the flag for surrounding it has no
    // effect.
    QTest::newRow("no line length, surround ignored") << fuenf << 0 << true << QStringLiteral("0123456789");
    // One character less would leave later lines empty, so with length 1 each character gets its
    // own line.
    QTest::newRow("1") << QByteArray("\xab\xcd") << 1 << false << QStringLiteral("a\nb\nc\nd");
    // Surrounding an empty text gives a single break, not one on either side.
    QTest::newRow("empty, surrounded") << QByteArray() << 4 << true << QStringLiteral("\n");
}

void TestTzCodecs::lineBreaks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, laenge);
    QFETCH(bool, umschliessen);
    QFETCH(QString, text);
    QCOMPARE(Tz::byteArrayToString(bytes, 2, laenge, umschliessen), text);
}

void TestTzCodecs::hexOffset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Each byte is moved by 0x80, wrapping at 256, before it is written as hex: 00 becomes 80, 7f
    // becomes ff, 80 becomes 00 and ff becomes 7f.
    QTest::newRow("the four corners") << QByteArray("\x00\x7f\x80\xff", 4) << QStringLiteral("80ff007f");
    // "A" is 41 and becomes c1, "b" is 62 and becomes e2.
    QTest::newRow("text") << QByteArray("Ab") << QStringLiteral("c1e2");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestTzCodecs::hexOffset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Tz::byteArrayToHexOffset(bytes), text);
    QCOMPARE(Tz::hexOffsetToByteArray(text), bytes);
    QCOMPARE(Tz::hexOffsetToByteArray(text.toUpper()), bytes);
    // A last odd character is ignored; a bad pair empties everything.
    QCOMPARE(Tz::hexOffsetToByteArray(text + QLatin1Char('8')), bytes);
    QCOMPARE(Tz::hexOffsetToByteArray(text + QStringLiteral("zz")), QByteArray());
}

void TestTzCodecs::md5_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QString() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    // The UTF-8 bytes count: "ä" is C3 A4.
    QTest::newRow("umlaut as UTF-8") << QStringLiteral("ä") << QStringLiteral("8419b71c87a225a2c70b50486fbee545");
}

void TestTzCodecs::md5()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(Tz::getMd5(text), digest);
    QCOMPARE(Tz::getMd5(text, true), digest.toUpper());
}

// An id holds the day of the month it was made on and passes on that day and on the days next to
// it. The month is not part of it.
void TestTzCodecs::envelopeIds_data()
{
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("gueltig");
    const QDate tag(2026, 10, 21);
    QTest::newRow("today") << tag << idFuer(123, 21) << true;
    QTest::newRow("tomorrow") << tag << idFuer(999, 22) << true;
    QTest::newRow("yesterday") << tag << idFuer(100, 20) << true;
    // The 23rd is two days from the 21st and just outside the range.
    QTest::newRow("two days ahead") << tag << idFuer(456, 23) << false;
    QTest::newRow("two days back") << tag << idFuer(456, 19) << false;
    // The neighbouring days come from the calendar: the day before 1 February is the 31st.
    // Counting 1 - 1 would give day 0 and refuse the id.
    QTest::newRow("made on the 31st, read on the 1st") << QDate(2027, 2, 1) << idFuer(321, 31) << true;
    QTest::newRow("made on the 1st, read on the 31st") << QDate(2026, 12, 31) << idFuer(321, 1) << true;
    // Zero times any day is zero, so 147 cannot belong to the number 000.
    QTest::newRow("zeros in front") << tag << QStringLiteral("000") + QString::number(7 * 21) << false;
    QTest::newRow("three characters only") << tag << QStringLiteral("123") << false;
    QTest::newRow("letters") << tag << QStringLiteral("12a345") << false;
    QTest::newRow("empty") << tag << QString() << false;
    // Zero is a multiple of everything, so a mere test for divisibility would let this pass.
    QTest::newRow("product zero") << tag << QStringLiteral("1230") << false;
    // Reading the second part as a signed number succeeds, so negative values must be refused
    // explicitly.
    QTest::newRow("negative product") << tag << QStringLiteral("123-18081") << false;
}

void TestTzCodecs::envelopeIds()
{
    QFETCH(QDate, heute);
    QFETCH(QString, id);
    QFETCH(bool, gueltig);
    TzClock::setJetzt(QDateTime(heute, QTime(12, 0)));
    const bool ergebnis = Tz::checkEnvelopeId(id);
    // Reset before the comparison, because a failing QCOMPARE leaves the function and the clock
    // would stay frozen for later tests.
    TzClock::reset();
    QCOMPARE(ergebnis, gueltig);
}

void TestTzCodecs::madeEnvelopeIdsPass()
{
    // Made late on one day, checked on the next, and not two days later.
    TzClock::setJetzt(QDateTime(QDate(2026, 10, 31), QTime(23, 59)));
    QStringList ids;
    // Repeated because the number in front varies; the checks below cover its range and the
    // product.
    for (int i = 0; i < 500; ++i) {
        const QString id = Tz::makeEnvelopeId();
        const int n = id.left(3).toInt();
        // Exactly three digits are needed, otherwise the split after the third character would cut
        // the id wrongly.
        QVERIFY(n >= 100 && n <= 999);
        QCOMPARE(id.mid(3).toLongLong(), qint64(n) * 31 * Tz::EnvelopeIdFaktor);
        QVERIFY(Tz::checkEnvelopeId(id));
        ids << id;
    }
    // Only two minutes later, but the calendar day has changed from the 31st to the 1st.
    TzClock::setJetzt(QDateTime(QDate(2026, 11, 1), QTime(0, 1)));
    for (const QString &id : ids)
        QVERIFY(Tz::checkEnvelopeId(id));
    // On the 2nd the day before is the 1st, so ids of the 31st have run out.
    TzClock::setJetzt(QDateTime(QDate(2026, 11, 2), QTime(0, 1)));
    for (const QString &id : ids)
        QVERIFY(!Tz::checkEnvelopeId(id));
    TzClock::reset();
}

void TestTzCodecs::scrambleRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("password") << QStringLiteral("Geheim123!");
    QTest::newRow("umlauts and euro") << QStringLiteral("Überweisung äöüß €");
    QTest::newRow("one character") << QStringLiteral("x");
    QTest::newRow("long") << QStringLiteral("0123456789abcdef").repeated(40);
    QTest::newRow("Latin-1 range above ASCII") << QStringLiteral("\u00ff\u00a7");
}

void TestTzCodecs::scrambleRoundTrip()
{
    QFETCH(QString, text);
    // The outcome differs from call to call, so a single round trip would prove little.
    for (int i = 0; i < 50; ++i) {
        const QString verwuerfelt = Tz::scrambleText(text);
        QVERIFY(verwuerfelt.size() % 2 == 0);
        // Two characters stand for one byte, and at least one byte is added to the UTF-8 text. An
        // empty text therefore still gives two characters or more.
        QVERIFY(verwuerfelt.size() >= 2 * (text.toUtf8().size() + 1));
        QCOMPARE(Tz::unscrambleText(verwuerfelt), text);
        // The tag in front is optional when reading.
        QCOMPARE(Tz::unscrambleText(QStringLiteral("NEW75ENC") + verwuerfelt), text);
    }
}

void TestTzCodecs::scrambledTextIsDisguised()
{
    const QString text = QStringLiteral("Passwort");
    QSet<QString> formen;
    for (int i = 0; i < 20; ++i) {
        const QString v = Tz::scrambleText(text);
        QVERIFY(!v.contains(text, Qt::CaseInsensitive));
        for (QChar c : v)
            QVERIFY(c.isDigit() || (c.unicode() < 128 && c.isLetter()));
        formen.insert(v);
    }
    // The same text must come out in different forms; up to four repeats among the 20 are
    // tolerated.
    QVERIFY(formen.size() > 15);
}

void TestTzCodecs::unscrambleRejectsDamage_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("tag only") << QStringLiteral("NEW75ENC");
    QTest::newRow("odd length") << Tz::scrambleText(QStringLiteral("abc")) + QLatin1Char('1');
    QTest::newRow("not base 36") << QStringLiteral("a!b?");
    // "zz" is 35 * 36 + 35 = 1295 in base 36, far more than a byte can hold.
    QTest::newRow("value beyond the flag") << QStringLiteral("zz00");
    // The tag is matched with its case. In lower case it is not removed, and the text is refused
    // although it consists of base 36 digits.
    QTest::newRow("tag in lower case") << QStringLiteral("new75enc") + Tz::scrambleText(QStringLiteral("abc"));
}

void TestTzCodecs::unscrambleRejectsDamage()
{
    QFETCH(QString, text);
    QCOMPARE(Tz::unscrambleText(text), QString());
}

// Replaces one pair of characters per round and counts how often the damage goes unnoticed. The
// seed fixes only the numbers drawn here; the scrambled text still varies, hence a limit instead
// of an exact count.
void TestTzCodecs::alteredScrambleIsAlmostAlwaysRejected()
{
    QRandomGenerator gen(4711);
    int angenommen = 0;
    const int versuche = 2000;
    for (int i = 0; i < versuche; ++i) {
        QString v = Tz::scrambleText(QStringLiteral("Kennwort-%1").arg(i));
        const int paar = int(gen.bounded(v.size() / 2));
        const int neu = int(gen.bounded(256));
        // Lowered because QString::number writes base 36 in lower case; otherwise an equal pair
        // could look changed.
        const QString alt = v.mid(paar * 2, 2).toLower();
        // Pads to a full pair so that the length stays even: 5 becomes "05", 255 becomes "73".
        QString ersatz = QString::number(neu, 36).rightJustified(2, QLatin1Char('0'));
        // The same pair again is no damage, and accepting it would be right.
        if (ersatz == alt)
            continue;
        v.replace(paar * 2, 2, ersatz);
        if (!Tz::unscrambleText(v).isEmpty())
            ++angenommen;
    }
    // At most 99 of the 2000 rounds may be accepted, just under five percent.
    QVERIFY2(angenommen < versuche / 20, qPrintable(QString::number(angenommen)));
}

void TestTzCodecs::storedPasswords_data()
{
    QTest::addColumn<QString>("passwort");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("geheim");
    QTest::newRow("umlauts and blanks") << QStringLiteral(" Grüße 42 ");
}

void TestTzCodecs::storedPasswords()
{
    QFETCH(QString, passwort);
    const QString gespeichert = Tz::scramblePasswort(passwort);
    QCOMPARE(Tz::unscramblePasswort(gespeichert), passwort);
    // An empty password is stored as an empty text without the tag, although scrambleText itself
    // makes a non-empty text from it.
    if (passwort.isEmpty()) {
        QVERIFY(gespeichert.isEmpty());
        QVERIFY(!Tz::isScrambledPasswort(gespeichert));
        return;
    }
    // The tag tells a scrambled password from clear text, so it must stand at the very front.
    QVERIFY(gespeichert.startsWith(QLatin1String("NEW75ENC")));
    QVERIFY(Tz::isScrambledPasswort(gespeichert));
    QVERIFY(!gespeichert.contains(passwort.trimmed(), Qt::CaseInsensitive));
    // A clear text of an older version comes back as it is.
    QVERIFY(!Tz::isScrambledPasswort(passwort));
    // Without the tag the text is passed through unchanged, whereas unscrambleText gives an empty
    // result for what it cannot read.
    QCOMPARE(Tz::unscramblePasswort(passwort), passwort);
}

QTEST_GUILESS_MAIN(TestTzCodecs)

#include "tst_tzcodecs.moc"
