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
#include "utils/tzsettings.h"

#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

namespace WarenkorbTest {

// Keys of the settings file in some groups, "group/key" to their text, as
// the next process would find them.
using Dateistand = QMap<QString, QString>;

// The keys of those groups as the settings file holds them now, read from a
// copy of the file: this process's settings object would show what it has
// not written yet, the next process only finds what is on disk should this
// one be killed here. A list of texts is joined with commas.
inline Dateistand leseDatei(const QStringList &gruppen)
{
    Dateistand stand;
    QTemporaryDir ordner;
    const QString kopie = ordner.filePath(QStringLiteral("kopie.conf"));
    if (!QFile::copy(PelmoraClientSettings::getTzSettings()->fileName(), kopie))
        return stand;
    const QSettings datei(kopie, QSettings::IniFormat);
    for (const QString &key : datei.allKeys()) {
        const QStringList teile = key.split(QLatin1Char('/'));
        if (teile.size() < 2 || !gruppen.contains(teile.at(teile.size() - 2)))
            continue;
        const QVariant wert = datei.value(key);
        stand.insert(teile.at(teile.size() - 2) + QLatin1Char('/') + teile.last(),
                     wert.type() == QVariant::StringList ? wert.toStringList().join(QLatin1Char(',')) : wert.toString());
    }
    return stand;
}

// Puts the keys of those groups in place as the next process would find
// them in the file; the lists named go back as lists.
inline void setzeStand(const Dateistand &stand, const QStringList &gruppen, const QStringList &listen = {})
{
    TzSettings *store = PelmoraClientSettings::getTzSettings();
    for (const QString &gruppe : gruppen)
        store->remove(gruppe);
    for (auto it = stand.cbegin(); it != stand.cend(); ++it) {
        if (listen.contains(it.key().section(QLatin1Char('/'), 0, 0)))
            store->setStringList(it.key(), it.value().split(QLatin1Char(',')));
        else
            store->setString(it.key(), it.value());
    }
    store->sync();
}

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

// The demo's multiplexer customer ("Demo Werkstatt Nord", 4713, password
// "demo") at that server as the one and current profile, with no basket
// kept; false with the reason in fehler when the profile cannot be written.
inline bool setDemoMultiplexerKunde(const QString &serverText, QString *fehler)
{
    KordoSettings *settings = KordoSettings::instance();
    settings->removeAlleProfile();
    for (const QString &name : settings->getWarenkorbNamen())
        settings->removeWarenkorb(name);
    const QString name = QStringLiteral("Demo Werkstatt Nord");
    if (!settings->setProfil(name, 4713, QStringLiteral("demo"), serverText, false, fehler))
        return false;
    settings->setAktuellesProfil(name);
    return true;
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
