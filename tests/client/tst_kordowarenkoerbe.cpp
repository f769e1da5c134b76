#include "client/basket/dlgkordolagerinfo.h"
#include "client/basket/dlgkordostaffelinfo.h"
#include "client/basket/kordotable.h"
#include "client/documents/widkordosummen.h"
#include "client/kordowarenkoerbe.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "widgets/widmultiplexerlagerinfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using W = WidKordoArtikelAnfrage;

// The crash copy of the open baskets against the demo's ordering server,
// played in the main window as a clerk plays it: whatever road changed a
// line (a supplier chosen in the stock dialog, a quantity from the price
// tiers, an article entered again), the copy follows it, and a start after
// a kill brings back each line with its quantity and supplier and the total
// the basket showed.
namespace {

const QStringList kKorbGruppen{"Warenkorb", "WarenkorbSicherung", "WarenkorbBesitzer"};

// A basket line as the clerk sees it: number, quantity and who it is
// ordered from (0 the own branch).
QStringList zeilen(const WidKordoArtikelAnfrage *reiter)
{
    QStringList liste;
    for (const KordoVerkaufsPositionsWrapper &position : reiter->getWarenkorb().getPositionen()) {
        if (position->isArtikel())
            liste << QStringLiteral("%1 x %2 bei %3")
                         .arg(position->getArtikel()->getArtikelnummer(), position->getMenge().toString(QStringLiteral(",")))
                         .arg(qMax(0, position->getLieferantId()));
    }
    return liste;
}

// What "Summe" below the basket says.
QString summe(const WidKordoArtikelAnfrage *reiter)
{
    const auto *summen = reiter->findChild<WidKordoSummen *>(QStringLiteral("Summe"));
    QFrame *feld = summen ? summen->getSummenFeld(WidSummen::EinkaufspreisNetto) : nullptr;
    const QLabel *label = feld ? feld->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QStringLiteral("<kein Feld>");
}

// Tab through the dialog until the button has the focus, then Space: as a
// clerk who does not touch the mouse chooses.
bool druckeMitTasten(QDialog *dlg, QAbstractButton *knopf)
{
    for (int i = 0; i < 40 && QApplication::focusWidget() != knopf; ++i) {
        QWidget *fokus = QApplication::focusWidget();
        QTest::keyClick(fokus && dlg->isAncestorOf(fokus) ? fokus : dlg, Qt::Key_Tab);
    }
    if (QApplication::focusWidget() != knopf)
        return false;
    QTest::keyClick(knopf, Qt::Key_Space);
    return true;
}

// The order button of the supplier in the stock dialog; the own branch's
// for 0.
QAbstractButton *bestellKnopf(DlgKordoLagerInfo *dlg, int lieferantId)
{
    if (lieferantId == 0)
        return dlg->findChild<QToolButton *>(QStringLiteral("But_filiale_bestellen"));
    for (WidMultiplexerLagerInfo *block : dlg->getLieferantenBloecke()) {
        if (block->getLieferantId() == lieferantId)
            return block->getBestellenButton();
    }
    return nullptr;
}

} // namespace

class TestKordoWarenkoerbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void kopieFolgtJederAenderung_data();
    void kopieFolgtJederAenderung();

private:
    std::unique_ptr<PelmoraKordo> oeffne();
    // Types the number into the basket tab's number field and Enter.
    void suche(W *reiter, const QString &nummer);
    // In the stock dialog that comes next: the copy of the moment is
    // written while the clerk reads it, then the supplier is chosen by keys.
    void waehleLieferant(PelmoraKordo *fenster, int lieferantId, bool *gewaehlt);

    KordoSitzung::Vorgaben m_vorgaben;
    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
    std::unique_ptr<ReiterTest::Boxen> m_boxen;
};

void TestKordoWarenkoerbe::initTestCase()
{
    ReiterTest::initProgramm();
    QVERIFY(m_ordner.isValid());
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };
    QString fehler;
    // Without the web shop's advertising tab: its web view needs a screen
    // with OpenGL, which this test does not run on.
    QVERIFY2(starteDemoServer(m_server, m_demo, m_ordner.filePath(QStringLiteral("demo.db")), &fehler,
                              [](const QString &xml) {
                                  QString text = xml;
                                  return text.remove(QRegularExpression(QStringLiteral("<werbetext[^>]*>.*</werbetext>"),
                                                                        QRegularExpression::DotMatchesEverythingOption));
                              }),
             qPrintable(fehler));
}

void TestKordoWarenkoerbe::init()
{
    m_boxen.reset();
    m_boxen = std::make_unique<ReiterTest::Boxen>();
    KordoSettings *settings = KordoSettings::instance();
    for (const QString &name : settings->getWarenkorbNamen())
        settings->removeWarenkorb(name);
    settings->removeWarenkorbSicherung();
}

void TestKordoWarenkoerbe::cleanupTestCase()
{
    m_boxen.reset();
}

std::unique_ptr<PelmoraKordo> TestKordoWarenkoerbe::oeffne()
{
    auto fenster = std::make_unique<PelmoraKordo>(m_vorgaben);
    fenster->resize(1366, 768);
    fenster->show();
    if (!QTest::qWaitForWindowExposed(fenster.get()))
        return nullptr;
    fenster->slotAnmelden();
    QApplication::setActiveWindow(fenster.get());
    return fenster;
}

void TestKordoWarenkoerbe::suche(W *reiter, const QString &nummer)
{
    // The price tiers that some articles show before they come into the
    // basket are taken as offered.
    WidgetEingabe::imNaechstenDialog<DlgKordoStaffelInfo>(reiter, [](DlgKordoStaffelInfo *dlg) { dlg->accept(); });
    auto *exakt = reiter->findChild<QCheckBox *>(QStringLiteral("Check_exakt"));
    if (!exakt->isChecked())
        QTest::mouseClick(exakt, Qt::LeftButton, Qt::NoModifier, QPoint(5, exakt->height() / 2));
    auto *feld = reiter->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    feld->setFocus();
    ReiterTest::ersetze(feld, nummer);
    QTest::keyClick(feld, Qt::Key_Return);
}

void TestKordoWarenkoerbe::waehleLieferant(PelmoraKordo *fenster, int lieferantId, bool *gewaehlt)
{
    WidgetEingabe::imNaechstenDialog<DlgKordoLagerInfo>(
        fenster,
        [fenster, lieferantId](DlgKordoLagerInfo *dlg) {
            QTRY_VERIFY(fenster->getWarenkoerbe()->isSicherungGeschrieben());
            QAbstractButton *knopf = bestellKnopf(dlg, lieferantId);
            QVERIFY(knopf && knopf->isVisible());
            QVERIFY(druckeMitTasten(dlg, knopf));
            QVERIFY(knopf->isChecked());
            // Closed with Escape, the choice made.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!dlg->isVisible());
        },
        gewaehlt);
}

void TestKordoWarenkoerbe::kopieFolgtJederAenderung_data()
{
    QTest::addColumn<int>("kunde");
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("supplier chosen in the stock dialog of the new line")
        << 4713 << "neu" << QStringList{"OC91 x 1 bei 502"};
    QTest::newRow("supplier chosen later in the line's stock dialog")
        << 4713 << "spaeter" << QStringList{"OC92 x 1 bei 501"};
    QTest::newRow("quantity taken from the price tiers") << 4711 << "staffel" << QStringList{"OC95 x 10 bei 0"};
    QTest::newRow("quantity raised by entering the article again")
        << 4711 << "doppelt" << QStringList{"OC93 x 2 bei 0"};
}

void TestKordoWarenkoerbe::kopieFolgtJederAenderung()
{
    QFETCH(int, kunde);
    QFETCH(QString, weg);
    QFETCH(QStringList, erwartet);
    QString fehler;
    if (kunde == 4713)
        QVERIFY2(WarenkorbTest::setDemoMultiplexerKunde(m_server.serverText(), &fehler), qPrintable(fehler));
    else
        QVERIFY2(setzeDemoProfil(m_server, &fehler), qPrintable(fehler));

    WarenkorbTest::Dateistand stand;
    QString summeVorher;
    {
        std::unique_ptr<PelmoraKordo> fenster = oeffne();
        QVERIFY(fenster);
        W *reiter = fenster->getWarenkorbReiter().first();
        auto *tabelle = reiter->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
        if (weg == QLatin1String("neu")) {
            bool gewaehlt = false;
            waehleLieferant(fenster.get(), 502, &gewaehlt);
            suche(reiter, QStringLiteral("OC91"));
            QTRY_VERIFY(gewaehlt);
        } else if (weg == QLatin1String("spaeter")) {
            bool gewaehlt = false;
            WidgetEingabe::imNaechstenDialog<DlgKordoLagerInfo>(
                fenster.get(), [](DlgKordoLagerInfo *dlg) { dlg->reject(); }, &gewaehlt);
            suche(reiter, QStringLiteral("OC92"));
            QTRY_VERIFY(gewaehlt);
            QCOMPARE(zeilen(reiter), QStringList{"OC92 x 1 bei 0"});
            // The line's own stock dialog, from the button of its supplier
            // cell, as the user clicks it.
            waehleLieferant(fenster.get(), 501, &gewaehlt);
            QMetaObject::invokeMethod(tabelle, "buttonClicked", Q_ARG(int, 0), Q_ARG(int, W::SpalteLieferant));
            QTRY_VERIFY(gewaehlt);
        } else if (weg == QLatin1String("staffel")) {
            suche(reiter, QStringLiteral("OC95"));
            QTRY_COMPARE(zeilen(reiter), QStringList{"OC95 x 1 bei 0"});
            bool gezeigt = false;
            QTRY_VERIFY(fenster->getWarenkoerbe()->isSicherungGeschrieben());
            // The tiers behind the quantity cell's button, the tier of 10.
            WidgetEingabe::imNaechstenDialog<DlgKordoStaffelInfo>(
                fenster.get(),
                [](DlgKordoStaffelInfo *dlg) {
                    auto *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab"));
                    for (int row = 0; row < tab->rowCount(); ++row) {
                        if (tab->getMenge(row, DlgKordoStaffelInfo::SpalteMenge) == Menge(10.0))
                            tab->setCurrentCell(row, DlgKordoStaffelInfo::SpalteMenge);
                    }
                    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
                },
                &gezeigt);
            QMetaObject::invokeMethod(tabelle, "buttonClicked", Q_ARG(int, 0), Q_ARG(int, W::SpalteMenge));
            QTRY_VERIFY(gezeigt);
        } else {
            suche(reiter, QStringLiteral("OC93"));
            QTRY_COMPARE(zeilen(reiter), QStringList{"OC93 x 1 bei 0"});
            QTRY_VERIFY(fenster->getWarenkoerbe()->isSicherungGeschrieben());
            m_boxen->antworten << 1; // "Nein, nur Menge erhöhen"
            suche(reiter, QStringLiteral("OC93"));
        }
        QTRY_COMPARE(zeilen(reiter), erwartet);
        summeVorher = summe(reiter);
        // The clerk looks at the basket a moment; then the process dies.
        QTRY_VERIFY(fenster->getWarenkoerbe()->isSicherungGeschrieben());
        stand = WarenkorbTest::leseDatei(kKorbGruppen);
        fenster->getWarenkoerbe()->trenneAlle();
    }

    // The next start finds the file as the killed process left it.
    WarenkorbTest::setzeStand(stand, kKorbGruppen);
    m_boxen->antworten.clear();
    m_boxen->antworten << 0; // "Ja, Warenkorb laden"
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    W *reiter = fenster->getWarenkorbReiter().first();
    QCOMPARE(zeilen(reiter), erwartet);
    QCOMPARE(summe(reiter), summeVorher);
    QTRY_VERIFY(fenster->getWarenkoerbe()->isSicherungGeschrieben());
    // Once the window goes, a change of a line starts no copy any more.
    fenster->getWarenkoerbe()->trenneAlle();
    const KordoVerkaufsPositionsWrapper zeile = reiter->getWarenkorb().getPosition(0);
    QVERIFY(zeile->setMenge(zeile->getMenge() + zeile->getArtikel()->getVerkaufseinheit()));
    QVERIFY(fenster->getWarenkoerbe()->isSicherungGeschrieben());
}

QTEST_MAIN(TestKordoWarenkoerbe)
#include "tst_kordowarenkoerbe.moc"
