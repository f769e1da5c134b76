#include "protocol/model/pelmorabelegliste.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzlog.h"

#include <QCoreApplication>
#include <memory>

namespace {

// A new, empty document of the kind the key names, in the order the server's
// keys are tried; null for an unknown key.
std::unique_ptr<PelmoraBeleg> neuerBeleg(const QString &typ)
{
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Auftrag))
        return std::make_unique<PelmoraAuftrag>();
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Angebot))
        return std::make_unique<PelmoraAngebot>();
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Lieferschein))
        return std::make_unique<PelmoraLieferschein>();
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Packschein))
        return std::make_unique<PelmoraPackschein>();
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Rechnung))
        return std::make_unique<PelmoraRechnung>();
    return nullptr;
}

template <typename Art>
QList<Art> kopienVomTyp(const QList<PelmoraBelegWrapper> &belege, PelmoraBeleg::Typ typ)
{
    QList<Art> kopien;
    for (const PelmoraBelegWrapper &wrapper : belege) {
        const PelmoraBeleg *beleg = wrapper.data();
        if (beleg && beleg->getTyp() == typ)
            kopien.append(*static_cast<const Art *>(beleg));
    }
    return kopien;
}

} // namespace

PelmoraBelegListe::~PelmoraBelegListe() = default;

bool PelmoraBelegListe::enthaelt(const PelmoraBeleg &beleg) const
{
    for (const PelmoraBelegWrapper &wrapper : m_belege) {
        const PelmoraBeleg *vorhanden = wrapper.data();
        if (vorhanden && vorhanden->isSame(beleg))
            return true;
    }
    return false;
}

bool PelmoraBelegListe::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    if (element.isNull() || element.tagName().toLower() != elementName(XmlElement::Belegliste))
        return false;

    QStringList fehler;
    const QDomNodeList belege = element.elementsByTagName(elementName(XmlElement::Beleg));
    for (int i = 0; i < belege.size(); ++i) {
        const QDomElement belegElement = belege.at(i).toElement();
        std::unique_ptr<PelmoraBeleg> beleg = neuerBeleg(xmlAttribut(belegElement, XmlAttribute::Typ));
        if (!beleg)
            continue;
        // A half-read document would show an order without its lines or
        // addresses as if it were complete; it is left out and reported.
        if (!beleg->fromXml(belegElement, zeitDifferenz, version)) {
            const QString text = QCoreApplication::translate("PelmoraBelegListe",
                                                             "Der Beleg %1 (%2 %3) konnte nicht gelesen werden.")
                                     .arg(xmlAttribut(belegElement, XmlAttribute::Belegnummer),
                                          xmlAttribut(belegElement, XmlAttribute::Typ),
                                          xmlAttribut(belegElement, XmlAttribute::Id));
            Tz::logWarning(text, beleg->getFehler());
            fehler << (beleg->getFehler().isEmpty() ? text : text + QLatin1Char(' ') + beleg->getFehler());
            continue;
        }
        if (enthaelt(*beleg))
            continue;
        m_belege.append(PelmoraBelegWrapper(beleg.release()));
    }
    if (!fehler.isEmpty()) {
        setFehler(fehler.join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

QDomElement PelmoraBelegListe::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Belegliste);
    for (const PelmoraBelegWrapper &wrapper : m_belege) {
        if (const PelmoraBeleg *beleg = wrapper.data())
            element.appendChild(beleg->toXml(document, client, version));
    }
    return element;
}

QList<PelmoraAuftrag> PelmoraBelegListe::getAuftraege() const
{
    return kopienVomTyp<PelmoraAuftrag>(m_belege, PelmoraBeleg::Auftrag);
}

QList<PelmoraAngebot> PelmoraBelegListe::getAngebote() const
{
    return kopienVomTyp<PelmoraAngebot>(m_belege, PelmoraBeleg::Angebot);
}

QList<PelmoraPackschein> PelmoraBelegListe::getPackscheine() const
{
    return kopienVomTyp<PelmoraPackschein>(m_belege, PelmoraBeleg::Packschein);
}

QList<PelmoraLieferschein> PelmoraBelegListe::getLieferscheine() const
{
    return kopienVomTyp<PelmoraLieferschein>(m_belege, PelmoraBeleg::Lieferschein);
}

QList<PelmoraRechnung> PelmoraBelegListe::getRechnungen() const
{
    return kopienVomTyp<PelmoraRechnung>(m_belege, PelmoraBeleg::Rechnung);
}

void PelmoraBelegListe::addAuftrag(const PelmoraAuftrag &auftrag)
{
    if (enthaelt(auftrag))
        return;
    m_belege.append(PelmoraBelegWrapper(new PelmoraAuftrag(auftrag)));
}
