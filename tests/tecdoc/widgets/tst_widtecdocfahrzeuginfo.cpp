/*
 * Feeds the vehicle panel with vehicles built from JSON and reads back what its labels show.
 * fahrzeug() turns a few JSON fields into a valid vehicle, setFahrzeug() fills the panel, and
 * zeilenVon() returns the rows as plain text for comparison. Pictures come from a local HTTP
 * server that each picture test starts for itself, so both the display and the number of requests
 * can be checked.
 */
#include "tecdoc/widgets/widtecdocfahrzeuginfo.h"

#include "tests/support/testhttpserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tznumbers.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/widspaltenlabels.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QTextDocument>
#include <QtTest>

using Zeilen = QList<QPair<QString, QString>>;

// The current vehicle of the catalogue as caption/value rows and picture.
class TestWidTecDocFahrzeugInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void zeilen_data();
    void zeilen();
    void langeListeGekuerzt();
    void bild_data();
    void bild();
    void leeren();
};

namespace {

// A value label may hold HTML. Passing it through a QTextDocument leaves the text a user reads, so
// the expected values need no markup.
QString gezeigt(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Reads the rows from top to bottom, so comparing the result also checks their order. Each row
// must have a caption and a value label, as both are dereferenced.
Zeilen zeilenVon(const WidTecDocFahrzeugInfo &info)
{
    auto *spalten = info.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten"));
    Zeilen liste;
    for (int row = 0; row < spalten->rowCount(); ++row)
        liste << qMakePair(spalten->getCaptionLabel(row)->text(), gezeigt(spalten->getValueLabel(row)));
    return liste;
}

// Makes the JSON a passenger car: the type is always set to "P", the ID 5001 only when the caller
// gave none. zeilen() relies on this default when it compares the vehicle ID.
TecDocFahrzeug fahrzeug(const QJsonObject &json)
{
    QJsonObject daten = json;
    daten.insert(QStringLiteral("linkageTargetType"), QStringLiteral("P"));
    if (!daten.contains(QStringLiteral("linkageTargetId")))
        daten.insert(QStringLiteral("linkageTargetId"), 5001);
    return TecDocFahrzeug(daten);
}

// Numbers the codes from 0: codes("AC", 2) gives AC0 and AC1.
QJsonArray codes(const QString &prefix, int anzahl)
{
    QJsonArray motoren;
    for (int i = 0; i < anzahl; ++i)
        motoren.append(QJsonObject{ { "id", i }, { "code", QStringLiteral("%1%2").arg(prefix).arg(i) } });
    return motoren;
}

// Encodes a plain picture in memory, so no image file is needed. The buffer writes into daten and
// has to be open before save() is called.
QByteArray png(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::darkBlue);
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return daten;
}

} // namespace

void TestWidTecDocFahrzeugInfo::initTestCase()
{
    // The expected values use German number format, such as 1.968 for 1968, so the locale is
    // passed on before the first widget formats a number.
    Tz::getLocale(QLocale(QLocale::German, QLocale::Germany));
}

void TestWidTecDocFahrzeugInfo::form()
{
    WidTecDocFahrzeugInfo info;
    QCOMPARE(info.size(), QSize(94, 39));
    auto *spalten = info.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten"));
    QVERIFY(spalten->isEmpty());
    auto *image = info.findChild<QLabel *>(QStringLiteral("Image"));
    QCOMPARE(image->frameShape(), QFrame::Box);
    QCOMPARE(image->frameShadow(), QFrame::Raised);
    QCOMPARE(image->alignment(), Qt::AlignCenter);
    QCOMPARE(image->margin(), 1);
    QVERIFY(image->text().isEmpty());
    // The picture area is hidden from the start and not just empty, so it takes no room until a
    // vehicle brings a picture.
    QVERIFY(info.findChild<QWidget *>(QStringLiteral("Wid_image"))->isHidden());
    QVERIFY(!info.isValid());
    QVERIFY(!info.hasFahrzeug());
    QVERIFY(!info.getFahrzeugID().isValid());
}

void TestWidTecDocFahrzeugInfo::zeilen_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<Zeilen>("erwartet");

    // The bracket at the end of the series name becomes the "Typ:" row and is cut from the model:
    // "GOLF IV (1J1)" gives GOLF IV and 1J1. Equal limits collapse into one value, so 85 to 85 kW
    // reads 85 kW, and the KBA number loses its blank.
    QTest::newRow("one of each")
        << QJsonObject{ { "mfrName", "VW" },
                        { "vehicleModelSeriesName", "GOLF IV (1J1)" },
                        { "description", "2.0" },
                        { "beginYearMonth", "199708" },
                        { "endYearMonth", "200306" },
                        { "kiloWattsFrom", 85 },
                        { "kiloWattsTo", 85 },
                        { "horsePowerFrom", 116 },
                        { "horsePowerTo", 116 },
                        { "capacityCC", 1968 },
                        { "cylinders", 4 },
                        { "valves", 16 },
                        { "kbaNumbers", QJsonArray{ "0603 385" } },
                        { "engines", codes("AKL", 1) } }
        << Zeilen{ { "Modell:", "VW GOLF IV 2.0" },
                   { "Typ:", "1J1" },
                   { "Baujahr:", "08/1997 bis 06/2003" },
                   { "Leistung:", "85 kW (116 PS)" },
                   { "Hubraum:", "1.968 ccm (4 Zylinder, 16 Ventile)" },
                   { "KBA-Nummer:", "0603385" },
                   { "Motorcode:", "AKL0" } };
    // Captions turn plural with more than one value. Missing fields shorten the text: no end month
    // gives "seit 10/1996", no upper horsepower leaves 193 PS alone, and no valves leaves only the
    // cylinders in the bracket.
    QTest::newRow("several of each")
        << QJsonObject{ { "mfrName", "VW" },
                        { "vehicleModelSeriesName", "PASSAT B5 (3B2, 3B5)" },
                        { "description", "2.8 V6" },
                        { "beginYearMonth", "199610" },
                        { "kiloWattsFrom", 142 },
                        { "kiloWattsTo", 147 },
                        { "horsePowerFrom", 193 },
                        { "capacityCC", 2771 },
                        { "cylinders", 6 },
                        { "kbaNumbers", QJsonArray{ "0603 454", "0603 455" } },
                        { "engines", codes("AC", 2) } }
        << Zeilen{ { "Modell:", "VW PASSAT B5 2.8 V6" },
                   { "Typen:", "3B2, 3B5" },
                   { "Baujahr:", "seit 10/1996" },
                   { "Leistung:", "142 kW - 147 kW (193 PS)" },
                   { "Hubraum:", "2.771 ccm (6 Zylinder)" },
                   { "KBA-Nummern:", "0603454, 0603455" },
                   { "Motorcodes:", "AC0, AC1" } };
    // No codes, no build years, no cylinders or valves: "Leistung" and
    // "Hubraum" are there all the same.
    QTest::newRow("nearly nothing") << QJsonObject{ { "mfrName", "MAN" },
                                                    { "vehicleModelSeriesName", "TGA" },
                                                    { "description", "18.360" } }
                                    << Zeilen{ { "Modell:", "MAN TGA 18.360" },
                                               { "Leistung:", "()" },
                                               { "Hubraum:", "0 ccm" } };
}

void TestWidTecDocFahrzeugInfo::zeilen()
{
    QFETCH(QJsonObject, json);
    QFETCH(Zeilen, erwartet);

    WidTecDocFahrzeugInfo info;
    const TecDocFahrzeug f = fahrzeug(json);
    info.setFahrzeug(f, false);
    // Comparing the whole list also proves that rows without data are left out, and not shown
    // empty.
    QCOMPARE(zeilenVon(info), erwartet);
    QVERIFY(info.isValid());
    QVERIFY(info.hasFahrzeug());
    QCOMPARE(info.getFahrzeugID(), TecDocFahrzeug::FahrzeugID(0, 5001));
    QCOMPARE(info.getFahrzeug().getBezeichnung(), f.getBezeichnung());

    // Values can be selected and copied, captions cannot.
    auto *spalten = info.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten"));
    QVERIFY(!(spalten->getCaptionLabel(0)->textInteractionFlags() & Qt::TextSelectableByMouse));
    QVERIFY(spalten->getValueLabel(0)->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(spalten->getValueLabel(0)->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    // A second vehicle replaces the rows of the first.
    info.setFahrzeug(f, false);
    // The same vehicle is set again, so rows that were added instead of replaced would double the
    // count.
    QCOMPARE(zeilenVon(info).size(), erwartet.size());
}

void TestWidTecDocFahrzeugInfo::langeListeGekuerzt()
{
    WidTecDocFahrzeugInfo info;
    // Sixty codes are far too long for one row. They are the last row of the panel, which is why
    // last() finds them.
    info.setFahrzeug(fahrzeug(QJsonObject{ { "mfrName", "VW" }, { "engines", codes("MOTORCODE", 60) } }), false);
    const Zeilen zeilen = zeilenVon(info);
    QCOMPARE(zeilen.last().first, QStringLiteral("Motorcodes:"));
    const QString text = zeilen.last().second;
    QVERIFY2(text.endsWith(QStringLiteral("...")), qPrintable(text));
    QVERIFY2(text.startsWith(QStringLiteral("MOTORCODE0, ")), qPrintable(text));
    auto *spalten = info.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten"));
    // The limit of 200 pixels is measured in the font of the labels and includes the three dots.
    QVERIFY(Tz::getTextWidth(spalten->getLabelFont(), text) <= 200);
}

void TestWidTecDocFahrzeugInfo::bild_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<bool>("mitBild");
    QTest::addColumn<bool>("sichtbar");

    QTest::newRow("picture") << "/400/5001.png" << true << true;
    // Without the request for a picture nothing may be fetched, although the vehicle has an
    // address for one.
    QTest::newRow("picture not asked for") << "/400/5001.png" << false << false;
    QTest::newRow("vehicle without picture") << "" << true << false;
    // Here the server does answer, but the data cannot be decoded, so the area stays hidden after
    // one request.
    QTest::newRow("picture not readable") << "/400/kaputt.png" << true << false;
}

void TestWidTecDocFahrzeugInfo::bild()
{
    QFETCH(QString, pfad);
    QFETCH(bool, mitBild);
    QFETCH(bool, sichtbar);

    TestHttpServer server;
    QVERIFY(server.start());
    server.setReply(QStringLiteral("/400/5001.png"), TestHttpServer::Reply::ok(png(400, 200), "image/png"));
    // Status and content type say PNG while the body is text, so the failure comes from decoding
    // and not from the transfer.
    server.setReply(QStringLiteral("/400/kaputt.png"), TestHttpServer::Reply::ok("kein Bild", "image/png"));

    QJsonObject json{ { "mfrName", "VW" },
                      { "vehicleModelSeriesName", "GOLF IV (1J1)" },
                      { "description", "1.6" },
                      { "kiloWattsFrom", 74 },
                      { "capacityCC", 1595 } };
    // An empty path leaves the key out altogether, which stands for a vehicle without pictures.
    if (!pfad.isEmpty())
        json.insert("vehicleImages", QJsonArray{ QJsonObject{ { "imageURL400", server.url(pfad).toString() } } });

    WidTecDocFahrzeugInfo info;
    info.resize(300, 300);
    info.show();
    // The width of the picture follows the width of the rows, so the panel needs its real size
    // from the layout before the vehicle is set.
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    info.setFahrzeug(fahrzeug(json), mitBild);
    auto *image = info.findChild<QLabel *>(QStringLiteral("Image"));
    auto *spalten = info.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten"));
    QCOMPARE(!info.findChild<QWidget *>(QStringLiteral("Wid_image"))->isHidden(), sichtbar);
    // Checked straight after setFahrzeug without running the event loop, so the request is made
    // within that call. The check comes before the loop below, which sets the vehicle again.
    QCOMPARE(server.requestCount(), mitBild && !pfad.isEmpty() ? 1 : 0);
    if (sichtbar) {
        // The framed picture is as wide as the rows: the panel does not grow
        // with it, however often a vehicle is shown.
        const int rahmen = 2 * image->frameWidth() + 2 * image->margin();
        // Each round checks first and then sets the same vehicle again. Handling the events lets
        // the layout react, so a panel that grew by the frame each time would fail in the second
        // or third round.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(image->pixmap(Qt::ReturnByValue).width(), spalten->width() - rahmen);
            // The source is 400 by 200, so keeping its proportions means that the height is half
            // the width, rounded down.
            QCOMPARE(image->pixmap(Qt::ReturnByValue).height(), image->pixmap(Qt::ReturnByValue).width() / 2);
            QCOMPARE(info.width(), 300);
            info.setFahrzeug(info.getFahrzeug(), true);
            QApplication::processEvents();
        }
        WidgetEingabe::bild(&info, QStringLiteral("widtecdocfahrzeuginfo"));
    }
}

void TestWidTecDocFahrzeugInfo::leeren()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.setReply(QStringLiteral("/b.png"), TestHttpServer::Reply::ok(png(40, 20), "image/png"));
    WidTecDocFahrzeugInfo info;
    info.resize(200, 200);
    info.setFahrzeug(fahrzeug(QJsonObject{ { "mfrName", "VW" },
                                           { "vehicleImages",
                                             QJsonArray{ QJsonObject{ { "imageURL400", server.url("/b.png").toString() } } } } }),
                     true);
    // Makes sure that there is a picture to remove; otherwise the last check would pass without
    // clear() doing anything. The panel is never shown here, hence isHidden() and not isVisible().
    QVERIFY(!info.findChild<QWidget *>(QStringLiteral("Wid_image"))->isHidden());
    info.clear();
    QVERIFY(!info.isValid());
    // clear() must drop the stored vehicle as well as the display, or getFahrzeug() would still
    // return the old one.
    QVERIFY(!info.getFahrzeug().isValid());
    QVERIFY(info.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten"))->isEmpty());
    QVERIFY(info.findChild<QWidget *>(QStringLiteral("Wid_image"))->isHidden());
}

QTEST_MAIN(TestWidTecDocFahrzeugInfo)
#include "tst_widtecdocfahrzeuginfo.moc"
