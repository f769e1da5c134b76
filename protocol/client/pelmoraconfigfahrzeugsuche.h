#pragma once

#include "tecdoc/tecdocfahrzeug.h"

#include <QList>
#include <QPair>
#include <QString>

// A vehicle the wholesaler knows of the customer (name, number plate, key
// number or Natcode, engine code, TecDoc vehicle id), handed to the TecDoc
// catalogue so that it can open with that vehicle. Reached as
// PelmoraConfig::FahrzeugSuche.
class PelmoraConfigFahrzeugSuche
{
public:
    // Identification hints of the vehicle as (caption, text) pairs; entries
    // read from the server configuration have none, the catalogue only passes
    // them on.
    using Hinweise = QList<QPair<QString, QString>>;

    PelmoraConfigFahrzeugSuche() = default;
    PelmoraConfigFahrzeugSuche(const QString &name, const QString &kennzeichen);

    const QString &getName() const { return m_name; }
    const QString &getKennzeichen() const { return m_kennzeichen; }
    const QString &getFahrzeugCode() const { return m_fahrzeugCode; }
    const QString &getMotorCode() const { return m_motorCode; }
    TecDocFahrzeug::FahrzeugID getTecDocFahrzeugID() const { return m_tecDocFahrzeugId; }
    const Hinweise &getHinweise() const { return m_hinweise; }

    // Stored as given; the configuration reader normalises it first.
    void setFahrzeugCode(const QString &code) { m_fahrzeugCode = code; }
    // Stored trimmed.
    void setMotorCode(const QString &code) { m_motorCode = code.trimmed(); }
    void setTecDocFahrzeugID(const TecDocFahrzeug::FahrzeugID &id) { m_tecDocFahrzeugId = id; }
    void setHinweise(const Hinweise &hinweise) { m_hinweise = hinweise; }

    // The vehicle code is a valid KBA key number or Natcode.
    bool hasFahrzeugCode() const;
    bool hasMotorCode() const { return !m_motorCode.isEmpty(); }
    bool hasTecDocFahrzeugID() const { return m_tecDocFahrzeugId.isValid(); }
    // Something the catalogue can search the vehicle by.
    bool hasSuchkriterium() const;

private:
    QString m_name;
    QString m_kennzeichen;
    QString m_fahrzeugCode;
    QString m_motorCode;
    TecDocFahrzeug::FahrzeugID m_tecDocFahrzeugId;
    Hinweise m_hinweise;
};
