/*
 * Runs the article list dialog against a catalogue test server and checks what it passes on and
 * when it closes. The server starts once, and the dialogs come from dialog(). Apart from the
 * geometry test, the tests fill the dialog with setArtikel and then work on the list inside it.
 * Where the dialog's result matters, WidgetEingabe::fuehreAus runs it and a callback does the
 * clicks. Slots on the dialog's signals note whether it was still visible at that moment, which
 * tells a request sent before closing from one sent after it.
 */
#include "tecdoc/widgets/dlgtecdocartikelliste.h"

#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikellistetesthilfe.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

using namespace ArtikelListeTestHilfe;

// The article list dialog as the article widget opens it: the list inside,
// which requests close the dialog before they leave it, and its geometry.
class TestDlgTecDocArtikelListe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form_data();
    void form();
    void verkaufSchliesst_data();
    void verkaufSchliesst();
    void warenkorbBleibtOffen();
    void anfragenSchliessen_data();
    void anfragenSchliessen();
    void erpAnfragenWeitergereicht();
    void geometrie();

private:
    // The caller owns the dialog, so it is destroyed when the test function returns, before
    // cleanup() ends the catalogue's turn.
    std::unique_ptr<DlgTecDocArtikelListe> dialog(const QString &titel = QStringLiteral("Ersatzartikel"));

    // Shared by the whole run: started once in initTestCase(), with beginne() and beende() around
    // each test function.
    Katalog m_katalog;
};

namespace {

// The vehicle handed to each dialog. The sale test expects its id back, so id and type must stay a
// pair that getFahrzeugID() can be compared by.
TecDocFahrzeug golf()
{
    return TecDocFahrzeug(QJsonObject{ { "linkageTargetId", 5001 }, { "linkageTargetType", "P" } });
}

// Looks the button up by its object name and gives null if the entry has no such child. The name
// must therefore match the form exactly before the result goes to mouseClick.
QAbstractButton *button(WidTecDocArtikelInfo *eintrag, const char *name)
{
    return eintrag->findChild<QAbstractButton *>(QLatin1String(name));
}

} // namespace

void TestDlgTecDocArtikelListe::initTestCase()
{
    QVERIFY2(m_katalog.start(), "the catalogue test server does not start");
}

void TestDlgTecDocArtikelListe::init()
{
    // QtTest calls init() and cleanup() around every data row too, so form() and the other
    // data-driven tests get a fresh turn for each row.
    m_katalog.beginne();
}

void TestDlgTecDocArtikelListe::cleanup()
{
    m_katalog.beende();
}

std::unique_ptr<DlgTecDocArtikelListe> TestDlgTecDocArtikelListe::dialog(const QString &titel)
{
    // The 0 comes back as the list's getSuchArt(), and 4711 as the customer number of each entry
    // and of the ERP request. Changing either here breaks those comparisons.
    return std::make_unique<DlgTecDocArtikelListe>(titel, m_katalog.connector.get(), 0, 4711, golf());
}

void TestDlgTecDocArtikelListe::form_data()
{
    QTest::addColumn<bool>("kompakt");
    // The view travels as int because the test compares it with getAnsicht() as a number, which
    // needs no metatype for the enum.
    QTest::addColumn<int>("ansicht");
    QTest::newRow("kurz view") << false << int(WidTecDocArtikelInfo::AnsichtKurz);
    QTest::newRow("compact setting: mini view") << true << int(WidTecDocArtikelInfo::AnsichtMini);
}

void TestDlgTecDocArtikelListe::form()
{
    QFETCH(bool, kompakt);
    QFETCH(int, ansicht);

    // Set before the dialog and its entries exist, so that they are built under it. Both rows set
    // it explicitly, so neither depends on what the other left behind.
    m_katalog.settings->setMinAnsicht(kompakt);
    auto dlg = dialog(QStringLiteral("Ersatzartikel für 0 986 479 098 von BOSCH"));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Ersatzartikel für 0 986 479 098 von BOSCH"));
    // The form's own size. A stored geometry would replace it, as geometrie() shows.
    QCOMPARE(dlg->size(), QSize(805, 516));
    auto *schliessen = dlg->findChild<QPushButton *>(QStringLiteral("But_schliessen"));
    QCOMPARE(schliessen->text(), QStringLiteral("&Schließen"));
    QVERIFY(!schliessen->icon().isNull());
    QVERIFY(dlg->findChild<QScrollArea *>(QStringLiteral("ScrollArea"))->widgetResizable());
    WidTecDocArtikelListe *liste = dlg->getArtikelListe();
    QCOMPARE(liste->parentWidget(), dlg->findChild<QWidget *>(QStringLiteral("WidContents")));

    const QList<TecDocArtikelWrapper> artikel = ArtikelListeTestHilfe::artikel();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->setArtikel(artikel, WidTecDocArtikelInfo::AktionVerkauf | WidTecDocArtikelInfo::AktionWarenkorb);
    WidgetEingabe::bild(dlg.get(), kompakt ? QStringLiteral("artikellistedialog_mini")
                                           : QStringLiteral("artikellistedialog"));

    QCOMPARE(liste->getSuchArt(), 0);
    QCOMPARE(liste->getEintraege().size(), artikel.size());
    for (WidTecDocArtikelInfo *eintrag : liste->getEintraege()) {
        QCOMPARE(eintrag->getAnsicht(), ansicht);
        // 3 is AktionVerkauf and AktionWarenkorb combined, as passed to setArtikel above; other
        // tests pass the 3 directly.
        QCOMPARE(eintrag->getAktionen(), 3);
        QCOMPARE(eintrag->getKundennummer(), 4711);
    }
    // Search kind 0: the list never offers the search with all suppliers.
    QVERIFY(liste->findChild<QPushButton *>(QStringLiteral("But_alle_einspeiser_suchen"))->isHidden());
}

void TestDlgTecDocArtikelListe::verkaufSchliesst_data()
{
    QTest::addColumn<bool>("abgelehnt"); // the basket could not take the article
    QTest::newRow("taken") << false;
    QTest::newRow("not taken, the list stays") << true;
}

// Clicks the sale button of one entry and lets the slot play the basket. In both rows the dialog
// is still visible when the slot runs. With abgelehnt false it is closed afterwards and the result
// is Accepted; with abgelehnt true it stays open.
void TestDlgTecDocArtikelListe::verkaufSchliesst()
{
    QFETCH(bool, abgelehnt);
    auto dlg = dialog();
    const QList<TecDocArtikelWrapper> artikel = ArtikelListeTestHilfe::artikel();
    QList<bool> offenBeimVerkauf;
    QList<TecDocArtikelWrapper> verkauft;
    QList<TecDocFahrzeug::FahrzeugID> fahrzeuge;
    connect(dlg.get(), &DlgTecDocArtikelListe::wantVerkauf, this,
            [&](TecDocArtikelWrapper a, TecDocFahrzeug f) {
                offenBeimVerkauf << dlg->isVisible();
                verkauft << a;
                fahrzeuge << f.getFahrzeugID();
                // The refusal travels back on the article itself. The slot runs inside the emit,
                // in the same thread, so the flag is set by the time the dialog decides whether to
                // close.
                a->setVerkaufAbgelehnt(abgelehnt);
            });

    // Filled by fuehreAus with whether the dialog was still open after the click.
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(
        dlg.get(),
        [&] {
            dlg->setArtikel(artikel, WidTecDocArtikelInfo::AktionVerkauf | WidTecDocArtikelInfo::AktionWarenkorb);
            QTest::mouseClick(button(dlg->getArtikelListe()->getEintraege().at(TrwVoll), "But_verkaufen"),
                              Qt::LeftButton);
        },
        &offen);
    // Open while the basket takes the article; closed once it has.
    QCOMPARE(offenBeimVerkauf, QList<bool>{ true });
    // The article must be the same object and not an equal copy, because the refusal flag set in
    // the slot has to reach the dialog through it.
    QVERIFY(verkauft.at(0).isSameObject(artikel.at(TrwVoll)));
    QCOMPARE(fahrzeuge.at(0), golf().getFahrzeugID());
    QCOMPARE(offen, abgelehnt);
    // In the refused row the dialog has stayed open, so the accepted result and the stopped list
    // below are not expected.
    if (abgelehnt)
        return;
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QVERIFY(!dlg->isRejected());
    // The list is stopped: its entries take no more actions, answers are ignored.
    WidTecDocArtikelListe *liste = dlg->getArtikelListe();
    QVERIFY(liste->isAbgebrochen());
    QVERIFY(liste->getEintraege().at(0)->isAktionenGesperrt());
    // Taken before a late answer is delivered by hand. The article gets ERP data first, and the
    // count must still not move.
    const int beantwortet = liste->getAnzahlBeantwortet();
    setErp(artikel.at(0), 1, 1);
    liste->slotShowKesvanArtikelInformation(artikel.at(0));
    QCOMPARE(liste->getAnzahlBeantwortet(), beantwortet);
}

// Unlike a sale, a basket request leaves the dialog open, so two entries can be put in the basket
// one after the other before the close button ends it.
void TestDlgTecDocArtikelListe::warenkorbBleibtOffen()
{
    auto dlg = dialog();
    const QList<TecDocArtikelWrapper> artikel = ArtikelListeTestHilfe::artikel();
    QList<TecDocArtikelWrapper> korb;
    QList<bool> offenBeimKorb;
    connect(dlg.get(), &DlgTecDocArtikelListe::wantWarenkorb, this, [&](TecDocArtikelWrapper a, TecDocFahrzeug) {
        korb << a;
        offenBeimKorb << dlg->isVisible();
    });
    // Watches the other request, to show that a basket click does not also send a sale.
    QSignalSpy verkauf(dlg.get(), &DlgTecDocArtikelListe::wantVerkauf);

    const int ergebnis = WidgetEingabe::fuehreAus(dlg.get(), [&] {
        dlg->setArtikel(artikel, WidTecDocArtikelInfo::AktionVerkauf | WidTecDocArtikelInfo::AktionWarenkorb);
        const QList<WidTecDocArtikelInfo *> eintraege = dlg->getArtikelListe()->getEintraege();
        QTest::mouseClick(button(eintraege.at(BoschBelueftet), "But_warenkorb"), Qt::LeftButton);
        QTest::mouseClick(button(eintraege.at(Zimmermann), "But_warenkorb"), Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_schliessen")), Qt::LeftButton);
    });
    // The close button also gives Accepted, so this result alone does not say that a request
    // closed the dialog.
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(korb.size(), 2);
    QVERIFY(korb.at(0).isSameObject(artikel.at(BoschBelueftet)));
    QVERIFY(korb.at(1).isSameObject(artikel.at(Zimmermann)));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(offenBeimKorb, (QList<bool>{ true, true }));
    QCOMPARE(verkauf.count(), 0);
    QVERIFY(dlg->getArtikelListe()->isAbgebrochen());
}

void TestDlgTecDocArtikelListe::anfragenSchliessen_data()
{
    QTest::addColumn<bool>("oeNummer");
    QTest::newRow("OE number") << true;
    QTest::newRow("vehicle") << false;
}

// These requests close the dialog first and are sent afterwards, the reverse of a sale. Both slots
// write to the same list, so a single false means that exactly one request arrived and that the
// dialog was already hidden.
void TestDlgTecDocArtikelListe::anfragenSchliessen()
{
    QFETCH(bool, oeNummer);

    auto dlg = dialog();
    QStringList nummern;
    QList<TecDocFahrzeug::FahrzeugID> fahrzeuge;
    QList<bool> offen;
    connect(dlg.get(), &DlgTecDocArtikelListe::wantOENummer, this, [&](QString nummer) {
        nummern << nummer;
        offen << dlg->isVisible();
    });
    connect(dlg.get(), &DlgTecDocArtikelListe::wantFahrzeug, this, [&](TecDocFahrzeug::FahrzeugID id) {
        fahrzeuge << id;
        offen << dlg->isVisible();
    });
    // Differs from golf() in its id, 7002 against 5001, so a match shows that the id came from the
    // entry's signal and not from the dialog's own vehicle.
    const TecDocFahrzeug::FahrzeugID passat = TecDocFahrzeug(QJsonObject{ { "linkageTargetId", 7002 },
                                                                          { "linkageTargetType", "P" } })
                                                  .getFahrzeugID();
    const int ergebnis = WidgetEingabe::fuehreAus(dlg.get(), [&] {
        dlg->setArtikel(ArtikelListeTestHilfe::artikel(), 3);
        // An entry's detail tabs send these; the entry itself is the sender.
        WidTecDocArtikelInfo *eintrag = dlg->getArtikelListe()->getEintraege().at(AteBelueftet);
        if (oeNummer)
            emit eintrag->wantOENummer(QStringLiteral("8E0 615 301 Q"));
        else
            emit eintrag->wantFahrzeug(passat);
    });
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(offen, QList<bool>{ false });
    if (oeNummer)
        QCOMPARE(nummern, QStringList{ "8E0 615 301 Q" });
    else
        QCOMPARE(fahrzeuge, QList<TecDocFahrzeug::FahrzeugID>{ passat });
}

// Filling the list sends the ERP request at once: it has arrived when setArtikel returns, with no
// event loop in between. It is one request for six articles, not one for each article.
void TestDlgTecDocArtikelListe::erpAnfragenWeitergereicht()
{
    auto dlg = dialog();
    QList<QList<TecDocArtikelWrapper>> anfragen;
    QList<QObject *> herkunft;
    QList<int> kunden;
    connect(dlg.get(), &DlgTecDocArtikelListe::wantKesvanArtikelListenInformation, this,
            [&](QList<TecDocArtikelWrapper> artikel, QObject *origin, int kundennummer, bool) {
                anfragen << artikel;
                herkunft << origin;
                kunden << kundennummer;
            });
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->setArtikel(ArtikelListeTestHilfe::artikel(), 3);
    QCOMPARE(anfragen.size(), 1);
    QCOMPARE(anfragen.at(0).size(), 6);
    // The answers go to the list itself.
    QCOMPARE(herkunft.at(0), dlg->getArtikelListe());
    QCOMPARE(kunden.at(0), 4711);
    // Cancelling stops the list just as a sale or the close button does.
    dlg->reject();
    QVERIFY(dlg->isRejected());
    QVERIFY(dlg->getArtikelListe()->isAbgebrochen());
}

// The first dialog lives in its own block, so it is closed and destroyed before the second one is
// built. The second is never shown, so its size and position must already be restored by the
// constructor.
void TestDlgTecDocArtikelListe::geometrie()
{
    {
        auto dlg = dialog();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->resize(720, 540);
        dlg->move(30, 20);
        dlg->accept();
    }
    auto dlg = dialog();
    QCOMPARE(dlg->size(), QSize(720, 540));
    // The test screen (800 pixels) is narrower than the form's width, so
    // the position is pulled in horizontally before the size comes back.
    QCOMPARE(dlg->pos().y(), 20);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// below it.
QTEST_MAIN(TestDlgTecDocArtikelListe)
#include "tst_dlgtecdocartikelliste.moc"
