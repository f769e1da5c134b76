#include "client/documents/dlgkordobestellen.h"
#include "client/kordositzung.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordoversandvermerk.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzlogfile.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace AnfrageReiterTest;
using BestellTest::Form;
using WidgetEingabe::imNaechstenDialog;

// A session restart against the loopback server as the clerk meets it: a
// restart after a connection error waits for the dialogs in its way and
// loses no line, and the user chooses between a new log-in and working on;
// a send that fails because the server went away is told once, without one.
namespace {

const QString kErneut = QStringLiteral("&Erneut anmelden");

TzSettings *store()
{
    return PelmoraClientSettings::getTzSettings();
}

QString sicherung()
{
    store()->sync();
    return store()->getString(QStringLiteral("WarenkorbSicherung/1"));
}

const QString kNichtAngemeldet =
    QStringLiteral("Nicht angemeldet. Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" möglich.");

QString verbindungsText(quint16 port)
{
    return QStringLiteral("Der Pelmora-Server 127.0.0.1:%1 (Verbindungsprofil \"Test\") ist nicht erreichbar.\n"
                          "Die Verbindung wurde abgelehnt.")
        .arg(port);
}

// What a session tells its window, in order: "endet" (the old session's
// tabs go), "unterbrochen N" (a box or dialog about result N follows),
// "angemeldet" (with the server's configuration stored). Status texts are
// kept apart, as the connector adds its own progress texts.
struct Mitschrift
{
    explicit Mitschrift(KordoSitzung *sitzung)
    {
        QObject::connect(sitzung, &KordoSitzung::sitzungEndet, sitzung, [this]() { ereignisse << "endet"; });
        QObject::connect(sitzung, &KordoSitzung::anmeldungUnterbrochen, sitzung,
                         [this](int ergebnis) { ereignisse << QStringLiteral("unterbrochen %1").arg(ergebnis); });
        QObject::connect(sitzung, &KordoSitzung::angemeldet, sitzung, [this]() {
            const bool konfiguration = KordoSettings::instance()->getConfig().isGueltig();
            ereignisse << (konfiguration ? QStringLiteral("angemeldet")
                                         : QStringLiteral("angemeldet ohne Konfiguration"));
        });
        QObject::connect(sitzung, &KordoSitzung::statusMeldung, sitzung,
                         [this](const QString &text) { status << text; });
    }

    QStringList ereignisse;
    QStringList status;
};

// A session over a window of its own, with what it tells that window.
struct Lauf
{
    explicit Lauf(const KordoSitzung::Vorgaben &vorgaben)
        : sitzung(&fenster, vorgaben, nullptr)
        , mitschrift(&sitzung)
    {
    }

    QWidget fenster;
    KordoSitzung sitzung;
    Mitschrift mitschrift;
};

} // namespace

class TestKordoSitzung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.starte());
        m_port = m_server.port();
        // Stored baskets come back by article id.
        const BestellTest::BestellServer::AuftragsHandler nachNummer = m_server.weitere;
        m_server.weitere = [this, nachNummer](const TestPelmoraServer::Empfang &empfang) {
            if (empfang.requestKey == QLatin1String("artikelanfrage")) {
                const PelmoraArtikelAnfrage anfrage = AnfrageServer::anfrageAus(empfang);
                QString xml;
                for (const int index : anfrage.getIndizes()) {
                    const int id = anfrage.getArtikelID(index);
                    if (id > 0)
                        xml += artikelXml(index, id, m_server.ids.key(id));
                }
                if (!xml.isEmpty())
                    return Antwort::mitInhalt(QStringLiteral("<artikelliste>") + xml + QStringLiteral("</artikelliste>"));
            }
            return nachNummer(empfang);
        };
        m_vorgaben.anmeldungVerzoegerung = -1;
        m_vorgaben.beenden = [this](int code) { m_beendet << code; };
        // The profiles dialog brings the server back, as the clerk would
        // before confirming it.
        m_vorgaben.profilDialog = [this](QWidget *) {
            ++m_profilDialoge;
            if (!m_server.isListening())
                m_server.start(m_port);
            return true;
        };
        // The answers go by the question, so the order of the boxes may vary.
        TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            m_boxen << box;
            if (!m_antworten.isEmpty())
                return m_antworten.takeFirst()(box);
            if (box.buttons.value(0).startsWith(QLatin1String("&Ja, Warenk")))
                return m_korbAntwort;
            if (box.buttons.value(0) == kErneut)
                return m_neustartAntwort;
            return box.escapeButton;
        });
    }

    void init()
    {
        m_server.setzeZurueck(BestellTest::donnerstag());
        m_server.setKonfiguration(BestellTest::konfiguration(QStringLiteral(R"(<verkaufspreis show="T"/>)")));
        m_server.vergiss();
        if (!m_server.isListening())
            QVERIFY(m_server.start(m_port));
        m_boxen.clear();
        m_beendet.clear();
        m_profilDialoge = 0;
        m_korbAntwort = 0;
        m_neustartAntwort = 0;
        m_antworten.clear();
        m_beimProfilDialog = nullptr;
        m_server.setZugangsdaten(QString(), QString());
        KordoSettings *settings = KordoSettings::instance();
        settings->removeAlleProfile();
        QVERIFY(WarenkorbTest::setProfilFuer(m_server));
        for (const QString &name : settings->getWarenkorbNamen())
            settings->removeWarenkorb(name);
        settings->removeWarenkorbSicherung();
    }

    void cleanupTestCase() { TzMeldung::setBoxHook(TzMeldung::BoxHook()); }

    // The rule itself: a restart asked for inside a dialog's loop, or while
    // a session start runs, waits until that has ended; one asked for while
    // another waits merges into it; "Spaeter" never runs inside the caller.
    void neustartWartet()
    {
        KordoSitzung sitzung;
        int laeufe = 0;
        const auto neustart = [&laeufe]() { ++laeufe; };
        QDialog dialog;
        bool gewartet = false;
        QTimer::singleShot(0, &dialog, [&]() {
            gewartet = !sitzung.fordereNeustart(QStringLiteral("im Dialog"), neustart);
            sitzung.fordereNeustart(QStringLiteral("noch einmal"), neustart);
            gewartet = gewartet && sitzung.isNeustartWartend() && laeufe == 0;
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(gewartet);
        QCOMPARE(laeufe, 0);
        QTRY_COMPARE(laeufe, 1);
        QVERIFY(!sitzung.isNeustartWartend());

        {
            const KordoSitzung::StartLaeuft laeuft(&sitzung);
            QVERIFY(!sitzung.fordereNeustart(QStringLiteral("im Start"), neustart));
            QVERIFY(!sitzung.kannNeustarten());
        }
        QTRY_COMPARE(laeufe, 2);

        QVERIFY(sitzung.fordereNeustart(QStringLiteral("aus dem Menü"), neustart));
        QCOMPARE(laeufe, 3);
        QVERIFY(!sitzung.fordereNeustart(QStringLiteral("vom Sender"), neustart, KordoSitzung::Spaeter));
        QCOMPARE(laeufe, 3);
        QTRY_COMPARE(laeufe, 4);

        // A wait for a server runs no loop of its own, but its caller is a
        // widget the restart would take away: the restart waits for it too.
        TzWarten warten(QStringLiteral("Pelmora-Server 127.0.0.1"), 1000);
        bool imWarten = false;
        bool fertig = false;
        QTimer::singleShot(0, &sitzung, [&]() {
            imWarten = !sitzung.kannNeustarten() && !sitzung.fordereNeustart(QStringLiteral("im Warten"), neustart);
            QTimer::singleShot(200, &sitzung, [&]() { fertig = true; });
        });
        QCOMPARE(warten.warte([&] { return fertig; }), TzWarten::Ergebnis::Fertig);
        QVERIFY(imWarten);
        QCOMPARE(laeufe, 4);
        QTRY_COMPARE(laeufe, 5);
    }

    // The server goes away while the order dialog is open; "Senden" fails.
    // The clerk reads it once, with the server and the reason first; no
    // question about a new log-in follows it, the basket stays in its tab
    // (and its crash copy), and nothing was sent that could come twice.
    void sendenOhneServer()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        QPointer<WidKordoArtikelAnfrage> reiter = fenster.getWarenkorbReiter().first();
        reiter->anfrageArtikel(QStringLiteral("OC 90"), 1, QString(), Menge(3.0));
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        m_boxen.clear();

        bool gesehen = false;
        imNaechstenDialog<DlgKordoBestellen>(
            reiter.data(),
            [&](DlgKordoBestellen *dialog) {
                Form form(dialog);
                form.waehle(QStringLiteral("Combo_zustellung"), 4);
                form.tippeInCombo(QStringLiteral("Combo_besteller"), QStringLiteral("meyer"));
                m_server.close();
                form.klicke(QStringLiteral("But_senden"));
                if (!m_server.isListening())
                    m_server.start(m_port);
            },
            &gesehen);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QVERIFY(gesehen);

        QStringList texte;
        for (const TzMeldung::Box &box : qAsConst(m_boxen))
            texte << box.text;
        QCOMPARE(m_boxen.size(), 1);
        QVERIFY2(texte.first().startsWith(QStringLiteral("Der Pelmora-Server 127.0.0.1:%1 ist nicht erreichbar: Die "
                                                         "Verbindung wurde abgelehnt.")
                                              .arg(m_port)),
                 qPrintable(texte.first()));
        QVERIFY(texte.first().contains(QStringLiteral("Für folgende Lieferanten wurde kein Auftrag erzeugt, ihre "
                                                      "Positionen bleiben im Warenkorb:")));
        // Back in the main loop: no restart waits, and none asks.
        QCoreApplication::processEvents();
        QVERIFY(!fenster.getSitzung()->isNeustartWartend());
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_profilDialoge, 0);
        QVERIFY(m_beendet.isEmpty());

        QVERIFY(!reiter.isNull());
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        QCOMPARE(reiter->getWarenkorb().getEintraege().first().second.toCent(), 300);
        QVERIFY(reiter->getVersandVermerke().isEmpty());
        QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
        QVERIFY(KordoSettings::instance()->getWarenkorbNamen().isEmpty());
        fenster.getWarenkoerbe()->slotSichereWarenkoerbe();
        QVERIFY(sicherung().contains(QStringLiteral("\"menge0\":\"300\"")));

        // The log tells what happened to the order.
        QFile log(TzLogFile::instance()->getDateiPfad());
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QString protokoll = QString::fromUtf8(log.readAll());
        QVERIFY2(protokoll.contains(QStringLiteral("{warning} Auftrag nicht gesendet: Lieferant 0: Die Verbindung wurde "
                                                   "abgelehnt.")),
                 qPrintable(protokoll));
    }

    // The first log-in: with exactly one profile at once, otherwise after
    // the profiles dialog; cancelled there, the program ends. Without any
    // profile (a fresh installation) the cancel does not end it unasked: the
    // user reads that no connection is set up and what it needs, and may
    // set one up after all.
    void anmeldung_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QList<bool>>("dialoge"); // how each profiles dialog ends
        QTest::addColumn<QList<int>>("fragen");   // the answers to the question without a profile
        QTest::addColumn<QStringList>("ereignisse");
        QTest::addColumn<QList<int>>("beendet");
        QTest::newRow("one profile") << 1 << QList<bool>{} << QList<int>{} << QStringList{ "endet", "angemeldet" }
                                     << QList<int>{};
        QTest::newRow("two profiles, one chosen") << 2 << QList<bool>{ true } << QList<int>{}
                                                  << QStringList{ "endet", "angemeldet" } << QList<int>{};
        QTest::newRow("two profiles, cancelled") << 2 << QList<bool>{ false } << QList<int>{} << QStringList{ "endet" }
                                                 << QList<int>{ 0 };
        QTest::newRow("no profile, cancelled, \"Beenden\"")
            << 0 << QList<bool>{ false } << QList<int>{ 1 } << QStringList{ "endet" } << QList<int>{ 0 };
        QTest::newRow("no profile, cancelled, set up after all")
            << 0 << QList<bool>{ false, true } << QList<int>{ 0 } << QStringList{ "endet", "angemeldet" }
            << QList<int>{};
        QTest::newRow("no profile, cancelled twice")
            << 0 << QList<bool>{ false, false } << QList<int>{ 0, 1 } << QStringList{ "endet" } << QList<int>{ 0 };
    }

    void anmeldung()
    {
        QFETCH(int, profile);
        QFETCH(QList<bool>, dialoge);
        QFETCH(QList<int>, fragen);
        QFETCH(QStringList, ereignisse);
        QFETCH(QList<int>, beendet);
        if (profile == 0)
            KordoSettings::instance()->removeAlleProfile();
        if (profile == 2)
            QVERIFY(addZweitesProfil());
        int dialog = 0;
        // The profiles dialog accepted with no profile yet: the user set one
        // up in it.
        m_beimProfilDialog = [this, &dialog, dialoge]() {
            const bool angenommen = dialoge.value(dialog++);
            if (angenommen && KordoSettings::instance()->getProfilAnzahl() == 0)
                WarenkorbTest::setProfilFuer(m_server);
            return angenommen;
        };
        for (const int antwort : fragen)
            m_antworten << [antwort](const TzMeldung::Box &) { return antwort; };
        Lauf lauf(sitzungsVorgaben());
        lauf.sitzung.anmelden();
        QCOMPARE(lauf.mitschrift.ereignisse, ereignisse);
        QCOMPARE(m_profilDialoge, dialoge.size());
        QCOMPARE(m_beendet, beendet);
        QCOMPARE(m_server.empfangen(QStringLiteral("config")).size(), ereignisse.contains("angemeldet") ? 1 : 0);
        QCOMPARE(m_boxen.size(), fragen.size());
        for (const TzMeldung::Box &box : qAsConst(m_boxen)) {
            QCOMPARE(box.art, TzMeldung::BoxArt::Warnung);
            QCOMPARE(box.text, QStringLiteral("Es ist noch keine Verbindung eingerichtet. Ohne ein Verbindungsprofil "
                                              "mit der Adresse des Pelmora-Servers, Ihrer Kundennummer und Ihrem "
                                              "Passwort kann sich Pelmora kordo nicht anmelden. Diese Angaben "
                                              "erhalten Sie von Ihrem Lieferanten.\n\nSoll jetzt eine Verbindung "
                                              "eingerichtet oder Pelmora kordo beendet werden?"));
            QStringList knoepfe = box.buttons;
            knoepfe.removeAll(QString());
            QCOMPARE(knoepfe, (QStringList{ "&Verbindung einrichten", "&Beenden" }));
            QCOMPARE(box.defaultButton, 0);
            QCOMPARE(box.escapeButton, 1);
        }
        QVERIFY(!lauf.sitzung.isStartAktiv());
    }

    // The server refuses the log-in with a message: the message, then the
    // profiles dialog; corrected there, the next attempt follows at once;
    // cancelled, the window goes and the program ends.
    void serverMeldung_data()
    {
        QTest::addColumn<bool>("korrigiert");
        QTest::addColumn<QStringList>("ereignisse");
        QTest::addColumn<int>("anfragen");
        QTest::newRow("corrected") << true << QStringList{ "endet", "unterbrochen 2", "angemeldet" } << 2;
        QTest::newRow("cancelled") << false << QStringList{ "endet", "unterbrochen 2" } << 1;
    }

    void serverMeldung()
    {
        QFETCH(bool, korrigiert);
        QFETCH(QStringList, ereignisse);
        QFETCH(int, anfragen);
        m_server.setZugangsdaten(QString::number(m_server.profil().kundennummer), QStringLiteral("richtig"));
        m_beimProfilDialog = [this, korrigiert]() {
            if (!korrigiert)
                return false;
            PelmoraClientSettings::Profil profil = m_server.profil();
            profil.passwort = QStringLiteral("richtig");
            return WarenkorbTest::setAktuellesProfil(profil);
        };
        Lauf lauf(sitzungsVorgaben());
        lauf.fenster.show();
        lauf.sitzung.anmelden();
        QCOMPARE(lauf.mitschrift.ereignisse, ereignisse);
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Fehler));
        // Which log-in was refused, and where its password is changed.
        QCOMPARE(m_boxen.first().text,
                 QStringLiteral("Der Server hat die Anmeldung als Kunde %1 mit dem Verbindungsprofil \"%2\" "
                                "abgelehnt.\n\nFolgender Fehler wurde vom Server gemeldet:\nAnmeldung fehlgeschlagen\n\n"
                                "Wurde das Passwort nicht angenommen, ändern Sie es unter \"Pelmora\" → "
                                "\"Verbindungen\".")
                     .arg(m_server.profil().kundennummer)
                     .arg(m_server.profil().name));
        QCOMPARE(m_profilDialoge, 1);
        QCOMPARE(m_server.empfangen(QStringLiteral("config")).size(), anfragen);
        QCOMPARE(lauf.fenster.isVisible(), korrigiert);
        QCOMPARE(m_beendet, korrigiert ? QList<int>{} : QList<int>{ 0 });
    }

    // An answer at the log-in that is no usable message: the box says that
    // the log-in failed, what came and what to do, and casts no doubt on
    // the password.
    void unbrauchbareAntwortBeimAnmelden_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("ort");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("worte");
        QTest::newRow("Umleitung auf http")
            << 301 << QByteArray("http://127.0.0.1:1/config") << QByteArray()
            << "hat die Anfrage an eine andere Adresse umgeleitet: http://127.0.0.1:1/config.";
        QTest::newRow("Webseite") << 200 << QByteArray() << QByteArray("<html><body>Anmeldung im WLAN</body></html>")
                                  << "hat eine Webseite geantwortet";
    }

    void unbrauchbareAntwortBeimAnmelden()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, ort);
        QFETCH(QByteArray, body);
        QFETCH(QString, worte);
        TestPelmoraServer::Antwort antwort;
        antwort.rohBody = body.isNull() ? QByteArray("") : body;
        antwort.gzip = false;
        antwort.status = status;
        if (!ort.isEmpty())
            antwort.headers << qMakePair(QByteArrayLiteral("Location"), ort);
        m_server.konfigAntwort = antwort;
        m_beimProfilDialog = []() { return false; };
        Lauf lauf(sitzungsVorgaben());
        lauf.fenster.show();
        lauf.sitzung.anmelden();
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Fehler));
        const QString text = m_boxen.first().text;
        const QString anfang = QStringLiteral("Die Anmeldung als Kunde %1 mit dem Verbindungsprofil \"%2\" ist "
                                              "fehlgeschlagen.\n\nPelmora-Server %3 ")
                                   .arg(m_server.profil().kundennummer)
                                   .arg(m_server.profil().name, m_server.serverText());
        QVERIFY2(text.startsWith(anfang) || text.contains(QStringLiteral("Statt Pelmora-Server ")), qPrintable(text));
        QVERIFY2(text.contains(worte), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("hat die Anmeldung")) && !text.contains(QStringLiteral("ändern Sie es")),
                 qPrintable(text));
        QCOMPARE(m_profilDialoge, 1);
    }

    // No server at the log-in: the user reads which server is not reachable
    // and chooses to try again, to edit the profiles or to stop; stopped,
    // the status bar says how to log in later.
    void keinServer_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("angenommen"); // the profiles dialog
        QTest::addColumn<QStringList>("ereignisse");
        QTest::addColumn<int>("profilDialoge");
        QTest::newRow("stopped") << 2 << false << QStringList{ "endet", "unterbrochen 1" } << 0;
        QTest::newRow("tried again, server back") << 0 << false
                                                  << QStringList{ "endet", "unterbrochen 1", "angemeldet" } << 0;
        QTest::newRow("profiles edited, server back") << 1 << true
                                                      << QStringList{ "endet", "unterbrochen 1", "angemeldet" } << 1;
        QTest::newRow("profiles cancelled") << 1 << false << QStringList{ "endet", "unterbrochen 1" } << 1;
    }

    void keinServer()
    {
        QFETCH(int, antwort);
        QFETCH(bool, angenommen);
        QFETCH(QStringList, ereignisse);
        QFETCH(int, profilDialoge);
        m_beimProfilDialog = [angenommen]() { return angenommen; };
        // The clerk starts the server again before answering.
        m_antworten << [this, antwort](const TzMeldung::Box &) {
            if (!m_server.isListening())
                m_server.start(m_port);
            return antwort;
        };
        m_server.close();
        Lauf lauf(sitzungsVorgaben());
        lauf.sitzung.anmelden();
        QCOMPARE(lauf.mitschrift.ereignisse, ereignisse);
        QCOMPARE(m_profilDialoge, profilDialoge);
        QVERIFY(m_beendet.isEmpty());
        QCOMPARE(m_boxen.size(), 1);
        const TzMeldung::Box &box = m_boxen.first();
        QCOMPARE(int(box.art), int(TzMeldung::BoxArt::Warnung));
        QVERIFY2(box.text.startsWith(verbindungsText(m_port)), qPrintable(box.text));
        QCOMPARE(box.buttons.mid(0, 3), (QStringList{ "&Erneut versuchen", "&Verbindungen bearbeiten", "&Abbrechen" }));
        QCOMPARE(box.escapeButton, 2);
        if (!ereignisse.contains("angemeldet"))
            QCOMPARE(lauf.mitschrift.status.value(lauf.mitschrift.status.size() - 1), kNichtAngemeldet);
    }

    // The server takes the log-in and stays silent (frozen); the user clicks
    // "Nicht mehr warten". He reads that the log-in was not finished because
    // he left the wait, never that the server is out of reach, and chooses
    // as after a failure: try again (the server answers now) or stop.
    void anmeldungVerlassen_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QStringList>("ereignisse");
        QTest::newRow("stopped") << 2 << QStringList{ "endet", "unterbrochen 5" };
        QTest::newRow("tried again") << 0 << QStringList{ "endet", "unterbrochen 5", "angemeldet" };
    }

    void anmeldungVerlassen()
    {
        QFETCH(int, antwort);
        QFETCH(QStringList, ereignisse);
        const TestPelmoraServer::Antwort konfiguration = m_server.konfigAntwort;
        m_server.konfigAntwort = TestPelmoraServer::Antwort::stille();
        m_antworten << [this, antwort, konfiguration](const TzMeldung::Box &) {
            m_server.konfigAntwort = konfiguration;
            return antwort;
        };
        Lauf lauf(sitzungsVorgaben());
        // The user leaves the first wait once the server has the request.
        QStringList gewartet;
        const QMetaObject::Connection verbindung =
            connect(&m_server, &TestHttpServer::requestReceived, this, [&gewartet]() {
                TzWarten *warten = TzWarten::getInnerste();
                if (warten && gewartet.isEmpty()) {
                    gewartet << warten->getGegenstelle();
                    warten->abbrechen();
                }
            });
        lauf.sitzung.anmelden();
        disconnect(verbindung);
        QCOMPARE(gewartet, QStringList{ QStringLiteral("Pelmora-Server 127.0.0.1:%1").arg(m_port) });
        QCOMPARE(lauf.mitschrift.ereignisse, ereignisse);
        QCOMPARE(m_boxen.size(), 1);
        const TzMeldung::Box &box = m_boxen.first();
        QCOMPARE(int(box.art), int(TzMeldung::BoxArt::Warnung));
        QCOMPARE(box.text, QStringLiteral("Die Anmeldung mit dem Verbindungsprofil \"Test\" wurde nicht "
                                          "abgeschlossen.\nNicht mehr auf die Antwort von Pelmora-Server 127.0.0.1:%1 "
                                          "gewartet.\n\nVersuchen Sie es erneut, oder wählen Sie unter \"Pelmora\" → "
                                          "\"Verbindungen\" einen anderen Server.")
                               .arg(m_port));
        QCOMPARE(box.buttons.mid(0, 3), (QStringList{ "&Erneut versuchen", "&Verbindungen bearbeiten", "&Abbrechen" }));
        QCOMPARE(box.escapeButton, 2);
        QVERIFY(m_beendet.isEmpty());
    }

    // Progress and server errors of a connector only reach the status bar.
    void zustandOhneNeustart_data()
    {
        QTest::addColumn<int>("zustand");
        QTest::newRow("progress") << int(PelmoraClientConnector::Info);
        QTest::newRow("server error") << int(PelmoraClientConnector::ServerFehler);
    }

    void zustandOhneNeustart()
    {
        QFETCH(int, zustand);
        Lauf lauf(sitzungsVorgaben());
        lauf.sitzung.slotStateChanged(PelmoraClientConnector::State(zustand), QStringLiteral("Meldung"));
        QCOMPARE(lauf.mitschrift.status, QStringList{ "Meldung" });
        QVERIFY(!lauf.sitzung.isNeustartWartend());
        QVERIFY(m_boxen.isEmpty());
    }

    // A connector of the running session loses the server: never inside
    // the caller, also when the caller lets events be handled on its way
    // back (its busy cursor ends) and the waiting restart looks at once, as
    // on a machine that takes long between the two; the baskets are stored,
    // then the user chooses between a new log-in and working on; working on
    // takes the store back.
    void verbindungsfehlerNachAnmeldung_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QStringList>("ereignisse");
        QTest::addColumn<bool>("stumm"); // the server takes the request and does not answer in time
        QTest::newRow("log in again") << 0 << QStringList{ "endet", "angemeldet" } << false;
        QTest::newRow("work on") << 1 << QStringList{} << false;
        // A frozen server is not said to be out of reach.
        QTest::newRow("frozen server, log in again") << 0 << QStringList{ "endet", "angemeldet" } << true;
        QTest::newRow("frozen server, work on") << 1 << QStringList{} << true;
    }

    void verbindungsfehlerNachAnmeldung()
    {
        QFETCH(int, antwort);
        QFETCH(QStringList, ereignisse);
        QFETCH(bool, stumm);
        const KordoWarenkorbAblage::Ruecknahme ruecknahme = {
            qMakePair(QStringLiteral("Werkstatt Berg"), std::optional<KordoWarenkorbAblage::Eintraege>())
        };
        int gespeichert = 0;
        QList<KordoWarenkorbAblage::Ruecknahme> zurueck;
        KordoSitzung::Vorgaben vorgaben = sitzungsVorgaben();
        vorgaben.neustartPruefung = 0;
        Lauf lauf(vorgaben);
        lauf.sitzung.setWarenkorbAblage(
            [&]() {
                ++gespeichert;
                return ruecknahme;
            },
            [&](const KordoWarenkorbAblage::Ruecknahme &r) { zurueck << r; });
        const TestPelmoraServer::Antwort konfiguration = m_server.konfigAntwort;
        m_antworten << [this, antwort, konfiguration](const TzMeldung::Box &) {
            m_server.konfigAntwort = konfiguration;
            if (!m_server.isListening())
                m_server.start(m_port);
            return antwort;
        };
        QMetaObject::Connection uhr;
        if (stumm) {
            // The clock passes the limit once the server has the request.
            m_server.konfigAntwort = TestPelmoraServer::Antwort::stille();
            TzClock::setMonotonMillisekunden(1000000);
            uhr = connect(&m_server, &TestHttpServer::requestReceived, this,
                          []() { TzClock::setMonotonMillisekunden(1000000 + 3600000); });
        } else {
            m_server.close();
        }
        QCOMPARE(KordoSitzung::connectToServer(&lauf.sitzung, false), int(KordoSitzung::VerbindungsFehler));
        disconnect(uhr);
        TzClock::reset();
        QVERIFY(lauf.sitzung.isNeustartWartend());
        QCOMPARE(gespeichert, 0);
        QVERIFY(m_boxen.isEmpty());

        QTRY_COMPARE(m_boxen.size(), 1);
        QVERIFY(!lauf.sitzung.isNeustartWartend());
        QCOMPARE(gespeichert, 1);
        const TzMeldung::Box &box = m_boxen.first();
        const QString anfang =
            stumm ? QStringLiteral("Der Pelmora-Server 127.0.0.1:%1 (Verbindungsprofil \"Test\") hat nicht rechtzeitig "
                                   "geantwortet.\nKeine Antwort von Pelmora-Server 127.0.0.1:%1 innerhalb von ")
                        .arg(m_port)
                  : verbindungsText(m_port);
        QVERIFY2(box.text.startsWith(anfang), qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("Ihre Warenkörbe sind gespeichert und werden nach der Anmeldung wieder "
                                                 "angeboten. Mit \"Weiterarbeiten\" bleiben sie hier geöffnet.")));
        QCOMPARE(box.buttons.mid(0, 2), (QStringList{ kErneut, "&Weiterarbeiten" }));
        QCOMPARE(lauf.mitschrift.ereignisse, ereignisse);
        QCOMPARE(zurueck, antwort == 0 ? QList<KordoWarenkorbAblage::Ruecknahme>{}
                                       : QList<KordoWarenkorbAblage::Ruecknahme>{ ruecknahme });
        if (antwort != 0)
            QCOMPARE(lauf.mitschrift.status.value(lauf.mitschrift.status.size() - 1),
                     (stumm ? QStringLiteral("Keine rechtzeitige Antwort vom Server") : QStringLiteral("Keine Verbindung zum Server"))
                         + QStringLiteral(". Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" möglich."));
        QCOMPARE(m_profilDialoge, 0);
    }

    // Changed settings start a new session only when the window agrees (the
    // user may cancel at the question about the open baskets); changed
    // profiles only when the profiles dialog was accepted. A repeated start
    // never offers the profiles dialog by itself.
    void neustartNachEinstellungen_data()
    {
        QTest::addColumn<bool>("verbindungen");
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<bool>("freigabe");
        QTest::addColumn<QStringList>("ereignisse");
        QTest::addColumn<int>("profilDialoge");
        QTest::newRow("behaviour") << false << false << true << QStringList{ "endet", "angemeldet" } << 0;
        QTest::newRow("behaviour, cancelled at the baskets") << false << false << false << QStringList{} << 0;
        QTest::newRow("profiles") << true << true << true << QStringList{ "endet", "angemeldet" } << 1;
        QTest::newRow("profiles, cancelled at the baskets") << true << true << false << QStringList{} << 1;
        QTest::newRow("profiles dialog cancelled") << true << false << true << QStringList{} << 1;
    }

    void neustartNachEinstellungen()
    {
        QFETCH(bool, verbindungen);
        QFETCH(bool, angenommen);
        QFETCH(bool, freigabe);
        QFETCH(QStringList, ereignisse);
        QFETCH(int, profilDialoge);
        // Two profiles: a first start would ask for one.
        QVERIFY(addZweitesProfil());
        m_beimProfilDialog = [angenommen]() { return angenommen; };
        Lauf lauf(sitzungsVorgaben());
        int gefragt = 0;
        lauf.sitzung.setNeustartFreigabe([&]() {
            ++gefragt;
            return freigabe;
        });
        if (verbindungen)
            lauf.sitzung.bearbeiteVerbindungen();
        else
            lauf.sitzung.neustartNachEinstellungen(QStringLiteral("Verhalten geändert"), false);
        QCOMPARE(lauf.mitschrift.ereignisse, ereignisse);
        QCOMPARE(m_profilDialoge, profilDialoge);
        QCOMPARE(gefragt, verbindungen && !angenommen ? 0 : 1);
        QVERIFY(m_beendet.isEmpty());
        QVERIFY(!lauf.sitzung.isNeustartWartend());
    }

private:
    // A session's own profiles dialog and end of the program, as recorded
    // here.
    KordoSitzung::Vorgaben sitzungsVorgaben()
    {
        KordoSitzung::Vorgaben vorgaben;
        vorgaben.anmeldungVerzoegerung = -1;
        vorgaben.beenden = [this](int code) { m_beendet << code; };
        vorgaben.profilDialog = [this](QWidget *) {
            ++m_profilDialoge;
            return m_beimProfilDialog ? m_beimProfilDialog() : false;
        };
        return vorgaben;
    }

    // A second profile for the test server beside the current one.
    bool addZweitesProfil() const
    {
        PelmoraClientSettings::Profil zweites = m_server.profil();
        zweites.name = QStringLiteral("Zweites");
        return KordoSettings::instance()->setProfil(zweites);
    }

    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    AnfrageServer m_server;
    quint16 m_port = 0;
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_beendet;
    int m_profilDialoge = 0;
    int m_korbAntwort = 0;
    int m_neustartAntwort = 0;
    // Answers to the next boxes, before the answers by question.
    QList<std::function<int(const TzMeldung::Box &)>> m_antworten;
    std::function<bool()> m_beimProfilDialog;
};

QTEST_MAIN(TestKordoSitzung)
#include "tst_kordositzung.moc"
