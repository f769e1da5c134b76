#pragma once

#include "utils/import/datenfilter.h"
#include "utils/tzsmartpointer.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QDomElement;
class QFile;

// Reader of one tabular import file. It delivers the file record by record
// (never the whole file at once), skips the leading start-line records, appends
// empty help columns for computed attributes, joins a second file by key
// columns and passes each record through its own copy of the import's data
// filter. The concrete kinds know how a line becomes fields; the base keeps
// the counters, the column assignment and the join. One thread at a time.
class DateiBase
{
public:
    enum Art { ArtCSV = 1 };

    // Results of the reading functions.
    enum Ergebnis {
        Gelesen = 0,
        DateiEnde = 1,
        NichtBereit = 3
    };

    DateiBase();
    DateiBase(const DateiBase &) = delete;
    virtual ~DateiBase();

    // Copies settings, counters, the current record and the join data; the data
    // filter is shared, the file device is not: the copy opens its own.
    DateiBase &operator=(const DateiBase &other);
    // A reader of the same kind and settings that must be opened before use;
    // the caller owns it.
    DateiBase *clone() const;

    int getArt() const { return m_art; }

    virtual int getDatensatzAnzahl();
    virtual void saveEinstellungen(QDomElement &element) const = 0;
    virtual void loadEinstellungen(const QDomElement &element) = 0;
    virtual void reset();
    virtual void openIntern(bool gotoStart) = 0;
    virtual int getDateiSpaltenAnzahl() const = 0;
    virtual int splitDatensatz(QStringList &felder, int *zeile, bool skipEmpty) = 0;

    // What keeps the file at the path from being read as a text table, in
    // German for the user: a folder, no ordinary file, no permission to read
    // it, empty (nothing but blanks), or no text at all (control characters
    // as in programs, pictures or spreadsheet files). Empty when the file can
    // be read, and for an empty path or one that names nothing, which the
    // caller shows in its own way.
    static QString pruefeDatei(const QString &pfad);

    void setDateiName(const QString &name, bool pruefen);
    QString getDateiName() const { return m_dateiName; }
    void setZeichensatz(int zeichensatz);
    int getZeichensatz() const { return m_zeichensatz; }
    void setStartZeile(int startZeile) { m_startZeile = startZeile; }
    int getStartZeile() const { return m_startZeile; }
    void setSpaltenZuordnung(const QMap<int, int> &zuordnung) { m_spaltenZuordnung = zuordnung; }
    QMap<int, int> getSpaltenZuordnung() const { return m_spaltenZuordnung; }
    // The reader keeps its own copy; later changes of the caller's filter do
    // not reach it.
    void setDatenFilter(TzSmartPointer<DatenFilter> filter);
    TzSmartPointer<DatenFilter> getDatenFilter() const { return m_datenFilter; }
    void setHilfsSpaltenAnzahl(int anzahl) { m_hilfsSpaltenAnzahl = anzahl; }
    int getHilfsSpaltenAnzahl() const { return m_hilfsSpaltenAnzahl; }

    // Opens the file, measures it and (callers pass true) skips the start lines.
    void open(bool gotoStart = true);
    int readNextRecord(bool filter = true);
    int readDatensatz(QStringList &datensatz, int *zeile, bool skipEmpty, bool filter);
    bool hasImportierbareDatensaetze();
    void closeDatei();
    bool isOpen() const;
    bool isGueltig() const { return m_gueltig; }

    QString getWert(int spalte) const { return getWert(spalte, m_aktuellerDatensatz); }
    QString getWert(int spalte, const QStringList &datensatz) const;
    QString getAttributWert(int attributId) const;
    bool hasAttribut(int attributId) const { return m_spaltenZuordnung.contains(attributId); }
    int getSpalte(int attributId) const { return m_spaltenZuordnung.value(attributId, -1); }
    QSet<int> getAttributIds() const;
    QStringList getAktuellerDatensatz() const { return m_aktuellerDatensatz; }

    int getSpaltenAnzahl(bool mitZweiterDatei) const;
    int getSpaltenAnzahlZweiteDatei() const { return m_spaltenAnzahlZweiteDatei; }
    QList<int> getVerknuepfungsSpalten() const { return m_zweiteSchluesselSpalten; }
    QHash<QString, QStringList> getVerknuepfungsDaten() const { return m_verknuepfung; }
    // The join key of a record: the key columns' fields, lower-cased and with
    // simplified white space, joined by "|".
    static QString getVerknuepfungsSchluessel(const QList<int> &spalten, const QStringList &datensatz);

    int getDatensatzNummer() const { return m_datensatzNummer; }
    int getZeilenNummer() const { return m_zeilenNummer; }
    // The line of the file at which the current record begins, counted from
    // 1 as an editor counts them (blank lines and the lines of quoted fields
    // that run on included).
    int getDatensatzZeile() const { return m_datensatzZeile; }
    int getDatensatzLaenge() const;
    qint64 getDateiGroesse() const;

protected:
    // Opens the device for the current name in text mode; sets the valid flag.
    void openDatei();
    void gotoStartZeile();
    bool hasVerknuepfung() const { return !m_ersteSchluesselSpalten.isEmpty(); }
    QFile *getDatei() const { return m_datei.get(); }
    void loescheDatei();
    // Called before the device goes away, so that a kind can drop what reads
    // from it.
    virtual void geraetFreigeben() {}

    int m_art = ArtCSV;
    TzSmartPointer<DatenFilter> m_datenFilter;
    QList<int> m_zweiteSchluesselSpalten;
    QList<int> m_ersteSchluesselSpalten;
    int m_spaltenAnzahlZweiteDatei = 0;
    int m_hilfsSpaltenAnzahl = 0;
    QHash<QString, QStringList> m_verknuepfung;
    QStringList m_aktuellerDatensatz;
    int m_startZeile = 0;
    int m_datensatzNummer = 0;
    int m_zeilenNummer = 0;
    int m_datensatzZeile = 0;
    bool m_gueltig = false;
    QMap<int, int> m_spaltenZuordnung;
    QString m_dateiName;

private:
    // Hands the filtered values back into the record (or into the join table
    // for joined columns).
    void schreibeGefilterteWerte(QStringList &datensatz, const DatenFilter::WertMap &gefiltert);

    std::unique_ptr<QFile> m_datei;
    int m_zeichensatz = 9;
};
