/*
 * Plays the user of the order dialog DlgKordoBestellen and checks what the dialog says and what
 * reaches a test server in the same process. A case configures the server, builds a basket or a
 * document, runs the dialog, fills in its fields and clicks "Senden"; afterwards it compares the
 * recorded message boxes and the received "createauftrag" requests with what it expects. Boxes,
 * prepared answers and the outcome per supplier are members that the hook and the server's handler
 * read while the dialog runs, so a case sets them before the click. init() empties them again
 * before every case and data row.
 */
#include "client/documents/dlgkordobestellen.h"
#include "protocol/client/kordoversandvermerk.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/connectorzustaende.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "widgets/views/tztable.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace BestellTest;
using WarenkorbTest::einfacherArtikel;
using WarenkorbTest::position;
using Antwort = TestPelmoraServer::Antwort;

namespace {

// Back into a date field the user had left: by Tab from the field before,
// by Shift+Tab from the one after, by a click on its month, or by coming
// back to the window after a message box, while the field was given the
// focus as an owner gives it after refusing a date.
void kommeZurueck(QDateTimeEdit *feld, QWidget *davor, const QString &weg)
{
    // The key goes to davor, so davor must be the field's direct neighbour in the tab order. Each
    // way in ends with the focus expected in feld; the caller checks that, since a QVERIFY failing
    // in here ends this helper only.
    if (weg == QLatin1String("Tab")) {
        davor->setFocus();
        QTest::keyClick(davor, Qt::Key_Tab);
    } else if (weg == QLatin1String("Shift+Tab")) {
        // Goes back from whatever holds the focus now. That reaches feld only if the user left it
        // forwards and stopped at the next widget, which is how typedDesiredDate leaves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    } else if (weg == QLatin1String("click")) {
        // The date is drawn and clicked in the line edit inside the date field, so the click has
        // to go there, with a position in that widget's own coordinates.
        auto *text = feld->findChild<QLineEdit *>();
        // The width of the first four characters puts the click into the month: for "18.03.2026"
        // they are "18.0", so it lands between the two figures of "03".
        const int x = text->fontMetrics().horizontalAdvance(text->text().left(4));
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    } else {
        // Any other value of weg ends up here, "back to the window" among them.
        QWidget *fenster = feld->window();
        // A second top-level window plays the message box: while it is active, the dialog's window
        // is not.
        QWidget box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // The window is inactive at this point, so Qt only notes the field as the window's focus
        // widget and hands it the keyboard once the window is active again. Setting the focus
        // after the activation would be a different way in.
        feld->setFocus(Qt::OtherFocusReason);
        box.close();
        fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
    }
}

// An article of 10,00 net that the own branch delivers on Thursday noon.
PelmoraArtikelWrapper spaeterArtikel(int id)
{
    // The prices fit the 19 % of mwst: 10,00 net makes 11,90 gross. The lieferzeit is what counts
    // for the cases about tours and desired dates: 12.03.2026 12:00 becomes the latest delivery of
    // a basket holding this article.
    return WarenkorbTest::artikel(QStringLiteral(R"(id="%1" mwst="19" paketfaehig="T")").arg(id),
                                  QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)"
                                                 R"(<lagerinfo filialid="1" status="ja" lieferzeit="2026-03-12 12:00:00"/>)"));
}

// The order request a received message carries.
PelmoraAuftragsAnfrage anfrageAus(const TestPelmoraServer::Empfang &empfang)
{
    // Read back with the program's own parser at the current protocol version, so the cases can
    // use the getters of the request instead of searching the XML.
    PelmoraAuftragsAnfrage anfrage;
    anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return anfrage;
}

// The lines of a request's XML: line number, "a" and the article id (none
// for an article the server does not know), "x" and the quantity, the article
// number, and the texts of its sub-lines. A line that names a line of the
// server carries its id only.
QStringList zeilen(const TestPelmoraServer::Empfang &empfang)
{
    // Works on the raw XML because the cases want to know which attributes were written. A line
    // with id 2, quantity 1, number XY-1, no artikelid and one sub-line "Farbe rot" becomes "2 x1
    // XY-1 [Farbe rot]".
    QStringList texte;
    const QDomElement auftrag = empfang.inhalt.documentElement();
    // Steps through direct children only. Sub-lines are called "position" as well and would count
    // as lines of their own if the elements were collected by tag name.
    for (QDomElement p = auftrag.firstChildElement(QStringLiteral("position")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("position"))) {
        QStringList teile{p.attribute(QStringLiteral("id"))};
        if (p.hasAttribute(QStringLiteral("artikelid")))
            teile << QStringLiteral("a") + p.attribute(QStringLiteral("artikelid"));
        // The presence of the attribute is tested, not its value: a quantity of zero gives "x0",
        // while a line without the attribute gives nothing.
        if (p.hasAttribute(QStringLiteral("menge")))
            teile << QStringLiteral("x") + p.attribute(QStringLiteral("menge"));
        if (p.hasAttribute(QStringLiteral("artikelnummer")))
            teile << p.attribute(QStringLiteral("artikelnummer"));
        QStringList unter;
        for (QDomElement u = p.firstChildElement(QStringLiteral("position")); !u.isNull();
             u = u.nextSiblingElement(QStringLiteral("position")))
            unter << u.attribute(QStringLiteral("beschreibung"));
        // A line without sub-lines gets no brackets, so the expected texts of ordinary lines stay
        // short.
        if (!unter.isEmpty())
            teile << QStringLiteral("[%1]").arg(unter.join(QLatin1Char('|')));
        texte << teile.join(QLatin1Char(' '));
    }
    return texte;
}

QStringList auftragsnummern(const PelmoraBelegListe &liste)
{
    // Keeps the order of the list, so comparing the result also checks the order in which the
    // confirmed orders were collected.
    QStringList nummern;
    for (const PelmoraAuftrag &auftrag : liste.getAuftraege())
        nummern << auftrag.getBelegnummer();
    return nummern;
}

QList<int> sortiert(const QSet<int> &menge)
{
    // A QSet has no defined order; only a sorted list can be compared with a written-out one.
    QList<int> liste(menge.begin(), menge.end());
    std::sort(liste.begin(), liste.end());
    return liste;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, one call per row where a slot
// with the same name and "_data" supplies rows. The server, the hook and the lists are shared by
// all of them, so a case may leave behind only what init() clears or what it puts back itself.
class TestDlgKordoBestellenSenden : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first case; if a check in it fails, Qt Test runs none of the cases.
    void initTestCase();
    // Runs before each case and before each single data row, so rows of the same case do not see
    // each other's boxes or orders.
    void init();
    void cleanupTestCase();

    void orderingSwitchedOff();
    void missingDeliveryKind_data();
    void missingDeliveryKind();
    void shippingMethodOfTheOwnBranch();
    void dangerousGoodsByParcelNamesTheLine_data();
    void dangerousGoodsByParcelNamesTheLine();
    void unusableChargeSaidWhereChosen_data();
    void unusableChargeSaidWhereChosen();
    void linesNoServerCanRead();
    void chargesShownBeforeSending();
    void chargesOfAnInquiry();
    void undeliverableLineAsksFirst_data();
    void undeliverableLineAsksFirst();
    void tourLeavesBeforeTheLatestDelivery_data();
    void tourLeavesBeforeTheLatestDelivery();
    void desiredDateBeforeTheLatestDelivery_data();
    void desiredDateBeforeTheLatestDelivery();
    void forcedTourOpensTheTourChoice();
    void typedDesiredDate_data();
    void typedDesiredDate();
    void desiredDateTypedAgainAfterRefusal();

    void onePerSupplier();
    void ownBranchWithAddressesCommissionAndDate();
    void requestCarriesNoDeliveryKind();
    void outcomePerSupplier_data();
    void outcomePerSupplier();
    void onlyRequestTimesOut();
    void waitsNameWhatTheyWaitFor_data();
    void waitsNameWhatTheyWaitFor();
    void documentLines_data();
    void documentLines();
    void secondSendIsIgnored();

private:
    // Runs the dialog, plays the user and clicks "Senden"; the result of exec().
    int sende(DlgKordoBestellen &dlg, const std::function<void(Form &)> &vorher = {}, bool *offen = nullptr);

    // One server for the whole run. Cases change its configuration, its months of departures and
    // its handlers.
    BestellServer m_server;
    // The boxes the dialog raised, in the order they came up. No box really opens: the hook
    // records it and returns the number of the button pressed.
    QList<TzMeldung::Box> m_boxen;
    // Answers to the questions, in turn; the escape button when none is left.
    QList<int> m_antworten;
    // How the server answers each supplier's order; "ok" when not named.
    QMap<int, QString> m_ausgang;
};

void TestDlgKordoBestellenSenden::initTestCase()
{
    QVERIFY(m_server.starte());
    // Called once with the two member lists. init() therefore clears their contents, and cases
    // assign to them, while the lists themselves stay the same objects.
    setBoxHook(m_boxen, &m_antworten);
    // Looks up the outcome when a request arrives, so a case can still fill m_ausgang after this
    // set-up. Without an entry supplier 12 gets the id 912 and the number "A-912", and the own
    // branch, whose supplier id is 0, gets "A-900"; the cases recognise the supplier by that
    // number.
    m_server.auftrag = [this](const TestPelmoraServer::Empfang &empfang) {
        const PelmoraAuftragsAnfrage anfrage = anfrageAus(empfang);
        const int lieferant = anfrage.getMultiplexerLieferantId();
        // A word that none of the branches below knows ends in the same answer as "ok".
        const QString ausgang = m_ausgang.value(lieferant, QStringLiteral("ok"));
        if (ausgang == QLatin1String("meldung"))
            return Antwort::mitFehlermeldung(QStringLiteral("Lieferant %1 nimmt nichts an").arg(lieferant));
        // An answer arrives here, but with HTTP status 503 instead of a document. The dialog
        // treats that as a server that cannot be reached, unlike "meldung", where the server
        // itself declines the order.
        if (ausgang == QLatin1String("fehler")) {
            Antwort antwort;
            antwort.status = 503;
            return antwort;
        }
        // No answer comes, so the client runs into its own time-out. Cases using it shorten the
        // time-out first or let the user leave the wait.
        if (ausgang == QLatin1String("stumm"))
            return Antwort::stille();
        // An order numbered after the supplier.
        return Antwort::mitInhalt(QStringLiteral(R"(<belegliste><beleg typ="auftrag" id="%1" belegnummer="A-%1"/>)"
                                                 R"(</belegliste>)")
                                      .arg(900 + lieferant));
    };
}

void TestDlgKordoBestellenSenden::init()
{
    // Cases switch ordering off, force a charge or add departures without undoing it; the server's
    // state has to be brought back here or the next case would start with it.
    m_server.setzeZurueck(donnerstag());
    m_boxen.clear();
    m_antworten.clear();
    m_ausgang.clear();
    // The cases that shorten the time-out set it back themselves, but a failed check returns from
    // them before that line. Setting it here keeps such a failure from spreading to later cases.
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    vergissEingaben();
    // Records of orders sent by earlier cases: a basket tab would have
    // removed them.
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle())
        KordoVersandVermerk::entferne({ vermerk.getId() });
}

// The hook refers to lists that belong to this object, so it is taken out before the object goes.
// The clock is given back for the same reason: it is state of the whole process.
void TestDlgKordoBestellenSenden::cleanupTestCase()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    TzClock::reset();
}

// Gives 1 when the dialog closed after sending and 0 when it closed without. A refused send leaves
// the dialog open for a correction; then offen, if asked for, tells of it by being true.
int TestDlgKordoBestellenSenden::sende(DlgKordoBestellen &dlg, const std::function<void(Form &)> &vorher, bool *offen)
{
    Form form(&dlg);
    // Returns only after the dialog has ended, so the lambda may hold form and vorher by
    // reference.
    return WidgetEingabe::fuehreAus(
        &dlg,
        [&form, &vorher]() {
            // Without this test an empty vorher, the default, would throw std::bad_function_call.
            if (vorher)
                vorher(form);
            form.klicke("But_senden");
        },
        offen);
}

void TestDlgKordoBestellenSenden::orderingSwitchedOff()
{
    m_server.setKonfiguration(konfiguration(QStringLiteral(R"(<bestellung enable="F"/>)")));
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 2.0)}), QStringLiteral("Warenkorb"));
    // Starts with the opposite of the expected value, so the check below cannot pass merely
    // because nothing was written to it. The cases expecting an open dialog start with false.
    bool offen = true;
    // Where ordering is disabled no entry could help, and the dialog closes with 0 instead of
    // staying open as it does for a wrong entry.
    QCOMPARE(sende(dlg, {}, &offen), 0);
    QVERIFY(!offen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Information);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Beim Lieferanten Teilehandel Muster GmbH ist die "
                                                  "Bestellmöglichkeit deaktiviert. Es kann daher keine Bestellung "
                                                  "aufgegeben werden."));
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
}

void TestDlgKordoBestellenSenden::missingDeliveryKind_data()
{
    QTest::addColumn<QList<int>>("lieferanten");
    QTest::addColumn<bool>("anfrage");
    QTest::addColumn<QString>("meldung"); // empty: sent

    QTest::newRow("own branch") << QList<int>{0} << false
                                << "Es muss eine Zustellungsart für die Filiale ausgewählt werden!";
    // The supplier is expected by name, not by number.
    QTest::newRow("one supplier") << QList<int>{12} << false
                                  << "Es muss eine Zustellungsart für den Lieferant Bremsen AG ausgewählt werden!";
    // The own branch is asked first.
    QTest::newRow("own branch and supplier") << QList<int>{12, 0} << false
                                             << "Es muss eine Zustellungsart für die Filiale ausgewählt werden!";
    QTest::newRow("a request needs none") << QList<int>{0} << true << QString();
}

void TestDlgKordoBestellenSenden::missingDeliveryKind()
{
    QFETCH(QList<int>, lieferanten);
    QFETCH(bool, anfrage);
    QFETCH(QString, meldung);
    // With force="T" a charge has to be chosen before an order goes out. Without it the dialog
    // starts on a charge and sends that one, as onePerSupplier shows for supplier 15.
    m_server.setKonfiguration(konfiguration(QStringLiteral(R"(<zustellgebuehrauswahl force="T"/>)")));
    QList<KordoVerkaufsPositionsWrapper> positionen;
    // A 0 in the data stands for the own branch and is passed to beiLieferant as -1. Adding the
    // supplier to 50 keeps the articles apart: the list {12, 0} gives article 62 at supplier 12
    // and article 50 at the own branch.
    for (int lieferant : lieferanten)
        positionen << beiLieferant(position(einfacherArtikel(50 + lieferant), 2.0), lieferant > 0 ? lieferant : -1);
    DlgKordoBestellen dlg(korb(positionen), QStringLiteral("Warenkorb"));
    bool offen = false;
    const int ergebnis = sende(
        dlg,
        [anfrage](Form &form) {
            if (anfrage)
                form.klickeCheck("Radio_anfrage");
        },
        &offen);
    // Only the inquiry has an empty message. It must go out although no charge was chosen, and
    // must carry none.
    if (meldung.isEmpty()) {
        QCOMPARE(ergebnis, 1);
        QVERIFY(m_boxen.isEmpty());
        QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 1);
        QVERIFY(anfrageAus(m_server.empfangen(QStringLiteral("createauftrag")).first()).getZustellGebuehren().isEmpty());
        return;
    }
    // Still open, so the user can choose the charge and send again.
    QVERIFY(offen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Warning);
    QCOMPARE(m_boxen.first().text, meldung);
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
}

void TestDlgKordoBestellenSenden::shippingMethodOfTheOwnBranch()
{
    // One piece of 11,90 by parcel service, which wants 20,00.
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 1.0)}), QStringLiteral("Warenkorb"));
    bool offen = false;
    // The numbers given to the charge combos are charge ids, not rows. In these tests 3 is the
    // parcel service (4,90), 4 collection (free), 5 the tour (free) and 6 the forwarding agent
    // (25,00); the same ids come back from getZustellGebuehren().
    sende(dlg, [](Form &form) { form.waehle("Combo_zustellung", 3); }, &offen);
    QVERIFY(offen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Warning);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Die Versandart kann erst ab einem Warenwert von 20,00 € verwendet werden."));
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
}

void TestDlgKordoBestellenSenden::dangerousGoodsByParcelNamesTheLine_data()
{
    QTest::addColumn<QString>("merkmal"); // of the second line
    QTest::addColumn<QString>("meldung");

    QTest::newRow("dangerous goods") << R"(gefahrgut="T")"
                                     << "Die Versandart kann nicht für Gefahrgut verwendet werden. "
                                        "Gefahrgut ist: BF-4 Bremsflüssigkeit.";
    QTest::newRow("not parcel-capable") << R"(paketfaehig="F")"
                                        << "Die Versandart kann nur für paketfähige Artikel verwendet werden. "
                                           "Nicht paketfähig ist: BF-4 Bremsflüssigkeit.";
}

// The parcel service refuses dangerous goods and goods that are no parcel,
// and names the lines that are.
void TestDlgKordoBestellenSenden::dangerousGoodsByParcelNamesTheLine()
{
    // Goes into the attributes of the second article. paketfaehig="T" is added there only if
    // merkmal does not name that attribute: the row for dangerous goods gets it, the other row
    // keeps its "F".
    QFETCH(QString, merkmal);
    QFETCH(QString, meldung);
    // The later attribute wins over the ordinary article's own.
    const PelmoraArtikelWrapper zweiter = WarenkorbTest::artikel(
        QStringLiteral(R"(id="12" mwst="19" artikelnummer="BF-4" beschreibung="Bremsflüssigkeit" %1)").arg(merkmal)
            + (merkmal.contains(QLatin1String("paketfaehig")) ? QString() : QStringLiteral(R"( paketfaehig="T")")),
        QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)"));
    // The oil filter OC 90 is an ordinary article and must not turn up in the message, which has
    // to name the second line alone.
    DlgKordoBestellen dlg(
        korb({position(einfacherArtikel(11, QStringLiteral(R"(artikelnummer="OC 90" beschreibung="Ölfilter")")), 1.0),
              position(zweiter, 2.0)}),
        QStringLiteral("Warenkorb"));
    bool offen = false;
    // Three pieces at 10,00 net make 30,00, above the 20,00 the parcel service wants, so the value
    // of the goods cannot be the reason for the refusal.
    sende(dlg, [](Form &form) { form.waehle("Combo_zustellung", 3); }, &offen);
    QVERIFY(offen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Warning);
    QCOMPARE(m_boxen.first().text, meldung);
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
}

void TestDlgKordoBestellenSenden::unusableChargeSaidWhereChosen_data()
{
    QTest::addColumn<QString>("merkmal");    // of the second line, 2 × 10,00
    QTest::addColumn<QStringList>("grund");  // why the parcel service is out
    QTest::addColumn<bool>("gemerkt");       // the parcel service was chosen last time

    const QString gefahr = QStringLiteral("Die Versandart kann nicht für Gefahrgut verwendet werden. Gefahrgut ist: "
                                          "BF-4 Bremsflüssigkeit.");
    // Two pieces of 16500 make 33 kg, all of it from the second line, so the total and the weight
    // given for the heaviest line are equal.
    const QString schwer = QStringLiteral("Die Versandart kann nur bis maximal 30 kg verwendet werden. Die Sendung "
                                          "wiegt mit Verpackung 33 kg; am schwersten: BF-4 Bremsflüssigkeit (33 kg).");
    QTest::newRow("dangerous goods") << R"(gefahrgut="T")" << QStringList{gefahr} << false;
    QTest::newRow("over 30 kg") << R"(einzelgewicht="16500")" << QStringList{schwer} << false;
    // The weight is expected before the dangerous goods although the attributes stand the other
    // way round: the order of the reasons is the dialog's, not that of the data.
    QTest::newRow("both, chosen last time") << R"(gefahrgut="T" einzelgewicht="16500")"
                                            << QStringList{schwer, gefahr} << true;
}

// A charge the basket cannot use says so where it is chosen: marked in the
// combo, the reason with the lines and the weight below it. The dialog does
// not start on it, never prices it into the costs, and "Senden" refuses it
// with the same reasons.
void TestDlgKordoBestellenSenden::unusableChargeSaidWhereChosen()
{
    QFETCH(QString, merkmal);
    QFETCH(QStringList, grund);
    QFETCH(bool, gemerkt);
    const PelmoraArtikelWrapper zweiter = WarenkorbTest::artikel(
        QStringLiteral(R"(id="12" mwst="19" paketfaehig="T" artikelnummer="BF-4" beschreibung="Bremsflüssigkeit" %1)")
            .arg(merkmal),
        QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)"));
    // Built before the dialog because the remembered charge is stored under properties of this
    // very basket.
    const KordoWarenkorb warenkorb = korb({position(einfacherArtikel(11), 1.0), position(zweiter, 2.0)});
    // The last charge is kept per combination of not parcel-capable, dangerous and bulky goods.
    // Taking the three flags from the basket stores it where the dialog looks for such a basket,
    // and it has to be there before the dialog is built.
    if (gemerkt)
        KordoSettings::instance()->setLetzteZustellgebuehr(warenkorb.hasNichtPaketfaehig(), warenkorb.hasGefahrgut(),
                                                           warenkorb.hasSperrgut(), 3);
    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    // The values are read while the dialog is up and compared after it has closed. isVisible()
    // would be false by then, and a QCOMPARE failing inside the lambda would end only the lambda.
    QStringList eintraege;
    QString hinweis;
    bool hinweisGezeigt = false;
    QStringList geschnitten;
    int erste = -1;
    QString kosten;
    bool offen = false;
    sende(
        dlg,
        [&](Form &form) {
            eintraege = form.eintraege("Combo_zustellung");
            hinweis = form.label("Lblv_zustellung_hinweis")->text();
            hinweisGezeigt = form.label("Lblv_zustellung_hinweis")->isVisible();
            // Read whole, with the costs below.
            geschnitten = FensterPruefung::abgeschnitteneTexte(form.dlg);
            // Taken before the user touches the combo: the charge the dialog chose by itself.
            erste = form.combo("Combo_zustellung")->currentData().toInt();
            // Chosen anyway, by the keyboard.
            form.blaettere("Combo_zustellung", 3);
            // Read after the change to the parcel service, so it shows what the costs say for a
            // charge that cannot be used.
            kosten = form.label("Lblv_kosten")->text();
        },
        &offen);
    // The unusable entry stays in the list and is only marked; the others keep their ordinary
    // texts.
    QCOMPARE(eintraege, (QStringList{"Abholung (kostenlos)", "Paketdienst (4,90 €, nicht möglich)",
                                     "Spedition (25,00 €)", "Tour (kostenlos)"}));
    // An isolated check, because the text of a hidden label could be right as well.
    QVERIFY(hinweisGezeigt);
    QVERIFY2(geschnitten.isEmpty(), qPrintable(geschnitten.join(QLatin1Char('\n'))));
    // Several reasons one below the other.
    QCOMPARE(hinweis, QStringLiteral("Paketdienst nicht möglich: ")
                          + (grund.size() == 1 ? grund.first() : QStringLiteral("\n– ") + grund.join(QStringLiteral("\n– "))));
    // Collection is the first charge this basket can use. In the row with gemerkt the remembered
    // id 3 has to give way to it.
    QCOMPARE(erste, 4);
    // Goods of 10,00 and 2 × 10,00 make 30,00 net, with 19 % 35,70 gross. The 4,90 of the parcel
    // service is in neither total.
    QCOMPARE(kosten, QStringLiteral("Filiale: Waren 30,00 €, Paketdienst nicht möglich (siehe oben)\n"
                                    "Gesamt (netto): 30,00 €\nGesamt (brutto): 35,70 €"));
    QVERIFY(offen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Warning);
    // The box puts the reasons on plain lines, without the name of the charge and without the
    // dashes of the hint.
    QCOMPARE(m_boxen.first().text, grund.join(QLatin1Char('\n')));
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
}

// A basket kept from before such quantities were refused may hold a line
// that no line of an order can carry: it is named, and nothing is sent.
void TestDlgKordoBestellenSenden::linesNoServerCanRead()
{
    const PelmoraArtikelWrapper artikel = einfacherArtikel(
        11, QStringLiteral(R"(artikelnummer="OC 90" beschreibung="Ölfilter")"));
    DlgKordoBestellen dlg(korb({position(artikel, 99999999.0)}), QStringLiteral("Warenkorb"));
    bool offen = false;
    // Collection has no limits on value, weight or kind of goods in these tests, so the quantity
    // is the only thing left to refuse.
    sende(dlg, [](Form &form) { form.waehle("Combo_zustellung", 4); }, &offen);
    QVERIFY(offen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Diese Positionen können nicht bestellt werden; bitte ändern Sie ihre Menge im "
                            "Warenkorb:\nOC 90 Ölfilter: Die Menge 99.999.999 ist zu groß: eine Position kann "
                            "höchstens 21.474.836 aufnehmen."));
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
}

// Before "Senden" the dialog names every charge per supplier as priced for
// its part, with the total, and the orders carry those amounts; a supplier
// whose chosen charge is linked to no fee of its own may charge one, and the
// dialog says so.
void TestDlgKordoBestellenSenden::chargesShownBeforeSending()
{
    // Supplier 12 passes its "Standard" on as the forwarding charge 6;
    // supplier 15 links nothing.
    m_server.setKonfiguration(konfiguration(QStringLiteral(
        R"(<multiplexer><lieferant id="12" name="Bremsen AG"><lieferantzustellgebuehr id="1" name="Standard"/>)"
        R"(<zustellgebuehrlink vkid="6" ekid="1"/></lieferant>)"
        R"(<lieferant id="15" name="Filter KG"><lieferantzustellgebuehr id="1" name="Standard"/></lieferant>)"
        R"(</multiplexer>)")));
    // A supplier's line costs what the supplier quoted.
    const auto beim = [](int id, int lieferant) {
        // The article's own price is 12,00 but the supplier quotes 10,00. Were the wrong one used,
        // three pieces would show 36,00 instead of the 30,00 expected below.
        return WarenkorbTest::artikel(
            QStringLiteral(R"(id="%1" mwst="19" paketfaehig="T")").arg(id),
            QStringLiteral(R"(<staffel menge="1" nettopreis="12,00" bruttopreis="14,28"/>)"
                           R"(<multiplexerlieferant id="%1" name="L" nettopreis="10,00">)"
                           R"(<multiplexerlagerinfo status="ja" lieferdauer="60" lagername="L"/>)"
                           R"(</multiplexerlieferant>)")
                .arg(lieferant));
    };
    // Three parts with goods of 2 × 10,00, 3 × 10,00 and 1 × 10,00, one for the own branch and one
    // for each supplier.
    KordoWarenkorb warenkorb;
    warenkorb.addPosition(position(einfacherArtikel(11), 2.0));
    warenkorb.addPosition(beiLieferant(position(beim(60, 12), 3.0), 12));
    warenkorb.addPosition(beiLieferant(position(beim(61, 15), 1.0), 15));
    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    QString gezeigt;
    QStringList eintraege12;
    // The own branch's combo has the plain name, that of a supplier has the supplier's id
    // appended, as in "Combo_zustellung_12".
    QCOMPARE(sende(dlg,
                   [&gezeigt, &eintraege12](Form &form) {
                       form.waehle("Combo_zustellung", 3);
                       form.waehle("Combo_zustellung_12", 6);
                       form.waehle("Combo_zustellung_15", 4);
                       QVERIFY(form.w("GroupBox_kosten")->isVisible());
                       // Must be read before the click on "Senden", which follows as soon as this
                       // lambda returns.
                       gezeigt = form.label("Lblv_kosten")->text();
                       eintraege12 = form.eintraege("Combo_zustellung_12");
                   }),
             1);
    // The supplier's choices name their amounts as the own branch's do.
    QCOMPARE(eintraege12, (QStringList{"Abholung (kostenlos)", "Spedition (25,00 €)"}));
    // Net: 20,00 + 4,90 + 30,00 + 25,00 + 10,00 = 89,90. Gross: the goods of 60,00 become 71,40
    // with 19 %, and the charges of 29,90 are added unchanged, which makes 101,30. Only supplier
    // 15, whose charge is not linked, brings in the remark about further fees, and that remark is
    // repeated at both totals.
    QCOMPARE(gezeigt, QStringLiteral("Filiale: Waren 20,00 €, Paketdienst 4,90 €\n"
                                     "Bremsen AG: Waren 30,00 €, Spedition 25,00 €\n"
                                     "Filter KG: Waren 10,00 €, Abholung kostenlos; der Lieferant kann eine eigene "
                                     "Versandgebühr berechnen, deren Höhe nicht bekannt ist\n"
                                     "Gesamt (netto): 89,90 €, zuzüglich möglicher Versandgebühren der Lieferanten\n"
                                     "Gesamt (brutto): 101,30 €, zuzüglich möglicher Versandgebühren der "
                                     "Lieferanten"));
    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(auftraege.size(), 3);
    // Charge id and amount in the order of sending: own branch, supplier 12, supplier 15. They
    // must equal the amounts shown in the dialog.
    const QList<QPair<int, double>> erwartet{{3, 4.90}, {6, 25.00}, {4, 0.0}};
    for (int i = 0; i < 3; ++i) {
        const PelmoraAuftragsAnfrage anfrage = anfrageAus(auftraege.at(i));
        QCOMPARE(anfrage.getZustellGebuehren(), QList<int>{erwartet.at(i).first});
        const QPair<bool, Preis> preis = anfrage.getZustellGebuehrPreise().value(erwartet.at(i).first);
        QVERIFY(!preis.first);
        QCOMPARE(preis.second.toDouble(), erwartet.at(i).second);
    }
}

void TestDlgKordoBestellenSenden::chargesOfAnInquiry()
{
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 2.0)}), QStringLiteral("Warenkorb"));
    // The dialog is not run here. The costs follow each choice at once, so the label can be read
    // without sending anything.
    Form form(&dlg);
    form.waehle("Combo_zustellung", 3);
    // The charge of these tests carries no VAT of its own.
    QCOMPARE(form.label("Lblv_kosten")->text(),
             QStringLiteral("Filiale: Waren 20,00 €, Paketdienst 4,90 €\nGesamt (netto): 24,90 €\n"
                            "Gesamt (brutto): 28,70 €"));
    // A request carries no charge.
    form.klickeCheck("Radio_anfrage");
    // The 4,90 drops out of both totals although the combo was set to the parcel service before:
    // 20,00 net, 23,80 gross with 19 %.
    QCOMPARE(form.label("Lblv_kosten")->text(),
             QStringLiteral("Filiale: Waren 20,00 €\nGesamt (netto): 20,00 €\nGesamt (brutto): 23,80 €"));
}

void TestDlgKordoBestellenSenden::typedDesiredDate_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QDate>("gesendet"); // invalid: nothing sent
    QTest::addColumn<QString>("meldung");

    // Today is 10.03.2026; the field was typed into once before ("18" in the
    // day), so the section last used is not the day.
    QTest::newRow("as written") << "Tab" << "18.12.2026" << QDate(2026, 12, 18) << QString();
    // Eight figures fill the fields one after the other: 18 the day, 12 the month, 2026 the year.
    QTest::newRow("without separators") << "Tab" << "18122026" << QDate(2026, 12, 18) << QString();
    // The field itself takes this date, as it exists; the refusal comes from "Senden". The same
    // holds for the date years ahead.
    QTest::newRow("in the past") << "Tab" << "01.03.2026" << QDate()
                                 << "Das Wunschlieferdatum 01.03.2026 liegt in der Vergangenheit. Bitte wählen Sie "
                                    "ein Datum ab heute.";
    QTest::newRow("years ahead") << "Tab" << "18.12.2202" << QDate()
                                 << "Das Wunschlieferdatum 18.12.2202 liegt mehr als ein Jahr in der Zukunft. "
                                    "Bitte prüfen Sie das Datum.";
    // Every way back is combined with the same three texts, since the part of the date that is
    // active on arrival depends on the way, and the typed text has to be read the same from each.
    for (const char *weg : {"Tab", "Shift+Tab", "click", "back to the window"}) {
        // Holds the start of the row names. newRow() copies the name it gets, so the joined
        // temporary may go away afterwards.
        const QByteArray name(weg);
        QTest::newRow((name + ", short day and month").constData())
            << weg << "1.5.2026" << QDate(2026, 5, 1) << QString();
        QTest::newRow((name + ", two figures each").constData())
            << weg << "01.05.2026" << QDate(2026, 5, 1) << QString();
        // Refused by the field, which keeps its date: the order goes out
        // with the date shown.
        QTest::newRow((name + ", no such day").constData())
            << weg << "31.04.2026" << QDate(2026, 3, 18)
            << "Das Datum 31.04.2026 gibt es nicht. Das Feld behält das Datum 18.03.2026.";
    }
}

// A date typed into "Wunschlieferdatum" is read as written, whichever way the
// user came back into the field, with one or two figures for day and month,
// section by section without separators; a date that does not exist is
// refused by the field, one in the past or years ahead on "Senden".
void TestDlgKordoBestellenSenden::typedDesiredDate()
{
    QFETCH(QString, weg);
    QFETCH(QString, getippt);
    QFETCH(QDate, gesendet);
    QFETCH(QString, meldung);
    // The field writes dates as the program does, in German ("dd.MM.yyyy").
    const QLocale vorher;
    // Has to come before the dialog is built, because the display format of the date field is
    // checked right after its construction and comes from the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Puts the process-wide locale back on every way out, including the early return of a failed
    // check.
    const auto zurueck = qScopeGuard([&vorher]() { QLocale::setDefault(vorher); });
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 2.0)}), QStringLiteral("Warenkorb"));
    QCOMPARE(dlg.findChild<QDateEdit *>(QStringLiteral("DateEdit_wunschlieferdatum"))->displayFormat(),
             QStringLiteral("dd.MM.yyyy"));
    QDate gezeigt;
    bool offen = false;
    sende(
        dlg,
        [&](Form &form) {
            form.waehle("Combo_zustellung", 4);
            // Without this tick the date field is disabled and takes no keys.
            form.klickeCheck("Check_wunschlieferdatum");
            auto *feld = form.w<QDateEdit>("DateEdit_wunschlieferdatum");
            QVERIFY(feld->isEnabled());
            // Starts on the tick box so that a single Tab enters the field as a user would,
            // instead of a focus set by the program.
            form.check("Check_wunschlieferdatum")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), feld);
            // The first visit: a day typed, then on to the next field.
            QTest::keyClicks(feld, QStringLiteral("18"));
            // Tab may step through day, month and year before it leaves the field. The loop stops
            // at the first widget outside, which Shift+Tab later relies on, and the limit of four
            // keeps a field that does not let go from hanging the run.
            for (int i = 0; i < 4 && QApplication::focusWidget() == feld; ++i)
                QTest::keyClick(feld, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != feld);
            // Only the day was replaced: month and year still come from today, March 2026.
            QCOMPARE(feld->date(), QDate(2026, 3, 18));
            kommeZurueck(feld, form.check("Check_wunschlieferdatum"), weg);
            QCOMPARE(QApplication::focusWidget(), feld);
            QTest::keyClicks(feld, getippt);
            // Read before "Senden", so a change made by the sending would show up as a difference
            // below.
            gezeigt = feld->date();
        },
        &offen);
    // Message and sending are checked separately because they do not exclude each other: for
    // 31.04.2026 the field warns, keeps 18.03.2026, and the order still goes out with that date.
    if (!meldung.isEmpty()) {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().icon, QMessageBox::Warning);
        QCOMPARE(m_boxen.first().text, meldung);
    } else {
        QVERIFY(m_boxen.isEmpty());
    }
    if (gesendet.isValid()) {
        // The date shown and the date received must be the same; the user sees what is ordered.
        QCOMPARE(gezeigt, gesendet);
        QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 1);
        QCOMPARE(anfrageAus(m_server.empfangen(QStringLiteral("createauftrag")).first()).getWunschlieferdatum(),
                 gesendet);
        return;
    }
    // Reached only by the dates "Senden" refuses, past or too far ahead; the dialog waits for
    // another one.
    QVERIFY(offen);
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
}

// After "Senden" refused yesterday's date in its message box, the field has
// the keyboard and takes the date typed next: the order goes out with it.
void TestDlgKordoBestellenSenden::desiredDateTypedAgainAfterRefusal()
{
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto zurueck = qScopeGuard([&vorher]() { QLocale::setDefault(vorher); });
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 2.0)}), QStringLiteral("Warenkorb"));
    // The box takes the window's activation as a real one does and gives it
    // back once it is closed.
    std::unique_ptr<QWidget> box;
    // Stands in for the shared hook in this case only. It has to record into m_boxen itself, or
    // the checks below would find no box.
    TzMeldung::setBoxHook([this, &box, &dlg](const TzMeldung::Box &gezeigt) {
        m_boxen << gezeigt;
        box = std::make_unique<QWidget>();
        box->show();
        box->activateWindow();
        // A QVERIFY cannot be used here, since its bare return does not fit a lambda that returns
        // a button; hence only a warning.
        if (!QTest::qWaitForWindowActive(box.get()))
            qWarning("the box did not become active");
        // Closing waits for the next turn of the event loop, after the hook has returned. The
        // dialog therefore handles the refusal, and sets the focus on the date, while the other
        // window is still the active one. With &dlg as context the call is dropped if the dialog
        // is gone.
        QTimer::singleShot(0, &dlg, [&box, &dlg]() {
            box->close();
            dlg.activateWindow();
        });
        // The same button the shared hook presses when no answer is left.
        return gezeigt.escapeButton;
    });
    // Declared after box, so it runs first at the end: the shared hook is back before the objects
    // the local one refers to are destroyed.
    const auto hook = qScopeGuard([this]() { setBoxHook(m_boxen, &m_antworten); });
    bool offen = false;
    Form form(&dlg);
    // Run directly and not through sende(), which would add another click on "Senden" after the
    // user's two.
    WidgetEingabe::fuehreAus(
        &dlg,
        [&]() {
            form.waehle("Combo_zustellung", 4);
            form.klickeCheck("Check_wunschlieferdatum");
            auto *feld = form.w<QDateEdit>("DateEdit_wunschlieferdatum");
            form.check("Check_wunschlieferdatum")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // A complete and existing date, one day before today, so the field accepts it and only
            // "Senden" objects.
            QTest::keyClicks(feld, QStringLiteral("09.03.2026"));
            form.klicke("But_senden");
            QCOMPARE(m_boxen.size(), 1);
            // The window gets active again through the timer set in the hook. QTRY_VERIFY runs the
            // event loop that lets it fire; a plain check would come too early.
            QTRY_VERIFY(dlg.isActiveWindow());
            QCOMPARE(QApplication::focusWidget(), feld);
            // The day alone, as after Tab.
            QCOMPARE(feld->currentSection(), QDateTimeEdit::DaySection);
            // Only the day is active, so two figures turn 09.03.2026 into 20.03.2026. Had the
            // focus come back with another part active, they would have landed in the month or the
            // year.
            QTest::keyClicks(feld, QStringLiteral("20"));
            QCOMPARE(feld->date(), QDate(2026, 3, 20));
            form.klicke("But_senden");
        },
        &offen);
    QVERIFY(!offen);
    // Still the one box from the first click: the second send went through without a question.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 1);
    QCOMPARE(anfrageAus(m_server.empfangen(QStringLiteral("createauftrag")).first()).getWunschlieferdatum(),
             QDate(2026, 3, 20));
}

void TestDlgKordoBestellenSenden::undeliverableLineAsksFirst_data()
{
    // Positions in the box's list of buttons: 0 is "Trotzdem bestellen", 1 is "Nicht senden".
    QTest::addColumn<QList<int>>("antworten");
    QTest::addColumn<int>("gesendet");

    QTest::newRow("not sent") << QList<int>{1} << 0;
    QTest::newRow("ordered all the same") << QList<int>{0} << 1;
}

// A line ordered from a supplier whose stock answer said it cannot deliver
// it is named, and the user decides before anything goes out.
void TestDlgKordoBestellenSenden::undeliverableLineAsksFirst()
{
    QFETCH(QList<int>, antworten);
    QFETCH(int, gesendet);
    const PelmoraArtikelWrapper artikel = WarenkorbTest::artikel(
        QStringLiteral(R"(id="60" mwst="19" paketfaehig="T" artikelnummer="C30006" beschreibung="Bremsbelag")"),
        QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)"
                       R"(<multiplexerlieferant id="12" name="Bremsen AG" nettopreis="10,00">)"
                       R"(<multiplexerlagerinfo status="nein" lagername="Bremsen AG" meldung="nicht lieferbar"/>)"
                       R"(</multiplexerlieferant>)"));
    // Supplier 12 can deliver this second article. It goes into the same order but must not appear
    // in the question.
    const PelmoraArtikelWrapper lieferbar = WarenkorbTest::artikel(
        QStringLiteral(R"(id="61" mwst="19" paketfaehig="T" artikelnummer="OC 90")"),
        QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)"
                       R"(<multiplexerlieferant id="12" name="Bremsen AG" nettopreis="10,00">)"
                       R"(<multiplexerlagerinfo status="ja" lieferdauer="60" lagername="Bremsen AG"/>)"
                       R"(</multiplexerlieferant>)"));
    // Set before the dialog runs, as the box takes its answer from the list in the middle of the
    // click on "Senden".
    m_antworten = antworten;
    DlgKordoBestellen dlg(korb({beiLieferant(position(artikel, 2.0), 12), beiLieferant(position(lieferbar, 1.0), 12)}),
                          QStringLiteral("Warenkorb"));
    bool offen = false;
    sende(dlg, [](Form &form) { form.waehle("Combo_zustellung", 6); }, &offen);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Warning);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Laut Bestandsauskunft kann der gewählte Lieferant diese Positionen nicht liefern:\n"
                            "Bremsen AG: C30006 Bremsbelag, 2 Stück\n\nSollen sie trotzdem dort bestellt werden?"));
    // Only the first two buttons are compared; any further ones are left open.
    QCOMPARE(m_boxen.first().buttons.mid(0, 2), (QStringList{"Trotzdem bestellen", "Nicht senden"}));
    // Declining keeps the dialog open with nothing sent, agreeing sends one order with both lines
    // and closes it.
    QCOMPARE(offen, gesendet == 0);
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), gesendet);
}

void TestDlgKordoBestellenSenden::tourLeavesBeforeTheLatestDelivery_data()
{
    QTest::addColumn<bool>("spaet");       // the article arrives on Thursday noon
    QTest::addColumn<int>("zeile");        // the departure chosen first
    // The button pressed in the question: 0 orders with the chosen tour, 1 asks for another one.
    // An empty list goes with rows where no question is expected.
    QTest::addColumn<QList<int>>("antworten");
    QTest::addColumn<QString>("frage");    // empty: none
    QTest::addColumn<int>("tourFahrtId");  // of the order sent
    QTest::addColumn<QDateTime>("abfahrt");

    const QString thursday = QStringLiteral("12.03.2026 12:00");
    // The first departure is the configured tour's, which arrives 10:10.
    QTest::newRow("order with the earlier tour") << true << 0 << QList<int>{0} << thursday << 8
                                                 << QDateTime(QDate(2026, 3, 12), QTime(9, 40));
    // Departure 8 leaves at 9:40, before the delivery at 12:00, so the question comes. After
    // answer 1 the user takes the second departure, number 31 at 13:00, and that is the one
    // ordered.
    QTest::newRow("choose another tour") << true << 0 << QList<int>{1} << thursday << 31
                                         << QDateTime(QDate(2026, 3, 12), QTime(13, 0));
    // Leaving at 13:00, an hour after the article arrives, is no reason to ask.
    QTest::newRow("late enough") << true << 1 << QList<int>() << QString() << 31
                                 << QDateTime(QDate(2026, 3, 12), QTime(13, 0));
    // Without a delivery date the latest delivery is the moment the dialog was built.
    QTest::newRow("no delivery date: earlier than now") << false << -1 << QList<int>{0}
                                                        << QStringLiteral("10.03.2026 09:30") << 35
                                                        << QDateTime(QDate(2026, 3, 10), QTime(9, 0));
}

void TestDlgKordoBestellenSenden::tourLeavesBeforeTheLatestDelivery()
{
    QFETCH(bool, spaet);
    QFETCH(int, zeile);
    QFETCH(QList<int>, antworten);
    QFETCH(QString, frage);
    QFETCH(int, tourFahrtId);
    QFETCH(QDateTime, abfahrt);

    // A negative row asks for an additional departure today. It joins the month's departures
    // before the dialog is built and, being the earliest, is the first in the table, so row 0
    // picks it.
    if (zeile < 0) {
        // Today a departure that left at nine without a deadline.
        m_server.monate[QStringLiteral("2026-03-01")] += fahrt(35, "2026-03-10 09:00:00");
        zeile = 0;
    }
    DlgKordoBestellen dlg(korb({position(spaet ? spaeterArtikel(11) : einfacherArtikel(11), 2.0)}),
                          QStringLiteral("Warenkorb"));
    m_antworten = antworten;
    // Builds the action for a tour choice that opens later. The row is captured by value because
    // the inner lambda outlives this call.
    const auto waehleZeile = [](int nummer) {
        return [nummer](DlgKordoTourAuswahl *auswahl) {
            auto *tabelle = Form(auswahl).w<TzTable>("Tab_zeiten");
            // The table's viewport receives the mouse, and visualRect() is given in its
            // coordinates; the click selects the row through its cell in column 3.
            QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tabelle->visualRect(tabelle->getModel()->index(nummer, 3)).center());
            Form(auswahl).klicke("But_ok");
        };
    };
    bool zweiteAuswahl = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        Form form(&dlg);
        form.waehle("Combo_zustellung", 5);
        // Arranged before the click that opens the tour choice, so the action is waiting when that
        // dialog appears.
        imNaechstenDialog<DlgKordoTourAuswahl>(&dlg, waehleZeile(zeile));
        form.klicke("But_wunschtour");
        // "Nein, eine andere Tour wählen" opens the tour choice again.
        if (antworten == QList<int>{1})
            imNaechstenDialog<DlgKordoTourAuswahl>(&dlg, waehleZeile(1), &zweiteAuswahl);
        // With answer 0, or without a question, this click already sends the order and ends the
        // dialog.
        form.klicke("But_senden");
        if (antworten == QList<int>{1}) {
            // The second tour choice comes up after the question was answered, so the check has to
            // wait for it. Choosing there sends nothing by itself; the user has to click "Senden"
            // again.
            QTRY_VERIFY(zweiteAuswahl);
            QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
            form.klicke("But_senden");
        }
    });
    QCOMPARE(ergebnis, 1);

    // Other boxes may come up beside the question, such as the hint the tour charge raises in
    // forcedTourOpensTheTourChoice. The question is a warning, so only warnings are collected.
    QStringList fragen;
    for (const TzMeldung::Box &box : qAsConst(m_boxen)) {
        if (box.icon == QMessageBox::Warning)
            fragen << box.text;
    }
    if (frage.isEmpty()) {
        QVERIFY(fragen.isEmpty());
    } else {
        QCOMPARE(fragen.size(), 1);
        QCOMPARE(fragen.first(), QStringLiteral("Die späteste Lieferzeit eines Artikels ist am %1. Es wurde jedoch "
                                                "eine Tour ausgewählt, die zu einem früheren Zeitpunkt ausgefahren "
                                                "wird. Soll die Tour wirklich gewählt werden?")
                                     .arg(frage));
        // One warning is known to be in the list by now. It is either the last box or, with others
        // around it, the second.
        const TzMeldung::Box box = m_boxen.last().icon == QMessageBox::Warning ? m_boxen.last() : m_boxen.at(1);
        QCOMPARE(box.buttons.mid(0, 2),
                 (QStringList{"Ja, mit dieser Tour bestellen", "Nein, eine andere Tour wählen"}));
        // Both Return and Escape lead to another tour; ordering with the early one takes a
        // deliberate click.
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(box.escapeButton, 1);
    }
    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(auftraege.size(), 1);
    const PelmoraAuftragsAnfrage anfrage = anfrageAus(auftraege.first());
    QCOMPARE(anfrage.getTourFahrtId(), tourFahrtId);
    // Compared in local time, in which the expected departures are written.
    QCOMPARE(anfrage.getTourFahrtAbfahrt().toQDateTime().toLocalTime(), abfahrt);
    QCOMPARE(anfrage.getZustellGebuehren(), QList<int>{5});
    // The tour settles the day, so no desired date goes along.
    QVERIFY(!anfrage.getWunschlieferdatum().isValid());
}

void TestDlgKordoBestellenSenden::desiredDateBeforeTheLatestDelivery_data()
{
    QTest::addColumn<QDate>("wunsch");
    // The button pressed: 0 keeps the date chosen, 1 takes the day of the latest delivery, 2
    // cancels.
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("frage");
    QTest::addColumn<QDate>("gesendet"); // invalid: nothing sent

    QTest::newRow("keep the earlier date") << QDate(2026, 3, 11) << 0 << true << QDate(2026, 3, 11);
    QTest::newRow("take the later date") << QDate(2026, 3, 11) << 1 << true << QDate(2026, 3, 12);
    QTest::newRow("cancel") << QDate(2026, 3, 11) << 2 << true << QDate();
    // Days are compared, not times: the article arrives at 12:00 on 12.03.2026, and that same day
    // counts as early enough.
    QTest::newRow("on the delivery day") << QDate(2026, 3, 12) << 0 << false << QDate(2026, 3, 12);
    QTest::newRow("later") << QDate(2026, 3, 20) << 0 << false << QDate(2026, 3, 20);
}

void TestDlgKordoBestellenSenden::desiredDateBeforeTheLatestDelivery()
{
    QFETCH(QDate, wunsch);
    QFETCH(int, antwort);
    QFETCH(bool, frage);
    QFETCH(QDate, gesendet);

    DlgKordoBestellen dlg(korb({position(spaeterArtikel(11), 2.0)}), QStringLiteral("Warenkorb"));
    // Given in every row, also where no question is expected; there it simply stays unused.
    m_antworten = {antwort};
    bool offen = false;
    sende(
        dlg,
        [&wunsch](Form &form) {
            form.klickeCheck("Check_wunschlieferdatum");
            form.w<QDateEdit>("DateEdit_wunschlieferdatum")->setDate(wunsch);
        },
        &offen);

    QCOMPARE(m_boxen.size(), frage ? 1 : 0);
    if (frage) {
        const TzMeldung::Box box = m_boxen.first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, QStringLiteral("Das Wunschlieferdatum ist früher eingestellt als die längste Lieferzeit "
                                          "eines Artikels. Mit welchem Wunschlieferdatum soll bestellt werden?"));
        // The two dates in the buttons are the user's 11.03.2026 and the article's 12.03.2026.
        // They can be written out because every row that leads to the question uses the 11th.
        QCOMPARE(box.buttons, (QStringList{"Für den 11.03.2026 bestellen", "Für den 12.03.2026 bestellen",
                                           "Abbrechen"}));
        // Return takes the later date, the one the article can meet, while Escape cancels the
        // sending.
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(box.escapeButton, 2);
    }
    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    // Only the cancelled question keeps the dialog open; the other rows send one order.
    QCOMPARE(offen, !gesendet.isValid());
    QCOMPARE(auftraege.size(), gesendet.isValid() ? 1 : 0);
    if (gesendet.isValid())
        QCOMPARE(anfrageAus(auftraege.first()).getWunschlieferdatum(), gesendet);
}

void TestDlgKordoBestellenSenden::forcedTourOpensTheTourChoice()
{
    // With force="T" an order by tour needs a certain departure. "Senden" is clicked three times
    // below: the first click ends in a cancelled choice, the second in a chosen departure, and
    // only the third sends.
    m_server.setKonfiguration(konfiguration(QStringLiteral(R"(<tourauswahl force="T"/>)")));
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 2.0)}), QStringLiteral("Warenkorb"));
    bool ersteAuswahl = false;
    bool zweiteAuswahl = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        Form form(&dlg);
        form.waehle("Combo_zustellung", 5);
        // Without a tour the tour choice comes up in place of the sending;
        // cancelled, nothing goes out.
        imNaechstenDialog<DlgKordoTourAuswahl>(&dlg, [](DlgKordoTourAuswahl *auswahl) { Form(auswahl).klicke("But_abbrechen"); },
                                               &ersteAuswahl);
        form.klicke("But_senden");
        // The choice is opened by the click but may run after it returns, hence the wait. Only
        // after the cancellation does an empty list of requests mean something.
        QTRY_VERIFY(ersteAuswahl);
        QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
        // The box for no particular tour is not offered then; a departure is chosen.
        imNaechstenDialog<DlgKordoTourAuswahl>(
            &dlg,
            [](DlgKordoTourAuswahl *auswahl) {
                // isHidden() looks at the box's own state, so the result does not depend on
                // whether the window around it is on the screen yet.
                QVERIFY(Form(auswahl).check("Check_keine_tour")->isHidden());
                Form(auswahl).klicke("But_ok");
            },
            &zweiteAuswahl);
        form.klicke("But_senden");
        QTRY_VERIFY(zweiteAuswahl);
        // Choosing the departure did not send the order; this click does.
        form.klicke("But_senden");
    });
    QCOMPARE(ergebnis, 1);
    // The charge's hint, and nothing else.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Lieferung nur werktags"));
    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(auftraege.size(), 1);
    // The user only pressed OK, so this is the departure the tour choice had selected on its own,
    // the first one.
    QCOMPARE(anfrageAus(auftraege.first()).getTourFahrtId(), 8);
}

void TestDlgKordoBestellenSenden::onePerSupplier()
{
    // The parts are added in the order 15, own branch, 12 to show that the sending follows its own
    // order and not that of the basket.
    KordoWarenkorb warenkorb;
    warenkorb.addPosition(beiLieferant(position(einfacherArtikel(61), 1.0), 15));
    warenkorb.addPosition(position(einfacherArtikel(11), 2.0));
    // A negative id marks an article the server does not know. The spaces in the remark are there
    // to be tidied: "  Farbe   rot " must arrive as "Farbe rot".
    warenkorb.addPosition(position(WarenkorbTest::artikel(QStringLiteral(
                                       R"(id="-4" artikelnummer="XY-1" beschreibung="Spiegel links" hersteller="Acme")")),
                                   1.0),
                          QStringLiteral("  Farbe   rot "));
    warenkorb.addPosition(beiLieferant(position(einfacherArtikel(60), 3.0), 12));

    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    // Must exist before the sending starts, since a spy records only what is emitted after it was
    // made.
    QSignalSpy zustaende(&dlg, &DlgKordoBestellen::stateChanged);
    QCOMPARE(sende(dlg,
                   [](Form &form) {
                       form.waehle("Combo_zustellung_12", 6);
                       // Typed in small letters on purpose: orderer and remark arrive with a
                       // capital first letter, while the order number below keeps even its leading
                       // space.
                       form.tippeInCombo("Combo_besteller", QStringLiteral("meyer"));
                       form.tippeInCombo("Combo_bemerkung", QStringLiteral("bitte schnell"));
                       form.w<QLineEdit>("Lineed_bestellnummer")->setFocus();
                       WidgetEingabe::tippe(form.w<QLineEdit>("Lineed_bestellnummer"), QStringLiteral(" B-1"));
                   }),
             1);
    QVERIFY(m_boxen.isEmpty());

    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(auftraege.size(), 3);
    // Filled in order of arrival, so the two comparisons after the loop check type and sequence
    // together.
    QStringList typen;
    QList<int> lieferanten;
    for (const TestPelmoraServer::Empfang &empfang : auftraege) {
        QCOMPARE(empfang.client, ClientKordo);
        const PelmoraAuftragsAnfrage anfrage = anfrageAus(empfang);
        typen << PelmoraAuftragsAnfrage::typToKey(anfrage.getTyp());
        lieferanten << anfrage.getMultiplexerLieferantId();
        QCOMPARE(anfrage.getBestellername(), QStringLiteral("Meyer"));
        QCOMPARE(anfrage.getBemerkung(), QStringLiteral("Bitte schnell"));
        QCOMPARE(anfrage.getBestellnummer(), QStringLiteral(" B-1"));
        // The hidden tick still travels.
        QVERIFY(anfrage.isErsatzartikel());
        // Multiplexer mode: no addresses, commission, date or tour.
        QVERIFY(anfrage.getRechnungsadresse().isLeer());
        QVERIFY(anfrage.getLieferadresse().isLeer());
        QVERIFY(anfrage.getKommission().isEmpty());
        QVERIFY(!anfrage.getWunschlieferdatum().isValid());
        QCOMPARE(anfrage.getTourFahrtId(), 0);
    }
    // The own branch's part is an ordinary order; the parts for suppliers are of type
    // "multiplexer" and tell the supplier by its id.
    QCOMPARE(typen, (QStringList{"bestellung", "multiplexer", "multiplexer"}));
    QCOMPARE(lieferanten, (QList<int>{0, 12, 15}));
    // The user chose a charge for supplier 12 only. The other two parts go out with collection,
    // the charge their combos started on.
    QCOMPARE(anfrageAus(auftraege.at(0)).getZustellGebuehren(), QList<int>{4});
    QCOMPARE(anfrageAus(auftraege.at(1)).getZustellGebuehren(), QList<int>{6});
    QCOMPARE(anfrageAus(auftraege.at(2)).getZustellGebuehren(), QList<int>{4});
    // The article the server does not know goes without id, with its number
    // and its remark as a sub-line.
    QCOMPARE(zeilen(auftraege.at(0)), (QStringList{"1 a11 x2", "2 x1 XY-1 [Farbe rot]"}));
    QCOMPARE(auftraege.at(0).inhalt.documentElement().elementsByTagName("position").at(1).toElement().attribute(
                 "beschreibung"),
             QStringLiteral("Spiegel links"));
    // Line numbers start at 1 again in every request, wherever the line stood in the basket.
    QCOMPARE(zeilen(auftraege.at(1)), (QStringList{"1 a60 x3"}));
    QCOMPARE(zeilen(auftraege.at(2)), (QStringList{"1 a61 x1"}));

    // One order per supplier in the order of sending. The numbers come from the server's answers:
    // 900 plus the supplier id.
    QCOMPARE(auftragsnummern(dlg.getAuftraege()), (QStringList{"A-900", "A-912", "A-915"}));
    QCOMPARE(sortiert(dlg.getBestaetigteLieferanten()), (QList<int>{0, 12, 15}));
    QVERIFY(dlg.getFehlerLieferanten().isEmpty());
    QVERIFY(!zustaende.isEmpty());
    QCOMPARE(dlg.getBesteller(), QStringLiteral("Meyer"));
}

void TestDlgKordoBestellenSenden::ownBranchWithAddressesCommissionAndDate()
{
    // Configures one commission, so that the typed one can later be seen to join it.
    m_server.setKonfiguration(konfiguration(QStringLiteral(R"(<kommission name="Lager"/>)")));
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 2.0)}), QStringLiteral("Warenkorb"));
    int drucker = -1;
    QCOMPARE(sende(dlg,
                   [&drucker](Form &form) {
                       form.waehle("Combo_zustellung", 3);
                       // The surplus spaces must be gone both in the order and in the list of
                       // commissions: "Werkstatt Nord".
                       form.tippeInCombo("Combo_kommission", QStringLiteral("  Werkstatt   Nord "));
                       form.klickeCheck("Check_wunschlieferdatum");
                       // One day after the Thursday; an ordinary article has no later delivery, so
                       // no question about the date comes up.
                       form.w<QDateEdit>("DateEdit_wunschlieferdatum")->setDate(QDate(2026, 3, 13));
                       form.waehle("Combo_drucker", 1);
                       // The data of the selected entry is kept to compare with what the dialog
                       // reports after it has closed.
                       drucker = form.combo("Combo_drucker")->currentData().toInt();
                   }),
             1);
    QVERIFY(m_boxen.isEmpty());
    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(auftraege.size(), 1);
    const PelmoraAuftragsAnfrage anfrage = anfrageAus(auftraege.first());
    QCOMPARE(PelmoraAuftragsAnfrage::typToKey(anfrage.getTyp()), QStringLiteral("bestellung"));
    // Nobody enters an address in this case: both are those the dialog offers by itself, and they
    // differ, so swapping them would be noticed.
    QCOMPARE(anfrage.getRechnungsadresse().getName(), QStringLiteral("Muster GmbH"));
    QCOMPARE(anfrage.getLieferadresse().getName(), QStringLiteral("Werkstatt Nord"));
    QCOMPARE(anfrage.getKommission(), QStringLiteral("Werkstatt Nord"));
    QCOMPARE(anfrage.getWunschlieferdatum(), QDate(2026, 3, 13));
    QCOMPARE(anfrage.getZustellGebuehren(), QList<int>{3});
    QCOMPARE(anfrage.getTourFahrtId(), 0);
    QCOMPARE(anfrage.getMultiplexerLieferantId(), 0);
    // The typed commission is offered with the configured ones from now on.
    QCOMPARE(KordoSettings::instance()->getConfig().getKordo().getKommissionen(),
             (QStringList{"Lager", "Werkstatt Nord"}));
    QCOMPARE(dlg.getDruckerTyp(), drucker);
    QCOMPARE(drucker, 1);
}

void TestDlgKordoBestellenSenden::requestCarriesNoDeliveryKind()
{
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 2.0)}), QStringLiteral("Warenkorb"));
    QCOMPARE(sende(dlg,
                   [](Form &form) {
                       // A charge is chosen first and the kind changed to an inquiry afterwards.
                       // The charge must then be dropped from the request, whereas the desired
                       // date is kept.
                       form.waehle("Combo_zustellung", 3);
                       form.klickeCheck("Check_wunschlieferdatum");
                       form.w<QDateEdit>("DateEdit_wunschlieferdatum")->setDate(QDate(2026, 3, 16));
                       form.klickeCheck("Radio_anfrage");
                   }),
             1);
    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(auftraege.size(), 1);
    const PelmoraAuftragsAnfrage anfrage = anfrageAus(auftraege.first());
    QCOMPARE(PelmoraAuftragsAnfrage::typToKey(anfrage.getTyp()), QStringLiteral("anfrage"));
    QVERIFY(anfrage.getZustellGebuehren().isEmpty());
    QCOMPARE(anfrage.getTourFahrtId(), 0);
    QCOMPARE(anfrage.getWunschlieferdatum(), QDate(2026, 3, 16));
    // The shipping-method check belongs to orders only.
    QVERIFY(m_boxen.isEmpty());
}

void TestDlgKordoBestellenSenden::outcomePerSupplier_data()
{
    QTest::addColumn<QString>("ausgang");
    QTest::addColumn<int>("gesendet");       // requests the server received
    QTest::addColumn<QStringList>("auftraege");
    // Suppliers that declined the order in their answer. A connection error is not among them: it
    // shows in the reasons only.
    QTest::addColumn<QList<int>>("fehler");
    QTest::addColumn<QList<int>>("bestaetigt");
    // Suppliers whose request went out without an answer, so an order may or may not exist there.
    QTest::addColumn<QList<int>>("unbekannt");
    QTest::addColumn<QStringList>("gruende"); // "supplier: reason"; a reason ending in "*" is the start
    QTest::addColumn<QStringList>("rest");    // the basket's article numbers after removal

    QTest::newRow("both created") << "ok" << 3 << QStringList{"A-900", "A-912", "A-915"} << QList<int>()
                                  << QList<int>{0, 12, 15} << QList<int>() << QStringList() << QStringList();
    // A refusal is a definite result, so supplier 15 is still served; only the line of supplier 12
    // stays in the basket.
    QTest::newRow("server message") << "meldung" << 3 << QStringList{"A-900", "A-915"} << QList<int>{12}
                                    << QList<int>{0, 15} << QList<int>()
                                    << QStringList{"12: Folgender Fehler wurde vom Server gemeldet:\nLieferant 12 "
                                                   "nimmt nichts an"}
                                    << QStringList{"N-60"};
    // Supplier 12 is neither declined nor unknown here, but has a reason and keeps its line. %1 is
    // filled in with the server's text when the row is checked.
    QTest::newRow("connection error") << "fehler" << 3 << QStringList{"A-900", "A-915"} << QList<int>()
                                      << QList<int>{0, 15} << QList<int>()
                                      << QStringList{"12: Der Pelmora-Server %1 ist nicht erreichbar: *"}
                                      << QStringList{"N-60"};
    // Once the outcome of one request is unknown, the next waits in the basket.
    QTest::newRow("time-out") << "stumm" << 2 << QStringList{"A-900"} << QList<int>() << QList<int>{0}
                              << QList<int>{12}
                              << QStringList{"12: Keine Antwort von Pelmora-Server %1 innerhalb von 0,8 s. Die "
                                             "Übertragung wurde abgebrochen.",
                                             "15: Nicht gesendet, da das Ergebnis des vorigen Auftrags unbekannt "
                                             "ist."}
                              << QStringList{"N-60", "N-61"};
}

void TestDlgKordoBestellenSenden::outcomePerSupplier()
{
    QFETCH(QString, ausgang);
    QFETCH(int, gesendet);
    QFETCH(QStringList, auftraege);
    QFETCH(QList<int>, fehler);
    QFETCH(QList<int>, bestaetigt);
    QFETCH(QList<int>, unbekannt);
    QFETCH(QStringList, gruende);
    QFETCH(QStringList, rest);

    // Supplier 12 is sent between the own branch and supplier 15.
    KordoWarenkorb warenkorb;
    // Each line has an article number of its own, because the lines left in the basket are told
    // apart by it at the end.
    warenkorb.addPosition(position(einfacherArtikel(11, QStringLiteral(R"(artikelnummer="N-11")")), 2.0));
    warenkorb.addPosition(beiLieferant(position(einfacherArtikel(60, QStringLiteral(R"(artikelnummer="N-60")")), 1.0), 12));
    warenkorb.addPosition(beiLieferant(position(einfacherArtikel(61, QStringLiteral(R"(artikelnummer="N-61")")), 1.0), 15));
    m_ausgang.insert(12, ausgang);
    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    // Shortened only for the sending. The 800 ms appear in the expected message as "0,8 s", so the
    // two have to be changed together.
    KordoSettings::instance()->setServerTimeOut(800);
    QSignalSpy zustaende(&dlg, &DlgKordoBestellen::stateChanged);
    // Counts the records announced for requests about to go out; a part held back must not add to
    // it.
    QSignalSpy vermerke(&dlg, &DlgKordoBestellen::versandBeginnt);
    // The dialog closes with 1 even if parts of the order failed. What became of each part has to
    // be read from its getters.
    QCOMPARE(sende(dlg), 1);
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);

    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), gesendet);
    QCOMPARE(auftragsnummern(dlg.getAuftraege()), auftraege);
    QCOMPARE(sortiert(dlg.getFehlerLieferanten()), fehler);
    QCOMPARE(sortiert(dlg.getBestaetigteLieferanten()), bestaetigt);
    QCOMPARE(sortiert(dlg.getUnbekannteLieferanten()), unbekannt);
    // The dialog shows no failure itself, and tells the main window of none:
    // the basket tab tells each with its reason, once.
    QVERIFY(m_boxen.isEmpty());
    // Failures of a single order must not go out as a state of the connection; only plain
    // information and server errors may appear.
    for (const auto &eintrag : ConnectorZustaende::zustaende(zustaende))
        QVERIFY2(eintrag.first == PelmoraClientConnector::Info || eintrag.first == PelmoraClientConnector::ServerFehler,
                 qPrintable(eintrag.second));
    const QMap<int, QString> gefunden = dlg.getFehlerGruende();
    QCOMPARE(gefunden.size(), gruende.size());
    for (QString grund : gruende) {
        grund = grund.arg(m_server.serverText());
        // Split at the first ": " only: the number before it is the supplier, and everything after
        // it, further colons included, is the text.
        const int lieferant = grund.section(QStringLiteral(": "), 0, 0).toInt();
        const QString text = grund.section(QStringLiteral(": "), 1);
        // The end of a connection error is left open. The asterisk is cut off and only the
        // beginning compared.
        if (text.endsWith(QLatin1Char('*')))
            QVERIFY2(gefunden.value(lieferant).startsWith(text.chopped(1)), qPrintable(gefunden.value(lieferant)));
        else
            QCOMPARE(gefunden.value(lieferant), text);
    }

    // Each request sent had its record before it went out; those of orders
    // created wait for the basket's holder, those of unknown outcome stay.
    QCOMPARE(vermerke.size(), gesendet);
    // One finished record for each order created. They still exist at this point, as the dialog
    // leaves removing them to whoever holds the basket.
    QCOMPARE(dlg.getErledigteVermerke().size(), auftraege.size());
    QCOMPARE(dlg.getUnbekannteVermerke().size(), unbekannt.size());
    for (const QString &id : dlg.getErledigteVermerke())
        QVERIFY(KordoVersandVermerk::get(id).isGueltig());
    // Empty except in the time-out row, where supplier 12 is the only one without an answer. The
    // record has to hold what is needed to follow the matter up: supplier, reason and the lines
    // sent.
    for (const QString &id : dlg.getUnbekannteVermerke()) {
        const KordoVersandVermerk vermerk = KordoVersandVermerk::get(id);
        QVERIFY(vermerk.isUnbekannt());
        QCOMPARE(vermerk.getLieferantId(), 12);
        QCOMPARE(vermerk.getGrund(), gefunden.value(12));
        QCOMPARE(vermerk.getZeilen().size(), 1);
        QCOMPARE(vermerk.getZeilen().first().artikelId, 60);
    }
    // Refused and failed requests made nothing: their records are gone.
    QCOMPARE(KordoVersandVermerk::getAlle().size(), auftraege.size() + unbekannt.size());
    // Takes over the part of the basket's holder, who would remove the records once the basket is
    // updated.
    KordoVersandVermerk::entferne(dlg.getErledigteVermerke() + dlg.getUnbekannteVermerke());

    // The basket loses the lines of confirmed orders only.
    const QList<KordoVerkaufsPositionsWrapper> angeboten = warenkorb.getPositionen();
    // After a time-out only supplier 0 is confirmed: N-11 leaves the basket, while N-60 with its
    // unknown outcome and N-61, which was not sent, both stay.
    warenkorb.removeGesendete(angeboten, dlg.getBestaetigteLieferanten());
    QStringList uebrig;
    for (const KordoVerkaufsPositionsWrapper &p : warenkorb.getPositionen())
        uebrig << p->getArtikel()->getArtikelnummer();
    QCOMPARE(uebrig, rest);
}

void TestDlgKordoBestellenSenden::onlyRequestTimesOut()
{
    // Key 0 is the own branch, the only part of this basket.
    m_ausgang.insert(0, QStringLiteral("stumm"));
    KordoWarenkorb warenkorb = korb({position(einfacherArtikel(11), 2.0), position(einfacherArtikel(12), 1.0)});
    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    KordoSettings::instance()->setServerTimeOut(500);
    // Even with no order confirmed the dialog closes with 1; the caller learns from the lists that
    // the outcome is unknown.
    QCOMPARE(sende(dlg), 1);
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);

    QCOMPARE(dlg.getAuftraege().getAnzahl(), 0);
    QVERIFY(dlg.getFehlerLieferanten().isEmpty());
    QVERIFY(dlg.getBestaetigteLieferanten().isEmpty());
    // Unknown, and neither failed nor confirmed: the server may have made the order before the
    // time ran out.
    QCOMPARE(dlg.getUnbekannteLieferanten(), QSet<int>{0});
    QVERIFY(m_boxen.isEmpty());
    // The time-out names the server, and the record of the send says the
    // outcome is unknown, with the lines sent.
    const QString text = QStringLiteral("Keine Antwort von Pelmora-Server %1 innerhalb von 0,5 s. Die "
                                        "Übertragung wurde abgebrochen.")
                             .arg(m_server.serverText());
    QCOMPARE(dlg.getFehlerGruende().value(0), text);
    QCOMPARE(dlg.getUnbekannteVermerke().size(), 1);
    const KordoVersandVermerk vermerk = KordoVersandVermerk::get(dlg.getUnbekannteVermerke().first());
    QVERIFY(vermerk.isUnbekannt());
    QCOMPARE(vermerk.getGrund(), text);
    QCOMPARE(vermerk.getQuelle(), QStringLiteral("Warenkorb"));
    QStringList zeilen;
    for (const KordoVersandVermerk::Zeile &zeile : vermerk.getZeilen())
        zeilen << QStringLiteral("%1 x %2").arg(zeile.artikelId).arg(zeile.menge.toCentString());
    // Quantities are written in hundredths: 2,0 becomes 200 and 1,0 becomes 100.
    QCOMPARE(zeilen, (QStringList{ "11 x 200", "12 x 100" }));
    KordoVersandVermerk::entferne(dlg.getUnbekannteVermerke());
    // The confirmed suppliers are an empty set, so nothing is taken out and both lines can be
    // ordered again.
    warenkorb.removeGesendete(warenkorb.getPositionen(), dlg.getBestaetigteLieferanten());
    QCOMPARE(warenkorb.getAnzahl(), 2);
}

void TestDlgKordoBestellenSenden::waitsNameWhatTheyWaitFor_data()
{
    QTest::addColumn<QString>("anfrage"); // the request the server holds
    QTest::addColumn<QString>("anliegen");

    QTest::newRow("pending documents read first") << "beleganfrage"
                                                  << "Vor dem Senden werden die Belege im Wartezustand gelesen...";
    QTest::newRow("the order") << "createauftrag" << "Der Auftrag wird gesendet...";
}

// "Senden" while the server holds a request of the send: the window of the
// wait says what it waits for, the user leaves it.
void TestDlgKordoBestellenSenden::waitsNameWhatTheyWaitFor()
{
    QFETCH(QString, anfrage);
    QFETCH(QString, anliegen);

    // Orders are answered by the handler of the fixture, so silence is set through m_ausgang.
    // Other requests go to the server's "weitere" handler, which stays silent for the wanted key
    // and gives an empty answer to the rest.
    if (anfrage == QLatin1String("createauftrag"))
        m_ausgang.insert(0, QStringLiteral("stumm"));
    else
        m_server.weitere = [anfrage](const TestPelmoraServer::Empfang &empfang) {
            return empfang.requestKey == anfrage ? Antwort::stille() : Antwort::mitInhalt(QString());
        };
    KordoWarenkorb warenkorb = korb({position(einfacherArtikel(11), 2.0)});
    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    // The user leaves the wait for the request the server holds; others
    // end with their answers.
    QStringList gesehen;
    // Also the number of held requests already dealt with: a wait is left only when the server has
    // received more of them than this. At 0 received the user waits, at 1 received the wait is
    // left once, and then 1 <= 1 makes the user wait again.
    int verlassen = 0;
    {
        // Works only as long as it exists, so the block limits it to this one sending.
        const WarteFensterNutzer nutzer([&](const QString &) {
            if (m_server.empfangen(anfrage).size() <= verlassen)
                return false;
            ++verlassen;
            // Has to be read while the window of the wait is still up, before returning true
            // leaves it.
            gesehen << WarteFensterNutzer::getAnliegen();
            return true;
        });
        // The result is not looked at: the two rows break off the sending at different points, and
        // only the text of the wait matters here.
        sende(dlg);
    }
    QCOMPARE(verlassen, 1);
    m_server.weitere = nullptr;
    // Leaving the wait for the order can leave a record of unknown outcome behind.
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle())
        KordoVersandVermerk::entferne({ vermerk.getId() });
    QVERIFY(!gesehen.isEmpty());
    QCOMPARE(gesehen.first(), anliegen);
}

void TestDlgKordoBestellenSenden::documentLines_data()
{
    QTest::addColumn<int>("zeile");           // the line the dialog is opened for; 0: whole document
    QTest::addColumn<QStringList>("gesendet"); // empty: the "no lines" message

    QTest::newRow("whole document") << 0 << QStringList{"1 x0", "3 x0"};
    QTest::newRow("one open line") << 3 << QStringList{"3 x0"};
    QTest::newRow("a line already ordered") << 2 << QStringList();
}

void TestDlgKordoBestellenSenden::documentLines()
{
    QFETCH(int, zeile);
    QFETCH(QStringList, gesendet);

    const QList<PelmoraBelegWrapper> belege = WarenkorbTest::belege(QStringLiteral(
        R"(<beleg typ="auftrag" id="815" bestellnummer="B-77">)"
        R"(<rechnungsadresse name="Rechnung Süd" land="DEU"/>)"
        R"(<position id="1" typ="artikel" status="angefragt" artikelid="11" menge="2"/>)"
        R"(<position id="2" typ="artikel" status="bestellt" artikelid="12" menge="1"/>)"
        R"(<position id="3" typ="artikel" status="angefragt" artikelid="13" menge="1"/>)"
        R"(<position id="4" typ="artikel" status="angefragt" artikelid="14" menge="0"/></beleg>)"));
    // Stays a default-constructed position when zeile is 0, since no line has that id; the dialog
    // then takes the whole document.
    PelmoraPosition position;
    for (const PelmoraPosition &p : belege.first()->getPositionen(false)) {
        if (p.getId() == zeile)
            position = p;
    }
    DlgKordoBestellen dlg(belege.first(), position);
    bool offen = false;
    const int ergebnis = sende(dlg, {}, &offen);
    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    if (gesendet.isEmpty()) {
        // The dialog stays open behind the message, and no request was made.
        QVERIFY(offen);
        QVERIFY(auftraege.isEmpty());
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().text, QStringLiteral("Im gewählten Auftrag befinden sich keine Positionen, die "
                                                      "bestellt werden können."));
        return;
    }
    QCOMPARE(ergebnis, 1);
    QCOMPARE(auftraege.size(), 1);
    // The lines keep the ids they have in the document, 1 and 3, without being counted anew: the
    // server finds its own lines by them.
    QCOMPARE(zeilen(auftraege.first()), gesendet);
    const PelmoraAuftragsAnfrage anfrage = anfrageAus(auftraege.first());
    // Tells the server that the ids name lines it already has, which is why no article is sent
    // with them.
    QVERIFY(anfrage.isPositionsIds());
    QCOMPARE(PelmoraAuftragsAnfrage::typToKey(anfrage.getTyp()), QStringLiteral("bestellung"));
    // Order number and invoice address are taken over from the document; nobody enters them here.
    QCOMPARE(anfrage.getBestellnummer(), QStringLiteral("B-77"));
    QCOMPARE(anfrage.getRechnungsadresse().getName(), QStringLiteral("Rechnung Süd"));
    QCOMPARE(anfrage.getZustellGebuehren(), QList<int>{4});
    // Orders from a basket carry this tick, as onePerSupplier shows; orders from a document do
    // not.
    QVERIFY(!anfrage.isErsatzartikel());
    QCOMPARE(auftragsnummern(dlg.getAuftraege()), QStringList{"A-900"});
}

void TestDlgKordoBestellenSenden::secondSendIsIgnored()
{
    // Two parts, so two requests are right; any request beyond that would come from the second
    // send.
    KordoWarenkorb warenkorb = korb({position(einfacherArtikel(11), 2.0),
                                     beiLieferant(position(einfacherArtikel(60), 1.0), 12)});
    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    // While the first order is on its way the user presses Return on the
    // dialog, which would send again.
    const BestellServer::AuftragsHandler normal = m_server.auftrag;
    // Keeps the handler from calling accept() again when the second request arrives.
    bool einmal = false;
    // Runs while the dialog is waiting for the answer to its first order, which is the moment a
    // second accept() could start another sending inside the first.
    m_server.auftrag = [&](const TestPelmoraServer::Empfang &empfang) {
        if (!einmal) {
            einmal = true;
            dlg.accept();
        }
        return normal(empfang);
    };
    QCOMPARE(sende(dlg), 1);
    // The handler is set for the whole run in initTestCase(), and the one used here refers to
    // local variables, so it has to be replaced before the case ends.
    m_server.auftrag = normal;
    QVERIFY(einmal);
    // One request per part: the extra accept() has neither sent the parts twice nor stopped the
    // second one.
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 2);
    QCOMPARE(dlg.getAuftraege().getAnzahl(), 2);
}

// Supplies main() with a QApplication and runs the cases. The class with Q_OBJECT is defined in a
// source file, so the generated moc code has to be included below it, where the class is known.
QTEST_MAIN(TestDlgKordoBestellenSenden)
#include "tst_dlgkordobestellensenden.moc"
