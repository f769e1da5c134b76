/*
 * Turns the baskets of several catalogue systems into ExternerWarenkorbArtikel lines: records with
 * fixed columns, lines separated by semicolons, and XML documents. TecDocSatzLeser keeps state
 * between records, since a vehicle record applies to the articles after it and price, EAN and text
 * records complete the item added last; its records must therefore arrive in their order. The
 * other line readers treat each line alone, and the XML readers go through the document once per
 * element name. All of them add to the list they are given and do not clear it.
 */
#include "client/catalogues/externewarenkorbformate.h"

#include "utils/tzhtml.h"
#include "utils/tztexts.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QStringList>

namespace ExterneWarenkorbFormate {

namespace {

// Characters from position von to bis, both included; what lies beyond the
// end of a short line is simply missing.
QString feld(const QString &zeile, int von, int bis)
{
    // Positions count from 0: 3 to 6 gives mid(3, 4), the four characters after the first three.
    return zeile.mid(von, bis - von + 1);
}

QString feldTrim(const QString &zeile, int von, int bis)
{
    return feld(zeile, von, bis).trimmed();
}

int feldZahl(const QString &zeile, int von, int bis)
{
    // An empty field and one that is no whole number both give 0.
    return feldTrim(zeile, von, bis).toInt();
}

// Work values in the TecDoc records are tenths of a unit; an empty field is
// none, a field that is no whole number of them reads as no quantity.
Menge zehntelArbeitswert(const QString &text)
{
    // A blank field passes as valid and becomes "0" below, a quantity of zero; only a text that
    // fails as a whole number gives the invalid quantity.
    bool ok = text.trimmed().isEmpty();
    if (!ok)
        text.trimmed().toLongLong(&ok);
    if (!ok)
        return Menge(QString(), Menge::Arbeitswert);
    // The appended zero turns tenths into hundredths: "15" becomes "150", which is 1.50 units.
    Menge menge = Menge::fromCentString(text.trimmed() + QLatin1Char('0'), Menge::Arbeitswert);
    menge.runden(2);
    return menge;
}

QString kindText(const QDomElement &element, const QString &name)
{
    // Looks at direct children only. A missing child gives an empty text, so the XML readers need
    // no check of their own, even when the parent element is missing too.
    return element.firstChildElement(name).text();
}

template <typename Funktion>
void jedesElement(const QDomDocument &dokument, const QString &name, Funktion funktion)
{
    // Finds the elements at any depth, in document order, so the readers do not depend on the
    // elements wrapped around them.
    const QDomNodeList liste = dokument.elementsByTagName(name);
    for (int i = 0; i < liste.count(); ++i)
        funktion(liste.at(i).toElement());
}

void leseRepDocArbeit(const QDomDocument &dokument, const QString &name, ExternerWarenkorbArtikelListe &artikel)
{
    jedesElement(dokument, name, [&artikel](const QDomElement &e) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArbeitswert);
        a.beschreibung = kindText(e, QStringLiteral("Text"));
        a.artikelnummer = kindText(e, QStringLiteral("RepairTimeNo"));
        a.setMenge(kindText(e, QStringLiteral("Amount")), Menge::Arbeitswert);
        artikel.append(a);
    });
}

} // namespace

TecDocSatzLeser::TecDocSatzLeser(ExternerWarenkorbArtikelListe &artikel, int version, bool reverse)
    : m_artikel(artikel), m_version(version), m_reverse(reverse)
{
}

// Only the end of the file name counts, in upper or lower case. The reader itself tells just 0
// from 1 and above, which have their columns in different places.
int TecDocSatzLeser::getVersion(const QString &dateiName)
{
    if (dateiName.endsWith(QLatin1String("3.TXT"), Qt::CaseInsensitive))
        return 1;
    if (dateiName.endsWith(QLatin1String("4.TXT"), Qt::CaseInsensitive))
        return 2;
    if (dateiName.endsWith(QLatin1String("5.TXT"), Qt::CaseInsensitive))
        return 3;
    return 0;
}

// The item added last, which a following detail record completes: with m_reverse new items go to
// the front, so after A and B the list is B, A and the first one is meant. Null while the list is
// empty. The pointer goes into the list, so it must not be kept across fuegeEin.
ExternerWarenkorbArtikel *TecDocSatzLeser::ziel()
{
    if (m_artikel.isEmpty())
        return nullptr;
    return m_reverse ? &m_artikel.first() : &m_artikel.last();
}

void TecDocSatzLeser::fuegeEin(const ExternerWarenkorbArtikel &artikel)
{
    if (m_reverse)
        m_artikel.prepend(artikel);
    else
        m_artikel.append(artikel);
}

void TecDocSatzLeser::lese(const QString &zeile)
{
    bool istZahl = false;
    // The record type stands behind a three-digit prefix, as in "0011200". Lines that have no
    // number there, blank ones among them, are skipped.
    const int satzArt = feldTrim(zeile, 3, 6).toInt(&istZahl);
    if (!istZahl)
        return;

    switch (satzArt) {
    case 1120:
        // Kept for the articles that follow, until the next record of this type replaces it;
        // articles read before it stay without a vehicle.
        m_fahrzeug = Tz::capitalizeName(feld(zeile, 16, 75).simplified(),
                                        {QStringLiteral("VW"), QStringLiteral("BMW"), QStringLiteral("TDI"),
                                         QStringLiteral("TSI")});
        break;
    case 1200: {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.artikelnummer = feldTrim(zeile, 10, 31);
        a.hersteller = feldTrim(zeile, 32, 41);
        a.beschreibung = feldTrim(zeile, 42, 101);
        if (m_version >= 1) {
            a.einspeiserId = feldZahl(zeile, 184, 187);
            // In the layout that baueTecDocDatei writes, the quantity fills 204 to 211 in
            // hundredths, and these six places hold its whole units: from "00000200" comes
            // "000002".
            a.setMenge(feldTrim(zeile, 204, 209));
            a.haendlernummer = feldTrim(zeile, 212, 233);
        } else {
            a.einspeiserId = feldZahl(zeile, 124, 127);
            a.setMenge(feldTrim(zeile, 135, 138));
        }
        if (!m_fahrzeug.isEmpty())
            a.fahrzeug = m_fahrzeug;
        fuegeEin(a);
        break;
    }
    case 1201: {
        // A price belongs to the item before it; without one there is nothing to put it on, and
        // the record is dropped.
        ExternerWarenkorbArtikel *a = ziel();
        if (!a)
            return;
        const Preis betrag = Preis::fromCentString(m_version >= 1 ? feldTrim(zeile, 47, 56) : feldTrim(zeile, 28, 37));
        const int preisArt = feldZahl(zeile, 38, 40);
        // The EK mark is tested before the price type, so a marked record sets the purchase price
        // even if its type is 2 or 3. Version 0 is not checked for the mark and fills only list
        // price and deposit. A record that fits no case leaves the prices as they are.
        if (m_version >= 1 && feld(zeile, 77, 78) == QLatin1String("EK"))
            a->einkaufspreis = betrag;
        else if (preisArt == 2)
            a->listenpreis = betrag;
        else if (preisArt == 3)
            a->pfand = betrag;
        break;
    }
    case 1209:
        if (ExternerWarenkorbArtikel *a = ziel())
            a->ean = feld(zeile, 10, 22);
        break;
    case 1350: {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArbeitswert);
        a.artikelnummer = feldTrim(zeile, 10, 19);
        a.beschreibung = feldTrim(zeile, 20, 79);
        // The value is read separately because the field counts tenths: "00015" means 1.5 units,
        // where the overload taking only text and unit would not know of the tenths. The text is
        // still kept as it came.
        a.setMenge(feld(zeile, 80, 84), zehntelArbeitswert(feld(zeile, 80, 84)));
        fuegeEin(a);
        break;
    }
    case 1450: {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArbeitswert);
        a.artikelnummer = feldTrim(zeile, 10, 19);
        a.beschreibung = feldTrim(zeile, 22, 101);
        a.setMenge(feld(zeile, 102, 106), zehntelArbeitswert(feld(zeile, 102, 106)));
        const QString kennung = feldTrim(zeile, 107, 108);
        // The mark goes in front of the description, so that "AB" and "Text" give "AB: Text";
        // without a mark no colon is added.
        if (!kennung.isEmpty())
            a.beschreibung = kennung + QStringLiteral(": ") + a.beschreibung;
        fuegeEin(a);
        break;
    }
    case 1451:
        // Text lines are appended even with m_reverse: the items change their order, the lines
        // within an item do not.
        if (ExternerWarenkorbArtikel *a = ziel())
            a->textzeilen.append(feld(zeile, 25, 104).simplified());
        break;
    // Other record types are passed over, such as the opening record of the export, whose places 3
    // to 6 read 1000.
    default:
        break;
    }
}

void leseCentroZeile(const QString &zeile, ExternerWarenkorbArtikelListe &artikel)
{
    // The exact length alone tells an article (289) from a work item (273), and a line of another
    // length is ignored. The caller has to remove the line break first, since one character left
    // over would make the line unknown.
    if (zeile.size() == 289) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.haendlernummer = feldTrim(zeile, 10, 19);
        a.beschreibung = feldTrim(zeile, 20, 59);
        a.artikelnummer = feldTrim(zeile, 60, 81);
        a.hersteller = feldTrim(zeile, 104, 108);
        a.listenpreis = Preis::fromCentString(feldTrim(zeile, 109, 117));
        a.setMenge(feldTrim(zeile, 256, 258));
        a.ean = feldTrim(zeile, 260, 272);
        artikel.append(a);
    } else if (zeile.size() == 273) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArbeitswert);
        a.setMenge(feldTrim(zeile, 20, 22), Menge::Arbeitswert);
        a.beschreibung = feldTrim(zeile, 28, 59) + feldTrim(zeile, 118, 255);
        artikel.append(a);
    }
}

void leseScaniaZeile(const QString &zeile, ExternerWarenkorbArtikelListe &artikel)
{
    const QString getrimmt = zeile.trimmed();
    // Empty parts are kept because the fields are found by their position: "<PART>;;X;;2;Y;" gives
    // seven fields, with number X at 2, quantity 2 at 4 and description Y at 5. Dropping the empty
    // ones would shift everything after them.
    const QStringList felder = getrimmt.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (felder.size() < 7)
        return;
    if (felder.at(0) == QLatin1String("<PART>")) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.artikelnummer = felder.at(2).simplified();
        a.haendlernummer = a.artikelnummer;
        a.beschreibung = felder.at(5).simplified();
        a.hersteller = QStringLiteral("Scania");
        a.setMenge(felder.at(4).simplified());
        artikel.append(a);
    } else if (getrimmt.startsWith(QLatin1String("<TIME>"))) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArbeitswert);
        a.beschreibung = felder.at(2).simplified();
        a.artikelnummer = felder.at(3).simplified();
        a.setMenge(felder.at(4).simplified(), Menge::Arbeitswert);
        artikel.append(a);
    }
}

// The list gets all articles first, then the repair times, then the custom ones, whatever their
// order in the document. Prices are read from the text as amounts, not as hundredths like those of
// the fixed-width records.
void leseRepDoc(const QDomDocument &dokument, ExternerWarenkorbArtikelListe &artikel)
{
    jedesElement(dokument, QStringLiteral("Article"), [&artikel](const QDomElement &e) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.beschreibung = kindText(e, QStringLiteral("Text"));
        a.hersteller = kindText(e, QStringLiteral("ArticleHLK"));
        a.artikelnummer = kindText(e, QStringLiteral("ArticleNumber"));
        a.setMenge(kindText(e, QStringLiteral("Amount")));
        // Of several EANs only the first is taken.
        a.ean = kindText(e.firstChildElement(QStringLiteral("EANs")), QStringLiteral("EAN"));
        a.einkaufspreis = Preis(kindText(e, QStringLiteral("NetUnitPrice")));
        a.listenpreis = Preis(kindText(e, QStringLiteral("OriginalNetUnitPrice")));
        artikel.append(a);
    });
    leseRepDocArbeit(dokument, QStringLiteral("RepairTime"), artikel);
    leseRepDocArbeit(dokument, QStringLiteral("CustomRepairTime"), artikel);
}

void leseAutoteilepilot(const QDomDocument &dokument, ExternerWarenkorbArtikelListe &artikel)
{
    jedesElement(dokument, QStringLiteral("Article"), [&artikel](const QDomElement &e) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.beschreibung = kindText(e, QStringLiteral("Description"));
        a.hersteller = kindText(e, QStringLiteral("ManufacturerDesignation"));
        a.artikelnummer = kindText(e, QStringLiteral("ManufacturerArticleNo"));
        a.setMenge(kindText(e, QStringLiteral("Quantity")));
        a.einkaufspreis = Preis(kindText(e, QStringLiteral("UnitPurchasePrice")));
        a.listenpreis = Preis(kindText(e, QStringLiteral("RecommendedRetailPrice")));
        artikel.append(a);
    });
}

void leseArmin(const QDomDocument &dokument, ExternerWarenkorbArtikelListe &artikel)
{
    jedesElement(dokument, QStringLiteral("Part"), [&artikel](const QDomElement &e) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
        a.beschreibung = kindText(e, QStringLiteral("Description"));
        const QDomElement hersteller = e.firstChildElement(QStringLiteral("Producer"));
        // A missing or unreadable number gives 0, which the CSV export writes as an empty field.
        a.einspeiserId = kindText(hersteller, QStringLiteral("Number")).trimmed().toInt();
        a.hersteller = kindText(hersteller, QStringLiteral("Name"));
        a.artikelnummer = kindText(e.firstChildElement(QStringLiteral("ArticleNumber")), QStringLiteral("Full"));
        a.ean = kindText(e, QStringLiteral("EAN"));
        a.setMenge(kindText(e, QStringLiteral("Quantity")));
        const QDomElement preis = e.firstChildElement(QStringLiteral("Price"));
        a.einkaufspreis = Preis(kindText(preis, QStringLiteral("Purchase")));
        a.listenpreis = Preis(kindText(preis, QStringLiteral("Sale")));
        artikel.append(a);
    });
    // Works come after all parts in the list and have no article number.
    jedesElement(dokument, QStringLiteral("Work"), [&artikel](const QDomElement &e) {
        ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArbeitswert);
        a.beschreibung = kindText(e, QStringLiteral("Description"));
        a.setMenge(kindText(e, QStringLiteral("Time")), Menge::Arbeitswert);
        artikel.append(a);
    });
}

QString leseTecCatOnlineAntwort(const QByteArray &antwort, ExternerWarenkorbArtikelListe &artikel, bool reverse)
{
    TecDocSatzLeser tecDoc(artikel, 1, reverse);
    const QList<QByteArray> zeilen = antwort.split('\n');
    // The first line of the answer is not read as a record, so an answer of a single line adds
    // nothing.
    for (int i = 1; i < zeilen.size(); ++i) {
        // Latin-1 makes exactly one character of each byte, which keeps the column positions of
        // the records right.
        QString zeile = QString::fromLatin1(zeilen.at(i));
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        tecDoc.lese(zeile);
    }
    return tecDoc.getFahrzeug();
}

bool leseArminAntwort(QByteArray antwort, ExternerWarenkorbArtikelListe &artikel, QString &fehlerText)
{
    // Done before parsing, because the parser goes by the encoding the XML declaration names. The
    // answer is taken by value, so the caller's bytes stay unchanged.
    antwort.replace(QByteArrayLiteral("utf-16"), QByteArrayLiteral("utf-8"));
    QDomDocument dokument;
    // On failure the list is left as it was. Success only means that the XML could be loaded; a
    // document without parts and works adds no lines.
    if (!Tz::loadXml(dokument, antwort, fehlerText, 0))
        return false;
    leseArmin(dokument, artikel);
    return true;
}

} // namespace ExterneWarenkorbFormate
