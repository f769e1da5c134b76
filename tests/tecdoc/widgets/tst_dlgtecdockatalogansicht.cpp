/*
 * Opens the catalogue window, the vehicle selection and the article information dialog on a local
 * demo server and checks the geometry of the laid-out widgets. The path through a catalogue test
 * is to build a window, set its size, show it, choose a vehicle, group or number, wait for the
 * article list and then measure. The window's request for stock and prices is answered inside the
 * process, so the cards are measured with filled fields. Store, settings and server are shared by
 * the tests, which is why the first two are reset before each one. Measuring is only meaningful
 * once the window is exposed and pending events have run, because the layouts settle then.
 */
#include "tecdoc/widgets/dlgtecdockatalog.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugauswahl.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tecdoc/widgets/widtecdocbaugruppen.h"
#include "tests/support/testenv.h"
#include "tests/support/testtecdockatalog.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tztable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QJsonArray>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;

namespace {

// The screen of a usual laptop.
const QRect kLaptop(0, 0, 1366, 768);

// The size a window opens with on the laptop's screen.
QSize laptopGroesse(const QWidget *fenster, const QSize &wunsch)
{
    // The limit is the fixed laptop rectangle and not the screen the test runs on, so a large
    // monitor does not yield a larger window.
    return Tz::getErsteGroesse(wunsch, fenster->minimumSizeHint(), kLaptop);
}

// The ordering client's record of chosen groups, kept in memory, so that
// the favourites rows fill as they do for a user.
class Connector : public TecDocConnector
{
public:
    using TecDocConnector::TecDocConnector;

    // An unknown key yields an empty list, and mid() returns what there is when fewer than
    // maxAnzahl entries are stored.
    QList<int> getZuletztBaugruppen(int key, int maxAnzahl) override { return m_gruppen.value(key).mid(0, maxAnzahl); }
    void addZuletztBaugruppe(int key, int knotenId, int) override
    {
        // Removing before prepending keeps each group once, with the latest in front: choosing
        // 102, 111 and 102 again leaves 102, 111.
        m_gruppen[key].removeAll(knotenId);
        m_gruppen[key].prepend(knotenId);
    }

private:
    // Node ids per key, latest first. They live as long as the connector, so a window with a new
    // connector starts without favourites.
    QMap<int, QList<int>> m_gruppen;
};

// The wholesaler's answer as the information fetcher leaves it: stock,
// purchase and sales prices, availability.
void beantworteErp(const QList<TecDocArtikelWrapper> &liste, QObject *origin)
{
    // The running number makes the articles differ: the first gets id 4711, stock 3 and price
    // 38.5, the second 4712, 4 and 39.5. The sales prices are the same for all.
    int i = 0;
    for (const TecDocArtikelWrapper &artikel : liste) {
        // The values are written through this pointer into the info object the article hands out;
        // the list itself stays unchanged.
        TecDocArtikel::ArtikelInfo *info = artikel->getArtikelInfo();
        info->setPelmoraArtikelId(4711 + i);
        info->setBestand(Menge(3 + i));
        info->setPreis(Preis(38.5 + i), Menge::getEins());
        info->setVerkaufspreise(Preis(52.9), Preis(62.95), false);
        info->setStatus(3, QString(), 2, QString());
        // Set after the values and before the slot is called, so the receiver finds a complete
        // answer marked as loaded.
        info->setGeladen();
        ++i;
        // Called by name because the origin is known only as a QObject; it needs an invokable
        // method of this name taking a TecDocArtikelWrapper. Within one thread the call runs at
        // once, so each article is reported before the next is filled.
        QMetaObject::invokeMethod(origin, "slotShowKesvanArtikelInformation", Q_ARG(TecDocArtikelWrapper, artikel));
    }
}

// Texts the user cannot read whole: a label narrower than its text that
// neither wraps nor elides, a label pushed beyond the right edge of the
// scroll area it sits in, a button narrower than its caption.
QStringList abgeschnitten(const QWidget *wurzel)
{
    // An empty result means that everything can be read. A label that is both too narrow and
    // beyond the edge appears twice.
    QStringList texte;
    for (const QLabel *label : wurzel->findChildren<QLabel *>()) {
        // isVisibleTo() leaves out labels on hidden pages or in hidden groups, whose geometry says
        // nothing about what the user sees. Labels with a picture have no text to measure.
        if (!label->isVisibleTo(wurzel->window()) || label->text().trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
            continue;
        QString text = label->text();
        // Markup must not count towards the width: "<b>Bremse</b>" is measured as "Bremse".
        // AutoText is decided by the same Qt function that recognises rich text.
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument dokument;
            dokument.setHtml(text);
            text = dokument.toPlainText();
        }
        // An ampersand can mark a shortcut letter and is then not drawn, so it must not add to the
        // width.
        text.remove(QLatin1Char('&'));
        // The margin lies on both sides, the indent on one. An indent of -1, Qt's default, must
        // not enlarge the room: 100 pixels with margin 2 and indent -1 leave 96.
        const int raum = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        if (!label->wordWrap() && label->fontMetrics().horizontalAdvance(text) > raum)
            texte << text;
        // Climbs from the label towards the root and stops at the nearest scroll area. The root
        // and what lies above it are not looked at, so a caller passing a single card has to check
        // the card's own position itself.
        for (QWidget *w = label->parentWidget(); w && w != wurzel; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
                const QWidget *sicht = area->viewport();
                // The right edge in viewport coordinates: a label at x 300 with width 80 ends at
                // 380 and is reported in a viewport 350 wide.
                const int rechts = label->mapTo(sicht, QPoint(label->width(), 0)).x();
                if (rechts > sicht->width())
                    texte << text + QStringLiteral(" (beyond the area)");
                break;
            }
        }
    }
    // The size hint counts more than the bare text, such as the frame, so this is stricter than
    // comparing text widths. Tool buttons are exempt.
    for (const QAbstractButton *button : wurzel->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(wurzel->window()) && !button->text().isEmpty()
            && button->width() < button->sizeHint().width() && !qobject_cast<const QToolButton *>(button))
            texte << button->text();
    }
    return texte;
}

// How many cards the list shows whole, and how many it shows at all,
// counted in card heights.
struct Sichtbar
{
    int ganz = 0;
    double karten = 0.0;
};

// Maps each card into the viewport's coordinates, so the current scroll position counts. Two whole
// cards and 120 of the 200 pixels of a third give ganz 2 and karten 2.6.
Sichtbar sichtbareKarten(const WidTecDocArtikelListe *liste)
{
    Sichtbar ergebnis;
    const QWidget *sicht = liste->findChild<QScrollArea *>(QStringLiteral("Scroll_artikel"))->viewport();
    for (const WidTecDocArtikelInfo *karte : liste->getEintraege()) {
        if (!karte->isVisibleTo(liste))
            continue;
        const QRect rahmen(karte->mapTo(sicht, QPoint()), karte->size());
        if (sicht->rect().contains(rahmen))
            ++ergebnis.ganz;
        // A card outside the viewport has an empty intersection of height 0 and adds nothing. The
        // cast keeps the division from dropping the fraction.
        ergebnis.karten += double(sicht->rect().intersected(rahmen).height()) / rahmen.height();
    }
    return ergebnis;
}

} // namespace

// The catalogue window and the dialogs it opens, with the demo catalogue,
// at the size they open with on a laptop's screen (1366 x 768): what the
// user reads there is whole, several article cards are in view, and no
// content change makes a window grow by itself.
class TestDlgTecDocKatalogAnsicht : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, init() before each test function and again before each
    // data row, and cleanupTestCase() at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void ersteGroesse();
    void suchfeldNachFahrzeugwahl_data();
    void suchfeldNachFahrzeugwahl();
    void mehrereKartenGanzLesbar();
    void langeFavoritenGekuerzt();
    void fahrzeugtypenOhneQuerlauf();
    void artikelinfoReiterGanz_data();
    void artikelinfoReiterGanz();

private:
    std::unique_ptr<DlgTecDocKatalog> fenster();
    void sucheNummer(DlgTecDocKatalog *dlg, const QString &nummer);
    static WidTecDocBaugruppen *baum(DlgTecDocKatalog *dlg)
    {
        return dlg->findChild<WidTecDocBaugruppen *>(QStringLiteral("Baugruppen"));
    }

    // Both pointers are fetched in initTestCase() and outlive the single test, so a value changed
    // by one test stays until init() resets it.
    TzSettings *m_store = nullptr;
    TecDocSettings *m_settings = nullptr;
    // Serves all tests, and init() does not touch its catalogue: a test that installs another one
    // has to put the demo catalogue back.
    TestTecDocServer m_server;
};

void TestDlgTecDocKatalogAnsicht::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QString fehler;
    // A failure here ends the run before the first test function, with the server's message as the
    // reason.
    QVERIFY2(TestTecDocKatalog::starteDemo(m_server, m_store, &fehler), qPrintable(fehler));
    m_settings = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    QVERIFY(m_settings);
    // Answers message boxes in place of a user and puts their text into the test log. The warning
    // alone does not fail a test.
    TzMeldung::setBoxHook([](const TzMeldung::Box &box) {
        qWarning("unexpected box: %s", qPrintable(box.text));
        return 0;
    });
}

void TestDlgTecDocKatalogAnsicht::init()
{
    // Clears what earlier tests left in the store, including the entries under the dialogs' names;
    // ersteGroesse() relies on no window size being stored.
    m_store->remove(TecDocSettings::getSettingsKey());
    for (const char *name : { "DlgTecDocKatalog", "DlgTecDocArtikelInfo", "DlgTecDocFahrzeugAuswahl" })
        m_store->remove(QLatin1String(name));
    // The settings object lives on between tests, so it is emptied as well as the store. The
    // values below have to follow this reset.
    m_settings->setJson(QJsonDocument());
    // The client's mode, with the pictures the demo catalogue serves.
    m_settings->setModus(1);
    m_settings->setBilder(1);
    m_settings->setBilder360(0);
}

void TestDlgTecDocKatalogAnsicht::cleanupTestCase()
{
    // The hook is set through a static function and would otherwise stay in place after the test
    // object is gone.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

// The caller owns the window and destroys it by leaving its scope. Each call creates a new
// connector, and with it an empty record of groups.
std::unique_ptr<DlgTecDocKatalog> TestDlgTecDocKatalogAnsicht::fenster()
{
    auto *c = new Connector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_store);
    auto dlg = std::make_unique<DlgTecDocKatalog>(c, nullptr, false);
    // Connected before the window is handed out, so the first search already gets its answer. The
    // reply comes while the signal is being emitted, not later.
    connect(dlg.get(), &DlgTecDocKatalog::wantKesvanArtikelListenInformation, this,
            [](QList<TecDocArtikelWrapper> liste, QObject *origin, int, bool) { beantworteErp(liste, origin); });
    dlg->setEinspeiserIDs({ 7, 21, 30, 44 });
    return dlg;
}

void TestDlgTecDocKatalogAnsicht::sucheNummer(DlgTecDocKatalog *dlg, const QString &nummer)
{
    // A click toggles the box, hence the check first. With the exact search off, part of a number
    // such as "0 986" is enough to find several articles.
    auto *exakt = dlg->findChild<QCheckBox *>(QStringLiteral("Check_exaktsuche"));
    if (exakt->isChecked())
        WidgetEingabe::klicke(exakt);
    QLineEdit *feld = dlg->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->lineEdit();
    // Typing adds to the text already in the field, so it is emptied first.
    feld->clear();
    WidgetEingabe::tippe(feld, nummer);
    WidgetEingabe::klicke(dlg->findChild<QPushButton *>(QStringLiteral("But_suchen")));
    // There may be no list yet right after the click, so the pointer is tested before the list is
    // asked whether everything is loaded.
    QTRY_VERIFY(dlg->getArtikelListe() && dlg->getArtikelListe()->isAlleGeladen());
    QCoreApplication::processEvents();
}

void TestDlgTecDocKatalogAnsicht::ersteGroesse()
{
    QSize eigene;
    {
        // The inner scope destroys the first window before the second is built, so the size has to
        // come from the store. The expected size is kept outside for that reason.
        auto dlg = fenster();
        // Without a stored geometry: as large as the window asks for, within
        // its screen.
        const QRect verfuegbar = dlg->screen()->availableGeometry();
        QCOMPARE(dlg->size(), Tz::getErsteGroesse(DlgTecDocKatalog::ErsteGroesse, dlg->minimumSizeHint(), verfuegbar));
        QVERIFY(verfuegbar.contains(dlg->frameGeometry()));
        // On a laptop that is most of the screen, beyond the form's 915 x 647.
        const QSize laptop = laptopGroesse(dlg.get(), DlgTecDocKatalog::ErsteGroesse);
        // In whole numbers the limits are 1229 for the width and 691 for the height.
        QVERIFY(laptop.width() >= kLaptop.width() * 9 / 10);
        QVERIFY(laptop.height() >= kLaptop.height() * 9 / 10);
        // A size of the user's own, above what the window needs in this font.
        eigene = QSize(qMax(1000, dlg->minimumSizeHint().width() + 20), 650);
        // The width is at least 1000 and always 20 above the minimum: a minimum of 1100 gives
        // 1120.
        dlg->resize(eigene);
    }
    // The user's size is kept from then on.
    auto wieder = fenster();
    QCOMPARE(wieder->size(), eigene);
}

void TestDlgTecDocKatalogAnsicht::suchfeldNachFahrzeugwahl_data()
{
    QTest::addColumn<QSize>("groesse");

    // An invalid size stands for the laptop size, which can only be worked out once there is a
    // window with a minimum size.
    QTest::newRow("laptop") << QSize();
    QTest::newRow("size of the form") << QSize(915, 647);
}

// Choosing a vehicle shows the limit check box; the number field keeps room
// for a number and the window keeps its size.
void TestDlgTecDocKatalogAnsicht::suchfeldNachFahrzeugwahl()
{
    QFETCH(QSize, groesse);

    // Declared before the window, so it is in place while the widgets are built and goes only
    // after the window is destroyed.
    const WidgetEingabe::DesktopSchrift schrift;
    auto dlg = fenster();
    dlg->resize(groesse.isValid() ? groesse : laptopGroesse(dlg.get(), DlgTecDocKatalog::ErsteGroesse));
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // Taken after the window is exposed, so that an adjustment made while showing it is not
    // mistaken for growth.
    const QSize vorher = dlg->size();

    // Hands the vehicle straight to the window's slot, without going through the selection dialog.
    dlg->slotWantFahrzeug(ID(TecDocFahrzeug::PKW, 9001));
    QCoreApplication::processEvents();
    auto *begrenzen = dlg->findChild<QCheckBox *>(QStringLiteral("Check_suche_auf_fahrzeug_begrenzen"));
    QVERIFY(begrenzen->isVisible());
    QCOMPARE(dlg->size(), vorher);
    const int feld = dlg->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->width();
    QVERIFY2(feld >= 200, qPrintable(QString::number(feld)));
    const QStringList cut = abgeschnitten(dlg->findChild<QWidget *>(QStringLiteral("Wid_rechts")));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    QVERIFY(begrenzen->width() >= begrenzen->sizeHint().width());
}

void TestDlgTecDocKatalogAnsicht::mehrereKartenGanzLesbar()
{
    const WidgetEingabe::DesktopSchrift schrift;
    auto dlg = fenster();
    dlg->resize(laptopGroesse(dlg.get(), DlgTecDocKatalog::ErsteGroesse));
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    const QSize groesse = dlg->size();
    dlg->slotWantFahrzeug(ID(TecDocFahrzeug::PKW, 9001));

    // A number search: no favourites above the list.
    sucheNummer(dlg.get(), QStringLiteral("0 986"));
    WidTecDocArtikelListe *liste = dlg->getArtikelListe();
    // With fewer than three cards the demand for two whole ones below would say little about the
    // room in the list.
    QVERIFY(liste->getAnzahl() >= 3);
    WidgetEingabe::bild(dlg.get(), QStringLiteral("katalog-laptop-nummernsuche"));
    QVERIFY2(sichtbareKarten(liste).ganz >= 2, qPrintable(QString::number(sichtbareKarten(liste).karten)));
    const QWidget *sicht = liste->findChild<QScrollArea *>(QStringLiteral("Scroll_artikel"))->viewport();
    for (const WidTecDocArtikelInfo *karte : liste->getEintraege()) {
        const QString nummer = karte->getArtikel()->getArtikelNummer();
        // Nothing scrolls sideways, nothing is cut, nothing runs under the
        // list's scroll bar.
        for (const QScrollBar *leiste : karte->findChildren<QScrollBar *>()) {
            QVERIFY2(leiste->orientation() == Qt::Vertical || !leiste->isVisibleTo(karte), qPrintable(nummer));
        }
        const QStringList cut = abgeschnitten(karte);
        QVERIFY2(cut.isEmpty(), qPrintable(nummer + QStringLiteral(": ") + cut.join(QStringLiteral(" | "))));
        // abgeschnitten() looks only inside the card, so the card's own right edge is compared
        // here with the list's viewport, which does not include the scroll bar.
        QVERIFY2(karte->mapTo(sicht, QPoint(karte->width(), 0)).x() <= sicht->width(), qPrintable(nummer));
    }

    // Through the groups: both favourites rows above the list, and still
    // the better part of two cards in view.
    baum(dlg.get())->selectBaugruppe(102);
    // A second group gives the favourites more than one entry; going back to 102 then moves it to
    // the front.
    baum(dlg.get())->selectBaugruppe(111);
    baum(dlg.get())->selectBaugruppe(102);
    // The old pointer serves only for comparison, to tell that a new list has taken the place of
    // the number search's. It must not be used after that and is fetched again below.
    QTRY_VERIFY(dlg->getArtikelListe() != liste && dlg->getArtikelListe()->isAlleGeladen());
    QCoreApplication::processEvents();
    liste = dlg->getArtikelListe();
    QVERIFY(dlg->findChild<QGroupBox *>(QStringLiteral("Group_hauptfavoriten"))->isVisible());
    QVERIFY(dlg->findChild<QGroupBox *>(QStringLiteral("Group_favoriten"))->isVisible());
    WidgetEingabe::bild(dlg.get(), QStringLiteral("katalog-laptop-favoriten"));
    // 1.6 is reached, for example, by one whole card and 60 percent of the next.
    QVERIFY2(sichtbareKarten(liste).karten >= 1.6, qPrintable(QString::number(sichtbareKarten(liste).karten)));
    QCOMPARE(dlg->size(), groesse);
}

// Favourites with long group names share their row: each caption is cut
// with "…" and whole in its tool tip, and the window keeps its size.
void TestDlgTecDocKatalogAnsicht::langeFavoritenGekuerzt()
{
    QJsonObject katalog = TestTecDocKatalog::demo();
    QJsonArray gruppen = katalog.value(QStringLiteral("assemblyGroups")).toArray();
    const QHash<int, QString> lang{ { 100, QStringLiteral("Bremsanlage mit Bremsflüssigkeitsbehälter und Zubehör") },
                                    { 110, QStringLiteral("Filter für Motoröl, Luft, Kraftstoff und Innenraum") },
                                    { 120, QStringLiteral("Zündanlage mit Zündkerzen, Zündspulen und Kabeln") } };
    // Qt's JSON types are values: toObject() and toArray() return copies. The changed group
    // therefore goes back into the array, and the array back into the catalogue.
    for (int i = 0; i < gruppen.size(); ++i) {
        QJsonObject gruppe = gruppen.at(i).toObject();
        const int id = gruppe.value(QStringLiteral("assemblyGroupNodeId")).toInt();
        if (lang.contains(id))
            gruppe.insert(QStringLiteral("assemblyGroupName"), lang.value(id));
        gruppen[i] = gruppe;
    }
    katalog.insert(QStringLiteral("assemblyGroups"), gruppen);
    // Installed before the window is opened, so that the window loads the long names from the
    // start.
    TestTecDocKatalog::installieren(m_server, katalog);

    const WidgetEingabe::DesktopSchrift schrift;
    {
        auto dlg = fenster();
        dlg->resize(915, 647);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->slotWantFahrzeug(ID(TecDocFahrzeug::PKW, 9001));
        // One group from each of three branches, so that the main row gets three buttons with the
        // long names set above.
        for (int gruppe : { 102, 111, 121 }) {
            baum(dlg.get())->selectBaugruppe(gruppe);
            QTRY_VERIFY(dlg->getArtikelListe() && dlg->getArtikelListe()->isAlleGeladen());
        }
        QCoreApplication::processEvents();
        WidgetEingabe::bild(dlg.get(), QStringLiteral("katalog-lange-favoriten"));
        QCOMPARE(dlg->size(), QSize(915, 647));
        auto *reihe = dlg->findChild<QGroupBox *>(QStringLiteral("Group_hauptfavoriten"));
        QVERIFY(reihe->isVisible());
        const QList<QPushButton *> buttons = reihe->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 3);
        for (const QPushButton *button : buttons) {
            // The button still carries the whole name; where it is too narrow
            // for it, its tool tip shows it.
            QVERIFY2(lang.values().contains(button->text()), qPrintable(button->text()));
            // Makes sure that the names really are too long for the row; otherwise the tool tip
            // check would not cover the shortened case.
            QVERIFY(button->width() < button->fontMetrics().horizontalAdvance(button->text()));
            QCOMPARE(button->toolTip(), button->text());
            QVERIFY(reihe->rect().contains(QRect(button->pos(), button->size())));
        }
    }
    // The server is shared, so the tests that follow need the demo catalogue back. The window is
    // already gone at this point.
    TestTecDocKatalog::installieren(m_server, TestTecDocKatalog::demo());
}

void TestDlgTecDocKatalogAnsicht::fahrzeugtypenOhneQuerlauf()
{
    const WidgetEingabe::DesktopSchrift schrift;
    auto connector = std::make_unique<Connector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                                 m_store);
    DlgTecDocFahrzeugAuswahl *dialog = DlgTecDocFahrzeugAuswahl::getInstance(connector.get());
    dialog->resize(laptopGroesse(dialog, DlgTecDocFahrzeugAuswahl::ErsteGroesse));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *modelle = dialog->findChild<TzTable *>(QStringLiteral("Tab_hersteller_modelle"));
    QTRY_VERIFY(modelle->rowCount() > 0);
    // -1 stands for not found. Should several rows match, the last one counts.
    int golf = -1;
    for (int row = 0; row < modelle->rowCount(); ++row) {
        if (modelle->getString(row, 3).startsWith(QLatin1String("GOLF VII")))
            golf = row;
    }
    QVERIFY(golf >= 0);
    modelle->selectRow(golf);
    auto *typen = dialog->findChild<TzTable *>(QStringLiteral("Tab_fahrzeuge"));
    // The types arrive only after the model is chosen, so the test waits for the table to show and
    // to hold exactly the two rows expected.
    QTRY_VERIFY(typen->isVisible() && typen->rowCount() == 2);
    QCoreApplication::processEvents();
    WidgetEingabe::bild(dialog, QStringLiteral("fahrzeugauswahl-laptop"));

    // Every column of the vehicles and its title in view without scrolling.
    QHeaderView *kopf = typen->horizontalHeader();
    // A maximum of 0 means that there is nothing to scroll. The bar itself may disappear a little
    // later, hence the waiting check after it.
    QCOMPARE(typen->horizontalScrollBar()->maximum(), 0);
    QTRY_VERIFY(!typen->horizontalScrollBar()->isVisible());
    for (int spalte = 0; spalte < kopf->count(); ++spalte) {
        // Hidden columns have no width and would fail the title check.
        if (kopf->isSectionHidden(spalte))
            continue;
        const QString titel = typen->model()->headerData(spalte, Qt::Horizontal).toString();
        QVERIFY2(kopf->sectionSize(spalte) >= kopf->fontMetrics().horizontalAdvance(titel), qPrintable(titel));
        // Position plus width is the column's right edge: 600 and 80 end at 680, which fits a
        // viewport of 700.
        QVERIFY2(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) <= typen->viewport()->width(),
                 qPrintable(titel));
    }
    dialog->hide();
}

void TestDlgTecDocKatalogAnsicht::artikelinfoReiterGanz_data()
{
    QTest::addColumn<int>("bilder");
    QTest::addColumn<bool>("klein");

    QTest::newRow("pictures, first size") << 1 << false;
    QTest::newRow("no pictures, first size") << 0 << false;
    QTest::newRow("no pictures, made as small as it goes") << 0 << true;
}

void TestDlgTecDocKatalogAnsicht::artikelinfoReiterGanz()
{
    QFETCH(int, bilder);
    QFETCH(bool, klein);

    // init() has just switched the pictures on, so the row's value is set here, before the dialog
    // is built.
    m_settings->setBilder(bilder);
    const WidgetEingabe::DesktopSchrift schrift;
    auto connector = std::make_unique<Connector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                                 m_store);
    bool ok = false;
    // value(0) yields a default wrapper when the answer is empty, so a missing article fails the
    // check below instead of an out-of-range access.
    const TecDocArtikelWrapper scheibe = connector->getArtikelByIDs(ok, { 7001 }, -1, 0).value(0);
    QVERIFY(ok && scheibe.isNotNull());
    // Declared after the connector it uses, so it is destroyed before it.
    DlgTecDocArtikelInfo dialog(scheibe, 3, connector.get(), 0, TecDocFahrzeug());
    // resize() does not go below the window's minimum, so the small request ends at the smallest
    // size possible. Otherwise expandedTo() takes the larger value per direction: 600 x 500 and
    // 550 x 520 give 600 x 520.
    dialog.resize(klein ? QSize(467, 361)
                        : laptopGroesse(&dialog, DlgTecDocArtikelInfo::ErsteGroesse.expandedTo(dialog.sizeHint())));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    WidgetEingabe::bild(&dialog, QStringLiteral("artikelinfo-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));

    auto *reiter = dialog.findChild<QTabWidget *>(QStringLiteral("TabWid"));
    QTabBar *leiste = reiter->tabBar();
    QCOMPARE(leiste->count(), 3);
    for (int i = 0; i < leiste->count(); ++i) {
        const QString titel = leiste->tabText(i).remove(QLatin1Char('&'));
        const QRect rahmen = leiste->tabRect(i);
        // Room for the title plus one icon: a title of 70 pixels and an icon width of 16 need a
        // tab at least 86 wide.
        QVERIFY2(rahmen.width() >= leiste->fontMetrics().horizontalAdvance(titel) + leiste->iconSize().width(),
                 qPrintable(titel));
        // right() is the last pixel inside the tab, so it has to be smaller than the width and not
        // equal to it.
        QVERIFY2(leiste->rect().contains(rahmen) && rahmen.right() < reiter->width(), qPrintable(titel));
    }
    // QTabBar shows its scroll arrows, which are tool buttons, when the tabs do not fit. A visible
    // arrow would mean that a tab is out of view.
    for (const QToolButton *pfeil : leiste->findChildren<QToolButton *>())
        QVERIFY(!pfeil->isVisible());
    const QStringList cut = abgeschnitten(dialog.findChild<QWidget *>(QStringLiteral("Group_artikeldaten")));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    QVERIFY(!dialog.findChild<QScrollArea *>(QStringLiteral("Scroll_artikeldaten"))->horizontalScrollBar()->isVisible());
}

QTEST_MAIN(TestDlgTecDocKatalogAnsicht)
#include "tst_dlgtecdockatalogansicht.moc"
