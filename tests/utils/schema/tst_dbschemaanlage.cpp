/*
 * Compares the schema catalogue with what a database really holds after its tables are created.
 * Each of the two tests first creates the tables through a DBDealerBase, lets that go out of scope
 * and then opens a plain Qt connection. The reader for that database fills a LiveTabelle per
 * table, and vergleichen holds it against the catalogue, with an Erwartung supplying the rules
 * that differ between SQLite and PostgreSQL. The differences are collected over all tables and
 * reported together by berichten at the end.
 */
#include "tests/utils/db/dbtesthilfe.h"
#include "utils/db/dbschema.h"

#include <QtTest>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

// Creates every table of the schema catalogue through the database layer, on
// SQLite and on the PostgreSQL test server, and reads the live schema back
// through a connection of its own: columns, primary keys and indexes, partial
// ones with their conditions.
class TestDBSchemaAnlage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sqliteCreatesEveryTable();
    void postgresCreatesEveryTable();

private:
    // Holds the SQLite file; Qt deletes the folder with its contents when the test object is
    // destroyed.
    QTemporaryDir m_ordner;
};

namespace {

// Both tests register their checking connection under this name, one after the other, so each
// removes it before it reports.
const QString pruefName = QStringLiteral("schemapruefung");

QStringList katalogTabellenNamen()
{
    // The order matters as well as the content: the result is compared with getTabellen() as a
    // list, so both must be sorted without regard to case.
    QStringList namen = DBSchema::getTabellenNamen(DBSchema::getTabellenIds());
    std::sort(namen.begin(), namen.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return namen;
}

// Tells sqliteErwartung whether the key of a table is its id column or the catalogue's primary
// key.
bool hatIdSpalte(int tabellenId)
{
    for (const DBSpalte *spalte : DBSchema::getSpaltenOfTabelle(tabellenId)) {
        if (spalte->typ == DBSpaltenTyp::Id)
            return true;
    }
    return false;
}

// Runs a statement on the checking connection; a failure is a test failure.
QSqlQuery abfrage(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // A failed statement leaves a warning and a query without rows, so the reading loops of the
    // callers end at once.
    if (!q.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

// A table as the database describes it.
struct LiveSpalte
{
    QString name;
    // Spelled as the database reports it; liveTyp builds the matching text from the catalogue.
    QString typ;
    bool nullable = false;
    QVariant vorgabe; // null: no default clause
};

struct LiveIndex
{
    // In index order, which is part of the comparison.
    QStringList spalten;
    // Runs parallel to spalten. On SQLite it stays empty, so vergleichen skips the check of
    // operator classes.
    QStringList operatorKlassen; // PostgreSQL only
    bool unique = false;
    // Empty for an index over all rows. PostgreSQL gives the predicate text, while the SQLite
    // reader only marks that there is one.
    QString bedingung;
};

struct LiveTabelle
{
    QList<LiveSpalte> spalten;
    // Column names in key order, which need not be the column order of the table.
    QStringList schluessel;
    // Keyed by index name. The indexes behind primary keys are not entered here.
    QMap<QString, LiveIndex> indexe;
};

// What a driver makes of the catalogue.
struct Erwartung
{
    // These four functions hold what differs between the databases, so vergleichen can stay the
    // same for both.
    std::function<QString(const DBSpalte *)> typ;
    std::function<bool(const DBSpalte *, const QVariant &)> vorgabePasst;
    std::function<QStringList(const DBTabelle *)> schluessel;
    std::function<QString(const DBTabelle *, const DBIndex &)> bedingung;
};

// Returns one message per difference and does not stop at the first. Columns are compared by
// position, indexes by name, and the index check runs both ways so that missing and surplus
// indexes are both found.
QStringList vergleichen(const DBTabelle *tabelle, const LiveTabelle &live, const Erwartung &erwartung)
{
    QStringList fehler;
    const QString name = tabelle->name;
    auto melden = [&](const QString &was) { fehler.append(name + QStringLiteral(": ") + was); };

    const QList<const DBSpalte *> spalten = DBSchema::getSpaltenOfTabelle(tabelle->id);
    if (live.spalten.size() != spalten.size())
        melden(QStringLiteral("%1 columns instead of %2").arg(live.spalten.size()).arg(spalten.size()));
    // Stops at the shorter list, as the differing count is already reported. One missing column
    // shifts those after it: with a, b, c in the catalogue and a, c in the database, c is reported
    // in place of b.
    for (int i = 0; i < spalten.size() && i < live.spalten.size(); ++i) {
        const DBSpalte *s = spalten.at(i);
        const LiveSpalte &l = live.spalten.at(i);
        if (l.name != s->name)
            melden(QStringLiteral("column %1 instead of %2").arg(l.name, s->name));
        if (l.typ != erwartung.typ(s))
            melden(QStringLiteral("%1 has type %2").arg(l.name, l.typ));
        if (l.nullable != s->nullable)
            melden(QStringLiteral("%1 has the wrong NOT NULL").arg(l.name));
        if (!erwartung.vorgabePasst(s, l.vorgabe))
            melden(QStringLiteral("%1 has the default %2").arg(l.name, l.vorgabe.toString()));
    }

    if (live.schluessel != erwartung.schluessel(tabelle))
        melden(QStringLiteral("key ") + live.schluessel.join(QLatin1Char(',')));

    // Gathers the names the catalogue accounts for; the last loop uses them to find indexes that
    // nobody asked for.
    QSet<QString> erwarteteNamen;
    for (const DBIndex &index : tabelle->indexe) {
        const QStringList indexSpalten = index.getSpaltenNamen(false);
        const QString indexName = DBDealerBase::getIndexName(name, indexSpalten);
        erwarteteNamen.insert(indexName);
        if (!live.indexe.contains(indexName)) {
            melden(QStringLiteral("index %1 missing").arg(indexName));
            // Without this, value() would return a default LiveIndex and add misleading messages
            // about its columns and uniqueness.
            continue;
        }
        const LiveIndex &l = live.indexe.value(indexName);
        if (l.spalten != indexSpalten)
            melden(QStringLiteral("index %1 on %2").arg(indexName, l.spalten.join(QLatin1Char(','))));
        if (l.unique != index.isUnique())
            melden(QStringLiteral("index %1 has the wrong uniqueness").arg(indexName));
        // The second bound covers SQLite, where there are no operator classes and the loop does
        // not run.
        for (int i = 0; i < index.spaltenIds.size() && i < l.operatorKlassen.size(); ++i) {
            const int typ = DBSchema::getSpalte(index.spaltenIds.at(i))->typ;
            QString pattern;
            // The pattern class depends on the column type. A column of any other type expects
            // none, even in an index with patternOps set.
            if (index.patternOps && typ == DBSpaltenTyp::Text)
                pattern = QStringLiteral("text_pattern_ops");
            else if (index.patternOps && typ == DBSpaltenTyp::VarChar)
                pattern = QStringLiteral("varchar_pattern_ops");
            const QString klasse = l.operatorKlassen.at(i);
            // Checks both directions: an expected pattern class must match exactly, and where none
            // is expected any class passes unless it ends in _pattern_ops. An integer column with
            // int4_ops is therefore fine.
            if (pattern.isEmpty() ? klasse.endsWith(QLatin1String("_pattern_ops")) : klasse != pattern)
                melden(QStringLiteral("index %1 has %2 on %3").arg(indexName, klasse, indexSpalten.at(i)));
        }
        const QString bedingung = erwartung.bedingung(tabelle, index);
        if (l.bedingung != bedingung)
            melden(QStringLiteral("index %1 has the condition \"%2\" instead of \"%3\"")
                       .arg(indexName, l.bedingung, bedingung));
    }
    // The reverse check: the loop above sees only catalogue indexes and would miss an extra one in
    // the database.
    for (auto it = live.indexe.cbegin(); it != live.indexe.cend(); ++it) {
        if (!erwarteteNamen.contains(it.key()))
            melden(QStringLiteral("unexpected index ") + it.key());
    }
    return fehler;
}

// The type of a catalogue column as the driver's table description shows it.
QString liveTyp(const DBSpalte *s, bool postgres)
{
    // SQLite and PostgreSQL form, by type code.
    static const char *const namen[][2] = {
        {"", ""},
        {"INTEGER", "integer"},
        {"INTEGER", "integer"},
        {"SMALLINT", "smallint"},
        {"BIGINT", "bigint"},
        {"TEXT", "citext"},
        {"CHAR(%1)", "character(%1)"},
        {"VARCHAR(%1)", "character varying(%1)"},
        {"DATE", "date"},
        {"DATETIME", "timestamp(0) without time zone"},
        {"TEXT", "tzbool"},
        {"TIME", "time without time zone"},
        {"REAL", "double precision"},
    };
    // The table is indexed directly by type code, with an unused row for 0. Codes outside 1 to 12
    // would read past the usable rows and give an empty text instead. A new type needs a row there
    // and a higher bound here.
    if (s->typ < 1 || s->typ > 12)
        return QString();
    const QString name = QString::fromLatin1(namen[s->typ][postgres ? 1 : 0]);
    // Only the CHAR and VARCHAR forms have a place for the length: a laenge of 40 turns
    // "VARCHAR(%1)" into "VARCHAR(40)". Calling arg() on a text without a marker would make Qt
    // print a warning.
    return name.contains(QLatin1String("%1")) ? name.arg(s->laenge) : name;
}

// ---- SQLite ----------------------------------------------------------------

LiveTabelle sqliteLesen(const QSqlDatabase &db, const QString &name)
{
    LiveTabelle live;
    // Keyed by the position within the primary key, so that values() returns the columns in key
    // order even if the table lists them differently.
    QMap<int, QString> schluessel;
    QSqlQuery info = abfrage(db, QStringLiteral("PRAGMA table_info(%1)").arg(name));
    while (info.next()) {
        LiveSpalte spalte;
        spalte.name = info.value(1).toString();
        spalte.typ = info.value(2).toString();
        spalte.nullable = info.value(3).toInt() == 0;
        spalte.vorgabe = info.value(4);
        live.spalten.append(spalte);
        // The pk value is 0 for a column outside the key and otherwise its position in the key,
        // counted from 1.
        if (info.value(5).toInt() > 0)
            schluessel.insert(info.value(5).toInt(), spalte.name);
    }
    live.schluessel = schluessel.values();

    QSqlQuery liste = abfrage(db, QStringLiteral("PRAGMA index_list(%1)").arg(name));
    while (liste.next()) {
        // Origin "c" marks indexes made by CREATE INDEX. Those SQLite creates itself for keys and
        // UNIQUE constraints are not in the catalogue's index list and would be reported as
        // unexpected.
        if (liste.value(3).toString() != QLatin1String("c"))
            continue;
        LiveIndex index;
        index.unique = liste.value(2).toInt() != 0;
        if (liste.value(4).toInt() != 0)
            index.bedingung = QStringLiteral("partial");
        QSqlQuery spalten = abfrage(db, QStringLiteral("PRAGMA index_info(%1)").arg(liste.value(1).toString()));
        // Sorted by the position within the index, as the column order has to match the catalogue.
        QMap<int, QString> reihe;
        while (spalten.next())
            reihe.insert(spalten.value(0).toInt(), spalten.value(2).toString());
        index.spalten = reihe.values();
        live.indexe.insert(liste.value(1).toString(), index);
    }
    return live;
}

Erwartung sqliteErwartung()
{
    Erwartung erwartung;
    erwartung.typ = [](const DBSpalte *s) { return liveTyp(s, false); };
    // Defaults stand as written, in quotes; nullable columns without one say NULL.
    erwartung.vorgabePasst = [](const DBSpalte *s, const QVariant &live) {
        // A catalogue default of 0 must read back as '0' with its quotes. Id columns are left out,
        // so they fall through to the checks below.
        if (s->typ != DBSpaltenTyp::Id && s->vorgabe.isValid())
            return !live.isNull() && live.toString() == QStringLiteral("'%1'").arg(s->vorgabe.toString());
        if (s->nullable)
            return live.toString() == QLatin1String("NULL");
        return live.isNull();
    };
    // A table with an id column has that column as its key on SQLite.
    erwartung.schluessel = [](const DBTabelle *tabelle) {
        // Relies on the id column being the first of its table: hatIdSpalte finds it anywhere, but
        // the name is taken from the first column.
        const QList<const DBSpalte *> spalten = DBSchema::getSpaltenOfTabelle(tabelle->id);
        if (hatIdSpalte(tabelle->id))
            return QStringList{spalten.first()->name};
        return tabelle->primaerSchluessel.getSpaltenNamen(false);
    };
    // Conditions are left out on SQLite.
    erwartung.bedingung = [](const DBTabelle *, const DBIndex &) { return QString(); };
    return erwartung;
}

// ---- PostgreSQL ------------------------------------------------------------

// The value of a default expression as PostgreSQL stores it: 'abc'::citext,
// '-1'::integer or 0 all stand for their bare value.
QString vorgabeWert(QString ausdruck)
{
    // Matches a cast at the end of the text only, including types of several words or with a
    // length, such as ::character varying(20) or ::timestamp(0) without time zone.
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+(\\([0-9]+\\))?[a-z ]*$"));
    // Casts and brackets can be nested, so both are stripped until nothing changes. From
    // ('-1'::integer)::smallint the first round leaves '-1'::integer, the second '-1', and the
    // third changes nothing; the quotes then come off below, which gives -1.
    for (;;) {
        const QString vorher = ausdruck;
        ausdruck.remove(cast);
        if (ausdruck.startsWith(QLatin1Char('(')) && ausdruck.endsWith(QLatin1Char(')')))
            ausdruck = ausdruck.mid(1, ausdruck.size() - 2);
        if (ausdruck == vorher)
            break;
    }
    // The length check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (ausdruck.size() >= 2 && ausdruck.startsWith(QLatin1Char('\'')) && ausdruck.endsWith(QLatin1Char('\'')))
        ausdruck = ausdruck.mid(1, ausdruck.size() - 2);
    return ausdruck;
}

// PostgreSQL's own reading of a condition on the table, got from an index made
// for the purpose, so that the live predicate compares with the catalogue's
// text whatever way the server writes it back.
QString gelesen(const QSqlDatabase &db, const QString &tabelle, const QString &spalte, const QString &bedingung)
{
    // The index name is fixed, so it must be free on entry: creating, reading and dropping belong
    // together, and a leftover index would make the next call fail.
    abfrage(db, QStringLiteral("CREATE INDEX schemapruefung_referenz ON %1 (%2) WHERE %3").arg(tabelle, spalte, bedingung));
    QSqlQuery q = abfrage(db, QStringLiteral("SELECT pg_get_expr(i.indpred, i.indrelid) FROM pg_index i "
                                             "JOIN pg_class c ON c.oid = i.indexrelid "
                                             "WHERE c.relname = 'schemapruefung_referenz'"));
    // If the server gave no answer, the marked text cannot equal the live predicate, so the
    // failure appears as a difference instead of passing unnoticed.
    const QString text = q.next() ? q.value(0).toString() : QStringLiteral("unreadable: ") + bedingung;
    abfrage(db, QStringLiteral("DROP INDEX schemapruefung_referenz"));
    return text;
}

LiveTabelle postgresLesen(const QSqlDatabase &db, const QString &name)
{
    LiveTabelle live;
    // The name inside the literal is not quoted, so the cast folds it to lower case as PostgreSQL
    // does in any statement.
    const QString relation = QStringLiteral("'public.%1'::regclass").arg(name);
    // System columns have numbers below 1 and dropped columns keep their row, so both are filtered
    // out. The outer join keeps columns without a default, whose expression is then null. Sorting
    // by attnum gives the definition order that vergleichen relies on.
    QSqlQuery info = abfrage(db, QStringLiteral("SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), "
                                                "a.attnotnull, pg_catalog.pg_get_expr(d.adbin, d.adrelid) "
                                                "FROM pg_catalog.pg_attribute a LEFT JOIN pg_catalog.pg_attrdef d "
                                                "ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                                                "WHERE a.attrelid = %1 AND a.attnum > 0 AND NOT a.attisdropped "
                                                "ORDER BY a.attnum")
                                     .arg(relation));
    while (info.next()) {
        LiveSpalte spalte;
        spalte.name = info.value(0).toString();
        spalte.typ = info.value(1).toString();
        spalte.nullable = !info.value(2).toBool();
        spalte.vorgabe = info.value(3);
        live.spalten.append(spalte);
    }

    // Returns one row per index column. unnest walks the column numbers and operator classes in
    // step, and the ordinality nr keeps their order within the index.
    QSqlQuery indexe = abfrage(
        db, QStringLiteral("SELECT c.relname, i.indisprimary, i.indisunique, pg_catalog.pg_get_expr(i.indpred, i.indrelid), "
                           "a.attname, o.opcname FROM pg_catalog.pg_index i "
                           "JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid "
                           "CROSS JOIN LATERAL unnest(i.indkey::int2[], i.indclass::oid[]) WITH ORDINALITY "
                           "AS k(attnum, opclass, nr) "
                           "JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                           "JOIN pg_catalog.pg_opclass o ON o.oid = k.opclass "
                           "WHERE i.indrelid = %1 ORDER BY c.relname, k.nr")
                .arg(relation));
    while (indexe.next()) {
        // The rows of the primary key's index supply the key columns, already in key order, and
        // are kept out of the index map.
        if (indexe.value(1).toBool()) {
            live.schluessel.append(indexe.value(4).toString());
            continue;
        }
        // The first row of an index creates its entry and later rows append to it. Uniqueness and
        // condition repeat on each row, so setting them again changes nothing. A null predicate
        // becomes an empty text.
        LiveIndex &index = live.indexe[indexe.value(0).toString()];
        index.unique = indexe.value(2).toBool();
        index.bedingung = indexe.value(3).toString();
        index.spalten.append(indexe.value(4).toString());
        index.operatorKlassen.append(indexe.value(5).toString());
    }
    return live;
}

Erwartung postgresErwartung(const QSqlDatabase &db)
{
    Erwartung erwartung;
    erwartung.typ = [](const DBSpalte *s) { return liveTyp(s, true); };
    erwartung.vorgabePasst = [](const DBSpalte *s, const QVariant &live) {
        const QString text = live.toString();
        // An id column draws its value from a sequence, so only the start of the expression is
        // compared, not the name of the sequence.
        if (s->typ == DBSpaltenTyp::Id)
            return text.startsWith(QLatin1String("nextval("));
        if (s->vorgabe.isValid())
            return !live.isNull() && vorgabeWert(text) == s->vorgabe.toString();
        // An explicit null default can be stored with a cast, such as NULL::citext, so the start
        // of the text decides.
        return live.isNull() || text.startsWith(QLatin1String("NULL"));
    };
    erwartung.schluessel = [](const DBTabelle *tabelle) { return tabelle->primaerSchluessel.getSpaltenNamen(false); };
    // The copy of db keeps the connection in use for as long as this object lives, so it must be
    // gone before removeDatabase is called.
    erwartung.bedingung = [db](const DBTabelle *tabelle, const DBIndex &index) {
        if (index.bedingung.isEmpty())
            return QString();
        // Any column would do for the reference index, as only its condition is read back; the
        // first one certainly exists on the table.
        return gelesen(db, tabelle->name, index.getSpaltenNamen(false).first(), index.bedingung);
    };
    return erwartung;
}

// Every difference on a line of its own: the test's failure message is cut short.
void berichten(const QStringList &fehler)
{
    for (const QString &zeile : fehler)
        qWarning().noquote() << zeile;
    // A failing QVERIFY2 returns only from this function, not from the test that called it, so the
    // call belongs at the end of a test. value(0) gives an empty text for an empty list, where
    // first() would not be allowed.
    QVERIFY2(fehler.isEmpty(), qPrintable(QStringLiteral("%1 differences, the first: %2").arg(fehler.size()).arg(fehler.value(0))));
}

} // namespace

void TestDBSchemaAnlage::initTestCase()
{
    // If this fails, Qt Test runs none of the test functions, so they can rely on the folder.
    QVERIFY(m_ordner.isValid());
    DBTestHilfe::postgresVorbereiten();
}

void TestDBSchemaAnlage::cleanupTestCase()
{
    DBTestHilfe::postgresAufraeumen();
}

void TestDBSchemaAnlage::sqliteCreatesEveryTable()
{
    const QString datei = m_ordner.filePath(QStringLiteral("katalog.db"));
    {
        // The inner block ends the dealer before the checking connection opens the same file.
        DBDealerBase dealer(DBPool::SQLiteVerbindung, datei);
        QVERIFY(dealer.isOpen());
        QCOMPARE(dealer.getDriver(), DBPool::DriverSQLite);
        for (int tabellenId : DBSchema::getTabellenIds())
            QVERIFY2(dealer.createTabelle(tabellenId), qPrintable(DBSchema::getTabellenName(tabellenId)));
        QCOMPARE(dealer.getTabellen(), katalogTabellenNamen());
        // Every table exists now, so checking creates nothing more.
        QVERIFY(dealer.checkTabelle(132));
    }

    QStringList fehler;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), pruefName);
        db.setDatabaseName(datei);
        QVERIFY(db.open());
        const Erwartung erwartung = sqliteErwartung();
        // Differences are added up over all tables, so one run shows every deviation and not just
        // the first table's.
        for (const DBTabelle *tabelle : DBSchema::getTabellen())
            fehler += vergleichen(tabelle, sqliteLesen(db, tabelle->name), erwartung);
        db.close();
    }
    // Has to follow the inner block: while db or a query still refers to the connection, Qt warns
    // that it is in use and the queries stop working.
    QSqlDatabase::removeDatabase(pruefName);
    berichten(fehler);
}

void TestDBSchemaAnlage::postgresCreatesEveryTable()
{
    DB_POSTGRES_ERFORDERLICH();
    {
        DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
        QVERIFY(dealer.isOpen());
        QCOMPARE(dealer.getDriver(), DBPool::DriverPostgreSQL);
        for (int tabellenId : DBSchema::getTabellenIds())
            QVERIFY2(dealer.createTabelle(tabellenId), qPrintable(DBSchema::getTabellenName(tabellenId)));
        QCOMPARE(dealer.getTabellen(), katalogTabellenNamen());
        QVERIFY(dealer.checkTabelle(139));
    }

    QStringList fehler;
    {
        const TestEnv::PostgresServer server = TestEnv::postgres();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), pruefName);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        // Must be the database the dealer has written to, otherwise the tables would not be found
        // here.
        db.setDatabaseName(DBTestHilfe::postgresZustand().datenbank);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        const Erwartung erwartung = postgresErwartung(db);
        // postgresLesen has finished before vergleichen starts, so the reference index that
        // gelesen creates for a moment is not in the list it is checked against. It is dropped
        // again before the next table is read.
        for (const DBTabelle *tabelle : DBSchema::getTabellen())
            fehler += vergleichen(tabelle, postgresLesen(db, tabelle->name), erwartung);
        db.close();
    }
    // By now both db and the copy held by erwartung are gone, as the inner block has ended.
    QSqlDatabase::removeDatabase(pruefName);
    berichten(fehler);
}

QTEST_GUILESS_MAIN(TestDBSchemaAnlage)
#include "tst_dbschemaanlage.moc"
