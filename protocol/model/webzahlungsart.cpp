/*
 * Moves a payment method to and from XML, with the kind number deciding which attributes take
 * part. Reading sets the number first and then follows the branch of that kind, leaving fields of
 * other kinds as they were. Some values are read but not written back: the mandate reference, the
 * signature date and the token.
 */
#include "protocol/model/webzahlungsart.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzdates.h"
#include "utils/tztexts.h"

namespace {

constexpr int lastschrift = 3;

bool mitZweckUndHinweis(int id)
{
    return id == 0 || id == 1 || id == lastschrift;
}

} // namespace

WebZahlungsArt::~WebZahlungsArt() = default;

// The three are replaced together, so time and amount belong to the stored link.
void WebZahlungsArt::setLink(const QUrl &link, const Datum &zeit, const Preis &betrag)
{
    m_link = link;
    m_linkZeit = zeit;
    m_linkBetrag = betrag;
}

bool WebZahlungsArt::fromXml(const QDomElement &element, int, const TzVersion &)
{
    // The tag is compared in lower case, so its capitalisation does not matter.
    if (element.isNull() || element.tagName().toLower() != elementName(XmlElement::Zahlungsart))
        return false;

    m_id = xmlInt(element, XmlAttribute::Id);
    if (m_id == lastschrift) {
        const QString iban = xmlAttribut(element, XmlAttribute::Iban).trimmed();
        // Without an IBAN the bank data known so far stay.
        if (!iban.isEmpty()) {
            // Name, BIC, bank and mandate are replaced along with the IBAN, even by empty values,
            // so that they do not stay behind from another account.
            m_iban = Tz::getSuchString(0, iban);
            m_name = xmlAttribut(element, XmlAttribute::Name).trimmed();
            m_bic = Tz::getSuchString(0, xmlAttribut(element, XmlAttribute::Bic));
            m_bank = xmlAttribut(element, XmlAttribute::Bank).trimmed();
            m_sepamandatsreferenz = xmlAttribut(element, XmlAttribute::Sepamandatsreferenz).trimmed();
            m_sepamandatssignatur = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Sepamandatssignatur));
        }
    }
    if (!mitZweckUndHinweis(m_id)) {
        const QString transaktionsId = xmlAttribut(element, XmlAttribute::Transaktionsid);
        // An empty id keeps the known one, whereas the token below is overwritten in any case.
        if (hasTransaktionsId() && !transaktionsId.isEmpty())
            m_transaktionsid = transaktionsId.simplified();
        m_token = xmlAttribut(element, XmlAttribute::Token);
        return true;
    }
    m_verwendungszweck = xmlAttribut(element, XmlAttribute::Verwendungszweck).trimmed();
    m_zahlungshinweis = xmlAttribut(element, XmlAttribute::Zahlungshinweis).simplified();
    return true;
}

QDomElement WebZahlungsArt::toXml(QDomDocument &document, ClientType, const TzVersion &) const
{
    QDomElement element = createXmlElement(document, XmlElement::Zahlungsart);
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    if (m_id == lastschrift) {
        setXmlAttribut(element, XmlAttribute::Name, m_name.trimmed());
        setXmlAttribut(element, XmlAttribute::Iban, m_iban.trimmed());
        setXmlAttribut(element, XmlAttribute::Bic, m_bic.trimmed());
        setXmlAttribut(element, XmlAttribute::Bank, m_bank.trimmed());
    }
    // Kinds outside 0, 1, 3, 6 and 8 send their id alone.
    if (mitZweckUndHinweis(m_id)) {
        setXmlAttributWennNichtLeer(element, XmlAttribute::Verwendungszweck, m_verwendungszweck.trimmed());
        setXmlAttributWennNichtLeer(element, XmlAttribute::Zahlungshinweis, m_zahlungshinweis.simplified());
    } else if (hasTransaktionsId()) {
        setXmlAttributWennNichtLeer(element, XmlAttribute::Transaktionsid, m_transaktionsid);
    }
    return element;
}
