/*
 * Works out the base price of an article, such as the price per litre or kilogram, together with
 * that unit's name. A positive content with its own unit decides alone; otherwise the free text is
 * cleaned, cut into words and searched for a number next to a known unit, one unit group after
 * another. The price is then multiplied by the group's factor and divided by the content found.
 * Where nothing fits, the result is a zero price with an empty unit.
 */
#include "utils/tzal.h"

#include "utils/import/formel.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"

#include <QRegularExpression>

namespace {

// The factor is how many of the units named in worte make one einheit, for example 1000 for ml and
// l. The unit name is UTF-8 and is decoded in grundPreis.
struct EinheitenGruppe
{
    QStringList worte;
    double faktor;
    const char *einheit;
};

// Tried in this order; the first group that finds a content decides, so
// "500ml" is millilitres and never "500m" litres, and grams beat metres.
const QList<EinheitenGruppe> &getEinheitenGruppen()
{
    static const QList<EinheitenGruppe> gruppen = {
        { { QStringLiteral("ml") }, 1000, "l" },
        { { QStringLiteral("mg") }, 1000000, "kg" },
        { { QStringLiteral("l"), QStringLiteral("liter"), QStringLiteral("ltr"), QStringLiteral("ltr."),
            QStringLiteral("cdm"), QStringLiteral("dm³") },
          1, "l" },
        { { QStringLiteral("m²"), QStringLiteral("qm"), QStringLiteral("qmtr"), QStringLiteral("qmtr."),
            QStringLiteral("quadratmeter") },
          1, "m²" },
        { { QStringLiteral("dm²"), QStringLiteral("qdm"), QStringLiteral("qdmtr"), QStringLiteral("qdmtr."),
            QStringLiteral("quadratdezimeter") },
          100, "m²" },
        { { QStringLiteral("cm²"), QStringLiteral("qcm"), QStringLiteral("quadratzentimeter"),
            QStringLiteral("quadratcentimeter") },
          10000, "m²" },
        { { QStringLiteral("cm"), QStringLiteral("zentimeter"), QStringLiteral("centimeter") }, 100, "m" },
        { { QStringLiteral("mm"), QStringLiteral("millimeter") }, 1000, "m" },
        { { QStringLiteral("g"), QStringLiteral("gr"), QStringLiteral("gr."), QStringLiteral("gramm") }, 1000, "kg" },
        { { QStringLiteral("kg"), QStringLiteral("kilogramm") }, 1, "kg" },
        { { QStringLiteral("m³") }, 1, "m³" },
        { { QStringLiteral("ccm"), QStringLiteral("cm³") }, 1000000, "m³" },
        { { QStringLiteral("m"), QStringLiteral("meter"), QStringLiteral("mtr"), QStringLiteral("mtr.") }, 1, "m" },
        { { QStringLiteral("pce"), QStringLiteral("pce."), QStringLiteral("pcs"), QStringLiteral("pcs."),
            QStringLiteral("stk"), QStringLiteral("stk."), QStringLiteral("stück"), QStringLiteral("stueck") },
          1, "Einzelstück" },
    };
    return gruppen;
}

// A content number: a positive decimal ("2.5") or a pack product ("2x500").
// False when the text is neither; a product's value is returned as it is.
bool leseInhalt(const QString &text, double *wert)
{
    bool ok = false;
    const double zahl = text.toDouble(&ok);
    if (ok && zahl > 0) {
        *wert = zahl;
        return true;
    }
    static const QRegularExpression produkt(QStringLiteral("^[0-9]+[x\\*][0-9]+$"));
    if (!produkt.match(text).hasMatch())
        return false;
    QString formel = text;
    // The pattern has left only digits around one operator, so "2x500" reaches Formel as "2*500",
    // worth 1000.
    formel.replace(QLatin1Char('x'), QLatin1Char('*'));
    *wert = Formel(formel).getWert();
    return true;
}

// A price of 3.00 for 750 ml gives 3.00 times 1000 over 750, which is 4.00 per l. The quantity
// must not be zero.
QPair<Preis, QString> grundPreis(const Preis &preis, double faktor, const Menge &menge, const char *einheit)
{
    return qMakePair(preis * Menge(faktor) / menge, QString::fromUtf8(einheit));
}

} // namespace

QPair<Preis, QString> TzAL::getGrundPreisHinweis(const Preis &preis, const Menge &inhalt, QString text)
{
    const QPair<Preis, QString> keiner(Preis(0.0), QString());
    // Once the content is positive the text is not looked at, even for units that have no base
    // price.
    if (inhalt.isPositive()) {
        switch (inhalt.getEinheit()) {
        case Menge::Stueck:
            return keiner;
        case Menge::Zentimeter:
            return grundPreis(preis, 100, inhalt, "m");
        case Menge::Meter:
            return grundPreis(preis, 1, inhalt, "m");
        case Menge::Liter:
            return grundPreis(preis, 1, inhalt, "l");
        case Menge::Milliliter:
            return grundPreis(preis, 1000, inhalt, "l");
        case Menge::Gramm:
            return grundPreis(preis, 1000, inhalt, "kg");
        case Menge::Kilogramm:
            return grundPreis(preis, 1, inhalt, "kg");
        case Menge::Quadratmeter:
            return grundPreis(preis, 1, inhalt, "m²");
        case Menge::Quadratzentimeter:
            return grundPreis(preis, 10000, inhalt, "m²");
        case Menge::StueckProSatz:
            return grundPreis(preis, 1, inhalt, "Einzelstück");
        case Menge::Arbeitswert:
        case Menge::Leistung:
        case Menge::Tonne:
            Tz::logError(QString::fromUtf8(Q_FUNC_INFO), QStringLiteral("Falsche Einheit"));
            return keiner;
        }
        return keiner;
    }

    text = text.simplified();
    text.remove(QLatin1Char('('));
    text.remove(QLatin1Char(')'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // Runs after the comma step, so punctuation at a word's end goes while decimals stay: "Dose,
    // 0,5 l" becomes "Dose 0.5 l". A point at the very end of the text remains, which spellings
    // like "ltr." allow for.
    text.replace(QStringLiteral(". "), QStringLiteral(" "));
    const QStringList worte = text.split(QLatin1Char(' '));
    for (const EinheitenGruppe &gruppe : getEinheitenGruppen()) {
        const double menge = getMengeVorEinheit(worte, gruppe.worte);
        // Keeps a zero out of the division: getMengeVorEinheit returns 0 for no match, and a
        // product such as "0x500" is 0 too. The next group is tried then.
        if (Tz::round(menge, 2) > 0)
            return grundPreis(preis, gruppe.faktor, Menge(menge), gruppe.einheit);
    }
    return keiner;
}

double TzAL::getMengeVorEinheit(const QStringList &worte, const QStringList &einheiten)
{
    for (int i = 0; i < worte.size(); ++i) {
        const QString wort = worte.at(i).toLower();
        for (const QString &e : einheiten) {
            const QString einheit = e.toLower();
            double wert = 0;
            // Number and unit as two words, "500 ml"; the first word has nothing before it to
            // read.
            if (wort == einheit && i > 0 && leseInhalt(worte.at(i - 1), &wert))
                return wert;
            // The unit must fill the rest of the word: in "20mm" the unit "m" is found at 2, but
            // the rest "mm" differs, so the metre group does not claim it.
            const int stelle = wort.indexOf(einheit);
            if (stelle >= 0 && wort.midRef(stelle) == einheit && leseInhalt(wort.left(stelle), &wert))
                return wert;
        }
    }
    return 0;
}
