#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The TecDoc section of the server configuration: the access data under which
// the client calls the TecDoc web service, the vehicle type the catalogue
// starts with, three switches the server keeps for itself, and per assembly
// group the data suppliers to offer and the article order, separately for end
// consumers and business customers. Reached as PelmoraConfig::TecDoc; the
// configuration reads and writes it.
class PelmoraConfigTecDoc
{
public:
    // The order of an article list (shared with the shop section).
    enum ArtikelSortierung : int {
        SortierungBestand = 1,
        SortierungHersteller = 2,
        SortierungPreis = 3
    };

    // Assembly-group node id -> data-supplier ids. A group that is a key has a
    // preset even when its list is empty.
    using EinspeiserVorgaben = QMap<int, QList<int>>;
    // Assembly-group node id -> ArtikelSortierung.
    using SortierungsVorgaben = QMap<int, int>;

    // The built-in access: provider "142" and the key of getStandardApiKey.
    PelmoraConfigTecDoc();

    // The program's own TecDoc key, used until a configuration names another:
    // the one kept in the store of the client's settings object, else the
    // built-in one.
    static QString getStandardApiKey();
    // Keeps the key scrambled in that store; the empty text goes back to the
    // built-in key. False when no client settings object is registered.
    static bool setStandardApiKey(const QString &apiKey);

    // The end-consumer presets when endverbraucher, else the business ones.
    EinspeiserVorgaben getBaugruppenEinspeiser(bool endverbraucher) const;
    SortierungsVorgaben getBaugruppenSortierung(bool endverbraucher) const;
    int getFahrzeugTyp() const { return m_vehicletype; }

    const QString &getProviderId() const { return m_providerid; }
    bool isUseCache() const { return m_usecache; }
    bool isPelmoraBeschreibung() const { return m_pelmorabeschreibung; }
    bool isDebugOutput() const { return m_debugOutput; }

private:
    friend class PelmoraConfig;

    QString m_providerid;
    // A secret: never logged or shown.
    QString m_apikey;
    int m_vehicletype = 0;
    bool m_usecache = true;
    bool m_pelmorabeschreibung = false;
    bool m_debugOutput = false;
    EinspeiserVorgaben m_endverbraucherEinspeiser;
    SortierungsVorgaben m_endverbraucherSortierung;
    EinspeiserVorgaben m_geschaeftskundenEinspeiser;
    SortierungsVorgaben m_geschaeftskundenSortierung;
};
