#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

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

    // One formula for many sets of placeholder values under the same names
    // (a computed column runs its formula over every record of an import):
    // the text is read once, and each set of values only computed.
    // getWert(werte) gives exactly what Formel(formel, the names paired with
    // werte in order).getWert() gives; a formula or a value the prepared
    // form cannot stand for (MAX/MIN, percentages of placeholders, names that
    // could run into a value, negative or exponent values, ...) goes that way
    // itself.
    class Vorlage
    {
    public:
        Vorlage(const QString &formel, const QStringList &namen);

        const QString &getFormel() const { return m_formel; }
        const QStringList &getNamen() const { return m_namen; }
        // Whether the formula was read into the prepared form at all.
        bool isVorbereitet() const { return m_vorbereitet; }
        double getWert(const QStringList &werte) const;

    private:
        struct Faktor
        {
            enum Art { Zahl, Platzhalter, Gruppe };
            Art art = Zahl;
            QChar op;      // '*' or '/' before every factor but the first
            QString text;  // Zahl: the number as written
            int index = 0; // Platzhalter: the name's position; Gruppe: the expression
        };
        struct Summand
        {
            bool minus = false;
            QVector<Faktor> faktoren;
        };
        using Ausdruck = QVector<Summand>;

        int liesAusdruck(const QString &text, int &pos, int tiefe);
        bool liesFaktor(const QString &text, int &pos, int tiefe, Faktor &faktor);
        bool berechne(int ausdruck, const QVector<double> &zahlen, const QVector<QString> &texte,
                      double &ergebnis) const;
        bool faktorWert(const Faktor &faktor, bool negativ, const QVector<double> &zahlen,
                        const QVector<QString> &texte, double &wert) const;
        bool istZahlZeichen(QChar c) const
        {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == m_dezimal || c == m_tausender;
        }
        double langsam(const QStringList &werte) const;

        QString m_formel;
        QStringList m_namen;
        bool m_vorbereitet = false;
        QChar m_dezimal;
        QChar m_tausender;
        QVector<bool> m_benutzt;
        QVector<Ausdruck> m_ausdruecke; // the first is the whole formula
    };

private:
    Formel(const QString &formel, const PlatzhalterListe &platzhalter, int tiefe);

    void setzeTrenner(const QLocale &locale);
    static QString vorlagenText(const QString &formel);
    // The text that stands for a placeholder's value in the formula; *zahl
    // gets the number that text reads as where that is known without reading
    // it again, else NaN.
    static QString platzhalterWert(const QString &roh, const QLocale &locale, double *zahl = nullptr);
    // The steps after the placeholders are in. With platzhalterMarken the
    // text holds marks (one character each) in place of the values, and
    // *platzhalterMarken turns true where the result would depend on them.
    QString nachbereite(QString text, bool *platzhalterMarken);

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
