#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

class Preis;

// A small arithmetic formula: computed import columns and formula conditions
// of the data filter, formula input in table cells and price fields, pack sizes
// such as 4x250. Numbers are written the German way; placeholders stand for
// column values, "%" after a number is a percentage, MAX and MIN take
// arguments separated by ";". The text is prepared once when the object is
// made and computed on first request. Errors never throw: they clear the valid
// flag and leave the value 0 or what the rest of the formula gives.
class Formel
{
public:
    using PlatzhalterListe = QList<QPair<QString, QString>>;

    Formel();
    explicit Formel(const QString &formel, const PlatzhalterListe &platzhalter = PlatzhalterListe());

    void setFormel(const QString &formel, const PlatzhalterListe &platzhalter = PlatzhalterListe());

    // The value, computed on the first call and cached.
    double getWert();
    // The value as a price; runden = 1 rounds it to cents.
    Preis getPreis(int runden);

    // Cleared by the evaluation on any error, never set again by it.
    bool isValid() const { return m_gueltig; }
    // The formula after preparation (placeholders, percentages and MAX/MIN
    // already replaced).
    const QString &getAufbereiteterText() const { return m_text; }

    // The characters a formula field accepts: digits, blanks, parentheses,
    // operators, ";", "%", the locale's separators, optionally letters and
    // further characters, and the words MAX and MIN.
    static QRegularExpression getRegularExpression(bool buchstaben, const QString &zusatzZeichen);
    // Whether the formula can be evaluated with the given names, each also
    // allowed with rohZeichen in front (unless that is the null character).
    static bool checkFormel(QString formel, const QSet<QString> &namen, const QChar &rohZeichen);
    // The name tokens of a formula (upper-cased, each once): runs of A-Z, 0-9,
    // "_" and zusatzZeichen. Numbers come out as tokens too.
    static QStringList getBezeichner(QString formel, const QChar &zusatzZeichen);

    // Arguments of a MAX or MIN list whose "(" stands at position auf; the
    // position of the closing ")" goes to ende, -1 when the text ends first.
    static QStringList splitArgumente(const QString &text, int auf, QChar trenner, int *ende);

private:
    Formel(const QString &formel, const PlatzhalterListe &platzhalter, int tiefe);

    QString prepare(const QString &formel, const PlatzhalterListe &platzhalter);
    void ersetzeMaxMin(QString &text, const QString &wort, bool maximum);
    double berechne(QString text);
    double berechneOhneKlammern(const QString &text);
    double parseZahl(const QString &text, int start, int *verbraucht);
    bool istZahlZeichen(QChar c) const
    {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == m_dezimal || c == m_tausender;
    }

    QString m_text;
    bool m_gueltig = true;
    double m_wert = 0.0;
    bool m_berechnet = false;
    // Nesting depth of MAX/MIN arguments; each argument is a formula of its own.
    int m_tiefe = 0;
    // Separators of the application locale, taken once per formula.
    QChar m_dezimal = QLatin1Char(',');
    QChar m_tausender = QLatin1Char('.');
};
