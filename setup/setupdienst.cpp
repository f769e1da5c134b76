/*
 * Keeps the state of each service in a group of the services file and opens that file anew for
 * each access, so an object holds only its name and its last error. start and stop log the call,
 * clear the error and then ask whether the registered program belongs to a PostgreSQL folder. If
 * it does, SetupPostgreSQL acts on the real server and the record follows the outcome; otherwise
 * only the record changes. install must come before start, and it leaves the service recorded as
 * stopped.
 */
#include "setup/setupdienst.h"

#include "setup/setupplattform.h"
#include "setup/setuppostgresql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#include <memory>

namespace {

const QString schluesselProgramm = QStringLiteral("Programm");
const QString schluesselLaeuft = QStringLiteral("Laeuft");

// The caller owns the settings object. Its destructor writes pending changes to the file, so a
// temporary one saves its change at the end of the statement.
std::unique_ptr<QSettings> oeffneDienste()
{
    return std::unique_ptr<QSettings>(
        new QSettings(SetupPlattform::instance()->getDienstePfad(), QSettings::IniFormat));
}

QString getProtokollPfad()
{
    const QFileInfo dienste(SetupPlattform::instance()->getDienstePfad());
    // Only the last suffix is replaced: "a.b.ini" gives "a.b.log".
    return dienste.absolutePath() + QLatin1Char('/') + dienste.completeBaseName() + QStringLiteral(".log");
}

} // namespace

SetupDienst::SetupDienst(const QString &name)
    : m_name(name)
{
}

bool SetupDienst::isInstalled() const
{
    return oeffneDienste()->childGroups().contains(m_name);
}

bool SetupDienst::isRunning() const
{
    const bool vermerkt = oeffneDienste()->value(m_name + QLatin1Char('/') + schluesselLaeuft, false).toBool();
    // The database server's record follows the server: a run cut off between
    // the server's start or stop and its record left it saying otherwise,
    // and it is mended here.
    const QString server = SetupPostgreSQL::getOrdnerZuProgramm(serviceFilePath());
    if (server.isEmpty())
        return vermerkt;
    // For the database server the answer comes from the server itself, and this const query may
    // write to the file, though only when the record differs.
    const bool laeuft = SetupPostgreSQL(server).isLaufend();
    if (laeuft != vermerkt)
        setLaeuft(laeuft);
    return laeuft;
}

QString SetupDienst::serviceFilePath() const
{
    return oeffneDienste()->value(m_name + QLatin1Char('/') + schluesselProgramm).toString();
}

// It is const because the state lives in the file, which lets isRunning mend it. Call it for
// registered services only: setting the value for an unknown name would create its group, and
// isInstalled would then find it.
void SetupDienst::setLaeuft(bool laeuft) const
{
    oeffneDienste()->setValue(m_name + QLatin1Char('/') + schluesselLaeuft, laeuft);
}

bool SetupDienst::stop()
{
    protokolliere(QStringLiteral("stop ") + m_name);
    m_fehler.clear();
    // Read before the server is stopped, since afterwards isRunning would report false and the
    // result would be lost.
    const bool lief = isRunning();
    const QString server = SetupPostgreSQL::getOrdnerZuProgramm(serviceFilePath());
    if (!server.isEmpty()) {
        SetupPostgreSQL postgreSQL(server);
        // A failed stop returns before the record is touched, so it still says what isRunning
        // found.
        if (!postgreSQL.stoppe()) {
            m_fehler = postgreSQL.getFehler();
            return false;
        }
    }
    if (!lief)
        return false;
    setLaeuft(false);
    return true;
}

bool SetupDienst::start()
{
    protokolliere(QStringLiteral("start ") + m_name);
    m_fehler.clear();
    if (!isInstalled()) {
        m_fehler = QCoreApplication::translate("Setup", "Der Dienst %1 kann nicht gestartet werden, weil er nicht "
                                                        "registriert ist.")
                       .arg(m_name);
        return false;
    }
    if (!QFileInfo(serviceFilePath()).isFile()) {
        m_fehler = QCoreApplication::translate("Setup", "Der Dienst %1 kann nicht gestartet werden, weil sein Programm "
                                                        "%2 fehlt.")
                       .arg(m_name, serviceFilePath());
        return false;
    }
    const QString server = SetupPostgreSQL::getOrdnerZuProgramm(serviceFilePath());
    if (!server.isEmpty()) {
        SetupPostgreSQL postgreSQL(server);
        const bool gestartet = postgreSQL.starte();
        if (!gestartet)
            m_fehler = postgreSQL.getFehler();
        // A failed start is recorded too, as not running.
        setLaeuft(gestartet);
        return gestartet;
    }
    if (isRunning())
        return false;
    setLaeuft(true);
    return true;
}

bool SetupDienst::uninstall()
{
    protokolliere(QStringLiteral("uninstall ") + m_name);
    if (!isInstalled())
        return false;
    oeffneDienste()->remove(m_name);
    return true;
}

bool SetupDienst::install(const QString &name, const QString &programm, const QString &account,
                          const QString &password)
{
    Q_UNUSED(password)
    const QString pfad = QDir::toNativeSeparators(QFileInfo(programm).absoluteFilePath());
    // Logged before the checks, so a refused registration is in the log as well.
    protokolliere(QStringLiteral("install ") + name + QLatin1Char(' ') + pfad
                  + (account.isEmpty() ? QString() : QStringLiteral(" als ") + account));
    if (name.isEmpty() || !QFileInfo(programm).isFile())
        return false;
    std::unique_ptr<QSettings> dienste = oeffneDienste();
    dienste->beginGroup(name);
    dienste->setValue(schluesselProgramm, pfad);
    // Registering a name again replaces its program and resets this flag.
    dienste->setValue(schluesselLaeuft, false);
    dienste->endGroup();
    return true;
}

QStringList SetupDienst::getProtokoll()
{
    QFile datei(getProtokollPfad());
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringList();
    // Skipping empty parts drops the piece after the last line break.
    return QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void SetupDienst::protokolliere(const QString &zeile)
{
    const QString pfad = getProtokollPfad();
    // Opening for append creates a missing file but not its folder.
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile datei(pfad);
    if (datei.open(QIODevice::Append | QIODevice::Text))
        datei.write(zeile.toUtf8() + '\n');
}
