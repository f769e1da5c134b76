/*
 * Converts a CSV import set-up between its XML document and the members of CSVImportFormat. The
 * constructor builds the data filter on the caller's attributes, loads the stored chains into it
 * and then asks it for its ids, which decide which stored columns are kept. toXml writes the same
 * names the constructor reads, so both directions must change together. Missing or unreadable
 * numbers fall back to defaults and raise no error.
 */
#include "utils/import/csvimportformat.h"

#include "utils/tzcodecs.h"
#include "utils/tzhtml.h"

#include <QDomElement>
#include <QJsonDocument>
#include <QSet>

namespace {

// A missing attribute and a text that is no integer both give the default: "abc" with default -1
// yields -1.
int leseZahl(const QDomElement &element, const QString &name, int standard)
{
    if (!element.hasAttribute(name))
        return standard;
    bool ok = false;
    const int wert = element.attribute(name).toInt(&ok);
    return ok ? wert : standard;
}

// The filter JSON as Base64 text, or as Qt's old binary JSON written as
// hexadecimal byte pairs (each byte plus 128) by earlier versions.
QJsonDocument leseFilterJson(const QString &text)
{
    QJsonDocument dokument = Tz::jsonFromBase64(text);
    if (!dokument.isNull())
        return dokument;
    const QByteArray binaer = Tz::hexOffsetToByteArray(text);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QJsonDocument::fromBinaryData(binaer, QJsonDocument::Validate);
    QT_WARNING_POP
}

// A null list node has no children and gives an empty list. Children that are no elements, such as
// XML comments, turn into null elements without attributes; their column becomes -1 and they are
// dropped.
CSVImportFormat::SpaltenListe leseSpalten(const QDomNode &liste, const DatenFilter &filter,
                                           const QSet<int> &gueltigeIds)
{
    CSVImportFormat::SpaltenListe spalten;
    for (QDomNode knoten = liste.firstChild(); !knoten.isNull(); knoten = knoten.nextSibling()) {
        const QDomElement item = knoten.toElement();
        const int spalte = leseZahl(item, QStringLiteral("spalte"), -1);
        int id = leseZahl(item, QStringLiteral("id"), -1);
        // A key the filter knows wins over the stored number: an item with id 12 whose key now
        // belongs to id 15 is read as 15. A negative result keeps the number.
        const int idAusKey = filter.getAttributId(item.attribute(QStringLiteral("id_key")));
        if (idAusKey >= 0)
            id = idAusKey;
        if (spalte >= 0 && gueltigeIds.contains(id))
            spalten.append(qMakePair(spalte, id));
    }
    return spalten;
}

// Writes the key beside the id so that leseSpalten can find the attribute by either; without a
// filter there is only the id.
QDomElement schreibeSpalten(QDomDocument &dokument, const QString &name, const CSVImportFormat::SpaltenListe &spalten,
                            const DatenFilter *filter)
{
    QDomElement liste = dokument.createElement(name);
    for (const auto &paar : spalten) {
        QDomElement item = dokument.createElement(QStringLiteral("item"));
        item.setAttribute(QStringLiteral("spalte"), QString::number(paar.first));
        item.setAttribute(QStringLiteral("id"), QString::number(paar.second));
        if (filter)
            item.setAttribute(QStringLiteral("id_key"), filter->getAttributKey(paar.second));
        liste.appendChild(item);
    }
    return liste;
}

} // namespace

CSVImportFormat::CSVImportFormat(const QDomDocument &dokument, const QList<ImportAttribut> &attribute)
    : datenFilter(new DatenFilter(attribute))
{
    const QDomElement wurzel = dokument.documentElement();
    kontext = wurzel.attribute(QStringLiteral("kontext"));
    ersteDatei = wurzel.attribute(QStringLiteral("erste_datei"));
    const QString trennText = wurzel.attribute(QStringLiteral("trennzeichen"), QStringLiteral(";"));
    trenner = trennText.size() == 1 ? trennText.at(0) : QLatin1Char(';');
    zeichensatzName = wurzel.attribute(QStringLiteral("zeichensatz"));
    const QString begrenzerText = wurzel.attribute(QStringLiteral("begrenzungszeichen"), QStringLiteral("\""));
    // An empty attribute means no quote at all, while a missing one means the double quote.
    begrenzer = begrenzerText.isEmpty() ? QChar() : begrenzerText.at(0);
    // A missing attribute skips one record, an unreadable one skips none.
    startZeile = wurzel.hasAttribute(QStringLiteral("startzeile")) ? leseZahl(wurzel, QStringLiteral("startzeile"), 0)
                                                                    : 1;

    if (wurzel.hasAttribute(QStringLiteral("datenfilter")))
        datenFilter->fromJson(leseFilterJson(wurzel.attribute(QStringLiteral("datenfilter"))));

    const QSet<int> gueltigeIds = datenFilter->getAttributIds();
    // The first list is taken by its position, whatever its name, so toXml must append it before
    // any other child. The second is searched by name among the siblings after it.
    const QDomNode liste = wurzel.firstChild();
    spaltenListe = leseSpalten(liste, *datenFilter, gueltigeIds);

    if (wurzel.hasAttribute(QStringLiteral("zweite_datei"))) {
        zweiteDatei = wurzel.attribute(QStringLiteral("zweite_datei"));
        const QDomElement rechts = liste.nextSiblingElement(QStringLiteral("spaltenliste_rechts"));
        spaltenListeRechts = leseSpalten(rechts, *datenFilter, gueltigeIds);
    }
}

// QString(QChar()) would be a text of one null character, which XML cannot hold.
QString CSVImportFormat::zeichenText(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

QDomDocument CSVImportFormat::toXml() const
{
    QDomDocument dokument;
    QDomElement wurzel = dokument.createElement(QStringLiteral("csvimport"));
    wurzel.setAttribute(QStringLiteral("kontext"), kontext);
    wurzel.setAttribute(QStringLiteral("erste_datei"), ersteDatei);
    wurzel.setAttribute(QStringLiteral("zeichensatz"), zeichensatzName);
    wurzel.setAttribute(QStringLiteral("trennzeichen"), zeichenText(trenner));
    wurzel.setAttribute(QStringLiteral("begrenzungszeichen"), zeichenText(begrenzer));
    wurzel.setAttribute(QStringLiteral("startzeile"), QString::number(startZeile));

    const DatenFilter *filter = datenFilter.isNull() ? nullptr : datenFilter.data();
    if (filter)
        wurzel.setAttribute(QStringLiteral("datenfilter"), Tz::jsonToBase64(filter->toJson()));

    wurzel.appendChild(schreibeSpalten(dokument, QStringLiteral("spaltenliste"), spaltenListe, filter));
    // Columns of the second file are stored only together with its name.
    if (!zweiteDatei.isEmpty()) {
        wurzel.setAttribute(QStringLiteral("zweite_datei"), zweiteDatei);
        wurzel.appendChild(schreibeSpalten(dokument, QStringLiteral("spaltenliste_rechts"), spaltenListeRechts, filter));
    }
    dokument.appendChild(wurzel);
    return dokument;
}
