#pragma once

#include "protocol/model/pelmoracontent.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QUrl>

// An article picture with hot spots: rectangles of the picture that lead to
// other articles, such as the parts of an exploded view. Only the web shop
// shows it, so it is written for that peer alone.
class PelmoraArtikelGrafik : public PelmoraContent
{
public:
    PelmoraArtikelGrafik() = default;
    ~PelmoraArtikelGrafik() override;

    // Nothing travels back to the client: every element is accepted as is.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // A null element for every peer but the web shop.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    void setAnfrageId(int anfrageId) { m_anfrageId = anfrageId; }
    void setHersteller(const QString &hersteller) { m_hersteller = hersteller; }
    void setEinspeiserId(int einspeiserId) { m_einspeiserId = einspeiserId; }
    void setTecDocArtikelnummer(const QString &nummer) { m_tecDocArtikelnummer = nummer; }
    void setBeschreibung(const QString &beschreibung) { m_beschreibung = beschreibung; }
    void setBild(const QUrl &bild) { m_bild = bild; }
    // Replaces the hot spot of the article.
    void setHotSpot(int artikelId, const QRect &bereich) { m_hotSpots.insert(artikelId, bereich); }

    int getAnfrageId() const { return m_anfrageId; }
    QString getHersteller() const { return m_hersteller; }
    int getEinspeiserId() const { return m_einspeiserId; }
    QString getTecDocArtikelnummer() const { return m_tecDocArtikelnummer; }
    QString getBeschreibung() const { return m_beschreibung; }
    QUrl getBild() const { return m_bild; }
    // By article id, ascending.
    QMap<int, QRect> getHotSpots() const { return m_hotSpots; }

private:
    int m_anfrageId = 0;
    QString m_hersteller;
    int m_einspeiserId = 0;
    QString m_tecDocArtikelnummer;
    QString m_beschreibung;
    QUrl m_bild;
    QMap<int, QRect> m_hotSpots;
};
