#include "setup/setuppostgresql.h"

#include "setup/setupdienst.h"
#include "setup/setupplattform.h"
#include "setup/setupprogramm.h"
#include "utils/db/dbdealerbase.h"
#include "utils/db/dbpool.h"
#include "utils/db/dbschema.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

const QString markerName = QStringLiteral("setup-cluster.marker");
const QString markerSchluessel = QStringLiteral("data=");
// The marker's second line while the folder is being set up, and once the
// cluster is made but the Kesvan database is not yet in it; a complete
// folder's marker has none.
const QString markerBegonnen = QStringLiteral("unvollstaendig");
const QString markerEingerichtet = QStringLiteral("eingerichtet");
// The line that names the run which set the folder's former database aside.
const QString markerLauf = QStringLiteral("lauf=");
const QString serverLog = QStringLiteral("server.log");
const QString verbindungsName = QStringLiteral("setuppostgresql");
const QString adresse = QStringLiteral("127.0.0.1");

// Read by the programs' calls in the assistant's worker thread; a test may
// shorten it while such a call waits.
std::atomic<int> zeitLimit{120000};
bool ohneSync = false;

QString tr(const char *text)
{
    return QCoreApplication::translate("Setup", text);
}

bool getKonto(const QString &name, uid_t *uid, gid_t *gid)
{
    const long groesse = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> puffer(static_cast<size_t>(groesse > 0 ? groesse : 16384));
    struct passwd eintrag;
    struct passwd *gefunden = nullptr;
    if (::getpwnam_r(QFile::encodeName(name).constData(), &eintrag, puffer.data(), puffer.size(), &gefunden) != 0
        || !gefunden)
        return false;
    *uid = gefunden->pw_uid;
    *gid = gefunden->pw_gid;
    return true;
}

// The port of a configuration file: its last uncommented "port" line.
int lesePort(const QString &datei, int vorgabe)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return vorgabe;
    static const QRegularExpression zeile(QStringLiteral("^\\s*port\\s*=?\\s*'?(\\d+)'?"));
    int port = vorgabe;
    while (!f.atEnd()) {
        const QRegularExpressionMatch treffer = zeile.match(QString::fromUtf8(f.readLine()));
        if (treffer.hasMatch())
            port = treffer.captured(1).toInt();
    }
    return port;
}

// Opens the connection of that name to a database of the server as its superuser.
bool oeffne(QSqlDatabase &db, int port, const QString &datenbank, const QString &passwort, QString *fehler)
{
    db.setHostName(adresse);
    db.setPort(port);
    db.setUserName(SetupPostgreSQL::getSuperUser());
    db.setPassword(passwort);
    db.setDatabaseName(datenbank);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (db.open())
        return true;
    *fehler = tr("Die Verbindung zur Datenbank %1 auf Port %2 konnte nicht hergestellt werden: %3")
                  .arg(datenbank)
                  .arg(port)
                  .arg(db.lastError().text().trimmed());
    return false;
}

// Runs the statements on one connection of their own; the first failure
// ends. With a question, its first value tells whether it found a row.
bool aufServer(int port, const QString &passwort, const QString &datenbank, const QStringList &statements,
               QString *fehler, bool *gefunden = nullptr)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), verbindungsName);
        ok = oeffne(db, port, datenbank, passwort, fehler);
        for (const QString &sql : statements) {
            if (!ok)
                break;
            QSqlQuery abfrage(db);
            if (!abfrage.exec(sql)) {
                *fehler = sql + QStringLiteral(": ") + abfrage.lastError().text().trimmed();
                ok = false;
            } else if (gefunden) {
                *gefunden = abfrage.next();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(verbindungsName);
    return ok;
}

// Whether a program other than this one listens on the port of 127.0.0.1:
// the port cannot be bound although addresses are reused.
bool isPortBelegt(int port)
{
    if (port <= 0 || port > 65535)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int ja = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof(ja));
    sockaddr_in adresse {};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(static_cast<uint16_t>(port));
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool belegt = ::bind(fd, reinterpret_cast<const sockaddr *>(&adresse), sizeof(adresse)) != 0
        && errno == EADDRINUSE;
    ::close(fd);
    return belegt;
}

// The reason in words when a program of the server failed because the
// system's limit on the size of one file refused a write: the limit is set
// and the program reports a file too large (in English or in the system's
// language). Empty otherwise.
QString getDateigroessenGrund(const QString &ausgabe)
{
    rlimit grenze {};
    if (::getrlimit(RLIMIT_FSIZE, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY)
        return QString();
    if (!ausgabe.contains(QLatin1String("File too large"), Qt::CaseInsensitive)
        && !ausgabe.contains(QString::fromLocal8Bit(std::strerror(EFBIG)), Qt::CaseInsensitive))
        return QString();
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    return tr("Das Betriebssystem hat das Schreiben einer Datei abgelehnt, weil sie größer geworden wäre, als die "
              "Dateigrößenbegrenzung dieses Benutzerkontos erlaubt (ulimit -f, zurzeit %1). Heben Sie die Begrenzung "
              "auf und starten Sie das Setup erneut.")
        .arg(deutsch.formattedDataSize(qint64(grenze.rlim_cur), 1, QLocale::DataSizeTraditionalFormat));
}

// The reason in words when a program of the server, or the server itself,
// could not write because the disk is full: the system's words (in English
// or the system's language), or the server's error code for it (53100,
// whatever language the server speaks; it may say only that a write was
// short). Empty otherwise.
QString getPlatzGrund(const QString &ausgabe)
{
    if (!ausgabe.contains(QLatin1String("(53100)")) && !ausgabe.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)
        && !ausgabe.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)), Qt::CaseInsensitive)
        && !ausgabe.contains(QStringLiteral("kein Speicherplatz mehr verfügbar"), Qt::CaseInsensitive))
        return QString();
    return tr("Der Datenträger ist voll: Das Betriebssystem hat das Schreiben abgelehnt, weil auf dem Datenträger kein "
              "Platz mehr frei ist. Schaffen Sie dort Platz und starten Sie das Setup erneut.");
}

// What the system refused, in words: a file size limit or a full disk.
QString getSystemGrund(const QString &ausgabe)
{
    const QString groesse = getDateigroessenGrund(ausgabe);
    return groesse.isEmpty() ? getPlatzGrund(ausgabe) : groesse;
}

// A new password of letters and digits, drawn from the system's source of randomness.
QString erzeugePasswort()
{
    static const QString zeichen
        = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString passwort;
    for (int i = 0; i < 32; ++i)
        passwort += zeichen.at(int(QRandomGenerator::system()->bounded(quint32(zeichen.size()))));
    return passwort;
}

// Writes the file for its owner alone: created with no rights for others
// before anything is written into it.
bool schreibeGeheim(const QString &pfad, const QByteArray &inhalt)
{
    QFile::remove(pfad);
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qint64 geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.constData() + geschrieben, size_t(inhalt.size() - geschrieben));
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        geschrieben += n;
    }
    return ::close(fd) == 0;
}

// A file without a name that holds the secret, readable by the account (or
// by this process's user) alone, as a descriptor at its start; -1 on failure.
int oeffneGeheim(const QByteArray &inhalt, const QString &konto)
{
    const int fd = ::memfd_create("kordo-geheim", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    bool ok = ::fchmod(fd, 0400) == 0;
    uid_t uid = 0;
    gid_t gid = 0;
    if (ok && !konto.isEmpty())
        ok = getKonto(konto, &uid, &gid) && ::fchown(fd, uid, gid) == 0;
    qint64 geschrieben = 0;
    while (ok && geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.constData() + geschrieben, size_t(inhalt.size() - geschrieben));
        ok = n > 0;
        geschrieben += qMax<ssize_t>(n, 0);
    }
    if (!ok || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Access without a password is never granted: a rule that trusts anyone
// asks for the password over the network and for the account's own name on
// the socket.
QByteArray ohneVertrauen(const QByteArray &regeln)
{
    static const QRegularExpression trust(QStringLiteral("(\\s)trust(?=\\s|$)"));
    QStringList zeilen = QString::fromUtf8(regeln).split(QLatin1Char('\n'));
    for (QString &zeile : zeilen) {
        const QString inhalt = zeile.trimmed();
        if (inhalt.startsWith(QLatin1Char('#')) || !inhalt.contains(trust))
            continue;
        const bool lokal = inhalt.startsWith(QLatin1String("local"));
        zeile.replace(trust, lokal ? QStringLiteral("\\1peer") : QStringLiteral("\\1scram-sha-256"));
    }
    return zeilen.join(QLatin1Char('\n')).toUtf8();
}

} // namespace

SetupPostgreSQL::SetupPostgreSQL(const QString &datenbankOrdner)
    : m_ordner(QDir::cleanPath(QFileInfo(datenbankOrdner).absoluteFilePath()))
{
}

QString SetupPostgreSQL::getDienstName()
{
    return QStringLiteral("PostgreSQL");
}

QString SetupPostgreSQL::getDatenbankName()
{
    return QStringLiteral("kesvan");
}

QString SetupPostgreSQL::getSuperUser()
{
    return QStringLiteral("postgres");
}

QString SetupPostgreSQL::getDatenOrdner() const
{
    return m_ordner + QStringLiteral("/data");
}

QString SetupPostgreSQL::getProgramm(const QString &name) const
{
    return m_ordner + QStringLiteral("/bin/") + name;
}

int SetupPostgreSQL::getPort() const
{
    // The server reads the automatic settings after the main file.
    const int port = lesePort(getDatenOrdner() + QStringLiteral("/postgresql.conf"), 5432);
    return lesePort(getDatenOrdner() + QStringLiteral("/postgresql.auto.conf"), port);
}

QString SetupPostgreSQL::getMarkerDatei() const
{
    return m_ordner + QLatin1Char('/') + markerName;
}

QString SetupPostgreSQL::leseMarker(const QString &ordner) const
{
    QFile marker(ordner + QLatin1Char('/') + markerName);
    if (!marker.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(marker.read(64 * 1024)).trimmed();
}

bool SetupPostgreSQL::isMarkerVon(const QString &pfad) const
{
    const QStringList zeilen = leseMarker(pfad).split(QLatin1Char('\n'));
    return zeilen.first() == markerSchluessel + getDatenOrdner();
}

bool SetupPostgreSQL::isEigenerCluster() const
{
    if (!isMarkerVon(m_ordner) || isUnvollstaendig())
        return false;
    const QFileInfo daten(getDatenOrdner());
    return daten.isDir() && !daten.isSymLink() && QFileInfo(getDatenOrdner() + QStringLiteral("/PG_VERSION")).isFile();
}

bool SetupPostgreSQL::isUnvollstaendig() const
{
    return isMarkerVon(m_ordner) && leseMarker(m_ordner).split(QLatin1Char('\n')).contains(markerBegonnen);
}

bool SetupPostgreSQL::isVollstaendig() const
{
    if (!isEigenerCluster())
        return false;
    const QStringList zeilen = leseMarker(m_ordner).split(QLatin1Char('\n'));
    for (const QString &zeile : zeilen.mid(1)) {
        if (!zeile.startsWith(markerLauf))
            return false;
    }
    return true;
}

QString SetupPostgreSQL::getLauf() const
{
    const QStringList zeilen = leseMarker(m_ordner).split(QLatin1Char('\n'));
    for (const QString &zeile : zeilen.mid(1)) {
        if (zeile.startsWith(markerLauf))
            return zeile.mid(markerLauf.size());
    }
    return QString();
}

bool SetupPostgreSQL::schreibeMarker(Stand stand, const QString &lauf)
{
    // Written whole or not at all: a run cut off while it writes leaves the
    // marker before.
    QSaveFile marker(getMarkerDatei());
    QString inhaltText = markerSchluessel + getDatenOrdner() + QLatin1Char('\n');
    if (stand == Begonnen)
        inhaltText += markerBegonnen + QLatin1Char('\n');
    else if (stand == Eingerichtet)
        inhaltText += markerEingerichtet + QLatin1Char('\n');
    if (!lauf.isEmpty())
        inhaltText += markerLauf + lauf + QLatin1Char('\n');
    const QByteArray inhalt = inhaltText.toUtf8();
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Text) || marker.write(inhalt) != inhalt.size()
        || !marker.commit()) {
        m_fehler = tr("Die Datei %1 konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(getMarkerDatei()));
        return false;
    }
    return true;
}

bool SetupPostgreSQL::markiereBegonnen(const QString &lauf)
{
    m_fehler.clear();
    if (!QDir().mkpath(m_ordner)) {
        m_fehler = tr("Der Ordner %1 konnte nicht angelegt werden.").arg(QDir::toNativeSeparators(m_ordner));
        return false;
    }
    return schreibeMarker(Begonnen, lauf);
}

bool SetupPostgreSQL::markiereVollstaendig()
{
    m_fehler.clear();
    if (!isEigenerCluster()) {
        m_fehler = tr("Der Datenordner %1 enthält keine vom Setup eingerichtete Datenbank.")
                       .arg(QDir::toNativeSeparators(getDatenOrdner()));
        return false;
    }
    return schreibeMarker(Vollstaendig, getLauf());
}

bool SetupPostgreSQL::isLaufend() const
{
    QFile pidDatei(getDatenOrdner() + QStringLiteral("/postmaster.pid"));
    if (!pidDatei.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool ok = false;
    const qint64 pid = QString::fromLatin1(pidDatei.readLine()).trimmed().toLongLong(&ok);
    // A file left behind by a server that died names a process that is gone.
    return ok && SetupPlattform::isProzessAktiv(pid);
}

QString SetupPostgreSQL::getUnerreichbarerOrdner(const QString &datenbankOrdner)
{
    const QString konto = getServerKonto();
    uid_t uid = 0;
    gid_t gid = 0;
    if (konto.isEmpty() || !getKonto(konto, &uid, &gid))
        return QString();
    std::vector<gid_t> gruppen(64);
    int anzahl = int(gruppen.size());
    if (::getgrouplist(QFile::encodeName(konto).constData(), gid, gruppen.data(), &anzahl) < 0) {
        gruppen.resize(size_t(anzahl));
        ::getgrouplist(QFile::encodeName(konto).constData(), gid, gruppen.data(), &anzahl);
    }
    gruppen.resize(size_t(qMax(anzahl, 0)));
    // Every folder on the way that exists must let the account pass; the
    // database folder itself and the folders still to be made are handed to
    // it with the database.
    QStringList weg{QStringLiteral("/")};
    QString pfad;
    for (const QString &teil : QDir::cleanPath(QDir(datenbankOrdner).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        pfad += QLatin1Char('/') + teil;
        weg << pfad;
    }
    weg.removeLast();
    for (const QString &ordner : weg) {
        struct stat info;
        if (::stat(QFile::encodeName(ordner).constData(), &info) != 0)
            break;
        if (!S_ISDIR(info.st_mode))
            return ordner;
        mode_t noetig = S_IXOTH;
        if (info.st_uid == uid)
            noetig = S_IXUSR;
        else if (std::find(gruppen.begin(), gruppen.end(), info.st_gid) != gruppen.end())
            noetig = S_IXGRP;
        if (!(info.st_mode & noetig))
            return ordner;
    }
    return QString();
}

QString SetupPostgreSQL::getServerKonto()
{
    if (::geteuid() != 0)
        return QString();
    return QStringLiteral("postgres");
}

void SetupPostgreSQL::setZeitLimit(int millisekunden)
{
    zeitLimit = millisekunden;
}

void SetupPostgreSQL::setOhneSync(bool ohne)
{
    ohneSync = ohne;
}

bool SetupPostgreSQL::fuehreAus(const QString &programm, const QStringList &argumente, QString *ausgabe,
                                const QString &eingabe)
{
    const SetupProgramm::Ergebnis ergebnis = SetupProgramm::fuehreAus(getProgramm(programm), argumente, m_ordner,
                                                                      zeitLimit, false, getServerKonto(), eingabe);
    if (ausgabe)
        *ausgabe = ergebnis.ausgabe;
    if (!ergebnis.isOk()) {
        // What the system refused, in words; the program's own output follows as detail.
        const QString grund = getSystemGrund(ergebnis.ausgabe);
        m_fehler = grund.isEmpty() ? ergebnis.getMeldung() : grund + QStringLiteral("\n\n") + ergebnis.getMeldung();
    }
    return ergebnis.isOk();
}

bool SetupPostgreSQL::uebergebeAnKonto(const QString &pfad)
{
    const QString konto = getServerKonto();
    if (konto.isEmpty())
        return true;
    uid_t uid = 0;
    gid_t gid = 0;
    if (!getKonto(konto, &uid, &gid)) {
        m_fehler = tr("Das Benutzerkonto %1 für den Datenbankserver fehlt.").arg(konto);
        return false;
    }
    auto uebergeben = [&](const QString &eintrag) {
        if (::lchown(QFile::encodeName(eintrag).constData(), uid, gid) == 0)
            return true;
        m_fehler = tr("Der Ordner %1 konnte nicht an das Konto %2 übergeben werden.")
                       .arg(QDir::toNativeSeparators(eintrag), konto);
        return false;
    };
    if (!uebergeben(pfad))
        return false;
    // Links are handed over as links; what they point to stays as it is.
    QDirIterator it(pfad, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (!uebergeben(it.next()))
            return false;
    }
    return true;
}

bool SetupPostgreSQL::richteClusterEin()
{
    m_fehler.clear();
    const QString daten = getDatenOrdner();
    if (!QFileInfo(daten).isDir()) {
        m_fehler = tr("Der Datenordner %1 fehlt.").arg(QDir::toNativeSeparators(daten));
        return false;
    }
    if (!QFileInfo(daten + QStringLiteral("/PG_VERSION")).isFile()) {
        // The copied folder holds only the maker's configuration: the new
        // cluster is created beside it and then takes its files.
        const QString vorlage = m_ordner + QStringLiteral("/data.vorlage");
        if (QFileInfo::exists(vorlage) && !QDir(vorlage).removeRecursively()) {
            m_fehler = tr("Der Ordner %1 konnte nicht gelöscht werden.").arg(QDir::toNativeSeparators(vorlage));
            return false;
        }
        if (!QDir().rename(daten, vorlage)) {
            m_fehler = tr("Der Datenordner %1 konnte nicht umbenannt werden.").arg(QDir::toNativeSeparators(daten));
            return false;
        }
        if (!uebergebeAnKonto(m_ordner))
            return false;
        // Over the socket only the server's own account reaches the new
        // server (as itself); over the network everyone needs the password
        // that is made for this installation and kept in the database folder.
        // "initdb" reads it from a file without a name in the file system,
        // handed to it as its standard input: nothing of it stays on disk,
        // however the call ends (a kill, a power cut).
        const QString passwort = erzeugePasswort();
        const int passwortFd = oeffneGeheim(passwort.toUtf8() + '\n', getServerKonto());
        if (passwortFd < 0) {
            m_fehler = tr("Das Passwort für die neue Datenbank konnte nicht an deren Einrichtungsprogramm übergeben "
                          "werden.");
            return false;
        }
        QStringList argumente{QStringLiteral("-D"), daten, QStringLiteral("-U"), getSuperUser(), QStringLiteral("-E"),
                              QStringLiteral("UTF8"), QStringLiteral("--no-locale"), QStringLiteral("--auth-local=peer"),
                              QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--pwfile=/dev/stdin")};
        if (ohneSync)
            argumente.append(QStringLiteral("--no-sync"));
        const bool angelegt =
            fuehreAus(QStringLiteral("initdb"), argumente, nullptr, QStringLiteral("/proc/self/fd/%1").arg(passwortFd));
        ::close(passwortFd);
        if (!angelegt)
            return false;
        if (!schreibePasswort(passwort))
            return false;
        const QFileInfoList dateien = QDir(vorlage).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &datei : dateien) {
            const QString ziel = daten + QLatin1Char('/') + datei.fileName();
            QFile::remove(ziel);
            if (!QFile::copy(datei.absoluteFilePath(), ziel)) {
                m_fehler = tr("Die Datei %1 konnte nicht in den Datenordner kopiert werden.").arg(datei.fileName());
                return false;
            }
        }
        QDir(vorlage).removeRecursively();
        // The maker's access rules came with the package; none of them may
        // let anyone in without a password.
        QFile regeln(daten + QStringLiteral("/pg_hba.conf"));
        if (regeln.open(QIODevice::ReadOnly)) {
            const QByteArray vorher = regeln.readAll();
            regeln.close();
            const QByteArray nachher = ohneVertrauen(vorher);
            if (nachher != vorher && (!regeln.open(QIODevice::WriteOnly | QIODevice::Truncate)
                                      || regeln.write(nachher) != nachher.size() || !regeln.flush())) {
                m_fehler = tr("Die Datei %1 konnte nicht geschrieben werden.")
                               .arg(QDir::toNativeSeparators(regeln.fileName()));
                return false;
            }
        }
    }
    // The server refuses a data folder that others may read.
    if (!QFile::setPermissions(daten, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        || !uebergebeAnKonto(m_ordner)) {
        if (m_fehler.isEmpty())
            m_fehler = tr("Die Rechte des Datenordners %1 konnten nicht gesetzt werden.").arg(QDir::toNativeSeparators(daten));
        return false;
    }

    // Only now is the folder a cluster of the assistant's; complete it is
    // once the Kesvan database is in it (markiereVollstaendig).
    return schreibeMarker(Eingerichtet, getLauf());
}

void SetupPostgreSQL::entferneAlleAdressenZugang(const QDir &datenOrdner)
{
    if (!datenOrdner.exists())
        return;
    const QString pfad = datenOrdner.absoluteFilePath(QStringLiteral("pg_hba.conf"));
    QFile original(pfad);
    QFile kopie(datenOrdner.absoluteFilePath(QStringLiteral("pg_hba.conf.copy")));
    if (!original.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    if (!kopie.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream lesen(&original);
    QTextStream schreiben(&kopie);
    QString zeile;
    while (lesen.readLineInto(&zeile)) {
        if (!zeile.contains(QStringLiteral("::0/0")))
            schreiben << zeile << '\n';
    }
    schreiben.flush();
    original.close();
    original.remove();
    kopie.close();
    kopie.rename(pfad);
}

QString SetupPostgreSQL::getPasswortDatei() const
{
    return m_ordner + QStringLiteral("/pgpass.conf");
}

bool SetupPostgreSQL::schreibePasswort(const QString &passwort)
{
    // The format of the PostgreSQL client library's password file, so that
    // the programs of the database find it there too; the password holds
    // letters and digits only and needs no escaping.
    QByteArray inhalt;
    for (const char *host : {"127.0.0.1", "localhost", "::1"})
        inhalt += QByteArray(host).replace(":", "\\:") + ":*:*:" + getSuperUser().toUtf8() + ':' + passwort.toUtf8()
            + '\n';
    const QString datei = getPasswortDatei();
    if (!schreibeGeheim(datei, inhalt) || !uebergebeAnKonto(datei)) {
        if (m_fehler.isEmpty())
            m_fehler = tr("Die Datei %1 konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(datei));
        return false;
    }
    return true;
}

QString SetupPostgreSQL::getPasswort() const
{
    QFile datei(getPasswortDatei());
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QList<QByteArray> felder = datei.readLine().trimmed().split(':');
    return felder.size() >= 5 ? QString::fromUtf8(felder.last()) : QString();
}

QString SetupPostgreSQL::getServerLogSchluss(qint64 ab, int zeilenZahl) const
{
    QFile log(getDatenOrdner() + QLatin1Char('/') + serverLog);
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text) || (ab > 0 && !log.seek(ab)))
        return QString();
    QStringList zeilen = SetupProgramm::getText(log.readAll()).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (zeilenZahl > 0 && zeilen.size() > zeilenZahl)
        zeilen = zeilen.mid(zeilen.size() - zeilenZahl);
    return zeilen.join(QLatin1Char('\n'));
}

bool SetupPostgreSQL::starte()
{
    m_fehler.clear();
    if (isLaufend())
        return true;
    const int sekunden = qMax(1, zeitLimit / 2000);
    // What the server writes to its log from here on belongs to this start.
    const qint64 logVorher = QFileInfo(getDatenOrdner() + QLatin1Char('/') + serverLog).size();
    if (fuehreAus(QStringLiteral("pg_ctl"),
                  {QStringLiteral("start"), QStringLiteral("-D"), getDatenOrdner(), QStringLiteral("-l"),
                   getDatenOrdner() + QLatin1Char('/') + serverLog, QStringLiteral("-w"), QStringLiteral("-t"),
                   QString::number(sekunden)}))
        return true;
    // The server's own words (a port in use, a folder it cannot read) are in
    // its log, in its language: the reason the user reads comes first.
    const QString log = getServerLogSchluss(logVorher, 4);
    const QString groesse = getSystemGrund(getServerLogSchluss(logVorher, 0));
    QString grund;
    if (isPortBelegt(getPort()))
        grund = tr("Der Port %1 auf 127.0.0.1, auf dem der Datenbankserver Verbindungen annehmen soll, ist bereits von "
                   "einem anderen Programm belegt. Beenden Sie dieses Programm oder tragen Sie in %2 einen freien Port "
                   "ein, und starten Sie das Setup danach erneut.")
                    .arg(getPort())
                    .arg(QDir::toNativeSeparators(getDatenOrdner() + QStringLiteral("/postgresql.conf")));
    else if (!m_fehler.contains(groesse))
        grund = groesse;
    m_fehler = tr("Der Datenbankserver konnte nicht gestartet werden.") + (grund.isEmpty() ? QString() : QLatin1Char(' ') + grund)
        + QStringLiteral("\n\n") + m_fehler + (log.isEmpty() ? QString() : QLatin1Char('\n') + log);
    return false;
}

QList<qint64> SetupPostgreSQL::getServerProzesse() const
{
    // The server's programs work in the database folder from their start
    // on ("pg_ctl" is started there, the server changes into its data
    // folder), wherever their program files lie; "pg_ctl" starts the server
    // through a shell, whose command names the data folder.
    QList<qint64> prozesse;
    for (const qint64 pid : SetupPlattform::findeProzesseIn(m_ordner, true)) {
        const QString name = QFileInfo(SetupPlattform::getProgrammDatei(pid)).fileName();
        QFile befehl(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (name == QLatin1String("postgres") || name == QLatin1String("pg_ctl")
            || (befehl.open(QIODevice::ReadOnly)
                && befehl.readAll().contains("-D \"" + QFile::encodeName(getDatenOrdner()) + '"')))
            prozesse << pid;
    }
    return prozesse;
}

bool SetupPostgreSQL::stoppe()
{
    m_fehler.clear();
    const int sekunden = qMax(1, zeitLimit / 2000);
    if (isLaufend()
        && (!fuehreAus(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-D"), getDatenOrdner(),
                                                  QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                                                  QStringLiteral("-t"), QString::number(sekunden)})
            || isLaufend())) {
        m_fehler = tr("Der Datenbankserver konnte nicht gestoppt werden.") + QLatin1Char('\n') + m_fehler;
        return false;
    }
    // A server still coming up (its "pg_ctl" or the run that started it
    // killed) has no "postmaster.pid" yet, or one it has not finished: it is
    // told to shut down fast as soon as it is seen, and waited for, so that
    // nothing of it works in the folder once the folder is moved or deleted.
    QElapsedTimer uhr;
    uhr.start();
    QSet<qint64> gebeten;
    for (;;) {
        const QList<qint64> prozesse = getServerProzesse();
        if (prozesse.isEmpty())
            return true;
        if (uhr.elapsed() >= zeitLimit)
            break;
        for (const qint64 pid : prozesse) {
            if (!gebeten.contains(pid)
                && QFileInfo(SetupPlattform::getProgrammDatei(pid)).fileName() == QLatin1String("postgres")) {
                ::kill(static_cast<pid_t>(pid), SIGINT);
                gebeten << pid;
            }
        }
        QThread::msleep(20);
    }
    QStringList nummern;
    for (const qint64 pid : getServerProzesse())
        nummern << QString::number(pid);
    m_fehler = tr("Der Datenbankserver konnte nicht gestoppt werden.") + QLatin1Char('\n')
        + tr("Diese Prozesse arbeiten nach %1 Sekunden noch im Ordner %2: %3")
              .arg((zeitLimit + 999) / 1000)
              .arg(QDir::toNativeSeparators(m_ordner), nummern.join(QStringLiteral(", ")));
    return false;
}

bool SetupPostgreSQL::registriere()
{
    m_fehler.clear();
    SetupDienst(getDienstName()).uninstall();
    if (SetupDienst::install(getDienstName(), getProgramm(QStringLiteral("pg_ctl")), QString(), QString())
        && getRegistrierterOrdner() == m_ordner)
        return true;
    m_fehler = tr("Der Datenbankserver in %1 konnte nicht als Dienst registriert werden.")
                   .arg(QDir::toNativeSeparators(m_ordner));
    return false;
}

QString SetupPostgreSQL::getRegistrierterOrdner()
{
    return getOrdnerZuProgramm(SetupDienst(getDienstName()).serviceFilePath());
}

QString SetupPostgreSQL::getOrdnerZuProgramm(const QString &nativ)
{
    const QString programm = QDir::fromNativeSeparators(nativ);
    const QFileInfo info(programm);
    if (programm.isEmpty() || info.fileName() != QLatin1String("pg_ctl") || info.dir().dirName() != QLatin1String("bin"))
        return QString();
    return QDir::cleanPath(info.absolutePath() + QStringLiteral("/.."));
}

void SetupPostgreSQL::entferneRegistrierung()
{
    if (getRegistrierterOrdner() == m_ordner)
        SetupDienst(getDienstName()).uninstall();
}

bool SetupPostgreSQL::legeDatenbankAn()
{
    m_fehler.clear();
    const int port = getPort();
    const QString name = getDatenbankName();
    // The name is the assistant's own constant, so it can stand in the statements.
    QString fehler;
    bool vorhanden = false;
    const QString passwort = getPasswort();
    if (!aufServer(port, passwort, QStringLiteral("postgres"),
                   {QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name)}, &fehler, &vorhanden)
        || (!vorhanden
            && !aufServer(port, passwort, QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE ") + name}, &fehler))
        || !aufServer(port, passwort, name,
                      {QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"),
                       QStringLiteral("DO $$ BEGIN CREATE DOMAIN tzbool AS character(1) CHECK (VALUE IN ('T', 'F')); "
                                      "EXCEPTION WHEN duplicate_object THEN NULL; END $$")},
                      &fehler)) {
        const QString grund = getSystemGrund(fehler);
        m_fehler = grund.isEmpty() ? fehler : grund + QStringLiteral("\n\n") + fehler;
        return false;
    }

    DBPool *pool = DBPool::instance();
    pool->setVerbindungsDaten(name, getSuperUser(), passwort, adresse, port, DBPool::DriverPostgreSQL);
    QStringList fehlend;
    {
        DBDealerBase dealer(DBPool::ThreadVerbindung, QString(), 10);
        if (!dealer.isOpen()) {
            m_fehler = tr("Die Verbindung zur Datenbank %1 konnte nicht hergestellt werden.").arg(name);
        } else {
            // All tables or none: a half-made schema would pass for a database.
            const QStringList vorhanden = dealer.getTabellen();
            DBPool::Verbindung verbindung = dealer.getConnection();
            verbindung->beginTransaction();
            for (int tabellenId : DBSchema::getTabellenIds()) {
                const QString tabelle = DBSchema::getTabellenName(tabellenId);
                if (!vorhanden.contains(tabelle) && !dealer.createTabelle(tabellenId)) {
                    // The reason first (a full disk), then the server's own words.
                    const QString worte = dealer.getLetzterFehler().trimmed();
                    const QString grund = getSystemGrund(worte);
                    m_fehler = tr("Die Tabelle %1 konnte nicht angelegt werden.").arg(tabelle)
                        + (grund.isEmpty() ? QString() : QLatin1Char(' ') + grund)
                        + (worte.isEmpty() ? QString() : QLatin1Char('\n') + worte);
                    verbindung->rollbackTransaction();
                    break;
                }
            }
            if (m_fehler.isEmpty() && !verbindung->commitTransaction()) {
                const QString worte = dealer.getLetzterFehler().trimmed();
                const QString grund = getSystemGrund(worte);
                m_fehler = tr("Die Tabellen der Datenbank %1 konnten nicht angelegt werden.").arg(name)
                    + (grund.isEmpty() ? QString() : QLatin1Char(' ') + grund);
            }
            // What the server holds now, compared with the catalogue.
            QHash<QString, QStringList> spalten;
            if (m_fehler.isEmpty()
                && dealer.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                              "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position"))) {
                while (dealer.next())
                    spalten[dealer.value(0).toString()].append(dealer.value(1).toString());
            }
            for (int tabellenId : DBSchema::getTabellenIds()) {
                if (!m_fehler.isEmpty())
                    break;
                QStringList erwartet;
                for (const DBSpalte *spalte : DBSchema::getSpaltenOfTabelle(tabellenId))
                    erwartet.append(spalte->name);
                const QString tabelle = DBSchema::getTabellenName(tabellenId);
                if (spalten.value(tabelle) != erwartet)
                    fehlend.append(tabelle);
            }
        }
    }
    // The connection goes, so that the server can be stopped at once.
    pool->deleteConnection(QThread::currentThread());
    if (m_fehler.isEmpty() && !fehlend.isEmpty())
        m_fehler = tr("Diese Tabellen fehlen in der Datenbank oder weichen vom Schema ab: %1")
                       .arg(fehlend.join(QStringLiteral(", ")));
    return m_fehler.isEmpty();
}
