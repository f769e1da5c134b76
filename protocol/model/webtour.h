#pragma once

#include "protocol/model/pelmoracontent.h"
#include "utils/datum.h"
#include "utils/zeit.h"

#include <QList>
#include <QMap>
#include <QString>

// A delivery tour of the server configuration with its weekly timetable. The
// order screens ask it which departures of a weekday can still be reached and
// when a chosen departure arrives. The configuration hands out copies.
class WebTour : public PelmoraContent
{
public:
    // One entry of the timetable. Midnight stands for a time that is not set.
    struct Abfahrt
    {
        Zeit abfahrt;
        Zeit ankunft;
        Zeit bestellannahmeschluss;
    };

    WebTour() = default;

    int getId() const { return m_id; }
    QString getName() const { return m_name.trimmed(); }
    int getZgId() const { return m_zgid; }
    bool hasAbfahrten() const { return !m_abfahrten.isEmpty(); }

    // Weekdays (1 Monday ... 7 Sunday) that have departures, ascending.
    QList<int> getWochentage() const;
    // The departures of the weekday whose order deadline (or, without one, the
    // departure itself) is not yet past at ab; midnight gives all of them.
    QList<Abfahrt> getAbfahrten(int wochentag, const Zeit &ab) const;
    // The arrival of the departure that leaves exactly at zeitpunkt, on that
    // date; midnight of that date when no departure leaves then.
    Datum getAbfahrtAm(const Datum &zeitpunkt) const;

    // Adds to the timetable; an earlier timetable is kept.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

private:
    int m_id = 0;
    QString m_name;
    int m_zgid = 0;
    QMap<int, QList<Abfahrt>> m_abfahrten;
};
