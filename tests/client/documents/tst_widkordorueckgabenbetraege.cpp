#include "client/basket/kordopositionstable.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/widkordorueckgaben.h"
#include "client/kordositzung.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzclock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// "Rückgaben" against the demo's ordering server: the net and gross amounts
// a line shows for the quantity going back are, to the cent, what the credit
// note the server books for it carries.
namespace {

using namespace ReiterTest;
using T = KordoPositionsTable;

const QDate kHeute(2026, 12, 17);

QString euro(const Preis &preis)
{
    return preis.toString(false, Menge::getEins(), 2);
}

} // namespace

class TestWidKordoRueckgabenBetraege : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gezeigtWieGebucht_data();
    void gezeigtWieGebucht();

private:
    T *tabelle() const { return kind<T>(m_tab, "Tab_positionen"); }

    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
    WidKordoRueckgaben *m_tab = nullptr;
    int m_lauf = 0;
};

void TestWidKordoRueckgabenBetraege::initTestCase()
{
    initProgramm();
    QVERIFY(m_ordner.isValid());
    QVERIFY(m_server.start());
}

void TestWidKordoRueckgabenBetraege::init()
{
    TzClock::setJetzt(QDateTime(kHeute, QTime(10, 0)));
    // Every row on the demo's documents as a new demo has them.
    m_demo = std::make_unique<DemoBestellServer>(m_ordner.filePath(QStringLiteral("demo%1.db").arg(++m_lauf)));
    QString fehler;
    QVERIFY2(m_demo->oeffne(&fehler), qPrintable(fehler));
    bedieneMitDemo(m_server, *m_demo);
    KordoSettings *settings = KordoSettings::instance();
    settings->removeAlleProfile();
    QVERIFY2(settings->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"), m_server.serverText(), false,
                                 &fehler),
             qPrintable(fehler));
    settings->setAktuellesProfil(QStringLiteral("Demo"));
    QCOMPARE(KordoSitzung::connectToServer(nullptr, false), KordoSitzung::KonfigurationErhalten);
    m_tab = new WidKordoRueckgaben;
    QVERIFY(zeigeAktiv(m_tab, QSize(1200, 400)));
}

void TestWidKordoRueckgabenBetraege::cleanup()
{
    delete m_tab;
    m_tab = nullptr;
    m_demo.reset();
    TzClock::reset();
}

void TestWidKordoRueckgabenBetraege::gezeigtWieGebucht_data()
{
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<QString>("geliefert");
    QTest::addColumn<QString>("zurueck"); // empty: all that is open
    QTest::addColumn<QString>("brutto");  // what the credit note books, as the clerk reads it

    // A share of the line's gross price is a cent off the VAT on the net
    // of the quantity going back: 245,21 / 2 = 122,61 (BT-84 at 102,17 a
    // piece), 432,34 / 4 = 108,09 and × 3/4 = 324,26 (CT1014K1 at 90,07),
    // 39,92 × 2/3 = 26,61 (OC98 at 11,09).
    QTest::newRow("battery, 1 of 2") << "BT-84" << "2" << "1" << "122,60";
    QTest::newRow("timing belt kit, 1 of 4") << "CT1014K1" << "4" << "1" << "108,08";
    QTest::newRow("timing belt kit, 3 of 4") << "CT1014K1" << "4" << "3" << "324,25";
    QTest::newRow("oil filter, 2 of 3") << "OC98" << "3" << "2" << "26,62";
    // All of the line: its own amounts.
    QTest::newRow("battery, all of it") << "BT-84" << "2" << "" << "245,21";
}

// The clerk looks the article up, types how many go back, reads the line's
// amounts and sends the credit note; the server's credit note carries
// exactly those amounts, credited.
void TestWidKordoRueckgabenBetraege::gezeigtWieGebucht()
{
    QFETCH(QString, artikel);
    QFETCH(QString, geliefert);
    QFETCH(QString, zurueck);
    QFETCH(QString, brutto);

    Boxen boxen;
    ersetze(kind<QLineEdit>(m_tab, "Lineed_artikelnummer"), artikel);
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_suchen"), Qt::LeftButton);
    T *tab = tabelle();
    QVERIFY2(tab->rowCount() == 1, qPrintable(boxen.texte().join(QLatin1Char('\n'))));
    QCOMPARE(tab->getMenge(0, T::SpMenge).toString(Menge::KeinText), geliefert);
    if (!zurueck.isEmpty())
        TabellenTest::tippeInZelle(tab, 0, T::SpRueckgabemenge, zurueck);
    const QString nettoGezeigt = tab->getModel()->index(0, T::SpNetto).data().toString();
    const QString bruttoGezeigt = tab->getModel()->index(0, T::SpBrutto).data().toString();
    QCOMPARE(bruttoGezeigt, brutto);

    const auto spieler = imDialog<DlgKordoGutschrift>([](DlgKordoGutschrift *dlg) {
        QTest::mouseClick(kind<QPushButton>(dlg, "But_senden"), Qt::LeftButton);
    });
    QTest::mouseClick(kind<QPushButton>(m_tab, "But_rueckgabe"), Qt::LeftButton);
    QVERIFY(spieler->gespielt());

    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    const QList<PelmoraRechnung> heute = request.getRechnungen(kHeute, kHeute, false).getRechnungen();
    QVERIFY2(heute.size() == 1, qPrintable(boxen.texte().join(QLatin1Char('\n'))));
    const PelmoraRechnung &gutschrift = heute.constFirst();
    QVERIFY(gutschrift.isGutschrift());
    QCOMPARE(gutschrift.getPositionAnzahl(false), 1);
    const PelmoraPosition gebucht = gutschrift.getPosition(0, 0);
    QCOMPARE(gebucht.getArtikelnummer(), artikel);
    QCOMPARE(euro(Preis(0.0) - gebucht.getPositionspreisNetto()), nettoGezeigt);
    QCOMPARE(euro(Preis(0.0) - gebucht.getPositionspreisBrutto()), bruttoGezeigt);
    QCOMPARE(euro(Preis(0.0) - gutschrift.getEndpreisBrutto()), bruttoGezeigt);
}

QTEST_MAIN(TestWidKordoRueckgabenBetraege)
#include "tst_widkordorueckgabenbetraege.moc"
