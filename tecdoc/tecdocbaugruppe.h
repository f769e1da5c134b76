#pragma once

#include "tecdoc/tecdocfahrzeug.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

class TecDocConnector;

// One node of the catalogue's assembly-group tree (brakes, brake discs ...).
// The service sends the tree as a flat list of nodes linked only by their
// parent numbers. The class also resolves the supplier presets over the tree:
// a map from group number to the data suppliers shown in that group, where a
// group without a preset inherits the one of its nearest ancestor that has
// one, and an empty list hides the group with everything below it.
class TecDocBaugruppe
{
public:
    // State of the preset of one group number.
    enum VorgabeStatus : int {
        KeineVorgabe = 0,   // inherits; without any ancestor preset every supplier is shown
        Ausgeblendet = 1,   // hidden, with all groups below it
        NurEinspeiser = 2   // only the listed suppliers, in the listed order
    };

    using Vorgaben = QMap<int, QList<int>>;
    // The group whose preset applies and its status.
    using Vorgabe = QPair<int, int>;

    // The empty node: no type, number 0, no parent.
    TecDocBaugruppe() = default;
    // Reads a node of the service's assembly-group facets; typ is the vehicle
    // type the list was fetched for.
    TecDocBaugruppe(TecDocFahrzeug::VehicleType typ, const QJsonObject &json);
    TecDocBaugruppe(TecDocFahrzeug::VehicleType typ, int id, const QString &name, int vaterId)
        : m_typ(typ), m_id(id), m_name(name), m_vaterId(vaterId)
    {
    }

    TecDocFahrzeug::VehicleType getTyp() const { return m_typ; }
    int getId() const { return m_id; }
    const QString &getName() const { return m_name; }
    int getVaterId() const { return m_vaterId; }
    bool isValid() const { return m_id > 0; }

    bool operator==(const TecDocBaugruppe &other) const
    {
        return m_typ == other.m_typ && m_id == other.m_id && m_name == other.m_name && m_vaterId == other.m_vaterId;
    }

    // Node 0 is the tree's entry for searching without assembly group.
    static QString getSucheOhneBaugruppeText();

    // Lookups over a node list.
    static TecDocBaugruppe findBaugruppe(int id, const QList<TecDocBaugruppe> &liste);
    static TecDocBaugruppe findVaterBaugruppe(int id, const QList<TecDocBaugruppe> &liste);

    // Supplier presets. The connector gives the parents (the tree of the
    // vehicle type, cached after its first load); without one a group has no
    // ancestors.
    static int getVorgabeStatus(int id, const Vorgaben &vorgaben);
    static Vorgabe findVorgabe(int typ, int id, Vorgaben vorgaben, TecDocConnector *connector);
    static QList<int> getVorgabeEinspeiser(int typ, int id, Vorgaben vorgaben, TecDocConnector *connector);
    static int getEffektiverStatus(int typ, int id, Vorgaben vorgaben, TecDocConnector *connector);
    // The same two answers from a nearest preset found before, so that one
    // walk up the tree serves both.
    static QList<int> getVorgabeEinspeiser(int id, const Vorgaben &vorgaben, const Vorgabe &naechste);
    static int getEffektiverStatus(int id, const Vorgaben &vorgaben, const Vorgabe &naechste);
    static QSet<int> getAusgeblendeteBaugruppen(const Vorgaben &vorgaben);

private:
    TecDocFahrzeug::VehicleType m_typ = TecDocFahrzeug::KeinTyp;
    int m_id = 0;
    QString m_name;
    int m_vaterId = 0;
};

Q_DECLARE_METATYPE(TecDocBaugruppe)
