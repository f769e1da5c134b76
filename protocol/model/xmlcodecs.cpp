/*
 * Converts protocol attribute texts to amounts, rates, weights, dates and flags and back, and
 * reaches attributes and elements of a QDom tree by vocabulary entry. The readers of amounts,
 * rates, quantities, whole numbers and flags try the plain form of a text by hand first and leave
 * other texts to a general parser. The checked readers fetch the text, parse it and pass value and
 * text together to a check that writes into the caller's fehler. No state is kept here between
 * calls, so one empty string handed through a run of reads ends up naming the first bad figure.
 */
#include "protocol/model/xmlcodecs.h"

#include "utils/tzdates.h"
#include "utils/tznumbers.h"

#include <charconv>

namespace {

// Reads the plain wire form of a number ("-12,5", "7", "0,05") directly. The
// general parser tries several locales and strips currency marks, which is
// far slower; for texts of this form both give the same value. Anything else
// (blanks, signs, separators of other forms) is left to the general parser.
bool leseWireZahl(const QString &text, double &wert)
{
    const int laenge = text.size();
    // The limit keeps the text within puffer, which is filled index for index with the characters
    // of the text.
    if (laenge == 0 || laenge > 40)
        return false;
    char puffer[41];
    int i = 0;
    const QChar *zeichen = text.constData();
    if (zeichen[0] == QLatin1Char('-')) {
        puffer[0] = '-';
        i = 1;
    }
    int ziffernVorKomma = 0;
    int ziffernNachKomma = 0;
    bool komma = false;
    for (; i < laenge; ++i) {
        const ushort c = zeichen[i].unicode();
        if (c >= '0' && c <= '9') {
            puffer[i] = char(c);
            if (komma)
                ++ziffernNachKomma;
            else
                ++ziffernVorKomma;
        } else if (c == ',' && !komma) {
            komma = true;
            // from_chars takes only the point as decimal separator, whatever the locale, so
            // "-12,5" is parsed as "-12.5".
            puffer[i] = '.';
        } else {
            return false;
        }
    }
    // A comma needs digits on both sides, so ",5" and "5," go to the general parser, as does a
    // lone "-".
    if (ziffernVorKomma == 0 || (komma && ziffernNachKomma == 0))
        return false;
    // The end is passed explicitly because puffer has no terminating zero.
    const auto ergebnis = std::from_chars(puffer, puffer + laenge, wert);
    // The text counts only when all of it was consumed and the number fits a double.
    return ergebnis.ec == std::errc() && ergebnis.ptr == puffer + laenge;
}

} // namespace

Preis preisFromXml(const QString &text)
{
    double wert = 0.0;
    // A number that isImSinn rejects is not built from the double but read again from the text, so
    // the text constructor decides what becomes of it. The rate and quantity readers do the same.
    if (leseWireZahl(text, wert) && TzZahl::isImSinn(wert))
        return Preis(wert);
    return Preis(text);
}

Prozent prozentFromXml(const QString &text)
{
    double wert = 0.0;
    if (leseWireZahl(text, wert) && TzZahl::isImSinn(wert))
        return Prozent(wert);
    return Prozent(text);
}

MehrwertSteuer mwstFromXml(const QString &text)
{
    return MehrwertSteuer(prozentFromXml(text));
}

Menge mengeFromXml(const QString &text, Menge::Einheit einheit)
{
    double wert = 0.0;
    if (leseWireZahl(text, wert) && TzZahl::isImSinn(wert))
        return Menge(wert, einheit);
    return Menge(text, einheit);
}

void pruefeXmlZahl(const TzZahl &zahl, bool negativErlaubt, XmlAttribute attribut, const QString &text,
                   QString &fehler)
{
    if (!fehler.isEmpty() || text.trimmed().isEmpty())
        return;
    // Both parts are filled in by a single arg call, so a text that itself contains "%1" is not
    // substituted again.
    if (!zahl.isValid() || (!negativErlaubt && zahl.isNegative()))
        fehler = QStringLiteral("%1=\"%2\"").arg(attributeName(attribut), text);
}

// The value is returned even when it has just been noted in fehler, so the caller has to look at
// fehler before using it.
Preis xmlPreisGeprueft(const QDomElement &element, XmlAttribute attribut, bool negativErlaubt, QString &fehler)
{
    const QString text = xmlAttribut(element, attribut);
    const Preis preis = preisFromXml(text);
    pruefeXmlZahl(preis, negativErlaubt, attribut, text, fehler);
    return preis;
}

Prozent xmlSatzGeprueft(const QDomElement &element, XmlAttribute attribut, bool negativErlaubt, QString &fehler)
{
    const QString text = xmlAttribut(element, attribut);
    const Prozent satz = prozentFromXml(text);
    pruefeXmlSatz(satz, negativErlaubt, attribut, text, fehler);
    return satz;
}

void pruefeXmlSatz(const Prozent &satz, bool negativErlaubt, XmlAttribute attribut, const QString &text,
                   QString &fehler)
{
    pruefeXmlZahl(satz, negativErlaubt, attribut, text, fehler);
    // With fehler still empty the general check has passed, so only the size is left to test.
    // Exactly 100 passes and 100,5 is noted; the absolute value catches -150 as well where
    // negative rates are allowed.
    if (fehler.isEmpty() && !text.trimmed().isEmpty() && qAbs(satz.toDouble()) > 100.0)
        fehler = QStringLiteral("%1=\"%2\"").arg(attributeName(attribut), text);
}

Gewicht gewichtFromXml(const QString &text)
{
    return Gewicht(text, Gewicht::Gramm);
}

int intFromXml(QStringView text)
{
    // Plain digits, as peers write ids, counts and minutes, are read here;
    // nine of them always fit. Signs, blanks and longer texts take the
    // general way.
    if (!text.isEmpty() && text.size() <= 9) {
        // "305" builds up as 3, 30, 305, and leading zeros add nothing: "007" gives 7.
        int wert = 0;
        for (const QChar zeichen : text) {
            const ushort c = zeichen.unicode();
            if (c < '0' || c > '9')
                return text.toInt(nullptr, 10);
            wert = wert * 10 + int(c - '0');
        }
        return wert;
    }
    // An empty text and a number beyond the int range both end up as 0 here.
    return text.toInt(nullptr, 10);
}

bool boolFromXml(QStringView text)
{
    // The flags peers write, "T" and "F", without the copy, trimming and
    // lower-casing of the general reading, which gives the same for them.
    if (text.isEmpty())
        return false;
    if (text.size() == 1 && (text.front() == QLatin1Char('T') || text.front() == QLatin1Char('F')))
        return text.front() == QLatin1Char('T');
    return Tz::stringToBool(text.toString());
}

QDate dateFromXml(const QString &text)
{
    return Tz::stringToDate(text);
}

Datum datumFromXml(const QString &text, int zeitDifferenz)
{
    const Datum datum(text.trimmed());
    // Without a difference the text stays unparsed until someone reads it.
    if (zeitDifferenz == 0)
        return datum;
    // Widened before the sign changes, as the negative of the smallest int does not fit an int.
    // With a peer 120 seconds ahead, its 10:02:00 becomes 10:00:00.
    return datum.addSekunden(-qint64(zeitDifferenz));
}

QString preisToXml(const TzZahl &wert)
{
    return wert.toString(QStringLiteral(","), -1);
}

QString preisToXmlFixed(const TzZahl &wert)
{
    return wert.toString(QStringLiteral(","), 2);
}

QString prozentToXml(const Prozent &prozent)
{
    return preisToXml(prozent);
}

QString gewichtToXml(const Gewicht &gewicht)
{
    return QString::number(gewicht.getGramm());
}

QString dateToXml(const QDate &datum)
{
    if (!datum.isValid())
        return QString();
    int jahr = 0;
    int monat = 0;
    int tag = 0;
    datum.getDate(&jahr, &monat, &tag);
    // Four-digit years written directly; QDate's formatter reads the format
    // each time, which counts in messages of many lines.
    if (jahr < 1000 || jahr > 9999)
        return datum.toString(QStringLiteral("yyyy-MM-dd"));
    // Each digit is cut out by division and remainder: for 2024 the third is 2024 / 10 % 10 = 202
    // % 10 = 2, and month 3 gives "0" and "3". A five-digit year would make the first figure
    // exceed 9 and yield no digit character, hence the range test before.
    const QChar text[10] = {QLatin1Char(char('0' + jahr / 1000)), QLatin1Char(char('0' + jahr / 100 % 10)),
                            QLatin1Char(char('0' + jahr / 10 % 10)), QLatin1Char(char('0' + jahr % 10)),
                            QLatin1Char('-'), QLatin1Char(char('0' + monat / 10)),
                            QLatin1Char(char('0' + monat % 10)), QLatin1Char('-'),
                            QLatin1Char(char('0' + tag / 10)), QLatin1Char(char('0' + tag % 10))};
    // The length is given because the array has no terminating zero.
    return QString(text, 10);
}

QDomElement createXmlElement(QDomDocument &document, XmlElement element)
{
    return document.createElement(elementName(element));
}

bool isXmlElement(const QDomElement &element, XmlElement name)
{
    return !element.isNull() && element.tagName() == elementName(name);
}

bool hasXmlAttribut(const QDomElement &element, XmlAttribute attribut)
{
    return element.hasAttribute(attributeName(attribut));
}

QString xmlAttribut(const QDomElement &element, XmlAttribute attribut)
{
    return element.attribute(attributeName(attribut));
}

int xmlInt(const QDomElement &element, XmlAttribute attribut)
{
    return intFromXml(xmlAttribut(element, attribut));
}

bool xmlBool(const QDomElement &element, XmlAttribute attribut)
{
    return boolFromXml(xmlAttribut(element, attribut));
}

QString xmlAttributOder(const QDomElement &element, XmlAttribute attribut, const QString &fehlend)
{
    return element.attribute(attributeName(attribut), fehlend);
}

QList<QDomElement> xmlElementeUnter(const QDomElement &element, XmlElement name)
{
    // Copied out because a QDomNodeList is live, while this list keeps its length when the caller
    // adds or removes elements. Its entries are still handles to the document's own nodes, so
    // changing one changes the document.
    QList<QDomElement> elemente;
    const QDomNodeList knoten = element.elementsByTagName(elementName(name));
    for (int i = 0; i < knoten.size(); ++i)
        elemente.append(knoten.at(i).toElement());
    return elemente;
}

void setXmlAttribut(QDomElement &element, XmlAttribute attribut, const QString &text)
{
    // A value the attribute already has is replaced.
    element.setAttribute(attributeName(attribut), text);
}

void setXmlAttribut(QDomElement &element, XmlAttribute attribut, int zahl)
{
    element.setAttribute(attributeName(attribut), zahl);
}

void setXmlFlag(QDomElement &element, XmlAttribute attribut, bool flag)
{
    element.setAttribute(attributeName(attribut), Tz::boolToString(flag));
}

void setXmlAttributWennNichtLeer(QDomElement &element, XmlAttribute attribut, const QString &text)
{
    // For an empty text nothing is removed either: an attribute already on the element stays.
    if (!text.isEmpty())
        setXmlAttribut(element, attribut, text);
}

void setXmlAttributWennPositiv(QDomElement &element, XmlAttribute attribut, int zahl)
{
    if (zahl > 0)
        setXmlAttribut(element, attribut, zahl);
}
