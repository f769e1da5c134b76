#include "client/basket/kordotable.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/artikelanfragetesthilfe.h"

#include <QElapsedTimer>
#include <QTabWidget>
#include <QtTest>

using namespace ReiterTest;

namespace {

// The articles of ids erste .. erste + anzahl - 1 in one answer, each filed
// under its own query index: one per call as the entry road gets it for an
// article number, many at once as the look-up of several numbers does.
void fuegeHinzu(WidKordoArtikelAnfrage *tab, int erste, int anzahl = 1)
{
    PelmoraArtikelAnfrage anfrage;
    PelmoraArtikelListe liste;
    for (int i = 0; i < anzahl; ++i) {
        const int id = erste + i;
        anfrage.addAnfrage(i, PelmoraArtikelAnfrage::Exaktsuche);
        anfrage.setSuchmuster(i, QStringLiteral("A-%1").arg(id));
        anfrage.setMenge(i, Menge(1.0));
        liste.addArtikel(i, WarenkorbTest::einfacherArtikel(
                                id, QStringLiteral(R"(artikelnummer="A-%1" beschreibung="Teil %1" listenpreis="12,00")")
                                        .arg(id)));
    }
    tab->addAnfrageErgebnis(anfrage, liste, 0, true, 0);
}

} // namespace

// Adding a line to a long basket must cost what it costs in a short one: the
// tab draws the new row, captions it and adds it to the totals without going
// over the rows that were there before.
//
// A short, a long and a very long basket are measured in turns, a few rows at
// a time, and each keeps its fastest turn: a busy machine then slows all three
// alike or only single turns, instead of the one basket measured while it was
// busy.
class TestWidKordoArtikelAnfrageLeistung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void costPerAddedRowStaysFlat();

private:
    // A tab with that many lines, shown in the window.
    WidKordoArtikelAnfrage *neuerKorb(const QString &name, int zeilen);
    // Milliseconds per row for adding that many rows to the shown tab.
    double millisekundenProZeile(WidKordoArtikelAnfrage *tab, int anzahl);

    TestPelmoraServer m_server;
    QTabWidget m_reiter;
    int m_naechsteId = 1;
};

void TestWidKordoArtikelAnfrageLeistung::initTestCase()
{
    initProgramm();
    QVERIFY(m_server.start());
    AnfrageTest::einstellungen(m_server);
    QVERIFY(zeigeAktiv(&m_reiter, QSize(1200, 600)));
}

WidKordoArtikelAnfrage *TestWidKordoArtikelAnfrageLeistung::neuerKorb(const QString &name, int zeilen)
{
    auto *tab = new WidKordoArtikelAnfrage(name, &m_reiter);
    m_reiter.addTab(tab, name);
    tab->updateConfig();
    m_reiter.setCurrentWidget(tab);
    // The rows before the measured ones come as the answer to one look-up:
    // one at a time, the 3,000 of the three baskets took most of the test's
    // time (20 s, a minute and more built with the sanitizers on a busy
    // machine) for rows whose cost is not measured.
    fuegeHinzu(tab, m_naechsteId, zeilen);
    m_naechsteId += zeilen;
    QCoreApplication::processEvents();
    return tab;
}

double TestWidKordoArtikelAnfrageLeistung::millisekundenProZeile(WidKordoArtikelAnfrage *tab, int anzahl)
{
    // Showing the tab lays out and paints its rows once; that is not the
    // cost of adding one.
    m_reiter.setCurrentWidget(tab);
    QCoreApplication::processEvents();
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < anzahl; ++i)
        fuegeHinzu(tab, m_naechsteId++);
    QCoreApplication::processEvents();
    return double(uhr.nsecsElapsed()) / 1e6 / anzahl;
}

void TestWidKordoArtikelAnfrageLeistung::costPerAddedRowStaysFlat()
{
    constexpr int Runden = 5;
    constexpr int ZeilenJeRunde = 10;
    // The short basket's first rows warm up caches, fonts and pixmaps.
    WidKordoArtikelAnfrage *kurzerKorb = neuerKorb(QStringLiteral("Kurz"), 20);
    WidKordoArtikelAnfrage *langerKorb = neuerKorb(QStringLiteral("Lang"), 1000);
    WidKordoArtikelAnfrage *sehrLangerKorb = neuerKorb(QStringLiteral("Sehr lang"), 2000);

    double kurz = 1e9;
    double lang = 1e9;
    double sehrLang = 1e9;
    for (int runde = 0; runde < Runden; ++runde) {
        kurz = qMin(kurz, millisekundenProZeile(kurzerKorb, ZeilenJeRunde));
        lang = qMin(lang, millisekundenProZeile(langerKorb, ZeilenJeRunde));
        sehrLang = qMin(sehrLang, millisekundenProZeile(sehrLangerKorb, ZeilenJeRunde));
    }
    qInfo("ms per added row: %.3f at ~50 rows, %.3f at 1000 rows, %.3f at 2000 rows", kurz, lang, sehrLang);

    // Work for every row would make the cost grow with the basket (about 20
    // and 40 times from the first to the others); a flat cost stays within
    // the noise of a shared machine.
    QVERIFY2(lang < 3.0 * kurz, qPrintable(QStringLiteral("%1 against %2").arg(lang).arg(kurz)));
    QVERIFY2(sehrLang < 3.0 * kurz, qPrintable(QStringLiteral("%1 against %2").arg(sehrLang).arg(kurz)));

    // The totals are still those of the whole basket.
    constexpr int Gesamt = 2000 + Runden * ZeilenJeRunde;
    auto *tab = sehrLangerKorb->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
    QCOMPARE(tab->rowCount(), Gesamt);
    QCOMPARE(tab->model()->headerData(Gesamt - 1, Qt::Vertical).toString(),
             QStringLiteral("%1. Artikel").arg(Gesamt));
    const SteuerSummen summen = sehrLangerKorb->getWarenkorb().getSteuerSummen();
    QCOMPARE(summen.getSumme(), Preis(10.0 * Gesamt));
}

QTEST_MAIN(TestWidKordoArtikelAnfrageLeistung)
#include "tst_widkordoartikelanfrageleistung.moc"
