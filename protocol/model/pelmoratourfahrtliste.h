#pragma once

#include "protocol/model/pelmoracontent.h"
#include "protocol/model/pelmoratourfahrt.h"

#include <QList>

// The concrete departures the server sends for a tour departure query, in
// the order sent; the order dialog offers those whose deadline has not passed.
class PelmoraTourFahrtListe : public PelmoraContent
{
public:
    PelmoraTourFahrtListe() = default;
    ~PelmoraTourFahrtListe() override;

    // Empties the list first.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    QList<PelmoraTourFahrt> getTourFahrten() const { return m_tourFahrten; }
    void append(const PelmoraTourFahrt &tourFahrt) { m_tourFahrten.append(tourFahrt); }
    // Drops the departures whose order deadline lies before now; those without
    // a deadline stay.
    void removeAbgelaufene();

private:
    QList<PelmoraTourFahrt> m_tourFahrten;
};
