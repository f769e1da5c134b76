#pragma once

#include "protocol/model/pelmoracontent.h"
#include "protocol/model/pelmoraposition.h"

#include <QList>

// Single document lines the server sends outside of a whole document: the
// lines with an open credit quantity from which returns and complaints are
// filed, or the deposit lines. The documents tabs look lines up by id and
// take the ones dealt with out of the list.
class PelmoraPositionsListe : public PelmoraContent
{
public:
    PelmoraPositionsListe() = default;
    ~PelmoraPositionsListe() override;

    // Empties the list first; stops at the first line that cannot be read,
    // keeping the lines before it.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // The lines with their prices.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;
    virtual void clear() { m_positionen.clear(); }

    QList<PelmoraPosition> getPositionen() const { return m_positionen; }
    int getAnzahl() const { return m_positionen.size(); }
    // A default line for an index outside the list.
    PelmoraPosition getPosition(int index) const;
    // The first line with the id, or a default line.
    PelmoraPosition getPositionById(int id) const;
    void append(const PelmoraPosition &position) { m_positionen.append(position); }
    // Removes the first line with the same id; lines not yet saved (id 0)
    // therefore all count as one.
    void removePosition(const PelmoraPosition &position);
    void removePositionen(const QList<PelmoraPosition> &positionen);

private:
    QList<PelmoraPosition> m_positionen;
};
