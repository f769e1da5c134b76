#include "utils/tzprogram.h"

#include "utils/tzlog.h"
#include "utils/tzstil.h"
#include "utils/tzwarten.h"

#include "kordobuilddatum.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <atomic>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Tz {

namespace {

std::atomic<int> laufendesProdukt { KeinProdukt };

const char *const organisationsName = "Vellgrund GmbH";
const char *const organisationsDomain = "vellgrund.de";
const char *const buildDatumText = KORDO_BUILD_DATUM;
const char *const revisionText = "72548";

// Name of the folder under the roaming folder that holds a kind's data.
QString getDatenOrdnerName(int produkt)
{
    switch (produkt) {
    case ProduktPelmoraKordo:
        return QStringLiteral("PelmoraKordo");
    case ProduktPelmoraKordoApp:
        return QStringLiteral("PelmoraKordoApp");
    case ProduktKesvanApp:
        return QStringLiteral("KesvanApp");
    case ProduktSetup:
        return QStringLiteral("Setup");
    case ProduktKesvan:
    case ProduktPelmoraDienst:
    case ProduktKesvanDienst:
    case ProduktKesvanJobDienst:
    case ProduktKesvanKasse:
    case ProduktKesvanTerminal:
    case ProduktKesvanScanner:
    case ProduktKesvanExport:
    case ProduktKesvanMonitor:
        return QStringLiteral("Kesvan");
    default:
        return QString();
    }
}

// The program's data folder, computed once the kind is known. It starts as the
// home folder, which means "not computed yet".
struct AppDataOrdner
{
    QMutex lock;
    QDir ordner = QDir::home();
};

AppDataOrdner &appDataOrdner()
{
    static AppDataOrdner daten;
    return daten;
}

// In-house machine test, computed once. The test hook overrides it.
struct TzOfficeTest
{
    QMutex lock;
    bool berechnet = false;
    bool ergebnis = false;
};

TzOfficeTest &tzOfficeTest()
{
    static TzOfficeTest test;
    return test;
}

std::atomic<int> tzOfficeOverride { -1 };

// The maker's own machines: host name (lower case) to the hardware address of
// one of its interfaces. This build knows none of them, so the in-house branch
// is never taken on a customer's machine.
QHash<QString, QString> getTzOfficeRechnerListe()
{
    return {};
}

// Moves data that older versions kept in home/"Vellgrund" to where this
// version looks for it. Only the data a program owns is moved, and only folders
// that are empty afterwards are removed: whatever else lies there stays.
void verschiebeAltenOrdner(int produkt)
{
    if (produkt != ProduktKesvan && produkt != ProduktPelmoraKordo)
        return;
    const QDir home = QDir::home();
    const QString altPfad = home.filePath(QStringLiteral("Vellgrund"));
    if (!QFileInfo(altPfad).isDir())
        return;

    QDir kesvan(altPfad);
    if (kesvan.cd(QStringLiteral("Kesvan"))) {
        if (produkt == ProduktKesvan && kesvan.exists(QStringLiteral("backups"))) {
            const QString ziel = home.filePath(QStringLiteral("Kesvan-Backups"));
            if (!QFileInfo::exists(ziel))
                QDir().rename(kesvan.filePath(QStringLiteral("backups")), ziel);
        }
        if (produkt == ProduktPelmoraKordo) {
            const QString cacheAlt = kesvan.filePath(QStringLiteral("webcache/tecdoccache.db"));
            if (QFileInfo(cacheAlt).isFile()) {
                const QString zielOrdner =
                    home.filePath(QStringLiteral("AppData/Roaming/Vellgrund/PelmoraKordo/webcache"));
                const QString ziel = QDir(zielOrdner).filePath(QStringLiteral("tecdoccache.db"));
                if (QDir().mkpath(zielOrdner) && !QFileInfo::exists(ziel))
                    QFile::rename(cacheAlt, ziel);
            }
            kesvan.rmdir(QStringLiteral("webcache"));
        }
        QDir(altPfad).rmdir(QStringLiteral("Kesvan"));
    }
    home.rmdir(QStringLiteral("Vellgrund"));
}

// Enters the sub-folder, creating it when missing. Returns false only when a
// newly created folder could not be entered.
bool betreteOderErstelle(QDir &dir, const QString &name, bool verstecken)
{
    if (dir.cd(name))
        return true;
    if (!dir.mkdir(name))
        return true; // neither enterable nor creatable: go on from here
    if (verstecken)
        setHidden(dir, name);
    return dir.cd(name);
}

QDir betreteWennVorhanden(QDir dir, const QStringList &namen)
{
    for (const QString &name : namen) {
        if (!dir.cd(name))
            break;
    }
    return dir;
}

QString getAppDataUnterordner(const QString &name)
{
    QDir dir = getAppDataDir();
    if (!dir.cd(name) && dir.mkdir(name))
        dir.cd(name);
    return dir.absolutePath();
}

} // namespace

void initSpeicher()
{
#ifdef __GLIBC__
    mallopt(M_MXFAST, 0);
#endif
}

namespace {

std::atomic<int> &speicherRueckgaben()
{
    static std::atomic<int> anzahl{0};
    return anzahl;
}

} // namespace

void gibSpeicherZurueck()
{
    ++speicherRueckgaben();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

int getSpeicherRueckgaben()
{
    return speicherRueckgaben().load();
}

namespace {

// How deep the window's thread is in waits and work: its nested event loops
// (a dialog), its waits for a server, which handle events without one, and
// a road at work under the wait cursor, which lets events through now and
// then.
// The loop level of the program's main loop, once it runs; 0 before.
std::atomic<int> &hauptEbene()
{
    static std::atomic<int> ebene{0};
    return ebene;
}

int warteTiefe(const QCoreApplication *app)
{
    const bool beschaeftigt = qobject_cast<const QGuiApplication *>(app) && QGuiApplication::overrideCursor();
    const int schleifen = qMax(0, app->thread()->loopLevel() - hauptEbene().load());
    return schleifen + TzWarten::getAktiveAnzahl() + (beschaeftigt ? 1 : 0);
}

// The depth a trim asked for later waits for, the lowest any caller ran in;
// KeineEbene when none is asked for.
constexpr int KeineEbene = -1;
std::atomic<int> &speicherEbene()
{
    static std::atomic<int> ebene{KeineEbene};
    return ebene;
}

// Gives back once the program has left every wait begun after a call (the
// wait for a server's reply, a dialog): run inside one, the walk over the
// heap holds that up, and what the wait brings and drops would need another.
void gibSpeicherZurueckNachWarten()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && warteTiefe(app) > speicherEbene().load()) {
        QTimer::singleShot(20, app, &gibSpeicherZurueckNachWarten);
        return;
    }
    speicherEbene().store(KeineEbene);
    gibSpeicherZurueck();
}

} // namespace

void gibSpeicherZurueckSpaeter()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // The depth the caller runs in; another thread's call waits for none.
    const int ebene = QThread::currentThread() == app->thread() ? warteTiefe(app) : std::numeric_limits<int>::max();
    int geplant = speicherEbene().load();
    while (geplant == KeineEbene || ebene < geplant) {
        if (speicherEbene().compare_exchange_weak(geplant, ebene)) {
            if (geplant == KeineEbene)
                QTimer::singleShot(0, app, &gibSpeicherZurueckNachWarten);
            return;
        }
    }
}

void setHauptschleife()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        hauptEbene().store(app->thread()->loopLevel());
}

void initProdukt(int produkt)
{
    initSpeicher();
    laufendesProdukt = produkt;
    {
        // A new kind means a new data folder.
        QMutexLocker locker(&appDataOrdner().lock);
        appDataOrdner().ordner = QDir::home();
    }
    QCoreApplication::setOrganizationName(QString::fromLatin1(organisationsName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(organisationsDomain));
    QCoreApplication::setApplicationName(getProduktName(produkt));
    QCoreApplication::setApplicationVersion(getProduktVersion(produkt).toString(TzVersion::ZahlText));
}

int getProdukt()
{
    return laufendesProdukt;
}

QString getProduktName()
{
    return getProduktName(getProdukt());
}

QString getProduktName(int produkt)
{
    switch (produkt) {
    case ProduktKesvan:
        return QStringLiteral("Kesvan");
    case ProduktPelmoraDienst:
        return QStringLiteral("Pelmora-Dienst");
    case ProduktPelmoraKordo:
        return QStringLiteral("Pelmora kordo");
    case ProduktPelmoraKordoApp:
        return QStringLiteral("Pelmora kordo App");
    case ProduktKesvanDienst:
        return QStringLiteral("Kesvan-Dienst");
    case ProduktKesvanJobDienst:
        return QStringLiteral("Kesvan-Jobdienst");
    case ProduktKesvanKasse:
        return QStringLiteral("Kesvan Kasse");
    case ProduktKesvanApp:
        return QStringLiteral("Kesvan App");
    case ProduktKesvanTerminal:
        return QStringLiteral("Kesvan Terminal");
    case ProduktKesvanScanner:
        return QStringLiteral("Kesvan Scanner");
    case ProduktKesvanExport:
        return QStringLiteral("Kesvan Export");
    case ProduktWerkzeug:
        return QStringLiteral("Vellgrund Werkzeug");
    case ProduktSetup:
        return QStringLiteral("Setup");
    case ProduktKesvanMonitor:
        return QStringLiteral("Kesvan Monitor");
    default:
        return QString();
    }
}

TzVersion getSystemVersion()
{
    return TzVersion(26, 10, 0, 1);
}

TzVersion getProduktVersion()
{
    return getProduktVersion(getProdukt());
}

TzVersion getProduktVersion(int produkt)
{
    if (produkt >= ProduktKesvan && produkt <= ProduktKesvanMonitor && produkt != ProduktSetup)
        return getSystemVersion();
    return TzVersion(0);
}

bool isKesvan() { return getProdukt() == ProduktKesvan; }
bool isPelmoraDienst() { return getProdukt() == ProduktPelmoraDienst; }
bool isPelmoraKordo() { return getProdukt() == ProduktPelmoraKordo; }
bool isAppProdukt() { return getProdukt() == ProduktPelmoraKordoApp || getProdukt() == ProduktKesvanApp; }
bool isKesvanJobDienst() { return getProdukt() == ProduktKesvanJobDienst; }
bool isKesvanApp() { return getProdukt() == ProduktKesvanApp; }
bool isKommandozeile() { return false; }

bool isGuiProdukt()
{
    const int produkt = getProdukt();
    return produkt != ProduktPelmoraDienst && produkt != ProduktKesvanDienst && produkt != ProduktKesvanJobDienst;
}

bool isTzOffice()
{
    const int override = tzOfficeOverride;
    if (override >= 0)
        return override == 1;
    return isTzOfficeRechner();
}

bool isTzOfficeRechner()
{
    TzOfficeTest &test = tzOfficeTest();
    QMutexLocker locker(&test.lock);
    if (!test.berechnet) {
        QStringList adressen;
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &netz : interfaces) {
            if (!(netz.flags() & QNetworkInterface::IsLoopBack))
                adressen << netz.hardwareAddress().toUpper();
        }
        test.ergebnis = isTzOfficeEintrag(getTzOfficeRechnerListe(), QHostInfo::localHostName(), adressen);
        test.berechnet = true;
    }
    return test.ergebnis;
}

bool isTzOfficeEintrag(const QHash<QString, QString> &rechnerListe, const QString &hostName,
                       const QStringList &hardwareAdressen)
{
    const QString adresse = rechnerListe.value(hostName.toLower());
    return !adresse.isEmpty() && hardwareAdressen.contains(adresse);
}

void setTzOfficeForTesting(bool tzOffice)
{
    tzOfficeOverride = tzOffice ? 1 : 0;
}

void setDesktopFileName()
{
    QGuiApplication::setDesktopFileName(getProduktName());
}

void setFusionStyle()
{
    // The application takes the style over and deletes it when another style
    // replaces it or when it ends, so the kept pointer is guarded.
    static QMutex styleLock;
    static QPointer<QStyle> fusion;
    QMutexLocker locker(&styleLock);
    if (!fusion) {
        if (QStyle *basis = QStyleFactory::create(QStringLiteral("fusion")))
            fusion = new TzStil(basis);
    }
    if (fusion)
        QApplication::setStyle(fusion);
}

QDate getBuildDatum()
{
    return parseBuildDatum(QString::fromLatin1(buildDatumText));
}

QDate parseBuildDatum(const QString &text)
{
    static const QStringList monate = { QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                        QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                        QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                        QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec") };
    const QStringList teile = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (teile.size() < 3)
        return QDate();
    const int monat = monate.indexOf(teile.at(0)) + 1;
    const int tag = teile.at(1).trimmed().toInt();
    const int jahr = teile.at(2).trimmed().toInt();
    return QDate(jahr, monat, tag);
}

QString getRevision()
{
    return QString::fromLatin1(revisionText);
}

QString getProgrammName()
{
    QString name = QCoreApplication::applicationName();
    name.remove(QStringLiteral(".exe"), Qt::CaseInsensitive);
    return name;
}

bool machePrivatesVerzeichnis(const QString &pfad)
{
    // The system's temporary folder itself (what a folder that could not be
    // made falls back to) is shared: never written into, its rights never cut.
    if (pfad.isEmpty() || QFileInfo(pfad) == QFileInfo(QDir::temp().absolutePath()))
        return false;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(pfad);
    // Made private from the start; one that was there already counts only
    // when it is a folder of this user's, reached without a link.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (ok && (info.st_mode & 077) != 0)
        ok = ::fchmod(fd, info.st_mode & 0700) == 0;
    ::close(fd);
    return ok;
#else
    return QDir().mkpath(pfad) && QFileInfo(pfad).isDir() && !QFileInfo(pfad).isSymLink();
#endif
}

QString macheNeuesVerzeichnis(const QDir &eltern, const QString &vorsilbe)
{
#ifdef Q_OS_UNIX
    QByteArray vorlage = QFile::encodeName(eltern.absoluteFilePath(vorsilbe)) + "XXXXXX";
    if (!::mkdtemp(vorlage.data()))
        return QString();
    return QFile::decodeName(vorlage);
#else
    for (int versuch = 0; versuch < 100; ++versuch) {
        const QString name = vorsilbe + QString::number(QRandomGenerator::global()->generate(), 36);
        if (eltern.mkdir(name))
            return eltern.absoluteFilePath(name);
    }
    return QString();
#endif
}

QStringList getTempDirKandidaten()
{
    const QDir temp = QDir::temp();
    const QString name = QStringLiteral("Vellgrund");
#ifdef Q_OS_UNIX
    return {temp.absoluteFilePath(name), temp.absoluteFilePath(name + QLatin1Char('-') + QString::number(::geteuid()))};
#else
    return {temp.absoluteFilePath(name)};
#endif
}

QDir getTempDir()
{
    // The folder lies where every account may write: a name another
    // account took first (its folder, or a link to one) is passed by for
    // this account's own name.
    const QStringList kandidaten = getTempDirKandidaten();
    for (const QString &kandidat : kandidaten) {
        if (machePrivatesVerzeichnis(kandidat))
            return QDir(kandidat);
    }
    // Nothing of its own: callers check the folder before they use it, and
    // fail with their own words.
    return QDir(kandidaten.first());
}

QDir getRoamingDir()
{
    verschiebeAltenOrdner(getProdukt());

    QDir dir = QDir::home();
    const QStringList namen = { QStringLiteral("AppData"), QStringLiteral("Roaming"), QStringLiteral("Vellgrund") };
    for (const QString &name : namen) {
        if (!betreteOderErstelle(dir, name, name == namen.first()))
            break;
    }
    return dir;
}

QDir getAppDataDir()
{
    AppDataOrdner &daten = appDataOrdner();
    {
        QMutexLocker locker(&daten.lock);
        if (daten.ordner != QDir::home())
            return daten.ordner;
    }
    QDir dir = getRoamingDir();
    const QString name = getDatenOrdnerName(getProdukt());
    if (!name.isEmpty() && !dir.cd(name) && dir.mkdir(name))
        dir.cd(name);
    QMutexLocker locker(&daten.lock);
    daten.ordner = dir;
    return dir;
}

QDir getWebCacheDir()
{
    return QDir(getAppDataUnterordner(QStringLiteral("webcache")));
}

QDir getLogDir()
{
    return QDir(getAppDataUnterordner(QStringLiteral("log")));
}

QDir getProgrammDir()
{
    return QDir(QCoreApplication::applicationDirPath());
}

QDir getDataDir()
{
    QDir dir = getProgrammDir();
    return betreteWennVorhanden(dir, { QStringLiteral(".."), QStringLiteral("data") });
}

QDir getCodecsDir()
{
    return betreteWennVorhanden(getDataDir(), { QStringLiteral("codecs") });
}

QDir getImagesDir()
{
    return betreteWennVorhanden(getProgrammDir(), { QStringLiteral(".."), QStringLiteral("images_qt5") });
}

QDir getTranslationsDir()
{
    return QDir(getProgrammDir().absolutePath() + QStringLiteral("/translations"));
}

QString getPdfFilter()
{
    return QStringLiteral("*.pdf");
}

QStringList getBildFilter()
{
    return { QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
             QStringLiteral("*.gif") };
}

void installTranslation(const QString &katalog, QLocale::Language sprache)
{
    installTranslation(katalog, sprache, getTranslationsDir());
}

void installTranslation(const QString &katalog, QLocale::Language sprache, const QDir &ordner)
{
    const QLocale locale(sprache);
    logInfo(QStringLiteral("Translation wird gesucht"), katalog, locale.name());

    QString sprachCode = locale.name().section(QLatin1Char('_'), 0, 0);
    if (sprachCode.length() != 2)
        sprachCode = QStringLiteral("de");
    const QString praefix = katalog + QLatin1Char('_') + sprachCode;

    const QFileInfoList eintraege = ordner.entryInfoList({ QStringLiteral("*.qm") });
    for (const QFileInfo &eintrag : eintraege) {
        if (!eintrag.isFile())
            continue;
        const QString basisName = eintrag.fileName().section(QLatin1Char('.'), 0, 0);
        if (!basisName.startsWith(praefix))
            continue;
        // Installed translators stay for the life of the process.
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(basisName, ordner.absolutePath())) {
            logWarning(QStringLiteral("Translation konnte nicht geladen werden"), basisName);
            delete translator;
        } else if (QCoreApplication::installTranslator(translator)) {
            logInfo(QStringLiteral("Translation wurde aktiviert"), basisName);
        } else {
            logWarning(QStringLiteral("Translation konnte nicht aktiviert werden"), basisName);
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
}

QLocale getAnzeigeLocale(const QLocale &gewuenscht)
{
    if (gewuenscht.language() == QLocale::C || gewuenscht.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::German, QLocale::Germany);
    return gewuenscht;
}

void installSprache(const QLocale &gewuenscht, const QStringList &kataloge)
{
    const QLocale locale = getAnzeigeLocale(gewuenscht);
    QLocale::setDefault(locale);
    for (const QString &katalog : kataloge)
        installTranslation(katalog, locale.language());
}

bool startAsAdmin(const QString &programm, const QStringList &argumente)
{
    const QString pfad = QDir::toNativeSeparators(programm);
    const QString parameter = argumente.join(QLatin1Char(' '));
    logInternInfo(QStringLiteral("Starte als Admin"), pfad + QLatin1Char(' ') + parameter);
    if (pfad.length() >= 260 || parameter.length() >= 260)
        return false;
#ifdef Q_OS_WIN
    const std::wstring datei = pfad.toStdWString();
    const std::wstring param = parameter.toStdWString();
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.lpVerb = L"runas";
    info.lpFile = datei.c_str();
    info.lpParameters = param.c_str();
    info.nShow = SW_HIDE;
    return ShellExecuteExW(&info) != FALSE;
#else
    // No elevation here: the program is started as a detached process, and a
    // program that cannot be started is reported as such.
    return QProcess::startDetached(programm, argumente);
#endif
}

bool startAsAdmin(const QString &programm, const QString &argument)
{
    QStringList argumente;
    if (!argument.trimmed().isEmpty())
        argumente << argument;
    return startAsAdmin(programm, argumente);
}

bool setHidden(const QDir &ordner, const QString &dateiName)
{
#ifdef Q_OS_WIN
    const QString pfad = QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(ordner.absoluteFilePath(dateiName));
    const std::wstring name = pfad.toStdWString();
    const DWORD attribute = GetFileAttributesW(name.c_str());
    if (attribute & FILE_ATTRIBUTE_HIDDEN)
        return true;
    return SetFileAttributesW(name.c_str(), attribute | FILE_ATTRIBUTE_HIDDEN) != FALSE;
#else
    // Hidden is part of the name on this platform; the folder stays as it is.
    Q_UNUSED(ordner)
    Q_UNUSED(dateiName)
    return true;
#endif
}

} // namespace Tz
