/*
 * Splits one part list object into areas of a drawing, filed by link id, and article data, filed
 * by article id. The constructor does all the reading; getPartListCSG of the connector passes
 * itself in, and getConnector hands it back.
 */
#include "tecdoc/tecdocpartlistcsg.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocjson.h"

#include <QJsonArray>

TecDocPartListCSG::TecDocPartListCSG(const QJsonObject &json, TecDocConnector *connector) : m_connector(connector)
{
    const QJsonArray dokumente =
        TecDocJson::getPfad(json, { QStringLiteral("csgDocumentData"), QStringLiteral("array") }).toArray();
    // Only the first document is read. With no document at(0) is undefined, turns into an empty
    // object, and no areas result.
    const QJsonArray positionen =
        TecDocJson::getPfad(dokumente.at(0).toObject(), { QStringLiteral("coSeq"), QStringLiteral("array") })
            .toArray();
    for (const QJsonValue &wert : positionen) {
        const QJsonObject position = wert.toObject();
        const int linkId = TecDocJson::getInt(position, QStringLiteral("partArticleLinkId"));
        // Corners (10, 20) and (30, 40) give an area 21 wide and 21 high.
        const QPoint von(TecDocJson::getInt(position, QStringLiteral("x1Value")),
                         TecDocJson::getInt(position, QStringLiteral("y1Value")));
        const QPoint bis(TecDocJson::getInt(position, QStringLiteral("x2Value")),
                         TecDocJson::getInt(position, QStringLiteral("y2Value")));
        // Both corners belong to the area (QRect counts them the same way).
        m_bereiche.insert(linkId, QRect(von, bis));
    }

    const QJsonArray teile =
        TecDocJson::getPfad(json, { QStringLiteral("partlistInfo"), QStringLiteral("array") }).toArray();
    for (const QJsonValue &wert : teile) {
        const QJsonObject details = wert.toObject().value(QStringLiteral("partlistDetails")).toObject();
        const int id = TecDocJson::getInt(details, QStringLiteral("partArticleId"));
        // An entry without partlistDetails is still appended, with id 0.
        m_teile.append(id);
        // Readers depend on this order: number, brand, name.
        m_artikelDaten.insert(id, QStringList{ TecDocJson::toText(details.value(QStringLiteral("articleNo"))),
                                               TecDocJson::getString(details, QStringLiteral("brandName")),
                                               TecDocJson::getString(details, QStringLiteral("articleName")) });
    }
}

TecDocConnector *TecDocPartListCSG::getConnector() const
{
    return m_connector.data();
}
