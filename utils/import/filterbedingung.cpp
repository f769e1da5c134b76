/*
 * Decides for a record whether a condition holds, either by testing a text against a pattern or by
 * comparing the results of two formulas. isErfuellt picks the test by m_vergleichsArt; the formula
 * test calls berechneFormel per side, with the column lists that setFormeln derived beforehand.
 * Values of other columns come from the DatenFilter, while the running value of the filtered
 * column is passed in as wert. The compiled pattern and the formula templates sit in mutable
 * members and are rebuilt when their inputs change, so evaluation can stay const.
 */
#include "utils/import/filterbedingung.h"

#include "utils/import/datenfilterjson.h"
#include "utils/import/formel.h"
#include "utils/preis.h"
#include "utils/tznumbers.h"
#include "utils/tztexts.h"

#include <QCoreApplication>

using namespace DatenFilterJson;

namespace {

const QStringList &vergleichsArten()
{
    // A word's position must equal its enum value, since fromJson picks the default with
    // at(VergleichZeichenFolgen). The same holds for the operator words below, where mid(0, 5) in
    // fromJson takes the words up to Gleich and leaves out Ungleich at index 5.
    static const QStringList woerter = {QStringLiteral("ZeichenFolgen"), QStringLiteral("Formel")};
    return woerter;
}

const QStringList &formelVergleichsArten()
{
    static const QStringList woerter = {QStringLiteral("Groesser"), QStringLiteral("GroesserGleich"),
                                        QStringLiteral("Kleiner"),  QStringLiteral("KleinerGleich"),
                                        QStringLiteral("Gleich"),   QStringLiteral("Ungleich")};
    return woerter;
}

} // namespace

DatenFilter::FilterBedingung::FilterBedingung(int spalte, DatenFilter *datenFilter)
    : m_datenFilter(datenFilter)
    , m_spalte(spalte)
    , m_vergleichsSpalte(spalte)
{
}

// The column lists are derived here once, so berechneFormel need not search the formula text for
// each record. Assigning m_formel1 or m_formel2 directly would leave lists that describe the
// previous formula. The cached templates need no reset, because berechneFormel compares their
// formula text before using them.
void DatenFilter::FilterBedingung::setFormeln(const QString &formel1, const QString &formel2)
{
    m_formel1 = formel1;
    m_formel2 = formel2;
    m_formel1Gefiltert = m_datenFilter->getReferenzierteSpalten(formel1, true);
    m_formel1Roh = m_datenFilter->getReferenzierteSpalten(formel1, false);
    m_formel2Gefiltert = m_datenFilter->getReferenzierteSpalten(formel2, true);
    m_formel2Roh = m_datenFilter->getReferenzierteSpalten(formel2, false);
}

QList<int> DatenFilter::FilterBedingung::getFormelSpalten(int formel, bool gefiltert) const
{
    if (formel == 1)
        return gefiltert ? m_formel1Gefiltert : m_formel1Roh;
    if (formel == 2)
        return gefiltert ? m_formel2Gefiltert : m_formel2Roh;
    return QList<int>();
}

bool DatenFilter::FilterBedingung::isErfuellt(const QString &wert) const
{
    switch (m_vergleichsArt) {
    case VergleichZeichenFolgen:
        return isZeichenFolgeErfuellt(wert);
    case VergleichFormel:
        return isFormelErfuellt(wert);
    default:
        return false;
    }
}

bool DatenFilter::FilterBedingung::isZeichenFolgeErfuellt(const QString &wert) const
{
    QString text;
    // wert is used only if the comparison column is the filtered column itself and its filtered
    // value is wanted. For the same column read raw, or for another column, the DatenFilter is
    // asked.
    if (m_vergleichsSpalte == m_spalte && m_vergleichsSpalteGefiltert)
        text = wert;
    else
        m_datenFilter->getWert(m_vergleichsSpalte, text, m_vergleichsSpalteGefiltert);

    const Qt::CaseSensitivity cs = m_grossKleinIgnorieren ? Qt::CaseInsensitive : Qt::CaseSensitive;
    bool treffer = false;
    switch (m_suchTyp) {
    case SuchAnfang:
        treffer = text.startsWith(m_suchMuster, cs);
        break;
    case SuchMitte:
        treffer = text.contains(m_suchMuster, cs);
        break;
    case SuchEnde:
        treffer = text.endsWith(m_suchMuster, cs);
        break;
    case SuchExakt:
        treffer = m_grossKleinIgnorieren ? text.toUpper() == m_suchMuster.toUpper() : text == m_suchMuster;
        break;
    case SuchWildcards:
        // The validity flag is needed besides the two comparisons: with an empty pattern and a
        // case-sensitive search, the initial cache fields already equal the current ones although
        // m_wildcard has not been built yet.
        if (!m_wildcardGueltig || m_wildcardMuster != m_suchMuster || m_wildcardGrossKlein != m_grossKleinIgnorieren) {
            m_wildcard = getWildcardAusdruck(m_suchMuster, m_grossKleinIgnorieren);
            m_wildcardMuster = m_suchMuster;
            m_wildcardGrossKlein = m_grossKleinIgnorieren;
            m_wildcardGueltig = true;
        }
        treffer = passtGanz(m_wildcard, text);
        break;
    default:
        break;
    }
    // With the flag off the result is inverted: for SuchAnfang and the pattern "AB", the text
    // "ABC" is a hit and fails the condition, while "XAB" fulfils it. An unknown search type
    // counts as no hit.
    return treffer == m_nurWennBedingungErfuellt;
}

// Names and values are collected in step, raw columns first and filtered ones second, because the
// template's getWert receives the values without their names. Changing one order without the other
// would assign values to the wrong placeholders. On false, ergebnis is left untouched.
bool DatenFilter::FilterBedingung::berechneFormel(const QString &formel, const QList<int> &rohSpalten,
                                                  const QList<int> &gefilterteSpalten, const QString &wert,
                                                  std::shared_ptr<const Formel::Vorlage> &vorlage,
                                                  double &ergebnis) const
{
    QStringList namen;
    QStringList werte;
    for (const int spalte : rohSpalten) {
        QString rohWert;
        m_datenFilter->getWert(spalte, rohWert, false);
        namen.append(m_datenFilter->getPlatzhalter(spalte, false));
        werte.append(Preis::removeWaehrungsSymbol(rohWert));
    }
    for (const int spalte : gefilterteSpalten) {
        QString gefiltert;
        // The filtered column takes its running value and cannot end the calculation; for another
        // column, a return of 1 from getWert does.
        if (spalte == m_spalte)
            gefiltert = wert;
        else if (m_datenFilter->getWert(spalte, gefiltert, true) == 1)
            return false;
        namen.append(m_datenFilter->getPlatzhalter(spalte, true));
        werte.append(Preis::removeWaehrungsSymbol(gefiltert));
    }
    // Comparing the names as well as the text also catches a changed placeholder when the formula
    // itself is the same.
    if (!vorlage || vorlage->getFormel() != formel || vorlage->getNamen() != namen)
        vorlage = std::make_shared<const Formel::Vorlage>(formel, namen);
    ergebnis = vorlage->getWert(werte);
    return true;
}

bool DatenFilter::FilterBedingung::isFormelErfuellt(const QString &wert) const
{
    // A column that has the record ignored decides nothing here: the record
    // is dropped anyway, so the condition counts as fulfilled.
    double wert1 = 0.0;
    double wert2 = 0.0;
    if (!berechneFormel(m_formel1, m_formel1Roh, m_formel1Gefiltert, wert, m_vorlage1, wert1))
        return true;
    if (!berechneFormel(m_formel2, m_formel2Roh, m_formel2Gefiltert, wert, m_vorlage2, wert2))
        return true;
    // Gleich and Ungleich use the same helper and are therefore exact opposites, while the four
    // order comparisons work on the doubles directly. m_nurWennBedingungErfuellt has no effect on
    // formulas.
    switch (m_formelVergleichsArt) {
    case Groesser:
        return wert1 > wert2;
    case GroesserGleich:
        return wert1 >= wert2;
    case Kleiner:
        return wert1 < wert2;
    case KleinerGleich:
        return wert1 <= wert2;
    case Gleich:
        return Tz::isGleich(wert1, wert2);
    case Ungleich:
        return !Tz::isGleich(wert1, wert2);
    default:
        return false;
    }
}

bool DatenFilter::FilterBedingung::check(QString &meldung) const
{
    // Formulas still stored in a text condition are not tested. For a formula condition, meldung
    // is written only on failure and names the first invalid formula.
    if (m_vergleichsArt == VergleichZeichenFolgen)
        return true;
    for (const QString &formel : {m_formel1, m_formel2}) {
        if (!m_datenFilter->isFormelGueltig(formel)) {
            meldung = QCoreApplication::translate("Tz", "Die Formel \"%1\" ist nicht korrekt.").arg(formel);
            return false;
        }
    }
    return true;
}

// The place of the negation depends on the search type: with the pattern AB and the flag off,
// SuchEnde gives "AB" nicht am Ende, whereas SuchExakt builds nicht gleich "AB". An unknown
// comparison kind leaves the text empty.
QString DatenFilter::FilterBedingung::getBeschreibung() const
{
    QString text;
    if (m_vergleichsArt == VergleichZeichenFolgen) {
        const QString nicht = m_nurWennBedingungErfuellt ? QString() : QStringLiteral("nicht ");
        const QString muster = QLatin1Char('"') + m_suchMuster + QLatin1Char('"');
        switch (m_suchTyp) {
        case SuchAnfang:
            text = muster + QLatin1Char(' ') + nicht + QLatin1String("am Anfang");
            break;
        case SuchMitte:
            text = muster + QLatin1Char(' ') + nicht + QLatin1String("in der Mitte");
            break;
        case SuchEnde:
            text = muster + QLatin1Char(' ') + nicht + QLatin1String("am Ende");
            break;
        case SuchExakt:
            text = nicht + QLatin1String("gleich ") + muster;
            break;
        case SuchWildcards:
            text = QLatin1String("entspricht ") + nicht + muster;
            break;
        default:
            break;
        }
    } else if (m_vergleichsArt == VergleichFormel) {
        static const QStringList operatoren = {QStringLiteral(" > "), QStringLiteral(" >= "), QStringLiteral(" < "),
                                               QStringLiteral(" <= "), QStringLiteral(" = "), QStringLiteral(" <> ")};
        text = m_formel1 + wort(m_formelVergleichsArt, operatoren) + m_formel2;
    }
    return Tz::firstLetterUpper(text);
}

void DatenFilter::FilterBedingung::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("SuchTyp"), wort(m_suchTyp, suchTypen()));
    // The column is stored by its key, which fromJson turns back into an id with getAttributId.
    // m_spalte is not stored; the container supplies it when it creates the condition.
    objekt.insert(QStringLiteral("VergleichsSpalte"), spaltenKey(*m_datenFilter, m_vergleichsSpalte));
    objekt.insert(QStringLiteral("VergleichsSpalteGefiltert"), flagText(m_vergleichsSpalteGefiltert));
    objekt.insert(QStringLiteral("SuchMuster"), m_suchMuster);
    objekt.insert(QStringLiteral("GrossKleinIgnorieren"), flagText(m_grossKleinIgnorieren));
    objekt.insert(QStringLiteral("NurWennBedingungErfuellt"), flagText(m_nurWennBedingungErfuellt));
    objekt.insert(QStringLiteral("VergleichsArt"), wort(m_vergleichsArt, vergleichsArten()));
    objekt.insert(QStringLiteral("Formel1"), m_formel1);
    objekt.insert(QStringLiteral("Formel2"), m_formel2);
    objekt.insert(QStringLiteral("FormelVergleichsArt"), wort(m_formelVergleichsArt, formelVergleichsArten()));
}

void DatenFilter::FilterBedingung::fromJson(const QJsonObject &objekt)
{
    m_suchTyp = leseCode(objekt, QStringLiteral("SuchTyp"), suchTypen().at(SuchAnfang), suchTypen().mid(0, 4),
                         SuchWildcards);
    m_vergleichsSpalte = m_datenFilter->getAttributId(leseText(objekt, QStringLiteral("VergleichsSpalte")));
    m_vergleichsSpalteGefiltert = leseFlag(objekt, QStringLiteral("VergleichsSpalteGefiltert"), true);
    m_suchMuster = leseText(objekt, QStringLiteral("SuchMuster"));
    m_grossKleinIgnorieren = leseFlag(objekt, QStringLiteral("GrossKleinIgnorieren"), true);
    m_nurWennBedingungErfuellt = leseFlag(objekt, QStringLiteral("NurWennBedingungErfuellt"), true);
    m_vergleichsArt = leseCode(objekt, QStringLiteral("VergleichsArt"), vergleichsArten().at(VergleichZeichenFolgen),
                               vergleichsArten().mid(0, 1), VergleichFormel);
    // Going through setFormeln fills the column lists along with the texts.
    setFormeln(leseText(objekt, QStringLiteral("Formel1")), leseText(objekt, QStringLiteral("Formel2")));
    m_formelVergleichsArt = leseCode(objekt, QStringLiteral("FormelVergleichsArt"),
                                     formelVergleichsArten().at(Groesser), formelVergleichsArten().mid(0, 5), Ungleich);
}
