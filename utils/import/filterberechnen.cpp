/*
 * Computes a column's new value from a formula over columns of the same record and turns the
 * number into rounded text. setAusdruck finds the referenced columns once; apply then collects
 * their names and values in one fixed order, raw columns first and filtered ones after them. Names
 * are rebuilt when the attribute state differs, the parsed formula when expression or names
 * differ, the values on each call. fromJson goes through setAusdruck and setRundungsBasis so that
 * the column lists and the lower limit of the step also hold for loaded filters.
 */
#include "utils/import/filterberechnen.h"

#include "utils/import/datenfilterjson.h"
#include "utils/import/formel.h"
#include "utils/menge.h"
#include "utils/preis.h"

#include <QCoreApplication>

#include <cmath>

using namespace DatenFilterJson;

namespace {

// Indexed by the Rundung values, so the words must stay in enum order.
const QStringList &rundungen()
{
    static const QStringList woerter = {QStringLiteral("MathematischKorrekt"), QStringLiteral("RichtungNull"),
                                        QStringLiteral("WegVonNull")};
    return woerter;
}

// Indexed by PlatzierungBerechnen in the same way.
const QStringList &platzierungenBerechnen()
{
    static const QStringList woerter = {QStringLiteral("AnDenAnfang"), QStringLiteral("AnDasEnde"),
                                        QStringLiteral("KomplettErsetzen")};
    return woerter;
}

// Conversion toward zero to a 64-bit integer; values beyond its range are
// clamped and NaN gives 0.
qint64 abschneiden(double wert)
{
    // Casting NaN to an integer is undefined, so it is caught before the cast.
    if (std::isnan(wert))
        return 0;
    // Just below 2^63, about 9.223e18, so the cast cannot overflow.
    const double grenze = 9.2e18;
    return static_cast<qint64>(qBound(-grenze, std::trunc(wert), grenze));
}

// setRundungsBasis raises smaller steps to this, which keeps zero and negative steps out of the
// divisions apply triggers in formatiereErgebnis.
const double kMinRundungsBasis = 0.01;

} // namespace

void DatenFilter::FilterBerechnen::setAusdruck(const QString &ausdruck)
{
    m_ausdruck = ausdruck;
    m_rohSpalten = m_datenFilter->getReferenzierteSpalten(ausdruck, false);
    m_gefilterteSpalten = m_datenFilter->getReferenzierteSpalten(ausdruck, true);
    // The names still belong to the old column lists; a state that differs from the data filter's
    // makes the next apply rebuild them.
    m_namenStand = 0;
}

void DatenFilter::FilterBerechnen::setRundungsBasis(double basis)
{
    m_rundungsBasis = basis < kMinRundungsBasis ? kMinRundungsBasis : basis;
}

int DatenFilter::FilterBerechnen::apply(QString &wert)
{
    // The names change only with the attributes; the values with each record.
    if (m_namenStand != m_datenFilter->getAttributStand()) {
        m_namen.clear();
        for (const int spalte : qAsConst(m_rohSpalten))
            m_namen.append(m_datenFilter->getPlatzhalter(spalte, false));
        // Appended behind the raw names, just as the values are below: name and value are matched
        // by position.
        for (const int spalte : qAsConst(m_gefilterteSpalten))
            m_namen.append(m_datenFilter->getPlatzhalter(spalte, true));
        m_namenStand = m_datenFilter->getAttributStand();
    }
    QStringList werte;
    werte.reserve(m_namen.size());
    for (const int spalte : qAsConst(m_rohSpalten)) {
        QString rohWert;
        m_datenFilter->getWert(spalte, rohWert, false);
        werte.append(Preis::removeWaehrungsSymbol(rohWert));
    }
    for (const int spalte : qAsConst(m_gefilterteSpalten)) {
        QString gefiltert;
        // For the filter's own column the filtered value is the one handed in, so it is not
        // requested from the data filter. If another column answers 1, that code is passed on and
        // the value stays unchanged.
        if (spalte == m_spalte)
            gefiltert = wert;
        else if (m_datenFilter->getWert(spalte, gefiltert, true) == 1)
            return 1;
        werte.append(Preis::removeWaehrungsSymbol(gefiltert));
    }
    const QStringList &namen = m_namen;

    // The formula is read once for all records; the names only change with
    // the attributes.
    if (!m_vorlage || m_vorlage->getFormel() != m_ausdruck || m_vorlage->getNamen() != namen)
        m_vorlage = std::make_shared<const Formel::Vorlage>(m_ausdruck, namen);
    QString text = formatiereErgebnis(m_vorlage->getWert(werte), m_rundung, m_rundungsBasis);
    if (m_datenFilter->getAttribut(m_spalte).typ == 9)
        text = Preis(text).toString(false, Menge::getEins(Menge::Stueck), 2);
    platziere(wert, text, m_platzierung);
    return 0;
}

// Divides by the step b, cuts to a whole number of steps and multiplies back. With x = 7.3 and b =
// 0.5, MathematischKorrekt gives 15.1, so 15 steps or 7.5; RichtungNull gives 14.6, so 7;
// WegVonNull gives 15.6, so 7.5. Negative x mirrors this, so halves go away from zero: -2.5 with
// step 1 becomes -3. An unknown rounding code yields "0".
QString DatenFilter::FilterBerechnen::formatiereErgebnis(double x, int rundung, double b)
{
    double ergebnis = 0.0;
    switch (rundung) {
    case MathematischKorrekt: {
        const double q = x >= 0 ? (x + b / 2) / b : (x - b / 2) / b;
        ergebnis = static_cast<double>(abschneiden(q)) * b;
        break;
    }
    case RichtungNull:
        ergebnis = static_cast<double>(abschneiden(x / b)) * b;
        break;
    case WegVonNull: {
        double q = x >= 0 ? (x + b) / b : (x - b) / b;
        // A value already on the step stays where it is.
        if (std::fabs(q - static_cast<double>(abschneiden(q))) < 1e-8)
            q = x / b;
        ergebnis = static_cast<double>(abschneiden(q)) * b;
        break;
    }
    default:
        break;
    }

    // Six fixed decimals guarantee a decimal point, so the loop cannot eat zeros of the integer
    // part: 100 runs from "100.000000" through "100." to "100".
    QString text = QString::number(ergebnis, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(',')))
        text.chop(1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool DatenFilter::FilterBerechnen::check(QString &meldung) const
{
    if (m_datenFilter->isFormelGueltig(m_ausdruck))
        return true;
    meldung = QCoreApplication::translate("Tz", "Die Formel des Berechnenfilters ist nicht korrekt.");
    return false;
}

// The own column is left out because apply takes its filtered value from the argument.
QList<int> DatenFilter::FilterBerechnen::getGefilterteReferenzen(const Zuordnung &) const
{
    QList<int> spalten = m_gefilterteSpalten;
    spalten.removeAll(m_spalte);
    return spalten;
}

QList<int> DatenFilter::FilterBerechnen::getUngefilterteReferenzen(const Zuordnung &) const
{
    QList<int> spalten = m_rohSpalten;
    spalten.removeAll(m_spalte);
    return spalten;
}

QString DatenFilter::FilterBerechnen::getBeschreibung() const
{
    return getFilterTypName(getTyp()) + QLatin1String(": ") + m_ausdruck;
}

void DatenFilter::FilterBerechnen::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("Ausdruck"), m_ausdruck);
    objekt.insert(QStringLiteral("Rundungsbasis"), m_rundungsBasis);
    objekt.insert(QStringLiteral("Rundung"), wort(m_rundung, rundungen()));
    objekt.insert(QStringLiteral("Platzierung"), wort(m_platzierung, platzierungenBerechnen()));
}

void DatenFilter::FilterBerechnen::fromJson(const QJsonObject &objekt)
{
    setAusdruck(leseText(objekt, QStringLiteral("Ausdruck")));
    setRundungsBasis(leseDouble(objekt, QStringLiteral("Rundungsbasis"), kMinRundungsBasis));
    // The list passed holds only the words for codes 0 and 1, while WegVonNull goes in separately;
    // a further rounding mode needs this call changed too.
    m_rundung = leseCode(objekt, QStringLiteral("Rundung"), rundungen().at(MathematischKorrekt), rundungen().mid(0, 2),
                         WegVonNull);
    m_platzierung = leseCode(objekt, QStringLiteral("Platzierung"), platzierungenBerechnen().at(KomplettErsetzen),
                             platzierungenBerechnen().mid(0, 2), KomplettErsetzen);
}

DatenFilter::Filter *DatenFilter::FilterBerechnen::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
