#include "utils/preis.h"

#include "utils/mehrwertsteuer.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"

#include <QMutex>
#include <QtMath>

namespace {

// Guards the print symbol, the only state prices share.
QMutex &druckSymbolLock()
{
    static QMutex lock;
    return lock;
}

QString &druckSymbol()
{
    static QString symbol;
    return symbol;
}

// A division by zero leaves no number to show; an invalid 0 says so to
// callers that look, and shows as 0 to those that do not.
double quotient(double zaehler, double nenner, bool *gueltig)
{
    const double q = zaehler / nenner;
    *gueltig = qIsFinite(q);
    return *gueltig ? q : 0.0;
}

} // namespace

Preis::Preis(const QString &text)
{
    setFromString(removeWaehrungsSymbol(text), 0);
}

Preis::Preis(const Preis &preis, const Menge &menge, const Prozent &prozent)
{
    if (!prozent.isPositive())
        return;
    m_wert = qAbs(preis.toDouble() * menge.toDouble()) * prozent.toDouble() / 100.0;
    runden(2);
}

Preis::Preis(const Preis &preis, const MehrwertSteuer &satz)
{
    *this = preis * Prozent(10.0) * satz;
    runden(2);
}

Preis Preis::fromCentString(const QString &text)
{
    return Preis(centStringToDouble(text));
}

QString Preis::getWaehrungsSymbol(int art)
{
    switch (art) {
    case ZusatzWaehrung:
        return QString(QChar(0x20A4));
    case Euro:
        return QString(QChar(0x20AC));
    case DruckSymbolOderEuro:
        return setGetPrintSymbol(QString(QChar(0x20AC)));
    case DruckSymbolOderErsatz:
        return setGetPrintSymbol(QString(QChar(0x00D5)));
    default:
        return QString();
    }
}

QString Preis::setGetPrintSymbol(const QString &text, bool setzen)
{
    QMutexLocker locker(&druckSymbolLock());
    if (setzen)
        druckSymbol() = text.simplified();
    return druckSymbol().isEmpty() ? text : druckSymbol();
}

QString Preis::removeWaehrungsSymbol(const QString &text)
{
    // Imports and formulas call this for every value, and most values hold no
    // symbol at all: when no character could begin a symbol or the word, and
    // the print symbol (removed first, before anything else could form it)
    // is absent, nothing would change. Removing only takes characters away,
    // so no later removal can find a symbol that was not there from the start.
    // Without a print symbol of its own the euro sign stands in, which the
    // character test covers.
    const QString druckSymbol = setGetPrintSymbol(QString());
    bool kandidat = !druckSymbol.isEmpty() && text.contains(druckSymbol);
    for (int i = 0; !kandidat && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80)
            kandidat = c == QLatin1Char('e') || c == QLatin1Char('E');
        else
            kandidat = c.unicode() == 0x20AC || c.unicode() == 0x00A4 || c.unicode() == 0x0080
                       || c.toCaseFolded() == QLatin1Char('e');
    }
    if (!kandidat)
        return text;

    // With the symbols single characters, removing one kind after the other
    // drops them all in one pass; with no character left that could begin
    // the word, neither "EURO" nor "EUR" is there to remove.
    if (druckSymbol.size() <= 1) {
        const QChar druck = druckSymbol.isEmpty() ? QChar(0x20AC) : druckSymbol.at(0);
        QString ergebnis;
        ergebnis.reserve(text.size());
        bool einfach = true;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (c == druck || u == 0x20AC || u == 0x00A4 || u == 0x0080)
                continue;
            if (u < 0x80 ? (c == QLatin1Char('e') || c == QLatin1Char('E')) : c.toCaseFolded() == QLatin1Char('e')) {
                einfach = false;
                break;
            }
            ergebnis.append(c);
        }
        if (einfach)
            return ergebnis;
    }

    QString ergebnis = text;
    const QString symbole[] = {getWaehrungsSymbol(DruckSymbolOderEuro), getWaehrungsSymbol(Euro),
                               QString(QChar(0x20AC)), QString(QChar(0x00A4)), QString(QChar(0x0080))};
    for (const QString &symbol : symbole) {
        if (!symbol.isEmpty())
            ergebnis.remove(symbol, Qt::CaseSensitive);
    }
    // "EURO" first, so that no "O" stays behind.
    ergebnis.remove(QStringLiteral("EURO"), Qt::CaseInsensitive);
    ergebnis.remove(QStringLiteral("EUR"), Qt::CaseInsensitive);
    return ergebnis;
}

Preis &Preis::operator+=(const Preis &other)
{
    m_wert += other.m_wert;
    m_gueltig = true;
    return *this;
}

Preis Preis::operator/(const Menge &menge) const
{
    if (menge.isNull())
        Tz::logInternError(QStringLiteral("Preis: Division durch Menge ") + menge.toString(Menge::Symbol));
    bool gueltig = true;
    Preis ergebnis(quotient(m_wert, menge.toDouble(), &gueltig));
    ergebnis.m_gueltig = gueltig;
    return ergebnis;
}

Preis Preis::operator/(const Prozent &prozent) const
{
    if (prozent.isNull())
        Tz::logInternError(QStringLiteral("Preis: Division durch 0 Prozent"));
    bool gueltig = true;
    Preis ergebnis(quotient(m_wert, prozent.toFaktor(0), &gueltig));
    ergebnis.m_gueltig = gueltig;
    return ergebnis;
}

Prozent Preis::operator/(const Preis &other) const
{
    if (other.isNull())
        Tz::logInternError(QStringLiteral("Preis: Division durch Preis ") + other.toString(false, Menge(1.0), 2));
    bool gueltig = true;
    Prozent ergebnis(quotient(m_wert * 100.0, other.m_wert, &gueltig));
    // A percentage is marked invalid only through a failed parse.
    if (!gueltig)
        ergebnis.setFromString(QStringLiteral("?"), 0);
    return ergebnis;
}

void Preis::addProzent(const Prozent &prozent)
{
    m_wert = m_wert * (1.0 + prozent.toFaktor(0));
}

void Preis::subtractProzent(const Prozent &prozent)
{
    m_wert = (1.0 - prozent.toFaktor(0)) * m_wert;
}

Preis Preis::abs() const
{
    if (isNegative())
        return Preis(-m_wert);
    return *this;
}

Preis &Preis::runden(int nachkommastellen)
{
    m_wert = Tz::roundToDouble(m_wert, nachkommastellen);
    return *this;
}

QString Preis::toString(bool mitWaehrung, const Menge &bezug, int nachkommastellen) const
{
    QString text = TzZahl::toString(nachkommastellen);
    if (mitWaehrung)
        text += QLatin1Char(' ') + getWaehrungsSymbol(Euro);
    if (bezug.toCent() != 100) {
        const QString luecke = Tz::getSchmaleLeerzeichen(2);
        text += luecke + QLatin1Char('/') + luecke + bezug.toString(Menge::Symbol);
    }
    return text;
}

Prozent::Prozent(const Preis &a, const Preis &b)
{
    if (Tz::round(a.toDouble(), 2) == 0) {
        *this = getNull();
        return;
    }
    *this = (a - b) / a;
}
