/*
 * Sets the quantity of a basket line and converts the line to a JSON object and back. toJson and
 * fromJson mirror each other key by key, so a field added or renamed in one has to follow in the
 * other, or it is lost on the way. Amounts leave through betrag as texts of hundredths; prices
 * come back through preis, while the quantity is rebuilt in fromJson itself because it also needs
 * its unit.
 */
#include "client/catalogues/externerwarenkorbartikel.h"

#include <QJsonArray>

namespace {

// Amounts are kept as hundredths, so that nothing depends on number texts
// of a locale; an invalid amount is kept as null.
QJsonValue betrag(const TzZahl &zahl)
{
    return zahl.isValid() ? QJsonValue(zahl.toCentString()) : QJsonValue();
}

// The way back from betrag: both null and a missing key are no string and give an invalid price,
// so an unknown price does not turn into a price of zero.
Preis preis(const QJsonValue &wert)
{
    if (!wert.isString())
        return Preis(QStringLiteral("ungültig")); // a text that is no number: invalid
    return Preis::fromCentString(wert.toString());
}

} // namespace

void ExternerWarenkorbArtikel::setMenge(const QString &text)
{
    setMenge(text, Menge(text));
}

void ExternerWarenkorbArtikel::setMenge(const QString &text, Menge::Einheit einheit)
{
    setMenge(text, Menge(text, einheit));
}

// Both other overloads end here, so text and value are set together. The value is stored as handed
// over, which lets a caller pass one that the text alone would not give, such as tenths.
void ExternerWarenkorbArtikel::setMenge(const QString &text, const Menge &gelesen)
{
    mengeText = text.trimmed();
    menge = gelesen;
}

QJsonObject ExternerWarenkorbArtikel::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("typ"), typ);
    o.insert(QStringLiteral("artikelnummer"), artikelnummer);
    o.insert(QStringLiteral("beschreibung"), beschreibung);
    o.insert(QStringLiteral("menge"), betrag(menge));
    // The text of hundredths carries no unit, so the unit is kept beside it, as the number of its
    // enumerator: renumbering Menge::Einheit would change the meaning of baskets already stored.
    o.insert(QStringLiteral("einheit"), static_cast<int>(menge.getEinheit()));
    o.insert(QStringLiteral("mengetext"), mengeText);
    o.insert(QStringLiteral("haendlernummer"), haendlernummer);
    o.insert(QStringLiteral("ean"), ean);
    o.insert(QStringLiteral("hersteller"), hersteller);
    o.insert(QStringLiteral("einspeiserid"), einspeiserId);
    o.insert(QStringLiteral("listenpreis"), betrag(listenpreis));
    o.insert(QStringLiteral("pfand"), betrag(pfand));
    o.insert(QStringLiteral("einkaufspreis"), betrag(einkaufspreis));
    o.insert(QStringLiteral("textzeilen"), QJsonArray::fromStringList(textzeilen));
    o.insert(QStringLiteral("fahrzeug"), fahrzeug);
    return o;
}

ExternerWarenkorbArtikel ExternerWarenkorbArtikel::fromJson(const QJsonObject &o)
{
    // A missing type reads as 0, which is TypArtikel.
    ExternerWarenkorbArtikel a(o.value(QStringLiteral("typ")).toInt());
    a.artikelnummer = o.value(QStringLiteral("artikelnummer")).toString();
    a.beschreibung = o.value(QStringLiteral("beschreibung")).toString();
    const auto einheit = static_cast<Menge::Einheit>(o.value(QStringLiteral("einheit")).toInt());
    const QJsonValue menge = o.value(QStringLiteral("menge"));
    // A text without digits gives the invalid quantity.
    a.menge = menge.isString() ? Menge::fromCentString(menge.toString(), einheit) : Menge(QString(), einheit);
    // A copy kept before the text travelled with the line: its valid
    // quantity is what the source wrote.
    a.mengeText = o.contains(QStringLiteral("mengetext")) ? o.value(QStringLiteral("mengetext")).toString()
                  : a.menge.isValid()                     ? a.menge.toPunktString(-1)
                                                          : QString();
    a.haendlernummer = o.value(QStringLiteral("haendlernummer")).toString();
    a.ean = o.value(QStringLiteral("ean")).toString();
    a.hersteller = o.value(QStringLiteral("hersteller")).toString();
    a.einspeiserId = o.value(QStringLiteral("einspeiserid")).toInt();
    a.listenpreis = preis(o.value(QStringLiteral("listenpreis")));
    a.pfand = preis(o.value(QStringLiteral("pfand")));
    a.einkaufspreis = preis(o.value(QStringLiteral("einkaufspreis")));
    for (const QJsonValue &zeile : o.value(QStringLiteral("textzeilen")).toArray())
        a.textzeilen.append(zeile.toString());
    a.fahrzeug = o.value(QStringLiteral("fahrzeug")).toString();
    return a;
}
