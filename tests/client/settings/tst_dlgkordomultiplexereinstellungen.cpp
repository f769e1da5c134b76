/*
 * Drives the multiplexer settings dialog through mouse and keyboard events and checks what reaches
 * three places: the loopback server, the configuration held by KordoSettings and the target-bonus
 * database. Before each test a fixed set of three suppliers is loaded again and hooks are
 * installed that record message boxes and supply file names. A test then selects a supplier, edits
 * its page and clicks save, export or import. Static helpers find the widgets by object name.
 * Server, temporary folder and database path are shared by all tests, so leftovers of one test
 * must be cleared before the next.
 */
#include "tests/support/schreibgrenzen.h"
#include "client/catalogues/comboonlinesystem.h"
#include "client/settings/dlgkordomultiplexereinstellungen.h"
#include "client/settings/widonlinesystemdatenkordomultiplexer.h"
#include "protocol/client/dbkordobonus.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "tests/protocol/client/configtesthelfer.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/client/settings/einstellungentesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzcompression.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tztable.h"

#include <QComboBox>
#include <QDomDocument>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using Antwort = TestPelmoraServer::Antwort;
using Boni = QMap<int, Prozent>;

using EinstellungenTest::kind;
using EinstellungenTest::zeige;

namespace {

// Three suppliers in an order that sorting must change. 21 is reached through
// system kind 7, whose access form asks for a user name and a password, and
// links both delivery charges; 23 has the same name as 22 and a description
// that sorts before it. Kind 9 has no access fields and no fees.
const char *const Lieferanten =
    "<zustellgebuehr id=\"3\" name=\"Paketdienst\"/><zustellgebuehr id=\"4\" name=\"Abholung\"/>"
    "<kordo><multiplexer>"
    "<lieferant id=\"22\" name=\"Bremsen AG\" onlinesystemdaten=\"{&quot;typ&quot;: 9, &quot;beschreibung&quot;: "
    "&quot;Zweig&quot;}\" hinweis=\"\"/>"
    "<lieferant id=\"21\" name=\"Teilegroß\" onlinesystemdaten=\"{&quot;typ&quot;: 7, &quot;benutzername&quot;: "
    "&quot;kunde21&quot;, &quot;passwort&quot;: &quot;pw21&quot;}\" hinweis=\"  Lieferung nur werktags  \">"
    "<lieferantzustellgebuehr id=\"1\" name=\"Standard\"/><lieferantzustellgebuehr id=\"2\" name=\"Express\"/>"
    "<zustellgebuehrlink vkid=\"3\" ekid=\"1\"/><zustellgebuehrlink vkid=\"4\" ekid=\"2\"/>"
    "<einspeiser id=\"35\" name=\"Bremsen Marke\"/><einspeiser id=\"2\" name=\"Filter Marke\"/>"
    "</lieferant>"
    "<lieferant id=\"23\" name=\"Bremsen AG\" onlinesystemdaten=\"{&quot;typ&quot;: 9, &quot;beschreibung&quot;: "
    "&quot;Ast&quot;}\" hinweis=\"\"/>"
    "<onlinesystem typ=\"7\"><option id=\"1\" data=\"{}\"/><option id=\"2\" data=\"{}\"/>"
    "<zustellgebuehr name=\"Standard\"/></onlinesystem><onlinesystem typ=\"9\"/>"
    "</multiplexer></kordo>";

} // namespace

// Stands in for the main window, which shows the state of server exchanges.
class Hauptfenster : public QWidget
{
    Q_OBJECT

public:
    // One entry per reported state, oldest first, in the form "number text".
    QStringList zustaende;

public slots:
    // Receives the states of a server exchange when a test passes this window to the dialog as its
    // parent. saveFails reads the list to see a connection error that opens no message box.
    void slotStateChanged(PelmoraClientConnector::State state, const QString &text)
    {
        // The number comes first so that a test can recognise the state by the start of the entry,
        // whatever the text says.
        zustaende << QString::number(int(state)) + QLatin1Char(' ') + text;
    }
};

// The multiplexer settings dialog as the user drives it, against the loopback
// ordering server: suppliers listed and sorted, one page per supplier, the
// supplier list sent in a configuration request and the reply taken over,
// and the target-bonus database exported and imported as a settings file.
class TestDlgKordoMultiplexerEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs once, init and cleanup run around each
    // test function, and again for each data row. A slot ending in _data supplies the rows for the
    // test of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void withoutSuppliers();
    void suppliersSorted();
    void pagesStayWhileSwitching();
    void saveSendsSuppliersAndTakesReply();
    void saveAnsweredWithOtherData_data();
    void saveAnsweredWithOtherData();
    void saveFails_data();
    void saveFails();
    void pageCheckStopsSaving();
    void accessDataLinksAndHintEdited();
    void systemChangeClearsAccessDataAndLinks();
    void accessDataCheckStopsSaving();
    void exportWritesEditedBonuses();
    void import_data();
    void import();
    void importSchreibfehlerLaesstEinstellungen_data();
    void importSchreibfehlerLaesstEinstellungen();
    void importOfAnotherCustomer_data();
    void importOfAnotherCustomer();

private:
    // Reads the supplier ids from column 0 from top to bottom, so the result shows the sort order.
    // The column is hidden from the user but still holds its values.
    static QList<int> ids(QDialog &d)
    {
        QList<int> liste;
        auto *t = kind<TzTable>(d, "Tab_lieferanten");
        for (int row = 0; row < t->rowCount(); ++row)
            liste << t->getInteger(row, 0);
        return liste;
    }
    // Selects a supplier by a real click, so the dialog must have been shown before. An id that is
    // not in the table clicks nothing and leaves the selection as it was.
    static void waehle(QDialog &d, int lieferantId)
    {
        // The click goes to the viewport, since that is where an item view takes mouse events, and
        // to column 1, since a hidden column has no area to hit.
        auto *t = kind<TzTable>(d, "Tab_lieferanten");
        for (int row = 0; row < t->rowCount(); ++row)
            if (t->getInteger(row, 0) == lieferantId)
                QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  t->visualRect(t->model()->index(row, 1)).center());
    }
    // Gives null when the widget in front is not a supplier page, for example page_leer. The
    // helpers below use the result directly, so select a supplier with waehle first.
    static WidOnlineSystemDatenKordoMultiplexer *seite(QDialog &d)
    {
        return qobject_cast<WidOnlineSystemDatenKordoMultiplexer *>(kind<QStackedWidget>(d, "Stack")->currentWidget());
    }
    // Types a bonus into the row of the data supplier on the shown page.
    static void tippeBonus(QDialog &d, int einspeiserId, const QString &text)
    {
        // Looks only inside the page in front, since each opened supplier has its own table with
        // this object name.
        TzTable *t = seite(d)->findChild<TzTable *>(QStringLiteral("Tab_zielbonus"));
        // Column 1 holds the id of the data supplier, column 2 the bonus. The row is searched by
        // id so that the tests don't depend on the order of the rows.
        int row = -1;
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->getInteger(i, 1) == einspeiserId)
                row = i;
        // A failed check leaves only this helper. The calling test is marked as failed but goes on
        // with its next statement.
        QVERIFY(row >= 0);
        EinstellungenTest::tippeInZelle(t, row, 2, text);
    }
    // QAbstractButton covers both kinds of button in the dialog, the QPushButton for saving and
    // the QToolButton for export.
    static void klicke(QWidget &d, const char *name) { QTest::mouseClick(kind<QAbstractButton>(d, name), Qt::LeftButton); }
    // The user clicks the tab of that name on the shown supplier page.
    static void zeigeTab(QDialog &d, const char *name)
    {
        // The tab is found through its page widget and not by a number, so the tabs can be put in
        // another order without changing the tests.
        auto *tabs = kind<QTabWidget>(*seite(d), "TabWid");
        const int index = tabs->indexOf(kind<QWidget>(*seite(d), name));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
        // Proves that the click arrived. A disabled tab widget, for example, would ignore it, and
        // later checks would then fail for a reason that is harder to see.
        QCOMPARE(tabs->currentIndex(), index);
    }
    // Picks the entry of that text in the combo with the keyboard.
    static void waehleEintrag(QComboBox *combo, const QString &text)
    {
        // The index is looked up first because the steps below need a target that exists: findText
        // gives -1 for an unknown text, and no key press could reach that.
        const int ziel = combo->findText(text);
        QVERIFY2(ziel >= 0, qPrintable(text));
        combo->setFocus();
        // An index of -1 means that nothing is chosen yet; Down then moves to the first entry.
        if (combo->currentIndex() < 0)
            QTest::keyClick(combo, Qt::Key_Down);
        // Moves one entry per key press, in either direction. From no choice to "Verwenden" at
        // index 1 it takes two Down keys, from index 2 to index 1 a single Up.
        while (combo->currentIndex() != ziel)
            QTest::keyClick(combo, combo->currentIndex() < ziel ? Qt::Key_Down : Qt::Key_Up);
    }
    // The combo boxes of the delivery-charge links on the shown page, row by row.
    static QList<TzComboBox *> linkCombos(QDialog &d)
    {
        // The pointers belong to the page as it is at this moment. Fetch the list after choosing
        // another system, as systemChangeClearsAccessDataAndLinks does, and not before.
        return kind<QWidget>(*seite(d), "ZustellGebuehren")->findChildren<TzComboBox *>();
    }
    // Replaces the text through key events, which raise textEdited as a user's typing does;
    // setText would not. With an empty text the field is left cleared, which
    // accessDataCheckStopsSaving uses.
    static void ersetze(QLineEdit *feld, const QString &text)
    {
        feld->setFocus();
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Delete);
        WidgetEingabe::tippe(feld, text);
    }
    // Parses the last request the server received and picks out one supplier. If the id was not
    // sent, the result is a default supplier, so the caller's comparisons fail instead of reading
    // something invalid.
    static MultiplexerLieferant gesendet(const TestPelmoraServer &server, int id)
    {
        for (const MultiplexerLieferant &l :
             PelmoraConfig(server.letzterEmpfang().inhalt).getKordo().getMultiplexerLieferanten())
            if (l.id == id)
                return l;
        return MultiplexerLieferant();
    }
    // The server answers the save with the configuration it was sent,
    // changed by aendern first.
    void antworteMit(const std::function<void(QDomElement &multiplexer)> &aendern = {})
    {
        // The handler runs later, when the request arrives, so it holds its own copy of aendern; a
        // reference to the parameter would be dangling by then.
        m_server.setAntwortHandler([aendern](const TestPelmoraServer::Empfang &empfang) {
            // QDom copies share their nodes. Without the deep clone the changes made for the reply
            // could also show up in the recorded request, which gesendet reads afterwards.
            QDomDocument inhalt = empfang.inhalt.cloneNode(true).toDocument();
            QDomElement multiplexer = inhalt.documentElement()
                                          .firstChildElement(QStringLiteral("kordo"))
                                          .firstChildElement(QStringLiteral("multiplexer"));
            // Called without an argument, antworteMit leaves aendern empty, and calling an empty
            // std::function throws. The reply is then a plain echo of the request.
            if (aendern)
                aendern(multiplexer);
            // An indent of -1 adds no whitespace, so the reply differs from the request only by
            // what aendern changed.
            return Antwort::mitInhalt(inhalt.toString(-1));
        });
    }
    // Builds a path inside the temporary folder, so the files are removed together with the test
    // object.
    QString pfad(const QString &name) const { return m_ordner.filePath(name); }
    // A settings file: the bytes packed as the program packs them.
    QString packe(const QByteArray &bytes, const QString &name) const
    {
        // The unpacked bytes go into a helper file beside the target, for example gut.cfgz.roh for
        // gut.cfgz. The result is the path of the packed file, or an empty string if any step
        // failed; callers check for that.
        QFile quelle(pfad(name + QStringLiteral(".roh")));
        if (!quelle.open(QIODevice::WriteOnly) || quelle.write(bytes) != bytes.size())
            return QString();
        // Closing flushes the buffered bytes to disk before packDatei reads the file.
        quelle.close();
        QFile ziel(pfad(name));
        return Tz::packDatei(&quelle, &ziel) ? ziel.fileName() : QString();
    }
    // A file that cannot be opened gives an empty array, just like an empty file. Where the
    // difference matters, the tests ask QFile::exists, as they do for the backup.
    static QByteArray lies(const QString &datei)
    {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Listens from initTestCase on for the whole run; init drops the prepared answers and the
    // recorded requests.
    TestPelmoraServer m_server;
    QTemporaryDir m_ordner;
    // The message boxes of the current test in the order they appeared. Tests check the number as
    // well as the texts, so an unexpected extra message is noticed too.
    QList<TzMeldung::Box> m_boxen;
    // The path the replaced file dialog returns. A test sets it before it clicks export or import.
    QString m_datei;
};

// The database path is set before KordoSettings::instance() is first called here, so that the
// bonuses written by the tests land in the temporary folder. The current profile is the one of the
// loopback server.
void TestDlgKordoMultiplexerEinstellungen::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    ConfigTest::setupLocale();
    QVERIFY(m_ordner.isValid());
    QVERIFY(m_server.listen());
    DBKordoBonus::setDateiPfad(pfad(QStringLiteral("multiplexer.db")));
    KordoSettings *settings = KordoSettings::instance();
    QVERIFY(settings->setProfil(m_server.profil()));
    settings->setAktuellesProfil(m_server.profil().name);
}

// Restores the starting state before each test and each data row, since saving replaces the
// configuration and importing replaces the bonus database.
void TestDlgKordoMultiplexerEinstellungen::init()
{
    m_boxen.clear();
    m_datei.clear();
    // Records each message and answers it with its escape button, so no test waits for a user.
    // importOfAnotherCustomer installs a hook of its own because it has to choose a button.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
    // Reads m_datei only when the dialog asks for a file, so a test may set the path after this
    // point.
    TzMeldung::setDateiHook([this](const TzMeldung::DateiDialog &) { return m_datei; });
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    KordoSettings *settings = KordoSettings::instance();
    // Needed after saveFails, which can leave the profile of an unreachable server selected.
    settings->setAktuellesProfil(m_server.profil().name);
    settings->setConfiguration(ConfigTest::lies(QString::fromUtf8(Lieferanten)), TzVersion(59, 0, 0, 0));
    EinstellungenTest::legeFaviconsAb();
    // Empties the bonuses of the three suppliers in the configuration. Other ids stay, which is
    // why importOfAnotherCustomer clears 31 and 32 itself.
    for (int id : {21, 22, 23})
        settings->setZielBonus(id, {});
    // The import tests check whether a backup exists, so one left by an earlier import must not be
    // there.
    QFile::remove(DBKordoBonus::getDateiPfad() + QStringLiteral(".bak"));
}

void TestDlgKordoMultiplexerEinstellungen::cleanup()
{
    // The hooks hold a pointer to this object, so they are taken out again after each test; init
    // puts the usual ones back.
    TzMeldung::setBoxHook({});
    TzMeldung::setDateiHook({});
}

void TestDlgKordoMultiplexerEinstellungen::withoutSuppliers()
{
    // Replaces the three suppliers loaded by init with an empty configuration.
    KordoSettings::instance()->setConfiguration(PelmoraConfig(), TzVersion(59, 0, 0, 0));
    m_server.setAntwort(RequestConfig, Antwort::mitInhalt(QStringLiteral("<config/>")));
    DlgKordoMultiplexerEinstellungen d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Multiplexer-Einstellungen"));
    QCOMPARE(d.size(), QSize(945, 510));
    QCOMPARE(kind<QPushButton>(d, "But_speichern")->text(), QStringLiteral("&Speichern"));
    QCOMPARE(kind<QToolButton>(d, "But_export")->toolTip(), QStringLiteral("Export"));
    zeige(d);
    QCOMPARE(kind<TzTable>(d, "Tab_lieferanten")->rowCount(), 0);
    // With nothing to select the stack shows its placeholder page, and the selected id is 0.
    QCOMPARE(kind<QStackedWidget>(d, "Stack")->currentWidget(), kind<QWidget>(d, "page_leer"));
    QCOMPARE(kind<QLabel>(d, "label")->text(), QStringLiteral("Kein Lieferant gewählt"));
    QCOMPARE(d.getSelectedLieferantId(), 0);

    // Saving still sends the (empty) supplier list.
    klicke(d, "But_speichern");
    // No waiting is needed here: the request has been sent and answered by the time the click
    // returns. The other saving tests rely on this too.
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("config"));
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QStringLiteral("; "))));
    QVERIFY(PelmoraConfig(empfang.inhalt).getKordo().getMultiplexerLieferanten().isEmpty());
}

// The configuration lists the suppliers as 22, 21, 23. Sorted by name, the two called "Bremsen AG"
// come before "Teilegroß", and the description decides between those two. The table is filled by
// the constructor, so the dialog need not be shown.
void TestDlgKordoMultiplexerEinstellungen::suppliersSorted()
{
    DlgKordoMultiplexerEinstellungen d;
    // Same name: the description "Ast" before "Zweig".
    QCOMPARE(ids(d), (QList<int>{23, 22, 21}));
    auto *t = kind<TzTable>(d, "Tab_lieferanten");
    QCOMPARE(t->getString(2, 1), QStringLiteral("Teilegroß"));
    QVERIFY(t->isColumnHidden(0));
}

// Unsaved input has to survive a change of supplier. The test compares page pointers: coming back
// to 21 must show the same object with the typed bonus still in it, not a page built again from
// the settings.
void TestDlgKordoMultiplexerEinstellungen::pagesStayWhileSwitching()
{
    DlgKordoMultiplexerEinstellungen d;
    d.resize(945, 510);
    zeige(d);
    waehle(d, 21);
    QCOMPARE(d.getSelectedLieferantId(), 21);
    WidOnlineSystemDatenKordoMultiplexer *erste = seite(d);
    QVERIFY(erste);
    // The page shows the supplier's name as the description of its access data.
    QCOMPARE(erste->getOnlineSystemDaten().getBeschreibung(), QStringLiteral("Teilegroß"));
    // The comma is the decimal sign in the input, so "4,5" is read back below as 4.5.
    tippeBonus(d, 35, QStringLiteral("4,5"));
    WidgetEingabe::bild(&d, QStringLiteral("dlgkordomultiplexereinstellungen"));

    waehle(d, 22);
    // Supplier 22 gets a page of its own, so its input cannot mix with that of 21.
    QVERIFY(seite(d) && seite(d) != erste);
    waehle(d, 21);
    QCOMPARE(seite(d), erste);
    QCOMPARE(erste->getZielBoni().value(35).toDouble(), 4.5);
}

// The reply holds one supplier that was never sent. The test follows both directions: what the
// dialog sends, and that the reply replaces the configuration even though it differs from it.
void TestDlgKordoMultiplexerEinstellungen::saveSendsSuppliersAndTakesReply()
{
    m_server.setAntwort(RequestConfig,
                        Antwort::mitInhalt(QStringLiteral("<config><kordo><multiplexer><lieferant id=\"30\" "
                                                          "name=\"Neu vom Server\" onlinesystemdaten=\"{}\"/>"
                                                          "</multiplexer></kordo></config>")));
    Hauptfenster fenster;
    DlgKordoMultiplexerEinstellungen d(&fenster);
    zeige(d);
    waehle(d, 21);
    tippeBonus(d, 35, QStringLiteral("2,5"));
    klicke(d, "But_speichern");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The server kept none of the suppliers sent: the user hears of it.
    QCOMPARE(m_boxen.size(), 1);
    // The message gives names, not ids. Suppliers 22 and 23 are both called "Bremsen AG", and the
    // name appears once.
    QVERIFY2(m_boxen.first().text.startsWith(QStringLiteral("Der Server hat die Einstellungen für Bremsen AG, "
                                                            "Teilegroß nicht so übernommen, wie sie gesendet wurden.")),
             qPrintable(m_boxen.first().text));

    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("config"));
    QCOMPARE(empfang.client, ClientKordo);
    const QList<MultiplexerLieferant> gesendet = PelmoraConfig(empfang.inhalt).getKordo().getMultiplexerLieferanten();
    // The complete list is sent, although only the page of 21 was opened.
    QCOMPARE(gesendet.size(), 3);
    // The expected values are parsed again from the constant, because by now KordoSettings holds
    // the server's reply and no longer the suppliers that were loaded.
    const QList<MultiplexerLieferant> vorher = ConfigTest::lies(QString::fromUtf8(Lieferanten))
                                                   .getKordo()
                                                   .getMultiplexerLieferanten();
    for (const MultiplexerLieferant &l : gesendet) {
        if (l.id == 21) {
            // The edited page: its links and hint, with the name as description.
            QCOMPARE(l.einstellungen.getZustellGebuehrLinks(), (QList<QPair<int, int>>{{3, 1}, {4, 2}}));
            // The configuration has two spaces before and after this hint; they are gone in the
            // request.
            QCOMPARE(l.einstellungen.getHinweis(), QStringLiteral("Lieferung nur werktags"));
            QCOMPARE(l.onlineSystemDaten.getTyp(), 7);
            QCOMPARE(l.onlineSystemDaten.getBenutzername(), QStringLiteral("kunde21"));
            // The loaded access data of 21 contain no description, so this value can only come
            // from the supplier's name.
            QCOMPARE(l.onlineSystemDaten.getBeschreibung(), QStringLiteral("Teilegroß"));
            // The comparison below expects unchanged data, which does not hold for the description
            // of 21.
            continue;
        }
        // Suppliers whose page was never opened go as loaded.
        bool gefunden = false;
        // Suppliers are matched by id, as the order in the request is not part of what is checked.
        for (const MultiplexerLieferant &v : vorher) {
            if (v.id != l.id)
                continue;
            gefunden = true;
            QCOMPARE(l.name, v.name);
            QCOMPARE(l.onlineSystemDaten.getBeschreibung(), v.onlineSystemDaten.getBeschreibung());
            QCOMPARE(l.onlineSystemDaten.getTyp(), v.onlineSystemDaten.getTyp());
        }
        // Without this flag an unknown id in the request would pass through the loop with nothing
        // compared.
        QVERIFY(gefunden);
    }

    // The bonuses are stored, the reply is the configuration now.
    QCOMPARE(KordoSettings::instance()->getZielBoniByLieferant(21).value(35).toDouble(), 2.5);
    // Only the bonus for 35 was typed, yet 2 has an entry as well: saving an opened page stores a
    // bonus for each of its data suppliers.
    QCOMPARE(KordoSettings::instance()->getZielBoniByLieferant(21).keys(), (QList<int>{2, 35}));
    const QList<MultiplexerLieferant> jetzt = KordoSettings::instance()->getKonfigMultiplexerLieferanten();
    QCOMPARE(jetzt.size(), 1);
    QCOMPARE(jetzt.first().name, QStringLiteral("Neu vom Server"));
}

// The column fall chooses how the server alters supplier 21 in its reply; meldungen lists the
// complete texts expected. An empty list means that the dialog must close without a message.
void TestDlgKordoMultiplexerEinstellungen::saveAnsweredWithOtherData_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QStringList>("meldungen");

    const QStringList teilegross{ QStringLiteral(
        "Der Server hat die Einstellungen für Teilegroß nicht so übernommen, wie sie gesendet wurden. Es gelten die "
        "Einstellungen, die der Server zurückgegeben hat; bitte öffnen Sie die Multiplexer-Einstellungen erneut und "
        "prüfen Sie sie.") };
    QTest::newRow("kept as sent") << "gleich" << QStringList();
    // The order of the links carries no meaning, so a reply that differs only in this counts as
    // kept.
    QTest::newRow("links in another order") << "reihenfolge" << QStringList();
    QTest::newRow("user name not kept") << "benutzer" << teilegross;
    QTest::newRow("link not kept") << "link" << teilegross;
    QTest::newRow("hint not kept") << "hinweis" << teilegross;
    QTest::newRow("supplier left out") << "fehlt" << teilegross;
}

// A server that answers the save with other supplier data than it was sent
// has not kept the user's input: the answer is taken over, and the user is
// told which suppliers to look at again.
void TestDlgKordoMultiplexerEinstellungen::saveAnsweredWithOtherData()
{
    QFETCH(QString, fall);
    QFETCH(QStringList, meldungen);

    // Changes only supplier 21, so the message must name "Teilegroß" alone.
    antworteMit([fall](QDomElement &multiplexer) {
        QDomElement lieferant = multiplexer.firstChildElement(QStringLiteral("lieferant"));
        // Relies on 21 being in the request, which holds because the dialog sends the whole
        // supplier list. Its position among the suppliers does not matter.
        while (lieferant.attribute(QStringLiteral("id")) != QLatin1String("21"))
            lieferant = lieferant.nextSiblingElement(QStringLiteral("lieferant"));
        // The first link of the supplier, in the loaded data the one from delivery charge 3 to
        // charge 1.
        const QDomElement link = lieferant.firstChildElement(QStringLiteral("zustellgebuehrlink"));
        if (fall == QLatin1String("reihenfolge")) {
            // Appending a node that is already in the tree moves it. The links 3-1, 4-2 thus come
            // back as 4-2, 3-1, with none lost or doubled.
            lieferant.appendChild(link);
        } else if (fall == QLatin1String("benutzer")) {
            // The access data are JSON inside an attribute. They are parsed, changed in one field
            // and written back, so that the user name is the only difference.
            OnlineSystemDaten zugang(
                QJsonDocument::fromJson(lieferant.attribute(QStringLiteral("onlinesystemdaten")).toUtf8()));
            zugang.setBenutzername(QStringLiteral("anderer"));
            lieferant.setAttribute(QStringLiteral("onlinesystemdaten"), QString::fromUtf8(zugang.toJson().toJson()));
        } else if (fall == QLatin1String("link")) {
            lieferant.removeChild(link);
        } else if (fall == QLatin1String("hinweis")) {
            lieferant.setAttribute(QStringLiteral("hinweis"), QString());
        } else if (fall == QLatin1String("fehlt")) {
            multiplexer.removeChild(lieferant);
        }
    });
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    klicke(d, "But_speichern");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The texts are collected so that one comparison covers their number, order and wording.
    QStringList texte;
    for (const TzMeldung::Box &box : qAsConst(m_boxen))
        texte << box.text;
    QCOMPARE(texte, meldungen);
    // What the server answered is the configuration now.
    QCOMPARE(KordoSettings::instance()->getKonfigMultiplexerLieferanten().size(), fall == QLatin1String("fehlt") ? 2 : 3);
}

// The column box holds the end of the expected message. It is empty for the unreachable server,
// where no message box appears and the main window is told instead.
void TestDlgKordoMultiplexerEinstellungen::saveFails_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("box");
    QTest::newRow("server message") << "meldung" << "Lieferant 21 ist gesperrt.";
    QTest::newRow("server not reachable") << "unerreichbar" << QString();
    QTest::newRow("reply without configuration")
        << "leer" << "Der Server hat keine gültige Konfiguration zurückgegeben.";
}

// Whatever the reason for the failure, the dialog stays open with the user's input, and the loaded
// configuration is kept.
void TestDlgKordoMultiplexerEinstellungen::saveFails()
{
    QFETCH(QString, fall);
    QFETCH(QString, box);

    KordoSettings *settings = KordoSettings::instance();
    if (fall == QLatin1String("meldung")) {
        m_server.setAntwort(RequestConfig, Antwort::mitFehlermeldung(QStringLiteral("Lieferant 21 ist gesperrt.")));
    } else if (fall == QLatin1String("leer")) {
        m_server.setAntwort(RequestConfig, Antwort::mitInhalt(QString()));
    } else {
        // A changed copy under another name is stored, so the working profile stays in the
        // settings and init can select it again.
        PelmoraClientSettings::Profil weg = m_server.profil();
        weg.name = QStringLiteral("Weg");
        weg.server = TestPelmoraServer::unerreichbarerServer();
        // An empty server address would test a missing setting and not a failed connection.
        QVERIFY(!weg.server.isEmpty());
        QVERIFY(settings->setProfil(weg));
        settings->setAktuellesProfil(weg.name);
    }
    // Passed as parent so that the connection state has a receiver; the branch for the unreachable
    // server depends on it.
    Hauptfenster fenster;
    DlgKordoMultiplexerEinstellungen d(&fenster);
    zeige(d);
    waehle(d, 21);
    tippeBonus(d, 2, QStringLiteral("1"));
    klicke(d, "But_speichern");

    QVERIFY(d.isVisible());
    if (box.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
        // The main window shows the connection error.
        QVERIFY(!fenster.zustaende.isEmpty());
        // The last state counts, since earlier states of the same exchange may be in the list
        // before it.
        QVERIFY(fenster.zustaende.last().startsWith(QString::number(int(PelmoraClientConnector::Fehler))));
    } else {
        // The server's message comes as the request words it.
        QCOMPARE(m_boxen.size(), 1);
        // Only the end is compared because the request may put words of its own before the
        // server's text.
        QVERIFY2(m_boxen.first().text.endsWith(box), qPrintable(m_boxen.first().text));
    }
    // The bonuses were stored before the request; the configuration stays.
    QCOMPARE(settings->getZielBoniByLieferant(21).value(2).toDouble(), 1.0);
    QCOMPARE(settings->getKonfigMultiplexerLieferanten().size(), 3);
}

// The check on saving must cover pages that were opened but are no longer in front. The faulty
// page of 21 is therefore left before the click, and the dialog has to bring it back.
void TestDlgKordoMultiplexerEinstellungen::pageCheckStopsSaving()
{
    // Supplier 21 without links: its page refuses, and nothing is sent.
    QString ohneLinks = QString::fromUtf8(Lieferanten);
    // The text must match the links in Lieferanten character for character. If it doesn't, nothing
    // is removed, and the page of 21 passes its check.
    ohneLinks.remove(QStringLiteral("<zustellgebuehrlink vkid=\"3\" ekid=\"1\"/><zustellgebuehrlink vkid=\"4\" "
                                    "ekid=\"2\"/>"));
    KordoSettings::instance()->setConfiguration(ConfigTest::lies(ohneLinks), TzVersion(59, 0, 0, 0));
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    WidOnlineSystemDatenKordoMultiplexer *teilegross = seite(d);
    waehle(d, 22);
    klicke(d, "But_speichern");
    QVERIFY(d.isVisible());
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Beim Lieferanten Teilegroß muss mindestens eine Zustellgebühr zugewiesen werden."));
    QCOMPARE(seite(d), teilegross);
    // After a refused save the page in front and the selected supplier differ: the page of 21 is
    // shown while 22 stays selected in the table.
    QCOMPARE(d.getSelectedLieferantId(), 22);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

// Changes one value on each of the three tabs and then reads the request, so that it shows both
// the edits and the untouched values beside them.
void TestDlgKordoMultiplexerEinstellungen::accessDataLinksAndHintEdited()
{
    // The server echoes the request, so no message about settings that were not kept may appear.
    antworteMit();
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    // The page shows the supplier's system, its access data, links and hint.
    QCOMPARE(kind<QComboBox>(*seite(d), "Combo_onlinesystem")->currentText(), OnlineSystemDaten::getTypName(7));
    auto *benutzer = kind<QLineEdit>(*seite(d), "Lineed_benutzername");
    QVERIFY(benutzer->isVisible());
    QCOMPARE(benutzer->text(), QStringLiteral("kunde21"));
    // The page shows only the access fields that the chosen system asks for. Kind 7 wants a user
    // name and a password, so the customer number stays hidden.
    QVERIFY(!kind<QWidget>(*seite(d), "Lineed_kundennummer")->isVisible());
    ersetze(benutzer, QStringLiteral("neu21"));

    zeigeTab(d, "tab_zustellgebuehren");
    QList<TzComboBox *> links = linkCombos(d);
    // One row for each of the customer's own delivery charges, "Paketdienst" with id 3 and
    // "Abholung" with id 4, each with the supplier's charge it is linked to.
    QCOMPARE(links.size(), 2);
    QCOMPARE(links.at(0)->currentText(), QStringLiteral("Standard"));
    QCOMPARE(links.at(1)->currentText(), QStringLiteral("Express"));
    // Two of the customer's charges may use the same charge of the supplier. The second link
    // changes from 4-2 to 4-1 while the first stays 3-1.
    waehleEintrag(links.at(1), QStringLiteral("Standard"));
    WidgetEingabe::bild(&d, QStringLiteral("dlgkordomultiplexereinstellungen_links"));

    zeigeTab(d, "tab_lieferanteneinstellungen");
    auto *hinweis = kind<QPlainTextEdit>(*seite(d), "TextEdit_hinweistext");
    QCOMPARE(hinweis->toPlainText(), QStringLiteral("Lieferung nur werktags"));
    hinweis->setFocus();
    // Moves the cursor behind the existing text; otherwise the typed line could land in front of
    // it.
    QTest::keyClick(hinweis, Qt::Key_End, Qt::ControlModifier);
    // The two spaces at the end are typed on purpose. The hint sent below lacks them but keeps the
    // line break inside the text.
    WidgetEingabe::tippe(hinweis, QStringLiteral("\nbis 16 Uhr  "));

    klicke(d, "But_speichern");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(m_boxen.isEmpty());
    const MultiplexerLieferant l = gesendet(m_server, 21);
    QCOMPARE(l.onlineSystemDaten.getTyp(), 7);
    QCOMPARE(l.onlineSystemDaten.getBenutzername(), QStringLiteral("neu21"));
    // The password was not touched and must still go along with the new user name.
    QCOMPARE(l.onlineSystemDaten.getPasswort(), QStringLiteral("pw21"));
    QCOMPARE(l.einstellungen.getZustellGebuehrLinks(), (QList<QPair<int, int>>{{3, 1}, {4, 1}}));
    QCOMPARE(l.einstellungen.getHinweis(), QStringLiteral("Lieferung nur werktags\nbis 16 Uhr"));
}

// Access data and links belong to one system. After a switch from kind 7 to kind 9 the old ones
// must not be sent, and the user has to assign the delivery charges again before saving succeeds.
void TestDlgKordoMultiplexerEinstellungen::systemChangeClearsAccessDataAndLinks()
{
    antworteMit();
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    // Fetched as ComboOnlineSystem, the same widget that another test reads through its base class
    // QComboBox.
    auto *system = kind<ComboOnlineSystem>(*seite(d), "Combo_onlinesystem");
    QStringList systeme;
    for (int i = 0; i < system->count(); ++i)
        systeme << system->itemText(i);
    // "Nicht verwenden", then the kinds of the configuration by name.
    QCOMPARE(systeme, (QStringList{"Nicht verwenden", OnlineSystemDaten::getTypName(9),
                                   OnlineSystemDaten::getTypName(7)}));

    // Kind 9 asks for no access data and knows no fees: "Verwenden" or not.
    waehleEintrag(system, OnlineSystemDaten::getTypName(9));
    QVERIFY(!kind<QWidget>(*seite(d), "Lineed_benutzername")->isVisible());
    zeigeTab(d, "tab_zustellgebuehren");
    // Fetched after the switch, since the choices in the rows depend on the system.
    QList<TzComboBox *> links = linkCombos(d);
    QCOMPARE(links.size(), 2);
    QStringList wahl;
    for (int i = 0; i < links.at(0)->count(); ++i)
        wahl << links.at(0)->itemText(i);
    QCOMPARE(wahl, (QStringList{"Nicht verwenden", "Verwenden"}));
    // The rows start without a choice, so saving asks for a link.
    QCOMPARE(links.at(0)->currentIndex(), -1);
    // Puts another tab in front, so the check after the click proves that the dialog itself brings
    // up the tab with the missing links.
    zeigeTab(d, "tab_zugangsdaten");
    klicke(d, "But_speichern");
    QVERIFY(d.isVisible());
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Beim Lieferanten Teilegroß muss mindestens eine Zustellgebühr zugewiesen werden."));
    QCOMPARE(kind<QTabWidget>(*seite(d), "TabWid")->currentWidget(), kind<QWidget>(*seite(d), "tab_zustellgebuehren"));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);

    // Drops the message of the refused save, so that the check after the second save sees only new
    // ones.
    m_boxen.clear();
    // Only the second row, the one of charge 4, gets a choice; one link is enough to save. The row
    // of charge 3 keeps no choice and produces no link, so the request holds the single link 4-0,
    // with 0 in place of a supplier's charge.
    waehleEintrag(links.at(1), QStringLiteral("Verwenden"));
    klicke(d, "But_speichern");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(m_boxen.isEmpty());
    const MultiplexerLieferant l = gesendet(m_server, 21);
    QCOMPARE(l.onlineSystemDaten.getTyp(), 9);
    // The access data of the old system are gone; the name stays the description.
    QVERIFY(l.onlineSystemDaten.getBenutzername().isEmpty());
    QVERIFY(l.onlineSystemDaten.getPasswort().isEmpty());
    QCOMPARE(l.onlineSystemDaten.getBeschreibung(), QStringLiteral("Teilegroß"));
    QCOMPARE(l.einstellungen.getZustellGebuehrLinks(), (QList<QPair<int, int>>{{4, 0}}));
}

// Here the missing entry is on a page and a tab that are both out of sight. The dialog must bring
// up the page, the tab and the field. No server answer is prepared, because no request may go out.
void TestDlgKordoMultiplexerEinstellungen::accessDataCheckStopsSaving()
{
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    WidOnlineSystemDatenKordoMultiplexer *teilegross = seite(d);
    // An empty text only clears the field, which leaves kind 7 without the password it asks for.
    ersetze(kind<QLineEdit>(*teilegross, "Lineed_passwort"), QString());
    // Leaves the page on its hint tab, so the access data must be brought to the front by the
    // check.
    zeigeTab(d, "tab_lieferanteneinstellungen");
    waehle(d, 22);
    // "Nicht verwenden": the page's tabs are off, and it needs nothing.
    auto *system = kind<ComboOnlineSystem>(*seite(d), "Combo_onlinesystem");
    waehleEintrag(system, QStringLiteral("Nicht verwenden"));
    QVERIFY(!kind<QTabWidget>(*seite(d), "TabWid")->isEnabled());

    klicke(d, "But_speichern");
    QVERIFY(d.isVisible());
    // One message only: supplier 22 is set to "Nicht verwenden" and adds no complaint of its own.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Es muss ein Passwort für den Zugang zu Teilegroß angegeben werden."));
    // The page of the missing entry is shown with its access data in front.
    QCOMPARE(seite(d), teilegross);
    QCOMPARE(kind<QTabWidget>(*teilegross, "TabWid")->currentWidget(), kind<QWidget>(*teilegross, "tab_zugangsdaten"));
    // The cursor waits in the field that has to be filled.
    QCOMPARE(QApplication::focusWidget(), kind<QWidget>(*teilegross, "Lineed_passwort"));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

// The export writes the bonuses on the open pages into the database before packing it, so the
// typed value must be in the file although the user has not saved.
void TestDlgKordoMultiplexerEinstellungen::exportWritesEditedBonuses()
{
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    tippeBonus(d, 35, QStringLiteral("6,25"));
    // The name has no extension; the dialog appends .cfgz, as the path opened below shows.
    m_datei = pfad(QStringLiteral("einstellungen"));
    klicke(d, "But_export");
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Die Daten wurden erfolgreich exportiert."));

    // The file is the packed database, with the edited bonus in it.
    QFile gepackt(m_datei + QStringLiteral(".cfgz"));
    QFile entpackt(pfad(QStringLiteral("entpackt.db")));
    QVERIFY(Tz::unpackDatei(&gepackt, &entpackt));
    // Compared byte for byte: the export is a copy of the whole database file.
    QCOMPARE(lies(entpackt.fileName()), lies(DBKordoBonus::getDateiPfad()));
    QVERIFY(DBKordoBonus::isGueltigeDatei(entpackt.fileName()));
    // Opens the unpacked copy directly and not through KordoSettings, so the bonus is proven to be
    // in the exported file itself.
    DBKordoBonus kopie(entpackt.fileName());
    QCOMPARE(kopie.getZielBoniByLieferant(21).value(35).toDouble(), 6.25);
}

// The column art chooses how the file is built and also gives its name. A container that cannot be
// unpacked and a sound container with unsuitable content have different messages.
void TestDlgKordoMultiplexerEinstellungen::import_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("good") << "gut" << "Die Einstellungen wurden erfolgreich importiert.";
    QTest::newRow("damaged container") << "beschaedigt" << "Die Datei ist keine gültige Importdatei.";
    QTest::newRow("foreign content") << "fremd" << "Die Datei beinhaltet keine gültigen Einstellungen.";
    QTest::newRow("SQLite header only") << "kopf" << "Die Datei beinhaltet keine gültigen Einstellungen.";
    QTest::newRow("database without bonus table")
        << "andere" << "Die Datei beinhaltet keine gültigen Einstellungen.";
}

// Builds a settings file of the given kind, imports it while a page is open and compares the
// database before and after. A rejected file must leave the database bytes, the backup and the
// page alone; an accepted one replaces the database as a whole.
void TestDlgKordoMultiplexerEinstellungen::import()
{
    QFETCH(QString, art);
    QFETCH(QString, meldung);

    // The settings file: a bonus database of another workstation, or worse.
    const QString fremdeDb = pfad(art + QStringLiteral(".db"));
    // Starts from a new file, so the bytes don't depend on an earlier run.
    QFile::remove(fremdeDb);
    QByteArray bytes;
    if (art == QLatin1String("gut") || art == QLatin1String("beschaedigt")) {
        {
            // The inner block ends the database object before lies reads the file, so the bytes
            // are taken when nothing works on it any more.
            DBKordoBonus andere(fremdeDb);
            andere.setZielBonus(21, {{35, Prozent(7.5)}});
        }
        bytes = lies(fremdeDb);
    } else if (art == QLatin1String("fremd")) {
        // Packs without trouble but is no database at all, so only the check of the content can
        // reject it.
        bytes = QByteArrayLiteral("<katalog>Baugruppen</katalog>");
    } else if (art == QLatin1String("kopf")) {
        // The length 16 includes the terminating zero byte, which belongs to the SQLite header
        // string. The 200 bytes of filler after it are no valid database, so looking at the header
        // alone would accept this file.
        bytes = QByteArray("SQLite format 3", 16) + QByteArray(200, 'x');
    } else {
        {
            // A real SQLite database with a table that has nothing to do with bonuses, so being
            // able to open the file is not enough either.
            DBDealerBase andere(DBPool::SQLiteVerbindung, fremdeDb);
            QVERIFY(andere.exec(QStringLiteral("CREATE TABLE kunden (id INTEGER)")));
        }
        bytes = lies(fremdeDb);
    }
    m_datei = packe(bytes, art + QStringLiteral(".cfgz"));
    QVERIFY(!m_datei.isEmpty());
    if (art == QLatin1String("beschaedigt")) {
        QFile datei(m_datei);
        // Cuts the last 10 bytes off the packed file; the content was sound before packing, so
        // only the container is damaged.
        QVERIFY(datei.resize(datei.size() - 10));
    }

    // Two bonuses are stored before the import. In the good case 35 must change from 1.0 to 7.5,
    // and 2 must disappear because the imported file lacks it.
    KordoSettings::instance()->setZielBonus(21, {{35, Prozent(1.0)}, {2, Prozent(3.0)}});
    const QByteArray vorher = lies(DBKordoBonus::getDateiPfad());
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    // The page shows the old value first, so the 7.5 after the import proves that the open page
    // was refreshed.
    QCOMPARE(seite(d)->getZielBoni().value(35).toDouble(), 1.0);
    klicke(d, "But_import");

    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, meldung);
    if (art != QLatin1String("gut")) {
        QCOMPARE(m_boxen.first().titel, QStringLiteral("Fehler"));
        // Nothing replaced, no backup made, the page unchanged.
        QCOMPARE(lies(DBKordoBonus::getDateiPfad()), vorher);
        QVERIFY(!QFile::exists(DBKordoBonus::getDateiPfad() + QStringLiteral(".bak")));
        QCOMPARE(seite(d)->getZielBoni().value(35).toDouble(), 1.0);
        return;
    }
    // Equal bytes mean that the file was replaced and not merged with the old bonuses.
    QCOMPARE(lies(DBKordoBonus::getDateiPfad()), bytes);
    QCOMPARE(lies(DBKordoBonus::getDateiPfad() + QStringLiteral(".bak")), vorher);
    // The selection stays, and the open page shows the imported bonuses.
    QCOMPARE(d.getSelectedLieferantId(), 21);
    QCOMPARE(seite(d)->getZielBoni().value(35).toDouble(), 7.5);
    // A data supplier without a stored bonus shows 0 on the page. That is only the display: the
    // settings below have no entry for 2.
    QCOMPARE(seite(d)->getZielBoni().value(2).toDouble(), 0.0);
    QCOMPARE(KordoSettings::instance()->getZielBoniByLieferant(21).keys(), QList<int>{35});
}

void TestDlgKordoMultiplexerEinstellungen::importSchreibfehlerLaesstEinstellungen_data()
{
    QTest::addColumn<SchreibGrenzen::Art>("grenze");
    QTest::newRow("full disk") << SchreibGrenzen::Art::VollePlatte;
    QTest::newRow("read-only folder") << SchreibGrenzen::Art::SchreibgeschuetzterOrdner;
}

// The file itself is sound here, but writing it fails during the import. The old bonuses must then
// remain in all three places: the database file, the open page and KordoSettings.
void TestDlgKordoMultiplexerEinstellungen::importSchreibfehlerLaesstEinstellungen()
{
    QFETCH(SchreibGrenzen::Art, grenze);
    const QString fremdeDb = pfad(QStringLiteral("schreibfehler.db"));
    QFile::remove(fremdeDb);
    {
        DBKordoBonus andere(fremdeDb);
        andere.setZielBonus(21, {{35, Prozent(7.5)}});
    }
    const QByteArray bytes = lies(fremdeDb);
    m_datei = packe(bytes, QStringLiteral("schreibfehler.cfgz"));
    QVERIFY(!m_datei.isEmpty());

    // Uses 1.0 against the 7.5 in the file, so a partly done import would show.
    KordoSettings::instance()->setZielBonus(21, {{35, Prozent(1.0)}});
    const QByteArray vorher = lies(DBKordoBonus::getDateiPfad());
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    {
        // The limit is half the size of the file to be imported, so it is too small to hold the
        // whole file. It applies only inside this block; the checks below read and compare without
        // it.
        SchreibGrenzen::Grenze sperre(grenze, m_ordner.path(), bytes.size() / 2);
        // Where the restriction has no effect the import would succeed and the test would prove
        // nothing, so it is skipped with the reason given.
        if (!sperre.wirkt())
            QSKIP(qPrintable(sperre.grund()));
        klicke(d, "But_import");
    }
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().titel, QStringLiteral("Fehler"));
    // A failed import must not be reported as a success, whatever the wording of the error.
    QVERIFY(!m_boxen.first().text.contains(QStringLiteral("erfolgreich")));
    QCOMPARE(lies(DBKordoBonus::getDateiPfad()), vorher);
    QCOMPARE(seite(d)->getZielBoni().value(35).toDouble(), 1.0);
    QCOMPARE(KordoSettings::instance()->getZielBoniByLieferant(21).value(35).toDouble(), 1.0);
}

// The column is the index of the button the user presses: 0 is "Trotzdem importieren", 1 is
// "Abbrechen".
void TestDlgKordoMultiplexerEinstellungen::importOfAnotherCustomer_data()
{
    QTest::addColumn<int>("antwort");
    QTest::newRow("imported anyway") << 0;
    QTest::newRow("cancelled") << 1;
}

// A sound settings file exported for another customer, with bonuses of
// suppliers this customer does not have: before anything is replaced the
// user reads that, and what the import would replace, and decides.
void TestDlgKordoMultiplexerEinstellungen::importOfAnotherCustomer()
{
    QFETCH(int, antwort);
    const QString fremdeDb = pfad(QStringLiteral("anderer-kunde.db"));
    QFile::remove(fremdeDb);
    {
        DBKordoBonus andere(fremdeDb);
        // Neither 31 nor 32 is in Lieferanten, which is what makes the file belong to another
        // customer.
        andere.setZielBonus(31, {{35, Prozent(9.0)}, {2, Prozent(4.0)}});
        andere.setZielBonus(32, {{35, Prozent(5.0)}});
    }
    const QByteArray bytes = lies(fremdeDb);
    m_datei = packe(bytes, QStringLiteral("anderer-kunde.cfgz"));
    QVERIFY(!m_datei.isEmpty());

    // This customer's bonuses only; a row before may have imported the others.
    for (int fremd : {31, 32})
        KordoSettings::instance()->setZielBonus(fremd, {});
    // These two entries are the "2 Zielboni" that the question below counts for supplier 21.
    KordoSettings::instance()->setZielBonus(21, {{35, Prozent(1.0)}, {2, Prozent(3.0)}});
    const QByteArray vorher = lies(DBKordoBonus::getDateiPfad());
    // Only the first box, the question, gets the answer of the data row. The size is read after
    // the box was added, so it is 1 for that one; a later message gets its escape button.
    TzMeldung::setBoxHook([this, antwort](const TzMeldung::Box &box) {
        m_boxen << box;
        return m_boxen.size() == 1 ? antwort : box.escapeButton;
    });
    DlgKordoMultiplexerEinstellungen d;
    zeige(d);
    waehle(d, 21);
    klicke(d, "But_import");

    QVERIFY(!m_boxen.isEmpty());
    // The reference stays valid because no further box is added once the click has returned.
    const TzMeldung::Box &frage = m_boxen.first();
    QCOMPARE(frage.text, QStringLiteral("Die Datei wurde für einen anderen Kunden exportiert: sie enthält Zielboni für "
                                        "Lieferanten, die dieser Kunde nicht hat (Lieferanten-Nr. 31, 32).\n\n"
                                        "Der Import ersetzt alle Zielboni dieses Kunden: 2 Zielboni für „Teilegroß“."
                                        "\n\nSoll die Datei trotzdem importiert werden?"));
    // Only the first two buttons are compared; their positions are the indexes used for the
    // answer, the default and the escape button.
    QCOMPARE(frage.buttons.mid(0, 2), (QStringList{ "Trotzdem &importieren", "&Abbrechen" }));
    // Enter and Escape both cancel, so replacing the bonuses needs a deliberate choice.
    QCOMPARE(frage.defaultButton, 1);
    QCOMPARE(frage.escapeButton, 1);
    if (antwort != 0) {
        // Nothing else said, nothing replaced, no backup made.
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(lies(DBKordoBonus::getDateiPfad()), vorher);
        QVERIFY(!QFile::exists(DBKordoBonus::getDateiPfad() + QStringLiteral(".bak")));
        QCOMPARE(seite(d)->getZielBoni().value(35).toDouble(), 1.0);
        return;
    }
    // The question came first and the success message second, both during the same click.
    QCOMPARE(m_boxen.size(), 2);
    QCOMPARE(m_boxen.last().text, QStringLiteral("Die Einstellungen wurden erfolgreich importiert."));
    QCOMPARE(lies(DBKordoBonus::getDateiPfad()), bytes);
    QCOMPARE(lies(DBKordoBonus::getDateiPfad() + QStringLiteral(".bak")), vorher);
    // The imported file has nothing for supplier 21, so the open page falls back to 0 and the
    // settings hold no bonus for it.
    QCOMPARE(seite(d)->getZielBoni().value(35).toDouble(), 0.0);
    QVERIFY(KordoSettings::instance()->getZielBoniByLieferant(21).isEmpty());
    // The bonuses of the unknown supplier are taken over as they are, with both entries of 31
    // present.
    QCOMPARE(KordoSettings::instance()->getZielBoniByLieferant(31).size(), 2);
}

// Supplies main with an application object for the widgets. Both classes with Q_OBJECT are
// declared in this source file, so the code moc generates for them has to be included here at the
// end.
QTEST_MAIN(TestDlgKordoMultiplexerEinstellungen)
#include "tst_dlgkordomultiplexereinstellungen.moc"
