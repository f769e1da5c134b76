#include "protocol/model/fahrzeug.h"

#include "utils/import/land.h"
#include "utils/tzeingabemuster.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

using Tz::tzText;

QString vereinfacht(const QString &text)
{
    const QString wert = text.simplified();
    return wert.isEmpty() ? wert : Tz::firstLetterUpper(wert);
}

} // namespace

int Fahrzeug::getHubraum() const
{
    return m_motorArt == Elektromotor ? 0 : m_hubraum;
}

QString Fahrzeug::getKennzeichen() const
{
    return formatKennzeichen(m_kennzeichen);
}

void Fahrzeug::setGeaendert(QString &feld, const QString &wert)
{
    if (feld == wert)
        return;
    feld = wert;
    m_geaendert = true;
}

// The first letter is compared as it will be stored, so typing "audi" over
// "Audi" is no change.
void Fahrzeug::setHersteller(const QString &hersteller)
{
    setGeaendert(m_hersteller, vereinfacht(hersteller));
}

void Fahrzeug::setModell(const QString &modell)
{
    setGeaendert(m_modell, vereinfacht(modell));
}

void Fahrzeug::setTyp(const QString &typ)
{
    setGeaendert(m_typ, vereinfacht(typ));
}

void Fahrzeug::setFahrzeugCode(const QString &code)
{
    setGeaendert(m_fahrzeugcode, normalizedNummer(code));
}

void Fahrzeug::setFin(const QString &fin)
{
    setGeaendert(m_fin, fin.toUpper().simplified().remove(QLatin1Char(' ')));
}

void Fahrzeug::setKennzeichen(const QString &kennzeichen)
{
    setGeaendert(m_kennzeichen, formatKennzeichen(kennzeichen));
}

void Fahrzeug::setLeistung(int leistung)
{
    if (m_leistung == leistung)
        return;
    m_leistung = leistung;
    m_geaendert = true;
}

void Fahrzeug::setHubraum(int hubraum)
{
    if (m_hubraum == hubraum)
        return;
    m_hubraum = hubraum;
    m_geaendert = true;
}

void Fahrzeug::setErstzulassung(const QDate &datum)
{
    if (m_erstzulassung == datum)
        return;
    m_erstzulassung = datum;
    m_geaendert = true;
}

void Fahrzeug::setMotornummer(const QString &nummer)
{
    m_motornummer = nummer.toUpper().simplified();
}

void Fahrzeug::setMotorcode(const QString &code)
{
    m_motorcode = code.toUpper().simplified();
}

void Fahrzeug::setMotorArt(int art)
{
    m_motorArt = art;
}

void Fahrzeug::setGetriebeArt(int art)
{
    m_getriebeArt = art;
}

void Fahrzeug::normalizeNummer(QString &nummer)
{
    nummer = nummer.simplified().toUpper();
    nummer.remove(QLatin1Char(' '));
    nummer.remove(QLatin1Char('.'));
    nummer.remove(QLatin1Char(','));
}

QString Fahrzeug::normalizedNummer(const QString &nummer)
{
    QString kopie = nummer;
    normalizeNummer(kopie);
    return kopie;
}

QString Fahrzeug::kbaMitLeerzeichen(const QString &normalisiert)
{
    QString text = normalisiert;
    if (text.length() > 4)
        text.insert(4, QLatin1Char(' '));
    if (text.length() > 8)
        text.insert(8, QLatin1Char(' '));
    return text.trimmed();
}

bool Fahrzeug::isKbaNummer(const QString &nummer)
{
    const QString text = kbaMitLeerzeichen(normalizedNummer(nummer));
    return !text.isEmpty()
        && Tz::matchesExactly(Tz::getRegularExpression(Tz::MusterFahrzeugnummer), text);
}

bool Fahrzeug::isNatcode(const QString &nummer)
{
    return Tz::matchesExactly(Tz::getRegularExpression(Tz::MusterSechsZiffern), normalizedNummer(nummer));
}

int Fahrzeug::getNummerTyp(const QString &nummer)
{
    if (isNatcode(nummer))
        return Natcode;
    if (isKbaNummer(nummer))
        return KbaNummer;
    return KeineNummer;
}

bool Fahrzeug::isValidNummer(const QString &nummer, int typ)
{
    if (nummer.isEmpty())
        return false;
    switch (typ) {
    case KbaNummer:
        return isKbaNummer(nummer);
    case Natcode:
        return isNatcode(nummer);
    default:
        return false;
    }
}

QString Fahrzeug::formatKbaNummer(const QString &nummer, bool kurz)
{
    QString text = kbaMitLeerzeichen(normalizedNummer(nummer));
    if (kurz)
        text = text.left(8).trimmed();
    return text;
}

QString Fahrzeug::formatNummer(const QString &nummer, bool kurz)
{
    switch (getNummerTyp(nummer)) {
    case KbaNummer:
        return formatKbaNummer(nummer, kurz);
    case Natcode:
        return normalizedNummer(nummer).remove(Tz::getRegularExpression(Tz::MusterKeineZiffer)).left(6);
    default:
        return nummer;
    }
}

QString Fahrzeug::formatKennzeichen(const QString &kennzeichen)
{
    QString text = kennzeichen.trimmed().toUpper();
    text.remove(QLatin1Char(' '));
    if (text.isEmpty() || !text.at(text.length() - 1).isDigit())
        return text;
    int ende = text.length() - 1;
    while (ende >= 0 && text.at(ende).isDigit())
        --ende;
    if (ende >= 0)
        text.insert(ende + 1, QLatin1Char(' '));
    return text;
}

QString Fahrzeug::getNummerTypName(int typ)
{
    switch (typ) {
    case KbaNummer:
        return tzText("KBA-Nummer");
    case Natcode:
        return tzText("Natcode");
    default:
        return QString();
    }
}

QString Fahrzeug::getNummerTypName(const QString &landCode)
{
    if (Land::isDeutschland(landCode))
        return getNummerTypName(KbaNummer);
    if (Land::isOesterreich(landCode))
        return getNummerTypName(Natcode);
    return getNummerTypName(KeineNummer);
}

QString Fahrzeug::getMotorArtText(int art)
{
    switch (art) {
    case Verbrennungsmotor:
        return tzText("Verbrennungsmotor");
    case Ottomotor:
        return tzText("Ottomotor");
    case Dieselmotor:
        return tzText("Dieselmotor");
    case Elektromotor:
        return tzText("Elektromotor");
    case HybridOttoElektro:
        return tzText("Hybridmotor (Otto/Elektro)");
    case HybridDieselElektro:
        return tzText("Hybridmotor (Diesel/Elektro)");
    default:
        return QString();
    }
}

QString Fahrzeug::getGetriebeArtText(int art)
{
    switch (art) {
    case GetriebeUnbekannt:
        return tzText("Unbekannt");
    case Schaltung:
        return tzText("Schaltung");
    case Automatik:
        return tzText("Automatik");
    default:
        return QString();
    }
}

// Electric engines come last: the lists offer combustion engines first.
QList<int> Fahrzeug::getMotorArten()
{
    return {Verbrennungsmotor, Ottomotor, Dieselmotor, HybridOttoElektro, HybridDieselElektro, Elektromotor};
}

QList<int> Fahrzeug::getGetriebeArten()
{
    return {GetriebeUnbekannt, Schaltung, Automatik};
}

QStringList Fahrzeug::getKarosserieformen()
{
    static const QStringList formen = [] {
        QStringList liste = {
            tzText("Limousine"), tzText("Bus"), tzText("Cabriolet"), tzText("Coupé"),
            tzText("Geländewagen"), tzText("Kleintransporter"), tzText("Kombi"), tzText("Pick-up"),
            tzText("Pritschenwagen"), tzText("Quad"), tzText("SUV"), tzText("Traktor"),
            tzText("VAN"), tzText("Wohnmobil"), tzText("Motorrad"), tzText("Anhänger"),
            tzText("Kleinstfahrzeug")};
        std::sort(liste.begin(), liste.end());
        return liste;
    }();
    return formen;
}
