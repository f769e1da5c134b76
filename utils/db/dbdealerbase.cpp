/*
 * Builds SQL text for PostgreSQL and SQLite and runs it on one pooled connection, taken in the
 * constructor and given back in the destructor. Value pairs carry column names with finished SQL
 * literals, and the generate methods turn them into statements; variants that take table ids first
 * add the Mandant condition or default values from the schema. exec splits a text into statements,
 * runs them and records changes to watched tables. Rows are read with next and value from the
 * shared query object m_abfrage, so a further statement on it, including one from a schema reader,
 * ends the result before it.
 */
#include "utils/db/dbdealerbase.h"

#include "utils/db/dbinfo.h"
#include "utils/db/dbschema.h"
#include "utils/db/dbtransaktion.h"
#include "utils/tzeingabemuster.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tztexts.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVersionNumber>

namespace {

using Tz::signatur;

// Lists of names, values and numbers are written without blanks.
QString verbinde(const QStringList &liste)
{
    return Tz::joinStringList(liste, false);
}

// An empty list gives an empty text, which the builders take as "no condition". The entries are
// not bracketed here, so one that contains OR needs its own brackets: "a=1 OR b=2" joined with
// "c=3" reads as a=1 OR (b=2 AND c=3).
QString verbindeUnd(const QStringList &bedingungen)
{
    return bedingungen.join(QStringLiteral(" AND "));
}

// The condition of DELETE and UPDATE: "WHERE " in front unless it is there.
QString whereTeil(const QString &bedingung)
{
    const QString text = bedingung.trimmed();
    // An empty condition stays empty, and the DELETE or UPDATE then covers every row of the table.
    if (text.isEmpty() || text.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("WHERE ") + text;
}

// The text of a column default for ADD and ALTER: flags are normalised to the
// stored texts "T" and "F".
QString vorgabeText(int typ, const QVariant &vorgabe)
{
    const QString text = vorgabe.toString();
    if (typ == DBSpaltenTyp::TzBool)
        return Tz::boolToString(Tz::stringToBool(text));
    return text;
}

// A text for use inside apostrophes: NUL characters removed and, where the
// driver reads SQL literals, apostrophes doubled.
QString maskiere(const QString &text, bool apostropheDoppeln)
{
    QString ergebnis = text;
    // PostgreSQL texts cannot hold a NUL, and an interface that takes C strings would end the
    // statement at it.
    ergebnis.remove(QChar(0));
    if (apostropheDoppeln)
        ergebnis.replace(QLatin1Char('\''), QStringLiteral("''"));
    return ergebnis;
}

// A default inside apostrophes, escaped so that any text makes a valid literal.
QString vorgabeLiteral(const QString &text)
{
    // The leading blank lets callers append this straight to a column definition. Numbers are
    // quoted as well: DEFAULT '0' is converted to the type of the column by the database.
    return QStringLiteral(" DEFAULT '") + maskiere(text, true) + QLatin1Char('\'');
}

// Finds a keyword as a whole word, from the given position on; -1 when absent.
int findeWort(const QString &text, const QString &wort, int ab)
{
    // The word goes into the pattern unescaped, so it must be plain letters. The boundaries keep
    // SET from being found inside OFFSET or set_id, since an underscore counts as a word
    // character.
    const QRegularExpression ausdruck(QStringLiteral("\\b") + wort + QStringLiteral("\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch treffer = ausdruck.match(text, ab);
    return treffer.hasMatch() ? treffer.capturedStart() : -1;
}

// A default as information_schema reports it, without the cast that
// PostgreSQL adds and without the quotes of a text literal.
QVariant bereinigeVorgabe(const QVariant &gelesen)
{
    const QString text = gelesen.toString();
    // A nextval default belongs to a generated key. It has no fixed value to report, so the result
    // is a null QVariant, the same as for a column without a default.
    if (text.startsWith(QLatin1String("nextval")))
        return QVariant();
    // Quotes come off further down only after a cast was found, so a quoted NULL without a cast
    // has to be handled here.
    if (text == QLatin1String("'NULL'"))
        return QStringLiteral("NULL");

    // The entry "::integer)::smallint" must stand before "::smallint" so that the pair goes in one
    // step. It takes a closing bracket with it: ((-1)::integer)::smallint becomes ((-1), then (-1
    // after the bracket step, and the lone opening bracket is removed after the loop, leaving -1.
    static const QStringList endungen{
        QStringLiteral("::timestamp without time zone"), QStringLiteral("::time without time zone"),
        QStringLiteral("::character varying"), QStringLiteral("::double precision"),
        QStringLiteral("::integer)::smallint"), QStringLiteral("::smallint"), QStringLiteral("::integer"),
        QStringLiteral("::tzbool"), QStringLiteral("::citext"), QStringLiteral("::bpchar")};
    // Newer servers stack the casts (('F'::bpchar)::tzbool for a flag domain):
    // they are taken off one after the other, with the brackets around them.
    QString d = text;
    bool gefunden = false;
    // Each pass takes off one cast or one pair of brackets, so the text shrinks until nothing
    // fits. ('F'::bpchar)::tzbool goes to ('F'::bpchar), to 'F'::bpchar, to 'F', and the quotes
    // are removed after the loop.
    for (;;) {
        bool weiter = false;
        for (const QString &endung : endungen) {
            if (d.endsWith(endung)) {
                d.remove(endung);
                gefunden = weiter = true;
                break;
            }
        }
        // Brackets count as part of a cast only once a cast has been removed; an expression that
        // is bracketed for its own sake and has no known cast stays as it is.
        if (!weiter && gefunden && d.size() >= 2 && d.startsWith(QLatin1Char('(')) && d.endsWith(QLatin1Char(')'))) {
            d = d.mid(1, d.size() - 2);
            weiter = true;
        }
        if (!weiter)
            break;
    }
    if (gefunden) {
        if (d.startsWith(QLatin1Char('(')))
            d.remove(0, 1);
        if (d.endsWith(QLatin1Char(')')))
            d.chop(1);
        if (d.size() >= 2 && d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\''))) {
            d = d.mid(1, d.size() - 2);
            // The inside of a text literal has its apostrophes doubled.
            d.replace(QStringLiteral("''"), QStringLiteral("'"));
        } else {
            if (d.startsWith(QLatin1Char('\'')))
                d.remove(0, 1);
            if (d.endsWith(QLatin1Char('\'')))
                d.chop(1);
        }
        return d;
    }
    // No known cast was found, so the value goes back as it was read, and a null one stays null.
    return gelesen;
}

// Translates the type text of format_type back into a DBSpaltenTyp, the reverse of getSqlTyp.
// laenge must point to an int; it is set to 0 first and gets a value for the two character types
// alone. Id is not among the results, because a SERIAL column is a plain integer in the catalogue;
// getTabellenSpalten recognises it by its sequence.
int typAusPostgresTyp(const QString &typText, int *laenge)
{
    *laenge = 0;
    if (typText == QLatin1String("tzbool"))
        return DBSpaltenTyp::TzBool;
    if (typText == QLatin1String("citext"))
        return DBSpaltenTyp::Text;
    if (typText == QLatin1String("integer"))
        return DBSpaltenTyp::Integer;
    // The opening bracket is part of the test: a character varying without a length limit matches
    // neither form and ends as 0.
    const bool varchar = typText.startsWith(QLatin1String("character varying("));
    if (varchar || typText.startsWith(QLatin1String("character("))) {
        // Reduces the text to its digits, so character varying(40) yields the length 40.
        QString ziffern = typText;
        ziffern.remove(Tz::getRegularExpression(Tz::MusterKeineZiffer));
        *laenge = ziffern.toInt();
        return varchar ? DBSpaltenTyp::VarChar : DBSpaltenTyp::Char;
    }
    if (typText == QLatin1String("smallint"))
        return DBSpaltenTyp::SmallInt;
    if (typText.startsWith(QLatin1String("bigint")))
        return DBSpaltenTyp::BigInt;
    if (typText.startsWith(QLatin1String("double precision")))
        return DBSpaltenTyp::Double;
    if (typText == QLatin1String("date"))
        return DBSpaltenTyp::Date;
    // This has to be asked before "time", because "timestamp without time zone" starts with those
    // letters too.
    if (typText.startsWith(QLatin1String("timestamp")))
        return DBSpaltenTyp::Timestamp;
    if (typText.startsWith(QLatin1String("time")))
        return DBSpaltenTyp::Time;
    // 0 stands for a type that has no DBSpaltenTyp here, for instance numeric.
    return 0;
}

// Splits a text of several statements at the semicolons between them. Quoted
// texts, quoted names, dollar-quoted bodies and comments are skipped, so a
// semicolon inside them does not split; empty statements are dropped.
QStringList teileStatements(const QString &sql)
{
    QStringList statements;
    QString aktuell;
    const int laenge = sql.size();
    int i = 0;
    // Every branch moves i forward, and whatever is skipped is still copied to aktuell, so the
    // statements keep their quoted texts and comments unchanged.
    while (i < laenge) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside is part of the text.
            int ende = i + 1;
            // In 'it''s; ok' the two apostrophes in the middle are stepped over as a pair, so the
            // search goes on to the last one and the semicolon stays inside the text.
            while (ende < laenge) {
                if (sql.at(ende) == c) {
                    if (ende + 1 < laenge && sql.at(ende + 1) == c) {
                        ende += 2;
                        continue;
                    }
                    break;
                }
                ++ende;
            }
            // When the closing quote is absent, ende equals laenge; mid stops at the end of the
            // text and the loop finishes with the rest as one statement.
            aktuell += sql.mid(i, ende + 1 - i);
            i = ende + 1;
        } else if (c == QLatin1Char('$')) {
            static const QRegularExpression marke(QStringLiteral("\\$[A-Za-z_]*\\$"));
            // The match is anchored at i, so that a marker further on is not taken for one that
            // begins here. A dollar sign that opens no marker, as in $1, is copied like any other
            // character.
            const QRegularExpressionMatch treffer = marke.match(sql, i, QRegularExpression::NormalMatch,
                                                                QRegularExpression::AnchoredMatchOption);
            if (!treffer.hasMatch()) {
                aktuell += c;
                ++i;
                continue;
            }
            // The body ends at the same marker that opened it, so a $$ inside $a$ ... $a$ does not
            // close it. Without an end marker the rest of the text belongs to the body.
            const int ende = sql.indexOf(treffer.captured(), i + treffer.capturedLength());
            const int schluss = ende < 0 ? laenge : ende + treffer.capturedLength();
            aktuell += sql.mid(i, schluss - i);
            i = schluss;
        } else if (c == QLatin1Char('-') && sql.midRef(i, 2) == QLatin1String("--")) {
            // The line break itself is left for the next pass, which copies it; without it the
            // comment would swallow the SQL that follows.
            const int ende = sql.indexOf(QLatin1Char('\n'), i);
            const int schluss = ende < 0 ? laenge : ende;
            aktuell += sql.mid(i, schluss - i);
            i = schluss;
        } else if (c == QLatin1Char('/') && sql.midRef(i, 2) == QLatin1String("/*")) {
            const int ende = sql.indexOf(QLatin1String("*/"), i + 2);
            const int schluss = ende < 0 ? laenge : ende + 2;
            aktuell += sql.mid(i, schluss - i);
            i = schluss;
        } else if (c == QLatin1Char(';')) {
            if (!aktuell.trimmed().isEmpty())
                statements.append(aktuell.trimmed());
            aktuell.clear();
            ++i;
        } else {
            aktuell += c;
            ++i;
        }
    }
    // The last statement needs no semicolon: "a; b" and "a; b;" both give two entries.
    if (!aktuell.trimmed().isEmpty())
        statements.append(aktuell.trimmed());
    return statements;
}

} // namespace

// ---------------------------------------------------------------------------
// DBValuePairs

DBDealerBase::DBValuePairs::DBValuePairs(const DBDealerBase *dealer) : m_dealer(dealer) {}

// wert must be finished SQL, quoted where needed, because the builders insert it as it stands.
// Entries keep the order in which they were added, and a column added twice appears twice.
void DBDealerBase::DBValuePairs::anhaengen(int spaltenId, const QString &spaltenName, const QString &wert)
{
    m_eintraege.append(Eintrag{spaltenId, spaltenName, wert});
}

QString DBDealerBase::DBValuePairs::literal(const QString &text, int maxLaenge) const
{
    // The text is cut before it is quoted, so maxLaenge counts characters of the value and a
    // doubled apostrophe cannot be torn apart: "it's" with a limit of 3 becomes 'it'''. A limit of
    // 0 or less means no cut.
    const QString wert = maxLaenge >= 1 ? text.left(maxLaenge) : text;
    if (m_dealer)
        return m_dealer->quoteText(wert);
    // Without a dealer the value is quoted the way both drivers read it.
    return QLatin1Char('\'') + maskiere(wert, true) + QLatin1Char('\'');
}

void DBDealerBase::DBValuePairs::addWert(int spaltenId, const QString &text, int maxLaenge)
{
    anhaengen(spaltenId, DBSchema::getSpaltenName(spaltenId, false), literal(text, maxLaenge));
}

void DBDealerBase::DBValuePairs::addWert(const QString &spaltenName, const QString &text, int maxLaenge)
{
    // Id 0 marks a column known by its name alone. contains compares ids, so addVorgabeWerte does
    // not notice such an entry; values for a sequence or Mandant column have to be added by id
    // when the defaults are to be filled in.
    anhaengen(0, spaltenName, literal(text, maxLaenge));
}

void DBDealerBase::DBValuePairs::addWert(const QString &spaltenName, int zahl)
{
    anhaengen(0, spaltenName, QString::number(zahl));
}

// The expression goes into the statement unquoted, which is what calls such as NOW() need. Text
// that comes from input belongs in addWert, which quotes it.
void DBDealerBase::DBValuePairs::addSqlWert(int spaltenId, const QString &ausdruck)
{
    anhaengen(spaltenId, DBSchema::getSpaltenName(spaltenId, false), ausdruck);
}

bool DBDealerBase::DBValuePairs::contains(int spaltenId) const
{
    for (const Eintrag &eintrag : m_eintraege) {
        if (eintrag.spaltenId == spaltenId)
            return true;
    }
    return false;
}

// Compares names instead of ids, so entries added either way count; the comparison is
// case-sensitive. An empty list gives true, which is why the REPLACE builder rejects an empty key
// before it asks.
bool DBDealerBase::DBValuePairs::containsSpalten(const QStringList &spaltenNamen) const
{
    const QStringList vorhanden = getSpaltenNamen();
    for (const QString &name : spaltenNamen) {
        if (!vorhanden.contains(name))
            return false;
    }
    return true;
}

// Returns the SQL form, so a text value still has its quotes and doubled apostrophes.
QString DBDealerBase::DBValuePairs::getWert(int index) const
{
    if (index < 0 || index >= m_eintraege.size())
        return QStringLiteral("");
    return m_eintraege.at(index).wert;
}

void DBDealerBase::DBValuePairs::clear()
{
    m_eintraege.clear();
}

// Gives the names in the same order as getWerte gives the values; INSERT relies on the two lists
// matching position by position.
QStringList DBDealerBase::DBValuePairs::getSpaltenNamen() const
{
    QStringList namen;
    for (const Eintrag &eintrag : m_eintraege)
        namen.append(eintrag.spaltenName);
    return namen;
}

QStringList DBDealerBase::DBValuePairs::getWerte() const
{
    QStringList werte;
    for (const Eintrag &eintrag : m_eintraege)
        werte.append(eintrag.wert);
    return werte;
}

// ---------------------------------------------------------------------------
// Connection, statements and results

DBDealerBase::DBDealerBase(int verbindungsArt, const QString &datei, int timeout) : m_verbindungsArt(verbindungsArt)
{
    DBPool *pool = DBPool::instance();
    // datei matters for the SQLite and temporary connections, timeout for the thread connection.
    // With another verbindungsArt the dealer stays without a connection, and the methods that run
    // SQL return false or an empty result.
    switch (verbindungsArt) {
    case DBPool::ThreadVerbindung:
        m_verbindung = pool->getConnectionFromThread(QThread::currentThread(), DBPool::Holen, timeout);
        break;
    case DBPool::SQLiteVerbindung:
        m_verbindung = pool->getConnectionSQLite(DBPool::Holen, datei);
        break;
    case DBPool::TempVerbindung:
        m_verbindung = pool->getTempConnection(DBPool::Holen, datei);
        break;
    default:
        break;
    }
    // The query object exists only if the connection was open at this point, so a null m_abfrage
    // tells the other methods that there is nothing to run on.
    if (!m_verbindung.isNull() && m_verbindung->getDatenbank().isOpen())
        m_abfrage.reset(new QSqlQuery(m_verbindung->getDatenbank()));
}

DBDealerBase::~DBDealerBase()
{
    // The query must go before the connection is given back: it holds a result on that connection,
    // which may pass to another user next.
    m_abfrage.reset();
    // Every connection taken is given back, also one that did not open: a
    // temporary connection stays reserved until then.
    if (!m_verbindung.isNull()) {
        // instance(1) may return null, and then there is no pool to give the connection to.
        if (DBPool *pool = DBPool::instance(1))
            pool->gibZurueck(m_verbindung);
    }
    m_verbindung = DBPool::Verbindung();
}

QStringList DBDealerBase::getLastChangeTabellen() const
{
    // An empty list means that no table is watched, and exec then skips schreibeLetzteAenderung.
    return QStringList();
}

int DBDealerBase::getSpaltenVorgabe(int tabellenId) const
{
    // A column with the role MandantMitGemeinsam gets 0 like a table without such a column;
    // getMandantenBedingungen adds the current Mandant for it separately.
    if (DBSchema::getMandantenSpalte(tabellenId).second == DBSpaltenRolle::Mandant)
        return getMandant();
    return 0;
}

int DBDealerBase::getMandant() const
{
    return DBPool::instance()->getMandant();
}

bool DBDealerBase::isOpen() const
{
    const DBPool::Verbindung verbindung = m_verbindung;
    if (verbindung.isNull())
        return false;
    const QSqlDatabase datenbank = verbindung->getDatenbank();
    // A connection whose last attempt to open ended in an error is refused as well.
    return datenbank.isOpen() && !datenbank.isOpenError();
}

DBPool::Driver DBDealerBase::getDriver() const
{
    QString name;
    if (!m_verbindung.isNull())
        name = m_verbindung->getDatenbank().driverName();
    if (name == QLatin1String("QPSQL"))
        return DBPool::DriverPostgreSQL;
    if (name == QLatin1String("QSQLITE"))
        return DBPool::DriverSQLite;
    // A dealer without a connection ends here too, since its driver name is empty, so each such
    // call writes a log entry. The callers answer DriverUnbekannt mostly with an empty text or
    // false.
    Tz::logError(signatur(Q_FUNC_INFO), QStringLiteral("Unbekannter Datenbank-Treiber"));
    return DBPool::DriverUnbekannt;
}

DBPool::Verbindung DBDealerBase::getConnection() const
{
    return m_verbindung;
}

// Runs one statement on the query object it is given, so a caller can use one of its own and leave
// the result in m_abfrage alone. Values are bound by position: the list needs one entry for each
// question mark, in the order of the text.
bool DBDealerBase::ausfuehren(QSqlQuery &abfrage, const QString &sql, const QVariantList &werte)
{
    DBPool *pool = DBPool::instance();
    // The limit leads to a warning in the log; the statement still runs.
    if (pool->hasTooManyConnections())
        Tz::logWarning(QStringLiteral("Anzahl DB-Verbindungen: ") + QString::number(pool->getNumConnections()));

    bool ok;
    if (werte.isEmpty()) {
        ok = abfrage.exec(sql);
    } else {
        ok = abfrage.prepare(sql);
        if (ok) {
            for (const QVariant &wert : werte)
                abfrage.addBindValue(wert);
            ok = abfrage.exec();
        }
    }
    // The log receives the statement with the literals written into it, but not the bound values.
    if (!ok)
        Tz::logError(QStringLiteral("SQL-Fehler"),
                     sql.simplified() + QStringLiteral(" [") + abfrage.lastError().text() + QLatin1Char(']'));
    return ok;
}

void DBDealerBase::setSQLiteSchnellModus()
{
    if (getDriver() != DBPool::DriverSQLite)
        return;
    exec(QStringLiteral("PRAGMA synchronous=OFF"));
    exec(QStringLiteral("PRAGMA count_changes=OFF"));
    exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
}

bool DBDealerBase::exec(const QString &sql)
{
    if (!isOpen() || !m_abfrage)
        return false;

    // Both drivers would run only part of a text of several statements and
    // report the rest as done: each one runs on its own, all of them in one
    // transaction (the REPLACE of older servers is a DELETE and an INSERT).
    const QStringList statements = teileStatements(sql);
    bool ok = true;
    // A single statement goes to the driver as it came and without a transaction of its own.
    // VACUUM depends on that, because neither database runs it inside a transaction.
    if (statements.size() <= 1) {
        ok = ausfuehren(*m_abfrage, sql);
    } else {
        // transaktion lives until the end of this block, so it is finished before the change is
        // recorded below.
        DBTransaktion transaktion(m_verbindung, QString::fromLatin1(Q_FUNC_INFO));
        for (const QString &statement : statements) {
            // The first failure stops the run. As nothing more is executed on m_abfrage,
            // getLetzterFehler still reports this statement's error.
            if (!ausfuehren(*m_abfrage, statement)) {
                transaktion.setRollback();
                ok = false;
                break;
            }
        }
    }
    // The whole text is passed on, and the table name is read from its first statement. For the
    // DELETE and INSERT of a REPLACE that is enough, since both name the same table.
    if (ok && !getLastChangeTabellen().isEmpty())
        schreibeLetzteAenderung(sql);
    return ok;
}

void DBDealerBase::schreibeLetzteAenderung(const QString &sql)
{
    const QStringList geschrieben = getGeschriebeneTabellen(sql);
    if (geschrieben.isEmpty())
        return;
    const QStringList beobachtet = getLastChangeTabellen();
    for (const QString &tabelle : geschrieben) {
        if (!beobachtet.contains(tabelle))
            continue;
        // The entry is written by an object of its own over the thread connection, whichever
        // connection this dealer uses, and m_abfrage is not touched.
        DBInfo info(DBPool::ThreadVerbindung, QString());
        info.setValue(QStringLiteral("last_change_") + tabelle, getSqlJetzt(), true);
    }
}

bool DBDealerBase::next()
{
    // A new result stands before its first row, so this has to succeed once before value can read
    // anything.
    return m_abfrage ? m_abfrage->next() : false;
}

QVariant DBDealerBase::value(int spalte) const
{
    return m_abfrage ? m_abfrage->value(spalte) : QVariant();
}

int DBDealerBase::execInt(const QString &sql, int vorgabe)
{
    // vorgabe covers a failed statement and a result without rows, but not a NULL: MAX over an
    // empty table returns one row holding NULL, and toInt makes that 0.
    if (!exec(sql) || !next())
        return vorgabe;
    return value(0).toInt();
}

// Returns the text without surrounding quotes, for callers that place it inside apostrophes
// themselves. The wildcards % and _ are left alone, so in a LIKE pattern they keep their meaning.
QString DBDealerBase::escapeText(const QString &text) const
{
    const DBPool::Driver driver = getDriver();
    return maskiere(text, driver == DBPool::DriverPostgreSQL || driver == DBPool::DriverSQLite);
}

QString DBDealerBase::quoteText(const QString &text) const
{
    return QLatin1Char('\'') + escapeText(text) + QLatin1Char('\'');
}

bool DBDealerBase::vacuum(const QString &tabelle, bool voll)
{
    switch (getDriver()) {
    case DBPool::DriverPostgreSQL:
        // FULL rewrites the table and locks it exclusively while doing so; the plain form lets
        // reading and writing go on. On SQLite voll has no effect.
        return exec(QStringLiteral("VACUUM") + (voll ? QStringLiteral(" FULL") : QString()) + QLatin1Char(' ') + tabelle);
    case DBPool::DriverSQLite:
        return exec(QStringLiteral("VACUUM ") + tabelle);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// SQL statement builders

QStringList DBDealerBase::getMandantenBedingungen(const QList<int> &tabellenIds, const QStringList &bedingungen,
                                                  int mandant) const
{
    // Builds the list that is later joined with AND: one condition for each table that has a
    // Mandant column, then the caller's own conditions as a single entry.
    QStringList ergebnis;
    for (int tabellenId : tabellenIds) {
        const QPair<int, int> spalte = DBSchema::getMandantenSpalte(tabellenId);
        if (spalte.first == 0)
            continue;
        // A mandant above 0 given by the caller wins; otherwise the column's default applies,
        // which is 0 for MandantMitGemeinsam.
        const int wert = mandant > 0 ? mandant : getSpaltenVorgabe(tabellenId);
        QList<int> werte{wert};
        // Rows with the value 0 are shared, so both values are wanted. If the current Mandant is 7
        // and none was given, wert is 0 and 7 is added: IN (0,7). If 3 was given, the result is IN
        // (3,0). A column with the role Mandant would get "= 7" or "= 3".
        if (spalte.second == DBSpaltenRolle::MandantMitGemeinsam)
            werte.append(wert == 0 ? getMandant() : 0);
        QString bedingung = DBSchema::getTabellenName(tabellenId) + QLatin1Char('.')
                            + DBSchema::getSpaltenName(spalte.first, false);
        if (werte.size() == 1) {
            bedingung += QStringLiteral(" = ") + QString::number(wert);
        } else {
            bedingung += QStringLiteral(" IN (") + Tz::joinIntList(werte, false) + QLatin1Char(')');
        }
        ergebnis.append(bedingung);
    }
    // The brackets keep an OR in the caller's conditions from reaching past the Mandant condition:
    // without them "m = 7 AND a=1 OR b=2" would also return rows of other Mandanten.
    if (!bedingungen.isEmpty())
        ergebnis.append(QLatin1Char('(') + verbindeUnd(bedingungen) + QLatin1Char(')'));
    return ergebnis;
}

QStringList DBDealerBase::getMandantenBedingungen(int tabellenId, const QStringList &bedingungen, int mandant) const
{
    return getMandantenBedingungen(QList<int>{tabellenId}, bedingungen, mandant);
}

DBDealerBase::DBValuePairs DBDealerBase::addVorgabeWerte(int tabellenId, const DBValuePairs &werte, int mandant)
{
    // Works on a copy, so the caller's pairs stay as they were and can be used again. Columns the
    // caller has set by id are not overwritten.
    DBValuePairs ergebnis = werte;
    const DBTabelle *tabelle = DBSchema::getTabelle(tabellenId);
    // Sequences exist on PostgreSQL only; elsewhere the column keeps its own
    // default instead of a call that cannot run.
    const int sequenzSpalte = tabelle ? tabelle->sequenzSpalte : 0;
    // The number is drawn when the statement runs, not here. If the sequence column is the key, a
    // REPLACE without an id therefore still carries every key column, and the fresh number simply
    // leads to a new row.
    if (sequenzSpalte != 0 && !ergebnis.contains(sequenzSpalte) && getDriver() == DBPool::DriverPostgreSQL)
        ergebnis.anhaengen(sequenzSpalte, DBSchema::getSpaltenName(sequenzSpalte, false),
                           QStringLiteral("nextval('") + getSequenzName(tabellenId, 0) + QStringLiteral("'::regclass)"));

    const int mandantenSpalte = DBSchema::getMandantenSpalte(tabellenId).first;
    if (mandantenSpalte != 0 && !ergebnis.contains(mandantenSpalte))
        ergebnis.anhaengen(mandantenSpalte, DBSchema::getSpaltenName(mandantenSpalte, false),
                           QString::number(mandant > 0 ? mandant : getSpaltenVorgabe(tabellenId)));
    return ergebnis;
}

QString DBDealerBase::getSequenzName(int tabellenId, int mandant)
{
    if (getDriver() != DBPool::DriverPostgreSQL)
        return QString();
    const DBTabelle *tabelle = DBSchema::getTabelle(tabellenId);
    if (!tabelle)
        return QString();
    // Without a sequence column in the schema the live database is asked. That runs queries on
    // m_abfrage and ends a result being read there.
    if (tabelle->sequenzSpalte == 0)
        return getSpaltenSequenz(tabelle->name);

    // Follows the pattern PostgreSQL uses for SERIAL columns, table_column_seq. Table t with
    // column id gives t_id_seq; with mandant 3 it is t_id_3_seq, and without one, for a table with
    // the role Mandant and the current Mandant 7, t_id_7_seq.
    QStringList teile{tabelle->name, DBSchema::getSpaltenName(tabelle->sequenzSpalte, false)};
    if (mandant > 0)
        teile.append(QString::number(mandant));
    else if (getSpaltenVorgabe(tabellenId) > 0)
        teile.append(QString::number(getMandant()));
    teile.append(QStringLiteral("seq"));
    return teile.join(QLatin1Char('_'));
}

QString DBDealerBase::getSelectKlausel(const QStringList &spalten, const DBAbfrageOptionen &optionen) const
{
    QString text = verbinde(spalten);
    // DISTINCT is put in front before the aggregate is wrapped around it, so that distinct
    // together with Count on column a gives COUNT(DISTINCT a), the number of different values.
    if (optionen.distinct) {
        if (optionen.distinctOn.isEmpty())
            text = QStringLiteral("DISTINCT ") + text;
        else
            text = QStringLiteral("DISTINCT ON (") + optionen.distinctOn.join(QStringLiteral(", ")) + QStringLiteral(") ")
                   + text;
    }
    // An aggregate takes one column here; with several columns the option has no effect.
    if (spalten.size() == 1) {
        switch (optionen.aggregat) {
        case DBAggregat::Count:
            text = QStringLiteral("COUNT(") + text + QLatin1Char(')');
            break;
        case DBAggregat::Min:
            text = QStringLiteral("MIN(") + text + QLatin1Char(')');
            break;
        case DBAggregat::Max:
            text = QStringLiteral("MAX(") + text + QLatin1Char(')');
            break;
        case DBAggregat::MaxPlusEins:
            text = QStringLiteral("MAX(") + text + QStringLiteral(")+1");
            break;
        case DBAggregat::Sum:
            text = QStringLiteral("SUM(") + text + QLatin1Char(')');
            break;
        default:
            break;
        }
    }
    return QStringLiteral("SELECT ") + text;
}

QString DBDealerBase::getBedingungsText(const QString &bedingung, const DBAbfrageOptionen &optionen) const
{
    // The parts are added in the order SQL prescribes: WHERE, GROUP BY, HAVING, ORDER BY, LIMIT,
    // OFFSET. "a=1" with a limit of 10 becomes "WHERE a=1 LIMIT 10".
    QStringList teile;
    const QString text = bedingung.trimmed();
    if (!text.isEmpty()) {
        // A condition may bring its own keyword and is then taken over unchanged. One that starts
        // with ORDER or GROUP must not be combined with options whose clauses belong in front of
        // it.
        if (text.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("ORDER"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("GROUP"), Qt::CaseInsensitive))
            teile.append(text);
        else
            teile.append(QStringLiteral("WHERE ") + text);
    }
    if (!optionen.gruppierung.isEmpty())
        teile.append(QStringLiteral("GROUP BY ") + verbinde(optionen.gruppierung));
    if (!optionen.having.isEmpty())
        teile.append(QStringLiteral("HAVING ") + optionen.having);
    if (!optionen.sortierung.isEmpty()) {
        QStringList eintraege;
        for (const DBSortierung &sortierung : optionen.sortierung) {
            // An entry whose richtung is neither of the two values is left out.
            if (sortierung.richtung == DBSortierung::Aufsteigend)
                eintraege.append(sortierung.spalte + QStringLiteral(" ASC"));
            else if (sortierung.richtung == DBSortierung::Absteigend)
                eintraege.append(sortierung.spalte + QStringLiteral(" DESC"));
        }
        teile.append(QStringLiteral("ORDER BY ") + verbinde(eintraege));
    }
    if (optionen.limit > 0)
        teile.append(QStringLiteral("LIMIT ") + QString::number(optionen.limit));
    if (optionen.offset > 0)
        teile.append(QStringLiteral(" OFFSET ") + QString::number(optionen.offset));
    return teile.join(QLatin1Char(' '));
}

QString DBDealerBase::generateInsertQueryFromStrings(const QString &tabelle, const DBValuePairs &werte) const
{
    return QStringLiteral("INSERT INTO ") + tabelle + QStringLiteral(" (") + verbinde(werte.getSpaltenNamen())
           + QStringLiteral(") VALUES (") + verbinde(werte.getWerte()) + QLatin1Char(')');
}

QString DBDealerBase::generateReplaceQueryFromStrings(const QString &tabelle, const DBValuePairs &werte)
{
    switch (getDriver()) {
    case DBPool::DriverSQLite:
        // SQLite finds the key itself, so no lookup is needed. Its REPLACE removes the old row and
        // inserts a new one: columns not listed fall back to their defaults, whereas the upsert on
        // PostgreSQL leaves them as they are.
        return QStringLiteral("REPLACE INTO ") + tabelle + QStringLiteral(" (") + verbinde(werte.getSpaltenNamen())
               + QStringLiteral(") VALUES (") + verbinde(werte.getWerte()) + QLatin1Char(')');
    case DBPool::DriverPostgreSQL:
        break;
    default:
        return QString();
    }

    // The key is read on a query object of its own, so that the result set
    // the dealer may still be reading stays untouched.
    DBPrimaerSchluessel schluessel;
    if (isOpen()) {
        QSqlQuery abfrage(m_verbindung->getDatenbank());
        schluessel = leseSchluessel(abfrage, tabelle);
    }
    // Without key columns there is no conflict target and no condition for the DELETE, so the
    // caller gets an empty text instead of a statement that could hit the wrong rows.
    if (schluessel.spalten.isEmpty()) {
        Tz::logError(signatur(Q_FUNC_INFO), QStringLiteral("Keine Primärschlüssel für REPLACE vorhanden: ") + tabelle);
        return QString();
    }

    const QString insert = generateInsertQueryFromStrings(tabelle, werte);
    if (!werte.containsSpalten(schluessel.spalten)) {
        // Without every key value no row can be replaced: the row is new.
        return insert;
    }

    const QVersionNumber version = QVersionNumber::fromString(m_verbindung->getServerVersion());
    // The comparison goes number by number, so 10.1 counts as newer than 9.5, which a comparison
    // of texts would get wrong. ON CONFLICT exists from PostgreSQL 9.5 on.
    if (version >= QVersionNumber(9, 5)) {
        DBValuePairs neu(this);
        for (const DBValuePairs::Eintrag &eintrag : werte.getEintraege()) {
            const QString name =
                eintrag.spaltenId != 0 ? DBSchema::getSpaltenName(eintrag.spaltenId, false) : eintrag.spaltenName;
            // EXCLUDED is the row that the INSERT tried to add, so each column takes its new value
            // from there without the literal being written a second time.
            neu.anhaengen(eintrag.spaltenId, name, QStringLiteral("EXCLUDED.") + name);
        }
        // The table name stays empty because DO UPDATE refers to the table of the INSERT. For id
        // and a the text ends in "ON CONFLICT(id) DO UPDATE  SET id=EXCLUDED.id, a=EXCLUDED.a";
        // setting the key is harmless, as it equals the one that matched.
        return insert + QStringLiteral(" ON CONFLICT(") + verbinde(schluessel.spalten) + QStringLiteral(") DO ")
               + generateUpdateQuery(QString(), neu, QStringList(), QString());
    }

    // Older servers have no upsert: a DELETE and an INSERT in one text, which
    // exec runs in one transaction.
    QStringList bedingungen;
    // containsSpalten has made sure that each key column has an entry, so the condition names the
    // full key. With one missing, the DELETE would take more rows than the one being replaced.
    for (const QString &spalte : schluessel.spalten) {
        for (const DBValuePairs::Eintrag &eintrag : werte.getEintraege()) {
            if (eintrag.spaltenName == spalte) {
                bedingungen.append(spalte + QLatin1Char('=') + eintrag.wert);
                break;
            }
        }
    }
    // The DELETE has to come first, or the INSERT would fail on the key that is still there.
    return generateDeleteQuery(tabelle, verbindeUnd(bedingungen)) + QStringLiteral("; ") + insert;
}

QString DBDealerBase::generateDeleteQuery(const QString &tabelle, const QString &bedingung) const
{
    return QStringLiteral("DELETE FROM ") + tabelle + QLatin1Char(' ') + whereTeil(bedingung);
}

QString DBDealerBase::generateUpdateQuery(const QString &tabelle, const DBValuePairs &werte,
                                          const QStringList &vonTabellen, const QString &bedingung) const
{
    QStringList zuweisungen;
    for (const DBValuePairs::Eintrag &eintrag : werte.getEintraege())
        zuweisungen.append(eintrag.spaltenName + QLatin1Char('=') + eintrag.wert);

    QString kopf;
    switch (getDriver()) {
    case DBPool::DriverPostgreSQL:
        // PostgreSQL takes further tables in a FROM clause. The condition must link them to the
        // updated table, otherwise each of its rows is matched with all of theirs.
        kopf = QStringLiteral("UPDATE ") + tabelle + QStringLiteral(" SET ") + zuweisungen.join(QStringLiteral(", "));
        if (!vonTabellen.isEmpty())
            kopf += QStringLiteral(" FROM ") + verbinde(vonTabellen);
        break;
    case DBPool::DriverSQLite:
        kopf = QStringLiteral("UPDATE ") + verbinde(QStringList{tabelle} + vonTabellen) + QStringLiteral(" SET ")
               + zuweisungen.join(QStringLiteral(", "));
        break;
    default:
        break;
    }
    return kopf + QLatin1Char(' ') + whereTeil(bedingung);
}

QString DBDealerBase::generateUpdateQuery(const QString &tabelle, const DBValuePairs &werte,
                                          const QString &bedingung) const
{
    return generateUpdateQuery(tabelle, werte, QStringList(), bedingung);
}

QString DBDealerBase::generateSelectQuery(const QStringList &spalten, const QStringList &tabellen,
                                          const QString &bedingung, const DBAbfrageOptionen &optionen) const
{
    // The other SELECT variants end here. Columns and tables are inserted as text, without
    // quoting, so they must be names or expressions from the program itself.
    return getSelectKlausel(spalten, optionen) + QStringLiteral(" FROM ") + verbinde(tabellen) + QLatin1Char(' ')
           + getBedingungsText(bedingung, optionen);
}

QString DBDealerBase::generateSelectQuery(const QStringList &spalten, const QString &tabelle, const QString &bedingung,
                                          const DBAbfrageOptionen &optionen) const
{
    return generateSelectQuery(spalten, QStringList{tabelle}, bedingung, optionen);
}

QString DBDealerBase::generateSelectQuery(const QString &spalte, const QString &tabelle, const QString &bedingung,
                                          const DBAbfrageOptionen &optionen) const
{
    // Despite the singular names, either text may hold more than one name: getTabellenSpalten
    // passes a whole JOIN as the table.
    return generateSelectQuery(QStringList{spalte}, QStringList{tabelle}, bedingung, optionen);
}

QString DBDealerBase::generateSelectQuery(const QStringList &spalten, const QString &tabelle,
                                          const QStringList &bedingungen, const DBAbfrageOptionen &optionen) const
{
    return generateSelectQuery(spalten, QStringList{tabelle}, verbindeUnd(bedingungen), optionen);
}

QString DBDealerBase::generateReplaceQuery(int tabellenId, const DBValuePairs &werte)
{
    // Mandant 0 means that the column default is used. Nothing is written yet, although on
    // PostgreSQL the builder already queries the table's key.
    return generateReplaceQueryFromStrings(DBSchema::getTabellenName(tabellenId), addVorgabeWerte(tabellenId, werte, 0));
}

QString DBDealerBase::generateDeleteQuery(int tabellenId, const QString &bedingung, int mandant) const
{
    // An empty text must become an empty list; as a list entry it would turn into "()" in the
    // condition.
    const QStringList bedingungen = bedingung.isEmpty() ? QStringList() : QStringList{bedingung};
    // With an empty bedingung this deletes all rows of the Mandant, and for a table without a
    // Mandant column all rows. With the role MandantMitGemeinsam the shared rows with the value 0
    // are included.
    return generateDeleteQuery(DBSchema::getTabellenName(tabellenId),
                               verbindeUnd(getMandantenBedingungen(tabellenId, bedingungen, mandant)));
}

QString DBDealerBase::generateUpdateQuery(int tabellenId, const DBValuePairs &werte, const QStringList &bedingungen,
                                          int mandant) const
{
    // The Mandant condition limits the update in the same way as in the DELETE, shared rows
    // included.
    return generateUpdateQuery(DBSchema::getTabellenName(tabellenId), werte,
                               verbindeUnd(getMandantenBedingungen(tabellenId, bedingungen, mandant)));
}

QString DBDealerBase::generateSelectQuery(const QList<int> &spaltenIds, const QList<int> &tabellenIds,
                                          const QStringList &bedingungen, const DBAbfrageOptionen &optionen) const
{
    // Every table listed contributes its own Mandant condition, so in a join no table is left
    // unfiltered. Links between the tables have to come from bedingungen.
    return generateSelectQuery(DBSchema::getSpaltenNamen(spaltenIds, true), DBSchema::getTabellenNamen(tabellenIds),
                               verbindeUnd(getMandantenBedingungen(tabellenIds, bedingungen, 0)), optionen);
}

QString DBDealerBase::generateSelectQuery(int spaltenId, const QStringList &bedingungen,
                                          const DBAbfrageOptionen &optionen) const
{
    // The table follows from the column id, so bedingungen may refer to that one table.
    return generateSelectQuery(QList<int>{spaltenId}, QList<int>{DBSchema::getTabellenIdOfSpalte(spaltenId)},
                               bedingungen, optionen);
}

QString DBDealerBase::generateSelectQuery(int spaltenId, const QString &bedingung,
                                          const DBAbfrageOptionen &optionen) const
{
    return generateSelectQuery(spaltenId, bedingung.isEmpty() ? QStringList() : QStringList{bedingung}, optionen);
}

// The result is an SQL expression and must be used unquoted. NOW() has date and time and stays the
// same within a transaction; DATE('NOW') is the day alone, in UTC.
QString DBDealerBase::getSqlJetzt() const
{
    switch (getDriver()) {
    case DBPool::DriverPostgreSQL:
        return QStringLiteral("NOW()");
    case DBPool::DriverSQLite:
        return QStringLiteral("DATE('NOW')");
    default:
        return QString();
    }
}

QStringList DBDealerBase::getGeschriebeneTabellen(const QString &sql)
{
    // All positions below refer to the trimmed text. Only its first statement is looked at, and
    // leading comments are not skipped.
    const QString text = sql.trimmed();
    int anfang = -1;
    int ende = -1;
    if (text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("REPLACE"), Qt::CaseInsensitive)) {
        const int into = findeWort(text, QStringLiteral("INTO"), 0);
        if (into < 0)
            return QStringList();
        // 5 is the length of INTO and one blank. In "INSERT INTO t (a) VALUES (1)" INTO is at 7,
        // the name starts at 12 and the bracket is at 14, so "t " is cut out and trimmed later.
        anfang = into + 5;
        ende = text.indexOf(QLatin1Char('('), anfang);
    } else if (text.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)) {
        // 7 is the length of UPDATE and one blank: in "UPDATE t SET a=1" SET is found at 9, which
        // leaves "t ".
        anfang = 7;
        ende = findeWort(text, QStringLiteral("SET"), anfang);
    } else if (text.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive)) {
        const int from = findeWort(text, QStringLiteral("FROM"), 0);
        if (from < 0)
            return QStringList();
        anfang = from + 5;
        ende = findeWort(text, QStringLiteral("WHERE"), anfang);
    } else {
        return QStringList();
    }
    // A DELETE without WHERE has no end mark; the name then reaches to the end of the text.
    if (ende < 0)
        ende = text.size();

    QStringList tabellen;
    // If the text stops right after INTO, anfang lies one past the end. qMax turns the negative
    // length into 0, because mid reads a length of -1 as "up to the end".
    const QStringList stuecke = text.mid(anfang, qMax(0, ende - anfang)).split(QLatin1Char(','));
    for (const QString &stueck : stuecke) {
        QString name = stueck.trimmed();
        // Cuts off an alias or whatever else follows the name: "t x" gives t.
        const int blank = name.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            name = name.left(blank);
        tabellen.append(name);
    }
    return tabellen;
}

// ---------------------------------------------------------------------------
// Table definitions

QString DBDealerBase::getSqlTyp(int typ, int laenge, bool erzeugen) const
{
    const DBPool::Driver driver = getDriver();
    const bool postgres = driver == DBPool::DriverPostgreSQL;
    const bool sqlite = driver == DBPool::DriverSQLite;
    switch (typ) {
    case DBSpaltenTyp::Id:
        // SERIAL is a notation for creating a column, not a type, so changing an existing column
        // needs INTEGER.
        if (postgres)
            return erzeugen ? QStringLiteral("SERIAL") : QStringLiteral("INTEGER");
        // Exactly this wording makes the column SQLite's row id, which numbers new rows by itself.
        // It already contains the key, so generateCreateTableQuery must not add another.
        return sqlite ? QStringLiteral("INTEGER PRIMARY KEY") : QString();
    case DBSpaltenTyp::Integer:
        return postgres || sqlite ? QStringLiteral("INTEGER") : QString();
    case DBSpaltenTyp::SmallInt:
        return QStringLiteral("SMALLINT");
    case DBSpaltenTyp::BigInt:
        return QStringLiteral("BIGINT");
    case DBSpaltenTyp::Text:
        // CITEXT compares without regard to case and comes from an extension that must be
        // installed in the database; the same precondition holds for the domain tzbool below.
        return postgres ? QStringLiteral("CITEXT") : sqlite ? QStringLiteral("TEXT") : QString();
    case DBSpaltenTyp::Char:
        return QStringLiteral("CHAR(") + QString::number(laenge) + QLatin1Char(')');
    case DBSpaltenTyp::VarChar:
        return QStringLiteral("VARCHAR(") + QString::number(laenge) + QLatin1Char(')');
    case DBSpaltenTyp::Date:
        return QStringLiteral("DATE");
    case DBSpaltenTyp::Timestamp:
        // The precision 0 stores whole seconds; PostgreSQL rounds fractions.
        return postgres ? QStringLiteral("TIMESTAMP(0)") : sqlite ? QStringLiteral("DATETIME") : QString();
    case DBSpaltenTyp::TzBool:
        return postgres ? QStringLiteral("tzbool") : sqlite ? QStringLiteral("TEXT") : QString();
    case DBSpaltenTyp::Time:
        return QStringLiteral("TIME");
    case DBSpaltenTyp::Double:
        return postgres ? QStringLiteral("DOUBLE PRECISION") : sqlite ? QStringLiteral("REAL") : QString();
    default:
        return QString();
    }
}

QString DBDealerBase::generateCreateTableQuery(const QString &tabelle, const QList<DBSpaltenDefinition> &spalten,
                                               const QStringList &primaerSchluessel, bool temporaer) const
{
    QStringList definitionen;
    bool mitIdSpalte = false;
    for (const DBSpaltenDefinition &spalte : spalten) {
        QString text = spalte.name + QLatin1Char(' ') + getSqlTyp(spalte.typ, spalte.laenge, true);
        // A NOT NULL column without a vorgabe gets no DEFAULT clause, so an INSERT has to supply
        // its value. A nullable integer a without a vorgabe becomes "a INTEGER DEFAULT NULL".
        if (!spalte.nullable)
            text += QStringLiteral(" NOT NULL");
        // A generated key has its default from its sequence.
        if (spalte.typ == DBSpaltenTyp::Id)
            mitIdSpalte = true;
        else if (!spalte.vorgabe.isNull())
            text += vorgabeLiteral(spalte.vorgabe.toString());
        else if (spalte.nullable)
            text += QStringLiteral(" DEFAULT NULL");
        definitionen.append(text);
    }

    QString sql = (temporaer ? QStringLiteral("CREATE TEMPORARY TABLE ") : QStringLiteral("CREATE TABLE ")) + tabelle
                  + QStringLiteral(" (") + definitionen.join(QStringLiteral(", "));
    // On SQLite an id column is the key already ("INTEGER PRIMARY KEY").
    if (!primaerSchluessel.isEmpty() && (getDriver() != DBPool::DriverSQLite || !mitIdSpalte))
        sql += QStringLiteral(", PRIMARY KEY(") + verbinde(primaerSchluessel) + QLatin1Char(')');
    return sql + QLatin1Char(')');
}

QString DBDealerBase::generateAddColumnQuery(const QString &tabelle, const QString &spalte, int typ,
                                             const QVariant &vorgabe, int laenge, bool nullable) const
{
    QString sql = QStringLiteral("ALTER TABLE ") + tabelle + QStringLiteral(" ADD ") + spalte + QLatin1Char(' ')
                  + getSqlTyp(typ, laenge, true);
    // A table that already has rows needs a vorgabe together with NOT NULL, since the database
    // must fill the new column in them.
    if (!nullable)
        sql += QStringLiteral(" NOT NULL");
    if (!vorgabe.isNull())
        sql += vorgabeLiteral(vorgabeText(typ, vorgabe));
    else if (nullable)
        sql += QStringLiteral(" DEFAULT NULL");
    return sql;
}

QStringList DBDealerBase::generateAlterColumnQueries(const QString &tabelle, const QString &alterName,
                                                     const QString &neuerName, int typ, const QVariant &vorgabe,
                                                     int laenge, bool nullable) const
{
    switch (getDriver()) {
    case DBPool::DriverPostgreSQL:
        break;
    case DBPool::DriverSQLite:
        Tz::logInternError(QStringLiteral("Spalten können in SQLite nicht nachträglich geändert werden."));
        // The empty list means that nothing was changed, not that nothing needed changing.
        return QStringList();
    default:
        return QStringList();
    }

    const QString kopf = QStringLiteral("ALTER TABLE ") + tabelle;
    // Uses the new name, because RENAME is the first statement in the list. The statements must
    // therefore run in the order given.
    const QString alter = kopf + QStringLiteral(" ALTER ") + neuerName;
    QStringList statements;
    // Renaming a column to the name it already has is an error in PostgreSQL.
    if (alterName != neuerName)
        statements.append(kopf + QStringLiteral(" RENAME ") + alterName + QStringLiteral(" TO ") + neuerName);
    statements.append(alter + QStringLiteral(" TYPE ") + getSqlTyp(typ, laenge, false));
    // SET NOT NULL fails as long as a row holds NULL in this column.
    statements.append(alter + (nullable ? QStringLiteral(" DROP NOT NULL") : QStringLiteral(" SET NOT NULL")));
    if (vorgabe.isNull())
        statements.append(alter + (nullable ? QStringLiteral(" SET DEFAULT NULL") : QStringLiteral(" DROP DEFAULT")));
    else
        statements.append(alter + QStringLiteral(" SET") + vorgabeLiteral(vorgabeText(typ, vorgabe)));
    return statements;
}

QString DBDealerBase::generateDropTableQuery(const QString &tabelle)
{
    return QStringLiteral("DROP TABLE IF EXISTS ") + tabelle;
}

// Shortens the words by dropping their vowels, except one at the beginning: table auftrag with
// column datum gives aftrg_idx_dtm. The name depends on nothing but table and columns, so the same
// index gets the same name each time.
QString DBDealerBase::getIndexName(const QString &tabelle, const QStringList &spalten)
{
    const QRegularExpression vokale = Tz::getRegularExpression(Tz::MusterVokal);
    static const QString anfangsVokale = QStringLiteral("aeiou");

    QStringList woerter;
    for (const QString &wort : QStringList{tabelle} + spalten) {
        QString anfang;
        QString rest = wort;
        if (!rest.isEmpty() && anfangsVokale.contains(rest.at(0))) {
            anfang = rest.left(1);
            rest.remove(0, 1);
        }
        rest.remove(vokale);
        woerter.append(anfang + rest);
    }
    woerter.insert(qMin(1, woerter.size()), QStringLiteral("idx"));
    // PostgreSQL keeps 63 bytes of an identifier; cutting here makes the name equal to the one it
    // stores.
    return woerter.join(QLatin1Char('_')).left(63);
}

QString DBDealerBase::generateCreateIndexQuery(const QString &tabelle, const QStringList &spalten, bool unique,
                                               const QString &bedingung, bool patternOps)
{
    const bool postgres = getDriver() == DBPool::DriverPostgreSQL;
    QList<DBTabellenSpalte> liveSpalten;
    // The operator class must fit the type the column really has, so the live table is asked,
    // which must exist by now. This uses m_abfrage and ends a result being read there.
    if (postgres && patternOps)
        liveSpalten = getTabellenSpalten(tabelle);

    QStringList eintraege;
    for (const QString &spalte : spalten) {
        QString eintrag = spalte;
        for (const DBTabellenSpalte &live : qAsConst(liveSpalten)) {
            if (live.name != spalte)
                continue;
            // With a pattern operator class PostgreSQL can use the index for LIKE 'abc%' in any
            // locale. Columns of other types, or not found in the table, are indexed normally.
            if (live.typ == DBSpaltenTyp::Text)
                eintrag += QStringLiteral(" text_pattern_ops");
            else if (live.typ == DBSpaltenTyp::VarChar)
                eintrag += QStringLiteral(" varchar_pattern_ops");
            break;
        }
        eintraege.append(eintrag);
    }

    QString sql = QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
                  + getIndexName(tabelle, spalten) + QStringLiteral(" ON ") + tabelle + QStringLiteral(" (")
                  + verbinde(eintraege) + QLatin1Char(')');
    const QString text = bedingung.trimmed();
    // The condition makes a partial index, on PostgreSQL only; elsewhere the index covers all
    // rows.
    if (postgres && !text.isEmpty())
        sql += QLatin1Char(' ') + whereTeil(text);
    return sql;
}

bool DBDealerBase::createTabelle(int tabellenId)
{
    const DBTabelle *tabelle = DBSchema::getTabelle(tabellenId);
    if (!tabelle)
        return false;
    if (!exec(generateCreateTableQuery(tabelle->name, DBSchema::getSpaltenDefinitionen(tabellenId),
                                       tabelle->primaerSchluessel.getSpaltenNamen(false), false)))
        return false;
    for (const DBIndex &index : tabelle->indexe) {
        // Needs the table created above, also because patternOps reads its columns. If an index
        // fails, the table and the indexes before it remain, unless the caller has a transaction
        // around the call.
        if (!exec(generateCreateIndexQuery(tabelle->name, index.getSpaltenNamen(false), index.isUnique(),
                                           index.bedingung, index.patternOps)))
            return false;
    }
    return true;
}

QString DBDealerBase::getLetzterFehler() const
{
    // Knows the last statement on m_abfrage only; an error from a query object of its own, as in
    // the key lookup for REPLACE, appears in the log but not here.
    if (!m_abfrage || !m_abfrage->lastError().isValid())
        return QString();
    const QSqlError fehler = m_abfrage->lastError();
    // Passing both texts to one arg call matters: a %1 inside the error text would be replaced by
    // a second call.
    return fehler.nativeErrorCode().isEmpty() ? fehler.text()
                                              : QStringLiteral("(%1) %2").arg(fehler.nativeErrorCode(), fehler.text());
}

bool DBDealerBase::checkTabelle(int tabellenId)
{
    const DBTabelle *tabelle = DBSchema::getTabelle(tabellenId);
    if (!tabelle)
        return false;
    // The table counts as present if its name is found, compared case-sensitively; its columns and
    // indexes are not checked.
    return getTabellen().contains(tabelle->name) || createTabelle(tabellenId);
}

// ---------------------------------------------------------------------------
// The live schema. Names asked about travel as bound values, never as text.

QStringList DBDealerBase::getTabellen()
{
    if (!isOpen() || !m_abfrage)
        return QStringList();
    QString sql;
    switch (getDriver()) {
    case DBPool::DriverPostgreSQL:
        sql = QStringLiteral("SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = 'public'");
        break;
    case DBPool::DriverSQLite:
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
        break;
    default:
        break;
    }
    QStringList tabellen;
    // A failed query gives the same empty list as a database without tables.
    if (ausfuehren(*m_abfrage, sql)) {
        while (m_abfrage->next())
            tabellen.append(m_abfrage->value(0).toString());
    }
    tabellen.sort(Qt::CaseSensitive);
    return tabellen;
}

QList<DBTabellenSpalte> DBDealerBase::getTabellenSpalten(const QString &tabelle)
{
    QList<DBTabellenSpalte> spalten;
    if (!isOpen() || !m_abfrage)
        return spalten;
    const DBPool::Driver driver = getDriver();

    if (driver == DBPool::DriverSQLite) {
        if (!ausfuehren(*m_abfrage, QStringLiteral("SELECT * FROM pragma_table_info(?)"), QVariantList{tabelle}))
            return spalten;
        while (m_abfrage->next()) {
            DBTabellenSpalte spalte;
            spalte.name = m_abfrage->value(1).toString();
            const QString typText = m_abfrage->value(2).toString();
            // Other declared types leave typ at its initial value, and nullable and vorgabe are
            // not read on SQLite.
            if (typText == QLatin1String("INTEGER"))
                spalte.typ = DBSpaltenTyp::Integer;
            else if (typText.startsWith(QLatin1String("TEXT")))
                spalte.typ = DBSpaltenTyp::Text;
            spalten.append(spalte);
        }
        return spalten;
    }
    if (driver != DBPool::DriverPostgreSQL)
        return spalten;

    // Must come before the main query, because it runs its own queries on m_abfrage and would end
    // that result.
    const QString serialSpalte = getSerialSpalte(tabelle);
    const QString innen = generateSelectQuery(
        QStringLiteral("c.oid"),
        QStringLiteral("pg_catalog.pg_class c LEFT JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"),
        QStringLiteral("c.relname = ? AND pg_catalog.pg_table_is_visible(c.oid)"));
    // System columns have numbers below 1, and a dropped column stays in the catalogue with a
    // mark, so both are filtered out. The single question mark is the table name in the inner
    // SELECT.
    const QString sql = generateSelectQuery(
        QStringList{QStringLiteral("a.attname AS column"),
                    QStringLiteral("pg_catalog.format_type(a.atttypid, a.atttypmod) AS datatype"),
                    QStringLiteral("a.attnotnull")},
        QStringLiteral("pg_catalog.pg_attribute a"),
        QStringList{QStringLiteral("a.attnum > 0"), QStringLiteral("NOT a.attisdropped"),
                    QStringLiteral("a.attrelid = (") + innen + QLatin1Char(')')});
    if (!ausfuehren(*m_abfrage, sql, QVariantList{tabelle}))
        return spalten;
    while (m_abfrage->next()) {
        DBTabellenSpalte spalte;
        spalte.name = m_abfrage->value(0).toString();
        spalte.nullable = !Tz::stringToBool(m_abfrage->value(2).toString());
        // The catalogue shows a generated key as integer; reporting Id makes it comparable with
        // the definition in the schema.
        if (spalte.name == serialSpalte)
            spalte.typ = DBSpaltenTyp::Id;
        else
            spalte.typ = typAusPostgresTyp(m_abfrage->value(1).toString(), &spalte.laenge);
        spalten.append(spalte);
    }

    const QString vorgabenSql = QStringLiteral(
        "SELECT column_name, column_default FROM information_schema.columns WHERE table_catalog = ? AND table_name = ?");
    // The columns are already in the list, so m_abfrage can be used again. If this query fails,
    // they are returned without their defaults.
    if (!ausfuehren(*m_abfrage, vorgabenSql, QVariantList{m_verbindung->getDatenbank().databaseName(), tabelle}))
        return spalten;
    while (m_abfrage->next()) {
        const QString name = m_abfrage->value(0).toString();
        QVariant vorgabe = bereinigeVorgabe(m_abfrage->value(1));
        // The two results have no common order, so each default is assigned by name.
        for (DBTabellenSpalte &spalte : spalten) {
            if (spalte.name != name)
                continue;
            // A nullable date without a default is reported with the text NULL instead of a null
            // value.
            if (vorgabe.toString().isEmpty() && spalte.nullable && spalte.typ == DBSpaltenTyp::Date)
                vorgabe = QStringLiteral("NULL");
            spalte.vorgabe = vorgabe;
            break;
        }
    }
    return spalten;
}

DBPrimaerSchluessel DBDealerBase::leseSchluessel(QSqlQuery &abfrage, const QString &tabelle)
{
    DBPrimaerSchluessel schluessel;
    switch (getDriver()) {
    case DBPool::DriverPostgreSQL: {
        DBAbfrageOptionen optionen;
        // A key of several columns must keep its order, which the view does not promise without
        // sorting.
        optionen.sortierung.append(DBSortierung{QStringLiteral("ordinal_position"), DBSortierung::Aufsteigend});
        const QString sql =
            generateSelectQuery(QStringList{QStringLiteral("constraint_name"), QStringLiteral("column_name")},
                                QStringLiteral("information_schema.key_column_usage"),
                                QStringLiteral("table_name=?"), optionen);
        if (!ausfuehren(abfrage, sql, QVariantList{tabelle}))
            return schluessel;
        while (abfrage.next()) {
            const QString name = abfrage.value(0).toString();
            // The view lists foreign and unique keys as well. PostgreSQL names a primary key
            // table_pkey unless told otherwise, so a key with a different name is not found.
            if (!name.endsWith(QLatin1String("_pkey")))
                continue;
            schluessel.name = name;
            schluessel.spalten.append(abfrage.value(1).toString());
        }
        break;
    }
    case DBPool::DriverSQLite: {
        if (!ausfuehren(abfrage, QStringLiteral("SELECT * FROM pragma_table_info(?)"), QVariantList{tabelle}))
            return schluessel;
        // The pk column gives each key column's position in the key.
        QMap<int, QString> nachPosition;
        while (abfrage.next()) {
            // Set for every column read, so the name says nothing about whether a key exists;
            // callers check whether spalten is empty.
            schluessel.name = QStringLiteral("PRIMARY KEY");
            const int position = abfrage.value(5).toInt();
            // Columns outside the key have the position 0. QMap returns its values sorted by
            // position, which gives the order of the key, not of the table.
            if (position >= 1)
                nachPosition.insert(position, abfrage.value(1).toString());
        }
        schluessel.spalten = nachPosition.values();
        break;
    }
    default:
        break;
    }
    return schluessel;
}

DBPrimaerSchluessel DBDealerBase::getPrimaerSchluessel(const QString &tabelle)
{
    if (!isOpen() || !m_abfrage)
        return DBPrimaerSchluessel();
    // Uses m_abfrage, so a caller still reading a result there has to finish first.
    return leseSchluessel(*m_abfrage, tabelle);
}

QString DBDealerBase::leseSpaltenSequenz(QSqlQuery &abfrage, const QString &tabelle)
{
    if (getDriver() != DBPool::DriverPostgreSQL)
        return QString();
    const DBPrimaerSchluessel schluessel = leseSchluessel(abfrage, tabelle);
    // A sequence is looked for only behind a key of one column; an empty result stands for "none"
    // as well as for a failed query.
    if (schluessel.spalten.size() != 1)
        return QString();
    const QString sql = generateSelectQuery(QStringLiteral("column_default"),
                                            QStringLiteral("information_schema.columns"),
                                            QStringLiteral("table_name=? AND column_name=?"));
    if (!ausfuehren(abfrage, sql, QVariantList{tabelle, schluessel.spalten.first()}))
        return QString();
    const QString vorgabe = abfrage.next() ? abfrage.value(0).toString() : QString();
    if (!vorgabe.startsWith(QLatin1String("nextval")))
        return QString();
    // Takes the part between the first two apostrophes: nextval('t_id_seq'::regclass) gives
    // t_id_seq.
    return vorgabe.section(QLatin1Char('\''), 1, 1);
}

QString DBDealerBase::getSpaltenSequenz(const QString &tabelle)
{
    if (!isOpen() || !m_abfrage)
        return QString();
    return leseSpaltenSequenz(*m_abfrage, tabelle);
}

QString DBDealerBase::getSerialSpalte(const QString &tabelle)
{
    if (getDriver() != DBPool::DriverPostgreSQL)
        return QString();
    const DBPrimaerSchluessel schluessel = getPrimaerSchluessel(tabelle);
    // The key is held in a local copy, because getSpaltenSequenz reads it again on the same
    // m_abfrage. A single key column without a sequence, such as a code entered by hand, is not a
    // serial column.
    if (schluessel.spalten.size() == 1 && !getSpaltenSequenz(tabelle).isEmpty())
        return schluessel.spalten.first();
    return QString();
}
