/*
 * Drives the client's settings object and checks its answers against the raw key store underneath,
 * so both the behaviour and the stored keys are pinned down. Both objects are shared by all tests:
 * init() resets the settings before each run, while stored keys stay until a test removes them.
 * Configurations come from XML snippets or a fixture, and favicons from a local HTTP server whose
 * request count shows whether the network was used. Baskets are compared with a second, plain
 * construction of their JSON text and are followed through saving, a crash copy and reading back.
 */
#include "protocol/client/kordosettings.h"
#include "tests/protocol/client/configtesthelfer.h"
#include "tests/support/schreibgrenzen.h"
#include "tests/support/testhttpserver.h"
#include "utils/tzcodecs.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tztexts.h"
#include "utils/tzicons.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <limits>

namespace {

using Korb = QList<KordoSettings::Warenkorbeintrag>;

// What a basket's text is checked against: the object built key by key as
// the basket's format has it, written by QJsonDocument. With a name, the
// head of a crash copy is added.
QString alsJsonDokument(const Korb &korb, const QString &name = QString(),
                        const KordoSettings::WarenkorbBesitzer &besitzer = {}, const QStringList &versand = {})
{
    // QJsonObject keeps its keys sorted, so the order of the inserts below has no influence on the
    // text that is compared.
    QJsonObject objekt;
    for (int i = 0; i < korb.size(); ++i) {
        const QString nummer = QString::number(i);
        const KordoSettings::Warenkorbeintrag &eintrag = korb.at(i);
        // The type of the first value decides the kind of line: a map is a hand-entered article,
        // an int an article id, and anything else is kept as text.
        const bool hand = eintrag.first.type() == QVariant::Map;
        if (hand) {
            const QVariantMap daten = eintrag.first.toMap();
            // The id of a hand-entered article goes under "pos" like that of a normal one; the
            // nested "artikel" object is what tells the two apart.
            objekt.insert(QStringLiteral("pos") + nummer, daten.value(QStringLiteral("id")).toInt());
            QJsonObject artikel;
            for (const QString &feld : {QStringLiteral("hersteller"), QStringLiteral("beschreibung"),
                                        QStringLiteral("artikelnummer")})
                artikel.insert(feld, daten.value(feld).toString());
            objekt.insert(QStringLiteral("artikel") + nummer, artikel);
        } else if (eintrag.first.type() == QVariant::Int) {
            objekt.insert(QStringLiteral("pos") + nummer, eintrag.first.toInt());
            // Number, maker and supplier are written only when set. For the supplier that means 0
            // and above, as -1 stands for none.
            if (!eintrag.artikelnummer.isEmpty())
                objekt.insert(QStringLiteral("artikelnummer") + nummer, eintrag.artikelnummer);
            if (!eintrag.hersteller.isEmpty())
                objekt.insert(QStringLiteral("hersteller") + nummer, eintrag.hersteller);
            if (eintrag.lieferantId >= 0)
                objekt.insert(QStringLiteral("lieferant") + nummer, eintrag.lieferantId);
        } else {
            objekt.insert(QStringLiteral("pos") + nummer, eintrag.first.toString());
            // A text line ends here: it gets neither a quantity nor a unit, even if the entry
            // carries one.
            continue;
        }
        // Quantities are written as text in hundredths, so 2.0 becomes "200" and 0.5 becomes "50".
        objekt.insert(QStringLiteral("menge") + nummer, eintrag.second.toCentString());
        // Pieces are the default unit and get no key; a reader has to take a missing "einheit" as
        // pieces.
        if (eintrag.second.getEinheit() != Menge::Stueck)
            objekt.insert(QStringLiteral("einheit") + nummer, int(eintrag.second.getEinheit()));
    }
    // The test is for null and not for empty: a basket with an empty name still gets the head of a
    // crash copy, a null name means a plain stored basket.
    if (!name.isNull()) {
        objekt.insert(QStringLiteral("name"), name);
        objekt.insert(QStringLiteral("besitzer"),
                      QJsonObject{{QStringLiteral("profil"), besitzer.profil}, {QStringLiteral("kunde"), besitzer.kunde}});
        // An empty list leaves the "versand" key out instead of writing an empty array.
        if (!versand.isEmpty())
            objekt.insert(QStringLiteral("versand"), QJsonArray::fromStringList(versand));
    }
    return QString::fromUtf8(QJsonDocument(objekt).toJson(QJsonDocument::Compact));
}

// Texts a JSON writer may get wrong: umlauts and other letters beyond
// ASCII, a character beyond the 16-bit range, lone halves of such a pair,
// quotes, backslashes, every kind of control character, a slash.
const QStringList kSchwierigeTexte{
    QString(),
    QStringLiteral("Größe Ä ö Ü ß € – «»"),
    QStringLiteral("Zoll 3/4\" \\\\Server\\Teil \"in Anführung\""),
    QStringLiteral("Zeile 1\nZeile 2\r\n\tEinzug\b\f"),
    QString::fromUtf16(u"\u0001\u001f\u007f\u0080\u00a0\u2028\u2029\ufeff\ufffe\uffff"),
    QString(QChar(0)) + QStringLiteral("nach Null"),
    QString::fromUtf16(u"Gesicht \U0001F600 Ende"),
    QString(QChar(0xd83d)) + QStringLiteral(" hohe Hälfte allein"),
    QStringLiteral("tiefe Hälfte allein ") + QChar(0xde00),
    QStringLiteral("hohe Hälfte am Ende ") + QChar(0xd83d),
    QString(QChar(0xde00)) + QChar(0xd83d),
};

// Direct access to the keys below the settings object. Tests use it to plant values, to see what
// was really written and to clean up; changes made here are seen by settings() as well.
TzSettings *store()
{
    return TzSettings::instance(TzSettings::PelmoraKordo);
}

// The one shared settings object; what a test sets on it lasts until reset() or a later setter
// changes it.
KordoSettings *settings()
{
    return KordoSettings::instance();
}

// A filled square as the bytes of a PNG file.
QByteArray png(const QColor &farbe, int groesse)
{
    // The format has an alpha channel and the fill is one flat colour, so a single pixel read
    // later is enough to recognise the icon, even after scaling.
    QImage bild(groesse, groesse, QImage::Format_ARGB32);
    bild.fill(farbe);
    return TzImage(bild).toByteArray(TzImage::PNG);
}

// Parses the fixture anew for each call. The tests rely on its contents: prices switched off,
// accent colours for client types 1 and 6, two suppliers, the online systems 7 and 9 and a tour
// with id 8.
PelmoraConfig komplettConfig()
{
    return PelmoraConfig(ConfigTest::fixture(QStringLiteral("config_komplett.xml")));
}

} // namespace

// QtTest calls initTestCase() once and init() before each test function and each of its data rows.
// As init() does not empty the store, tests remove the keys they depend on before they start, and
// often again at the end.
class TestKordoSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void optionDefaultsAndRoundTrip_data();
    void optionDefaultsAndRoundTrip();
    void serverVetoesPricesAndDiscounts_data();
    void serverVetoesPricesAndDiscounts();
    void resetForgetsVetoAndWaitState();

    void currencyRateRefreshedFromConfiguration_data();
    void currencyRateRefreshedFromConfiguration();
    void amountInAdditionalCurrency_data();
    void amountInAdditionalCurrency();

    void accentColourSurvivesWithoutConfiguration();
    void configurationShortcuts();

    void exportOptionsPerProfile();
    void exportTypeReadAsText_data();
    void exportTypeReadAsText();
    void deliveryChargePerFlags_data();
    void deliveryChargePerFlags();
    void lastChoices();
    void languageAndUpdateMarker();
    void printerKinds_data();
    void printerKinds();
    void darkerFactor_data();
    void darkerFactor();

    void remarksKeepTwentyMostRecentFirst();
    void textsAreSimplified_data();
    void textsAreSimplified();
    void ordererNamesKeepFive();
    void multiplexerSuppliersHaveNoLimit();

    void basketStoredAsJson();
    void basketTextAsJsonDocumentWritesIt_data();
    void basketTextAsJsonDocumentWritesIt();
    void crashCopyBecomesStoredBaskets_data();
    void crashCopyBecomesStoredBaskets();
    void basketOwner();
    void basketReadBack_data();
    void basketReadBack();
    void basketNamesAndCount();
    void basketNameOutsideGroupRefused_data();
    void basketNameOutsideGroupRefused();

    void faviconKeys();
    void faviconCacheOnly();
    void faviconFetchedOnceAndStored();
    void faviconOfSiteFoundOnPage();
    void faviconMissingBecomesSquare();
    void faviconKeysIgnoreEnteredGroup();
    void faviconStoppedThreadCachesNothing();
    void faviconWritesNothingPastTheStore();

    void csvImportFormat();
    void migrationMovesColumnTwo_data();
    void migrationMovesColumnTwo();

private:
    // Serves the icons of the favicon tests. init() drops its replies and its request log, so
    // counts start at 0 in each test.
    TestHttpServer m_server;
};

void TestKordoSettings::initTestCase()
{
    ConfigTest::setupLocale();
    // Locale and product are set before the settings object is first asked for in this program.
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QCOMPARE(KordoSettings::instance(), KordoSettings::instance());
    // The base class hands out the very same object, so code that knows only PelmoraClientSettings
    // shares the state changed here.
    QCOMPARE(PelmoraClientSettings::instance(), static_cast<PelmoraClientSettings *>(KordoSettings::instance()));
    QCOMPARE(int(settings()->getProdukt()), 2);
    QVERIFY(m_server.start());
}

void TestKordoSettings::init()
{
    // Drops the configuration and with it the server's veto on prices and discounts, which would
    // otherwise leak into the next test.
    settings()->reset();
    settings()->setClientType(-1);
    // The profile name is part of several keys, so a name left over from an earlier test would
    // send reads and writes to that profile's keys.
    settings()->setAktuellesProfil(QString());
    m_server.removeRoutes();
    m_server.clearRequests();
}

// Options ------------------------------------------------------------------------

void TestKordoSettings::optionDefaultsAndRoundTrip_data()
{
    // The key serves twice: as the key in the store and to find the pair of getter and setter in
    // the test. The row names are only labels, some of them shorter than the key.
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("standard");
    QTest::newRow("Verkaufspreise") << "Verkaufspreise" << true;
    QTest::newRow("Rabatte") << "Rabatte" << true;
    QTest::newRow("Bestaende") << "Bestaende" << true;
    QTest::newRow("NeinVerkauf") << "NeinVerkauf" << true;
    QTest::newRow("Ersatzartikel") << "Ersatzartikel" << true;
    QTest::newRow("Lieferscheine") << "LieferscheineInBestelltstatus" << false;
    QTest::newRow("Bestellreiter") << "BestellreiterTextVorschlag" << false;
    QTest::newRow("OffenePosten") << "OffenePostenAnzeigen" << true;
    QTest::newRow("ErsatzartikelErlaubt") << "ErsatzartikelErlaubt" << true;
    QTest::newRow("Gutschriften") << "GutschriftenSeparatAnzeigen" << false;
    QTest::newRow("Gruppieren") << "BelegeNachDatumGruppieren" << false;
    QTest::newRow("Export") << "AutomatischerWarenkorbExport" << false;
    QTest::newRow("Zusatzwaehrung") << "ZusatzWaehrungAnzeigen" << false;
}

void TestKordoSettings::optionDefaultsAndRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(bool, standard);

    // Holds a getter and its setter as member pointers, so one test body can run through all
    // options instead of being repeated for each.
    struct Option
    {
        bool (KordoSettings::*get)() const;
        void (KordoSettings::*set)(bool);
    };
    const QMap<QString, Option> optionen{
        {"Verkaufspreise", {&KordoSettings::isVerkaufspreiseAnzeigen, &KordoSettings::setVerkaufspreiseAnzeigen}},
        {"Rabatte", {&KordoSettings::isRabatteAnzeigen, &KordoSettings::setRabatteAnzeigen}},
        {"Bestaende", {&KordoSettings::isBestaendeAnzeigen, &KordoSettings::setBestaendeAnzeigen}},
        {"NeinVerkauf", {&KordoSettings::isNeinVerkaufAnzeigen, &KordoSettings::setNeinVerkaufAnzeigen}},
        {"Ersatzartikel", {&KordoSettings::isErsatzartikelAnzeigen, &KordoSettings::setErsatzartikelAnzeigen}},
        {"LieferscheineInBestelltstatus",
         {&KordoSettings::isLieferscheineInBestelltstatus, &KordoSettings::setLieferscheineInBestelltstatus}},
        {"BestellreiterTextVorschlag",
         {&KordoSettings::isBestellreiterTextVorschlag, &KordoSettings::setBestellreiterTextVorschlag}},
        {"OffenePostenAnzeigen", {&KordoSettings::isOffenePostenAnzeigen, &KordoSettings::setOffenePostenAnzeigen}},
        {"ErsatzartikelErlaubt", {&KordoSettings::isErsatzartikelErlaubt, &KordoSettings::setErsatzartikelErlaubt}},
        {"GutschriftenSeparatAnzeigen",
         {&KordoSettings::isGutschriftenSeparatAnzeigen, &KordoSettings::setGutschriftenSeparatAnzeigen}},
        {"BelegeNachDatumGruppieren",
         {&KordoSettings::isBelegeNachDatumGruppieren, &KordoSettings::setBelegeNachDatumGruppieren}},
        {"AutomatischerWarenkorbExport",
         {&KordoSettings::isAutomatischerWarenkorbExport, &KordoSettings::setAutomatischerWarenkorbExport}},
        {"ZusatzWaehrungAnzeigen", {&KordoSettings::isZusatzWaehrungAnzeigen, &KordoSettings::setZusatzWaehrungAnzeigen}},
    };
    const Option option = optionen.value(key);
    // QMap::value() gives an Option with null pointers for a key that is not listed. A row with a
    // mistyped key fails here instead of calling through a null pointer.
    QVERIFY(option.get);

    // With the key gone, the getter has to answer with its built-in default.
    store()->remove(key);
    QCOMPARE((settings()->*option.get)(), standard);
    (settings()->*option.set)(!standard);
    // The fallback passed here is the opposite of the expected value, so the comparison holds only
    // if the setter really wrote the key.
    QCOMPARE(store()->getBool(key, standard), !standard);
    QCOMPARE((settings()->*option.get)(), !standard);
    (settings()->*option.set)(standard);
    QCOMPARE((settings()->*option.get)(), standard);
    store()->remove(key);
}

void TestKordoSettings::serverVetoesPricesAndDiscounts_data()
{
    QTest::addColumn<QString>("kordo");
    QTest::addColumn<bool>("preiseGewollt");
    QTest::addColumn<bool>("rabatteGewollt");
    QTest::addColumn<bool>("preise");
    QTest::addColumn<bool>("rabatte");

    // A null text means that no configuration is set at all; then the user's wish alone decides.
    QTest::newRow("no configuration, user wants both") << QString() << true << true << true << true;
    QTest::newRow("no configuration, user wants none") << QString() << false << false << false << false;
    QTest::newRow("server forbids prices") << R"(<verkaufspreis show="F"/><rabatt show="T"/>)" << true << true
                                           << false << true;
    QTest::newRow("server forbids discounts") << R"(<verkaufspreis show="T"/><rabatt show="F"/>)" << true << true
                                              << true << false;
    // The server can only take away: its "T" does not switch on what the user has declined.
    QTest::newRow("server permits, user declines") << R"(<verkaufspreis show="T"/><rabatt show="T"/>)" << false
                                                   << false << false << false;
    QTest::newRow("server forbids both") << R"(<verkaufspreis show="F"/><rabatt show="F"/>)" << true << true
                                         << false << false;
}

void TestKordoSettings::serverVetoesPricesAndDiscounts()
{
    QFETCH(QString, kordo);
    QFETCH(bool, preiseGewollt);
    QFETCH(bool, rabatteGewollt);
    QFETCH(bool, preise);
    QFETCH(bool, rabatte);

    // Without a configuration the state left by init() applies, in which nothing is forbidden.
    if (!kordo.isNull())
        settings()->setConfiguration(ConfigTest::lies(QStringLiteral("<kordo>") + kordo + QStringLiteral("</kordo>")),
                                     ConfigTest::version(59));
    // The wishes are set after the configuration, so the test also shows that a setter does not
    // lift the server's veto.
    settings()->setVerkaufspreiseAnzeigen(preiseGewollt);
    settings()->setRabatteAnzeigen(rabatteGewollt);
    QCOMPARE(settings()->isVerkaufspreiseAnzeigen(), preise);
    QCOMPARE(settings()->isRabatteAnzeigen(), rabatte);
    // The behaviour dialog shows the user's own choice.
    QCOMPARE(settings()->getVerkaufspreiseFlag(), preiseGewollt);
    // The effective value is the wish combined with the server's permission, while the flag
    // getters return the wish alone. With prices forbidden and wanted, isVerkaufspreiseAnzeigen()
    // gives false and getVerkaufspreiseFlag() true.
    QCOMPARE(settings()->getRabatteFlag(), rabatteGewollt);
    store()->remove(QStringLiteral("Verkaufspreise"));
    store()->remove(QStringLiteral("Rabatte"));
}

void TestKordoSettings::resetForgetsVetoAndWaitState()
{
    settings()->setConfiguration(komplettConfig(), ConfigTest::version(59));
    QVERIFY(settings()->getConfig().isGueltig());
    // The fixture forbids prices. This check makes sure there is a veto to forget, as otherwise
    // the test after reset() would prove nothing.
    QVERIFY(!settings()->isVerkaufspreiseAnzeigen());
    // Planted directly in the store: reset() has to clear this stored key too, not only the values
    // held in memory.
    store()->setString(QStringLiteral("LetzteWartezustandAnfrageUTC"), QStringLiteral("2026-01-01 00:00:00"));

    settings()->reset();
    QVERIFY(!settings()->getConfig().isGueltig());
    // Prices show again because the user's own choice was never changed, only overruled.
    QVERIFY(settings()->isVerkaufspreiseAnzeigen());
    QVERIFY(!store()->contains(QStringLiteral("LetzteWartezustandAnfrageUTC")));
}

// Additional currency ------------------------------------------------------------

void TestKordoSettings::currencyRateRefreshedFromConfiguration_data()
{
    QTest::addColumn<QString>("gespeicherteWaehrung"); // null: nothing stored
    QTest::addColumn<QString>("kurse");
    QTest::addColumn<QString>("waehrung");
    QTest::addColumn<double>("kurs");

    const QString eurUsd = QStringLiteral(R"(<kurse><kurs name="EUR" rate="1.5"/><kurs name="USD" rate="1.08"/></kurse>)");
    // With no code stored, EUR is assumed, and its rate is taken from the configuration.
    QTest::newRow("nothing stored, rate for EUR") << QString() << eurUsd << "EUR" << 1.5;
    QTest::newRow("stored USD gets its rate") << "USD" << eurUsd << "USD" << 1.08;
    // CHF is not among the rates, so the code and its old rate of 0.25 both stay.
    QTest::newRow("no rate for stored code") << "CHF" << eurUsd << "CHF" << 0.25;
    QTest::newRow("no rates at all") << "USD" << QString() << "USD" << 0.25;
    // "usd" does not match "USD", so the old rate is kept here as well.
    QTest::newRow("code compared exactly") << "usd" << eurUsd << "usd" << 0.25;
}

void TestKordoSettings::currencyRateRefreshedFromConfiguration()
{
    QFETCH(QString, gespeicherteWaehrung);
    QFETCH(QString, kurse);
    QFETCH(QString, waehrung);
    QFETCH(double, kurs);

    // Code and rate are separate keys; both have to go for a start with nothing stored.
    store()->remove(QStringLiteral("ZusatzWaehrung"));
    store()->remove(QStringLiteral("ZusatzWaehrungsKurs"));
    // 0.25 appears in none of the configured rates, so a refreshed rate can be told from a kept
    // one.
    if (!gespeicherteWaehrung.isNull())
        settings()->setZusatzWaehrung(gespeicherteWaehrung, 0.25);

    settings()->setConfiguration(ConfigTest::lies(kurse), ConfigTest::version(59));
    QCOMPARE(settings()->getZusatzWaehrung(), waehrung);
    QCOMPARE(settings()->getZusatzWaehrungsKurs(), kurs);
    // With nothing stored before, a matching rate also writes the code: only the first row has
    // 1.5, and there "EUR" must have entered the store. In the other rows the code was stored by
    // the test itself.
    QCOMPARE(store()->contains(QStringLiteral("ZusatzWaehrung")), !gespeicherteWaehrung.isNull() || kurs == 1.5);
    store()->remove(QStringLiteral("ZusatzWaehrung"));
    store()->remove(QStringLiteral("ZusatzWaehrungsKurs"));
}

void TestKordoSettings::amountInAdditionalCurrency_data()
{
    QTest::addColumn<bool>("kursGespeichert");
    QTest::addColumn<double>("kurs");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<double>("ergebnis");
    // Without a stored rate the result is 0 and not the unchanged amount.
    QTest::newRow("no rate stored") << false << 0.0 << 10.0 << 0.0;
    QTest::newRow("half") << true << 0.5 << 10.0 << 5.0;
    // 19.99 * 1.0825 = 21.639175, which is 21.64 when rounded to cents.
    QTest::newRow("rounded to cents") << true << 1.0825 << 19.99 << 21.64;
    QTest::newRow("negative amount") << true << 2.0 << -3.5 << -7.0;
}

void TestKordoSettings::amountInAdditionalCurrency()
{
    QFETCH(bool, kursGespeichert);
    QFETCH(double, kurs);
    QFETCH(double, betrag);
    QFETCH(double, ergebnis);

    // A rate left over from another test would make the row without a rate fail.
    store()->remove(QStringLiteral("ZusatzWaehrungsKurs"));
    if (kursGespeichert)
        settings()->setZusatzWaehrung(QStringLiteral("USD"), kurs);
    // Compared as text in cents, so tiny differences between doubles do not matter.
    QCOMPARE(settings()->toZusatzWaehrung(Preis(betrag)).toCentString(), Preis(ergebnis).toCentString());
    store()->remove(QStringLiteral("ZusatzWaehrung"));
    store()->remove(QStringLiteral("ZusatzWaehrungsKurs"));
}

// Accent colour and configuration shortcuts ------------------------------------

void TestKordoSettings::accentColourSurvivesWithoutConfiguration()
{
    // A colour stored earlier would win over the standard colour, so the key has to go first.
    store()->remove(QStringLiteral("Farbe"));
    settings()->setClientType(1);
    // Nothing known yet: the client type's standard colour.
    QCOMPARE(settings()->getAkzentFarbe(), PelmoraConfig::Kordo::getStandardFarbe(1));
    // Asking for the colour must not store the standard one; otherwise it would later look like a
    // colour given by the server.
    QVERIFY(!store()->contains(QStringLiteral("Farbe")));

    settings()->setConfiguration(komplettConfig(), ConfigTest::version(59));
    QCOMPARE(settings()->getAkzentFarbe(), QColor(QStringLiteral("#336699")));
    // Taking over a configuration writes its colour to the store, which is what makes it survive
    // the reset() below.
    QCOMPARE(store()->getColor(QStringLiteral("Farbe")), QColor(QStringLiteral("#336699")));

    // Next start: no configuration yet, the colour the server gave is kept.
    settings()->reset();
    // The configuration is gone at this point, so the answer can only rest on the stored colour
    // and not on the standard one of client type 1.
    const QColor &farbe = settings()->getAkzentFarbe();
    QCOMPARE(farbe, QColor(QStringLiteral("#336699")));

    // The app's client type has a colour of its own in the configuration.
    settings()->setClientType(6);
    settings()->setConfiguration(komplettConfig(), ConfigTest::version(59));
    // The new configuration replaces the stored #336699: a colour in force wins over the
    // remembered one.
    QCOMPARE(settings()->getAkzentFarbe(), QColor(QStringLiteral("#aa5500")));
    store()->remove(QStringLiteral("Farbe"));
}

void TestKordoSettings::configurationShortcuts()
{
    // Before any configuration everything is empty.
    QVERIFY(settings()->getKonfigMultiplexerLieferanten().isEmpty());
    // These getters can be called before a configuration has arrived; they answer with empty
    // lists, so callers need no check of their own.
    QVERIFY(settings()->getOnlineSystemTypen().isEmpty());
    QVERIFY(settings()->getTouren(3, false).isEmpty());

    settings()->setConfiguration(komplettConfig(), ConfigTest::version(59));
    const QList<MultiplexerLieferant> lieferanten = settings()->getKonfigMultiplexerLieferanten();
    QCOMPARE(lieferanten.size(), 2);
    // The suppliers keep their ids and come in this order.
    QCOMPARE(lieferanten.at(0).id, 21);
    QCOMPARE(lieferanten.at(1).id, 22);

    QCOMPARE(settings()->getOnlineSystemTypen(), (QList<int>{7, 9}));
    QCOMPARE(settings()->getOnlineSystemFelder(7).keys(), (QList<int>{1, 3}));
    // System 9 is known but has no fields, while system 8 is unknown. Both give an empty map, so
    // the list of types has to be asked whether a system exists.
    QVERIFY(settings()->getOnlineSystemFelder(9).isEmpty());
    QVERIFY(settings()->getOnlineSystemFelder(8).isEmpty());

    const QList<WebTour> touren = settings()->getTouren(3, false);
    QCOMPARE(touren.size(), 1);
    QCOMPARE(touren.first().getId(), 8);
    // Tour 8 is found for 3 only with the flag false; with true the same id gives nothing.
    QVERIFY(settings()->getTouren(3, true).isEmpty());
    // An id that the configuration does not know gives an empty list, not an error.
    QVERIFY(settings()->getTouren(99, false).isEmpty());
}

// Export options and last choices ------------------------------------------------

void TestKordoSettings::exportOptionsPerProfile()
{
    // The directory has to exist, because a path that does not is answered with the home
    // directory.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The profile name becomes the first part of the export keys, as in "Eins/WarenkorbExportDir".
    settings()->setAktuellesProfil(QStringLiteral("Eins"));
    // With nothing stored, both kinds of export start in the home directory.
    QCOMPARE(settings()->getWarenkorbExportDir(1).absolutePath(), QDir::home().absolutePath());
    QCOMPARE(settings()->getWarenkorbExportDir(0).absolutePath(), QDir::home().absolutePath());
    QCOMPARE(settings()->getWarenkorbExportDateiName(), QString());
    settings()->setWarenkorbExportDir(1, QDir(dir.path()));
    settings()->setWarenkorbExportTyp(1);
    // The name is trimmed before it is stored; the flag beside it goes to a key of its own.
    settings()->setWarenkorbExportDatei(QStringLiteral("  bestellung.csv "), true);
    QCOMPARE(store()->getString(QStringLiteral("Eins/WarenkorbExportDir")), QDir(dir.path()).absolutePath());
    QCOMPARE(store()->getString(QStringLiteral("Eins/WarenkorbExportDateiName")), QStringLiteral("bestellung.csv"));
    QVERIFY(store()->getBool(QStringLiteral("Eins/WarenkorbExportDateiAppend")));
    QCOMPARE(settings()->getWarenkorbExportDir(1).absolutePath(), QDir(dir.path()).absolutePath());
    // Kinds other than 1 are the manual export.
    QCOMPARE(settings()->getWarenkorbExportDir(0).absolutePath(), QDir::home().absolutePath());
    // Written with kind 2 and read with kind 7: all kinds but 1 share the single key
    // "WarenkorbExportDirManuell".
    settings()->setWarenkorbExportDir(2, QDir(dir.path()));
    QCOMPARE(store()->getString(QStringLiteral("Eins/WarenkorbExportDirManuell")), QDir(dir.path()).absolutePath());
    QCOMPARE(settings()->getWarenkorbExportDir(7).absolutePath(), QDir(dir.path()).absolutePath());
    QCOMPARE(settings()->getWarenkorbExportTyp(), 1);
    QCOMPARE(settings()->getWarenkorbExportDateiName(), QStringLiteral("bestellung.csv"));
    QVERIFY(settings()->isWarenkorbExportDateiAppend());

    settings()->setAktuellesProfil(QStringLiteral("Zwei"));
    // The second profile sees the defaults, although every one of these values was set for the
    // first.
    QCOMPARE(settings()->getWarenkorbExportTyp(), 0);
    QCOMPARE(settings()->getWarenkorbExportDir(1).absolutePath(), QDir::home().absolutePath());
    QCOMPARE(settings()->getWarenkorbExportDateiName(), QString());
    QVERIFY(!settings()->isWarenkorbExportDateiAppend());
    settings()->setWerbeTabIndex(2);
    // This key carries the profile name at its end, "WerbeTabIndexZwei", and is no part of the
    // profile's group. Removing the group "Zwei" would leave it in place.
    QCOMPARE(store()->getInt(QStringLiteral("WerbeTabIndexZwei"), -1), 2);

    // A directory that has gone gives the home directory again.
    settings()->setAktuellesProfil(QStringLiteral("Eins"));
    QCOMPARE(settings()->getWerbeTabIndex(), 0);
    // Only the directory goes; its path stays in the store, so the getter has to look whether it
    // still exists.
    dir.remove();
    QCOMPARE(settings()->getWarenkorbExportDir(1).absolutePath(), QDir::home().absolutePath());
    // An empty path needs its own treatment, since QDir takes it as the current directory, which
    // does exist.
    store()->setString(QStringLiteral("Eins/WarenkorbExportDir"), QString());
    QCOMPARE(settings()->getWarenkorbExportDir(1).absolutePath(), QDir::home().absolutePath());
}

void TestKordoSettings::exportTypeReadAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typ");
    QTest::newRow("number") << "1" << 1;
    // Text that is no number reads as 0, the same as a missing value.
    QTest::newRow("not a number") << "csv" << 0;
    QTest::newRow("empty") << "" << 0;
    // No upper limit is applied: 17 is handed on as it is.
    QTest::newRow("large") << "17" << 17;
}

void TestKordoSettings::exportTypeReadAsText()
{
    QFETCH(QString, text);
    QFETCH(int, typ);
    settings()->setAktuellesProfil(QStringLiteral("Text"));
    store()->setString(QStringLiteral("Text/WarenkorbExportTyp"), text);
    // The same text is planted under two keys: the export type belongs to the profile, the search
    // type is a key without one.
    store()->setString(QStringLiteral("ArtikelSuchTyp"), text);
    QCOMPARE(settings()->getWarenkorbExportTyp(), typ);
    QCOMPARE(settings()->getArtikelSuchTyp(), typ);
    // Removing the profile's name takes the keys below it along.
    store()->remove(QStringLiteral("Text"));
    store()->remove(QStringLiteral("ArtikelSuchTyp"));
}

void TestKordoSettings::deliveryChargePerFlags_data()
{
    QTest::addColumn<bool>("a");
    QTest::addColumn<bool>("b");
    QTest::addColumn<bool>("c");
    QTest::addColumn<QString>("key");
    // The last three letters of the key are the three flags in order, T for true and F for false.
    QTest::newRow("TFF") << true << false << false << "LetzteZustellgebuehrTFF";
    QTest::newRow("FTF") << false << true << false << "LetzteZustellgebuehrFTF";
    QTest::newRow("FFT") << false << false << true << "LetzteZustellgebuehrFFT";
    QTest::newRow("TTT") << true << true << true << "LetzteZustellgebuehrTTT";
}

void TestKordoSettings::deliveryChargePerFlags()
{
    QFETCH(bool, a);
    QFETCH(bool, b);
    QFETCH(bool, c);
    QFETCH(QString, key);

    // Starts as true, so the check below holds only if the getter really clears it.
    bool vorhanden = true;
    QCOMPARE(settings()->getLetzteZustellgebuehr(a, b, c, &vorhanden), 0);
    QVERIFY(!vorhanden);
    settings()->setLetzteZustellgebuehr(a, b, c, 17);
    QCOMPARE(store()->getInt(key, -1), 17);
    // The amount and the flag have to be read together, because 0 alone can mean "nothing stored"
    // as well as a stored 0.
    QCOMPARE(settings()->getLetzteZustellgebuehr(a, b, c, &vorhanden), 17);
    QVERIFY(vorhanden);
    // Another combination is not touched.
    QCOMPARE(settings()->getLetzteZustellgebuehr(!a, b, c, &vorhanden), 0);
    // Turning the first flag round leads to another key: for TFF it is FFF, which nothing has set.
    QVERIFY(!vorhanden);
    // A stored 0 is reported as present.
    settings()->setLetzteZustellgebuehr(a, b, c, 0);
    QCOMPARE(settings()->getLetzteZustellgebuehr(a, b, c, &vorhanden), 0);
    QVERIFY(vorhanden);
    store()->remove(key);
}

void TestKordoSettings::lastChoices()
{
    // -1 means that no address was chosen yet. The first reads in this test expect that these keys
    // were not set before.
    QCOMPARE(settings()->getLetzteAdresse(false), -1);
    QCOMPARE(settings()->getLetzteAdresse(true), -1);
    settings()->setLetzteAdresse(true, 5);
    // The flag selects the key: true is the invoice address, false the delivery address. Setting
    // one leaves the other at -1, as checked next.
    QCOMPARE(store()->getInt(QStringLiteral("LetzteRechnungsAdresse")), 5);
    QCOMPARE(settings()->getLetzteAdresse(true), 5);
    QCOMPARE(settings()->getLetzteAdresse(false), -1);
    settings()->setLetzteAdresse(false, 9);
    QCOMPARE(store()->getInt(QStringLiteral("LetzteLieferAdresse")), 9);

    QCOMPARE(settings()->getLetzterDruckertyp(), 0);
    settings()->setLetzterDruckertyp(3);
    QCOMPARE(settings()->getLetzterDruckertyp(), 3);

    QVERIFY(settings()->getSplitterHeight().isEmpty());
    settings()->setSplitterHeight({300, 0, 120});
    // The 0 in the middle has to come back as an entry; dropping it would shift the heights behind
    // it.
    QCOMPARE(settings()->getSplitterHeight(), (QList<int>{300, 0, 120}));
}

void TestKordoSettings::languageAndUpdateMarker()
{
    store()->remove(QStringLiteral("Sprache"));
    // Without a stored language the system's locale applies.
    QCOMPARE(settings()->getSprache().name(), QLocale::system().name());
    settings()->setSprache(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The stored form is the locale's name with language and country, so both survive a restart.
    QCOMPARE(store()->getString(QStringLiteral("Sprache")), QStringLiteral("en_GB"));
    QCOMPARE(settings()->getSprache().language(), QLocale::English);

    settings()->setPelmoraKordoUpdate(true);
    // The fallback is the opposite of the expected value here and below, so a key that was never
    // written would fail the check.
    QVERIFY(store()->getBool(QStringLiteral("PelmoraKordoUpdate"), false));
    settings()->setPelmoraKordoUpdate(false);
    QVERIFY(!store()->getBool(QStringLiteral("PelmoraKordoUpdate"), true));
}

void TestKordoSettings::printerKinds_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    // An icon of -1 means in these rows that the kind has no icon.
    QTest::newRow("0") << 0 << "Nicht Drucken" << -1;
    QTest::newRow("1") << 1 << "Als PDF öffnen" << int(Tz::IconPdf);
    QTest::newRow("2") << 2 << "Standarddrucker" << int(Tz::IconDrucken);
    QTest::newRow("3") << 3 << Tz::appendEllipsis(QStringLiteral("Druckerauswahl")) << -1;
    // Unknown and negative kinds read as "not printing", so a stray stored number does not start a
    // print.
    QTest::newRow("unknown") << 7 << "Nicht Drucken" << -1;
    QTest::newRow("negative") << -1 << "Nicht Drucken" << -1;
}

void TestKordoSettings::printerKinds()
{
    QFETCH(int, typ);
    QFETCH(QString, text);
    QFETCH(int, icon);
    // The flag adds kind 0, not printing, in front of the three others.
    QCOMPARE(KordoSettings::getDruckertypen(false), (QList<int>{1, 2, 3}));
    QCOMPARE(KordoSettings::getDruckertypen(true), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(KordoSettings::getDruckertypText(typ), text);
    const QIcon ist = KordoSettings::getDruckertypIcon(typ);
    if (icon < 0) {
        QVERIFY(ist.isNull());
    } else {
        // Icons cannot be compared directly; equal cache keys show that both are the same shared
        // icon.
        QCOMPARE(ist.cacheKey(), Tz::getIcon(icon).cacheKey());
    }
}

void TestKordoSettings::darkerFactor_data()
{
    QTest::addColumn<int>("ebene");
    QTest::addColumn<int>("faktor");
    QTest::newRow("top level") << 0 << 100;
    QTest::newRow("first") << 1 << 115;
    // Each level adds 15 to the 100 of the top level, so level 2 gives 100 + 2 * 15 = 130. In
    // QColor::darker() a factor of 100 leaves the colour as it is.
    QTest::newRow("second") << 2 << 130;
}

void TestKordoSettings::darkerFactor()
{
    QFETCH(int, ebene);
    QFETCH(int, faktor);
    QCOMPARE(KordoSettings::getDarkerFactor(ebene), faktor);
}

// Recent lists -------------------------------------------------------------------

void TestKordoSettings::remarksKeepTwentyMostRecentFirst()
{
    store()->remove(QStringLiteral("Bemerkungen"));
    // One text more than the list holds: B1, the oldest, has to drop out.
    for (int i = 1; i <= 21; ++i)
        settings()->addBemerkung(QStringLiteral("B%1").arg(i));
    QStringList liste = settings()->getBemerkungen();
    QCOMPARE(liste.size(), 20);
    QCOMPARE(liste.first(), QStringLiteral("B21"));
    QCOMPARE(liste.at(10), QStringLiteral("B11")); // numeric key order beyond "9"
    QCOMPARE(liste.last(), QStringLiteral("B2"));
    // The position in the list is also the key in the store: 0 is the newest text and 19 the
    // oldest.
    QCOMPARE(store()->getString(QStringLiteral("Bemerkungen/0")), QStringLiteral("B21"));
    QCOMPARE(store()->getString(QStringLiteral("Bemerkungen/19")), QStringLiteral("B2"));
    // The text that dropped out must leave no key 20 behind.
    QVERIFY(!store()->contains(QStringLiteral("Bemerkungen/20")));

    settings()->addBemerkung(QStringLiteral("B5"));
    liste = settings()->getBemerkungen();
    QCOMPARE(liste.size(), 20);
    // A text already in the list moves to the front instead of being added again, so the size
    // stays at 20 and nothing drops out.
    QCOMPARE(liste.first(), QStringLiteral("B5"));
    QCOMPARE(liste.at(1), QStringLiteral("B21"));
    QCOMPARE(liste.count(QStringLiteral("B5")), 1);
    // Equal texts are compared case-sensitively.
    settings()->addBemerkung(QStringLiteral("b5"));
    // "b5" counts as a new text beside "B5", so the list grows at the front and B2 falls off its
    // end.
    QCOMPARE(settings()->getBemerkungen().mid(0, 2), (QStringList{"b5", "B5"}));

    // Text snippets are a list of their own with the same rules.
    store()->remove(QStringLiteral("Textbausteine"));
    for (int i = 1; i <= 25; ++i)
        settings()->addTextbaustein(QStringLiteral("T%1").arg(i));
    // Of 25 snippets the last 20 stay, T25 down to T6.
    QCOMPARE(settings()->getTextbausteine().size(), 20);
    QCOMPARE(settings()->getTextbausteine().first(), QStringLiteral("T25"));
    QCOMPARE(settings()->getBemerkungen().size(), 20);
    // Filling the snippets must not have moved the remarks.
    QCOMPARE(settings()->getBemerkungen().first(), QStringLiteral("b5"));
    store()->remove(QStringLiteral("Bemerkungen"));
    store()->remove(QStringLiteral("Textbausteine"));
}

void TestKordoSettings::textsAreSimplified_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("gespeichert"); // empty: nothing stored
    QTest::newRow("blanks only") << "   \t " << "";
    QTest::newRow("empty") << "" << "";
    // Blanks at the ends go, and each run of blanks, tabs or line breaks inside becomes one blank.
    QTest::newRow("inner runs") << "  bitte   bis\tMittag " << "bitte bis Mittag";
    QTest::newRow("line break") << "Tor 3\nRampe" << "Tor 3 Rampe";
}

void TestKordoSettings::textsAreSimplified()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, gespeichert);
    store()->remove(QStringLiteral("Bemerkungen"));
    store()->remove(QStringLiteral("Textbausteine"));
    settings()->addBemerkung(eingabe);
    settings()->addTextbaustein(eingabe);
    // An empty expectation means an empty list, not a list with one empty text.
    const QStringList erwartet = gespeichert.isEmpty() ? QStringList() : QStringList{gespeichert};
    QCOMPARE(settings()->getBemerkungen(), erwartet);
    QCOMPARE(settings()->getTextbausteine(), erwartet);
    // The same text again stays a single entry.
    settings()->addBemerkung(gespeichert);
    // In the blank rows an empty text is added here and again leaves nothing; in the others the
    // simplified text matches the entry that is already there.
    QCOMPARE(settings()->getBemerkungen(), erwartet);
    store()->remove(QStringLiteral("Bemerkungen"));
    store()->remove(QStringLiteral("Textbausteine"));
}

void TestKordoSettings::ordererNamesKeepFive()
{
    store()->remove(QStringLiteral("BestellerNamen"));
    for (const QString &name : QStringList{"anna", "bert", "carl", "dora", "emil", "fritz"})
        settings()->addBestellerName(name);
    // A name of blanks alone must not push a real one out of the five places.
    settings()->addBestellerName(QStringLiteral("  "));
    // Six names were added for five places, so Anna is gone. The first letter is raised on
    // storing, whatever was typed.
    QCOMPARE(settings()->getBestellerNamen(), (QStringList{"Fritz", "Emil", "Dora", "Carl", "Bert"}));
    settings()->addBestellerName(QStringLiteral("  carl "));
    // The name is trimmed and capitalised before the comparison, so "  carl " is found as "Carl"
    // and only moves to the front.
    QCOMPARE(settings()->getBestellerNamen(), (QStringList{"Carl", "Fritz", "Emil", "Dora", "Bert"}));
    settings()->addBestellerName(QStringLiteral("hans  peter"));
    // Only the first letter of the whole text is raised, and the double blank becomes one. As this
    // is a new name, Bert drops out.
    QCOMPARE(settings()->getBestellerNamen(), (QStringList{"Hans peter", "Carl", "Fritz", "Emil", "Dora"}));
    store()->remove(QStringLiteral("BestellerNamen"));
}

void TestKordoSettings::multiplexerSuppliersHaveNoLimit()
{
    store()->remove(QStringLiteral("MultiplexerLieferanten"));
    // Supplier ids start at 1; 0 and negative ones are ignored without a word.
    settings()->addMultiplexerLieferant(0);
    settings()->addMultiplexerLieferant(-3);
    QVERIFY(settings()->getMultiplexerLieferanten().isEmpty());
    // 30 is above the limits of 5 and 20 that the other recent lists have, so a limit taken over
    // from them would show.
    for (int i = 1; i <= 30; ++i)
        settings()->addMultiplexerLieferant(i);
    settings()->addMultiplexerLieferant(10);
    const QList<int> liste = settings()->getMultiplexerLieferanten();
    QCOMPARE(liste.size(), 30);
    // Supplier 10 moved to the front, so 30, the last one added, is now second and the size has
    // not changed.
    QCOMPARE(liste.first(), 10);
    QCOMPARE(liste.at(1), 30);
    QCOMPARE(liste.last(), 1);
    QCOMPARE(liste.count(10), 1);
    store()->remove(QStringLiteral("MultiplexerLieferanten"));
}

// Basket store -------------------------------------------------------------------

void TestKordoSettings::basketStoredAsJson()
{
    store()->remove(QStringLiteral("Warenkorb"));
    const Korb korb{
        {QVariant(4711), Menge(2.0)},
        {QVariant(QStringLiteral("Bitte einpacken")), Menge(1.0)},
        {QVariant(815), Menge(0.5)},
    };
    QVERIFY(settings()->setWarenkorb(QStringLiteral("autosave"), korb));
    // One compact JSON text per basket, readable in the settings file.
    QCOMPARE(store()->getString(QStringLiteral("Warenkorb/autosave")),
             QStringLiteral(R"({"menge0":"200","menge2":"50","pos0":4711,"pos1":"Bitte einpacken","pos2":815})"));

    const Korb gelesen = settings()->getWarenkorb(QStringLiteral("autosave"));
    QCOMPARE(gelesen.size(), 3);
    // The type tells an article from a text line when read back, so it has to survive and not only
    // the value.
    QCOMPARE(gelesen.at(0).first.type(), QVariant::Int);
    QCOMPARE(gelesen.at(0).first.toInt(), 4711);
    QCOMPARE(gelesen.at(0).second.toDouble(), 2.0);
    QCOMPARE(gelesen.at(0).second.getEinheit(), Menge::Stueck);
    QCOMPARE(gelesen.at(1).first.type(), QVariant::String);
    QCOMPARE(gelesen.at(1).first.toString(), QStringLiteral("Bitte einpacken"));
    QCOMPARE(gelesen.at(2).second.toDouble(), 0.5);

    // Writing again replaces the whole basket.
    QVERIFY(settings()->setWarenkorb(QStringLiteral("autosave"), korb.mid(1, 1)));
    QCOMPARE(settings()->getWarenkorb(QStringLiteral("autosave")).size(), 1);
    // An empty basket is kept as an empty object.
    QVERIFY(settings()->setWarenkorb(QStringLiteral("autosave"), Korb()));
    // The key stays although the basket has no lines, so the name is still listed.
    QVERIFY(store()->contains(QStringLiteral("Warenkorb/autosave")));
    QCOMPARE(store()->getString(QStringLiteral("Warenkorb/autosave")), QStringLiteral("{}"));

    settings()->removeWarenkorb(QStringLiteral("autosave"));
    QVERIFY(!store()->contains(QStringLiteral("Warenkorb/autosave")));
    // A removed basket reads the same as an empty one; only the store or the list of names shows
    // the difference.
    QVERIFY(settings()->getWarenkorb(QStringLiteral("autosave")).isEmpty());
}

// Lets QtTest carry baskets in data columns: with the entry type declared, QVariant can hold a
// QList of it too. It has to stand outside any class and ahead of the first use in addColumn().
Q_DECLARE_METATYPE(KordoSettings::Warenkorbeintrag)

void TestKordoSettings::basketTextAsJsonDocumentWritesIt_data()
{
    QTest::addColumn<Korb>("korb");
    QTest::newRow("empty") << Korb();

    Korb artikel;
    // The smallest and the largest int are included because a writer that turns numbers into
    // digits itself can fail on them, above all on the smallest, which has no positive
    // counterpart.
    for (const int id : {0, 1, -5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        KordoSettings::Warenkorbeintrag eintrag(id, Menge(2.0));
        // The odd ids get an article number, and -5 is one of them, since its remainder is -1 and
        // so not zero.
        eintrag.artikelnummer = id % 2 ? QStringLiteral("A-%1").arg(id) : QString();
        eintrag.hersteller = id > 0 ? QStringLiteral("Bosch") : QString();
        // The remainder is taken before qAbs(), because the absolute value of the smallest int
        // would overflow; this way it gives 48. Id 0 gets -1 and so no supplier key.
        eintrag.lieferantId = id == 0 ? -1 : qAbs(id % 100);
        artikel << eintrag;
    }
    // Quantities large and small, fractions and units, one this program
    // does not know.
    const QList<Menge> mengen{Menge(0.5, Menge::Meter), Menge(123456789.25), Menge(0.01, Menge::Liter), Menge(),
                              Menge(-3.0), Menge(7.0, static_cast<Menge::Einheit>(99)), Menge(1e-9),
                              Menge(2.0, Menge::Gramm)};
    // The ids start at 100, so each quantity can be found by its article in a failing text.
    for (int i = 0; i < mengen.size(); ++i)
        artikel << KordoSettings::Warenkorbeintrag(100 + i, mengen.at(i));
    QTest::newRow("articles, numbers, makers, suppliers and quantities") << artikel;

    Korb texte;
    for (int i = 0; i < kSchwierigeTexte.size(); ++i) {
        const QString &text = kSchwierigeTexte.at(i);
        // Each text passes through each place where free text can stand: as a text line, as
        // article number and maker, and in the fields of a hand-entered article.
        texte << KordoSettings::Warenkorbeintrag(text, Menge(1.0));
        KordoSettings::Warenkorbeintrag eintrag(i, Menge(1.0));
        eintrag.artikelnummer = text;
        // The makers run through the list from its end, so that number and maker of one line are
        // mostly different texts.
        eintrag.hersteller = kSchwierigeTexte.value(kSchwierigeTexte.size() - 1 - i);
        texte << eintrag;
        // value() gives a null text past the end of the list, so the last hand-entered article
        // also covers an empty field.
        texte << KordoSettings::Warenkorbeintrag(
            KordoSettings::handArtikelEintrag(-1 - i, text, kSchwierigeTexte.value(i + 1), text + text),
            Menge(1.5, Menge::Meter));
    }
    QTest::newRow("awkward texts") << texte;

    // What is neither an article nor a hand-entered one is kept as text.
    QTest::newRow("other values as text") << Korb{{QVariant(1.5), Menge(1.0)},
                                                  {QVariant(qlonglong(1) << 40), Menge(1.0)},
                                                  {QVariant(1e300), Menge(1.0)},
                                                  {QVariant(true), Menge(1.0)},
                                                  {QVariant(), Menge(1.0)}};

    // Numbered keys sort as text: 0, 1, 10, 100, 1000, 1001, ...
    Korb viele;
    // The four kinds of line take turns. With 1234 lines the numbers have one to four digits, so a
    // writer that emits the lines simply in number order gets the keys in the wrong order.
    for (int i = 0; i < 1234; ++i) {
        if (i % 4 == 0)
            viele << KordoSettings::Warenkorbeintrag(QStringLiteral("Text %1").arg(i), Menge(1.0));
        else if (i % 4 == 1)
            viele << KordoSettings::Warenkorbeintrag(
                KordoSettings::handArtikelEintrag(-i, QStringLiteral("H-%1").arg(i), QStringLiteral("Teil"), QString()),
                Menge(double(i), Menge::Liter));
        else
            viele << KordoSettings::Warenkorbeintrag(i, Menge(double(i % 7 + 1)));
        // The last line may be a text or a hand-entered article; those keep an empty number and
        // supplier -1. The remainder 3 gives suppliers 0 to 4, so the valid id 0 is covered too.
        viele.last().artikelnummer = i % 4 == 2 ? QStringLiteral("N%1").arg(i) : QString();
        viele.last().lieferantId = i % 4 == 3 ? i % 5 : -1;
    }
    QTest::newRow("1234 lines of every kind") << viele;
}

// A basket's text, stored and in the crash copy, is what QJsonDocument makes
// of the basket's object, byte for byte.
void TestKordoSettings::basketTextAsJsonDocumentWritesIt()
{
    QFETCH(Korb, korb);
    QVERIFY(settings()->setWarenkorb(QStringLiteral("text"), korb));
    // Compared as whole text and not as parsed objects, so key order, escapes and spacing count as
    // well.
    QCOMPARE(store()->getString(QStringLiteral("Warenkorb/text")), alsJsonDokument(korb));

    KordoSettings::WarenkorbBesitzer besitzer;
    // Quotes, backslashes and a lone surrogate half in the profile name, because the owner's name
    // needs the same escaping as the lines.
    besitzer.profil = kSchwierigeTexte.at(2) + kSchwierigeTexte.at(7);
    besitzer.kunde = -4713;
    // Three cases: no list, which leaves the key out, a list with an empty entry, which has to
    // stay, and the awkward texts.
    for (const QStringList &versand : {QStringList(), QStringList{QStringLiteral("1f0c"), QString()}, kSchwierigeTexte}) {
        for (const QString &name : kSchwierigeTexte) {
            // The result holds one text per basket, and the outer list of the last argument runs
            // parallel to the baskets.
            const QStringList texte = KordoSettings::getWarenkorbSicherungTexte({qMakePair(name, korb)}, besitzer, {versand});
            QCOMPARE(texte.size(), 1);
            // The first awkward text is null, and alsJsonDokument() takes a null name as "no
            // head". It is replaced by an empty one, because the crash copy writes its head even
            // then.
            QCOMPARE(texte.first(), alsJsonDokument(korb, name.isNull() ? QStringLiteral("") : name, besitzer, versand));
        }
    }
    settings()->removeWarenkorb(QStringLiteral("text"));
}

using KorbListe = QList<QPair<QString, QList<int>>>;

// Each stored basket knows the profile and customer it was stored for, also
// through a crash copy; a basket of an older client has no owner.
void TestKordoSettings::basketOwner()
{
    store()->remove(QStringLiteral("Warenkorb"));
    // Taken before anything is stored: this is the owner a basket gets when none is passed.
    const KordoSettings::WarenkorbBesitzer aktuell = settings()->getAktuellerBesitzer();
    QVERIFY(settings()->setWarenkorb(QStringLiteral("Eigen"), Korb{{QVariant(1), Menge(1.0)}}));
    KordoSettings::WarenkorbBesitzer nord;
    nord.profil = QStringLiteral("Nord");
    nord.kunde = 4713;
    // The fourth argument names the owner; the third would receive an error text and is not wanted
    // here.
    QVERIFY(settings()->setWarenkorb(QStringLiteral("Fremd"), Korb{{QVariant(2), Menge(1.0)}}, nullptr, &nord));
    QCOMPARE(settings()->getWarenkorbBesitzer(QStringLiteral("Eigen")).profil, aktuell.profil);
    QCOMPARE(settings()->getWarenkorbBesitzer(QStringLiteral("Eigen")).kunde, aktuell.kunde);
    QCOMPARE(settings()->getWarenkorbBesitzer(QStringLiteral("Fremd")).profil, QStringLiteral("Nord"));
    // The owner stored with the basket is returned, not the one current at the time of asking.
    QCOMPARE(settings()->getWarenkorbBesitzer(QStringLiteral("Fremd")).kunde, 4713);

    // Written without an owner, so the copy belongs to the current one, and taking it over must
    // not lose that.
    settings()->setWarenkorbSicherung({qMakePair(QStringLiteral("Kopie"), Korb{{QVariant(3), Menge(1.0)}})});
    QCOMPARE(settings()->uebernimmWarenkorbSicherung(), QStringList{"Kopie"});
    QCOMPARE(settings()->getWarenkorbBesitzer(QStringLiteral("Kopie")).kunde, aktuell.kunde);
    // A copy written for the session's customer keeps it, whichever profile
    // is current when it is written.
    settings()->setWarenkorbSicherung({qMakePair(QStringLiteral("Nord"), Korb{{QVariant(4), Menge(1.0)}})}, &nord);
    QCOMPARE(settings()->uebernimmWarenkorbSicherung(), QStringList{"Nord"});
    QCOMPARE(settings()->getWarenkorbBesitzer(QStringLiteral("Nord")).profil, QStringLiteral("Nord"));
    QCOMPARE(settings()->getWarenkorbBesitzer(QStringLiteral("Nord")).kunde, 4713);

    settings()->removeWarenkorb(QStringLiteral("Fremd"));
    // The owner goes with its basket; a new basket under the same name must not inherit it.
    QVERIFY(!settings()->getWarenkorbBesitzer(QStringLiteral("Fremd")).isBekannt());
    // Written straight to the store to get a basket without an owner. Its lines still have to be
    // readable, only the owner is unknown.
    store()->setString(QStringLiteral("Warenkorb/Alt"), QStringLiteral("{\"pos0\":3,\"menge0\":\"100\"}"));
    QVERIFY(!settings()->getWarenkorbBesitzer(QStringLiteral("Alt")).isBekannt());
    QCOMPARE(settings()->getWarenkorb(QStringLiteral("Alt")).size(), 1);
}

void TestKordoSettings::crashCopyBecomesStoredBaskets_data()
{
    QTest::addColumn<QStringList>("gespeichert"); // stored before, article 9 twice each
    QTest::addColumn<KorbListe>("kopie");         // the open baskets: name and article ids
    QTest::addColumn<KorbListe>("danach");        // the baskets taken over: name and article ids

    // Both names are free, so the baskets keep their names and their order.
    QTest::newRow("two open baskets") << QStringList() << KorbListe{{"Warenkorb", {1, 2}}, {"Lager", {3}}}
                                      << KorbListe{{"Warenkorb", {1, 2}}, {"Lager", {3}}};
    // The stored basket holds article 9 and the copy article 4, so both are kept and the copy gets
    // a number behind its name.
    QTest::newRow("name of a stored basket") << QStringList{"Warenkorb"} << KorbListe{{"Warenkorb", {4}}}
                                             << KorbListe{{"Warenkorb (2)", {4}}};
    // Written while the stored basket was being loaded, the copy holds the
    // same lines: taken again, they would be ordered twice.
    QTest::newRow("copy of a basket still stored") << QStringList{"Warenkorb"} << KorbListe{{"Warenkorb", {9}}}
                                                   << KorbListe{};
    // A slash would open a sub-group in the store, so the basket is saved under the default name
    // instead of being lost.
    QTest::newRow("name no key can hold") << QStringList() << KorbListe{{"Lager/Ost", {5}}}
                                          << KorbListe{{"Warenkorb", {5}}};
    QTest::newRow("empty basket left out") << QStringList() << KorbListe{{"Leer", {}}, {"Voll", {6}}}
                                           << KorbListe{{"Voll", {6}}};
}

// The copy of the open baskets that a crashed client left behind becomes
// stored baskets, without touching those the user stored, and goes.
void TestKordoSettings::crashCopyBecomesStoredBaskets()
{
    QFETCH(QStringList, gespeichert);
    QFETCH(KorbListe, kopie);
    QFETCH(KorbListe, danach);
    store()->remove(QStringLiteral("Warenkorb"));
    for (const QString &name : gespeichert)
        QVERIFY(settings()->setWarenkorb(name, Korb{{QVariant(9), Menge(2.0)}}));
    QList<QPair<QString, Korb>> koerbe;
    for (const auto &korb : kopie) {
        Korb eintraege;
        // The quantity is the same 2.0 as in the stored baskets. Only so do the lines match in the
        // row where the copy must be recognised as already stored.
        for (const int id : korb.second)
            eintraege << KordoSettings::Warenkorbeintrag(id, Menge(2.0));
        koerbe << qMakePair(korb.first, eintraege);
    }
    settings()->setWarenkorbSicherung(koerbe);
    // A copy exists as soon as there is an open basket, even if one of them is empty; writing it
    // does not depend on the contents.
    QVERIFY(settings()->hasWarenkorbSicherung() == !kopie.isEmpty());
    // The stored baskets are not touched by the copy.
    QCOMPARE(settings()->getWarenkorbNamen().size(), gespeichert.size());

    QStringList namen;
    for (const auto &korb : danach)
        namen << korb.first;
    // The names returned are those really used, so a caller learns of "Warenkorb (2)" and gets an
    // empty list when nothing was taken over.
    QCOMPARE(settings()->uebernimmWarenkorbSicherung(), namen);
    // The copy goes in each case, also when nothing was taken over; otherwise the next start would
    // offer the same lines again.
    QVERIFY(!settings()->hasWarenkorbSicherung());
    for (const auto &korb : danach) {
        QList<int> ids;
        for (const KordoSettings::Warenkorbeintrag &eintrag : settings()->getWarenkorb(korb.first))
            ids << eintrag.first.toInt();
        QCOMPARE(ids, korb.second);
    }
    // The user's own basket has to hold article 9 still, whether the copy had the same name or
    // not.
    for (const QString &name : gespeichert)
        QCOMPARE(settings()->getWarenkorb(name).first().first.toInt(), 9);
    store()->remove(QStringLiteral("Warenkorb"));
}

void TestKordoSettings::basketReadBack_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariantList>("artikel");
    QTest::addColumn<QList<double>>("mengen");
    QTest::addColumn<QList<int>>("einheiten");

    QTest::newRow("gap ends the list") << QByteArray(R"({"pos0":1,"menge0":"100","pos2":3,"menge2":"100"})")
                                       << QVariantList{1} << QList<double>{1.0} << QList<int>{0};
    // The text counts hundredths: "250" is 2.5.
    QTest::newRow("cents") << QByteArray(R"({"pos0":1,"menge0":"250"})") << QVariantList{1} << QList<double>{2.5}
                           << QList<int>{0};
    QTest::newRow("no quantity") << QByteArray(R"({"pos0":1})") << QVariantList{1} << QList<double>{0.0}
                                 << QList<int>{0};
    // A value that is neither number nor text still makes a line, with the article id 0, so the
    // lines after it keep their places.
    QTest::newRow("id that is no number") << QByteArray(R"({"pos0":true,"menge0":"100"})") << QVariantList{0}
                                          << QList<double>{1.0} << QList<int>{0};
    // A text line has no quantity key and reads back with quantity 0 in pieces.
    QTest::newRow("text line") << QByteArray(R"({"pos0":"Hinweis","pos1":7,"menge1":"300"})")
                               << QVariantList{QStringLiteral("Hinweis"), 7} << QList<double>{0.0, 3.0}
                               << QList<int>{0, 0};
    // The unit belongs to its own line: the second line has no "einheit1" and is back to pieces.
    QTest::newRow("unit") << QByteArray(R"({"pos0":7,"menge0":"250","einheit0":2,"pos1":8,"menge1":"100"})")
                          << QVariantList{7, 8} << QList<double>{2.5, 1.0} << QList<int>{2, 0};
    // Without a "pos0" the basket is empty, whatever follows.
    QTest::newRow("starts at one") << QByteArray(R"({"pos1":1,"menge1":"100"})") << QVariantList{}
                                   << QList<double>{} << QList<int>{};
    // "pos01" must not be taken for "pos1", nor "menge001" for "menge1"; else a wrong article or
    // quantity would get into the basket.
    QTest::newRow("numbers with leading zeros are no entries")
        << QByteArray(R"({"pos0":1,"menge0":"100","pos01":2,"menge01":"200","pos1":3,"menge1":"300","menge001":"1"})")
        << QVariantList{1, 3} << QList<double>{1.0, 3.0} << QList<int>{0, 0};
    // The head of a crash copy, a maker and keys without a number stand among the lines and must
    // not add any.
    QTest::newRow("other keys beside the entries")
        << QByteArray(R"({"name":"Nord","versand":["a"],"pos0":5,"menge0":"100","hersteller0":"Bosch","pos":9,"menge":"7"})")
        << QVariantList{5} << QList<double>{1.0} << QList<int>{0};
    // Twelve entries: "pos10" sorts before "pos2" among the keys.
    QByteArray zwoelf = "{";
    QVariantList zwoelfIds;
    QList<double> zwoelfMengen;
    QList<int> zwoelfEinheiten;
    // Written from 11 down to 0, so neither the order in the text nor the sorted order of the keys
    // gives the right result. Quantity i is 100 * (i + 1) hundredths, which reads back as i + 1.
    for (int i = 11; i >= 0; --i) {
        zwoelf += "\"pos" + QByteArray::number(i) + "\":" + QByteArray::number(100 + i) + ",\"menge" + QByteArray::number(i)
                  + "\":\"" + QByteArray::number(100 * (i + 1)) + "\"" + (i > 0 ? "," : "}");
    }
    for (int i = 0; i < 12; ++i) {
        zwoelfIds << 100 + i;
        zwoelfMengen << double(i + 1);
        zwoelfEinheiten << 0;
    }
    QTest::newRow("entries in the order of their numbers") << zwoelf << zwoelfIds << zwoelfMengen << zwoelfEinheiten;
    QTest::newRow("not an object") << QByteArray(R"([1,2])") << QVariantList{} << QList<double>{} << QList<int>{};
    // Broken text gives an empty basket instead of an error.
    QTest::newRow("broken") << QByteArray("{pos0") << QVariantList{} << QList<double>{} << QList<int>{};
}

void TestKordoSettings::basketReadBack()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariantList, artikel);
    QFETCH(QList<double>, mengen);
    QFETCH(QList<int>, einheiten);
    // The compact text of this version, and the Base64 form that earlier
    // versions stored through the generic JSON values.
    for (const bool base64 : {false, true}) {
        // Both forms go under the same key, so the reader has to recognise by itself which one it
        // finds.
        if (base64)
            store()->setJson(QStringLiteral("Warenkorb/test"), QJsonDocument::fromJson(json));
        else
            store()->setString(QStringLiteral("Warenkorb/test"), QString::fromUtf8(json));
        const Korb korb = settings()->getWarenkorb(QStringLiteral("test"));
        // The sizes are compared first, as the loop below indexes the expected lists with the
        // basket's positions.
        QCOMPARE(korb.size(), artikel.size());
        for (int i = 0; i < korb.size(); ++i) {
            // Compares the QVariants themselves, so a text line must come back as text and an
            // article as a number.
            QCOMPARE(korb.at(i).first, artikel.at(i));
            QCOMPARE(korb.at(i).second.toDouble(), mengen.at(i));
            QCOMPARE(int(korb.at(i).second.getEinheit()), einheiten.at(i));
        }
    }
    store()->remove(QStringLiteral("Warenkorb"));
}

void TestKordoSettings::basketNamesAndCount()
{
    store()->remove(QStringLiteral("Warenkorb"));
    QVERIFY(settings()->getWarenkorb(QString()).isEmpty());
    QVERIFY(settings()->getWarenkorb(QStringLiteral("fehlt")).isEmpty());
    QCOMPARE(settings()->getWarenkorbEintraegeAnzahl(), 0);
    // An empty name has no key of its own below the group, so the basket is refused and no name
    // appears.
    QVERIFY(!settings()->setWarenkorb(QString(), {{QVariant(1), Menge(1.0)}}));
    QVERIFY(settings()->getWarenkorbNamen().isEmpty());

    // A quantity in metres reads back in metres.
    const Korb drei{{QVariant(1), Menge(1.5, Menge::Meter)},
                    {QVariant(2), Menge(1.0)},
                    {QVariant(QStringLiteral("t")), Menge()}};
    QVERIFY(settings()->setWarenkorb(QStringLiteral("a"), drei));
    QVERIFY(settings()->setWarenkorb(QStringLiteral("b"), drei.mid(0, 2)));
    QVERIFY(settings()->setWarenkorb(QStringLiteral("leer"), {}));
    QStringList namen = settings()->getWarenkorbNamen();
    // Sorted before comparing, so the test does not depend on the order in which the names are
    // listed.
    namen.sort();
    QCOMPARE(namen, (QStringList{"a", "b", "leer"}));
    // 3 + 2 + 0 lines: text lines count as entries, and an empty basket adds nothing.
    QCOMPARE(settings()->getWarenkorbEintraegeAnzahl(), 5);
    const Menge meter = settings()->getWarenkorb(QStringLiteral("a")).first().second;
    QCOMPARE(meter.toDouble(), 1.5);
    QCOMPARE(meter.getEinheit(), Menge::Meter);

    settings()->removeWarenkorb(QStringLiteral("a"));
    QCOMPARE(settings()->getWarenkorbEintraegeAnzahl(), 2);
    // Removing a basket that does not exist changes nothing.
    settings()->removeWarenkorb(QStringLiteral("fehlt"));
    QCOMPARE(settings()->getWarenkorbNamen().size(), 2);
    store()->remove(QStringLiteral("Warenkorb"));
}

void TestKordoSettings::basketNameOutsideGroupRefused_data()
{
    QTest::addColumn<QString>("name");
    // Taken as a path, this name would leave the basket group and reach the profiles.
    QTest::newRow("parent path") << "../Profile";
    QTest::newRow("sub path") << "a/b";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("blanks") << "  ";
}

void TestKordoSettings::basketNameOutsideGroupRefused()
{
    QFETCH(QString, name);
    store()->remove(QStringLiteral("Warenkorb"));
    // All keys are noted before the attempt, so a stray write anywhere in the store shows, not
    // only one below the basket group.
    const QStringList vorher = store()->allKeys();
    QString fehler;
    QVERIFY(!settings()->setWarenkorb(name, {{QVariant(1), Menge(1.0)}}, &fehler));
    // The refusal comes with a text for the user, where the caller has passed a place for it.
    QVERIFY(!fehler.isEmpty());
    QCOMPARE(store()->allKeys(), vorher);
    QVERIFY(settings()->getWarenkorbNamen().isEmpty());
    QVERIFY(settings()->getWarenkorb(name).isEmpty());

    // Removing such a name leaves other keys alone.
    store()->setString(QStringLiteral("Warenkorb/a/b"), QStringLiteral("x"));
    // The name would match the key planted just before, yet removal has to apply the same rule as
    // storing and leave it.
    settings()->removeWarenkorb(QStringLiteral("a/b"));
    QVERIFY(store()->contains(QStringLiteral("Warenkorb/a/b")));
    store()->remove(QStringLiteral("Warenkorb"));
}

// Favicons -----------------------------------------------------------------------

void TestKordoSettings::faviconKeys()
{
    const QUrl url(QStringLiteral("https://www.example.org/"));
    const QString key = KordoSettings::getFaviconKey(url, 16);
    // The key is the MD5 sum of the address in upper-case hex, followed by the size. Hashing also
    // keeps the slashes of the address out of the key, where they would open groups.
    QCOMPARE(key, QStringLiteral("Favicon/")
                      + QString::fromLatin1(QCryptographicHash::hash("https://www.example.org/", QCryptographicHash::Md5)
                                                .toHex()
                                                .toUpper())
                      + QStringLiteral("_16"));
    // Size and address both take part in the key, so the same icon in two sizes uses two entries.
    QVERIFY(key != KordoSettings::getFaviconKey(url, 32));
    QVERIFY(key != KordoSettings::getFaviconKey(QUrl(QStringLiteral("https://www.example.com/")), 16));
}

void TestKordoSettings::faviconCacheOnly()
{
    settings()->clearFavicons();
    const QUrl url = m_server.url(QStringLiteral("/nur-cache.png"));
    // The server has an icon ready, so a request count of 0 shows that nobody asked, not that the
    // icon was missing.
    m_server.setReply(QStringLiteral("/nur-cache.png"), TestHttpServer::Reply::ok(png(Qt::blue, 8), "image/png"));
    QVERIFY(!settings()->hasFavicon(url, 16));
    // The last argument limits the lookup to what is already known; the answer is then a plain
    // square of the asked size.
    const TzImage platzhalter = settings()->getFavicon(url, 16, true);
    QCOMPARE(platzhalter.size(), QSize(16, 16));
    QCOMPARE(QImage(platzhalter), Tz::getFarbBild(16, 16));
    QVERIFY(!settings()->hasFavicon(url, 16));
    QCOMPARE(m_server.requestCount(), 0);

    // A stored icon is answered from the store.
    store()->setImage(KordoSettings::getFaviconKey(url, 16), TzImage(QImage::fromData(png(Qt::red, 16))));
    QVERIFY(settings()->hasFavicon(url, 16));
    QCOMPARE(settings()->getFavicon(url, 16, true).pixelColor(3, 3), QColor(Qt::red));
    // With fetching allowed, a stored icon still comes first; the red one is returned, not the
    // server's blue one.
    QCOMPARE(settings()->getFavicon(url, 16, false).pixelColor(3, 3), QColor(Qt::red));
    QCOMPARE(m_server.requestCount(), 0);
    settings()->clearFavicons();
    // An icon that was only read from the store is not held in memory, so clearing the store is
    // enough to forget it. A fetched one behaves differently, as the next test shows.
    QVERIFY(!settings()->hasFavicon(url, 16));

    // An invalid address is never looked up.
    QCOMPARE(settings()->getFavicon(QUrl(QStringLiteral("http://[")), 12, false).size(), QSize(12, 12));
}

void TestKordoSettings::faviconFetchedOnceAndStored()
{
    settings()->clearFavicons();
    // The picture is larger than the size asked for, to see the scaling. The path is used by this
    // test alone, because fetched icons stay in memory beyond clearFavicons().
    m_server.setReply(QStringLiteral("/icon.png"), TestHttpServer::Reply::ok(png(Qt::green, 32), "image/png"));
    const QUrl url = m_server.url(QStringLiteral("/icon.png"));

    const TzImage bild = settings()->getFavicon(url, 16, false);
    QCOMPARE(bild.size(), QSize(16, 16)); // scaled to the asked size
    QCOMPARE(bild.pixelColor(8, 8), QColor(Qt::green));
    QCOMPARE(m_server.requestCount(QStringLiteral("/icon.png")), 1);
    QVERIFY(store()->contains(KordoSettings::getFaviconKey(url, 16)));

    // The second call is answered from memory, also after the store was cleared.
    settings()->clearFavicons();
    QVERIFY(settings()->hasFavicon(url, 16));
    QCOMPARE(settings()->getFavicon(url, 16, false).pixelColor(8, 8), QColor(Qt::green));
    QCOMPARE(m_server.requestCount(QStringLiteral("/icon.png")), 1);

    // Another size is another icon.
    QCOMPARE(settings()->getFavicon(url, 24, false).size(), QSize(24, 24));
    // The 16 pixel icon in memory is not rescaled; the new size leads to a second request.
    QCOMPARE(m_server.requestCount(QStringLiteral("/icon.png")), 2);
    settings()->clearFavicons();
}

void TestKordoSettings::faviconOfSiteFoundOnPage()
{
    settings()->clearFavicons();
    m_server.setReply(QStringLiteral("/"),
                      TestHttpServer::Reply::ok("<html><head><link rel=\"icon\" href=\"/site.png\"></head></html>",
                                                "text/html"));
    m_server.setReply(QStringLiteral("/site.png"), TestHttpServer::Reply::ok(png(Qt::yellow, 16), "image/png"));
    QUrl url = m_server.url();
    // An address without a path stands for the whole site: the icon is then looked for through the
    // page's link and not read from the address itself.
    url.setPath(QString());
    QVERIFY(url.path().isEmpty());

    const TzImage bild = settings()->getFavicon(url, 16, false);
    QCOMPARE(bild.pixelColor(4, 4), QColor(Qt::yellow));
    // The relative "/site.png" of the link was resolved against the server's address and fetched
    // once.
    QCOMPARE(m_server.requestCount(QStringLiteral("/site.png")), 1);
    // The icon is filed under the address that was asked for, so the next call need not read the
    // page again.
    QVERIFY(settings()->hasFavicon(url, 16));
    settings()->clearFavicons();
}

void TestKordoSettings::faviconMissingBecomesSquare()
{
    settings()->clearFavicons();
    // The request succeeds but brings no picture, which has to be treated like a missing icon.
    m_server.setReply(QStringLiteral("/kein-bild.ico"), TestHttpServer::Reply::ok("kein Bild", "text/plain"));
    const QUrl url = m_server.url(QStringLiteral("/kein-bild.ico"));

    const TzImage bild = settings()->getFavicon(url, 20, false);
    QCOMPARE(QImage(bild), Tz::getFarbBild(20, 20));
    // The square is kept like a real icon: no second request.
    const QString key = KordoSettings::getFaviconKey(url, 20);
    // Unlike the square of a lookup without fetching, this one is stored, because the server has
    // been asked and had nothing usable.
    QVERIFY(store()->contains(key));
    QCOMPARE(store()->getImage(key).size(), QSize(20, 20));
    settings()->getFavicon(url, 20, false);
    QCOMPARE(m_server.requestCount(QStringLiteral("/kein-bild.ico")), 1);
    settings()->clearFavicons();
}

void TestKordoSettings::faviconKeysIgnoreEnteredGroup()
{
    settings()->clearFavicons();
    m_server.setReply(QStringLiteral("/gruppe.png"), TestHttpServer::Reply::ok(png(Qt::cyan, 16), "image/png"));
    const QUrl url = m_server.url(QStringLiteral("/gruppe.png"));
    const QString key = KordoSettings::getFaviconKey(url, 16);

    // The main thread has entered a group while a favicon is fetched.
    store()->beginGroup(QStringLiteral("Bemerkungen"));
    QVERIFY(!settings()->hasFavicon(url, 16));
    settings()->getFavicon(url, 16, false);
    // Read inside the group, so this looks below "Bemerkungen". The result is only noted here: a
    // failing QVERIFY returns at once and would leave the group open for the tests that follow.
    const bool imGruppenpfad = store()->contains(key);
    store()->endGroup();

    QVERIFY(!imGruppenpfad);
    // Outside the group the plain key has to be there, so the entered group had no influence on
    // where the icon was stored.
    QVERIFY(store()->contains(key));
    QVERIFY(!store()->contains(QStringLiteral("Bemerkungen/") + key));

    // Clearing inside a group clears the real favicons as well.
    store()->beginGroup(QStringLiteral("Bemerkungen"));
    settings()->clearFavicons();
    store()->endGroup();
    // Had the clearing followed the group, it would have looked below "Bemerkungen" and left the
    // icon here.
    QVERIFY(!store()->contains(key));
}

// A favicon looked up on a worker thread while the store holds values not
// yet written and the disk is full: the file stays as it was. It went
// through a QSettings handle of its own on the same file, whose making
// wrote the store's unwritten values past the store's checks, and the full
// disk cut the file short in place: the next start found the baskets, the
// crash copy and the profiles below the cut gone.
void TestKordoSettings::faviconWritesNothingPastTheStore()
{
    settings()->clearFavicons();
    const QUrl url(QStringLiteral("https://favicon.example/"));
    // A file of some size, as a client's is: the lock file beside it fits.
    store()->setString(QStringLiteral("Notizen/Vorher"), QString(2048, QLatin1Char('v')));
    // Brings the file to its full size, as its length is the limit set below and its bytes are the
    // reference.
    QVERIFY(store()->sync());
    QFile datei(store()->fileName());
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray vorher = datei.readAll();
    datei.close();
    // Not followed by sync(), so this value waits in memory while the file on disk stays as it was
    // noted.
    store()->setString(QStringLiteral("Notizen/Lang"), QString(4096, QLatin1Char('x')));
    // Starts as true, so the later check also fails if the thread never got as far as the lookup.
    bool hat = true;
    {
        // The file may not grow beyond its present size while this object lives. The block ends
        // that before the sync() below, which needs the room.
        const SchreibGrenzen::DateiGroesse grenze(vorher.size());
        QThread *thread = QThread::create([&] {
            hat = settings()->hasFavicon(url, 16);
            // Asks without fetching, so no network request is made for this address.
            settings()->getFavicon(url, 16, true);
        });
        thread->start();
        // Waits up to ten seconds. The thread has to be finished before it is deleted, and before
        // the variables it holds by reference are read.
        QVERIFY(thread->wait(10000));
        delete thread;
    }
    QVERIFY(!hat);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // Compared byte by byte, since a file cut short and written again could keep its length and
    // still differ.
    QCOMPARE(datei.readAll(), vorher);
    datei.close();
    // The store writes it once there is room.
    QVERIFY(store()->sync());
    // The waiting value was not lost through the lookup; it only had to wait.
    QCOMPARE(store()->getString(QStringLiteral("Notizen/Lang")).size(), 4096);
    store()->remove(QStringLiteral("Notizen"));
    QVERIFY(store()->sync());
}

void TestKordoSettings::faviconStoppedThreadCachesNothing()
{
    settings()->clearFavicons();
    m_server.setReply(QStringLiteral("/stopp.png"), TestHttpServer::Reply::ok(png(Qt::magenta, 16), "image/png"));
    const QUrl url = m_server.url(QStringLiteral("/stopp.png"));

    // Both flags start at the opposite of what is expected, so a thread that does nothing cannot
    // pass.
    bool hat = true;
    bool bildNull = false;
    QThread *thread = QThread::create([&] {
        // The thread asks itself to stop before the first lookup, which makes the case certain
        // instead of a matter of timing.
        QThread::currentThread()->requestInterruption();
        hat = settings()->hasFavicon(url, 16);
        bildNull = settings()->getFavicon(url, 16, false).isNull();
    });
    thread->start();
    QVERIFY(thread->wait(10000));
    delete thread;

    QVERIFY(!hat);
    // A stopped thread gets a null picture, not the square, so a caller can tell "given up" from
    // "no icon".
    QVERIFY(bildNull);
    QCOMPARE(m_server.requestCount(), 0);
    QVERIFY(!store()->contains(KordoSettings::getFaviconKey(url, 16)));
    // Asked again from the main thread: neither the store nor the memory may hold a result of the
    // lookup that was given up, or the icon would stay missing.
    QVERIFY(!settings()->hasFavicon(url, 16));
}

// CSV formats and migration -----------------------------------------------------

void TestKordoSettings::csvImportFormat()
{
    store()->remove(QStringLiteral("CSVImport"));
    // A context without a stored format gives a null document.
    QVERIFY(settings()->getCSVImportFormat(QStringLiteral("Artikelanfrage")).isNull());
    QDomDocument format;
    QVERIFY(format.setContent(QStringLiteral("<csvimport><spalte nr=\"1\"/></csvimport>")));
    settings()->setCSVImportFormat(QStringLiteral("Artikelanfrage"), format);
    // The format is stored as XML text with an indent of 1, so it can be read in the settings
    // file.
    QCOMPARE(store()->getString(QStringLiteral("CSVImport/Artikelanfrage")), format.toString(1));
    const QDomDocument gelesen = settings()->getCSVImportFormat(QStringLiteral("Artikelanfrage"));
    QCOMPARE(gelesen.documentElement().tagName(), QStringLiteral("csvimport"));
    QCOMPARE(gelesen.documentElement().firstChildElement().attribute(QStringLiteral("nr")), QStringLiteral("1"));
    // Contexts are kept apart.
    QVERIFY(settings()->getCSVImportFormat(QStringLiteral("Zielbonus")).isNull());
    store()->setString(QStringLiteral("CSVImport/Zielbonus"), QStringLiteral("<kaputt"));
    // Text that cannot be parsed reads like a missing format, so a caller has one case to handle
    // and not two.
    QVERIFY(settings()->getCSVImportFormat(QStringLiteral("Zielbonus")).isNull());
    store()->remove(QStringLiteral("CSVImport"));
}

void TestKordoSettings::migrationMovesColumnTwo_data()
{
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("neu");
    QTest::addColumn<QStringList>("vorher"); // empty: key missing
    QTest::addColumn<QStringList>("nachher");

    // Column 2 becomes column 1 in the same place: {2, 5} turns into {1, 5}.
    QTest::newRow("older than 8.7.8") << "8.7.7" << "9.0.0" << QStringList{"2", "5"} << QStringList{"1", "5"};
    // Column 1 is visible already, so both entries of 2 are dropped and the 1 keeps its place.
    QTest::newRow("one stays in place") << "8.0.0" << "9.0.0" << QStringList{"5", "1", "2", "2"}
                                        << QStringList{"5", "1"};
    QTest::newRow("no column two") << "8.0.0" << "9.0.0" << QStringList{"3", "5"} << QStringList{"3", "5"};
    // The limit itself is excluded: only settings older than 8.7.8 or, as the 8.0.0 rows show,
    // with a lower number are changed.
    QTest::newRow("8.7.8 itself") << "8.7.8" << "9.0.0" << QStringList{"2", "5"} << QStringList{"2", "5"};
    // The step runs only if the stored number is lower than the running one; with equal numbers
    // the 2 stays.
    QTest::newRow("not older than running") << "8.0.0" << "8.0.0" << QStringList{"2"} << QStringList{"2"};
    QTest::newRow("missing list stays missing") << "8.0.0" << "9.0.0" << QStringList() << QStringList();
    // The entries are compared as text, so "02" is not column 2.
    QTest::newRow("exact comparison") << "8.0.0" << "9.0.0" << QStringList{"02", "5"} << QStringList{"02", "5"};
}

void TestKordoSettings::migrationMovesColumnTwo()
{
    QFETCH(QString, alt);
    QFETCH(QString, neu);
    QFETCH(QStringList, vorher);
    QFETCH(QStringList, nachher);

    const QString key = QStringLiteral("TzTable/KordoArtikelAnfrage/visible");
    store()->remove(QStringLiteral("TzTable"));
    // Rows with an empty list leave the key out altogether, which is a different case from storing
    // an empty list.
    if (!vorher.isEmpty())
        store()->setStringList(key, vorher);
    settings()->migrate(TzVersion(alt, 0), TzVersion(neu, 0));
    QCOMPARE(store()->getStringList(key), nachher);
    // The migration must not create the key: a missing list and an empty one read the same through
    // getStringList(), so this is checked separately.
    QCOMPARE(store()->contains(key), !vorher.isEmpty());
    store()->remove(QStringLiteral("TzTable"));
}

// Needs an application object with GUI support, unlike a guiless test, because QIcon is used in
// the printer test.
QTEST_MAIN(TestKordoSettings)
#include "tst_kordosettings.moc"
