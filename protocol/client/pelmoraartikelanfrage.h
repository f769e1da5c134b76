#pragma once

#include "protocol/model/pelmoracontent.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "utils/menge.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

// The article queries of one "artikelanfrage" request: numbered queries (by
// article number, by article id, by TecDoc data) whose answers the server files
// under the same number, so the caller can match every article it gets back to
// the basket line or input row that asked for it.
class PelmoraArtikelAnfrage : public PelmoraContent
{
    Q_DECLARE_TR_FUNCTIONS(PelmoraArtikelAnfrage)

public:
    enum SuchTyp : int {
        Anfangssuche = 0,
        Exaktsuche = 1,
        ArtikelId = 2,
        TecDoc = 3
    };

    // One query; every field travels as the attribute of the same name.
    struct Anfrage
    {
        int suchtyp = Exaktsuche;
        QString suchmuster;
        QString eancode;
        QString lieferantnummer;
        QString hersteller;
        int herstellerid = 0;
        int einspeiserid = 0;
        int artikelid = 0;
        Menge menge = Menge(0.0, Menge::Stueck);
        bool forceonlinecheck = false;
        bool ersatzartikelsuche = false;
        bool fahrzeugdaten = false;
        int tecdocbaugruppenid = 0;
        TecDocFahrzeug::FahrzeugID tecdocfahrzeugid;
        int tecdocmotorid = 0;
    };

    PelmoraArtikelAnfrage() = default;
    PelmoraArtikelAnfrage(const PelmoraArtikelAnfrage &) = default;
    PelmoraArtikelAnfrage &operator=(const PelmoraArtikelAnfrage &) = default;
    ~PelmoraArtikelAnfrage() override;

    // False only for a root of another name (nothing changed). Entries held
    // before, and the first element of an index, win over later ones.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // The same for every peer.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // Keeps an existing entry of that index as it is.
    void addAnfrage(int index, int suchtyp);
    // Takes the entries of the other query over, so that several queries go
    // to the server in one request; an index held already keeps its entry.
    void addAnfragen(const PelmoraArtikelAnfrage &andere);
    int getAnzahl() const { return m_anfragen.size(); }
    // Ascending.
    QList<int> getIndizes() const { return m_anfragen.keys(); }
    // A copy; the defaults for an index without entry.
    Anfrage getAnfrage(int index) const { return m_anfragen.value(index); }

    // The setters create the entry with the defaults when the index has none.
    void setSuchmuster(int index, const QString &suchmuster);
    void setEanCode(int index, const QString &eancode);
    void setLieferantNummer(int index, const QString &nummer);
    void setHersteller(int index, const QString &hersteller);
    void setEinspeiserID(int index, int einspeiserId);
    void setArtikelID(int index, int artikelId);
    void setMenge(int index, const Menge &menge);
    void setForceOnlineCheck(int index, bool check);
    void setErsatzartikelSuche(int index, bool suche);
    void setFahrzeugdaten(int index, bool fahrzeugdaten);

    QString getSuchmuster(int index) const { return getAnfrage(index).suchmuster.trimmed(); }
    int getSuchTyp(int index) const { return getAnfrage(index).suchtyp; }
    QString getEanCode(int index) const { return getAnfrage(index).eancode; }
    QString getLieferantNummer(int index) const { return getAnfrage(index).lieferantnummer; }
    QString getHersteller(int index) const { return getAnfrage(index).hersteller.trimmed(); }
    int getHerstellerID(int index) const { return getAnfrage(index).herstellerid; }
    int getEinspeiserID(int index) const { return getAnfrage(index).einspeiserid; }
    int getArtikelID(int index) const { return getAnfrage(index).artikelid; }
    Menge getMenge(int index) const { return getAnfrage(index).menge; }
    bool getForceOnlineCheck(int index) const { return getAnfrage(index).forceonlinecheck; }
    bool getErsatzartikelSuche(int index) const { return getAnfrage(index).ersatzartikelsuche; }
    bool getFahrzeugdaten(int index) const { return getAnfrage(index).fahrzeugdaten; }
    int getTecDocBaugruppenID(int index) const { return getAnfrage(index).tecdocbaugruppenid; }
    TecDocFahrzeug::FahrzeugID getTecDocFahrzeugID(int index) const { return getAnfrage(index).tecdocfahrzeugid; }
    int getTecDocMotorID(int index) const { return getAnfrage(index).tecdocmotorid; }

    // What a wait for the answer waits for (TzWarten::Anliegen): "Artikel
    // „OC 90“ wird gesucht" for one number, the count of several; empty for
    // none.
    QString getAnliegen() const;

    // Lower-case ISO 639 alpha-3; empty when not given.
    QString getSprache() const { return m_sprache; }
    int getMaxHersteller() const { return m_maxHersteller; }

    // Search types other than 0, 2 and 3 have the key of the exact search.
    static QString suchTypToKey(int suchtyp);
    // Ignores case; an unknown key is the exact search.
    static int suchTypFromKey(const QString &key);

private:
    Anfrage &anfrage(int index);

    QMap<int, Anfrage> m_anfragen;
    QString m_sprache;
    int m_maxHersteller = 0;
};
