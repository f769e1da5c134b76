#include "tecdoc/tecdocbaugruppe.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocjson.h"

#include <QCoreApplication>
#include <QPointer>

TecDocBaugruppe::TecDocBaugruppe(TecDocFahrzeug::VehicleType typ, const QJsonObject &json) : m_typ(typ)
{
    m_id = TecDocJson::getInt(json, QStringLiteral("assemblyGroupNodeId"), m_id);
    m_name = json.value(QStringLiteral("assemblyGroupName")).toString(m_name);
    m_vaterId = TecDocJson::getInt(json, QStringLiteral("parentNodeId"), m_vaterId);
}

QString TecDocBaugruppe::getSucheOhneBaugruppeText()
{
    return QCoreApplication::translate("Tz", "Suche ohne Baugruppe");
}

TecDocBaugruppe TecDocBaugruppe::findBaugruppe(int id, const QList<TecDocBaugruppe> &liste)
{
    for (const TecDocBaugruppe &knoten : liste) {
        if (knoten.m_id == id)
            return knoten;
    }
    return TecDocBaugruppe();
}

TecDocBaugruppe TecDocBaugruppe::findVaterBaugruppe(int id, const QList<TecDocBaugruppe> &liste)
{
    // Where a number occurs more than once, the last node of it counts, as a
    // tree built from the list front to back keeps the later node.
    const auto letzter = [&liste](int nummer) -> const TecDocBaugruppe * {
        for (auto it = liste.crbegin(); it != liste.crend(); ++it) {
            if (it->m_id == nummer)
                return &*it;
        }
        return nullptr;
    };
    const TecDocBaugruppe *knoten = letzter(id);
    if (!knoten || knoten->m_vaterId <= 0)
        return TecDocBaugruppe();
    const TecDocBaugruppe *vater = letzter(knoten->m_vaterId);
    return vater ? *vater : TecDocBaugruppe();
}

int TecDocBaugruppe::getVorgabeStatus(int id, const Vorgaben &vorgaben)
{
    const auto it = vorgaben.constFind(id);
    if (it == vorgaben.constEnd())
        return KeineVorgabe;
    if (it->isEmpty() && id != 0)
        return Ausgeblendet;
    return NurEinspeiser;
}

TecDocBaugruppe::Vorgabe TecDocBaugruppe::findVorgabe(int typ, int id, Vorgaben vorgaben, TecDocConnector *connector)
{
    QPointer<TecDocConnector> verbindung(connector);
    const auto vater = [&verbindung, typ](int knoten) {
        // A chain that cannot be loaded (no connector, failed request, the
        // connector gone while it waited) ends as if there were no ancestors.
        if (!verbindung)
            return TecDocBaugruppe();
        bool ok = false;
        return verbindung->getVaterBaugruppe(ok, knoten, typ);
    };

    // The data may hold a cycle (a group that is its own ancestor): every
    // group is visited once, so the walk ends at the first repeated one.
    QSet<int> besucht{ id };
    int letzte = id;
    TecDocBaugruppe p = vater(id);
    while (p.m_id > 0 && !besucht.contains(p.m_id)) {
        besucht.insert(p.m_id);
        letzte = p.m_id;
        if (getVorgabeStatus(p.m_id, vorgaben) != KeineVorgabe)
            break;
        p = vater(p.m_id);
    }

    const int vorgabeId = letzte == id ? 0 : letzte;
    return Vorgabe(vorgabeId, getVorgabeStatus(vorgabeId, vorgaben));
}

QList<int> TecDocBaugruppe::getVorgabeEinspeiser(int typ, int id, Vorgaben vorgaben, TecDocConnector *connector)
{
    return getVorgabeEinspeiser(id, vorgaben, findVorgabe(typ, id, vorgaben, connector));
}

QList<int> TecDocBaugruppe::getVorgabeEinspeiser(int id, const Vorgaben &vorgaben, const Vorgabe &naechste)
{
    if (naechste.first > 0 && naechste.second == Ausgeblendet)
        return QList<int>();

    QList<int> einspeiser;
    if (naechste.first > 0 && naechste.second == NurEinspeiser)
        einspeiser = vorgaben.value(naechste.first);
    if (getVorgabeStatus(id, vorgaben) == NurEinspeiser)
        einspeiser = vorgaben.value(id);
    return einspeiser;
}

int TecDocBaugruppe::getEffektiverStatus(int typ, int id, Vorgaben vorgaben, TecDocConnector *connector)
{
    return getEffektiverStatus(id, vorgaben, findVorgabe(typ, id, vorgaben, connector));
}

int TecDocBaugruppe::getEffektiverStatus(int id, const Vorgaben &vorgaben, const Vorgabe &naechste)
{
    // A hidden ancestor wins over the group's own preset.
    if (naechste.first > 0 && naechste.second == Ausgeblendet)
        return Ausgeblendet;
    return getVorgabeStatus(id, vorgaben);
}

QSet<int> TecDocBaugruppe::getAusgeblendeteBaugruppen(const Vorgaben &vorgaben)
{
    QSet<int> ausgeblendet;
    for (auto it = vorgaben.constBegin(); it != vorgaben.constEnd(); ++it) {
        if (it->isEmpty())
            ausgeblendet.insert(it.key());
    }
    return ausgeblendet;
}
