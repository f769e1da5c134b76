#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include "utils/zeit.h"

// The system's date-and-time value. Dates arrive as text from the protocol,
// the database and the settings, and most are only stored and passed on, so a
// Datum keeps its text and parses it on the first read; the result is cached.
// Copying an unparsed value copies only the text. Not for sharing between
// threads: even reading may fill the cache.
class Datum
{
public:
    enum Rundung {
        Keine = 0,
        Viertelstunde = 1,
        Stunde = 2
    };

    Datum() = default;
    Datum(const QDate &datum);
    Datum(const QDate &datum, const QTime &zeit);
    Datum(const QDateTime &zeitpunkt);
    Datum(const QString &text);
    Datum(const QString &text, const QTimeZone &zone);
    Datum(const Datum &other);
    Datum(Datum &&other) noexcept;
    ~Datum();

    Datum &operator=(const Datum &other);
    Datum &operator=(Datum &&other) noexcept;
    Datum &operator=(const QString &text);

    static Datum getJetzt();
    static Datum getJetztPlusMinuten(int minuten, int rundung);
    static qint64 getMillisekundenSeitEpoche();
    static qint64 getSekundenSeitEpoche();

    static QDateTime parse(const QString &text, const QTimeZone &zone);

    bool isValid() const;
    bool isNull() const;
    QDateTime toQDateTime() const;
    QDate getDate() const;
    Zeit getTime() const;
    int getOffsetFromUtc() const;
    int getTageBis(const Datum &other) const;
    qint64 getSekundenBis(const Datum &other) const;
    qint64 getMillisekundenBis(const Datum &other) const;
    int getMinutenBis(const Datum &other) const;

    bool operator==(const Datum &other) const;
    bool operator!=(const Datum &other) const { return !(*this == other); }
    bool operator<(const Datum &other) const;
    bool operator>(const Datum &other) const;
    bool operator>=(const Datum &other) const;

    Datum addTage(int tage) const;
    Datum addSekunden(qint64 sekunden) const;
    Datum addMinuten(int minuten) const;
    Datum toLocalTime() const;
    Datum toUtc() const;

    void setTime(const QTime &zeit);
    void setTimeSpec(Qt::TimeSpec zeitbezug);
    void runden(int rundung);

    QString toString(const QString &format) const;
    QString toIsoString() const;
    QString toDisplayString(int modus = 0) const;
    // A time stamp for file names: 2024-03-05_14-07-09 (-250 with milliseconds).
    QString toDateinamenString(int trennerArt = 0, bool mitMillisekunden = false) const;
    // "morgen 09:15 Uhr", "gestern 14 Uhr", "jetzt" relative to now.
    static QString getRelativText(Datum datum, int rundung, bool grossErsterBuchstabe);

    QString getText() const { return m_text; }
    bool isGeparst() const { return m_zeitpunkt != nullptr; }

private:
    const QDateTime &zeitpunkt() const;

    QString m_text;
    mutable QDateTime *m_zeitpunkt = nullptr;
};
