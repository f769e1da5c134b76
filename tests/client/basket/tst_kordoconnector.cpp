/*
 * Tests the connector that exchanges messages with the Pelmora server, compares the versions named
 * in the reply, and downloads and starts an installer when the user agrees. Two local servers
 * stand behind it: one answers the exchanges, the other hands out installers over TLS. Hooks take
 * the place of message boxes and of the installer's start and record what happened in members of
 * the test class. init resets these members, the settings and the temporary folder before each
 * run, so a test sets only what differs and then reads the records after the blocking call.
 */
#include "client/basket/kordoconnector.h"
#include "protocol/client/kordosettings.h"
#include "protocol/model/messagedocument.h"
#include "tests/support/testenv.h"
#include "tests/support/connectorzustaende.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testproxyserver.h"
#include "tests/support/testtlsserver.h"
#include "tests/support/testzertifikat.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "widgets/tzprogressdialog.h"
#include "widgets/tzwartedialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Antwort = TestPelmoraServer::Antwort;
using Reply = TestHttpServer::Reply;

// These texts are compared with the boxes word for word or by their beginning, so a changed
// wording in the connector has to be changed here too.
const QString kNeuer = QStringLiteral("Eine neuere Version von Pelmora kordo ist verfügbar. Soll das Update jetzt "
                                      "ausgeführt werden?");
const QString kAelter = QStringLiteral("Eine ältere Version von Pelmora kordo wird zur Kommunikation mit dem "
                                       "angegebenen Server benötigt. Soll die passende Version jetzt installiert "
                                       "werden?");
const QString kNichtGefunden = QStringLiteral("Das Update konnte auf dem Server nicht gefunden werden.");
const QString kNichtGestartet = QStringLiteral("Das Update kann nicht ausgeführt werden. Eventuell wurde Pelmora "
                                               "kordo nicht mit Administrator-Rechten gestartet.");
const QString kTempDir = QStringLiteral("Im temporären Verzeichnis kann nicht geschrieben werden.");
// Settings key of the mark that is true once an installer has been started.
const QString kMarke = QStringLiteral("PelmoraKordoUpdate");

// Bytes that stand for an installer of the given size.
QByteArray installer(int groesse)
{
    QByteArray daten(groesse, 'x');
    daten.replace(0, 2, "MZ");
    // The letters follow the position, so a shifted or shortened file differs from the original:
    // byte 2 is 'c', and so is byte 28, as the pattern repeats after 26.
    for (int i = 2; i < groesse; ++i)
        daten[i] = char('a' + i % 26);
    return daten;
}

QString programmTempDir()
{
    // The folder in which the tests expect the downloaded installer; init deletes it with all its
    // contents.
    return QDir::temp().absoluteFilePath(QStringLiteral("Vellgrund"));
}

TzSettings *store()
{
    // The settings behind the KordoSettings singleton. Changes made here reach the connector and
    // outlast a test, which is why init sets the keys again.
    return KordoSettings::instance()->getTzSettings();
}

// Reaches the progress slot the way a reply does.
class OffenerKordoConnector : public KordoConnector
{
public:
    using KordoConnector::KordoConnector;
    using KordoConnector::slotDataReadProgress;
};

} // namespace

// Each function ending in _data fills the table for the test of the same name, and init and
// cleanup run around every row of it, not just once per test.
class TestKordoConnector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void requestNamesClientVersion();
    void updateUrl_data();
    void updateUrl();

    void versionCheck_data();
    void versionCheck();
    void noCheckAfterFailedExchange_data();
    void noCheckAfterFailedExchange();

    void download_data();
    void download();
    void cancelByUser();
    void timeOutDuringDownloadDoesNotAbort();
    void downloadServerMustBeTrusted_data();
    void downloadServerMustBeTrusted();
    void downloadThroughTheConfiguredProxy_data();
    void downloadThroughTheConfiguredProxy();
    void downloadServerNotReachable();
    void fileLeftUnderTheNameIsNotWrittenThrough();
    void noPrivateTempFolder();
    void progressWithoutDownload();

    void manualUpdate_data();
    void manualUpdate();

private:
    // Returned by value, so a test may change the server in its copy without touching the other
    // tests.
    PelmoraClientSettings::Profil profil() const { return m_pelmora.profil(); }
    MessageDocument anfrage() const { return MessageDocument(ClientKordo, 0); }
    // The path part of the update URL, used both for laying out a reply and for checking what was
    // requested.
    QString downloadPfad(const QString &name) const { return QStringLiteral("/download/") + name; }

    TestPelmoraServer m_pelmora;
    // Has a certificate of its own, which the connector accepts only because init stores its
    // fingerprint in the settings.
    TestTlsServer m_download;

    // Boxes shown, and how the next question is answered.
    QList<TzMeldung::Box> m_boxen;
    // Index of the button pressed: 0 is yes, 1 is no, -1 a closed box. The default of no keeps a
    // test that sets nothing from downloading after a question.
    int m_antwort = 1;
    // Installers started (with their content at that moment), and whether
    // the start works.
    QStringList m_gestartet;
    // Read inside the start hook, so it shows what was in the file when the installer would have
    // run, whatever happens to the file later.
    QByteArray m_gestartetInhalt;
    bool m_startGelingt = true;
};

void TestKordoConnector::initTestCase()
{
    qRegisterMetaType<PelmoraClientConnector::State>();
    // Without a certificate the download server cannot speak TLS, so the reason is printed here
    // rather than showing up as failed downloads later.
    QVERIFY2(m_download.zertifikat().isValid(), qPrintable(m_download.zertifikat().getFehler()));
    QVERIFY(m_pelmora.start());
    QVERIFY(m_download.start());
    KordoSettings::instance();

    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        // A box with a labelled second button counts as a question and gets m_antwort. Any other
        // box is only a notice and is left through its escape button.
        const bool frage = box.buttons.size() > 1 && !box.buttons.at(1).isEmpty();
        return frage ? m_antwort : box.escapeButton;
    });
    // Nothing is executed: the hook notes the path, reads the file and reports the success or
    // failure the test has chosen.
    KordoConnector::setStartFunktion([this](const QString &pfad) {
        m_gestartet << pfad;
        QFile datei(pfad);
        if (datei.open(QIODevice::ReadOnly))
            m_gestartetInhalt = datei.readAll();
        return m_startGelingt;
    });
}

void TestKordoConnector::init()
{
    // Update URLs lead to the local server, whose port is known only once it has started.
    store()->setString(KordoConnector::getUpdateServerKey(), QStringLiteral("127.0.0.1:%1").arg(m_download.port()));
    // The tests on foreign or absent certificates overwrite or remove this entry, so it has to be
    // written afresh each time.
    store()->setString(KordoConnector::getUpdateZertifikatKey(), m_download.zertifikat().getFingerprint());
    // Removed rather than set to false, so that a test can tell an untouched mark from one that
    // was switched off.
    store()->remove(kMarke);
    KordoSettings::instance()->setProxy(false);
    // Some tests lower the time-out to 200 or to 1, and the setting would otherwise carry over to
    // the next one.
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    m_pelmora.clearAntworten();
    m_pelmora.clearEmpfangen();
    m_download.removeRoutes();
    m_download.clearRequests();
    m_boxen.clear();
    m_antwort = 1;
    m_gestartet.clear();
    m_gestartetInhalt.clear();
    m_startGelingt = true;
    // An installer left by an earlier run would falsify the checks on whether the file exists.
    QDir(programmTempDir()).removeRecursively();
}

void TestKordoConnector::cleanup()
{
    // No dialog of a download outlives its connector.
    for (QWidget *fenster : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TzProgressDialog *>(fenster));
}

void TestKordoConnector::cleanupTestCase()
{
    // Both hooks hold a pointer to this object and must not stay behind after it is gone.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    KordoConnector::setStartFunktion(KordoConnector::StartFunktion());
}

void TestKordoConnector::requestNamesClientVersion()
{
    // This program does not say it is the ordering client; the connector
    // names the version all the same.
    QVERIFY(!Tz::isPelmoraKordo());
    KordoConnector connector(profil(), anfrage());
    QVERIFY(connector.send(RequestArtikelAnfrage));
    QCOMPARE(m_pelmora.anzahlEmpfangen(), 1);
    // The version travels as an attribute of the request's root element.
    QCOMPARE(m_pelmora.letzterEmpfang().attribut(QStringLiteral("kordoversion")), QStringLiteral("26.10"));
    // The installed version the tables build on: 26.09 and 26.05 are older, 26.11 and 26.12 newer.
    // The protocol number below works the same way with 58 and 60 around 59.
    QCOMPARE(KordoConnector::getClientVersion().toString(TzVersion::ZahlText), QStringLiteral("26.10"));
    QCOMPARE(KordoConnector::getProtokollVersion().toString(TzVersion::ZahlText), QStringLiteral("59"));
    QVERIFY(!connector.isUpdateGestartet());
}

void TestKordoConnector::updateUrl_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");
    QTest::addColumn<QString>("url");

    // The null string makes the test remove the setting, while the next row stores blanks. Both
    // must lead to the built-in server.
    QTest::newRow("placeholder") << QString() << 26 << 11 << 0
                                 << "https://download.vellgrund.example/download/pelmora_kordo_26.11.exe";
    QTest::newRow("blank setting") << "  " << 26 << 11 << 0
                                   << "https://download.vellgrund.example/download/pelmora_kordo_26.11.exe";
    // The minor number is padded to two digits, 5 becoming 05, and a port in the setting is kept
    // in the URL.
    QTest::newRow("one-digit minor") << "updates.example:8443" << 26 << 5 << 0
                                     << "https://updates.example:8443/download/pelmora_kordo_26.05.exe";
    // A patch other than 0 is appended as a third part; in the other rows it is 0 and left out of
    // the name.
    QTest::newRow("with patch") << "updates.example" << 26 << 10 << 2
                                << "https://updates.example/download/pelmora_kordo_26.10.2.exe";
    // Version 25.3 keeps its single digit, unlike 26.5 above.
    QTest::newRow("old numbering") << "updates.example" << 25 << 3 << 0
                                   << "https://updates.example/download/pelmora_kordo_25.3.exe";
}

void TestKordoConnector::updateUrl()
{
    QFETCH(QString, server);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);
    QFETCH(QString, url);
    if (server.isNull())
        store()->remove(KordoConnector::getUpdateServerKey());
    else
        store()->setString(KordoConnector::getUpdateServerKey(), server);
    // The fourth number of the version, 1 here, shows up in none of the expected URLs.
    QCOMPARE(KordoConnector::getUpdateUrl(TzVersion(major, minor, patch, 1)).toString(), url);
}

void TestKordoConnector::versionCheck_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<bool>("ohnePruefung");
    QTest::addColumn<QString>("protokoll");    // "version" of the reply
    QTest::addColumn<QString>("kordoversion"); // null: the reply names none
    QTest::addColumn<bool>("serverFehler");     // an error message without content
    QTest::addColumn<int>("antwort");           // the user's answer to the question
    QTest::addColumn<QString>("frage");         // empty: none is asked
    QTest::addColumn<int>("standard");
    QTest::addColumn<QString>("installer");     // empty: nothing is downloaded
    // What send returns, which tells whether the exchange counts as successful, not whether an
    // update was started.
    QTest::addColumn<bool>("ergebnis");

    const int config = RequestConfig;
    const QString keine;
    QTest::newRow("same versions ask nothing") << config << false << "59" << "26.10" << false << 0 << keine << 0
                                               << keine << true;
    // An older client named by the server is no reason to ask as long as the protocol is the same.
    QTest::newRow("older client named, same protocol") << config << false << "59" << "26.09" << false << 0 << keine
                                                        << 0 << keine << true;
    // The exchange itself worked, so the update is optional and the default button is 1, no.
    QTest::newRow("newer client accepted") << config << false << "59" << "26.11" << false << 0 << kNeuer << 1
                                           << "pelmora_kordo_26.11.exe" << true;
    QTest::newRow("newer client refused") << config << false << "59" << "26.11" << false << 1 << kNeuer << 1
                                          << keine << true;
    QTest::newRow("box closed counts as no") << config << false << "59" << "26.11" << false << -1 << kNeuer << 1
                                             << keine << true;
    // The higher protocol alone raises the question. As the reply names no client, the installer's
    // name falls back on the client's own version, 26.10.
    QTest::newRow("newer protocol without kordoversion") << config << false << "60" << QString() << false << 0
                                                         << kNeuer << 1 << "pelmora_kordo_26.10.exe" << true;
    // Here the server needs an older client, so the offer is 26.05, below the installed 26.10, and
    // the default button is 0, yes.
    QTest::newRow("older protocol accepted") << config << false << "58" << "26.05" << false << 0 << kAelter << 0
                                             << "pelmora_kordo_26.05.exe" << true;
    QTest::newRow("older protocol refused") << config << false << "58" << "26.05" << false << 1 << kAelter << 0
                                            << keine << true;
    // The reply carries only an error, yet its version is still compared. Accepting the update
    // turns the failed exchange into a success.
    QTest::newRow("server error without content defaults to yes")
        << config << false << "59" << "26.11" << true << 0 << kNeuer << 0 << "pelmora_kordo_26.11.exe" << true;
    // Same reply as above, but with the update refused the error remains and send returns false.
    QTest::newRow("server error refused keeps the failure") << config << false << "59" << "26.11" << true << 1
                                                            << kNeuer << 0 << keine << false;
    // With the check disabled, neither a higher protocol and client here nor a lower one in the
    // next row leads to a question.
    QTest::newRow("check disabled") << config << true << "60" << "26.11" << false << 0 << keine << 0 << keine
                                    << true;
    QTest::newRow("check disabled, older protocol") << config << true << "58" << "26.05" << false << 0 << keine
                                                    << 0 << keine << true;
    // The versions would call for an update, but an article query, unlike the configuration
    // request, does not look at them.
    QTest::newRow("other request asks nothing") << int(RequestArtikelAnfrage) << false << "60" << "26.11" << false
                                                << 0 << keine << 0 << keine << true;
}

void TestKordoConnector::versionCheck()
{
    QFETCH(int, typ);
    QFETCH(bool, ohnePruefung);
    QFETCH(QString, protokoll);
    QFETCH(QString, kordoversion);
    QFETCH(bool, serverFehler);
    QFETCH(int, antwort);
    QFETCH(QString, frage);
    QFETCH(int, standard);
    QFETCH(QString, installer);
    QFETCH(bool, ergebnis);

    Antwort serverAntwort = serverFehler ? Antwort::mitFehlermeldung(QStringLiteral("Version zu alt"))
                                         : Antwort::mitInhalt(QStringLiteral("<config/>"));
    // The versions to compare sit on the root element of the reply, outside the content, so an
    // error reply can carry them too.
    serverAntwort.rootAttribute = {{QStringLiteral("version"), protokoll},
                                   {QStringLiteral("kordoversion"), kordoversion}};
    m_pelmora.setStandardAntwort(serverAntwort);
    // The leading colons reach the function, which the fetched column of the same name hides.
    const QByteArray daten = ::installer(6000);
    // For rows without an installer no reply is laid out, and the request count further down must
    // stay at 0.
    if (!installer.isEmpty())
        m_download.setReply(downloadPfad(installer), Reply::ok(daten, "application/octet-stream"));
    m_antwort = antwort;

    KordoConnector connector(profil(), anfrage());
    if (ohnePruefung)
        connector.disableUpdateCheck();
    // The comparison, the question, the download and the start all happen inside this call, so
    // everything the hooks record is complete when it returns.
    QCOMPARE(connector.send(RequestType(typ)), ergebnis);
    m_pelmora.setStandardAntwort(Antwort::mitInhalt(QStringLiteral("<config/>")));

    if (frage.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
    } else {
        QCOMPARE(m_boxen.size(), 1);
        const TzMeldung::Box box = m_boxen.first();
        QCOMPARE(box.text, frage);
        QCOMPARE(box.titel, QStringLiteral("Information"));
        QCOMPARE(box.icon, QMessageBox::Question);
        // A box has a fixed set of button places, and unused ones hold empty strings, which are
        // dropped before comparing.
        QStringList knoepfe = box.buttons;
        knoepfe.removeAll(QString());
        QCOMPARE(knoepfe, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
        // The default differs from row to row, but closing the box means no in each of them.
        QCOMPARE(box.defaultButton, standard);
        QCOMPARE(box.escapeButton, 1);
    }

    if (installer.isEmpty()) {
        // A refused or unneeded update leaves no trace: no request, no start, not even the key of
        // the mark.
        QCOMPARE(m_download.requestCount(), 0);
        QVERIFY(m_gestartet.isEmpty());
        QVERIFY(!store()->contains(kMarke));
        QVERIFY(!connector.isUpdateGestartet());
    } else {
        QCOMPARE(m_download.requestCount(), 1);
        QCOMPARE(m_download.lastRequest().path, downloadPfad(installer));
        QVERIFY(m_download.lastRequest().encrypted);
        // The file keeps the name from the URL and lies in the program's own temporary folder.
        QCOMPARE(m_gestartet, QStringList{QDir(programmTempDir()).absoluteFilePath(installer)});
        QCOMPARE(m_gestartetInhalt, daten);
        QVERIFY(store()->getBool(kMarke));
        QVERIFY(connector.isUpdateGestartet());
    }
}

void TestKordoConnector::noCheckAfterFailedExchange_data()
{
    QTest::addColumn<QString>("fall");
    QTest::newRow("server not reachable") << "aus";
    QTest::newRow("time-out") << "stumm";
    QTest::newRow("not a genuine Pelmora server") << "falsch";
    QTest::newRow("clock far off") << "uhr";
}

void TestKordoConnector::noCheckAfterFailedExchange()
{
    QFETCH(QString, fall);
    Antwort antwort = Antwort::mitInhalt(QStringLiteral("<config/>"));
    // Higher protocol and newer client: in a successful exchange this reply would raise the
    // question, so silence here can only come from the failure.
    antwort.rootAttribute = {{QStringLiteral("version"), QStringLiteral("60")},
                             {QStringLiteral("kordoversion"), QStringLiteral("26.11")}};
    PelmoraClientSettings::Profil p = profil();
    if (fall == QLatin1String("aus")) {
        p.server = TestPelmoraServer::unerreichbarerServer();
        QVERIFY(!p.server.isEmpty());
    } else if (fall == QLatin1String("stumm")) {
        // The server takes the request and never replies, and the short time-out ends the wait.
        antwort.stumm = true;
        KordoSettings::instance()->setServerTimeOut(200);
    } else if (fall == QLatin1String("falsch")) {
        // The reply carries a response id that does not belong to the request.
        antwort.responseId = QStringLiteral("42");
    } else {
        // The time given in the reply is moved by 3600, too far for the connector to accept it.
        antwort.zeitVersatz = 3600;
    }
    m_pelmora.setStandardAntwort(antwort);
    // An installer is ready and the answer is yes, so a question asked by mistake would go on to a
    // download and be noticed by the counts below.
    m_download.setReply(downloadPfad(QStringLiteral("pelmora_kordo_26.11.exe")), Reply::ok(installer(6000)));
    m_antwort = 0;

    KordoConnector connector(p, anfrage());
    QVERIFY(!connector.send(RequestConfig));
    m_pelmora.setStandardAntwort(Antwort::mitInhalt(QStringLiteral("<config/>")));
    // The failure reaches the caller either as the connector's own error or as a message from the
    // server, depending on the case.
    QVERIFY(connector.hasFehler() || connector.hasServerMeldung());
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(m_download.requestCount(), 0);
    QVERIFY(m_gestartet.isEmpty());
    QVERIFY(!connector.isUpdateGestartet());
}

void TestKordoConnector::download_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("groesse");
    QTest::addColumn<int>("start"); // 1 works, 0 fails, -1 the library's elevated start
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<QString>("meldung"); // the start of the error box; empty: none
    QTest::addColumn<bool>("gestartet");
    QTest::addColumn<bool>("dateiBleibt");

    // 5000 bytes is the smallest size taken for an installer; the next row, one byte shorter, is
    // refused although its status is 200.
    QTest::newRow("installer started") << 200 << 5000 << 1 << true << QString() << true << true;
    QTest::newRow("error page of 4999 bytes") << 200 << 4999 << 1 << false << kNichtGefunden << false << false;
    QTest::newRow("empty answer") << 200 << 0 << 1 << false << kNichtGefunden << false << false;
    // The page is larger than 5000 bytes, so it is the status that decides here, and the box names
    // it.
    QTest::newRow("404 with a page") << 404 << 6000 << 1 << false
                                     << "Das Update konnte nicht heruntergeladen werden: Die angeforderte Ressource "
                                        "wurde nicht gefunden. (HTTP-Status-Code 404)"
                                     << false << false;
    QTest::newRow("server error") << 500 << 6000 << 1 << false
                                  << "Das Update konnte nicht heruntergeladen werden: Interner Server-Fehler "
                                     "(HTTP-Status-Code 500)"
                                  << false << false;
    // The redirect is not followed. Its page would be large enough, but the answer still counts as
    // an update that was not found.
    QTest::newRow("redirect with a large page") << 302 << 6000 << 1 << false << kNichtGefunden << false << false;
    // The download is complete and the start was tried, so the file stays even though the result
    // is false.
    QTest::newRow("installer does not start") << 200 << 5000 << 0 << false << kNichtGestartet << true << true;
    // The downloaded file is not executable here, so the library's start
    // reports the failure as Windows does without administrator rights.
    QTest::newRow("elevated start of the library fails") << 200 << 5000 << -1 << false << kNichtGestartet << false
                                                         << true;
}

void TestKordoConnector::download()
{
    QFETCH(int, status);
    QFETCH(int, groesse);
    QFETCH(int, start);
    QFETCH(bool, ergebnis);
    QFETCH(QString, meldung);
    QFETCH(bool, gestartet);
    QFETCH(bool, dateiBleibt);

    const QString name = QStringLiteral("pelmora_kordo_26.11.1.exe");
    // Installer bytes for status 200 only. Any other status gets an HTML page instead, groesse
    // blanks long plus its tags.
    QByteArray daten = installer(groesse);
    if (status != 200)
        daten = "<html><body>" + QByteArray(groesse, ' ') + "</body></html>";
    Reply reply = Reply::withStatus(status, daten);
    reply.withHeader("Content-Type", status == 200 ? "application/octet-stream" : "text/html");
    // No reply is laid out for the target, and following the redirect would raise the request
    // count above 1.
    if (status == 302)
        reply.withHeader("Location", "/download/anderswo.exe");
    m_download.setReply(downloadPfad(name), reply);
    // Has no effect in the row with -1, where the hook is taken out altogether.
    m_startGelingt = start == 1;
    KordoConnector::StartFunktion hook;
    // setStartFunktion hands back the previous hook. It is kept here and put back right after the
    // download, before a failed check can leave the function without it.
    if (start < 0)
        hook = KordoConnector::setStartFunktion(KordoConnector::StartFunktion());

    // Set up before the connector so that it catches everything logged during the download.
    LogMitschnitt log;
    KordoConnector connector(profil(), anfrage());
    QSignalSpy zustaende(&connector, &PelmoraClientConnector::stateChanged);
    const bool erhalten = connector.downloadUpdate(TzVersion(26, 11, 1, 1));
    if (start < 0)
        KordoConnector::setStartFunktion(hook);

    QCOMPARE(erhalten, ergebnis);
    QCOMPARE(connector.isUpdateGestartet(), ergebnis);
    QCOMPARE(m_download.requestCount(), 1);
    QCOMPARE(m_download.lastRequest().method, QByteArray("GET"));
    QCOMPARE(m_download.lastRequest().path, downloadPfad(name));
    QVERIFY(m_download.lastRequest().encrypted);
    // Exactly these two changes, waiting and end, come in every row, so the end is reported after
    // a failure too.
    QCOMPARE(ConnectorZustaende::zustaende(zustaende),
             (ConnectorZustaende::Zustaende{{0, ConnectorZustaende::kWarten}, {0, ConnectorZustaende::kEnde}}));

    const QString pfad = QDir(programmTempDir()).absoluteFilePath(name);
    // In the row with -1 the library's own start runs, so the hook records nothing although a
    // start was attempted.
    QCOMPARE(m_gestartet.isEmpty(), !gestartet);
    if (gestartet) {
        QCOMPARE(m_gestartet, QStringList{pfad});
        QCOMPARE(m_gestartetInhalt, daten);
    }
    // The file stays whenever a start was attempted, even a failed one, and is deleted when the
    // download itself was rejected.
    QCOMPARE(QFile::exists(pfad), dateiBleibt);
    // The mark stays only while an installer runs.
    QCOMPARE(store()->getBool(kMarke), ergebnis);

    if (meldung.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
        QVERIFY2(!log.text().contains(QStringLiteral("Fehler: ")), qPrintable(log.text()));
    } else {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().titel, QStringLiteral("Fehler"));
        // Only the beginning is compared, since the box for a failed start goes on with a link.
        QVERIFY2(m_boxen.first().text.startsWith(meldung), qPrintable(m_boxen.first().text));
        QVERIFY2(log.text().contains(QStringLiteral("{error} Fehler: ") + meldung), qPrintable(log.text()));
    }
    if (meldung == kNichtGestartet) {
        // The user is shown where to fetch the installer by hand, as a link
        // of the box's own rich text.
        const QString url = KordoConnector::getUpdateUrl(TzVersion(26, 11, 1, 1)).toString();
        QVERIFY(m_boxen.first().html);
        QVERIFY(m_boxen.first().text.contains(QStringLiteral("<a href=\"%1\">%1</a>").arg(url)));
    }
}

void TestKordoConnector::cancelByUser()
{
    const QString name = QStringLiteral("pelmora_kordo_26.11.exe");
    // The server accepts the request but sends nothing, which leaves the dialog open until the
    // button is pressed.
    m_download.setReply(downloadPfad(name), Reply::silent());
    // Stored as false beforehand, so the end of the test can tell a mark left alone from one that
    // was removed or set.
    store()->setBool(kMarke, false);

    KordoConnector connector(profil(), anfrage());
    QString titel;
    QString beschriftung;
    bool dateiWaehrendDesDownloads = false;
    // The user presses the dialog's cancel button while the server keeps the
    // installer back.
    connect(&m_download, &TestHttpServer::requestReceived, this, [&] {
        // The dialog belongs to the connector and is not handed out, so it is looked up among the
        // top-level windows.
        for (QWidget *fenster : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TzProgressDialog *>(fenster);
            if (!dialog || !dialog->isVisible())
                continue;
            titel = dialog->windowTitle();
            beschriftung = dialog->labelText();
            // Taken before the click, because cancelling deletes the file again, as the checks
            // after the download show.
            dateiWaehrendDesDownloads = QFile::exists(QDir(programmTempDir()).absoluteFilePath(name));
            for (QPushButton *knopf : dialog->findChildren<QPushButton *>())
                QTest::mouseClick(knopf, Qt::LeftButton);
        }
    });
    const bool erhalten = connector.downloadUpdate(TzVersion(26, 11, 1));
    // The lambda refers to local variables of this function and must not be called once they are
    // gone.
    disconnect(&m_download, &TestHttpServer::requestReceived, this, nullptr);

    QVERIFY(!erhalten);
    QCOMPARE(titel, QStringLiteral("Download"));
    // The download names the server it comes from.
    QCOMPARE(beschriftung, QStringLiteral("Das Update auf Version 26.11 wird heruntergeladen und installiert...\n"
                                          "Server: 127.0.0.1:%1")
                               .arg(m_download.port()));
    // Together with the check further down this shows that the file was created at the start of
    // the download and cleared away by the cancel.
    QVERIFY(dateiWaehrendDesDownloads);
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(m_gestartet.isEmpty());
    QVERIFY(!connector.isUpdateGestartet());
    QVERIFY(!QFile::exists(QDir(programmTempDir()).absoluteFilePath(name)));
    // The mark is left as it was.
    QVERIFY(store()->contains(kMarke));
    QVERIFY(!store()->getBool(kMarke));
}

void TestKordoConnector::timeOutDuringDownloadDoesNotAbort()
{
    const QString name = QStringLiteral("pelmora_kordo_26.11.exe");
    // Large enough that the transfer is still running when the time-out of 1 strikes.
    const QByteArray daten = installer(400000);
    m_download.setReply(downloadPfad(name), Reply::ok(daten, "application/octet-stream"));
    // The exchange's time-out strikes long before the installer is in.
    KordoSettings::instance()->setServerTimeOut(1);

    KordoConnector connector(profil(), anfrage());
    QVERIFY(connector.downloadUpdate(TzVersion(26, 11, 1)));
    // The time-out did strike, and the download was completed all the same; without this check the
    // test could pass just by being quick.
    QVERIFY(connector.isTimeOut());
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(m_gestartet.size(), 1);
    QCOMPARE(m_gestartetInhalt, daten);
}

void TestKordoConnector::downloadServerMustBeTrusted_data()
{
    QTest::addColumn<bool>("fremdesZertifikat");
    // The first row has no stored fingerprint at all, the second one that belongs to a different
    // certificate. A stored fingerprint must match, not merely exist.
    QTest::newRow("nobody vouches for it") << false;
    QTest::newRow("another certificate is trusted") << true;
}

void TestKordoConnector::downloadServerMustBeTrusted()
{
    QFETCH(bool, fremdesZertifikat);
    if (fremdesZertifikat) {
        TestZertifikat anderes;
        QVERIFY(anderes.isValid());
        store()->setString(KordoConnector::getUpdateZertifikatKey(), anderes.getFingerprint());
    } else {
        store()->remove(KordoConnector::getUpdateZertifikatKey());
    }
    const QString name = QStringLiteral("pelmora_kordo_26.11.exe");
    m_download.setReply(downloadPfad(name), Reply::ok(installer(6000)));

    KordoConnector connector(profil(), anfrage());
    QVERIFY(!connector.downloadUpdate(TzVersion(26, 11, 1)));
    // The connection ends during the TLS handshake, before the request for the installer is sent.
    QCOMPARE(m_download.requestCount(), 0);
    QVERIFY(m_gestartet.isEmpty());
    QCOMPARE(m_boxen.size(), 1);
    // The box shows the fingerprint of the certificate the server presented, not the one stored in
    // the settings.
    QVERIFY2(m_boxen.first().text.contains(m_download.zertifikat().getFingerprint()), qPrintable(m_boxen.first().text));
    QVERIFY(!QFile::exists(QDir(programmTempDir()).absoluteFilePath(name)));
    // The key itself is absent, so the mark was not even set for a moment and switched off again.
    QVERIFY(!store()->contains(kMarke));
}

void TestKordoConnector::downloadThroughTheConfiguredProxy_data()
{
    QTest::addColumn<bool>("anmeldung");
    QTest::addColumn<bool>("vertraut");
    QTest::newRow("proxy") << false << true;
    QTest::newRow("proxy with a login") << true << true;
    // The tunnel through the proxy is built, but the certificate behind it has no stored
    // fingerprint.
    QTest::newRow("untrusted download server behind the proxy") << false << false;
}

void TestKordoConnector::downloadThroughTheConfiguredProxy()
{
    QFETCH(bool, anmeldung);
    QFETCH(bool, vertraut);
    TestProxyServer proxy;
    QVERIFY(proxy.start());
    if (anmeldung)
        proxy.setAnmeldung(QStringLiteral("firma"), QStringLiteral("geheim"));
    // The connection settings name the proxy, as the user enters it.
    KordoSettings *settings = KordoSettings::instance();
    // The proxy goes in through the settings and not through the connector, so the test covers the
    // way from the stored values to the download.
    settings->setProxy(true);
    settings->setProxyServer(QStringLiteral("127.0.0.1"));
    settings->setProxyPort(proxy.port());
    // Without a login, user and password are cleared, as values from the row before would still be
    // in the settings.
    settings->setProxyUser(anmeldung ? QStringLiteral("firma") : QString());
    settings->setProxyPasswort(anmeldung ? QStringLiteral("geheim") : QString());
    if (!vertraut)
        store()->remove(KordoConnector::getUpdateZertifikatKey());
    const QString name = QStringLiteral("pelmora_kordo_26.11.exe");
    const QByteArray daten = installer(6000);
    m_download.setReply(downloadPfad(name), Reply::ok(daten, "application/octet-stream"));

    KordoConnector connector(profil(), anfrage());
    const bool erhalten = connector.downloadUpdate(TzVersion(26, 11, 1));

    // The tunnel to the download server was asked of the proxy, and only
    // that; the certificate is checked through it as without proxy.
    const QByteArray ziel = QStringLiteral("127.0.0.1:%1").arg(m_download.port()).toLatin1();
    QVERIFY(!proxy.anfragen().isEmpty());
    for (const TestProxyServer::Anfrage &a : proxy.anfragen()) {
        QCOMPARE(a.methode, QByteArray("CONNECT"));
        QCOMPARE(a.ziel, ziel);
    }
    // Only the last request has to be accepted, which leaves room for an earlier CONNECT turned
    // down for want of a login.
    QVERIFY(proxy.anfragen().last().angenommen);
    QCOMPARE(erhalten, vertraut);
    if (vertraut) {
        QCOMPARE(m_download.requestCount(), 1);
        QVERIFY(m_download.lastRequest().encrypted);
        QCOMPARE(m_gestartet.size(), 1);
        QCOMPARE(m_gestartetInhalt, daten);
        QVERIFY(m_boxen.isEmpty());
    } else {
        // The proxy let the tunnel through, yet no request came out of it: the certificate check
        // stops the download as it does without a proxy.
        QCOMPARE(m_download.requestCount(), 0);
        QVERIFY(m_gestartet.isEmpty());
        QCOMPARE(m_boxen.size(), 1);
        QVERIFY2(m_boxen.first().text.contains(m_download.zertifikat().getFingerprint()),
                 qPrintable(m_boxen.first().text));
    }
    // The proxy ends with this function, so the settings must not go on naming it. If a check
    // above leaves early, init switches it off.
    settings->setProxy(false);
}

void TestKordoConnector::downloadServerNotReachable()
{
    // An address at which nothing answers; it replaces the download server that init has entered.
    const QString server = TestPelmoraServer::unerreichbarerServer();
    QVERIFY(!server.isEmpty());
    store()->setString(KordoConnector::getUpdateServerKey(), server);

    LogMitschnitt log;
    KordoConnector connector(profil(), anfrage());
    QVERIFY(!connector.downloadUpdate(TzVersion(26, 11, 1)));
    // The user reads German only; Qt's own wording goes to the log.
    const QString meldung = QStringLiteral("Das Update konnte nicht heruntergeladen werden: Die Verbindung wurde "
                                           "abgelehnt.");
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().titel, QStringLiteral("Fehler"));
    // Compared in full, so no English text from Qt may be appended to the German message.
    QCOMPARE(m_boxen.first().text, meldung);
    QVERIFY2(log.text().contains(QStringLiteral("{error} Fehler: ") + meldung), qPrintable(log.text()));
    QVERIFY(m_gestartet.isEmpty());
    QVERIFY(!QFile::exists(QDir(programmTempDir()).absoluteFilePath(QStringLiteral("pelmora_kordo_26.11.exe"))));
    QVERIFY(!store()->contains(kMarke));
}

void TestKordoConnector::fileLeftUnderTheNameIsNotWrittenThrough()
{
#ifndef Q_OS_UNIX
    QSKIP("links are a Unix matter here");
#else
    const QString name = QStringLiteral("pelmora_kordo_26.11.exe");
    const QByteArray daten = installer(6000);
    m_download.setReply(downloadPfad(name), Reply::ok(daten));

    // The link's target lies in a separate folder that removes itself, away from the one the
    // connector works in.
    QTemporaryDir woanders;
    QVERIFY(woanders.isValid());
    const QString opfer = QDir(woanders.path()).filePath(QStringLiteral("opfer"));
    {
        // The inner block closes the file, so its content is on disk before the download begins.
        QFile datei(opfer);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("unberuehrt");
    }
    // init has deleted the folder, and the link needs it to exist.
    QVERIFY(QDir().mkpath(programmTempDir()));
    const QString pfad = QDir(programmTempDir()).absoluteFilePath(name);
    // The link stands exactly where the installer will be saved. Opening that path for writing
    // would overwrite the file it points to.
    QVERIFY(QFile::link(opfer, pfad));

    KordoConnector connector(profil(), anfrage());
    QVERIFY(connector.downloadUpdate(TzVersion(26, 11, 1)));
    QCOMPARE(m_gestartet, QStringList{pfad});
    // The connector has to replace the link with a file of its own: same path, no longer a link,
    // and the target unchanged as read below.
    QVERIFY(!QFileInfo(pfad).isSymLink());
    QCOMPARE(m_gestartetInhalt, daten);
    QFile datei(opfer);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(), QByteArray("unberuehrt"));
#endif
}

void TestKordoConnector::noPrivateTempFolder()
{
    // Something else stands under every name the program's folder may take;
    // the shared temporary folder is not used in its place.
    m_download.setReply(downloadPfad(QStringLiteral("pelmora_kordo_26.11.exe")), Reply::ok(installer(6000)));
    {
        // Holds the names only within this block, so the folder is available again for the checks
        // below and for the tests that follow.
        const TestEnv::TempOrdnerSperre sperre;
        QVERIFY(sperre.isAktiv());
        KordoConnector connector(profil(), anfrage());
        QVERIFY(!connector.downloadUpdate(TzVersion(26, 11, 1)));
    }
    // The folder is settled before the download begins, so the server is not asked at all.
    QCOMPARE(m_download.requestCount(), 0);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kTempDir);
    QVERIFY(m_gestartet.isEmpty());
    QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("pelmora_kordo_26.11.exe"))));
}

void TestKordoConnector::progressWithoutDownload()
{
    OffenerKordoConnector connector(profil(), anfrage());
    QSignalSpy spy(&connector, &PelmoraClientConnector::stateChanged);
    // With a total of 0 there is no percentage to work out, and no state may be reported.
    connector.slotDataReadProgress(10, 0);
    QVERIFY(spy.isEmpty());
    connector.slotDataReadProgress(25, 100);
    QCOMPARE(spy.size(), 1);
    // 25 of 100 bytes give "25%". The text is the second argument of the signal, after the state's
    // number.
    QCOMPARE(spy.first().at(1).toString(), ConnectorZustaende::kEmpfangen + QStringLiteral("25%"));
}

void TestKordoConnector::manualUpdate_data()
{
    QTest::addColumn<QString>("kordoversion");
    QTest::addColumn<QString>("fall");      // "", "aus" (server not reachable), "meldung" (server refuses)
    QTest::addColumn<QString>("installer"); // offered by the download server; empty: nothing is downloaded
    QTest::addColumn<bool>("gestartet");
    QTest::addColumn<int>("frage");        // the answer to the update question; -1: it must not come
    QTest::addColumn<QString>("titel");     // the one box shown after it; empty: none
    QTest::addColumn<QString>("meldung");

    const QString keine = QStringLiteral("Es ist keine neuere Version von Pelmora kordo verfügbar. Die Version 26.10 "
                                         "ist aktuell.");
    const QString nichtGeprueft = QStringLiteral("Es konnte nicht geprüft werden, ob eine neuere Version von Pelmora "
                                                 "kordo verfügbar ist.\n");
    const QString info = QStringLiteral("Information");
    const QString fehler = QStringLiteral("Fehler");
    // Answer 0 accepts the update. No box follows, since a running installer needs no further
    // message.
    QTest::newRow("newer version the server names") << "26.12" << "" << "pelmora_kordo_26.12.exe" << true << 0
                                                    << QString() << QString();
    QTest::newRow("newer version, the user declines") << "26.12" << "" << "pelmora_kordo_26.12.exe" << false << 1
                                                      << QString() << QString();
    QTest::newRow("newer version without installer on the download server")
        << "26.12" << "" << QString() << false << 0 << fehler
        << "Das Update konnte nicht heruntergeladen werden: Die angeforderte Ressource wurde nicht gefunden. "
           "(HTTP-Status-Code 404)";
    // This row and the next two, with no version named and with an older one, all end in the same
    // notice that 26.10 is current.
    QTest::newRow("own version named") << "26.10" << "" << QString() << false << -1 << info << keine;
    QTest::newRow("own version when none is named") << QString() << "" << QString() << false << -1 << info << keine;
    QTest::newRow("older version named") << "26.05" << "" << QString() << false << -1 << info << keine;
    // The reason for the failure follows on a line of its own, so the user does not take an
    // unanswered check for an up-to-date client.
    QTest::newRow("server not reachable") << "26.12" << "aus" << QString() << false << -1 << fehler
                                          << nichtGeprueft + "Die Verbindung wurde abgelehnt.";
    QTest::newRow("server refuses the customer")
        << "26.10" << "meldung" << QString() << false << -1 << fehler
        << nichtGeprueft + "Folgender Fehler wurde vom Server gemeldet:\nAnmeldung fehlgeschlagen";
    // A stopped server: the user leaves the wait, nothing is asked, and he
    // reads that nothing was checked because he left the wait.
    QTest::newRow("server stopped, wait left")
        << "26.12" << "stumm" << QString() << false << -1 << info
        << "Es wurde nicht geprüft, ob eine neuere Version von Pelmora kordo verfügbar ist.\nNicht mehr auf die "
           "Antwort von Pelmora-Server %1 gewartet.";
}

void TestKordoConnector::manualUpdate()
{
    QFETCH(QString, kordoversion);
    QFETCH(QString, fall);
    QFETCH(QString, installer);
    QFETCH(bool, gestartet);
    QFETCH(int, frage);
    QFETCH(QString, titel);
    QFETCH(QString, meldung);
    // In rows with -1 no question is expected; if one came all the same, it would count as closed
    // and the number of boxes would give it away.
    m_antwort = frage;

    KordoSettings *settings = KordoSettings::instance();
    PelmoraClientSettings::Profil p = profil();
    if (fall == QLatin1String("aus")) {
        p.server = TestPelmoraServer::unerreichbarerServer();
        QVERIFY(!p.server.isEmpty());
    }
    // startManuellesUpdate takes no arguments and works with the current profile, so the row's
    // profile has to be stored and selected first.
    QVERIFY(settings->setProfil(p));
    settings->setAktuellesProfil(p.name);
    // A stored icon that the manual update must throw away; its absence is checked for every row,
    // including those where the server does not answer.
    store()->setString(QStringLiteral("Favicon/abc_16"), QStringLiteral("bild"));

    Antwort antwort = fall == QLatin1String("meldung")
                          ? Antwort::mitFehlermeldung(QStringLiteral("Anmeldung fehlgeschlagen"))
                          : Antwort();
    antwort.stumm = fall == QLatin1String("stumm");
    // A null version means that the reply names none.
    antwort.rootAttribute = {{QStringLiteral("kordoversion"), kordoversion}};
    m_pelmora.setStandardAntwort(antwort);
    const QByteArray daten = ::installer(7000);
    if (!installer.isEmpty())
        m_download.setReply(downloadPfad(installer), Reply::ok(daten));
    // The wait for a stopped server names it and can be left.
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(fall == QLatin1String("stumm") ? 0 : 60000);
    QString gewartet;
    if (fall == QLatin1String("stumm")) {
        const int vorher = m_pelmora.requestCount();
        // Has to be arranged before the blocking call, as the wait dialog opens only inside it.
        WidgetEingabe::imNaechstenDialog<TzWarteDialog>(this, [this, vorher, &gewartet](TzWarteDialog *dialog) {
            gewartet = dialog->findChild<QLabel *>(QStringLiteral("Lblv_text"))->text();
            // The button is pressed only after the request has arrived, so the count of one
            // received request below holds in this row too.
            QVERIFY(m_pelmora.waitForRequests(vorher + 1));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")),
                              Qt::LeftButton);
        });
    }

    QCOMPARE(KordoConnector::startManuellesUpdate(), gestartet);
    // The delay applies to the whole program, so the former value is put back before the first
    // check that could leave the function.
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    m_pelmora.setStandardAntwort(Antwort::mitInhalt(QStringLiteral("<config/>")));
    settings->setAktuellesProfil(QString());

    QVERIFY(!store()->contains(QStringLiteral("Favicon/abc_16")));
    if (fall == QLatin1String("stumm"))
        QCOMPARE(gewartet, QStringLiteral("Warten auf Antwort von Pelmora-Server %1...").arg(p.server));
    // The user is asked only once the server offers a newer client; the
    // outcome is told unless the installer runs or the user declined.
    QList<TzMeldung::Box> boxen = m_boxen;
    // The question is taken off the list, so what remains is the notice about the outcome, if
    // there is one.
    if (frage >= 0) {
        QVERIFY(!boxen.isEmpty());
        const TzMeldung::Box box = boxen.takeFirst();
        QCOMPARE(box.titel, QStringLiteral("Update"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.text, QStringLiteral("Die Version %1 von Pelmora kordo ist verfügbar, installiert ist die "
                                          "Version 26.10.\n\nSoll das Update jetzt durchgeführt werden?")
                               .arg(kordoversion));
        QCOMPARE(box.buttons.mid(0, 2), (QStringList{ "&Ja", "&Nein" }));
        QCOMPARE(box.escapeButton, 1);
    }
    if (titel.isEmpty()) {
        QVERIFY(boxen.isEmpty());
    } else {
        QCOMPARE(boxen.size(), 1);
        QCOMPARE(boxen.first().titel, titel);
        // Only the text for the stopped server has a placeholder; the address is known when the
        // servers run, not when the table is filled.
        QCOMPARE(boxen.first().text, meldung.contains(QLatin1String("%1")) ? meldung.arg(p.server) : meldung);
        // An empty second button marks a plain notice, the same sign by which the box hook tells
        // notices from questions.
        QCOMPARE(boxen.first().buttons.value(1, QString()), QString());
    }
    // In the row with the unreachable server the request goes to another address, so m_pelmora
    // receives nothing.
    if (fall != QLatin1String("aus")) {
        QCOMPARE(m_pelmora.anzahlEmpfangen(), 1);
        QCOMPARE(m_pelmora.letzterEmpfang().http.path, QStringLiteral("/"));
        // The check for a newer version sends an empty content element; the version comes back on
        // the root element of the reply.
        QVERIFY(!m_pelmora.letzterEmpfang().dokument.documentElement().firstChildElement(QStringLiteral("content"))
                     .hasChildNodes());
    }
    // Only a newer client is fetched, and it runs only when it arrived whole.
    QCOMPARE(m_download.requestCount(), kordoversion == QLatin1String("26.12") && fall.isEmpty() && frage == 0 ? 1 : 0);
    // Covers refusals, failed checks and the missing installer alike. The value is checked, not
    // the key, so a mark that was set and switched off again passes.
    if (!gestartet) {
        QVERIFY(m_gestartet.isEmpty());
        QVERIFY(!store()->getBool(kMarke));
        return;
    }
    QCOMPARE(m_download.lastRequest().path, downloadPfad(installer));
    QCOMPARE(m_gestartet, QStringList{QDir(programmTempDir()).absoluteFilePath(installer)});
    QCOMPARE(m_gestartetInhalt, daten);
    QVERIFY(store()->getBool(kMarke));
}

// Creates a QApplication, which the dialogs and simulated mouse clicks need.
QTEST_MAIN(TestKordoConnector)
#include "tst_kordoconnector.moc"
