#pragma once

#include "protocol/model/pelmoracontent.h"
#include "protocol/model/pelmorareklamation.h"

#include <QList>

// The customer's complaints as the server lists them for the complaints tab.
class PelmoraReklamationsListe : public PelmoraContent
{
public:
    PelmoraReklamationsListe() = default;
    ~PelmoraReklamationsListe() override;

    // Empties the list first. A complaint that reads badly is kept as far as
    // it was read, so that the tab still shows it.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    QList<PelmoraReklamation> getReklamationen() const { return m_reklamationen; }
    void append(const PelmoraReklamation &reklamation) { m_reklamationen.append(reklamation); }

private:
    QList<PelmoraReklamation> m_reklamationen;
};
