#include "client/basket/kordoconnector.h"
#include "client/basket/kordowarenkorb.h"
#include "client/documents/widkordowartezustand.h"
#include "tests/client/documents/belegtesthilfe.h"
#include "widgets/views/widspaltenlabels.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmorabelegkundenwechsel.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/lagerinfo.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmorabelegliste.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/requesttype.h"
#include "tests/protocol/artikelvergleich.h"
#include "tests/protocol/client/configtesthelfer.h"
#include "tests/support/drucktext.h"
#include "tests/support/schreibgrenzen.h"
#include "tests/support/testenv.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtlsserver.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QPainter>
#include <QPicture>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

// The demo's ordering server answers the client's own request code over
// loopback: article searches as a server searches, orders and credit notes
// that become documents, invoices by date, returns, complaints, remarks,
// customer change and PDF, all kept in its SQLite file.
class TestDemoBestellServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void artikelSuche_data();
    void artikelSuche();
    void artikelNachId_data();
    void artikelNachId();
    void artikelDaten();
    void gewichte_data();
    void gewichte();
    void artikelAntwortOhneDokument_data();
    void artikelAntwortOhneDokument();
    void auftrag_data();
    void auftrag();
    void listenpreisVonKorbUndAuftrag_data();
    void listenpreisVonKorbUndAuftrag();
    void zustellgebuehr_data();
    void zustellgebuehr();
    void zustellart_data();
    void zustellart();
    void anfrageUndLoeschen();
    void volleDatenbankBuchtNichts_data();
    void volleDatenbankBuchtNichts();
    void rechnungenImZeitraum_data();
    void rechnungenImZeitraum();
    void rueckgabeErzeugtGutschrift();
    void gutschriftMitDruckausgabe_data();
    void gutschriftMitDruckausgabe();
    void rueckgabeUeberOffeneMenge();
    void pfandteile();
    void auftragsnummerGelieferterZeilen();
    void reklamation();
    void readmeNenntGelieferteArtikel();
    void bemerkung();
    void multiplexer();
    void lieferantenEinstellungenBleiben();
    void hinweiseFuerSichVerstaendlich();
    void kundenwechsel_data();
    void kundenwechsel();
    void pdf();
    void tourfahrten();
    void bleibtNachNeustart();
    void belegeWieGespeichert();
    void wartezustandOhneZeilen_data();
    void wartezustandOhneZeilen();
    void fremdeAnmeldung();
    void updateDienst_data();
    void updateDienst();
    void updateOhneNeuereVersion();

private:
    PelmoraClientSettings::Profil profil(int kunde = 4711, const QString &passwort = QStringLiteral("demo")) const;
    void starte();

    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    std::unique_ptr<TestPelmoraServer> m_server;
};

namespace {

const QDate kHeute(2026, 3, 5);

// The title in a PDF's document information ("/Title (...)"), a literal
// string of the PDF format: backslash escapes, and UTF-16 after a byte-order
// mark.
QString pdfTitel(const QByteArray &pdf)
{
    const int anfang = pdf.indexOf("/Title (");
    if (anfang < 0)
        return QString();
    QByteArray bytes;
    for (int i = anfang + 8; i < pdf.size() && pdf.at(i) != ')'; ++i) {
        if (pdf.at(i) != '\\' || i + 1 >= pdf.size()) {
            bytes += pdf.at(i);
            continue;
        }
        const char c = pdf.at(++i);
        if (c >= '0' && c <= '7') {
            int wert = 0;
            int stellen = 0;
            for (; stellen < 3 && i < pdf.size() && pdf.at(i) >= '0' && pdf.at(i) <= '7'; ++stellen, ++i)
                wert = wert * 8 + (pdf.at(i) - '0');
            --i;
            bytes += char(wert);
        } else {
            static const QHash<char, char> zeichen{ { 'n', '\n' }, { 'r', '\r' }, { 't', '\t' }, { 'b', '\b' },
                                                    { 'f', '\f' } };
            bytes += zeichen.value(c, c);
        }
    }
    if (bytes.startsWith("\xfe\xff")) {
        QString text;
        for (int i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(ushort((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1))));
        return text;
    }
    return QString::fromLatin1(bytes);
}

// The configuration as the client's log-in asks for it.
PelmoraConfig konfiguration(const PelmoraClientSettings::Profil &profil)
{
    const MessageDocument nachricht(ClientKordo, 0);
    PelmoraClientConnector connector(profil, nachricht);
    if (!connector.send(RequestConfig))
        return PelmoraConfig();
    MessageDocument antwort = connector.getResponse();
    return PelmoraConfig(antwort.takeContentDocument());
}

QStringList nummern(const QList<PelmoraArtikelWrapper> &artikel)
{
    QStringList liste;
    for (const PelmoraArtikelWrapper &a : artikel)
        liste << a->getArtikelnummer();
    return liste;
}

// An element as text with its attributes in name order, whatever order its
// nodes keep them in.
QString kanonisch(const QDomElement &element)
{
    QMap<QString, QString> attribute;
    const QDomNamedNodeMap liste = element.attributes();
    for (int i = 0; i < liste.count(); ++i)
        attribute.insert(liste.item(i).nodeName(), liste.item(i).nodeValue());
    QString text = QLatin1Char('<') + element.tagName();
    for (auto it = attribute.cbegin(); it != attribute.cend(); ++it)
        text += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());
    text += QLatin1Char('>');
    for (QDomNode kind = element.firstChild(); !kind.isNull(); kind = kind.nextSibling())
        text += kind.isElement() ? kanonisch(kind.toElement()) : kind.nodeValue();
    return text + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
}

} // namespace

void TestDemoBestellServer::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QVERIFY(m_ordner.isValid());
}

void TestDemoBestellServer::starte()
{
    m_server.reset();
    m_demo = std::make_unique<DemoBestellServer>(m_ordner.filePath(QStringLiteral("demo.db")));
    QString fehler;
    QVERIFY2(m_demo->oeffne(&fehler), qPrintable(fehler));
    m_server = std::make_unique<TestPelmoraServer>();
    bedieneMitDemo(*m_server, *m_demo);
    QVERIFY(m_server->start());
}

void TestDemoBestellServer::init()
{
    TzClock::setJetzt(QDateTime(kHeute, QTime(10, 0)));
    QFile::remove(m_ordner.filePath(QStringLiteral("demo.db")));
    starte();
}

void TestDemoBestellServer::cleanup()
{
    m_server.reset();
    m_demo.reset();
    TzClock::reset();
}

PelmoraClientSettings::Profil TestDemoBestellServer::profil(int kunde, const QString &passwort) const
{
    PelmoraClientSettings::Profil p = m_server->profil();
    p.kundennummer = kunde;
    p.passwort = passwort;
    return p;
}

void TestDemoBestellServer::artikelSuche_data()
{
    QTest::addColumn<QString>("muster");
    QTest::addColumn<int>("suchTyp");
    QTest::addColumn<QString>("hersteller");
    QTest::addColumn<QStringList>("erwartet");

    const int exakt = PelmoraArtikelAnfrage::Exaktsuche;
    QTest::newRow("number as written") << "OC90" << exakt << "" << QStringList{ "OC90" };
    QTest::newRow("blanks and small letters") << "oc 90" << exakt << "" << QStringList{ "OC90" };
    QTest::newRow("maker's number with blanks") << "0 986 479 R58" << exakt << "" << QStringList{ "0986479R58" };
    QTest::newRow("maker's number run together") << "W712 75" << exakt << "" << QStringList{ "W712/75" };
    QTest::newRow("EAN") << "9120000010005" << exakt << "" << QStringList{ "0986479R60" };
    QTest::newRow("no exact hit: the prefix's articles")
        << "BT-7" << exakt << ""
        << QStringList{ "BT-70", "BT-71", "BT-72", "BT-73", "BT-74", "BT-75", "BT-76", "BT-77", "BT-78", "BT-79" };
    QTest::newRow("prefix search also beyond the exact hit")
        << "OC9" << int(PelmoraArtikelAnfrage::Anfangssuche) << ""
        << QStringList{ "OC90", "OC90OF", "OC91", "OC92", "OC93", "OC94", "OC95", "OC96", "OC97", "OC98", "OC99" };
    QTest::newRow("catalogue's maker name") << "C 30 005" << exakt << "MANN-FILTER" << QStringList{ "C30005" };
    QTest::newRow("another maker's number is no hit") << "C 30 005" << exakt << "Bosch" << QStringList();
    QTest::newRow("unknown number: no article") << "XY-4711" << exakt << "" << QStringList();
    QTest::newRow("one letter is no prefix") << "B" << exakt << "" << QStringList();
    const int anfang = PelmoraArtikelAnfrage::Anfangssuche;
    QTest::newRow("EAN in the search by beginning") << "9120000016007" << anfang << "" << QStringList{ "LA100" };
    QTest::newRow("EAN with blanks in the search by beginning")
        << "9 120000 016007" << anfang << "" << QStringList{ "LA100" };
    QTest::newRow("maker's number in the search by beginning")
        << "0 986 479 R58" << anfang << "" << QStringList{ "0986479R58" };
    QTest::newRow("exact hit ahead of the prefix's others")
        << "oc 90" << anfang << "" << QStringList{ "OC90", "OC90OF" };
    QTest::newRow("another maker's EAN is no hit") << "9120000016007" << anfang << "Bosch" << QStringList();
}

// Typed numbers are found as a server finds them, and an unknown number
// gets no article at all, never someone else's.
void TestDemoBestellServer::artikelSuche()
{
    QFETCH(QString, muster);
    QFETCH(int, suchTyp);
    QFETCH(QString, hersteller);
    QFETCH(QStringList, erwartet);

    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraArtikelListe liste = request.getArtikelListe(muster, suchTyp, hersteller, Menge(1.0));
    QVERIFY2(!request.hasFehler() && !request.hasServerMeldung(), qPrintable(request.getServerMeldung()));
    QCOMPARE(nummern(liste.getArtikel(0)), erwartet);
    QCOMPARE(liste.getAlleArtikel().size(), erwartet.size());
}

void TestDemoBestellServer::artikelNachId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("ersatz");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("catalogue article") << 11 << false << QStringList{ "0986479R58" };
    QTest::newRow("generated article") << 1204 << false << QStringList{ "BB-204" };
    QTest::newRow("unknown id") << 999999 << false << QStringList();
    QTest::newRow("substitute of the first of a pair") << 1200 << true << QStringList{ "BB-200", "BB-201" };
    QTest::newRow("substitute named in the table") << 10 << true << QStringList{ "OC90", "OC90OF" };
    QTest::newRow("article without substitutes") << 16 << true << QStringList{ "C30005" };
    QTest::newRow("substitutes of an unknown id") << 999999 << true << QStringList();
}

void TestDemoBestellServer::artikelNachId()
{
    QFETCH(int, id);
    QFETCH(bool, ersatz);
    QFETCH(QStringList, erwartet);

    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraArtikelListe liste =
        ersatz ? request.getErsatzartikelListe(id) : request.getArtikelListe(id, Menge(3.0), false);
    QVERIFY(!request.hasFehler() && !request.hasServerMeldung());
    QCOMPARE(nummern(liste.getArtikel(ersatz ? 0 : id)), erwartet);
}

// What the client needs of an article: prices per tier with the Austrian VAT
// rate, stock per branch and outside, substitutes, add-on articles, deposit,
// maximum quantity and the parcel flag.
void TestDemoBestellServer::artikelDaten()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    PelmoraClientRequest::ArtikelPosition bremse{ 0, 11, Menge(1.0) };
    PelmoraClientRequest::ArtikelPosition belag{ 1, 1200, Menge(1.0) };
    PelmoraClientRequest::ArtikelPosition batterie{ 2, 1800, Menge(1.0) };
    PelmoraClientRequest::ArtikelPosition kerze{ 3, 17, Menge(1.0) };
    const PelmoraArtikelListe liste = request.getArtikelListe({ bremse, belag, batterie, kerze }, false);
    QCOMPARE(liste.getAlleArtikel().size(), 4);

    const PelmoraArtikelWrapper scheibe = liste.getArtikel(0).value(0);
    QCOMPARE(scheibe->getMwst().toDouble(), 20.0);
    QCOMPARE(scheibe->getListenpreis(1).toDouble(), 89.90);
    QCOMPARE(scheibe->getStaffelPreis(false, Menge(1.0), 1).toDouble(), 64.73);
    QCOMPARE(scheibe->getStaffelPreis(false, Menge(6.0), 1).toDouble(), 61.13);
    QCOMPARE(scheibe->getStaffelPreis(true, Menge(1.0), 1).toDouble(), 77.68);
    QVERIFY(scheibe->isPaketfaehig());
    QCOMPARE(scheibe->getZusatzartikelIds(), QList<int>{ 2600 });
    QCOMPARE(scheibe->getLagerInfo()->getFilialAnzahl(false), 3);
    QCOMPARE(scheibe->getLagerInfo()->getStandardFiliale(), 1);

    const PelmoraArtikelWrapper ohneBestand = liste.getArtikel(1).value(0);
    QVERIFY(ohneBestand->hasErsatzartikel());
    QCOMPARE(ohneBestand->getLagerInfo()->getBestandSumme(0).toDouble(), 0.0);
    // Its substitute's stock stands in for it: the replacement stock is the
    // own one and the substitute's, per branch.
    const DemoArtikel *partner = m_demo->getSortiment().findeId(1201);
    QVERIFY(partner && partner->getBestand(1).isPositive());
    for (const int filiale : { 1, 2, 3 })
        QCOMPARE(ohneBestand->getLagerInfo()->getErsatzbestand(filiale, false).toDouble(),
                 partner->getBestand(filiale).toDouble());
    QCOMPARE(scheibe->getLagerInfo()->getErsatzbestand(1, false).toDouble(),
             scheibe->getLagerInfo()->getBestand(1).toDouble());
    QCOMPARE(ohneBestand->getLagerInfo()->getExternAnzahl(), 1);

    const PelmoraArtikelWrapper akku = liste.getArtikel(2).value(0);
    QCOMPARE(akku->getPfand().toDouble(), 15.0);
    QVERIFY(!akku->isPaketfaehig());
    QVERIFY(akku->isGefahrgut());

    QCOMPARE(liste.getArtikel(3).value(0)->getMaximalverkaufsmenge().toDouble(), 8.0);
}

void TestDemoBestellServer::gewichte_data()
{
    QTest::addColumn<QStringList>("nummern");
    QTest::addColumn<int>("vonGramm");
    QTest::addColumn<int>("bisGramm");
    QTest::addColumn<QString>("paketdienst"); // what the parcel service says, empty when it takes them

    QTest::newRow("oil filter") << QStringList{ "OC90" } << 200 << 1000 << QString();
    QTest::newRow("spark plug") << QStringList{ "0242135524" } << 30 << 150 << QString();
    QTest::newRow("brake disc") << QStringList{ "0986479R58" } << 4000 << 10000 << QString();
    QTest::newRow("a workshop's parcel") << QStringList{ "0986479R58", "0986479R59", "0986494660", "OC90", "W712/75",
                                                         "C30005", "0242135524", "BR-1" }
                                         << 5000 << 20000 << QString();
    QTest::newRow("every oil filter of a line") << QStringList{ "OC91", "OC95", "OC99", "OC103", "OC115" } << 1000
                                                << 3000 << QString();
    QTest::newRow("the tow bar: too heavy for a parcel")
        << QStringList{ "AHK-3100" } << 30001 << 40000
        << QStringLiteral("Die Versandart kann nur bis maximal 30 kg verwendet werden.");
}

// The demo's articles weigh what such parts weigh: an ordinary parcel order
// goes by the parcel service, as its hint says ("bis 30 kg je Paket"); one
// heavy article shows the parcel service's refusal.
void TestDemoBestellServer::gewichte()
{
    QFETCH(QStringList, nummern);
    QFETCH(int, vonGramm);
    QFETCH(int, bisGramm);
    QFETCH(QString, paketdienst);

    PelmoraClientRequest request(profil(), ClientKordo);
    QList<PelmoraClientRequest::ArtikelPosition> positionen;
    for (const QString &nummer : nummern) {
        const DemoArtikel *artikel = m_demo->getSortiment().findeNummer(nummer);
        QVERIFY2(artikel, qPrintable(nummer));
        positionen.append({ int(positionen.size()), artikel->id, Menge(1.0) });
    }
    const PelmoraArtikelListe liste = request.getArtikelListe(positionen, false);
    QCOMPARE(liste.getAlleArtikel().size(), nummern.size());
    Gewicht summe(0);
    Preis warenwert(0.0);
    bool nichtPaketfaehig = false;
    for (int i = 0; i < nummern.size(); ++i) {
        const PelmoraArtikelWrapper artikel = liste.getArtikel(i).value(0);
        QVERIFY(!artikel.isNull());
        summe += artikel->getEinzelgewicht();
        warenwert = warenwert + artikel->getListenpreis(1);
        nichtPaketfaehig = nichtPaketfaehig || !artikel->isPaketfaehig();
    }
    QVERIFY2(summe.getGramm() >= vonGramm && summe.getGramm() <= bisGramm, qPrintable(QString::number(summe.getGramm())));
    const WebZustellGebuehr paket = konfiguration(profil()).getZustellGebuehr(3);
    const KordoWarenkorb::VersandPruefung pruefung =
        checkVersandart(paket, summe, warenwert, nichtPaketfaehig, false, false);
    QCOMPARE(pruefung.second, paketdienst);
    QCOMPARE(pruefung.first, paketdienst.isEmpty());
}

void TestDemoBestellServer::artikelAntwortOhneDokument_data()
{
    QTest::addColumn<int>("kunde");
    QTest::addColumn<QString>("tiefstes");

    QTest::newRow("branches and outside stock") << 4711 << QStringLiteral("<externlagerinfo");
    QTest::newRow("outside suppliers with their steps") << 4713 << QStringLiteral("<multiplexerlagerinfo");
}

// The answer for the whole assortment (every article, half of them with
// their substitutes) is read as it passes, without a document: every article
// with every field, stock list and tier exactly as the document reader reads
// it, directly and over the wire; the server keeps nothing of the request.
void TestDemoBestellServer::artikelAntwortOhneDokument()
{
    QFETCH(int, kunde);
    QFETCH(QString, tiefstes);

    PelmoraArtikelAnfrage anfrage;
    int index = 0;
    for (const DemoArtikel &artikel : m_demo->getSortiment().getArtikel()) {
        anfrage.addAnfrage(index, PelmoraArtikelAnfrage::ArtikelId);
        anfrage.setArtikelID(index, artikel.id);
        anfrage.setErsatzartikelSuche(index, index % 2 == 1);
        anfrage.setMenge(index, Menge(double(1 + index % 7)));
        ++index;
    }
    QDomDocument inhalt;
    inhalt.appendChild(anfrage.toXml(inhalt, ClientKordo, PelmoraContent::getProtokollVersion()));
    const DemoBestellServer::Antwort antwort = m_demo->beantworte(
        getRequestKey(RequestArtikelAnfrage), QString::number(kunde), QStringLiteral("demo"), inhalt);
    QVERIFY2(antwort.fehlermeldung.isEmpty(), qPrintable(antwort.fehlermeldung));
    QVERIFY(antwort.inhaltXml.contains(tiefstes));

    QDomDocument dokument;
    QVERIFY(dokument.setContent(antwort.inhaltXml));
    PelmoraArtikelListe ausDokument;
    QVERIFY(ausDokument.fromXml(dokument.documentElement(), 0, PelmoraContent::getProtokollVersion()));
    QVERIFY(ausDokument.getAnzahl() > index);

    QXmlStreamReader reader(antwort.inhaltXml);
    QVERIFY(reader.readNextStartElement());
    PelmoraArtikelListe ausStrom;
    QVERIFY(ausStrom.fromXml(reader));
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    const QList<QStringList> erwartet = ArtikelVergleich::artikelBaeume(ausDokument);
    QCOMPARE(ausStrom.getIndizes(), ausDokument.getIndizes());
    QCOMPARE(ArtikelVergleich::artikelBaeume(ausStrom), erwartet);

    PelmoraClientRequest request(profil(kunde), ClientKordo);
    const PelmoraArtikelListe ueberLeitung = request.getArtikelListe(anfrage);
    QCOMPARE(ArtikelVergleich::artikelBaeume(ueberLeitung), erwartet);
    // The demo keeps no request once answered (a long one would stay in
    // memory until the demo ends).
    QCOMPARE(m_server->anzahlEmpfangen(), 0);
    QVERIFY(m_server->requests().isEmpty());
}

void TestDemoBestellServer::auftrag_data()
{
    QTest::addColumn<int>("artikelId");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<double>("menge");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("netto");

    QTest::newRow("in stock: reserved") << 10 << "OC90" << 1.0 << int(PelmoraPosition::Reserviert) << 8.88;
    QTest::newRow("without stock: ordered") << 1200 << "BB-200" << 2.0 << int(PelmoraPosition::Bestellt) << 83.52;
    QTest::newRow("over the maximum: not sold") << 17 << "0242135524" << 9.0 << int(PelmoraPosition::NeinVerkauf)
                                                << 0.0;
    QTest::newRow("unknown id: not sold") << 999999 << "XY-1" << 1.0 << int(PelmoraPosition::NeinVerkauf) << 0.0;
    QTest::newRow("hand-typed unknown article: asked for, to be checked")
        << 0 << "XY-1" << 1.0 << int(PelmoraPosition::Angefragt) << 0.0;
    QTest::newRow("typed without id, known number") << 0 << "oc 90" << 1.0 << int(PelmoraPosition::Reserviert)
                                                    << 8.88;
}

// A sent basket becomes an order with a number, priced lines and totals,
// which the pending documents list at once; a line the server cannot sell
// stays in the order as not sold, with the reason in a remark.
void TestDemoBestellServer::auftrag()
{
    QFETCH(int, artikelId);
    QFETCH(QString, nummer);
    QFETCH(double, menge);
    QFETCH(int, status);
    QFETCH(double, netto);

    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    anfrage.addArtikelPosition(1, 11, Menge(1.0), QStringLiteral("0986479R58"), QStringLiteral("Bremsscheibe"),
                               QStringLiteral("Bosch"), { QStringLiteral("bitte einzeln verpacken") });
    anfrage.addArtikelPosition(2, artikelId, Menge(menge), nummer, QStringLiteral("Teil"), QString(), {});
    anfrage.setBemerkung(QStringLiteral("Bis Mittag"));

    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraAuftrag auftrag = request.createAuftrag(anfrage);
    QVERIFY2(!request.hasServerMeldung(), qPrintable(request.getServerMeldung()));
    QVERIFY(auftrag.getId() > 0);
    QCOMPARE(auftrag.getBelegnummer(), QStringLiteral("A-%1").arg(auftrag.getId()));
    QCOMPARE(auftrag.getBelegdatum(), kHeute);
    const QList<PelmoraPosition> zeilen = auftrag.getPositionen(0);
    QCOMPARE(zeilen.size(), 2);
    QCOMPARE(zeilen.at(0).getStatus(), PelmoraPosition::Reserviert);
    QCOMPARE(
        zeilen.at(0).getUnterpositionen(false).value(0).getBeschreibung(), QStringLiteral("bitte einzeln verpacken"));
    QCOMPARE(int(zeilen.at(1).getStatus()), status);
    QCOMPARE(zeilen.at(1).getPositionspreisNetto().toDouble(), netto);
    QCOMPARE(auftrag.getEndpreisNetto().toDouble(), 64.73 + netto);
    const bool abgelehnt = status == PelmoraPosition::NeinVerkauf;
    const bool zuPruefen = status == PelmoraPosition::Angefragt;
    QCOMPARE(auftrag.getBemerkungAnzahl(), abgelehnt || zuPruefen ? 2 : 1);
    QCOMPARE(auftrag.getBemerkungTyp(auftrag.getBemerkungAnzahl() - 1),
             abgelehnt   ? PelmoraBeleg::BemerkungFehler
             : zuPruefen ? PelmoraBeleg::BemerkungInformation
                         : PelmoraBeleg::BemerkungClient);
    if (zuPruefen) {
        // The line keeps what the clerk typed, for the staff to identify it.
        QCOMPARE(zeilen.at(1).getArtikelId(), 0);
        QCOMPARE(zeilen.at(1).getArtikelnummer(), nummer);
        QCOMPARE(zeilen.at(1).getBeschreibung(), QStringLiteral("Teil"));
        QVERIFY(auftrag.getBemerkungText(1).endsWith(nummer));
    }

    const PelmoraBelegListe wartend = request.getWartezustandBelege(0, Datum());
    bool gefunden = false;
    for (const PelmoraAuftrag &a : wartend.getAuftraege())
        gefunden = gefunden || (a.getId() == auftrag.getId() && a.getPositionAnzahl(0) == 2);
    QVERIFY(gefunden);

    // The record of a send whose answer got lost finds this order among the
    // pending documents, by its customer, time and lines.
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Korb"));
    for (const PelmoraPosition &zeile : anfrage.getPositionen(0))
        vermerk.addZeile(zeile.getArtikelId(), zeile.getArtikelnummer(), zeile.getMenge());
    const QList<PelmoraBelegWrapper> treffer = vermerk.findeBelege(request.getWartezustandBelege(1, Datum()));
    QVERIFY(!treffer.isEmpty());
    QCOMPARE(treffer.first()->getId(), auftrag.getId());
}

void TestDemoBestellServer::listenpreisVonKorbUndAuftrag_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("steuerberechnung");
    QTest::addColumn<double>("listenpreis");
    QTest::addColumn<double>("altteilsteuer");
    QTest::addColumn<double>("korbBrutto");
    QTest::addColumn<double>("auftragBrutto");

    // 3 x 12,34 at 20 % is 44,424: both round it in the running total.
    QTest::newRow("plain lines") << QStringList{"OC90:3", "0986479R60:2"} << "netto" << 193.02 << 0.0 << 231.62
                                 << 231.62;
    // The tier reached changes the net price, not the list price; the
    // deposit counts at list in both.
    QTest::newRow("tier price and deposit")
        << QStringList{"0986479R58:5", "BT-70:2"} << "netto" << 737.5 << 0.0 << 885.0 << 885.0;
    // The order has no line for the old-part tax (a tenth of 578,00 taxed at
    // 20 %): only the basket holds it in its gross list total.
    QTest::newRow("exchange part") << QStringList{"KS-3000:2", "OC90:1"} << "netto" << 590.34 << 11.56 << 719.97
                                   << 708.41;
    // Gross prices go per piece: 14,808 becomes 14,81 before it is taken
    // three times, where the order rounds 44,424.
    QTest::newRow("gross price mode with an exchange part")
        << QStringList{"OC90:3", "KS-3000:1"} << "brutto" << 326.02 << 5.78 << 397.01 << 391.22;
}

// The list-price totals of a basket and of the order it becomes, as the
// basket's and the pending document's totals bars show them: the same net
// total; the gross one differs by the old-part tax, which the basket has no
// line for, and in gross price mode by the per-piece rounding.
void TestDemoBestellServer::listenpreisVonKorbUndAuftrag()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QString, steuerberechnung);
    QFETCH(double, listenpreis);
    QFETCH(double, altteilsteuer);
    QFETCH(double, korbBrutto);
    QFETCH(double, auftragBrutto);

    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig vorher = settings->getConfig();
    const TzVersion vorherVersion = settings->getServerVersion();
    const auto zurueck = qScopeGuard([&] { settings->setConfiguration(vorher, vorherVersion); });
    settings->setConfiguration(
        ConfigTest::lies(QStringLiteral(R"(<verhalten steuerberechnung="%1"/>)").arg(steuerberechnung)),
        TzVersion(59, 0, 0, 0));

    PelmoraClientRequest request(profil(), ClientKordo);
    QList<PelmoraClientRequest::ArtikelPosition> positionen;
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    for (const QString &zeile : zeilen) {
        const QString nummer = zeile.section(QLatin1Char(':'), 0, 0);
        const Menge menge(zeile.section(QLatin1Char(':'), 1).toDouble());
        const DemoArtikel *artikel = m_demo->getSortiment().findeNummer(nummer);
        QVERIFY2(artikel, qPrintable(nummer));
        positionen.append({ int(positionen.size()), artikel->id, menge });
        anfrage.addArtikelPosition(positionen.size(), artikel->id, menge, nummer, artikel->beschreibung,
                                   artikel->hersteller, {});
    }
    const PelmoraArtikelListe liste = request.getArtikelListe(positionen, false);
    KordoWarenkorb korb;
    for (const PelmoraClientRequest::ArtikelPosition &position : positionen) {
        const PelmoraArtikelWrapper artikel = liste.getArtikel(position.index).value(0);
        QVERIFY(!artikel.isNull());
        korb.appendPosition(KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(artikel, position.menge)));
    }
    const SteuerSummen summen = korb.getSteuerSummen();

    const PelmoraAuftrag gesendet = request.createAuftrag(anfrage);
    QVERIFY2(!request.hasServerMeldung(), qPrintable(request.getServerMeldung()));
    PelmoraAuftrag auftrag;
    for (const PelmoraAuftrag &wartend : request.getWartezustandBelege(0, Datum()).getAuftraege()) {
        if (wartend.getId() == gesendet.getId())
            auftrag = wartend;
    }
    QVERIFY(auftrag.getId() > 0);

    // The demo prices net; a basket in gross mode works its sum out of
    // gross lines and may differ from it by a cent.
    if (steuerberechnung == QLatin1String("netto"))
        QCOMPARE(summen.getSumme().toDouble(), auftrag.getEndpreisNetto().toDouble());
    QCOMPARE(summen.getListenpreis().toDouble(), listenpreis);
    QCOMPARE(auftrag.getListenpreisSummeNetto().toDouble(), listenpreis);
    QCOMPARE(summen.getAltteilsteuer().toDouble(), altteilsteuer);
    QCOMPARE(summen.getListenpreisBrutto().toDouble(), korbBrutto);
    QCOMPARE(auftrag.getListenpreisSummeBrutto().toDouble(), auftragBrutto);
}

void TestDemoBestellServer::zustellgebuehr_data()
{
    using Zeilen = QList<QPair<QString, double>>; // article number, quantity
    QTest::addColumn<Zeilen>("zeilen");
    QTest::addColumn<double>("netto"); // the goods value
    QTest::addColumn<double>("brutto");
    QTest::addColumn<double>("gebuehr");

    const QString scheibe = QStringLiteral("0986479R58");
    QTest::newRow("below the free amount") << Zeilen{ { scheibe, 1.0 } } << 64.73 << 77.68 << 4.90;
    QTest::newRow("from the free amount on") << Zeilen{ { scheibe, 3.0 } } << 194.19 << 233.03 << 0.0;
    // "kostenlos ab" 150 is a gross value, as the client prices the charge
    // in the order dialog: what it showed free goes free.
    QTest::newRow("gross above, net below the free amount") << Zeilen{ { scheibe, 2.0 } } << 129.46 << 155.35 << 0.0;
    QTest::newRow("a workshop's order, net 141.68")
        << Zeilen{ { scheibe, 1.0 }, { QStringLiteral("OC90"), 2.0 }, { QStringLiteral("W712/75"), 2.0 },
                   { QStringLiteral("C30005"), 2.0 }, { QStringLiteral("0242135524"), 1.0 } }
        << 141.68 << 170.01 << 0.0;
}

// Delivery charges come from the configuration, free from its amount on; a
// tour departure goes into the order; an order whose lines all fail is none.
void TestDemoBestellServer::zustellgebuehr()
{
    using Zeilen = QList<QPair<QString, double>>;
    QFETCH(Zeilen, zeilen);
    QFETCH(double, netto);
    QFETCH(double, brutto);
    QFETCH(double, gebuehr);

    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    for (int i = 0; i < zeilen.size(); ++i)
        anfrage.addArtikelPosition(i + 1, 0, Menge(zeilen.at(i).second), zeilen.at(i).first, QString(), QString(), {});
    anfrage.addZustellGebuehr(3);
    anfrage.setTourFahrt(260309, Datum(QDate(2026, 3, 9), QTime(7, 30)));
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraAuftrag auftrag = request.createAuftrag(anfrage);
    QCOMPARE(auftrag.getPositionAnzahl(0), zeilen.size() + 1);
    Preis warenNetto;
    for (int i = 0; i < zeilen.size(); ++i) {
        warenNetto += auftrag.getPosition(i, 0).getPositionspreisNetto();
        warenNetto.runden(2);
    }
    QCOMPARE(warenNetto.toDouble(), netto);
    QCOMPARE(auftrag.getWarenwert(false, false).toDouble(), brutto);
    const PelmoraPosition zustellung = auftrag.getPosition(zeilen.size(), 0);
    QCOMPARE(int(zustellung.getTyp()), 8);
    QCOMPARE(zustellung.getPositionspreisNetto().toDouble(), gebuehr);
    QCOMPARE(auftrag.getTour(), QStringLiteral("Tour Nord 09.03. 07:30"));

    PelmoraAuftragsAnfrage unmoeglich(PelmoraAuftragsAnfrage::Bestellung);
    unmoeglich.addArtikelPosition(1, 999999, Menge(1.0), QStringLiteral("XX"), QString(), QString(), {});
    const PelmoraAuftrag keiner = request.createAuftrag(unmoeglich);
    QCOMPARE(keiner.getId(), 0);
    QVERIFY2(request.getServerMeldung().contains(QStringLiteral("Es wurde kein Auftrag erzeugt")),
             qPrintable(request.getServerMeldung()));
}

void TestDemoBestellServer::zustellart_data()
{
    QTest::addColumn<bool>("anfrage");
    QTest::addColumn<bool>("danachBestellt");
    QTest::addColumn<int>("zustellgebuehr");
    QTest::addColumn<bool>("abholung");
    QTest::addColumn<bool>("lieferung");
    // What the order's "Zustellart" says, in the pending documents and on
    // its print page (none: no such line).
    QTest::addColumn<QString>("zustellart");

    QTest::newRow("order to pick up") << false << false << 4 << true << false << "Abholung";
    QTest::newRow("order by parcel") << false << false << 3 << false << true << "Paketdienst";
    QTest::newRow("order by tour") << false << false << 5 << false << true << "Tour";
    QTest::newRow("order without a delivery chosen") << false << false << 0 << false << true << "Lieferung";
    QTest::newRow("inquiry: neither yet") << true << false << 0 << false << false << QString();
    QTest::newRow("inquiry ordered to pick up") << true << true << 4 << true << false << "Abholung";
    QTest::newRow("inquiry ordered by parcel") << true << true << 3 << false << true << "Paketdienst";
    QTest::newRow("inquiry ordered by tour") << true << true << 5 << false << true << "Tour";
}

// The order keeps what the order dialog chose: pickup or delivery, the
// charge of either, and the desired delivery date, also when an inquiry is
// ordered later.
void TestDemoBestellServer::zustellart()
{
    QFETCH(bool, anfrage);
    QFETCH(bool, danachBestellt);
    QFETCH(int, zustellgebuehr);
    QFETCH(bool, abholung);
    QFETCH(bool, lieferung);
    QFETCH(QString, zustellart);

    const QDate wunsch(2026, 3, 12);
    PelmoraClientRequest request(profil(), ClientKordo);
    PelmoraAuftragsAnfrage erste(anfrage ? PelmoraAuftragsAnfrage::Anfrage : PelmoraAuftragsAnfrage::Bestellung);
    erste.addArtikelPosition(1, 10, Menge(1.0), QStringLiteral("OC90"), QString(), QString(), {});
    erste.setWunschlieferdatum(wunsch);
    if (!anfrage && zustellgebuehr > 0)
        erste.addZustellGebuehr(zustellgebuehr);
    PelmoraAuftrag auftrag = request.createAuftrag(erste);
    QVERIFY2(auftrag.getId() > 0, qPrintable(request.getServerMeldung()));
    if (danachBestellt) {
        PelmoraAuftragsAnfrage bestellen(PelmoraAuftragsAnfrage::Bestellung);
        bestellen.setPositionsIds(true);
        bestellen.addPositionsId(auftrag.getPosition(0, 0).getId());
        bestellen.addZustellGebuehr(zustellgebuehr);
        bestellen.setWunschlieferdatum(wunsch.addDays(1));
        auftrag = request.createAuftrag(bestellen);
        QVERIFY2(auftrag.getId() > 0, qPrintable(request.getServerMeldung()));
        QCOMPARE(auftrag.getPosition(0, 0).getStatus(), PelmoraPosition::Bestellt);
    }
    QCOMPARE(auftrag.isAbholung(), abholung);
    QCOMPARE(auftrag.isLieferung(), lieferung);
    QCOMPARE(auftrag.getPositionAnzahl(0), zustellgebuehr > 0 ? 2 : 1);
    QStringList bemerkungen;
    for (int i = 0; i < auftrag.getBemerkungAnzahl(); ++i)
        bemerkungen << auftrag.getBemerkungText(i);
    QVERIFY2(bemerkungen.contains(QStringLiteral("Wunschlieferdatum: 12.03.2026")),
             qPrintable(bemerkungen.join(QLatin1Char('|'))));
    if (danachBestellt)
        QVERIFY(bemerkungen.contains(QStringLiteral("Wunschlieferdatum: 13.03.2026")));

    // Stored so: the pending documents show it again.
    const PelmoraBelegWrapper gespeichert = request.getBeleg(PelmoraBeleg::Auftrag, auftrag.getId(), false);
    QVERIFY(!gespeichert.isNull());
    QCOMPARE(gespeichert->isAbholung(), abholung);
    QCOMPARE(gespeichert->isLieferung(), lieferung);
    // The delivery chosen is what the order says, in "Wartezustand" and on
    // its print page alike.
    QString fehler;
    QVERIFY2(setzeDemoProfil(*m_server, &fehler), qPrintable(fehler));
    WidKordoWartezustand wartezustand;
    QMetaObject::invokeMethod(&wartezustand, "slotReload");
    wartezustand.showBeleg(PelmoraBeleg::Auftrag, auftrag.getId());
    QVERIFY(!wartezustand.getAktuellerBeleg().isNull());
    QCOMPARE(wartezustand.getAktuellerBeleg()->getId(), auftrag.getId());
    QString imPanel;
    for (const QString &zeile : BelegTest::zeilen(wartezustand.findChild<WidSpaltenLabels *>(QStringLiteral("Spalte_links")))) {
        if (zeile.startsWith(QLatin1String("Zustellart: ")))
            imPanel = zeile.mid(12);
    }
    QCOMPARE(imPanel, zustellart);
    PelmoraBelegAnfrage druck;
    druck.addAnfrage(0, PelmoraBeleg::Auftrag);
    druck.setId(0, auftrag.getId());
    druck.setDruckausgabe(0, 3);
    const QList<QByteArray> seiten = request.getBelegListe(druck).getBelege().constFirst()->getDruckausgaben();
    QCOMPARE(seiten.size(), 1);
    QString gedruckt;
    for (const QString &zeile : Drucktext::zeilen(seiten.constFirst())) {
        if (zeile.startsWith(QLatin1String("Zustellart: ")))
            gedruckt = zeile.mid(12);
    }
    QCOMPARE(gedruckt, zustellart);
}

// An inquiry waits with its lines asked for; ordering its lines by id makes
// them ordered; a deleted inquiry leaves the pending list.
void TestDemoBestellServer::anfrageUndLoeschen()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Anfrage);
    anfrage.addArtikelPosition(1, 1300, Menge(2.0), QStringLiteral("OC91"), QString(), QString(), {});
    anfrage.addArtikelPosition(2, 1301, Menge(1.0), QStringLiteral("OC92"), QString(), QString(), {});
    const PelmoraAuftrag erste = request.createAuftrag(anfrage);
    QVERIFY(erste.isAllePositionenAngefragt());
    QVERIFY(erste.isLoeschbar());

    PelmoraAuftragsAnfrage bestellen(PelmoraAuftragsAnfrage::Bestellung);
    bestellen.setPositionsIds(true);
    bestellen.addPositionsId(erste.getPosition(0, 0).getId());
    const PelmoraAuftrag bestellt = request.createAuftrag(bestellen);
    QCOMPARE(bestellt.getId(), erste.getId());
    QCOMPARE(bestellt.getPosition(0, 0).getStatus(), PelmoraPosition::Bestellt);
    QCOMPARE(bestellt.getPosition(1, 0).getStatus(), PelmoraPosition::Angefragt);
    QVERIFY(!bestellt.isLoeschbar());

    const PelmoraAuftrag zweite = request.createAuftrag(anfrage);
    const PelmoraBelegWrapper geloescht = request.deleteAuftrag(PelmoraBeleg::Auftrag, zweite.getId(), 1);
    QVERIFY2(!geloescht.isNull(), qPrintable(request.getServerMeldung()));
    QCOMPARE(geloescht->getStatus(), PelmoraBeleg::Geloescht);
    request.deleteAuftrag(PelmoraBeleg::Auftrag, erste.getId(), 1);
    QVERIFY(request.hasServerMeldung());

    QSet<int> wartend;
    for (const PelmoraAuftrag &a : request.getWartezustandBelege(1, Datum()).getAuftraege())
        wartend.insert(a.getId());
    QVERIFY(wartend.contains(erste.getId()));
    QVERIFY(!wartend.contains(zweite.getId()));
}

void TestDemoBestellServer::volleDatenbankBuchtNichts_data()
{
    QTest::addColumn<QString>("buchung");
    QTest::newRow("Auftrag") << "auftrag";
    QTest::newRow("Löschen einer Anfrage") << "loeschen";
    QTest::newRow("Gutschrift") << "gutschrift";
    QTest::newRow("Bemerkung") << "bemerkung";
    QTest::newRow("Reklamation") << "reklamation";
}

// On a full disk every booking is answered with an error that says what to
// do, never with a document the database does not hold; nothing of it is
// stored, and the numbers it took are not handed out again.
void TestDemoBestellServer::volleDatenbankBuchtNichts()
{
    QFETCH(QString, buchung);
    PelmoraClientRequest request(profil(), ClientKordo);
    // What the customer's documents hold, as the client reads them.
    const auto stand = [](PelmoraClientRequest &request) {
        QStringList text;
        for (const PelmoraAuftrag &a : request.getWartezustandBelege(1, Datum()).getAuftraege())
            text << QStringLiteral("Auftrag %1 %2 %3").arg(a.getBelegnummer()).arg(a.getStatus()).arg(a.getBemerkungAnzahl());
        for (const PelmoraBelegWrapper &r : request.getRechnungen(kHeute.addDays(-30), kHeute, false).getBelege())
            text << QStringLiteral("Rechnung %1 %2").arg(r->getBelegnummer()).arg(r->getBemerkungAnzahl());
        for (const PelmoraPosition &p : request.getPositionsListe(QString()).getPositionen())
            text << QStringLiteral("offen %1 %2").arg(p.getId()).arg(p.getOffeneGutschriftsmenge().toDouble());
        text << QStringLiteral("Reklamationen %1").arg(request.getReklamationsListe().getReklamationen().size());
        return text;
    };
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Anfrage);
    anfrage.addArtikelPosition(1, 1300, Menge(2.0), QStringLiteral("OC91"), QString(), QString(), {});
    const PelmoraAuftrag angefragt = request.createAuftrag(anfrage);
    PelmoraAuftragsAnfrage bestellung(PelmoraAuftragsAnfrage::Bestellung);
    bestellung.addArtikelPosition(1, 10, Menge(1.0), QStringLiteral("OC90"), QString(), QString(), {});
    const PelmoraAuftrag erster = request.createAuftrag(bestellung);
    const PelmoraAuftrag zweiter = request.createAuftrag(bestellung);
    QVERIFY2(angefragt.getId() > 0 && erster.getId() > 0 && zweiter.getId() > erster.getId(),
             qPrintable(request.getServerMeldung()));
    const PelmoraPosition geliefert = request.getPositionsListe(QString()).getPosition(1);
    QVERIFY(geliefert.getOffeneGutschriftsmenge().isPositive());
    const PelmoraBelegWrapper rechnung = request.getRechnungen(kHeute.addDays(-10), kHeute, false).getBelege().value(0);
    QVERIFY(!rechnung.isNull());
    const QStringList vorher = stand(request);

    bool beantwortet = false;
    {
        const SchreibGrenzen::DateiGroesse voll(0);
        if (buchung == QLatin1String("auftrag")) {
            beantwortet = request.createAuftrag(bestellung).getId() > 0;
        } else if (buchung == QLatin1String("loeschen")) {
            beantwortet = !request.deleteAuftrag(PelmoraBeleg::Auftrag, angefragt.getId(), 1).isNull();
        } else if (buchung == QLatin1String("gutschrift")) {
            PelmoraAuftragsAnfrage gutschrift(PelmoraAuftragsAnfrage::Gutschrift);
            gutschrift.setPositionsIds(true);
            gutschrift.addPositionsId(geliefert.getId(), Menge(1.0));
            beantwortet = request.createAuftrag(gutschrift).getId() > 0;
        } else if (buchung == QLatin1String("bemerkung")) {
            beantwortet = !request.setBelegBemerkung(rechnung, QStringLiteral("Karton beschädigt"), {}).isNull();
        } else {
            PelmoraReklamation neu(geliefert);
            neu.setMenge(Menge(1.0));
            neu.setGrund(QStringLiteral("Geräusche beim Bremsen"));
            beantwortet = request.createReklamation(neu).getReklamationsId() > 0;
        }
    }
    QVERIFY2(!beantwortet, "a booking the database could not hold was answered as done");
    QVERIFY(request.hasServerMeldung());
    const QString meldung = request.getServerMeldung();
    QVERIFY2(meldung.contains(QStringLiteral("konnte nicht")), qPrintable(meldung));
    QCOMPARE(stand(request), vorher);

    // The same order as the two before takes numbers no answer named: the
    // failed booking's are not handed out a second time.
    const PelmoraAuftrag danach = request.createAuftrag(bestellung);
    QVERIFY2(danach.getId() > 0, qPrintable(request.getServerMeldung()));
    QVERIFY(danach.getId() - zweiter.getId() >= zweiter.getId() - erster.getId());
    if (buchung == QLatin1String("auftrag"))
        QVERIFY(danach.getId() - zweiter.getId() > zweiter.getId() - erster.getId());
    // Nothing of the failed booking comes back when the demo starts again
    // on its database; the order after it stays.
    const QStringList nachher = stand(request);
    QVERIFY(nachher.contains(QStringLiteral("Auftrag %1 %2 %3")
                                 .arg(danach.getBelegnummer()).arg(danach.getStatus()).arg(danach.getBemerkungAnzahl())));
    starte();
    PelmoraClientRequest neu(profil(), ClientKordo);
    QCOMPARE(stand(neu), nachher);
}

void TestDemoBestellServer::rechnungenImZeitraum_data()
{
    QTest::addColumn<int>("vonTage");
    QTest::addColumn<int>("bisTage");
    QTest::addColumn<bool>("nurOffene");
    QTest::addColumn<QStringList>("tage");

    // Days before today of the demo's invoices: 80, 52, 33, 17, 6, and a
    // credit note 40 days back; the three oldest invoices are paid.
    QTest::newRow("last ten days") << 10 << 0 << false << QStringList{ "6" };
    QTest::newRow("last two months") << 60 << 0 << false << QStringList{ "52", "40", "33", "17", "6" };
    QTest::newRow("older range") << 90 << 50 << false << QStringList{ "80", "52" };
    QTest::newRow("only open ones") << 90 << 0 << true << QStringList{ "40", "17", "6" };
    QTest::newRow("nothing in the range") << 5 << 0 << false << QStringList();
}

void TestDemoBestellServer::rechnungenImZeitraum()
{
    QFETCH(int, vonTage);
    QFETCH(int, bisTage);
    QFETCH(bool, nurOffene);
    QFETCH(QStringList, tage);

    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegListe liste =
        request.getRechnungen(kHeute.addDays(-vonTage), kHeute.addDays(-bisTage), nurOffene);
    QStringList erhalten;
    for (const PelmoraRechnung &rechnung : liste.getRechnungen()) {
        erhalten << QString::number(rechnung.getBelegdatum().daysTo(kHeute));
        QVERIFY(rechnung.getPositionAnzahl(0) > 0);
        QCOMPARE(rechnung.isGutschrift(), rechnung.getBelegnummer().startsWith(QStringLiteral("G-")));
    }
    QCOMPARE(erhalten, tage);
}

// A return finds the invoice lines still open for credit; the credit-note
// request makes a credit note among the invoices and lowers what is open.
void TestDemoBestellServer::rueckgabeErzeugtGutschrift()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraPositionsListe offen = request.getPositionsListe(QString());
    QVERIFY(offen.getAnzahl() > 5);
    const PelmoraPosition zeile = offen.getPosition(0);
    QVERIFY(zeile.getOffeneGutschriftsmenge().isPositive());
    QVERIFY(!zeile.getRechnungsnummer().isEmpty() || !zeile.getLieferscheinnummer().isEmpty());

    // The user types the article number, with blanks, in small letters.
    const QString getippt = zeile.getArtikelnummer().toLower().replace(QLatin1Char('-'), QLatin1Char(' '));
    const PelmoraPositionsListe gefunden = request.getPositionsListe(getippt);
    QVERIFY(gefunden.getPositionById(zeile.getId()).getId() == zeile.getId());

    PelmoraAuftragsAnfrage gutschrift(PelmoraAuftragsAnfrage::Gutschrift);
    gutschrift.setPositionsIds(true);
    gutschrift.addPositionsId(zeile.getId(), Menge(1.0));
    // The order number the user typed in the credit-note dialog.
    gutschrift.setBestellnummer(QStringLiteral("RG-2026/17"));
    gutschrift.setBestellername(QStringLiteral("Demo"));
    const PelmoraAuftrag rueckgabe = request.createAuftrag(gutschrift);
    QVERIFY2(rueckgabe.getId() > 0, qPrintable(request.getServerMeldung()));
    QCOMPARE(rueckgabe.getBestellnummer(), QStringLiteral("RG-2026/17"));

    const PelmoraBelegListe heute = request.getRechnungen(kHeute, kHeute, false);
    QCOMPARE(heute.getRechnungen().size(), 1);
    const PelmoraRechnung neu = heute.getRechnungen().constFirst();
    QVERIFY(neu.isGutschrift());
    QCOMPARE(neu.getPosition(0, 0).getArtikelnummer(), zeile.getArtikelnummer());
    // Both documents keep it, as they keep who returned.
    QCOMPARE(neu.getBestellnummer(), QStringLiteral("RG-2026/17"));
    QCOMPARE(neu.getBestellername(), QStringLiteral("Demo"));

    const Menge danach =
        request.getPositionsListe(QString()).getPositionById(zeile.getId()).getOffeneGutschriftsmenge();
    QCOMPARE(danach.toDouble(), zeile.getOffeneGutschriftsmenge().toDouble() - 1.0);
}

void TestDemoBestellServer::gutschriftMitDruckausgabe_data()
{
    QTest::addColumn<int>("druckausgabe");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<int>("seiten");
    QTest::newRow("not printed") << int(PelmoraBelegAnfrage::KeineDruckausgabe) << false << 0;
    QTest::newRow("as PDF") << int(PelmoraBelegAnfrage::DruckausgabePdf) << true << 0;
    QTest::newRow("as PDF in Base64") << int(PelmoraBelegAnfrage::DruckausgabePdfBase64) << true << 0;
    QTest::newRow("on a printer") << int(PelmoraBelegAnfrage::DruckausgabeQt) << false << 1;
}

// The credit-note request names the print output the clerk chose ("Als PDF
// öffnen", a printer): the answer brings it along, as a document asked for
// does; the document kept keeps none.
void TestDemoBestellServer::gutschriftMitDruckausgabe()
{
    QFETCH(int, druckausgabe);
    QFETCH(bool, pdf);
    QFETCH(int, seiten);

    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraPosition zeile = request.getPositionsListe(QString()).getPosition(0);
    QVERIFY(zeile.getOffeneGutschriftsmenge().isPositive());
    PelmoraAuftragsAnfrage gutschrift(PelmoraAuftragsAnfrage::Gutschrift);
    gutschrift.setPositionsIds(true);
    gutschrift.addPositionsId(zeile.getId(), Menge(1.0));
    gutschrift.setDruckausgabe(druckausgabe);
    const PelmoraAuftrag rueckgabe = request.createAuftrag(gutschrift);
    QVERIFY2(rueckgabe.getId() > 0, qPrintable(request.getServerMeldung()));
    QCOMPARE(rueckgabe.getPdf().startsWith("%PDF-"), pdf);
    QCOMPARE(rueckgabe.getPdf().isEmpty(), !pdf);
    QCOMPARE(rueckgabe.getDruckausgaben().size(), seiten);
    // What the customer is credited is headed and named a credit note, not
    // an order.
    QVERIFY(rueckgabe.getBelegnummer().startsWith(QStringLiteral("RK-")));
    const QString titel = QStringLiteral("Gutschrift ") + rueckgabe.getBelegnummer();
    if (seiten > 0) {
        const QStringList text = Drucktext::zeilen(rueckgabe.getDruckausgaben().constFirst());
        QVERIFY2(text.contains(titel), qPrintable(text.join('\n')));
        QVERIFY2(!text.join(QLatin1Char(' ')).contains(QStringLiteral("Auftrag")), qPrintable(text.join('\n')));
    }
    if (pdf) {
        // The PDF's title, as a viewer shows it in its window.
        QVERIFY2(pdfTitel(rueckgabe.getPdf()) == titel, qPrintable(pdfTitel(rueckgabe.getPdf())));
    }

    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraBeleg::Auftrag);
    anfrage.setId(0, rueckgabe.getId());
    const QList<PelmoraBelegWrapper> gespeichert = request.getBelegListe(anfrage).getBelege();
    QCOMPARE(gespeichert.size(), 1);
    QVERIFY(gespeichert.constFirst()->getPdf().isEmpty());
    QVERIFY(gespeichert.constFirst()->getDruckausgaben().isEmpty());
}

// The deposit of a delivered battery is open for return as a deposit line.
void TestDemoBestellServer::pfandteile()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const QList<PelmoraPosition> pfand = request.getPfandPositionsListe().getPositionen();
    QVERIFY(!pfand.isEmpty());
    for (const PelmoraPosition &zeile : pfand) {
        QCOMPARE(int(zeile.getTyp()), 6);
        QVERIFY(zeile.getArtikelnummer().startsWith(QStringLiteral("BT-")));
        QCOMPARE(zeile.getPositionspreisNetto().toDouble(), 15.0 * zeile.getOffeneGutschriftsmenge().toDouble());
    }
    for (const PelmoraPosition &zeile : request.getPositionsListe(QString()).getPositionen())
        QVERIFY(zeile.isArtikel());
}

// Delivered lines name the order they came from, not the invoice or
// delivery note that holds them.
void TestDemoBestellServer::auftragsnummerGelieferterZeilen()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const QList<PelmoraPosition> zeilen =
        request.getPositionsListe(QString()).getPositionen() + request.getPfandPositionsListe().getPositionen();
    QVERIFY(zeilen.size() > 5);
    QSet<QString> auftraege;
    for (const PelmoraPosition &zeile : zeilen) {
        QVERIFY2(zeile.getAuftragsnummer().startsWith(QStringLiteral("A-")), qPrintable(zeile.getAuftragsnummer()));
        QVERIFY(zeile.getAuftragsnummer() != zeile.getRechnungsnummer());
        QVERIFY(zeile.getAuftragsnummer() != zeile.getLieferscheinnummer());
        auftraege.insert(zeile.getAuftragsnummer());
    }
    QVERIFY(auftraege.size() > 1);
}

void TestDemoBestellServer::rueckgabeUeberOffeneMenge()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraPosition zeile = request.getPositionsListe(QString()).getPosition(0);
    PelmoraAuftragsAnfrage gutschrift(PelmoraAuftragsAnfrage::Gutschrift);
    gutschrift.setPositionsIds(true);
    gutschrift.addPositionsId(zeile.getId(), zeile.getOffeneGutschriftsmenge() + Menge(1.0));
    QCOMPARE(request.createAuftrag(gutschrift).getId(), 0);
    QVERIFY2(
        request.getServerMeldung().contains(QStringLiteral("Es kann maximal")), qPrintable(request.getServerMeldung()));
    QCOMPARE(request.getRechnungen(kHeute, kHeute, false).getAnzahl(), 0);
}

// A complaint about an invoice line is recorded with the line's data and a
// state, and listed afterwards.
void TestDemoBestellServer::reklamation()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraPosition zeile = request.getPositionsListe(QString()).getPosition(1);
    PelmoraReklamation neu(zeile);
    neu.setMenge(Menge(1.0));
    neu.setGrund(QStringLiteral("Geräusche beim Bremsen"));
    neu.setEinbaudatum(kHeute.addDays(-3));
    neu.setAusbaudatum(kHeute);
    const PelmoraReklamation erfasst = request.createReklamation(neu);
    QVERIFY2(erfasst.getReklamationsId() > 0, qPrintable(request.getServerMeldung()));
    QCOMPARE(erfasst.getArtikelnummer(), zeile.getArtikelnummer());
    QCOMPARE(erfasst.getKundenstatusText(), QStringLiteral("Eingegangen"));

    const QList<PelmoraReklamation> liste = request.getReklamationsListe().getReklamationen();
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.constFirst().getGrund(), QStringLiteral("Geräusche beim Bremsen"));

    PelmoraReklamation fremd;
    fremd.setPositionsId(424242);
    QCOMPARE(request.createReklamation(fremd).getReklamationsId(), 0);
    QVERIFY(request.hasServerMeldung());
}

// The README's walk on the demo has the user look up an article in
// "Rückgaben" or "Reklamationen" and return it or complain about it: the
// first customer's delivered lines hold it, open for a return, each
// document of it named; typed in small letters it is found as well.
void TestDemoBestellServer::readmeNenntGelieferteArtikel()
{
    QFile readme(TestEnv::sourceDir() + QStringLiteral("/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const QRegularExpressionMatch treffer =
        QRegularExpression(QStringLiteral("look up \"([^\"]+)\" in \"Rückgaben\" or \"Reklamationen\"")).match(text);
    QVERIFY2(treffer.hasMatch(), "the README names no article to look up in \"Rückgaben\"");
    const QString nummer = treffer.captured(1);

    PelmoraClientRequest request(profil(), ClientKordo);
    QStringList geliefert;
    for (const PelmoraPosition &zeile : request.getPositionsListe(QString()).getPositionen())
        geliefert << zeile.getArtikelnummer();
    const QList<PelmoraPosition> gefunden = request.getPositionsListe(nummer.toLower()).getPositionen();
    QVERIFY2(!gefunden.isEmpty(), qPrintable(QStringLiteral("%1 is on no delivered line of customer 4711, which "
                                                            "has %2").arg(nummer, geliefert.join(QStringLiteral(", ")))));
    for (const PelmoraPosition &zeile : gefunden) {
        QCOMPARE(zeile.getArtikelnummer(), nummer);
        QVERIFY(zeile.getOffeneGutschriftsmenge().isPositive());
        QVERIFY(!zeile.getRechnungsnummer().isEmpty() || !zeile.getLieferscheinnummer().isEmpty());
    }
}

void TestDemoBestellServer::bemerkung()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegWrapper rechnung = request.getRechnungen(kHeute.addDays(-10), kHeute, false).getBelege().value(0);
    QVERIFY(!rechnung.isNull());
    TzImage bild(QImage(40, 30, QImage::Format_RGB32));
    const PelmoraBelegWrapper mitBemerkung =
        request.setBelegBemerkung(rechnung, QStringLiteral("Karton beschädigt"), { bild });
    QVERIFY2(!mitBemerkung.isNull(), qPrintable(request.getServerMeldung()));
    QCOMPARE(
        mitBemerkung->getBemerkungText(mitBemerkung->getBemerkungAnzahl() - 1), QStringLiteral("Karton beschädigt"));
    QCOMPARE(mitBemerkung->getBemerkungBilder().size(), 1);
    QVERIFY(mitBemerkung->getBemerkungBildIds().constFirst() > 0);
    const PelmoraBelegWrapper neuGeladen = request.getBeleg(PelmoraBeleg::Rechnung, rechnung->getId(), false);
    QCOMPARE(neuGeladen->getBemerkungAnzahl(), mitBemerkung->getBemerkungAnzahl());
}

// The multiplexer customer sees the outside suppliers' prices and stock
// and orders from one of them; the other customers do neither.
void TestDemoBestellServer::multiplexer()
{
    PelmoraClientRequest nord(profil(4713), ClientKordo);
    const PelmoraConfig config = konfiguration(profil(4713));
    QVERIFY(config.getKordo().isMultiplexer());
    QCOMPARE(config.getKordo().getMultiplexerLieferanten().size(), 2);
    // Only suppliers a delivery charge links count for the client; each one
    // sends the parcel service and the tour as charges of its own, and the
    // supplier settings have access fields and data to show.
    QCOMPARE(config.getZustellGebuehrLieferantIDs(), (QSet<int>{ 501, 502 }));
    QCOMPARE(config.getZustellGebuehrenFuerLieferant(501).size(), 2);
    QCOMPARE(config.getZustellGebuehrenFuerLieferant(501).constFirst().getName(), QStringLiteral("Paketdienst"));
    for (const MultiplexerLieferant &lieferant : config.getKordo().getMultiplexerLieferanten()) {
        QCOMPARE(lieferant.einstellungen.getZustellGebuehrLinks(), (QList<QPair<int, int>>{ { 3, 1 }, { 5, 2 } }));
        QCOMPARE(lieferant.einstellungen.getZustellGebuehren().size(), 2);
        QVERIFY(!lieferant.einstellungen.getEinspeiserIDs().isEmpty());
        QCOMPARE(lieferant.onlineSystemDaten.getTyp(), 7);
        QCOMPARE(lieferant.onlineSystemDaten.getKundennummer(), QStringLiteral("4713"));
        QCOMPARE(lieferant.onlineSystemDaten.getBeschreibung(), lieferant.name);
    }
    const PelmoraConfig::Kordo::OnlineSystemOptionen felder = config.getKordo().getOnlineSysteme().value(7);
    QCOMPARE(felder.keys(), (QList<int>{ OnlineSystemDaten::FeldKundennummer, OnlineSystemDaten::FeldBenutzername,
                                         OnlineSystemDaten::FeldPasswort }));
    // The access form puts the colon behind the caption itself.
    QCOMPARE(felder.value(OnlineSystemDaten::FeldKundennummer).labeltext, QStringLiteral("Kundennummer"));
    QVERIFY(felder.value(OnlineSystemDaten::FeldPasswort).passwort_echomode);
    const PelmoraArtikelWrapper artikel = nord.getArtikelListe(11, Menge(1.0), false).getArtikel(11).value(0);
    QCOMPARE(artikel->getLagerInfo()->getMultiplexerLieferantIds(0, {}), (QList<int>{ 501, 502 }));
    QCOMPARE(artikel->getLagerInfo()->getMultiplexerPreis(501).toDouble(), 62.14);
    // A delivery time only where the supplier can deliver: "nicht lieferbar"
    // names none.
    int lieferbar = 0;
    int nichtLieferbar = 0;
    for (int id = 1; id <= 30; ++id) {
        for (const PelmoraArtikelWrapper &eintrag : nord.getArtikelListe(id, Menge(1.0), false).getArtikel(id)) {
            const LagerInfoWrapper lager = eintrag->getLagerInfo();
            for (int lieferant : lager->getMultiplexerLieferantIds(0, {})) {
                for (int i = 0; i < lager->getMultiplexerAnzahl(lieferant); ++i) {
                    const bool kann = lager->getMultiplexerLagerStatus(lieferant, i) != LagerInfo::Nein;
                    ++(kann ? lieferbar : nichtLieferbar);
                    QCOMPARE(lager->getMultiplexerLieferdatum(lieferant, i).isValid(), kann);
                    QCOMPARE(lager->getMultiplexerMeldung(lieferant, i),
                             kann ? QStringLiteral("lieferbar") : QStringLiteral("nicht lieferbar"));
                }
            }
        }
    }
    QVERIFY(lieferbar > 0 && nichtLieferbar > 0);

    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Multiplexer);
    anfrage.setMultiplexerLieferantId(502);
    anfrage.addArtikelPosition(1, 11, Menge(1.0), QStringLiteral("0986479R58"), QString(), QString(), {});
    const PelmoraAuftrag auftrag = nord.createAuftrag(anfrage);
    QVERIFY(auftrag.isMultiplexerAuftrag());
    QCOMPARE(auftrag.getMultiplexerLieferantName(), QStringLiteral("Teileprofi Süd"));
    QVERIFY(auftrag.getPosition(0, 0).isMultiplexer());

    // A supplier's order charges what the supplier quoted for the quantity
    // (the brake disc has quantity tiers), not the dealer's own price, so
    // its sum is the basket's.
    for (const int menge : { 1, 5 }) {
        for (const int lieferant : { 501, 502 }) {
            const PelmoraArtikelWrapper angebot =
                nord.getArtikelListe(11, Menge(double(menge)), false).getArtikel(11).value(0);
            const Preis preis = angebot->getLagerInfo()->getMultiplexerPreis(lieferant);
            QVERIFY(preis.toCent() != angebot->getStaffelPreis(false, Menge(double(menge)), 0).toCent());
            PelmoraAuftragsAnfrage bestellung(PelmoraAuftragsAnfrage::Multiplexer);
            bestellung.setMultiplexerLieferantId(lieferant);
            bestellung.addArtikelPosition(1, 11, Menge(double(menge)), QStringLiteral("0986479R58"), QString(),
                                          QString(), {});
            const PelmoraAuftrag bestellt = nord.createAuftrag(bestellung);
            const QString fall = QStringLiteral("%1 bei %2").arg(menge).arg(lieferant);
            QCOMPARE(bestellt.getPositionAnzahl(0), 1);
            QVERIFY2(bestellt.getPosition(0, 0).getEinzelpreisNetto().toCent() == preis.toCent(), qPrintable(fall));
            QVERIFY2(bestellt.getEndpreisNetto().toCent() == (preis * Menge(double(menge))).toCent(),
                     qPrintable(fall));
        }
    }

    // A supplier's order carries the charge at the amount the client showed
    // and sent, and none that the customer's links do not give the supplier
    // (pickup is linked to no fee of its own).
    for (const int zgid : { 3, 4 }) {
        PelmoraAuftragsAnfrage mitGebuehr(PelmoraAuftragsAnfrage::Multiplexer);
        mitGebuehr.setMultiplexerLieferantId(501);
        mitGebuehr.addArtikelPosition(1, 11, Menge(1.0), QStringLiteral("0986479R58"), QString(), QString(), {});
        mitGebuehr.addZustellGebuehr(zgid, false, Preis(4.90));
        const PelmoraAuftrag bestellt = nord.createAuftrag(mitGebuehr);
        QCOMPARE(bestellt.getPositionAnzahl(0), zgid == 3 ? 2 : 1);
        if (zgid == 3)
            QCOMPARE(bestellt.getPosition(1, 0).getPositionspreisNetto().toDouble(), 4.90);
    }

    PelmoraClientRequest berg(profil(), ClientKordo);
    QVERIFY(!konfiguration(profil()).getKordo().isMultiplexer());
    QVERIFY(konfiguration(profil()).getZustellGebuehrLieferantIDs().isEmpty());
    QCOMPARE(konfiguration(profil()).getKurse().value(QStringLiteral("CHF")), 0.93);
    const PelmoraArtikelWrapper ohne = berg.getArtikelListe(11, Menge(1.0), false).getArtikel(11).value(0);
    QVERIFY(ohne->getLagerInfo()->getMultiplexerLieferantIds(0, {}).isEmpty());
    QCOMPARE(berg.createAuftrag(anfrage).getId(), 0);
    QVERIFY(berg.hasServerMeldung());
}

// The multiplexer settings send the suppliers as the customer edited them:
// the server keeps access data, links and hint (not the suppliers it does not
// have), answers with them, and the next log-in, also after a restart of the
// server, finds them again. The delivery charges offer a supplier as its
// links say.
void TestDemoBestellServer::lieferantenEinstellungenBleiben()
{
    const PelmoraConfig vorher = konfiguration(profil(4713));
    QList<MultiplexerLieferant> lieferanten = vorher.getKordo().getMultiplexerLieferanten();
    QCOMPARE(lieferanten.size(), 2);
    MultiplexerLieferant &nord = lieferanten[0];
    QCOMPARE(nord.id, 501);
    OnlineSystemDaten zugang = nord.onlineSystemDaten;
    zugang.setBenutzername(QStringLiteral("werkstatt-nord"));
    zugang.setPasswort(QStringLiteral("geheim"));
    nord.onlineSystemDaten = zugang;
    // What the supplier page returns: links and hint only.
    MultiplexerLieferantEinstellungen seite;
    seite.setZustellGebuehrLinks({ { 3, 2 } });
    seite.setHinweis(QStringLiteral("Nur vormittags"));
    nord.einstellungen = seite;
    MultiplexerLieferant fremder;
    fremder.id = 999;
    fremder.name = QStringLiteral("Unbekannt");
    lieferanten << fremder;
    PelmoraConfig gesendet;
    gesendet.getKordo().setMultiplexerLieferanten(lieferanten);

    const auto pruefe = [](const PelmoraConfig &config) {
        const QList<MultiplexerLieferant> jetzt = config.getKordo().getMultiplexerLieferanten();
        QCOMPARE(jetzt.size(), 2);
        QCOMPARE(jetzt.at(0).id, 501);
        QCOMPARE(jetzt.at(0).name, QStringLiteral("Autoteile Nord"));
        QCOMPARE(jetzt.at(0).onlineSystemDaten.getBenutzername(), QStringLiteral("werkstatt-nord"));
        QCOMPARE(jetzt.at(0).onlineSystemDaten.getPasswort(), QStringLiteral("geheim"));
        QCOMPARE(jetzt.at(0).onlineSystemDaten.getKundennummer(), QStringLiteral("4713"));
        QCOMPARE(jetzt.at(0).einstellungen.getZustellGebuehrLinks(), (QList<QPair<int, int>>{ { 3, 2 } }));
        QCOMPARE(jetzt.at(0).einstellungen.getHinweis(), QStringLiteral("Nur vormittags"));
        // The server's own parts stay: its charges and data suppliers.
        QCOMPARE(jetzt.at(0).einstellungen.getZustellGebuehren().size(), 2);
        QVERIFY(!jetzt.at(0).einstellungen.getEinspeiserIDs().isEmpty());
        // The other supplier as the demo has it.
        QCOMPARE(jetzt.at(1).onlineSystemDaten.getBenutzername(), QStringLiteral("demo4713"));
        QCOMPARE(jetzt.at(1).einstellungen.getZustellGebuehrLinks(), (QList<QPair<int, int>>{ { 3, 1 }, { 5, 2 } }));
        // The tour no longer carries the supplier that left it.
        QCOMPARE(config.getZustellGebuehrenFuerLieferant(501).size(), 1);
        QCOMPARE(config.getZustellGebuehrenFuerLieferant(502).size(), 2);
    };

    PelmoraClientRequest request(profil(4713), ClientKordo);
    TzVersion version;
    const PelmoraConfig antwort = request.getConfig(gesendet, version);
    QVERIFY2(!request.hasFehler() && !request.hasServerMeldung(), qPrintable(request.getServerMeldung()));
    pruefe(antwort);
    pruefe(konfiguration(profil(4713)));
    starte();
    pruefe(konfiguration(profil(4713)));

    // Another customer's log-in does not see them, and a customer without
    // suppliers saves none.
    PelmoraClientRequest berg(profil(), ClientKordo);
    QVERIFY(berg.getConfig(gesendet, version).getKordo().getMultiplexerLieferanten().isEmpty());
    QVERIFY(!berg.hasServerMeldung());
    QVERIFY(konfiguration(profil()).getKordo().getMultiplexerLieferanten().isEmpty());

    // They live in the demo's file, which only this user may read.
    QCOMPARE(QFile::permissions(m_ordner.filePath(QStringLiteral("demo.db")))
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

// A hint of the configuration shows in a box of its own when its delivery
// charge is chosen: it names the charge, so it reads without the dialog.
void TestDemoBestellServer::hinweiseFuerSichVerstaendlich()
{
    const PelmoraConfig config = konfiguration(profil());
    int mitHinweis = 0;
    for (const WebZustellGebuehr &gebuehr : config.getZustellGebuehrListe()) {
        if (gebuehr.getHinweis().isEmpty())
            continue;
        ++mitHinweis;
        QVERIFY2(gebuehr.getHinweis().startsWith(gebuehr.getName() + QStringLiteral(": ")),
                 qPrintable(gebuehr.getHinweis()));
        QVERIFY2(gebuehr.getHinweis().split(QLatin1Char(' ')).size() >= 4, qPrintable(gebuehr.getHinweis()));
    }
    QVERIFY(mitHinweis >= 2);
    QCOMPARE(config.getZustellGebuehr(3).getHinweis(), QStringLiteral("Paketdienst: bis 30 kg je Paket"));
}

void TestDemoBestellServer::kundenwechsel_data()
{
    QTest::addColumn<int>("ziel");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<bool>("verschoben");

    QTest::newRow("the second demo customer") << 4712 << "demo" << true;
    QTest::newRow("wrong password") << 4712 << "falsch" << false;
    QTest::newRow("the same customer") << 4711 << "demo" << false;
    QTest::newRow("unknown customer") << 9999 << "demo" << false;
}

// A document moves to the other demo customer on the same server only with
// that customer's access data.
void TestDemoBestellServer::kundenwechsel()
{
    QFETCH(int, ziel);
    QFETCH(QString, passwort);
    QFETCH(bool, verschoben);

    PelmoraClientRequest request(profil(), ClientKordo);
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    anfrage.addArtikelPosition(1, 10, Menge(1.0), QStringLiteral("OC90"), QString(), QString(), {});
    const PelmoraAuftrag auftrag = request.createAuftrag(anfrage);

    PelmoraBelegKundenWechsel wechsel;
    wechsel.setBeleg(PelmoraBeleg::Auftrag, auftrag.getId());
    wechsel.setZielkunde(ziel, passwort);
    MessageDocument nachricht(ClientKordo, 0);
    nachricht.setContent(&wechsel, PelmoraContent::getProtokollVersion());
    PelmoraClientConnector connector(profil(), nachricht);
    QCOMPARE(connector.send(RequestBelegKundenwechsel), verschoben);

    const auto hat = [&auftrag](PelmoraClientRequest &r) {
        for (const PelmoraAuftrag &a : r.getWartezustandBelege(0, Datum()).getAuftraege()) {
            if (a.getId() == auftrag.getId())
                return true;
        }
        return false;
    };
    PelmoraClientRequest zweiter(profil(4712), ClientKordo);
    QCOMPARE(hat(zweiter), verschoben);
    QCOMPARE(hat(request), !verschoben);
}

// Every document comes as PDF when asked for, and as print pages.
void TestDemoBestellServer::pdf()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const QList<PelmoraBelegWrapper> belege = request.getWartezustandBelege(1, Datum()).getBelege()
                                              + request.getRechnungen(kHeute.addDays(-90), kHeute, false).getBelege();
    QVERIFY(belege.size() >= 8);
    for (const PelmoraBelegWrapper &beleg : belege) {
        PelmoraBelegAnfrage anfrage;
        anfrage.addAnfrage(0, beleg->getTyp());
        anfrage.setId(0, beleg->getId());
        anfrage.setPositionen(0, false);
        anfrage.setDruckausgabe(0, 2);
        const PelmoraBelegListe liste = request.getBelegListe(anfrage);
        QCOMPARE(liste.getAnzahl(), 1);
        const QByteArray pdf = liste.getBelege().constFirst()->getPdf();
        QVERIFY2(pdf.startsWith("%PDF-"), qPrintable(beleg->getBelegnummer()));
    }
    PelmoraBelegAnfrage druck;
    druck.addAnfrage(0, belege.constFirst()->getTyp());
    druck.setId(0, belege.constFirst()->getId());
    druck.setDruckausgabe(0, 3);
    const QList<QByteArray> seiten = request.getBelegListe(druck).getBelege().constFirst()->getDruckausgaben();
    QCOMPARE(seiten.size(), 1);

    // The client plays a page unscaled on a full A4 page of its printer at
    // screen resolution: the content fills the page's width within margins
    // of 15 mm (the table's right edge at 195 mm).
    QPicture seite;
    QDataStream stream(seiten.constFirst());
    stream >> seite;
    const qreal proMillimeter = seite.logicalDpiX() / 25.4;
    QImage bild(qRound(210 * proMillimeter), qRound(297 * proMillimeter), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    seite.play(&maler);
    maler.end();
    QRect inhalt;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if (bild.pixel(x, y) != qRgb(255, 255, 255))
                inhalt |= QRect(x, y, 1, 1);
        }
    }
    const auto mm = [proMillimeter](int pixel) { return pixel / proMillimeter; };
    QVERIFY2(mm(inhalt.left()) >= 14.5 && mm(inhalt.top()) >= 14.5,
             qPrintable(QStringLiteral("%1 mm, %2 mm").arg(mm(inhalt.left())).arg(mm(inhalt.top()))));
    QVERIFY2(mm(inhalt.right()) >= 193 && mm(inhalt.right()) <= 195.5, qPrintable(QString::number(mm(inhalt.right()))));
    QVERIFY(mm(inhalt.bottom()) <= 282);

    // An order prints who ordered it and the customer's own order number on
    // one line, and a supplier's order names the supplier.
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Multiplexer);
    anfrage.setMultiplexerLieferantId(501);
    anfrage.setBestellername(QStringLiteral("Jens Brandt"));
    anfrage.setBestellnummer(QStringLiteral("WB-2026-17"));
    anfrage.addArtikelPosition(1, 11, Menge(1.0), QStringLiteral("0986479R58"), QString(), QString(), {});
    PelmoraClientRequest nord(profil(4713), ClientKordo);
    const PelmoraAuftrag auftrag = nord.createAuftrag(anfrage);
    QVERIFY(auftrag.getId() > 0);
    PelmoraBelegAnfrage auftragsDruck;
    auftragsDruck.addAnfrage(0, PelmoraBeleg::Auftrag);
    auftragsDruck.setId(0, auftrag.getId());
    auftragsDruck.setDruckausgabe(0, 3);
    const QList<QByteArray> auftragsSeiten =
        nord.getBelegListe(auftragsDruck).getBelege().constFirst()->getDruckausgaben();
    QCOMPARE(auftragsSeiten.size(), 1);
    const QStringList zeilen = Drucktext::zeilen(auftragsSeiten.constFirst());
    QVERIFY2(zeilen.contains(QStringLiteral("Besteller: Jens Brandt Bestellnummer: WB-2026-17")),
             qPrintable(zeilen.join(QLatin1Char('\n'))));
    QVERIFY2(zeilen.contains(QStringLiteral("Lieferant: Autoteile Nord")), qPrintable(zeilen.join(QLatin1Char('\n'))));
}

// Departures of the configured tour on its weekdays (Monday and Wednesday).
void TestDemoBestellServer::tourfahrten()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const QList<PelmoraTourFahrt> fahrten =
        request.getTourFahrtListe(QDate(2026, 3, 1), QDate(2026, 3, 31), 5).getTourFahrten();
    QStringList tage;
    for (const PelmoraTourFahrt &fahrt : fahrten)
        tage << fahrt.getAbfahrt().getDate().toString(QStringLiteral("dd.")) + fahrt.getName();
    QCOMPARE(tage.size(), 9);
    QCOMPARE(tage.value(0), QStringLiteral("02.Tour Nord"));
    QCOMPARE(tage.value(1), QStringLiteral("04.Tour Nord"));
    QCOMPARE(request.getTourFahrtListe(QDate(2026, 3, 2), QDate(), 5).getTourFahrten().size(), 1);
    QCOMPARE(request.getTourFahrtListe(QDate(2026, 3, 2), QDate(), 3).getTourFahrten().size(), 0);
}

// What the customer created is there again after a restart of the server.
void TestDemoBestellServer::bleibtNachNeustart()
{
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    anfrage.addArtikelPosition(1, 12, Menge(2.0), QStringLiteral("W712/75"), QString(), QString(), {});
    int id = 0;
    {
        PelmoraClientRequest request(profil(), ClientKordo);
        id = request.createAuftrag(anfrage).getId();
    }
    QVERIFY(id > 0);
    starte();
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegWrapper beleg = request.getBeleg(PelmoraBeleg::Auftrag, id, false);
    QVERIFY(!beleg.isNull());
    QCOMPARE(beleg->getPosition(0, 0).getArtikelnummer(), QStringLiteral("W712/75"));
    // New documents get new numbers after the restart.
    QVERIFY(request.createAuftrag(anfrage).getId() > id);
}

// Every stored document is answered as reading it whole and writing it
// again gives: reading and writing its lines one at a time change nothing.
// "Wartezustand" asked without lines ("positionen" false), as before a send:
// the same documents, by the same line states, each without a line, read
// from the heads stored beside them; also from a database of an older demo
// that stored none, and once an order's lines changed their state.
void TestDemoBestellServer::wartezustandOhneZeilen_data()
{
    QTest::addColumn<int>("weg");
    QTest::addColumn<bool>("da"); // whether the new order is still pending
    QTest::newRow("as stored") << 0 << true;
    QTest::newRow("an older demo's database without heads") << 1 << true;
    QTest::newRow("the new order delivered since") << 2 << false;
}

void TestDemoBestellServer::wartezustandOhneZeilen()
{
    QFETCH(int, weg);
    QFETCH(bool, da);
    PelmoraAuftragsAnfrage bestellung(PelmoraAuftragsAnfrage::Bestellung);
    bestellung.addArtikelPosition(1, 11, Menge(2.0), QStringLiteral("0986479R58"), QStringLiteral("Bremsscheibe"),
                                  QStringLiteral("Bosch"), {});
    int neu = 0;
    {
        PelmoraClientRequest request(profil(), ClientKordo);
        neu = request.createAuftrag(bestellung).getId();
    }
    QVERIFY(neu > 0);
    if (weg == 1) {
        // The columns of the heads did not exist yet.
        m_server.reset();
        m_demo.reset();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alteDemo"));
            db.setDatabaseName(m_ordner.filePath(QStringLiteral("demo.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("ALTER TABLE beleg DROP COLUMN kopf")), qPrintable(q.lastError().text()));
            QVERIFY2(q.exec(QStringLiteral("ALTER TABLE beleg DROP COLUMN zeilenstatus")),
                     qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("alteDemo"));
        starte();
    } else if (weg == 2) {
        QVERIFY(m_demo->liefereAus(4711, neu));
    }
    PelmoraClientRequest request(profil(), ClientKordo);
    const auto ids = [](const PelmoraBelegListe &liste) {
        QStringList ids;
        for (const PelmoraBelegWrapper &beleg : liste.getBelege())
            ids << QStringLiteral("%1:%2").arg(beleg->getTyp()).arg(beleg->getId());
        ids.sort();
        return ids;
    };
    const PelmoraBelegListe ganz = request.getWartezustandBelege(1, Datum());
    QVERIFY2(!request.hasFehler(), qPrintable(request.getFehler()));
    const PelmoraBelegListe koepfe = request.getWartezustandKoepfe();
    QVERIFY2(!request.hasFehler(), qPrintable(request.getFehler()));
    QCOMPARE(ids(koepfe), ids(ganz));
    QCOMPARE(ids(koepfe).contains(QStringLiteral("%1:%2").arg(int(PelmoraBeleg::Auftrag)).arg(neu)), da);
    int zeilen = 0;
    for (const PelmoraBelegWrapper &beleg : ganz.getBelege())
        zeilen += beleg->getPositionen(1).size();
    QVERIFY(zeilen > 0);
    for (const PelmoraBelegWrapper &beleg : koepfe.getBelege()) {
        QVERIFY2(beleg->getPositionen(1).isEmpty(), qPrintable(beleg->getBelegnummer()));
        QVERIFY(!beleg->getBelegnummer().isEmpty());
    }
}

void TestDemoBestellServer::belegeWieGespeichert()
{
    // An order with a text line below an article, a refused line and a
    // remark, its texts to be escaped.
    PelmoraAuftragsAnfrage bestellung(PelmoraAuftragsAnfrage::Bestellung);
    bestellung.addArtikelPosition(1, 11, Menge(1.0), QStringLiteral("0986479R58"), QStringLiteral("Bremsscheibe"),
                                  QStringLiteral("Bosch"), { QStringLiteral("bitte <nicht> knicken & \"stapeln\"") });
    bestellung.addArtikelPosition(2, 999999, Menge(1.0), QStringLiteral("GIBT-ES-NICHT"), QStringLiteral("Teil"),
                                  QString(), {});
    bestellung.setBemerkung(QStringLiteral("Bis Mittag"));
    PelmoraClientRequest request(profil(), ClientKordo);
    QVERIFY(request.createAuftrag(bestellung).getId() > 0);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("belegeWieGespeichert"));
    db.setDatabaseName(m_ordner.filePath(QStringLiteral("demo.db")));
    QVERIFY(db.open());
    QSqlQuery q(QStringLiteral("SELECT kunde, typ, id, xml FROM beleg ORDER BY id"), db);
    int belege = 0;
    int mitUnterzeilen = 0;
    int mitBemerkung = 0;
    while (q.next()) {
        const int kunde = q.value(0).toInt();
        const int typ = q.value(1).toInt();
        const int id = q.value(2).toInt();
        QDomDocument ganz;
        QVERIFY(ganz.setContent(QStringLiteral("<belegliste>") + q.value(3).toString()
                                + QStringLiteral("</belegliste>")));
        PelmoraBelegListe gelesen;
        QVERIFY(gelesen.fromXml(ganz.documentElement(), 0, PelmoraContent::getProtokollVersion()));
        QCOMPARE(gelesen.getAnzahl(), 1);
        const PelmoraBeleg &beleg = *gelesen.getBelege().constFirst().data();
        QDomDocument erwartet;
        erwartet.appendChild(beleg.toXml(erwartet, ClientKordo, PelmoraContent::getProtokollVersion()));
        ++belege;
        mitUnterzeilen += beleg.getPositionen(1).size() > beleg.getPositionen(0).size() ? 1 : 0;
        mitBemerkung += beleg.getBemerkungAnzahl() > 0 ? 1 : 0;

        PelmoraBelegAnfrage anfrage;
        anfrage.addAnfrage(0, typ);
        anfrage.setId(0, id);
        MessageDocument nachricht(ClientKordo, 0);
        nachricht.setContent(&anfrage, PelmoraContent::getProtokollVersion());
        PelmoraClientConnector connector(profil(kunde), nachricht);
        QVERIFY2(connector.send(RequestBelegAnfrage), qPrintable(connector.getFehler()));
        const QDomElement antwort =
            connector.getResponse().getContentElement().firstChildElement().firstChildElement();
        QCOMPARE(kanonisch(antwort), kanonisch(erwartet.documentElement()));
    }
    QVERIFY(belege > 3);
    QVERIFY(mitUnterzeilen > 0);
    QVERIFY(mitBemerkung > 0);
}

void TestDemoBestellServer::fremdeAnmeldung()
{
    PelmoraClientRequest request(profil(4711, QStringLiteral("falsch")), ClientKordo);
    QCOMPARE(request.getArtikelListe(QStringLiteral("OC90"), 1, QString(), Menge(1.0)).getAlleArtikel().size(), 0);
    QVERIFY(request.getServerMeldung().endsWith(QStringLiteral("\nAnmeldung fehlgeschlagen")));
}

void TestDemoBestellServer::updateDienst_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<bool>("mitInhalt");
    QTest::newRow("the client's question for an update") << int(RequestOhneRessource) << "demo" << false;
    QTest::newRow("log-in") << int(RequestConfig) << "demo" << true;
    QTest::newRow("refused log-in") << int(RequestOhneRessource) << "falsch" << false;
}

// Every reply names the client version the demo offers: the one built with
// it, so the client finds no newer one.
void TestDemoBestellServer::updateDienst()
{
    QFETCH(int, typ);
    QFETCH(QString, passwort);
    QFETCH(bool, mitInhalt);
    const MessageDocument nachricht(ClientKordo, 0);
    PelmoraClientConnector connector(profil(4711, passwort), nachricht);
    QCOMPARE(connector.send(RequestType(typ)), passwort == QLatin1String("demo"));
    const MessageDocument antwort = connector.getResponse();
    // Named in so many words: a reply without it would leave the client to
    // assume its own version.
    QCOMPARE(antwort.getRoot().attribute(QStringLiteral("kordoversion")), QStringLiteral("26.10"));
    QCOMPARE(antwort.getKordoVersion().toString(TzVersion::ZahlText),
             KordoConnector::getClientVersion().toString(TzVersion::ZahlText));
    QCOMPARE(antwort.getVersion().toString(TzVersion::ZahlText),
             KordoConnector::getProtokollVersion().toString(TzVersion::ZahlText));
    QCOMPARE(antwort.getContentElement().hasChildNodes(), mitInhalt);
}

// The client's manual update against the demo: it asks, hears of no newer
// version, tells the user so and downloads nothing; the log-in asks nothing.
void TestDemoBestellServer::updateOhneNeuereVersion()
{
    TestTlsServer download;
    QVERIFY(download.start());
    KordoSettings *settings = KordoSettings::instance();
    settings->getTzSettings()->setString(KordoConnector::getUpdateServerKey(),
                                         QStringLiteral("127.0.0.1:%1").arg(download.port()));
    settings->getTzSettings()->setString(KordoConnector::getUpdateZertifikatKey(),
                                         download.zertifikat().getFingerprint());
    QVERIFY(settings->setProfil(profil()));
    settings->setAktuellesProfil(profil().name);
    QList<TzMeldung::Box> boxen;
    TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &box) {
        boxen << box;
        return 0;
    });
    KordoConnector::setStartFunktion([](const QString &) { return true; });

    KordoConnector anmeldung(profil(), MessageDocument(ClientKordo, 0));
    QVERIFY(anmeldung.send(RequestConfig));
    const QList<TzMeldung::Box> beiAnmeldung = boxen;
    const bool gestartet = KordoConnector::startManuellesUpdate();
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    KordoConnector::setStartFunktion(KordoConnector::StartFunktion());
    settings->setAktuellesProfil(QString());

    QVERIFY(beiAnmeldung.isEmpty());
    QVERIFY(!gestartet);
    QCOMPARE(boxen.size(), 1);
    QCOMPARE(boxen.first().titel, QStringLiteral("Information"));
    QCOMPARE(boxen.first().text, QStringLiteral("Es ist keine neuere Version von Pelmora kordo verfügbar. Die "
                                                "Version 26.10 ist aktuell."));
    QCOMPARE(download.requestCount(), 0);
}

QTEST_MAIN(TestDemoBestellServer)
#include "tst_demobestellserver.moc"
