#include "tecdoc/widgets/widtecdocartikelinfo.h"

#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/tecdocdatentable.h"
#include "tecdoc/widgets/tecdocimagelabel.h"
#include "tecdoc/widgets/widtecdocimage360.h"
#include "tests/support/urloeffner.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikelinfotesthilfe.h"
#include "tests/support/wartefensternutzer.h"
#include "utils/tzclock.h"
#include "widgets/views/widspaltenlabels.h"

#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace ArtikelInfoTest;

// The article widget's views and its catalogue side: header and rows,
// criteria, images, documents, tabs and buttons, for fixture articles of the
// catalogue test server.
class TestWidTecDocArtikelInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ansichten_data();
    void ansichten();
    void listenAnsicht();
    void breiten_data();
    void breiten();
    void kriterienFilter_data();
    void kriterienFilter();
    void detailZeilen();
    void kurzKarte();
    void miniZeile();
    void ersetzteArtikel_data();
    void ersetzteArtikel();
    void statusZeileBleibtText();
    void katalogTexteBleibenText_data();
    void katalogTexteBleibenText();
    void einmaligAufgebaut();
    void bilderDetail();
    void bilderKurz_data();
    void bilderKurz();
    void bilderEinstellung_data();
    void bilderEinstellung();
    void bilderNichtGeladen_data();
    void bilderNichtGeladen();
    void einKlickEinWarten_data();
    void einKlickEinWarten();
    void stuecklistenGrafik();
    void dokumentButtons();
    void dokumentOeffnen_data();
    void dokumentOeffnen();
    void tabsOhneDaten();
    void austauschMenue_data();
    void austauschMenue();
    void austauschArtikelGesucht_data();
    void austauschArtikelGesucht();
    void spaeterAufbau();
    void wartenNennenIhrAnliegen_data();
    void wartenNennenIhrAnliegen();

private:
    WidTecDocArtikelInfo *widget(const QJsonObject &json, int ansicht, int aktionen = 3, int erpId = 0);
    // The brake disc's detail view, replaced by article N0 of supplier 10, shown.
    WidTecDocArtikelInfo *zeigeMitAustauschartikel();
    TecDocSettings *settings() const { return m_connector->getSettings(); }

    Katalog m_katalog;
    std::unique_ptr<TecDocConnector> m_connector;
    std::unique_ptr<QWidget> m_fenster;
};

void TestWidTecDocArtikelInfo::initTestCase()
{
    QVERIFY2(m_katalog.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
}

void TestWidTecDocArtikelInfo::init()
{
    m_katalog.zuruecksetzen();
    m_connector = m_katalog.connector();
    m_fenster = std::make_unique<QWidget>();
    m_fenster->resize(1000, 800);
}

void TestWidTecDocArtikelInfo::cleanup()
{
    m_fenster.reset();
    m_connector.reset();
}

WidTecDocArtikelInfo *TestWidTecDocArtikelInfo::widget(const QJsonObject &json, int ansicht, int aktionen, int erpId)
{
    TecDocArtikelWrapper artikel(new TecDocArtikel(erpId, json, m_connector.get()));
    return new WidTecDocArtikelInfo(artikel, ansicht, aktionen, m_connector.get(), 4711, TecDocFahrzeug(),
                                    m_fenster.get());
}

void TestWidTecDocArtikelInfo::ansichten_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("ansicht");
    QTest::addColumn<int>("gebaut");
    QTest::addColumn<QString>("wurzel");

    QTest::newRow("mini") << "artikel-bremsscheibe.json" << 0 << 0 << "Wid_mini";
    QTest::newRow("kurz") << "artikel-bremsscheibe.json" << 1 << 1 << "Wid_kurz";
    QTest::newRow("detail") << "artikel-bremsscheibe.json" << 2 << 2 << "Wid_detail";
    QTest::newRow("part-list graphic never mini") << "artikel-stuecklistensatz.json" << 0 << 1 << "Wid_kurz";
}

void TestWidTecDocArtikelInfo::ansichten()
{
    QFETCH(QString, fixture);
    QFETCH(int, ansicht);
    QFETCH(int, gebaut);
    QFETCH(QString, wurzel);

    if (fixture.contains(QLatin1String("stueckliste")))
        m_katalog.server.setAntwort(QStringLiteral("getArticlePartList"),
                                    TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("stueckliste.json"))));

    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(fixture), ansicht);
    QCOMPARE(w->getAnsicht(), gebaut);
    QCOMPARE(w->objectName(), QStringLiteral("WidTecDocArtikelInfo"));
    // Only the view in use is left; the others are gone.
    for (const QString &name : { QStringLiteral("Wid_mini"), QStringLiteral("Wid_kurz"), QStringLiteral("Wid_detail") })
        QCOMPARE(w->findChild<QWidget *>(name) != nullptr, name == wurzel);
    QVERIFY(w->findChild<QFrame *>(QStringLiteral("Line")));
    // The ERP block exists in every view and starts without data.
    QVERIFY(w->isDatenAufgebaut());
    QVERIFY(!w->isAktionAktiv());
    QCOMPARE(w->getArtikel()->getArtikelNummer(), m_katalog.fixture(fixture).value("articleNumber").toString());
}

void TestWidTecDocArtikelInfo::listenAnsicht()
{
    QCOMPARE(WidTecDocArtikelInfo::getListenAnsicht(true), 0);
    QCOMPARE(WidTecDocArtikelInfo::getListenAnsicht(false), 1);
}

void TestWidTecDocArtikelInfo::breiten_data()
{
    QTest::addColumn<int>("ansicht");
    QTest::addColumn<QString>("datenFrame");
    QTest::addColumn<QString>("aktuell");

    QTest::newRow("mini") << 0 << "Wid_artikeldaten_frame_mini" << "Wid_bestand_mini";
    QTest::newRow("kurz") << 1 << "Wid_artikeldaten_frame_kurz" << "Wid_aktuelle_daten";
    QTest::newRow("detail") << 2 << "Wid_artikeldaten_frame" << "Wid_aktuelle_daten";
}

void TestWidTecDocArtikelInfo::breiten()
{
    QFETCH(int, ansicht);
    QFETCH(QString, datenFrame);
    QFETCH(QString, aktuell);

    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), ansicht);
    QWidget *frame = w->findChild<QWidget *>(datenFrame);
    QVERIFY(frame);
    QCOMPARE(w->getArtikeldatenBreite(), frame->minimumSizeHint().width());
    QVERIFY(w->getAktuelleDatenBreite() > 0);

    w->setArtikeldatenBreite(333);
    // Only the mini view lines up its data column.
    if (ansicht == 0) {
        QCOMPARE(frame->minimumWidth(), 333);
        QCOMPARE(frame->maximumWidth(), 333);
    } else {
        QVERIFY(frame->maximumWidth() != 333);
    }

    w->setAktuelleDatenBreite(250);
    QWidget *spalte = w->findChild<QWidget *>(aktuell);
    QCOMPARE(spalte->minimumWidth(), 250);
    QCOMPARE(spalte->maximumWidth(), 250);
}

void TestWidTecDocArtikelInfo::kriterienFilter_data()
{
    using Paare = QList<QPair<QString, QString>>;
    QTest::addColumn<Paare>("filter");
    QTest::addColumn<bool>("erwartet");

    QTest::newRow("empty list") << Paare() << true;
    QTest::newRow("one, ignoring case") << Paare{ { "Bremsscheibenart", "BELÜFTET" } } << true;
    QTest::newRow("abbreviation is the caption") << Paare{ { "Durchm.", "280 mm" } } << true;
    QTest::newRow("description is no caption beside an abbreviation")
        << Paare{ { "Durchmesser [mm]", "280 mm" } } << false;
    QTest::newRow("all of two") << Paare{ { "Durchm.", "280 mm" }, { "Abmessung", "280 x 22" } } << true;
    QTest::newRow("second fails") << Paare{ { "Durchm.", "280 mm" }, { "Abmessung", "300" } } << false;
    QTest::newRow("unknown criterion") << Paare{ { "Farbe", "rot" } } << false;
}

void TestWidTecDocArtikelInfo::kriterienFilter()
{
    using Paare = QList<QPair<QString, QString>>;
    QFETCH(Paare, filter);
    QFETCH(bool, erwartet);

    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 1);
    QCOMPARE(w->hasKriterien(filter), erwartet);
}

void TestWidTecDocArtikelInfo::detailZeilen()
{
    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 2);
    auto *daten = w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_artikeldaten"));
    const QStringList zeilen = zeilenTexte(daten);
    // The catalogue's list price is 12,50 per 1000 pieces.
    QCOMPARE(zeilen, (QStringList{ "Artikelnummer:=0 986 479 098", "Hersteller:=BOSCH", "Beschreibung:=Bremsscheibe",
                                   "EAN-Code:=4047025287616, 4047025287623", "Gebrauchsnummer:=BD1198, E 23",
                                   "Listenpreis:=0,01 €", "Verpackungseinheit:=2 Stück",
                                   "Menge pro Verpackungseinheit:=1 Stück",
                                   "Ersetzt die Artikel:=A1 (ATE), Z9 (ATE), 0 986 478 546 (BOSCH)" }));
    // Values can be selected, captions not.
    QVERIFY(daten->getValueLabel(0)->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(!(daten->getCaptionLabel(0)->textInteractionFlags() & Qt::TextSelectableByMouse));
    // The supplier's catalogue logo stands beside the rows.
    auto *logo = w->findChild<QLabel *>(QStringLiteral("Lblv_hersteller_image"));
    QVERIFY(!logo->pixmap(Qt::ReturnByValue).isNull());

    // All criteria by description, the groups apart; information texts in
    // their own block.
    auto *attribute = w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_attribute"));
    const QStringList kriterien = zeilenTexte(attribute);
    QVERIFY2(kriterien.contains(QStringLiteral("Durchmesser:=280 mm")), qPrintable(kriterien.join('|')));
    QVERIFY(kriterien.contains(QStringLiteral("Abmessung:=280 x 22")));
    auto *informationen = w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_informationen"));
    QVERIFY(informationen->rowCount() > 0);

    // OE numbers by vehicle maker.
    auto *oe = w->findChild<TecDocDatenTable *>(QStringLiteral("Tab_oenummern"));
    QVERIFY(oe->rowCount() >= 2);
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("TabWid"));
    QStringList titel;
    for (int i = 0; i < tabs->count(); ++i)
        titel << tabs->tabText(i);
    // The linkages cannot be loaded here (the service has no answer for
    // them): the vehicle tab stays and says so, it does not pass for an
    // article that fits no vehicle.
    QCOMPARE(titel, (QStringList{ "Weitere Informationen", "OE-Nummern", "Passende Fahrzeuge" }));
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("Lblv_passendes_fahrzeug"))
                ->text()
                .startsWith(QStringLiteral("Die passenden Fahrzeuge konnten nicht geladen werden. ")));
    QVERIFY(!tabs->isHidden());
    QVERIFY(w->findChild<QFrame *>(QStringLiteral("Line"))->isHidden());
}

void TestWidTecDocArtikelInfo::kurzKarte()
{
    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 1);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Lblv_artikelnummer"))->text(), QStringLiteral("0 986 479 098"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Lblv_hersteller"))->text(), QStringLiteral("BOSCH"));
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("Lblv_hersteller"))->font().bold());
    QVERIFY(!w->findChild<QLabel *>(QStringLiteral("Lblv_hersteller_icon"))->pixmap(Qt::ReturnByValue).isNull());
    // No EAN codes on a card.
    const QStringList zeilen = zeilenTexte(w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_artikeldaten_kurz")));
    QCOMPARE(zeilen.first(), QStringLiteral("Beschreibung:=Bremsscheibe"));
    QVERIFY(!zeilen.join('|').contains(QLatin1String("EAN-Code")));
    // Only the criteria for immediate display, by their short names.
    const QStringList sofort =
        zeilenTexte(w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_immediate_attributes_kurz")));
    QVERIFY2(sofort.startsWith(QStringLiteral("Bremsscheibenart:=Belüftet")), qPrintable(sofort.join('|')));
    QVERIFY(sofort.contains(QStringLiteral("Durchm.:=280 mm")));
    QVERIFY(!sofort.join('|').contains(QLatin1String("Abmessung")));
    // The hover and click behaviour needs mouse tracking.
    QVERIFY(w->hasMouseTracking());
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("Group_artikeldaten_kurz"))->hasMouseTracking());
    // The current-data column moved into the card.
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("Wid_aktuelle_daten"))->parentWidget(),
             w->findChild<QWidget *>(QStringLiteral("Wid_aktuelle_daten_frame_kurz")));
}

void TestWidTecDocArtikelInfo::miniZeile()
{
    settings()->setArtikelListenAttribute(1);
    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 0);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Lblv_beschreibung_mini"))->text(), QStringLiteral("Bremsscheibe"));
    // Setting 1: every criterion, also those not for immediate display.
    const QStringList sofort =
        zeilenTexte(w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_immediate_attributes_mini")));
    QVERIFY2(sofort.contains(QStringLiteral("Abmessung:=280 x 22")), qPrintable(sofort.join('|')));
    // Sale and basket are icon-only buttons with their caption as tool tip.
    auto *verkaufen = w->findChild<QToolButton *>(QStringLiteral("But_verkaufen"));
    QCOMPARE(verkaufen->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(verkaufen->toolTip(), QStringLiteral("Artikel verkaufen"));
    QCOMPARE(w->findChild<QToolButton *>(QStringLiteral("But_warenkorb"))->toolTip(),
             QStringLiteral("Artikel in Warenkorb legen"));
    QCOMPARE(verkaufen->parentWidget(), w->findChild<QWidget *>(QStringLiteral("Wid_buttons_mini")));
    // Outside client mode the mini row shows no purchase price.
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("Lblv_ekpreis_mini"))->isHidden());
}

void TestWidTecDocArtikelInfo::ersetzteArtikel_data()
{
    QTest::addColumn<QJsonArray>("ersetzt");
    QTest::addColumn<QString>("zeile");

    const auto verweis = [](int einspeiser, const QString &nummer) {
        return QJsonObject{ { "dataSupplierId", einspeiser }, { "articleNumber", nummer } };
    };
    QTest::newRow("one of its own supplier") << QJsonArray{ verweis(30, "A1") } << "Ersetzt Artikel:=A1";
    QTest::newRow("two of its own supplier")
        << QJsonArray{ verweis(30, "A1"), verweis(30, "A2") } << "Ersetzt die Artikel:=A1, A2";
    QTest::newRow("one of another supplier") << QJsonArray{ verweis(10, "Z9") } << "Ersetzt Artikel:=Z9 (ATE)";
    QTest::newRow("mixed: every number named")
        << QJsonArray{ verweis(30, "A1"), verweis(4, "T7") } << "Ersetzt die Artikel:=T7 (TRW), A1 (BOSCH)";
    // A supplier the catalogue has no name for gives no empty brackets.
    QTest::newRow("without a data supplier") << QJsonArray{ QJsonObject{ { "articleNumber", "OC 90" } } }
                                             << "Ersetzt Artikel:=OC 90";
    QTest::newRow("a supplier without a name")
        << QJsonArray{ verweis(77, "Q1"), verweis(30, "A1") } << "Ersetzt die Artikel:=A1 (BOSCH), Q1";
}

void TestWidTecDocArtikelInfo::ersetzteArtikel()
{
    QFETCH(QJsonArray, ersetzt);
    QFETCH(QString, zeile);

    QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json"));
    json.insert("replacesArticles", ersetzt);
    WidTecDocArtikelInfo *w = widget(json, 1);
    const QStringList zeilen = zeilenTexte(w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_artikeldaten_kurz")));
    QVERIFY2(zeilen.contains(zeile), qPrintable(zeilen.join('|')));
}

void TestWidTecDocArtikelInfo::statusZeileBleibtText()
{
    // The status text comes from the service: it shows bold, but as text.
    QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json"));
    json.insert("misc", QJsonObject{ { "articleStatusId", 5 },
                                     { "articleStatusDescription", "<img src=x>auslauf<a href='file:///etc'>x</a>" } });
    WidTecDocArtikelInfo *w = widget(json, 2);
    auto *daten = w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_artikeldaten"));
    QLabel *caption = daten->getCaptionLabel(daten->rowCount() - 1);
    QVERIFY(caption->text().contains(QLatin1String("<img src=x>")));
    QCOMPARE(caption->textFormat(), Qt::PlainText);
    QVERIFY(caption->font().bold());
}

void TestWidTecDocArtikelInfo::katalogTexteBleibenText_data()
{
    QTest::addColumn<int>("ansicht");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("mini") << 0 << QStringList{ "Lblv_artikelnummer_mini", "Lblv_hersteller_mini",
                                               "Lblv_beschreibung_mini" };
    QTest::newRow("kurz") << 1 << QStringList{ "Lblv_artikelnummer", "Lblv_hersteller" };
}

void TestWidTecDocArtikelInfo::katalogTexteBleibenText()
{
    // Number, maker and description come from the service: markup in them
    // is shown as it is, a link in them is no link.
    QFETCH(int, ansicht);
    QFETCH(QStringList, labels);
    const QString markup = QStringLiteral("<a href='file:///etc/passwd'>x</a>");
    QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json"));
    json.insert("articleNumber", markup);
    json.insert("mfrName", markup);
    QJsonArray generisch = json.value("genericArticles").toArray();
    QJsonObject erster = generisch.at(0).toObject();
    erster.insert("genericArticleDescription", markup);
    generisch.replace(0, erster);
    json.insert("genericArticles", generisch);
    WidTecDocArtikelInfo *w = widget(json, ansicht);
    for (const QString &name : labels) {
        auto *label = w->findChild<QLabel *>(name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY2(label->text().contains(markup), qPrintable(name + QLatin1String(": ") + label->text()));
    }
    // The dealer's texts, in the labels this view keeps.
    int gesehen = 0;
    for (const char *name : { "Lblv_online_status", "Lblv_online_status_extern", "Lblv_lieferant", "Lblv_bestand",
                              "Lblv_passendes_fahrzeug" }) {
        if (const auto *label = w->findChild<QLabel *>(QLatin1String(name))) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            ++gesehen;
        }
    }
    QVERIFY(gesehen >= 3);
}

void TestWidTecDocArtikelInfo::einmaligAufgebaut()
{
    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 2);
    auto *daten = w->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_artikeldaten"));
    const int zeilen = daten->rowCount();
    const int pdfs = w->findChildren<QPushButton *>().size();
    const int anfragen = m_katalog.server.requestCount();
    w->fillArtikeldaten();
    QCOMPARE(daten->rowCount(), zeilen);
    QCOMPARE(w->findChildren<QPushButton *>().size(), pdfs);
    QCOMPARE(m_katalog.server.requestCount(), anfragen);
}

void TestWidTecDocArtikelInfo::bilderDetail()
{
    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 2);
    auto *scroll = w->findChild<QScrollArea *>(QStringLiteral("Scroll_images"));
    QVERIFY(!scroll->isHidden());
    QCOMPARE(scroll->maximumWidth(), 400);
    // Two pictures with addresses and one 360-degree set.
    // The drawing has no address of 400 pixels or more, the third picture
    // none at all.
    QCOMPARE(w->findChildren<TecDocImageLabel *>().size(), 1);
    QCOMPARE(w->findChildren<WidTecDocImage360 *>().size(), 1);
    for (TecDocImageLabel *label : w->findChildren<TecDocImageLabel *>())
        QCOMPARE(label->pixmap(Qt::ReturnByValue).width(), 400);
}

void TestWidTecDocArtikelInfo::bilderKurz_data()
{
    QTest::addColumn<QString>("groesse");
    QTest::addColumn<int>("hoehe");

    QTest::newRow("150 x 60") << "150x60" << 64;
    QTest::newRow("150 x 400: at most 200") << "150x400" << 200;
}

void TestWidTecDocArtikelInfo::bilderKurz()
{
    QFETCH(QString, groesse);
    QFETCH(int, hoehe);

    QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json"));
    json.insert("images", QJsonArray{ QJsonObject{
                              { "fileName", "a.png" },
                              { "imageURL200", m_katalog.server.url("/img/" + groesse + "/a.png").toString() } } });
    WidTecDocArtikelInfo *w = widget(json, 1);
    auto *label = w->findChild<QLabel *>(QStringLiteral("Lblv_bild_kurz"));
    QCOMPARE(label->maximumWidth(), 154);
    QCOMPARE(label->height(), hoehe);
    QCOMPARE(label->maximumHeight(), hoehe);
    QCOMPARE(label->pixmap(Qt::ReturnByValue).width(), 150);
}

void TestWidTecDocArtikelInfo::bilderEinstellung_data()
{
    QTest::addColumn<int>("bilder");
    QTest::addColumn<int>("ansicht");
    QTest::addColumn<bool>("sichtbar");

    QTest::newRow("1 kurz") << 1 << 1 << true;
    QTest::newRow("1 mini") << 1 << 0 << true;
    QTest::newRow("2 kurz") << 2 << 1 << false;
    QTest::newRow("2 mini") << 2 << 0 << false;
    QTest::newRow("2 detail") << 2 << 2 << true;
    QTest::newRow("0 detail") << 0 << 2 << false;
}

void TestWidTecDocArtikelInfo::bilderEinstellung()
{
    QFETCH(int, bilder);
    QFETCH(int, ansicht);
    QFETCH(bool, sichtbar);

    settings()->setBilder(bilder);
    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), ansicht);
    QCOMPARE(w->isBilderSichtbar(), sichtbar);
    const QString name = ansicht == 2 ? QStringLiteral("Scroll_images")
                                      : (ansicht == 1 ? QStringLiteral("Lblv_bild_kurz") : QStringLiteral("Lblv_bild_mini"));
    QCOMPARE(!w->findChild<QWidget *>(name)->isHidden(), sichtbar);
    if (ansicht == 0 && sichtbar) {
        auto *label = w->findChild<QLabel *>(name);
        QCOMPARE(label->maximumWidth(), 74);
        QCOMPARE(label->pixmap(Qt::ReturnByValue).height(), 50);
    }
}

void TestWidTecDocArtikelInfo::bilderNichtGeladen_data()
{
    QTest::addColumn<int>("ansicht");
    QTest::addColumn<QStringList>("pfade");
    QTest::addColumn<bool>("verlassen"); // the user stops waiting; else no answer comes in time

    QTest::newRow("kurz") << 1 << QStringList{ "/img/200/0986479098.jpg" } << true;
    QTest::newRow("mini") << 0 << QStringList{ "/img/50/0986479098.jpg" } << true;
    QTest::newRow("detail: 360-degree set and picture")
        << 2 << QStringList{ "/360/400/f1.jpg", "/img/400/0986479098.jpg" } << true;
    QTest::newRow("kurz, no answer in time") << 1 << QStringList{ "/img/200/0986479098.jpg" } << false;
    QTest::newRow("detail, no answer in time")
        << 2 << QStringList{ "/360/400/f1.jpg", "/img/400/0986479098.jpg" } << false;
}

// The picture server does not answer: the wait for the pictures shows as
// every wait does, and the user stops waiting with "Nicht mehr warten" (one
// wait for all pictures of the article). The picture's place says that it
// was not loaded, not that there is none, and why; "Erneut laden" asks
// again, and once the server answers the pictures show.
void TestWidTecDocArtikelInfo::bilderNichtGeladen()
{
    QFETCH(int, ansicht);
    QFETCH(QStringList, pfade);
    QFETCH(bool, verlassen);
    for (const QString &pfad : pfade)
        m_katalog.server.setReply(pfad, Reply::silent());
    QStringList bildWarten;
    WidTecDocArtikelInfo *w = nullptr;
    const auto uhrZurueck = qScopeGuard([]() { TzClock::reset(); });
    {
        // The user stops waiting for the pictures as soon as their wait
        // shows, or the clock passes its limit.
        const WarteFensterNutzer nutzer([&bildWarten, verlassen](const QString &text) {
            if (!text.contains(QLatin1String("TecDoc-Bildserver")) || bildWarten.contains(text))
                return false;
            bildWarten << text;
            if (!verlassen)
                TzClock::setMonotonMillisekunden(TzClock::getMonotonMillisekunden() + 3600000);
            return verlassen;
        });
        w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), ansicht);
    }

    const QString server = QStringLiteral("TecDoc-Bildserver (127.0.0.1:%1)").arg(m_katalog.server.port());
    QCOMPARE(bildWarten, QStringList{ QStringLiteral("Warten auf Antwort von %1...").arg(server) });
    QLabel *stelle = ansicht == 2 ? w->findChild<QLabel *>(QStringLiteral("Lblv_bilder_nicht_geladen"))
                                  : w->findChild<QLabel *>(ansicht == 1 ? QStringLiteral("Lblv_bild_kurz")
                                                                        : QStringLiteral("Lblv_bild_mini"));
    QVERIFY(stelle);
    const QString bild = ansicht == 2 ? QStringLiteral("Bilder") : QStringLiteral("Bild");
    QCOMPARE(stelle->text(), bild + (verlassen ? QStringLiteral(": nicht gewartet") : QStringLiteral(": keine Antwort")));
    if (verlassen)
        QCOMPARE(stelle->toolTip(), QStringLiteral("Nicht mehr auf die Antwort von %1 gewartet.").arg(server));
    else
        QVERIFY2(stelle->toolTip().startsWith(QStringLiteral("Keine Antwort von %1 innerhalb von ").arg(server)),
                 qPrintable(stelle->toolTip()));
    QVERIFY(stelle->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(w->findChildren<TecDocImageLabel *>().isEmpty());
    QVERIFY(w->findChildren<WidTecDocImage360 *>().isEmpty());
    auto *laden = w->findChild<QToolButton *>(QStringLiteral("But_bilder_laden"));
    QVERIFY(laden);
    QCOMPARE(laden->text(), QStringLiteral("Erneut laden"));
    QVERIFY(!laden->isHidden());
    if (ansicht == 2)
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Scroll_images"))->isHidden());
    w->resize(ansicht == 2 ? QSize(1000, 700) : w->sizeHint().expandedTo(QSize(800, 0)));
    WidgetEingabe::bild(w, QStringLiteral("artikelinfo_bild_nicht_geladen_%1").arg(ansicht));

    // The server answers again; the user asks once more.
    for (const QString &pfad : pfade)
        m_katalog.server.setReply(
            pfad, Reply::ok(png(QSize(400, 200)), "image/png").withHeader("Cache-Control", "no-store"));
    QTest::mouseClick(laden, Qt::LeftButton);
    QTRY_VERIFY(!w->findChild<QToolButton *>(QStringLiteral("But_bilder_laden")));
    if (ansicht == 2) {
        QTRY_VERIFY(!w->findChild<QLabel *>(QStringLiteral("Lblv_bilder_nicht_geladen")));
        QCOMPARE(w->findChildren<TecDocImageLabel *>().size(), 1);
        QCOMPARE(w->findChildren<WidTecDocImage360 *>().size(), 1);
    } else {
        QVERIFY(stelle->toolTip().isEmpty());
        QCOMPARE(stelle->pixmap(Qt::ReturnByValue).isNull(), false);
        if (ansicht == 1)
            QCOMPARE(stelle->pixmap(Qt::ReturnByValue).width(), 150);
        else
            QCOMPARE(stelle->pixmap(Qt::ReturnByValue).height(), 50);
    }
}

void TestWidTecDocArtikelInfo::einKlickEinWarten_data()
{
    bilderNichtGeladen_data();
}

// The picture server and the catalogue's service both hold their requests,
// as a frozen server does. The window the click opens waits once, for its
// pictures; once the user left that wait, neither the maker's logo nor the
// makers' names beside the replacing articles start a wait of their own for
// the service. The window shows without them, and a later window asks for
// them again.
void TestWidTecDocArtikelInfo::einKlickEinWarten()
{
    QFETCH(int, ansicht);
    QFETCH(QStringList, pfade);
    // The pictures answer again afterwards, for the later window and the
    // tests after this one.
    const auto bilderDa = [this, pfade]() {
        for (const QString &pfad : pfade)
            m_katalog.server.setReply(
                pfad, Reply::ok(png(QSize(400, 200)), "image/png").withHeader("Cache-Control", "no-store"));
    };
    const auto wiederDa = qScopeGuard(bilderDa);
    for (const QString &pfad : pfade)
        m_katalog.server.setReply(pfad, Reply::silent());
    m_katalog.server.setAntwort(QStringLiteral("getBrands"), Reply::silent());
    QStringList warten;
    WidTecDocArtikelInfo *w = nullptr;
    {
        // The user stops every wait that shows, and each is noted once.
        const WarteFensterNutzer nutzer([&warten](const QString &text) {
            if (!warten.contains(text))
                warten << text;
            return true;
        });
        w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), ansicht);
    }
    const QString server = QStringLiteral("TecDoc-Bildserver (127.0.0.1:%1)").arg(m_katalog.server.port());
    // The detail view also reads the vehicles the article fits, which the
    // service answers; its window shows at once here, as every wait's does.
    if (ansicht == 2)
        warten.removeAll(QStringLiteral("Warten auf Antwort von TecDoc-Server %1...").arg(m_katalog.server.getServer()));
    QCOMPARE(warten, QStringList{ QStringLiteral("Warten auf Antwort von %1...").arg(server) });
    QCOMPARE(m_katalog.server.anzahlAufrufe(QStringLiteral("getBrands")), 0);
    QVERIFY(w->getArtikel().isNotNull());
    const char *logo = ansicht == 2 ? "Lblv_hersteller_image"
                                    : (ansicht == 1 ? "Lblv_hersteller_icon" : "Lblv_hersteller_icon_mini");
    QVERIFY(w->findChild<QLabel *>(QString::fromLatin1(logo))->isHidden());

    // Outside that click the logo is asked for again.
    m_katalog.server.removeAntworten();
    bilderDa();
    widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), ansicht);
    QVERIFY(m_katalog.server.anzahlAufrufe(QStringLiteral("getBrands")) > 0);
}

void TestWidTecDocArtikelInfo::stuecklistenGrafik()
{
    // A part-list graphic of 800 pixels in a window of 1000: scaled to half
    // the window, and the scale is kept for the hotspots.
    m_katalog.server.setAntwort(QStringLiteral("getArticlePartList"),
                                TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("stueckliste.json"))));
    QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-stuecklistensatz.json"));
    json.insert("images", QJsonArray{ QJsonObject{
                              { "fileName", "g.png" },
                              { "imageURL400", m_katalog.server.url("/img/800x600/g.png").toString() } } });
    settings()->setBilder(2);
    WidTecDocArtikelInfo *w = widget(json, 1);
    QVERIFY(w->isBilderSichtbar());
    auto *label = w->findChild<QLabel *>(QStringLiteral("Lblv_bild_kurz"));
    QCOMPARE(label->pixmap(Qt::ReturnByValue).width(), 500);
    QCOMPARE(w->getBildFaktor(), 500.0 / 800.0);
    // No sale of the set itself, no criteria area, no current data; the part
    // list can be opened.
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("Scroll_immediate_attributes_kurz"))->isHidden());
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("Group_aktuelle_daten"))->isHidden());
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("But_verkaufen"))->isHidden());
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("But_warenkorb"))->isHidden());
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("Wid_buttons"))->isHidden());
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("But_stueckliste"))->isHidden());
}

void TestWidTecDocArtikelInfo::dokumentButtons()
{
    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 2);
    // Of three documents only the one with an https address gets a button;
    // the empty and the http address get none.
    QWidget *pdfs = w->findChild<QWidget *>(QStringLiteral("Wid_pdfs"));
    const QList<QPushButton *> buttons = pdfs->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Montageanleitung"));
    QVERIFY(!buttons.first()->autoDefault());
    QVERIFY(!pdfs->isHidden());
}

void TestWidTecDocArtikelInfo::dokumentOeffnen_data()
{
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<bool>("geoeffnet");

    QTest::newRow("document") << "pdf" << true;
    QTest::newRow("not found") << "404" << false;
    QTest::newRow("empty body") << "leer" << false;
    QTest::newRow("redirect to http refused") << "http" << false;
}

void TestWidTecDocArtikelInfo::dokumentOeffnen()
{
    QFETCH(QString, antwort);
    QFETCH(bool, geoeffnet);

    TestHttpServer klar;
    QVERIFY(klar.start());
    klar.setReply(QStringLiteral("/montage.pdf"), Reply::ok("%PDF-1.4 unverschluesselt", "application/pdf"));
    if (antwort == QLatin1String("404"))
        m_katalog.server.setReply(QStringLiteral("/montage.pdf"), Reply::withStatus(404));
    else if (antwort == QLatin1String("leer"))
        m_katalog.server.setReply(QStringLiteral("/montage.pdf"), Reply::ok(QByteArray(), "application/pdf"));
    else if (antwort == QLatin1String("http"))
        m_katalog.server.setReply(QStringLiteral("/montage.pdf"),
                                  Reply::redirect(klar.url(QStringLiteral("/montage.pdf")).toEncoded()));

    UrlOeffner oeffner;
    WidTecDocArtikelInfo *w = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 2);
    m_fenster->show();
    QPushButton *button = w->findChild<QWidget *>(QStringLiteral("Wid_pdfs"))->findChild<QPushButton *>();
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(oeffner.urls.size(), geoeffnet ? 1 : 0);
    QCOMPARE(klar.requestCount(), 0);
    if (geoeffnet) {
        QFile datei(oeffner.urls.first().toLocalFile());
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), QByteArray("%PDF-1.4 Montage"));
        QVERIFY(m_katalog.meldungen.isEmpty());
    } else {
        QCOMPARE(m_katalog.meldungen, QStringList{ "Die PDF-Datei konnte nicht gelesen werden." });
        QCOMPARE(m_katalog.boxen.first().icon, QMessageBox::Critical);
    }
}

void TestWidTecDocArtikelInfo::tabsOhneDaten()
{
    // No criteria, texts, OE numbers or vehicles: no tab widget at all.
    m_katalog.server.setAntwort(QStringLiteral("getArticleLinkedAllLinkingTarget4"),
                                TestTecDocServer::json(QJsonObject{ { "status", 200 },
                                                                    { "data", QJsonObject{ { "array", QJsonArray() } } } }));
    WidTecDocArtikelInfo *w = widget(artikelJson(30, QStringLiteral("K1"), 77), 2);
    QVERIFY(w->findChild<QTabWidget *>(QStringLiteral("TabWid"))->isHidden());
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("Wid_pdfs"))->isHidden());
    // Without pictures the image column goes.
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("Scroll_images"))->isHidden());
}

void TestWidTecDocArtikelInfo::austauschMenue_data()
{
    QTest::addColumn<int>("anzahl");

    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
}

void TestWidTecDocArtikelInfo::austauschMenue()
{
    QFETCH(int, anzahl);

    QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json"));
    QJsonArray nachfolger;
    for (int i = 0; i < anzahl; ++i)
        nachfolger.append(QJsonObject{ { "dataSupplierId", i == 0 ? 30 : 10 }, { "articleNumber", QString("N%1").arg(i) } });
    json.insert("replacedByArticles", nachfolger);
    WidTecDocArtikelInfo *w = widget(json, 2);
    auto *button = w->findChild<QToolButton *>(QStringLiteral("But_austauschartikel"));
    QCOMPARE(!button->isHidden(), anzahl > 0);
    QCOMPARE(button->text(), QStringLiteral("Aus&tauschartikel anzeigen"));
    if (anzahl < 2) {
        QVERIFY(!button->menu());
        return;
    }
    QVERIFY(button->menu());
    // One entry per exchange article in the article's order, its position as data.
    const QList<TecDocArtikel::ArtikelVerweis> liste = w->getArtikel()->getErsetztDurchArtikel();
    const QList<QAction *> eintraege = button->menu()->actions();
    QCOMPARE(eintraege.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(eintraege.at(i)->text(), liste.at(i).second);
        QCOMPARE(eintraege.at(i)->data().toInt(), i);
        QVERIFY(!eintraege.at(i)->icon().isNull());
    }
}

void TestWidTecDocArtikelInfo::austauschArtikelGesucht_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QStringList>("meldungen");

    QTest::newRow("found: its window opens") << "gefunden" << QStringList();
    QTest::newRow("the catalogue does not have it")
        << "fehlt" << QStringList{ "Der Austauschartikel N0 (ATE) wurde im Katalog nicht gefunden." };
    // The catalogue window reports the failed request's error as it comes;
    // the action says that its search failed, never that there is none.
    QTest::newRow("the request fails")
        << "fehler"
        << QStringList{ "Die Suche nach dem Austauschartikel ist fehlgeschlagen. Interner Fehler am TecDoc-Server (kaputt)" };
}

// "Austauschartikel anzeigen" looks the exchange article up by its data
// supplier and number: the article's window opens, or the user is told that
// the catalogue does not have it, or that the search failed.
void TestWidTecDocArtikelInfo::austauschArtikelGesucht()
{
    QFETCH(QString, fall);
    QFETCH(QStringList, meldungen);

    WidTecDocArtikelInfo *w = zeigeMitAustauschartikel();
    if (fall == QLatin1String("gefunden"))
        m_katalog.suche.insert(QStringLiteral("N0"), QJsonArray{ artikelJson(10, QStringLiteral("N0"), 4242) });
    else if (fall == QLatin1String("fehler"))
        m_katalog.server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::fehler(500, "kaputt"));
    m_katalog.meldungen.clear();
    QStringList fenster;
    WidgetEingabe::imNaechstenDialog<DlgTecDocArtikelInfo>(w, [&fenster](DlgTecDocArtikelInfo *dlg) {
        fenster << dlg->getArtikel()->getArtikelNummer();
        dlg->reject();
    });
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("But_austauschartikel")), Qt::LeftButton);
    QCOMPARE(m_katalog.meldungen, meldungen);
    QCOMPARE(fenster, fall == QLatin1String("gefunden") ? QStringList{ "N0" } : QStringList());
}

void TestWidTecDocArtikelInfo::spaeterAufbau()
{
    // With "artikel" 2 a list entry builds its catalogue side only once the
    // ERP data arrived; the detail view builds it at once.
    settings()->setArtikel(2);
    WidTecDocArtikelInfo *kurz = widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 1, 3, ErpScheibe);
    WidTecDocArtikelInfo *detail =
        widget(m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), 2, 3, ErpScheibe);
    QVERIFY(!kurz->isDatenAufgebaut());
    QVERIFY(detail->isDatenAufgebaut());
    QVERIFY(kurz->findChild<QLabel *>(QStringLiteral("Lblv_artikelnummer"))->text().isEmpty());

    kurz->updateKesvanInformation(false);
    QVERIFY(!kurz->isDatenAufgebaut()); // no ERP data yet

    kurz->getArtikel()->getArtikelInfo()->setGeladen();
    kurz->updateKesvanInformation(false);
    QVERIFY(kurz->isDatenAufgebaut());
    QCOMPARE(kurz->findChild<QLabel *>(QStringLiteral("Lblv_artikelnummer"))->text(), QStringLiteral("0 986 479 098"));
}

WidTecDocArtikelInfo *TestWidTecDocArtikelInfo::zeigeMitAustauschartikel()
{
    QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json"));
    json.insert("replacedByArticles", QJsonArray{ QJsonObject{ { "dataSupplierId", 10 }, { "articleNumber", "N0" } } });
    WidTecDocArtikelInfo *w = widget(json, 2);
    m_fenster->show();
    return w;
}

void TestWidTecDocArtikelInfo::wartenNennenIhrAnliegen_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("anliegen"); // what the window of the wait says first

    QTest::newRow("substitutes") << "But_ersatzartikel"
                                 << "Ersatzartikel zu 0 986 479 098 von BOSCH werden gesucht...";
    QTest::newRow("exchange article") << "But_austauschartikel"
                                      << "Der Austauschartikel zu 0 986 479 098 von BOSCH wird gesucht...";
}

// The catalogue holds the search of a button of the article: the window of
// its wait says what it waits for, not the catalogue's "article data"; the
// user leaves it.
void TestWidTecDocArtikelInfo::wartenNennenIhrAnliegen()
{
    QFETCH(QString, knopf);
    QFETCH(QString, anliegen);

    WidTecDocArtikelInfo *w = zeigeMitAustauschartikel();
    auto *button = w->findChild<QAbstractButton *>(knopf);
    QVERIFY(button);
    QVERIFY(button->isVisibleTo(w));
    m_katalog.server.setAntwort(QStringLiteral("getArticles"), Reply::silent());
    m_katalog.meldungen.clear();
    QStringList gesehen;
    {
        const WarteFensterNutzer nutzer([&gesehen](const QString &) {
            gesehen << WarteFensterNutzer::getAnliegen();
            return true;
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(!gesehen.isEmpty());
    QCOMPARE(gesehen.first(), anliegen);
    // Leaving the wait is told as such.
    QCOMPARE(m_katalog.meldungen.size(), 1);
    QVERIFY2(m_katalog.meldungen.first().contains(QStringLiteral("abgebrochen")), qPrintable(m_katalog.meldungen.first()));
}

QTEST_MAIN(TestWidTecDocArtikelInfo)
#include "tst_widtecdocartikelinfo.moc"
