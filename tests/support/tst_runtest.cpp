#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/types.h>

// A test's servers and folders go with it, whatever ends it: a test that
// ends by itself, and one that ctest kills at its time limit (KILL to the
// test's runner and to every process below it, found by their parents,
// which leaves alone a server that has left that tree, as "pg_ctl" starts
// PostgreSQL's). A small program run through tests/support/runtest starts
// such a server and makes a folder in its temporary folder; afterwards no
// process of it runs and its folder is gone.
class TestRuntest : public QObject
{
    Q_OBJECT

private slots:
    void nichtsBleibt_data();
    void nichtsBleibt();
    void cleanup();

private:
    // What the program wrote: its runner's folder, the server's process,
    // and "bereit" once the server runs.
    QStringList info() const;
    QString wert(const QString &schluessel) const;
    // Whether the process runs (a process that ended but whose parent has
    // not collected it yet runs no more).
    static bool laeuft(qint64 pid);
    // The running processes whose environment holds the entry.
    static QList<qint64> mitEintrag(const QByteArray &eintrag);
    // As ctest ends a test at its limit: the process stopped, every process
    // below it (by their parents) ended the same way, then it is killed.
    static void toeteWieCtest(qint64 pid);

    QTemporaryDir m_ordner;
    QList<qint64> m_server;
};

namespace {

// The program: a server that leaves the process tree and the session it
// was started in, holding the test's output open, as a daemon does; or a
// PostgreSQL server started as the tests of the assistant start theirs
// (under its own account when run as root). Then it runs until its input
// closes, or until it is killed.
const char *programm = R"skript(#!/bin/bash
info=$1 server=$2 port=$3
echo "ordner $(dirname "$TMPDIR")" >>"$info"
mkdir -p "$TMPDIR/eigenes" && echo eigen >"$TMPDIR/eigenes/datei" || exit 1
if [ "$server" = daemon ]; then
    ( setsid tail -f /dev/null & echo "server $!" >>"$info" )
else
    bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    mkdir -p "$TMPDIR/pg" && chmod 755 "$TMPDIR/pg" || exit 1
    als=()
    if [ "$(id -u)" = 0 ]; then
        chown postgres "$TMPDIR/pg" || exit 1
        als=(runuser -u postgres --)
    fi
    cd "$TMPDIR/pg" || exit 1
    "${als[@]}" "$bin/initdb" -D "$TMPDIR/pg/data" -A trust -U postgres --no-sync >"$TMPDIR/initdb.log" 2>&1 || exit 1
    "${als[@]}" "$bin/pg_ctl" start -D "$TMPDIR/pg/data" -w -l "$TMPDIR/pg/log" \
        -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories='' -c shared_buffers=16MB" || exit 1
    echo "server $(head -n 1 "$TMPDIR/pg/data/postmaster.pid")" >>"$info"
fi
echo bereit >>"$info"
# Until the test ends it (its input closed) or it is killed.
cat >/dev/null
exit 0
)skript";

} // namespace

QStringList TestRuntest::info() const
{
    QFile datei(m_ordner.filePath(QStringLiteral("info")));
    if (!datei.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TestRuntest::wert(const QString &schluessel) const
{
    for (const QString &zeile : info()) {
        if (zeile.startsWith(schluessel + QLatin1Char(' ')))
            return zeile.mid(schluessel.size() + 1);
    }
    return QString();
}

bool TestRuntest::laeuft(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray zeile = stat.readAll();
    const int ende = zeile.lastIndexOf(") ");
    return ende >= 0 && zeile.mid(ende + 2, 1) != "Z";
}

QList<qint64> TestRuntest::mitEintrag(const QByteArray &eintrag)
{
    QList<qint64> prozesse;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool zahl = false;
        const qint64 pid = name.toLongLong(&zahl);
        QFile umgebung(QStringLiteral("/proc/%1/environ").arg(name));
        if (!zahl || !umgebung.open(QIODevice::ReadOnly))
            continue;
        if (umgebung.readAll().split('\0').contains(eintrag) && laeuft(pid))
            prozesse << pid;
    }
    return prozesse;
}

void TestRuntest::toeteWieCtest(qint64 pid)
{
    ::kill(pid_t(pid), SIGSTOP);
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray zeile = stat.readAll();
        const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(") ") + 2).split(' ');
        if (felder.size() > 1 && felder.at(1).toLongLong() == pid)
            toeteWieCtest(name.toLongLong());
    }
    ::kill(pid_t(pid), SIGKILL);
}

void TestRuntest::cleanup()
{
    // What a failed row left behind does not outlive the test.
    for (const qint64 pid : qAsConst(m_server))
        ::kill(pid_t(pid), SIGKILL);
    m_server.clear();
    QFile::remove(m_ordner.filePath(QStringLiteral("info")));
}

void TestRuntest::nichtsBleibt_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("getoetet");

    QTest::newRow("a daemon, the test ends") << QStringLiteral("daemon") << false;
    QTest::newRow("a daemon, the test killed at its limit") << QStringLiteral("daemon") << true;
    QTest::newRow("PostgreSQL, the test killed at its limit") << QStringLiteral("postgresql") << true;
}

void TestRuntest::nichtsBleibt()
{
    QFETCH(QString, server);
    QFETCH(bool, getoetet);

    QVERIFY(m_ordner.isValid());
    const QString skript = m_ordner.filePath(QStringLiteral("programm"));
    QFile datei(skript);
    QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(programm);
    datei.close();

    QTcpServer frei;
    QVERIFY(frei.listen(QHostAddress::LocalHost));
    const QString port = QString::number(frei.serverPort());
    frei.close();
    QProcess lauf;
    lauf.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lauf.start(TestEnv::sourceDir() + QStringLiteral("/tests/support/runtest"),
               {QStringLiteral("bash"), skript, m_ordner.filePath(QStringLiteral("info")), server, port});
    QVERIFY(lauf.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(info().contains(QStringLiteral("bereit")) || lauf.state() == QProcess::NotRunning, 120000);
    const QString ordner = wert(QStringLiteral("ordner"));
    const qint64 pid = wert(QStringLiteral("server")).toLongLong();
    if (pid > 0)
        m_server << pid;
    QVERIFY2(info().contains(QStringLiteral("bereit")), qPrintable(info().join(QLatin1Char('\n'))));
    QVERIFY(laeuft(pid));
    QVERIFY(QFileInfo::exists(ordner + QStringLiteral("/tmp/eigenes/datei")));
    const QByteArray marke = "KORDO_TEST_LAUF_" + QFile::encodeName(ordner.section(QLatin1Char('.'), -1)) + '='
        + QFile::encodeName(ordner);

    if (getoetet) {
        toeteWieCtest(lauf.processId());
        QVERIFY(lauf.waitForFinished());
        // The watcher outside the killed tree clears up after it.
        QTRY_VERIFY_WITH_TIMEOUT(!laeuft(pid) && !QFileInfo::exists(ordner), 30000);
    } else {
        // The runner returns only once everything of the test is gone.
        lauf.closeWriteChannel();
        QVERIFY(lauf.waitForFinished(60000));
        QCOMPARE(lauf.exitCode(), 0);
    }
    QVERIFY2(!laeuft(pid), qPrintable(QStringLiteral("the server %1 still runs").arg(pid)));
    QVERIFY2(!QFileInfo::exists(ordner), qPrintable(ordner));
    QCOMPARE(mitEintrag(marke), QList<qint64>());
}

QTEST_MAIN(TestRuntest)
#include "tst_runtest.moc"
