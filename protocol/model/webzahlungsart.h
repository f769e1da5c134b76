#pragma once

#include "protocol/model/pelmoracontent.h"
#include "utils/datum.h"
#include "utils/preis.h"

#include <QDate>
#include <QString>
#include <QUrl>

// The payment method chosen for a document or an order: its kind number and,
// by kind, bank account data with the SEPA mandate (3), purpose text and
// payment hint (0, 1 and 3), or the transaction id of an online payment (6
// and 8). The link with its time and amount is kept for the client's own use
// and never travels.
class WebZahlungsArt : public PelmoraContent
{
public:
    explicit WebZahlungsArt(int id = 0) : m_id(id) {}
    WebZahlungsArt(const WebZahlungsArt &) = default;
    WebZahlungsArt &operator=(const WebZahlungsArt &) = default;
    ~WebZahlungsArt() override;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // Kinds 6 and 8 are online payments with a transaction id.
    bool hasTransaktionsId() const { return m_id == 6 || m_id == 8; }

    int getId() const { return m_id; }
    QString getName() const { return m_name; }
    QString getIban() const { return m_iban; }
    QString getBic() const { return m_bic; }
    QString getBank() const { return m_bank; }
    QString getSepaMandatsReferenz() const { return m_sepamandatsreferenz; }
    QDate getSepaMandatsSignatur() const { return m_sepamandatssignatur; }
    QString getVerwendungszweck() const { return m_verwendungszweck; }
    QString getZahlungshinweis() const { return m_zahlungshinweis; }
    QString getToken() const { return m_token; }
    QUrl getLink() const { return m_link; }
    Datum getLinkZeit() const { return m_linkZeit; }
    Preis getLinkBetrag() const { return m_linkBetrag; }
    QString getTransaktionsId() const { return m_transaktionsid; }

    void setId(int id) { m_id = id; }
    void setName(const QString &name) { m_name = name; }
    void setIban(const QString &iban) { m_iban = iban; }
    void setBic(const QString &bic) { m_bic = bic; }
    void setBank(const QString &bank) { m_bank = bank; }
    void setSepaMandatsReferenz(const QString &referenz) { m_sepamandatsreferenz = referenz; }
    void setSepaMandatsSignatur(const QDate &datum) { m_sepamandatssignatur = datum; }
    void setVerwendungszweck(const QString &text) { m_verwendungszweck = text; }
    void setZahlungshinweis(const QString &text) { m_zahlungshinweis = text; }
    void setToken(const QString &token) { m_token = token; }
    void setLink(const QUrl &link, const Datum &zeit, const Preis &betrag);
    void setTransaktionsId(const QString &id) { m_transaktionsid = id; }

private:
    int m_id = 0;
    QString m_name;
    // Letters and digits only, upper case.
    QString m_iban;
    QString m_bic;
    QString m_bank;
    QString m_sepamandatsreferenz;
    QDate m_sepamandatssignatur;
    QString m_verwendungszweck;
    QString m_zahlungshinweis;
    QString m_token;
    QUrl m_link;
    Datum m_linkZeit;
    Preis m_linkBetrag;
    QString m_transaktionsid;
};
