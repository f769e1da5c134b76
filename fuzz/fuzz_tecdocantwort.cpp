// The catalogue service's JSON answers: every query of the connector gets the
// input as its answer, from the status test through the records it builds
// (suppliers, languages, vehicles, assembly groups, articles, part lists).

#include "fuzzhilfe.h"
#include "tecdoc/tecdocconnector.h"

#include <QJsonArray>
#include <QNetworkProxy>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    // Every answer comes from the input; a request that still went out would
    // end at a closed loopback port instead of the catalogue service.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    return 0;
}

namespace {

class FuzzConnector : public TecDocConnector
{
public:
    FuzzConnector() : TecDocConnector(TecDocZugangsdaten{ QStringLiteral("1"), QStringLiteral("x") }, nullptr) {}

    QJsonDocument sendRequest(bool &ok, const QJsonDocument &) override
    {
        return werteAntwortAus(ok, antwort);
    }
    bool isVersionDirekt() override { return false; }

    QByteArray antwort;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One connector for the run (its network manager starts a thread);
    // reset() forgets what the previous input loaded.
    static FuzzConnector connector;
    connector.reset();
    connector.antwort = FuzzHilfe::bytes(data, size);
    bool ok = false;
    const TecDocFahrzeug::FahrzeugID fahrzeug(TecDocFahrzeug::PKW, 4711);

    connector.getEinspeiser(ok);
    connector.getEinspeiserName(30);
    connector.getEinspeiserAdressen(ok, 30);
    connector.getEinspeiserWebseite(ok, 30);
    connector.getSprachen();
    connector.getDatenVersion(ok);
    connector.getHersteller(ok, TecDocFahrzeug::PKW);
    connector.getModellreihen(ok, TecDocFahrzeug::PKW, 121);
    connector.getMotorIDs(ok, QStringLiteral("CAYC"));
    connector.getFahrzeugNamenByMotorCode(ok, TecDocFahrzeug::PKW, QStringLiteral("CAYC"));
    connector.getFahrzeugeBySchluesselnummer(ok, 1, QStringLiteral("0603 AKF"));
    connector.getFahrzeugeByModellreihe(ok, TecDocFahrzeug::PKW, 121, 5);
    connector.loadFahrzeuge(ok, { fahrzeug, TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::NKW, 1) });
    connector.getFahrzeug(ok, fahrzeug);
    connector.reset();
    connector.getBaugruppen(ok, TecDocFahrzeug::FahrzeugID());
    connector.getBaugruppen(ok, fahrzeug);
    connector.getVaterBaugruppe(ok, 100001, TecDocFahrzeug::PKW);
    connector.getGenerischeArtikel(ok, 0);
    const QList<TecDocArtikelWrapper> artikel =
        connector.searchArtikel(ok, TecDocConnector::SucheArtikelnummer, false, QStringLiteral("0 986"), { 30 },
                                fahrzeug, 0);
    connector.getArtikelByID(ok, 123, 0);
    connector.getArtikelByIDs(ok, { 1, 2, 3 }, 0, 4711);
    connector.getArtikelZuBaugruppe(ok, 100001, fahrzeug, 0, TecDocBaugruppe::Vorgaben(), { 30 });
    if (!artikel.isEmpty() && artikel.first().isNotNull())
        connector.getErsatzArtikel(ok, artikel.first());
    connector.getFahrzeugKriterien(ok, 123, fahrzeug);
    connector.getPartListCSG(ok, 123, TecDocFahrzeug::PKW);
    connector.getArtikelVerknuepfungen(ok, 123, { TecDocFahrzeug::PKW, TecDocFahrzeug::NKW });
    return 0;
}
