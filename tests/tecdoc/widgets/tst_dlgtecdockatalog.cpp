#include "tecdoc/widgets/dlgtecdockatalog.h"

#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugauswahl.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugsuchenauswahl.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tecdoc/widgets/widtecdocbaugruppen.h"
#include "tecdoc/widgets/widtecdocfahrzeuginfo.h"
#include "tecdoc/widgets/widtecdocwarenkorbartikel.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikellistetesthilfe.h"
#include "tests/tecdoc/widgets/baugruppentesthilfe.h"
#include "tests/tecdoc/widgets/fahrzeugtesthilfe.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"
#include "widgets/views/tztable.h"
#include "widgets/views/tztreeview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QPointer>
#include <QTimer>
#include <QCompleter>
#include <QtTest>

#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;
using FahrzeugTestHilfe::pkw;

namespace {

// The ordering client's record of chosen groups and suppliers, kept in memory.
class Connector : public TecDocConnector
{
public:
    using TecDocConnector::TecDocConnector;

    QMap<int, QList<int>> baugruppen;
    QList<QPair<int, int>> einspeiser;

    QList<int> getZuletztBaugruppen(int key, int maxAnzahl) override
    {
        QMap<int, int> zaehler;
        for (int id : baugruppen.value(key))
            ++zaehler[id];
        QList<int> ids = zaehler.keys();
        std::stable_sort(ids.begin(), ids.end(), [&zaehler](int a, int b) {
            return zaehler.value(a) != zaehler.value(b) ? zaehler.value(a) > zaehler.value(b) : a > b;
        });
        return ids.mid(0, maxAnzahl);
    }
    void addZuletztBaugruppe(int key, int knotenId, int) override { baugruppen[key].prepend(knotenId); }
    void addZuletztEinspeiser(int key, int einspeiserId, int) override { einspeiser << qMakePair(key, einspeiserId); }
};

// Answers the version query with an empty document that counts as success.
class LeereVersion : public Connector
{
public:
    using Connector::Connector;

    bool isVersionDirekt() override { return false; }
    QJsonDocument sendRequest(bool &ok, const QJsonDocument &anfrage) override
    {
        if (anfrage.object().contains(QStringLiteral("getVersion"))) {
            ok = true;
            return QJsonDocument();
        }
        return Connector::sendRequest(ok, anfrage);
    }
};

template <typename T>
T *kind(const QWidget *w, const QString &name)
{
    T *gefunden = w->findChild<T *>(name);
    if (!gefunden)
        qWarning("no child %s", qPrintable(name));
    return gefunden;
}

QStringList artikelNummern(const WidTecDocArtikelListe *liste)
{
    QStringList nummern;
    if (!liste)
        return nummern;
    for (const WidTecDocArtikelInfo *eintrag : liste->getEintraege())
        nummern << eintrag->getArtikel()->getArtikelNummer();
    return nummern;
}

QList<int> intListe(const QJsonValue &wert)
{
    QList<int> liste;
    for (const QJsonValue &v : wert.toArray())
        liste << v.toInt();
    return liste;
}

// A frozen service as the user meets it: while frozen, the server holds
// the requests of the operations that the rule marks, and the user leaves
// the wait of each held request as its window shows (the others end with
// their answers); what he reads there first is noted. The answers are the
// server's own again when it goes.
class Frost
{
public:
    using Regel = std::function<bool(const QString &operation, const QJsonObject &parameter)>;

    Frost(TestTecDocServer &server, const QStringList &operationen, const Regel &haelt)
        : m_server(server)
        , m_nutzer([this](const QString &) {
            if (gehalten <= verlassen)
                return false;
            ++verlassen;
            gesehen << WarteFensterNutzer::getAnliegen();
            // The busy indicator's popup, where it names the step.
            QWidget *warte = QApplication::activeModalWidget();
            for (QWidget *popup : QApplication::topLevelWidgets()) {
                if (popup->inherits("TzBlockDialog") && popup->isVisible()
                    && popup->frameGeometry().intersects(warte->frameGeometry()))
                    ueberdeckt << gesehen.last();
            }
            return true;
        })
    {
        for (const QString &operation : operationen) {
            const TestTecDocServer::Beantworter antwort = server.getBeantworter(operation);
            m_vorher.insert(operation, antwort);
            server.setBeantworter(operation, [this, antwort, operation, haelt](const QJsonObject &p) {
                if (gefroren && haelt(operation, p)) {
                    ++gehalten;
                    return TestHttpServer::Reply::silent();
                }
                return antwort(p);
            });
        }
    }
    ~Frost()
    {
        for (auto it = m_vorher.cbegin(); it != m_vorher.cend(); ++it)
            m_server.setBeantworter(it.key(), it.value());
    }
    Frost(const Frost &) = delete;
    Frost &operator=(const Frost &) = delete;

    bool gefroren = true;
    int gehalten = 0;
    int verlassen = 0;
    // The first line of each wait window left, and those that lay over the
    // busy indicator's popup.
    QStringList gesehen;
    QStringList ueberdeckt;

private:
    TestTecDocServer &m_server;
    QHash<QString, TestTecDocServer::Beantworter> m_vorher;
    WarteFensterNutzer m_nutzer;
};

} // namespace

// The catalogue window against the catalogue test server: the start with the
// data version and the group tree, the vehicle choice, the group and number
// searches with their supplier restrictions, the favourites, the catalogue
// basket and its hand-over, the stored search settings and the error
// messages.
class TestDlgTecDocKatalog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aufbau();
    void datenVersion_data();
    void datenVersion();
    void fahrzeugWaehlen();
    void fahrzeugMenu();
    void fahrzeugMenuOhneAntwort_data();
    void fahrzeugMenuOhneAntwort();
    void fahrzeugMitF2();
    void kundenFahrzeug();
    void baugruppenSuche();
    void favoriten();
    void nummernSuche_data();
    void nummernSuche();
    void tastenNachEnterAendernNichts_data();
    void tastenNachEnterAendernNichts();
    void scannerErsetztNummer();
    void scannerStossJedeNummerGesucht_data();
    void scannerStossJedeNummerGesucht();
    void sucheMitAllenEinspeisern();
    void oeNummer();
    void einzelverkauf_data();
    void einzelverkauf();
    void warenkorb();
    void warenkorbVerkaufen();
    void warenkorbOhneAbnehmer();
    void warenkorbAbgelehnt();
    void einstellungen();
    void fehlerEinmalProSchritt();
    void gruppensucheOhneAntwort();
    void nummernSucheNichtMehrGewartet();
    void gruppensucheNichtMehrGewartet();
    void sucheOhneAntwortErneut_data();
    void sucheOhneAntwortErneut();
    void baumNichtGewartet_data();
    void baumNichtGewartet();
    void neuesFahrzeugEinWarten();
    void verlassenerFinderBehaeltFahrzeug_data();
    void verlassenerFinderBehaeltFahrzeug();
    void wartenNennenIhrAnliegen_data();
    void wartenNennenIhrAnliegen();
    void escapeImCodeWegSchliesstNurDasWarten();
    void schliessenBeendetBusy();
    void sucheInDerSuche();
    void bildschirmfoto();

private:
    std::unique_ptr<DlgTecDocKatalog> fenster(const QList<int> &einspeiser = { 10, 30 });
    Connector *connector(DlgTecDocKatalog *dlg) const { return static_cast<Connector *>(dlg->getConnector()); }
    // The answers to article searches, by group and by number.
    void setArtikelAntworten();
    void waehleBaugruppe(DlgTecDocKatalog *dlg, int id);
    void legeInWarenkorb(DlgTecDocKatalog *dlg, int index);
    // A window in the catalogue's own mode with the first articles of the
    // brake-disc group in its basket.
    std::unique_ptr<DlgTecDocKatalog> fensterMitWarenkorb(int zeilen);
    QList<TestTecDocServer::Aufruf> artikelSuchen() const;

    FahrzeugTestHilfe::Testlauf m_lauf;
    TestTecDocServer *m_server = nullptr;
    TecDocSettings *m_settings = nullptr;
};

void TestDlgTecDocKatalog::initTestCase()
{
    QVERIFY2(m_lauf.start(), "catalogue test server did not start");
    m_server = &m_lauf.katalog.server;
    m_settings = TecDocSettings::instance(m_lauf.katalog.store, TecDocSettings::Anfordern);
    QVERIFY(m_settings);
}

void TestDlgTecDocKatalog::init()
{
    m_lauf.beginne();
    BaugruppenTestHilfe::katalogFensterGrundstand(m_lauf.katalog.store, m_settings, *m_server);
    setArtikelAntworten();
}

void TestDlgTecDocKatalog::cleanup()
{
    const QString rest = m_lauf.beende();
    QVERIFY2(rest.isEmpty(), qPrintable(rest));
}

void TestDlgTecDocKatalog::setArtikelAntworten()
{
    const QJsonArray alle = ArtikelListeTestHilfe::fixtureArtikel();
    m_server->setBeantworter(QStringLiteral("getArticles"), [alle](const QJsonObject &p) {
        if (p.contains(QStringLiteral("assemblyGroupFacetOptions")))
            return TestTecDocServer::json(BaugruppenTestHilfe::baum());
        QJsonArray artikel;
        const QList<int> einspeiser = intListe(p.value(QStringLiteral("dataSupplierIds")));
        const auto passt = [&einspeiser](const QJsonObject &a) {
            return einspeiser.isEmpty() || einspeiser.contains(a.value(QStringLiteral("dataSupplierId")).toInt());
        };
        if (p.contains(QStringLiteral("assemblyGroupNodeIds"))) {
            // Group 3 holds the discs (the first five), group 4 the pad set.
            const int gruppe = p.value(QStringLiteral("assemblyGroupNodeIds")).toInt();
            for (int i = 0; i < alle.size(); ++i) {
                if (((gruppe == 3 && i < 5) || (gruppe == 4 && i == 5)) && passt(alle.at(i).toObject()))
                    artikel.append(alle.at(i));
            }
        } else {
            const QString suche = p.value(QStringLiteral("searchQuery")).toString().remove(QLatin1Char(' ')).toUpper();
            for (const QJsonValue &a : alle) {
                const QString nummer = a.toObject().value(QStringLiteral("articleNumber")).toString().remove(QLatin1Char(' '));
                if (nummer.contains(suche) && passt(a.toObject()))
                    artikel.append(a);
            }
        }
        return TestTecDocServer::seite(p, QStringLiteral("totalMatchingArticles"), QStringLiteral("articles"), artikel);
    });
}

QList<TestTecDocServer::Aufruf> TestDlgTecDocKatalog::artikelSuchen() const
{
    QList<TestTecDocServer::Aufruf> liste;
    for (const TestTecDocServer::Aufruf &aufruf : m_server->aufrufe(QStringLiteral("getArticles"))) {
        if (!aufruf.parameter.contains(QStringLiteral("assemblyGroupFacetOptions")))
            liste << aufruf;
    }
    return liste;
}

std::unique_ptr<DlgTecDocKatalog> TestDlgTecDocKatalog::fenster(const QList<int> &einspeiser)
{
    auto *c = new Connector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_lauf.katalog.store);
    auto dlg = std::make_unique<DlgTecDocKatalog>(c, nullptr, false);
    dlg->setEinspeiserIDs(einspeiser);
    dlg->show();
    FahrzeugTestHilfe::aktivieren(dlg.get());
    return dlg;
}

void TestDlgTecDocKatalog::waehleBaugruppe(DlgTecDocKatalog *dlg, int id)
{
    kind<WidTecDocBaugruppen>(dlg, QStringLiteral("Baugruppen"))->selectBaugruppe(id);
}

void TestDlgTecDocKatalog::legeInWarenkorb(DlgTecDocKatalog *dlg, int index)
{
    WidTecDocArtikelInfo *eintrag = dlg->getArtikelListe()->getEintraege().at(index);
    auto *button = kind<QAbstractButton>(eintrag, QStringLiteral("But_warenkorb"));
    QTRY_VERIFY(button && button->isVisible());
    WidgetEingabe::klicke(button);
}

std::unique_ptr<DlgTecDocKatalog> TestDlgTecDocKatalog::fensterMitWarenkorb(int zeilen)
{
    m_settings->setModus(0);
    auto dlg = fenster({ 10, 30, 44 });
    dlg->slotWantFahrzeug(pkw(5003));
    waehleBaugruppe(dlg.get(), 3);
    for (int i = 0; i < zeilen; ++i)
        legeInWarenkorb(dlg.get(), i);
    return dlg;
}

void TestDlgTecDocKatalog::aufbau()
{
    auto dlg = fenster();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Teilekatalog"));
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("Wid_links"))->isEnabled());
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("Wid_rechts"))->isEnabled());
    QCOMPARE(kind<QLabel>(dlg.get(), QStringLiteral("Lblv_dataversion"))->text(), QStringLiteral("0724"));
    for (const char *name : { "WidFahrzeugInfo", "Group_warenkorb", "Group_hauptfavoriten", "Group_favoriten",
                              "Check_suche_auf_fahrzeug_begrenzen" })
        QVERIFY2(kind<QWidget>(dlg.get(), QLatin1String(name))->isHidden(), name);

    auto *typ = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_suchtyp"));
    QStringList texte;
    QList<int> werte;
    for (int i = 0; i < typ->count(); ++i) {
        texte << typ->itemText(i);
        werte << typ->itemData(i).toInt();
    }
    QCOMPARE(texte, QStringList({ "Artikelnummer", "Alle Nummern", "OE-Nummer", "Vergleichsnummer", "EAN-Code",
                                  "Freitextsuche" }));
    QCOMPARE(werte, QList<int>({ 0, 10, 1, 3, 6, 99 }));
    QCOMPARE(typ->currentIndex(), 0);
    QVERIFY(kind<QCheckBox>(dlg.get(), QStringLiteral("Check_exaktsuche"))->isChecked());

    // Without a vehicle the tree's first selection yields the hint, no search.
    QVERIFY(dlg->getArtikelListe());
    QVERIFY(artikelSuchen().isEmpty());
    QCOMPARE(dlg->getBusyZaehler(), 0);
    // The tree holds the groups of the vehicle type.
    QCOMPARE(kind<WidTecDocBaugruppen>(dlg.get(), QStringLiteral("Baugruppen"))->getBaugruppe(3).getName(),
             QStringLiteral("Bremsscheibe"));
}

void TestDlgTecDocKatalog::datenVersion_data()
{
    QTest::addColumn<QJsonObject>("antwort");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("warnungen");
    QTest::addColumn<bool>("cache");
    QTest::addColumn<bool>("spalten");

    QTest::newRow("version") << QJsonObject{ { "status", 200 }, { "supplierDataVersion", "0724" } }
                             << QStringLiteral("0724") << 0 << true << true;
    // An answer without the version: the connector itself switches the cache
    // off; the columns wait for a tree that loads.
    QTest::newRow("ohne version") << QJsonObject{ { "status", 200 } } << QString() << 0 << false << false;
    // An empty answer, as a connector with an answer table may give: the
    // window warns, switches the cache off and goes on.
    QTest::newRow("leere antwort") << QJsonObject() << QStringLiteral("unbekannt") << 1 << false << true;
}

void TestDlgTecDocKatalog::datenVersion()
{
    QFETCH(QJsonObject, antwort);
    QFETCH(QString, label);
    QFETCH(int, warnungen);
    QFETCH(bool, cache);
    QFETCH(bool, spalten);

    m_settings->setCache(true);
    m_server->setAntwort(QStringLiteral("getVersion"), TestTecDocServer::json(antwort));
    auto *c = antwort.isEmpty() ? new LeereVersion(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                                   m_lauf.katalog.store)
                                : new Connector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                                m_lauf.katalog.store);
    DlgTecDocKatalog dlg(c);
    QCOMPARE(kind<QLabel>(&dlg, QStringLiteral("Lblv_dataversion"))->text(), label);
    QCOMPARE(m_lauf.benutzer->meldungen.size(), warnungen);
    QCOMPARE(m_settings->isCache(), cache);
    QCOMPARE(kind<QWidget>(&dlg, QStringLiteral("Wid_rechts"))->isEnabled(), spalten);
}

void TestDlgTecDocKatalog::fahrzeugWaehlen()
{
    auto dlg = fenster();
    QSignalSpy gruppen(kind<WidTecDocBaugruppen>(dlg.get(), QStringLiteral("Baugruppen")),
                       &WidTecDocBaugruppen::baugruppeSelected);
    const TecDocFahrzeug fahrzeug = dlg->slotWantFahrzeug(pkw(5003));
    QVERIFY(fahrzeug.isValid());
    QCOMPARE(fahrzeug.getFahrzeugID(), pkw(5003));
    QVERIFY(kind<WidTecDocFahrzeugInfo>(dlg.get(), QStringLiteral("WidFahrzeugInfo"))->isVisible());
    QCOMPARE(dlg->getFahrzeug().getFahrzeugID(), pkw(5003));
    QVERIFY(kind<QCheckBox>(dlg.get(), QStringLiteral("Check_suche_auf_fahrzeug_begrenzen"))->isVisible());
    QCOMPARE(m_settings->getFahrzeugIDs(0, 23), QList<ID>{ pkw(5003) });
    // The tree was loaded for the vehicle without its signal.
    QCOMPARE(gruppen.count(), 0);
    bool mitFahrzeug = false;
    for (const auto &aufruf : m_server->aufrufe(QStringLiteral("getArticles")))
        mitFahrzeug |= aufruf.parameter.value(QStringLiteral("linkageTargetId")).toInt() == 5003;
    QVERIFY(mitFahrzeug);

    // Again the same vehicle, then another: the newest first, no copies.
    dlg->slotWantFahrzeug(pkw(5001));
    dlg->slotWantFahrzeug(pkw(5003));
    QCOMPARE(m_settings->getFahrzeugIDs(0, 23), QList<ID>({ pkw(5003), pkw(5001) }));

    // The invalid id clears the vehicle but keeps the tree.
    dlg->slotWantFahrzeug(ID(-1, -1));
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("WidFahrzeugInfo"))->isHidden());
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("Check_suche_auf_fahrzeug_begrenzen"))->isHidden());
    QVERIFY(!dlg->getFahrzeug().isValid());
    QVERIFY(kind<WidTecDocBaugruppen>(dlg.get(), QStringLiteral("Baugruppen"))->hasBaugruppen());
}

void TestDlgTecDocKatalog::fahrzeugMenu()
{
    auto dlg = fenster();
    auto *button = kind<QToolButton>(dlg.get(), QStringLiteral("But_fahrzeug_auswahl"));
    QVERIFY(!button->menu());
    QCOMPARE(button->popupMode(), QToolButton::DelayedPopup);

    dlg->slotWantFahrzeug(pkw(5001));
    dlg->slotWantFahrzeug(pkw(6001));
    QMenu *menu = button->menu();
    QVERIFY(menu);
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    QStringList texte;
    for (QAction *a : menu->actions())
        texte << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texte, QStringList({ TecDocFahrzeug(FahrzeugTestHilfe::Katalog::fahrzeug(6001)).getBezeichnung(),
                                  TecDocFahrzeug(FahrzeugTestHilfe::Katalog::fahrzeug(5001)).getBezeichnung(), "-",
                                  "Kein Fahrzeug wählen" }));

    // A recent vehicle from the menu, then no vehicle.
    menu->actions().at(1)->trigger();
    QCOMPARE(dlg->getFahrzeug().getFahrzeugID(), pkw(5001));
    button->menu()->actions().last()->trigger();
    QVERIFY(!dlg->getFahrzeug().isValid());
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("WidFahrzeugInfo"))->isHidden());

    // After a restart the vehicles come from the service, which sorts them
    // its own way: the menu keeps the order of their last use.
    dlg->slotWantFahrzeug(pkw(6001));
    dlg.reset();
    TecDocFahrzeugCache::instance()->clear();
    QCOMPARE(m_settings->getFahrzeugIDs(0, 23), QList<ID>({ pkw(6001), pkw(5001) }));
    auto neu = fenster();
    QStringList wieder;
    for (QAction *a : kind<QToolButton>(neu.get(), QStringLiteral("But_fahrzeug_auswahl"))->menu()->actions())
        wieder << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(wieder, QStringList({ TecDocFahrzeug(FahrzeugTestHilfe::Katalog::fahrzeug(6001)).getBezeichnung(),
                                   TecDocFahrzeug(FahrzeugTestHilfe::Katalog::fahrzeug(5001)).getBezeichnung() }));
}

void TestDlgTecDocKatalog::fahrzeugMenuOhneAntwort_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QStringList>("vorher"); // the menu after the load without an answer; %1: the server

    const QString golf = FahrzeugTestHilfe::Katalog::fahrzeug(5001).getBezeichnung();
    // The service is frozen as the catalogue opens; the user leaves the wait.
    QTest::newRow("wait left") << "verlassen"
                               << QStringList{ "Zwei zuletzt gewählte Fahrzeuge wurden nicht geladen.",
                                               "Nicht mehr auf die Antwort von TecDoc-Server %1 gewartet.",
                                               "Erneut laden" };
    // The service answers with an error.
    QTest::newRow("failed") << "fehler"
                            << QStringList{ "Zwei zuletzt gewählte Fahrzeuge konnten nicht geladen werden.", "%2",
                                            "Erneut laden" };
    // One of them the process still holds from before.
    QTest::newRow("one held, the other's wait left")
        << "einer" << QStringList{ golf, "-", "Ein zuletzt gewähltes Fahrzeug wurde nicht geladen.",
                                   "Nicht mehr auf die Antwort von TecDoc-Server %1 gewartet.", "Erneut laden" };
}

// The recent vehicles of the menu are loaded as the catalogue opens, and
// that load brings no answer: the menu names the vehicles it could not
// load and why, instead of leaving them out as if they were gone, and its
// "Erneut laden" loads them once the service answers again and opens the
// menu with them.
void TestDlgTecDocKatalog::fahrzeugMenuOhneAntwort()
{
    QFETCH(QString, weg);
    QFETCH(QStringList, vorher);

    const auto texte = [](const QMenu *menu) {
        QStringList liste;
        for (const QAction *a : menu->actions())
            liste << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return liste;
    };
    {
        auto dlg = fenster();
        dlg->slotWantFahrzeug(pkw(5001));
        dlg->slotWantFahrzeug(pkw(6001));
    }
    TecDocFahrzeugCache::instance()->clear();
    if (weg == QLatin1String("einer"))
        TecDocFahrzeugCache::instance()->addFahrzeug(FahrzeugTestHilfe::Katalog::fahrzeug(5001));

    const auto mitIds = [](const QString &, const QJsonObject &p) {
        return p.contains(QStringLiteral("linkageTargetIds"));
    };
    Frost frost(*m_server, { QStringLiteral("getLinkageTargets") }, mitIds);
    frost.gefroren = weg != QLatin1String("fehler");
    const TestTecDocServer::Beantworter katalog = m_server->getBeantworter(QStringLiteral("getLinkageTargets"));
    bool fehler = weg == QLatin1String("fehler");
    m_server->setBeantworter(QStringLiteral("getLinkageTargets"), [&fehler, katalog](const QJsonObject &p) {
        if (fehler && p.contains(QStringLiteral("linkageTargetIds")))
            return TestTecDocServer::fehler(500, QStringLiteral("Wartungsarbeiten"));
        return katalog(p);
    });
    auto dlg = fenster();
    frost.gefroren = false;
    fehler = false;

    const QString meldungVorn = QStringLiteral("Die Kommunikation mit dem TecDoc-Server hat einen Fehler gemeldet: ");
    QString grund;
    if (weg == QLatin1String("fehler")) {
        QCOMPARE(m_lauf.benutzer->meldungen.size(), 1);
        QVERIFY(m_lauf.benutzer->meldungen.first().startsWith(meldungVorn));
        grund = m_lauf.benutzer->meldungen.first().mid(meldungVorn.size());
        QVERIFY(!grund.isEmpty());
    } else {
        QCOMPARE(frost.verlassen, 1);
        QCOMPARE(frost.gesehen, QStringList{ "Die zuletzt gewählten Fahrzeuge werden geladen..." });
        QVERIFY(m_lauf.benutzer->meldungen.isEmpty());
    }
    auto *button = kind<QToolButton>(dlg.get(), QStringLiteral("But_fahrzeug_auswahl"));
    QMenu *menu = button->menu();
    QVERIFY(menu);
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    QStringList erwartet;
    for (const QString &text : qAsConst(vorher))
        erwartet << QString(text).replace(QLatin1String("%1"), m_server->getServer()).replace(QLatin1String("%2"), grund);
    QCOMPARE(texte(menu), erwartet);
    // The notes are no entries to choose.
    for (QAction *a : menu->actions())
        QCOMPARE(a->isEnabled(), a->text() != erwartet.at(erwartet.size() - 3)
                                     && a->text() != erwartet.at(erwartet.size() - 2));

    // The service answers again: "Erneut laden" opens the menu anew with
    // both vehicles, the last used first.
    QStringList danach;
    QTimer leser;
    leser.setInterval(10);
    connect(&leser, &QTimer::timeout, [&]() {
        if (auto *offen = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            danach = texte(offen);
            offen->close();
        }
    });
    leser.start();
    menu->actions().last()->trigger();
    QTRY_VERIFY(!danach.isEmpty());
    QCOMPARE(danach, QStringList({ FahrzeugTestHilfe::Katalog::fahrzeug(6001).getBezeichnung(),
                                   FahrzeugTestHilfe::Katalog::fahrzeug(5001).getBezeichnung() }));
    QVERIFY(!dlg->getFahrzeug().isValid());
    QCOMPARE(m_settings->getFahrzeugIDs(0, 23), QList<ID>({ pkw(6001), pkw(5001) }));
}

void TestDlgTecDocKatalog::fahrzeugMitF2()
{
    auto dlg = fenster();
    // The code input of the vehicle selection takes a key number with one hit.
    m_lauf.benutzer->gibCodeEin(QStringLiteral("0603427"));
    // The key acts at once, not once an animated press has ended.
    QTest::keyClick(dlg.get(), Qt::Key_F2);
    QCOMPARE(dlg->getFahrzeug().getFahrzeugID(), pkw(5003));
    QVERIFY(m_lauf.benutzer->gezeigt.contains(QStringLiteral("TzInputDialog")));
}

void TestDlgTecDocKatalog::kundenFahrzeug()
{
    auto dlg = fenster();
    // Only a TecDoc id: loaded without a search and without the question.
    PelmoraConfigFahrzeugSuche nurId(QStringLiteral("Golf"), QStringLiteral("B-AB 123"));
    nurId.setTecDocFahrzeugID(pkw(5001));
    // Offered in the choice beside it.
    PelmoraConfigFahrzeugSuche codeUndMotor(QStringLiteral("Golf VI"), QStringLiteral("B-CD 1"));
    codeUndMotor.setFahrzeugCode(QStringLiteral("0603BAX"));
    codeUndMotor.setMotorCode(QStringLiteral("CAYC"));
    dlg->setKundenFahrzeuge(4711, { nurId });
    QVERIFY(dlg->getKundenFahrzeuge().isEmpty());
    dlg->setKundenFahrzeuge(0, { nurId, codeUndMotor });
    QCOMPARE(dlg->getKundenFahrzeuge().size(), 2);

    m_server->clearRequests();
    dlg->loadKundenFahrzeug(nurId);
    QCOMPARE(dlg->getFahrzeug().getFahrzeugID(), pkw(5001));
    QCOMPARE(m_server->anzahlAufrufe(QStringLiteral("getVehiclesByKeyNumberPlates")), 0);
    QVERIFY(m_lauf.benutzer->meldungen.isEmpty());

    // F2 with known vehicles offers them first.
    // "Neues Fahrzeug suchen" is on an Alt letter of its own, as the window
    // checker finds it.
    bool gesehen = false;
    QStringList funde;
    WidgetEingabe::imNaechstenDialog<DlgTecDocFahrzeugSuchenAuswahl>(
        dlg.get(),
        [&funde](DlgTecDocFahrzeugSuchenAuswahl *auswahl) {
            QCOMPARE(kind<QPushButton>(auswahl, QStringLiteral("But_abbrechen"))->text(),
                     QStringLiteral("&Neues Fahrzeug suchen"));
            QApplication::setActiveWindow(auswahl);
            funde << FensterPruefung::tastaturLuecken(auswahl).filter(QStringLiteral("mnemonic"))
                  << FensterPruefung::doppelteKuerzel(auswahl) << FensterPruefung::wirkungsloseKuerzel(auswahl);
            auswahl->accept();
        },
        &gesehen);
    QVERIFY(FahrzeugTestHilfe::aktivieren(dlg.get()));
    QTest::keyClick(dlg.get(), Qt::Key_F2);
    QTRY_VERIFY(gesehen);
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    QCOMPARE(dlg->getFahrzeug().getFahrzeugID(), pkw(5001));
}

void TestDlgTecDocKatalog::baugruppenSuche()
{
    auto dlg = fenster({ 44, 10, 30 });
    dlg->slotWantFahrzeug(pkw(5003));
    m_server->clearRequests();

    // A group with children is no group while only the lowest count.
    waehleBaugruppe(dlg.get(), 2);
    QVERIFY(artikelSuchen().isEmpty());
    QCOMPARE(kind<QLabel>(dlg->getArtikelListe(), QStringLiteral("Lblv_hinweis"))->text(),
             QStringLiteral("Es ist noch keine Baugruppe ausgewählt."));

    waehleBaugruppe(dlg.get(), 3);
    QCOMPARE(artikelSuchen().size(), 1);
    const QJsonObject p = artikelSuchen().first().parameter;
    QCOMPARE(p.value(QStringLiteral("assemblyGroupNodeIds")).toInt(), 3);
    QCOMPARE(p.value(QStringLiteral("linkageTargetId")).toInt(), 5003);
    QCOMPARE(intListe(p.value(QStringLiteral("dataSupplierIds"))), QList<int>({ 10, 30, 44 }));
    QCOMPARE(artikelNummern(dlg->getArtikelListe()).size(), 4);
    QCOMPARE(dlg->getArtikelListe()->getSuchArt(), int(DlgTecDocKatalog::ModusBaugruppeOhneVorgaben));
    QCOMPARE(kind<QGroupBox>(dlg.get(), QStringLiteral("Group_artikel"))->title(), QStringLiteral("4 Artikel"));
    // The path was recorded: Bremsscheibe below Scheibenbremse below Bremsanlage.
    QCOMPARE(connector(dlg.get())->baugruppen.value(2), QList<int>{ 3 });
    QCOMPARE(connector(dlg.get())->baugruppen.value(1), QList<int>({ 2, 2 }));
    QCOMPARE(connector(dlg.get())->baugruppen.value(0), QList<int>({ 1, 1 }));
    QCOMPARE(dlg->getBusyZaehler(), 0);

    // With a preset for the group the restriction narrows the suppliers.
    m_settings->setBaugruppenVorgaben({ { 3, { 30, 21 } } }, QMap<int, int>());
    m_server->clearRequests();
    waehleBaugruppe(dlg.get(), 4);
    waehleBaugruppe(dlg.get(), 3);
    QCOMPARE(intListe(artikelSuchen().last().parameter.value(QStringLiteral("dataSupplierIds"))), QList<int>{ 30 });
    QCOMPARE(dlg->getArtikelListe()->getSuchArt(), int(DlgTecDocKatalog::ModusBaugruppeMitVorgaben));

    // Retired lists go once idle: never more than a few are kept.
    QTRY_VERIFY(dlg->getArtikelListenAnzahl() <= 2);
}

void TestDlgTecDocKatalog::favoriten()
{
    auto dlg = fenster();
    dlg->slotWantFahrzeug(pkw(5003));
    waehleBaugruppe(dlg.get(), 4);
    waehleBaugruppe(dlg.get(), 3);
    waehleBaugruppe(dlg.get(), 4);

    auto *haupt = kind<QGroupBox>(dlg.get(), QStringLiteral("Group_hauptfavoriten"));
    auto *favoriten = kind<QGroupBox>(dlg.get(), QStringLiteral("Group_favoriten"));
    QVERIFY(haupt->isVisible());
    QVERIFY(favoriten->isVisible());
    const auto beschriftungen = [](QGroupBox *g) {
        QStringList texte;
        for (int i = 0; i < g->layout()->count(); ++i)
            texte << static_cast<QPushButton *>(g->layout()->itemAt(i)->widget())->text();
        return texte;
    };
    // A leaf shows its siblings, in the order of their captions.
    QCOMPARE(beschriftungen(favoriten), QStringList({ "Bremsbelag", "Bremsscheibe" }));
    QCOMPARE(beschriftungen(haupt), QStringList{ "Bremsanlage" });

    auto *scheibe = static_cast<QPushButton *>(favoriten->layout()->itemAt(1)->widget());
    auto *belag = static_cast<QPushButton *>(favoriten->layout()->itemAt(0)->widget());
    QVERIFY(belag->isChecked());
    QVERIFY(!scheibe->isChecked());
    m_server->clearRequests();
    WidgetEingabe::klicke(scheibe);
    QCOMPARE(artikelSuchen().size(), 1);
    QCOMPARE(artikelSuchen().first().parameter.value(QStringLiteral("assemblyGroupNodeIds")).toInt(), 3);
    // The rows are rebuilt; exactly the chosen group's button is checked.
    QStringList gecheckt;
    for (QGroupBox *g : { haupt, favoriten }) {
        for (QPushButton *b : g->findChildren<QPushButton *>()) {
            if (b->isChecked())
                gecheckt << b->text();
        }
    }
    QCOMPARE(gecheckt, QStringList{ "Bremsscheibe" });

    // A top-level group without children has no row of its own.
    waehleBaugruppe(dlg.get(), 8);
    QVERIFY(favoriten->isHidden());
    QVERIFY(haupt->isVisible());

    // A number search hides both rows.
    WidgetEingabe::tippe(kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"))->lineEdit(),
                         QStringLiteral("0986\n"));
    QTRY_VERIFY(haupt->isHidden());
    QVERIFY(favoriten->isHidden());
}

void TestDlgTecDocKatalog::nummernSuche_data()
{
    QTest::addColumn<int>("suchtyp");
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<bool>("begrenzen");
    QTest::addColumn<int>("artikelEinstellung");
    QTest::addColumn<QList<int>>("einspeiser");
    QTest::addColumn<QList<int>>("vorgabe0");
    QTest::addColumn<QList<int>>("gesendet");

    const QList<int> keine;
    QTest::newRow("artikelnummer exakt") << 0 << true << false << 1 << QList<int>{ 30, 10 } << keine
                                         << QList<int>{ 10, 30 };
    QTest::newRow("alle nummern, teil") << 10 << false << false << 1 << QList<int>{ 30 } << keine << QList<int>{ 30 };
    QTest::newRow("auf fahrzeug begrenzt") << 3 << true << true << 1 << QList<int>{ 30 } << keine << QList<int>{ 30 };
    QTest::newRow("ohne getragene einspeiser") << 6 << true << false << 1 << keine << keine << QList<int>{ 0 };
    QTest::newRow("alle einspeiser") << 99 << true << false << 0 << QList<int>{ 30 } << QList<int>{ 10 } << keine;
    QTest::newRow("vorgabe schneidet") << 0 << true << false << 1 << QList<int>{ 10, 30, 44 }
                                       << QList<int>{ 44, 30, 21 } << QList<int>{ 30, 44 };
    QTest::newRow("vorgabe ohne schnitt") << 0 << true << false << 1 << QList<int>{ 10 } << QList<int>{ 21 } << keine;
}

void TestDlgTecDocKatalog::nummernSuche()
{
    QFETCH(int, suchtyp);
    QFETCH(bool, exakt);
    QFETCH(bool, begrenzen);
    QFETCH(int, artikelEinstellung);
    QFETCH(QList<int>, einspeiser);
    QFETCH(QList<int>, vorgabe0);
    QFETCH(QList<int>, gesendet);

    m_settings->setArtikel(artikelEinstellung);
    if (!vorgabe0.isEmpty())
        m_settings->setBaugruppenVorgaben({ { 0, vorgabe0 } }, QMap<int, int>());
    auto dlg = fenster(einspeiser);
    dlg->slotWantFahrzeug(pkw(5003));

    auto *typ = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_suchtyp"));
    typ->setCurrentIndex(typ->findData(suchtyp));
    auto *exaktBox = kind<QCheckBox>(dlg.get(), QStringLiteral("Check_exaktsuche"));
    if (exaktBox->isChecked() != exakt)
        WidgetEingabe::klicke(exaktBox);
    auto *begrenzt = kind<QCheckBox>(dlg.get(), QStringLiteral("Check_suche_auf_fahrzeug_begrenzen"));
    if (begrenzt->isChecked() != begrenzen)
        WidgetEingabe::klicke(begrenzt);

    m_server->clearRequests();
    auto *nummer = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"));
    WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("  0 986   479\n"));
    QTRY_COMPARE(artikelSuchen().size(), 1);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    const QJsonObject p = artikelSuchen().first().parameter;
    QCOMPARE(p.value(QStringLiteral("searchQuery")).toString(), QStringLiteral("0 986 479"));
    QCOMPARE(p.value(QStringLiteral("searchType")).toInt(), suchtyp);
    QCOMPARE(p.value(QStringLiteral("searchMatchType")).toString(),
             exakt ? QStringLiteral("exact") : QStringLiteral("prefix_or_suffix"));
    QCOMPARE(p.contains(QStringLiteral("linkageTargetId")), begrenzen);
    QCOMPARE(intListe(p.value(QStringLiteral("dataSupplierIds"))), gesendet);
    QCOMPARE(dlg->getArtikelListe()->getSuchArt(), int(DlgTecDocKatalog::ModusNummer));
    QCOMPARE(kind<WidTecDocBaugruppen>(dlg.get(), QStringLiteral("Baugruppen"))->getBaugruppenID(false), 0);

    // An empty field gives a new, empty list and asks nothing.
    WidgetEingabe::klicke(nummer);
    nummer->lineEdit()->clear();
    WidgetEingabe::klicke(kind<QPushButton>(dlg.get(), QStringLiteral("But_suchen")));
    QCOMPARE(artikelSuchen().size(), 1);
    QVERIFY(artikelNummern(dlg->getArtikelListe()).isEmpty());
    nummer->lineEdit()->setText(QStringLiteral("0 986 479"));

    // The number went first into the recent numbers, once, when it found
    // something (without data suppliers nothing is found).
    WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("\n"));
    QTRY_COMPARE(artikelSuchen().size(), 2);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    const bool gefunden = !artikelNummern(dlg->getArtikelListe()).isEmpty();
    QCOMPARE(gefunden, !gesendet.contains(0));
    QCOMPARE(m_settings->getSuchnummern(), gefunden ? QStringList{ "0 986 479" } : QStringList());
    if (gefunden)
        QCOMPARE(nummer->itemText(0), QStringLiteral("0 986 479"));
    QCOMPARE(nummer->currentText(), QStringLiteral("0 986 479"));

    // A shorter number is searched as it was typed: the recent numbers are
    // offered as a list below the field, never completed into it.
    nummer->lineEdit()->clear();
    WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("0 986"));
    QCOMPARE(nummer->lineEdit()->text(), QStringLiteral("0 986"));
    QCOMPARE(nummer->lineEdit()->selectedText(), QString());
    if (gefunden)
        QTRY_VERIFY(nummer->completer()->popup()->isVisible());
    // The key goes where the keyboard is: to the list while it shows (it
    // holds the keyboard), else to the field.
    QWidget *liste = QApplication::activePopupWidget();
    QTest::keyClick(gefunden && liste ? liste : nummer->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(artikelSuchen().size(), 3);
    QCOMPARE(artikelSuchen().last().parameter.value(QStringLiteral("searchQuery")).toString(), QStringLiteral("0 986"));
}

void TestDlgTecDocKatalog::tastenNachEnterAendernNichts_data()
{
    QTest::addColumn<QString>("danach");
    QTest::addColumn<QString>("feld");
    // Typed after the Enter, they act on the field as the search left it:
    // the number searched, selected.
    QTest::newRow("three backspaces") << QStringLiteral("\b\b\b") << QString();
    QTest::newRow("the next code of a scanner") << QStringLiteral("098") << QStringLiteral("098");
}

// Enter starts the animated click of "Suchen"; what is typed before it
// ends (a scanner types that fast) changes neither the search nor the
// recent numbers, and is not lost: the field takes it after the search.
void TestDlgTecDocKatalog::tastenNachEnterAendernNichts()
{
    QFETCH(QString, danach);
    QFETCH(QString, feld);
    auto dlg = fenster();
    auto *nummer = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"));
    WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("0 986 479\n"));
    QVERIFY(artikelSuchen().isEmpty());
    for (const QChar zeichen : danach) {
        if (zeichen == QLatin1Char('\b'))
            QTest::keyClick(nummer->lineEdit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(nummer->lineEdit(), QString(zeichen));
    }
    QVERIFY(artikelSuchen().isEmpty());
    QTRY_COMPARE(artikelSuchen().size(), 1);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QCOMPARE(artikelSuchen().first().parameter.value(QStringLiteral("searchQuery")).toString(),
             QStringLiteral("0 986 479"));
    QCOMPARE(m_settings->getSuchnummern(), QStringList{ "0 986 479" });
    QTRY_COMPARE(nummer->currentText(), feld);
    QCOMPARE(artikelSuchen().size(), 1);
}

void TestDlgTecDocKatalog::scannerStossJedeNummerGesucht_data()
{
    ScannerStoss::legeSpaltenAn();
    const int warten = ScannerStoss::ImWarten;
    const int danach = ScannerStoss::NachSuche;
    QTest::newRow("the whole burst while the first search waits") << warten << 0 << false << 2 << false;
    QTest::newRow("each code while the one before is searched") << warten << 1 << false << 2 << false;
    QTest::newRow("each code once the search before has ended") << danach << 1 << false << 2 << false;
    QTest::newRow("pieces cut anywhere, at either moment") << (warten | danach) << 0 << true << 12 << false;
    QTest::newRow("pieces cut anywhere, on a loaded machine") << (warten | danach) << 0 << true << 3 << true;
}

// A scanner types five codes into the number search, each with its Enter,
// faster than the service answers and than the animation of "Suchen"
// lasts: each code is searched, in the order scanned, none is lost or run
// into the next, and the field ends with the last code, selected.
void TestDlgTecDocKatalog::scannerStossJedeNummerGesucht()
{
    QFETCH(int, momente);
    QFETCH(int, nummernJeStueck);
    QFETCH(bool, zerstueckelt);
    QFETCH(int, runden);
    QFETCH(bool, ausgelastet);
    const QStringList nummern{ "0986479098", "4711XX", "0 986 478 546", "0986", "BS 1" };
    auto dlg = fenster();
    auto *nummer = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"));
    QLineEdit *feld = nummer->lineEdit();
    auto *vorauseingabe = dlg->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    const auto vorher = m_server->getBeantworter(QStringLiteral("getArticles"));
    RechnerLast last(ausgelastet);
    for (int runde = 0; runde < runden; ++runde) {
        m_server->clearRequests();
        ScannerStoss scanner(nummern, momente, nummernJeStueck, zerstueckelt, quint32(runde + 1));
        m_server->setBeantworter(QStringLiteral("getArticles"), [&scanner, vorher](const QJsonObject &p) {
            scanner.moment(ScannerStoss::ImWarten);
            return vorher(p);
        });
        vorauseingabe->setNachSucheHalt([&scanner]() { scanner.moment(ScannerStoss::NachSuche); });
        feld->setFocus();
        const QString fehler = scanner.tippeInsFeld(feld, [&dlg, vorauseingabe]() {
            return dlg->getBusyZaehler() == 0 && !vorauseingabe->isOffen();
        });
        QVERIFY2(fehler.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(runde).arg(fehler)));
        vorauseingabe->setNachSucheHalt(nullptr);
        m_server->setBeantworter(QStringLiteral("getArticles"), vorher);
        QStringList gesucht;
        for (const TestTecDocServer::Aufruf &aufruf : artikelSuchen())
            gesucht << aufruf.parameter.value(QStringLiteral("searchQuery")).toString();
        QVERIFY2(gesucht == nummern, qPrintable(QStringLiteral("round %1: %2").arg(runde).arg(gesucht.join(QLatin1Char('/')))));
        QCOMPARE(feld->text(), nummern.last());
        QCOMPARE(feld->selectedText(), nummern.last());
    }
}

// A scanner types each code and Enter after the last search: the number
// searched stays shown, selected, so that the next code replaces it; a code
// that found nothing is not offered among the recent numbers.
void TestDlgTecDocKatalog::scannerErsetztNummer()
{
    auto dlg = fenster();
    auto *nummer = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"));
    QLineEdit *feld = nummer->lineEdit();
    WidgetEingabe::tippe(feld, QStringLiteral("0986479\n"));
    QTRY_COMPARE(artikelSuchen().size(), 1);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QVERIFY(!artikelNummern(dlg->getArtikelListe()).isEmpty());
    QCOMPARE(feld->text(), QStringLiteral("0986479"));
    QCOMPARE(feld->selectedText(), QStringLiteral("0986479"));
    // The keys of the next code go where the focus is: the number field.
    QVERIFY(QApplication::focusWidget() == nummer || QApplication::focusWidget() == feld);

    WidgetEingabe::tippe(QApplication::focusWidget(), QStringLiteral("4711XX\n"));
    QTRY_COMPARE(artikelSuchen().size(), 2);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QCOMPARE(artikelSuchen().last().parameter.value(QStringLiteral("searchQuery")).toString(), QStringLiteral("4711XX"));
    QVERIFY(artikelNummern(dlg->getArtikelListe()).isEmpty());
    QCOMPARE(feld->text(), QStringLiteral("4711XX"));
    QCOMPARE(feld->selectedText(), QStringLiteral("4711XX"));
    QCOMPARE(m_settings->getSuchnummern(), QStringList{ "0986479" });

    QVERIFY(QApplication::focusWidget() == nummer || QApplication::focusWidget() == feld);
    WidgetEingabe::tippe(QApplication::focusWidget(), QStringLiteral("0 986 479\n"));
    QTRY_COMPARE(artikelSuchen().size(), 3);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QCOMPARE(artikelSuchen().last().parameter.value(QStringLiteral("searchQuery")).toString(),
             QStringLiteral("0 986 479"));
    QCOMPARE(m_settings->getSuchnummern(), (QStringList{ "0 986 479", "0986479" }));
    QCOMPARE(nummer->itemText(0), QStringLiteral("0 986 479"));
    QCOMPARE(feld->selectedText(), QStringLiteral("0 986 479"));
}

void TestDlgTecDocKatalog::sucheMitAllenEinspeisern()
{
    m_settings->setModus(0);
    auto dlg = fenster({ 44 });
    auto *nummer = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"));
    WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("0986\n"));
    QTRY_COMPARE(artikelSuchen().size(), 1);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QVERIFY(artikelNummern(dlg->getArtikelListe()).isEmpty());

    // The list's button repeats the number search once without restriction.
    auto *alle = kind<QPushButton>(dlg->getArtikelListe(), QStringLiteral("But_alle_einspeiser_suchen"));
    QVERIFY(alle->isVisible());
    WidgetEingabe::klicke(alle);
    QTRY_COMPARE(artikelSuchen().size(), 2);
    QVERIFY(!artikelSuchen().last().parameter.contains(QStringLiteral("dataSupplierIds")));
    QCOMPARE(artikelSuchen().last().parameter.value(QStringLiteral("searchQuery")).toString(), QStringLiteral("0986"));
    QCOMPARE(dlg->getArtikelListe()->getSuchArt(), int(DlgTecDocKatalog::ModusNummerAlleEinspeiser));
    QCOMPARE(artikelNummern(dlg->getArtikelListe()), QStringList({ "0 986 479 098", "0 986 478 546" }));
    // The next search is restricted again.
    m_server->clearRequests();
    WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("\n"));
    QTRY_COMPARE(artikelSuchen().size(), 1);
    QCOMPARE(intListe(artikelSuchen().first().parameter.value(QStringLiteral("dataSupplierIds"))), QList<int>{ 44 });
}

void TestDlgTecDocKatalog::oeNummer()
{
    auto dlg = fenster();
    auto *typ = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_suchtyp"));
    auto *exakt = kind<QCheckBox>(dlg.get(), QStringLiteral("Check_exaktsuche"));
    WidgetEingabe::klicke(exakt);
    QVERIFY(!exakt->isChecked());
    dlg->slotWantOENummer(QStringLiteral("4A0615301"));
    // The field and the type are set at once, the search starts with the
    // button's animation.
    QCOMPARE(typ->currentData().toInt(), 1);
    QCOMPARE(kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"))->currentText(),
             QStringLiteral("4A0615301"));
    QVERIFY(exakt->isChecked());
    QVERIFY(artikelSuchen().isEmpty());
    QTRY_COMPARE(artikelSuchen().size(), 1);
    QCOMPARE(artikelSuchen().first().parameter.value(QStringLiteral("searchType")).toInt(), 1);
    QCOMPARE(artikelSuchen().first().parameter.value(QStringLiteral("searchMatchType")).toString(),
             QStringLiteral("exact"));
    // Not stored: the setting still has the type and flag the user chose.
    QCOMPARE(m_settings->getSuchTyp(), 0);
    QVERIFY(!m_settings->isExaktSuche());
}

void TestDlgTecDocKatalog::einzelverkauf_data()
{
    QTest::addColumn<bool>("schliessen");
    QTest::addColumn<bool>("abgelehnt"); // the basket could not take the article
    QTest::newRow("schliesst") << true << false;
    QTest::newRow("bleibt offen") << false << false;
    // The basket says it could not take the article (a wait left): the
    // window stays with the article to sell it again, and records nothing.
    QTest::newRow("nicht genommen, bleibt offen") << true << true;
}

void TestDlgTecDocKatalog::einzelverkauf()
{
    QFETCH(bool, schliessen);
    QFETCH(bool, abgelehnt);
    m_settings->setCloseAfterWarenkorb(schliessen);
    auto dlg = fenster();
    dlg->slotWantFahrzeug(pkw(5003));
    waehleBaugruppe(dlg.get(), 3);
    QSignalSpy verkauf(dlg.get(), &DlgTecDocKatalog::wantVerkauf);
    connect(dlg.get(), &DlgTecDocKatalog::wantVerkauf, this, [abgelehnt](TecDocArtikelWrapper artikel) {
        artikel->setVerkaufAbgelehnt(abgelehnt);
    });
    WidTecDocArtikelInfo *eintrag = dlg->getArtikelListe()->getEintraege().at(0);
    // In the client the basket button of an entry sells at once.
    legeInWarenkorb(dlg.get(), 0);
    QCOMPARE(verkauf.count(), 1);
    QCOMPARE(verkauf.first().at(0).value<TecDocArtikelWrapper>()->getArtikelNummer(),
             eintrag->getArtikel()->getArtikelNummer());
    QCOMPARE(verkauf.first().at(1).value<TecDocFahrzeug>().getFahrzeugID(), pkw(5003));
    QCOMPARE(verkauf.first().at(2).toInt(), 0);
    QCOMPARE(dlg->isVisible(), !schliessen || abgelehnt);
    using Einspeiser = QList<QPair<int, int>>;
    const Einspeiser erwartet = abgelehnt ? Einspeiser() : Einspeiser{ qMakePair(3, eintrag->getArtikel()->getEinspeiserId()) };
    QCOMPARE(connector(dlg.get())->einspeiser, erwartet);
    QVERIFY(dlg->getWarenkorbZeilen().isEmpty());
}

void TestDlgTecDocKatalog::warenkorb()
{
    m_settings->setModus(0);
    auto dlg = fenster({ 10, 30, 44 });
    dlg->slotWantFahrzeug(pkw(5003));
    waehleBaugruppe(dlg.get(), 3);
    auto *gruppe = kind<QGroupBox>(dlg.get(), QStringLiteral("Group_warenkorb"));

    legeInWarenkorb(dlg.get(), 0);
    QVERIFY(gruppe->isVisible());
    QCOMPARE(gruppe->title(), QStringLiteral("Warenkorb (1 Artikel)"));
    QCOMPARE(connector(dlg.get())->einspeiser.size(), 1);

    // The same article again: one line, one more order unit, nothing recorded.
    legeInWarenkorb(dlg.get(), 0);
    QCOMPARE(dlg->getWarenkorbZeilen().size(), 1);
    QCOMPARE(dlg->getWarenkorbZeilen().first()->getArtikel()->getWarenkorbMenge().toDouble(), 2.0);
    QCOMPARE(connector(dlg.get())->einspeiser.size(), 1);

    legeInWarenkorb(dlg.get(), 1);
    legeInWarenkorb(dlg.get(), 2);
    QCOMPARE(gruppe->title(), QStringLiteral("Warenkorb (3 Artikel)"));
    QCOMPARE(connector(dlg.get())->einspeiser.size(), 3);

    // Many lines: the scroll area stops growing.
    for (int i = 3; i < dlg->getArtikelListe()->getEintraege().size(); ++i)
        legeInWarenkorb(dlg.get(), i);
    auto *scroll = kind<QScrollArea>(dlg.get(), QStringLiteral("Scroll_warenkorb"));
    QVERIFY(scroll->height() <= DlgTecDocKatalog::MaxWarenkorbHoehe);

    // Removing lines through their delete buttons; the last one hides the group.
    while (!dlg->getWarenkorbZeilen().isEmpty()) {
        const int vorher = dlg->getWarenkorbZeilen().size();
        WidgetEingabe::klicke(kind<QToolButton>(dlg->getWarenkorbZeilen().first(), QStringLiteral("But_loeschen")));
        QCOMPARE(dlg->getWarenkorbZeilen().size(), vorher - 1);
    }
    QVERIFY(gruppe->isHidden());
}

void TestDlgTecDocKatalog::warenkorbVerkaufen()
{
    auto dlg = fensterMitWarenkorb(3);
    auto *spin = dlg->getWarenkorbZeilen().at(1)->findChild<QSpinBox *>();
    spin->setValue(5);
    const QStringList nummern = artikelNummern(dlg->getArtikelListe()).mid(0, 3);

    QStringList empfangen;
    QList<double> mengen;
    bool offenBeimEmpfang = true;
    connect(dlg.get(), &DlgTecDocKatalog::wantVerkauf, this,
            [&](TecDocArtikelWrapper artikel, TecDocFahrzeug fahrzeug, int kundennummer) {
                empfangen << artikel->getArtikelNummer();
                mengen << artikel->getWarenkorbMenge().toDouble();
                offenBeimEmpfang &= dlg->isVisible();
                QCOMPARE(fahrzeug.getFahrzeugID(), pkw(5003));
                QCOMPARE(kundennummer, 0);
            });
    WidgetEingabe::klicke(kind<QPushButton>(dlg.get(), QStringLiteral("But_warenkorb_verkaufen")));
    QCOMPARE(empfangen, nummern);
    QCOMPARE(mengen.at(1), 5.0);
    // The window closed before the first article was handed on.
    QVERIFY(!offenBeimEmpfang);
    QVERIFY(dlg->getWarenkorbZeilen().isEmpty());
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("Group_warenkorb"))->isHidden());
}

void TestDlgTecDocKatalog::warenkorbOhneAbnehmer()
{
    auto dlg = fensterMitWarenkorb(2);
    m_lauf.benutzer->meldungen.clear();
    WidgetEingabe::klicke(kind<QPushButton>(dlg.get(), QStringLiteral("But_warenkorb_verkaufen")));
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->getWarenkorbZeilen().size(), 2);
    QCOMPARE(m_lauf.benutzer->meldungen.size(), 1);
    // The next opening shows the basket as it was.
    dlg->show();
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("Group_warenkorb"))->isVisible());
}

void TestDlgTecDocKatalog::warenkorbAbgelehnt()
{
    auto dlg = fensterMitWarenkorb(3);
    const QString abgelehnt = dlg->getWarenkorbZeilen().at(1)->getArtikel()->getArtikelNummer();
    int empfangen = 0;
    connect(dlg.get(), &DlgTecDocKatalog::wantVerkauf, this, [&](TecDocArtikelWrapper artikel) {
        ++empfangen;
        if (artikel->getArtikelNummer() == abgelehnt)
            artikel->setVerkaufAbgelehnt(true);
    });
    WidgetEingabe::klicke(kind<QPushButton>(dlg.get(), QStringLiteral("But_warenkorb_verkaufen")));
    QCOMPARE(empfangen, 3);
    QCOMPARE(dlg->getWarenkorbZeilen().size(), 1);
    QCOMPARE(dlg->getWarenkorbZeilen().first()->getArtikel()->getArtikelNummer(), abgelehnt);
    QCOMPARE(kind<QGroupBox>(dlg.get(), QStringLiteral("Group_warenkorb"))->title(),
             QStringLiteral("Warenkorb (1 Artikel)"));
}

void TestDlgTecDocKatalog::einstellungen()
{
    QSize groesse;
    {
        auto dlg = fenster();
        dlg->slotWantFahrzeug(pkw(5003));
        auto *typ = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_suchtyp"));
        typ->setFocus();
        // "Vergleichsnummer" by keyboard, which activates the entry.
        QTest::keyClick(typ, Qt::Key_Down);
        QTest::keyClick(typ, Qt::Key_Down);
        QTest::keyClick(typ, Qt::Key_Down);
        QCOMPARE(typ->currentData().toInt(), 3);
        WidgetEingabe::klicke(kind<QCheckBox>(dlg.get(), QStringLiteral("Check_exaktsuche")));
        WidgetEingabe::klicke(kind<QCheckBox>(dlg.get(), QStringLiteral("Check_suche_auf_fahrzeug_begrenzen")));
        dlg->resize(dlg->width() + 40, 700);
        groesse = dlg->size();
        WidgetEingabe::klicke(kind<QPushButton>(dlg.get(), QStringLiteral("But_schliessen")));
        QVERIFY(!dlg->isVisible());
    }
    // What the store holds, read afresh.
    const QJsonObject gespeichert = m_lauf.katalog.store->getJson(TecDocSettings::getSettingsKey()).object();
    QCOMPARE(gespeichert.value(QStringLiteral("suchtyp")).toInt(), 3);
    QCOMPARE(gespeichert.value(QStringLiteral("exaktsuche")).toBool(true), false);
    QCOMPARE(gespeichert.value(QStringLiteral("suchemitfahrzeug")).toBool(false), true);
    QCOMPARE(gespeichert.value(QStringLiteral("sprache")).toString(), QStringLiteral("deu"));

    m_settings->setJson(QJsonDocument(gespeichert));
    auto dlg = fenster();
    QCOMPARE(kind<QComboBox>(dlg.get(), QStringLiteral("Combo_suchtyp"))->currentData().toInt(), 3);
    QVERIFY(!kind<QCheckBox>(dlg.get(), QStringLiteral("Check_exaktsuche"))->isChecked());
    QVERIFY(kind<QCheckBox>(dlg.get(), QStringLiteral("Check_suche_auf_fahrzeug_begrenzen"))->isChecked());
    QCOMPARE(dlg->size(), groesse);
    // The recent vehicle is in the menu of the new window.
    QVERIFY(kind<QToolButton>(dlg.get(), QStringLiteral("But_fahrzeug_auswahl"))->menu());

    // A stored type the combo does not offer selects nothing.
    m_settings->setSuche(-1, true);
    auto *c = new Connector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_lauf.katalog.store);
    DlgTecDocKatalog ohne(c);
    QCOMPARE(kind<QComboBox>(&ohne, QStringLiteral("Combo_suchtyp"))->currentIndex(), -1);
}

void TestDlgTecDocKatalog::fehlerEinmalProSchritt()
{
    auto dlg = fenster();
    m_lauf.benutzer->meldungen.clear();
    m_server->setAntwort(QStringLiteral("getVehiclesByKeyNumberPlates"), TestTecDocServer::fehler(500, "kaputt"));
    m_server->setAntwort(QStringLiteral("getLinkageTargets"), TestTecDocServer::fehler(500, "kaputt"));
    TecDocFahrzeugCache::instance()->clear();

    // Key number and engine code: failing requests in one step. The error
    // is reported once; then the search of the customer's vehicle says that
    // it failed, never that TecDoc does not know the vehicle, and no manual
    // choice follows on a search that brought no answer.
    PelmoraConfigFahrzeugSuche preset(QStringLiteral("Golf"), QStringLiteral("B-X 1"));
    preset.setFahrzeugCode(QStringLiteral("0603427"));
    preset.setMotorCode(QStringLiteral("AXR"));
    dlg->loadKundenFahrzeug(preset);
    const QString fehler = QStringLiteral("Die Kommunikation mit dem TecDoc-Server hat einen Fehler gemeldet: ");
    QCOMPARE(m_lauf.benutzer->meldungen.size(), 2);
    QCOMPARE(m_lauf.benutzer->meldungen.filter(fehler).size(), 1);
    QVERIFY2(m_lauf.benutzer->meldungen.at(0).startsWith(fehler), qPrintable(m_lauf.benutzer->meldungen.at(0)));
    QVERIFY(m_lauf.benutzer->meldungen.at(0).contains(QStringLiteral("kaputt")));
    QCOMPARE(m_lauf.benutzer->meldungen.at(1),
             QStringLiteral("Die Suche nach dem Fahrzeug ist fehlgeschlagen. ")
                 + m_lauf.benutzer->meldungen.at(0).mid(fehler.size()));
    QVERIFY(!dlg->getFahrzeug().isValid());

    // The same code after a click on "Suchen" is reported again; markup in
    // the service's text stays text.
    m_server->setBeantworter(QStringLiteral("getArticles"), [](const QJsonObject &) {
        return TestTecDocServer::fehler(500, QStringLiteral("<b>kaputt</b>"));
    });
    m_lauf.benutzer->meldungen.clear();
    WidgetEingabe::tippe(kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"))->lineEdit(),
                         QStringLiteral("0986\n"));
    QTRY_COMPARE(m_lauf.benutzer->meldungen.size(), 1);
    QVERIFY(m_lauf.benutzer->meldungen.first().contains(QStringLiteral("(<b>kaputt</b>)")));
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("Wid_rechts"))->isEnabled());
}

// A group search the service does not answer in time: the message names
// the server and the time it was given, not only that something failed.
void TestDlgTecDocKatalog::gruppensucheOhneAntwort()
{
    auto dlg = fenster();
    dlg->slotWantFahrzeug(pkw(5003));
    m_lauf.benutzer->meldungen.clear();
    m_server->verbinden(m_lauf.katalog.store, 0.3);
    const auto vorher = m_server->getBeantworter(QStringLiteral("getArticles"));
    m_server->setBeantworter(QStringLiteral("getArticles"), [vorher](const QJsonObject &p) {
        if (p.contains(QStringLiteral("assemblyGroupNodeIds")))
            return TestHttpServer::Reply::silent();
        return vorher(p);
    });
    waehleBaugruppe(dlg.get(), 3);
    QTRY_COMPARE(m_lauf.benutzer->meldungen.size(), 1);
    m_server->verbinden(m_lauf.katalog.store);
    m_server->setBeantworter(QStringLiteral("getArticles"), vorher);
    QCOMPARE(m_lauf.benutzer->meldungen.first(),
             QStringLiteral("Die Kommunikation mit dem TecDoc-Server hat einen Fehler gemeldet: Fehler beim Zugriff "
                            "auf den TecDoc-Server. Keine Antwort von TecDoc-Server %1 innerhalb von 0,3 s. "
                            "Bitte versuchen Sie es später erneut.")
                 .arg(m_server->getServer()));
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
}

// The user stops waiting for a number search: the list says that the search
// was stopped, never that no article matches; the same search answered
// shows the articles.
void TestDlgTecDocKatalog::nummernSucheNichtMehrGewartet()
{
    auto dlg = fenster();
    dlg->slotWantFahrzeug(pkw(5003));
    auto *nummer = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"));
    const auto vorher = m_server->getBeantworter(QStringLiteral("getArticles"));
    m_server->setBeantworter(QStringLiteral("getArticles"), [vorher](const QJsonObject &p) {
        if (p.contains(QStringLiteral("searchQuery")))
            return TestHttpServer::Reply::silent();
        return vorher(p);
    });
    m_server->clearRequests();
    {
        // The user clicks "Nicht mehr warten" once the service has the search.
        QStringList gewartet;
        QTimer nutzer;
        nutzer.setInterval(10);
        connect(&nutzer, &QTimer::timeout, [&]() {
            TzWarten *warten = TzWarten::getInnerste();
            if (warten && !warten->isAbgebrochen() && !artikelSuchen().isEmpty()) {
                gewartet << warten->getGegenstelle();
                warten->abbrechen();
            }
        });
        nutzer.start();
        WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("0 986 479\n"));
        QTRY_COMPARE(artikelSuchen().size(), 1);
        QTRY_COMPARE(dlg->getBusyZaehler(), 0);
        QCOMPARE(gewartet, QStringList{ QStringLiteral("TecDoc-Server %1").arg(m_server->getServer()) });
    }
    m_server->setBeantworter(QStringLiteral("getArticles"), vorher);
    const QString hinweis = kind<QLabel>(dlg->getArtikelListe(), QStringLiteral("Lblv_hinweis"))->text();
    QCOMPARE(hinweis, QStringLiteral("Die Suche wurde abgebrochen. Nicht mehr auf die Antwort von TecDoc-Server %1 "
                                     "gewartet.")
                          .arg(m_server->getServer()));
    QVERIFY(artikelNummern(dlg->getArtikelListe()).isEmpty());

    WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("\n"));
    QTRY_COMPARE(artikelSuchen().size(), 2);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QTRY_VERIFY(!artikelNummern(dlg->getArtikelListe()).isEmpty());
}

// A group search whose first wait (the group tree the presets are resolved
// over) the user leaves with "Nicht mehr warten" ends there: its articles are
// not asked for after it, no second wait follows, and the list says the
// search was stopped; the service going on fills nothing.
void TestDlgTecDocKatalog::gruppensucheNichtMehrGewartet()
{
    auto dlg = fenster();
    dlg->slotWantFahrzeug(pkw(5003));
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    const auto vorher = m_server->getBeantworter(QStringLiteral("getArticles"));
    // The tree of the vehicle type, without a vehicle.
    const auto istTypBaum = [](const QJsonObject &p) {
        return p.contains(QStringLiteral("assemblyGroupFacetOptions"))
               && !p.contains(QStringLiteral("linkageTargetId"));
    };
    m_server->setBeantworter(QStringLiteral("getArticles"), [vorher, istTypBaum](const QJsonObject &p) {
        if (istTypBaum(p))
            return TestHttpServer::Reply::silent();
        return vorher(p);
    });
    m_server->clearRequests();
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    int fenster = 0;
    QStringList gewartet;
    std::function<void(TzWarteDialog *)> nutzer = [&](TzWarteDialog *warte) {
        ++fenster;
        gewartet << TzWarten::getInnerste()->getGegenstelle();
        QTRY_VERIFY(!m_server->aufrufe(QStringLiteral("getArticles")).isEmpty());
        QTest::mouseClick(warte->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")), Qt::LeftButton);
        // A second wait would be the articles asked after all: it is left too.
        WidgetEingabe::imNaechstenDialog<TzWarteDialog>(dlg.get(), nutzer, nullptr, 50);
    };
    WidgetEingabe::imNaechstenDialog<TzWarteDialog>(dlg.get(), nutzer);
    waehleBaugruppe(dlg.get(), 3);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    m_server->setBeantworter(QStringLiteral("getArticles"), vorher);

    QCOMPARE(fenster, 1);
    QCOMPARE(gewartet, QStringList{ QStringLiteral("TecDoc-Server %1").arg(m_server->getServer()) });
    QVERIFY(artikelSuchen().isEmpty());
    const QList<TestTecDocServer::Aufruf> baeume = m_server->aufrufe(QStringLiteral("getArticles"));
    QCOMPARE(baeume.size(), 1);
    QVERIFY(istTypBaum(baeume.first().parameter));
    const QString hinweis = kind<QLabel>(dlg->getArtikelListe(), QStringLiteral("Lblv_hinweis"))->text();
    QCOMPARE(hinweis, QStringLiteral("Die Suche wurde abgebrochen. Nicht mehr auf die Antwort von TecDoc-Server %1 "
                                     "gewartet.")
                          .arg(m_server->getServer()));
    QVERIFY(artikelNummern(dlg->getArtikelListe()).isEmpty());
}

void TestDlgTecDocKatalog::sucheOhneAntwortErneut_data()
{
    QTest::addColumn<QString>("suche"); // "gruppe" 3 (Bremsscheibe), or "nummer" 0986
    QTest::addColumn<QString>("weg");   // how the user asks again

    QTest::newRow("group, Erneut laden") << "gruppe" << "erneut";
    QTest::newRow("group, a click on it") << "gruppe" << "klick";
    QTest::newRow("group, a double click on it") << "gruppe" << "doppelklick";
    QTest::newRow("group, its favourite") << "gruppe" << "favorit";
    QTest::newRow("number, Erneut laden") << "nummer" << "erneut";
}

// The service is frozen while the articles of a group or a number are
// searched, and the user leaves the wait. The list says that the search was
// stopped, with "Erneut laden" in reach; once the service answers again, the
// user gets the articles: with that button, or by choosing the group still
// chosen once more (a click, a double click, its favourite), which changes
// no selection. Before, the list stayed empty until another group was chosen
// and then this one again.
void TestDlgTecDocKatalog::sucheOhneAntwortErneut()
{
    QFETCH(QString, suche);
    QFETCH(QString, weg);
    auto dlg = fenster();
    dlg->slotWantFahrzeug(pkw(5003));
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    // The favourites around the brake disc: the pads chosen before it.
    waehleBaugruppe(dlg.get(), 4);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    auto *nummer = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"));
    m_server->clearRequests();
    {
        Frost frost(*m_server, { QStringLiteral("getArticles") }, [](const QString &, const QJsonObject &p) {
            return !p.contains(QStringLiteral("assemblyGroupFacetOptions"));
        });
        if (suche == QLatin1String("gruppe"))
            waehleBaugruppe(dlg.get(), 3);
        else
            WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("0986\n"));
        QTRY_COMPARE(frost.verlassen, 1);
        QTRY_COMPARE(dlg->getBusyZaehler(), 0);
        QCOMPARE(frost.gehalten, 1);
    }
    QCOMPARE(artikelSuchen().size(), 1);
    WidTecDocArtikelListe *liste = dlg->getArtikelListe();
    QCOMPARE(kind<QLabel>(liste, QStringLiteral("Lblv_hinweis"))->text(),
             QStringLiteral("Die Suche wurde abgebrochen. Nicht mehr auf die Antwort von TecDoc-Server %1 gewartet.")
                 .arg(m_server->getServer()));
    QVERIFY(artikelNummern(liste).isEmpty());
    auto *laden = liste->findChild<QAbstractButton *>(QStringLiteral("But_erneut_laden"));
    if (weg == QLatin1String("erneut")) {
        QVERIFY(laden && laden->isVisible() && laden->isEnabledTo(dlg.get()));
        QCOMPARE(laden->text(), QStringLiteral("Erneut laden"));
        dlg->resize(1366, 768);
        WidgetEingabe::bild(dlg.get(), QStringLiteral("dlgtecdockatalog-suche-abgebrochen-") + suche);
    }

    // The service answers again.
    auto *baum = kind<TzTreeView>(dlg.get(), QStringLiteral("Tree_baugruppen"));
    const QRect zeile = baum->visualRect(baum->currentIndex());
    if (weg == QLatin1String("erneut")) {
        // The field holds another number by now: the list's search is the one repeated.
        nummer->setEditText(QStringLiteral("W 712"));
        QTest::mouseClick(laden, Qt::LeftButton);
    } else if (weg == QLatin1String("klick")) {
        QVERIFY(zeile.isValid());
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, Qt::NoModifier, zeile.center());
    } else if (weg == QLatin1String("doppelklick")) {
        QVERIFY(zeile.isValid());
        // As the mouse gives it: a click, and the second press as a double click.
        QTest::mousePress(baum->viewport(), Qt::LeftButton, Qt::NoModifier, zeile.center());
        QTest::mouseRelease(baum->viewport(), Qt::LeftButton, Qt::NoModifier, zeile.center());
        QTest::mouseDClick(baum->viewport(), Qt::LeftButton, Qt::NoModifier, zeile.center());
        QTest::mouseRelease(baum->viewport(), Qt::LeftButton, Qt::NoModifier, zeile.center());
    } else {
        QPushButton *favorit = nullptr;
        const auto *favoriten = kind<QGroupBox>(dlg.get(), QStringLiteral("Group_favoriten"));
        for (QPushButton *b : favoriten->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("Bremsscheibe"))
                favorit = b;
        }
        QVERIFY(favorit && favorit->isVisible() && favorit->isChecked());
        WidgetEingabe::klicke(favorit);
    }
    QTRY_COMPARE(artikelSuchen().size(), 2);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    const QJsonObject wieder = artikelSuchen().last().parameter;
    if (suche == QLatin1String("gruppe"))
        QCOMPARE(wieder.value(QStringLiteral("assemblyGroupNodeIds")).toInt(), 3);
    else
        QCOMPARE(wieder.value(QStringLiteral("searchQuery")).toString(), QStringLiteral("0986"));
    QTRY_VERIFY(!artikelNummern(dlg->getArtikelListe()).isEmpty());
    QVERIFY(!kind<QLabel>(dlg->getArtikelListe(), QStringLiteral("Lblv_hinweis"))->isVisible());
    // Once more is no third search.
    if (weg == QLatin1String("klick"))
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, Qt::NoModifier, zeile.center());
    QCOMPARE(artikelSuchen().size(), 2);
}

void TestDlgTecDocKatalog::baumNichtGewartet_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<int>("waits"); // the requests the frozen service holds, each wait left

    // The catalogue opens while the service is frozen: its data version,
    // then the groups of its suppliers.
    QTest::newRow("catalogue opened") << "oeffnen" << 2;
    // A vehicle chosen: its groups.
    QTest::newRow("groups of a vehicle") << "fahrzeug" << 1;
}

// The service is frozen while the assembly groups are to be loaded, and the
// user leaves each wait. The tree is no empty list of groups and the article
// list does not ask him to choose one: both say that the groups were not
// loaded and why, the tree with "Erneut laden" in reach. Once the service
// answers again, "Erneut laden" fills the tree.
void TestDlgTecDocKatalog::baumNichtGewartet()
{
    QFETCH(QString, weg);
    QFETCH(int, waits);

    Frost frost(*m_server, { QStringLiteral("getVersion"), QStringLiteral("getArticles") },
                [](const QString &operation, const QJsonObject &p) {
                    return operation == QLatin1String("getVersion")
                           || p.contains(QStringLiteral("assemblyGroupFacetOptions"));
                });
    frost.gefroren = weg == QLatin1String("oeffnen");
    auto dlg = fenster();
    if (weg == QLatin1String("fahrzeug")) {
        frost.gefroren = true;
        dlg->slotWantFahrzeug(pkw(5003));
    }
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    frost.gefroren = false;
    QCOMPARE(frost.gehalten, waits);
    QCOMPARE(frost.verlassen, waits);

    auto *baum = kind<WidTecDocBaugruppen>(dlg.get(), QStringLiteral("Baugruppen"));
    const QString text = QStringLiteral("Die Baugruppen wurden nicht geladen. Nicht mehr auf die Antwort von "
                                        "TecDoc-Server %1 gewartet.")
                             .arg(m_server->getServer());
    QVERIFY(!baum->hasBaugruppen());
    auto *zeile = kind<QLabel>(baum, QStringLiteral("Lblv_nicht_geladen"));
    QVERIFY(zeile && zeile->isVisible());
    QCOMPARE(zeile->text(), text);
    auto *laden = kind<QToolButton>(baum, QStringLiteral("But_baugruppen_laden"));
    QVERIFY(laden && laden->isVisible() && laden->isEnabled() && laden->isEnabledTo(dlg.get()));
    // The data version left says so beside its caption, never a blank.
    auto *version = kind<QLabel>(dlg.get(), QStringLiteral("Lblv_dataversion"));
    QCOMPARE(version->text(), weg == QLatin1String("oeffnen")
                                  ? QStringLiteral("nicht geladen, nicht mehr auf die Antwort gewartet")
                                  : QStringLiteral("0724"));
    if (weg == QLatin1String("fahrzeug")) {
        QCOMPARE(m_lauf.benutzer->meldungen, QStringList{ text });
        QCOMPARE(kind<QLabel>(dlg->getArtikelListe(), QStringLiteral("Lblv_hinweis"))->text(), text);
    }
    dlg->resize(1366, 768);
    WidgetEingabe::bild(dlg.get(), QStringLiteral("dlgtecdockatalog-baugruppen-nicht-geladen-") + weg);

    // The service answers again; the user loads the groups once more.
    QTest::mouseClick(laden, Qt::LeftButton);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QVERIFY(!zeile->isVisible());
    QVERIFY(baum->hasBaugruppen());
    QCOMPARE(baum->getBaugruppe(3).getName(), QStringLiteral("Bremsscheibe"));
    QCOMPARE(kind<QLabel>(dlg.get(), QStringLiteral("Lblv_dataversion"))->text(), QStringLiteral("0724"));
    if (weg == QLatin1String("fahrzeug")) {
        QCOMPARE(dlg->getFahrzeug().getFahrzeugID(), pkw(5003));
        QCOMPARE(kind<QLabel>(dlg->getArtikelListe(), QStringLiteral("Lblv_hinweis"))->text(),
                 QStringLiteral("Es ist noch keine Baugruppe ausgewählt."));
    }
}

// "Neues Fahrzeug suchen" while the service is frozen: the finder's makers
// are one wait, which the user leaves once; the code question the finder
// asks next he cancels, and no second wait follows. The finder says that
// its makers were not loaded, and why; once the service answers again,
// "Erneut laden" fills its list.
void TestDlgTecDocKatalog::neuesFahrzeugEinWarten()
{
    auto dlg = fenster();
    // A finder of an earlier test would have its makers already.
    delete DlgTecDocFahrzeugAuswahl::getInstance(dlg->getConnector());
    PelmoraConfigFahrzeugSuche golf(QStringLiteral("Golf"), QStringLiteral("B-AB 123"));
    golf.setTecDocFahrzeugID(pkw(5001));
    dlg->setKundenFahrzeuge(0, { golf });

    Frost frost(*m_server, { QStringLiteral("getLinkageTargets") }, [](const QString &, const QJsonObject &p) {
        return p.contains(QStringLiteral("includeVehicleModelSeriesFacets"));
    });
    WidgetEingabe::imNaechstenDialog<DlgTecDocFahrzeugSuchenAuswahl>(dlg.get(), [](DlgTecDocFahrzeugSuchenAuswahl *auswahl) {
        QTest::mouseClick(kind<QPushButton>(auswahl, QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    FahrzeugTestHilfe::Benutzer &benutzer = *m_lauf.benutzer;
    benutzer.brichEingabeAb();
    QString hinweis;
    bool knopf = false;
    int vorDemLaden = -1;
    int nachDemLaden = -1;
    benutzer.beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [&](QDialog *finder) {
        hinweis = kind<QLabel>(finder, QStringLiteral("Lblv_code_hinweis"))->text();
        auto *laden = kind<QToolButton>(finder, QStringLiteral("But_hersteller_laden"));
        knopf = laden && laden->isVisible();
        auto *liste = kind<TzTable>(finder, QStringLiteral("Tab_hersteller_modelle"));
        vorDemLaden = liste->rowCount();
        WidgetEingabe::bild(finder, QStringLiteral("fahrzeugauswahl-hersteller-nicht-geladen"));
        frost.gefroren = false;
        if (knopf)
            QTest::mouseClick(laden, Qt::LeftButton);
        nachDemLaden = liste->rowCount();
        QTest::mouseClick(kind<QPushButton>(finder, QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    QTest::mouseClick(kind<QToolButton>(dlg.get(), QStringLiteral("But_fahrzeug_auswahl")), Qt::LeftButton);

    QCOMPARE(frost.gehalten, 1);
    QCOMPARE(frost.verlassen, 1);
    const QString text = QStringLiteral("Die Fahrzeughersteller und -modelle wurden nicht vollständig geladen. Nicht "
                                        "mehr auf die Antwort von TecDoc-Server %1 gewartet.")
                             .arg(m_server->getServer());
    QCOMPARE(benutzer.meldungen, QStringList{ text });
    QCOMPARE(benutzer.gezeigt, (QStringList{ "TzInputDialog", "DlgTecDocFahrzeugAuswahl" }));
    QCOMPARE(hinweis, text);
    QVERIFY(knopf);
    QCOMPARE(vorDemLaden, 0);
    QVERIFY(nachDemLaden > 0);
    QVERIFY(!dlg->getFahrzeug().isValid());
}

void TestDlgTecDocKatalog::verlassenerFinderBehaeltFahrzeug_data()
{
    QTest::addColumn<bool>("gefroren"); // the service holds the makers, and the clerk leaves the wait
    QTest::addColumn<bool>("eingabe");  // Return pressed in the finder before it is cancelled

    QTest::newRow("frozen, Return in the empty finder, then Abbrechen") << true << true;
    QTest::newRow("frozen, Abbrechen") << true << false;
    QTest::newRow("Abbrechen") << false << false;
}

// A vehicle is chosen; the clerk looks for another, with the service frozen
// (he leaves the wait) or answering: Return in the empty finder is told that
// a vehicle must be chosen, and the finder cancelled keeps the vehicle chosen
// before.
void TestDlgTecDocKatalog::verlassenerFinderBehaeltFahrzeug()
{
    QFETCH(bool, gefroren);
    QFETCH(bool, eingabe);

    auto dlg = fenster();
    // A finder of an earlier test would have its makers already.
    delete DlgTecDocFahrzeugAuswahl::getInstance(dlg->getConnector());
    dlg->slotWantFahrzeug(pkw(5003));
    QCOMPARE(dlg->getFahrzeug().getFahrzeugID(), pkw(5003));

    Frost frost(*m_server, { QStringLiteral("getLinkageTargets") }, [](const QString &, const QJsonObject &p) {
        return p.contains(QStringLiteral("includeVehicleModelSeriesFacets"));
    });
    frost.gefroren = gefroren;
    FahrzeugTestHilfe::Benutzer &benutzer = *m_lauf.benutzer;
    benutzer.brichEingabeAb();
    int zeilen = -1;
    benutzer.beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [&](QDialog *finder) {
        zeilen = kind<TzTable>(finder, QStringLiteral("Tab_hersteller_modelle"))->rowCount();
        if (eingabe) {
            QWidget *hier = QApplication::focusWidget() ? QApplication::focusWidget() : finder;
            QTest::keyClick(hier, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : finder, Qt::Key_Return);
        }
        QTest::mouseClick(kind<QPushButton>(finder, QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    QTest::mouseClick(kind<QToolButton>(dlg.get(), QStringLiteral("But_fahrzeug_auswahl")), Qt::LeftButton);

    QCOMPARE(frost.verlassen, gefroren ? 1 : 0);
    QCOMPARE(zeilen == 0, gefroren);
    QVERIFY(benutzer.gezeigt.contains(QStringLiteral("DlgTecDocFahrzeugAuswahl")));
    QCOMPARE(benutzer.meldungen.contains(QStringLiteral("Es muss ein Fahrzeug ausgewählt werden.")), eingabe);
    QCOMPARE(dlg->getFahrzeug().getFahrzeugID(), pkw(5003));
    QVERIFY(kind<QWidget>(dlg.get(), QStringLiteral("WidFahrzeugInfo"))->isVisibleTo(dlg.get()));
}

void TestDlgTecDocKatalog::wartenNennenIhrAnliegen_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("operation");  // whose request the frozen service holds
    QTest::addColumn<QString>("schluessel"); // the parameter that marks it
    QTest::addColumn<QString>("anliegen");   // what the window of its wait says first

    QTest::newRow("number search") << "nummer" << "getArticles" << "searchQuery"
                                   << "Artikel zur Nummer „0 986 479“ werden gesucht...";
    QTest::newRow("group search") << "gruppe" << "getArticles" << "assemblyGroupNodeIds"
                                  << "Artikel der Baugruppe „Bremsscheibe“ werden gesucht...";
    QTest::newRow("vehicle chosen") << "fahrzeug" << "getLinkageTargets" << "linkageTargetIds"
                                    << "Das gewählte Fahrzeug wird geladen...";
    QTest::newRow("groups of the vehicle") << "fahrzeug" << "getArticles" << "assemblyGroupFacetOptions"
                                           << "Relevante Baugruppen werden geladen...";
    QTest::newRow("vehicle by code") << "code" << "getLinkageTargets" << "engineIds"
                                     << "Code AGR wird gesucht...";
}

// The service holds one request of a catalogue road: the window of its wait
// says first what it waits for, and stands beside the busy indicator's
// popup where one names the step, not over it. The user leaves the wait.
void TestDlgTecDocKatalog::wartenNennenIhrAnliegen()
{
    QFETCH(QString, weg);
    QFETCH(QString, operation);
    QFETCH(QString, schluessel);
    QFETCH(QString, anliegen);

    auto dlg = fenster();
    if (weg == QLatin1String("gruppe"))
        dlg->slotWantFahrzeug(pkw(5003));
    Frost frost(*m_server, { operation },
                [schluessel](const QString &, const QJsonObject &p) { return p.contains(schluessel); });
    if (weg == QLatin1String("nummer")) {
        WidgetEingabe::tippe(kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"))->lineEdit(),
                             QStringLiteral("0 986 479\n"));
    } else if (weg == QLatin1String("gruppe")) {
        waehleBaugruppe(dlg.get(), 3);
    } else if (weg == QLatin1String("fahrzeug")) {
        dlg->slotWantFahrzeug(pkw(5003));
    } else {
        m_lauf.benutzer->gibCodeEin(QStringLiteral("AGR"));
        m_lauf.benutzer->beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"),
                                    [](QDialog *finder) { finder->reject(); });
        QTest::mouseClick(kind<QToolButton>(dlg.get(), QStringLiteral("But_fahrzeug_auswahl")), Qt::LeftButton);
    }
    // The number's search starts as the animated click of "Suchen" ends.
    QTRY_VERIFY(frost.gehalten > 0);
    QTRY_COMPARE(frost.verlassen, frost.gehalten);
    QTRY_COMPARE(dlg->getBusyZaehler(), 0);
    QCOMPARE(frost.gesehen, QStringList{ anliegen });
    QVERIFY2(frost.ueberdeckt.isEmpty(), qPrintable(frost.ueberdeckt.join('\n')));
}

// "Neues Fahrzeug suchen" by engine code while the service holds the
// vehicles of the engine: one Escape to the wait window ends the wait and
// nothing else. The user reads that the search was stopped; the finder
// opens with the code to be searched again, the question is not put again
// by itself, and the catalogue stays open behind it.
void TestDlgTecDocKatalog::escapeImCodeWegSchliesstNurDasWarten()
{
    auto dlg = fenster();
    const auto vorher = m_server->getBeantworter(QStringLiteral("getLinkageTargets"));
    m_server->setBeantworter(QStringLiteral("getLinkageTargets"), [vorher](const QJsonObject &p) {
        if (p.contains(QStringLiteral("engineIds")))
            return TestHttpServer::Reply::silent();
        return vorher(p);
    });
    const auto gehalten = [this]() {
        int anzahl = 0;
        for (const TestTecDocServer::Aufruf &aufruf : m_server->aufrufe(QStringLiteral("getLinkageTargets")))
            anzahl += aufruf.parameter.contains(QStringLiteral("engineIds")) ? 1 : 0;
        return anzahl;
    };
    m_server->clearRequests();
    FahrzeugTestHilfe::Benutzer &benutzer = *m_lauf.benutzer;
    benutzer.gibCodeEin(QStringLiteral("AGR"));
    bool katalogOffen = false;
    QString codeImFinder;
    QStringList meldungenVorDemFinder;
    benutzer.beantworte(QStringLiteral("DlgTecDocFahrzeugAuswahl"), [&](QDialog *finder) {
        katalogOffen = dlg->isVisible();
        meldungenVorDemFinder = benutzer.meldungen;
        codeImFinder = kind<QPushButton>(finder, QStringLiteral("But_code"))->text();
        QTest::mouseClick(kind<QPushButton>(finder, QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    int escapes = 0;
    QTimer nutzer;
    nutzer.setInterval(5);
    connect(&nutzer, &QTimer::timeout, [&]() {
        auto *warte = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
        if (warte && warte->isVisible() && escapes == 0 && gehalten() > 0) {
            ++escapes;
            QTest::keyClick(warte, Qt::Key_Escape);
        }
    });
    nutzer.start();
    QTest::mouseClick(kind<QToolButton>(dlg.get(), QStringLiteral("But_fahrzeug_auswahl")), Qt::LeftButton);
    nutzer.stop();
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    m_server->setBeantworter(QStringLiteral("getLinkageTargets"), vorher);

    QCOMPARE(escapes, 1);
    QCOMPARE(gehalten(), 1);
    const QString abgebrochen = QStringLiteral("Die Suche nach dem Code AGR wurde abgebrochen. Nicht mehr auf die "
                                               "Antwort von TecDoc-Server %1 gewartet.")
                                    .arg(m_server->getServer());
    QCOMPARE(meldungenVorDemFinder, QStringList{ abgebrochen });
    QCOMPARE(benutzer.meldungen, QStringList{ abgebrochen });
    // The code was asked once; the finder showed it, the catalogue behind.
    QCOMPARE(benutzer.gezeigt, (QStringList{ "TzInputDialog", "DlgTecDocFahrzeugAuswahl" }));
    QCOMPARE(codeImFinder, QStringLiteral("Code: AGR"));
    QVERIFY(katalogOffen);
    QVERIFY(dlg->isVisible());
    QVERIFY(!dlg->getFahrzeug().isValid());
}

void TestDlgTecDocKatalog::schliessenBeendetBusy()
{
    auto dlg = fenster();
    dlg->slotWantFahrzeug(pkw(5003));
    // Escape while the group search waits for the service.
    bool geschlossen = false;
    int busyWaehrend = -1;
    const auto vorher = m_server->getBeantworter(QStringLiteral("getArticles"));
    m_server->setBeantworter(QStringLiteral("getArticles"), [&, vorher](const QJsonObject &p) {
        if (!geschlossen && p.contains(QStringLiteral("assemblyGroupNodeIds"))) {
            geschlossen = true;
            QTimer::singleShot(0, dlg.get(), [&]() {
                busyWaehrend = dlg->getBusyZaehler();
                QTest::keyClick(dlg.get(), Qt::Key_Escape);
            });
        }
        return vorher(p);
    });
    waehleBaugruppe(dlg.get(), 3);
    QVERIFY(geschlossen);
    QCOMPARE(busyWaehrend, 1);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->getBusyZaehler(), 0);
    QVERIFY(!QApplication::overrideCursor());
    // The list of the search was still filled.
    QCOMPARE(artikelNummern(dlg->getArtikelListe()).size(), 3);
}

void TestDlgTecDocKatalog::sucheInDerSuche()
{
    auto dlg = fenster();
    dlg->slotWantFahrzeug(pkw(5003));
    // While the group search waits for the service, the user starts a
    // number search: it retires the group search's list, which must stay
    // until that search has returned.
    bool gestartet = false;
    WidTecDocArtikelListe *aeussere = nullptr;
    const auto vorher = m_server->getBeantworter(QStringLiteral("getArticles"));
    m_server->setBeantworter(QStringLiteral("getArticles"), [&, vorher](const QJsonObject &p) {
        if (!gestartet && p.contains(QStringLiteral("assemblyGroupNodeIds"))) {
            gestartet = true;
            QTimer::singleShot(0, dlg.get(), [&]() {
                aeussere = dlg->getArtikelListe();
                auto *nummer = kind<QComboBox>(dlg.get(), QStringLiteral("Combo_artikelnummer"));
                nummer->lineEdit()->setText(QStringLiteral("0986"));
                kind<QPushButton>(dlg.get(), QStringLiteral("But_suchen"))->click();
            });
        }
        return vorher(p);
    });
    waehleBaugruppe(dlg.get(), 3);
    QVERIFY(gestartet);
    QVERIFY(aeussere);
    QPointer<WidTecDocArtikelListe> alt(aeussere);
    // The number search's list is on display with its articles.
    QVERIFY(dlg->getArtikelListe() != aeussere);
    QCOMPARE(dlg->getArtikelListe()->getSuchArt(), int(DlgTecDocKatalog::ModusNummer));
    QCOMPARE(artikelNummern(dlg->getArtikelListe()).size(), 2);
    // The retired list was stopped, and goes once control is back.
    QVERIFY(!alt || alt->isAbgebrochen());
    QTRY_VERIFY(!alt);
    QCOMPARE(dlg->getArtikelListenAnzahl(), 1);
    QCOMPARE(dlg->getBusyZaehler(), 0);
}

void TestDlgTecDocKatalog::bildschirmfoto()
{
    m_settings->setModus(0);
    auto dlg = fenster({ 10, 30, 44 });
    dlg->resize(1200, 800);
    dlg->slotWantFahrzeug(pkw(5003));
    waehleBaugruppe(dlg.get(), 4);
    waehleBaugruppe(dlg.get(), 3);
    legeInWarenkorb(dlg.get(), 0);
    legeInWarenkorb(dlg.get(), 2);
    WidgetEingabe::bild(dlg.get(), QStringLiteral("dlgtecdockatalog"));
    QVERIFY(!dlg->grab().isNull());
}

QTEST_MAIN(TestDlgTecDocKatalog)
#include "tst_dlgtecdockatalog.moc"
