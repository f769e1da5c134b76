#include "tecdoc/widgets/widtecdocartikelinfo.h"

#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/dlgtecdocartikelliste.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugdaten.h"
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "tecdoc/widgets/widtecdocfahrzeugauswahl.h"
#include "tecdoc/widgets/tecdocdatentable.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikelinfotesthilfe.h"
#include "utils/tzfarben.h"
#include "utils/tzwarten.h"
#include "widgets/tzwartedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <functional>

using namespace ArtikelInfoTest;

namespace {

// Answers the follow-up windows that open modally while an action runs: each
// shown dialog is recorded with its title and the articles it holds, then
// closed (or handled by the next scripted answer) once control is back in its
// event loop. Menus get their first or a chosen entry triggered.
class Folgefenster : public QObject
{
public:
    struct Fenster
    {
        QString klasse;
        QString titel;
        QStringList nummern;
        QList<int> aktionen;
    };
    using Antwort = std::function<void(QDialog *)>;

    Folgefenster() { qApp->installEventFilter(this); }
    ~Folgefenster() override { qApp->removeEventFilter(this); }

    void beantworte(const Antwort &antwort) { m_antworten << antwort; }
    // The entry of the next context menu to choose; -1 closes it.
    int menueEintrag = 0;
    QStringList menueTexte;
    QList<Fenster> fenster;

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *menu = qobject_cast<QMenu *>(objekt)) {
            QPointer<QMenu> ziel(menu);
            QTimer::singleShot(0, this, [this, ziel]() {
                if (!ziel)
                    return;
                for (QAction *a : ziel->actions())
                    menueTexte << a->text();
                if (menueEintrag >= 0 && menueEintrag < ziel->actions().size()) {
                    ziel->setActiveAction(ziel->actions().at(menueEintrag));
                    QTest::keyClick(ziel, Qt::Key_Return);
                }
                if (ziel)
                    ziel->close();
            });
            return false;
        }
        auto *dialog = qobject_cast<QDialog *>(objekt);
        // The waits and the busy indicator are no follow-up windows.
        if (!dialog || !dialog->isWindow() || qobject_cast<TzWarteDialog *>(dialog)
            || dialog->inherits("TzBlockDialog"))
            return false;
        Fenster f;
        f.klasse = QString::fromLatin1(dialog->metaObject()->className());
        f.titel = dialog->windowTitle();
        fenster << f;
        const int index = fenster.size() - 1;
        antworteImModalenLauf(QPointer<QDialog>(dialog), index);
        return false;
    }

private:
    // A dialog may be shown and filled before it runs modally; the answer
    // waits for its own event loop.
    void antworteImModalenLauf(QPointer<QDialog> ziel, int index)
    {
        QTimer::singleShot(0, this, [this, ziel, index]() {
            if (!ziel || !ziel->isVisible())
                return;
            if (!ziel->testAttribute(Qt::WA_ShowModal)) {
                QTimer::singleShot(10, this, [this, ziel, index]() { antworteImModalenLauf(ziel, index); });
                return;
            }
            // The articles as shown, read once the window is filled.
            for (WidTecDocArtikelInfo *w : ziel->findChildren<WidTecDocArtikelInfo *>()) {
                fenster[index].nummern << w->getArtikel()->getArtikelNummer();
                fenster[index].aktionen << w->getAktionen();
            }
            if (m_antworten.isEmpty())
                ziel->reject();
            else
                m_antworten.takeFirst()(ziel);
        });
    }

    QList<Antwort> m_antworten;
};

// The windows a road opens besides the waits, by class, in order. A modal
// one is closed once it runs, so that a road that asks again cannot hang.
class GezeigteFenster : public QObject
{
public:
    GezeigteFenster() { qApp->installEventFilter(this); }
    ~GezeigteFenster() override { qApp->removeEventFilter(this); }
    QStringList klassen;

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(objekt);
        // The waits, the busy indicator and the progress of a load are no
        // windows of the road.
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow() || qobject_cast<TzWarteDialog *>(dialog)
            || dialog->inherits("TzBlockDialog") || dialog->inherits("TzProgressDialog"))
            return false;
        klassen << QString::fromLatin1(dialog->metaObject()->className());
        schliesseImModalenLauf(QPointer<QDialog>(dialog));
        return false;
    }

private:
    void schliesseImModalenLauf(QPointer<QDialog> ziel)
    {
        QTimer::singleShot(10, this, [this, ziel]() {
            if (!ziel || !ziel->isVisible())
                return;
            if (!ziel->testAttribute(Qt::WA_ShowModal))
                schliesseImModalenLauf(ziel);
            else
                ziel->reject();
        });
    }
};

QJsonObject fahrzeugJson(int id, const QString &hersteller, const QString &modell)
{
    return QJsonObject{ { "linkageTargetType", "P" }, { "linkageTargetId", id }, { "mfrName", hersteller },
                        { "vehicleModelSeriesName", modell }, { "description", QStringLiteral("Typ %1").arg(id) } };
}

} // namespace

// The actions of the article widget and the follow-up dialogs they open,
// with the catalogue test server behind them.
class TestWidTecDocArtikelInfoAktionen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void verkaufUndWarenkorb_data();
    void verkaufUndWarenkorb();
    void pseudoArtikelFrage_data();
    void pseudoArtikelFrage();
    void aktionenGesperrt();
    void gesperrterArtikel();
    void ersatzartikel_data();
    void ersatzartikel();
    void ersatzartikelOhneDenArtikelSelbst_data();
    void ersatzartikelOhneDenArtikelSelbst();
    void keineErsatzartikel();
    void austauschartikel_data();
    void austauschartikel();
    void stueckliste();
    void fahrzeugTab_data();
    void fahrzeugTab();
    void fahrzeugeNichtGewartet();
    void fahrzeugDialog();
    void oeNummer();
    void klickAufKarte_data();
    void klickAufKarte();
    void keinZweiterFolgedialog();
    void stuecklistenGrafik();
    void ohneAntwort_data();
    void ohneAntwort();

private:
    WidTecDocArtikelInfo *widget(const QJsonObject &json, int ansicht, int aktionen = 3,
                                 const TecDocFahrzeug &fahrzeug = TecDocFahrzeug());
    TecDocSettings *settings() const { return m_connector->getSettings(); }
    // The vehicles the brake disc fits, as the service answers them.
    void antworteFahrzeuge();
    QJsonObject scheibe() const { return m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")); }
    // The set of the fixtures without its part-list graphic: a plain pseudo article.
    QJsonObject pseudo() const
    {
        QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-stuecklistensatz.json"));
        json.remove("images");
        return json;
    }

    Katalog m_katalog;
    std::unique_ptr<TecDocConnector> m_connector;
    std::unique_ptr<QWidget> m_fenster;
};

void TestWidTecDocArtikelInfoAktionen::initTestCase()
{
    QVERIFY2(m_katalog.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
}

void TestWidTecDocArtikelInfoAktionen::init()
{
    m_katalog.zuruecksetzen();
    m_connector = m_katalog.connector();
    m_fenster = std::make_unique<QWidget>();
    m_fenster->resize(1000, 800);
    // Successors and replacements of the brake disc as the search finds them.
    for (const QString &nummer : { QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("A") })
        m_katalog.suche.insert(nummer, QJsonArray{ artikelJson(nummer == "B" ? 30 : 10, nummer, 800 + nummer.at(0).unicode()) });
    m_katalog.suche.insert(QStringLiteral("0 986 479 098"),
                           QJsonArray{ artikelJson(30, "0 986 479 098-E1", 901), artikelJson(10, "E2", 902) });
    m_katalog.suche.insert(QStringLiteral("0 986 494 140"), QJsonArray{ artikelJson(30, "0 986 494 140", 502) });
}

void TestWidTecDocArtikelInfoAktionen::cleanup()
{
    m_fenster.reset();
    m_connector.reset();
}

WidTecDocArtikelInfo *TestWidTecDocArtikelInfoAktionen::widget(const QJsonObject &json, int ansicht, int aktionen,
                                                               const TecDocFahrzeug &fahrzeug)
{
    TecDocArtikelWrapper artikel(new TecDocArtikel(ErpScheibe, json, m_connector.get()));
    auto *w = new WidTecDocArtikelInfo(artikel, ansicht, aktionen, m_connector.get(), 4711, fahrzeug, m_fenster.get());
    m_fenster->show();
    return w;
}

void TestWidTecDocArtikelInfoAktionen::verkaufUndWarenkorb_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("verkauf");

    QTest::newRow("sale") << 0 << "But_verkaufen" << true;
    QTest::newRow("basket") << 0 << "But_warenkorb" << false;
    QTest::newRow("basket in client mode sells") << 1 << "But_warenkorb" << true;
}

void TestWidTecDocArtikelInfoAktionen::verkaufUndWarenkorb()
{
    QFETCH(int, modus);
    QFETCH(QString, button);
    QFETCH(bool, verkauf);

    settings()->setModus(modus);
    const TecDocFahrzeug fahrzeug(fahrzeugJson(19034, "VW", "GOLF IV"));
    WidTecDocArtikelInfo *w = widget(scheibe(), 2, 3, fahrzeug);
    QSignalSpy verkaeufe(w, &WidTecDocArtikelInfo::wantVerkauf);
    QSignalSpy koerbe(w, &WidTecDocArtikelInfo::wantWarenkorb);
    QTest::mouseClick(w->findChild<QToolButton *>(button), Qt::LeftButton);

    QCOMPARE(verkaeufe.count(), verkauf ? 1 : 0);
    QCOMPARE(koerbe.count(), verkauf ? 0 : 1);
    const QList<QVariant> argumente = verkauf ? verkaeufe.first() : koerbe.first();
    QVERIFY(argumente.at(0).value<TecDocArtikelWrapper>().isSameObject(w->getArtikel()));
    QCOMPARE(argumente.at(1).value<TecDocFahrzeug>().getFahrzeugID(), fahrzeug.getFahrzeugID());
    QVERIFY(m_katalog.meldungen.isEmpty());
    QVERIFY(!w->isAktionAktiv());
}

void TestWidTecDocArtikelInfoAktionen::pseudoArtikelFrage_data()
{
    QTest::addColumn<bool>("verkauf");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("gesendet");

    QTest::newRow("sale: yes") << true << 0 << true;
    QTest::newRow("sale: no") << true << 1 << false;
    QTest::newRow("basket: yes") << false << 0 << true;
    QTest::newRow("basket: escape") << false << -1 << false;
}

void TestWidTecDocArtikelInfoAktionen::pseudoArtikelFrage()
{
    QFETCH(bool, verkauf);
    QFETCH(int, antwort);
    QFETCH(bool, gesendet);

    WidTecDocArtikelInfo *w = widget(pseudo(), 2);
    // The buttons hide for a pseudo article; the list may still call the slots.
    QVERIFY(w->findChild<QToolButton *>(QStringLiteral("But_verkaufen"))->isHidden());
    QSignalSpy verkaeufe(w, &WidTecDocArtikelInfo::wantVerkauf);
    QSignalSpy koerbe(w, &WidTecDocArtikelInfo::wantWarenkorb);
    bool aktivWaehrendFrage = false;
    TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        m_katalog.boxen << box;
        aktivWaehrendFrage = w->isAktionAktiv();
        // Escape answers with the box's escape button.
        return antwort < 0 ? box.escapeButton : antwort;
    });
    if (verkauf)
        w->slotVerkaufen();
    else
        w->slotWarenkorb();

    QCOMPARE(m_katalog.boxen.size(), 1);
    const TzMeldung::Box box = m_katalog.boxen.first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.text, verkauf ? QStringLiteral("Bei diesem Artikel handelt es sich um einen Pseudo-Artikel, der nicht "
                                                "als solches bezogen werden kann. Soll er denoch verkauft werden?")
                               : QStringLiteral("Bei diesem Artikel handelt es sich um einen Pseudo-Artikel, der nicht "
                                                "als solches bezogen werden kann. Soll er denoch in den Warenkorb "
                                                "gelegt werden?"));
    QCOMPARE(box.buttons.mid(0, 2), (QStringList{ verkauf ? "&Ja, trotzdem verkaufen"
                                                          : "&Ja, trotzdem in Warenkorb legen",
                                                  "&Nein" }));
    QVERIFY(box.buttons.value(2).isEmpty());
    QCOMPARE(box.defaultButton, 1);
    QCOMPARE(box.escapeButton, 1);
    QVERIFY(aktivWaehrendFrage);
    QVERIFY(!w->isAktionAktiv());
    QCOMPARE((verkauf ? verkaeufe : koerbe).count(), gesendet ? 1 : 0);
}

void TestWidTecDocArtikelInfoAktionen::aktionenGesperrt()
{
    for (const QJsonObject &json : { scheibe(), pseudo() }) {
        WidTecDocArtikelInfo *w = widget(json, 1);
        w->disableAktionen();
        QSignalSpy verkaeufe(w, &WidTecDocArtikelInfo::wantVerkauf);
        QSignalSpy koerbe(w, &WidTecDocArtikelInfo::wantWarenkorb);
        w->slotVerkaufen();
        w->slotWarenkorb();
        // No follow-up dialog either.
        Folgefenster folge;
        w->showArtikelListe({ w->getArtikel() }, 3, QString());
        QCOMPARE(verkaeufe.count(), 0);
        QCOMPARE(koerbe.count(), 0);
        QVERIFY(folge.fenster.isEmpty());
    }
    QVERIFY(m_katalog.meldungen.isEmpty());
}

void TestWidTecDocArtikelInfoAktionen::gesperrterArtikel()
{
    WidTecDocArtikelInfo *w = widget(scheibe(), 2);
    w->getArtikel()->getArtikelInfo()->setUebernahmeGesperrt(true);
    QSignalSpy verkaeufe(w, &WidTecDocArtikelInfo::wantVerkauf);
    QSignalSpy koerbe(w, &WidTecDocArtikelInfo::wantWarenkorb);
    w->slotVerkaufen();
    w->slotWarenkorb();
    QCOMPARE(verkaeufe.count(), 0);
    QCOMPARE(koerbe.count(), 0);
    QCOMPARE(m_katalog.meldungen, (QStringList{ "Der Artikel ist für den Verkauf gesperrt.",
                                                "Der Artikel ist für den Verkauf gesperrt." }));
    QCOMPARE(m_katalog.boxen.first().icon, QMessageBox::Warning);
}

void TestWidTecDocArtikelInfoAktionen::ersatzartikel_data()
{
    QTest::addColumn<int>("aktionen");
    QTest::addColumn<int>("imDialog");

    QTest::newRow("basket only") << 2 << 2;
    QTest::newRow("flag 4 allows the sale in the list") << 6 << 7;
}

void TestWidTecDocArtikelInfoAktionen::ersatzartikel()
{
    QFETCH(int, aktionen);
    QFETCH(int, imDialog);

    WidTecDocArtikelInfo *w = widget(scheibe(), 2, aktionen);
    Folgefenster folge;
    bool aktiv = false;
    folge.beantworte([&](QDialog *dialog) {
        aktiv = w->isAktionAktiv();
        dialog->reject();
    });
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("But_ersatzartikel")), Qt::LeftButton);

    QCOMPARE(folge.fenster.size(), 1);
    QCOMPARE(folge.fenster.first().klasse, QStringLiteral("DlgTecDocArtikelListe"));
    QCOMPARE(folge.fenster.first().titel, QStringLiteral("Ersatzartikel für 0 986 479 098 von BOSCH"));
    QCOMPARE(folge.fenster.first().nummern.size(), 2);
    QVERIFY(folge.fenster.first().nummern.contains(QStringLiteral("E2")));
    for (int flags : folge.fenster.first().aktionen)
        QCOMPARE(flags, imDialog);
    QVERIFY(aktiv);
    QVERIFY(!w->isAktionAktiv());
    // The exact search for the article's number.
    QCOMPARE(m_katalog.server.letzterAufruf().parameter.value("searchQuery").toString(), QStringLiteral("0 986 479 098"));
}

void TestWidTecDocArtikelInfoAktionen::ersatzartikelOhneDenArtikelSelbst_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("legacyId");
    QTest::addColumn<QStringList>("gezeigt");

    QTest::newRow("the article and one substitute") << "OC 90" << 7001 << QStringList{ "OC 90 OF" };
    QTest::newRow("itself with another legacy id, written otherwise")
        << "OC-90" << 7005 << QStringList{ "OC 90 OF" };
    QTest::newRow("only the article itself") << "C 30 005" << 7003 << QStringList();
}

// The comparison search also finds the article itself, which is no
// substitute of its own: only the others are listed, and when none is left
// the user reads that there are none instead of seeing the same article once
// more.
void TestWidTecDocArtikelInfoAktionen::ersatzartikelOhneDenArtikelSelbst()
{
    QFETCH(QString, nummer);
    QFETCH(int, legacyId);
    QFETCH(QStringList, gezeigt);

    const QJsonArray gefunden = nummer == QLatin1String("C 30 005")
                                    ? QJsonArray{ artikelJson(10, nummer, 7003) }
                                    : QJsonArray{ artikelJson(10, "OC 90", 7001), artikelJson(10, "OC 90 OF", 7002) };
    m_katalog.suche.insert(nummer, gefunden);
    WidTecDocArtikelInfo *w = widget(artikelJson(10, nummer, legacyId), 2);
    Folgefenster folge;
    folge.beantworte([](QDialog *dialog) { dialog->reject(); });
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("But_ersatzartikel")), Qt::LeftButton);
    if (gezeigt.isEmpty()) {
        QVERIFY(folge.fenster.isEmpty());
        QCOMPARE(m_katalog.meldungen, QStringList{ "Für diesen Artikel existieren keine Ersatzartikel." });
    } else {
        QCOMPARE(folge.fenster.size(), 1);
        QCOMPARE(folge.fenster.first().nummern, gezeigt);
        QVERIFY(m_katalog.meldungen.isEmpty());
    }
}

void TestWidTecDocArtikelInfoAktionen::keineErsatzartikel()
{
    QJsonObject json = scheibe();
    json.insert("articleNumber", "UNBEKANNT");
    WidTecDocArtikelInfo *w = widget(json, 2);
    Folgefenster folge;
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("But_ersatzartikel")), Qt::LeftButton);
    QVERIFY(folge.fenster.isEmpty());
    QCOMPARE(m_katalog.meldungen, QStringList{ "Für diesen Artikel existieren keine Ersatzartikel." });
    QCOMPARE(m_katalog.boxen.first().icon, QMessageBox::Information);
}

void TestWidTecDocArtikelInfoAktionen::austauschartikel_data()
{
    QTest::addColumn<int>("eintrag"); // -1: the button itself

    QTest::newRow("button: the first") << -1;
    QTest::newRow("second menu entry") << 1;
    QTest::newRow("third menu entry") << 2;
}

void TestWidTecDocArtikelInfoAktionen::austauschartikel()
{
    QFETCH(int, eintrag);

    WidTecDocArtikelInfo *w = widget(scheibe(), 2);
    const QList<TecDocArtikel::ArtikelVerweis> liste = w->getArtikel()->getErsetztDurchArtikel();
    auto *button = w->findChild<QToolButton *>(QStringLiteral("But_austauschartikel"));
    QVERIFY(button->menu());
    Folgefenster folge;
    if (eintrag < 0)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->menu()->actions().at(eintrag)->trigger();

    QCOMPARE(folge.fenster.size(), 1);
    QCOMPARE(folge.fenster.first().klasse, QStringLiteral("DlgTecDocArtikelInfo"));
    QCOMPARE(folge.fenster.first().nummern, QStringList{ liste.at(qMax(eintrag, 0)).second });
    QVERIFY(!w->isAktionAktiv());
}

void TestWidTecDocArtikelInfoAktionen::stueckliste()
{
    WidTecDocArtikelInfo *w = widget(pseudo(), 2);
    auto *button = w->findChild<QToolButton *>(QStringLiteral("But_stueckliste"));
    QVERIFY(!button->isHidden());
    Folgefenster folge;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(folge.fenster.size(), 1);
    QCOMPARE(folge.fenster.first().klasse, QStringLiteral("DlgTecDocArtikelListe"));
    QCOMPARE(folge.fenster.first().titel, QStringLiteral("Stückliste für 0 986 494 SATZ von BOSCH"));

    // A part list whose articles cannot be found says so.
    m_katalog.suche.clear();
    WidTecDocArtikelInfo *leer = widget(pseudo(), 2);
    QTest::mouseClick(leer->findChild<QToolButton *>(QStringLiteral("But_stueckliste")), Qt::LeftButton);
    QCOMPARE(folge.fenster.size(), 1);
    QCOMPARE(m_katalog.meldungen, QStringList{ "Für diesen Artikel existiert keine Stückliste." });
}

void TestWidTecDocArtikelInfoAktionen::fahrzeugTab_data()
{
    QTest::addColumn<int>("gewaehlt"); // 0: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rot");

    QTest::newRow("fits") << 19034 << "Der Artikel passt in den aktuell gewählten VW GOLF IV Typ 19034." << false;
    QTest::newRow("does not fit") << 555 << "Der Artikel passt nicht in den aktuell gewählten VW GOLF IV Typ 555."
                                  << true;
    QTest::newRow("no vehicle chosen") << 0 << "" << false;
}

void TestWidTecDocArtikelInfoAktionen::fahrzeugTab()
{
    QFETCH(int, gewaehlt);
    QFETCH(QString, text);
    QFETCH(bool, rot);

    antworteFahrzeuge();
    const TecDocFahrzeug fahrzeug = gewaehlt ? TecDocFahrzeug(fahrzeugJson(gewaehlt, "VW", "GOLF IV")) : TecDocFahrzeug();
    WidTecDocArtikelInfo *w = widget(scheibe(), 2, 3, fahrzeug);
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("TabWid"));
    QWidget *tab = w->findChild<QWidget *>(QStringLiteral("tab_fahrzeuge"));
    QVERIFY(tabs->indexOf(tab) >= 0);
    auto *tabelle = w->findChild<TecDocDatenTable *>(QStringLiteral("Tab_fahrzeuge"));
    QCOMPARE(tabelle->rowCount(), 0);

    const int vorher = m_katalog.server.anzahlAufrufe(QStringLiteral("getLinkageTargets"));
    tabs->setCurrentWidget(tab);
    const int geladen = m_katalog.server.anzahlAufrufe(QStringLiteral("getLinkageTargets"));
    QVERIFY(geladen > vorher);
    // One column per maker, in name order.
    QCOMPARE(tabelle->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("AUDI"));
    QVERIFY(tabelle->rowCount() > 0);

    auto *label = w->findChild<QLabel *>(QStringLiteral("Lblv_passendes_fahrzeug"));
    QCOMPARE(label->text(), text);
    QCOMPARE(!label->isHidden(), !text.isEmpty());
    QCOMPARE(!w->findChild<QLabel *>(QStringLiteral("Lblv_passendes_fahrzeug_icon"))->isHidden(), !text.isEmpty());
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText) == Tz::getFarbeDunkelrot(), rot);

    // Later visits search nothing again.
    tabs->setCurrentIndex(0);
    tabs->setCurrentWidget(tab);
    QCOMPARE(m_katalog.server.anzahlAufrufe(QStringLiteral("getLinkageTargets")), geladen);
}

void TestWidTecDocArtikelInfoAktionen::antworteFahrzeuge()
{
    m_katalog.server.setAntwort(QStringLiteral("getArticleLinkedAllLinkingTarget4"),
                                TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("verknuepfungen.json"))));
    m_katalog.server.setBeantworter(QStringLiteral("getLinkageTargets"), [](const QJsonObject &p) {
        QJsonArray fahrzeuge;
        for (const QJsonValue &ziel : p.value("linkageTargetIds").toArray()) {
            const int id = ziel.toObject().value("id").toInt();
            fahrzeuge.append(id == 19034 ? fahrzeugJson(id, "VW", "GOLF IV") : fahrzeugJson(id, "AUDI", "A4"));
        }
        return TestTecDocServer::json(
            QJsonObject{ { "status", 200 }, { "total", fahrzeuge.size() }, { "linkageTargets", fahrzeuge } });
    });
}

// The catalogue's service and its picture server hold every request, as a
// frozen server does. One click on the card's picture opens the article's
// window after its waits, the pictures' and then the vehicles', both left:
// the window keeps its page "Passende Fahrzeuge", which says that the
// vehicles were not loaded and why, with "Erneut laden" and no "Keine Daten
// vorhanden" over the list. Once the service answers again, "Erneut laden"
// shows the vehicles the article fits.
void TestWidTecDocArtikelInfoAktionen::fahrzeugeNichtGewartet()
{
    antworteFahrzeuge();
    WidTecDocArtikelInfo *w = widget(scheibe(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    const auto verknuepfungen = m_katalog.server.getBeantworter(QStringLiteral("getArticleLinkedAllLinkingTarget4"));
    m_katalog.server.setAntwort(QStringLiteral("getArticleLinkedAllLinkingTarget4"), Reply::silent());
    const QStringList bilder{ QStringLiteral("/360/400/f1.jpg"), QStringLiteral("/img/400/0986479098.jpg") };
    for (const QString &pfad : bilder)
        m_katalog.server.setReply(pfad, Reply::silent());
    // The pictures answer again afterwards, for the tests after this one.
    const auto bilderDa = qScopeGuard([this, bilder]() {
        for (const QString &pfad : bilder)
            m_katalog.server.setReply(
                pfad, Reply::ok(png(QSize(400, 200)), "image/png").withHeader("Cache-Control", "no-store"));
    });

    // The user leaves the wait of each request the frozen servers hold, as
    // soon as they have it; what its window says is noted.
    bool gefroren = true;
    int gehalten = 0;
    int fahrzeugAnfragen = 0;
    int verlassen = 0;
    QStringList warten;
    QStringList anliegen;
    QObject kontext;
    connect(&m_katalog.server, &TestHttpServer::requestReceived, &kontext, [&](const TestHttpServer::Request &anfrage) {
        const bool fahrzeuge = anfrage.body.contains("getArticleLinkedAllLinkingTarget4");
        if (gefroren && (fahrzeuge || anfrage.path.endsWith(QLatin1String(".jpg")))) {
            ++gehalten;
            fahrzeugAnfragen += fahrzeuge ? 1 : 0;
        }
    });
    const WarteFensterNutzer nutzer([&](const QString &text) {
        if (!gefroren || gehalten <= verlassen)
            return false;
        ++verlassen;
        warten << text;
        anliegen << WarteFensterNutzer::getAnliegen();
        return true;
    });
    QString hinweis;
    QStringList seiten;
    bool knopf = false;
    bool leer = false;
    QStringList spalten;
    int zeilen = 0;
    Folgefenster folge;
    folge.beantworte([&](QDialog *dialog) {
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("TabWid"));
        for (int i = 0; i < tabs->count(); ++i)
            seiten << tabs->tabText(i);
        tabs->setCurrentWidget(dialog->findChild<QWidget *>(QStringLiteral("tab_fahrzeuge")));
        hinweis = dialog->findChild<QLabel *>(QStringLiteral("Lblv_passendes_fahrzeug"))->text();
        auto *laden = dialog->findChild<QToolButton *>(QStringLiteral("But_fahrzeuge_laden"));
        knopf = laden && laden->isVisible();
        auto *tabelle = dialog->findChild<TecDocDatenTable *>(QStringLiteral("Tab_fahrzeuge"));
        leer = tabelle->rowCount() == 0 && tabelle->findChildren<QLabel *>().isEmpty();
        dialog->resize(1000, 700);
        WidgetEingabe::bild(dialog, QStringLiteral("artikelinfo-fahrzeuge-nicht-geladen"));
        // The service answers again.
        gefroren = false;
        m_katalog.server.setBeantworter(QStringLiteral("getArticleLinkedAllLinkingTarget4"), verknuepfungen);
        if (knopf)
            QTest::mouseClick(laden, Qt::LeftButton);
        for (int i = 0; i < tabelle->model()->columnCount(); ++i)
            spalten << tabelle->model()->headerData(i, Qt::Horizontal).toString();
        zeilen = tabelle->rowCount();
        dialog->reject();
    });
    QWidget *bild = w->findChild<QWidget *>(QStringLiteral("Lblv_bild_kurz"));
    QTest::mouseMove(bild);
    QTRY_VERIFY(bild->underMouse());
    QTest::mouseClick(bild, Qt::LeftButton);

    QCOMPARE(folge.fenster.size(), 1);
    QCOMPARE(folge.fenster.first().klasse, QStringLiteral("DlgTecDocArtikelInfo"));
    QVERIFY2(warten.size() == 2, qPrintable(warten.join('\n')));
    QCOMPARE(fahrzeugAnfragen, 1);
    QVERIFY2(warten.first().contains(QLatin1String("TecDoc-Bildserver")), qPrintable(warten.join('\n')));
    QCOMPARE(warten.last(), QStringLiteral("Warten auf Antwort von TecDoc-Server %1...").arg(m_katalog.server.getServer()));
    QVERIFY2(seiten.contains(QStringLiteral("Passende Fahrzeuge")), qPrintable(seiten.join(',')));
    QCOMPARE(hinweis, QStringLiteral("Die passenden Fahrzeuge wurden nicht geladen. Nicht mehr auf die Antwort von "
                                     "TecDoc-Server %1 gewartet.")
                          .arg(m_katalog.server.getServer()));
    QVERIFY(knopf);
    QVERIFY(leer);
    QCOMPARE(spalten, (QStringList{ "AUDI", "VW" }));
    QVERIFY(zeilen > 0);
    // Each wait said what it waited for.
    QCOMPARE(anliegen, (QStringList{ "Die Bilder zu 0 986 479 098 werden geladen...",
                                     "Passende Fahrzeuge zu 0 986 479 098 werden gesucht..." }));
}

void TestWidTecDocArtikelInfoAktionen::fahrzeugDialog()
{
    m_katalog.server.setFahrzeugKatalog(TestTecDocServer::fixture(QStringLiteral("fahrzeugkatalog.json")));
    WidTecDocArtikelInfo *w = widget(scheibe(), 2);
    QSignalSpy fahrzeuge(w, &WidTecDocArtikelInfo::wantFahrzeug);
    Folgefenster folge;
    const TecDocFahrzeug::FahrzeugID id(TecDocFahrzeug::PKW, 19034);
    folge.beantworte([id](QDialog *dialog) {
        emit static_cast<DlgTecDocFahrzeugDaten *>(dialog)->wantFahrzeug(id);
        dialog->accept();
    });
    w->slotShowFahrzeuge({ id });
    QCOMPARE(folge.fenster.size(), 1);
    QCOMPARE(folge.fenster.first().klasse, QStringLiteral("DlgTecDocFahrzeugDaten"));
    QCOMPARE(fahrzeuge.count(), 1);
    QCOMPARE(fahrzeuge.first().at(0).value<TecDocFahrzeug::FahrzeugID>(), id);
}

void TestWidTecDocArtikelInfoAktionen::oeNummer()
{
    WidTecDocArtikelInfo *w = widget(scheibe(), 2);
    auto *tabelle = w->findChild<TecDocDatenTable *>(QStringLiteral("Tab_oenummern"));
    w->findChild<QTabWidget *>(QStringLiteral("TabWid"))->setCurrentWidget(w->findChild<QWidget *>("tab_oenummern"));
    QSignalSpy nummern(w, &WidTecDocArtikelInfo::wantOENummer);
    Folgefenster folge;

    // A cell with a number: the menu with its one entry.
    const QString text = tabelle->getString(0, 0);
    QVERIFY(!text.isEmpty());
    emit tabelle->contextMenuRequested(0, 0);
    QCOMPARE(folge.menueTexte, QStringList{ "OE-Nummer im Katalog suchen" });
    QCOMPARE(nummern.count(), 1);
    QCOMPARE(nummern.first().at(0).toString(), text);

    // An empty cell or none at all: no menu.
    folge.menueTexte.clear();
    emit tabelle->contextMenuRequested(-1, 0);
    emit tabelle->contextMenuRequested(tabelle->rowCount() - 1, tabelle->columnCount() - 1);
    if (tabelle->getString(tabelle->rowCount() - 1, tabelle->columnCount() - 1).isEmpty())
        QVERIFY(folge.menueTexte.isEmpty());
    // Only the OE table asks.
    w->slotContextMenuRequested(0, 0);
    QCOMPARE(nummern.count(), 1);
}

void TestWidTecDocArtikelInfoAktionen::klickAufKarte_data()
{
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<bool>("oeffnet"); // also: the hand cursor while hovering

    QTest::newRow("article data") << "Lblv_artikelnummer" << true;
    QTest::newRow("picture") << "Lblv_bild_kurz" << true;
    QTest::newRow("current data") << "Group_aktuelle_daten" << false;
}

void TestWidTecDocArtikelInfoAktionen::klickAufKarte()
{
    QFETCH(QString, ziel);
    QFETCH(bool, oeffnet);

    WidTecDocArtikelInfo *w = widget(scheibe(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    QWidget *teil = w->findChild<QWidget *>(ziel);
    QVERIFY(teil);
    Folgefenster folge;
    QTest::mouseMove(teil);
    QTRY_VERIFY(teil->underMouse());
    QCOMPARE(w->cursor().shape(), oeffnet ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QTest::mouseClick(teil, Qt::LeftButton);

    QCOMPARE(folge.fenster.size(), oeffnet ? 1 : 0);
    if (oeffnet) {
        QCOMPARE(folge.fenster.first().klasse, QStringLiteral("DlgTecDocArtikelInfo"));
        QCOMPARE(folge.fenster.first().nummern, QStringList{ "0 986 479 098" });
    }
}

void TestWidTecDocArtikelInfoAktionen::keinZweiterFolgedialog()
{
    WidTecDocArtikelInfo *w = widget(scheibe(), 2);
    Folgefenster folge;
    folge.beantworte([&](QDialog *dialog) {
        // A second request while the first dialog runs opens nothing.
        w->showArtikelListe({ w->getArtikel() }, 3, QString());
        dialog->reject();
    });
    w->showArtikelListe({ w->getArtikel() }, 3, QString());
    QCOMPARE(folge.fenster.size(), 1);

    // Afterwards the next one opens again; an empty handle opens nothing.
    w->showArtikelListe({ w->getArtikel() }, 3, QString());
    w->showArtikelListe({ TecDocArtikelWrapper() }, 3, QString());
    QCOMPARE(folge.fenster.size(), 2);
}

void TestWidTecDocArtikelInfoAktionen::stuecklistenGrafik()
{
    // A graphic of 800 pixels shown at 500 in a window of 1000: part 7 lies at
    // 40,40 to 80,60 of the original picture.
    m_katalog.server.setAntwort(QStringLiteral("getArticlePartList"),
                                TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("stueckliste.json"))));
    for (int id : { 5, 7, 8, 12 })
        m_katalog.ids.insert(id, artikelJson(30, QStringLiteral("T%1").arg(id), id));
    QJsonObject json = m_katalog.fixture(QStringLiteral("artikel-stuecklistensatz.json"));
    json.insert("images", QJsonArray{ QJsonObject{
                              { "fileName", "g.png" },
                              { "imageURL400", m_katalog.server.url("/img/800x600/g.png").toString() } } });
    WidTecDocArtikelInfo *w = widget(json, 1);
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    QCOMPARE(w->getBildFaktor(), 0.625);
    auto *bild = w->findChild<QLabel *>(QStringLiteral("Lblv_bild_kurz"));
    const QRect flaeche = QStyle::alignedRect(bild->layoutDirection(), bild->alignment(),
                                              bild->pixmap(Qt::ReturnByValue).size(), bild->contentsRect());
    const QPoint teil7 = flaeche.topLeft() + QPoint(60 * 5 / 8, 50 * 5 / 8);
    const QPoint daneben = flaeche.topLeft() + QPoint(300, 300);

    // Hovering: the hand and the part's texts over a part, the arrow beside.
    // The pointer enters once; further moves go to the label as the window
    // system hands them on.
    QTest::mouseMove(bild, daneben);
    QTRY_VERIFY(bild->underMouse());
    const auto bewege = [bild](const QPoint &punkt) {
        QMouseEvent move(QEvent::MouseMove, punkt, bild->mapToGlobal(punkt), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bild, &move);
    };
    bewege(teil7);
    QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(QToolTip::text(), w->getArtikel()->getGrafikArtikelDaten(7).join(QLatin1Char('\n')));
    bewege(daneben);
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);

    // A click on the part opens that part; beside any part nothing opens.
    Folgefenster folge;
    QTest::mouseClick(bild, Qt::LeftButton, Qt::NoModifier, daneben);
    QVERIFY(folge.fenster.isEmpty());
    QTest::mouseClick(bild, Qt::LeftButton, Qt::NoModifier, teil7);
    QCOMPARE(folge.fenster.size(), 1);
    QCOMPARE(folge.fenster.first().klasse, QStringLiteral("DlgTecDocArtikelInfo"));
    QCOMPARE(folge.fenster.first().nummern, QStringList{ "T7" });

    // Part 5's lookup fails: the user reads why, not nothing as beside the
    // parts; the next click asks again and opens it.
    const QPoint teil5 = flaeche.topLeft() + QPoint(20 * 5 / 8, 22 * 5 / 8);
    const TestTecDocServer::Beantworter vorher = m_katalog.server.getBeantworter(QStringLiteral("getArticles"));
    m_katalog.server.setBeantworter(QStringLiteral("getArticles"), [](const QJsonObject &) {
        return TestTecDocServer::fehler(500, QStringLiteral("Wartung"));
    });
    m_katalog.meldungen.clear();
    // The pointer comes back over the graphic after the window it opened.
    QTest::mouseMove(m_fenster.get(), QPoint(m_fenster->width() - 2, m_fenster->height() - 2));
    QTest::mouseMove(bild, teil5);
    QTRY_VERIFY(bild->underMouse());
    QTest::mouseClick(bild, Qt::LeftButton, Qt::NoModifier, teil5);
    QCOMPARE(m_katalog.meldungen, QStringList{ "Die Suche nach dem Artikel der Stückliste ist fehlgeschlagen. "
                                               "Interner Fehler am TecDoc-Server (Wartung)" });
    QCOMPARE(folge.fenster.size(), 1);
    m_katalog.server.setBeantworter(QStringLiteral("getArticles"), vorher);
    QVERIFY(bild->underMouse());
    QTest::mouseClick(bild, Qt::LeftButton, Qt::NoModifier, teil5);
    QCOMPARE(folge.fenster.size(), 2);
    QCOMPARE(folge.fenster.last().nummern, QStringList{ "T5" });
    QCOMPARE(m_katalog.meldungen.size(), 1);
}

void TestWidTecDocArtikelInfoAktionen::ohneAntwort_data()
{
    QTest::addColumn<bool>("fehler");      // the service answers the request with an error; else it holds it
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("operation"); // whose request the server holds, as a frozen service would, or fails
    QTest::addColumn<QString>("schluessel"); // the parameter that marks it
    QTest::addColumn<QString>("wert");       // and its value; empty: any
    QTest::addColumn<QString>("meldung");    // what the user reads, before whom he did not wait for, or why
    QTest::addColumn<bool>("aufDerSeite");   // read on the page instead of in a box

    QTest::newRow("Ersatzartikel anzeigen")
        << false << "ersatz" << "getArticles" << "searchQuery" << "0 986 479 098"
        << "Die Suche nach Ersatzartikeln wurde abgebrochen." << false;
    QTest::newRow("Austauschartikel anzeigen")
        << false << "austausch" << "getArticles" << "searchQuery" << "A"
        << "Die Suche nach dem Austauschartikel wurde abgebrochen." << false;
    QTest::newRow("part list") << false << "stueckliste" << "getArticles" << "searchQuery" << ""
                               << "Die Suche nach den Artikeln der Stückliste wurde abgebrochen." << false;
    // A click on a pseudo article's card opens its variants: its part list.
    QTest::newRow("variants of a pseudo article") << false << "varianten" << "getArticles" << "searchQuery" << ""
                                                  << "Die Suche nach den Artikeln der Stückliste wurde abgebrochen."
                                                  << false;
    QTest::newRow("vehicle finder, engine code")
        << false << "code:CZCA" << "getLinkageTargets" << "engineCode" << ""
        << "Die Suche nach dem Code CZCA wurde abgebrochen." << false;
    QTest::newRow("vehicle finder, KBA number")
        << false << "code:0603385" << "getVehiclesByKeyNumberPlates" << "keySystemNumber" << ""
        << "Die Suche nach dem Code 0603385 wurde abgebrochen." << false;
    QTest::newRow("vehicle finder, its makers and models")
        << false << "hersteller" << "getLinkageTargets" << "includeVehicleModelSeriesFacets" << ""
        << "Die Fahrzeughersteller und -modelle wurden nicht vollständig geladen." << false;
    QTest::newRow("vehicle finder, another vehicle type")
        << false << "typ" << "getLinkageTargets" << "linkageTargetType" << "O"
        << "Die Fahrzeughersteller und -modelle wurden nicht vollständig geladen." << false;
    QTest::newRow("vehicle load in the catalogue")
        << false << "fahrzeug" << "getLinkageTargets" << "linkageTargetIds" << ""
        << "Das Fahrzeug wurde nicht geladen." << false;
    QTest::newRow("assembly groups of the loaded vehicle")
        << false << "baugruppen" << "getArticles" << "linkageTargetId" << ""
        << "Die Baugruppen wurden nicht geladen." << false;
    QTest::newRow("customer's vehicle by its codes")
        << false << "kundenfahrzeug" << "getVehiclesByKeyNumberPlates" << "keySystemNumber" << ""
        << "Die Suche nach dem Fahrzeug wurde abgebrochen." << false;
    QTest::newRow("page \"Passende Fahrzeuge\"")
        << false << "fahrzeugtab" << "getLinkageTargets" << "linkageTargetIds" << ""
        << "Die passenden Fahrzeuge wurden nicht geladen." << true;
    QTest::newRow("dialog \"Fahrzeugdaten\", its vehicles")
        << false << "fahrzeugdaten" << "getLinkageTargets" << "linkageTargetIds" << ""
        << "Die Suche nach den passenden Fahrzeugen wurde abgebrochen." << false;
    QTest::newRow("dialog \"Fahrzeugdaten\", the hints of a vehicle")
        << false << "fahrzeughinweise" << "getArticles" << "linkageTargetId" << ""
        << "Die Suche nach den passenden Fahrzeugen wurde abgebrochen." << false;

    // The same roads when the service answers the request with an error:
    // the user reads that the search failed and why, never that there is
    // none, and no window opens as if an answer had come.
    QTest::newRow("Ersatzartikel anzeigen, failed")
        << true << "ersatz" << "getArticles" << "searchQuery" << "0 986 479 098"
        << "Die Suche nach Ersatzartikeln ist fehlgeschlagen." << false;
    QTest::newRow("Austauschartikel anzeigen, failed")
        << true << "austausch" << "getArticles" << "searchQuery" << "A"
        << "Die Suche nach dem Austauschartikel ist fehlgeschlagen." << false;
    QTest::newRow("part list, failed") << true << "stueckliste" << "getArticles" << "searchQuery" << ""
                                       << "Die Suche nach den Artikeln der Stückliste ist fehlgeschlagen." << false;
    QTest::newRow("variants of a pseudo article, failed")
        << true << "varianten" << "getArticles" << "searchQuery" << ""
        << "Die Suche nach den Artikeln der Stückliste ist fehlgeschlagen." << false;
    QTest::newRow("vehicle finder, engine code, failed")
        << true << "code:CZCA" << "getLinkageTargets" << "engineCode" << ""
        << "Die Suche nach dem Code CZCA ist fehlgeschlagen." << false;
    QTest::newRow("vehicle finder, KBA number, failed")
        << true << "code:0603385" << "getVehiclesByKeyNumberPlates" << "keySystemNumber" << ""
        << "Die Suche nach dem Code 0603385 ist fehlgeschlagen." << false;
    // A customer's vehicle known by its code alone: the search of the code
    // failed, and nothing else can find it.
    QTest::newRow("customer's vehicle by its code, failed")
        << true << "kundenfahrzeug:code" << "getVehiclesByKeyNumberPlates" << "keySystemNumber" << ""
        << "Die Suche nach dem Fahrzeug ist fehlgeschlagen." << false;
    QTest::newRow("dialog \"Fahrzeugdaten\", its vehicles, failed")
        << true << "fahrzeugdaten" << "getLinkageTargets" << "linkageTargetIds" << ""
        << "Die Suche nach den passenden Fahrzeugen ist fehlgeschlagen." << false;
    QTest::newRow("dialog \"Fahrzeugdaten\", the hints of a vehicle, failed")
        << true << "fahrzeughinweise" << "getArticles" << "linkageTargetId" << ""
        << "Die Suche nach den passenden Fahrzeugen ist fehlgeschlagen." << false;
}

// Every catalogue road that waits for the service, left with "Nicht mehr
// warten" while the service holds its request: the user reads that the
// search was stopped and whom he did not wait for, never that there is no
// substitute, no part list or no vehicle; no further request of the road
// goes out after it (no second wait), no question is asked again, and no
// window opens as if an answer had come. Where the service answers that
// request with an error, he reads that the search failed and why.
void TestWidTecDocArtikelInfoAktionen::ohneAntwort()
{
    QFETCH(bool, fehler);
    QFETCH(QString, weg);
    QFETCH(QString, operation);
    QFETCH(QString, schluessel);
    QFETCH(QString, wert);
    QFETCH(QString, meldung);
    QFETCH(bool, aufDerSeite);

    m_katalog.server.setFahrzeugKatalog(TestTecDocServer::fixture(QStringLiteral("fahrzeugkatalog.json")));
    // The vehicles the article fits, which its page then loads.
    m_katalog.server.setAntwort(QStringLiteral("getArticleLinkedAllLinkingTarget4"),
                                TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("verknuepfungen.json"))));
    m_katalog.server.setAntwort(QStringLiteral("getVersion"),
                                TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", "0724" } }));
    const auto haelt = [schluessel, wert](const QJsonObject &p) {
        return p.contains(schluessel) && (wert.isEmpty() || p.value(schluessel).toString() == wert);
    };
    const TestTecDocServer::Beantworter vorher = m_katalog.server.getBeantworter(operation);
    m_katalog.server.setBeantworter(operation, [vorher, haelt, fehler](const QJsonObject &p) {
        if (haelt(p))
            return fehler ? TestTecDocServer::fehler(500, QStringLiteral("Wartung")) : TestHttpServer::Reply::silent();
        return vorher ? vorher(p) : TestTecDocServer::fehler(405);
    });
    const auto gehalten = [&]() {
        int anzahl = 0;
        for (const TestTecDocServer::Aufruf &aufruf : m_katalog.server.aufrufe(operation))
            anzahl += haelt(aufruf.parameter) ? 1 : 0;
        return anzahl;
    };

    // The road's window, built before the user acts.
    std::unique_ptr<DlgTecDocKatalog> katalog;
    WidTecDocFahrzeugAuswahl *finder = nullptr;
    WidTecDocArtikelInfo *karte = nullptr;
    if (weg == QLatin1String("fahrzeug") || weg.startsWith(QLatin1String("kundenfahrzeug"))
        || weg == QLatin1String("baugruppen")) {
        katalog = std::make_unique<DlgTecDocKatalog>(m_katalog.connector().release());
        katalog->show();
    } else if (weg.startsWith(QLatin1String("code:")) || weg == QLatin1String("typ")) {
        finder = new WidTecDocFahrzeugAuswahl(m_fenster.get());
        finder->setConnector(m_connector.get());
        m_fenster->show();
    } else {
        const bool varianten = weg == QLatin1String("varianten");
        karte = widget(weg == QLatin1String("stueckliste") || varianten ? pseudo() : scheibe(), varianten ? 1 : 2);
        if (varianten) {
            // The pointer rests on the card's number, to be clicked.
            QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
            auto *nummer = karte->findChild<QWidget *>(QStringLiteral("Lblv_artikelnummer"));
            // From beside it: the pointer may rest there from a card before.
            QTest::mouseMove(m_fenster.get(), QPoint(m_fenster->width() - 2, m_fenster->height() - 2));
            QTest::mouseMove(nummer);
            QTRY_VERIFY(nummer->underMouse());
        }
    }
    m_katalog.meldungen.clear();
    m_katalog.boxen.clear();
    m_katalog.server.clearRequests();
    // What the user typed into the catalogue's search before.
    const QString getippt = QStringLiteral("OC 90");
    if (katalog) {
        auto *suche = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"));
        suche->lineEdit()->setFocus();
        QTest::keyClicks(suche->lineEdit(), getippt);
    }

    // The user clicks "Nicht mehr warten" in the window of the wait for the
    // held request; the others end by their answers.
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    int verlassen = 0;
    QTimer nutzer;
    nutzer.setInterval(5);
    connect(&nutzer, &QTimer::timeout, [&]() {
        auto *warte = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
        auto *knopf = warte ? warte->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")) : nullptr;
        if (!fehler && knopf && warte->isVisible() && knopf->isEnabled() && gehalten() > verlassen) {
            ++verlassen;
            QTest::mouseClick(knopf, Qt::LeftButton);
        }
    });
    nutzer.start();
    GezeigteFenster fenster;
    if (weg == QLatin1String("fahrzeugtab")) {
        auto *seiten = karte->findChild<QTabWidget *>(QStringLiteral("TabWid"));
        seiten->setCurrentWidget(karte->findChild<QWidget *>(QStringLiteral("tab_fahrzeuge")));
    } else if (weg == QLatin1String("ersatz")) {
        QTest::mouseClick(karte->findChild<QToolButton *>(QStringLiteral("But_ersatzartikel")), Qt::LeftButton);
    } else if (weg == QLatin1String("austausch")) {
        QTest::mouseClick(karte->findChild<QToolButton *>(QStringLiteral("But_austauschartikel")), Qt::LeftButton);
    } else if (weg == QLatin1String("stueckliste")) {
        QTest::mouseClick(karte->findChild<QToolButton *>(QStringLiteral("But_stueckliste")), Qt::LeftButton);
    } else if (weg == QLatin1String("varianten")) {
        QTest::mouseClick(karte->findChild<QWidget *>(QStringLiteral("Lblv_artikelnummer")), Qt::LeftButton);
    } else if (weg == QLatin1String("fahrzeugdaten") || weg == QLatin1String("fahrzeughinweise")) {
        // Two vehicles: each would ask for its own hints.
        karte->slotShowFahrzeuge({ TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 5001),
                                   TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 5003) });
    } else if (weg == QLatin1String("hersteller")) {
        finder = new WidTecDocFahrzeugAuswahl(m_fenster.get());
        m_fenster->show();
        finder->setConnector(m_connector.get());
    } else if (weg == QLatin1String("typ")) {
        auto *typen = finder->findChild<QComboBox *>(QStringLiteral("Combo_fahrzeugtyp"));
        typen->setFocus();
        QTest::keyClick(typen, Qt::Key_Down);
    } else if (finder) {
        finder->setCode(weg.mid(5), WidTecDocFahrzeugAuswahl::Hinweise());
    } else if (weg == QLatin1String("fahrzeug") || weg == QLatin1String("baugruppen")) {
        katalog->slotWantFahrzeug(TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 5003));
    } else {
        PelmoraConfigFahrzeugSuche codeUndMotor(QStringLiteral("Golf VI"), QStringLiteral("B-CD 1"));
        codeUndMotor.setFahrzeugCode(QStringLiteral("0603BAX"));
        if (weg != QLatin1String("kundenfahrzeug:code"))
            codeUndMotor.setMotorCode(QStringLiteral("CAYC"));
        katalog->loadKundenFahrzeug(codeUndMotor);
    }
    // A question asked again by itself would come once control is back.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    nutzer.stop();
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);

    QStringList gesehen;
    for (const TestTecDocServer::Aufruf &aufruf : m_katalog.server.aufrufe())
        gesehen << aufruf.operation + QLatin1Char(' ')
                       + QString::fromUtf8(QJsonDocument(aufruf.parameter).toJson(QJsonDocument::Compact));
    QVERIFY2(gehalten() == 1, qPrintable(gesehen.join(QLatin1Char('\n'))));
    QCOMPARE(verlassen, fehler ? 0 : 1);
    const QString grund = fehler ? QStringLiteral("Interner Fehler am TecDoc-Server (Wartung)")
                                 : QStringLiteral("Nicht mehr auf die Antwort von TecDoc-Server %1 gewartet.")
                                       .arg(m_katalog.server.getServer());
    const QString text = meldung + QLatin1Char(' ') + grund;
    if (fehler && katalog) {
        // The catalogue reports the service's error as it comes; the road
        // says what it means.
        QCOMPARE(m_katalog.meldungen,
                 (QStringList{ QStringLiteral("Die Kommunikation mit dem TecDoc-Server hat einen Fehler gemeldet: ") + grund,
                               text }));
    } else if (aufDerSeite) {
        QVERIFY(m_katalog.meldungen.isEmpty());
        auto *hinweis = karte->findChild<QLabel *>(QStringLiteral("Lblv_passendes_fahrzeug"));
        QVERIFY(hinweis->isVisible());
        QCOMPARE(hinweis->text(), text);
        // Nothing lies over the empty list as if it were the answer.
        QVERIFY(karte->findChild<QWidget *>(QStringLiteral("Tab_fahrzeuge"))->findChildren<QLabel *>().isEmpty());
        WidgetEingabe::bild(karte, QStringLiteral("fahrzeugseite-nicht-gewartet"));
    } else {
        QCOMPARE(m_katalog.meldungen, QStringList{ text });
        QCOMPARE(m_katalog.boxen.first().icon, QMessageBox::Information);
    }
    QVERIFY2(fenster.klassen.isEmpty(), qPrintable(fenster.klassen.join(QLatin1Char(','))));
    // Nothing of the road was asked for after it was left: no engine code
    // after the key number, no further part. A failed part of a search ends
    // that part: the engine code is still searched after a failed key
    // number, nothing after a failed part of a list.
    // The makers come before the first maker's models, the article without
    // a vehicle before its hints on the first vehicle.
    QCOMPARE(m_katalog.server.anzahlAufrufe(operation),
             weg == QLatin1String("hersteller") || weg == QLatin1String("fahrzeughinweise") ? 2 : 1);
    if (weg == QLatin1String("typ"))
        QCOMPARE(finder->findChild<QComboBox *>(QStringLiteral("Combo_fahrzeugtyp"))->currentIndex(), 1);
    if (weg != QLatin1String("code:CZCA") && weg != QLatin1String("hersteller") && weg != QLatin1String("baugruppen")
        && weg != QLatin1String("typ") && !(fehler && weg == QLatin1String("code:0603385")))
        QCOMPARE(m_katalog.server.anzahlAufrufe(QStringLiteral("getLinkageTargets")),
                 operation == QLatin1String("getLinkageTargets") || weg == QLatin1String("fahrzeughinweise") ? 1 : 0);
    if (karte)
        QVERIFY(!karte->isAktionAktiv());
    if (weg == QLatin1String("hersteller")) {
        // The part that came is no list of all makers: the next showing
        // of the finder loads them again.
        m_katalog.server.setBeantworter(operation, vorher);
        finder->setConnector(m_connector.get());
        QVERIFY(m_katalog.server.anzahlAufrufe(operation) > 2);
    }
    if (weg == QLatin1String("fahrzeugtab")) {
        // The next visit of the page starts no wait by itself; "Erneut
        // laden" searches again, and a failure is said as a failure, not
        // read as a list without vehicles.
        m_katalog.server.setBeantworter(operation, [](const QJsonObject &) { return TestTecDocServer::fehler(405); });
        auto *seiten = karte->findChild<QTabWidget *>(QStringLiteral("TabWid"));
        seiten->setCurrentIndex(0);
        seiten->setCurrentWidget(karte->findChild<QWidget *>(QStringLiteral("tab_fahrzeuge")));
        QCOMPARE(m_katalog.server.anzahlAufrufe(operation), 1);
        QTest::mouseClick(karte->findChild<QToolButton *>(QStringLiteral("But_fahrzeuge_laden")), Qt::LeftButton);
        QCOMPARE(m_katalog.server.anzahlAufrufe(operation), 2);
        auto *hinweis = karte->findChild<QLabel *>(QStringLiteral("Lblv_passendes_fahrzeug"));
        QVERIFY(hinweis->isVisible());
        QVERIFY2(hinweis->text().startsWith(QStringLiteral("Die passenden Fahrzeuge konnten nicht geladen werden. ")),
                 qPrintable(hinweis->text()));
        QVERIFY(karte->findChild<QToolButton *>(QStringLiteral("But_fahrzeuge_laden"))->isVisible());
    }
    if (katalog)
        QCOMPARE(katalog->getFahrzeug().isValid(), weg == QLatin1String("baugruppen"));
    if (weg == QLatin1String("fahrzeug")) {
        // No vehicle came: the search field keeps what was typed.
        QCOMPARE(katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->lineEdit()->text(), getippt);
    }
    if (weg.startsWith(QLatin1String("code:"))) {
        // The empty list under the code's button says why, as long as it
        // shows: the box goes, the window stays.
        auto *hinweis = finder->findChild<QLabel *>(QStringLiteral("Lblv_code_hinweis"));
        QVERIFY(hinweis && hinweis->isVisible());
        // The error's text ends as a sentence before the next one.
        QCOMPARE(hinweis->text(), text + QLatin1String(text.endsWith(QLatin1Char('.')) ? "" : ".")
                                      + QStringLiteral(" Über \"Code: %1\" kann erneut gesucht werden.").arg(weg.mid(5)));
        QCOMPARE(finder->findChild<QTableView *>(QStringLiteral("Tab_hersteller_modelle"))->model()->rowCount(), 0);
        // As the finder's window shows it, at its size.
        finder->resize(m_fenster->size());
        WidgetEingabe::bild(m_fenster.get(), QStringLiteral("fahrzeugsuche-code-%1-%2")
                                                 .arg(fehler ? QStringLiteral("fehlgeschlagen")
                                                             : QStringLiteral("nicht-gewartet"),
                                                      weg.mid(5)));
    }
}

QTEST_MAIN(TestWidTecDocArtikelInfoAktionen)
#include "tst_widtecdocartikelinfoaktionen.moc"
