#pragma once

#include "protocol/model/pelmoracontent.h"

#include <QSet>
#include <QString>

// The query for single document lines: article lines that can still be
// credited (returns and complaints tabs) or deposit lines (deposit-parts
// tab). The server answers with a position list.
class PelmoraPositionsAnfrage : public PelmoraContent
{
public:
    enum Typ {
        Artikel = 0,
        Pfand = 1
    };

    PelmoraPositionsAnfrage() = default;
    ~PelmoraPositionsAnfrage() override;

    // Starts from the defaults of a new query; the tag is compared in lower case.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    void setTyp(int typ) { m_typ = typ; }
    // Stored simplified.
    void setSuchmuster(const QString &suchmuster) { m_suchmuster = suchmuster.simplified(); }
    void setOffeneGutschriftsmenge(bool nurOffene) { m_offeneGutschriftsmenge = nurOffene; }
    // Values of PelmoraPosition::Status.
    void setStatus(const QSet<int> &status) { m_status = status; }

    int getTyp() const { return m_typ; }
    QString getSuchmuster() const { return m_suchmuster; }
    bool isOffeneGutschriftsmenge() const { return m_offeneGutschriftsmenge; }
    QSet<int> getStatus() const { return m_status; }

private:
    int m_typ = Pfand;
    QString m_suchmuster;
    bool m_offeneGutschriftsmenge = true;
    QSet<int> m_status;
};
