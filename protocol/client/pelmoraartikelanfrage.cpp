/*
 * Keeps numbered article queries in a map and carries them to and from XML. The setters reach
 * their entry through anfrage(), which creates a missing one, while addAnfrage, addAnfragen and
 * fromXml leave an index that is already held untouched. toXml writes the map as one element per
 * query with the index as its id, and fromXml turns that id back into the map key. Search types
 * are numbers in memory and key words in the XML, with the exact search as the fallback in both
 * directions.
 */
#include "protocol/client/pelmoraartikelanfrage.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/import/sprache.h"

namespace {

// The position of a key is its SuchTyp value, so the order here must follow the enum: "artikelid"
// stands at 2 because ArtikelId is 2.
const char *const suchTypKeys[] = {"anfangssuche", "exaktsuche", "artikelid", "tecdoc"};
constexpr int suchTypAnzahl = int(sizeof(suchTypKeys) / sizeof(suchTypKeys[0]));

} // namespace

PelmoraArtikelAnfrage::~PelmoraArtikelAnfrage() = default;

QString PelmoraArtikelAnfrage::suchTypToKey(int suchtyp)
{
    // Keeps the array access in range: -1 or 4 becomes Exaktsuche and yields "exaktsuche".
    if (suchtyp < 0 || suchtyp >= suchTypAnzahl)
        suchtyp = Exaktsuche;
    return QString::fromLatin1(suchTypKeys[suchtyp]);
}

int PelmoraArtikelAnfrage::suchTypFromKey(const QString &key)
{
    // The loop counter is itself the search type, so "TecDoc" matches the last key and returns 3.
    for (int suchtyp = 0; suchtyp < suchTypAnzahl; ++suchtyp) {
        if (key.compare(QLatin1String(suchTypKeys[suchtyp]), Qt::CaseInsensitive) == 0)
            return suchtyp;
    }
    return Exaktsuche;
}

// Returns a reference into the map, so that an assignment by a setter changes the stored entry and
// not a copy.
PelmoraArtikelAnfrage::Anfrage &PelmoraArtikelAnfrage::anfrage(int index)
{
    // operator[] puts a default entry under an index that has none.
    return m_anfragen[index];
}

void PelmoraArtikelAnfrage::addAnfrage(int index, int suchtyp)
{
    // QMap::insert replaces the value of a key it already has, so without this check the fields
    // set earlier would be lost.
    if (m_anfragen.contains(index))
        return;
    Anfrage neu;
    neu.suchtyp = suchtyp;
    m_anfragen.insert(index, neu);
}

void PelmoraArtikelAnfrage::addAnfragen(const PelmoraArtikelAnfrage &andere)
{
    // Only the entries are merged; language and maxHersteller stay those of this object. Passing
    // the object itself changes nothing, as each key is already held.
    for (auto it = andere.m_anfragen.constBegin(); it != andere.m_anfragen.constEnd(); ++it) {
        if (!m_anfragen.contains(it.key()))
            m_anfragen.insert(it.key(), it.value());
    }
}

void PelmoraArtikelAnfrage::setSuchmuster(int index, const QString &suchmuster)
{
    // Outer blanks go here as they do in fromXml, so the pattern is stored and sent without them.
    anfrage(index).suchmuster = suchmuster.trimmed();
}

void PelmoraArtikelAnfrage::setEanCode(int index, const QString &eancode)
{
    anfrage(index).eancode = eancode;
}

void PelmoraArtikelAnfrage::setLieferantNummer(int index, const QString &nummer)
{
    anfrage(index).lieferantnummer = nummer;
}

void PelmoraArtikelAnfrage::setHersteller(int index, const QString &hersteller)
{
    anfrage(index).hersteller = hersteller;
}

void PelmoraArtikelAnfrage::setEinspeiserID(int index, int einspeiserId)
{
    anfrage(index).einspeiserid = einspeiserId;
}

// Leaves the search type alone, and an entry created here starts as Exaktsuche. Since addAnfrage
// skips a held index, a query of type ArtikelId needs addAnfrage before this setter.
void PelmoraArtikelAnfrage::setArtikelID(int index, int artikelId)
{
    anfrage(index).artikelid = artikelId;
}

// Without this call an entry made by addAnfrage or a setter keeps the quantity 0, which toXml
// writes out like any other; the one piece assumed in fromXml applies only to a missing attribute.
void PelmoraArtikelAnfrage::setMenge(int index, const Menge &menge)
{
    anfrage(index).menge = menge;
}

void PelmoraArtikelAnfrage::setForceOnlineCheck(int index, bool check)
{
    anfrage(index).forceonlinecheck = check;
}

void PelmoraArtikelAnfrage::setErsatzartikelSuche(int index, bool suche)
{
    anfrage(index).ersatzartikelsuche = suche;
}

void PelmoraArtikelAnfrage::setFahrzeugdaten(int index, bool fahrzeugdaten)
{
    anfrage(index).fahrzeugdaten = fahrzeugdaten;
}

QDomElement PelmoraArtikelAnfrage::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    Q_UNUSED(client)
    Q_UNUSED(version)
    QDomElement root = createXmlElement(document, XmlElement::Artikelanfragen);
    setXmlAttributWennPositiv(root, XmlAttribute::Maxhersteller, m_maxHersteller);
    setXmlAttributWennNichtLeer(root, XmlAttribute::Sprache, m_sprache);

    // QMap iterates by ascending key, so the elements come out in index order whatever the order
    // of insertion.
    for (auto it = m_anfragen.cbegin(); it != m_anfragen.cend(); ++it) {
        const Anfrage &anfrage = it.value();
        QDomElement element = createXmlElement(document, XmlElement::Artikelanfrage);
        // Written without a condition, because 0 is a usable index and the answer is matched by
        // this number.
        setXmlAttribut(element, XmlAttribute::Id, it.key());
        setXmlAttributWennNichtLeer(element, XmlAttribute::Suchmuster, anfrage.suchmuster);
        setXmlAttribut(element, XmlAttribute::Suchtyp, suchTypToKey(anfrage.suchtyp));
        setXmlAttributWennNichtLeer(element, XmlAttribute::Eancode, anfrage.eancode);
        setXmlAttributWennNichtLeer(element, XmlAttribute::Lieferantnummer, anfrage.lieferantnummer);
        setXmlAttributWennNichtLeer(element, XmlAttribute::Hersteller, anfrage.hersteller);
        setXmlAttributWennPositiv(element, XmlAttribute::Herstellerid, anfrage.herstellerid);
        setXmlAttributWennPositiv(element, XmlAttribute::Einspeiserid, anfrage.einspeiserid);
        // The server takes the number alone; the unit is the article's.
        setXmlAttribut(element, XmlAttribute::Menge, preisToXml(anfrage.menge));
        setXmlAttributWennPositiv(element, XmlAttribute::Artikelid, anfrage.artikelid);
        setXmlFlag(element, XmlAttribute::Forceonlinecheck, anfrage.forceonlinecheck);
        setXmlFlag(element, XmlAttribute::Ersatzartikelsuche, anfrage.ersatzartikelsuche);
        setXmlAttributWennPositiv(element, XmlAttribute::Tecdocbaugruppenid, anfrage.tecdocbaugruppenid);
        // Only a valid vehicle id has a text worth sending; otherwise the attribute is left out.
        if (anfrage.tecdocfahrzeugid.isValid())
            setXmlAttribut(element, XmlAttribute::Tecdocfahrzeugid, anfrage.tecdocfahrzeugid.toString());
        setXmlAttributWennPositiv(element, XmlAttribute::Tecdocmotorid, anfrage.tecdocmotorid);
        setXmlFlag(element, XmlAttribute::Fahrzeugdaten, anfrage.fahrzeugdaten);
        root.appendChild(element);
    }
    // Without queries this is the bare root element, not a null one.
    return root;
}

bool PelmoraArtikelAnfrage::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    if (!isXmlElement(element, XmlElement::Artikelanfragen))
        return false;

    const int maxHersteller = xmlInt(element, XmlAttribute::Maxhersteller);
    // A negative number is ignored and the earlier limit stays, whereas the language below is
    // replaced on each successful read.
    if (maxHersteller >= 0)
        m_maxHersteller = maxHersteller;
    m_sprache = Sprache::toAlpha3(xmlAttribut(element, XmlAttribute::Sprache));

    // elementsByTagName finds descendants at any depth, in document order, which is why the first
    // element of an index wins.
    const QDomNodeList liste = element.elementsByTagName(elementName(XmlElement::Artikelanfrage));
    for (int i = 0; i < liste.size(); ++i) {
        const QDomElement eintrag = liste.at(i).toElement();
        const int index = xmlInt(eintrag, XmlAttribute::Id);
        const int suchtyp = hasXmlAttribut(eintrag, XmlAttribute::Suchtyp)
                                ? suchTypFromKey(xmlAttribut(eintrag, XmlAttribute::Suchtyp))
                                : int(Exaktsuche);
        // Covers entries held before the call as well as repeats within the document: of two
        // elements with id 3 the second is dropped here.
        if (m_anfragen.contains(index))
            continue;

        Anfrage neu;
        neu.suchtyp = suchtyp;
        neu.suchmuster = xmlAttribut(eintrag, XmlAttribute::Suchmuster).trimmed();
        neu.eancode = xmlAttribut(eintrag, XmlAttribute::Eancode);
        neu.lieferantnummer = xmlAttribut(eintrag, XmlAttribute::Lieferantnummer);
        neu.hersteller = xmlAttribut(eintrag, XmlAttribute::Hersteller);
        neu.herstellerid = xmlInt(eintrag, XmlAttribute::Herstellerid);
        neu.einspeiserid = xmlInt(eintrag, XmlAttribute::Einspeiserid);
        neu.artikelid = xmlInt(eintrag, XmlAttribute::Artikelid);
        neu.tecdocbaugruppenid = xmlInt(eintrag, XmlAttribute::Tecdocbaugruppenid);
        neu.tecdocmotorid = xmlInt(eintrag, XmlAttribute::Tecdocmotorid);
        // A query without quantity asks for one piece.
        const QString menge = hasXmlAttribut(eintrag, XmlAttribute::Menge) ? xmlAttribut(eintrag, XmlAttribute::Menge)
                                                                            : QStringLiteral("1");
        // The attribute holds no unit, so pieces are supplied for it.
        neu.menge = mengeFromXml(menge, Menge::Stueck);
        neu.forceonlinecheck = xmlBool(eintrag, XmlAttribute::Forceonlinecheck);
        neu.ersatzartikelsuche = xmlBool(eintrag, XmlAttribute::Ersatzartikelsuche);
        neu.fahrzeugdaten = xmlBool(eintrag, XmlAttribute::Fahrzeugdaten);
        neu.tecdocfahrzeugid =
            TecDocFahrzeug::FahrzeugID::fromString(xmlAttribut(eintrag, XmlAttribute::Tecdocfahrzeugid));
        // The entry goes into the map only once it is filled, so no half-read query is ever
        // stored.
        m_anfragen.insert(index, neu);
    }
    return true;
}

QString PelmoraArtikelAnfrage::getAnliegen() const
{
    if (m_anfragen.isEmpty())
        return QString();
    // After this and the check for empty exactly one entry is left, which first() below relies on.
    if (m_anfragen.size() > 1)
        return tr("Die Angaben zu %1 Artikeln werden abgefragt").arg(m_anfragen.size());
    const Anfrage &anfrage = m_anfragen.first();
    // Also folds blanks inside the pattern, for display only: "OC  90" with two blanks is shown
    // with one, while the stored pattern keeps both.
    const QString muster = anfrage.suchmuster.simplified();
    if (muster.isEmpty())
        return tr("Die Angaben zu einem Artikel werden abgefragt");
    // Asked after the test for an empty pattern, so that neither text below quotes an empty
    // article number.
    if (anfrage.ersatzartikelsuche)
        return tr("Ersatzartikel zu „%1“ werden gesucht").arg(muster);
    return tr("Artikel „%1“ wird gesucht").arg(muster);
}
