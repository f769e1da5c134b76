// How long the user waits on the three most frequent roads to the ordering
// server, against the loopback test server in this process (offscreen, with
// settings and files in a throw-away folder):
// - the look-up: an article number typed into "Referenznummer" of the
//   article-request tab and Enter pressed, until the line is in the basket;
// - opening the order dialog with the basket's lines ("Senden"), until the
//   dialog shows;
// - loading the tab "Wartezustand" (the pending documents of the demo
//   ordering server's first customer).
// For each it prints the median and the 95th percentile of the time and the
// requests per run, and names any request that one run sent twice with the
// same content. The program ends with 1 when a run failed or sent a request
// twice, and with 2 when the look-up misses its aim (median 100 ms, 95th
// percentile 200 ms).
//
// Run from build/bench: ./bench_artikelanfrage [number of look-ups, 200 by default]

#include "bench/benchumgebung.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/widkordowartezustand.h"
#include "client/widkordoartikelanfrage.h"
#include "demo/demobestellserver.h"
#include "tests/client/artikelanfragetesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzmeldung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int ZielMedian = 100;
constexpr int ZielP95 = 200;

struct Messreihe
{
    QList<double> millisekunden;
    QList<int> anfragen;
    QStringList doppelt;
    int fehler = 0;
};

double perzentil(QList<double> werte, double anteil)
{
    if (werte.isEmpty())
        return 0.0;
    std::sort(werte.begin(), werte.end());
    // Nearest rank.
    const int rang = qBound(1, int(std::ceil(anteil * werte.size())), int(werte.size()));
    return werte.at(rang - 1);
}

// The requests the server received since the mark, and those of them whose
// kind and content an earlier one of the same run already had.
void zaehle(const TestPelmoraServer &server, int ab, Messreihe &reihe)
{
    const QList<TestPelmoraServer::Empfang> empfangen = server.empfangen();
    QSet<QString> gesehen;
    for (int i = ab; i < empfangen.size(); ++i) {
        const TestPelmoraServer::Empfang &e = empfangen.at(i);
        const QString schluessel = e.requestKey + QLatin1Char('\n') + e.inhalt.toString(-1);
        if (gesehen.contains(schluessel))
            reihe.doppelt << e.requestKey + QStringLiteral(": ") + e.inhalt.toString(-1).left(160);
        gesehen.insert(schluessel);
    }
    reihe.anfragen << int(empfangen.size() - ab);
}

bool bericht(const char *name, const Messreihe &reihe)
{
    double anfragen = 0;
    for (int n : reihe.anfragen)
        anfragen += n;
    const double median = perzentil(reihe.millisekunden, 0.5);
    const double p95 = perzentil(reihe.millisekunden, 0.95);
    std::printf("%-24s runs %4d  median %7.1f ms  p95 %7.1f ms  requests per run %.2f  failed %d  twice %d\n", name,
                int(reihe.millisekunden.size()), median, p95,
                reihe.anfragen.isEmpty() ? 0.0 : anfragen / reihe.anfragen.size(), reihe.fehler,
                int(reihe.doppelt.size()));
    for (const QString &d : reihe.doppelt.mid(0, 5))
        std::printf("    twice: %s\n", qPrintable(d));
    return reihe.fehler == 0 && reihe.doppelt.isEmpty();
}

QString artikelnummer(int i)
{
    return QStringLiteral("BM-%1").arg(1000 + i);
}

// Waits (without a time limit of its own beyond the given one) until the
// condition holds; false when it did not within the limit.
template<typename Bedingung>
bool warte(Bedingung bedingung, int limit = 10000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

Messreihe messeNachschlagen(TestPelmoraServer &server, QTabWidget &reiter, WidKordoArtikelAnfrage *tab, int erste,
                            int anzahl)
{
    Messreihe reihe;
    auto *feld = tab->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    for (int i = erste; i < erste + anzahl; ++i) {
        reiter.activateWindow();
        feld->setFocus();
        feld->setText(artikelnummer(i));
        const int vorher = tab->getWarenkorb().getAnzahl();
        const int mark = server.anzahlEmpfangen();
        QElapsedTimer uhr;
        uhr.start();
        QTest::keyClick(feld, Qt::Key_Return);
        const bool da = warte([&] { return tab->getWarenkorb().getAnzahl() > vorher; });
        const double ms = double(uhr.nsecsElapsed()) / 1e6;
        if (!da) {
            ++reihe.fehler;
            continue;
        }
        reihe.millisekunden << ms;
        zaehle(server, mark, reihe);
    }
    return reihe;
}

// Opens the order dialog from the tab's send button and closes it again as
// soon as it shows.
class DialogWaechter : public QObject
{
public:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<DlgKordoBestellen *>(objekt) && !gezeigt) {
            gezeigt = true;
            millisekunden = double(uhr.nsecsElapsed()) / 1e6;
            QMetaObject::invokeMethod(static_cast<QDialog *>(objekt), &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

    QElapsedTimer uhr;
    bool gezeigt = false;
    double millisekunden = 0;
};

Messreihe messeBestelldialog(TestPelmoraServer &server, WidKordoArtikelAnfrage *tab, int anzahl)
{
    Messreihe reihe;
    auto *senden = tab->findChild<QToolButton *>(QStringLiteral("But_senden"));
    DialogWaechter waechter;
    qApp->installEventFilter(&waechter);
    for (int i = 0; i < anzahl; ++i) {
        waechter.gezeigt = false;
        const int mark = server.anzahlEmpfangen();
        waechter.uhr.start();
        senden->click();
        if (!waechter.gezeigt) {
            ++reihe.fehler;
            continue;
        }
        reihe.millisekunden << waechter.millisekunden;
        zaehle(server, mark, reihe);
    }
    qApp->removeEventFilter(&waechter);
    return reihe;
}

Messreihe messeWartezustand(TestPelmoraServer &server, int anzahl)
{
    Messreihe reihe;
    WidKordoWartezustand wartezustand;
    wartezustand.resize(1200, 600);
    wartezustand.show();
    for (int i = 0; i < anzahl; ++i) {
        const int mark = server.anzahlEmpfangen();
        QElapsedTimer uhr;
        uhr.start();
        wartezustand.slotReload();
        reihe.millisekunden << double(uhr.nsecsElapsed()) / 1e6;
        zaehle(server, mark, reihe);
    }
    return reihe;
}

} // namespace

int main(int argc, char **argv)
{
    if (BenchUmgebung::hilfe(argc, argv,
                             "usage: bench_artikelanfrage [number of look-ups, 200 by default]\n"
                             "Times the look-up (Enter -> line), the order dialog's opening and \"Wartezustand\"\n"
                             "against a loopback server in this process, offscreen, in a throw-away home. Ends\n"
                             "with 1 when a run failed, 2 when the look-up misses its aim.\n"))
        return 0;
    bool zahl = argc < 2;
    const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&zahl) : 200;
    if (!zahl || anzahl < 1 || argc > 2) {
        std::fprintf(stderr, "usage: bench_artikelanfrage [number of look-ups, 200 by default]\n");
        return 1;
    }
    // Settings, log and temporary files of this run stay in a folder of its own.
    QTemporaryDir home;
    if (!BenchUmgebung::richteEin(home))
        return 1;

    QApplication app(argc, argv);
    ReiterTest::initProgramm();
    // A box would stop the road; it is counted as a failure of the run.
    int boxen = 0;
    TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &box) {
        if (++boxen <= 3)
            std::printf("box: %s\n", qPrintable(box.text));
        return box.escapeButton;
    });

    TestPelmoraServer server;
    if (!server.start()) {
        std::fprintf(stderr, "the loopback server could not start\n");
        return 1;
    }
    AnfrageTest::einstellungen(server);
    // Every look-up names another article, so that none is a duplicate of a
    // line already in the basket. The server finds them by number or id
    // without going over the whole catalogue.
    constexpr int Aufwaermen = 5;
    AnfrageTest::Katalog katalog;
    QHash<QString, int> ids;
    for (int i = 0; i < anzahl + Aufwaermen; ++i) {
        const int id = 2000 + i;
        katalog.add(id, AnfrageTest::artikel(artikelnummer(i), QStringLiteral("Teil %1").arg(i),
                                             QStringLiteral("12,50"), 20));
        ids.insert(artikelnummer(i), id);
    }
    // "Wartezustand" shows the pending documents of the demo's first customer.
    DemoBestellServer demo(home.path() + QStringLiteral("/demo.db"));
    QString demoFehler;
    if (!demo.oeffne(&demoFehler)) {
        std::fprintf(stderr, "the demo server's data could not be opened: %s\n", qPrintable(demoFehler));
        return 1;
    }
    const DemoBestellServer::Kunde kunde = DemoBestellServer::getKunden().value(0);
    server.setAntwortHandler([&](const TestPelmoraServer::Empfang &e) {
        if (e.requestKey == getRequestKey(RequestBelegAnfrage))
            return TestPelmoraServer::Antwort::mitInhalt(
                demo.beantworte(e.requestKey, QString::number(kunde.nummer), kunde.passwort, e.inhalt).inhaltXml);
        PelmoraArtikelAnfrage anfrage;
        anfrage.fromXml(e.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
        QString xml = QStringLiteral("<artikelliste>");
        for (const int index : anfrage.getIndizes()) {
            const bool perId = anfrage.getSuchTyp(index) == PelmoraArtikelAnfrage::ArtikelId;
            const int id = perId ? anfrage.getArtikelID(index) : ids.value(anfrage.getSuchmuster(index).toUpper());
            if (id > 0)
                xml += katalog.artikelXml(id, index, perId);
        }
        return TestPelmoraServer::Antwort::mitInhalt(xml + QStringLiteral("</artikelliste>"));
    });

    QTabWidget reiter;
    auto *tab = new WidKordoArtikelAnfrage(QStringLiteral("Warenkorb 1"), &reiter);
    reiter.addTab(tab, QStringLiteral("Warenkorb 1"));
    tab->updateConfig();
    reiter.resize(1200, 700);
    reiter.show();
    QCoreApplication::processEvents();

    // Warm-up: fonts, pixmaps and the first connection.
    messeNachschlagen(server, reiter, tab, 0, Aufwaermen);

    bool gut = true;
    const Messreihe nachschlagen = messeNachschlagen(server, reiter, tab, Aufwaermen, anzahl);
    gut = bericht("look-up (Enter -> line)", nachschlagen) && gut;
    gut = bericht("order dialog opens", messeBestelldialog(server, tab, qMax(1, anzahl / 10))) && gut;
    gut = bericht("Wartezustand loads", messeWartezustand(server, qMax(1, anzahl / 10))) && gut;
    if (boxen > 0) {
        std::printf("message boxes shown: %d\n", boxen);
        gut = false;
    }
    if (!gut)
        return 1;
    const bool imZiel = perzentil(nachschlagen.millisekunden, 0.5) <= ZielMedian
                        && perzentil(nachschlagen.millisekunden, 0.95) <= ZielP95;
    std::printf("look-up aim (median <= %d ms, p95 <= %d ms): %s\n", ZielMedian, ZielP95,
                imZiel ? "met" : "missed");
    return imZiel ? 0 : 2;
}
