#pragma once

#include "utils/import/importattribut.h"
#include "utils/import/stammdatenquellebase.h"
#include "utils/tzsmartpointer.h"

#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

// Rewrites the values of imported records before they reach the program. It
// belongs to one CSV import: for every import attribute (a column) it keeps a
// chain of filter containers, each with one filter and the conditions under
// which that filter runs. The file reader hands it one record at a time as a
// map from attribute id to text and gets back the rewritten values or the
// verdict that the record is to be ignored. Filters and conditions may read
// other columns of the same record, raw or filtered, and the previous accepted
// record; a column's filtered value is computed on demand and cached for the
// record. Used by one thread at a time.
class DatenFilter
{
public:
    class Filter;
    class FilterBedingung;
    class FilterBedingungContainer;

    class FilterUndefiniert;
    class FilterLoeschen;
    class FilterIgnorieren;
    class FilterEinfuegen;
    class FilterBerechnen;
    class FilterErsetzen;
    class FilterKopieren;
    class FilterFesterInhalt;
    class FilterVorherigerDatensatz;
    class FilterVergleichsListe;
    class FilterArtikelStammDaten;

    // Kind codes of the filters, also the order of the dialog's choice.
    enum FilterTyp {
        TypUndefiniert = 0,
        TypLoeschen = 1,
        TypIgnorieren = 2,
        TypEinfuegen = 3,
        TypBerechnen = 4,
        TypErsetzen = 5,
        TypKopieren = 6,
        TypFesterInhalt = 7,
        TypVorherigerDatensatz = 8,
        TypVergleichsListe = 9,
        TypArtikelStammDaten = 10
    };

    // How a pattern is searched: conditions, Ersetzen and Vergleichsliste.
    enum SuchTyp { SuchAnfang = 0, SuchMitte = 1, SuchEnde = 2, SuchExakt = 3, SuchWildcards = 4 };

    // Where fetched or computed text goes: Kopieren, Vorheriger Datensatz,
    // Berechnen and Artikel-Stammdaten.
    enum Platzierung { PlatzierungAnfang = 0, PlatzierungEnde = 1, PlatzierungKomplettErsetzen = 2 };

    using WertMap = QMap<int, QString>;
    // Attribute id -> file column: the attributes that an import assigned.
    using Zuordnung = QMap<int, int>;

    explicit DatenFilter(const QList<ImportAttribut> &attribute = QList<ImportAttribut>());
    DatenFilter(const DatenFilter &other);
    ~DatenFilter();

    // Deep copy; the master-data source stays shared.
    DatenFilter &operator=(const DatenFilter &other);
    DatenFilter *clone() const;

    // Filters one record; true when it is to be ignored (gefiltert then stays
    // empty and the previous record is kept).
    bool filterDatensatz(const WertMap &roh, WertMap &gefiltert);
    // The raw or filtered value of a column of the current record; 1 when the
    // column's chain has the record ignored (wert is then left alone).
    int getWert(int spalte, QString &wert, bool gefiltert);
    // The value in the previous accepted record; empty when there is none.
    QString getVorherigenWert(int spalte, bool gefiltert) const;
    // Forgets the previous record; the file reader calls it on (re)opening.
    void resetVorherigerDatensatz();
    int getDatensatzZaehler() const { return m_datensatzZaehler; }

    const QList<ImportAttribut> &getAttribute() const { return m_attribute; }
    // Changes whenever the attributes (and so the placeholder names) may
    // have changed; no two filters of a program run share one.
    quint64 getAttributStand() const { return m_attributStand; }
    ImportAttribut getAttribut(int id) const;
    QSet<int> getAttributIds() const;
    QString getAttributName(int id) const;
    QString getAttributKey(int id) const;
    // -1 for an empty key or one that no attribute has; the first attribute
    // with the key wins.
    int getAttributId(const QString &key) const;
    // The placeholder of the column inside formulas, "#" in front for the
    // raw value.
    QString getPlatzhalter(int id, bool gefiltert) const;
    static QChar getRohwertZeichen() { return QLatin1Char('#'); }
    // The attributes (in list order) whose placeholder, filtered or raw form,
    // occurs in the formula.
    QList<int> getReferenzierteSpalten(const QString &formel, bool gefiltert) const;
    bool isFormelGueltig(const QString &formel) const;

    // Chains. Containers belong to the data filter.
    FilterBedingungContainer *addContainer(int spalte, int filterTyp);
    // Makes the chain end with an undefined container ("Neuer Filter").
    void ensureNeuerFilter(int spalte);
    // Takes the container over into the column's chain, in front of a trailing
    // undefined container; returns its position.
    int insertContainer(int spalte, FilterBedingungContainer *container);
    FilterBedingungContainer *getContainer(int spalte, int index) const;
    int getContainerAnzahl(int spalte, bool mitUndefinierten = true, bool mitInaktiven = true) const;
    void removeContainer(int spalte, int index);
    void swapContainer(int spalte, int a, int b);
    void clearFilter();
    // The columns that have a chain, ascending.
    QList<int> getSpaltenMitKette() const { return m_ketten.keys(); }

    // The dialog's clipboard: keeps a copy of the given container.
    void setKopierterContainer(const FilterBedingungContainer *container);
    FilterBedingungContainer *getKopierterContainer() const { return m_kopierterContainer; }

    // Checks the column's chain before the dialog accepts it; on false the
    // reason is in meldung.
    bool check(int spalte, QString &meldung) const;
    bool hatBedingungOhneFilter() const;
    bool hatIgnorierenFilter() const;
    // Columns whose filtered / raw values the column's chain reads, for the
    // import page's test of unassigned columns and the dialog's cycle test.
    QSet<int> getGefilterteReferenzen(int spalte, const Zuordnung &zuordnung) const;
    QSet<int> getUngefilterteReferenzen(int spalte, const Zuordnung &zuordnung) const;
    // Whether chains read each other's filtered values in a ring (or a column
    // lists itself).
    bool hatRueckbezuege() const;

    // "%1 Filter" or "Ohne Filter" for the column.
    QString getFilterBeschreibung(int spalte) const;

    // Master data for the Artikel-Stammdaten filter.
    void setStammDatenQuelle(const TzSmartPointer<StammDatenQuelleBase> &quelle, int key1, int key2, int key3,
                             int key4, int key5);
    TzSmartPointer<StammDatenQuelleBase> getStammDatenQuelle();
    QList<int> getStammDatenKeys() const;
    StammDatenArtikel getStammDaten(const Filter *filter, const QString &wert);
    static QList<QPair<int, QString>> getStammDatenAttribute();
    static QString getStammDatenAttributName(int nummer);
    static const QHash<int, QString> &getStammDatenAttributKeys();

    QJsonDocument toJson() const;
    void fromJson(const QJsonDocument &dokument);

    // A wildcard pattern ("*", "?", "[set]") compiled once for many records
    // (the conversion of Tz::matchesWildcard), and its whole-text match.
    static QRegularExpression getWildcardAusdruck(const QString &muster, bool grossKleinIgnorieren);
    static bool passtGanz(const QRegularExpression &ausdruck, const QString &text);

    // Captions of the kinds and of the options of each kind.
    static QString getFilterTypName(int typ);
    static QString getLoeschArtText(int code);
    static QString getEinfuegenOrtText(int code);
    static QString getErsetzenSuchArtText(int code);
    static QString getVergleichsListeSuchTypText(int code);
    static QString getVergleichsListeAktionText(int code);
    static QString getVergleichsListeTrefferText(int code);
    static QString getBerechnenPlatzierungText(int code);
    static QString getKopierenPlatzierungText(int code);
    static QString getVorherigerDatensatzPlatzierungText(int code);
    static QString getRundungText(int code);

private:
    void kopiereVon(const DatenFilter &other);
    const ImportAttribut *findeAttribut(int id) const;
    // Columns whose filtered values the chain of spalte asks for while it
    // runs; the own column is read as the running value and left out.
    QSet<int> getLaufzeitReferenzen(int spalte) const;
    // What the three reference sets are made of: the page's filtered and raw
    // sets, and the filtered values really asked for while a chain runs.
    enum class Bezug { Gefiltert, Ungefiltert, Laufzeit };
    QSet<int> sammleReferenzen(int spalte, const Zuordnung &zuordnung, Bezug bezug) const;
    // A ring in the graph of column reads reachable from the starts, as the
    // columns along it (the first one repeated at the end); empty when none.
    QList<int> findeRing(const QList<int> &anfaenge, const std::function<QSet<int>(int)> &nachfolger) const;
    int berechneGefiltertenWert(int spalte, QString &wert);

    QList<ImportAttribut> m_attribute;
    QHash<int, int> m_attributIndex;
    QMap<int, QList<FilterBedingungContainer *>> m_ketten;
    FilterBedingungContainer *m_kopierterContainer = nullptr;

    WertMap m_rohWerte;
    // The filtered values of the record: those of the columns in
    // m_gefiltertFertig are done; the map may still hold values of an earlier
    // record under the other keys (see filterDatensatz).
    WertMap m_gefilterteWerte;
    QVector<int> m_gefiltertFertig;
    // The map of the record before the previous one: once nobody else holds
    // it, its nodes take the next record's values, so that a record does not
    // build a map anew.
    WertMap m_freieWerte;
    WertMap m_vorherigeRohWerte;
    WertMap m_vorherigeGefilterteWerte;
    int m_datensatzZaehler = 0;
    quint64 m_attributStand = 0;

    TzSmartPointer<StammDatenQuelleBase> m_stammDatenQuelle;
    int m_key1 = -1;
    int m_key2 = -1;
    int m_key3 = -1;
    int m_key4 = -1;
    int m_stammDatenParameter = 0;
    int m_key5 = -1;

    // Columns whose chains are running for the current record; a chain that
    // asks for the filtered value of one of them would never end, so it gets
    // that column's raw value instead.
    QVector<int> m_inArbeit;
};
