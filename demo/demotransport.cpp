#include "demo/demotransport.h"

#include "demo/demobestellserver.h"
#include "protocol/client/kordosettings.h"
#include "tests/support/testpelmoraserver.h"

void bedieneMitDemo(TestPelmoraServer &server, DemoBestellServer &demo,
                    const std::function<QString(const QString &)> &inhaltAendern)
{
    server.setAntwortHandler([&demo, inhaltAendern](const TestPelmoraServer::Empfang &empfang) {
        const DemoBestellServer::Antwort antwort =
            demo.beantworte(empfang.requestKey, empfang.attribut(QStringLiteral("username")),
                            empfang.attribut(QStringLiteral("password")), empfang.inhalt);
        if (!antwort.fehlermeldung.isEmpty())
            return TestPelmoraServer::Antwort::mitFehlermeldung(antwort.fehlermeldung);
        return TestPelmoraServer::Antwort::mitInhalt(inhaltAendern ? inhaltAendern(antwort.inhaltXml)
                                                                   : antwort.inhaltXml);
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
