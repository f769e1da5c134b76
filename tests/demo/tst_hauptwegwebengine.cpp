#include "client/documents/dlgkordobestellen.h"
#include "client/documents/dlgkordotourauswahl.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "client/documents/widkordoreklamationen.h"
#include "client/documents/widkordorueckgaben.h"
#include "client/documents/widkordowartezustand.h"
#include "client/basket/kordopositionstable.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmorarechnung.h"
#include "tests/support/urloeffner.h"
#include "client/basket/dlgkordoartikelauswahl.h"
#include "client/basket/dlgkordolagerinfo.h"
#include "client/basket/dlgkordostaffelinfo.h"
#include "client/documents/kordobelegausgabe.h"
#include "client/pelmorakordo.h"
#include "client/settings/dlgkordomultiplexereinstellungen.h"
#include "client/widkordoartikelanfrage.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugsuchenauswahl.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/drucktext.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtecdockatalog.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "widgets/views/tztable.h"
#include "widgets/widmultiplexerlagerinfo.h"
#include "widgets/views/tztreeview.h"
#include "widgets/views/widspaltenlabels.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using BestellTest::Form;
using W = WidKordoArtikelAnfrage;

// The main road of the client against the demo's ordering server, played as
// a user plays it in the real main window: log in, look three articles up
// (one with blanks, one by prefix through the choice dialog), change a
// quantity, take one from the demo catalogue through the catalogue's basket,
// send the basket as an order with a tour, find the order among
// the pending documents and open it as PDF, return a delivered article for a
// credit note, file a complaint, close with a filled basket and load it again at the next start.
class TestDemoHauptweg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hauptweg();
    void multiplexer();

private:
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    void suche(W *reiter, const QString &nummer, bool exakt = true);
    // Looks the number up; the stock dialog that opens for the outside
    // suppliers' offers orders from the supplier (0 the own branch).
    void sucheBeiLieferant(W *reiter, const QString &nummer, int lieferantId, bool exakt = true);
    void ausDemKatalog(W *reiter);
    QStringList nummern(W *reiter) const;
    QStringList meldungen() const;

    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
    TestTecDocServer m_katalog;
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_antworten;
};

void TestDemoHauptweg::initTestCase()
{
    ReiterTest::initProgramm();
    QVERIFY(m_ordner.isValid());
    // The road runs on a Monday morning whatever the hour of the run: the
    // tour's next departure (Wednesday 13:00) then leaves after the latest
    // delivery of every article, from the own branch and from the outside
    // warehouse alike, and no document crosses midnight.
    TzClock::setJetztLaufend(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };
    BestellTest::setBoxHook(m_boxen, &m_antworten);
    BestellTest::vergissEingaben();

    QString fehler;
    QVERIFY2(starteDemoServer(m_server, m_demo, m_ordner.filePath(QStringLiteral("demo.db")), &fehler),
             qPrintable(fehler));
    // The demo's catalogue service, which the demo configuration's catalogue
    // access reaches.
    QVERIFY2(TestTecDocKatalog::starteDemo(m_katalog, PelmoraClientSettings::getTzSettings(), &fehler),
             qPrintable(fehler));
    KordoSettings *settings = KordoSettings::instance();
    for (const QString &name : settings->getWarenkorbNamen())
        settings->removeWarenkorb(name);
}

void TestDemoHauptweg::cleanupTestCase()
{
    TzClock::reset();
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

void TestDemoHauptweg::suche(W *reiter, const QString &nummer, bool exakt)
{
    auto *feld = reiter->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    QVERIFY(feld);
    // An exact search, where the server offers the prefix's articles when no
    // number is exactly the one typed; or the default search by beginning.
    auto *exaktSuche = reiter->findChild<QCheckBox *>(QStringLiteral("Check_exakt"));
    QVERIFY(exaktSuche);
    if (exaktSuche->isChecked() != exakt)
        QTest::mouseClick(exaktSuche, Qt::LeftButton, Qt::NoModifier, QPoint(5, exaktSuche->height() / 2));
    QCOMPARE(exaktSuche->isChecked(), exakt);
    feld->setFocus();
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Backspace);
    WidgetEingabe::tippe(feld, nummer);
    QTest::keyClick(feld, Qt::Key_Return);
}

void TestDemoHauptweg::sucheBeiLieferant(W *reiter, const QString &nummer, int lieferantId, bool exakt)
{
    QStringList lieferanten;
    bool gewaehlt = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoLagerInfo>(
        reiter,
        [&lieferanten, lieferantId, &nummer](DlgKordoLagerInfo *dlg) {
            QAbstractButton *knopf = nullptr;
            if (lieferantId == 0)
                knopf = dlg->findChild<QToolButton *>(QStringLiteral("But_filiale_bestellen"));
            for (WidMultiplexerLagerInfo *block : dlg->getLieferantenBloecke()) {
                lieferanten << QString::number(block->getLieferantId());
                if (block->getLieferantId() == lieferantId)
                    knopf = block->getBestellenButton();
            }
            WidgetEingabe::bild(dlg, QStringLiteral("demo-multiplexer-bestand-") + DemoSortiment::normalisiert(nummer));
            QVERIFY(knopf && knopf->isVisible());
            QTest::mouseClick(knopf, Qt::LeftButton);
        },
        &gewaehlt);
    suche(reiter, nummer, exakt);
    QTRY_VERIFY(gewaehlt);
    QCOMPARE(lieferanten, (QStringList{ "501", "502" }));
}

// The catalogue as a user takes an article from it: opened from the basket
// tab, the customer's car chosen and its oil filters shown, then the one
// filter looked up by its number and put into the tab's basket.
void TestDemoHauptweg::ausDemKatalog(W *reiter)
{
    auto *knopf = reiter->findChild<QPushButton *>(QStringLiteral("But_tecdoc"));
    QVERIFY(knopf && knopf->isVisible());
    QTest::mouseClick(knopf, Qt::LeftButton);
    DlgTecDocKatalog *katalog = PelmoraKordo::getTecDocKatalog(nullptr, 1);
    QVERIFY(katalog);
    QTRY_VERIFY(katalog->isVisible());
    auto *rechts = katalog->findChild<QWidget *>(QStringLiteral("Wid_rechts"));
    QTRY_VERIFY(rechts->isEnabled());

    // The workshop's car from the customer's known vehicles (F2), then the
    // oil filters of its assembly groups, with the dealer's prices.
    bool bekannt = false;
    WidgetEingabe::imNaechstenDialog<DlgTecDocFahrzeugSuchenAuswahl>(
        katalog,
        [](DlgTecDocFahrzeugSuchenAuswahl *dlg) {
            auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
            QCOMPARE(tab->rowCount(), 1);
            QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tab->visualRect(tab->getModel()->index(0, 1)).center());
            WidgetEingabe::bild(dlg, QStringLiteral("demo-katalog-fahrzeuge"));
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        },
        &bekannt);
    QApplication::setActiveWindow(katalog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTRY_VERIFY(bekannt);
    QTRY_COMPARE(katalog->getFahrzeug().getTypBezeichnung(), QStringLiteral("2.0 TDI"));
    auto *baum = katalog->findChild<TzTreeView *>(QStringLiteral("Tree_baugruppen"));
    QTRY_VERIFY(baum->model()->rowCount() > 0);
    const QModelIndexList oelfilter = baum->model()->match(baum->model()->index(0, 0), Qt::DisplayRole,
                                                           QStringLiteral("Ölfilter"), 1,
                                                           Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(oelfilter.size(), 1);
    baum->scrollTo(oelfilter.first());
    QTest::mouseClick(baum->viewport(), Qt::LeftButton, Qt::NoModifier, baum->visualRect(oelfilter.first()).center());
    QTRY_VERIFY(katalog->getArtikelListe() && katalog->getArtikelListe()->getEintraege().size() == 2);
    // Each card shows the dealer's list price of its article.
    QStringList gruppe;
    for (const WidTecDocArtikelInfo *artikel : katalog->getArtikelListe()->getEintraege()) {
        const QString nummer = artikel->getArtikel()->getArtikelNummer();
        gruppe << nummer;
        const DemoArtikel *gefuehrt = m_demo->getSortiment().findeNummer(nummer);
        QVERIFY2(gefuehrt, qPrintable(nummer));
        QTRY_COMPARE(artikel->findChild<QLabel *>(QStringLiteral("Lblv_listenpreis"))->text(),
                     gefuehrt->listenpreis.toString(QStringLiteral(","), 2) + QStringLiteral(" €"));
    }
    gruppe.sort();
    QCOMPARE(gruppe, (QStringList{ "OC 90", "OC 90 OF" }));
    QTRY_COMPARE(katalog->getBusyZaehler(), 0);
    WidgetEingabe::bild(katalog, QStringLiteral("demo-katalog-fahrzeug"));

    // The filter that replaces OC 90 names it with its maker; the exchange
    // article of OC 90 opens in its own window.
    WidTecDocArtikelInfo *alt = nullptr;
    WidTecDocArtikelInfo *neu = nullptr;
    for (WidTecDocArtikelInfo *artikel : katalog->getArtikelListe()->getEintraege())
        (artikel->getArtikel()->getArtikelNummer() == QLatin1String("OC 90") ? alt : neu) = artikel;
    QVERIFY(alt && neu);
    const auto ersetzt = [neu]() {
        const auto *zeilen = neu->findChild<WidSpaltenLabels *>(QStringLiteral("Wid_artikeldaten_kurz"));
        for (int row = 0; zeilen && row < zeilen->rowCount(); ++row) {
            if (zeilen->getCaptionLabel(row) && zeilen->getCaptionLabel(row)->text() == QLatin1String("Ersetzt Artikel:"))
                return zeilen->getValueLabel(row)->text();
        }
        return QString();
    };
    QTRY_COMPARE(ersetzt(), QStringLiteral("OC 90 (KNECHT)"));
    QStringList austausch;
    WidgetEingabe::imNaechstenDialog<DlgTecDocArtikelInfo>(katalog, [&austausch](DlgTecDocArtikelInfo *dlg) {
        austausch << dlg->getArtikel()->getArtikelNummer();
        WidgetEingabe::bild(dlg, QStringLiteral("demo-katalog-austausch"));
    });
    auto *austauschKnopf = alt->findChild<QToolButton *>(QStringLiteral("But_austauschartikel"));
    QVERIFY(austauschKnopf && austauschKnopf->isVisible());
    QTest::mouseClick(austauschKnopf, Qt::LeftButton);
    QTRY_COMPARE(austausch, QStringList{ "OC 90 OF" });
    QVERIFY2(meldungen().isEmpty(), qPrintable(meldungen().join(QLatin1Char('\n'))));

    // The filter by its number.
    auto *suchtyp = katalog->findChild<QComboBox *>(QStringLiteral("Combo_suchtyp"));
    QCOMPARE(suchtyp->currentText(), QStringLiteral("Artikelnummer"));
    auto *exakt = katalog->findChild<QCheckBox *>(QStringLiteral("Check_exaktsuche"));
    QVERIFY(exakt->isChecked());
    auto *nummer = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"));
    nummer->lineEdit()->setFocus();
    WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("oc 90"));
    QTest::keyClick(nummer->lineEdit(), Qt::Key_Return);

    // Only the article of exactly that number, with the dealer's price and
    // stock once the main window has fetched them.
    QTRY_VERIFY(katalog->getArtikelListe() && katalog->getArtikelListe()->getEintraege().size() == 1);
    WidTecDocArtikelInfo *eintrag = katalog->getArtikelListe()->getEintraege().constFirst();
    QCOMPARE(eintrag->getArtikel()->getArtikelNummer(), QStringLiteral("OC 90"));
    QTRY_VERIFY(eintrag->getArtikel()->getArtikelInfo()->isGeladen());
    QTRY_COMPARE(katalog->getBusyZaehler(), 0);

    WidgetEingabe::bild(katalog, QStringLiteral("demo-katalog"));

    // "Artikel in Warenkorb legen" hands the article straight to the tab the
    // catalogue was opened for. The dealer keeps a substitute for the filter;
    // the user stays with the article chosen in the catalogue, which the
    // choice offers marked.
    QStringList angeboten;
    bool ersatzGezeigt = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoArtikelAuswahl>(
        reiter,
        [&angeboten](DlgKordoArtikelAuswahl *dlg) {
            auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
            for (int row = 0; row < tab->rowCount(); ++row)
                angeboten << tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer);
            WidgetEingabe::bild(dlg, QStringLiteral("demo-katalog-ersatz"));
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        },
        &ersatzGezeigt);
    auto *inKorb = eintrag->findChild<QAbstractButton *>(QStringLiteral("But_warenkorb"));
    QVERIFY(inKorb && inKorb->isVisible());
    QTest::mouseClick(inKorb, Qt::LeftButton);
    QTRY_VERIFY(!katalog->isVisible());
    QTRY_VERIFY(ersatzGezeigt);
    QCOMPARE(angeboten, (QStringList{ "OC90", "OC90OF" }));
}

QStringList TestDemoHauptweg::nummern(W *reiter) const
{
    auto *tabelle = reiter->findChild<TzTable *>(QStringLiteral("Tab_artikel"));
    QStringList liste;
    for (int row = 0; tabelle && row < tabelle->rowCount(); ++row)
        liste << tabelle->getString(row, W::SpalteArtikelnummer);
    return liste;
}

QStringList TestDemoHauptweg::meldungen() const
{
    QStringList texte;
    for (const TzMeldung::Box &box : m_boxen)
        texte << box.text;
    return texte;
}

void TestDemoHauptweg::hauptweg()
{
    QString auftragsnummer;
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        fenster.slotAnmelden();
        // Without a window manager nobody activates the window for the user.
        QApplication::setActiveWindow(&fenster);
        W *reiter = fenster.getWarenkorbReiter().first();
        auto *tabelle = reiter->findChild<TzTable *>(QStringLiteral("Tab_artikel"));
        QVERIFY(tabelle);

        // A number typed with blanks and in small letters, then a quantity.
        suche(reiter, QStringLiteral("c 30 005"));
        QTRY_COMPARE(nummern(reiter), QStringList{ "C30005" });
        QTRY_COMPARE(tabelle->currentIndex().column(), int(W::SpalteMenge));
        QTest::keyClicks(tabelle, QStringLiteral("3"));
        QTest::keyClick(tabelle, Qt::Key_Return);
        QTRY_COMPARE(tabelle->getMenge(0, W::SpalteMenge), Menge(3.0));

        // A prefix: the choice dialog lists the battery series.
        QStringList angeboten;
        bool gewaehlt = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoArtikelAuswahl>(
            reiter,
            [&angeboten](DlgKordoArtikelAuswahl *dlg) {
                auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
                int gesucht = -1;
                for (int row = 0; row < tab->rowCount(); ++row) {
                    angeboten << tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer);
                    if (angeboten.last() == QLatin1String("BT-74"))
                        gesucht = row;
                }
                WidgetEingabe::bild(dlg, QStringLiteral("demo-artikelauswahl"));
                tab->selectRows({ gesucht });
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &gewaehlt);
        // BT-74 has quantity tiers: the user takes the offered quantity.
        bool batterieStaffel = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoStaffelInfo>(
            reiter,
            [](DlgKordoStaffelInfo *dlg) {
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &batterieStaffel);
        suche(reiter, QStringLiteral("BT-7"));
        QTRY_VERIFY(gewaehlt);
        QTRY_VERIFY(batterieStaffel);
        QCOMPARE(angeboten.size(), 10);
        QTRY_COMPARE(nummern(reiter).size(), 2);

        // The maker's number with its blanks; the brake disc has quantity
        // tiers, which the user sees and takes as offered.
        bool staffel = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoStaffelInfo>(
            reiter,
            [](DlgKordoStaffelInfo *dlg) {
                WidgetEingabe::bild(dlg, QStringLiteral("demo-staffel"));
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &staffel);
        // The brake cleaner it offers as an add-on the user does not want.
        QStringList zusatz;
        WidgetEingabe::imNaechstenDialog<DlgKordoArtikelAuswahl>(reiter, [&zusatz](DlgKordoArtikelAuswahl *dlg) {
            auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
            for (int row = 0; row < tab->rowCount(); ++row)
                zusatz << tab->getString(row, DlgKordoArtikelAuswahl::SpalteArtikelnummer);
            WidgetEingabe::bild(dlg, QStringLiteral("demo-zusatzartikel"));
        });
        suche(reiter, QStringLiteral("0 986 479 R58"));
        QTRY_VERIFY(staffel);
        QTRY_COMPARE(zusatz, QStringList{ "BR-1" });
        QTRY_COMPARE(nummern(reiter), (QStringList{ "C30005", "BT-74", "0986479R58" }));
        QCOMPARE(tabelle->getString(2, W::SpalteHersteller), QStringLiteral("Bosch"));
        QVERIFY2(meldungen().isEmpty(), qPrintable(meldungen().join(QLatin1Char('\n'))));

        // One from the catalogue: the dealer's oil filter of that number, one
        // piece at the demo's price for it.
        ausDemKatalog(reiter);
        QTRY_COMPARE(nummern(reiter), (QStringList{ "C30005", "BT-74", "0986479R58", "OC90" }));
        const DemoArtikel *filter = m_demo->getSortiment().findeNummer(QStringLiteral("OC90"));
        QVERIFY(filter);
        QCOMPARE(tabelle->getString(3, W::SpalteHersteller), filter->hersteller);
        QCOMPARE(tabelle->getMenge(3, W::SpalteMenge), Menge::getEins());
        QCOMPARE(tabelle->getPreis(3, W::SpalteEinzelpreis), filter->getNettoPreis(Menge::getEins()));
        QCOMPARE(tabelle->getPreis(3, W::SpalteListenpreis), filter->listenpreis);
        QVERIFY2(meldungen().isEmpty(), qPrintable(meldungen().join(QLatin1Char('\n'))));
        WidgetEingabe::bild(&fenster, QStringLiteral("demo-warenkorb"));

        // Sent as an order delivered by a departure of the tour.
        bool bestellt = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoBestellen>(
            reiter,
            [](DlgKordoBestellen *dlg) {
                Form form(dlg);
                form.waehle("Combo_zustellung", 5);
                WidgetEingabe::imNaechstenDialog<DlgKordoTourAuswahl>(dlg, [](DlgKordoTourAuswahl *auswahl) {
                    Form tour(auswahl);
                    auto *zeiten = tour.w<TzTable>("Tab_zeiten");
                    QTest::mouseClick(zeiten->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      zeiten->visualRect(zeiten->getModel()->index(0, 3)).center());
                    WidgetEingabe::bild(auswahl, QStringLiteral("demo-tourauswahl"));
                    tour.klicke("But_ok");
                });
                form.klicke("But_wunschtour");
                form.tippeInCombo("Combo_besteller", QStringLiteral("Demo"));
                WidgetEingabe::tippe(form.w<QLineEdit>(QStringLiteral("Lineed_bestellnummer")),
                                     QStringLiteral("WB-17"));
                WidgetEingabe::bild(dlg, QStringLiteral("demo-bestellen"));
                form.klicke("But_senden");
            },
            &bestellt);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QTRY_VERIFY(bestellt);
        QTRY_VERIFY(!m_boxen.isEmpty());
        // The tour's hint reads on its own in its box.
        QVERIFY2(meldungen().contains(QStringLiteral("Tour: Zustellung mit unserem eigenen Lieferwagen")),
                 qPrintable(meldungen().join(QLatin1Char('\n'))));
        const QString text = m_boxen.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("Der Auftrag A-")), qPrintable(meldungen().join(QLatin1Char('\n'))));
        auftragsnummer = text.mid(text.indexOf(QStringLiteral("A-"))).section(QLatin1Char(' '), 0, 0);
        QTRY_COMPARE(nummern(reiter), QStringList());

        // The order waits in "Wartezustand" with its lines: the window shows
        // it there once it is sent.
        auto *wartezustand = fenster.findChild<WidKordoWartezustand *>(QStringLiteral("Wartezustand"));
        QVERIFY(wartezustand);
        QCOMPARE(fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"))->currentWidget(),
                 wartezustand->parentWidget());
        QVERIFY(!wartezustand->getAktuellerBeleg().isNull());
        QCOMPARE(wartezustand->getAktuellerBeleg()->getBelegnummer(), auftragsnummer);
        wartezustand->slotReload();
        bool gefunden = false;
        for (TzTreeView *baum : wartezustand->findChildren<TzTreeView *>()) {
            const QAbstractItemModel *modell = baum->model();
            const QModelIndexList treffer =
                modell->match(modell->index(0, 0), Qt::DisplayRole, auftragsnummer, -1,
                              Qt::MatchContains | Qt::MatchRecursive);
            gefunden = gefunden || !treffer.isEmpty();
        }
        for (int spalte = 0; !gefunden && spalte < 10; ++spalte) {
            for (TzTreeView *baum : wartezustand->findChildren<TzTreeView *>()) {
                const QAbstractItemModel *modell = baum->model();
                gefunden = gefunden
                           || !modell->match(modell->index(0, spalte), Qt::DisplayRole, auftragsnummer, -1,
                                             Qt::MatchContains | Qt::MatchRecursive)
                                   .isEmpty();
            }
        }
        QVERIFY2(gefunden, qPrintable(auftragsnummer));
        WidgetEingabe::bild(&fenster, QStringLiteral("demo-wartezustand"));

        // The chosen document as PDF: the desktop's viewer gets a PDF file.
        {
            UrlOeffner oeffner;
            auto *drucken = wartezustand->findChild<QToolButton *>(QStringLiteral("But_drucken"));
            QVERIFY(drucken && drucken->isEnabled() && drucken->menu());
            QAction *pdf = nullptr;
            for (QAction *action : drucken->menu()->actions())
                pdf = action->data().toInt() == KordoBelegAusgabe::AlsPdf ? action : pdf;
            QVERIFY(pdf);
            pdf->trigger();
            QTRY_COMPARE(oeffner.urls.size(), 1);
            QFile datei(oeffner.urls.constFirst().toLocalFile());
            QVERIFY(datei.open(QIODevice::ReadOnly));
            QVERIFY(datei.readAll().startsWith("%PDF-"));
            QVERIFY(datei.fileName().endsWith(QStringLiteral("Beleg_") + auftragsnummer + QStringLiteral(".pdf")));
        }
        // The document's pages (the PDF is written from the same layout)
        // name who ordered and the order number typed in the dialog.
        {
            PelmoraClientRequest druck(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
            PelmoraBelegAnfrage anfrage;
            anfrage.addAnfrage(0, PelmoraBeleg::Auftrag);
            anfrage.setId(0, auftragsnummer.mid(2).toInt());
            anfrage.setDruckausgabe(0, 3);
            const QList<PelmoraBelegWrapper> belege = druck.getBelegListe(anfrage).getBelege();
            QCOMPARE(belege.size(), 1);
            const QStringList zeilen = Drucktext::zeilen(belege.constFirst()->getDruckausgaben().value(0));
            QVERIFY2(zeilen.contains(QStringLiteral("Besteller: Demo Bestellnummer: WB-17")),
                     qPrintable(zeilen.join(QLatin1Char('\n'))));
        }

        // "Rückgaben": a delivered article typed as on the invoice, returned
        // with a credit-note request, which the server answers with a credit
        // note among today's invoices.
        PelmoraClientRequest rechnungsblick(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
        const QList<PelmoraPosition> geliefert = rechnungsblick.getPositionsListe(QString()).getPositionen();
        QString rueckNummer;
        for (const PelmoraPosition &zeile : geliefert) {
            int gleiche = 0;
            for (const PelmoraPosition &andere : geliefert)
                gleiche += andere.getArtikelnummer() == zeile.getArtikelnummer() ? 1 : 0;
            if (gleiche == 1 && rueckNummer.isEmpty())
                rueckNummer = zeile.getArtikelnummer();
        }
        QVERIFY(!rueckNummer.isEmpty());
        auto *rueckgaben = fenster.findChild<WidKordoRueckgaben *>(QStringLiteral("Rueckgaben"));
        QVERIFY(rueckgaben);
        for (QTabWidget *reiterLeiste : fenster.findChildren<QTabWidget *>()) {
            const int index = reiterLeiste->indexOf(rueckgaben->parentWidget());
            if (index >= 0)
                reiterLeiste->setCurrentIndex(index);
        }
        auto *rueckFeld = rueckgaben->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
        WidgetEingabe::tippe(rueckFeld, rueckNummer.toLower());
        QTest::keyClick(rueckFeld, Qt::Key_Return);
        auto *rueckTabelle = rueckgaben->findChild<KordoPositionsTable *>(QStringLiteral("Tab_positionen"));
        QTRY_COMPARE(rueckTabelle->rowCount(), 1);
        WidgetEingabe::bild(&fenster, QStringLiteral("demo-rueckgaben"));
        bool gutschrift = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoGutschrift>(
            rueckgaben,
            [](DlgKordoGutschrift *dlg) {
                Form form(dlg);
                form.waehle("Combo_drucker", KordoBelegAusgabe::NichtDrucken);
                form.tippeInCombo("Combo_besteller", QStringLiteral("Demo"));
                WidgetEingabe::bild(dlg, QStringLiteral("demo-gutschrift"));
                form.klicke("But_senden");
            },
            &gutschrift);
        m_boxen.clear();
        QTest::mouseClick(rueckgaben->findChild<QAbstractButton *>(QStringLiteral("But_rueckgabe")), Qt::LeftButton);
        QTRY_VERIFY(gutschrift);
        QTRY_COMPARE(rueckTabelle->rowCount(), 0);
        const QList<PelmoraRechnung> heute =
            rechnungsblick.getRechnungen(TzClock::heute(), TzClock::heute(), false).getRechnungen();
        QCOMPARE(heute.size(), 1);
        QVERIFY(heute.constFirst().isGutschrift());
        QCOMPARE(heute.constFirst().getPosition(0, 0).getArtikelnummer(), rueckNummer);

        // "Reklamationen": a complaint about another delivered article, filed
        // through the pages of the form and listed with its state.
        QString reklNummer;
        for (const PelmoraPosition &zeile : geliefert) {
            int gleiche = 0;
            for (const PelmoraPosition &andere : geliefert)
                gleiche += andere.getArtikelnummer() == zeile.getArtikelnummer() ? 1 : 0;
            if (gleiche == 1 && reklNummer.isEmpty() && zeile.getArtikelnummer() != rueckNummer)
                reklNummer = zeile.getArtikelnummer();
        }
        auto *reklamationen = fenster.findChild<WidKordoReklamationen *>(QStringLiteral("Reklamationen"));
        QVERIFY(reklamationen);
        for (QTabWidget *reiterLeiste : fenster.findChildren<QTabWidget *>()) {
            const int index = reiterLeiste->indexOf(reklamationen->parentWidget());
            if (index >= 0)
                reiterLeiste->setCurrentIndex(index);
        }
        bool reklamiert = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoReklamationsAntrag>(
            reklamationen,
            [](DlgKordoReklamationsAntrag *dlg) {
                WidgetEingabe::tippe(dlg->findChild<QLineEdit *>(QStringLiteral("Lineed_reklamationsgrund")),
                                     QStringLiteral("Klappert nach dem Einbau"));
                auto *weiter = dlg->findChild<QPushButton *>(QStringLiteral("But_weiter"));
                while (weiter->isVisible())
                    QTest::mouseClick(weiter, Qt::LeftButton);
                WidgetEingabe::bild(dlg, QStringLiteral("demo-reklamation"));
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            },
            &reklamiert);
        auto *reklFeld = reklamationen->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
        WidgetEingabe::tippe(reklFeld, reklNummer);
        QTest::keyClick(reklFeld, Qt::Key_Return);
        QTRY_VERIFY(reklamiert);
        auto *reklTabelle = reklamationen->findChild<TzTable *>(QStringLiteral("Tab_reklamationen"));
        QTRY_COMPARE(reklTabelle->rowCount(), 1);
        const QList<PelmoraReklamation> erfasst = rechnungsblick.getReklamationsListe().getReklamationen();
        QCOMPARE(erfasst.size(), 1);
        QCOMPARE(erfasst.constFirst().getArtikelnummer(), reklNummer);
        QCOMPARE(erfasst.constFirst().getGrund(), QStringLiteral("Klappert nach dem Einbau"));
        WidgetEingabe::bild(&fenster, QStringLiteral("demo-reklamationen"));

        // A filled basket at closing.
        suche(reiter, QStringLiteral("W 712/75"));
        QTRY_COMPARE(nummern(reiter), QStringList{ "W712/75" });
        m_boxen.clear();
        m_antworten = { 0, 0, 0 };
        fenster.close();
    }

    // The next start offers the stored basket; its article comes back as it
    // was, found by its id.
    m_boxen.clear();
    m_antworten = { 0, 0, 0 };
    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    fenster.slotAnmelden();
    W *reiter = fenster.getWarenkorbReiter().first();
    QTRY_COMPARE(nummern(reiter), QStringList{ "W712/75" });
    QCOMPARE(reiter->findChild<TzTable *>(QStringLiteral("Tab_artikel"))->getString(0, W::SpalteBeschreibung),
             QStringLiteral("Ölfilter"));
    WidgetEingabe::bild(&fenster, QStringLiteral("demo-neustart"));
}

// The multiplexer customer: the outside suppliers' stock and prices in the
// stock dialog of each new line, one line from each supplier and one, found
// by its EAN without "Exakte Suche", from the own branch; the basket goes out
// as one order per supplier, each at the prices the basket showed. Access
// data saved in the supplier settings are there when they open again.
void TestDemoHauptweg::multiplexer()
{
    KordoSettings *settings = KordoSettings::instance();
    QString fehler;
    QVERIFY2(WarenkorbTest::setDemoMultiplexerKunde(m_server.serverText(), &fehler), qPrintable(fehler));
    m_boxen.clear();
    m_antworten.clear();

    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    fenster.slotAnmelden();
    QApplication::setActiveWindow(&fenster);
    QVERIFY(settings->getConfig().getKordo().isMultiplexer());
    W *reiter = fenster.getWarenkorbReiter().first();
    auto *tabelle = reiter->findChild<TzTable *>(QStringLiteral("Tab_artikel"));

    sucheBeiLieferant(reiter, QStringLiteral("C 30 005"), 501);
    QTRY_COMPARE(nummern(reiter), QStringList{ "C30005" });
    sucheBeiLieferant(reiter, QStringLiteral("W 712/75"), 502);
    QTRY_COMPARE(nummern(reiter), (QStringList{ "C30005", "W712/75" }));
    // The EAN of the cabin filter LA100, typed into the default search; the
    // filter's quantity tiers the user takes as offered.
    const DemoArtikel *innenraumfilter = m_demo->getSortiment().findeNummer(QStringLiteral("LA100"));
    QVERIFY(innenraumfilter && innenraumfilter->eancode == QLatin1String("9120000016007"));
    bool staffel = innenraumfilter->staffeln.size() < 2;
    if (!staffel) {
        WidgetEingabe::imNaechstenDialog<DlgKordoStaffelInfo>(
            reiter,
            [](DlgKordoStaffelInfo *dlg) {
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &staffel);
    }
    sucheBeiLieferant(reiter, QStringLiteral("9120000016007"), 0, false);
    QTRY_VERIFY(staffel);
    QTRY_COMPARE(nummern(reiter), (QStringList{ "C30005", "W712/75", "LA100" }));
    QVERIFY2(meldungen().isEmpty(), qPrintable(meldungen().join(QLatin1Char('\n'))));
    const QList<int> gewaehlt = { reiter->getWarenkorb().getPosition(0)->getLieferantId(),
                                  reiter->getWarenkorb().getPosition(1)->getLieferantId(),
                                  qMax(0, reiter->getWarenkorb().getPosition(2)->getLieferantId()) };
    QCOMPARE(gewaehlt, (QList<int>{ 501, 502, 0 }));
    QCOMPARE(tabelle->rowCount(), 3);
    WidgetEingabe::bild(&fenster, QStringLiteral("demo-multiplexer-warenkorb"));
    // What the basket shows per supplier, net.
    QMap<int, qint64> korb;
    for (int row = 0; row < tabelle->rowCount(); ++row)
        korb[gewaehlt.at(row)] += tabelle->getPreis(row, W::SpalteGesamtNetto).toCent();

    // One order dialog, a delivery choice per supplier.
    bool bestellt = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoBestellen>(
        reiter,
        [](DlgKordoBestellen *dlg) {
            Form form(dlg);
            form.waehle("Combo_zustellung", 4);
            form.waehle("Combo_zustellung_501", 3);
            form.waehle("Combo_zustellung_502", 3);
            form.waehle("Combo_drucker", KordoBelegAusgabe::NichtDrucken);
            form.tippeInCombo("Combo_besteller", QStringLiteral("Demo"));
            WidgetEingabe::bild(dlg, QStringLiteral("demo-multiplexer-bestellen"));
            form.klicke("But_senden");
        },
        &bestellt);
    m_boxen.clear();
    QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    QTRY_VERIFY(bestellt);
    QTRY_VERIFY(!m_boxen.isEmpty());
    const QString text = m_boxen.last().text;
    QVERIFY2(text.startsWith(QStringLiteral("Folgende Aufträge wurden erfolgreich versendet:")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("bei Autoteile Nord")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("bei Teileprofi Süd")), qPrintable(text));
    QTRY_COMPARE(nummern(reiter), QStringList());

    // On the server: the own branch's order to be picked up, and one order
    // at each supplier with its line, at the prices the basket showed.
    PelmoraClientRequest blick(settings->getAktuellesProfil(), ClientKordo);
    QStringList auftraege;
    QMap<int, qint64> bestellteWerte;
    for (const PelmoraAuftrag &auftrag : blick.getWartezustandBelege(0, Datum()).getAuftraege()) {
        if (auftrag.getBelegdatum() != TzClock::heute() || auftrag.getBestellername() != QLatin1String("Demo"))
            continue;
        auftraege << QStringLiteral("%1:%2:%3")
                         .arg(auftrag.getMultiplexerLieferantName(), auftrag.getPosition(0, 0).getArtikelnummer())
                         .arg(auftrag.isAbholung() ? QStringLiteral("Abholung") : QStringLiteral("Lieferung"));
        for (int i = 0; i < auftrag.getPositionAnzahl(0); ++i) {
            const PelmoraPosition zeile = auftrag.getPosition(i, 0);
            if (zeile.isArtikel())
                bestellteWerte[auftrag.getMultiplexerLieferantId()] += zeile.getPositionspreisNetto().toCent();
        }
    }
    auftraege.sort();
    QCOMPARE(auftraege, (QStringList{ ":LA100:Abholung", "Autoteile Nord:C30005:Lieferung",
                                      "Teileprofi Süd:W712/75:Lieferung" }));
    QCOMPARE(bestellteWerte, korb);

    // "Multiplexer" -> "Einstellungen...": the access data saved for a
    // supplier come back when the settings open again.
    const auto einstellungen = [&fenster](const std::function<void(DlgKordoMultiplexerEinstellungen *)> &aktion) {
        bool passwort = false;
        bool gezeigt = false;
        WidgetEingabe::imNaechstenDialog<QInputDialog>(
            &fenster,
            [](QInputDialog *dlg) {
                dlg->setTextValue(QStringLiteral("demo"));
                dlg->accept();
            },
            &passwort);
        WidgetEingabe::imNaechstenDialog<DlgKordoMultiplexerEinstellungen>(&fenster, aktion, &gezeigt);
        auto *action = fenster.findChild<QAction *>(QStringLiteral("action_multiplexer_einstellungen"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QTRY_VERIFY(passwort && gezeigt);
    };
    const auto benutzerfeld = [](DlgKordoMultiplexerEinstellungen *dlg) -> QLineEdit * {
        auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab_lieferanten"));
        for (int row = 0; row < tab->rowCount(); ++row) {
            if (tab->getString(row, 1) == QLatin1String("Autoteile Nord"))
                QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  tab->visualRect(tab->model()->index(row, 1)).center());
        }
        auto *seite = dlg->findChild<QStackedWidget *>(QStringLiteral("Stack"))->currentWidget();
        return seite->findChild<QLineEdit *>(QStringLiteral("Lineed_benutzername"));
    };
    m_boxen.clear();
    einstellungen([&benutzerfeld](DlgKordoMultiplexerEinstellungen *dlg) {
        QLineEdit *feld = benutzerfeld(dlg);
        QVERIFY(feld && feld->isVisible());
        QCOMPARE(feld->text(), QStringLiteral("demo4713"));
        feld->setFocus();
        feld->selectAll();
        WidgetEingabe::tippe(feld, QStringLiteral("werkstatt-nord"));
        WidgetEingabe::bild(dlg, QStringLiteral("demo-multiplexer-einstellungen"));
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_speichern")), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
    });
    QVERIFY2(meldungen().isEmpty(), qPrintable(meldungen().join(QLatin1Char('\n'))));
    QString wieder;
    einstellungen([&benutzerfeld, &wieder](DlgKordoMultiplexerEinstellungen *dlg) {
        wieder = benutzerfeld(dlg)->text();
    });
    QCOMPARE(wieder, QStringLiteral("werkstatt-nord"));
}

QTEST_MAIN(TestDemoHauptweg)
#include "tst_hauptwegwebengine.moc"
