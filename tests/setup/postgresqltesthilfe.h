#pragma once

#include <QDir>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <algorithm>

// The system's PostgreSQL programs and a look into a server that the
// assistant set up, for the tests of its database steps.
namespace PostgreSQLTestHilfe {

// The folder of the newest PostgreSQL's programs; empty when none is installed.
inline QString getBinOrdner()
{
    QStringList versionen = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versionen.begin(), versionen.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return versionen.isEmpty() ? QString() : QStringLiteral("/usr/lib/postgresql/") + versionen.last() + QStringLiteral("/bin");
}

// A port of 127.0.0.1 that nothing listens on right now.
inline int getFreierPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        return 0;
    return server.serverPort();
}

// Runs the statements on the Kesvan database of the server on that port, as
// its superuser with that password; the first column of the last one's rows,
// or the error.
inline QStringList frageKesvan(int port, const QString &passwort, const QStringList &statements, QString *fehler,
                               const QString &datenbank = QStringLiteral("kesvan"))
{
    const QString name = QStringLiteral("pruefung");
    QStringList werte;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(QStringLiteral("postgres"));
        db.setPassword(passwort);
        db.setDatabaseName(datenbank);
        if (!db.open())
            *fehler = db.lastError().text();
        for (const QString &sql : statements) {
            if (!fehler->isEmpty())
                break;
            QSqlQuery abfrage(db);
            if (!abfrage.exec(sql)) {
                *fehler = sql + QStringLiteral(": ") + abfrage.lastError().text();
                break;
            }
            werte.clear();
            while (abfrage.next())
                werte.append(abfrage.value(0).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return werte;
}

// The tables of the Kesvan database, sorted.
inline QStringList getKesvanTabellen(int port, const QString &passwort, QString *fehler)
{
    QStringList tabellen = frageKesvan(
        port, passwort, {QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public'")}, fehler);
    tabellen.sort();
    return tabellen;
}

} // namespace PostgreSQLTestHilfe
