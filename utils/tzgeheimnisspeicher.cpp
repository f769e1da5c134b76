#include "utils/tzgeheimnisspeicher.h"

#include "utils/tzclock.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzwarten.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <qt5keychain/keychain.h>

#include <memory>

namespace TzGeheimnisSpeicher {

namespace {

// How often a wait looks at its time limit.
constexpr int PruefIntervall = 20;
// A wait that lasts longer than this shows the user what the program waits
// for; the usual answer of an unlocked keyring comes well before.
constexpr int AnzeigeNach = 100;
// How long a store that did not answer is left alone: long enough for one
// save of several secrets and the log-in after it, short enough that a
// keyring that answers again is used again soon.
constexpr qint64 Ruhezeit = 60000;
// The entry a first read asks for to find out whether a store answers.
const QString ProbeEintrag = QStringLiteral("Verfuegbarkeit");

const QString SecretDienst = QStringLiteral("org.freedesktop.secrets");

enum class Zustand { Unbekannt, Verfuegbar, Fehlt };

// What the Secret Service says about its default keyring, where the entries
// are written to.
// Stumm: the service is there but did not answer within the time limit.
enum class Schluesselbund { Offen, Gesperrt, KeinerAngelegt, KeinDienst, KeineAntwort, Stumm };

struct Speicher
{
    QRecursiveMutex mutex;
    Zustand zustand = Zustand::Unbekannt;
    // The store is a Secret Service whose default keyring is asked for
    // before each operation; otherwise (KWallet) the store is used as it is.
    bool secretService = false;
    // The keyring's state last logged, so that a change is logged once.
    Schluesselbund geloggt = Schluesselbund::Offen;
    int zeitLimit = 5000;
    // Until this reading of the monotonic clock the store is not asked,
    // because it did not answer; -1 while it answers.
    qint64 stummBis = -1;
    // Why there is no store in this run.
    QString fehltText;
    QString letzterFehler;
    WarteAnzeige anzeige;
    // What was read from or written to the store in this run.
    QHash<QString, QString> bekannt;
};

Speicher &speicher()
{
    static Speicher s;
    return s;
}

QString unerreichbar()
{
    return QCoreApplication::translate("TzGeheimnisSpeicher", "Kein Schlüsselbund des Desktops ist erreichbar.");
}

QString antwortetNicht()
{
    return QCoreApplication::translate("TzGeheimnisSpeicher", "Der Schlüsselbund des Desktops antwortet nicht.");
}

// Under the mutex: the store did not answer; it is left alone for a while.
void merkeStumm(Speicher &s)
{
    s.stummBis = TzClock::getMonotonMillisekunden() + Ruhezeit;
}

bool isStumm(const Speicher &s)
{
    if (s.stummBis < 0)
        return false;
    return TzClock::getMonotonMillisekunden() < s.stummBis;
}

// Thread-local state of the open saves (Vorgang).
struct VorgangsStand
{
    int tiefe = 0;
    QStringList inDatei;
    QString grund;
};

VorgangsStand &vorgangsStand()
{
    thread_local VorgangsStand stand;
    return stand;
}

// Under the mutex: waits, processing events without user input, until fertig
// holds or the limit has passed; true when it holds. A wait on the GUI thread
// that does not end at once shows the user what it waits for, and after a
// moment the window of every wait, in which he may stop waiting: the store
// then counts as one that did not answer.
bool warte(const std::function<bool()> &fertig, int limit)
{
    Speicher &s = speicher();
    const WarteAnzeige anzeige = Tz::isMainThread() ? s.anzeige : WarteAnzeige();
    bool angezeigt = false;
    TzWarten warten(QCoreApplication::translate("TzGeheimnisSpeicher", "dem Schlüsselbund des Desktops"), limit);
    warten.setHinweis(QCoreApplication::translate("TzGeheimnisSpeicher",
                                                  "Passwörter bleiben dann verschleiert in der Einstellungsdatei."));
    // Whether it ended by the limit or by the user's stop, the store did
    // not answer in time.
    const TzWarten::Ergebnis ergebnis = warten.warte(
        [&] {
            if (fertig())
                return true;
            if (anzeige && !angezeigt && warten.getVergangen() >= AnzeigeNach) {
                angezeigt = true;
                anzeige(
                    true,
                    QCoreApplication::translate("TzGeheimnisSpeicher", "Warte auf den Schlüsselbund des Desktops"));
            }
            return false;
        },
        PruefIntervall);
    if (angezeigt)
        anzeige(false, QString());
    return ergebnis == TzWarten::Ergebnis::Fertig;
}

// One call to the Secret Service on the session bus, answered or failed
// within the limit.
QDBusMessage frageSecretService(const QString &pfad, const QString &schnittstelle, const QString &methode,
                                const QVariantList &argumente, int limit)
{
    QDBusMessage anfrage = QDBusMessage::createMethodCall(SecretDienst, pfad, schnittstelle, methode);
    anfrage.setArguments(argumente);
    QDBusPendingCall ruf = QDBusConnection::sessionBus().asyncCall(anfrage, limit);
    // Its answer wakes the wait.
    QDBusPendingCallWatcher beobachter(ruf);
    if (!warte([&ruf] { return ruf.isFinished(); }, limit + PruefIntervall))
        return anfrage.createErrorReply(QDBusError::Timeout, QStringLiteral("keine Antwort nach %1 ms").arg(limit));
    return ruf.reply();
}

// The bus's own time-out of a call, or the one of the wait.
bool isZeitUeberschritten(const QDBusMessage &antwort)
{
    return antwort.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || antwort.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout");
}

// Whether the default keyring of the Secret Service is there and unlocked.
// Asking starts the service when the bus can, but never a prompt: reading a
// locked keyring would put up its unlock window, writing without one its
// "new keyring" window, so neither is done then.
Schluesselbund frageSchluesselbund(int limit, QString &detail)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        detail = QStringLiteral("kein Session-Bus");
        return Schluesselbund::KeineAntwort;
    }
    const QDBusMessage alias = frageSecretService(QStringLiteral("/org/freedesktop/secrets"),
                                                  QStringLiteral("org.freedesktop.Secret.Service"),
                                                  QStringLiteral("ReadAlias"), { QStringLiteral("default") }, limit);
    if (alias.type() != QDBusMessage::ReplyMessage || alias.arguments().isEmpty()) {
        detail = alias.errorName() + QLatin1Char(' ') + alias.errorMessage();
        if (alias.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
            return Schluesselbund::KeinDienst;
        return isZeitUeberschritten(alias) ? Schluesselbund::Stumm : Schluesselbund::KeineAntwort;
    }
    const QString sammlung = alias.arguments().first().value<QDBusObjectPath>().path();
    if (sammlung.isEmpty() || sammlung == QLatin1String("/")) {
        detail = QStringLiteral("kein Standard-Schlüsselbund");
        return Schluesselbund::KeinerAngelegt;
    }
    const QDBusMessage gesperrt
        = frageSecretService(sammlung, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                             { QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked") }, limit);
    if (gesperrt.type() != QDBusMessage::ReplyMessage || gesperrt.arguments().isEmpty()) {
        detail = gesperrt.errorName() + QLatin1Char(' ') + gesperrt.errorMessage();
        return isZeitUeberschritten(gesperrt) ? Schluesselbund::Stumm : Schluesselbund::KeineAntwort;
    }
    detail = sammlung;
    return gesperrt.arguments().first().value<QDBusVariant>().variant().toBool() ? Schluesselbund::Gesperrt
                                                                                 : Schluesselbund::Offen;
}

struct Ergebnis
{
    bool beendet = false;
    // No answer within the time limit.
    bool zeitUeberschritten = false;
    QKeychain::Error fehler = QKeychain::NoError;
    QString fehlerText;
    QString text;
};

// Runs a job to its end or the time limit. A job that does not end in time is
// left to delete itself once it does, so that its late answer finds it.
template <typename Job, typename Vorbereitung> Ergebnis fuehreAus(Vorbereitung vorbereiten)
{
    auto ergebnis = std::make_shared<Ergebnis>();
    auto *job = new Job(getDienst());
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    vorbereiten(*job);
    QObject::connect(job, &QKeychain::Job::finished, [ergebnis](QKeychain::Job *fertig) {
        ergebnis->beendet = true;
        ergebnis->fehler = fertig->error();
        ergebnis->fehlerText = fertig->errorString();
        if (auto *lesen = qobject_cast<QKeychain::ReadPasswordJob *>(fertig))
            ergebnis->text = lesen->textData();
    });
    const int limit = speicher().zeitLimit;
    job->start();
    if (warte([&ergebnis] { return ergebnis->beendet; }, limit)) {
        delete job;
    } else {
        job->setAutoDelete(true);
        merkeStumm(speicher());
        ergebnis->zeitUeberschritten = true;
        ergebnis->fehler = QKeychain::OtherError;
        ergebnis->fehlerText = QStringLiteral("keine Antwort nach %1 ms").arg(limit);
    }
    return *ergebnis;
}

bool antwortet(const Ergebnis &ergebnis)
{
    return ergebnis.fehler == QKeychain::NoError || ergebnis.fehler == QKeychain::EntryNotFound;
}

void logFehlt(const QString &detail)
{
    Tz::logInfo(QStringLiteral("Kein Schlüsselbund des Desktops erreichbar; "
                               "Geheimnisse bleiben in den "
                               "Einstellungen, die nur der Benutzer lesen kann"),
                detail);
}

// Under the mutex: whether the store may be used now. Whether there is one
// is asked on the first call; a Secret Service's keyring on every call.
bool pruefeVerfuegbar(Speicher &s)
{
    if (s.zustand == Zustand::Fehlt) {
        s.letzterFehler = s.fehltText;
        return false;
    }
    if (isStumm(s)) {
        s.letzterFehler = antwortetNicht();
        return false;
    }
    if (s.zustand == Zustand::Verfuegbar && !s.secretService)
        return true;

    QString detail;
    const Schluesselbund bund = frageSchluesselbund(s.zeitLimit, detail);
    if (bund == Schluesselbund::Stumm)
        merkeStumm(s);
    else if (bund != Schluesselbund::KeineAntwort)
        s.stummBis = -1;
    if (s.zustand == Zustand::Unbekannt) {
        if (bund == Schluesselbund::KeinDienst) {
            // No Secret Service on the bus: QtKeychain may still reach KWallet.
            const Ergebnis probe = fuehreAus<QKeychain::ReadPasswordJob>(
                [](QKeychain::ReadPasswordJob &job) { job.setKey(ProbeEintrag); });
            s.zustand = antwortet(probe) ? Zustand::Verfuegbar : Zustand::Fehlt;
            if (s.zustand == Zustand::Fehlt) {
                logFehlt(probe.fehlerText);
                s.fehltText = probe.zeitUeberschritten ? antwortetNicht() : unerreichbar();
                s.letzterFehler = s.fehltText;
                return false;
            }
            return true;
        }
        if (bund == Schluesselbund::KeineAntwort) {
            s.zustand = Zustand::Fehlt;
            logFehlt(detail);
            s.fehltText = unerreichbar();
            s.letzterFehler = s.fehltText;
            return false;
        }
        // A service that is there but silent (Stumm) is asked again once it
        // was left alone for a while, like one that fell silent later: when
        // it answers again, this run uses it.
        s.zustand = Zustand::Verfuegbar;
        s.secretService = true;
    }

    if (bund != s.geloggt) {
        s.geloggt = bund;
        switch (bund) {
        case Schluesselbund::Offen:
            Tz::logInfo(QStringLiteral("Schlüsselbund des Desktops ist entsperrt"), detail);
            break;
        case Schluesselbund::Gesperrt:
            Tz::logInfo(QStringLiteral("Schlüsselbund des Desktops ist gesperrt; "
                                       "Geheimnisse darin können erst "
                                       "nach dem Entsperren gelesen werden, neue "
                                       "bleiben in den Einstellungen"),
                        detail);
            break;
        case Schluesselbund::KeinerAngelegt:
            Tz::logInfo(QStringLiteral("Der Secret Service hat keinen "
                                       "Standard-Schlüsselbund; Geheimnisse bleiben "
                                       "in den Einstellungen"),
                        detail);
            break;
        case Schluesselbund::Stumm:
            Tz::logWarning(QStringLiteral("Schlüsselbund des Desktops antwortet nicht; er wird für %1 s nicht mehr "
                                          "gefragt, neue Geheimnisse bleiben in den Einstellungen")
                               .arg(Ruhezeit / 1000),
                           detail);
            break;
        default: logFehlt(detail); break;
        }
    }
    switch (bund) {
    case Schluesselbund::Offen: return true;
    case Schluesselbund::Gesperrt:
        s.letzterFehler
            = QCoreApplication::translate("TzGeheimnisSpeicher", "Der Schlüsselbund des Desktops ist gesperrt.");
        return false;
    case Schluesselbund::KeinerAngelegt:
        s.letzterFehler = QCoreApplication::translate("TzGeheimnisSpeicher",
                                                      "Auf dem Desktop ist kein Schlüsselbund eingerichtet.");
        return false;
    case Schluesselbund::Stumm: s.letzterFehler = antwortetNicht(); return false;
    default: s.letzterFehler = unerreichbar(); return false;
    }
}

} // namespace

QString getDienst()
{
    return QStringLiteral("Vellgrund");
}

bool isVerfuegbar()
{
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    return pruefeVerfuegbar(s);
}

bool schreibe(const QString &eintrag, const QString &geheimnis)
{
    if (geheimnis.isEmpty())
        return loesche(eintrag);
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    auto it = s.bekannt.constFind(eintrag);
    const bool bekannt = it != s.bekannt.constEnd() && it.value() == geheimnis;
    if (!pruefeVerfuegbar(s)) {
        // The store holds it as far as this run knows; it is not put into
        // the file for a keyring that is only locked or busy now.
        return bekannt;
    }
    // Written also when it is known: the entry may have been removed from
    // the store meanwhile, and the settings refer to it.
    const Ergebnis ergebnis = fuehreAus<QKeychain::WritePasswordJob>([&](QKeychain::WritePasswordJob &job) {
        job.setKey(eintrag);
        job.setTextData(geheimnis);
    });
    if (ergebnis.fehler != QKeychain::NoError) {
        Tz::logWarning(QStringLiteral("Geheimnis konnte nicht im Schlüsselbund gespeichert werden"), eintrag,
                       ergebnis.fehlerText);
        s.letzterFehler
            = ergebnis.zeitUeberschritten
            ? antwortetNicht()
            : QCoreApplication::translate("TzGeheimnisSpeicher",
                                          "Der Schlüsselbund des Desktops hat das Speichern abgelehnt.");
        s.bekannt.remove(eintrag);
        return false;
    }
    s.letzterFehler.clear();
    s.bekannt.insert(eintrag, geheimnis);
    return true;
}

bool lese(const QString &eintrag, QString &geheimnis, bool *fehlt)
{
    if (fehlt)
        *fehlt = false;
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    auto it = s.bekannt.constFind(eintrag);
    if (it != s.bekannt.constEnd()) {
        geheimnis = it.value();
        s.letzterFehler.clear();
        return true;
    }
    if (!pruefeVerfuegbar(s))
        return false;
    const Ergebnis ergebnis
        = fuehreAus<QKeychain::ReadPasswordJob>([&](QKeychain::ReadPasswordJob &job) { job.setKey(eintrag); });
    if (ergebnis.fehler != QKeychain::NoError) {
        if (ergebnis.fehler == QKeychain::EntryNotFound) {
            if (fehlt)
                *fehlt = true;
            s.letzterFehler = QCoreApplication::translate("TzGeheimnisSpeicher",
                                                          "Der Schlüsselbund des Desktops enthält den Eintrag nicht.");
        } else {
            Tz::logWarning(QStringLiteral("Geheimnis konnte nicht aus dem Schlüsselbund gelesen werden"), eintrag,
                           ergebnis.fehlerText);
            s.letzterFehler
                = ergebnis.zeitUeberschritten
                ? antwortetNicht()
                : QCoreApplication::translate("TzGeheimnisSpeicher",
                                              "Der Schlüsselbund des Desktops hat das Lesen abgelehnt.");
        }
        return false;
    }
    s.letzterFehler.clear();
    s.bekannt.insert(eintrag, ergebnis.text);
    geheimnis = ergebnis.text;
    return true;
}

bool loesche(const QString &eintrag)
{
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    s.bekannt.remove(eintrag);
    if (!pruefeVerfuegbar(s))
        return false;
    const Ergebnis ergebnis
        = fuehreAus<QKeychain::DeletePasswordJob>([&](QKeychain::DeletePasswordJob &job) { job.setKey(eintrag); });
    if (!antwortet(ergebnis))
        return false;
    s.letzterFehler.clear();
    return true;
}

QString getLetzterFehler()
{
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    return s.letzterFehler;
}

WarteAnzeige setWarteAnzeige(WarteAnzeige anzeige)
{
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    std::swap(s.anzeige, anzeige);
    return anzeige;
}

void vergiss()
{
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    s.zustand = Zustand::Unbekannt;
    s.secretService = false;
    s.geloggt = Schluesselbund::Offen;
    s.stummBis = -1;
    s.fehltText.clear();
    s.letzterFehler.clear();
    s.bekannt.clear();
}

Vorgang::Vorgang()
{
    VorgangsStand &stand = vorgangsStand();
    if (stand.tiefe++ == 0) {
        stand.inDatei.clear();
        stand.grund.clear();
    }
}

Vorgang::~Vorgang()
{
    --vorgangsStand().tiefe;
}

bool Vorgang::isInDatei(const QString &key) const
{
    return vorgangsStand().inDatei.contains(key);
}

QString Vorgang::getGrund() const
{
    return vorgangsStand().grund;
}

void merkeInDatei(const QString &key)
{
    VorgangsStand &stand = vorgangsStand();
    if (stand.tiefe == 0)
        return;
    if (!stand.inDatei.contains(key))
        stand.inDatei << key;
    const QString grund = getLetzterFehler();
    if (!grund.isEmpty())
        stand.grund = grund;
}

int setZeitLimit(int millisekunden)
{
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    const int alt = s.zeitLimit;
    s.zeitLimit = millisekunden;
    return alt;
}

} // namespace TzGeheimnisSpeicher
