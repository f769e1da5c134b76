#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzwartedialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>

using WidgetEingabe::imNaechstenDialog;

Q_DECLARE_METATYPE(TzWarten::Ergebnis)

// A wait for a server as the user meets it: the window names whom the
// program waits for, since when and up to which limit; "Nicht mehr warten"
// and Escape end the wait as stopped, an answer ends it as done; meanwhile
// no click reaches another window; the status line follows the wait.
class TestTzWarteDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void zeitText_data();
    void zeitText();
    void fensterNenntGegenstelle();
    void beenden_data();
    void beenden();
    void antwortVorDemFenster();
    void andereFensterGesperrt();
    void tastaturZurueckNachDemWarten();
    void statusZeile();
    void arbeitsthreadOhneFenster();
    void arbeitsthreadEndetMitDemStopp();
    void zeitueberschreitung_data();
    void zeitueberschreitung();
    void ergebnisText_data();
    void ergebnisText();
    void benennungNenntWofuerGewartetWird();
    void gegenstelleWechseltImWarten();
    void anliegenImFenster_data();
    void anliegenImFenster();
    void fensterNebenDemBusyPopup();
    void statusNachAusfallBeiAntwortGeklaert();

private:
    static QString text(QWidget *dialog, const char *name)
    {
        return dialog->findChild<QLabel *>(QLatin1String(name))->text();
    }
};

void TestTzWarteDialog::initTestCase()
{
    InfoBox::install();
}

void TestTzWarteDialog::init()
{
    TzWarten::setAnzeigeVerzoegerung(0);
    TzClock::reset();
}

void TestTzWarteDialog::cleanupTestCase()
{
    TzClock::reset();
}

void TestTzWarteDialog::zeitText_data()
{
    QTest::addColumn<int>("grenze");
    QTest::addColumn<int>("vergangen");
    QTest::addColumn<QString>("text");
    QTest::newRow("just begun") << 120000 << 0 << "Seit 0 s, Zeitüberschreitung nach 120 s";
    QTest::newRow("12 s") << 120000 << 12400 << "Seit 12 s, Zeitüberschreitung nach 120 s";
    QTest::newRow("limit in part seconds") << 1500 << 999 << "Seit 0 s, Zeitüberschreitung nach 2 s";
    QTest::newRow("no limit") << 0 << 61000 << "Seit 61 s";
}

void TestTzWarteDialog::zeitText()
{
    QFETCH(int, grenze);
    QFETCH(int, vergangen);
    QFETCH(QString, text);
    TzClock::setMonotonMillisekunden(5000);
    TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), grenze);
    QString gesehen;
    bool fertig = false;
    QTimer::singleShot(0, this, [&]() {
        TzClock::setMonotonMillisekunden(5000 + vergangen);
        gesehen = warten.getZeitText();
        fertig = true;
    });
    QCOMPARE(warten.warte([&] { return fertig; }), TzWarten::Ergebnis::Fertig);
    QCOMPARE(gesehen, text);
}

void TestTzWarteDialog::fensterNenntGegenstelle()
{
    TzClock::setMonotonMillisekunden(1000);
    TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1:8228"), 120000);
    warten.setHinweis(QStringLiteral("Ob der Auftrag angelegt wurde, bleibt dann unbekannt."));
    QStringList gesehen;
    QPointer<QWidget> fenster;
    bool gezeigt = false;
    imNaechstenDialog<TzWarteDialog>(
        this,
        [&](TzWarteDialog *dialog) {
            fenster = dialog;
            gesehen << dialog->windowTitle() << text(dialog, "Lblv_text") << text(dialog, "Lblv_zeit")
                    << text(dialog, "Lblv_hinweis");
            QVERIFY(dialog->isModal());
            QCOMPARE(QApplication::activeModalWidget(), dialog);
            QCOMPARE(TzWarten::getAktiveAnzahl(), 1);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")),
                              Qt::LeftButton);
        },
        &gezeigt);
    QCOMPARE(warten.warte([] { return false; }), TzWarten::Ergebnis::Verlassen);
    QVERIFY(gezeigt);
    QCOMPARE(gesehen, (QStringList{ "Warten auf Antwort", "Warten auf Antwort von Pelmora-Server 10.0.0.1:8228...",
                                    "Seit 0 s, Zeitüberschreitung nach 120 s",
                                    "Ob der Auftrag angelegt wurde, bleibt dann unbekannt." }));
    QVERIFY(warten.isAbgebrochen());
    // The window went with the wait, after its own click was handled.
    QVERIFY(fenster.isNull());
    QCOMPARE(TzWarten::getAktiveAnzahl(), 0);
}

void TestTzWarteDialog::beenden_data()
{
    QTest::addColumn<QString>("wie");
    QTest::addColumn<TzWarten::Ergebnis>("ergebnis");
    QTest::newRow("Nicht mehr warten") << "knopf" << TzWarten::Ergebnis::Verlassen;
    QTest::newRow("Escape") << "escape" << TzWarten::Ergebnis::Verlassen;
    QTest::newRow("window closed") << "schliessen" << TzWarten::Ergebnis::Verlassen;
    QTest::newRow("answer while the window shows") << "antwort" << TzWarten::Ergebnis::Fertig;
}

void TestTzWarteDialog::beenden()
{
    QFETCH(QString, wie);
    QFETCH(TzWarten::Ergebnis, ergebnis);
    TzWarten warten(QStringLiteral("TecDoc-Server katalog.example"), 30000);
    bool antwort = false;
    bool gezeigt = false;
    imNaechstenDialog<TzWarteDialog>(
        this,
        [&](TzWarteDialog *dialog) {
            if (wie == QLatin1String("knopf"))
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")),
                                  Qt::LeftButton);
            else if (wie == QLatin1String("escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (wie == QLatin1String("schliessen"))
                dialog->close();
            else
                antwort = true;
        },
        &gezeigt);
    QCOMPARE(warten.warte([&] { return antwort; }), ergebnis);
    QVERIFY(gezeigt);
    QCOMPARE(warten.getErgebnis(), ergebnis);
    QCOMPARE(warten.isAbgebrochen(), ergebnis == TzWarten::Ergebnis::Verlassen);
    QVERIFY(!QApplication::activeModalWidget());
}

// An answer within the moment before the window shows ends the wait
// without any window.
void TestTzWarteDialog::antwortVorDemFenster()
{
    TzWarten::setAnzeigeVerzoegerung(60000);
    int fenster = 0;
    const TzWarten::Anzeige vorher = TzWarten::setAnzeige([&fenster](TzWarten &) -> QWidget * {
        ++fenster;
        return nullptr;
    });
    TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 120000);
    bool antwort = false;
    QTimer::singleShot(0, this, [&antwort]() { antwort = true; });
    QCOMPARE(warten.warte([&] { return antwort; }), TzWarten::Ergebnis::Fertig);
    TzWarten::setAnzeige(vorher);
    QCOMPARE(fenster, 0);
}

// While the window shows, a click on another window of the program does
// nothing: no second action starts under the waiting one.
void TestTzWarteDialog::andereFensterGesperrt()
{
    QWidget anderes;
    auto *knopf = new QPushButton(QStringLiteral("Senden"), &anderes);
    knopf->setGeometry(10, 10, 120, 30);
    anderes.resize(200, 60);
    anderes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anderes));
    int geklickt = 0;
    connect(knopf, &QPushButton::clicked, this, [&geklickt]() { ++geklickt; });
    // The click of the user, as the window system delivers it.
    const auto klickeAnderes = [&]() {
        QTest::mouseClick(anderes.windowHandle(), Qt::LeftButton, Qt::NoModifier, knopf->geometry().center());
    };
    klickeAnderes();
    QCOMPARE(geklickt, 1);

    TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 120000);
    imNaechstenDialog<TzWarteDialog>(this, [&](TzWarteDialog *dialog) {
        klickeAnderes();
        QTest::keyClick(anderes.windowHandle(), Qt::Key_Space);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")), Qt::LeftButton);
    });
    QCOMPARE(warten.warte([] { return false; }), TzWarten::Ergebnis::Verlassen);
    QCOMPARE(geklickt, 1);
    klickeAnderes();
    QCOMPARE(geklickt, 2);
}

// The window of the wait has the keyboard while it shows; when the wait is
// over, the window that had it before gets it back, with the focus where it
// was, also where no window manager hands it on (the window of the wait has
// no parent).
void TestTzWarteDialog::tastaturZurueckNachDemWarten()
{
    QWidget hauptfenster;
    auto *feld = new QLineEdit(&hauptfenster);
    hauptfenster.resize(200, 60);
    hauptfenster.show();
    hauptfenster.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hauptfenster));
    feld->setFocus(Qt::OtherFocusReason);
    QVERIFY(feld->hasFocus());

    TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 120000);
    bool antwort = false;
    QWidget *aktivImWarten = nullptr;
    imNaechstenDialog<TzWarteDialog>(this, [&](TzWarteDialog *dialog) {
        dialog->activateWindow();
        QTRY_VERIFY(dialog->isActiveWindow());
        aktivImWarten = QApplication::activeWindow();
        antwort = true;
    });
    QCOMPARE(warten.warte([&] { return antwort; }), TzWarten::Ergebnis::Fertig);
    QVERIFY(aktivImWarten != &hauptfenster);
    QTRY_COMPARE(QApplication::activeWindow(), &hauptfenster);
    QCOMPARE(QGuiApplication::focusWindow(), hauptfenster.windowHandle());
    QVERIFY(feld->hasFocus());
}

// The status line names the wait while it runs; afterwards it says what the
// caller reported, or again what it said before.
void TestTzWarteDialog::statusZeile()
{
    QStringList zeile;
    const TzWarten::StatusAnzeige vorher =
        TzWarten::setStatusAnzeige([&zeile](const QString &text) { zeile << text; });
    {
        TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 120000);
        bool antwort = false;
        QTimer::singleShot(0, this, [&antwort]() { antwort = true; });
        QCOMPARE(warten.warte([&] { return antwort; }), TzWarten::Ergebnis::Fertig);
    }
    TzWarten::zeigeStatus(QStringLiteral("Kommunikation mit Server beendet"));
    // Nothing for an empty outcome: that is the end of a wait.
    TzWarten::zeigeStatus(QString());
    TzWarten::setStatusAnzeige(vorher);
    QCOMPARE(zeile, (QStringList{ "Warten auf Antwort von Pelmora-Server 10.0.0.1...", QString(),
                                  "Kommunikation mit Server beendet" }));
}

// A worker thread waits without a window; its condition ends the wait.
void TestTzWarteDialog::arbeitsthreadOhneFenster()
{
    int fenster = 0;
    const TzWarten::Anzeige vorher = TzWarten::setAnzeige([&fenster](TzWarten &) -> QWidget * {
        ++fenster;
        return nullptr;
    });
    std::atomic<bool> antwort{ false };
    TzWarten::Ergebnis ergebnis = TzWarten::Ergebnis::Verlassen;
    QThread *thread = QThread::create([&]() {
        TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 120000);
        ergebnis = warten.warte([&antwort] { return antwort.load(); }, 5);
    });
    thread->start();
    antwort = true;
    QVERIFY(thread->wait(5000));
    delete thread;
    TzWarten::setAnzeige(vorher);
    QCOMPARE(ergebnis, TzWarten::Ergebnis::Fertig);
    QCOMPARE(fenster, 0);
    QCOMPARE(TzWarten::getAktiveAnzahl(), 0);
}

// A stop request to a worker's thread ends its wait as the user's button
// would, also when the condition does not ask for it (a file that never
// opens, a call that never returns).
void TestTzWarteDialog::arbeitsthreadEndetMitDemStopp()
{
    std::atomic<bool> wartet{ false };
    TzWarten::Ergebnis ergebnis = TzWarten::Ergebnis::Fertig;
    bool abgebrochen = false;
    QThread *thread = QThread::create([&]() {
        TzWarten warten(QStringLiteral("Warenkorbdatei /mnt/netz/korb.txt"), 0);
        wartet = true;
        ergebnis = warten.warte([] { return false; });
        abgebrochen = warten.isAbgebrochen();
    });
    thread->start();
    QTRY_VERIFY(wartet.load());
    thread->requestInterruption();
    QVERIFY(thread->wait(5000));
    delete thread;
    QCOMPARE(ergebnis, TzWarten::Ergebnis::Verlassen);
    QVERIFY(abgebrochen);
}

void TestTzWarteDialog::zeitueberschreitung_data()
{
    QTest::addColumn<bool>("arbeitsthread");
    QTest::addColumn<bool>("antwortMitDerGrenze"); // the answer comes in the same moment
    QTest::addColumn<TzWarten::Ergebnis>("ergebnis");
    QTest::newRow("window") << false << false << TzWarten::Ergebnis::Zeitueberschreitung;
    QTest::newRow("window, answer with the limit") << false << true << TzWarten::Ergebnis::Fertig;
    QTest::newRow("worker thread") << true << false << TzWarten::Ergebnis::Zeitueberschreitung;
}

// The wait ends at the limit its window names, by itself and on the one
// clock: the window goes, and the caller reads that the limit passed. An
// answer that came with the limit counts.
void TestTzWarteDialog::zeitueberschreitung()
{
    QFETCH(bool, arbeitsthread);
    QFETCH(bool, antwortMitDerGrenze);
    QFETCH(TzWarten::Ergebnis, ergebnis);
    TzClock::setMonotonMillisekunden(1000);
    std::atomic<bool> antwort{ false };
    TzWarten::Ergebnis gesehen = TzWarten::Ergebnis::Fertig;
    QString meldung;
    if (arbeitsthread) {
        std::atomic<bool> wartet{ false };
        QThread *thread = QThread::create([&]() {
            TzWarten warten(QStringLiteral("Katalogsystem „Nord“"), 30000);
            wartet = true;
            gesehen = warten.warte([&antwort] { return antwort.load(); }, 5);
            meldung = warten.getErgebnisText();
        });
        thread->start();
        QTRY_VERIFY(wartet.load());
        TzClock::setMonotonMillisekunden(1000 + 30000);
        QVERIFY(thread->wait(5000));
        delete thread;
    } else {
        TzWarten warten(QStringLiteral("Katalogsystem „Nord“"), 30000);
        QPointer<QWidget> fenster;
        QString zeit;
        // The window as it shows; then the time passes, and nobody clicks.
        TzWarten::Anzeige echt;
        echt = TzWarten::setAnzeige([&](TzWarten &w) -> QWidget * {
            fenster = echt(w);
            zeit = text(fenster, "Lblv_zeit");
            TzClock::setMonotonMillisekunden(1000 + 30000);
            antwort = antwortMitDerGrenze;
            return fenster;
        });
        gesehen = warten.warte([&antwort] { return antwort.load(); });
        TzWarten::setAnzeige(echt);
        QCOMPARE(zeit, QStringLiteral("Seit 0 s, Zeitüberschreitung nach 30 s"));
        QVERIFY(fenster.isNull());
        QCOMPARE(TzWarten::getAktiveAnzahl(), 0);
        QVERIFY(!warten.isAbgebrochen());
        meldung = warten.getErgebnisText();
    }
    QCOMPARE(gesehen, ergebnis);
    QCOMPARE(meldung, ergebnis == TzWarten::Ergebnis::Fertig
                       ? QString()
                       : QStringLiteral("Keine Antwort von Katalogsystem „Nord“ innerhalb von 30 s."));
}

void TestTzWarteDialog::ergebnisText_data()
{
    QTest::addColumn<TzWarten::Ergebnis>("ergebnis");
    QTest::addColumn<QString>("gegenstelle");
    QTest::addColumn<int>("grenze");
    QTest::addColumn<QString>("text");
    QTest::newRow("done") << TzWarten::Ergebnis::Fertig << "Pelmora-Server 10.0.0.1" << 120000 << "";
    QTest::newRow("left") << TzWarten::Ergebnis::Verlassen << "Pelmora-Server 10.0.0.1" << 120000
                          << "Nicht mehr auf die Antwort von Pelmora-Server 10.0.0.1 gewartet.";
    QTest::newRow("left, nobody named") << TzWarten::Ergebnis::Verlassen << "" << 0
                                        << "Nicht mehr auf die Antwort gewartet.";
    QTest::newRow("timed out") << TzWarten::Ergebnis::Zeitueberschreitung << "TecDoc-Server katalog.example"
                               << 300 << "Keine Antwort von TecDoc-Server katalog.example innerhalb von 0,3 s.";
    QTest::newRow("timed out, nobody named") << TzWarten::Ergebnis::Zeitueberschreitung << "" << 30000
                                             << "Keine Antwort innerhalb von 30 s.";
}

// What the user reads after a wait that did not end with its answer comes
// from one place for every caller.
void TestTzWarteDialog::ergebnisText()
{
    QFETCH(TzWarten::Ergebnis, ergebnis);
    QFETCH(QString, gegenstelle);
    QFETCH(int, grenze);
    QFETCH(QString, text);
    QCOMPARE(TzWarten::getErgebnisText(ergebnis, gegenstelle, grenze), text);
}

// While a Benennung lives, the waits begun on its thread name whom they
// serve before the peer, and the window shows it; nested, the innermost
// names; gone, the peer alone.
void TestTzWarteDialog::benennungNenntWofuerGewartetWird()
{
    {
        const TzWarten::Benennung aussen(QStringLiteral("Katalogsystem „Nord“"));
        QCOMPARE(TzWarten(QStringLiteral("nord.example"), 0).getGegenstelle(),
                 QStringLiteral("Katalogsystem „Nord“ (nord.example)"));
        {
            const TzWarten::Benennung innen(QStringLiteral("Katalogsystem „Süd“"));
            QCOMPARE(TzWarten(QStringLiteral("sued.example:8080"), 0).getText(),
                     QStringLiteral("Warten auf Antwort von Katalogsystem „Süd“ (sued.example:8080)"));
        }
        QCOMPARE(TzWarten(QString(), 0).getGegenstelle(), QStringLiteral("Katalogsystem „Nord“"));
        QString anderer;
        QThread *thread = QThread::create([&anderer]() { anderer = TzWarten(QStringLiteral("x.example"), 0).getGegenstelle(); });
        thread->start();
        QVERIFY(thread->wait(5000));
        delete thread;
        // Another thread's waits are its own.
        QCOMPARE(anderer, QStringLiteral("x.example"));
    }
    QCOMPARE(TzWarten(QStringLiteral("nord.example"), 0).getGegenstelle(), QStringLiteral("nord.example"));
}

// Several sources asked at once: as one answers, the wait names only those
// still silent, in its window and in the status line at once, with the
// naming of whom it serves kept.
void TestTzWarteDialog::gegenstelleWechseltImWarten()
{
    TzClock::setMonotonMillisekunden(1000);
    QStringList zeile;
    const TzWarten::StatusAnzeige vorher =
        TzWarten::setStatusAnzeige([&zeile](const QString &text) { zeile << text; });
    QStringList gesehen;
    bool gezeigt = false;
    {
        const TzWarten::Benennung benennung(QStringLiteral("Übernahme"));
        TzWarten warten(QStringLiteral("A, B"), 30000);
        int runde = 0;
        // The user looks at the window: once B answered and the window
        // names A alone, he stops waiting.
        QTimer nutzer;
        nutzer.setInterval(10);
        connect(&nutzer, &QTimer::timeout, [&]() {
            auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            const QString jetzt = text(dialog, "Lblv_text");
            if (gesehen.isEmpty() || gesehen.last() != jetzt)
                gesehen << jetzt;
            if (runde == 0) {
                gezeigt = true;
                runde = 1;
            } else if (jetzt == QStringLiteral("Warten auf Antwort von Übernahme (A)...")) {
                nutzer.stop();
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")),
                                  Qt::LeftButton);
            }
        });
        nutzer.start();
        // Never a hang: a user who would not wait for ever.
        QTimer::singleShot(10000, &nutzer, [&warten]() { warten.abbrechen(); });
        QCOMPARE(warten.warte(
                     [&]() {
                         if (runde == 1)
                             warten.setGegenstelle(QStringLiteral("A"));
                         return false;
                     },
                     10),
                 TzWarten::Ergebnis::Verlassen);
        QCOMPARE(warten.getGegenstelle(), QStringLiteral("Übernahme (A)"));
        QCOMPARE(warten.getErgebnisText(), QStringLiteral("Nicht mehr auf die Antwort von Übernahme (A) gewartet."));
    }
    TzWarten::setStatusAnzeige(vorher);
    QVERIFY(gezeigt);
    QCOMPARE(gesehen, (QStringList{ "Warten auf Antwort von Übernahme (A, B)...",
                                    "Warten auf Antwort von Übernahme (A)..." }));
    QCOMPARE(zeile, (QStringList{ "Warten auf Antwort von Übernahme (A, B)...", "Warten auf Antwort von Übernahme (A)...",
                                  QString() }));
    // The words of a wait's time, for a window that keeps its own.
    QCOMPARE(TzWarten::getZeitText(12500, 30000), QStringLiteral("Seit 12 s, Zeitüberschreitung nach 30 s"));
    QCOMPARE(TzWarten::getZeitText(-5, 0), QStringLiteral("Seit 0 s"));
}

// How the steps around a wait name it: each row sets up the steps, then one
// wait shows its window.
enum class Schritte {
    Keine,            // nothing names the wait
    Einer,            // one step names it
    Verschachtelt,    // a step inside another: the outer one names it
    Busy,             // the busy indicator's text of a step
    BusyImSchritt,    // a busy text inside a step that names it
    BusyNeuerText,    // the busy indicator says anew how far it has come
    Vorbei,           // a step that ended before the wait
    WartenImWarten    // a wait a timer starts while a named one waits
};
Q_DECLARE_METATYPE(Schritte)

void TestTzWarteDialog::anliegenImFenster_data()
{
    QTest::addColumn<Schritte>("schritte");
    QTest::addColumn<QString>("anliegen"); // empty: the line is hidden

    QTest::newRow("nothing named") << Schritte::Keine << "";
    QTest::newRow("one step") << Schritte::Einer << "Artikel „OC 90“ wird gesucht...";
    QTest::newRow("outermost names") << Schritte::Verschachtelt << "Rechnung R-1001 wird gedruckt...";
    QTest::newRow("busy indicator's text") << Schritte::Busy << "Code AGR wird gesucht...";
    QTest::newRow("busy text inside a step") << Schritte::BusyImSchritt << "Rechnung R-1001 wird gedruckt...";
    QTest::newRow("busy text changed") << Schritte::BusyNeuerText << "Warenkorb 2 von 3 wird geladen...";
    QTest::newRow("step over before") << Schritte::Vorbei << "";
    QTest::newRow("a timer's wait meanwhile") << Schritte::WartenImWarten << "";
}

// The window of a wait says first what it waits for, as the step the user
// took names it; a wait that is no step's part names nothing.
void TestTzWarteDialog::anliegenImFenster()
{
    QFETCH(Schritte, schritte);
    QFETCH(QString, anliegen);

    std::optional<TzWarten::Anliegen> aussen;
    std::optional<TzWarten::Anliegen> innen;
    int busy = 0;
    switch (schritte) {
    case Schritte::Keine:
    case Schritte::WartenImWarten:
        break;
    case Schritte::Einer:
        aussen.emplace(QStringLiteral("Artikel „OC 90“ wird gesucht"));
        break;
    case Schritte::Verschachtelt:
        aussen.emplace(QStringLiteral("Rechnung R-1001 wird gedruckt"));
        innen.emplace(QStringLiteral("Belege werden geladen"));
        break;
    case Schritte::Busy:
        Tz::setBusyStatus(true, QStringLiteral("Code AGR wird gesucht"));
        ++busy;
        break;
    case Schritte::BusyImSchritt:
        aussen.emplace(QStringLiteral("Rechnung R-1001 wird gedruckt"));
        Tz::setBusyStatus(true, QStringLiteral("Daten werden geladen"));
        ++busy;
        break;
    case Schritte::BusyNeuerText:
        Tz::setBusyStatus(true, QStringLiteral("Warenkorb 1 von 3 wird geladen"));
        Tz::setBusyStatus(true, QString());
        busy += 2;
        Tz::setBusyText(QStringLiteral("Warenkorb 2 von 3 wird geladen"));
        break;
    case Schritte::Vorbei:
        TzWarten::Anliegen(QStringLiteral("Artikel „OC 90“ wird gesucht"));
        break;
    }

    QStringList gesehen;
    QStringList sichtbar;
    bool fertig = false;
    int fenster = 0;
    std::unique_ptr<TzWarten> zweites;
    // The user reads the window of each wait and leaves it.
    QTimer nutzer;
    nutzer.setInterval(5);
    connect(&nutzer, &QTimer::timeout, [&]() {
        auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->property("gelesen").toBool())
            return;
        dialog->setProperty("gelesen", true);
        auto *zeile = dialog->findChild<QLabel *>(QStringLiteral("Lblv_anliegen"));
        gesehen << zeile->text();
        sichtbar << (zeile->isVisible() ? QStringLiteral("sichtbar") : QStringLiteral("verborgen"));
        ++fenster;
        if (schritte == Schritte::WartenImWarten && fenster == 1) {
            // A timer of the program asks a server of its own meanwhile.
            QTimer::singleShot(0, [&]() {
                zweites = std::make_unique<TzWarten>(QStringLiteral("Pelmora-Server 10.0.0.2"), 0);
                zweites->warte([] { return false; });
                fertig = true;
            });
            return;
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")), Qt::LeftButton);
    });
    nutzer.start();
    {
        std::optional<TzWarten::Anliegen> schritt;
        if (schritte == Schritte::WartenImWarten)
            schritt.emplace(QStringLiteral("Die Baugruppen werden geladen"));
        TzWarten warten(QStringLiteral("TecDoc-Server katalog.example"), 30000);
        warten.warte([&] { return fertig; });
    }
    nutzer.stop();
    while (busy-- > 0)
        Tz::setBusyStatus(false);

    if (schritte == Schritte::WartenImWarten) {
        QCOMPARE(gesehen, (QStringList{ "Die Baugruppen werden geladen...", QString() }));
        QCOMPARE(sichtbar, (QStringList{ "sichtbar", "verborgen" }));
        return;
    }
    QCOMPARE(gesehen, QStringList{ anliegen });
    QCOMPARE(sichtbar, QStringList{ anliegen.isEmpty() ? QStringLiteral("verborgen") : QStringLiteral("sichtbar") });
    // Over with the steps: a wait afterwards names nothing.
    aussen.reset();
    innen.reset();
    QVERIFY(TzWarten::getAktuellesAnliegen().isEmpty());
}

// The popup of the busy indicator names the step; the window of its wait
// comes beside it, both whole on the screen, not one over the other.
void TestTzWarteDialog::fensterNebenDemBusyPopup()
{
    Tz::setBusyStatus(true, QStringLiteral("Code AGR wird gesucht"));
    QWidget *popup = Tz::getBusyFenster();
    QVERIFY(popup);
    QRect ueber;
    QRect fenster;
    QRect bildschirm;
    imNaechstenDialog<TzWarteDialog>(this, [&](TzWarteDialog *dialog) {
        ueber = popup->frameGeometry();
        fenster = dialog->frameGeometry();
        WidgetEingabe::bildschirm(QStringLiteral("warten-neben-busy"));
        bildschirm = dialog->screen()->availableGeometry();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")), Qt::LeftButton);
    });
    TzWarten warten(QStringLiteral("TecDoc-Server katalog.example"), 30000);
    QCOMPARE(warten.warte([] { return false; }), TzWarten::Ergebnis::Verlassen);
    Tz::setBusyStatus(false);
    QVERIFY(!Tz::getBusyFenster());

    QVERIFY(ueber.isValid() && fenster.isValid());
    QVERIFY2(!ueber.intersects(fenster), qPrintable(QStringLiteral("popup %1,%2 %3x%4, window %5,%6 %7x%8")
                                                        .arg(ueber.x()).arg(ueber.y()).arg(ueber.width())
                                                        .arg(ueber.height()).arg(fenster.x()).arg(fenster.y())
                                                        .arg(fenster.width()).arg(fenster.height())));
    QVERIFY(bildschirm.contains(fenster));
}

// A wait that did not end with its answer leaves its outcome in the status
// line only until the same peer answers again; another peer's answer says
// nothing about it.
void TestTzWarteDialog::statusNachAusfallBeiAntwortGeklaert()
{
    QStringList zeile;
    const TzWarten::StatusAnzeige vorher =
        TzWarten::setStatusAnzeige([&zeile](const QString &text) { zeile << text; });
    const auto warte = [this](const QString &gegenstelle, bool antwort) {
        TzWarten warten(gegenstelle, 30000);
        bool da = false;
        QTimer::singleShot(0, this, [&]() {
            if (antwort)
                da = true;
            else
                warten.abbrechen();
        });
        warten.warte([&] { return da; });
        return warten.getErgebnisText();
    };
    const QString katalog = QStringLiteral("TecDoc-Server katalog.example");
    // Left; the caller reports it, as the catalogue does.
    TzWarten::zeigeStatus(warte(katalog, false));
    QCOMPARE(zeile.last(), QStringLiteral("Nicht mehr auf die Antwort von TecDoc-Server katalog.example gewartet."));
    // Another peer answers: the line goes back to the outcome.
    warte(QStringLiteral("TecDoc-Bildserver (bilder.example)"), true);
    QCOMPARE(zeile.last(), QString());
    const int bisher = zeile.size();
    // The catalogue answers again.
    warte(katalog, true);
    TzWarten::setStatusAnzeige(vorher);
    QCOMPARE(zeile.mid(bisher), (QStringList{ "Warten auf Antwort von TecDoc-Server katalog.example...", QString(),
                                              "Kommunikation mit TecDoc-Server katalog.example beendet" }));
}

QTEST_MAIN(TestTzWarteDialog)
#include "tst_tzwartedialog.moc"
