#pragma once

// Figures as the benchmarks hand them from a child process to its parent
// and print them for the reader: one form in every locale (digits, a
// decimal point, no group separators), whatever LANG the run has. A child
// that runs the client sets the German locale, and QApplication takes the
// user's for printf; neither may change what the parent reads or prints.
// A figure the parent cannot read fails the run loudly: it never counts as
// 0, and no figure that is not above 0 meets an aim.

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdio>
#include <limits>

namespace BenchZahlen {

// The locale of figures between programs: C, and strict, so that a German
// "3,300" is refused instead of read as 3300.
inline QLocale zahlenLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

// The figure with that many decimals, right-aligned to at least breite
// characters (as printf's "%7.2f"); "nan" for a figure that is none.
inline QByteArray text(double wert, int stellen, int breite = 0)
{
    const QByteArray zahl = std::isfinite(wert) ? zahlenLocale().toString(wert, 'f', stellen).toLatin1()
                                                : QByteArrayLiteral("nan");
    return zahl.rightJustified(breite, ' ');
}

// The same as a QString, for texts put together with arg().
inline QString qtext(double wert, int stellen, int breite = 0)
{
    return QString::fromLatin1(text(wert, stellen, breite));
}

// A line of figures as a child writes it for its parent: a name and the
// figures, each with six decimals (a time of 0.4 ms stays above 0).
inline QByteArray zeile(const QByteArray &name, const QList<double> &werte)
{
    QByteArray ergebnis = name;
    for (const double wert : werte)
        ergebnis += ' ' + text(wert, 6);
    return ergebnis;
}

// Reads the figures of one line a child wrote ("name figure figure ...").
// Each figure that is missing or no number in the one form is named on
// stderr with the line, and the reader is failed from then on; its value is
// NaN, which meets no aim.
class Leser
{
public:
    Leser(const QByteArray &zeile, const QByteArray &woher)
        : m_zeile(zeile.trimmed()), m_woher(woher), m_teile(m_zeile.split(' '))
    {
    }

    QByteArray name() const { return m_teile.value(0); }
    // The i-th figure after the name.
    double zahl(int i, const char *was)
    {
        bool ok = false;
        const QByteArray teil = m_teile.value(i + 1);
        const double wert = teil.isEmpty() ? 0.0 : zahlenLocale().toDouble(QString::fromLatin1(teil), &ok);
        if (ok && std::isfinite(wert))
            return wert;
        melde(was, teil);
        return std::numeric_limits<double>::quiet_NaN();
    }
    // A count: a whole figure; -1 when it could not be read.
    int ganz(int i, const char *was)
    {
        bool ok = false;
        const QByteArray teil = m_teile.value(i + 1);
        const double wert = teil.isEmpty() ? 0.0 : zahlenLocale().toDouble(QString::fromLatin1(teil), &ok);
        if (ok && std::isfinite(wert) && std::floor(wert) == wert && std::fabs(wert) < 2e9)
            return int(wert);
        melde(was, teil);
        return -1;
    }
    bool ok() const { return m_ok; }
    // What could not be read, as said on stderr.
    QByteArray fehler() const { return m_fehler; }

private:
    void melde(const char *was, const QByteArray &teil)
    {
        m_ok = false;
        const QByteArray grund = teil.isEmpty() ? QByteArrayLiteral("missing") : "\"" + teil + "\" is no figure";
        const QByteArray meldung = "bench: the figure \"" + QByteArray(was) + "\" from " + m_woher
                                   + " could not be read (" + grund + ") in the line \"" + m_zeile + "\"\n";
        m_fehler += meldung;
        std::fputs(meldung.constData(), stderr);
    }

    QByteArray m_zeile;
    QByteArray m_woher;
    QList<QByteArray> m_teile;
    QByteArray m_fehler;
    bool m_ok = true;
};

// Whether a figure meets an aim of at most ziel: one that was not read
// (NaN), or is not above 0, never does.
inline bool imZiel(double wert, double ziel)
{
    return std::isfinite(wert) && wert > 0 && wert <= ziel;
}

} // namespace BenchZahlen
