#pragma once

#include "protocol/model/pelmoracontent.h"

#include <QString>

// Moves a document to the customer of another connection profile; the
// target customer's password proves that the user may do so.
class PelmoraBelegKundenWechsel : public PelmoraContent
{
public:
    PelmoraBelegKundenWechsel() = default;
    ~PelmoraBelegKundenWechsel() override;

    // False for an unknown document kind; the fields are stored all the same.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    void setBeleg(int typ, int id);
    void setZielkunde(int kundennummer, const QString &passwort);

    int getTyp() const { return m_typ; }
    int getId() const { return m_id; }
    int getZielkundennummer() const { return m_zielkundennummer; }
    QString getZielkundenpasswort() const { return m_zielkundenpasswort; }

private:
    int m_typ = 0;
    int m_id = 0;
    int m_zielkundennummer = 0;
    QString m_zielkundenpasswort;
};
