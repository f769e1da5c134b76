/*
 * Drives the credit note dialog through its widgets with typed keys and clicks, then checks the
 * message boxes, the request a test server received, the stored settings and the document that is
 * opened or printed. Tests build the dialog from lines made out of XML text and work on it through
 * Form, which finds widgets by object name. Several run it with WidgetEingabe::fuehreAus, which
 * plays the given steps and returns the dialog's result. The server, the URL catcher, the list of
 * printer kinds and the settings are shared, so init() resets them before each test function and
 * data row; a test that needs another server reply or setting changes it afterwards.
 */
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/kordobelegausgabe.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/client/documents/druckseitetesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/connectorzustaende.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/mengentexte.h"
#include "tests/support/urloeffner.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzfarben.h"
#include "utils/tzsettings.h"
#include "widgets/views/tztable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDataStream>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace ReiterTest;
using Antwort = TestPelmoraServer::Antwort;
using S = DlgKordoGutschrift;

namespace {

// Restocking fee 10 % on a unit price of 40,00; three pieces still open.
QString gebuehrZeile(const QString &offen = QStringLiteral("3"))
{
    // The fee comes to 4,00 a piece, 10 % of 40: three pieces are expected as 12,00, two as 8,00
    // and one as 4,00. The tests also look for the id 501 in the request, so a change here touches
    // their expected values.
    return zeileXml(501, QStringLiteral("BP 100"), offen,
                    QStringLiteral("einzelpreis_netto=\"40\" wiedereinlagerungsgebuehr=\"10\""));
}
// Without fee, two pieces open.
QString ohneGebuehr()
{
    // With no fee attribute the table still fills the fee cell, as "0,00 (0 %)", and a table made
    // of nothing but such lines hides the fee column.
    return zeileXml(502, QStringLiteral("OC 90"), QStringLiteral("2"), QStringLiteral("einzelpreis_netto=\"8,50\""));
}
// The lines of the XML texts, the oil line where "OEL" stands.
QList<PelmoraPosition> zeilenMitOel(const QStringList &xml)
{
    QList<PelmoraPosition> liste;
    // The order of the texts is kept, so an index into the XML list is also the index of the
    // position. A text that yields no position gives a default one through value(0) instead of
    // reading past the end.
    for (const QString &text : xml)
        liste << (text == QLatin1String("OEL") ? literZeile() : zeilen({text}).value(0));
    return liste;
}

// One page of print output as the server sends it along.
QByteArray druckSeite()
{
    return DruckseiteTestHilfe::druckseite(QStringLiteral("Gutschrift"));
}

// The reply to "createauftrag": the order in which the server recorded the
// credit note, with its PDF and its pages; no order for id 0.
QString auftragsAntwort(int id, bool mitDruck = true)
{
    // For id 0 the list stays empty but is still written as a proper document: the server has
    // answered, yet names no order. That differs from a refusal and from no answer at all.
    PelmoraBelegListe liste;
    if (id > 0) {
        PelmoraAuftrag auftrag;
        auftrag.setId(id);
        // The number is built from the id, 77 becoming "AU-77"; the success message, the log line
        // and the file name "Beleg_AU-77.pdf" are checked against it.
        auftrag.setBelegnummer(QStringLiteral("AU-%1").arg(id));
        // Without print output the order is still named, so the credit note counts as filed while
        // its PDF has to be asked for with a second request.
        if (mitDruck) {
            auftrag.setPdf("%PDF-1.4 Gutschrift");
            auftrag.setDruckausgaben({druckSeite()});
        }
        liste.addAuftrag(auftrag);
    }
    QDomDocument dokument;
    dokument.appendChild(liste.toXml(dokument, ClientKordo, PelmoraContent::getProtokollVersion()));
    // An indent of -1 writes the XML without added line breaks or blanks.
    return dokument.toString(-1);
}

// A light handle on the dialog: it holds one pointer and looks widgets up anew at each call. It
// can therefore be made inside a lambda or as a temporary, as in Form(&dlg).klicke("But_senden").
struct Form
{
    explicit Form(QWidget *d) : dlg(d) {}
    template <typename T = QWidget>
    T *w(const char *name) const
    {
        // The callers use the pointer straight away, so the name has to be the object name of a
        // widget of type T in the dialog.
        return kind<T>(dlg, name);
    }
    QString text(const char *name) const { return w<QLabel>(name)->text(); }
    QLineEdit *menge() const { return w<QLineEdit>("Lineed_menge"); }
    TzTable *tabelle() const { return w<TzTable>("Tab_artikel"); }
    QComboBox *combo(const char *name) const { return w<QComboBox>(name); }
    void klicke(const char *name) const { QTest::mouseClick(w<QPushButton>(name), Qt::LeftButton); }
    void tippeInCombo(const char *name, const QString &text) const
    {
        // The typing goes into the inner line edit of the combo box. A box that is not editable
        // has none, so this serves the free text boxes, while the printer kind is picked with
        // waehleDrucker().
        QLineEdit *feld = combo(name)->lineEdit();
        feld->setFocus();
        WidgetEingabe::tippe(feld, text);
    }
    // Picks the printer kind with the arrow keys.
    void waehleDrucker(int art) const
    {
        QComboBox *box = combo("Combo_drucker");
        box->setFocus();
        const int ziel = box->findData(art);
        // findData() gives -1 for a kind that is not listed. With that as the target the second
        // loop would never end, because the Up key stops at row 0; the check leaves the function
        // first.
        QVERIFY(ziel >= 0);
        // At most one of the two loops presses keys: a box standing before the target goes down,
        // one standing after it goes up, and one already on the target is left alone. The start
        // depends on the printer kind stored in the settings.
        while (box->currentIndex() < ziel)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > ziel)
            QTest::keyClick(box, Qt::Key_Up);
    }
    // Types into a quantity cell: the first key opens the editor.
    void tippeInZelle(int row, const QString &eingabe) const
    {
        TabellenTest::tippeInZelle(tabelle(), row, S::SpMenge, eingabe);
    }
    QString zelle(int row, int column) const { return tabelle()->getItem(row, column)->getText(); }

    // Not owned: the dialog stands on the stack of the test and has to outlive the form.
    QWidget *dlg;
};

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot ending in _data fills
// the rows for the test of the same name, and init() runs again before each row.
class TestDlgKordoGutschrift : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void formOfOneLine_data();
    void formOfOneLine();
    void feeFollowsTheTypedQuantity();
    void oneLineChecks_data();
    void oneLineChecks();
    void quantityTexts_data();
    void quantityTexts();
    void enterPressesSend_data();
    void enterPressesSend();
    void enterOnCancelCancels();
    void tabWalksTheFieldsAsTheyStand_data();
    void tabWalksTheFieldsAsTheyStand();
    void printerListShowsEveryKindWhole_data();
    void printerListShowsEveryKindWhole();
    void formOfSeveralLines_data();
    void formOfSeveralLines();
    void tableEdits_data();
    void tableEdits();
    void tableChecksBeforeSending();
    void requestReadBackByTheServer_data();
    void requestReadBackByTheServer();
    void serverOutcome_data();
    void serverOutcome();
    void printOutputAfterTheSuccess_data();
    void printOutputAfterTheSuccess();
    void orderingSwitchedOff();
    void withoutLinesNothingIsShown();
    void linesUnknownToTheServerAreNotSent();
    void recentEntriesKeptWhenCancelled();

private:
    // Holds the reply set for a kind of request and keeps what it received, so a test can check
    // both the number of requests and their content.
    TestPelmoraServer m_server;
    // Collects the URLs that the program wants opened. A PDF put out by the dialog shows up here
    // as one URL with the file name of the document.
    UrlOeffner m_oeffner;
    // The printer kinds handed to the print function, in the order of the calls; filled by the
    // lambda set in initTestCase().
    QList<int> m_druckerArten;
};

void TestDlgKordoGutschrift::initTestCase()
{
    initProgramm();
    QVERIFY(m_server.start());
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
    // Stands in for the setting up of a printer: the kind is noted and the output goes to a PDF
    // file in the temporary directory, so the tests need no printer. The lambda captures this
    // object, which is why cleanupTestCase() takes it out again.
    KordoBelegAusgabe::setDruckerFunktion([this](QPrinter &drucker, int art) {
        m_druckerArten << art;
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(QDir::temp().absoluteFilePath(QStringLiteral("gutschrift-druck.pdf")));
        return true;
    });
}

void TestDlgKordoGutschrift::init()
{
    // Brings ordering back on after orderingSwitchedOff(), and sets three commissions with an
    // empty one in the middle, which the combo box is expected to leave out.
    setConfig(true, true, true, {QStringLiteral("Lager Ost"), QString(), QStringLiteral("Werkstatt")});
    KordoSettings *settings = KordoSettings::instance();
    // serverOutcome() shortens the time-out in the shared settings object; the standard value
    // returns here, before the next test sends anything.
    settings->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    // Kind 0 is what the printer choice is expected to show when a test has stored nothing else.
    settings->setLetzterDruckertyp(0);
    // Names and remarks stay in the settings from one dialog to the next. Left in place, entries
    // of an earlier test would stand in the lists that formOfOneLine() and
    // recentEntriesKeptWhenCancelled() compare.
    TzSettings *store = settings->getTzSettings();
    store->remove(QStringLiteral("BestellerNamen"));
    store->removeStartingWith(QStringLiteral("Bemerkungen"));
    store->removeStartingWith(QStringLiteral("Anpassen/"));
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    // The usual reply, a filed order AU-77 with its print output. It has to come after
    // clearAntworten(), and tests of other outcomes replace it in their own body.
    m_server.setAntwort(RequestCreateAuftrag, Antwort::mitInhalt(auftragsAntwort(77)));
    m_oeffner.urls.clear();
    m_druckerArten.clear();
}

void TestDlgKordoGutschrift::cleanupTestCase()
{
    // The print function is set for the whole program and holds a pointer to this test object, so
    // it must not stay behind when the tests are over.
    KordoBelegAusgabe::setDruckerFunktion({});
}

void TestDlgKordoGutschrift::formOfOneLine_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<QString>("gebuehr");

    // Three pieces at 4,00 make the fee of 12,00. Pieces have no unit text, so the unit label is
    // empty and hidden; litres show the unit both in the field, "2,5 l", and in the label.
    QTest::newRow("pieces with fee") << gebuehrZeile() << "3" << "" << "12,00 €";
    QTest::newRow("litres without fee") << QStringLiteral("OEL") << "2,5 l" << "l" << "";
}

void TestDlgKordoGutschrift::formOfOneLine()
{
    QFETCH(QString, xml);
    QFETCH(QString, menge);
    QFETCH(QString, einheit);
    QFETCH(QString, gebuehr);

    // The recent entries are stored before the dialog is built, so that it has something to offer.
    // The name goes in with a small first letter and is expected in the list with a capital one.
    KordoSettings::instance()->addBestellerName(QStringLiteral("anna"));
    KordoSettings::instance()->addBemerkung(QStringLiteral("Altteil liegt bei"));
    const PelmoraPosition position = zeilenMitOel({xml}).value(0);
    DlgKordoGutschrift dlg({position});
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    WidgetEingabe::bild(&dlg, QStringLiteral("gutschrift_eine_") + QString::fromLatin1(QTest::currentDataTag()));
    // The picture needs a window that is on the screen; the focus checks further down need it to
    // be the active one as well, so there is a second wait.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Gutschrift senden"));
    QVERIFY(!f.w("Tab_artikel")->isVisible());
    QVERIFY(f.w("Wid_ein_artikel")->isVisible());
    // The form of one line opens as small as it can be.
    QVERIFY(dlg.height() < 506);
    QCOMPARE(f.w<QGroupBox>("groupBox")->title(), QStringLiteral("Artikel für Rückgabe"));
    QCOMPARE(f.text("Lblv_artikelnummer"), position.getArtikelnummer());
    QCOMPARE(f.text("Lblv_beschreibung"), position.getBeschreibung());
    QCOMPARE(f.text("Lblv_hersteller"), QStringLiteral("Bosch"));
    QCOMPARE(f.menge()->text(), menge);
    QCOMPARE(f.text("Lblv_einheit"), einheit);
    QCOMPARE(f.w("Lblv_einheit")->isVisible(), !einheit.isEmpty());
    // The caption, the amount and the percentage of the fee belong together: the three are shown
    // when the line has a fee and hidden when it has none.
    for (const char *name : {"Lblf_gebuehr", "Lblv_gebuehr_preis", "Lblv_gebuehr_prozent"})
        QCOMPARE(f.w(name)->isVisible(), !gebuehr.isEmpty());
    if (!gebuehr.isEmpty()) {
        QCOMPARE(f.text("Lblv_gebuehr_preis"), gebuehr);
        QCOMPARE(f.text("Lblv_gebuehr_prozent"), QStringLiteral("(10 %)"));
    }

    // The orderer field has the focus; the recent entries are offered, none
    // is filled in; of the commissions the empty one is left out.
    QVERIFY2(QApplication::focusWidget() == f.combo("Combo_besteller")
                 || QApplication::focusWidget() == f.combo("Combo_besteller")->lineEdit(),
             qPrintable(QApplication::focusWidget()->objectName()));
    QCOMPARE(f.combo("Combo_besteller")->currentText(), QString());
    QCOMPARE(f.combo("Combo_besteller")->itemText(0), QStringLiteral("Anna"));
    QCOMPARE(f.combo("Combo_bemerkung")->currentText(), QString());
    QCOMPARE(f.combo("Combo_bemerkung")->itemText(0), QStringLiteral("Altteil liegt bei"));
    QComboBox *kommission = f.combo("Combo_kommission");
    QCOMPARE(kommission->count(), 2);
    QCOMPARE(kommission->itemText(0), QStringLiteral("Lager Ost"));
    QCOMPARE(kommission->itemText(1), QStringLiteral("Werkstatt"));
    QCOMPARE(kommission->currentIndex(), -1);
    QCOMPARE(f.combo("Combo_drucker")->currentData().toInt(), 0);

    // Tab order from the orderer.
    QStringList folge;
    QWidget *w = f.combo("Combo_besteller");
    for (int i = 0; i < 8; ++i) {
        w = w->nextInFocusChain();
        // The focus chain runs through all widgets of the window, labels and containers too. Those
        // that take no focus are passed over, and so are those with a focus proxy, such as the
        // inner line edit of a combo box. Hidden widgets are not passed over, so the checks
        // compare positions in the list and not the whole list.
        while (w->focusPolicy() == Qt::NoFocus || w->focusProxy())
            w = w->nextInFocusChain();
        folge << w->objectName();
    }
    QCOMPARE(folge.mid(0, 1), QStringList{QStringLiteral("Lineed_bestellnummer")});
    QVERIFY(folge.indexOf(QStringLiteral("Combo_bemerkung")) < folge.indexOf(QStringLiteral("But_senden")));
    // The quantity comes before the buttons that send it.
    QVERIFY2(folge.indexOf(QStringLiteral("Lineed_menge")) >= 0
                 && folge.indexOf(QStringLiteral("Lineed_menge")) < folge.indexOf(QStringLiteral("But_senden")),
             qPrintable(folge.join(QLatin1Char(' '))));
}

void TestDlgKordoGutschrift::feeFollowsTheTypedQuantity()
{
    DlgKordoGutschrift dlg(zeilen({gebuehrZeile()}));
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The fee label follows the text while it is typed, without the field being left or anything
    // sent: one piece gives 4,00, two give 8,00.
    ersetze(f.menge(), QStringLiteral("1"));
    QCOMPARE(f.text("Lblv_gebuehr_preis"), QStringLiteral("4,00 €"));
    ersetze(f.menge(), QStringLiteral("2"));
    QCOMPARE(f.text("Lblv_gebuehr_preis"), QStringLiteral("8,00 €"));
    // A comma for pieces stays as typed, for "Senden" to refuse; dropped, it
    // made 25.
    QTest::keyClicks(f.menge(), QStringLiteral(",5"));
    QCOMPARE(f.menge()->text(), QStringLiteral("2,5"));
}

void TestDlgKordoGutschrift::quantityTexts_data()
{
    // The shared rows have to bring the columns that quantityTexts() fetches: getippt, stueck,
    // meldung and cent.
    MengenTexte::zeilen();
}

// Each text typed into the quantity of one line that comes with a return
// quantity chosen before: "Senden" takes it as typed, or refuses it with a
// message while the field shows the chosen quantity again, which the next
// "Senden" sends.
void TestDlgKordoGutschrift::quantityTexts()
{
    QFETCH(QString, getippt);
    QFETCH(bool, stueck);
    QFETCH(QString, meldung);
    QFETCH(qint64, cent);

    const Menge::Einheit einheit = stueck ? Menge::Stueck : Menge::Liter;
    // The open quantity, 2000 pieces or 2 litres, differs from the chosen one of 3 pieces or 0,5
    // litres. A field that went back to the open quantity instead of the chosen one would
    // therefore be noticed.
    PelmoraPosition position = stueck ? zeilen({gebuehrZeile(QStringLiteral("2000"))}).value(0) : literZeile(503, 2.0);
    const Menge gewaehlt(stueck ? 3.0 : 0.5, einheit);
    // A return quantity set on the position takes the place of the open quantity as the text the
    // field starts with, as the comparison below shows.
    position.setGutschriftsmenge(gewaehlt);
    // Collects the message boxes shown, so it is made before the dialog can show one.
    Boxen boxen;
    DlgKordoGutschrift dlg({position});
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const QString vorher = f.menge()->text();
    QCOMPARE(vorher, gewaehlt.toString(Menge::Symbol));

    ersetze(f.menge(), getippt);
    f.klicke("But_senden");
    // A refusal sends nothing and leaves the dialog open, with the focus in the quantity field and
    // the old text selected, so that the next key replaces it. The second click then sends that
    // old quantity, and from there both cases go the same way, with one request in all.
    if (!meldung.isEmpty()) {
        QCOMPARE(boxen.texte(), QStringList{meldung});
        QCOMPARE(m_server.anzahlEmpfangen(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.menge());
        QCOMPARE(f.menge()->selectedText(), vorher);
        WidgetEingabe::bildVonBox(boxen.gezeigt.first(),
                                  QStringLiteral("gutschrift_menge_") + QString::fromLatin1(QTest::currentDataTag()));
        f.klicke("But_senden");
    }
    // The dialog closes once the server's reply has been dealt with, so the wait comes before the
    // requests are counted.
    QTRY_VERIFY(!dlg.isVisible());
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const QList<QDomElement> gesendet = auftragsZeilen(m_server.letzterEmpfang().inhalt.documentElement());
    QCOMPARE(gesendet.size(), 1);
    // Compared as numbers in the unit of the line, so the way the quantity is written in the
    // request does not matter. The cent column counts for accepted texts; after a refusal the
    // chosen 3 pieces or 0,5 litres are expected.
    QCOMPARE(Menge(gesendet.first().attribute(QStringLiteral("menge")), einheit).toCent(),
             meldung.isEmpty() ? cent : gewaehlt.toCent());
}

void TestDlgKordoGutschrift::oneLineChecks_data()
{
    QTest::addColumn<QString>("offen");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");

    const QString positiv = QStringLiteral("Es muss eine positive Menge angegeben werden.");
    // Zero and an empty field get the same message: an empty text is taken as no positive
    // quantity, not as the open one.
    QTest::newRow("zero") << "2" << "0" << positiv;
    QTest::newRow("empty") << "2" << "" << positiv;
    // The message changes with the open quantity: for one piece it says "kann", for three
    // "können".
    QTest::newRow("one open, two typed")
        << "1" << "2" << QStringLiteral("Es kann maximal 1 Stück gutgeschrieben werden.");
    QTest::newRow("three open, four typed")
        << "3" << "4" << QStringLiteral("Es können maximal 3 Stück gutgeschrieben werden.");
}

void TestDlgKordoGutschrift::oneLineChecks()
{
    QFETCH(QString, offen);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);

    Boxen boxen;
    DlgKordoGutschrift dlg(zeilen({gebuehrZeile(offen)}));
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const QString vorgeschlagen = f.menge()->text();
    // No return quantity was chosen for this position, so the field opens with the whole open
    // quantity, unlike in quantityTexts().
    QCOMPARE(vorgeschlagen, offen);
    ersetze(f.menge(), eingabe);
    f.klicke("But_senden");

    // Refused as in every quantity field: a warning, and the field shows the
    // open quantity it was opened with again.
    QCOMPARE(boxen.texte(), QStringList{meldung});
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Warnung);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QVERIFY(dlg.isVisible());
    QCOMPARE(QApplication::focusWidget(), f.menge());
    QCOMPARE(f.menge()->selectedText(), vorgeschlagen);
}

// Enter anywhere in the form is "Senden", as the one main button of the
// dialog; a quantity of 0 shows that it ran its checks.
void TestDlgKordoGutschrift::enterPressesSend_data()
{
    QTest::addColumn<QString>("feld");
    QTest::newRow("orderer") << QStringLiteral("Combo_besteller");
    QTest::newRow("order number") << QStringLiteral("Lineed_bestellnummer");
    QTest::newRow("quantity") << QStringLiteral("Lineed_menge");
    QTest::newRow("send button") << QStringLiteral("But_senden");
}

void TestDlgKordoGutschrift::enterPressesSend()
{
    QFETCH(QString, feld);
    Boxen boxen;
    DlgKordoGutschrift dlg(zeilen({gebuehrZeile(QStringLiteral("2"))}));
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The quantity is typed first and the focus set afterwards, so that Enter reaches the field
    // under test.
    ersetze(f.menge(), QStringLiteral("0"));
    QWidget *ziel = f.w(qPrintable(feld));
    ziel->setFocus();
    // An editable combo box may have the focus in its inner line edit, so a child of the target
    // counts too. For the same reason the key goes to the widget with the focus and not to the
    // target itself.
    QTRY_VERIFY(QApplication::focusWidget()
                && (QApplication::focusWidget() == ziel || ziel->isAncestorOf(QApplication::focusWidget())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The list holds exactly one text, so this also shows that one Enter starts the checks once
    // and not twice.
    QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Es muss eine positive Menge angegeben werden.")});
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

// Enter on "Abbrechen" cancels: nothing is checked, asked or sent.
void TestDlgKordoGutschrift::enterOnCancelCancels()
{
    Boxen boxen;
    // The proposed quantity of 2 is valid and the server would accept it, so a send started by
    // this Enter would show up as a request instead of stopping at the check.
    DlgKordoGutschrift dlg(zeilen({gebuehrZeile(QStringLiteral("2"))}));
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QWidget *abbrechen = f.w("But_abbrechen");
    abbrechen->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), abbrechen);
    QTest::keyClick(abbrechen, Qt::Key_Return);
    QTRY_VERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(boxen.texte().isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestDlgKordoGutschrift::tabWalksTheFieldsAsTheyStand_data()
{
    QTest::addColumn<QStringList>("xml");
    QTest::addColumn<QString>("menge"); // the widget of the quantities
    // The second column names the widget that takes the place of the quantities in the walk: the
    // single field or the whole table, which counts as one stop.
    QTest::newRow("one line") << QStringList{gebuehrZeile()} << QStringLiteral("Lineed_menge");
    QTest::newRow("several lines") << QStringList{gebuehrZeile(), ohneGebuehr()} << QStringLiteral("Tab_artikel");
}

// The clerk fills the dialog with Tab from the field it opens in: each Tab
// goes to the next field as the fields stand in the window, top to bottom
// and left to right, the quantities and then the buttons; the window opens
// in its first field, and what he types after each Tab goes where he sees
// the focus.
void TestDlgKordoGutschrift::tabWalksTheFieldsAsTheyStand()
{
    QFETCH(QStringList, xml);
    QFETCH(QString, menge);
    DlgKordoGutschrift dlg(zeilenMitOel(xml));
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The field or button that has the keyboard (a combo box for its line).
    const auto fokus = []() -> QWidget * {
        // The focus may lie in the line edit inside a combo box. The box is reported instead,
        // because the expected list holds the names of the boxes.
        QWidget *w = QApplication::focusWidget();
        if (w && qobject_cast<QComboBox *>(w->parentWidget()))
            w = w->parentWidget();
        return w;
    };
    QList<QWidget *> weg{fokus()};
    QStringList namen{weg.first() ? weg.first()->objectName() : QString()};
    // The field the dialog opens in and seven Tabs make the eight stops of the expected list.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        weg << fokus();
        namen << (weg.last() ? weg.last()->objectName() : QString());
    }
    const QStringList erwartet{"Combo_besteller", "Lineed_bestellnummer", "Combo_kommission", "Combo_bemerkung",
                               "Combo_drucker",   menge,                  "But_senden",       "But_abbrechen"};
    // Where nothing has the focus the name is noted as an empty text, so this comparison fails
    // before the loop below reads positions through the pointers.
    QCOMPARE(namen, erwartet);
    // As they stand: each one lower than the one before, or beside it on
    // the same line to its right.
    for (int i = 1; i < weg.size(); ++i) {
        // The fields lie in different containers, so their corners are turned into coordinates of
        // the dialog before they are compared.
        const QRect vorher(weg.at(i - 1)->mapTo(&dlg, QPoint(0, 0)), weg.at(i - 1)->size());
        const QRect jetzt(weg.at(i)->mapTo(&dlg, QPoint(0, 0)), weg.at(i)->size());
        // QRect::bottom() is the last row inside the rectangle. For a field from row 100 to 119,
        // one starting at row 120 is below it; one starting at row 100 has to begin right of its
        // right edge.
        const bool darunter = jetzt.top() >= vorher.bottom();
        const bool daneben = jetzt.top() < vorher.bottom() && jetzt.left() > vorher.right();
        QVERIFY2(darunter || daneben, qPrintable(namen.at(i - 1) + QStringLiteral(" -> ") + namen.at(i)));
    }
}

void TestDlgKordoGutschrift::printerListShowsEveryKindWhole_data()
{
    QTest::addColumn<QStringList>("xml");
    // The form of one line opens as small as it can be: without a fee to
    // show, the printer choice stands at its own width.
    QTest::newRow("one line without fee") << QStringList{QStringLiteral("OEL")};
    QTest::newRow("one line with fee") << QStringList{gebuehrZeile()};
    QTest::newRow("several lines") << QStringList{gebuehrZeile(), ohneGebuehr()};
}

// The printer choice opened with the keyboard lists every kind whole, the
// printer dialog's "Druckerauswahl..." too; closing it chooses nothing.
void TestDlgKordoGutschrift::printerListShowsEveryKindWhole()
{
    QFETCH(QStringList, xml);
    FensterPruefung::richteAnzeigeEin();
    DlgKordoGutschrift dlg(zeilenMitOel(xml));
    Form f(&dlg);
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QComboBox *drucker = f.combo("Combo_drucker");
    // Alt+D takes the keyboard to the printer choice from whatever field the dialog opened in.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), drucker);
    // Alt+Down opens the list of a combo box, where Down alone would already pick the next kind.
    QTest::keyClick(drucker, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *liste = drucker->view();
    QTRY_VERIFY(liste->isVisible());
    WidgetEingabe::bild(liste->window(),
                        QStringLiteral("gutschrift_druckerliste_") + QString::fromLatin1(QTest::currentDataTag()));
    // The cut-off entries are gathered while the list is open and laid out; they are judged after
    // Escape has closed it.
    const QStringList funde = FensterPruefung::abgeschnitteneEintraege(drucker, &dlg);
    QCOMPARE(liste->model()->rowCount(), 4);
    QCOMPARE(liste->model()->index(3, 0).data().toString(), QStringLiteral("Druckerauswahl..."));
    QTest::keyClick(liste, Qt::Key_Escape);
    QTRY_VERIFY(!liste->isVisible());
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    // Still the kind 0 that init() stored, so opening the list and leaving it with Escape changed
    // nothing.
    QCOMPARE(drucker->currentData().toInt(), 0);
}

void TestDlgKordoGutschrift::formOfSeveralLines_data()
{
    QTest::addColumn<QStringList>("xml");
    QTest::addColumn<bool>("gebuehrSpalte");
    QTest::addColumn<QStringList>("gebuehren");
    QTest::addColumn<QStringList>("mengen");

    // One line with a fee is enough for the column to be shown, and the line without one reads
    // "0,00 (0 %)" in it. In the next row no line has a fee: the column is hidden, yet its cells
    // are filled all the same.
    QTest::newRow("some with fee") << QStringList{gebuehrZeile(), ohneGebuehr()} << true
                                   << QStringList{"12,00 (10 %)", "0,00 (0 %)"} << QStringList{"3", "2"};
    QTest::newRow("none with fee") << QStringList{ohneGebuehr(), "OEL"} << false
                                   << QStringList{"0,00 (0 %)", "0,00 (0 %)"} << QStringList{"2", "2,5 l"};
}

void TestDlgKordoGutschrift::formOfSeveralLines()
{
    QFETCH(QStringList, xml);
    QFETCH(bool, gebuehrSpalte);
    QFETCH(QStringList, gebuehren);
    QFETCH(QStringList, mengen);

    DlgKordoGutschrift dlg(zeilenMitOel(xml));
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    WidgetEingabe::bild(&dlg, QStringLiteral("gutschrift_tabelle_") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    TzTable *tab = f.tabelle();
    QVERIFY(tab->isVisible());
    QVERIFY(!f.w("Wid_ein_artikel")->isVisible());
    // At least the form's size, wider where the lines' columns need it, so
    // that no column lies out of sight, as far as the screen has room.
    QVERIFY(dlg.width() >= qMax(445, dlg.minimumSizeHint().width()));
    QVERIFY(dlg.height() >= qMax(506, dlg.minimumSizeHint().height()));
    const QRect frei = dlg.screen()->availableGeometry();
    QVERIFY(dlg.width() <= frei.width() * 9 / 10);
    // The window may take up to nine tenths of the free screen width, 1728 of 1920 for example.
    // Below that limit it had room to grow, so the table must not scroll sideways; at the limit
    // scrolling is allowed.
    if (dlg.width() < frei.width() * 9 / 10)
        QCOMPARE(tab->horizontalScrollBar()->maximum(), 0);
    QStringList titel;
    // SpAnzahl marks the end of the columns and is none itself. The titles are read from the
    // model, so the fee column is among them even when it is hidden; the id column lies outside
    // this range.
    for (int spalte = S::SpMenge; spalte < S::SpAnzahl; ++spalte)
        titel << tab->model()->headerData(spalte, Qt::Horizontal).toString();
    QCOMPARE(titel, (QStringList{"Menge", "Gebühr", "Artikelnummer", "Hersteller", "Beschreibung"}));
    QVERIFY(tab->isColumnHidden(S::SpId));
    QCOMPARE(tab->isColumnHidden(S::SpGebuehr), !gebuehrSpalte);
    QVERIFY(!tab->verticalHeader()->isVisible());
    QVERIFY(tab->isSortingEnabled());
    QCOMPARE(tab->selectionMode(), QAbstractItemView::NoSelection);

    QCOMPARE(tab->rowCount(), xml.size());
    for (int row = 0; row < tab->rowCount(); ++row) {
        // The expected texts follow the order in which the lines were handed over, so row n is
        // checked against entry n, although the table can be sorted.
        QCOMPARE(f.zelle(row, S::SpMenge), mengen.at(row));
        QCOMPARE(f.zelle(row, S::SpGebuehr), gebuehren.at(row));
        // The fee is red in every row, also where it is 0,00.
        QCOMPARE(tab->getItem(row, S::SpGebuehr)->getTextColor(), Tz::getFarbeRot());
        QCOMPARE(f.zelle(row, S::SpHersteller), QStringLiteral("Bosch"));
        QVERIFY(tab->isEditable(row, S::SpMenge));
    }
}

void TestDlgKordoGutschrift::tableEdits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("gebuehr");

    // Rows: the line with fee (3 pieces), the one without (2 pieces), the oil (2,5 l).
    QTest::newRow("more than open") << 0 << "4"
                                    << "Es kann maximal 3 Stück für den Artikel BP 100 von Bosch zurückgegeben werden."
                                    << "3" << "12,00 (10 %)";
    // The fee is worked out again from the edited quantity: one piece at 4,00. The percentage
    // stays as it is.
    QTest::newRow("less than open") << 0 << "1" << "" << "1" << "4,00 (10 %)";
    QTest::newRow("decimals of pieces")
        << 1 << "1,5"
        << "\"1,5\" ist keine gültige Menge: diese Menge wird in ganzen Zahlen angegeben, ohne Dezimaltrennzeichen (,)."
        << "2" << "0,00 (0 %)";
    // Typed without a unit, the number takes the unit of the line, so the cell reads "1,5 l".
    QTest::newRow("decimals of litres") << 2 << "1,5" << "" << "1,5 l" << "0,00 (0 %)";
    // Read leniently, 1,2, would be 12 litres and refused for its size; it is
    // no quantity at all.
    QTest::newRow("second decimal comma")
        << 2 << "1,2,"
        << "\"1,2,\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens einem Dezimaltrennzeichen (,), "
           "auf Wunsch gefolgt von einer Einheit."
        << "2,5 l" << "0,00 (0 %)";
    // Unlike the single field, the table names the article in its message, since several lines
    // could be meant.
    QTest::newRow("zero") << 2 << "0" << "Es muss eine positive Menge für den Artikel OEL 5 von Bosch angegeben werden."
                          << "2,5 l" << "0,00 (0 %)";
}

// An edit is judged as soon as the cell is left, without "Senden". A refused one puts back the
// quantity and the fee from before; an accepted one changes both and shows no box.
void TestDlgKordoGutschrift::tableEdits()
{
    QFETCH(int, row);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    QFETCH(QString, menge);
    QFETCH(QString, gebuehr);

    Boxen boxen;
    DlgKordoGutschrift dlg(zeilenMitOel({gebuehrZeile(), ohneGebuehr(), "OEL"}));
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    f.tippeInZelle(row, eingabe);

    QCOMPARE(boxen.texte(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    QCOMPARE(f.zelle(row, S::SpMenge), menge);
    QCOMPARE(f.zelle(row, S::SpGebuehr), gebuehr);
    // After a refusal the current cell is the refused one again, so the clerk can type there at
    // once. Where the cursor goes after an accepted edit is not laid down here.
    if (!meldung.isEmpty()) {
        QCOMPARE(f.tabelle()->currentRow(), row);
        QCOMPARE(f.tabelle()->currentColumn(), int(S::SpMenge));
    }
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

// No cell is edited here, so the message comes from the check that "Senden" runs over the whole
// table. The first line passes with its 3 pieces, and the check goes on to the second, which
// becomes the current row.
void TestDlgKordoGutschrift::tableChecksBeforeSending()
{
    // A line whose open quantity is gone by now comes with nothing to return.
    Boxen boxen;
    DlgKordoGutschrift dlg(zeilen({gebuehrZeile(), zeileXml(504, QStringLiteral("ZR 4"), QStringLiteral("0"))}));
    Form f(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    f.klicke("But_senden");

    QCOMPARE(boxen.texte(),
             QStringList{"Es muss eine positive Menge für den Artikel ZR 4 von Bosch angegeben werden."});
    QCOMPARE(f.tabelle()->currentRow(), 1);
    QCOMPARE(f.tabelle()->currentColumn(), int(S::SpMenge));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QVERIFY(dlg.isVisible());
}

void TestDlgKordoGutschrift::requestReadBackByTheServer_data()
{
    QTest::addColumn<QStringList>("xml");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<int>("druckertyp");
    QTest::addColumn<QString>("druckausgabe");
    QTest::addColumn<QStringList>("gesendet");

    // The null text stands for an attribute that has to be missing: without print output the
    // request must not ask for any. The other two kinds ask for "pdfbase64" and "qt".
    QTest::newRow("one line, not printed") << QStringList{gebuehrZeile()} << "2" << 0 << QString()
                                           << QStringList{"501=2"};
    QTest::newRow("one line as PDF") << QStringList{"OEL"} << "1,5" << 1 << "pdfbase64"
                                     << QStringList{"503=1,5"};
    // The line the server does not know is left out of the request.
    QTest::newRow("several lines on the printer")
        << QStringList{gebuehrZeile(), ohneGebuehr(), zeileXml(0, QStringLiteral("NEU 1"), QStringLiteral("1"))}
        << "1" << 2 << "qt" << QStringList{"501=1", "502=2"};
}

void TestDlgKordoGutschrift::requestReadBackByTheServer()
{
    QFETCH(QStringList, xml);
    QFETCH(QString, eingabe);
    QFETCH(int, druckertyp);
    QFETCH(QString, druckausgabe);
    QFETCH(QStringList, gesendet);

    // The last kind differs from the one chosen, so that storing it shows.
    KordoSettings::instance()->setLetzterDruckertyp(3);
    Boxen boxen;
    const LogMitschnitt log;
    DlgKordoGutschrift dlg(zeilenMitOel(xml));
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&dlg, &eingabe, druckertyp]() {
        Form f(&dlg);
        // Serves both forms: with one line the single field is visible and takes the quantity,
        // with several the text goes into the first row of the table.
        if (f.menge()->isVisible())
            ersetze(f.menge(), eingabe);
        else
            f.tippeInZelle(0, eingabe);
        // The outer and repeated blanks in these texts have to be gone in the request: "  B 17 /
        // 4 " is expected there as "B 17 / 4".
        ersetze(f.w<QLineEdit>("Lineed_bestellnummer"), QStringLiteral("  B 17 /  4 "));
        f.tippeInCombo("Combo_besteller", QStringLiteral(" max  mustermann"));
        f.tippeInCombo("Combo_bemerkung", QStringLiteral("Rücknahme   bitte "));
        f.tippeInCombo("Combo_kommission", QStringLiteral("Lager  Nord"));
        f.waehleDrucker(druckertyp);
        f.klicke("But_senden");
    });

    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(boxen.texte(), QStringList{"Die Gutschrift wurde erfolgreich im Auftrag AU-77 erfasst."});
    // The log keeps what was sent, with the document's number.
    QVERIFY2(log.text().contains(QStringLiteral("Gutschrift gesendet: AU-77")), qPrintable(log.text()));
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Information);
    QCOMPARE(KordoSettings::instance()->getLetzterDruckertyp(), druckertyp);

    // A single request, although print output was wanted in two of the rows: the document comes
    // with the answer to "createauftrag" and is not asked for again.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
    QCOMPARE(empfang.requestKey, QStringLiteral("createauftrag"));
    const QDomElement auftrag = empfang.inhalt.documentElement();
    QCOMPARE(auftrag.tagName(), QStringLiteral("auftrag"));
    QCOMPARE(auftrag.attribute(QStringLiteral("typ")), QStringLiteral("gutschrift"));
    QCOMPARE(auftrag.attribute(QStringLiteral("positionsids")), QStringLiteral("server"));
    QCOMPARE(auftrag.attribute(QStringLiteral("bestellnummer")), QStringLiteral("B 17 / 4"));
    // The name goes to the server in small letters as it was typed; the capital letters belong to
    // the list of recent names.
    QCOMPARE(auftrag.attribute(QStringLiteral("bestellername")), QStringLiteral("max mustermann"));
    QCOMPARE(auftrag.attribute(QStringLiteral("bemerkung")), QStringLiteral("Rücknahme bitte"));
    QCOMPARE(auftrag.attribute(QStringLiteral("kommission")), QStringLiteral("Lager Nord"));
    // attribute() gives an empty text for a missing attribute as well as for an empty one, so its
    // presence is checked separately.
    QCOMPARE(auftrag.hasAttribute(QStringLiteral("druckausgabe")), !druckausgabe.isNull());
    QCOMPARE(auftrag.attribute(QStringLiteral("druckausgabe")), druckausgabe);
    // Each line is written as "id=quantity", in the order of the request, so a line that is
    // missing, extra or out of place shows in one comparison.
    QStringList zeilenText;
    for (const QDomElement &zeile : auftragsZeilen(auftrag))
        zeilenText << zeile.attribute(QStringLiteral("id")) + QLatin1Char('=') + zeile.attribute(QStringLiteral("menge"));
    QCOMPARE(zeilenText, gesendet);

    // What happens with the created document.
    if (druckertyp == KordoBelegAusgabe::AlsPdf) {
        QCOMPARE(m_oeffner.urls.size(), 1);
        QCOMPARE(m_oeffner.urls.first().fileName(), QStringLiteral("Beleg_AU-77.pdf"));
    } else {
        QVERIFY(m_oeffner.urls.isEmpty());
    }
    // Of the kinds in these rows the standard printer alone reaches the print function, and it
    // does so once; with no output or with the PDF the list stays empty.
    QCOMPARE(m_druckerArten, druckertyp == KordoBelegAusgabe::Standarddrucker ? QList<int>{druckertyp} : QList<int>());
}

void TestDlgKordoGutschrift::serverOutcome_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("fehlerBox"); // what the one box says, in this order
    QTest::addColumn<int>("letzterZustand");    // the last state passed on to the caller
    QTest::addColumn<QString>("logZeile");      // what the log keeps of it
    // A line of its own per case: a send without answer is remembered for it.
    QTest::addColumn<int>("id");
    // Whether the credit note was filed stays unknown: the next send looks.
    QTest::addColumn<bool>("unbekannt");

    // A refusal is a clear answer: nothing was filed. The line is therefore not remembered as
    // unknown, and the box is an error where the two other cases show a warning.
    QTest::newRow("server refuses")
        << Antwort::mitFehlermeldung(QStringLiteral("Rückgabefrist abgelaufen"))
        << QStringList{"Rückgabefrist abgelaufen", "Die Gutschrift wurde nicht erfasst. Ihre Angaben bleiben erhalten."}
        << int(PelmoraClientConnector::ServerFehler) << "Gutschrift vom Server abgewiesen: " << 611 << false;
    // The time-out the dialog tells itself; the caller hears no connection
    // error that would ask about a new log-in as well.
    QTest::newRow("no answer") << Antwort::stille()
                               << QStringList{"Pelmora-Server", "Ob die Gutschrift erfasst wurde, ist unbekannt – "
                                                                "bitte die Liste aktualisieren.",
                                              "Ihre Angaben bleiben erhalten."}
                               << int(PelmoraClientConnector::Info)
                               << "Gutschrift nicht gesendet oder Ergebnis unbekannt: " << 612 << true;
    // An answer that names no order says nothing of what was credited: the
    // next send looks first.
    QTest::newRow("answer without order")
        << Antwort::mitInhalt(auftragsAntwort(0))
        << QStringList{"hat geantwortet, ohne zu nennen, was er erfasst hat.",
                       "Ob die Gutschrift erfasst wurde, ist unbekannt – bitte die Liste aktualisieren.",
                       "Ihre Angaben bleiben erhalten."}
        << int(PelmoraClientConnector::Info) << "Gutschrift nicht gesendet oder Ergebnis unbekannt: " << 613
        << true;
}

// Whatever failed, the dialog stays open with what was entered and says what
// failed in one box.
void TestDlgKordoGutschrift::serverOutcome()
{
    QFETCH(Antwort, antwort);
    QFETCH(QStringList, fehlerBox);
    QFETCH(int, letzterZustand);
    QFETCH(QString, logZeile);
    QFETCH(int, id);
    QFETCH(bool, unbekannt);
    const LogMitschnitt log;

    // Waiting in vain need not take the full two minutes.
    if (antwort.stumm)
        KordoSettings::instance()->setServerTimeOut(300);
    m_server.setAntwort(RequestCreateAuftrag, antwort);
    // Kind 1 asks for the PDF, so a document taken for created would be opened. The empty URL list
    // further down shows that this did not happen.
    KordoSettings::instance()->setLetzterDruckertyp(1);
    Boxen boxen;
    DlgKordoGutschrift dlg(zeilen({zeileXml(id, QStringLiteral("BP 100"), QStringLiteral("3"))}));
    QSignalSpy zustaendeSpy(&dlg, &DlgKordoGutschrift::stateChanged);
    QString menge;
    // The result Rejected alone does not tell whether the dialog closed itself or was still
    // standing after the steps; this flag does. Compare orderingSwitchedOff(), where it has to be
    // false with the same result.
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(
        &dlg,
        [&dlg, &menge]() {
            Form f(&dlg);
            ersetze(f.menge(), QStringLiteral("2"));
            f.klicke("But_senden");
            menge = f.menge()->text();
        },
        &offen);

    QCOMPARE(ergebnis, int(QDialog::Rejected));
    QVERIFY(offen);
    QCOMPARE(menge, QStringLiteral("2"));
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    QCOMPARE(boxen.gezeigt.size(), 1);
    // A credit note that went out unanswered may have been filed: a warning.
    QCOMPARE(boxen.arten().value(0), unbekannt ? TzMeldung::BoxArt::Warnung : TzMeldung::BoxArt::Fehler);
    const QString text = boxen.texte().first();
    int stelle = 0;
    // The parts have to appear in the given order: each search starts behind the part found before
    // it. A missing part gives -1, which is less than any start, so the check fails and shows the
    // whole text.
    for (const QString &teil : fehlerBox) {
        const int gefunden = text.indexOf(teil, stelle);
        QVERIFY2(gefunden >= stelle, qPrintable(text));
        stelle = gefunden + teil.size();
    }
    // The mark belongs to the id of the line and is asked for without a dialog object, so a later
    // dialog for the same line can find it.
    QCOMPARE(DlgKordoGutschrift::isErgebnisUnbekannt(id), unbekannt);
    // Nothing was put out, and the printer choice stays as it was.
    QVERIFY(m_oeffner.urls.isEmpty());
    QCOMPARE(KordoSettings::instance()->getLetzterDruckertyp(), 1);
    const ConnectorZustaende::Zustaende berichte = ConnectorZustaende::zustaende(zustaendeSpy);
    // last() needs at least one entry, so the list is checked first. The states before the last
    // one are left open.
    QVERIFY(!berichte.isEmpty());
    QCOMPARE(berichte.last().first, letzterZustand);
    QVERIFY2(log.text().contains(logZeile), qPrintable(log.text()));
}

void TestDlgKordoGutschrift::printOutputAfterTheSuccess_data()
{
    QTest::addColumn<bool>("imAntwort");   // the answer to the credit note brings its PDF
    QTest::addColumn<bool>("nachgereicht"); // the document asked for by itself does
    QTest::addColumn<QStringList>("boxen");
    QTest::addColumn<bool>("geoeffnet");

    const QString erfasst = QStringLiteral("Die Gutschrift wurde erfolgreich im Auftrag AU-77 erfasst.");
    // The reply set for the document request names no order here, so the PDF that is opened can
    // have come from the first answer alone.
    QTest::newRow("in the answer") << true << false << QStringList{ erfasst } << true;
    QTest::newRow("asked for by itself") << false << true << QStringList{ erfasst } << true;
    // The missing PDF does not undo the success: the dialog still ends as accepted, and the box
    // about the document comes after the one about the credit note.
    QTest::newRow("not to be had")
        << false << false
        << QStringList{ erfasst, "Der Beleg AU-77 konnte nicht als PDF geöffnet werden. Der Server hat ihn nicht "
                                 "geliefert." }
        << false;
}

// "Als PDF öffnen": the clerk reads first that the credit note is filed; a
// PDF missing from the answer is asked for as any document is, and only a
// PDF that cannot be had at all is named, after the success.
void TestDlgKordoGutschrift::printOutputAfterTheSuccess()
{
    QFETCH(bool, imAntwort);
    QFETCH(bool, nachgereicht);
    QFETCH(QStringList, boxen);
    QFETCH(bool, geoeffnet);

    m_server.setAntwort(RequestCreateAuftrag, Antwort::mitInhalt(auftragsAntwort(77, imAntwort)));
    // The reply to the second request is either the order AU-77 with its PDF or a list without any
    // order.
    m_server.setAntwort(RequestBelegAnfrage, Antwort::mitInhalt(nachgereicht ? auftragsAntwort(77)
                                                                             : auftragsAntwort(0)));
    Boxen gezeigt;
    DlgKordoGutschrift dlg(zeilen({ gebuehrZeile() }));
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&dlg]() {
        Form f(&dlg);
        ersetze(f.menge(), QStringLiteral("1"));
        f.waehleDrucker(KordoBelegAusgabe::AlsPdf);
        f.klicke("But_senden");
    });

    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(gezeigt.texte(), boxen);
    QCOMPARE(gezeigt.arten().value(0), TzMeldung::BoxArt::Information);
    QCOMPARE(m_oeffner.urls.size(), geoeffnet ? 1 : 0);
    if (geoeffnet)
        QCOMPARE(m_oeffner.urls.first().fileName(), QStringLiteral("Beleg_AU-77.pdf"));
    // The requests in the order of their arrival. A missing PDF leads to one "beleganfrage" and
    // never to a second "createauftrag", which would file the credit note twice.
    QStringList anfragen;
    for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen())
        anfragen << empfang.requestKey;
    const QStringList erwartet =
        imAntwort ? QStringList{ "createauftrag" } : QStringList{ "createauftrag", "beleganfrage" };
    QCOMPARE(anfragen, erwartet);
}

// With ordering switched off in the configuration nothing can be returned: the dialog gives a
// notice, closes by itself and sends nothing. The next init() switches ordering on again.
void TestDlgKordoGutschrift::orderingSwitchedOff()
{
    setConfig(false);
    Boxen boxen;
    DlgKordoGutschrift dlg(zeilen({gebuehrZeile()}));
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(
        &dlg, [&dlg]() { Form(&dlg).klicke("But_senden"); }, &offen);

    QCOMPARE(ergebnis, int(QDialog::Rejected));
    QVERIFY(!offen);
    QCOMPARE(boxen.texte(), QStringList{"Beim Lieferanten Teilehandel Muster GmbH ist die Bestellmöglichkeit "
                                        "deaktiviert. Es kann daher keine Rückgabe angemeldet werden."});
    QCOMPARE(boxen.arten().value(0), TzMeldung::BoxArt::Information);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestDlgKordoGutschrift::withoutLinesNothingIsShown()
{
    Boxen boxen;
    DlgKordoGutschrift dlg({});
    // The spy stands before exec(), so the finished signal is counted whether it comes during the
    // call or later from the event loop; one is expected in all.
    QSignalSpy gezeigt(&dlg, &QDialog::finished);
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.isRejected());
    // The posted reject runs without harm later.
    QTRY_COMPARE(gezeigt.count(), 1);
    QVERIFY(boxen.gezeigt.isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestDlgKordoGutschrift::linesUnknownToTheServerAreNotSent()
{
    Boxen boxen;
    // The quantity of 1 would pass the checks; it is the id 0 that keeps the line out of the
    // request. As no other line is left, the dialog says so and sends no empty order.
    DlgKordoGutschrift dlg(zeilen({zeileXml(0, QStringLiteral("NEU 1"), QStringLiteral("1"))}));
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&dlg]() { Form(&dlg).klicke("But_senden"); });

    QCOMPARE(ergebnis, int(QDialog::Rejected));
    QCOMPARE(boxen.texte(), QStringList{"Es sind keine Positionen für die Rückgabe vorhanden."});
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestDlgKordoGutschrift::recentEntriesKeptWhenCancelled()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->addBestellerName(QStringLiteral("Anna"));
    settings->addBemerkung(QStringLiteral("alt"));
    {
        // The block ends the life of the dialog before the lists are read, so nothing it still
        // stores on closing is missed.
        DlgKordoGutschrift dlg(zeilen({gebuehrZeile(), ohneGebuehr()}));
        const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&dlg]() {
            Form f(&dlg);
            f.tippeInCombo("Combo_besteller", QStringLiteral("bernd"));
            f.tippeInCombo("Combo_bemerkung", QStringLiteral("  neue   Bemerkung "));
            f.klicke("But_abbrechen");
        });
        QCOMPARE(ergebnis, int(QDialog::Rejected));
    }
    // Cancelling drops the credit note but keeps what was typed: the new entries stand before the
    // older ones, the name with a capital first letter and the remark without its surplus blanks.
    QCOMPARE(settings->getBestellerNamen(), (QStringList{"Bernd", "Anna"}));
    QCOMPARE(settings->getBemerkungen(), (QStringList{"neue Bemerkung", "alt"}));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

// Makes the QApplication that the widgets need and runs the slots. The test class is declared in
// this source file, so the text generated for its Q_OBJECT has to be included below it, or the
// program would not link.
QTEST_MAIN(TestDlgKordoGutschrift)
#include "tst_dlgkordogutschrift.moc"
