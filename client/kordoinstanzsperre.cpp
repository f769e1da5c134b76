#include "client/kordoinstanzsperre.h"

#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QSettings>

#include <cmath>
#include <cstring>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// How long a sender waits for the key while another process stays attached
// to the segment (a receiver reading slowly); a segment that stays busy
// longer means that process hangs.
int &erstellZeitLimit()
{
    static int millisekunden = 10000;
    return millisekunden;
}

std::function<void()> &warteHook()
{
    static std::function<void()> hook;
    return hook;
}

// Another sender holds the writers' lock only for the moment of one copy, or
// while the key is busy; waiting longer than this means it hangs.
constexpr int SchreibSperreWarteZeit = 30000;
constexpr int ErstellPause = 20;

// The instance lock taken at the program's start, waiting for the main
// window's lock to take it over, and its file.
struct VorgemerkteSperre
{
    QString pfad;
    std::unique_ptr<QLockFile> datei;
};

VorgemerkteSperre &vorgemerkteSperre()
{
    static VorgemerkteSperre sperre;
    return sperre;
}

QString dateiSicher(const QString &text)
{
    QString ergebnis = text;
    ergebnis.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return ergebnis;
}

} // namespace

KordoInstanzSperre::KordoInstanzSperre(const QString &name)
    : m_name(name)
{
}

KordoInstanzSperre::~KordoInstanzSperre()
{
    unlock();
}

QString KordoInstanzSperre::getBenutzerName()
{
    QString name;
#ifdef Q_OS_UNIX
    if (const passwd *eintrag = ::getpwuid(::geteuid()))
        name = QString::fromLocal8Bit(eintrag->pw_name);
    if (name.isEmpty())
        name = QString::number(::geteuid());
#else
    name = qEnvironmentVariable("USERNAME");
#endif
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return dateiSicher(name);
}

QString KordoInstanzSperre::getEinstellungsKennung()
{
    // The folder the client's own settings live in, whatever this process is
    // called.
    const QString ordner = TzSettings::getBenutzerOrdner();
    return QString::fromLatin1(
        QCryptographicHash::hash(QDir::cleanPath(ordner).toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

QString KordoInstanzSperre::getSchluessel() const
{
    return m_name + QLatin1Char('_') + getBenutzerName() + QLatin1Char('_') + getEinstellungsKennung();
}

QDir KordoInstanzSperre::getOrdner()
{
    // The program's temporary folder is shared by all users of the machine
    // and belongs to the first who made it; the others keep their locks in
    // their own runtime folder.
    const QDir temp = Tz::getTempDir();
    const QFileInfo info(temp.absolutePath());
#ifdef Q_OS_UNIX
    const bool eigenes = info.ownerId() == ::geteuid();
#else
    const bool eigenes = true;
#endif
    if (eigenes && info.isWritable())
        return temp;
    const QString laufzeit = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return laufzeit.isEmpty() ? temp : QDir(laufzeit);
}

QString KordoInstanzSperre::getSperrDateiPfad() const
{
    return getOrdner().absoluteFilePath(getSchluessel());
}

QString KordoInstanzSperre::getSchreibSperrDateiPfad() const
{
    return getOrdner().absoluteFilePath(m_name + QStringLiteral("Writing_") + getBenutzerName() + QLatin1Char('_')
                                        + getEinstellungsKennung());
}

bool KordoInstanzSperre::tryLock()
{
    VorgemerkteSperre &vorgemerkt = vorgemerkteSperre();
    if (!m_sperre && vorgemerkt.datei && vorgemerkt.pfad == getSperrDateiPfad())
        m_sperre = std::move(vorgemerkt.datei);
    if (!m_sperre) {
        m_sperre = std::make_unique<QLockFile>(getSperrDateiPfad());
        // The receiver holds the lock for its whole run: only a lock whose
        // process is gone counts as stale, never one that is merely old.
        m_sperre->setStaleLockTime(0);
    }
    if (m_sperre->isLocked())
        return true;
    return m_sperre->tryLock(0);
}

bool KordoInstanzSperre::isLocked() const
{
    return m_sperre && m_sperre->isLocked();
}

void KordoInstanzSperre::unlock()
{
    if (m_sperre && m_sperre->isLocked())
        m_sperre->unlock();
}

QByteArray KordoInstanzSperre::buildNutzdaten(const QList<KordoArtikelUebergabe> &artikel)
{
    QStringList records;
    for (const KordoArtikelUebergabe &a : artikel)
        records << a.artikelnummer << a.einspeiser << QString::number(a.menge.toCent());
    QByteArray daten;
    QDataStream stream(&daten, QIODevice::WriteOnly);
    stream << Tz::stringListToLengthPrefixed(records);
    return daten;
}

QByteArray KordoInstanzSperre::buildNutzdaten(const QString &artikelnummer, int einspeiserId, const Menge &menge)
{
    KordoArtikelUebergabe artikel;
    artikel.artikelnummer = artikelnummer;
    artikel.einspeiser = QString::number(einspeiserId);
    artikel.menge = menge;
    return buildNutzdaten(QList<KordoArtikelUebergabe>{ artikel });
}

QList<KordoArtikelUebergabe> KordoInstanzSperre::parseNutzdaten(const QByteArray &daten)
{
    QString text;
    QDataStream stream(daten);
    stream >> text;
    if (stream.status() != QDataStream::Ok)
        return {};
    const QStringList records = Tz::stringListFromLengthPrefixed(text);
    QList<KordoArtikelUebergabe> artikel;
    for (int i = 0; i + 2 < records.size(); i += 3) {
        KordoArtikelUebergabe a;
        a.artikelnummer = records.at(i);
        a.einspeiser = records.at(i + 1);
        a.menge = Menge::fromCentString(records.at(i + 2));
        artikel << a;
    }
    return artikel;
}

bool KordoInstanzSperre::entnehme(QSharedMemory &segment, QList<KordoArtikelUebergabe> *artikel)
{
    if (!segment.lock()) {
        Tz::logWarning(QStringLiteral("Das Übergabesegment konnte nicht gesperrt werden"), segment.errorString());
        return false;
    }
    const QByteArray daten(static_cast<const char *>(segment.constData()), segment.size());
    // Emptied under the lock, so that every article is taken exactly once,
    // whoever of receiver and next sender comes first.
    std::memset(segment.data(), 0, size_t(segment.size()));
    segment.unlock();
    artikel->append(parseNutzdaten(daten));
    return true;
}

int KordoInstanzSperre::handOverArtikel(const QString &artikelnummer, int einspeiserId, const Menge &menge)
{
    if (artikelnummer.isEmpty())
        return Uebergeben;
    KordoArtikelUebergabe neu;
    neu.artikelnummer = artikelnummer;
    neu.einspeiser = QString::number(einspeiserId);
    neu.menge = menge;
    return uebergib(neu);
}

int KordoInstanzSperre::handOverAufruf()
{
    KordoArtikelUebergabe aufruf;
    aufruf.einspeiser = QStringLiteral("0");
    return uebergib(aufruf);
}

bool KordoInstanzSperre::uebergibtAnLaufenden(const QString &artikelnummer, int einspeiserId, const Menge &menge,
                                              int *code)
{
    KordoInstanzSperre sperre;
    if (sperre.tryLock()) {
        vorgemerkteSperre().pfad = sperre.getSperrDateiPfad();
        vorgemerkteSperre().datei = std::move(sperre.m_sperre);
        return false;
    }
    // A lock file that cannot be written at all names no running client:
    // this one runs on, without receiving articles from outside.
    if (sperre.m_sperre && sperre.m_sperre->error() != QLockFile::LockFailedError) {
        Tz::logWarning(QStringLiteral("Die Sperrdatei der Instanz konnte nicht angelegt werden"),
                       sperre.getSperrDateiPfad());
        return false;
    }
    const QString nummer = artikelnummer.trimmed();
    const int ergebnis = nummer.isEmpty() ? sperre.handOverAufruf() : sperre.handOverArtikel(nummer, einspeiserId, menge);
    Tz::logInfo(nummer.isEmpty() ? QStringLiteral("Pelmora kordo läuft bereits und wird nach vorn geholt")
                                 : QStringLiteral("Pelmora kordo läuft bereits, der Artikel wird ihm übergeben"),
                nummer, ergebnis == Uebergeben ? QString() : QStringLiteral("Fehler %1").arg(ergebnis));
    if (code)
        *code = ergebnis;
    return true;
}

int KordoInstanzSperre::uebergib(const KordoArtikelUebergabe &neu)
{
    QLockFile schreibSperre(getSchreibSperrDateiPfad());
    schreibSperre.setStaleLockTime(0);
    if (!schreibSperre.tryLock(SchreibSperreWarteZeit)) {
        Tz::logError(QStringLiteral("Die Schreibsperre der Artikelübergabe konnte nicht gesetzt werden"),
                     getSchreibSperrDateiPfad());
        return SegmentFehler;
    }

    // Articles taken from a segment still there, on their way into the new
    // one. They are in this process only between taking them and creating
    // the new segment; while the key stays busy they wait in the old
    // segment again, so a sender that gives up or is killed loses nothing.
    QList<KordoArtikelUebergabe> uebernommen;
    // The old segment while it holds them, attached so it cannot vanish.
    std::unique_ptr<QSharedMemory> alt;
    auto segment = std::make_unique<QSharedMemory>(getSchluessel());
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        // A segment still there holds articles the receiver has not taken
        // yet, or was left by a crashed client: its articles travel on in
        // the new one.
        if (!alt) {
            alt = std::make_unique<QSharedMemory>(getSchluessel());
            if (!alt->attach())
                alt.reset();
        }
        if (alt) {
            if (!entnehme(*alt, &uebernommen)) {
                // Nothing was taken this time, and what was taken before
                // is back in the segment, unless it vanished meanwhile.
                (void)alt.release();
                meldeVerloren(uebernommen);
                return SperrFehler;
            }
            alt->detach();
            alt.reset();
        }
        const QByteArray daten = buildNutzdaten(uebernommen + QList<KordoArtikelUebergabe>{ neu });
        if (segment->create(int(daten.size()))) {
            if (!segment->lock()) {
                meldeVerloren(uebernommen);
                return SperrFehler;
            }
            std::memcpy(segment->data(), daten.constData(), size_t(qMin(int(daten.size()), segment->size())));
            segment->unlock();
            break;
        }
        const QSharedMemory::SharedMemoryError fehler = segment->error();
        const QString fehlerText = segment->errorString();
        // Not delivered: what was taken goes back into the old segment at
        // once. When that segment has vanished meanwhile, the next round
        // creates the new one with them.
        alt = legeZurueck(uebernommen);
        if (alt)
            uebernommen.clear();
        const bool belegt = fehler == QSharedMemory::KeyError || fehler == QSharedMemory::AlreadyExists
                            || fehler == QSharedMemory::LockError;
        if (!belegt || uhr.elapsed() >= erstellZeitLimit()) {
            Tz::logError(belegt ? QStringLiteral("Das Übergabesegment blieb belegt")
                                : QStringLiteral("Das Übergabesegment konnte nicht angelegt werden"),
                         fehlerText);
            // The segment keeps the articles put back for the receiver:
            // detaching the last attachment would remove it.
            (void)alt.release();
            meldeVerloren(uebernommen);
            return SegmentFehler;
        }
        if (warteHook())
            warteHook()();
        Tz::sleep(ErstellPause);
    }
    // The sender ends right after this. Detaching the last attachment would
    // remove the segment before the receiver reads it, so the attachment is
    // left to the end of the process on purpose.
    (void)segment.release();
    return Uebergeben;
}

std::unique_ptr<QSharedMemory> KordoInstanzSperre::legeZurueck(const QList<KordoArtikelUebergabe> &artikel)
{
    if (artikel.isEmpty())
        return nullptr;
    auto segment = std::make_unique<QSharedMemory>(getSchluessel());
    if (!segment->attach())
        return nullptr;
    if (!segment->lock()) {
        segment->detach();
        return nullptr;
    }
    // The segment was emptied when they were taken; whatever arrived since
    // (nothing, as senders take turns) stays behind them.
    const QList<KordoArtikelUebergabe> dort = parseNutzdaten(
        QByteArray(static_cast<const char *>(segment->constData()), segment->size()));
    const QByteArray daten = buildNutzdaten(artikel + dort);
    const bool passt = daten.size() <= segment->size();
    if (passt) {
        std::memcpy(segment->data(), daten.constData(), size_t(daten.size()));
        std::memset(static_cast<char *>(segment->data()) + daten.size(), 0, size_t(segment->size() - daten.size()));
    }
    segment->unlock();
    if (!passt) {
        segment->detach();
        return nullptr;
    }
    return segment;
}

void KordoInstanzSperre::meldeVerloren(const QList<KordoArtikelUebergabe> &artikel)
{
    for (const KordoArtikelUebergabe &a : artikel)
        Tz::logError(QStringLiteral("Ein übergebener Artikel konnte nicht weitergereicht werden"), a.artikelnummer,
                     QString::number(a.menge.toCent()));
}

bool KordoInstanzSperre::leseArtikel(QList<KordoArtikelUebergabe> *artikel)
{
    QSharedMemory segment(getSchluessel());
    if (!segment.attach())
        return true;
    const bool ok = entnehme(segment, artikel);
    segment.detach();
    return ok;
}

void KordoInstanzSperre::setErstellZeitLimit(int millisekunden)
{
    erstellZeitLimit() = qMax(0, millisekunden);
}

void KordoInstanzSperre::setWarteHook(std::function<void()> hook)
{
    warteHook() = std::move(hook);
}
