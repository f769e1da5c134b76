// The document roads when the ordering server fails: a credit note from the
// returns tab, a complaint from the complaints tab and a document put out as
// PDF, each against the demo's ordering server that refuses the connection,
// hangs (the request is never carried out; the client gives up) or carries
// the request out but answers only after the client gave up. What the clerk
// reads, that the entries and the tab's lines stay, and that the server files
// nothing twice.

#include "client/basket/kordopositionstable.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "client/documents/kordobelegausgabe.h"
#include "client/documents/kordosendeausgang.h"
#include "client/documents/widkordoreklamationen.h"
#include "client/documents/widkordorueckgaben.h"
#include "client/documents/widkordowartezustand.h"
#include "client/pelmorakordo.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "tests/client/documents/belegtesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/urloeffner.h"
#include "tests/support/wartenstopp.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "widgets/views/tztable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ReiterTest;
using Antwort = TestPelmoraServer::Antwort;

namespace {

const QDateTime kJetzt(QDate(2026, 3, 5), QTime(10, 0, 0));
// The room the main window gives a document tab on a laptop's 1366x768 screen.
const QSize kReiterGroesse(1260, 380);
const QString kUnbekanntReklamation =
    QStringLiteral("Ob die Reklamation eingegangen ist, ist unbekannt – bitte die Liste aktualisieren.");
const QString kUnbekanntGutschrift =
    QStringLiteral("Ob die Gutschrift erfasst wurde, ist unbekannt – bitte die Liste aktualisieren.");

// How the server fails the one request under test.
enum Ausfall {
    Verweigert = 0, // nothing listens: the connection is refused
    Haengt = 1,     // takes the request, never carries it out, never answers
    Spaet = 2,      // carries it out, but its answer comes after the client gave up
    Verlassen = 3   // carries it out, but the clerk stops waiting before it answers
};

// What the clerk does after the failure.
enum Danach {
    ImDialogErneut = 0, // "Senden" again in the same dialog, once the server is back
    NeuGeoeffnet = 1,   // cancels, and sends again from a new dialog later
    NeuGesucht = 2      // cancels, refreshes the list (the line deleted and
                        // searched again), then sends from a new dialog
};

// Chooses "Als PDF öffnen" (print kind 1) in the print menu once it opens.
std::unique_ptr<Spieler> alsPdf()
{
    return std::make_unique<Spieler>(
        []() -> QWidget * { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
        [](QWidget *widget) {
            auto *menu = static_cast<QMenu *>(widget);
            for (QAction *action : menu->actions()) {
                if (action->data().toInt() == KordoBelegAusgabe::AlsPdf)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
}

// The columns of a send's table: how the server fails, what the clerk does
// then, how many requests of the kind the server received in all, the start
// of the last box the clerk reads, and what the failure's box says became of
// the send.
void sendeSpalten()
{
    QTest::addColumn<int>("ausfall");
    QTest::addColumn<int>("danach");
    QTest::addColumn<int>("gesendet");
    QTest::addColumn<QString>("zuletzt");
    QTest::addColumn<QString>("folge");
}

struct SendeFall
{
    int ausfall = 0;
    int danach = 0;
    int gesendet = 0;
    QString zuletzt;
    QString folge;
};

SendeFall holeSendeFall()
{
    QFETCH(int, ausfall);
    QFETCH(int, danach);
    QFETCH(int, gesendet);
    QFETCH(QString, zuletzt);
    QFETCH(QString, folge);
    return { ausfall, danach, gesendet, zuletzt, folge };
}

} // namespace

class TestBelegeServerAusfall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gutschrift_data();
    void gutschrift();
    void gutschriftNachProgrammende();
    void reklamation_data();
    void reklamation();
    void vorhandeneReklamation();
    void unterbrochenBeimAnmelden_data();
    void unterbrochenBeimAnmelden();
    void unterbrochenInDerListe_data();
    void unterbrochenInDerListe();
    void belegAlsPdf_data();
    void belegAlsPdf();
    void sucheOhneServer_data();
    void sucheOhneServer();

private:
    void setzeAusfall(Ausfall ausfall, const QString &requestKey);
    void serverZurueck();
    // Carried out by the demo, per request kind.
    int ausgefuehrt(const QString &requestKey) const { return m_ausgefuehrt.value(requestKey); }
    QString serverText() const { return m_server.serverText(); }
    // A delivered line of the demo's customer that its number finds alone,
    // with at least two pieces open.
    PelmoraPosition findeZeile();
    // As many such lines, each of another number; fewer when the demo has not.
    QList<PelmoraPosition> findeZeilen(int anzahl);
    void unterbrocheneGutschrift(Ausfall ausfall);
    void unterbrocheneReklamation(Ausfall ausfall);

    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
    QHash<QString, int> m_ausgefuehrt;
    // The request kind that fails, and how.
    QString m_ausfallKey;
    Ausfall m_ausfall = Verweigert;
    bool m_ausfallAktiv = false;
    int m_lauf = 0;
    // The clerk in front of the wait window, while the server fails.
    std::unique_ptr<WartenStopp> m_wartenStopp;
};

void TestBelegeServerAusfall::initTestCase()
{
    initProgramm();
    QVERIFY(m_ordner.isValid());
    m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &empfang) {
        const bool betroffen = m_ausfallAktiv && empfang.requestKey == m_ausfallKey;
        if (betroffen && m_ausfall == Haengt)
            return Antwort::stille();
        // The main window shows no advertising page: web pages need a screen
        // these tests do not have.
        const Antwort antwort = beantworteMitDemo(*m_demo, empfang, [](const QString &inhalt) {
            QString ohne = inhalt;
            ohne.remove(QRegularExpression(QStringLiteral("<werbetext[^>]*>[^<]*</werbetext>")));
            return ohne;
        });
        if (antwort.fehlermeldung.isEmpty())
            ++m_ausgefuehrt[empfang.requestKey];
        return betroffen && (m_ausfall == Spaet || m_ausfall == Verlassen) ? Antwort::stille() : antwort;
    });
    QVERIFY(m_server.start());
}

void TestBelegeServerAusfall::init()
{
    TzClock::setJetzt(kJetzt);
    setConfig();
    // Each case on a demo of its own, as it starts from its data.
    m_demo = std::make_unique<DemoBestellServer>(m_ordner.filePath(QStringLiteral("demo%1.db").arg(++m_lauf)));
    QString fehler;
    QVERIFY2(m_demo->oeffne(&fehler), qPrintable(fehler));
    QVERIFY2(setzeDemoProfil(m_server, &fehler), qPrintable(fehler));
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    KordoSettings::instance()->setLetzterDruckertyp(0);
    m_server.clearEmpfangen();
    m_ausgefuehrt.clear();
    m_ausfallAktiv = false;
    // Each case on settings without records of sends of another case.
    QStringList vermerke;
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle())
        vermerke << vermerk.getId();
    KordoVersandVermerk::entferne(vermerke);
}

void TestBelegeServerAusfall::cleanup()
{
    m_ausfallAktiv = false;
    m_wartenStopp.reset();
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    m_demo.reset();
    TzClock::reset();
}

void TestBelegeServerAusfall::setzeAusfall(Ausfall ausfall, const QString &requestKey)
{
    m_ausfall = ausfall;
    m_ausfallKey = requestKey;
    m_ausfallAktiv = true;
    QString fehler;
    if (ausfall == Verweigert) {
        KordoSettings *settings = KordoSettings::instance();
        settings->removeAlleProfile();
        QVERIFY2(settings->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"),
                                     TestPelmoraServer::unerreichbarerServer(), false, &fehler),
                 qPrintable(fehler));
        settings->setAktuellesProfil(QStringLiteral("Demo"));
    } else if (ausfall == Verlassen) {
        m_wartenStopp = std::make_unique<WartenStopp>(&m_server);
    } else {
        // Giving up need not take the full two minutes.
        KordoSettings::instance()->setServerTimeOut(300);
    }
}

void TestBelegeServerAusfall::serverZurueck()
{
    m_ausfallAktiv = false;
    // The wait named the server, and the clerk left it.
    if (m_wartenStopp) {
        QCOMPARE(m_wartenStopp->gegenstellen, QStringList{QStringLiteral("Pelmora-Server ") + serverText()});
        m_wartenStopp.reset();
    }
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    QString fehler;
    QVERIFY2(setzeDemoProfil(m_server, &fehler), qPrintable(fehler));
}

PelmoraPosition TestBelegeServerAusfall::findeZeile()
{
    return findeZeilen(1).value(0);
}

QList<PelmoraPosition> TestBelegeServerAusfall::findeZeilen(int anzahl)
{
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    const QList<PelmoraPosition> alle = request.getPositionsListe(QString()).getPositionen();
    QList<PelmoraPosition> gefunden;
    QStringList nummern;
    for (const PelmoraPosition &zeile : alle) {
        if (gefunden.size() == anzahl)
            break;
        if (zeile.getOffeneGutschriftsmenge() < Menge(2.0) || !zeile.getOffeneGutschriftsmenge().isStueck()
            || nummern.contains(zeile.getArtikelnummer()))
            continue;
        if (request.getPositionsListe(zeile.getArtikelnummer()).getPositionen().size() == 1) {
            gefunden << zeile;
            nummern << zeile.getArtikelnummer();
        }
    }
    return gefunden;
}

void TestBelegeServerAusfall::gutschrift_data()
{
    sendeSpalten();

    const QString erfasst = QStringLiteral("Die Gutschrift wurde erfolgreich im Auftrag RK-");
    const QString bereits = QStringLiteral("Die Gutschrift ist beim Lieferanten bereits erfasst");
    const QString nicht = QStringLiteral("Die Gutschrift wurde nicht gesendet.");
    // The connection refused reaches no server: one request in all.
    QTest::newRow("refused, sent again") << int(Verweigert) << int(ImDialogErneut) << 1 << erfasst << nicht;
    QTest::newRow("refused, new dialog") << int(Verweigert) << int(NeuGeoeffnet) << 1 << erfasst << nicht;
    QTest::newRow("hangs, sent again") << int(Haengt) << int(ImDialogErneut) << 2 << erfasst << kUnbekanntGutschrift;
    QTest::newRow("hangs, new dialog") << int(Haengt) << int(NeuGeoeffnet) << 2 << erfasst << kUnbekanntGutschrift;
    QTest::newRow("late answer, sent again")
        << int(Spaet) << int(ImDialogErneut) << 1 << bereits << kUnbekanntGutschrift;
    QTest::newRow("late answer, new dialog")
        << int(Spaet) << int(NeuGeoeffnet) << 1 << bereits << kUnbekanntGutschrift;
    QTest::newRow("wait left, new dialog")
        << int(Verlassen) << int(NeuGeoeffnet) << 1 << bereits << kUnbekanntGutschrift;
    // The line searched again shows what the server left open after it
    // filed the credit note: only the record knows what was open before.
    QTest::newRow("wait left, list refreshed")
        << int(Verlassen) << int(NeuGesucht) << 1 << bereits << kUnbekanntGutschrift;
    QTest::newRow("hangs, list refreshed") << int(Haengt) << int(NeuGesucht) << 2 << erfasst << kUnbekanntGutschrift;
}

void TestBelegeServerAusfall::gutschrift()
{
    const SendeFall fall = holeSendeFall();

    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    WidKordoRueckgaben tab;
    QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
    auto *suchfeld = kind<QLineEdit>(&tab, "Lineed_artikelnummer");
    ersetze(suchfeld, zeile.getArtikelnummer());
    QTest::keyClick(suchfeld, Qt::Key_Return);
    auto *tabelle = kind<KordoPositionsTable>(&tab, "Tab_positionen");
    QTRY_COMPARE(tabelle->rowCount(), 1);

    Boxen boxen;
    // A server that hung shows nothing of the send: the clerk sends again
    // after the question that says it may still arrive.
    const bool haengt = fall.ausfall == Haengt;
    if (haengt)
        boxen.antworten << 0 << 0;
    QString eingabeDanach;
    bool offenNachFehler = false;
    bool unbekanntNachFehler = false;
    // The clerk sends one of the pieces, with orderer and remark.
    const auto ersterVersuch = imDialog<DlgKordoGutschrift>([&](DlgKordoGutschrift *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
        QLineEdit *besteller = kind<QComboBox>(dlg, "Combo_besteller")->lineEdit();
        ersetze(besteller, QStringLiteral("Max Muster"));
        ersetze(kind<QComboBox>(dlg, "Combo_bemerkung")->lineEdit(), QStringLiteral("Falsch bestellt"));
        setzeAusfall(Ausfall(fall.ausfall), QStringLiteral("createauftrag"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        offenNachFehler = dlg->isVisible();
        unbekanntNachFehler = DlgKordoGutschrift::isErgebnisUnbekannt(zeile.getId());
        eingabeDanach = kind<QLineEdit>(dlg, "Lineed_menge")->text() + QLatin1Char('|') + besteller->text()
                        + QLatin1Char('|') + kind<QComboBox>(dlg, "Combo_bemerkung")->currentText();
        serverZurueck();
        if (fall.danach == ImDialogErneut)
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        else
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    QTest::keyClick(tabelle, Qt::Key_F12);
    QTRY_VERIFY(ersterVersuch->gespielt());
    QVERIFY(!ersterVersuch->offenGelassen());

    // The failure: its reason first, naming the server, then what became of
    // the credit note; the dialog stayed open with everything entered.
    QVERIFY(offenNachFehler);
    QCOMPARE(eingabeDanach, QStringLiteral("1|Max Muster|Falsch bestellt"));
    QVERIFY(!boxen.gezeigt.isEmpty());
    const QString fehler = boxen.texte().first();
    // One that went out unanswered may have been filed: a warning.
    QCOMPARE(boxen.arten().first(),
             fall.folge == kUnbekanntGutschrift ? TzMeldung::BoxArt::Warnung : TzMeldung::BoxArt::Fehler);
    QVERIFY2(fehler.contains(QStringLiteral("Pelmora-Server")), qPrintable(fehler));
    QVERIFY2(fehler.contains(fall.folge), qPrintable(fehler));
    QVERIFY2(fehler.indexOf(QStringLiteral("Pelmora-Server")) < fehler.indexOf(fall.folge), qPrintable(fehler));
    QVERIFY2(fehler.contains(QStringLiteral("Ihre Angaben bleiben erhalten")), qPrintable(fehler));
    // Only a send that may have arrived is looked up before the next.
    QCOMPARE(unbekanntNachFehler, fall.folge == kUnbekanntGutschrift);

    if (fall.danach != ImDialogErneut) {
        // Cancelled: the line stays in the tab; a new dialog looks on the
        // server before it sends.
        QCOMPARE(boxen.gezeigt.size(), 1);
        QCOMPARE(tabelle->rowCount(), 1);
        if (fall.danach == NeuGesucht) {
            QVERIFY(zeigeAktiv(&tab, tab.size()));
            tabelle->selectRow(0);
            QTest::mouseClick(kind<QPushButton>(&tab, "But_loeschen"), Qt::LeftButton);
            QCOMPARE(tabelle->rowCount(), 0);
            ersetze(suchfeld, zeile.getArtikelnummer());
            QTest::keyClick(suchfeld, Qt::Key_Return);
            QTRY_COMPARE(tabelle->rowCount(), 1);
        }
        const auto zweiterVersuch = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
            ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        });
        QVERIFY(zeigeAktiv(&tab, tab.size()));
        QTest::keyClick(tabelle, Qt::Key_F12);
        QTRY_VERIFY(zweiterVersuch->gespielt());
        QVERIFY(!zweiterVersuch->offenGelassen());
    }

    QVERIFY2(boxen.texte().last().startsWith(fall.zuletzt), qPrintable(boxen.texte().last()));
    QCOMPARE(boxen.gezeigt.size(), haengt ? 3 : 2);
    if (haengt) {
        const QString frage = boxen.texte().at(1);
        QVERIFY2(frage.startsWith(QStringLiteral("Beim Lieferanten ist keine Gutschrift dieser Positionen erfasst.\n\n"
                                                 "Die Anfrage des Sendens am 05.03.2026 um 10:00 Uhr kann aber noch "
                                                 "beim Lieferanten ankommen; dann ist die Gutschrift zweimal erfasst.")),
                 qPrintable(frage));
        QCOMPARE(boxen.gezeigt.at(1).buttons.mid(0, 2), (QStringList{ "Trotzdem &senden", "&Nicht senden" }));
    }
    // Credited once, and one piece is still open on the server: the line
    // stays in the tab with what is left, whether the credit note went now
    // or was found recorded from before (the look read what is open now).
    QCOMPARE(tabelle->rowCount(), 1);
    QCOMPARE(tabelle->getMenge(0, KordoPositionsTable::SpOffeneMenge).toString(Menge::Name),
             (zeile.getOffeneGutschriftsmenge() - Menge(1.0)).toString(Menge::Name));
    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("createauftrag")), fall.gesendet);
    QCOMPARE(ausgefuehrt(QStringLiteral("createauftrag")), 1);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    const PelmoraPosition nachher =
        request.getPositionsListe(zeile.getArtikelnummer()).getPositionById(zeile.getId());
    QCOMPARE(nachher.getOffeneGutschriftsmenge().toString(Menge::Name),
             (zeile.getOffeneGutschriftsmenge() - Menge(1.0)).toString(Menge::Name));
    // The send the server hung on stays open: its request may still arrive,
    // and it knows the credit note sent over it.
    QCOMPARE(DlgKordoGutschrift::isErgebnisUnbekannt(zeile.getId()), haengt);
    if (haengt) {
        const QList<KordoVersandVermerk> offen = KordoVersandVermerk::getAlle(KordoVersandVermerk::Gutschrift);
        QCOMPARE(offen.size(), 1);
        QCOMPARE(offen.first().getErneutBestellt().size(), 1);
        QVERIFY2(offen.first().getErneutBestellt().first().startsWith(QStringLiteral("RK-")),
                 qPrintable(offen.first().getErneutBestellt().first()));
    }
}

// The client was ended while a credit note was on its way, and the server
// had recorded it: at the next start the line's credit note is of unknown
// outcome, and a dialog on the line, still with the old open quantity, looks
// on the server and sends nothing.
void TestBelegeServerAusfall::gutschriftNachProgrammende()
{
    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    PelmoraPosition gesendet = zeile;
    gesendet.setIdMenge(zeile.getId(), Menge(1.0));
    KordoSendeAusgang::beginne(KordoVersandVermerk::Gutschrift, QStringLiteral("Rückgabe"), {gesendet});
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Gutschrift);
    anfrage.setPositionsIds(true);
    anfrage.addPositionsId(zeile.getId(), Menge(1.0));
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    QVERIFY(request.createAuftrag(anfrage).getId() > 0);
    // Under way is no unknown outcome yet: the send may still answer.
    QVERIFY(!DlgKordoGutschrift::isErgebnisUnbekannt(zeile.getId()));
    KordoVersandVermerk::uebernimmUnterbrochene();
    QVERIFY(DlgKordoGutschrift::isErgebnisUnbekannt(zeile.getId()));

    WidKordoRueckgaben tab;
    QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
    tab.addPosition(zeile);
    Boxen boxen;
    const auto versuch = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    QTest::keyClick(kind<KordoPositionsTable>(&tab, "Tab_positionen"), Qt::Key_F12);
    QTRY_VERIFY(versuch->gespielt());
    QVERIFY(!versuch->offenGelassen());
    QCOMPARE(boxen.texte().size(), 1);
    QVERIFY2(boxen.texte().first().startsWith(QStringLiteral("Die Gutschrift ist beim Lieferanten bereits erfasst")),
             qPrintable(boxen.texte().first()));
    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("createauftrag")), 1);
    QVERIFY(!DlgKordoGutschrift::isErgebnisUnbekannt(zeile.getId()));
}

void TestBelegeServerAusfall::reklamation_data()
{
    sendeSpalten();

    const QString aufgenommen = QStringLiteral("Die Reklamation wurde unter der Nummer RE-");
    const QString bereits = QStringLiteral("Die Reklamation war beim Lieferanten bereits unter der Nummer RE-");
    const QString nicht = QStringLiteral("Die Reklamation wurde nicht gesendet.");
    const QString unbekannt = kUnbekanntReklamation;
    QTest::newRow("refused, sent again") << int(Verweigert) << int(ImDialogErneut) << 1 << aufgenommen << nicht;
    QTest::newRow("refused, new dialog") << int(Verweigert) << int(NeuGeoeffnet) << 1 << aufgenommen << nicht;
    QTest::newRow("hangs, sent again") << int(Haengt) << int(ImDialogErneut) << 2 << aufgenommen << unbekannt;
    QTest::newRow("hangs, new dialog") << int(Haengt) << int(NeuGeoeffnet) << 2 << aufgenommen << unbekannt;
    QTest::newRow("late answer, sent again") << int(Spaet) << int(ImDialogErneut) << 1 << bereits << unbekannt;
    QTest::newRow("wait left, sent again") << int(Verlassen) << int(ImDialogErneut) << 1 << bereits << unbekannt;
    // The new search reads the list again, which now holds the complaint
    // that arrived; the clerk still wants one more.
    QTest::newRow("wait left, new dialog") << int(Verlassen) << int(NeuGeoeffnet) << 1 << bereits << unbekannt;
    QTest::newRow("late answer, new dialog") << int(Spaet) << int(NeuGeoeffnet) << 1 << bereits << unbekannt;
}

void TestBelegeServerAusfall::reklamation()
{
    const SendeFall fall = holeSendeFall();

    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    WidKordoReklamationen tab;
    QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
    tab.checkReload();
    auto *tabelle = kind<TzTable>(&tab, "Tab_reklamationen");
    const int vorher = tabelle->rowCount();
    auto *suchfeld = kind<QLineEdit>(&tab, "Lineed_artikelnummer");

    Boxen boxen;
    // The failure's box, then the question whether to drop the complaint,
    // then whether to file one more beside the one the list shows.
    boxen.antworten << 0 << 0 << 0;
    QStringList eingabeDanach;
    bool offenNachFehler = false;
    bool unbekanntNachFehler = false;
    const auto ersterVersuch = imDialog<DlgKordoReklamationsAntrag>([&](DlgKordoReklamationsAntrag *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_weiter"), Qt::LeftButton);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_weiter"), Qt::LeftButton);
        ersetze(kind<QLineEdit>(dlg, "Lineed_reklamationsgrund"), QStringLiteral("quietscht beim Bremsen"));
        ersetze(kind<QLineEdit>(dlg, "Lineed_einbau_kmstand"), QStringLiteral("120500"));
        ersetze(kind<QLineEdit>(dlg, "Lineed_ausbau_kmstand"), QStringLiteral("121300"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_weiter"), Qt::LeftButton);
        auto *bemerkung = kind<QPlainTextEdit>(dlg, "PlainTextEdit_bemerkung");
        bemerkung->setFocus();
        WidgetEingabe::tippe(bemerkung, QStringLiteral("Bitte rasch"));
        setzeAusfall(Ausfall(fall.ausfall), QStringLiteral("reklamation"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        offenNachFehler = dlg->isVisible();
        unbekanntNachFehler = DlgKordoReklamationsAntrag::isErgebnisUnbekannt(zeile.getId());
        eingabeDanach << kind<QLineEdit>(dlg, "Lineed_menge")->text()
                      << kind<QLineEdit>(dlg, "Lineed_reklamationsgrund")->text()
                      << kind<QLineEdit>(dlg, "Lineed_einbau_kmstand")->text()
                      << kind<QLineEdit>(dlg, "Lineed_ausbau_kmstand")->text() << bemerkung->toPlainText();
        serverZurueck();
        if (fall.danach == ImDialogErneut)
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        else
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    ersetze(suchfeld, zeile.getArtikelnummer());
    QTest::keyClick(suchfeld, Qt::Key_Return);
    QTRY_VERIFY(ersterVersuch->gespielt());
    QVERIFY(!ersterVersuch->offenGelassen());

    QVERIFY(offenNachFehler);
    QCOMPARE(eingabeDanach,
             (QStringList{"1", "quietscht beim Bremsen", "120500", "121300", "Bitte rasch"}));
    const QString fehler = boxen.texte().value(0);
    // One that went out unanswered may have arrived: a warning.
    QCOMPARE(boxen.arten().value(0),
             fall.folge == kUnbekanntReklamation ? TzMeldung::BoxArt::Warnung : TzMeldung::BoxArt::Fehler);
    // The reason names the server (and, but for a refused connection, its address).
    QVERIFY2(fehler.contains(QStringLiteral("Pelmora-Server")), qPrintable(fehler));
    QVERIFY2(fall.ausfall == Verweigert || fehler.contains(serverText()), qPrintable(fehler));
    QVERIFY2(fehler.contains(fall.folge), qPrintable(fehler));
    QCOMPARE(unbekanntNachFehler, fall.folge == kUnbekanntReklamation);

    if (fall.danach == NeuGeoeffnet) {
        // Dropped after the question; the same line again opens a new
        // complaint, which looks on the server before it is sent.
        // One that may have arrived is not asked about as if nothing had
        // gone: the question says what is known and that only the entries go.
        const QString frage = boxen.texte().value(1);
        if (unbekanntNachFehler) {
            QVERIFY2(frage.contains(QStringLiteral("sie kann dort bereits erfasst sein. Verworfen werden nur Ihre "
                                                   "Eingaben in diesem Fenster.")),
                     qPrintable(frage));
            QVERIFY2(!frage.contains(QStringLiteral("wirklich verworfen")), qPrintable(frage));
        } else {
            QCOMPARE(frage, QStringLiteral("Soll der Reklamationsantrag wirklich verworfen werden?"));
        }
        // A send that may have arrived has a row of its own until the list
        // tells; one that reached no server has none.
        QCOMPARE(tabelle->rowCount(), vorher + (unbekanntNachFehler ? 1 : 0));
        if (unbekanntNachFehler) {
            QCOMPARE(tabelle->getString(vorher, WidKordoReklamationen::SpArtikelnummer), zeile.getArtikelnummer());
            QCOMPARE(tabelle->getString(vorher, WidKordoReklamationen::SpStatus),
                     QStringLiteral("Gesendet, Ergebnis unbekannt"));
        }
        const auto zweiterVersuch = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *dlg) {
            ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
            auto *weiter = kind<QPushButton>(dlg, "But_weiter");
            while (weiter->isVisible())
                QTest::mouseClick(weiter, Qt::LeftButton);
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        });
        QVERIFY(zeigeAktiv(&tab, tab.size()));
        ersetze(suchfeld, zeile.getArtikelnummer());
        QTest::keyClick(suchfeld, Qt::Key_Return);
        QTRY_VERIFY(zweiterVersuch->gespielt());
        QVERIFY(!zweiterVersuch->offenGelassen());
    }

    QVERIFY2(boxen.texte().last().startsWith(fall.zuletzt), qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
    // One complaint on the server, one new row in the tab; the send the
    // server hung on keeps its row: its request may still arrive.
    const bool haengt = fall.ausfall == Haengt;
    if (haengt)
        QVERIFY2(boxen.texte().join('\n').contains(QStringLiteral("Beim Lieferanten ist keine Reklamation dieser "
                                                                  "Position eingegangen.\n\nDie Anfrage des Sendens am "
                                                                  "05.03.2026 um 10:00 Uhr kann aber noch")),
                 qPrintable(boxen.texte().join('\n')));
    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("reklamation")), fall.gesendet);
    QCOMPARE(ausgefuehrt(QStringLiteral("reklamation")), 1);
    QCOMPARE(tabelle->rowCount(), vorher + (haengt ? 2 : 1));
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    int fuerZeile = 0;
    for (const PelmoraReklamation &r : request.getReklamationsListe().getReklamationen())
        fuerZeile += r.getPositionsId() == zeile.getId() ? 1 : 0;
    QCOMPARE(fuerZeile, 1);
    QCOMPARE(DlgKordoReklamationsAntrag::isErgebnisUnbekannt(zeile.getId()), haengt);
}

// Before another complaint about a line that has one, the clerk sees it; the
// demo offers only what is left of the line.
void TestBelegeServerAusfall::vorhandeneReklamation()
{
    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    PelmoraReklamation erste(zeile);
    erste.setMenge(Menge(1.0));
    erste.setGrund(QStringLiteral("Geräusche"));
    const PelmoraReklamation erfasst = request.createReklamation(erste);
    QVERIFY2(erfasst.getReklamationsId() > 0, qPrintable(request.getServerMeldung()));

    WidKordoReklamationen tab;
    QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
    tab.checkReload();
    auto *suchfeld = kind<QLineEdit>(&tab, "Lineed_artikelnummer");
    Boxen boxen;
    // "Abbrechen", then "Weitere Reklamation anlegen".
    boxen.antworten << 2 << 0;
    auto antrag = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *) {});
    ersetze(suchfeld, zeile.getArtikelnummer());
    QTest::keyClick(suchfeld, Qt::Key_Return);
    QTRY_COMPARE(boxen.gezeigt.size(), 1);
    const TzMeldung::Box box = boxen.gezeigt.first();
    QCOMPARE(box.art, TzMeldung::BoxArt::Warnung);
    QVERIFY2(box.text.contains(QStringLiteral("liegt bereits eine Reklamation vor")), qPrintable(box.text));
    QVERIFY2(box.text.contains(erfasst.getBelegnummer() + QStringLiteral(" vom 05.03.2026 über 1 Stück, Status "
                                                                          "\"Eingegangen\"")),
             qPrintable(box.text));
    QCOMPARE(box.buttons,
             (QStringList{"&Weitere Reklamation anlegen", "Reklamation &anzeigen", "&Abbrechen"}));
    QCOMPARE(box.escapeButton, 2);
    QVERIFY(!antrag->gespielt());
    antrag.reset();

    // Another one: what is left of the line, one piece less.
    QString menge;
    const auto weitere = imDialog<DlgKordoReklamationsAntrag>([&menge](DlgKordoReklamationsAntrag *dlg) {
        menge = kind<QLineEdit>(dlg, "Lineed_menge")->text();
        dlg->done(QDialog::Rejected);
    });
    ersetze(suchfeld, zeile.getArtikelnummer());
    QTest::keyClick(suchfeld, Qt::Key_Return);
    QTRY_VERIFY(weitere->gespielt());
    QCOMPARE(menge, (zeile.getOffeneGutschriftsmenge() - Menge(1.0)).toString(Menge::Symbol, -1));
    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("reklamation")), 1);
}

namespace {

// The tooltip the view shows over the cell, as a resting mouse asks for it;
// empty when it shows none.
QString tooltipUeber(QAbstractItemView *view, int row, int column)
{
    const QRect zelle = view->visualRect(view->model()->index(row, column));
    const QPoint global = view->viewport()->mapToGlobal(zelle.center());
    // A tip the view does not replace keeps this text.
    const QString keiner = QStringLiteral("(kein Tooltip)");
    QToolTip::showText(global, keiner, view->viewport());
    QHelpEvent hilfe(QEvent::ToolTip, zelle.center(), global);
    QApplication::sendEvent(view->viewport(), &hilfe);
    const QString text = QToolTip::text();
    QToolTip::hideText();
    return text == keiner ? QString() : QTextDocumentFragment::fromHtml(text).toPlainText();
}

// Whether the line's article number carries an icon: the mark of a send.
bool hatMarke(const KordoPositionsTable *tabelle, int row)
{
    return !tabelle->model()->index(row, KordoPositionsTable::SpArtikelnummer).data(Qt::DecorationRole).isNull();
}

QStringList sichtbareSpalten(const QTableView *tabelle)
{
    QStringList spalten;
    for (int column = 0; column < tabelle->model()->columnCount(); ++column) {
        if (!tabelle->isColumnHidden(column))
            spalten << tabelle->model()->headerData(column, Qt::Horizontal).toString();
    }
    return spalten;
}

int zeileDerPosition(const KordoPositionsTable *tabelle, int positionsId)
{
    for (int row = 0; row < tabelle->rowCount(); ++row) {
        if (tabelle->getPositionsID(row) == positionsId)
            return row;
    }
    return -1;
}

// Per row of the complaints table: article number and status.
QStringList reklamationsZeilen(const TzTable *tabelle)
{
    QStringList zeilen;
    for (int row = 0; row < tabelle->rowCount(); ++row) {
        zeilen << tabelle->getString(row, WidKordoReklamationen::SpArtikelnummer) + QLatin1Char('|')
                      + tabelle->getString(row, WidKordoReklamationen::SpStatus);
    }
    zeilen.sort();
    return zeilen;
}

void speichereListenBild(QWidget *tab, const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("KORDO_BILDER"))
        WidgetEingabe::bild(tab, name);
}

} // namespace

void TestBelegeServerAusfall::unterbrochenBeimAnmelden_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("erfasst");
    QTest::addColumn<QString>("befund");
    QTest::addColumn<QString>("zuletzt");
    QTest::newRow("credit note filed")
        << int(KordoVersandVermerk::Gutschrift) << true << "Die Gutschrift ist beim Lieferanten erfasst: %1 von %2: "
        << "Die Gutschrift ist beim Lieferanten bereits erfasst";
    QTest::newRow("credit note not filed")
        << int(KordoVersandVermerk::Gutschrift) << false
        << "Beim Lieferanten ist keine Gutschrift dieser Positionen erfasst."
        << "Die Gutschrift wurde erfolgreich im Auftrag RK-";
    QTest::newRow("complaint filed") << int(KordoVersandVermerk::Reklamation) << true
                                     << "Die Reklamation ist beim Lieferanten unter der Nummer RE-"
                                     << "Die Reklamation war beim Lieferanten bereits unter der Nummer RE-";
    QTest::newRow("complaint not filed")
        << int(KordoVersandVermerk::Reklamation) << false
        << "Beim Lieferanten ist keine Reklamation dieser Position eingegangen."
        << "Die Reklamation wurde unter der Nummer RE-";
}

// The client was killed while a credit note or complaint waited for the
// server; the kill is simulated by the state it leaves: the send's record
// under way in the settings and, when the server got that far, the document
// filed there. The next start names it at the log-in with what the server
// made of it, once; where the clerk files it again, nothing goes twice.
void TestBelegeServerAusfall::unterbrochenBeimAnmelden()
{
    QFETCH(int, art);
    QFETCH(bool, erfasst);
    QFETCH(QString, befund);
    QFETCH(QString, zuletzt);
    const bool gutschrift = art == KordoVersandVermerk::Gutschrift;
    const QString requestKey = gutschrift ? QStringLiteral("createauftrag") : QStringLiteral("reklamation");

    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    PelmoraPosition gesendet = zeile;
    gesendet.setIdMenge(zeile.getId(), Menge(1.0));
    KordoSendeAusgang::beginne(KordoVersandVermerk::Art(art), QStringLiteral("Rückgabe"), {gesendet});
    if (erfasst) {
        PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
        if (gutschrift) {
            PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Gutschrift);
            anfrage.setPositionsIds(true);
            anfrage.addPositionsId(zeile.getId(), Menge(1.0));
            QVERIFY(request.createAuftrag(anfrage).getId() > 0);
        } else {
            PelmoraReklamation reklamation(zeile);
            reklamation.setMenge(Menge(1.0));
            reklamation.setGrund(QStringLiteral("Geräusche"));
            QVERIFY(request.createReklamation(reklamation).getReklamationsId() > 0);
        }
    }
    const int vorher = anzahlAnfragen(m_server, requestKey);

    KordoSitzung::Vorgaben vorgaben;
    vorgaben.anmeldungVerzoegerung = -1;
    vorgaben.beenden = [](int) {};
    vorgaben.profilDialog = [](QWidget *) { return false; };
    {
        Boxen boxen;
        PelmoraKordo fenster(vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        QVERIFY2(boxen.gezeigt.size() == 1, qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
        const QString hinweis = boxen.texte().first();
        WidgetEingabe::bildVonBox(boxen.gezeigt.first(), QStringLiteral("beleg_unterbrochen"));
        const QString was = gutschrift ? QStringLiteral("Gutschriftsantrag über %1") : QStringLiteral("Reklamation über %1");
        for (const QString &teil :
             {QStringLiteral("Bei folgenden Gutschriften, Reklamationen und Bemerkungen wurde das Senden unterbrochen:"),
              was.arg(zeile.getArtikelnummer().toHtmlEscaped())
                  + QStringLiteral(" (1 Position), gesendet am 05.03.2026 um 10:00 Uhr."),
              QStringLiteral("Grund: Pelmora kordo wurde während des Sendens beendet."),
              befund.contains(QLatin1String("%1")) ? befund.arg(zeile.getArtikelnummer(), zeile.getHersteller())
                                                    : befund})
            QVERIFY2(hinweis.contains(teil), qPrintable(hinweis + QStringLiteral("\nmissing: ") + teil));
    }
    {
        // Named once.
        Boxen boxen;
        PelmoraKordo fenster(vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        QVERIFY2(boxen.gezeigt.isEmpty(), qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
    }

    // The clerk files it again where he would.
    Boxen boxen;
    boxen.antworten << 0;
    if (gutschrift) {
        WidKordoRueckgaben tab;
        QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
        auto *suchfeld = kind<QLineEdit>(&tab, "Lineed_artikelnummer");
        ersetze(suchfeld, zeile.getArtikelnummer());
        QTest::keyClick(suchfeld, Qt::Key_Return);
        auto *tabelle = kind<KordoPositionsTable>(&tab, "Tab_positionen");
        QTRY_COMPARE(tabelle->rowCount(), 1);
        // The line says that it was sent, and what its open quantity tells.
        QVERIFY(hatMarke(tabelle, 0));
        QCOMPARE(tooltipUeber(tabelle, 0, KordoPositionsTable::SpArtikelnummer).section(QLatin1Char('\n'), 0, 0),
                 erfasst ? QStringLiteral("Bereits gesendet – die Gutschrift ist erfasst.")
                         : QStringLiteral("Bereits gesendet – Ergebnis unbekannt."));
        const auto versuch = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
            ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        });
        QTest::keyClick(tabelle, Qt::Key_F12);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY(!versuch->offenGelassen());
    } else {
        WidKordoReklamationen tab;
        QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
        tab.checkReload();
        // The complaint that arrived stands in the list; one that did not
        // has a row saying it was sent.
        const QStringList zeilen = reklamationsZeilen(kind<TzTable>(&tab, "Tab_reklamationen"));
        QCOMPARE(zeilen.size(), 1);
        QCOMPARE(zeilen.constFirst().startsWith(zeile.getArtikelnummer() + QStringLiteral("|Gesendet, ")), !erfasst);
        auto *suchfeld = kind<QLineEdit>(&tab, "Lineed_artikelnummer");
        const auto versuch = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *dlg) {
            ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
            auto *weiter = kind<QPushButton>(dlg, "But_weiter");
            while (weiter->isVisible())
                QTest::mouseClick(weiter, Qt::LeftButton);
            ersetze(kind<QLineEdit>(dlg, "Lineed_reklamationsgrund"), QStringLiteral("quietscht"));
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        });
        ersetze(suchfeld, zeile.getArtikelnummer());
        QTest::keyClick(suchfeld, Qt::Key_Return);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY(!versuch->offenGelassen());
    }
    QVERIFY2(boxen.texte().last().startsWith(zuletzt), qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
    // Not found on the server, it went again only on the clerk's word,
    // told that the first may still arrive.
    QCOMPARE(boxen.texte().first().contains(QStringLiteral("kann aber noch beim Lieferanten ankommen")), !erfasst);
    // Filed once in all.
    QCOMPARE(ausgefuehrt(requestKey), 1);
    QCOMPARE(anzahlAnfragen(m_server, requestKey) - vorher, erfasst ? 0 : 1);
    // The send cut off stays until its own outcome is known, knowing the one
    // sent over it.
    const QList<KordoVersandVermerk> offen = KordoVersandVermerk::getAlle(art);
    QCOMPARE(offen.size(), erfasst ? 0 : 1);
    if (!erfasst)
        QCOMPARE(offen.first().getErneutBestellt().size(), 1);
}


void TestBelegeServerAusfall::unterbrochenInDerListe_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("ausfall");
    // Left waiting, the server files it; hanging, it files nothing.
    QTest::newRow("credit note, filed") << int(KordoVersandVermerk::Gutschrift) << int(Verlassen);
    QTest::newRow("credit note, not filed") << int(KordoVersandVermerk::Gutschrift) << int(Haengt);
    QTest::newRow("complaint, filed") << int(KordoVersandVermerk::Reklamation) << int(Verlassen);
    QTest::newRow("complaint, not filed") << int(KordoVersandVermerk::Reklamation) << int(Haengt);
}

// A credit note or complaint sent without answer: where the clerk would file
// it again, its line says that it was sent and what is known of it, and no
// other line does; once a look on the server told, the mark is gone.
void TestBelegeServerAusfall::unterbrochenInDerListe()
{
    QFETCH(int, art);
    QFETCH(int, ausfall);
    if (art == KordoVersandVermerk::Gutschrift)
        unterbrocheneGutschrift(Ausfall(ausfall));
    else
        unterbrocheneReklamation(Ausfall(ausfall));
}

void TestBelegeServerAusfall::unterbrocheneGutschrift(Ausfall ausfall)
{
    using T = KordoPositionsTable;
    const QList<PelmoraPosition> zeilen = findeZeilen(2);
    QCOMPARE(zeilen.size(), 2);
    const PelmoraPosition zeile = zeilen.at(0);
    const PelmoraPosition andere = zeilen.at(1);

    WidKordoRueckgaben tab;
    QVERIFY(zeigeAktiv(&tab, kReiterGroesse));
    auto *suchfeld = kind<QLineEdit>(&tab, "Lineed_artikelnummer");
    auto *tabelle = kind<KordoPositionsTable>(&tab, "Tab_positionen");
    const auto suche = [&](const PelmoraPosition &position, int zeilenDanach) {
        ersetze(suchfeld, position.getArtikelnummer());
        QTest::keyClick(suchfeld, Qt::Key_Return);
        QTRY_COMPARE(tabelle->rowCount(), zeilenDanach);
    };
    suche(zeile, 1);
    QVERIFY(!hatMarke(tabelle, 0));

    Boxen boxen;
    const auto versuch = imDialog<DlgKordoGutschrift>([&](DlgKordoGutschrift *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
        setzeAusfall(ausfall, QStringLiteral("createauftrag"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        serverZurueck();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    QTest::keyClick(tabelle, Qt::Key_F12);
    QTRY_VERIFY(versuch->gespielt());
    QVERIFY(!versuch->offenGelassen());
    QVERIFY2(boxen.texte().value(0).contains(kUnbekanntGutschrift), qPrintable(boxen.texte().join('\n')));
    QCOMPARE(ausgefuehrt(QStringLiteral("createauftrag")), ausfall == Verlassen ? 1 : 0);

    // The line still as read before the send: what became of it is unknown.
    const QStringList spaltenVorher = sichtbareSpalten(tabelle);
    QVERIFY(hatMarke(tabelle, 0));
    QCOMPARE(tooltipUeber(tabelle, 0, T::SpArtikelnummer).section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Bereits gesendet – Ergebnis unbekannt."));
    // Another line the clerk adds carries no mark.
    suche(andere, 2);
    QVERIFY(!hatMarke(tabelle, zeileDerPosition(tabelle, andere.getId())));
    QVERIFY(!tooltipUeber(tabelle, zeileDerPosition(tabelle, andere.getId()), T::SpArtikelnummer)
                 .contains(QStringLiteral("gesendet am")));
    // A mark, no column of its own.
    QCOMPARE(sichtbareSpalten(tabelle), spaltenVorher);

    // The list refreshed: the line searched again shows what the server left
    // open, and the mark says what that means.
    tabelle->selectRow(zeileDerPosition(tabelle, zeile.getId()));
    QTest::mouseClick(kind<QPushButton>(&tab, "But_loeschen"), Qt::LeftButton);
    QCOMPARE(tabelle->rowCount(), 1);
    suche(zeile, 2);
    const int row = zeileDerPosition(tabelle, zeile.getId());
    const QString offen = zeile.getOffeneGutschriftsmenge().toString(Menge::Name);
    const QString offenDanach = (zeile.getOffeneGutschriftsmenge() - Menge(1.0)).toString(Menge::Name);
    QVERIFY(hatMarke(tabelle, row));
    QVERIFY(!hatMarke(tabelle, zeileDerPosition(tabelle, andere.getId())));
    // The whole account over any cell of the line.
    const QString tooltip = tooltipUeber(tabelle, row, T::SpBeschreibung);
    for (const QString &teil :
         {ausfall == Verlassen ? QStringLiteral("Bereits gesendet – die Gutschrift ist erfasst.\n")
                               : QStringLiteral("Bereits gesendet – Ergebnis unbekannt.\n"),
          QStringLiteral("Gutschriftsantrag über %1 (1 Position), gesendet am 05.03.2026 um 10:00 Uhr.")
              .arg(zeile.getArtikelnummer()),
          ausfall == Verlassen ? QStringLiteral("Laut Liste noch %1 offen statt %2.").arg(offenDanach, offen)
                               : QStringLiteral("Ob die Gutschrift beim Lieferanten erfasst wurde, ist nicht bekannt."),
          QStringLiteral("Vor einem erneuten Senden wird beim Lieferanten nachgesehen")})
        QVERIFY2(tooltip.contains(teil), qPrintable(tooltip + QStringLiteral("\nmissing: ") + teil));
    // The columns are kept to the view once the changes are done.
    QTRY_VERIFY2(FensterPruefung::abgeschnitteneZellen(&tab).isEmpty(),
                 qPrintable(FensterPruefung::abgeschnitteneZellen(&tab).join('\n')));
    speichereListenBild(&tab, ausfall == Verlassen ? QStringLiteral("rueckgaben_gutgeschrieben")
                                                   : QStringLiteral("rueckgaben_unbekannt"));

    // The clerk files the line alone again: the look on the server tells.
    // Found, the mark goes; not found, it goes again on the clerk's word,
    // and the mark stays for the first send, which may still arrive.
    tabelle->selectRow(zeileDerPosition(tabelle, andere.getId()));
    QTest::mouseClick(kind<QPushButton>(&tab, "But_loeschen"), Qt::LeftButton);
    QCOMPARE(tabelle->rowCount(), 1);
    boxen.antworten << 0;
    const auto nochmal = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    QVERIFY(zeigeAktiv(&tab, tab.size()));
    QTest::keyClick(tabelle, Qt::Key_F12);
    QTRY_VERIFY(nochmal->gespielt());
    QVERIFY(!nochmal->offenGelassen());
    // Not filed before: sent now; filed before: found so. Either way the
    // line stays with what is left open.
    QCOMPARE(tabelle->rowCount(), 1);
    QCOMPARE(tabelle->getMenge(0, KordoPositionsTable::SpOffeneMenge).toString(Menge::Name), offenDanach);
    QCOMPARE(ausgefuehrt(QStringLiteral("createauftrag")), 1);
    if (ausfall == Verlassen) {
        QVERIFY(!hatMarke(tabelle, 0));
        QVERIFY(!tooltipUeber(tabelle, 0, T::SpBeschreibung).contains(QStringLiteral("gesendet am")));
        return;
    }
    QVERIFY(hatMarke(tabelle, 0));
    const QString danach = tooltipUeber(tabelle, 0, T::SpBeschreibung);
    for (const QString &teil :
         { QStringLiteral("Bereits gesendet – Ergebnis unbekannt.\n"),
           QStringLiteral("Danach wurde die Gutschrift erneut gesendet und im Auftrag RK-"),
           QStringLiteral("Kommt die Anfrage dieses Sendens noch beim Lieferanten an, ist sie zweimal erfasst") })
        QVERIFY2(danach.contains(teil), qPrintable(danach + QStringLiteral("\nmissing: ") + teil));
}

void TestBelegeServerAusfall::unterbrocheneReklamation(Ausfall ausfall)
{
    const QList<PelmoraPosition> zeilen = findeZeilen(2);
    QCOMPARE(zeilen.size(), 2);
    const PelmoraPosition zeile = zeilen.at(0);
    const PelmoraPosition andere = zeilen.at(1);
    // A complaint about another line is on the list already.
    {
        PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
        PelmoraReklamation frueher(andere);
        frueher.setMenge(Menge(1.0));
        frueher.setGrund(QStringLiteral("Geräusche"));
        QVERIFY(request.createReklamation(frueher).getReklamationsId() > 0);
    }
    m_ausgefuehrt.clear();

    WidKordoReklamationen tab;
    QVERIFY(zeigeAktiv(&tab, kReiterGroesse));
    tab.checkReload();
    auto *tabelle = kind<TzTable>(&tab, "Tab_reklamationen");
    QTRY_COMPARE(tabelle->rowCount(), 1);
    const QString andereZeile = reklamationsZeilen(tabelle).constFirst();
    auto *suchfeld = kind<QLineEdit>(&tab, "Lineed_artikelnummer");
    const auto fuelleAus = [](DlgKordoReklamationsAntrag *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
        auto *weiter = kind<QPushButton>(dlg, "But_weiter");
        while (weiter->isVisible())
            QTest::mouseClick(weiter, Qt::LeftButton);
        ersetze(kind<QLineEdit>(dlg, "Lineed_reklamationsgrund"), QStringLiteral("quietscht"));
    };

    Boxen boxen;
    // The failure's box, then "Ja" to dropping the entries.
    boxen.antworten << 0 << 0;
    const auto versuch = imDialog<DlgKordoReklamationsAntrag>([&](DlgKordoReklamationsAntrag *dlg) {
        fuelleAus(dlg);
        setzeAusfall(ausfall, QStringLiteral("reklamation"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        serverZurueck();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
    });
    ersetze(suchfeld, zeile.getArtikelnummer());
    QTest::keyClick(suchfeld, Qt::Key_Return);
    QTRY_VERIFY(versuch->gespielt());
    QVERIFY(!versuch->offenGelassen());
    QVERIFY2(boxen.texte().value(0).contains(kUnbekanntReklamation), qPrintable(boxen.texte().join('\n')));
    QCOMPARE(ausgefuehrt(QStringLiteral("reklamation")), ausfall == Verlassen ? 1 : 0);

    // The complaint sent has a row of its own; the other keeps its state.
    const QString unbekannt = zeile.getArtikelnummer() + QStringLiteral("|Gesendet, Ergebnis unbekannt");
    QStringList erwartet{andereZeile, unbekannt};
    erwartet.sort();
    QCOMPARE(reklamationsZeilen(tabelle), erwartet);
    int row = tabelle->getString(0, WidKordoReklamationen::SpArtikelnummer) == zeile.getArtikelnummer() ? 0 : 1;
    QCOMPARE(tabelle->getString(row, WidKordoReklamationen::SpHersteller), zeile.getHersteller());
    QCOMPARE(tabelle->getDatum(row, WidKordoReklamationen::SpDatum), kJetzt.date());
    QString tooltip = tooltipUeber(tabelle, row, WidKordoReklamationen::SpHersteller);
    for (const QString &teil :
         {QStringLiteral("Reklamation über %1 (1 Position), gesendet am 05.03.2026 um 10:00 Uhr.")
              .arg(zeile.getArtikelnummer()),
          QStringLiteral("Ob sie beim Lieferanten eingegangen ist, ist nicht bekannt."),
          QStringLiteral("Vor einem erneuten Senden wird beim Lieferanten nachgesehen")})
        QVERIFY2(tooltip.contains(teil), qPrintable(tooltip + QStringLiteral("\nmissing: ") + teil));
    QCOMPARE(tooltipUeber(tabelle, 1 - row, WidKordoReklamationen::SpHersteller), QString());
    // Its details say the same instead of a complaint not found.
    QVERIFY(zeigeAktiv(&tab, tab.size()));
    tabelle->setCurrentCell(row, WidKordoReklamationen::SpArtikelnummer);
    const int boxenVorher = boxen.gezeigt.size();
    QTest::keyClick(tabelle, Qt::Key_F12);
    QTRY_COMPARE(boxen.gezeigt.size(), boxenVorher + 1);
    QCOMPARE(boxen.gezeigt.last().art, TzMeldung::BoxArt::Information);
    QCOMPARE(boxen.gezeigt.last().text, tooltip);
    // The columns are kept to the view once the changes are done.
    QTRY_VERIFY2(FensterPruefung::abgeschnitteneZellen(&tab).isEmpty(),
                 qPrintable(FensterPruefung::abgeschnitteneZellen(&tab).join('\n')));
    speichereListenBild(&tab, QStringLiteral("reklamationen_unbekannt"));

    // The list read again later: a complaint that arrived stands there with
    // its number, and the row of the send is gone; one that did not is
    // said to be missing.
    TzClock::setJetzt(kJetzt.addSecs(120));
    QTest::mouseClick(kind<QPushButton>(&tab, "But_reload"), Qt::LeftButton);
    QTRY_COMPARE(tabelle->rowCount(), 2);
    const QStringList nachLaden = reklamationsZeilen(tabelle);
    QVERIFY2(nachLaden.contains(andereZeile), qPrintable(nachLaden.join('\n')));
    if (ausfall == Verlassen) {
        QVERIFY2(nachLaden.filter(QStringLiteral("Gesendet,")).isEmpty(), qPrintable(nachLaden.join('\n')));
    } else {
        QVERIFY2(nachLaden.contains(zeile.getArtikelnummer() + QStringLiteral("|Gesendet, nicht eingegangen")),
                 qPrintable(nachLaden.join('\n')));
        row = tabelle->getString(0, WidKordoReklamationen::SpArtikelnummer) == zeile.getArtikelnummer() ? 0 : 1;
        tooltip = tooltipUeber(tabelle, row, WidKordoReklamationen::SpStatus);
        QVERIFY2(tooltip.contains(QStringLiteral("Beim Lieferanten ist keine Reklamation dieser Position eingegangen.")),
                 qPrintable(tooltip));
        speichereListenBild(&tab, QStringLiteral("reklamationen_nicht_eingegangen"));
    }

    // Filed again where the clerk would: filed once in all, and no row of
    // a send is left.
    boxen.antworten.clear();
    boxen.antworten << 0 << 0 << 0;
    const auto nochmal = imDialog<DlgKordoReklamationsAntrag>([&](DlgKordoReklamationsAntrag *dlg) {
        fuelleAus(dlg);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    QVERIFY(zeigeAktiv(&tab, tab.size()));
    ersetze(suchfeld, zeile.getArtikelnummer());
    QTest::keyClick(suchfeld, Qt::Key_Return);
    QTRY_VERIFY(nochmal->gespielt());
    QVERIFY(!nochmal->offenGelassen());
    QCOMPARE(ausgefuehrt(QStringLiteral("reklamation")), 1);
    // Found, no row of a send is left; not found, the first send's row stays
    // (its request may still arrive), saying what was sent over it.
    const int gesendetZeilen = ausfall == Verlassen ? 0 : 1;
    QCOMPARE(tabelle->rowCount(), 2 + gesendetZeilen);
    QCOMPARE(reklamationsZeilen(tabelle).filter(QStringLiteral("Gesendet,")).size(), gesendetZeilen);
    QTest::mouseClick(kind<QPushButton>(&tab, "But_reload"), Qt::LeftButton);
    QTRY_COMPARE(tabelle->rowCount(), 2 + gesendetZeilen);
    QCOMPARE(reklamationsZeilen(tabelle).filter(QStringLiteral("Gesendet,")).size(), gesendetZeilen);
    QCOMPARE(KordoVersandVermerk::getAlle(KordoVersandVermerk::Reklamation).size(), gesendetZeilen);
    if (gesendetZeilen > 0) {
        // The row of the send, not of a complaint of the list.
        row = -1;
        for (int r = 0; r < tabelle->rowCount() && row < 0; ++r) {
            if (tabelle->getInteger(r, WidKordoReklamationen::SpId) < 0)
                row = r;
        }
        tooltip = tooltipUeber(tabelle, row, WidKordoReklamationen::SpStatus);
        QVERIFY2(tooltip.contains(QStringLiteral("Danach wurde die Reklamation erneut gesendet und ist unter der "
                                                 "Nummer RE-")),
                 qPrintable(tooltip));
    }
}

void TestBelegeServerAusfall::belegAlsPdf_data()
{
    QTest::addColumn<int>("ausfall");
    QTest::newRow("refused") << int(Verweigert);
    QTest::newRow("hangs") << int(Haengt);
    QTest::newRow("late answer") << int(Spaet);
}

void TestBelegeServerAusfall::belegAlsPdf()
{
    QFETCH(int, ausfall);

    UrlOeffner oeffner;
    WidKordoWartezustand tab;
    QVERIFY(zeigeAktiv(&tab, QSize(1200, 700)));
    tab.checkReload();
    TzTreeView *tree = BelegTest::baum(&tab);
    TzTreeRecord *beleg = nullptr;
    for (TzTreeRecord *record : tree->getAllRecords()) {
        if (!beleg && record->getItemInteger(WidKordoBelege::SpId)->getInteger() > 0)
            beleg = record;
    }
    QVERIFY(beleg);
    const QString nummer = beleg->getItem(0)->toString();
    QVERIFY(BelegTest::klicke(tree, nummer));
    const QString vorher = BelegTest::text(tree);
    auto *drucken = kind<QToolButton>(&tab, "But_drucken");
    QVERIFY(drucken->isEnabled());

    Boxen boxen;
    setzeAusfall(Ausfall(ausfall), QStringLiteral("beleganfrage"));
    const auto menu = alsPdf();
    QTest::mouseClick(drucken, Qt::LeftButton);
    QTRY_VERIFY(menu->gespielt());
    QTRY_COMPARE(boxen.gezeigt.size(), 1);
    const QString fehler = boxen.texte().first();
    QCOMPARE(boxen.arten().first(), TzMeldung::BoxArt::Fehler);
    // The server is named first: refused, or silent to its limit.
    QVERIFY2(fehler.startsWith(ausfall == Verweigert ? QStringLiteral("Der Pelmora-Server ")
                                                     : QStringLiteral("Keine Antwort von Pelmora-Server ")),
             qPrintable(fehler));
    QVERIFY2(fehler.contains(QStringLiteral("Der Beleg %1 konnte nicht als PDF geöffnet werden.").arg(nummer)),
             qPrintable(fehler));
    QVERIFY(oeffner.urls.isEmpty());
    // The tab shows what it showed.
    QCOMPARE(BelegTest::text(tree), vorher);
    QCOMPARE(tree->getCurrentRecord()->getItem(0)->toString(), nummer);

    serverZurueck();
    const auto nochmal = alsPdf();
    QTest::mouseClick(drucken, Qt::LeftButton);
    QTRY_VERIFY(nochmal->gespielt());
    QTRY_COMPARE(oeffner.urls.size(), 1);
    QCOMPARE(boxen.gezeigt.size(), 1);
}

void TestBelegeServerAusfall::sucheOhneServer_data()
{
    QTest::addColumn<bool>("reklamationen");
    QTest::newRow("returns") << false;
    QTest::newRow("complaints") << true;
}

// A search the server does not answer is no search result: no "not found",
// the state report tells the main window, and the lists stay.
void TestBelegeServerAusfall::sucheOhneServer()
{
    QFETCH(bool, reklamationen);

    const PelmoraPosition zeile = findeZeile();
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    PelmoraReklamation erste(zeile);
    erste.setMenge(Menge(1.0));
    QVERIFY(request.createReklamation(erste).getReklamationsId() > 0);

    std::unique_ptr<WidKordoReiter> tab;
    if (reklamationen)
        tab = std::make_unique<WidKordoReklamationen>();
    else
        tab = std::make_unique<WidKordoRueckgaben>();
    QVERIFY(zeigeAktiv(tab.get(), QSize(900, 300)));
    if (reklamationen)
        static_cast<WidKordoReklamationen *>(tab.get())->checkReload();
    else
        static_cast<WidKordoRueckgaben *>(tab.get())->addPosition(zeile);
    TzTable *tabelle = reklamationen ? static_cast<TzTable *>(kind<TzTable>(tab.get(), "Tab_reklamationen"))
                                     : static_cast<TzTable *>(kind<KordoPositionsTable>(tab.get(), "Tab_positionen"));
    QCOMPARE(tabelle->rowCount(), 1);

    Boxen boxen;
    QSignalSpy zustaende(tab.get(), &WidKordoReiter::stateChanged);
    setzeAusfall(Verweigert, QString());
    auto *suchfeld = kind<QLineEdit>(tab.get(), "Lineed_artikelnummer");
    ersetze(suchfeld, QStringLiteral("BT-77"));
    QTest::keyClick(suchfeld, Qt::Key_Return);
    QTRY_VERIFY(!zustaende.isEmpty() && zustaende.last().at(0).toInt() == PelmoraClientConnector::Fehler);
    QVERIFY2(boxen.gezeigt.isEmpty(), qPrintable(boxen.texte().join(QLatin1Char('\n'))));
    QCOMPARE(suchfeld->text(), QStringLiteral("BT-77"));
    if (reklamationen) {
        // Nor does a reload empty the list.
        zustaende.clear();
        QTest::mouseClick(kind<QPushButton>(tab.get(), "But_reload"), Qt::LeftButton);
        QTRY_VERIFY(!zustaende.isEmpty() && zustaende.last().at(0).toInt() == PelmoraClientConnector::Fehler);
    }
    QCOMPARE(tabelle->rowCount(), 1);
    QVERIFY(boxen.gezeigt.isEmpty());
}

QTEST_MAIN(TestBelegeServerAusfall)
#include "tst_belegeserverausfall.moc"
