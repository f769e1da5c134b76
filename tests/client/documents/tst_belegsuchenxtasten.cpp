#include "client/basket/kordopositionstable.h"
#include "client/documents/dlgkordopositionsauswahl.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "client/documents/widkordoreklamationen.h"
#include "client/documents/widkordorueckgaben.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/client/positionstesthilfe.h"
#include "tests/support/sachbearbeiter.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/xtastatur.h"
#include "tests/support/xtastenzeiten.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"
#include "widgets/views/tztable.h"

#include <QDomElement>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace ReiterTest;
using Antwort = TestPelmoraServer::Antwort;
using T = KordoPositionsTable;

namespace {

// Each number's delivered line (delivered in the past, so that a complaint's
// dates check out), by its place in the burst.
QString geliefert(int id, const QString &nummer, const QString &offen)
{
    return zeileXml(id, nummer, offen, QStringLiteral("lieferdatum=\"2026-01-05\""));
}

// The search pattern of a position query, in capitals: the keyboard of the
// test types letters without Shift, and the server finds numbers whatever
// their case.
QString muster(const TestPelmoraServer::Empfang &e)
{
    return e.inhalt.documentElement().attribute(QStringLiteral("suchmuster")).toUpper();
}

// The search patterns of the position queries the server received.
QStringList gesucht(const TestPelmoraServer &server)
{
    QStringList liste;
    for (const TestPelmoraServer::Empfang &e : server.empfangen()) {
        if (e.requestKey == QLatin1String("positionsanfrage"))
            liste << muster(e);
    }
    return liste;
}

// Shows the tab as a window of its own with the X input focus in its
// number field.
bool zeigeMitFokus(QWidget *tab, QLineEdit *feld)
{
    tab->resize(800, 300);
    tab->show();
    tab->activateWindow();
    if (!QTest::qWaitForWindowActive(tab))
        return false;
    feld->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([feld]() { return feld->hasFocus(); });
}

// The list of "Reklamationen" is loaded as the tab comes up, and the tab
// shown with the X input focus in its number field.
bool zeigeGeladen(WidKordoReklamationen *tab, QLineEdit *feld)
{
    tab->checkReload();
    return zeigeMitFokus(tab, feld);
}

} // namespace

// The number fields of "Rückgaben" and "Reklamationen" as a clerk's barcode
// scanner types into them: keys typed through the X server, which reach the
// program while it works on the number before and while the questions of
// the look-ups come up.
class TestBelegSuchenXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void returnsInvoiceChoiceWaitsForTheClerk_data();
    void returnsInvoiceChoiceWaitsForTheClerk();
    void complaintsOpenOneAfterTheOther_data();
    void complaintsOpenOneAfterTheOther();
    void returnsScansWaitForTheWindows_data();
    void returnsScansWaitForTheWindows();
    void complaintsScansWaitForTheWindows_data();
    void complaintsScansWaitForTheWindows();
    void complaintTypedByHandIsBooked_data();
    void complaintTypedByHandIsBooked();

private:
    TestPelmoraServer m_server;
};

void TestBelegSuchenXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    initProgramm();
    QVERIFY(m_server.start());
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
}

void TestBelegSuchenXTasten::init()
{
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
    PositionsTest::standardEinstellungen();
    setConfig();
    KordoSettings::instance()->setLetzterDruckertyp(0);
    m_server.clearAntworten();
    m_server.clearEmpfangen();
}

void TestBelegSuchenXTasten::returnsInvoiceChoiceWaitsForTheClerk_data()
{
    XTastatur::legeFragenZeilenAn();
}

// "0986479R58" was delivered with two invoices: the choice of the line asks
// which one. The numbers scanned after it, while it comes up, never answer
// it; it waits, untouched, for the clerk, who answers after reading it (Enter
// pressed apart from the burst, or a click). The chosen line is listed, and
// the numbers scanned meanwhile are each looked up afterwards, in order.
void TestBelegSuchenXTasten::returnsInvoiceChoiceWaitsForTheClerk()
{
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    QFETCH(bool, mitKlick);
    const QStringList nummern{"0986479R58", "BT-84", "0986479R63"};
    m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
        const QString nummer = muster(e);
        const int id = 600 + int(nummern.indexOf(nummer));
        QStringList zeilen{geliefert(id, nummer, QStringLiteral("2"))};
        if (nummer == nummern.first())
            zeilen << geliefert(id + 100, nummer, QStringLiteral("1"));
        return Antwort::mitInhalt(listeXml(zeilen));
    });
    auto tab = std::make_unique<WidKordoRueckgaben>();
    auto *feld = kind<QLineEdit>(tab.get(), "Lineed_artikelnummer");
    auto *vorauseingabe = tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    QVERIFY(zeigeMitFokus(tab.get(), feld));
    Boxen boxen;
    RechnerLast last(ausgelastet);
    XTastatur tastatur;
    QStringList gesuchtBeiFrage;
    bool offenNachStoss = false;
    int zeileNachStoss = -2;
    QList<int> markiertNachStoss;
    auto spieler = imDialog<DlgKordoPositionsAuswahl>([&](DlgKordoPositionsAuswahl *dlg) {
        QVERIFY(tastatur.warteBisAngekommen());
        gesuchtBeiFrage = gesucht(m_server);
        offenNachStoss = dlg->isVisible();
        auto *auswahl = kind<T>(dlg, "Tab");
        zeileNachStoss = auswahl->currentRow();
        markiertNachStoss = auswahl->getSelectedRows();
        if (!offenNachStoss)
            return;
        if (mitKlick) {
            QTest::mouseClick(auswahl->viewport(), Qt::LeftButton, Qt::NoModifier,
                              zellMitte(auswahl, 1, T::SpArtikelnummer));
            QTest::mouseClick(kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
        } else {
            auswahl->selectRow(1);
            // Typed after reading the question, apart from the burst.
            tastatur.tippe(QStringLiteral("\r"), verzoegerung, {}, 300);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isVisible(), 10000);
    });
    // The scanner goes on with the next numbers as the choice comes up:
    // their keys straddle the moment it shows.
    const BeimBauen<DlgKordoPositionsAuswahl> weiter([&]() {
        tastatur.tippe(nummern.mid(1).join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerung);
    });
    tastatur.tippe(nummern.first() + QLatin1Char('\r'), verzoegerung);
    const auto gelistet = [&]() {
        QList<int> ids;
        auto *positionen = kind<T>(tab.get(), "Tab_positionen");
        for (int row = 0; row < positionen->rowCount(); ++row)
            ids << positionen->getPositionsID(row);
        return ids;
    };
    const bool ruhig = QTest::qWaitFor(
        [&]() {
            return tastatur.isFertig() && spieler->gespielt() && !vorauseingabe->isOffen()
                && gelistet().size() >= nummern.size();
        },
        10000);
    QVERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    // The choice was up, untouched, with only the first number asked.
    QVERIFY(offenNachStoss);
    QCOMPARE(gesuchtBeiFrage, QStringList{nummern.first()});
    QCOMPARE(zeileNachStoss, 0);
    QCOMPARE(markiertNachStoss, QList<int>{0});
    QCOMPARE(gesucht(m_server), nummern);
    QCOMPARE(gelistet(), (QList<int>{700, 601, 602}));
    QCOMPARE(boxen.texte(), QStringList());
    QCOMPARE(feld->text().toUpper(), nummern.last());
    QVERIFY(ruhig);
}

void TestBelegSuchenXTasten::complaintsOpenOneAfterTheOther_data()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<int>("vorhanden");
    QTest::newRow("1 ms, idle, empty list") << 1 << false << 0;
    QTest::newRow("5 ms, idle, empty list") << 5 << false << 0;
    QTest::newRow("1 ms, busy, empty list") << 1 << true << 0;
    QTest::newRow("5 ms, busy, empty list") << 5 << true << 0;
    QTest::newRow("1 ms, idle, 200 complaints") << 1 << false << 200;
    QTest::newRow("5 ms, busy, 200 complaints") << 5 << true << 200;
}

// Four numbers scanned at once into "Reklamationen": each opens its own
// complaint window, in the order scanned, the next one only once the clerk
// has left the one before. Each shows what its line holds, untouched by the
// numbers scanned after it, with the keyboard in its first field; what the
// clerk types there himself, after reading it, lands in that field.
void TestBelegSuchenXTasten::complaintsOpenOneAfterTheOther()
{
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    QFETCH(int, vorhanden);
    const QStringList nummern{"W713/75", "CT1014K1", "OC98", "SD-323"};
    const auto zeileFuer = [&](const QString &nummer) {
        return geliefert(600 + int(nummern.indexOf(nummer)), nummer, QStringLiteral("4"));
    };
    // The complaints made before, of other lines than those scanned.
    QString liste;
    for (int i = 0; i < vorhanden; ++i) {
        liste += QStringLiteral(R"(<reklamation reklamationsid="%1" belegnummer="RE-%1" datum="2026-02-10" )"
                                R"(artikelnummer="LAGER-%1" hersteller="Acme" beschreibung="Teil LAGER-%1" )"
                                R"(positionsid="%2" menge="1"/>)")
                     .arg(1000 + i)
                     .arg(5000 + i);
    }
    m_server.setAntwort(RequestReklamationsAnfrage,
                        Antwort::mitInhalt(QStringLiteral("<reklamationsliste>%1</reklamationsliste>").arg(liste)));
    m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
        return Antwort::mitInhalt(listeXml({zeileFuer(muster(e))}));
    });
    // What each complaint window shows before any key reaches it.
    QStringList unberuehrt;
    for (const QString &nummer : nummern) {
        DlgKordoReklamationsAntrag probe(zeilen({zeileFuer(nummer)}).first());
        auto *menge = kind<QLineEdit>(&probe, "Lineed_menge");
        unberuehrt << QStringLiteral("%1|%2|%3|Lineed_menge").arg(nummer, menge->text(), menge->selectedText());
    }
    auto tab = std::make_unique<WidKordoReklamationen>();
    auto *feld = kind<QLineEdit>(tab.get(), "Lineed_artikelnummer");
    auto *vorauseingabe = tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    // The list is loaded as the tab comes up.
    tab->checkReload();
    QCOMPARE(kind<TzTable>(tab.get(), "Tab_reklamationen")->rowCount(), vorhanden);
    QVERIFY(zeigeMitFokus(tab.get(), feld));
    Boxen boxen;
    // Each drop of a complaint is confirmed.
    for (int i = 0; i < nummern.size(); ++i)
        boxen.antworten << 0;
    RechnerLast last(ausgelastet);
    XTastatur tastatur;
    // The clerk reads each complaint window once every key has arrived,
    // notes what it shows and where the keyboard is, and leaves it with
    // "Abbrechen".
    QStringList gesehen;
    QStringList gesuchtBeiAntrag;
    QString getipptVomSachbearbeiter;
    QPointer<DlgKordoReklamationsAntrag> letzter;
    QTimer wache;
    wache.setInterval(5);
    connect(&wache, &QTimer::timeout, this, [&]() {
        auto *dlg = qobject_cast<DlgKordoReklamationsAntrag *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible() || dlg == letzter)
            return;
        letzter = dlg;
        wache.stop();
        if (tastatur.warteBisAngekommen()) {
            auto *menge = kind<QLineEdit>(dlg, "Lineed_menge");
            const QWidget *fokus = dlg->focusWidget();
            gesehen << QStringLiteral("%1|%2|%3|%4")
                           .arg(kind<QLabel>(dlg, "Lblv_artikelnummer")->text(), menge->text(), menge->selectedText(),
                                fokus ? fokus->objectName() : QString());
            gesuchtBeiAntrag << gesucht(m_server).join(QLatin1Char('/'));
            // What the clerk types himself, after reading, is the window's:
            // it reaches the field once the program has told it from a scan.
            // He reads it once it is on the screen with the keyboard, which
            // a window manager on a busy machine gives it a while after the
            // program showed it; a key typed before went to the window he
            // saw, the number field's.
            if (gesehen.size() == 1 && XTastatur::warteAufTastatur(dlg, 20000)) {
                tastatur.tippe(QStringLiteral("1"), verzoegerung, {}, 300);
                if (tastatur.warteBisAngekommen()) {
                    const bool da = QTest::qWaitFor([menge]() { return menge->text() == QLatin1String("1"); });
                    getipptVomSachbearbeiter = da ? menge->text() : menge->text() + QStringLiteral(" (waited)");
                }
            }
        }
        QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
        wache.start();
    });
    wache.start();
    // The scanner goes on with the next numbers as the first complaint
    // window comes up: their keys straddle the moment it shows.
    bool weitergetippt = false;
    const BeimBauen<DlgKordoReklamationsAntrag> weiter([&]() {
        if (weitergetippt)
            return;
        weitergetippt = true;
        tastatur.tippe(nummern.mid(1).join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerung);
    });
    XTastenZeiten angekommen;
    tastatur.tippe(nummern.first() + QLatin1Char('\r'), verzoegerung);
    // Four windows one after the other take their time on a loaded machine:
    // the wait goes on while they come.
    const bool ruhig = XTastatur::warteAufRuhe(
        [&]() { return tastatur.isFertig() && gesehen.size() >= nummern.size() && !vorauseingabe->isOffen(); },
        [&]() { return int(gesehen.size() + gesucht(m_server).size()); });
    wache.stop();
    // A code that reaches a complaint window, whose keyboard is in a field
    // that takes text, is told from a typist's keys by a scanner's pace; a
    // loaded X server stretched XTest's 5 ms to 8 to 23 ms now and then.
    XTASTEN_SKIP_ABSEITS(angekommen, nummern, false, ruhig && gesehen == unberuehrt);
    QCOMPARE(gesehen, unberuehrt);
    QCOMPARE(getipptVomSachbearbeiter, QStringLiteral("1"));
    QStringList erwartet;
    for (int i = 1; i <= nummern.size(); ++i)
        erwartet << nummern.mid(0, i).join(QLatin1Char('/'));
    QCOMPARE(gesuchtBeiAntrag, erwartet);
    QCOMPARE(gesucht(m_server), nummern);
    QCOMPARE(boxen.texte(),
             QVector<QString>(nummern.size(), QStringLiteral("Soll der Reklamationsantrag wirklich verworfen werden?"))
                 .toList());
    QVERIFY(feld->text().isEmpty());
    QVERIFY(ruhig);
}

namespace {

// The columns of a table of scans that meet the windows of their look-ups:
// the pause between two codes, what the first code's look-up opens, and
// whether every core is busy; the windows given meet a burst at once and
// 0.3 s apart, the last two of them also scanned one by one 2.5 s apart.
void legeFensterZeilenAn(const QStringList &fenster)
{
    QTest::addColumn<int>("pause");
    QTest::addColumn<QString>("trifft");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<int>("enterNach");
    const auto zeile = [](int pause, const QString &trifft, bool ausgelastet, int enterNach = 0) {
        QString name = QStringLiteral("%1 ms, %2, %3")
                           .arg(pause)
                           .arg(trifft, ausgelastet ? QStringLiteral("busy") : QStringLiteral("idle"));
        if (enterNach > 0)
            name += QStringLiteral(", Enter %1 ms late").arg(enterNach);
        QTest::newRow(qPrintable(name)) << pause << trifft << ausgelastet << enterNach;
    };
    // The next number at once, as the window comes up, and one by one, as a
    // clerk takes the next box from the shelf.
    for (const int pause : {0, 300, 2500}) {
        for (const QString &trifft : fenster) {
            zeile(pause, trifft, false);
            zeile(pause, trifft, true);
        }
    }
    // Each code's Enter as a key of its own, half a second or more after
    // its last key (a scanner that sends its line end apart, a busy
    // machine).
    for (const QString &trifft : fenster.mid(fenster.size() - 2))
        zeile(300, trifft, false, 500);
    zeile(2500, fenster.last(), true, 1000);
}

} // namespace

void TestBelegSuchenXTasten::returnsScansWaitForTheWindows_data()
{
    legeFensterZeilenAn({"nothing", "which invoice", "not found"});
}

// Three numbers scanned into "Rückgaben" through the X server, each as one
// run of keys at 1 ms (idle) or 5 ms (busy) a key ended by Enter, the next
// one after the pause given. The first number asks which invoice, or finds
// nothing: the numbers scanned while that window is up never answer it; the
// clerk finds it as it came up and answers it with Enter pressed apart, and
// the numbers are searched afterwards in order, each its own return line.
void TestBelegSuchenXTasten::returnsScansWaitForTheWindows()
{
    QFETCH(int, pause);
    QFETCH(QString, trifft);
    QFETCH(bool, ausgelastet);
    QFETCH(int, enterNach);
    const int verzoegerung = ausgelastet ? 5 : 1;
    const QStringList nummern{"0986479R58", "BT-84", "0986479R63"};
    m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
        const QString nummer = muster(e);
        const int id = 600 + int(nummern.indexOf(nummer));
        const bool erste = nummer == nummern.first();
        if (erste && trifft == QLatin1String("not found"))
            return Antwort::mitInhalt(listeXml({}));
        QStringList zeilen{geliefert(id, nummer, QStringLiteral("2"))};
        if (erste && trifft == QLatin1String("which invoice"))
            zeilen << geliefert(id + 100, nummer, QStringLiteral("1"));
        return Antwort::mitInhalt(listeXml(zeilen));
    });
    QList<int> erwartet{600, 601, 602};
    int fenster = 0;
    if (trifft == QLatin1String("which invoice")) {
        erwartet.first() = 700;
        fenster = 1;
    } else if (trifft == QLatin1String("not found")) {
        erwartet.removeFirst();
        fenster = 1;
    }
    auto tab = std::make_unique<WidKordoRueckgaben>();
    auto *feld = kind<QLineEdit>(tab.get(), "Lineed_artikelnummer");
    auto *vorauseingabe = tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    QVERIFY(zeigeMitFokus(tab.get(), feld));
    // The boxes show as the clerk sees them.
    const TzMeldung::BoxHook hookVorher = TzMeldung::setBoxHook(nullptr);
    const auto zurueck = qScopeGuard([hookVorher]() { TzMeldung::setBoxHook(hookVorher); });
    XTastatur tastatur;
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return gesucht(m_server).join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        if (auto *auswahl = qobject_cast<DlgKordoPositionsAuswahl *>(dlg))
            kind<T>(auswahl, "Tab")->selectRow(1);
        tastatur.tippe(QStringLiteral("\r"), verzoegerung, {}, 300);
    });
    const auto gelistet = [&]() {
        QList<int> ids;
        auto *positionen = kind<T>(tab.get(), "Tab_positionen");
        for (int row = 0; row < positionen->rowCount(); ++row)
            ids << positionen->getPositionsID(row);
        return ids;
    };
    {
        RechnerLast last(ausgelastet);
        tastatur.scanne(nummern, verzoegerung, pause, enterNach);
        QVERIFY(XTastatur::warteAufRuhe(
            [&]() {
                return tastatur.isFertig() && !vorauseingabe->isOffen() && gesucht(m_server).size() >= nummern.size()
                    && sachbearbeiter.gesehen.size() >= fenster && gelistet().size() >= erwartet.size();
            },
            [&]() { return int(gesucht(m_server).size() + sachbearbeiter.gesehen.size() + gelistet().size()); }));
    }
    QCOMPARE(sachbearbeiter.gesehen, sachbearbeiter.gekommen);
    QCOMPARE(sachbearbeiter.gesuchtBeiFenster, QVector<QString>(fenster, nummern.first()).toList());
    if (trifft == QLatin1String("not found")) {
        // The keyboard of the test types letters without Shift.
        QVERIFY2(sachbearbeiter.gesehen.value(0).toUpper().contains(
                     QStringLiteral("Für \"0986479R58\" konnte keine Position für eine Rückgabe gefunden werden.")
                         .toUpper()),
                 qPrintable(sachbearbeiter.gesehen.value(0)));
    } else if (trifft == QLatin1String("which invoice")) {
        QCOMPARE(sachbearbeiter.fokusse, QStringList{"DlgKordoPositionsAuswahl Tab"});
    }
    QCOMPARE(gesucht(m_server), nummern);
    QCOMPARE(gelistet(), erwartet);
    QCOMPARE(feld->text().toUpper(), nummern.last());
}

void TestBelegSuchenXTasten::complaintsScansWaitForTheWindows_data()
{
    legeFensterZeilenAn({"complaint window", "not found"});
}

// Three numbers scanned into "Reklamationen" through the X server, each as
// one run of keys at 1 ms (idle) or 5 ms (busy) a key ended by Enter, the
// next one after the pause given. Each number found opens its own complaint
// window, in order; a number that finds nothing says so in a box. The
// numbers scanned while a window is up never answer it nor go into its
// fields: the clerk finds each window as it came up, leaves a complaint
// window with "Abbrechen" and the box with Enter pressed apart.
void TestBelegSuchenXTasten::complaintsScansWaitForTheWindows()
{
    QFETCH(int, pause);
    QFETCH(QString, trifft);
    QFETCH(bool, ausgelastet);
    QFETCH(int, enterNach);
    const int verzoegerung = ausgelastet ? 5 : 1;
    const QStringList nummern{"W713/75", "OC98", "KS-3000"};
    const bool nichtGefunden = trifft == QLatin1String("not found");
    const auto zeileFuer = [&](const QString &nummer) {
        return geliefert(600 + int(nummern.indexOf(nummer)), nummer, QStringLiteral("4"));
    };
    m_server.setAntwort(RequestReklamationsAnfrage,
                        Antwort::mitInhalt(QStringLiteral("<reklamationsliste></reklamationsliste>")));
    m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
        const QString nummer = muster(e);
        if (nichtGefunden && nummer == nummern.first())
            return Antwort::mitInhalt(listeXml({}));
        return Antwort::mitInhalt(listeXml({zeileFuer(nummer)}));
    });
    // What the windows show before any key reaches them.
    QStringList unberuehrt;
    for (const QString &nummer : nummern) {
        if (nichtGefunden && nummer == nummern.first()) {
            unberuehrt << QStringLiteral("QMessageBox|Für \"%1\" konnte keine Position für eine Reklamation "
                                         "gefunden werden.")
                              .arg(nummer);
            continue;
        }
        DlgKordoReklamationsAntrag probe(zeilen({zeileFuer(nummer)}).first());
        unberuehrt << Sachbearbeiter::zustand(&probe);
    }
    auto tab = std::make_unique<WidKordoReklamationen>();
    auto *feld = kind<QLineEdit>(tab.get(), "Lineed_artikelnummer");
    auto *vorauseingabe = tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    QVERIFY(zeigeGeladen(tab.get(), feld));
    // The drop of a complaint is confirmed at once; the other boxes show as
    // the clerk sees them.
    const QString verwerfen = QStringLiteral("Soll der Reklamationsantrag wirklich verworfen werden?");
    const TzMeldung::BoxHook anzeige = TzMeldung::setBoxAnzeige(nullptr);
    TzMeldung::setBoxAnzeige(anzeige);
    int verworfen = 0;
    const TzMeldung::BoxHook hookVorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        if (box.text != verwerfen)
            return anzeige(box);
        ++verworfen;
        return 0;
    });
    const auto zurueck = qScopeGuard([hookVorher]() { TzMeldung::setBoxHook(hookVorher); });
    XTastatur tastatur;
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return gesucht(m_server).join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        if (qobject_cast<DlgKordoReklamationsAntrag *>(dlg))
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
        else
            tastatur.tippe(QStringLiteral("\r"), verzoegerung, {}, 300);
    });
    XTastenZeiten angekommen;
    bool ruhig = false;
    {
        RechnerLast last(ausgelastet);
        tastatur.scanne(nummern, verzoegerung, pause, enterNach);
        ruhig = XTastatur::warteAufRuhe(
            [&]() {
                return tastatur.isFertig() && !vorauseingabe->isOffen()
                    && sachbearbeiter.gesehen.size() >= nummern.size();
            },
            [&]() { return int(gesucht(m_server).size() + sachbearbeiter.gesehen.size()); });
    }
    // The keyboard of the test types letters without Shift: the box names
    // the number as typed.
    const auto gross = [](const QStringList &liste) {
        QStringList texte;
        for (const QString &text : liste)
            texte << text.toUpper();
        return texte;
    };
    // A code that reaches a complaint window, whose keyboard is in a field
    // that takes text, is told from a typist's keys by a scanner's pace
    // alone: one a loaded X server delivered slower reads as typed there.
    XTASTEN_SKIP_ABSEITS(angekommen, nummern, false,
                         ruhig && gross(sachbearbeiter.gesehen) == gross(unberuehrt));
    QVERIFY(ruhig);
    QCOMPARE(gross(sachbearbeiter.gekommen), gross(unberuehrt));
    QCOMPARE(gross(sachbearbeiter.gesehen), gross(unberuehrt));
    QStringList fragen;
    for (int i = 1; i <= nummern.size(); ++i)
        fragen << nummern.mid(0, i).join(QLatin1Char('/'));
    QCOMPARE(sachbearbeiter.gesuchtBeiFenster, fragen);
    QCOMPARE(gesucht(m_server), nummern);
    QCOMPARE(verworfen, nichtGefunden ? 2 : 3);
    QVERIFY(feld->text().isEmpty());
}

void TestBelegSuchenXTasten::complaintTypedByHandIsBooked_data()
{
    Sachbearbeiter::legeHandZeilenAn();
    // As fast as a scanner's keys only a short word rolled over them: the
    // reason "Kfz", ended with Enter.
    QTest::newRow("12 ms, click, idle") << 12 << false << false;
    QTest::newRow("18 ms, Tab, idle") << 18 << true << false;
}

// A number scanned into "Reklamationen" opens its complaint window, which
// the clerk fills by hand through the X server, as hurried as he is: the
// quantity, then "Weiter" to the vehicle, which he ticks and whose VIN he
// scans into "FIN/VIN" (the scanner ends it with Enter, or where he goes on
// with Tab, with Tab), "Weiter" to the reason and his case number, then
// "Weiter" to the remark and "Senden", each click (or Tab) the moment his
// last key is down. Every field keeps what he typed or scanned, the
// complaint is booked with it, and none of it reaches the number field or
// is looked up, not even a short reason and its Enter rolled over the keys
// at a scanner's pace ("Kfz"): a person's few keys.
void TestBelegSuchenXTasten::complaintTypedByHandIsBooked()
{
    QFETCH(int, takt);
    QFETCH(bool, mitTab);
    QFETCH(bool, ausgelastet);
    const QString nummer = QStringLiteral("W713/75");
    m_server.setAntwort(RequestReklamationsAnfrage,
                        Antwort::mitInhalt(QStringLiteral("<reklamationsliste></reklamationsliste>")));
    m_server.setAntwort(RequestReklamation,
                        Antwort::mitInhalt(QStringLiteral(
                            R"(<reklamation reklamationsid="88" belegnummer="RE-88" datum="2026-02-10" )"
                            R"(artikelnummer="W713/75" hersteller="Acme" beschreibung="Teil W713/75" )"
                            R"(positionsid="600" menge="12"/>)")));
    m_server.setAntwortHandler([](const TestPelmoraServer::Empfang &) {
        return Antwort::mitInhalt(listeXml({geliefert(600, QStringLiteral("W713/75"), QStringLiteral("40"))}));
    });
    auto tab = std::make_unique<WidKordoReklamationen>();
    auto *feld = kind<QLineEdit>(tab.get(), "Lineed_artikelnummer");
    auto *vorauseingabe = tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    QVERIFY(zeigeGeladen(tab.get(), feld));
    Boxen boxen;
    // The success is taken note of, as is a drop of a window the clerk
    // could not fill.
    boxen.antworten << 0;
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    QString fehler;
    const bool gerollt = takt < 40;
    const QString grund = gerollt ? QStringLiteral("Kfz") : QStringLiteral("Filter undicht");
    const QString vin = QStringLiteral("WVWZZZ1JZ3W386752");
    const QList<Sachbearbeiter::Schritt> schritte{{"Lineed_menge", "12"},
                                                  {"But_weiter", {}},
                                                  {"Check_fahrzeug", {}},
                                                  {"Lineed_fahrzeug_fin", vin + QLatin1Char(mitTab ? '\t' : '\r'), 1},
                                                  {"But_weiter", {}},
                                                  {"Lineed_reklamationsgrund", gerollt ? grund + QLatin1Char('\r') : grund},
                                                  {"Lineed_internevorgangsnummer", "VG-77"},
                                                  {"But_weiter", {}},
                                                  {"PlainTextEdit_bemerkung", "Riss am Rand"},
                                                  {"But_senden", {}}};
    Sachbearbeiter sachbearbeiter(tastatur, [&]() { return gesucht(m_server).join(QLatin1Char('/')); }, [&](QDialog *dlg) {
        fehler = Sachbearbeiter::tippeVonHand(tastatur, dlg, schritte, takt, mitTab);
    });
    const auto gebucht = [&]() {
        QList<QDomElement> liste;
        for (const TestPelmoraServer::Empfang &e : m_server.empfangen()) {
            if (e.requestKey == QLatin1String("reklamation"))
                liste << e.inhalt.documentElement();
        }
        return liste;
    };
    {
        RechnerLast last(ausgelastet);
        tastatur.scanne({nummer}, 1, 0);
        QVERIFY(XTastatur::warteAufRuhe(
            [&]() {
                return tastatur.isFertig() && !vorauseingabe->isOffen() && !sachbearbeiter.gesehen.isEmpty()
                    && (!gebucht().isEmpty() || !fehler.isEmpty()) && !QApplication::activeModalWidget();
            },
            [&]() { return int(gesucht(m_server).size() + sachbearbeiter.gesehen.size() + gebucht().size()); }));
    }
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler + QStringLiteral(" / boxes: ") + boxen.texte().join(QLatin1Char('/'))));
    QCOMPARE(gebucht().size(), 1);
    const QDomElement reklamation = gebucht().first();
    const auto wert = [&reklamation](const char *name) { return reklamation.attribute(QLatin1String(name)); };
    QCOMPARE(wert("menge").toDouble(), 12.0);
    QCOMPARE(wert("grund"), grund);
    QCOMPARE(wert("vorgangsnummer"), QStringLiteral("VG-77"));
    QCOMPARE(wert("bemerkung"), QStringLiteral("Riss am Rand"));
    QCOMPARE(reklamation.firstChildElement(QStringLiteral("fahrzeug")).attribute(QStringLiteral("fin")), vin);
    QCOMPARE(gesucht(m_server), QStringList{nummer});
    QVERIFY(feld->text().isEmpty());
}

QTEST_MAIN(TestBelegSuchenXTasten)
#include "tst_belegsuchenxtasten.moc"
