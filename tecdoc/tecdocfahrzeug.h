#pragma once

#include "utils/menge.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// A model series of one maker, as the vehicle selection lists it.
class TecDocModellreihe
{
public:
    TecDocModellreihe() = default;
    TecDocModellreihe(int herstellerId, int id, const QString &name)
        : m_herstellerId(herstellerId), m_id(id), m_name(name)
    {
    }

    int getHerstellerId() const { return m_herstellerId; }
    int getId() const { return m_id; }
    const QString &getName() const { return m_name; }

    bool operator==(const TecDocModellreihe &other) const
    {
        return m_herstellerId == other.m_herstellerId && m_id == other.m_id && m_name == other.m_name;
    }

private:
    int m_herstellerId = 0;
    int m_id = 0;
    QString m_name;
};

// One vehicle (a "linkage target") of the TecDoc catalogue. It is read once
// from an answer object of the catalogue service and then travels by value
// through the catalogue windows, signals, the basket and article requests;
// its FahrzeugID, in the short text form "P:4711", is how the settings and
// other subsystems remember a vehicle.
class TecDocFahrzeug
{
public:
    // The service's vehicle kinds. Other values may arrive from stored data;
    // they have no code of their own and are written as "U".
    enum VehicleType : int {
        KeinTyp = -1,
        PKW = 0, // "P", Personenkraftwagen
        NKW = 1, // "O", Nutzfahrzeuge
        TypL = 2 // "L"
    };

    // Identity of a vehicle: its kind and its number in the catalogue.
    struct FahrzeugID
    {
        FahrzeugID() = default;
        FahrzeugID(int typ, int id) : typ(static_cast<VehicleType>(typ)), id(id) {}

        VehicleType typ = KeinTyp;
        int id = 0;

        bool isValid() const { return typ != KeinTyp && id >= 1; }
        // "P:4711"; empty for an id that is not valid.
        QString toString() const;
        // Reads the text form; anything unreadable gives a not valid id.
        static FahrzeugID fromString(const QString &text);

        bool operator==(const FahrzeugID &other) const { return typ == other.typ && id == other.id; }
        bool operator!=(const FahrzeugID &other) const { return !(*this == other); }
        bool operator<(const FahrzeugID &other) const
        {
            return typ != other.typ ? typ < other.typ : id < other.id;
        }
    };

    // The empty vehicle: not valid, every value empty or 0.
    TecDocFahrzeug();
    // Reads a vehicle object of the service; missing keys and values of another
    // JSON type give the defaults.
    explicit TecDocFahrzeug(const QJsonObject &json);

    static QString getTypCode(int typ);
    static VehicleType getTypFromCode(const QString &code);
    static QList<VehicleType> getVehicleTypes();

    FahrzeugID getFahrzeugID() const { return m_fahrzeugId; }
    bool isValid() const { return m_fahrzeugId.isValid(); }

    // Maker, series and type name in one line ("VW GOLF IV 1.9 TDI").
    QString getBezeichnung() const;
    // "05/2003 bis 12/2010", "seit 05/2003" ...
    QString getBaujahre() const;
    QDate getBaujahrVon() const { return m_baujahrVon; }
    QDate getBaujahrBis() const { return m_baujahrBis; }
    QString getBaujahrVonText() const;
    QString getBaujahrBisText() const;
    // "55 kW - 74 kW", "55 kW" ...
    QString getLeistungKW() const;
    QString getLeistungPS() const;
    int getKiloWattVon() const { return m_kwVon; }
    int getKiloWattBis() const { return m_kwBis; }
    int getPsVon() const { return m_psVon; }
    int getPsBis() const { return m_psBis; }

    int getHerstellerID() const { return m_herstellerId; }
    const QString &getHerstellerName() const { return m_herstellerName; }
    int getModellreiheId() const { return m_modellreiheId; }
    const QString &getModellreiheName() const { return m_modellreiheName; }
    TecDocModellreihe getModellreihe() const;
    const QString &getTypBezeichnung() const { return m_typBezeichnung; }
    const QString &getAufbauArt() const { return m_aufbauArt; }
    int getZylinder() const { return m_zylinder; }
    int getHubraumCcm() const { return m_hubraumCcm; }
    const QString &getHubraumLiter() const { return m_hubraumLiter; }
    const QString &getKraftstoff() const { return m_kraftstoff; }
    const QString &getGemischaufbereitung() const { return m_gemischaufbereitung; }
    const QString &getAntrieb() const { return m_antrieb; }
    int getMotorartSchluessel() const { return m_motorartSchluessel; }
    const QString &getMotorart() const { return m_motorart; }
    int getVentile() const { return m_ventile; }
    Menge getTonnage() const { return m_tonnage; }
    const QString &getAchskonfiguration() const { return m_achskonfiguration; }
    QStringList getModellCodes() const { return m_modellCodes; }
    QStringList getMotorCodes() const { return m_motorCodes; }
    QStringList getKbaNummern() const { return m_kbaNummern; }
    QUrl getBildUrl() const { return m_bildUrl; }

    // The vehicle picture scaled to the width. The first call fetches it (5 s
    // at most); a failed fetch is tried again on the next call.
    QImage getBild(int breite);

    // Year and month of the service ("200305", "2003-05", "05.2003") as the
    // first day of that month; an invalid date for anything else.
    static QDate parseJahrMonat(const QString &text);

private:
    // Takes the name in front of the first "(" and collects the codes in
    // parentheses into the model codes.
    QString splitName(const QString &text);

    FahrzeugID m_fahrzeugId;
    QString m_aufbauArt;
    QString m_typBezeichnung;
    int m_zylinder = 0;
    int m_hubraumCcm = 0;
    QString m_hubraumLiter;
    QString m_kraftstoff;
    QString m_gemischaufbereitung;
    QString m_antrieb;
    int m_motorartSchluessel = 0;
    QString m_motorart;
    int m_herstellerId = 0;
    QString m_herstellerName;
    int m_modellreiheId = 0;
    QString m_modellreiheName;
    int m_psVon = 0;
    int m_psBis = 0;
    int m_kwVon = 0;
    int m_kwBis = 0;
    int m_ventile = 0;
    QDate m_baujahrVon;
    QDate m_baujahrBis;
    Menge m_tonnage = Menge(Menge::Tonne);
    QString m_achskonfiguration;
    QStringList m_modellCodes;
    QStringList m_motorCodes;
    QStringList m_kbaNummern;
    QUrl m_bildUrl;
    QImage m_bild;
};

inline uint qHash(const TecDocFahrzeug::FahrzeugID &id, uint seed = 0)
{
    return qHash(qMakePair(static_cast<int>(id.typ), id.id), seed);
}

Q_DECLARE_METATYPE(TecDocModellreihe)
Q_DECLARE_METATYPE(TecDocFahrzeug)
Q_DECLARE_METATYPE(TecDocFahrzeug::FahrzeugID)
Q_DECLARE_METATYPE(TecDocFahrzeug::VehicleType)
