#pragma once

#include "protocol/model/pelmoracontent.h"

#include <QDate>

// The query for the departures of the delivery tours on one day or in a
// range of days, optionally of one delivery charge. The order dialog offers
// the departures the server answers with.
class PelmoraTourFahrtAnfrage : public PelmoraContent
{
public:
    PelmoraTourFahrtAnfrage() = default;
    ~PelmoraTourFahrtAnfrage() override;

    // The range is read only when no single day is given.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // A valid single day wins over the range.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    void setDatum(const QDate &datum) { m_datum = datum; }
    void setZeitraum(const QDate &von, const QDate &bis);
    // Once the id is negative it is kept.
    void setZgid(int zgid);

    QDate getDatum() const { return m_datum; }
    QDate getDatumVon() const { return m_datumVon; }
    QDate getDatumBis() const { return m_datumBis; }
    int getZgid() const { return m_zgid; }

private:
    QDate m_datum;
    QDate m_datumVon;
    QDate m_datumBis;
    int m_zgid = 0;
};
