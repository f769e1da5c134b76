#pragma once

#include "protocol/model/pelmoracontent.h"
#include "utils/menge.h"

#include <QString>

// A storage place of an article in one branch (shelf, sector and the stock
// kept there). Only the branch systems and the ERP app get the places; for
// every other peer the content writes nothing.
class PelmoraLagerOrt : public PelmoraContent
{
public:
    PelmoraLagerOrt() = default;
    PelmoraLagerOrt(const PelmoraLagerOrt &) = default;
    PelmoraLagerOrt &operator=(const PelmoraLagerOrt &) = default;
    ~PelmoraLagerOrt() override = default;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // The same reading of a QDomElement or an XmlStromElement: false, and
    // the place empty, for an element of another name.
    template <class Element>
    bool lese(const Element &element);
    // A null element for peers other than branches (0) and the ERP app (7).
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    int getFilialId() const { return m_filialId; }
    QString getFilialName() const { return m_filialName; }
    int getId() const { return m_id; }
    QString getName() const { return m_name; }
    QString getSektor() const { return m_sektor; }
    Menge getBestand() const { return m_bestand; }

    void setFiliale(int filialId, const QString &filialName);
    void setLagerOrt(int id, const QString &name, const QString &sektor);
    void setBestand(const Menge &bestand) { m_bestand = bestand; }

private:
    int m_filialId = 0;
    QString m_filialName;
    int m_id = 0;
    QString m_name;
    QString m_sektor;
    Menge m_bestand;
};
