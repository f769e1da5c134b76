/*
 * Answers the requests of an ordering client out of a local SQLite database. beantworte() checks
 * the login, picks a handler by request key, and the handler parses its XML and returns XML text
 * or an error message. Documents are stored as whole XML text, with a head without lines and the
 * lines' states beside it for list queries. setzeZurueck(), where used, comes before oeffne(),
 * which creates the tables and the first documents the handlers work on. The handlers share
 * naechsteId() for numbers, m_sortiment for articles and m_pelmoraConfig for charges and
 * calculation rules.
 */
#include "demo/demobestellserver.h"

#include "protocol/client/pelmoraangebot.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmorabelegbemerkung.h"
#include "protocol/client/pelmorabelegkundenwechsel.h"
#include "protocol/client/pelmorabelegupdate.h"
#include "protocol/client/pelmorapositionsanfrage.h"
#include "protocol/client/pelmoralieferschein.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/client/pelmoratourfahrtanfrage.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/pelmorabelegliste.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/pelmorareklamation.h"
#include "protocol/model/pelmoratourfahrtliste.h"
#include "protocol/model/requesttype.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/rabatt.h"
#include "utils/steuersummen.h"
#include "utils/tzclock.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFont>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextDocument>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <utility>

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside the
// anonymous one below. It has to run before anything under ":/demo/" is opened, or a statically
// linked resource may not be found.
static void initDemoDaten()
{
    Q_INIT_RESOURCE(demo);
}

namespace {

// The counter of every number the demo gives starts here: its first number
// is one above.
constexpr int kDemoErsteNummer = 5000;

const QString kKeineBerechtigung = QStringLiteral("Anmeldung fehlgeschlagen");

// The kind of online system through which the demo's outside suppliers are
// reached.
constexpr int kDemoOnlineSystem = 7;

// How the order's remark names the desired delivery date.
const QString kWunschlieferdatum = QStringLiteral("Wunschlieferdatum: ");

// The delivery charges of every outside supplier of the demo.
QList<QPair<int, QString>> lieferantenGebuehren()
{
    return { { 1, QStringLiteral("Standard") }, { 2, QStringLiteral("Express") } };
}

// Until the customer edits them, the parcel service and the tour stand for
// each supplier's "Standard" and "Express".
QList<QPair<int, int>> standardLinks()
{
    return { { 3, 1 }, { 5, 2 } };
}

// Reading and writing pass the same protocol version, so a document stored by one handler is
// parsed by the next under the rules it was written with.
TzVersion version()
{
    return PelmoraContent::getProtokollVersion();
}

// An indent of -1 adds no line breaks or spaces between the elements. Texts made here are stored
// and also joined to longer lists, so they stay compact and carry no layout of their own.
QString alsText(const QDomDocument &dokument)
{
    return dokument.toString(-1);
}

// The document serves as factory for the nodes and then as their parent: toXml() creates the
// element in it, and it must be appended before the text is taken, or the text would be empty.
QString alsInhalt(const PelmoraContent &content)
{
    QDomDocument dokument;
    dokument.appendChild(content.toXml(dokument, ClientKordo, version()));
    return alsText(dokument);
}

QString belegXml(const PelmoraBeleg &beleg)
{
    return beleg.toXmlText(ClientKordo, version());
}

// The document without its lines, from its text without them (kopfText).
PelmoraBelegWrapper leseKopfText(const QString &kopf)
{
    QDomDocument dokument;
    if (!dokument.setContent(kopf))
        return PelmoraBelegWrapper();
    const QDomElement element = dokument.documentElement();
    // The list class reads a "belegliste" with documents in it, while the stored text is one bare
    // document. The root is therefore swapped for a new list element and then hung below it, so
    // that the list's own parser decides which kind of document to build.
    QDomElement belegliste = dokument.createElement(QStringLiteral("belegliste"));
    dokument.replaceChild(belegliste, element);
    belegliste.appendChild(element);
    PelmoraBelegListe liste;
    liste.fromXml(dokument.documentElement(), 0, version());
    // Anything but exactly one parsed document counts as unreadable. Callers test the result with
    // isNull() before they use it.
    if (liste.getAnzahl() != 1)
        return PelmoraBelegWrapper();
    return liste.getBelege().constFirst();
}

// A stored document (one "beleg" element) read line by line: each line as
// nodes of its own while the text streams by, then the document without its
// lines. The same as reading it whole as nodes, which for a document of
// twenty thousand lines took 220 MB. With nurStatus the lines are not read:
// the document comes without them, and nurStatus gets the states of all its
// lines, what a query by line state asks; with nurKopf as well, nothing
// comes and nurKopf gets the document's text without its lines.
PelmoraBelegWrapper leseBeleg(const QString &xml, QSet<int> *nurStatus = nullptr, QString *nurKopf = nullptr)
{
    // Two writers copy the token stream: what lies outside the lines goes to kopf, and each line
    // goes to zeile, which is parsed and emptied again. So at most one line exists as nodes at a
    // time, whatever the length of the document.
    const QString zeilenName = elementName(XmlElement::Position);
    QXmlStreamReader leser(xml);
    QString kopf;
    QXmlStreamWriter kopfSchreiber(&kopf);
    QString zeile;
    QXmlStreamWriter zeilenSchreiber(&zeile);
    QList<PelmoraPosition> positionen;
    // Depth of the open elements: 1 is the document itself, 2 its direct children. A line begins
    // at depth 2, and after its end tag the depth is back at 1, which is how the end of the line
    // is recognised below.
    int tiefe = 0;
    bool inZeile = false;
    while (!leser.atEnd()) {
        const QXmlStreamReader::TokenType art = leser.readNext();
        if (art == QXmlStreamReader::StartElement) {
            ++tiefe;
            // Only a direct child of the document starts a line. A line nested in another one, at
            // depth 3 or deeper, is copied along with its parent and must not clear the text
            // collected so far.
            if (tiefe == 2 && leser.name() == zeilenName) {
                inZeile = true;
                zeile.clear();
            }
            // Here the depth is not asked, so the states of nested lines are gathered as well as
            // those of the outer ones.
            if (nurStatus && inZeile && leser.name() == zeilenName)
                nurStatus->insert(PelmoraPosition::statusFromKey(
                    leser.attributes().value(attributeName(XmlAttribute::Status)).toString()));
        }
        // The token is written before the end tag is evaluated, so the closing tag of a line still
        // goes into the line's text and not into the head. With nurStatus the tokens of a line are
        // dropped.
        if (!inZeile)
            kopfSchreiber.writeCurrentToken(leser);
        else if (!nurStatus)
            zeilenSchreiber.writeCurrentToken(leser);
        if (art != QXmlStreamReader::EndElement)
            continue;
        --tiefe;
        // Goes on unless this end tag closed an outer line. For a line with one nested line the
        // depths run 2, 3, then 2 after the inner end tag and 1 after the outer one; only at 1 is
        // the line complete.
        if (!inZeile || tiefe != 1)
            continue;
        inZeile = false;
        if (nurStatus)
            continue;
        QDomDocument dokument;
        PelmoraPosition position;
        // One unreadable line makes the whole document unreadable. Leaving the line out instead
        // would let the next save write the document back without it.
        if (!dokument.setContent(zeile) || !position.fromXml(dokument.documentElement(), 0, version()))
            return PelmoraBelegWrapper();
        positionen.append(position);
    }
    // The loop also ends on a syntax error, and an empty text is one too. So a document that was
    // not found, whose text is empty, comes back null from here, which several handlers rely on.
    if (leser.hasError())
        return PelmoraBelegWrapper();
    // The head is handed out only after the error check, so nurKopf stays untouched for a broken
    // text.
    if (nurKopf) {
        *nurKopf = kopf;
        return PelmoraBelegWrapper();
    }
    PelmoraBelegWrapper beleg = leseKopfText(kopf);
    if (beleg.isNull())
        return beleg;
    // The lines are added in the order they were read, so the document keeps its line order when
    // it is stored again.
    for (const PelmoraPosition &position : qAsConst(positionen))
        beleg.data()->addPosition(position);
    return beleg;
}

// A query for documents without their lines; a printable output is made
// from the whole document, and one document by id is read whole.
bool isNurKopf(const PelmoraBelegAnfrage &anfrage, int index)
{
    // An id above zero or any print output needs the lines, as does a query that asks for them.
    // belege() uses this to choose the columns it loads and passt() to choose how it parses, so
    // both must keep asking the same function.
    return !anfrage.getPositionen(index) && anfrage.getId(index) <= 0 && anfrage.getDruckausgabe(index) == 0;
}

// What a query without lines reads of a document, kept beside its whole
// text as a real server keeps its documents' heads apart from their lines:
// the text without the lines, and the states of the lines ("1,3").
QPair<QString, QString> kopfUndStatus(const QString &xml)
{
    // Runs leseBeleg() in the mode that parses no line into nodes and builds no document. The
    // returned wrapper is null by design and is ignored; the results come through the two
    // pointers.
    QSet<int> status;
    QString kopf;
    leseBeleg(xml, &status, &kopf);
    // A set has no fixed order. Sorting gives the same states the same text each time: lines in
    // the states 3, 1 and 3 become "1,3".
    QList<int> sortiert = status.values();
    std::sort(sortiert.begin(), sortiert.end());
    QStringList texte;
    for (const int s : qAsConst(sortiert))
        texte << QString::number(s);
    return { kopf, texte.join(QLatin1Char(',')) };
}

// The reverse of the text built by kopfUndStatus(): "1,3" becomes the set of 1 and 3. Empty parts
// are skipped, since an empty text would otherwise yield a state 0 that no line has.
QSet<int> alsStatus(const QString &text)
{
    QSet<int> status;
    for (const QString &teil : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        status.insert(teil.toInt());
    return status;
}

// The product is not rounded here. Callers that need whole cents wrap the call in runde(); with a
// factor of -1.0 it only turns the sign, as for credit notes.
Preis mal(const Preis &preis, double faktor)
{
    return Preis(preis.toDouble() * faktor);
}

// Works on a copy because runden() is called on the object itself and the argument is const.
Preis runde(const Preis &preis)
{
    Preis gerundet = preis;
    return gerundet.runden(2);
}

Preis mitMwst(const Preis &netto, const Prozent &mwst)
{
    Preis brutto = netto;
    brutto.addProzent(mwst);
    return brutto.runden(2);
}

QString datumText(const QDate &datum)
{
    return datum.toString(QStringLiteral("dd.MM.yyyy"));
}

QString betragText(const Preis &preis)
{
    return preis.toString(false, Menge(1.0), 2) + QStringLiteral(" €");
}

} // namespace

// The connection name contains a fresh UUID because Qt keeps connections in one list for the whole
// process: two servers with the same name would replace each other's database. Nothing is opened
// here; a missing assortment or configuration shows up in oeffne().
DemoBestellServer::DemoBestellServer(const QString &datenbankPfad)
    : m_pfad(datenbankPfad),
      m_verbindung(QStringLiteral("demobestellserver-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    initDemoDaten();
    QString fehler;
    // The error text is not looked at here. If the table cannot be read, the assortment is left
    // for oeffne() to test by its number of articles.
    m_sortiment.lese(DemoSortiment::getStandardTabelle(), &fehler);
    QFile datei(QStringLiteral(":/demo/config.xml"));
    if (datei.open(QIODevice::ReadOnly))
        m_config.setContent(&datei);
    m_pelmoraConfig = PelmoraConfig(m_config);
}

// Replaces the whole assortment. Orders already stored are not touched, as their lines hold their
// own texts and prices; new orders and article answers use the new table.
bool DemoBestellServer::setSortiment(const QString &tabelle, QString *fehler)
{
    return m_sortiment.lese(tabelle, fehler);
}

// The configuration exists twice: as nodes, from which config() answers the client, and parsed, by
// which the server calculates charges and totals. Both must change together, or the client would
// show other prices than the order gets.
void DemoBestellServer::aendereKonfiguration(const std::function<void(QDomDocument &)> &aendern)
{
    aendern(m_config);
    m_pelmoraConfig = PelmoraConfig(m_config);
}

// The handle returned by database() is a temporary that is gone at the end of its statement. Qt
// warns and breaks the remaining handles if a connection is removed while one still exists, so
// none may be kept in a variable here.
DemoBestellServer::~DemoBestellServer()
{
    if (QSqlDatabase::contains(m_verbindung)) {
        QSqlDatabase::database(m_verbindung).close();
        QSqlDatabase::removeDatabase(m_verbindung);
    }
}

// The order matters: config() leaves the first customer's addresses as the configuration has them
// and overwrites them for the others. The last field switches the multiplexer on, here for the
// third customer alone. The numbers double as login names and as the seed of each customer's first
// documents.
QList<DemoBestellServer::Kunde> DemoBestellServer::getKunden()
{
    return { { 4711, QStringLiteral("demo"), QStringLiteral("Berg GmbH"), QStringLiteral("Linz"), false },
             { 4712, QStringLiteral("demo"), QStringLiteral("Autohaus Tal"), QStringLiteral("Wels"), false },
             { 4713, QStringLiteral("demo"), QStringLiteral("Werkstatt Nord"), QStringLiteral("Steyr"), true } };
}

// Deletes the database but remembers the highest number it gave out, so that a client which still
// holds old documents never meets their numbers on new ones. The number is kept in m_nummernAb,
// and oeffne() writes it into the new database.
bool DemoBestellServer::setzeZurueck(QString *fehler)
{
    // Every number (documents, lines, complaints, remarks) comes from the
    // one counter; the ids stored count too, should a counter be missing.
    int hoechste = 0;
    if (QFileInfo::exists(m_pfad)) {
        const QString name = m_verbindung + QStringLiteral("-vorher");
        {
            QSqlDatabase vorher = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            vorher.setDatabaseName(m_pfad);
            if (vorher.open()) {
                QSqlQuery q(vorher);
                for (const QString &sql : { QStringLiteral("SELECT wert FROM zaehler WHERE name = 'beleg'"),
                                            QStringLiteral("SELECT MAX(id) FROM beleg"),
                                            QStringLiteral("SELECT MAX(id) FROM reklamation") }) {
                    // A query that fails, for example because an old file lacks the table, is
                    // simply passed over. With a counter of 5240 and a highest document id of 5238
                    // the result is 5240; without the counter it would be 5238.
                    if (q.exec(sql) && q.next())
                        hoechste = qMax(hoechste, q.value(0).toInt());
                }
                vorher.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    // With the database go its write-ahead log and index, or an old log
    // would come back into the new database.
    for (const QString &endung : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        const QString datei = m_pfad + endung;
        // A file that is not there is no error, since the log files exist only at times. One that
        // exists and cannot be removed ends the reset before m_nummernAb is changed.
        if (QFileInfo::exists(datei) && !QFile::remove(datei)) {
            *fehler = QStringLiteral("Die Demo-Datenbank %1 kann nicht entfernt werden.").arg(datei);
            return false;
        }
    }
    // Takes the larger value because this object may have handed out numbers itself that the file
    // no longer shows, for example after a rollback.
    m_nummernAb = qMax(m_nummernAb, hoechste);
    return true;
}

// Can be called on a new file as well as on an existing one: tables are created only where they
// are missing, and the first documents are written only into an empty document table. On failure
// the caller gets false and a message for the user.
bool DemoBestellServer::oeffne(QString *fehler)
{
    // The rest depends on both: legeBelegeAn() picks articles modulo their number, which must not
    // be zero, and config() copies the configuration's nodes.
    if (m_sortiment.getAnzahl() == 0 || m_config.isNull()) {
        *fehler = QStringLiteral("Die Demodaten sind nicht lesbar.");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_verbindung);
    db.setDatabaseName(m_pfad);
    if (!db.open()) {
        *fehler =
            QStringLiteral("Die Demo-Datenbank %1 kann nicht geöffnet werden: %2").arg(m_pfad, db.lastError().text());
        return false;
    }
    // It keeps the access data the customers save for their suppliers: for
    // this user's eyes only (SQLite gives its log files the same rights).
    QFile::setPermissions(m_pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSqlQuery q(db);
    // Every request writes; the write-ahead log keeps that cheap and still
    // safe when the demo is ended.
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    const QStringList tabellen = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS beleg (id INTEGER PRIMARY KEY, kunde INTEGER NOT NULL, "
                       "typ INTEGER NOT NULL, datum TEXT NOT NULL, geaendert TEXT NOT NULL, "
                       "verrechnet INTEGER NOT NULL, xml TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS reklamation (id INTEGER PRIMARY KEY, kunde INTEGER NOT NULL, "
                       "xml TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS zaehler (name TEXT PRIMARY KEY, wert INTEGER NOT NULL)"),
        // What a multiplexer customer saved for an outside supplier.
        QStringLiteral("CREATE TABLE IF NOT EXISTS lieferant (kunde INTEGER NOT NULL, id INTEGER NOT NULL, "
                       "daten TEXT NOT NULL, PRIMARY KEY (kunde, id))"),
    };
    // SQLite runs one statement per exec(), so the tables are created one by one and the first
    // error ends the opening.
    for (const QString &sql : tabellen) {
        if (!q.exec(sql)) {
            *fehler = q.lastError().text();
            return false;
        }
    }
    // A database started anew goes on with the numbers of the one before.
    if (m_nummernAb > 0) {
        // The row must exist before it can be raised. INSERT OR IGNORE creates it in a new
        // database and leaves a counter that is already there alone; MAX in the update then keeps
        // the counter from going back.
        q.exec(QStringLiteral("INSERT OR IGNORE INTO zaehler (name, wert) VALUES ('beleg', %1)").arg(kDemoErsteNummer));
        q.prepare(QStringLiteral("UPDATE zaehler SET wert = MAX(wert, ?) WHERE name = 'beleg'"));
        q.addBindValue(m_nummernAb);
        if (!q.exec()) {
            *fehler = q.lastError().text();
            return false;
        }
    }
    // Each document's head and its lines' states beside its text; a
    // database of an older demo gets them once.
    q.exec(QStringLiteral("ALTER TABLE beleg ADD COLUMN kopf TEXT"));
    q.exec(QStringLiteral("ALTER TABLE beleg ADD COLUMN zeilenstatus TEXT"));
    if (!ergaenzeKoepfe(fehler))
        return false;
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM beleg")) || !q.next()) {
        *fehler = q.lastError().text();
        return false;
    }
    // Documents of any customer count, so a database in use gets no second set of first documents.
    // Deleted documents count too, as they stay in the table with another state.
    if (q.value(0).toInt() > 0)
        return true;
    // A new demo: every customer starts with documents of the last months.
    db.transaction();
    for (const Kunde &kunde : getKunden()) {
        if (!legeBelegeAn(kunde, fehler)) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// Gives out one number for a document, a line, a complaint, a remark or a picture alike. A line
// can therefore be found by its id alone, which returns and complaints depend on. The counter is
// kept in the table and in m_nummernAb, and the higher of the two decides.
int DemoBestellServer::naechsteId()
{
    // A transaction that could not be committed takes the counter back with
    // it; the numbers it handed out are still not handed out again.
    QSqlDatabase db = QSqlDatabase::database(m_verbindung);
    QSqlQuery q(db);
    q.exec(QStringLiteral("INSERT OR IGNORE INTO zaehler (name, wert) VALUES ('beleg', %1)").arg(kDemoErsteNummer));
    // Normally the counter rises by one: 5000 becomes 5001. If a rollback took the table back to
    // 5000 after 5003 had been given out, m_nummernAb is still 5003 and MAX(5001, 5004) continues
    // with 5004.
    q.prepare(QStringLiteral("UPDATE zaehler SET wert = MAX(wert + 1, ?) WHERE name = 'beleg'"));
    q.addBindValue(m_nummernAb + 1);
    q.exec();
    // If the counter cannot be read, 0 stands in for it and the next line goes on from memory
    // alone, so the caller still gets a number that is new for this object.
    const int gezaehlt = q.exec(QStringLiteral("SELECT wert FROM zaehler WHERE name = 'beleg'")) && q.next()
                             ? q.value(0).toInt()
                             : 0;
    m_nummernAb = qMax(gezaehlt, m_nummernAb + 1);
    return m_nummernAb;
}

// Fills the two columns for rows that lack them, from the stored text. List queries without lines
// read those columns alone and would otherwise not find such documents.
bool DemoBestellServer::ergaenzeKoepfe(QString *fehler)
{
    QSqlDatabase db = QSqlDatabase::database(m_verbindung);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT id, xml FROM beleg WHERE kopf IS NULL OR zeilenstatus IS NULL"))) {
        *fehler = q.lastError().text();
        return false;
    }
    // The rows are collected first and written afterwards, so the updates do not change the table
    // while the query still walks through it.
    QList<QPair<int, QString>> offen;
    while (q.next())
        offen.append({ q.value(0).toInt(), q.value(1).toString() });
    if (offen.isEmpty())
        return true;
    // One transaction for all the rows: a commit for each would be slow, and after a failure the
    // database is as it was and the next start tries again.
    db.transaction();
    QSqlQuery schreiben(db);
    schreiben.prepare(QStringLiteral("UPDATE beleg SET kopf = ?, zeilenstatus = ? WHERE id = ?"));
    for (const auto &beleg : qAsConst(offen)) {
        const QPair<QString, QString> kopf = kopfUndStatus(beleg.second);
        schreiben.addBindValue(kopf.first);
        schreiben.addBindValue(kopf.second);
        schreiben.addBindValue(beleg.first);
        if (!schreiben.exec()) {
            *fehler = schreiben.lastError().text();
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// Writes a document under its id, new or changed. The id is the table's only key, so saving an
// existing id replaces the row with all its columns, the customer included; kundenwechsel() moves
// a document in just this way. No transaction is opened here, so callers can combine several saves
// in one.
bool DemoBestellServer::speichere(const PelmoraBeleg &beleg, int kunde, bool verrechnet, QString *xml)
{
    const QString text = belegXml(beleg);
    if (xml)
        *xml = text;
    // Head and states are taken from the very text being saved. As the three columns are written
    // together, a list query without lines sees the same document as one with them.
    const QPair<QString, QString> kopf = kopfUndStatus(text);
    QSqlQuery q(QSqlDatabase::database(m_verbindung));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO beleg (id, kunde, typ, datum, geaendert, verrechnet, xml, kopf, "
                             "zeilenstatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The values are bound by position and must follow the order of the columns named in the
    // statement.
    q.addBindValue(beleg.getId());
    q.addBindValue(kunde);
    q.addBindValue(int(beleg.getTyp()));
    // ISO dates sort as text in the order of time, which the ORDER BY in ladeBelege() needs.
    q.addBindValue(beleg.getBelegdatum().toString(Qt::ISODate));
    q.addBindValue(TzClock::jetzt().toString(Qt::ISODate));
    q.addBindValue(verrechnet ? 1 : 0);
    q.addBindValue(text);
    q.addBindValue(kopf.first);
    q.addBindValue(kopf.second);
    return q.exec();
}

// Marks an order as delivered by changing the stored XML rather than the objects, as the other
// state changes here do. Returns false if the customer has no such order, if it cannot be read or
// if it cannot be saved.
bool DemoBestellServer::liefereAus(int kunde, int auftragId)
{
    const Gespeichert gespeichert = ladeBeleg(kunde, PelmoraBeleg::Auftrag, auftragId);
    QDomDocument dokument;
    // ladeBeleg() returns an empty record when it finds nothing, so the id is compared before the
    // text is used.
    if (gespeichert.id != auftragId || !dokument.setContent(gespeichert.xml))
        return false;
    // elementsByTagName() finds lines at any depth, so text lines below an article get the new
    // state with it.
    const QDomNodeList zeilen = dokument.elementsByTagName(elementName(XmlElement::Position));
    for (int i = 0; i < zeilen.size(); ++i)
        zeilen.at(i).toElement().setAttribute(attributeName(XmlAttribute::Status), QStringLiteral("geliefert"));
    // The changed text is parsed again because speichere() takes a document and derives the text,
    // the head and the line states from that.
    const PelmoraBelegWrapper geliefert = leseBeleg(alsText(dokument));
    return !geliefert.isNull() && speichere(*geliefert, kunde, false);
}

// Loads a customer's documents, oldest first. typ 0 stands for any kind, and an empty ids list for
// no restriction by id. Depending on nurKoepfe a record carries either the head with the states or
// the whole text, never both; nurKopf tells the reader which. A failed query looks like an empty
// result.
QList<DemoBestellServer::Gespeichert> DemoBestellServer::ladeBelege(int kunde, int typ, bool nurKoepfe,
                                                                   const QList<int> &ids) const
{
    QList<Gespeichert> liste;
    QSqlQuery q(QSqlDatabase::database(m_verbindung));
    // A query by ids reads those documents only, not the text of every large
    // order of the customer.
    QStringList platzhalter;
    for (int i = 0; i < ids.size(); ++i)
        platzhalter << QStringLiteral("?");
    // Only fixed pieces of SQL and question marks are put into the statement; the values
    // themselves are bound. For three ids the added condition reads "AND id IN (?,?,?)".
    q.prepare(QStringLiteral("SELECT id, kunde, typ, %1 FROM beleg WHERE kunde = ? AND (? = 0 OR typ = ?)%2 "
                             "ORDER BY datum, id")
                  .arg(nurKoepfe ? QStringLiteral("kopf, zeilenstatus") : QStringLiteral("xml"),
                       ids.isEmpty() ? QString()
                                     : QStringLiteral(" AND id IN (%1)").arg(platzhalter.join(QLatin1Char(',')))));
    q.addBindValue(kunde);
    // Bound twice because the kind appears twice: once for the test against 0, which switches the
    // filter off, and once for the comparison.
    q.addBindValue(typ);
    q.addBindValue(typ);
    for (const int id : ids)
        q.addBindValue(id);
    if (!q.exec())
        return liste;
    while (q.next()) {
        Gespeichert beleg;
        beleg.id = q.value(0).toInt();
        beleg.kunde = q.value(1).toInt();
        beleg.typ = q.value(2).toInt();
        if (nurKoepfe) {
            beleg.kopf = q.value(3).toString();
            beleg.zeilenStatus = alsStatus(q.value(4).toString());
            beleg.nurKopf = true;
        } else {
            beleg.xml = q.value(3).toString();
        }
        liste.append(beleg);
    }
    return liste;
}

// Searches among the customer's own documents, so the id of another customer's document finds
// nothing. Without a match the record is an empty one: its text parses to a null document, which
// is how most callers notice it.
DemoBestellServer::Gespeichert DemoBestellServer::ladeBeleg(int kunde, int typ, int id) const
{
    for (const Gespeichert &beleg : ladeBelege(kunde, typ)) {
        if (beleg.id == id)
            return beleg;
    }
    return Gespeichert();
}

// Builds the line for an article of the assortment with the texts, weight and flags it has now, so
// the stored order stays as it was if the assortment changes later. Dates, delivery note and
// invoice stay empty, since nothing is delivered yet. The unit price comes from the caller because
// a supplier's order has other prices.
PelmoraPosition DemoBestellServer::artikelPosition(int id, const DemoArtikel &artikel, const Menge &menge,
                                                   int status, const Preis &einzelNetto,
                                                   const QString &auftragsnummer) const
{
    const Prozent mwst = m_sortiment.getMwst();
    // The line total is rounded before VAT is added, and the gross total is taken from it, not
    // from the gross unit price. Three pieces at 1.99 net and 20 % make 5.97 and 7.16; three times
    // the gross unit price of 2.39 would be 7.17.
    const Preis positionNetto = runde(einzelNetto * menge);
    PelmoraPosition position;
    position.setPosition(id, 3, status, artikel.id, menge, artikel.artikelnummer, artikel.beschreibung,
                         artikel.hersteller, artikel.herstellernummer, artikel.einspeiserId, artikel.listenpreis,
                         einzelNetto, mitMwst(einzelNetto, mwst), positionNetto, mitMwst(positionNetto, mwst),
                         MehrwertSteuer(mwst), Prozent(100.0), Prozent(100.0), Gewicht(artikel.gewicht),
                         artikel.paketfaehig, artikel.sperrgut, artikel.gefahrgut, auftragsnummer, QDate(), QString(),
                         QDate(), QString(), Menge(0.0), Prozent(0.0));
    return position;
}

// A line without an article: article id 0, quantity 1 and no weight, with unit and line price the
// same. It serves for delivery charges, which pass 0 % for rabattierbar to stay out of the
// document's discount, and for the credit note of the first documents, which passes a negative
// price.
PelmoraPosition DemoBestellServer::kostenPosition(int id, int typ, const QString &text, const Preis &netto,
                                                  const Prozent &rabattierbar) const
{
    const Prozent mwst = m_sortiment.getMwst();
    PelmoraPosition position;
    position.setPosition(id, typ, PelmoraPosition::Reserviert, 0, Menge(1.0), QString(), text, QString(), QString(),
                         0, netto, netto, mitMwst(netto, mwst), netto, mitMwst(netto, mwst), MehrwertSteuer(mwst),
                         Prozent(100.0), rabattierbar, Gewicht(0), true, false, false, QString(), QDate(),
                         QString(), QDate(), QString(), Menge(0.0), Prozent(0.0));
    return position;
}

// Builds the deposit, levy and procurement lines that accompany an article. They carry its number
// and name, so that they can be told apart in the order, but article id 0 and no weight, so that
// they do not count as goods of their own.
PelmoraPosition DemoBestellServer::nebenkostenPosition(int id, int typ, const QString &text, const DemoArtikel &artikel,
                                                       const Preis &betrag, const Menge &menge, int status,
                                                       const QString &auftragsnummer) const
{
    const Prozent mwst = m_sortiment.getMwst();
    // Deposit and levy share the discount of the goods where the
    // configuration says so; procurement costs never do.
    const bool rabattierbar = typ != 18 && m_pelmoraConfig.getVerhalten().isPfandUmweltbeitragRabattierbar();
    PelmoraPosition position;
    position.setPosition(id, typ, status, 0, menge, artikel.artikelnummer, text + QLatin1Char(' ') + artikel.beschreibung,
                         artikel.hersteller, QString(), 0, betrag, betrag, mitMwst(betrag, mwst),
                         runde(betrag * menge), mitMwst(runde(betrag * menge), mwst), MehrwertSteuer(mwst),
                         Prozent(100.0), rabattierbar ? Prozent(100.0) : Prozent(0.0), Gewicht(0), true, false, false,
                         auftragsnummer, QDate(), QString(), QDate(), QString(), Menge(0.0), Prozent(0.0));
    return position;
}

// Has to run after the last line has been added and after the discount has been set, because it
// reads both from the document. Callers that add a charge later must call it again, or the stored
// totals would miss the charge.
void DemoBestellServer::setzeSummen(PelmoraBeleg &beleg) const
{
    // The totals as the client's basket works them out, by the same rule:
    // net or gross lines as the configuration calculates, VAT per rate, the
    // document's discount on the share of each line that takes it.
    const int preisModus = m_pelmoraConfig.getVerhalten().getSteuerberechnung() == PelmoraConfig::SteuerberechnungBrutto
                               ? SteuerSummen::Brutto
                               : SteuerSummen::Netto;
    SteuerSummen summen;
    summen.setRabatt(beleg.getBelegrabatt());
    // Text lines have no price and are left out. The net unit price and the gross line price are
    // both handed over, and preisModus tells the calculation which of them to build on.
    for (const PelmoraPosition &position : beleg.getPositionen(1)) {
        if (position.getTyp() == PelmoraPosition::Text || position.getTyp() == PelmoraPosition::Text2)
            continue;
        summen.addPosition(position.getTyp(), preisModus, position.getEinzelpreisNetto(),
                           position.getPositionspreisBrutto(), position.getMenge(), position.getMwst(),
                           MehrwertSteuer::Normal, position.getListenpreis(), position.getBelegrabattierbarkeit(),
                           position.getBelegrabattierbarkeit(), 2);
    }
    beleg.setEndpreisNetto(summen.getSumme());
    beleg.setEndpreisBrutto(summen.getSummeBrutto());
}

// Writes one customer's first documents and runs inside the transaction opened by oeffne(), so a
// failure leaves none of them behind. The documents are dated relative to today, which keeps paid,
// open and recent invoices in the list whenever the demo is set up.
bool DemoBestellServer::legeBelegeAn(const Kunde &kunde, QString *fehler)
{
    const QDate heute = TzClock::heute();
    const QList<DemoArtikel> artikel = m_sortiment.getArtikel();
    // Which articles a document holds follows from the customer and the
    // document's place, so every new demo shows the same documents.
    int auswahl = kunde.nummer * 7;
    // A deposit part for the next line, so there is a deposit to return.
    int pfandteil = -1;
    // A simple fixed sequence instead of chance. Customer 4711 starts at 32977; with ten articles
    // the next values are 1220160 % 10 = 0, then 11 % 10 = 1, then 48 % 10 = 8. The state lives in
    // auswahl, so the order of the calls below decides which document gets which article.
    const auto naechster = [&]() -> const DemoArtikel & {
        auswahl = (auswahl * 37 + 11) % artikel.size();
        if (pfandteil >= 0)
            auswahl = std::exchange(pfandteil, -1);
        return artikel.at(auswahl);
    };
    // The lines of an invoice or delivery note name the order they were
    // delivered for, which the customer placed before.
    const auto fuelle = [&](PelmoraBeleg &beleg, int zeilen, int status, const QString &lieferschein,
                            const QString &rechnung, const QDate &datum) {
        // An invoice or delivery note draws an order number from the counter, so no later document
        // can receive the same one. For an order or offer the document's own number is used, so
        // kopf() must have run before.
        const QString auftragsnummer = beleg.getTyp() == PelmoraBeleg::Rechnung
                                               || beleg.getTyp() == PelmoraBeleg::Lieferschein
                                           ? QStringLiteral("A-") + QString::number(naechsteId())
                                           : beleg.getBelegnummer();
        for (int i = 0; i < zeilen; ++i) {
            const DemoArtikel &a = naechster();
            // The quantity depends on the article's place in the assortment and lies between 1 and
            // 4: place 6 gives 1 + 6 % 4 = 3.
            const Menge menge(double(1 + (auswahl % 4)));
            PelmoraPosition zeile = artikelPosition(naechsteId(), a, menge, status, a.getNettoPreis(menge));
            const bool geliefert = status == PelmoraPosition::Geliefert;
            // The line is set a second time, now with the delivery and invoice data that
            // artikelPosition() leaves empty. Its id and rounded line prices are taken over from
            // the first pass, so no second number is used up.
            zeile.setPosition(zeile.getId(), 3, status, a.id, menge, a.artikelnummer, a.beschreibung, a.hersteller,
                              a.herstellernummer, a.einspeiserId, a.listenpreis,
                              a.getNettoPreis(menge), mitMwst(a.getNettoPreis(menge), m_sortiment.getMwst()),
                              zeile.getPositionspreisNetto(), zeile.getPositionspreisBrutto(),
                              MehrwertSteuer(m_sortiment.getMwst()), Prozent(100.0), Prozent(100.0),
                              Gewicht(a.gewicht), a.paketfaehig, a.sperrgut, a.gefahrgut, auftragsnummer,
                              geliefert ? datum : QDate(), lieferschein, rechnung.isEmpty() ? QDate() : datum,
                              rechnung, geliefert ? menge : Menge(0.0), Prozent(0.0));
            beleg.addPosition(zeile);
            // An article with a deposit gets a second line of kind 6 with the same quantity, state
            // and document numbers. positionen() finds deposits to return by this kind.
            if (a.pfand.isPositive()) {
                PelmoraPosition pfand = kostenPosition(naechsteId(), 6, QStringLiteral("Pfand ") + a.beschreibung,
                                                       a.pfand);
                // kostenPosition() knows a quantity of 1 only, so the line is written again with
                // the real quantity, the total for it and the delivery data, keeping the id.
                pfand.setPosition(pfand.getId(), 6, status, 0, menge, a.artikelnummer,
                                  QStringLiteral("Pfand ") + a.beschreibung, a.hersteller, QString(), 0, a.pfand,
                                  a.pfand, mitMwst(a.pfand, m_sortiment.getMwst()), runde(a.pfand * menge),
                                  mitMwst(runde(a.pfand * menge), m_sortiment.getMwst()),
                                  MehrwertSteuer(m_sortiment.getMwst()), Prozent(100.0), Prozent(100.0), Gewicht(0),
                                  true, false, false, auftragsnummer, geliefert ? datum : QDate(),
                                  lieferschein, rechnung.isEmpty() ? QDate() : datum, rechnung,
                                  geliefert ? menge : Menge(0.0), Prozent(0.0));
                beleg.addPosition(pfand);
            }
        }
        setzeSummen(beleg);
    };
    // Gives a document its number and the fields common to all kinds. The id is also part of the
    // visible number: with the prefix "R-" and the id 5001 the document is called "R-5001".
    const auto kopf = [&](PelmoraBeleg &beleg, const QString &praefix, const QDate &datum) {
        const int id = naechsteId();
        beleg.setId(id);
        beleg.setBelegnummer(praefix + QString::number(id));
        beleg.setKundennummer(kunde.nummer);
        beleg.setBelegdatum(datum);
        beleg.setErstellt(Datum(datum, QTime(8, 15)));
        beleg.setMitarbeiter(QStringLiteral("S. Kraus"));
        beleg.setStatus(PelmoraBeleg::Aktiv);
        beleg.setLieferung(true);
    };

    bool ok = true;
    // Invoices of the last months, the older ones paid, and one credit note.
    const QList<int> rechnungsTage = { 80, 52, 33, 17, 6 };
    // The five invoices get 2, 3, 4, 2 and 3 article lines. fuelle() ends with the totals, which
    // must be there before the amount paid is set from them.
    for (int i = 0; i < rechnungsTage.size(); ++i) {
        const QDate datum = heute.addDays(-rechnungsTage.at(i));
        PelmoraRechnung rechnung;
        kopf(rechnung, QStringLiteral("R-"), datum);
        rechnung.setRechnungsnummer(rechnung.getBelegnummer());
        const QString lieferschein = QStringLiteral("L-") + QString::number(rechnung.getId());
        fuelle(rechnung, 2 + i % 3, PelmoraPosition::Geliefert, lieferschein, rechnung.getBelegnummer(), datum);
        rechnung.setFaelligkeitsdatum(datum.addDays(30));
        rechnung.setSkontodatum(datum.addDays(10));
        // The cash discount ends ten days after the invoice date. For the invoice of 6 days ago
        // that day is still to come, so 2 % can be claimed; for the one of 17 days ago it has
        // passed and the share is 0.
        rechnung.setSkonto(Prozent(2.0), Prozent(datum.addDays(10) >= heute ? 2.0 : 0.0));
        // The first three invoices, 80, 52 and 33 days old, are past their 30 days and are marked
        // as paid in full on the ninth day. The other two stay open, so a query for open invoices
        // has something to find.
        if (i < 3) {
            rechnung.setBezahlt(rechnung.getEndpreisBrutto());
            rechnung.setKomplettBezahltDatum(datum.addDays(9));
        }
        // After the first failed save the condition is false and later saves are skipped; the
        // numbers already drawn stay used.
        ok = ok && speichere(rechnung, kunde.nummer, true);
    }
    {
        PelmoraRechnung gutschrift;
        kopf(gutschrift, QStringLiteral("G-"), heute.addDays(-40));
        gutschrift.setRechnungsnummer(gutschrift.getBelegnummer());
        const DemoArtikel &a = naechster();
        // The price is negative and the quantity 1, so the totals come out negative, and
        // belegTitel() names such a document a credit note.
        const Preis netto = runde(mal(a.getNettoPreis(Menge(1.0)), -1.0));
        gutschrift.addPosition(kostenPosition(naechsteId(), 3, QStringLiteral("Gutschrift ") + a.beschreibung, netto));
        setzeSummen(gutschrift);
        ok = ok && speichere(gutschrift, kunde.nummer, true);
    }
    // A delivery note not yet invoiced.
    {
        PelmoraBeleg *lieferschein = new PelmoraLieferschein;
        PelmoraBelegWrapper halter(lieferschein);
        kopf(*lieferschein, QStringLiteral("L-"), heute.addDays(-2));
        // Looks for the first article with a deposit and makes it the next one that naechster()
        // returns. If the assortment has none, the value stays -1 and the usual sequence goes on.
        for (int i = 0; i < artikel.size() && pfandteil < 0; ++i)
            pfandteil = artikel.at(i).pfand.isPositive() ? i : -1;
        fuelle(*lieferschein, 3, PelmoraPosition::Geliefert, lieferschein->getBelegnummer(), QString(),
               heute.addDays(-2));
        lieferschein->setZustellung(PelmoraBeleg::Unterwegs);
        ok = ok && speichere(*lieferschein, kunde.nummer, false);
    }
    // An order in work, an inquiry and an offer.
    {
        PelmoraAuftrag auftrag;
        kopf(auftrag, QStringLiteral("A-"), heute.addDays(-1));
        auftrag.setBestellername(QStringLiteral("Jens Brandt"));
        auftrag.setTour(QStringLiteral("Tour Nord"));
        fuelle(auftrag, 2, PelmoraPosition::Reserviert, QString(), QString(), QDate());
        ok = ok && speichere(auftrag, kunde.nummer, false);

        PelmoraAuftrag anfrage;
        kopf(anfrage, QStringLiteral("A-"), heute.addDays(-3));
        anfrage.setBestellername(QStringLiteral("Eva Roth"));
        fuelle(anfrage, 2, PelmoraPosition::Angefragt, QString(), QString(), QDate());
        ok = ok && speichere(anfrage, kunde.nummer, false);

        PelmoraAngebot angebot;
        kopf(angebot, QStringLiteral("AN-"), heute.addDays(-4));
        fuelle(angebot, 2, PelmoraPosition::Angefragt, QString(), QString(), QDate());
        ok = ok && speichere(angebot, kunde.nummer, false);
    }
    if (!ok && fehler)
        *fehler = QSqlDatabase::database(m_verbindung).lastError().text();
    return ok;
}

TzVersion DemoBestellServer::getKordoVersion()
{
    return Tz::getSystemVersion();
}

// The single entry for requests. An answer with an empty error message is a success, even if its
// content is empty too. Login is the customer number as text and is compared on each request, as
// the server keeps no session.
DemoBestellServer::Antwort DemoBestellServer::beantworte(const QString &requestKey, const QString &login,
                                                        const QString &passwort, const QDomDocument &inhalt)
{
    Kunde kunde;
    for (const Kunde &k : getKunden()) {
        if (QString::number(k.nummer) == login && k.passwort == passwort)
            kunde = k;
    }
    // The record starts out without a customer number, so 0 means that no customer matched both
    // the number and the password.
    if (kunde.nummer == 0)
        return { QString(), kKeineBerechtigung };

    if (requestKey == getRequestKey(RequestConfig))
        return config(kunde, inhalt);
    if (requestKey == getRequestKey(RequestArtikelAnfrage))
        return artikel(kunde, inhalt);
    if (requestKey == getRequestKey(RequestBelegAnfrage))
        return belege(kunde, inhalt);
    if (requestKey == getRequestKey(RequestCreateAuftrag))
        return auftrag(kunde, inhalt);
    // A request may change several documents, so the whole step runs in one transaction through
    // gebucht(). Handlers that open a transaction of their own, such as the return and the
    // complaint, must not be wrapped like this: SQLite does not nest them.
    if (requestKey == getRequestKey(RequestBelegUpdate)) {
        return gebucht(QStringLiteral("Die Änderung der Belege konnte nicht gespeichert werden; die Belege sind "
                                      "unverändert."),
                       [&]() { return belegUpdate(kunde, inhalt); });
    }
    if (requestKey == getRequestKey(RequestBelegBemerkung))
        return bemerkung(kunde, inhalt);
    if (requestKey == getRequestKey(RequestBelegKundenwechsel))
        return kundenwechsel(kunde, inhalt);
    if (requestKey == getRequestKey(RequestTourFahrtAnfrage))
        return tourfahrten(inhalt);
    if (requestKey == getRequestKey(RequestPositionsAnfrage))
        return positionen(kunde, inhalt);
    if (requestKey == getRequestKey(RequestReklamation))
        return reklamation(kunde, inhalt);
    if (requestKey == getRequestKey(RequestReklamationsAnfrage))
        return reklamationen(kunde);
    // The root path: the client's question for an update, which the
    // reply's "kordoversion" answers; everything else the demo has no data
    // for.
    return {};
}

// The multiplexer customer orders also from the outside suppliers of the
// assortment, through an online ordering system of theirs: the parcel
// service and the tour also carry the suppliers' goods (a supplier no charge
// links is one the client leaves out), and each supplier names its own
// charges, which those two are sent as, and the data suppliers it carries.
// The system kind describes its access fields, so the supplier settings show
// the demo customer's access data.
void DemoBestellServer::fuegeMultiplexerHinzu(QDomDocument &config, const Kunde &kunde) const
{
    const QList<DemoSortiment::Lieferant> lieferanten = m_sortiment.getLieferanten();
    // Each supplier as the customer saved it; until then the demo's access
    // data, hint and links.
    const QMap<int, MultiplexerLieferant> gespeichert = ladeLieferanten(kunde.nummer);
    QList<MultiplexerLieferant> einstellungen;
    for (const DemoSortiment::Lieferant &l : lieferanten) {
        // value() gives an empty record when nothing is stored, and contains() decides whether it
        // is filled with the defaults. A customer who saved an empty hint or no links at all
        // therefore keeps exactly that.
        MultiplexerLieferant lieferant = gespeichert.value(l.id);
        if (!gespeichert.contains(l.id)) {
            QJsonObject zugang;
            zugang.insert(QStringLiteral("typ"), kDemoOnlineSystem);
            zugang.insert(QStringLiteral("beschreibung"), l.name);
            zugang.insert(QStringLiteral("kundennummer"), QString::number(kunde.nummer));
            zugang.insert(QStringLiteral("benutzername"), QStringLiteral("demo%1").arg(kunde.nummer));
            lieferant.onlineSystemDaten = OnlineSystemDaten(QJsonDocument(zugang));
            lieferant.einstellungen.setHinweis(QStringLiteral("Lieferung in %1 Stunden").arg(l.minuten / 60));
            lieferant.einstellungen.setZustellGebuehrLinks(standardLinks());
        }
        einstellungen << lieferant;
    }

    for (QDomElement gebuehr = config.documentElement().firstChildElement(QStringLiteral("zustellgebuehr"));
         !gebuehr.isNull(); gebuehr = gebuehr.nextSiblingElement(QStringLiteral("zustellgebuehr"))) {
        const int id = gebuehr.attribute(QStringLiteral("id")).toInt();
        // Marks each delivery charge of the dealer with the suppliers linked to it. With the
        // standard links the charges 3 and 5 get a "lieferant" element for each supplier that
        // still uses those links, and other charges get none. The lists lieferanten and
        // einstellungen run in parallel, so index i means the same supplier in both.
        for (int i = 0; i < lieferanten.size(); ++i) {
            bool verlinkt = false;
            for (const auto &link : einstellungen.at(i).einstellungen.getZustellGebuehrLinks())
                verlinkt = verlinkt || link.first == id;
            if (!verlinkt)
                continue;
            QDomElement lieferant = config.createElement(QStringLiteral("lieferant"));
            lieferant.setAttribute(QStringLiteral("id"), lieferanten.at(i).id);
            lieferant.setAttribute(QStringLiteral("name"), lieferanten.at(i).name);
            gebuehr.appendChild(lieferant);
        }
    }

    QDomElement multiplexer = config.createElement(QStringLiteral("multiplexer"));
    for (int i = 0; i < lieferanten.size(); ++i) {
        const DemoSortiment::Lieferant &l = lieferanten.at(i);
        const MultiplexerLieferant &eigene = einstellungen.at(i);
        QDomElement lieferant = config.createElement(QStringLiteral("lieferant"));
        lieferant.setAttribute(QStringLiteral("id"), l.id);
        lieferant.setAttribute(QStringLiteral("name"), l.name);
        lieferant.setAttribute(QStringLiteral("hinweis"), eigene.einstellungen.getHinweis());
        // The access data is a JSON object and travels as compact text in a single attribute; the
        // DOM escapes its quotation marks when the answer is written.
        lieferant.setAttribute(QStringLiteral("onlinesystemdaten"),
                               QString::fromUtf8(eigene.onlineSystemDaten.toJson().toJson(QJsonDocument::Compact)));
        for (const auto &gebuehren : lieferantenGebuehren()) {
            QDomElement gebuehr = config.createElement(QStringLiteral("lieferantzustellgebuehr"));
            gebuehr.setAttribute(QStringLiteral("id"), gebuehren.first);
            gebuehr.setAttribute(QStringLiteral("name"), gebuehren.second);
            lieferant.appendChild(gebuehr);
        }
        // first is the id of the dealer's charge and second that of the supplier's own. The pair 3
        // and 1 says that whoever chooses charge 3 gets the supplier's charge 1, named "Standard".
        for (const auto &link : eigene.einstellungen.getZustellGebuehrLinks()) {
            QDomElement e = config.createElement(QStringLiteral("zustellgebuehrlink"));
            e.setAttribute(QStringLiteral("vkid"), link.first);
            e.setAttribute(QStringLiteral("ekid"), link.second);
            lieferant.appendChild(e);
        }
        // Collects data suppliers until there are six, under the name of a manufacturer they
        // supply. Articles without one have id 0 and are skipped, and the map lists each id once
        // and in rising order.
        QMap<int, QString> einspeiser;
        for (const DemoArtikel &artikel : m_sortiment.getArtikel()) {
            if (artikel.einspeiserId > 0 && einspeiser.size() < 6)
                einspeiser.insert(artikel.einspeiserId, artikel.hersteller);
        }
        for (auto it = einspeiser.cbegin(); it != einspeiser.cend(); ++it) {
            QDomElement e = config.createElement(QStringLiteral("einspeiser"));
            e.setAttribute(QStringLiteral("id"), it.key());
            e.setAttribute(QStringLiteral("name"), it.value());
            lieferant.appendChild(e);
        }
        multiplexer.appendChild(lieferant);
    }
    QDomElement system = config.createElement(QStringLiteral("onlinesystem"));
    system.setAttribute(QStringLiteral("typ"), kDemoOnlineSystem);
    // Each entry describes one input field of the supplier settings: its id and, as JSON, its
    // label, width and input rules. The option marked as optional may stay empty.
    const QList<QPair<int, QJsonObject>> felder = {
        { 0, QJsonObject{ { QStringLiteral("labeltext"), QStringLiteral("Kundennummer") },
                          { QStringLiteral("max_width"), 120 },
                          { QStringLiteral("regexp"), QStringLiteral("[0-9]+") } } },
        { 1, QJsonObject{ { QStringLiteral("labeltext"), QStringLiteral("Benutzername") },
                          { QStringLiteral("max_width"), 200 } } },
        { 2, QJsonObject{ { QStringLiteral("labeltext"), QStringLiteral("Passwort") },
                          { QStringLiteral("max_width"), 200 },
                          { QStringLiteral("optional"), true },
                          { QStringLiteral("passwort_echomode"), true },
                          { QStringLiteral("hinweistext"),
                            QStringLiteral("In der Demo nicht nötig.") } } },
    };
    for (const auto &feld : felder) {
        QDomElement option = config.createElement(QStringLiteral("option"));
        option.setAttribute(QStringLiteral("id"), feld.first);
        option.setAttribute(QStringLiteral("data"), QString::fromUtf8(QJsonDocument(feld.second).toJson(QJsonDocument::Compact)));
        system.appendChild(option);
    }
    for (const auto &eigene : lieferantenGebuehren()) {
        QDomElement gebuehr = config.createElement(QStringLiteral("zustellgebuehr"));
        gebuehr.setAttribute(QStringLiteral("name"), eigene.second);
        system.appendChild(gebuehr);
    }
    multiplexer.appendChild(system);
    // Appended last and below the "kordo" element. If the configuration has no such element, the
    // DOM call has no effect and the client receives no multiplexer part.
    config.documentElement().firstChildElement(QStringLiteral("kordo")).appendChild(multiplexer);
}

// Reads what speichereLieferanten() wrote, keyed by supplier id. A supplier that is missing from
// the map has never been saved by this customer; callers use that to fall back on the standard
// links. A failed query gives the same empty map.
QMap<int, MultiplexerLieferant> DemoBestellServer::ladeLieferanten(int kunde) const
{
    QMap<int, MultiplexerLieferant> lieferanten;
    QSqlQuery q(QSqlDatabase::database(m_verbindung));
    q.prepare(QStringLiteral("SELECT id, daten FROM lieferant WHERE kunde = ?"));
    q.addBindValue(kunde);
    if (!q.exec())
        return lieferanten;
    while (q.next()) {
        const QJsonObject daten = QJsonDocument::fromJson(q.value(1).toString().toUtf8()).object();
        MultiplexerLieferant lieferant;
        lieferant.id = q.value(0).toInt();
        lieferant.onlineSystemDaten =
            OnlineSystemDaten(QJsonDocument(daten.value(QStringLiteral("onlinesystemdaten")).toObject()));
        lieferant.einstellungen.setHinweis(daten.value(QStringLiteral("hinweis")).toString());
        QList<QPair<int, int>> links;
        // Each link is stored as an array of two numbers, such as [3,1]. A missing or damaged
        // entry reads as 0 and so matches no charge with a positive id.
        for (const QJsonValue &link : daten.value(QStringLiteral("links")).toArray())
            links << qMakePair(link.toArray().at(0).toInt(), link.toArray().at(1).toInt());
        lieferant.einstellungen.setZustellGebuehrLinks(links);
        lieferanten.insert(lieferant.id, lieferant);
    }
    return lieferanten;
}

// Saves all the suppliers of one request or none. Suppliers not in the list keep their stored
// settings, because rows are replaced one by one and none are deleted.
bool DemoBestellServer::speichereLieferanten(int kunde, const QList<MultiplexerLieferant> &lieferanten)
{
    QSqlDatabase db = QSqlDatabase::database(m_verbindung);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO lieferant (kunde, id, daten) VALUES (?, ?, ?)"));
    for (const MultiplexerLieferant &lieferant : lieferanten) {
        QJsonArray links;
        for (const auto &link : lieferant.einstellungen.getZustellGebuehrLinks())
            links.append(QJsonArray{ link.first, link.second });
        // The keys must match those read in ladeLieferanten(). The whole record sits in one text
        // column, so a new setting needs no change to the table.
        const QJsonObject daten{ { QStringLiteral("onlinesystemdaten"), lieferant.onlineSystemDaten.toJson().object() },
                                 { QStringLiteral("hinweis"), lieferant.einstellungen.getHinweis() },
                                 { QStringLiteral("links"), links } };
        q.addBindValue(kunde);
        q.addBindValue(lieferant.id);
        q.addBindValue(QString::fromUtf8(QJsonDocument(daten).toJson(QJsonDocument::Compact)));
        if (!q.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// Answers with the configuration adapted to the customer. A request with content is at the same
// time a save, but for the multiplexer customer only; it is stored first, so that the answer built
// afterwards already shows the new settings.
DemoBestellServer::Antwort DemoBestellServer::config(const Kunde &kunde, const QDomDocument &inhalt)
{
    // The multiplexer settings send the suppliers as the customer edited
    // them: the server keeps their access data, links and hint, and answers
    // with the configuration that now holds them. Suppliers it does not
    // have stay out.
    if (!inhalt.isNull() && kunde.multiplexer) {
        QList<MultiplexerLieferant> bekannte;
        for (const MultiplexerLieferant &lieferant : PelmoraConfig(inhalt).getKordo().getMultiplexerLieferanten()) {
            if (m_sortiment.findeLieferant(lieferant.id))
                bekannte << lieferant;
        }
        if (!speichereLieferanten(kunde.nummer, bekannte))
            return { QString(), QStringLiteral("Die Einstellungen der Lieferanten konnten nicht gespeichert werden.") };
    }
    // QDom nodes are shared by reference, so a plain copy would write this customer's name and
    // number into m_config and with that into the next customer's answer. The deep clone keeps the
    // changes local.
    QDomDocument config = m_config.cloneNode(true).toDocument();
    QDomElement k = config.documentElement().firstChildElement(QStringLiteral("kunde"));
    k.setAttribute(QStringLiteral("knr"), kunde.nummer);
    for (QDomElement a = k.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
        // The first customer keeps the names and places from the configuration file. For the
        // others each child element of "kunde" gets their own.
        if (kunde.nummer != getKunden().constFirst().nummer) {
            a.setAttribute(QStringLiteral("name"), kunde.name);
            a.setAttribute(QStringLiteral("ort"), kunde.ort);
        }
    }
    if (kunde.multiplexer)
        fuegeMultiplexerHinzu(config, kunde);
    // The date of the rates is set to today on each answer, as the file carries a fixed one.
    QDomElement kurse = config.documentElement().firstChildElement(QStringLiteral("kurse"));
    if (!kurse.isNull())
        kurse.setAttribute(QStringLiteral("datum"), dateToXml(TzClock::heute()));
    return { alsText(config), QString() };
}

// Answers several queries in one list. Each article found is written with the index of its query,
// by which the client can assign it; a query without a match leaves no trace in the list. The text
// is streamed, so no tree of all the articles is built.
DemoBestellServer::Antwort DemoBestellServer::artikel(const Kunde &kunde, const QDomDocument &inhalt) const
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.fromXml(inhalt.documentElement(), 0, version());
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartElement(elementName(XmlElement::Artikelliste));
    for (const int index : anfrage.getIndizes()) {
        QList<const DemoArtikel *> treffer;
        // A search by article id looks up that one article and ignores the text fields. Otherwise
        // the fields are tried in turn, and the next is used only if the one before found nothing:
        // EAN code, search pattern with manufacturer and data supplier, then the supplier's
        // number.
        if (anfrage.getSuchTyp(index) == PelmoraArtikelAnfrage::ArtikelId) {
            const DemoArtikel *artikel = m_sortiment.findeId(anfrage.getArtikelID(index));
            if (artikel && anfrage.getErsatzartikelSuche(index)) {
                // The article itself leads its substitutes, so the client
                // offers the choice between them.
                treffer.append(artikel);
                // Ids of substitutes that are not in the assortment are left out without a
                // message.
                for (const int id : artikel->ersatzIds) {
                    if (const DemoArtikel *ersatz = m_sortiment.findeId(id))
                        treffer.append(ersatz);
                }
            } else if (artikel) {
                treffer.append(artikel);
            }
        } else {
            const bool anfang = anfrage.getSuchTyp(index) == PelmoraArtikelAnfrage::Anfangssuche;
            if (!anfrage.getEanCode(index).trimmed().isEmpty())
                treffer = m_sortiment.sucheEan(anfrage.getEanCode(index));
            if (treffer.isEmpty())
                treffer = m_sortiment.suche(anfrage.getSuchmuster(index), anfang, anfrage.getHersteller(index),
                                            anfrage.getEinspeiserID(index));
            if (treffer.isEmpty() && !anfrage.getLieferantNummer(index).trimmed().isEmpty())
                treffer = m_sortiment.suche(anfrage.getLieferantNummer(index), false);
        }
        // An article nobody has is no article at all: the query stays
        // without an answer, which the client reports as unknown.
        for (const DemoArtikel *artikel : treffer)
            m_sortiment.schreibe(xml, *artikel, index, anfrage.getMenge(index), kunde.multiplexer);
    }
    xml.writeEndElement();
    return { text, QString(), true };
}

// Decides whether a stored document answers query number index. If it had to be parsed for that,
// it is passed on through gelesen; for a query by kind or id alone it stays null and the caller
// reads it. The cheap tests on the record come first, so documents of another kind are not parsed
// at all.
bool DemoBestellServer::passt(const Gespeichert &gespeichert, const PelmoraBelegAnfrage &anfrage, int index,
                             PelmoraBelegWrapper *gelesen) const
{
    if (anfrage.getTyp(index) > 0 && gespeichert.typ != anfrage.getTyp(index))
        return false;
    // An id settles the matter: dates, states and the deleted mark are not asked any more. A
    // document known by its number is thus found even after it was deleted.
    if (anfrage.getId(index) > 0)
        return gespeichert.id == anfrage.getId(index);
    const bool mitZeilen = !isNurKopf(anfrage, index);
    // A head read alone brings its lines' states along.
    QSet<int> zeilenStatus = gespeichert.zeilenStatus;
    // There are three ways to read: a stored head is parsed as it is and has its states from the
    // table; a whole text is read without lines, collecting the states on the way; or it is read
    // with its lines, whose states are gathered further below.
    const PelmoraBelegWrapper beleg = gespeichert.nurKopf
                                          ? leseKopfText(gespeichert.kopf)
                                          : leseBeleg(gespeichert.xml, mitZeilen ? nullptr : &zeilenStatus);
    if (gelesen)
        *gelesen = beleg;
    if (beleg.isNull())
        return false;
    if (!anfrage.getGeloescht(index) && beleg->getStatus() == PelmoraBeleg::Geloescht)
        return false;
    const Datum von = anfrage.getVon(index);
    // A query for updates skips the start date, since an old document may have changed lately. The
    // end date below applies in either case.
    if (von.isValid() && beleg->getBelegdatum() < von.getDate() && !anfrage.getNurUpdates(index))
        return false;
    const QDate bis = anfrage.getBis(index);
    if (bis.isValid() && beleg->getBelegdatum() > bis)
        return false;
    bool verrechnetGesetzt = false;
    const bool verrechnet = anfrage.getVerrechnet(index, verrechnetGesetzt);
    // A document in the state Verrechnet passes only if billed ones are wanted. One in another
    // state is dropped when billed ones are wanted, unless it is an invoice, which counts as
    // billed by its kind.
    if (verrechnetGesetzt && beleg->getStatus() == PelmoraBeleg::Verrechnet) {
        if (!verrechnet)
            return false;
    } else if (verrechnetGesetzt && verrechnet && gespeichert.typ != PelmoraBeleg::Rechnung) {
        return false;
    }
    // Documents that are no invoice have no payment and drop out here, as do invoices already
    // paid.
    if (anfrage.getNurOffeneRechnungen(index)) {
        const PelmoraRechnung *rechnung = beleg.rechnung();
        if (!rechnung || rechnung->isBezahlt())
            return false;
    }
    const QSet<int> status = anfrage.getStatus(index);
    // One line in one of the states asked for is enough. An order with lines in the states 1 and 3
    // matches a query for 3 and is then returned whole, not only with the matching line.
    if (!status.isEmpty()) {
        if (mitZeilen) {
            for (const PelmoraPosition &position : beleg->getPositionen(1))
                zeilenStatus.insert(position.getStatus());
        }
        if (!zeilenStatus.intersects(status))
            return false;
    }
    return true;
}

DemoBestellServer::Antwort DemoBestellServer::belege(const Kunde &kunde, const QDomDocument &inhalt)
{
    PelmoraBelegAnfrage anfrage;
    anfrage.fromXml(inhalt.documentElement(), 0, version());
    // Each document is written on its own into the list's text: one document
    // of all of them held several documents of twenty thousand lines as
    // nodes at once, most of the demo server's memory.
    QString liste = QStringLiteral("<belegliste>");
    // A document that matches two queries is written once, for the query that comes first. The
    // indices are sorted, so this is the one with the lowest number, and its print output is the
    // one that applies.
    QSet<QPair<int, int>> genommen;
    QList<int> indizes = anfrage.getIndizes();
    std::sort(indizes.begin(), indizes.end());
    // A query without lines reads the documents' heads alone.
    const bool nurKoepfe = std::all_of(indizes.cbegin(), indizes.cend(),
                                       [&anfrage](int index) { return isNurKopf(anfrage, index); });
    // Queries each naming a document read those documents alone.
    QList<int> ids;
    for (const int index : qAsConst(indizes)) {
        if (anfrage.getId(index) > 0)
            ids << anfrage.getId(index);
    }
    // The restriction by id is possible only if each query names one. With two queries, one for
    // document 5010 and one by date, a single id is collected for two queries; the list is cleared
    // and all the customer's documents are loaded.
    if (ids.size() != indizes.size())
        ids.clear();
    const QList<Gespeichert> alle = ladeBelege(kunde.nummer, 0, nurKoepfe, ids);
    for (const int index : indizes) {
        for (const Gespeichert &gespeichert : alle) {
            const QPair<int, int> schluessel(gespeichert.typ, gespeichert.id);
            // The document the check read is the one written: an order of
            // twenty thousand lines is read once, not twice.
            PelmoraBelegWrapper beleg;
            if (genommen.contains(schluessel) || !passt(gespeichert, anfrage, index, &beleg))
                continue;
            genommen.insert(schluessel);
            // Still null here means that passt() decided by the id without parsing. A text that
            // cannot be read is then left out of the list, so the other documents still arrive.
            if (beleg.isNull())
                beleg = gespeichert.nurKopf ? leseKopfText(gespeichert.kopf) : leseBeleg(gespeichert.xml);
            if (beleg.isNull())
                continue;
            setzeDruckausgabe(*beleg.data(), anfrage.getDruckausgabe(index));
            // The document goes before its text joins the list.
            const QString xml = belegXml(*beleg);
            beleg = PelmoraBelegWrapper();
            liste += xml;
        }
    }
    liste += QStringLiteral("</belegliste>");
    // Every document was written as one element.
    return { liste, QString(), true };
}

// Covers three kinds of request: inquiry, order and return. The type given to the constructor is
// only a start value; the one read from the XML decides. A return branches off before gebucht(),
// because it parses the request anew and opens its own transaction.
DemoBestellServer::Antwort DemoBestellServer::auftrag(const Kunde &kunde, const QDomDocument &inhalt)
{
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Anfrage);
    if (!anfrage.fromXml(inhalt.documentElement(), 0, version()))
        return { QString(), anfrage.getFehler().isEmpty() ? QStringLiteral("Der Auftrag ist unlesbar.")
                                                           : anfrage.getFehler() };
    if (anfrage.getTyp() == PelmoraAuftragsAnfrage::Gutschrift)
        return gutschrift(kunde, inhalt);
    // One transaction for the order: each of its lines takes a number of
    // the counter, and twenty thousand commits of one number each cost the
    // demo seconds.
    return gebucht(QStringLiteral("Der Auftrag konnte nicht gespeichert werden; es wurde kein Auftrag angelegt."),
                   [&]() { return bestelle(kunde, anfrage); });
}

// Runs one step inside a transaction and decides by its answer: an error message rolls everything
// back, an empty one commits. The step must not open or end a transaction itself. Numbers drawn in
// a step that was rolled back are not given out again, for which naechsteId() provides.
DemoBestellServer::Antwort DemoBestellServer::gebucht(const QString &fehler, const std::function<Antwort()> &schritt)
{
    QSqlDatabase db = QSqlDatabase::database(m_verbindung);
    // The database's own reason is English: it goes to the log, the clerk
    // reads what happened and what to do.
    const auto nichtGeschrieben = [&]() -> Antwort {
        // The reason is logged before the rollback, as that call could replace the last error of
        // the connection.
        Tz::logWarning(QStringLiteral("DemoBestellServer: Datenbank nicht geschrieben"), m_pfad,
                       db.lastError().text());
        db.rollback();
        return { QString(), fehler + QLatin1Char(' ')
                                + QStringLiteral("Die Demo-Datenbank %1 konnte nicht geschrieben werden. Schaffen Sie "
                                                 "Platz auf ihrem Datenträger oder geben Sie sie zum Schreiben frei "
                                                 "und senden Sie dann erneut.")
                                      .arg(QDir::toNativeSeparators(m_pfad)) };
    };
    if (!db.transaction())
        return nichtGeschrieben();
    // The answer is complete before the commit, but it goes out only if the commit succeeds.
    // Otherwise the client would show an order that does not exist.
    const Antwort antwort = schritt();
    if (!antwort.fehlermeldung.isEmpty()) {
        db.rollback();
        return antwort;
    }
    // Writing can fail as late as here, for example on a full disk. The failed commit leaves the
    // transaction open, so it is rolled back before the answer.
    if (!db.commit())
        return nichtGeschrieben();
    return antwort;
}

// Has two separate paths. Lines named by id turn a stored inquiry into an order and keep its
// document; otherwise a new document is built from the articles sent. Both set the delivery first,
// then the totals, then save, and both answer with a list holding the one order.
DemoBestellServer::Antwort DemoBestellServer::bestelle(const Kunde &kunde, const PelmoraAuftragsAnfrage &anfrage)
{
    const bool bestellung = anfrage.getTyp() != PelmoraAuftragsAnfrage::Anfrage;
    // Lines named by id belong to an inquiry that is now ordered.
    if (anfrage.isPositionsIds()) {
        QSet<int> ids;
        for (const PelmoraPosition &position : anfrage.getPositionen(0))
            ids.insert(position.getId());
        for (const Gespeichert &gespeichert : ladeBelege(kunde.nummer, PelmoraBeleg::Auftrag)) {
            QDomDocument dokument;
            dokument.setContent(gespeichert.xml);
            bool geaendert = false;
            const QDomNodeList zeilen = dokument.elementsByTagName(QStringLiteral("position"));
            for (int i = 0; i < zeilen.size(); ++i) {
                QDomElement zeile = zeilen.at(i).toElement();
                // Only lines still in the state "angefragt" change. If the same request is sent a
                // second time, nothing is left to change, and it ends with the message that the
                // lines were not found instead of adding the charges again.
                if (ids.contains(zeile.attribute(QStringLiteral("id")).toInt())
                    && zeile.attribute(QStringLiteral("status")) == QLatin1String("angefragt")) {
                    zeile.setAttribute(QStringLiteral("status"), QStringLiteral("bestellt"));
                    geaendert = true;
                }
            }
            if (!geaendert)
                continue;
            const PelmoraBelegWrapper beleg = leseBeleg(alsText(dokument));
            if (beleg.isNull() || !beleg.auftrag())
                continue;
            // The inquiry now ordered goes as the order dialog chose: picked
            // up or delivered, by a tour, with its charge.
            PelmoraAuftrag bestellt = *beleg.auftrag();
            // The lines now ordered are the goods the charge is priced for.
            PelmoraAuftrag ware;
            Gewicht gewicht(0);
            bool gefahrgut = false;
            bool sperrgut = false;
            // Weight, dangerous goods and bulky goods are taken from the lines being ordered now.
            // Lines of the inquiry that stay open must not raise the charge or help to reach the
            // amount from which it is free.
            for (const PelmoraPosition &zeile : bestellt.getPositionen(0)) {
                if (!zeile.isArtikel() || !ids.contains(zeile.getId()))
                    continue;
                ware.addPosition(zeile);
                if (const DemoArtikel *artikel = m_sortiment.findeId(zeile.getArtikelId()))
                    gewicht = Gewicht::summe(gewicht, Gewicht(artikel->gewicht) * zeile.getMenge());
                gefahrgut = gefahrgut || zeile.isGefahrgut();
                sperrgut = sperrgut || zeile.isSperrgut();
            }
            // The charges are added as further lines to the inquiry, so the totals have to be
            // worked out again after this call. The search ends with this document; the ids of one
            // request are treated as lines of one inquiry.
            setzeZustellung(bestellt, anfrage, ware, gewicht, gefahrgut, sperrgut);
            setzeSummen(bestellt);
            if (!speichere(bestellt, kunde.nummer, false))
                return { QString(), QStringLiteral("Der Auftrag konnte nicht gespeichert werden.") };
            PelmoraBelegListe liste;
            liste.addAuftrag(bestellt);
            return { alsInhalt(liste), QString() };
        }
        return { QString(), QStringLiteral("Die Positionen wurden nicht gefunden.") };
    }

    PelmoraAuftrag auftrag;
    // The number is drawn first because it is needed at once: in the order's own number, in the
    // supplier's number and in each line as its order number.
    const int id = naechsteId();
    auftrag.setId(id);
    auftrag.setBelegnummer(QStringLiteral("A-") + QString::number(id));
    auftrag.setKundennummer(kunde.nummer);
    auftrag.setBelegdatum(TzClock::heute());
    auftrag.setErstellt(Datum(TzClock::jetzt()));
    auftrag.setMitarbeiter(QStringLiteral("Pelmora"));
    auftrag.setStatus(PelmoraBeleg::Aktiv);
    auftrag.setBestellername(anfrage.getBestellername());
    auftrag.setBestellnummer(anfrage.getBestellnummer());
    auftrag.setKommission(anfrage.getKommission());
    auftrag.setKostenstelle(anfrage.getKostenstelle());
    auftrag.setAdresse(anfrage.getRechnungsadresse());
    auftrag.setAdresse(anfrage.getLieferadresse());
    auftrag.setZahlungsart(anfrage.getZahlungsart());
    // The customer's discount on the order, as the basket showed it.
    auftrag.setBelegrabatt(Rabatt(m_pelmoraConfig.getVerhalten().getZusatzRabatt()));
    // The supplier counts only for a request of the multiplexer kind. For all others the id is 0,
    // which below means the dealer's own prices and charges.
    const int lieferantId =
        anfrage.getTyp() == PelmoraAuftragsAnfrage::Multiplexer ? anfrage.getMultiplexerLieferantId() : 0;
    const DemoSortiment::Lieferant *lieferant = lieferantId > 0 ? m_sortiment.findeLieferant(lieferantId) : nullptr;
    if (lieferantId > 0) {
        // Refused if the customer has no multiplexer, if the supplier is unknown or if it has no
        // name. Otherwise the order also gets a number on the supplier's side, such as "MX-2-5001"
        // for supplier 2 and order 5001.
        if (!kunde.multiplexer || !lieferant || lieferant->name.isEmpty())
            return { QString(), QStringLiteral("Der Lieferant %1 ist nicht freigeschaltet.").arg(lieferantId) };
        auftrag.setMultiplexerLieferant(lieferantId, lieferant->name,
                                        QStringLiteral("MX-%1-%2").arg(lieferantId).arg(id));
    }

    QStringList abgelehnt;
    QStringList zuPruefen;
    int angenommen = 0;
    Gewicht gewicht(0);
    bool gefahrgut = false;
    bool sperrgut = false;
    for (const PelmoraPosition &gesendet : anfrage.getPositionen(0)) {
        // The id wins over the number. A line sent without an id was typed by hand and is searched
        // by its article number.
        const DemoArtikel *artikel = gesendet.getArtikelId() > 0 ? m_sortiment.findeId(gesendet.getArtikelId())
                                                                 : m_sortiment.findeNummer(gesendet.getArtikelnummer());
        const Menge menge = gesendet.getMenge();
        QString grund;
        // The first reason that applies is kept, and an empty text means the line can be ordered.
        // An unknown article is tested first, since the tests behind it read the article's data. A
        // maximum of 0 means no limit; with a maximum of 4, four pieces pass and five are refused.
        if (!artikel)
            grund = QStringLiteral("unbekannter Artikel");
        else if (!menge.isPositive())
            grund = QStringLiteral("keine Menge");
        else if (artikel->maximalverkaufsmenge.isPositive() && menge.toCent() > artikel->maximalverkaufsmenge.toCent())
            grund = QStringLiteral("höchstens %1 Stück je Verkauf").arg(preisToXml(artikel->maximalverkaufsmenge));
        PelmoraPosition zeile;
        // This test comes before the one for a reason, because an unknown article already has one
        // set. It applies to typed lines with a number and a quantity; an unknown article id falls
        // through and is refused.
        if (!artikel && gesendet.getArtikelId() <= 0 && menge.isPositive()
            && !gesendet.getArtikelnummer().trimmed().isEmpty()) {
            // A hand-typed article the assortment does not know: the staff
            // identify it by its number and texts before anything is
            // ordered, so it stays asked for, without a price.
            zeile.setPosition(naechsteId(), 3, PelmoraPosition::Angefragt, 0, menge, gesendet.getArtikelnummer(),
                              gesendet.getBeschreibung(), gesendet.getHersteller(), QString(), 0, Preis(0.0),
                              Preis(0.0), Preis(0.0), Preis(0.0), Preis(0.0), MehrwertSteuer(m_sortiment.getMwst()),
                              Prozent(100.0), Prozent(100.0), Gewicht(0), true, false, false,
                              auftrag.getBelegnummer(), QDate(), QString(), QDate(), QString(), Menge(0.0),
                              Prozent(0.0));
            zuPruefen << gesendet.getArtikelnummer().trimmed();
            // A line to be checked counts as accepted, so an order made up of such lines alone is
            // created, with totals of 0 for them.
            ++angenommen;
        } else if (!grund.isEmpty()) {
            // A refused line stays in the order as not bought, without price.
            zeile.setPosition(naechsteId(), 3, PelmoraPosition::NeinVerkauf, artikel ? artikel->id : 0, menge,
                              gesendet.getArtikelnummer(), gesendet.getBeschreibung(),
                              artikel ? artikel->hersteller : QString(), QString(), 0, Preis(0.0), Preis(0.0),
                              Preis(0.0), Preis(0.0), Preis(0.0), MehrwertSteuer(m_sortiment.getMwst()),
                              Prozent(100.0), Prozent(100.0), Gewicht(0), true, false, false,
                              auftrag.getBelegnummer(), QDate(), QString(), QDate(), QString(), Menge(0.0),
                              Prozent(0.0));
            abgelehnt << QStringLiteral("%1 (%2)").arg(gesendet.getArtikelnummer(), grund);
        } else {
            // Only the stock of the first branch is asked. The quantity must be there in full:
            // with 4 in stock an order of 4 is reserved and one of 5 is ordered as a whole.
            const bool vorraetig =
                artikel->getBestand(m_sortiment.getFilialen().value(0).id).toCent() >= menge.toCent();
            // The order of the cases matters. An inquiry reserves nothing, whatever the stock, and
            // a supplier's order does not depend on the dealer's stock, so both are decided before
            // it is looked at.
            const int status = !bestellung     ? PelmoraPosition::Angefragt
                               : lieferantId > 0 ? PelmoraPosition::Multiplexer
                               : vorraetig       ? PelmoraPosition::Reserviert
                                                 : PelmoraPosition::Bestellt;
            // A supplier's order is charged at that supplier's prices, which
            // its stock and prices in the article answer quoted.
            const Preis einzelNetto = lieferant ? DemoSortiment::getLieferantenPreis(*artikel, *lieferant, menge)
                                                : artikel->getNettoPreis(menge);
            zeile = artikelPosition(naechsteId(), *artikel, menge, status, einzelNetto, auftrag.getBelegnummer());
            gewicht = Gewicht::summe(gewicht, Gewicht(artikel->gewicht) * menge);
            gefahrgut = gefahrgut || artikel->gefahrgut;
            sperrgut = sperrgut || artikel->sperrgut;
            ++angenommen;
        }
        // Texts the customer added to a line are kept below it with new numbers and take on its
        // state, even if the line was refused.
        for (const PelmoraPosition &text : gesendet.getUnterpositionen(false)) {
            PelmoraPosition unter;
            unter.setTextPosition(naechsteId(), text.getBeschreibung(), false, zeile.getStatus(),
                                  auftrag.getBelegnummer(), QString(), QString());
            zeile.addUnterposition(unter);
        }
        auftrag.addPosition(zeile);
        // An accepted article brings its extra costs as lines of their own directly behind it.
        // Lines refused or still to be checked bring none: the first have a reason set and the
        // second no article.
        if (artikel && grund.isEmpty() && artikel->pfand.isPositive()) {
            PelmoraPosition pfand;
            pfand.setPosition(naechsteId(), 6, zeile.getStatus(), 0, menge, artikel->artikelnummer,
                              QStringLiteral("Pfand ") + artikel->beschreibung, artikel->hersteller, QString(), 0,
                              artikel->pfand, artikel->pfand, mitMwst(artikel->pfand, m_sortiment.getMwst()),
                              runde(artikel->pfand * menge),
                              mitMwst(runde(artikel->pfand * menge), m_sortiment.getMwst()),
                              MehrwertSteuer(m_sortiment.getMwst()), Prozent(100.0),
                              m_pelmoraConfig.getVerhalten().isPfandUmweltbeitragRabattierbar() ? Prozent(100.0)
                                                                                                : Prozent(0.0),
                              Gewicht(0), true, false, false, auftrag.getBelegnummer(), QDate(), QString(), QDate(),
                              QString(), Menge(0.0), Prozent(0.0));
            auftrag.addPosition(pfand);
        }
        if (artikel && grund.isEmpty() && artikel->umweltbeitrag.isPositive()) {
            auftrag.addPosition(nebenkostenPosition(naechsteId(), 21, QStringLiteral("Umweltbeitrag"), *artikel,
                                                    artikel->umweltbeitrag, menge, zeile.getStatus(),
                                                    auftrag.getBelegnummer()));
        }
        // Procurement costs arise once per line: ten pieces still pay them a single time, whereas
        // deposit and levy are charged per piece.
        if (artikel && grund.isEmpty() && artikel->beschaffungskosten.isPositive()) {
            auftrag.addPosition(nebenkostenPosition(naechsteId(), 18, QStringLiteral("Beschaffungskosten"), *artikel,
                                                    artikel->beschaffungskosten, Menge(1.0), zeile.getStatus(),
                                                    auftrag.getBelegnummer()));
        }
    }
    // If each line was refused, no order is created and the reasons go into the message. The error
    // makes gebucht() roll back what the step wrote so far.
    if (angenommen == 0)
        return { QString(), QStringLiteral("Es wurde kein Auftrag erzeugt, keine Position kann geliefert werden: ")
                                + abgelehnt.join(QStringLiteral(", ")) };

    if (bestellung) {
        // The new order is passed both as the document to extend and as the goods to be priced,
        // since here all its lines are being ordered.
        setzeZustellung(auftrag, anfrage, auftrag, gewicht, gefahrgut, sperrgut, kunde.nummer, lieferantId);
    } else {
        // An inquiry is neither picked up nor delivered until it is ordered.
        auftrag.setLieferung(false);
        auftrag.setAbholung(false);
        notiereWunschlieferdatum(auftrag, anfrage);
    }
    int bemerkungId = naechsteId();
    if (!anfrage.getBemerkung().trimmed().isEmpty()) {
        PelmoraBeleg::Bemerkung b;
        b.id = bemerkungId++;
        b.erstellt = Datum(TzClock::jetzt());
        b.mitarbeiter = kunde.name;
        b.typ = PelmoraBeleg::BemerkungClient;
        b.text = anfrage.getBemerkung().trimmed();
        auftrag.addBemerkung(b);
    }
    if (!zuPruefen.isEmpty()) {
        PelmoraBeleg::Bemerkung b;
        b.id = bemerkungId++;
        // Dated one second later than the customer's remark, so it has the later time when both
        // are shown. The remark about refused lines does the same.
        b.erstellt = Datum(TzClock::jetzt().addSecs(1));
        b.mitarbeiter = QStringLiteral("Pelmora");
        b.typ = PelmoraBeleg::BemerkungInformation;
        b.text = QStringLiteral("Wird vor der Bestellung von einem Mitarbeiter geprüft: ")
                 + zuPruefen.join(QStringLiteral(", "));
        auftrag.addBemerkung(b);
    }
    if (!abgelehnt.isEmpty()) {
        PelmoraBeleg::Bemerkung b;
        b.id = bemerkungId;
        b.erstellt = Datum(TzClock::jetzt().addSecs(1));
        b.mitarbeiter = QStringLiteral("Pelmora");
        b.typ = PelmoraBeleg::BemerkungFehler;
        b.text = QStringLiteral("Nicht geliefert: ") + abgelehnt.join(QStringLiteral(", "));
        auftrag.addBemerkung(b);
    }
    // Comes after the lines, the extra costs and the delivery charges, as all of them belong to
    // the totals that are stored.
    setzeSummen(auftrag);
    // The answer is the order as stored, in a list: written once, not built
    // as a document a second time.
    QString xml;
    if (!speichere(auftrag, kunde.nummer, false, &xml))
        return { QString(), QStringLiteral("Der Auftrag konnte nicht gespeichert werden.") };
    return { QStringLiteral("<belegliste>") + xml + QStringLiteral("</belegliste>"), QString(), true };
}

void DemoBestellServer::setzeZustellung(PelmoraAuftrag &auftrag, const PelmoraAuftragsAnfrage &anfrage,
                                        const PelmoraBeleg &ware, const Gewicht &gewicht, bool gefahrgut,
                                        bool sperrgut, int kunde, int lieferantId)
{
    // Delivery charges as the configuration has them, free from its amount
    // on. That amount is compared with the gross goods value, without the
    // goods the charge leaves out, as the client prices the charge before
    // the order goes: a basket the order dialog showed free goes free. (The
    // lines of the charges added to the order count for no goods value.)
    bool abholung = false;
    bool lieferung = false;
    // With a supplier only those charges count that the customer has linked to it. Without one,
    // links stays empty and each charge of the request is admitted.
    const QList<QPair<int, int>> links = lieferantId > 0 ? lieferantenLinks(kunde, lieferantId) : QList<QPair<int, int>>();
    for (const int zgid : anfrage.getZustellGebuehren()) {
        // A supplier charges its own fee that the chosen charge stands for;
        // one the customer's configuration does not link would be an amount
        // the client could not show.
        bool verlinkt = lieferantId < 1;
        for (const auto &link : links)
            verlinkt = verlinkt || link.first == zgid;
        if (!verlinkt)
            continue;
        for (const WebZustellGebuehr &gebuehr : m_pelmoraConfig.getZustellGebuehrListe()) {
            if (gebuehr.getId() != zgid)
                continue;
            // Free applies from the amount itself on: with a limit of 100.00, goods worth exactly
            // 100.00 go free and goods worth 99.99 do not. Otherwise the price depends on weight,
            // dangerous goods and bulky goods.
            const Preis ab = gebuehr.getKostenlosAbWarenwert();
            const bool kostenlos =
                gebuehr.hasKostenlosAbWarenwert()
                && ware.getWarenwert(gebuehr.isWarenwertOhneGefahrgut(), gebuehr.isWarenwertOhneSperrgut()).toCent()
                       >= ab.toCent();
            Preis preis = kostenlos ? Preis(0.0) : gebuehr.getPreisFuerGewicht(gewicht, gefahrgut, sperrgut);
            // The price the client worked out and sent is the one it showed.
            if (anfrage.getZustellGebuehrPreise().contains(zgid)) {
                // The flag first says whether the price sent is gross. Since lines hold net
                // prices, 12.00 gross at 20 % becomes 12.00 * 100 / 120 = 10.00; a net price is
                // taken as it is.
                const QPair<bool, Preis> gesendet = anfrage.getZustellGebuehrPreise().value(zgid);
                preis = gesendet.first ? runde(mal(gesendet.second, 100.0 / (100.0 + m_sortiment.getMwst().toDouble())))
                                       : gesendet.second;
            }
            // Added with a discount share of 0 %, so the customer's discount lowers the goods but
            // not the delivery. A free charge still gets its line, at 0.00.
            auftrag.addPosition(kostenPosition(naechsteId(), 8, gebuehr.getName(), preis, Prozent(0.0)));
            if (istAbholung(gebuehr))
                abholung = true;
            else
                lieferung = true;
        }
    }
    // Both marks can be set if charges of both kinds were chosen. With pick-up alone the order is
    // not delivered.
    auftrag.setAbholung(abholung);
    // Without a charge chosen the goods are delivered, as the customer's
    // order always was.
    auftrag.setLieferung(lieferung || !abholung);
    // The tour is kept as text in the order, with day and time of departure behind the name, in
    // the form "Tour Nord 03.05. 14:30".
    if (anfrage.getTourFahrtId() > 0) {
        QString tour;
        for (const WebTour &t : m_pelmoraConfig.getTouren())
            tour = tour.isEmpty() ? t.getName() : tour;
        const Datum abfahrt = anfrage.getTourFahrtAbfahrt();
        auftrag.setTour((tour + QLatin1Char(' ') + abfahrt.getDate().toString(QStringLiteral("dd.MM."))
                         + QLatin1Char(' ') + abfahrt.getTime().toQTime().toString(QStringLiteral("hh:mm")))
                            .trimmed());
    }
    // Called here for orders; bestelle() calls it directly for inquiries, which do not pass
    // through this method. So the date is noted once in either case.
    notiereWunschlieferdatum(auftrag, anfrage);
}

// The fallback applies only to a supplier the customer never saved. If the customer removed all
// the links, the list is empty, and then none of the chosen charges is added.
QList<QPair<int, int>> DemoBestellServer::lieferantenLinks(int kunde, int lieferantId) const
{
    const QMap<int, MultiplexerLieferant> gespeichert = ladeLieferanten(kunde);
    if (!gespeichert.contains(lieferantId))
        return standardLinks();
    return gespeichert.value(lieferantId).einstellungen.getZustellGebuehrLinks();
}

// The configuration has no mark of its own for picking up, so the name decides, with a capital
// "Abhol". A charge renamed in the configuration may thus turn an order from pick-up into
// delivery.
bool DemoBestellServer::istAbholung(const WebZustellGebuehr &gebuehr)
{
    return !gebuehr.isPaketfaehig() && gebuehr.getName().contains(QStringLiteral("Abhol"));
}

void DemoBestellServer::notiereWunschlieferdatum(PelmoraAuftrag &auftrag, const PelmoraAuftragsAnfrage &anfrage)
{
    // The document has no field of its own for the desired date: the
    // dealer's staff note it on the order, where the customer reads it too.
    if (!anfrage.getWunschlieferdatum().isValid())
        return;
    // The date goes to the order as an information remark, for instance "Wunschlieferdatum:
    // 03.05.2024". The totals do not depend on it, so it can be added before or after them.
    PelmoraBeleg::Bemerkung b;
    b.id = naechsteId();
    b.erstellt = Datum(TzClock::jetzt());
    b.mitarbeiter = QStringLiteral("Pelmora");
    b.typ = PelmoraBeleg::BemerkungInformation;
    b.text = kWunschlieferdatum + datumText(anfrage.getWunschlieferdatum());
    auftrag.addBemerkung(b);
}

DemoBestellServer::Antwort DemoBestellServer::gutschrift(const Kunde &kunde, const QDomDocument &inhalt)
{
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Gutschrift);
    anfrage.fromXml(inhalt.documentElement(), 0, version());

    // One line going back: the document it was found in, the line as it was delivered and the
    // quantity returned. The record is complete before anything is written, so a refused line ends
    // the request with the database unchanged.
    struct Rueckgabe
    {
        Gespeichert quelle;
        PelmoraPosition zeile;
        Menge menge;
    };
    QList<Rueckgabe> rueckgaben;
    // Invoices come before delivery notes. The line ids are searched in this order, and the first
    // document that has the line is the one whose open quantity is reduced later.
    QList<Gespeichert> quellen = ladeBelege(kunde.nummer, PelmoraBeleg::Rechnung);
    quellen += ladeBelege(kunde.nummer, PelmoraBeleg::Lieferschein);
    for (const PelmoraPosition &gesendet : anfrage.getPositionen(0)) {
        bool gefunden = false;
        for (const Gespeichert &quelle : quellen) {
            const PelmoraBelegWrapper beleg = leseBeleg(quelle.xml);
            // getPositionById() always returns a line, even if the document has no such id, so the
            // ids must be compared.
            const PelmoraPosition zeile = beleg->getPositionById(gesendet.getId());
            if (zeile.getId() != gesendet.getId())
                continue;
            // The line itself checks the quantity and returns the reason as text; an empty text
            // means it may go back. The message goes to the client unchanged.
            const QString meldung = zeile.checkRueckgabemenge(gesendet.getMenge());
            if (!meldung.isEmpty())
                return { QString(), meldung };
            rueckgaben.append({ quelle, zeile, gesendet.getMenge() });
            gefunden = true;
            break;
        }
        if (!gefunden)
            return { QString(),
                QStringLiteral("Die Position %1 kann nicht zurückgegeben werden.").arg(gesendet.getId()) };
    }
    if (rueckgaben.isEmpty())
        return { QString(), QStringLiteral("Es sind keine Positionen für die Rückgabe angegeben.") };

    const QDate heute = TzClock::heute();
    PelmoraAuftrag rueckgabe;
    const int auftragsId = naechsteId();
    rueckgabe.setId(auftragsId);
    rueckgabe.setBelegnummer(QStringLiteral("RK-") + QString::number(auftragsId));
    PelmoraRechnung gutschrift;
    const int gutschriftId = naechsteId();
    gutschrift.setId(gutschriftId);
    gutschrift.setBelegnummer(QStringLiteral("G-") + QString::number(gutschriftId));
    gutschrift.setRechnungsnummer(gutschrift.getBelegnummer());
    // A return creates two documents with the same content: the order with the prefix "RK-", which
    // is answered, and the credit note "G-". The loop runs over base pointers because they are of
    // different types. Each document gets line numbers of its own, while both name the same pair
    // of document numbers in their lines.
    for (PelmoraBeleg *beleg : { static_cast<PelmoraBeleg *>(&rueckgabe), static_cast<PelmoraBeleg *>(&gutschrift) }) {
        beleg->setKundennummer(kunde.nummer);
        beleg->setBelegdatum(heute);
        beleg->setErstellt(Datum(TzClock::jetzt()));
        beleg->setMitarbeiter(QStringLiteral("Pelmora"));
        beleg->setStatus(PelmoraBeleg::Aktiv);
        beleg->setBestellername(anfrage.getBestellername());
        // The customer's own number of the return finds its documents again,
        // as does his commission.
        beleg->setBestellnummer(anfrage.getBestellnummer());
        beleg->setKommission(anfrage.getKommission());
        for (const Rueckgabe &r : rueckgaben) {
            // What the client showed for the quantity going back, credited.
            const PelmoraPosition::Betrag betrag = r.zeile.getBetrag(r.menge);
            // The quantity stays positive and the prices turn negative. Two pieces at 10.00 net
            // come back as quantity 2, unit price -10.00 and total -20.00. VAT follows the rate of
            // the line once sold.
            const Preis einzel = mal(betrag.einzelNetto, -1.0);
            PelmoraPosition zeile;
            zeile.setPosition(naechsteId(), r.zeile.getTyp(), PelmoraPosition::Geliefert, r.zeile.getArtikelId(),
                              r.menge, r.zeile.getArtikelnummer(), r.zeile.getBeschreibung(), r.zeile.getHersteller(),
                              r.zeile.getHerstellernummer(false), 0, Preis(0.0), einzel,
                              mitMwst(einzel, r.zeile.getMwst()), mal(betrag.netto, -1.0), mal(betrag.brutto, -1.0),
                              r.zeile.getMwst(),
                              Prozent(100.0), Prozent(100.0), Gewicht(0), true, false, false,
                              rueckgabe.getBelegnummer(), heute, QString(), heute, gutschrift.getBelegnummer(),
                              Menge(0.0), Prozent(0.0));
            // The lines get an open quantity of 0, so they cannot be given back a second time
            // through the return itself.
            beleg->addPosition(zeile);
        }
        setzeSummen(*beleg);
    }
    // Each of the two documents points to the other, so the client can go from the return to its
    // credit note and back.
    rueckgabe.addVerlauf({ PelmoraBeleg::Rechnung, gutschriftId });
    gutschrift.addVerlauf({ PelmoraBeleg::Auftrag, auftragsId });
    if (!anfrage.getBemerkung().trimmed().isEmpty()) {
        PelmoraBeleg::Bemerkung b;
        b.id = naechsteId();
        b.erstellt = Datum(TzClock::jetzt());
        b.mitarbeiter = kunde.name;
        b.typ = PelmoraBeleg::BemerkungClient;
        b.text = anfrage.getBemerkung().trimmed();
        rueckgabe.addBemerkung(b);
    }

    // The changed source documents are collected by id and written after the loop. Two lines of
    // one invoice thus go into one changed text instead of the second overwriting the first.
    QHash<int, Gespeichert> geaendert;
    for (const Rueckgabe &r : rueckgaben)
        mindereOffeneMenge(geaendert, r.quelle, r.zeile, r.menge);
    QSqlDatabase db = QSqlDatabase::database(m_verbindung);
    db.transaction();
    // The two new documents and the reduced source documents are saved together. If one of them
    // failed alone, goods would be credited whose quantity is still open.
    const bool ok = speichere(rueckgabe, kunde.nummer, true) && speichere(gutschrift, kunde.nummer, true)
                    && speichereGeaenderte(geaendert, kunde.nummer);
    if (!ok || !db.commit()) {
        db.rollback();
        return { QString(), QStringLiteral("Die Gutschrift konnte nicht gespeichert werden.") };
    }
    // The print output the clerk chose comes with the answer, as with a
    // document asked for; the stored document keeps none.
    setzeDruckausgabe(rueckgabe, anfrage.getDruckausgabe());
    PelmoraBelegListe liste;
    liste.addAuftrag(rueckgabe);
    return { alsInhalt(liste), QString() };
}

// Adds the print output to the document in memory, right before it is written to the answer. Both
// PDF kinds get the same bytes here; the Qt kind gets one recorded picture per page, and any other
// value adds nothing.
void DemoBestellServer::setzeDruckausgabe(PelmoraBeleg &beleg, int druckausgabe) const
{
    if (druckausgabe == PelmoraBelegAnfrage::DruckausgabePdf || druckausgabe == PelmoraBelegAnfrage::DruckausgabePdfBase64)
        beleg.setPdf(pdf(beleg));
    else if (druckausgabe == PelmoraBelegAnfrage::DruckausgabeQt)
        beleg.setDruckausgaben(druckseiten(beleg));
}

// Deletes orders; no other change is accepted. It runs inside gebucht(), so if the third of three
// entries is refused, the two before it are restored as well. The answer lists the documents in
// their new state.
DemoBestellServer::Antwort DemoBestellServer::belegUpdate(const Kunde &kunde, const QDomDocument &inhalt)
{
    PelmoraBelegUpdate update(0, 0, 0);
    update.fromXml(inhalt.documentElement(), 0, version());
    QDomDocument antwort;
    QDomElement liste = antwort.createElement(QStringLiteral("belegliste"));
    antwort.appendChild(liste);
    for (const PelmoraBelegUpdate::Eintrag &eintrag : update.getEintraege()) {
        // The content has no empty form: its first entry is the placeholder
        // it was made with.
        if (eintrag.id <= 0 && eintrag.update == 0)
            continue;
        const Gespeichert gespeichert = ladeBeleg(kunde.nummer, eintrag.typ, eintrag.id);
        const PelmoraBelegWrapper beleg = leseBeleg(gespeichert.xml);
        if (beleg.isNull())
            return { QString(), QStringLiteral("Der Beleg %1 wurde nicht gefunden.").arg(eintrag.id) };
        const PelmoraAuftrag *auftrag = eintrag.typ == PelmoraBeleg::Auftrag ? beleg.auftrag() : nullptr;
        // The value 1 asks for deletion. The document must be an order and must itself allow it,
        // so invoices and orders too far along are refused by their number.
        if (eintrag.update != 1 || !auftrag || !auftrag->isLoeschbar())
            return { QString(),
                QStringLiteral("Der Beleg %1 kann nicht geändert werden.").arg(beleg->getBelegnummer()) };
        QDomDocument dokument;
        dokument.setContent(gespeichert.xml);
        // The row is kept and only marked, with its lines. passt() hides it from ordinary queries
        // and shows it to those that ask for deleted ones.
        dokument.documentElement().setAttribute(QStringLiteral("status"), QStringLiteral("geloescht"));
        const QDomNodeList zeilen = dokument.elementsByTagName(QStringLiteral("position"));
        for (int i = 0; i < zeilen.size(); ++i)
            zeilen.at(i).toElement().setAttribute(QStringLiteral("status"), QStringLiteral("geloescht"));
        const PelmoraBelegWrapper geloescht = leseBeleg(alsText(dokument));
        if (geloescht.isNull() || !speichere(*geloescht, kunde.nummer, false))
            return { QString(), QStringLiteral("Der Beleg %1 konnte nicht gelöscht werden.").arg(beleg->getBelegnummer()) };
        liste.appendChild(geloescht->toXml(antwort, ClientKordo, version()));
    }
    return { alsText(antwort), QString() };
}

// Adds a customer's remark to a stored document and answers with the whole document, in which the
// client sees the remark with its number and time. The single save needs no transaction of its
// own.
DemoBestellServer::Antwort DemoBestellServer::bemerkung(const Kunde &kunde, const QDomDocument &inhalt)
{
    PelmoraBelegBemerkung bemerkung;
    bemerkung.fromXml(inhalt.documentElement(), 0, version());
    const Gespeichert gespeichert = ladeBeleg(kunde.nummer, bemerkung.getTyp(), bemerkung.getId());
    PelmoraBelegWrapper beleg = leseBeleg(gespeichert.xml);
    // A document that was not found has an empty text, which reads as null, so this one test
    // covers both a missing and an unreadable document.
    if (beleg.isNull())
        return { QString(), QStringLiteral("Der Beleg wurde nicht gefunden.") };
    PelmoraBeleg::Bemerkung neu;
    neu.id = naechsteId();
    neu.erstellt = Datum(TzClock::jetzt());
    neu.mitarbeiter = kunde.name;
    neu.typ = PelmoraBeleg::BemerkungClient;
    neu.text = bemerkung.getText();
    // Each picture gets a number of its own from the counter; the id the client sent is dropped
    // and the picture data is kept.
    for (const IDBild &bild : bemerkung.getBilder())
        neu.bilder.append(IDBild(naechsteId(), bild.second));
    beleg.data()->addBemerkung(neu);
    bool verrechnet = gespeichert.typ == PelmoraBeleg::Rechnung;
    if (!speichere(*beleg, kunde.nummer, verrechnet))
        return { QString(), QStringLiteral("Die Bemerkung konnte nicht gespeichert werden.") };
    QDomDocument antwort;
    QDomElement liste = antwort.createElement(QStringLiteral("belegliste"));
    antwort.appendChild(liste);
    liste.appendChild(beleg->toXml(antwort, ClientKordo, version()));
    return { alsText(antwort), QString() };
}

// Moves a document to another customer. The request must also contain the target customer's login,
// so nobody can push documents to an account he cannot use. Success is an empty answer without a
// message.
DemoBestellServer::Antwort DemoBestellServer::kundenwechsel(const Kunde &kunde, const QDomDocument &inhalt)
{
    PelmoraBelegKundenWechsel wechsel;
    wechsel.fromXml(inhalt.documentElement(), 0, version());
    bool zielGueltig = false;
    for (const Kunde &k : getKunden()) {
        zielGueltig = zielGueltig
                      || (k.nummer == wechsel.getZielkundennummer() && k.passwort == wechsel.getZielkundenpasswort());
    }
    // Moving a document to the customer who already has it is refused with the same message as a
    // wrong login.
    if (!zielGueltig || wechsel.getZielkundennummer() == kunde.nummer)
        return { QString(), QStringLiteral("Die Zugangsdaten des Zielkunden sind ungültig.") };
    const Gespeichert gespeichert = ladeBeleg(kunde.nummer, wechsel.getTyp(), wechsel.getId());
    if (gespeichert.id == 0)
        return { QString(), QStringLiteral("Der Beleg wurde nicht gefunden.") };
    PelmoraBelegWrapper beleg = leseBeleg(gespeichert.xml);
    beleg.data()->setKundennummer(wechsel.getZielkundennummer());
    // Saved under the old id with the new customer: the row is replaced, so the document leaves
    // the first customer's list at the same moment it appears in the other one.
    if (!speichere(*beleg, wechsel.getZielkundennummer(), gespeichert.typ == PelmoraBeleg::Rechnung))
        return { QString(), QStringLiteral("Der Beleg konnte nicht verschoben werden.") };
    return {};
}

// Works out the departures from the tours of the configuration for each day asked for; nothing
// about them is stored. A valid single date wins over the range. The customer plays no part, so
// the login is not passed on.
DemoBestellServer::Antwort DemoBestellServer::tourfahrten(const QDomDocument &inhalt) const
{
    PelmoraTourFahrtAnfrage anfrage;
    anfrage.fromXml(inhalt.documentElement(), 0, version());
    QDate von = anfrage.getDatum();
    QDate bis = von;
    if (!von.isValid()) {
        von = anfrage.getDatumVon();
        bis = anfrage.getDatumBis();
    }
    PelmoraTourFahrtListe liste;
    // Missing dates or a range of more than 62 days give an empty list, not an error. A range
    // whose end lies before its start is empty as well, since the loop below does not run.
    if (!von.isValid() || !bis.isValid() || von.daysTo(bis) > 62)
        return { alsInhalt(liste), QString() };
    for (QDate tag = von; tag <= bis; tag = tag.addDays(1)) {
        for (const WebTour &tour : m_pelmoraConfig.getTouren()) {
            if (anfrage.getZgid() > 0 && tour.getZgId() != anfrage.getZgid())
                continue;
            const QList<WebTour::Abfahrt> abfahrten = tour.getAbfahrten(tag.dayOfWeek(), Zeit());
            for (int i = 0; i < abfahrten.size(); ++i) {
                const WebTour::Abfahrt &abfahrt = abfahrten.at(i);
                PelmoraTourFahrt fahrt;
                // The id is built from day, tour and place in the day's list, so the same
                // departure has the same id in each answer. For 1 January 2024, Julian day
                // 2460311, the second departure of tour 2 gets 311 * 100 + 2 * 10 + 1 = 31121. The
                // ids stay distinct while tour ids and places have one digit.
                fahrt.setId(int(tag.toJulianDay() - 2460000) * 100 + tour.getId() * 10 + i);
                fahrt.setName(tour.getName());
                fahrt.setGeplant(Datum(tag, abfahrt.abfahrt.toQTime()));
                fahrt.setAbfahrt(Datum(tag, abfahrt.abfahrt.toQTime()));
                fahrt.setAnkunft(Datum(tag, abfahrt.ankunft.toQTime()));
                fahrt.setBestellannahmeschluss(Datum(tag, abfahrt.bestellannahmeschluss.toQTime()));
                liste.append(fahrt);
            }
        }
    }
    return { alsInhalt(liste), QString() };
}

// Searches delivered lines, which the client needs to choose what to return or complain about.
// Only invoices and delivery notes are searched, with invoices first. An empty pattern lets each
// line of the wanted kind through.
DemoBestellServer::Antwort DemoBestellServer::positionen(const Kunde &kunde, const QDomDocument &inhalt) const
{
    PelmoraPositionsAnfrage anfrage;
    anfrage.fromXml(inhalt.documentElement(), 0, version());
    const QString muster = DemoSortiment::normalisiert(anfrage.getSuchmuster());
    QDomDocument antwort;
    QDomElement liste = antwort.createElement(QStringLiteral("positionsliste"));
    antwort.appendChild(liste);
    QList<Gespeichert> quellen = ladeBelege(kunde.nummer, PelmoraBeleg::Rechnung);
    quellen += ladeBelege(kunde.nummer, PelmoraBeleg::Lieferschein);
    QSet<int> genommen;
    for (const Gespeichert &quelle : quellen) {
        const PelmoraBelegWrapper beleg = leseBeleg(quelle.xml);
        if (beleg.isNull() || beleg->getStatus() == PelmoraBeleg::Geloescht)
            continue;
        // A document number must match in full and then brings all its fitting lines, while
        // article and manufacturer numbers match from their beginning. Both sides are normalised
        // first, so different spellings of a number compare equal.
        const bool belegPasst = !muster.isEmpty() && DemoSortiment::normalisiert(beleg->getBelegnummer()) == muster;
        for (const PelmoraPosition &zeile : beleg->getPositionen(1)) {
            // The same line may stand in a delivery note and in its invoice; the id decides, and
            // the first one found stays.
            if (genommen.contains(zeile.getId()))
                continue;
            // Kind 6 is the deposit line. The search is either for deposits or for articles, so
            // other extra costs and charges never appear.
            const bool art =
                anfrage.getTyp() == PelmoraPositionsAnfrage::Pfand ? zeile.getTyp() == 6 : zeile.isArtikel();
            if (!art)
                continue;
            if (anfrage.isOffeneGutschriftsmenge() && !zeile.getOffeneGutschriftsmenge().isPositive())
                continue;
            const bool nummerPasst = muster.isEmpty()
                || DemoSortiment::normalisiert(zeile.getArtikelnummer()).startsWith(muster)
                || DemoSortiment::normalisiert(zeile.getHerstellernummer(false)).startsWith(muster);
            if (!nummerPasst && !belegPasst)
                continue;
            genommen.insert(zeile.getId());
            liste.appendChild(zeile.toXml(antwort, ClientKordo, version()));
        }
    }
    return { alsText(antwort), QString() };
}

// Lowers the quantity of one line that can still be returned or complained about, in the XML text
// of its document. Nothing is written to the database here: the changed text goes into geaendert,
// and speichereGeaenderte() stores it within the caller's transaction.
void DemoBestellServer::mindereOffeneMenge(QHash<int, Gespeichert> &geaendert, const Gespeichert &quelle,
                                           const PelmoraPosition &zeile, const Menge &menge)
{
    // A document changed before in the same request is taken from the map, so its earlier changes
    // to other lines are kept; otherwise the text as loaded is the start.
    Gespeichert beleg = geaendert.value(quelle.id, quelle);
    QDomDocument dokument;
    dokument.setContent(beleg.xml);
    const QDomNodeList zeilen = dokument.elementsByTagName(QStringLiteral("position"));
    for (int i = 0; i < zeilen.size(); ++i) {
        QDomElement element = zeilen.at(i).toElement();
        if (element.attribute(QStringLiteral("id")).toInt() != zeile.getId())
            continue;
        // With 3 open and 1 going back the attribute becomes 2. When nothing remains it is
        // removed, and later requests find no open quantity on the line.
        const Menge offen = zeile.getOffeneGutschriftsmenge() - menge;
        if (offen.isPositive())
            element.setAttribute(QStringLiteral("offene_gutschriftsmenge"), preisToXml(offen));
        else
            element.removeAttribute(QStringLiteral("offene_gutschriftsmenge"));
    }
    beleg.xml = alsText(dokument);
    geaendert.insert(beleg.id, beleg);
}

// Must run inside a transaction of the caller, who rolls back if it returns false. A text that no
// longer parses counts as a failure, and after the first failure nothing more is saved.
bool DemoBestellServer::speichereGeaenderte(const QHash<int, Gespeichert> &geaendert, int kunde)
{
    bool ok = true;
    for (const Gespeichert &quelle : geaendert) {
        const PelmoraBelegWrapper beleg = leseBeleg(quelle.xml);
        ok = ok && !beleg.isNull() && speichere(*beleg, kunde, quelle.typ == PelmoraBeleg::Rechnung);
    }
    return ok;
}

// Records a complaint about one delivered line. It looks for the line, checks the open quantity,
// completes the client's data with that of the line, and stores the complaint together with the
// reduced quantity. The answer is the complaint as stored, with its number and first state.
DemoBestellServer::Antwort DemoBestellServer::reklamation(const Kunde &kunde, const QDomDocument &inhalt)
{
    PelmoraReklamation reklamation;
    if (!reklamation.fromXml(inhalt.documentElement(), 0, version()))
        return { QString(), reklamation.getFehler() };
    QList<Gespeichert> quellen = ladeBelege(kunde.nummer, PelmoraBeleg::Rechnung);
    quellen += ladeBelege(kunde.nummer, PelmoraBeleg::Lieferschein);
    for (const Gespeichert &quelle : quellen) {
        const PelmoraBelegWrapper beleg = leseBeleg(quelle.xml);
        const PelmoraPosition zeile = beleg->getPositionById(reklamation.getPositionsId());
        // An id of 0 or less is never taken for a match: a document without the line could return
        // an empty line whose id is equal to it.
        if (reklamation.getPositionsId() <= 0 || zeile.getId() != reklamation.getPositionsId())
            continue;
        // What is complained about goes back to the wholesaler: only the
        // rest of the line can be complained about or returned after it.
        const Menge offen = zeile.getOffeneGutschriftsmenge();
        // The two messages separate a request for too much from a line with nothing left. With 2
        // open, a complaint about 3 names the 2 that remain.
        if (!reklamation.getMenge().isPositive() || reklamation.getMenge() > offen) {
            return { QString(),
                offen.isPositive()
                    ? QStringLiteral("Für den Artikel %1 können nur noch %2 reklamiert werden.")
                          .arg(zeile.getArtikelnummer(), offen.toString(Menge::Name, -1))
                    : QStringLiteral("Der Artikel %1 dieser Lieferung ist bereits vollständig reklamiert oder "
                                     "zurückgegeben.")
                          .arg(zeile.getArtikelnummer()) };
        }
        QDomDocument dokument;
        QDomElement e = reklamation.toXml(dokument, ClientKordo, version());
        dokument.appendChild(e);
        const int id = naechsteId();
        // The texts and numbers are taken from the stored line and replace what the client sent in
        // those attributes. The element already hangs in the document, so the changes show in its
        // text.
        e.setAttribute(QStringLiteral("reklamationsid"), id);
        e.setAttribute(QStringLiteral("belegnummer"), QStringLiteral("RE-") + QString::number(id));
        e.setAttribute(QStringLiteral("datum"), dateToXml(TzClock::heute()));
        if (zeile.getLieferdatum().isValid())
            e.setAttribute(QStringLiteral("lieferdatum"), dateToXml(zeile.getLieferdatum()));
        e.setAttribute(QStringLiteral("auftragsnummer"), zeile.getAuftragsnummer());
        e.setAttribute(QStringLiteral("artikelnummer"), zeile.getArtikelnummer());
        e.setAttribute(QStringLiteral("herstellernummer"), zeile.getHerstellernummer(false));
        e.setAttribute(QStringLiteral("hersteller"), zeile.getHersteller());
        e.setAttribute(QStringLiteral("beschreibung"), zeile.getBeschreibung());
        QDomElement status = dokument.createElement(QStringLiteral("kundenstatus"));
        status.setAttribute(QStringLiteral("id"), 1);
        status.setAttribute(QStringLiteral("text"), QStringLiteral("Eingegangen"));
        e.appendChild(status);

        QHash<int, Gespeichert> geaendert;
        // Complaints and returns reduce the same quantity. A line of 5 pieces with 2 complained
        // about leaves 3 for either of them.
        mindereOffeneMenge(geaendert, quelle, zeile, reklamation.getMenge());
        QSqlDatabase db = QSqlDatabase::database(m_verbindung);
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO reklamation (id, kunde, xml) VALUES (?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(kunde.nummer);
        q.addBindValue(alsText(dokument));
        // The complaint and the reduced quantity are committed together. The chain stops at the
        // first failure, and the rollback then takes back whatever was done.
        if (!q.exec() || !speichereGeaenderte(geaendert, kunde.nummer) || !db.commit()) {
            db.rollback();
            return { QString(), QStringLiteral("Die Reklamation konnte nicht gespeichert werden.") };
        }
        return { alsText(dokument), QString() };
    }
    return { QString(), QStringLiteral("Die Position der Reklamation wurde nicht gefunden.") };
}

// The stored texts are complete elements without an XML declaration, so they can be joined as they
// are inside the list element. A failed query gives an empty list.
DemoBestellServer::Antwort DemoBestellServer::reklamationen(const Kunde &kunde) const
{
    QString xml = QStringLiteral("<reklamationsliste>");
    QSqlQuery q(QSqlDatabase::database(m_verbindung));
    q.prepare(QStringLiteral("SELECT xml FROM reklamation WHERE kunde = ? ORDER BY id"));
    q.addBindValue(kunde.nummer);
    if (q.exec()) {
        while (q.next())
            xml += q.value(0).toString();
    }
    return { xml + QStringLiteral("</reklamationsliste>"), QString() };
}

// The list is indexed by the document's kind, so its entries must stay in the order of those
// values. For a kind outside the list the name is empty, and trimmed() leaves the number alone.
QString DemoBestellServer::belegTitel(const PelmoraBeleg &beleg)
{
    static const QStringList arten = { QString(), QStringLiteral("Auftrag"), QStringLiteral("Angebot"),
                                       QStringLiteral("Packschein"), QStringLiteral("Lieferschein"),
                                       QStringLiteral("Rechnung") };
    // What the wholesaler owes the customer is a credit note, whatever kind
    // of document carries it: the return's order ("RK-") as much as the
    // invoice of the amount.
    const QString art = beleg.getEndpreisBrutto().toCent() < 0 ? QStringLiteral("Gutschrift")
                                                                : arten.value(beleg.getTyp());
    return (art + QLatin1Char(' ') + beleg.getBelegnummer()).trimmed();
}

// Builds the one layout that the PDF and the print pages share, in the subset of HTML that
// QTextDocument understands. Widths and alignments are therefore attributes of the cells and not a
// style sheet.
QString DemoBestellServer::belegHtml(const PelmoraBeleg &beleg) const
{
    // Texts from customers and from the assortment pass through this before they enter the HTML. A
    // "<" or "&" in an article name would otherwise be read as markup and could swallow the rest
    // of the table.
    const auto e = [](const QString &text) { return text.toHtmlEscaped(); };
    QString html = QStringLiteral("<h2>Teilehandel Muster GmbH</h2><p>Industriezeile 4, 4020 Linz</p>");
    html += QStringLiteral("<h3>%1</h3>").arg(e(belegTitel(beleg)));
    QStringList kopf;
    kopf << QStringLiteral("Kunde %1").arg(beleg.getKundennummer())
         << QStringLiteral("Datum %1").arg(datumText(beleg.getBelegdatum()));
    // Who ordered, and under which of the customer's own order numbers, on
    // one line.
    QStringList besteller;
    if (!beleg.getBestellername().trimmed().isEmpty())
        besteller << QStringLiteral("Besteller: ") + e(beleg.getBestellername().trimmed());
    if (!beleg.getBestellnummer().trimmed().isEmpty())
        besteller << QStringLiteral("Bestellnummer: ") + e(beleg.getBestellnummer().trimmed());
    if (!besteller.isEmpty())
        kopf << besteller.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
    // The base class knows nothing of suppliers, so the kind is asked at run time. For other
    // documents the pointer is null and the line is left out.
    const auto *auftrag = dynamic_cast<const PelmoraAuftrag *>(&beleg);
    if (auftrag && auftrag->isMultiplexerAuftrag())
        kopf << QStringLiteral("Lieferant: ") + e(auftrag->getMultiplexerLieferantName());
    const QStringList zustellung = beleg.getZustellarten();
    if (!zustellung.isEmpty())
        kopf << QStringLiteral("Zustellart: ") + e(zustellung.join(QStringLiteral(" & ")));
    if (!beleg.getTour().isEmpty())
        kopf << QStringLiteral("Tour: ") + e(beleg.getTour());
    html += QStringLiteral("<p>") + kopf.join(QStringLiteral("<br>")) + QStringLiteral("</p>");

    // Fixed shares of the line: every column is wide enough for its heading
    // and its values, so no word breaks inside a cell.
    html += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
        "<tr><th width=\"16%\" align=\"left\">Artikel</th><th width=\"30%\" align=\"left\">Bezeichnung</th>"
        "<th width=\"13%\" align=\"left\">Hersteller</th><th width=\"10%\" align=\"right\">Menge</th>"
        "<th width=\"15%\" align=\"right\">Einzelpreis</th><th width=\"16%\" align=\"right\">Netto</th></tr>");
    for (const PelmoraPosition &zeile : beleg.getPositionen(1)) {
        QString beschreibung = e(zeile.getBeschreibung());
        // An article line without an article id is one the customer typed by hand and nobody has
        // identified yet. The note explains its price of 0.00.
        if (zeile.isArtikel() && zeile.getArtikelId() <= 0)
            beschreibung += QStringLiteral("<br><i>wird von einem Mitarbeiter geprüft</i>");
        // The six values go in with a single arg() call, which replaces all the marks in one pass.
        // With chained calls a text such as "%5" in a description would be taken for a mark and
        // filled with the next value.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align=\"right\">%4</td>"
                               "<td align=\"right\">%5</td><td align=\"right\">%6</td></tr>")
                    .arg(e(zeile.getArtikelnummer()), beschreibung, e(zeile.getHersteller()),
                         preisToXml(zeile.getMenge()),
                         betragText(zeile.getMenge().isPositive()
                                        ? runde(mal(zeile.getPositionspreisNetto(), 1.0 / zeile.getMenge().toDouble()))
                                        : Preis(0.0)),
                         betragText(zeile.getPositionspreisNetto()));
    }
    html += QStringLiteral("</table><p align=\"right\">Summe netto %1<br>Summe brutto %2</p>")
                .arg(betragText(beleg.getEndpreisNetto()), betragText(beleg.getEndpreisBrutto()));
    QStringList bemerkungen;
    for (int i = 0; i < beleg.getBemerkungAnzahl(); ++i) {
        if (!beleg.getBemerkungText(i).trimmed().isEmpty())
            bemerkungen << e(beleg.getBemerkungText(i).trimmed());
    }
    if (!bemerkungen.isEmpty())
        html += QStringLiteral("<p><b>Bemerkungen</b><br>") + bemerkungen.join(QStringLiteral("<br>"))
                + QStringLiteral("</p>");
    return html;
}

// Lays the document out once and draws it page by page. The callback starts page number seite in
// its own medium and returns the painter to use; a null pointer ends the drawing. Both outputs
// thus break the pages at the same places.
void DemoBestellServer::zeichneSeiten(const PelmoraBeleg &beleg, int dpi,
                                      const std::function<QPainter *(int seite)> &seiteBeginnen) const
{
    // A4 with margins of 15 mm, in pixels of the given resolution: the
    // client plays the print pages unscaled on a full page of its printer at
    // screen resolution, and the PDF is written at the same one.
    const qreal proMillimeter = dpi / 25.4;
    const QSizeF seite(210 * proMillimeter, 297 * proMillimeter);
    const qreal rand = 15 * proMillimeter;
    const QSizeF innen(seite.width() - 2 * rand, seite.height() - 2 * rand);
    QTextDocument dokument;
    dokument.setDocumentMargin(0);
    QFont schrift = dokument.defaultFont();
    schrift.setPointSizeF(9.5);
    dokument.setDefaultFont(schrift);
    dokument.setHtml(belegHtml(beleg));
    // The page size breaks the text into pages and must be set before pageCount() is asked; until
    // then the document is one endless page.
    dokument.setPageSize(innen);
    for (int i = 0; i < dokument.pageCount(); ++i) {
        QPainter *painter = seiteBeginnen(i);
        if (!painter)
            return;
        painter->save();
        // The document is one long strip with the pages below each other. For the second page of
        // 1009 pixels the origin moves up by 1009, so the strip's second section lands inside the
        // margins. save() and restore() undo this, as each page starts from the untouched origin.
        painter->translate(rand, rand - i * innen.height());
        dokument.drawContents(painter, QRectF(0, i * innen.height(), innen.width(), innen.height()));
        painter->restore();
    }
}

// Returns the PDF as bytes in memory. If the writer cannot be started, the result holds no pages
// and no message is given.
QByteArray DemoBestellServer::pdf(const PelmoraBeleg &beleg) const
{
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&puffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The margins are set to zero because zeichneSeiten() already keeps its own; otherwise
        // both would add up.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Takes the resolution of a QPicture, as druckseiten() does, so that both outputs are laid
        // out with the same measures.
        const int dpi = QPicture().logicalDpiY();
        writer.setResolution(dpi);
        writer.setTitle(belegTitel(beleg));
        writer.setCreator(QStringLiteral("Pelmora Demo"));
        QPainter painter;
        zeichneSeiten(beleg, dpi, [&](int seite) -> QPainter * {
            // begin() already opens the first page, so newPage() is called from the second one on.
            // Calling it for the first as well would leave a blank page in front.
            if (seite == 0)
                return painter.begin(&writer) ? &painter : nullptr;
            return writer.newPage() ? &painter : nullptr;
        });
        // The painter has to end while the writer still exists, and the PDF is complete only after
        // that. The block closes the writer before the bytes are returned.
        if (painter.isActive())
            painter.end();
    }
    return daten;
}

// Records each page as a QPicture and returns the pages as byte arrays in the format of
// QDataStream, from which the client can read and play them.
QList<QByteArray> DemoBestellServer::druckseiten(const PelmoraBeleg &beleg) const
{
    QList<QByteArray> seiten;
    QPicture bild;
    QPainter painter;
    // Finishes the page being recorded. A picture is complete only after the painter has ended, so
    // this comes before it is written to the stream. Without an active painter, as before the
    // first page, it does nothing.
    const auto abschliessen = [&]() {
        if (!painter.isActive())
            return;
        painter.end();
        QByteArray daten;
        QDataStream stream(&daten, QIODevice::WriteOnly);
        stream << bild;
        seiten.append(daten);
    };
    // Each new page first closes the one before it and then starts with an empty picture, or the
    // drawings of all the pages would pile up in one.
    zeichneSeiten(beleg, QPicture().logicalDpiY(), [&](int) -> QPainter * {
        abschliessen();
        bild = QPicture();
        return painter.begin(&bild) ? &painter : nullptr;
    });
    // No further page follows to close the last one, so this is done here; without it the last
    // page would be missing, and a document of one page would have none at all.
    abschliessen();
    return seiten;
}
