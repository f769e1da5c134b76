/*
 * Stores percentage bonuses through DBKordoBonus and compares them both with its own getters and
 * with plain SQL run over a second database object. Tests that take a driver column run once for
 * SQLite and once for PostgreSQL, and begin with TREIBER(), which fetches the driver and either
 * readies it or ends the row. Before each row init() removes the shared database file and, for
 * PostgreSQL, bereite() drops the table, so no row sees what an earlier one stored. The last two
 * tests use files only: one goes through the KordoSettings singleton, the other through two
 * folders of its own.
 */
#include "protocol/client/dbkordobonus.h"
#include "protocol/client/kordosettings.h"
#include "tests/utils/db/dbtesthilfe.h"
#include "utils/tzprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Boni = QMap<int, Prozent>;

// The rows of the bonus table as "lieferantid/einspeiserid=zielbonus", in key order.
QStringList zeilen(int art, const QString &datei)
{
    // A separate dealer reads the stored integers themselves, so a bonus of 2.5 shows up as 250
    // whatever the getters make of it.
    DBDealerBase dealer(art, datei);
    QStringList liste;
    // A failed query gives one marker entry instead of an empty list; otherwise a missing table
    // would pass where no rows are expected.
    if (!dealer.exec(QStringLiteral("SELECT lieferantid, einspeiserid, zielbonus FROM bonus "
                                    "ORDER BY lieferantid, einspeiserid")))
        return {QStringLiteral("<Fehler>")};
    while (dealer.next())
        liste << dealer.value(0).toString() + QLatin1Char('/') + dealer.value(1).toString() + QLatin1Char('=')
                     + dealer.value(2).toString();
    return liste;
}

QStringList zeilen(const QString &datei)
{
    return zeilen(DBPool::SQLiteVerbindung, datei);
}

// Runs the statements in order on a connection that closes on return. A failing one marks the test
// as failed and skips the rest of the list.
void ausfuehren(int art, const QString &datei, const QStringList &statements)
{
    DBDealerBase dealer(art, datei);
    for (const QString &sql : statements)
        QVERIFY2(dealer.exec(sql), qPrintable(sql));
}

} // namespace

class TestDBKordoBonus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void firstUseCreatesTable_data() { DBTestHilfe::treiberSpalten(); }
    void firstUseCreatesTable();
    void valuesStoredAsHundredths_data();
    void valuesStoredAsHundredths();
    void writingReplacesTheSuppliersRows_data() { DBTestHilfe::treiberSpalten(); }
    void writingReplacesTheSuppliersRows();
    void readingByEitherId_data() { DBTestHilfe::treiberSpalten(); }
    void readingByEitherId();
    void missingColumnIsAdded_data() { DBTestHilfe::treiberSpalten(); }
    void missingColumnIsAdded();
    void columnOfAnotherTypeFailsTheCheck_data() { DBTestHilfe::treiberSpalten(); }
    void columnOfAnotherTypeFailsTheCheck();
    void failedWriteKeepsOldRows_data() { DBTestHilfe::treiberSpalten(); }
    void failedWriteKeepsOldRows();
    void settingsObjectUsesTheFile();
    void earlierFileBesideTheProgramIsTakenOver_data();
    void earlierFileBesideTheProgramIsTakenOver();

private:
    // Also handed over in the PostgreSQL rows, where no such file may come into being;
    // firstUseCreatesTable checks that.
    QString datei() const { return m_ordner.filePath(QStringLiteral("multiplexer.db")); }
    // Readies the driver of the current row: for PostgreSQL the test
    // database without a bonus table (SQLite rows work on the fresh file).
    // False when the server is missing and not required.
    static bool bereite(int art);

    QTemporaryDir m_ordner;
};

void TestDBKordoBonus::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    DBTestHilfe::postgresVorbereiten();
    QVERIFY(m_ordner.isValid());
    QVERIFY(QFileInfo(DBKordoBonus::getDateiPfad()).isAbsolute());
    // The user's data folder, never the folder beside the program (which a
    // second user shares and a demo run must not change).
    QCOMPARE(DBKordoBonus::getDateiPfad(), Tz::getAppDataDir().absoluteFilePath(QStringLiteral("multiplexer.db")));
    // The added slash makes this a check for a real subfolder: with the home /home/a, a path below
    // /home/ab does not pass.
    QVERIFY(DBKordoBonus::getDateiPfad().startsWith(QDir::homePath() + QLatin1Char('/')));
}

void TestDBKordoBonus::cleanupTestCase()
{
    DBTestHilfe::postgresAufraeumen();
}

// Qt Test calls this before every data row, not just once per test function. A file that is not
// there is no error, so the result of the removal is ignored.
void TestDBKordoBonus::init()
{
    QFile::remove(datei());
}

bool TestDBKordoBonus::bereite(int art)
{
    // ThreadVerbindung stands for the PostgreSQL rows here; any other driver needs nothing beyond
    // the file removal in init().
    if (art != DBPool::ThreadVerbindung)
        return true;
    if (!DBTestHilfe::postgresEinrichten())
        return false;
    DBDealerBase dealer(art, QString());
    // IF EXISTS lets the very first row pass. Dropping the table also drops the trigger that
    // failedWriteKeepsOldRows puts on it, but not that trigger's function.
    return dealer.exec(QStringLiteral("DROP TABLE IF EXISTS bonus"));
}

// A macro because QFAIL and QSKIP return from the function they stand in, which has to be the test
// itself. It also declares the variable art, so it can stand only once in a test and needs a data
// column of that name.
#define TREIBER()                                                                                                \
    QFETCH(int, art);                                                                                            \
    if (!bereite(art)) {                                                                                         \
        if (DBTestHilfe::postgresPflicht())                                                                      \
            QFAIL(qPrintable(QStringLiteral("PostgreSQL required but not usable: ")                              \
                             + DBTestHilfe::postgresZustand().fehler));                                          \
        QSKIP("no PostgreSQL server for this test run");                                                         \
    }

void TestDBKordoBonus::firstUseCreatesTable()
{
    TREIBER();
    QVERIFY(!QFile::exists(datei()));
    {
        // The inner block destroys the first object before the second one opens the same database,
        // so the later checks see stored data and not the state of a live object.
        DBKordoBonus bonus(art, datei());
        // Nothing has been written yet: the table must exist from opening the database, not from
        // the first setZielBonus().
        QVERIFY(bonus.getTabellen().contains(QStringLiteral("bonus")));
        // The key spans both ids in this order, so a supplier can have many bonuses but only one
        // for each einspeiserid.
        QCOMPARE(bonus.getPrimaerSchluessel(QStringLiteral("bonus")).spalten,
                 (QStringList{"lieferantid", "einspeiserid"}));
        QStringList namen;
        for (const DBTabellenSpalte &spalte : bonus.getTabellenSpalten(QStringLiteral("bonus"))) {
            namen << spalte.name;
            QCOMPARE(spalte.typ, int(DBSpaltenTyp::Integer));
            QVERIFY(!spalte.nullable);
        }
        QCOMPARE(namen, (QStringList{"lieferantid", "einspeiserid", "zielbonus"}));
        bonus.setZielBonus(21, {{35, Prozent(2.5)}});
    }
    // The SQLite row must have made the file, while the PostgreSQL row must have left the given
    // path alone.
    QCOMPARE(QFile::exists(datei()), art == DBPool::SQLiteVerbindung);
    // A second use finds the table and keeps its rows.
    DBKordoBonus wieder(art, datei());
    QVERIFY(wieder.checkTabelle());
    QCOMPARE(zeilen(art, datei()), QStringList{"21/35=250"});
}

// Has its own driver list instead of treiberSpalten(), because every value is to be crossed with
// every driver: six values and two drivers make twelve rows.
void TestDBKordoBonus::valuesStoredAsHundredths_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<double>("gelesen");
    const struct
    {
        const char *name;
        int art;
    } treiberListe[] = {{"sqlite", DBPool::SQLiteVerbindung}, {"postgres", DBPool::ThreadVerbindung}};
    for (const auto &t : treiberListe) {
        QTest::addRow("%s: 2.5 %%", t.name) << t.art << 2.5 << "250" << 2.5;
        QTest::addRow("%s: zero", t.name) << t.art << 0.0 << "0" << 0.0;
        QTest::addRow("%s: negative", t.name) << t.art << -1.25 << "-125" << -1.25;
        // Halves go away from zero on both sides: 2.345 is stored as 235 and -2.345 as -235,
        // whereas 3.334 drops to 333. The last column holds what the rounded integer reads back
        // as, not the value put in.
        QTest::addRow("%s: rounded up", t.name) << t.art << 2.345 << "235" << 2.35;
        QTest::addRow("%s: rounded away from zero", t.name) << t.art << -2.345 << "-235" << -2.35;
        QTest::addRow("%s: rounded down", t.name) << t.art << 3.334 << "333" << 3.33;
    }
}

void TestDBKordoBonus::valuesStoredAsHundredths()
{
    TREIBER();
    QFETCH(double, wert);
    QFETCH(QString, gespeichert);
    QFETCH(double, gelesen);

    DBKordoBonus bonus(art, datei());
    bonus.setZielBonus(7, {{3, Prozent(wert)}});
    QCOMPARE(zeilen(art, datei()), QStringList{QStringLiteral("7/3=") + gespeichert});
    const Prozent ergebnis = bonus.getZielBoniByLieferant(7).value(3);
    QCOMPARE(ergebnis.toDouble(), gelesen);
    // Matters most for the zero row: a stored 0 is a real bonus of 0 % and must come back as a
    // valid value.
    QVERIFY(ergebnis.isValid());
}

void TestDBKordoBonus::writingReplacesTheSuppliersRows()
{
    TREIBER();
    DBKordoBonus bonus(art, datei());
    bonus.setZielBonus(1, {{10, Prozent(1.0)}, {11, Prozent(2.0)}});
    // Supplier 2 shares einspeiserid 10 with supplier 1, so a delete that went by the wrong column
    // would take this row along.
    bonus.setZielBonus(2, {{10, Prozent(5.0)}});
    QCOMPARE(zeilen(art, datei()), (QStringList{"1/10=100", "1/11=200", "2/10=500"}));

    // Writing the same supplier again: no key conflict, old rows gone.
    bonus.setZielBonus(1, {{11, Prozent(3.0)}, {12, Prozent(4.0)}});
    // For supplier 1, 10 is gone, 11 went from 200 to 300 and 12 is new; supplier 2 is untouched.
    QCOMPARE(zeilen(art, datei()), (QStringList{"1/11=300", "1/12=400", "2/10=500"}));

    // An empty map removes every bonus of that supplier, and only those.
    bonus.setZielBonus(1, {});
    QCOMPARE(zeilen(art, datei()), QStringList{"2/10=500"});
}

void TestDBKordoBonus::readingByEitherId()
{
    TREIBER();
    DBKordoBonus bonus(art, datei());
    bonus.setZielBonus(21, {{35, Prozent(2.5)}, {2, Prozent(1.0)}});
    bonus.setZielBonus(22, {{35, Prozent(4.0)}});

    // The result is keyed by the id that was not asked for: asking for einspeiserid 35 gives the
    // suppliers 21 and 22, asking for supplier 21 below gives 2 and 35.
    const Boni nachEinspeiser = bonus.getZielBoniByEinspeiser(35);
    QCOMPARE(nachEinspeiser.keys(), (QList<int>{21, 22}));
    QCOMPARE(nachEinspeiser.value(21).toDouble(), 2.5);
    QCOMPARE(nachEinspeiser.value(22).toDouble(), 4.0);

    const Boni nachLieferant = bonus.getZielBoniByLieferant(21);
    QCOMPARE(nachLieferant.keys(), (QList<int>{2, 35}));
    QCOMPARE(nachLieferant.value(2).toDouble(), 1.0);

    // An unknown id gives an empty map, not entries with a bonus of 0.
    QVERIFY(bonus.getZielBoniByEinspeiser(99).isEmpty());
    QVERIFY(bonus.getZielBoniByLieferant(99).isEmpty());
}

void TestDBKordoBonus::missingColumnIsAdded()
{
    TREIBER();
    // The table and its row are made by plain SQL before DBKordoBonus first opens the database, so
    // it meets a table without zielbonus that already holds data.
    ausfuehren(art, datei(), {QStringLiteral("CREATE TABLE bonus (lieferantid INTEGER NOT NULL, einspeiserid INTEGER NOT "
                                        "NULL, PRIMARY KEY(lieferantid,einspeiserid))"),
                         QStringLiteral("INSERT INTO bonus (lieferantid, einspeiserid) VALUES (4, 8)")});
    DBKordoBonus bonus(art, datei());
    QVERIFY(bonus.checkTabelle());
    const Boni boni = bonus.getZielBoniByLieferant(4);
    // The row 4/8 survives the added column and reads as a bonus of 0; the write after it shows
    // that the new column takes values too.
    QCOMPARE(boni.keys(), QList<int>{8});
    QCOMPARE(boni.value(8).toDouble(), 0.0);
    bonus.setZielBonus(4, {{8, Prozent(1.5)}});
    QCOMPARE(bonus.getZielBoniByLieferant(4).value(8).toDouble(), 1.5);
}

void TestDBKordoBonus::columnOfAnotherTypeFailsTheCheck()
{
    TREIBER();
    // The column has the expected name but the type DATE, so a check that looked at names alone
    // would wrongly pass.
    ausfuehren(art, datei(), {QStringLiteral("CREATE TABLE bonus (lieferantid INTEGER NOT NULL, einspeiserid INTEGER NOT "
                                        "NULL, zielbonus DATE NOT NULL, PRIMARY KEY(lieferantid,einspeiserid))")});
    DBKordoBonus bonus(art, datei());
    QVERIFY(!bonus.checkTabelle());
}

void TestDBKordoBonus::failedWriteKeepsOldRows()
{
    TREIBER();
    DBKordoBonus bonus(art, datei());
    bonus.setZielBonus(1, {{10, Prozent(1.0)}});
    bonus.setZielBonus(2, {{10, Prozent(2.0)}});
    // The database refuses rows for data supplier 99.
    if (art == DBPool::SQLiteVerbindung) {
        // The trigger body holds a ";", which the dealer's statement
        // handling does not take; a connection of its own runs it whole.
        {
            // This named connection and its query live in an inner block because Qt wants every
            // object using a connection gone before removeDatabase() is called for it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trigger"));
            db.setDatabaseName(datei());
            QVERIFY(db.open());
            QSqlQuery abfrage(db);
            QVERIFY2(abfrage.exec(QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON bonus WHEN NEW.einspeiserid = "
                                                 "99 BEGIN SELECT RAISE(ABORT, 'nein'); END")),
                     qPrintable(abfrage.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("trigger"));
    } else {
        // The function outlives the dropped table, hence CREATE OR REPLACE; the trigger went with
        // the table and can simply be created. RETURN NEW lets all rows other than those for 99
        // through.
        ausfuehren(art, datei(),
                   {QStringLiteral("CREATE OR REPLACE FUNCTION nein() RETURNS trigger AS $$ BEGIN IF "
                                   "NEW.einspeiserid = 99 THEN RAISE EXCEPTION 'nein'; END IF; RETURN NEW; END $$ "
                                   "LANGUAGE plpgsql"),
                    QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON bonus FOR EACH ROW EXECUTE FUNCTION nein()")});
    }
    // The delete and the rows before the failing one are rolled back.
    bonus.setZielBonus(1, {{5, Prozent(3.0)}, {99, Prozent(4.0)}});
    // Had the delete stayed, 1/10=100 would be missing; had the first insert stayed, 1/5=300 would
    // be listed.
    QCOMPARE(zeilen(art, datei()), (QStringList{"1/10=100", "2/10=200"}));
}

void TestDBKordoBonus::settingsObjectUsesTheFile()
{
    // The path is set before the settings object is used, so that its reads and writes go to the
    // temporary file and not to the default path checked in initTestCase().
    DBKordoBonus::setDateiPfad(datei());
    KordoSettings *settings = KordoSettings::instance();
    settings->setZielBonus(21, {{35, Prozent(2.5)}, {2, Prozent(-1.0)}});
    QCOMPARE(zeilen(datei()), (QStringList{"21/2=-100", "21/35=250"}));
    QCOMPARE(settings->getZielBoniByLieferant(21).value(2).toDouble(), -1.0);
    QCOMPARE(settings->getZielBoniByEinspeiser(35).keys(), QList<int>{21});
    settings->setZielBonus(21, {});
    QVERIFY(settings->getZielBoniByLieferant(21).isEmpty());
}

// An empty list for the old or new rows means that the file does not exist at all, not that it has
// an empty table.
void TestDBKordoBonus::earlierFileBesideTheProgramIsTakenOver_data()
{
    QTest::addColumn<QStringList>("alteZeilen");
    QTest::addColumn<QStringList>("neueZeilen");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("only the old file: copied") << QStringList{"21/35=250"} << QStringList() << QStringList{"21/35=250"};
    QTest::newRow("both: the user's file stays")
        << QStringList{"21/35=250"} << QStringList{"7/1=100"} << QStringList{"7/1=100"};
    QTest::newRow("neither: nothing made yet") << QStringList() << QStringList() << QStringList();
}

void TestDBKordoBonus::earlierFileBesideTheProgramIsTakenOver()
{
    QFETCH(QStringList, alteZeilen);
    QFETCH(QStringList, neueZeilen);
    QFETCH(QStringList, erwartet);
    QTemporaryDir benutzer;
    QTemporaryDir programm;
    const auto fuelle = [](const QString &pfad, const QStringList &eintraege) {
        // Must come before the DBKordoBonus below, since opening one already creates the file and
        // would spoil the cases without it.
        if (eintraege.isEmpty())
            return;
        DBKordoBonus bonus(pfad);
        for (const QString &e : eintraege) {
            // "21/35=250" splits into 21, 35 and 250, and the last becomes 2.5 % again. Each entry
            // is a write of its own that replaces the supplier's rows, so a list should name a
            // supplier only once.
            const QStringList teile = e.split(QRegularExpression(QStringLiteral("[/=]")));
            bonus.setZielBonus(teile.at(0).toInt(), {{teile.at(1).toInt(), Prozent(teile.at(2).toDouble() / 100)}});
        }
    };
    fuelle(programm.filePath(QStringLiteral("multiplexer.db")), alteZeilen);
    fuelle(benutzer.filePath(QStringLiteral("multiplexer.db")), neueZeilen);
    // Taken before the path is looked up, for the byte comparison at the end. A missing file
    // counts as empty content, which also covers the case where neither file exists.
    const QByteArray alterInhalt = [&] {
        QFile f(programm.filePath(QStringLiteral("multiplexer.db")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // This call is the step under test: besides giving the path it has to bring the old file over
    // when the user's folder has none.
    const QString pfad = DBKordoBonus::getDateiPfad(QDir(benutzer.path()), QDir(programm.path()));

    QCOMPARE(pfad, benutzer.filePath(QStringLiteral("multiplexer.db")));
    // The path points to the user's folder in all three cases, but with neither file present the
    // lookup alone must not create one.
    QCOMPARE(QFile::exists(pfad), !erwartet.isEmpty());
    // Skipped when nothing is expected, because there is then no file to query.
    if (!erwartet.isEmpty())
        QCOMPARE(zeilen(pfad), erwartet);
    // The old file is left as it was.
    QFile alt(programm.filePath(QStringLiteral("multiplexer.db")));
    QCOMPARE(alt.open(QIODevice::ReadOnly) ? alt.readAll() : QByteArray(), alterInhalt);
}

QTEST_GUILESS_MAIN(TestDBKordoBonus)
#include "tst_dbkordobonus.moc"
