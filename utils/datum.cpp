#include "utils/datum.h"

#include "utils/tzclock.h"
#include "utils/tzdates.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <limits>

namespace {

// Seconds of a "+01:00" or "-05:00" suffix, read as a time of day.
int getOffsetSekunden(const QString &zeitTeil, QChar zeichen)
{
    const QString letzter = zeitTeil.split(zeichen).last();
    return QTime(0, 0).secsTo(Zeit::fromString(letzter).toQTime());
}

// A wall-clock time that the clock skips when it goes forward (02:30 on the
// day summer time starts) names no moment, and Qt leaves such a value
// invalid. Timetables and users still mean it: it is taken as the moment it
// would have been without the change, which the clock shows one gap later
// (03:30). Other values are returned as they are.
QDateTime ueberLueckeHinweg(const QDateTime &wert)
{
    if (wert.isValid() || !wert.date().isValid() || !wert.time().isValid())
        return wert;
    const Qt::TimeSpec bezug = wert.timeSpec();
    if (bezug != Qt::LocalTime && bezug != Qt::TimeZone)
        return wert;
    const QTimeZone zone = wert.timeZone();
    const auto inBezug = [&](const QDateTime &utc) {
        return bezug == Qt::LocalTime ? utc.toLocalTime() : utc.toTimeZone(zone);
    };
    const QDateTime alsUtc(wert.date(), wert.time(), Qt::UTC);
    // The offset in force before the change: a day earlier, well before it.
    const int offsetVorher = inBezug(alsUtc.addDays(-1)).offsetFromUtc();
    return inBezug(alsUtc.addSecs(-offsetVorher));
}

// To the quarter or full hour, as rundeZeitpunkt does.
void rundeWert(QDateTime &wert, int rundung)
{
    const int stunde = wert.time().hour();
    const int minute = wert.time().minute();
    const int weiterAb = rundung == Datum::Viertelstunde ? 53 : 30;
    if (minute >= weiterAb) {
        // Moving forward by the minute count always lands in the next hour.
        QDateTime weiter = wert.addSecs(qint64(minute) * 60);
        weiter.setTime(QTime(weiter.time().hour(), 0, 0, 0));
        wert = weiter;
        return;
    }
    int viertel = 0;
    if (rundung == Datum::Viertelstunde) {
        if (minute >= 38)
            viertel = 45;
        else if (minute >= 23)
            viertel = 30;
        else if (minute >= 8)
            viertel = 15;
    }
    wert.setTime(QTime(stunde, viertel, 0, 0));
}

// The local values a table rounds, while an Augenblick holds the clock: a
// local value is rounded through the system's time zone, and the lines of
// a table round the same few delivery times again and again.
struct GerundeteWerte
{
    quint64 augenblick = 0;
    // By the wall clock a value shows, its daylight-saving state (which
    // tells the hour that comes twice apart) and the mode.
    QHash<qint64, QDateTime> werte;
};

GerundeteWerte &gerundeteWerte()
{
    static thread_local GerundeteWerte werte;
    return werte;
}

// The texts getRelativText gave while an Augenblick holds the clock, for
// the moment it holds.
struct RelativeTexte
{
    quint64 augenblick = 0;
    QDateTime jetzt;
    // By the wall clock a value shows, its daylight-saving state, the
    // capital and the mode.
    QHash<qint64, QString> texte;
};

RelativeTexte &relativeTexte()
{
    static thread_local RelativeTexte texte;
    return texte;
}

QString relativText(const QDateTime &jetzt, Datum datum, int rundung, bool grossErsterBuchstabe);

// To the quarter or full hour; any other mode leaves the value alone.
void rundeZeitpunkt(QDateTime &wert, int rundung)
{
    if (!wert.isValid() || (rundung != Datum::Viertelstunde && rundung != Datum::Stunde))
        return;
    const quint64 augenblick = TzClock::getAugenblickNummer();
    if (augenblick == 0 || wert.timeSpec() != Qt::LocalTime) {
        rundeWert(wert, rundung);
        return;
    }
    GerundeteWerte &gerundet = gerundeteWerte();
    if (gerundet.augenblick != augenblick) {
        gerundet.werte.clear();
        gerundet.augenblick = augenblick;
    }
    const qint64 wand = QDateTime(wert.date(), wert.time(), Qt::UTC).toMSecsSinceEpoch();
    const qint64 schluessel = wand * 8 + (wert.isDaylightTime() ? 4 : 0) + rundung;
    const auto bekannt = gerundet.werte.constFind(schluessel);
    if (bekannt != gerundet.werte.constEnd()) {
        wert = bekannt.value();
        return;
    }
    rundeWert(wert, rundung);
    gerundet.werte.insert(schluessel, wert);
}

// The date and time a local value shows, as a value without clock changes
// (UTC). Reading them asks the system for nothing, while every change of a
// local value (a rounding, a comparison of values on either side of a clock
// change) asks it for the zone again.
QDateTime wandzeit(const QDateTime &wert)
{
    return QDateTime(wert.date(), wert.time(), Qt::UTC);
}

// The text of getRelativText from the two rounded values.
QString relativTextVon(const QDateTime &jetzt, const QDateTime &wert, int rundung, bool grossErsterBuchstabe)
{
    if (jetzt == wert)
        return QCoreApplication::translate("Tz", "jetzt");

    const QDate datum = Tz::getValidDate(wert.date());
    QString tagText;
    if (jetzt < wert) {
        const qint64 tage = jetzt.daysTo(wert);
        if (tage == 0)
            tagText = QCoreApplication::translate("Tz", "heute");
        else if (tage == 1)
            tagText = QCoreApplication::translate("Tz", "morgen");
        else if (tage == 2)
            tagText = QCoreApplication::translate("Tz", "übermorgen");
        else if (tage <= 6)
            tagText = Tz::getWochentagsName(datum);
        else
            tagText = Tz::dateToString(datum);
    } else {
        const qint64 tage = wert.daysTo(jetzt);
        if (tage == 0)
            tagText = QCoreApplication::translate("Tz", "heute");
        else if (tage == 1)
            tagText = QCoreApplication::translate("Tz", "gestern");
        else if (tage == 2)
            tagText = QCoreApplication::translate("Tz", "vorgestern");
        else
            tagText = Tz::dateToString(datum);
    }

    const Zeit zeit(wert.time());
    const QString zeitText =
        rundung == Datum::Viertelstunde ? zeit.toString(0) : QString::number(zeit.toQTime().hour());
    const QString text = tagText + QLatin1Char(' ') + zeitText + QLatin1Char(' ')
        + QCoreApplication::translate("Tz", "Uhr");
    return grossErsterBuchstabe ? Tz::firstLetterUpper(text) : text;
}

// Whether the wall clocks of two local values order them as their moments
// do: always, unless one lies in summer time and the other not and they are
// close enough for the hour that the clock shows twice to confuse them.
bool wandzeitenEindeutig(const QDateTime &a, const QDateTime &b)
{
    constexpr qint64 Abstand = 3 * 3600;
    return a.isDaylightTime() == b.isDaylightTime() || qAbs(wandzeit(a).secsTo(wandzeit(b))) > Abstand;
}

} // namespace

Datum::Datum(const QDate &datum)
    : m_zeitpunkt(new QDateTime(ueberLueckeHinweg(QDateTime(datum, QTime(0, 0), Qt::LocalTime))))
{
}

Datum::Datum(const QDate &datum, const QTime &zeit)
    : m_zeitpunkt(new QDateTime(ueberLueckeHinweg(QDateTime(datum, zeit, Qt::LocalTime))))
{
}

Datum::Datum(const QDateTime &zeitpunkt)
    : m_zeitpunkt(new QDateTime(zeitpunkt))
{
}

Datum::Datum(const QString &text)
    : m_text(text.trimmed())
{
}

Datum::Datum(const QString &text, const QTimeZone &zone)
    : m_text(text.trimmed())
    , m_zeitpunkt(new QDateTime(parse(m_text, zone)))
{
}

Datum::Datum(const Datum &other)
    : m_text(other.m_text)
    , m_zeitpunkt(other.m_zeitpunkt ? new QDateTime(*other.m_zeitpunkt) : nullptr)
{
}

Datum::Datum(Datum &&other) noexcept
    : m_text(std::move(other.m_text))
    , m_zeitpunkt(other.m_zeitpunkt)
{
    other.m_zeitpunkt = nullptr;
}

Datum::~Datum()
{
    delete m_zeitpunkt;
}

Datum &Datum::operator=(const Datum &other)
{
    if (this == &other)
        return *this;
    m_text = other.m_text;
    delete m_zeitpunkt;
    m_zeitpunkt = other.m_zeitpunkt ? new QDateTime(*other.m_zeitpunkt) : nullptr;
    return *this;
}

Datum &Datum::operator=(Datum &&other) noexcept
{
    if (this == &other)
        return *this;
    m_text = std::move(other.m_text);
    delete m_zeitpunkt;
    m_zeitpunkt = other.m_zeitpunkt;
    other.m_zeitpunkt = nullptr;
    return *this;
}

Datum &Datum::operator=(const QString &text)
{
    m_text = text.trimmed();
    delete m_zeitpunkt;
    m_zeitpunkt = nullptr;
    return *this;
}

const QDateTime &Datum::zeitpunkt() const
{
    if (!m_zeitpunkt)
        m_zeitpunkt = new QDateTime(parse(m_text, QTimeZone()));
    return *m_zeitpunkt;
}

Datum Datum::getJetzt()
{
    return Datum(TzClock::jetzt());
}

Datum Datum::getJetztPlusMinuten(int minuten, int rundung)
{
    Datum ergebnis(TzClock::jetztPlusSekunden(qint64(minuten) * 60));
    ergebnis.runden(rundung);
    return ergebnis;
}

qint64 Datum::getMillisekundenSeitEpoche()
{
    return TzClock::getMillisekundenSeitEpoche();
}

qint64 Datum::getSekundenSeitEpoche()
{
    return TzClock::getSekundenSeitEpoche();
}

QDateTime Datum::parse(const QString &text, const QTimeZone &zone)
{
    QDateTime ergebnis;
    if (zone.isValid())
        ergebnis.setTimeZone(zone);
    if (text.isEmpty())
        return ergebnis;

    int trenner = text.indexOf(QLatin1Char('T'));
    if (trenner < 0)
        trenner = text.indexOf(QLatin1Char(' '));
    if (trenner < 0) {
        ergebnis.setDate(Tz::stringToDate(text));
        return ergebnis;
    }

    const QString datumTeil = text.left(trenner);
    QString zeitTeil = text.mid(trenner + 1);
    bool mitOffset = false;
    int offset = 0;
    if (zeitTeil.contains(QLatin1Char('+'))) {
        offset = getOffsetSekunden(zeitTeil, QLatin1Char('+'));
        mitOffset = true;
    } else if (zeitTeil.contains(QLatin1Char('-'))) {
        offset = -getOffsetSekunden(zeitTeil, QLatin1Char('-'));
        mitOffset = true;
    }
    if (mitOffset) {
        const int plus = zeitTeil.indexOf(QLatin1Char('+'));
        const int minus = zeitTeil.indexOf(QLatin1Char('-'));
        zeitTeil.truncate(plus < 0 ? minus : (minus < 0 ? plus : qMin(plus, minus)));
    }

    ergebnis.setDate(Tz::stringToDate(datumTeil));
    ergebnis.setTime(Zeit::fromString(zeitTeil).toQTime());
    if (mitOffset)
        ergebnis.setTimeZone(QTimeZone(offset));
    return ueberLueckeHinweg(ergebnis);
}

bool Datum::isValid() const
{
    // An empty value (no delivery time, say) is asked about often; it is no
    // moment, and answering that needs no parsed value on the heap.
    if (m_zeitpunkt == nullptr && m_text.isEmpty())
        return false;
    return zeitpunkt().isValid();
}

bool Datum::isNull() const
{
    if (m_zeitpunkt == nullptr && m_text.isEmpty())
        return true;
    return zeitpunkt().isNull();
}

QDateTime Datum::toQDateTime() const
{
    return zeitpunkt();
}

QDate Datum::getDate() const
{
    return Tz::getValidDate(zeitpunkt().date());
}

Zeit Datum::getTime() const
{
    return Zeit(zeitpunkt().time());
}

int Datum::getOffsetFromUtc() const
{
    return zeitpunkt().offsetFromUtc();
}

int Datum::getTageBis(const Datum &other) const
{
    return static_cast<int>(zeitpunkt().daysTo(other.zeitpunkt()));
}

qint64 Datum::getSekundenBis(const Datum &other) const
{
    return zeitpunkt().secsTo(other.zeitpunkt());
}

qint64 Datum::getMillisekundenBis(const Datum &other) const
{
    return zeitpunkt().msecsTo(other.zeitpunkt());
}

int Datum::getMinutenBis(const Datum &other) const
{
    const double minuten = getSekundenBis(other) / 60.0;
    const double gerundet = minuten >= 0 ? minuten + 0.5 : minuten - 0.5;
    // Dates from outside (a delivery time in the year 9999) can lie further
    // apart than an int counts minutes; the distance stops at its ends.
    return static_cast<int>(qBound(double(std::numeric_limits<int>::min()), gerundet,
                                   double(std::numeric_limits<int>::max())));
}

bool Datum::operator==(const Datum &other) const
{
    return zeitpunkt() == other.zeitpunkt();
}

bool Datum::operator<(const Datum &other) const
{
    return zeitpunkt() < other.zeitpunkt();
}

bool Datum::operator>(const Datum &other) const
{
    return other.zeitpunkt() < zeitpunkt();
}

bool Datum::operator>=(const Datum &other) const
{
    return !(zeitpunkt() < other.zeitpunkt());
}

Datum Datum::addTage(int tage) const
{
    return Datum(zeitpunkt().addDays(tage));
}

Datum Datum::addSekunden(qint64 sekunden) const
{
    return Datum(zeitpunkt().addSecs(sekunden));
}

Datum Datum::addMinuten(int minuten) const
{
    return addSekunden(qint64(minuten) * 60);
}

Datum Datum::toLocalTime() const
{
    return Datum(zeitpunkt().toTimeSpec(Qt::LocalTime));
}

Datum Datum::toUtc() const
{
    return Datum(zeitpunkt().toTimeSpec(Qt::UTC));
}

void Datum::setTime(const QTime &zeit)
{
    zeitpunkt();
    m_zeitpunkt->setTime(zeit);
    *m_zeitpunkt = ueberLueckeHinweg(*m_zeitpunkt);
}

void Datum::setTimeSpec(Qt::TimeSpec zeitbezug)
{
    zeitpunkt();
    m_zeitpunkt->setTimeSpec(zeitbezug);
}

void Datum::runden(int rundung)
{
    QDateTime &wert = const_cast<QDateTime &>(zeitpunkt());
    rundeZeitpunkt(wert, rundung);
}

QString Datum::toString(const QString &format) const
{
    return zeitpunkt().toString(format);
}

QString Datum::toIsoString() const
{
    return Tz::dateToIsoString(getDate()) + QLatin1Char(' ') + getTime().toString();
}

QString Datum::toDisplayString(int modus) const
{
    return Tz::dateToString(getDate()) + QLatin1Char(' ') + getTime().toString(modus);
}

QString Datum::toDateinamenString(int trennerArt, bool mitMillisekunden) const
{
    QString format = QStringLiteral("yyyy-MM-dd");
    format += trennerArt == 1 ? QStringLiteral(" ") : QStringLiteral("_");
    format += QStringLiteral("hh-mm-ss");
    if (mitMillisekunden)
        format += QStringLiteral("-zzz");
    return Tz::removeDateiNamenZeichen(zeitpunkt().toString(format));
}

QString Datum::getRelativText(Datum datum, int rundung, bool grossErsterBuchstabe)
{
    const QDateTime jetzt = TzClock::jetzt();
    const QDateTime &wert = datum.zeitpunkt();
    // The delivery times of a table's lines share a few values: while the
    // clock is held, each text is made once.
    const quint64 augenblick = TzClock::getAugenblickNummer();
    if (augenblick == 0 || !wert.isValid() || wert.timeSpec() != Qt::LocalTime || rundung < Keine || rundung > Stunde)
        return relativText(jetzt, datum, rundung, grossErsterBuchstabe);
    RelativeTexte &texte = relativeTexte();
    if (texte.augenblick != augenblick || texte.jetzt != jetzt) {
        texte.texte.clear();
        texte.augenblick = augenblick;
        texte.jetzt = jetzt;
    }
    const qint64 wand = QDateTime(wert.date(), wert.time(), Qt::UTC).toMSecsSinceEpoch();
    const qint64 schluessel = wand * 16 + (wert.isDaylightTime() ? 8 : 0) + (grossErsterBuchstabe ? 4 : 0) + rundung;
    const auto bekannt = texte.texte.constFind(schluessel);
    if (bekannt != texte.texte.constEnd())
        return bekannt.value();
    const QString text = relativText(jetzt, datum, rundung, grossErsterBuchstabe);
    texte.texte.insert(schluessel, text);
    return text;
}

namespace {

QString relativText(const QDateTime &jetzt, Datum datum, int rundung, bool grossErsterBuchstabe)
{
    const QDateTime wert = datum.toQDateTime();
    // Tables call this for every line: two local values are rounded and
    // compared by their wall clocks. A rounding into the next hour may
    // cross a clock change, and values around a change may share a wall
    // time; there the values themselves decide.
    if (jetzt.timeSpec() == Qt::LocalTime && wert.timeSpec() == Qt::LocalTime && wert.isValid()
        && wandzeitenEindeutig(jetzt, wert)) {
        QDateTime jetztWand = wandzeit(jetzt);
        QDateTime wertWand = wandzeit(wert);
        const int jetztStunde = jetztWand.time().hour();
        const int wertStunde = wertWand.time().hour();
        rundeZeitpunkt(jetztWand, rundung);
        rundeZeitpunkt(wertWand, rundung);
        if (jetztWand.time().hour() == jetztStunde && wertWand.time().hour() == wertStunde)
            return relativTextVon(jetztWand, wertWand, rundung, grossErsterBuchstabe);
    }
    QDateTime jetztGerundet = jetzt;
    rundeZeitpunkt(jetztGerundet, rundung);
    datum.runden(rundung);
    return relativTextVon(jetztGerundet, datum.toQDateTime(), rundung, grossErsterBuchstabe);
}

} // namespace
