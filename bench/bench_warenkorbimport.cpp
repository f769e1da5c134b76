// How long a large basket takes to come into the article-request tab, and how
// much memory the client then holds, against the demo ordering server on the
// loopback interface in a process of its own (the demo's articles, prices
// and stock; offscreen, settings and files in throw-away folders):
// - the CSV import: a file of 1,000, 5,000 and 20,000 lines as a clerk
//   imports one by hand (the demo's whole assortment over and over, articles
//   with add-on articles and with a highest quantity per sale among them,
//   one unknown number in 200 lines), without the interactive choice, from
//   the click on "Importieren" until its report shows;
// - the restore: a stored basket of as many positions loaded into a new tab
//   (as the log-in offers it), until the client is idle; then 20 articles
//   added to it one by one, as typed numbers are (the milliseconds per added
//   line, server exchange included, must not grow with the basket);
// - memory: a stored basket of the largest size restored, sent whole as an
//   order, the order shown in "Wartezustand", the emptied tab discarded and
//   another document chosen; the client's resident memory and what it still
//   holds (the allocator's blocks in use) after each stage, and the demo
//   server's peak.
// Every size and road runs in a client process of its own, so that the
// resident memory printed (the peak, VmHWM) is that of one road. Beside the
// seconds (and the client's own CPU seconds, which a machine busy with other
// work stretches less than the wall clock) it prints the growth from 5,000
// to 20,000 lines (four times the lines; 4.0 is linear). Its processes hand
// their figures to it in one form whatever the locale (BenchZahlen), and it
// prints them so. The program ends with 1 when a run failed (a line of the
// file neither in the basket nor in the import's report, a message box came,
// the order was not sent, a figure could not be read) and with 2 when a
// figure misses its aim:
// import of 20,000 lines at most 10 s and 3 client CPU seconds, restore at
// most 5 s and 2 client CPU seconds, resident memory at most 400 MB, growth at
// most 5 times, at most 200 MB resident after the sent basket's tab is
// discarded and another document chosen, the demo server at most 400 MB.
//
// - the hand road: a basket of 25,000 lines open beside five of 1,000 in
//   the main window's basket tabs with their crash copy; quantities typed,
//   articles added by number and lines deleted with the Delete key, each
//   from the key press to
//   the drawn window (a quantity and an add from their Enter key, each key of its number
//   drawn on its own, its dialogs answered as they show), and the longest
//   stop of the window's thread in the
//   1.5 s after each change (the crash copy is written in them); the keys
//   go through the X server of DISPLAY (xvfb-run) at a person's pace, timed
//   from the moment each is sent, and the road fails without one; then the
//   crash copy written at once as before a send (after the copy of the
//   moment after the last change), right after a change, and as a basket
//   tab is closed. Aims: each change drawn within 100 ms (median and worst),
//   no stop longer than 100 ms, no copy at once longer than 100 ms.
// - memory as by hand: the client program itself, as scripts/run --demo
//   starts it (its main window on the X server, its web views), driven
//   through the X server's keyboard and mouse, against a demo server of its
//   own (no large order of another road among its documents): five stored
//   baskets of 1,000 restored at the log-in, the largest size imported from a CSV file into
//   a new basket beside them, then sent, its order shown, and another
//   document chosen while the five stay open; its resident memory after
//   each stage, its web views' processes apart. Needs xvfb-run and xdotool.
//   Aims: at most 400 MB resident with all open, at most 200 MB once the
//   large basket is sent and another document chosen.
//
// - the main window's roads: the window logged in to the demo server with
//   five baskets of 1,000 lines and its crash copy, the largest size imported
//   from a CSV file into a new basket beside them, restored with them at
//   the log-in (stored, and as the crash copy of a killed client), and sent
//   whole through the order dialog; each from the click until the window
//   answers again, on the X server when DISPLAY is set. Aim: each at most
//   10 s, every line in the tabs once.
//
// - the walk (only with --walk): the road above as one user takes it in the
//   main window, over a normal end, a kill and a send: six baskets, one of
//   them from a CSV import whose refused lines the report names, a quantity
//   changed and an article added, the baskets kept at the end and restored,
//   restored again from the crash copy after a kill, the large basket sent,
//   its tab discarded, another document chosen and a small basket shown
//   again, then one line sent by the same customer while the large order
//   stands in "Wartezustand", and one line by another customer logged in on
//   the same workstation; the seconds of each step and
//   the memory after it (the client's, and apart from it its web views'
//   processes). Aims: those of the window's roads and the hand road; each
//   one-line send to its success box and to the window answering with the
//   order shown within 1 s (2 s with --loaded).
//
// Run from build/bench: ./bench_warenkorbimport [--loaded[=N]] [--hand-only | --window-only | --memory-only | --walk] [sizes ...]
// With --loaded, N busy processes (by default two fewer than the cores: a
// load of 6 on 8 cores) spin beside the roads for the whole run, as other
// work would on a loaded machine; the aims are the same.
// (Internally also "--server", "--import N PORT", "--restore N PORT",
// "--speicher N PORT", "--speicher-hand N PORT", "--speicher-hand-zaehlen", "--hand N PORT", "--fenster ROAD N PORT", "--wanderung STAGE N PORT" and
// "--busy".)

#include "bench/benchumgebung.h"
#include "bench/benchzahlen.h"
#include "client/basket/kordoconnector.h"
#include "client/basket/kordotable.h"
#include "client/dlgkordoimportbericht.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/kordobelegausgabe.h"
#include "client/documents/widkordowartezustand.h"
#include "client/kordositzung.h"
#include "client/kordowarenkoerbe.h"
#include "client/kordowebgrafik.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "demo/demobestellserver.h"
#include "demo/demosortiment.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/client/positionstesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "tests/support/xtastatur.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreerecord.h"
#include "widgets/views/tztreeview.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "widgets/import/dlgcsvimport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <malloc.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr double ZielImport = 10.0;
constexpr double ZielLaden = 5.0;
constexpr double ZielSpeicherMB = 400.0;
constexpr double ZielWachstum = 5.0;
// The client's own CPU seconds for 20,000 lines, which a loaded machine
// stretches much less than the wall clock.
constexpr double ZielCpuImport = 3.0;
constexpr double ZielCpuLaden = 2.0;
// What the client may still hold (resident) once the sent basket's tab is
// discarded and another document chosen, and the demo server's peak.
constexpr double ZielSpeicherDanachMB = 200.0;
constexpr double ZielServerMB = 400.0;
// Lines added one by one to the restored basket.
constexpr int ZusatzZeilen = 20;
// The hand road: the largest basket open beside five more; every change
// (a quantity, an article added by number, a line deleted) drawn within
// this many milliseconds, and the window's thread never stopped longer,
// the crash copy's write included.
constexpr int HandZeilen = 25000;
constexpr int NebenKoerbe = 5;
constexpr int NebenZeilen = 1000;
constexpr double ZielHandMs = 100.0;
// The main window's import, restore (after a normal end or a kill) and send
// of the largest basket beside the five, each from the click until the
// window answers again.
constexpr double ZielFenster = 10.0;
// A one-line order sent beside a large open one, to its success box and to
// the window answering with it shown: seconds on a quiet machine, and at a
// load of 3 to 6 (--loaded).
constexpr double ZielEineZeile = 1.0;
constexpr double ZielEineZeileBelastet = 2.0;

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double prozessSpeicherMB(qint64 pid, const char *feld);
double speicherMB(const char *feld)
{
    return prozessSpeicherMB(QCoreApplication::applicationPid(), feld);
}

// A line of /proc/PID/status of another process in MB; NaN (no figure,
// which meets no aim) when it cannot be read.
double prozessSpeicherMB(qint64 pid, const char *feld)
{
    const double nichts = std::numeric_limits<double>::quiet_NaN();
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return nichts;
    const QByteArray name = QByteArray(feld) + ':';
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (!zeile.startsWith(name))
            continue;
        bool ok = false;
        const double kilobytes = zeile.mid(name.size()).trimmed().split(' ').value(0).toDouble(&ok);
        return ok ? kilobytes / 1024.0 : nichts;
    }
    return nichts;
}

// The bytes the allocator hands out at the moment, in MB: what the program
// holds, whether or not the freed rest went back to the system.
double belegtMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1024.0 / 1024.0;
}

// CPU seconds (user and system) this process has used so far.
double cpuSekunden()
{
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    return double(nutzung.ru_utime.tv_sec + nutzung.ru_stime.tv_sec)
           + double(nutzung.ru_utime.tv_usec + nutzung.ru_stime.tv_usec) / 1e6;
}

// A figure as this bench prints it, the same in every locale.
QByteArray z(double wert, int stellen, int breite = 0)
{
    return BenchZahlen::text(wert, stellen, breite);
}

// A line of figures for the parent (see BenchZahlen), at once.
void druckeZahlen(const QByteArray &name, const QList<double> &werte)
{
    std::printf("%s\n", BenchZahlen::zeile(name, werte).constData());
    std::fflush(stdout);
}

DemoSortiment demoSortiment()
{
    DemoSortiment sortiment;
    sortiment.lese(DemoSortiment::getStandardTabelle());
    return sortiment;
}

// Articles a file line names unambiguously, which take no add-on articles
// and no text line of their own and have no highest quantity per sale (which
// would refuse the same article once the basket holds enough of it): one
// file line, one basket row, no dialog, however often the article repeats.
QList<DemoArtikel> einfacheArtikel(const DemoSortiment &sortiment)
{
    QList<DemoArtikel> artikel;
    for (const DemoArtikel &a : sortiment.getArtikel()) {
        if (a.zusatz.isEmpty() && !a.artikelnummer.isEmpty() && !a.maximalverkaufsmenge.isPositive()
            && sortiment.suche(a.artikelnummer, false).size() == 1)
            artikel << a;
    }
    return artikel;
}

// The server: the demo's answers on a free loopback port, which it prints.
int server()
{
    TestPelmoraServer server;
    std::unique_ptr<DemoBestellServer> demo;
    QString fehler;
    const QString datenbank = qEnvironmentVariable("TMPDIR") + QStringLiteral("/demo.db");
    if (!starteDemoServer(server, demo, datenbank, &fehler)) {
        std::fprintf(stderr, "the demo server could not start: %s\n", qPrintable(fehler));
        return 1;
    }
    druckeZahlen("port", {double(server.port())});
    // Serves until its parent ends it.
    return qApp->exec();
}

// The client's session as the log-in leaves it: the demo customer's profile
// and the server's configuration.
bool anmelden(int port, int kunde = 4711)
{
    PositionsTest::standardEinstellungen();
    KordoSettings *settings = KordoSettings::instance();
    QString fehler;
    if (!settings->setProfil(QStringLiteral("Demo"), kunde, QStringLiteral("demo"),
                             QStringLiteral("127.0.0.1:%1").arg(port), false, &fehler)) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(fehler));
        return false;
    }
    settings->setAktuellesProfil(QStringLiteral("Demo"));
    KordoConnector connector(settings->getAktuellesProfil(), MessageDocument(ClientKordo, 0));
    connector.disableUpdateCheck();
    if (!connector.send(RequestConfig)) {
        std::fprintf(stderr, "configuration: %s\n", qPrintable(connector.getFehler()));
        return false;
    }
    settings->setConfiguration(PelmoraConfig(connector.getResponse().getContentDocument()),
                               connector.getResponseVersion());
    return true;
}

// The log-in to the demo server and its simple articles; none when the
// log-in failed.
QList<DemoArtikel> anmeldenMitArtikeln(int port, int kunde = 4711)
{
    if (!anmelden(port, kunde))
        return {};
    return einfacheArtikel(demoSortiment());
}

void bisLeerlauf()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// In the imported file, one number the demo does not know in this many
// lines (a hundred in 20,000).
constexpr int UnbekanntAbstand = 200;

// The CSV file of anzahl lines that a clerk imports by hand: the demo's whole
// assortment by article number, over and over in its order (articles with
// add-on articles, with a highest quantity per sale and with numbers that
// begin other numbers among them), one number the demo does not know in
// every UnbekanntAbstand lines, quantities 1 to 3; with the format a
// previous import left for it: the file, the header line skipped, the four
// columns assigned. False when it could not be written. The numbers are
// written as the makers print them, with their blanks ("OC 90", "0 986 479
// R58"), as the demo's own example file and the files of a shop have them,
// not in the compact form the demo stores them in.
bool legeImportDateiAn(int anzahl)
{
    QList<QByteArray> nummern;
    for (const DemoArtikel &a : demoSortiment().getArtikel()) {
        if (!a.artikelnummer.isEmpty())
            nummern << (a.herstellernummer.isEmpty() ? a.artikelnummer : a.herstellernummer).toUtf8();
    }
    const QString pfad = qEnvironmentVariable("TMPDIR") + QStringLiteral("/warenkorb.csv");
    QFile csv(pfad);
    if (nummern.isEmpty() || !csv.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "Artikelnummer;Hersteller;EAN;Menge\n";
    int naechster = 0;
    for (int i = 0; i < anzahl; ++i) {
        const QByteArray nummer = i % UnbekanntAbstand == UnbekanntAbstand / 2
                                      ? "ZZ-UNBEKANNT-" + QByteArray::number(i)
                                      : nummern.at(naechster++ % nummern.size());
        text += nummer + ";;;" + QByteArray::number(1 + i % 3) + '\n';
    }
    if (csv.write(text) != text.size() || !csv.flush())
        return false;
    csv.close();
    QDomDocument format;
    format.setContent(QStringLiteral(R"(<csvimport kontext="Artikelanfrage" erste_datei="%1" zeichensatz="UTF-8" )"
                                     R"(trennzeichen=";" begrenzungszeichen="&quot;" startzeile="1"><spaltenliste>)"
                                     R"(<item spalte="0" id="0"/><item spalte="1" id="1"/><item spalte="2" id="2"/>)"
                                     R"(<item spalte="3" id="3"/></spaltenliste></csvimport>)")
                          .arg(pfad.toHtmlEscaped()));
    KordoSettings::instance()->setCSVImportFormat(QStringLiteral("Artikelanfrage"), format);
    return true;
}

// What the report of an import says of the file's lines: how many came
// into the basket, and how many did not (an unknown number, an article's
// highest quantity per sale reached); -1 before it showed.
struct ImportZaehlung
{
    int uebernommen = -1;
    int abgelehnt = -1;

    void zaehle(const DlgKordoImportBericht *dlg)
    {
        uebernommen = dlg->getBericht().getAnzahlUebernommen();
        abgelehnt = dlg->getBericht().getAnzahl(KordoImportBericht::NichtImportiert);
    }
    // Every line of a file of anzahl lines once: in the basket (neu rows
    // more) or named in the report.
    bool jedeZeileEinmal(int anzahl, int neu) const
    {
        const bool gut = uebernommen >= 0 && abgelehnt >= 0 && uebernommen + abgelehnt == anzahl && neu == uebernommen;
        if (!gut)
            std::fprintf(stderr, "import of %d lines: %d rows came, the report says %d taken and %d refused\n", anzahl,
                         neu, uebernommen, abgelehnt);
        return gut;
    }
};

// One road in this process: prints "client seconds rows peak-MB boxes
// CPU-seconds ms-per-added-line refused" (rows: the basket's; refused: the
// import's file lines the report names as not taken); 1 when it failed.
int client(const QString &weg, int anzahl, int port)
{
    ReiterTest::initProgramm();
    int boxen = 0;
    TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &box) {
        if (++boxen <= 3)
            std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return box.defaultButton;
    });
    const QList<DemoArtikel> artikel = anmeldenMitArtikeln(port);
    if (artikel.isEmpty())
        return 1;

    QTabWidget reiter;
    auto *tab = new WidKordoArtikelAnfrage(QStringLiteral("Warenkorb 1"), &reiter);
    reiter.addTab(tab, QStringLiteral("Warenkorb 1"));
    tab->updateConfig();
    reiter.resize(1200, 700);
    reiter.show();
    bisLeerlauf();

    QElapsedTimer uhr;
    double cpuStart = 0;
    double sekundenBericht = -1;
    double cpuBericht = 0;
    ImportZaehlung zaehlung;
    if (weg == QLatin1String("--import")) {
        if (!legeImportDateiAn(anzahl))
            return 1;
        bool gespielt = false;
        QTimer::singleShot(0, tab, [&]() {
            auto *dlg = qobject_cast<DlgCSVImport *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            gespielt = true;
            dlg->findChild<QCheckBox *>(QStringLiteral("CheckBox"))->setChecked(false);
            cpuStart = cpuSekunden();
            uhr.start();
            dlg->findChild<QPushButton *>(QStringLiteral("But_importieren"))->click();
        });
        // The import ends with its report: the clock stops when it shows, and
        // the report is closed as the user would.
        QTimer wache;
        wache.setInterval(20);
        QObject::connect(&wache, &QTimer::timeout, tab, [&]() {
            auto *bericht = qobject_cast<DlgKordoImportBericht *>(QApplication::activeModalWidget());
            if (!bericht || !bericht->isVisible())
                return;
            wache.stop();
            sekundenBericht = double(uhr.nsecsElapsed()) / 1e9;
            cpuBericht = cpuSekunden() - cpuStart;
            zaehlung.zaehle(bericht);
            bericht->reject();
        });
        wache.start();
        tab->slotStartCSVImport();
        if (!gespielt || sekundenBericht < 0 || !zaehlung.jedeZeileEinmal(anzahl, tab->getWarenkorb().getAnzahl()))
            return 1;
    } else {
        // The first articles stay out of the stored basket: they are added
        // to it afterwards, each as a new line.
        if (artikel.size() <= ZusatzZeilen)
            return 1;
        const QList<DemoArtikel> gespeichert = artikel.mid(ZusatzZeilen);
        QList<KordoSettings::Warenkorbeintrag> eintraege;
        for (int i = 0; i < anzahl; ++i)
            eintraege << KordoSettings::Warenkorbeintrag(gespeichert.at(i % gespeichert.size()).id,
                                                           Menge(double(1 + i % 3)));
        if (!KordoSettings::instance()->setWarenkorb(QStringLiteral("gross"), eintraege))
            return 1;
        // A stored basket was written long before it is restored: the store
        // goes to disk now, not in the restore's first return to the event
        // loop.
        PelmoraClientSettings::getTzSettings()->sync();
        cpuStart = cpuSekunden();
        uhr.start();
        tab->loadWarenkorb(QStringLiteral("gross"));
    }
    bisLeerlauf();
    const double sekunden = sekundenBericht >= 0 ? sekundenBericht : double(uhr.nsecsElapsed()) / 1e9;
    const double cpu = sekundenBericht >= 0 ? cpuBericht : cpuSekunden() - cpuStart;
    const int zeilen = tab->getWarenkorb().getAnzahl();
    const double speicher = speicherMB("VmHWM");

    // Adding a line to the restored basket, as the user does by number:
    // one request to the server and one new line each, until drawn. Its cost
    // must not grow with the basket.
    double millisekundenJeZeile = 0;
    if (weg == QLatin1String("--restore")) {
        QElapsedTimer zusatzUhr;
        zusatzUhr.start();
        for (int i = 0; i < ZusatzZeilen; ++i) {
            tab->anfrageArtikelId(artikel.at(i).id, Menge(1.0), 0, 0);
            bisLeerlauf();
        }
        millisekundenJeZeile = double(zusatzUhr.nsecsElapsed()) / 1e6 / ZusatzZeilen;
        if (tab->getWarenkorb().getAnzahl() != zeilen + ZusatzZeilen)
            return 1;
    }
    druckeZahlen("client", {sekunden, double(zeilen), speicher, double(boxen), cpu, millisekundenJeZeile,
                            double(qMax(0, zaehlung.abgelehnt))});
    return 0;
}

// The memory roads' start: the program set up, every question answered
// with its default, the log-in; the demo's simple articles, none when the
// log-in failed.
QList<DemoArtikel> meldeSpeicherWegAn(int port)
{
    ReiterTest::initProgramm();
    TzMeldung::setBoxHook([](const TzMeldung::Box &box) { return box.defaultButton; });
    return anmeldenMitArtikeln(port);
}

// A stage of a memory road, once the client is idle: "stage resident-MB
// held-MB" (held: what the allocator hands out).
void druckeStufe(const char *name)
{
    bisLeerlauf();
    druckeZahlen(name, {speicherMB("VmRSS"), belegtMB()});
}

// The basket of tab sent whole as an order through the order dialog,
// nothing printed; the new orders' ids, none when it was not sent.
QList<int> sendeGanz(WidKordoArtikelAnfrage *tab)
{
    QList<int> auftraege;
    QObject::connect(tab, &WidKordoArtikelAnfrage::neueAuftraegeErzeugt,
                     [&auftraege](const QList<int> &ids) { auftraege = ids; });
    bool gesehen = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoBestellen>(
        tab,
        [](DlgKordoBestellen *dlg) {
            auto *drucker = dlg->findChild<QComboBox *>(QStringLiteral("Combo_drucker"));
            if (drucker)
                drucker->setCurrentIndex(qMax(0, drucker->findData(KordoBelegAusgabe::NichtDrucken)));
            auto *senden = dlg->findChild<QPushButton *>(QStringLiteral("But_senden"));
            if (senden)
                senden->click();
        },
        &gesehen);
    tab->findChild<QToolButton *>(QStringLiteral("But_senden"))->click();
    if (!gesehen || auftraege.isEmpty() || tab->getWarenkorb().getAnzahl() != 0) {
        std::fprintf(stderr, "the order was not sent (%d lines left)\n", tab->getWarenkorb().getAnzahl());
        return {};
    }
    return auftraege;
}

// The user goes on after looking at the sent order: another document of
// "Wartezustand" chosen with a click in its tree, as the user chooses one
// (the tab shown first); false when it lists no other.
bool waehleAnderenBeleg(WidKordoWartezustand *wartezustand)
{
    // Its tab shown, in every row of tabs it stands in.
    for (QWidget *seite = wartezustand; seite; seite = seite->parentWidget()) {
        QWidget *stapel = seite->parentWidget();
        if (auto *reiter = qobject_cast<QTabWidget *>(stapel ? stapel->parentWidget() : nullptr))
            reiter->setCurrentWidget(seite);
    }
    bisLeerlauf();
    auto *baum = wartezustand->findChild<TzTreeView *>(QStringLiteral("TreeView"));
    const PelmoraBelegWrapper gezeigt = wartezustand->getAktuellerBeleg();
    const int gezeigtId = gezeigt.isNull() ? -1 : gezeigt->getId();
    for (TzTreeRecord *record : baum->getAllRecords()) {
        const TzItemInteger *id = record->getItemInteger(WidKordoBelege::SpId);
        if (!id || id->getInteger() <= 0 || id->getInteger() == gezeigtId || baum->isRecordHidden(record))
            continue;
        int spalte = 0;
        while (baum->isColumnHidden(spalte))
            ++spalte;
        const QModelIndex index = record->getModelIndex(spalte);
        baum->scrollTo(index);
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, Qt::NoModifier, baum->visualRect(index).center());
        bisLeerlauf();
        return !wartezustand->getAktuellerBeleg().isNull()
               && wartezustand->getAktuellerBeleg()->getId() == id->getInteger();
    }
    std::fprintf(stderr, "no other document listed in \"Wartezustand\"\n");
    return false;
}

// The basket of tab sent (stage "sent") and the new order shown in
// "Wartezustand" as the main window does with new orders (stage "shown").
bool sendeUndZeige(WidKordoArtikelAnfrage *tab, WidKordoWartezustand *wartezustand, QTabWidget &reiter)
{
    const QList<int> auftraege = sendeGanz(tab);
    if (auftraege.isEmpty())
        return false;
    druckeStufe("sent");
    wartezustand->slotReload();
    wartezustand->showBeleg(PelmoraBeleg::Auftrag, auftraege.first());
    reiter.setCurrentWidget(wartezustand);
    druckeStufe("shown");
    return true;
}

// The memory road in this process: a stored basket of anzahl positions
// restored into a tab, sent whole as an order through the order dialog,
// the new order shown in "Wartezustand" as the main window shows it, then
// the emptied basket tab discarded and another document chosen, as a user
// goes on. Prints one line per stage (druckeStufe).
int speicher(int anzahl, int port)
{
    const QList<DemoArtikel> artikel = meldeSpeicherWegAn(port);
    if (artikel.isEmpty())
        return 1;

    QTabWidget reiter;
    reiter.resize(1200, 700);
    reiter.show();
    auto *wartezustand = new WidKordoWartezustand(&reiter);
    reiter.addTab(wartezustand, QStringLiteral("Wartezustand"));
    wartezustand->updateConfig();
    QPointer<WidKordoArtikelAnfrage> tab = new WidKordoArtikelAnfrage(QStringLiteral("Warenkorb 1"), &reiter);
    reiter.addTab(tab, QStringLiteral("Warenkorb 1"));
    tab->updateConfig();
    reiter.setCurrentWidget(tab);
    druckeStufe("start");

    QList<KordoSettings::Warenkorbeintrag> eintraege;
    for (int i = 0; i < anzahl; ++i)
        eintraege << KordoSettings::Warenkorbeintrag(artikel.at(i % artikel.size()).id, Menge(double(1 + i % 3)));
    if (!KordoSettings::instance()->setWarenkorb(QStringLiteral("gross"), eintraege))
        return 1;
    tab->loadWarenkorb(QStringLiteral("gross"));
    if (tab->getWarenkorb().getAnzahl() != anzahl)
        return 1;
    druckeStufe("basket");

    if (!sendeUndZeige(tab, wartezustand, reiter))
        return 1;

    // As the main window discards a tab; what it held goes back to the
    // system once it is gone.
    QObject::connect(tab, &QObject::destroyed, []() { Tz::gibSpeicherZurueckSpaeter(); });
    tab->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (tab)
        return 1;
    druckeStufe("discarded");

    if (!waehleAnderenBeleg(wartezustand))
        return 1;
    druckeStufe("another");
    return 0;
}

// The home of the memory road as by hand, before the real client starts in
// it: the demo customer's profile, five stored baskets of NebenZeilen, and
// the CSV file of anzahl lines with the format a previous import left for
// it. 1 when it failed.
int speicherHandVorbereiten(int anzahl, int port)
{
    ReiterTest::initProgramm();
    const QList<DemoArtikel> artikel = anmeldenMitArtikeln(port);
    if (artikel.isEmpty())
        return 1;
    KordoSettings *settings = KordoSettings::instance();
    for (int korb = 1; korb <= NebenKoerbe; ++korb) {
        QList<KordoSettings::Warenkorbeintrag> eintraege;
        for (int i = 0; i < NebenZeilen; ++i)
            eintraege << KordoSettings::Warenkorbeintrag(artikel.at((i + korb) % artikel.size()).id,
                                                           Menge(double(1 + i % 3)));
        if (!settings->setWarenkorb(QStringLiteral("Korb %1").arg(korb + 1), eintraege))
            return 1;
    }
    if (!legeImportDateiAn(anzahl))
        return 1;
    PelmoraClientSettings::getTzSettings()->sync();
    return 0;
}

// The lines the client of this home keeps in its crash copy and in the
// store: "zeilen copy stored".
int speicherHandZaehlen()
{
    ReiterTest::initProgramm();
    KordoSettings *settings = KordoSettings::instance();
    PelmoraClientSettings::getTzSettings()->sync();
    druckeZahlen("zeilen", {double(settings->getWarenkorbSicherungEintraege().size()),
                            double(settings->getWarenkorbEintraegeAnzahl())});
    return 0;
}

// The longest the window's thread stayed away from its event loop in the
// next milliseconds, in milliseconds: what the user feels as a freeze.
double laengsterHalt(int millisekunden)
{
    QElapsedTimer uhr;
    uhr.start();
    qint64 letzter = 0;
    qint64 laengster = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        const qint64 jetzt = uhr.nsecsElapsed();
        laengster = qMax(laengster, jetzt - letzter);
        letzter = jetzt;
    });
    tick.start();
    QEventLoop schleife;
    QTimer::singleShot(millisekunden, &schleife, &QEventLoop::quit);
    schleife.exec();
    return double(qMax(laengster, uhr.nsecsElapsed() - letzter)) / 1e6;
}

// Counts what the window paints: the table, or where the changed line is
// out of sight, the totals below it.
class Maler : public QObject
{
public:
    explicit Maler(QWidget *fenster) : m_fenster(fenster) { qApp->installEventFilter(this); }
    int bilder = 0;

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && objekt->isWidgetType()
            && static_cast<QWidget *>(objekt)->window() == m_fenster)
            ++bilder;
        return false;
    }

private:
    QWidget *m_fenster;
};

// Answers every dialog of a road as by Enter once it shows, and counts
// them; a dialog is left alone once beende was called.
class DialogAntwort : public QObject
{
public:
    DialogAntwort() { qApp->installEventFilter(this); }
    void beende() { qApp->removeEventFilter(this); }
    int dialoge = 0;

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(objekt);
        if (event->type() == QEvent::Show && dialog && dialog->isModal()) {
            ++dialoge;
            // Accepted from its own loop, once it runs.
            QTimer::singleShot(0, dialog, [dialog]() { dialog->accept(); });
        }
        return false;
    }
};

// Milliseconds from the key press (schritt) until its change is in the
// basket (fertig) and the window is drawn again; -1 when it never was.
double bisGezeichnet(QWidget *fenster, const std::function<void()> &schritt, const std::function<bool()> &fertig)
{
    Maler maler(fenster);
    QTimer wecker;
    wecker.start(5);
    QElapsedTimer uhr;
    uhr.start();
    schritt();
    while (!fertig() || maler.bilder == 0) {
        if (uhr.elapsed() > 60000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return double(uhr.nsecsElapsed()) / 1e6;
}

double median(QList<double> werte)
{
    if (werte.isEmpty())
        return 0;
    std::sort(werte.begin(), werte.end());
    return werte.at(werte.size() / 2);
}

double maximum(const QList<double> &werte)
{
    return werte.isEmpty() ? 0 : *std::max_element(werte.cbegin(), werte.cend());
}

// A person's hand on the X server's keyboard: each key goes through the
// server as a keyboard's does (XTest), to the window that has the keyboard
// there, and reaches the program over its X connection as the clerk's keys
// do. The next key comes no sooner than a person types it after the one
// before.
class PersonTastatur
{
public:
    // Between two keys of a person who types briskly.
    static constexpr int TaktMs = 120;

    // Gives the window the X server's keyboard, as the clerk's click on it
    // does; false, said on stderr, when there is no X server to type
    // through or the window did not get the keyboard.
    bool bereit(QWidget *fenster)
    {
        if (!XTastatur::verfuegbar()) {
            std::fprintf(stderr, "bench_warenkorbimport: the hand road types through the X server's keyboard "
                                 "(XTest): run it with DISPLAY set to one (xvfb-run -a -s \"-screen 0 1366x768x24\")\n");
            return false;
        }
        XTastatur::gibTastatur(fenster->winId());
        if (!XTastatur::warteAufTastatur(fenster, 10000)) {
            std::fprintf(stderr, "bench_warenkorbimport: the window did not get the X server's keyboard: %s\n",
                         qPrintable(XTastatur::stand()));
            return false;
        }
        return true;
    }
    // Waits, the program running, until a person's next key is due.
    void warteTakt()
    {
        if (!m_letzte.isValid())
            return;
        QEventLoop schleife;
        QTimer::singleShot(qMax<qint64>(0, TaktMs - m_letzte.elapsed()), &schleife, &QEventLoop::quit);
        schleife.exec();
    }
    // Sends a character's key ('\r' Return), or a key by its X name, to the
    // X server and returns at once; the time runs from here.
    void tippe(QChar zeichen)
    {
        m_letzte.start();
        m_tastatur.tippe(QString(zeichen), 0);
    }
    void taste(const QString &name)
    {
        m_letzte.start();
        m_tastatur.drueckeNebenher({{name, true, 0}, {name, false, 0}});
    }

private:
    XTastatur m_tastatur;
    QElapsedTimer m_letzte;
};

// The editor a key opened in the table's current cell, also where the
// window did not get the focus; the table when none is open.
QWidget *zellenEditor(KordoTable *tabelle)
{
    QWidget *editor = QApplication::focusWidget();
    if (editor && tabelle->isAncestorOf(editor))
        return editor;
    editor = tabelle;
    for (QLineEdit *feld : tabelle->viewport()->findChildren<QLineEdit *>()) {
        if (feld->isVisible())
            editor = feld;
    }
    return editor;
}

// The first key of a quantity typed into the table's current cell: it
// opens the cell's editor, which shows it; false, said on stderr, when it
// did not within 10 s.
bool mengeBegonnen(PersonTastatur &person, KordoTable *tabelle, QChar ziffer)
{
    person.tippe(ziffer);
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        const QWidget *editor = zellenEditor(tabelle);
        if (editor != tabelle && editor->property("text").toString() == QString(ziffer))
            return true;
        if (uhr.elapsed() > 10000) {
            std::fprintf(stderr, "bench_warenkorbimport: the quantity's key %s opened no editor in the table: %s\n",
                         qPrintable(QString(ziffer)), qPrintable(XTastatur::stand()));
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

// The hand road in this process: six baskets open in the main window's
// basket tabs with their crash copy, one of anzahl lines and five of
// NebenZeilen, the largest shown; then the user changes quantities, adds
// articles by number and deletes lines in it, by keys. Prints "hand",
// then median and worst milliseconds from key press to drawn table for
// each of those, the longest stop of the window's thread over the
// 1.5 seconds after each change (the crash copy written in them), the
// milliseconds of a crash copy written at once (as before a send), the
// lines, the boxes shown, and the milliseconds of the copy at once right
// after a change and as a basket tab is closed.
int hand(int anzahl, int port)
{
    ReiterTest::initProgramm();
    int boxen = 0;
    TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &box) {
        ++boxen;
        // An article the basket holds already is taken in again as a line
        // of its own, as the user who typed it wants.
        return box.buttons.value(0).startsWith(QStringLiteral("&Ja, erneut")) ? 0 : box.defaultButton;
    });
    const QList<DemoArtikel> artikel = anmeldenMitArtikeln(port);
    if (artikel.size() <= ZusatzZeilen)
        return 1;

    QTabWidget reiter;
    reiter.resize(1200, 700);
    KordoWarenkoerbe warenkoerbe(&reiter, []() { return true; });
    KordoSettings *settings = KordoSettings::instance();
    WidKordoArtikelAnfrage *tab = nullptr;
    for (int korb = NebenKoerbe; korb >= 0; --korb) {
        const int zeilen = korb == 0 ? anzahl : NebenZeilen;
        const QString name = QStringLiteral("Korb %1").arg(korb + 1);
        QList<KordoSettings::Warenkorbeintrag> eintraege;
        for (int i = 0; i < zeilen; ++i)
            eintraege << KordoSettings::Warenkorbeintrag(artikel.at((i + korb) % artikel.size()).id,
                                                           Menge(double(1 + i % 3)));
        if (!settings->setWarenkorb(name, eintraege))
            return 1;
        tab = warenkoerbe.addWarenkorbReiter(name);
        tab->loadWarenkorb(name);
        // As the log-in leaves restored baskets: in their tabs and the copy.
        settings->removeWarenkorb(name);
        if (tab->getWarenkorb().getAnzahl() != zeilen)
            return 1;
    }
    if (!ReiterTest::zeigeAktiv(&reiter, QSize(1200, 700)))
        return 1;
    bisLeerlauf();
    laengsterHalt(1500);

    auto *tabelle = tab->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
    auto *nummer = tab->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    QWidget *flaeche = tabelle->window();
    PersonTastatur person;
    if (!person.bereit(flaeche))
        return 1;
    QList<double> mengen;
    QList<double> neue;
    QList<double> geloescht;
    QList<double> halte;
    // Quantities typed into rows across the basket: the digit opens the
    // cell's editor, the change is timed from its Enter.
    for (int i = 0; i < 5; ++i) {
        const int row = (anzahl - 1) * i / 4;
        const QChar ziffer = QLatin1Char(char('4' + i));
        tabelle->setFocus();
        tabelle->setCurrentCell(row, WidKordoArtikelAnfrage::SpalteMenge);
        bisLeerlauf();
        person.warteTakt();
        if (!mengeBegonnen(person, tabelle, ziffer))
            return 1;
        person.warteTakt();
        mengen << bisGezeichnet(
            flaeche, [&]() { person.tippe(QLatin1Char('\r')); },
            [&]() { return tab->getWarenkorb().getPosition(row)->getMenge() == Menge(double(4 + i)); });
        halte << laengsterHalt(1500);
    }
    // Articles typed by number, as the user adds them: the number as it is,
    // so that no choice of articles comes.
    if (auto *exakt = tab->findChild<QCheckBox *>(QStringLiteral("Check_exakt")))
        exakt->setChecked(true);
    // A dialog of the road is answered as by Enter as soon as it shows: the
    // user's time to read it is not the client's.
    DialogAntwort dialogWache;
    // Added as a line of its own or, where the basket holds the article
    // already and the question is answered so, to that line's quantity.
    int aenderungen = 0;
    QObject::connect(tab, &WidKordoArtikelAnfrage::warenkorbChanged, [&aenderungen]() { ++aenderungen; });
    // Each key of the number is drawn on its own (the search history's
    // choice follows it); the add is timed from the Enter key, as the user
    // waits for it.
    QList<double> tasten;
    for (int i = 0; i < 5; ++i) {
        const int vorher = aenderungen;
        nummer->setFocus();
        nummer->clear();
        bisLeerlauf();
        for (const QChar zeichen : artikel.at(i).artikelnummer) {
            const int laenge = nummer->text().size();
            person.warteTakt();
            tasten << bisGezeichnet(
                flaeche, [&]() { person.tippe(zeichen); }, [&]() { return nummer->text().size() > laenge; });
        }
        bisLeerlauf();
        person.warteTakt();
        neue << bisGezeichnet(
            flaeche, [&]() { person.tippe(QLatin1Char('\r')); },
            [&]() { return aenderungen > vorher && QApplication::activeModalWidget() == nullptr; });
        halte << laengsterHalt(1500);
    }
    // Lines deleted with the Delete key, as the clerk deletes them.
    for (int i = 0; i < 5; ++i) {
        const int vorher = tab->getWarenkorb().getAnzahl();
        const int row = (vorher - 1) * i / 4;
        tabelle->setFocus();
        tabelle->setCurrentCell(row, WidKordoArtikelAnfrage::SpalteArtikelnummer);
        tabelle->selectRow(row);
        bisLeerlauf();
        person.warteTakt();
        geloescht << bisGezeichnet(
            flaeche, [&]() { person.taste(QStringLiteral("Delete")); },
            [&]() { return tab->getWarenkorb().getAnzahl() == vorher - 1; });
        halte << laengsterHalt(1500);
    }
    // The copy written at once, as before an order goes out.
    QElapsedTimer uhr;
    uhr.start();
    warenkoerbe.slotSichereWarenkoerbe();
    const double sofort = double(uhr.nsecsElapsed()) / 1e6;
    // The same right after a change of the largest basket, before its copy
    // of the moment after: as when the order goes out at once.
    // A quantity the stock holds, so that no question comes.
    const int mengenZeile = tab->getWarenkorb().getAnzahl() / 2;
    const double neueMenge = tab->getWarenkorb().getPosition(mengenZeile)->getMenge() == Menge(1.0) ? 2.0 : 1.0;
    tabelle->setFocus();
    tabelle->setCurrentCell(mengenZeile, WidKordoArtikelAnfrage::SpalteMenge);
    bisLeerlauf();
    person.warteTakt();
    if (!mengeBegonnen(person, tabelle, QLatin1Char(char('0' + int(neueMenge)))))
        return 1;
    person.warteTakt();
    person.tippe(QLatin1Char('\r'));
    // The editor hands the quantity over once control is back in the loop.
    QElapsedTimer frist;
    frist.start();
    while (tab->getWarenkorb().getPosition(mengenZeile)->getMenge() != Menge(neueMenge) && frist.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Not measured (-1, a missed aim) when the quantity did not arrive.
    double sofortNachAenderung = -1;
    if (tab->getWarenkorb().getPosition(mengenZeile)->getMenge() == Menge(neueMenge)) {
        uhr.start();
        warenkoerbe.slotSichereWarenkoerbe();
        sofortNachAenderung = double(uhr.nsecsElapsed()) / 1e6;
    }
    laengsterHalt(1500);
    // A basket tab closed: its lines leave the copy at once.
    WidKordoArtikelAnfrage *neben = warenkoerbe.getWarenkorbReiter().last();
    uhr.start();
    warenkoerbe.slotCloseTab(neben);
    const double geschlossen = double(uhr.nsecsElapsed()) / 1e6;
    dialogWache.beende();
    int zeilen = 0;
    for (const WidKordoArtikelAnfrage *r : warenkoerbe.getWarenkorbReiter())
        zeilen += r->getWarenkorb().getAnzahl();
    druckeZahlen("hand", {median(mengen), maximum(mengen), median(neue), maximum(neue), median(geloescht),
                          maximum(geloescht), maximum(halte), sofort, double(zeilen),
                          double(boxen + dialogWache.dialoge), sofortNachAenderung, geschlossen, median(tasten),
                          maximum(tasten)});
    warenkoerbe.trenneAlle();
    return 0;
}

// Runs the window's thread until it has answered a tick every 10 ms, none
// later than 100 ms, for half a second (what is still pending, such as
// memory given back, runs meanwhile); returns the nanoseconds of uhr at
// which it came back from its last longer stop, or at which this began.
qint64 bisRuhig(const QElapsedTimer &uhr)
{
    qint64 zurueck = uhr.nsecsElapsed();
    qint64 letzter = zurueck;
    QEventLoop schleife;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        const qint64 jetzt = uhr.nsecsElapsed();
        if (jetzt - letzter > 100000000)
            zurueck = jetzt;
        letzter = jetzt;
        if (jetzt - zurueck > 500000000)
            schleife.quit();
    });
    tick.start(10);
    schleife.exec();
    return zurueck;
}

// The message boxes of the main window's roads, answered as the user does:
// the stored baskets restored, the open ones kept for the next session, an
// article the basket holds taken in again as a line of its own; the send's
// success message taken at uhr's seconds into meldung; every other box
// counted in boxen (the first three named) and answered with its default.
void beantworteFensterBoxen(const QElapsedTimer &uhr, double &meldung, int &boxen)
{
    TzMeldung::setBoxHook([&uhr, &meldung, &boxen](const TzMeldung::Box &box) {
        const QString erster = box.buttons.value(0);
        if (erster.startsWith(QStringLiteral("&Ja, Warenk")) || erster.startsWith(QStringLiteral("&Speichern für"))
            || erster.startsWith(QStringLiteral("&Ja, erneut")))
            return 0;
        if (box.text.contains(QStringLiteral("erfolgreich versendet"))) {
            meldung = double(uhr.nsecsElapsed()) / 1e9;
            return box.defaultButton;
        }
        if (++boxen <= 3)
            std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return box.defaultButton;
    });
}

// The session of a road's main window: logged in by the road, no profiles
// dialog, the program never ended by it.
KordoSitzung::Vorgaben fensterVorgaben()
{
    KordoSitzung::Vorgaben vorgaben;
    vorgaben.anmeldungVerzoegerung = -1;
    vorgaben.beenden = [](int) {};
    vorgaben.profilDialog = [](QWidget *) { return false; };
    return vorgaben;
}

// The window shown at a laptop's size and logged in; the seconds of uhr
// until it answered again.
double zeigeUndMeldeAn(PelmoraKordo &fenster, const QElapsedTimer &uhr)
{
    fenster.resize(1366, 740);
    fenster.show();
    fenster.slotAnmelden();
    return double(bisRuhig(uhr)) / 1e9;
}

// While wache runs, the CSV import's dialogs answered: "Importieren" clicked
// without the interactive choice (uhr started then, after geklickt), and
// the report closed once it shows, its seconds of uhr in bericht and what it
// says of the lines in zaehlung.
void wacheImport(QTimer &wache, PelmoraKordo &fenster, QElapsedTimer &uhr, double &bericht, ImportZaehlung &zaehlung,
                 const std::function<void()> &geklickt)
{
    auto klick = std::make_shared<bool>(false);
    wache.setInterval(10);
    QObject::connect(&wache, &QTimer::timeout, &fenster, [&uhr, &bericht, &zaehlung, geklickt, klick]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dlg = qobject_cast<DlgCSVImport *>(modal)) {
            if (!dlg->isVisible() || *klick)
                return;
            dlg->findChild<QCheckBox *>(QStringLiteral("CheckBox"))->setChecked(false);
            *klick = true;
            geklickt();
            uhr.start();
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_importieren")), Qt::LeftButton);
        } else if (auto *anzeige = qobject_cast<DlgKordoImportBericht *>(modal)) {
            if (!anzeige->isVisible() || !*klick || bericht >= 0)
                return;
            bericht = double(uhr.nsecsElapsed()) / 1e9;
            zaehlung.zaehle(anzeige);
            anzeige->reject();
        }
    });
    wache.start();
}

// While wache runs, the order dialog answered once: its seconds of uhr in
// dialog, nothing printed, "Senden" clicked.
void wacheBestellen(QTimer &wache, PelmoraKordo &fenster, const QElapsedTimer &uhr, double &dialog)
{
    wache.setInterval(10);
    QObject::connect(&wache, &QTimer::timeout, &fenster, [&uhr, &dialog]() {
        auto *dlg = qobject_cast<DlgKordoBestellen *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible() || dialog >= 0)
            return;
        dialog = double(uhr.nsecsElapsed()) / 1e9;
        auto *drucker = dlg->findChild<QComboBox *>(QStringLiteral("Combo_drucker"));
        if (drucker)
            drucker->setCurrentIndex(qMax(0, drucker->findData(KordoBelegAusgabe::NichtDrucken)));
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    });
    wache.start();
}

// The roads of the main window as the user takes them, drawn on the X
// server when there is one: the window logged in to the demo server with
// five baskets of NebenZeilen lines restored and the crash copy on, then
// - "import": anzahl lines of a CSV file imported into a new basket tab
//   beside them, from the click on "Importieren" until the report shows and
//   the window answers again once it is closed;
// - "restore": a basket of anzahl lines stored beside the five, restored at
//   the log-in, from the start of the window until it answers with every
//   line in its tab (the question answered at once);
// - "kill": the same six baskets left as the crash copy of a killed client;
// - "send": the basket of anzahl lines restored beside the five and sent
//   whole through the order dialog: from the click on "Senden" until the
//   dialog shows, and until the success message shows.
// - "send1": one line sent the same way by customer 4712, who has no large
//   open order; "send1-beside": the same once 4712 has two open orders of
//   anzahl lines (sent to the server first, untimed): the read before the
//   send must not grow with them.
// Each until the window answers again: it came back from its last stop of
// more than 100 ms and then kept answering for half a second. Prints "fenster seconds rows boxes
// cpu-seconds step-seconds success-seconds": rows is anzahl when every tab
// holds each of its lines once (the send's in none), else the lines found;
// boxes counts the message boxes beside the road's own question and success
// message; step is the import's report or the order dialog, success the
// send's message.
int fensterWeg(const QString &weg, int anzahl, int port)
{
    ReiterTest::initProgramm();
    int boxen = 0;
    QElapsedTimer uhr;
    double sekundenMeldung = -1;
    beantworteFensterBoxen(uhr, sekundenMeldung, boxen);
    const bool eins = weg.startsWith(QLatin1String("send1"));
    const QList<DemoArtikel> artikel = anmeldenMitArtikeln(port, eins ? 4712 : 4711);
    if (artikel.isEmpty())
        return 1;
    KordoSettings *settings = KordoSettings::instance();
    // The basket sent: one line for "send1", else anzahl.
    const int gesendet = eins ? 1 : anzahl;
    if (weg == QLatin1String("send1-beside")) {
        // Two open orders of anzahl lines on the server before the clock starts.
        for (int auftrag = 0; auftrag < 2; ++auftrag) {
            PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
            anfrage.setBestellername(QStringLiteral("Bench"));
            for (int i = 0; i < anzahl; ++i) {
                const DemoArtikel &a = artikel.at((i + auftrag) % artikel.size());
                anfrage.addArtikelPosition(i + 1, a.id, Menge(double(1 + i % 3)), a.artikelnummer, QString(),
                                           QString(), {});
            }
            PelmoraClientRequest request(settings->getAktuellesProfil(), ClientKordo);
            if (request.createAuftrag(anfrage).getId() <= 0) {
                std::fprintf(stderr, "large order: %s\n", qPrintable(request.getFehler() + request.getServerMeldung()));
                return 1;
            }
        }
    }
    // The five small baskets, and for the restore, the kill and the send the
    // large one beside them (its name comes last, so its tab is current).
    QList<QPair<QString, QList<KordoSettings::Warenkorbeintrag>>> koerbe;
    for (int korb = 0; korb <= NebenKoerbe; ++korb) {
        const bool gross = korb == NebenKoerbe;
        if (gross && weg == QLatin1String("import"))
            break;
        QList<KordoSettings::Warenkorbeintrag> eintraege;
        for (int i = 0; i < (gross ? gesendet : NebenZeilen); ++i)
            eintraege << KordoSettings::Warenkorbeintrag(artikel.at((i + korb) % artikel.size()).id,
                                                           Menge(double(1 + i % 3)));
        koerbe.append(qMakePair(QStringLiteral("Korb %1").arg(korb + 1), eintraege));
    }
    int erwartet = 0;
    for (const auto &korb : qAsConst(koerbe)) {
        erwartet += korb.second.size();
        if (weg != QLatin1String("kill") && !settings->setWarenkorb(korb.first, korb.second))
            return 1;
    }
    if (weg == QLatin1String("kill"))
        settings->setWarenkorbSicherung(koerbe);
    PelmoraClientSettings::getTzSettings()->sync();

    const double cpuStart = cpuSekunden();
    uhr.start();
    PelmoraKordo fenster(fensterVorgaben());
    double sekunden = zeigeUndMeldeAn(fenster, uhr);
    double cpu = cpuSekunden() - cpuStart;
    double dialog = 0;
    double erfolg = 0;
    const auto zeilen = [&fenster]() {
        int summe = 0;
        for (const WidKordoArtikelAnfrage *r : fenster.getWarenkorbReiter())
            summe += r->getWarenkorb().getAnzahl();
        return summe;
    };
    if (zeilen() != erwartet || !fenster.isAnfrageEmpfaenger()) {
        std::fprintf(stderr, "restored %d of %d lines\n", zeilen(), erwartet);
        return 1;
    }

    if (weg == QLatin1String("import")) {
        if (!legeImportDateiAn(anzahl))
            return 1;
        // A new basket beside the five, as "Neuer Warenkorb" makes it.
        fenster.addWarenkorbReiter(QStringLiteral("Import"));
        bisRuhig(uhr);
        double cpuImport = 0;
        double sekundenBericht = -1;
        ImportZaehlung zaehlung;
        QTimer wache;
        wacheImport(wache, fenster, uhr, sekundenBericht, zaehlung, [&cpuImport]() { cpuImport = cpuSekunden(); });
        fenster.findChild<QAction *>(QStringLiteral("action_import_csv"))->trigger();
        sekunden = double(bisRuhig(uhr)) / 1e9;
        wache.stop();
        if (sekundenBericht < 0 || !zaehlung.jedeZeileEinmal(anzahl, zeilen() - erwartet))
            return 1;
        cpu = cpuSekunden() - cpuImport;
        dialog = sekundenBericht;
        erwartet += zaehlung.uebernommen;
    } else if (weg == QLatin1String("send") || eins) {
        // The basket to send by its name: the restored tabs keep the order
        // they were stored in, so the current one is not the last stored.
        // The user shows it and clicks once the window has settled.
        WidKordoArtikelAnfrage *gross = nullptr;
        for (WidKordoArtikelAnfrage *reiter : fenster.getWarenkorbReiter()) {
            if (reiter->getWarenkorbName() == koerbe.constLast().first)
                gross = reiter;
        }
        if (gross)
            fenster.getWarenkoerbe()->slotWantFocus(gross);
        bisRuhig(uhr);
        if (!gross || gross->getWarenkorb().getAnzahl() != gesendet) {
            std::fprintf(stderr, "the basket to send holds %d lines, not %d\n",
                         gross ? gross->getWarenkorb().getAnzahl() : 0, gesendet);
            return 1;
        }
        double sekundenDialog = -1;
        QTimer wache;
        wacheBestellen(wache, fenster, uhr, sekundenDialog);
        const double cpuSenden = cpuSekunden();
        uhr.start();
        QTest::mouseClick(gross->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        sekunden = double(bisRuhig(uhr)) / 1e9;
        wache.stop();
        if (sekundenDialog < 0 || sekundenMeldung < 0 || gross->getWarenkorb().getAnzahl() != 0) {
            std::fprintf(stderr, "not sent: order dialog %s, success %s, %d lines left\n",
                         sekundenDialog < 0 ? "never shown" : "shown", sekundenMeldung < 0 ? "never told" : "told",
                         gross->getWarenkorb().getAnzahl());
            return 1;
        }
        cpu = cpuSekunden() - cpuSenden;
        dialog = sekundenDialog;
        erfolg = sekundenMeldung;
        erwartet -= gesendet;
    }
    // Every line once: none lost, none twice, the send's in no tab.
    const int da = zeilen();
    if (da != erwartet) {
        for (const WidKordoArtikelAnfrage *r : fenster.getWarenkorbReiter())
            std::fprintf(stderr, "%s: %d lines\n", qPrintable(r->getWarenkorbName()), r->getWarenkorb().getAnzahl());
    }
    druckeZahlen("fenster", {sekunden, double(da == erwartet ? anzahl : da), double(boxen), cpu, dialog, erfolg});
    fenster.getWarenkoerbe()->trenneAlle();
    return 0;
}

struct Ergebnis
{
    bool ok = false;
    double sekunden = 0;
    int zeilen = 0;
    double speicher = 0;
    double cpu = 0;
    double millisekundenJeZeile = 0;
    // File lines the import refused, as its report names them.
    int abgelehnt = 0;
};

Ergebnis starteClient(const QString &weg, int anzahl, int port)
{
    BenchUmgebung::Prozess prozess;
    prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prozess.start(QCoreApplication::applicationFilePath(),
                  {weg, QString::number(anzahl), QString::number(port)});
    Ergebnis ergebnis;
    if (!prozess.waitForFinished(600000) || prozess.exitCode() != 0)
        return ergebnis;
    BenchZahlen::Leser leser(prozess.readAllStandardOutput().trimmed().split('\n').last(),
                             "the " + weg.mid(2).toLatin1() + " road");
    ergebnis.sekunden = leser.zahl(0, "seconds");
    ergebnis.zeilen = leser.ganz(1, "rows");
    ergebnis.speicher = leser.zahl(2, "resident MB");
    const int boxen = leser.ganz(3, "message boxes");
    ergebnis.cpu = leser.zahl(4, "CPU seconds");
    ergebnis.millisekundenJeZeile = leser.zahl(5, "milliseconds per line");
    ergebnis.abgelehnt = leser.ganz(6, "refused lines");
    ergebnis.ok = leser.ok() && leser.name() == "client" && ergebnis.zeilen + ergebnis.abgelehnt == anzahl
                  && boxen == 0;
    return ergebnis;
}

// The resident memory of that process's descendants in MB (below).
double nachfahrenMB(qint64 wurzel = QCoreApplication::applicationPid());

// The client program itself (build/bin/pelmorakordo) on the X server, as
// scripts/run --demo starts it, with its web views; driven as a user drives
// it, through the X server's keyboard and mouse (xdotool), its windows found
// by its process id. Message boxes are answered with their default button
// (Return) as they show; any other window is left alone.
class EchterClient
{
public:
    explicit EchterClient(const QProcessEnvironment &umgebung)
    {
        m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_prozess.setProcessEnvironment(umgebung);
    }
    ~EchterClient()
    {
        if (m_prozess.state() != QProcess::NotRunning) {
            m_prozess.kill();
            m_prozess.waitForFinished(30000);
        }
    }

    bool starte()
    {
        m_prozess.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pelmorakordo"),
                        {QStringLiteral("--disable-gpu")});
        return m_prozess.waitForStarted(30000);
    }
    qint64 pid() const { return m_prozess.processId(); }
    int beantwortet() const { return m_beantwortet; }

    // The client's visible windows: id and title.
    QList<QPair<QByteArray, QString>> fenster() const
    {
        QList<QPair<QByteArray, QString>> liste;
        QByteArray ids;
        if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(pid())},
                     &ids))
            return liste;
        for (const QByteArray &id : ids.trimmed().split('\n')) {
            QByteArray titel;
            if (!id.isEmpty() && xdotool({QStringLiteral("getwindowname"), QString::fromLatin1(id)}, &titel))
                liste.append({id, QString::fromUtf8(titel.trimmed())});
        }
        return liste;
    }
    // The window of that title, once it shows; empty after ms.
    QByteArray warteAuf(const QString &titel, int ms)
    {
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < ms && m_prozess.state() == QProcess::Running) {
            beantworteBoxen();
            for (const auto &f : fenster()) {
                if (f.second == titel || (titel.endsWith(QLatin1Char('*')) && f.second.startsWith(titel.chopped(1))))
                    return f.first;
            }
            QThread::msleep(100);
        }
        return {};
    }
    // Keys into that window, which gets the keyboard first (an X server
    // without a window manager gives it to no window by itself).
    bool tasten(const QByteArray &fensterId, const QStringList &tasten) const
    {
        return !fensterId.isEmpty()
               && xdotool(QStringList{QStringLiteral("windowfocus"), QString::fromLatin1(fensterId),
                                      QStringLiteral("key"), QStringLiteral("--clearmodifiers")}
                          + tasten);
    }
    bool klicke(const QByteArray &fensterId, int x, int y) const
    {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(fensterId),
                        QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    }
    // Until what was asked for has come (fertig, asked once a second) and the
    // client sits idle (less than 0.1 s of CPU in 1.5 s) with only its main
    // window open, the boxes that show answered; false when that did not
    // come within ms, with the windows still open on stderr. A client
    // waiting for its server is idle too: what it waits for is asked first.
    bool bisRuhig(int ms, const std::function<bool()> &fertig = nullptr)
    {
        QElapsedTimer frage;
        frage.start();
        bool da = !fertig;
        QElapsedTimer uhr;
        uhr.start();
        QList<QPair<qint64, double>> verlauf;
        while (uhr.elapsed() < ms && m_prozess.state() == QProcess::Running) {
            beantworteBoxen();
            verlauf.append({uhr.elapsed(), cpuSekundenVon(pid())});
            while (verlauf.size() > 1 && verlauf.constLast().first - verlauf.at(1).first >= 1500)
                verlauf.removeFirst();
            const bool still = verlauf.constLast().first - verlauf.constFirst().first >= 1500
                               && verlauf.constLast().second - verlauf.constFirst().second < 0.1;
            if (!da && frage.elapsed() >= 1000) {
                da = fertig();
                frage.start();
            }
            if (da && still && fenster().size() == 1)
                return true;
            QThread::msleep(100);
        }
        for (const auto &f : fenster())
            std::fprintf(stderr, "the client's window \"%s\" is open\n", qPrintable(f.second));
        return false;
    }
    QByteArray hauptfenster() { return warteAuf(QStringLiteral("Pelmora kordo - *"), 60000); }

private:
    static double cpuSekundenVon(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> felder = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return double(felder.value(11).toLongLong() + felder.value(12).toLongLong())
               / double(sysconf(_SC_CLK_TCK));
    }
    bool xdotool(const QStringList &argumente, QByteArray *ausgabe = nullptr) const
    {
        BenchUmgebung::Prozess x;
        x.start(QStringLiteral("xdotool"), argumente);
        if (!x.waitForFinished(30000) || x.exitStatus() != QProcess::NormalExit || x.exitCode() != 0)
            return false;
        if (ausgabe)
            *ausgabe = x.readAllStandardOutput();
        return true;
    }
    void beantworteBoxen()
    {
        static const QStringList boxen{QStringLiteral("Information"), QStringLiteral("Hinweis"),
                                       QStringLiteral("Warnung"), QStringLiteral("Fehler")};
        for (const auto &f : fenster()) {
            if (boxen.contains(f.second) && tasten(f.first, {QStringLiteral("Return")}))
                ++m_beantwortet;
        }
    }

    BenchUmgebung::Prozess m_prozess;
    int m_beantwortet = 0;
};

// The lines of the crash copy and of the store of that home's client, as a
// process of this program reads them: -1 each when they could not be read.
QPair<int, int> zaehleZeilen(const QProcessEnvironment &umgebung)
{
    BenchUmgebung::Prozess prozess;
    prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prozess.setProcessEnvironment(umgebung);
    prozess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--speicher-hand-zaehlen")});
    if (!prozess.waitForFinished(120000) || prozess.exitCode() != 0)
        return {-1, -1};
    BenchZahlen::Leser leser(prozess.readAllStandardOutput().trimmed(), "the lines of the client's settings");
    const int kopie = leser.ganz(0, "copy");
    const int gespeichert = leser.ganz(1, "stored");
    return leser.ok() ? qMakePair(kopie, gespeichert) : qMakePair(-1, -1);
}

// The memory road as by hand, in the client program itself as the clerk has
// it (its main window on the X server, with its web views): five stored
// baskets of NebenZeilen restored at the log-in (the question answered with
// its default), a new basket ("Warenkorb" → "Neuer Warenkorb…") filled by
// the CSV import of anzahl lines ("Import aus CSV-Datei…", "Interaktive
// Auswahl…" unticked, "Importieren", the report closed); then that basket
// sent (F12, "Senden", the success message) and its order shown, and
// another document chosen in "Wartezustand". The client's resident memory
// after each stage, and apart from it its web views' processes. Prints the
// stages beside the aims; false when the road failed.
bool speicherWieVonHand(int anzahl, int port, const QProcessEnvironment &fensterUmgebung, bool &imZiel)
{
    imZiel = false;
    const auto gescheitert = [](const char *was) {
        std::printf("memory   as by hand: %s  FAILED\n", was);
        std::fflush(stdout);
        return false;
    };
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return gescheitert("the client program needs an X server (xvfb-run -a -s \"-screen 0 1366x768x24\")");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return gescheitert("the client program is driven with xdotool, which is missing");
    QTemporaryDir home;
    if (!home.isValid())
        return gescheitert("no temporary folder");
    QProcessEnvironment umgebung = fensterUmgebung;
    for (const auto &ordner : BenchUmgebung::homeOrdner(home.path()))
        umgebung.insert(QString::fromLatin1(ordner.first), ordner.second);
    // As scripts/run --demo: no session bus (the demo's password stays in
    // its settings), the web views drawn in software.
    umgebung.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath(QStringLiteral("kein-bus")));
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    BenchUmgebung::Prozess vorbereitung;
    vorbereitung.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    vorbereitung.setProcessEnvironment(umgebung);
    vorbereitung.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--speicher-hand"), QString::number(anzahl), QString::number(port)});
    if (!vorbereitung.waitForFinished(300000) || vorbereitung.exitCode() != 0)
        return gescheitert("the client's home could not be laid out");

    constexpr int Frist = 600000;
    EchterClient client(umgebung);
    if (!client.starte())
        return gescheitert("the client program did not start");
    // The crash copy holds so many lines, and the store none.
    const auto kopie = [&umgebung](int zeilen) {
        return [&umgebung, zeilen]() { return zaehleZeilen(umgebung) == qMakePair(zeilen, 0); };
    };
    QByteArray haupt = client.hauptfenster();
    if (haupt.isEmpty()
        || !client.bisRuhig(Frist, [&]() { return client.beantwortet() > 0 && kopie(NebenKoerbe * NebenZeilen)(); }))
        return gescheitert("the stored baskets restored at the log-in");
    // Per stage: resident, its anonymous part (no mapped file: not the
    // program's and its libraries' pages), the web views' processes.
    QMap<QByteArray, QList<double>> stufen;
    const auto stufe = [&](const char *name) {
        stufen.insert(name, {prozessSpeicherMB(client.pid(), "VmRSS"), prozessSpeicherMB(client.pid(), "RssAnon"),
                             nachfahrenMB(client.pid())});
    };
    stufe("start");

    // A new basket, its proposed name taken.
    client.tasten(haupt, {QStringLiteral("alt+w"), QStringLiteral("n")});
    const QByteArray name = client.warteAuf(QStringLiteral("Neuer Warenkorb"), 30000);
    if (!client.tasten(name, {QStringLiteral("Return")}) || !client.bisRuhig(Frist))
        return gescheitert("\"Neuer Warenkorb\"");
    // The import: the file and its format as the previous import left them.
    client.tasten(haupt, {QStringLiteral("alt+w"), QStringLiteral("c")});
    const QByteArray import = client.warteAuf(QStringLiteral("CSV-Import"), 30000);
    if (import.isEmpty())
        return gescheitert("\"Import aus CSV-Datei…\"");
    // "Interaktive Auswahl…" has no key of its own: clicked, at the lower
    // left of the dialog above its buttons.
    QByteArray geometrie;
    {
        BenchUmgebung::Prozess x;
        x.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::fromLatin1(import)});
        x.waitForFinished(30000);
        geometrie = x.readAllStandardOutput();
    }
    const int hoehe = geometrie.mid(geometrie.lastIndexOf('x') + 1).trimmed().toInt();
    if (hoehe <= 0 || !client.klicke(import, 20, hoehe - 53))
        return gescheitert("\"Interaktive Auswahl\" could not be clicked");
    client.tasten(import, {QStringLiteral("alt+i")});
    const QByteArray bericht = client.warteAuf(QStringLiteral("Ergebnis des Imports"), Frist);
    QPair<int, int> offen;
    if (!client.tasten(bericht, {QStringLiteral("alt+c")}) || !client.bisRuhig(Frist, [&]() {
            offen = zaehleZeilen(umgebung);
            return offen.first > NebenKoerbe * NebenZeilen && offen.second == 0;
        }))
        return gescheitert("the import, its lines in the crash copy");
    // The copy of the moment after the import's last line, once idle.
    offen = zaehleZeilen(umgebung);
    stufe("open");

    // The imported basket, the current one, sent whole.
    client.tasten(haupt, {QStringLiteral("F12")});
    const QByteArray bestellen = client.warteAuf(QStringLiteral("Auftrag senden"), Frist);
    const int vorher = client.beantwortet();
    // Sent once its success was answered and its lines left the copy.
    if (!client.tasten(bestellen, {QStringLiteral("alt+s")})
        || !client.bisRuhig(Frist, [&]() { return client.beantwortet() > vorher && kopie(NebenKoerbe * NebenZeilen)(); }))
        return gescheitert("the send");
    stufe("sent");
    // Another document of "Wartezustand", which shows the new order; then
    // the emptied basket, the first tab (two tabs on from "Wartezustand",
    // past "Rechnungen"), closed with its "Schließen".
    client.tasten(haupt, {QStringLiteral("Up")});
    if (!client.bisRuhig(Frist))
        return gescheitert("another document");
    client.tasten(haupt, {QStringLiteral("ctrl+Tab"), QStringLiteral("ctrl+Tab")});
    if (!client.bisRuhig(Frist))
        return gescheitert("the emptied basket's tab");
    client.tasten(haupt, {QStringLiteral("alt+c")});
    if (!client.bisRuhig(Frist, kopie(NebenKoerbe * NebenZeilen)))
        return gescheitert("the emptied basket's tab closed");
    stufe("another");

    std::printf("memory   as by hand, the client program on X server %s with its web views: %d file lines "
                "imported as %d basket lines beside %d baskets of %d; %d questions answered with their default\n",
                qPrintable(qEnvironmentVariable("DISPLAY")), anzahl, offen.first - NebenKoerbe * NebenZeilen,
                NebenKoerbe, NebenZeilen, client.beantwortet());
    const char *was[] = {"start", "open", "sent", "another"};
    const char *text[] = {"the five restored at the log-in", "the import's basket beside them",
                          "sent, its order shown", "another document chosen, the emptied tab closed"};
    for (int i = 0; i < 4; ++i) {
        const QList<double> w = stufen.value(was[i]);
        std::printf("memory   as by hand  %-8s resident %s MB (anonymous %s)  web views %s MB  %s\n", was[i],
                    z(w.value(0), 1, 6).constData(), z(w.value(1), 1, 6).constData(), z(w.value(2), 1, 6).constData(),
                    text[i]);
    }
    const double spitze = stufen.value("open").value(0);
    const double danach = stufen.value("another").value(0);
    std::printf("memory   as by hand: %s MB with the baskets open (aim <= %s), %s MB once the large one is sent "
                "and another document chosen (aim <= %s)\n",
                z(spitze, 1).constData(), z(ZielSpeicherMB, 0).constData(), z(danach, 1).constData(),
                z(ZielSpeicherDanachMB, 0).constData());
    std::fflush(stdout);
    imZiel = BenchZahlen::imZiel(spitze, ZielSpeicherMB) && BenchZahlen::imZiel(danach, ZielSpeicherDanachMB);
    return true;
}

// The walk: the whole road a user takes with a large basket, in the real
// main window logged in to the demo server, over three client processes
// that share one home (settings, crash copy, stored baskets):
// - "anfang": five stored baskets (WanderungNeben lines in all) restored at
//   the log-in, a sixth filled by the CSV import of anzahl lines, some of
//   which the import refuses; one quantity changed and one article added
//   by number in it; then the program closed normally, the baskets kept
//   for the next session;
// - "wieder": the next start restores them, writes its crash copy and
//   waits to be killed;
// - "senden": the start after the kill restores the crash copy; the large
//   basket is sent whole, its emptied tab discarded, another document
//   chosen and a small basket shown, while the five small baskets stay
//   open; then one line sent from a new tab, the large order still in
//   "Wartezustand";
// - "andere": another customer (4712) logs in on the same workstation and
//   sends one line from a new tab.
// Each process prints "schritt.NAME seconds resident-MB held-MB web-MB
// lines stop-ms anonymous-MB" per step, figures as BenchZahlen writes them
// (web: the resident memory of the client's own child processes, the web
// views' renderers; stop: the longest stop of the window's thread in the
// 1.5 s after a change, -1 where none is measured; anonymous: the resident
// memory that is no mapped file, that is without the program's and its
// libraries' pages), "bereit" once it may be killed.

// The five small baskets of the walk: with the large one, six baskets.
const QList<int> &wanderungNeben()
{
    static const QList<int> groessen = {1000, 1000, 1000, 1000, 1209};
    return groessen;
}
// The resident memory of a process's descendants in MB (by default this
// process's): the web views' processes, which the client's own figure does
// not count.
double nachfahrenMB(qint64 wurzel)
{
    QMap<qint64, qint64> eltern;
    for (const QString &eintrag : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool zahl = false;
        const qint64 pid = eintrag.toLongLong(&zahl);
        if (!zahl)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The name in parentheses may hold blanks: the fields after it count.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> felder = text.mid(text.lastIndexOf(')') + 2).split(' ');
        eltern.insert(pid, felder.value(1).toLongLong());
    }
    const qint64 selbst = wurzel;
    double summe = 0;
    for (auto it = eltern.cbegin(); it != eltern.cend(); ++it) {
        qint64 vorfahr = it.value();
        for (int tiefe = 0; tiefe < 16 && vorfahr > 1 && vorfahr != selbst; ++tiefe)
            vorfahr = eltern.value(vorfahr);
        if (vorfahr != selbst || it.key() == selbst)
            continue;
        // A renderer that ended meanwhile holds nothing.
        const double mb = prozessSpeicherMB(it.key(), "VmRSS");
        if (std::isfinite(mb))
            summe += mb;
    }
    return summe;
}

int wanderungZeilen(const PelmoraKordo &fenster)
{
    int summe = 0;
    for (const WidKordoArtikelAnfrage *r : fenster.getWarenkorbReiter())
        summe += r->getWarenkorb().getAnzahl();
    return summe;
}

// The window's thread idle for 100 ms at the level of the walk, as the
// user's window is between two clicks: what was put off until the waits had
// ended (the memory given back after a send or a closed tab) runs now.
void wanderungLeerlauf()
{
    QTimer wecker;
    wecker.start(5);
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void druckeSchritt(const char *name, double sekunden, const PelmoraKordo &fenster, double halt = -1)
{
    wanderungLeerlauf();
    druckeZahlen(QByteArray("schritt.") + name, {sekunden, speicherMB("VmRSS"), belegtMB(), nachfahrenMB(),
                                                 double(wanderungZeilen(fenster)), halt, speicherMB("RssAnon")});
}

// The basket tab of the walk holding the most lines, shown.
WidKordoArtikelAnfrage *grossterKorb(PelmoraKordo &fenster)
{
    WidKordoArtikelAnfrage *gross = nullptr;
    for (WidKordoArtikelAnfrage *r : fenster.getWarenkorbReiter()) {
        if (!gross || r->getWarenkorb().getAnzahl() > gross->getWarenkorb().getAnzahl())
            gross = r;
    }
    if (gross)
        fenster.getWarenkoerbe()->slotWantFocus(gross);
    return gross;
}

// A quantity typed into the middle row of the large basket and an article
// added to it by number (one it holds already, taken in as a line of its
// own), each from the key press to the drawn window, with the longest stop
// of the window's thread after it; false when one did not arrive.
bool wanderungAendern(PelmoraKordo &fenster, const QList<DemoArtikel> &artikel)
{
    WidKordoArtikelAnfrage *tab = grossterKorb(fenster);
    auto *tabelle = tab->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
    auto *nummer = tab->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    if (!tabelle || !nummer)
        return false;
    const int row = tab->getWarenkorb().getAnzahl() / 2;
    const int zahl = tab->getWarenkorb().getPosition(row)->getMenge() == Menge(1.0) ? 2 : 1;
    const Menge neu{double(zahl)};
    QApplication::setActiveWindow(&fenster);
    PersonTastatur person;
    if (!person.bereit(&fenster))
        return false;
    tabelle->setFocus();
    tabelle->setCurrentCell(row, WidKordoArtikelAnfrage::SpalteMenge);
    bisLeerlauf();
    if (!mengeBegonnen(person, tabelle, QLatin1Char(char('0' + zahl))))
        return false;
    person.warteTakt();
    const double menge = bisGezeichnet(
        &fenster, [&]() { person.tippe(QLatin1Char('\r')); },
        [&]() { return tab->getWarenkorb().getPosition(row)->getMenge() == neu; });
    druckeSchritt("quantity", menge / 1000.0, fenster, laengsterHalt(1500));

    if (auto *exakt = tab->findChild<QCheckBox *>(QStringLiteral("Check_exakt")))
        exakt->setChecked(true);
    QTimer dialogWache;
    QObject::connect(&dialogWache, &QTimer::timeout, []() {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    dialogWache.start(10);
    const int vorher = tab->getWarenkorb().getAnzahl();
    nummer->setFocus();
    nummer->clear();
    bisLeerlauf();
    for (const QChar zeichen : artikel.at(0).artikelnummer) {
        person.warteTakt();
        person.tippe(zeichen);
    }
    (void)XTastatur::warte(QStringLiteral("the article's number in the number field"),
                     [&]() { return nummer->text().size() == artikel.at(0).artikelnummer.size(); }, 10000);
    person.warteTakt();
    const double neue = bisGezeichnet(
        &fenster, [&]() { person.tippe(QLatin1Char('\r')); },
        [&]() { return tab->getWarenkorb().getAnzahl() == vorher + 1 && !QApplication::activeModalWidget(); });
    dialogWache.stop();
    druckeSchritt("added", neue / 1000.0, fenster, laengsterHalt(1500));
    return menge >= 0 && neue >= 0;
}

// One line of an article sent from a new basket tab through the order
// dialog, as a clerk sends a small order beside what stands open: printed
// as step name with the seconds from the click until the window answers
// again with the new order shown in "Wartezustand", and, as its stop, the
// milliseconds until the success box. False when the order was not sent or
// not shown.
bool wanderungEineZeile(PelmoraKordo &fenster, const DemoArtikel &artikel, QElapsedTimer &uhr,
                        double &sekundenMeldung, const char *name)
{
    WidKordoArtikelAnfrage *tab = fenster.addWarenkorbReiter(QString::fromLatin1(name));
    if (!tab)
        return false;
    fenster.getWarenkoerbe()->slotWantFocus(tab);
    tab->anfrageArtikelId(artikel.id, Menge(1.0), 0, 0);
    bisRuhig(uhr);
    if (tab->getWarenkorb().getAnzahl() != 1) {
        std::fprintf(stderr, "%s: the basket holds %d lines, not 1\n", name, tab->getWarenkorb().getAnzahl());
        return false;
    }
    QList<int> auftraege;
    QObject::connect(tab, &WidKordoArtikelAnfrage::neueAuftraegeErzeugt,
                     [&auftraege](const QList<int> &ids) { auftraege = ids; });
    double sekundenDialog = -1;
    QTimer wache;
    wacheBestellen(wache, fenster, uhr, sekundenDialog);
    sekundenMeldung = -1;
    uhr.start();
    QTest::mouseClick(tab->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    const double gezeigt = double(bisRuhig(uhr)) / 1e9;
    wache.stop();
    auto *wartezustand = fenster.findChild<WidKordoWartezustand *>();
    const PelmoraBelegWrapper beleg = wartezustand ? wartezustand->getAktuellerBeleg() : PelmoraBelegWrapper();
    if (sekundenDialog < 0 || sekundenMeldung < 0 || auftraege.isEmpty() || beleg.isNull()
        || beleg->getId() != auftraege.constFirst()) {
        std::fprintf(stderr, "%s: the order was not sent or is not shown (dialog %s, success %s, %d orders)\n", name,
                     sekundenDialog < 0 ? "missing" : "seen", sekundenMeldung < 0 ? "missing" : "seen",
                     int(auftraege.size()));
        return false;
    }
    druckeSchritt(name, gezeigt, fenster, sekundenMeldung * 1000.0);
    return true;
}

// One process of the walk (see above); 1 when a step failed.
int wanderungSchritt(const QString &abschnitt, int anzahl, int port)
{
    ReiterTest::initProgramm();
    QElapsedTimer uhr;
    double sekundenMeldung = -1;
    int boxen = 0;
    beantworteFensterBoxen(uhr, sekundenMeldung, boxen);
    const bool andererKunde = abschnitt == QLatin1String("andere");
    const QList<DemoArtikel> artikel = anmeldenMitArtikeln(port, andererKunde ? 4712 : 4711);
    if (artikel.isEmpty())
        return 1;
    KordoSettings *settings = KordoSettings::instance();
    if (abschnitt == QLatin1String("anfang")) {
        for (int korb = 0; korb < wanderungNeben().size(); ++korb) {
            QList<KordoSettings::Warenkorbeintrag> eintraege;
            for (int i = 0; i < wanderungNeben().at(korb); ++i)
                eintraege << KordoSettings::Warenkorbeintrag(artikel.at((i + korb + 1) % artikel.size()).id,
                                                               Menge(double(1 + i % 3)));
            if (!settings->setWarenkorb(QStringLiteral("Korb %1").arg(korb + 1), eintraege))
                return 1;
        }
        PelmoraClientSettings::getTzSettings()->sync();
        if (!legeImportDateiAn(anzahl))
            return 1;
    }

    uhr.start();
    PelmoraKordo fenster(fensterVorgaben());
    const double start = zeigeUndMeldeAn(fenster, uhr);
    if (!fenster.isAnfrageEmpfaenger())
        return 1;
    if (abschnitt == QLatin1String("anfang")) {
        druckeSchritt("login", start, fenster);
        fenster.addWarenkorbReiter(QStringLiteral("Import"));
        bisRuhig(uhr);
        double sekundenBericht = -1;
        ImportZaehlung zaehlung;
        const int vorher = wanderungZeilen(fenster);
        QTimer wache;
        wacheImport(wache, fenster, uhr, sekundenBericht, zaehlung, []() {});
        fenster.findChild<QAction *>(QStringLiteral("action_import_csv"))->trigger();
        const double sekunden = double(bisRuhig(uhr)) / 1e9;
        wache.stop();
        if (sekundenBericht < 0 || !zaehlung.jedeZeileEinmal(anzahl, wanderungZeilen(fenster) - vorher))
            return 1;
        druckeZahlen("uebernommen", {double(zaehlung.uebernommen)});
        druckeZahlen("abgelehnt", {double(zaehlung.abgelehnt)});
        druckeSchritt("import", sekunden, fenster, sekundenBericht * 1000.0);
        if (!wanderungAendern(fenster, artikel))
            return 1;
        uhr.start();
        if (!fenster.close())
            return 1;
        const double schluss = double(uhr.nsecsElapsed()) / 1e9;
        int gespeichert = 0;
        for (const QString &name : settings->getWarenkorbNamen())
            gespeichert += settings->getWarenkorb(name).size();
        druckeZahlen("gespeichert", {double(gespeichert)});
        druckeSchritt("end", schluss, fenster);
        return 0;
    }
    if (andererKunde) {
        // Another customer logs in on the same workstation (the first one's
        // baskets stay stored for him) and sends one line.
        druckeSchritt("login-other", start, fenster);
        if (!wanderungEineZeile(fenster, artikel.at(2), uhr, sekundenMeldung, "one-other"))
            return 1;
        fenster.getWarenkoerbe()->trenneAlle();
        return 0;
    }
    if (abschnitt == QLatin1String("wieder")) {
        druckeSchritt("restore", start, fenster, laengsterHalt(1500));
        std::printf("bereit\n");
        std::fflush(stdout);
        // Killed here, with its crash copy written.
        QEventLoop schleife;
        return schleife.exec();
    }
    druckeSchritt("restore-kill", start, fenster);
    WidKordoArtikelAnfrage *gross = grossterKorb(fenster);
    bisRuhig(uhr);
    double sekundenDialog = -1;
    QTimer wache;
    wacheBestellen(wache, fenster, uhr, sekundenDialog);
    const int gesendet = gross->getWarenkorb().getAnzahl();
    druckeZahlen("gesendet", {double(gesendet)});
    uhr.start();
    QTest::mouseClick(gross->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    const double senden = double(bisRuhig(uhr)) / 1e9;
    wache.stop();
    if (sekundenDialog < 0 || sekundenMeldung < 0 || gross->getWarenkorb().getAnzahl() != 0)
        return 1;
    // The window shows the new order in "Wartezustand".
    druckeZahlen("dialog", {sekundenDialog * 1000.0});
    druckeSchritt("sent", senden, fenster, sekundenMeldung * 1000.0);
    QPointer<WidKordoArtikelAnfrage> leer = gross;
    uhr.start();
    fenster.getWarenkoerbe()->slotCloseTab(gross);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double verworfen = double(bisRuhig(uhr)) / 1e9;
    if (leer)
        return 1;
    druckeSchritt("discarded", verworfen, fenster);
    auto *wartezustand = fenster.findChild<WidKordoWartezustand *>();
    if (!wartezustand)
        return 1;
    // Another document looked at, then back to a small basket.
    uhr.start();
    if (!waehleAnderenBeleg(wartezustand))
        return 1;
    fenster.getWarenkoerbe()->slotWantFocus(fenster.getWarenkorbReiter().constFirst());
    const double anderer = double(bisRuhig(uhr)) / 1e9;
    druckeSchritt("another", anderer, fenster);
    // One line for the same customer, with the large order in "Wartezustand".
    if (!wanderungEineZeile(fenster, artikel.at(1), uhr, sekundenMeldung, "one-line"))
        return 1;
    fenster.getWarenkoerbe()->trenneAlle();
    return 0;
}

// Runs the walk's processes in one throw-away home and prints each step
// beside its aims; false when a step failed. imZiel: every aim met.
bool wanderung(int anzahl, int port, const QProcessEnvironment &umgebung, bool belastet, bool &imZiel)
{
    QTemporaryDir home;
    if (!home.isValid())
        return false;
    QProcessEnvironment env = umgebung;
    for (const auto &ordner : BenchUmgebung::homeOrdner(home.path()))
        env.insert(QString::fromLatin1(ordner.first), ordner.second);
    // Per step: seconds, resident, held, web views, lines, stop, anonymous.
    QMap<QByteArray, QList<double>> schritte;
    QMap<QByteArray, double> zahlen;
    bool gut = true;
    for (const char *abschnitt : {"anfang", "wieder", "senden", "andere"}) {
        BenchUmgebung::Prozess prozess;
        prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        prozess.setProcessEnvironment(env);
        prozess.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--wanderung"), QLatin1String(abschnitt), QString::number(anzahl),
                       QString::number(port)});
        QByteArray ausgabe;
        bool fertig = false;
        QElapsedTimer frist;
        frist.start();
        while (frist.elapsed() < 900000) {
            if (prozess.waitForFinished(200)) {
                fertig = prozess.exitStatus() == QProcess::NormalExit && prozess.exitCode() == 0;
                break;
            }
            ausgabe += prozess.readAllStandardOutput();
            if (ausgabe.contains("bereit\n")) {
                // As a crash or the task manager ends it.
                prozess.kill();
                fertig = prozess.waitForFinished(30000);
                break;
            }
        }
        ausgabe += prozess.readAllStandardOutput();
        for (const QByteArray &zeile : ausgabe.trimmed().split('\n')) {
            if (zeile.trimmed() == "bereit")
                continue;
            BenchZahlen::Leser leser(zeile, QByteArray("the walk's part \"") + abschnitt + '"');
            if (leser.name().startsWith("schritt.")) {
                QList<double> werte;
                for (const char *was : {"seconds", "resident MB", "held MB", "web views MB", "lines", "stop ms",
                                        "anonymous MB"})
                    werte << leser.zahl(int(werte.size()), was);
                schritte.insert(leser.name().mid(8), werte);
            } else {
                zahlen.insert(leser.name(), leser.zahl(0, leser.name().constData()));
            }
            fertig = fertig && leser.ok();
        }
        if (!fertig) {
            std::printf("walk     %s  FAILED\n", abschnitt);
            gut = false;
            break;
        }
    }
    // The lines the import took, and refused (an unknown number, a highest
    // quantity per sale reached).
    const int gross = int(zahlen.value("uebernommen", -1));
    int klein = 0;
    for (const int n : wanderungNeben())
        klein += n;
    imZiel = gut;
    const auto zeige = [&](const char *name, const QString &was, double zielSekunden, double zielMB) {
        if (!schritte.contains(name)) {
            // A figure that is not there never meets its aim, nor passes
            // unseen.
            std::printf("walk     %-12s figure missing  FAILED\n", name);
            gut = false;
            imZiel = false;
            return;
        }
        const QList<double> w = schritte.value(name);
        const double sekunden = w.value(0);
        const double resident = w.value(1);
        const bool ms = zielSekunden < 1.0;
        QString zeit = ms ? QStringLiteral("%1 ms (aim <= %2)")
                                .arg(BenchZahlen::qtext(sekunden * 1000.0, 1, 6), BenchZahlen::qtext(zielSekunden * 1000.0, 0))
                          : QStringLiteral("%1 s (aim <= %2)")
                                .arg(BenchZahlen::qtext(sekunden, 2, 6), BenchZahlen::qtext(zielSekunden, 0));
        if (zielSekunden <= 0)
            zeit = QStringLiteral("%1 s").arg(BenchZahlen::qtext(sekunden, 2, 6));
        const QString speicher =
            zielMB > 0 ? QStringLiteral(" (aim <= %1)").arg(BenchZahlen::qtext(zielMB, 0)) : QString();
        std::printf("walk     %-12s %s  resident %s MB%s (anonymous %s)  held %s MB  web views %s MB  lines %6d  %s\n",
                    name, qPrintable(zeit), z(resident, 1, 6).constData(), qPrintable(speicher),
                    z(w.value(6), 1, 6).constData(), z(w.value(2), 1, 6).constData(), z(w.value(3), 1, 6).constData(),
                    int(w.value(4)), qPrintable(was));
        if ((zielSekunden > 0 && !BenchZahlen::imZiel(sekunden, zielSekunden))
            || (zielMB > 0 && !BenchZahlen::imZiel(resident, zielMB)))
            imZiel = false;
    };
    const auto halt = [&](const char *name) { return BenchZahlen::qtext(schritte.value(name).value(5), 1); };
    const auto haltSekunden = [&](const char *name) {
        return BenchZahlen::qtext(schritte.value(name).value(5) / 1000.0, 2);
    };
    std::printf("walk     the main window on the demo server, as by hand: %d baskets of %d lines in all, a CSV file "
                "of %d lines imported into a sixth\n",
                int(wanderungNeben().size()), klein, anzahl);
    zeige("login", QStringLiteral("start and log-in, the five stored baskets restored"), 0, ZielSpeicherMB);
    zeige("import",
          QStringLiteral("the import, click to a window that answers again (report after %1 s; %2 file lines "
                         "refused, %3 expected in the basket)")
              .arg(haltSekunden("import"))
              .arg(int(zahlen.value("abgelehnt", -1)))
              .arg(gross),
          ZielFenster, ZielSpeicherMB);
    zeige("quantity",
          QStringLiteral("a quantity typed, to the drawn window (longest stop after it %1 ms)").arg(halt("quantity")),
          ZielHandMs / 1000.0, ZielSpeicherMB);
    zeige("added",
          QStringLiteral("an article added by number, to the drawn window (longest stop after it %1 ms)")
              .arg(halt("added")),
          ZielHandMs / 1000.0, ZielSpeicherMB);
    zeige("end",
          QStringLiteral("the program closed, the baskets kept (%1 lines stored)").arg(int(zahlen.value("gespeichert"))),
          0, 0);
    zeige("restore",
          QStringLiteral("the next start restoring them (longest stop after it %1 ms)").arg(halt("restore")),
          ZielFenster, ZielSpeicherMB);
    zeige("restore-kill", QStringLiteral("the start after a kill, from the crash copy"), ZielFenster, ZielSpeicherMB);
    zeige("sent",
          QStringLiteral("the send of %1 lines, click to a window that answers again (order dialog after %2 s, "
                         "success after %3 s), the order shown")
              .arg(int(zahlen.value("gesendet")))
              .arg(BenchZahlen::qtext(zahlen.value("dialog") / 1000.0, 2), haltSekunden("sent")),
          ZielFenster, ZielSpeicherMB);
    // The order of the large basket is still shown here: the lower aim
    // holds once the user has gone on to another document.
    zeige("discarded", QStringLiteral("the emptied tab discarded, the order still shown"), 0, ZielSpeicherMB);
    zeige("another", QStringLiteral("another document chosen, back to a small basket; the five small baskets open"),
          0, ZielSpeicherDanachMB);
    // A small order beside the large one: the success box, and the window
    // answering again with the new order shown, within a second (two on a
    // loaded machine), for the large order's customer and for another.
    const double zielEineZeile = belastet ? ZielEineZeileBelastet : ZielEineZeile;
    zeige("one-line",
          QStringLiteral("one line sent by the same customer with the large order in \"Wartezustand\", click to the "
                         "window answering with the order shown (success after %1 s)")
              .arg(haltSekunden("one-line")),
          zielEineZeile, ZielSpeicherMB);
    if (schritte.contains("one-line") && !BenchZahlen::imZiel(schritte.value("one-line").value(5) / 1000.0, zielEineZeile))
        imZiel = false;
    zeige("one-other",
          QStringLiteral("one line sent by another customer on the same workstation, click to the window answering "
                         "with the order shown (success after %1 s)")
              .arg(haltSekunden("one-other")),
          zielEineZeile, ZielSpeicherMB);
    if (schritte.contains("one-other")
        && !BenchZahlen::imZiel(schritte.value("one-other").value(5) / 1000.0, zielEineZeile))
        imZiel = false;
    // Every line once: the import's and the hand's in the store, the
    // restores and the send.
    const int offen = klein + gross + 1;
    const auto zeilen = [&](const char *name) { return schritte.value(name).value(4, -1); };
    const bool vollstaendig = zeilen("import") == klein + gross && zahlen.value("gespeichert", -1) == offen
                              && zeilen("restore") == offen && zeilen("restore-kill") == offen
                              && zahlen.value("gesendet", -1) == gross + 1 && zeilen("another") == klein
                              && zeilen("one-line") == klein;
    if (gut && !vollstaendig)
        std::printf("walk     lines not as expected  FAILED\n");
    std::fflush(stdout);
    imZiel = imZiel && vollstaendig;
    return gut && vollstaendig;
}

// A process that does nothing but use one core until it is ended.
int beschaeftigt()
{
    volatile unsigned long long zaehler = 0;
    for (;;)
        zaehler = zaehler + 1;
}

// The load average of the last minute, as uptime prints it.
QString lastMittel()
{
    QFile datei(QStringLiteral("/proc/loadavg"));
    if (!datei.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(datei.readAll()).section(QLatin1Char(' '), 0, 0);
}

// The busy processes and the demo server ended.
// A demo server as a process of this program, its database in the folder
// ordner: its port, 0 when it did not start.
int starteServer(BenchUmgebung::Prozess &server, const QString &ordner)
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("TMPDIR"), ordner);
    server.setProcessEnvironment(umgebung);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--server")});
    if (!server.waitForReadyRead(60000)) {
        std::fprintf(stderr, "the demo server did not start\n");
        return 0;
    }
    BenchZahlen::Leser portZeile(server.readLine(), "the demo server");
    const int port = portZeile.ganz(0, "port");
    if (portZeile.ok() && portZeile.name() == "port" && port > 0)
        return port;
    server.kill();
    server.waitForFinished();
    return 0;
}

void beendeProzesse(std::vector<std::unique_ptr<BenchUmgebung::Prozess>> &last, BenchUmgebung::Prozess &server)
{
    for (const std::unique_ptr<BenchUmgebung::Prozess> &prozess : last) {
        prozess->kill();
        prozess->waitForFinished(10000);
    }
    server.terminate();
    if (!server.waitForFinished(10000))
        server.kill();
}

} // namespace

// What "--help" prints.
constexpr char Aufruf[] =
    "usage: bench_warenkorbimport [--loaded[=N]] [--hand-only | --window-only | --memory-only | --walk] [sizes ...]\n"
    "Times a large basket in the client against the demo ordering server (a process of its own, in a\n"
    "throw-away home): the CSV import, the restore, the send and the memory after each, at 1000, 5000 and\n"
    "20000 lines unless sizes are given. Run it from build/bench; the main window's roads and the hand road\n"
    "draw on the X server of DISPLAY (xvfb-run -a -s \"-screen 0 1366x768x24\"), else offscreen; the hand road\n"
    "and the walk type through its keyboard (XTest) at a person's pace and fail without one.\n"
    "  --loaded[=N]   N busy processes beside the roads (two fewer than the cores by default)\n"
    "  --hand-only    only the hand road: key press to drawn window in a basket of 25000 lines\n"
    "  --window-only  only the main window's roads: import, restore, restore after a kill, send\n"
    "  --memory-only  only the memory roads (the one as by hand needs xdotool and an X server)\n"
    "  --walk         only the walk: one user's whole road through the main window\n"
    "Every process it starts ends with it, also on Ctrl+C. Ends with 0 when every aim is met, 1 when a\n"
    "run failed or an argument is wrong, 2 when a figure misses its aim.\n";

int main(int argc, char **argv)
{
    if (BenchUmgebung::hilfe(argc, argv, Aufruf))
        return 0;
    // Before anything is set up: it is ended with a kill, which would leave
    // a temporary folder behind.
    if (argc > 1 && qstrcmp(argv[1], "--busy") == 0)
        return beschaeftigt();
    // The walk's processes share the home their runner made for them.
    const bool wanderungsSchritt = argc > 1 && qstrcmp(argv[1], "--wanderung") == 0;
    const bool gemeinsamesHeim = wanderungsSchritt
                                 || (argc > 1 && qstrncmp(argv[1], "--speicher-hand", 15) == 0);
    QTemporaryDir home;
    if (!gemeinsamesHeim && !BenchUmgebung::richteEin(home))
        return 1;
    // The main window's web pages, as scripts/run starts the client.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Drawn as the client draws them.
    KordoWebGrafik::richteEin(argc, argv);
    QApplication app(argc, argv);
    KordoWebGrafik::raeumeAuf();
    const QStringList argumente = app.arguments();
    if (argumente.value(1) == QLatin1String("--server"))
        return server();
    if (argumente.value(1) == QLatin1String("--import") || argumente.value(1) == QLatin1String("--restore"))
        return client(argumente.value(1), argumente.value(2).toInt(), argumente.value(3).toInt());
    if (argumente.value(1) == QLatin1String("--speicher"))
        return speicher(argumente.value(2).toInt(), argumente.value(3).toInt());
    if (argumente.value(1) == QLatin1String("--hand"))
        return hand(argumente.value(2).toInt(), argumente.value(3).toInt());
    if (argumente.value(1) == QLatin1String("--speicher-hand"))
        return speicherHandVorbereiten(argumente.value(2).toInt(), argumente.value(3).toInt());
    if (argumente.value(1) == QLatin1String("--speicher-hand-zaehlen"))
        return speicherHandZaehlen();
    if (wanderungsSchritt)
        return wanderungSchritt(argumente.value(2), argumente.value(3).toInt(), argumente.value(4).toInt());
    if (argumente.value(1) == QLatin1String("--fenster"))
        return fensterWeg(argumente.value(2), argumente.value(3).toInt(), argumente.value(4).toInt());

    int belastet = 0;
    bool nurHand = false;
    bool nurSpeicher = false;
    bool nurFenster = false;
    bool nurWanderung = false;
    QList<int> groessen;
    for (int i = 1; i < argumente.size(); ++i) {
        if (argumente.at(i) == QLatin1String("--hand-only"))
            nurHand = true;
        else if (argumente.at(i) == QLatin1String("--memory-only"))
            nurSpeicher = true;
        else if (argumente.at(i) == QLatin1String("--window-only"))
            nurFenster = true;
        else if (argumente.at(i) == QLatin1String("--walk"))
            nurWanderung = true;
        else if (argumente.at(i) == QLatin1String("--loaded"))
            belastet = qMax(1, QThread::idealThreadCount() - 2);
        else if (argumente.at(i).startsWith(QLatin1String("--loaded=")))
            belastet = qMax(1, argumente.at(i).section(QLatin1Char('='), 1).toInt());
        else {
            bool zahl = false;
            const int groesse = argumente.at(i).toInt(&zahl);
            if (!zahl || groesse < 1) {
                std::fprintf(stderr, "bench_warenkorbimport: \"%s\" is neither an option nor a number of lines\n\n%s",
                             qPrintable(argumente.at(i)), Aufruf);
                return 1;
            }
            groessen << groesse;
        }
    }
    if (groessen.isEmpty())
        groessen = {1000, 5000, 20000};

    BenchUmgebung::Prozess server;
    const int port = starteServer(server, qEnvironmentVariable("TMPDIR"));
    if (port <= 0)
        return 1;

    // Other work on the machine.
    std::vector<std::unique_ptr<BenchUmgebung::Prozess>> last;
    if (belastet > 0) {
        for (int i = 0; i < belastet; ++i) {
            last.push_back(std::make_unique<BenchUmgebung::Prozess>());
            last.back()->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--busy")});
        }
        std::printf("loaded: %d busy processes beside the roads\n", int(last.size()));
    }

    bool gut = true;
    bool imZiel = true;
    bool cpuImZiel = true;
    // The hand road first: on a machine loaded by the bench alone.
    bool handImZiel = true;
    // Drawn on the X server when there is one, as the user sees it.
    const bool xServer = !qEnvironmentVariableIsEmpty("DISPLAY");
    QProcessEnvironment fensterUmgebung = QProcessEnvironment::systemEnvironment();
    if (xServer)
        fensterUmgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString anzeige = xServer ? QStringLiteral("on X server %1").arg(qEnvironmentVariable("DISPLAY"))
                                    : QStringLiteral("offscreen");
    if (nurWanderung) {
        bool wanderungImZiel = false;
        const bool fertig = wanderung(*std::max_element(groessen.cbegin(), groessen.cend()), port,
                                      fensterUmgebung, !last.empty(), wanderungImZiel);
        std::printf("load average (1 min) at the end: %s\n", qPrintable(lastMittel()));
        beendeProzesse(last, server);
        if (!fertig)
            return 1;
        std::printf("aims (walk: import, restores and send <= %s s, each change <= %s ms, <= %s MB resident with "
                    "the baskets open, <= %s MB once only the small ones remain): %s\n",
                    z(ZielFenster, 0).constData(), z(ZielHandMs, 0).constData(), z(ZielSpeicherMB, 0).constData(),
                    z(ZielSpeicherDanachMB, 0).constData(), wanderungImZiel ? "met" : "missed");
        return wanderungImZiel ? 0 : 2;
    }
    if (!nurFenster && !nurSpeicher) {
        BenchUmgebung::Prozess prozess;
        prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        prozess.setProcessEnvironment(fensterUmgebung);
        prozess.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--hand"), QString::number(HandZeilen), QString::number(port)});
        const bool fertig = prozess.waitForFinished(900000) && prozess.exitCode() == 0;
        BenchZahlen::Leser leser(prozess.readAllStandardOutput().trimmed().split('\n').last(), "the hand road");
        static const char *const namen[] = {"quantity median", "quantity worst", "added median", "added worst",
                                            "deleted median", "deleted worst", "longest stop", "copy before a send",
                                            "lines", "questions", "copy after a change", "copy as a tab closes",
                                            "key median", "key worst"};
        QList<double> werte;
        for (const char *was : namen)
            werte << leser.zahl(int(werte.size()), was);
        const auto wert = [&werte](int i) { return z(werte.value(i), 1, 7); };
        const bool ok = fertig && leser.ok() && leser.name() == "hand";
        std::printf("hand     %6d lines (and %d baskets of %d) open, %s: key press to drawn table, median (worst of 5)\n",
                    HandZeilen, NebenKoerbe, NebenZeilen, qPrintable(anzeige));
        std::printf("hand     quantity typed %s ms (%s)  article added by number %s ms (%s)  line deleted by its key "
                    "%s ms (%s)%s\n",
                    wert(0).constData(), wert(1).constData(), wert(2).constData(), wert(3).constData(),
                    wert(4).constData(), wert(5).constData(), ok ? "" : "  FAILED");
        std::printf("hand     longest stop of the window's thread in the 1.5 s after each change (crash copy "
                    "written in them) %s ms; questions answered %d\n",
                    z(werte.value(6), 1).constData(), int(werte.value(9)));
        std::printf("hand     crash copy written at once: before a send %s ms, right after a change %s ms, "
                    "a basket tab closed %s ms\n",
                    z(werte.value(7), 1).constData(), z(werte.value(10), 1).constData(),
                    z(werte.value(11), 1).constData());
        std::printf("hand     each key of an added article's number drawn %s ms (%s); the add timed from Enter, "
                    "its dialogs answered as they show\n",
                    z(werte.value(12), 1).constData(), z(werte.value(13), 1).constData());
        std::fflush(stdout);
        gut = gut && ok;
        // Median and worst of every change, every stop and every copy at once.
        handImZiel = ok;
        for (int i = 0; i < werte.size(); ++i) {
            if (i != 8 && i != 9)
                handImZiel = handImZiel && BenchZahlen::imZiel(werte.at(i), ZielHandMs);
        }
    }
    // The main window's roads: the largest size beside five baskets of
    // NebenZeilen, the crash copy on.
    bool fensterImZiel = true;
    const int fensterZeilen = *std::max_element(groessen.cbegin(), groessen.cend());
    if (!nurHand && !nurSpeicher) {
        std::printf("window   main window logged in to the demo, %d baskets of %d open, crash copy on, %s; from the "
                    "click until the window answers again\n",
                    NebenKoerbe, NebenZeilen, qPrintable(anzeige));
        // The one-line sends compared: beside no large order, beside two.
        double einsAllein = -1;
        for (const char *weg : {"import", "restore", "kill", "send", "send1", "send1-beside"}) {
            BenchUmgebung::Prozess prozess;
            prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            prozess.setProcessEnvironment(fensterUmgebung);
            prozess.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--fenster"), QLatin1String(weg), QString::number(fensterZeilen),
                           QString::number(port)});
            const bool fertig = prozess.waitForFinished(900000) && prozess.exitCode() == 0;
            BenchZahlen::Leser leser(prozess.readAllStandardOutput().trimmed().split('\n').last(),
                                     QByteArray("the window's road \"") + weg + '"');
            const double sekunden = leser.zahl(0, "seconds");
            const int zeilen = leser.ganz(1, "rows");
            const int boxen = leser.ganz(2, "message boxes");
            const double cpu = leser.zahl(3, "CPU seconds");
            const double schritt = leser.zahl(4, "step seconds");
            const double erfolg = leser.zahl(5, "success seconds");
            const bool ok = fertig && leser.ok() && leser.name() == "fenster" && zeilen == fensterZeilen && boxen == 0;
            QString was;
            if (qstrcmp(weg, "import") == 0)
                was = QStringLiteral("CSV import of %1 lines into a new basket (report after %2 s)")
                          .arg(fensterZeilen)
                          .arg(BenchZahlen::qtext(schritt, 2));
            else if (qstrcmp(weg, "restore") == 0)
                was = QStringLiteral("start and log-in, stored baskets of %1 lines restored")
                          .arg(fensterZeilen + NebenKoerbe * NebenZeilen);
            else if (qstrcmp(weg, "kill") == 0)
                was = QStringLiteral("start after a kill, crash copy of %1 lines restored")
                          .arg(fensterZeilen + NebenKoerbe * NebenZeilen);
            else if (qstrcmp(weg, "send") == 0)
                was = QStringLiteral("send of %1 lines (order dialog after %2 s, success after %3 s)")
                          .arg(fensterZeilen)
                          .arg(BenchZahlen::qtext(schritt, 2), BenchZahlen::qtext(erfolg, 2));
            else if (qstrcmp(weg, "send1") == 0)
                was = QStringLiteral("send of 1 line, no large open order (order dialog after %1 s, success after "
                                     "%2 s)")
                          .arg(BenchZahlen::qtext(schritt, 2), BenchZahlen::qtext(erfolg, 2));
            else
                was = QStringLiteral("send of 1 line beside two open orders of %1 lines (order dialog after %2 s, "
                                     "success after %3 s; beside none %4 s)")
                          .arg(fensterZeilen)
                          .arg(BenchZahlen::qtext(schritt, 2), BenchZahlen::qtext(erfolg, 2),
                               BenchZahlen::qtext(einsAllein, 2));
            if (qstrcmp(weg, "send1") == 0)
                einsAllein = erfolg;
            std::printf("window   %-12s %s s (aim <= %s s)  client CPU %s s  %s%s\n", weg, z(sekunden, 2, 7).constData(),
                        z(ZielFenster, 0).constData(), z(cpu, 2, 6).constData(), qPrintable(was), ok ? "" : "  FAILED");
            std::fflush(stdout);
            gut = gut && ok;
            fensterImZiel = fensterImZiel && ok && BenchZahlen::imZiel(sekunden, ZielFenster);
        }
    }
    for (const QString &weg : {QStringLiteral("--import"), QStringLiteral("--restore")}) {
        if (nurHand || nurSpeicher || nurFenster)
            break;
        const bool import = weg == QLatin1String("--import");
        QMap<int, Ergebnis> ergebnisse;
        for (const int anzahl : qAsConst(groessen)) {
            const Ergebnis e = starteClient(weg, anzahl, port);
            ergebnisse.insert(anzahl, e);
            std::printf("%-8s %6d lines  %s s  (client CPU %s s)  rows %6d  resident (peak) %s MB%s%s\n",
                        import ? "import" : "restore", anzahl, z(e.sekunden, 2, 7).constData(),
                        z(e.cpu, 2, 6).constData(), e.zeilen, z(e.speicher, 1, 6).constData(),
                        import ? ("  (" + QByteArray::number(e.abgelehnt) + " refused)").constData()
                               : ("  one more line " + z(e.millisekundenJeZeile, 1) + " ms").constData(),
                        e.ok ? "" : "  FAILED");
            std::fflush(stdout);
            gut = gut && e.ok;
            if (anzahl == 20000) {
                imZiel = imZiel && BenchZahlen::imZiel(e.sekunden, import ? ZielImport : ZielLaden)
                         && BenchZahlen::imZiel(e.speicher, ZielSpeicherMB);
                cpuImZiel = cpuImZiel && BenchZahlen::imZiel(e.cpu, import ? ZielCpuImport : ZielCpuLaden);
            }
        }
        if (ergebnisse.contains(5000) && ergebnisse.contains(20000)) {
            const double wachstum = ergebnisse.value(20000).sekunden / ergebnisse.value(5000).sekunden;
            std::printf("%-8s growth 5,000 -> 20,000 lines: %sx (linear: 4.0x)\n", import ? "import" : "restore",
                        z(wachstum, 1).constData());
            imZiel = imZiel && BenchZahlen::imZiel(wachstum, ZielWachstum);
        }
    }
    // The largest basket sent, its tab discarded and another document chosen:
    // the client's memory at each stage, and the server's peak.
    bool speicherImZiel = true;
    const int groesste = *std::max_element(groessen.cbegin(), groessen.cend());
    if (!nurHand && !nurFenster) {
        BenchUmgebung::Prozess prozess;
        prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        prozess.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--speicher"), QString::number(groesste), QString::number(port)});
        bool fertig = prozess.waitForFinished(900000) && prozess.exitCode() == 0;
        double danach = std::numeric_limits<double>::quiet_NaN();
        for (const QByteArray &zeile : prozess.readAllStandardOutput().trimmed().split('\n')) {
            BenchZahlen::Leser leser(zeile, "the memory road");
            const double rss = leser.zahl(0, "resident MB");
            const double gehalten = leser.zahl(1, "held MB");
            std::printf("memory   %6d lines  %-9s resident %s MB  held %s MB\n", groesste, leser.name().constData(),
                        z(rss, 1, 6).constData(), z(gehalten, 1, 6).constData());
            if (leser.name() == "another")
                danach = rss;
            fertig = fertig && leser.ok();
        }
        const double serverSpitze = prozessSpeicherMB(server.processId(), "VmHWM");
        std::printf("memory   demo server peak resident %s MB%s\n", z(serverSpitze, 1).constData(),
                    fertig ? "" : "  FAILED");
        gut = gut && fertig;
        speicherImZiel = BenchZahlen::imZiel(danach, ZielSpeicherDanachMB)
                         && BenchZahlen::imZiel(serverSpitze, ZielServerMB);
    }
    bool handSpeicherImZiel = true;
    if (!nurHand && !nurFenster) {
        // On a server of its own: the documents "Wartezustand" lists are the
        // demo's and the order this road sends, so the other document it
        // chooses is a small one, not the large order the road above sent
        // (which, shown, rightly holds its lines).
        const QString ordner = qEnvironmentVariable("TMPDIR") + QStringLiteral("/von-hand");
        BenchUmgebung::Prozess eigener;
        const int eigenerPort = QDir().mkpath(ordner) ? starteServer(eigener, ordner) : 0;
        gut = eigenerPort > 0 && speicherWieVonHand(groesste, eigenerPort, fensterUmgebung, handSpeicherImZiel) && gut;
        eigener.terminate();
        if (!eigener.waitForFinished(10000))
            eigener.kill();
    }
    if (belastet > 0)
        std::printf("load average (1 min) at the end: %s\n", qPrintable(lastMittel()));
    beendeProzesse(last, server);
    if (!gut)
        return 1;
    if (!nurHand && !nurSpeicher)
        std::printf("aims (main window: import, restore, restore after a kill and send of %d lines beside %d "
                    "baskets each <= %s s): %s\n",
                    fensterZeilen, NebenKoerbe, z(ZielFenster, 0).constData(), fensterImZiel ? "met" : "missed");
    if (nurFenster)
        return fensterImZiel ? 0 : 2;
    if (!nurSpeicher)
        std::printf("aims (hand road: each change drawn <= %s ms (median and worst), the window's thread never "
                    "stopped > %s ms, the crash copy at once included): %s\n",
                    z(ZielHandMs, 0).constData(), z(ZielHandMs, 0).constData(), handImZiel ? "met" : "missed");
    if (nurHand)
        return handImZiel ? 0 : 2;
    std::printf("aims (hand memory: <= %s MB resident with the baskets open, <= %s MB once only the small ones "
                "remain): %s\n",
                z(ZielSpeicherMB, 0).constData(), z(ZielSpeicherDanachMB, 0).constData(),
                handSpeicherImZiel ? "met" : "missed");
    if (nurSpeicher)
        return handSpeicherImZiel ? 0 : 2;
    std::printf("aims (import <= %s s, restore <= %s s, resident <= %s MB at 20,000 lines; growth <= %sx): %s\n",
                z(ZielImport, 0).constData(), z(ZielLaden, 0).constData(), z(ZielSpeicherMB, 0).constData(),
                z(ZielWachstum, 0).constData(), imZiel ? "met" : "missed");
    std::printf("aims (client CPU at 20,000 lines: import <= %s s, restore <= %s s): %s\n",
                z(ZielCpuImport, 0).constData(), z(ZielCpuLaden, 0).constData(), cpuImZiel ? "met" : "missed");
    std::printf("aims (after sending, discarding and closing <= %s MB resident; demo server <= %s MB): %s\n",
                z(ZielSpeicherDanachMB, 0).constData(), z(ZielServerMB, 0).constData(),
                speicherImZiel ? "met" : "missed");
    return imZiel && cpuImZiel && speicherImZiel && handImZiel && handSpeicherImZiel && fensterImZiel ? 0 : 2;
}
