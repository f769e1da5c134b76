#include "client/basket/dlgkordoartikelauswahl.h"
#include "client/basket/dlgkordolagerinfo.h"
#include "client/basket/dlgkordomanuellerartikel.h"
#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "client/basket/dlgkordostaffelinfo.h"
#include "client/basket/kordotable.h"
#include "client/documents/widkordosummen.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/artikelanfragetesthilfe.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/mengentexte.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/wartenstopp.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/widgeteingabe.h"
#include "tests/support/zeichenprotokoll.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "utils/tzclock.h"
#include "utils/tzfarben.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"
#include "widgets/widmultiplexerlagerinfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMap>
#include <QRadioButton>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <optional>

using namespace ReiterTest;
using AnfrageTest::artikel;
using Antwort = TestPelmoraServer::Antwort;
using W = WidKordoArtikelAnfrage;

namespace {

enum Id : int {
    Oelfilter = 11,      // OF 100, 10,00, list price 12,50, stock 5
    OelfilterGross = 12, // OF 101, 20,00, no stock
    Zuendkerze = 21,     // ZK 1, sold in fours
    Bremsscheibe = 31,   // BS 1, no stock, substitutes 32 and 33
    ScheibeZwei = 32,    // BS 2, sold in twos
    ScheibeFuenf = 33,   // BS 3, sold in fives
    ScheibeVier = 34,    // BS 4, sold in fours
    Ungepreist = 41,     // UP 1, priced only when asked for by id
    Staffel = 51,        // ST 1, tiers 1, 10 and 50
    Zusatz = 61,         // ZU 1, add-on articles 62 (two of them) and 63
    ZusatzRolle = 62,
    ZusatzPumpe = 63,
    Pfandteil = 71,      // PF 1, deposit 5,00
    Lieferanten = 81,    // MX 1, no own stock; suppliers 7 (8,00) and 9 (9,00) deliver
    Hoechstmenge = 91,   // MH 1, at most 8 per order
    Vorrat = 95          // VR 1, 5.000 in stock
};

AnfrageTest::Katalog katalog()
{
    AnfrageTest::Katalog k;
    k.add(Oelfilter, artikel(QStringLiteral("OF 100"), QStringLiteral("Ölfilter"), QStringLiteral("10,00"), 5,
                             QStringLiteral(R"(listenpreis="12,50" kurznummer="OF100" herstellernummer="W 712" )"
                                            R"(eancode="4011558" einspeiserid="4")")));
    k.add(OelfilterGross, artikel(QStringLiteral("OF 101"), QStringLiteral("Ölfilter groß"),
                                  QStringLiteral("20,00"), 0));
    k.add(Zuendkerze, artikel(QStringLiteral("ZK 1"), QStringLiteral("Zündkerze"), QStringLiteral("2,50"), 40,
                              QStringLiteral(R"(verkaufseinheit="4")")));
    AnfrageTest::Eintrag scheibe =
        artikel(QStringLiteral("BS 1"), QStringLiteral("Bremsscheibe"), QStringLiteral("30,00"), 0);
    scheibe.kinder += QStringLiteral(R"(<ersatzartikel id="32"/><ersatzartikel id="33"/><ersatzartikel id="34"/>)");
    scheibe.ersatz = {ScheibeZwei, ScheibeVier, ScheibeFuenf};
    k.add(Bremsscheibe, scheibe);
    k.add(ScheibeZwei, artikel(QStringLiteral("BS 2"), QStringLiteral("Bremsscheibe Satz"), QStringLiteral("50,00"),
                               10, QStringLiteral(R"(verkaufseinheit="2")")));
    k.add(ScheibeFuenf, artikel(QStringLiteral("BS 3"), QStringLiteral("Bremsscheibe Fünfer"),
                                QStringLiteral("60,00"), 10, QStringLiteral(R"(verkaufseinheit="5")")));
    k.add(ScheibeVier, artikel(QStringLiteral("BS 4"), QStringLiteral("Bremsscheibe Vierer"),
                               QStringLiteral("70,00"), 10, QStringLiteral(R"(verkaufseinheit="4")")));
    AnfrageTest::Eintrag zusatz =
        artikel(QStringLiteral("ZU 1"), QStringLiteral("Zahnriemensatz"), QStringLiteral("90,00"), 4);
    zusatz.kinder += QStringLiteral(R"(<zusatzartikel id="62" menge="2"/><zusatzartikel id="63"/>)");
    k.add(Zusatz, zusatz);
    k.add(ZusatzRolle, artikel(QStringLiteral("ZU 2"), QStringLiteral("Spannrolle"), QStringLiteral("15,00"), 4));
    k.add(ZusatzPumpe, artikel(QStringLiteral("ZU 3"), QStringLiteral("Wasserpumpe"), QStringLiteral("45,00"), 4));
    AnfrageTest::Eintrag ungepreist;
    ungepreist.attribute =
        QStringLiteral(R"(artikelnummer="UP 1" beschreibung="Ungepreist" hersteller="Mann" mwst="19")");
    ungepreist.attributePerId = ungepreist.attribute + QStringLiteral(R"( kalkuliert="T")");
    ungepreist.kinderPerId = QStringLiteral(R"(<staffel menge="1" nettopreis="7,00" bruttopreis="8,33"/>)");
    k.add(Ungepreist, ungepreist);
    AnfrageTest::Eintrag staffel =
        artikel(QStringLiteral("ST 1"), QStringLiteral("Staffelteil"), QStringLiteral("5,00"), 100);
    staffel.kinder += QStringLiteral(R"(<staffel menge="10" nettopreis="4,00" bruttopreis="4,76"/>)"
                                     R"(<staffel menge="50" nettopreis="3,00" bruttopreis="3,57"/>)");
    k.add(Staffel, staffel);
    k.add(Hoechstmenge, artikel(QStringLiteral("MH 1"), QStringLiteral("Kontingentteil"), QStringLiteral("9,00"), 20,
                                QStringLiteral(R"(maximalverkaufsmenge="8")")));
    k.add(Vorrat, artikel(QStringLiteral("VR 1"), QStringLiteral("Schraube"), QStringLiteral("0,10"), 5000));
    k.add(Pfandteil, artikel(QStringLiteral("PF 1"), QStringLiteral("Batterie"), QStringLiteral("80,00"), 3,
                             QStringLiteral(R"(pfand="5,00")")));
    return k;
}

// MX 1: no own stock; suppliers 7 (8,00) and 9 (9,00) deliver.
AnfrageTest::Eintrag mitLieferanten()
{
    return artikel(QStringLiteral("MX 1"), QStringLiteral("Bremsbelag"), QStringLiteral("10,00"), 0, QString(),
                   QStringLiteral(R"(<multiplexerlieferant id="7" name="Alpha" nettopreis="8,00">)"
                                  R"(<multiplexerlagerinfo status="ja" lieferdauer="60" meldung="5"/>)"
                                  R"(</multiplexerlieferant>)"
                                  R"(<multiplexerlieferant id="9" name="Gamma" nettopreis="9,00">)"
                                  R"(<multiplexerlagerinfo status="ja" lieferdauer="60" meldung="3"/>)"
                                  R"(</multiplexerlieferant>)"));
}

// The search entries of the article requests the server received, as
// "type:pattern:quantity" or "2:id:quantity".
QStringList anfragen(const TestPelmoraServer &server)
{
    QStringList liste;
    for (const TestPelmoraServer::Empfang &empfang : server.empfangen()) {
        if (empfang.requestKey != QLatin1String("artikelanfrage"))
            continue;
        PelmoraArtikelAnfrage anfrage;
        anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
        for (int index : anfrage.getIndizes()) {
            const QString was = anfrage.getSuchTyp(index) == PelmoraArtikelAnfrage::ArtikelId
                ? QString::number(anfrage.getArtikelID(index))
                : anfrage.getSuchmuster(index);
            liste << QStringLiteral("%1:%2:%3")
                         .arg(anfrage.getSuchTyp(index))
                         .arg(was, anfrage.getMenge(index).toString(QStringLiteral(".")));
        }
    }
    return liste;
}

// Plays the user in the price-tier dialog: the tier of 10 pieces, then OK.
void staffelZehn(DlgKordoStaffelInfo *dlg)
{
    auto *tab = ReiterTest::kind<TzTable>(dlg, "Tab");
    for (int row = 0; row < tab->rowCount(); ++row) {
        if (tab->getMenge(row, DlgKordoStaffelInfo::SpalteMenge) == Menge(10.0))
            tab->setCurrentCell(row, DlgKordoStaffelInfo::SpalteMenge);
    }
    QTest::mouseClick(ReiterTest::kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
}

} // namespace

class TestWidKordoArtikelAnfrage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formOfTheTab();
    void numberEnteredAndQuantityTyped();
    void scannedNumbersEachLookedUp_data();
    void scannedNumbersEachLookedUp();
    void scannedBurstNeverLandsInAQuantity_data();
    void scannedBurstNeverLandsInAQuantity();
    void questionTakesNoKeyTypedBeforeIt_data();
    void questionTakesNoKeyTypedBeforeIt();
    void scannedKeysDoNotStopTheWait();
    void searchPatternIsSimplified();
    void severalAnswersAreChosen_data();
    void severalAnswersAreChosen();
    void unknownNumberIsDescribedByHand_data();
    void unknownNumberIsDescribedByHand();
    void failedLookupChangesNothing_data();
    void failedLookupChangesNothing();
    void emptySearchWarns();
    void pricesUnitsAndStock();
    void columnChoiceKeepsTheContentsColumns();
    void stockColumnsFollowTheNeededQuantity_data();
    void stockColumnsFollowTheNeededQuantity();
    void articleEnteredTwice_data();
    void articleEnteredTwice();
    void raisedQuantityRedrawsOnlyItsRow();
    void lineGrossAgreesWithTheTotal();
    void quantityAboveTheStockAsksAgain();
    void deliveryTimeCell_data();
    void deliveryTimeCell();
    void deliveryTimeOfTheLinesSupplier_data();
    void deliveryTimeOfTheLinesSupplier();
    void stockColoursFollowTheSettings();
    void unpricedArticleIsAskedForById();
    void priceTiersChooseTheQuantity();
    void quantityFromTheHandOverIsRounded();
    void quantityAboveTheMaximumIsSaid();
    void addOnArticlesAreOffered();
    void copiedDocumentKeepsItsAddOns_data();
    void copiedDocumentKeepsItsAddOns();
    void substitutesOfferedWhenShort_data();
    void substitutesOfferedWhenShort();
    void substituteQuantityIsRoundedToItsUnit();
    void substitutesAmongTheChoiceAreNotOfferedAgain();
    void noSubstitutesAreReported();
    void substituteTakenFromTheMenuStartsWithOneUnit();
    void cancelledDuplicateAddsNoFurtherSubstitute();
    void substituteRaisingAQuantityRedrawsOnlyChangedRows();
    void substituteFromTheMenuEndsWhereTheClerkGoesOn_data();
    void substituteFromTheMenuEndsWhereTheClerkGoesOn();
    void rowCaptionsAndTextLines();
    void typedQuantityKeepsTheRowCaptions();
    void textLineOfSeveralLines();
    void deleteRemovesTheBoundTextLine();
    void deleteWithoutCurrentRow();
    void deletionDrawsTheCaptionsInSight_data();
    void deletionDrawsTheCaptionsInSight();
    void functionKeyAndMnemonicBothPress_data();
    void functionKeyAndMnemonicBothPress();
    void refusedQuantityIsPutBack();
    void typedTextThatIsNoQuantity_data();
    void typedTextThatIsNoQuantity();
    void quantityTexts_data();
    void quantityTexts();
    void quantityTypedBeforeTheHandBack_data();
    void quantityTypedBeforeTheHandBack();
    void clearedBasketHidesHeaderAndBranchStock();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void textBlockFromTheContextMenu();
    void columnSetsFollowTheConfiguration_data();
    void columnSetsFollowTheConfiguration();
    void supplierRuleButton_data();
    void supplierRuleButton();
    void stockDialogSaysWhenItsFiguresAreOld_data();
    void stockDialogSaysWhenItsFiguresAreOld();
    void waitsNameWhatTheyWaitFor_data();
    void waitsNameWhatTheyWaitFor();
    void stockDialogKeepsTheOwnWholesaler_data();
    void stockDialogKeepsTheOwnWholesaler();
    void stockDialogAfterAnAddOnlyWithSuppliers_data();
    void stockDialogAfterAnAddOnlyWithSuppliers();
    void searchIsRememberedOnceTheLineIsThere();
    void savedBasketComesBack();
    void catalogueSaleComesIntoTheTab();
    void catalogueSaleWithoutAnswerOfTheCard_data();
    void catalogueSaleWithoutAnswerOfTheCard();
    void answerForAnotherArticleIsNotTaken_data();
    void answerForAnotherArticleIsNotTaken();
    void makerCellWithoutMakerNumber();
    void focusSelectsTheNumber();
    void filledBasketLooksRight();

private:
    void zeige();
    void aktiviere();
    // Types the number into the field and presses Enter.
    void suche(const QString &nummer, bool exakt = true);
    KordoTable *tabelle() const { return kind<KordoTable>(m_tab, "Tab_artikel"); }
    QLineEdit *nummernfeld() const { return kind<QLineEdit>(m_tab, "Lineed_artikelnummer"); }
    // The shown text of a cell.
    QString text(int row, int column) const { return tabelle()->getItem(row, column)->getText(); }
    QStringList artikelnummern() const;
    // The message shown (none when empty) and the quantity of line 0 in the
    // cell and in the basket.
    void pruefeMengeNachMeldung(const Boxen &boxen, const QString &meldung, double menge);
    // The rows OF 100, BS 2 and BS 1 (the two discs taken as substitutes).
    void fuelleFilterUndScheiben();
    // Puts a mark into every row's description, which a row filled again
    // loses; returns the mark.
    QString markiereBeschreibungen();
    // Takes the rows of those article numbers in the choice dialog.
    static void waehle(DlgKordoArtikelAuswahl *dlg, const QStringList &nummern);
    QStringList menuEintraege(int row, const QString &wahl = QString());
    // The next article request fails: 0 with the server's message, 1 without
    // a connection, 2 without an answer in time (the time-out made short).
    bool stoereServer(int fall, const QString &meldung);
    // The text of the net (column 22) or gross (23) sum of the totals panel.
    QString summenText(int spalte) const;

    TestPelmoraServer m_server;
    // The catalogue service behind the lines' maker cells.
    TestTecDocServer m_tecdoc;
    AnfrageTest::Katalog m_katalog;
    QTabWidget *m_reiter = nullptr;
    WidKordoArtikelAnfrage *m_tab = nullptr;
};

void TestWidKordoArtikelAnfrage::initTestCase()
{
    initProgramm();
    QVERIFY(m_server.start());
    QVERIFY(m_tecdoc.start());
    m_tecdoc.verbinden(PelmoraClientSettings::getTzSettings());
    m_katalog = katalog();
}

void TestWidKordoArtikelAnfrage::init()
{
    AnfrageTest::einstellungen(m_server);
    PelmoraClientSettings::getTzSettings()->remove(QStringLiteral("KordoArtikelAnfrage"));
    PelmoraClientSettings::getTzSettings()->remove(QStringLiteral("Textbausteine"));
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &e) { return m_katalog.antwort(e); });
    m_reiter = new QTabWidget;
    m_tab = new WidKordoArtikelAnfrage(QStringLiteral("Warenkorb 1"), m_reiter);
    m_reiter->addTab(m_tab, QStringLiteral("Warenkorb 1"));
    m_tab->updateConfig();
}

void TestWidKordoArtikelAnfrage::cleanup()
{
    delete m_reiter;
    m_reiter = nullptr;
    m_tab = nullptr;
}

void TestWidKordoArtikelAnfrage::zeige()
{
    QVERIFY(zeigeAktiv(m_reiter, QSize(1200, 500)));
}

void TestWidKordoArtikelAnfrage::suche(const QString &nummer, bool exakt)
{
    auto *check = kind<QCheckBox>(m_tab, "Check_exakt");
    if (check->isChecked() != exakt)
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    ersetze(nummernfeld(), nummer);
    QTest::keyClick(nummernfeld(), Qt::Key_Return);
    aktiviere();
}

void TestWidKordoArtikelAnfrage::aktiviere()
{
    // A closed dialog takes the window's activation along on the offscreen
    // platform; the user's window has it again before the next step.
    if (!m_reiter->isVisible() || QApplication::activeWindow() == m_reiter)
        return;
    m_reiter->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_reiter));
}

QString TestWidKordoArtikelAnfrage::summenText(int spalte) const
{
    auto *summe = kind<WidKordoSummen>(m_tab, "Summe");
    QFrame *feld = summe->getSummenFeld(spalte == W::SpalteGesamtNetto ? WidSummen::EinkaufspreisNetto
                                                                       : WidSummen::EinkaufspreisBrutto);
    QLabel *label = feld ? feld->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QStringLiteral("<kein Feld>");
}

void TestWidKordoArtikelAnfrage::fuelleFilterUndScheiben()
{
    m_tab->anfrageArtikel(QStringLiteral("OF 100"), 1, QString(), Menge(1.0));
    for (const QString &wahl : {QStringLiteral("BS 2"), QStringLiteral("BS 1")}) {
        auto spieler = imDialog<DlgKordoArtikelAuswahl>([wahl](DlgKordoArtikelAuswahl *dlg) { waehle(dlg, {wahl}); });
        m_tab->anfrageArtikel(QStringLiteral("BS 1"), 1, QString(), Menge(1.0));
    }
}

QString TestWidKordoArtikelAnfrage::markiereBeschreibungen()
{
    const QString marke = QStringLiteral("unverändert");
    for (int row = 0; row < tabelle()->rowCount(); ++row)
        tabelle()->setDisplayText(row, W::SpalteBeschreibung, marke);
    return marke;
}

QStringList TestWidKordoArtikelAnfrage::artikelnummern() const
{
    QStringList liste;
    for (int row = 0; row < tabelle()->rowCount(); ++row)
        liste << tabelle()->getString(row, W::SpalteArtikelnummer);
    return liste;
}

void TestWidKordoArtikelAnfrage::formOfTheTab()
{
    zeige();
    QCOMPARE(kind<QLabel>(m_tab, "Lblf_artikelnummer")->text(), QStringLiteral("Referenz&nummer:"));
    QCOMPARE(kind<QLabel>(m_tab, "Lblf_artikelnummer")->buddy(), nummernfeld());
    QCOMPARE(kind<QCheckBox>(m_tab, "Check_exakt")->text(), QStringLiteral("Ex&akte Suche"));
    const QList<QPair<const char *, QString>> knoepfe = {{"But_suche", QStringLiteral("S&uchen")},
                                                         {"But_schliessen", QStringLiteral("S&chließen")},
                                                         {"But_loeschen", QStringLiteral("&Löschen")},
                                                         {"But_tecdoc", QStringLiteral("Teile&katalog")}};
    for (const auto &knopf : knoepfe) {
        auto *button = kind<QPushButton>(m_tab, knopf.first);
        QCOMPARE(button->text(), knopf.second);
        QVERIFY(!button->icon().isNull());
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    }
    auto *senden = kind<QToolButton>(m_tab, "But_senden");
    QCOMPARE(senden->text(), QStringLiteral("&Senden... (F12)"));
    QCOMPARE(senden->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(senden->menu()->actions().size(), 1);
    QCOMPARE(senden->menu()->actions().first()->text(), QStringLiteral("Nur markierte Positionen..."));
    QCOMPARE(senden->menu()->actions().first()->shortcut(), QKeySequence(Qt::SHIFT + Qt::Key_F12));
    // Every mnemonic of the tab reaches its control, the two beside a
    // function key among them.
    const QStringList tot = FensterPruefung::wirkungsloseKuerzel(m_reiter);
    QVERIFY2(tot.isEmpty(), qPrintable(tot.join(QLatin1Char('\n'))));
    auto *warenkorb = kind<QToolButton>(m_tab, "But_warenkorb");
    QCOMPARE(warenkorb->text(), QStringLiteral("E&xterne Warenkörbe"));
    QCOMPARE(warenkorb->popupMode(), QToolButton::InstantPopup);
    QStringList menu;
    for (QAction *action : warenkorb->menu()->actions())
        menu << action->text() + QLatin1Char('/') + action->data().toString();
    QCOMPARE(menu, (QStringList{"Warenkorb-I&mport.../0", "&CSV-Import.../1", "/", "C&SV-Export.../3",
                                "TecDoc-E&xport.../2"}));
    QCOMPARE(warenkorb->menu()->actions().first()->shortcut(), QKeySequence(Qt::Key_F11));
    // Neither the catalogue nor multiplexer suppliers are configured.
    QVERIFY(!kind<QPushButton>(m_tab, "But_tecdoc")->isVisible());
    QVERIFY(!kind<QWidget>(m_tab, "Wid_multiplexer_lieferantenvorgabe")->isVisible());
    QVERIFY(kind<QWidget>(m_tab, "Wid_schliessen")->isVisible());
    m_tab->setSchliessenHidden(true);
    QVERIFY(!kind<QWidget>(m_tab, "Wid_schliessen")->isVisible());
    QCOMPARE(m_tab->focusPolicy(), Qt::StrongFocus);

    // A tab as it is built, before the configuration reaches it.
    WidKordoArtikelAnfrage neu(QStringLiteral("Neu"), m_reiter);
    KordoTable *tab = kind<KordoTable>(&neu, "Tab_artikel");
    QCOMPARE(tab->columnCount(), 28);
    QCOMPARE(tab->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(tab->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(tab->getStretchSpalte(), int(W::SpalteBeschreibung));
    QVERIFY(tab->verticalHeader()->isHidden());
    QVERIFY(tab->horizontalHeader()->sectionsMovable());
    QCOMPARE(tab->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("EinspeiserID"));
    QCOMPARE(tab->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Menge"));
    QCOMPARE(tab->model()->headerData(25, Qt::Horizontal).toString(), QStringLiteral("-"));
    QList<int> sichtbar;
    for (int column = 0; column < tab->columnCount(); ++column) {
        if (!tab->isColumnHidden(column))
            sichtbar << column;
    }
    QCOMPARE(sichtbar, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 18, 22, 23, 24, 26}));
}

void TestWidKordoArtikelAnfrage::numberEnteredAndQuantityTyped()
{
    zeige();
    QSignalSpy fokus(m_tab, &W::wantFocus);
    suche(QStringLiteral("of 100"));
    QCOMPARE(anfragen(m_server), QStringList{"1:OF 100:1"});
    QCOMPARE(fokus.count(), 1);
    QCOMPARE(artikelnummern(), QStringList{"OF 100"});
    QCOMPARE(text(0, W::SpalteArtikelId), QStringLiteral("#11"));
    QCOMPARE(text(0, W::SpalteBeschreibung), QStringLiteral("Ölfilter"));
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(1.0));
    // The field is emptied and the cursor waits in the quantity cell.
    QVERIFY(nummernfeld()->text().isEmpty());
    QTRY_VERIFY(tabelle()->hasFocus());
    QCOMPARE(tabelle()->currentRow(), 0);
    QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));

    QTest::keyClicks(tabelle(), QStringLiteral("3"));
    QTest::keyClick(tabelle(), Qt::Key_Return);
    QTRY_COMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(3.0));
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(3.0));
    QCOMPARE(text(0, W::SpalteGesamtNetto), QStringLiteral("30,00"));
    // Enter leads back to the number field for the next article.
    QTRY_VERIFY(nummernfeld()->hasFocus());
    QCOMPARE(PelmoraClientSettings::getTzSettings()->getStringList(QStringLiteral("ArtikelnummerHistorie")),
             QStringList{"OF 100"});
    QCOMPARE(KordoSettings::instance()->getArtikelSuchTyp(), 1);
}

namespace {

// What a scanner types, by the number whose look-up it is typed into.
using ScannerTasten = QMap<QString, QString>;

// Closes every question that comes up while it lives and names it: a burst
// that should ask nothing fails instead of waiting for an answer.
class Fragenwache : public QObject
{
public:
    Fragenwache()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            QWidget *frage = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<QDialog *>(frage);
            if (!dialog || !dialog->isVisible())
                return;
            m_fragen << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        });
        m_timer.start();
    }
    QStringList fragen() const { return m_fragen; }

private:
    QTimer m_timer;
    QStringList m_fragen;
};

} // namespace

void TestWidKordoArtikelAnfrage::scannedNumbersEachLookedUp_data()
{
    // What the scanner types while each look-up still waits for the server,
    // by the number asked for; or what it typed at the first number's
    // Enter, which the window system holds back while the program waits.
    QTest::addColumn<ScannerTasten>("waehrend");
    QTest::addColumn<QString>("danach");
    QTest::newRow("the whole burst typed while the first look-up waits")
        << ScannerTasten{{"OF 100", "OF 101\rPF 1\r"}} << QString();
    QTest::newRow("each number typed while the one before is looked up")
        << ScannerTasten{{"OF 100", "OF 101\r"}, {"OF 101", "PF 1\r"}} << QString();
    QTest::newRow("keys held back until the look-up ended")
        << ScannerTasten() << QStringLiteral("OF 101\rPF 1\r");
}

// A scanner types a number and Enter and the next number at once, faster
// than the server answers: each number becomes its own look-up, in the
// order scanned, and none of the keys lands in a quantity. The cursor waits
// in the quantity of the last line.
void TestWidKordoArtikelAnfrage::scannedNumbersEachLookedUp()
{
    QFETCH(ScannerTasten, waehrend);
    QFETCH(QString, danach);
    zeige();
    Boxen boxen;
    // The server answers only once the keys of the scanner are typed.
    m_server.setAntwortHandler([this, &waehrend](const TestPelmoraServer::Empfang &e) {
        const PelmoraArtikelAnfrage anfrage = WarenkorbTest::artikelAnfrage(e.inhalt);
        const QString nummer = anfrage.getIndizes().isEmpty() ? QString() : anfrage.getSuchmuster(anfrage.getIndizes().first());
        const QString tasten = waehrend.take(nummer);
        if (!tasten.isEmpty())
            QTest::keyClicks(nummernfeld(), tasten);
        // A number made of two scanned ones is known to nobody: said at
        // once, instead of the question for an article described by hand.
        if (!QStringList{"OF 100", "OF 101", "PF 1"}.contains(nummer))
            return Antwort::mitFehlermeldung(QStringLiteral("Unbekannt: ") + nummer);
        return m_katalog.antwort(e);
    });
    auto *check = kind<QCheckBox>(m_tab, "Check_exakt");
    if (!check->isChecked())
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    QVERIFY(check->isChecked());
    nummernfeld()->setFocus();
    WidgetEingabe::tippeInsFenstersystem(QStringLiteral("OF 100\r") + danach);

    QTRY_COMPARE(artikelnummern(), (QStringList{"OF 100", "OF 101", "PF 1"}));
    QCOMPARE(anfragen(m_server), (QStringList{"1:OF 100:1", "1:OF 101:1", "1:PF 1:1"}));
    QVERIFY(waehrend.isEmpty());
    for (int row = 0; row < 3; ++row)
        QCOMPARE(m_tab->getWarenkorb().getPosition(row)->getMenge(), Menge(1.0));
    QCOMPARE(boxen.texte(), QStringList());
    QVERIFY(nummernfeld()->text().isEmpty());
    // (The list of earlier numbers, shown over the window while the first
    // was typed, took the window's activation along offscreen.)
    aktiviere();
    QTRY_VERIFY(tabelle()->hasFocus());
    QCOMPARE(tabelle()->currentRow(), 2);
    QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));
}

void TestWidKordoArtikelAnfrage::scannedBurstNeverLandsInAQuantity_data()
{
    ScannerStoss::legeSpaltenAn();
    const int warten = ScannerStoss::ImWarten;
    const int danach = ScannerStoss::NachSuche;
    QTest::newRow("the whole burst while the first look-up waits") << warten << 0 << false << 3 << false;
    QTest::newRow("each number while the one before waits") << warten << 1 << false << 3 << false;
    // The keys come after the look-up has ended, before the new line's
    // quantity cell is shown: a loaded machine hands them on that late.
    QTest::newRow("each number once the look-up before has ended") << danach << 1 << false << 3 << false;
    QTest::newRow("the whole burst once the first look-up has ended") << danach << 0 << false << 3 << false;
    QTest::newRow("pieces cut anywhere, at either moment") << (warten | danach) << 0 << true << 25 << false;
    QTest::newRow("pieces cut anywhere, on a loaded machine") << (warten | danach) << 0 << true << 4 << true;
}

// Seven numbers scanned into a new basket, round after round: whenever the
// keys reach the program, as long as they were typed before the new line's
// quantity cell was shown, each number is looked up in order as its own
// line of quantity 1 and no key lands in a quantity. What the clerk types
// once the last line's cell is shown is that line's quantity.
void TestWidKordoArtikelAnfrage::scannedBurstNeverLandsInAQuantity()
{
    QFETCH(int, momente);
    QFETCH(int, nummernJeStueck);
    QFETCH(bool, zerstueckelt);
    QFETCH(int, runden);
    QFETCH(bool, ausgelastet);
    const QStringList nummern{"OF 100", "ZU 2", "PF 1", "OF 101", "MH 1", "UP 1", "ZU 3"};
    QStringList gefragt;
    for (const QString &nummer : nummern)
        gefragt << QStringLiteral("1:%1:1").arg(nummer);
    zeige();
    Boxen boxen;
    auto *check = kind<QCheckBox>(m_tab, "Check_exakt");
    if (!check->isChecked())
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    auto *vorauseingabe = m_tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    Fragenwache wache;
    RechnerLast last(ausgelastet);
    for (int runde = 0; runde < runden; ++runde) {
        m_tab->clearWarenkorb();
        m_server.clearEmpfangen();
        ScannerStoss scanner(nummern, momente, nummernJeStueck, zerstueckelt, quint32(runde + 1));
        m_server.setAntwortHandler([this, &scanner](const TestPelmoraServer::Empfang &e) {
            scanner.moment(ScannerStoss::ImWarten);
            return m_katalog.antwort(e);
        });
        vorauseingabe->setNachSucheHalt([&scanner]() { scanner.moment(ScannerStoss::NachSuche); });
        if (runde == 0)
            nummernfeld()->setFocus();
        // Each round begins where the quantity's Enter of the last one left
        // the keyboard; a number begun is typed on into the field, which
        // still holds the beginning.
        const QString fehler = scanner.tippeInsFeld(nummernfeld(), [this, vorauseingabe]() {
            return !m_tab->isBeschaeftigt() && !vorauseingabe->hatEingabe();
        });
        QVERIFY2(fehler.isEmpty(),
                 qPrintable(QStringLiteral("round %1: %2 (%3 %4)")
                                .arg(runde)
                                .arg(fehler, artikelnummern().join(QLatin1Char('/')), wache.fragen().join(QLatin1Char('/')))));
        vorauseingabe->setNachSucheHalt(nullptr);
        const QString wo = QStringLiteral("round %1").arg(runde);
        QTRY_COMPARE(artikelnummern(), nummern);
        QStringList artikelSuchen;
        for (const QString &anfrage : anfragen(m_server)) {
            if (!anfrage.startsWith(QLatin1String("2:")))
                artikelSuchen << anfrage;
        }
        QCOMPARE(artikelSuchen, gefragt);
        for (int row = 0; row < nummern.size(); ++row)
            QVERIFY2(m_tab->getWarenkorb().getPosition(row)->getMenge() == Menge(1.0), qPrintable(wo));
        QCOMPARE(boxen.texte(), QStringList());
        QCOMPARE(wache.fragen(), QStringList());
        QVERIFY(nummernfeld()->text().isEmpty());
        aktiviere();
        QTRY_VERIFY2(tabelle()->hasFocus(), qPrintable(wo));
        QCOMPARE(tabelle()->currentRow(), nummern.size() - 1);
        QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));

        // The cell is shown: what the clerk types now is its quantity, and
        // Enter leads back to the number field.
        WidgetEingabe::tippeInsFenstersystem(QStringLiteral("3\r"));
        QTRY_COMPARE(m_tab->getWarenkorb().getPosition(nummern.size() - 1)->getMenge(), Menge(3.0));
        QTRY_VERIFY(nummernfeld()->hasFocus());
    }
}

void TestWidKordoArtikelAnfrage::questionTakesNoKeyTypedBeforeIt_data()
{
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<QString>("burst");
    QTest::addColumn<QString>("frage");
    QTest::addColumn<QStringList>("zeilen");
    // "OF" finds two articles: the choice comes up while the next numbers
    // are typed.
    QTest::newRow("choice of two articles")
        << false << QStringLiteral("OF\rPF 1\rZU 2\r") << QStringLiteral("Auswahl")
        << QStringList{"OF 101", "PF 1", "ZU 2"};
    // An unknown number asks for the article to be described by hand: its
    // fields must not fill with the next numbers.
    QTest::newRow("article described by hand")
        << true << QStringLiteral("XY 9\rPF 1\rZU 2\r") << QStringLiteral("Manuell")
        << QStringList{"XY 9", "PF 1", "ZU 2"};
}

// A number opens a question while the scanner types on: the question takes
// none of the keys typed before it showed (neither an Enter that would
// answer it nor a number in its fields), the numbers typed after wait for
// its answer and are then each looked up, and the question takes what the
// clerk types once it shows.
void TestWidKordoArtikelAnfrage::questionTakesNoKeyTypedBeforeIt()
{
    QFETCH(bool, exakt);
    QFETCH(QString, burst);
    QFETCH(QString, frage);
    QFETCH(QStringList, zeilen);
    zeige();
    Boxen boxen;
    auto *check = kind<QCheckBox>(m_tab, "Check_exakt");
    if (check->isChecked() != exakt)
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    const int erstesEnter = burst.indexOf(QLatin1Char('\r')) + 1;
    const QString erste = burst.left(erstesEnter - 1);
    bool getippt = false;
    m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
        if (!getippt) {
            getippt = true;
            WidgetEingabe::tippeInsFenstersystem(burst.mid(erstesEnter));
        }
        return m_katalog.antwort(e);
    });
    QStringList gefragtBeiFrage;
    QString frageZustand;
    std::unique_ptr<Spieler> spieler;
    if (frage == QLatin1String("Auswahl")) {
        spieler = imDialog<DlgKordoArtikelAuswahl>([&](DlgKordoArtikelAuswahl *dlg) {
            gefragtBeiFrage = anfragen(m_server);
            auto *tab = kind<TzTable>(dlg, "Tab");
            for (int row = 0; row < tab->rowCount(); ++row) {
                if (tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer) == QLatin1String("OF 101"))
                    tab->selectSingleRow(row);
            }
            // The clerk answers with Enter, typed once the question shows.
            WidgetEingabe::tippeInsFenstersystem(QStringLiteral("\r"));
            QTRY_VERIFY(!dlg->isVisible());
        });
    } else {
        spieler = imDialog<DlgKordoManuellerArtikel>([&](DlgKordoManuellerArtikel *dlg) {
            gefragtBeiFrage = anfragen(m_server);
            frageZustand = kind<QLineEdit>(dlg, "Lineed_artikelnummer")->text() + QLatin1Char('|')
                + kind<QLineEdit>(dlg, "Lineed_beschreibung")->text() + QLatin1Char('|')
                + kind<QLineEdit>(dlg, "Lineed_hinweis")->text();
            kind<QLineEdit>(dlg, "Lineed_beschreibung")->setFocus();
            WidgetEingabe::tippeInsFenstersystem(QStringLiteral("Sonderteil\r"));
            QTRY_VERIFY(!dlg->isVisible());
        });
    }
    nummernfeld()->setFocus();
    WidgetEingabe::tippeInsFenstersystem(burst.left(erstesEnter));
    QTRY_VERIFY(spieler->gespielt());
    QTRY_VERIFY(!WidgetEingabe::hatWartendeTasten() && !m_tab->isBeschaeftigt());
    QVERIFY(!spieler->offenGelassen());
    QCOMPARE(gefragtBeiFrage, QStringList{QStringLiteral("%1:%2:1").arg(exakt ? 1 : 0).arg(erste)});
    if (frage == QLatin1String("Manuell"))
        QCOMPARE(frageZustand, QStringLiteral("XY 9||"));
    QTRY_COMPARE(artikelnummern(), zeilen);
    for (int row = 0; row < zeilen.size(); ++row)
        QCOMPARE(m_tab->getWarenkorb().getPosition(row)->getMenge(), Menge(1.0));
    if (frage == QLatin1String("Manuell"))
        QCOMPARE(m_tab->getWarenkorb().getPosition(0)->getArtikel()->getBeschreibung(), QStringLiteral("Sonderteil"));
    QCOMPARE(boxen.texte(), QStringList());
    aktiviere();
    QTRY_VERIFY(tabelle()->hasFocus());
    QCOMPARE(tabelle()->currentRow(), zeilen.size() - 1);
}

// The server is slow and the window of the wait shows, its button
// "Nicht mehr warten" holding the focus: the scanner's next numbers (with a
// space and an Enter) typed meanwhile do not press it; they are looked up
// after the number the tab waits for.
void TestWidKordoArtikelAnfrage::scannedKeysDoNotStopTheWait()
{
    zeige();
    Boxen boxen;
    TzWarteDialog::install();
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    const auto zurueck = qScopeGuard([verzoegerung]() { TzWarten::setAnzeigeVerzoegerung(verzoegerung); });
    auto *check = kind<QCheckBox>(m_tab, "Check_exakt");
    if (!check->isChecked())
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    bool fensterGesehen = false;
    bool getippt = false;
    m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
        if (!getippt) {
            getippt = true;
            fensterGesehen = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget()) != nullptr;
            WidgetEingabe::tippeInsFenstersystem(QStringLiteral("OF 101\rPF 1\r"));
            // The keys reach the program while it still waits.
            for (int i = 0; i < 1000 && WidgetEingabe::hatWartendeTasten(); ++i)
                QCoreApplication::processEvents();
        }
        return m_katalog.antwort(e);
    });
    nummernfeld()->setFocus();
    WidgetEingabe::tippeInsFenstersystem(QStringLiteral("OF 100\r"));
    QTRY_COMPARE(artikelnummern(), (QStringList{"OF 100", "OF 101", "PF 1"}));
    QVERIFY(fensterGesehen);
    QCOMPARE(anfragen(m_server), (QStringList{"1:OF 100:1", "1:OF 101:1", "1:PF 1:1"}));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(m_tab->getWarenkorb().getPosition(row)->getMenge(), Menge(1.0));
    QCOMPARE(boxen.texte(), QStringList());
}

void TestWidKordoArtikelAnfrage::searchPatternIsSimplified()
{
    Boxen boxen;
    bool gesehen = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoManuellerArtikel>(m_tab, [](DlgKordoManuellerArtikel *dlg) {
        dlg->reject();
    }, &gesehen);
    suche(QStringLiteral("  ab  12 "), false);
    QCOMPARE(anfragen(m_server), QStringList{"0:AB 12:1"});
    QVERIFY(gesehen);
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 0);
}

void TestWidKordoArtikelAnfrage::severalAnswersAreChosen_data()
{
    QTest::addColumn<bool>("annehmen");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("second taken") << true << QStringList{"OF 101"};
    QTest::newRow("choice rejected") << false << QStringList{};
}

void TestWidKordoArtikelAnfrage::severalAnswersAreChosen()
{
    QFETCH(bool, annehmen);
    QFETCH(QStringList, erwartet);
    zeige();
    QString titel;
    int zeilen = 0;
    auto spieler = imDialog<DlgKordoArtikelAuswahl>([&](DlgKordoArtikelAuswahl *dlg) {
        titel = dlg->windowTitle();
        auto *tab = kind<TzTable>(dlg, "Tab");
        zeilen = tab->rowCount();
        if (!annehmen) {
            QTest::mouseClick(kind<QPushButton>(dlg, "But_abbrechen"), Qt::LeftButton);
            return;
        }
        for (int row = 0; row < tab->rowCount(); ++row) {
            if (tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer) == QLatin1String("OF 101"))
                tab->selectSingleRow(row);
        }
        QTest::mouseClick(kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
    });
    suche(QStringLiteral("OF"), false);
    QVERIFY(spieler->gespielt());
    QCOMPARE(zeilen, 2);
    QCOMPARE(artikelnummern(), erwartet);
}

// "BS" finds the disc and its three substitutes; the user takes the disc,
// whose substitutes he has just passed over: no question lists them (and
// the disc) again.
void TestWidKordoArtikelAnfrage::substitutesAmongTheChoiceAreNotOfferedAgain()
{
    zeige();
    QStringList gefunden;
    std::unique_ptr<Spieler> ersatz;
    QStringList ersatzZeilen;
    auto spieler = imDialog<DlgKordoArtikelAuswahl>([&](DlgKordoArtikelAuswahl *dlg) {
        auto *tab = kind<TzTable>(dlg, "Tab");
        for (int row = 0; row < tab->rowCount(); ++row)
            gefunden << tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer);
        // A question that comes after this one is the substitutes'.
        ersatz = imDialog<DlgKordoArtikelAuswahl>([&ersatzZeilen](DlgKordoArtikelAuswahl *frage) {
            auto *zeilen = kind<TzTable>(frage, "Tab");
            for (int row = 0; row < zeilen->rowCount(); ++row)
                ersatzZeilen << zeilen->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer);
            QTest::mouseClick(kind<QPushButton>(frage, "But_ok"), Qt::LeftButton);
        });
        waehle(dlg, {QStringLiteral("BS 1")});
    });
    suche(QStringLiteral("BS"), false);
    QVERIFY(spieler->gespielt());
    gefunden.sort();
    QCOMPARE(gefunden, (QStringList{"BS 1", "BS 2", "BS 3", "BS 4"}));
    QCOMPARE(artikelnummern(), QStringList{"BS 1"});
    QVERIFY2(!ersatz || !ersatz->gespielt(), qPrintable(ersatzZeilen.join(QStringLiteral(", "))));
}

void TestWidKordoArtikelAnfrage::unknownNumberIsDescribedByHand_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QStringList>("zeilen");
    QTest::newRow("described") << "XY 9" << "Sonderteil" << "bitte  anrufen"
                               << QStringList{"XY 9", "Hinweis für unbekannten Artikel: bitte anrufen"};
    // No hint, no text line that names one and says nothing.
    QTest::newRow("without a hint") << "XY 9" << "Sonderteil" << "   " << QStringList{"XY 9"};
    QTest::newRow("number and description empty") << "" << "" << "bitte  anrufen" << QStringList{};
}

void TestWidKordoArtikelAnfrage::unknownNumberIsDescribedByHand()
{
    QFETCH(QString, nummer);
    QFETCH(QString, beschreibung);
    QFETCH(QString, hinweis);
    QFETCH(QStringList, zeilen);
    zeige();
    QString info;
    QString vorbelegt;
    auto spieler = imDialog<DlgKordoManuellerArtikel>([&](DlgKordoManuellerArtikel *dlg) {
        info = kind<QLabel>(dlg, "Lblv_nicht_gefunden")->text();
        vorbelegt = kind<QLineEdit>(dlg, "Lineed_artikelnummer")->text();
        ersetze(kind<QLineEdit>(dlg, "Lineed_artikelnummer"), nummer);
        ersetze(kind<QLineEdit>(dlg, "Lineed_beschreibung"), beschreibung);
        ersetze(kind<QLineEdit>(dlg, "Lineed_hinweis"), hinweis);
        QTest::mouseClick(kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
    });
    suche(QStringLiteral("XY 9"));
    QVERIFY(spieler->gespielt());
    QCOMPARE(info, QStringLiteral("Es konnte kein Artikel mit der Artikelnummer \"XY 9\" gefunden werden."));
    QCOMPARE(vorbelegt, QStringLiteral("XY 9"));
    QCOMPARE(artikelnummern(), zeilen);
    if (zeilen.isEmpty()) {
        // Nothing added: the number stays in the field.
        QCOMPARE(nummernfeld()->text(), QStringLiteral("XY 9"));
        return;
    }
    const KordoVerkaufsPositionsWrapper position = m_tab->getWarenkorb().getPosition(0);
    QVERIFY(position->getArtikel()->getId() < 0);
    QCOMPARE(text(0, W::SpalteArtikelId), QString());
    QCOMPARE(text(0, W::SpalteBeschreibung), QStringLiteral("Sonderteil"));
    QCOMPARE(text(0, W::SpalteEinzelpreis), QString());
    QCOMPARE(text(0, W::SpalteBestand), QString());
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(1.0));
    QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), zeilen.size());
    if (zeilen.size() == 1)
        return;
    // The hint line is free text the user may edit, bound to the article.
    QVERIFY(tabelle()->isEditable(1, W::SpalteArtikelnummer));
    QCOMPARE(tabelle()->columnSpan(1, W::SpalteArtikelnummer), 27);
    QCOMPARE(tabelle()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2. Text"));
    QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));
}

void TestWidKordoArtikelAnfrage::failedLookupChangesNothing_data()
{
    QTest::addColumn<int>("fall");
    QTest::addColumn<QString>("meldung"); // of the tab's own box; empty: none
    QTest::addColumn<int>("zustand");     // the failure the main window hears of
    QTest::newRow("server message") << 0 << "Die Artikelsuche ist gerade gesperrt." << 3;
    // A connection failure is told once, by the main window, with the server
    // and what to do: the tab shows no box of its own before it.
    QTest::newRow("no connection") << 1 << "" << 1;
    QTest::newRow("time-out") << 2 << "" << 2;
}

void TestWidKordoArtikelAnfrage::failedLookupChangesNothing()
{
    QFETCH(int, fall);
    QFETCH(QString, meldung);
    QFETCH(int, zustand);
    zeige();
    suche(QStringLiteral("OF 100"));
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 1);

    QVERIFY(stoereServer(fall, meldung));
    Boxen boxen;
    bool manuell = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoManuellerArtikel>(m_tab, [](DlgKordoManuellerArtikel *) {}, &manuell);
    QSignalSpy zustaende(m_tab, &WidKordoReiter::stateChanged);
    suche(QStringLiteral("OF 101"));
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);

    if (meldung.isEmpty()) {
        QVERIFY(boxen.gezeigt.isEmpty());
    } else {
        QCOMPARE(boxen.gezeigt.size(), 1);
        QCOMPARE(boxen.gezeigt.first().art, TzMeldung::BoxArt::Fehler);
        QVERIFY2(boxen.gezeigt.first().text.contains(meldung), qPrintable(boxen.gezeigt.first().text));
    }
    QVERIFY(!zustaende.isEmpty());
    QCOMPARE(zustaende.last().at(0).toInt(), zustand);
    QVERIFY(!manuell);
    QCOMPARE(nummernfeld()->text(), QStringLiteral("OF 101"));
    QCOMPARE(artikelnummern(), QStringList{"OF 100"});
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 1);
}

void TestWidKordoArtikelAnfrage::emptySearchWarns()
{
    zeige();
    Boxen boxen;
    suche(QStringLiteral("   "));
    QCOMPARE(boxen.texte(), QStringList{"Es wurde kein Suchmuster für eine Artikelnummer angegeben."});
    QCOMPARE(boxen.gezeigt.first().art, TzMeldung::BoxArt::Warnung);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QVERIFY(nummernfeld()->hasFocus());
}

void TestWidKordoArtikelAnfrage::pricesUnitsAndStock()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    suche(QStringLiteral("PF 1"));
    QCOMPARE(artikelnummern(), (QStringList{"OF 100", "PF 1"}));
    // List price 12,50 against 10,00: 20 % discount.
    QCOMPARE(text(0, W::SpalteListenpreis), QStringLiteral("12,50"));
    QCOMPARE(text(0, W::SpalteRabatt), QStringLiteral("20 %"));
    QCOMPARE(text(0, W::SpalteEinzelpreis), QStringLiteral("10,00"));
    QCOMPARE(text(0, W::SpalteGesamtBrutto), QStringLiteral("11,90"));
    QCOMPARE(text(0, W::SpalteMwSt), QStringLiteral("19 %"));
    QCOMPARE(text(0, W::SpalteKurznummer), QStringLiteral("OF100"));
    QCOMPARE(text(0, W::SpalteHerstellernummer), QStringLiteral("W 712"));
    QCOMPARE(text(0, W::SpalteEanCode), QStringLiteral("4011558"));
    QCOMPARE(tabelle()->getInteger(0, W::SpalteEinspeiserId), 4);
    // The wholesaler delivers when no supplier is named.
    QCOMPARE(text(0, W::SpalteLieferant), kFirma);
    QCOMPARE(text(0, W::SpalteBestand), QStringLiteral("verfügbar"));
    // Deposit shows its column; the article without one leaves the cell blank.
    QCOMPARE(text(1, W::SpaltePfand), QStringLiteral("5,00"));
    QCOMPARE(text(0, W::SpaltePfand), QString());
    QVERIFY(!tabelle()->isColumnHidden(W::SpaltePfand));
    QVERIFY(!tabelle()->isColumnHidden(W::SpalteRabatt));
    QVERIFY(tabelle()->isColumnHidden(W::SpalteLieferant));
    QCOMPARE(tabelle()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1. Artikel"));
    QCOMPARE(tabelle()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2. Artikel"));
    // Totals with the deposit: 10,00 + 80,00 + 5,00 net, 11,90 + 95,20 + 5,95 gross.
    QCOMPARE(summenText(W::SpalteGesamtNetto), QStringLiteral("Summe: 95,00 €"));
    QCOMPARE(summenText(W::SpalteGesamtBrutto), QStringLiteral("Summe (brutto): 113,05 €"));
}

void TestWidKordoArtikelAnfrage::stockColumnsFollowTheNeededQuantity_data()
{
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("bestand");
    QTest::addColumn<QString>("ersatz");
    QTest::newRow("stock covers") << "2" << "verfügbar" << "";
    QTest::newRow("stock short") << "7" << "5 verfügbar" << "3 verfügbar";
}

void TestWidKordoArtikelAnfrage::stockColumnsFollowTheNeededQuantity()
{
    QFETCH(QString, menge);
    QFETCH(QString, bestand);
    QFETCH(QString, ersatz);
    zeige();
    suche(QStringLiteral("OF 100"));
    QTRY_VERIFY(tabelle()->hasFocus());
    QTest::keyClicks(tabelle(), menge);
    QTest::keyClick(tabelle(), Qt::Key_Return);
    QTRY_COMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(menge));
    QCOMPARE(text(0, W::SpalteBestand), bestand);
    QCOMPARE(text(0, W::SpalteErsatzbestand), ersatz);
    if (ersatz.isEmpty())
        QCOMPARE(tabelle()->getMenge(0, W::SpalteErsatzbestand), Menge(0.0));
}

// The deposit column comes with an article that has one; it is not among the
// columns the user picks, and picking columns leaves it shown.
void TestWidKordoArtikelAnfrage::columnChoiceKeepsTheContentsColumns()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    suche(QStringLiteral("PF 1"));
    QVERIFY(!tabelle()->isColumnHidden(W::SpaltePfand));
    QVERIFY(!tabelle()->isColumnHidden(W::SpalteHersteller));
    QVERIFY(!tabelle()->getWaehlbareSpalten().contains(W::SpaltePfand));

    // Right click on the header, "Spalten anpassen...", then confirm the
    // dialog as it opens.
    bool gewaehlt = false;
    QTimer::singleShot(0, m_tab, [&gewaehlt]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            if (!action->text().startsWith(QStringLiteral("Spalten anpassen")))
                continue;
            gewaehlt = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return;
        }
        menu->close();
    });
    bool gezeigt = false;
    WidgetEingabe::imNaechstenDialog<QDialog>(
        m_tab,
        [](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_laden")), Qt::LeftButton);
        },
        &gezeigt);
    QHeaderView *kopf = tabelle()->horizontalHeader();
    const QPoint stelle(kopf->sectionViewportPosition(W::SpalteHersteller) + 5, kopf->height() / 2);
    QContextMenuEvent klick(QContextMenuEvent::Mouse, stelle, kopf->viewport()->mapToGlobal(stelle));
    QApplication::sendEvent(kopf->viewport(), &klick);
    QVERIFY(gewaehlt);
    QVERIFY(gezeigt);
    QVERIFY(!tabelle()->isColumnHidden(W::SpalteHersteller));
    QVERIFY(!tabelle()->isColumnHidden(W::SpaltePfand));
    QCOMPARE(text(1, W::SpaltePfand), QStringLiteral("5,00"));
}

void TestWidKordoArtikelAnfrage::articleEnteredTwice_data()
{
    QTest::addColumn<int>("antwort");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QList<double>>("mengen");
    QTest::newRow("taken again") << 0 << QStringList{"OF 100", "OF 100"} << QList<double>{1, 1};
    QTest::newRow("quantity raised") << 1 << QStringList{"OF 100"} << QList<double>{2};
    QTest::newRow("cancelled") << 2 << QStringList{"OF 100"} << QList<double>{1};
}

void TestWidKordoArtikelAnfrage::articleEnteredTwice()
{
    QFETCH(int, antwort);
    QFETCH(QStringList, zeilen);
    QFETCH(QList<double>, mengen);
    zeige();
    suche(QStringLiteral("OF 100"));
    Boxen boxen;
    boxen.antworten << antwort;
    suche(QStringLiteral("OF 100"));
    // Named by the number the basket shows in that row, not by the maker's
    // own number ("W 712").
    QCOMPARE(boxen.texte(), QStringList{"Der Artikel OF 100 von Mann befindet sich bereits in Zeile 1. Soll der "
                                        "Artikel erneut aufgenommen werden?"});
    const TzMeldung::Box box = boxen.gezeigt.first();
    QCOMPARE(box.buttons, (QStringList{"&Ja, erneut aufnehmen", "&Nein, nur Menge erhöhen", "&Abbrechen"}));
    QCOMPARE(box.defaultButton, 1);
    QCOMPARE(box.escapeButton, 1);
    QCOMPARE(artikelnummern(), zeilen);
    for (int row = 0; row < mengen.size(); ++row)
        QCOMPARE(tabelle()->getMenge(row, W::SpalteMenge), Menge(mengen.at(row)));
}

// "Nein, nur Menge erhöhen" changes one line: only that row is filled
// again, the others keep what their cells hold, and the totals count the
// new quantity.
void TestWidKordoArtikelAnfrage::raisedQuantityRedrawsOnlyItsRow()
{
    zeige();
    suche(QStringLiteral("OF 101"));
    suche(QStringLiteral("OF 100"));
    suche(QStringLiteral("ZK 1"));
    QCOMPARE(summenText(W::SpalteGesamtNetto), QStringLiteral("Summe: 40,00 €"));
    // A mark in every row's description: a row filled again loses it.
    const QString marke = markiereBeschreibungen();

    Boxen boxen;
    boxen.antworten << 1;
    suche(QStringLiteral("OF 100"));
    QCOMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(artikelnummern(), (QStringList{"OF 101", "OF 100", "ZK 1"}));
    QCOMPARE(tabelle()->getMenge(1, W::SpalteMenge), Menge(2.0));
    QCOMPARE(text(0, W::SpalteBeschreibung), marke);
    QCOMPARE(text(1, W::SpalteBeschreibung), QStringLiteral("Ölfilter"));
    QCOMPARE(text(2, W::SpalteBeschreibung), marke);
    QCOMPARE(text(1, W::SpalteGesamtNetto), QStringLiteral("20,00"));
    QCOMPARE(summenText(W::SpalteGesamtNetto), QStringLiteral("Summe: 50,00 €"));
}

// A line's "Gesamt-Brutto" is its net amount plus VAT, as the totals and the
// server work it out: 5 × 14,62 net at 19 % is 73,10 + 13,89 = 86,99 in the
// line and in "Summe (brutto)", not 5 × 17,40 = 87,00.
void TestWidKordoArtikelAnfrage::lineGrossAgreesWithTheTotal()
{
    m_katalog.add(88, artikel(QStringLiteral("IF 1"), QStringLiteral("Innenraumfilter"), QStringLiteral("14,62"), 20));
    zeige();
    suche(QStringLiteral("IF 1"));
    m_katalog = katalog();
    QTRY_VERIFY(tabelle()->hasFocus());
    QTest::keyClicks(tabelle(), QStringLiteral("5"));
    QTest::keyClick(tabelle(), Qt::Key_Return);
    QTRY_COMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(5.0));
    QCOMPARE(text(0, W::SpalteGesamtNetto), QStringLiteral("73,10"));
    QCOMPARE(text(0, W::SpalteGesamtBrutto), QStringLiteral("86,99"));
    QCOMPARE(summenText(W::SpalteGesamtBrutto), QStringLiteral("Summe (brutto): 86,99 €"));
}

// A quantity above the stock the line shows as "Bestand" (5; 8 with the
// substitutes') asks the server for the article again.
void TestWidKordoArtikelAnfrage::quantityAboveTheStockAsksAgain()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    QCOMPARE(tabelle()->getMenge(0, W::SpalteBestand), Menge(5.0));
    QTRY_VERIFY(tabelle()->hasFocus());
    QTest::keyClicks(tabelle(), QStringLiteral("6"));
    QTest::keyClick(tabelle(), Qt::Key_Return);
    QTRY_COMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(6.0));
    QCOMPARE(anfragen(m_server), (QStringList{"1:OF 100:1", "2:11:6"}));
}

void TestWidKordoArtikelAnfrage::deliveryTimeCell_data()
{
    QTest::addColumn<QString>("lieferung"); // attribute of the branch's stock element
    QTest::addColumn<QString>("erwartet");

    // Saturday 24 October 2026, 10:00; the clocks go back an hour in the
    // night to Sunday, so two days of delivery end at 09:00 on the clock.
    QTest::newRow("in two hours") << R"(lieferdauer="120")" << "Heute 12:00 Uhr";
    QTest::newRow("two days over the clock change") << R"(lieferdauer="2880")" << "Übermorgen 09:00 Uhr";
    QTest::newRow("fixed time tomorrow") << R"(lieferzeit="2026-10-25 07:10:00")" << "Morgen 07:15 Uhr";
    QTest::newRow("fixed time after the change") << R"(lieferzeit="2026-10-29 16:40:00")" << "Donnerstag 16:45 Uhr";
}

// The delivery time of a line, relative to now, counts the days by the
// calendar and the hours by the clock, also over a change of the clocks.
void TestWidKordoArtikelAnfrage::deliveryTimeCell()
{
    QFETCH(QString, lieferung);
    QFETCH(QString, erwartet);
    struct Uhr
    {
        Uhr() { TzClock::setJetzt(QDateTime(QDate(2026, 10, 24), QTime(10, 0))); }
        ~Uhr() { TzClock::reset(); }
    } uhr;
    AnfrageTest::Eintrag eintrag = artikel(QStringLiteral("LZ 1"), QStringLiteral("Lieferteil"), QStringLiteral("4,00"), 2);
    eintrag.kinder.replace(QStringLiteral(R"(standard="T")"), QStringLiteral(R"(standard="T" )") + lieferung);
    m_katalog.add(85, eintrag);
    zeige();
    suche(QStringLiteral("LZ 1"));
    m_katalog = katalog();
    QCOMPARE(artikelnummern(), QStringList{"LZ 1"});
    QCOMPARE(text(0, W::SpalteLieferzeit), erwartet);
}

// The colours of the stock and delivery cells follow the settings at each
// refresh of the table, also when several refreshes hold one moment.
void TestWidKordoArtikelAnfrage::stockColoursFollowTheSettings()
{
    struct Uhr
    {
        Uhr() { TzClock::setJetzt(QDateTime(QDate(2026, 10, 24), QTime(10, 0))); }
        ~Uhr()
        {
            TzClock::reset();
            KordoSettings::instance()->setColorBestand(true);
            KordoSettings::instance()->setColorLieferZeitTage(0);
        }
    } uhr;
    AnfrageTest::Eintrag eintrag = artikel(QStringLiteral("LZ 3"), QStringLiteral("Lieferteil"), QStringLiteral("4,00"), 5);
    eintrag.kinder.replace(QStringLiteral(R"(standard="T")"), QStringLiteral(R"(standard="T" lieferdauer="2880")"));
    m_katalog.add(87, eintrag);
    zeige();
    suche(QStringLiteral("LZ 3"));
    m_katalog = katalog();
    QCOMPARE(artikelnummern(), QStringList{"LZ 3"});
    const auto farben = [&]() {
        QStringList gesehen;
        for (int spalte : {int(W::SpalteBestand), int(W::SpalteLieferzeit)}) {
            const TzItem *item = tabelle()->getItem(0, spalte);
            gesehen << (!item->hasBackgroundColor()                        ? QStringLiteral("-")
                        : item->getBackgroundColor() == Tz::getFarbeGruen() ? QStringLiteral("gruen")
                        : item->getBackgroundColor() == Tz::getFarbeGelb()  ? QStringLiteral("gelb")
                                                                            : QStringLiteral("?"));
        }
        return gesehen.join(QLatin1Char(' '));
    };
    KordoSettings *settings = KordoSettings::instance();
    const struct
    {
        bool bestand;
        int tage;
        const char *erwartet;
    } schritte[] = {{true, 1, "gruen gelb"}, {false, 1, "- gelb"}, {false, 0, "- -"}, {true, 3, "gruen -"}};
    for (const auto &schritt : schritte) {
        settings->setColorBestand(schritt.bestand);
        settings->setColorLieferZeitTage(schritt.tage);
        m_tab->refreshPositionen();
        QCOMPARE(farben(), QString::fromLatin1(schritt.erwartet));
        // A refresh inside a held moment reads the settings as they are now.
        const TzClock::Augenblick augenblick;
        m_tab->refreshPositionen();
        QCOMPARE(farben(), QString::fromLatin1(schritt.erwartet));
        settings->setColorBestand(!schritt.bestand);
        m_tab->refreshPositionen();
        QCOMPARE(farben().section(QLatin1Char(' '), 0, 0), QString::fromLatin1(schritt.bestand ? "-" : "gruen"));
        settings->setColorBestand(schritt.bestand);
    }
}

void TestWidKordoArtikelAnfrage::deliveryTimeOfTheLinesSupplier_data()
{
    QTest::addColumn<int>("lieferant"); // clicked in the stock dialog; 0: closed without a choice
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("own wholesaler") << 0 << "Heute 12:00 Uhr";
    QTest::newRow("supplier 7") << 7 << "Heute 15:00 Uhr";
    QTest::newRow("supplier 9") << 9 << "Morgen 07:15 Uhr";
}

// A multiplexer line shows the delivery time of the supplier it is ordered
// from, not the wholesaler's.
void TestWidKordoArtikelAnfrage::deliveryTimeOfTheLinesSupplier()
{
    QFETCH(int, lieferant);
    QFETCH(QString, erwartet);
    struct Uhr
    {
        Uhr() { TzClock::setJetzt(QDateTime(QDate(2026, 10, 24), QTime(10, 0))); }
        ~Uhr() { TzClock::reset(); }
    } uhr;
    WarenkorbTest::setConfig(
        QStringLiteral(R"(<verhalten bestand="nur_bei_mangel"/><kordo><verkaufspreis show="T"/></kordo>)"
                       R"(<zustellgebuehr id="3" name="Paketdienst" preis="4,90"><lieferant id="7" name="Alpha"/>)"
                       R"(<lieferant id="9" name="Gamma"/></zustellgebuehr>)"));
    AnfrageTest::Eintrag eintrag =
        artikel(QStringLiteral("LZ 2"), QStringLiteral("Bremsbelag"), QStringLiteral("10,00"), 2, QString(),
                QStringLiteral(R"(<multiplexerlieferant id="7" name="Alpha" nettopreis="8,00">)"
                               R"(<multiplexerlagerinfo status="ja" lieferdauer="300" meldung="5"/>)"
                               R"(</multiplexerlieferant>)"
                               R"(<multiplexerlieferant id="9" name="Gamma" nettopreis="9,00">)"
                               R"(<multiplexerlagerinfo status="ja" lieferzeit="2026-10-25 07:10:00" meldung="3"/>)"
                               R"(</multiplexerlieferant>)"));
    eintrag.kinder.replace(QStringLiteral(R"(standard="T")"), QStringLiteral(R"(standard="T" lieferdauer="120")"));
    m_katalog.add(86, eintrag);
    m_tab->updateConfig();
    zeige();
    auto spieler = imDialog<DlgKordoLagerInfo>([&](DlgKordoLagerInfo *dlg) {
        if (lieferant == 0) {
            QTest::mouseClick(kind<QPushButton>(dlg, "But_schliessen"), Qt::LeftButton);
            return;
        }
        for (WidMultiplexerLagerInfo *block : dlg->getLieferantenBloecke()) {
            if (block->getLieferantId() == lieferant)
                QTest::mouseClick(block->getBestellenButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!dlg->isVisible());
    });
    suche(QStringLiteral("LZ 2"));
    m_katalog = katalog();
    QVERIFY(spieler->gespielt());
    QCOMPARE(artikelnummern(), QStringList{"LZ 2"});
    QCOMPARE(qMax(0, m_tab->getWarenkorb().getPosition(0)->getLieferantId()), lieferant);
    QCOMPARE(text(0, W::SpalteLieferzeit), erwartet);
}

void TestWidKordoArtikelAnfrage::unpricedArticleIsAskedForById()
{
    zeige();
    suche(QStringLiteral("UP 1"));
    QCOMPARE(anfragen(m_server), (QStringList{"1:UP 1:1", "2:41:1"}));
    QCOMPARE(artikelnummern(), QStringList{"UP 1"});
    QCOMPARE(text(0, W::SpalteEinzelpreis), QStringLiteral("7,00"));
}

void TestWidKordoArtikelAnfrage::priceTiersChooseTheQuantity()
{
    zeige();
    auto spieler = imDialog<DlgKordoStaffelInfo>(staffelZehn);
    suche(QStringLiteral("ST 1"));
    QVERIFY(spieler->gespielt());
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(10.0));
    // The server priced the new quantity.
    QCOMPARE(anfragen(m_server).last(), QStringLiteral("2:51:10"));
    QCOMPARE(text(0, W::SpalteEinzelpreis), QStringLiteral("4,00"));
}

void TestWidKordoArtikelAnfrage::quantityFromTheHandOverIsRounded()
{
    Boxen boxen;
    boxen.antworten << 1;
    m_tab->anfrageArtikel(QStringLiteral("ZK 1"), 1, QString(), Menge(3.0));
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(4.0));
    // Asked again by id, "Nein, nur Menge erhöhen": the existing line grows
    // by the quantity asked for (9, in fours 12), not by one unit.
    m_tab->anfrageArtikelId(Zuendkerze, Menge(9.0), 1, 0);
    QCOMPARE(anfragen(m_server).last(), QStringLiteral("2:21:9"));
    QCOMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(16.0));
}

// A hand-over of 12 for an article sold at most 8 at a time takes 8 and says
// so; asked again, "Nein, nur Menge erhöhen" at the maximum says why the
// line did not grow.
void TestWidKordoArtikelAnfrage::quantityAboveTheMaximumIsSaid()
{
    Boxen boxen;
    const QString grund = QStringLiteral("Bei diesem Artikel kann derzeit maximal eine Menge von 8 Stück bestellt "
                                         "werden.");
    m_tab->anfrageArtikel(QStringLiteral("MH 1"), 1, QString(), Menge(12.0));
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(8.0));
    QCOMPARE(boxen.gezeigt.size(), 1);
    QVERIFY2(boxen.gezeigt.first().text.endsWith(QStringLiteral("Menge 8 statt 12: ") + grund),
             qPrintable(boxen.gezeigt.first().text));

    boxen.antworten << 1;
    m_tab->anfrageArtikel(QStringLiteral("MH 1"), 1, QString(), Menge(1.0));
    QCOMPARE(boxen.gezeigt.size(), 3);
    QCOMPARE(boxen.gezeigt.at(1).buttons.value(1), QStringLiteral("&Nein, nur Menge erhöhen"));
    QCOMPARE(boxen.gezeigt.at(2).text,
             QStringLiteral("Die Menge der Warenkorb-Position 1 wurde nicht erhöht: ") + grund);
    QCOMPARE(tabelle()->rowCount(), 1);
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(8.0));
}

void TestWidKordoArtikelAnfrage::waehle(DlgKordoArtikelAuswahl *dlg, const QStringList &nummern)
{
    auto *mehrfach = kind<QCheckBox>(dlg, "Check_mehrfachauswahl");
    if (nummern.size() > 1 && !mehrfach->isChecked())
        QTest::mouseClick(mehrfach, Qt::LeftButton, Qt::NoModifier, QPoint(5, mehrfach->height() / 2));
    auto *tab = kind<TzTable>(dlg, "Tab");
    QList<int> rows;
    for (int row = 0; row < tab->rowCount(); ++row) {
        if (nummern.contains(tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer)))
            rows << row;
    }
    tab->selectRows(rows);
    QTest::mouseClick(kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
}

bool TestWidKordoArtikelAnfrage::stoereServer(int fall, const QString &meldung)
{
    if (fall == 1) {
        PelmoraClientSettings::Profil profil = m_server.profil();
        profil.server = TestPelmoraServer::unerreichbarerServer();
        return WarenkorbTest::setAktuellesProfil(profil);
    }
    m_server.setAntwortHandler({});
    if (fall == 0) {
        m_server.setAntwort(RequestArtikelAnfrage, Antwort::mitFehlermeldung(meldung));
    } else {
        m_server.setAntwort(RequestArtikelAnfrage, Antwort::stille());
        KordoSettings::instance()->setServerTimeOut(300);
    }
    return true;
}

QStringList TestWidKordoArtikelAnfrage::menuEintraege(int row, const QString &wahl)
{
    QStringList eintraege;
    auto spieler = imMenu(wahl, &eintraege);
    rechtsklick(tabelle(), zellMitte(tabelle(), row, W::SpalteHersteller));
    return eintraege;
}

void TestWidKordoArtikelAnfrage::addOnArticlesAreOffered()
{
    zeige();
    int modus = -1;
    auto spieler = imDialog<DlgKordoArtikelAuswahl>([&](DlgKordoArtikelAuswahl *dlg) {
        modus = kind<TzTable>(dlg, "Tab")->rowCount();
        waehle(dlg, {"ZU 2", "ZU 3"});
    });
    suche(QStringLiteral("ZU 1"));
    QVERIFY(spieler->gespielt());
    QCOMPARE(modus, 2);
    QCOMPARE(artikelnummern(), (QStringList{"ZU 1", "ZU 2", "ZU 3"}));
    // The main article's add-on list names two of the first.
    QCOMPARE(tabelle()->getMenge(1, W::SpalteMenge), Menge(2.0));
    QCOMPARE(tabelle()->getMenge(2, W::SpalteMenge), Menge(1.0));
    // Each add-on is priced for the quantity it gets, never for nothing.
    QCOMPARE(anfragen(m_server).mid(1), (QStringList{"2:62:2", "2:63:1"}));
}

void TestWidKordoArtikelAnfrage::copiedDocumentKeepsItsAddOns_data()
{
    QTest::addColumn<QStringList>("beleg");      // the document's lines, "article id:quantity"
    QTest::addColumn<QStringList>("angeboten");  // the add-ons offered, one text per question
    QTest::addColumn<QStringList>("zeilen");     // the basket afterwards, "number:quantity"

    // ZU 1 names ZU 2 (two of them) and ZU 3 as its add-ons; ZU 5 and ZU 6
    // name ZU 2, as two brake parts name one brake cleaner.
    QTest::newRow("every add-on in the document")
        << QStringList{"61:1", "62:2", "63:1"} << QStringList() << QStringList{"ZU 1:1", "ZU 2:2", "ZU 3:1"};
    QTest::newRow("one add-on of two main articles")
        << QStringList{"65:1", "66:1", "62:2"} << QStringList() << QStringList{"ZU 5:1", "ZU 6:1", "ZU 2:2"};
    QTest::newRow("an add-on the document lacks is offered alone")
        << QStringList{"61:1", "62:2"} << QStringList{"ZU 3"} << QStringList{"ZU 1:1", "ZU 3:1", "ZU 2:2"};
}

// "In Warenkorb kopieren": the document's lines come as they are. An add-on
// the document holds is not offered again with its main article, so Enter at
// every question the copy asks does not add it twice.
void TestWidKordoArtikelAnfrage::copiedDocumentKeepsItsAddOns()
{
    QFETCH(QStringList, beleg);
    QFETCH(QStringList, angeboten);
    QFETCH(QStringList, zeilen);
    for (const int id : {65, 66}) {
        AnfrageTest::Eintrag haupt = artikel(QStringLiteral("ZU %1").arg(id - 60), QStringLiteral("Bremsscheibe"),
                                             QStringLiteral("40,00"), 4);
        haupt.kinder += QStringLiteral(R"(<zusatzartikel id="62"/>)");
        m_katalog.add(id, haupt);
    }
    zeige();
    QString xml = QStringLiteral(R"(<beleg typ="auftrag" id="7002" belegnummer="AU-7002">)");
    for (int i = 0; i < beleg.size(); ++i)
        xml += QStringLiteral(R"(<position id="%1" typ="artikel" artikelid="%2" menge="%3"/>)")
                   .arg(i + 1)
                   .arg(beleg.at(i).section(':', 0, 0), beleg.at(i).section(':', 1));
    xml += QStringLiteral("</beleg>");

    // Enter at each question, as the clerk did.
    QStringList gefragt;
    std::vector<std::unique_ptr<Spieler>> spieler;
    for (int i = 0; i < 4; ++i) {
        spieler.push_back(imDialog<DlgKordoArtikelAuswahl>([&gefragt](DlgKordoArtikelAuswahl *dlg) {
            auto *tab = kind<TzTable>(dlg, "Tab");
            QStringList nummern;
            for (int row = 0; row < tab->rowCount(); ++row)
                nummern << tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer);
            gefragt << nummern.join(QLatin1Char(','));
            QTest::keyClick(tab, Qt::Key_Return);
        }));
    }
    Boxen boxen;
    m_tab->addBelegPositionen(WarenkorbTest::belege(xml).first());
    QStringList korb;
    const QStringList nummern = artikelnummern();
    for (int row = 0; row < nummern.size(); ++row)
        korb << nummern.at(row) + QLatin1Char(':') + tabelle()->getMenge(row, W::SpalteMenge).toString(Menge::KeinText);
    QCOMPARE(korb, zeilen);
    QCOMPARE(gefragt, angeboten);
    QCOMPARE(boxen.texte(), QStringList());
}

void TestWidKordoArtikelAnfrage::substitutesOfferedWhenShort_data()
{
    QTest::addColumn<QStringList>("wahl");
    QTest::addColumn<QStringList>("zeilen");
    QTest::newRow("substitute taken") << QStringList{"BS 2"} << QStringList{"BS 2"};
    QTest::newRow("article itself taken") << QStringList{"BS 1"} << QStringList{"BS 1"};
    // The dialog lists the articles with stock first.
    QTest::newRow("both taken") << QStringList{"BS 1", "BS 3"} << QStringList{"BS 3", "BS 1"};
}

void TestWidKordoArtikelAnfrage::substitutesOfferedWhenShort()
{
    QFETCH(QStringList, wahl);
    QFETCH(QStringList, zeilen);
    zeige();
    QString markiert;
    auto spieler = imDialog<DlgKordoArtikelAuswahl>([&](DlgKordoArtikelAuswahl *dlg) {
        auto *tab = kind<TzTable>(dlg, "Tab");
        for (int row : tab->getSelectedRows())
            markiert += tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer);
        waehle(dlg, wahl);
    });
    suche(QStringLiteral("BS 1"));
    QVERIFY(spieler->gespielt());
    // The article asked for is preselected among its substitutes.
    QCOMPARE(markiert, QStringLiteral("BS 1"));
    QCOMPARE(anfragen(m_server), (QStringList{"1:BS 1:1", "2:31:1"}));
    QCOMPARE(artikelnummern(), zeilen);
    if (zeilen.first() == QLatin1String("BS 2"))
        QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(2.0));
    // A row with substitutes and no stock shows the substitute column.
    QCOMPARE(tabelle()->isColumnHidden(W::SpalteErsatzartikel), !zeilen.contains(QStringLiteral("BS 1")));
}

void TestWidKordoArtikelAnfrage::substituteQuantityIsRoundedToItsUnit()
{
    KordoVerkaufsPositionsWrapper position;
    {
        auto spieler = imDialog<DlgKordoArtikelAuswahl>(
            [](DlgKordoArtikelAuswahl *dlg) { waehle(dlg, {QStringLiteral("BS 1")}); });
        m_tab->anfrageArtikelId(Bremsscheibe, Menge(3.0), 1, 0);
        position = m_tab->getWarenkorb().getPosition(0);
    }
    QCOMPARE(position->getMenge(), Menge(3.0));
    QList<KordoVerkaufsPositionsWrapper> ergebnis;
    auto spieler = imDialog<DlgKordoArtikelAuswahl>([](DlgKordoArtikelAuswahl *dlg) {
        waehle(dlg, {"BS 1", "BS 2", "BS 3", "BS 4"});
    });
    m_server.clearEmpfangen();
    ergebnis = m_tab->getErsatzartikel(position, false);
    // The substitutes are asked for the line's quantity.
    QCOMPARE(anfragen(m_server), QStringList{"2:31:3"});
    QStringList mengen;
    for (const KordoVerkaufsPositionsWrapper &p : ergebnis)
        mengen << p->getArtikel()->getArtikelnummer() + QLatin1Char(':') + p->getMenge().toString(QStringLiteral("."));
    mengen.sort();
    // Packs of 2 give 4, of 4 give 4, of 5 give 5; the article itself keeps its 3.
    QCOMPARE(mengen, (QStringList{"BS 1:3", "BS 2:4", "BS 3:5", "BS 4:4"}));
    QVERIFY(isSame(ergebnis.value(0), position) || isSame(ergebnis.value(1), position)
            || isSame(ergebnis.value(2), position) || isSame(ergebnis.value(3), position));
}

void TestWidKordoArtikelAnfrage::noSubstitutesAreReported()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    Boxen boxen;
    const QStringList eintraege = menuEintraege(0, QStringLiteral("Ersatzartikel..."));
    QVERIFY(eintraege.contains(QStringLiteral("Ersatzartikel...")));
    QTRY_COMPARE(boxen.texte(), QStringList{"Für den Artikel \"OF 100\" (Ölfilter) sind keine Ersatzartikel "
                                            "hinterlegt."});
    QCOMPARE(artikelnummern(), QStringList{"OF 100"});
}

void TestWidKordoArtikelAnfrage::substituteTakenFromTheMenuStartsWithOneUnit()
{
    zeige();
    {
        auto spieler = imDialog<DlgKordoArtikelAuswahl>(
            [](DlgKordoArtikelAuswahl *dlg) { waehle(dlg, {QStringLiteral("BS 1")}); });
        suche(QStringLiteral("BS 1"));
    }
    QCOMPARE(artikelnummern(), QStringList{"BS 1"});
    QVERIFY(!tabelle()->isColumnHidden(W::SpalteErsatzartikel));
    QCOMPARE(text(0, W::SpalteErsatzartikel), QStringLiteral("3 Ersatzartikel"));
    QVERIFY(tabelle()->isButton(0, W::SpalteErsatzartikel));

    auto spieler = imDialog<DlgKordoArtikelAuswahl>(
        [](DlgKordoArtikelAuswahl *dlg) { waehle(dlg, {QStringLiteral("BS 3")}); });
    // The button in the substitute column, as the user clicks it.
    QMetaObject::invokeMethod(tabelle(), "buttonClicked", Q_ARG(int, 0), Q_ARG(int, W::SpalteErsatzartikel));
    QVERIFY(spieler->gespielt());
    QCOMPARE(artikelnummern(), (QStringList{"BS 1", "BS 3"}));
    QCOMPARE(tabelle()->getMenge(1, W::SpalteMenge), Menge(5.0));
    QCOMPARE(tabelle()->currentRow(), 1);
    QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));
}

void TestWidKordoArtikelAnfrage::cancelledDuplicateAddsNoFurtherSubstitute()
{
    zeige();
    fuelleFilterUndScheiben();
    QCOMPARE(artikelnummern(), (QStringList{"OF 100", "BS 2", "BS 1"}));
    Boxen boxen;
    boxen.antworten << 2;
    // Two substitutes chosen; the first of them stands in row 2 already.
    auto spieler = imDialog<DlgKordoArtikelAuswahl>(
        [](DlgKordoArtikelAuswahl *dlg) { waehle(dlg, {"BS 2", "BS 3"}); });
    m_tab->addErsatzartikel(m_tab->getWarenkorb().getPosition(2), true);
    QVERIFY(spieler->gespielt());
    QCOMPARE(boxen.gezeigt.size(), 1);
    QVERIFY(boxen.gezeigt.first().text.contains(QStringLiteral("bereits in Zeile 2")));
    QCOMPARE(artikelnummern(), (QStringList{"OF 100", "BS 2", "BS 1"}));
    QCOMPARE(tabelle()->getMenge(1, W::SpalteMenge), Menge(2.0));
}

void TestWidKordoArtikelAnfrage::substituteRaisingAQuantityRedrawsOnlyChangedRows()
{
    zeige();
    fuelleFilterUndScheiben();
    const QString marke = markiereBeschreibungen();

    Boxen boxen;
    boxen.antworten << 1;
    // BS 2 stands in row 2 already and grows by one unit; BS 3 is new.
    auto spieler = imDialog<DlgKordoArtikelAuswahl>(
        [](DlgKordoArtikelAuswahl *dlg) { waehle(dlg, {"BS 2", "BS 3"}); });
    m_tab->addErsatzartikel(m_tab->getWarenkorb().getPosition(2), true);
    QVERIFY(spieler->gespielt());
    QCOMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(artikelnummern(), (QStringList{"OF 100", "BS 2", "BS 1", "BS 3"}));
    QCOMPARE(tabelle()->getMenge(1, W::SpalteMenge), Menge(4.0));
    QCOMPARE(text(0, W::SpalteBeschreibung), marke);
    QVERIFY(text(1, W::SpalteBeschreibung) != marke);
    QCOMPARE(text(2, W::SpalteBeschreibung), marke);
    QVERIFY(!text(3, W::SpalteBeschreibung).isEmpty());
    QCOMPARE(tabelle()->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("4. Artikel"));
    QCOMPARE(tabelle()->currentRow(), 3);
}

void TestWidKordoArtikelAnfrage::substituteFromTheMenuEndsWhereTheClerkGoesOn_data()
{
    QTest::addColumn<QString>("wahl");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QStringList>("zeilen");
    // A new line (sold in fives): its quantity is the one typed.
    QTest::newRow("a new line") << "BS 3" << "10" << QStringList{"OF 100 1", "BS 2 2", "BS 1 1", "BS 3 10"};
    // BS 2 (sold in twos), in the basket already, grows ("Nein, nur Menge
    // erhöhen"): the quantity typed is that line's, not the current row's
    // (BS 1).
    QTest::newRow("a line raised") << "BS 2" << "6" << QStringList{"OF 100 1", "BS 2 6", "BS 1 1"};
}

// The substitutes of a line, asked for from its context menu, end as a
// look-up does: the line taken, or the line whose quantity grew, awaits its
// quantity in its own row, never in the row the menu was opened on, and the
// clerk's Enter gives the keyboard back to the number field.
void TestWidKordoArtikelAnfrage::substituteFromTheMenuEndsWhereTheClerkGoesOn()
{
    QFETCH(QString, wahl);
    QFETCH(QString, getippt);
    QFETCH(QStringList, zeilen);
    zeige();
    fuelleFilterUndScheiben();
    // The last line's quantity left as it is, with Enter.
    QTRY_VERIFY(tabelle()->hasFocus());
    QTest::keyClick(tabelle(), Qt::Key_Return);
    QTRY_VERIFY(nummernfeld()->hasFocus());
    ersetze(nummernfeld(), QStringLiteral("BS 1"));
    Boxen boxen;
    boxen.antworten << 1;
    auto spieler = imDialog<DlgKordoArtikelAuswahl>([wahl](DlgKordoArtikelAuswahl *dlg) { waehle(dlg, {wahl}); });
    // From the context menu of BS 1's row, the clerk in the table.
    QTest::mouseClick(tabelle()->viewport(), Qt::LeftButton, {}, zellMitte(tabelle(), 2, W::SpalteBeschreibung));
    QTRY_VERIFY(tabelle()->hasFocus());
    menuEintraege(2, QStringLiteral("Ersatzartikel..."));
    QTRY_VERIFY(spieler->gespielt());
    aktiviere();
    // Typed where the keyboard is, as a keyboard does.
    for (const QChar zeichen : getippt)
        QTest::keyClick(QApplication::focusWidget(), zeichen.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    aktiviere();
    const auto stand = [this]() {
        QStringList liste;
        for (int row = 0; row < tabelle()->rowCount(); ++row)
            liste << tabelle()->getString(row, W::SpalteArtikelnummer) + QLatin1Char(' ')
                    + tabelle()->getMenge(row, W::SpalteMenge).toString(QStringLiteral(","));
        return liste;
    };
    QTRY_COMPARE(stand(), zeilen);
    QCOMPARE(boxen.gezeigt.size(), wahl == QLatin1String("BS 2") ? 1 : 0);
    // Where the next key goes.
    QTRY_VERIFY(nummernfeld()->hasFocus());
}

void TestWidKordoArtikelAnfrage::rowCaptionsAndTextLines()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    suche(QStringLiteral("PF 1"));
    // A click on the header of the first row puts a text line behind it.
    QHeaderView *kopf = tabelle()->verticalHeader();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(kopf->width() / 2, kopf->sectionViewportPosition(0) + kopf->sectionSize(0) / 2));
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 3);
    QStringList titel;
    for (int row = 0; row < 3; ++row)
        titel << tabelle()->model()->headerData(row, Qt::Vertical).toString();
    QCOMPARE(titel, (QStringList{"1. Artikel", "2. Text", "3. Artikel"}));
    QCOMPARE(tabelle()->columnSpan(1, W::SpalteArtikelnummer), 27);
    QCOMPARE(tabelle()->currentRow(), 1);
    QCOMPARE(tabelle()->currentColumn(), int(W::SpalteArtikelnummer));

    // Typing into the text line changes the line and keeps the text as a block.
    tabelle()->setFocus();
    // The first key opens the cell's editor, which takes the rest; leaving
    // the cell stores the text.
    QTest::keyClick(tabelle(), 'B');
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != tabelle());
    WidgetEingabe::tippe(editor, QStringLiteral("itte prüfen"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QTRY_COMPARE(m_tab->getWarenkorb().getPosition(1)->getText(), QStringLiteral("Bitte prüfen"));
    QCOMPARE(KordoSettings::instance()->getTextbausteine(), QStringList{"Bitte prüfen"});
    QCOMPARE(m_tab->getWarenkorb().getPosition(1)->getTyp(), int(KordoVerkaufsPosition::Text));
}

// A quantity typed in the first row draws that row again; the captions of
// the rows behind it are not written again, and a line added later gets
// its own.
void TestWidKordoArtikelAnfrage::typedQuantityKeepsTheRowCaptions()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    suche(QStringLiteral("PF 1"));
    suche(QStringLiteral("ZK 1"));
    // A caption written again loses its mark.
    tabelle()->setRowHeaderTexts(1, {QStringLiteral("2. Artikel*"), QStringLiteral("3. Artikel*")});
    tabelle()->setFocus();
    tabelle()->setCurrentCell(0, W::SpalteMenge);
    QTest::keyClicks(tabelle(), QStringLiteral("3"));
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != tabelle());
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(3.0));
    suche(QStringLiteral("OF 101"));
    QCOMPARE(artikelnummern(), (QStringList{"OF 100", "PF 1", "ZK 1", "OF 101"}));
    QStringList titel;
    for (int row = 0; row < 4; ++row)
        titel << tabelle()->model()->headerData(row, Qt::Vertical).toString();
    QCOMPARE(titel, (QStringList{"1. Artikel", "2. Artikel*", "3. Artikel*", "4. Artikel"}));
    QCOMPARE(text(0, W::SpalteGesamtNetto), QStringLiteral("30,00"));
}

void TestWidKordoArtikelAnfrage::textLineOfSeveralLines()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    m_tab->findChild<KordoTable *>()->setCurrentCell(0, W::SpalteArtikelnummer);
    QMetaObject::invokeMethod(m_tab, "slotVerticalHeaderClicked", Q_ARG(int, 0));
    QVERIFY(tabelle()->model()->setData(tabelle()->model()->index(1, W::SpalteArtikelnummer),
                                        QStringLiteral("eins\nzwei\ndrei\nvier"), Qt::EditRole));
    QTRY_COMPARE(m_tab->getWarenkorb().getPosition(1)->getText(), QStringLiteral("eins\nzwei\ndrei\nvier"));
    const int hoehe = QFontMetrics(tabelle()->verticalHeader()->font()).height() + 2;
    QCOMPARE(tabelle()->rowHeight(1), 4 * hoehe);
    QCOMPARE(text(1, W::SpalteArtikelnummer), QStringLiteral("eins\u2028zwei\u2028drei\u2028vier"));
}

void TestWidKordoArtikelAnfrage::deleteRemovesTheBoundTextLine()
{
    zeige();
    {
        auto spieler = imDialog<DlgKordoManuellerArtikel>([](DlgKordoManuellerArtikel *dlg) {
            ersetze(kind<QLineEdit>(dlg, "Lineed_beschreibung"), QStringLiteral("Sonderteil"));
            ersetze(kind<QLineEdit>(dlg, "Lineed_hinweis"), QStringLiteral("bitte anrufen"));
            QTest::mouseClick(kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
        });
        suche(QStringLiteral("XY 9"));
    }
    suche(QStringLiteral("OF 100"));
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 3);
    markiere(tabelle(), {0}, W::SpalteHersteller);
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_loeschen"), Qt::LeftButton);
    QCOMPARE(artikelnummern(), QStringList{"OF 100"});
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 1);
    QCOMPARE(tabelle()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1. Artikel"));
    QTRY_VERIFY(nummernfeld()->hasFocus());
}

void TestWidKordoArtikelAnfrage::deleteWithoutCurrentRow()
{
    zeige();
    Boxen boxen;
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_loeschen"), Qt::LeftButton);
    QCOMPARE(boxen.texte(), QStringList{"Es ist keine Zeile zum Löschen markiert."});
}

void TestWidKordoArtikelAnfrage::deletionDrawsTheCaptionsInSight_data()
{
    QTest::addColumn<QString>("blick");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<int>("weg");
    // 840 rows: every fifth article has a sales text, which follows it as
    // a text line bound to it and goes with it.
    QTest::newRow("first line and its text, the end in sight") << "ende" << 0 << 2;
    QTest::newRow("a line in sight") << "mitte" << 423 << 1;
    QTest::newRow("a line and its text in sight") << "mitte" << 426 << 2;
    QTest::newRow("a line above what is in sight") << "ende" << 14 << 1;
    QTest::newRow("a line below what is in sight") << "anfang" << 602 << 1;
    QTest::newRow("a text line above what is in sight") << "mitte" << 7 << 1;
    QTest::newRow("last line") << "ende" << 839 << 1;
}

// A line deleted near the top of a long basket moves every row behind it
// up: the header draws anew the captions it shows and asks for the others'
// as they come into view, instead of numbering every row behind it. Each
// row, seen now or scrolled to later, reads its number and kind.
void TestWidKordoArtikelAnfrage::deletionDrawsTheCaptionsInSight()
{
    QFETCH(QString, blick);
    QFETCH(int, zeile);
    QFETCH(int, weg);
    zeige();
    PelmoraArtikelAnfrage anfrage;
    PelmoraArtikelListe liste;
    for (int i = 0; i < 700; ++i) {
        anfrage.addAnfrage(i, PelmoraArtikelAnfrage::Exaktsuche);
        anfrage.setSuchmuster(i, QStringLiteral("L-%1").arg(i));
        anfrage.setMenge(i, Menge(1.0));
        const QString text = i % 5 == 0 ? QStringLiteral(R"(verkaufstext="Hinweis %1")").arg(i) : QString();
        liste.addArtikel(i, WarenkorbTest::einfacherArtikel(
                                1000 + i, QStringLiteral(R"(artikelnummer="L-%1" %2)").arg(i).arg(text)));
    }
    QVERIFY(m_tab->addAnfrageErgebnis(anfrage, liste, 0, true, 0));
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 840);
    KordoTable *tab = tabelle();
    QHeaderView *kopf = tab->verticalHeader();
    if (blick == QLatin1String("ende"))
        tab->scrollToBottom();
    else if (blick == QLatin1String("mitte"))
        tab->scrollTo(tab->model()->index(420, W::SpalteArtikelnummer), QAbstractItemView::PositionAtTop);
    else
        tab->scrollToTop();
    ZeichenProtokoll protokoll(tab);
    protokoll.zeichneAusstehendes();
    const int sichtbar = kopf->visualIndexAt(kopf->viewport()->height() - 1) - kopf->visualIndexAt(0) + 1;
    QVERIFY(sichtbar > 5);
    const auto titel = [this](int row) {
        const KordoVerkaufsPositionsWrapper position = m_tab->getWarenkorb().getPosition(row);
        return QStringLiteral("%1. %2").arg(row + 1).arg(position->isText() ? QStringLiteral("Text")
                                                                              : QStringLiteral("Artikel"));
    };

    qRegisterMetaType<Qt::Orientation>();
    QSignalSpy gemeldet(tab->model(), &QAbstractItemModel::headerDataChanged);
    tab->setFocus();
    tab->setCurrentCell(zeile, W::SpalteHersteller);
    QTest::keyClick(tab, Qt::Key_Delete);
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 840 - weg);
    QCOMPARE(tab->rowCount(), 840 - weg);
    // Told of the rows in sight and a screenful either side, never of all
    // rows behind the deleted one.
    for (const QList<QVariant> &meldung : qAsConst(gemeldet)) {
        if (meldung.at(0).toInt() != Qt::Vertical)
            continue;
        const int anzahl = meldung.at(2).toInt() - meldung.at(1).toInt() + 1;
        QVERIFY2(anzahl <= 3 * sichtbar + 2,
                 qPrintable(QStringLiteral("rows %1 to %2 told, %3 in sight")
                                .arg(meldung.at(1).toInt())
                                .arg(meldung.at(2).toInt())
                                .arg(sichtbar)));
    }
    // Every row reads its own number and kind, and the screen shows the
    // header as it draws itself, here and wherever the clerk scrolls to.
    for (int row = 0; row < tab->rowCount(); ++row)
        QCOMPARE(tab->model()->headerData(row, Qt::Vertical).toString(), titel(row));
    for (const int ziel : {-1, 0, 300, 700, tab->rowCount() - 1}) {
        if (ziel >= 0)
            tab->scrollTo(tab->model()->index(ziel, W::SpalteArtikelnummer), QAbstractItemView::PositionAtCenter);
        protokoll.zeichneAusstehendes();
        QTRY_VERIFY(ZeichenProtokoll::zeigtAktuell(kopf->viewport()));
        const int oben = kopf->logicalIndexAt(0);
        QVERIFY(oben >= 0);
        QCOMPARE(kopf->model()->headerData(oben, Qt::Vertical).toString(), titel(oben));
    }
}

void TestWidKordoArtikelAnfrage::functionKeyAndMnemonicBothPress_data()
{
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("modifikator");
    QTest::addColumn<QString>("meldung");
    const QString leer = QStringLiteral("Es befinden sich keine Artikel im Warenkorb.");
    const QString keineZeile = QStringLiteral("Es ist keine Zeile zum Löschen markiert.");
    QTest::newRow("F12 sends") << int(Qt::Key_F12) << int(Qt::NoModifier) << leer;
    QTest::newRow("Alt+S sends") << int(Qt::Key_S) << int(Qt::AltModifier) << leer;
    QTest::newRow("Delete deletes") << int(Qt::Key_Delete) << int(Qt::NoModifier) << keineZeile;
    QTest::newRow("Alt+L deletes") << int(Qt::Key_L) << int(Qt::AltModifier) << keineZeile;
}

// The function keys of "Senden" and "Löschen" and their mnemonics press
// the buttons; neither types into the number field. A function key acts at
// once, not after an animated press.
void TestWidKordoArtikelAnfrage::functionKeyAndMnemonicBothPress()
{
    QFETCH(int, taste);
    QFETCH(int, modifikator);
    QFETCH(QString, meldung);
    zeige();
    tabelle()->setFocus();
    Boxen boxen;
    QTest::keyClick(tabelle(), Qt::Key(taste), Qt::KeyboardModifiers(modifikator));
    if (modifikator == Qt::NoModifier)
        QCOMPARE(boxen.texte(), QStringList{meldung});
    QTRY_COMPARE(boxen.texte(), QStringList{meldung});
    QVERIFY(nummernfeld()->text().isEmpty());
}

void TestWidKordoArtikelAnfrage::refusedQuantityIsPutBack()
{
    zeige();
    suche(QStringLiteral("ZK 1"));
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(4.0));
    Boxen boxen;
    QTRY_VERIFY(tabelle()->hasFocus());
    QTest::keyClicks(tabelle(), QStringLiteral("6"));
    QTest::keyClick(tabelle(), Qt::Key_Return);
    QTRY_COMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(boxen.gezeigt.first().text, QStringLiteral("Bei diesem Artikel kann nur ein Vielfaches von 4 Stück bestellt werden."));
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(4.0));
    QCOMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(4.0));
}

void TestWidKordoArtikelAnfrage::typedTextThatIsNoQuantity_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<double>("menge");
    // The clerk came back to the cell: right after the look-up, a text with
    // a letter or too many digits is the next article number instead.
    QTest::addColumn<bool>("zurueck");

    const QString keineMenge = QStringLiteral("\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens "
                                              "einem Dezimaltrennzeichen (,), auf Wunsch gefolgt von einer Einheit.");
    // ZK 1 is sold in fours; the cell holds 4 before each edit.
    QTest::newRow("trailing comma after decimals") << "1,2," << keineMenge.arg(QStringLiteral("1,2,")) << 4.0 << false;
    QTest::newRow("two decimal commas") << "1,2,0" << keineMenge.arg(QStringLiteral("1,2,0")) << 4.0 << false;
    QTest::newRow("letters inside the number") << "12a3" << keineMenge.arg(QStringLiteral("12a3")) << 4.0 << true;
    // A quantity no line can carry: the server could not read the order.
    QTest::newRow("more than a line can carry")
        << "99999999" << "Die Menge 99.999.999 ist zu groß: eine Position kann höchstens 21.474.836 aufnehmen." << 4.0
        << true;
    QTest::newRow("a quantity") << "8" << QString() << 8.0 << false;
    // Pieces have no decimals: a comma is no part of their quantity.
    QTest::newRow("a trailing comma") << "12,"
                                      << QStringLiteral("\"12,\" ist keine gültige Menge: diese Menge wird in ganzen "
                                                        "Zahlen angegeben, ohne Dezimaltrennzeichen (,).")
                                      << 4.0 << false;
}

void TestWidKordoArtikelAnfrage::typedTextThatIsNoQuantity()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    QFETCH(double, menge);
    QFETCH(bool, zurueck);

    zeige();
    suche(QStringLiteral("ZK 1"));
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(4.0));
    Boxen boxen;
    QTRY_VERIFY(tabelle()->hasFocus());
    if (zurueck) {
        QTest::keyClick(tabelle(), Qt::Key_Left);
        QTest::keyClick(tabelle(), Qt::Key_Right);
        QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));
    }
    // The first key opens the cell's editor in place of its text.
    QTest::keyClicks(tabelle(), eingabe.left(1));
    QWidget *editor = TabellenTest::delegateOf(tabelle())->getOpenEditor();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, eingabe.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!TabellenTest::delegateOf(tabelle())->getOpenEditor());
    pruefeMengeNachMeldung(boxen, meldung, menge);
}

void TestWidKordoArtikelAnfrage::quantityTypedBeforeTheHandBack_data()
{
    QTest::addColumn<QString>("eingabe");
    // After Enter the clerk clicks into the number field before the cell
    // took its text.
    QTest::addColumn<bool>("klick");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<double>("menge");
    QTest::addColumn<QStringList>("gefragt");
    const QString keineMenge =
        QStringLiteral("\"1,2,\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens einem "
                       "Dezimaltrennzeichen (,), auf Wunsch gefolgt von einer Einheit.");
    QTest::newRow("a quantity mistyped") << "1,2," << false << keineMenge << 2.0 << QStringList{"1:OF 100:1"};
    QTest::newRow("a quantity mistyped, then a click")
        << "1,2," << true << keineMenge << 2.0 << QStringList{"1:OF 100:1"};
    // OF 100 has 5 in stock: 7 asks the server for the article again, and
    // the cell closes while the program waits for the answer.
    QTest::newRow("a quantity above the stock")
        << "7" << false << QString() << 7.0 << QStringList{"1:OF 100:1", "2:11:7"};
    QTest::newRow("a quantity above the stock, then a click")
        << "7" << true << QString() << 7.0 << QStringList{"1:OF 100:1", "2:11:7"};
}

// A quantity typed with Enter hands the keyboard back to the number field
// once the cell has closed. The clerk is quicker and opens the cell again
// (keys typed ahead, a click) before that: the cell keeps what he types, and
// his Enter takes it as for any quantity; nothing is dropped unseen.
void TestWidKordoArtikelAnfrage::quantityTypedBeforeTheHandBack()
{
    QFETCH(QString, eingabe);
    QFETCH(bool, klick);
    QFETCH(QString, meldung);
    QFETCH(double, menge);
    QFETCH(QStringList, gefragt);

    zeige();
    suche(QStringLiteral("OF 100"));
    Boxen boxen;
    QTRY_VERIFY(tabelle()->hasFocus());
    TzTableItemDelegate *delegate = TabellenTest::delegateOf(tabelle());
    QTest::keyClicks(tabelle(), QStringLiteral("2"));
    QWidget *editor = delegate->getOpenEditor();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // Only the commit of Enter runs; the hand-back it queues waits.
    QCoreApplication::sendPostedEvents(delegate, QEvent::MetaCall);
    QCOMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(2.0));
    QVERIFY(nummernfeld()->hasFocus());
    // Before it comes, the clerk is back in the quantity cell and types.
    const QRect zelle = tabelle()->visualRect(tabelle()->getModel()->index(0, W::SpalteMenge));
    QTest::mouseClick(tabelle()->viewport(), Qt::LeftButton, {}, zelle.center());
    QVERIFY(tabelle()->hasFocus());
    QTest::keyClicks(tabelle(), eingabe.left(1));
    editor = delegate->getOpenEditor();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, eingabe.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    if (klick)
        QTest::mouseClick(nummernfeld(), Qt::LeftButton);
    // The hand-back comes, then the commit of this Enter.
    QTRY_VERIFY(!delegate->getOpenEditor());
    QCOMPARE(anfragen(m_server), gefragt);
    pruefeMengeNachMeldung(boxen, meldung, menge);
}

void TestWidKordoArtikelAnfrage::pruefeMengeNachMeldung(const Boxen &boxen, const QString &meldung, double menge)
{
    if (meldung.isEmpty()) {
        QCOMPARE(boxen.gezeigt.size(), 0);
    } else {
        QTRY_COMPARE(boxen.gezeigt.size(), 1);
        QCOMPARE(boxen.gezeigt.first().text, meldung);
    }
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(menge));
    QCOMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(menge));
}

void TestWidKordoArtikelAnfrage::quantityTexts_data()
{
    MengenTexte::zeilen(false);
}

// Each text typed into the quantity of a line looked up before, whose
// quantity the clerk has set: taken as typed, or refused with a message while
// the line keeps the quantity it had.
void TestWidKordoArtikelAnfrage::quantityTexts()
{
    QFETCH(QString, getippt);
    QFETCH(QString, meldung);
    QFETCH(qint64, cent);
    // The basket refuses a minus with its own words, which tell where
    // returns are made.
    if (getippt.startsWith(QLatin1Char('-')))
        meldung = QStringLiteral("Es können keine negativen Mengen bestellt werden.");

    zeige();
    suche(QStringLiteral("VR 1"));
    QTRY_VERIFY(tabelle()->hasFocus());
    QTest::keyClicks(tabelle(), QStringLiteral("3"));
    QWidget *editor = TabellenTest::delegateOf(tabelle())->getOpenEditor();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!TabellenTest::delegateOf(tabelle())->getOpenEditor());
    QCOMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(3.0));
    // What follows the Enter is over (the number field has the keyboard
    // again) before the clerk goes back to the line.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), nummernfeld());

    Boxen boxen;
    TabellenTest::tippeInZelle(tabelle(), 0, W::SpalteMenge, getippt);
    if (meldung.isEmpty()) {
        QCOMPARE(boxen.texte(), QStringList());
    } else {
        QTRY_COMPARE(boxen.texte(), QStringList{meldung});
    }
    const qint64 erwartet = meldung.isEmpty() ? cent : 300;
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge).toCent(), erwartet);
    QCOMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge().toCent(), erwartet);
}

void TestWidKordoArtikelAnfrage::clearedBasketHidesHeaderAndBranchStock()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    QVERIFY(m_tab->hasPositionen());
    QVERIFY(!tabelle()->verticalHeader()->isHidden());
    m_tab->clearWarenkorb();
    QVERIFY(!m_tab->hasPositionen());
    QCOMPARE(tabelle()->rowCount(), 0);
    QVERIFY(tabelle()->verticalHeader()->isHidden());
    QVERIFY(tabelle()->isColumnHidden(W::SpalteFilialBestand));
}

void TestWidKordoArtikelAnfrage::contextMenuEntries_data()
{
    QTest::addColumn<int>("fall");
    QTest::addColumn<QStringList>("eintraege");
    const QStringList server{"Ersatzartikel...", "Staffelinformation...", "Lagerinformation und Hinweise...",
                             "Textzeile einfügen", "Zeile entfernen"};
    QTest::newRow("article of the server") << 0 << server;
    QTest::newRow("article described by hand") << 1 << QStringList{"Textzeile einfügen", "Zeile entfernen"};
    QTest::newRow("text line with blocks")
        << 2 << QStringList{"Textzeile einfügen", "Zeile entfernen", "", "Montag liefern", "Bitte prüfen"};
    QTest::newRow("sales prices hidden by the server")
        << 3 << QStringList{"Ersatzartikel...", "Lagerinformation und Hinweise...", "Textzeile einfügen",
                            "Zeile entfernen"};
}

void TestWidKordoArtikelAnfrage::contextMenuEntries()
{
    QFETCH(int, fall);
    QFETCH(QStringList, eintraege);
    zeige();
    int row = 0;
    if (fall == 1) {
        m_tab->addUnbekannterArtikel(QStringLiteral("XY 9"), QStringLiteral("Sonderteil"), QString(), QString());
    } else {
        if (fall == 3)
            AnfrageTest::einstellungen(m_server, QStringLiteral(R"(<verkaufspreis show="F"/>)"));
        // Without the user: the price-tier dialog of the entry stays shut.
        m_tab->anfrageArtikelId(Staffel, Menge(1.0), 0, 0);
    }
    if (fall == 2) {
        KordoSettings::instance()->addTextbaustein(QStringLiteral("Bitte prüfen"));
        KordoSettings::instance()->addTextbaustein(QStringLiteral("Montag liefern"));
        QMetaObject::invokeMethod(m_tab, "slotVerticalHeaderClicked", Q_ARG(int, 0));
        row = 1;
    }
    const QStringList gezeigt = menuEintraege(row);
    QVERIFY2(gezeigt == eintraege, qPrintable(gezeigt.join(QLatin1Char('|'))));
}

void TestWidKordoArtikelAnfrage::textBlockFromTheContextMenu()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    KordoSettings::instance()->addTextbaustein(QStringLiteral("Montag liefern"));
    menuEintraege(0, QStringLiteral("Textzeile einfügen"));
    QTRY_COMPARE(m_tab->getWarenkorb().getAnzahl(), 2);
    menuEintraege(1, QStringLiteral("Montag liefern"));
    QTRY_COMPARE(m_tab->getWarenkorb().getPosition(1)->getText(), QStringLiteral("Montag liefern"));
    QCOMPARE(text(1, W::SpalteArtikelnummer), QStringLiteral("Montag liefern"));
    menuEintraege(1, QStringLiteral("Zeile entfernen"));
    QTRY_COMPARE(artikelnummern(), QStringList{"OF 100"});
}

void TestWidKordoArtikelAnfrage::columnSetsFollowTheConfiguration_data()
{
    QTest::addColumn<QString>("kordo");
    QTest::addColumn<QString>("verhalten");
    QTest::addColumn<bool>("preise");
    QTest::addColumn<QList<int>>("gezeigt");
    QTest::addColumn<QList<int>>("versteckt");
    QTest::newRow("sales prices and stock")
        << "" << "bestand=\"nur_bei_mangel\"" << true << QList<int>{1, 5, 6, 7, 8, 10, 13, 18, 22, 23}
        << QList<int>{0, 24, 25};
    QTest::newRow("no sales prices") << "" << "bestand=\"nur_bei_mangel\"" << false << QList<int>{1, 5, 7, 10, 13}
                                     << QList<int>{16, 18, 22, 23, 24, 25};
    QTest::newRow("no stock") << "" << "bestand=\"nicht_anzeigen\"" << true << QList<int>{1, 5, 7, 18, 22, 23}
                              << QList<int>{10, 11, 13};
}

void TestWidKordoArtikelAnfrage::columnSetsFollowTheConfiguration()
{
    QFETCH(QString, kordo);
    QFETCH(QString, verhalten);
    QFETCH(bool, preise);
    QFETCH(QList<int>, gezeigt);
    QFETCH(QList<int>, versteckt);
    AnfrageTest::einstellungen(m_server, kordo, verhalten);
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(preise);
    m_tab->updateConfig();
    for (int column : gezeigt)
        QVERIFY2(!tabelle()->isColumnHidden(column), qPrintable(QString::number(column)));
    for (int column : versteckt)
        QVERIFY2(tabelle()->isColumnHidden(column), qPrintable(QString::number(column)));
}

void TestWidKordoArtikelAnfrage::supplierRuleButton_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<int>("lieferant");
    QTest::addColumn<QString>("text");
    QTest::newRow("interactive") << 0 << 0 << "Interaktiv";
    QTest::newRow("cheapest") << 1 << 0 << "Günstigster mit Bestand";
    QTest::newRow("fixed, long name") << 2 << 7 << "Autoteile Alpha Nordwes";
    QTest::newRow("fixed, unknown") << 2 << 99 << "Unbekannt";
}

void TestWidKordoArtikelAnfrage::supplierRuleButton()
{
    QFETCH(int, modus);
    QFETCH(int, lieferant);
    QFETCH(QString, text);
    const QString zwei = QStringLiteral(R"(<multiplexer><lieferant id="7" name="Autoteile Alpha Nordwest GmbH"/>)"
                                        R"(<lieferant id="8" name="Beta"/></multiplexer>)");
    AnfrageTest::einstellungen(m_server, zwei);
    QVERIFY(!KordoSettings::instance()->getKonfigMultiplexerLieferanten().isEmpty());
    m_tab->updateConfig();
    zeige();
    QVERIFY(kind<QWidget>(m_tab, "Wid_multiplexer_lieferantenvorgabe")->isVisible());
    auto *knopf = kind<QPushButton>(m_tab, "But_multiplexer_lieferantvorgabe");
    QCOMPARE(knopf->text(), QStringLiteral("Interaktiv"));

    auto spieler = imDialog<DlgKordoMultiplexerLieferantenVorgabe>([&](DlgKordoMultiplexerLieferantenVorgabe *dlg) {
        const char *radio[] = {"Radio_manuell", "Radio_billigster_mit_bestand", "Radio_fester_lieferant"};
        QTest::mouseClick(kind<QRadioButton>(dlg, radio[modus]), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        if (modus == 2) {
            auto *combo = kind<QComboBox>(dlg, "Combo_fester_lieferant");
            combo->setCurrentIndex(combo->findData(7));
        }
        QTest::mouseClick(kind<QPushButton>(dlg, "But_ok"), Qt::LeftButton);
    });
    QTest::mouseClick(knopf, Qt::LeftButton);
    QVERIFY(spieler->gespielt());
    QCOMPARE(m_tab->getLieferantenVorgabe().modus, modus);
    if (lieferant != 7) {
        // The supplier leaves the configuration.
        AnfrageTest::einstellungen(
            m_server, QStringLiteral(R"(<multiplexer><lieferant id="8" name="Beta"/></multiplexer>)"));
        m_tab->refreshLieferantenVorgabe();
    }
    QCOMPARE(knopf->text(), text);
}

void TestWidKordoArtikelAnfrage::stockDialogSaysWhenItsFiguresAreOld_data()
{
    QTest::addColumn<int>("stoerung"); // -1: none; else the fault of stoereServer
    QTest::addColumn<QString>("ausfall"); // the hint's first words
    QTest::newRow("server reachable") << -1 << "";
    QTest::newRow("server not reachable") << 1 << "Keine Verbindung zum Server";
    // A server that takes the request and does not answer in time is no
    // server out of reach.
    QTest::newRow("server frozen") << 2 << "Keine rechtzeitige Antwort vom Server";
    // The user stopped waiting long before the limit: the server was not late.
    QTest::newRow("wait left") << 3 << "Nicht mehr auf den Server gewartet";
}

// "Lagerinformation und Hinweise" asks the server for the line's figures
// first; when it cannot be reached or gives no answer in time, the dialog
// shows the last ones, says why and how old they are.
void TestWidKordoArtikelAnfrage::stockDialogSaysWhenItsFiguresAreOld()
{
    QFETCH(int, stoerung);
    QFETCH(QString, ausfall);
    const bool erreichbar = stoerung < 0;
    struct Uhr
    {
        Uhr() { TzClock::setJetzt(QDateTime(QDate(2026, 10, 24), QTime(9, 5))); }
        ~Uhr() { TzClock::reset(); }
    } uhr;
    zeige();
    suche(QStringLiteral("OF 100"));
    TzClock::setJetzt(QDateTime(QDate(2026, 10, 24), QTime(11, 40)));
    if (!erreichbar)
        QVERIFY(stoereServer(stoerung == 3 ? 2 : stoerung, QString()));
    std::optional<WartenStopp> nutzer;
    if (stoerung == 3) {
        // The user clicks "Nicht mehr warten" as soon as the server has the
        // request, long before the limit.
        KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
        nutzer.emplace(&m_server);
    }
    m_server.clearEmpfangen();
    QString lieferinfo;
    bool sichtbar = false;
    bool ganz = false;
    auto spieler = imDialog<DlgKordoLagerInfo>([&](DlgKordoLagerInfo *dlg) {
        auto *label = kind<QLabel>(dlg, "Lblv_lieferinfo");
        lieferinfo = label->text();
        sichtbar = kind<QWidget>(dlg, "Group_lieferinfo")->isVisible();
        // The wrapped hint is shown whole, and the branches beside it.
        auto *filialen = kind<QWidget>(dlg, "Group_filialen");
        ganz = label->height() >= label->heightForWidth(label->width())
               && filialen->height() >= filialen->minimumSizeHint().height();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    menuEintraege(0, QStringLiteral("Lagerinformation und Hinweise..."));
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    QVERIFY(spieler->gespielt());
    const QString hinweis = ausfall + QStringLiteral(": die Angaben sind vom 24.10.2026 09:05 Uhr und können "
                                                     "veraltet sein.");
    if (erreichbar) {
        QCOMPARE(anfragen(m_server), QStringList{"2:11:1"});
        QVERIFY2(!lieferinfo.contains(QStringLiteral("Keine Verbindung")), qPrintable(lieferinfo));
    } else {
        QVERIFY(sichtbar);
        QVERIFY2(lieferinfo.contains(hinweis), qPrintable(lieferinfo));
        QVERIFY(ganz);
    }
    QCOMPARE(artikelnummern(), QStringList{"OF 100"});
}

void TestWidKordoArtikelAnfrage::waitsNameWhatTheyWaitFor_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("anliegen"); // %1: the line's maker

    QTest::newRow("number looked up") << "suche" << "Artikel „OC 90“ wird gesucht...";
    QTest::newRow("stock dialog") << "lager" << "Der Bestand von OF 100 von %1 wird abgefragt...";
    // The catalogue's data of the line, from the button of its maker's cell.
    QTest::newRow("catalogue data of a line") << "tecdoc" << "TecDoc-Daten zu W 712 werden gesucht...";
    // The substitutes of a line, from its menu and from its substitute cell.
    QTest::newRow("substitutes from the menu") << "ersatz" << "Ersatzartikel zu „OF 100“ werden gesucht...";
    QTest::newRow("substitutes from the cell") << "ersatzspalte" << "Ersatzartikel zu „BS 1“ werden gesucht...";
}

// The server holds the basket tab's request: the window of the wait says
// what it waits for, the number looked up or the line whose stock is asked
// for; the user leaves it.
void TestWidKordoArtikelAnfrage::waitsNameWhatTheyWaitFor()
{
    QFETCH(QString, weg);
    QFETCH(QString, anliegen);
    const bool tecdoc = weg == QLatin1String("tecdoc");
    if (tecdoc) {
        PositionsTest::tecDocKatalogAn(true);
        AnfrageTest::einstellungen(m_server, QStringLiteral(R"(<tecdoc_katalog show="T"/>)"));
        m_tab->updateConfig();
        // The catalogue service is frozen.
        m_tecdoc.removeAntworten();
        m_tecdoc.clearRequests();
        m_tecdoc.setAntwort(QStringLiteral("getArticles"), TestHttpServer::Reply::silent());
    }
    zeige();
    const bool ersatzspalte = weg == QLatin1String("ersatzspalte");
    if (ersatzspalte) {
        // The substitute question of the number typed is answered with the
        // number itself.
        auto spieler = imDialog<DlgKordoArtikelAuswahl>(
            [](DlgKordoArtikelAuswahl *dlg) { waehle(dlg, {QStringLiteral("BS 1")}); });
        suche(QStringLiteral("BS 1"));
        QVERIFY(tabelle()->isButton(0, W::SpalteErsatzartikel));
    } else if (weg != QLatin1String("suche")) {
        suche(QStringLiteral("OF 100"));
        anliegen = anliegen.arg(m_tab->getWarenkorb().getPosition(0)->getArtikel()->getHersteller());
    }
    m_server.setAntwortHandler({});
    m_server.setAntwort(RequestArtikelAnfrage, Antwort::stille());
    QStringList gesehen;
    Boxen boxen;
    {
        // The user leaves the wait once the held request is with its server.
        const WarteFensterNutzer nutzer([&gesehen, tecdoc, this](const QString &) {
            gesehen << WarteFensterNutzer::getAnliegen();
            return !tecdoc || m_tecdoc.anzahlAufrufe(QStringLiteral("getArticles")) > 0;
        });
        if (weg == QLatin1String("suche")) {
            suche(QStringLiteral("OC 90"));
        } else if (tecdoc) {
            QVERIFY(tabelle()->isButton(0, W::SpalteHersteller));
            const QRect knopf =
                TabellenTest::delegateOf(tabelle())->getButtonRect(tabelle()->getModel()->index(0, W::SpalteHersteller));
            QTest::mouseClick(tabelle()->viewport(), Qt::LeftButton, {}, knopf.center());
        } else if (weg == QLatin1String("ersatz")) {
            menuEintraege(0, QStringLiteral("Ersatzartikel..."));
        } else if (ersatzspalte) {
            // The button in the substitute column, as the user clicks it.
            const QModelIndex zelle = tabelle()->getModel()->index(0, W::SpalteErsatzartikel);
            tabelle()->scrollTo(zelle);
            const QRect knopf = TabellenTest::delegateOf(tabelle())->getButtonRect(zelle);
            QTest::mouseClick(tabelle()->viewport(), Qt::LeftButton, {}, knopf.center());
        } else {
            auto spieler = imDialog<DlgKordoLagerInfo>([](DlgKordoLagerInfo *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
            menuEintraege(0, QStringLiteral("Lagerinformation und Hinweise..."));
            QVERIFY(spieler->gespielt());
        }
    }
    QVERIFY(!gesehen.isEmpty());
    QCOMPARE(gesehen.first(), anliegen);
    if (tecdoc) {
        // The number asked for is the line's maker's number; the clerk reads
        // that nothing came, and from whom.
        QCOMPARE(m_tecdoc.anzahlAufrufe(QStringLiteral("getArticles")), 1);
        QCOMPARE(m_tecdoc.letzterAufruf().parameter.value(QStringLiteral("searchQuery")).toString(),
                 QStringLiteral("W 712"));
        QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Nicht mehr auf die Antwort von TecDoc-Server %1 gewartet.")
                                                .arg(m_tecdoc.getServer())});
    }
}

void TestWidKordoArtikelAnfrage::stockDialogKeepsTheOwnWholesaler_data()
{
    QTest::addColumn<QList<int>>("zuletzt");
    QTest::addColumn<QString>("aktion"); // "escape", "schliessen" or the supplier clicked
    QTest::addColumn<int>("lieferant");
    // The line is on the own wholesaler, and its star is the filled one,
    // whoever was chosen before; only a click on a star changes the line.
    QTest::newRow("no supplier chosen before, Escape") << QList<int>{} << "escape" << 0;
    QTest::newRow("supplier 9 chosen before, Escape") << QList<int>{9} << "escape" << 0;
    QTest::newRow("supplier 9 chosen before, closed") << QList<int>{9} << "schliessen" << 0;
    QTest::newRow("supplier 9 clicked") << QList<int>{} << "9" << 9;
}

void TestWidKordoArtikelAnfrage::stockDialogKeepsTheOwnWholesaler()
{
    QFETCH(QList<int>, zuletzt);
    QFETCH(QString, aktion);
    QFETCH(int, lieferant);
    // Multiplexer suppliers 7 and 9, both linked by a delivery charge.
    WarenkorbTest::setConfig(
        QStringLiteral(R"(<verhalten bestand="nur_bei_mangel"/><kordo><verkaufspreis show="T"/></kordo>)"
                       R"(<zustellgebuehr id="3" name="Paketdienst" preis="4,90"><lieferant id="7" name="Alpha"/>)"
                       R"(<lieferant id="9" name="Gamma"/></zustellgebuehr>)"));
    KordoSettings::getTzSettings()->setIntList(QStringLiteral("MultiplexerLieferanten"), zuletzt);
    m_katalog.add(Lieferanten, mitLieferanten());
    m_tab->updateConfig();
    zeige();

    // The new line has no supplier: the stock dialog opens by itself.
    int angezeigt = -2;
    bool filiale = false;
    auto spieler = imDialog<DlgKordoLagerInfo>([&](DlgKordoLagerInfo *dlg) {
        angezeigt = dlg->getBestellLieferant();
        filiale = kind<QToolButton>(dlg, "But_filiale_bestellen")->isChecked();
        if (aktion == QLatin1String("escape")) {
            QTest::keyClick(dlg, Qt::Key_Escape);
        } else if (aktion == QLatin1String("schliessen")) {
            QTest::mouseClick(kind<QPushButton>(dlg, "But_schliessen"), Qt::LeftButton);
        } else {
            for (WidMultiplexerLagerInfo *block : dlg->getLieferantenBloecke()) {
                if (block->getLieferantId() == aktion.toInt())
                    QTest::mouseClick(block->getBestellenButton(), Qt::LeftButton);
            }
            QTRY_VERIFY(!dlg->isVisible());
        }
    });
    suche(QStringLiteral("MX 1"));
    QVERIFY(spieler->gespielt());
    QVERIFY(!spieler->offenGelassen());
    QCOMPARE(angezeigt, 0);
    QVERIFY(filiale);
    QCOMPARE(artikelnummern(), QStringList{QStringLiteral("MX 1")});
    QCOMPARE(qMax(0, m_tab->getWarenkorb().getPosition(0)->getLieferantId()), lieferant);
    QCOMPARE(text(0, W::SpalteEinzelpreis), lieferant == 9 ? QStringLiteral("9,00") : QStringLiteral("10,00"));
}

void TestWidKordoArtikelAnfrage::stockDialogAfterAnAddOnlyWithSuppliers_data()
{
    QTest::addColumn<QString>("verknuepft"); // the suppliers a delivery charge links
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QList<int>>("bleiben"); // the suppliers the line's article keeps
    QTest::newRow("both linked") << "7 9" << true << QList<int>{7, 9};
    QTest::newRow("one linked") << "9" << true << QList<int>{9};
    QTest::newRow("none linked") << "5" << false << QList<int>{};
}

// A new line whose article a supplier delivers asks for the supplier; the
// suppliers no delivery charge links are not offered and leave the line's
// article, whether the dialog comes or not.
void TestWidKordoArtikelAnfrage::stockDialogAfterAnAddOnlyWithSuppliers()
{
    QFETCH(QString, verknuepft);
    QFETCH(bool, dialog);
    QFETCH(QList<int>, bleiben);
    QString lieferanten;
    for (const QString &id : verknuepft.split(QLatin1Char(' ')))
        lieferanten += QStringLiteral(R"(<lieferant id="%1" name="L%1"/>)").arg(id);
    WarenkorbTest::setConfig(
        QStringLiteral(R"(<verhalten bestand="nur_bei_mangel"/><kordo><verkaufspreis show="T"/></kordo>)"
                       R"(<zustellgebuehr id="3" name="Paketdienst" preis="4,90">%1</zustellgebuehr>)")
            .arg(lieferanten));
    m_katalog.add(Lieferanten, mitLieferanten());
    m_tab->updateConfig();
    zeige();
    QList<int> angeboten;
    auto spieler = imDialog<DlgKordoLagerInfo>([&](DlgKordoLagerInfo *dlg) {
        for (WidMultiplexerLagerInfo *block : dlg->getLieferantenBloecke())
            angeboten << block->getLieferantId();
        QTest::mouseClick(kind<QPushButton>(dlg, "But_schliessen"), Qt::LeftButton);
    });
    suche(QStringLiteral("MX 1"));
    m_katalog = katalog();
    QCOMPARE(spieler->gespielt(), dialog);
    QCOMPARE(artikelnummern(), QStringList{QStringLiteral("MX 1")});
    const KordoVerkaufsPositionsWrapper zeile = m_tab->getWarenkorb().getPosition(0);
    QList<int> behalten = zeile->getArtikel()->getLagerInfo()->getMultiplexerLieferantIds(0, {});
    std::sort(behalten.begin(), behalten.end());
    QCOMPARE(behalten, bleiben);
    std::sort(angeboten.begin(), angeboten.end());
    QCOMPARE(angeboten, dialog ? bleiben : QList<int>{});
    QCOMPARE(qMax(0, zeile->getLieferantId()), 0);
}

// The number typed and the kind of search are remembered once the line is
// in the basket, not while the server is asked.
void TestWidKordoArtikelAnfrage::searchIsRememberedOnceTheLineIsThere()
{
    TzSettings *settings = PelmoraClientSettings::getTzSettings();
    const QString historie = QStringLiteral("ArtikelnummerHistorie");
    settings->remove(historie);
    KordoSettings::instance()->setArtikelSuchTyp(0);
    QStringList waehrendDerAnfrage{QStringLiteral("nicht gefragt")};
    int suchTypWaehrendDerAnfrage = -1;
    m_server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
        waehrendDerAnfrage = settings->getStringList(historie);
        suchTypWaehrendDerAnfrage = KordoSettings::instance()->getArtikelSuchTyp();
        return m_katalog.antwort(e);
    });
    zeige();
    suche(QStringLiteral("pf 1"));
    QCOMPARE(artikelnummern(), QStringList{QStringLiteral("PF 1")});
    QVERIFY2(!waehrendDerAnfrage.contains(QStringLiteral("PF 1")), qPrintable(waehrendDerAnfrage.join(u',')));
    QCOMPARE(suchTypWaehrendDerAnfrage, 0);
    QVERIFY(settings->getStringList(historie).contains(QStringLiteral("PF 1")));
    QCOMPARE(KordoSettings::instance()->getArtikelSuchTyp(), 1);
}

void TestWidKordoArtikelAnfrage::savedBasketComesBack()
{
    zeige();
    suche(QStringLiteral("OF 100"));
    suche(QStringLiteral("ZK 1"));
    m_tab->saveWarenkorb();
    WidKordoArtikelAnfrage zweiter(QStringLiteral("leer"), m_reiter);
    zweiter.updateConfig();
    QCoreApplication::processEvents();
    const int rueckgaben = Tz::getSpeicherRueckgaben();
    zweiter.loadWarenkorb(QStringLiteral("Warenkorb 1"));
    QCOMPARE(zweiter.getWarenkorbName(), QStringLiteral("Warenkorb 1"));
    auto *tab = kind<KordoTable>(&zweiter, "Tab_artikel");
    QCOMPARE(tab->rowCount(), 2);
    QCOMPARE(tab->getString(0, W::SpalteArtikelnummer), QStringLiteral("OF 100"));
    QCOMPARE(tab->getString(1, W::SpalteArtikelnummer), QStringLiteral("ZK 1"));
    QCOMPARE(tab->getMenge(1, W::SpalteMenge), Menge(4.0));
    // What reading it took goes back to the system once the loop runs again.
    QTRY_VERIFY(Tz::getSpeicherRueckgaben() > rueckgaben);
}

void TestWidKordoArtikelAnfrage::catalogueSaleComesIntoTheTab()
{
    zeige();
    QSignalSpy fokus(m_tab, &W::wantFocus);
    QJsonObject json;
    json.insert(QStringLiteral("articleNumber"), QStringLiteral("W 712"));
    TecDocArtikelWrapper bekannt(new TecDocArtikel(Oelfilter, json, nullptr));
    bekannt->getArtikelInfo()->setPelmoraArtikelId(Oelfilter);
    bekannt->setWarenkorbMenge(Menge(2.0));
    QVERIFY(bekannt->hasArtikelInfo(false));
    m_tab->slotArtikelVerkaufen(bekannt, TecDocFahrzeug(QJsonObject()), 0);
    QCOMPARE(anfragen(m_server), QStringList{"2:11:2"});
    QCOMPARE(fokus.count(), 1);
    QCOMPARE(artikelnummern(), QStringList{"OF 100"});
    QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(2.0));

    // An article the card holds no answer for is asked for first; the
    // wholesaler does not know it, so it is described by hand.
    TecDocArtikelWrapper fremd(new TecDocArtikel(0, json, nullptr));
    m_tab->slotArtikelVerkaufen(fremd, TecDocFahrzeug(QJsonObject()), 0);
    QCOMPARE(anfragen(m_server), (QStringList{"2:11:2", "1:W 712:1"}));
    // Without a hint no text line says "Hinweis für unbekannten Artikel: "
    // and nothing after it.
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 2);
    QCOMPARE(m_tab->getWarenkorb().getPosition(1)->getArtikel()->getArtikelnummer(),
             fremd->getArtikelNummer());
    QVERIFY(m_tab->getWarenkorb().getPosition(1)->getArtikel()->getId() < 0);
    QCOMPARE(tabelle()->currentRow(), 1);
    QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));
}

void TestWidKordoArtikelAnfrage::catalogueSaleWithoutAnswerOfTheCard_data()
{
    QTest::addColumn<int>("fall"); // as stoereServer takes it; -1: the server answers
    QTest::addColumn<QStringList>("zeilen"); // article numbers of the rows afterwards
    QTest::newRow("the server carries it") << -1 << QStringList{"0 986 479 R58"};
    QTest::newRow("server message") << 0 << QStringList{};
    QTest::newRow("server not reachable") << 1 << QStringList{};
    QTest::newRow("no answer in time") << 2 << QStringList{};
}

// "Artikel in Warenkorb legen" on a card whose prices had not come (still on
// the way, or the server was not reachable): the server is asked for the
// article now. Found, it is the real article with its price; a question
// that did not reach the server adds nothing, least of all a line of an
// unknown article beside the real one, and the failure goes out as the
// tab's report, which the session turns into "nicht erreichbar".
void TestWidKordoArtikelAnfrage::catalogueSaleWithoutAnswerOfTheCard()
{
    QFETCH(int, fall);
    QFETCH(QStringList, zeilen);
    m_katalog.add(87, artikel(QStringLiteral("0 986 479 R58"), QStringLiteral("Bremsscheibe"),
                              QStringLiteral("77,00"), 5,
                              QStringLiteral(R"(herstellernummer="0 986 479 R58" einspeiserid="30")")));
    zeige();
    if (fall >= 0)
        QVERIFY(stoereServer(fall, QStringLiteral("Gesperrt")));
    const QJsonObject json{{"articleNumber", "0 986 479 R58"}, {"dataSupplierId", 30}, {"mfrName", "BOSCH"}};
    TecDocArtikelWrapper karte(new TecDocArtikel(0, json, nullptr));
    // The card's question had failed, or had not come back yet.
    karte->getArtikelInfo()->setFehler(QStringLiteral("Die Verbindung wurde abgelehnt."));
    QVERIFY(!karte->hasArtikelInfo(false));
    QSignalSpy berichte(m_tab, &WidKordoReiter::stateChanged);
    Boxen boxen;
    bool manuell = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoManuellerArtikel>(m_tab, [](DlgKordoManuellerArtikel *) {}, &manuell);
    m_tab->slotArtikelVerkaufen(karte, TecDocFahrzeug(QJsonObject()), 0);
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    m_katalog = katalog();

    QVERIFY(!manuell);
    QCOMPARE(artikelnummern(), zeilen);
    if (fall < 0) {
        QCOMPARE(anfragen(m_server), QStringList{"1:0 986 479 R58:1"});
        QCOMPARE(m_tab->getWarenkorb().getPosition(0)->getArtikel()->getId(), 87);
        QCOMPARE(text(0, W::SpalteEinzelpreis), QStringLiteral("77,00"));
        QVERIFY(boxen.gezeigt.isEmpty());
        return;
    }
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 0);
    if (fall == 0) {
        QCOMPARE(boxen.gezeigt.size(), 1);
        QVERIFY2(boxen.gezeigt.first().text.endsWith(QStringLiteral("Gesperrt")), qPrintable(boxen.texte().first()));
        return;
    }
    // No box of the tab's own: the session tells.
    QVERIFY(boxen.gezeigt.isEmpty());
    bool fehlerGemeldet = false;
    for (const QList<QVariant> &bericht : qAsConst(berichte)) {
        const int zustand = bericht.first().toInt();
        fehlerGemeldet = fehlerGemeldet || zustand == PelmoraClientConnector::Fehler
                         || zustand == PelmoraClientConnector::TimeOut;
    }
    QVERIFY(fehlerGemeldet);
}

void TestWidKordoArtikelAnfrage::answerForAnotherArticleIsNotTaken_data()
{
    QTest::addColumn<QString>("weg");        // the user's road
    QTest::addColumn<QStringList>("zeilen"); // article numbers of the rows afterwards
    QTest::addColumn<QString>("id");         // article id shown in the first row, empty: no row
    QTest::addColumn<QString>("meldung");

    const QString behalten = QStringLiteral(
        "Der Server hat für den Artikel %1 einen anderen Artikel geliefert. Die Position behält ihre bisherigen "
        "Daten.");
    const QString statt = QStringLiteral("Der Server hat statt des Artikels %1 einen anderen Artikel geliefert. Er "
                                         "wurde nicht in den Warenkorb übernommen.");
    // A line of the basket is named as the basket shows it; an article of
    // the catalogue as the catalogue does.
    QTest::newRow("quantity typed") << "menge" << QStringList{"OF 100"} << "#11" << behalten.arg("OF 100 von Mann");
    QTest::newRow("price tier chosen") << "staffel" << QStringList{"ST 1"} << "#51" << behalten.arg("ST 1 von Mann");
    QTest::newRow("document copied") << "beleg" << QStringList() << "" << statt.arg("OF 100 von Mann");
    QTest::newRow("catalogue sale, other article") << "katalog" << QStringList() << "" << statt.arg("W 712 von Mann");
    QTest::newRow("catalogue sale, unknown article")
        << "unbekannt" << QStringList() << ""
        << "Der Artikel W 712 von Mann ist dem Server nicht bekannt und wurde nicht in den Warenkorb übernommen.";
}

// A server that files another article under a query by id: the line keeps
// its article, nothing else comes into the basket, and the user is told.
void TestWidKordoArtikelAnfrage::answerForAnotherArticleIsNotTaken()
{
    QFETCH(QString, weg);
    QFETCH(QStringList, zeilen);
    QFETCH(QString, id);
    QFETCH(QString, meldung);
    bool vertauscht = false;
    // Asked by id, the server answers with the other oil filter.
    m_server.setAntwortHandler([this, &vertauscht](const TestPelmoraServer::Empfang &e) {
        PelmoraArtikelAnfrage anfrage;
        anfrage.fromXml(e.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
        const QList<int> indizes = anfrage.getIndizes();
        if (!vertauscht || indizes.isEmpty() || anfrage.getSuchTyp(indizes.first()) != PelmoraArtikelAnfrage::ArtikelId)
            return m_katalog.antwort(e);
        QString xml;
        for (const int index : indizes)
            xml += m_katalog.artikelXml(anfrage.getArtikelID(index) == OelfilterGross ? Oelfilter : OelfilterGross,
                                        index, true);
        return Antwort::mitInhalt(QStringLiteral("<artikelliste>") + xml + QStringLiteral("</artikelliste>"));
    });
    zeige();
    const TecDocArtikelWrapper tecdoc(
        new TecDocArtikel(Oelfilter, QJsonObject{{"articleNumber", "W 712"}, {"mfrName", "Mann"}}, nullptr));
    Boxen boxen;
    if (weg == QLatin1String("menge")) {
        suche(QStringLiteral("OF 100"));
        vertauscht = true;
        // More than the stock of 5: the server is asked again for the line.
        QTRY_COMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));
        QTest::keyClicks(tabelle(), QStringLiteral("9"));
        QTest::keyClick(tabelle(), Qt::Key_Return);
        QTRY_COMPARE(boxen.gezeigt.size(), 1);
        QCOMPARE(m_tab->getWarenkorb().getPosition(0)->getMenge(), Menge(9.0));
    } else if (weg == QLatin1String("staffel")) {
        vertauscht = true;
        auto spieler = imDialog<DlgKordoStaffelInfo>(staffelZehn);
        suche(QStringLiteral("ST 1"));
        QVERIFY(spieler->gespielt());
        QCOMPARE(tabelle()->getMenge(0, W::SpalteMenge), Menge(10.0));
    } else if (weg == QLatin1String("beleg")) {
        vertauscht = true;
        m_tab->addBelegPositionen(WarenkorbTest::belege(QStringLiteral(
            R"(<beleg typ="auftrag" id="7001" belegnummer="AU-7001">)"
            R"(<position id="1" typ="artikel" artikelid="11" artikelnummer="OF 100" hersteller="Mann" menge="2"/>)"
            R"(</beleg>)")).first());
    } else if (weg == QLatin1String("katalog")) {
        vertauscht = true;
        tecdoc->getArtikelInfo()->setPelmoraArtikelId(Oelfilter);
        m_tab->slotArtikelVerkaufen(tecdoc, TecDocFahrzeug(QJsonObject()), 0);
    } else {
        tecdoc->getArtikelInfo()->setPelmoraArtikelId(99);
        m_tab->slotArtikelVerkaufen(tecdoc, TecDocFahrzeug(QJsonObject()), 0);
    }
    QCOMPARE(boxen.texte(), QStringList{meldung});
    QCOMPARE(artikelnummern(), zeilen);
    if (!id.isEmpty()) {
        QCOMPARE(text(0, W::SpalteArtikelId), id);
        QCOMPARE(text(0, W::SpalteBeschreibung), m_tab->getWarenkorb().getPosition(0)->getArtikel()->getBeschreibung());
        QVERIFY(m_tab->getWarenkorb().getPosition(0)->getArtikel()->getId() == id.mid(1).toInt());
    }
}

void TestWidKordoArtikelAnfrage::makerCellWithoutMakerNumber()
{
    PositionsTest::tecDocKatalogAn(true);
    AnfrageTest::einstellungen(m_server, QStringLiteral(R"(<tecdoc_katalog show="T"/>)"));
    m_tab->updateConfig();
    zeige();
    QVERIFY(kind<QPushButton>(m_tab, "But_tecdoc")->isVisible());
    m_katalog.add(80, artikel(QStringLiteral("OH 1"), QStringLiteral("Ohne Nummer"), QStringLiteral("3,00"), 1,
                              QStringLiteral(R"(einspeiserid="4")")));
    suche(QStringLiteral("OH 1"));
    suche(QStringLiteral("OF 100"));
    m_katalog = katalog();
    QVERIFY(tabelle()->isButton(0, W::SpalteHersteller));
    Boxen boxen;
    QMetaObject::invokeMethod(tabelle(), "buttonClicked", Q_ARG(int, 0), Q_ARG(int, W::SpalteHersteller));
    QCOMPARE(boxen.texte(), QStringList{"Artikel ohne Herstellernummer können bei TecDoc nicht angefragt werden."});
}

void TestWidKordoArtikelAnfrage::focusSelectsTheNumber()
{
    zeige();
    ersetze(nummernfeld(), QStringLiteral("OF 1"));
    tabelle()->setFocus();
    QTRY_VERIFY(tabelle()->hasFocus());
    m_tab->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(nummernfeld()->hasFocus());
    QCOMPARE(nummernfeld()->selectedText(), QStringLiteral("OF 1"));
}

void TestWidKordoArtikelAnfrage::filledBasketLooksRight()
{
    // Shown without asking for the activation: under a bare X server no
    // window manager hands it out.
    m_reiter->resize(1200, 500);
    m_reiter->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_reiter));
    for (const char *nummer : {"OF 100", "PF 1", "ZK 1"})
        m_tab->anfrageArtikel(QString::fromLatin1(nummer), 1, QString(), Menge(1.0));
    QMetaObject::invokeMethod(m_tab, "slotVerticalHeaderClicked", Q_ARG(int, 0));
    QVERIFY(tabelle()->model()->setData(tabelle()->model()->index(1, W::SpalteArtikelnummer),
                                        QStringLiteral("Bitte bis Montag liefern"), Qt::EditRole));
    QCOMPARE(m_tab->getWarenkorb().getAnzahl(), 4);
    WidgetEingabe::bild(m_reiter, QStringLiteral("artikelanfrage"));
    // The columns fit the visible width: the description gives way.
    QVERIFY(tabelle()->getColumnWidthSum() <= tabelle()->viewport()->width()
            || tabelle()->columnWidth(W::SpalteBeschreibung) == KordoTable::MinStretchBreite);
}

QTEST_MAIN(TestWidKordoArtikelAnfrage)
#include "tst_widkordoartikelanfrage.moc"
