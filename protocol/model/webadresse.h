#pragma once

#include "protocol/model/pelmoracontent.h"

#include <QString>

// A postal address with contact data: the delivery or invoice address of a
// document or order request, or an address of the server configuration. When
// it reads an address from the server it checks the country code against the
// country registry, so that VAT and shipping rules never meet an unknown land.
class WebAdresse : public PelmoraContent
{
public:
    enum AdressTyp {
        Lieferadresse = 0,
        Rechnungsadresse = 1
    };

    WebAdresse() = default;
    explicit WebAdresse(int typ) : m_typ(typ) {}
    WebAdresse(const WebAdresse &) = default;
    WebAdresse &operator=(const WebAdresse &) = default;
    ~WebAdresse() override;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // True when all texts, the country included, are empty; salutation and
    // kind do not count.
    bool isLeer() const;

    int getTyp() const { return m_typ; }
    int getAnrede() const { return m_anrede; }
    QString getVorname() const { return m_vorname; }
    QString getName() const { return m_name; }
    QString getZusatz() const { return m_zusatz; }
    QString getStrasse() const { return m_strasse; }
    QString getPlz() const { return m_plz; }
    QString getOrt() const { return m_ort; }
    QString getLand() const { return m_land; }
    QString getTelefon() const { return m_telefon; }
    QString getHandy() const { return m_handy; }
    QString getTelefax() const { return m_telefax; }
    QString getEmail() const { return m_email; }
    QString getUstIdNr() const { return m_ustidnr; }
    QString getSteuernummer() const { return m_steuernummer; }

    void setTyp(int typ) { m_typ = typ; }
    void setAnrede(int anrede) { m_anrede = anrede; }
    void setVorname(const QString &vorname) { m_vorname = vorname; }
    void setName(const QString &name) { m_name = name; }
    void setZusatz(const QString &zusatz) { m_zusatz = zusatz; }
    void setStrasse(const QString &strasse) { m_strasse = strasse; }
    void setPlz(const QString &plz) { m_plz = plz; }
    void setOrt(const QString &ort) { m_ort = ort; }
    void setLand(const QString &land) { m_land = land; }
    void setTelefon(const QString &telefon) { m_telefon = telefon; }
    void setHandy(const QString &handy) { m_handy = handy; }
    void setTelefax(const QString &telefax) { m_telefax = telefax; }
    void setEmail(const QString &email) { m_email = email; }
    void setUstIdNr(const QString &ustidnr) { m_ustidnr = ustidnr; }
    void setSteuernummer(const QString &steuernummer) { m_steuernummer = steuernummer; }

private:
    int m_typ = Lieferadresse;
    // Tz::Anrede: 1 company, 2 man, 3 woman, 0 none.
    int m_anrede = 0;
    QString m_vorname;
    QString m_name;
    QString m_zusatz;
    QString m_strasse;
    QString m_plz;
    QString m_ort;
    // ISO 3166-1 alpha-3, upper case.
    QString m_land;
    QString m_telefon;
    QString m_handy;
    QString m_telefax;
    QString m_email;
    QString m_ustidnr;
    QString m_steuernummer;
};
