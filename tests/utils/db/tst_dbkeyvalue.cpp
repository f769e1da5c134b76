/*
 * Checks the key/value dealer on the info table, the last-change marks a dealer writes for tables
 * it watches, and the admin dealer's table listing. The update tests run once per value of art, so
 * the same expectations hold for SQLite and PostgreSQL. They compare both the stored rows and the
 * statement text found in the log. The slots run in the order they are declared and share one
 * SQLite file, so a slot that creates the info table drops it again before the next one starts.
 */
#include "tests/utils/db/dbtesthilfe.h"

#include "utils/db/dbadmin.h"
#include "utils/db/dbinfo.h"
#include "utils/db/dbkeyvalue.h"
#include "utils/db/dbpool.h"

#include <QtTest>

using DBTestHilfe::LogMitschnitt;

namespace {

// A key/value dealer of its own: the info table's columns, without exclusions.
class SchlichteWerte : public DBKeyValue
{
public:
    using DBKeyValue::DBKeyValue;
    // These are the three numbers that bedingungen() expects from DBInfo too, which leaves the
    // exclusion list as the tested difference.
    int getTabellenId() const override { return 59; }
    int getSchluesselSpalte() const override { return 747; }
    int getWertSpalte() const override { return 748; }
};

// A dealer that watches one table for the last-change marks.
class BeobachtenderDealer : public DBDealerBase
{
public:
    BeobachtenderDealer() : DBDealerBase(DBPool::ThreadVerbindung, QString(), 60) {}
    // lcanders is left out on purpose: letzteAenderung() writes to both tables and expects a new
    // mark for lcartikel alone.
    QStringList getLastChangeTabellen() const override { return QStringList{QStringLiteral("lcartikel")}; }
};

} // namespace

class TestDBKeyValue : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;

    QString datei() const { return m_ordner.filePath(QStringLiteral("info.db")); }

    // The marker text for a failed query or a missing row keeps both apart from a row whose value
    // is empty.
    static QString wert(DBDealerBase &dealer, const QString &schluessel)
    {
        if (!dealer.exec(QStringLiteral("SELECT value FROM info WHERE id = ") + dealer.quoteText(schluessel)) || !dealer.next())
            return QStringLiteral("<keine Zeile>");
        return dealer.value(0).toString();
    }

    // The UPDATE that setValue sends, as the id-level builder writes it.
    static QString update(DBDealerBase &dealer, const QString &schluessel, const QString &wertText)
    {
        // wertText goes in as it stands, so the caller quotes it: NOW() stays an expression, while
        // O'Neil has to arrive as 'O''Neil'.
        const QString bedingung = QStringLiteral("id=") + dealer.quoteText(schluessel);
        return QStringLiteral("UPDATE info SET id=") + dealer.quoteText(schluessel) + QStringLiteral(", value=") + wertText
               + QStringLiteral(" WHERE ") + dealer.getMandantenBedingungen(59, QStringList{bedingung}).join(QStringLiteral(" AND "));
    }


private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        DBTestHilfe::postgresVorbereiten();
    }

    void cleanupTestCase() { DBTestHilfe::postgresAufraeumen(); }

    void bedingungen()
    {
        DBInfo info(DBPool::SQLiteVerbindung, datei());
        QCOMPARE(info.getTabellenId(), 59);
        QCOMPARE(info.getSchluesselSpalte(), 747);
        QCOMPARE(info.getWertSpalte(), 748);
        QCOMPARE(info.getAusschlussBedingungen(), QStringList{QStringLiteral("id!='dbversion'")});
        // The exclusion hides dbversion from general conditions, but asking for that key by name
        // still gives a usable condition.
        QCOMPARE(info.getSchluesselBedingung(QStringLiteral("dbversion")), QStringList{QStringLiteral("id='dbversion'")});
        QCOMPARE(info.getSchluesselBedingung(QStringLiteral("a'b")), QStringList{QStringLiteral("id='a''b'")});
        SchlichteWerte schlicht(DBPool::SQLiteVerbindung, datei());
        QVERIFY(schlicht.getAusschlussBedingungen().isEmpty());
    }

    void setValue_data() { DBTestHilfe::treiberSpalten(); }
    void setValue()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBInfo info(art, datei());
        QVERIFY(info.checkTabelle(59));
        // Three rows: one to overwrite with an expression, one with a text, and dbversion as a
        // bystander that has to keep its 7.
        QVERIFY(info.exec(QStringLiteral("INSERT INTO info (id, value) VALUES ('dbversion', '7'), ('last_change_artikel', 'alt'), "
                                         "('zitat', 'x')")));

        // An SQL expression goes in without apostrophes and is evaluated.
        QVERIFY(info.setValue(QStringLiteral("last_change_artikel"), info.getSqlJetzt(), true));
        const QString jetzt = wert(info, QStringLiteral("last_change_artikel"));
        // Comparing just the first four characters, the year, leaves the rest of the time format
        // to the database.
        QVERIFY2(jetzt.startsWith(QDate::currentDate().toString(Qt::ISODate).left(4)), qPrintable(jetzt));

        QVERIFY(info.setValue(QStringLiteral("zitat"), QStringLiteral("it's")));
        QCOMPARE(wert(info, QStringLiteral("zitat")), QStringLiteral("it's"));
        QCOMPARE(wert(info, QStringLiteral("dbversion")), QStringLiteral("7"));

        // A key that is not there creates no row and is no failure.
        QVERIFY(info.setValue(QStringLiteral("fehlt"), QStringLiteral("1")));
        // The count is still the 3 inserted above; -1 is the fallback, so a failed query cannot
        // pass for a count.
        QCOMPARE(info.execInt(QStringLiteral("SELECT COUNT(*) FROM info"), -1), 3);
        // setValueSendetDasUpdate() opens the same database next and relies on the table being
        // gone.
        QVERIFY(info.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("info"))));
    }

    void setValueSendetDasUpdate_data() { DBTestHilfe::treiberSpalten(); }
    // Without the table the statement fails, and the log shows the text sent.
    void setValueSendetDasUpdate()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBInfo info(art, datei());
        QVERIFY(info.isOpen());
        LogMitschnitt log;
        // A failing statement gives false, unlike a key without a row, which setValue() above
        // accepts as success.
        QVERIFY(!info.setValue(QStringLiteral("last_change_artikel"), QStringLiteral("NOW()"), true));
        // The closing " [" pins the end of the statement, so extra text after the WHERE clause
        // would not match.
        QVERIFY2(log.enthaelt(QStringLiteral("SQL-Fehler: ")
                              + update(info, QStringLiteral("last_change_artikel"), QStringLiteral("NOW()")) + QStringLiteral(" [")),
                 qPrintable(log.text()));
        QVERIFY(!info.setValue(QStringLiteral("k"), QStringLiteral("O'Neil"), false));
        QVERIFY2(log.enthaelt(QStringLiteral("SQL-Fehler: ") + update(info, QStringLiteral("k"), QStringLiteral("'O''Neil'"))
                              + QStringLiteral(" [")),
                 qPrintable(log.text()));
        QVERIFY(update(info, QStringLiteral("k"), QString()).endsWith(QStringLiteral("(id='k')")));
    }

    void letzteAenderung()
    {
        DB_POSTGRES_ERFORDERLICH();
        DBAdmin admin(DBPool::ThreadVerbindung, QString());
        QVERIFY(admin.checkTabelle(59));
        QVERIFY(admin.exec(QStringLiteral("CREATE TABLE lcartikel (n INTEGER)")));
        QVERIFY(admin.exec(QStringLiteral("CREATE TABLE lcanders (n INTEGER)")));
        // Both marks start as 'alt', so a rewritten one shows up as any other value.
        QVERIFY(admin.exec(QStringLiteral("INSERT INTO info (id, value) VALUES ('last_change_lcartikel', 'alt'), "
                                          "('last_change_lcanders', 'alt')")));
        {
            BeobachtenderDealer dealer;
            // lcartikel has no column x, so the insert fails, and a failed write must not touch
            // the mark.
            QVERIFY(!dealer.exec(QStringLiteral("INSERT INTO lcartikel (x) VALUES (1)")));
            QCOMPARE(wert(admin, QStringLiteral("last_change_lcartikel")), QStringLiteral("alt"));
            QVERIFY(dealer.exec(QStringLiteral("INSERT INTO lcanders (n) VALUES (1)")));
            // Reading the watched table is no change either; the mark has to survive this too.
            QVERIFY(dealer.exec(QStringLiteral("SELECT n FROM lcartikel")));
            QCOMPARE(wert(admin, QStringLiteral("last_change_lcartikel")), QStringLiteral("alt"));
            QVERIFY(dealer.exec(QStringLiteral("INSERT INTO lcartikel (n) VALUES (1)")));
        }
        // Read after the dealer's scope has closed, so the check holds whether the mark is written
        // with the statement or when the dealer ends.
        QVERIFY(wert(admin, QStringLiteral("last_change_lcartikel")) != QLatin1String("alt"));
        QCOMPARE(wert(admin, QStringLiteral("last_change_lcanders")), QStringLiteral("alt"));
        QVERIFY(admin.exec(QStringLiteral("DROP TABLE lcartikel; DROP TABLE lcanders; DROP TABLE info")));
    }

    void admin()
    {
        {
            // SQLite creates a missing file but not a missing directory, so opening fails; the
            // calls below then give false and an empty list.
            DBAdmin admin(DBPool::SQLiteVerbindung, m_ordner.filePath(QStringLiteral("fehlt/cache.db")));
            QVERIFY(!admin.isOpen());
            QVERIFY(!admin.exec(QStringLiteral("CREATE TABLE cache (schluessel TEXT)")));
            QVERIFY(admin.getTabellen().isEmpty());
        }
        DBAdmin admin(DBPool::SQLiteVerbindung, m_ordner.filePath(QStringLiteral("cache.db")));
        QVERIFY(admin.exec(QStringLiteral("CREATE TABLE cache (schluessel TEXT, antwort TEXT)")));
        QCOMPARE(admin.getTabellen(), QStringList{QStringLiteral("cache")});
        QCOMPARE(admin.getTabellenSpalten(QStringLiteral("cache")).size(), 2);
        QVERIFY(admin.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("cache"))));
        QVERIFY(admin.getTabellen().isEmpty());
    }
};

// Supplies a main() with a QCoreApplication and no GUI. The moc include below is needed because
// the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestDBKeyValue)
#include "tst_dbkeyvalue.moc"
