/*
 * Builds the order dialog from baskets and pending documents against a local test server and
 * checks its form, its delivery choices and what it remembers. The dialog fetches its
 * configuration while it is constructed, so a test sets the server's answer and the stored
 * settings first and creates the dialog afterwards. Form finds the widgets by object name and
 * operates them; message boxes end up in m_boxen through a hook. Input is stored when a dialog
 * goes away, which is why several tests put it in a block of its own and look at the settings
 * behind it. Server, recorded boxes and settings are shared by the tests and set back before each
 * one.
 */
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/widkordoadressen.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/wartenstopp.h"
#include "utils/tzclock.h"
#include "utils/tzfensterbezug.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tztable.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>
#include <QtTest>

using namespace BestellTest;
using WarenkorbTest::einfacherArtikel;
using WarenkorbTest::position;

namespace {

// One line of an ordinary article without a supplier. A piece costs 11,90, so the default quantity
// gives 23,80 and clears the parcel service's minimum of 20,00; chargeTexts passes 1.0 to stay
// below it.
KordoWarenkorb eigenerKorb(double menge = 2.0)
{
    return korb({position(einfacherArtikel(11), menge)});
}

// Returns the pages' object names in tab order. A page taken out of the tab widget is missing
// here, so comparing the list checks presence and order at once, without depending on captions.
QStringList tabs(QTabWidget *tabWidget)
{
    QStringList namen;
    for (int i = 0; i < tabWidget->count(); ++i)
        namen << tabWidget->widget(i)->objectName();
    return namen;
}

// The horizontal rules between the paragraphs of a text.
int trennlinien(QTextEdit *edit)
{
    int anzahl = 0;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        // A horizontal rule is no character in the document but a property of a block's format, so
        // it cannot be counted in the plain text.
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            ++anzahl;
    }
    return anzahl;
}

// Reads the raw entry by its key, past the getters of the settings, so the tests also fix the key
// names and the stored form of a value.
QString store(const QString &key)
{
    return KordoSettings::instance()->getTzSettings()->getString(key);
}

} // namespace

class TestDlgKordoBestellen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void formOfAnOwnBranchBasket();
    void supplierCombosInReadingOrder();
    void supplierCombosByTheirMnemonics();
    void failedConfigurationEndsTheDialog_data();
    void failedConfigurationEndsTheDialog();
    void basketName_data();
    void basketName();
    void remarkProposal();
    void suppliers_data();
    void suppliers();
    void negativeQuantity_data();
    void negativeQuantity();
    void orderHints_data();
    void orderHints();
    void stockMessages_data();
    void stockMessages();
    void stockMessagesLoadNothing_data();
    void stockMessagesLoadNothing();
    void commissions_data();
    void commissions();
    void desiredDate();
    void documentForm();

    void chargeTexts();
    void rememberedCharge_data();
    void rememberedCharge();
    void chargeHint();
    void chargeHintAfterArrowKeys_data();
    void chargeHintAfterArrowKeys();
    void chargeHintOverTheShownDialog();
    void tourPageFollowsTheCharge();
    void tourChoice_data();
    void tourChoice();
    void tourChoiceKeptPerCharge();
    void tourButtonChecksTheShippingMethod();
    void multiplexerStackStaysHidden();

    void remembersOrdererAndRemark();
    void remembersSubstituteTick();
    void remembersChargePerKindOfGoods();

private:
    // One server serves the whole run; it records the requests it receives, so tests can check
    // what was sent and also that nothing was.
    BestellServer m_server;
    QList<TzMeldung::Box> m_boxen;
};

void TestDlgKordoBestellen::initTestCase()
{
    // If the server does not start, initTestCase fails and Qt Test runs none of the tests.
    QVERIFY(m_server.starte());
    setBoxHook(m_boxen);
}

void TestDlgKordoBestellen::init()
{
    // Takes back the configuration and answers a previous test may have set, since the server
    // outlives the single test.
    m_server.setzeZurueck(donnerstag());
    m_boxen.clear();
    // Dialogs store orderer, remark, charge and substitute tick when they go away. Without
    // forgetting these, one test's input would turn up as the next one's preselection.
    vergissEingaben();
    // Only remarkProposal turns this on; the other tests expect an empty remark.
    KordoSettings::instance()->setBestellreiterTextVorschlag(false);
}

void TestDlgKordoBestellen::cleanupTestCase()
{
    // The hook fills a member of this object, so it must not outlast it.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    TzClock::reset();
}

void TestDlgKordoBestellen::formOfAnOwnBranchBasket()
{
    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb 1"));
    Form form(&dlg);
    QVERIFY(!dlg.isRejected());
    // Not shown yet, the dialog has already asked for its configuration, exactly once. Tests must
    // therefore prepare the server before they construct it.
    QCOMPARE(m_server.empfangen(QStringLiteral("config")).size(), 1);
    QCOMPARE(m_server.empfangen(QStringLiteral("config")).first().client, ClientKordo);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Auftrag senden"));

    QVERIFY(form.w<QRadioButton>("Radio_bestellung")->isChecked());
    QVERIFY(form.w<QRadioButton>("Radio_anfrage")->isEnabled());
    // isHidden() is asked and not isVisible(), because the dialog is not on screen yet:
    // isVisible() would be false for each child, while isHidden() tells whether the dialog itself
    // hid the widget.
    QVERIFY(!form.w("wid_auftragstyp")->isHidden());
    QVERIFY(form.label("Lblf_hinweis")->text().isEmpty());

    auto *tabWidget = form.w<QTabWidget>("TabWid");
    QCOMPARE(tabs(tabWidget), (QStringList{"tab_allgemeines", "tab_rechnungsadresse", "tab_lieferadresse"}));
    QCOMPARE(tabWidget->currentIndex(), 0);
    QVERIFY(!tabWidget->tabBar()->isHidden());
    QVERIFY(!tabWidget->tabIcon(0).isNull());

    QVERIFY(form.w("Group_multiplexer_zustellung")->isHidden());
    QVERIFY(!form.w("Stack_lieferdatum")->isHidden());
    // The first charge has no tours, so the stack shows the page for a desired date;
    // tourPageFollowsTheCharge covers the change to the other page.
    QCOMPARE(form.w<QStackedWidget>("Stack_lieferdatum")->currentWidget()->objectName(),
             QStringLiteral("page_wunschlieferdatum"));
    QVERIFY(!form.w("Combo_drucker")->isHidden());
    QVERIFY(!form.w("Lblf_drucken")->isHidden());
    QVERIFY(form.w("Combo_kommission")->isHidden());
    QVERIFY(form.w("Lblf_kommission")->isHidden());
    QVERIFY(form.check("Check_ersatzartikel_erlaubt")->isChecked());
    QVERIFY(!form.check("Check_ersatzartikel_erlaubt")->isHidden());
    QVERIFY(form.w("GroupBox_hinweis")->isHidden());
    QVERIFY(form.w<QLineEdit>("Lineed_bestellnummer")->text().isEmpty());
    QVERIFY(form.w<QLineEdit>("Lineed_bestellnummer")->maximumWidth() <= 200);
    QVERIFY(form.combo("Combo_besteller")->currentText().isEmpty());
    QVERIFY(form.combo("Combo_bemerkung")->currentText().isEmpty());
    QCOMPARE(form.button("But_senden")->text(), QStringLiteral("&Senden"));
    QCOMPARE(form.button("But_abbrechen")->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!form.button("But_senden")->icon().isNull());
    // Push buttons in a QDialog are auto-default unless told otherwise; left so, Return could open
    // the tour choice.
    QVERIFY(!form.button("But_wunschtour")->autoDefault());

    // The own branch's charges, sorted by name, the first chosen.
    QCOMPARE(form.eintraege("Combo_zustellung"),
             (QStringList{"Abholung (kostenlos)", "Paketdienst (4,90 €)", "Spedition (25,00 €)", "Tour (kostenlos)"}));
    // Each entry carries the id of its charge as data. Sorted by name "Abholung" comes first, and
    // its id is 4.
    QCOMPARE(form.combo("Combo_zustellung")->currentData().toInt(), 4);
    // The argument is a supplier's id, with 0 for the own branch. Supplier 12 has no line in this
    // basket, so nothing counts as chosen for it and its charge id is -1.
    QCOMPARE(dlg.getZustellGebuehrId(0), 4);
    QVERIFY(dlg.isZustellungGewaehlt(0));
    QVERIFY(!dlg.isZustellungGewaehlt(12));
    QCOMPARE(dlg.getZustellGebuehrId(12), -1);
    QVERIFY(!dlg.isWunschtourGewaehlt(0));

    // The customer's addresses as templates.
    QCOMPARE(form.w<WidKordoAdressen>("Wid_rechnungsadressen")->getAdresse().getName(), QStringLiteral("Muster GmbH"));
    QCOMPARE(form.w<WidKordoAdressen>("Wid_lieferadressen")->getAdresse().getName(), QStringLiteral("Werkstatt Nord"));

    // The desired date starts today, switched off.
    auto *datum = form.w<QDateEdit>("DateEdit_wunschlieferdatum");
    QCOMPARE(datum->date(), QDate(2026, 3, 10));
    QVERIFY(!datum->isEnabled());
    QVERIFY(datum->calendarPopup());
    // The tick stays for the rest of the test. If it were cleared, the disabled date field would
    // drop out of the keyboard walk further down.
    form.klickeCheck("Check_wunschlieferdatum");
    QVERIFY(datum->isEnabled());
    // A date earlier than today is refused by "Senden" (typedDesiredDate).

    // Tab walks the whole form once and comes back.
    QStringList kette;
    QWidget *widget = form.w("Radio_bestellung");
    // The chain is a ring, so reaching the first widget again ends the walk; the test for an empty
    // list lets it start there. The bound of 200 keeps a ring that never returns from looping
    // forever, and the comparison after the loop reports it.
    for (int i = 0; i < 200 && (kette.isEmpty() || widget != form.w("Radio_bestellung")); ++i) {
        // Named widgets that Tab can stop at are kept, while Qt's inner parts, whose names start
        // with qt_, are left out. Visibility is not asked, so hidden controls appear in this list
        // too.
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty()
            && !widget->objectName().startsWith(QLatin1String("qt_")))
            kette << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(widget, form.w("Radio_bestellung"));
    // In reading order: the desired date and tour beside "Zustellung" come
    // right after it, before the buttons.
    QCOMPARE(kette.mid(0, 15),
             (QStringList{"Radio_bestellung", "Radio_anfrage", "Combo_besteller", "Combo_kommission",
                          "Lineed_bestellnummer", "Combo_bemerkung", "Combo_zustellung", "Check_wunschlieferdatum",
                          "DateEdit_wunschlieferdatum", "But_wunschtour", "Combo_drucker",
                          "Check_ersatzartikel_erlaubt", "But_senden", "But_abbrechen", "TabWid"}));
    // Hidden rows must not leave empty space: the dialog is exactly as high as its visible content
    // needs.
    QCOMPARE(dlg.height(), dlg.minimumSizeHint().height());
    QVERIFY(dlg.width() >= dlg.minimumSizeHint().width());
    QVERIFY(m_boxen.isEmpty());

    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordobestellen"));

    // Walked by the keyboard: the shown controls in that order.
    QApplication::setActiveWindow(&dlg);
    // Keyboard focus moves only in an active window, so the walk with Tab has to wait for the
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Three names of the chain above are missing here: Combo_kommission is hidden, But_wunschtour
    // lies on the page not shown, and Tab passes over Radio_anfrage because the checked radio
    // button stands for its group.
    QCOMPARE(FensterPruefung::tabFolge(&dlg, form.w("Radio_bestellung")),
             (QStringList{"Radio_bestellung", "Combo_besteller", "Lineed_bestellnummer", "Combo_bemerkung",
                          "Combo_zustellung", "Check_wunschlieferdatum", "DateEdit_wunschlieferdatum", "Combo_drucker",
                          "Check_ersatzartikel_erlaubt", "But_senden", "But_abbrechen", "TabWid"}));
    // Each of the dialog's keys and, on an address tab, each of its
    // captions' keys reaches its control alone.
    auto *reiter = form.w<QTabWidget>("TabWid");
    // Captions of a page are visible only while its tab is current, so clashes and dead keys are
    // looked for once per tab. The message names the page on which they were found.
    for (int i = 0; i < reiter->count(); ++i) {
        reiter->setCurrentIndex(i);
        const QStringList funde = FensterPruefung::doppelteKuerzel(&dlg) + FensterPruefung::wirkungsloseKuerzel(&dlg);
        QVERIFY2(funde.isEmpty(), qPrintable(reiter->widget(i)->objectName() + QLatin1String(": ")
                                             + funde.join(QLatin1Char('\n'))));
    }
    dlg.close();
}

// With suppliers the combos of their delivery charges follow the own
// branch's in the box, in reading order.
void TestDlgKordoBestellen::supplierCombosInReadingOrder()
{
    // One line each for the own branch, supplier 12 and supplier 15, which gives the box three
    // delivery rows.
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(100), 1.0),
                                beiLieferant(position(einfacherArtikel(112), 1.0), 12),
                                beiLieferant(position(einfacherArtikel(115), 1.0), 15)}),
                          QStringLiteral("Warenkorb"));
    Form form(&dlg);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const QStringList folge = FensterPruefung::tabFolge(&dlg, form.w("Combo_besteller"));
    const int zustellung = folge.indexOf(QStringLiteral("Combo_zustellung"));
    // The walk starts at Combo_besteller, which takes index 0, so a result of 0 or less means the
    // delivery combo was not reached behind it. The whole order is printed in that case.
    QVERIFY2(zustellung > 0, qPrintable(folge.join(QLatin1Char(' '))));
    QCOMPARE(folge.mid(zustellung, 4), (QStringList{"Combo_zustellung", "Combo_zustellung_12", "Combo_zustellung_15",
                                                    "Combo_drucker"}));
    dlg.close();
}

// The delivery rows of the own branch and of every supplier are reached by
// their captions' mnemonics, none shared with another control.
void TestDlgKordoBestellen::supplierCombosByTheirMnemonics()
{
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(100), 1.0),
                                beiLieferant(position(einfacherArtikel(112), 1.0), 12),
                                beiLieferant(position(einfacherArtikel(115), 1.0), 15)}),
                          QStringLiteral("Warenkorb"));
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The findings of four checks are gathered before the one assertion, so a failure lists every
    // problem at once: shared keys, keys without effect, controls the keyboard misses and focus
    // that cannot be seen.
    QStringList funde = FensterPruefung::doppelteKuerzel(&dlg);
    funde << FensterPruefung::wirkungsloseKuerzel(&dlg);
    funde << FensterPruefung::tastaturLuecken(&dlg, dlg.findChild<QWidget *>(QStringLiteral("Group_multiplexer_zustellung")));
    funde << FensterPruefung::unsichtbarerFokus(&dlg, dlg.findChild<QWidget *>(QStringLiteral("Group_multiplexer_zustellung")));
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    // The captions read as the names they show.
    QCOMPARE(Tz::ohneKuerzel(dlg.findChild<QLabel *>(QStringLiteral("Lblf_zustellung_12"))->text()),
             QStringLiteral("Bremsen AG:"));
    QCOMPARE(Tz::ohneKuerzel(dlg.findChild<QLabel *>(QStringLiteral("Lblf_zustellung"))->text()),
             QStringLiteral("Filiale:"));
    dlg.close();
}

void TestDlgKordoBestellen::failedConfigurationEndsTheDialog_data()
{
    QTest::addColumn<TestPelmoraServer::Antwort>("antwort");
    QTest::addColumn<bool>("beleg"); // a pending document instead of a basket
    QTest::addColumn<int>("boxen");  // while it is built
    QTest::addColumn<QString>("grund");
    QTest::addColumn<QString>("bleibt");
    QTest::addColumn<bool>("verlassen"); // the user clicks "Nicht mehr warten"
    QTest::addColumn<QString>("weiter");

    // What stays untouched depends on the source: positions remain in the basket, a pending
    // document remains unchanged. The user must be told the right one.
    const QString korb = QStringLiteral("Die Positionen bleiben im Warenkorb.");
    const QString pruefen = QStringLiteral("Bitte prüfen Sie die Netzwerkverbindung und senden Sie erneut, sobald der "
                                           "Server wieder erreichbar ist.");
    // The server's own message is shown while the dialog is built, hence one box already; the
    // closing box refers back to it. A silent server brings no box at that stage.
    QTest::newRow("server message") << TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Gesperrt"))
                                    << false << 1
                                    << "Der Server hat die Anfrage abgewiesen (siehe die vorige Meldung)." << korb
                                    << false << pruefen;
    // The placeholder is filled with the server's text by the test, as that is known only once the
    // server runs.
    QTest::newRow("no answer") << TestPelmoraServer::Antwort::stille() << false << 0
                               << "Der Server %1 ist nicht erreichbar." << korb << false << pruefen;
    QTest::newRow("no answer, pending document") << TestPelmoraServer::Antwort::stille() << true << 0
                                                 << "Der Server %1 ist nicht erreichbar."
                                                 << "Der Beleg bleibt unverändert." << false << pruefen;
    // A wait the user left is told as such, not as a server out of reach.
    QTest::newRow("wait left") << TestPelmoraServer::Antwort::stille() << false << 0
                               << "Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet." << korb << true
                               << "Senden Sie erneut, sobald der Server wieder antwortet.";
}

// Without the server's configuration nothing can be sent: the dialog does not
// show, and the user reads why and that nothing is lost.
void TestDlgKordoBestellen::failedConfigurationEndsTheDialog()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(bool, beleg);
    QFETCH(int, boxen);
    QFETCH(QString, grund);
    QFETCH(QString, bleibt);
    QFETCH(bool, verlassen);
    QFETCH(QString, weiter);
    m_server.konfigAntwort = antwort;
    // A silent server is given up after the short time-out, which keeps the test quick. Where the
    // user is to leave the wait, the standard time applies, so that the time-out does not end it
    // first.
    KordoSettings::instance()->setServerTimeOut(verlassen ? PelmoraClientSettings::StandardServerTimeOut : 300);
    const QList<PelmoraBelegWrapper> belege = WarenkorbTest::belege(
        QStringLiteral(R"(<beleg typ="auftrag" id="815"><position id="1" typ="artikel" status="angefragt" )"
                       R"(artikelid="11" menge="2"/></beleg>)"));
    std::unique_ptr<DlgKordoBestellen> dlg;
    {
        // Exists just while the dialog is constructed, because that is when the configuration is
        // awaited. It goes away before the checks begin.
        std::unique_ptr<WartenStopp> stopp(verlassen ? new WartenStopp(&m_server) : nullptr);
        // The two constructors, for a document and for a basket, must handle a failed
        // configuration alike.
        dlg.reset(beleg ? new DlgKordoBestellen(belege.first(), PelmoraPosition())
                        : new DlgKordoBestellen(eigenerKorb(), QStringLiteral("Warenkorb")));
    }
    // Put back before the first check: a failing QVERIFY leaves the function at once, and the
    // short time-out would stay in the shared settings for later tests.
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);

    QVERIFY(dlg->isRejected());
    QCOMPARE(m_boxen.size(), boxen);
    bool offen = false;
    // Running the rejected dialog returns at once without being accepted, although the steps
    // passed in do nothing to close it.
    QVERIFY(WidgetEingabe::fuehreAus(dlg.get(), []() {}, &offen) != 1);
    QVERIFY(!offen);
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
    // The explanation comes when the dialog is run, not when it is built: the count stood at boxen
    // after construction and is one higher now.
    QCOMPARE(m_boxen.size(), boxen + 1);
    QCOMPARE(m_boxen.last().icon, QMessageBox::Critical);
    QCOMPARE(m_boxen.last().text, QStringLiteral("Jetzt kann nichts gesendet werden: ")
                                      + grund.arg(m_server.serverText()) + QStringLiteral("\n\n") + bleibt
                                      + QLatin1Char(' ') + weiter);
}

void TestDlgKordoBestellen::basketName_data()
{
    // The basket's name is proposed as order number unless it is a default name. The comparison
    // respects case: "Warenkorb 3" leaves the field empty, "warenkorb Meyer" is taken over.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bestellnummer");
    QTest::newRow("default name") << "Warenkorb 3" << "";
    QTest::newRow("the word alone") << "Warenkorb" << "";
    QTest::newRow("lower case") << "warenkorb Meyer" << "warenkorb Meyer";
    QTest::newRow("own name") << "Baustelle Meyer" << "Baustelle Meyer";
}

void TestDlgKordoBestellen::basketName()
{
    QFETCH(QString, name);
    QFETCH(QString, bestellnummer);
    DlgKordoBestellen dlg(eigenerKorb(), name);
    QCOMPARE(Form(&dlg).w<QLineEdit>("Lineed_bestellnummer")->text(), bestellnummer);
    QVERIFY(Form(&dlg).combo("Combo_bemerkung")->currentText().isEmpty());
}

void TestDlgKordoBestellen::remarkProposal()
{
    // With this setting the basket's name goes into the remark, even a default name such as
    // "Warenkorb 2", which would not be proposed as order number.
    KordoSettings::instance()->setBestellreiterTextVorschlag(true);
    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb 2"));
    Form form(&dlg);
    QCOMPARE(form.combo("Combo_bemerkung")->currentText(), QStringLiteral("Warenkorb 2"));
    // The proposal is selected and the field has the focus, so typing replaces it without deleting
    // first.
    QCOMPARE(form.combo("Combo_bemerkung")->lineEdit()->selectedText(), QStringLiteral("Warenkorb 2"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // An editable combo takes its input in an inner line edit, so either of the two may be
    // reported as holding the focus.
    QVERIFY(QApplication::focusWidget() == form.combo("Combo_bemerkung")
            || QApplication::focusWidget() == form.combo("Combo_bemerkung")->lineEdit());
}

void TestDlgKordoBestellen::suppliers_data()
{
    // Suppliers of the basket's lines in their order, with 0 for the own branch.
    QTest::addColumn<QList<int>>("lieferanten");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<bool>("drucker");
    QTest::addColumn<QStringList>("zustellung");     // the items of Combo_zustellung
    QTest::addColumn<QStringList>("zeilen");         // "label: items" of the supplier rows

    // One piece of 11,90 stays below the parcel service's minimum.
    const QStringList eigene = {"Abholung (kostenlos)", "Paketdienst (4,90 €, Mindestbestellwert: 20,00 €)",
                                "Spedition (25,00 €)", "Tour (kostenlos)"};
    // A supplier's choices name their amounts too.
    const QString bremsen = QStringLiteral("Bremsen AG: Abholung (kostenlos)|Spedition (25,00 €)");
    const QString filter = QStringLiteral("Filter KG: Abholung (kostenlos)");
    QTest::newRow("own branch and one supplier")
        << QList<int>{0, 12} << QStringList{"tab_allgemeines"} << true << eigene << QStringList{bremsen};
    // A single supplier needs no box with several rows: its charges fill Combo_zustellung itself.
    // The printer choice is hidden, as it belongs to the own branch.
    QTest::newRow("one supplier only") << QList<int>{12} << QStringList{"tab_allgemeines"} << false
                                       << QStringList{"Abholung (kostenlos)", "Spedition (25,00 €)"} << QStringList();
    QTest::newRow("two suppliers, own branch last in the basket")
        << QList<int>{15, 12, 0} << QStringList{"tab_allgemeines"} << true << eigene
        << QStringList{bremsen, filter};
    // Without an own branch Combo_zustellung stays empty and hidden, and each supplier has its own
    // row in the box.
    QTest::newRow("two suppliers without own branch") << QList<int>{12, 15} << QStringList{"tab_allgemeines"}
                                                      << false << QStringList() << QStringList{bremsen, filter};
}

void TestDlgKordoBestellen::suppliers()
{
    QFETCH(QList<int>, lieferanten);
    QFETCH(QStringList, tabs);
    QFETCH(bool, drucker);
    QFETCH(QStringList, zustellung);
    QFETCH(QStringList, zeilen);

    QList<KordoVerkaufsPositionsWrapper> positionen;
    // The own branch's 0 becomes supplier id -1 on the line. Article ids follow the supplier: 0
    // gives article 100, 12 gives 112 and 15 gives 115.
    for (int lieferant : lieferanten)
        positionen << beiLieferant(position(einfacherArtikel(100 + lieferant), 1.0), lieferant > 0 ? lieferant : -1);
    DlgKordoBestellen dlg(korb(positionen), QStringLiteral("Warenkorb"));
    Form form(&dlg);

    // The fetched column of the same name hides the helper function here, so the call has to name
    // the global scope.
    QCOMPARE(::tabs(form.w<QTabWidget>("TabWid")), tabs);
    QVERIFY(form.w<QTabWidget>("TabWid")->tabBar()->isHidden());
    QCOMPARE(!form.w("Combo_drucker")->isHidden(), drucker);
    QCOMPARE(!form.w("Lblf_drucken")->isHidden(), drucker);
    QVERIFY(form.w("Stack_lieferdatum")->isHidden());
    QVERIFY(form.check("Check_ersatzartikel_erlaubt")->isHidden());
    // Orders only.
    QVERIFY(form.w("wid_auftragstyp")->isHidden());
    QVERIFY(form.w<QRadioButton>("Radio_bestellung")->isChecked());
    QVERIFY(!form.w<QRadioButton>("Radio_anfrage")->isEnabled());
    QCOMPARE(form.eintraege("Combo_zustellung"), zustellung);
    QCOMPARE(!form.w("Combo_zustellung")->isHidden(), !zustellung.isEmpty());

    auto *gruppe = form.w<QGroupBox>("Group_multiplexer_zustellung");
    QCOMPARE(!gruppe->isHidden(), !zeilen.isEmpty());
    QStringList gefunden;
    // Asks for both suppliers in fixed order and skips one without a combo, so the collected rows
    // come out as 12 before 15 even for the basket 15, 12, 0.
    for (int lieferant : {12, 15}) {
        auto *combo = dlg.findChild<QComboBox *>(QStringLiteral("Combo_zustellung_%1").arg(lieferant));
        if (!combo)
            continue;
        QVERIFY(gruppe->isAncestorOf(combo));
        QStringList eintraege;
        for (int i = 0; i < combo->count(); ++i)
            eintraege << combo->itemText(i);
        // The caption as it reads, without its mnemonic's mark.
        gefunden << form.label(QStringLiteral("Lblf_zustellung_%1").arg(lieferant))->text().remove(QLatin1Char('&'))
                        + QLatin1Char(' ') + eintraege.join(QLatin1Char('|'));
        QVERIFY(dlg.isZustellungGewaehlt(lieferant));
        // The id reported for a supplier is the one of the entry its combo shows, so the rows are
        // independent of each other.
        QCOMPARE(dlg.getZustellGebuehrId(lieferant), combo->currentData().toInt());
    }
    QCOMPARE(gefunden, zeilen);
    // With the own branch among several, its row heads the box.
    if (lieferanten.contains(0) && lieferanten.size() > 1) {
        QVERIFY(gruppe->isAncestorOf(form.combo("Combo_zustellung")));
        QCOMPARE(form.label("Lblf_zustellung")->text().remove(QLatin1Char('&')), QStringLiteral("Filiale:"));
    }
}

void TestDlgKordoBestellen::negativeQuantity_data()
{
    QTest::addColumn<bool>("mitLieferant");
    QTest::newRow("own branch") << false;
    QTest::newRow("own branch and supplier") << true;
}

void TestDlgKordoBestellen::negativeQuantity()
{
    // One negative line among positive ones is enough to turn the whole order into a request, with
    // or without a supplier in the basket.
    QFETCH(bool, mitLieferant);
    QList<KordoVerkaufsPositionsWrapper> positionen{position(einfacherArtikel(11), 2.0),
                                                    position(einfacherArtikel(12), -1.0)};
    if (mitLieferant)
        positionen << beiLieferant(position(einfacherArtikel(13), 1.0), 12);
    DlgKordoBestellen dlg(korb(positionen), QStringLiteral("Warenkorb"));
    Form form(&dlg);

    // The dialog switches to the request itself and locks the order, so the user cannot choose
    // back.
    QVERIFY(form.w<QRadioButton>("Radio_anfrage")->isChecked());
    QVERIFY(!form.w<QRadioButton>("Radio_bestellung")->isEnabled());
    QCOMPARE(form.label("Lblf_hinweis")->text(),
             QStringLiteral("(Wegen negativer Bestellmenge ist nur eine Anfrage erlaubt)"));
    QCOMPARE(form.label("Lblf_hinweis")->palette().color(QPalette::WindowText), QColor(219, 31, 31));
    // The forced request also clears the substitute tick, and that state is stored like a user's
    // own choice; see the end of remembersSubstituteTick.
    QVERIFY(!form.check("Check_ersatzartikel_erlaubt")->isChecked());
    QVERIFY(form.check("Check_ersatzartikel_erlaubt")->isHidden());
    QVERIFY(form.w("Combo_zustellung")->isHidden());
    QVERIFY(form.w("Lblf_zustellung")->isHidden());
    QVERIFY(form.w("Stack_lieferdatum")->isHidden());
    // A request carries no delivery kind of the own branch.
    QVERIFY(!form.combo("Combo_zustellung")->isEnabled());
    QVERIFY(!dlg.isZustellungGewaehlt(0));
}

void TestDlgKordoBestellen::orderHints_data()
{
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<bool>("manuell");
    QTest::addColumn<bool>("anfrage");
    QTest::addColumn<bool>("gruppe");
    QTest::addColumn<bool>("manuellSichtbar");

    // The group shows as soon as one of its two notices has something to say, and each notice
    // shows for its own reason only.
    QTest::newRow("nothing") << "" << false << false << false << false;
    QTest::newRow("order hint") << "Bestellungen bis 16 Uhr" << false << false << true << false;
    QTest::newRow("manual article") << "" << true << false << true << true;
    QTest::newRow("both") << "Bestellungen bis 16 Uhr" << true << false << true << true;
    // The notice follows the order type the dialog was built with; the
    // request that a negative quantity forces afterwards leaves it.
    QTest::newRow("manual article in a forced request") << "" << true << true << true << true;
}

void TestDlgKordoBestellen::orderHints()
{
    QFETCH(QString, hinweis);
    QFETCH(bool, manuell);
    QFETCH(bool, anfrage);
    QFETCH(bool, gruppe);
    QFETCH(bool, manuellSichtbar);

    // The dialog reads the configuration in its constructor, so the hint has to be in place before
    // that.
    m_server.setKonfiguration(konfiguration(QStringLiteral("<bestellhinweis>%1</bestellhinweis>").arg(hinweis)));
    QList<KordoVerkaufsPositionsWrapper> positionen{position(einfacherArtikel(11), 1.0)};
    if (manuell) {
        // The id -3 makes the article one that could not be identified, which is what brings up
        // the notice about manual articles.
        positionen << position(WarenkorbTest::artikel(
                                   QStringLiteral(R"(id="-3" artikelnummer="XY-1" beschreibung="Unbekannt")")),
                               1.0);
    }
    if (anfrage)
        positionen << position(einfacherArtikel(12), -1.0);
    DlgKordoBestellen dlg(korb(positionen), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    QCOMPARE(!form.w("GroupBox_hinweis")->isHidden(), gruppe);
    QCOMPARE(!form.label("Lblv_hinweis_manuelle_artikel")->isHidden(), manuellSichtbar);
    // The text is set in every case, also while the label is hidden, so it can be compared in all
    // rows.
    QCOMPARE(form.label("Lblv_hinweis_manuelle_artikel")->text(),
             QStringLiteral("Die nicht identifizierbaren Artikel werden nicht automatisch bestellt, sondern zuvor "
                            "von einem Mitarbeiter geprüft."));
    QCOMPARE(!form.label("Lblv_hinweis")->isHidden(), !hinweis.isEmpty());
    QCOMPARE(form.label("Lblv_hinweis")->text(), hinweis);
    QVERIFY(form.label("Lblv_hinweis")->wordWrap());
}

void TestDlgKordoBestellen::stockMessages_data()
{
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<int>("linien");
    // The second column counts the rules between messages, one fewer than there are different
    // messages; -1 means the page with messages does not exist. Four lines with one message twice
    // give three messages and so two rules.
    QTest::newRow("none") << QStringList{"", ""} << -1;
    QTest::newRow("one") << QStringList{"Lieferbar ab Montag", "Lieferbar ab Montag"} << 0;
    QTest::newRow("three, one twice") << QStringList{"Lieferbar ab Montag", "Nur 2 am Lager", "Lieferbar ab Montag",
                                                     "Restposten"}
                                      << 2;
}

void TestDlgKordoBestellen::stockMessages()
{
    QFETCH(QStringList, meldungen);
    QFETCH(int, linien);
    QList<KordoVerkaufsPositionsWrapper> positionen;
    int id = 20;
    // Each message gets an article of its own, with ids from 21 on, so equal messages really come
    // from different lines.
    for (const QString &meldung : meldungen)
        positionen << position(einfacherArtikel(++id, QStringLiteral(R"(lagermeldung="%1")").arg(meldung)), 1.0);
    // A supplier's messages count as well.
    positionen.last()->setLieferantId(12);
    DlgKordoBestellen dlg(korb(positionen), QStringLiteral("Warenkorb"));
    Form form(&dlg);

    auto *tabWidget = form.w<QTabWidget>("TabWid");
    const bool mitHinweisen = linien >= 0;
    QCOMPARE(tabWidget->indexOf(form.w("tab_hinweise")) >= 0, mitHinweisen);
    if (!mitHinweisen)
        return;
    const QString text = form.w<QTextEdit>("TextEdit_hinweise")->toPlainText();
    // The last message belongs to supplier 12's line, so finding it proves that suppliers' lines
    // are looked at as well.
    for (const QString &meldung : meldungen)
        QVERIFY(text.contains(meldung));
    // Two lines carry this message, yet it is shown once.
    QCOMPARE(text.count(QStringLiteral("Lieferbar ab Montag")), 1);
    QCOMPARE(trennlinien(form.w<QTextEdit>("TextEdit_hinweise")), linien);
    QVERIFY(form.w<QTextEdit>("TextEdit_hinweise")->isReadOnly());
}

void TestDlgKordoBestellen::stockMessagesLoadNothing_data()
{
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("gelesen");
    QTest::addColumn<bool>("fett");
    // A local file address: loading it would mean reading from the disk of the computer that shows
    // the message.
    const QString bild = QStringLiteral("file:///usr/share/pixmaps/debian-logo.png");
    QTest::newRow("picture") << QStringLiteral("Nur 2 am Lager <img src=\"%1\">").arg(bild)
                             << QStringLiteral("Nur 2 am Lager <img src=\"%1\">").arg(bild) << false;
    // Only the picture's tag turns into text. The bold type around it must survive, so the message
    // as a whole is still treated as rich text.
    QTest::newRow("picture in bold text")
        << QStringLiteral("<b>Restposten</b><img src=\"%1\">").arg(bild)
        << QStringLiteral("Restposten<img src=\"%1\">").arg(bild) << true;
    // The opening table tag is shown as text because of its background, while the row and cell
    // tags just leave line breaks around the content. The comparison trims the outer ones.
    QTest::newRow("background") << QStringLiteral("<table background=\"%1\"><tr><td>Restposten</td></tr></table>").arg(bild)
                                << QStringLiteral("<table background=\"%1\">\nRestposten\n").arg(bild) << false;
    QTest::newRow("plain") << QStringLiteral("Lieferbar ab Montag") << QStringLiteral("Lieferbar ab Montag") << false;
}

// A stock message is the wholesaler's and may be written as rich text; a
// picture or background in it is no message of his to the clerk and must
// not load a file from the clerk's disk: it reads as text.
void TestDlgKordoBestellen::stockMessagesLoadNothing()
{
    QFETCH(QString, meldung);
    QFETCH(QString, gelesen);
    QFETCH(bool, fett);
    QList<KordoVerkaufsPositionsWrapper> positionen;
    // The message is placed in an XML attribute, so its quotes and angle brackets are escaped
    // here; the dialog gets it back in its written form.
    positionen << position(einfacherArtikel(31, QStringLiteral(R"(lagermeldung="%1")").arg(meldung.toHtmlEscaped())), 1.0);
    DlgKordoBestellen dlg(korb(positionen), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    auto *edit = form.w<QTextEdit>("TextEdit_hinweise");
    QCOMPARE(edit->toPlainText().trimmed(), gelesen.trimmed());
    bool bildGeladen = false;
    bool fettGezeigt = false;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        // Text documents keep a picture as a fragment with an image format. Looking at the
        // fragments finds it, and the bold type as well, where the plain text alone would not.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            bildGeladen = bildGeladen || format.isImageFormat();
            fettGezeigt = fettGezeigt || format.fontWeight() == QFont::Bold;
        }
    }
    QVERIFY(!bildGeladen);
    // A table is a frame of its own, and a background picture would appear as a texture brush in
    // its format, not in any text fragment.
    for (const QTextFrame *rahmen : edit->document()->rootFrame()->childFrames())
        QVERIFY(rahmen->frameFormat().background().style() != Qt::TexturePattern);
    QCOMPARE(fettGezeigt, fett);
}

void TestDlgKordoBestellen::commissions_data()
{
    QTest::addColumn<QString>("kordo");
    QTest::addColumn<bool>("mitLieferant");
    QTest::addColumn<QStringList>("eintraege"); // empty: hidden

    // The entry without a name in the middle must be left out of the combo, so the expected list
    // holds two names only.
    const QString liste = QStringLiteral(
        R"(<kommission name="Lager"/><kommission name=""/><kommission name="Werkstatt"/>)");
    QTest::newRow("listed") << liste << false << QStringList{"Lager", "Werkstatt"};
    QTest::newRow("none configured") << QString() << false << QStringList();
    // The configured names are there, but with a supplier besides the own branch the field is
    // hidden all the same.
    QTest::newRow("multiplexer mode") << liste << true << QStringList();
}

void TestDlgKordoBestellen::commissions()
{
    QFETCH(QString, kordo);
    QFETCH(bool, mitLieferant);
    QFETCH(QStringList, eintraege);
    m_server.setKonfiguration(konfiguration(kordo));
    QList<KordoVerkaufsPositionsWrapper> positionen{position(einfacherArtikel(11), 1.0)};
    if (mitLieferant)
        positionen << beiLieferant(position(einfacherArtikel(12), 1.0), 12);
    DlgKordoBestellen dlg(korb(positionen), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    QCOMPARE(!form.w("Combo_kommission")->isHidden(), !eintraege.isEmpty());
    QCOMPARE(!form.w("Lblf_kommission")->isHidden(), !eintraege.isEmpty());
    if (eintraege.isEmpty())
        return;
    QCOMPARE(form.eintraege("Combo_kommission"), eintraege);
    // Nothing is preselected, and since the combo is editable the user may type a name that is not
    // in the list.
    QCOMPARE(form.combo("Combo_kommission")->currentIndex(), -1);
    QVERIFY(form.combo("Combo_kommission")->currentText().isEmpty());
    QVERIFY(form.combo("Combo_kommission")->isEditable());
}

void TestDlgKordoBestellen::desiredDate()
{
    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    auto *datum = form.w<QDateEdit>("DateEdit_wunschlieferdatum");
    form.klickeCheck("Check_wunschlieferdatum");
    QVERIFY(datum->isEnabled());
    // A second click takes the tick back, and the date field follows it both ways.
    form.klickeCheck("Check_wunschlieferdatum");
    QVERIFY(!datum->isEnabled());
}

void TestDlgKordoBestellen::documentForm()
{
    // The document brings its own number, commission and addresses, so the form can be checked for
    // preferring them to the customer's templates.
    const QList<PelmoraBelegWrapper> belege = WarenkorbTest::belege(QStringLiteral(
        R"(<beleg typ="auftrag" id="815" bestellnummer="B-77" kommission="Halle 3">)"
        R"(<rechnungsadresse name="Rechnung Süd" land="DEU"/><lieferadresse name="Lager Süd" land="DEU"/>)"
        R"(<position id="1" typ="artikel" status="angefragt" artikelid="11" menge="2"/></beleg>)"));
    QCOMPARE(belege.size(), 1);
    DlgKordoBestellen dlg(belege.first(), PelmoraPosition());
    Form form(&dlg);

    QCOMPARE(form.w<QLineEdit>("Lineed_bestellnummer")->text(), QStringLiteral("B-77"));
    QCOMPARE(form.combo("Combo_kommission")->currentText(), QStringLiteral("Halle 3"));
    // A document is always ordered, so the choice between order and request is hidden and locked,
    // with the order set.
    QVERIFY(form.w("wid_auftragstyp")->isHidden());
    QVERIFY(form.w<QRadioButton>("Radio_bestellung")->isChecked());
    QVERIFY(!form.w<QRadioButton>("Radio_anfrage")->isEnabled());
    QVERIFY(form.check("Check_ersatzartikel_erlaubt")->isHidden());
    // The tick is cleared and not merely hidden, so a later order does not allow substitutes
    // unasked.
    QVERIFY(!form.check("Check_ersatzartikel_erlaubt")->isChecked());
    QVERIFY(form.w("Group_multiplexer_zustellung")->isHidden());
    QVERIFY(!form.w("Combo_drucker")->isHidden());
    // The order's own addresses come first to hand.
    QCOMPARE(form.w<WidKordoAdressen>("Wid_rechnungsadressen")->getAdresse().getName(), QStringLiteral("Rechnung Süd"));
    QCOMPARE(form.w<WidKordoAdressen>("Wid_lieferadressen")->getAdresse().getName(), QStringLiteral("Lager Süd"));
    // Every charge the document passes, in configuration order; its line is
    // not parcel-capable.
    QCOMPARE(form.eintraege("Combo_zustellung"),
             (QStringList{"Abholung (kostenlos)", "Tour (kostenlos)", "Spedition (25,00 €)"}));
    QVERIFY(dlg.isZustellungGewaehlt(0));
}

void TestDlgKordoBestellen::chargeTexts()
{
    // One piece is 11,90: below the parcel service's minimum.
    DlgKordoBestellen dlg(eigenerKorb(1.0), QStringLiteral("Warenkorb"));
    QCOMPARE(Form(&dlg).eintraege("Combo_zustellung"),
             (QStringList{"Abholung (kostenlos)", "Paketdienst (4,90 €, Mindestbestellwert: 20,00 €)",
                          "Spedition (25,00 €)", "Tour (kostenlos)"}));
    for (int i = 0; i < 4; ++i)
        QVERIFY(Form(&dlg).combo("Combo_zustellung")->itemIcon(i).isNull());
}

void TestDlgKordoBestellen::rememberedCharge_data()
{
    QTest::addColumn<QString>("kordo");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<int>("gewaehlt"); // -1: none
    QTest::addColumn<QString>("seite");

    // The key ends in one letter per kind of goods. The basket holds an ordinary article, so FFF
    // is read; the charge stored under TFF is ignored and the first entry, id 4, is chosen.
    QTest::newRow("remembered charge") << "" << "LetzteZustellgebuehrFFF" << 3 << 3 << "page_wunschlieferdatum";
    QTest::newRow("remembered charge with tours") << "" << "LetzteZustellgebuehrFFF" << 5 << 5 << "page_wunschtour";
    QTest::newRow("other kinds of goods") << "" << "LetzteZustellgebuehrTFF" << 3 << 4 << "page_wunschlieferdatum";
    // An id that the list does not contain falls back to the first entry as if nothing had been
    // remembered.
    QTest::newRow("charge no longer offered") << "" << "LetzteZustellgebuehrFFF" << 99 << 4
                                              << "page_wunschlieferdatum";
    // With the forced choice a remembered charge is not preselected either: the combo stays at -1
    // until the user decides.
    QTest::newRow("forced choice") << R"(<zustellgebuehrauswahl force="T"/>)" << "LetzteZustellgebuehrFFF" << 3
                                   << -1 << "page_wunschlieferdatum";
}

void TestDlgKordoBestellen::rememberedCharge()
{
    QFETCH(QString, kordo);
    QFETCH(QString, key);
    QFETCH(int, gespeichert);
    QFETCH(int, gewaehlt);
    QFETCH(QString, seite);
    m_server.setKonfiguration(konfiguration(kordo));
    // Written by its raw key and before the dialog exists, since the dialog looks it up while it
    // is built.
    KordoSettings::instance()->getTzSettings()->setInt(key, gespeichert);

    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    QComboBox *combo = form.combo("Combo_zustellung");
    if (gewaehlt < 0) {
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(!dlg.isZustellungGewaehlt(0));
    } else {
        QCOMPARE(combo->currentData().toInt(), gewaehlt);
    }
    // The stack shows again for the own branch, with the page of the charge.
    QVERIFY(!form.w("Stack_lieferdatum")->isHidden());
    QCOMPARE(form.w<QStackedWidget>("Stack_lieferdatum")->currentWidget()->objectName(), seite);
}

void TestDlgKordoBestellen::chargeHint()
{
    // Chosen while the dialog is built: the hint comes once the dialog is
    // on screen (chargeHintOverTheShownDialog: over it).
    KordoSettings::instance()->getTzSettings()->setInt(QStringLiteral("LetzteZustellgebuehrFFF"), 5);
    {
        DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
        QVERIFY(m_boxen.isEmpty());
        dlg.show();
        // The hint arrives through the event loop after show() has returned, so the test has to
        // wait for it.
        QTRY_COMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().text, QStringLiteral("Lieferung nur werktags"));
        QCOMPARE(m_boxen.first().icon, QMessageBox::Information);
    }
    // Removed only after the block has ended, because the dialog stores its charge again when it
    // is destroyed.
    KordoSettings::instance()->getTzSettings()->remove(QStringLiteral("LetzteZustellgebuehrFFF"));
    m_boxen.clear();

    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    QVERIFY(m_boxen.isEmpty());
    // Charge 3 has no hint. Choosing 5 from the list brings one at once, without waiting for the
    // focus to leave the combo.
    form.waehle("Combo_zustellung", 3);
    QVERIFY(m_boxen.isEmpty());
    form.waehle("Combo_zustellung", 5);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Lieferung nur werktags"));
}

// Arrowing through the closed combo chooses at every step; the hint comes
// for the charge the user settles on, once the focus leaves the combo or
// "Senden" is clicked, not for each charge passed.
void TestDlgKordoBestellen::chargeHintAfterArrowKeys_data()
{
    QTest::addColumn<int>("ziel");       // the charge settled on
    QTest::addColumn<QString>("danach"); // "tab", "senden"
    QTest::addColumn<int>("hinweise");
    // The way goes to charge 5 and back to 3, so the hint's charge is passed but not kept, and
    // nothing may be shown.
    QTest::newRow("passed, settled before it, Tab") << 3 << QStringLiteral("tab") << 0;
    QTest::newRow("settled on it, Tab") << 5 << QStringLiteral("tab") << 1;
    QTest::newRow("settled on it, Senden") << 5 << QStringLiteral("senden") << 1;
}

void TestDlgKordoBestellen::chargeHintAfterArrowKeys()
{
    QFETCH(int, ziel);
    QFETCH(QString, danach);
    QFETCH(int, hinweise);
    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QVERIFY(m_boxen.isEmpty());
    // "Tour" (with the hint) lies beyond "Paketdienst": passed on the way
    // there and back.
    form.blaettere("Combo_zustellung", 5);
    // The entries stand in the order 4, 3, 6, 5. With 3 as the goal this goes back two steps; with
    // 5 the combo is already there.
    form.blaettere("Combo_zustellung", ziel);
    QCOMPARE(form.combo("Combo_zustellung")->currentData().toInt(), ziel);
    QVERIFY(m_boxen.isEmpty());
    if (danach == QLatin1String("tab")) {
        QTest::keyClick(form.combo("Combo_zustellung"), Qt::Key_Tab);
        QVERIFY(!form.combo("Combo_zustellung")->hasFocus());
    } else {
        // The box comes before anything is sent.
        m_boxen.clear();
        // Stays at -1 until a box appears. The first box then notes how many orders the server had
        // received at that moment.
        int gesendetBeiHinweis = -1;
        const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            m_boxen << box;
            if (gesendetBeiHinweis < 0)
                gesendetBeiHinweis = m_server.empfangen(QStringLiteral("createauftrag")).size();
            return 0;
        });
        form.klicke("But_senden");
        // The hook refers to local variables, so the previous one is put back before a failing
        // check can leave the function.
        TzMeldung::setBoxHook(vorher);
        // Zero proves two things: a box did appear, as the value is no longer -1, and no order had
        // been sent by then.
        QCOMPARE(gesendetBeiHinweis, 0);
    }
    QCOMPARE(m_boxen.size(), hinweise);
    if (hinweise > 0)
        QCOMPARE(m_boxen.first().text, QStringLiteral("Lieferung nur werktags"));
    dlg.close();
}

// The charge last used has a hint: it shows once the dialog is on screen,
// over the dialog, not alone over the window behind before the dialog has
// appeared.
void TestDlgKordoBestellen::chargeHintOverTheShownDialog()
{
    KordoSettings *settings = KordoSettings::instance();
    // Three bits give the eight combinations of the kinds of goods, so charge 5 is remembered
    // whichever key the basket uses. For example art = 5 sets the first and third flag and leaves
    // the second unset.
    for (int art = 0; art < 8; ++art)
        settings->setLetzteZustellgebuehr(art & 1, art & 2, art & 4, 5);
    // A shown parent gives a wrongly early hint another window to appear over, which the record of
    // reference windows would reveal.
    QWidget hauptfenster;
    hauptfenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hauptfenster));

    QList<bool> dialogSichtbar;
    QList<QWidget *> ueber;
    // Null until the constructor has returned. A box that comes during construction is therefore
    // recorded with the dialog as not visible.
    DlgKordoBestellen *offen = nullptr;
    const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        m_boxen << box;
        dialogSichtbar << (offen && offen->isVisible());
        ueber << Tz::getBezugsfenster();
        // Closing is put off to the event loop, so the hook first returns and the code that showed
        // the box can finish before the dialog ends.
        if (offen)
            QTimer::singleShot(0, offen, &QDialog::reject);
        return 0;
    });
    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"), &hauptfenster);
    offen = &dlg;
    QCOMPARE(dlg.getZustellGebuehrId(0), 5);
    // Should the box never come, the dialog still ends.
    QTimer notfalls;
    notfalls.setSingleShot(true);
    connect(&notfalls, &QTimer::timeout, &dlg, &QDialog::reject);
    notfalls.start(20000);
    // Noted before exec() but checked after the hook is restored, because an early return here
    // would leave a hook that refers to dead variables.
    const bool schonGezeigt = !m_boxen.isEmpty();
    dlg.exec();
    TzMeldung::setBoxHook(vorher);

    QVERIFY2(!schonGezeigt, "the hint came while the dialog was built");
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Lieferung nur werktags"));
    QCOMPARE(dialogSichtbar, QList<bool>{ true });
    // One entry that is the dialog itself: the hint belongs to it and not to the window behind.
    QCOMPARE(ueber, QList<QWidget *>{ &dlg });
}

void TestDlgKordoBestellen::tourPageFollowsTheCharge()
{
    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    auto *stack = form.w<QStackedWidget>("Stack_lieferdatum");
    form.waehle("Combo_zustellung", 5);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_wunschtour"));
    // Caption while no tour is chosen. The mnemonic stays on the U when a departure is shown, as
    // in "12.03.2026 13:00 &Uhr", so the same key keeps working.
    QCOMPARE(form.button("But_wunschtour")->text(), QStringLiteral("W&unschtour"));
    QVERIFY(!dlg.isWunschtourGewaehlt(0));
    form.waehle("Combo_zustellung", 3);
    // Going back to a charge without tours brings the desired date back as well.
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_wunschlieferdatum"));
}

void TestDlgKordoBestellen::tourChoice_data()
{
    // Row of the timetable that is clicked; row 0 is the 09:40 departure with id 8, row 1 the
    // 13:00 departure with id 31.
    QTest::addColumn<int>("zeile");
    QTest::addColumn<bool>("annehmen");
    QTest::addColumn<bool>("keineTour");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<int>("tourFahrtId");

    // A departure the server plans shows its own moment.
    QTest::newRow("departure of the server") << 1 << true << false << "12.03.2026 13:00 &Uhr" << 31;
    // A departure that the configured timetable knows shows that entry's
    // second time.
    QTest::newRow("departure of the configured tour") << 0 << true << false << "12.03.2026 10:10 &Uhr" << 8;
    QTest::newRow("cancelled") << 1 << false << false << "W&unschtour" << 0;
    // The row is clicked and OK pressed, but the tick for no particular tour wins, so the button
    // keeps its neutral caption.
    QTest::newRow("no particular tour") << 1 << true << true << "W&unschtour" << 0;
}

void TestDlgKordoBestellen::tourChoice()
{
    QFETCH(int, zeile);
    QFETCH(bool, annehmen);
    QFETCH(bool, keineTour);
    QFETCH(QString, knopf);
    QFETCH(int, tourFahrtId);

    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    form.waehle("Combo_zustellung", 5);
    // Choosing charge 5 has just brought its hint. It is cleared so that the later check covers
    // the tour choice alone.
    m_boxen.clear();
    bool gesehen = false;
    // Registered before the click, because the click opens a modal dialog and does not return
    // until that is closed.
    imNaechstenDialog<DlgKordoTourAuswahl>(
            &dlg,
        [&](DlgKordoTourAuswahl *auswahl) {
            Form tour(auswahl);
            auto *tabelle = tour.w<TzTable>("Tab_zeiten");
            // Item views receive mouse events in their viewport, and visualRect() gives
            // coordinates in it. A real click is used so that the selection takes the same path as
            // a user's.
            QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tabelle->visualRect(tabelle->getModel()->index(zeile, 3)).center());
            if (keineTour)
                tour.klickeCheck("Check_keine_tour");
            tour.klicke(annehmen ? "But_ok" : "But_abbrechen");
        },
        &gesehen);
    WidgetEingabe::fuehreAus(&dlg, [&form]() { form.klicke("But_wunschtour"); });
    // Without this check the test could pass although the tour dialog never opened and its steps
    // never ran.
    QVERIFY(gesehen);
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(form.button("But_wunschtour")->text(), knopf);
    // The id column serves as yes or no here: above 0 a tour must count as chosen, with 0 none.
    QCOMPARE(dlg.isWunschtourGewaehlt(0), tourFahrtId > 0);
}

void TestDlgKordoBestellen::tourChoiceKeptPerCharge()
{
    // Adds a second charge with tours, id 7, so that two charges can each have a choice of their
    // own.
    m_server.setKonfiguration(konfiguration(QString(), QString(), QStringLiteral(R"(
        <zustellgebuehr id="7" name="Kurier" preis="9,00" paketfaehig="F" gefahrgut="T" sperrgut="T"/>
        <tour id="10" name="Kurier" zgid="7"><tourfahrt wochentag="4" abfahrt="16:00:00" ankunft="17:00:00"/></tour>)")));
    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    // Results are collected and compared afterwards, because a failing QCOMPARE inside the lambda
    // would leave only the lambda and not the test.
    QStringList knoepfe;
    QList<bool> gewaehlt;
    int vorgewaehlt = -1;
    bool gesehen = false;
    WidgetEingabe::fuehreAus(&dlg, [&]() {
        form.waehle("Combo_zustellung", 5);
        // OK is pressed without clicking a row, so the departure already current in the table, the
        // first one, is taken.
        imNaechstenDialog<DlgKordoTourAuswahl>(&dlg, [](DlgKordoTourAuswahl *auswahl) { Form(auswahl).klicke("But_ok"); });
        form.klicke("But_wunschtour");
        knoepfe << form.button("But_wunschtour")->text();

        // Another charge with tours starts without a choice; back again, the
        // first charge's choice is there.
        form.waehle("Combo_zustellung", 7);
        knoepfe << form.button("But_wunschtour")->text();
        gewaehlt << dlg.isWunschtourGewaehlt(0);
        form.waehle("Combo_zustellung", 5);
        knoepfe << form.button("But_wunschtour")->text();
        gewaehlt << dlg.isWunschtourGewaehlt(0);

        // The tour choice opens with it preselected; cancelling keeps it.
        imNaechstenDialog<DlgKordoTourAuswahl>(
            &dlg,
            [&vorgewaehlt](DlgKordoTourAuswahl *auswahl) {
                // Starts as -1 outside, so a table without a current row, or steps that never ran,
                // cannot be mistaken for row 0.
                vorgewaehlt = Form(auswahl).w<TzTable>("Tab_zeiten")->currentRow();
                Form(auswahl).klicke("But_abbrechen");
            },
            &gesehen);
        form.klicke("But_wunschtour");
        knoepfe << form.button("But_wunschtour")->text();
    });
    // In order: chosen for charge 5, untouched for charge 7, back at 5, and after cancelling the
    // second tour dialog. Only the second shows the neutral caption.
    QCOMPARE(knoepfe, (QStringList{"12.03.2026 10:10 &Uhr", "W&unschtour", "12.03.2026 10:10 &Uhr",
                                   "12.03.2026 10:10 &Uhr"}));
    QCOMPARE(gewaehlt, (QList<bool>{false, true}));
    QVERIFY(gesehen);
    // Thursday's departures sorted: 09:40 (id 8), 13:00 (id 31).
    QCOMPARE(vorgewaehlt, 0);
}

void TestDlgKordoBestellen::tourButtonChecksTheShippingMethod()
{
    // Charge 7 has tours but requires goods worth 500,00. The basket holds two pieces at 11,90, so
    // 23,80, and misses that by far.
    m_server.setKonfiguration(konfiguration(QString(), QString(), QStringLiteral(R"(
        <zustellgebuehr id="7" name="Kurier" preis="9,00" paketfaehig="F" gefahrgut="T" sperrgut="T"
            mindestwarenwert="500,00"/>
        <tour id="10" name="Kurier" zgid="7"><tourfahrt wochentag="4" abfahrt="16:00:00" ankunft="17:00:00"/></tour>)")));
    DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
    Form form(&dlg);
    form.waehle("Combo_zustellung", 7);
    QCOMPARE(form.w<QStackedWidget>("Stack_lieferdatum")->currentWidget()->objectName(),
             QStringLiteral("page_wunschtour"));
    // The minimum is checked before the tour dialog opens, so one warning appears, the server is
    // not asked for departures and the caption stays.
    form.klicke("But_wunschtour");
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Warning);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Die Versandart kann erst ab einem Warenwert von 500,00 € verwendet "
                                                  "werden."));
    QVERIFY(m_server.empfangen(QStringLiteral("tourfahrtanfrage")).isEmpty());
    QCOMPARE(form.button("But_wunschtour")->text(), QStringLiteral("W&unschtour"));
}

void TestDlgKordoBestellen::multiplexerStackStaysHidden()
{
    DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), 2.0),
                                beiLieferant(position(einfacherArtikel(12), 1.0), 12)}),
                          QStringLiteral("Warenkorb"));
    Form form(&dlg);
    // Charge 5 would switch to the tour page for the own branch alone. With a supplier in the
    // basket the stack stays hidden and remains on the date page, so no tour can be chosen.
    form.waehle("Combo_zustellung", 5);
    QVERIFY(form.w("Stack_lieferdatum")->isHidden());
    QCOMPARE(form.w<QStackedWidget>("Stack_lieferdatum")->currentWidget()->objectName(),
             QStringLiteral("page_wunschlieferdatum"));
    QVERIFY(!dlg.isWunschtourGewaehlt(0));
    // The hint still comes.
    QCOMPARE(m_boxen.size(), 1);
}

void TestDlgKordoBestellen::remembersOrdererAndRemark()
{
    KordoSettings *settings = KordoSettings::instance();
    // Each added name goes to the front, so the combo lists them in reverse order. Five names are
    // kept.
    for (const char *name : {"Eins", "Zwei", "Drei", "Vier", "Fünf"})
        settings->addBestellerName(QString::fromUtf8(name));
    // Counts down so that "Bemerkung 1" is added last and stands first. Twenty remarks fill the
    // list to its limit.
    for (int i = 20; i >= 1; --i)
        settings->addBemerkung(QStringLiteral("Bemerkung %1").arg(i));
    {
        DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
        Form form(&dlg);
        QCOMPARE(form.eintraege("Combo_besteller"), (QStringList{"Fünf", "Vier", "Drei", "Zwei", "Eins"}));
        QCOMPARE(form.eintraege("Combo_bemerkung").size(), 20);
        QCOMPARE(form.eintraege("Combo_bemerkung").first(), QStringLiteral("Bemerkung 1"));
        form.tippeInCombo("Combo_besteller", QStringLiteral("  meyer  jun. "));
        form.tippeInCombo("Combo_bemerkung", QStringLiteral("Bemerkung 3"));
        // While the dialog exists the getter returns the text as typed; the tidying happens when
        // the name is stored.
        QCOMPARE(dlg.getBesteller(), QStringLiteral("  meyer  jun. "));
    }
    // Outer blanks are cut, the double blank becomes one and the first letter is capitalised. The
    // sixth name pushes out "Eins", the oldest.
    QCOMPARE(settings->getBestellerNamen(), (QStringList{"Meyer jun.", "Fünf", "Vier", "Drei", "Zwei"}));
    const QStringList bemerkungen = settings->getBemerkungen();
    QCOMPARE(bemerkungen.size(), 20);
    // A remark used again moves to the front and is not added twice, so the number stays at
    // twenty.
    QCOMPARE(bemerkungen.mid(0, 3), (QStringList{"Bemerkung 3", "Bemerkung 1", "Bemerkung 2"}));
    QCOMPARE(bemerkungen.count(QStringLiteral("Bemerkung 3")), 1);

    // Blanks only change nothing; a new remark drops the oldest.
    {
        DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
        Form form(&dlg);
        form.tippeInCombo("Combo_besteller", QStringLiteral("   "));
        form.tippeInCombo("Combo_bemerkung", QStringLiteral("Neu"));
    }
    // Blanks count as no name: the list keeps its former first entry and gains none.
    QCOMPARE(settings->getBestellerNamen().first(), QStringLiteral("Meyer jun."));
    QCOMPARE(settings->getBemerkungen().size(), 20);
    QCOMPARE(settings->getBemerkungen().first(), QStringLiteral("Neu"));
    // "Bemerkung 20" was at the end, so the new remark pushes it out. Index 0 of the stored keys
    // holds the newest.
    QVERIFY(!settings->getBemerkungen().contains(QStringLiteral("Bemerkung 20")));
    QCOMPARE(store(QStringLiteral("Bemerkungen/0")), QStringLiteral("Neu"));
}

void TestDlgKordoBestellen::remembersSubstituteTick()
{
    {
        DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
        Form form(&dlg);
        QVERIFY(form.check("Check_ersatzartikel_erlaubt")->isChecked());
        // The dialog is left by But_abbrechen, and the changed tick is remembered all the same:
        // storing does not depend on sending.
        WidgetEingabe::fuehreAus(&dlg, [&form]() {
            form.klickeCheck("Check_ersatzartikel_erlaubt");
            form.klicke("But_abbrechen");
        });
    }
    QVERIFY(!KordoSettings::instance()->isErsatzartikelErlaubt());
    {
        DlgKordoBestellen dlg(eigenerKorb(), QStringLiteral("Warenkorb"));
        QVERIFY(!Form(&dlg).check("Check_ersatzartikel_erlaubt")->isChecked());
        // Here the dialog is never run. Its destruction at the end of the block is enough to store
        // the tick.
        Form(&dlg).klickeCheck("Check_ersatzartikel_erlaubt");
    }
    QVERIFY(KordoSettings::instance()->isErsatzartikelErlaubt());

    // A document or a request unticks the box, and that is remembered too.
    {
        // Building and destroying it is the whole step: the single negative line forces a request,
        // which clears the tick.
        DlgKordoBestellen dlg(korb({position(einfacherArtikel(11), -1.0)}), QStringLiteral("Warenkorb"));
    }
    QVERIFY(!KordoSettings::instance()->isErsatzartikelErlaubt());
}

void TestDlgKordoBestellen::remembersChargePerKindOfGoods()
{
    // Own branch with bulky goods, supplier 12 with ordinary parcels, supplier
    // 15 with bulky goods: 15 writes the shared key last.
    const PelmoraArtikelWrapper sperrig = einfacherArtikel(30, QStringLiteral(R"(sperrgut="T")"));
    {
        // Own branch and supplier 15 share the key FFT, whose last letter stands for bulky goods,
        // while supplier 12 uses FFF.
        DlgKordoBestellen dlg(korb({position(sperrig, 1.0), beiLieferant(position(einfacherArtikel(31), 1.0), 12),
                                    beiLieferant(position(einfacherArtikel(32, QStringLiteral(R"(sperrgut="T")")),
                                                          1.0),
                                                 15)}),
                              QStringLiteral("Warenkorb"));
        Form form(&dlg);
        form.waehle("Combo_zustellung", 5);
        form.waehle("Combo_zustellung_12", 6);
        // Supplier 15 offers only charge 4, so it is chosen without any click.
        QCOMPARE(dlg.getZustellGebuehrId(15), 4);
    }
    // The own branch stored 5 under this key and supplier 15 then stored 4, which is what remains.
    // Supplier 12's charge 6 under the other key is not affected.
    QCOMPARE(store(QStringLiteral("LetzteZustellgebuehrFFT")), QStringLiteral("4"));
    QCOMPARE(store(QStringLiteral("LetzteZustellgebuehrFFF")), QStringLiteral("6"));

    // The next basket of the own branch with bulky goods starts with it.
    {
        DlgKordoBestellen dlg(korb({position(sperrig, 1.0)}), QStringLiteral("Warenkorb"));
        QCOMPARE(dlg.getZustellGebuehrId(0), 4);
        m_boxen.clear();
        Form(&dlg).waehle("Combo_zustellung", 5);
    }
    // With no supplier sharing the key this time, the own branch's choice of 5 stays.
    QCOMPARE(store(QStringLiteral("LetzteZustellgebuehrFFT")), QStringLiteral("5"));

    // A combo left without a choice forgets the charge.
    m_server.setKonfiguration(konfiguration(QStringLiteral(R"(<zustellgebuehrauswahl force="T"/>)")));
    {
        DlgKordoBestellen dlg(korb({position(sperrig, 1.0)}), QStringLiteral("Warenkorb"));
        QCOMPARE(Form(&dlg).combo("Combo_zustellung")->currentIndex(), -1);
    }
    // An empty choice is stored as 0 and replaces the 5 from before; the old entry is not simply
    // kept.
    QCOMPARE(store(QStringLiteral("LetzteZustellgebuehrFFT")), QStringLiteral("0"));
}

// QTEST_MAIN creates the QApplication the widgets need and calls the private slots in the order of
// their declaration, skipping the _data functions, which only feed their tests.
QTEST_MAIN(TestDlgKordoBestellen)
#include "tst_dlgkordobestellen.moc"
