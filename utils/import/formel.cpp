#include "utils/import/formel.h"

#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/tznumbers.h"

#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// MAX and MIN are hidden behind these marks while placeholders are replaced,
// so that a placeholder such as A or M never matches inside the words.
const QString kMaxMarke = QStringLiteral(">>>");
const QString kMinMarke = QStringLiteral("<<<");
const QString kMaxWort = QStringLiteral("MAX(");
const QString kMinWort = QStringLiteral("MIN(");

// MAX and MIN arguments are formulas of their own; nesting deeper than this
// is refused (the argument counts as broken) so that no typed or stored text
// can exhaust the stack.
const int kMaxTiefe = 64;

// Marks that stand for placeholder values while a formula is prepared once
// for many values (Formel::Vorlage); one per name.
const ushort kErsteMarke = 0xE000;
const ushort kLetzteMarke = 0xE0FF;

bool isZiffer(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

struct PlatzhalterEintrag
{
    QString name;
    QString wert;
};

// Longer names first, so that EK never replaces part of #EK.
bool platzhalterAbsteigend(const PlatzhalterEintrag &a, const PlatzhalterEintrag &b)
{
    if (a.name.size() != b.name.size())
        return a.name.size() > b.name.size();
    if (a.wert != b.wert)
        return a.wert > b.wert;
    return a.name > b.name;
}

bool namenAbsteigend(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() > b.size();
    return a > b;
}

QString prozentZahl(double wert, QChar dezimal)
{
    QString text = QString::number(wert, 'g', 6);
    text.replace(QLatin1Char('.'), dezimal);
    return text;
}

// Whether locale.toString(wert, 'g', 10) writes the text itself: a plain
// number of at most 10 significant digits, no leading or trailing zero, at
// most three integer digits (no group separator) and not below 0,0001 (no
// exponent). Import values mostly are such texts, and formatting them again
// would cost more than the rest of a placeholder's preparation.
bool istGFormat10(const QString &text, const QLocale &locale)
{
    const QChar dezimal = locale.decimalPoint();
    if (locale.zeroDigit() != QLatin1Char('0') || locale.negativeSign() != QLatin1Char('-') || dezimal.isDigit())
        return false;
    const int n = text.size();
    int i = 0;
    if (i < n && text.at(i) == QLatin1Char('-'))
        ++i;
    const int ganzAnfang = i;
    while (i < n && isZiffer(text.at(i)))
        ++i;
    const int ganzLaenge = i - ganzAnfang;
    if (ganzLaenge == 0 || ganzLaenge > 3 || (ganzLaenge > 1 && text.at(ganzAnfang) == QLatin1Char('0')))
        return false;
    const bool ganzNull = text.at(ganzAnfang) == QLatin1Char('0');
    if (i == n)
        return !(ganzNull && ganzAnfang > 0); // not "-0"
    if (text.at(i) != dezimal)
        return false;
    const int bruchAnfang = ++i;
    while (i < n && isZiffer(text.at(i)))
        ++i;
    const int bruchLaenge = i - bruchAnfang;
    if (i < n || bruchLaenge == 0 || text.at(n - 1) == QLatin1Char('0'))
        return false;
    if (!ganzNull)
        return ganzLaenge + bruchLaenge <= 10;
    int nullen = 0;
    while (text.at(bruchAnfang + nullen) == QLatin1Char('0'))
        ++nullen;
    return nullen <= 3 && bruchLaenge - nullen <= 10;
}

void entferneLeerraum(QString &text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

Formel::Formel()
{
    setFormel(QString());
}

Formel::Formel(const QString &formel, const PlatzhalterListe &platzhalter)
{
    setFormel(formel, platzhalter);
}

Formel::Formel(const QString &formel, const PlatzhalterListe &platzhalter, int tiefe)
    : m_tiefe(tiefe)
{
    setFormel(formel, platzhalter);
}

void Formel::setFormel(const QString &formel, const PlatzhalterListe &platzhalter)
{
    m_gueltig = true;
    m_wert = 0.0;
    m_berechnet = false;
    m_text = prepare(formel, platzhalter);
}

double Formel::getWert()
{
    if (!m_berechnet)
        m_wert = berechne(m_text);
    return m_wert;
}

Preis Formel::getPreis(int runden)
{
    Preis preis(getWert());
    if (runden == 1)
        preis.runden(2);
    return preis;
}

void Formel::setzeTrenner(const QLocale &locale)
{
    const QString dezimal = locale.decimalPoint();
    const QString tausender = locale.groupSeparator();
    m_dezimal = dezimal.isEmpty() ? QLatin1Char(',') : dezimal.at(0);
    m_tausender = tausender.isEmpty() ? QLatin1Char('.') : tausender.at(0);
}

QString Formel::vorlagenText(const QString &formel)
{
    QString text = formel.simplified().toUpper();
    text.replace(kMaxWort, kMaxMarke);
    text.replace(kMinWort, kMinMarke);
    return text;
}

QString Formel::platzhalterWert(const QString &roh, const QLocale &locale, double *gelesen)
{
    QString wert = Preis::removeWaehrungsSymbol(roh.trimmed()).trimmed();
    const bool prozent = wert.endsWith(QLatin1Char('%'));
    if (prozent)
        wert.chop(1);
    bool ok = false;
    const double zahl = Tz::stringToDouble(wert, &ok);
    if (gelesen)
        *gelesen = std::numeric_limits<double>::quiet_NaN();
    if (!ok) {
        wert = QStringLiteral("0");
    } else if (!istGFormat10(wert, locale)) {
        wert = locale.toString(zahl, 'g', 10);
    } else if (gelesen) {
        *gelesen = zahl;
    }
    if (prozent)
        wert += QLatin1Char('%');
    return wert;
}

QString Formel::prepare(const QString &formel, const PlatzhalterListe &platzhalter)
{
    if (m_tiefe > kMaxTiefe) {
        m_gueltig = false;
        return QString();
    }

    const QLocale locale = Tz::getLocale();
    setzeTrenner(locale);
    QString text = vorlagenText(formel);

    QVector<PlatzhalterEintrag> eintraege;
    eintraege.reserve(platzhalter.size());
    for (const auto &paar : platzhalter) {
        if (!paar.first.isEmpty())
            eintraege.append({paar.first.toUpper(), platzhalterWert(paar.second, locale)});
    }
    std::sort(eintraege.begin(), eintraege.end(), platzhalterAbsteigend);
    for (const PlatzhalterEintrag &eintrag : qAsConst(eintraege))
        text.replace(eintrag.name, eintrag.wert);
    return nachbereite(text, nullptr);
}

QString Formel::nachbereite(QString text, bool *platzhalterMarken)
{
    // A mark stands for a value that begins and ends with a digit.
    const auto istMarke = [platzhalterMarken](QChar c) {
        return platzhalterMarken && c.unicode() >= kErsteMarke && c.unicode() <= kLetzteMarke;
    };

    // A number or a closing parenthesis directly before an opening one, and a
    // closing parenthesis directly before a number, multiply. Inserting the
    // "*" never makes a new such pair, so one pass does it.
    {
        QString mitMal;
        mitMal.reserve(text.size() + 8);
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (i > 0) {
                const QChar vorher = text.at(i - 1);
                const bool zifferVorher = isZiffer(vorher) || istMarke(vorher);
                if ((c == QLatin1Char('(') && (zifferVorher || vorher == QLatin1Char('.') || vorher == QLatin1Char(')')))
                    || ((isZiffer(c) || istMarke(c)) && vorher == QLatin1Char(')')))
                    mitMal.append(QLatin1Char('*'));
            }
            mitMal.append(c);
        }
        text = mitMal;
    }

    // Percentages act on the operator before their number: 200*5% takes 5 %
    // of 200, 10+5% adds 5 %, 10-5% takes 5 % off, 50/25% divides by a quarter.
    int prozent;
    while ((prozent = text.indexOf(QLatin1Char('%'))) >= 0) {
        text.remove(prozent, 1);
        int anfang = prozent;
        while (anfang > 0 && istZahlZeichen(text.at(anfang - 1)))
            --anfang;
        if (anfang > 0 && istMarke(text.at(anfang - 1))) {
            // The number would run on into the value.
            *platzhalterMarken = true;
            return QString();
        }
        if (anfang == prozent || anfang == 0)
            continue;
        const double zahl = Tz::stringToDouble(text.mid(anfang, prozent - anfang));
        const QChar op = text.at(anfang - 1);
        if (op == QLatin1Char('*')) {
            text.replace(anfang, prozent - anfang, prozentZahl(zahl / 100.0, m_dezimal));
        } else if (op == QLatin1Char('+')) {
            text.replace(anfang - 1, prozent - anfang + 1,
                         QLatin1Char('*') + prozentZahl(1.0 + zahl / 100.0, m_dezimal));
        } else if (op == QLatin1Char('-')) {
            text.replace(anfang - 1, prozent - anfang + 1,
                         QLatin1Char('*') + prozentZahl(1.0 - zahl / 100.0, m_dezimal));
        } else if (op == QLatin1Char('/') && zahl != 0.0) {
            // A division by 0 % stays a division by 0, which gives 0.
            text.replace(anfang - 1, prozent - anfang + 1,
                         QLatin1Char('*') + prozentZahl(100.0 / zahl, m_dezimal));
        }
    }

    // Both words come back before MAX is handled, so that a MIN inside a MAX
    // argument is seen as the parenthesis it opens.
    text.replace(kMaxMarke, kMaxWort);
    text.replace(kMinMarke, kMinWort);
    if (platzhalterMarken && (text.contains(kMaxWort) || text.contains(kMinWort))) {
        *platzhalterMarken = true;
        return QString();
    }
    ersetzeMaxMin(text, kMaxWort, true);
    ersetzeMaxMin(text, kMinWort, false);

    const QString ohneSymbol = Preis::removeWaehrungsSymbol(text);
    if (platzhalterMarken && ohneSymbol != text) {
        *platzhalterMarken = true;
        return QString();
    }
    text = ohneSymbol;
    text.remove(QLatin1Char(' '));
    return text;
}

void Formel::ersetzeMaxMin(QString &text, const QString &wort, bool maximum)
{
    int anfang;
    while ((anfang = text.indexOf(wort)) >= 0) {
        int ende = -1;
        const QStringList argumente = splitArgumente(text, anfang + wort.size() - 1, QLatin1Char(';'), &ende);
        if (ende < 0)
            return;
        Preis bester;
        bool erster = true;
        for (const QString &argument : argumente) {
            // Errors of an argument stay inside it.
            Formel teil(argument, PlatzhalterListe(), m_tiefe + 1);
            const Preis wert(teil.getWert());
            if (erster || (maximum ? wert > bester : wert < bester))
                bester = wert;
            erster = false;
        }
        text.replace(anfang, ende - anfang + 1, bester.toString(false, Menge::getEins(Menge::Stueck), 2));
    }
}

QStringList Formel::splitArgumente(const QString &text, int auf, QChar trenner, int *ende)
{
    QStringList argumente;
    QString aktuell;
    int tiefe = 0;
    for (int i = auf + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('(')) {
            ++tiefe;
        } else if (c == QLatin1Char(')')) {
            if (tiefe == 0) {
                argumente.append(aktuell);
                if (ende)
                    *ende = i;
                return argumente;
            }
            --tiefe;
        } else if (c == trenner && tiefe == 0) {
            argumente.append(aktuell);
            aktuell.clear();
            continue;
        }
        aktuell.append(c);
    }
    argumente.append(aktuell);
    if (ende)
        *ende = -1;
    return argumente;
}

double Formel::berechne(QString text)
{
    m_berechnet = true;

    int tiefe = 0;
    for (const QChar c : qAsConst(text)) {
        if (c == QLatin1Char('('))
            ++tiefe;
        else if (c == QLatin1Char(')') && --tiefe < 0)
            break;
    }
    if (tiefe != 0) {
        m_gueltig = false;
        return 0.0;
    }

    // The innermost parentheses are resolved first, left to right: the order
    // in which evaluating the first group recursively would finish them, but
    // without the stack growing with the nesting. Each group's value goes back
    // into the text as a number with 8 decimals.
    int zu;
    while ((zu = text.indexOf(QLatin1Char(')'))) >= 0) {
        const int auf = text.lastIndexOf(QLatin1Char('('), zu);
        const double wert = berechneOhneKlammern(text.mid(auf + 1, zu - auf - 1));
        text.replace(auf, zu - auf + 1, Tz::numberToString(wert, 8, true, true));
    }
    return berechneOhneKlammern(text);
}

double Formel::berechneOhneKlammern(const QString &text)
{
    const auto istOperator = [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('/') || c == QLatin1Char('+') || c == QLatin1Char('-');
    };
    if (!text.isEmpty()
        && (istOperator(text.back()) || text.front() == QLatin1Char('*') || text.front() == QLatin1Char('/'))) {
        m_gueltig = false;
        return 0.0;
    }

    // A sum is split at its first + or -: value = first product + value of
    // the rest, the rest starting with the minus sign as the sign of its first
    // number. The products are collected and added from the right, as that
    // recursion adds them.
    // Only a rest after the last sign (that is no exponent's) and after the
    // last character foreign to numbers can be a number as a whole; the
    // locale parse is tried for those alone.
    int letzteKeineZahl = -1;
    int letztesVorzeichen = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            if (i == 0 || (text.at(i - 1) != QLatin1Char('E') && text.at(i - 1) != QLatin1Char('e')))
                letztesVorzeichen = i;
        } else if (!istZahlZeichen(c) && c != QLatin1Char('E') && c != QLatin1Char('e') && !c.isSpace()) {
            letzteKeineZahl = i;
        }
    }

    QVector<double> summanden;
    int pos = 0;
    for (;;) {
        if (pos > 0 && (text.at(pos) == QLatin1Char('*') || text.at(pos) == QLatin1Char('/'))) {
            m_gueltig = false;
            summanden.append(0.0);
            break;
        }
        if (pos > letzteKeineZahl && pos >= letztesVorzeichen) {
            const QString rest = text.mid(pos);
            if (Tz::isZahl(rest, 1)) {
                summanden.append(Tz::stringToDouble(rest));
                break;
            }
        }

        int verbraucht = 0;
        double produkt = parseZahl(text, pos, &verbraucht);
        int i = pos + verbraucht;
        int naechster = -1;
        while (i < text.size()) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('*') || c == QLatin1Char('/')) {
                const double zahl = parseZahl(text, i + 1, &verbraucht);
                if (c == QLatin1Char('*'))
                    produkt *= zahl;
                else
                    produkt = zahl == 0.0 ? 0.0 : produkt / zahl;
                i += 1 + verbraucht;
            } else if (c == QLatin1Char('+')) {
                naechster = i + 1;
                break;
            } else if (c == QLatin1Char('-')) {
                naechster = i;
                break;
            } else {
                m_gueltig = false;
                ++i;
            }
        }
        summanden.append(produkt);
        if (naechster < 0)
            break;
        pos = naechster;
    }

    double summe = summanden.last();
    for (int k = summanden.size() - 2; k >= 0; --k)
        summe = summanden.at(k) + summe;
    return summe;
}

double Formel::parseZahl(const QString &text, int start, int *verbraucht)
{
    int i = start;
    while (i + 1 < text.size() && text.at(i) == QLatin1Char('-') && text.at(i + 1) == QLatin1Char('-'))
        i += 2;
    const int anfang = i;
    if (i < text.size() && text.at(i) == QLatin1Char('-'))
        ++i;
    while (i < text.size() && istZahlZeichen(text.at(i)))
        ++i;
    bool ok = false;
    const double wert = Tz::stringToDouble(text.mid(anfang, i - anfang), &ok);
    if (!ok)
        m_gueltig = false;
    *verbraucht = i - start;
    return wert;
}

QRegularExpression Formel::getRegularExpression(bool buchstaben, const QString &zusatzZeichen)
{
    QString muster = QStringLiteral("((MAX|max|MIN|min)?[0-9 \\(\\)");
    if (buchstaben)
        muster += QLatin1String("A-Za-z");
    muster += QRegularExpression::escape(zusatzZeichen);
    muster += Tz::getZahlTrennerEscaped();
    muster += QLatin1String(";\\+\\-\\*/%]*)*");
    return QRegularExpression(muster);
}

bool Formel::checkFormel(QString formel, const QSet<QString> &namen, const QChar &rohZeichen)
{
    if (formel.trimmed().isEmpty())
        return false;

    QStringList alleNamen;
    for (const QString &name : namen) {
        if (name.isEmpty())
            continue;
        alleNamen.append(name.toUpper());
        if (!rohZeichen.isNull())
            alleNamen.append((rohZeichen + name).toUpper());
    }
    std::sort(alleNamen.begin(), alleNamen.end(), namenAbsteigend);

    QString text = formel.toUpper();
    entferneLeerraum(text);
    text.replace(kMaxWort, kMaxMarke);
    text.replace(kMinWort, kMinMarke);

    const QString operatorKlasse = QStringLiteral("[^\\*\\-\\+;\\/\\(\\)]");
    for (const QString &name : qAsConst(alleNamen)) {
        if (QRegularExpression(name + QLatin1String("{2,}")).match(text).hasMatch())
            return false;
        // The "(" of MAX( and MIN( is hidden in the marks; for the test of the
        // character before a name it counts as the parenthesis it is.
        QString klammerText = text;
        klammerText.replace(kMaxMarke, QLatin1String(">>("));
        klammerText.replace(kMinMarke, QLatin1String("<<("));
        if (QRegularExpression(operatorKlasse + name).match(klammerText).hasMatch())
            return false;
        if (QRegularExpression(name + operatorKlasse).match(text).hasMatch())
            return false;
        text.replace(name, QLatin1String("1"));
    }

    text.replace(kMaxMarke, kMaxWort);
    text.replace(kMinMarke, kMinWort);

    for (const QString &wort : {kMaxWort, kMinWort}) {
        int anfang;
        while ((anfang = text.indexOf(wort)) >= 0) {
            int ende = -1;
            const QStringList argumente = splitArgumente(text, anfang + wort.size() - 1, QLatin1Char(';'), &ende);
            if (ende < 0 || argumente.size() < 2)
                return false;
            for (const QString &argument : argumente) {
                Formel teil(argument);
                teil.getWert();
                if (!teil.isValid())
                    return false;
            }
            text.replace(anfang, ende - anfang + 1, QLatin1String("1"));
        }
    }

    Formel rest(text);
    rest.getWert();
    return rest.isValid();
}

QStringList Formel::getBezeichner(QString formel, const QChar &zusatzZeichen)
{
    formel = formel.toUpper();
    formel.replace(kMaxWort, kMaxMarke);
    formel.replace(kMinWort, kMinMarke);

    QSet<QString> tokens;
    QString aktuell;
    for (const QChar c : qAsConst(formel)) {
        const bool teil = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || isZiffer(c) || c == QLatin1Char('_')
            || (!zusatzZeichen.isNull() && c == zusatzZeichen);
        if (teil) {
            aktuell.append(c);
        } else if (!aktuell.isEmpty()) {
            tokens.insert(aktuell);
            aktuell.clear();
        }
    }
    if (!aktuell.isEmpty())
        tokens.insert(aktuell);
    return tokens.values();
}

// ---------------------------------------------------------------------------
// Formel::Vorlage

namespace {

bool istMarkeZeichen(QChar c)
{
    return c.unicode() >= kErsteMarke && c.unicode() <= kLetzteMarke;
}

// Deeper parentheses than this go the textual way (which keeps no stack).
const int kMaxVorlagenTiefe = 48;

} // namespace

Formel::Vorlage::Vorlage(const QString &formel, const QStringList &namen)
    : m_formel(formel), m_namen(namen), m_benutzt(namen.size(), false)
{
    if (namen.size() > kLetzteMarke - kErsteMarke + 1)
        return;
    Formel vorbereiter;
    vorbereiter.setzeTrenner(Tz::getLocale());
    m_dezimal = vorbereiter.m_dezimal;
    m_tausender = vorbereiter.m_tausender;
    const auto istWertZeichen = [this](QChar c) { return istZahlZeichen(c); };

    QString text = vorlagenText(formel);
    for (const QChar c : qAsConst(text)) {
        if (istMarkeZeichen(c))
            return;
    }

    // The names in the order the formula replaces them: longer first. Among
    // names of one length that order follows the values; it cannot matter
    // when no two of them can overlap in the text, and that is required here.
    QVector<PlatzhalterEintrag> eintraege;
    for (int i = 0; i < namen.size(); ++i) {
        if (namen.at(i).isEmpty())
            continue;
        const QString name = namen.at(i).toUpper();
        for (const PlatzhalterEintrag &e : qAsConst(eintraege)) {
            if (e.name == name)
                return;
            if (e.name.size() == name.size()) {
                for (int k = 1; k < name.size(); ++k) {
                    if (e.name.right(k) == name.left(k) || name.right(k) == e.name.left(k))
                        return;
                }
            }
        }
        // A name made of number characters alone could be found inside a
        // value, one with a mark inside the mark of another name.
        if (std::all_of(name.cbegin(), name.cend(), istWertZeichen)
            || std::any_of(name.cbegin(), name.cend(), istMarkeZeichen))
            return;
        eintraege.append({name, QString(QChar(ushort(kErsteMarke + i)))});
    }
    std::sort(eintraege.begin(), eintraege.end(), [](const PlatzhalterEintrag &a, const PlatzhalterEintrag &b) {
        if (a.name.size() != b.name.size())
            return a.name.size() > b.name.size();
        return a.name > b.name;
    });
    for (const PlatzhalterEintrag &eintrag : qAsConst(eintraege)) {
        // A value in the text (here still its mark) must not become part of
        // a later name's match: no character pair of the name may be one
        // that a value could form with its neighbour.
        const QString &name = eintrag.name;
        const auto hatPaar = [&name](const std::function<bool(QChar, QChar)> &paar) {
            for (int k = 0; k + 1 < name.size(); ++k) {
                if (paar(name.at(k), name.at(k + 1)))
                    return true;
            }
            return false;
        };
        for (int p = 0; p < text.size(); ++p) {
            if (!istMarkeZeichen(text.at(p)))
                continue;
            if (p > 0) {
                const QChar links = text.at(p - 1);
                const bool gefaehrlich = istMarkeZeichen(links)
                    ? hatPaar([&](QChar a, QChar b) { return istZahlZeichen(a) && istZahlZeichen(b); })
                    : hatPaar([&](QChar a, QChar b) { return a == links && istZahlZeichen(b); });
                if (gefaehrlich)
                    return;
            }
            if (p + 1 < text.size() && !istMarkeZeichen(text.at(p + 1))) {
                const QChar rechts = text.at(p + 1);
                if (hatPaar([&](QChar a, QChar b) { return istZahlZeichen(a) && b == rechts; }))
                    return;
            }
        }
        text.replace(eintrag.name, eintrag.wert);
    }

    bool marken = false;
    text = vorbereiter.nachbereite(text, &marken);
    if (marken)
        return;

    int pos = 0;
    m_ausdruecke.append(Ausdruck());
    if (liesAusdruck(text, pos, 0) != 0 || pos != text.size()) {
        m_ausdruecke.clear();
        return;
    }
    m_vorbereitet = true;
}

// Reads a sum of products; the shape the textual evaluation reads the same
// way as arithmetic. Returns the index of the expression, -1 when the text
// has any other shape.
int Formel::Vorlage::liesAusdruck(const QString &text, int &pos, int tiefe)
{
    if (tiefe > kMaxVorlagenTiefe)
        return -1;
    int index = 0;
    if (tiefe > 0) {
        index = m_ausdruecke.size();
        m_ausdruecke.append(Ausdruck());
    }
    Ausdruck ausdruck;
    bool minus = false;
    for (;;) {
        Summand summand;
        summand.minus = minus;
        Faktor faktor;
        if (!liesFaktor(text, pos, tiefe, faktor))
            return -1;
        summand.faktoren.append(faktor);
        while (pos < text.size() && (text.at(pos) == QLatin1Char('*') || text.at(pos) == QLatin1Char('/'))) {
            const QChar op = text.at(pos++);
            if (!liesFaktor(text, pos, tiefe, faktor))
                return -1;
            faktor.op = op;
            summand.faktoren.append(faktor);
        }
        ausdruck.append(summand);
        if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
            minus = text.at(pos++) == QLatin1Char('-');
            continue;
        }
        break;
    }
    m_ausdruecke[index] = ausdruck;
    return index;
}

bool Formel::Vorlage::liesFaktor(const QString &text, int &pos, int tiefe, Faktor &faktor)
{
    faktor = Faktor();
    if (pos >= text.size())
        return false;
    const QChar c = text.at(pos);
    if (istMarkeZeichen(c)) {
        faktor.art = Faktor::Platzhalter;
        faktor.index = c.unicode() - kErsteMarke;
        m_benutzt[faktor.index] = true;
        ++pos;
    } else if (istZahlZeichen(c)) {
        const int anfang = pos;
        while (pos < text.size() && istZahlZeichen(text.at(pos)))
            ++pos;
        faktor.art = Faktor::Zahl;
        faktor.text = text.mid(anfang, pos - anfang);
    } else if (c == QLatin1Char('(')) {
        ++pos;
        faktor.art = Faktor::Gruppe;
        faktor.index = liesAusdruck(text, pos, tiefe + 1);
        if (faktor.index < 0 || pos >= text.size() || text.at(pos) != QLatin1Char(')'))
            return false;
        ++pos;
    } else {
        return false;
    }
    // A value or number running into another would be read as one number.
    return pos >= text.size() || !(istMarkeZeichen(text.at(pos)) || istZahlZeichen(text.at(pos)));
}

double Formel::Vorlage::langsam(const QStringList &werte) const
{
    PlatzhalterListe platzhalter;
    platzhalter.reserve(m_namen.size());
    for (int i = 0; i < m_namen.size(); ++i)
        platzhalter.append(qMakePair(m_namen.at(i), werte.value(i)));
    return Formel(m_formel, platzhalter).getWert();
}

double Formel::Vorlage::getWert(const QStringList &werte) const
{
    if (!m_vorbereitet || werte.size() != m_namen.size())
        return langsam(werte);
    const QLocale locale = Tz::getLocale();
    const QString dezimal = locale.decimalPoint();
    const QString tausender = locale.groupSeparator();
    if ((dezimal.isEmpty() ? QLatin1Char(',') : dezimal.at(0)) != m_dezimal
        || (tausender.isEmpty() ? QLatin1Char('.') : tausender.at(0)) != m_tausender)
        return langsam(werte);

    QVector<double> zahlen(werte.size(), 0.0);
    QVector<QString> texte(werte.size());
    for (int i = 0; i < werte.size(); ++i) {
        if (!m_benutzt.at(i))
            continue;
        double zahl = 0.0;
        const QString wert = platzhalterWert(werte.at(i), locale, &zahl);
        // Only a plain number that starts and ends with a digit stands in
        // the text as the number it is.
        if (wert.isEmpty() || !isZiffer(wert.front()) || !isZiffer(wert.back())
            || !std::all_of(wert.cbegin(), wert.cend(), [this](QChar c) { return istZahlZeichen(c); }))
            return langsam(werte);
        zahlen[i] = std::isnan(zahl) ? Tz::stringToDouble(wert) : zahl;
        texte[i] = wert;
    }
    double ergebnis = 0.0;
    if (!berechne(0, zahlen, texte, ergebnis))
        return langsam(werte);
    return ergebnis;
}

// The textual evaluation reads a number after a minus sign as the text "-"
// and the number; for anything but zero that is the negated number.
bool Formel::Vorlage::faktorWert(const Faktor &faktor, bool negativ, const QVector<double> &zahlen,
                                 const QVector<QString> &texte, double &wert) const
{
    switch (faktor.art) {
    case Faktor::Zahl:
        wert = Tz::stringToDouble(faktor.text);
        if (negativ)
            wert = wert != 0.0 ? -wert : Tz::stringToDouble(QLatin1Char('-') + faktor.text);
        return true;
    case Faktor::Platzhalter:
        wert = zahlen.at(faktor.index);
        if (negativ)
            wert = wert != 0.0 ? -wert : Tz::stringToDouble(QLatin1Char('-') + texte.at(faktor.index));
        return true;
    case Faktor::Gruppe: {
        // A group's value goes back into the text with 8 decimals and is read
        // from there; a minus before a negative value cancels its sign.
        double gruppe = 0.0;
        if (!berechne(faktor.index, zahlen, texte, gruppe))
            return false;
        const QString text = Tz::numberToString(gruppe, 8, true, true);
        const int ziffern = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        if (text.size() == ziffern
            || !std::all_of(text.cbegin() + ziffern, text.cend(), [this](QChar c) { return istZahlZeichen(c); }))
            return false;
        if (!negativ)
            wert = Tz::stringToDouble(text);
        else
            wert = ziffern ? Tz::stringToDouble(text.mid(1)) : Tz::stringToDouble(QLatin1Char('-') + text);
        return true;
    }
    }
    return false;
}

bool Formel::Vorlage::berechne(int ausdruck, const QVector<double> &zahlen, const QVector<QString> &texte,
                               double &ergebnis) const
{
    const Ausdruck &summe = m_ausdruecke.at(ausdruck);
    QVarLengthArray<double, 8> summanden;
    for (const Summand &summand : summe) {
        double produkt = 0.0;
        bool erster = true;
        for (const Faktor &faktor : summand.faktoren) {
            double wert = 0.0;
            if (!faktorWert(faktor, erster && summand.minus, zahlen, texte, wert))
                return false;
            if (erster)
                produkt = wert;
            else if (faktor.op == QLatin1Char('*'))
                produkt *= wert;
            else
                produkt = wert == 0.0 ? 0.0 : produkt / wert;
            erster = false;
        }
        summanden.append(produkt);
    }
    // Added from the right, as the textual evaluation adds them.
    double wert = summanden.last();
    for (int k = summanden.size() - 2; k >= 0; --k)
        wert = summanden.at(k) + wert;
    ergebnis = wert;
    return true;
}
