#include "tests/support/fensterpruefung.h"
#include "utils/tzhtml.h"
#include "utils/tzmeldung.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <functional>

// The library's message boxes on a laptop's screen (1366 x 768): a box that
// names many entries (every order of the day an interrupted send may have
// made) stays on the screen, its buttons can be clicked, and its whole text
// can still be read.
class TestInfoBoxBildschirm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passtAufDenBildschirm_data();
    void passtAufDenBildschirm();
    void jedeArtPasstAufDenBildschirm_data();
    void jedeArtPasstAufDenBildschirm();
};

namespace {

// "A-5101 vom 17.12.2026, Bestellnummer BN-1, …" as the question after an
// interrupted send names the orders it might have made.
QStringList auftraege(int anzahl)
{
    QStringList texte;
    for (int i = 1; i <= anzahl; ++i)
        texte << QStringLiteral("Auftrag A-%1 vom 17.12.2026, Bestellnummer BN-%2, Besteller Meier, 3 Positionen: "
                                "2 × OC 90 Ölfilter, 1 × 0 986 479 R58 Bremsscheibe")
                     .arg(5100 + i)
                     .arg(i);
    return texte;
}

struct Gesehen
{
    bool da = false;
    QString text;
    QStringList befunde;
    QRect knopf;
    QRect frei;
    bool gescrollt = false;
    bool endeLesbar = false;
};

constexpr int TitelLeiste = 30;

// Looks at the next modal box once the window system shows it, then clicks
// the button with that caption with the mouse where it is on the screen.
void pruefeUndKlicke(Gesehen *g, const QString &knopfText, const QString &bild)
{
    QTimer::singleShot(0, [g, knopfText, bild]() {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        g->da = true;
        if (!QTest::qWaitForWindowExposed(box.data()))
            g->befunde << QStringLiteral("the box was never shown");
        g->text = box->text();
        FensterPruefung::speichereBild(box, bild);
        g->befunde << FensterPruefung::zuGross(box) << FensterPruefung::ueberDenRand(box);
        g->frei = box->screen()->availableGeometry();
        // On a desktop the window manager adds a title bar above the box
        // (openbox some 25 px), which this bare X server leaves out.
        if (box->height() + TitelLeiste > g->frei.height())
            g->befunde << QStringLiteral("the box is %1 px high: with a title bar of %2 px more than the "
                                         "screen's %3 px")
                              .arg(box->height())
                              .arg(TitelLeiste)
                              .arg(g->frei.height());
        QAbstractButton *gesucht = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            if (Tz::ohneKuerzel(b->text()) == knopfText)
                gesucht = b;
        }
        if (!gesucht) {
            g->befunde << QStringLiteral("no button \"%1\"").arg(knopfText);
            box->done(0);
            return;
        }
        g->knopf = QRect(gesucht->mapToGlobal(QPoint(0, 0)), gesucht->size());
        // The end of the text: scrolled into view where the box scrolls.
        if (auto *feld = box->findChild<QScrollArea *>()) {
            g->gescrollt = true;
            feld->verticalScrollBar()->setValue(feld->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            const QPoint unten = label->mapToGlobal(QPoint(0, label->height() - 1));
            g->endeLesbar = g->frei.contains(unten) && label->visibleRegion().contains(QPoint(0, label->height() - 1));
        }
        if (g->frei.contains(g->knopf))
            QTest::mouseClick(gesucht, Qt::LeftButton);
        if (box)
            box->done(0);
    });
}

// The question at a customer's log-in whether baskets stored for another
// customer are taken over, with its account of the sends of those baskets
// whose outcome is unknown: a paragraph of prose for each, which wraps
// differently at every width the box might give it.
QString uebernahmeFrage(int sendungen)
{
    QStringList punkte;
    for (int i = 0; i < sendungen; ++i)
        punkte << QStringLiteral("Warenkorb \"Lager %1\", gesendet am 17.12.2026 um 10:%2 Uhr (3 × OC 90 Ölfilter, "
                                 "1 × 0 986 479 R58 Bremsscheibe). Gesendet für Kunde 4711 (Profil \"Demo\"). Im "
                                 "Wartezustand stehen mit den Positionen 3 × OC 90, 1 × 0 986 479 R58 nur Aufträge, "
                                 "die nicht aus diesem Senden stammen: A-%3 vom 17.12.2026 (von diesem Programm "
                                 "gesendet).")
                      .arg(i + 1)
                      .arg(10 + i)
                      .arg(5125 + i);
    return QStringLiteral("Für andere Kunden sind Warenkörbe gespeichert:")
           + Tz::listToHtml({QStringLiteral("Lager, %1 Positionen, Senden unterbrochen, Ergebnis unbekannt (Kunde "
                                            "4711, Profil \"Demo\")")
                                 .arg(2 * sendungen)},
                            Tz::HtmlListePunkte)
           + QStringLiteral("Positionen dieser Warenkörbe gingen an den Server, ohne dass bekannt wurde, ob dort ein "
                            "Auftrag angelegt wurde:")
           + Tz::listToHtml(punkte, Tz::HtmlListePunkte)
           + QStringLiteral("Werden sie übernommen, nehmen sie diese Frage mit: bevor sie erneut gesendet werden, "
                            "sieht Pelmora kordo beim Kunden des Sendens nach.<br><br>Sie bleiben für diese Kunden "
                            "gespeichert und werden bei deren Anmeldung angeboten. Sollen sie stattdessen für den "
                            "Kunden 4712 (Profil \"Demo Autohaus Tal\") geladen werden?");
}

} // namespace

void TestInfoBoxBildschirm::initTestCase()
{
    FensterPruefung::richteAnzeigeEin();
    InfoBox::install();
    const QRect schirm = QGuiApplication::primaryScreen()->geometry();
    QVERIFY2(schirm.size() == QSize(1366, 768),
             qPrintable(QStringLiteral("the screen is %1×%2 px").arg(schirm.width()).arg(schirm.height())));
}

void TestInfoBoxBildschirm::passtAufDenBildschirm_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<bool>("alsListe");
    QTest::addColumn<bool>("scrollt");

    // The question after an interrupted send that names the day's orders.
    QTest::newRow("fünfzig frühere Aufträge") << 50 << false << true;
    // The same list below the text, in the field of the entries a choice
    // deletes, under a long text of its own.
    QTest::newRow("fünfzig Einträge unter langem Text") << 50 << true << true;
    // A box of a few lines stays as it was.
    QTest::newRow("drei Aufträge") << 3 << false << false;
}

void TestInfoBoxBildschirm::passtAufDenBildschirm()
{
    QFETCH(int, anzahl);
    QFETCH(bool, alsListe);
    QFETCH(bool, scrollt);

    const QString frage = QStringLiteral("Ist der Auftrag A-5101 aus diesem Senden des Warenkorbs \"Lager\" "
                                         "entstanden? Bis Sie es entschieden haben, bleiben die Positionen, wo sie "
                                         "sind.");
    TzMeldung::Box box = TzMeldung::beschreibe(TzMeldung::BoxArt::Warnung, QString(), QStringLiteral("&Ja, dieser Auftrag"),
                                               QStringLiteral("&Nein"), QStringLiteral("&Später entscheiden"), 2, 2);
    if (alsListe) {
        box.text = auftraege(anzahl).join(QLatin1Char(' ')) + QLatin1Char(' ') + frage;
        box.liste = auftraege(anzahl);
    } else {
        box.text = QStringLiteral("Das Senden wurde unterbrochen: ob der Server den Auftrag angelegt hat, ist "
                                  "unbekannt.<br>Im Wartezustand stehen Aufträge mit diesen Positionen:")
                   + Tz::listToHtml(auftraege(anzahl), Tz::HtmlListePunkte) + frage;
        box.html = true;
    }

    Gesehen g;
    pruefeUndKlicke(&g, QStringLiteral("Nein"),
                    QStringLiteral("infobox_%1").arg(QString::fromUtf8(QTest::currentDataTag())));
    // The user's click on "Nein" is the answer: the button was reached.
    QCOMPARE(TzMeldung::zeige(box), 1);
    QVERIFY(g.da);
    QVERIFY2(g.befunde.isEmpty(), qPrintable(g.befunde.join(QLatin1Char('\n'))));
    QVERIFY2(g.frei.contains(g.knopf), qPrintable(QStringLiteral("\"Nein\" at %1,%2 %3×%4 px")
                                                      .arg(g.knopf.x()).arg(g.knopf.y())
                                                      .arg(g.knopf.width()).arg(g.knopf.height())));
    // The text is the box's whole text, and its end can be read.
    QCOMPARE(g.text, box.text);
    QCOMPARE(g.gescrollt, scrollt);
    QVERIFY(g.endeLesbar);
}

void TestInfoBoxBildschirm::jedeArtPasstAufDenBildschirm_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<int>("antwort");

    const auto art = [](TzMeldung::BoxArt a) { return static_cast<int>(a); };
    // The take-over question itself: two answers of the program's own.
    QTest::newRow("Frage mit eigenen Knöpfen")
        << art(TzMeldung::BoxArt::Information)
        << QStringList{QStringLiteral("&Gespeichert lassen"), QStringLiteral("Für Kunden 4712 &übernehmen")}
        << QStringLiteral("Für Kunden 4712 übernehmen") << 1;
    QTest::newRow("Warnung mit drei Knöpfen")
        << art(TzMeldung::BoxArt::Warnung)
        << QStringList{QStringLiteral("&Trotzdem senden"), QStringLiteral("&Wartezustand anzeigen"),
                       QStringLiteral("&Abbrechen")}
        << QStringLiteral("Abbrechen") << 2;
    // No text of its own: Qt's OK button, which answers with the escape
    // index; it too must stay on the screen.
    QTest::newRow("Information mit OK") << art(TzMeldung::BoxArt::Information) << QStringList() << QStringLiteral("OK")
                                        << -1;
    QTest::newRow("Fehler mit OK") << art(TzMeldung::BoxArt::Fehler) << QStringList() << QStringLiteral("OK") << -1;
}

// However long the text, from a few lines to well beyond the screen, and
// wherever the box switches to a scrolling field: the box of every kind stays
// on the screen, the button is clicked with the mouse and the end of the text
// can be read. The steps between the texts are a paragraph and a line, so
// the border cases are among them whatever the font.
void TestInfoBoxBildschirm::jedeArtPasstAufDenBildschirm()
{
    QFETCH(int, art);
    QFETCH(QStringList, buttons);
    QFETCH(QString, knopf);
    QFETCH(int, antwort);

    // The take-over question with 1 to 16 sends, a paragraph each; then a
    // list of orders a line each, 25 to 45 of them, finer than the height of
    // a button.
    QList<QPair<QString, QString>> faelle;
    for (int sendungen = 1; sendungen <= 16; ++sendungen)
        faelle.append({QStringLiteral("%1 Sendungen").arg(sendungen), uebernahmeFrage(sendungen)});
    for (int zeilen = 25; zeilen <= 45; ++zeilen) {
        QStringList liste;
        for (int i = 0; i < zeilen; ++i)
            liste << QStringLiteral("A-%1 vom 17.12.2026").arg(5125 + i);
        const QString text = QStringLiteral("Im Wartezustand stehen diese Aufträge:")
                             + Tz::listToHtml(liste, Tz::HtmlListePunkte);
        faelle.append({QStringLiteral("%1 Zeilen").arg(zeilen), text});
    }
    for (const auto &text : qAsConst(faelle)) {
        TzMeldung::Box box = TzMeldung::beschreibe(static_cast<TzMeldung::BoxArt>(art), TzMeldung::Reich(text.second),
                                                   buttons.value(0),
                                                   buttons.value(1), buttons.value(2), 0,
                                                   buttons.isEmpty() ? -1 : buttons.size() - 1);
        Gesehen g;
        pruefeUndKlicke(&g, knopf,
                        QStringLiteral("infobox_%1_%2").arg(QString::fromUtf8(QTest::currentDataTag()), text.first));
        const int ergebnis = TzMeldung::zeige(box);
        const QString fall = text.first + QStringLiteral(": ");
        QVERIFY2(g.da, qPrintable(fall + QStringLiteral("no box")));
        QVERIFY2(g.befunde.isEmpty(), qPrintable(fall + g.befunde.join(QLatin1Char('\n'))));
        QVERIFY2(g.frei.contains(g.knopf), qPrintable(fall + QStringLiteral("\"%1\" at %2,%3 %4×%5 px")
                                                                 .arg(knopf)
                                                                 .arg(g.knopf.x())
                                                                 .arg(g.knopf.y())
                                                                 .arg(g.knopf.width())
                                                                 .arg(g.knopf.height())));
        QVERIFY2(ergebnis == antwort, qPrintable(fall + QStringLiteral("answered %1").arg(ergebnis)));
        QCOMPARE(g.text, box.text);
        QVERIFY2(g.endeLesbar, qPrintable(fall + QStringLiteral("the end of the text cannot be read")));
    }
}

QTEST_MAIN(TestInfoBoxBildschirm)
#include "tst_infoboxbildschirm.moc"
