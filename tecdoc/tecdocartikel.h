#pragma once

#include "tecdoc/tecdocfahrzeug.h"
#include "tecdoc/tecdocpartlistcsg.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/tzsmartpointer.h"
#include "utils/tzwarten.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class QThread;
class TecDocArtikel;
class TecDocConnector;

// Shared handle of a TecDoc article record.
class TecDocArtikelWrapper : public TzSmartPointer<TecDocArtikel>
{
public:
    TecDocArtikelWrapper() = default;
    explicit TecDocArtikelWrapper(TecDocArtikel *artikel) : TzSmartPointer<TecDocArtikel>(artikel) {}

    QString className() const override { return QStringLiteral("TecDocArtikelWrapper"); }

    // Both handles hold the very same record.
    bool isSameObject(const TecDocArtikelWrapper &other) const;
    // Both records name the same article: data supplier and article number agree.
    bool isSameArtikel(const TecDocArtikelWrapper &other) const;
};

// One article of the TecDoc catalogue as the web service describes it in its
// "getArticles" answer: data supplier, numbers, generic article, status,
// package quantities, criteria, price, EAN, trade and OE numbers, part-list
// members, documents, images and replacement links. Besides the catalogue
// data it carries the dealer-side information record (created on first use)
// and the quantity chosen in the catalogue basket.
//
// Records are shared, never copied: article lists, dialogs, the catalogue
// basket and the ordering client hold the same object through
// TecDocArtikelWrapper, and the last holder deletes it. A record may be
// built on a worker thread and read on another; it loads more data only
// through the connector that made it, and only on that connector's thread
// while the connector lives.
class TecDocArtikel
{
    Q_DECLARE_TR_FUNCTIONS(TecDocArtikel)

public:
    // One criterion value. Reading gives one value text; merging criteria
    // of one name adds more.
    struct Kriterium
    {
        int id = 0;
        QString beschreibung;
        QString kurzBeschreibung;
        QSet<QString> werte;

        // The short description when there is one, else the description.
        QString getName() const;
        // The non-empty values sorted and joined with ", ".
        QString getWerteText(bool grossAnfang) const;

        bool operator==(const Kriterium &other) const
        {
            return id == other.id && beschreibung == other.beschreibung && kurzBeschreibung == other.kurzBeschreibung
                   && werte == other.werte;
        }
        bool operator!=(const Kriterium &other) const { return !(*this == other); }
    };

    // One image in several sizes: edge length in pixels -> URL; never empty.
    struct Bild
    {
        QString name;
        QString beschreibung;
        QMap<int, QUrl> urls;
    };

    // One 360-degree image set: edge length -> frame number -> URL; never empty.
    struct Bild360
    {
        QString name;
        QString beschreibung;
        int anzahlFrames = 0;
        QMap<int, QMap<int, QUrl>> urls;
    };

    // One document with an address that is always valid.
    struct Dokument
    {
        QString name;
        QString beschreibung;
        QUrl url;
    };

    class ArtikelInfo;

    // Pairs (data-supplier id, article number) of the replacement links.
    using ArtikelVerweis = QPair<int, QString>;

    // Builds the record from one article object of a "getArticles" answer. A
    // positive pelmoraArtikelId creates the information record with that id.
    TecDocArtikel(int pelmoraArtikelId, const QJsonObject &json, TecDocConnector *connector);
    ~TecDocArtikel();

    TecDocArtikel(const TecDocArtikel &) = delete;
    TecDocArtikel &operator=(const TecDocArtikel &) = delete;

    // Criterion normalisation: the records one criterion of the answer gives
    // (none for an empty description, several for a value list).
    static QList<Kriterium> createKriterien(int id, const QString &beschreibung, const QString &kurzBeschreibung,
                                            const QString &wert, const QString &einheit);
    // The quantity a price refers to, by the service's price-unit key.
    static Menge getPreisEinheitZuSchluessel(int schluessel);
    // The sizes in which the service offers images, ascending.
    static QList<int> getBildGroessen();

    int getEinspeiserId() const { return m_einspeiserId; }
    QString getArtikelNummer() const { return m_artikelNummer; }
    QString getHerstellerName() const { return m_herstellerName; }
    int getLegacyArtikelId() const { return m_legacyArtikelId; }
    int getGenerischerArtikelId() const { return m_generischerArtikelId; }
    QString getGenerischerArtikelName() const { return m_generischerArtikelName; }
    int getStatusId() const { return m_statusId; }
    QString getStatusBeschreibung() const { return m_statusBeschreibung; }
    bool hasStatusHinweis() const { return m_statusId != 1; }

    QStringList getEanNummern() const { return m_eanNummern; }
    QStringList getHandelsNummern() const { return m_handelsNummern; }
    QStringList getStuecklistenNummern() const { return m_stuecklistenNummern; }
    QList<QPair<QString, QString>> getArtikelTexte() const { return m_artikelTexte; }
    QList<ArtikelVerweis> getErsetzteArtikel() const { return m_ersetzteArtikel; }
    QList<ArtikelVerweis> getErsetztDurchArtikel() const { return m_ersetztDurchArtikel; }
    bool hasErsetzteArtikel() const { return !m_ersetzteArtikel.isEmpty(); }
    bool hasErsetztDurchArtikel() const { return !m_ersetztDurchArtikel.isEmpty(); }

    Menge getMenge() const { return m_menge; }
    Menge getWarenkorbMenge() const { return m_warenkorbMenge; }
    void setWarenkorbMenge(const Menge &menge) { m_warenkorbMenge = menge; }
    // Set by a receiver of a sale that could not take the article, so that
    // the catalogue keeps it in its basket instead of dropping it.
    void setVerkaufAbgelehnt(bool abgelehnt) { m_verkaufAbgelehnt = abgelehnt; }
    bool isVerkaufAbgelehnt() const { return m_verkaufAbgelehnt; }
    Menge getMengeProPackung() const { return m_mengeProPackung; }
    Menge getMengeProTeilProPackung() const { return m_mengeProTeilProPackung; }
    // 1 piece, unless a package quantity exceeds 1: then the larger one.
    Menge getVerpackungsMenge() const;

    // Kind 1: the catalogue price as read; any other kind: the price of one
    // piece, to two decimals.
    Preis getPreis(int art) const;
    Menge getPreisEinheit() const { return m_preisEinheit; }

    // The data as read, for the views.
    QList<Bild> getBildEintraege() const { return m_bilder; }
    QList<Bild360> getBild360Eintraege() const { return m_bilder360; }
    QList<Dokument> getDokumentEintraege() const { return m_dokumente; }
    // Every criterion group as read, empty groups included.
    QList<QList<Kriterium>> getAlleKriterienGruppen() const { return m_kriterienGruppen; }
    QSet<int> getSofortKriterien() const { return m_sofortKriterien; }
    QMap<QString, QStringList> getAlleOeNummern() const { return m_oeNummern; }
    QStringList getOeHersteller() const { return m_oeNummern.keys(); }
    QStringList getOeNummern(const QString &hersteller) const { return m_oeNummern.value(hersteller); }

    // Image and document views. The size of an image or a 360-degree set is
    // chosen among its URL map's keys: 0 or less takes the largest, any other
    // value the smallest that reaches it; -1 when none does, and the image
    // then gives nothing. Images are loaded through the connector; without
    // it, or with the "bilder" setting 0, there are none.
    static int waehleGroesse(const QList<int> &groessen, int gewuenscht);
    // nurSicher keeps only "https" addresses.
    QList<QUrl> getBildUrls(int groesse, bool nurSicher) const;
    // Scaled smoothly to the height or width; below 1 unscaled. ergebnis
    // tells how the wait for them ended (TecDocConnector::getBilder): a null
    // image after Fertig is no picture, after any other a picture not loaded.
    QList<QImage> getBilderHoehe(int hoehe, int anzahl, TzWarten::Ergebnis *ergebnis = nullptr) const;
    QList<QImage> getBilderBreite(int breite, int anzahl, TzWarten::Ergebnis *ergebnis = nullptr) const;
    // The images of the first anzahl addresses, in their order.
    QList<QImage> ladeBilder(const QList<QUrl> &urls, int anzahl, TzWarten::Ergebnis *ergebnis = nullptr) const;
    // Per 360-degree set: frame number -> address in the chosen size.
    QList<QMap<int, QUrl>> getBilder360Urls(int groesse) const;
    // Per 360-degree set its frames in frame order, scaled to the width; all
    // frames are one run of pictures (TecDocConnector::Bilderlauf).
    QList<QList<QImage>> getBilder360(int breite, TzWarten::Ergebnis *ergebnis = nullptr) const;
    // (address, description) per document.
    QList<QPair<QUrl, QString>> getDokumente(bool nurSicher) const;

    // Criteria views: all groups flat, or as groups (only those for immediate
    // display, groups left empty dropped), each group merged by name on wish.
    QList<Kriterium> getKriterien(bool zusammenfassen) const;
    QList<QList<Kriterium>> getKriterienGruppen(bool nurSofort, bool zusammenfassen) const;
    QList<Kriterium> getKriterienListe(bool nurSofort, bool zusammenfassen) const;
    // Value text of the first criterion with the id, merged, first letter
    // upper case; empty when there is none.
    QString getKriteriumText(int id) const;
    bool hasKriterium(int id) const;
    bool hasKriterium(const QString &name, const QString &wert) const;
    // One criterion per name in the order of first appearance, the values of
    // later ones added to it.
    static QList<Kriterium> zusammenfassen(const QList<Kriterium> &kriterien);

    // The dealer-side information record; created on first use, never null.
    ArtikelInfo *getArtikelInfo();
    // False without record or without a known ordering-server article;
    // otherwise true, or with mitDaten whether the record was filled.
    bool hasArtikelInfo(bool mitDaten);

    // The part-list graphic: asked once for an article of status 7 (this
    // happens at the end of reading), empty for every other article. True
    // when the graphic has parts.
    bool ladeStuecklistenGrafik();
    TecDocPartListCSGWrapper getStuecklistenGrafik() const { return m_stuecklistenGrafik; }
    bool isStuecklistenStatus() const { return m_statusId == 7; }

    // Data the "getArticles" answer gives only as references, fetched on the
    // first question through the record's connector and kept. Every request
    // blocks the caller; stop flags (may be null) end a vehicle load early,
    // and a stopped load is repeated on the next question.
    //
    // The vehicles the article fits: their ids (asked until an answer came),
    // then the vehicles themselves. A load that brought no answer (the wait
    // left or run out, a failure) is no "fits no vehicle": the record says
    // so, and why, and the next question asks again.
    void ladeFahrzeugIds(const bool *stop);
    bool hasFahrzeuge(const bool *stop);
    void ladeFahrzeuge(const bool *stop);
    QList<TecDocFahrzeug> getFahrzeuge(const bool *stop);
    bool isFahrzeugIdsGeladen() const { return m_fahrzeugIdsGeladen; }
    bool isFahrzeugeGeladen() const { return m_fahrzeugeGeladen; }
    // Why the last load of the vehicles brought no answer ("Die passenden
    // Fahrzeuge wurden nicht geladen. Nicht mehr auf die Antwort von
    // TecDoc-Server … gewartet."); empty after an answer.
    QString getFahrzeugeNichtGeladenText() const { return m_fahrzeugeNichtGeladen; }
    // The last load was asked and brought no answer (a record without a
    // connector asks nothing).
    bool isFahrzeugeOhneAntwort() const { return !m_fahrzeugeNichtGeladen.isEmpty(); }
    // The information dialog closed: a vehicle load still running stops.
    void setInfoGeschlossen() { m_abbrechen = true; }
    // The part-list graphic: part article id -> area; hit test with the view's
    // scale (the smallest area wins, 0 for none); the part articles by id or
    // point and the graphic's texts for one part.
    QMap<int, QRect> getGrafikBereiche();
    bool hasGrafikBereiche() { return !getGrafikBereiche().isEmpty(); }
    int getGrafikArtikelId(const QPoint &punkt, double skalierung);
    TecDocArtikelWrapper getGrafikArtikel(int id);
    // The part under a point of the graphic; beantwortet (may be null) false
    // when its lookup brought no answer (failed, or its wait was left): an
    // empty handle then is no point without a part.
    TecDocArtikelWrapper getGrafikArtikel(const QPoint &punkt, double skalierung, bool *beantwortet = nullptr);
    QStringList getGrafikArtikelDaten(int id);
    bool hasStuecklistenGrafik();
    // The articles of the part list: found by the part-list numbers, and all
    // of them together with the graphic's parts, each article once. A search
    // that brought no answer for one of them (left or failed) gives none,
    // and ganz (may be null) false; true once every part was answered.
    bool ladeStuecklistenArtikel();
    QList<TecDocArtikelWrapper> getStuecklistenArtikel(bool *ganz = nullptr);
    bool hasStueckliste();
    // The article named at that position of the "replaced by" links; an empty
    // handle when it cannot be found.
    TecDocArtikelWrapper getNachfolger(int index);

    // The connector that made the record, when it still exists and the
    // calling thread is its own; null otherwise, and loads then do nothing.
    TecDocConnector *getConnector() const;

private:
    void leseKriterien(const QJsonObject &json);
    void leseBilder(const QJsonArray &bilder);
    // Creates the information record under the process-wide lock.
    ArtikelInfo *artikelInfo(int pelmoraArtikelId);

    QPointer<TecDocConnector> m_connector;
    // The thread the connector belongs to, taken when the record is built, so
    // that other threads never touch a connector that is not theirs.
    QThread *m_connectorThread = nullptr;
    ArtikelInfo *m_artikelInfo = nullptr;
    int m_legacyArtikelId = 0;
    int m_einspeiserId = 0;
    int m_generischerArtikelId = 0;
    int m_statusId = 0;
    QString m_statusBeschreibung;
    QString m_artikelNummer;
    QString m_herstellerName;
    QString m_generischerArtikelName;
    Preis m_preis;
    Menge m_preisEinheit = Menge::getEins();
    Menge m_menge;
    Menge m_warenkorbMenge;
    Menge m_mengeProTeilProPackung = Menge::getEins();
    Menge m_mengeProPackung = Menge::getEins();
    QStringList m_eanNummern;
    QStringList m_handelsNummern;
    QStringList m_stuecklistenNummern;
    QList<Dokument> m_dokumente;
    QList<Bild> m_bilder;
    QList<Bild360> m_bilder360;
    QList<QList<Kriterium>> m_kriterienGruppen;
    QSet<int> m_sofortKriterien;
    QList<QPair<QString, QString>> m_artikelTexte;
    QMap<QString, QStringList> m_oeNummern;
    QList<ArtikelVerweis> m_ersetzteArtikel;
    QList<ArtikelVerweis> m_ersetztDurchArtikel;
    bool m_fahrzeugIdsGeladen = false;
    QList<TecDocFahrzeug::FahrzeugID> m_fahrzeugIds;
    bool m_fahrzeugeGeladen = false;
    QString m_fahrzeugeNichtGeladen;
    bool m_abbrechen = false;
    bool m_verkaufAbgelehnt = false;
    QList<TecDocFahrzeug> m_fahrzeuge;
    TecDocPartListCSGWrapper m_stuecklistenGrafik;
    QMap<int, TecDocArtikelWrapper> m_grafikArtikel;
    QList<TecDocArtikelWrapper> m_stuecklistenArtikel;
};

Q_DECLARE_METATYPE(TecDocArtikel::Kriterium)
Q_DECLARE_METATYPE(TecDocArtikelWrapper)
