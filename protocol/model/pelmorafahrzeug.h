#pragma once

#include "protocol/model/fahrzeug.h"
#include "protocol/model/pelmoracontent.h"

// The vehicle of a complaint on the wire: writes a Fahrzeug as the element
// "fahrzeug" and reads it back through the vehicle's normalising setters, so
// that a vehicle read from the server is stored as if it had been typed in.
class PelmoraFahrzeug : public PelmoraContent
{
public:
    PelmoraFahrzeug() = default;
    PelmoraFahrzeug(const PelmoraFahrzeug &) = default;
    PelmoraFahrzeug &operator=(const PelmoraFahrzeug &) = default;
    ~PelmoraFahrzeug() override = default;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    Fahrzeug getFahrzeug() const { return m_fahrzeug; }
    void setFahrzeug(const Fahrzeug &fahrzeug) { m_fahrzeug = fahrzeug; }

private:
    Fahrzeug m_fahrzeug;
};
