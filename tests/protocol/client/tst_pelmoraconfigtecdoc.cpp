/*
 * Checks the TecDoc section of PelmoraConfig in both directions: snippets are read, the getters
 * compared, and the section is written again for a client to compare its attributes. The
 * assembly-group presets are also tested directly through their static read and write functions,
 * using maps filled by hand. Two small helpers turn maps and elements into short strings, so that
 * a whole set of presets fits into one column of a data row. No test needs the result of another;
 * only the locale is set up once for all.
 */
#include "configtesthelfer.h"

#include "protocol/client/pelmoraconfig.h"
#include "utils/tzcodecs.h"

#include <QtTest>

using namespace ConfigTest;

namespace {

// Puts both maps of one audience into one line, supplier lists first as "5=[2]", then sort presets
// as "5:2". A group with an empty list shows up as "1=[]", which differs from a group without an
// entry, as that one does not appear at all.
QString vorgabenText(const PelmoraConfig::TecDoc::EinspeiserVorgaben &einspeiser,
                     const PelmoraConfig::TecDoc::SortierungsVorgaben &sortierung)
{
    QStringList teile;
    for (auto it = einspeiser.cbegin(); it != einspeiser.cend(); ++it) {
        QStringList ids;
        for (int id : it.value())
            ids << QString::number(id);
        teile << QStringLiteral("%1=[%2]").arg(it.key()).arg(ids.join(QLatin1Char(',')));
    }
    for (auto it = sortierung.cbegin(); it != sortierung.cend(); ++it)
        teile << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return teile.join(QLatin1Char(' '));
}

// Joins the attributes of each child element with semicolons and the children with blanks, keeping
// the order in which the groups were written.
QString baugruppen(const QDomElement &gruppe)
{
    QStringList teile;
    for (QDomElement e = gruppe.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        teile << attribute(e).join(QLatin1Char(';'));
    return teile.join(QLatin1Char(' '));
}

} // namespace

// The TecDoc section: the access data and switches, the vehicle type with
// its letter, the assembly-group presets for end consumers and business
// customers, and the sort-mode keys.
class TestPelmoraConfigTecDoc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void zugang_data();
    void zugang();
    void schalter_data();
    void schalter();
    void vehicleChar_data();
    void vehicleChar();
    void vorgaben_data();
    void vorgaben();
    void vorgabenSchreiben();
    void sortierungKeys_data();
    void sortierungKeys();
    void gating();
};

void TestPelmoraConfigTecDoc::initTestCase()
{
    setupLocale();
}

// The built-in access data applies only as long as there is no section. An empty section already
// replaces both values with empty ones; they are not filled up from the built-in pair.
void TestPelmoraConfigTecDoc::zugang_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("apikey");

    const QString eingebaut = QStringLiteral("Qm7tVz3KpW9rXc5HnL2dJf8GsY4bTq6MvN1kRw0ZhP3eUx7AyC5j");
    QTest::newRow("no section") << "" << "142" << eingebaut;
    QTest::newRow("section without attributes") << "<tecdoc/>" << "" << "";
    // The key has to be scrambled in the input because reading unscrambles it. The next row shows
    // the counterpart: a key in clear ends as an empty key, while the provider id beside it is
    // still taken.
    QTest::newRow("values") << QStringLiteral("<tecdoc providerid=\"231\" apikey=\"%1\"/>")
                                   .arg(Tz::scrambleText(QStringLiteral("schluessel")))
                            << "231"
                            << "schluessel";
    QTest::newRow("key in clear is not taken") << "<tecdoc providerid=\"231\" apikey=\"schluessel\"/>" << "231" << "";
    // Only a section directly below the root counts, unlike shop elements, which are found at any
    // depth.
    QTest::newRow("nested section is not read") << "<x><tecdoc providerid=\"231\"/></x>" << "142" << eingebaut;
}

void TestPelmoraConfigTecDoc::zugang()
{
    QFETCH(QString, xml);
    QFETCH(QString, provider);
    QFETCH(QString, apikey);

    const PelmoraConfig config = lies(xml);
    QCOMPARE(config.getTecDocZugangsdaten().providerId, provider);
    QCOMPARE(config.getTecDocZugangsdaten().apiKey, apikey);
    QCOMPARE(config.getTecDoc().getProviderId(), provider);

    // On the wire the key is scrambled, never in clear.
    const QDomElement tecdoc = schreibe(config, ClientKordo).firstChildElement(QStringLiteral("tecdoc"));
    QCOMPARE(tecdoc.attribute(QStringLiteral("providerid")), provider);
    // The check has to be left out for an empty key, since contains() is true for an empty string
    // and the test would fail.
    if (!apikey.isEmpty())
        QVERIFY(!tecdoc.attribute(QStringLiteral("apikey")).contains(apikey));
    QCOMPARE(Tz::unscrambleText(tecdoc.attribute(QStringLiteral("apikey"))), apikey);
}

void TestPelmoraConfigTecDoc::schalter_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("usecache");
    QTest::addColumn<bool>("beschreibung");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("fahrzeugtyp");

    // With no attributes the cache is on and the other two switches are off, so usecache is the
    // one whose fallback differs.
    QTest::newRow("missing") << "" << true << false << false << 0;
    QTest::newRow("numbers") << "usecache=\"0\" pelmorabeschreibung=\"1\" debug_output=\"1\" vehicletype=\"1\"" << false
                             << true << true << 1;
    QTest::newRow("flags") << "usecache=\"1\" pelmorabeschreibung=\"T\" debug_output=\"F\" vehicletype=\"x\"" << true
                           << true << false << 0;
    // The letter O belongs to type 1, but the number 2 wins. The letter is output only and is
    // derived from the type when writing.
    QTest::newRow("char is not read") << "vehiclechar=\"O\" vehicletype=\"2\"" << true << false << false << 2;
}

// The three switches are written as the numbers 1 and 0.
void TestPelmoraConfigTecDoc::schalter()
{
    QFETCH(QString, attribute);
    QFETCH(bool, usecache);
    QFETCH(bool, beschreibung);
    QFETCH(bool, debug);
    QFETCH(int, fahrzeugtyp);

    // The switches may be read as 1 and 0 or as T and F. In the written form a "T" from the input
    // comes back as 1.
    const PelmoraConfig config = lies(QStringLiteral("<tecdoc ") + attribute + QStringLiteral("/>"));
    const PelmoraConfig::TecDoc &t = config.getTecDoc();
    QCOMPARE(t.isUseCache(), usecache);
    QCOMPARE(t.isPelmoraBeschreibung(), beschreibung);
    QCOMPARE(t.isDebugOutput(), debug);
    QCOMPARE(t.getFahrzeugTyp(), fahrzeugtyp);

    const QDomElement tecdoc = schreibe(config, ClientFiliale).firstChildElement(QStringLiteral("tecdoc"));
    QCOMPARE(tecdoc.attribute(QStringLiteral("usecache")), usecache ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(tecdoc.attribute(QStringLiteral("pelmorabeschreibung")),
             beschreibung ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(tecdoc.attribute(QStringLiteral("debug_output")), debug ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(tecdoc.attribute(QStringLiteral("vehicletype")), QString::number(fahrzeugtyp));
}

// Types 0, 1 and 2 have their own letters; any other number tried, including a negative one, gives
// U.
void TestPelmoraConfigTecDoc::vehicleChar_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("zeichen");

    QTest::newRow("0") << 0 << "P";
    QTest::newRow("1") << 1 << "O";
    QTest::newRow("2") << 2 << "L";
    QTest::newRow("7") << 7 << "U";
    QTest::newRow("-1") << -1 << "U";
}

void TestPelmoraConfigTecDoc::vehicleChar()
{
    QFETCH(int, typ);
    QFETCH(QString, zeichen);

    const PelmoraConfig config = lies(QStringLiteral("<tecdoc vehicletype=\"%1\"/>").arg(typ));
    const QDomElement tecdoc = schreibe(config, ClientShop).firstChildElement(QStringLiteral("tecdoc"));
    QCOMPARE(tecdoc.attribute(QStringLiteral("vehiclechar")), zeichen);
}

void TestPelmoraConfigTecDoc::vorgaben_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("endverbraucher");
    QTest::addColumn<QString>("geschaeftskunden");

    // An empty list is a preset of its own and creates an entry, while a missing attribute creates
    // none. Group 2 therefore leaves no trace in the expected text.
    QTest::newRow("empty and missing list")
        << "<endverbraucher><baugruppe id=\"1\" einspeiserids=\"\"/><baugruppe id=\"2\"/></endverbraucher>"
        << "1=[]"
        << "";
    QTest::newRow("parts trimmed, empty dropped")
        << "<endverbraucher><baugruppe id=\"1\" einspeiserids=\"12,, 7 \"/></endverbraucher>"
        << "1=[12,7]"
        << "";
    // A part holding just a blank is not empty when the list is split, so it stays and converts to
    // 0, as does "x". A part with nothing between the commas is dropped, as in the row before.
    QTest::newRow("blank part gives 0") << "<geschaeftskunden><baugruppe id=\"1\" einspeiserids=\"4, ,x\"/></geschaeftskunden>"
                                        << ""
                                        << "1=[4,0,0]";
    // "Preis" with a capital is unknown and becomes 1, the value for bestand, instead of being
    // ignored.
    QTest::newRow("sort keys") << "<geschaeftskunden><baugruppe id=\"1\" sortierung=\"Preis\"/>"
                                  "<baugruppe id=\"2\" sortierung=\"hersteller\"/>"
                                  "<baugruppe id=\"3\" sortierung=\"preis\"/></geschaeftskunden>"
                               << ""
                               << "1:1 2:2 3:3";
    // Each attribute overwrites its own preset separately. The list goes from 1 to 2 and survives
    // the third element, which has no list; the sort preset goes from 3 to 2 and survives the
    // second.
    QTest::newRow("same group twice")
        << "<endverbraucher><baugruppe id=\"5\" einspeiserids=\"1\" sortierung=\"preis\"/>"
           "<baugruppe id=\"5\" einspeiserids=\"2\"/><baugruppe id=\"5\" sortierung=\"hersteller\"/></endverbraucher>"
        << "5=[2] 5:2"
        << "";
    // Groups are found at any depth within a section, but a second section for the same audience
    // is ignored, so group 9 is missing.
    QTest::newRow("nested groups, first section only")
        << "<endverbraucher><ast><baugruppe id=\"8\" einspeiserids=\"3\"/></ast></endverbraucher>"
           "<endverbraucher><baugruppe id=\"9\" einspeiserids=\"4\"/></endverbraucher>"
        << "8=[3]"
        << "";
}

void TestPelmoraConfigTecDoc::vorgaben()
{
    QFETCH(QString, xml);
    QFETCH(QString, endverbraucher);
    QFETCH(QString, geschaeftskunden);

    const PelmoraConfig config = lies(QStringLiteral("<tecdoc>") + xml + QStringLiteral("</tecdoc>"));
    const PelmoraConfig::TecDoc &t = config.getTecDoc();
    QCOMPARE(vorgabenText(t.getBaugruppenEinspeiser(true), t.getBaugruppenSortierung(true)), endverbraucher);
    QCOMPARE(vorgabenText(t.getBaugruppenEinspeiser(false), t.getBaugruppenSortierung(false)), geschaeftskunden);

    // Written and read back, the presets are the same.
    QDomDocument doc;
    // The element returned by toXml has to be attached to the document first, as the config is
    // then read from the document itself.
    doc.appendChild(config.toXml(doc, ClientKordo, version(59)));
    const PelmoraConfig wieder(doc);
    QCOMPARE(vorgabenText(wieder.getTecDoc().getBaugruppenEinspeiser(true), wieder.getTecDoc().getBaugruppenSortierung(true)),
             endverbraucher);
    QCOMPARE(vorgabenText(wieder.getTecDoc().getBaugruppenEinspeiser(false),
                          wieder.getTecDoc().getBaugruppenSortierung(false)),
             geschaeftskunden);
}

// Groups with a supplier preset come first in ascending id, then those with
// only a sort preset; each attribute only when the group has that preset.
void TestPelmoraConfigTecDoc::vorgabenSchreiben()
{
    // Covers the combinations: group 20 has both presets, group 10 an empty supplier list, group 5
    // just a sort preset, and group 30 a sort value without a key.
    PelmoraConfig::TecDoc::EinspeiserVorgaben einspeiser{{20, {3, 1}}, {10, {}}};
    PelmoraConfig::TecDoc::SortierungsVorgaben sortierung{{5, 3}, {20, 2}, {30, 0}};
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("tecdoc"));
    PelmoraConfig::writeBaugruppenVorgaben(doc, parent, einspeiser, sortierung, {}, {});

    QCOMPARE(kindNamen(parent), (QStringList{"endverbraucher", "geschaeftskunden"}));
    // Group 20 appears once, with its sort key beside the list, and is not repeated among the
    // sort-only groups 5 and 30. The value 0 has no key and is written as an empty attribute.
    QCOMPARE(baugruppen(parent.firstChildElement(QStringLiteral("endverbraucher"))),
             QStringLiteral("einspeiserids=;id=10 einspeiserids=3,1;id=20;sortierung=hersteller id=5;sortierung=preis "
                            "id=30;sortierung="));
    // The business maps are empty, yet their section element is still created.
    QVERIFY(parent.firstChildElement(QStringLiteral("geschaeftskunden")).firstChildElement().isNull());

    // Read back: the sort preset 0 becomes 1, everything else stays.
    PelmoraConfig::TecDoc::EinspeiserVorgaben e1, e2;
    // The entry for group 99 is put in beforehand to show that reading clears the maps it is
    // given. It must be gone from the result.
    PelmoraConfig::TecDoc::SortierungsVorgaben s1{{99, 1}}, s2;
    PelmoraConfig::readBaugruppenVorgaben(parent, e1, s1, e2, s2);
    QCOMPARE(vorgabenText(e1, s1), QStringLiteral("10=[] 20=[3,1] 5:3 20:2 30:1"));
    QVERIFY(e2.isEmpty() && s2.isEmpty());
}

// Keys must match exactly, in case and without blanks around them. Everything else tried gives 1,
// the same value as bestand.
void TestPelmoraConfigTecDoc::sortierungKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("wert");

    QTest::newRow("bestand") << "bestand" << 1;
    QTest::newRow("hersteller") << "hersteller" << 2;
    QTest::newRow("preis") << "preis" << 3;
    QTest::newRow("capital") << "Preis" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("blank around") << " preis" << 1;
}

void TestPelmoraConfigTecDoc::sortierungKeys()
{
    QFETCH(QString, key);
    QFETCH(int, wert);

    QCOMPARE(PelmoraConfig::artikelSortierungFromKey(key), wert);
    // Rows that reach 1 merely by the fallback cannot be turned back: 1 gives "bestand" and not
    // "Preis" or an empty text.
    if (wert == 1 && key != QLatin1String("bestand"))
        return;
    QCOMPARE(PelmoraConfig::artikelSortierungToKey(wert), key);
}

void TestPelmoraConfigTecDoc::gating()
{
    const PelmoraConfig config(fixture(QStringLiteral("config_komplett.xml")));
    // Runs through the client numbers from the first to the last named here. A client added beyond
    // ClientKesvanApp would not be covered until the bound is moved.
    for (int client = ClientFiliale; client <= ClientKesvanApp; ++client) {
        const bool erwartet = client == ClientFiliale || client == ClientKordo || client == ClientShop;
        const QDomElement tecdoc = schreibe(config, ClientType(client)).firstChildElement(QStringLiteral("tecdoc"));
        QCOMPARE(!tecdoc.isNull(), erwartet);
        if (erwartet)
            QCOMPARE(kindNamen(tecdoc), (QStringList{"endverbraucher", "geschaeftskunden"}));
    }
    // The value 0 has no key, which explains the empty sortierung attribute in vorgabenSchreiben.
    QCOMPARE(PelmoraConfig::artikelSortierungToKey(0), QString());
}

QTEST_GUILESS_MAIN(TestPelmoraConfigTecDoc)
#include "tst_pelmoraconfigtecdoc.moc"
