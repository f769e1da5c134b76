/*
 * Gives VAT rates by country, kind and date from a built-in table, and finds the kind for a given
 * rate. The rows are turned once into a history per country and kind, from which fromTabelle picks
 * the entry in force on a day. The constructor for a kind may take today's rate from a cache
 * instead, while the reverse lookup tries the kinds in turn and remembers the answer. Both lock
 * the same mutex; fromTabelle takes no lock, so the constructor can call it with the mutex held.
 */
#include "utils/mehrwertsteuer.h"

#include "utils/datum.h"
#include "utils/tzdates.h"
#include "utils/tzlog.h"

#include <QMutexLocker>

#include <tuple>

namespace {

// One table row: a rate that holds from its date until the next dated row of the same country and
// kind.
struct Zeile
{
    const char *land;
    int steuerSatz;
    // "yyyy-MM-dd", or null for a rate that applies from the beginning of time.
    const char *gueltigAb;
    double wert;
};

constexpr int R = MehrwertSteuer::Ermaessigt;
constexpr int Z = MehrwertSteuer::Zwischensatz;
constexpr int N = MehrwertSteuer::Normal;

// European VAT rates with the days they changed.
const Zeile zeilen[] = {
    { "DEU", R, nullptr, 7 },        { "DEU", R, "2007-01-01", 7 },  { "DEU", R, "2020-07-01", 5 },
    { "DEU", R, "2021-01-01", 7 },   { "DEU", N, nullptr, 16 },      { "DEU", N, "2007-01-01", 19 },
    { "DEU", N, "2020-07-01", 16 },  { "DEU", N, "2021-01-01", 19 },
    { "AUT", R, nullptr, 10 },       { "AUT", Z, nullptr, 13 },      { "AUT", N, nullptr, 20 },
    { "CHE", R, nullptr, 2.5 },      { "CHE", R, "2024-01-01", 2.6 }, { "CHE", Z, nullptr, 3.8 },
    { "CHE", N, nullptr, 7.7 },      { "CHE", N, "2024-01-01", 8.1 },
    { "BEL", R, nullptr, 6 },        { "BEL", Z, nullptr, 12 },      { "BEL", N, nullptr, 21 },
    { "BGR", R, nullptr, 9 },        { "BGR", N, nullptr, 20 },
    { "DNK", N, nullptr, 25 },
    { "EST", R, nullptr, 9 },        { "EST", R, "2025-01-01", 13 }, { "EST", N, nullptr, 20 },
    { "EST", N, "2024-01-01", 22 },  { "EST", N, "2025-07-01", 24 },
    { "FIN", R, nullptr, 10 },       { "FIN", Z, nullptr, 14 },      { "FIN", Z, "2026-01-01", 13.5 },
    { "FIN", N, nullptr, 24 },       { "FIN", N, "2024-09-01", 25.5 },
    { "FRA", R, nullptr, 5.5 },      { "FRA", Z, nullptr, 10 },      { "FRA", N, nullptr, 20 },
    { "GRC", R, nullptr, 6 },        { "GRC", Z, nullptr, 13 },      { "GRC", N, nullptr, 24 },
    { "GBR", R, nullptr, 5 },        { "GBR", N, nullptr, 20 },
    { "IRL", R, nullptr, 9 },        { "IRL", Z, nullptr, 13.5 },    { "IRL", N, nullptr, 23 },
    { "ITA", R, nullptr, 5 },        { "ITA", Z, nullptr, 10 },      { "ITA", N, nullptr, 22 },
    { "HRV", R, nullptr, 5 },        { "HRV", Z, nullptr, 13 },      { "HRV", N, nullptr, 25 },
    { "LVA", R, nullptr, 12 },       { "LVA", N, nullptr, 21 },
    { "LIE", R, nullptr, 2.6 },      { "LIE", N, nullptr, 8.1 },
    { "LTU", R, nullptr, 5 },        { "LTU", Z, nullptr, 9 },       { "LTU", Z, "2026-01-01", 12 },
    { "LTU", N, nullptr, 21 },
    { "LUX", R, nullptr, 3 },        { "LUX", Z, nullptr, 8 },       { "LUX", N, nullptr, 17 },
    { "MLT", R, nullptr, 5 },        { "MLT", Z, nullptr, 7 },       { "MLT", N, nullptr, 18 },
    { "NLD", R, nullptr, 6 },        { "NLD", N, nullptr, 21 },
    { "POL", R, nullptr, 5 },        { "POL", Z, nullptr, 8 },       { "POL", N, nullptr, 23 },
    { "PRT", R, nullptr, 6 },        { "PRT", Z, nullptr, 13 },      { "PRT", N, nullptr, 23 },
    { "ROU", R, nullptr, 5 },        { "ROU", R, "2025-08-01", 11 }, { "ROU", Z, nullptr, 9 },
    { "ROU", Z, "2025-08-01", 0 },   { "ROU", N, nullptr, 19 },      { "ROU", N, "2025-08-01", 21 },
    { "SWE", R, nullptr, 6 },        { "SWE", Z, nullptr, 12 },      { "SWE", N, nullptr, 25 },
    { "SVK", R, nullptr, 10 },       { "SVK", R, "2025-01-01", 19 }, { "SVK", N, nullptr, 20 },
    { "SVK", N, "2025-01-01", 23 },
    { "SVN", R, nullptr, 9.5 },      { "SVN", N, nullptr, 22 },
    { "ESP", R, nullptr, 4 },        { "ESP", Z, nullptr, 10 },      { "ESP", Z, "2023-01-01", 5 },
    { "ESP", Z, "2023-10-01", 10 },  { "ESP", N, nullptr, 21 },
    { "CZE", R, nullptr, 10 },       { "CZE", R, "2024-01-01", 12 }, { "CZE", Z, nullptr, 15 },
    { "CZE", Z, "2024-01-01", 12 },  { "CZE", N, nullptr, 21 },
    { "HUN", R, nullptr, 5 },        { "HUN", Z, nullptr, 18 },      { "HUN", N, nullptr, 27 },
    { "CYP", R, nullptr, 5 },        { "CYP", Z, nullptr, 9 },       { "CYP", N, nullptr, 19 },
};

using Schluessel = QPair<QString, int>;
// Valid-from date -> rate; the null date (undated rows) sorts first.
using Verlauf = QMap<QDate, double>;

// Built once, on first use (the function-local static is initialised under
// its own lock), and only read afterwards, so readers need no lock.
const QMap<Schluessel, Verlauf> &getTabelle()
{
    static const QMap<Schluessel, Verlauf> tabelle = [] {
        QMap<Schluessel, Verlauf> t;
        for (const Zeile &zeile : zeilen) {
            const QDate ab = zeile.gueltigAb ? QDate::fromString(QLatin1String(zeile.gueltigAb), Qt::ISODate)
                                             : QDate();
            // A second row with the same country, kind and date would replace the first; otherwise
            // row order does not matter, because the maps sort.
            t[qMakePair(QString::fromLatin1(zeile.land), zeile.steuerSatz)].insert(ab, zeile.wert);
        }
        return t;
    }();
    return tabelle;
}

QString landCode(const Land &land)
{
    return land.getCode().toUpper();
}

// Rate in hundredths, country code, day -> rate kind.
using ArtSchluessel = std::tuple<qint64, QString, QDate>;

// Callers must hold the mutex in Cache. Entries are added but not removed.
QMap<ArtSchluessel, int> &getArtCache()
{
    static QMap<ArtSchluessel, int> cache;
    return cache;
}

} // namespace

// The cast picks the TzZahl constructor; without it, this one would delegate to itself.
MehrwertSteuer::MehrwertSteuer(const Prozent &prozent)
    : MehrwertSteuer(static_cast<const TzZahl &>(prozent))
{
}

MehrwertSteuer::MehrwertSteuer(const TzZahl &zahl)
{
    m_wert = zahl.toDouble();
    m_gueltig = zahl.isValid();
}

// Steuerfrei keeps the default 0 %. A valid day other than today goes straight to the table; today
// or no date tries cache.heute first. The lock is held throughout, so nothing called here may lock
// the same mutex: fromTabelle has to build its result with the constructor from a number, not with
// this one.
MehrwertSteuer::MehrwertSteuer(int steuerSatz, const Land &land, const QDate &datum)
{
    Cache &cache = getCache();
    QMutexLocker sperre(&cache.mutex);
    if (steuerSatz == Steuerfrei)
        return;
    if (datum.isValid() && datum != Tz::getHeute()) {
        *this = fromTabelle(steuerSatz, land, datum);
        return;
    }
    const auto heute = cache.heute.constFind(qMakePair(landCode(land), steuerSatz));
    *this = heute != cache.heute.cend() ? heute.value() : fromTabelle(steuerSatz, land, datum);
}

MehrwertSteuer MehrwertSteuer::fromCentString(const QString &text)
{
    return MehrwertSteuer(Prozent::fromCentString(text, true));
}

// For DEU, Normal and 2020-08-15 the loop passes 2007-01-01, keeps 2020-07-01 and stops at
// 2021-01-01, so the rate is 16. A day in 2006 leaves schluessel null, which is the key of the
// undated row, also 16. Without a date the newest row counts, 19. A country or kind not in the
// table gives the default 0 %.
MehrwertSteuer MehrwertSteuer::fromTabelle(int steuerSatz, const Land &land, const QDate &datum)
{
    const QMap<Schluessel, Verlauf> &tabelle = getTabelle();
    const auto eintrag = tabelle.constFind(qMakePair(landCode(land), steuerSatz));
    if (eintrag == tabelle.cend() || eintrag->isEmpty())
        return MehrwertSteuer();
    const Verlauf &verlauf = eintrag.value();

    QDate schluessel;
    if (datum.isValid()) {
        for (auto it = verlauf.cbegin(); it != verlauf.cend(); ++it) {
            if (!it.key().isValid())
                continue;
            if (it.key() > datum)
                break;
            schluessel = it.key();
        }
    } else {
        // lastKey needs a filled map, which the test above ensures. It gives the highest date,
        // even one still ahead.
        schluessel = verlauf.lastKey();
    }
    const auto wert = verlauf.constFind(schluessel);
    if (wert == verlauf.cend())
        return MehrwertSteuer();
    return MehrwertSteuer(wert.value());
}

// Compares in hundredths with the rate of each kind in a fixed order, and the first match wins. In
// CZE on 2024-06-01 both Ermaessigt and Zwischensatz are 12, so 12 gives Ermaessigt. Unbekannt is
// cached as well, so asking again finds it without a new search.
int MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(const MehrwertSteuer &satz, const Land &land,
                                                       const Datum &datum)
{
    QDate tag = datum.getDate();
    if (!tag.isValid())
        tag = Tz::getHeute();
    const QString code = landCode(land);
    // The key holds the resolved day, so an answer for today is not reused tomorrow.
    const ArtSchluessel schluessel(satz.toCent(), code, tag);

    Cache &cache = getCache();
    {
        // The lock covers just the lookup and is taken anew for the insert. Two threads may both
        // compute a missing key; the second insert then overwrites an equal result.
        QMutexLocker sperre(&cache.mutex);
        const auto treffer = getArtCache().constFind(schluessel);
        if (treffer != getArtCache().cend())
            return treffer.value();
    }

    int ergebnis = Unbekannt;
    for (const int art : { Normal, Ermaessigt, Steuerfrei, Zwischensatz }) {
        const MehrwertSteuer kandidat = art == Steuerfrei ? MehrwertSteuer() : fromTabelle(art, land, tag);
        if (kandidat.toCent() == satz.toCent()) {
            ergebnis = art;
            break;
        }
    }
    if (ergebnis == Unbekannt) {
        Tz::logWarning(QString::fromUtf8(Q_FUNC_INFO),
                       QStringLiteral("Ungültiger Steuersatz ") + satz.toString(true, false)
                           + QStringLiteral(" für das Land ") + code + QStringLiteral(" zum Stichtag ")
                           + Tz::dateToString(tag));
    }

    QMutexLocker sperre(&cache.mutex);
    getArtCache().insert(schluessel, ergebnis);
    return ergebnis;
}

bool MehrwertSteuer::hasZwischensatz(const Land &land)
{
    return getCache().heute.value(qMakePair(landCode(land), int(Zwischensatz))).isPositive();
}

MehrwertSteuer::Cache &MehrwertSteuer::getCache()
{
    static Cache cache;
    return cache;
}

// The limits 0 and 80 themselves are valid. A value outside is invalid even when its flag is set,
// such as a negative one from fromCentString.
bool MehrwertSteuer::isValid() const
{
    if (m_wert < 0.0 || m_wert > 80.0)
        return false;
    return m_gueltig;
}

// An unset flag also counts as out of range here, not just a value beyond the limits.
bool MehrwertSteuer::isInRange() const
{
    return isValid();
}
