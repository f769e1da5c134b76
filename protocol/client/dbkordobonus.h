#pragma once

#include "utils/db/dbdealerbase.h"
#include "utils/prozent.h"

#include <QDir>
#include <QList>
#include <QMap>
#include <QString>

// The target bonuses of the multiplexer mode: for each pair of a multiplexer
// supplier and a TecDoc data supplier, the bonus that supplier grants on that
// data supplier's articles. They live in a small SQLite file of their own,
// "multiplexer.db" in the user's data folder of the program (beside its
// settings and log files, never beside the program, which the user may not
// write and other users share), so that the settings export can copy the
// file whole. Made on the stack for one operation.
class DBKordoBonus : public DBDealerBase
{
public:
    // Opens the file and creates or completes the table.
    explicit DBKordoBonus(const QString &datei);
    // The same table on another connection of the pool (a
    // DBPool::VerbindungsArt); the program itself uses the file only.
    DBKordoBonus(int verbindungsArt, const QString &datei);
    ~DBKordoBonus() override;

    // "multiplexer.db" in the user's data folder (Tz::getAppDataDir), worked
    // out once per process.
    static QString getDateiPfad();
    // "multiplexer.db" in datenOrdner; a file that earlier versions kept in
    // alterOrdner (the data folder beside the program) is copied over when
    // datenOrdner has none yet, so the bonuses stay.
    static QString getDateiPfad(const QDir &datenOrdner, const QDir &alterOrdner);
    // Lets tests keep the file in a folder of their own.
    static void setDateiPfad(const QString &pfad);
    static QList<DBSpaltenDefinition> getSpaltenDefinitionen();
    // Whether the file is an intact SQLite database holding the bonus table
    // with its key columns: what a settings import may put in place of the
    // live file. Checked read-only on a connection of its own, so the shared
    // SQLite connection stays on the live file.
    // boniJeLieferant, when given, gets the number of bonuses the file holds
    // per supplier id.
    static bool isGueltigeDatei(const QString &pfad, QMap<int, int> *boniJeLieferant = nullptr);

    // Sets the connection up and creates the table or adds missing columns;
    // false when a column cannot be added or has another type.
    bool checkTabelle();

    // Supplier id -> bonus, for the rows of one data supplier.
    QMap<int, Prozent> getZielBoniByEinspeiser(int einspeiserId);
    // Data supplier id -> bonus, for the rows of one supplier.
    QMap<int, Prozent> getZielBoniByLieferant(int lieferantId);
    // Replaces every bonus of the supplier; on a failure the old ones stay.
    void setZielBonus(int lieferantId, const QMap<int, Prozent> &boni);

private:
    QMap<int, Prozent> leseBoni(const QString &schluesselSpalte, const QString &filterSpalte, int id);
};
