#include "utils/tzgeheimnisspeicher.h"

#include "utils/tzlog.h"
#include "utils/tzprocess.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <qt5keychain/keychain.h>

#include <memory>

namespace TzGeheimnisSpeicher {

namespace {

// How often a wait looks at its time limit.
constexpr int PruefIntervall = 20;
// The entry a first read asks for to find out whether a store answers.
const QString ProbeEintrag = QStringLiteral("Verfuegbarkeit");

enum class Zustand { Unbekannt, Verfuegbar, Fehlt };

struct Speicher
{
    QRecursiveMutex mutex;
    Zustand zustand = Zustand::Unbekannt;
    int zeitLimit = 5000;
    // What was read from or written to the store in this run.
    QHash<QString, QString> bekannt;
};

Speicher &speicher()
{
    static Speicher s;
    return s;
}

struct Ergebnis
{
    bool beendet = false;
    QKeychain::Error fehler = QKeychain::NoError;
    QString fehlerText;
    QString text;
};

// Runs a job to its end or the time limit. A job that does not end in time is
// left to delete itself once it does, so that its late answer finds it.
template<typename Job, typename Vorbereitung>
Ergebnis fuehreAus(Vorbereitung vorbereiten)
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
    QElapsedTimer uhr;
    uhr.start();
    const int limit = speicher().zeitLimit;
    job->start();
    Tz::waitUntil([&] { return ergebnis->beendet || uhr.elapsed() > limit; }, QEventLoop::ExcludeUserInputEvents,
                  PruefIntervall);
    if (ergebnis->beendet) {
        delete job;
    } else {
        job->setAutoDelete(true);
        ergebnis->fehler = QKeychain::OtherError;
        ergebnis->fehlerText = QStringLiteral("keine Antwort nach %1 ms").arg(limit);
    }
    return *ergebnis;
}

bool antwortet(const Ergebnis &ergebnis)
{
    return ergebnis.fehler == QKeychain::NoError || ergebnis.fehler == QKeychain::EntryNotFound;
}

// Under the mutex: whether a store answers, asked on the first call.
bool pruefeVerfuegbar(Speicher &s)
{
    if (s.zustand == Zustand::Unbekannt) {
        const Ergebnis probe =
            fuehreAus<QKeychain::ReadPasswordJob>([](QKeychain::ReadPasswordJob &job) { job.setKey(ProbeEintrag); });
        s.zustand = antwortet(probe) ? Zustand::Verfuegbar : Zustand::Fehlt;
        if (s.zustand == Zustand::Fehlt) {
            Tz::logInfo(QStringLiteral("Kein Schlüsselbund des Desktops erreichbar; Geheimnisse bleiben in den "
                                       "Einstellungen, die nur der Benutzer lesen kann"),
                        probe.fehlerText);
        }
    }
    return s.zustand == Zustand::Verfuegbar;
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
    if (!pruefeVerfuegbar(s))
        return false;
    auto it = s.bekannt.constFind(eintrag);
    if (it != s.bekannt.constEnd() && it.value() == geheimnis)
        return true;
    const Ergebnis ergebnis = fuehreAus<QKeychain::WritePasswordJob>([&](QKeychain::WritePasswordJob &job) {
        job.setKey(eintrag);
        job.setTextData(geheimnis);
    });
    if (ergebnis.fehler != QKeychain::NoError) {
        Tz::logWarning(QStringLiteral("Geheimnis konnte nicht im Schlüsselbund gespeichert werden"), eintrag,
                       ergebnis.fehlerText);
        s.bekannt.remove(eintrag);
        return false;
    }
    s.bekannt.insert(eintrag, geheimnis);
    return true;
}

bool lese(const QString &eintrag, QString &geheimnis)
{
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    auto it = s.bekannt.constFind(eintrag);
    if (it != s.bekannt.constEnd()) {
        geheimnis = it.value();
        return true;
    }
    if (!pruefeVerfuegbar(s))
        return false;
    const Ergebnis ergebnis =
        fuehreAus<QKeychain::ReadPasswordJob>([&](QKeychain::ReadPasswordJob &job) { job.setKey(eintrag); });
    if (ergebnis.fehler != QKeychain::NoError) {
        if (ergebnis.fehler != QKeychain::EntryNotFound)
            Tz::logWarning(QStringLiteral("Geheimnis konnte nicht aus dem Schlüsselbund gelesen werden"), eintrag,
                           ergebnis.fehlerText);
        return false;
    }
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
    const Ergebnis ergebnis =
        fuehreAus<QKeychain::DeletePasswordJob>([&](QKeychain::DeletePasswordJob &job) { job.setKey(eintrag); });
    return antwortet(ergebnis);
}

void vergiss()
{
    Speicher &s = speicher();
    QMutexLocker lock(&s.mutex);
    s.zustand = Zustand::Unbekannt;
    s.bekannt.clear();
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
