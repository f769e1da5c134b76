#pragma once

#include "tecdoc/tecdocfahrzeug.h"
#include "utils/tzimage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class TzSettings;

// What the TecDoc catalogue remembers for the user: display and search
// preferences, the search history, recent vehicles per customer, filter usage
// and cached supplier icons, all in one JSON object under the settings key
// "tecdoc"; beside it a few values that live only while the program runs.
//
// There is one instance per thread. Owners (the connector, the behaviour
// settings dialog) acquire it with instance(store, Anfordern) and release it
// with instance(store, Freigeben); it lives until the last use is released,
// not until its thread ends. An instance is used only by its own thread.
class TecDocSettings
{
public:
    // Modes of instance().
    enum InstanceModus {
        Anfordern = 0, // acquire the thread's instance (created from the store) and count one use
        Freigeben = 1, // release one use; the last one destroys the instance
        Abfragen = 2   // look up without counting; with a store an uncounted instance is created
    };

    // The key of the stored object in the settings store.
    static QString getSettingsKey();

    static TecDocSettings *instance(TzSettings *store, int modus);
    // Number of uses counted for the calling thread; 0 when it has no instance.
    static int getAnzahlNutzungen();

    TecDocSettings(const TecDocSettings &) = delete;
    TecDocSettings &operator=(const TecDocSettings &) = delete;

    // The settings store the object was created for (or last acquired with);
    // the catalogue windows keep their geometry there too.
    TzSettings *getTzSettings() const { return m_store; }

    // Writes the whole object to the store as compact JSON.
    void save();
    // Replaces the object by the document's object (empty when it holds none); not saved.
    void setJson(const QJsonDocument &json);
    void toJson(QJsonDocument &json) const;

    // Search history, newest first.
    QStringList getSuchnummern() const;
    bool addSuchnummer(const QString &nummer);
    int getMaxSuchnummern() const;
    void setMaxSuchnummern(int anzahl);

    // Recently chosen vehicles of a customer (0: without customer), newest first.
    QList<TecDocFahrzeug::FahrzeugID> getFahrzeugIDs(int kundennummer, int max) const;
    void addFahrzeugID(const TecDocFahrzeug::FahrzeugID &id, int kundennummer);

    // Usage scores of the article-list filters.
    void addFilterNutzung(const QString &filter, const QSet<QString> &angeboten);
    int getFilterWert(const QString &filter) const;
    QStringList getFilterNamen() const;
    QStringList getTopFilter(int anzahl, const QSet<QString> &angeboten) const;
    void removeFilter(const QString &filter);

    TzImage getEinspeiserIcon(int einspeiserId) const;
    void setEinspeiserIcon(int einspeiserId, const TzImage &icon);
    void removeEinspeiserIcons();

    int getArtikel() const;
    // "artikel" as stored: 2 (read as 1 by getArtikel for the searches) makes
    // the list views build an article's catalogue data only when its ERP
    // data arrives.
    int getArtikelWert() const;
    void setArtikel(int artikel);
    int getArtikelListenAttribute() const;
    void setArtikelListenAttribute(int attribute);
    int getSortierung() const;
    void setSortierung(int sortierung);
    int getSortierungPreisTyp() const;
    void setSortierungPreisTyp(int typ);
    int getBilder() const;
    void setBilder(int bilder);
    int getBilder360() const;
    void setBilder360(int bilder);
    int getFahrzeugTyp() const;
    void setFahrzeugTyp(int typ);
    QString getSprache() const;
    void setSprache(const QString &sprache);
    int getSuchTyp() const;
    bool isExaktSuche() const;
    void setSuche(int suchtyp, bool exakt);
    bool isSucheMitFahrzeug() const;
    void setSucheMitFahrzeug(bool value);
    bool isBaugruppe() const;
    void setBaugruppe(bool value);
    bool isBaugruppenBlaetter() const;
    void setBaugruppenBlaetter(bool value);
    bool isCache() const;
    void setCache(bool value);
    bool isCloseAfterWarenkorb() const;
    void setCloseAfterWarenkorb(bool value);
    bool isDebugOutput() const;
    void setDebugOutput(bool value);
    bool isFahrzeugAuswahlBeiDauerkunden() const;
    void setFahrzeugAuswahlBeiDauerkunden(bool value);
    bool isFahrzeugTextzeile() const;
    void setFahrzeugTextzeile(bool value);
    bool isFavoriten() const;
    void setFavoriten(bool value);
    bool isFilialbestand() const;
    void setFilialbestand(bool value);
    bool isMinAnsicht() const;
    void setMinAnsicht(bool value);
    bool isMotorcodesExakt() const;
    void setMotorCodesExakt(bool value);
    bool isOnlineCheck() const;
    void setOnlineCheck(bool value);

    // Values of this run only, set by whoever builds a connector.
    int getModus() const { return m_modus; }
    void setModus(int modus) { m_modus = modus; }
    int getBestandAnzeige() const { return m_bestandAnzeige; }
    void setBestandAnzeige(int anzeige) { m_bestandAnzeige = anzeige; }
    bool isVerkaufspreiseAnzeigen() const { return m_verkaufspreiseAnzeigen; }
    void setVerkaufspreiseAnzeigen(bool anzeigen) { m_verkaufspreiseAnzeigen = anzeigen; }
    QMap<int, QList<int>> getBaugruppenVorgaben() const { return m_baugruppenEinspeiser; }
    QMap<int, int> getBaugruppenSortierung() const { return m_baugruppenSortierung; }
    void setBaugruppenVorgaben(const QMap<int, QList<int>> &einspeiser, const QMap<int, int> &sortierung);

private:
    // Only the registry creates and destroys instances.
    explicit TecDocSettings(TzSettings *store);
    ~TecDocSettings() = default;

    int getInt(const QString &key, int defaultValue) const;
    void setInt(const QString &key, int value);
    bool getBool(const QString &key, bool defaultValue) const;
    void setBool(const QString &key, bool value);
    void setFahrzeugListe(int kundennummer, const TecDocFahrzeug::FahrzeugID &id);

    TzSettings *m_store;
    QJsonObject m_json;
    int m_modus = 0;
    int m_bestandAnzeige = 2;
    bool m_verkaufspreiseAnzeigen = true;
    QMap<int, QList<int>> m_baugruppenEinspeiser;
    QMap<int, int> m_baugruppenSortierung;
};
