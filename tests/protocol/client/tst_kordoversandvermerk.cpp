#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "tests/protocol/client/configtesthelfer.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzclock.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QScopeGuard>
#include <QtTest>

// The record of a send under way: what it keeps in the settings, what the
// next start makes of one left under way, and which of the server's
// documents it finds as what became of the send.
namespace {

KordoSettings *settings()
{
    return KordoSettings::instance();
}

// The documents of a "belegliste" text.
PelmoraBelegListe belege(const QString &xml)
{
    QDomDocument dokument;
    dokument.setContent(QStringLiteral("<belegliste>") + xml + QStringLiteral("</belegliste>"));
    PelmoraBelegListe liste;
    liste.fromXml(dokument.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return liste;
}

// An order of customer 4711 made at that time (10 March 2026), with lines
// "id:number:quantity".
QString auftrag(int id, const QString &erstellt, const QStringList &zeilen, const QString &extra = QString())
{
    QString positionen;
    for (int i = 0; i < zeilen.size(); ++i) {
        const QStringList teile = zeilen.at(i).split(QLatin1Char(':'));
        positionen += QStringLiteral(R"(<position id="%1" typ="artikel" status="reserviert" artikelid="%2" )"
                                     R"(artikelnummer="%3" menge="%4"/>)")
                          .arg(100 + i)
                          .arg(teile.value(0), teile.value(1), teile.value(2));
    }
    return QStringLiteral(R"(<beleg typ="auftrag" id="%1" belegnummer="A-%1" kundennummer="4711" )"
                          R"(erstellt="2026-03-10 %2" %3>%4</beleg>)")
        .arg(id)
        .arg(erstellt, extra, positionen);
}

} // namespace

class TestKordoVersandVermerk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void gespeichertUndGelesen();
    void unterbrocheneBeimStart();
    void passtZu_data();
    void passtZu();
    void vorhandeneUndVergebene();
    void entscheidung_data();
    void entscheidung();
    void abgleichText();
    void ausgeschlossene_data();
    void ausgeschlossene();
    void frageNachKandidaten();
    void beantwortetVorDemKill();
    void andererKunde_data();
    void andererKunde();
    void bemerkung_data();
    void bemerkung();
    void gutschriftBeleg_data();
    void gutschriftBeleg();
    void gibFreiNurEigene();
    void uebernommenUndBestellt();
    void fruehereSendungen_data();
    void fruehereSendungen();
};

void TestKordoVersandVermerk::initTestCase()
{
    ConfigTest::setupLocale();
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QVERIFY(settings()->setProfil(QStringLiteral("Werkstatt"), 4711, QStringLiteral("geheim"),
                                  QStringLiteral("pelmora.example:8228"), false));
    settings()->setAktuellesProfil(QStringLiteral("Werkstatt"));
}

void TestKordoVersandVermerk::init()
{
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle())
        KordoVersandVermerk::entferne({ vermerk.getId() });
    PelmoraClientSettings::getTzSettings()->remove(QStringLiteral("EigeneBelege"));
}

void TestKordoVersandVermerk::cleanupTestCase()
{
    TzClock::reset();
}

// Written before the request goes out, on disk at once; read back with all
// it holds; gone once the outcome is known.
void TestKordoVersandVermerk::gespeichertUndGelesen()
{
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Lager"));
    vermerk.setReferenz(QStringLiteral("  Kom 7 "));
    vermerk.setLieferantId(12);
    vermerk.setAnfrage(true);
    vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.5, Menge::Liter));
    vermerk.addZeile(0, QStringLiteral("XY 1"), Menge(1.0));
    vermerk.beginne();
    // What the next process finds in the file.
    QSettings datei(settings()->getTzSettings()->fileName(), QSettings::IniFormat);
    QVERIFY(datei.allKeys().contains(QStringLiteral("Versandvermerk/") + vermerk.getId()));

    const KordoVersandVermerk gelesen = KordoVersandVermerk::get(vermerk.getId());
    QVERIFY(gelesen.isGueltig());
    QCOMPARE(gelesen.getArt(), KordoVersandVermerk::Auftrag);
    QCOMPARE(gelesen.getQuelle(), QStringLiteral("Lager"));
    QCOMPARE(gelesen.getReferenz(), QStringLiteral("Kom 7"));
    QCOMPARE(gelesen.getLieferantId(), 12);
    QVERIFY(gelesen.isAnfrage());
    QCOMPARE(gelesen.getBeginn(), TzClock::jetzt().toUTC());
    QCOMPARE(gelesen.getProfil(), QStringLiteral("Werkstatt"));
    QCOMPARE(gelesen.getKunde(), 4711);
    QCOMPARE(gelesen.getServer(), QStringLiteral("pelmora.example:8228"));
    QCOMPARE(gelesen.getZustand(), KordoVersandVermerk::Unterwegs);
    QCOMPARE(gelesen.getZeilen().size(), 2);
    QCOMPARE(gelesen.getZeilen().at(0).menge, Menge(2.5, Menge::Liter));
    QCOMPARE(gelesen.getZeilen().at(0).menge.getEinheit(), Menge::Liter);
    QCOMPARE(gelesen.getZeilen().at(1).artikelnummer, QStringLiteral("XY 1"));
    // Kept before the dialog's entries went with the record, as an older
    // client wrote it: none, and the order dialog opens as it did.
    QVERIFY(!gelesen.getBestellangaben().gesetzt);

    // What the clerk chose in the order dialog, for a repeat to open with.
    KordoVersandVermerk::Bestellangaben angaben;
    angaben.besteller = QStringLiteral("Max Muster");
    angaben.bemerkung = QStringLiteral("Bitte klingeln");
    angaben.kommission = QStringLiteral("Lager Nord");
    angaben.zustellGebuehrId = 5;
    angaben.tourFahrtId = 31;
    angaben.tourAbfahrt = QDateTime(QDate(2026, 3, 12), QTime(13, 0));
    angaben.wunschlieferdatum = QDate(2026, 3, 13);
    angaben.ersatzartikel = true;
    angaben.lieferadresse.setName(QStringLiteral("Werkstatt Nord"));
    angaben.lieferadresse.setOrt(QStringLiteral("Berlin"));
    angaben.lieferadresse.setLand(QStringLiteral("DEU"));
    vermerk.setBestellangaben(angaben);
    vermerk.beginne();
    const KordoVersandVermerk::Bestellangaben zurueckGelesen =
        KordoVersandVermerk::get(vermerk.getId()).getBestellangaben();
    QVERIFY(zurueckGelesen.gesetzt);
    QCOMPARE(zurueckGelesen.besteller, angaben.besteller);
    QCOMPARE(zurueckGelesen.bemerkung, angaben.bemerkung);
    QCOMPARE(zurueckGelesen.kommission, angaben.kommission);
    QCOMPARE(zurueckGelesen.zustellGebuehrId, 5);
    QCOMPARE(zurueckGelesen.tourFahrtId, 31);
    QCOMPARE(zurueckGelesen.tourAbfahrt, angaben.tourAbfahrt);
    QCOMPARE(zurueckGelesen.wunschlieferdatum, angaben.wunschlieferdatum);
    QVERIFY(zurueckGelesen.ersatzartikel);
    QVERIFY(zurueckGelesen.rechnungsadresse.isLeer());
    QCOMPARE(zurueckGelesen.lieferadresse.getName(), QStringLiteral("Werkstatt Nord"));
    QCOMPARE(zurueckGelesen.lieferadresse.getOrt(), QStringLiteral("Berlin"));
    QCOMPARE(zurueckGelesen.lieferadresse.getLand(), QStringLiteral("DEU"));
    QCOMPARE(zurueckGelesen.lieferadresse.getTyp(), int(WebAdresse::Lieferadresse));

    vermerk.setUnbekannt(QStringLiteral("Zeitüberschreitung"));
    QVERIFY(KordoVersandVermerk::get(vermerk.getId()).isUnbekannt());
    QCOMPARE(KordoVersandVermerk::get(vermerk.getId()).getGrund(), QStringLiteral("Zeitüberschreitung"));
    vermerk.entferne();
    QVERIFY(!KordoVersandVermerk::get(vermerk.getId()).isGueltig());
    QVERIFY(KordoVersandVermerk::getAlle().isEmpty());

    // A credit note keeps of each line what was open when it began, and a
    // complaint the complaints known then; named at a log-in, it says so.
    KordoVersandVermerk gutschrift =
        KordoVersandVermerk::erstelle(KordoVersandVermerk::Gutschrift, QStringLiteral("Rückgabe"));
    KordoVersandVermerk::Zeile zeile;
    zeile.artikelnummer = QStringLiteral("OC 90");
    zeile.positionsId = 77;
    zeile.menge = Menge(1.0);
    zeile.hersteller = QStringLiteral("Knecht");
    zeile.pfand = true;
    zeile.offen = Menge(3.0);
    gutschrift.addZeile(zeile);
    gutschrift.setVorhandene({ 5, 9 });
    gutschrift.beginne();
    gutschrift.setGemeldet();
    const KordoVersandVermerk zurueck = KordoVersandVermerk::get(gutschrift.getId());
    QCOMPARE(zurueck.getZeilen().size(), 1);
    QCOMPARE(zurueck.getZeilen().first().positionsId, 77);
    QCOMPARE(zurueck.getZeilen().first().hersteller, QStringLiteral("Knecht"));
    QVERIFY(zurueck.getZeilen().first().pfand);
    QCOMPARE(zurueck.getZeilen().first().offen, Menge(3.0));
    QCOMPARE(zurueck.getVorhandene(), (QList<int>{ 5, 9 }));
    QVERIFY(zurueck.isGemeldet());
    QCOMPARE(zurueck.getBeschreibung(), QStringLiteral("Gutschriftsantrag über OC 90 (1 Position), gesendet am "
                                                       "10.03.2026 um 09:30 Uhr"));
    gutschrift.entferne();
}

// A record still under way at the start belongs to a client that died in
// the middle of the send; one of unknown outcome keeps its own reason.
void TestKordoVersandVermerk::unterbrocheneBeimStart()
{
    KordoVersandVermerk unterwegs = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("A"));
    unterwegs.beginne();
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 40)));
    KordoVersandVermerk gestoppt = KordoVersandVermerk::erstelle(KordoVersandVermerk::Gutschrift, QStringLiteral("B"));
    gestoppt.beginne();
    gestoppt.setUnbekannt(QStringLiteral("Nicht mehr gewartet."));

    KordoVersandVermerk::uebernimmUnterbrochene();
    const QList<KordoVersandVermerk> alle = KordoVersandVermerk::getAlle();
    QCOMPARE(alle.size(), 2);
    QCOMPARE(alle.at(0).getId(), unterwegs.getId());
    QVERIFY(alle.at(0).isUnbekannt());
    QCOMPARE(alle.at(0).getGrund(), QStringLiteral("Pelmora kordo wurde während des Sendens beendet."));
    QCOMPARE(alle.at(1).getGrund(), QStringLiteral("Nicht mehr gewartet."));
    QCOMPARE(KordoVersandVermerk::getAlle(KordoVersandVermerk::Gutschrift).size(), 1);
}

void TestKordoVersandVermerk::passtZu_data()
{
    QTest::addColumn<QStringList>("gesendet"); // "id:number:quantity"
    QTest::addColumn<QString>("referenz");
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<bool>("passt");

    const QStringList zwei{ "11:N-11:2", "12:N-12:1" };
    QTest::newRow("the same lines") << zwei << "" << auftrag(5144, "09:30:00", { "12:N-12:1", "11:N-11:2" }) << true;
    QTest::newRow("a line added by the server")
        << zwei << "" << auftrag(5144, "09:31:00", { "11:N-11:2", "12:N-12:1", "90:PFAND:2" }) << true;
    QTest::newRow("a line missing") << zwei << "" << auftrag(5144, "09:30:00", { "11:N-11:2" }) << false;
    QTest::newRow("another quantity") << zwei << "" << auftrag(5144, "09:30:00", { "11:N-11:2", "12:N-12:3" })
                                      << false;
    QTest::newRow("the server's clock ten minutes behind")
        << zwei << "" << auftrag(5144, "09:20:00", zwei) << true;
    // When it was made decides nothing: what was there as the send began
    // is known from the list read for it.
    QTest::newRow("made an hour before the send") << zwei << "" << auftrag(5100, "08:30:00", zwei) << true;
    QTest::newRow("another customer")
        << zwei << "" << auftrag(5144, "09:30:00", zwei).replace("4711", "4712") << false;
    QTest::newRow("the order number typed") << zwei << "Kom 7"
                                           << auftrag(5144, "09:30:00", zwei, R"(bestellnummer="Kom 7")") << true;
    QTest::newRow("another order number") << zwei << "Kom 7"
                                          << auftrag(5144, "09:30:00", zwei, R"(bestellnummer="Kom 8")") << false;
    QTest::newRow("a line typed by hand, numbered otherwise")
        << QStringList{ "0:oc 90:1" } << "" << auftrag(5144, "09:30:00", { "33:OC90:1" }) << true;
    QTest::newRow("an article the server no longer knows")
        << QStringList{ "999:XY-1:1" } << "" << auftrag(5144, "09:30:00", { "0:XY-1:1" }) << true;
    QTest::newRow("another article of the same number")
        << QStringList{ "999:XY-1:1" } << "" << auftrag(5144, "09:30:00", { "998:XY-1:1" }) << false;
    QTest::newRow("a delivery note") << zwei << ""
                                     << auftrag(5144, "09:30:00", zwei).replace(R"(typ="auftrag")", R"(typ="lieferschein")")
                                     << false;
}

void TestKordoVersandVermerk::passtZu()
{
    QFETCH(QStringList, gesendet);
    QFETCH(QString, referenz);
    QFETCH(QString, beleg);
    QFETCH(bool, passt);
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Korb"));
    vermerk.setReferenz(referenz);
    for (const QString &zeile : gesendet) {
        const QStringList teile = zeile.split(QLatin1Char(':'));
        vermerk.addZeile(teile.at(0).toInt(), teile.at(1), Menge(teile.at(2).toDouble()));
    }
    // The order of the same lines listed as the send began.
    vermerk.setVorhandeneBelege(belege(auftrag(4000, "07:00:00", gesendet)), true);
    const PelmoraBelegListe liste = belege(beleg + auftrag(4000, "07:00:00", gesendet));
    QCOMPARE(liste.getAnzahl(), 2);
    QCOMPARE(vermerk.passtZu(*liste.getBelege().first().data()), passt);
    // The order that was there is never taken for it.
    QCOMPARE(vermerk.findeBelege(liste).size(), passt ? 1 : 0);
}

// Two sends of the same lines, the second one begun after the clerk was
// shown the order of the first: each record takes only a document that was
// not there when its send began, and none that another record took.
void TestKordoVersandVermerk::vorhandeneUndVergebene()
{
    const auto neuerVermerk = []() {
        KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag,
                                                                    QStringLiteral("Korb"));
        vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
        return vermerk;
    };
    const QString erster = auftrag(5144, "09:30:05", { "11:N-11:2" });
    const QString zweiter = auftrag(5150, "09:31:00", { "11:N-11:2" });
    KordoVersandVermerk ersterVersand = neuerVermerk();
    KordoVersandVermerk zweiterVersand = neuerVermerk();
    zweiterVersand.setVorhandeneBelege(belege(erster), true);
    QCOMPARE(zweiterVersand.getVorhandene(), QList<int>{ 5144 });

    const auto ids = [](const QList<PelmoraBelegWrapper> &gefunden) {
        QList<int> liste;
        for (const PelmoraBelegWrapper &beleg : gefunden)
            liste << beleg->getId();
        return liste;
    };
    // The order the clerk was shown is never the second send's.
    QVERIFY(!zweiterVersand.passtZu(*belege(erster).getBelege().first().data()));
    QCOMPARE(ids(KordoVersandVermerk::gleicheAb({ zweiterVersand }, belege(erster)).getGefundene()), QList<int>{});
    QCOMPARE(ids(KordoVersandVermerk::gleicheAb({ zweiterVersand }, belege(erster + zweiter)).getGefundene()),
             QList<int>{ 5150 });
    // Two open sends of the same lines: neither takes an order by itself,
    // neither the older one nor the only one; the clerk is to say.
    const KordoVersandVermerk::Abgleich beide =
        KordoVersandVermerk::gleicheAb({ ersterVersand, neuerVermerk() }, belege(zweiter + erster));
    QCOMPARE(ids(beide.belege.value(0)), QList<int>{});
    QCOMPARE(ids(beide.belege.value(1)), QList<int>{});
    QCOMPARE(ids(beide.kandidaten.value(0)), (QList<int>{ 5150, 5144 }));
    const KordoVersandVermerk::Abgleich eines =
        KordoVersandVermerk::gleicheAb({ ersterVersand, neuerVermerk() }, belege(erster));
    QCOMPARE(ids(eines.getGefundene()), QList<int>{});
    QCOMPARE(ids(eines.kandidaten.value(1)), QList<int>{ 5144 });
    QVERIFY2(eines.getHtml().contains(QStringLiteral("Im Wartezustand steht der Auftrag A-5144 vom 10.03.2026 09:30 "
                                                     "mit den Positionen N-11 (2 Stück); ob er aus diesem Senden "
                                                     "entstand, ist nicht sicher.")),
             qPrintable(eines.getHtml()));
}

void TestKordoVersandVermerk::entscheidung_data()
{
    QTest::addColumn<bool>("gelesen");     // the list was read as the send began
    QTest::addColumn<QString>("liste");    // what the server lists now
    QTest::addColumn<bool>("nebenbuhler"); // another open record of the same lines
    QTest::addColumn<QList<int>>("eigene"); // the client's own documents
    QTest::addColumn<QList<int>>("genommen");
    QTest::addColumn<QList<int>>("gefragt");

    const QString neu = auftrag(5150, "09:31:00", { "11:N-11:2" });
    const QString alt = auftrag(5144, "09:00:00", { "11:N-11:2" });
    QTest::newRow("one new order") << true << neu << false << QList<int>{} << QList<int>{ 5150 } << QList<int>{};
    QTest::newRow("one new order, the list not read")
        << false << neu << false << QList<int>{} << QList<int>{} << QList<int>{ 5150 };
    QTest::newRow("two new orders") << true << neu + auftrag(5151, "09:32:00", { "11:N-11:2" }) << false
                                    << QList<int>{} << QList<int>{} << QList<int>{ 5151, 5150 };
    QTest::newRow("another open send of the same lines")
        << true << neu << true << QList<int>{} << QList<int>{} << QList<int>{ 5150 };
    QTest::newRow("the new order this client's own") << true << neu << false << QList<int>{ 5150 } << QList<int>{}
                                                     << QList<int>{};
    QTest::newRow("the order that was there") << true << alt << false << QList<int>{} << QList<int>{}
                                              << QList<int>{};
}

// Which order a send made: taken only when certain, otherwise asked; the
// time an order was made plays no part.
void TestKordoVersandVermerk::entscheidung()
{
    QFETCH(bool, gelesen);
    QFETCH(QString, liste);
    QFETCH(bool, nebenbuhler);
    QFETCH(QList<int>, eigene);
    QFETCH(QList<int>, genommen);
    QFETCH(QList<int>, gefragt);
    const auto neuerVermerk = [](const QString &korb) {
        KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, korb);
        vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
        return vermerk;
    };
    KordoVersandVermerk vermerk = neuerVermerk(QStringLiteral("Erst"));
    vermerk.setVorhandeneBelege(belege(auftrag(5144, "09:00:00", { "11:N-11:2" })), gelesen);
    vermerk.setUnbekannt(QStringLiteral("Zeitüberschreitung."));
    QCOMPARE(KordoVersandVermerk::get(vermerk.getId()).isVorhandeneGelesen(), gelesen);
    if (nebenbuhler) {
        KordoVersandVermerk anderer = neuerVermerk(QStringLiteral("Zweit"));
        anderer.setVorhandeneBelege(belege(QString()), true);
        anderer.setUnbekannt(QStringLiteral("Zeitüberschreitung."));
    }
    const QString profil = vermerk.getProfil();
    KordoVersandVermerk::merkeEigene(profil, vermerk.getKunde(), eigene);
    // Another customer's own documents are not this one's.
    KordoVersandVermerk::merkeEigene(profil, vermerk.getKunde() + 1, { 5150, 5151 });
    QCOMPARE(KordoVersandVermerk::getEigene(profil, vermerk.getKunde()), QSet<int>(eigene.cbegin(), eigene.cend()));

    const KordoVersandVermerk::Abgleich abgleich = KordoVersandVermerk::gleicheAb({ vermerk }, belege(liste));
    QList<int> taken;
    for (const PelmoraBelegWrapper &beleg : abgleich.belege.value(0))
        taken << beleg->getId();
    QList<int> asked;
    for (const PelmoraBelegWrapper &beleg : abgleich.kandidaten.value(0))
        asked << beleg->getId();
    QCOMPARE(taken, genommen);
    QCOMPARE(asked, gefragt);
    QCOMPARE(abgleich.hasKandidaten(), !gefragt.isEmpty());
}

// What the user reads of a record and of what the documents say.
void TestKordoVersandVermerk::abgleichText()
{
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Lager"));
    vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
    vermerk.setVorhandeneBelege(belege(QString()), true);
    vermerk.setUnbekannt(QStringLiteral("Zeitüberschreitung."));
    QCOMPARE(vermerk.getBeschreibung(),
             QStringLiteral("Auftrag aus dem Warenkorb \"Lager\" (1 Position), gesendet am 10.03.2026 um 09:30 Uhr"));

    const KordoVersandVermerk::Abgleich gefunden =
        KordoVersandVermerk::gleicheAb({ vermerk }, belege(auftrag(5144, "09:30:05", { "11:N-11:2" })));
    QCOMPARE(gefunden.getGefundene().size(), 1);
    QVERIFY2(gefunden.getHtml().contains(QStringLiteral("Grund: Zeitüberschreitung. Im Wartezustand steht der "
                                                        "Auftrag A-5144 vom 10.03.2026 09:30 mit den Positionen N-11 (2 Stück).")),
             qPrintable(gefunden.getHtml()));

    const KordoVersandVermerk::Abgleich keiner = KordoVersandVermerk::gleicheAb({ vermerk }, belege(QString()));
    QVERIFY(keiner.getGefundene().isEmpty());
    QVERIFY(keiner.getHtml().contains(
        QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen N-11 (2 Stück).")));
    vermerk.entferne();
}

namespace {

// What rules an order of the record's lines out.
enum Ausschluss {
    KeinAusschluss = 0,
    EigenAusKorb = 1,   // the client's own, with the basket and moment of its send
    EigenOhneHerkunft = 2, // the client's own, where it came from unknown
    Abgelehnt = 3       // the clerk said it was not this send's
};

} // namespace

void TestKordoVersandVermerk::ausgeschlossene_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<int>("ausschluss");
    QTest::addColumn<QString>("erwartet");
    const QString vorher = auftrag(5144, "09:00:00", { "11:N-11:2" });
    const QString neu = auftrag(5150, "09:31:00", { "11:N-11:2" });
    const QString zeilen = QStringLiteral("Im Wartezustand stehen mit den Positionen N-11 (2 Stück) nur Aufträge, die "
                                          "nicht aus diesem Senden stammen: ");
    QTest::newRow("no order of its lines") << QString() << int(KeinAusschluss)
                                           << "Im Wartezustand steht kein Auftrag mit den Positionen N-11 (2 Stück).";
    QTest::newRow("the order there when the send began")
        << vorher << int(KeinAusschluss)
        << zeilen + "A-5144 vom 10.03.2026 09:00 (stand schon vor diesem Senden im Wartezustand).";
    QTest::newRow("the client's own, sent from a basket")
        << neu << int(EigenAusKorb)
        << zeilen + "A-5150 vom 10.03.2026 09:31 (von diesem Programm aus dem Warenkorb &quot;Lager&quot; um 09:20 Uhr "
                    "gesendet).";
    QTest::newRow("the client's own, where from unknown")
        << neu << int(EigenOhneHerkunft) << zeilen + "A-5150 vom 10.03.2026 09:31 (als Beleg dieses Programms bekannt).";
    QTest::newRow("the clerk's no")
        << neu << int(Abgelehnt) << zeilen + "A-5150 vom 10.03.2026 09:31 (von Ihnen als nicht aus diesem Senden bestätigt).";
    QTest::newRow("the order found, beside one there before")
        << vorher + auftrag(5151, "09:32:00", { "11:N-11:2" }) << int(KeinAusschluss)
        << "Im Wartezustand steht der Auftrag A-5151 vom 10.03.2026 09:32 mit den Positionen N-11 (2 Stück). Nicht aus "
           "diesem Senden stammen: A-5144 vom 10.03.2026 09:00 (stand schon vor diesem Senden im Wartezustand).";
}

// An account of the server's orders names every order of the send's lines
// it lists and why each does not count; "kein Auftrag" only where none is
// there.
void TestKordoVersandVermerk::ausgeschlossene()
{
    QFETCH(QString, liste);
    QFETCH(int, ausschluss);
    QFETCH(QString, erwartet);
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Erst"));
    vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
    vermerk.setVorhandeneBelege(belege(auftrag(5144, "09:00:00", { "11:N-11:2" })), true);
    vermerk.setUnbekannt(QStringLiteral("Zeitüberschreitung."));
    if (ausschluss == EigenAusKorb || ausschluss == EigenOhneHerkunft) {
        KordoVersandVermerk::Herkunft herkunft;
        if (ausschluss == EigenAusKorb)
            herkunft = { QStringLiteral("Lager"), QDateTime(QDate(2026, 3, 10), QTime(9, 20)).toUTC() };
        KordoVersandVermerk::merkeEigene(vermerk.getProfil(), vermerk.getKunde(), { 5150 }, herkunft);
    }
    if (ausschluss == Abgelehnt)
        vermerk.addAbgelehnten(5150);
    const QString html =
        KordoVersandVermerk::gleicheAb({ KordoVersandVermerk::get(vermerk.getId()) }, belege(liste)).getHtml();
    QVERIFY2(html.contains(erwartet), qPrintable(html));
    if (!liste.isEmpty())
        QVERIFY2(!html.contains(QStringLiteral("kein Auftrag")), qPrintable(html));
    vermerk.entferne();
}

// The clerk asked whether an order is what became of a send reads, of each
// order, its order number and who ordered it, and every other open send of
// the same lines that could have made it.
void TestKordoVersandVermerk::frageNachKandidaten()
{
    const auto neuerVermerk = [](const QString &korb) {
        KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, korb);
        vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
        vermerk.setVorhandeneBelege(belege(QString()), true);
        vermerk.setUnbekannt(QStringLiteral("Zeitüberschreitung."));
        return vermerk;
    };
    KordoVersandVermerk erst = neuerVermerk(QStringLiteral("Erst"));
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 31)));
    KordoVersandVermerk zweit = neuerVermerk(QStringLiteral("Zweit"));
    const QString liste = auftrag(5150, "09:31:00", { "11:N-11:2" },
                                  QStringLiteral(R"(bestellnummer="Kom 7" bestellername="Demo")"));
    const KordoVersandVermerk::Abgleich abgleich = KordoVersandVermerk::gleicheAb({ erst }, belege(liste));
    QCOMPARE(abgleich.kandidaten.value(0).size(), 1);
    QCOMPARE(KordoVersandVermerk::getBelegMitZeilen(*abgleich.kandidaten.at(0).first().data()),
             QStringLiteral("A-5150 vom 10.03.2026 09:31, Bestellnummer \"Kom 7\", Besteller \"Demo\": N-11 (2 Stück)"));
    QCOMPARE(abgleich.andereSendungen.value(0),
             QStringList{ QStringLiteral("Auftrag aus dem Warenkorb \"Zweit\" (1 Position), gesendet am 10.03.2026 um "
                                         "09:31 Uhr") });
    const PelmoraBelegListe ohne = belege(auftrag(5151, "09:32:00", { "11:N-11:2" }));
    QCOMPARE(KordoVersandVermerk::getBelegMitZeilen(*ohne.getBelege().first().data()),
             QStringLiteral("A-5151 vom 10.03.2026 09:32, ohne Bestellnummer, ohne Besteller: N-11 (2 Stück)"));
    erst.entferne();
    zweit.entferne();
}

// The client killed right after the server's answer came: the record names
// the order the answer did, though it is the client's own; the start after
// takes it for the send, never "kein Auftrag".
void TestKordoVersandVermerk::beantwortetVorDemKill()
{
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Lager"));
    vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
    vermerk.setVorhandeneBelege(belege(QString()), true);
    vermerk.beginne();
    vermerk.setBeantwortet(5150);
    // What the next process finds in the file: both in one write.
    QSettings datei(settings()->getTzSettings()->fileName(), QSettings::IniFormat);
    QVERIFY(datei.value(QStringLiteral("Versandvermerk/") + vermerk.getId()).toString().contains(
        QStringLiteral("\"genommen\":5150")));
    QVERIFY(KordoVersandVermerk::getEigene(vermerk.getProfil(), vermerk.getKunde()).contains(5150));

    KordoVersandVermerk::uebernimmUnterbrochene();
    // Beside it an order of the same lines another record could have made.
    KordoVersandVermerk anderer = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Zweit"));
    anderer.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
    anderer.setVorhandeneBelege(belege(QString()), true);
    anderer.setUnbekannt(QStringLiteral("Zeitüberschreitung."));
    const KordoVersandVermerk::Abgleich abgleich = KordoVersandVermerk::gleicheAb(
        { KordoVersandVermerk::get(vermerk.getId()), KordoVersandVermerk::get(anderer.getId()) },
        belege(auftrag(5150, "09:31:00", { "11:N-11:2" }) + auftrag(5151, "09:32:00", { "11:N-11:2" })));
    QCOMPARE(abgleich.belege.value(0).size(), 1);
    QCOMPARE(abgleich.belege.at(0).first()->getId(), 5150);
    // The answered send made no other order: the other one's is certain.
    QCOMPARE(abgleich.belege.value(1).size(), 1);
    QCOMPARE(abgleich.belege.at(1).first()->getId(), 5151);
    QVERIFY2(abgleich.getHtml().contains(QStringLiteral("Im Wartezustand steht der Auftrag A-5150 vom 10.03.2026 09:31 "
                                                        "mit den Positionen N-11 (2 Stück).")),
             qPrintable(abgleich.getHtml()));
    vermerk.entferne();
    anderer.entferne();
}

void TestKordoVersandVermerk::andererKunde_data()
{
    QTest::addColumn<bool>("profilDa");
    QTest::addColumn<bool>("gewechselt");
    // Whether 4711's pending documents hold the order of the send.
    QTest::addColumn<bool>("auftragDa");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("its profile is kept")
        << true << false << true
        << "Im Wartezustand steht der Auftrag A-5137 vom 10.03.2026 09:30 mit den Positionen N-11 (2 Stück).";
    QTest::newRow("its profile is gone")
        << false << false << true
        << "Dieser Versand ging für Kunde 4711 (Profil &quot;Demo&quot;) hinaus; ob dort ein Auftrag "
           "angelegt wurde, konnte von hier aus nicht geprüft werden.";
    // The send's session looked and named the order; then its profile was
    // given another customer. What that look found is named, not that
    // nothing could be checked.
    QTest::newRow("its profile now serves another customer, looked at before")
        << true << true << true
        << "Dieser Versand ging für Kunde 4711 (Profil &quot;Demo&quot;) hinaus. Beim letzten Nachsehen am "
           "%1 Uhr stand dort im Wartezustand: A-5137 vom 10.03.2026 09:30, ohne Bestellnummer, ohne Besteller: "
           "N-11 (2 Stück). Von hier aus kann dort nicht erneut nachgesehen werden.";
    // That look found no order of it: that is named too.
    QTest::newRow("its profile now serves another customer, looked at before, no order found")
        << true << true << false
        << "Dieser Versand ging für Kunde 4711 (Profil &quot;Demo&quot;) hinaus. Beim letzten Nachsehen am "
           "%1 Uhr stand dort im Wartezustand kein Auftrag, der aus diesem Senden stammen kann. Von hier aus kann "
           "dort nicht erneut nachgesehen werden.";
}

// A basket of customer 4711 whose send was interrupted, taken over at the
// log-in of customer 4713: its order is looked for among the documents of
// 4711, through 4711's profile; where that cannot be done, the send is named
// as not checked, never as one that made no order.
void TestKordoVersandVermerk::andererKunde()
{
    QFETCH(bool, profilDa);
    QFETCH(bool, gewechselt);
    QFETCH(bool, auftragDa);
    QFETCH(QString, erwartet);

    TestPelmoraServer server;
    QStringList kunden;
    server.setAntwortHandler([&kunden, auftragDa](const TestPelmoraServer::Empfang &empfang) {
        const QString kunde = empfang.attribut(QStringLiteral("username"));
        kunden << kunde;
        // Each customer sees only his own documents.
        return TestPelmoraServer::Antwort::mitInhalt(
            QStringLiteral("<belegliste>")
            + (kunde == QLatin1String("4711") && auftragDa ? auftrag(5137, "09:30:05", { "11:N-11:2" }) : QString())
            + QStringLiteral("</belegliste>"));
    });
    QVERIFY(server.start());
    QVERIFY(settings()->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"), server.serverText(), false));
    QVERIFY(settings()->setProfil(QStringLiteral("Nord"), 4713, QStringLiteral("demo"), server.serverText(), false));
    settings()->setAktuellesProfil(QStringLiteral("Demo"));
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Lager"));
    vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
    vermerk.setVorhandeneBelege(belege(QString()), true);
    vermerk.setUnbekannt(QStringLiteral("Zeitüberschreitung."));
    if (!profilDa) {
        const QList<PelmoraClientSettings::Profil> profile = settings()->getProfile();
        QList<PelmoraClientSettings::Profil> bleibende;
        for (const PelmoraClientSettings::Profil &profil : profile) {
            if (profil.name != QLatin1String("Demo"))
                bleibende << profil;
        }
        settings()->removeAlleProfile(bleibende);
    }
    if (gewechselt) {
        // The look of the send's own session, then the customer changed.
        TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 35)));
        PelmoraClientRequest eigene(settings()->getAktuellesProfil(), ClientKordo);
        const QString vorher = KordoVersandVermerk::gleicheAb({ vermerk }, eigene).getHtml();
        QVERIFY2(vorher.contains(auftragDa ? QStringLiteral("A-5137") : QStringLiteral("kein Auftrag")),
                 qPrintable(vorher));
        TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 50)));
        erwartet = erwartet.arg(QStringLiteral("10.03.2026 um 09:35"));
        QVERIFY(settings()->setProfil(QStringLiteral("Demo"), 4712, QStringLiteral("demo"), server.serverText(),
                                      false));
    }
    // The tests after this one find the session as before, whatever fails here.
    const auto zurueck = qScopeGuard([&vermerk]() {
        vermerk.entferne();
        settings()->setAktuellesProfil(QStringLiteral("Werkstatt"));
    });
    settings()->setAktuellesProfil(QStringLiteral("Nord"));

    PelmoraClientRequest request(settings()->getAktuellesProfil(), ClientKordo);
    const KordoVersandVermerk::Abgleich abgleich =
        KordoVersandVermerk::gleicheAb({ KordoVersandVermerk::get(vermerk.getId()) }, request);
    const QString html = abgleich.getHtml();
    QVERIFY2(html.contains(erwartet), qPrintable(html));
    // Never that there is none now: only what the last look found.
    QVERIFY2(!html.contains(auftragDa ? QStringLiteral("kein Auftrag") : QStringLiteral("steht kein Auftrag")),
             qPrintable(html));
    QCOMPARE(abgleich.getGefundene().size(), profilDa && !gewechselt ? 1 : 0);
    // Never the other customer's documents under the session's log-in.
    QCOMPARE(kunden, profilDa ? (QStringList{ "4711" }) : QStringList());
}

void TestKordoVersandVermerk::gutschriftBeleg_data()
{
    // The customer's credit notes since the send, "id:order number:orderer:
    // quantity of N-11", each recorded in the order of the id before it.
    QTest::addColumn<QStringList>("gutschriften");
    QTest::addColumn<QString>("erwartet"); // the sentence that names it; empty: none
    const QString satz = QStringLiteral("Sie steht unter \"Rechnungen\" als Gutschrift G-%1 zum Auftrag RK-%2.");
    QTest::newRow("one credit note of the send's lines and header")
        << QStringList{ "6001:RG-17:Max Muster:2", "6003:RG-18:Max Muster:2" } << satz.arg(6001).arg(6000);
    QTest::newRow("two alike: which is not known") << QStringList{ "6001:RG-17:Max Muster:2", "6003:RG-17:Max Muster:2" }
                                                   << QString();
    QTest::newRow("another order number") << QStringList{ "6001:RG-18:Max Muster:2" } << QString();
    QTest::newRow("another orderer") << QStringList{ "6001:RG-17:Eva Muster:2" } << QString();
    QTest::newRow("another quantity") << QStringList{ "6001:RG-17:Max Muster:1" } << QString();
}

// A credit note the server recorded from a send of unknown outcome is named
// by the numbers of its documents where one alone can be it.
void TestKordoVersandVermerk::gutschriftBeleg()
{
    QFETCH(QStringList, gutschriften);
    QFETCH(QString, erwartet);
    QString xml;
    for (const QString &gutschrift : gutschriften) {
        const QStringList teile = gutschrift.split(QLatin1Char(':'));
        const int id = teile.value(0).toInt();
        xml += QStringLiteral(R"(<beleg typ="rechnung" id="%1" belegnummer="G-%1" kundennummer="4711" )"
                              R"(bestellnummer="%2" bestellername="%3" endpreis_brutto="-10" )"
                              R"(erstellt="2026-03-10 09:31:00"><position id="%4" typ="artikel" status="geliefert" )"
                              R"(artikelid="11" artikelnummer="N-11" menge="%5" auftragsnummer="RK-%6"/></beleg>)")
                   .arg(id)
                   .arg(teile.value(1), teile.value(2))
                   .arg(id + 100)
                   .arg(teile.value(3))
                   .arg(id - 1);
    }
    TestPelmoraServer server;
    server.setAntwortHandler([&xml](const TestPelmoraServer::Empfang &) {
        return TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<belegliste>") + xml
                                                     + QStringLiteral("</belegliste>"));
    });
    QVERIFY(server.start());

    KordoVersandVermerk::Zeile zeile;
    zeile.artikelId = 11;
    zeile.artikelnummer = QStringLiteral("N-11");
    zeile.menge = Menge(2.0);
    zeile.positionsId = 501;
    zeile.hersteller = QStringLiteral("Acme");
    zeile.offen = Menge(3.0);
    KordoVersandVermerk vermerk =
        KordoVersandVermerk::erstelle(KordoVersandVermerk::Gutschrift, QStringLiteral("Gutschrift senden"));
    vermerk.addZeile(zeile);
    vermerk.setReferenz(QStringLiteral("RG-17"));
    KordoVersandVermerk::Bestellangaben angaben;
    angaben.besteller = QStringLiteral("Max Muster");
    vermerk.setBestellangaben(angaben);
    // What the look on the open quantities found: 2 of 3 credited.
    KordoVersandVermerk::Befund befund;
    befund.stand = KordoVersandVermerk::Befund::Erfasst;
    befund.texte << QStringLiteral("N-11 von Acme: noch 1 Stück offen statt 3 Stück");
    befund.positionsIds << 501;
    befund.gutgeschrieben.insert(501, Menge(2.0));
    befund.offen.insert(501, Menge(1.0));

    PelmoraClientRequest request(server.profil(), ClientKordo);
    vermerk.findeGutschrift(request, befund);
    const QString text = befund.getText(KordoVersandVermerk::Gutschrift);
    QVERIFY2(text.startsWith(QStringLiteral("Die Gutschrift ist beim Lieferanten erfasst: N-11 von Acme: noch 1 Stück "
                                            "offen statt 3 Stück.")),
             qPrintable(text));
    if (erwartet.isEmpty())
        QVERIFY2(!text.contains(QStringLiteral("G-")), qPrintable(text));
    else
        QVERIFY2(text.endsWith(QLatin1Char(' ') + erwartet), qPrintable(text));
}

void TestKordoVersandVermerk::bemerkung_data()
{
    // A remark the order holds: its text, the number of its pictures, when it was made.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bilder");
    QTest::addColumn<QString>("erstellt");
    QTest::addColumn<bool>("gefunden");

    QTest::newRow("the one sent") << "Kotflügel verkratzt" << 2 << "09:30:04" << true;
    QTest::newRow("the server's clock behind") << "Kotflügel verkratzt" << 2 << "09:20:00" << true;
    QTest::newRow("other words") << "Bitte Rückruf" << 2 << "09:30:04" << false;
    QTest::newRow("a picture short") << "Kotflügel verkratzt" << 1 << "09:30:04" << false;
    QTest::newRow("the same words an hour before") << "Kotflügel verkratzt" << 2 << "08:30:00" << false;
}

// A remark's record keeps its document, words and number of pictures; the
// order holding a remark of them, made since, is what became of the send.
void TestKordoVersandVermerk::bemerkung()
{
    QFETCH(QString, text);
    QFETCH(int, bilder);
    QFETCH(QString, erstellt);
    QFETCH(bool, gefunden);

    KordoVersandVermerk vermerk =
        KordoVersandVermerk::erstelle(KordoVersandVermerk::Bemerkung, QStringLiteral("Fotos und Bemerkung"));
    vermerk.setBemerkung(PelmoraBeleg::Auftrag, 5144, QStringLiteral("A-5144"), QStringLiteral(" Kotflügel verkratzt "),
                         2);
    vermerk.beginne();
    const KordoVersandVermerk gelesen = KordoVersandVermerk::get(vermerk.getId());
    QCOMPARE(gelesen.getArt(), KordoVersandVermerk::Bemerkung);
    QCOMPARE(gelesen.getBelegTyp(), int(PelmoraBeleg::Auftrag));
    QCOMPARE(gelesen.getBelegId(), 5144);
    QCOMPARE(gelesen.getBelegnummer(), QStringLiteral("A-5144"));
    QCOMPARE(gelesen.getText(), QStringLiteral("Kotflügel verkratzt"));
    QCOMPARE(gelesen.getBildAnzahl(), 2);
    QCOMPARE(gelesen.getBeschreibung(), QStringLiteral("Bemerkung \"Kotflügel verkratzt\" zum Beleg A-5144 (2 Bilder), "
                                                       "gesendet am 10.03.2026 um 09:30 Uhr"));

    QString bilderXml;
    for (int i = 0; i < bilder; ++i)
        bilderXml += QStringLiteral(R"(<bild id="%1">iVBORw0KGgo=</bild>)").arg(900 + i);
    const PelmoraBelegListe liste =
        belege(auftrag(5144, "09:00:00", { "11:N-11:2" },
                       QStringLiteral(R"(><bemerkung id="77" typ="client" erstellt="2026-03-10 %1" text="%2">%3)"
                                      R"(</bemerkung)")
                           .arg(erstellt, text, bilderXml)));
    QCOMPARE(liste.getAnzahl(), 1);
    QCOMPARE(gelesen.hatBemerkung(*liste.getBelege().constFirst().data()), gefunden);
    vermerk.entferne();
}

// A basket tab lets go of its records: the current customer's go, one of
// another customer whose basket it took over stays for that customer.
void TestKordoVersandVermerk::gibFreiNurEigene()
{
    KordoVersandVermerk eigener = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("A"));
    eigener.beginne();
    QVERIFY(settings()->setProfil(QStringLiteral("Nord"), 4713, QStringLiteral("demo"),
                                  QStringLiteral("pelmora.example:8228"), false));
    settings()->setAktuellesProfil(QStringLiteral("Nord"));
    KordoVersandVermerk fremder = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("B"));
    fremder.beginne();
    settings()->setAktuellesProfil(QStringLiteral("Werkstatt"));
    QVERIFY(eigener.gehoertZu(settings()->getAktuellesProfil()));
    QVERIFY(!fremder.gehoertZu(settings()->getAktuellesProfil()));

    KordoVersandVermerk::gibFrei({ eigener.getId(), fremder.getId(), QStringLiteral("gibt-es-nicht") });
    QVERIFY(!KordoVersandVermerk::get(eigener.getId()).isGueltig());
    QVERIFY(KordoVersandVermerk::get(fremder.getId()).isGueltig());
    fremder.entferne();
}

// Lines taken over for another customer and ordered there: the record keeps
// the orders made of them, and a word for that customer is kept until it
// was told, once, even when the same is found again.
void TestKordoVersandVermerk::uebernommenUndBestellt()
{
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Lager"));
    vermerk.addZeile(11, QStringLiteral("N-11"), Menge(2.0));
    vermerk.beginne();
    vermerk.setUebernommen(QStringLiteral("Nord"), 4713);
    vermerk.setUebernommenBestellt({ QStringLiteral("A-41201") });
    const KordoVersandVermerk gelesen = KordoVersandVermerk::get(vermerk.getId());
    QCOMPARE(gelesen.getUebernommenKunde(), 4713);
    QCOMPARE(gelesen.getUebernommenBestellt(), QStringList{ QStringLiteral("A-41201") });
    vermerk.entferne();

    const QString nord = QStringLiteral("Nord");
    QVERIFY(KordoVersandVermerk::getHinweise(nord, 4713).isEmpty());
    KordoVersandVermerk::merkeHinweis(nord, 4713, QStringLiteral("erstens"));
    KordoVersandVermerk::merkeHinweis(nord, 4713, QStringLiteral("erstens"));
    KordoVersandVermerk::merkeHinweis(nord, 4713, QStringLiteral("zweitens"));
    QCOMPARE(KordoVersandVermerk::getHinweise(nord, 4713), (QStringList{ "erstens", "zweitens" }));
    // Another customer of the same profile has none.
    QVERIFY(KordoVersandVermerk::getHinweise(nord, 4711).isEmpty());
    // One told; one kept meanwhile waits.
    KordoVersandVermerk::entferneHinweise(nord, 4713, 1);
    QCOMPARE(KordoVersandVermerk::getHinweise(nord, 4713), QStringList{ QStringLiteral("zweitens") });
    KordoVersandVermerk::entferneHinweise(nord, 4713, 1);
    QVERIFY(KordoVersandVermerk::getHinweise(nord, 4713).isEmpty());
}

void TestKordoVersandVermerk::fruehereSendungen_data()
{
    // The lines of the earlier send and of this one ("number:quantity"), and
    // whether the earlier send's record is as the previous version kept it
    // (when it began and nothing more); the sentence the account gives.
    QTest::addColumn<QStringList>("vorher");
    QTest::addColumn<QStringList>("jetzt");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("satz");
    QTest::newRow("kept by the previous version")
        << QStringList{ "OC 90:3" } << QStringList{ "OC 90:3" } << true
        << "Dieselben Positionen wurden vorher schon gesendet, ebenfalls mit unbekanntem Ergebnis: am 10.03.2026 um "
           "09:00 Uhr.";
    QTest::newRow("the same lines") << QStringList{ "OC 90:3" } << QStringList{ "OC 90:3" } << false
                                    << "Derselbe Warenkorb wurde vorher schon gesendet: am 10.03.2026 um 09:00 Uhr mit "
                                       "denselben Positionen.";
    QTest::newRow("a quantity changed")
        << QStringList{ "OC 90:3", "C 30005:1" } << QStringList{ "OC 90:1", "C 30005:1" } << false
        << "Derselbe Warenkorb wurde vorher schon gesendet: am 10.03.2026 um 09:00 Uhr mit anderen Positionen (OC 90: "
           "damals 3 Stück, in diesem Senden 1 Stück).";
    QTest::newRow("a line left out, one added")
        << QStringList{ "OC 90:3", "C 30005:1" } << QStringList{ "OC 90:3", "W 712:2" } << false
        << "Derselbe Warenkorb wurde vorher schon gesendet: am 10.03.2026 um 09:00 Uhr mit anderen Positionen (C 30005 "
           "(1 Stück): in diesem Senden nicht mehr dabei; W 712 (2 Stück): in diesem Senden neu).";
}

// A send that went over an earlier one of the same basket keeps that send's
// record, its lines and the order it took; the account names a changed
// quantity as changed, and what an older version kept is still read as it
// was meant. The lines ordered again after a send of unknown outcome, and
// the order a record took, stay with the record.
void TestKordoVersandVermerk::fruehereSendungen()
{
    QFETCH(QStringList, vorher);
    QFETCH(QStringList, jetzt);
    QFETCH(bool, alt);
    QFETCH(QString, satz);
    const auto fuelle = [](KordoVersandVermerk &vermerk, const QStringList &zeilen) {
        int id = 0;
        for (const QString &zeile : zeilen)
            vermerk.addZeile(++id * 100 + zeile.size(), zeile.section(QLatin1Char(':'), 0, 0),
                             Menge(zeile.section(QLatin1Char(':'), 1).toDouble()));
    };
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    KordoVersandVermerk erster = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Lager"));
    fuelle(erster, vorher);
    erster.beginne();
    erster.setUnbekannt(QStringLiteral("Zeitüberschreitung"));
    erster.setGenommen(5125, QStringLiteral("A-5125 vom 10.03.2026 09:00: OC 90 (3 Stück)"));
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    KordoVersandVermerk zweiter = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Lager"));
    fuelle(zweiter, jetzt);
    zweiter.setFruehere(KordoVersandVermerk::get(erster.getId()));
    zweiter.beginne();
    if (alt) {
        // As the previous version wrote it: when the earlier send began, and
        // what was there then; nothing of its record, lines or order.
        TzSettings *store = PelmoraClientSettings::getTzSettings();
        const QString schluessel = QStringLiteral("Versandvermerk/") + zweiter.getId();
        QJsonObject objekt = QJsonDocument::fromJson(store->getString(schluessel).toUtf8()).object();
        QVERIFY(objekt.contains(QStringLiteral("fruehereangaben")));
        objekt.remove(QStringLiteral("fruehereangaben"));
        store->setString(schluessel, QString::fromUtf8(QJsonDocument(objekt).toJson(QJsonDocument::Compact)));
    }
    // Read back, written again (as any later change writes it) and read.
    for (int runde = 0; runde < 2; ++runde) {
        KordoVersandVermerk gelesen = KordoVersandVermerk::get(zweiter.getId());
        QCOMPARE(gelesen.getSendungen(), 2);
        QCOMPARE(gelesen.getFruehere(), QList<QDateTime>{ erster.getBeginn() });
        QCOMPARE(gelesen.getFruehereIds(), alt ? QStringList() : QStringList{ erster.getId() });
        QCOMPARE(gelesen.getFruehereAuftraege(),
                 alt ? QStringList()
                     : QStringList{ QStringLiteral("A-5125 vom 10.03.2026 09:00: OC 90 (3 Stück) aus dem Senden am "
                                                   "10.03.2026 um 09:00 Uhr") });
        const QString bericht = gelesen.getBericht();
        QVERIFY2(bericht.contains(satz), qPrintable(bericht));
        QVERIFY2(alt || !bericht.contains(QStringLiteral("Dieselben Positionen")), qPrintable(bericht));
        gelesen.setErneutBestellt({ QStringLiteral("A-5130") });
    }
    QCOMPARE(KordoVersandVermerk::get(zweiter.getId()).getErneutBestellt(), QStringList{ QStringLiteral("A-5130") });
    QCOMPARE(KordoVersandVermerk::get(erster.getId()).getGenommen(), 5125);
    QCOMPARE(KordoVersandVermerk::get(erster.getId()).getGenommenText(),
             QStringLiteral("A-5125 vom 10.03.2026 09:00: OC 90 (3 Stück)"));
}

QTEST_GUILESS_MAIN(TestKordoVersandVermerk)
#include "tst_kordoversandvermerk.moc"
