/*
 * Drives the complaint form against a local test server and checks the whole path: what a
 * delivered line fills in, which entries are refused and on which page, what XML arrives, and how
 * the dialog ends. Built from a PelmoraPosition the dialog is a new request, built from a
 * PelmoraReklamation it is a view that cannot send. Form does the typing and clicking by widget
 * name; the results are read from m_boxen, m_server and the dialog itself. Server, clock, box hook
 * and settings are shared by the tests, so init() has to reset them before each one.
 */
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "protocol/client/kordosettings.h"
#include "tests/protocol/client/configtesthelfer.h"
#include "tests/support/connectorzustaende.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/mengentexte.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "widgets/combogetriebe.h"
#include "widgets/combomotor.h"
#include "widgets/widreklamationsfehlertyp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace ConnectorZustaende;
using WidgetEingabe::tippe;

namespace {

const QDateTime kJetzt(QDate(2026, 3, 5), QTime(10, 0, 0));
// Derived from kJetzt and therefore defined after it: objects at namespace scope in one source
// file are initialised in the order they are written.
const QDate kHeute = kJetzt.date();
// The double blank goes into the configuration as it is. orderingSwitchedOff() expects the message
// to show the name with a single blank.
const QString kFirma = QStringLiteral("Teilehandel  Muster GmbH");
const QString kHinweis = QStringLiteral("Bitte Einbaubeleg beilegen.");

// A content read from XML as the client reads the server's.
template <typename Inhalt>
Inhalt lies(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    Inhalt inhalt;
    // Passes the protocol version in force, the same one the tests use when they read back what
    // the dialog sent.
    inhalt.fromXml(doc.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return inhalt;
}

// A delivered line of two pieces.
PelmoraPosition stueckZeile(const QString &offen = QStringLiteral("2"),
                            const QString &lieferdatum = QStringLiteral("2026-02-03"), int id = 3001)
{
    // The argument offen fills both the delivered and the open quantity, so "2" means two
    // delivered and two open. The extra blanks in the numbers are there to be reduced by the form:
    // " A  815 " is shown as "A 815". An empty lieferdatum gives a line without delivery date.
    return lies<PelmoraPosition>(
        QStringLiteral("<position id=\"%3\" typ=\"artikel\" artikelid=\"88123\" artikelnummer=\"0 986 494 060\" "
                       "hersteller=\"Bosch\" herstellernummer=\" 0986  494060 \" beschreibung=\"Bremsbelagsatz\" "
                       "menge=\"%1\" offene_gutschriftsmenge=\"%1\" auftragsnummer=\" A  815 \" lieferdatum=\"%2\" "
                       "status=\"geliefert\"/>")
            .arg(offen, lieferdatum)
            .arg(id));
}

// A line of engine oil, 2.5 litres still open.
PelmoraPosition literZeile()
{
    // Five litres were delivered and 2.5 are open. The two differ, so a test sees whether the form
    // offers the open quantity (2,5) or the delivered one.
    PelmoraPosition zeile;
    zeile.setPosition(3002, PelmoraPosition::Artikel, PelmoraPosition::Geliefert, 77, Menge(5.0, Menge::Liter),
                      QStringLiteral("OEL-5W30"), QStringLiteral("Motoröl 5W-30"), QStringLiteral("Castrol"),
                      QStringLiteral("15669E"), 0, Preis(0.0), Preis(0.0), Preis(0.0), Preis(0.0), Preis(0.0),
                      MehrwertSteuer(), Prozent(), Prozent(), Gewicht(), true, false, false, QStringLiteral("A 900"),
                      QDate(2026, 2, 10), QStringLiteral("LS 1"), QDate(), QStringLiteral("R 1"),
                      Menge(2.5, Menge::Liter), Prozent());
    return zeile;
}

// A recorded complaint with a gap, %1, for the vehicle element; an empty string there gives one
// without vehicle. viewWithoutVehicle() swaps single attributes by their exact text, so a change
// to the costs or the fault type here must be repeated there.
const QString kAufgezeichnet = QStringLiteral(
    "<reklamation reklamationsid=\"71\" belegnummer=\"RE 2026-0815\" lieferdatum=\"2026-01-20\" "
    "auftragsnummer=\"A 815\" artikelnummer=\"0 986 494 060\" herstellernummer=\"0986494060\" hersteller=\"Bosch\" "
    "beschreibung=\"Bremsbelagsatz\" positionsid=\"3001\" menge=\"1\" grund=\" quietscht  laut \" "
    "vorgangsnummer=\"V-1\" fehlertyp=\"2\" einbaudatum=\"2026-01-22\" einbaukm=\"120500\" "
    "ausbaudatum=\"2026-02-08\" ausbaukm=\"121300\" einbaukosten=\"45,00\" bemerkung=\"Bitte rasch\">"
    "%1</reklamation>");

// Fills the gap in kAufgezeichnet. viewWithoutVehicle() replaces power, displacement and first
// registration by their exact text.
const QString kFahrzeug = QStringLiteral(
    "<fahrzeug hersteller=\"Volkswagen\" modell=\"Golf\" typ=\"Kombi\" fahrzeugcode=\"0603ABC\" "
    "fin=\"WVWZZZ1KZAW000001\" kennzeichen=\"B-AB 123\" motorart=\"2\" motornummer=\"M 77\" motorcode=\"CBAB\" "
    "leistung=\"103\" hubraum=\"1968\" getriebeart=\"1\" erstzulassung=\"2015-06-01\"/>");

// The server's configuration with the client section given.
void setzeKonfiguration(bool bestellung, bool reklamationen, const QString &land, const QString &hinweis)
{
    // The texts are put into the XML unescaped, so hinweis and land must not contain quotes,
    // ampersands or angle brackets. The multi-argument arg() fills the places in one pass, so a
    // percent sign in one text is not taken for a place of the next.
    const QString kordo =
        QStringLiteral("<kordo><bestellung enable=\"%1\"/><reklamationen enable=\"%2\" hinweis=\"%3\"/>"
                       "<kontakt show=\"T\" firma=\"%4\" land=\"%5\"/></kordo>")
            .arg(bestellung ? "T" : "F", reklamationen ? "T" : "F", hinweis, kFirma, land);
    // Replaces the configuration of the whole process. The tests call this before they build the
    // dialog that has to follow it.
    KordoSettings::instance()->setConfiguration(ConfigTest::lies(kordo), TzVersion(59, 0, 0, 0));
}

// Shows the dialog and waits until it has the keyboard, as the user sees it.
bool zeigeAktiv(QWidget &dlg)
{
    // Needed before any test that looks at the focus widget or selected text. A false result means
    // the window did not become active in time.
    dlg.show();
    return QTest::qWaitForWindowActive(&dlg);
}

// The widgets of the form, found by their names as a user finds them on screen.
struct Form
{
    // Keeps the dialog pointer without owning it; the dialog must outlive the Form.
    explicit Form(QWidget *d) : dlg(d) {}

    template <typename T = QWidget>
    T *w(const char *name) const
    {
        // Searches again on every call, by name and by type, so a widget of the right name but
        // another class counts as missing. qFatal() ends the whole run and names the widget, where
        // a null pointer would crash in the caller without saying which one it was.
        T *widget = dlg->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("widget %s missing", name);
        return widget;
    }
    QLineEdit *edit(const char *name) const { return w<QLineEdit>(name); }
    // Returns the raw label text: a mnemonic ampersand is still in it, and it does not tell
    // whether the label is visible.
    QString text(const char *name) const { return w<QLabel>(name)->text(); }
    QPushButton *button(const char *name) const { return w<QPushButton>(name); }
    QTabWidget *tabs() const { return w<QTabWidget>("TabWid"); }
    QDateEdit *datum(const char *name) const { return w<QDateEdit>(name); }
    QComboBox *combo(const char *name) const { return w<QComboBox>(name); }
    QCheckBox *check(const char *name) const { return w<QCheckBox>(name); }

    // Types into a field as the user does: everything there is replaced.
    void ersetze(const char *name, const QString &text) const
    {
        QLineEdit *feld = edit(name);
        feld->setFocus();
        feld->selectAll();
        // Removes the selection even when no new text follows, so an empty text leaves an empty
        // field. The rows of checks() without mileage depend on that.
        QTest::keyClick(feld, Qt::Key_Backspace);
        tippe(feld, text);
    }
    void klicke(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void klickeCheck(const char *name) const
    {
        QCheckBox *box = check(name);
        // Clicks near the left edge, where the box itself is drawn. A check box can be stretched
        // wider than its text, and a click in the middle of the empty part would not toggle it.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    }
    // Chooses the combo entry with that item data with the arrow keys.
    void waehle(const char *name, int daten) const
    {
        QComboBox *box = combo(name);
        box->setFocus();
        const int ziel = box->findData(daten);
        // For data the combo does not hold, findData() gives -1 and the second loop would never
        // end, since the key stops at entry 0. QVERIFY leaves just this helper; the calling test
        // runs on, already marked as failed.
        QVERIFY(ziel >= 0);
        // Each key press moves one entry, so the dialog also reacts to the entries passed on the
        // way to the target.
        while (box->currentIndex() < ziel)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > ziel)
            QTest::keyClick(box, Qt::Key_Up);
    }
    // From the first page to the vehicle page, the vehicle switched on.
    void fahrzeugEinschalten() const
    {
        // Expects the first page and an unticked box. The click toggles, so a second call would
        // switch the vehicle off again.
        klicke("But_weiter");
        klickeCheck("Check_fahrzeug");
    }
    void zurLetztenSeite() const
    {
        // The number of clicks follows from the page at the start: from page 1 it is two, for i =
        // 1 and 2. The loop does not look whether a click changed the page, so if "Weiter" refuses
        // one, the form ends short of the last page.
        for (int i = tabs()->currentIndex(); i < 3; ++i)
            klicke("But_weiter");
    }

    QWidget *dlg;
};

} // namespace

// Lets a PelmoraPosition travel in a QVariant, which addColumn() and QFETCH need for the
// data-driven tests below. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PelmoraPosition)

class TestDlgKordoReklamationsAntrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every data row too, not just once per test function.
    void init();
    void cleanup();

    void formOfANewRequest();
    void configShapesTheForm_data();
    void configShapesTheForm();
    void pageButtons();
    void quantityField_data();
    void quantityField();
    void quantityTexts_data();
    void quantityTexts();
    void refusedTextBringsBackTheOpenQuantity();
    void opensWithTheKeyboardInTheQuantity_data();
    void opensWithTheKeyboardInTheQuantity();
    void weiterHandsTheKeyboardToThePage();
    void enterInTheQuantityGoesOn_data();
    void enterInTheQuantityGoesOn();
    void datesEndToday();
    void checks_data();
    void checks();
    void typedDates_data();
    void typedDates();
    void sentComplaintReadBackByTheServer();
    void vehicleUncheckedSendsNoVehicle();
    void electricEngine();
    void serverOutcome_data();
    void serverOutcome();
    void orderingSwitchedOff_data();
    void orderingSwitchedOff();
    void discardQuestion_data();
    void discardQuestion();
    void clicksDuringTheSendAreIgnored();
    void withoutPositionNothingIsSent();
    void viewOfARecordedComplaint();
    void viewWithoutVehicle();
    void geometryKeptUnderTheClassName();

private:
    // Box hook: records every box and answers from the queue (0 when empty).
    void fangeBoxen();

    // Started once in initTestCase() and shared by the tests; init() empties its answers and its
    // received requests.
    TestPelmoraServer m_server;
    // The boxes in the order they were raised. A test that expects a message and goes on clears
    // the list, so that its next check speaks of new boxes alone.
    QList<TzMeldung::Box> m_boxen;
    // Button indexes for the coming boxes, taken from the front. A test must fill it before the
    // action that raises the box.
    QList<int> m_antworten;
};

void TestDlgKordoReklamationsAntrag::initTestCase()
{
    // Makes the state type known to the meta-object system, so that signal arguments of that type
    // can be recorded by QSignalSpy.
    qRegisterMetaType<PelmoraClientConnector::State>();
    // Both the Qt default and the program's own locale become German before any dialog exists. The
    // tests type "2,5" as a decimal and expect "120.500" to mean 120500.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    // The server has to run first, because the profile below is given the address text that
    // serverText() reports.
    QVERIFY(m_server.start());
    KordoSettings *settings = KordoSettings::instance();
    // The number given here comes back in each request; sentComplaintReadBackByTheServer() expects
    // it as the user name.
    QVERIFY(settings->setProfil(QStringLiteral("Werkstatt"), 4711, QStringLiteral("geheim"), m_server.serverText(),
                                false));
    settings->setAktuellesProfil(QStringLiteral("Werkstatt"));
}

void TestDlgKordoReklamationsAntrag::init()
{
    // Client and server share the frozen clock, so the clock check passes.
    TzClock::setJetzt(kJetzt);
    // serverOutcome() shortens the time-out for the silent server, and the settings object
    // survives that test.
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    setzeKonfiguration(true, true, QStringLiteral("DEU"), kHinweis);
    // Removes what earlier dialogs stored, since formOfANewRequest() compares the opening size
    // with the size of the form.
    PelmoraClientSettings::getTzSettings()->removeStartingWith(QStringLiteral("Anpassen/"));
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    // The answer a sent complaint gets unless a test sets another: recorded under number 88. The
    // old answers are cleared first, so nothing of the previous test is left to reply.
    m_server.setAntwort(RequestReklamation, TestPelmoraServer::Antwort::mitInhalt(QStringLiteral(
                                                "<reklamation reklamationsid=\"88\" belegnummer=\"RE 2026-0900\" "
                                                "positionsid=\"3001\" menge=\"2\"/>")));
    m_boxen.clear();
    m_antworten.clear();
    // Installed before a test builds its dialog, so that a message is recorded and answered here
    // and no box waits for a user.
    fangeBoxen();
}

void TestDlgKordoReklamationsAntrag::cleanup()
{
    // The hook holds a pointer to this object and writes to its lists, so it is taken out after
    // each test and does not catch boxes raised later.
    TzMeldung::setBoxHook({});
    TzClock::reset();
}

void TestDlgKordoReklamationsAntrag::fangeBoxen()
{
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        // Takes one answer per box. With an empty queue the first button is pressed, which for the
        // discard question means yes.
        return m_antworten.isEmpty() ? 0 : m_antworten.takeFirst();
    });
}

// Walks through the untouched form of a new request: texts, presets, pages, field limits and the
// order of the keyboard focus. Nothing is typed except Tab at the end, so the values seen are the
// ones the dialog starts with.
void TestDlgKordoReklamationsAntrag::formOfANewRequest()
{
    DlgKordoReklamationsAntrag dlg(stueckZeile());
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    WidgetEingabe::bild(&dlg, QStringLiteral("reklamationsantrag_neu"));
    // Exposure was enough for the picture; the focus checks at the end also need the window to be
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Neuer Reklamationsantrag"));
    // The form's size, unless the fonts of this platform need more room.
    QCOMPARE(dlg.size(), QSize(606, 416).expandedTo(dlg.minimumSizeHint()));
    QVERIFY(!dlg.windowIcon().isNull());
    QVERIFY(f.w<QGroupBox>("Group_hinweis")->isVisible());
    QCOMPARE(f.w<QGroupBox>("Group_hinweis")->title(),
             QStringLiteral("Wichtige Hinweise für die Anmeldung einer Reklamation"));
    QCOMPARE(f.text("Lblv_hinweis"), kHinweis);
    QVERIFY(f.w<QLabel>("Lblv_hinweis")->wordWrap());
    QVERIFY(f.w("Wid_buttons_neuanlage")->isVisible());
    QVERIFY(!f.w("Wid_button_ansicht")->isVisible());

    // The line's data.
    QCOMPARE(f.text("Lblv_auftragsnummer"), QStringLiteral("A 815"));
    QCOMPARE(f.text("Lblv_liefderdatum"), QStringLiteral("03.02.2026"));
    QCOMPARE(f.text("Lblv_artikelnummer"), QStringLiteral("0 986 494 060"));
    // The fixture has blanks around and a double blank inside this number. The form trims the ends
    // and reduces the run to one blank but keeps that one.
    QCOMPARE(f.text("Lblv_herstellernummer"), QStringLiteral("0986 494060"));
    QCOMPARE(f.text("Lblv_hersteller"), QStringLiteral("Bosch"));
    QCOMPARE(f.text("Lblv_beschreibung"), QStringLiteral("Bremsbelagsatz"));
    QCOMPARE(f.edit("Lineed_menge")->text(), QStringLiteral("2"));
    QCOMPARE(f.text("Lblv_menge_einheit"), QStringLiteral("Stück"));
    QCOMPARE(f.text("Lblf_menge_neu"), QStringLiteral("Zu reklamierende &Menge:"));
    // The buddy is what makes the mnemonic M in the label put the keyboard into the quantity
    // field.
    QCOMPARE(f.w<QLabel>("Lblf_menge_neu")->buddy(), f.edit("Lineed_menge"));
    QVERIFY(!f.w("Lblf_menge_alt")->isVisible());
    QVERIFY(!f.w("Lblv_menge_alt")->isVisible());
    // A new request assumes the part was fitted on the day of delivery and removed today; both are
    // presets the user may change.
    QCOMPARE(f.datum("DateEdit_einbaudatum")->date(), QDate(2026, 2, 3));
    QCOMPARE(f.datum("DateEdit_ausbaudatum")->date(), kHeute);

    // Pages, in their fixed order, the first one current.
    QTabWidget *tabs = f.tabs();
    QCOMPARE(tabs->count(), 4);
    QStringList seiten;
    for (int i = 0; i < tabs->count(); ++i) {
        // Object name and title are joined into one text, so a single comparison shows order,
        // names and titles together.
        seiten << tabs->widget(i)->objectName() + QLatin1Char('=') + tabs->tabText(i);
        QVERIFY(!tabs->tabIcon(i).isNull());
    }
    QCOMPARE(seiten, (QStringList{"tab_artikel=Artikel", "tab_fahrzeug=Fahrzeug", "tab_reklamation=Reklamation",
                                  "tab_bemerkungen=Bemerkung"}));
    QCOMPARE(tabs->currentIndex(), 0);

    // The vehicle page starts empty and switched off.
    QVERIFY(!f.check("Check_fahrzeug")->isChecked());
    QVERIFY(!f.w("Wid_fahrzeug")->isEnabled());
    QCOMPARE(f.combo("Combo_fahrzeug_typ")->currentText(), QString());
    QCOMPARE(f.combo("Combo_fahrzeug_typ")->count(), 17);
    QVERIFY(f.combo("Combo_fahrzeug_typ")->isEditable());
    QVERIFY(f.combo("Combo_fahrzeug_hersteller")->isEditable());
    // Follows from the country DEU that init() configures; configShapesTheForm() covers other
    // countries.
    QCOMPARE(f.text("Lblf_fahrzeugcode"), QStringLiteral("KBA-Nummer:"));
    QVERIFY(!f.w("DateEdit_erstzulassung")->isEnabled());

    // Field limits.
    const QList<QPair<QLineEdit *, int>> laengen = {
        {f.combo("Combo_fahrzeug_hersteller")->lineEdit(), 50},
        {f.edit("Lineed_fahrzeug_modell"), 50},
        {f.combo("Combo_fahrzeug_typ")->lineEdit(), 50},
        {f.edit("Lineed_fahrzeugcode"), 16},
        {f.edit("Lineed_fahrzeug_fin"), 30},
        {f.edit("Lineed_fahrzeug_kennzeichen"), 11},
        {f.edit("Lineed_fahrzeug_motornummer"), 20},
        {f.edit("Lineed_fahrzeug_motorcode"), 20},
        {f.edit("Lineed_reklamationsgrund"), 400},
        {f.edit("Lineed_internevorgangsnummer"), 50}};
    for (const auto &laenge : laengen)
        QCOMPARE(laenge.first->maxLength(), laenge.second);
    for (const char *name : {"Lineed_menge", "Lineed_fahrzeug_leistung", "Lineed_fahrzeug_hubraum",
                             "Lineed_einbau_kmstand", "Lineed_ausbau_kmstand", "Lineed_einbaukosten"}) {
        // These fields hold numbers, so they are right-aligned and have a validator. The name is
        // passed as message because the failing expression would not tell which field it was.
        QVERIFY2(f.edit(name)->alignment() & Qt::AlignRight, name);
        QVERIFY2(f.edit(name)->validator(), name);
    }
    QVERIFY(f.edit("Lineed_menge")->maximumWidth() <= 60);

    // No button acts on Enter.
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    QCOMPARE(f.button("But_senden")->text(), QStringLiteral("&Senden"));
    QCOMPARE(f.button("But_close")->text(), QStringLiteral("&Schließen"));

    // Tab order: from each listed widget the focus chain reaches the next
    // listed one before any other listed widget.
    const QStringList reihenfolge = {
        "TabWid", "Lineed_menge", "Check_fahrzeug", "Combo_fahrzeug_hersteller", "Lineed_fahrzeug_modell",
        "Combo_fahrzeug_typ", "Lineed_fahrzeugcode", "Lineed_fahrzeug_fin", "Lineed_fahrzeug_kennzeichen",
        "Check_erstzulassung", "DateEdit_erstzulassung", "Combo_fahrzeug_motor", "Lineed_fahrzeug_motornummer",
        "Lineed_fahrzeug_motorcode", "Lineed_fahrzeug_leistung", "Lineed_fahrzeug_hubraum", "Combo_fahrzeug_getriebe",
        "Lineed_reklamationsgrund", "Lineed_internevorgangsnummer", "FehlerTyp", "DateEdit_einbaudatum",
        "Lineed_einbau_kmstand", "DateEdit_ausbaudatum", "Lineed_ausbau_kmstand", "Lineed_einbaukosten",
        "PlainTextEdit_bemerkung", "But_zurueck", "But_weiter", "But_senden", "But_abbrechen"};
    // The last one leads back to the first: one ring, not several.
    for (int i = 0; i < reihenfolge.size(); ++i) {
        // Walks the focus chain from one listed widget and skips unlisted ones, such as inner
        // parts of combos, until the next listed name turns up. Stopping at the start widget keeps
        // the walk finite when the chain holds no other listed widget.
        QWidget *von = f.w(qPrintable(reihenfolge.at(i)));
        QWidget *naechster = von->nextInFocusChain();
        while (naechster != von && !reihenfolge.contains(naechster->objectName()))
            naechster = naechster->nextInFocusChain();
        // The list has 30 names, so for i = 29 the index (29 + 1) % 30 is 0 and the last button
        // must lead back to the tab widget.
        QCOMPARE(naechster->objectName(), reihenfolge.at((i + 1) % reihenfolge.size()));
    }
    // With the keyboard on the first page: the quantity, the enabled buttons,
    // then the page tabs.
    QCOMPARE(QApplication::focusWidget(), f.edit("Lineed_menge"));
    QStringList tabFolge;
    // Each Tab goes to whatever has the focus at that moment, as a real key press would. After
    // four steps the keyboard is back in the quantity.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabFolge << QApplication::focusWidget()->objectName();
    }
    // "Zurück" is disabled and "Senden" hidden on the first page, so neither name may appear here.
    QCOMPARE(tabFolge, (QStringList{"But_weiter", "But_abbrechen", "qt_tabwidget_tabbar", "Lineed_menge"}));
}

void TestDlgKordoReklamationsAntrag::configShapesTheForm_data()
{
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QString>("nummerText");

    QTest::newRow("Germany") << "DEU" << "Beleg beilegen" << "KBA-Nummer:";
    QTest::newRow("Austria") << "AUT" << "" << "Natcode:";
    // The note consists of two blanks and counts as empty, so the group stays hidden. For this
    // country no name for the number is expected, just the colon.
    QTest::newRow("Switzerland") << "CHE" << "  " << ":";
    // A code the country registry does not know stands for the standard country.
    QTest::newRow("unknown code") << "XYZ" << "" << "KBA-Nummer:";
}

void TestDlgKordoReklamationsAntrag::configShapesTheForm()
{
    QFETCH(QString, land);
    QFETCH(QString, hinweis);
    QFETCH(QString, nummerText);

    // Overrides the configuration set by init(). It must come before the dialog is built, as that
    // is when the form is shaped by it.
    setzeKonfiguration(true, true, land, hinweis);
    DlgKordoReklamationsAntrag dlg(stueckZeile());
    // isVisible() is false for any child of a window that is not shown, so without this the checks
    // for a visible note could not succeed.
    dlg.show();
    Form f(&dlg);
    QCOMPARE(f.text("Lblf_fahrzeugcode"), nummerText);
    QCOMPARE(f.w("Group_hinweis")->isVisible(), !hinweis.trimmed().isEmpty());
    QCOMPARE(f.text("Lblv_hinweis"), hinweis.trimmed());
}

void TestDlgKordoReklamationsAntrag::pageButtons()
{
    DlgKordoReklamationsAntrag dlg(stueckZeile());
    dlg.show();
    Form f(&dlg);
    // Per page: back shown/enabled, next shown/enabled, send shown/enabled.
    const QStringList erwartet = {"zurueck 1 0 weiter 1 1 senden 0 0", "zurueck 1 1 weiter 1 1 senden 0 0",
                                  "zurueck 1 1 weiter 1 1 senden 0 0", "zurueck 1 1 weiter 0 0 senden 1 1"};
    // Describes the three buttons as name, visible and enabled, with the flags written as 1 or 0.
    // One text for all three lets a failure show the whole state of the page.
    const auto zustand = [&f]() {
        QStringList teile;
        for (const char *name : {"zurueck", "weiter", "senden"}) {
            // The pointer from qPrintable() is valid until the end of this statement, which is
            // long enough because the lookup is finished by then.
            QPushButton *b = f.button(qPrintable(QStringLiteral("But_") + QLatin1String(name)));
            teile << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(b->isVisible()).arg(b->isEnabled());
        }
        return teile.join(QLatin1Char(' '));
    };
    QCOMPARE(zustand(), erwartet.at(0));
    for (int seite = 1; seite < 4; ++seite) {
        f.klicke("But_weiter");
        QCOMPARE(f.tabs()->currentIndex(), seite);
        QCOMPARE(zustand(), erwartet.at(seite));
    }
    // The way back visits pages 2, 1 and 0 again, so the buttons are checked for pages entered
    // from either side.
    for (int seite = 2; seite >= 0; --seite) {
        f.klicke("But_zurueck");
        QCOMPARE(f.tabs()->currentIndex(), seite);
        QCOMPARE(zustand(), erwartet.at(seite));
    }
    // Choosing a page by its tab works the same.
    f.tabs()->setCurrentIndex(3);
    QCOMPARE(zustand(), erwartet.at(3));
}

void TestDlgKordoReklamationsAntrag::quantityField_data()
{
    QTest::addColumn<PelmoraPosition>("zeile");
    QTest::addColumn<QString>("anfang");
    QTest::addColumn<bool>("nurLesen");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<QString>("einheit");

    // With one piece open there is nothing to choose, so the field is read-only and the row types
    // nothing.
    QTest::newRow("one piece") << stueckZeile(QStringLiteral("1")) << "1" << true << "" << "1" << "Stück";
    // Kept as typed, for "Weiter" to refuse: dropping the comma made 15.
    QTest::newRow("pieces keep a decimal comma for the check")
        << stueckZeile(QStringLiteral("3")) << "3" << false << "1,5" << "1,5" << "Stück";
    // The field keeps the number only; the unit is named beside it.
    QTest::newRow("litres take decimals") << literZeile() << "2,5" << false << "1,5" << "1,5" << "Liter";
}

// Checks the opening state of the quantity for each kind of line and what the field keeps of a
// typed text. "Weiter" is not pressed here, so acceptance of that text is not part of this test.
void TestDlgKordoReklamationsAntrag::quantityField()
{
    QFETCH(PelmoraPosition, zeile);
    QFETCH(QString, anfang);
    QFETCH(bool, nurLesen);
    QFETCH(QString, getippt);
    QFETCH(QString, ergebnis);
    QFETCH(QString, einheit);

    DlgKordoReklamationsAntrag dlg(zeile);
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    QLineEdit *menge = f.edit("Lineed_menge");
    QCOMPARE(menge->text(), anfang);
    QCOMPARE(menge->isReadOnly(), nurLesen);
    QCOMPARE(f.text("Lblv_menge_einheit"), einheit);
    if (!nurLesen) {
        // Ready to be typed over.
        QCOMPARE(QApplication::focusWidget(), menge);
        QCOMPARE(menge->selectedText(), anfang);
        // The offered quantity is selected, so typing replaces it: "3" becomes "1,5" and not a
        // mixture of both.
        tippe(menge, getippt);
    }
    QCOMPARE(menge->text(), ergebnis);
}

void TestDlgKordoReklamationsAntrag::quantityTexts_data()
{
    // The rows come from the helper shared with other quantity fields. Their columns are the ones
    // fetched below: the typed text, pieces or litres, the message, and the quantity in
    // hundredths.
    MengenTexte::zeilen();
}

// Each text typed into the quantity after a quantity was taken: "Weiter"
// takes it as typed or refuses it with a message, and the field then holds
// the quantity taken before; the complaint goes out with the quantity the
// field holds.
void TestDlgKordoReklamationsAntrag::quantityTexts()
{
    QFETCH(QString, getippt);
    QFETCH(bool, stueck);
    QFETCH(QString, meldung);
    QFETCH(qint64, cent);

    DlgKordoReklamationsAntrag dlg(stueck ? stueckZeile(QStringLiteral("2000")) : literZeile());
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    QLineEdit *feld = f.edit("Lineed_menge");
    // A quantity other than the one the form opens with (2000 pieces or 2,5 litres). After a
    // refusal this shows that the last quantity taken comes back and not the opening one.
    const QString vorher = stueck ? QStringLiteral("3") : QStringLiteral("0,5");
    f.ersetze("Lineed_menge", vorher);
    f.klicke("But_weiter");
    // No message means the first quantity was taken, the starting point for the text under test.
    QVERIFY(m_boxen.isEmpty());
    f.klicke("But_zurueck");

    f.ersetze("Lineed_menge", getippt);
    f.klicke("But_weiter");
    if (meldung.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
    } else {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().text, meldung);
        QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Warnung));
        QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("tab_artikel"));
        QCOMPARE(QApplication::focusWidget(), feld);
        QCOMPARE(feld->selectedText(), vorher);
        // Cleared so that the check after sending sees just the boxes raised from here on.
        m_boxen.clear();
    }
    // Works from both outcomes: an accepted text has already led to page 1, a refused one has left
    // the form on page 0.
    f.zurLetztenSeite();
    f.klicke("But_senden");
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    // Reads the XML that arrived back into a complaint object, so the comparison is of the value
    // and not of how it was written.
    PelmoraReklamation gesendet;
    QVERIFY(gesendet.fromXml(m_server.letzterEmpfang().inhalt.documentElement(), 0,
                             PelmoraContent::getProtokollVersion()));
    // toCent() counts hundredths of a unit. After a refusal the complaint carries the earlier
    // quantity: 3 pieces are 300, 0,5 litres are 50.
    QCOMPARE(gesendet.getMenge().toCent(), meldung.isEmpty() ? cent : (stueck ? qint64(300) : qint64(50)));
}

// The clerk's first text is no quantity (numbers run together from a
// scanner): refused as in every quantity field, and the field shows again
// the open quantity it was opened with, selected, so that what is typed next
// replaces it; nothing goes to the server.
void TestDlgKordoReklamationsAntrag::refusedTextBringsBackTheOpenQuantity()
{
    DlgKordoReklamationsAntrag dlg(stueckZeile(QStringLiteral("4")));
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    QLineEdit *feld = f.edit("Lineed_menge");
    QCOMPARE(feld->selectedText(), QStringLiteral("4"));
    tippe(feld, QStringLiteral("98SD-323"));
    // The field accepts letters while typing; the refusal comes from "Weiter". Were the letters
    // dropped here, the digits left over could pass as a quantity.
    QCOMPARE(feld->text(), QStringLiteral("98SD-323"));
    f.klicke("But_weiter");
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, MengenTexte::keineMenge(QStringLiteral("98SD-323")));
    QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Warnung);
    QCOMPARE(feld->text(), QStringLiteral("4"));
    WidgetEingabe::bild(&dlg, QStringLiteral("reklamationsantrag_menge_verworfen"));
    QCOMPARE(QApplication::focusWidget(), feld);
    QCOMPARE(feld->selectedText(), QStringLiteral("4"));
    QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("tab_artikel"));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    WidgetEingabe::bildVonBox(m_boxen.first(), QStringLiteral("reklamationsantrag_keine_menge"));
}

void TestDlgKordoReklamationsAntrag::opensWithTheKeyboardInTheQuantity_data()
{
    QTest::addColumn<QString>("offen");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<QString>("meldung");

    // Typing "1" replaces the selected "2" and raises no message; whether the quantity is taken is
    // left to "Weiter".
    QTest::newRow("two open") << "2" << "1" << "";
    // The quantity cannot change; a figure typed there says what is open.
    QTest::newRow("one open") << "1" << "1" << "Es können nur maximal 1 Stück reklamiert werden.";
}

// The window opens with the keyboard in its first field, the quantity, what
// is typed at once lands there, and a figure it cannot take is refused with
// a word.
void TestDlgKordoReklamationsAntrag::opensWithTheKeyboardInTheQuantity()
{
    QFETCH(QString, offen);
    QFETCH(QString, ergebnis);
    QFETCH(QString, meldung);
    DlgKordoReklamationsAntrag dlg(stueckZeile(offen));
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    QLineEdit *menge = f.edit("Lineed_menge");
    QCOMPARE(QApplication::focusWidget(), menge);
    // The key is sent to the focus widget and not to the field directly, so the test fails if the
    // keyboard starts anywhere else.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QCOMPARE(menge->text(), ergebnis);
    if (meldung.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
        return;
    }
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Warnung));
    QCOMPARE(m_boxen.first().text, meldung);
    // The message must not cost the user the place in the form: the quantity still has the
    // keyboard afterwards.
    QCOMPARE(QApplication::focusWidget(), menge);
}

// Keyboard only, page by page with "Weiter" (Tab to it, space): each page
// hands the keyboard to its first field; on the last page the remark takes
// the text typed, spaces too, and nothing is sent before "Senden".
void TestDlgKordoReklamationsAntrag::weiterHandsTheKeyboardToThePage()
{
    DlgKordoReklamationsAntrag dlg(stueckZeile());
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    QPushButton *weiter = f.button("But_weiter");
    const auto zuWeiter = [weiter]() {
        // Sixty steps are a bound, so an unreachable button ends in a failed comparison instead of
        // an endless loop.
        for (int i = 0; i < 60 && QApplication::focusWidget() != weiter; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), weiter);
        // Space presses the focused button. Enter would not do, since formOfANewRequest() requires
        // that no button is a default or auto-default one.
        QTest::keyClick(weiter, Qt::Key_Space);
    };
    const QStringList erste{QStringLiteral("Check_fahrzeug"), QStringLiteral("Lineed_reklamationsgrund"),
                            QStringLiteral("PlainTextEdit_bemerkung")};
    for (int seite = 1; seite <= 3; ++seite) {
        zuWeiter();
        // A failed QCOMPARE inside the lambda returns from the lambda alone. Without this check
        // the loop would continue from the wrong widget.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.tabs()->currentIndex(), seite);
        QVERIFY(QApplication::focusWidget());
        // The list starts with page 1, because the form opens on page 0: seite = 1 reads entry 0,
        // the vehicle check box.
        QCOMPARE(QApplication::focusWidget()->objectName(), erste.at(seite - 1));
        if (seite == 2)
            tippe(QApplication::focusWidget(), QStringLiteral("Belag quietscht"));
    }
    tippe(QApplication::focusWidget(), QStringLiteral("Bitte rasch prüfen"));
    // The blanks must be in the remark: had a button kept the keyboard, each of them would have
    // pressed it.
    QCOMPARE(f.w<QPlainTextEdit>("PlainTextEdit_bemerkung")->toPlainText(), QStringLiteral("Bitte rasch prüfen"));
    QCOMPARE(f.edit("Lineed_reklamationsgrund")->text(), QStringLiteral("Belag quietscht"));
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QVERIFY(dlg.isVisible());
}

void TestDlgKordoReklamationsAntrag::enterInTheQuantityGoesOn_data()
{
    QTest::addColumn<QString>("offen");
    QTest::addColumn<QString>("getippt"); // empty: the quantity offered stays
    // Stored as int, which test columns take without registration, and turned back into a Qt::Key
    // where it is used.
    QTest::addColumn<int>("taste");
    // The quantity the line keeps, and the refusal said (none: goes on).
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("typed, Return") << "4" << "2" << int(Qt::Key_Return) << "2" << "";
    QTest::newRow("offered, Enter of the keypad") << "4" << "" << int(Qt::Key_Enter) << "4" << "";
    QTest::newRow("one open, read-only") << "1" << "" << int(Qt::Key_Return) << "1" << "";
    // Five of four open pieces: the message names the limit and the field shows the open 4 again.
    QTest::newRow("more than open") << "4" << "5" << int(Qt::Key_Return) << "4"
                                    << "Es können nur maximal 4 Stück reklamiert werden.";
    QTest::newRow("no quantity") << "4" << "98SD-323" << int(Qt::Key_Return) << "4"
                                 << MengenTexte::keineMenge(QStringLiteral("98SD-323"));
}

// Enter in the quantity, the first page's one field, goes on as "Weiter"
// does: to the vehicle page with the keyboard in its first field, or, for a
// quantity "Weiter" refuses, the clerk reads why and stays in the quantity.
void TestDlgKordoReklamationsAntrag::enterInTheQuantityGoesOn()
{
    QFETCH(QString, offen);
    QFETCH(QString, getippt);
    QFETCH(int, taste);
    QFETCH(QString, menge);
    QFETCH(QString, meldung);
    DlgKordoReklamationsAntrag dlg(stueckZeile(offen));
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    QLineEdit *feld = f.edit("Lineed_menge");
    QCOMPARE(QApplication::focusWidget(), feld);
    if (!getippt.isEmpty())
        tippe(feld, getippt);
    // Sent to the focus widget, which is the quantity field even when it is read-only, as in the
    // row with one open piece.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste));
    QCOMPARE(feld->text(), menge);
    if (meldung.isEmpty()) {
        QCOMPARE(m_boxen.size(), 0);
        QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("tab_fahrzeug"));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Check_fahrzeug"));
    } else {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().text, meldung);
        QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("tab_artikel"));
        QCOMPARE(QApplication::focusWidget(), feld);
    }
    // Enter may turn the page but must not send the complaint.
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QVERIFY(dlg.isVisible());
}

void TestDlgKordoReklamationsAntrag::datesEndToday()
{
    // Without a delivery date the part counts as fitted today.
    DlgKordoReklamationsAntrag dlg(stueckZeile(QStringLiteral("2"), QString()));
    Form f(&dlg);
    // The text the form shows in place of a missing delivery date.
    QCOMPARE(f.text("Lblv_liefderdatum"), QStringLiteral("00.00.0000"));
    for (const char *name : {"DateEdit_einbaudatum", "DateEdit_ausbaudatum"}) {
        QDateEdit *datum = f.datum(name);
        QCOMPARE(datum->date(), kHeute);
        QCOMPARE(datum->maximumDate(), kHeute);
        QVERIFY(datum->calendarPopup());
        // A date set from code is held at the maximum, so tomorrow becomes today. Typed text
        // behaves differently: typedDates() expects a future date to stay in the field until
        // "Weiter" refuses it.
        datum->setDate(kHeute.addDays(1));
        QCOMPARE(datum->date(), kHeute);
    }
}

// Each row gives the entries of a whole form and what must come of them. An art of -1 means the
// complaint is sent; otherwise the row names the message and the page it has to appear on.
void TestDlgKordoReklamationsAntrag::checks_data()
{
    QTest::addColumn<PelmoraPosition>("zeile");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QDate>("einbau");
    QTest::addColumn<QDate>("ausbau");
    QTest::addColumn<QString>("einbauKm");
    QTest::addColumn<QString>("ausbauKm");
    QTest::addColumn<int>("art"); // -1: no box
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("seite");

    // a lies before b, so the pair a, b is a sensible order of fitting and removal and b, a is the
    // mistake.
    const QDate a(2026, 1, 22);
    const QDate b(2026, 2, 8);
    // A refused quantity is told as in every quantity field.
    const int mengenFehler = int(TzMeldung::BoxArt::Warnung);
    const int warnung = int(TzMeldung::BoxArt::Warnung);
    // The gap takes the open quantity with its unit, for instance "2,5 Liter".
    const QString maximal = QStringLiteral("Es können nur maximal %1 reklamiert werden.");
    const QString positiv = QStringLiteral("Es können nur positive Mengen reklamiert werden.");
    const QString datum = QStringLiteral("Das Einbaudatum kann nicht später als das Ausbaudatum sein.");
    const QString km = QStringLiteral(
        "Der Kilometerstand zum Zeitpunkt des Einbaus kann nicht höher sein als zum Ausbauzeitpunkt.");

    QTest::newRow("all open pieces") << stueckZeile() << "2" << a << b << "100" << "200" << -1 << "" << "";
    QTest::newRow("more pieces than open")
        << stueckZeile() << "3" << a << b << "" << "" << mengenFehler << maximal.arg("2 Stück") << "tab_artikel";
    // The limit is inclusive: exactly the open 2,5 litres may be claimed, while the next row is
    // refused for one hundredth more.
    QTest::newRow("all open litres") << literZeile() << "2,5" << a << b << "" << "" << -1 << "" << "";
    QTest::newRow("one centilitre more")
        << literZeile() << "2,51" << a << b << "" << "" << mengenFehler << maximal.arg("2,5 Liter") << "tab_artikel";
    QTest::newRow("one open piece, singular")
        << stueckZeile(QStringLiteral("1")) << "2" << a << b << "" << "" << mengenFehler << maximal.arg("1 Stück")
        << "tab_artikel";
    QTest::newRow("empty quantity") << stueckZeile() << "" << a << b << "" << "" << mengenFehler << positiv << "tab_artikel";
    QTest::newRow("zero") << stueckZeile() << "0" << a << b << "" << "" << mengenFehler << positiv << "tab_artikel";
    // A text that is no quantity is refused as such.
    const QString keineMenge = QStringLiteral("\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens "
                                              "einem Dezimaltrennzeichen (,), auf Wunsch gefolgt von einer Einheit.");
    QTest::newRow("unreadable") << stueckZeile() << "abc" << a << b << "" << "" << mengenFehler << keineMenge.arg("abc")
                                << "tab_artikel";
    // Read leniently this would be 12 litres.
    QTest::newRow("second decimal comma") << literZeile() << "1,2," << a << b << "" << "" << mengenFehler
                                          << keineMenge.arg("1,2,") << "tab_artikel";
    QTest::newRow("removed before fitted")
        << stueckZeile() << "1" << b << a << "" << "" << warnung << datum << "tab_reklamation";
    // Equal dates and equal mileage are allowed; only a removal before the fitting, or at a lower
    // mileage, is refused.
    QTest::newRow("same day, same mileage") << stueckZeile() << "1" << a << a << "100" << "100" << -1 << "" << "";
    QTest::newRow("mileage went down")
        << stueckZeile() << "1" << a << b << "100" << "99" << warnung << km << "tab_reklamation";
    // An empty removal mileage is compared as less than the 100 at fitting, so it is told as the
    // same mistake.
    QTest::newRow("removal mileage empty")
        << stueckZeile() << "1" << a << b << "100" << "" << warnung << km << "tab_reklamation";
    // Read as the field's locale writes them: 120.500 is above 121.
    QTest::newRow("grouped mileage")
        << stueckZeile() << "1" << a << b << "120.500" << "121" << warnung << km << "tab_reklamation";
    // Quantity, dates and mileage are all wrong here. The first page is left first, so just the
    // quantity may be reported.
    QTest::newRow("quantity checked before dates")
        << stueckZeile() << "0" << b << a << "100" << "99" << mengenFehler << positiv << "tab_artikel";
}

void TestDlgKordoReklamationsAntrag::checks()
{
    QFETCH(PelmoraPosition, zeile);
    QFETCH(QString, menge);
    QFETCH(QDate, einbau);
    QFETCH(QDate, ausbau);
    QFETCH(QString, einbauKm);
    QFETCH(QString, ausbauKm);
    QFETCH(int, art);
    QFETCH(QString, meldung);
    QFETCH(QString, seite);

    DlgKordoReklamationsAntrag dlg(zeile);
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    // Remembered before the field is overwritten, because a refusal must bring this text back.
    const QString anfangsMenge = f.edit("Lineed_menge")->text();
    // The validator keeps some of these texts from being typed; the check
    // must hold for any text all the same.
    f.edit("Lineed_menge")->setText(menge);
    f.datum("DateEdit_einbaudatum")->setDate(einbau);
    f.datum("DateEdit_ausbaudatum")->setDate(ausbau);
    // The mileage fields lie on a page not open yet. ersetze() sends the keys to the field itself
    // and does not depend on what has the focus.
    f.ersetze("Lineed_einbau_kmstand", einbauKm);
    f.ersetze("Lineed_ausbau_kmstand", ausbauKm);
    // "Weiter" checks the page it leaves: a mistake is told on its page,
    // before the last one is reached.
    for (int i = f.tabs()->currentIndex(); i < 3 && m_boxen.isEmpty(); ++i)
        f.klicke("But_weiter");
    // True when no page raised a message, which is the condition for pressing "Senden". A row that
    // expects a refusal must not get that far.
    const bool bisSenden = m_boxen.isEmpty();
    if (bisSenden)
        f.klicke("But_senden");

    if (art < 0) {
        QVERIFY(m_boxen.isEmpty());
        QCOMPARE(m_server.anzahlEmpfangen(), 1);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        return;
    }
    QVERIFY(!bisSenden);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(int(m_boxen.first().art), art);
    QCOMPARE(m_boxen.first().text, meldung);
    // The message asks nothing, so it has no button texts of its own. The texts are joined because
    // the list may also consist of empty entries.
    QVERIFY(m_boxen.first().buttons.join(QString()).isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QVERIFY(dlg.isVisible());
    QCOMPARE(f.tabs()->currentWidget()->objectName(), seite);
    // A refused quantity brings back the open quantity the field was opened
    // with.
    if (seite == QLatin1String("tab_artikel")) {
        // With the keyboard in the field and the quantity selected, the next typing replaces it.
        // This holds for the quantity page; the other refusals are checked by page and message.
        QCOMPARE(QApplication::focusWidget(), f.edit("Lineed_menge"));
        QCOMPARE(f.edit("Lineed_menge")->selectedText(), anfangsMenge);
    }
}

// Rows for three ways of entering the date field, since each leaves the cursor or selection in a
// different place. An invalid date in the last column means that nothing may be sent.
void TestDlgKordoReklamationsAntrag::typedDates_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("meldung"); // empty: sent
    QTest::addColumn<QDate>("gesendet");

    // Today is 05.03.2026, the fitting date the delivery date 03.02.2026.
    for (const char *weg : {"Tab", "Shift+Tab", "click"}) {
        const QByteArray name(weg);
        // Today is the 5th, so the day 20 would lie in the future as long as the month still reads
        // 03. The text must be judged as a whole, after the month 02 has been typed.
        QTest::newRow((name + ", removal, day after today's").constData())
            << weg << "DateEdit_ausbaudatum" << "20.02.2026" << "" << QDate(2026, 2, 20);
        // Day and month without leading zero are understood as well: "4.2." is the fourth of
        // February.
        QTest::newRow((name + ", fitting, short day and month").constData())
            << weg << "DateEdit_einbaudatum" << "4.2.2026" << "" << QDate(2026, 2, 4);
        QTest::newRow((name + ", removal in the future").constData())
            << weg << "DateEdit_ausbaudatum" << "20.03.2026"
            << "Das Ausbaudatum 20.03.2026 liegt in der Zukunft. Bitte prüfen Sie das Datum." << QDate();
        // Refused by the field, which keeps today's date; the complaint goes
        // out with it.
        QTest::newRow((name + ", removal on a day that does not exist").constData())
            << weg << "DateEdit_ausbaudatum" << "30.02.2026"
            << "Das Datum 30.02.2026 gibt es nicht. Das Feld behält das Datum 05.03.2026." << QDate(2026, 3, 5);
    }
    // The same trap for the fitting date: day 10 is later than today's 5 until the month is
    // replaced.
    QTest::newRow("fitting, day after today's")
        << "Tab" << "DateEdit_einbaudatum" << "10.02.2026" << "" << QDate(2026, 2, 10);
    // One day past today is already refused, and the message names the fitting date where the
    // other rows name the removal date.
    QTest::newRow("fitting in the future")
        << "Tab" << "DateEdit_einbaudatum" << "06.03.2026"
        << "Das Einbaudatum 06.03.2026 liegt in der Zukunft. Bitte prüfen Sie das Datum." << QDate();
    QTest::newRow("removal next year")
        << "Tab" << "DateEdit_ausbaudatum" << "01.01.2027"
        << "Das Ausbaudatum 01.01.2027 liegt in der Zukunft. Bitte prüfen Sie das Datum." << QDate();
}

// A date typed into a field whose latest date is today is read as written,
// whichever way the user came into the field; one in the future is refused
// on "Weiter" with a sentence naming it, one that does not exist by the field.
void TestDlgKordoReklamationsAntrag::typedDates()
{
    QFETCH(QString, weg);
    QFETCH(QString, feld);
    QFETCH(QString, getippt);
    QFETCH(QString, meldung);
    QFETCH(QDate, gesendet);

    DlgKordoReklamationsAntrag dlg(stueckZeile());
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    f.klicke("But_weiter");
    f.klicke("But_weiter");
    QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("tab_reklamation"));
    QDateEdit *datum = f.datum(qPrintable(feld));
    // The field before it and the one after it along Tab.
    QWidget *davor = feld == QLatin1String("DateEdit_einbaudatum") ? static_cast<QWidget *>(f.w("FehlerTyp"))
                                                                    : f.edit("Lineed_einbau_kmstand");
    QWidget *danach = feld == QLatin1String("DateEdit_einbaudatum") ? f.edit("Lineed_einbau_kmstand")
                                                                     : f.edit("Lineed_ausbau_kmstand");
    // Coming by Tab, by Shift+Tab and by mouse must all lead to the same result, although the
    // field is entered differently.
    if (weg == QLatin1String("Tab")) {
        davor->setFocus();
        QTest::keyClick(davor, Qt::Key_Tab);
    } else if (weg == QLatin1String("Shift+Tab")) {
        danach->setFocus();
        QTest::keyClick(danach, Qt::Key_Tab, Qt::ShiftModifier);
    } else {
        auto *text = datum->findChild<QLineEdit *>();
        // The width of the first four characters, "05.0" for today's date, puts the click inside
        // the month. The date typed next still has to be read from its first digit.
        const int x = text->fontMetrics().horizontalAdvance(text->text().left(4));
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    }
    // The focus belongs to the date field and not to the line edit inside it, which was the target
    // of the click.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(datum));
    QTest::keyClicks(datum, getippt);
    f.klicke("But_weiter");

    // A valid expected date means the form goes on, even where a message was raised: a day that
    // does not exist is told, the old date stays, and the page is still left.
    if (gesendet.isValid()) {
        QCOMPARE(m_boxen.size(), meldung.isEmpty() ? 0 : 1);
        if (!meldung.isEmpty())
            QCOMPARE(m_boxen.first().text, meldung);
        QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("tab_bemerkungen"));
        f.klicke("But_senden");
        QCOMPARE(m_server.anzahlEmpfangen(), 1);
        PelmoraReklamation gesendeteReklamation;
        QVERIFY(gesendeteReklamation.fromXml(m_server.letzterEmpfang().inhalt.documentElement(), 0,
                                             PelmoraContent::getProtokollVersion()));
        // Compares the one date the row typed; the other keeps its preset.
        QCOMPARE(feld == QLatin1String("DateEdit_einbaudatum") ? gesendeteReklamation.getEinbaudatum()
                                                                : gesendeteReklamation.getAusbaudatum(),
                 gesendet);
        return;
    }
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Warnung));
    QCOMPARE(m_boxen.first().text, meldung);
    QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("tab_reklamation"));
    // A future date stays in the field as typed, so that the user can correct it. A day that does
    // not exist is replaced by the previous date instead.
    QCOMPARE(datum->text(), getippt);
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

// Fills in every page in the careless way a user types, sends the complaint, and reads back what
// arrived. It shows which entries are normalised on the way and that the server's answer ends up
// in the dialog.
void TestDlgKordoReklamationsAntrag::sentComplaintReadBackByTheServer()
{
    DlgKordoReklamationsAntrag dlg(stueckZeile(QStringLiteral("3")));
    // Connected before the dialog is used, so that no state report is lost to the comparison at
    // the end.
    QSignalSpy zustaendeSpy(&dlg, &DlgKordoReklamationsAntrag::stateChanged);
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);

    f.ersetze("Lineed_menge", QStringLiteral("2"));
    f.fahrzeugEinschalten();
    QVERIFY(f.w("Wid_fahrzeug")->isEnabled());
    // The combo is editable, so free text is typed into its line edit and not chosen from the
    // list.
    QLineEdit *hersteller = f.combo("Combo_fahrzeug_hersteller")->lineEdit();
    hersteller->setFocus();
    tippe(hersteller, QStringLiteral("volkswagen"));
    // Expected on arrival as "Golf variant": the first letter raised and the double blank reduced
    // to one.
    f.ersetze("Lineed_fahrzeug_modell", QStringLiteral("golf  variant"));
    QLineEdit *typ = f.combo("Combo_fahrzeug_typ")->lineEdit();
    typ->setFocus();
    tippe(typ, QStringLiteral("kombi"));
    f.ersetze("Lineed_fahrzeugcode", QStringLiteral("0603abc"));
    // The blanks have to disappear and the letters become capitals before the number is sent.
    f.ersetze("Lineed_fahrzeug_fin", QStringLiteral("wvw zzz 1kzaw000001"));
    // "b-ab123" must arrive as "B-AB 123": capitals, and a blank between letters and digits.
    f.ersetze("Lineed_fahrzeug_kennzeichen", QStringLiteral("b-ab123"));
    f.klickeCheck("Check_erstzulassung");
    // The date can be edited only after its check box was ticked; formOfANewRequest() sees it
    // disabled at the start.
    QVERIFY(f.w("DateEdit_erstzulassung")->isEnabled());
    f.datum("DateEdit_erstzulassung")->setDate(QDate(2015, 6, 1));
    f.waehle("Combo_fahrzeug_motor", Fahrzeug::Dieselmotor);
    f.ersetze("Lineed_fahrzeug_motornummer", QStringLiteral("m 77"));
    f.ersetze("Lineed_fahrzeug_motorcode", QStringLiteral("cbab"));
    f.ersetze("Lineed_fahrzeug_leistung", QStringLiteral("103"));
    f.ersetze("Lineed_fahrzeug_hubraum", QStringLiteral("1968"));
    f.waehle("Combo_fahrzeug_getriebe", Fahrzeug::Schaltung);

    f.klicke("But_weiter");
    f.ersetze("Lineed_reklamationsgrund", QStringLiteral("  quietscht   beim Bremsen "));
    f.ersetze("Lineed_internevorgangsnummer", QStringLiteral("WS 2026/17"));
    auto *fehlerTyp = f.w<WidReklamationsFehlerTyp>("FehlerTyp");
    QComboBox *fehlerCombo = fehlerTyp->findChild<QComboBox *>(QStringLiteral("Combo_fehlertyp"));
    fehlerCombo->setFocus();
    // End jumps to the last entry, the one with a text of its own. It is expected to arrive as
    // fault type 0 together with that text.
    QTest::keyClick(fehlerCombo, Qt::Key_End);
    QLineEdit *fehlerText = fehlerTyp->findChild<QLineEdit *>(QStringLiteral("Lineed_fehler_sonstiges"));
    fehlerText->setFocus();
    tippe(fehlerText, QStringLiteral("bei  Nässe"));
    f.datum("DateEdit_einbaudatum")->setDate(QDate(2026, 1, 22));
    f.datum("DateEdit_ausbaudatum")->setDate(QDate(2026, 2, 8));
    f.ersetze("Lineed_einbau_kmstand", QStringLiteral("120500"));
    f.ersetze("Lineed_ausbau_kmstand", QStringLiteral("121300"));
    // One decimal is enough: 45,5 is read as 4550 cents and written to the XML as "45,50".
    f.ersetze("Lineed_einbaukosten", QStringLiteral("45,5"));
    f.klicke("But_weiter");
    QPlainTextEdit *bemerkung = f.w<QPlainTextEdit>("PlainTextEdit_bemerkung");
    bemerkung->setFocus();
    // The blanks in front and the line break at the end must be gone when the server reads the
    // remark.
    tippe(bemerkung, QStringLiteral("  Bitte rasch prüfen\n"));
    f.klicke("But_senden");

    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    // The server's own list of errors is joined into the failure message, so a malformed request
    // is explained at once.
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
    QCOMPARE(empfang.requestKey, QStringLiteral("reklamation"));
    QCOMPARE(empfang.attribut(QStringLiteral("client")), QStringLiteral("kordo"));
    QCOMPARE(empfang.attribut(QStringLiteral("username")), QStringLiteral("4711"));

    // The complaint as the server reads it.
    const QDomElement inhalt = empfang.inhalt.documentElement();
    // A new complaint goes out without a number; the server assigns it in its answer.
    QVERIFY(!inhalt.hasAttribute(QStringLiteral("reklamationsid")));
    PelmoraReklamation gesendet;
    QVERIFY(gesendet.fromXml(inhalt, 0, PelmoraContent::getProtokollVersion()));
    QCOMPARE(gesendet.getPositionsId(), 3001);
    QCOMPARE(gesendet.getMenge().toCent(), qint64(200));
    QVERIFY(gesendet.hatFahrzeug());
    const Fahrzeug fahrzeug = gesendet.getFahrzeug();
    QCOMPARE(fahrzeug.getHersteller(), QStringLiteral("Volkswagen"));
    QCOMPARE(fahrzeug.getModell(), QStringLiteral("Golf variant"));
    QCOMPARE(fahrzeug.getTyp(), QStringLiteral("Kombi"));
    // Both sides go through the same formatting, so the comparison does not depend on how the code
    // is written out.
    QCOMPARE(Fahrzeug::formatNummer(fahrzeug.getFahrzeugCode(), false),
             Fahrzeug::formatNummer(QStringLiteral("0603ABC"), false));
    QCOMPARE(fahrzeug.getFin(), QStringLiteral("WVWZZZ1KZAW000001"));
    QCOMPARE(fahrzeug.getKennzeichen(), QStringLiteral("B-AB 123"));
    QCOMPARE(fahrzeug.getErstzulassung(), QDate(2015, 6, 1));
    QCOMPARE(fahrzeug.getMotorArt(), int(Fahrzeug::Dieselmotor));
    QCOMPARE(fahrzeug.getGetriebeArt(), int(Fahrzeug::Schaltung));
    QCOMPARE(fahrzeug.getMotornummer(), QStringLiteral("M 77"));
    QCOMPARE(fahrzeug.getMotorcode(), QStringLiteral("CBAB"));
    QCOMPARE(fahrzeug.getLeistung(), 103);
    QCOMPARE(fahrzeug.getHubraum(), 1968);
    QCOMPARE(gesendet.getGrund(), QStringLiteral("quietscht beim Bremsen"));
    QCOMPARE(gesendet.getVorgangsnummer(), QStringLiteral("WS 2026/17"));
    QCOMPARE(gesendet.getFehlertyp(), 0);
    QCOMPARE(gesendet.getFehlerText(), QStringLiteral("bei Nässe"));
    QCOMPARE(gesendet.getEinbaudatum(), QDate(2026, 1, 22));
    QCOMPARE(gesendet.getAusbaudatum(), QDate(2026, 2, 8));
    QCOMPARE(gesendet.getEinbaukm(), 120500);
    QCOMPARE(gesendet.getAusbaukm(), 121300);
    QCOMPARE(gesendet.getEinbaukosten().toCent(), qint64(4550));
    QCOMPARE(inhalt.attribute(QStringLiteral("einbaukosten")), QStringLiteral("45,50"));
    QCOMPARE(gesendet.getBemerkung(), QStringLiteral("Bitte rasch prüfen"));

    // The server's answer is kept; the dialog ended accepted.
    QCOMPARE(dlg.getReklamation().getReklamationsId(), 88);
    // The number comes from the answer set in init() and was not sent, so the dialog must have
    // taken over the server's reply.
    QCOMPARE(dlg.getReklamation().getBelegnummer(), QStringLiteral("RE 2026-0900"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    // Exactly two reports, waiting and then the end, with no error state in between.
    QCOMPARE(zustaende(zustaendeSpy), (Zustaende{{0, kWarten}, {0, kEnde}}));
}

// Enters vehicle data and then switches the vehicle off again. The data may stay in the fields but
// must not reach the server.
void TestDlgKordoReklamationsAntrag::vehicleUncheckedSendsNoVehicle()
{
    DlgKordoReklamationsAntrag dlg(stueckZeile());
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    f.fahrzeugEinschalten();
    f.ersetze("Lineed_fahrzeug_modell", QStringLiteral("Golf"));
    f.ersetze("Lineed_fahrzeug_leistung", QStringLiteral("103"));
    // The second click on the same box takes back the one in fahrzeugEinschalten().
    f.klickeCheck("Check_fahrzeug");
    QVERIFY(!f.w("Wid_fahrzeug")->isEnabled());
    f.zurLetztenSeite();
    f.klicke("But_senden");

    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const QDomElement inhalt = m_server.letzterEmpfang().inhalt.documentElement();
    QCOMPARE(inhalt.tagName(), QStringLiteral("reklamation"));
    // The element has to be missing altogether; an empty one would still announce a vehicle.
    QVERIFY(inhalt.firstChildElement(QStringLiteral("fahrzeug")).isNull());
    // The fitting costs left empty go out as zero.
    QCOMPARE(inhalt.attribute(QStringLiteral("einbaukosten")), QStringLiteral("0,00"));
    QCOMPARE(inhalt.attribute(QStringLiteral("menge")), QStringLiteral("2"));
}

void TestDlgKordoReklamationsAntrag::electricEngine()
{
    DlgKordoReklamationsAntrag dlg(stueckZeile());
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    f.fahrzeugEinschalten();
    // Filled before the engine is chosen, so that the clearing of the field can be seen.
    f.ersetze("Lineed_fahrzeug_hubraum", QStringLiteral("1998"));
    // Fields together with their labels and unit, since they are greyed out and released as one
    // group.
    QList<QWidget *> gesperrt = {f.w("Lineed_fahrzeug_hubraum"), f.w("Lblf_fahrzeug_hubraum"),
                                 f.w("Lblf_fahrzeug_hubraum_einheit"), f.w("Combo_fahrzeug_getriebe"),
                                 f.w("Lblf_fahrzeug_getriebe")};

    f.waehle("Combo_fahrzeug_motor", Fahrzeug::Elektromotor);
    QCOMPARE(f.edit("Lineed_fahrzeug_hubraum")->text(), QString());
    for (QWidget *w : gesperrt)
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // The gearbox is not just locked but set to automatic, in the text as well as in the data
    // behind it.
    QCOMPARE(f.combo("Combo_fahrzeug_getriebe")->currentText(), QStringLiteral("Automatik"));
    QCOMPARE(f.combo("Combo_fahrzeug_getriebe")->currentData().toInt(), int(Fahrzeug::Automatik));

    f.waehle("Combo_fahrzeug_motor", Fahrzeug::HybridOttoElektro);
    for (QWidget *w : gesperrt)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    // Going back to an engine with displacement releases the fields but does not bring back the
    // old 1998; the gearbox also stays on automatic.
    QCOMPARE(f.edit("Lineed_fahrzeug_hubraum")->text(), QString());
    QCOMPARE(f.combo("Combo_fahrzeug_getriebe")->currentText(), QStringLiteral("Automatik"));
}

void TestDlgKordoReklamationsAntrag::serverOutcome_data()
{
    QTest::addColumn<TestPelmoraServer::Antwort>("antwort");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<int>("reklamationsId");
    QTest::addColumn<QStringList>("fehlerBox"); // what the one box says, in this order
    QTest::addColumn<int>("letzterZustand");    // the last state passed on
    // A line of its own per case: a send without answer is remembered for it.
    QTest::addColumn<int>("positionsId");
    // Whether the complaint was filed stays unknown: the next send looks.
    QTest::addColumn<bool>("unbekannt");

    // The one row that ends the dialog with 1 and keeps the number 88 from the answer.
    QTest::newRow("recorded") << TestPelmoraServer::Antwort::mitInhalt(QStringLiteral(
                                     "<reklamation reklamationsid=\"88\" positionsid=\"3101\" menge=\"2\"/>"))
                              << 1 << 88 << QStringList() << int(PelmoraClientConnector::Info) << 3101
                              << false;
    // A refusal is a definite result: the complaint was not recorded, so nothing about it stays
    // unknown and the box is an error, not a warning.
    QTest::newRow("server refuses")
        << TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Position bereits reklamiert")) << 0 << 0
        << QStringList{"Position bereits reklamiert", "Die Reklamation wurde nicht erfasst. Ihre Angaben bleiben "
                                                      "erhalten."}
        << int(PelmoraClientConnector::ServerFehler) << 3102 << false;
    // The dialog tells the time-out itself; the caller hears no connection
    // error that would ask about a new log-in as well.
    QTest::newRow("no answer") << TestPelmoraServer::Antwort::stille() << 0 << 0
                               << QStringList{"Pelmora-Server", "Ob die Reklamation eingegangen ist, ist unbekannt – "
                                                                "bitte die Liste aktualisieren.",
                                              "Ihre Angaben bleiben erhalten."}
                               << int(PelmoraClientConnector::Info) << 3103 << true;
    // An answer that names no complaint says nothing of what was filed: the
    // next send looks first.
    QTest::newRow("answer without complaint")
        << TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<reklamation/>")) << 0 << 0
        << QStringList{"hat geantwortet, ohne zu nennen, was er erfasst hat.",
                       "Ob die Reklamation eingegangen ist, ist unbekannt – bitte die Liste aktualisieren.",
                       "Ihre Angaben bleiben erhalten."}
        << int(PelmoraClientConnector::Info) << 3104 << true;
}

// Only a recorded complaint ends the dialog; after any failure it stays open
// with everything entered and says what failed in one box.
void TestDlgKordoReklamationsAntrag::serverOutcome()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(int, ergebnis);
    QFETCH(int, reklamationsId);
    QFETCH(QStringList, fehlerBox);
    QFETCH(int, letzterZustand);
    QFETCH(int, positionsId);
    QFETCH(bool, unbekannt);

    // Waiting in vain need not take the full two minutes.
    if (antwort.stumm)
        KordoSettings::instance()->setServerTimeOut(300);
    // Replaces the answer from init() for this row.
    m_server.setAntwort(RequestReklamation, antwort);
    DlgKordoReklamationsAntrag dlg(stueckZeile(QStringLiteral("2"), QStringLiteral("2026-02-03"), positionsId));
    QSignalSpy zustaendeSpy(&dlg, &DlgKordoReklamationsAntrag::stateChanged);
    // Both are filled by the timer function while exec() is blocking, and are compared after it
    // has returned.
    bool offen = false;
    QString grund;
    // Queued before exec(), because the clicks need the running dialog. The references stay valid,
    // as exec() returns before they go out of scope.
    QTimer::singleShot(0, &dlg, [&]() {
        Form f(&dlg);
        f.klicke("But_weiter");
        f.klicke("But_weiter");
        f.ersetze("Lineed_reklamationsgrund", QStringLiteral("quietscht"));
        f.zurLetztenSeite();
        f.klicke("But_senden");
        // The click on "Senden" returns after the answer or the time-out was handled, so the
        // dialog has already decided whether to stay. If it did, done() ends exec() directly and
        // adds no discard question to the recorded boxes.
        offen = dlg.isVisible();
        grund = f.edit("Lineed_reklamationsgrund")->text();
        // What the clerk then does is no matter here.
        if (offen)
            dlg.done(QDialog::Rejected);
    });
    QCOMPARE(dlg.exec(), ergebnis);

    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    // Result 0 belongs to a dialog that was still open after sending and was then ended by the
    // test.
    QCOMPARE(offen, ergebnis == 0);
    QCOMPARE(grund, QStringLiteral("quietscht"));
    QCOMPARE(dlg.getReklamation().getReklamationsId(), reklamationsId);
    QCOMPARE(m_boxen.size(), fehlerBox.isEmpty() ? 0 : 1);
    if (!fehlerBox.isEmpty()) {
        // A complaint that went out unanswered may have arrived: a warning.
        QCOMPARE(m_boxen.first().art, unbekannt ? TzMeldung::BoxArt::Warnung : TzMeldung::BoxArt::Fehler);
        const QString text = m_boxen.first().text;
        // Each search begins behind the previous match, so the fragments must appear in the given
        // order and must not overlap.
        int stelle = 0;
        for (const QString &teil : fehlerBox) {
            const int gefunden = text.indexOf(teil, stelle);
            // A missing fragment gives -1, which is below any starting point; the whole message is
            // then printed.
            QVERIFY2(gefunden >= stelle, qPrintable(text));
            stelle = gefunden + teil.size();
        }
    }
    // Asked of the class and not of the dialog: the memory is kept per position, which is why the
    // rows use different ids.
    QCOMPARE(DlgKordoReklamationsAntrag::isErgebnisUnbekannt(positionsId), unbekannt);
    const Zustaende berichte = zustaende(zustaendeSpy);
    QVERIFY(!berichte.isEmpty());
    // Just the last report is fixed here; those before it are left open.
    QCOMPARE(berichte.last().first, letzterZustand);
}

void TestDlgKordoReklamationsAntrag::orderingSwitchedOff_data()
{
    QTest::addColumn<bool>("bestellung");
    QTest::addColumn<bool>("reklamationen");

    // Either switch being off is enough to stop a complaint, so both are tried alone and together.
    QTest::newRow("ordering off") << false << true;
    QTest::newRow("complaints off") << true << false;
    QTest::newRow("both off") << false << false;
}

void TestDlgKordoReklamationsAntrag::orderingSwitchedOff()
{
    QFETCH(bool, bestellung);
    QFETCH(bool, reklamationen);

    setzeKonfiguration(bestellung, reklamationen, QStringLiteral("DEU"), kHinweis);
    DlgKordoReklamationsAntrag dlg(stueckZeile());
    dlg.show();
    Form f(&dlg);
    // Even entries that would fail the checks of "Senden" do not matter any
    // more ("Weiter" would have told the quantity on its page).
    f.zurLetztenSeite();
    f.edit("Lineed_menge")->setText(QStringLiteral("0"));
    f.klicke("But_senden");

    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Information);
    // The message is the same for the three rows, whichever switch is off, and contains the
    // supplier's name with its double blank reduced.
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Beim Lieferanten Teilehandel Muster GmbH ist die Bestellmöglichkeit deaktiviert. Es kann "
                            "daher keine Reklamation angemeldet werden."));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QVERIFY(!dlg.isVisible());
    // The dialog ends by itself and asks no discard question; the single box counted above was the
    // notice.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestDlgKordoReklamationsAntrag::discardQuestion_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("geschlossen");

    // Three ways out with three answers each give nine rows. Closing the box without an answer
    // (-1) counts as no.
    for (const char *weg : {"Escape", "But_abbrechen", "window close"}) {
        QTest::addRow("%s, yes", weg) << weg << 0 << true;
        QTest::addRow("%s, no", weg) << weg << 1 << false;
        QTest::addRow("%s, box closed", weg) << weg << -1 << false;
    }
}

void TestDlgKordoReklamationsAntrag::discardQuestion()
{
    QFETCH(QString, weg);
    QFETCH(int, antwort);
    QFETCH(bool, geschlossen);

    DlgKordoReklamationsAntrag dlg(stueckZeile());
    // Counts the rejections. The result alone would not do, since it reads as rejected even while
    // the dialog is still open.
    QSignalSpy abgelehnt(&dlg, &QDialog::rejected);
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    f.klicke("But_weiter");
    f.klicke("But_weiter");
    f.ersetze("Lineed_reklamationsgrund", QStringLiteral("quietscht"));

    // Queued before the dialog is asked to close, because the hook answers at the moment the
    // question is raised.
    m_antworten << antwort;
    if (weg == QLatin1String("Escape"))
        QTest::keyClick(f.edit("Lineed_reklamationsgrund"), Qt::Key_Escape);
    else if (weg == QLatin1String("But_abbrechen"))
        f.klicke("But_abbrechen");
    else
        dlg.close();

    QCOMPARE(m_boxen.size(), 1);
    const TzMeldung::Box box = m_boxen.first();
    QCOMPARE(box.art, TzMeldung::BoxArt::Warnung);
    QCOMPARE(box.text, QStringLiteral("Soll der Reklamationsantrag wirklich verworfen werden?"));
    // Compares the two labels that matter and leaves open whether more entries follow.
    QCOMPARE(box.buttons.mid(0, 2), (QStringList{"Ja, Reklamation abbrechen", "Nein"}));
    // Enter confirms the discarding with button 0, while Escape in the box picks button 1 and
    // keeps the form.
    QCOMPARE(box.defaultButton, 0);
    QCOMPARE(box.escapeButton, 1);

    QCOMPARE(dlg.isVisible(), !geschlossen);
    QCOMPARE(abgelehnt.count(), geschlossen ? 1 : 0);
    // Kept open, the entries stay.
    QCOMPARE(f.edit("Lineed_reklamationsgrund")->text(), QStringLiteral("quietscht"));
    // The page must not change either: the user is still on the third page with the text just
    // entered.
    QCOMPARE(f.tabs()->currentIndex(), 2);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestDlgKordoReklamationsAntrag::clicksDuringTheSendAreIgnored()
{
    // While the dialog waits for the server its event loop runs: another
    // click on "Senden", Escape or the close button must neither send the
    // complaint again nor ask to discard it.
    DlgKordoReklamationsAntrag dlg(stueckZeile());
    QVERIFY(zeigeAktiv(dlg));
    Form f(&dlg);
    f.zurLetztenSeite();
    // Set by the handler during the send and checked afterwards, which also proves that the
    // handler ran.
    bool sichtbarBeimSenden = false;
    // Takes away the standard answer from init(), so that the handler below decides the reply.
    m_server.clearAntworten();
    // Called while the first click is still waiting for its answer, so the dialog and the Form
    // captured by reference are alive.
    m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &) {
        // Were the dialog hidden or disabled, Qt would swallow the input below and the test would
        // prove nothing. It must withstand the clicks while it is open and enabled.
        sichtbarBeimSenden = dlg.isVisible() && dlg.isEnabled();
        f.klicke("But_senden");
        QTest::keyClick(&dlg, Qt::Key_Escape);
        dlg.close();
        return TestPelmoraServer::Antwort::mitInhalt(
            QStringLiteral("<reklamation reklamationsid=\"90\" positionsid=\"3001\" menge=\"2\"/>"));
    });
    f.klicke("But_senden");

    QVERIFY(sichtbarBeimSenden);
    // One request in spite of two clicks, and below no box in spite of Escape and close.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Number 90 is given by the handler alone; the standard answer would have been 88.
    QCOMPARE(dlg.getReklamation().getReklamationsId(), 90);
}

void TestDlgKordoReklamationsAntrag::withoutPositionNothingIsSent()
{
    // A line without id (nothing found, or not yet on the server) cannot be
    // complained about: the dialog behaves as a view.
    DlgKordoReklamationsAntrag dlg{PelmoraPosition()};
    QVERIFY(zeigeAktiv(dlg));
    // accept() is called directly because a view does not offer "Senden". It must neither close
    // the dialog nor send anything.
    dlg.accept();
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(dlg.getReklamation().getReklamationsId(), 0);

    // Closing it asks nothing.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    // Escape closes at once, unlike in a new request, where it raises the discard question.
    QVERIFY(!dlg.isVisible());
    QVERIFY(m_boxen.isEmpty());
}

// Opens a recorded complaint and compares each page with the XML it was read from. The pages
// cannot be edited, nothing can be sent, and closing needs no confirmation.
void TestDlgKordoReklamationsAntrag::viewOfARecordedComplaint()
{
    const PelmoraReklamation aufgezeichnet = lies<PelmoraReklamation>(kAufgezeichnet.arg(kFahrzeug));
    // Makes sure the vehicle was read from the XML, since the checks of the vehicle page below
    // depend on it.
    QVERIFY(aufgezeichnet.hatFahrzeug());
    DlgKordoReklamationsAntrag dlg(aufgezeichnet);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Form f(&dlg);
    WidgetEingabe::bild(&dlg, QStringLiteral("reklamationsantrag_ansicht"));
    // Each page shows what was recorded in the normal text colour, not
    // greyed out like a field that is switched off.
    QStringList grau = FensterPruefung::grauerInhalt(&dlg);
    // The grey check is repeated after each change of page, because a page that is not current is
    // not displayed.
    f.tabs()->setCurrentIndex(1);
    WidgetEingabe::bild(&dlg, QStringLiteral("reklamationsantrag_ansicht_fahrzeug"));
    grau << FensterPruefung::grauerInhalt(&dlg);
    f.tabs()->setCurrentIndex(2);
    WidgetEingabe::bild(&dlg, QStringLiteral("reklamationsantrag_ansicht_reklamation"));
    grau << FensterPruefung::grauerInhalt(&dlg);
    // The findings of the visited pages are collected first, so one failure lists them together.
    QVERIFY2(grau.isEmpty(), qPrintable(grau.join(QLatin1Char('\n'))));

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Reklamation RE 2026-0815"));
    QVERIFY(!f.w("Group_hinweis")->isVisible());
    QVERIFY(!f.w("Wid_buttons_neuanlage")->isVisible());
    QVERIFY(f.w("Wid_button_ansicht")->isVisible());
    QCOMPARE(f.tabs()->count(), 4);
    // The pages are disabled as a whole, which blocks input; that their text is still not grey was
    // checked above.
    for (const char *seite : {"tab_artikel", "tab_fahrzeug", "tab_reklamation", "tab_bemerkungen"})
        QVERIFY2(!f.w(seite)->isEnabled(), seite);

    QCOMPARE(f.text("Lblv_auftragsnummer"), QStringLiteral("A 815"));
    QCOMPARE(f.text("Lblv_liefderdatum"), QStringLiteral("20.01.2026"));
    QCOMPARE(f.text("Lblv_artikelnummer"), QStringLiteral("0 986 494 060"));
    QCOMPARE(f.text("Lblv_herstellernummer"), QStringLiteral("0986494060"));
    QCOMPARE(f.text("Lblv_hersteller"), QStringLiteral("Bosch"));
    QCOMPARE(f.text("Lblv_beschreibung"), QStringLiteral("Bremsbelagsatz"));
    // A view shows the claimed quantity with its unit in a label, in place of the input field
    // hidden below.
    QCOMPARE(f.text("Lblv_menge_alt"), QStringLiteral("1 Stück"));
    QVERIFY(!f.w("Lblf_menge_neu")->isVisible());
    QVERIFY(!f.w("Wid_menge_neu")->isVisible());

    QVERIFY(f.check("Check_fahrzeug")->isChecked());
    QCOMPARE(f.combo("Combo_fahrzeug_hersteller")->currentText(), QStringLiteral("Volkswagen"));
    QCOMPARE(f.edit("Lineed_fahrzeug_modell")->text(), QStringLiteral("Golf"));
    QCOMPARE(f.combo("Combo_fahrzeug_typ")->currentText(), QStringLiteral("Kombi"));
    QCOMPARE(f.edit("Lineed_fahrzeugcode")->text(), Fahrzeug::formatNummer(QStringLiteral("0603ABC"), false));
    QCOMPARE(f.edit("Lineed_fahrzeug_fin")->text(), QStringLiteral("WVWZZZ1KZAW000001"));
    QCOMPARE(f.edit("Lineed_fahrzeug_kennzeichen")->text(), QStringLiteral("B-AB 123"));
    QVERIFY(f.check("Check_erstzulassung")->isChecked());
    QCOMPARE(f.datum("DateEdit_erstzulassung")->date(), QDate(2015, 6, 1));
    // Compared by the data of the entry, which holds the value read from the XML, and not by its
    // wording.
    QCOMPARE(f.combo("Combo_fahrzeug_motor")->currentData().toInt(), int(Fahrzeug::Dieselmotor));
    QCOMPARE(f.combo("Combo_fahrzeug_getriebe")->currentData().toInt(), int(Fahrzeug::Schaltung));
    QCOMPARE(f.edit("Lineed_fahrzeug_motornummer")->text(), QStringLiteral("M 77"));
    QCOMPARE(f.edit("Lineed_fahrzeug_motorcode")->text(), QStringLiteral("CBAB"));
    QCOMPARE(f.edit("Lineed_fahrzeug_leistung")->text(), QStringLiteral("103"));
    QCOMPARE(f.edit("Lineed_fahrzeug_hubraum")->text(), QStringLiteral("1968"));

    // The recorded reason has blanks around it and a double blank inside; the form shows it
    // tidied.
    QCOMPARE(f.edit("Lineed_reklamationsgrund")->text(), QStringLiteral("quietscht laut"));
    QCOMPARE(f.edit("Lineed_internevorgangsnummer")->text(), QStringLiteral("V-1"));
    QCOMPARE(f.w<WidReklamationsFehlerTyp>("FehlerTyp")->getFehlerTyp(), 2);
    QCOMPARE(f.datum("DateEdit_einbaudatum")->date(), QDate(2026, 1, 22));
    QCOMPARE(f.datum("DateEdit_ausbaudatum")->date(), QDate(2026, 2, 8));
    QCOMPARE(f.edit("Lineed_einbau_kmstand")->text(), QStringLiteral("120500"));
    QCOMPARE(f.edit("Lineed_ausbau_kmstand")->text(), QStringLiteral("121300"));
    QCOMPARE(f.edit("Lineed_einbaukosten")->text(), QStringLiteral("45,00"));
    QCOMPARE(f.w<QPlainTextEdit>("PlainTextEdit_bemerkung")->toPlainText(), QStringLiteral("Bitte rasch"));

    // Nothing can be sent from here, and closing asks nothing.
    dlg.accept();
    // accept() has no effect in a view, as in withoutPositionNothingIsSent().
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    // getReklamation() holds the server's answer to a send and not the complaint on display, so it
    // is still 0 although number 71 is shown.
    QCOMPARE(dlg.getReklamation().getReklamationsId(), 0);
    f.klicke("But_close");
    QVERIFY(!dlg.isVisible());
    // Reading a complaint is not an accepted change, so "Schließen" ends the dialog as rejected.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(m_boxen.isEmpty());
}

// Covers recorded complaints with gaps: no vehicle, no costs, a vehicle without power and
// displacement, and one without first registration. A gap must be seen as empty and not as a zero
// or an invented date.
void TestDlgKordoReklamationsAntrag::viewWithoutVehicle()
{
    // replace() changes the string it is called on, so it works on a copy and leaves the shared
    // constant alone.
    const QString ohneKosten = QString(kAufgezeichnet)
                                   .replace(QStringLiteral("einbaukosten=\"45,00\""),
                                            QStringLiteral("einbaukosten=\"0\""))
                                   .replace(QStringLiteral("fehlertyp=\"2\""),
                                            QStringLiteral("fehlertyp=\"0\" fehlertext=\" riecht  verbrannt\""));
    // The empty argument fills the place of the vehicle element, so the complaint has none.
    DlgKordoReklamationsAntrag dlg(lies<PelmoraReklamation>(ohneKosten.arg(QString())));
    dlg.show();
    Form f(&dlg);
    QStringList seiten;
    for (int i = 0; i < f.tabs()->count(); ++i)
        seiten << f.tabs()->tabText(i);
    // Without a vehicle its page is left out, and three of the four remain in their usual order.
    QCOMPARE(seiten, (QStringList{"Artikel", "Reklamation", "Bemerkung"}));
    QVERIFY(!f.check("Check_fahrzeug")->isChecked());
    // Zero costs are shown as an empty field, the same way a new request starts.
    QCOMPARE(f.edit("Lineed_einbaukosten")->text(), QString());
    QCOMPARE(f.edit("Lineed_fahrzeug_leistung")->text(), QString());
    QCOMPARE(f.edit("Lineed_fahrzeug_hubraum")->text(), QString());
    auto *fehlerTyp = f.w<WidReklamationsFehlerTyp>("FehlerTyp");
    // Fault type 0 is the one described by its own text, which is shown with its blanks tidied.
    QCOMPARE(fehlerTyp->getFehlerTyp(), 0);
    QCOMPARE(fehlerTyp->getFehlerText(), QStringLiteral("riecht verbrannt"));

    // A vehicle without power and displacement shows those fields empty.
    const QString leer = QString(kFahrzeug)
                             .replace(QStringLiteral("leistung=\"103\""), QStringLiteral("leistung=\"0\""))
                             .replace(QStringLiteral("hubraum=\"1968\""), QStringLiteral("hubraum=\"0\""));
    DlgKordoReklamationsAntrag mitFahrzeug(lies<PelmoraReklamation>(kAufgezeichnet.arg(leer)));
    Form g(&mitFahrzeug);
    // A vehicle is there, so its page is too, even though two of its values are zero. The dialog
    // need not be shown for texts and page count.
    QCOMPARE(g.tabs()->count(), 4);
    QCOMPARE(g.edit("Lineed_fahrzeug_leistung")->text(), QString());
    QCOMPARE(g.edit("Lineed_fahrzeug_hubraum")->text(), QString());

    // A vehicle without first registration shows no date that was never
    // recorded; one with it shows its date.
    const QString ohneErstzulassung =
        QString(kFahrzeug).replace(QStringLiteral("erstzulassung=\"2015-06-01\""), QString());
    DlgKordoReklamationsAntrag ohneDatum(lies<PelmoraReklamation>(kAufgezeichnet.arg(ohneErstzulassung)));
    ohneDatum.show();
    Form h(&ohneDatum);
    // Made current first, because everything on another page is invisible anyway and the check of
    // the date field would pass for the wrong reason.
    h.tabs()->setCurrentWidget(h.w("tab_fahrzeug"));
    QVERIFY(!h.check("Check_erstzulassung")->isChecked());
    QVERIFY(!h.w("DateEdit_erstzulassung")->isVisible());
    // Shown at this point because isVisible() is asked next; the counterpart proves that the date
    // is hidden just when it is missing.
    mitFahrzeug.show();
    g.tabs()->setCurrentWidget(g.w("tab_fahrzeug"));
    QVERIFY(g.check("Check_erstzulassung")->isChecked());
    QVERIFY(g.w("DateEdit_erstzulassung")->isVisible());
}

// Checks that the size is stored when the dialog goes away and is used by the next one, whichever
// of the two kinds that is.
void TestDlgKordoReklamationsAntrag::geometryKeptUnderTheClassName()
{
    TzSettings *store = PelmoraClientSettings::getTzSettings();
    const QString name = QStringLiteral("DlgKordoReklamationsAntrag");
    QSize groesse;
    {
        DlgKordoReklamationsAntrag dlg(stueckZeile());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Enlarged by 80 x 60 from the size it opened with, so the restored size cannot be
        // mistaken for the normal one.
        groesse = dlg.size() + QSize(80, 60);
        dlg.resize(groesse);
    }
    QVERIFY(store->hasWindowGeometry(name));
    // The dialog was destroyed at the end of the scope above, so its size has to be in the
    // settings by now.
    QCOMPARE(store->getWindowSize(name), groesse);
    // A view this time, where the first dialog was a new request: both share one stored geometry
    // under the class name.
    DlgKordoReklamationsAntrag wieder(lies<PelmoraReklamation>(kAufgezeichnet.arg(QString())));
    QCOMPARE(wieder.size(), groesse);
}

// Creates the QApplication and runs the test slots. The moc output follows because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestDlgKordoReklamationsAntrag)
#include "tst_dlgkordoreklamationsantrag.moc"
