#include "utils/tzal.h"

#include "utils/tzlog.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

QPair<Preis, QString> keinHinweis()
{
    return qMakePair(Preis(), QString());
}

// price × faktor / q, in the arithmetic of prices and quantities.
QPair<Preis, QString> hinweis(const Preis &preis, double faktor, double q, const QString &einheit)
{
    return qMakePair((preis * Menge(faktor)) / Menge(q), einheit);
}

// A number before a unit word: a plain number above 0, or a product of two
// whole numbers such as "2x500" (two packs of 500).
bool leseZahl(const QString &text, double &wert)
{
    bool ok = false;
    const double zahl = QLocale::c().toDouble(text, &ok);
    if (ok && zahl > 0) {
        wert = zahl;
        return true;
    }
    static const QRegularExpression produkt(QStringLiteral("^([0-9]+)[x*]([0-9]+)$"));
    const QRegularExpressionMatch treffer = produkt.match(text);
    if (treffer.hasMatch()) {
        wert = treffer.captured(1).toDouble() * treffer.captured(2).toDouble();
        return true;
    }
    return false;
}

} // namespace

double TzAL::getMengeVorEinheit(const QStringList &worte, const QStringList &einheiten)
{
    for (int i = 0; i < worte.size(); ++i) {
        const QString wort = worte.at(i).toLower();
        for (const QString &einheitWort : einheiten) {
            const QString einheit = einheitWort.toLower();
            double wert = 0;
            if (wort == einheit && i > 0 && leseZahl(worte.at(i - 1).toLower(), wert))
                return wert;
            const int stelle = wort.indexOf(einheit);
            if (stelle >= 0 && wort.mid(stelle) == einheit && leseZahl(wort.left(stelle), wert))
                return wert;
        }
    }
    return 0;
}

QPair<Preis, QString> TzAL::getGrundPreisHinweis(const Preis &preis, const Menge &inhalt, QString text)
{
    const QString meter = QStringLiteral("m");
    const QString liter = QStringLiteral("l");
    const QString kilo = QStringLiteral("kg");
    const QString quadrat = QStringLiteral("m²");
    const QString kubik = QStringLiteral("m³");
    const QString stueck = QStringLiteral("Einzelstück");

    if (inhalt.isPositive()) {
        const double q = inhalt.toDouble();
        switch (inhalt.getEinheit()) {
        case Menge::Zentimeter:
            return hinweis(preis, 100, q, meter);
        case Menge::Meter:
            return hinweis(preis, 1, q, meter);
        case Menge::Liter:
            return hinweis(preis, 1, q, liter);
        case Menge::Milliliter:
            return hinweis(preis, 1000, q, liter);
        case Menge::Gramm:
            return hinweis(preis, 1000, q, kilo);
        case Menge::Kilogramm:
            return hinweis(preis, 1, q, kilo);
        case Menge::Quadratmeter:
            return hinweis(preis, 1, q, quadrat);
        case Menge::Quadratzentimeter:
            return hinweis(preis, 10000, q, quadrat);
        case Menge::StueckProSatz:
            return hinweis(preis, 1, q, stueck);
        case Menge::Stueck:
            return keinHinweis();
        default:
            Tz::logError(QStringLiteral("static QPair<Preis, QString> TzAL::getGrundPreisHinweis(const Preis &, "
                                        "const Menge &, QString)"),
                         QStringLiteral("Falsche Einheit"));
            return keinHinweis();
        }
    }

    text = text.simplified();
    text.remove(QLatin1Char('('));
    text.remove(QLatin1Char(')'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    text.replace(QStringLiteral(". "), QStringLiteral(" "));
    const QStringList worte = text.split(QLatin1Char(' '));

    struct Gruppe
    {
        QStringList einheiten;
        double faktor;
        QString einheit;
    };
    // The order decides: grams before metres, millilitres before litres.
    const QList<Gruppe> gruppen = {
        {{QStringLiteral("ml")}, 1000, liter},
        {{QStringLiteral("mg")}, 1000000, kilo},
        {{QStringLiteral("l"), QStringLiteral("liter"), QStringLiteral("ltr"), QStringLiteral("ltr."),
          QStringLiteral("cdm"), QStringLiteral("dm³")}, 1, liter},
        {{QStringLiteral("m²"), QStringLiteral("qm"), QStringLiteral("qmtr"), QStringLiteral("qmtr."),
          QStringLiteral("quadratmeter")}, 1, quadrat},
        {{QStringLiteral("dm²"), QStringLiteral("qdm"), QStringLiteral("qdmtr"), QStringLiteral("qdmtr."),
          QStringLiteral("quadratdezimeter")}, 100, quadrat},
        {{QStringLiteral("cm²"), QStringLiteral("qcm"), QStringLiteral("quadratzentimeter"),
          QStringLiteral("quadratcentimeter")}, 10000, quadrat},
        {{QStringLiteral("cm"), QStringLiteral("zentimeter"), QStringLiteral("centimeter")}, 100, meter},
        {{QStringLiteral("mm"), QStringLiteral("millimeter")}, 1000, meter},
        {{QStringLiteral("g"), QStringLiteral("gr"), QStringLiteral("gr."), QStringLiteral("gramm")}, 1000, kilo},
        {{QStringLiteral("kg"), QStringLiteral("kilogramm")}, 1, kilo},
        {{QStringLiteral("m³")}, 1, kubik},
        {{QStringLiteral("ccm"), QStringLiteral("cm³")}, 1000000, kubik},
        {{QStringLiteral("m"), QStringLiteral("meter"), QStringLiteral("mtr"), QStringLiteral("mtr.")}, 1, meter},
        {{QStringLiteral("pce"), QStringLiteral("pce."), QStringLiteral("pcs"), QStringLiteral("pcs."),
          QStringLiteral("stk"), QStringLiteral("stk."), QStringLiteral("stück"), QStringLiteral("stueck")},
         1, stueck},
    };
    for (const Gruppe &gruppe : gruppen) {
        const double q = getMengeVorEinheit(worte, gruppe.einheiten);
        if (Menge(q).isPositive())
            return hinweis(preis, gruppe.faktor, q, gruppe.einheit);
    }
    return keinHinweis();
}
