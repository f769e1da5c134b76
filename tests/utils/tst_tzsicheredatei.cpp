/*
 * Checks that a write either replaces its target whole or leaves it as it was, with nothing else
 * left in the directory. Content goes in through one call of Tz::writeDateiSicher or through a
 * TzSichereDatei that is opened, written and committed. init() gives every data row a directory of
 * its own; the tests prepare a target, write, then look at the target and at what the directory
 * holds. Failures are provoked with SchreibGrenzen, pipes and /dev/full.
 */
#include "tests/support/schreibgrenzen.h"
#include "utils/tzsicheredatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The marker for a file that cannot be opened keeps a missing target apart from an empty one,
// which the row "leer" expects.
QByteArray inhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void schreibe(const QString &pfad, const QByteArray &bytes)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// stat() follows links, so a link to a pipe reports S_IFIFO; 0 means that nothing could be read
// about the path.
mode_t dateiArt(const QString &pfad)
{
    struct stat info;
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

// How the content reaches the file: all at once, or through a text stream in
// small pieces.
enum Weg { Bytes, Stream };

bool schreibeNeu(const QString &pfad, const QByteArray &neu, Weg weg, QString *fehler)
{
    if (weg == Bytes)
        return Tz::writeDateiSicher(pfad, neu, fehler);
    TzSichereDatei datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *fehler = datei.getFehlerText();
        return false;
    }
    // Every piece gets a line end, also the last: "a\nb" is split in two and arrives as "a\nb\n".
    QTextStream stream(&datei);
    for (const QByteArray &zeile : neu.split('\n'))
        stream << QString::fromLatin1(zeile) << '\n';
    // The stream holds text back in its own buffer, so it must be flushed before its status says
    // anything and before commit(). After a stream error the && skips commit() and the file is
    // dropped uncommitted.
    stream.flush();
    const bool ok = stream.status() == QTextStream::Ok && datei.commit();
    *fehler = datei.getFehlerText();
    return ok;
}

} // namespace

class TestTzSichereDatei : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void schreibtGanz_data();
    void schreibtGanz();
    void fehlschlagLaesstAlteDatei_data();
    void fehlschlagLaesstAlteDatei();
    void sonderDateiBleibt_data();
    void sonderDateiBleibt();
    void verworfenOhneCommit();

private:
    QString pfad(const QString &name) const { return QDir(m_ordner->path()).filePath(name); }
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    // Pipes do not appear, as QDir lists those only with QDir::System.
    QStringList reste() const { return QDir(m_ordner->path()).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<QTemporaryDir> m_ordner;
};

void TestTzSichereDatei::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
}

void TestTzSichereDatei::schreibtGanz_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<int>("weg");
    QTest::addColumn<int>("groesse");
    QTest::newRow("neue Datei") << false << int(Bytes) << 10;
    QTest::newRow("ersetzt alte Datei") << true << int(Bytes) << 10;
    QTest::newRow("groesser als der Puffer") << true << int(Bytes) << 100000;
    QTest::newRow("durch Textstrom") << true << int(Stream) << 100000;
    QTest::newRow("leer") << true << int(Bytes) << 0;
}

void TestTzSichereDatei::schreibtGanz()
{
    QFETCH(bool, vorhanden);
    QFETCH(int, weg);
    QFETCH(int, groesse);
    const QString ziel = pfad(QStringLiteral("ziel.txt"));
    if (vorhanden)
        schreibe(ziel, QByteArray(5000, 'a'));
    // Each line carries its own offset, so a lost or swapped block shows in the comparison. For 10
    // bytes the loop makes "Zeile 0\nZeile 8\n" and the cut leaves "Zeile 0\nZe".
    QByteArray neu;
    while (neu.size() < groesse)
        neu += "Zeile " + QByteArray::number(neu.size()) + '\n';
    neu.truncate(groesse);
    if (weg == Stream && !neu.endsWith('\n'))
        neu += '\n';
    if (weg == Stream)
        neu.chop(1); // the stream adds the line end of the last line itself
    QString fehler;
    QVERIFY2(schreibeNeu(ziel, neu, Weg(weg), &fehler), qPrintable(fehler));
    QVERIFY(fehler.isEmpty());
    QCOMPARE(inhalt(ziel), weg == Stream ? neu + '\n' : neu);
    QCOMPARE(reste(), QStringList{QStringLiteral("ziel.txt")});
}

void TestTzSichereDatei::fehlschlagLaesstAlteDatei_data()
{
    QTest::addColumn<SchreibGrenzen::Art>("grenze");
    QTest::addColumn<int>("weg");
    QTest::addColumn<int>("groesse");
    // The small ones stay in the write buffer until the flush; before that
    // was checked, a cut file took the old one's place.
    const auto voll = SchreibGrenzen::Art::VollePlatte;
    const auto ordner = SchreibGrenzen::Art::SchreibgeschuetzterOrdner;
    QTest::newRow("Groessengrenze, kleine Datei") << voll << int(Bytes) << 300;
    QTest::newRow("Groessengrenze, grosse Datei") << voll << int(Bytes) << 100000;
    QTest::newRow("Groessengrenze, Textstrom") << voll << int(Stream) << 100000;
    QTest::newRow("schreibgeschuetzter Ordner") << ordner << int(Bytes) << 300;
    QTest::newRow("schreibgeschuetzter Ordner, Textstrom") << ordner << int(Stream) << 300;
}

void TestTzSichereDatei::fehlschlagLaesstAlteDatei()
{
    QFETCH(SchreibGrenzen::Art, grenze);
    QFETCH(int, weg);
    QFETCH(int, groesse);
    const QString ziel = pfad(QStringLiteral("ziel.txt"));
    const QByteArray alt = QByteArray(122, 'x');
    schreibe(ziel, alt);
    const QByteArray neu(groesse, 'n');

    QString fehler;
    {
        // The 200 lies between the 122 bytes of the old file and the smallest new content of 300.
        // The guard is gone before the target is read back and the directory listed.
        SchreibGrenzen::Grenze sperre(grenze, m_ordner->path(), 200);
        if (!sperre.wirkt())
            QSKIP(qPrintable(sperre.grund()));
        QVERIFY(!schreibeNeu(ziel, neu, Weg(weg), &fehler));
    }
    QVERIFY2(fehler.startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: ").arg(ziel)),
             qPrintable(fehler));
    QCOMPARE(inhalt(ziel), alt);
    QCOMPARE(reste(), QStringList{QStringLiteral("ziel.txt")});
}

void TestTzSichereDatei::sonderDateiBleibt_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("Pipe") << "fifo";
    QTest::newRow("Geraet /dev/full") << "full";
    QTest::newRow("Verweis auf eine Pipe") << "link";
}

void TestTzSichereDatei::sonderDateiBleibt()
{
    QFETCH(QString, art);
    QString ziel = pfad(QStringLiteral("pipe"));
    mode_t erwartet = S_IFIFO;
    if (art == QLatin1String("full")) {
        ziel = QStringLiteral("/dev/full");
        erwartet = S_IFCHR;
        if (dateiArt(ziel) != S_IFCHR)
            QSKIP("this system has no /dev/full device");
    } else {
        // Nothing reads from this pipe, so a blocking open for writing would hang the test: the
        // refusal has to come before that.
        QCOMPARE(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
        if (art == QLatin1String("link")) {
            QVERIFY(QFile::link(ziel, pfad(QStringLiteral("verweis"))));
            ziel = pfad(QStringLiteral("verweis"));
        }
    }

    // Should the writer replace the device all the same, it is put back.
    SchreibGrenzen::DevFullWache wache;
    QString fehler;
    const bool geschrieben = Tz::writeDateiSicher(ziel, QByteArray(5000, 'n'), &fehler);
    QVERIFY(!wache.ersetzt());
    QVERIFY(!geschrieben);
    QVERIFY2(fehler.contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(fehler));
    QCOMPARE(dateiArt(ziel), erwartet);
    // QDir::Files passes over pipes, so a listed "pipe" would be an ordinary file put in its
    // place.
    QVERIFY(!reste().contains(QStringLiteral("pipe")) || dateiArt(pfad(QStringLiteral("pipe"))) == S_IFIFO);
}

void TestTzSichereDatei::verworfenOhneCommit()
{
    const QString ziel = pfad(QStringLiteral("ziel.txt"));
    schreibe(ziel, "alt");
    {
        TzSichereDatei datei(ziel);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        // The write succeeds, yet the target keeps "alt": leaving the block without commit()
        // discards the new content.
        QCOMPARE(datei.write("neu"), qint64(3));
    }
    QCOMPARE(inhalt(ziel), QByteArray("alt"));
    QCOMPARE(reste(), QStringList{QStringLiteral("ziel.txt")});

    TzSichereDatei lesen(ziel);
    // Reading and writing at once is refused, and commit() after a failed open() must report
    // failure instead of replacing the target with nothing.
    QVERIFY(!lesen.open(QIODevice::ReadWrite));
    QVERIFY(!lesen.commit());
    QCOMPARE(inhalt(ziel), QByteArray("alt"));
}

QTEST_GUILESS_MAIN(TestTzSichereDatei)
#include "tst_tzsicheredatei.moc"
