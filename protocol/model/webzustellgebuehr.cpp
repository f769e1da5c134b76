/*
 * Holds a delivery charge as a table of weight steps and answers which step, price and limits
 * apply to a shipment. The basic price is the step at weight 0: in XML it stands on the charge
 * element itself, and the heavier steps are child elements. getGewichtsstufen supplies the
 * thresholds, getStaffel picks one, and getPreisFuerGewicht adds the surcharges. While reading,
 * one text collects the notes about unusable figures, so fromXml can succeed and still leave
 * something in m_zahlenFehler.
 */
#include "protocol/model/webzustellgebuehr.h"

#include "protocol/model/xmlcodecs.h"

namespace {

// A free-from value or minimum that is not positive means "none", as servers
// write it; one that is no figure at all is noted.
Preis positivOderNull(const QDomElement &element, XmlAttribute attribut, QString &zahlenFehler)
{
    const Preis preis = xmlPreisGeprueft(element, attribut, true, zahlenFehler);
    return preis.isPositive() ? preis : Preis();
}

// Serves both the charge element and its step children, since both carry the same three price
// attributes.
WebZustellGebuehr::Staffel staffelAusElement(const QDomElement &element, QString &zahlenFehler)
{
    WebZustellGebuehr::Staffel staffel;
    staffel.preis = xmlPreisGeprueft(element, XmlAttribute::Preis, false, zahlenFehler);
    staffel.aufpreisGefahrgut = xmlPreisGeprueft(element, XmlAttribute::AufpreisGefahrgut, false, zahlenFehler);
    staffel.aufpreisSperrgut = xmlPreisGeprueft(element, XmlAttribute::AufpreisSperrgut, false, zahlenFehler);
    return staffel;
}

void schreibeStaffel(QDomElement &element, const WebZustellGebuehr::Staffel &staffel)
{
    setXmlAttribut(element, XmlAttribute::Preis, preisToXmlFixed(staffel.preis));
    setXmlAttribut(element, XmlAttribute::AufpreisSperrgut, preisToXmlFixed(staffel.aufpreisSperrgut));
    setXmlAttribut(element, XmlAttribute::AufpreisGefahrgut, preisToXmlFixed(staffel.aufpreisGefahrgut));
}

} // namespace

WebZustellGebuehr::~WebZustellGebuehr() = default;

// Sorts by trimmed name, ASCII capitals before small letters as QString::compare goes by character
// code; the id settles equal names, so the order of two such charges is fixed.
bool WebZustellGebuehr::operator<(const WebZustellGebuehr &other) const
{
    const int vergleich = m_name.trimmed().compare(other.m_name.trimmed());
    if (vergleich != 0)
        return vergleich < 0;
    return m_id < other.m_id;
}

// Without a minimum, or with a goods value of zero or less, the answer is yes. Otherwise the bound
// is inclusive: 50.00 reaches a minimum of 50.00.
bool WebZustellGebuehr::isMindestwarenwertErreicht(const Preis &warenwert) const
{
    if (!hasMindestwarenwert() || !warenwert.isPositive())
        return true;
    return warenwert >= m_mindestwarenwert;
}

// The limit covers shipment and packing and is inclusive: with 500 g of packing and a limit of
// 31500 g, 31000 g passes and 31001 g does not. A limit of 0 or less means none.
bool WebZustellGebuehr::isGewichtZulaessig(const Gewicht &gewicht) const
{
    if (m_maximalgewicht.getGramm() <= 0)
        return true;
    // Added in 64 bits: a shipment near the largest weight plus its packing
    // would run over into a negative weight and pass any limit.
    return qint64(m_verpackungsgewicht.getGramm()) + gewicht.getGramm() <= m_maximalgewicht.getGramm();
}

void WebZustellGebuehr::setStaffel(const Gewicht &gewicht, const Preis &preis, const Preis &aufpreisGefahrgut,
                                   const Preis &aufpreisSperrgut)
{
    Staffel staffel;
    staffel.preis = preis;
    staffel.aufpreisGefahrgut = aufpreisGefahrgut;
    staffel.aufpreisSperrgut = aufpreisSperrgut;
    m_staffeln.insert(gewicht, staffel);
}

QList<Gewicht> WebZustellGebuehr::getGewichtsstufen() const
{
    // An empty table still yields the step 0, so callers have a step to loop over.
    if (m_staffeln.isEmpty())
        return {Gewicht(0)};
    return m_staffeln.keys();
}

// Finds the highest step that does not exceed the weight. With steps at 0, 5000 and 10000 g, 7000
// g passes the first two, stops at the third and gets the 5000 g step; exactly 5000 g gets it too.
// The early break needs the steps in ascending order.
WebZustellGebuehr::Staffel WebZustellGebuehr::getStaffel(const Gewicht &gewicht) const
{
    Gewicht schwelle(0);
    for (const Gewicht &stufe : getGewichtsstufen()) {
        if (gewicht < stufe)
            break;
        schwelle = stufe;
    }
    // If the table has no step 0, a weight below the first step gets a default Staffel.
    return m_staffeln.value(schwelle);
}

// Surcharges come from the same step as the price and are added once each: 5.00 with 10.00 and
// 3.00 gives 18.00. The weight is used as passed; packing is not added here, unlike in
// isGewichtZulaessig.
Preis WebZustellGebuehr::getPreisFuerGewicht(const Gewicht &gewicht, bool mitGefahrgut, bool mitSperrgut) const
{
    const Staffel staffel = getStaffel(gewicht);
    Preis preis = staffel.preis;
    if (mitSperrgut)
        preis += staffel.aufpreisSperrgut;
    if (mitGefahrgut)
        preis += staffel.aufpreisGefahrgut;
    return preis;
}

bool WebZustellGebuehr::fromXml(const QDomElement &element, int, const TzVersion &)
{
    m_id = 0;
    m_lieferanten.clear();
    // Emptied so that the notes concern this read alone.
    m_zahlenFehler.clear();
    if (!isXmlElement(element, XmlElement::Zustellgebuehr))
        return false;

    m_id = xmlInt(element, XmlAttribute::Id);
    m_name = xmlAttribut(element, XmlAttribute::Name).trimmed();
    m_hinweis = xmlAttribut(element, XmlAttribute::Hinweis).trimmed();
    const QString mwstText = xmlAttribut(element, XmlAttribute::Mwst);
    m_mwst = mwstFromXml(mwstText);
    pruefeXmlSatz(m_mwst, false, XmlAttribute::Mwst, mwstText, m_zahlenFehler);
    m_verpackungsgewicht = gewichtFromXml(xmlAttribut(element, XmlAttribute::Verpackungsgewicht));
    m_maximalgewicht = gewichtFromXml(xmlAttribut(element, XmlAttribute::Maximalgewicht));
    m_paketfaehig = xmlBool(element, XmlAttribute::Paketfaehig);
    m_gefahrgut = xmlBool(element, XmlAttribute::Gefahrgut);
    m_sperrgut = xmlBool(element, XmlAttribute::Sperrgut);
    m_kostenlosAbWarenwert = positivOderNull(element, XmlAttribute::KostenlosAbWarenwert, m_zahlenFehler);
    m_mindestwarenwert = positivOderNull(element, XmlAttribute::Mindestwarenwert, m_zahlenFehler);
    m_warenwertOhneGefahrgut = xmlBool(element, XmlAttribute::WarenwertOhneGefahrgut);
    m_warenwertOhneSperrgut = xmlBool(element, XmlAttribute::WarenwertOhneSperrgut);

    // The basic price goes in first as step 0, which gives getStaffel a floor; a step child of
    // weight 0 would replace it.
    m_staffeln.insert(Gewicht(0), staffelAusElement(element, m_zahlenFehler));
    const QDomNodeList staffeln = element.elementsByTagName(elementName(XmlElement::Staffel));
    for (int i = 0; i < staffeln.count(); ++i) {
        const QDomElement staffel = staffeln.at(i).toElement();
        m_staffeln.insert(gewichtFromXml(xmlAttribut(staffel, XmlAttribute::Gewicht)), staffelAusElement(staffel, m_zahlenFehler));
    }

    const QDomNodeList lieferanten = element.elementsByTagName(elementName(XmlElement::Lieferant));
    for (int i = 0; i < lieferanten.count(); ++i) {
        const QDomElement lieferant = lieferanten.at(i).toElement();
        m_lieferanten.insert(xmlInt(lieferant, XmlAttribute::Id),
                             xmlAttribut(lieferant, XmlAttribute::Name).simplified());
    }
    return true;
}

QDomElement WebZustellGebuehr::toXml(QDomDocument &document, ClientType, const TzVersion &) const
{
    QDomElement element = createXmlElement(document, XmlElement::Zustellgebuehr);
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    setXmlAttribut(element, XmlAttribute::Name, m_name.trimmed());
    setXmlAttribut(element, XmlAttribute::Hinweis, m_hinweis.trimmed());
    // Counterpart of fromXml: step 0 goes onto the charge element itself and is left out of the
    // loop over the steps below.
    schreibeStaffel(element, getStaffel(Gewicht(0)));
    setXmlAttribut(element, XmlAttribute::Mwst, prozentToXml(m_mwst));
    setXmlAttribut(element, XmlAttribute::Verpackungsgewicht, gewichtToXml(m_verpackungsgewicht));
    setXmlAttribut(element, XmlAttribute::Maximalgewicht, gewichtToXml(m_maximalgewicht));
    setXmlFlag(element, XmlAttribute::Paketfaehig, m_paketfaehig);
    setXmlFlag(element, XmlAttribute::Gefahrgut, m_gefahrgut);
    setXmlFlag(element, XmlAttribute::Sperrgut, m_sperrgut);
    if (hasKostenlosAbWarenwert())
        setXmlAttribut(element, XmlAttribute::KostenlosAbWarenwert, preisToXmlFixed(m_kostenlosAbWarenwert));
    if (hasMindestwarenwert())
        setXmlAttribut(element, XmlAttribute::Mindestwarenwert, preisToXmlFixed(m_mindestwarenwert));
    setXmlFlag(element, XmlAttribute::WarenwertOhneGefahrgut, m_warenwertOhneGefahrgut);
    setXmlFlag(element, XmlAttribute::WarenwertOhneSperrgut, m_warenwertOhneSperrgut);

    for (const Gewicht &stufe : getGewichtsstufen()) {
        if (stufe.getGramm() <= 0)
            continue;
        QDomElement staffel = createXmlElement(document, XmlElement::Staffel);
        setXmlAttribut(staffel, XmlAttribute::Gewicht, gewichtToXml(stufe));
        schreibeStaffel(staffel, m_staffeln.value(stufe));
        element.appendChild(staffel);
    }
    for (auto it = m_lieferanten.cbegin(); it != m_lieferanten.cend(); ++it) {
        QDomElement lieferant = createXmlElement(document, XmlElement::Lieferant);
        setXmlAttribut(lieferant, XmlAttribute::Id, it.key());
        setXmlAttribut(lieferant, XmlAttribute::Name, it.value());
        element.appendChild(lieferant);
    }
    return element;
}
