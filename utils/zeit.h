#pragma once

#include <QString>
#include <QTime>

// A time of day: tour departures, opening hours and the time part of a Datum.
// It reads times leniently ("7", "7:5", "14:07:09.250") and writes "hh:mm:ss"
// or "hh:mm". The default is midnight, a valid time; unreadable input gives a
// null time.
class Zeit
{
public:
    Zeit();
    Zeit(const QTime &zeit);

    static Zeit getJetzt();
    static Zeit fromString(const QString &text);

    QString toString() const;
    // 1: "hh:mm:ss", anything else "hh:mm".
    QString toString(int modus) const;

    bool isMitternacht() const;
    bool isNull() const { return m_zeit.isNull(); }
    bool isValid() const { return m_zeit.isValid(); }
    QTime toQTime() const { return m_zeit; }

    bool operator==(const Zeit &other) const { return m_zeit == other.m_zeit; }
    bool operator!=(const Zeit &other) const { return m_zeit != other.m_zeit; }

private:
    QTime m_zeit;
};
