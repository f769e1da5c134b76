#include "client/basket/kordotagesbestellmengen.h"
#include "client/documents/dlgkordoauftragskundenwechsel.h"
#include "client/documents/dlgkordobemerkung.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/kordosendeausgang.h"
#include "client/documents/widkordowartezustand.h"
#include "protocol/client/pelmorabelegbemerkung.h"
#include "protocol/client/pelmorabelegkundenwechsel.h"
#include "protocol/client/pelmorabelegupdate.h"
#include "protocol/client/pelmorabildcache.h"
#include "tests/client/documents/belegtesthilfe.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/testzertifikat.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzprogram.h"
#include "utils/tzwarten.h"
#include "widgets/tzwartedialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace BelegTest;


namespace {

const QString kAlle = QStringLiteral("Bestellungen[A-5001,A-5003,A-5004] Anfragen[A-5002,A-5005] "
                                     "Lieferscheine[L-7001] Angebote[AN-8001]");
const QString kLeer = QStringLiteral("Bestellungen Anfragen Lieferscheine Angebote");

// The server (or a gateway before it) says that it is unavailable: it did
// not handle the request.
TestPelmoraServer::Antwort verbindungsFehler(int status = 503)
{
    TestPelmoraServer::Antwort antwort;
    antwort.status = status;
    return antwort;
}

// The content the server read, as the client's own class reads it.
template <typename Inhalt>
Inhalt gelesen(const TestPelmoraServer::Empfang &empfang)
{
    Inhalt inhalt;
    inhalt.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return inhalt;
}

// The entries of a document update as the server read them.
QList<PelmoraBelegUpdate::Eintrag> updateEintraege(const TestPelmoraServer::Empfang &empfang)
{
    // The content is made with one entry; the reader appends what it reads.
    PelmoraBelegUpdate inhalt(0, 0, 0);
    inhalt.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return inhalt.getEintraege().mid(1);
}

// Plays the clerk in the next dialog of a move to another customer, while
// kontext lives: the target it offers first, and "OK".
void waehleZiel(QObject *kontext, bool *gekommen)
{
    BestellTest::imNaechstenDialog<DlgKordoAuftragsKundenWechsel>(
        kontext,
        [](DlgKordoAuftragsKundenWechsel *dlg) {
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        },
        gekommen);
}

QStringList requestKeys(const TestPelmoraServer &server)
{
    QStringList keys;
    for (const TestPelmoraServer::Empfang &empfang : server.empfangen())
        keys << empfang.requestKey;
    return keys;
}

// The tab shown in an active window, where keys reach it as the clerk's do.
bool zeigeAktiv(QWidget &tab)
{
    tab.resize(1000, 600);
    tab.show();
    QApplication::setActiveWindow(&tab);
    return QTest::qWaitForWindowActive(&tab);
}

// The next order dialog is sent or cancelled by its buttons.
void beantworteBestelldialog(QWidget *tab, bool senden, bool *gekommen)
{
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(
        tab,
        [senden](DlgKordoBestellen *dlg) {
            BestellTest::Form(dlg).klicke(senden ? QStringLiteral("But_senden") : QStringLiteral("But_abbrechen"));
        },
        gekommen);
}

} // namespace

class TestWidKordoWartezustand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void requestOfTheList();
    void reloadAfterTheClockWasSetBack();
    void failedLoadEmptiesTheTab_data();
    void failedLoadEmptiesTheTab();
    void frozenServerIsNoLostConnection_data();
    void frozenServerIsNoLostConnection();
    void shownDocumentAfterAReload();
    void newOrdersAfterASend_data();
    void newOrdersAfterASend();
    void copyToBasket_data();
    void copyToBasket();
    void copyWithoutLines();
    void deleteOrder_data();
    void deleteOrder();
    void remark_data();
    void remark();
    void customerChange_data();
    void customerChange();
    void customerChangeOverTheTargetsConnection();
    void unknownCustomerChangeWhileTheListIsRefused();
    void customerChangeConnection_data();
    void customerChangeConnection();
    void orderLineMenu_data();
    void orderLineMenu();
    void nothingToOrder();
    void order_data();
    void order();
    void focusAfterSending_data();
    void focusAfterSending();
    void lineMenuByKey();

private:
    void setzeProfile();
    void bestellServer();

    TestPelmoraServer m_server;
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_antworten;
};

void TestWidKordoWartezustand::initTestCase()
{
    qRegisterMetaType<PelmoraBelegWrapper>();
    QVERIFY(starte(m_server));
}

void TestWidKordoWartezustand::setzeProfile()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->removeAlleProfile();
    QVERIFY(setzeProfil(m_server));
    QVERIFY(settings->setProfil(QStringLiteral("Filiale"), 4712, QStringLiteral("anders 7"), m_server.serverText(),
                                false));
    QVERIFY(settings->setProfil(QStringLiteral("Fremd"), 4713, QStringLiteral("fremd"), QStringLiteral("127.0.0.1:1"),
                                false));
    settings->setAktuellesProfil(QStringLiteral("Werkstatt"));
}

void TestWidKordoWartezustand::init()
{
    vorbereiten(m_server);
    setzeKonfiguration();
    setzeProfile();
    fangeBoxen(m_boxen, m_antworten);
}

void TestWidKordoWartezustand::cleanup()
{
    TzMeldung::setBoxHook({});
    TzClock::reset();
}

void TestWidKordoWartezustand::form()
{
    WidKordoWartezustand tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(tab.findChild<QWidget *>(QStringLiteral("Wid_zeitbereich"))->isHidden());
    QVERIFY(tab.findChild<QCheckBox *>(QStringLiteral("Check_gutschriften_separat"))->isHidden());
    QVERIFY(!tab.findChild<QCheckBox *>(QStringLiteral("Check_gruppierung_nach_datum"))->isHidden());
    QCOMPARE(text(baum(&tab)), kLeer);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestWidKordoWartezustand::requestOfTheList()
{
    WidKordoWartezustand tab;
    lade(tab);
    QCOMPARE(text(baum(&tab)), kAlle);

    // One query over the last year: orders in work, parked orders, delivery
    // notes and drop shipments not yet invoiced, offers.
    const QList<PelmoraBelegAnfrage> anfragen = belegAnfragen(m_server);
    QCOMPARE(anfragen.size(), 1);
    QStringList typen;
    for (int index : anfragen.first().getIndizes()) {
        const PelmoraBelegAnfrage::Anfrage anfrage = anfragen.first().getAnfrage(index);
        typen << PelmoraBeleg::typToKey(anfrage.typ);
        QCOMPARE(anfrage.von.getDate(), QDate(2025, 3, 5));
        QVERIFY(!anfrage.nurupdates);
    }
    QCOMPARE(typen, (QStringList{"auftrag", "auftrag", "lieferschein", "auftrag", "angebot"}));
    QCOMPARE(m_server.letzterEmpfang().client, ClientKordo);
    QCOMPARE(m_server.letzterEmpfang().attribut(QStringLiteral("username")), QStringLiteral("4711"));
}

void TestWidKordoWartezustand::reloadAfterTheClockWasSetBack()
{
    WidKordoWartezustand tab;
    tab.checkReload();
    QCOMPARE(m_server.anzahlEmpfangen(), 1);

    // The wall clock goes back an hour; ten seconds later the content is
    // still fresh, a minute and a bit later it is loaded again.
    TzClock::setJetzt(kJetzt.addSecs(-3600 + 10));
    TzClock::setMonotonMillisekunden(1000000 + 10000);
    tab.checkReload();
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    TzClock::setJetzt(kJetzt.addSecs(-3600 + 61));
    TzClock::setMonotonMillisekunden(1000000 + 61000);
    tab.checkReload();
    QCOMPARE(m_server.anzahlEmpfangen(), 2);
    QCOMPARE(text(baum(&tab)), kAlle);

    // And again a minute after that load, not an hour.
    TzClock::setJetzt(kJetzt.addSecs(-3600 + 122));
    TzClock::setMonotonMillisekunden(1000000 + 122000);
    tab.checkReload();
    QCOMPARE(m_server.anzahlEmpfangen(), 3);
}

void TestWidKordoWartezustand::failedLoadEmptiesTheTab_data()
{
    QTest::addColumn<TestPelmoraServer::Antwort>("antwort");
    QTest::addColumn<QString>("meldung"); // the box shown; empty: none
    QTest::addColumn<QString>("anfang");  // how the line above the list begins

    QTest::newRow("connection error") << verbindungsFehler() << QString() << "Keine Verbindung zum Server";
    QTest::newRow("server message") << TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Wartung"))
                                    << "Wartung"
                                    << ReiterTest::abgelehntZeile(QStringLiteral("die Belege"),
                                                                  QStringLiteral("Wartung"));
    // A page of the network in place of the answer is no refusal of the
    // server's: the line says the answer was unusable, and what to do.
    TestPelmoraServer::Antwort seite;
    seite.rohBody = QByteArrayLiteral("<html><body>Anmeldung im WLAN</body></html>");
    seite.gzip = false;
    const QString webseite =
        QStringLiteral("Statt Pelmora-Server %1 hat eine Webseite geantwortet, etwa die Anmeldeseite eines Netzwerks "
                       "oder die Fehlerseite eines Proxys. Prüfen Sie die Serveradresse im Verbindungsprofil und die "
                       "Proxy-Einstellungen; verlangt das Netzwerk eine Anmeldung im Browser, melden Sie sich dort "
                       "zuerst an.")
            .arg(m_server.serverText());
    QTest::newRow("web page instead of an answer")
        << seite << webseite
        << QStringLiteral("Die Antwort des Servers ist unbrauchbar, die Belege konnten nicht geladen werden: ") + webseite;
}

// A load that brings no list, for want of a connection or for the server's
// message in its place (shown in its box), empties the tab: no document of
// the earlier load stands as the server's of now, no group shows a sum of
// 0,00 for what could not be loaded, and the line above the list says why.
void TestWidKordoWartezustand::failedLoadEmptiesTheTab()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(QString, meldung);
    QFETCH(QString, anfang);

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));
    KordoTagesBestellmengen::clear();

    m_server.setAntwort(RequestBelegAnfrage, antwort);
    TzClock::setMonotonMillisekunden(1000000 + 30000);
    lade(tab);
    QCOMPARE(text(baum(&tab)), kLeer);
    TzTreeView *tree = baum(&tab);
    QVERIFY(tree->rowCount() > 0);
    for (int row = 0; row < tree->rowCount(); ++row)
        QCOMPARE(tree->getTopLevelRecord(row)->getItem(WidKordoBelege::SpPreis)->getText(), QString());
    auto *hinweis = tab.findChild<QLabel *>(QStringLiteral("Lblv_ladefehler"));
    QVERIFY(hinweis && hinweis->isVisible());
    QVERIFY2(hinweis->text().startsWith(anfang), qPrintable(hinweis->text()));
    QVERIFY(tab.getAktuellerBeleg().isNull());
    QVERIFY(!tab.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());
    QCOMPARE(m_boxen.size(), meldung.isEmpty() ? 0 : 1);
    if (!meldung.isEmpty()) {
        QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Fehler);
        // The server's own message under its heading; the words of an
        // unusable answer alone.
        QVERIFY2(m_boxen.first().text == meldung || m_boxen.first().text.endsWith(QLatin1Char('\n') + meldung),
                 qPrintable(m_boxen.first().text));
    }
    // The time of the last good load stands.
    TzClock::setMonotonMillisekunden(1000000 + 61000);
    QVERIFY(tab.isVeraltet());
}

void TestWidKordoWartezustand::frozenServerIsNoLostConnection_data()
{
    ReiterTest::ladeOhneAntwortZeilen();
}

// A server that takes the request and gives no answer is not out of reach:
// once its wait has reached its limit, the line above the list says that no
// answer came in time, never that there was no connection; once the user
// left it, that he did not wait for it, not that the server was late.
void TestWidKordoWartezustand::frozenServerIsNoLostConnection()
{
    QFETCH(bool, verlassen);
    QFETCH(QString, anfang);
    WidKordoWartezustand tab;
    lade(tab);
    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::stille());
    TzClock::setMonotonMillisekunden(1000000 + 30000);
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    bool gesehen = false;
    const int anfragen = m_server.anzahlEmpfangen();
    // Once the server has the request and the wait shows its window, the
    // user clicks "Nicht mehr warten", or the clock passes the limit.
    QTimer nutzer;
    nutzer.setInterval(10);
    connect(&nutzer, &QTimer::timeout, [&]() {
        auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || m_server.anzahlEmpfangen() <= anfragen)
            return;
        nutzer.stop();
        gesehen = true;
        if (verlassen)
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")),
                              Qt::LeftButton);
        else
            TzClock::setMonotonMillisekunden(1000000 + 30000 + 3600000);
    });
    nutzer.start();
    lade(tab);
    nutzer.stop();
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    QVERIFY(gesehen);
    auto *hinweis = tab.findChild<QLabel *>(QStringLiteral("Lblv_ladefehler"));
    QTRY_VERIFY(hinweis && hinweis->isVisible());
    const QString erwartet = anfang.arg(QStringLiteral("die Belege"), m_server.serverText());
    QVERIFY2(hinweis->text().startsWith(erwartet), qPrintable(hinweis->text()));
    QCOMPARE(text(baum(&tab)), kLeer);
}

void TestWidKordoWartezustand::shownDocumentAfterAReload()
{
    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("L-7001")));
    lade(tab);
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 7001);
    QCOMPARE(tab.getAktuellerBeleg()->getTyp(), PelmoraBeleg::Lieferschein);
    QCOMPARE(baum(&tab)->getCurrentRecord(), zeile(baum(&tab), QStringLiteral("L-7001")));
}

void TestWidKordoWartezustand::newOrdersAfterASend_data()
{
    QTest::addColumn<bool>("geladen");         // the list was loaded before the send
    QTest::addColumn<QList<int>>("danach");    // the documents the server lists after the send
    QTest::addColumn<bool>("geaendert");       // A-5001's total changed meanwhile
    QTest::addColumn<QString>("liste");        // the list afterwards
    QTest::addColumn<QList<int>>("ganz");      // the documents loaded whole after the send; -1: the whole list

    const QList<int> alle{5001, 5002, 5003, 5004, 5005, 7001, 8001};
    QTest::newRow("a new order beside the list") << true << alle << false << kAlle << QList<int>{5004};
    QTest::newRow("a document changed meanwhile") << true << alle << true << kAlle << QList<int>{5001, 5004};
    QTest::newRow("a document gone meanwhile")
        << true << QList<int>{5001, 5002, 5003, 5004, 7001, 8001} << false
        << QStringLiteral("Bestellungen[A-5001,A-5003,A-5004] Anfragen[A-5002] Lieferscheine[L-7001] Angebote[AN-8001]")
        << QList<int>{5004};
    QTest::newRow("no list loaded before") << false << alle << false << kAlle << QList<int>{-1};
}

// After a send the new order shows beside the documents the list holds
// without every line of them read again (a large open order took seconds):
// the heads tell what is there, and only the new order and what changed or
// came meanwhile are loaded whole; what went is gone. A list not loaded
// before is loaded whole.
void TestWidKordoWartezustand::newOrdersAfterASend()
{
    QFETCH(bool, geladen);
    QFETCH(QList<int>, danach);
    QFETCH(bool, geaendert);
    QFETCH(QString, liste);
    QFETCH(QList<int>, ganz);

    // Before the send the server lists every document but order 5004.
    QList<int> aufServer{5001, 5002, 5003, 5005, 7001, 8001};
    bool anders = false;
    m_server.setAntwortHandler([&aufServer, &anders](const TestPelmoraServer::Empfang &empfang) {
        const PelmoraBelegAnfrage inhalt = anfrage(empfang);
        QList<int> ids;
        bool mitZeilen = false;
        for (const int index : inhalt.getIndizes()) {
            const PelmoraBelegAnfrage::Anfrage eine = inhalt.getAnfrage(index);
            if (eine.id > 0 && aufServer.contains(eine.id))
                ids << eine.id;
            mitZeilen = mitZeilen || eine.positionen;
        }
        const bool nachId = !inhalt.getIndizes().isEmpty() && inhalt.getAnfrage(inhalt.getIndizes().first()).id > 0;
        QString xml = nurBelege(QStringLiteral("wartezustand.xml"), nachId ? ids : aufServer);
        if (anders)
            xml.replace(QStringLiteral("endpreis_brutto=\"226,10\""), QStringLiteral("endpreis_brutto=\"230,10\""));
        if (!mitZeilen) {
            QDomDocument dokument;
            dokument.setContent(xml);
            QDomNodeList zeilen = dokument.elementsByTagName(QStringLiteral("position"));
            while (!zeilen.isEmpty())
                zeilen.at(0).parentNode().removeChild(zeilen.at(0));
            xml = dokument.toString();
        }
        return TestPelmoraServer::Antwort::mitInhalt(xml);
    });
    WidKordoWartezustand tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    if (geladen) {
        lade(tab);
        QCOMPARE(text(baum(&tab)), QStringLiteral("Bestellungen[A-5001,A-5003] Anfragen[A-5002,A-5005] "
                                                  "Lieferscheine[L-7001] Angebote[AN-8001]"));
    }
    m_server.clearEmpfangen();
    aufServer = danach;
    anders = geaendert;

    QVERIFY(tab.zeigeNeueAuftraege({5004}));
    tab.showBeleg(PelmoraBeleg::Auftrag, 5004);

    QCOMPARE(text(baum(&tab)), liste);
    QList<int> ganzGeladen;
    for (const PelmoraBelegAnfrage &anfrage : belegAnfragen(m_server)) {
        for (const int index : anfrage.getIndizes()) {
            const PelmoraBelegAnfrage::Anfrage eine = anfrage.getAnfrage(index);
            if (eine.positionen && eine.id > 0)
                ganzGeladen << eine.id;
            else if (eine.positionen && !ganzGeladen.contains(-1))
                ganzGeladen << -1;
        }
    }
    std::sort(ganzGeladen.begin(), ganzGeladen.end());
    QCOMPARE(ganzGeladen, ganz);
    // The new order shows with its lines, and so does a document kept.
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 5004);
    QVERIFY(!tab.getAktuellerBeleg()->getPositionen(0).isEmpty());
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5003")));
    QVERIFY(!tab.getAktuellerBeleg()->getPositionen(0).isEmpty());
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));
    QCOMPARE(tab.getAktuellerBeleg()->getEndpreisBrutto(), Preis(geaendert ? QStringLiteral("230,10")
                                                                           : QStringLiteral("226,10")));
    QCOMPARE(tab.getGeladeneBelege().getAuftraege().size(), danach.contains(5005) ? 5 : 4);
}

void TestWidKordoWartezustand::copyToBasket_data()
{
    QTest::addColumn<QStringList>("namen");
    QTest::addColumn<int>("wahl");

    QTest::newRow("no basket names yet") << QStringList{} << 0;
    QTest::newRow("one basket") << QStringList{"autosave"} << 0;
    QTest::newRow("two baskets, the second") << QStringList{"autosave", "Werkstatt"} << 1;
    QTest::newRow("three baskets, the first") << QStringList{"autosave", "Werkstatt", "Lager"} << 0;
}

void TestWidKordoWartezustand::copyToBasket()
{
    QFETCH(QStringList, namen);
    QFETCH(int, wahl);

    WidKordoWartezustand tab;
    // Names given twice (the baskets changed) connect the button once.
    tab.setWarenkorbNamen({QStringLiteral("a"), QStringLiteral("b")});
    tab.setWarenkorbNamen(namen);
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));
    QSignalSpy spy(&tab, &WidKordoWartezustand::wantBelegInWarenkorb);
    auto *knopf = tab.findChild<QPushButton *>(QStringLiteral("But_in_warenkorb"));
    QVERIFY(!knopf->isHidden());

    if (namen.size() < 2) {
        QVERIFY(!knopf->menu());
        QTest::mouseClick(knopf, Qt::LeftButton);
    } else {
        QVERIFY(knopf->menu());
        QStringList eintraege;
        for (const QAction *action : knopf->menu()->actions()) {
            eintraege << action->text();
            QVERIFY(!action->icon().isNull());
        }
        QCOMPARE(eintraege, namen);
        knopf->menu()->actions().at(wahl)->trigger();
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).value<PelmoraBelegWrapper>()->getId(), 5001);
    QCOMPARE(spy.first().at(1).toInt(), wahl);
}

void TestWidKordoWartezustand::copyWithoutLines()
{
    WidKordoWartezustand tab;
    tab.setWarenkorbNamen({QStringLiteral("autosave")});
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("AN-8001")));
    QSignalSpy spy(&tab, &WidKordoWartezustand::wantBelegInWarenkorb);
    QTest::mouseClick(tab.findChild<QPushButton *>(QStringLiteral("But_in_warenkorb")), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Warnung);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Dieser Beleg beinhaltet keine Positionen, die angefragt werden können."));
}

void TestWidKordoWartezustand::deleteOrder_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<int>("antwort"); // 0 "Ja", 1 "Nein", -1 no question expected
    QTest::addColumn<QString>("server"); // "ok", "meldung", "verbindung"
    QTest::addColumn<QStringList>("boxen");
    QTest::addColumn<QStringList>("requests");

    const QString frage5005 = QStringLiteral("Warnung:Soll der Auftrag A-5005 wirklich gelöscht werden?");
    QTest::newRow("lines in work")
        << "A-5001" << -1 << "ok"
        << QStringList{"Warnung:Der Auftrag A-5001 kann nicht gelöscht werden, da sich Positionen bereits in der "
                       "Verarbeitung befinden oder Rückgaben enthalten sind."}
        << QStringList{};
    QTest::newRow("asked for and delivered, no") << "A-5005" << 1 << "ok" << QStringList{frage5005} << QStringList{};
    QTest::newRow("asked for and delivered, yes")
        << "A-5005" << 0 << "ok"
        << QStringList{frage5005, "Information:Der Auftrag A-5005 wurde gelöscht."}
        << QStringList{"belegupdate", "beleganfrage"};
    QTest::newRow("server refuses")
        << "A-5005" << 0 << "meldung"
        << QStringList{frage5005, "Fehler:Der Auftrag A-5005 konnte nicht gelöscht werden.\n"
                                  "Folgender Fehler wurde vom Server gemeldet:\nAuftrag gesperrt"}
        << QStringList{"belegupdate", "beleganfrage"};
    QTest::newRow("connection lost")
        << "A-5005" << 0 << "verbindung"
        << QStringList{frage5005, "Fehler:Der Auftrag A-5005 konnte nicht gelöscht werden."}
        << QStringList{"belegupdate"};
    // A server error may come after the order was deleted: never "not
    // deleted"; the list tells.
    QTest::newRow("server error")
        << "A-5005" << 0 << "serverfehler"
        << QStringList{frage5005, "Fehler:Der Pelmora-Server %1 hat auf die gesendete Anfrage mit einem Fehler "
                                  "geantwortet: Internal Server Error (HTTP-Status-Code 500)\nOb der Auftrag A-5005 "
                                  "gelöscht wurde, ist unbekannt; die Liste wird neu geladen."}
        << QStringList{"belegupdate", "beleganfrage"};
    // Gone out, its answer lost: never "not deleted"; the list tells.
    QTest::newRow("answer lost")
        << "A-5005" << 0 << "abgebrochen"
        << QStringList{frage5005, "Fehler:Die Verbindung zum Pelmora-Server %1 ist abgebrochen, nachdem die Anfrage "
                                  "gesendet war: Die Verbindung wurde unerwartet beendet. (Die Anfrage war bereits "
                                  "gesendet; sie wird nicht von selbst wiederholt.)\nOb der Auftrag A-5005 gelöscht "
                                  "wurde, ist unbekannt; die Liste wird neu geladen."}
        << QStringList{"belegupdate", "beleganfrage"};
}

void TestWidKordoWartezustand::deleteOrder()
{
    QFETCH(QString, beleg);
    QFETCH(int, antwort);
    QFETCH(QString, server);
    QFETCH(QStringList, boxen);
    QFETCH(QStringList, requests);

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), beleg));
    m_server.clearEmpfangen();
    if (server == QLatin1String("meldung"))
        m_server.setAntwort(RequestBelegUpdate,
                            TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Auftrag gesperrt")));
    else if (server == QLatin1String("verbindung"))
        m_server.setAntwort(RequestBelegUpdate, verbindungsFehler());
    else if (server == QLatin1String("serverfehler"))
        m_server.setAntwort(RequestBelegUpdate, verbindungsFehler(500));
    else if (server == QLatin1String("abgebrochen")) {
        TestPelmoraServer::Antwort abgebrochen;
        abgebrochen.schliessen = true;
        m_server.setAntwort(RequestBelegUpdate, abgebrochen);
    }
    else
        m_server.setAntwort(RequestBelegUpdate, TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<belegliste/>")));
    for (QString &text : boxen)
        text.replace(QLatin1String("%1"), m_server.serverText());
    if (antwort >= 0)
        m_antworten << antwort;

    auto *knopf = tab.findChild<QPushButton *>(QStringLiteral("But_loeschen"));
    QVERIFY(!knopf->isHidden() && knopf->isEnabled());
    QTest::mouseClick(knopf, Qt::LeftButton);

    QStringList gezeigt;
    for (const TzMeldung::Box &box : qAsConst(m_boxen))
        gezeigt << box.titel + QLatin1Char(':') + box.text;
    QCOMPARE(gezeigt, boxen);
    if (antwort >= 0) {
        // "Nein" is the default and the escape.
        const TzMeldung::Box &frage = m_boxen.first();
        QCOMPARE(frage.buttons.mid(0, 2), (QStringList{"Ja", "Nein"}));
        QVERIFY(frage.buttons.value(2).isEmpty());
        QCOMPARE(frage.defaultButton, 1);
        QCOMPARE(frage.escapeButton, 1);
    }
    QCOMPARE(requestKeys(m_server), requests);
    if (!requests.isEmpty()) {
        // The update deletes this order.
        const QList<PelmoraBelegUpdate::Eintrag> eintraege = updateEintraege(m_server.empfangen().first());
        QCOMPARE(eintraege.size(), 1);
        QCOMPARE(eintraege.first().update, 1);
        QCOMPARE(eintraege.first().typ, int(PelmoraBeleg::Auftrag));
        QCOMPARE(eintraege.first().id, 5005);
    }
}

void TestWidKordoWartezustand::remark_data()
{
    QTest::addColumn<QString>("antwort"); // the document of the reply, or a server message
    QTest::addColumn<bool>("neuGeladen");
    QTest::addColumn<QString>("box");

    QTest::newRow("saved") << "<belegliste><beleg id=\"5002\" typ=\"auftrag\" belegnummer=\"A-5002\"/></belegliste>"
                           << true << QString();
    // Refused: the dialog stays with what was typed.
    QTest::newRow("server message") << "!Bemerkungen gesperrt" << false
                                    << "Folgender Fehler wurde vom Server gemeldet:\nBemerkungen gesperrt\n\nDie "
                                       "Bemerkung wurde nicht erfasst. Ihre Angaben bleiben erhalten.";
    // Taken without complaint: the list shows what the server holds now.
    QTest::newRow("no document back") << "<belegliste/>" << true << QString();
}

void TestWidKordoWartezustand::remark()
{
    QFETCH(QString, antwort);
    QFETCH(bool, neuGeladen);
    QFETCH(QString, box);

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5002")));
    m_server.clearEmpfangen();
    m_server.setAntwort(RequestBelegBemerkung,
                        antwort.startsWith(QLatin1Char('!'))
                            ? TestPelmoraServer::Antwort::mitFehlermeldung(antwort.mid(1))
                            : TestPelmoraServer::Antwort::mitInhalt(antwort));

    bool gekommen = false;
    QString bleibt;
    BestellTest::imNaechstenDialog<DlgKordoBemerkung>(
        &tab,
        [&bleibt](DlgKordoBemerkung *dlg) {
            auto *feld = dlg->findChild<QPlainTextEdit *>(QStringLiteral("TextEdit_bemerkung"));
            WidgetEingabe::tippe(feld, QStringLiteral("Bitte Rückruf"));
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            if (dlg->isVisible())
                bleibt = feld->toPlainText();
        },
        &gekommen);
    auto *knopf = tab.findChild<QAbstractButton *>(QStringLiteral("But_bemerkung"));
    QVERIFY(!knopf->isHidden() && knopf->isEnabled());
    QTest::mouseClick(knopf, Qt::LeftButton);
    QVERIFY(gekommen);

    QVERIFY(!m_server.empfangen().isEmpty());
    const TestPelmoraServer::Empfang empfang = m_server.empfangen().first();
    QCOMPARE(empfang.requestKey, QStringLiteral("belegbemerkung"));
    const PelmoraBelegBemerkung bemerkung = gelesen<PelmoraBelegBemerkung>(empfang);
    QCOMPARE(bemerkung.getTyp(), int(PelmoraBeleg::Auftrag));
    QCOMPARE(bemerkung.getId(), 5002);
    QCOMPARE(bemerkung.getText(), QStringLiteral("Bitte Rückruf"));
    QCOMPARE(m_server.anzahlEmpfangen(), neuGeladen ? 2 : 1);
    QCOMPARE(bleibt, neuGeladen ? QString() : QStringLiteral("Bitte Rückruf"));
    if (box.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
    } else {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Fehler);
        QCOMPARE(m_boxen.first().text, box);
    }
}

void TestWidKordoWartezustand::customerChange_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<bool>("meldung");

    QTest::newRow("order moved") << "A-5001" << false;
    QTest::newRow("delivery note moved") << "L-7001" << false;
    QTest::newRow("server refuses") << "A-5001" << true;
}

void TestWidKordoWartezustand::customerChange()
{
    QFETCH(QString, beleg);
    QFETCH(bool, meldung);

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), beleg));
    const PelmoraBelegWrapper aktuell = tab.getAktuellerBeleg();
    m_server.clearEmpfangen();
    if (meldung)
        m_server.setAntwort(RequestBelegKundenwechsel,
                            TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Kunde 4712 gesperrt")));

    QStringList angeboten;
    bool gekommen = false;
    BestellTest::imNaechstenDialog<DlgKordoAuftragsKundenWechsel>(
        &tab,
        [&angeboten](DlgKordoAuftragsKundenWechsel *dlg) {
            auto *liste = dlg->findChild<QTreeWidget *>(QStringLiteral("TreeWidget"));
            for (int i = 0; i < liste->topLevelItemCount(); ++i)
                angeboten << liste->topLevelItem(i)->text(0);
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        },
        &gekommen);
    auto *knopf = tab.findChild<QPushButton *>(QStringLiteral("But_kunde_wechseln"));
    QVERIFY(!knopf->isHidden());
    QTest::mouseClick(knopf, Qt::LeftButton);
    QVERIFY(gekommen);
    QCOMPARE(angeboten, QStringList{"Filiale"});

    // The request names the document and the target customer with the
    // password of his profile, and goes in the name of the current one.
    QVERIFY(!m_server.empfangen().isEmpty());
    const TestPelmoraServer::Empfang empfang = m_server.empfangen().first();
    QCOMPARE(empfang.requestKey, QStringLiteral("belegkundenwechsel"));
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
    QCOMPARE(empfang.client, ClientKordo);
    QCOMPARE(empfang.attribut(QStringLiteral("username")), QStringLiteral("4711"));
    QCOMPARE(empfang.attribut(QStringLiteral("password")), QStringLiteral("geheim"));
    const PelmoraBelegKundenWechsel wechsel = gelesen<PelmoraBelegKundenWechsel>(empfang);
    QCOMPARE(wechsel.getTyp(), int(aktuell->getTyp()));
    QCOMPARE(wechsel.getId(), aktuell->getId());
    QCOMPARE(wechsel.getZielkundennummer(), 4712);
    QCOMPARE(wechsel.getZielkundenpasswort(), QStringLiteral("anders 7"));

    QCOMPARE(m_boxen.size(), 1);
    if (meldung) {
        QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Warnung);
        QVERIFY(m_boxen.first().text.endsWith(QStringLiteral("Kunde 4712 gesperrt")));
        QCOMPARE(requestKeys(m_server), QStringList{"belegkundenwechsel"});
    } else {
        QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Information);
        QCOMPARE(m_boxen.first().text, QStringLiteral("Der Beleg wurde zur Kundennummer 4712 verschoben."));
        QCOMPARE(requestKeys(m_server), (QStringList{"belegkundenwechsel", "beleganfrage"}));
    }
}

void TestWidKordoWartezustand::customerChangeOverTheTargetsConnection()
{
    // The target profile speaks TLS to a server whose certificate it trusts;
    // the current profile reaches the same server without TLS.
    TestZertifikat zertifikat;
    QVERIFY2(zertifikat.isValid(), qPrintable(zertifikat.getFehler()));
    TestPelmoraServer tls;
    tls.setTls(zertifikat.getZertifikat(), zertifikat.getSchluessel());
    QVERIFY(tls.start());

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));

    KordoSettings *settings = KordoSettings::instance();
    QVERIFY(settings->setProfil(QStringLiteral("Werkstatt"), 4711, QStringLiteral("geheim"), tls.serverText(), false));
    PelmoraClientSettings::Profil filiale = settings->getProfil(QStringLiteral("Filiale"));
    filiale.server = tls.serverText();
    filiale.ssl = true;
    filiale.zertifikat = zertifikat.getFingerprint();
    QVERIFY(settings->setProfil(filiale));
    settings->setAktuellesProfil(QStringLiteral("Werkstatt"));
    m_server.clearEmpfangen();

    bool gekommen = false;
    waehleZiel(&tab, &gekommen);
    QTest::mouseClick(tab.findChild<QPushButton *>(QStringLiteral("But_kunde_wechseln")), Qt::LeftButton);
    QVERIFY(gekommen);

    QCOMPARE(tls.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = tls.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("belegkundenwechsel"));
    QCOMPARE(gelesen<PelmoraBelegKundenWechsel>(empfang).getZielkundenpasswort(), QStringLiteral("anders 7"));
    QCOMPARE(m_boxen.first().text, QStringLiteral("Der Beleg wurde zur Kundennummer 4712 verschoben."));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

// A move of the document whose outcome the client did not learn is looked
// up in the list before the document is moved again. The server's message
// in place of the list is no list without the document: the clerk is told
// that it could not be looked up, nothing is sent, and the record stays for
// the next try.
void TestWidKordoWartezustand::unknownCustomerChangeWhileTheListIsRefused()
{
    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));
    const PelmoraBelegWrapper beleg = tab.getAktuellerBeleg();
    KordoVersandVermerk vermerk = KordoSendeAusgang::beginneKundenwechsel(
        QStringLiteral("Wartezustand"), *beleg, KordoSettings::instance()->getProfil(QStringLiteral("Filiale")));
    vermerk.setUnbekannt(QStringLiteral("Die Verbindung zum Server wurde unterbrochen."));
    const auto weg = qScopeGuard([]() {
        for (const KordoVersandVermerk &offen : KordoVersandVermerk::getAlle(KordoVersandVermerk::Kundenwechsel))
            KordoVersandVermerk::entferne({offen.getId()});
    });
    m_server.clearEmpfangen();
    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Wartung")));

    // The dialog is not expected: its player looks no longer than this test.
    QObject solange;
    bool gewaehlt = false;
    waehleZiel(&solange, &gewaehlt);
    QTest::mouseClick(tab.findChild<QPushButton *>(QStringLiteral("But_kunde_wechseln")), Qt::LeftButton);

    QCOMPARE(m_boxen.size(), 2);
    QVERIFY(m_boxen.first().text.endsWith(QStringLiteral("\nWartung")));
    QCOMPARE(m_boxen.last().art, TzMeldung::BoxArt::Fehler);
    QCOMPARE(m_boxen.last().text, QStringLiteral("Es konnte nicht nachgesehen werden, ob der Beleg A-5001 schon "
                                                 "verschoben wurde. Er wird daher jetzt nicht verschoben."));
    QVERIFY(!gewaehlt);
    QCOMPARE(requestKeys(m_server), QStringList{"beleganfrage"});
    QCOMPARE(KordoVersandVermerk::getAlle(KordoVersandVermerk::Kundenwechsel).size(), 1);
}

void TestWidKordoWartezustand::customerChangeConnection_data()
{
    QTest::addColumn<QString>("zielServer");
    QTest::addColumn<bool>("aktuellSsl");
    QTest::addColumn<QString>("aktuellZertifikat");
    QTest::addColumn<bool>("zielSsl");
    QTest::addColumn<QString>("zielZertifikat");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<QString>("zertifikat");

    const QString server = QStringLiteral("pelmora.example:9229");
    QTest::newRow("both plain") << server << false << "" << false << "" << true << false << "";
    QTest::newRow("target speaks TLS") << server << false << "" << true << "ab12" << true << true << "ab12";
    QTest::newRow("current speaks TLS") << server << true << "cd34" << false << "" << true << true << "cd34";
    QTest::newRow("both TLS, one certificate") << server << true << "ab12" << true << "ab12" << true << true << "ab12";
    QTest::newRow("both TLS, other certificates") << server << true << "ab12" << true << "cd34" << true << true << "";
    QTest::newRow("both TLS, only the target trusts one") << server << true << "" << true << "ab12" << true << true
                                                          << "";
    QTest::newRow("server in other case") << "PELMORA.example:9229" << false << "" << false << "" << true << false
                                          << "";
    QTest::newRow("another server") << "anders.example:9229" << true << "" << true << "" << false << false << "";
    QTest::newRow("no server") << "" << false << "" << false << "" << false << false << "";
}

void TestWidKordoWartezustand::customerChangeConnection()
{
    QFETCH(QString, zielServer);
    QFETCH(bool, aktuellSsl);
    QFETCH(QString, aktuellZertifikat);
    QFETCH(bool, zielSsl);
    QFETCH(QString, zielZertifikat);
    QFETCH(bool, ok);
    QFETCH(bool, ssl);
    QFETCH(QString, zertifikat);

    PelmoraClientSettings::Profil aktuell;
    aktuell.name = QStringLiteral("Werkstatt");
    aktuell.kundennummer = 4711;
    aktuell.passwort = QStringLiteral("geheim");
    aktuell.server = QStringLiteral("pelmora.example:9229");
    aktuell.ssl = aktuellSsl;
    aktuell.zertifikat = aktuellZertifikat;
    PelmoraClientSettings::Profil ziel;
    ziel.name = QStringLiteral("Filiale");
    ziel.kundennummer = 4712;
    ziel.passwort = QStringLiteral("anders");
    ziel.server = zielServer;
    ziel.ssl = zielSsl;
    ziel.zertifikat = zielZertifikat;

    PelmoraClientSettings::Profil verbindung;
    QString fehler;
    QCOMPARE(WidKordoWartezustand::getKundenwechselVerbindung(aktuell, ziel, verbindung, &fehler), ok);
    if (!ok) {
        QVERIFY(!fehler.isEmpty());
        return;
    }
    // The request goes in the current customer's name.
    QCOMPARE(verbindung.kundennummer, 4711);
    QCOMPARE(verbindung.passwort, QStringLiteral("geheim"));
    QCOMPARE(verbindung.server, aktuell.server);
    QCOMPARE(verbindung.ssl, ssl);
    QCOMPARE(verbindung.zertifikat, zertifikat);

    // The current profile itself is no target.
    QVERIFY(!WidKordoWartezustand::getKundenwechselVerbindung(aktuell, aktuell, verbindung));
}

void TestWidKordoWartezustand::orderLineMenu_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<int>("positionsId");
    QTest::addColumn<QStringList>("eintraege");

    QTest::newRow("line asked for") << "A-5001" << 1103 << QStringList{"&Artikel BB-200 bestellen..."};
    QTest::newRow("line reserved") << "A-5001" << 1101 << QStringList{};
    QTest::newRow("sub-line asked for") << "A-5004" << 1402 << QStringList{};
    QTest::newRow("delivered line: only the credit entry") << "L-7001" << 1701
                                                           << QStringList{"Artikel gutschreiben..."};
    QTest::newRow("offer line") << "AN-8001" << 1802 << QStringList{"&Artikel KR-1 bestellen..."};
}

void TestWidKordoWartezustand::orderLineMenu()
{
    QFETCH(QString, beleg);
    QFETCH(int, positionsId);
    QFETCH(QStringList, eintraege);

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), beleg));
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    const int row = tabellenZeile(tabelle, positionsId);
    QVERIFY(row >= 0);
    // The credit entry and the order entry come from two menus; both open
    // on the same click when they have an entry.
    QStringList alle;
    QTimer::singleShot(0, [&alle]() {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions())
                alle << action->text();
            menu->close();
        }
        QTimer::singleShot(0, [&alle]() {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (const QAction *action : menu->actions())
                    alle << action->text();
                menu->close();
            }
        });
    });
    kontextMenue(tabelle, row);
    QCoreApplication::processEvents();
    QCOMPARE(alle, eintraege);
}

void TestWidKordoWartezustand::nothingToOrder()
{
    // Every line of the offer is still asked for, but the only one with a
    // quantity is a sub-line: nothing of it can be ordered, from the button
    // or from the menu of its other line.
    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("AN-8001")));
    auto *knopf = tab.findChild<QPushButton *>(QStringLiteral("But_bestellen"));
    QVERIFY(!knopf->isHidden());
    m_server.clearEmpfangen();
    QTest::mouseClick(knopf, Qt::LeftButton);
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    kontextMenue(tabelle, tabellenZeile(tabelle, 1802), QStringLiteral("&Artikel KR-1 bestellen..."));

    QCOMPARE(m_boxen.size(), 2);
    for (const TzMeldung::Box &box : qAsConst(m_boxen)) {
        QCOMPARE(box.art, TzMeldung::BoxArt::Warnung);
        QCOMPARE(box.text, QStringLiteral("Dieser Beleg beinhaltet keine bestellbaren Positionen."));
    }
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestWidKordoWartezustand::bestellServer()
{
    // The server gives the order dialog its configuration, creates order
    // 6001 and lists it from then on.
    auto bestellt = std::make_shared<bool>(false);
    m_server.setAntwortHandler([bestellt](const TestPelmoraServer::Empfang &empfang) {
        if (empfang.requestKey == QLatin1String("config")) {
            TestPelmoraServer::Antwort antwort = TestPelmoraServer::Antwort::mitInhalt(
                QStringLiteral("<config>") + BestellTest::konfiguration() + QStringLiteral("</config>"));
            antwort.rootAttribute = {{QStringLiteral("version"), QStringLiteral("59")}};
            return antwort;
        }
        const QString neu = QStringLiteral("<beleg id=\"6001\" typ=\"auftrag\" belegnummer=\"A-6001\" "
                                           "belegdatum=\"2026-03-05\" erstellt=\"2026-03-05 10:00:00\">"
                                           "<position id=\"1601\" typ=\"artikel\" artikelid=\"9002\" "
                                           "artikelnummer=\"OC-90\" menge=\"4\" status=\"reserviert\"/></beleg>");
        if (empfang.requestKey == QLatin1String("createauftrag")) {
            *bestellt = true;
            return TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<belegliste>") + neu
                                                         + QStringLiteral("</belegliste>"));
        }
        TestPelmoraServer::Antwort antwort = fixtureAntwort(empfang);
        if (*bestellt)
            antwort.inhaltXml.replace(QStringLiteral("</belegliste>"), neu + QStringLiteral("</belegliste>"));
        return antwort;
    });
}

void TestWidKordoWartezustand::order_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<int>("positionsId"); // 0: the button for the whole document
    QTest::addColumn<bool>("senden");
    QTest::addColumn<QList<int>>("positionen");

    QTest::newRow("whole inquiry") << "A-5002" << 0 << true << QList<int>{1201};
    QTest::newRow("one line of an order in work") << "A-5001" << 1103 << true << QList<int>{1103};
    QTest::newRow("cancelled") << "A-5002" << 0 << false << QList<int>{};
}

void TestWidKordoWartezustand::order()
{
    QFETCH(QString, beleg);
    QFETCH(int, positionsId);
    QFETCH(bool, senden);
    QFETCH(QList<int>, positionen);

    bestellServer();

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), beleg));
    m_server.clearEmpfangen();
    QSignalSpy zustaende(&tab, &WidKordoReiter::stateChanged);

    bool gekommen = false;
    beantworteBestelldialog(&tab, senden, &gekommen);
    if (positionsId == 0) {
        auto *knopf = tab.findChild<QPushButton *>(QStringLiteral("But_bestellen"));
        QVERIFY(!knopf->isHidden());
        QTest::mouseClick(knopf, Qt::LeftButton);
    } else {
        auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
        const QString eintrag = QStringLiteral("&Artikel %1 bestellen...")
                                    .arg(tab.getAktuellerBeleg()->getPositionById(positionsId).getArtikelnummer());
        QCOMPARE(kontextMenue(tabelle, tabellenZeile(tabelle, positionsId), eintrag), QStringList{eintrag});
    }
    QVERIFY(gekommen);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.value(0).text));

    if (!senden) {
        // Nothing was ordered and nothing is loaded again.
        QCOMPARE(requestKeys(m_server), QStringList{"config"});
        QVERIFY(!zeile(baum(&tab), QStringLiteral("A-6001")));
        return;
    }
    // One order of the document's lines that wait as inquiries, named by
    // their ids; then the tab loads again and shows the new order.
    QCOMPARE(requestKeys(m_server), (QStringList{"config", "createauftrag", "beleganfrage"}));
    const QDomElement auftrag = m_server.empfangen().at(1).inhalt.documentElement();
    QCOMPARE(auftrag.attribute(QStringLiteral("positionsids")), QStringLiteral("server"));
    QList<int> ids;
    for (QDomElement position = auftrag.firstChildElement(QStringLiteral("position")); !position.isNull();
         position = position.nextSiblingElement(QStringLiteral("position")))
        ids << position.attribute(QStringLiteral("id")).toInt();
    QCOMPARE(ids, positionen);
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 6001);
    QCOMPARE(baum(&tab)->getCurrentRecord(), zeile(baum(&tab), QStringLiteral("A-6001")));
    // The dialog's reports went out through the tab.
    QVERIFY(!zustaende.isEmpty());
}

void TestWidKordoWartezustand::focusAfterSending_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<bool>("senden");

    QTest::newRow("sent") << "A-5002" << true;
    QTest::newRow("cancelled") << "A-5002" << false;
}

void TestWidKordoWartezustand::focusAfterSending()
{
    QFETCH(QString, beleg);
    QFETCH(bool, senden);

    bestellServer();
    WidKordoWartezustand tab;
    QVERIFY(zeigeAktiv(tab));
    lade(tab);
    QVERIFY(klicke(baum(&tab), beleg));
    auto *knopf = tab.findChild<QPushButton *>(QStringLiteral("But_bestellen"));
    QVERIFY(knopf->isVisible());
    knopf->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), knopf);

    bool gekommen = false;
    beantworteBestelldialog(&tab, senden, &gekommen);
    QTest::keyClick(knopf, Qt::Key_Space);
    QVERIFY(gekommen);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.value(0).text));

    // The keys the clerk types next reach a control of the tab that is
    // there to be used: after a send the list with the new document, after
    // a cancel the button again. The window manager gives the window back
    // its activation once the dialog is gone.
    QApplication::setActiveWindow(&tab);
    QTRY_COMPARE(QApplication::activeWindow(), &tab);
    QWidget *fokus = QApplication::focusWidget();
    QVERIFY(fokus);
    QVERIFY(fokus->isVisible());
    QVERIFY(fokus->isEnabled());
    QVERIFY(tab.isAncestorOf(fokus));
    if (!senden) {
        QCOMPARE(fokus, knopf);
        return;
    }
    TzTreeView *liste = baum(&tab);
    QCOMPARE(fokus, static_cast<QWidget *>(liste));
    QCOMPARE(liste->getCurrentRecord(), zeile(liste, QStringLiteral("A-6001")));
    // The arrow keys walk the list from the new document on.
    QTest::keyClick(fokus, Qt::Key_Down);
    QVERIFY(liste->getCurrentRecord() != zeile(liste, QStringLiteral("A-6001")));
}

void TestWidKordoWartezustand::lineMenuByKey()
{
    // The clerk walks to a line and opens its menu with Shift+F10: the menu
    // opens below that line, not where the pointer happens to rest.
    WidKordoWartezustand tab;
    QVERIFY(zeigeAktiv(tab));
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    const int row = tabellenZeile(tabelle, 1103);
    QVERIFY(row >= 0);
    tabelle->setFocus();
    // The leftmost column, so that the menu fits the screen beside it.
    const int spalte = tabelle->columnAt(2);
    tabelle->setCurrentCell(row, spalte);
    QCursor::setPos(tab.mapToGlobal(QPoint(tab.width() - 2, tab.height() - 2)));

    // The tab has settled its layout before the menu is asked for.
    QCoreApplication::processEvents();
    const QRect zelle = tabelle->visualRect(tabelle->model()->index(row, spalte));
    const QPoint unten = tabelle->viewport()->mapToGlobal(zelle.bottomLeft());
    QRect ort;
    QStringList eintraege;
    QTimer::singleShot(0, [&ort, &eintraege]() {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            ort = menu->geometry();
            for (const QAction *action : menu->actions())
                eintraege << action->text();
            menu->close();
        }
    });
    QTest::keyClick(tabelle, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(eintraege, QStringList{"&Artikel BB-200 bestellen..."});
    // Below the line; moved left only as far as the screen's edge asks.
    QCOMPARE(ort.top(), unten.y());
    QCOMPARE(ort.left(), qMin(unten.x(), tab.screen()->geometry().right() + 1 - ort.width()));
}

QTEST_MAIN(TestWidKordoWartezustand)
#include "tst_widkordowartezustand.moc"
