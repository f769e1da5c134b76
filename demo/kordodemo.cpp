#include "client/basket/kordoconnector.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "tecdoc/tecdocconnector.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtecdockatalog.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/testtlsserver.h"
#include "utils/tzclock.h"
#include "utils/tzlogfile.h"
#include "utils/tzprogram.h"
#include "utils/tzsicheredatei.h"
#include "utils/tzsettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

// A Pelmora server with demo data on 127.0.0.1 for trying the client out
// without a real server: DemoBestellServer answers every request of the
// client from the demo assortment and keeps the customers' documents in an
// SQLite file (by default in the user's data folder, "--daten" names
// another; "--neu" starts from the demo data again, its document numbers
// going on above the highest it gave: no number is given twice).
// Beside it a TecDoc catalogue service with a few vehicles, assembly groups
// and articles, whose numbers the ordering side knows too, and the download
// server of the client update, which has no installer: the ordering server
// offers no newer client. At start it writes the demo's connection profile
// (the one the client used last, whatever the user renamed it to, with the
// customer number and a server address the user set in it; at first 4711 as
// "Demo"; "--kunde" names another customer), the catalogue's and the
// update's addresses into the client settings of this user's settings
// location (scripts/run --demo points that location at a folder of its
// own): one demo profile, so the client logs in at once. The servers keep
// their ports and TLS identities in the demo's folder, so a restarted demo
// server is reached by the running client again; a port another program took
// meanwhile gives way to a free one. The log goes to a folder of its own
// there. It writes the catalogue's throw-away certificate to the file named
// after "--zertifikat", so that only a client told to trust that file
// reaches it, says in words on stderr where it listens and with which
// profile and customer the client logs in, prints the line "bereit <port>
// <catalogue port> <customer> <profile>" on stdout for the program that
// started it, and serves until it is ended. With "--nur-profil" it starts no
// server: it writes the profile for the demo server of the same folder that
// runs already (its port from the folder's ports file), prints "kunde
// <customer> <profile>" and ends.
namespace {

QJsonObject liesKatalog()
{
    QFile datei(QStringLiteral(":/demo/katalog.json"));
    if (!datei.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(datei.readAll()).object();
}

bool schreibeZertifikat(const QString &pfad, const QByteArray &pem)
{
    return Tz::writeDateiSicher(pfad, pem);
}

// The ports of the last run, in the order ordering server, catalogue,
// update; 0 where none is known.
QList<quint16> liesPorts(const QString &datei)
{
    QList<quint16> ports;
    QFile f(datei);
    const QStringList teile = f.open(QIODevice::ReadOnly)
                                  ? QString::fromLatin1(f.readAll()).simplified().split(QLatin1Char(' '))
                                  : QStringList();
    for (int i = 0; i < 3; ++i)
        ports << quint16(teile.value(i).toUInt());
    return ports;
}

// Listens on the port of the last run; when another program has it now, on
// a free one.
template<typename Server>
bool starteAuf(Server &server, quint16 port)
{
    return (port > 0 && server.start(port)) || server.start(0);
}

// The TLS identity kept in the demo's folder while it is valid for another
// day, so that the running client, which trusts it, reaches a restarted
// server; else the server's new one is kept there, readable by this user
// only.
void behalteIdentitaet(TestTlsServer &server, const QString &datei)
{
    QFile f(datei);
    if (f.open(QIODevice::ReadOnly)) {
        const TestZertifikat alt = TestZertifikat::fromPem(f.readAll());
        if (alt.isValid() && alt.getZertifikat().expiryDate() > QDateTime::currentDateTimeUtc().addDays(1)) {
            server.setZertifikat(alt);
            return;
        }
    }
    if (Tz::writeDateiSicher(datei, server.zertifikat().toPem()))
        QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The profile name of a demo customer.
QString profilName(const DemoBestellServer::Kunde &kunde, bool erster)
{
    return erster ? QStringLiteral("Demo") : QStringLiteral("Demo %1").arg(kunde.name);
}

// Whether a profile's server address is the demo server's own: none yet,
// or the address it has now or had at its last run (the port it had then
// may have gone to another program meanwhile). Any other address is one the
// user set in "Verbindungen…" (a relay in front of the demo, say).
bool istDemoAdresse(const QString &adresse, const QString &server, quint16 letzterPort)
{
    return adresse.isEmpty() || adresse == server
           || (letzterPort > 0 && adresse == QStringLiteral("127.0.0.1:%1").arg(letzterPort));
}

// Writes the demo's profile for the ordering server at that address into
// the client settings, so that the client logs in at once (it asks for the
// profile when there are several), and returns it; a profile without a name
// with the reason on stderr when that fails. The demo's profile is the one
// the client used last, whatever the user named it in "Verbindungen…", with
// what the user chose in it: its customer number, unless "--kunde" names
// another, and a server address other than the demo server's own, that of
// this run or of the last one (letzterPort), with its encryption. Only a
// profile of the demo's own name follows the customer "--kunde" names to
// that customer's demo profile; a name the user gave stays. Without a
// profile used last (the first start, or it was deleted) it is the profile
// of the customer "--kunde" names, else of the first. The other demo
// customers' profiles go; profiles the user made in the demo stay.
PelmoraClientSettings::Profil schreibeProfil(const QStringList &argumente, const QString &server,
                                             quint16 letzterPort)
{
    KordoSettings *settings = KordoSettings::instance();
    QString fehler;
    const QList<DemoBestellServer::Kunde> kunden = DemoBestellServer::getKunden();
    QStringList demoNamen;
    for (int i = 0; i < kunden.size(); ++i)
        demoNamen << profilName(kunden.at(i), i == 0);
    const int kundeArgument = argumente.indexOf(QStringLiteral("--kunde"));
    const QString gewuenscht = argumente.value(kundeArgument + 1);
    int genannt = -1;
    for (int i = 0; i < kunden.size(); ++i) {
        if (gewuenscht == QString::number(kunden.at(i).nummer))
            genannt = i;
    }
    if (kundeArgument > 0 && genannt < 0) {
        QStringList nummern;
        for (const DemoBestellServer::Kunde &kunde : kunden)
            nummern << QString::number(kunde.nummer);
        QTextStream(stderr) << "The demo has no customer \"" << gewuenscht << "\", only "
                            << nummern.join(QStringLiteral(", ")) << Qt::endl;
        return {};
    }
    const QList<PelmoraClientSettings::Profil> vorhanden = settings->getProfile();
    const QString zuletzt = settings->getGespeichertesProfil();
    PelmoraClientSettings::Profil demo;
    for (const PelmoraClientSettings::Profil &profil : vorhanden) {
        if (!zuletzt.isEmpty() && profil.name == zuletzt)
            demo = profil;
    }
    if (!demo.name.isEmpty() && genannt >= 0 && demo.kundennummer != kunden.at(genannt).nummer
        && demoNamen.contains(demo.name))
        demo = PelmoraClientSettings::Profil();
    if (demo.name.isEmpty()) {
        // A deleted demo profile last used is written anew for its customer.
        const int i = genannt >= 0 ? genannt : qMax(0, int(demoNamen.indexOf(zuletzt)));
        demo = settings->getProfil(demoNamen.at(i));
        if (genannt >= 0 || demo.kundennummer <= 0)
            demo.kundennummer = kunden.at(i).nummer;
    } else if (genannt >= 0) {
        demo.kundennummer = kunden.at(genannt).nummer;
    }
    // The password is written only when it is new or changed: one this
    // process cannot read now (the desktop's keyring locked, or out of its
    // reach) stays where it lies, reference and all.
    if (demo.passwortImSchluesselbund.isEmpty() || demo.passwortFehlt) {
        demo.passwort = kunden.first().passwort;
        for (const DemoBestellServer::Kunde &kunde : kunden) {
            if (kunde.nummer == demo.kundennummer)
                demo.passwort = kunde.passwort;
        }
    }
    if (istDemoAdresse(demo.server, server, letzterPort)) {
        demo.server = server;
        demo.ssl = false;
        demo.zertifikat.clear();
    }
    QList<PelmoraClientSettings::Profil> eigene;
    for (const PelmoraClientSettings::Profil &profil : vorhanden) {
        if (!demoNamen.contains(profil.name) && profil.name != demo.name)
            eigene << profil;
    }
    settings->removeAlleProfile(eigene + QList<PelmoraClientSettings::Profil>{ demo });
    for (const PelmoraClientSettings::Profil &profil : eigene)
        settings->setProfil(profil);
    if (!settings->setProfil(demo, &fehler)) {
        QTextStream(stderr) << fehler << Qt::endl;
        return {};
    }
    settings->setAktuellesProfil(demo.name);
    return demo;
}

// What the demo server says when it is ready, in words: where it listens,
// and the profile and customer the client logs in with (through the address
// the user set in that profile, when it is not the server's own).
QString sagBereit(quint16 port, quint16 katalogPort, const PelmoraClientSettings::Profil &profil)
{
    const QString eigene = QStringLiteral("127.0.0.1:%1").arg(port);
    QString text = QStringLiteral("Demo server (process %1) on %2, catalogue on 127.0.0.1:%3: the client logs in "
                                  "with the profile \"%4\" as customer %5, password \"%6\"")
                       .arg(QCoreApplication::applicationPid())
                       .arg(eigene)
                       .arg(katalogPort)
                       .arg(profil.name)
                       .arg(profil.kundennummer)
                       .arg(profil.passwort.isEmpty() ? QStringLiteral("demo") : profil.passwort);
    if (profil.server != eigene)
        text += QStringLiteral(", through %1 (the address set in that profile)").arg(profil.server);
    return text + QLatin1Char('.');
}

int beendenPipe[2];

void beiSignal(int)
{
    const char zeichen = 1;
    (void)::write(beendenPipe[1], &zeichen, 1);
}

} // namespace

int main(int argc, char **argv)
{
    // The server shows no window; the documents' PDF needs fonts, which a
    // GUI application without a screen has too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    // The demo server writes the client's settings, but its log is its own.
    QCoreApplication::setApplicationName(QStringLiteral("kordodemo"));
    // A clock given by the environment (tests, a walk through a chosen day).
    QString uhrFehler;
    if (!TzClock::uebernimmUhrAusUmgebung(&uhrFehler)) {
        QTextStream(stderr) << uhrFehler << Qt::endl;
        return 1;
    }
    const QStringList argumente = app.arguments();

    // What the demo customers create lives beside their settings; "--neu"
    // starts from the demo data again.
    QString datenbank = argumente.value(argumente.indexOf(QStringLiteral("--daten")) + 1);
    if (argumente.indexOf(QStringLiteral("--daten")) < 1 || datenbank.isEmpty()) {
        const QString ordner = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                               + QStringLiteral("/kordo-demo");
        QDir().mkpath(ordner);
        datenbank = ordner + QStringLiteral("/demo.db");
    }
    // A demo server of this folder runs already and a client joins it: only
    // the customer to log in as changes, for that server's port; its data and
    // files stay as they are.
    if (argumente.contains(QStringLiteral("--nur-profil"))) {
        const quint16 port = liesPorts(QFileInfo(datenbank).absoluteDir().filePath(QStringLiteral("ports"))).value(0);
        if (port == 0) {
            QTextStream(stderr) << "The running demo server left no ports in its folder" << Qt::endl;
            return 1;
        }
        const PelmoraClientSettings::Profil profil =
            schreibeProfil(argumente, QStringLiteral("127.0.0.1:%1").arg(port), port);
        if (profil.name.isEmpty())
            return 1;
        PelmoraClientSettings::getTzSettings()->sync();
        QTextStream(stdout) << "kunde " << profil.kundennummer << ' ' << profil.name << Qt::endl;
        return 0;
    }
    const QDir ordner = QFileInfo(datenbank).absoluteDir();
    if (ordner.mkpath(QStringLiteral("log"))) {
        TzLogFile *log = TzLogFile::instance();
        log->init();
        const QDir logOrdner(ordner.filePath(QStringLiteral("log")));
        TzLogFile::removeAlteLogDateien(logOrdner);
        log->getDatei().setFileName(logOrdner.filePath(QFileInfo(log->getDateiPfad()).fileName()));
    }
    const QString portDatei = ordner.filePath(QStringLiteral("ports"));
    const QList<quint16> ports = liesPorts(portDatei);

    DemoBestellServer bestellServer(datenbank);
    QString datenFehler;
    // The demo data again; the document numbers go on, as the client keeps
    // those of the documents it sent.
    if (argumente.contains(QStringLiteral("--neu")) && !bestellServer.setzeZurueck(&datenFehler)) {
        QTextStream(stderr) << "The demo data cannot be set back: " << datenFehler << Qt::endl;
        return 1;
    }
    if (!bestellServer.oeffne(&datenFehler)) {
        QTextStream(stderr) << "The demo's database cannot be opened: " << datenFehler << Qt::endl;
        return 1;
    }

    TestPelmoraServer server;
    bedieneMitDemo(server, bestellServer);
    if (!starteAuf(server, ports.value(0))) {
        QTextStream(stderr) << "The demo server could not listen on 127.0.0.1" << Qt::endl;
        return 1;
    }

    TestTecDocServer katalog;
    TestTecDocKatalog::installieren(katalog, liesKatalog());
    behalteIdentitaet(katalog, ordner.filePath(QStringLiteral("katalog-identitaet.pem")));
    if (!starteAuf(katalog, ports.value(1))) {
        QTextStream(stderr) << "The demo's catalogue could not listen on 127.0.0.1" << Qt::endl;
        return 1;
    }
    // The demo's download server of the client update: the ordering server
    // offers no newer client, and it has no installer to hand out, over TLS
    // verified like the real one.
    TestTlsServer updates;
    behalteIdentitaet(updates, ordner.filePath(QStringLiteral("update-identitaet.pem")));
    if (!starteAuf(updates, ports.value(2))) {
        QTextStream(stderr) << "The demo's update service could not listen on 127.0.0.1" << Qt::endl;
        return 1;
    }
    const int zertifikatArgument = argumente.indexOf(QStringLiteral("--zertifikat"));
    if (zertifikatArgument > 0
        && !schreibeZertifikat(argumente.value(zertifikatArgument + 1), katalog.zertifikat().getZertifikat().toPem())) {
        QTextStream(stderr) << "The demo catalogue's certificate could not be written" << Qt::endl;
        return 1;
    }

    Tz::writeDateiSicher(portDatei,
                         QStringLiteral("%1 %2 %3\n").arg(server.port()).arg(katalog.port()).arg(updates.port()).toLatin1());

    const PelmoraClientSettings::Profil profil = schreibeProfil(argumente, server.serverText(), ports.value(0));
    if (profil.name.isEmpty())
        return 1;
    // The usage ping of the session start goes to the demo server too.
    PelmoraClientSettings::getTzSettings()->setString(QStringLiteral("Nutzungsmeldung/Server"),
                                                      server.url().toString());
    PelmoraClientSettings::getTzSettings()->setString(TecDocConnector::getServerKey(), katalog.getServer());
    // The client's update goes to the demo: its download server is trusted
    // by the fingerprint of its throw-away certificate.
    PelmoraClientSettings::getTzSettings()->setString(KordoConnector::getUpdateServerKey(),
                                                      QStringLiteral("127.0.0.1:%1").arg(updates.port()));
    PelmoraClientSettings::getTzSettings()->setString(KordoConnector::getUpdateZertifikatKey(),
                                                      updates.zertifikat().getFingerprint());
    PelmoraClientSettings::getTzSettings()->sync();

    if (::pipe(beendenPipe) == 0) {
        auto *melder = new QSocketNotifier(beendenPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(melder, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, beiSignal);
        std::signal(SIGINT, beiSignal);
    }

    // In words for the person who started it, and as one line for the
    // program that started it.
    QTextStream(stderr) << sagBereit(server.port(), katalog.port(), profil) << Qt::endl;
    QTextStream(stdout) << "bereit " << server.port() << ' ' << katalog.port() << ' ' << profil.kundennummer << ' '
                        << profil.name << Qt::endl;
    return app.exec();
}
