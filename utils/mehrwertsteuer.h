#pragma once

#include "utils/import/land.h"
#include "utils/prozent.h"

#include <QDate>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>

class Datum;

// A VAT rate. Besides being a percentage it knows the valid range of rates
// (0 to 80 %) and can be looked up by rate kind, country and date in the
// built-in table of European rates with their valid-from dates; the reverse
// lookup tells which kind a given rate has in a country on a day. Articles,
// positions and document lines carry it, and the basket totals group by it.
class MehrwertSteuer : public Prozent
{
public:
    enum SteuerSatz {
        Steuerfrei = 0,
        Ermaessigt = 1,
        Normal = 2,
        // Only a result of the reverse lookup: no kind has the rate.
        Unbekannt = 3,
        Zwischensatz = 4
    };

    struct Cache;

    // A valid 0 %.
    MehrwertSteuer() = default;
    // Take flag and value of a percentage or any other amount.
    MehrwertSteuer(const Prozent &prozent);
    explicit MehrwertSteuer(const TzZahl &zahl);
    explicit MehrwertSteuer(double wert) : Prozent(wert) {}
    // The rate of a kind in a country on a date (no date: the newest rate).
    MehrwertSteuer(int steuerSatz, const Land &land, const QDate &datum = QDate());

    // Reads hundredths; negative values stay valid numbers here and are
    // caught by the range test.
    static MehrwertSteuer fromCentString(const QString &text);
    static MehrwertSteuer fromTabelle(int steuerSatz, const Land &land, const QDate &datum);
    // The kind the rate has in the country on the date (no date: today);
    // Unbekannt, logged once, when none has it.
    static int getSteuerSatzFromDefaultSteuerWert(const MehrwertSteuer &satz, const Land &land,
                                                  const Datum &datum);
    static bool hasZwischensatz(const Land &land);
    static Cache &getCache();

    bool isValid() const override;
    bool isInRange() const override;

    // Rates compare in hundredths, whatever their validity.
    bool operator==(const MehrwertSteuer &other) const { return toCent() == other.toCent(); }
    bool operator!=(const MehrwertSteuer &other) const { return toCent() != other.toCent(); }
    bool operator<(const MehrwertSteuer &other) const { return toCent() < other.toCent(); }

    Prozent toProzent() const { return Prozent(m_wert); }
};

// The rates for today that a program may keep beside the table, by country
// code and kind (nothing fills it at present, so every rate comes from the
// table); its mutex also guards the kind cache of the reverse lookup.
struct MehrwertSteuer::Cache
{
    QMutex mutex;
    QMap<QPair<QString, int>, MehrwertSteuer> heute;
};
