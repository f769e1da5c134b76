/*
 * Tests the document tabs of the client, mostly WidKordoWartezustand, against a test server that
 * answers from fixtures. The usual path is to build a tab, let lade() request the list, click a
 * document in the tree and then compare tree, detail panel, line table and buttons with what the
 * fixture holds. The requests the server received are counted or read back to show when the tab
 * asks it and when it works on loaded data. The server and the settings are shared by all tests,
 * so init() sets them up again before each one, and message boxes are caught in m_boxen instead of
 * being shown. Tests that replace the server's answer do so after the load unless the load itself
 * is meant to get it.
 */
#include "client/basket/kordotagesbestellmengen.h"
#include "client/documents/widkordosummen.h"
#include "client/documents/widkordorechnungen.h"
#include "client/documents/widkordowartezustand.h"
#include "client/documents/kordobelegausgabe.h"
#include "protocol/client/pelmorabildcache.h"
#include "tests/client/documents/druckseitetesthilfe.h"
#include "tests/client/documents/belegtesthilfe.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/support/adresspruefung.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"
#include "widgets/dlgbilderansicht.h"
#include "widgets/widbelegbemerkungen.h"

#include <QDataStream>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QToolButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

#include <malloc.h>

using namespace BelegTest;

namespace {

// Takes the files the client hands to the desktop's viewer.
class UrlFaenger : public QObject
{
    Q_OBJECT

public:
    // Filled in the order of the calls; a test reads it after the action that should open a file.
    QList<QUrl> urls;

public slots:
    // QDesktopServices::setUrlHandler() is given this name as a string, so it has to stay a slot
    // with one QUrl, and a change of the name must be made there too.
    void oeffnen(const QUrl &url) { urls << url; }
};

// The server's answer to a print query for an order: its PDF and one page
// in Qt's picture format.
QString druckAntwort(int id, const QString &nummer)
{
    const QByteArray seite = DruckseiteTestHilfe::druckseite(nummer);

    PelmoraAuftrag auftrag;
    auftrag.setId(id);
    auftrag.setBelegnummer(nummer);
    // Not a whole PDF, just bytes that printActions() finds again unchanged in the written file.
    auftrag.setPdf("%PDF-1.4");
    auftrag.setDruckausgaben({seite});
    PelmoraBelegListe liste;
    liste.addAuftrag(auftrag);
    QDomDocument dokument;
    // The answer is built by the program's own classes, so it has the form the client reads
    // without a second fixture to maintain.
    dokument.appendChild(liste.toXml(dokument, ClientKordo, PelmoraContent::getProtokollVersion()));
    // An indent of -1 writes no line breaks or blanks between the elements.
    return dokument.toString(-1);
}

// The list of the fixture with order A-5004 of that many lines (its first
// line repeated under new ids).
QString mitGrossemAuftrag(int zeilen)
{
    QDomDocument dokument;
    dokument.setContent(datei(QStringLiteral("wartezustand.xml")));
    QDomElement beleg = dokument.documentElement().firstChildElement(QStringLiteral("beleg"));
    // The walk ends only at id 5004, so the fixture must keep a document with that id.
    while (beleg.attribute(QStringLiteral("id")) != QLatin1String("5004"))
        beleg = beleg.nextSiblingElement(QStringLiteral("beleg"));
    const QDomElement vorlage = beleg.firstChildElement(QStringLiteral("position"));
    // Starts at 1 because the line already there counts as the first: for 1200, the loop adds 1199
    // copies.
    for (int i = 1; i < zeilen; ++i) {
        // A deep copy, so the sub-line comes along. largeDocumentListedHoldsLittle() therefore
        // counts 5000 lines and 10000 with their sub-lines.
        QDomElement zeile = vorlage.cloneNode(true).toElement();
        // The copies get 20001 and up; only the copied line itself is renumbered, not its
        // sub-line.
        zeile.setAttribute(QStringLiteral("id"), 20000 + i);
        beleg.appendChild(zeile);
    }
    return dokument.toString(-1);
}

// The bytes the allocator hands out now: what the program holds.
qint64 gehalten()
{
    const struct mallinfo2 info = mallinfo2();
    // Both figures are needed: glibc serves large blocks by mmap and counts them in hblkhd, not in
    // uordblks.
    return qint64(info.uordblks + info.hblkhd);
}

bool summenFeldSichtbar(const WidSummen *panel, int summe)
{
    QFrame *feld = panel->getSummenFeld(summe);
    // isVisibleTo() also works for a tab that was never shown, where isVisible() would be false
    // for everything. A field the panel does not have counts as not visible.
    return feld && feld->isVisibleTo(panel);
}

} // namespace

// Lets a PelmoraPosition travel in a QVariant, which is how QSignalSpy keeps the arguments of
// wantGutschrift() in creditNoteEntry().
Q_DECLARE_METATYPE(PelmoraPosition)

class TestWidKordoBelege : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void documentsUnderTheirGroups();
    void documentWithAFigureOfNoSense_data();
    void documentWithAFigureOfNoSense();
    void groupingByDate();
    void orderNumberColumn_data();
    void orderNumberColumn();
    void search_data();
    void search();
    void searchHidingTheCurrentDocument();
    void searchTotalsWhatItShows();
    void searchStaysOverAReload();
    void showBeleg_data();
    void showBeleg();
    void largeDocumentLeftGivesItsPagesBack();
    void largeDocumentListedHoldsLittle();
    void todaysQuantities();
    void detailPanel_data();
    void detailPanel();
    void trackingNumbers();
    void panelAtLaptopSize_data();
    void panelAtLaptopSize();
    void buttons_data();
    void buttons();
    void salesPricesHidden();
    void printActions_data();
    void printActions();
    void waitsNameWhatTheyWaitFor_data();
    void waitsNameWhatTheyWaitFor();
    void creditNoteEntry_data();
    void creditNoteEntry();
    void missingPictureFetchedOnce();
    void failedPictureFetchKeepsPanelAndActionsTogether();
    void otherDocumentChosenWhileThePicturesLoad();
    void picturesOpenInTheViewer();

private:

    // One server for the whole run, started in initTestCase(). Its answers and its list of
    // requests are made ready for each test by init().
    TestPelmoraServer m_server;
    // The boxes caught since init(), oldest first. Tests check the number as well as the text, so
    // a box too many is noticed.
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_antworten;
};

void TestWidKordoBelege::initTestCase()
{
    qRegisterMetaType<PelmoraPosition>();
    // If the start or the profile fails, Qt Test runs none of the tests.
    QVERIFY(starte(m_server));
    QVERIFY(setzeProfil(m_server));
}

void TestWidKordoBelege::init()
{
    // Runs before each data row too, so request counts start anew: after one lade() a test expects
    // exactly one request.
    vorbereiten(m_server);
    setzeKonfiguration();
    // Without the hook a message box would wait for a click that no test gives.
    fangeBoxen(m_boxen, m_antworten);
}

void TestWidKordoBelege::cleanup()
{
    // Runs after a failed test as well, so neither the hook nor a changed clock reaches the next
    // one.
    TzMeldung::setBoxHook({});
    TzClock::reset();
}

void TestWidKordoBelege::form()
{
    WidKordoWartezustand tab;
    // The name is that of the shared base, although the tab built here is the one for pending
    // documents.
    QCOMPARE(tab.objectName(), QStringLiteral("WidKordoBelege"));
    QCOMPARE(tab.size(), QSize(732, 482));
    auto *splitter = tab.findChild<QSplitter *>(QStringLiteral("Splitter"));
    QCOMPARE(splitter->handleWidth(), 5);
    QVERIFY(!splitter->childrenCollapsible());

    TzTreeView *tree = baum(&tab);
    QCOMPARE(tree->columnCount(), 6);
    QStringList kopf;
    // Only the first four columns have a title to check. The other two hold the kind and the id of
    // a document and stay hidden.
    for (int spalte = 0; spalte < 4; ++spalte)
        kopf << tree->model()->headerData(spalte, Qt::Horizontal).toString();
    QCOMPARE(kopf, (QStringList{"Beleg", "Bestellnummer", "Datum", "Preis"}));
    QVERIFY(tree->isColumnHidden(WidKordoBelege::SpTyp));
    QVERIFY(tree->isColumnHidden(WidKordoBelege::SpId));
    // Hidden as long as no loaded document has an order number; orderNumberColumn() tests when it
    // appears.
    QVERIFY(tree->isColumnHidden(WidKordoBelege::SpBestellnummer));
    QVERIFY(!tree->isColumnHidden(WidKordoBelege::SpDatum));
    QVERIFY(tree->isSortingEnabled());
    QCOMPARE(tree->getModel()->getSortMode(), int(TzTreeModel::SortUnterEbenen));

    // The panel starts empty, and the print menu offers the three kinds.
    QVERIFY(!tab.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());
    QVERIFY(tab.findChild<QGroupBox *>(QStringLiteral("Group_belegdaten"))->isHidden());
    auto *drucken = tab.findChild<QToolButton *>(QStringLiteral("But_drucken"));
    QVERIFY(!drucken->isEnabled());
    QCOMPARE(drucken->popupMode(), QToolButton::InstantPopup);
    QStringList arten;
    // The number behind each action is the print kind. printActions() uses the same 1 to 3 as its
    // art and finds the action at art - 1.
    for (const QAction *action : drucken->menu()->actions())
        arten << action->text() + QLatin1Char('=') + action->data().toString();
    QCOMPARE(arten, (QStringList{"Als PDF öffnen=1", "Standarddrucker=2", "Druckerauswahl...=3"}));

    // The four groups of the pending documents, in their order.
    QCOMPARE(text(tree), QStringLiteral("Bestellungen Anfragen Lieferscheine Angebote"));
    QVERIFY(tree->getTopLevelRecord(0)->getItem(0)->isBold());
    // Tab order of the form.
    const QStringList reihenfolge{"Lineed_volltextsuche", "TreeView", "Check_gutschriften_separat",
                                  "Check_gruppierung_nach_datum", "But_reload", "But_bemerkung", "Tab",
                                  "But_kunde_wechseln", "But_loeschen", "But_in_warenkorb", "But_bestellen",
                                  "But_drucken"};
    for (int i = 0; i + 1 < reihenfolge.size(); ++i) {
        QWidget *von = tab.findChild<QWidget *>(reihenfolge.at(i));
        QWidget *naechstes = von->nextInFocusChain();
        // The chain also holds widgets that cannot take the focus and inner parts of the widget
        // just left, such as a view's viewport. They are skipped, because the list names only the
        // stops of the Tab key.
        while (naechstes->focusPolicy() == Qt::NoFocus || naechstes->parentWidget() == von)
            naechstes = naechstes->nextInFocusChain();
        QVERIFY2(naechstes == tab.findChild<QWidget *>(reihenfolge.at(i + 1)), qPrintable(reihenfolge.at(i)));
    }
}

void TestWidKordoBelege::documentsUnderTheirGroups()
{
    WidKordoWartezustand tab;
    lade(tab);
    TzTreeView *tree = baum(&tab);
    // One text for the whole tree: each group is followed by its documents in brackets. That
    // checks order, grouping and completeness in a single comparison.
    QCOMPARE(text(tree), QStringLiteral("Bestellungen[A-5001,A-5003,A-5004] Anfragen[A-5002,A-5005] "
                                        "Lieferscheine[L-7001] Angebote[AN-8001]"));

    // A document row carries its kind and id in the hidden columns, its date
    // and its gross total; a group row totals the documents below it.
    const TzTreeRecord *auftrag = zeile(tree, QStringLiteral("A-5001"));
    QCOMPARE(auftrag->getItemInteger(WidKordoBelege::SpTyp)->getInteger(), int(PelmoraBeleg::Auftrag));
    QCOMPARE(auftrag->getItemInteger(WidKordoBelege::SpId)->getInteger(), 5001);
    QCOMPARE(auftrag->getItemDatum(WidKordoBelege::SpDatum)->getDatum(), QDate(2026, 3, 5));
    QCOMPARE(auftrag->getItem(WidKordoBelege::SpBestellnummer)->toString(), QStringLiteral("WS-0815"));
    // Prices are compared in cents as text: 226.10 € reads "22610". It is the sum of the 26,10 €
    // paid and 200,00 € open that detailPanel() expects for this order.
    QCOMPARE(auftrag->getItemPreis(WidKordoBelege::SpPreis)->getPreis().toCentString(), QStringLiteral("22610"));
    // 28560 is the 22610 of A-5001 plus 5950 for A-5003 and A-5004 together, the sum
    // groupingByDate() finds on their day row.
    QCOMPARE(tree->getTopLevelRecord(0)->getItemPreis(WidKordoBelege::SpPreis)->getPreis().toCentString(),
             QStringLiteral("28560"));

    // The marker: the information picture for a new remark of the server.
    const QImage information = Tz::getPixmap(Tz::IconInformationGruen, 11).toImage();
    QCOMPARE(zeile(tree, QStringLiteral("A-5002"))->getItem(0)->getPixmap().toImage(), information);
    // A document without the marker still carries a picture, as high as the marker but a different
    // one.
    const QPixmap leer = auftrag->getItem(0)->getPixmap();
    QCOMPARE(leer.height(), 11);
    QVERIFY(leer.toImage() != information);

    // A second load replaces the rows.
    lade(tab);
    // The same text as after the first load: rows added to the old ones would show each document
    // twice.
    QCOMPARE(text(tree), QStringLiteral("Bestellungen[A-5001,A-5003,A-5004] Anfragen[A-5002,A-5005] "
                                        "Lieferscheine[L-7001] Angebote[AN-8001]"));
}

void TestWidKordoBelege::documentWithAFigureOfNoSense_data()
{
    QTest::addColumn<QString>("belegnummer"); // as the answer writes it (XML-escaped)
    QTest::addColumn<QString>("angaben");     // the document's figures, XML-escaped
    QTest::addColumn<QString>("gezeigt");     // what the clerk reads of the document and the figure

    // The whole sentence the clerk reads. %1 takes the attribute as the answer wrote it, so each
    // row proves that the right figure is named.
    const QString beleg = QStringLiteral("Der Beleg A-10 (auftrag 10) konnte nicht gelesen werden. Der Beleg "
                                         "enthält die Angabe %1, die kein gültiger Betrag oder Satz ist.");
    QTest::newRow("infinite total") << "A-10" << "endpreis_brutto=\"inf\""
                                    << beleg.arg("endpreis_brutto=\"inf\"");
    // From here on the total is valid, so the message must pick out the figure that is not.
    QTest::newRow("early-payment discount not a number")
        << "A-10" << "endpreis_brutto=\"11,90\" skonto=\"NaN\"" << beleg.arg("skonto=\"NaN\"");
    QTest::newRow("early-payment discount negative")
        << "A-10" << "endpreis_brutto=\"11,90\" skonto_effektiv=\"-5\"" << beleg.arg("skonto_effektiv=\"-5\"");
    // A finite number that a double can hold, refused because of its size and not because it could
    // not be read.
    QTest::newRow("discount beyond any rate")
        << "A-10" << "endpreis_brutto=\"11,90\" belegrabatt=\"1e308\"" << beleg.arg("belegrabatt=\"1e308\"");
    QTest::newRow("discount no figure")
        << "A-10" << "endpreis_brutto=\"11,90\" belegrabatt=\"abc\"" << beleg.arg("belegrabatt=\"abc\"");
    // Markup of the answer is shown as the text it is: no bold number, no
    // picture of the clerk's disk.
    QTest::newRow("markup in the answer")
        << "&lt;b&gt;A-10&lt;/b&gt;" << "endpreis_brutto=\"&lt;img src=&quot;file:///etc/hostname&quot;&gt;\""
        << "Der Beleg <b>A-10</b> (auftrag 10) konnte nicht gelesen werden. Der Beleg enthält die Angabe "
           "endpreis_brutto=\"<img src=\"file:///etc/hostname\">\", die kein gültiger Betrag oder Satz ist.";
}

// A list whose document holds a total of no sense is refused in words that
// name the document and the figure, shown as text: the tab shows no list
// (before, the document showed with a made-up 0,00, or was missing without
// a word), and the box reads as the answer wrote it.
void TestWidKordoBelege::documentWithAFigureOfNoSense()
{
    QFETCH(QString, belegnummer);
    QFETCH(QString, angaben);
    QFETCH(QString, gezeigt);
    // The second document, A-11, is without fault. It is there to show that one bad figure refuses
    // the whole answer and not just its own document.
    m_server.setAntwort(RequestBelegAnfrage,
                        TestPelmoraServer::Antwort::mitInhalt(
                            QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"10\" belegnummer=\"%1\" "
                                           "belegdatum=\"2026-03-05\" %2/>"
                                           "<beleg typ=\"auftrag\" id=\"11\" belegnummer=\"A-11\" "
                                           "belegdatum=\"2026-03-05\" endpreis_brutto=\"11,90\"/></belegliste>")
                                .arg(belegnummer, angaben)));
    WidKordoWartezustand tab;
    lade(tab);
    // Waits for the box, which may come after lade() has returned.
    QTRY_COMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Fehler);
    const QString angezeigt = WidgetEingabe::angezeigterText(m_boxen.first());
    // Tests for the sentence inside the text, since the box says more: the next check looks for
    // the note that the answer was not taken over.
    QVERIFY2(angezeigt.contains(gezeigt), qPrintable(angezeigt));
    QVERIFY2(angezeigt.contains(QStringLiteral("Die Antwort wurde nicht übernommen.")), qPrintable(angezeigt));
    // No document of the refused answer: the groups stand empty.
    QCOMPARE(text(baum(&tab)), QStringLiteral("Bestellungen Anfragen Lieferscheine Angebote"));
}

void TestWidKordoBelege::groupingByDate()
{
    WidKordoWartezustand tab;
    lade(tab);
    TzTreeView *tree = baum(&tab);
    auto *check = tab.findChild<QCheckBox *>(QStringLiteral("Check_gruppierung_nach_datum"));
    // Clicks near the left edge, on the box itself. The widget can be wider than its caption, and
    // a click in the empty part beside it would not switch it.
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));

    // Documents of one group and day share a day row.
    QCOMPARE(text(tree), QStringLiteral("Bestellungen[05.03.2026[A-5001],01.03.2026[A-5003,A-5004]] "
                                        "Anfragen[04.03.2026[A-5002,A-5005]] Lieferscheine[05.03.2026[L-7001]] "
                                        "Angebote[20.02.2026[AN-8001]]"));
    // The day rows already show the date, so the column would only repeat it.
    QVERIFY(tree->isColumnHidden(WidKordoBelege::SpDatum));
    QVERIFY(KordoSettings::instance()->isBelegeNachDatumGruppieren());
    // One request for the load and one more that came with the switch to grouping.
    QCOMPARE(m_server.anzahlEmpfangen(), 2);
    // A day row totals its documents and shows no details.
    TzTreeRecord *tag = zeile(tree, QStringLiteral("01.03.2026"));
    // The documents of 01.03.2026, A-5003 and A-5004, come to 59.50 € together.
    QCOMPARE(tag->getItemPreis(WidKordoBelege::SpPreis)->getPreis().toCentString(), QStringLiteral("5950"));
    QVERIFY(klicke(tree, QStringLiteral("01.03.2026")));
    // A day row can be clicked and become current, but it stands for no single document, so the
    // tab has none.
    QVERIFY(tab.getAktuellerBeleg().isNull());

    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    QCOMPARE(text(tree), QStringLiteral("Bestellungen[A-5001,A-5003,A-5004] Anfragen[A-5002,A-5005] "
                                        "Lieferscheine[L-7001] Angebote[AN-8001]"));
    // Without day rows the dates need their column again, and the stored choice follows the box.
    QVERIFY(!tree->isColumnHidden(WidKordoBelege::SpDatum));
    QVERIFY(!KordoSettings::instance()->isBelegeNachDatumGruppieren());

    // The next tab takes the stored choice.
    KordoSettings::instance()->setBelegeNachDatumGruppieren(true);
    WidKordoWartezustand neu;
    QVERIFY(neu.findChild<QCheckBox *>(QStringLiteral("Check_gruppierung_nach_datum"))->isChecked());
}

void TestWidKordoBelege::orderNumberColumn_data()
{
    // The documents the server sends; an empty list stands for the whole fixture.
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("sichtbar");

    QTest::newRow("none has an order number") << QList<int>{5002, 5004, 8001} << false;
    // A single document with a number is enough: 5002 has none, 5003 has WS-0900.
    QTest::newRow("one has") << QList<int>{5002, 5003} << true;
    QTest::newRow("all documents") << QList<int>{} << true;
}

void TestWidKordoBelege::orderNumberColumn()
{
    QFETCH(QList<int>, ids);
    QFETCH(bool, sichtbar);

    // Set before the load, because the load itself must get the shortened list.
    if (!ids.isEmpty())
        m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::mitInhalt(
                                                     nurBelege(QStringLiteral("wartezustand.xml"), ids)));
    WidKordoWartezustand tab;
    lade(tab);
    // The column is shown or hidden by what the load brought, not by a setting.
    QCOMPARE(!baum(&tab)->isColumnHidden(WidKordoBelege::SpBestellnummer), sichtbar);
}

void TestWidKordoBelege::search_data()
{
    QTest::addColumn<QString>("suche");
    QTest::addColumn<QString>("baum");

    // The tree without a search. The rows that expect less show that groups without a match go
    // too.
    const QString alle = QStringLiteral("Bestellungen[A-5001,A-5003,A-5004] Anfragen[A-5002,A-5005] "
                                        "Lieferscheine[L-7001] Angebote[AN-8001]");
    QTest::newRow("empty") << QString() << alle;
    // Blanks alone count as no search, not as a text that has to occur.
    QTest::newRow("only blanks") << QStringLiteral("   ") << alle;
    // Found in a sub-line, the text shows the document that holds the line.
    QTest::newRow("maker's number of a sub-line") << QStringLiteral("hn-sub-77")
                                                   << QStringLiteral("Bestellungen[A-5001]");
    QTest::newRow("maker, any case, blanks around") << QStringLiteral("  bOSCH ")
                                                     << QStringLiteral("Bestellungen[A-5001] Anfragen[A-5005] "
                                                                       "Lieferscheine[L-7001]");
    QTest::newRow("order number") << QStringLiteral("WS-0815")
                                  << QStringLiteral("Bestellungen[A-5001] Lieferscheine[L-7001]");
    // The date is searched in the form the tree shows, day first, and not as the server writes it.
    QTest::newRow("date as shown") << QStringLiteral("04.03.2026")
                                   << QStringLiteral("Anfragen[A-5002,A-5005]");
    // Two blanks between the names find the orderer all the same, and case does not matter.
    QTest::newRow("orderer with doubled blank") << QStringLiteral("eva  roth")
                                                << QStringLiteral("Anfragen[A-5002]");
    QTest::newRow("employee") << QStringLiteral("T. Lang")
                              << QStringLiteral("Anfragen[A-5002]");
    QTest::newRow("description") << QStringLiteral("zündkerze")
                                 << QStringLiteral("Bestellungen[A-5004]");
    // A part of the number is enough: "an-80" finds AN-8001.
    QTest::newRow("document number") << QStringLiteral("an-80")
                                     << QStringLiteral("Angebote[AN-8001]");
    // With no match not even the groups are left, so the text of the tree is empty.
    QTest::newRow("nothing") << QStringLiteral("xyz")
                             << QString();
}

void TestWidKordoBelege::search()
{
    QFETCH(QString, suche);
    QFETCH(QString, baum);

    WidKordoWartezustand tab;
    lade(tab);
    auto *zeile = tab.findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche"));
    WidgetEingabe::tippe(zeile, suche);
    // Written with the namespace because the fetched column of the same name hides the function
    // here.
    QCOMPARE(text(BelegTest::baum(&tab)), baum);
    // No request is made for searching.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
}

void TestWidKordoBelege::searchHidingTheCurrentDocument()
{
    WidKordoWartezustand tab;
    lade(tab);
    TzTreeView *tree = baum(&tab);
    QVERIFY(klicke(tree, QStringLiteral("A-5001")));
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 5001);
    QVERIFY(tab.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());

    // Only A-5002 has this orderer, so the current A-5001 is among the rows that go.
    QTest::keyClicks(tab.findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche")), QStringLiteral("Eva"));
    // Its group holds nothing that matches and went too.
    QVERIFY(tree->getCurrentRecord() == nullptr);
    // The current row is dropped and not moved to a visible one. Panel and actions must then stand
    // without a document, so that no button acts on something the user no longer sees.
    QVERIFY(tab.getAktuellerBeleg().isNull());
    QVERIFY(!tab.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());
    QVERIFY(tab.findChild<QGroupBox *>(QStringLiteral("Group_belegdaten"))->isHidden());
}

void TestWidKordoBelege::searchTotalsWhatItShows()
{
    WidKordoWartezustand tab;
    lade(tab);
    TzTreeView *tree = baum(&tab);
    auto *check = tab.findChild<QCheckBox *>(QStringLiteral("Check_gruppierung_nach_datum"));
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    // The total of the row whose first column has that text, in cents. It works for groups as well
    // as for days.
    const auto summe = [tree](const QString &erste) {
        return zeile(tree, erste)->getItemPreis(WidKordoBelege::SpPreis)->getPreis().toCentString();
    };
    QCOMPARE(summe(QStringLiteral("Bestellungen")), QStringLiteral("28560"));

    // Only the groups and days with a matching document stay, each totalling
    // the documents it shows.
    auto *suche = tab.findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche"));
    // Matches the five orders A-5001 to A-5005 and leaves out the delivery note and the offer.
    QTest::keyClicks(suche, QStringLiteral("A-500"));
    QCOMPARE(text(tree), QStringLiteral("Bestellungen[05.03.2026[A-5001],01.03.2026[A-5003,A-5004]] "
                                        "Anfragen[04.03.2026[A-5002,A-5005]]"));
    // Typed on to "A-5001", which narrows the first result.
    QTest::keyClicks(suche, QStringLiteral("1"));
    QCOMPARE(text(tree), QStringLiteral("Bestellungen[05.03.2026[A-5001]]"));
    // The 5950 of the day now hidden is gone from the total of the group: 28560 - 5950 = 22610.
    QCOMPARE(summe(QStringLiteral("Bestellungen")), QStringLiteral("22610"));
    QCOMPARE(summe(QStringLiteral("05.03.2026")), QStringLiteral("22610"));
    // The rows are hidden, not removed, so zeile() still finds them and their totals can come
    // back.
    QVERIFY(tree->isRecordHidden(zeile(tree, QStringLiteral("01.03.2026"))));
    QVERIFY(tree->isRecordHidden(zeile(tree, QStringLiteral("Angebote"))));

    // Emptied, the search shows every group with its full total again.
    QTest::keyClick(suche, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(suche, Qt::Key_Backspace);
    QCOMPARE(text(tree), QStringLiteral("Bestellungen[05.03.2026[A-5001],01.03.2026[A-5003,A-5004]] "
                                        "Anfragen[04.03.2026[A-5002,A-5005]] Lieferscheine[05.03.2026[L-7001]] "
                                        "Angebote[20.02.2026[AN-8001]]"));
    QCOMPARE(summe(QStringLiteral("Bestellungen")), QStringLiteral("28560"));
    // A day that was hidden must have its total again too, not only the group above it.
    QCOMPARE(summe(QStringLiteral("01.03.2026")), QStringLiteral("5950"));
}

void TestWidKordoBelege::searchStaysOverAReload()
{
    WidKordoWartezustand tab;
    tab.show();
    // The window has to be active, since a field in an inactive window never reports the focus
    // that is checked at the end.
    QVERIFY(QTest::qWaitForWindowActive(&tab));
    lade(tab);
    auto *suche = tab.findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche"));
    QTest::keyClicks(suche, QStringLiteral("bb-200"));
    QTest::mouseClick(tab.findChild<QPushButton *>(QStringLiteral("But_reload")), Qt::LeftButton);

    // The new rows are searched as they come; the search text is ready to be
    // typed over.
    QCOMPARE(text(baum(&tab)), QStringLiteral("Bestellungen[A-5001] Lieferscheine[L-7001]"));
    // The whole text is selected, so the next key replaces it.
    QCOMPARE(suche->selectedText(), QStringLiteral("bb-200"));
    QVERIFY(suche->hasFocus());
}

void TestWidKordoBelege::showBeleg_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("gezeigt");

    QTest::newRow("loaded order") << int(PelmoraBeleg::Auftrag) << 5001 << true;
    QTest::newRow("loaded delivery note") << int(PelmoraBeleg::Lieferschein) << 7001 << true;
    // No document of the list has this id, of whatever kind.
    QTest::newRow("id the load did not bring") << int(PelmoraBeleg::Auftrag) << 5999 << false;
    // 5001 is in the list, but as an order. The lookup must match the kind and the id together.
    QTest::newRow("id of another kind") << int(PelmoraBeleg::Lieferschein) << 5001 << false;
}

void TestWidKordoBelege::showBeleg()
{
    QFETCH(int, typ);
    QFETCH(int, id);
    QFETCH(bool, gezeigt);

    WidKordoWartezustand tab;
    lade(tab);
    // Something shown before, which must go when the document is unknown.
    tab.showBeleg(PelmoraBeleg::Angebot, 8001);
    // Makes sure that something is shown, otherwise the check for an emptied panel would prove
    // nothing.
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 8001);
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    QVERIFY(!tabelle->getPositionen().isEmpty());

    tab.showBeleg(PelmoraBeleg::Typ(typ), id);
    TzTreeView *tree = baum(&tab);
    if (gezeigt) {
        QCOMPARE(tab.getAktuellerBeleg()->getId(), id);
        // The tree has to move along: its current row must name the same document as the panel.
        QCOMPARE(tree->getCurrentRecord()->getItemInteger(WidKordoBelege::SpId)->getInteger(), id);
        QVERIFY(tab.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());
    } else {
        QVERIFY(tab.getAktuellerBeleg().isNull());
        QVERIFY(!tab.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());
        QVERIFY(tab.findChild<QGroupBox *>(QStringLiteral("Group_belegdaten"))->isHidden());
        // The lines of the document shown before go with it.
        QCOMPARE(tabelle->rowCount(), 0);
        QVERIFY(tabelle->getPositionen().isEmpty());
    }
}

void TestWidKordoBelege::largeDocumentLeftGivesItsPagesBack()
{
    // Order A-5004 of 1,200 lines beside the fixture's small documents.
    const QString gross = mitGrossemAuftrag(1200);
    // A handler answers each request, so the large list is there whenever the tab asks, not just
    // for the load.
    m_server.setAntwortHandler(
        [gross](const TestPelmoraServer::Empfang &) { return TestPelmoraServer::Antwort::mitInhalt(gross); });

    WidKordoWartezustand tab;
    lade(tab);
    TzTreeView *tree = baum(&tab);
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    // Both small documents are shown once before the count is read, so that anything done only on
    // first showing is behind them.
    QVERIFY(klicke(tree, QStringLiteral("A-5001")));
    QVERIFY(klicke(tree, QStringLiteral("A-5005")));
    QCoreApplication::processEvents();
    // From one small document to another nothing is given back.
    const int vorher = Tz::getSpeicherRueckgaben();
    QVERIFY(klicke(tree, QStringLiteral("A-5001")));
    QCoreApplication::processEvents();
    QCOMPARE(Tz::getSpeicherRueckgaben(), vorher);

    QVERIFY(klicke(tree, QStringLiteral("A-5004")));
    // At least 1200, because the sub-lines take rows of their own.
    QVERIFY(tabelle->rowCount() >= 1200);
    QCoreApplication::processEvents();
    // Showing the large document gives nothing back yet; only leaving it does.
    QCOMPARE(Tz::getSpeicherRueckgaben(), vorher);
    // Another document takes its place: what the large one's table held goes.
    QVERIFY(klicke(tree, QStringLiteral("A-5005")));
    // Waits, since the memory is given back from the event loop and not within the click.
    QTRY_COMPARE(Tz::getSpeicherRueckgaben(), vorher + 1);
    // So too when the panel is emptied for a document the list does not hold.
    QVERIFY(klicke(tree, QStringLiteral("A-5004")));
    QCoreApplication::processEvents();
    tab.showBeleg(PelmoraBeleg::Auftrag, 99999);
    QCOMPARE(tabelle->rowCount(), 0);
    // The second large document left counts once more, so the total is two above the start.
    QTRY_COMPARE(Tz::getSpeicherRueckgaben(), vorher + 2);
}

// A listed document of many lines that the panel does not show holds
// little of what its lines took spread out (a sent order of 20,000 lines
// kept 2 to 3 KB a line while it was only listed), whether it was shown
// before or not; shown again, it is whole, and the search finds its lines.
void TestWidKordoBelege::largeDocumentListedHoldsLittle()
{
#if KORDO_ADRESSPRUEFUNG
    // The measured figures come from glibc's allocator, which AddressSanitizer replaces.
    QSKIP("AddressSanitizer's allocator gives no figures of what is held");
#endif
    const int zeilen = 5000;
    const QString gross = mitGrossemAuftrag(zeilen);
    m_server.setAntwortHandler(
        [gross](const TestPelmoraServer::Empfang &) { return TestPelmoraServer::Antwort::mitInhalt(gross); });
    WidKordoWartezustand tab;
    TzTreeView *tree = baum(&tab);
    // Puts a small document in the panel and then runs the event loop and the pending
    // deleteLater() calls. Widgets waiting for deletion would otherwise be counted as memory held.
    const auto zeigeKleinen = [&]() {
        QVERIFY(klicke(tree, QStringLiteral("A-5001")));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    lade(tab);
    zeigeKleinen();
    // Measured with A-5004 in the list but never shown, the first of the two cases.
    const qint64 ungezeigt = gehalten();

    // Shown, it has every line (each with the sub-line of the fixture's).
    QVERIFY(klicke(tree, QStringLiteral("A-5004")));
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    // The argument is the depth: 0 counts the top-level lines, 5000, and 1 adds their sub-lines,
    // which makes 10000.
    QCOMPARE(tab.getAktuellerBeleg()->getPositionAnzahl(0), zeilen);
    QCOMPARE(tab.getAktuellerBeleg()->getPositionAnzahl(1), 2 * zeilen);
    QCOMPARE(tabelle->getPositionen().size(), 2 * zeilen);
    zeigeKleinen();
    // The second case: the large document was shown and has been left for a small one.
    const qint64 verlassen = gehalten();
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 5001);
    // The search looks into its lines as before.
    auto *suche = tab.findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche"));
    WidgetEingabe::tippe(suche, QStringLiteral("zündkerze"));
    // Only A-5004 has this word in its lines, so finding it proves that its lines are still
    // searchable while it is not shown.
    QCOMPARE(text(tree), QStringLiteral("Bestellungen[A-5004]"));
    WidgetEingabe::tippe(suche, QString());

    // What the documents hold is what goes when they go.
    tab.clear();
    QCoreApplication::processEvents();
    // The base for both cases. The difference to it is what the documents hold, free of what
    // program and tab need anyway.
    const qint64 ohne = gehalten();
    // The limit is 200 bytes a line, 1,000,000 for 5000 lines. A difference of 600,000 would be
    // reported as 120 bytes a line.
    for (const qint64 mit : {ungezeigt, verlassen})
        QVERIFY2(mit - ohne < 200 * zeilen, qPrintable(QStringLiteral("%1 bytes a line").arg((mit - ohne) / zeilen)));
}

void TestWidKordoBelege::todaysQuantities()
{
    // Something left from before the load must not stay.
    KordoTagesBestellmengen::instance().insert(4242, Menge(7.0));
    WidKordoWartezustand tab;
    lade(tab);

    // Today's order 5001 and delivery note 7001, top-level article lines only.
    QHash<int, QString> mengen;
    // The quantities are compared as text with their unit, by article id.
    for (auto it = KordoTagesBestellmengen::instance().cbegin(); it != KordoTagesBestellmengen::instance().cend(); ++it)
        mengen.insert(it.key(), it.value().toString(2, -1));
    // 5001 and 7001 are the documents dated 05.03.2026; those of earlier days add nothing. The
    // comparison covers the whole table, so the entry 4242 from before the load would show as one
    // too many.
    const QHash<int, QString> erwartet{{55120, "3 Stück"}, {60311, "2 Stück"}, {9002, "1 Stück"}, {9030, "1 Stück"}};
    QCOMPARE(mengen, erwartet);
}

void TestWidKordoBelege::detailPanel_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<QString>("titel");
    // The rows of the left and the right column, written as "caption: value" in the order shown.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("rechts");
    QTest::addColumn<int>("tabellenTyp");

    // A discount is shown with a minus; the next row has the same field as a surcharge with a
    // plus.
    QTest::newRow("order in work") << "A-5001" << "Auftragsdaten"
                                   << QStringList{"Belegnummer: A-5001", "Erstellt am: 05.03.2026 08:12",
                                                  "In Bearbeitung: 05.03.2026 08:20", "Mitarbeiter: S. Kraus",
                                                  "Status: Aktiv", "Tour: Nord-Tour",
                                                  "Zustellart: Abholung & Lieferung", "Belegrabatt: -5 %"}
                                   << QStringList{"Bestellnummer: WS-0815", "Besteller: Jens Brandt",
                                                  "Kommission: Golf Meier", "Bezahlt: 26,10 €", "Offen: 200,00 €"}
                                   << int(KordoPositionsTable::TypAuftrag);
    // More than one order number turns the caption into the plural and joins the numbers with a
    // comma.
    QTest::newRow("surcharge, two order numbers") << "A-5005" << "Auftragsdaten"
                                                  << QStringList{"Belegnummer: A-5005",
                                                                 "Erstellt am: 04.03.2026 14:00",
                                                                 "In Bearbeitung: nein", "Mitarbeiter: ", "Status: Aktiv",
                                                                 "Belegrabatt: +5 %"}
                                                  << QStringList{"Bestellnummern: WS-1, WS-2",
                                                                 "Besteller: Jens Brandt", "Offen: 29,75 €"}
                                                  << int(KordoPositionsTable::TypAuftrag);
    // Here the left column keeps only number and date, while the supplier and the supplier's own
    // order number are added on the right.
    QTest::newRow("multiplexer order") << "A-5003" << "Auftragsdaten"
                                       << QStringList{"Belegnummer: A-5003", "Erstellt am: 01.03.2026 09:00"}
                                       << QStringList{"Bestellnummer: WS-0900", "Besteller: Jens Brandt",
                                                      "Offen: 35,70 €", "Lieferant: Teilegross Nord",
                                                      "Lieferanten-Bestellnr.: TN-55812"}
                                       << int(KordoPositionsTable::TypAuftrag);
    // An offer has its own title and kind of table. The order number stays as a row even when it
    // is empty.
    QTest::newRow("offer") << "AN-8001" << "Angebotsdaten"
                           << QStringList{"Belegnummer: AN-8001", "Erstellt am: 20.02.2026 09:00"}
                           << QStringList{"Bestellnummer: ", "Besteller: "} << int(KordoPositionsTable::TypAngebot);
}

void TestWidKordoBelege::detailPanel()
{
    QFETCH(QString, beleg);
    QFETCH(QString, titel);
    QFETCH(QStringList, links);
    QFETCH(QStringList, rechts);
    QFETCH(int, tabellenTyp);

    WidKordoWartezustand tab;
    tab.resize(1200, 700);
    lade(tab);
    QVERIFY(klicke(baum(&tab), beleg));
    // The panel's new rows are laid out by the event loop before the user
    // sees them.
    QCoreApplication::processEvents();
    WidgetEingabe::bild(&tab, QStringLiteral("wartezustand_") + beleg);

    QCOMPARE(tab.findChild<QGroupBox *>(QStringLiteral("Group_belegdaten"))->title(), titel);
    QVERIFY(!tab.findChild<QGroupBox *>(QStringLiteral("Group_belegdaten"))->isHidden());
    QVERIFY(!tab.findChild<QGroupBox *>(QStringLiteral("Group_bemerkung"))->isHidden());
    // The lists must be equal as a whole, so a row too many or in the wrong place fails like a
    // missing one.
    QCOMPARE(zeilen(tab.findChild<WidSpaltenLabels *>(QStringLiteral("Spalte_links"))), links);
    QCOMPARE(zeilen(tab.findChild<WidSpaltenLabels *>(QStringLiteral("Spalte_rechts"))), rechts);

    // The lines, each followed by its sub-lines; text rows name no line.
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    QCOMPARE(tabelle->getTabellenTyp(), tabellenTyp);
    const PelmoraBelegWrapper aktuell = tab.getAktuellerBeleg();
    // One table row for each line and each sub-line, hence the count with depth 1.
    QCOMPARE(tabelle->rowCount(), aktuell->getPositionAnzahl(1));
    QList<int> ids;
    for (int row = 0; row < tabelle->rowCount(); ++row)
        ids << tabelle->getPositionsID(row);
    QList<int> erwartet;
    // A text row gives 0 in place of an id, so an action on the table cannot take it for an
    // article line.
    for (const PelmoraPosition &position : aktuell->getPositionen(1))
        erwartet << (position.getTyp() == PelmoraPosition::Text ? 0 : position.getId());
    QCOMPARE(ids, erwartet);
}

void TestWidKordoBelege::panelAtLaptopSize_data()
{
    QTest::addColumn<QString>("beleg");

    QTest::newRow("order in work, eight rows") << "A-5001";
    QTest::newRow("multiplexer order") << "A-5003";
    QTest::newRow("offer") << "AN-8001";
}

// The room the main window gives a document tab on a 1366x768 screen: the
// head, the lines and the totals all read whole there.
void TestWidKordoBelege::panelAtLaptopSize()
{
    QFETCH(QString, beleg);

    // Kept in a variable so that it lasts until the end of the test; all widths below are measured
    // with it in place.
    const WidgetEingabe::DesktopSchrift schrift;
    WidKordoWartezustand tab;
    // Narrower and much lower than the screen, because the main window needs its share.
    tab.resize(1340, 450);
    lade(tab);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(klicke(baum(&tab), beleg));
    QCoreApplication::processEvents();
    WidgetEingabe::bild(&tab, QStringLiteral("wartezustand_laptop_") + beleg);

    // Head: every caption and value whole and inside its group.
    auto *kopf = tab.findChild<QGroupBox *>(QStringLiteral("Group_belegdaten"));
    for (const char *name : {"Spalte_links", "Spalte_rechts"}) {
        const auto *spalte = tab.findChild<WidSpaltenLabels *>(QLatin1String(name));
        for (const QLabel *label : spalte->getAllLabels()) {
            // Hidden and empty labels take no room that could be too small.
            if (label->isHidden() || label->text().isEmpty())
                continue;
            const QString text = klartext(label);
            // A label that wraps may hold a text longer than its width. For the others the text
            // has to fit on one line.
            QVERIFY2(label->wordWrap() || label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(),
                     qPrintable(text));
            // The label lies in a nested widget, so its position is translated into the group
            // before the rectangles are compared.
            const QRect imKopf(label->mapTo(kopf, QPoint()), label->size());
            QVERIFY2(kopf->rect().contains(imKopf), qPrintable(text));
        }
    }

    // Lines: every column title whole, no scrolling sideways, and room for
    // several lines below the head.
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    QHeaderView *kopfzeile = tabelle->horizontalHeader();
    for (int spalte = 0; spalte < kopfzeile->count(); ++spalte) {
        if (kopfzeile->isSectionHidden(spalte))
            continue;
        const QString titel = tabelle->model()->headerData(spalte, Qt::Horizontal).toString();
        // Fails for a title of 64 px in a column of 60 px, and the message then gives both widths.
        QVERIFY2(kopfzeile->sectionSize(spalte) >= kopfzeile->fontMetrics().horizontalAdvance(titel),
                  qPrintable(QStringLiteral("%1: %2 px for %3 px").arg(titel).arg(kopfzeile->sectionSize(spalte))
                                .arg(kopfzeile->fontMetrics().horizontalAdvance(titel))));
    }
    QVERIFY(!tabelle->horizontalScrollBar()->isVisible());
    const int zeilenHoehe = tabelle->verticalHeader()->defaultSectionSize();
    // Five lines at the default height must fit into the part of the table that shows lines, not
    // counting its header.
    QVERIFY2(tabelle->viewport()->height() >= 5 * zeilenHoehe,
             qPrintable(QStringLiteral("%1 px for lines of %2 px").arg(tabelle->viewport()->height()).arg(zeilenHoehe)));

    // Totals: shown in full below the lines.
    auto *summe = tab.findChild<QWidget *>(QStringLiteral("Summe"));
    QVERIFY(summe->isVisible());
    // Inside the tab as a whole, so the totals are not pushed out below the lower edge.
    QVERIFY(tab.rect().contains(QRect(summe->mapTo(&tab, QPoint()), summe->size())));
    // Being visible is not enough: squeezed below its minimum size the panel would cut off
    // figures.
    QVERIFY(summe->height() >= summe->minimumSizeHint().height());
    QVERIFY(summe->width() >= summe->minimumSizeHint().width());
}

void TestWidKordoBelege::trackingNumbers()
{
    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("L-7001")));
    QCOMPARE(tab.findChild<QGroupBox *>(QStringLiteral("Group_belegdaten"))->title(), QStringLiteral("Lieferscheindaten"));
    auto *rechts = tab.findChild<WidSpaltenLabels *>(QStringLiteral("Spalte_rechts"));
    // The tracking numbers are the last row of the right column. The second one contains "<45>" to
    // test the escaping.
    QCOMPARE(zeilen(rechts).last(), QStringLiteral("Trackingnummer: 00340434161094042557, ZX<45>"));
    // The number with an address is a link to it; the other stays text.
    const QString html = rechts->getValueLabel(rechts->rowCount() - 1)->text();
    QVERIFY2(html.contains(QStringLiteral("<a href=\"https://tracking.example/dhl?nr=00340434161094042557\">")),
             qPrintable(html));
    // Unescaped, "<45>" would be taken for a tag and vanish from the display.
    QVERIFY2(html.contains(QStringLiteral("ZX&lt;45&gt;")), qPrintable(html));
    // Exactly one link, so the number without an address did not get an empty one.
    QCOMPARE(html.count(QStringLiteral("<a ")), 1);
}

void TestWidKordoBelege::buttons_data()
{
    QTest::addColumn<QString>("beleg");
    // Whether another profile exists on the server of the current one, which changing the customer
    // depends on.
    QTest::addColumn<bool>("zweitesProfil");
    // Visible: change customer, delete, copy to basket, order; then whether
    // delete, print and remark are enabled.
    QTest::addColumn<QString>("sichtbar");
    QTest::addColumn<QString>("aktiv");

    // Each letter stands for a button and a hyphen for its absence, so "KLW-" is: change customer,
    // delete and copy to basket are there, order is not.
    QTest::newRow("order in work") << "A-5001" << true << "KLW-" << "LDB";
    // The same document as above; only the missing second profile takes the K away.
    QTest::newRow("order in work, one profile") << "A-5001" << false << "-LW-" << "LDB";
    QTest::newRow("inquiry") << "A-5002" << true << "KLWB" << "LDB";
    // The supplier's order is not printed, like after its send.
    QTest::newRow("multiplexer order") << "A-5003" << true << "-LW-" << "---";
    // A delivery note can be moved to another customer and printed, but neither deleted nor
    // ordered.
    QTest::newRow("delivery note") << "L-7001" << true << "K---" << "-DB";
    QTest::newRow("offer") << "AN-8001" << true << "--WB" << "-DB";
}

void TestWidKordoBelege::buttons()
{
    QFETCH(QString, beleg);
    QFETCH(bool, zweitesProfil);
    QFETCH(QString, sichtbar);
    QFETCH(QString, aktiv);

    KordoSettings *settings = KordoSettings::instance();
    // Filiale is on the same server as the current profile and Fremd on another, so only Filiale
    // can make the change of customer possible.
    settings->setProfil(QStringLiteral("Filiale"), 4712, QStringLiteral("anders"), m_server.serverText(), false);
    settings->setProfil(QStringLiteral("Fremd"), 4713, QStringLiteral("fremd"), QStringLiteral("127.0.0.1:1"), false);
    // Sets Filiale again under the same name with a different server. No second profile is then
    // left on the server in use.
    if (!zweitesProfil)
        settings->setProfil(QStringLiteral("Filiale"), 4712, QStringLiteral("anders"), QStringLiteral("127.0.0.1:2"),
                            false);

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), beleg));
    const auto knopf = [&tab](const char *name) { return tab.findChild<QAbstractButton *>(QString::fromLatin1(name)); };
    // isHidden() asks for the button's own state, which works although the tab is never shown.
    QString istSichtbar;
    istSichtbar += knopf("But_kunde_wechseln")->isHidden() ? '-' : 'K';
    istSichtbar += knopf("But_loeschen")->isHidden() ? '-' : 'L';
    istSichtbar += knopf("But_in_warenkorb")->isHidden() ? '-' : 'W';
    istSichtbar += knopf("But_bestellen")->isHidden() ? '-' : 'B';
    QCOMPARE(istSichtbar, sichtbar);
    QString istAktiv;
    // A button that is hidden but enabled reads as a hyphen here, since the user cannot press it.
    // For the offer this gives "-DB".
    istAktiv += knopf("But_loeschen")->isHidden() || !knopf("But_loeschen")->isEnabled() ? '-' : 'L';
    istAktiv += knopf("But_drucken")->isEnabled() ? 'D' : '-';
    istAktiv += !knopf("But_bemerkung")->isHidden() && knopf("But_bemerkung")->isEnabled() ? 'B' : '-';
    QCOMPARE(istAktiv, aktiv);

    // The settings outlive this row, so the one profile the other tests work with is put back as
    // the current one.
    settings->removeAlleProfile();
    settings->setProfil(QStringLiteral("Werkstatt"), 4711, QStringLiteral("geheim"), m_server.serverText(), false);
    settings->setAktuellesProfil(QStringLiteral("Werkstatt"));
}

void TestWidKordoBelege::salesPricesHidden()
{
    // Switched off before the tab is built; the second half of the test builds a new tab for the
    // other value.
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(false);
    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(baum(&tab)->isColumnHidden(WidKordoBelege::SpPreis));
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));
    auto *summe = tab.findChild<WidKordoSummen *>(QStringLiteral("Summe"));
    // Panel and tree must agree: a price hidden in the column may not be readable in the totals.
    QVERIFY(!summenFeldSichtbar(summe, WidSummen::EinkaufspreisNetto));
    QVERIFY(!summenFeldSichtbar(summe, WidSummen::EinkaufspreisBrutto));

    // The print menu only gives the notice; nothing is asked of the server.
    auto *drucken = tab.findChild<QToolButton *>(QStringLiteral("But_drucken"));
    drucken->menu()->actions().first()->trigger();
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Hinweis);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Die Druckfunktion steht nicht zur Verfügung, da die Sichtbarkeit "
                                                  "von Verkaufspreisen deaktiviert ist."));
    // Still only the request of the load, so the notice comes before any query.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);

    // Shows that the setting and not the document hid the prices: the same order is opened again
    // with them switched on.
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
    WidKordoWartezustand mitPreisen;
    lade(mitPreisen);
    QVERIFY(!baum(&mitPreisen)->isColumnHidden(WidKordoBelege::SpPreis));
    QVERIFY(klicke(baum(&mitPreisen), QStringLiteral("A-5001")));
    auto *summe2 = mitPreisen.findChild<WidKordoSummen *>(QStringLiteral("Summe"));
    QVERIFY(summenFeldSichtbar(summe2, WidSummen::EinkaufspreisNetto));
    QVERIFY(summenFeldSichtbar(summe2, WidSummen::EinkaufspreisBrutto));
}

void TestWidKordoBelege::printActions_data()
{
    QTest::addColumn<int>("art");
    // The form in which the server is to send the document: the PDF for opening, Qt's picture
    // format for both ways of printing.
    QTest::addColumn<QString>("druckausgabe");

    QTest::newRow("open as PDF") << 1 << "pdfbase64";
    QTest::newRow("default printer") << 2 << "qt";
    QTest::newRow("printer choice") << 3 << "qt";
}

void TestWidKordoBelege::printActions()
{
    QFETCH(int, art);
    QFETCH(QString, druckausgabe);

    QList<int> druckerArten;
    // Takes the place of the printer selection and notes which kind was asked for. Returning false
    // ends the printing there, so no printer is needed.
    KordoBelegAusgabe::setDruckerFunktion([&druckerArten](QPrinter &, int druckerArt) {
        druckerArten << druckerArt;
        return false;
    });
    UrlFaenger faenger;
    // Sends file addresses to the catcher, so no viewer is started.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &faenger, "oeffnen");

    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));
    // The server's document number holds separators and "..".
    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::mitInhalt(
                                                 druckAntwort(5001, QStringLiteral("../..\\A/5001"))));
    auto *drucken = tab.findChild<QToolButton *>(QStringLiteral("But_drucken"));
    // The actions stand in the order of their kinds, so kind 1 is at index 0.
    drucken->menu()->actions().at(art - 1)->trigger();

    // The document is asked for by kind and id in the print form of the kind.
    const QList<PelmoraBelegAnfrage> anfragen = belegAnfragen(m_server);
    // The load and the print query, which is the last one.
    QCOMPARE(anfragen.size(), 2);
    const PelmoraBelegAnfrage::Anfrage anfrage = anfragen.last().getAnfrage(anfragen.last().getIndizes().first());
    QCOMPARE(anfrage.typ, int(PelmoraBeleg::Auftrag));
    QCOMPARE(anfrage.id, 5001);
    // Read from the request as it was received, because the query rebuilt from it is used only for
    // kind and id above.
    QCOMPARE(m_server.letzterEmpfang().inhalt.documentElement().firstChildElement().attribute(
                 QStringLiteral("druckausgabe")),
             druckausgabe);

    if (art == 1) {
        // The PDF goes into the program's temporary folder under a name
        // made harmless.
        QCOMPARE(faenger.urls.size(), 1);
        const QFileInfo datei(faenger.urls.first().toLocalFile());
        QCOMPARE(datei.absolutePath(), QDir::temp().absoluteFilePath(QStringLiteral("Vellgrund")));
        // From "../..\A/5001" the dots and separators go and "A5001" is left, so the file cannot
        // end up outside the folder.
        QVERIFY2(datei.fileName().startsWith(QStringLiteral("Beleg_")) && !datei.fileName().contains(QStringLiteral("..")),
                 qPrintable(datei.fileName()));
        QVERIFY(datei.fileName().endsWith(QStringLiteral("A5001.pdf")));
        QFile pdf(datei.absoluteFilePath());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The content arrives byte for byte as druckAntwort() put it in.
        QCOMPARE(pdf.readAll(), QByteArray("%PDF-1.4"));
        QVERIFY(druckerArten.isEmpty());
    } else {
        // Printing opens no file. The list holds the kind exactly once, so the printer was asked
        // for a single time.
        QVERIFY(faenger.urls.isEmpty());
        QCOMPARE(druckerArten, QList<int>{art});
    }
    // Both hooks apply to the whole process and refer to local variables of this test, so they
    // have to go before it ends.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    KordoBelegAusgabe::setDruckerFunktion(KordoBelegAusgabe::DruckerFunktion());
}

void TestWidKordoBelege::waitsNameWhatTheyWaitFor_data()
{
    QTest::addColumn<QString>("reiter");
    QTest::addColumn<QString>("beleg"); // the document put out; empty: the list is loaded
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("anliegen");

    QTest::newRow("pending documents loaded") << "wartezustand" << "" << 0
                                              << "Die Belege im Wartezustand werden geladen...";
    QTest::newRow("invoices loaded") << "rechnungen" << "" << 0 << "Die Rechnungen werden geladen...";
    QTest::newRow("order as PDF") << "wartezustand" << "A-5001" << 1 << "Auftrag A-5001 wird als PDF geöffnet...";
    QTest::newRow("order printed") << "wartezustand" << "A-5001" << 2 << "Auftrag A-5001 wird gedruckt...";
    QTest::newRow("delivery note printed") << "wartezustand" << "L-7001" << 2 << "Lieferschein L-7001 wird gedruckt...";
    QTest::newRow("invoice as PDF") << "rechnungen" << "R-9005" << 1 << "Rechnung R-9005 wird als PDF geöffnet...";
    QTest::newRow("invoice printed") << "rechnungen" << "R-9005" << 2 << "Rechnung R-9005 wird gedruckt...";
    QTest::newRow("credit note as PDF") << "rechnungen" << "G-9003" << 1 << "Gutschrift G-9003 wird als PDF geöffnet...";
    QTest::newRow("credit note printed") << "rechnungen" << "G-9003" << 2 << "Gutschrift G-9003 wird gedruckt...";
}

// The server holds the request: the window of the wait says what it waits
// for, the list of the tab or the document put out, by kind and number, as
// the box says should nothing come. The user leaves it.
void TestWidKordoBelege::waitsNameWhatTheyWaitFor()
{
    QFETCH(QString, reiter);
    QFETCH(QString, beleg);
    QFETCH(int, art);
    QFETCH(QString, anliegen);

    // Held through the base class, so both kinds of tab go through the same steps.
    std::unique_ptr<WidKordoBelege> tab;
    if (reiter == QLatin1String("wartezustand"))
        tab = std::make_unique<WidKordoWartezustand>();
    else
        tab = std::make_unique<WidKordoRechnungen>();
    // The list is loaded while the server still answers; only the put-out that follows has to
    // wait.
    if (!beleg.isEmpty()) {
        lade(*tab);
        QVERIFY(klicke(baum(tab.get()), beleg));
    }
    // From here the server takes requests and answers none, which opens the window of the wait.
    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::stille());
    // A workstation with a printer: one without is told so before the
    // document is asked for, and nothing is waited for.
    QTemporaryDir ablage;
    // Stands for a printer by writing to a file in the temporary folder. Returning true lets the
    // printing go on to the query.
    KordoBelegAusgabe::setDruckerFunktion([&ablage](QPrinter &drucker, int) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(ablage.filePath(QStringLiteral("druck.pdf")));
        return true;
    });
    // Takes the function out again even when a check fails. It is declared after the folder and so
    // runs before the folder is gone, which the function refers to.
    const auto ohneDrucker = qScopeGuard([]() { KordoBelegAusgabe::setDruckerFunktion({}); });
    QStringList gesehen;
    {
        // Called while the wait is on; it notes what the window says. It is active only within
        // this block, so the checks below run without it.
        const WarteFensterNutzer nutzer([&gesehen](const QString &) {
            gesehen << WarteFensterNutzer::getAnliegen();
            return true;
        });
        if (beleg.isEmpty())
            lade(*tab);
        else
            tab->findChild<QToolButton *>(QStringLiteral("But_drucken"))->menu()->actions().at(art - 1)->trigger();
    }
    // Without this check first() would be called on an empty list when no window appeared.
    QVERIFY(!gesehen.isEmpty());
    QCOMPARE(gesehen.first(), anliegen);
}

void TestWidKordoBelege::creditNoteEntry_data()
{
    QTest::addColumn<int>("positionsId");
    QTest::addColumn<QString>("verhalten");
    // The only entry expected in the context menu of the line; empty means that there is no menu
    // at all.
    QTest::addColumn<QString>("eintrag");

    const QString beide = QStringLiteral("artikelrueckgaben=\"T\" pfandteilrueckgaben=\"T\"");
    // With both kinds of return allowed, the line itself decides between article and deposit.
    QTest::newRow("delivered article") << 1701 << beide << "Artikel gutschreiben...";
    QTest::newRow("delivered deposit") << 1702 << beide << "Pfand gutschreiben...";
    QTest::newRow("drop-shipped article") << 1705 << beide << "Artikel gutschreiben...";
    // This row and the next have both returns allowed, so the reason for no entry lies in the
    // line.
    QTest::newRow("nothing left to credit") << 1703 << beide << QString();
    QTest::newRow("still asked for") << 1704 << beide << QString();
    // Each switch covers its own kind: deposits need pfandteilrueckgaben, and allowed article
    // returns do not help them.
    QTest::newRow("deposit, deposit returns off")
        << 1702 << QStringLiteral("artikelrueckgaben=\"T\" pfandteilrueckgaben=\"F\"") << QString();
    QTest::newRow("article, article returns off")
        << 1701 << QStringLiteral("artikelrueckgaben=\"F\" pfandteilrueckgaben=\"T\"") << QString();
}

void TestWidKordoBelege::creditNoteEntry()
{
    QFETCH(int, positionsId);
    QFETCH(QString, verhalten);
    QFETCH(QString, eintrag);

    QDomDocument dokument;
    dokument.setContent(QStringLiteral("<config><verhalten %1/></config>").arg(verhalten));
    // Given to the settings before the tab is built, so the tab never sees another configuration.
    KordoSettings::instance()->setConfiguration(PelmoraConfig(dokument), TzVersion(59, 0, 0, 0));

    WidKordoWartezustand tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // Taken before and after the load; the time reported with the signal must lie between the two.
    const QDateTime vorher = TzClock::jetzt();
    lade(tab);
    const QDateTime nachher = TzClock::jetzt();
    QVERIFY(klicke(baum(&tab), QStringLiteral("L-7001")));
    QSignalSpy spy(&tab, &WidKordoBelege::wantGutschrift);
    auto *tabelle = tab.findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    const int row = tabellenZeile(tabelle, positionsId);
    QVERIFY(row >= 0);

    // Returns the entries of the menu and chooses the one named, which is what sends the signal
    // counted below.
    const QStringList menue = kontextMenue(tabelle, row, eintrag);
    if (eintrag.isEmpty()) {
        QVERIFY2(menue.isEmpty(), qPrintable(menue.join(QLatin1Char('|'))));
        QCOMPARE(spy.count(), 0);
        // Nothing was chosen, so there is no signal to look into.
        return;
    }
    QCOMPARE(menue, QStringList{eintrag});
    QCOMPARE(spy.count(), 1);
    // The position comes out of a QVariant, which needs the metatype declared above the class.
    QCOMPARE(spy.first().first().value<PelmoraPosition>().getId(), positionsId);
    // With the time of the load that brought it: what the returns tab shows
    // of it is of then.
    const QDateTime gelesenUm = spy.first().at(1).toDateTime();
    QVERIFY2(gelesenUm >= vorher && gelesenUm <= nachher, qPrintable(gelesenUm.toString(Qt::ISODateWithMs)));
}

void TestWidKordoBelege::missingPictureFetchedOnce()
{
    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5002")));

    // One query for this document with pictures, then the panel.
    const QList<PelmoraBelegAnfrage> anfragen = belegAnfragen(m_server);
    // The first query is the load; the second came from the click, because the list was loaded
    // without the picture.
    QCOMPARE(anfragen.size(), 2);
    const PelmoraBelegAnfrage::Anfrage eine = anfragen.last().getAnfrage(anfragen.last().getIndizes().first());
    // Only the clicked document is asked for, not the whole list again.
    QCOMPARE(anfragen.last().getAnzahl(), 1);
    QCOMPARE(eine.typ, int(PelmoraBeleg::Auftrag));
    QCOMPARE(eine.id, 5002);
    // This flag makes it a query for the pictures.
    QVERIFY(eine.bilder);

    QCoreApplication::processEvents();
    WidgetEingabe::bild(&tab, QStringLiteral("wartezustand_bemerkungen"));
    auto *bemerkungen = tab.findChild<WidBelegBemerkungen *>(QStringLiteral("Wid_bemerkung"));
    QCOMPARE(bemerkungen->getBilder().size(), 1);
    QVERIFY(!bemerkungen->getBilder().first().bild.isNull());
    // The icon marks a document with a remark. It goes for A-5001 below and so follows the
    // document shown.
    QVERIFY(!tab.findChild<QLabel *>(QStringLiteral("Lblv_bemerkungs_icon"))->isHidden());

    // Now the picture is known: showing the document again asks nothing.
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5001")));
    QVERIFY(tab.findChild<QLabel *>(QStringLiteral("Lblv_bemerkungs_icon"))->isHidden());
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5002")));
    // Still two after leaving and returning: the picture fetched once is kept.
    QCOMPARE(belegAnfragen(m_server).size(), 2);
}

void TestWidKordoBelege::failedPictureFetchKeepsPanelAndActionsTogether()
{
    WidKordoWartezustand tab;
    lade(tab);
    TzTreeView *tree = baum(&tab);
    // Shows a document first, so that there is something to return to when the next one fails.
    QVERIFY(klicke(tree, QStringLiteral("A-5001")));
    auto *links = tab.findChild<WidSpaltenLabels *>(QStringLiteral("Spalte_links"));
    QCOMPARE(zeilen(links).first(), QStringLiteral("Belegnummer: A-5001"));

    // The query for the pictures fails on the connection.
    TestPelmoraServer::Antwort kaputt;
    kaputt.status = 500;
    // Set after the load, so that only the query for the pictures meets the failure.
    m_server.setAntwort(RequestBelegAnfrage, kaputt);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualRect(zeile(tree, QStringLiteral("A-5002"))->getModelIndex(0)).center());

    // Panel, actions and tree stay with the order shown before.
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 5001);
    QCOMPARE(zeilen(links).first(), QStringLiteral("Belegnummer: A-5001"));
    QCOMPARE(tree->getCurrentRecord(), zeile(tree, QStringLiteral("A-5001")));
    // The failure of status 500 raises no box here, unlike the error message the server sends in
    // the second half.
    QVERIFY(m_boxen.isEmpty());

    // Without a document shown before, the panel stays empty.
    WidKordoWartezustand neu;
    // Takes the failing answer away and puts the fixture back, otherwise the new tab could not
    // load its list.
    m_server.clearAntworten();
    m_server.setAntwortHandler(&fixtureAntwort);
    lade(neu);
    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Gesperrt")));
    TzTreeView *baum2 = baum(&neu);
    QTest::mouseClick(baum2->viewport(), Qt::LeftButton, Qt::NoModifier,
                      baum2->visualRect(zeile(baum2, QStringLiteral("A-5002"))->getModelIndex(0)).center());
    // With no earlier document to go back to, the tab has none and the panel stays disabled.
    QVERIFY(neu.getAktuellerBeleg().isNull());
    QVERIFY(!neu.findChild<QWidget *>(QStringLiteral("Wid_beleg"))->isEnabled());
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Fehler);
    // The server's own words come last, on a line of their own after the client's text.
    QVERIFY2(m_boxen.first().text.endsWith(QStringLiteral("\nGesperrt")), qPrintable(m_boxen.first().text));
}

void TestWidKordoBelege::otherDocumentChosenWhileThePicturesLoad()
{
    WidKordoWartezustand tab;
    lade(tab);
    TzTreeView *tree = baum(&tab);
    QVERIFY(klicke(tree, QStringLiteral("A-5001")));

    // The pictures of A-5002 do not come; while their request waits, the
    // user chooses A-5003.
    m_server.setAntwortHandler([](const TestPelmoraServer::Empfang &empfang) {
        // Starts from the regular answer and turns it into a failure, for each request from here
        // on.
        TestPelmoraServer::Antwort antwort = fixtureAntwort(empfang);
        antwort.status = 500;
        return antwort;
    });
    // Choosing A-5003 may send the signal again. The flag is set before the click, so the inner
    // call returns at once and does not choose a second time.
    bool einmal = false;
    // The signal comes while the request for A-5002 is under way and so gives the test its moment
    // to choose another row.
    connect(&tab, &WidKordoReiter::stateChanged, &tab, [&]() {
        if (einmal)
            return;
        einmal = true;
        QVERIFY(klicke(tree, QStringLiteral("A-5003")));
    });
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualRect(zeile(tree, QStringLiteral("A-5002"))->getModelIndex(0)).center());
    // Without this the test would also pass if the second choice had never been made.
    QVERIFY(einmal);

    // Panel, actions and tree agree on the document chosen last.
    QCOMPARE(tab.getAktuellerBeleg()->getId(), 5003);
    QCOMPARE(zeilen(tab.findChild<WidSpaltenLabels *>(QStringLiteral("Spalte_links"))).first(),
             QStringLiteral("Belegnummer: A-5003"));
    QCOMPARE(tree->getCurrentRecord(), zeile(tree, QStringLiteral("A-5003")));
}

void TestWidKordoBelege::picturesOpenInTheViewer()
{
    WidKordoWartezustand tab;
    lade(tab);
    QVERIFY(klicke(baum(&tab), QStringLiteral("A-5002")));
    auto *bemerkungen = tab.findChild<WidBelegBemerkungen *>(QStringLiteral("Wid_bemerkung"));
    // A start value that no picture has, so the check for 0 proves that the dialog was read.
    int index = -1;
    int anzahl = 0;
    bool gekommen = false;
    // Arranged beforehand, because the dialog opens and closes within the emit below and the test
    // cannot act in between.
    BestellTest::imNaechstenDialog<DlgBilderAnsicht>(
        &tab,
        [&](DlgBilderAnsicht *dlg) {
            index = dlg->getIndex();
            anzahl = dlg->getBilder().size();
        },
        &gekommen);
    // Sends the signal of the remarks widget directly, as a choice of its first picture would.
    emit bemerkungen->bilderWanted(0);
    QVERIFY(gekommen);
    QCOMPARE(index, 0);
    // A-5002 has one picture, fetched when the row was clicked.
    QCOMPARE(anzahl, 1);
}

// The two classes with Q_OBJECT in this .cpp need the generated .moc included after them.
QTEST_MAIN(TestWidKordoBelege)
#include "tst_widkordobelege.moc"
