/*
 * Checks how TecDocFahrzeug turns the JSON of a vehicle into typed values, display texts and a
 * picture. Most tests build a small JSON object, construct a vehicle from it and compare the
 * getters, with data rows for the edge cases; missing or wrongly typed members must lead to
 * defaults. The id type is tested by itself for text conversion, ordering and hashing. The picture
 * tests use an HTTP server of their own and count requests, since loading is lazy and its result
 * is kept in the vehicle. The last test sends vehicles through a queued signal and needs a running
 * event loop.
 */
#include "tecdoc/tecdocfahrzeug.h"

#include "tests/support/testenv.h"
#include "tests/support/testhttpserver.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <QtTest>

class TestTecDocFahrzeug : public QObject
{
    Q_OBJECT

private slots:
    void vollstaendigesFahrzeug();
    void leeresObjekt();
    void falscheTypenGebenStandardwerte();
    void typAusCode_data();
    void typAusCode();
    void idText_data();
    void idText();
    void idAusText_data();
    void idAusText();
    void idOrdnungUndHash();
    void namenUndCodes_data();
    void namenUndCodes();
    void jahrMonat_data();
    void jahrMonat();
    void baujahre_data();
    void baujahre();
    void leistung_data();
    void leistung();
    void bildUrl_data();
    void bildUrl();
    void bildWirdEinmalGeladen();
    void bildFehlerVersuchtErneut();
    void metaTypenDurchQueuedSignal();
};

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object, so a
// typing mistake in a test's JSON shows up as default values and not as an error.
QJsonObject objekt(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonObject fixture(const QString &name)
{
    QFile datei(TestEnv::dataFile(QStringLiteral("tecdoc/") + name));
    // A file that cannot be opened also ends as an empty object. That is why
    // vollstaendigesFahrzeug checks isEmpty() first: otherwise each getter would seem to be wrong.
    return datei.open(QIODevice::ReadOnly) ? objekt(datei.readAll()) : QJsonObject();
}

QByteArray pngBytes(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is encoded. The tests look only
    // at sizes, not at the colour.
    bild.fill(Qt::red);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// A vehicle whose first picture is at the address.
TecDocFahrzeug mitBild(const QUrl &url)
{
    const QJsonObject bild{ { "imageURL400", url.toString() } };
    return TecDocFahrzeug(QJsonObject{ { "vehicleImages", QJsonArray{ bild } } });
}

// Sends a vehicle through a queued connection, as windows on different
// threads hand vehicles to each other.
class Sender : public QObject
{
    Q_OBJECT
signals:
    // A queued connection stores copies of the arguments, so each of these four types has to be
    // copyable and known to the meta-type system, including the set of ids.
    void fahrzeug(const TecDocFahrzeug &f, const TecDocFahrzeug::FahrzeugID &id, TecDocFahrzeug::VehicleType typ,
                  const QSet<TecDocFahrzeug::FahrzeugID> &ids);
};

} // namespace

// Reads one complete record and compares nearly every getter. Lists are treated differently: model
// codes are collected from two texts without repeats, while the KBA numbers keep their repeats,
// and an entry of the wrong type holds its place as an empty string.
void TestTecDocFahrzeug::vollstaendigesFahrzeug()
{
    const QJsonObject json = fixture(QStringLiteral("fahrzeug-passat.json"));
    QVERIFY(!json.isEmpty());
    const TecDocFahrzeug f(json);

    QVERIFY(f.isValid());
    QCOMPARE(f.getFahrzeugID(), TecDocFahrzeug::FahrzeugID(0, 19034));
    QCOMPARE(f.getFahrzeugID().toString(), QStringLiteral("P:19034"));
    QCOMPARE(f.getAufbauArt(), QStringLiteral("Stufenheck"));
    QCOMPARE(f.getTypBezeichnung(), QStringLiteral("1.9 TDI"));
    QCOMPARE(f.getZylinder(), 4);
    QCOMPARE(f.getHubraumCcm(), 1896);
    QCOMPARE(f.getHubraumLiter(), QStringLiteral("1.9"));
    QCOMPARE(f.getKraftstoff(), QStringLiteral("Diesel"));
    QCOMPARE(f.getGemischaufbereitung(), QStringLiteral("Direkteinspritzung"));
    QCOMPARE(f.getAntrieb(), QStringLiteral("Frontantrieb"));
    QCOMPARE(f.getMotorartSchluessel(), 1);
    QCOMPARE(f.getMotorart(), QStringLiteral("Dieselmotor"));
    QCOMPARE(f.getHerstellerID(), 121);
    QCOMPARE(f.getHerstellerName(), QStringLiteral("VW"));
    QCOMPARE(f.getModellreiheId(), 5163);
    QCOMPARE(f.getModellreiheName(), QStringLiteral("PASSAT B5"));
    QCOMPARE(f.getModellreihe(), TecDocModellreihe(121, 5163, QStringLiteral("PASSAT B5")));
    QCOMPARE(f.getPsVon(), 110);
    QCOMPARE(f.getKiloWattBis(), 81);
    QCOMPARE(f.getVentile(), 2);
    // Only year and month are known, so both dates are put on the first day of the month; the
    // texts show just month and year.
    QCOMPARE(f.getBaujahrVon(), QDate(1996, 10, 1));
    QCOMPARE(f.getBaujahrBis(), QDate(2000, 11, 1));
    QCOMPARE(f.getBaujahrVonText(), QStringLiteral("10/1996"));
    QCOMPARE(f.getBaujahre(), QStringLiteral("10/1996 bis 11/2000"));
    QCOMPARE(f.getTonnage().getEinheit(), Menge::Tonne);
    QCOMPARE(f.getTonnage().toDouble(), 7.5);
    QCOMPARE(f.getAchskonfiguration(), QStringLiteral("4x2"));
    // Series codes first, each once, though the description repeats 3B2.
    QCOMPARE(f.getModellCodes(), QStringList({ "3B2", "3B5" }));
    QCOMPARE(f.getMotorCodes(), QStringList({ "AFN", "AVG", "123" }));
    // A number in the list is no text.
    QCOMPARE(f.getKbaNummern(), QStringList({ "0603454", "0603454", "" }));
    QCOMPARE(f.getBildUrl(), QUrl(QStringLiteral("https://images.example.test/400/19034.jpg")));
    QCOMPARE(f.getBezeichnung(), QStringLiteral("VW PASSAT B5 1.9 TDI"));
    QCOMPARE(f.getLeistungKW(), QStringLiteral("81 kW"));
    QCOMPARE(f.getLeistungPS(), QStringLiteral("110 PS"));

    // Copies carry every value.
    TecDocFahrzeug kopie;
    // Assigns to an existing vehicle on purpose, which exercises the assignment operator; the copy
    // constructor is used in bildWirdEinmalGeladen.
    kopie = f;
    QCOMPARE(kopie.getBezeichnung(), f.getBezeichnung());
    QCOMPARE(kopie.getMotorCodes(), f.getMotorCodes());
}

void TestTecDocFahrzeug::leeresObjekt()
{
    // The braces matter: with round brackets this line would declare a function that returns a
    // vehicle.
    const TecDocFahrzeug f{ QJsonObject() };
    QVERIFY(!f.isValid());
    QCOMPARE(f.getFahrzeugID(), TecDocFahrzeug::FahrzeugID(-1, 0));
    QCOMPARE(f.getBezeichnung(), QString());
    QCOMPARE(f.getBaujahre(), QString());
    QCOMPARE(f.getLeistungKW(), QString());
    // The tonnage is a valid amount of 0 tonnes even for an empty vehicle, so its isValid() does
    // not tell whether a value was delivered.
    QVERIFY(f.getTonnage().isValid());
    QCOMPARE(f.getTonnage().toDouble(), 0.0);
    QCOMPARE(f.getTonnage().getEinheit(), Menge::Tonne);
    QVERIFY(f.getModellCodes().isEmpty());
    QVERIFY(f.getBildUrl().isEmpty());
    QVERIFY(!TecDocFahrzeug().isValid());
}

void TestTecDocFahrzeug::falscheTypenGebenStandardwerte()
{
    const TecDocFahrzeug f(objekt(R"({"linkageTargetType":"p","linkageTargetId":"77","mfrName":5,
        "cylinders":"4","capacityCC":1896.7,"beginYearMonth":199610,"engines":["AFN"],"kbaNumbers":"0603"})"));
    // Lower-case type code: no type, so not valid whatever the id.
    QCOMPARE(f.getFahrzeugID().typ, TecDocFahrzeug::KeinTyp);
    // The id was sent as the text "77" and is not converted, so it falls back to 0, as the
    // cylinders sent as "4" do below.
    QCOMPARE(f.getFahrzeugID().id, 0);
    QVERIFY(!f.isValid());
    QCOMPARE(f.getHerstellerName(), QString());
    QCOMPARE(f.getZylinder(), 0);
    // 1896.7 is cut to 1896 and not rounded. QJsonValue::toInt() alone would not do, as it returns
    // its default for a number with decimals.
    QCOMPARE(f.getHubraumCcm(), 1896);
    // A year and month given as a number is no text: invalid.
    QVERIFY(!f.getBaujahrVon().isValid());
    // The entry is a plain string where an object with a code is expected. It is not skipped but
    // leaves one empty code, whereas a kbaNumbers member that is no array gives an empty list.
    QCOMPARE(f.getMotorCodes(), QStringList({ "" }));
    QVERIFY(f.getKbaNummern().isEmpty());
}

void TestTecDocFahrzeug::typAusCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("typ");
    // The code must match exactly: one capital letter out of three. Everything else, "U" included,
    // gives -1.
    QTest::newRow("P") << "P" << 0;
    QTest::newRow("O") << "O" << 1;
    QTest::newRow("L") << "L" << 2;
    QTest::newRow("lower p") << "p" << -1;
    QTest::newRow("U") << "U" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("PP") << "PP" << -1;
}

void TestTecDocFahrzeug::typAusCode()
{
    QFETCH(QString, code);
    QFETCH(int, typ);
    QCOMPARE(int(TecDocFahrzeug::getTypFromCode(code)), typ);
    // The way back is checked only for known types, because -1 stands for many different inputs
    // and cannot return the text it came from.
    if (typ >= 0)
        QCOMPARE(TecDocFahrzeug::getTypCode(typ), code);
    QCOMPARE(TecDocFahrzeug::getVehicleTypes(),
             QList<TecDocFahrzeug::VehicleType>({ TecDocFahrzeug::PKW, TecDocFahrzeug::NKW, TecDocFahrzeug::TypL }));
}

void TestTecDocFahrzeug::idText_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gueltig");
    QTest::newRow("P:4711") << 0 << 4711 << "P:4711" << true;
    QTest::newRow("L:5") << 2 << 5 << "L:5" << true;
    // Valid means a type that is not negative and an id above 0. Type 7 therefore passes although
    // it has no letter, and its text uses "U"; an invalid id gives an empty text.
    QTest::newRow("unknown type 7") << 7 << 5 << "U:5" << true;
    QTest::newRow("id 0") << 0 << 0 << "" << false;
    QTest::newRow("no type") << -1 << 5 << "" << false;
    QTest::newRow("negative id") << 1 << -3 << "" << false;
}

void TestTecDocFahrzeug::idText()
{
    QFETCH(int, typ);
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(bool, gueltig);
    const TecDocFahrzeug::FahrzeugID fid(typ, id);
    QCOMPARE(fid.isValid(), gueltig);
    QCOMPARE(fid.toString(), text);
}

void TestTecDocFahrzeug::idAusText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("id");
    // Blanks around the text are ignored and there must be exactly two parts. The halves are then
    // read independently: "X:12" keeps the 12 without a type, and "O:abc" keeps type 1 with id 0.
    // Both are invalid ids that still carry a value, so callers have to check isValid().
    QTest::newRow("with blanks") << "  P:12 " << 0 << 12;
    QTest::newRow("O") << "O:7" << 1 << 7;
    QTest::newRow("three parts") << "P:12:3" << -1 << 0;
    QTest::newRow("no colon") << "12" << -1 << 0;
    QTest::newRow("unknown code") << "X:12" << -1 << 12;
    QTest::newRow("no number") << "O:abc" << 1 << 0;
    QTest::newRow("empty") << "" << -1 << 0;
}

void TestTecDocFahrzeug::idAusText()
{
    QFETCH(QString, text);
    QFETCH(int, typ);
    QFETCH(int, id);
    const TecDocFahrzeug::FahrzeugID fid = TecDocFahrzeug::FahrzeugID::fromString(text);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(int(fid.typ), typ);
    QCOMPARE(fid.id, id);
}

void TestTecDocFahrzeug::idOrdnungUndHash()
{
    using ID = TecDocFahrzeug::FahrzeugID;
    // The type is compared before the id, so (0, 5) precedes (1, 1) although 5 is larger than 1.
    QVERIFY(ID(0, 5) < ID(1, 1));
    // Ids are ordered as numbers; compared as text, "10" would come before "2".
    QVERIFY(ID(1, 2) < ID(1, 10));
    QVERIFY(!(ID(1, 10) < ID(1, 2)));
    // An id must not be less than itself, or QMap could not recognise equal keys.
    QVERIFY(!(ID(1, 2) < ID(1, 2)));
    QVERIFY(ID(1, 2) == ID(1, 2));
    QVERIFY(ID(1, 2) != ID(0, 2));

    // Three entries with one repeat leave two, which requires equal ids to have equal hashes.
    QSet<ID> ids{ ID(0, 1), ID(1, 1), ID(0, 1) };
    QCOMPARE(ids.size(), 2);
    QVERIFY(ids.contains(ID(1, 1)));
    // The entries are given out of order, so the sorted keys prove that the map uses the ordering
    // checked above.
    QMap<ID, int> karte{ { ID(1, 1), 3 }, { ID(0, 9), 2 }, { ID(0, 2), 1 } };
    QCOMPARE(karte.keys(), QList<ID>({ ID(0, 2), ID(0, 9), ID(1, 1) }));
}

void TestTecDocFahrzeug::namenUndCodes_data()
{
    QTest::addColumn<QString>("reihe");
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("reiheName");
    QTest::addColumn<QString>("typName");
    QTest::addColumn<QStringList>("codes");
    // Text in brackets is removed from the name, split at commas, trimmed and collected as codes,
    // with those of the series before those of the description. In the "repeats" row the series
    // gives 3B2 and 3B5, and the 3B2 of the description is then dropped.
    QTest::newRow("golf") << "GOLF IV (1J1)" << "1.9 TDI" << "GOLF IV" << "1.9 TDI" << QStringList{ "1J1" };
    QTest::newRow("two codes") << "A6 (4B2, C5)" << "" << "A6" << "" << QStringList{ "4B2", "C5" };
    QTest::newRow("repeats") << "PASSAT (3B2, 3B5)" << "1.9 TDI (3B2)" << "PASSAT" << "1.9 TDI"
                             << QStringList{ "3B2", "3B5" };
    QTest::newRow("white space") << "  POLO   III  " << "1.4\t16V" << "POLO III" << "1.4 16V" << QStringList();
    // Empty pieces between commas vanish. Any bracket content counts as a code, so "(2.5)" yields
    // the code 2.5 and leaves the type name empty.
    QTest::newRow("empty pieces") << "T4 (70X,,  7DB )" << "(2.5)" << "T4" << "" << QStringList{ "70X", "7DB", "2.5" };
}

void TestTecDocFahrzeug::namenUndCodes()
{
    QFETCH(QString, reihe);
    QFETCH(QString, beschreibung);
    QFETCH(QString, reiheName);
    QFETCH(QString, typName);
    QFETCH(QStringList, codes);
    QJsonObject json;
    json.insert(QStringLiteral("vehicleModelSeriesName"), reihe);
    json.insert(QStringLiteral("description"), beschreibung);
    json.insert(QStringLiteral("mfrName"), QStringLiteral("VW"));
    const TecDocFahrzeug f(json);
    QCOMPARE(f.getModellreiheName(), reiheName);
    QCOMPARE(f.getTypBezeichnung(), typName);
    QCOMPARE(f.getModellCodes(), codes);
    // With an empty type name the joined text ends in a blank, as in "VW A6 ", which simplified()
    // removes from the expected value.
    QCOMPARE(f.getBezeichnung(), (QStringLiteral("VW ") + reiheName + QLatin1Char(' ') + typName).simplified());
}

void TestTecDocFahrzeug::jahrMonat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("datum");
    // Three spellings are accepted and give the first day of the month. A full date is refused,
    // not shortened, and "2003005" fails although it is as long as "2003-05", because the
    // separator is missing.
    QTest::newRow("yyyyMM") << "200305" << QDate(2003, 5, 1);
    QTest::newRow("yyyy-MM") << "2003-05" << QDate(2003, 5, 1);
    QTest::newRow("MM.yyyy") << "05.2003" << QDate(2003, 5, 1);
    QTest::newRow("month 13") << "200313" << QDate();
    QTest::newRow("month 0") << "2003-00" << QDate();
    QTest::newRow("letters") << "2003ab" << QDate();
    QTest::newRow("full date") << "2003-05-01" << QDate();
    QTest::newRow("seven without mark") << "2003005" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestTecDocFahrzeug::jahrMonat()
{
    QFETCH(QString, text);
    QFETCH(QDate, datum);
    // For the refused texts this compares two null dates, which are equal.
    QCOMPARE(TecDocFahrzeug::parseJahrMonat(text), datum);
}

void TestTecDocFahrzeug::baujahre_data()
{
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("bis");
    QTest::addColumn<QString>("text");
    QTest::newRow("only begin") << "2003-05" << "" << "seit 05/2003";
    QTest::newRow("both") << "200305" << "201012" << "05/2003 bis 12/2010";
    // Equal begin and end collapse into a single date instead of "05/2003 bis 05/2003".
    QTest::newRow("equal") << "2003-05" << "2003-05" << "05/2003";
    QTest::newRow("only end") << "" << "12.2010" << "bis 12/2010";
    QTest::newRow("none") << "" << "" << "";
}

void TestTecDocFahrzeug::baujahre()
{
    QFETCH(QString, von);
    QFETCH(QString, bis);
    QFETCH(QString, text);
    QJsonObject json;
    // An empty column leaves the member out altogether, so these rows test a missing date and not
    // an empty text.
    if (!von.isEmpty())
        json.insert(QStringLiteral("beginYearMonth"), von);
    if (!bis.isEmpty())
        json.insert(QStringLiteral("endYearMonth"), bis);
    QCOMPARE(TecDocFahrzeug(json).getBaujahre(), text);
}

void TestTecDocFahrzeug::leistung_data()
{
    QTest::addColumn<int>("von");
    QTest::addColumn<int>("bis");
    QTest::addColumn<QString>("kw");
    QTest::newRow("range") << 55 << 74 << "55 kW - 74 kW";
    QTest::newRow("equal") << 55 << 55 << "55 kW";
    // 0 means that the limit is unknown: 0 and 74 give just "74 kW", not a range starting at 0.
    QTest::newRow("no lower") << 0 << 74 << "74 kW";
    QTest::newRow("no upper") << 55 << 0 << "55 kW";
    QTest::newRow("none") << 0 << 0 << "";
}

void TestTecDocFahrzeug::leistung()
{
    QFETCH(int, von);
    QFETCH(int, bis);
    QFETCH(QString, kw);
    QJsonObject json;
    json.insert(QStringLiteral("kiloWattsFrom"), von);
    json.insert(QStringLiteral("kiloWattsTo"), bis);
    // The same numbers go in as kilowatts and horsepower, so a single column of expected texts
    // serves both getters: "55 kW - 74 kW" only has to become "55 PS - 74 PS".
    json.insert(QStringLiteral("horsePowerFrom"), von);
    json.insert(QStringLiteral("horsePowerTo"), bis);
    const TecDocFahrzeug f(json);
    QCOMPARE(f.getLeistungKW(), kw);
    QCOMPARE(f.getLeistungPS(), QString(kw).replace(QStringLiteral("kW"), QStringLiteral("PS")));
}

void TestTecDocFahrzeug::bildUrl_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("url");
    QTest::newRow("empty array") << QByteArray(R"({"vehicleImages":[]})") << "";
    // Only the first picture is considered. The second one has the address, but it is not used as
    // a substitute.
    QTest::newRow("first without 400") << QByteArray(R"({"vehicleImages":[{"imageURL50":"a"},{"imageURL400":"b"}]})")
                                       << "";
    // An address without a scheme is completed to http, as a browser would do with typed input.
    QTest::newRow("typed like a user") << QByteArray(R"({"vehicleImages":[{"imageURL400":"img.example.test/a.jpg"}]})")
                                       << "http://img.example.test/a.jpg";
    QTest::newRow("not an array") << QByteArray(R"({"vehicleImages":{"imageURL400":"x"}})") << "";
}

void TestTecDocFahrzeug::bildUrl()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, url);
    TecDocFahrzeug f(objekt(json));
    QCOMPARE(f.getBildUrl().toString(), url);
    // Without an address there is nothing to load, and the result is a null image.
    if (url.isEmpty())
        QVERIFY(f.getBild(100).isNull());
}

void TestTecDocFahrzeug::bildWirdEinmalGeladen()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.setReply(QStringLiteral("/400/1.png"), TestHttpServer::Reply::ok(pngBytes(40, 20), "image/png"));
    TecDocFahrzeug f = mitBild(server.url(QStringLiteral("/400/1.png")));

    const QImage klein = f.getBild(20);
    // The proportions are kept: the 40 x 20 picture asked for at 20 becomes 20 x 10, and at 80 it
    // is enlarged to 80 x 40.
    QCOMPARE(klein.size(), QSize(20, 10));
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(f.getBild(80).size(), QSize(80, 40));
    // The copy carries the loaded picture: no further request.
    TecDocFahrzeug kopie(f);
    QCOMPARE(kopie.getBild(40).size(), QSize(40, 20));
    QCOMPARE(server.requestCount(), 1);
}

void TestTecDocFahrzeug::bildFehlerVersuchtErneut()
{
    TestHttpServer server;
    QVERIFY(server.start());
    // The server answers successfully, but the body is no picture, so the failure lies in decoding
    // and not in the transfer.
    server.setReply(QStringLiteral("/kaputt.png"), TestHttpServer::Reply::ok("no picture", "image/png"));
    TecDocFahrzeug f = mitBild(server.url(QStringLiteral("/kaputt.png")));

    QVERIFY(f.getBild(50).isNull());
    QCOMPARE(server.requestCount(), 1);
    server.setReply(QStringLiteral("/kaputt.png"), TestHttpServer::Reply::ok(pngBytes(10, 10), "image/png"));
    // A failed load is not remembered: the same vehicle asks again, finds the new answer, and
    // enlarges the 10 x 10 picture to 30 x 30.
    QCOMPARE(f.getBild(30).size(), QSize(30, 30));
    QCOMPARE(server.requestCount(), 2);
}

void TestTecDocFahrzeug::metaTypenDurchQueuedSignal()
{
    Sender sender;
    TecDocFahrzeug empfangen;
    TecDocFahrzeug::FahrzeugID empfangeneId;
    // Starts with a number that is no vehicle type, so the later comparison with 1 cannot pass by
    // accident.
    int empfangenerTyp = -5;
    QSet<TecDocFahrzeug::FahrzeugID> empfangeneIds;
    bool angekommen = false;
    // The lambda writes to local variables by reference, so delivery has to happen before this
    // function returns; the wait for angekommen below takes care of that.
    connect(&sender, &Sender::fahrzeug, this,
            [&](const TecDocFahrzeug &f, const TecDocFahrzeug::FahrzeugID &id, TecDocFahrzeug::VehicleType typ,
                const QSet<TecDocFahrzeug::FahrzeugID> &ids) {
                empfangen = f;
                empfangeneId = id;
                empfangenerTyp = typ;
                empfangeneIds = ids;
                angekommen = true;
            },
            Qt::QueuedConnection);

    const TecDocFahrzeug f(fixture(QStringLiteral("fahrzeug-passat.json")));
    // NKW differs on purpose from the type of the vehicle, which is 0, so the third argument is
    // seen to arrive by itself.
    emit sender.fahrzeug(f, f.getFahrzeugID(), TecDocFahrzeug::NKW, { f.getFahrzeugID() });
    // Right after the emit the call is only queued. Were this already true, the connection would
    // be direct and the copying of the arguments would go untested.
    QVERIFY(!angekommen);
    // Runs the event loop until the queued call has been delivered, or fails after the timeout.
    QTRY_VERIFY(angekommen);
    QCOMPARE(empfangen.getBezeichnung(), f.getBezeichnung());
    QCOMPARE(empfangeneId, f.getFahrzeugID());
    QCOMPARE(empfangenerTyp, 1);
    QCOMPARE(empfangeneIds, QSet<TecDocFahrzeug::FahrzeugID>{ f.getFahrzeugID() });
}

// Provides the application object whose event loop the queued signal depends on. The moc file
// below covers both Q_OBJECT classes of this source, so it has to follow their definitions.
QTEST_MAIN(TestTecDocFahrzeug)
#include "tst_tecdocfahrzeug.moc"
