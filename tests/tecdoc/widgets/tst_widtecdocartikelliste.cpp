/*
 * Drives the article list widget through its public calls, signals and named child widgets and
 * checks what a user would see. A test adjusts the settings and the connector in m_katalog,
 * creates a list with liste() and hands it articles with fuelle(). The list requests dealer data
 * by signal while fuelle() is still running, so spies and receivers have to be connected first.
 * Answers come back by filling an article's record with setErp() or setOhneErp() and passing that
 * same article object to slotShowKesvanArtikelInformation(). Articles are recognised by object
 * identity, so the helpers translate entries back into indexes of the fixture.
 */
#include "tecdoc/widgets/widtecdocartikelliste.h"

#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikellistetesthilfe.h"
#include "utils/tzwarten.h"
#include "utils/tzwidgetutils.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tztable.h"
#include "widgets/views/widspaltenlabels.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace ArtikelListeTestHilfe;
using Sortierung = WidTecDocArtikelSortierung::Sortierung;

// The article result list as the catalogue window drives it: building the
// entries, the batches of dealer requests and their answers (also from a
// worker thread, as the ordering client's fetcher sends them), the hint page,
// the filter combos chosen through their drop-down lists, and the sorting.
class TestWidTecDocArtikelListe : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before all tests, and init() and cleanup() around each test function,
    // for data-driven tests around each row. A slot ending in _data supplies the rows of the test
    // it is named after.
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void leer();
    void hinweisWaehrendDerSuche();
    void alleEinspeiserButton_data();
    void alleEinspeiserButton();
    void anfragenInBloecken();
    void antwortenAusDemAbrufer();
    void antwortenWaehrendDesAufbaus();
    void modus2();
    void abbrechen();
    void kundennummer();
    void hinweisSchrift_data();
    void hinweisSchrift();
    void filterCombos_data();
    void filterCombos();
    void filterZeilen_data();
    void filterZeilen();
    void filterWaehlen();
    void sortierleiste();
    void zweiteAnfrageWartet();
    void eintragFolgtSeinemInhalt();
    void bilderEinerWartezeit();

private:
    // A list of a brake search (assembly group 82) in a window of 1400 by 900.
    std::unique_ptr<WidTecDocArtikelListe> liste(int kundennummer = 4711, int baugruppe = 82);
    // Returns only when the entries are built and the request signals have been emitted, so a test
    // can check counts straight after it. Whatever should see those signals must be connected
    // before the call.
    void fuelle(WidTecDocArtikelListe &l, const QList<TecDocArtikelWrapper> &artikel, int suchArt = 1);

    // Shared by all tests. The lists get its connector as a raw pointer, so it has to outlive
    // every list; a list is local to its test function and is gone before cleanup() runs.
    Katalog m_katalog;
};

namespace {

template <typename T>
T *kind(const QWidget &w, const char *name)
{
    // Searches the whole tree below w, not just direct children. Callers dereference the result at
    // once, so after renaming a child in the form the warning below is the hint to which name no
    // longer matches.
    T *gefunden = w.findChild<T *>(QLatin1String(name));
    if (!gefunden)
        qWarning("no child %s", name);
    return gefunden;
}

// Indexes into the fixture of the entries that are shown, in list order.
QList<int> gezeigt(const WidTecDocArtikelListe &l, const QList<TecDocArtikelWrapper> &artikel)
{
    // Follows the order of the entries, not of the fixture, so the result shows filtering and
    // sorting together: {4, 0, 1} means fixture article 4 comes first and the others are hidden or
    // gone.
    QList<int> liste;
    for (WidTecDocArtikelInfo *eintrag : l.getEintraege()) {
        // isHidden() asks only whether the entry itself was hidden. isVisible() would also be
        // false for entries scrolled into a window that has not been shown yet.
        if (eintrag->isHidden())
            continue;
        for (int i = 0; i < artikel.size(); ++i) {
            // Compares the object, not the article number, so articles with equal data, as a
            // larger fixture may hold, are still told apart.
            if (eintrag->getArtikel().isSameObject(artikel.at(i)))
                liste << i;
        }
    }
    return liste;
}

QStringList werte(const TzComboBox *combo)
{
    // Reads the values from the combo without opening the drop-down list. A chosen combo can
    // therefore be asked for its values without disturbing the choice.
    QStringList liste;
    for (int itemEnum : combo->getItemEnums()) {
        // Items with a negative enum are no filter values and are skipped; the expected lists in
        // the tests contain neither the caption nor "alle".
        if (itemEnum >= 0)
            liste << combo->getItemText(itemEnum);
    }
    return liste;
}

// The rows the open drop-down list offers.
QStringList angeboten(TzComboBox *combo)
{
    // Unlike werte() this reads the table of the opened list, so "alle" appears here once a value
    // is chosen. The rows are read while the list is open, and it is closed again without picking
    // one.
    combo->showPopup();
    QStringList texte;
    TzTable *table = combo->getPopupTable();
    for (int row : table->getVisibleRows(false, false))
        texte << table->getString(row, TzComboBox::SpalteTextKopie);
    combo->hidePopup();
    return texte;
}

// Picks the item with the text in the drop-down list, as the user does.
void waehle(TzComboBox *combo, const QString &text)
{
    combo->showPopup();
    TzTable *table = combo->getPopupTable();
    // Stays -1 when no visible row has the text. With several equal rows the last one would win.
    int zeile = -1;
    for (int row : table->getVisibleRows(false, false)) {
        if (table->getString(row, TzComboBox::SpalteTextKopie) == text)
            zeile = row;
    }
    // A failed check leaves only this helper. The test function that called it runs on with the
    // failure recorded, so later checks may fail merely as a consequence.
    QVERIFY2(zeile >= 0, qPrintable(text));
    // Item views receive their mouse events on the viewport, and visualRect() gives viewport
    // coordinates, so the click must go there and not to the table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->getModel()->index(zeile, 0)).center());
}

// Where the combo sits in the filter grid: (row, column), (-1, -1) when absent.
QPair<int, int> position(const WidTecDocArtikelListe &l, TzComboBox *combo)
{
    // The place is looked up in the layout rather than from pixel positions, so it is valid before
    // the window has been laid out. Row 0 is the row that stays visible while the filters are
    // collapsed.
    auto *grid = qobject_cast<QGridLayout *>(kind<QWidget>(l, "Wid_filter_combos")->layout());
    const int index = grid->indexOf(combo);
    if (index < 0)
        return { -1, -1 };
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return { row, column };
}

// Articles that differ in the criteria K1 ... Kn: article i has value "a" or
// "b" by bit i, so every criterion has two values.
QList<TecDocArtikelWrapper> kriterienArtikel(int kriterien)
{
    // Yields exactly two articles: the first has "a" in all its criteria, the second "b". With
    // kriterien = 4 both carry the ids 501 to 504 named K1 to K4. Manufacturer and description are
    // equal, so only the criteria can tell them apart.
    QList<TecDocArtikelWrapper> liste;
    for (int i = 0; i < 2; ++i) {
        QJsonArray k;
        for (int n = 1; n <= kriterien; ++n)
            k.append(QJsonObject{ { "criteriaId", 500 + n },
                                  { "criteriaDescription", QStringLiteral("K%1").arg(n) },
                                  { "formattedValue", i == 0 ? "a" : "b" } });
        const QJsonObject json{ { "dataSupplierId", 30 },
                                { "articleNumber", QStringLiteral("K-%1").arg(i) },
                                { "mfrName", "BOSCH" },
                                { "genericArticles", QJsonArray{ QJsonObject{ { "genericArticleDescription", "Filter" },
                                                                              { "legacyArticleId", 900 + i } } } },
                                { "articleCriteria", k } };
        liste << TecDocArtikelWrapper(new TecDocArtikel(0, json, nullptr));
    }
    return liste;
}

// Stands in for the ordering client's information fetcher: a worker thread
// that fills each article's dealer record and hands the article to the list
// through a blocking queued call, as the main window connects it.
class Abrufer : public QObject
{
public:
    explicit Abrufer(WidTecDocArtikelListe &l) : m_liste(l)
    {
        // The receiver lives in the GUI thread like the list, so the lambda runs inside the list's
        // emit. Passing this as context ends the connection when the receiver is destroyed.
        connect(&l, &WidTecDocArtikelListe::wantKesvanArtikelListenInformation, this,
                [this](QList<TecDocArtikelWrapper> artikel, QObject *origin, int, bool) {
                    anfragen << artikel.size();
                    gebautBeiAnfrage << m_liste.getEintraege().size();
                    // The lambda copies the article list and the origin pointer, because the
                    // thread outlives the signal call whose arguments they were.
                    QThread *thread = QThread::create([artikel, origin] {
                        for (const TecDocArtikelWrapper &a : artikel) {
                            // Supplier 30 gets a stock of 4, all others 0, and the price equals
                            // the supplier id. That gives the stock sorting a known result. The
                            // record is filled before the hand-over, since the slot reads it.
                            setErp(a, a->getEinspeiserId() == 30 ? 4 : 0, a->getEinspeiserId());
                            // The worker stands still until the slot has run in the GUI thread.
                            // Answers therefore arrive one by one, and only while the GUI thread
                            // processes events.
                            QMetaObject::invokeMethod(origin, "slotShowKesvanArtikelInformation",
                                                      Qt::BlockingQueuedConnection, Q_ARG(TecDocArtikelWrapper, a));
                        }
                    });
                    // QThread::create() leaves the thread to its caller, so it is kept here until
                    // the destructor can wait for it and delete it.
                    m_threads << thread;
                    thread->start();
                });
    }
    ~Abrufer() override
    {
        // All answers must have been delivered by now. Waiting blocks the GUI thread, and a worker
        // still inside its blocking call would be waiting for that same thread, so neither could
        // go on.
        for (QThread *thread : m_threads) {
            thread->wait();
            delete thread;
        }
    }

    // Size of each request in the order the list sent them.
    QList<int> anfragen;
    QList<int> gebautBeiAnfrage;

private:
    // Only a reference, so the list must live longer. Declaring the fetcher after the list ensures
    // that, since locals are destroyed in reverse order.
    WidTecDocArtikelListe &m_liste;
    QList<QThread *> m_threads;
};

} // namespace

void TestWidTecDocArtikelListe::initTestCase()
{
    // Done before any test, so that the type is known to Qt's meta-type system by the time it
    // travels through a call by name or is recorded by a signal spy.
    qRegisterMetaType<TecDocArtikelWrapper>();
    // When a check fails here, Qt Test skips all test functions instead of letting each of them
    // run into the missing server.
    QVERIFY2(m_katalog.start(), "the catalogue test server does not start");
}

void TestWidTecDocArtikelListe::init()
{
    m_katalog.beginne();
}

void TestWidTecDocArtikelListe::cleanup()
{
    // Runs after the test function has returned, also when a check in it failed, so no local list
    // is left that still uses the connector.
    m_katalog.beende();
}

std::unique_ptr<WidTecDocArtikelListe> TestWidTecDocArtikelListe::liste(int kundennummer, int baugruppe)
{
    // The list has no parent and belongs to the returned pointer. It is not shown yet: tests that
    // check isVisible() or need real geometry call show() and wait for the window.
    auto l = std::make_unique<WidTecDocArtikelListe>(
        m_katalog.connector.get(), baugruppe, kundennummer,
        TecDocFahrzeug(QJsonObject{ { "linkageTargetId", 5001 }, { "linkageTargetType", "P" } }));
    // The hint test calculates with the width of 1400, so a change here has to be carried over
    // there.
    l->resize(1400, 900);
    return l;
}

void TestWidTecDocArtikelListe::fuelle(WidTecDocArtikelListe &l, const QList<TecDocArtikelWrapper> &artikel,
                                       int suchArt)
{
    // The view and the offered actions are the same for all tests. Only the articles and the
    // search kind vary, as these decide about the button that searches all suppliers.
    l.setArtikel(artikel, suchArt, WidTecDocArtikelInfo::AnsichtKurz,
                 WidTecDocArtikelInfo::AktionVerkauf | WidTecDocArtikelInfo::AktionWarenkorb,
                 m_katalog.connector.get());
}

void TestWidTecDocArtikelListe::form()
{
    // Set before the list is created, because the checks below expect the sort bar to show the
    // value 3 without any further call.
    m_katalog.settings->setSortierung(3);
    m_katalog.settings->setSortierungPreisTyp(1);
    auto l = liste();
    const WidTecDocArtikelListe &w = *l;
    QCOMPARE(kind<QStackedWidget>(w, "Stack")->currentWidget(), kind<QWidget>(w, "page_artikel"));
    QCOMPARE(kind<QLabel>(w, "Lblv_hinweis")->alignment(), Qt::AlignCenter);
    auto *einblenden = kind<QPushButton>(w, "But_filter_einblenden");
    QCOMPARE(einblenden->text(), QStringLiteral("Alle &Filter einblenden"));
    // An auto-default button in a dialog would be triggered by the Enter key, which here would
    // unfold the filters or start a new search unasked.
    QVERIFY(!einblenden->autoDefault());
    QVERIFY(!einblenden->icon().isNull());
    QVERIFY(!kind<QToolButton>(w, "But_filter_ausblenden")->icon().isNull());
    auto *alle = kind<QPushButton>(w, "But_alle_einspeiser_suchen");
    QCOMPARE(alle->text(), QStringLiteral("&Alle Einspeiser anzeigen"));
    QVERIFY(!alle->autoDefault());
    // The window is not shown, so isVisible() would be false for every child and prove nothing.
    // isHidden() tells whether the widget itself was hidden.
    for (const char *name : { "But_filter_ausblenden", "ProgressBar", "Wid_sortierung", "But_alle_einspeiser_suchen",
                              "Wid_filter", "But_filter_einblenden" })
        QVERIFY2(kind<QWidget>(w, name)->isHidden(), name);
    // Without mouse tracking a widget gets move events only while a button is pressed.
    QVERIFY(kind<QScrollArea>(w, "Scroll_artikel")->viewport()->hasMouseTracking());
    QCOMPARE(kind<QScrollArea>(w, "Scroll_artikel")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The sort bar comes from the settings; outside the ordering client and
    // with a customer the sales price is offered.
    auto *bar = kind<WidTecDocArtikelSortierung>(w, "Wid_sortierung");
    QCOMPARE(bar->getSortierung().art, 3);
    QVERIFY(bar->isVerkaufspreisErlaubt());
    // The bar already shows 3, but the list still reports the unsorted pair. The configured order
    // takes effect only once the answers are in, as antwortenAusDemAbrufer() checks.
    QCOMPARE(l->getSortierung(), (Sortierung{ 0, 0 }));

    // Customer number 0 means no customer and alone withdraws the sales price. The third list has
    // a customer again, so there it is mode 1 alone that withdraws it.
    auto ohneKunde = liste(0);
    QVERIFY(!kind<WidTecDocArtikelSortierung>(*ohneKunde, "Wid_sortierung")->isVerkaufspreisErlaubt());
    m_katalog.settings->setModus(1);
    auto client = liste();
    QVERIFY(!kind<WidTecDocArtikelSortierung>(*client, "Wid_sortierung")->isVerkaufspreisErlaubt());
}

void TestWidTecDocArtikelListe::leer()
{
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    // Both spies start before the list is filled, as signals emitted inside fuelle() would
    // otherwise be missed and a count of 0 would mean nothing.
    QSignalSpy anfragen(l.get(), &WidTecDocArtikelListe::wantKesvanArtikelListenInformation);
    QSignalSpy progress(kind<QProgressBar>(*l, "ProgressBar"), &QProgressBar::valueChanged);
    fuelle(*l, {});
    WidgetEingabe::bild(l.get(), QStringLiteral("artikelliste_leer"));

    QCOMPARE(kind<QStackedWidget>(*l, "Stack")->currentWidget(), kind<QWidget>(*l, "page_hinweis"));
    QCOMPARE(kind<QLabel>(*l, "Lblv_hinweis")->text(),
             QStringLiteral("Es konnte kein passender Artikel gefunden werden."));
    QVERIFY(kind<QProgressBar>(*l, "ProgressBar")->isHidden());
    // An empty result must neither move the progress bar nor send a request with an empty batch.
    QCOMPARE(progress.count(), 0);
    QCOMPARE(anfragen.count(), 0);
    QCOMPARE(l->getAnzahl(), 0);
    QVERIFY(!l->isBusy());
    // The hint fills about two thirds of the width.
    const int breite = Tz::getTextWidth(kind<QLabel>(*l, "Lblv_hinweis")->font(),
                                        kind<QLabel>(*l, "Lblv_hinweis")->text());
    // With integer arithmetic 1400 * 2 / 3 is 933, less 80 gives 853: the text has to be 853 to
    // 1399 pixels wide. It is the width of the text in the label's font that counts, not that of
    // the label.
    QVERIFY2(breite >= 1400 * 2 / 3 - 80 && breite < 1400, qPrintable(QString::number(breite)));
}

void TestWidTecDocArtikelListe::hinweisWaehrendDerSuche()
{
    // The catalogue window shows its status text while it searches, then
    // hands the articles in: they replace the text.
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    l->setHinweis(QStringLiteral("Artikel werden beim Lieferanten gesucht..."));
    QCOMPARE(kind<QStackedWidget>(*l, "Stack")->currentWidget(), kind<QWidget>(*l, "page_hinweis"));
    // Two articles are enough; what matters is that filling the list switches away from the hint
    // page without a separate call to clear the text.
    fuelle(*l, artikel().mid(0, 2));
    QCOMPARE(kind<QStackedWidget>(*l, "Stack")->currentWidget(), kind<QWidget>(*l, "page_artikel"));
    QTRY_VERIFY(l->getEintraege().first()->isVisible());
}

void TestWidTecDocArtikelListe::alleEinspeiserButton_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<int>("suchArt");
    QTest::addColumn<int>("baugruppe");
    QTest::addColumn<int>("artikelModus");
    QTest::addColumn<bool>("leer");
    QTest::addColumn<bool>("sichtbar");

    // Taken together the rows say: the button shows only in mode 0, and then for search kind 1
    // with an assembly group or for search kind 3 with article mode 1. Whether articles were found
    // makes no difference.
    QTest::newRow("group search") << 0 << 1 << 82 << 1 << false << true;
    QTest::newRow("group search, nothing found") << 0 << 1 << 82 << 1 << true << true;
    QTest::newRow("search kind 1 without group") << 0 << 1 << 0 << 1 << false << false;
    QTest::newRow("number search of known suppliers") << 0 << 3 << 0 << 1 << false << true;
    QTest::newRow("number search of all suppliers") << 0 << 3 << 0 << 0 << false << false;
    QTest::newRow("search kind 2") << 0 << 2 << 82 << 1 << false << false;
    QTest::newRow("ordering client, group search") << 1 << 1 << 82 << 1 << false << false;
    QTest::newRow("ordering client, number search") << 1 << 3 << 0 << 1 << true << false;
}

void TestWidTecDocArtikelListe::alleEinspeiserButton()
{
    QFETCH(int, modus);
    QFETCH(int, suchArt);
    QFETCH(int, baugruppe);
    QFETCH(int, artikelModus);
    QFETCH(bool, leer);
    QFETCH(bool, sichtbar);

    // Both settings are in place before the list exists, so the test holds no matter when the list
    // reads them.
    m_katalog.settings->setModus(modus);
    m_katalog.settings->setArtikel(artikelModus);
    auto l = liste(4711, baugruppe);
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    fuelle(*l, leer ? QList<TecDocArtikelWrapper>() : artikel(), suchArt);
    QCOMPARE(l->getSuchArt(), suchArt);
    auto *button = kind<QPushButton>(*l, "But_alle_einspeiser_suchen");
    QCOMPARE(button->isVisible(), sichtbar);
    // One click asks once for the wider search, and the button then hides itself so that the same
    // search cannot be started a second time.
    if (sichtbar) {
        QSignalSpy suche(l.get(), &WidTecDocArtikelListe::wantSucheMitAllenEinspeisern);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(suche.count(), 1);
        QVERIFY(button->isHidden());
    }
}

void TestWidTecDocArtikelListe::anfragenInBloecken()
{
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    QList<int> groessen;
    QList<int> gebaut;
    QList<bool> alleGeladen;
    // Runs inside fuelle() at each request and notes the state of the list at that moment.
    // Afterwards only the final state could be seen, not that requests went out during the build.
    connect(l.get(), &WidTecDocArtikelListe::wantKesvanArtikelListenInformation, this,
            [&](QList<TecDocArtikelWrapper> a, QObject *origin, int kundennummer, bool onlinecheck) {
                groessen << a.size();
                gebaut << l->getEintraege().size();
                alleGeladen << l->isAlleGeladen();
                QCOMPARE(origin, l.get());
                QCOMPARE(kundennummer, 4711);
                QVERIFY(onlinecheck);
                QVERIFY(l->isBusy());
            });
    QSignalSpy anzahl(l.get(), &WidTecDocArtikelListe::anzahlChanged);
    // 60 articles make two full batches of 25 and a rest of 10, so both the full and the partly
    // filled batch are covered.
    const QList<TecDocArtikelWrapper> a = vieleArtikel(60);
    fuelle(*l, a);

    QCOMPARE(groessen, (QList<int>{ 25, 25, 10 }));
    // The first two leave while the entries are being built.
    QCOMPARE(gebaut, (QList<int>{ 25, 50, 60 }));
    // Only the last request finds everything loaded; at the first two, 35 and 10 entries were
    // still to be built.
    QCOMPARE(alleGeladen, (QList<bool>{ false, false, true }));
    QCOMPARE(l->getAnzahlAngefragt(), 60);
    QCOMPARE(l->getAnzahl(), 60);
    QCOMPARE(anzahl.last().at(0).toInt(), 60);
    // Nobody has answered in this test, and still the progress bar is gone and the list is free:
    // being busy covers the building of the entries, not outstanding answers.
    QVERIFY(kind<QProgressBar>(*l, "ProgressBar")->isHidden());
    QVERIFY(!l->isBusy());

    // The current-data columns of all entries line up.
    QSet<int> breiten;
    // Collecting the widths in a set leaves one element exactly when all entries have the same
    // width.
    for (WidTecDocArtikelInfo *eintrag : l->getEintraege())
        breiten << eintrag->getAktuelleDatenBreite();
    QCOMPARE(breiten.size(), 1);
}

void TestWidTecDocArtikelListe::antwortenAusDemAbrufer()
{
    // Sorted by stock: the list stays disabled until the last answer.
    m_katalog.settings->setSortierung(2);
    m_katalog.settings->setModus(1);
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    auto *scroll = kind<QScrollArea>(*l, "Scroll_artikel");
    // Must be connected before the list is filled, otherwise the request would go unanswered and
    // the wait below would run out.
    Abrufer abrufer(*l);
    const QList<TecDocArtikelWrapper> a = artikel();
    fuelle(*l, a);
    // Six articles stay below the batch size of 25, so a single request carries them all.
    QCOMPARE(abrufer.anfragen, QList<int>{ 6 });

    // The waiting macro runs the event loop, which is what lets the worker's blocking calls
    // through. A plain comparison would keep the worker waiting.
    QTRY_COMPARE(l->getAnzahlBeantwortet(), 6);
    QVERIFY(scroll->isEnabled());
    QVERIFY(kind<QWidget>(*l, "Wid_sortierung")->isVisible());
    // The configured order 2 has now been applied by the list itself; no one clicked the sort bar.
    QCOMPARE(l->getSortierung(), (Sortierung{ 2, 0 }));
    // BOSCH (supplier 30) has stock; the rest by price, the supplier id.
    QCOMPARE(gezeigt(*l, a), (QList<int>{ BoschBelueftet, BoschVoll, AteBelueftet, AteBelag, TrwVoll, Zimmermann }));
    WidgetEingabe::bild(l.get(), QStringLiteral("artikelliste_sortiert"));
}

void TestWidTecDocArtikelListe::antwortenWaehrendDesAufbaus()
{
    // 50 articles: both batches leave while building, and the fetcher may
    // answer all of them before the last entry is built. The list must then
    // finish by itself, as no answer is left to do it.
    m_katalog.settings->setSortierung(1);
    m_katalog.settings->setSortierungPreisTyp(0);
    // The order matters: the connector names supplier 44 before 21, and the sorted list is
    // expected to follow that order and not the size of the ids.
    m_katalog.connector->einspeiser = { 44, 21 };
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    const QList<TecDocArtikelWrapper> a = vieleArtikel(50);
    // Answers within the emit itself, so the slot is entered while the list is still building.
    // This forces the early answers on every run instead of leaving them to thread timing.
    connect(l.get(), &WidTecDocArtikelListe::wantKesvanArtikelListenInformation, this,
            [&](QList<TecDocArtikelWrapper> artikel, QObject *, int, bool) {
                for (const TecDocArtikelWrapper &x : artikel) {
                    // Stock and price are equal for all articles, which leaves the supplier as the
                    // only thing the sorting can go by.
                    setErp(x, 1, 1);
                    l->slotShowKesvanArtikelInformation(x);
                }
            });
    fuelle(*l, a);
    QCOMPARE(l->getAnzahlAngefragt(), 50);
    QCOMPARE(l->getAnzahlBeantwortet(), 50);
    // The list is disabled while sorted answers are awaited. If finishing depended on a later
    // answer, it would stay disabled here for good.
    QVERIFY(kind<QScrollArea>(*l, "Scroll_artikel")->isEnabled());
    QVERIFY(!kind<QWidget>(*l, "Wid_sortierung")->isHidden());
    QCOMPARE(l->getSortierung(), (Sortierung{ 1, 0 }));
    // One entry means the suppliers were asked for once, for the whole list and not for each
    // batch.
    QCOMPARE(m_katalog.connector->gefragteGruppen, QList<int>{ 82 });
    const QList<WidTecDocArtikelInfo *> eintraege = l->getEintraege();
    // Supplier 44 takes the places 0 to 7 and supplier 21 starts at 8, which checks the boundary
    // between the two groups.
    QCOMPARE(eintraege.first()->getArtikel()->getEinspeiserId(), 44);
    QCOMPARE(eintraege.at(7)->getArtikel()->getEinspeiserId(), 44);
    QCOMPARE(eintraege.at(8)->getArtikel()->getEinspeiserId(), 21);
}

void TestWidTecDocArtikelListe::modus2()
{
    // In article mode 2 an entry stays hidden until its answer arrives. With a dealer record it is
    // shown, without one it is removed from the list.
    m_katalog.settings->setArtikel(2);
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    const QList<TecDocArtikelWrapper> a = artikel();
    fuelle(*l, a);
    QCOMPARE(l->getArtikelModus(), 2);
    // Nothing is known yet: every entry hidden, the hint shows, no filters.
    QCOMPARE(l->getAnzahl(), 0);
    // With no entry to show, the hint page takes the place of the empty scroll area, although all
    // six entries exist.
    QCOMPARE(kind<QStackedWidget>(*l, "Stack")->currentWidget(), kind<QWidget>(*l, "page_hinweis"));
    QVERIFY(!l->getHerstellerCombo());

    setErp(a.at(BoschBelueftet), 2, 10);
    l->slotShowKesvanArtikelInformation(a.at(BoschBelueftet));
    // The first known article is enough to bring the article page back; the list does not wait for
    // the other five.
    QCOMPARE(gezeigt(*l, a), QList<int>{ BoschBelueftet });
    QCOMPARE(kind<QStackedWidget>(*l, "Stack")->currentWidget(), kind<QWidget>(*l, "page_artikel"));

    // The server does not know the ATE disc: its entry leaves the list, and
    // is deleted only once control is back in the event loop.
    QPointer<WidTecDocArtikelInfo> ate = l->getEintraege().at(AteBelueftet);
    setOhneErp(a.at(AteBelueftet));
    l->slotShowKesvanArtikelInformation(a.at(AteBelueftet));
    QCOMPARE(l->getEintraege().size(), 5);
    // QPointer turns null when its object is destroyed. Being still set here shows that the slot
    // did not delete the entry during the call, when code further up might still use it.
    QVERIFY(ate);
    QVERIFY(ate->isHidden());
    QTRY_VERIFY(ate.isNull());

    // The articles are addressed through the fixture, because the indexes of getEintraege() have
    // shifted since an entry left. A stock of 0 does not remove an entry; only a missing record
    // does.
    for (int i : { TrwVoll, BoschVoll, Zimmermann }) {
        setErp(a.at(i), 0, 5);
        l->slotShowKesvanArtikelInformation(a.at(i));
    }
    // Five of six answers are in. Filters built now could offer values of an article that the last
    // answer removes.
    QVERIFY(!l->getHerstellerCombo());
    setOhneErp(a.at(AteBelag));
    l->slotShowKesvanArtikelInformation(a.at(AteBelag));
    // The filters come with the last answer, from the entries left.
    QCOMPARE(l->getEintraege().size(), 4);
    QVERIFY(l->getHerstellerCombo());
    QCOMPARE(werte(l->getHerstellerCombo()), (QStringList{ "BOSCH", "TRW", "ZIMMERMANN" }));
    // The pad set was the only article with another description. After its removal the four discs
    // share one, which leaves nothing to choose.
    QVERIFY(!l->getBeschreibungenCombo());
    QVERIFY(!kind<QWidget>(*l, "Wid_sortierung")->isHidden());
}

// Rows an entry gains after its answer was shown (a late stock line, say)
// make it taller: its height follows its content, not only the answers.
void TestWidTecDocArtikelListe::eintragFolgtSeinemInhalt()
{
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    const QList<TecDocArtikelWrapper> a = artikel();
    fuelle(*l, a);
    setErp(a.at(BoschBelueftet), 2, 10);
    l->slotShowKesvanArtikelInformation(a.at(BoschBelueftet));
    // Entry index and fixture index agree only because no sorting is configured and no entry has
    // been removed.
    WidTecDocArtikelInfo *eintrag = l->getEintraege().at(BoschBelueftet);
    QTRY_VERIFY(eintrag->isVisible());
    // The layout settles in the event loop, so the height is awaited. The value taken afterwards
    // is a settled one; an earlier value could make the later growth look real when it was only
    // the first layout.
    QTRY_COMPARE(eintrag->height(), eintrag->minimumSizeHint().height());
    const int vorher = eintrag->height();

    // The branches' stock, as an answer of the online stock fills it.
    auto *spalten = eintrag->findChild<WidSpaltenLabels *>(QStringLiteral("Spalten_filialbestand"));
    QVERIFY(spalten);
    for (int i = 0; i < 4; ++i)
        spalten->addRow(QStringLiteral("Filiale %1").arg(i + 1), QStringLiteral("3 Stück"));
    // A hidden widget takes no room in a layout, so the added rows count towards the height of the
    // entry only after this.
    spalten->show();
    QTRY_VERIFY(eintrag->height() > vorher);
    QTRY_COMPARE(eintrag->height(), eintrag->minimumSizeHint().height());
}

void TestWidTecDocArtikelListe::abbrechen()
{
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    const QList<TecDocArtikelWrapper> a = artikel();
    fuelle(*l, a);
    // Makes sure there is a filter bar to hide; without this the check after the cancellation
    // could pass for a list that never had one.
    QVERIFY(l->getHerstellerCombo());
    l->abbrechen();
    QVERIFY(l->isHidden());
    QVERIFY(kind<QWidget>(*l, "Wid_filter")->isHidden());
    // The entries remain in the list after cancelling, but their actions are locked.
    for (WidTecDocArtikelInfo *eintrag : l->getEintraege())
        QVERIFY(eintrag->isAktionenGesperrt());

    setErp(a.at(0), 1, 1);
    // After a cancellation the list must drop late answers, since requests already sent cannot be
    // called back. The counter staying at 0 shows that they were ignored.
    l->slotShowKesvanArtikelInformation(a.at(0));
    l->slotKesvanExternInformationFinished(a.at(0));
    QCOMPARE(l->getAnzahlBeantwortet(), 0);
    // Only the extern-started display still follows.
    auto *laeuft = kind<QWidget>(*l->getEintraege().at(0), "Stack_online_bestand");
    QVERIFY(laeuft->isHidden());
    l->slotKesvanExternInformationStarted(a.at(0));
    QVERIFY(!laeuft->isHidden());
    QVERIFY(!l->isBusy());

    // Answers for articles that are not in the list are not counted.
    auto andere = liste();
    fuelle(*andere, a.mid(0, 2));
    // A new call builds new objects. This article has the same data as the first one in the list
    // but is another object, so it must not count as its answer.
    const TecDocArtikelWrapper fremd = artikel().at(0);
    andere->slotShowKesvanArtikelInformation(fremd);
    QCOMPARE(andere->getAnzahlBeantwortet(), 0);
}

void TestWidTecDocArtikelListe::kundennummer()
{
    auto l = liste();
    const QList<TecDocArtikelWrapper> a = vieleArtikel(30);
    // Filled before the receiver is connected, so the requests for the first customer are not
    // recorded and only those caused by a change of number remain.
    fuelle(*l, a);
    QList<QPair<int, int>> anfragen;
    connect(l.get(), &WidTecDocArtikelListe::wantKesvanArtikelListenInformation, this,
            [&](QList<TecDocArtikelWrapper> artikel, QObject *, int kundennummer, bool) {
                anfragen << qMakePair(artikel.size(), kundennummer);
            });
    // The number the list was created with: setting it again must not ask for all articles once
    // more.
    l->setKundennummer(4711);
    QVERIFY(anfragen.isEmpty());
    l->setKundennummer(815);
    // The new number makes all 30 articles go out again, in batches of 25 and 5.
    QCOMPARE(anfragen, (QList<QPair<int, int>>{ { 25, 815 }, { 5, 815 } }));
    // 30 and not 60: the count starts anew with the customer, otherwise the number of answers
    // could never catch up with it.
    QCOMPARE(l->getAnzahlAngefragt(), 30);
    for (WidTecDocArtikelInfo *eintrag : l->getEintraege())
        QCOMPARE(eintrag->getKundennummer(), 815);
}

void TestWidTecDocArtikelListe::hinweisSchrift_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("breite");

    // The target is two thirds of the width less 80: 1200 gives 720, 60 gives -40 and 4000 gives
    // 2586. The last three rows are cases in which growing the font until the target is reached
    // has no sensible end.
    QTest::newRow("normal") << "Suche läuft ..." << 1200;
    QTest::newRow("narrow: the target width is negative") << "Es konnte kein passender Artikel gefunden werden."
                                                           << 60;
    QTest::newRow("blanks do not grow the text") << "     " << 1200;
    QTest::newRow("one character, very wide") << "x" << 4000;
}

void TestWidTecDocArtikelListe::hinweisSchrift()
{
    QFETCH(QString, text);
    QFETCH(int, breite);

    auto l = liste();
    l->resize(breite, 400);
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    l->setHinweis(text);
    auto *label = kind<QLabel>(*l, "Lblv_hinweis");
    QCOMPARE(label->text(), text);
    QCOMPARE(kind<QStackedWidget>(*l, "Stack")->currentWidget(), kind<QWidget>(*l, "page_hinweis"));
    const int pixel = label->font().pixelSize();
    // pixelSize() is -1 for a font set in points, so the lower bound also proves that the size was
    // set in pixels. The upper bound keeps short or blank texts from growing without limit.
    QVERIFY2(pixel >= 1 && pixel <= 400, qPrintable(QString::number(pixel)));
    // Called on the class, without a list: the last size used can be read from outside.
    QCOMPARE(WidTecDocArtikelListe::getHinweisPixelGroesse(), pixel);
    // Calculated from the real width and not from breite, because a shown window need not have got
    // exactly the size it asked for.
    const int ziel = l->width() * 2 / 3 - 80;
    // Blank and one-character texts may stop at the limit without filling the target, so for them
    // only the bounds above apply.
    if (ziel > 0 && text.trimmed().size() > 3) {
        // The text fills the target: one pixel less stays below it.
        QFont kleiner = label->font();
        kleiner.setPixelSize(pixel - 1);
        QVERIFY(Tz::getTextWidth(kleiner, text) < ziel);
        QVERIFY(Tz::getTextWidth(label->font(), text) >= ziel);
    }
}

void TestWidTecDocArtikelListe::filterCombos_data()
{
    // The numbers are indexes into the fixture. An empty list stands for a missing combo in the
    // other two columns as well, and an empty manufacturer column also means that the whole filter
    // bar is hidden.
    QTest::addColumn<QList<int>>("auswahl");
    QTest::addColumn<QStringList>("hersteller"); // empty: no combo
    QTest::addColumn<QStringList>("beschreibungen");
    QTest::addColumn<QStringList>("kriterien");

    QTest::newRow("all articles") << QList<int>{ 0, 1, 2, 3, 4, 5 }
                                  << QStringList{ "ATE", "BOSCH", "TRW", "ZIMMERMANN" }
                                  << QStringList{ "Bremsbelagsatz", "Bremsscheibe" }
                                  << QStringList{ "Bremsscheibenart", "Dicke [mm]", "Durchm." };
    // With a single manufacturer there is nothing to choose between, yet its combo appears as soon
    // as criteria can be filtered. The description combo gets no such exception.
    QTest::newRow("one manufacturer with criteria still gets its combo")
        << QList<int>{ BoschBelueftet, BoschVoll } << QStringList{ "BOSCH" } << QStringList{}
        << QStringList{ "Bremsscheibenart", "Dicke [mm]", "Durchm." };
    QTest::newRow("equal criteria: no criterion combos") << QList<int>{ BoschBelueftet, Zimmermann }
                                                         << QStringList{ "BOSCH", "ZIMMERMANN" } << QStringList{}
                                                         << QStringList{};
    QTest::newRow("one article: no filters") << QList<int>{ TrwVoll } << QStringList{} << QStringList{}
                                             << QStringList{};
}

void TestWidTecDocArtikelListe::filterCombos()
{
    QFETCH(QList<int>, auswahl);
    QFETCH(QStringList, hersteller);
    QFETCH(QStringList, beschreibungen);
    QFETCH(QStringList, kriterien);

    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    const QList<TecDocArtikelWrapper> alle = artikel();
    QList<TecDocArtikelWrapper> a;
    for (int i : auswahl)
        a << alle.at(i);
    fuelle(*l, a);

    // A combo that was not created is a null pointer; turning it into an empty list lets one
    // comparison cover both cases.
    QCOMPARE(l->getHerstellerCombo() ? werte(l->getHerstellerCombo()) : QStringList(), hersteller);
    QCOMPARE(l->getBeschreibungenCombo() ? werte(l->getBeschreibungenCombo()) : QStringList(), beschreibungen);
    QCOMPARE(QStringList(l->getKriterienCombos().keys()), kriterien);
    QCOMPARE(kind<QWidget>(*l, "Wid_filter")->isHidden(), hersteller.isEmpty());
    if (!hersteller.isEmpty()) {
        TzComboBox *combo = l->getHerstellerCombo();
        QCOMPARE(combo->currentText(), QStringLiteral("Hersteller"));
        QCOMPARE(combo->getRowHeight(), 18);
        QVERIFY(combo->hasItemPixmap(0));
        // Bold type marks a combo with a chosen value, as filterWaehlen() checks, so it must be
        // off at the start.
        QVERIFY(!combo->font().bold());
        // No value chosen: neither the caption nor "alle" is offered.
        QCOMPARE(angeboten(combo), hersteller);
    }
    for (TzComboBox *combo : l->getKriterienCombos())
        QVERIFY(combo->isEnabled());
}

void TestWidTecDocArtikelListe::filterZeilen_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QStringList>("top"); // criteria the user chose often
    QTest::addColumn<QStringList>("ersteZeile");
    QTest::addColumn<bool>("einblenden");

    // Four criteria fit beside the manufacturer in row 0. With six, only those with recorded use
    // are placed there and the rest moves below, which is when the button to unfold appears. The
    // expected names are in alphabetical order because the test sorts what it finds.
    QTest::newRow("4 criteria: all in the first row") << 4 << QStringList{}
                                                      << QStringList{ "Hersteller", "K1", "K2", "K3", "K4" } << false;
    QTest::newRow("6 criteria, none used: below the first row")
        << 6 << QStringList{} << QStringList{ "Hersteller" } << true;
    QTest::newRow("6 criteria, two used often") << 6 << QStringList{ "K5", "K2" }
                                                << QStringList{ "Hersteller", "K2", "K5" } << true;
}

void TestWidTecDocArtikelListe::filterZeilen()
{
    QFETCH(int, anzahl);
    QFETCH(QStringList, top);
    QFETCH(QStringList, ersteZeile);
    QFETCH(bool, einblenden);

    QSet<QString> alleNamen;
    for (int n = 1; n <= anzahl; ++n)
        alleNamen << QStringLiteral("K%1").arg(n);
    // A single recorded use per criterion is enough here, since the others have none. It has to be
    // recorded before the combos are laid out.
    for (const QString &name : top)
        m_katalog.settings->addFilterNutzung(name, alleNamen);

    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    fuelle(*l, kriterienArtikel(anzahl));

    QStringList zeileNull;
    QList<TzComboBox *> combos{ l->getHerstellerCombo() };
    combos << l->getKriterienCombos().values();
    for (TzComboBox *combo : combos) {
        QVERIFY(combo);
        // Item 0 is the caption, so its text names the combo whatever is selected.
        if (position(*l, combo).first == 0)
            zeileNull << combo->itemText(0);
    }
    // Only membership in the first row is tested, not the order within it, so both sides are
    // compared sorted.
    std::sort(zeileNull.begin(), zeileNull.end());
    QCOMPARE(zeileNull, ersteZeile);
    auto *button = kind<QPushButton>(*l, "But_filter_einblenden");
    QCOMPARE(button->isVisible(), einblenden);
    QCoreApplication::processEvents();
    WidgetEingabe::bild(l.get(), QStringLiteral("artikelliste_filter_%1").arg(anzahl));

    if (einblenden) {
        // Collapsed, only the first row fits; expanded, all of them.
        auto *scroll = kind<QScrollArea>(*l, "Scroll_filter_combos");
        // Measured before the click, as the reference both for the growth after unfolding and for
        // the exact return after folding.
        const int eineZeile = scroll->height();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(l->isFilterAusgeklappt());
        QVERIFY(button->isHidden());
        auto *ausblenden = kind<QToolButton>(*l, "But_filter_ausblenden");
        QVERIFY(ausblenden->isVisible());
        // The new height is set by the layout after the click has returned, so it has to be
        // awaited, while the state and the buttons change at once.
        QTRY_VERIFY(scroll->height() > eineZeile);
        WidgetEingabe::bild(l.get(), QStringLiteral("artikelliste_filter_ausgeklappt"));
        QTest::mouseClick(ausblenden, Qt::LeftButton);
        QVERIFY(!l->isFilterAusgeklappt());
        QVERIFY(button->isVisible());
        QTRY_COMPARE(scroll->height(), eineZeile);
    }
}

void TestWidTecDocArtikelListe::filterWaehlen()
{
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    const QList<TecDocArtikelWrapper> a = artikel();
    fuelle(*l, a);
    // Created after filling, so that the last recorded count comes from a filter and not from the
    // build.
    QSignalSpy anzahl(l.get(), &WidTecDocArtikelListe::anzahlChanged);

    TzComboBox *hersteller = l->getHerstellerCombo();
    waehle(hersteller, QStringLiteral("BOSCH"));
    // Checked without waiting: the click returns only when the list has finished filtering.
    QCOMPARE(gezeigt(*l, a), (QList<int>{ BoschBelueftet, BoschVoll }));
    QCOMPARE(anzahl.last().at(0).toInt(), 2);
    // The combo object survives its own filter run, so the pointer taken before the choice can be
    // used on.
    QVERIFY(hersteller->font().bold());
    QCOMPARE(angeboten(hersteller), (QStringList{ "alle", "ATE", "BOSCH", "TRW", "ZIMMERMANN" }));
    // The other combos offer only what the shown entries have.
    QCOMPARE(werte(l->getKriterienCombos().value("Durchm.")), (QStringList{ "256", "280" }));
    // Both remaining articles are discs, so this combo is dropped. It comes back with the other
    // articles, which is why it is fetched afresh further down instead of being kept in a
    // variable.
    QVERIFY(!l->getBeschreibungenCombo());
    // The active filters list criteria only; a chosen manufacturer does not appear among them.
    QVERIFY(l->getAktiveFilter().isEmpty());

    TzComboBox *durchmesser = l->getKriterienCombos().value("Durchm.");
    waehle(durchmesser, QStringLiteral("280"));
    QCOMPARE(gezeigt(*l, a), QList<int>{ BoschBelueftet });
    QCOMPARE(l->getAktiveFilter(), (QList<QPair<QString, QString>>{ { "Durchm.", "280" } }));
    // Choosing a value also counts as a use of the criterion, the figure that decides which combos
    // get a place in the first row.
    QVERIFY(m_katalog.settings->getFilterWert("Durchm.") > 0);
    QCOMPARE(werte(l->getKriterienCombos().value("Dicke [mm]")), QStringList{ "22" });
    // Left with one value and no choice, a combo stays usable.
    QVERIFY(l->getKriterienCombos().value("Dicke [mm]")->isEnabled());
    // The chosen combo keeps all its values.
    QCOMPARE(werte(durchmesser), (QStringList{ "256", "280" }));

    // "alle" clears the manufacturer: BOSCH, ATE and ZIMMERMANN have 280 mm.
    waehle(hersteller, QStringLiteral("alle"));
    QCOMPARE(hersteller->currentText(), QStringLiteral("Hersteller"));
    QVERIFY(!hersteller->font().bold());
    // Supplier 21 is missing, as it has no article of 280 mm: the manufacturer combo, now free
    // again, is narrowed by the diameter that is still chosen.
    QCOMPARE(angeboten(hersteller), (QStringList{ "ATE", "BOSCH", "ZIMMERMANN" }));
    QCOMPARE(gezeigt(*l, a), (QList<int>{ BoschBelueftet, AteBelueftet, Zimmermann }));

    // Clearing the diameter brings back all six; choosing the pad set
    // leaves the disc criteria without values: their combos are disabled.
    waehle(durchmesser, QStringLiteral("alle"));
    // A count of 6 shows that both filters are really gone before the description is tested on its
    // own.
    QCOMPARE(l->getAnzahl(), 6);
    waehle(l->getBeschreibungenCombo(), QStringLiteral("Bremsbelagsatz"));
    QCOMPARE(gezeigt(*l, a), QList<int>{ AteBelag });
    QVERIFY(!durchmesser->isEnabled());
    QVERIFY(!l->getKriterienCombos().value("Bremsscheibenart")->isEnabled());
    QVERIFY(!l->isBusy());
}

void TestWidTecDocArtikelListe::sortierleiste()
{
    m_katalog.connector->einspeiser = { 21 };
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    const QList<TecDocArtikelWrapper> a = artikel();
    fuelle(*l, a);
    for (int i = 0; i < a.size(); ++i) {
        // Only the article at index 4 has stock, and the prices rise from 10 to 15 with the index.
        // Sorting by price thus keeps the order of the search, and each deviation below comes from
        // stock or supplier.
        setErp(a.at(i), i == Zimmermann ? 3 : 0, 10 + i);
        l->slotShowKesvanArtikelInformation(a.at(i));
    }
    // No sorting configured: the order of the search.
    QCOMPARE(gezeigt(*l, a), (QList<int>{ 0, 1, 2, 3, 4, 5 }));
    auto *bar = kind<WidTecDocArtikelSortierung>(*l, "Wid_sortierung");
    QVERIFY(bar->isVisible());

    // Index 4 comes first for its stock. The others follow by price: 10, 11, 12, 13 and 15.
    QTest::mouseClick(kind<QPushButton>(*bar, "But_bestand"), Qt::LeftButton);
    QCOMPARE(l->getSortierung(), (Sortierung{ 2, 0 }));
    QCOMPARE(gezeigt(*l, a), (QList<int>{ Zimmermann, 0, 1, 2, 3, 5 }));
    // Stock still decides first, then the supplier named by the connector: index 4, then index 2
    // of supplier 21, then the rest by price.
    QTest::mouseClick(kind<QRadioButton>(*bar, "Radio_hersteller"), Qt::LeftButton);
    QCOMPARE(l->getSortierung(), (Sortierung{ 4, 0 }));
    QCOMPARE(gezeigt(*l, a), (QList<int>{ Zimmermann, TrwVoll, 0, 1, 3, 5 }));
    // Now the supplier comes first and stock no longer counts, so index 4 falls back to its place
    // by price, 14, between 13 and 15.
    QTest::mouseClick(kind<QPushButton>(*bar, "But_hersteller"), Qt::LeftButton);
    QCOMPARE(l->getSortierung(), (Sortierung{ 1, 0 }));
    QCOMPARE(gezeigt(*l, a), (QList<int>{ TrwVoll, 0, 1, 3, Zimmermann, 5 }));
    // The order of the layout follows the entries.
    auto *layout = kind<QWidget>(*l, "Wid_scrollarea")->layout();
    // Sorting the list of entries alone would change nothing on screen; the widgets have to be
    // moved in the layout too.
    QCOMPARE(layout->itemAt(0)->widget(), l->getEintraege().at(0));
    QCOMPARE(layout->itemAt(1)->widget(), l->getEintraege().at(1));
    // Three sortings, three questions for the group: the suppliers are asked for each time, even
    // when sorting by stock.
    QCOMPARE(m_katalog.connector->gefragteGruppen, (QList<int>{ 82, 82, 82 }));

    // The pair already set changes nothing, not even the supplier question.
    l->sortArtikel(Sortierung{ 1, 0 });
    QCOMPARE(m_katalog.connector->gefragteGruppen.size(), 3);
}

void TestWidTecDocArtikelListe::zweiteAnfrageWartet()
{
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    // The articles repeat a pattern of six, so 90 make 15 rounds and every kind occurs 15 times.
    const QList<TecDocArtikelWrapper> a = vieleArtikel(90);
    fuelle(*l, a);
    for (int i = 0; i < a.size(); ++i) {
        // Prices fall from 100 to 11, the reverse of the search order, so a sorting that did not
        // run would be noticed.
        setErp(a.at(i), i % 6 == Zimmermann ? 2 : 0, 100 - i);
        l->slotShowKesvanArtikelInformation(a.at(i));
    }

    // While the description filter runs (it lets events through after 42
    // shown entries), the user picks a diameter and a sort order.
    TzComboBox *durchmesser = l->getKriterienCombos().value("Durchm.");
    QList<bool> beschaeftigt;
    QList<int> gezeigtBeimEingriff;
    // A timer of 0 fires at the next chance to process events, which comes in the middle of the
    // filter run started below. This places the second request inside the first without threads.
    QTimer::singleShot(0, this, [&] {
        beschaeftigt << l->isBusy();
        gezeigtBeimEingriff << l->getAnzahl();
        // The index within werte() serves as item enum, which is right as long as the values are
        // numbered from 0 in item order. Setting the item and emitting the activation signal take
        // the place of a click in the drop-down list.
        durchmesser->setCurrentItemEnum(werte(durchmesser).indexOf("280"));
        emit durchmesser->itemEnumActivated(durchmesser->currentItemEnum());
        l->sortArtikel(Sortierung{ 2, 0 });
        // Nothing of it has happened yet.
        QCOMPARE(l->getSortierung(), (Sortierung{ 0, 0 }));
        QVERIFY(l->getAktiveFilter().isEmpty());
    });
    // Returns only after the filter run, and the requests that waited for it, are done.
    waehle(l->getBeschreibungenCombo(), QStringLiteral("Bremsscheibe"));

    // One element proves that the timer fired exactly once, and true that it did so during the
    // run. Otherwise the waiting would not have been tested at all.
    QCOMPARE(beschaeftigt, QList<bool>{ true });
    // Both ran after the first one, in turn.
    QCOMPARE(l->getAktiveFilter(), (QList<QPair<QString, QString>>{ { "Durchm.", "280" } }));
    QCOMPARE(l->getSortierung(), (Sortierung{ 2, 0 }));
    // Three of the six kinds are discs of 280 mm, which makes 3 * 15 = 45.
    QCOMPARE(l->getAnzahl(), 45);
    const QList<WidTecDocArtikelInfo *> eintraege = l->getEintraege();
    // The 15 articles with stock must lead the list, since the sorting by stock ran after the
    // filter for the diameter.
    for (int i = 0; i < 15; ++i)
        QCOMPARE(eintraege.at(i)->getArtikel()->getHerstellerName(), QStringLiteral("ZIMMERMANN"));
    QVERIFY(!l->isBusy());
}

// The picture server says nothing: the entries' pictures are one wait. Once
// the user stopped waiting for the first entry's picture, no further picture
// is asked for and none waits; every entry says its picture was not loaded.
void TestWidTecDocArtikelListe::bilderEinerWartezeit()
{
    m_katalog.settings->setBilder(1);
    QList<TecDocArtikelWrapper> a;
    for (int i = 0; i < 3; ++i) {
        QJsonObject json = fixtureArtikel().at(i).toObject();
        const QString pfad = QStringLiteral("/bild/%1.png").arg(i);
        // The server takes the request and never answers, so a wait for the picture can end only
        // by being cancelled or by running out.
        m_katalog.server.setReply(pfad, TestHttpServer::Reply::silent());
        json.insert(QStringLiteral("images"),
                    QJsonArray{ QJsonObject{ { "fileName", "b.png" },
                                             { "imageURL200", m_katalog.server.url(pfad).toString() } } });
        // These articles get the connector, unlike those of kriterienArtikel(), as their pictures
        // are to be loaded from the server.
        a << TecDocArtikelWrapper(new TecDocArtikel(0, json, m_katalog.connector.get()));
    }
    QStringList gegenstellen;
    // Without a delay the display function is called as soon as a wait begins. The former value is
    // kept, because this setting applies to the whole program and has to be restored.
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    // Plays the user who stops waiting as soon as the display would appear. Waits for anything but
    // the picture server are left alone, and nullptr means that no window is shown. It holds a
    // reference to the local list, so it must be taken out before that list goes away.
    const TzWarten::Anzeige vorher = TzWarten::setAnzeige([&gegenstellen](TzWarten &warten) -> QWidget * {
        if (warten.getGegenstelle().startsWith(QLatin1String("TecDoc-Bildserver"))) {
            gegenstellen << warten.getGegenstelle();
            warten.abbrechen();
        }
        return nullptr;
    });
    auto l = liste();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    fuelle(*l, a);
    // Filling has returned, so all picture waits are over and the former display and delay can be
    // put back before the checks.
    TzWarten::setAnzeige(vorher);
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);

    WidgetEingabe::bild(l.get(), QStringLiteral("artikelliste_bilder_nicht_geladen"));
    // Three entries with a picture each, but only one wait: the cancellation for the first one
    // holds for the others.
    QCOMPARE(gegenstellen.size(), 1);
    QCOMPARE(l->getAnzahl(), 3);
    for (WidTecDocArtikelInfo *eintrag : l->getEintraege()) {
        auto *bild = eintrag->findChild<QLabel *>(QStringLiteral("Lblv_bild_kurz"));
        // Each entry says that its picture was not waited for and offers a button to load it after
        // all, so the cancellation is not final for the user.
        QCOMPARE(bild->text(), QStringLiteral("Bild: nicht gewartet"));
        QVERIFY(eintrag->findChild<QToolButton *>(QStringLiteral("But_bilder_laden")));
    }
    // Picture 0 was the one waited for, so its request is not checked. The other two must not even
    // have been sent.
    QCOMPARE(m_katalog.server.requestCount(QStringLiteral("/bild/1.png")), 0);
    QCOMPARE(m_katalog.server.requestCount(QStringLiteral("/bild/2.png")), 0);
}

// Supplies main() with a QApplication, which widgets need. As the test class with its Q_OBJECT
// stands in a .cpp file, the output of moc has to be included after it.
QTEST_MAIN(TestWidTecDocArtikelListe)
#include "tst_widtecdocartikelliste.moc"
