#include "tests/utils/db/dbtesthilfe.h"
#include "utils/db/dbschema.h"

#include <QtTest>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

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
    QTemporaryDir m_ordner;
};

namespace {

const QString pruefName = QStringLiteral("schemapruefung");

QStringList katalogTabellenNamen()
{
    QStringList namen = DBSchema::getTabellenNamen(DBSchema::getTabellenIds());
    std::sort(namen.begin(), namen.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return namen;
}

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
    if (!q.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

struct LiveIndex
{
    QStringList spalten;
    QStringList operatorKlassen; // PostgreSQL only
    bool unique = false;
    QString bedingung;
};

// ---- SQLite ----------------------------------------------------------------

QString sqliteTyp(const DBSpalte *s)
{
    switch (s->typ) {
    case DBSpaltenTyp::Id:
    case DBSpaltenTyp::Integer:
        return QStringLiteral("INTEGER");
    case DBSpaltenTyp::SmallInt:
        return QStringLiteral("SMALLINT");
    case DBSpaltenTyp::BigInt:
        return QStringLiteral("BIGINT");
    case DBSpaltenTyp::Text:
    case DBSpaltenTyp::TzBool:
        return QStringLiteral("TEXT");
    case DBSpaltenTyp::Char:
        return QStringLiteral("CHAR(%1)").arg(s->laenge);
    case DBSpaltenTyp::VarChar:
        return QStringLiteral("VARCHAR(%1)").arg(s->laenge);
    case DBSpaltenTyp::Date:
        return QStringLiteral("DATE");
    case DBSpaltenTyp::Timestamp:
        return QStringLiteral("DATETIME");
    case DBSpaltenTyp::Time:
        return QStringLiteral("TIME");
    case DBSpaltenTyp::Double:
        return QStringLiteral("REAL");
    }
    return QString();
}

QStringList sqlitePruefen(const QSqlDatabase &db, const DBTabelle *tabelle)
{
    QStringList fehler;
    const QString name = tabelle->name;
    auto melden = [&](const QString &was) { fehler.append(name + QStringLiteral(": ") + was); };

    // Columns and primary key.
    const QList<const DBSpalte *> spalten = DBSchema::getSpaltenOfTabelle(tabelle->id);
    QSqlQuery info = abfrage(db, QStringLiteral("PRAGMA table_info(%1)").arg(name));
    QMap<int, QString> schluessel;
    int n = 0;
    while (info.next()) {
        if (n >= spalten.size()) {
            melden(QStringLiteral("extra column ") + info.value(1).toString());
            break;
        }
        const DBSpalte *s = spalten.at(n++);
        const QString spalte = info.value(1).toString();
        if (spalte != s->name)
            melden(QStringLiteral("column %1 instead of %2").arg(spalte, s->name));
        if (info.value(2).toString() != sqliteTyp(s))
            melden(QStringLiteral("%1 has type %2").arg(spalte, info.value(2).toString()));
        if ((info.value(3).toInt() != 0) == s->nullable)
            melden(QStringLiteral("%1 has the wrong NOT NULL").arg(spalte));
        const QVariant vorgabe = info.value(4);
        QVariant erwartet;
        if (s->typ != DBSpaltenTyp::Id && s->vorgabe.isValid())
            erwartet = QStringLiteral("'%1'").arg(s->vorgabe.toString());
        else if (s->nullable)
            erwartet = QStringLiteral("NULL");
        if (vorgabe.isNull() != erwartet.isNull() || vorgabe.toString() != erwartet.toString())
            melden(QStringLiteral("%1 has the default %2").arg(spalte, vorgabe.toString()));
        if (info.value(5).toInt() > 0)
            schluessel.insert(info.value(5).toInt(), spalte);
    }
    if (n != spalten.size())
        melden(QStringLiteral("%1 columns instead of %2").arg(n).arg(spalten.size()));

    // A table with an id column has that column as its key on SQLite.
    QStringList erwarteterSchluessel = tabelle->primaerSchluessel.getSpaltenNamen(false);
    if (hatIdSpalte(tabelle->id))
        erwarteterSchluessel = QStringList{spalten.first()->name};
    if (schluessel.values() != erwarteterSchluessel)
        melden(QStringLiteral("key ") + schluessel.values().join(QLatin1Char(',')));

    // Indexes: conditions are left out on SQLite.
    QMap<QString, LiveIndex> live;
    QSqlQuery liste = abfrage(db, QStringLiteral("PRAGMA index_list(%1)").arg(name));
    while (liste.next()) {
        if (liste.value(3).toString() != QLatin1String("c"))
            continue;
        LiveIndex index;
        index.unique = liste.value(2).toInt() != 0;
        if (liste.value(4).toInt() != 0)
            index.bedingung = QStringLiteral("partial");
        QSqlQuery spaltenAbfrage = abfrage(db, QStringLiteral("PRAGMA index_info(%1)").arg(liste.value(1).toString()));
        QMap<int, QString> reihe;
        while (spaltenAbfrage.next())
            reihe.insert(spaltenAbfrage.value(0).toInt(), spaltenAbfrage.value(2).toString());
        index.spalten = reihe.values();
        live.insert(liste.value(1).toString(), index);
    }
    QSet<QString> erwarteteNamen;
    for (const DBIndex &index : tabelle->indexe) {
        const QStringList indexSpalten = index.getSpaltenNamen(false);
        const QString indexName = DBDealerBase::getIndexName(name, indexSpalten);
        erwarteteNamen.insert(indexName);
        if (!live.contains(indexName)) {
            melden(QStringLiteral("index %1 missing").arg(indexName));
            continue;
        }
        const LiveIndex &l = live.value(indexName);
        if (l.spalten != indexSpalten)
            melden(QStringLiteral("index %1 on %2").arg(indexName, l.spalten.join(QLatin1Char(','))));
        if (l.unique != index.isUnique())
            melden(QStringLiteral("index %1 has the wrong uniqueness").arg(indexName));
        if (!l.bedingung.isEmpty())
            melden(QStringLiteral("index %1 is partial").arg(indexName));
    }
    for (const QString &liveName : live.keys()) {
        if (!erwarteteNamen.contains(liveName))
            melden(QStringLiteral("unexpected index ") + liveName);
    }
    return fehler;
}

// ---- PostgreSQL ------------------------------------------------------------

QString postgresTyp(const DBSpalte *s)
{
    switch (s->typ) {
    case DBSpaltenTyp::Id:
    case DBSpaltenTyp::Integer:
        return QStringLiteral("integer");
    case DBSpaltenTyp::SmallInt:
        return QStringLiteral("smallint");
    case DBSpaltenTyp::BigInt:
        return QStringLiteral("bigint");
    case DBSpaltenTyp::Text:
        return QStringLiteral("citext");
    case DBSpaltenTyp::Char:
        return QStringLiteral("character(%1)").arg(s->laenge);
    case DBSpaltenTyp::VarChar:
        return QStringLiteral("character varying(%1)").arg(s->laenge);
    case DBSpaltenTyp::Date:
        return QStringLiteral("date");
    case DBSpaltenTyp::Timestamp:
        return QStringLiteral("timestamp(0) without time zone");
    case DBSpaltenTyp::TzBool:
        return QStringLiteral("tzbool");
    case DBSpaltenTyp::Time:
        return QStringLiteral("time without time zone");
    case DBSpaltenTyp::Double:
        return QStringLiteral("double precision");
    }
    return QString();
}

// The value of a default expression as PostgreSQL stores it: 'abc'::citext,
// '-1'::integer or 0 all stand for their bare value.
QString vorgabeWert(QString ausdruck)
{
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+(\\([0-9]+\\))?[a-z ]*$"));
    for (;;) {
        const QString vorher = ausdruck;
        ausdruck.remove(cast);
        if (ausdruck.startsWith(QLatin1Char('(')) && ausdruck.endsWith(QLatin1Char(')')))
            ausdruck = ausdruck.mid(1, ausdruck.size() - 2);
        if (ausdruck == vorher)
            break;
    }
    if (ausdruck.size() >= 2 && ausdruck.startsWith(QLatin1Char('\'')) && ausdruck.endsWith(QLatin1Char('\'')))
        ausdruck = ausdruck.mid(1, ausdruck.size() - 2);
    return ausdruck;
}

// PostgreSQL's own reading of a condition on the table, got from an index made
// for the purpose, so that the live predicate compares with the catalogue's
// text whatever way the server writes it back.
QString gelesen(const QSqlDatabase &db, const QString &tabelle, const QString &spalte, const QString &bedingung)
{
    abfrage(db, QStringLiteral("CREATE INDEX schemapruefung_referenz ON %1 (%2) WHERE %3").arg(tabelle, spalte, bedingung));
    QSqlQuery q = abfrage(db, QStringLiteral("SELECT pg_get_expr(i.indpred, i.indrelid) FROM pg_index i "
                                             "JOIN pg_class c ON c.oid = i.indexrelid "
                                             "WHERE c.relname = 'schemapruefung_referenz'"));
    const QString text = q.next() ? q.value(0).toString() : QString();
    abfrage(db, QStringLiteral("DROP INDEX schemapruefung_referenz"));
    return text;
}

QStringList postgresPruefen(const QSqlDatabase &db, const DBTabelle *tabelle)
{
    QStringList fehler;
    const QString name = tabelle->name;
    auto melden = [&](const QString &was) { fehler.append(name + QStringLiteral(": ") + was); };
    const QString relation = QStringLiteral("'public.%1'::regclass").arg(name);

    // Columns.
    const QList<const DBSpalte *> spalten = DBSchema::getSpaltenOfTabelle(tabelle->id);
    QSqlQuery info = abfrage(db, QStringLiteral("SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), "
                                                "a.attnotnull, pg_catalog.pg_get_expr(d.adbin, d.adrelid) "
                                                "FROM pg_catalog.pg_attribute a LEFT JOIN pg_catalog.pg_attrdef d "
                                                "ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                                                "WHERE a.attrelid = %1 AND a.attnum > 0 AND NOT a.attisdropped "
                                                "ORDER BY a.attnum")
                                     .arg(relation));
    int n = 0;
    while (info.next()) {
        if (n >= spalten.size()) {
            melden(QStringLiteral("extra column ") + info.value(0).toString());
            break;
        }
        const DBSpalte *s = spalten.at(n++);
        const QString spalte = info.value(0).toString();
        if (spalte != s->name)
            melden(QStringLiteral("column %1 instead of %2").arg(spalte, s->name));
        if (info.value(1).toString() != postgresTyp(s))
            melden(QStringLiteral("%1 has type %2").arg(spalte, info.value(1).toString()));
        if (info.value(2).toBool() == s->nullable)
            melden(QStringLiteral("%1 has the wrong NOT NULL").arg(spalte));
        const QString vorgabe = info.value(3).toString();
        if (s->typ == DBSpaltenTyp::Id) {
            if (!vorgabe.startsWith(QLatin1String("nextval(")))
                melden(QStringLiteral("%1 is not numbered by a sequence").arg(spalte));
        } else if (s->vorgabe.isValid()) {
            if (info.value(3).isNull() || vorgabeWert(vorgabe) != s->vorgabe.toString())
                melden(QStringLiteral("%1 has the default %2").arg(spalte, vorgabe));
        } else if (!info.value(3).isNull() && !vorgabe.startsWith(QLatin1String("NULL"))) {
            melden(QStringLiteral("%1 has the default %2").arg(spalte, vorgabe));
        }
    }
    if (n != spalten.size())
        melden(QStringLiteral("%1 columns instead of %2").arg(n).arg(spalten.size()));

    // Every index with its columns, operator classes, uniqueness and condition.
    QSqlQuery indexAbfrage = abfrage(
        db, QStringLiteral("SELECT c.relname, i.indisprimary, i.indisunique, pg_catalog.pg_get_expr(i.indpred, i.indrelid), "
                           "a.attname, o.opcname FROM pg_catalog.pg_index i "
                           "JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid "
                           "CROSS JOIN LATERAL unnest(i.indkey::int2[], i.indclass::oid[]) WITH ORDINALITY "
                           "AS k(attnum, opclass, nr) "
                           "JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                           "JOIN pg_catalog.pg_opclass o ON o.oid = k.opclass "
                           "WHERE i.indrelid = %1 ORDER BY c.relname, k.nr")
                .arg(relation));
    QMap<QString, LiveIndex> live;
    QStringList schluessel;
    while (indexAbfrage.next()) {
        if (indexAbfrage.value(1).toBool()) {
            schluessel.append(indexAbfrage.value(4).toString());
            continue;
        }
        LiveIndex &index = live[indexAbfrage.value(0).toString()];
        index.unique = indexAbfrage.value(2).toBool();
        index.bedingung = indexAbfrage.value(3).toString();
        index.spalten.append(indexAbfrage.value(4).toString());
        index.operatorKlassen.append(indexAbfrage.value(5).toString());
    }
    if (schluessel != tabelle->primaerSchluessel.getSpaltenNamen(false))
        melden(QStringLiteral("key ") + schluessel.join(QLatin1Char(',')));

    QSet<QString> erwarteteNamen;
    for (const DBIndex &index : tabelle->indexe) {
        const QStringList indexSpalten = index.getSpaltenNamen(false);
        const QString indexName = DBDealerBase::getIndexName(name, indexSpalten);
        erwarteteNamen.insert(indexName);
        if (!live.contains(indexName)) {
            melden(QStringLiteral("index %1 missing").arg(indexName));
            continue;
        }
        const LiveIndex &l = live.value(indexName);
        if (l.spalten != indexSpalten)
            melden(QStringLiteral("index %1 on %2").arg(indexName, l.spalten.join(QLatin1Char(','))));
        if (l.unique != index.isUnique())
            melden(QStringLiteral("index %1 has the wrong uniqueness").arg(indexName));
        for (int i = 0; i < index.spaltenIds.size() && i < l.operatorKlassen.size(); ++i) {
            const int typ = DBSchema::getSpalte(index.spaltenIds.at(i))->typ;
            QString erwartet;
            if (index.patternOps && typ == DBSpaltenTyp::Text)
                erwartet = QStringLiteral("text_pattern_ops");
            else if (index.patternOps && typ == DBSpaltenTyp::VarChar)
                erwartet = QStringLiteral("varchar_pattern_ops");
            const QString klasse = l.operatorKlassen.at(i);
            if (erwartet.isEmpty() ? klasse.endsWith(QLatin1String("_pattern_ops")) : klasse != erwartet)
                melden(QStringLiteral("index %1 has %2 on %3").arg(indexName, klasse, indexSpalten.at(i)));
        }
        const QString bedingung = index.bedingung.isEmpty()
                                      ? QString()
                                      : gelesen(db, name, indexSpalten.first(), index.bedingung);
        if (l.bedingung != bedingung)
            melden(QStringLiteral("index %1 has the condition \"%2\" instead of \"%3\"")
                       .arg(indexName, l.bedingung, bedingung));
        if (!index.bedingung.isEmpty() && bedingung.isEmpty())
            melden(QStringLiteral("condition of %1 unreadable").arg(indexName));
    }
    for (const QString &liveName : live.keys()) {
        if (!erwarteteNamen.contains(liveName))
            melden(QStringLiteral("unexpected index ") + liveName);
    }
    return fehler;
}

// Every difference on a line of its own: the test's failure message is cut short.
void berichten(const QStringList &fehler)
{
    for (const QString &zeile : fehler)
        qWarning().noquote() << zeile;
    QVERIFY2(fehler.isEmpty(), qPrintable(QStringLiteral("%1 differences, the first: %2").arg(fehler.size()).arg(fehler.value(0))));
}

} // namespace

void TestDBSchemaAnlage::initTestCase()
{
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
        for (const DBTabelle *tabelle : DBSchema::getTabellen())
            fehler += sqlitePruefen(db, tabelle);
        db.close();
    }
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
        db.setDatabaseName(DBTestHilfe::postgresZustand().datenbank);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        for (const DBTabelle *tabelle : DBSchema::getTabellen())
            fehler += postgresPruefen(db, tabelle);
        db.close();
    }
    QSqlDatabase::removeDatabase(pruefName);
    berichten(fehler);
}

QTEST_GUILESS_MAIN(TestDBSchemaAnlage)
#include "tst_dbschemaanlage.moc"
