#pragma once

#include "protocol/model/pelmoracontent.h"

#include <QList>

// A change of documents on the server: per entry a change code (1 deletes),
// the document kind and its id. The documents tab deletes a waiting order
// with it.
class PelmoraBelegUpdate : public PelmoraContent
{
public:
    struct Eintrag
    {
        int update = 0;
        int typ = 0;
        int id = 0;
    };

    PelmoraBelegUpdate(int update, int typ, int id);
    ~PelmoraBelegUpdate() override;

    // Appends to the entries held; an entry without change code is refused.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // One entry as a bare "beleg", otherwise "belegupdates" around them.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    QList<Eintrag> getEintraege() const { return m_eintraege; }

private:
    bool leseEintrag(const QDomElement &element);

    QList<Eintrag> m_eintraege;
};
