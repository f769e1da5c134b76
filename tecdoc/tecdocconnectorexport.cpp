// Table exports of TecDocConnector: the assembly-group tree, the vehicles of
// one vehicle type and the generic articles as CSV files (";" between the
// fields, no quoting, a line feed after every line).

#include "tecdoc/tecdocconnector.h"

#include "utils/tzlog.h"
#include "utils/tzsicheredatei.h"
#include "utils/tztexts.h"

#include <QSet>
#include <QTextStream>

namespace {

// The target file of one export. Lines go into a temporary file beside the
// target, which replaces the target only once the whole table is written: an
// export that fails half way leaves an existing file as it was and no
// incomplete table under the chosen name.
class ExportDatei
{
public:
    // funktion names the export in the log.
    ExportDatei(const QString &pfad, const char *funktion) : m_datei(pfad), m_funktion(QString::fromLatin1(funktion))
    {
    }

    bool open()
    {
        if (!m_datei.open(QIODevice::WriteOnly)) {
            Tz::logError(m_funktion, m_datei.getFehlerText());
            return false;
        }
        // The stream keeps its default encoding and writes no byte-order mark.
        m_stream.setDevice(&m_datei);
        return true;
    }

    void writeZeile(const QStringList &felder) { m_stream << felder.join(QLatin1Char(';')) << '\n'; }

    void flush() { m_stream.flush(); }

    // Puts the written table in place of the target.
    bool commit()
    {
        m_stream.flush();
        if (m_stream.status() != QTextStream::Ok || !m_datei.commit()) {
            Tz::logError(m_funktion, m_datei.getFehlerText());
            m_datei.close();
            return false;
        }
        return true;
    }

private:
    // Discards the written lines unless commit() took them.
    TzSichereDatei m_datei;
    QString m_funktion;
    QTextStream m_stream;
};

QString idText(int id)
{
    return id >= 1 ? QString::number(id) : QString();
}

// The names from the root down to the node. A parent chain that runs in a
// circle ends before the first node it would repeat.
QString getKompletterPfad(const TecDocBaugruppe &knoten, const QList<TecDocBaugruppe> &baum)
{
    QStringList namen;
    QSet<int> gesehen;
    int id = knoten.getId();
    while (id >= 1 && !gesehen.contains(id)) {
        gesehen.insert(id);
        const TecDocBaugruppe gruppe = TecDocBaugruppe::findBaugruppe(id, baum);
        if (!gruppe.isValid())
            break;
        namen.prepend(gruppe.getName());
        id = gruppe.getVaterId();
    }
    return namen.join(QStringLiteral(" > "));
}

QStringList getFahrzeugFelder(const TecDocFahrzeug &fahrzeug)
{
    return { QString::number(fahrzeug.getFahrzeugID().id),
             fahrzeug.getHerstellerName(),
             fahrzeug.getModellreiheName(),
             fahrzeug.getTypBezeichnung(),
             Tz::joinStringList(fahrzeug.getKbaNummern(), false),
             fahrzeug.getBaujahrVonText(),
             fahrzeug.getBaujahrBisText(),
             fahrzeug.getKraftstoff(),
             fahrzeug.getGemischaufbereitung(),
             fahrzeug.getAntrieb(),
             fahrzeug.getMotorart(),
             Tz::joinStringList(fahrzeug.getMotorCodes(), false),
             QString::number(fahrzeug.getZylinder()),
             QString::number(fahrzeug.getHubraumCcm()),
             QString::number(fahrzeug.getVentile()),
             QString::number(fahrzeug.getKiloWattVon()),
             QString::number(fahrzeug.getKiloWattBis()),
             fahrzeug.getTonnage().toString(Menge::Symbol),
             fahrzeug.getAufbauArt(),
             fahrzeug.getAchskonfiguration() };
}

} // namespace

bool TecDocConnector::exportBaugruppen(const QString &pfad)
{
    bool ok = false;
    const QList<TecDocBaugruppe> baum = getBaugruppen(ok, TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 0));
    if (!ok)
        return false;

    ExportDatei datei(pfad, Q_FUNC_INFO);
    if (!datei.open())
        return false;
    datei.writeZeile({ QStringLiteral("Baugruppen-ID"), QStringLiteral("Name"), QStringLiteral("Kompletter Pfad"),
                       QStringLiteral("Vater-Baugruppen-ID") });
    for (const TecDocBaugruppe &knoten : baum) {
        datei.writeZeile({ idText(knoten.getId()), knoten.getName(), getKompletterPfad(knoten, baum),
                           QString::number(knoten.getVaterId()) });
    }
    return datei.commit();
}

bool TecDocConnector::exportFahrzeuge(const QString &pfad, int fahrzeugTyp)
{
    bool ok = false;
    const QList<QPair<int, QString>> hersteller = getHersteller(ok, fahrzeugTyp);
    if (!ok)
        return false;

    ExportDatei datei(pfad, Q_FUNC_INFO);
    if (!datei.open())
        return false;
    datei.writeZeile({ QStringLiteral("TecDoc-ID"), QStringLiteral("Hersteller"), QStringLiteral("Modell"),
                       QStringLiteral("Typ"), QStringLiteral("HSN/TSN"), QStringLiteral("Bj. von"),
                       QStringLiteral("Bj. bis"), QStringLiteral("Kraftstoff"), QStringLiteral("Motorart"),
                       QStringLiteral("Motorverfahren"), QStringLiteral("Motortyp"), QStringLiteral("Motorcode"),
                       QStringLiteral("Zylinder"), QStringLiteral("Zylinder ccm"), QStringLiteral("Ventile"),
                       QStringLiteral("Leistung kw von"), QStringLiteral("Leistung kw bis"),
                       QStringLiteral("Tonnage"), QStringLiteral("Konstruktionstyp"),
                       QStringLiteral("Achsenkonfiguration") });

    // A table with a maker or a model series missing is not the table asked
    // for: the first failed query ends the export and the file is dropped.
    // That also ends it when the connector went away while a query waited,
    // or the window stopped it.
    for (const auto &eintrag : hersteller) {
        const QList<TecDocModellreihe> reihen = getModellreihen(ok, fahrzeugTyp, eintrag.first);
        if (!ok)
            return false;
        for (const TecDocModellreihe &reihe : reihen) {
            const QList<TecDocFahrzeug> fahrzeuge =
                getFahrzeugeByModellreihe(ok, fahrzeugTyp, eintrag.first, reihe.getId());
            if (!ok)
                return false;
            for (const TecDocFahrzeug &fahrzeug : fahrzeuge)
                datei.writeZeile(getFahrzeugFelder(fahrzeug));
        }
        datei.flush();
    }
    return datei.commit();
}

bool TecDocConnector::exportGenerischeArtikel(const QString &pfad)
{
    bool ok = false;
    const QMap<int, TecDocGenerischerArtikel> artikel = getGenerischeArtikel(ok, 0);
    if (!ok)
        return false;

    ExportDatei datei(pfad, Q_FUNC_INFO);
    if (!datei.open())
        return false;
    datei.writeZeile(
        { QStringLiteral("Generische-Artikel-ID"), QStringLiteral("Name"), QStringLiteral("Baugruppenname") });
    // The map runs in ascending order of the id.
    for (const TecDocGenerischerArtikel &generisch : artikel)
        datei.writeZeile({ QString::number(generisch.getId()), generisch.getBezeichnung(), generisch.getBaugruppe() });
    return datei.commit();
}
