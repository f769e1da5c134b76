#include "client/basket/kordotable.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/artikelanfragetesthilfe.h"

#include <QElapsedTimer>
#include <QTabWidget>
#include <QtTest>

using namespace ReiterTest;

namespace {

// One answer per call, as the entry road gets it for an article number.
void fuegeHinzu(WidKordoArtikelAnfrage *tab, int id)
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraArtikelAnfrage::Exaktsuche);
    anfrage.setSuchmuster(0, QStringLiteral("A-%1").arg(id));
    anfrage.setMenge(0, Menge(1.0));
    PelmoraArtikelListe liste;
    liste.addArtikel(0, WarenkorbTest::einfacherArtikel(
                            id, QStringLiteral(R"(artikelnummer="A-%1" beschreibung="Teil %1" listenpreis="12,00")")
                                    .arg(id)));
    tab->addAnfrageErgebnis(anfrage, liste, 0, true, 0);
}

} // namespace

// Adding a line to a long basket must cost what it costs in a short one: the
// tab draws the new row, captions it and adds it to the totals without going
// over the rows that were there before.
class TestWidKordoArtikelAnfrageLeistung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void costPerAddedRowStaysFlat();

private:
    // Milliseconds per row for adding that many rows to the tab as it is.
    double millisekundenProZeile(int anzahl);

    TestPelmoraServer m_server;
    QTabWidget m_reiter;
    WidKordoArtikelAnfrage *m_tab = nullptr;
    int m_naechsteId = 1;
};

void TestWidKordoArtikelAnfrageLeistung::initTestCase()
{
    initProgramm();
    QVERIFY(m_server.start());
    AnfrageTest::einstellungen(m_server);
    m_tab = new WidKordoArtikelAnfrage(QStringLiteral("Leistung"), &m_reiter);
    m_reiter.addTab(m_tab, QStringLiteral("Leistung"));
    m_tab->updateConfig();
    QVERIFY(zeigeAktiv(&m_reiter, QSize(1200, 600)));
}

double TestWidKordoArtikelAnfrageLeistung::millisekundenProZeile(int anzahl)
{
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < anzahl; ++i)
        fuegeHinzu(m_tab, m_naechsteId++);
    QCoreApplication::processEvents();
    return double(uhr.nsecsElapsed()) / 1e6 / anzahl;
}

void TestWidKordoArtikelAnfrageLeistung::costPerAddedRowStaysFlat()
{
    constexpr int Messung = 50;
    // Warm up caches, fonts and pixmaps first.
    millisekundenProZeile(20);
    const double kurz = millisekundenProZeile(Messung);
    while (m_tab->getWarenkorb().getAnzahl() < 1000)
        fuegeHinzu(m_tab, m_naechsteId++);
    const double lang = millisekundenProZeile(Messung);
    while (m_tab->getWarenkorb().getAnzahl() < 2000)
        fuegeHinzu(m_tab, m_naechsteId++);
    const double sehrLang = millisekundenProZeile(Messung);
    qInfo("ms per added row: %.3f at ~70 rows, %.3f at 1000 rows, %.3f at 2000 rows", kurz, lang, sehrLang);

    // Work for every row would make the cost grow with the basket (about 14
    // and 28 times from the first to the others); a flat cost stays within
    // the noise of a shared machine.
    QVERIFY2(lang < 3.0 * kurz, qPrintable(QStringLiteral("%1 against %2").arg(lang).arg(kurz)));
    QVERIFY2(sehrLang < 3.0 * kurz, qPrintable(QStringLiteral("%1 against %2").arg(sehrLang).arg(kurz)));

    // The totals are still those of the whole basket.
    auto *tab = m_tab->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
    QCOMPARE(tab->rowCount(), 2000 + Messung);
    QCOMPARE(tab->model()->headerData(2049, Qt::Vertical).toString(), QStringLiteral("2050. Artikel"));
    const SteuerSummen summen = m_tab->getWarenkorb().getSteuerSummen();
    QCOMPARE(summen.getSumme(), Preis(10.0 * 2050));
}

QTEST_MAIN(TestWidKordoArtikelAnfrageLeistung)
#include "tst_widkordoartikelanfrageleistung.moc"
