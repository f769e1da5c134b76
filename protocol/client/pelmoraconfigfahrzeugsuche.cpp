/*
 * Stores a vehicle's name and plate trimmed and decides whether it can be searched for; a vehicle
 * code counts only if valid for the type detected from it.
 */
#include "protocol/client/pelmoraconfigfahrzeugsuche.h"

#include "protocol/model/fahrzeug.h"

PelmoraConfigFahrzeugSuche::PelmoraConfigFahrzeugSuche(const QString &name, const QString &kennzeichen)
    : m_name(name.trimmed()), m_kennzeichen(kennzeichen.trimmed())
{
}

bool PelmoraConfigFahrzeugSuche::hasFahrzeugCode() const
{
    return Fahrzeug::isValidNummer(m_fahrzeugCode, Fahrzeug::getNummerTyp(m_fahrzeugCode));
}

bool PelmoraConfigFahrzeugSuche::hasSuchkriterium() const
{
    return hasFahrzeugCode() || hasMotorCode() || hasTecDocFahrzeugID();
}
