// Every road that books, against the demo's ordering server with the test
// relay in front of it, as on an unlucky line: the answer lost after the
// server filed the request; the same, and the server gone right after (the
// next connection refused); the server frozen until the clerk stops waiting,
// then running again; the client killed while it waited, started again from
// what its settings file held. Whatever happens, the server files each
// send once, the clerk reads that its outcome is unknown (never that it was
// not sent), and the next send looks on the server first and books nothing
// twice.

#include "client/basket/kordopositionstable.h"
#include "client/basket/kordowarenkorbaenderung.h"
#include "client/documents/dlgkordoauftragskundenwechsel.h"
#include "client/documents/dlgkordobemerkung.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/dlgkordotourauswahl.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "client/documents/kordobelegausgabe.h"
#include "client/documents/widkordoreklamationen.h"
#include "client/documents/widkordorueckgaben.h"
#include "client/documents/widkordowartezustand.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/client/documents/belegtesthilfe.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/testenv.h"
#include "tests/support/testrelais.h"
#include "tests/support/wartenstopp.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "widgets/views/tztable.h"
#include "widgets/views/tztreeview.h"

#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <utility>

using namespace ReiterTest;
using BestellTest::Form;
using W = WidKordoArtikelAnfrage;

namespace {

const QDateTime kJetzt(QDate(2026, 3, 5), QTime(10, 0, 0));

// What befalls the one request under test.
enum Ausfall {
    Verloren = 0,     // the server files it, its answer is lost on the way back
    Abgewiesen = 1,   // the same, and the server is gone right after: the next connection is refused
    Eingefroren = 2,  // the server is frozen: the clerk stops waiting, then it runs again and files it
    Beendet = 3       // the client is killed while it waits; the server files it meanwhile
};

// What befalls an answer after the server filed the request: it comes back,
// but says nothing the client can read as what was filed.
enum Antwortschaden {
    Fehlerstatus = 1, // an HTTP error status of the server's (a gateway that gave up waiting for it)
    UhrFalsch = 2,    // stamped an hour off the client's clock (the workstation's clock jumped)
    Abgerissen = 3,   // the line breaks in the middle of its message
    Fremd = 4,        // a page of a filter on the way instead of the message
    OhneBeleg = 5     // a message of the server's that names no document
};

// The header fields the clerk types into "Gutschrift senden", as the demo's
// database then holds them with a credit note: order number, orderer,
// commission and the remark of the return's order.
const QString kGutschriftsFelder = QStringLiteral("RG-17|Max Muster|Lager Nord|Falsch bestellt|");

void fuelleGutschrift(DlgKordoGutschrift *dlg)
{
    ersetze(kind<QLineEdit>(dlg, "Lineed_bestellnummer"), QStringLiteral("RG-17"));
    ersetze(kind<QComboBox>(dlg, "Combo_besteller")->lineEdit(), QStringLiteral("Max Muster"));
    ersetze(kind<QComboBox>(dlg, "Combo_kommission")->lineEdit(), QStringLiteral("Lager Nord"));
    ersetze(kind<QComboBox>(dlg, "Combo_bemerkung")->lineEdit(), QStringLiteral("Falsch bestellt"));
}

// The remark the clerk adds to an order.
const QString kBemerkung = QStringLiteral("Kotflügel verkratzt angekommen");

// The path of the request that files a credit note, complaint or remark.
QString belegPfad(int art)
{
    return art == KordoVersandVermerk::Gutschrift    ? QStringLiteral("/createauftrag")
           : art == KordoVersandVermerk::Reklamation ? QStringLiteral("/reklamation")
                                                     : QStringLiteral("/belegbemerkung");
}

// The complaint the clerk files about one piece of a line, page by page.
void fuelleReklamation(DlgKordoReklamationsAntrag *dlg)
{
    ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
    auto *weiter = kind<QPushButton>(dlg, "But_weiter");
    QTest::mouseClick(weiter, Qt::LeftButton);
    QTest::mouseClick(weiter, Qt::LeftButton);
    ersetze(kind<QLineEdit>(dlg, "Lineed_reklamationsgrund"), QStringLiteral("quietscht beim Bremsen"));
    while (weiter->isVisible())
        QTest::mouseClick(weiter, Qt::LeftButton);
}

// What the next process finds of the baskets and sends in the settings file.
const QStringList kGruppen{ "Warenkorb",      "WarenkorbSicherung", "WarenkorbBesitzer", "WarenkorbVersand",
                            "Versandvermerk", "EigeneBelege",       "Versandhinweis" };

// One row per failure, named by the road; the columns come from the caller.
template <typename... Mehr>
void ausfallZeilen(const QString &weg, Mehr... mehr)
{
    const QStringList namen{ QStringLiteral("answer lost"), QStringLiteral("answer lost, then refused"),
                             QStringLiteral("server frozen"), QStringLiteral("client killed") };
    for (int ausfall = Verloren; ausfall <= Beendet; ++ausfall)
        ((QTest::newRow(qPrintable(weg + QStringLiteral(", ") + namen.at(ausfall))) << ausfall) << ... << mehr);
}

// The box a failed send leaves never says that the request was not sent, or
// that the connection was refused: it went out.
bool sagtNichtGesendet(const QString &text)
{
    return text.contains(QStringLiteral("nicht gesendet.")) || text.contains(QStringLiteral("abgelehnt"))
           || text.contains(QStringLiteral("nicht erreichbar")) || text.contains(QStringLiteral("verweigert"));
}

// In the order dialog, a delivery for each supplier whose lines it holds:
// picked from the combo's list, or (mitPfeiltasten) walked to with the
// arrow keys, which opens no popup.
void waehleZustellungen(DlgKordoBestellen *dlg, bool mitPfeiltasten = false)
{
    Form form(dlg);
    for (const auto &wahl : { qMakePair(QStringLiteral("Combo_zustellung"), 4),
                              qMakePair(QStringLiteral("Combo_zustellung_501"), 3),
                              qMakePair(QStringLiteral("Combo_zustellung_502"), 3) }) {
        auto *combo = dlg->findChild<QComboBox *>(wahl.first);
        if (!combo || !combo->isEnabled() || combo->findData(wahl.second) < 0)
            continue;
        if (mitPfeiltasten)
            form.blaettere(wahl.first, wahl.second);
        else
            form.waehle(wahl.first, wahl.second);
    }
}

// Plays the order dialog: a delivery for each supplier whose lines it
// holds, and who orders; then "Senden".
void bestelle(DlgKordoBestellen *dlg)
{
    Form form(dlg);
    waehleZustellungen(dlg);
    form.tippeInCombo(QStringLiteral("Combo_besteller"), QStringLiteral("Demo"));
    form.klicke(QStringLiteral("But_senden"));
}

// The article numbers of the basket's lines.
QStringList nummern(const WidKordoArtikelAnfrage *reiter)
{
    QStringList liste;
    for (const KordoVerkaufsPositionsWrapper &position : reiter->getWarenkorb().getPositionen()) {
        if (position->isArtikel())
            liste << position->getArtikel()->getArtikelnummer();
    }
    return liste;
}

// A box's text as the user reads it: no sentence runs on into the next one
// ("…ist unbekannt.Soll…", "…verweigert)Soll…").
bool saetzeGetrennt(const QString &html)
{
    QTextDocument dokument;
    dokument.setHtml(html);
    return !dokument.toPlainText().contains(QRegularExpression(QStringLiteral("[.:!?)][A-ZÄÖÜ]")));
}

// A box's text as the message box shows it: rich text as read, plain
// text as it stands.
QString wieGezeigt(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument dokument;
    dokument.setHtml(text);
    return dokument.toPlainText();
}

// Shows the main window as the user finds it and logs in; false when the
// window never came up.
bool meldeAn(PelmoraKordo &fenster)
{
    fenster.show();
    if (!QTest::qWaitForWindowExposed(&fenster))
        return false;
    fenster.slotAnmelden();
    // Without a window manager nobody activates the window for the user.
    QApplication::setActiveWindow(&fenster);
    return true;
}

} // namespace

class TestVersandRelais : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void auftrag_data();
    void auftrag();
    void gutschrift_data();
    void gutschrift();
    void gutschriftMitMehrMenge_data();
    void gutschriftMitMehrMenge();
    void reklamation_data();
    void reklamation();
    void reklamationsBemerkung_data();
    void reklamationsBemerkung();
    void reklamationErfolgNichtGelesen();
    void bemerkung_data();
    void bemerkung();
    void vermerkDesAnderenKunden_data();
    void vermerkDesAnderenKunden();
    void zweiterVersand_data();
    void zweiterVersand();
    void verwerfenNachUnbekanntemVersand_data();
    void verwerfenNachUnbekanntemVersand();
    void kundenwechsel_data();
    void kundenwechsel();
    void frageNachUnbekanntemVersand_data();
    void frageNachUnbekanntemVersand();
    void gleicheZeilenFrueher();
    void wessenAuftrag_data();
    void wessenAuftrag();
    void ohneAuftragUndOhneKorb();
    void neinNachDemAbsturz();
    void wiederholtesSenden_data();
    void wiederholtesSenden();
    void nachNeuemDemoStand();
    void eingabenNachFehlschlag_data();
    void eingabenNachFehlschlag();
    void empfangenUndUnbekannt_data();
    void empfangenUndUnbekannt();
    void mehrmalsUnbekannt();
    void trotzdemSenden_data();
    void trotzdemSenden();
    void erfolgNichtGelesen_data();
    void erfolgNichtGelesen();
    void spaeterAuftragNachNeustart_data();
    void spaeterAuftragNachNeustart();
    void mehrereSendungen_data();
    void mehrereSendungen();
    void dreiSendungen_data();
    void dreiSendungen();
    void blickVerlassen();
    void fremderVersandAndereMenge();
    void uebernommenTrotzdem_data();
    void uebernommenTrotzdem();
    void belegSpaet_data();
    void belegSpaet();
    void ohneBelegOhneVermerk_data();
    void ohneBelegOhneVermerk();

private:
    // The profile of the customer at the relay, current.
    void setzeKunde(int kunde);
    // Makes the request to the path meet the failure from now on.
    void setzeAusfall(Ausfall ausfall, const QString &pfad);
    // The clerk has read the failure: the server comes back.
    void nachDemAusfall(Ausfall ausfall);
    // The client killed during the wait starts again from what its settings
    // file held then, once the server has filed the request.
    void starteNachKill(const QString &requestKey);
    int gebucht(const QString &requestKey) const { return m_ausgefuehrt.value(requestKey); }
    // Logs in anew after the kill: the one box of the log-in names the send
    // cut off and what the server made of it.
    QString anmeldungNachKill(const QString &requestKey);
    // A delivered line with two pieces (or mindestens) or more open for
    // credit (hoechstens at the most, when above 0), whose number finds
    // only it.
    PelmoraPosition findeZeile(int mindestens = 2, int hoechstens = 0);
    // The credit notes the demo filed today, as its database holds them,
    // oldest first: per credit note order number, orderer, commission, the
    // remark of its return's order and its lines, "RG-17|Max Muster|Lager
    // Nord|Falsch bestellt|OC 98: 1 Stück". Each has its return's order.
    QStringList gutschriftenInDerDemo();
    // The orders the demo filed today for the customer, oldest first, as its
    // database holds them: order number, orderer, remarks, the delivery
    // charges with their net amount, the tour and the delivery address's
    // street, "BN-S2|Max Muster|Bitte klingeln|Tour: 0,00|Tour Nord|Nebenweg 7".
    QStringList auftraegeInDerDemo(int kunde = 4711);
    // "Gutschrift G-5134 zum Auftrag RK-5133": the credit note the demo
    // filed today for 4711, with the order it was recorded in.
    QString gutschriftInDerDemo();
    // Every document the demo filed today for the customer, by id; fehler
    // when its database could not be read.
    QMap<int, PelmoraBelegWrapper> belegeInDerDemo(QString *fehler, int kunde = 4711);
    // Searches the line in a returns or complaints tab.
    static void suche(QWidget *tab, const PelmoraPosition &zeile);
    // Plays the clerk in a filled dialog that sends: "Senden" meets the
    // failure, danach() looks at what the dialog kept, the server comes
    // back, and then "Senden" once more, or "Abbrechen" for a client that
    // was killed. offen: the dialog stayed after the failure.
    void sendeMitAusfall(QDialog *dlg, Ausfall ausfall, const QString &pfad, const QString &requestKey, bool *offen,
                         const std::function<void()> &danach);
    // The first box after the failure says that the outcome is unknown
    // (folge), and nothing before it that the request was not sent.
    static void pruefeUnbekannt(const Boxen &boxen, const QString &folge);
    // The log-in after the kill names the send cut off with the reason and
    // what the server made of it (befund, and what nachher gives once the
    // server filed it).
    void pruefeAnmeldungNachKill(const QString &requestKey, const QStringList &befund,
                                 const std::function<QStringList()> &nachher = {});
    // Fills the basket tab with two of each of these articles.
    void fuelle(WidKordoArtikelAnfrage *reiter, const QStringList &artikel);
    // "Senden" on the basket tab, the order dialog played; false when it
    // never came.
    static bool sende(WidKordoArtikelAnfrage *reiter,
                      const std::function<void(DlgKordoBestellen *)> &spiel = bestelle);
    // The numbers of 4711's orders the server holds, oldest first.
    QStringList auftraegeAufDemServer(int kunde = 4711) const;
    // An order of these articles that another workplace of 4711 sends
    // straight to the server; its number.
    QString auftragVonAnderswo(const QStringList &artikel);
    // The basket's send meets a frozen server: the clerk stops waiting, or
    // (getoetet) the client is killed as the request arrives; then the
    // server is killed while frozen and never files it.
    // spaeter: the request stays held instead, until the relay lets it go.
    void sendeInDenTod(WidKordoArtikelAnfrage *reiter, bool getoetet,
                       const std::function<void(DlgKordoBestellen *)> &spiel = bestelle, bool spaeter = false);
    // The basket's send is filed and its answer lost; auftrag gets the
    // order the server made (4711 has no other).
    void sendeOhneAntwort(WidKordoArtikelAnfrage *reiter, QString *auftrag);
    // The roads of wessenAuftrag on which one send of "Erst" meets its end:
    // killed after the answer, taken over by another customer, its first
    // wait left.
    // zeilen: the lines of every basket at the end.
    void wessenAuftragEinesSendens(int weg, int zeilen);
    // The rows of ohneBelegOhneVermerk: a basket of the customer sent from
    // its tab, and a credit note, complaint or remark (art) sent from its
    // dialog, each ending as ende says.
    void auftragOhneBeleg(int kunde, int ende);
    void belegOhneErfassung(int art, int ende);
    // The clerk's road to the dialog that sends a credit note, complaint or
    // remark (art): a delivered line with two pieces or more open, searched
    // in "Rückgaben" and one piece of it returned with kGutschriftsFelder,
    // or searched in "Reklamationen" and one piece complained about
    // (fuelleReklamation); or 4711's first order in "Wartezustand" with
    // kBemerkung typed into "Fotos und Bemerkung". Then spiel plays on in
    // the dialog, which is not to stay open. zeile or auftrag: what it was
    // about, as the server listed it before.
    void imBelegDialog(int art, const std::function<void(QDialog *)> &spiel, PelmoraPosition *zeile,
                       PelmoraAuftrag *auftrag);

    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
    std::unique_ptr<TestRelais> m_relais;
    // What the demo carried out, by request kind.
    QHash<QString, int> m_ausgefuehrt;
    KordoSitzung::Vorgaben m_vorgaben;
    int m_lauf = 0;
    // The clerk in front of the wait window of a frozen server.
    std::unique_ptr<WartenStopp> m_stopp;
    // The settings file as a kill left it.
    WarenkorbTest::Dateistand m_getoetet;
    // Not empty: the server refuses every request of m_abweisungKey (an
    // order, unless another is named) with this message; of orders only
    // those for the supplier m_abweisungLieferant when that is 0 or more.
    QString m_abweisung;
    QString m_abweisungKey;
    int m_abweisungLieferant = -1;
    // Not 0: the next answer to a request of m_verdorbenKey, once the server
    // has filed it, comes back so spoilt (an Antwortschaden).
    int m_verdorben = 0;
    QString m_verdorbenKey;
    bool m_getoetetGelesen = false;
};

void TestVersandRelais::initTestCase()
{
    initProgramm();
    QVERIFY(m_ordner.isValid());
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    // Both demo customers have a profile: the profile dialog at the log-in
    // is left with the current one.
    m_vorgaben.profilDialog = [](QWidget *) { return true; };
    m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &empfang) {
        if (!m_abweisung.isEmpty() && empfang.requestKey == m_abweisungKey
            && (m_abweisungLieferant < 0
                || empfang.inhalt.documentElement().attribute(QStringLiteral("multiplexerlieferantid")).toInt()
                       == m_abweisungLieferant))
            return TestPelmoraServer::Antwort::mitFehlermeldung(m_abweisung);
        // The main window shows no advertising page: web pages need a screen
        // these tests do not have.
        const TestPelmoraServer::Antwort antwort = beantworteMitDemo(*m_demo, empfang, [](const QString &inhalt) {
            QString ohne = inhalt;
            ohne.remove(QRegularExpression(QStringLiteral("<werbetext[^>]*>[^<]*</werbetext>")));
            return ohne;
        });
        if (!antwort.fehlermeldung.isEmpty())
            return antwort;
        ++m_ausgefuehrt[empfang.requestKey];
        if (m_verdorben == 0 || empfang.requestKey != m_verdorbenKey)
            return antwort;
        TestPelmoraServer::Antwort verdorben = antwort;
        switch (std::exchange(m_verdorben, 0)) {
        case Fehlerstatus:
            verdorben.status = 504;
            break;
        case UhrFalsch:
            verdorben.zeitVersatz = 3600;
            break;
        case Abgerissen: {
            const QByteArray ganz = TestPelmoraServer::antwortNachricht(empfang, antwort);
            verdorben.gzip = false;
            verdorben.rohBody = ganz.left(ganz.size() / 2);
            verdorben.headers = { { "Content-Length", QByteArray::number(ganz.size()) }, { "Connection", "close" } };
            break;
        }
        case Fremd:
            verdorben.gzip = false;
            verdorben.rohBody = "<html><body>Der Inhalt wurde von der Sicherheitsrichtlinie blockiert.</body></html>";
            break;
        default:
            verdorben.inhaltXml.clear();
            break;
        }
        return verdorben;
    });
    QVERIFY(m_server.start());
}

void TestVersandRelais::init()
{
    TzClock::setJetzt(kJetzt);
    setConfig();
    BestellTest::vergissEingaben();
    // Each case on a demo and a relay of its own.
    m_demo = std::make_unique<DemoBestellServer>(m_ordner.filePath(QStringLiteral("demo%1.db").arg(++m_lauf)));
    QString fehler;
    QVERIFY2(m_demo->oeffne(&fehler), qPrintable(fehler));
    m_relais = std::make_unique<TestRelais>();
    QVERIFY(m_relais->start(m_server.port()));
    setzeKunde(4711);
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    KordoSettings::instance()->setLetzterDruckertyp(KordoBelegAusgabe::NichtDrucken);
    m_ausgefuehrt.clear();
    m_getoetet.clear();
    m_getoetetGelesen = false;
    m_abweisung.clear();
    m_abweisungKey = QStringLiteral("createauftrag");
    m_abweisungLieferant = -1;
    m_verdorben = 0;
    WarenkorbTest::setzeStand({}, kGruppen, { QStringLiteral("WarenkorbVersand") });
    TzWarten::setAnzeigeVerzoegerung(60000);
}

void TestVersandRelais::cleanup()
{
    m_stopp.reset();
    m_relais.reset();
    m_demo.reset();
    TzWarten::setAnzeigeVerzoegerung(1000);
    TzClock::reset();
}

void TestVersandRelais::setzeKunde(int kunde)
{
    KordoSettings *settings = KordoSettings::instance();
    settings->removeAlleProfile();
    QString fehler;
    QVERIFY2(settings->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"), m_relais->serverText(), false,
                                 &fehler),
             qPrintable(fehler));
    QVERIFY2(settings->setProfil(QStringLiteral("Demo Werkstatt Nord"), 4713, QStringLiteral("demo"),
                                 m_relais->serverText(), false, &fehler),
             qPrintable(fehler));
    settings->setAktuellesProfil(kunde == 4713 ? QStringLiteral("Demo Werkstatt Nord") : QStringLiteral("Demo"));
}

void TestVersandRelais::setzeAusfall(Ausfall ausfall, const QString &pfad)
{
    switch (ausfall) {
    case Verloren:
        m_relais->setVerhalten(pfad, { TestRelais::AntwortVerwerfen });
        break;
    case Abgewiesen:
        m_relais->setVerhalten(pfad, { TestRelais::AntwortVerwerfenUndAbweisen });
        break;
    case Eingefroren:
    case Beendet:
        m_relais->setVerhalten(pfad, { TestRelais::Anhalten });
        if (ausfall == Beendet) {
            // The client is killed the moment its request has reached the
            // frozen server: what the file holds now is what the next start
            // finds.
            connect(m_relais.get(), &TestRelais::anfrageGesehen, this,
                    [this, pfad](const TestRelais::Anfrage &anfrage) {
                        if (anfrage.pfad != pfad || m_getoetetGelesen)
                            return;
                        m_getoetet = WarenkorbTest::leseDatei(kGruppen);
                        m_getoetetGelesen = true;
                    });
        }
        m_stopp = std::make_unique<WartenStopp>(m_relais.get(), pfad);
        break;
    }
}

void TestVersandRelais::nachDemAusfall(Ausfall ausfall)
{
    m_stopp.reset();
    if (ausfall == Abgewiesen) {
        QVERIFY(m_relais->isAbweisend());
        QVERIFY(m_relais->nimmAn());
    }
    if (ausfall == Eingefroren)
        m_relais->gibFrei();
}

void TestVersandRelais::starteNachKill(const QString &requestKey)
{
    QVERIFY(m_getoetetGelesen);
    // While the client lay dead, the server ran again and filed it.
    m_relais->gibFrei();
    QTRY_COMPARE(gebucht(requestKey), 1);
    WarenkorbTest::setzeStand(m_getoetet, kGruppen, { QStringLiteral("WarenkorbVersand") });
}

QString TestVersandRelais::anmeldungNachKill(const QString &requestKey)
{
    starteNachKill(requestKey);
    Boxen boxen;
    PelmoraKordo fenster(m_vorgaben);
    if (!meldeAn(fenster))
        return QString();
    if (!boxen.gezeigt.isEmpty())
        WidgetEingabe::bildVonBox(boxen.gezeigt.first(), QStringLiteral("relais_anmeldung_") + requestKey);
    return boxen.texte().join(QStringLiteral("\n---\n"));
}

PelmoraPosition TestVersandRelais::findeZeile(int mindestens, int hoechstens)
{
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    for (const PelmoraPosition &zeile : request.getPositionsListe(QString()).getPositionen()) {
        if (zeile.getOffeneGutschriftsmenge() < Menge(double(mindestens))
            || (hoechstens > 0 && zeile.getOffeneGutschriftsmenge() > Menge(double(hoechstens)))
            || !zeile.getOffeneGutschriftsmenge().isStueck())
            continue;
        if (request.getPositionsListe(zeile.getArtikelnummer()).getPositionen().size() == 1)
            return zeile;
    }
    return PelmoraPosition();
}

QMap<int, PelmoraBelegWrapper> TestVersandRelais::belegeInDerDemo(QString *fehler, int kunde)
{
    QMap<int, PelmoraBelegWrapper> belege;
    const QString name = QStringLiteral("belegeInDerDemo");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_ordner.filePath(QStringLiteral("demo%1.db").arg(m_lauf)));
        QSqlQuery q(db);
        if (db.open()) {
            q.prepare(QStringLiteral("SELECT id, xml FROM beleg WHERE kunde = ? AND datum = ? ORDER BY id"));
            q.addBindValue(kunde);
            q.addBindValue(kJetzt.date().toString(Qt::ISODate));
        }
        if (!db.isOpen() || !q.exec()) {
            *fehler = db.isOpen() ? q.lastError().text() : db.lastError().text();
        } else {
            while (q.next()) {
                QDomDocument xml;
                xml.setContent(QStringLiteral("<belegliste>") + q.value(1).toString()
                               + QStringLiteral("</belegliste>"));
                PelmoraBelegListe liste;
                liste.fromXml(xml.documentElement(), 0, PelmoraContent::getProtokollVersion());
                if (liste.getAnzahl() != 1) {
                    *fehler = QStringLiteral("unreadable document %1").arg(q.value(0).toInt());
                    break;
                }
                belege.insert(q.value(0).toInt(), liste.getBelege().constFirst());
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return belege;
}

QString TestVersandRelais::gutschriftInDerDemo()
{
    QString fehler;
    QString gutschrift;
    QString auftrag;
    for (const PelmoraBelegWrapper &beleg : belegeInDerDemo(&fehler)) {
        if (beleg->getBelegnummer().startsWith(QLatin1String("G-")))
            gutschrift = beleg->getBelegnummer();
        if (beleg->getBelegnummer().startsWith(QLatin1String("RK-")))
            auftrag = beleg->getBelegnummer();
    }
    if (!fehler.isEmpty() || gutschrift.isEmpty())
        return QStringLiteral("<no credit note: %1>").arg(fehler);
    return QStringLiteral("Gutschrift %1 zum Auftrag %2").arg(gutschrift, auftrag);
}

QStringList TestVersandRelais::gutschriftenInDerDemo()
{
    QString fehler;
    const QMap<int, PelmoraBelegWrapper> belege = belegeInDerDemo(&fehler);
    if (!fehler.isEmpty())
        return { fehler };
    QStringList gutschriften;
    for (auto it = belege.cbegin(); it != belege.cend(); ++it) {
        const PelmoraBelegWrapper gutschrift = it.value();
        if (!gutschrift->getBelegnummer().startsWith(QLatin1String("G-")))
            continue;
        // The demo numbers the return's order just before its credit note.
        const PelmoraBelegWrapper rueckgabe = belege.value(it.key() - 1);
        if (rueckgabe.isNull() || !rueckgabe->getBelegnummer().startsWith(QLatin1String("RK-"))) {
            gutschriften << gutschrift->getBelegnummer() + QStringLiteral(" without its return's order");
            continue;
        }
        QStringList bemerkungen;
        for (int i = 0; i < rueckgabe->getBemerkungAnzahl(); ++i)
            bemerkungen << rueckgabe->getBemerkungText(i);
        QStringList zeilen;
        for (const PelmoraPosition &zeile : gutschrift->getPositionen(0))
            zeilen << zeile.getArtikelnummer() + QStringLiteral(": ") + zeile.getMenge().toString(Menge::Name);
        gutschriften << QStringList{ gutschrift->getBestellnummer(), gutschrift->getBestellername(),
                                     gutschrift->getKommission(), bemerkungen.join(QLatin1Char(';')),
                                     zeilen.join(QLatin1Char(';')) }
                            .join(QLatin1Char('|'));
    }
    return gutschriften;
}

QStringList TestVersandRelais::auftraegeInDerDemo(int kunde)
{
    QString fehler;
    const QMap<int, PelmoraBelegWrapper> belege = belegeInDerDemo(&fehler, kunde);
    if (!fehler.isEmpty())
        return { fehler };
    QStringList auftraege;
    for (const PelmoraBelegWrapper &beleg : belege) {
        if (!beleg->getBelegnummer().startsWith(QLatin1String("A-")))
            continue;
        QStringList bemerkungen;
        for (int i = 0; i < beleg->getBemerkungAnzahl(); ++i)
            bemerkungen << beleg->getBemerkungText(i);
        QStringList kosten;
        for (const PelmoraPosition &zeile : beleg->getPositionen(0)) {
            if (zeile.getTyp() == 8)
                kosten << zeile.getBeschreibung() + QStringLiteral(": ")
                              + zeile.getPositionspreisNetto().toString(",", 2);
        }
        const PelmoraAuftrag *auftrag = beleg.auftrag();
        auftraege << QStringList{ beleg->getBestellnummer(), beleg->getBestellername(),
                                  bemerkungen.join(QLatin1Char(';')), kosten.join(QLatin1Char(';')),
                                  beleg->getTour().section(QLatin1Char(' '), 0, 1),
                                  auftrag ? auftrag->getLieferadresse(false).getStrasse() : QString() }
                         .join(QLatin1Char('|'));
    }
    return auftraege;
}

void TestVersandRelais::suche(QWidget *tab, const PelmoraPosition &zeile)
{
    auto *suchfeld = kind<QLineEdit>(tab, "Lineed_artikelnummer");
    ersetze(suchfeld, zeile.getArtikelnummer());
    QTest::keyClick(suchfeld, Qt::Key_Return);
}

void TestVersandRelais::sendeMitAusfall(QDialog *dlg, Ausfall ausfall, const QString &pfad,
                                        const QString &requestKey, bool *offen, const std::function<void()> &danach)
{
    setzeAusfall(ausfall, pfad);
    QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    *offen = dlg->isVisible();
    danach();
    nachDemAusfall(ausfall);
    if (ausfall == Beendet) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
        return;
    }
    QTRY_COMPARE(gebucht(requestKey), 1);
    QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
}

void TestVersandRelais::pruefeUnbekannt(const Boxen &boxen, const QString &folge)
{
    const QString fehler = boxen.texte().value(0);
    // It may have arrived: a warning, not an error.
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Warnung);
    QVERIFY2(fehler.contains(folge), qPrintable(fehler));
    QVERIFY2(!sagtNichtGesendet(fehler.section(folge, 0, 0)), qPrintable(fehler));
}

void TestVersandRelais::pruefeAnmeldungNachKill(const QString &requestKey, const QStringList &befund,
                                                const std::function<QStringList()> &nachher)
{
    const QString hinweis = anmeldungNachKill(requestKey);
    const QStringList teile =
        QStringList{ QStringLiteral("Bei folgenden Gutschriften, Reklamationen und Bemerkungen wurde das Senden "
                                    "unterbrochen:"),
                     QStringLiteral("Grund: Pelmora kordo wurde während des Sendens beendet.") }
        + befund + (nachher ? nachher() : QStringList());
    for (const QString &teil : teile)
        QVERIFY2(hinweis.contains(teil), qPrintable(hinweis + QStringLiteral("\nmissing: ") + teil));
}

void TestVersandRelais::fuelle(WidKordoArtikelAnfrage *reiter, const QStringList &artikel)
{
    const int vorher = nummern(reiter).size();
    for (const QString &nummer : artikel) {
        const DemoArtikel *gefunden = m_demo->getSortiment().findeNummer(nummer);
        QVERIFY(gefunden);
        reiter->anfrageArtikelId(gefunden->id, Menge(2.0), 0, 0);
    }
    QTRY_COMPARE(nummern(reiter).size(), vorher + artikel.size());
}

bool TestVersandRelais::sende(WidKordoArtikelAnfrage *reiter, const std::function<void(DlgKordoBestellen *)> &spiel)
{
    bool bestellt = false;
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(reiter, spiel, &bestellt);
    QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    return QTest::qWaitFor([&bestellt]() { return bestellt; });
}

QStringList TestVersandRelais::auftraegeAufDemServer(int kunde) const
{
    PelmoraClientSettings::Profil direkt = KordoSettings::instance()->getAktuellesProfil();
    direkt.server = m_server.serverText();
    direkt.kundennummer = kunde;
    PelmoraClientRequest blick(direkt, ClientKordo);
    QList<PelmoraAuftrag> auftraege = blick.getWartezustandBelege(0, Datum()).getAuftraege();
    std::sort(auftraege.begin(), auftraege.end(),
              [](const PelmoraAuftrag &a, const PelmoraAuftrag &b) { return a.getId() < b.getId(); });
    QStringList belege;
    for (const PelmoraAuftrag &auftrag : qAsConst(auftraege)) {
        if (auftrag.getBestellername() == QLatin1String("Demo"))
            belege << auftrag.getBelegnummer();
    }
    return belege;
}

QString TestVersandRelais::auftragVonAnderswo(const QStringList &artikel)
{
    PelmoraClientSettings::Profil direkt = KordoSettings::instance()->getAktuellesProfil();
    direkt.server = m_server.serverText();
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    anfrage.setBestellername(QStringLiteral("Demo"));
    int nummer = 0;
    for (const QString &artikelnummer : artikel) {
        const DemoArtikel *gefunden = m_demo->getSortiment().findeNummer(artikelnummer);
        if (!gefunden)
            return QString();
        anfrage.addArtikelPosition(++nummer, gefunden->id, Menge(2.0), artikelnummer, QString(), QString(), {});
    }
    PelmoraClientRequest request(direkt, ClientKordo);
    const PelmoraAuftrag auftrag = request.createAuftrag(anfrage);
    return auftrag.getBelegnummer();
}

void TestVersandRelais::sendeInDenTod(WidKordoArtikelAnfrage *reiter, bool getoetet,
                                      const std::function<void(DlgKordoBestellen *)> &spiel, bool spaeter)
{
    const QString pfad = QStringLiteral("/createauftrag");
    Boxen boxen;
    setzeAusfall(getoetet ? Beendet : Eingefroren, pfad);
    QVERIFY(sende(reiter, spiel));
    QTRY_VERIFY(!boxen.gezeigt.isEmpty());
    QVERIFY2(boxen.texte().last().contains(QStringLiteral("ist unbekannt")), qPrintable(boxen.texte().last()));
    m_stopp.reset();
    if (!spaeter)
        m_relais->verwirfAngehaltene();
}

void TestVersandRelais::sendeOhneAntwort(WidKordoArtikelAnfrage *reiter, QString *auftrag)
{
    Boxen boxen;
    setzeAusfall(Verloren, QStringLiteral("/createauftrag"));
    QVERIFY(sende(reiter));
    QTRY_VERIFY(!boxen.gezeigt.isEmpty());
    QTRY_COMPARE(gebucht(QStringLiteral("createauftrag")), 1);
    *auftrag = auftraegeAufDemServer().value(0);
    QVERIFY(!auftrag->isEmpty());
}

void TestVersandRelais::auftrag_data()
{
    QTest::addColumn<int>("ausfall");
    QTest::addColumn<bool>("multiplexer");
    ausfallZeilen(QStringLiteral("order"), false);
    ausfallZeilen(QStringLiteral("order of three suppliers"), true);
}

// The basket sent from its tab in the main window: one order of the own
// branch, or, for the multiplexer customer, one order per supplier (the own
// branch, "Autoteile Nord", "Teileprofi Süd"). The first request meets the
// failure; the orders after it wait in the basket. Sent again, the clerk sees
// the order the server holds: nothing goes twice, the rest goes once.
void TestVersandRelais::auftrag()
{
    QFETCH(int, ausfall);
    QFETCH(bool, multiplexer);
    setzeKunde(multiplexer ? 4713 : 4711);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    // The lines: article number, supplier.
    const QList<QPair<QString, int>> zeilen =
        multiplexer ? QList<QPair<QString, int>>{ { "OC90", 0 }, { "C30005", 501 }, { "W712/75", 502 } }
                    : QList<QPair<QString, int>>{ { "OC90", 0 }, { "C30005", 0 } };
    QString gefundenerAuftrag;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.getWarenkorbReiter().first();
        for (const auto &zeile : zeilen) {
            const DemoArtikel *artikel = m_demo->getSortiment().findeNummer(zeile.first);
            QVERIFY(artikel);
            reiter->anfrageArtikelId(artikel->id, Menge(2.0), 0, zeile.second);
        }
        QTRY_COMPARE(nummern(reiter).size(), zeilen.size());

        // The first order meets the failure.
        Boxen boxen;
        setzeAusfall(Ausfall(ausfall), pfad);
        bool bestellt = false;
        BestellTest::imNaechstenDialog<DlgKordoBestellen>(reiter, bestelle, &bestellt);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QTRY_VERIFY2(bestellt, qPrintable(boxen.texte().join("\n---\n")));
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        WidgetEingabe::bildVonBox(boxen.gezeigt.last(), QStringLiteral("relais_auftrag_unbekannt"));
        const QString text = boxen.texte().last();
        QVERIFY2(text.contains(QStringLiteral("Ob für folgende Lieferanten ein Auftrag angelegt wurde, ist "
                                              "unbekannt.")),
                 qPrintable(text));
        QVERIFY2(!sagtNichtGesendet(text.section(QStringLiteral("unbekannt"), 0, 0)), qPrintable(text));
        // Out once; filed once, or (frozen) not yet.
        QCOMPARE(m_relais->anzahl(pfad), 1);
        QCOMPARE(gebucht(key), ausfall == Verloren || ausfall == Abgewiesen ? 1 : 0);
        // Its lines stay, with the record of the send of unknown outcome.
        QCOMPARE(nummern(reiter).size(), zeilen.size());
        QCOMPARE(reiter->getVersandVermerke().size(), 1);
        QVERIFY(KordoVersandVermerk::get(reiter->getVersandVermerke().first()).isUnbekannt());
        nachDemAusfall(Ausfall(ausfall));
        QTRY_COMPARE(gebucht(key), ausfall == Beendet ? 0 : 1);

        if (ausfall != Beendet) {
            // Sent again: the clerk sees the order the server holds. The own
            // branch's is the one: "Nicht senden" sends nothing, while the
            // suppliers' lines, not sent yet, go once.
            Boxen frage;
            frage.antworten = { multiplexer ? 0 : 1 };
            bool nochmal = false;
            BestellTest::imNaechstenDialog<DlgKordoBestellen>(reiter, bestelle, &nochmal);
            QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            QTRY_VERIFY(!frage.gezeigt.isEmpty());
            const QString hinweis = frage.texte().first();
            const QRegularExpressionMatch treffer =
                QRegularExpression(QStringLiteral("Im Wartezustand steht der Auftrag (A-[0-9]+) ")).match(hinweis);
            QVERIFY2(treffer.hasMatch(), qPrintable(hinweis));
            gefundenerAuftrag = treffer.captured(1);
            if (multiplexer) {
                QTRY_VERIFY(nochmal);
                QTRY_VERIFY(frage.gezeigt.size() > 1);
                QVERIFY2(frage.texte().last().contains(QStringLiteral("erfolgreich versendet")),
                         qPrintable(frage.texte().last()));
                QTRY_VERIFY(nummern(reiter).isEmpty());
            } else {
                QVERIFY(!nochmal);
                QCOMPARE(nummern(reiter).size(), zeilen.size());
            }
        }
    }

    if (ausfall == Beendet) {
        // The next start names the send cut off, with the order the server
        // made of it; its lines leave the stored basket. The suppliers'
        // lines are offered again and go once.
        starteNachKill(key);
        Boxen boxen;
        boxen.antworten = { 0, 0 };
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        QVERIFY(!boxen.gezeigt.isEmpty());
        const QString hinweis = boxen.texte().first();
        QVERIFY2(hinweis.contains(QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber "
                                                 "erhalten.")),
                 qPrintable(hinweis));
        QVERIFY2(hinweis.contains(QStringLiteral("Grund: Pelmora kordo wurde während des Sendens beendet.")),
                 qPrintable(hinweis));
        const QRegularExpressionMatch treffer =
            QRegularExpression(QStringLiteral("Im Wartezustand steht der Auftrag (A-[0-9]+) ")).match(hinweis);
        QVERIFY2(treffer.hasMatch(), qPrintable(hinweis));
        gefundenerAuftrag = treffer.captured(1);
        W *reiter = fenster.getWarenkorbReiter().first();
        if (multiplexer) {
            QTRY_COMPARE(nummern(reiter), (QStringList{ "C30005", "W712/75" }));
            bool bestellt = false;
            BestellTest::imNaechstenDialog<DlgKordoBestellen>(reiter, bestelle, &bestellt);
            QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            QTRY_VERIFY(bestellt);
            QTRY_VERIFY(nummern(reiter).isEmpty());
        } else {
            QVERIFY(nummern(reiter).isEmpty());
        }
    }

    // On the server: one order per supplier, the first one the clerk was shown.
    PelmoraClientSettings::Profil direkt = KordoSettings::instance()->getAktuellesProfil();
    direkt.server = m_server.serverText();
    PelmoraClientRequest blick(direkt, ClientKordo);
    QStringList lieferanten;
    QStringList belege;
    for (const PelmoraAuftrag &auftrag : blick.getWartezustandBelege(0, Datum()).getAuftraege()) {
        if (auftrag.getBestellername() != QLatin1String("Demo"))
            continue;
        lieferanten << QString::number(auftrag.getMultiplexerLieferantId());
        belege << auftrag.getBelegnummer();
    }
    lieferanten.sort();
    QCOMPARE(lieferanten, multiplexer ? (QStringList{ "0", "501", "502" }) : QStringList{ "0" });
    QVERIFY2(belege.contains(gefundenerAuftrag), qPrintable(belege.join(' ') + " / " + gefundenerAuftrag));
    QCOMPARE(gebucht(key), multiplexer ? 3 : 1);
    QCOMPARE(m_relais->anzahl(pfad), multiplexer ? 3 : 1);
}

void TestVersandRelais::gutschrift_data()
{
    QTest::addColumn<int>("ausfall");
    ausfallZeilen(QStringLiteral("credit note"));
}

// One piece of a delivered line returned from "Rückgaben": the dialog keeps
// what was entered, and "Senden" once more looks on the server, which holds
// the credit note, and sends nothing. After a kill the log-in names it, and
// a new dialog on the line sends nothing either.
void TestVersandRelais::gutschrift()
{
    QFETCH(int, ausfall);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    const QString bereits = QStringLiteral("Die Gutschrift ist beim Lieferanten bereits erfasst");
    const auto zweiterVersuch = [](DlgKordoGutschrift *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    };
    {
        WidKordoRueckgaben tab;
        QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
        suche(&tab, zeile);
        auto *tabelle = kind<KordoPositionsTable>(&tab, "Tab_positionen");
        QTRY_COMPARE(tabelle->rowCount(), 1);

        Boxen boxen;
        QString menge;
        bool offen = false;
        const auto versuch = imDialog<DlgKordoGutschrift>([&](DlgKordoGutschrift *dlg) {
            ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
            fuelleGutschrift(dlg);
            sendeMitAusfall(dlg, Ausfall(ausfall), pfad, key, &offen,
                            [&]() { menge = kind<QLineEdit>(dlg, "Lineed_menge")->text(); });
        });
        QTest::keyClick(tabelle, Qt::Key_F12);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY(!versuch->offenGelassen());
        // Unknown, never "not sent"; the dialog kept what was entered.
        QVERIFY(offen);
        QCOMPARE(menge, QStringLiteral("1"));
        pruefeUnbekannt(boxen, QStringLiteral("Ob die Gutschrift erfasst wurde, ist unbekannt"));
        if (ausfall != Beendet) {
            QCOMPARE(boxen.gezeigt.size(), 2);
            QVERIFY2(boxen.texte().last().startsWith(bereits), qPrintable(boxen.texte().last()));
            // By the numbers under which the clerk finds it.
            QVERIFY2(boxen.texte().last().contains(
                         QStringLiteral("steht unter \"Rechnungen\" als %1.").arg(gutschriftInDerDemo())),
                     qPrintable(boxen.texte().last()));
            // The line had more open than the piece credited: the rest
            // stays listed, with what the server has open now.
            QCOMPARE(tabelle->rowCount(), 1);
            QCOMPARE(tabelle->getMenge(0, KordoPositionsTable::SpOffeneMenge),
                     zeile.getOffeneGutschriftsmenge() - Menge(1.0));
        }
    }
    if (ausfall == Beendet) {
        // Named by its numbers, as the server filed it.
        pruefeAnmeldungNachKill(key, { QStringLiteral("Die Gutschrift ist beim Lieferanten erfasst:") }, [this]() {
            return QStringList{
                QStringLiteral("Sie steht unter &quot;Rechnungen&quot; als %1.").arg(gutschriftInDerDemo())
            };
        });
        WidKordoRueckgaben tab;
        QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
        suche(&tab, zeile);
        auto *tabelle = kind<KordoPositionsTable>(&tab, "Tab_positionen");
        QTRY_COMPARE(tabelle->rowCount(), 1);
        Boxen boxen;
        const auto versuch = imDialog<DlgKordoGutschrift>(zweiterVersuch);
        QTest::keyClick(tabelle, Qt::Key_F12);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY2(boxen.texte().value(0).startsWith(bereits), qPrintable(boxen.texte().join('\n')));
        QVERIFY2(boxen.texte().value(0).contains(gutschriftInDerDemo()), qPrintable(boxen.texte().join('\n')));
    }
    // Filed once, sent once, with every field the clerk typed.
    QCOMPARE(gebucht(key), 1);
    QCOMPARE(m_relais->anzahl(pfad), 1);
    QCOMPARE(gutschriftenInDerDemo(), QStringList{ kGutschriftsFelder + zeile.getArtikelnummer() + ": 1 Stück" });
}

void TestVersandRelais::gutschriftMitMehrMenge_data()
{
    QTest::addColumn<int>("ausfall");
    QTest::addColumn<int>("erste");
    QTest::addColumn<int>("zweite");
    // Commission and remark changed before the second "Senden".
    QTest::addColumn<bool>("felder");
    // The line has exactly this much open for credit (0: at least the
    // larger of the two quantities).
    QTest::addColumn<int>("genau");
    for (const auto &mengen : { qMakePair(1, 2), qMakePair(2, 3) }) {
        const QString weg = QStringLiteral("%1 raised to %2").arg(mengen.first).arg(mengen.second);
        for (int ausfall = Verloren; ausfall < Beendet; ++ausfall) {
            const QStringList namen{ QStringLiteral("answer lost"), QStringLiteral("answer lost, then refused"),
                                     QStringLiteral("server frozen") };
            QTest::newRow(qPrintable(weg + QStringLiteral(", ") + namen.at(ausfall)))
                << ausfall << mengen.first << mengen.second << false << 0;
        }
    }
    // Less than the server credited: the clerk reads what was credited and
    // that it is more than asked now; what the server still has open stays
    // listed.
    QTest::newRow("2 lowered to 1, nothing left open, answer lost") << int(Verloren) << 2 << 1 << false << 2;
    QTest::newRow("2 lowered to 1, a piece still open, answer lost") << int(Verloren) << 2 << 1 << false << 3;
    // The recorded credit note keeps its fields: the clerk reads which of
    // the new ones it does not hold; the rest goes with the new ones.
    QTest::newRow("2 lowered to 1, commission and remark changed, answer lost")
        << int(Verloren) << 2 << 1 << true << 0;
    QTest::newRow("1 raised to 2, commission and remark changed, answer lost") << int(Verloren) << 1 << 2 << true << 0;
}

// The credit note's answer is lost after the server filed it; the clerk
// raises the quantity in the same dialog and sends again. The server's
// credit note is not sent twice, and the clerk reads what it holds and
// that the rest stays in "Rückgaben", where it goes on a credit note of its
// own with the fields typed: together what the clerk asked, nothing twice.
// Lowered instead, nothing is left, and the clerk reads what was credited.
void TestVersandRelais::gutschriftMitMehrMenge()
{
    QFETCH(int, ausfall);
    QFETCH(int, erste);
    QFETCH(int, zweite);
    QFETCH(bool, felder);
    QFETCH(int, genau);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    const PelmoraPosition zeile = genau > 0 ? findeZeile(genau, genau) : findeZeile(qMax(erste, zweite));
    QVERIFY(zeile.hasId());
    const Menge offen = zeile.getOffeneGutschriftsmenge();
    const QString artikel = zeile.getArtikelnummer() + QStringLiteral(" von ") + zeile.getHersteller();
    const auto stueck = [](int anzahl) { return Menge(double(anzahl)).toString(Menge::Name); };

    WidKordoRueckgaben tab;
    QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
    suche(&tab, zeile);
    auto *tabelle = kind<KordoPositionsTable>(&tab, "Tab_positionen");
    QTRY_COMPARE(tabelle->rowCount(), 1);

    Boxen boxen;
    bool offenGeblieben = false;
    const auto versuch = imDialog<DlgKordoGutschrift>([&](DlgKordoGutschrift *dlg) {
        ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QString::number(erste));
        fuelleGutschrift(dlg);
        sendeMitAusfall(dlg, Ausfall(ausfall), pfad, key, &offenGeblieben, [&]() {
            ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QString::number(zweite));
            if (felder) {
                ersetze(kind<QComboBox>(dlg, "Combo_kommission")->lineEdit(), QStringLiteral("Lager Ost"));
                ersetze(kind<QComboBox>(dlg, "Combo_bemerkung")->lineEdit(), QStringLiteral("Doch passend"));
            }
        });
    });
    QTest::keyClick(tabelle, Qt::Key_F12);
    QTRY_VERIFY(versuch->gespielt());
    QVERIFY(!versuch->offenGelassen());
    QVERIFY(offenGeblieben);
    pruefeUnbekannt(boxen, QStringLiteral("Ob die Gutschrift erfasst wurde, ist unbekannt"));
    QCOMPARE(boxen.gezeigt.size(), 2);
    const QString bericht = boxen.texte().last();
    WidgetEingabe::bildVonBox(boxen.gezeigt.last(), QStringLiteral("relais_gutschrift_rest"));
    // Named by the numbers under which the clerk finds it.
    QString erwartet = QStringLiteral("Die Gutschrift ist beim Lieferanten bereits erfasst. Sie wurde nicht noch "
                                      "einmal gesendet und steht unter \"Rechnungen\" als %3. Gutgeschrieben "
                                      "wurden:\n\u2022 %1: %2")
                           .arg(artikel, stueck(erste), gutschriftInDerDemo());
    if (zweite > erste)
        erwartet += QStringLiteral("\n\nNoch nicht gutgeschrieben ist, was Sie jetzt zusätzlich angegeben haben:\n"
                                   "\u2022 %1: %2\n\nEs bleibt in der Liste zur Rückgabe offen; senden Sie dafür "
                                   "bitte eine eigene Gutschrift.")
                        .arg(artikel, stueck(zweite - erste));
    if (zweite < erste)
        erwartet += QStringLiteral("\n\nDie erfasste Gutschrift enthält mehr, als Sie jetzt angegeben haben:\n"
                                   "\u2022 %1: %2 gutgeschrieben, jetzt %3 angegeben")
                        .arg(artikel, stueck(erste), stueck(zweite));
    if (felder)
        erwartet += QStringLiteral("\n\nIhre geänderten Angaben wurden nicht übernommen; die erfasste Gutschrift "
                                   "trägt die des ersten Sendens:\n\u2022 Kommission: \"Lager Nord\" (jetzt \"Lager "
                                   "Ost\")\n\u2022 Bemerkung: \"Falsch bestellt\" (jetzt \"Doch passend\")");
    if (zweite < erste || felder)
        erwartet += QStringLiteral("\n\nEine erfasste Gutschrift kann von hier aus nicht mehr geändert werden; "
                                   "bitte klären Sie Änderungen mit dem Lieferanten.");
    // What the server still has open of the line after the first credit.
    const Menge nochOffen = offen - Menge(double(erste));
    if (zweite <= erste && nochOffen.isPositive())
        erwartet += QStringLiteral("\n\nBeim Lieferanten ist noch zur Rückgabe offen:\n\u2022 %1: %2\n\nEs bleibt mit "
                                   "dieser Menge in der Liste zur Rückgabe.")
                        .arg(artikel, nochOffen.toString(Menge::Name));
    QCOMPARE(bericht, erwartet);
    QCOMPARE(gebucht(key), 1);
    if (zweite <= erste) {
        // Nothing more to send: one credit note as sent; the line stays
        // listed with what is still open, and F12 offers it.
        QCOMPARE(m_relais->anzahl(pfad), 1);
        QCOMPARE(gutschriftenInDerDemo(),
                 QStringList{ kGutschriftsFelder + zeile.getArtikelnummer() + ": " + stueck(erste) });
        QCOMPARE(tabelle->rowCount(), nochOffen.isPositive() ? 1 : 0);
        if (!nochOffen.isPositive())
            return;
        QCOMPARE(tabelle->getMenge(0, KordoPositionsTable::SpOffeneMenge).toString(Menge::Name),
                 nochOffen.toString(Menge::Name));
        QString mengeImDialog;
        const auto naechste = imDialog<DlgKordoGutschrift>([&mengeImDialog](DlgKordoGutschrift *dlg) {
            mengeImDialog = kind<QLineEdit>(dlg, "Lineed_menge")->text();
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
        });
        const int vorher = boxen.gezeigt.size();
        QVERIFY(zeigeAktiv(&tab, tab.size()));
        QTest::keyClick(tabelle, Qt::Key_F12);
        QTRY_VERIFY2(naechste->gespielt(), qPrintable(boxen.texte().mid(vorher).join('\n')));
        QCOMPARE(mengeImDialog, nochOffen.toString(Menge::KeinText, -1));
        QCOMPARE(boxen.gezeigt.size(), vorher);
        return;
    }
    // The rest stays listed for return, with what the server has open now.
    QCOMPARE(tabelle->rowCount(), 1);
    QCOMPARE(tabelle->getMenge(0, KordoPositionsTable::SpOffeneMenge).toString(Menge::Name),
             (offen - Menge(double(erste))).toString(Menge::Name));
    QCOMPARE(tabelle->getMenge(0, KordoPositionsTable::SpRueckgabemenge).toString(Menge::Name),
             stueck(zweite - erste));

    // Its own credit note, with the rest and the fields typed before.
    QString restImDialog;
    const auto rest = imDialog<DlgKordoGutschrift>([&](DlgKordoGutschrift *dlg) {
        restImDialog = kind<QLineEdit>(dlg, "Lineed_menge")->text() + QLatin1Char('|')
                       + kind<QComboBox>(dlg, "Combo_kommission")->currentText();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    QVERIFY(zeigeAktiv(&tab, tab.size()));
    QTest::keyClick(tabelle, Qt::Key_F12);
    QTRY_VERIFY(rest->gespielt());
    QVERIFY(!rest->offenGelassen());
    const QString kommission = felder ? QStringLiteral("Lager Ost") : QStringLiteral("Lager Nord");
    QCOMPARE(restImDialog, QString::number(zweite - erste) + QLatin1Char('|') + kommission);
    QVERIFY2(boxen.texte().last().startsWith(QStringLiteral("Die Gutschrift wurde erfolgreich im Auftrag RK-")),
             qPrintable(boxen.texte().last()));
    QCOMPARE(gebucht(key), 2);
    QCOMPARE(m_relais->anzahl(pfad), 2);
    QCOMPARE(tabelle->rowCount(), offen > Menge(double(zweite)) ? 1 : 0);

    // On the server: two credit notes with every field, together what the
    // clerk asked for.
    const QString restFelder =
        felder ? QStringLiteral("RG-17|Max Muster|Lager Ost|Doch passend|") : kGutschriftsFelder;
    QCOMPARE(gutschriftenInDerDemo(),
             (QStringList{ kGutschriftsFelder + zeile.getArtikelnummer() + ": " + stueck(erste),
                           restFelder + zeile.getArtikelnummer() + ": " + stueck(zweite - erste) }));
    PelmoraClientSettings::Profil direkt = KordoSettings::instance()->getAktuellesProfil();
    direkt.server = m_server.serverText();
    PelmoraClientRequest blick(direkt, ClientKordo);
    const PelmoraPosition nachher = blick.getPositionsListe(zeile.getArtikelnummer()).getPositionById(zeile.getId());
    QCOMPARE(nachher.getOffeneGutschriftsmenge().toString(Menge::Name),
             (offen - Menge(double(zweite))).toString(Menge::Name));
}

void TestVersandRelais::reklamation_data()
{
    QTest::addColumn<int>("ausfall");
    // What the clerk types before the second "Senden": the quantity (0: as
    // before) and the reason (empty: as before).
    QTest::addColumn<int>("zweiteMenge");
    QTest::addColumn<QString>("zweiterGrund");
    ausfallZeilen(QStringLiteral("complaint"), 0, QString());
    QTest::newRow("complaint, reason changed, answer lost") << int(Verloren) << 0 << QStringLiteral("klappert");
    QTest::newRow("complaint, 1 raised to 2, answer lost") << int(Verloren) << 2 << QString();
    QTest::newRow("complaint, 1 raised to 2 and reason changed, answer lost")
        << int(Verloren) << 2 << QStringLiteral("klappert");
}

// A complaint about a delivered line from "Reklamationen": as the credit
// note, it is filed once whatever befell its answer. Changed before it goes
// again, the clerk reads which entries the complaint that arrived does not
// hold; asked for more now, the rest goes on a complaint of its own with the
// entries as they are.
void TestVersandRelais::reklamation()
{
    QFETCH(int, ausfall);
    QFETCH(int, zweiteMenge);
    QFETCH(QString, zweiterGrund);
    const QString pfad = QStringLiteral("/reklamation");
    const QString key = QStringLiteral("reklamation");
    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    const QString bereits = QStringLiteral("Die Reklamation war beim Lieferanten bereits unter der Nummer RE-");
    const auto tabMitZeile = [](WidKordoReklamationen &tab) {
        QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
        tab.checkReload();
    };
    {
        WidKordoReklamationen tab;
        tabMitZeile(tab);
        Boxen boxen;
        // After the failure's box, no question would drop the complaint.
        boxen.antworten << 0 << 0 << 0;
        QString grund;
        bool offen = false;
        const auto versuch = imDialog<DlgKordoReklamationsAntrag>([&](DlgKordoReklamationsAntrag *dlg) {
            fuelleReklamation(dlg);
            sendeMitAusfall(dlg, Ausfall(ausfall), pfad, key, &offen, [&]() {
                grund = kind<QLineEdit>(dlg, "Lineed_reklamationsgrund")->text();
                if (zweiteMenge > 0)
                    ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QString::number(zweiteMenge));
                if (!zweiterGrund.isEmpty())
                    ersetze(kind<QLineEdit>(dlg, "Lineed_reklamationsgrund"), zweiterGrund);
            });
        });
        suche(&tab, zeile);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY(!versuch->offenGelassen());
        QVERIFY(offen);
        QCOMPARE(grund, QStringLiteral("quietscht beim Bremsen"));
        pruefeUnbekannt(boxen, QStringLiteral("Ob die Reklamation eingegangen ist, ist unbekannt"));
        if (ausfall != Beendet) {
            const QString bericht = boxen.texte().last();
            QVERIFY2(bericht.startsWith(bereits), qPrintable(boxen.texte().join('\n')));
            QStringList teile;
            if (zweiteMenge > 0) {
                // Offered before anything goes: the rest on a complaint of its
                // own; a reason changed is said to stay with the first one.
                const QString frage = QStringLiteral("über 1 Stück eingegangen; sie wird nicht noch einmal gesendet. "
                                                     "Sie haben jetzt 2 Stück angegeben.");
                const QString weitere = QStringLiteral("Soll für die weiteren 1 Stück eine eigene Reklamation mit Ihren "
                                                       "jetzigen Angaben gesendet werden?");
                const QRegularExpression behaelt(QStringLiteral("\n\nDie Reklamation RE-\\d+ behält die Angaben des "
                                                                "ersten Sendens:\n\u2022 Reklamationsgrund: "
                                                                "\"quietscht beim Bremsen\" \\(jetzt \"klappert\"\\)\n\n"));
                const QString text = boxen.texte().join('\n');
                for (const TzMeldung::Box &box : qAsConst(boxen.gezeigt)) {
                    if (box.text.contains(weitere))
                        WidgetEingabe::bildVonBox(box, QStringLiteral("relais_reklamation_weitere"));
                }
                const int anfang = text.indexOf(frage);
                const int ende = text.indexOf(weitere);
                QVERIFY2(anfang >= 0 && ende > anfang, qPrintable(text));
                const QString dazwischen = text.mid(anfang + frage.size(), ende - anfang - frage.size());
                QVERIFY2(zweiterGrund.isEmpty() ? dazwischen == QStringLiteral(" ")
                                                : behaelt.match(dazwischen).capturedLength() == dazwischen.size(),
                         qPrintable(dazwischen));
                teile << QStringLiteral("Für die weiteren 1 Stück wurde die Reklamation unter der Nummer RE-");
            }
            if (!zweiterGrund.isEmpty()) {
                teile << QStringLiteral("Ihre geänderten Angaben wurden in ihr nicht übernommen; sie trägt die des "
                                        "ersten Sendens:\n\u2022 Reklamationsgrund: \"quietscht beim Bremsen\" "
                                        "(jetzt \"klappert\")\n\nEine eingegangene Reklamation kann von hier aus "
                                        "nicht mehr geändert werden");
            }
            for (const QString &teil : qAsConst(teile))
                QVERIFY2(boxen.texte().join('\n').contains(teil),
                         qPrintable(boxen.texte().join(QStringLiteral("\n---\n")) + QStringLiteral("\nmissing: ") + teil));
            // The further quantity is no change of the one that arrived, and
            // what the clerk left as it was is none either.
            QVERIFY2(!bericht.contains(QStringLiteral("Menge:")), qPrintable(bericht));
            QVERIFY2(!zweiterGrund.isEmpty() || !bericht.contains(QStringLiteral("Ihre geänderten Angaben")),
                     qPrintable(bericht));
            QVERIFY2(zweiterGrund.isEmpty() || bericht.contains(QStringLiteral("Reklamationsgrund")),
                     qPrintable(bericht));
        }
    }
    if (ausfall == Beendet) {
        pruefeAnmeldungNachKill(key, { QStringLiteral("Die Reklamation ist beim Lieferanten unter der Nummer RE-") });
        WidKordoReklamationen tab;
        tabMitZeile(tab);
        Boxen boxen;
        boxen.antworten << 0 << 0 << 0;
        const auto versuch = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *dlg) {
            fuelleReklamation(dlg);
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        });
        suche(&tab, zeile);
        QTRY_VERIFY(versuch->gespielt());
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        QVERIFY2(boxen.texte().last().startsWith(bereits), qPrintable(boxen.texte().join('\n')));
    }
    // Once, and the rest once more, with the reason typed then.
    const int anzahl = zweiteMenge > 0 ? 2 : 1;
    QCOMPARE(gebucht(key), anzahl);
    QCOMPARE(m_relais->anzahl(pfad), anzahl);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    QStringList fuerZeile;
    for (const PelmoraReklamation &r : request.getReklamationsListe().getReklamationen()) {
        if (r.getPositionsId() == zeile.getId())
            fuerZeile << r.getMenge().toString(Menge::Name) + QLatin1Char('|') + r.getGrund();
    }
    QStringList erwartet{ QStringLiteral("1 Stück|quietscht beim Bremsen") };
    if (zweiteMenge > 0)
        erwartet << QStringLiteral("1 Stück|")
                        + (zweiterGrund.isEmpty() ? QStringLiteral("quietscht beim Bremsen") : zweiterGrund);
    QCOMPARE(fuerZeile, erwartet);
}

void TestVersandRelais::reklamationsBemerkung_data()
{
    // Whether the clerk types the remark before the first "Senden", or only
    // once the box after the gateway's 504 has gone; and whether he first
    // clicks "Abbrechen" after the box and keeps the window.
    QTest::addColumn<bool>("vorher");
    QTest::addColumn<bool>("abbrechen");
    QTest::newRow("remark typed before the send") << true << false;
    QTest::newRow("remark typed only after the box") << false << false;
    QTest::newRow("remark typed before the send, Abbrechen after the box, kept") << true << true;
}

// A complaint whose answer a gateway turns into a 504 after the server filed
// it, then "Senden" again. The remark stays in its field through the box,
// goes with the complaint filed, and the resend names no change of it; only a
// remark typed after the first send is named as changed ("Bemerkung: ""
// (jetzt "Kunde wartet")"), since the complaint filed does not hold it.
void TestVersandRelais::reklamationsBemerkung()
{
    QFETCH(bool, vorher);
    QFETCH(bool, abbrechen);
    const QString key = QStringLiteral("reklamation");
    const QString bemerkung = QStringLiteral("Kunde wartet");
    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    WidKordoReklamationen tab;
    QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
    tab.checkReload();
    Boxen boxen;
    // "Abbrechen" is answered with "Nein".
    boxen.antworten << 0;
    if (abbrechen)
        boxen.antworten << 1;
    boxen.antworten << 0 << 0;
    QString nachDerBox;
    int gebuchtNachDerBox = -1;
    const auto versuch = imDialog<DlgKordoReklamationsAntrag>([&](DlgKordoReklamationsAntrag *dlg) {
        fuelleReklamation(dlg);
        auto *feld = kind<QPlainTextEdit>(dlg, "PlainTextEdit_bemerkung");
        if (vorher)
            QTest::keyClicks(feld, bemerkung);
        m_verdorben = Fehlerstatus;
        m_verdorbenKey = key;
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        gebuchtNachDerBox = gebucht(key);
        nachDerBox = feld->toPlainText();
        if (!vorher)
            QTest::keyClicks(feld, bemerkung);
        if (abbrechen)
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    suche(&tab, zeile);
    QTRY_VERIFY(versuch->gespielt());
    QVERIFY(!versuch->offenGelassen());
    QCOMPARE(gebuchtNachDerBox, 1);
    // Through the box, the field holds what the clerk typed.
    QCOMPARE(nachDerBox, vorher ? bemerkung : QString());
    const QString texte = boxen.texte().join(QStringLiteral("\n---\n"));
    QVERIFY2(boxen.texte().value(0).contains(QStringLiteral("504")), qPrintable(texte));
    QVERIFY2(boxen.texte().last().startsWith(QStringLiteral("Die Reklamation war beim Lieferanten bereits unter der "
                                                            "Nummer RE-")),
             qPrintable(texte));
    if (abbrechen) {
        // Not asked as if nothing had gone: what is known, and what closing
        // the window drops.
        const QString frage = boxen.texte().value(1);
        QVERIFY2(frage.contains(QStringLiteral("sie kann dort bereits erfasst sein. Verworfen werden nur Ihre "
                                               "Eingaben in diesem Fenster.")),
                 qPrintable(texte));
        QVERIFY2(!texte.contains(QStringLiteral("Soll der Reklamationsantrag wirklich verworfen werden?")),
                 qPrintable(texte));
        QCOMPARE(boxen.arten().value(1), TzMeldung::BoxArt::Warnung);
    }
    const QString geaendert = QStringLiteral("Bemerkung: \"\" (jetzt \"%1\")").arg(bemerkung);
    QVERIFY2(vorher ? !texte.contains(QStringLiteral("Bemerkung:")) : texte.contains(geaendert), qPrintable(texte));
    // Filed once, with the remark that was in the field as it went.
    QCOMPARE(gebucht(key), 1);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    QStringList fuerZeile;
    for (const PelmoraReklamation &r : request.getReklamationsListe().getReklamationen()) {
        if (r.getPositionsId() == zeile.getId())
            fuerZeile << r.getBemerkung();
    }
    QCOMPARE(fuerZeile, QStringList{ vorher ? bemerkung : QString() });
}

void TestVersandRelais::bemerkung_data()
{
    QTest::addColumn<int>("ausfall");
    ausfallZeilen(QStringLiteral("remark with a photo"));
}

// "Fotos und Bemerkung" on an order in "Wartezustand": the dialog and what
// was entered stay until the server has the remark; "Senden" once more looks
// at the order, which holds it, and sends nothing. After a kill the log-in
// names it, and the remark typed again is not sent twice.
void TestVersandRelais::bemerkung()
{
    QFETCH(int, ausfall);
    const QString pfad = QStringLiteral("/belegbemerkung");
    const QString key = QStringLiteral("belegbemerkung");
    const QString text = kBemerkung;
    const QString bereits = QStringLiteral("Die Bemerkung ist beim Lieferanten zum Beleg %1 bereits eingegangen. Sie "
                                           "wurde nicht noch einmal gesendet.");
    PelmoraClientRequest blick(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    const QList<PelmoraAuftrag> auftraege = blick.getWartezustandBelege(1, Datum()).getAuftraege();
    QVERIFY(!auftraege.isEmpty());
    const PelmoraAuftrag auftrag = auftraege.constFirst();
    const QString nummer = auftrag.getBelegnummer();
    const int vorher = auftrag.getBemerkungAnzahl();
    const QString foto = TestEnv::dataFile(QStringLiteral("widgets/quer.png"));
    const TzMeldung::DateienHook dateien =
        TzMeldung::setDateienHook([&foto](const TzMeldung::DateiDialog &) { return QStringList{ foto }; });
    const auto gibEin = [&text](DlgKordoBemerkung *dlg) {
        WidgetEingabe::tippe(kind<QPlainTextEdit>(dlg, "TextEdit_bemerkung"), text);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_add"), Qt::LeftButton);
    };
    const auto zeigeAuftrag = [&nummer](WidKordoWartezustand &tab) {
        BelegTest::lade(tab);
        QTRY_VERIFY(BelegTest::klicke(BelegTest::baum(&tab), nummer));
    };
    {
        WidKordoWartezustand tab;
        zeigeAuftrag(tab);
        Boxen boxen;
        QString geblieben;
        int bilder = 0;
        bool offen = false;
        const auto versuch = imDialog<DlgKordoBemerkung>([&](DlgKordoBemerkung *dlg) {
            gibEin(dlg);
            sendeMitAusfall(dlg, Ausfall(ausfall), pfad, key, &offen, [&]() {
                WidgetEingabe::bild(dlg, QStringLiteral("relais_bemerkung_geblieben"));
                geblieben = kind<QPlainTextEdit>(dlg, "TextEdit_bemerkung")->toPlainText();
                bilder = kind<QListWidget>(dlg, "ListWidget")->count();
            });
        });
        QTest::mouseClick(kind<QAbstractButton>(&tab, "But_bemerkung"), Qt::LeftButton);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY(!versuch->offenGelassen());
        // The dialog stayed with the remark and its photo.
        QVERIFY(offen);
        QCOMPARE(geblieben, text);
        QCOMPARE(bilder, 1);
        WidgetEingabe::bildVonBox(boxen.gezeigt.value(0), QStringLiteral("relais_bemerkung_unbekannt"));
        pruefeUnbekannt(boxen, QStringLiteral("Ob die Bemerkung eingegangen ist, ist unbekannt"));
        if (ausfall != Beendet) {
            QCOMPARE(boxen.gezeigt.size(), 2);
            QCOMPARE(boxen.texte().last(), bereits.arg(nummer));
        }
    }
    if (ausfall == Beendet) {
        pruefeAnmeldungNachKill(
            key, { QStringLiteral("Bemerkung &quot;%1&quot; zum Beleg %2 (1 Bild), gesendet am 05.03.2026 um 10:00 "
                                  "Uhr.")
                       .arg(text, nummer),
                   QStringLiteral("Die Bemerkung ist beim Lieferanten zum Beleg %1 eingegangen.").arg(nummer) });
        // The clerk, who lost his entries, types them again.
        WidKordoWartezustand tab;
        zeigeAuftrag(tab);
        Boxen boxen;
        const auto versuch = imDialog<DlgKordoBemerkung>([&gibEin](DlgKordoBemerkung *dlg) {
            gibEin(dlg);
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        });
        QTest::mouseClick(kind<QAbstractButton>(&tab, "But_bemerkung"), Qt::LeftButton);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY(!versuch->offenGelassen());
        QCOMPARE(boxen.texte(), QStringList{ bereits.arg(nummer) });
    }
    TzMeldung::setDateienHook(dateien);
    QCOMPARE(gebucht(key), 1);
    QCOMPARE(m_relais->anzahl(pfad), 1);
    // The order holds the remark once, with its photo.
    const PelmoraBelegWrapper danach = blick.getBeleg(PelmoraBeleg::Auftrag, auftrag.getId(), true);
    QVERIFY(!danach.isNull());
    QCOMPARE(danach->getBemerkungAnzahl(), vorher + 1);
    QCOMPARE(danach->getBemerkungText(vorher), text);
    QCOMPARE(danach->getBemerkungBilder(vorher).size(), 1);
}

void TestVersandRelais::vermerkDesAnderenKunden_data()
{
    QTest::addColumn<bool>("uebernommen");
    QTest::newRow("taken over, then discarded") << true;
    QTest::newRow("left stored") << false;
}

// 4711's order went out while the client was killed; the server filed it.
// At the next start 4713 logs in and is offered 4711's basket: taken over
// and then thrown away, or left stored. Either way the send's record stays
// 4711's, and 4711's next log-in names the order the server made.
void TestVersandRelais::vermerkDesAnderenKunden()
{
    QFETCH(bool, uebernommen);
    const QString key = QStringLiteral("createauftrag");
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.getWarenkorbReiter().first();
        reiter->anfrageArtikelId(m_demo->getSortiment().findeNummer(QStringLiteral("OC90"))->id, Menge(2.0), 0, 0);
        QTRY_COMPARE(reiter->getWarenkorb().getPositionen().size(), 1);
        Boxen boxen;
        setzeAusfall(Beendet, QStringLiteral("/createauftrag"));
        bool bestellt = false;
        BestellTest::imNaechstenDialog<DlgKordoBestellen>(
            reiter,
            [](DlgKordoBestellen *dlg) {
                Form form(dlg);
                form.waehle(QStringLiteral("Combo_zustellung"), 4);
                form.tippeInCombo(QStringLiteral("Combo_besteller"), QStringLiteral("Demo"));
                form.klicke(QStringLiteral("But_senden"));
            },
            &bestellt);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QTRY_VERIFY(bestellt);
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        nachDemAusfall(Beendet);
    }
    starteNachKill(key);

    // 4713 at the same client.
    setzeKunde(4713);
    {
        Boxen boxen;
        // "Für Kunden 4713 übernehmen" or "Gespeichert lassen"; at the end
        // "Positionen verwerfen".
        boxen.antworten = { uebernommen ? 1 : 0, 1 };
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        QVERIFY2(boxen.texte().value(0).startsWith(QStringLiteral("Für andere Kunden sind Warenkörbe gespeichert:")),
                 qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
        W *reiter = fenster.getWarenkorbReiter().first();
        QCOMPARE(reiter->getWarenkorb().getPositionen().size(), uebernommen ? 1 : 0);
        QCOMPARE(reiter->getVersandVermerke().size(), uebernommen ? 1 : 0);
        QVERIFY(fenster.close());
        QCOMPARE(boxen.gezeigt.size(), uebernommen ? 2 : 1);
    }
    // The record waits for 4711.
    QCOMPARE(KordoVersandVermerk::getAlle(KordoVersandVermerk::Auftrag).size(), 1);

    setzeKunde(4711);
    PelmoraClientSettings::Profil direkt = KordoSettings::instance()->getAktuellesProfil();
    direkt.server = m_server.serverText();
    PelmoraClientRequest blick(direkt, ClientKordo);
    const QList<PelmoraAuftrag> auftraege = blick.getWartezustandBelege(0, Datum()).getAuftraege();
    QString gebuchterAuftrag;
    for (const PelmoraAuftrag &auftrag : auftraege) {
        if (auftrag.getBestellername() == QLatin1String("Demo"))
            gebuchterAuftrag = auftrag.getBelegnummer();
    }
    QVERIFY(!gebuchterAuftrag.isEmpty());
    {
        Boxen boxen;
        boxen.antworten = { 0 };
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        const QString hinweis = boxen.texte().value(0);
        QVERIFY2(hinweis.startsWith(QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber "
                                                   "erhalten.")),
                 qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
        QVERIFY2(hinweis.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(gebuchterAuftrag)),
                 qPrintable(hinweis));
        QVERIFY(fenster.getWarenkorbReiter().first()->getWarenkorb().getPositionen().isEmpty());
    }
    // Told, the record has done its work; the order went once.
    QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
    QCOMPARE(gebucht(key), 1);
}

void TestVersandRelais::zweiterVersand_data()
{
    QTest::addColumn<bool>("angekommen");
    QTest::newRow("the second order never reaches the server") << false;
    QTest::newRow("the second order is filed, its answer lost") << true;
}

// 4711 sends with the server frozen and stops waiting; the server goes on
// and files the order. Sent again, the clerk is shown that order and sends
// a second one on purpose ("Trotzdem senden"); that send too ends without an
// answer, and the client is killed. At the next start the record of the
// second send takes only an order that was not there when it began: never
// the first one, which the clerk was shown.
void TestVersandRelais::zweiterVersand()
{
    QFETCH(bool, angekommen);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    const QStringList artikel{ QStringLiteral("OC90"), QStringLiteral("C30005") };
    QString ersterAuftrag;
    WarenkorbTest::Dateistand stand;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.getWarenkorbReiter().first();
        fuelle(reiter, artikel);

        Boxen boxen;
        setzeAusfall(Eingefroren, pfad);
        QVERIFY(sende(reiter));
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        nachDemAusfall(Eingefroren);
        QTRY_COMPARE(gebucht(key), 1);

        // Shown the order the server made, the clerk sends a second one.
        Boxen frage;
        frage.antworten = { 0 };
        m_relais->setVerhalten(pfad, { angekommen ? TestRelais::AntwortVerwerfen : TestRelais::Schliessen });
        QVERIFY(sende(reiter));
        QTRY_VERIFY(frage.gezeigt.size() >= 2);
        const QRegularExpressionMatch treffer =
            QRegularExpression(QStringLiteral("Im Wartezustand steht der Auftrag (A-[0-9]+) "))
                .match(frage.texte().first());
        QVERIFY2(treffer.hasMatch(), qPrintable(frage.texte().first()));
        ersterAuftrag = treffer.captured(1);
        QVERIFY2(frage.texte().last().contains(QStringLiteral("Ob für folgende Lieferanten ein Auftrag angelegt "
                                                              "wurde, ist unbekannt.")),
                 qPrintable(frage.texte().last()));
        QCOMPARE(gebucht(key), angekommen ? 2 : 1);
        QCOMPARE(nummern(reiter), artikel);
        // The client is killed now.
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    const QStringList gebuchte = auftraegeAufDemServer();
    QCOMPARE(gebuchte.size(), angekommen ? 2 : 1);
    QCOMPARE(gebuchte.first(), ersterAuftrag);
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });

    Boxen boxen;
    boxen.antworten = { 0, 0 };
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    const QString hinweis = boxen.texte().value(0);
    WidgetEingabe::bildVonBox(boxen.gezeigt.value(0), QStringLiteral("relais_zweiter_versand"));
    QVERIFY2(!hinweis.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(ersterAuftrag)),
             qPrintable(hinweis));
    W *reiter = fenster.getWarenkorbReiter().first();
    if (angekommen) {
        // Its own order: the lines went with it.
        QVERIFY2(hinweis.startsWith(QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber "
                                                   "erhalten.")),
                 qPrintable(hinweis));
        QVERIFY2(hinweis.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(gebuchte.last())),
                 qPrintable(hinweis));
        QVERIFY(nummern(reiter).isEmpty());
    } else {
        // No order of its own: unknown, and the lines are offered again.
        // The first order is named, with why it does not count.
        QVERIFY2(hinweis.startsWith(QStringLiteral("Das Senden wurde unterbrochen: bei folgendem Auftrag ist "
                                                   "unbekannt, ob der Server ihn angelegt hat.")),
                 qPrintable(hinweis));
        QVERIFY2(hinweis.contains(QStringLiteral("nur Aufträge, die nicht aus diesem Senden stammen: %1 vom ")
                                      .arg(ersterAuftrag)),
                 qPrintable(hinweis));
        QVERIFY2(hinweis.contains(QStringLiteral("(von diesem Programm aus dem Warenkorb &quot;Warenkorb&quot; um "
                                                 "10:00 Uhr gesendet)")),
                 qPrintable(hinweis));
        QVERIFY2(!hinweis.contains(QStringLiteral("kein Auftrag")), qPrintable(hinweis));
        QTRY_COMPARE(nummern(reiter), artikel);
        QCOMPARE(reiter->getVersandVermerke().size(), 1);
    }
    QCOMPARE(gebucht(key), angekommen ? 2 : 1);
}

void TestVersandRelais::verwerfenNachUnbekanntemVersand_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<int>("ausfall");
    for (const QString &weg : { QStringLiteral("Reiter"), QStringLiteral("Anmeldung"), QStringLiteral("Schliessen") }) {
        QTest::newRow(qPrintable(weg + QStringLiteral(", answer lost"))) << weg << int(Verloren);
        QTest::newRow(qPrintable(weg + QStringLiteral(", server frozen"))) << weg << int(Eingefroren);
    }
}

// A send of unknown outcome, then its lines thrown away: the basket tab
// closed, a new log-in ("Verbindungen") or the program closed with
// "Positionen verwerfen". The question names the send and what the server
// holds of it; an order the server filed later is named at the next log-in.
// Nothing of it is forgotten untold.
void TestVersandRelais::verwerfenNachUnbekanntemVersand()
{
    QFETCH(QString, weg);
    QFETCH(int, ausfall);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    const bool reiterWeg = weg == QLatin1String("Reiter");
    const bool anmeldung = weg == QLatin1String("Anmeldung");
    QString frage;
    QStringList nachher;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = reiterWeg ? fenster.addWarenkorbReiter(QStringLiteral("Lager"))
                              : fenster.getWarenkorbReiter().first();
        fuelle(reiter, { QStringLiteral("OC90") });
        {
            Boxen boxen;
            setzeAusfall(Ausfall(ausfall), pfad);
            QVERIFY(sende(reiter));
            QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        }
        m_stopp.reset();
        QCOMPARE(gebucht(key), ausfall == Verloren ? 1 : 0);

        // The question; a frozen server goes on while the clerk reads it.
        QStringList texte;
        const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            texte << box.text;
            if (!box.text.startsWith(QStringLiteral("Es befinden sich noch Positionen im Warenkorb.")))
                return 0;
            WidgetEingabe::bildVonBox(box, QStringLiteral("relais_verwerfen"));
            if (ausfall == Eingefroren) {
                m_relais->gibFrei();
                if (!QTest::qWaitFor([this, &key]() { return gebucht(key) == 1; }))
                    qWarning("the server did not go on");
            }
            return reiterWeg ? 0 : 1; // "Positionen verwerfen"
        });
        if (reiterWeg) {
            QTest::mouseClick(reiter->findChild<QPushButton *>(QStringLiteral("But_schliessen")), Qt::LeftButton);
            QTRY_COMPARE(fenster.getWarenkorbReiter().size(), 1);
        } else if (anmeldung) {
            fenster.slotEinstellungen();
        } else {
            QVERIFY(fenster.close());
        }
        TzMeldung::setBoxHook(vorher);
        QVERIFY2(!texte.isEmpty(), "no question");
        frage = texte.first();
        nachher = texte.mid(1);
        QCOMPARE(gebucht(key), 1);
        if (anmeldung)
            QVERIFY(nummern(fenster.getWarenkorbReiter().first()).isEmpty());
    }
    QVERIFY2(frage.startsWith(QStringLiteral("Es befinden sich noch Positionen im Warenkorb.")), qPrintable(frage));
    QVERIFY2(frage.contains(QStringLiteral("Bei folgenden Sendungen dieser Positionen ist unbekannt geblieben, ob der "
                                           "Server den Auftrag angelegt hat:")),
             qPrintable(frage));
    QVERIFY2(frage.contains(QStringLiteral("gesendet am 05.03.2026 um 10:00 Uhr")), qPrintable(frage));
    QVERIFY2(saetzeGetrennt(frage), qPrintable(frage));
    const QString auftrag = auftraegeAufDemServer().value(0);
    QVERIFY(!auftrag.isEmpty());
    if (ausfall == Verloren) {
        // Told in the question: nothing more to name later, and the order
        // is the client's own: no other send's record takes it.
        QVERIFY2(frage.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(auftrag)),
                 qPrintable(frage));
        QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
        QCOMPARE(KordoVersandVermerk::getEigene(QStringLiteral("Demo"), 4711).size(), 1);
    } else {
        QVERIFY2(frage.contains(QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90")),
                 qPrintable(frage));
        QVERIFY2(frage.contains(QStringLiteral("bei der nächsten Anmeldung nennt Pelmora kordo")), qPrintable(frage));
        if (!anmeldung) {
            // The record waits for the next log-in.
            QCOMPARE(KordoVersandVermerk::getAlle().size(), 1);
            Boxen boxen;
            boxen.antworten = { 0 };
            PelmoraKordo fenster(m_vorgaben);
            QVERIFY(meldeAn(fenster));
            nachher = boxen.texte();
        }
        const QString hinweis = nachher.value(0);
        QVERIFY2(hinweis.startsWith(QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber "
                                                   "erhalten.")),
                 qPrintable(nachher.join(QStringLiteral("\n---\n"))));
        QVERIFY2(hinweis.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(auftrag)),
                 qPrintable(hinweis));
        QVERIFY2(hinweis.contains(QStringLiteral("Die Positionen stehen in keinem gespeicherten Warenkorb mehr.")),
                 qPrintable(hinweis));
        QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
    }
    // Filed once; nothing of the basket is kept.
    QCOMPARE(gebucht(key), 1);
    QCOMPARE(m_relais->anzahl(pfad), 1);
    QVERIFY(KordoSettings::instance()->getWarenkorbNamen().isEmpty());
}

void TestVersandRelais::kundenwechsel_data()
{
    QTest::addColumn<int>("ausfall");
    QTest::newRow("answer lost") << int(Verloren);
    QTest::newRow("server frozen") << int(Eingefroren);
    QTest::newRow("client killed") << int(Beendet);
}

// "Kunde wechseln…" in "Wartezustand" meets a lost answer or a frozen
// server. The wait says what leaving it means; after it the list is read
// anew and the clerk reads what became of the move. Tried again on the
// document still listed, the client looks first, tells that the server
// moved it meanwhile and sends nothing. A client killed during the wait
// names the move and what became of it at the next log-in.
void TestVersandRelais::kundenwechsel()
{
    QFETCH(int, ausfall);
    const QString pfad = QStringLiteral("/belegkundenwechsel");
    const QString key = QStringLiteral("belegkundenwechsel");
    KordoSettings *settings = KordoSettings::instance();
    settings->removeAlleProfile();
    QVERIFY(settings->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"), m_relais->serverText(), false));
    QVERIFY(settings->setProfil(QStringLiteral("Demo Autohaus Tal"), 4712, QStringLiteral("demo"),
                                m_relais->serverText(), false));
    settings->setAktuellesProfil(QStringLiteral("Demo"));
    PelmoraClientRequest blick(settings->getAktuellesProfil(), ClientKordo);
    const QList<PelmoraAuftrag> auftraege = blick.getWartezustandBelege(1, Datum()).getAuftraege();
    QVERIFY(!auftraege.isEmpty());
    const QString nummer = auftraege.constFirst().getBelegnummer();
    const std::function<void(DlgKordoAuftragsKundenWechsel *)> waehleZiel = [](DlgKordoAuftragsKundenWechsel *dlg) {
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
    };

    WidKordoWartezustand tab;
    BelegTest::lade(tab);
    QTRY_VERIFY(BelegTest::klicke(BelegTest::baum(&tab), nummer));
    {
        Boxen boxen;
        setzeAusfall(Ausfall(ausfall), pfad);
        const int listen = m_relais->anzahl(QStringLiteral("/beleganfrage"));
        bool gewaehlt = false;
        BestellTest::imNaechstenDialog<DlgKordoAuftragsKundenWechsel>(&tab, waehleZiel, &gewaehlt);
        QTest::mouseClick(tab.findChild<QPushButton *>(QStringLiteral("But_kunde_wechseln")), Qt::LeftButton);
        QTRY_VERIFY(gewaehlt);
        if (ausfall != Verloren) {
            // The wait said what leaving it means.
            QVERIFY2(m_stopp->hinweise.value(0).contains(QStringLiteral("bleibt unbekannt, ob der Beleg verschoben "
                                                                        "wurde")),
                     qPrintable(m_stopp->hinweise.join('\n')));
        }
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        WidgetEingabe::bildVonBox(boxen.gezeigt.first(), QStringLiteral("relais_kundenwechsel"));
        const QString text = boxen.texte().first();
        // The list was read anew.
        QCOMPARE(m_relais->anzahl(QStringLiteral("/beleganfrage")), listen + 1);
        if (ausfall == Verloren) {
            QVERIFY2(text.contains(QStringLiteral("Der Beleg %1 steht nicht mehr im Wartezustand: der Server hat ihn "
                                                  "zur Kundennummer 4712 verschoben.")
                                       .arg(nummer)),
                     qPrintable(text));
            QVERIFY(!BelegTest::klicke(BelegTest::baum(&tab), nummer));
            QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
        } else {
            QVERIFY2(text.contains(QStringLiteral("Ob der Beleg %1 zur Kundennummer 4712 verschoben wird, ist "
                                                  "unbekannt.")
                                       .arg(nummer)),
                     qPrintable(text));
            // The wait was left: said so, not that the connection broke.
            QVERIFY2(text.startsWith(QStringLiteral("Nicht mehr auf die Antwort von Pelmora-Server")), qPrintable(text));
            QCOMPARE(KordoVersandVermerk::getAlle(KordoVersandVermerk::Kundenwechsel).size(), 1);
        }
    }
    if (ausfall == Beendet) {
        starteNachKill(key);
        Boxen boxen;
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        const QString hinweis = boxen.texte().join(QStringLiteral("\n---\n"));
        WidgetEingabe::bildVonBox(boxen.gezeigt.value(0), QStringLiteral("relais_kundenwechsel_anmeldung"));
        for (const QString &teil :
             { QStringLiteral("Bei folgenden Sendungen an den Server wurde das Senden unterbrochen:"),
               QStringLiteral("Verschieben des Belegs %1 zur Kundennummer 4712, gesendet am 05.03.2026 um 10:00 Uhr.")
                   .arg(nummer),
               QStringLiteral("Grund: Pelmora kordo wurde während des Sendens beendet."),
               QStringLiteral("Der Beleg %1 steht nicht mehr im Wartezustand: der Server hat ihn zur Kundennummer "
                              "4712 verschoben.")
                   .arg(nummer) })
            QVERIFY2(hinweis.contains(teil), qPrintable(hinweis + QStringLiteral("\nmissing: ") + teil));
    } else {
        nachDemAusfall(Ausfall(ausfall));
    }
    QTRY_COMPARE(gebucht(key), 1);

    if (ausfall == Eingefroren) {
        // Still listed from before the server went on: tried again, the
        // client looks first.
        QVERIFY(BelegTest::klicke(BelegTest::baum(&tab), nummer));
        Boxen boxen;
        bool gewaehlt = false;
        // The dialog is not expected: its player looks no longer than this block lives.
        QObject solange;
        BestellTest::imNaechstenDialog<DlgKordoAuftragsKundenWechsel>(&solange, waehleZiel, &gewaehlt);
        QTest::mouseClick(tab.findChild<QPushButton *>(QStringLiteral("But_kunde_wechseln")), Qt::LeftButton);
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        QVERIFY(!gewaehlt);
        QVERIFY2(boxen.texte().first().contains(QStringLiteral("Der Beleg %1 steht nicht mehr im Wartezustand: der "
                                                               "Server hat ihn zur Kundennummer 4712 verschoben.")
                                                    .arg(nummer)),
                 qPrintable(boxen.texte().join('\n')));
        QCOMPARE(boxen.gezeigt.size(), 1);
        QVERIFY(!BelegTest::klicke(BelegTest::baum(&tab), nummer));
        QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
    }
    // Moved once, sent once: the document is 4712's.
    QCOMPARE(gebucht(key), 1);
    QCOMPARE(m_relais->anzahl(pfad), 1);
    PelmoraClientRequest tal(settings->getProfil(QStringLiteral("Demo Autohaus Tal")), ClientKordo);
    QStringList beiTal;
    for (const PelmoraAuftrag &auftrag : tal.getWartezustandBelege(1, Datum()).getAuftraege())
        beiTal << auftrag.getBelegnummer();
    QVERIFY2(beiTal.contains(nummer), qPrintable(beiTal.join(' ')));
    // 4712's own from now on: no send record of 4712 takes it for its order.
    QVERIFY(KordoVersandVermerk::getEigene(QStringLiteral("Demo Autohaus Tal"), 4712)
                .contains(auftraege.constFirst().getId()));
    QVERIFY(!KordoVersandVermerk::getEigene(QStringLiteral("Demo"), 4711).contains(auftraege.constFirst().getId()));
}

void TestVersandRelais::frageNachUnbekanntemVersand_data()
{
    QTest::addColumn<QString>("nachsehen");
    QTest::newRow("the look-up left (\"Nicht mehr warten\")") << "verlassen";
    QTest::newRow("the look-up refused") << "abgewiesen";
    QTest::newRow("the look-up answered, lines added") << "beantwortet";
}

// The basket's order went out and its answer was lost (the server filed
// it). Sent again, the question tells it in sentences of their own: after a
// look-up that could not be made, and after one that found the order while
// the basket holds more lines by now, naming the lines the order holds. A
// look-up the clerk stopped waiting for is not said to be of unknown outcome.
void TestVersandRelais::frageNachUnbekanntemVersand()
{
    QFETCH(QString, nachsehen);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    W *reiter = fenster.getWarenkorbReiter().first();
    fuelle(reiter, { QStringLiteral("OC90") });
    {
        Boxen boxen;
        setzeAusfall(Verloren, pfad);
        QVERIFY(sende(reiter));
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
    }
    QCOMPARE(gebucht(key), 1);
    const QString auftrag = auftraegeAufDemServer().value(0);
    QVERIFY(!auftrag.isEmpty());
    // The clerk adds two lines.
    fuelle(reiter, { QStringLiteral("C30005"), QStringLiteral("W712/75") });

    std::unique_ptr<WartenStopp> stopp;
    if (nachsehen == QLatin1String("verlassen")) {
        m_relais->setVerhalten(QStringLiteral("/beleganfrage"), { TestRelais::Anhalten });
        stopp = std::make_unique<WartenStopp>(m_relais.get(), QStringLiteral("/beleganfrage"));
    } else if (nachsehen == QLatin1String("abgewiesen")) {
        m_relais->weiseAb();
    }
    Boxen frage;
    frage.antworten = { 1 }; // "Nicht senden"
    bool bestellt = false;
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(reiter, bestelle, &bestellt);
    QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    QTRY_VERIFY(!frage.gezeigt.isEmpty());
    stopp.reset();
    m_relais->gibFrei();
    if (m_relais->isAbweisend())
        QVERIFY(m_relais->nimmAn());
    WidgetEingabe::bildVonBox(frage.gezeigt.first(), QStringLiteral("relais_frage_") + nachsehen);
    const QString text = frage.texte().first();
    QVERIFY(!bestellt);
    QVERIFY2(text.startsWith(QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet")), qPrintable(text));
    QVERIFY2(saetzeGetrennt(text), qPrintable(text));
    // A look-up changes nothing on the server.
    QVERIFY2(!text.contains(QStringLiteral("Ob der Server die Anfrage ausgeführt hat")), qPrintable(text));
    if (nachsehen == QLatin1String("beantwortet")) {
        const QString zeilen = QStringLiteral("OC90 (%1)").arg(Menge(2.0).toString(Menge::Name));
        QVERIFY2(text.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(auftrag)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" mit den Positionen %1.").arg(zeilen)), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("diesen Positionen")), qPrintable(text));
    } else {
        QVERIFY2(text.contains(QStringLiteral("Der Wartezustand konnte nicht abgefragt werden:")), qPrintable(text));
    }
    // Nothing went, the basket kept its lines.
    QCOMPARE(gebucht(key), 1);
    QCOMPARE(m_relais->anzahl(pfad), 1);
    QCOMPARE(nummern(reiter).size(), 3);
}

// The same lines ordered earlier today (the order listed in "Wartezustand"),
// then once more, and the client killed while it waits; the server files
// the second order. At the next start the record takes the order its send
// made, never the earlier one the clerk had listed.
void TestVersandRelais::gleicheZeilenFrueher()
{
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.getWarenkorbReiter().first();
        Boxen boxen;
        fuelle(reiter, { QStringLiteral("OC90") });
        QVERIFY(sende(reiter));
        QTRY_COMPARE(gebucht(key), 1);
        QTRY_VERIFY(nummern(reiter).isEmpty());

        // Five minutes later.
        TzClock::setJetzt(kJetzt.addSecs(300));
        fuelle(reiter, { QStringLiteral("OC90") });
        setzeAusfall(Beendet, pfad);
        QVERIFY(sende(reiter));
        QTRY_VERIFY(boxen.gezeigt.size() >= 2);
        nachDemAusfall(Beendet);
    }
    starteNachKill(key);
    const QStringList gebuchte = auftraegeAufDemServer();
    QCOMPARE(gebuchte.size(), 2);

    Boxen boxen;
    boxen.antworten = { 0 };
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    const QString hinweis = boxen.texte().value(0);
    QVERIFY2(hinweis.startsWith(QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber "
                                               "erhalten.")),
             qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
    QVERIFY2(hinweis.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(gebuchte.last())),
             qPrintable(hinweis));
    // The earlier order is named as what it is, not as this send's.
    QVERIFY2(!hinweis.contains(QStringLiteral("steht der Auftrag %1 ").arg(gebuchte.first())), qPrintable(hinweis));
    QVERIFY2(hinweis.contains(QStringLiteral("Nicht aus diesem Senden stammen: %1 vom 05.03.2026 10:00 (von diesem "
                                             "Programm aus dem Warenkorb &quot;Warenkorb&quot; um 10:00 Uhr gesendet).")
                                  .arg(gebuchte.first())),
             qPrintable(hinweis));
    QVERIFY(nummern(fenster.getWarenkorbReiter().first()).isEmpty());
    QCOMPARE(gebucht(key), 2);
    QCOMPARE(m_relais->anzahl(pfad), 2);
}

namespace {

// The clerk in front of the message boxes: answers each by the first rule
// whose text it holds, else as Escape would; remembers what was shown.
struct Sachbearbeiter
{
    QList<TzMeldung::Box> gezeigt;
    QList<QPair<QString, int>> regeln;
    TzMeldung::BoxHook vorher;

    explicit Sachbearbeiter(const QList<QPair<QString, int>> &r) : regeln(r)
    {
        vorher = TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            gezeigt.append(box);
            for (const auto &regel : qAsConst(regeln)) {
                if (box.text.contains(regel.first))
                    return regel.second;
            }
            return box.escapeButton;
        });
    }
    ~Sachbearbeiter() { TzMeldung::setBoxHook(vorher); }
    QString alle() const
    {
        QStringList texte;
        for (const TzMeldung::Box &box : gezeigt)
            texte << box.text;
        return texte.join(QStringLiteral("\n---\n"));
    }
    int anzahl(const QString &teil) const
    {
        return int(std::count_if(gezeigt.cbegin(), gezeigt.cend(),
                                 [&teil](const TzMeldung::Box &box) { return box.text.contains(teil); }));
    }
};

// The two baskets: named as a new basket is, so that their orders carry no
// order number of their own that would tell them apart.
const QString kErst = QStringLiteral("Warenkorb 1");
const QString kZweit = QStringLiteral("Warenkorb 2");

// What the clerk answers on every road: stored baskets are loaded.
const QPair<QString, int> kLaden{ QStringLiteral("nun geladen werden?"), 0 };
const QString kFremderVersand = QStringLiteral("Dieselben Artikel wurden schon gesendet, ohne dass bekannt wurde, ob "
                                               "der Server den Auftrag angelegt hat:");

// The article numbers of the basket tab of that name, none without one.
QStringList imKorb(PelmoraKordo &fenster, const QString &name)
{
    for (WidKordoArtikelAnfrage *reiter : fenster.getWarenkorbReiter()) {
        if (reiter->getWarenkorbName() == name)
            return nummern(reiter);
    }
    return {};
}

// Arms the order dialog and clicks "Senden": whether it came is in
// bestellt once the click returns (a question before it may end the send).
void klickeSenden(WidKordoArtikelAnfrage *reiter, bool *bestellt)
{
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(reiter, bestelle, bestellt);
    QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
}

// The roads on which a send of unknown outcome meets an order it did not make.
enum Weg {
    AndererKorb = 0,  // "Erst" dies with the server, "Zweit" sends the same lines
    ZweiStarts = 1,   // one basket killed on its way, its lines typed anew after the restart
    AelterAlsSenden = 2, // an order of another workplace made before the send, not listed in the window
    ZweimalGenommen = 3, // two sends of the same lines, one order
    OhneWarnung = 4,  // the same lines from a second basket: the clerk says "Nicht senden"
    NichtGelesen = 5, // as AelterAlsSenden, and the list read for the send is lost: the clerk is asked
    NachDerAntwort = 6, // "Erst" answered, the client killed right after the answer came
    Uebernommen = 7,  // "Erst" dies with the server; 4713 takes the basket over, then 4711 logs in again
    WarteVerlassen = 8, // the clerk leaves the first wait of the send, the read of "Wartezustand"
    NachDerAntwortWeg = 9, // as NachDerAntwort, and the order leaves "Wartezustand" before the next log-in
    UebernommenBestellt = 10, // as Uebernommen, and 4713 orders the lines; then "Erst"'s request reaches the server
    UebernommenBestelltNie = 11, // as UebernommenBestellt, and "Erst"'s request never reaches the server
    UebernommenBestelltZuerst = 12 // as UebernommenBestellt, and 4713 logs in before 4711 does
};

// The lines of every basket tab, by article number.
QStringList inAllenKoerben(PelmoraKordo &fenster)
{
    QStringList alle;
    for (WidKordoArtikelAnfrage *reiter : fenster.getWarenkorbReiter())
        alle += nummern(reiter);
    return alle;
}

} // namespace

void TestVersandRelais::wessenAuftrag_data()
{
    QTest::addColumn<int>("weg");
    QTest::addColumn<int>("auftraege"); // orders the server holds at the end
    QTest::addColumn<int>("erst");      // lines of "Erst" at the end
    QTest::addColumn<int>("zweit");     // lines of "Zweit" at the end
    // Why the order "Erst" did not make does not count, as the log-in says.
    QTest::addColumn<QString>("grund");
    const QString nein = QStringLiteral("von Ihnen als nicht aus diesem Senden bestätigt");
    QTest::newRow("another basket's order is not taken")
        << int(AndererKorb) << 1 << 1 << 0
        << "von diesem Programm aus dem Warenkorb &quot;Warenkorb 2&quot; um 10:01 Uhr gesendet";
    QTest::newRow("an order of a later start is not taken")
        << int(ZweiStarts) << 1 << 1 << 0 << "von diesem Programm aus dem Warenkorb &quot;Warenkorb&quot; um 10:00 Uhr gesendet";
    QTest::newRow("an order older than the send is not taken")
        << int(AelterAlsSenden) << 1 << 1 << 0 << "stand schon vor diesem Senden im Wartezustand";
    QTest::newRow("one order for two sends: the clerk says whose") << int(ZweimalGenommen) << 1 << 1 << 0 << nein;
    QTest::newRow("told before a second basket sends the same lines") << int(OhneWarnung) << 0 << 1 << 1 << QString();
    QTest::newRow("the orders before the send unread: the clerk is asked")
        << int(NichtGelesen) << 1 << 1 << 0 << nein;
    QTest::newRow("killed right after the answer: the order is the send's")
        << int(NachDerAntwort) << 1 << 0 << 0 << QString();
    QTest::newRow("killed right after the answer, the order gone from Wartezustand since: it is named")
        << int(NachDerAntwortWeg) << 0 << 0 << 0 << QString();
    QTest::newRow("taken over by another customer and back: one basket, one order")
        << int(Uebernommen) << 1 << 0 << 0 << QString();
    QTest::newRow("taken over by another customer and ordered there, the first send filed late: both are told")
        << int(UebernommenBestellt) << 1 << 0 << 0 << QString();
    QTest::newRow("taken over by another customer and ordered there, the first send never filed: that order is named")
        << int(UebernommenBestelltNie) << 0 << 0 << 0 << QString();
    QTest::newRow("taken over by another customer and ordered there, the first send filed late, the taker first: "
                  "both are told")
        << int(UebernommenBestelltZuerst) << 1 << 0 << 0 << QString();
    QTest::newRow("the first wait left: nothing goes, then once") << int(WarteVerlassen) << 1 << 0 << 0 << QString();
}

// A send of unknown outcome takes an order for its own only when it alone
// can have made it; what it did not make stays with whoever made it. Each
// road ends with a log-in after a kill (the settings file as it was at that
// moment), counting the orders on the demo server and the lines of the
// baskets "Erst" and "Zweit".
void TestVersandRelais::wessenAuftrag()
{
    QFETCH(int, weg);
    QFETCH(int, auftraege);
    QFETCH(int, erst);
    QFETCH(int, zweit);
    QFETCH(QString, grund);
    const QString key = QStringLiteral("createauftrag");
    const QStringList artikel{ QStringLiteral("OC90") };
    WarenkorbTest::Dateistand stand;
    QString fremder; // an order "Erst" must never take
    if (weg == NachDerAntwort || weg == NachDerAntwortWeg || weg == Uebernommen || weg == WarteVerlassen
        || weg == UebernommenBestellt || weg == UebernommenBestelltNie || weg == UebernommenBestelltZuerst) {
        wessenAuftragEinesSendens(weg, erst + zweit);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(auftraegeAufDemServer().size(), auftraege);
        return;
    }
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        if (weg == AelterAlsSenden || weg == NichtGelesen) {
            // Another workplace orders the same; the window has not read
            // "Wartezustand" since.
            fremder = auftragVonAnderswo(artikel);
            QVERIFY(!fremder.isEmpty());
        }
        W *ersterKorb = fenster.addWarenkorbReiter(kErst);
        fuelle(ersterKorb, artikel);
        if (weg == NichtGelesen) {
            // The pending documents read as the send begins never arrive
            // (a read is tried twice).
            m_relais->setVerhalten(QStringLiteral("/beleganfrage"), { TestRelais::Schliessen, TestRelais::Schliessen });
        }
        const bool getoetet = weg == ZweiStarts || weg == AelterAlsSenden || weg == NichtGelesen;
        sendeInDenTod(ersterKorb, getoetet);
        QCOMPARE(gebucht(key), weg == AelterAlsSenden || weg == NichtGelesen ? 1 : 0);
        if (getoetet) {
            stand = m_getoetet;
        } else {
            // A minute later.
            TzClock::setJetzt(kJetzt.addSecs(60));
            W *zweiterKorb = fenster.addWarenkorbReiter(kZweit);
            fuelle(zweiterKorb, artikel);
            // Before the same lines go once more the clerk learns which send
            // is of unknown outcome, and when.
            Sachbearbeiter sb({ { kFremderVersand, weg == OhneWarnung ? 1 : 0 } });
            if (weg == ZweimalGenommen)
                setzeAusfall(Verloren, QStringLiteral("/createauftrag"));
            bool bestellt = false;
            klickeSenden(zweiterKorb, &bestellt);
            QVERIFY2(sb.anzahl(kFremderVersand) == 1, qPrintable(sb.alle()));
            const QString warnung = sb.gezeigt.first().text;
            if (weg == OhneWarnung)
                WidgetEingabe::bildVonBox(sb.gezeigt.first(), QStringLiteral("relais_fremder_versand"));
            QVERIFY2(warnung.contains(QStringLiteral("Auftrag aus dem Warenkorb &quot;%1&quot; (1 Position), "
                                                     "gesendet am 05.03.2026 um 10:00 Uhr")
                                          .arg(kErst)),
                     qPrintable(warnung));
            QVERIFY2(warnung.contains(QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90")),
                     qPrintable(warnung));
            QCOMPARE(bestellt, weg != OhneWarnung);
            if (weg != OhneWarnung)
                QTRY_COMPARE(gebucht(key), 1);
            if (weg == AndererKorb) {
                QTRY_VERIFY(nummern(zweiterKorb).isEmpty());
                fremder = auftraegeAufDemServer().value(0);
                QVERIFY2(sb.alle().contains(QStringLiteral("Der Auftrag %1 wurde erfolgreich versendet").arg(fremder)),
                         qPrintable(sb.alle()));
            }
            if (weg == ZweimalGenommen) {
                QTRY_VERIFY(sb.anzahl(QStringLiteral("ist unbekannt")) >= 1);
                fremder = auftraegeAufDemServer().value(0);
            }
            QCOMPARE(nummern(ersterKorb), artikel);
            // The client is killed once the crash copy holds both baskets.
            QTRY_VERIFY(QStringList(WarenkorbTest::leseDatei(kGruppen).values())
                            .join(QLatin1Char(' '))
                            .contains(QStringLiteral("\"name\":\"%1\"").arg(kZweit))
                        || weg != OhneWarnung);
            stand = WarenkorbTest::leseDatei(kGruppen);
        }
    }
    m_stopp.reset();

    if (weg == ZweiStarts) {
        // Started again: "Erst" is left stored ("Nein"), its lines are typed
        // anew and sent; the clerk is told of the earlier run's send first.
        WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
        Sachbearbeiter sb({ { QStringLiteral("nun geladen werden?"), 1 }, { kFremderVersand, 0 } });
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.getWarenkorbReiter().first();
        fuelle(reiter, artikel);
        bool bestellt = false;
        klickeSenden(reiter, &bestellt);
        QVERIFY(bestellt);
        QTRY_COMPARE(gebucht(key), 1);
        QTRY_VERIFY(nummern(reiter).isEmpty());
        QVERIFY2(sb.anzahl(kFremderVersand) == 1, qPrintable(sb.alle()));
        fremder = auftraegeAufDemServer().value(0);
        stand = WarenkorbTest::leseDatei(kGruppen);
    }

    // The log-in after the kill.
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    QList<QPair<QString, int>> regeln;
    if (weg == ZweimalGenommen) {
        // Two open sends fit the one order: the clerk is asked, and says it
        // was "Zweit"'s.
        regeln << qMakePair(QStringLiteral("des Warenkorbs \"%1\" entstanden?").arg(kErst), 1)
               << qMakePair(QStringLiteral("des Warenkorbs \"%1\" entstanden?").arg(kZweit), 0);
    }
    if (weg == NichtGelesen)
        regeln << qMakePair(QStringLiteral("des Warenkorbs \"%1\" entstanden?").arg(kErst), 1);
    regeln << kLaden;
    QString hinweis;
    {
        Sachbearbeiter sb(regeln);
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        hinweis = sb.alle();
        WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_wessen_auftrag"));
        if (weg == NichtGelesen) {
            // Not knowing what was there, the send takes nothing by itself.
            QVERIFY2(sb.anzahl(QStringLiteral("entstanden? Bis Sie es entschieden haben")) == 1, qPrintable(hinweis));
            QVERIFY2(hinweis.contains(QStringLiteral("<li>%1 vom ").arg(fremder)), qPrintable(hinweis));
        }
        if (weg == ZweimalGenommen) {
            QVERIFY2(sb.anzahl(QStringLiteral("entstanden? Bis Sie es entschieden haben")) == 2, qPrintable(hinweis));
            QVERIFY2(hinweis.contains(QStringLiteral("%1 vom ").arg(fremder)), qPrintable(hinweis));
            // Each question names the order's number and orderer, and the
            // other open send that could have made it.
            const QString erste = sb.gezeigt.value(0).text;
            for (const QString &teil :
                 { QStringLiteral("<li>%1 vom 05.03.2026 10:0").arg(fremder),
                   QStringLiteral(", ohne Bestellnummer, Besteller &quot;Demo&quot;: OC90 (2 Stück)"),
                   QStringLiteral("Ebenso kann ihn eines dieser Senden derselben Positionen angelegt haben, deren "
                                  "Ergebnis unbekannt ist:"),
                   QStringLiteral("<li>Auftrag aus dem Warenkorb &quot;%1&quot; (1 Position), gesendet am 05.03.2026 "
                                  "um 10:01 Uhr</li>")
                       .arg(kZweit) })
                QVERIFY2(erste.contains(teil), qPrintable(erste + QStringLiteral("\nmissing: ") + teil));
            WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_frage_mit_anderem_senden"));
        }
        QStringList namen;
        for (W *reiter : fenster.getWarenkorbReiter())
            namen << reiter->getWarenkorbName() + QLatin1Char(':') + nummern(reiter).join(QLatin1Char(','));
        QVERIFY2(imKorb(fenster, kErst).size() == erst, qPrintable(namen.join(QLatin1Char(' '))));
        QVERIFY2(imKorb(fenster, kZweit).size() == zweit, qPrintable(namen.join(QLatin1Char(' '))));
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    // "Erst" never takes the order it did not make, neither now nor at the
    // log-in after.
    // Where the server holds an order of its lines, the account names it
    // and why it does not count, never "kein Auftrag".
    const auto nimmtNichts = [&fremder, &grund](const QString &text, bool zweitNimmt) {
        const QString nichts = fremder.isEmpty()
                                   ? QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90 (2 Stück).")
                                   : QStringLiteral("Im Wartezustand stehen mit den Positionen OC90 (2 Stück) nur "
                                                    "Aufträge, die nicht aus diesem Senden stammen: %1 vom 05.03.2026 ")
                                         .arg(fremder);
        return text.contains(nichts) && (fremder.isEmpty() || !text.contains(QStringLiteral("kein Auftrag")))
               && (grund.isEmpty() || text.contains(QStringLiteral("(%1)").arg(grund)))
               && !text.contains(QStringLiteral("der Server hat den Auftrag aber erhalten"))
               && (fremder.isEmpty()
                   || text.count(QStringLiteral("steht der Auftrag %1 vom").arg(fremder)) == (zweitNimmt ? 1 : 0));
    };
    QVERIFY2(nimmtNichts(weg == ZweimalGenommen ? hinweis.section(QStringLiteral("\n---\n"), 2, 2) : hinweis,
                         weg == ZweimalGenommen),
             qPrintable(hinweis));
    QCOMPARE(auftraegeAufDemServer().size(), auftraege);

    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    Sachbearbeiter sb({ kLaden });
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    QVERIFY2(nimmtNichts(sb.alle(), false), qPrintable(sb.alle()));
    QCOMPARE(imKorb(fenster, kErst).size(), erst);
    QCOMPARE(auftraegeAufDemServer().size(), auftraege);
    QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")),
             weg == AelterAlsSenden || weg == OhneWarnung || weg == NichtGelesen ? 1 : 2);
}

void TestVersandRelais::wessenAuftragEinesSendens(int weg, int zeilen)
{
    const QString key = QStringLiteral("createauftrag");
    const QStringList artikel{ QStringLiteral("OC90") };
    // Whether a basket of the crash copy holds both texts.
    const auto inDerKopie = [](const QString &text, const QString &auch) {
        const WarenkorbTest::Dateistand datei = WarenkorbTest::leseDatei(kGruppen);
        for (auto it = datei.cbegin(); it != datei.cend(); ++it) {
            if (it.key().startsWith(QStringLiteral("WarenkorbSicherung/")) && it.value().contains(text)
                && it.value().contains(auch))
                return true;
        }
        return false;
    };
    WarenkorbTest::Dateistand stand;
    if (weg == WarteVerlassen) {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        fuelle(reiter, artikel);
        // The server freezes as the send reads "Wartezustand"; the clerk
        // leaves that wait.
        m_relais->setVerhalten(QStringLiteral("/beleganfrage"), { TestRelais::Anhalten });
        auto stopp = std::make_unique<WartenStopp>(m_relais.get(), QStringLiteral("/beleganfrage"));
        Sachbearbeiter sb({});
        bool offen = false;
        QString besteller;
        bool gespielt = false;
        BestellTest::imNaechstenDialog<DlgKordoBestellen>(
            reiter,
            [&](DlgKordoBestellen *dlg) {
                bestelle(dlg);
                offen = dlg->isVisible();
                besteller = dlg->findChild<QComboBox *>(QStringLiteral("Combo_besteller"))->currentText();
                if (offen)
                    WidgetEingabe::bild(dlg, QStringLiteral("relais_erste_warte_verlassen"));
            },
            &gespielt);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QTRY_VERIFY(gespielt);
        // The wait said what leaving it means; the dialog stayed with what
        // was typed, and the clerk read that nothing went.
        QVERIFY2(stopp->hinweise.join('\n').contains(QStringLiteral("Wird nicht mehr gewartet, wird nichts gesendet")),
                 qPrintable(stopp->hinweise.join('\n')));
        QVERIFY2(offen, qPrintable(sb.alle()));
        QCOMPARE(besteller, QStringLiteral("Demo"));
        QVERIFY2(sb.anzahl(QStringLiteral("Es wurde nichts gesendet: Nicht mehr auf die Antwort von")) == 1,
                 qPrintable(sb.alle()));
        WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_nichts_gesendet"));
        stopp.reset();
        // The server thaws: nothing of the send reaches it.
        m_relais->gibFrei();
        QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 0);
        QCOMPARE(nummern(reiter), artikel);
        QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
        // Sent again, it goes once.
        bool bestellt = false;
        klickeSenden(reiter, &bestellt);
        QTRY_VERIFY(bestellt);
        QTRY_COMPARE(gebucht(key), 1);
        QTRY_VERIFY(nummern(reiter).isEmpty());
        QCOMPARE(inAllenKoerben(fenster).size(), zeilen);
        QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 1);
        return;
    }
    // The order the answer named, by its number.
    QString genommen;
    // The order 4713 made of the lines it took over.
    QString dort;
    const bool bestelltDort =
        weg == UebernommenBestellt || weg == UebernommenBestelltNie || weg == UebernommenBestelltZuerst;
    if (weg == NachDerAntwort || weg == NachDerAntwortWeg) {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        fuelle(reiter, artikel);
        // The client is killed at the first change of a basket once the
        // answer is in: the lines are still there.
        bool getoetet = false;
        const QMetaObject::Connection kill =
            connect(KordoWarenkorbAenderung::instance(), &KordoWarenkorbAenderung::geaendert, this, [&]() {
                if (getoetet || KordoVersandVermerk::getEigene(QStringLiteral("Demo"), 4711).isEmpty())
                    return;
                stand = WarenkorbTest::leseDatei(kGruppen);
                getoetet = true;
            });
        Sachbearbeiter sb({});
        bool bestellt = false;
        klickeSenden(reiter, &bestellt);
        QTRY_VERIFY(bestellt);
        QTRY_VERIFY(getoetet);
        disconnect(kill);
        QCOMPARE(gebucht(key), 1);
        genommen = auftraegeAufDemServer().value(0);
        QVERIFY(!genommen.isEmpty());
        if (weg == NachDerAntwortWeg) {
            // The order is delivered before this client starts again: it
            // leaves "Wartezustand".
            QVERIFY(m_demo->liefereAus(4711, genommen.mid(2).toInt()));
            QVERIFY(auftraegeAufDemServer().isEmpty());
        }
    } else {
        // Uebernommen: 4711's send dies with the server; the client is
        // killed once the crash copy holds the basket with its record.
        {
            PelmoraKordo fenster(m_vorgaben);
            QVERIFY(meldeAn(fenster));
            W *reiter = fenster.addWarenkorbReiter(kErst);
            fuelle(reiter, artikel);
            sendeInDenTod(reiter, false, bestelle, bestelltDort);
            QCOMPARE(KordoVersandVermerk::getAlle().size(), 1);
            const QString id = KordoVersandVermerk::getAlle().first().getId();
            QTRY_VERIFY(inDerKopie(id, QStringLiteral("\"kunde\":4711")));
            stand = WarenkorbTest::leseDatei(kGruppen);
        }
        m_stopp.reset();
        // 4713 at the same client takes the basket over; it is told first
        // for whom its lines went and what the server holds of them.
        WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
        setzeKunde(4713);
        {
            const QString fremde = QStringLiteral("Für andere Kunden sind Warenkörbe gespeichert:");
            const QString nochmal = QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet");
            Sachbearbeiter sb({ { fremde, 1 }, kLaden, { nochmal, 0 } });
            PelmoraKordo fenster(m_vorgaben);
            QVERIFY(meldeAn(fenster));
            QVERIFY2(sb.anzahl(fremde) == 1, qPrintable(sb.alle()));
            QString frage;
            for (const TzMeldung::Box &box : qAsConst(sb.gezeigt)) {
                if (box.text.contains(fremde)) {
                    frage = box.text;
                    WidgetEingabe::bildVonBox(box, QStringLiteral("relais_uebernahme_mit_versand"));
                }
            }
            for (const QString &teil :
                 { QStringLiteral("Positionen dieser Warenkörbe gingen an den Server, ohne dass bekannt wurde, ob "
                                  "dort ein Auftrag angelegt wurde:"),
                   QStringLiteral("Auftrag aus dem Warenkorb &quot;%1&quot; (1 Position), gesendet am 05.03.2026 um "
                                  "10:00 Uhr.")
                       .arg(kErst),
                   QStringLiteral("Gesendet für Kunde 4711 (Profil &quot;Demo&quot;)."),
                   QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90 (2 Stück).") })
                QVERIFY2(frage.contains(teil), qPrintable(frage + QStringLiteral("\nmissing: ") + teil));
            QVERIFY(saetzeGetrennt(frage));
            QCOMPARE(imKorb(fenster, kErst), artikel);
            QTRY_VERIFY(inDerKopie(KordoVersandVermerk::getAlle().value(0).getId(), QStringLiteral("\"kunde\":4713")));
            if (bestelltDort) {
                // 4713 orders the lines after a true warning: 4711's send is
                // still held, the server holds no order of it.
                bool bestellt = false;
                klickeSenden(fenster.getWarenkorbReiter().first(), &bestellt);
                QTRY_VERIFY(bestellt);
                QTRY_COMPARE(gebucht(key), 1);
                QTRY_VERIFY(inAllenKoerben(fenster).isEmpty());
                QVERIFY2(sb.anzahl(nochmal) == 1, qPrintable(sb.alle()));
                QVERIFY2(sb.alle().contains(QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90 "
                                                           "(2 Stück).")),
                         qPrintable(sb.alle()));
                dort = auftraegeAufDemServer(4713).value(0);
                QVERIFY(!dort.isEmpty());
                // 4713's order goes with 4713's own entries, never with the
                // addresses 4711's send went with.
                PelmoraClientSettings::Profil direkt = KordoSettings::instance()->getAktuellesProfil();
                direkt.server = m_server.serverText();
                PelmoraClientRequest blick(direkt, ClientKordo);
                for (const PelmoraAuftrag &auftrag : blick.getWartezustandBelege(0, Datum()).getAuftraege()) {
                    QVERIFY2(auftrag.getLieferadresse(false).getName() != QLatin1String("Werkstatt Berg")
                                 && auftrag.getRechnungsadresse().getName() != QLatin1String("Berg GmbH"),
                             qPrintable(auftrag.getBelegnummer()));
                }
                // The record stays for 4711, with the order made here.
                QCOMPARE(KordoVersandVermerk::getAlle().size(), 1);
                QCOMPARE(KordoVersandVermerk::getAlle().first().getUebernommenBestellt(), QStringList{ dort });
            }
            stand = WarenkorbTest::leseDatei(kGruppen);
        }
        setzeKunde(4711);
    }
    if (weg == UebernommenBestelltNie) {
        // The frozen server dies with 4711's request: 4711 reads that the
        // lines were ordered for 4713, and by which order; 4713 is told
        // nothing more.
        m_relais->verwirfAngehaltene();
        for (const int kunde : { 4711, 4713 }) {
            setzeKunde(kunde);
            WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
            Sachbearbeiter sb({ kLaden });
            PelmoraKordo fenster(m_vorgaben);
            QVERIFY(meldeAn(fenster));
            if (kunde == 4713) {
                QVERIFY2(!sb.alle().contains(QStringLiteral("Kunde 4711")), qPrintable(sb.alle()));
                break;
            }
            const QString hinweis = sb.gezeigt.value(0).text;
            for (const QString &teil :
                 { QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90 (2 Stück)."),
                   QStringLiteral("Die Positionen wurden mit ihrem Warenkorb für Kunde 4713 (Profil &quot;Demo "
                                  "Werkstatt Nord&quot;) übernommen und dort bestellt (Auftrag %1); hier werden sie "
                                  "nicht wieder angeboten.")
                       .arg(dort) })
                QVERIFY2(hinweis.contains(teil), qPrintable(sb.alle() + QStringLiteral("\nmissing: ") + teil));
            QVERIFY(saetzeGetrennt(hinweis));
            QVERIFY(inAllenKoerben(fenster).isEmpty());
            QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
            stand = WarenkorbTest::leseDatei(kGruppen);
        }
        setzeKunde(4711);
        QCOMPARE(gebucht(key), 1);
        QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 2);
        return;
    }
    if (weg == UebernommenBestellt || weg == UebernommenBestelltZuerst) {
        // Only now does 4711's request reach the server.
        m_relais->gibFrei();
        QTRY_COMPARE(gebucht(key), 2);
        genommen = auftraegeAufDemServer(4711).value(0);
        QVERIFY(!genommen.isEmpty());
        // A log-in of 4713: it reads (erwartet times) that 4711's order came
        // too, with the order each made.
        const auto uebernehmer = [&](int erwartet) {
            setzeKunde(4713);
            WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
            Sachbearbeiter sb({ kLaden });
            PelmoraKordo fenster(m_vorgaben);
            QVERIFY(meldeAn(fenster));
            const QString teil =
                QStringLiteral("Die Positionen OC90 (2 Stück) aus dem Warenkorb &quot;%1&quot; von Kunde 4711 (Profil "
                               "&quot;Demo&quot;) wurden für diesen Kunden übernommen und bestellt (Auftrag %2), "
                               "nachdem ihr Senden für Kunde 4711 unterbrochen worden war. Der Server hat aus jenem "
                               "Senden für Kunde 4711 ebenfalls einen Auftrag angelegt: %3 vom 05.03.2026 ")
                    .arg(kErst, dort, genommen);
            QVERIFY2(sb.anzahl(teil) == erwartet, qPrintable(sb.alle() + QStringLiteral("\nmissing: ") + teil));
            if (erwartet > 0) {
                WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_uebernommen_bestellt_uebernehmer"));
                QVERIFY(saetzeGetrennt(sb.gezeigt.value(0).text));
                // As the box shows it: quotes, never their escapes.
                const QString gezeigt = wieGezeigt(sb.gezeigt.value(0).text);
                QVERIFY2(gezeigt.contains(QStringLiteral("aus dem Warenkorb \"%1\" von Kunde 4711 (Profil \"Demo\")")
                                              .arg(kErst))
                             && !gezeigt.contains(QLatin1Char('&')),
                         qPrintable(gezeigt));
            }
            stand = WarenkorbTest::leseDatei(kGruppen);
            setzeKunde(4711);
        };
        const bool zuerst = weg == UebernommenBestelltZuerst;
        if (zuerst) {
            // 4713 logs in before 4711: it looks with 4711's customer.
            uebernehmer(1);
            if (QTest::currentTestFailed())
                return;
        }
        {
            // 4711 reads the order its send made, and the one 4713 made of
            // the same lines.
            WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
            Sachbearbeiter sb({ kLaden });
            PelmoraKordo fenster(m_vorgaben);
            QVERIFY(meldeAn(fenster));
            const QString hinweis = sb.gezeigt.value(0).text;
            WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_uebernommen_bestellt_absender"));
            for (const QString &teil :
                 { QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber erhalten."),
                   QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(genommen),
                   QStringLiteral("Die Positionen wurden mit ihrem Warenkorb für Kunde 4713 (Profil &quot;Demo "
                                  "Werkstatt Nord&quot;) übernommen und dort ebenfalls bestellt (Auftrag %1). Sie "
                                  "stehen damit in beiden Aufträgen; bitte prüfen Sie, welcher bleiben soll.")
                       .arg(dort) })
                QVERIFY2(hinweis.contains(teil), qPrintable(sb.alle() + QStringLiteral("\nmissing: ") + teil));
            QVERIFY2(!hinweis.contains(QStringLiteral("in keinem gespeicherten Warenkorb mehr")), qPrintable(hinweis));
            QVERIFY(saetzeGetrennt(hinweis));
            QVERIFY(inAllenKoerben(fenster).isEmpty());
            QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
            stand = WarenkorbTest::leseDatei(kGruppen);
        }
        // 4713 reads it once, at the first of its log-ins that can know.
        for (const bool erstesMal : { true, false }) {
            uebernehmer(erstesMal && !zuerst ? 1 : 0);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 2);
        return;
    }

    // The log-in of 4711 after the kill.
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    Sachbearbeiter sb({ { QStringLiteral("sie müssen erneut erfasst werden"), 0 },
                        { QStringLiteral("Für andere Kunden sind Warenkörbe gespeichert:"), 1 },
                        { QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet"), 0 },
                        kLaden });
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    const QString hinweis = sb.gezeigt.value(0).text;
    WidgetEingabe::bildVonBox(sb.gezeigt.value(0),
                              weg == NachDerAntwort       ? QStringLiteral("relais_kill_nach_antwort")
                              : weg == NachDerAntwortWeg ? QStringLiteral("relais_kill_nach_antwort_weg")
                                                          : QStringLiteral("relais_uebernommen_zurueck"));
    if (weg == NachDerAntwort || weg == NachDerAntwortWeg) {
        // The order the answer named: the lines went with it, the record
        // is done, also once the order has left "Wartezustand".
        QVERIFY2(hinweis.startsWith(QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber "
                                                   "erhalten.")),
                 qPrintable(sb.alle()));
        const QString satz = weg == NachDerAntwort
                                 ? QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(genommen)
                                 : QStringLiteral("Der Server hat aus diesem Senden den Auftrag %1 vom ").arg(genommen);
        QVERIFY2(hinweis.contains(satz), qPrintable(hinweis));
        if (weg == NachDerAntwortWeg)
            QVERIFY2(hinweis.contains(QStringLiteral(" mit den Positionen OC90 (2 Stück) angelegt; er steht nicht "
                                                     "mehr im Wartezustand.")),
                     qPrintable(hinweis));
        QVERIFY2(!sb.alle().contains(QStringLiteral("kein Auftrag")), qPrintable(sb.alle()));
        QCOMPARE(inAllenKoerben(fenster).size(), zeilen);
        QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
        QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 1);
        return;
    }
    // The lines are said to be where they are, in 4713's basket, and are
    // never offered back beside it.
    QVERIFY2(hinweis.contains(QStringLiteral("Die Positionen wurden mit ihrem Warenkorb für einen anderen Kunden "
                                             "übernommen und stehen dort im gespeicherten Warenkorb &quot;%1&quot; "
                                             "(Profil &quot;Demo Werkstatt Nord&quot;, Kunde 4713).")
                                  .arg(kErst)),
             qPrintable(sb.alle()));
    QVERIFY2(sb.anzahl(QStringLiteral("sie müssen erneut erfasst werden")) == 0, qPrintable(sb.alle()));
    QVERIFY(saetzeGetrennt(hinweis));
    // Taken back, the basket holds them once, with the record's question.
    QCOMPARE(inAllenKoerben(fenster), artikel);
    W *reiter = nullptr;
    for (W *korb : fenster.getWarenkorbReiter()) {
        if (!nummern(korb).isEmpty())
            reiter = korb;
    }
    QVERIFY(reiter);
    QCOMPARE(reiter->getVersandVermerke().size(), 1);
    bool bestellt = false;
    klickeSenden(reiter, &bestellt);
    QTRY_VERIFY(bestellt);
    QVERIFY2(sb.anzahl(QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet")) == 1, qPrintable(sb.alle()));
    QTRY_COMPARE(gebucht(key), 1);
    QTRY_VERIFY(nummern(reiter).isEmpty());
    QCOMPARE(inAllenKoerben(fenster).size(), zeilen);
    QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 2);
}

// A send found on no order whose lines were thrown away: every log-in names
// it, says that the lines must be entered again and offers to put them into
// a basket, until the clerk takes that; then they are back, with the record.
void TestVersandRelais::ohneAuftragUndOhneKorb()
{
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        fuelle(reiter, { QStringLiteral("OC90") });
        sendeInDenTod(reiter, false);
        Sachbearbeiter sb({ { QStringLiteral("Es befinden sich noch Positionen im Warenkorb."), 0 } });
        QTest::mouseClick(reiter->findChild<QPushButton *>(QStringLiteral("But_schliessen")), Qt::LeftButton);
        QTRY_COMPARE(fenster.getWarenkorbReiter().size(), 1);
        QCOMPARE(KordoVersandVermerk::getAlle().size(), 1);
    }
    for (const bool uebernehmen : { false, true }) {
        Sachbearbeiter sb({ { QStringLiteral("sie müssen erneut erfasst werden"), uebernehmen ? 0 : 1 }, kLaden });
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        const TzMeldung::Box box = sb.gezeigt.value(0);
        WidgetEingabe::bildVonBox(box, QStringLiteral("relais_ohne_auftrag_ohne_korb"));
        QVERIFY2(box.text.contains(QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90 (2 "
                                                  "Stück).")),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("stehen in keinem gespeicherten Warenkorb mehr: sie müssen erneut "
                                                  "erfasst werden.")),
                 qPrintable(box.text));
        QCOMPARE(box.buttons.value(0), QStringLiteral("Positionen in einen Warenkorb &übernehmen"));
        QVERIFY(saetzeGetrennt(box.text));
        QCOMPARE(KordoVersandVermerk::getAlle().size(), 1);
        if (!uebernehmen) {
            QVERIFY(imKorb(fenster, kErst).isEmpty());
            continue;
        }
        // Back in a basket of the name they were sent from, with the record:
        // before they go again the server is asked.
        QStringList namen;
        for (W *reiter : fenster.getWarenkorbReiter())
            namen << reiter->getWarenkorbName() + QLatin1Char(':') + nummern(reiter).join(QLatin1Char(','));
        QVERIFY2(imKorb(fenster, kErst) == QStringList{ QStringLiteral("OC90") },
                 qPrintable(namen.join(QLatin1Char(' ')) + QLatin1Char('\n') + sb.alle()));
        QCOMPARE(fenster.getWarenkorbReiter().first()->getVersandVermerke(),
                 QStringList{ KordoVersandVermerk::getAlle().first().getId() });
    }
    QCOMPARE(gebucht(QStringLiteral("createauftrag")), 0);
}

// A client killed while it sent: at the next start the clerk says "Nein" to
// loading the baskets of its crash copy. The lines stay stored, with the
// record of their send, and the clerk reads so; the start after offers them
// again.
void TestVersandRelais::neinNachDemAbsturz()
{
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        fuelle(reiter, { QStringLiteral("OC90") });
        sendeInDenTod(reiter, true);
    }
    WarenkorbTest::Dateistand stand = m_getoetet;
    for (const bool laden : { false, true }) {
        WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
        Sachbearbeiter sb({ { QStringLiteral("nun geladen werden?"), laden ? 0 : 1 } });
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        if (laden) {
            QCOMPARE(imKorb(fenster, kErst), QStringList{ QStringLiteral("OC90") });
            QCOMPARE(fenster.getWarenkorbReiter().first()->getVersandVermerke().size(), 1);
            break;
        }
        const QString gesagt = sb.gezeigt.last().text;
        WidgetEingabe::bildVonBox(sb.gezeigt.last(), QStringLiteral("relais_nein_nach_absturz"));
        QVERIFY2(gesagt.contains(QStringLiteral("Die Positionen werden nicht geladen. Sie bleiben gespeichert und "
                                                "werden bei der nächsten Anmeldung wieder angeboten:")),
                 qPrintable(sb.alle()));
        QVERIFY2(gesagt.contains(QStringLiteral("&quot;%1&quot; (Profil &quot;Demo&quot;, Kunde 4711): 1 Position, "
                                                "Senden unterbrochen, Ergebnis unbekannt")
                                     .arg(kErst)),
                 qPrintable(gesagt));
        QVERIFY2(gesagt.contains(QStringLiteral("sieht Pelmora kordo im Wartezustand nach")), qPrintable(gesagt));
        QVERIFY(imKorb(fenster, kErst).isEmpty());
        QCOMPARE(KordoSettings::instance()->getWarenkorb(kErst).size(), 1);
        QCOMPARE(KordoSettings::instance()->getWarenkorbVersand(kErst).size(), 1);
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    QCOMPARE(gebucht(QStringLiteral("createauftrag")), 0);
}

namespace {

// The street field of the order dialog's delivery address.
QLineEdit *lieferStrasse(DlgKordoBestellen *dlg)
{
    return kind<QLineEdit>(kind<QWidget>(dlg, "Wid_lieferadressen"), "Lineed_strasse");
}

// The clerk's order of the repeat's road: delivered free by the tour's
// first departure to another street, with order number, orderer and remark.
void bestelleMitTour(DlgKordoBestellen *dlg)
{
    Form form(dlg);
    form.waehle(QStringLiteral("Combo_zustellung"), 5);
    WidgetEingabe::imNaechstenDialog<DlgKordoTourAuswahl>(dlg, [](DlgKordoTourAuswahl *auswahl) {
        Form tour(auswahl);
        auto *zeiten = tour.w<TzTable>(QStringLiteral("Tab_zeiten"));
        QTest::mouseClick(zeiten->viewport(), Qt::LeftButton, Qt::NoModifier,
                          zeiten->visualRect(zeiten->getModel()->index(0, 3)).center());
        tour.klicke(QStringLiteral("But_ok"));
    });
    form.klicke(QStringLiteral("But_wunschtour"));
    form.tippeInCombo(QStringLiteral("Combo_besteller"), QStringLiteral("Max Muster"));
    form.tippeInCombo(QStringLiteral("Combo_bemerkung"), QStringLiteral("Bitte klingeln"));
    WidgetEingabe::tippe(form.w<QLineEdit>(QStringLiteral("Lineed_bestellnummer")), QStringLiteral("BN-S2"));
    // Delivered elsewhere than the customer's stored address.
    ersetze(lieferStrasse(dlg), QStringLiteral("Nebenweg 7"));
    form.klicke(QStringLiteral("But_senden"));
}

} // namespace

void TestVersandRelais::wiederholtesSenden_data()
{
    QTest::addColumn<bool>("getoetet");
    QTest::newRow("the wait left, the server never files it") << false;
    QTest::newRow("the client killed during the wait, the server never files it") << true;
}

// A send of unknown outcome that made no order goes again with "Trotzdem
// senden": the order dialog opens as the clerk left it, and the order booked
// carries the order number, orderer, remark, delivery charge and tour the
// clerk had chosen, not the dialog's defaults (a parcel service that costs).
void TestVersandRelais::wiederholtesSenden()
{
    QFETCH(bool, getoetet);
    const QString key = QStringLiteral("createauftrag");
    const QString nochmal = QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet");
    auto fenster = std::make_unique<PelmoraKordo>(m_vorgaben);
    QVERIFY(meldeAn(*fenster));
    W *reiter = fenster->addWarenkorbReiter(kErst);
    fuelle(reiter, { QStringLiteral("OC90") });
    sendeInDenTod(reiter, getoetet, bestelleMitTour);
    QCOMPARE(gebucht(key), 0);
    Sachbearbeiter sb({ kLaden, { nochmal, 0 } });
    if (getoetet) {
        fenster.reset();
        WarenkorbTest::setzeStand(m_getoetet, kGruppen, { QStringLiteral("WarenkorbVersand") });
        fenster = std::make_unique<PelmoraKordo>(m_vorgaben);
        QVERIFY(meldeAn(*fenster));
        reiter = nullptr;
        for (W *korb : fenster->getWarenkorbReiter()) {
            if (!nummern(korb).isEmpty())
                reiter = korb;
        }
        QVERIFY2(reiter, qPrintable(sb.alle()));
        QCOMPARE(reiter->getVersandVermerke().size(), 1);
    }
    // What the order dialog remembers from one order to the next is the last
    // order's, of whichever basket, and a killed client wrote nothing of
    // this one: here it remembers nothing.
    BestellTest::vergissEingaben();

    QString bestellnummer;
    QString besteller;
    QString bemerkung;
    int zustellung = -1;
    QString tour;
    QString strasse;
    bool bestellt = false;
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(
        reiter,
        [&](DlgKordoBestellen *dlg) {
            Form form(dlg);
            bestellnummer = form.w<QLineEdit>(QStringLiteral("Lineed_bestellnummer"))->text();
            besteller = form.w<QComboBox>(QStringLiteral("Combo_besteller"))->currentText();
            bemerkung = form.w<QComboBox>(QStringLiteral("Combo_bemerkung"))->currentText();
            zustellung = form.w<QComboBox>(QStringLiteral("Combo_zustellung"))->currentData().toInt();
            tour = form.w<QPushButton>(QStringLiteral("But_wunschtour"))->text();
            strasse = lieferStrasse(dlg)->text();
            WidgetEingabe::bild(dlg, QStringLiteral("relais_wiederholtes_senden"));
            // The clerk sees it all and sends as it stands.
            form.klicke(QStringLiteral("But_senden"));
        },
        &bestellt);
    QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    QTRY_VERIFY2(bestellt, qPrintable(sb.alle()));
    QVERIFY2(sb.anzahl(nochmal) == 1, qPrintable(sb.alle()));
    QCOMPARE(bestellnummer, QStringLiteral("BN-S2"));
    QCOMPARE(besteller, QStringLiteral("Max Muster"));
    QCOMPARE(bemerkung, QStringLiteral("Bitte klingeln"));
    QCOMPARE(zustellung, 5);
    QVERIFY2(tour.endsWith(QStringLiteral("&Uhr")), qPrintable(tour));
    QCOMPARE(strasse, QStringLiteral("Nebenweg 7"));
    QTRY_COMPARE(gebucht(key), 1);
    QTRY_VERIFY(nummern(reiter).isEmpty());
    // Booked once, as the clerk had chosen: free by the tour.
    QCOMPARE(auftraegeInDerDemo(),
             QStringList{ QStringLiteral("BN-S2|Max Muster|Bitte klingeln|Tour: 0,00|Tour Nord|Nebenweg 7") });
    QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 2);
}

// The demo started anew from its data ("--neu") while the client keeps the
// numbers of the documents it sent: a send whose answer is lost then finds
// the order it made under a number of its own, never under one of an order
// the client sent before, which it would take for that one and offer to
// send again.
void TestVersandRelais::nachNeuemDemoStand()
{
    const QString pfad = QStringLiteral("/createauftrag");
    QString frueher;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.getWarenkorbReiter().first();
        fuelle(reiter, { QStringLiteral("OC90") });
        Boxen boxen;
        QVERIFY(sende(reiter));
        QTRY_VERIFY(nummern(reiter).isEmpty());
        const QStringList gebucht = auftraegeAufDemServer();
        QCOMPARE(gebucht.size(), 1);
        frueher = gebucht.first();
    }
    // scripts/run --demo --neu: the demo server starts from its data again.
    m_demo.reset();
    m_demo = std::make_unique<DemoBestellServer>(m_ordner.filePath(QStringLiteral("demo%1.db").arg(m_lauf)));
    QString fehler;
    QVERIFY2(m_demo->setzeZurueck(&fehler), qPrintable(fehler));
    QVERIFY2(m_demo->oeffne(&fehler), qPrintable(fehler));
    QVERIFY(auftraegeAufDemServer().isEmpty());

    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    W *reiter = fenster.getWarenkorbReiter().first();
    fuelle(reiter, { QStringLiteral("C30005") });
    {
        Boxen boxen;
        setzeAusfall(Verloren, pfad);
        QVERIFY(sende(reiter));
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        nachDemAusfall(Verloren);
    }
    const QStringList gebucht = auftraegeAufDemServer();
    QCOMPARE(gebucht.size(), 1);

    // Sent again: the clerk is shown the order the lost answer would have
    // named, and sends nothing.
    Boxen frage;
    frage.antworten = { 1 };
    bool nochmal = false;
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(reiter, bestelle, &nochmal);
    QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    QTRY_VERIFY(!frage.gezeigt.isEmpty());
    const QString hinweis = frage.texte().first();
    WidgetEingabe::bildVonBox(frage.gezeigt.first(), QStringLiteral("relais_nach_neuem_demostand"));
    QVERIFY2(hinweis.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 ").arg(gebucht.first())),
             qPrintable(hinweis));
    QVERIFY2(!hinweis.contains(frueher), qPrintable(hinweis));
    QVERIFY(!nochmal);
    QCOMPARE(gebucht, auftraegeAufDemServer());
    QVERIFY2(gebucht.first() != frueher, qPrintable(frueher));
}

// How the clerk's first "Senden" in the order dialog ends.
enum Fehlschlag {
    VerbindungAbgewiesen = 0, // the server's port refuses the connection
    VomServerAbgewiesen = 1,  // the server answers with its message, no order
    PruefungDannAbbrechen = 2, // a check of "Senden" stops it; the clerk cancels
    Bestellt = 3              // the order is made
};

void TestVersandRelais::eingabenNachFehlschlag_data()
{
    QTest::addColumn<int>("fehlschlag");
    QTest::newRow("connection refused") << int(VerbindungAbgewiesen);
    QTest::newRow("refused by the server") << int(VomServerAbgewiesen);
    QTest::newRow("stopped by a check, then cancelled") << int(PruefungDannAbbrechen);
    QTest::newRow("ordered: the next order starts empty") << int(Bestellt);
}

// The clerk types order number, orderer and remark and sends; the send
// makes no order. The next F12 on the same lines opens the order dialog
// with what was typed, and the order then carries it; after an order the
// next dialog starts empty.
void TestVersandRelais::eingabenNachFehlschlag()
{
    QFETCH(int, fehlschlag);
    const QString key = QStringLiteral("createauftrag");
    const QStringList artikel{ QStringLiteral("OC90") };
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    W *reiter = fenster.addWarenkorbReiter(kErst);
    fuelle(reiter, artikel);
    Sachbearbeiter sb({});
    bool gespielt = false;
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(
        reiter,
        [&](DlgKordoBestellen *dlg) {
            Form form(dlg);
            form.waehle(QStringLiteral("Combo_zustellung"), 4);
            form.tippeInCombo(QStringLiteral("Combo_besteller"), QStringLiteral("Max Muster"));
            form.tippeInCombo(QStringLiteral("Combo_bemerkung"), QStringLiteral("Bitte klingeln"));
            ersetze(form.w<QLineEdit>(QStringLiteral("Lineed_bestellnummer")), QStringLiteral("BN-9"));
            if (fehlschlag == VerbindungAbgewiesen)
                m_relais->weiseAb();
            if (fehlschlag == VomServerAbgewiesen)
                m_abweisung = QStringLiteral("Der Auftrag kann derzeit nicht angenommen werden.");
            if (fehlschlag == PruefungDannAbbrechen)
                form.combo(QStringLiteral("Combo_zustellung"))->setCurrentIndex(-1);
            form.klicke(QStringLiteral("But_senden"));
            if (fehlschlag == PruefungDannAbbrechen && dlg->isVisible())
                form.klicke(QStringLiteral("But_abbrechen"));
        },
        &gespielt);
    QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    QTRY_VERIFY(gespielt);
    const QStringList erwartet{ QStringLiteral("nicht erreichbar"),
                                QStringLiteral("Der Auftrag kann derzeit nicht angenommen werden."),
                                QStringLiteral("Es muss eine Zustellungsart für die Filiale ausgewählt werden!"),
                                QStringLiteral("erfolgreich versendet") };
    QTRY_VERIFY2(sb.anzahl(erwartet.at(fehlschlag)) == 1, qPrintable(sb.alle()));
    if (fehlschlag == VerbindungAbgewiesen)
        QVERIFY(m_relais->nimmAn());
    m_abweisung.clear();
    QCOMPARE(gebucht(key), fehlschlag == Bestellt ? 1 : 0);
    if (fehlschlag == Bestellt) {
        QTRY_VERIFY(nummern(reiter).isEmpty());
        fuelle(reiter, artikel);
    }
    QCOMPARE(nummern(reiter), artikel);

    // F12: the dialog as the clerk left it, sent as it stands.
    QStringList felder;
    bool bestellt = false;
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(
        reiter,
        [&](DlgKordoBestellen *dlg) {
            Form form(dlg);
            felder << form.w<QLineEdit>(QStringLiteral("Lineed_bestellnummer"))->text()
                   << form.combo(QStringLiteral("Combo_besteller"))->currentText()
                   << form.combo(QStringLiteral("Combo_bemerkung"))->currentText();
            form.klicke(QStringLiteral("But_senden"));
        },
        &bestellt);
    QTest::keyClick(reiter->findChild<QWidget *>(QStringLiteral("Tab_artikel")), Qt::Key_F12);
    QTRY_VERIFY2(bestellt, qPrintable(sb.alle()));
    const bool behalten = fehlschlag != Bestellt;
    QCOMPARE(felder, behalten ? (QStringList{ "BN-9", "Max Muster", "Bitte klingeln" })
                              : (QStringList{ QString(), QString(), QString() }));
    QTRY_COMPARE(gebucht(key), behalten ? 1 : 2);
    QTRY_VERIFY(nummern(reiter).isEmpty());
    if (behalten)
        QCOMPARE(auftraegeInDerDemo().value(0).section(QLatin1Char('|'), 0, 2),
                 QStringLiteral("BN-9|Max Muster|Bitte klingeln"));
}

void TestVersandRelais::empfangenUndUnbekannt_data()
{
    // Whose send the clerk says the order was: the first one asked about
    // (the send that never arrived) or, after "Nein" to it, the second.
    QTest::addColumn<bool>("ersteJa");
    QTest::newRow("Nein to the send that never arrived, Ja to the other") << false;
    QTest::newRow("Ja to the first send asked about") << true;
}

// "Erst" goes to a frozen server that dies with it: it never arrives. The
// same lines from "Zweit" go with "Trotzdem senden", that wait is left, and
// the server files them after the thaw; the client is killed. At the next
// start the clerk says which send made the order: a send said not to have
// made it is never named beside it again, and the account names the order
// with the send it was given to, apart from the send whose outcome stays
// unknown, and in the sentence that its lines left the baskets.
void TestVersandRelais::empfangenUndUnbekannt()
{
    QFETCH(bool, ersteJa);
    const QString key = QStringLiteral("createauftrag");
    const QStringList artikel{ QStringLiteral("OC90") };
    WarenkorbTest::Dateistand stand;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *erster = fenster.addWarenkorbReiter(kErst);
        fuelle(erster, artikel);
        sendeInDenTod(erster, false);
        TzClock::setJetzt(kJetzt.addSecs(300));
        W *zweiter = fenster.addWarenkorbReiter(kZweit);
        fuelle(zweiter, artikel);
        setzeAusfall(Eingefroren, QStringLiteral("/createauftrag"));
        Sachbearbeiter sb({ { kFremderVersand, 0 } });
        bool bestellt = false;
        klickeSenden(zweiter, &bestellt);
        QTRY_VERIFY(bestellt);
        QTRY_VERIFY2(sb.anzahl(QStringLiteral("ist unbekannt")) >= 2, qPrintable(sb.alle()));
        m_stopp.reset();
        m_relais->gibFrei();
        QTRY_COMPARE(gebucht(key), 1);
        QTRY_VERIFY(QStringList(WarenkorbTest::leseDatei(kGruppen).values())
                        .join(QLatin1Char(' '))
                        .contains(QStringLiteral("\"name\":\"%1\"").arg(kZweit)));
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    const QString auftrag = auftraegeAufDemServer().value(0);
    QVERIFY(!auftrag.isEmpty());
    const QString nehmer = ersteJa ? kErst : kZweit;
    const QString anderer = ersteJa ? kZweit : kErst;

    TzClock::setJetzt(kJetzt.addSecs(600));
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    const QString frage = QStringLiteral("des Warenkorbs \"%1\" entstanden?");
    Sachbearbeiter sb({ { frage.arg(kErst), ersteJa ? 0 : 1 }, { frage.arg(kZweit), 0 }, kLaden });
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    // Asked once for each send it may be, and, after "Nein", about the other
    // alone.
    QVERIFY2(sb.anzahl(frage.arg(kErst)) == 1 && sb.anzahl(frage.arg(kZweit)) == (ersteJa ? 0 : 1),
             qPrintable(sb.alle()));
    if (!ersteJa) {
        QString zweite;
        for (const TzMeldung::Box &box : qAsConst(sb.gezeigt)) {
            if (box.text.contains(frage.arg(kZweit)))
                zweite = box.text;
        }
        QVERIFY2(!zweite.contains(QStringLiteral("Ebenso kann ihn")), qPrintable(zweite));
    }
    QString bericht;
    for (const TzMeldung::Box &box : qAsConst(sb.gezeigt)) {
        if (box.text.startsWith(QStringLiteral("Das Senden wurde unterbrochen.")))
            bericht = box.text;
    }
    QVERIFY2(!bericht.isEmpty(), qPrintable(sb.alle()));
    WidgetEingabe::bildVonBox({ TzMeldung::BoxArt::Warnung, QMessageBox::Warning, QStringLiteral("Warnung"), bericht,
                                {}, 0, -1, {} },
                              QStringLiteral("relais_empfangen_und_unbekannt"));
    // The order with its send, the send without one apart, each once.
    const QString send = QStringLiteral("<li>Auftrag aus dem Warenkorb &quot;%1&quot; (1 Position), gesendet am "
                                        "05.03.2026 um %2 Uhr.");
    const QStringList teile{
        QStringLiteral("Das Senden wurde unterbrochen. Aus folgendem Senden hat der Server den Auftrag erhalten:"),
        send.arg(nehmer, ersteJa ? QStringLiteral("10:00") : QStringLiteral("10:05")),
        QStringLiteral("Im Wartezustand steht der Auftrag %1 vom ").arg(auftrag),
        QStringLiteral("Bei folgendem Auftrag ist unbekannt, ob der Server ihn angelegt hat:"),
        send.arg(anderer, ersteJa ? QStringLiteral("10:05") : QStringLiteral("10:00")),
        QStringLiteral("nur Aufträge, die nicht aus diesem Senden stammen: %1 vom ").arg(auftrag),
        QStringLiteral("Die Positionen des erhaltenen Auftrags %1 wurden aus den gespeicherten Warenkörben genommen, "
                       "wie nach einem erfolgreichen Senden.")
            .arg(auftrag)
    };
    int ab = 0;
    for (const QString &teil : teile) {
        const int da = bericht.indexOf(teil, ab);
        QVERIFY2(da >= 0, qPrintable(bericht + QStringLiteral("\nmissing in order: ") + teil));
        ab = da + teil.size();
    }
    QVERIFY(saetzeGetrennt(bericht));
    // The lines of the order left its send's basket; the other's stay.
    QVERIFY(imKorb(fenster, nehmer).isEmpty());
    QCOMPARE(imKorb(fenster, anderer), artikel);
    QCOMPARE(gebucht(key), 1);
}

// The basket goes to a frozen server, the clerk leaves the wait; sent again
// with "Trotzdem senden", the first send's request reaches the server while
// the order dialog is open, before the second send reads "Wartezustand";
// that wait is left too. At the third try the clerk reads that the basket
// went twice, each send with what the server made of it: the order is the
// first send's (which stayed open through the second), named as its order
// under it and as that send's under the second; not that it was there
// before, nor that both sends are still of unknown outcome.
void TestVersandRelais::mehrmalsUnbekannt()
{
    const QString key = QStringLiteral("createauftrag");
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    W *reiter = fenster.addWarenkorbReiter(kErst);
    fuelle(reiter, { QStringLiteral("OC90") });
    sendeInDenTod(reiter, false, bestelle, true);
    TzClock::setJetzt(kJetzt.addSecs(300));
    {
        Sachbearbeiter sb({ { QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet"), 0 } });
        bool gespielt = false;
        BestellTest::imNaechstenDialog<DlgKordoBestellen>(
            reiter,
            [&](DlgKordoBestellen *dlg) {
                m_relais->gibFrei();
                QTRY_COMPARE(gebucht(key), 1);
                setzeAusfall(Eingefroren, QStringLiteral("/createauftrag"));
                Form(dlg).klicke(QStringLiteral("But_senden"));
            },
            &gespielt);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QTRY_VERIFY2(gespielt, qPrintable(sb.alle()));
        QTRY_VERIFY2(sb.anzahl(QStringLiteral("ist unbekannt")) >= 2, qPrintable(sb.alle()));
        m_stopp.reset();
    }
    const QString erster = auftraegeAufDemServer().value(0);
    QVERIFY(!erster.isEmpty());
    TzClock::setJetzt(kJetzt.addSecs(600));
    const QString zweimal = QStringLiteral("Dieser Warenkorb wurde schon 2-mal gesendet");
    Sachbearbeiter sb({ { zweimal, 1 } });
    bool bestellt = false;
    klickeSenden(reiter, &bestellt);
    QTRY_VERIFY2(sb.anzahl(zweimal) == 1, qPrintable(sb.alle()));
    QVERIFY(!bestellt);
    const QString frage = sb.gezeigt.value(0).text;
    WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_mehrmals_unbekannt"));
    const int ersteSendung = frage.indexOf(QStringLiteral("gesendet am 05.03.2026 um 10:00 Uhr."));
    const int zweiteSendung = frage.indexOf(QStringLiteral("gesendet am 05.03.2026 um 10:05 Uhr."));
    QVERIFY2(ersteSendung >= 0 && zweiteSendung > ersteSendung, qPrintable(frage));
    // The first send's bullet names the order as its own.
    QVERIFY2(frage.mid(ersteSendung, zweiteSendung - ersteSendung)
                 .contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 vom 05.03.2026 10:0").arg(erster)),
             qPrintable(frage));
    for (const QString &teil :
         { QStringLiteral("Auftrag aus dem Warenkorb &quot;%1&quot; (1 Position), gesendet am 05.03.2026 um 10:05 Uhr. "
                          "Derselbe Warenkorb wurde vorher schon gesendet: am 05.03.2026 um 10:00 Uhr mit denselben "
                          "Positionen.")
               .arg(kErst),
           QStringLiteral("nur Aufträge, die nicht aus diesem Senden stammen: %1 vom 05.03.2026 10:0").arg(erster),
           QStringLiteral("(von diesem Programm aus dem Warenkorb &quot;%1&quot; um 10:00 Uhr gesendet)").arg(kErst),
           QStringLiteral("Die Anfrage eines Sendens ohne bekannten Auftrag kann auch nach einem erneuten Senden noch "
                          "beim Server ankommen") })
        QVERIFY2(frage.contains(teil), qPrintable(QStringLiteral("missing: ") + teil + QStringLiteral("\nin: ") + frage));
    QVERIFY(!frage.contains(QStringLiteral("stand schon vor diesem Senden")));
    QVERIFY(!frage.contains(QStringLiteral("ebenfalls mit unbekanntem Ergebnis")));
    QVERIFY(saetzeGetrennt(frage));
    QCOMPARE(nummern(reiter), QStringList{ QStringLiteral("OC90") });
}


namespace {

// What the clerk does in the order dialog after "Trotzdem senden".
enum TrotzdemWeg {
    Gesendet = 0,            // "Senden": the order is made
    Abgebrochen = 1,         // "Abbrechen"
    MitEscape = 2,           // Escape
    ErsteWarteVerlassen = 3, // "Senden", and the wait for "Wartezustand" before the order is left
    DialogGetoetet = 4       // the client is killed while the dialog is open
};

// What becomes of the first send's request.
enum ErsterAuftrag {
    Angekommen = 0, // filed at once, its answer lost
    KommtSpaet = 1, // held by a frozen server, the wait left; filed after the clerk went on
    KommtNie = 2,   // held, the wait left; the server dies with it
    KommtImDialog = 3 // held, the wait left; filed while the clerk fills the order dialog of "Trotzdem senden"
};

// Every text of the road, one after the other, the last one first read.
QString texte(const Sachbearbeiter &sb, int ab = 0)
{
    QStringList alle;
    for (int i = ab; i < sb.gezeigt.size(); ++i)
        alle << sb.gezeigt.at(i).text;
    return alle.join(QStringLiteral("\n---\n"));
}

// Whether every part stands in the text; the first missing one in fehlt.
bool enthaeltAlle(const QString &text, const QStringList &teile, QString *fehlt)
{
    for (const QString &teil : teile) {
        if (!text.contains(teil)) {
            *fehlt = QStringLiteral("missing: ") + teil + QStringLiteral("\nin: ") + text;
            return false;
        }
    }
    return true;
}

const QString kNochmal = QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet");
const QString kWeiterNachsehen = QStringLiteral("bis Sie das beenden.");

} // namespace

void TestVersandRelais::trotzdemSenden_data()
{
    QTest::addColumn<int>("weg");
    QTest::addColumn<int>("erster");
    const QStringList wege{ QStringLiteral("sent"), QStringLiteral("dialog cancelled"), QStringLiteral("Escape"),
                            QStringLiteral("its first wait left"), QStringLiteral("client killed in the dialog") };
    const QStringList erste{ QStringLiteral("first order arrived"), QStringLiteral("first order arriving late"),
                             QStringLiteral("first order never arriving"),
                             QStringLiteral("first order arriving as the second is filled in") };
    for (int weg = Gesendet; weg <= DialogGetoetet; ++weg) {
        for (int erster = Angekommen; erster <= KommtNie; ++erster)
            QTest::newRow(qPrintable(wege.at(weg) + QStringLiteral(", ") + erste.at(erster))) << weg << erster;
    }
    // What the send read as it began names that order in its success box.
    QTest::newRow(qPrintable(wege.at(Gesendet) + QStringLiteral(", ") + erste.at(KommtImDialog)))
        << int(Gesendet) << int(KommtImDialog);
}

// A send of unknown outcome, and "Trotzdem senden" at the next F12. Whatever
// the clerk then does in the order dialog, the first send stays what it is
// until its own outcome is known: its order (there at once, arriving late,
// never) is named as its order by the next look, by the log-in and, where the
// lines went again, as a second order of them; it is never called an order
// "nicht aus diesem Senden" of this program. The server books what the
// clerk sent, each once.
void TestVersandRelais::trotzdemSenden()
{
    QFETCH(int, weg);
    QFETCH(int, erster);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    const QStringList artikel{ QStringLiteral("OC90") };
    const bool gesendet = weg == Gesendet;
    // The first send's order is there before the second one's ends.
    const bool vorDemZweiten = erster == Angekommen || erster == KommtImDialog;
    QString ersterAuftrag;
    QString zweiterAuftrag;
    QString fehlt;
    WarenkorbTest::Dateistand stand;
    // Never said of the first send's own order.
    const auto nichtFremd = [&ersterAuftrag](const QString &text) {
        return ersterAuftrag.isEmpty()
               || !text.contains(
                   QStringLiteral("nicht aus diesem Senden stammen: %1").arg(ersterAuftrag));
    };
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        fuelle(reiter, artikel);
        if (erster == Angekommen) {
            sendeOhneAntwort(reiter, &ersterAuftrag);
            if (QTest::currentTestFailed())
                return;
        } else {
            sendeInDenTod(reiter, false, bestelle, erster == KommtSpaet || erster == KommtImDialog);
        }
        QCOMPARE(nummern(reiter), artikel);
        TzClock::setJetzt(kJetzt.addSecs(300));

        // F12: the question names what the server holds; "Trotzdem senden".
        Sachbearbeiter sb({ { kNochmal, 0 } });
        bool gespielt = false;
        BestellTest::imNaechstenDialog<DlgKordoBestellen>(
            reiter,
            [&](DlgKordoBestellen *dlg) {
                Form form(dlg);
                switch (weg) {
                case Gesendet:
                    if (erster == KommtImDialog) {
                        m_relais->gibFrei();
                        QTRY_COMPARE(gebucht(key), 1);
                        ersterAuftrag = auftraegeAufDemServer().value(0);
                    }
                    bestelle(dlg);
                    break;
                case Abgebrochen:
                    form.klicke(QStringLiteral("But_abbrechen"));
                    break;
                case MitEscape:
                    QTest::keyClick(dlg, Qt::Key_Escape);
                    break;
                case ErsteWarteVerlassen: {
                    m_relais->setVerhalten(QStringLiteral("/beleganfrage"), { TestRelais::Anhalten });
                    WartenStopp stopp(m_relais.get(), QStringLiteral("/beleganfrage"));
                    bestelle(dlg);
                    if (dlg->isVisible())
                        form.klicke(QStringLiteral("But_abbrechen"));
                    break;
                }
                case DialogGetoetet:
                    // What the file holds now is what the next start finds.
                    stand = WarenkorbTest::leseDatei(kGruppen);
                    form.klicke(QStringLiteral("But_abbrechen"));
                    break;
                }
            },
            &gespielt);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QTRY_VERIFY2(gespielt, qPrintable(sb.alle()));
        QVERIFY2(sb.anzahl(kNochmal) == 1, qPrintable(sb.alle()));
        const QString frage = sb.gezeigt.first().text;
        if (weg == Gesendet && erster == KommtSpaet)
            WidgetEingabe::bildVonBox(sb.gezeigt.first(), QStringLiteral("relais_trotzdem_frage"));
        if (erster == Angekommen) {
            QVERIFY2(frage.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 vom").arg(ersterAuftrag)),
                     qPrintable(frage));
            // Its order known, the send is not called one of unknown outcome.
            QVERIFY2(frage.startsWith(QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet; der Server hat "
                                                     "daraus einen Auftrag angelegt:")),
                     qPrintable(frage));
            QVERIFY2(!frage.contains(QStringLiteral("ohne dass bekannt wurde")), qPrintable(frage));
        } else {
            // Nothing there yet, and the clerk reads that it may still come.
            QVERIFY2(enthaeltAlle(frage,
                                  { QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90 (2 "
                                                   "Stück)."),
                                    QStringLiteral("Die Anfrage eines Sendens ohne bekannten Auftrag kann auch nach "
                                                   "einem erneuten Senden noch beim Server ankommen; dann stehen die "
                                                   "Positionen in zwei Aufträgen.") },
                                  &fehlt),
                     qPrintable(fehlt));
        }
        if (gesendet) {
            QTRY_VERIFY2(sb.anzahl(QStringLiteral("erfolgreich versendet")) == 1, qPrintable(sb.alle()));
            QTRY_VERIFY(nummern(reiter).isEmpty());
            const QStringList auftraege = auftraegeAufDemServer();
            zweiterAuftrag = auftraege.value(auftraege.size() - 1);
            // The success box says what stands beside the new order.
            const QString erfolg = sb.gezeigt.last().text;
            WidgetEingabe::bildVonBox(sb.gezeigt.last(), QStringLiteral("relais_trotzdem_erfolg"));
            QVERIFY2(erfolg.contains(QStringLiteral("Der Auftrag %1 wurde erfolgreich versendet.").arg(zweiterAuftrag)),
                     qPrintable(erfolg));
            QVERIFY2(erfolg.contains(
                         vorDemZweiten
                             ? QStringLiteral("Die Positionen stehen auch im Auftrag aus dem früheren Senden am "
                                              "05.03.2026 um 10:00 Uhr: %1 vom ")
                                   .arg(ersterAuftrag)
                             : QStringLiteral("Ob das frühere Senden am 05.03.2026 um 10:00 Uhr einen Auftrag angelegt "
                                              "hat, ist weiter unbekannt.")),
                     qPrintable(erfolg));
        } else {
            QCOMPARE(nummern(reiter), artikel);
            QCOMPARE(m_relais->anzahl(pfad), 1);
        }
        if (weg == ErsteWarteVerlassen)
            QVERIFY2(sb.anzahl(QStringLiteral("Es wurde nichts gesendet")) == 1, qPrintable(sb.alle()));

        // The first send's request reaches the server only now, or never.
        if (erster == KommtSpaet) {
            m_relais->gibFrei();
            QTRY_COMPARE(gebucht(key), gesendet ? 2 : 1);
            const QStringList auftraege = auftraegeAufDemServer();
            ersterAuftrag = auftraege.value(auftraege.value(0) == zweiterAuftrag ? 1 : 0);
            QVERIFY(!ersterAuftrag.isEmpty());
        }

        if (weg != DialogGetoetet) {
            // The next look names the first send's order as its order; where
            // the lines went again, as a second order of them.
            const int vorher = sb.gezeigt.size();
            sb.regeln = { { kNochmal, 1 }, { kFremderVersand, 1 } };
            bool dialog = false;
            BestellTest::imNaechstenDialog<DlgKordoBestellen>(
                reiter, [](DlgKordoBestellen *dlg) { Form(dlg).klicke(QStringLiteral("But_abbrechen")); }, &dialog);
            if (gesendet)
                fuelle(reiter, artikel);
            QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            const QString blick = texte(sb, vorher);
            QVERIFY2(nichtFremd(blick), qPrintable(blick));
            if (gesendet && vorDemZweiten) {
                // That send is done with: its order is this program's own.
                QVERIFY2(blick.isEmpty(), qPrintable(blick));
                QVERIFY(dialog);
            } else if (erster == KommtNie) {
                // What the server holds of the lines, and why it does not count.
                QVERIFY2(blick.contains(gesendet ? QStringLiteral("nur Aufträge, die nicht aus diesem Senden stammen: "
                                                                  "%1 vom ")
                                                       .arg(zweiterAuftrag)
                                                 : QStringLiteral("Im Wartezustand steht kein Auftrag mit den "
                                                                  "Positionen OC90 (2 Stück).")),
                         qPrintable(blick));
            } else {
                QVERIFY2(blick.contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 vom").arg(ersterAuftrag)),
                         qPrintable(blick));
            }
            if (gesendet && !vorDemZweiten) {
                QVERIFY2(blick.startsWith(kFremderVersand), qPrintable(blick));
                QVERIFY2(blick.contains(QStringLiteral("Die Positionen wurden danach erneut gesendet und mit dem "
                                                       "Auftrag %1 bestellt. %2")
                                            .arg(zweiterAuftrag,
                                                 erster == KommtSpaet
                                                     ? QStringLiteral("Mit dem Auftrag aus diesem Senden stehen sie "
                                                                      "damit in zwei Aufträgen")
                                                     : QStringLiteral("Legt der Server aus diesem Senden noch einen "
                                                                      "Auftrag an, stehen sie in zwei Aufträgen"))),
                         qPrintable(blick));
                if (erster == KommtSpaet)
                    WidgetEingabe::bildVonBox(sb.gezeigt.at(vorher), QStringLiteral("relais_trotzdem_zweiter_auftrag"));
            }
            // Killed once the crash copy holds the basket as it stands.
            QTRY_VERIFY(fenster.getWarenkoerbe()->isSicherungGeschrieben());
            stand = WarenkorbTest::leseDatei(kGruppen);
        }
    }

    // The log-in: the first send named with what the server made of it.
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    Sachbearbeiter sb({ kLaden });
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    const QString anmeldung = sb.alle();
    QVERIFY2(nichtFremd(anmeldung), qPrintable(anmeldung));
    if (gesendet && vorDemZweiten) {
        QVERIFY2(!anmeldung.contains(QStringLiteral("Das Senden wurde unterbrochen")), qPrintable(anmeldung));
    } else if (erster == KommtNie) {
        QStringList teile{ QStringLiteral("Das Senden wurde unterbrochen: bei folgendem Auftrag ist unbekannt, ob der "
                                          "Server ihn angelegt hat."),
                           QStringLiteral("Auftrag aus dem Warenkorb &quot;%1&quot; (1 Position), gesendet am "
                                          "05.03.2026 um 10:00 Uhr.")
                               .arg(kErst) };
        if (gesendet) {
            // The order made since is this program's, and the lines were
            // ordered with it: not offered back; the record stays until an
            // order shows or the clerk says to stop.
            teile << QStringLiteral("nur Aufträge, die nicht aus diesem Senden stammen: %1 vom ").arg(zweiterAuftrag)
                  << QStringLiteral("(von diesem Programm aus dem Warenkorb &quot;%1&quot; um 10:05 Uhr gesendet)")
                         .arg(kErst)
                  << QStringLiteral("Die Positionen wurden danach erneut gesendet und mit dem Auftrag %1 bestellt. "
                                    "Legt der Server aus diesem Senden noch einen Auftrag an, stehen sie in zwei "
                                    "Aufträgen; Pelmora kordo nennt ihn dann.")
                         .arg(zweiterAuftrag)
                  << kWeiterNachsehen;
            QVERIFY2(!anmeldung.contains(QStringLiteral("sie müssen erneut erfasst werden")), qPrintable(anmeldung));
        } else {
            teile << QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen OC90 (2 Stück).");
        }
        QVERIFY2(enthaeltAlle(anmeldung, teile, &fehlt), qPrintable(fehlt));
    } else {
        QStringList teile{ QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber erhalten."),
                           QStringLiteral("Im Wartezustand steht der Auftrag %1 vom").arg(ersterAuftrag) };
        if (gesendet)
            teile << QStringLiteral("Die Positionen wurden danach erneut gesendet und mit dem Auftrag %1 bestellt. Mit "
                                    "dem Auftrag aus diesem Senden stehen sie damit in zwei Aufträgen; bitte prüfen "
                                    "Sie, welcher bleiben soll.")
                         .arg(zweiterAuftrag);
        QVERIFY2(enthaeltAlle(anmeldung, teile, &fehlt), qPrintable(fehlt));
        if (gesendet && erster == KommtSpaet)
            WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_trotzdem_anmeldung"));
    }
    QVERIFY(saetzeGetrennt(sb.gezeigt.value(0).text));
    // The lines: ordered where an order holds them, else still in the
    // basket; after a send, the line the clerk put in again for the look.
    const bool offen = gesendet || erster == KommtNie;
    QCOMPARE(imKorb(fenster, kErst), offen ? artikel : QStringList());
    // Booked: what the clerk sent, each once.
    QCOMPARE(auftraegeAufDemServer().size(), (erster == KommtNie ? 0 : 1) + (gesendet ? 1 : 0));
    QCOMPARE(m_relais->anzahl(pfad), gesendet ? 2 : 1);
}

void TestVersandRelais::erfolgNichtGelesen_data()
{
    QTest::addColumn<int>("moment");
    QTest::newRow("killed as the success box came") << 0;
    QTest::newRow("killed once the crash copy caught up with the box") << 1;
    QTest::newRow("killed after the box was read") << 2;
}

// The server books the basket's order and its answer arrives; the client is
// killed before the clerk has read the box that names it. The next start
// names the order by its number as made but never shown, and the lines are
// not offered again; once the box was read, the next start says nothing.
void TestVersandRelais::erfolgNichtGelesen()
{
    QFETCH(int, moment);
    const QStringList artikel{ QStringLiteral("OC90") };
    WarenkorbTest::Dateistand stand;
    bool getoetet = false;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        fuelle(reiter, artikel);
        QStringList texte;
        const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            texte << box.text;
            if (moment < 2 && !getoetet && box.text.contains(QStringLiteral("erfolgreich versendet"))) {
                if (moment == 1 && !QTest::qWaitFor([&fenster]() {
                        return fenster.getWarenkoerbe()->isSicherungGeschrieben();
                    }))
                    texte << QStringLiteral("the crash copy never caught up");
                // What the file holds now is what the next start finds.
                stand = WarenkorbTest::leseDatei(kGruppen);
                getoetet = true;
            }
            return box.escapeButton;
        });
        const auto zurueck = qScopeGuard([&vorher]() { TzMeldung::setBoxHook(vorher); });
        bool bestellt = false;
        klickeSenden(reiter, &bestellt);
        QTRY_VERIFY(bestellt);
        QTRY_VERIFY2(texte.join('\n').contains(QStringLiteral("erfolgreich versendet")),
                     qPrintable(texte.join('\n')));
        QCOMPARE(getoetet, moment < 2);
        if (moment == 2) {
            QTRY_VERIFY(fenster.getWarenkoerbe()->isSicherungGeschrieben());
            stand = WarenkorbTest::leseDatei(kGruppen);
        }
    }
    const QString auftrag = auftraegeAufDemServer().value(0);
    QVERIFY(!auftrag.isEmpty());

    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    Sachbearbeiter sb({ kLaden });
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    const QString anmeldung = sb.alle();
    if (moment == 2) {
        QVERIFY2(!anmeldung.contains(QStringLiteral("Das Senden wurde unterbrochen")), qPrintable(anmeldung));
    } else {
        QString fehlt;
        QVERIFY2(enthaeltAlle(anmeldung,
                              { QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber "
                                               "erhalten."),
                                QStringLiteral("Grund: Pelmora kordo wurde beendet, bevor die Bestätigung des Servers "
                                               "angezeigt wurde."),
                                QStringLiteral("Im Wartezustand steht der Auftrag %1 vom").arg(auftrag) },
                              &fehlt),
                 qPrintable(fehlt));
        WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_erfolg_nicht_gelesen"));
    }
    // Named once, and the lines ordered are not offered again.
    QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
    QCOMPARE(imKorb(fenster, kErst), QStringList());
    QCOMPARE(auftraegeAufDemServer().size(), 1);
}

void TestVersandRelais::spaeterAuftragNachNeustart_data()
{
    QTest::addColumn<bool>("aufhoeren");
    QTest::newRow("the clerk lets it look on") << false;
    QTest::newRow("the clerk says to stop looking") << true;
}

// The first send's request is held; after "Trotzdem senden" the lines are
// ordered. The client starts again before the held request reaches the
// server: the log-in names the first send as unknown, its lines ordered
// again, and the clerk says whether to look on. Then the request arrives:
// the next log-in names its order as a second order of the lines, once;
// unless the clerk said to stop looking, which ended the record.
void TestVersandRelais::spaeterAuftragNachNeustart()
{
    QFETCH(bool, aufhoeren);
    const QString key = QStringLiteral("createauftrag");
    WarenkorbTest::Dateistand stand;
    QString zweiterAuftrag;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        fuelle(reiter, { QStringLiteral("OC90") });
        sendeInDenTod(reiter, false, bestelle, true);
        TzClock::setJetzt(kJetzt.addSecs(300));
        Sachbearbeiter sb({ { kNochmal, 0 } });
        bool bestellt = false;
        klickeSenden(reiter, &bestellt);
        QTRY_VERIFY(bestellt);
        QTRY_VERIFY2(sb.anzahl(QStringLiteral("erfolgreich versendet")) == 1, qPrintable(sb.alle()));
        zweiterAuftrag = auftraegeAufDemServer().value(0);
        QVERIFY(!zweiterAuftrag.isEmpty());
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    QCOMPARE(gebucht(key), 1);
    const QString zweimal = QStringLiteral("Die Positionen wurden danach erneut gesendet und mit dem Auftrag %1 "
                                           "bestellt.")
                                .arg(zweiterAuftrag);
    {
        WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
        Sachbearbeiter sb({ kLaden, { kWeiterNachsehen, aufhoeren ? 1 : 0 } });
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        QVERIFY2(sb.anzahl(kWeiterNachsehen) == 1, qPrintable(sb.alle()));
        const TzMeldung::Box box = sb.gezeigt.first();
        QCOMPARE(box.buttons.mid(0, 2), (QStringList{ "&Weiter nachsehen", "&Nicht mehr nachsehen" }));
        QCOMPARE(box.escapeButton, 0);
        QVERIFY2(box.text.contains(zweimal), qPrintable(box.text));
        WidgetEingabe::bildVonBox(box, QStringLiteral("relais_weiter_nachsehen"));
        QCOMPARE(KordoVersandVermerk::getAlle().size(), aufhoeren ? 0 : 1);
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    // Only now does the first request reach the server.
    m_relais->gibFrei();
    QTRY_COMPARE(gebucht(key), 2);
    const QStringList auftraege = auftraegeAufDemServer();
    const QString ersterAuftrag = auftraege.value(auftraege.value(0) == zweiterAuftrag ? 1 : 0);
    for (int anmeldung = 0; anmeldung < 2; ++anmeldung) {
        WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
        Sachbearbeiter sb({ kLaden });
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        const QString text = sb.alle();
        if (aufhoeren || anmeldung == 1) {
            // The clerk's word, or told once: nothing more of that send.
            QVERIFY2(!text.contains(QStringLiteral("Das Senden wurde unterbrochen")), qPrintable(text));
        } else {
            QString fehlt;
            QVERIFY2(enthaeltAlle(text,
                                  { QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber "
                                                   "erhalten."),
                                    QStringLiteral("Im Wartezustand steht der Auftrag %1 vom").arg(ersterAuftrag),
                                    zweimal + QStringLiteral(" Mit dem Auftrag aus diesem Senden stehen sie damit in "
                                                             "zwei Aufträgen; bitte prüfen Sie, welcher bleiben soll.") },
                                  &fehlt),
                     qPrintable(fehlt));
            QVERIFY2(sb.anzahl(kWeiterNachsehen) == 0, qPrintable(text));
        }
        QVERIFY(inAllenKoerben(fenster).isEmpty());
        QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 2);
}

void TestVersandRelais::mehrereSendungen_data()
{
    // The quantity of OC90 in each send, and whether the first send's
    // request is held and filed only after the last send.
    QTest::addColumn<QList<int>>("mengen");
    QTest::addColumn<bool>("ersterSpaet");
    QTest::newRow("two sends, 3 then 1, answers lost") << QList<int>{ 3, 1 } << false;
    QTest::newRow("three sends, 2, 2 then 1, answers lost") << QList<int>{ 2, 2, 1 } << false;
    QTest::newRow("three sends, 3, 1 then 1, the first held and filed late") << QList<int>{ 3, 1, 1 } << true;
}

// One basket sent two or three times with "Trotzdem senden", the quantity
// changed between sends, each answer lost (the first send's request held
// until the last has gone, in one row). Before each repeat the clerk reads
// every earlier send with the order it made, by number and lines, and the
// quantity changed as changed; after the last, the look names each order
// under the send that made it, and the log-in tells that the lines stand in
// several orders. Nothing is called "Dieselben Positionen" that changed,
// nor an order of these sends one "nicht aus diesem Senden" of its own.
void TestVersandRelais::mehrereSendungen()
{
    QFETCH(QList<int>, mengen);
    QFETCH(bool, ersterSpaet);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    const DemoArtikel *oc90 = m_demo->getSortiment().findeNummer(QStringLiteral("OC90"));
    QVERIFY(oc90);
    const auto stueck = [](int anzahl) { return QStringLiteral("OC90 (%1)").arg(Menge(double(anzahl)).toString(Menge::Name)); };
    // The order each send made, by number.
    QStringList auftraege;
    QString fehlt;
    WarenkorbTest::Dateistand stand;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        reiter->anfrageArtikelId(oc90->id, Menge(double(mengen.first())), 0, 0);
        QTRY_COMPARE(nummern(reiter).size(), 1);
        auto *tabelle = kind<TzTable>(reiter, "Tab_artikel");
        for (int i = 0; i < mengen.size(); ++i) {
            TzClock::setJetzt(kJetzt.addSecs(300 * i));
            if (i > 0 && mengen.at(i) != mengen.at(i - 1)) {
                TabellenTest::tippeInZelle(tabelle, 0, W::SpalteMenge, QString::number(mengen.at(i)));
                QCOMPARE(reiter->getWarenkorb().getPosition(0)->getMenge(), Menge(double(mengen.at(i))));
            }
            Sachbearbeiter sb({ { QStringLiteral("Dieser Warenkorb wurde schon"), 0 } });
            if (i == 0 && ersterSpaet) {
                setzeAusfall(Eingefroren, pfad);
            } else {
                setzeAusfall(Verloren, pfad);
            }
            bool bestellt = false;
            klickeSenden(reiter, &bestellt);
            QTRY_VERIFY2(bestellt, qPrintable(sb.alle()));
            QTRY_VERIFY2(sb.anzahl(QStringLiteral("Ob für folgende Lieferanten ein Auftrag angelegt wurde, ist "
                                                  "unbekannt.")) == 1,
                         qPrintable(sb.alle()));
            m_stopp.reset();
            if (i == 0 && ersterSpaet) {
                auftraege << QString();
            } else {
                QTRY_COMPARE(gebucht(key), i + (ersterSpaet ? 0 : 1));
                const QStringList neu = auftraegeAufDemServer();
                auftraege << neu.last();
            }
            if (i == 0)
                continue;
            // The question before this send named every earlier one with
            // its order and lines, and what changed since.
            const QString frage = sb.gezeigt.first().text;
            QVERIFY2(frage.startsWith(i == 1 ? QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet")
                                             : QStringLiteral("Dieser Warenkorb wurde schon %1-mal gesendet").arg(i)),
                     qPrintable(frage));
            QStringList teile;
            for (int j = 0; j < i; ++j) {
                if (!auftraege.at(j).isEmpty())
                    teile << QStringLiteral("%1 vom 05.03.2026 10:").arg(auftraege.at(j));
            }
            if (mengen.at(i) != mengen.at(i - 1))
                teile << QStringLiteral("OC90: damals %1, jetzt %2")
                             .arg(Menge(double(mengen.at(i - 1))).toString(Menge::Name),
                                  Menge(double(mengen.at(i))).toString(Menge::Name));
            QVERIFY2(enthaeltAlle(frage, teile, &fehlt), qPrintable(fehlt));
            if (mengen.at(i) != mengen.at(i - 1))
                WidgetEingabe::bildVonBox(sb.gezeigt.first(), QStringLiteral("relais_geaenderte_menge"));
        }
        if (ersterSpaet) {
            // The first request reaches the server after the last send.
            m_relais->gibFrei();
            QTRY_COMPARE(gebucht(key), mengen.size());
            const QStringList alle = auftraegeAufDemServer();
            for (const QString &nummer : alle) {
                if (!auftraege.contains(nummer))
                    auftraege[0] = nummer;
            }
        }
        // The next look: each order under the send that made it.
        TzClock::setJetzt(kJetzt.addSecs(300 * mengen.size()));
        const QString mal = QStringLiteral("Dieser Warenkorb wurde schon %1-mal gesendet").arg(mengen.size());
        Sachbearbeiter sb({ { mal, 1 } });
        bool bestellt = false;
        klickeSenden(reiter, &bestellt);
        QVERIFY2(sb.anzahl(mal) == 1, qPrintable(sb.alle()));
        QVERIFY(!bestellt);
        const QString blick = sb.gezeigt.first().text;
        WidgetEingabe::bildVonBox(sb.gezeigt.first(), QStringLiteral("relais_mehrere_sendungen"));
        QVERIFY2(!blick.contains(QStringLiteral("Dieselben Positionen")), qPrintable(blick));
        QVERIFY(saetzeGetrennt(blick));
        // Every order by number and lines as they were sent; the last send's
        // as its own, the earlier ones as those of the earlier sends.
        QStringList teile;
        for (int i = 0; i < mengen.size(); ++i) {
            QVERIFY2(!auftraege.at(i).isEmpty(), qPrintable(auftraege.join(' ')));
            const QString wann = QStringLiteral("05.03.2026 10:%1").arg(5 * i, 2, 10, QLatin1Char('0'));
            // The held request was filed as the last send had gone.
            const QString erstellt = ersterSpaet && i == 0
                                         ? QStringLiteral("05.03.2026 10:%1").arg(5 * (mengen.size() - 1), 2, 10,
                                                                                  QLatin1Char('0'))
                                         : wann;
            if (i + 1 == mengen.size() || (ersterSpaet && i == 0))
                teile << QStringLiteral("Im Wartezustand steht der Auftrag %1 vom %2 mit den Positionen %3.")
                             .arg(auftraege.at(i), erstellt, stueck(mengen.at(i)));
            if (i + 1 < mengen.size())
                teile << QStringLiteral("%1 vom %2, ohne Bestellnummer, Besteller &quot;Demo&quot;: %3 aus dem Senden "
                                        "am 05.03.2026 um %4 Uhr")
                             .arg(auftraege.at(i), erstellt, stueck(mengen.at(i)), wann.mid(11));
            // A changed quantity is named as changed.
            if (i + 1 < mengen.size() && mengen.at(i) != mengen.last())
                teile << QStringLiteral("am 05.03.2026 um %1 Uhr mit anderen Positionen (OC90: damals %2, in diesem "
                                        "Senden %3)")
                             .arg(wann.mid(11), Menge(double(mengen.at(i))).toString(Menge::Name),
                                  Menge(double(mengen.last())).toString(Menge::Name));
        }
        teile << QStringLiteral("Positionen stehen damit in %1 Aufträgen")
                     .arg(mengen.size() == 2 ? QStringLiteral("zwei") : QStringLiteral("drei"));
        QVERIFY2(enthaeltAlle(blick, teile, &fehlt), qPrintable(fehlt));
        QVERIFY2(!blick.contains(QStringLiteral("nicht aus diesem Senden stammen: %1").arg(auftraege.last())),
                 qPrintable(blick));
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    Sachbearbeiter sb({ kLaden });
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    const QString anmeldung = sb.gezeigt.value(0).text;
    QVERIFY2(enthaeltAlle(anmeldung,
                          { QStringLiteral("Das Senden wurde unterbrochen"),
                            QStringLiteral("Im Wartezustand steht der Auftrag %1 vom").arg(auftraege.last()),
                            QStringLiteral("Positionen stehen damit in") },
                          &fehlt),
             qPrintable(fehlt));
    for (const QString &auftrag : qAsConst(auftraege))
        QVERIFY2(anmeldung.contains(auftrag), qPrintable(auftrag + QStringLiteral("\n") + anmeldung));
    QVERIFY(saetzeGetrennt(anmeldung));
    QCOMPARE(auftraegeAufDemServer().size(), mengen.size());
    QCOMPARE(m_relais->anzahl(pfad), mengen.size());
}

void TestVersandRelais::dreiSendungen_data()
{
    // Whether the first send's request is held and filed only after the
    // third send.
    QTest::addColumn<bool>("ersterSpaet");
    QTest::newRow("13, 13 then 12, the first two answers lost") << false;
    QTest::newRow("13, 13 then 12, the first held and filed after the third") << true;
}

// One basket sent three times with "Trotzdem senden", the quantity lowered
// before the third, which the server answers. Its box names every order that
// holds the lines, each under the send that made it and with the quantity
// changed since, and counts them; a send whose outcome stays unknown is
// counted with them. Where the first send's order comes only afterwards, the
// log-in names it beside all the others and counts three.
void TestVersandRelais::dreiSendungen()
{
    QFETCH(bool, ersterSpaet);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    const DemoArtikel *oc90 = m_demo->getSortiment().findeNummer(QStringLiteral("OC90"));
    QVERIFY(oc90);
    const QString geaendert = QStringLiteral("OC90: damals 13 Stück, jetzt 12 Stück");
    QStringList auftraege;
    QString erfolg;
    QString fehlt;
    WarenkorbTest::Dateistand stand;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        reiter->anfrageArtikelId(oc90->id, Menge(13.0), 0, 0);
        QTRY_COMPARE(nummern(reiter).size(), 1);
        for (int i = 0; i < 3; ++i) {
            TzClock::setJetzt(kJetzt.addSecs(300 * i));
            if (i == 2) {
                TabellenTest::tippeInZelle(kind<TzTable>(reiter, "Tab_artikel"), 0, W::SpalteMenge,
                                           QStringLiteral("12"));
                QCOMPARE(reiter->getWarenkorb().getPosition(0)->getMenge(), Menge(12.0));
            }
            Sachbearbeiter sb({ { QStringLiteral("Dieser Warenkorb wurde schon"), 0 } });
            if (i < 2)
                setzeAusfall(i == 0 && ersterSpaet ? Eingefroren : Verloren, pfad);
            bool bestellt = false;
            klickeSenden(reiter, &bestellt);
            QTRY_VERIFY2(bestellt, qPrintable(sb.alle()));
            if (i == 2) {
                QTRY_VERIFY2(sb.anzahl(QStringLiteral("erfolgreich versendet")) == 1, qPrintable(sb.alle()));
                auftraege << auftraegeAufDemServer().last();
                erfolg = sb.gezeigt.last().text;
                WidgetEingabe::bildVonBox(sb.gezeigt.last(), QStringLiteral("relais_drei_sendungen_erfolg"));
                break;
            }
            QTRY_VERIFY2(sb.anzahl(QStringLiteral("Ob für folgende Lieferanten ein Auftrag angelegt wurde, ist "
                                                  "unbekannt.")) == 1,
                         qPrintable(sb.alle()));
            m_stopp.reset();
            if (i == 0 && ersterSpaet) {
                auftraege << QString();
            } else {
                QTRY_COMPARE(gebucht(key), i + (ersterSpaet ? 0 : 1));
                auftraege << auftraegeAufDemServer().last();
            }
        }
        QTRY_VERIFY(nummern(reiter).isEmpty());
        // Every order that holds the lines, counted with the one made now;
        // the quantity changed since the earlier sends named as changed.
        QStringList teile{ QStringLiteral("Der Auftrag %1 wurde erfolgreich versendet.").arg(auftraege.at(2)),
                           geaendert, auftraege.at(1) };
        if (ersterSpaet) {
            // The second send's order may as well be the first one's.
            teile << QStringLiteral("Aus dem früheren Senden am 05.03.2026 um 10:00 Uhr (mit anderen Positionen: %1) "
                                    "kann einer dieser Aufträge stammen: %2 vom")
                         .arg(geaendert, auftraege.at(1));
        } else {
            teile << auftraege.at(0) << QStringLiteral("stehen sie damit in drei Aufträgen");
        }
        QVERIFY2(enthaeltAlle(erfolg, teile, &fehlt), qPrintable(fehlt));
        QVERIFY2(ersterSpaet || !erfolg.contains(QStringLiteral("zwei Aufträgen")), qPrintable(erfolg));
        if (ersterSpaet) {
            // The first request reaches the server only now.
            m_relais->gibFrei();
            QTRY_COMPARE(gebucht(key), 3);
            for (const QString &nummer : auftraegeAufDemServer()) {
                if (!auftraege.contains(nummer))
                    auftraege[0] = nummer;
            }
        }
        QTRY_VERIFY(fenster.getWarenkoerbe()->isSicherungGeschrieben());
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    Sachbearbeiter sb({ kLaden });
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    const QString anmeldung = sb.alle();
    if (ersterSpaet) {
        // The first and second send's orders may be either's: the clerk
        // decides later. Every order of the lines is named and counted.
        QVERIFY2(enthaeltAlle(anmeldung,
                              { QStringLiteral("Das Senden wurde unterbrochen"), auftraege.at(0), auftraege.at(1),
                                auftraege.at(2), geaendert, QStringLiteral("stehen sie in drei Aufträgen") },
                              &fehlt),
                 qPrintable(fehlt));
        QVERIFY2(!anmeldung.contains(QStringLiteral("zwei Aufträgen")), qPrintable(anmeldung));
        WidgetEingabe::bildVonBox(sb.gezeigt.value(0), QStringLiteral("relais_drei_sendungen_anmeldung"));
    } else {
        // Every order was known: nothing is left to tell.
        QVERIFY2(!anmeldung.contains(QStringLiteral("Das Senden wurde unterbrochen")), qPrintable(anmeldung));
    }
    QCOMPARE(auftraegeAufDemServer().size(), 3);
    QCOMPARE(m_relais->anzahl(pfad), 3);
}

// The order a look found stays named when the next look fails: a send's
// answer lost, F12 finds its order and the clerk does not send; at the next
// F12 the clerk leaves the look's wait, and the question still names the
// order the record holds.
void TestVersandRelais::blickVerlassen()
{
    const QStringList artikel{ QStringLiteral("OC90") };
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    W *reiter = fenster.addWarenkorbReiter(kErst);
    fuelle(reiter, artikel);
    QString auftrag;
    sendeOhneAntwort(reiter, &auftrag);
    if (QTest::currentTestFailed())
        return;
    const QString genannt = QStringLiteral("Der Server hat aus diesem Senden den Auftrag %1 vom").arg(auftrag);
    {
        Sachbearbeiter sb({ { kNochmal, 1 } });
        bool bestellt = false;
        klickeSenden(reiter, &bestellt);
        QVERIFY(!bestellt);
        QVERIFY2(sb.alle().contains(QStringLiteral("Im Wartezustand steht der Auftrag %1 vom").arg(auftrag)),
                 qPrintable(sb.alle()));
    }
    m_relais->setVerhalten(QStringLiteral("/beleganfrage"), { TestRelais::Anhalten });
    auto stopp = std::make_unique<WartenStopp>(m_relais.get(), QStringLiteral("/beleganfrage"));
    Sachbearbeiter sb({ { kNochmal, 1 } });
    bool bestellt = false;
    klickeSenden(reiter, &bestellt);
    QVERIFY(!bestellt);
    const QString frage = sb.gezeigt.value(0).text;
    QVERIFY2(frage.contains(QStringLiteral("Der Wartezustand konnte nicht abgefragt werden")), qPrintable(sb.alle()));
    QVERIFY2(frage.contains(genannt), qPrintable(frage));
    stopp.reset();
    m_relais->gibFrei();
    QCOMPARE(nummern(reiter), artikel);
    QCOMPARE(auftraegeAufDemServer().size(), 1);
}

// A send of unknown outcome from one basket, and a second basket with the
// same article in another quantity: the warning before the second send says
// that articles of it went, and with what quantity, never that the same
// ones did.
void TestVersandRelais::fremderVersandAndereMenge()
{
    const DemoArtikel *oc90 = m_demo->getSortiment().findeNummer(QStringLiteral("OC90"));
    QVERIFY(oc90);
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    W *erst = fenster.addWarenkorbReiter(kErst);
    fuelle(erst, { QStringLiteral("OC90") });
    sendeInDenTod(erst, false);
    W *zweit = fenster.addWarenkorbReiter(kZweit);
    zweit->anfrageArtikelId(oc90->id, Menge(3.0), 0, 0);
    QTRY_COMPARE(nummern(zweit).size(), 1);
    const QString andere = QStringLiteral("Artikel dieses Warenkorbs wurden schon gesendet");
    Sachbearbeiter sb({ { andere, 1 }, { kFremderVersand, 1 } });
    bool bestellt = false;
    klickeSenden(zweit, &bestellt);
    QVERIFY(!bestellt);
    const QString text = sb.alle();
    QString fehlt;
    QVERIFY2(enthaeltAlle(text,
                          { andere, QStringLiteral("OC90: damals 2 Stück, in diesem Warenkorb 3 Stück"),
                            QStringLiteral("Auftrag aus dem Warenkorb &quot;%1&quot;").arg(kErst) },
                          &fehlt),
             qPrintable(fehlt));
    QVERIFY2(!text.contains(QStringLiteral("Dieselben Artikel")), qPrintable(text));
    QCOMPARE(nummern(zweit), QStringList{ QStringLiteral("OC90") });
    QCOMPARE(m_relais->anzahl(QStringLiteral("/createauftrag")), 1);
}

// A complaint the server filed and answered; the client is killed as the
// box that names it comes, before the clerk has read it. The next log-in
// names it with its number as filed, the confirmation never shown; read,
// nothing of it stays.
void TestVersandRelais::reklamationErfolgNichtGelesen()
{
    const QString key = QStringLiteral("reklamation");
    const PelmoraPosition zeile = findeZeile();
    QVERIFY(zeile.hasId());
    {
        WidKordoReklamationen tab;
        QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
        tab.checkReload();
        QStringList texte;
        const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            texte << box.text;
            if (!m_getoetetGelesen && box.text.contains(QStringLiteral("beim Lieferanten aufgenommen"))) {
                // What the file holds now is what the next start finds.
                m_getoetet = WarenkorbTest::leseDatei(kGruppen);
                m_getoetetGelesen = true;
            }
            return box.escapeButton;
        });
        const auto zurueck = qScopeGuard([&vorher]() { TzMeldung::setBoxHook(vorher); });
        const auto versuch = imDialog<DlgKordoReklamationsAntrag>([](DlgKordoReklamationsAntrag *dlg) {
            fuelleReklamation(dlg);
            QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        });
        suche(&tab, zeile);
        QTRY_VERIFY(versuch->gespielt());
        QTRY_VERIFY2(m_getoetetGelesen, qPrintable(texte.join('\n')));
    }
    // Read: the record went with the dialog.
    QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
    const QString hinweis = anmeldungNachKill(key);
    QString fehlt;
    QVERIFY2(enthaeltAlle(hinweis,
                          { QStringLiteral("Die Reklamation ist beim Lieferanten unter der Nummer RE-"),
                            QStringLiteral("Grund: Pelmora kordo wurde beendet, bevor die Bestätigung des Servers "
                                           "angezeigt wurde.") },
                          &fehlt),
             qPrintable(fehlt));
    QCOMPARE(gebucht(key), 1);
}

void TestVersandRelais::uebernommenTrotzdem_data()
{
    QTest::addColumn<bool>("zuerstAbgebrochen");
    QTest::newRow("sent at once") << false;
    QTest::newRow("the order dialog cancelled first") << true;
}

// 4711's order went out, its answer lost; the server filed it. 4713 takes
// the basket over at its log-in and sends it with "Trotzdem senden", at once
// or after cancelling the order dialog once. Every look names 4711's order
// as what that send made; the success box says that the lines stand in it
// too; 4711's log-in tells of both orders, and 4713 is not told again.
void TestVersandRelais::uebernommenTrotzdem()
{
    QFETCH(bool, zuerstAbgebrochen);
    const QString key = QStringLiteral("createauftrag");
    WarenkorbTest::Dateistand stand;
    QString ersterAuftrag;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        fuelle(reiter, { QStringLiteral("OC90") });
        sendeOhneAntwort(reiter, &ersterAuftrag);
        if (QTest::currentTestFailed())
            return;
        // Killed now.
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    const QString seins = QStringLiteral("Im Wartezustand steht der Auftrag %1 vom").arg(ersterAuftrag);
    QString zweiterAuftrag;
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    setzeKunde(4713);
    {
        const QString fremde = QStringLiteral("Für andere Kunden sind Warenkörbe gespeichert:");
        Sachbearbeiter sb({ { fremde, 1 }, kLaden, { kNochmal, 0 } });
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        QVERIFY2(sb.anzahl(fremde) == 1 && sb.gezeigt.first().text.contains(seins), qPrintable(sb.alle()));
        W *reiter = nullptr;
        for (W *korb : fenster.getWarenkorbReiter()) {
            if (!nummern(korb).isEmpty())
                reiter = korb;
        }
        QVERIFY2(reiter, qPrintable(sb.alle()));
        if (zuerstAbgebrochen) {
            bool abgebrochen = false;
            BestellTest::imNaechstenDialog<DlgKordoBestellen>(
                reiter, [](DlgKordoBestellen *dlg) { Form(dlg).klicke(QStringLiteral("But_abbrechen")); },
                &abgebrochen);
            QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            QTRY_VERIFY(abgebrochen);
        }
        const int vorher = sb.gezeigt.size();
        bool bestellt = false;
        klickeSenden(reiter, &bestellt);
        QTRY_VERIFY2(bestellt, qPrintable(sb.alle()));
        QTRY_VERIFY2(sb.anzahl(QStringLiteral("erfolgreich versendet")) == 1, qPrintable(sb.alle()));
        // The look before this send, after a cancel too, names 4711's order.
        const QString frage = sb.gezeigt.at(vorher).text;
        QVERIFY2(frage.startsWith(kNochmal) && frage.contains(seins), qPrintable(frage));
        QVERIFY2(!frage.contains(QStringLiteral("nicht aus diesem Senden stammen: %1").arg(ersterAuftrag)),
                 qPrintable(frage));
        zweiterAuftrag = auftraegeAufDemServer(4713).value(0);
        QVERIFY(!zweiterAuftrag.isEmpty());
        const QString erfolg = sb.gezeigt.last().text;
        WidgetEingabe::bildVonBox(sb.gezeigt.last(), QStringLiteral("relais_uebernommen_erfolg"));
        QString fehlt;
        QVERIFY2(enthaeltAlle(erfolg,
                              { QStringLiteral("Der Auftrag %1 wurde erfolgreich versendet.").arg(zweiterAuftrag),
                                QStringLiteral("Die Positionen stehen auch im Auftrag von Kunde 4711 (Profil "
                                               "&quot;Demo&quot;), den der Server aus dem für diesen Kunden "
                                               "unterbrochenen Senden am 05.03.2026 um 10:00 Uhr angelegt hat: %1 "
                                               "vom ")
                                    .arg(ersterAuftrag),
                                QStringLiteral("Bitte prüfen Sie, welcher Auftrag bleiben soll.") },
                              &fehlt),
                 qPrintable(fehlt));
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    // 4711 reads both orders; 4713, told in the success box, nothing more.
    for (const int kunde : { 4711, 4713 }) {
        setzeKunde(kunde);
        WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
        Sachbearbeiter sb({ kLaden });
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        if (kunde == 4713) {
            QVERIFY2(!sb.alle().contains(ersterAuftrag), qPrintable(sb.alle()));
            break;
        }
        QString fehlt;
        QVERIFY2(enthaeltAlle(sb.alle(),
                              { seins,
                                QStringLiteral("Die Positionen wurden mit ihrem Warenkorb für Kunde 4713 (Profil "
                                               "&quot;Demo Werkstatt Nord&quot;) übernommen und dort ebenfalls "
                                               "bestellt (Auftrag %1). Sie stehen damit in beiden Aufträgen")
                                    .arg(zweiterAuftrag) },
                              &fehlt),
                 qPrintable(fehlt));
        QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
        stand = WarenkorbTest::leseDatei(kGruppen);
    }
    setzeKunde(4711);
    QCOMPARE(auftraegeAufDemServer(4711), QStringList{ ersterAuftrag });
    QCOMPARE(gebucht(key), 2);
}

void TestVersandRelais::imBelegDialog(int art, const std::function<void(QDialog *)> &spiel, PelmoraPosition *zeile,
                                      PelmoraAuftrag *auftrag)
{
    if (art == KordoVersandVermerk::Bemerkung) {
        PelmoraClientRequest blick(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
        const QList<PelmoraAuftrag> auftraege = blick.getWartezustandBelege(1, Datum()).getAuftraege();
        QVERIFY(!auftraege.isEmpty());
        *auftrag = auftraege.constFirst();
        WidKordoWartezustand tab;
        BelegTest::lade(tab);
        QTRY_VERIFY(BelegTest::klicke(BelegTest::baum(&tab), auftrag->getBelegnummer()));
        const auto versuch = imDialog<DlgKordoBemerkung>([&spiel](DlgKordoBemerkung *dlg) {
            WidgetEingabe::tippe(kind<QPlainTextEdit>(dlg, "TextEdit_bemerkung"), kBemerkung);
            spiel(dlg);
        });
        QTest::mouseClick(kind<QAbstractButton>(&tab, "But_bemerkung"), Qt::LeftButton);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY(!versuch->offenGelassen());
        return;
    }
    *zeile = findeZeile();
    QVERIFY(zeile->hasId());
    if (art == KordoVersandVermerk::Gutschrift) {
        WidKordoRueckgaben tab;
        QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
        suche(&tab, *zeile);
        auto *tabelle = kind<KordoPositionsTable>(&tab, "Tab_positionen");
        QTRY_COMPARE(tabelle->rowCount(), 1);
        const auto versuch = imDialog<DlgKordoGutschrift>([&spiel](DlgKordoGutschrift *dlg) {
            ersetze(kind<QLineEdit>(dlg, "Lineed_menge"), QStringLiteral("1"));
            fuelleGutschrift(dlg);
            spiel(dlg);
        });
        QTest::keyClick(tabelle, Qt::Key_F12);
        QTRY_VERIFY(versuch->gespielt());
        QVERIFY(!versuch->offenGelassen());
        return;
    }
    WidKordoReklamationen tab;
    QVERIFY(zeigeAktiv(&tab, QSize(900, 300)));
    tab.checkReload();
    const auto versuch = imDialog<DlgKordoReklamationsAntrag>([&spiel](DlgKordoReklamationsAntrag *dlg) {
        fuelleReklamation(dlg);
        spiel(dlg);
    });
    suche(&tab, *zeile);
    QTRY_VERIFY(versuch->gespielt());
    QVERIFY(!versuch->offenGelassen());
}

void TestVersandRelais::belegSpaet_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("spaet");
    const QList<QPair<int, QString>> arten{ { int(KordoVersandVermerk::Gutschrift), QStringLiteral("credit note") },
                                            { int(KordoVersandVermerk::Reklamation), QStringLiteral("complaint") },
                                            { int(KordoVersandVermerk::Bemerkung), QStringLiteral("remark") } };
    for (const auto &art : arten) {
        QTest::newRow(qPrintable(art.second + QStringLiteral(", the first arriving late"))) << art.first << true;
        QTest::newRow(qPrintable(art.second + QStringLiteral(", the first never arriving"))) << art.first << false;
    }
}

// A credit note, complaint or remark sent to a frozen server, the wait left;
// "Senden" again finds nothing on the server, and the clerk is asked, told
// that the first request may still arrive, and sends. Then the first request
// reaches the server late, or never. The log-in names the first send as
// recorded twice over, or as not arrived while the later one was recorded
// (the later one is never taken for the first); each is named once.
void TestVersandRelais::belegSpaet()
{
    QFETCH(int, art);
    QFETCH(bool, spaet);
    const QString trotzdem = QStringLiteral("kann aber noch beim Lieferanten ankommen");
    QString pfad;
    QString zweiter; // the number the later send was recorded as
    Sachbearbeiter sb({ { trotzdem, 0 } });
    // The clerk's first "Senden" meets the frozen server; "Senden" again.
    const auto zweimal = [&](QDialog *dlg) {
        setzeAusfall(Eingefroren, pfad);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        m_stopp.reset();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    };
    pfad = belegPfad(art);
    PelmoraPosition zeile;
    PelmoraAuftrag auftrag;
    imBelegDialog(art, zweimal, &zeile, &auftrag);
    if (QTest::currentTestFailed())
        return;
    if (art == KordoVersandVermerk::Gutschrift) {
        const QRegularExpressionMatch treffer =
            QRegularExpression(QStringLiteral("im Auftrag (RK-[0-9]+) erfasst")).match(sb.gezeigt.last().text);
        QVERIFY2(treffer.hasMatch(), qPrintable(sb.alle()));
        zweiter = treffer.captured(1);
    } else if (art == KordoVersandVermerk::Reklamation) {
        PelmoraClientRequest blick(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
        for (const PelmoraReklamation &reklamation : blick.getReklamationsListe().getReklamationen()) {
            if (reklamation.getPositionsId() == zeile.getId())
                zweiter = reklamation.getBelegnummer();
        }
    } else {
        zweiter = auftrag.getBelegnummer();
    }
    const QString key = pfad.mid(1);
    QVERIFY(!zweiter.isEmpty());
    // The question said what the server shows, and that the first may come.
    QVERIFY2(sb.anzahl(trotzdem) == 1, qPrintable(sb.alle()));
    for (const TzMeldung::Box &box : qAsConst(sb.gezeigt)) {
        if (box.text.contains(trotzdem) && spaet)
            WidgetEingabe::bildVonBox(box, QStringLiteral("relais_trotzdem_art%1").arg(art));
    }
    QCOMPARE(gebucht(key), 1);
    if (spaet) {
        m_relais->gibFrei();
        QTRY_COMPARE(gebucht(key), 2);
    } else {
        m_relais->verwirfAngehaltene();
    }

    const QString zweitSatz =
        art == KordoVersandVermerk::Gutschrift
            ? QStringLiteral("Danach wurde die Gutschrift erneut gesendet und im Auftrag %1 erfasst")
            : art == KordoVersandVermerk::Reklamation
                  ? QStringLiteral("Danach wurde die Reklamation erneut gesendet und ist unter der Nummer %1 eingegangen")
                  : QStringLiteral("Danach wurde die Bemerkung erneut gesendet");
    const QString befund =
        art == KordoVersandVermerk::Gutschrift
            ? (spaet ? QStringLiteral("Die Gutschrift ist beim Lieferanten erfasst:")
                     : QStringLiteral("Beim Lieferanten ist keine Gutschrift dieser Positionen erfasst."))
            : art == KordoVersandVermerk::Reklamation
                  ? (spaet ? QStringLiteral("Die Reklamation ist beim Lieferanten unter der Nummer RE-")
                           : QStringLiteral("Beim Lieferanten ist keine Reklamation dieser Position eingegangen."))
                  : (spaet ? QStringLiteral("Die Bemerkung ist beim Lieferanten zum Beleg %1 eingegangen.").arg(zweiter)
                           : QStringLiteral("Beim Lieferanten ist diese Bemerkung nicht eingegangen."));
    for (int anmeldung = 0; anmeldung < 2; ++anmeldung) {
        Sachbearbeiter anmelden({});
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        const QString text = anmelden.alle();
        if (anmeldung == 1) {
            // Named once.
            QVERIFY2(!text.contains(QStringLiteral("wurde das Senden unterbrochen")), qPrintable(text));
            break;
        }
        QString fehlt;
        QVERIFY2(enthaeltAlle(text,
                              { QStringLiteral("Bei folgenden Gutschriften, Reklamationen und Bemerkungen wurde das "
                                               "Senden unterbrochen:"),
                                befund, zweitSatz.arg(zweiter),
                                spaet ? QStringLiteral("zweimal") : QStringLiteral("Kommt die Anfrage dieses Sendens "
                                                                                   "noch beim Lieferanten an") },
                              &fehlt),
                 qPrintable(fehlt));
        if (spaet)
            QVERIFY2(!text.contains(QStringLiteral("Kommt die Anfrage")), qPrintable(text));
        if (spaet && art == KordoVersandVermerk::Gutschrift)
            WidgetEingabe::bildVonBox(anmelden.gezeigt.value(0), QStringLiteral("relais_gutschrift_zweimal"));
    }
    QCOMPARE(gebucht(key), spaet ? 2 : 1);
    QCOMPARE(m_relais->anzahl(pfad), 2);
}

namespace {

// How a send ends: certainly without a document (the request never went
// out, or the server refused it, or nothing was sent at all), or, the last,
// gone out with its answer lost.
enum Versandende {
    NieGesendet = 0,       // the server's port refuses the connection: the request never goes out
    ServerAbgelehnt = 1,   // the server answers with its refusal
    PruefungStoppt = 2,    // a check of "Senden" stops it, and the clerk cancels the order dialog
    LesenVerlassen = 3,    // the clerk leaves the read of "Wartezustand" before the first order, then cancels
    VorherAbgebrochen = 4, // "Abbrechen" with everything typed, before any "Senden"
    ErsterBestellt = 5,    // two suppliers: the first's order made, the second's refused by the server
    ErsterAbgelehnt = 6,   // two suppliers: the first's refused by the server, the second's answer lost
    OhneAntwort = 7,       // the answer lost after the server filed the request (for two suppliers the
                           // first's; the second's then never goes)
    // The answer comes, spoilt after the server filed the request
    // (Antwortschaden): of unknown outcome as well.
    MitFehlerstatus = 8,
    MitFalscherUhr = 9,
    AbgerisseneAntwort = 10,
    FremdeAntwort = 11,
    AntwortOhneBeleg = 12
};

// The spoilt answer of a row that has one.
int schadenVon(int ende)
{
    switch (ende) {
    case MitFehlerstatus:
        return Fehlerstatus;
    case MitFalscherUhr:
        return UhrFalsch;
    case AbgerisseneAntwort:
        return Abgerissen;
    case FremdeAntwort:
        return Fremd;
    case AntwortOhneBeleg:
        return OhneBeleg;
    default:
        return 0;
    }
}

// What the clerk types into the order dialog: order number, orderer, remark.
const QStringList kEintraege{ QStringLiteral("BN-7"), QStringLiteral("Demo"), QStringLiteral("Bitte klingeln") };

// The order dialog's fields of kEintraege as they stand.
QStringList eintraege(DlgKordoBestellen *dlg)
{
    Form form(dlg);
    return { form.w<QLineEdit>(QStringLiteral("Lineed_bestellnummer"))->text(),
             form.combo(QStringLiteral("Combo_besteller"))->currentText(),
             form.combo(QStringLiteral("Combo_bemerkung"))->currentText() };
}

// A delivery for each supplier, and kEintraege typed. (The arrow keys: a
// popup list closed just before "Senden" would leave the window without the
// keyboard on the offscreen platform once a wait ran.)
void tippeEintraege(DlgKordoBestellen *dlg)
{
    Form form(dlg);
    waehleZustellungen(dlg, true);
    ersetze(form.w<QLineEdit>(QStringLiteral("Lineed_bestellnummer")), kEintraege.at(0));
    form.tippeInCombo(QStringLiteral("Combo_besteller"), kEintraege.at(1));
    form.tippeInCombo(QStringLiteral("Combo_bemerkung"), kEintraege.at(2));
}

// What the dialog of a credit note, complaint or remark holds of the
// clerk's entries.
QString angaben(QDialog *dlg)
{
    if (qobject_cast<DlgKordoGutschrift *>(dlg)) {
        return QStringList{ kind<QLineEdit>(dlg, "Lineed_menge")->text(),
                            kind<QLineEdit>(dlg, "Lineed_bestellnummer")->text(),
                            kind<QComboBox>(dlg, "Combo_besteller")->currentText(),
                            kind<QComboBox>(dlg, "Combo_kommission")->currentText(),
                            kind<QComboBox>(dlg, "Combo_bemerkung")->currentText() }
            .join(QLatin1Char('|'));
    }
    if (qobject_cast<DlgKordoReklamationsAntrag *>(dlg))
        return kind<QLineEdit>(dlg, "Lineed_menge")->text() + QLatin1Char('|')
               + kind<QLineEdit>(dlg, "Lineed_reklamationsgrund")->text();
    return kind<QPlainTextEdit>(dlg, "TextEdit_bemerkung")->toPlainText();
}

// The ids of the send records the settings file holds, as the next process
// would find them.
QStringList vermerkeInDerDatei()
{
    QStringList ids;
    const WarenkorbTest::Dateistand stand = WarenkorbTest::leseDatei({ QStringLiteral("Versandvermerk") });
    for (auto it = stand.cbegin(); it != stand.cend(); ++it)
        ids << it.key().section(QLatin1Char('/'), -1);
    ids.sort();
    return ids;
}

// The questions among the boxes from ab to bis (a box that only informs,
// of the delivery kept, is none).
int fragen(const Sachbearbeiter &sb, int ab, int bis)
{
    int anzahl = 0;
    for (int i = ab; i < bis && i < sb.gezeigt.size(); ++i) {
        const TzMeldung::Box &box = sb.gezeigt.at(i);
        anzahl += box.buttons.size() > 1 && !box.buttons.at(1).isEmpty() ? 1 : 0;
    }
    return anzahl;
}

// The basket tab in front, as the clerk clicks it.
void zeigeReiter(WidKordoArtikelAnfrage *reiter)
{
    for (QWidget *w = reiter->parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              tabs->tabBar()->tabRect(tabs->indexOf(reiter)).center());
            break;
        }
    }
}

// The ids of the send records the basket tab holds with its lines.
QStringList vermerkeImReiter(const WidKordoArtikelAnfrage *reiter)
{
    QStringList ids = reiter->getVersandVermerke();
    ids.sort();
    return ids;
}

} // namespace

void TestVersandRelais::ohneBelegOhneVermerk_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("kunde");
    QTest::addColumn<int>("ende");
    const QStringList enden{ QStringLiteral("connection refused"),
                             QStringLiteral("refused by the server"),
                             QStringLiteral("stopped by a check, then cancelled"),
                             QStringLiteral("the read of Wartezustand left, then cancelled"),
                             QStringLiteral("cancelled before sending"),
                             QStringLiteral("the first ordered, the second refused by the server"),
                             QStringLiteral("the first refused by the server, the second's answer lost"),
                             QStringLiteral("answer lost"),
                             QStringLiteral("answered with a server error after it was filed"),
                             QStringLiteral("answered an hour off the clock after it was filed"),
                             QStringLiteral("the line broken in the middle of the answer after it was filed"),
                             QStringLiteral("answered with a filter's page after it was filed"),
                             QStringLiteral("answered without naming what was filed") };
    for (const int kunde : { 4711, 4713 }) {
        const QString korb = kunde == 4711 ? QStringLiteral("order, one supplier, ")
                                           : QStringLiteral("order, two suppliers, ");
        for (int ende = NieGesendet; ende <= AntwortOhneBeleg; ++ende) {
            if ((kunde == 4711 && (ende == ErsterBestellt || ende == ErsterAbgelehnt))
                || (kunde == 4713 && schadenVon(ende) != 0))
                continue;
            QTest::newRow(qPrintable(korb + enden.at(ende))) << int(KordoVersandVermerk::Auftrag) << kunde << ende;
        }
    }
    const QList<QPair<int, QString>> arten{ { int(KordoVersandVermerk::Gutschrift), QStringLiteral("credit note, ") },
                                            { int(KordoVersandVermerk::Reklamation), QStringLiteral("complaint, ") },
                                            { int(KordoVersandVermerk::Bemerkung), QStringLiteral("remark, ") } };
    for (const auto &art : arten) {
        for (const int ende : { int(NieGesendet), int(ServerAbgelehnt), int(OhneAntwort), int(MitFehlerstatus),
                                int(FremdeAntwort), int(AntwortOhneBeleg) }) {
            // A remark's answer names nothing anyway.
            if (art.first != KordoVersandVermerk::Bemerkung || ende != AntwortOhneBeleg)
                QTest::newRow(qPrintable(art.second + enden.at(ende))) << art.first << 4711 << ende;
        }
    }
}

// A send that certainly made nothing (the connection refused before the
// request went out, the server's refusal, a check of the order dialog that
// stopped it, its first wait left, the dialog cancelled) leaves no record:
// none in the settings file and none with the basket, so that neither the
// next F12 nor the log-in after a kill right then asks about it; its lines
// stay in the basket and the clerk's entries for the next send, which goes
// once. A request that did go out keeps its record, and both ask: its answer
// lost, or come back saying nothing of what the server filed (the line
// broken in the middle of it, a gateway's server error, stamped an hour off
// the workstation's clock, a filter's page instead); the clerk is never told
// that it was not sent or that the server was not reached. For a basket of
// one and of two suppliers (one order each), a credit note, a complaint and
// a remark.
void TestVersandRelais::ohneBelegOhneVermerk()
{
    QFETCH(int, art);
    QFETCH(int, kunde);
    QFETCH(int, ende);
    if (art == KordoVersandVermerk::Auftrag)
        auftragOhneBeleg(kunde, ende);
    else
        belegOhneErfassung(art, ende);
}

void TestVersandRelais::auftragOhneBeleg(int kunde, int ende)
{
    setzeKunde(kunde);
    const QString pfad = QStringLiteral("/createauftrag");
    const QString key = QStringLiteral("createauftrag");
    const bool zwei = kunde == 4713;
    // Two lines of the own branch, or one of each supplier, "Autoteile Nord"
    // and "Teileprofi Süd", which stock them.
    const QStringList artikel = zwei ? QStringList{ QStringLiteral("C30005"), QStringLiteral("W712/75") }
                                     : QStringList{ QStringLiteral("OC90"), QStringLiteral("C30005") };
    const QList<int> lieferanten = zwei ? QList<int>{ 501, 502 } : QList<int>{ 0, 0 };
    // What the road leaves: the lines of an order made leave the basket; a
    // request that went out without its answer keeps its record.
    const QStringList rest = ende == ErsterBestellt ? QStringList(artikel.mid(1)) : artikel;
    const bool ausgegangen = ende >= OhneAntwort;
    const int angelegt = ende == ErsterBestellt || ende == ErsterAbgelehnt || ausgegangen ? 1 : 0;
    const int bleiben = ende == ErsterAbgelehnt || ausgegangen ? 1 : 0;
    const QString abweisung = QStringLiteral("Der Auftrag kann derzeit nicht angenommen werden.");
    QString erwartet;
    switch (ende) {
    case PruefungStoppt:
        erwartet = QStringLiteral("Es muss eine Zustellungsart für ");
        break;
    case LesenVerlassen:
        erwartet = QStringLiteral("Es wurde nichts gesendet");
        break;
    case VorherAbgebrochen:
        break;
    case OhneAntwort:
    case MitFehlerstatus:
    case MitFalscherUhr:
    case AbgerisseneAntwort:
    case FremdeAntwort:
    case AntwortOhneBeleg:
        erwartet = QStringLiteral("Ob für folgende Lieferanten ein Auftrag angelegt wurde, ist unbekannt.");
        break;
    default:
        erwartet = QStringLiteral("Für folgende Lieferanten wurde kein Auftrag erzeugt, ihre Positionen bleiben im "
                                  "Warenkorb:");
        break;
    }
    WarenkorbTest::Dateistand stand;
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(meldeAn(fenster));
        W *reiter = fenster.addWarenkorbReiter(kErst);
        for (int i = 0; i < artikel.size(); ++i) {
            const DemoArtikel *gefunden = m_demo->getSortiment().findeNummer(artikel.at(i));
            QVERIFY(gefunden);
            reiter->anfrageArtikelId(gefunden->id, Menge(2.0), 0, lieferanten.at(i));
        }
        QTRY_COMPARE(nummern(reiter), artikel);

        Sachbearbeiter sb({});
        std::unique_ptr<WartenStopp> stopp;
        // The boxes before "Senden" (of the delivery chosen) are not the road's.
        int ab = 0;
        bool gespielt = false;
        BestellTest::imNaechstenDialog<DlgKordoBestellen>(
            reiter,
            [&](DlgKordoBestellen *dlg) {
                Form form(dlg);
                tippeEintraege(dlg);
                switch (ende) {
                case NieGesendet:
                    m_relais->weiseAb();
                    break;
                case ServerAbgelehnt:
                    m_abweisung = abweisung;
                    break;
                case PruefungStoppt:
                    for (QComboBox *combo : dlg->findChildren<QComboBox *>(
                             QRegularExpression(QStringLiteral("^Combo_zustellung(_[0-9]+)?$")))) {
                        if (combo->isEnabled())
                            combo->setCurrentIndex(-1);
                    }
                    break;
                case LesenVerlassen:
                    m_relais->setVerhalten(QStringLiteral("/beleganfrage"), { TestRelais::Anhalten });
                    stopp = std::make_unique<WartenStopp>(m_relais.get(), QStringLiteral("/beleganfrage"));
                    break;
                case ErsterBestellt:
                    m_abweisung = abweisung;
                    m_abweisungLieferant = 502;
                    break;
                case ErsterAbgelehnt:
                    m_abweisung = abweisung;
                    m_abweisungLieferant = 501;
                    m_relais->setVerhalten(pfad, { TestRelais::Durchreichen, TestRelais::AntwortVerwerfen });
                    break;
                case OhneAntwort:
                    m_relais->setVerhalten(pfad, { TestRelais::AntwortVerwerfen });
                    break;
                default:
                    m_verdorben = schadenVon(ende);
                    m_verdorbenKey = key;
                    break;
                }
                ab = sb.gezeigt.size();
                if (ende != VorherAbgebrochen)
                    form.klicke(QStringLiteral("But_senden"));
                if (dlg->isVisible())
                    form.klicke(QStringLiteral("But_abbrechen"));
            },
            &gespielt);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QTRY_VERIFY2(gespielt, qPrintable(sb.alle()));
        // The server comes back.
        stopp.reset();
        m_relais->verwirfAngehaltene();
        if (m_relais->isAbweisend())
            QVERIFY(m_relais->nimmAn());
        m_abweisung.clear();
        m_abweisungLieferant = -1;
        const QString weg = texte(sb, ab);
        if (sb.gezeigt.size() > ab)
            WidgetEingabe::bildVonBox(sb.gezeigt.last(),
                                      QStringLiteral("relais_ohne_beleg_%1_%2").arg(kunde).arg(ende));
        if (erwartet.isEmpty()) {
            QVERIFY2(weg.isEmpty(), qPrintable(weg));
        } else {
            QVERIFY2(weg.contains(erwartet), qPrintable(weg));
            // What certainly made nothing is never called of unknown outcome,
            // and what went out never unsent or unreached.
            QVERIFY2(bleiben > 0 || !weg.contains(QStringLiteral("unbekannt")), qPrintable(weg));
            QVERIFY2(!ausgegangen || !sagtNichtGesendet(weg), qPrintable(weg));
        }
        QTRY_COMPARE(gebucht(key), angelegt);
        QCOMPARE(nummern(reiter), rest);
        // The records: in the file those of the requests that went out
        // unanswered, each of unknown outcome, and with the basket the same.
        const QStringList vermerke = vermerkeInDerDatei();
        QCOMPARE(vermerke.size(), bleiben);
        for (const QString &id : vermerke)
            QVERIFY(KordoVersandVermerk::get(id).isUnbekannt());
        QCOMPARE(vermerkeImReiter(reiter), vermerke);
        // Killed now: what the next start finds.
        QTRY_VERIFY(fenster.getWarenkoerbe()->isSicherungGeschrieben());
        stand = WarenkorbTest::leseDatei(kGruppen);

        // F12: without a question the order dialog, as the clerk left it
        // when he last tried; a send that went out is asked about first
        // ("Nicht senden").
        // (An order made shows in "Wartezustand": the clerk goes back to the
        // basket first.)
        const int vorher = sb.gezeigt.size();
        int imDialog = -1;
        QStringList felder;
        bool dialog = false;
        BestellTest::imNaechstenDialog<DlgKordoBestellen>(
            reiter,
            [&](DlgKordoBestellen *dlg) {
                imDialog = sb.gezeigt.size();
                felder = eintraege(dlg);
                Form(dlg).klicke(QStringLiteral("But_abbrechen"));
            },
            &dialog);
        zeigeReiter(reiter);
        QTest::keyClick(reiter->findChild<QWidget *>(QStringLiteral("Tab_artikel")), Qt::Key_F12);
        if (bleiben == 0) {
            QTRY_VERIFY2(dialog, qPrintable(texte(sb, vorher)));
            QVERIFY2(fragen(sb, vorher, imDialog) == 0, qPrintable(texte(sb, vorher)));
            // A dialog closed without a try leaves nothing to open with.
            const QStringList leer{ QString(), QString(), QString() };
            QCOMPARE(felder, ende == VorherAbgebrochen ? leer : kEintraege);
        } else {
            QTRY_VERIFY2(sb.gezeigt.size() > vorher, qPrintable(sb.alle()));
            QVERIFY2(sb.gezeigt.at(vorher).text.startsWith(kNochmal), qPrintable(texte(sb, vorher)));
            QVERIFY(!dialog);
        }
        QCOMPARE(nummern(reiter), rest);
    }

    // The log-in after the kill: the stored basket, and no word of a send
    // that made nothing; one that went out is named.
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    Sachbearbeiter sb({ kLaden });
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    if (bleiben > 0) {
        QVERIFY2(sb.anzahl(QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber erhalten."))
                     == 1,
                 qPrintable(sb.alle()));
        QCOMPARE(gebucht(key), angelegt);
        return;
    }
    QVERIFY2(sb.gezeigt.size() == 1 && sb.anzahl(kLaden.first) == 1, qPrintable(sb.alle()));
    const int geladen = sb.gezeigt.size();
    W *reiter = nullptr;
    for (W *korb : fenster.getWarenkorbReiter()) {
        if (korb->getWarenkorbName() == kErst)
            reiter = korb;
    }
    QVERIFY(reiter);
    QCOMPARE(nummern(reiter), rest);
    QCOMPARE(vermerkeImReiter(reiter), QStringList());

    // Sent now, without a question: each supplier's order once, with what
    // the clerk typed.
    bool bestellt = false;
    BestellTest::imNaechstenDialog<DlgKordoBestellen>(
        reiter,
        [](DlgKordoBestellen *dlg) {
            tippeEintraege(dlg);
            Form(dlg).klicke(QStringLiteral("But_senden"));
        },
        &bestellt);
    zeigeReiter(reiter);
    QTest::keyClick(reiter->findChild<QWidget *>(QStringLiteral("Tab_artikel")), Qt::Key_F12);
    QTRY_VERIFY2(bestellt, qPrintable(sb.alle()));
    QTRY_VERIFY2(sb.anzahl(QStringLiteral("erfolgreich versendet")) == 1, qPrintable(sb.alle()));
    QVERIFY2(fragen(sb, geladen, sb.gezeigt.size()) == 0, qPrintable(sb.alle()));
    QTRY_VERIFY(nummern(reiter).isEmpty());
    QCOMPARE(gebucht(key), zwei ? 2 : 1);
    QStringList auftraege;
    for (const QString &auftrag : auftraegeInDerDemo(kunde))
        auftraege << auftrag.section(QLatin1Char('|'), 0, 2);
    QStringList eingetippt{ kEintraege.join(QLatin1Char('|')) };
    if (zwei)
        eingetippt << eingetippt.first();
    QCOMPARE(auftraege, eingetippt);
    QCOMPARE(vermerkeInDerDatei(), QStringList());
}

void TestVersandRelais::belegOhneErfassung(int art, int ende)
{
    const QString pfad = belegPfad(art);
    const QString key = pfad.mid(1);
    const QString name = art == KordoVersandVermerk::Gutschrift    ? QStringLiteral("Gutschrift")
                         : art == KordoVersandVermerk::Reklamation ? QStringLiteral("Reklamation")
                                                                   : QStringLiteral("Bemerkung");
    const bool ausgegangen = ende >= OhneAntwort;
    const QString erwartet =
        ende == NieGesendet       ? QStringLiteral("Die %1 wurde nicht gesendet. Ihre Angaben bleiben erhalten;").arg(name)
        : ende == ServerAbgelehnt ? QStringLiteral("Die %1 wurde nicht erfasst. Ihre Angaben bleiben erhalten.").arg(name)
        : art == KordoVersandVermerk::Gutschrift ? QStringLiteral("Ob die Gutschrift erfasst wurde, ist unbekannt")
                                                 : QStringLiteral("Ob die %1 eingegangen ist, ist unbekannt").arg(name);
    const QString trotzdem = QStringLiteral("kann aber noch beim Lieferanten ankommen");
    Sachbearbeiter sb({ { trotzdem, 1 } });
    WarenkorbTest::Dateistand stand;
    QStringList vermerke;
    QString vorDemZweiten;
    QString danach;
    int ersteBoxen = 0;
    bool unbekannt = true;
    // The clerk's first "Senden" ends as the row says; the records and what
    // the dialog kept are read, and the file as a kill then would leave it;
    // the server comes back, and "Senden" once more.
    const auto zweimal = [&](QDialog *dlg) {
        vorDemZweiten = angaben(dlg);
        switch (ende) {
        case NieGesendet:
            m_relais->weiseAb();
            break;
        case ServerAbgelehnt:
            m_abweisung = QStringLiteral("Der Lieferant nimmt derzeit nichts an.");
            m_abweisungKey = key;
            break;
        case OhneAntwort:
            m_relais->setVerhalten(pfad, { TestRelais::AntwortVerwerfen });
            break;
        default:
            m_verdorben = schadenVon(ende);
            m_verdorbenKey = key;
            break;
        }
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
        ersteBoxen = sb.gezeigt.size();
        vermerke = vermerkeInDerDatei();
        for (const QString &id : qAsConst(vermerke))
            unbekannt = unbekannt && KordoVersandVermerk::get(id).isUnbekannt();
        stand = WarenkorbTest::leseDatei(kGruppen);
        danach = angaben(dlg);
        if (m_relais->isAbweisend())
            QVERIFY(m_relais->nimmAn());
        m_abweisung.clear();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    };
    PelmoraPosition zeile;
    PelmoraAuftrag auftrag;
    imBelegDialog(art, zweimal, &zeile, &auftrag);
    if (QTest::currentTestFailed())
        return;
    // Filed once, as the clerk entered it.
    if (art == KordoVersandVermerk::Gutschrift) {
        QCOMPARE(gutschriftenInDerDemo(), QStringList{ kGutschriftsFelder + zeile.getArtikelnummer() + ": 1 Stück" });
    } else if (art == KordoVersandVermerk::Reklamation) {
        PelmoraClientRequest blick(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
        QStringList fuerZeile;
        for (const PelmoraReklamation &r : blick.getReklamationsListe().getReklamationen()) {
            if (r.getPositionsId() == zeile.getId())
                fuerZeile << r.getMenge().toString(Menge::Name) + QLatin1Char('|') + r.getGrund();
        }
        QCOMPARE(fuerZeile, QStringList{ QStringLiteral("1 Stück|quietscht beim Bremsen") });
    } else {
        PelmoraClientRequest blick(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
        const PelmoraBelegWrapper beleg = blick.getBeleg(PelmoraBeleg::Auftrag, auftrag.getId(), true);
        QVERIFY(!beleg.isNull());
        QCOMPARE(beleg->getBemerkungAnzahl(), auftrag.getBemerkungAnzahl() + 1);
        QCOMPARE(beleg->getBemerkungText(auftrag.getBemerkungAnzahl()), kBemerkung);
    }
    // The first "Senden": told what became of it; the dialog kept what was
    // entered; a record only of the request that went out.
    QVERIFY2(ersteBoxen == 1 && sb.gezeigt.first().text.contains(erwartet), qPrintable(sb.alle()));
    QVERIFY2(!ausgegangen || !sagtNichtGesendet(sb.gezeigt.first().text.section(erwartet, 0, 0)),
             qPrintable(sb.alle()));
    WidgetEingabe::bildVonBox(sb.gezeigt.first(), QStringLiteral("relais_ohne_beleg_art%1_%2").arg(art).arg(ende));
    QCOMPARE(danach, vorDemZweiten);
    QCOMPARE(vermerke.size(), ausgegangen ? 1 : 0);
    QVERIFY(unbekannt);
    // The second asks nothing after a send that made nothing; after one that
    // went out it finds it on the server. Either way it is filed once.
    const QString zweite = texte(sb, ersteBoxen);
    QVERIFY2(!zweite.contains(trotzdem), qPrintable(zweite));
    QVERIFY2(zweite.contains(QStringLiteral("bereits")) == ausgegangen, qPrintable(zweite));
    QCOMPARE(gebucht(key), 1);
    QCOMPARE(m_relais->anzahl(pfad), ende == NieGesendet || ausgegangen ? 1 : 2);
    QCOMPARE(vermerkeInDerDatei(), QStringList());

    // The log-in after a kill right after the first "Senden" names only a
    // send that went out.
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
    Sachbearbeiter anmelden({});
    PelmoraKordo fenster(m_vorgaben);
    QVERIFY(meldeAn(fenster));
    QVERIFY2(anmelden.alle().contains(QStringLiteral("wurde das Senden unterbrochen")) == ausgegangen,
             qPrintable(anmelden.alle()));
}

QTEST_MAIN(TestVersandRelais)
#include "tst_versandrelais.moc"
