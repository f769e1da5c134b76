#pragma once

#include "utils/tzsmartpointer.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QStringList>

class TecDocConnector;

// The part-list graphic of an article that is itself a set of parts: where
// each part sits on the exploded drawing, and number, brand and name of each
// part. The article record holds it; an empty one (no connector, no parts)
// stands for an article without part list.
class TecDocPartListCSG
{
public:
    TecDocPartListCSG() = default;
    // Reads one element of the service's part-list answer.
    TecDocPartListCSG(const QJsonObject &json, TecDocConnector *connector);

    TecDocConnector *getConnector() const;
    // Part article ids in the order of the answer; an id listed twice stays twice.
    QList<int> getTeile() const { return m_teile; }
    bool hasTeile() const { return !m_teile.isEmpty(); }
    // Part-article link id -> area of the part, in drawing coordinates.
    QMap<int, QRect> getBereiche() const { return m_bereiche; }
    // Article number, brand name and article name; empty for an id without details.
    QStringList getArtikelDaten(int teilArtikelId) const { return m_artikelDaten.value(teilArtikelId); }

private:
    // Not owned; a part list may outlive the connector that read it.
    QPointer<TecDocConnector> m_connector;
    QList<int> m_teile;
    QMap<int, QRect> m_bereiche;
    QMap<int, QStringList> m_artikelDaten;
};

// Shared handle of a part-list graphic.
class TecDocPartListCSGWrapper : public TzSmartPointer<TecDocPartListCSG>
{
public:
    TecDocPartListCSGWrapper() = default;
    explicit TecDocPartListCSGWrapper(TecDocPartListCSG *partList) : TzSmartPointer<TecDocPartListCSG>(partList) {}

    QString className() const override { return QStringLiteral("TecDocPartListCSGWrapper"); }
};
