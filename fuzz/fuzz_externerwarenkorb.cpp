// The outside basket files and answers: the input is read as every basket
// file the client reads (TecDoc records in each layout, CENTROdigital,
// Scania Multidealer, RepDoc, Autoteilepilot Plus) and as every service
// answer (TecCat-Online, Armin, the DVSE JSON baskets, the DVSE and Nextis
// SOAP baskets, a fetched basket kept on disk). What was read is then
// written out by both export formats.

#include "client/catalogues/dvsebasket.h"
#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/externewarenkorbformate.h"
#include "client/catalogues/nextisbasket.h"
#include "fuzzhilfe.h"

#include <KDSoapClient/KDSoapValue.h>

#include <QDomDocument>
#include <QDomElement>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTimer>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    // Nothing here asks a service; should anything try, it ends at a closed
    // loopback port.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    return 0;
}

namespace {

// A SOAP answer as KDSoap hands it over: elements with their namespace, text
// as the value of elements without children.
KDSoapValue soapWert(const QDomElement &element, int tiefe)
{
    KDSoapValueList kinder;
    QString text;
    for (QDomNode knoten = element.firstChild(); !knoten.isNull(); knoten = knoten.nextSibling()) {
        if (knoten.isElement() && tiefe < 100)
            kinder.append(soapWert(knoten.toElement(), tiefe + 1));
        else if (knoten.isText())
            text += knoten.nodeValue();
    }
    const QString name = element.localName().isEmpty() ? element.tagName() : element.localName();
    KDSoapValue wert(name, kinder.isEmpty() ? QVariant(text) : QVariant());
    wert.childValues() = kinder;
    wert.setNamespaceUri(element.namespaceURI());
    return wert;
}

void sammle(ExternerWarenkorbArtikelListe &alle, const ExternerWarenkorbArtikelListe &neu)
{
    // Enough to give the export writer every kind of field, without letting
    // a long input make each run slow.
    for (const ExternerWarenkorbArtikel &a : neu) {
        if (alle.size() >= 64)
            return;
        alle.append(a);
    }
}

void liesDatei(ExternerWarenkorbArtikelListe &alle, int typ, const QString &name, const QByteArray &inhalt,
               bool reverse)
{
    const QString pfad = FuzzHilfe::schreibe(name, inhalt);
    ExternerWarenkorb korb(typ, pfad, true, reverse, 1, false, 0, QString(), QString(), QString(), QString());
    korb.getFahrzeug();
    for (int i = 0; i < korb.count(); ++i) {
        korb.getHaendlernummer(i);
        sammle(alle, {korb.getArtikel(i)});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A basket file is read on a thread of its own while the reader waits in
    // an event loop that looks for it every 20 ms: eight files made each
    // input cost a quarter of a second. A timer due at every turn of the
    // loop lets it look again at once.
    QTimer antreiber;
    antreiber.start(0);
    const QByteArray eingabe = FuzzHilfe::bytes(data, size);
    const bool reverse = size % 2 == 1;
    ExternerWarenkorbArtikelListe alle;

    // Basket files, by catalogue system type and the file names that choose
    // the TecDoc layout.
    liesDatei(alle, 1, QStringLiteral("korb.txt"), eingabe, reverse);
    liesDatei(alle, 1, QStringLiteral("TCDBEST3.TXT"), eingabe, reverse);
    liesDatei(alle, 1, QStringLiteral("TCDBEST4.TXT"), eingabe, reverse);
    liesDatei(alle, 1, QStringLiteral("TCDBEST5.TXT"), eingabe, reverse);
    liesDatei(alle, 2, QStringLiteral("centro.dat"), eingabe, reverse);
    liesDatei(alle, 3, QStringLiteral("repdoc.xml"), eingabe, reverse);
    liesDatei(alle, 16, QStringLiteral("atp.xml"), eingabe, reverse);
    liesDatei(alle, 17, QStringLiteral("auftrag.ord"), eingabe, reverse);

    // Service answers.
    ExternerWarenkorbArtikelListe liste;
    ExterneWarenkorbFormate::leseTecCatOnlineAntwort(eingabe, liste, reverse);
    QString fehler;
    ExterneWarenkorbFormate::leseArminAntwort(eingabe, liste, fehler);
    sammle(alle, liste);

    const QJsonDocument json = QJsonDocument::fromJson(eingabe);
    sammle(alle, DVSEBasket::leseArtikelJson(json));
    sammle(alle, DVSEBasket::leseArbeitswerteJson(json));
    for (const QJsonValue &wert : json.array())
        sammle(alle, {ExternerWarenkorbArtikel::fromJson(wert.toObject())});

    QDomDocument soap;
    if (soap.setContent(eingabe, true)) {
        const KDSoapValue antwort = soapWert(soap.documentElement(), 0);
        sammle(alle, DVSEBasket::leseArtikelSoap(antwort, 0));
        sammle(alle, DVSEBasket::leseArtikelSoap(antwort, 1));
        sammle(alle, NextisBasket::leseArtikel(antwort));
    }

    // What was read, written by both export formats (and kept on disk as a
    // fetched basket is).
    const QString exportPfad = FuzzHilfe::ordner().filePath(QStringLiteral("export.txt"));
    QFile::remove(exportPfad);
    ExternerWarenkorb ziel(0, exportPfad, true, false, 1, reverse, 0, QString(), QString(), QString(), QString());
    QJsonArray ablage;
    for (const ExternerWarenkorbArtikel &a : qAsConst(alle)) {
        ziel.addArtikel(a.artikelnummer, a.beschreibung, a.hersteller, a.menge, a.listenpreis, a.einkaufspreis, a.ean,
                        a.einspeiserId, a.haendlernummer, a.pfand);
        ablage.append(a.toJson());
    }
    ziel.exportieren(ExternerWarenkorb::ExportTecDoc, QStringLiteral("Fuzz"), false);
    ziel.exportieren(ExternerWarenkorb::ExportCsv, QStringLiteral("Fuzz"), true);
    QJsonDocument(ablage).toJson();
    return 0;
}
