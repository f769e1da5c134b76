#pragma once

#include "utils/db/dbabfrageoptionen.h"
#include "utils/db/dbpool.h"
#include "utils/db/dbprimaerschluessel.h"
#include "utils/db/dbspaltendefinition.h"
#include "utils/db/dbtabellenspalte.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSqlQuery;

// Base of every table accessor ("dealer"). A dealer is made on the stack for
// one task, takes a pooled connection when it is built and gives it back when
// it is destroyed; it owns one statement object on that connection. Its
// builders compose the SQL text for the connection's driver (PostgreSQL or
// SQLite) and exec runs it. Table and column names are put into the text as
// they stand; values reach it only as literals made by quoteText or by the
// row collector, which escape them for the driver.
//
// A dealer belongs to the thread that built it and is destroyed there.
class DBDealerBase
{
public:
    // The values of one row, collected column by column as finished SQL
    // literals before a builder turns them into an INSERT, REPLACE or UPDATE.
    class DBValuePairs
    {
    public:
        struct Eintrag
        {
            int spaltenId = 0; // catalogue column id, 0 for a column added by name
            QString spaltenName;
            QString wert;      // SQL literal text
        };

        explicit DBValuePairs(const DBDealerBase *dealer);

        // A text, cut to maxLaenge characters when that is 1 or more, escaped
        // and quoted for the dealer's driver.
        void addWert(int spaltenId, const QString &text, int maxLaenge = 0);
        void addWert(const QString &spaltenName, const QString &text, int maxLaenge = 0);
        void addWert(const QString &spaltenName, int zahl);
        // An SQL expression taken unchanged, for example a function call.
        void addSqlWert(int spaltenId, const QString &ausdruck);

        bool contains(int spaltenId) const;
        // True when every name is the name of some entry; true for no names.
        bool containsSpalten(const QStringList &spaltenNamen) const;
        QString getWert(int index) const;
        void clear();

        const QList<Eintrag> &getEintraege() const { return m_eintraege; }
        QStringList getSpaltenNamen() const;
        QStringList getWerte() const;

    private:
        friend class DBDealerBase;
        void anhaengen(int spaltenId, const QString &spaltenName, const QString &wert);
        QString literal(const QString &text, int maxLaenge) const;

        const DBDealerBase *m_dealer;
        QList<Eintrag> m_eintraege;
    };

    // verbindungsArt is a DBPool::VerbindungsArt. datei is the SQLite file for
    // SQLite dealers and the database name of the temporary connection;
    // timeout is the connect time-out of a new thread connection in seconds.
    DBDealerBase(int verbindungsArt, const QString &datei, int timeout = 60);
    virtual ~DBDealerBase();

    // Tables whose successful writes are stamped in the info table.
    virtual QStringList getLastChangeTabellen() const;
    // The value a tenant column of the table receives by default.
    virtual int getSpaltenVorgabe(int tabellenId) const;

    bool isOpen() const;
    DBPool::Driver getDriver() const;
    DBPool::Verbindung getConnection() const;
    int getVerbindungsArt() const { return m_verbindungsArt; }

    bool exec(const QString &sql);
    bool next();
    QVariant value(int spalte) const;
    int execInt(const QString &sql, int vorgabe);

    QString escapeText(const QString &text) const;
    QString quoteText(const QString &text) const;
    bool vacuum(const QString &tabelle, bool voll);
    // For SQLite files whose content can be written again (caches, small local
    // stores): speed over durability. Does nothing on other drivers.
    void setSQLiteSchnellModus();

    // The tenant number of the installation, 0 when none is configured.
    int getMandant() const;

    // --- SQL statement builders -------------------------------------------

    QStringList getMandantenBedingungen(const QList<int> &tabellenIds, const QStringList &bedingungen,
                                        int mandant = 0) const;
    QStringList getMandantenBedingungen(int tabellenId, const QStringList &bedingungen, int mandant = 0) const;
    DBValuePairs addVorgabeWerte(int tabellenId, const DBValuePairs &werte, int mandant = 0);
    QString getSequenzName(int tabellenId, int mandant = 0);
    QString getSelectKlausel(const QStringList &spalten, const DBAbfrageOptionen &optionen) const;
    QString getBedingungsText(const QString &bedingung, const DBAbfrageOptionen &optionen) const;

    QString generateInsertQueryFromStrings(const QString &tabelle, const DBValuePairs &werte) const;
    QString generateReplaceQueryFromStrings(const QString &tabelle, const DBValuePairs &werte);
    QString generateDeleteQuery(const QString &tabelle, const QString &bedingung) const;
    QString generateUpdateQuery(const QString &tabelle, const DBValuePairs &werte, const QStringList &vonTabellen,
                                const QString &bedingung) const;
    QString generateUpdateQuery(const QString &tabelle, const DBValuePairs &werte, const QString &bedingung) const;
    QString generateSelectQuery(const QStringList &spalten, const QStringList &tabellen, const QString &bedingung,
                                const DBAbfrageOptionen &optionen = DBAbfrageOptionen()) const;
    QString generateSelectQuery(const QStringList &spalten, const QString &tabelle, const QString &bedingung,
                                const DBAbfrageOptionen &optionen = DBAbfrageOptionen()) const;
    QString generateSelectQuery(const QString &spalte, const QString &tabelle, const QString &bedingung,
                                const DBAbfrageOptionen &optionen = DBAbfrageOptionen()) const;
    QString generateSelectQuery(const QStringList &spalten, const QString &tabelle, const QStringList &bedingungen,
                                const DBAbfrageOptionen &optionen = DBAbfrageOptionen()) const;

    // By catalogue id, with the tenant and sequence rules of the catalogue.
    QString generateReplaceQuery(int tabellenId, const DBValuePairs &werte);
    QString generateDeleteQuery(int tabellenId, const QString &bedingung, int mandant = 0) const;
    QString generateUpdateQuery(int tabellenId, const DBValuePairs &werte, const QStringList &bedingungen,
                                int mandant = 0) const;
    QString generateSelectQuery(const QList<int> &spaltenIds, const QList<int> &tabellenIds,
                                const QStringList &bedingungen,
                                const DBAbfrageOptionen &optionen = DBAbfrageOptionen()) const;
    QString generateSelectQuery(int spaltenId, const QStringList &bedingungen,
                                const DBAbfrageOptionen &optionen = DBAbfrageOptionen()) const;
    QString generateSelectQuery(int spaltenId, const QString &bedingung,
                                const DBAbfrageOptionen &optionen = DBAbfrageOptionen()) const;

    QString getSqlJetzt() const;
    static QStringList getGeschriebeneTabellen(const QString &sql);

    // --- Table definitions and the live schema ----------------------------

    QString getSqlTyp(int typ, int laenge, bool erzeugen) const;
    QString generateCreateTableQuery(const QString &tabelle, const QList<DBSpaltenDefinition> &spalten,
                                     const QStringList &primaerSchluessel, bool temporaer = false) const;
    QString generateCreateIndexQuery(const QString &tabelle, const QStringList &spalten, bool unique,
                                     const QString &bedingung, bool patternOps);
    static QString getIndexName(const QString &tabelle, const QStringList &spalten);
    QString generateAddColumnQuery(const QString &tabelle, const QString &spalte, int typ, const QVariant &vorgabe,
                                   int laenge, bool nullable) const;
    QStringList generateAlterColumnQueries(const QString &tabelle, const QString &alterName, const QString &neuerName,
                                           int typ, const QVariant &vorgabe, int laenge, bool nullable) const;
    static QString generateDropTableQuery(const QString &tabelle);

    bool createTabelle(int tabellenId);
    bool checkTabelle(int tabellenId);
    // The database's own words on the last statement that failed, its error
    // code in brackets first; empty when none did.
    QString getLetzterFehler() const;

    QStringList getTabellen();
    QList<DBTabellenSpalte> getTabellenSpalten(const QString &tabelle);
    DBPrimaerSchluessel getPrimaerSchluessel(const QString &tabelle);
    QString getSerialSpalte(const QString &tabelle);
    QString getSpaltenSequenz(const QString &tabelle);

private:
    Q_DISABLE_COPY(DBDealerBase)

    // Runs a statement on the given query object, with the values bound to
    // its placeholders; logs a failure like exec.
    bool ausfuehren(QSqlQuery &abfrage, const QString &sql, const QVariantList &werte = QVariantList());
    void schreibeLetzteAenderung(const QString &sql);
    DBPrimaerSchluessel leseSchluessel(QSqlQuery &abfrage, const QString &tabelle);
    QString leseSpaltenSequenz(QSqlQuery &abfrage, const QString &tabelle);

    int m_verbindungsArt;
    std::unique_ptr<QSqlQuery> m_abfrage;
    DBPool::Verbindung m_verbindung;
};
