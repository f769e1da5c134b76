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

QTEST_MAIN(TestInfoBoxBildschirm)
#include "tst_infoboxbildschirm.moc"
