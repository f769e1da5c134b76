#pragma once

#include "protocol/model/pelmoracontent.h"
#include "utils/datum.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The document queries of one "beleganfrage" request: per query a document
// kind with filters (one document, a period, an order number, line states,
// invoiced or open) and what the answer should carry (lines, history,
// pictures, a printable form). The documents tabs send their groups in one
// content; the server answers with a document list.
class PelmoraBelegAnfrage : public PelmoraContent
{
public:
    // The printable output asked for.
    enum Druckausgabe : int {
        KeineDruckausgabe = 0,
        DruckausgabePdf = 1,
        DruckausgabePdfBase64 = 2,
        DruckausgabeQt = 3
    };

    // One query; every field travels as the attribute of the same name.
    struct Anfrage
    {
        int typ = 0;
        int id = 0;
        QString zugriffscode;
        int druckausgabe = KeineDruckausgabe;
        bool positionen = true;
        Datum von;
        QDate bis;
        QString bestellnummer;
        bool belegverlauf = false;
        bool bilder = false;
        bool nurpelmora = false;
        bool nurupdates = false;
        bool geloescht = false;
        bool verrechnet = false;
        // An unset invoiced filter is not written.
        bool verrechnetGesetzt = false;
        bool nuroffenerechnungen = false;
        QSet<int> status;
    };

    PelmoraBelegAnfrage() = default;
    PelmoraBelegAnfrage(const PelmoraBelegAnfrage &) = default;
    PelmoraBelegAnfrage &operator=(const PelmoraBelegAnfrage &) = default;
    ~PelmoraBelegAnfrage() override;

    // Replaces what the content held by the queries read, numbered 0, 1, 2 ...
    // in document order. Never fails.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // The same for every peer; "von" is written in the local clock, unmoved.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // Replaces a query under that index by a new one with the defaults.
    void addAnfrage(int index, int typ);
    int getAnzahl() const { return m_anfragen.size(); }
    // Ascending.
    QList<int> getIndizes() const;
    // A copy; the defaults for an index without query.
    Anfrage getAnfrage(int index) const { return m_anfragen.value(index); }

    // The setters create the query with the defaults when the index has none.
    void setId(int index, int id);
    void setDruckausgabe(int index, int druckausgabe);
    void setPositionen(int index, bool positionen);
    void setBilder(int index, bool bilder);
    void setNurPelmora(int index, bool nurPelmora);
    void setNurUpdates(int index, bool nurUpdates);
    void setNurOffeneRechnungen(int index, bool nurOffene);
    void setVerrechnet(int index, bool verrechnet);
    void setVon(int index, const Datum &von);
    // From the start of that day in local time.
    void setVon(int index, const QDate &von);
    void setBis(int index, const QDate &bis);
    void setStatus(int index, const QSet<int> &status);

    int getTyp(int index) const { return getAnfrage(index).typ; }
    int getId(int index) const { return getAnfrage(index).id; }
    QString getZugriffscode(int index) const { return getAnfrage(index).zugriffscode; }
    int getDruckausgabe(int index) const { return getAnfrage(index).druckausgabe; }
    bool getPositionen(int index) const { return getAnfrage(index).positionen; }
    bool getBelegverlauf(int index) const { return getAnfrage(index).belegverlauf; }
    bool getBilder(int index) const { return getAnfrage(index).bilder; }
    bool getNurPelmora(int index) const { return getAnfrage(index).nurpelmora; }
    bool getNurUpdates(int index) const { return getAnfrage(index).nurupdates; }
    bool getGeloescht(int index) const { return getAnfrage(index).geloescht; }
    bool getNurOffeneRechnungen(int index) const { return getAnfrage(index).nuroffenerechnungen; }
    // False with gesetzt false while the filter is unset.
    bool getVerrechnet(int index, bool &gesetzt) const;
    Datum getVon(int index) const { return getAnfrage(index).von; }
    QDate getBis(int index) const { return getAnfrage(index).bis; }
    QString getBestellnummer(int index) const { return getAnfrage(index).bestellnummer; }
    QSet<int> getStatus(int index) const { return getAnfrage(index).status; }

    // Ignores case; an unknown key gives 0 (no printable output).
    static int druckausgabeFromString(const QString &key);
    // The empty text for 0 and for values without key.
    static QString druckausgabeToString(int druckausgabe);

private:
    Anfrage &anfrage(int index) { return m_anfragen[index]; }

    QHash<int, Anfrage> m_anfragen;
};
