#include "client/kordoinstanzsperre.h"
#include "tests/support/testenv.h"
#include "utils/tzprogram.h"

#include <QDataStream>
#include <QHostInfo>
#include <QProcess>
#include <QSharedMemory>
#include <QtTest>

#include <cstdlib>
#include <cstring>

// The program plays the other client itself: started with one of these
// modes as its first argument it does that one thing and ends.
namespace {

const QString kSender = QStringLiteral("--sender");
const QString kSperrer = QStringLiteral("--sperrer");
const QString kMuell = QStringLiteral("--muell");
const QString kPid = QStringLiteral("--pid");
const QString kLeser = QStringLiteral("--leser");
const QString kWartend = QStringLiteral("--wartend");
const QString kKennung = QStringLiteral("--kennung");

int spieleAnderenClient(const QStringList &argumente)
{
    KordoInstanzSperre sperre;
    const QString modus = argumente.value(1);
    if (modus == kSender) {
        // An optional fifth argument shortens the wait for a busy key.
        if (argumente.size() > 5)
            KordoInstanzSperre::setErstellZeitLimit(argumente.value(5).toInt());
        const Menge menge(argumente.value(4), Menge::Stueck);
        return sperre.handOverArtikel(argumente.value(2), argumente.value(3).toInt(), menge);
    }
    if (modus == kWartend) {
        // A sender that stops the first time it has to wait for the key,
        // until it is killed.
        KordoInstanzSperre::setWarteHook([]() {
            QTextStream(stdout) << "wartet" << Qt::endl;
            QFile eingabe;
            if (eingabe.open(stdin, QIODevice::ReadOnly))
                eingabe.readAll();
            std::exit(9);
        });
        return sperre.handOverArtikel(argumente.value(2), 1, Menge(1.0));
    }
    if (modus == kLeser) {
        // A receiver that stays attached to the segment until the test
        // closes the input, and takes the articles either at once ("sofort")
        // or only then ("spaet"), as a receiver held up before its lock.
        QSharedMemory segment(sperre.getSchluessel());
        if (!segment.attach())
            return 6;
        const auto nimm = [&segment]() {
            QStringList genommen;
            if (!segment.lock())
                return QStringList{ QStringLiteral("<nicht gesperrt>") };
            const QByteArray daten(static_cast<const char *>(segment.constData()), segment.size());
            std::memset(segment.data(), 0, size_t(segment.size()));
            segment.unlock();
            for (const KordoArtikelUebergabe &a : KordoInstanzSperre::parseNutzdaten(daten))
                genommen << a.artikelnummer;
            return genommen;
        };
        const bool sofort = argumente.value(2) == QLatin1String("sofort");
        QTextStream(stdout) << "angehaengt " << (sofort ? nimm() : QStringList()).join(QLatin1Char(','))
                            << Qt::endl;
        QFile eingabe;
        if (!eingabe.open(stdin, QIODevice::ReadOnly))
            return 4;
        eingabe.readAll();
        QTextStream(stdout) << "genommen " << (sofort ? QStringList() : nimm()).join(QLatin1Char(',')) << Qt::endl;
        segment.detach();
        return 0;
    }
    if (modus == kSperrer) {
        if (!sperre.tryLock())
            return 3;
        QTextStream(stdout) << "gesperrt" << Qt::endl;
        // Holds the lock until the test closes the input.
        QFile eingabe;
        if (!eingabe.open(stdin, QIODevice::ReadOnly))
            return 4;
        eingabe.readAll();
        return 0;
    }
    if (modus == kKennung) {
        QTextStream(stdout) << KordoInstanzSperre::getEinstellungsKennung() << Qt::endl;
        return 0;
    }
    if (modus == kPid) {
        QTextStream(stdout) << QCoreApplication::applicationPid() << Qt::endl;
        return 0;
    }
    if (modus == kMuell) {
        // A segment such as a crash leaves behind: not a payload at all.
        auto *segment = new QSharedMemory(sperre.getSchluessel());
        if (!segment->create(64))
            return 5;
        std::memset(segment->data(), 0x7f, 64);
        return 0; // ends attached, like a crashed process
    }
    return 2;
}

int starte(const QStringList &argumente)
{
    QProcess prozess;
    prozess.start(QCoreApplication::applicationFilePath(), argumente);
    if (!prozess.waitForFinished(30000))
        return -1;
    return prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -2;
}

// The articles named in the helper's next output line after its word.
QStringList liesNummern(QProcess &prozess, const QByteArray &wort)
{
    if (!prozess.canReadLine() && !prozess.waitForReadyRead(30000))
        return { QStringLiteral("<keine Ausgabe>") };
    const QByteArray zeile = prozess.readLine().trimmed();
    if (!zeile.startsWith(wort))
        return { QString::fromLatin1(zeile) };
    return QString::fromLatin1(zeile.mid(wort.size())).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Starts a receiver that stays attached to the segment; the articles it took
// at once.
QStringList haengeAn(QProcess &leser, bool sofort)
{
    leser.start(QCoreApplication::applicationFilePath(),
                { kLeser, sofort ? QStringLiteral("sofort") : QStringLiteral("spaet") });
    return liesNummern(leser, "angehaengt");
}

// Lets the receiver go; the articles it took then.
QStringList lasseLos(QProcess &leser)
{
    leser.closeWriteChannel();
    const QStringList genommen = liesNummern(leser, "genommen");
    if (!leser.waitForFinished(30000) || leser.exitCode() != 0)
        return { QStringLiteral("<Leser endete nicht richtig>") };
    return genommen;
}

QStringList nummern(const QList<KordoArtikelUebergabe> &artikel)
{
    QStringList liste;
    for (const KordoArtikelUebergabe &a : artikel)
        liste << a.artikelnummer;
    return liste;
}

QByteArray alsStream(const QString &text)
{
    QByteArray daten;
    QDataStream stream(&daten, QIODevice::WriteOnly);
    stream << text;
    return daten;
}

} // namespace

class TestKordoInstanzSperre : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Whatever a case left in the segment goes.
        KordoInstanzSperre sperre;
        QList<KordoArtikelUebergabe> rest;
        sperre.leseArtikel(&rest);
    }

    void nutzdaten_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<int>("einspeiser");
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("einheit");
        QTest::addColumn<QString>("text");
        QTest::newRow("stueck") << "4711" << 123 << 2.0 << int(Menge::Stueck) << "4|47113|1233|200";
        QTest::newRow("ohne einspeiser") << "A-1" << 0 << 1.5 << int(Menge::Stueck) << "3|A-11|03|150";
        QTest::newRow("liter ohne einheit") << "4711" << 0 << 2.5 << int(Menge::Liter) << "4|47111|03|250";
        QTest::newRow("gleichheitszeichen") << "4711=A" << 7 << 1.0 << int(Menge::Stueck) << "6|4711=A1|73|100";
    }

    void nutzdaten()
    {
        QFETCH(QString, nummer);
        QFETCH(int, einspeiser);
        QFETCH(double, wert);
        QFETCH(int, einheit);
        QFETCH(QString, text);
        const QByteArray daten =
            KordoInstanzSperre::buildNutzdaten(nummer, einspeiser, Menge(wert, Menge::Einheit(einheit)));
        QCOMPARE(daten, alsStream(text));
        const QList<KordoArtikelUebergabe> gelesen = KordoInstanzSperre::parseNutzdaten(daten);
        QCOMPARE(gelesen.size(), 1);
        QCOMPARE(gelesen.first().artikelnummer, nummer);
        QCOMPARE(gelesen.first().einspeiser, QString::number(einspeiser));
        QCOMPARE(gelesen.first().menge.toCent(), qRound64(wert * 100));
        QCOMPARE(gelesen.first().menge.getEinheit(), Menge::Stueck);
    }

    void unvollstaendigeNutzdaten_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("leer") << QByteArray() << 0;
        QTest::newRow("genullt") << QByteArray(16, '\0') << 0;
        QTest::newRow("zwei records") << alsStream(QStringLiteral("4|47113|123")) << 0;
        QTest::newRow("kaputte laenge") << alsStream(QStringLiteral("x|4711")) << 0;
        QTest::newRow("zwei artikel und rest") << alsStream(QStringLiteral("1|11|01|91|21|03|1002|zz")) << 2;
    }

    void unvollstaendigeNutzdaten()
    {
        QFETCH(QByteArray, daten);
        QFETCH(int, anzahl);
        QCOMPARE(KordoInstanzSperre::parseNutzdaten(daten).size(), anzahl);
    }

    void namenTragenDenBenutzer()
    {
        KordoInstanzSperre sperre;
        const QString benutzer = KordoInstanzSperre::getBenutzerName();
        QVERIFY(!benutzer.isEmpty());
        const QString kennung = KordoInstanzSperre::getEinstellungsKennung();
        QCOMPARE(kennung.size(), 8);
        QCOMPARE(sperre.getSchluessel(), QStringLiteral("PelmoraKordo_") + benutzer + '_' + kennung);
        QCOMPARE(QFileInfo(sperre.getSperrDateiPfad()).fileName(),
                 QStringLiteral("PelmoraKordo_") + benutzer + '_' + kennung);
        QCOMPARE(QFileInfo(sperre.getSchreibSperrDateiPfad()).fileName(),
                 QStringLiteral("PelmoraKordoWriting_") + benutzer + '_' + kennung);
        QCOMPARE(QFileInfo(sperre.getSperrDateiPfad()).absolutePath(), Tz::getTempDir().absolutePath());
    }

    // Separate settings folders (the demo's and the user's own) are separate
    // clients; the same folder, also written otherwise, is one.
    void kennungNachEinstellungsOrdner()
    {
        // Qt reads the settings folder once per process: the other folders
        // are another process's.
        const auto kennungMit = [](const QString &ordner) {
            QProcess prozess;
            QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
            umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner);
            prozess.setProcessEnvironment(umgebung);
            prozess.start(QCoreApplication::applicationFilePath(), { kKennung });
            prozess.waitForFinished(30000);
            return QString::fromLatin1(prozess.readAllStandardOutput().trimmed());
        };
        const QString alt = qEnvironmentVariable("XDG_CONFIG_HOME");
        const QString eigene = KordoInstanzSperre::getEinstellungsKennung();
        QCOMPARE(kennungMit(alt), eigene);
        QCOMPARE(kennungMit(alt + QStringLiteral("/../") + QFileInfo(alt).fileName()), eigene);
        const QString andere = kennungMit(alt + QStringLiteral("/demo"));
        QCOMPARE(andere.size(), 8);
        QVERIFY(andere != eigene);
    }

    // The call to the front travels like an article and is told apart.
    void aufrufNutzdaten()
    {
        KordoArtikelUebergabe aufruf;
        aufruf.einspeiser = QStringLiteral("0");
        const QList<KordoArtikelUebergabe> gelesen = KordoInstanzSperre::parseNutzdaten(
            KordoInstanzSperre::buildNutzdaten(QList<KordoArtikelUebergabe>{ aufruf }));
        QCOMPARE(gelesen.size(), 1);
        QVERIFY(gelesen.first().isAufruf());
        QVERIFY(!KordoInstanzSperre::parseNutzdaten(KordoInstanzSperre::buildNutzdaten(QStringLiteral("4711"), 1,
                                                                                        Menge(1.0)))
                     .first()
                     .isAufruf());
    }

    // The program's start holds the lock for its main window: the window
    // takes it over, and no other client gets it in between.
    void startMerktSperreFuerDasFenster()
    {
        int code = -1;
        QVERIFY(!KordoInstanzSperre::uebergibtAnLaufenden(QStringLiteral("4711"), 0, Menge(1.0), &code));
        QCOMPARE(code, -1);
        QProcess anderer;
        anderer.start(QCoreApplication::applicationFilePath(), { kSperrer });
        QVERIFY(anderer.waitForFinished(30000));
        QCOMPARE(anderer.exitCode(), 3);

        {
            KordoInstanzSperre fenster;
            QVERIFY(fenster.tryLock());
            QVERIFY(fenster.isLocked());
            anderer.start(QCoreApplication::applicationFilePath(), { kSperrer });
            QVERIFY(anderer.waitForFinished(30000));
            QCOMPARE(anderer.exitCode(), 3);
        }
        // Gone with the window.
        anderer.start(QCoreApplication::applicationFilePath(), { kSperrer });
        anderer.closeWriteChannel();
        QVERIFY(anderer.waitForFinished(30000));
        QCOMPARE(anderer.exitCode(), 0);
    }

    void zweiterClientUebergibt_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QString>("artikel"); // empty: a call to the front

        QTest::newRow("with an article") << QStringList{ "artikelnummer=4711", "einspeiserid=123", "menge=2" }
                                         << "4711";
        QTest::newRow("without an article") << QStringList() << "";
    }

    // A second client started on the same settings opens no window of its
    // own: it hands its article, or only the wish to see the running client,
    // to the running one and ends cleanly.
    void zweiterClientUebergibt()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QString, artikel);

        const QString programm = TestEnv::binaryDir() + QStringLiteral("/bin/pelmorakordo");
        if (!QFileInfo(programm).isExecutable())
            QFAIL(qPrintable(QStringLiteral("the client %1 is not built").arg(programm)));

        KordoInstanzSperre empfaenger;
        QVERIFY(empfaenger.tryLock());
        QProcess zweiter;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        zweiter.setProcessEnvironment(umgebung);
        zweiter.start(programm, argumente);
        if (!zweiter.waitForFinished(30000)) {
            zweiter.kill();
            zweiter.waitForFinished(30000);
            QFAIL("the second client kept running beside the first");
        }
        const QString fehlerAusgabe = QString::fromLocal8Bit(zweiter.readAllStandardError());
        QCOMPARE(zweiter.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zweiter.exitCode(), 0);
        QVERIFY2(!fehlerAusgabe.contains(QStringLiteral("QMutex")), qPrintable(fehlerAusgabe));

        QList<KordoArtikelUebergabe> erhalten;
        QVERIFY(empfaenger.leseArtikel(&erhalten));
        QCOMPARE(erhalten.size(), 1);
        QCOMPARE(erhalten.first().artikelnummer, artikel);
        QCOMPARE(erhalten.first().isAufruf(), artikel.isEmpty());
        if (!artikel.isEmpty()) {
            QCOMPARE(erhalten.first().einspeiser, QStringLiteral("123"));
            QCOMPARE(erhalten.first().menge.toCent(), 200);
        }
    }

    // The article of a second client reaches the first, also several in a row
    // before the first looks, and in the order they were sent.
    void uebergabeZwischenProzessen()
    {
        KordoInstanzSperre empfaenger;
        QVERIFY(empfaenger.tryLock());

        QCOMPARE(starte({ kSender, QStringLiteral("4711"), QStringLiteral("123"), QStringLiteral("2") }), 0);
        QCOMPARE(starte({ kSender, QStringLiteral("0815"), QStringLiteral("0"), QStringLiteral("2,5 l") }), 0);

        QList<KordoArtikelUebergabe> artikel;
        QVERIFY(empfaenger.leseArtikel(&artikel));
        QCOMPARE(artikel.size(), 2);
        QCOMPARE(artikel.at(0).artikelnummer, QStringLiteral("4711"));
        QCOMPARE(artikel.at(0).einspeiser, QStringLiteral("123"));
        QCOMPARE(artikel.at(0).menge.toCent(), 200);
        QCOMPARE(artikel.at(1).artikelnummer, QStringLiteral("0815"));
        QCOMPARE(artikel.at(1).menge.toCent(), 250);
        QCOMPARE(artikel.at(1).menge.getEinheit(), Menge::Stueck);

        // Taken once: the next look finds nothing, and the next sender a free key.
        artikel.clear();
        QVERIFY(empfaenger.leseArtikel(&artikel));
        QVERIFY(artikel.isEmpty());
        QCOMPARE(starte({ kSender, QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("1") }), 0);
        QVERIFY(empfaenger.leseArtikel(&artikel));
        QCOMPARE(artikel.size(), 1);
        QCOMPARE(artikel.first().artikelnummer, QStringLiteral("9"));
    }

    void leererSenderUebergibtNichts()
    {
        KordoInstanzSperre sender;
        QCOMPARE(sender.handOverArtikel(QString(), 1, Menge(1.0)), int(KordoInstanzSperre::Uebergeben));
        QList<KordoArtikelUebergabe> artikel;
        QVERIFY(KordoInstanzSperre().leseArtikel(&artikel));
        QVERIFY(artikel.isEmpty());
    }

    // A segment a crashed process left behind neither blocks the next sender
    // nor reaches the receiver as an article.
    void verwaistesSegment()
    {
        QCOMPARE(starte({ kMuell }), 0);
        QCOMPARE(starte({ kSender, QStringLiteral("4711"), QStringLiteral("1"), QStringLiteral("3") }), 0);
        QList<KordoArtikelUebergabe> artikel;
        QVERIFY(KordoInstanzSperre().leseArtikel(&artikel));
        QCOMPARE(artikel.size(), 1);
        QCOMPARE(artikel.first().artikelnummer, QStringLiteral("4711"));
        QCOMPARE(artikel.first().menge.toCent(), 300);
    }

    // Two senders start while another process stays attached to the
    // segment for three seconds: both wait for it, and every article
    // arrives exactly once.
    void zweiSenderUndLangsamerLeser_data()
    {
        QTest::addColumn<bool>("sofort");
        QTest::newRow("slow receiver took the waiting article first") << true;
        QTest::newRow("slow receiver takes it only at the end") << false;
    }

    void zweiSenderUndLangsamerLeser()
    {
        QFETCH(bool, sofort);
        QCOMPARE(starte({ kSender, QStringLiteral("vorher"), QStringLiteral("1"), QStringLiteral("1") }), 0);
        QProcess leser;
        QStringList genommen = haengeAn(leser, sofort);
        QCOMPARE(genommen, sofort ? QStringList{ QStringLiteral("vorher") } : QStringList());

        QProcess eins;
        QProcess zwei;
        eins.start(QCoreApplication::applicationFilePath(),
                   { kSender, QStringLiteral("eins"), QStringLiteral("1"), QStringLiteral("1") });
        zwei.start(QCoreApplication::applicationFilePath(),
                   { kSender, QStringLiteral("zwei"), QStringLiteral("2"), QStringLiteral("2") });
        // The segment stays busy for three seconds; neither sender gives up.
        QVERIFY(!eins.waitForFinished(3000));
        QVERIFY(zwei.waitForStarted(30000));
        QVERIFY(!zwei.waitForFinished(10));

        genommen += lasseLos(leser);
        QVERIFY(eins.waitForFinished(30000));
        QVERIFY(zwei.waitForFinished(30000));
        QCOMPARE(eins.exitCode(), int(KordoInstanzSperre::Uebergeben));
        QCOMPARE(zwei.exitCode(), int(KordoInstanzSperre::Uebergeben));

        QList<KordoArtikelUebergabe> artikel;
        QVERIFY(KordoInstanzSperre().leseArtikel(&artikel));
        QStringList alle = genommen + nummern(artikel);
        alle.sort();
        QCOMPARE(alle, (QStringList{ QStringLiteral("eins"), QStringLiteral("vorher"), QStringLiteral("zwei") }));
    }

    // A sender that took the waiting article over and then gives up, or is
    // killed while it waits, leaves that article for the receiver.
    void abbrechenderSenderVerliertNichts_data()
    {
        QTest::addColumn<bool>("getoetet");
        QTest::newRow("sender gives up") << false;
        QTest::newRow("sender killed while waiting") << true;
    }

    void abbrechenderSenderVerliertNichts()
    {
        QFETCH(bool, getoetet);
        QCOMPARE(starte({ kSender, QStringLiteral("vorher"), QStringLiteral("1"), QStringLiteral("3") }), 0);
        QProcess leser;
        QCOMPARE(haengeAn(leser, false), QStringList());

        if (getoetet) {
            QProcess sender;
            sender.start(QCoreApplication::applicationFilePath(), { kWartend, QStringLiteral("neu") });
            QVERIFY(sender.waitForReadyRead(30000));
            QCOMPARE(sender.readLine().trimmed(), QByteArray("wartet"));
            sender.kill();
            QVERIFY(sender.waitForFinished(30000));
            QCOMPARE(sender.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(starte({ kSender, QStringLiteral("neu"), QStringLiteral("1"), QStringLiteral("1"),
                              QStringLiteral("300") }),
                     int(KordoInstanzSperre::SegmentFehler));
        }
        // The slow receiver finds the article the sender had taken over.
        QCOMPARE(lasseLos(leser), QStringList{ QStringLiteral("vorher") });
        QList<KordoArtikelUebergabe> artikel;
        QVERIFY(KordoInstanzSperre().leseArtikel(&artikel));
        QVERIFY(artikel.isEmpty());

        // The key is free again for the next sender.
        QCOMPARE(starte({ kSender, QStringLiteral("danach"), QStringLiteral("1"), QStringLiteral("1") }), 0);
        artikel.clear();
        QVERIFY(KordoInstanzSperre().leseArtikel(&artikel));
        QCOMPARE(nummern(artikel), QStringList{ QStringLiteral("danach") });
    }

    void sperreEinesLaufendenClients()
    {
        QProcess anderer;
        anderer.start(QCoreApplication::applicationFilePath(), { kSperrer });
        QVERIFY(anderer.waitForReadyRead(30000));
        QCOMPARE(anderer.readLine().trimmed(), QByteArray("gesperrt"));

        KordoInstanzSperre sperre;
        QVERIFY(!sperre.tryLock());
        QVERIFY(!sperre.isLocked());

        anderer.closeWriteChannel();
        QVERIFY(anderer.waitForFinished(30000));
        QCOMPARE(anderer.exitCode(), 0);
        QVERIFY(sperre.tryLock());
    }

    // A lock file whose process is gone (a crash) is taken over.
    void verwaisteSperrdatei()
    {
        // The process id of a client that has ended.
        QProcess toter;
        toter.start(QCoreApplication::applicationFilePath(), { kPid });
        QVERIFY(toter.waitForFinished(30000));
        const qint64 totePid = toter.readAllStandardOutput().trimmed().toLongLong();
        QVERIFY(totePid > 0);

        KordoInstanzSperre sperre;
        QFile datei(sperre.getSperrDateiPfad());
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(QByteArray::number(totePid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
                    + QHostInfo::localHostName().toUtf8() + '\n');
        datei.close();
        // Old enough for no age rule to matter either way.
        QVERIFY(datei.open(QIODevice::ReadWrite));
        QVERIFY(datei.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        datei.close();

        QVERIFY(sperre.tryLock());
        QVERIFY(sperre.isLocked());
        // Now really held: a second one is refused.
        QProcess anderer;
        anderer.start(QCoreApplication::applicationFilePath(), { kSperrer });
        QVERIFY(anderer.waitForFinished(30000));
        QCOMPARE(anderer.exitCode(), 3);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() > 1 && argumente.at(1).startsWith(QStringLiteral("--")))
        return spieleAnderenClient(argumente);
    TestKordoInstanzSperre test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kordoinstanzsperre.moc"
