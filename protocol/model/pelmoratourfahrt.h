/*
 * Carries one departure between the XML of the protocol and the code that uses it. fromXml and
 * toXml override the PelmoraContent interface, while the inline setters store what they are given,
 * without comparing the times with one another. PelmoraTourFahrtListe creates one object per
 * departure element, reads it through fromXml and later asks it for its order deadline.
 */
#pragma once

#include "protocol/model/pelmorabelegliste.h"
#include "protocol/model/pelmoracontent.h"
#include "utils/datum.h"

#include <QDate>
#include <QString>

// One concrete departure of a tour on a date, as the server hands it out for
// a tour departure query: its times as date-times, a remark and the documents
// it carries.
class PelmoraTourFahrt : public PelmoraContent
{
public:
    PelmoraTourFahrt() = default;
    // With the copy operations declared the class gets no implicit move, so a temporary is copied
    // too.
    PelmoraTourFahrt(const PelmoraTourFahrt &) = default;
    PelmoraTourFahrt &operator=(const PelmoraTourFahrt &) = default;
    ~PelmoraTourFahrt() override;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    int getId() const { return m_id; }
    QString getName() const { return m_name; }
    QString getBemerkung() const { return m_bemerkung; }
    Datum getBestellannahmeschluss() const { return m_bestellannahmeschluss; }
    Datum getGeplant() const { return m_geplant; }
    // Derived from the planned time on each call, so it follows setGeplant.
    QDate getGeplantDatum() const { return m_geplant.getDate(); }
    Datum getAbfahrt() const { return m_abfahrt; }
    Datum getAnkunft() const { return m_ankunft; }
    PelmoraBelegListe getBelege() const { return m_belege; }

    void setId(int id) { m_id = id; }
    void setName(const QString &name) { m_name = name; }
    void setBemerkung(const QString &bemerkung) { m_bemerkung = bemerkung; }
    void setBestellannahmeschluss(const Datum &zeitpunkt) { m_bestellannahmeschluss = zeitpunkt; }
    void setGeplant(const Datum &zeitpunkt) { m_geplant = zeitpunkt; }
    void setAbfahrt(const Datum &zeitpunkt) { m_abfahrt = zeitpunkt; }
    void setAnkunft(const Datum &zeitpunkt) { m_ankunft = zeitpunkt; }
    void setBelege(const PelmoraBelegListe &belege) { m_belege = belege; }

private:
    int m_id = 0;
    QString m_name;
    QString m_bemerkung;
    // An invalid value means no deadline: PelmoraTourFahrtListe::removeAbgelaufene keeps such a
    // departure.
    Datum m_bestellannahmeschluss;
    Datum m_geplant;
    Datum m_abfahrt;
    Datum m_ankunft;
    PelmoraBelegListe m_belege;
};
