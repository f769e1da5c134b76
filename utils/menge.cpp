/*
 * Reads quantities with their unit from text, calculates with them and writes them out again. The
 * text constructor splits off trailing letters, takes the number from the rest and lets
 * parseEinheit find the unit. Remainders work in whole hundredths, and rounding up to a packing
 * size builds on them. For output, getEinheitText picks a code from a table or a translated name,
 * and toString puts it behind the number. The calculations here neither convert nor compare units.
 */
#include "utils/menge.h"

#include "utils/tznumbers.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <array>

// Walks back from the end over letters and blanks: "2,5 kg" gives the word " kg" and the number
// "2,5", so Kilogramm. A text without a digit, such as "kg", makes the quantity invalid, but it
// still gets its unit.
Menge::Menge(const QString &text)
{
    QString zahl = text.trimmed();
    QString wort;
    while (!zahl.isEmpty()) {
        const QChar c = zahl.back();
        if (c.isDigit() || !(c.isLetter() || c.isSpace()))
            break;
        wort.prepend(c);
        zahl.chop(1);
    }
    zahl = zahlTeil(zahl);
    if (zahl.isEmpty())
        m_gueltig = false;
    else
        TzZahl::setFromString(zahl, 0);
    m_einheit = parseEinheit(wort);
}

Menge::Menge(const QString &text, Einheit einheit)
{
    setFromString(text, einheit);
}

Menge Menge::fromCentString(const QString &text, Einheit einheit)
{
    return Menge(centStringToDouble(text), einheit);
}

QString Menge::zahlTeil(const QString &text)
{
    // Every occurrence of a trailing non-digit goes, so "7,5 kg," loses its
    // decimal comma as well; callers rely on this reading.
    QString zahl = text.trimmed();
    while (!zahl.isEmpty() && !zahl.back().isDigit())
        zahl.remove(zahl.back());
    return zahl;
}

// Without a digit only the flag and the unit change; m_wert keeps its old number.
void Menge::setFromString(const QString &text, Einheit einheit)
{
    const QString zahl = zahlTeil(text);
    if (zahl.isEmpty())
        m_gueltig = false;
    else
        TzZahl::setFromString(zahl, 0);
    m_einheit = einheit;
}

// The sum is marked valid even if either side was not, and keeps the unit of this quantity.
Menge &Menge::operator+=(const TzZahl &other)
{
    m_wert += other.toDouble();
    m_gueltig = true;
    return *this;
}

// Calculates in whole hundredths: 7.5 % 2 is 750 % 200 = 150, thus 1.5. The sign follows the left
// side, so -7.5 gives -1.5. The test for 0 avoids an integer division by zero.
Menge Menge::operator%(const Menge &other) const
{
    const qint64 teiler = other.toCent();
    if (teiler == 0)
        return Menge(0.0, m_einheit);
    return Menge(double(toCent() % teiler) / 100.0, m_einheit);
}

Menge Menge::abs() const
{
    if (isNegative())
        return Menge(-m_wert, m_einheit);
    return *this;
}

// Rounds away from zero to a multiple of the packing size: 7 with packs of 3 leaves 1, adds 3 - 1
// and gives 9; -7 gives -9. It calculates with absolute values, because the remainder would
// otherwise take over the minus sign, and restores the sign at the end. The result carries the
// unit of the packing.
Menge Menge::aufrundenAufVielfaches(const Menge &packung) const
{
    Menge p = packung.abs();
    if (isNull())
        return Menge(0.0, p.m_einheit);
    Menge q = abs();
    // A packing size of zero counts as 1 in this quantity's own unit, so 2.3 becomes 3.
    if (p.isNull())
        p = Menge(1.0, m_einheit);
    const Menge rest = q % p;
    if (!rest.isNull())
        q = q + (p - rest);
    Menge ergebnis(q.m_wert, p.m_einheit);
    if (getVorzeichen() != ergebnis.getVorzeichen())
        ergebnis.m_wert = -ergebnis.m_wert;
    return ergebnis;
}

// Differs from abschneiden only in the last argument of roundToDouble. Both mark the quantity
// valid, even if it was not.
void Menge::runden(int nachkommastellen)
{
    m_wert = Tz::roundToDouble(m_wert, nachkommastellen, false);
    m_gueltig = true;
}

void Menge::abschneiden(int nachkommastellen)
{
    m_wert = Tz::roundToDouble(m_wert, nachkommastellen, true);
    m_gueltig = true;
}

namespace {

QString einheitName(int einheit, bool singular)
{
    // The disambiguation lets a translation tell singular and plural apart
    // even where the German source is the same.
    const char *const zahl = singular ? "singular" : "plural";
    switch (einheit) {
    case Menge::Stueck:
        return QCoreApplication::translate("Tz", "Stück", zahl);
    case Menge::Zentimeter:
        return QCoreApplication::translate("Tz", "Zentimeter", zahl);
    case Menge::Meter:
        return QCoreApplication::translate("Tz", "Meter", zahl);
    case Menge::Liter:
        return QCoreApplication::translate("Tz", "Liter", zahl);
    case Menge::Milliliter:
        return QCoreApplication::translate("Tz", "Milliliter", zahl);
    case Menge::Gramm:
        return QCoreApplication::translate("Tz", "Gramm", zahl);
    case Menge::Kilogramm:
        return QCoreApplication::translate("Tz", "Kilogramm", zahl);
    case Menge::Arbeitswert:
        return singular ? QCoreApplication::translate("Tz", "Arbeitswert", "singular")
                        : QCoreApplication::translate("Tz", "Arbeitswerte", "plural");
    case Menge::Leistung:
        return singular ? QCoreApplication::translate("Tz", "Leistung", "singular")
                        : QCoreApplication::translate("Tz", "Leistungen", "plural");
    case Menge::Quadratmeter:
        return QCoreApplication::translate("Tz", "Quadratmeter", zahl);
    case Menge::Quadratzentimeter:
        return QCoreApplication::translate("Tz", "Quadratzentimeter", zahl);
    case Menge::StueckProSatz:
        return QCoreApplication::translate("Tz", "Stück pro Satz", zahl);
    case Menge::Tonne:
        return singular ? QCoreApplication::translate("Tz", "Tonne", "singular")
                        : QCoreApplication::translate("Tz", "Tonnen", "plural");
    default:
        return QString();
    }
}

// Symbol (kind 1) and the codes of kinds 3 to 8, one row per unit.
const char *const einheitCodes[13][7] = {
    {"", "PCE", "PCS", "ST", "", "PCS", "H87"},
    {"cm", "CMT", "CMT", "CM", "CM", "CM", "CMT"},
    {"m", "MTR", "MTR", "MT", "M", "M", "MTR"},
    {"l", "LTR", "LTR", "LT", "L", "L", "LTR"},
    {"ml", "MLT", "MLT", "LT", "ml", "ML", "MLT"},
    {"g", "GRM", "GRM", "GR", "g", "G", "GRM"},
    {"kg", "KGM", "KGM", "KG", "Kg", "KG", "KGM"},
    {"AW", "PCE", "PCS", "ST", "", "PCS", "ACT"},
    {"", "PCE", "PCS", "ST", "", "PCS", "ACT"},
    {"m²", "MTK", "MTK", "QM", "m²", "SQM", "MTK"},
    {"cm²", "CMK", "CMK", "QM", "cm²", "SQCM", "CMK"},
    {"", "PCE", "PCS", "ST", "", "PCS", "H87"},
    {"t", "TNE", "TNE", "KG", "", "T", "TNE"},
};

// The same texts as strings, made once: a quantity is written with its
// symbol for every cell of a basket's table.
const QString &einheitCode(int einheit, int spalte)
{
    // The rows above follow the numbers of the Einheit values, so a new unit needs its row at the
    // matching place, and the 13 has to grow in the table and here.
    static const std::array<std::array<QString, 7>, 13> texte = [] {
        std::array<std::array<QString, 7>, 13> t;
        for (size_t e = 0; e < t.size(); ++e) {
            for (size_t s = 0; s < t[e].size(); ++s)
                t[e][s] = QString::fromUtf8(einheitCodes[e][s]);
        }
        return t;
    }();
    // Neither index is checked here; getEinheitText lets only Stueck to Tonne and the known kinds
    // through.
    return texte[size_t(einheit)][size_t(spalte)];
}

} // namespace

QString Menge::getEinheitText(int einheit, int textArt, bool singular)
{
    if (einheit < Stueck || einheit > Tonne)
        return QString();
    switch (textArt) {
    case Symbol:
        return einheitCode(einheit, 0);
    case Name:
        return einheitName(einheit, singular);
    case CodeUnece:
    case CodeUnecePcs:
    case CodeKurz:
    case CodeKlein:
    case CodeLang:
    case CodeUneceH87:
        // The table has no column for the name, so kinds 3 to 8 fall on columns 1 to 6.
        return einheitCode(einheit, textArt - 2);
    default:
        return QString();
    }
}

// Only exactly 1 or -1 takes the singular; 1.004 takes the plural, however few decimals are shown.
QString Menge::getEinheitText(int textArt) const
{
    return getEinheitText(m_einheit, textArt, m_wert == 1.0 || m_wert == -1.0);
}

// Stueck has an empty symbol, so with Symbol it is written as the bare number, with no blank
// behind it.
QString Menge::toString(int textArt, int nachkommastellen) const
{
    QString text = TzZahl::toString(nachkommastellen);
    const QString einheit = getEinheitText(textArt);
    if (!einheit.isEmpty())
        text += QLatin1Char(' ') + einheit;
    return text;
}

namespace {

// The unit words read back, lower-case.
const QHash<QString, Menge::Einheit> &mengenEinheitWorte()
{
    // Pieces have no words here, since parseEinheit falls back to Stueck. A word listed under two
    // units would go to the one added last.
    static const QHash<QString, Menge::Einheit> einheiten = [] {
        QHash<QString, Menge::Einheit> h;
        const auto add = [&h](Menge::Einheit e, std::initializer_list<const char *> worte) {
            for (const char *w : worte)
                h.insert(QString::fromUtf8(w), e);
        };
        add(Menge::Zentimeter, {"cm", "zentimeter", "centimeter", "cmt"});
        add(Menge::Meter, {"m", "meter", "mtr"});
        add(Menge::Liter, {"l", "liter", "ltr", "dm³", "cdm"});
        add(Menge::Milliliter, {"ml", "milliliter", "mlt"});
        add(Menge::Gramm, {"g", "gramm", "gram", "grm"});
        add(Menge::Kilogramm, {"kg", "kilogramm", "kilogram", "kgm"});
        add(Menge::Tonne, {"t", "tonne", "tonnen", "tons", "tne"});
        add(Menge::Arbeitswert, {"aw", "arbeitswert"});
        add(Menge::Leistung, {"leistung", "act"});
        add(Menge::Quadratmeter, {"m²", "qm", "qmtr", "quadratmeter", "mtk"});
        add(Menge::Quadratzentimeter, {"cm²", "qcm", "quadratzentimeter", "quadratcentimeter", "cmk"});
        return h;
    }();
    return einheiten;
}

} // namespace

// Unknown words such as "Karton" also give Stueck, so the result does not show whether the word
// was understood; isEinheitWort does.
Menge::Einheit Menge::parseEinheit(const QString &wort)
{
    return mengenEinheitWorte().value(wort.trimmed().toLower(), Stueck);
}

// Adds the words for pieces, which parseEinheit does not tell from unknown ones. An empty word is
// accepted too, as for a quantity written without a unit.
bool Menge::isEinheitWort(const QString &wort)
{
    const QString w = wort.trimmed().toLower();
    static const QSet<QString> stueck{QStringLiteral("stück"), QStringLiteral("stk"), QStringLiteral("st"),
                                      QStringLiteral("stck"),  QStringLiteral("pce"), QStringLiteral("pcs"),
                                      QStringLiteral("h87")};
    return w.isEmpty() || stueck.contains(w) || mengenEinheitWorte().contains(w);
}
