#include "utils/tzsettings.h"

#include "utils/tzcodecs.h"
#include "utils/tzgeheimnisspeicher.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzschreibgrund.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutexLocker>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace {

const QString kWindowPosition = QStringLiteral("Anpassen/WindowPosition/");
const QString kWindowSize = QStringLiteral("Anpassen/WindowSize/");
const QString kWindowMaximized = QStringLiteral("Anpassen/WindowMaximized/");
// A kept secret that lives in the desktop's secret store: this tag and the
// entry's name.
const QLatin1String kGeheimnisReferenz("SCHLUESSELBUND:");

// Guards the creation of the store and changes of product, scope and area.
QMutex s_instanceMutex;
TzSettings *s_instance = nullptr;

// Splits "a;b" into two numbers; anything but exactly two parts fails.
bool splitPair(const QString &text, int &a, int &b)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 2)
        return false;
    a = parts.at(0).toInt();
    b = parts.at(1).toInt();
    return true;
}

// Whether the file as large as now fits beside itself (QSettings writes a
// new file and then puts it in place of the old one), with room to grow: a
// write that does not fit can leave a file cut short in place of the whole
// one, since the save file takes a failure of its last bytes for success.
// The error number a write would meet, 0 when it fits.
int platzFehlt(const QString &pfad)
{
#ifdef Q_OS_UNIX
    const QFileInfo datei(pfad);
    const qint64 noetig = (datei.exists() ? datei.size() : 0) + 64 * 1024;
    struct rlimit grenze = {};
    if (::getrlimit(RLIMIT_FSIZE, &grenze) == 0 && grenze.rlim_cur != RLIM_INFINITY
        && qint64(grenze.rlim_cur) < noetig)
        return EFBIG;
    struct statvfs platte = {};
    if (::statvfs(QFile::encodeName(datei.absolutePath()).constData(), &platte) == 0
        && qint64(platte.f_bavail) * qint64(platte.f_frsize) < noetig)
        return ENOSPC;
#else
    Q_UNUSED(pfad)
#endif
    return 0;
}

// A file beside the settings to try a write with, of this thread alone:
// another process of the user may try at the same moment.
QByteArray probeName(const QFileInfo &datei)
{
    return QFile::encodeName(QStringLiteral("%1/.%2.%3-%4.schreibprobe")
                                 .arg(datei.absolutePath(), datei.fileName())
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(quintptr(QThread::currentThreadId())));
}

// Whether a new file can be made beside the file, and the file itself be
// written (a file that may not be changed refuses its replacement as well).
// The error number a write would meet, 0 when none.
int zugangFehlt(const QString &pfad)
{
#ifdef Q_OS_UNIX
    const QFileInfo datei(pfad);
    if (!QFileInfo::exists(datei.absolutePath()))
        return ENOENT;
    const QByteArray probe = probeName(datei);
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(probe.constData());
    if (datei.exists()) {
        const int ziel = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_APPEND);
        if (ziel < 0)
            return errno;
        ::close(ziel);
    }
#else
    Q_UNUSED(pfad)
#endif
    return 0;
}

// Why a write of the settings file did not reach it, found by trying what
// QSettings does: a new file beside it as large as the settings, which then
// takes the file's place.
int schreibFehlerNummer(const QString &pfad, qint64 groesse)
{
    int fehlerNummer = platzFehlt(pfad);
    if (fehlerNummer == 0)
        fehlerNummer = zugangFehlt(pfad);
#ifdef Q_OS_UNIX
    if (fehlerNummer != 0)
        return fehlerNummer;
    const QFileInfo datei(pfad);
    const QByteArray probe = probeName(datei);
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return errno;
    const QByteArray block(64 * 1024, ' ');
    for (qint64 geschrieben = 0; geschrieben <= groesse && fehlerNummer == 0;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n < 0)
            fehlerNummer = errno;
        else
            geschrieben += n;
    }
    if (fehlerNummer == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        fehlerNummer = errno;
    ::close(fd);
    ::unlink(probe.constData());
#else
    Q_UNUSED(groesse)
#endif
    return fehlerNummer;
}

} // namespace

TzSettings::TzSettings(Product product, QSettings::Scope scope, int bereich)
    : m_scope(scope)
    , m_product(product)
    , m_bereich(bereich)
{
    open();
}

// Takes the write QSettings plans after a change (a posted update request)
// to the function set for it, while one is set, and otherwise to the
// store's own checked write: no write of the file goes unchecked.
class TzSettingsSchreibFilter : public QObject
{
public:
    explicit TzSettingsSchreibFilter(TzSettings *settings) : m_settings(settings) {}

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::eventFilter(objekt, event);
        const std::function<void()> schreiben = m_settings->getSpaetesSchreiben();
        if (schreiben)
            schreiben();
        else
            m_settings->sync();
        return true;
    }

private:
    TzSettings *m_settings;
};

TzSettings::~TzSettings() = default;

std::function<void()> TzSettings::getSpaetesSchreiben() const
{
    QMutexLocker lock(&m_mutex);
    return m_spaetSchreiben;
}

void TzSettings::setSpaetesSchreiben(const void *besitzer, std::function<void()> schreiben)
{
    QMutexLocker lock(&m_mutex);
    if (!schreiben) {
        if (m_spaetBesitzer != besitzer)
            return;
        m_spaetBesitzer = nullptr;
        m_spaetSchreiben = nullptr;
        // Changes since the last sync are written by the event loop again.
        QCoreApplication::postEvent(m_settings.get(), new QEvent(QEvent::UpdateRequest));
        return;
    }
    m_spaetBesitzer = besitzer;
    m_spaetSchreiben = std::move(schreiben);
}

QString TzSettings::getOrganisationName()
{
    return QStringLiteral("Vellgrund");
}

QString TzSettings::getApplicationName(int product)
{
    switch (product) {
    case Kesvan: return QStringLiteral("Kesvan");
    case PelmoraKordo: return QStringLiteral("PelmoraKordo");
    case PelmoraDienst: return QStringLiteral("PelmoraDienst");
    case KesvanDienst: return QStringLiteral("KesvanDienst");
    case Setup: return QStringLiteral("Setup");
    case KesvanApp: return QStringLiteral("KesvanApp");
    default: return QString();
    }
}

void TzSettings::open()
{
    QMutexLocker lock(&m_mutex);
    m_settings.reset();
    m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, m_scope, getOrganisationName(),
                                             getApplicationName(m_product));
    if (!m_schreibFilter)
        m_schreibFilter = std::make_unique<TzSettingsSchreibFilter>(this);
    m_schreibFilter->moveToThread(m_settings->thread());
    m_settings->installEventFilter(m_schreibFilter.get());
    m_gruppen.clear();
    m_ganzSchreiben = false;
    m_schreibFehler.clear();
    vergissBekannte();
    merkeGruppenPfad();
    schuetzeDatei(false);
    if (m_bereich < 1) {
        Tz::logInternInfo(QStringLiteral("TzSettings-Root-Bereich wird verwendet (") + m_settings->fileName()
                          + QLatin1Char(')'));
    } else {
        m_settings->beginGroup(QString::number(m_bereich));
        Tz::logInternInfo(QStringLiteral("TzSettings-Bereich ") + QString::number(m_bereich)
                          + QStringLiteral(" wird verwendet (") + m_settings->fileName() + QLatin1Char(')'));
    }
}

void TzSettings::schuetzeDatei(bool anlegen)
{
    m_dateiGeschuetzt = anlegen;
    // The machine-wide settings are read by every user and hold no secrets.
    if (m_scope != QSettings::UserScope)
        return;
    const QFileInfo datei(m_settings->fileName());
    if (!datei.isAbsolute())
        return;
    const QString ordner = datei.absolutePath();
    if (anlegen ? !QDir().mkpath(ordner) : !QFileInfo::exists(ordner))
        return;
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The settings are written through a new file that takes over the old
    // one's permissions, so an empty file before the first value keeps even
    // that from others.
    QFile f(datei.absoluteFilePath());
    if (!f.exists()) {
        if (!anlegen || !f.open(QIODevice::WriteOnly))
            return;
        f.close();
    }
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

TzSettings *TzSettings::instance(Product product, QSettings::Scope scope, int bereich)
{
    QMutexLocker lock(&s_instanceMutex);
    if (!s_instance) {
        if (product == KeinProdukt) {
            Tz::logWarning(QString::fromLatin1(Q_FUNC_INFO),
                           QStringLiteral("TzSettings-Instanz wird ohne Produkt erzeugt, was sinnlos ist!"));
            std::exit(8);
        }
        s_instance = new TzSettings(product, scope, 0);
    }
    // Product, scope and area change only here, under the instance's lock:
    // asking for the store does not wait for a write of the file.
    if (product != KeinProdukt && (product != s_instance->m_product || scope != s_instance->m_scope)) {
        QMutexLocker storeLock(&s_instance->m_mutex);
        s_instance->m_product = product;
        s_instance->m_scope = scope;
        s_instance->open();
    }
    if (bereich < -1)
        bereich = 0;
    if (bereich != -1 && bereich != s_instance->m_bereich) {
        QMutexLocker storeLock(&s_instance->m_mutex);
        s_instance->m_bereich = bereich;
        s_instance->open();
    }
    return s_instance;
}

std::unique_ptr<TzSettings> TzSettings::create(Product product, QSettings::Scope scope)
{
    return std::unique_ptr<TzSettings>(new TzSettings(product, scope, 0));
}

QList<int> TzSettings::getKesvanBereiche()
{
    QList<int> bereiche;
    TzSettings store(Kesvan, QSettings::UserScope, 0);
    QMutexLocker lock(&store.m_mutex);
    const QStringList groups = store.m_settings->childGroups();
    for (const QString &group : groups) {
        bool ok = false;
        const int nummer = group.toInt(&ok);
        if (ok && nummer > 0)
            bereiche.append(nummer);
    }
    return bereiche;
}

TzSettings::Product TzSettings::getProduct() const
{
    QMutexLocker lock(&m_mutex);
    return m_product;
}

QSettings::Scope TzSettings::getScope() const
{
    QMutexLocker lock(&m_mutex);
    return m_scope;
}

int TzSettings::getBereich() const
{
    QMutexLocker lock(&m_mutex);
    return m_bereich;
}

QString TzSettings::fileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->fileName();
}

bool TzSettings::isWritable() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->isWritable();
}

void TzSettings::beginGroup(const QString &group)
{
    QMutexLocker lock(&m_mutex);
    m_settings->beginGroup(group);
    m_gruppen.append(group);
    merkeGruppenPfad();
}

void TzSettings::endGroup()
{
    QMutexLocker lock(&m_mutex);
    if (m_gruppen.isEmpty()) {
        Tz::logWarning(QString::fromLatin1(Q_FUNC_INFO), QStringLiteral("endGroup ohne offene Gruppe"));
        return;
    }
    m_settings->endGroup();
    m_gruppen.removeLast();
    merkeGruppenPfad();
}

QStringList TzSettings::allKeys() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->allKeys();
}

QStringList TzSettings::childGroups() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->childGroups();
}

QStringList TzSettings::childKeys() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->childKeys();
}

bool TzSettings::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

void TzSettings::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
    vergissBekannteUnter(m_gruppenPfad + QLatin1Char('/') + key);
}

void TzSettings::removeStartingWith(const QString &prefix)
{
    QMutexLocker lock(&m_mutex);
    const QStringList keys = m_settings->allKeys();
    for (const QString &key : keys) {
        if (key.startsWith(prefix))
            m_settings->remove(key);
    }
    vergissBekannte();
}

QString TzSettings::getBenutzerOrdner()
{
    // A file of the organisation's folder that no program of it writes.
    const QSettings nebenan(QSettings::NativeFormat, QSettings::UserScope, getOrganisationName(),
                            QStringLiteral("Ordnerfinder"));
    return QFileInfo(nebenan.fileName()).absolutePath();
}

bool TzSettings::sync()
{
    QString melden;
    std::function<void(const QString &)> melder;
    bool ok = false;
    {
        QMutexLocker lock(&m_mutex);
        {
            QMutexLocker bekannt(&m_bekanntMutex);
            ++m_schreibtDatei;
        }
        const bool warGeschrieben = m_schreibFehler.isEmpty();
        ok = schreibe();
        nachDemSchreiben();
        if (!ok && warGeschrieben) {
            melden = m_schreibFehler;
            melder = m_schreibFehlerMelder;
        }
    }
    if (!melden.isEmpty()) {
        Tz::logError(QStringLiteral("Einstellungen nicht geschrieben"), melden);
        if (melder)
            melder(melden);
    }
    return ok;
}

bool TzSettings::schreibe()
{
    const QString pfad = m_settings->fileName();
    const bool eigeneDatei = m_scope == QSettings::UserScope && QFileInfo(pfad).isAbsolute();
    // A file that went while the program ran (its folder removed) would
    // be read back empty by the next write, dropping every value that was
    // not changed since: they all go into the new file instead.
    if (m_ganzSchreiben || (eigeneDatei && !QFileInfo::exists(pfad) && !alleEigenenSchluessel().isEmpty()))
        merkeAllesZumSchreiben();
    if (eigeneDatei) {
        // The modes are the user's alone at every write, not only at the
        // start: a folder made anew would otherwise be everyone's to read.
        schuetzeDatei(true);
        // A write that cannot work is not tried: QSettings would keep its
        // failure for good, and one that does not fit can leave a file cut
        // short in place of the whole one.
        int fehlerNummer = platzFehlt(pfad);
        if (fehlerNummer == 0)
            fehlerNummer = zugangFehlt(pfad);
        if (fehlerNummer != 0) {
            m_schreibFehler = schreibFehlerText(pfad, Tz::getSchreibGrund(fehlerNummer));
            return false;
        }
    }
    if (m_settings->status() != QSettings::NoError)
        erneuere();
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(pfad);
    struct stat vorher = {};
    const bool gabDatei = ::stat(name.constData(), &vorher) == 0;
#endif
    m_settings->sync();
    if (eigeneDatei)
        schuetzeDatei(true);
    bool ok = m_settings->status() == QSettings::NoError;
    // What the save file took for written must be in the file. A file the
    // write did not replace is left to what wrote it (an older version, a
    // hand): its lines need not be those QSettings writes.
    bool ersetzt = true;
#ifdef Q_OS_UNIX
    struct stat nachher = {};
    ersetzt = ::stat(name.constData(), &nachher) != 0 || !gabDatei || nachher.st_ino != vorher.st_ino
              || nachher.st_dev != vorher.st_dev;
#endif
    if (ok && ersetzt && !isDateiVollstaendig()) {
        ok = false;
        m_ganzSchreiben = true;
    }
    if (ok) {
        if (!m_schreibFehler.isEmpty())
            Tz::logInfo(QStringLiteral("Einstellungen wieder geschrieben"), pfad);
        m_ganzSchreiben = false;
        m_schreibFehler.clear();
        return true;
    }
    const QFileInfo datei(pfad);
    m_schreibFehler =
        schreibFehlerText(pfad, Tz::getSchreibGrund(schreibFehlerNummer(pfad, datei.exists() ? datei.size() : 0)));
    return false;
}

void TzSettings::erneuere()
{
    // QSettings keeps the first failure of a write in its status for good;
    // a new object tells of the next write alone. It takes over every value
    // the old one held, written or not.
    QMap<QString, QVariant> werte;
    leaveGruppen();
    m_settings->setFallbacksEnabled(false);
    for (const QString &key : m_settings->allKeys())
        werte.insert(key, m_settings->value(key));
    m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, m_scope, getOrganisationName(),
                                             getApplicationName(m_product));
    m_settings->installEventFilter(m_schreibFilter.get());
    m_settings->setFallbacksEnabled(false);
    for (const QString &key : m_settings->allKeys()) {
        if (!werte.contains(key))
            m_settings->remove(key);
    }
    for (auto wert = werte.cbegin(); wert != werte.cend(); ++wert)
        m_settings->setValue(wert.key(), wert.value());
    m_settings->setFallbacksEnabled(true);
    betreteGruppen();
}

QString TzSettings::schreibFehlerText(const QString &pfad, const QString &grund)
{
    return QCoreApplication::translate("TzSettings",
                                       "Die Einstellungen konnten nicht in die Datei \"%1\" geschrieben werden. %2\n\n"
                                       "Bitte schaffen Sie Platz auf dem Datenträger oder geben Sie die Datei und "
                                       "ihren Ordner zum Schreiben frei. Bis dahin bleibt alles im laufenden Programm "
                                       "erhalten und wird beim nächsten Speichern erneut geschrieben.")
        .arg(QDir::toNativeSeparators(pfad), grund);
}

void TzSettings::leaveGruppen() const
{
    for (int i = 0; i < m_gruppen.size(); ++i)
        m_settings->endGroup();
    if (m_bereich >= 1)
        m_settings->endGroup();
}

void TzSettings::betreteGruppen() const
{
    if (m_bereich >= 1)
        m_settings->beginGroup(QString::number(m_bereich));
    for (const QString &gruppe : m_gruppen)
        m_settings->beginGroup(gruppe);
}

QStringList TzSettings::alleEigenenSchluessel() const
{
    // At the file's root, without the machine-wide values QSettings falls
    // back on.
    leaveGruppen();
    m_settings->setFallbacksEnabled(false);
    const QStringList schluessel = m_settings->allKeys();
    m_settings->setFallbacksEnabled(true);
    betreteGruppen();
    return schluessel;
}

void TzSettings::merkeAllesZumSchreiben()
{
    leaveGruppen();
    m_settings->setFallbacksEnabled(false);
    // A value set again is written by the next sync whatever the file holds.
    const QStringList schluessel = m_settings->allKeys();
    for (const QString &key : schluessel)
        m_settings->setValue(key, m_settings->value(key));
    m_settings->setFallbacksEnabled(true);
    betreteGruppen();
}

bool TzSettings::isDateiVollstaendig() const
{
    // QSettings writes one line per value, and one line "[group]" before the
    // values of each group, each ending in a line break: a file cut short
    // ends without one or has fewer lines.
    QFile datei(m_settings->fileName());
    if (!datei.open(QIODevice::ReadOnly))
        return !datei.exists() && alleEigenenSchluessel().isEmpty();
    const QByteArray text = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return false;
    if (!text.isEmpty() && !text.endsWith('\n'))
        return false;
    int werte = 0;
    for (int anfang = 0; anfang < text.size();) {
        int ende = text.indexOf('\n', anfang);
        if (ende < 0)
            ende = text.size();
        if (ende > anfang && text.at(anfang) != '[' && !(ende == anfang + 1 && text.at(anfang) == '\r'))
            ++werte;
        anfang = ende + 1;
    }
    return werte == alleEigenenSchluessel().size();
}

QString TzSettings::getSchreibFehler() const
{
    QMutexLocker lock(&m_mutex);
    return m_schreibFehler;
}

void TzSettings::setSchreibFehlerMelder(std::function<void(const QString &)> melder)
{
    QMutexLocker lock(&m_mutex);
    m_schreibFehlerMelder = std::move(melder);
}

void TzSettings::ueberlasseSchreiben()
{
    QMutexLocker lock(&m_mutex);
    // QSettings marks itself as changed until its next sync and plans that
    // sync as a posted event of its own; only the event goes.
    if (m_settings->thread() == QThread::currentThread())
        QCoreApplication::removePostedEvents(m_settings.get(), QEvent::UpdateRequest);
}

QSettings::Status TzSettings::status() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->status();
}

class TzSettings::GruppenPause
{
public:
    explicit GruppenPause(const TzSettings *settings)
        : m_settings(settings), m_lock(&settings->m_mutex)
    {
        for (int i = 0; i < m_settings->m_gruppen.size(); ++i)
            m_settings->m_settings->endGroup();
    }
    ~GruppenPause()
    {
        for (const QString &gruppe : m_settings->m_gruppen)
            m_settings->m_settings->beginGroup(gruppe);
    }
    GruppenPause(const GruppenPause &) = delete;
    GruppenPause &operator=(const GruppenPause &) = delete;

private:
    const TzSettings *m_settings;
    QMutexLocker m_lock;
};

QVariant TzSettings::valueImBereich(const QString &key) const
{
    const GruppenPause pause(this);
    return m_settings->value(key);
}

void TzSettings::setValueImBereich(const QString &key, const QVariant &value)
{
    const GruppenPause pause(this);
    if (!m_dateiGeschuetzt)
        schuetzeDatei(true);
    m_settings->setValue(key, value);
    vergissBekannteUnter(bereichsPfad(key));
}

bool TzSettings::containsImBereich(const QString &key) const
{
    const GruppenPause pause(this);
    return m_settings->contains(key);
}

void TzSettings::removeImBereich(const QString &key)
{
    const GruppenPause pause(this);
    m_settings->remove(key);
    vergissBekannteUnter(bereichsPfad(key));
}

QString TzSettings::bereichsPfad(const QString &key) const
{
    return m_bereich >= 1 ? QString::number(m_bereich) + QLatin1Char('/') + key : key;
}

QVariant TzSettings::value(const QString &key, const QVariant &defaultValue) const
{
    std::unique_lock<QRecursiveMutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        {
            QMutexLocker bekannt(&m_bekanntMutex);
            const auto wert = m_bekannt.constFind(bekannterPfad(key));
            if (wert != m_bekannt.cend())
                return wert->isValid() ? *wert : defaultValue;
        }
        lock.lock();
    }
    const QVariant wert = m_settings->value(key);
    QMutexLocker bekannt(&m_bekanntMutex);
    m_bekannt.insert(bekannterPfad(key), wert);
    return wert.isValid() ? wert : defaultValue;
}

void TzSettings::setValue(const QString &key, const QVariant &value)
{
    std::unique_lock<QRecursiveMutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        {
            QMutexLocker bekannt(&m_bekanntMutex);
            if (m_schreibtDatei > 0) {
                const QString pfad = bekannterPfad(key);
                m_nachDemSchreiben.insert(pfad, value);
                m_bekannt.insert(pfad, value);
                return;
            }
        }
        lock.lock();
    }
    if (!m_dateiGeschuetzt)
        schuetzeDatei(true);
    m_settings->setValue(key, value);
    QMutexLocker bekannt(&m_bekanntMutex);
    m_bekannt.insert(bekannterPfad(key), value);
}

namespace {

// A key's path as QSettings reads it: doubled, leading and trailing slashes
// count for nothing.
QString normalerPfad(const QString &pfad)
{
    QString normal = pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
#ifdef Q_OS_WIN
    // The registry does not tell case apart.
    normal = normal.toLower();
#endif
    return normal;
}

} // namespace

QString TzSettings::bekannterPfad(const QString &key) const
{
    return normalerPfad(m_gruppenPfad + QLatin1Char('/') + key);
}

void TzSettings::merkeGruppenPfad()
{
    QStringList gruppen = m_gruppen;
    if (m_bereich >= 1)
        gruppen.prepend(QString::number(m_bereich));
    QMutexLocker bekannt(&m_bekanntMutex);
    m_gruppenPfad = gruppen.join(QLatin1Char('/'));
}

void TzSettings::vergissBekannte()
{
    QMutexLocker bekannt(&m_bekanntMutex);
    m_bekannt.clear();
}

void TzSettings::vergissBekannteUnter(const QString &pfad)
{
    QMutexLocker bekannt(&m_bekanntMutex);
    const QString normal = normalerPfad(pfad);
    if (normal.isEmpty()) {
        m_bekannt.clear();
        return;
    }
    const QString darunter = normal + QLatin1Char('/');
    for (auto wert = m_bekannt.begin(); wert != m_bekannt.end();) {
        if (wert.key() == normal || wert.key().startsWith(darunter))
            wert = m_bekannt.erase(wert);
        else
            ++wert;
    }
}

void TzSettings::nachDemSchreiben()
{
    QHash<QString, QVariant> nachher;
    {
        QMutexLocker bekannt(&m_bekanntMutex);
        if (--m_schreibtDatei > 0)
            return;
        nachher.swap(m_nachDemSchreiben);
    }
    leaveGruppen();
    if (!nachher.isEmpty() && !m_dateiGeschuetzt)
        schuetzeDatei(true);
    // Put in, they plan the next write of the file as any change does.
    for (auto wert = nachher.cbegin(); wert != nachher.cend(); ++wert)
        m_settings->setValue(wert.key(), wert.value());
    QMutexLocker bekannt(&m_bekanntMutex);
    for (auto wert = m_bekannt.begin(); wert != m_bekannt.end(); ++wert)
        wert.value() = m_settings->value(wert.key());
    betreteGruppen();
}

bool TzSettings::getBool(const QString &key, bool defaultValue) const
{
    return value(key, defaultValue).toBool();
}

int TzSettings::getInt(const QString &key, int defaultValue) const
{
    return value(key, defaultValue).toInt();
}

double TzSettings::getDouble(const QString &key, double defaultValue) const
{
    return value(key, defaultValue).toDouble();
}

QString TzSettings::getString(const QString &key, const QString &defaultValue) const
{
    return value(key, defaultValue).toString();
}

QStringList TzSettings::getStringList(const QString &key, const QStringList &defaultValue) const
{
    return value(key, defaultValue).toStringList();
}

QList<int> TzSettings::getIntList(const QString &key, const QList<int> &defaultValue) const
{
    QStringList defaultTexts;
    for (int zahl : defaultValue)
        defaultTexts.append(QString::number(zahl));
    QList<int> result;
    const QStringList texts = getStringList(key, defaultTexts);
    for (const QString &text : texts)
        result.append(text.toInt());
    return result;
}

QColor TzSettings::getColor(const QString &key, const QColor &defaultValue) const
{
    const QString text = getString(key);
    if (text.isEmpty())
        return defaultValue;
    return QColor(text);
}

TzImage TzSettings::getImage(const QString &key) const
{
    return TzImage(getString(key));
}

QJsonDocument TzSettings::getJson(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    const QVariant stored = value(key);
    QJsonDocument doc = Tz::jsonFromBase64(stored.toString());
    if (doc.isNull() && stored.type() == QVariant::ByteArray) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QJsonDocument binary = QJsonDocument::fromBinaryData(stored.toByteArray(), QJsonDocument::Validate);
        QT_WARNING_POP
        if (!binary.isNull()) {
            setJson(key, binary);
            return binary;
        }
    }
    return doc;
}

void TzSettings::setBool(const QString &key, bool value)
{
    setValue(key, value);
}

void TzSettings::setInt(const QString &key, int value)
{
    setValue(key, value);
}

void TzSettings::setDouble(const QString &key, double value)
{
    setValue(key, value);
}

void TzSettings::setString(const QString &key, const QString &value)
{
    setValue(key, value);
}

bool TzSettings::isGeheimnisReferenz(const QString &gespeichert)
{
    return gespeichert.startsWith(kGeheimnisReferenz);
}

QString TzSettings::getGeheimnisEintrag(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const QString gruppe = m_settings->group();
    return getApplicationName(m_product) + QLatin1Char('/') + (gruppe.isEmpty() ? key : gruppe + QLatin1Char('/') + key);
}

QString TzSettings::speichereGeheimnis(const QString &name, const QString &value, const QString &bisher) const
{
    if (value.isEmpty()) {
        TzGeheimnisSpeicher::loesche(getGeheimnisEintrag(name));
        return QString();
    }
    const QString eintrag = getGeheimnisEintrag(name);
    if (TzGeheimnisSpeicher::schreibe(eintrag, value))
        return kGeheimnisReferenz + eintrag;
    // The user hears of a secret that goes to the file now, not again of one
    // that lay there already.
    if (bisher.isEmpty() || isGeheimnisReferenz(bisher) || Tz::unscramblePasswort(bisher) != value)
        TzGeheimnisSpeicher::merkeInDatei(name);
    return Tz::scramblePasswort(value);
}

QString TzSettings::leseGeheimnis(const QString &gespeichert, bool *unlesbar, bool *fehlt) const
{
    if (unlesbar)
        *unlesbar = false;
    if (fehlt)
        *fehlt = false;
    if (!isGeheimnisReferenz(gespeichert))
        return Tz::unscramblePasswort(gespeichert);
    QString geheimnis;
    if (!TzGeheimnisSpeicher::lese(gespeichert.mid(kGeheimnisReferenz.size()), geheimnis, fehlt)) {
        if (unlesbar)
            *unlesbar = true;
        return QString();
    }
    return geheimnis;
}

QString TzSettings::getGeheimnis(const QString &key, bool *unlesbar, bool *fehlt) const
{
    return leseGeheimnis(getString(key), unlesbar, fehlt);
}

void TzSettings::setGeheimnis(const QString &key, const QString &value)
{
    const QString bisher = getString(key);
    if (value.isEmpty()) {
        bool unlesbar = false;
        leseGeheimnis(bisher, &unlesbar);
        if (unlesbar) {
            Tz::logInfo(QStringLiteral("Geheimnis im Schlüsselbund ist derzeit nicht lesbar und bleibt gespeichert"),
                        key);
            return;
        }
    }
    setString(key, speichereGeheimnis(key, value, bisher));
}

void TzSettings::uebernimmGeheimnis(const QString &key)
{
    const QString bisher = getString(key);
    if (bisher.isEmpty() || isGeheimnisReferenz(bisher))
        return;
    const QString geheimnis = leseGeheimnis(bisher);
    if (!geheimnis.isEmpty() && TzGeheimnisSpeicher::isVerfuegbar())
        setGeheimnis(key, geheimnis);
}

void TzSettings::loescheGeheimnisReferenz(const QString &gespeichert)
{
    if (isGeheimnisReferenz(gespeichert))
        TzGeheimnisSpeicher::loesche(gespeichert.mid(kGeheimnisReferenz.size()));
}

void TzSettings::loescheGeheimnisse(const QString &prefix, const QStringList &behalten)
{
    const QStringList keys = allKeys();
    for (const QString &key : keys) {
        const QString gespeichert = getString(key);
        if (key.startsWith(prefix) && !behalten.contains(gespeichert))
            loescheGeheimnisReferenz(gespeichert);
    }
}

void TzSettings::setStringList(const QString &key, const QStringList &value)
{
    setValue(key, value);
}

void TzSettings::setIntList(const QString &key, const QList<int> &value)
{
    QStringList texts;
    for (int zahl : value)
        texts.append(QString::number(zahl));
    setStringList(key, texts);
}

void TzSettings::setColor(const QString &key, const QColor &value)
{
    // An invalid colour would otherwise come back as black; stored empty it
    // reads back as the caller's default.
    setString(key, value.isValid() ? value.name() : QString());
}

void TzSettings::setImage(const QString &key, const TzImage &value)
{
    setString(key, value.toBase64(TzImage::PNG));
}

void TzSettings::setJson(const QString &key, const QJsonDocument &value)
{
    setString(key, Tz::jsonToBase64(value));
}

QPoint TzSettings::getWindowPosition(const QString &windowName) const
{
    int x = 0;
    int y = 0;
    if (!splitPair(getString(kWindowPosition + windowName), x, y))
        return QPoint(0, 0);
    return QPoint(x, y);
}

QSize TzSettings::getWindowSize(const QString &windowName) const
{
    int w = 0;
    int h = 0;
    if (!splitPair(getString(kWindowSize + windowName), w, h))
        return QSize();
    return QSize(w, h);
}

bool TzSettings::isWindowMaximized(const QString &windowName) const
{
    return getBool(kWindowMaximized + windowName, false);
}

bool TzSettings::hasWindowGeometry(const QString &windowName) const
{
    return !getString(kWindowPosition + windowName).isEmpty() || !getString(kWindowSize + windowName).isEmpty();
}

void TzSettings::setWindowGeometry(const QString &windowName, const QSize &size, const QPoint &position,
                                   bool maximized)
{
    QMutexLocker lock(&m_mutex);
    setString(kWindowSize + windowName,
              QString::number(size.width()) + QLatin1Char(';') + QString::number(size.height()));
    setString(kWindowPosition + windowName,
              QString::number(position.x()) + QLatin1Char(';') + QString::number(position.y()));
    setBool(kWindowMaximized + windowName, maximized);
}
