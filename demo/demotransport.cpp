#include "demo/demotransport.h"

#include "demo/demobestellserver.h"
#include "tests/support/testpelmoraserver.h"

void bedieneMitDemo(TestPelmoraServer &server, DemoBestellServer &demo)
{
    server.setAntwortHandler([&demo](const TestPelmoraServer::Empfang &empfang) {
        const DemoBestellServer::Antwort antwort =
            demo.beantworte(empfang.requestKey, empfang.attribut(QStringLiteral("username")),
                            empfang.attribut(QStringLiteral("password")), empfang.inhalt);
        TestPelmoraServer::Antwort nachricht = antwort.fehlermeldung.isEmpty()
                                                   ? TestPelmoraServer::Antwort::mitInhalt(antwort.inhaltXml)
                                                   : TestPelmoraServer::Antwort::mitFehlermeldung(antwort.fehlermeldung);
        // Like a server, the demo names in every reply the client version it
        // wants; the client's update asks for nothing else.
        nachricht.rootAttribute.append(
            { QStringLiteral("kordoversion"), DemoBestellServer::getKordoVersion().toString(TzVersion::ZahlText) });
        return nachricht;
    });
}
