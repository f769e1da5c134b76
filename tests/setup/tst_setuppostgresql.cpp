/*
 * Runs programs through SetupProgramm and drives SetupPostgreSQL from an unpacked folder to a
 * working database, comparing most error texts word for word. One temporary folder and one fake
 * platform serve the whole run, so tests and data rows keep apart by using subfolders of their
 * own. A cluster test builds a package with baueQuelle(), copies it with installiere() and works
 * on the copy. The order counts: clusterLebenslauf() leaves its stopped cluster in m_cluster,
 * portBelegt() tries to start it again, and cleanupTestCase() stops it if it still runs.
 */
#include "setup/setupdienst.h"
#include "setup/setuppostgresql.h"
#include "setup/setupprogramm.h"
#include "setup/setupverzeichnisse.h"
#include "tests/setup/postgresqltesthilfe.h"
#include "tests/setup/setuptesthilfe.h"
#include "utils/db/dbschema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

// Outside programs as the runs start them (absolute path, argument list,
// time limit, result checked), and the database server's life with the real
// PostgreSQL programs of the system: one cluster is set up from a package
// folder with "initdb", registered, started, given the Kesvan database with
// every table of the schema catalogue, stopped and recognised as the
// assistant's own; every failure on the way is reported with its reason.
class TestSetupPostgreSQL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void programm_data();
    void programm();
    void programmZeitLimit();
    void programmMitEreignissen();

    void clusterLebenslauf();
    // Qt Test runs the slots in the order of their declaration, so this one has to stay after
    // clusterLebenslauf().
    void portBelegt();
    void stoppeServerImAnlauf();
    void fehlendesProgramm();
    void initdbScheitert();
    void fremderOrdner_data();
    void fremderOrdner();
    void adressenZugang_data();
    void adressenZugang();

private:
    // A package folder "PostgreSQL" with the server's programs in "bin" (links
    // to the system's) and the maker's configuration in "data".
    QString baueQuelle(const QString &name, int port, bool mitInitdb = true);
    QString installiere(const QString &quelle, const QString &name);

    // Not reset in cleanupTestCase(), so the folder goes only when the test object is destroyed,
    // after the server has been stopped.
    std::unique_ptr<QTemporaryDir> m_ordner;
    std::unique_ptr<MitTestPlattform> m_plattform;
    // Folder of the system's PostgreSQL programs, found once; the links made by baueQuelle() point
    // into it.
    QString m_binOrdner;
    // Empty until clusterLebenslauf() has set up its cluster. portBelegt() and cleanupTestCase()
    // use it to see whether there is one.
    QString m_cluster;
};

namespace {

// Creates missing parent folders and replaces older content. The result is true only if every byte
// was accepted.
bool schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) && datei.write(inhalt) == inhalt.size();
}

// A missing file and an empty one both give an empty array, so a caller that must tell them apart
// has to check for the file itself.
QByteArray lese(const QString &pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

} // namespace

void TestSetupPostgreSQL::initTestCase()
{
    // A check that fails in this function keeps Qt Test from running any of the tests, which could
    // not work without these programs.
    m_binOrdner = PostgreSQLTestHilfe::getBinOrdner();
    QVERIFY2(!m_binOrdner.isEmpty(), "PostgreSQL's programs are missing (Debian package postgresql)");
    QVERIFY(QFileInfo(m_binOrdner + QStringLiteral("/initdb")).isExecutable());

    // The server runs under its own account, which must reach the folder:
    // the test's temporary folder lets it pass, and this one is open to it.
    m_ordner.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kordosetup-pg.XXXXXX")));
    QVERIFY(m_ordner->isValid());
    // QTemporaryDir opens its folder to the owner alone (0700). This makes it 0755: other accounts
    // may enter and read, but only the owner may write.
    QFile::setPermissions(m_ordner->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Has to be in place before the first service call, so that registrations go to a file in the
    // temporary folder and not to the one of the machine.
    m_plattform.reset(new MitTestPlattform);
    (*m_plattform)->dienstePfad = m_ordner->filePath(QStringLiteral("Dienste.ini"));
    (*m_plattform)->administrator = true;
    // Both settings belong to the class and not to an object, so they also hold for the
    // SetupPostgreSQL objects that later tests create.
    SetupPostgreSQL::setZeitLimit(60000);
    SetupPostgreSQL::setOhneSync(true);
}

void TestSetupPostgreSQL::cleanupTestCase()
{
    // A cluster that a failed check left running must not outlive the test.
    if (!m_cluster.isEmpty())
        SetupPostgreSQL(m_cluster).stoppe();
    // Comes after the stop, so that the server is shut down while the fake platform still answers.
    // Stopping a server that is already down counts as success, so the call above does no harm
    // after a good run.
    m_plattform.reset();
}

// Returns the package folder: the name "lauf" gives "lauf/PostgreSQL" below the temporary folder.
// The port ends up only in the configuration file; nothing is started here.
QString TestSetupPostgreSQL::baueQuelle(const QString &name, int port, bool mitInitdb)
{
    const QString quelle = m_ordner->filePath(name + QStringLiteral("/PostgreSQL"));
    QDir().mkpath(quelle + QStringLiteral("/bin"));
    for (const char *programm : {"initdb", "pg_ctl", "postgres"}) {
        const QString n = QString::fromLatin1(programm);
        // Gives fehlendesProgramm() a package that lacks initdb but still has the other two
        // programs.
        if (n == QLatin1String("initdb") && !mitInitdb)
            continue;
        QFile::link(m_binOrdner + QLatin1Char('/') + n, quelle + QStringLiteral("/bin/") + n);
    }
    // The server listens on the loopback address only and opens no Unix socket, so each connection
    // goes through the given port. Switching off fsync and full_page_writes gives up protection
    // against a crash for speed, which is acceptable for data that is thrown away.
    schreibe(quelle + QStringLiteral("/data/postgresql.conf"),
             QStringLiteral("listen_addresses = '127.0.0.1'\nport = %1\nunix_socket_directories = ''\n"
                            "fsync = off\nfull_page_writes = off\nmax_connections = 20\n")
                 .arg(port)
                 .toUtf8());
    return quelle;
}

// Returns the installed folder, or an empty string if the copy failed; a caller should check that
// before building a path from it.
QString TestSetupPostgreSQL::installiere(const QString &quelle, const QString &name)
{
    // The extra folder "Ziel" keeps the copy apart from its source, so one name can serve both:
    // "lauf/PostgreSQL" is copied to "lauf/Ziel/PostgreSQL".
    const QString ziel = m_ordner->filePath(name + QStringLiteral("/Ziel/PostgreSQL"));
    if (!SetupVerzeichnisse::copyDirectory(QDir(quelle), QDir(ziel)))
        return QString();
    return ziel;
}

void TestSetupPostgreSQL::programm_data()
{
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QStringList>("argumente");
    // Three outcomes have to be told apart: success, a program that ran and failed (started, not
    // ok), and one that was refused before its start (not started, exit code -1).
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("gestartet");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("ausgabe");
    // Empty for a run that succeeded, even if the program wrote something.
    QTest::addColumn<QString>("meldung");

    const QString sh = QStringLiteral("/bin/sh");
    // After "-c" and the script the shell takes "x" as its own name, so "$@" begins with "a b".
    // printf repeats its format for each argument; the quote, the semicolon and the empty last
    // argument come through because the list is never joined into one command line.
    QTest::newRow("arguments stay whole")
        << sh << QStringList{QStringLiteral("-c"), QStringLiteral("printf '<%s>' \"$@\""), QStringLiteral("x"),
                             QStringLiteral("a b"), QStringLiteral("c\"d; rm -rf x"), QString()}
        << true << true << 0 << QStringLiteral("<a b><c\"d; rm -rf x><>") << QString();
    // The output keeps its line break, while the message takes the same text without the one at
    // the end.
    QTest::newRow("exit code") << sh << QStringList{QStringLiteral("-c"), QStringLiteral("echo kaputt; exit 3")}
                               << false << true << 3 << QStringLiteral("kaputt\n")
                               << QStringLiteral("Das Programm /bin/sh endete mit dem Fehlercode 3.\nkaputt");
    // The shell kills itself with signal 9. There is no exit code then, which is why -1 is
    // expected although the program was started.
    QTest::newRow("crash") << sh << QStringList{QStringLiteral("-c"), QStringLiteral("kill -9 $$")} << false << true
                           << -1 << QString() << QStringLiteral("Das Programm /bin/sh ist abgestürzt.");
    // "sh" could be found through the search path, and is refused all the same: what runs must not
    // depend on the environment. The next row refuses a path that depends on the working folder.
    QTest::newRow("bare name") << QStringLiteral("sh") << QStringList{QStringLiteral("-c"), QStringLiteral("true")}
                               << false << false << -1 << QString()
                               << QStringLiteral("Das Programm sh ist nicht mit seinem vollständigen Pfad angegeben.");
    QTest::newRow("relative path") << QStringLiteral("./link.sh") << QStringList() << false << false << -1 << QString()
                                   << QStringLiteral("Das Programm ./link.sh ist nicht mit seinem vollständigen Pfad angegeben.");
    QTest::newRow("missing") << QStringLiteral("/nirgends/link.sh") << QStringList() << false << false << -1
                             << QString() << QStringLiteral("Das Programm /nirgends/link.sh wurde nicht gefunden.");
    // The file exists but has no execute right; it gets the same message as a missing one.
    QTest::newRow("not executable") << QStringLiteral("/etc/passwd") << QStringList() << false << false << -1
                                    << QString() << QStringLiteral("Das Programm /etc/passwd wurde nicht gefunden.");

    // The server's programs write in their own language's UTF-8 whatever the
    // setup's locale (here Latin-1); text that is no UTF-8 is read in the locale's.
    QTest::newRow("UTF-8 under another locale")
        << sh << QStringList{QStringLiteral("-c"), QStringLiteral("printf 'Auf dem Ger\\303\\244t ist kein Speicherplatz mehr "
                                                                  "verf\\303\\274gbar\\n'; exit 1")}
        << false << true << 1 << QStringLiteral("Auf dem Gerät ist kein Speicherplatz mehr verfügbar\n")
        << QStringLiteral("Das Programm /bin/sh endete mit dem Fehlercode 1.\nAuf dem Gerät ist kein Speicherplatz "
                          "mehr verfügbar");
    // Octal 374 is the single byte FC, which is "ü" in Latin-1 and not valid in UTF-8, so the
    // locale's codec has to read it. In the row above, the bytes 303 244 are "ä" in UTF-8 and
    // would become two wrong characters in Latin-1.
    QTest::newRow("the locale's own text")
        << sh << QStringList{QStringLiteral("-c"), QStringLiteral("printf 'M\\374ller\\n'")} << true << true << 0
        << QStringLiteral("Müller\n") << QString();
}

void TestSetupPostgreSQL::programm()
{
    QFETCH(QString, programm);
    QFETCH(QStringList, argumente);
    QFETCH(bool, ok);
    QFETCH(bool, gestartet);
    QFETCH(int, exitCode);
    QFETCH(QString, ausgabe);
    QFETCH(QString, meldung);

    QTextCodec *locale = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const SetupProgramm::Ergebnis ergebnis = SetupProgramm::fuehreAus(programm, argumente, m_ordner->path(), 10000);
    // Put back before the first check, because a failed QCOMPARE leaves the function and would
    // pass Latin-1 on to the tests that follow.
    QTextCodec::setCodecForLocale(locale);
    QCOMPARE(ergebnis.isOk(), ok);
    QCOMPARE(ergebnis.gestartet, gestartet);
    QCOMPARE(ergebnis.exitCode, exitCode);
    QCOMPARE(ergebnis.ausgabe, ausgabe);
    QCOMPARE(ergebnis.getMeldung(), meldung);
}

void TestSetupPostgreSQL::programmZeitLimit()
{
    QElapsedTimer uhr;
    uhr.start();
    // "exec" lets sleep take the shell's place, so ending the started process ends the sleep too.
    // Otherwise a child could live on and hold the output open.
    const SetupProgramm::Ergebnis ergebnis = SetupProgramm::fuehreAus(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo warte; exec sleep 30")}, QString(), 300);
    // The bound lies far above the limit of 300 ms and far below the 30 seconds of the sleep, so a
    // slow machine passes while a run that waits for the program's own end does not.
    QVERIFY2(uhr.elapsed() < 10000, "the wait did not end at its limit");
    QVERIFY(ergebnis.gestartet);
    QVERIFY(!ergebnis.beendet);
    QVERIFY(!ergebnis.isOk());
    // The limit is rounded up to whole seconds, so 300 ms reads as 1. What the program wrote
    // before it was stopped is still part of the message.
    QCOMPARE(ergebnis.getMeldung(),
             QStringLiteral("Das Programm /bin/sh hat nach 1 Sekunden nicht geendet und wurde abgebrochen.\nwarte"));
}

void TestSetupPostgreSQL::programmMitEreignissen()
{
    // While the run waits, the wizard still gets its timers and repaints.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(20);
    const SetupProgramm::Ergebnis ergebnis = SetupProgramm::fuehreAus(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.5")}, QString(), 10000, true);
    QVERIFY(ergebnis.isOk());
    // A timer of 20 ms could fire about 25 times in half a second; asking for only 3 leaves room
    // for a busy machine.
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));

    // The timer stays active for the second run. With the last argument false no event may be
    // handled during the wait, so the count has to remain at zero.
    ticks = 0;
    QVERIFY(SetupProgramm::fuehreAus(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.3")},
                                     QString(), 10000, false)
                .isOk());
    QCOMPARE(ticks, 0);
}

void TestSetupPostgreSQL::clusterLebenslauf()
{
    const QString port = QString::number(PostgreSQLTestHilfe::getFreierPort());
    // The helper's answer is checked first, as 0 is no port on which a server could be reached.
    QVERIFY(port != QLatin1String("0"));
    const QString ziel = installiere(baueQuelle(QStringLiteral("lauf"), port.toInt()), QStringLiteral("lauf"));
    QVERIFY(!ziel.isEmpty());
    SetupPostgreSQL server(ziel);
    // The port is already known before there is a cluster: it is the one baueQuelle() wrote into
    // the package's postgresql.conf.
    QCOMPARE(server.getPort(), port.toInt());
    // The copied files alone do not make the folder the assistant's own; that takes the set-up
    // below.
    QVERIFY(!server.isEigenerCluster());

    QVERIFY2(server.richteClusterEin(), qPrintable(server.getFehler()));
    // Noted directly after the success and before any further check, so that cleanupTestCase() can
    // stop the server whichever check fails from here on.
    m_cluster = ziel;
    QVERIFY(server.isEigenerCluster());
    // Complete only once the Kesvan database is in it.
    QVERIFY(!server.isVollstaendig());
    // initdb writes PG_VERSION, so the file shows that a cluster was really created. The folder
    // data.vorlage may not be left over once the set-up has succeeded.
    QVERIFY(QFileInfo(server.getDatenOrdner() + QStringLiteral("/PG_VERSION")).isFile());
    QVERIFY(!QFileInfo::exists(ziel + QStringLiteral("/data.vorlage")));
    // The maker's configuration replaced the generated one.
    QVERIFY(lese(server.getDatenOrdner() + QStringLiteral("/postgresql.conf")).contains("port = " + port.toLatin1()));
    // The mask keeps only the read bits of the group and of others, and neither may be set.
    // PostgreSQL refuses to start on a data folder that is open to everyone.
    QCOMPARE(QFileInfo(server.getDatenOrdner()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    // An empty name means that there is no separate account, and then there is no owner to compare
    // with.
    if (!SetupPostgreSQL::getServerKonto().isEmpty())
        QCOMPARE(QFileInfo(server.getDatenOrdner()).owner(), SetupPostgreSQL::getServerKonto());

    QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
    QVERIFY2(server.registriere(), qPrintable(server.getFehler()));
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    QVERIFY(SetupDienst(QStringLiteral("PostgreSQL")).isInstalled());

    // Registering the server must not start it.
    QVERIFY(!server.isLaufend());
    QVERIFY2(server.starte(), qPrintable(server.getFehler()));
    QVERIFY(server.isLaufend());
    // Starting a running server is no failure.
    QVERIFY2(server.starte(), qPrintable(server.getFehler()));

    // Access to the new server: over the network only with the password made
    // for this installation, which only the server's account (and the
    // administrator) can read; no rule trusts anyone.
    const QString passwort = server.getPasswort();
    // Exactly 32 letters and digits, so no character of it needs quoting in a file or a command.
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{32}$")).match(passwort).hasMatch(), qPrintable(passwort));
    const QFileInfo passwortDatei(server.getPasswortDatei());
    // Qt reports the rights of the current user next to those of the owner, and they depend on who
    // runs the test. With them masked out, 0600 has to remain.
    QCOMPARE(passwortDatei.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!SetupPostgreSQL::getServerKonto().isEmpty())
        QCOMPARE(passwortDatei.owner(), SetupPostgreSQL::getServerKonto());
    // The password may stay only in the file checked above, so the one made for initdb has to be
    // gone.
    QVERIFY(!QFileInfo::exists(ziel + QStringLiteral("/initdb.pw")));
    const QByteArray regeln = lese(server.getDatenOrdner() + QStringLiteral("/pg_hba.conf"));
    QVERIFY2(regeln.contains("scram-sha-256") && regeln.contains("peer"), regeln.constData());
    // A comment line may mention the word, as the explanations in PostgreSQL's stock file do; on
    // any other line it fails the test.
    for (const QByteArray &zeile : regeln.split('\n'))
        QVERIFY2(zeile.trimmed().startsWith('#') || !zeile.contains("trust"), zeile.constData());
    {
        QString fehler;
        // Connects to the database "postgres", which initdb creates, because the Kesvan database
        // is not made until legeDatenbankAn() runs further down.
        PostgreSQLTestHilfe::frageKesvan(port.toInt(), QString(), {QStringLiteral("SELECT 1")}, &fehler,
                                         QStringLiteral("postgres"));
        QVERIFY2(!fehler.isEmpty(), "connected without a password");
        fehler.clear();
        // The right password with one character added, so a match of only its beginning would be
        // noticed.
        PostgreSQLTestHilfe::frageKesvan(port.toInt(), passwort + QStringLiteral("x"), {QStringLiteral("SELECT 1")},
                                         &fehler, QStringLiteral("postgres"));
        QVERIFY2(!fehler.isEmpty(), "connected with a wrong password");
        fehler.clear();
        // The counterpart to the two refusals: without a connection that works, they could simply
        // mean that the server cannot be reached at all.
        QCOMPARE(PostgreSQLTestHilfe::frageKesvan(port.toInt(), passwort, {QStringLiteral("SELECT 1")}, &fehler,
                                                  QStringLiteral("postgres")),
                 QStringList{QStringLiteral("1")});
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }

    QVERIFY2(server.legeDatenbankAn(), qPrintable(server.getFehler()));
    // A second configuration finds everything there.
    QVERIFY2(server.legeDatenbankAn(), qPrintable(server.getFehler()));
    // Creating the database does not complete the cluster by itself; only markiereVollstaendig()
    // does, so a run that breaks off in between can still be recognised.
    QVERIFY(!server.isVollstaendig());
    QVERIFY2(server.markiereVollstaendig(), qPrintable(server.getFehler()));
    QVERIFY(server.isVollstaendig());
    QVERIFY(server.isEigenerCluster());

    // The tables as the server itself lists them, through a connection of the test's own.
    QString fehler;
    QStringList erwartet = DBSchema::getTabellenNamen(DBSchema::getTabellenIds());
    // QCOMPARE compares lists entry by entry, so both sides must be in the same order.
    erwartet.sort();
    QCOMPARE(PostgreSQLTestHilfe::getKesvanTabellen(port.toInt(), passwort, &fehler), erwartet);
    // The server has to show one column fewer than the catalogue has entries: 101 entries would
    // mean 100 columns. A column added to the catalogue moves both sides together.
    QCOMPARE(PostgreSQLTestHilfe::frageKesvan(port.toInt(), passwort,
                                              {QStringLiteral("SELECT count(*) FROM information_schema.columns "
                                                              "WHERE table_schema = 'public'")},
                                              &fehler),
             QStringList{QString::number(DBSchema::getSpalten().size() - 1)});
    // A table that goes missing or loses a column is reported by the next check.
    PostgreSQLTestHilfe::frageKesvan(port.toInt(), passwort,
                                     {QStringLiteral("DROP TABLE zustellgebuehrsuchnamen"),
                                      QStringLiteral("ALTER TABLE adressen DROP COLUMN ")
                                          + DBSchema::getSpaltenOfTabelle(0).last()->name},
                                     &fehler);
    // If one of the two statements had failed, the check below would look at a database that was
    // not changed as intended.
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    QVERIFY(!server.legeDatenbankAn());
    // Two tables were changed, but the message names only adressen, the one that lost a column;
    // the dropped table does not appear in it.
    QCOMPARE(server.getFehler(),
             QStringLiteral("Diese Tabellen fehlen in der Datenbank oder weichen vom Schema ab: adressen"));

    QVERIFY2(server.stoppe(), qPrintable(server.getFehler()));
    QVERIFY(!server.isLaufend());
    QVERIFY(server.stoppe());

    // Without a server the configuration reports that it cannot connect.
    QVERIFY(!server.legeDatenbankAn());
    QVERIFY2(server.getFehler().contains(QStringLiteral("konnte nicht hergestellt werden")), qPrintable(server.getFehler()));

    // Another folder's registration stays when this one is removed, and this one's goes.
    SetupPostgreSQL anderer(m_ordner->filePath(QStringLiteral("anderer")));
    anderer.entferneRegistrierung();
    QCOMPARE(SetupPostgreSQL::getRegistrierterOrdner(), ziel);
    // Only the registration goes. The cluster's files stay on disk, where portBelegt() needs them.
    server.entferneRegistrierung();
    QVERIFY(SetupPostgreSQL::getRegistrierterOrdner().isEmpty());
}

void TestSetupPostgreSQL::portBelegt()
{
    // Fails with a clear message if this test is run alone, when no cluster has been set up.
    QVERIFY2(!m_cluster.isEmpty(), "needs the cluster of clusterLebenslauf");
    SetupPostgreSQL server(m_cluster);
    // Holds the port until the function returns; its destructor then frees it again.
    QTcpServer belegt;
    // Must be the address from listen_addresses in baueQuelle(), or the two would not collide.
    QVERIFY(belegt.listen(QHostAddress(QStringLiteral("127.0.0.1")), quint16(server.getPort())));
    QVERIFY(!server.starte());
    QVERIFY(!server.isLaufend());
    const QString fehler = server.getFehler();
    // The reason in words first, then what the programs wrote.
    QVERIFY2(fehler.startsWith(QStringLiteral("Der Datenbankserver konnte nicht gestartet werden. Der Port %1 auf "
                                              "127.0.0.1, auf dem der Datenbankserver Verbindungen annehmen soll, ist "
                                              "bereits von einem anderen Programm belegt.")
                                   .arg(server.getPort())),
             qPrintable(fehler));
    // An empty line separates the explanation from the report of the program, so the user reads
    // the cause first.
    QVERIFY2(fehler.contains(QStringLiteral("\n\nDas Programm ")), qPrintable(fehler));
    QVERIFY2(fehler.contains(QStringLiteral("pg_ctl endete mit dem Fehlercode")), qPrintable(fehler));
    // The server's own reason from its log.
    QVERIFY2(fehler.contains(QStringLiteral("127.0.0.1")) && fehler.contains(QString::number(server.getPort())),
             qPrintable(fehler));
}

// A server still coming up when a killed run left it (no "postmaster.pid"
// yet) is stopped too, before its folder may be moved: here a stand-in
// program by the server's name that works in the data folder and ends on
// the fast shutdown's signal.
void TestSetupPostgreSQL::stoppeServerImAnlauf()
{
    const QString ordner = m_ordner->filePath(QStringLiteral("anlauf/PostgreSQL"));
    QVERIFY(QDir().mkpath(ordner + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(ordner + QStringLiteral("/data")));
    // Copied and not linked, so that the file of the running process is this folder's bin/postgres
    // and not the system's sleep. QFile::copy() takes the execute right along.
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), ordner + QStringLiteral("/bin/postgres")));
    SetupPostgreSQL server(ordner);
    // With no process and no cluster there is nothing to stop, and that counts as success.
    QVERIFY(server.stoppe());
    QProcess anlauf;
    anlauf.setWorkingDirectory(server.getDatenOrdner());
    anlauf.start(ordner + QStringLiteral("/bin/postgres"), {QStringLiteral("600")});
    QVERIFY(anlauf.waitForStarted());
    // A process that is still coming up does not count as running, so stoppe() may not give up
    // just because isLaufend() says no.
    QVERIFY(!server.isLaufend());
    QVERIFY2(server.stoppe(), qPrintable(server.getFehler()));
    // Ended by the signal, not left running beside a folder that moves.
    QVERIFY(anlauf.state() == QProcess::NotRunning || anlauf.waitForFinished(10000));
    QCOMPARE(anlauf.exitStatus(), QProcess::CrashExit);
    QVERIFY(QDir(m_ordner->filePath(QStringLiteral("anlauf"))).removeRecursively());
}

void TestSetupPostgreSQL::fehlendesProgramm()
{
    // The port only fills the configuration file, as no server is started in this test.
    const QString ziel = installiere(baueQuelle(QStringLiteral("ohne"), 5432, false), QStringLiteral("ohne"));
    QVERIFY(!ziel.isEmpty());
    SetupPostgreSQL server(ziel);
    QVERIFY(!server.richteClusterEin());
    QCOMPARE(server.getFehler(), QStringLiteral("Das Programm %1/bin/initdb wurde nicht gefunden.").arg(ziel));
    QVERIFY(!server.isEigenerCluster());

    // Each failure has to replace the error text of the one before: the message now speaks of the
    // registration and no longer of initdb.
    QFile::remove(ziel + QStringLiteral("/bin/pg_ctl"));
    QVERIFY(!server.registriere());
    QCOMPARE(server.getFehler(),
             QStringLiteral("Der Datenbankserver in %1 konnte nicht als Dienst registriert werden.").arg(ziel));

    // A folder without its data folder is no cluster to set up.
    QDir(ziel + QStringLiteral("/data")).removeRecursively();
    // After the failed set-up the package's data may lie under either name, so both folders are
    // removed before the next attempt.
    QDir(ziel + QStringLiteral("/data.vorlage")).removeRecursively();
    QVERIFY(!server.richteClusterEin());
    QCOMPARE(server.getFehler(), QStringLiteral("Der Datenordner %1/data fehlt.").arg(ziel));
}

void TestSetupPostgreSQL::initdbScheitert()
{
    const QString quelle = baueQuelle(QStringLiteral("kaputt"), 5432);
    // The entry is a link to the system's initdb. Writing without removing it first would follow
    // the link and change that program itself.
    QFile::remove(quelle + QStringLiteral("/bin/initdb"));
    QVERIFY(schreibe(quelle + QStringLiteral("/bin/initdb"),
                     "#!/bin/sh\necho \"initdb: error: directory is not empty\" >&2\nexit 1\n"));
    // A newly written file has no execute right; without it the run would end with "wurde nicht
    // gefunden" and never reach the script's own error.
    QFile::setPermissions(quelle + QStringLiteral("/bin/initdb"),
                          QFile::permissions(quelle + QStringLiteral("/bin/initdb")) | QFileDevice::ExeOwner
                              | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    const QString ziel = installiere(quelle, QStringLiteral("kaputt"));
    SetupPostgreSQL server(ziel);
    QVERIFY(!server.richteClusterEin());
    // The script writes to its error output, so this also shows that the error output is collected
    // for the message.
    QCOMPARE(server.getFehler(), QStringLiteral("Das Programm %1/bin/initdb endete mit dem Fehlercode 1.\n"
                                                "initdb: error: directory is not empty")
                                     .arg(ziel));
    QVERIFY(!server.isEigenerCluster());
    QVERIFY(!QFileInfo::exists(server.getDatenOrdner() + QStringLiteral("/PG_VERSION")));
}

void TestSetupPostgreSQL::fremderOrdner_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("mitCluster");
    QTest::addColumn<bool>("eigen");
    // Complete is the stricter answer: a row that is complete is also the assistant's own, but not
    // the other way round.
    QTest::addColumn<bool>("vollstaendig");

    QTest::newRow("own") << QStringLiteral("data=%1/data\n") << true << true << true;
    QTest::newRow("no marker") << QString() << true << false << false;
    // The path differs only by an ending, "own-alt" against "own" for instance, so comparing just
    // the beginning would not be enough.
    QTest::newRow("marker of another folder") << QStringLiteral("data=%1-alt/data\n") << true << false << false;
    // Names the data folder next to this one's parent level, not the one inside it.
    QTest::newRow("marker of a parent") << QStringLiteral("data=%1/../data\n") << true << false << false;
    // The marker is right but PG_VERSION is missing, so the folder is not taken for a cluster.
    QTest::newRow("marker without cluster") << QStringLiteral("data=%1/data\n") << false << false << false;
    QTest::newRow("marker of a set-up begun") << QStringLiteral("data=%1/data\nunvollstaendig\n") << true << false
                                              << false;
    // The cluster is made, the Kesvan database not yet: the assistant's, but no complete database.
    QTest::newRow("marker of a cluster not yet configured") << QStringLiteral("data=%1/data\neingerichtet\n") << true
                                                            << true << false;
    QTest::newRow("other content") << QStringLiteral("irgendwas %1") << true << false << false;
}

void TestSetupPostgreSQL::fremderOrdner()
{
    QFETCH(QString, marker);
    QFETCH(bool, mitCluster);
    QFETCH(bool, eigen);
    QFETCH(bool, vollstaendig);

    // The temporary folder is shared by all rows, so each gets a subfolder named after its tag:
    // "no marker" becomes "fremd/no_marker". A file of one row could otherwise decide the next.
    const QString ordner = m_ordner->filePath(QStringLiteral("fremd/") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    QVERIFY(QDir().mkpath(ordner + QStringLiteral("/data")));
    // PG_VERSION alone is enough to pass for a cluster here; no server is started on it.
    if (mitCluster)
        QVERIFY(schreibe(ordner + QStringLiteral("/data/PG_VERSION"), "15\n"));
    // An empty marker text means no marker file at all, not an empty one.
    if (!marker.isEmpty())
        QVERIFY(schreibe(ordner + QStringLiteral("/setup-cluster.marker"), marker.arg(ordner).toUtf8()));
    QCOMPARE(SetupPostgreSQL(ordner).isEigenerCluster(), eigen);
    // Only the marker of a set-up that was begun here marks a half-made folder of the assistant's.
    QCOMPARE(SetupPostgreSQL(ordner).isUnvollstaendig(), marker.contains(QLatin1String("unvollstaendig")));
    QCOMPARE(SetupPostgreSQL(ordner).isVollstaendig(), vollstaendig);
}

void TestSetupPostgreSQL::adressenZugang_data()
{
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<QByteArray>("nachher");

    // The line with "::0/0" goes and the loopback line stays, with its Windows line end turned
    // into a plain one.
    QTest::newRow("both families") << QByteArray("host all all 127.0.0.1/32 trust\r\nhost all all ::0/0 md5\r\n")
                                   << QByteArray("host all all 127.0.0.1/32 trust\n");
    // The address is looked for in the text of the line, so a comment that mentions it goes as
    // well. The last line had no line break and gets one.
    QTest::newRow("comment too") << QByteArray("# allow ::0/0 here\nlocal all all peer")
                                 << QByteArray("local all all peer\n");
    QTest::newRow("nothing to drop") << QByteArray("local all all peer\n") << QByteArray("local all all peer\n");
}

void TestSetupPostgreSQL::adressenZugang()
{
    QFETCH(QByteArray, vorher);
    QFETCH(QByteArray, nachher);

    const QString daten = m_ordner->filePath(QStringLiteral("hba/") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    QVERIFY(schreibe(daten + QStringLiteral("/pg_hba.conf"), vorher));
    SetupPostgreSQL::entferneAlleAdressenZugang(QDir(daten));
    QCOMPARE(lese(daten + QStringLiteral("/pg_hba.conf")), nachher);
    // No second copy of the access rules may stay behind next to the file.
    QVERIFY(!QFileInfo::exists(daten + QStringLiteral("/pg_hba.conf.copy")));

    // A missing folder or file changes nothing.
    SetupPostgreSQL::entferneAlleAdressenZugang(QDir(daten + QStringLiteral("/fehlt")));
    // The call must not create the missing folder either.
    QVERIFY(!QFileInfo::exists(daten + QStringLiteral("/fehlt")));
}

// Starts with a QCoreApplication and so needs no display; the timer and the processes of these
// tests do not need more.
QTEST_GUILESS_MAIN(TestSetupPostgreSQL)
#include "tst_setuppostgresql.moc"
