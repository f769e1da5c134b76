/*
 * Exercises the Tz compression helpers at three levels: plain gzip streams, the program's own
 * block-packed format, and the export and import that wrap that format in file dialogs. Input
 * comes from reproducible generators, so expected bytes can be rebuilt instead of stored, and gzip
 * output is also checked against the system's gzip in both directions. Packing and unpacking run
 * in memory through small wrappers around QBuffer. The export and import tests install global
 * dialog hooks first, because these answer the file question and record the boxes shown. Damaged,
 * oversized and unwritable cases check that a failure is reported, leaves no temporary file and
 * keeps memory within a bound.
 */
#include "tests/support/grenzentest.h"
#include "tests/support/schreibgrenzen.h"
#include "utils/tzcompression.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The same seed gives the same bytes, so a failing row can be repeated. The loop writes each byte,
// which is why the array may start uninitialized. Such data hardly compresses and so keeps the
// packed size close to the input size.
QByteArray zufallsBytes(int anzahl, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(anzahl, Qt::Uninitialized);
    for (int i = 0; i < anzahl; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

// Text that compresses well but is not trivially repetitive.
QByteArray textBytes(int anzahl)
{
    // Lines are appended until the size is reached, then the surplus is cut. The cut may fall
    // inside the two-byte UTF-8 form of "ä", so treat the result as bytes, not as text. A shorter
    // result is always the beginning of a longer one.
    QByteArray b;
    int i = 0;
    while (b.size() < anzahl) {
        b += QStringLiteral("Zeile %1: Bremsbeläge vorne, Menge %2\n").arg(i).arg(i % 17).toUtf8();
        ++i;
    }
    b.truncate(anzahl);
    return b;
}

// Runs the system gzip with the given arguments on stdin; fails the test when
// it does not end normally.
QByteArray systemGzip(const QStringList &argumente, const QByteArray &eingabe, const QString &verzeichnis = QString())
{
    // A failure is handed back as message text in place of the output. It becomes a failed test
    // only because the caller compares the result or checks its first bytes, so a new caller has
    // to do the same.
    QProcess p;
    if (!verzeichnis.isEmpty())
        p.setWorkingDirectory(verzeichnis);
    p.start(QStringLiteral("/bin/gzip"), argumente);
    if (!p.waitForStarted(30000))
        return QByteArray("gzip did not start");
    p.write(eingabe);
    // gzip reading from stdin works until end of input. Without closing the channel it would keep
    // waiting, and the call below would run into its 60 second limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray("gzip failed: ") + p.readAllStandardError();
    return p.readAllStandardOutput();
}

// Both buffers are passed in unopened, so opening them is left to packDatei. The target's contents
// are returned even after a failure; a caller that cares must pass ok.
QByteArray packe(const QByteArray &daten, bool *ok = nullptr)
{
    QBuffer quelle;
    quelle.setData(daten);
    QBuffer ziel;
    const bool erfolg = Tz::packDatei(&quelle, &ziel);
    if (ok)
        *ok = erfolg;
    return ziel.data();
}

// The output is overwritten with whatever reached the target, also when unpacking fails, so only
// the return value tells whether it is complete.
bool entpacke(const QByteArray &gepackt, QByteArray &daten)
{
    QBuffer quelle;
    quelle.setData(gepackt);
    QBuffer ziel;
    const bool ok = Tz::unpackDatei(&quelle, &ziel);
    daten = ziel.data();
    return ok;
}

// The buffer writes straight into b, so nothing has to be flushed before b is returned. Example:
// 0x01020304 becomes the bytes 01 02 03 04.
QByteArray be32(quint32 v)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    Tz::writeUInt32BE(&buf, v);
    return b;
}

// Answers the library's dialogs for one test and records the boxes shown.
struct Dialoge
{
    // Stays null unless a test sets it, and a null answer stands for a cancelled file dialog.
    QString dateiAntwort;
    QList<TzMeldung::DateiDialog> dateiFragen;
    QList<TzMeldung::Box> boxen;

    Dialoge()
    {
        // Both hooks capture this, so the object must stay at its address while they are
        // installed. The hooks are shared by the whole process: a second instance alive at the
        // same time would replace the first one's hooks.
        TzMeldung::setDateiHook([this](const TzMeldung::DateiDialog &d) {
            dateiFragen << d;
            return dateiAntwort;
        });
        TzMeldung::setBoxHook([this](const TzMeldung::Box &b) {
            boxen << b;
            return 0;
        });
    }
    ~Dialoge()
    {
        // Empty hooks replace the ones that point into this object; otherwise a later dialog would
        // call into a destroyed instance.
        TzMeldung::setDateiHook({});
        TzMeldung::setBoxHook({});
    }
};

// Tests expect this list to be empty after an export or import, whether it succeeded or not. A
// foreign *.tmp file in the same folder would therefore make them fail too.
QStringList tempDateien()
{
    return Tz::getTempDir().entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

} // namespace

// Qt Test calls the private slots in the order declared, and runs a slot once per row of the _data
// slot that shares its name. No state is kept in the class, so each test builds what it needs. The
// .moc include at the end is needed because the class is declared in a .cpp file.
class TestTzCompression : public QObject
{
    Q_OBJECT

private slots:
    void gzipRoundTrip_data();
    void gzipRoundTrip();
    void systemGzipReadsOurs_data();
    void systemGzipReadsOurs();
    void weReadSystemGzip_data();
    void weReadSystemGzip();
    void gzipNameReachesTheHeader();
    void gunzipDamagedInput_data();
    void gunzipDamagedInput();
    void gunzipStopsAfterFirstMember();
    void gunzipWhateverTheTrailerStates_data();
    void gunzipWhateverTheTrailerStates();
    void gunzipStopsAtItsBound_data();
    void gunzipStopsAtItsBound();

    void packedRoundTrip_data();
    void packedRoundTrip();
    void packedLayout();
    void unpackRejectsDamage_data();
    void unpackRejectsDamage();
    void packFailsOnUnwritableTarget();
    void isPackedDatei_data();
    void isPackedDatei();
    void uint32BigEndian();

    void exportAndImport_data();
    void exportAndImport();
    void exportCancelledOrFailing();
    void schreibfehlerWerdenGemeldet_data();
    void schreibfehlerWerdenGemeldet();
    void importRejectsForeignFile();
    void importCancelled();
    void importRefusesWhatUnpacksPastItsBound_data();
    void importRefusesWhatUnpacksPastItsBound();

    void randomHexString();
};

void TestTzCompression::gzipRoundTrip_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<int>("level");
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("one byte") << QByteArray("x") << -1;
    QTest::newRow("text, level 9") << textBytes(5000) << 9;
    QTest::newRow("text, level 0 (stored)") << textBytes(100000) << 0;
    QTest::newRow("random over several chunks") << zufallsBytes(200000, 1) << -1;
    // Levels outside the range, 42 here and -7 in the next row, must still give a readable stream
    // and not an error.
    QTest::newRow("level above 9") << textBytes(70000) << 42;
    QTest::newRow("level below 0") << zufallsBytes(40000, 2) << -7;
}

void TestTzCompression::gzipRoundTrip()
{
    QFETCH(QByteArray, daten);
    QFETCH(int, level);
    // Starting with old contents shows that gzip replaces the output instead of appending to it;
    // zurueck below does the same for gunzip.
    QByteArray gepackt("old contents");
    QVERIFY(Tz::gzip(daten, gepackt, level));
    // Empty input gives empty output, not a gzip stream without data. gunzip has to accept that
    // empty input again for the round trip to close.
    QCOMPARE(gepackt.isEmpty(), daten.isEmpty());
    QByteArray zurueck("old contents");
    QVERIFY(Tz::gunzip(gepackt, zurueck));
    QCOMPARE(zurueck, daten);
}

// There is no empty row here: Tz::gzip makes no stream from empty input, so the header check in
// the test could not hold.
void TestTzCompression::systemGzipReadsOurs_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<int>("level");
    QTest::newRow("text") << textBytes(3000) << -1;
    QTest::newRow("random, several chunks") << zufallsBytes(150000, 3) << 6;
    QTest::newRow("large text, fastest") << textBytes(1000000) << 1;
}

void TestTzCompression::systemGzipReadsOurs()
{
    QFETCH(QByteArray, daten);
    QFETCH(int, level);
    QByteArray gepackt;
    QVERIFY(Tz::gzip(daten, gepackt, level));
    // 1f 8b is the gzip magic and 08 names deflate as the method.
    QVERIFY(gepackt.startsWith("\x1f\x8b\x08"));
    const QByteArray entpackt = systemGzip({QStringLiteral("-dc")}, gepackt);
    // Sizes are compared first because a mismatch then prints two short numbers; the contents
    // follow as a plain yes or no.
    QCOMPARE(entpackt.size(), daten.size());
    QVERIFY(entpackt == daten);
}

void TestTzCompression::weReadSystemGzip_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QString>("level");
    QTest::newRow("text, best") << textBytes(50000) << QStringLiteral("-9");
    QTest::newRow("random, fast") << zufallsBytes(120000, 4) << QStringLiteral("-1");
    // The explicit length is needed, as a zero byte alone would otherwise read as an empty string.
    QTest::newRow("one byte") << QByteArray("\0", 1) << QStringLiteral("-6");
}

void TestTzCompression::weReadSystemGzip()
{
    QFETCH(QByteArray, daten);
    QFETCH(QString, level);
    const QByteArray gepackt = systemGzip({QStringLiteral("-c"), level}, daten);
    // If gzip did not run, gepackt holds the error text from systemGzip, and it is shown here as
    // the reason.
    QVERIFY2(gepackt.startsWith("\x1f\x8b"), gepackt.constData());
    QByteArray entpackt;
    QVERIFY(Tz::gunzip(gepackt, entpackt));
    QVERIFY(entpackt == daten);
}

void TestTzCompression::gzipNameReachesTheHeader()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray daten = textBytes(2000);
    QByteArray gepackt;
    QVERIFY(Tz::gzip(daten, gepackt, -1, QStringLiteral("bestellung.xml")));
    QCOMPARE(quint8(gepackt.at(3)) & 0x08, 0x08); // FNAME flag
    QFile f(dir.filePath(QStringLiteral("x.gz")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(gepackt);
    // The file has to be closed before gzip runs, so that the buffered bytes are on disk for the
    // other process.
    f.close();
    // gzip -N restores the name stored in the header.
    QCOMPARE(systemGzip({QStringLiteral("-dN"), QStringLiteral("x.gz")}, QByteArray(), dir.path()), QByteArray());
    QFile ergebnis(dir.filePath(QStringLiteral("bestellung.xml")));
    QVERIFY(ergebnis.open(QIODevice::ReadOnly));
    QVERIFY(ergebnis.readAll() == daten);

    // Without a name the flag byte is 0, so the header carries no optional field and the deflate
    // data starts right after its 10 fixed bytes.
    QByteArray ohneName;
    QVERIFY(Tz::gzip(daten, ohneName));
    QCOMPARE(quint8(ohneName.at(3)), quint8(0));
}

void TestTzCompression::gunzipDamagedInput_data()
{
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<QByteArray>("erwartetAnfang");
    const QByteArray daten = textBytes(400000);
    QByteArray gepackt;
    Tz::gzip(daten, gepackt);
    QTest::newRow("cut in the middle") << gepackt.left(gepackt.size() / 2) << daten;
    QTest::newRow("no gzip at all") << QByteArray("kein gzip, nur Text") << QByteArray();
    // With a 10-byte header, bytes 20 and 21 lie near the start of the deflate data. The expected
    // beginning is empty, so no output at all may be left for this row.
    QByteArray kaputt = gepackt;
    kaputt[20] = char(~quint8(kaputt[20]));
    kaputt[21] = char(~quint8(kaputt[21]));
    QTest::newRow("damaged deflate data") << kaputt << QByteArray();
    QByteArray pruefsumme = gepackt;
    // The last 8 bytes are the CRC-32 followed by the size, 4 bytes each. Size minus 6 is thus the
    // third byte of the checksum: the data still inflates in full and only the final check can
    // fail.
    pruefsumme[pruefsumme.size() - 6] = char(~quint8(pruefsumme[pruefsumme.size() - 6]));
    QTest::newRow("wrong checksum") << pruefsumme << daten;
}

void TestTzCompression::gunzipDamagedInput()
{
    QFETCH(QByteArray, eingabe);
    QFETCH(QByteArray, erwartetAnfang);
    QByteArray ausgabe;
    QVERIFY(!Tz::gunzip(eingabe, ausgabe));
    // What was inflated before the fault is kept, and it is the true beginning.
    QVERIFY(erwartetAnfang.startsWith(ausgabe));
    // An empty output would pass the check above for any row. Here some data must have been
    // inflated, but not all of it.
    if (QByteArray(QTest::currentDataTag()) == "cut in the middle")
        QVERIFY(ausgabe.size() > 0 && ausgabe.size() < erwartetAnfang.size());
}

void TestTzCompression::gunzipStopsAfterFirstMember()
{
    QByteArray a;
    QByteArray b;
    QVERIFY(Tz::gzip(QByteArray("erstes Mitglied"), a));
    QVERIFY(Tz::gzip(QByteArray("zweites Mitglied"), b));
    QByteArray ausgabe;
    QVERIFY(Tz::gunzip(a + b, ausgabe));
    QCOMPARE(ausgabe, QByteArray("erstes Mitglied"));
    // ausgabe still holds the first member's text, so this also shows that empty input succeeds
    // and clears the old output.
    QVERIFY(Tz::gunzip(QByteArray(), ausgabe));
    QCOMPARE(ausgabe, QByteArray());
}

// The size a member's trailer states is only a hint for the output's room:
// a trailer that states more or less than the member holds (data or a
// second member after it) gives the same output, and no room is kept.
void TestTzCompression::gunzipWhateverTheTrailerStates_data()
{
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<QByteArray>("erwartet");
    const QByteArray daten = textBytes(300000);
    QByteArray gepackt;
    Tz::gzip(daten, gepackt);
    QByteArray klein;
    Tz::gzip(QByteArray("klein"), klein);
    QTest::newRow("as stated") << gepackt << daten;
    // The last 4 bytes of the input are read as a little-endian size, so appended bytes take the
    // place of the real one: ff ff ff 7f states 2147483647, and 00 00 08 00 in the next row states
    // 524288, against 300000 real bytes.
    QTest::newRow("states far more") << gepackt + QByteArray("\xff\xff\xff\x7f", 4) << daten;
    QTest::newRow("states a little more") << gepackt + QByteArray("\x00\x00\x08\x00", 4) << daten;
    // The second member's own trailer comes last and states 5 bytes, while the output must still
    // be the 300000 bytes of the first member.
    QTest::newRow("states less") << gepackt + klein << daten;
    QTest::newRow("states nothing") << gepackt + QByteArray(4, '\0') << daten;
}

void TestTzCompression::gunzipWhateverTheTrailerStates()
{
    QFETCH(QByteArray, eingabe);
    QFETCH(QByteArray, erwartet);
    QByteArray ausgabe;
    QVERIFY(Tz::gunzip(eingabe, ausgabe));
    QCOMPARE(ausgabe, erwartet);
    // Spare room may be 32 KiB at most. Keeping the 524288 bytes of the "a little more" row would
    // leave 224288 unused and fail here.
    QVERIFY2(ausgabe.capacity() - ausgabe.size() <= 32768, qPrintable(QString::number(ausgabe.capacity())));
}

// What an answer inflates to has a bound, whatever its stream or trailer
// claims: the inflater stops there, gives back what it made and says why,
// and memory never grows past the bound.
void TestTzCompression::gunzipStopsAtItsBound_data()
{
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<qint64>("grenze");
    QTest::addColumn<bool>("angenommen");
    const QByteArray daten = textBytes(1024 * 1024);
    QByteArray gepackt;
    Tz::gzip(daten, gepackt);
    // The bound is inclusive: 1048576 bytes pass with a bound of 1048576 and are refused with
    // 1048575.
    QTest::newRow("exactly at the bound") << gepackt << qint64(daten.size()) << true;
    QTest::newRow("one byte past the bound") << gepackt << qint64(daten.size() - 1) << false;
    // The trailer now states 16 bytes, well under the bound of 524288. The refusal must therefore
    // come from counting the bytes really inflated, not from the stated size.
    QTest::newRow("trailer claims a small size") << gepackt.left(gepackt.size() - 4) + QByteArray("\x10\0\0\0", 4)
                                                 << qint64(daten.size() / 2) << false;
    // 1.5 MB that inflate to 1.5 GB, against the bound of every answer.
    QTest::newRow("a small answer that inflates to 1.5 GB")
        << entpackBombe(qint64(1536) * 1024 * 1024) << Tz::MaxAntwortBytes << false;
}

void TestTzCompression::gunzipStopsAtItsBound()
{
    QFETCH(QByteArray, eingabe);
    QFETCH(qint64, grenze);
    QFETCH(bool, angenommen);
    // The peak must be reset before it is read. Otherwise an earlier, higher peak would hide the
    // growth this call causes.
    QVERIFY2(setzeSpitzenSpeicherZurueck(), "the peak memory cannot be counted anew");
    const qint64 vorher = spitzenSpeicher();
    QByteArray ausgabe;
    // Starts as true so that the accepted row proves gunzip clears it.
    bool zuGross = true;
    QCOMPARE(Tz::gunzip(eingabe, ausgabe, grenze, &zuGross), angenommen);
    QCOMPARE(zuGross, !angenommen);
    if (angenommen)
        QCOMPARE(ausgabe.size(), grenze);
    else
        QCOMPARE(ausgabe, QByteArray());
    // The inflater stopped at the bound: never more than it (and its last
    // piece) came to memory.
    const qint64 zuwachs = spitzenSpeicher() - vorher;
    // The 16 MiB on top of the bound leave room for the last piece and other allocations. Where
    // the peak cannot be counted, kSpeicherZaehlt turns this check off.
    QVERIFY2(!kSpeicherZaehlt || zuwachs <= grenze + 16 * 1024 * 1024,
             qPrintable(QStringLiteral("peak grew by %1 bytes, bound %2").arg(zuwachs).arg(grenze)));
}

// The expected count is the size divided by the block size, rounded up: two and a half blocks give
// 3, and an empty source gives 0.
void TestTzCompression::packedRoundTrip_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<int>("bloecke");
    QTest::newRow("empty source") << QByteArray() << 0;
    QTest::newRow("one byte") << QByteArray("\xff", 1) << 1;
    QTest::newRow("random") << zufallsBytes(70000, 5) << 1;
    QTest::newRow("exactly one block") << textBytes(int(Tz::PackBlockGroesse)) << 1;
    QTest::newRow("one byte more than a block") << textBytes(int(Tz::PackBlockGroesse) + 1) << 2;
    QTest::newRow("two and a half blocks") << textBytes(int(Tz::PackBlockGroesse) * 5 / 2) << 3;
}

void TestTzCompression::packedRoundTrip()
{
    QFETCH(QByteArray, daten);
    QFETCH(int, bloecke);
    bool ok = false;
    const QByteArray gepackt = packe(daten, &ok);
    QVERIFY(ok);
    QCOMPARE(gepackt.left(4), QByteArray("\xBF\x56\x98\xC0"));

    // Walk the blocks: each is one qCompress image of its chunk.
    int pos = 4;
    int gezaehlt = 0;
    QByteArray zusammen;
    while (pos < gepackt.size()) {
        // The length is big-endian and does not count its own 4 bytes. The quint8 casts matter:
        // where char is signed, a byte of 0x80 or more would otherwise extend its sign over the
        // higher bits.
        const quint32 n = (quint32(quint8(gepackt[pos])) << 24) | (quint32(quint8(gepackt[pos + 1])) << 16)
                          | (quint32(quint8(gepackt[pos + 2])) << 8) | quint32(quint8(gepackt[pos + 3]));
        const QByteArray chunk = qUncompress(gepackt.mid(pos + 4, int(n)));
        // Only the last block may be shorter than a full one.
        if (pos + 4 + int(n) < gepackt.size())
            QCOMPARE(chunk.size(), int(Tz::PackBlockGroesse));
        zusammen += chunk;
        pos += 4 + int(n);
        ++gezaehlt;
    }
    // A last length that claims more than is left would carry pos past the end, which mid() alone
    // would not reveal.
    QCOMPARE(pos, gepackt.size());
    QCOMPARE(gezaehlt, bloecke);
    QVERIFY(zusammen == daten);

    QByteArray zurueck("old");
    QVERIFY(entpacke(gepackt, zurueck));
    QCOMPARE(zurueck.size(), daten.size());
    QVERIFY(zurueck == daten);
}

void TestTzCompression::packedLayout()
{
    QCOMPARE(packe(QByteArray()), QByteArray("\xBF\x56\x98\xC0"));

    const QByteArray daten = textBytes(1000);
    // The comparison is byte for byte, so it holds only while packDatei compresses at the same
    // level, -1, as this call.
    const QByteArray block = qCompress(daten, -1);
    QCOMPARE(packe(daten), QByteArray("\xBF\x56\x98\xC0") + be32(quint32(block.size())) + block);

    // A second block of one byte after a full first one.
    const QByteArray gross = textBytes(int(Tz::PackBlockGroesse) + 1);
    const QByteArray gepackt = packe(gross);
    const QByteArray letzter = qCompress(gross.right(1), -1);
    QCOMPARE(gepackt.right(letzter.size() + 4), be32(quint32(letzter.size())) + letzter);
}

void TestTzCompression::unpackRejectsDamage_data()
{
    QTest::addColumn<QByteArray>("gepackt");
    const QByteArray gut = packe(textBytes(100000) + zufallsBytes(50000, 6));
    const QByteArray magic("\xBF\x56\x98\xC0");

    QTest::newRow("wrong magic") << QByteArray("PK\x03\x04") + gut.mid(4);
    QTest::newRow("nothing at all") << QByteArray();
    QTest::newRow("magic cut short") << magic.left(3);
    // Two stray bytes follow a valid block. The end of the file is acceptable only where a new
    // length would start, not inside one.
    QTest::newRow("length cut short") << gut + QByteArray("\x00\x00", 2);
    QTest::newRow("block cut short") << gut.left(gut.size() - 10);
    QByteArray kaputt = gut;
    for (int i = 200; i < 260; ++i)
        kaputt[i] = char(quint8(kaputt[i]) ^ 0x5A);
    QTest::newRow("damaged zlib data") << kaputt;
    QTest::newRow("length beyond the file") << magic + be32(0x7FFFFFF0u) + QByteArray("abcdefgh");
    // A qCompress image begins with 4 bytes for the unpacked size, so a block of 2 bytes cannot
    // even hold that.
    QTest::newRow("length below a chunk header") << magic + be32(2) + QByteArray("ab");
    // mid(4) drops the true unpacked size of 1 and a false one takes its place. The outer block
    // length stays correct, so only the inner claim can cause the refusal.
    const QByteArray riesig = be32(0xFFFFFF00u) + qCompress(QByteArray("x")).mid(4);
    QTest::newRow("chunk length claims 4 GB") << magic + be32(quint32(riesig.size())) + riesig;
    const QByteArray falsch = be32(999) + qCompress(QByteArray("x")).mid(4);
    QTest::newRow("chunk length disagrees") << magic + be32(quint32(falsch.size())) + falsch;
}

void TestTzCompression::unpackRejectsDamage()
{
    QFETCH(QByteArray, gepackt);
    QByteArray daten;
    QVERIFY(!entpacke(gepackt, daten));
}

void TestTzCompression::packFailsOnUnwritableTarget()
{
    QBuffer quelle;
    quelle.setData(textBytes(1000));
    // The folder is missing, so the file cannot be opened. The first call fails on its target, the
    // next two on their source.
    QFile ziel(QStringLiteral("/nonexistent-folder/x.cfgz"));
    QVERIFY(!Tz::packDatei(&quelle, &ziel));
    QFile fehltAuch(QStringLiteral("/nonexistent-folder/y"));
    QBuffer ziel2;
    QVERIFY(!Tz::packDatei(&fehltAuch, &ziel2));
    QVERIFY(!Tz::unpackDatei(&fehltAuch, &ziel2));
}

void TestTzCompression::isPackedDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("gepackt");
    QTest::newRow("packed") << packe(QByteArray("abc")) << true;
    QTest::newRow("magic only") << QByteArray("\xBF\x56\x98\xC0") << true;
    QTest::newRow("three bytes of it") << QByteArray("\xBF\x56\x98") << false;
    QTest::newRow("reversed") << QByteArray("\xC0\x98\x56\xBF") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestTzCompression::isPackedDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, gepackt);
    QBuffer buf;
    buf.setData(inhalt);
    // The buffer is handed over open, and the test below expects isPackedDatei to have closed it,
    // so a caller must reopen the device before reading on.
    buf.open(QIODevice::ReadOnly);
    QCOMPARE(Tz::isPackedDatei(&buf), gepackt);
    QVERIFY(!buf.isOpen());
}

void TestTzCompression::uint32BigEndian()
{
    QCOMPARE(be32(0x01020304u), QByteArray("\x01\x02\x03\x04"));
    QBuffer buf;
    // Six bytes hold one full number and half of another. The first read succeeds, and the second
    // must clear ok instead of returning a number made from two bytes.
    buf.setData(QByteArray("\xBF\x56\x98\xC0\x00\x01", 6));
    buf.open(QIODevice::ReadOnly);
    bool ok = false;
    QCOMPARE(Tz::readUInt32BE(&buf, &ok), 0xBF5698C0u);
    QVERIFY(ok);
    Tz::readUInt32BE(&buf, &ok);
    QVERIFY(!ok);

    QBuffer zu;
    zu.open(QIODevice::ReadOnly);
    QVERIFY(!Tz::writeUInt32BE(&zu, 1));
}

void TestTzCompression::exportAndImport_data()
{
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("geschrieben");
    QTest::newRow("extension added") << QStringLiteral("settings") << QStringLiteral("settings.cfgz");
    QTest::newRow("extension kept") << QStringLiteral("settings.cfgz") << QStringLiteral("settings.cfgz");
    // The extension is compared with regard to case, so ".CFGZ" does not count and ".cfgz" is
    // added after it.
    QTest::newRow("other case gets it again") << QStringLiteral("settings.CFGZ")
                                              << QStringLiteral("settings.CFGZ.cfgz");
}

void TestTzCompression::exportAndImport()
{
    QFETCH(QString, gewaehlt);
    QFETCH(QString, geschrieben);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray daten = textBytes(30000);
    Dialoge dialoge;
    dialoge.dateiAntwort = dir.filePath(gewaehlt);

    QVERIFY(Tz::exportDatei(QStringLiteral("cfgz"), daten));
    QCOMPARE(dialoge.dateiFragen.size(), 1);
    QCOMPARE(dialoge.dateiFragen[0].art, TzMeldung::DateiDialogArt::Speichern);
    QCOMPARE(dialoge.dateiFragen[0].titel, QStringLiteral("Export-Datei wählen"));
    QCOMPARE(dialoge.dateiFragen[0].verzeichnis, QDir::homePath());
    QCOMPARE(dialoge.dateiFragen[0].filter, QStringLiteral("*.cfgz"));
    QCOMPARE(dialoge.boxen.size(), 1);
    QCOMPARE(dialoge.boxen[0].art, TzMeldung::BoxArt::Information);
    QCOMPARE(dialoge.boxen[0].text, QStringLiteral("Die Daten wurden erfolgreich exportiert."));
    QCOMPARE(dialoge.boxen[0].defaultButton, 0);
    QCOMPARE(dialoge.boxen[0].escapeButton, -1);
    // Exactly one file may be in the folder, which also rules out a leftover under the chosen name
    // without its extension.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{geschrieben});
    QVERIFY(tempDateien().isEmpty());

    dialoge.dateiAntwort = dir.filePath(geschrieben);
    bool ok = false;
    QVERIFY(Tz::importDatei(QStringLiteral("cfgz"), &ok) == daten);
    QVERIFY(ok);
    QCOMPARE(dialoge.dateiFragen.size(), 2);
    QCOMPARE(dialoge.dateiFragen[1].art, TzMeldung::DateiDialogArt::Oeffnen);
    QCOMPARE(dialoge.dateiFragen[1].titel, QStringLiteral("Import-Datei wählen"));
    // Still 1, the box from the export: a successful import shows none of its own.
    QCOMPARE(dialoge.boxen.size(), 1);
    QVERIFY(tempDateien().isEmpty());
}

void TestTzCompression::exportCancelledOrFailing()
{
    Dialoge dialoge;
    // No answer is set, so the dialog counts as cancelled. That returns false but shows no box,
    // unlike the real failure below.
    QVERIFY(!Tz::exportDatei(QStringLiteral("bgz"), QByteArray("x")));
    QCOMPARE(dialoge.boxen.size(), 0);

    // The target folder does not exist: packing fails, and says so.
    dialoge.dateiAntwort = QStringLiteral("/nonexistent-folder/daten");
    QVERIFY(!Tz::exportDatei(QStringLiteral("bgz"), QByteArray("x")));
    QCOMPARE(dialoge.boxen.size(), 1);
    QCOMPARE(dialoge.boxen[0].art, TzMeldung::BoxArt::Fehler);
    QCOMPARE(dialoge.boxen[0].text, QStringLiteral("Die Daten konnten nicht exportiert werden."));
    QVERIFY(tempDateien().isEmpty());
}

void TestTzCompression::schreibfehlerWerdenGemeldet_data()
{
    QTest::addColumn<bool>("importieren");
    QTest::addColumn<SchreibGrenzen::Art>("grenze");
    QTest::newRow("export, full disk") << false << SchreibGrenzen::Art::VollePlatte;
    QTest::newRow("export, read-only folder") << false << SchreibGrenzen::Art::SchreibgeschuetzterOrdner;
    QTest::newRow("import, full disk") << true << SchreibGrenzen::Art::VollePlatte;
}

void TestTzCompression::schreibfehlerWerdenGemeldet()
{
    QFETCH(bool, importieren);
    QFETCH(SchreibGrenzen::Art, grenze);
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("daten.cfgz"));
    // Random bytes do not shrink: the packed file is a little larger than
    // the data staged for it, and both stay in the files' write buffers.
    const QByteArray alt = zufallsBytes(3000, 7);
    const QByteArray neu = zufallsBytes(3000, 8);
    Dialoge dialoge;
    dialoge.dateiAntwort = ziel;
    // This export must succeed before the limit applies, as it creates the old file whose survival
    // is checked at the end.
    QVERIFY(Tz::exportDatei(QStringLiteral("cfgz"), alt));
    const QByteArray vorher = packe(alt);
    QCOMPARE(QFileInfo(ziel).size(), qint64(vorher.size()));
    dialoge.boxen.clear();

    QByteArray importiert;
    bool ok = true;
    {
        // The limit is set to hit one particular write. For an import, 1500 bytes are too few for
        // the 3000 to be unpacked. For an export, 3002 bytes hold the 3000 staged ones, but not
        // the packed file, which adds 12 bytes of magic, length and size before any zlib overhead.
        // The enclosing block lifts the limit before the results are read.
        SchreibGrenzen::Grenze sperre(grenze, dir.path(), importieren ? alt.size() / 2 : neu.size() + 2);
        if (!sperre.wirkt())
            QSKIP(qPrintable(sperre.grund()));
        if (importieren)
            importiert = Tz::importDatei(QStringLiteral("cfgz"), &ok);
        else
            Tz::exportDatei(QStringLiteral("cfgz"), neu);
    }
    QCOMPARE(dialoge.boxen.size(), 1);
    QCOMPARE(dialoge.boxen[0].art, TzMeldung::BoxArt::Fehler);
    if (importieren) {
        QVERIFY(!ok);
        QVERIFY(importiert.isEmpty());
    } else if (grenze == SchreibGrenzen::Art::VollePlatte) {
        QCOMPARE(dialoge.boxen[0].text, QStringLiteral("Die Daten konnten nicht exportiert werden."));
    }
    QFile datei(ziel);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // The failed export must leave the earlier file byte for byte as it was, so the target may not
    // be emptied before the new contents are complete.
    QCOMPARE(datei.readAll(), vorher);
    // Hidden files are listed as well, so a partly written file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("daten.cfgz")});
    QVERIFY(tempDateien().isEmpty());
}

void TestTzCompression::importRejectsForeignFile()
{
    QTemporaryDir dir;
    const QByteArray gut = packe(textBytes(5000));
    QByteArray beschaedigt = gut;
    beschaedigt.chop(7);
    // Three kinds of bad input share one message: a foreign header, an empty file, and a packed
    // file that lacks its last 7 bytes and so fails only while its block is read.
    const QList<QByteArray> inhalte{QByteArray("SQLite format 3\0", 16), QByteArray(), beschaedigt};
    for (const QByteArray &inhalt : inhalte) {
        QFile f(dir.filePath(QStringLiteral("fremd.cfgz")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        f.close();
        // A new instance in each pass starts with an empty list of boxes, so the count of 1 below
        // applies to this file alone.
        Dialoge dialoge;
        dialoge.dateiAntwort = f.fileName();
        bool ok = true;
        QVERIFY(Tz::importDatei(QStringLiteral("cfgz"), &ok).isEmpty());
        QVERIFY(!ok);
        QCOMPARE(dialoge.boxen.size(), 1);
        QCOMPARE(dialoge.boxen[0].art, TzMeldung::BoxArt::Fehler);
        QCOMPARE(dialoge.boxen[0].text, QStringLiteral("Die Datei ist keine gültige Importdatei."));
        QVERIFY(tempDateien().isEmpty());
    }
}

void TestTzCompression::importCancelled()
{
    Dialoge dialoge;
    // Starts as true to prove that a cancelled import sets it to false.
    bool ok = true;
    QVERIFY(Tz::importDatei(QStringLiteral("cfgz"), &ok).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(dialoge.boxen.size(), 0);
}

// A packed file of a few hundred kilobytes whose blocks each unpack to the
// most a block holds is refused once the whole would pass the bound of a
// file read back, before the block that would pass it is unpacked: no
// temporary file of gigabytes, memory flat, and words that name the file.
void TestTzCompression::importRefusesWhatUnpacksPastItsBound_data()
{
    QTest::addColumn<int>("bloecke");
    QTest::newRow("22 blocks (271 MB), the last one past the bound") << 22;
    QTest::newRow("1,000 blocks (12 GB)") << 1000;
}

void TestTzCompression::importRefusesWhatUnpacksPastItsBound()
{
    QFETCH(int, bloecke);
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("gross.cfgz"));
    {
        // One compressed block of zeros is written again and again, so even the 1000-block file is
        // cheap to make. The scope ends before the import, which closes the file and writes out
        // its buffered rest.
        const QByteArray block = qCompress(QByteArray(int(Tz::PackBlockGroesse), '\0'), 9);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(Tz::writeUInt32BE(&f, Tz::PackMagic));
        for (int i = 0; i < bloecke; ++i) {
            QVERIFY(Tz::writeUInt32BE(&f, quint32(block.size())));
            QCOMPARE(f.write(block), qint64(block.size()));
        }
    }
    Dialoge dialoge;
    dialoge.dateiAntwort = pfad;
    QVERIFY2(setzeSpitzenSpeicherZurueck(), "the peak memory cannot be counted anew");
    const qint64 vorher = spitzenSpeicher();
    bool ok = true;
    QVERIFY(Tz::importDatei(QStringLiteral("cfgz"), &ok).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(dialoge.boxen.size(), 1);
    QCOMPARE(dialoge.boxen[0].art, TzMeldung::BoxArt::Fehler);
    QCOMPARE(dialoge.boxen[0].text,
             QStringLiteral("Die Datei \"%1\" ist größer als 256,0 MiB und wird deshalb nicht gelesen. Eine mit "
                            "diesem Programm exportierte Datei ist nie so groß.")
                 .arg(QDir::toNativeSeparators(pfad)));
    QVERIFY(tempDateien().isEmpty());
    const qint64 zuwachs = spitzenSpeicher() - vorher;
    // The limit is the same for 22 and 1000 blocks and far below the 256 MiB bound, so it would
    // catch an import that collects the unpacked blocks in memory.
    QVERIFY2(!kSpeicherZaehlt || zuwachs <= 64 * 1024 * 1024, qPrintable(QStringLiteral("peak grew by %1 MiB").arg(zuwachs / 1024 / 1024)));
}

void TestTzCompression::randomHexString()
{
    QCOMPARE(Tz::randomHexString(0), QString());
    QCOMPARE(Tz::randomHexString(-3), QString());
    // Collects each digit seen. With 16000 digits drawn, a missing one would point to a fault in
    // the generator rather than to chance.
    QSet<QChar> gesehen;
    for (int i = 0; i < 2000; ++i) {
        const QString s = Tz::randomHexString(8);
        QCOMPARE(s.size(), 8);
        // The first digit is never 0, so the string keeps its full length as a number. The same
        // rule holds for a single digit, as the last check shows.
        QVERIFY2(!s.startsWith(QLatin1Char('0')), qPrintable(s));
        for (QChar c : s) {
            QVERIFY(QStringLiteral("0123456789ABCDEF").contains(c));
            gesehen.insert(c);
        }
    }
    QCOMPARE(gesehen.size(), 16);
    QCOMPARE(Tz::randomHexString(1).size(), 1);
    QVERIFY(Tz::randomHexString(1) != QStringLiteral("0"));
}

// Runs without a GUI application, so no real dialog can appear; tests that reach one depend on the
// hooks in Dialoge.
QTEST_GUILESS_MAIN(TestTzCompression)

#include "tst_tzcompression.moc"
