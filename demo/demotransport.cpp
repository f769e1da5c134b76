#include "demo/demotransport.h"

#include "demo/demobestellserver.h"
#include "protocol/client/kordosettings.h"
#include "utils/tzprogram.h"

TestPelmoraServer::Antwort beantworteMitDemo(DemoBestellServer &demo, const TestPelmoraServer::Empfang &empfang,
                                             const std::function<QString(const QString &)> &inhaltAendern)
{
    const DemoBestellServer::Antwort antwort =
        demo.beantworte(empfang.requestKey, empfang.attribut(QStringLiteral("username")),
                        empfang.attribut(QStringLiteral("password")), empfang.inhalt);
    TestPelmoraServer::Antwort nachricht =
        antwort.fehlermeldung.isEmpty()
            ? TestPelmoraServer::Antwort::mitInhalt(inhaltAendern ? inhaltAendern(antwort.inhaltXml)
                                                                  : antwort.inhaltXml)
            : TestPelmoraServer::Antwort::mitFehlermeldung(antwort.fehlermeldung);
    // A content that was changed on its way may be anything.
    nachricht.inhaltEinElement = antwort.einElement && !inhaltAendern;
    // Like a server, the demo names in every reply the client version it
    // wants; the client's update asks for nothing else.
    nachricht.rootAttribute.append(
        { QStringLiteral("kordoversion"), DemoBestellServer::getKordoVersion().toString(TzVersion::ZahlText) });
    // An order or document list of many lines took hundreds of megabytes on
    // the way; they go back once the reply is out.
    Tz::gibSpeicherZurueckSpaeter();
    return nachricht;
}

void bedieneMitDemo(TestPelmoraServer &server, DemoBestellServer &demo,
                    const std::function<QString(const QString &)> &inhaltAendern)
{
    // The demo serves for hours: a request it kept would keep its whole
    // message (an order of 20,000 lines is hundreds of megabytes as a
    // document) until the demo ends.
    server.setEmpfangMerken(false);
    server.setAntwortHandler([&demo, inhaltAendern](const TestPelmoraServer::Empfang &empfang) {
        return beantworteMitDemo(demo, empfang, inhaltAendern);
    });
}

bool setzeDemoProfil(const TestPelmoraServer &server, QString *fehler)
{
    KordoSettings *settings = KordoSettings::instance();
    settings->removeAlleProfile();
    if (!settings->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"), server.serverText(), false,
                             fehler))
        return false;
    settings->setAktuellesProfil(QStringLiteral("Demo"));
    return true;
}

bool starteDemoServer(TestPelmoraServer &server, std::unique_ptr<DemoBestellServer> &demo, const QString &datenbank,
                      QString *fehler, const std::function<QString(const QString &)> &inhaltAendern)
{
    demo = std::make_unique<DemoBestellServer>(datenbank);
    if (!demo->oeffne(fehler))
        return false;
    bedieneMitDemo(server, *demo, inhaltAendern);
    if (!server.start()) {
        *fehler = QStringLiteral("Der Demo-Server konnte auf 127.0.0.1 nicht starten");
        return false;
    }
    return setzeDemoProfil(server, fehler);
}
