/*
 * Checks that PelmoraConfig reads its XML sections, answers lookups and writes them back, using Qt
 * Test slots that feed in small XML snippets or the config_komplett.xml fixture. Most tests take
 * the same path: lies() or the constructor builds a configuration, the getters are compared with
 * expected values, then schreibe() or toXml() writes it for one ClientType and the resulting
 * elements are inspected or read again. Slots ending in _data supply the rows for the slot of the
 * same name. The configuration objects are local to each test, but the settings store is shared by
 * the whole run: initTestCase() has to register the settings object first, and a test that changes
 * the store has to put it back.
 */
#include "configtesthelfer.h"

#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/webadresse.h"
#include "utils/tzenums.h"
#include "utils/tzsettings.h"

#include <QtTest>

using namespace ConfigTest;

namespace {

// The client's settings object in small, so that the configuration finds the
// program's settings store.
class TestSettings : public PelmoraClientSettings
{
public:
    TzSettings::Product getProdukt() const override { return TzSettings::PelmoraKordo; }
    // Does nothing, so a change of version leaves the stored settings as they are during the
    // tests.
    void migrate(const TzVersion &, const TzVersion &) override {}
};

} // namespace

// The server configuration as a whole: its defaults, the root element, the
// general sections and the server-side sections, the accessors and lookups,
// the section order and client-type gating of the writer, and one complete
// configuration read, written and read again for every kind of peer.
class TestPelmoraConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void defaults();
    void standardApiKeyAusSettings();
    void root_data();
    void root();

    void filialen_data();
    void filialen();
    void filialenWriter();
    void kunde_data();
    void kunde();
    void zustellGebuehren();
    void zustellGebuehrenImMultiplexer();
    void zustellGebuehrLookups();
    void touren();
    void kurse_data();
    void kurse();
    void verhalten_data();
    void verhalten();
    void kesvanApp();
    void ssl();
    void tecComServer();

    void dienste_data();
    void dienste();
    void diensteWriter();

    void einlagerungsGebuehr();
    void sectionOrder_data();
    void sectionOrder();
    void roundTrip_data();
    void roundTrip();
    void komplett();
    void mergeAndCopy();
};

// Qt Test calls this once before the first test and runs none of the others if it fails, so a
// settings object that cannot be registered stops the run here instead of producing misleading
// failures later.
void TestPelmoraConfig::initTestCase()
{
    setupLocale();
    // Static, because the address handed to instance() must stay valid after this function
    // returns; the later tests still go through the settings.
    static TestSettings settings;
    QCOMPARE(PelmoraClientSettings::instance(&settings), &settings);
}

// What the client settings hold before the first login: every documented
// default of an empty configuration.
void TestPelmoraConfig::defaults()
{
    const PelmoraConfig config;
    QVERIFY(!config.isGueltig());

    const PelmoraConfig::Verhalten &v = config.getVerhalten();
    QCOMPARE(v.getBestandAnzeige(), int(PelmoraConfig::BestandNurBeiMangel));
    QCOMPARE(v.getSteuerberechnung(), int(PelmoraConfig::SteuerberechnungNetto));
    // isValid() and isNull() are both true for the default rebate, so neither can be used as the
    // opposite of the other. The same pairing holds for the prices in the daemon and router
    // records below.
    QVERIFY(v.getZusatzRabatt().isValid());
    QVERIFY(v.getZusatzRabatt().isNull());
    QVERIFY(v.isArtikelRueckgabenErlaubt());
    QVERIFY(v.isPfandteilRueckgabenErlaubt());
    QVERIFY(v.isAuftragMitInkonsistenzenSperren());
    QVERIFY(!v.isPfandUmweltbeitragRabattierbar());
    QVERIFY(!v.isBestellungenGesperrteArtikelAnnehmen());
    QVERIFY(!v.isBestellungenUngueltigeZustellGebuehrenAnnehmen());
    QCOMPARE(v.getTourAuswahl(), int(PelmoraConfig::TourAuswahlMitZustellGebuehr));

    const PelmoraConfig::Daemon &d = config.getDaemon();
    // These are the values of an object that has read nothing. They are not the values of an empty
    // daemon element: that one turns both checks off and sets the two day limits below to 0, as
    // dienste() shows.
    QVERIFY(d.einspeisercheck);
    QVERIFY(d.herstellercheck);
    QCOMPARE(d.verhaltenUnbekannterArtikel, 0);
    QVERIFY(d.nachnahmegebuehrEk.isValid() && d.nachnahmegebuehrEk.isNull());
    QVERIFY(d.nachnahmegebuehrVk.isValid() && d.nachnahmegebuehrVk.isNull());
    QCOMPARE(d.artikelPreisupdateLimitTage, -1);
    QCOMPARE(d.artikelKalkulationsLimitAnzahl, 200);
    QCOMPARE(d.maxangebotstage, 14);
    QCOMPARE(d.maxauftragsanfragentage, 100);
    QVERIFY(!d.gesperrteLieferscheineAusliefern);

    const PelmoraConfig::Router &r = config.getRouter();
    QCOMPARE(r.anfrageweiterleitungExternlagersortierung, 0);
    QVERIFY(!r.bestellungenIntervall);
    QVERIFY(!r.bestellungenIntervallLokalerLagerbestandRelevant);
    QVERIFY(!r.bestellungenOhneBenutzer);
    // Both ends of an interval start at midnight, so equal ends are the normal state of an unset
    // interval and bestellungenIntervall has to be asked first.
    QVERIFY(r.bestellungenIntervallVon.isMitternacht());
    QVERIFY(r.bestellungenIntervallBis.isMitternacht());
    QVERIFY(r.bestellungenIntervallLokalerLagerbestandRelevantVon.isMitternacht());
    QVERIFY(r.bestellungenIntervallLokalerLagerbestandRelevantBis.isMitternacht());
    // The one router switch that starts out true. It also stays true when a router element is
    // present without the attribute.
    QVERIFY(r.bestellungenDeaktivierteLieferantenAlsAuftragsbemerkung);
    QVERIFY(r.bestellungenMaximalerKundenAuftragswarenwert.isValid());
    QVERIFY(r.bestellungenMaximalerKundenAuftragswarenwert.isNull());

    const PelmoraConfig::Kordo &k = config.getKordo();
    QVERIFY(!k.isBestellungEnabled());
    QCOMPARE(k.getRechnungenAnzeige(), int(PelmoraConfig::Kordo::RechnungenNichtAnzeigen));
    QVERIFY(!k.showRechnungen());
    QVERIFY(k.showVerkaufspreis());
    QVERIFY(k.showRabatt());
    QVERIFY(k.showKontakt());
    QVERIFY(!k.isReklamationenEnabled());
    // Unlike the other texts of this section, this one has a default that is not empty. The
    // comparison is exact, including the line break, so any rewording must be made here too.
    QCOMPARE(k.getReklamationenHinweis(),
             QStringLiteral("Eine Kopie des Fahrzeugscheins muss jeder Reklamation beigefügt werden.\n"
                            "Einbaukosten können nur bei Vorlage der Einbaurechnungen erstattet werden."));
    QVERIFY(!k.forceZustellgebuehrAuswahl());
    QVERIFY(!k.forceTourAuswahl());
    QVERIFY(!k.showTecDocKatalog());
    QVERIFY(k.getMotd().isEmpty());
    QVERIFY(k.getBestellHinweis().isEmpty());
    QVERIFY(k.getKontaktFirma().isEmpty());
    QVERIFY(k.getWerbeTextNamen(false).isEmpty());
    QCOMPARE(k.getWerbeUrlAnzahl(), 0);
    QVERIFY(!k.hasKommissionen());
    QVERIFY(k.getTecDocEinspeiserIDs().isEmpty());
    QVERIFY(k.getFahrzeugSuchen().isEmpty());
    QVERIFY(k.getMultiplexerLieferanten().isEmpty());
    QVERIFY(k.getOnlineSysteme().isEmpty());
    QVERIFY(!k.isMultiplexer());
    QVERIFY(k.getLogo(ClientKordo).isNull());

    // With no credentials in the configuration the built-in pair is returned. The key half also
    // depends on the settings store, so this comparison holds only while the store has no
    // TecDocApiKey entry.
    const TecDocZugangsdaten zugang = config.getTecDocZugangsdaten();
    QCOMPARE(zugang.providerId, QStringLiteral("142"));
    QCOMPARE(zugang.apiKey, QStringLiteral("Qm6eWc0FuJ0hDn6QkI4fPv5SzK3cFn9SaQ0eDd4FbE3zUq8KvF6p"));
    QCOMPARE(config.getTecDoc().getFahrzeugTyp(), 0);
    QVERIFY(config.getTecDoc().isUseCache());
    QVERIFY(!config.getTecDoc().isDebugOutput());
    QVERIFY(!config.getTecDoc().isPelmoraBeschreibung());

    QVERIFY(!config.isSslEnabled());
    QVERIFY(config.getSslKey().isEmpty());
    QVERIFY(!config.isKistenkommissionierung());
    QVERIFY(config.getFilialen(false).isEmpty());
    QCOMPARE(config.getStandardFiliale(), 0);
    QVERIFY(config.getTouren().isEmpty());
    QCOMPARE(config.getZustellGebuehrAnzahl(), 0);
    QVERIFY(config.getKurse().isEmpty());
    QVERIFY(config.getKurseDatum().isNull());
    QVERIFY(config.getLieferAdressen().isEmpty());
    QVERIFY(config.getTecComServer().username.isEmpty());
    QVERIFY(config.getTecComServer().versandarten.isEmpty());
    QVERIFY(!config.getDrittanbieter().sammelkundenAuftragOhneAdresseErlauben);
    QVERIFY(!config.getEinlagerungsGebuehr().hasStaffel());
    // Key 1 is reported although no shop section was read, so a caller that loops over the keys
    // gets one pass even with an empty configuration.
    QCOMPARE(config.getShopKeys(), QList<int>{1});
}

// The built-in TecDoc key is only the default of a setting; a key kept in
// the settings store is used instead, and removing it brings the built-in
// one back.
void TestPelmoraConfig::standardApiKeyAusSettings()
{
    const QString eingebaut = QStringLiteral("Qm6eWc0FuJ0hDn6QkI4fPv5SzK3cFn9SaQ0eDd4FbE3zUq8KvF6p");
    QVERIFY(PelmoraConfig::TecDoc::setStandardApiKey(QStringLiteral("eigener-schluessel")));
    // Reads the raw entry from the store, past the accessor, to see the form in which the key was
    // put there.
    const QString gespeichert = TzSettings::instance()->getString(QStringLiteral("TecDocApiKey"));
    QVERIFY(!gespeichert.isEmpty());
    QVERIFY2(!gespeichert.contains(QStringLiteral("eigener")), "the key is kept scrambled");
    // A new object is built for each comparison, so the result does not depend on whether an
    // existing configuration would notice a change in the store.
    QCOMPARE(PelmoraConfig().getTecDocZugangsdaten().apiKey, QStringLiteral("eigener-schluessel"));

    // An empty key means removal: the entry must be gone afterwards, not kept with an empty value.
    QVERIFY(PelmoraConfig::TecDoc::setStandardApiKey(QString()));
    QVERIFY(!TzSettings::instance()->contains(QStringLiteral("TecDocApiKey")));
    QCOMPARE(PelmoraConfig().getTecDocZugangsdaten().apiKey, eingebaut);

    // An unreadable stored value does not leave the client without a key.
    TzSettings::instance()->setString(QStringLiteral("TecDocApiKey"), QStringLiteral("kaputt"));
    QCOMPARE(PelmoraConfig().getTecDocZugangsdaten().apiKey, eingebaut);
    // The store outlives this test, so the entry has to go; left in place it would be consulted by
    // the configurations of the tests that follow.
    TzSettings::instance()->remove(QStringLiteral("TecDocApiKey"));
}

void TestPelmoraConfig::root_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("config") << "<config/>" << true;
    // The rejected roots carry a behaviour section that differs from the default. If such a root
    // were read after all, the stock display check in root() would fail as well as the validity
    // check.
    QTest::newRow("other name") << "<konfig><verhalten bestand=\"immer_anzeigen\"/></konfig>" << false;
    QTest::newRow("upper case") << "<Config><verhalten bestand=\"immer_anzeigen\"/></Config>" << false;
    QTest::newRow("no document") << "" << false;
}

// Only a document element named exactly "config" is read; an empty one keeps
// every default.
void TestPelmoraConfig::root()
{
    QFETCH(QString, xml);
    QFETCH(bool, gueltig);

    // The document goes straight to the constructor because the root element is itself under test.
    // lies(), used elsewhere, is given just the sections that stand inside the root.
    const PelmoraConfig config{dokument(xml)};
    QCOMPARE(config.isGueltig(), gueltig);
    QCOMPARE(config.getVerhalten().getBestandAnzeige(), int(PelmoraConfig::BestandNurBeiMangel));
    QVERIFY(config.getVerhalten().isArtikelRueckgabenErlaubt());
    QVERIFY(config.getKordo().showVerkaufspreis());
    QCOMPARE(config.getTecDocZugangsdaten().providerId, QStringLiteral("142"));
    // A refused root is not recorded as an error, so a caller has to ask isGueltig(); an empty
    // error text does not prove that anything was read.
    QVERIFY(config.getFehler().isEmpty());

    PelmoraConfig direkt;
    // A null element is refused through the return value.
    QCOMPARE(direkt.fromXml(QDomElement(), 0, version(59)), false);
}

// The columns alle and freigegeben hold what getFilialen(false) and getFilialen(true) should
// return, flattened to "id:name" pairs. A standard of 0 means that no branch was marked.
void TestPelmoraConfig::filialen_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("alle");
    QTest::addColumn<QString>("freigegeben");
    QTest::addColumn<int>("standard");

    // A missing enable attribute counts as enabled, so A is released while B, with F, appears in
    // the full list alone.
    QTest::newRow("enable missing") << "<filiale id=\"3\" name=\"A\"/><filiale id=\"4\" name=\"B\" enable=\"F\"/>"
                                    << "3:A 4:B"
                                    << "3:A" << 0;
    // "nein" is read as false just like F. The expected order also shows that the list is sorted
    // by id: branch 1 comes first although it was read second.
    QTest::newRow("enable nein") << "<filiale id=\"3\" name=\"A\" enable=\"nein\"/><filiale id=\"1\" name=\"B\"/>"
                                 << "1:B 3:A"
                                 << "1:B" << 0;
    // When the only branch is disabled it is still offered, so the released list does not become
    // empty.
    QTest::newRow("single disabled branch") << "<filiale id=\"3\" name=\"A\" enable=\"F\"/>"
                                            << "3:A"
                                            << "3:A" << 0;
    // Both branches are disabled, yet 3 stays in the released list because it is the standard
    // branch; 4 has no such mark and drops out.
    QTest::newRow("disabled standard branch")
        << "<filiale id=\"3\" name=\"A\" enable=\"F\" standard=\"T\"/><filiale id=\"4\" name=\"B\" enable=\"F\"/>"
        << "3:A 4:B"
        << "3:A" << 3;
    // Both marks are read as true, "ja" as well as T. The later element overwrites the earlier
    // choice, which makes 4 the standard and leaves both branches in the lists.
    QTest::newRow("later standard wins")
        << "<filiale id=\"3\" name=\"A\" standard=\"T\"/><filiale id=\"4\" name=\"B\" standard=\"ja\"/>"
        << "3:A 4:B"
        << "3:A 4:B" << 4;
    // The id is the key: the second element takes the place of the first, so one entry remains,
    // under the later name.
    QTest::newRow("same id twice") << "<filiale id=\"3\" name=\"A\" enable=\"F\"/><filiale id=\"3\" name=\"Neu\"/>"
                                   << "3:Neu"
                                   << "3:Neu" << 0;
    // Blanks and tabs at the ends are dropped and runs inside the name shrink to one blank.
    QTest::newRow("name simplified") << "<filiale id=\"1\" name=\"  Filiale \t  Nord  \"/>"
                                     << "1:Filiale Nord"
                                     << "1:Filiale Nord" << 0;
    // Branch elements are found at any depth, not just directly below the root.
    QTest::newRow("nested in another section") << "<wrapper><filiale id=\"6\" name=\"Tief\"/></wrapper>"
                                               << "6:Tief"
                                               << "6:Tief" << 0;
}

void TestPelmoraConfig::filialen()
{
    QFETCH(QString, xml);
    QFETCH(QString, alle);
    QFETCH(QString, freigegeben);
    QFETCH(int, standard);

    const PelmoraConfig config = lies(xml);
    // Flattens a branch list to text, so that a failing row prints both lists in full and the
    // order is compared along with the content.
    const auto text = [](const QList<QPair<int, QString>> &filialen) {
        QStringList teile;
        for (const auto &filiale : filialen)
            teile << QString::number(filiale.first) + QLatin1Char(':') + filiale.second;
        return teile.join(QLatin1Char(' '));
    };
    QCOMPARE(text(config.getFilialen(false)), alle);
    QCOMPARE(text(config.getFilialen(true)), freigegeben);
    // The count has to follow the same release rule as the list, including the exceptions for a
    // single branch and for the standard branch.
    QCOMPARE(config.getFilialAnzahl(true), config.getFilialen(true).size());
    QCOMPARE(config.getFilialAnzahl(false), config.getFilialen(false).size());
    QCOMPARE(config.getStandardFiliale(), standard);
}

// The enable attribute is written as a number for the branch system only.
void TestPelmoraConfig::filialenWriter()
{
    const PelmoraConfig config =
        lies(QStringLiteral("<filiale id=\"4\" name=\"B\" enable=\"F\"/><filiale id=\"2\" name=\"A\" standard=\"T\"/>"));
    // The input names branch 4 before branch 2, but 2 is expected first: the writer follows the
    // order by id, not the order of reading.
    const QDomElement filiale = schreibe(config, ClientFiliale).firstChildElement(QStringLiteral("filiale"));
    // The whole attribute list is compared, so an attribute that is added, lost or renamed fails
    // the test even if the named values are right.
    QCOMPARE(attribute(filiale), (QStringList{"enable=1", "id=2", "name=A", "standard=T"}));
    QCOMPARE(attribute(filiale.nextSiblingElement(QStringLiteral("filiale"))),
             (QStringList{"enable=0", "id=4", "name=B", "standard=F"}));
    // For these peers the enable attribute must be absent altogether, not merely written in
    // another form.
    for (ClientType client : {ClientKordo, ClientShop, ClientDrittanbieter}) {
        const QDomElement andere = schreibe(config, client).firstChildElement(QStringLiteral("filiale"));
        QCOMPARE(attribute(andere), (QStringList{"id=2", "name=A", "standard=T"}));
    }
}

void TestPelmoraConfig::kunde_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("lieferAdressen");
    QTest::addColumn<int>("rechnungsAdressen");

    // The address of B lies inside a wrapper and still counts, giving two delivery addresses and
    // one invoice address.
    QTest::newRow("one customer")
        << "<kunde><lieferadresse name=\"A\" land=\"DEU\"/><wrapper><lieferadresse name=\"B\" land=\"AUT\"/></wrapper>"
           "<rechnungsadresse name=\"C\" land=\"DEU\"/></kunde>"
        << 2 << 1;
    QTest::newRow("nested customer") << "<wrapper><kunde><lieferadresse name=\"A\"/></kunde></wrapper>" << 1 << 0;
    // The second customer is empty, yet its presence alone discards the address read from the
    // first, so both counts are 0.
    QTest::newRow("two customers") << "<kunde><lieferadresse name=\"A\"/></kunde><kunde/>" << 0 << 0;
    // An address outside a customer element is ignored.
    QTest::newRow("no customer") << "<lieferadresse name=\"A\"/>" << 0 << 0;
}

// The customer element is kept only when it occurs exactly once; its
// addresses are read at any depth, also those the address reader refuses.
void TestPelmoraConfig::kunde()
{
    QFETCH(QString, xml);
    QFETCH(int, lieferAdressen);
    QFETCH(int, rechnungsAdressen);

    const PelmoraConfig config = lies(xml);
    QCOMPARE(config.getLieferAdressen().size(), lieferAdressen);
    QCOMPARE(config.getRechnungsAdressen().size(), rechnungsAdressen);
    // In these rows a kept customer has at least one delivery address, so the expected number of
    // elements can be derived from that count. A row with invoice addresses alone would need its
    // own expectation.
    QCOMPARE(schreibe(config, ClientDrittanbieter).elementsByTagName(QStringLiteral("kunde")).size(),
             lieferAdressen > 0 ? 1 : 0);
}

void TestPelmoraConfig::zustellGebuehren()
{
    const PelmoraConfig config = lies(QStringLiteral(
        "<zustellgebuehr id=\"3\" name=\"Alt\"/>"
        "<zustellgebuehr id=\"4\" name=\"Zweite\"/>"
        "<wrapper><zustellgebuehr id=\"5\" name=\"Verschachtelt\"/></wrapper>"
        "<zustellgebuehr id=\"3\" name=\"Neu\"/>"));
    // Replaced in place, nested ones read as well.
    QCOMPARE(config.getZustellGebuehrAnzahl(), 3);
    // The later element with id 3 takes over index 0, where the first one stood; it is not
    // appended at the end. Positions held by a caller therefore stay meaningful when a charge is
    // replaced.
    QCOMPARE(config.getZustellGebuehrAt(0).getName(), QStringLiteral("Neu"));
    QCOMPARE(config.getZustellGebuehrAt(1).getName(), QStringLiteral("Zweite"));
    QCOMPARE(config.getZustellGebuehrAt(2).getName(), QStringLiteral("Verschachtelt"));
    QCOMPARE(config.getZustellGebuehr(4).getName(), QStringLiteral("Zweite"));

    // Lookups that find nothing give a default charge.
    for (const WebZustellGebuehr &leer : {config.getZustellGebuehr(99), config.getZustellGebuehrAt(3),
                                          config.getZustellGebuehrAt(-1)}) {
        // With three charges, index 3 is one past the end and -1 lies before the start; both are
        // answered like the unknown id 99. Id 0 is the sign by which a caller can tell that
        // nothing was found.
        QCOMPARE(leer.getId(), 0);
        QVERIFY(leer.getName().isEmpty());
        // The default charge claims to be fit for parcels, so this flag must not be read as proof
        // that the charge exists.
        QVERIFY(leer.isPaketfaehig());
        QVERIFY(leer.getLieferanten().isEmpty());
    }

    const QDomElement geschrieben = schreibe(config, ClientShop);
    const QDomNodeList elemente = geschrieben.elementsByTagName(QStringLiteral("zustellgebuehr"));
    QCOMPARE(elemente.size(), 3);
    // The writer keeps the list order: the replaced charge 3 comes first and 5, which was nested
    // in the input, comes last.
    QCOMPARE(elemente.at(0).toElement().attribute(QStringLiteral("id")), QStringLiteral("3"));
    QCOMPARE(elemente.at(2).toElement().attribute(QStringLiteral("id")), QStringLiteral("5"));
}

// The online systems of the multiplexer name their own delivery charges with
// the same tag; they are no charges of the wholesaler.
void TestPelmoraConfig::zustellGebuehrenImMultiplexer()
{
    const PelmoraConfig config = lies(QStringLiteral(
        "<zustellgebuehr id=\"3\" name=\"Paket\"/>"
        "<kordo><multiplexer><lieferant id=\"1\" name=\"L\"/>"
        "<onlinesystem typ=\"7\"><zustellgebuehr name=\"Standard\"/><zustellgebuehr name=\"Express\"/></onlinesystem>"
        "</multiplexer></kordo>"));
    // Three elements with this tag are in the input, but Standard and Express belong to the online
    // system, so one charge is left. Since charges are otherwise found at any depth, the reader
    // has to leave these out explicitly.
    QCOMPARE(config.getZustellGebuehrAnzahl(), 1);
    QCOMPARE(config.getZustellGebuehr(3).getName(), QStringLiteral("Paket"));
    // The names are looked up by the typ of the online system, here 7, and come back as a set
    // without any order.
    QCOMPARE(config.getKordo().getOnlineSystemZustellGebuehren(7),
             (QSet<QString>{QStringLiteral("Standard"), QStringLiteral("Express")}));

    // Written for the client and read back, the list stays the same.
    QDomDocument doc;
    // toXml() is given the same document that the element is appended to, so the node needs no
    // import. Results of schreibe() are imported first where they are put into another document.
    doc.appendChild(config.toXml(doc, ClientKordo, version(59)));
    const PelmoraConfig wieder(doc);
    // Reading the written form is a separate risk: if the names of the online system were taken
    // for charges here, the list would grow with each round trip.
    QCOMPARE(wieder.getZustellGebuehrAnzahl(), 1);
}

void TestPelmoraConfig::zustellGebuehrLookups()
{
    const PelmoraConfig config = lies(QStringLiteral(
        "<zustellgebuehr id=\"3\" name=\"A\"><lieferant id=\"11\" name=\"Erster\"/><lieferant id=\"12\" name=\"X\"/>"
        "</zustellgebuehr>"
        "<zustellgebuehr id=\"4\" name=\"B\"><lieferant id=\"12\" name=\"Zweiter\"/></zustellgebuehr>"
        "<zustellgebuehr id=\"5\" name=\"C\"/>"));

    // Supplier 12 occurs in charges 3 and 4 but once in the set.
    QCOMPARE(config.getZustellGebuehrLieferantIDs(), (QSet<int>{11, 12}));
    // Supplier 12 is called X in charge 3 and Zweiter in charge 4. The first match in list order
    // decides, so X is returned.
    QCOMPARE(config.getZustellGebuehrLieferantName(12), QStringLiteral("X"));
    QCOMPARE(config.getZustellGebuehrLieferantName(11), QStringLiteral("Erster"));
    QCOMPARE(config.getZustellGebuehrLieferantName(13), QString());

    // Both charges that name supplier 12 are returned, in the order of the list. Charge 5 has no
    // suppliers and is not taken to mean "any supplier".
    const QList<WebZustellGebuehr> fuer12 = config.getZustellGebuehrenFuerLieferant(12);
    QCOMPARE(fuer12.size(), 2);
    QCOMPARE(fuer12.at(0).getId(), 3);
    QCOMPARE(fuer12.at(1).getId(), 4);
    QVERIFY(config.getZustellGebuehrenFuerLieferant(99).isEmpty());
    QCOMPARE(config.getZustellGebuehrListe().size(), 3);
}

void TestPelmoraConfig::touren()
{
    const QString abfahrt = QStringLiteral("<tourfahrt wochentag=\"1\" abfahrt=\"08:00\" ankunft=\"09:00\"/>");
    // The input has four elements: tour 1, tour 2 without departures, tour 3, and tour 1 again
    // under a new name. Two tours survive, and the renamed one keeps the first position.
    PelmoraConfig config = lies(QStringLiteral("<tour id=\"1\" name=\"Eins\" zgid=\"5\">") + abfahrt +
                                QStringLiteral("</tour><tour id=\"2\" name=\"Leer\" zgid=\"5\"/>"
                                               "<tour id=\"3\" name=\"Drei\" zgid=\"6\">") +
                                abfahrt + QStringLiteral("</tour><tour id=\"1\" name=\"Ersetzt\" zgid=\"5\">") +
                                abfahrt + QStringLiteral("</tour>"));

    // A tour without departures is not kept; the same id replaces in place.
    QCOMPARE(config.getTouren().size(), 2);
    QCOMPARE(config.getTouren().at(0).getName(), QStringLiteral("Ersetzt"));
    QCOMPARE(config.getTouren().at(1).getId(), 3);
    QCOMPARE(config.getTour(3).getName(), QStringLiteral("Drei"));

    // Tour 2 was dropped on reading, so the lookup answers with a default tour whose id is 0, the
    // same convention as for delivery charges.
    const WebTour leer = config.getTour(2);
    QCOMPARE(leer.getId(), 0);
    QVERIFY(leer.getName().isEmpty());
    QCOMPARE(leer.getZgId(), 0);
    QVERIFY(!leer.hasAbfahrten());

    // Tours 1 and 2 both name charge 5 in the input; since 2 was dropped, one remains.
    QCOMPARE(config.getTourenFuerZustellGebuehr(5).size(), 1);
    QCOMPARE(config.getTourenFuerZustellGebuehr(5).first().getId(), 1);
    QVERIFY(config.getTourenFuerZustellGebuehr(7).isEmpty());

    // setTour on a tour without departures: stored, but not offered for its
    // delivery charge.
    WebTour ohne;
    // WebTour itself accepts a tour without departures. Dropping it is a decision of the
    // configuration's reader, which is why setTour() can still store one.
    QVERIFY(ohne.fromXml(dokument(QStringLiteral("<tour id=\"9\" name=\"Ohne\" zgid=\"5\"/>")).documentElement(), 0,
                         version(59)));
    config.setTour(ohne);
    QCOMPARE(config.getTour(9).getName(), QStringLiteral("Ohne"));
    // The count is still 1 although tour 9 also names charge 5: this lookup filters on departures
    // by itself and does not rely on the reader having done so.
    QCOMPARE(config.getTourenFuerZustellGebuehr(5).size(), 1);
}

// The column kurse holds the rates as read, geschrieben the rates as they appear in the output.
// They differ where writing loses digits.
void TestPelmoraConfig::kurse_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("kurse");
    QTest::addColumn<QString>("geschrieben");

    // CHF is expected before USD although it was read second, because the rates are held in a map
    // ordered by name.
    QTest::newRow("two rates")
        << "<kurse datum=\"2026-03-02\"><kurs name=\"USD\" rate=\"1.0825\"/><kurs name=\"CHF\" rate=\"0.95\"/></kurse>"
        << QDate(2026, 3, 2) << "CHF=0.95 USD=1.0825"
        << "CHF=0.95 USD=1.0825";
    // The date is accepted in the form with dots as well as in ISO form. A rate with a decimal
    // comma is not: it gives 0, and the entry is kept with that value.
    QTest::newRow("decimal comma reads as 0") << "<kurse datum=\"02.03.2026\"><kurs name=\"USD\" rate=\"1,08\"/></kurse>"
                                              << QDate(2026, 3, 2) << "USD=0"
                                              << "USD=0";
    // Rates are found at any depth within the section, and the later USD overwrites the earlier
    // one. Without a datum attribute the date is null.
    QTest::newRow("same name replaces")
        << "<kurse><kurs name=\"USD\" rate=\"1.1\"/><x><kurs name=\"USD\" rate=\"1.2\"/></x></kurse>" << QDate()
        << "USD=1.2"
        << "USD=1.2";
    // Two such elements, even at different depths, void each other: neither the rate of the first
    // nor the date of either one is taken.
    QTest::newRow("two kurse elements") << "<kurse datum=\"2026-03-02\"><kurs name=\"USD\" rate=\"1.1\"/></kurse>"
                                           "<x><kurse datum=\"2026-03-03\"/></x>"
                                        << QDate() << ""
                                        << "";
    // The limit counts all digits, not the decimals: 161.123456 keeps three before and three after
    // the point and is written as 161.123. Reading it back therefore does not restore the original
    // rate.
    QTest::newRow("rounded to six digits") << "<kurse datum=\"2026-03-02\"><kurs name=\"JPY\" rate=\"161.123456\"/></kurse>"
                                           << QDate(2026, 3, 2) << "JPY=161.123456"
                                           << "JPY=161.123";
}

void TestPelmoraConfig::kurse()
{
    QFETCH(QString, xml);
    QFETCH(QDate, datum);
    QFETCH(QString, kurse);
    QFETCH(QString, geschrieben);

    const PelmoraConfig config = lies(xml);
    QCOMPARE(config.getKurseDatum(), datum);
    QStringList gelesen;
    const QMap<QString, double> map = config.getKurse();
    // Ten significant digits are enough to show 161.123456 unrounded, so a loss of precision on
    // reading would be visible here.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        gelesen << it.key() + QLatin1Char('=') + QString::number(it.value(), 'g', 10);
    QCOMPARE(gelesen.join(QLatin1Char(' ')), kurse);

    const QDomElement element = schreibe(config, ClientDrittanbieter).firstChildElement(QStringLiteral("kurse"));
    // Without any rates the section is left out entirely; the row with two elements is the one
    // that ends at this point.
    QCOMPARE(element.isNull(), geschrieben.isEmpty());
    if (element.isNull())
        return;
    // A rate list without a valid date still gets the attribute, filled with zeros, so the
    // attribute is present whenever the section is.
    QCOMPARE(element.attribute(QStringLiteral("datum")),
             datum.isValid() ? datum.toString(Qt::ISODate) : QStringLiteral("0000-00-00"));
    QStringList raten;
    for (QDomElement kurs = element.firstChildElement(); !kurs.isNull(); kurs = kurs.nextSiblingElement())
        raten << kurs.attribute(QStringLiteral("name")) + QLatin1Char('=') + kurs.attribute(QStringLiteral("rate"));
    QCOMPARE(raten.join(QLatin1Char(' ')), geschrieben);
}

void TestPelmoraConfig::verhalten_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("bestand");
    QTest::addColumn<int>("steuer");
    QTest::addColumn<double>("zusatzrabatt");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("tourauswahl");

    // flags: pfandumwelt, artikelrueckgaben, pfandteilrueckgaben, gesperrte,
    // ungueltige zustellgebuehren, inkonsistenzen sperren.
    QTest::newRow("no attributes") << "" << 1 << 0 << 0.0 << "FFFFFT" << 1;
    // The row mixes the accepted spellings of true, namely T, ja, 1, true and y, and gives the
    // rebate with a comma and a percent sign, which reads as 2.5.
    QTest::newRow("all set") << "bestand=\"immer_anzeigen\" steuerberechnung=\"brutto\" zusatzrabatt=\"2,5 %\" "
                                "pfandteileumweltbeitragrabattierbar=\"T\" artikelrueckgaben=\"ja\" "
                                "pfandteilrueckgaben=\"1\" bestellungengesperrteartikelannehmen=\"true\" "
                                "bestellungenungueltigezustellgebuehrenannehmen=\"y\" "
                                "auftragmitinkonsistenzensperren=\"nein\" tourauswahl=\"alle\""
                             << 2 << 1 << 2.5 << "TTTTTF" << 2;
    // A key in the wrong case is treated like an unknown one and gives the value of a missing
    // attribute, not an error.
    QTest::newRow("keys are case-sensitive")
        << "bestand=\"NICHT_ANZEIGEN\" steuerberechnung=\"Brutto\" tourauswahl=\"Nein\"" << 1 << 0 << 0.0 << "FFFFFT"
        << 1;
    // Both settings have 0 as a real choice, so a result of 0 must not be taken for "not set"; the
    // fallback for each is 1.
    QTest::newRow("nicht anzeigen, keine tourauswahl") << "bestand=\"nicht_anzeigen\" tourauswahl=\"nein\"" << 0 << 0
                                                       << 0.0 << "FFFFFT" << 0;
    QTest::newRow("unknown keys") << "bestand=\"immer\" tourauswahl=\"mitzustellgebuehr\" steuerberechnung=\"netto\""
                                  << 1 << 0 << 0.0 << "FFFFFT" << 1;
}

// A present behaviour element replaces every field, also those whose
// attribute it lacks: returns are then not allowed.
void TestPelmoraConfig::verhalten()
{
    // This variable hides the helper function attribute() for the rest of the test, so the written
    // element is checked further down through its own member function attribute().
    QFETCH(QString, attribute);
    QFETCH(int, bestand);
    QFETCH(int, steuer);
    QFETCH(double, zusatzrabatt);
    QFETCH(QString, flags);
    QFETCH(int, tourauswahl);

    const PelmoraConfig config = lies(QStringLiteral("<verhalten ") + attribute + QStringLiteral("/>"));
    const PelmoraConfig::Verhalten &v = config.getVerhalten();
    QCOMPARE(v.getBestandAnzeige(), bestand);
    QCOMPARE(v.getSteuerberechnung(), steuer);
    QCOMPARE(v.getZusatzRabatt().toDouble(), zusatzrabatt);
    // The letters have to be joined in the order given above the rows of verhalten_data(). A new
    // flag must be added at the same place in both.
    const QString gelesen = QString(Tz::boolToString(v.isPfandUmweltbeitragRabattierbar())) +
                            Tz::boolToString(v.isArtikelRueckgabenErlaubt()) +
                            Tz::boolToString(v.isPfandteilRueckgabenErlaubt()) +
                            Tz::boolToString(v.isBestellungenGesperrteArtikelAnnehmen()) +
                            Tz::boolToString(v.isBestellungenUngueltigeZustellGebuehrenAnnehmen()) +
                            Tz::boolToString(v.isAuftragMitInkonsistenzenSperren());
    QCOMPARE(gelesen, flags);
    QCOMPARE(v.getTourAuswahl(), tourauswahl);

    // Written and read back, the record is the same.
    const QDomElement element = schreibe(config, ClientKordo).firstChildElement(QStringLiteral("verhalten"));
    QCOMPARE(element.attribute(QStringLiteral("steuerberechnung")),
             steuer == 1 ? QStringLiteral("brutto") : QStringLiteral("netto"));
    // The expected key comes from the same mapping the class offers to others, so the row needs
    // just the number and the writer is held to that mapping.
    QCOMPARE(element.attribute(QStringLiteral("bestand")), PelmoraConfig::bestandAnzeigeToKey(bestand));
    QCOMPARE(element.attribute(QStringLiteral("tourauswahl")), PelmoraConfig::tourAuswahlToKey(tourauswahl));
    QDomDocument doc;
    // The section is written as part of a whole configuration, but here it alone is put below a
    // fresh config root, because a document with any other root would not be read. The element
    // belongs to another document and has to be imported.
    QDomElement root = doc.createElement(QStringLiteral("config"));
    root.appendChild(doc.importNode(element, true));
    doc.appendChild(root);
    const PelmoraConfig wieder(doc);
    QCOMPARE(wieder.getVerhalten().getBestandAnzeige(), bestand);
    // Returns are the telling case: a switch the writer forgot would be read as false here, not as
    // the true of a new configuration.
    QCOMPARE(wieder.getVerhalten().isArtikelRueckgabenErlaubt(), v.isArtikelRueckgabenErlaubt());
    QCOMPARE(wieder.getVerhalten().isAuftragMitInkonsistenzenSperren(), v.isAuftragMitInkonsistenzenSperren());
    QCOMPARE(wieder.getVerhalten().getZusatzRabatt().toDouble(), zusatzrabatt);
}

void TestPelmoraConfig::kesvanApp()
{
    QVERIFY(lies(QStringLiteral("<kesvanapp><verhalten kistenkommissionierung=\"T\"/></kesvanapp>"))
                .isKistenkommissionierung());
    // The element and its child are present but the attribute is missing, which reads as false.
    QVERIFY(!lies(QStringLiteral("<kesvanapp><verhalten/></kesvanapp>")).isKistenkommissionierung());
    // Only a direct child counts.
    QVERIFY(!lies(QStringLiteral("<x><kesvanapp><verhalten kistenkommissionierung=\"T\"/></kesvanapp></x>"))
                 .isKistenkommissionierung());

    const PelmoraConfig config =
        lies(QStringLiteral("<kesvanapp><verhalten kistenkommissionierung=\"T\"/></kesvanapp>"));
    // The section is looked up in the output for the app, since the other peers do not receive it.
    const QDomElement app = schreibe(config, ClientKesvanApp).firstChildElement(QStringLiteral("kesvanapp"));
    QCOMPARE(attribute(app.firstChildElement(QStringLiteral("verhalten"))),
             QStringList{QStringLiteral("kistenkommissionierung=T")});
}

void TestPelmoraConfig::ssl()
{
    // The binary fields are hexadecimal text. The key mixes cases and contains a blank, both of
    // which are tolerated, and the passphrase has no hexadecimal digit at all.
    const PelmoraConfig config =
        lies(QStringLiteral("<ssl enable=\"T\" key=\"0A 0b0c\" certificate=\"ff00\" passphrase=\"zz\"/>"));
    QVERIFY(config.isSslEnabled());
    QCOMPARE(config.getSslKey(), QByteArray("\x0a\x0b\x0c"));
    // The length is given explicitly because the second byte is zero; without it the literal would
    // end after the first byte.
    QCOMPARE(config.getSslCertificate(), QByteArray("\xff\x00", 2));
    // Text without hexadecimal digits yields an empty value and no failure, while the other fields
    // of the element are still read.
    QVERIFY(config.getSslPassphrase().isEmpty());

    const QDomElement ssl = schreibe(config, ClientFiliale).firstChildElement(QStringLiteral("ssl"));
    // The writer normalises to lower case without blanks, so "0A 0b0c" becomes 0a0b0c. An empty
    // passphrase is still written as an empty attribute.
    QCOMPARE(attribute(ssl), (QStringList{"certificate=ff00", "enable=T", "key=0a0b0c", "passphrase="}));
    QVERIFY(schreibe(config, ClientKordo).firstChildElement(QStringLiteral("ssl")).isNull());
}

void TestPelmoraConfig::tecComServer()
{
    // The reader expects the password in scrambled form, so the test builds its input with
    // scrambleText() and puts it in through the placeholder.
    const PelmoraConfig config = lies(QStringLiteral(
                                          "<teccomserver username=\"u\" password=\"%1\">"
                                          "<versandart teccom=\"Express\" zgid=\"3\"/>"
                                          "<x><versandart teccom=\"express\" zgid=\"4\"/></x></teccomserver>")
                                          .arg(Tz::scrambleText(QStringLiteral("geheim"))));
    const PelmoraConfig::TecComServer &server = config.getTecComServer();
    QCOMPARE(server.username, QStringLiteral("u"));
    QCOMPARE(server.password, QStringLiteral("geheim"));
    QCOMPARE(server.versandarten.size(), 2);
    // The names of the shipping types are case-sensitive: "Express" is recognised, "express" is
    // not. The unrecognised entry stays in the list as undefined, so its zgid is not lost.
    QCOMPARE(server.versandarten.at(0).teccom, int(Tz::TecComExpress));
    QCOMPARE(server.versandarten.at(0).zgid, 3);
    QCOMPARE(server.versandarten.at(1).teccom, int(Tz::TecComUndefined));

    const QDomElement element = schreibe(config, ClientTecCom).firstChildElement(QStringLiteral("teccomserver"));
    QVERIFY(element.attribute(QStringLiteral("password")) != QStringLiteral("geheim"));
    // The written text is compared after unscrambling, so the test does not depend on how the
    // scrambled form looks.
    QCOMPARE(Tz::unscrambleText(element.attribute(QStringLiteral("password"))), QStringLiteral("geheim"));
    // The second entry was nested in the input but is written directly beside the first.
    const QDomElement zweite = element.firstChildElement().nextSiblingElement();
    // The original text "express" is not kept: after one round trip the type is undefined for
    // good.
    QCOMPARE(attribute(zweite), (QStringList{"teccom=undefined", "zgid=4"}));
}

void TestPelmoraConfig::dienste_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("erwartet");

    // einspeisercheck herstellercheck unbekannt ek vk preisupdate kalkulation
    // angebote auftragsanfragen gesperrt | router fields | drittanbieter
    const QString standard = QStringLiteral("T T 0 0 0 -1 200 14 100 F | 0 F 00:00:00 00:00:00 F 00:00:00 00:00:00 F T 0 | F ");
    // Without the elements, the values of a new configuration stay in force. The expected text
    // ends in a blank because the last field, the address, is empty.
    QTest::newRow("no elements") << "" << standard;
    // An empty element is not the same as none: the two checks change from T to F, and the limits
    // 14 and 100 become 0. The -1, the 200 and the switch for deactivated suppliers keep their
    // values.
    QTest::newRow("empty elements") << "<daemon/><router/><drittanbieter/>"
                                    << "F F 0 0 0 -1 200 0 0 F | 0 F 00:00:00 00:00:00 F 00:00:00 00:00:00 F T 0 | F ";
    // Prices are given in hundredths, so 1250 reads as 12.5 and 99 as 0.99, while "x" gives 0. The
    // limit "abc" also gives 0, not the 200 of a missing attribute. Times may be short: "7:5" is
    // 07:05:00, "8" is 08:00:00, and the fraction in "18:30:15.5" is cut off.
    QTest::newRow("values") << "<daemon einspeisercheck=\"T\" herstellercheck=\"ja\" verhalten_unbekannter_artikel=\"2\" "
                               "nachnahmegebuehr_ek=\"1250\" nachnahmegebuehr_vk=\"x\" artikel_preisupdate_limit_tage=\"7\" "
                               "artikel_kalkulations_limit_anzahl=\"abc\" maxangebotstage=\"3\" "
                               "maxauftragsanfragentage=\"4\" gesperrte_lieferscheine_ausliefern=\"T\"/>"
                               "<router anfrageweiterleitung_externlagersortierung=\"2\" bestellungen_intervall=\"T\" "
                               "bestellungen_intervall_von=\"7:5\" bestellungen_intervall_bis=\"18:30:15.5\" "
                               "bestellungen_intervall_lokaler_lagerbestand_relevant=\"1\" "
                               "bestellungen_intervall_lokaler_lagerbestand_relevant_von=\"8\" "
                               "bestellungen_ohne_benutzer=\"T\" "
                               "bestellungen_deakivierte_lieferanten_als_auftragsbemerkung=\"F\" "
                               "bestellungen_maximaler_kunden_auftragswarenwert=\"99\"/>"
                               "<drittanbieter sammelkunden_auftrag_ohne_adresse_erlauben=\"T\" "
                               "pelmora_zugriffs_code_url=\"https://x.example\"/>"
                            << "T T 2 12.5 0 7 0 3 4 T | 2 T 07:05:00 18:30:15 T 08:00:00 00:00:00 T F 0.99 | T "
                               "https://x.example";
    // The second daemon element is ignored, leaving 3 instead of 9, and the nested router does not
    // count at all. This differs from branches and charges, which are found at any depth.
    QTest::newRow("only the first of each") << "<daemon maxangebotstage=\"3\"/><daemon maxangebotstage=\"9\"/>"
                                               "<x><router bestellungen_ohne_benutzer=\"T\"/></x>"
                                            << "F F 0 0 0 -1 200 3 0 F | 0 F 00:00:00 00:00:00 F 00:00:00 00:00:00 F T 0 | F ";
}

// A present element replaces every field of its record, with the defaults of
// a missing attribute that differ from those of a new configuration.
void TestPelmoraConfig::dienste()
{
    QFETCH(QString, xml);
    QFETCH(QString, erwartet);

    const PelmoraConfig config = lies(xml);
    const PelmoraConfig::Daemon &d = config.getDaemon();
    const PelmoraConfig::Router &r = config.getRouter();
    const PelmoraConfig::Drittanbieter &a = config.getDrittanbieter();
    // The fields are joined in the order described above the rows, with a bar between the three
    // records. Comparing a single text shows at once which field has moved.
    const QStringList teile = {
        Tz::boolToString(d.einspeisercheck),
        Tz::boolToString(d.herstellercheck),
        QString::number(d.verhaltenUnbekannterArtikel),
        QString::number(d.nachnahmegebuehrEk.toDouble()),
        QString::number(d.nachnahmegebuehrVk.toDouble()),
        QString::number(d.artikelPreisupdateLimitTage),
        QString::number(d.artikelKalkulationsLimitAnzahl),
        QString::number(d.maxangebotstage),
        QString::number(d.maxauftragsanfragentage),
        Tz::boolToString(d.gesperrteLieferscheineAusliefern),
        QStringLiteral("|"),
        QString::number(r.anfrageweiterleitungExternlagersortierung),
        Tz::boolToString(r.bestellungenIntervall),
        r.bestellungenIntervallVon.toString(),
        r.bestellungenIntervallBis.toString(),
        Tz::boolToString(r.bestellungenIntervallLokalerLagerbestandRelevant),
        r.bestellungenIntervallLokalerLagerbestandRelevantVon.toString(),
        r.bestellungenIntervallLokalerLagerbestandRelevantBis.toString(),
        Tz::boolToString(r.bestellungenOhneBenutzer),
        Tz::boolToString(r.bestellungenDeaktivierteLieferantenAlsAuftragsbemerkung),
        QString::number(r.bestellungenMaximalerKundenAuftragswarenwert.toDouble()),
        QStringLiteral("|"),
        Tz::boolToString(a.sammelkundenAuftragOhneAdresseErlauben),
        a.pelmoraZugriffsCodeUrl,
    };
    QCOMPARE(teile.join(QLatin1Char(' ')), erwartet);
}

// Written for the branch system only, prices in hundredths, times with two
// digits each, the delivery-note switch as a number.
void TestPelmoraConfig::diensteWriter()
{
    const PelmoraConfig config = lies(QStringLiteral(
        "<daemon nachnahmegebuehr_ek=\"1250\" nachnahmegebuehr_vk=\"1\" gesperrte_lieferscheine_ausliefern=\"T\"/>"
        "<router bestellungen_intervall_von=\"7:5\" bestellungen_maximaler_kunden_auftragswarenwert=\"12345\"/>"));
    // The router and daemon elements above leave most attributes out, so the output also shows the
    // values a missing attribute was given.
    const QDomElement root = schreibe(config, ClientFiliale);
    const QDomElement daemon = root.firstChildElement(QStringLiteral("daemon"));
    // The full record is written, not just what was read: both checks appear as F because the
    // element was present without them. The price 1250 became 12.5 on reading and returns to 1250.
    QCOMPARE(attribute(daemon),
             (QStringList{"artikel_kalkulations_limit_anzahl=200", "artikel_preisupdate_limit_tage=-1",
                          "einspeisercheck=F", "gesperrte_lieferscheine_ausliefern=1", "herstellercheck=F",
                          "maxangebotstage=0", "maxauftragsanfragentage=0", "nachnahmegebuehr_ek=1250",
                          "nachnahmegebuehr_vk=1", "verhalten_unbekannter_artikel=0"}));
    const QDomElement router = root.firstChildElement(QStringLiteral("router"));
    // The short input "7:5" leaves in its full form.
    QCOMPARE(router.attribute(QStringLiteral("bestellungen_intervall_von")), QStringLiteral("07:05:00"));
    QCOMPARE(router.attribute(QStringLiteral("bestellungen_maximaler_kunden_auftragswarenwert")),
             QStringLiteral("12345"));
    // The reader and the writer share this exact spelling of the attribute name. Changing it on
    // one side would make the switch fall back to T on reading.
    QCOMPARE(router.attribute(QStringLiteral("bestellungen_deakivierte_lieferanten_als_auftragsbemerkung")),
             QStringLiteral("T"));
    // The input had no such element, yet the section is written with its default values.
    QCOMPARE(attribute(root.firstChildElement(QStringLiteral("drittanbieter"))),
             (QStringList{"pelmora_zugriffs_code_url=", "sammelkunden_auftrag_ohne_adresse_erlauben=F"}));

    // Read back, the delivery-note switch keeps its value.
    QDomDocument doc;
    doc.appendChild(doc.importNode(root, true));
    const PelmoraConfig wieder(doc);
    // The switch is written as 1 while the others are written as T or F; the reader has to accept
    // both forms for the value to survive.
    QVERIFY(wieder.getDaemon().gesperrteLieferscheineAusliefern);
    QCOMPARE(wieder.getDaemon().nachnahmegebuehrEk.toCentString(), QStringLiteral("1250"));

    // Cents are rounded half away from zero.
    PelmoraConfig::Daemon gerundet;
    gerundet.nachnahmegebuehrEk = Preis(12.345);
    // 12.345 is 1234.5 hundredths, which becomes 1235.
    QCOMPARE(gerundet.nachnahmegebuehrEk.toCentString(), QStringLiteral("1235"));

    // These are all the client types in sectionOrder_data() except the branch system. A new type
    // has to be added here by hand.
    for (ClientType client : {ClientKordo, ClientShop, ClientKesvan, ClientDrittanbieter, ClientTecCom,
                              ClientKordoApp, ClientKesvanApp}) {
        const QStringList namen = kindNamen(schreibe(config, client));
        QVERIFY(!namen.contains(QStringLiteral("daemon")));
        QVERIFY(!namen.contains(QStringLiteral("router")));
        QVERIFY(!namen.contains(QStringLiteral("drittanbieter")));
    }
}

// Only the rate of the first day limit, second key 0, reaches the peers.
void TestPelmoraConfig::einlagerungsGebuehr()
{
    PelmoraConfig config;
    // Without any rates set, the section is left out instead of being written empty.
    QVERIFY(schreibe(config, ClientFiliale).firstChildElement(QStringLiteral("einlagerungsgebuehr")).isNull());

    EinlagerungsGebuehr gebuehr;
    gebuehr.setGrenzDatum(EinlagerungsGebuehr::Rechnungsdatum);
    // The limit of 30 days is set before that of 10, so a writer that took the first one set would
    // give 20 percent. Expected is the smallest limit, 10, with second key 0, hence 12.5 and not
    // the 15 stored under key 1.
    gebuehr.setProzent(30, 0, Prozent(20));
    gebuehr.setProzent(10, 0, Prozent(12.5));
    gebuehr.setProzent(10, 1, Prozent(15));
    config.setEinlagerungsGebuehr(gebuehr);
    for (ClientType client : {ClientFiliale, ClientDrittanbieter, ClientKesvanApp}) {
        const QDomElement element =
            schreibe(config, client).firstChildElement(QStringLiteral("einlagerungsgebuehr"));
        // The percentage is written with a decimal comma and without a percent sign.
        QCOMPARE(attribute(element), (QStringList{"grenzdatum=rechnungsdatum", "prozent=12,5", "tage=10"}));
    }

    // 7 has no key to be written as. The check below accepts a missing attribute as well as an
    // empty one, since both read as an empty string.
    gebuehr.setGrenzDatum(7);
    config.setEinlagerungsGebuehr(gebuehr);
    QCOMPARE(schreibe(config, ClientKordo)
                 .firstChildElement(QStringLiteral("einlagerungsgebuehr"))
                 .attribute(QStringLiteral("grenzdatum")),
             QString());
}

void TestPelmoraConfig::sectionOrder_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("reihenfolge");

    // The sections that each peer receives, in writing order. The repeated names reflect the
    // fixture: three branches, two charges and two tours.
    const QString allgemein = QStringLiteral("filiale filiale filiale kunde zustellgebuehr zustellgebuehr tour tour kurse");
    // The first column is cast to ClientType in sectionOrder(), so the numbers must match the
    // values of that enumeration. The branch system receives all sections but kesvanapp.
    QTest::newRow("0 filiale") << 0
                               << "ssl " + allgemein +
                                      " verhalten drittanbieter daemon router kordo shop shop teccomserver tecdoc";
    QTest::newRow("1 kordo") << 1 << allgemein + " verhalten kordo tecdoc";
    QTest::newRow("2 shop") << 2 << allgemein + " verhalten shop shop tecdoc";
    // This peer gets the kordo section but not tecdoc, unlike the kordo client itself.
    QTest::newRow("3 kesvan") << 3 << allgemein + " verhalten kordo";
    // Third-party peers stop after the common part and do not even receive the behaviour section.
    QTest::newRow("4 drittanbieter") << 4 << allgemein;
    QTest::newRow("5 teccom") << 5 << allgemein + " verhalten teccomserver";
    QTest::newRow("6 kordoapp") << 6 << allgemein + " verhalten kordo";
    QTest::newRow("7 kesvanapp") << 7 << allgemein + " verhalten kesvanapp";
}

// The writer's order of sections and the peers each section is written for.
void TestPelmoraConfig::sectionOrder()
{
    QFETCH(int, client);
    QFETCH(QString, reihenfolge);

    const PelmoraConfig config(fixture(QStringLiteral("config_komplett.xml")));
    QVERIFY(config.isGueltig());
    const QDomElement root = schreibe(config, ClientType(client));
    QCOMPARE(root.tagName(), QStringLiteral("config"));
    QVERIFY(!root.hasAttributes());
    // Names are compared with their repetitions, so a lost or doubled element fails the test just
    // like a wrong order.
    QCOMPARE(kindNamen(root).join(QLatin1Char(' ')), reihenfolge);
}

void TestPelmoraConfig::roundTrip_data()
{
    QTest::addColumn<int>("client");
    // The loop relies on the client types being consecutive numbers with ClientKesvanApp as the
    // last. A type added after it is not covered until this bound is moved.
    for (int client = ClientFiliale; client <= ClientKesvanApp; ++client)
        QTest::newRow(qPrintable(QStringLiteral("client %1").arg(client))) << client;
}

// The complete configuration written for a peer and read back is written the
// same way again: nothing a section writes is lost or changed by reading.
void TestPelmoraConfig::roundTrip()
{
    QFETCH(int, client);

    const PelmoraConfig gelesen(fixture(QStringLiteral("config_komplett.xml")));
    // The first output, not the fixture, is the reference: sections the peer does not receive are
    // already gone from it, and values such as times and names are already in their written form.
    const QDomElement erstes = schreibe(gelesen, ClientType(client));

    QDomDocument doc;
    doc.appendChild(doc.importNode(erstes, true));
    const PelmoraConfig wieder(doc);
    QVERIFY(wieder.isGueltig());
    const QDomElement zweites = schreibe(wieder, ClientType(client));
    QCOMPARE(kanonisch(zweites), kanonisch(erstes));
}

// The values of the complete configuration arrive in the object, and survive
// writing for the branch system and reading back.
void TestPelmoraConfig::komplett()
{
    const PelmoraConfig erstes(fixture(QStringLiteral("config_komplett.xml")));
    QDomDocument doc;
    // The branch system is chosen because it receives the most sections; with another peer many of
    // the checks below would meet defaults in the second object.
    doc.appendChild(erstes.toXml(doc, ClientFiliale, version(59)));
    const PelmoraConfig zweites(doc);

    // Pointers let the same checks run on both objects, so a value that is read correctly but
    // written wrongly fails in the second pass alone.
    for (const PelmoraConfig *config : {&erstes, &zweites}) {
        QVERIFY(config->isGueltig());
        QVERIFY(config->isSslEnabled());
        QCOMPARE(config->getSslPassphrase(), QByteArray("pass"));
        QCOMPARE(config->getFilialAnzahl(false), 3);
        QCOMPARE(config->getFilialAnzahl(true), 3);
        QCOMPARE(config->getFilialen(false).first().second, QStringLiteral("Filiale Nord"));
        QCOMPARE(config->getStandardFiliale(), 5);
        QCOMPARE(config->getLieferAdressen().size(), 2);
        QCOMPARE(config->getLieferAdressen().at(1).getLand(), QStringLiteral("AUT"));
        QCOMPARE(config->getRechnungsAdressen().first().getName(), QStringLiteral("Berg GmbH"));
        QCOMPARE(config->getZustellGebuehrAnzahl(), 2);
        QCOMPARE(config->getZustellGebuehrLieferantName(12), QStringLiteral("Bremsen AG"));
        QCOMPARE(config->getTouren().size(), 2);
        QCOMPARE(config->getTourenFuerZustellGebuehr(4).first().getName(), QStringLiteral("Tour Süd"));
        QCOMPARE(config->getKurseDatum(), QDate(2026, 3, 2));
        QCOMPARE(config->getKurse().value(QStringLiteral("USD")), 1.0825);
        QCOMPARE(config->getVerhalten().getBestandAnzeige(), int(PelmoraConfig::BestandImmerAnzeigen));
        QCOMPARE(config->getVerhalten().getZusatzRabatt().toDouble(), 2.5);
        QVERIFY(!config->getVerhalten().isPfandteilRueckgabenErlaubt());
        QCOMPARE(config->getDaemon().nachnahmegebuehrVk.toDouble(), 12.5);
        QCOMPARE(config->getRouter().bestellungenIntervallVon.toString(), QStringLiteral("07:05:00"));
        QVERIFY(config->getDrittanbieter().sammelkundenAuftragOhneAdresseErlauben);
        QCOMPARE(config->getTecComServer().password, QStringLiteral("tc-geheim"));
        QCOMPARE(config->getTecComServer().versandarten.at(1).teccom, int(Tz::TecComPickUp));
        QCOMPARE(config->getTecDocZugangsdaten().providerId, QStringLiteral("231"));
        QCOMPARE(config->getTecDocZugangsdaten().apiKey,
                 QStringLiteral("Zk4pLq8sVn2mRt6xBw1cHy5dGj9fKe3uAa7oPi0lMz4bNr8wQs2v"));
        QCOMPARE(config->getKordo().getKontaktLand(), QStringLiteral("DEU"));
        QCOMPARE(config->getKordo().getTecDocEinspeiserIDs(), (QList<int>{2, 35, 101}));
        QCOMPARE(config->getShopKeys(), (QList<int>{1, 2}));
    }
    // The kesvanapp section is written for the app only.
    QVERIFY(erstes.isKistenkommissionierung());
    // The section was not in the output for the branch system, so the second object falls back to
    // the default.
    QVERIFY(!zweites.isKistenkommissionierung());
}

// Reading a second configuration into an object merges it; copies are
// independent of each other.
void TestPelmoraConfig::mergeAndCopy()
{
    PelmoraConfig config = lies(QStringLiteral(
        "<filiale id=\"1\" name=\"A\"/><kurse datum=\"2026-01-01\"><kurs name=\"USD\" rate=\"1.1\"/></kurse>"
        "<kordo><kommission name=\"K1\"/></kordo>"));
    // load() adds to the state that is already there, whereas each constructor call starts from
    // the defaults.
    QVERIFY(config.load(dokument(QStringLiteral("<config><filiale id=\"2\" name=\"B\"/>"
                                                "<kurse><kurs name=\"CHF\" rate=\"0.9\"/></kurse>"
                                                "<kordo><kommission name=\"K2\"/></kordo></config>")),
                        0));
    QCOMPARE(config.getFilialAnzahl(false), 2);
    QCOMPARE(config.getKurse().size(), 2);
    // The rates of both documents are kept, but the date is taken from the latest section. That
    // one has none, so the earlier date is cleared and no longer vouches for the mixed list.
    QVERIFY(config.getKurseDatum().isNull());
    QCOMPARE(config.getKordo().getKommissionen(), (QStringList{"K1", "K2"}));
    // A refused document must leave the object as it was; the branch count of 2 is checked again
    // for that reason.
    QVERIFY(!config.load(dokument(QStringLiteral("<x/>")), 0));
    QCOMPARE(config.getFilialAnzahl(false), 2);

    // Despite the equals sign this is the copy constructor. The assignment operator is tested
    // separately further down, because the two can differ in what they copy.
    PelmoraConfig kopie = config;
    QVERIFY(kopie.isGueltig());
    kopie.getKordo().addKommission(QStringLiteral("  Neue   Kommission "));
    // The name before it is stripped of surplus blanks first, which makes both the same, so three
    // entries result and not four.
    kopie.getKordo().addKommission(QStringLiteral("Neue Kommission"));
    QCOMPARE(kopie.getKordo().getKommissionen(), (QStringList{"K1", "K2", "Neue Kommission"}));
    // The original must not see the change. If the two objects shared their kordo section, it
    // would now list the new name as well.
    QCOMPARE(config.getKordo().getKommissionen(), (QStringList{"K1", "K2"}));

    MultiplexerLieferant lieferant;
    lieferant.id = 5;
    kopie.getKordo().setMultiplexerLieferanten({lieferant});
    QCOMPARE(kopie.getKordo().getMultiplexerLieferanten().size(), 1);
    // The same independence is checked for the suppliers, which are a separate list within the
    // section.
    QVERIFY(config.getKordo().getMultiplexerLieferanten().isEmpty());

    PelmoraConfig zugewiesen;
    zugewiesen = kopie;
    QVERIFY(zugewiesen.isGueltig());
    QCOMPARE(zugewiesen.getKordo().getKommissionen().size(), 3);

    // Resetting to a new configuration brings every default back.
    zugewiesen = PelmoraConfig();
    // Validity is part of the assigned state, so it is reset along with the contents.
    QVERIFY(!zugewiesen.isGueltig());
    QVERIFY(zugewiesen.getFilialen(false).isEmpty());
}

// Creates a QCoreApplication without any GUI, so nothing under test may need a display. The moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestPelmoraConfig)
#include "tst_pelmoraconfig.moc"
