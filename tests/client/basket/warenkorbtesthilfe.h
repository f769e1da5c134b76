#pragma once

// Shared pieces of the basket tests: articles and documents from small XML
// texts and the server configuration of the session.

#include "client/basket/kordoverkaufsposition.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/protocol/client/configtesthelfer.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzprogram.h"

#include <QDomDocument>

namespace WarenkorbTest {

inline void initProgramm()
{
    ConfigTest::setupLocale();
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    KordoSettings::instance();
}

// An article read from the attributes and children given; prices come from
// the tiers among the children.
inline PelmoraArtikelWrapper artikel(const QString &attribute, const QString &kinder = QString())
{
    QDomDocument dokument;
    dokument.setContent(QStringLiteral("<artikel %1>%2</artikel>").arg(attribute, kinder));
    return PelmoraArtikelWrapper(new PelmoraArtikel(dokument.documentElement()));
}

// An ordinary article: one tier of 10,00 net / 11,90 gross, 19 % VAT,
// parcel-capable, plus what the extra attributes say.
inline PelmoraArtikelWrapper einfacherArtikel(int id, const QString &extra = QString())
{
    return artikel(QStringLiteral(R"(id="%1" mwst="19" paketfaehig="T" %2)").arg(id).arg(extra),
                   QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)"));
}

inline KordoVerkaufsPositionsWrapper position(const PelmoraArtikelWrapper &artikel, double menge,
                                              Menge::Einheit einheit = Menge::Stueck)
{
    return KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(artikel, Menge(menge, einheit)));
}

inline bool setAktuellesProfil(const PelmoraClientSettings::Profil &profil)
{
    if (!KordoSettings::instance()->setProfil(profil))
        return false;
    KordoSettings::instance()->setAktuellesProfil(profil.name);
    return true;
}

// Makes the profile that reaches the test server the current one.
inline bool setProfilFuer(const TestPelmoraServer &server)
{
    return setAktuellesProfil(server.profil());
}


// The configuration of the session, read from the children of "config".
inline void setConfig(const QString &inhalt, int serverVersion = 59)
{
    KordoSettings::instance()->setConfiguration(ConfigTest::lies(inhalt), TzVersion(serverVersion, 0, 0, 0));
}

// The documents of a "belegliste" text.
inline QList<PelmoraBelegWrapper> belege(const QString &xml)
{
    QDomDocument dokument;
    dokument.setContent(QStringLiteral("<belegliste>") + xml + QStringLiteral("</belegliste>"));
    PelmoraBelegListe liste;
    liste.fromXml(dokument.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return liste.getBelege();
}

// The query of an "artikelanfrage" request as the server received it.
inline PelmoraArtikelAnfrage artikelAnfrage(const QDomDocument &inhalt)
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.fromXml(inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return anfrage;
}

// The entries of every article query among the received requests, in order.
inline QList<PelmoraArtikelAnfrage::Anfrage> artikelAnfragen(const QList<TestPelmoraServer::Empfang> &empfangen)
{
    QList<PelmoraArtikelAnfrage::Anfrage> liste;
    for (const TestPelmoraServer::Empfang &empfang : empfangen) {
        if (empfang.requestKey != QLatin1String("artikelanfrage"))
            continue;
        const PelmoraArtikelAnfrage anfrage = artikelAnfrage(empfang.inhalt);
        for (int index : anfrage.getIndizes())
            liste << anfrage.getAnfrage(index);
    }
    return liste;
}

// A server's answer to an article query: one found article per entry, by id
// for a query by id, else 800 plus the entry's index, numbered as asked for.
// Calculated, with one price and no stock rules, so that the basket tab
// takes it without a dialog.
inline QString artikelAntwort(const PelmoraArtikelAnfrage &anfrage)
{
    QString xml = QStringLiteral("<artikelliste>");
    for (int index : anfrage.getIndizes()) {
        const PelmoraArtikelAnfrage::Anfrage eintrag = anfrage.getAnfrage(index);
        const int id = eintrag.artikelid > 0 ? eintrag.artikelid : 800 + index;
        const QString nummer = eintrag.suchmuster.isEmpty() ? QStringLiteral("A%1").arg(id) : eintrag.suchmuster;
        xml += QStringLiteral("<artikel anfrageid=\"%1\" id=\"%2\" typ=\"artikel\" artikelnummer=\"%3\" "
                              "hersteller=\"Bosch\" beschreibung=\"Teil %3\" kalkuliert=\"T\" mwst=\"19\">"
                              "<staffel menge=\"1\" nettopreis=\"10,00\" bruttopreis=\"11,90\"/></artikel>")
                   .arg(index)
                   .arg(id)
                   .arg(nummer.toHtmlEscaped());
    }
    return xml + QStringLiteral("</artikelliste>");
}

} // namespace WarenkorbTest
