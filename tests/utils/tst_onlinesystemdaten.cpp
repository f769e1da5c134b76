/*
 * Tests a record that holds the login, address and free options of one online system, together
 * with the static tables that map a type number to a name, status, provider address, delivery-fee
 * rules and logo. Many record tests take the same path: JSON text goes through parse into a
 * record, getters and setters are checked against it, and toJson carries the state into a second
 * record. Table-driven tests pair a _data slot, which fills the rows, with the slot of the same
 * name, which Qt Test runs once per row. Option descriptions and multiplexer settings are tested
 * on objects of their own. The logo test redirects a process-wide image folder and resets it at
 * its end.
 */
#include "utils/onlinesystemdaten.h"

#include "tests/support/testenv.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// Qt Test finds the private slots through the meta-object and runs them in the order declared, so
// a new test needs its declaration here and no registration elsewhere. The class has no data
// members: each slot builds the records it needs, and no test depends on a record left behind by
// another.
class TestOnlineSystemDaten : public QObject
{
    Q_OBJECT

private slots:
    void emptyObjectGivesDefaultsAndAllKeys();
    void readsAndWritesEveryField();
    void normalisationOnReading_data();
    void normalisationOnReading();
    void notJsonGivesDefaults_data();
    void notJsonGivesDefaults();
    void settersRaiseModifiedOnlyOnChange_data();
    void settersRaiseModifiedOnlyOnChange();
    void serverAndTlsTogether();
    void equality();
    void sorting();

    void optionRoundTrip();
    void optionListsEndAtFirstGap();
    void optionDefaults();

    void multiplexerSettings();

    void typNames_data();
    void typNames();
    void typStatus_data();
    void typStatus();
    void anbieterUrls_data();
    void anbieterUrls();
    void zustellGebuehren_data();
    void zustellGebuehren();
    void zustellGebuehrIcons_data();
    void zustellGebuehrIcons();
    void zustellGebuehrLegende();
    void typLogos();
};

namespace {

// The complete key set that toJson must write, 22 names in all. A new field in the record needs
// its key here, and the size checks against 22 in two tests have to move with it.
const QStringList alleSchluessel = {
    "typ", "beschreibung", "benutzername", "kundennummer", "passwort", "server", "ssl", "url",
    "string1", "string2", "string3", "string4", "auswahl1", "auswahl2", "bool1", "bool2",
    "integer1", "integer2", "lieferadressid", "rechnungsadressid", "zertifikat", "filialids",
};

// Returns a null document when the text is not valid JSON, and callers pass that on unchecked. The
// notJsonGivesDefaults test depends on this: the record itself has to cope with a document that
// has no object in it.
QJsonDocument parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text);
}

} // namespace

// Reads an object without any keys, so each getter shows the default of its field, and then checks
// that writing still produces the whole key set. A reader of the JSON can therefore rely on a key
// being there even when its value is empty.
void TestOnlineSystemDaten::emptyObjectGivesDefaultsAndAllKeys()
{
    const OnlineSystemDaten daten(parse("{}"));
    QCOMPARE(daten.getTyp(), 0);
    QVERIFY(daten.getBeschreibung().isEmpty());
    QVERIFY(daten.getBenutzername().isEmpty());
    QVERIFY(daten.getPasswort().isEmpty());
    QVERIFY(daten.getServer().isEmpty());
    QVERIFY(!daten.isSsl());
    QVERIFY(daten.getUrl().isEmpty());
    QVERIFY(daten.getString4().isEmpty());
    QCOMPARE(daten.getAuswahl2(), 0);
    QVERIFY(!daten.getBool1());
    QCOMPARE(daten.getInteger2(), 0);
    QVERIFY(daten.getLieferAdressId().isEmpty());
    QVERIFY(daten.getZertifikat().isEmpty());
    QVERIFY(daten.getFilialIds().isEmpty());
    QVERIFY(!daten.isGeaendert());
    // Comparing with a default-constructed record covers the fields that have no getter check
    // above, as far as operator== looks at them.
    QVERIFY(daten == OnlineSystemDaten());

    const QJsonObject json = daten.toJson().object();
    QCOMPARE(json.size(), 22);
    // Both lists are sorted before comparing, so the order in alleSchluessel is free and can
    // follow the fields.
    QStringList keys = json.keys();
    QStringList expected = alleSchluessel;
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
    // QJsonValue comparison includes the type. An unset number must be written as 0, a text as an
    // empty string and a flag as false; a JSON null in any of these places would fail.
    QCOMPARE(json.value("typ"), QJsonValue(0));
    QCOMPARE(json.value("url"), QJsonValue(QString()));
    QCOMPARE(json.value("ssl"), QJsonValue(false));
    QCOMPARE(json.value("zertifikat"), QJsonValue(QString()));
    // An empty list is written as an empty array, so the key keeps its type whether or not there
    // are entries.
    QCOMPARE(json.value("filialids"), QJsonValue(QJsonArray()));
}

// Takes a stored record with nearly all fields filled, compares each getter with the known content
// of the file, and then sends the record through toJson and back. The expected values below and
// the data file have to be changed together.
void TestOnlineSystemDaten::readsAndWritesEveryField()
{
    QFile file(TestEnv::dataFile(QStringLiteral("utils/onlinesystemdaten/lieferant.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonDocument document = parse(file.readAll());
    QVERIFY(document.isObject());

    const OnlineSystemDaten daten(document);
    QCOMPARE(daten.getTyp(), 2);
    QCOMPARE(daten.getBeschreibung(), QStringLiteral("Teilehaus Nord"));
    QCOMPARE(daten.getBenutzername(), QStringLiteral("bestellung"));
    QCOMPARE(daten.getKundennummer(), QStringLiteral("47110815"));
    // The outer blanks must survive reading: a password is taken from the JSON as it stands, while
    // names and free texts lose theirs.
    QCOMPARE(daten.getPasswort(), QStringLiteral(" mit Leerzeichen "));
    QCOMPARE(daten.getServer(), QStringLiteral("ws.teilehaus.test"));
    QVERIFY(daten.isSsl());
    QCOMPARE(daten.getUrl(), QUrl(QStringLiteral("https://ws.teilehaus.test/api?x=1")));
    QCOMPARE(daten.getString1(), QStringLiteral("Filiale Nord"));
    QCOMPARE(daten.getString2(), QStringLiteral("B"));
    QVERIFY(daten.getString3().isEmpty());
    QCOMPARE(daten.getString4(), QStringLiteral("4"));
    QCOMPARE(daten.getAuswahl1(), 2);
    QCOMPARE(daten.getAuswahl2(), 0);
    QVERIFY(daten.getBool1());
    QVERIFY(!daten.getBool2());
    QCOMPARE(daten.getInteger1(), 30);
    QCOMPARE(daten.getInteger2(), -5);
    QCOMPARE(daten.getLieferAdressId(), QStringLiteral("L-1"));
    QCOMPARE(daten.getRechnungsAdressId(), QStringLiteral("R-9"));
    // The certificate is held as decoded bytes, but JSON can carry only text, so it is stored as
    // Base64. The check on the written key further down shows the encoded form of these same
    // bytes.
    QCOMPARE(daten.getZertifikat(), QByteArray("-----BEGIN CERTIFICATE-----\n"));
    QCOMPARE(daten.getFilialIds(), (QList<int>{1, 2, 7}));
    // Filling a record from JSON is not a change by the user, so the modified flag has to stay
    // down after loading.
    QVERIFY(!daten.isGeaendert());

    // Written back, the record reads the same; texts come out normalised.
    const QJsonObject json = daten.toJson().object();
    QCOMPARE(json.value("url").toString(), QStringLiteral("https://ws.teilehaus.test/api?x=1"));
    QCOMPARE(json.value("zertifikat").toString(), QStringLiteral("LS0tLS1CRUdJTiBDRVJUSUZJQ0FURS0tLS0tCg=="));
    QCOMPARE(json.value("string1").toString(), QStringLiteral("Filiale Nord"));
    QCOMPARE(json.value("filialids").toArray(), (QJsonArray{1, 2, 7}));
    const OnlineSystemDaten wieder(daten.toJson());
    QVERIFY(wieder == daten);
    // Equality ignores some differences, such as outer blanks in free texts, so the written
    // documents are compared as well to catch what operator== lets pass.
    QCOMPARE(wieder.toJson(), daten.toJson());
}

// Each row holds a small JSON object with one key, the name of the field to read back, and the
// value expected after reading. Fields that a row leaves out take their defaults.
void TestOnlineSystemDaten::normalisationOnReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QVariant>("wert");

    // Simplifying goes further than trimming: inner runs of blanks and tabs shrink to one space as
    // well, so "  Teile   Haus \t Nord " becomes "Teile Haus Nord".
    QTest::newRow("beschreibung simplified") << QByteArray("{\"beschreibung\":\"  Teile   Haus \\t Nord \"}")
                                             << "beschreibung" << QVariant("Teile Haus Nord");
    QTest::newRow("passwort kept") << QByteArray("{\"passwort\":\"  geheim \"}") << "passwort" << QVariant("  geheim ");
    QTest::newRow("benutzername trimmed") << QByteArray("{\"benutzername\":\" kunde \"}") << "benutzername"
                                          << QVariant("kunde");
    QTest::newRow("string3 trimmed") << QByteArray("{\"string3\":\" frei \"}") << "string3" << QVariant("frei");
    // An address without a scheme is completed the way a browser would do it, so "shop.test/a" is
    // read as http and not as a relative path.
    QTest::newRow("url from user input") << QByteArray("{\"url\":\"shop.test/a\"}") << "url"
                                         << QVariant(QUrl(QStringLiteral("http://shop.test/a")));
    // An entry that is not a number is not dropped but becomes 0, so [3,"x",7] gives three ids, 3,
    // 0 and 7, and the later ones keep their position.
    QTest::newRow("filialids with a text") << QByteArray("{\"filialids\":[3,\"x\",7]}") << "filialids"
                                           << QVariant("3,0,7");
    QTest::newRow("filialids not an array") << QByteArray("{\"filialids\":5}") << "filialids"
                                            << QVariant("");
    // Characters outside the Base64 alphabet are skipped before decoding. Without the blank, the
    // line break and the asterisk the text is S09SRA==, which decodes to the four bytes KORD.
    QTest::newRow("zertifikat skips foreign characters") << QByteArray("{\"zertifikat\":\"S0 9S\\nRA*==\"}")
                                                         << "zertifikat" << QVariant(QByteArray("KORD"));
    // Values are not converted between JSON types: the text "7" does not count as the number 7,
    // and the number 1 does not count as true in the ssl row. Both fall back to the default.
    QTest::newRow("typ as text") << QByteArray("{\"typ\":\"7\"}") << "typ" << QVariant(0);
    QTest::newRow("typ") << QByteArray("{\"typ\":68}") << "typ" << QVariant(68);
    QTest::newRow("ssl as number") << QByteArray("{\"ssl\":1}") << "ssl" << QVariant(false);
}

// Reads the record once and picks the getter by field name, because the getters return different
// types. The result goes into a QVariant, which lets one comparison serve all rows.
void TestOnlineSystemDaten::normalisationOnReading()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, feld);
    QFETCH(QVariant, wert);

    const OnlineSystemDaten daten(parse(json));
    // The ids are joined into a text such as "3,0,7" so that a table row can state the expected
    // list as a plain string. An empty list gives an empty text.
    QStringList ids;
    for (int id : daten.getFilialIds())
        ids.append(QString::number(id));
    // A field name without a branch below leaves this variant invalid, and the comparison then
    // fails. A new field in the table therefore needs its own branch here.
    QVariant gelesen;
    if (feld == QLatin1String("beschreibung"))
        gelesen = daten.getBeschreibung();
    else if (feld == QLatin1String("passwort"))
        gelesen = daten.getPasswort();
    else if (feld == QLatin1String("benutzername"))
        gelesen = daten.getBenutzername();
    else if (feld == QLatin1String("string3"))
        gelesen = daten.getString3();
    else if (feld == QLatin1String("url"))
        gelesen = daten.getUrl();
    else if (feld == QLatin1String("filialids"))
        gelesen = ids.join(QLatin1Char(','));
    else if (feld == QLatin1String("zertifikat"))
        gelesen = daten.getZertifikat();
    else if (feld == QLatin1String("typ"))
        gelesen = daten.getTyp();
    else if (feld == QLatin1String("ssl"))
        gelesen = daten.isSsl();
    QCOMPARE(gelesen, wert);
}

// Three inputs without a top-level object: text that does not parse, an array, and no bytes at
// all. The array row contains a typ of 2 inside, which must not be picked up.
void TestOnlineSystemDaten::notJsonGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no JSON") << QByteArray("kein json");
    QTest::newRow("array") << QByteArray("[{\"typ\":2}]");
    QTest::newRow("empty") << QByteArray();
}

// Checks the same input on two paths, the constructor and fromJson on a record already in use.
// Both must end at the defaults instead of reporting an error or keeping part of the old state.
void TestOnlineSystemDaten::notJsonGivesDefaults()
{
    QFETCH(QByteArray, text);
    const OnlineSystemDaten daten(parse(text));
    QVERIFY(daten == OnlineSystemDaten());
    QCOMPARE(daten.toJson().object().size(), 22);

    // Reading into a filled record replaces every field.
    OnlineSystemDaten gefuellt;
    // The two fields are given values other than their defaults first; otherwise a fromJson that
    // returned early on bad input would pass unnoticed.
    gefuellt.setTyp(9);
    gefuellt.setFilialIds({1});
    gefuellt.fromJson(parse(text));
    QCOMPARE(gefuellt.getTyp(), 0);
    QVERIFY(gefuellt.getFilialIds().isEmpty());
}

// The columns are the field, the value it is loaded with, the value passed to the setter, whether
// that counts as a change, and what the getter returns afterwards. The rows also record which
// setters clean their input and which keep it as given.
void TestOnlineSystemDaten::settersRaiseModifiedOnlyOnChange_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("neu");
    QTest::addColumn<bool>("geaendert");
    QTest::addColumn<QString>("danach");

    QTest::newRow("benutzername blanks") << "benutzername" << "kunde" << "  kunde " << false << "kunde";
    QTest::newRow("benutzername new") << "benutzername" << "kunde" << "kunde2" << true << "kunde2";
    QTest::newRow("kundennummer blanks") << "kundennummer" << "123" << "123 " << false << "123";
    // The setter trims a password although reading from JSON does not. A stored " geheim " keeps
    // its blanks until a setter call replaces it, and what is set becomes "geheim".
    QTest::newRow("passwort trimmed") << "passwort" << "" << " geheim " << true << "geheim";
    QTest::newRow("passwort blanks") << "passwort" << "geheim" << " geheim " << false << "geheim";
    QTest::newRow("beschreibung simplified") << "beschreibung" << "A B" << " A   B " << false << "A B";
    // The setter of a free text stores and compares the text as given, so " frei " over "frei"
    // raises the flag. This is stricter than operator==, which ignores the outer blanks of such
    // texts.
    QTest::newRow("string1 blanks count") << "string1" << "frei" << " frei " << true << " frei ";
    QTest::newRow("string1 same") << "string1" << "frei" << "frei" << false << "frei";
    QTest::newRow("lieferadressid untrimmed") << "lieferadressid" << "L1" << "L1 " << true << "L1 ";
    QTest::newRow("rechnungsadressid same") << "rechnungsadressid" << "R1" << "R1" << false << "R1";
    QTest::newRow("url same address") << "url" << "shop.test" << "http://shop.test" << false << "http://shop.test";
    QTest::newRow("url new") << "url" << "shop.test" << "https://shop.test" << true << "https://shop.test";
}

// Loads a single field through JSON, calls its setter and checks the flag and the value after it.
// Loading through JSON rather than through the setter matters, because the record then starts with
// the flag down.
void TestOnlineSystemDaten::settersRaiseModifiedOnlyOnChange()
{
    QFETCH(QString, feld);
    QFETCH(QString, gespeichert);
    QFETCH(QString, neu);
    QFETCH(bool, geaendert);
    QFETCH(QString, danach);

    QJsonObject json;
    json.insert(feld, gespeichert);
    OnlineSystemDaten daten{QJsonDocument(json)};
    QVERIFY(!daten.isGeaendert());

    using Setter = void (OnlineSystemDaten::*)(const QString &);
    using Getter = QString (OnlineSystemDaten::*)() const;
    // Maps the field name of a row to its setter and getter as member pointers, so one body serves
    // all text fields. It can hold only pairs with exactly these two signatures.
    const QHash<QString, QPair<Setter, Getter>> felder = {
        {"benutzername", {&OnlineSystemDaten::setBenutzername, &OnlineSystemDaten::getBenutzername}},
        {"kundennummer", {&OnlineSystemDaten::setKundennummer, &OnlineSystemDaten::getKundennummer}},
        {"passwort", {&OnlineSystemDaten::setPasswort, &OnlineSystemDaten::getPasswort}},
        {"beschreibung", {&OnlineSystemDaten::setBeschreibung, &OnlineSystemDaten::getBeschreibung}},
        {"string1", {&OnlineSystemDaten::setString1, &OnlineSystemDaten::getString1}},
        {"lieferadressid", {&OnlineSystemDaten::setLieferAdressId, &OnlineSystemDaten::getLieferAdressId}},
        {"rechnungsadressid", {&OnlineSystemDaten::setRechnungsAdressId, &OnlineSystemDaten::getRechnungsAdressId}},
    };
    // The address is handled apart because its getter returns a QUrl, which does not fit the
    // Getter type.
    if (feld == QLatin1String("url")) {
        daten.setUrl(neu);
        QCOMPARE(daten.isGeaendert(), geaendert);
        QCOMPARE(daten.getUrl(), QUrl(danach));
        return;
    }
    // QHash::value gives a pair of null member pointers for an unknown name, and calling through
    // one is undefined. A wrong field name in the table has to stop here.
    QVERIFY(felder.contains(feld));
    (daten.*felder.value(feld).first)(neu);
    QCOMPARE(daten.isGeaendert(), geaendert);
    QCOMPARE((daten.*felder.value(feld).second)(), danach);

    // Copies carry the flag along.
    const OnlineSystemDaten kopie = daten;
    QCOMPARE(kopie.isGeaendert(), geaendert);
}

// Server and TLS flag are set in one call, and a change in either of them has to raise the
// modified flag. The later part checks the same compare-before-store rule for numbers, flags,
// lists and the certificate.
void TestOnlineSystemDaten::serverAndTlsTogether()
{
    OnlineSystemDaten daten;
    // The server name is trimmed before it is compared, so two blanks equal the empty default and
    // nothing counts as changed.
    daten.setServer(QStringLiteral("  "), false);
    QVERIFY(!daten.isGeaendert());
    daten.setServer(QStringLiteral(" ws.test "), false);
    QVERIFY(daten.isGeaendert());
    QCOMPARE(daten.getServer(), QStringLiteral("ws.test"));

    // Building a new record from the JSON of the last one is how a clean starting point is made
    // here: same content, but with the flag down again. The server name then stays the same and
    // only TLS differs.
    OnlineSystemDaten nurTls(daten.toJson());
    nurTls.setServer(QStringLiteral("ws.test"), true);
    QVERIFY(nurTls.isGeaendert());
    QVERIFY(nurTls.isSsl());

    OnlineSystemDaten gleich(nurTls.toJson());
    gleich.setServer(QStringLiteral("ws.test  "), true);
    QVERIFY(!gleich.isGeaendert());

    // The other scalar setters compare as well.
    OnlineSystemDaten zahlen;
    // Each call passes the value the field already has by default. One setter that raised the flag
    // without comparing would fail the single check after the group.
    zahlen.setAuswahl1(0);
    zahlen.setBool2(false);
    zahlen.setInteger1(0);
    zahlen.setTyp(0);
    zahlen.setFilialIds({});
    zahlen.setZertifikat(QByteArray());
    QVERIFY(!zahlen.isGeaendert());
    zahlen.setFilialIds({4, 5});
    QVERIFY(zahlen.isGeaendert());
    OnlineSystemDaten listen(zahlen.toJson());
    listen.setFilialIds({4, 5});
    QVERIFY(!listen.isGeaendert());
    // The order of the ids counts: the same two numbers swapped are a change.
    listen.setFilialIds({5, 4});
    QVERIFY(listen.isGeaendert());
}

// Separates what equality looks at from what it leaves out. Outer blanks in free texts and the
// modified flag do not matter, while the type and the password do.
void TestOnlineSystemDaten::equality()
{
    OnlineSystemDaten a;
    a.setTyp(2);
    a.setString2(QStringLiteral("frei"));
    OnlineSystemDaten b(a.toJson());
    // The setter keeps these blanks, so b really holds a different text from a at the moment of
    // the comparison, which the raised flag confirms.
    b.setString2(QStringLiteral("  frei "));
    QVERIFY(b.isGeaendert());
    // Free texts differing only in their outer blanks compare equal, and so
    // do records differing only in the modified flag.
    QVERIFY(a == b);
    const OnlineSystemDaten c(a.toJson());
    QVERIFY(!c.isGeaendert());
    QVERIFY(a.isGeaendert());
    QVERIFY(a == c);

    OnlineSystemDaten d(a.toJson());
    d.setTyp(3);
    QVERIFY(a != d);
    OnlineSystemDaten e(a.toJson());
    e.setPasswort(QStringLiteral("x"));
    QVERIFY(a != e);
}

// The order is by description first and by type number second. The record "Ahaus" with type 90
// comes before "Nord" with type 1, so the number decides only among equal descriptions.
void TestOnlineSystemDaten::sorting()
{
    auto record = [](const QString &beschreibung, int typ) {
        OnlineSystemDaten d;
        d.setBeschreibung(beschreibung);
        d.setTyp(typ);
        return d;
    };
    QList<OnlineSystemDaten> list = {record("Nord", 2), record("Ost", 1), record("Nord", 1), record("Ahaus", 90)};
    // std::sort needs a strict weak ordering, which is why the last check makes sure that a record
    // is not less than an equal one.
    std::sort(list.begin(), list.end());
    QStringList order;
    for (const OnlineSystemDaten &d : list)
        order.append(d.getBeschreibung() + QString::number(d.getTyp()));
    QCOMPARE(order, (QStringList{"Ahaus90", "Nord1", "Nord2", "Ost1"}));
    QVERIFY(!(record("Nord", 1) < record("Nord", 1)));
}

// Fills an option with values unlike the defaults, so that a member forgotten in toJson or
// fromJson shows up. The object is checked in its written form, after reading back, and as a copy.
void TestOnlineSystemDaten::optionRoundTrip()
{
    OnlineSystemDaten::Option option(QStringLiteral("Kundennummer"));
    option.max_width = 120;
    option.hinweistext = QStringLiteral("Wie auf der Rechnung");
    option.optional = true;
    option.integer_min = 1;
    option.integer_max = 99;
    option.regexp.setPattern(QStringLiteral("^[0-9]+$"));
    option.passwort_echomode = true;
    option.auswahlliste = {{10, QStringLiteral("Abholung")}, {20, QStringLiteral("Zustellung")}};
    option.auswahlliste_default_index = 1;
    option.bekannte_server = {{QStringLiteral("Test"), QStringLiteral("test.ws.test")}};

    const QJsonObject json = option.toJson();
    QCOMPARE(json.value("labeltext").toString(), QStringLiteral("Kundennummer"));
    QCOMPARE(json.value("regexp").toString(), QStringLiteral("^[0-9]+$"));
    // Lists are flattened into numbered key and value pairs counted from 0, so the second entry,
    // 20 with "Zustellung", is found under auswahlliste_key1 and auswahlliste_value1.
    QCOMPARE(json.value("auswahlliste_key1").toInt(), 20);
    QCOMPARE(json.value("auswahlliste_value0").toString(), QStringLiteral("Abholung"));
    QCOMPARE(json.value("bekannte_server_key0").toString(), QStringLiteral("Test"));
    QCOMPARE(json.value("bekannte_server_value0").toString(), QStringLiteral("test.ws.test"));
    // Nine single members, two choices with two keys each, and one known server with two keys make
    // 15. A new member of Option changes the first number.
    QCOMPARE(json.size(), 9 + 4 + 2);

    OnlineSystemDaten::Option gelesen;
    // The target starts with three entries where the JSON has two. Reading must replace the list;
    // appending would give five entries, and overwriting in place would leave the third.
    gelesen.auswahlliste = {{1, QStringLiteral("alt")}, {2, QStringLiteral("alt")}, {3, QStringLiteral("alt")}};
    gelesen.fromJson(json);
    QCOMPARE(gelesen.labeltext, option.labeltext);
    QCOMPARE(gelesen.max_width, 120);
    QCOMPARE(gelesen.hinweistext, option.hinweistext);
    QVERIFY(gelesen.optional);
    QCOMPARE(gelesen.integer_min, 1);
    QCOMPARE(gelesen.integer_max, 99);
    QCOMPARE(gelesen.regexp.pattern(), option.regexp.pattern());
    QVERIFY(gelesen.passwort_echomode);
    QCOMPARE(gelesen.auswahlliste, option.auswahlliste);
    QCOMPARE(gelesen.auswahlliste_default_index, 1);
    QCOMPARE(gelesen.bekannte_server, option.bekannte_server);
    QCOMPARE(gelesen.toJson(), json);

    const OnlineSystemDaten::Option kopie(option);
    QCOMPARE(kopie.toJson(), json);
}

// Reading counts up from index 0 and stops at the first missing key. Keys 0 and 1 are read, index
// 2 is absent, and so the complete pair at index 3 is not reached.
void TestOnlineSystemDaten::optionListsEndAtFirstGap()
{
    const QJsonObject json = parse("{\"auswahlliste_key0\":1,\"auswahlliste_value0\":\"eins\","
                                   "\"auswahlliste_key1\":2,"
                                   "\"auswahlliste_key3\":4,\"auswahlliste_value3\":\"vier\","
                                   "\"bekannte_server_value0\":\"ohne Schluessel\"}")
                                 .object();
    OnlineSystemDaten::Option option;
    option.fromJson(json);
    // The key alone decides whether an entry exists. Index 1 has no value and still becomes an
    // entry with an empty text, whereas a server value without its key gives none.
    QCOMPARE(option.auswahlliste, (QList<QPair<int, QString>>{{1, QStringLiteral("eins")}, {2, QString()}}));
    QVERIFY(option.bekannte_server.isEmpty());
}

void TestOnlineSystemDaten::optionDefaults()
{
    const OnlineSystemDaten::Option neu(QStringLiteral("Server"));
    QCOMPARE(neu.labeltext, QStringLiteral("Server"));
    QCOMPARE(neu.max_width, 0);
    QVERIFY(!neu.optional);
    QVERIFY(neu.regexp.pattern().isEmpty());
    QCOMPARE(neu.auswahlliste_default_index, -1);

    OnlineSystemDaten::Option gelesen(QStringLiteral("alt"));
    // Reading an empty object resets the members instead of leaving the old ones: the label is
    // cleared, and the default index goes back to -1 rather than to the 0 a missing number would
    // usually give.
    gelesen.fromJson(QJsonObject());
    QVERIFY(gelesen.labeltext.isEmpty());
    QCOMPARE(gelesen.auswahlliste_default_index, -1);
    QVERIFY(!gelesen.passwort_echomode);
}

// Covers the normalising setters and getters of the supplier settings first, and then which
// members take part in comparison. Each variant is a copy of a with one member changed, so a
// difference can come only from that member.
void TestOnlineSystemDaten::multiplexerSettings()
{
    MultiplexerLieferantEinstellungen a;
    a.setZustellGebuehren({{1, QStringLiteral("Express")}});
    a.setZustellGebuehrLinks({{10, 1}, {11, 2}});
    a.setHinweis(QStringLiteral("  Bestellschluss 16 Uhr "));
    a.setEinspeiser({{30, QStringLiteral("Teilehaus")}, {5, QStringLiteral("Lager")}});
    QCOMPARE(a.getHinweis(), QStringLiteral("Bestellschluss 16 Uhr"));
    // The ids come back in ascending order although they were put in as 30 and 5. Asking for the
    // name of an id that is not there gives an empty text.
    QCOMPARE(a.getEinspeiserIDs(), (QList<int>{5, 30}));
    QCOMPARE(a.getEinspeiserName(30), QStringLiteral("Teilehaus"));
    QVERIFY(a.getEinspeiserName(31).isEmpty());
    // Hands the object its own list back. A setter that cleared its member before copying could
    // lose the entry if the getter returned a reference to it.
    a.setZustellGebuehren(a.getZustellGebuehren());
    QCOMPARE(a.getZustellGebuehren().size(), 1);

    // The delivery-fee list does not take part in the comparison.
    MultiplexerLieferantEinstellungen b = a;
    b.setZustellGebuehren({{2, QStringLiteral("Standard")}, {3, QStringLiteral("Abholung")}});
    QVERIFY(a == b);

    MultiplexerLieferantEinstellungen c = a;
    // The links are the same two pairs in reverse order, and that alone makes the objects unequal.
    c.setZustellGebuehrLinks({{11, 2}, {10, 1}});
    QVERIFY(a != c);
    MultiplexerLieferantEinstellungen d = a;
    d.setEinspeiser({{30, QStringLiteral("Teilehaus")}, {5, QStringLiteral("Lager 2")}});
    QVERIFY(a != d);
    MultiplexerLieferantEinstellungen e = a;
    e.setHinweis(QStringLiteral("Anderer Hinweis"));
    QVERIFY(a != e);
    // Only the hint differs between the two, so the order comes from that text: "Anderer Hinweis"
    // sorts before "Bestellschluss 16 Uhr".
    QVERIFY(e < a);
    QVERIFY(!(a < e));
}

// Numbers without a name, including a negative one and one far above the others, must give an
// empty text. Several numbers may share a name, as 4 and 83 do.
void TestOnlineSystemDaten::typNames_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << QStringLiteral("webU (Kolb & Sörgel)");
    QTest::newRow("2") << 2 << QStringLiteral("TecCom");
    QTest::newRow("4") << 4 << QStringLiteral("Offline-System");
    QTest::newRow("83") << 83 << QStringLiteral("Offline-System");
    QTest::newRow("61") << 61 << QStringLiteral("Filial-Loopback-System");
    // The state of a type is part of the name: the bracketed suffix is appended for types in
    // development and for those being phased out, while the retired type 76 has none.
    QTest::newRow("66 in development") << 66 << QStringLiteral("Flennor [noch in Entwicklung]");
    QTest::newRow("67") << 67 << QStringLiteral("Tokić");
    QTest::newRow("74 phasing out") << 74 << QStringLiteral("Materom [auslaufend]");
    QTest::newRow("76 retired") << 76 << QStringLiteral("Alanko-Webservice");
    QTest::newRow("79") << 79 << QStringLiteral("J+M Autodíly");
    QTest::newRow("95") << 95 << QStringLiteral("WM-Service (Wessels+Müller) [noch in Entwicklung]");
    QTest::newRow("96") << 96 << QString();
    QTest::newRow("200") << 200 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void TestOnlineSystemDaten::typNames()
{
    QFETCH(int, typ);
    QFETCH(QString, name);
    QCOMPARE(OnlineSystemDaten::getTypName(typ), name);
}

// The non-zero states are 1, 2, 4, 8 and 16, each a separate bit, so callers can test for several
// of them with one mask.
void TestOnlineSystemDaten::typStatus_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("status");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("96") << 96 << 0;
    // Type 200 has no name, yet its status is 1, so that status does not prove that a type is
    // known. The nameless types 0 and 96 give 0 instead.
    QTest::newRow("200") << 200 << 1;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("97") << 97 << 1;
    QTest::newRow("61") << 61 << 2;
    QTest::newRow("81") << 81 << 2;
    QTest::newRow("1") << 1 << 4;
    QTest::newRow("88") << 88 << 4;
    QTest::newRow("41") << 41 << 8;
    QTest::newRow("94") << 94 << 8;
    QTest::newRow("74") << 74 << 16;
}

void TestOnlineSystemDaten::typStatus()
{
    QFETCH(int, typ);
    QFETCH(int, status);
    QCOMPARE(OnlineSystemDaten::getTypStatus(typ), status);
}

// Only the scheme is listed, which keeps the provider addresses themselves out of the test. An
// empty scheme stands for types where no address is expected, for instance those whose entry has
// an empty host.
void TestOnlineSystemDaten::anbieterUrls_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("scheme"); // empty: no address
    QTest::newRow("2 https") << 2 << "https";
    QTest::newRow("31 http") << 31 << "http";
    QTest::newRow("91 http") << 91 << "http";
    QTest::newRow("74 phasing out") << 74 << "https";
    QTest::newRow("95 in development") << 95 << "https";
    QTest::newRow("76 retired") << 76 << QString();
    QTest::newRow("36 empty host") << 36 << QString();
    QTest::newRow("77 empty host") << 77 << QString();
    QTest::newRow("6 no entry") << 6 << QString();
    QTest::newRow("81 loopback") << 81 << QString();
    QTest::newRow("0") << 0 << QString();
}

// For a type without an address the result has to be a completely empty QUrl, not one with a
// scheme and no host, so that callers can test isEmpty alone.
void TestOnlineSystemDaten::anbieterUrls()
{
    QFETCH(int, typ);
    QFETCH(QString, scheme);
    const QUrl url = OnlineSystemDaten::getAnbieterUrl(typ);
    if (scheme.isEmpty()) {
        QVERIFY(url.isEmpty());
        return;
    }
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), scheme);
    QVERIFY(!url.host().isEmpty());

    // Two pairs of kinds share one provider.
    QCOMPARE(OnlineSystemDaten::getAnbieterUrl(16).host(), OnlineSystemDaten::getAnbieterUrl(94).host());
    QCOMPARE(OnlineSystemDaten::getAnbieterUrl(13).host(), OnlineSystemDaten::getAnbieterUrl(95).host());
    QVERIFY(OnlineSystemDaten::getAnbieterUrl(2).host() != OnlineSystemDaten::getAnbieterUrl(7).host());
}

// The two answers must be read together: types 3 and 0 have no delivery fee and still report it as
// optional, so optional on its own does not mean that a fee exists.
void TestOnlineSystemDaten::zustellGebuehren_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<bool>("hat");
    QTest::addColumn<bool>("optional");
    QTest::newRow("25 optional") << 25 << true << true;
    QTest::newRow("68 optional") << 68 << true << true;
    QTest::newRow("2 required") << 2 << true << false;
    QTest::newRow("81 required") << 81 << true << false;
    QTest::newRow("95 required") << 95 << true << false;
    QTest::newRow("3 none") << 3 << false << true;
    QTest::newRow("0 none") << 0 << false << true;
}

void TestOnlineSystemDaten::zustellGebuehren()
{
    QFETCH(int, typ);
    QFETCH(bool, hat);
    QFETCH(bool, optional);
    QCOMPARE(OnlineSystemDaten::hatZustellGebuehr(typ), hat);
    QCOMPARE(OnlineSystemDaten::isZustellGebuehrOptional(typ), optional);
}

// Type 2 checks the fee against the known names and gets 163 or 241. For type 68 the answer is 240
// whether or not the name is listed, and a type without delivery fees gets 0.
void TestOnlineSystemDaten::zustellGebuehrIcons_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("gebuehr");
    QTest::addColumn<int>("icon");
    QTest::newRow("68 listed") << 68 << "Express" << 240;
    QTest::newRow("68 unlisted") << 68 << "Kurier" << 240;
    QTest::newRow("6 unlisted") << 6 << "Kurier" << 240;
    QTest::newRow("2 listed") << 2 << "Express" << 163;
    QTest::newRow("2 unlisted") << 2 << "Kurier" << 241;
    QTest::newRow("3 no fee") << 3 << "Express" << 0;
}

void TestOnlineSystemDaten::zustellGebuehrIcons()
{
    QFETCH(int, typ);
    QFETCH(QString, gebuehr);
    QFETCH(int, icon);
    const QSet<QString> bekannt = {QStringLiteral("Express"), QStringLiteral("Standard")};
    QCOMPARE(int(OnlineSystemDaten::getZustellGebuehrIcon(typ, gebuehr, bekannt)), icon);
}

// The legend explains the three icons that the icon test expects for types with a fee, so a
// changed number has to be changed in both places. The order of the entries is part of the check.
void TestOnlineSystemDaten::zustellGebuehrLegende()
{
    const QList<QPair<Tz::Icon, QString>> legende = OnlineSystemDaten::getZustellGebuehrLegende();
    QCOMPARE(legende.size(), 3);
    QCOMPARE(int(legende.at(0).first), 163);
    QCOMPARE(int(legende.at(1).first), 240);
    QCOMPARE(int(legende.at(2).first), 241);
    QCOMPARE(legende.at(0).second,
             QStringLiteral("Die Zustellgebühr ist beim gewählten Online-System bekannt und wird vom Server akzeptiert."));
    QVERIFY(legende.at(1).second.startsWith(QStringLiteral("Die korrekte Schreibweise muss am Multiplexer-Server")));
    QCOMPARE(legende.at(2).second,
             QStringLiteral("Die Zustellgebühr ist beim Online-System unbekannt und wird vom Server nicht akzeptiert."));
}

// Builds its own image folder, points the icon lookup at it, and checks loading, caching and
// missing sizes in turn. The folder has to be set before the first call for height 24, because the
// map for that height is kept afterwards.
void TestOnlineSystemDaten::typLogos()
{
    // A private image folder with the three pictures in the 24 px folder only.
    QTemporaryDir bilder;
    QVERIFY(bilder.isValid());
    // The images of each height lie in a subfolder named after it. It has to exist before saving,
    // since QImage::save does not create folders.
    QVERIFY(QDir(bilder.path()).mkdir(QStringLiteral("24")));
    // Each picture is filled with one colour, so a single pixel tells which file a type got:
    // kesvan for 68, pelmora for 6 and import for 4. PNG is lossless, so the colours come back
    // exactly.
    const QList<QPair<QString, QColor>> dateien = {
        {QStringLiteral("kesvan"), Qt::red}, {QStringLiteral("pelmora"), Qt::green}, {QStringLiteral("import"), Qt::blue}};
    for (const auto &datei : dateien) {
        QImage bild(24, 24, QImage::Format_ARGB32);
        bild.fill(datei.second);
        QVERIFY(bild.save(bilder.filePath(QStringLiteral("24/%1.png").arg(datei.first))));
    }
    Tz::setIconImagesDir(bilder.path());

    const QMap<OnlineSystemDaten::Typ, TzImage> logos = OnlineSystemDaten::getTypLogos(24);
    QCOMPARE(logos.keys(), (QList<int>{4, 6, 68}));
    QCOMPARE(QColor(logos.value(68).pixel(3, 3)), QColor(Qt::red));
    QCOMPARE(QColor(logos.value(6).pixel(3, 3)), QColor(Qt::green));
    QCOMPARE(QColor(logos.value(4).pixel(3, 3)), QColor(Qt::blue));
    QCOMPARE(logos.value(68).height(), 24);

    // The second call at that height returns the same map.
    const QMap<OnlineSystemDaten::Typ, TzImage> wieder = OnlineSystemDaten::getTypLogos(24);
    QCOMPARE(wieder.keys(), logos.keys());
    for (int typ : logos.keys())
        QCOMPARE(wieder.value(typ).cacheKey(), logos.value(typ).cacheKey());

    // Without pictures of that height the kinds are still there, without image.
    const QMap<OnlineSystemDaten::Typ, TzImage> klein = OnlineSystemDaten::getTypLogos(11);
    QCOMPARE(klein.size(), 3);
    QVERIFY(klein.value(6).isNull());
    // The folder setting outlives this test and the temporary directory is deleted on return, so
    // the path must not stay in use.
    Tz::setIconImagesDir(QString());
}

// Runs with a QCoreApplication, so no display is needed; this works because the tests use QImage
// and not QPixmap. The moc include after it is required since the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestOnlineSystemDaten)
#include "tst_onlinesystemdaten.moc"
