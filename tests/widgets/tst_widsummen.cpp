/*
 * Tests the bar of totals through a small subclass that offers a fixed set of kinds and colours.
 * Writing a text for an offered kind creates its field in the bar's layout, and setting its
 * availability then shows or hides it; when the last visible field goes, a placeholder takes its
 * place. Some slots check names, amounts and this life cycle, others the colours, margins and
 * sizes. The layout and contrast slots need a window that is really on screen, so they show it and
 * wait before they measure.
 */
#include "widgets/widsummen.h"

#include "tests/support/lesbarkeit.h"
#include "utils/steuersummen.h"
#include "utils/tznumbers.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A bar like the client's under its positions table: purchase and list
// prices net and gross, discount, deposit, taxes and weight; the net kinds
// light, the gross kinds dark, the weight without a colour of its own.
class TestLeiste : public WidSummen
{
public:
    // A negative distance stands for "use the value of the base class".
    explicit TestLeiste(int rahmenAbstand = -1) : m_rahmenAbstand(rahmenAbstand)
    {
        // The weight and the placeholder have no entry, so getFarbe() returns an invalid colour
        // for them, which means the field keeps the default palette.
        m_farben = {{EinkaufspreisNetto, QColor(255, 250, 205)}, {EinkaufspreisBrutto, QColor(25, 45, 120)},
                    {ListenpreisNetto, QColor(230, 240, 255)},   {ListenpreisBrutto, QColor(90, 20, 20)},
                    {Skontoabzug, QColor(255, 250, 205)},        {PfandNetto, QColor(255, 250, 205)},
                    {Steuern, QColor(25, 45, 120)}};
    }

    // Kinds outside this list, such as the margin, get no field even when a text is written for
    // them.
    QList<int> getAngeboteneSummen() const override
    {
        return {EinkaufspreisNetto, EinkaufspreisBrutto, ListenpreisNetto, ListenpreisBrutto,
                Skontoabzug,        PfandNetto,          Steuern,          Gewicht};
    }
    QColor getFarbe(int summe) const override { return m_farben.value(summe); }
    int getRahmenAbstand() const override
    {
        return m_rahmenAbstand < 0 ? WidSummen::getRahmenAbstand() : m_rahmenAbstand;
    }

    // Public so that a test can change a colour under an existing field. The change reaches the
    // field only with updateFarben().
    QMap<int, QColor> m_farben;
    int m_rahmenAbstand;
};

// Null when the kind has no field yet, so callers that use the label directly must have written a
// text first.
QLabel *label(const WidSummen &leiste, int summe)
{
    QFrame *feld = leiste.getSummenFeld(summe);
    return feld ? feld->findChild<QLabel *>() : nullptr;
}

// A missing field gives a text of its own, so a failed comparison shows that the field is absent
// and not merely empty.
QString text(const WidSummen &leiste, int summe)
{
    QLabel *l = label(leiste, summe);
    return l ? l->text() : QStringLiteral("<kein Feld>");
}

// Asks whether the field would be seen once the bar is, so it also gives a useful answer for a bar
// that is not on screen.
bool sichtbar(const WidSummen &leiste, int summe)
{
    QFrame *feld = leiste.getSummenFeld(summe);
    return feld && feld->isVisibleTo(&leiste);
}

// What the owner of a positions table does whenever its data change: one
// complete text per offered kind, then its availability.
void schreibeSummen(WidSummen &leiste, const SteuerSummen &s, const Preis &pfand)
{
    // The text comes first because it creates the field, and creating a field resets the stored
    // availability. The other way round, an availability of false would be lost.
    auto feld = [&leiste](int summe, const Preis &betrag) {
        leiste.setSummenText(summe, leiste.getSummenName(summe) + QStringLiteral(": ") + betrag.toString(true, Menge(1.0), 2));
        leiste.setSummeVerfuegbar(summe, true);
    };
    feld(WidSummen::EinkaufspreisNetto, s.getSumme());
    feld(WidSummen::EinkaufspreisBrutto, s.getSummeBrutto());
    feld(WidSummen::ListenpreisNetto, s.getListenpreis());
    feld(WidSummen::ListenpreisBrutto, s.getListenpreisBrutto());
    // The discount is the gross total without discount minus the one with it, for example 119.00 -
    // 115.43 = 3.57.
    feld(WidSummen::Skontoabzug, s.getSummeBrutto(false) - s.getSummeBrutto());
    feld(WidSummen::PfandNetto, pfand);
    // The gross total does not contain the tax on old parts, so it is added here: 115.43 - 97.00 +
    // 1.90 = 20.33. The weight is not written at all and so gets no field.
    feld(WidSummen::Steuern, s.getSummeBrutto() - s.getSumme() + s.getAltteilsteuer());
}

} // namespace

class TestWidSummen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void summenNamen_data();
    void summenNamen();
    void neueLeisteIstLeer();
    void texteNettoBruttoRabattAltteil();
    void nichtAngeboteneSummeWirdIgnoriert();
    void keineSummeAusgewaehlt();
    void verfuegbarkeitVorDemFeld();
    void farben_data();
    void farben();
    void updateFarbenNachAenderung();
    void rahmenAbstand();
    void lesbar_data();
    void lesbar();
    void nichtZusammengedrueckt();
    void schmaleLeisteKuerzt();
};

void TestWidSummen::initTestCase()
{
    // The default locale is deliberately not German: an amount formatted with it would read 97.00
    // instead of the expected 97,00 and fail.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestWidSummen::summenNamen_data()
{
    QTest::addColumn<int>("summe");
    QTest::addColumn<QString>("name");
    // The position in the list is the number of the kind, so a name inserted in the middle would
    // shift the ones after it. Number 0, no total, has an empty name.
    const QStringList namen = {QString(),
                               QStringLiteral("Anzahl"),
                               QStringLiteral("Gewicht"),
                               QStringLiteral("Pfand (netto)"),
                               QStringLiteral("Einkaufspreis (netto)"),
                               QStringLiteral("Einkaufspreis (brutto)"),
                               QStringLiteral("Verkaufspreis (netto)"),
                               QStringLiteral("Verkaufspreis (brutto)"),
                               QStringLiteral("Listenpreis (netto)"),
                               QStringLiteral("Listenpreis (brutto)"),
                               QStringLiteral("Rohertrag"),
                               QStringLiteral("Marge"),
                               QStringLiteral("Offener Betrag"),
                               QStringLiteral("Bezahlen"),
                               QStringLiteral("Steuern"),
                               QStringLiteral("Rohertrag (nur Artikel)"),
                               QStringLiteral("Marge (nur Artikel)"),
                               QStringLiteral("Addiertes Volumen"),
                               QStringLiteral("Skontoabzug")};
    for (int i = 0; i < namen.size(); ++i)
        QTest::addRow("%d", i) << i << namen.at(i);
    // The last name has index 18, so 19 is the first number past the end. Both this and a negative
    // number must give an empty name and not read outside the table.
    QTest::newRow("beyond the table") << 19 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void TestWidSummen::summenNamen()
{
    QFETCH(int, summe);
    QFETCH(QString, name);
    // Names are available for kinds the bar does not offer as well, such as number 11, the margin.
    TestLeiste leiste;
    QCOMPARE(leiste.getSummenName(summe), name);
}

void TestWidSummen::neueLeisteIstLeer()
{
    TestLeiste leiste;
    leiste.show();
    // An untouched bar is empty even when shown: the placeholder appears only after a field has
    // existed and was hidden.
    QCOMPARE(leiste.findChild<QLayout *>(QStringLiteral("Layout"))->count(), 0);
    QVERIFY(!leiste.isGewaehlt(WidSummen::KeineSumme));
    QCOMPARE(leiste.getSummenFeld(WidSummen::EinkaufspreisNetto), nullptr);
    QCOMPARE(leiste.minimumHeight(), 10);
    // Without an override, the standard selection is everything the bar offers.
    QCOMPARE(leiste.getStandardSummen(), leiste.getAngeboteneSummen());
}

void TestWidSummen::texteNettoBruttoRabattAltteil()
{
    // Ten parts at 10 € net, 19 % VAT, 3 % discount, and one exchange part
    // whose old-part value of 100 € carries a tenth of its VAT as tax.
    SteuerSummen summen;
    summen.setRabatt(Prozent(3.0));
    const Prozent hundert(100.0);
    summen.addPosition(3, SteuerSummen::Netto, Preis(10.0), Preis(100.0), Menge(10.0), MehrwertSteuer(19.0), 2,
                       Preis(10.0), hundert, hundert, 2);
    summen.addAltteil(Preis(100.0), MehrwertSteuer(19.0), Menge(1.0));

    TestLeiste leiste;
    leiste.show();
    schreibeSummen(leiste, summen, Preis(12.5));

    // Ten parts at 10.00 make 100.00, and less 3 % they make 97.00. With 19 % VAT that is 115.43.
    QCOMPARE(text(leiste, WidSummen::EinkaufspreisNetto), QStringLiteral("Einkaufspreis (netto): 97,00 €"));
    QCOMPARE(text(leiste, WidSummen::EinkaufspreisBrutto), QStringLiteral("Einkaufspreis (brutto): 115,43 €"));
    QCOMPARE(text(leiste, WidSummen::ListenpreisNetto), QStringLiteral("Listenpreis (netto): 100,00 €"));
    // The list price has no discount but includes the old-part tax: 100.00 * 1.19 = 119.00, plus
    // 19 % of a tenth of 100.00, which is 1.90, gives 120.90.
    QCOMPARE(text(leiste, WidSummen::ListenpreisBrutto), QStringLiteral("Listenpreis (brutto): 120,90 €"));
    QCOMPARE(text(leiste, WidSummen::Skontoabzug), QStringLiteral("Skontoabzug: 3,57 €"));
    QCOMPARE(text(leiste, WidSummen::PfandNetto), QStringLiteral("Pfand (netto): 12,50 €"));
    QCOMPARE(text(leiste, WidSummen::Steuern), QStringLiteral("Steuern: 20,33 €"));

    // The fields stand in the order the owner first wrote them, all shown,
    // and no placeholder was needed.
    QLayout *layout = leiste.findChild<QLayout *>(QStringLiteral("Layout"));
    const QList<int> reihenfolge = {WidSummen::EinkaufspreisNetto, WidSummen::EinkaufspreisBrutto,
                                    WidSummen::ListenpreisNetto,   WidSummen::ListenpreisBrutto,
                                    WidSummen::Skontoabzug,        WidSummen::PfandNetto,
                                    WidSummen::Steuern};
    // Seven fields, although the bar offers eight kinds, because nothing was written for the
    // weight.
    QCOMPARE(layout->count(), reihenfolge.size());
    for (int i = 0; i < reihenfolge.size(); ++i) {
        QCOMPARE(layout->itemAt(i)->widget(), leiste.getSummenFeld(reihenfolge.at(i)));
        QTRY_VERIFY(sichtbar(leiste, reihenfolge.at(i)));
    }
    QVERIFY(!leiste.isGewaehlt(WidSummen::KeineSumme));

    // A change of the data rewrites the same fields, it adds none.
    summen.setRabatt(Prozent(0.0));
    schreibeSummen(leiste, summen, Preis(0.0));
    QCOMPARE(text(leiste, WidSummen::EinkaufspreisNetto), QStringLiteral("Einkaufspreis (netto): 100,00 €"));
    // Without a discount both gross totals are equal. The field stays and shows 0,00 instead of
    // disappearing.
    QCOMPARE(text(leiste, WidSummen::Skontoabzug), QStringLiteral("Skontoabzug: 0,00 €"));
    QCOMPARE(layout->count(), reihenfolge.size());
}

void TestWidSummen::nichtAngeboteneSummeWirdIgnoriert()
{
    TestLeiste leiste;
    // The test bar does not offer the margin. Both calls are ignored, and they do not bring up the
    // placeholder either.
    leiste.setSummenText(WidSummen::Marge, QStringLiteral("Marge: 12 %"));
    leiste.setSummeVerfuegbar(WidSummen::Marge, true);
    QVERIFY(!leiste.isGewaehlt(WidSummen::Marge));
    QVERIFY(!leiste.isGewaehlt(WidSummen::KeineSumme));
    QCOMPARE(leiste.findChild<QLayout *>(QStringLiteral("Layout"))->count(), 0);
}

void TestWidSummen::keineSummeAusgewaehlt()
{
    TestLeiste leiste;
    leiste.show();
    leiste.setSummenText(WidSummen::Gewicht, QStringLiteral("Gewicht: 3,2 kg"));
    leiste.setSummeVerfuegbar(WidSummen::Gewicht, true);
    QTRY_VERIFY(sichtbar(leiste, WidSummen::Gewicht));

    // The weight is the only field, so hiding it leaves the bar without a visible total and the
    // placeholder is created.
    leiste.setSummeVerfuegbar(WidSummen::Gewicht, false);
    QVERIFY(!sichtbar(leiste, WidSummen::Gewicht));
    QVERIFY(leiste.isGewaehlt(WidSummen::KeineSumme));
    QCOMPARE(text(leiste, WidSummen::KeineSumme), QStringLiteral("Keine Summe ausgewählt"));
    QTRY_VERIFY(sichtbar(leiste, WidSummen::KeineSumme));

    // With a total visible again, the placeholder is hidden but not removed.
    leiste.setSummeVerfuegbar(WidSummen::Gewicht, true);
    QVERIFY(sichtbar(leiste, WidSummen::Gewicht));
    QVERIFY(!sichtbar(leiste, WidSummen::KeineSumme));

    // Hidden again: the placeholder made before comes back, no second one.
    leiste.setSummeVerfuegbar(WidSummen::Gewicht, false);
    QVERIFY(sichtbar(leiste, WidSummen::KeineSumme));
    // The layout holds the weight field and one placeholder. Hidden fields keep their place in it,
    // so a second placeholder would raise the count to 3.
    QCOMPARE(leiste.findChild<QLayout *>(QStringLiteral("Layout"))->count(), 2);
}

void TestWidSummen::verfuegbarkeitVorDemFeld()
{
    TestLeiste leiste;
    leiste.show();
    // Without a field nothing is shown or created yet.
    leiste.setSummeVerfuegbar(WidSummen::ListenpreisNetto, false);
    // A kind counts as selected only once it has a field; setting its availability beforehand is
    // not enough.
    QVERIFY(!leiste.isGewaehlt(WidSummen::ListenpreisNetto));
    QVERIFY(!leiste.isGewaehlt(WidSummen::KeineSumme));
    // Creating the field resets the stored availability: it is shown.
    leiste.setSummenText(WidSummen::ListenpreisNetto, QStringLiteral("Listenpreis (netto): 1,00 €"));
    QTRY_VERIFY(sichtbar(leiste, WidSummen::ListenpreisNetto));
    QVERIFY(!leiste.isGewaehlt(WidSummen::KeineSumme));
}

void TestWidSummen::farben_data()
{
    // The text colour is not given by the subclass but chosen by the bar from the background:
    // black on light colours, white on dark ones.
    QTest::addColumn<int>("summe");
    QTest::addColumn<QColor>("hintergrund");
    QTest::addColumn<QColor>("schrift");
    QTest::newRow("light net price: black text")
        << int(WidSummen::EinkaufspreisNetto) << QColor(255, 250, 205) << QColor(Qt::black);
    QTest::newRow("dark gross price: white text")
        << int(WidSummen::EinkaufspreisBrutto) << QColor(25, 45, 120) << QColor(Qt::white);
    QTest::newRow("dark red list price: white text")
        << int(WidSummen::ListenpreisBrutto) << QColor(90, 20, 20) << QColor(Qt::white);
    // Invalid colours mark the row whose field must keep the default palette.
    QTest::newRow("no colour: default palette") << int(WidSummen::Gewicht) << QColor() << QColor();
}

void TestWidSummen::farben()
{
    QFETCH(int, summe);
    QFETCH(QColor, hintergrund);
    QFETCH(QColor, schrift);
    TestLeiste leiste;
    leiste.setSummenText(summe, QStringLiteral("x"));
    QFrame *feld = leiste.getSummenFeld(summe);
    QLabel *l = label(leiste, summe);
    QVERIFY(feld && l);
    // The expected values come from a new QFrame and a new QLabel, not from fixed colours, so the
    // check holds under whatever style and palette the test runs.
    if (!hintergrund.isValid()) {
        QVERIFY(!feld->autoFillBackground());
        QCOMPARE(feld->palette().color(feld->backgroundRole()), QFrame().palette().color(feld->backgroundRole()));
        QCOMPARE(l->palette().color(QPalette::WindowText), QLabel().palette().color(QPalette::WindowText));
        return;
    }
    // A child widget does not paint its palette background by itself, so without this flag the
    // colour would be set but not seen.
    QVERIFY(feld->autoFillBackground());
    QCOMPARE(feld->palette().color(feld->backgroundRole()), hintergrund);
    QCOMPARE(l->palette().color(QPalette::WindowText), schrift);
    // Both text roles are set, so the label has the same colour whichever of the two is used to
    // draw it.
    QCOMPARE(l->palette().color(QPalette::Text), schrift);
    QCOMPARE(l->alignment(), Qt::AlignCenter);
    QVERIFY(!l->wordWrap());
    QCOMPARE(feld->frameShape(), QFrame::Panel);
    QCOMPARE(feld->frameShadow(), QFrame::Sunken);
}

void TestWidSummen::updateFarbenNachAenderung()
{
    TestLeiste leiste;
    leiste.setSummenText(WidSummen::EinkaufspreisNetto, QStringLiteral("x"));
    QFrame *feld = leiste.getSummenFeld(WidSummen::EinkaufspreisNetto);
    leiste.m_farben[WidSummen::EinkaufspreisNetto] = QColor(10, 10, 10);
    // The field took its colour when it was created, so changing the map alone alters nothing.
    QCOMPARE(feld->palette().color(feld->backgroundRole()), QColor(255, 250, 205));
    leiste.updateFarben();
    QCOMPARE(feld->palette().color(feld->backgroundRole()), QColor(10, 10, 10));
    // The text colour is chosen again together with the background: it was black on the light
    // yellow and must turn white on 10, 10, 10.
    QCOMPARE(label(leiste, WidSummen::EinkaufspreisNetto)->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Kinds without a field stay without one.
    leiste.updateFarben();
    // Refreshing the colours goes over existing fields only. The gross price has a colour in the
    // map, but that must not create a field for it.
    QVERIFY(!leiste.isGewaehlt(WidSummen::EinkaufspreisBrutto));
}

void TestWidSummen::rahmenAbstand()
{
    // With -1 the subclass falls back to the base class and its 4 pixels; 8 is passed through. The
    // value applies to all four sides.
    for (int abstand : {-1, 8}) {
        TestLeiste leiste(abstand);
        leiste.setSummenText(WidSummen::Gewicht, QStringLiteral("Gewicht: 1 kg"));
        const QMargins m = leiste.getSummenFeld(WidSummen::Gewicht)->layout()->contentsMargins();
        const int erwartet = abstand < 0 ? 4 : 8;
        QCOMPARE(m, QMargins(erwartet, erwartet, erwartet, erwartet));
    }
}

void TestWidSummen::lesbar_data()
{
    QTest::addColumn<int>("summe");
    QTest::addColumn<bool>("aktiv");
    // One example for each way a field gets its colours: light, dark, none at all, and the
    // placeholder.
    const QList<QPair<const char *, int>> arten = {{"light net price", WidSummen::EinkaufspreisNetto},
                                                   {"dark gross price", WidSummen::EinkaufspreisBrutto},
                                                   {"dark red list price", WidSummen::ListenpreisBrutto},
                                                   {"weight without colour", WidSummen::Gewicht},
                                                   {"placeholder", WidSummen::KeineSumme}};
    for (const auto &art : arten) {
        QTest::addRow("%s, enabled", art.first) << art.second << true;
        // Disabled widgets use a palette group of their own, so colours that are set only for the
        // active state could become unreadable here.
        QTest::addRow("%s, disabled", art.first) << art.second << false;
    }
}

// Every total can be read in every state: the text the field paints has a
// contrast of at least 4.5:1 with its background (WCAG), in its palette and
// in the pixels on the screen.
void TestWidSummen::lesbar()
{
    QFETCH(int, summe);
    QFETCH(bool, aktiv);
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *leiste = new TestLeiste;
    layout->addWidget(leiste);
    // The placeholder is not written directly. It is reached by creating one field and hiding it.
    if (summe == WidSummen::KeineSumme) {
        leiste->setSummenText(WidSummen::Gewicht, QStringLiteral("Gewicht: 1 kg"));
        leiste->setSummeVerfuegbar(WidSummen::Gewicht, false);
    } else {
        leiste->setSummenText(summe, QStringLiteral("Summe (brutto): 1.234,56 €"));
    }
    // The state is set on the window and passes down to the label, as it does when a whole form is
    // disabled.
    fenster.setEnabled(aktiv);
    fenster.resize(600, 60);
    fenster.show();
    // The pixels are compared too, so the window must have been exposed before the label is
    // examined.
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QFrame *feld = leiste->getSummenFeld(summe);
    QLabel *l = label(*leiste, summe);
    QVERIFY(feld && l && l->isVisible());
    QCOMPARE(l->isEnabled(), aktiv);

    // An empty string means readable; otherwise it holds the reason, which becomes the failure
    // message.
    const QString fehler = Lesbarkeit::fehler(l, feld);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
}

// Under a table that takes every pixel it can, the bar keeps the height of
// its texts: squeezed, its fields became coloured strips without text.
void TestWidSummen::nichtZusammengedrueckt()
{
    // A window that keeps its size, as the main window does.
    QWidget fenster;
    // An explicit minimum keeps the layout from imposing its own minimum on the window, which
    // could then not be made as small as this test needs.
    fenster.setMinimumSize(1, 1);
    auto *layout = new QVBoxLayout(&fenster);
    auto *tabelle = new QWidget;
    tabelle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Of the 120 pixels of height set below, the table claims at least 100, so hardly anything is
    // left for the bar once margins and spacing are taken off.
    tabelle->setMinimumHeight(100);
    layout->addWidget(tabelle, 1);
    auto *leiste = new TestLeiste;
    // This policy lets the layout shrink the bar below its preferred height, so only the bar's own
    // minimum height can protect the texts.
    leiste->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(leiste);
    leiste->setSummenText(WidSummen::EinkaufspreisNetto, QStringLiteral("Summe: 234,09 €"));
    leiste->setSummenText(WidSummen::ListenpreisNetto, QStringLiteral("Listenpreis: 319,30 €"));
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    fenster.resize(500, 120);
    // The window system may apply a new size later, so the heights are measured only when it has
    // arrived.
    QTRY_COMPARE(fenster.size(), QSize(500, 120));
    for (int summe : {int(WidSummen::EinkaufspreisNetto), int(WidSummen::ListenpreisNetto)}) {
        QLabel *l = label(*leiste, summe);
        // A label lower than one line of its font would cut the text off. The actual height is
        // reported when the check fails.
        QTRY_VERIFY2(l->height() >= l->fontMetrics().height(), qPrintable(QString::number(l->height())));
    }
    // Without fields the bar keeps its small height.
    TestLeiste leer;
    QCOMPARE(leer.minimumHeight(), 10);
}

// A bar narrower than its texts shortens them with "…" and keeps them whole
// in the tooltip, instead of asking the window for more room.
void TestWidSummen::schmaleLeisteKuerzt()
{
    const QString lang = QStringLiteral("Summe (brutto inkl. -5 %): 12.345,67 € (13.580,24 CHF)");
    TestLeiste leiste;
    leiste.setSummenText(WidSummen::EinkaufspreisBrutto, lang);
    leiste.setSummenText(WidSummen::ListenpreisBrutto, QStringLiteral("Listenpreis (brutto): 1,00 €"));
    QLabel *l = label(leiste, WidSummen::EinkaufspreisBrutto);
    // 260 pixels have to hold two fields, which is too little for the long text.
    leiste.resize(260, 40);
    leiste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&leiste));
    // The bar must not ask for the full width of even one text, or the window around it could not
    // become narrower.
    QVERIFY(leiste.minimumSizeHint().width() < l->fontMetrics().horizontalAdvance(lang));
    QTRY_COMPARE(leiste.width(), 260);
    // The tooltip is set once the layout has given the label its narrow width, hence the repeated
    // check.
    QTRY_COMPARE(l->toolTip(), lang);
    QVERIFY(l->width() < l->fontMetrics().horizontalAdvance(lang));
    // With room enough the text is whole and needs no tooltip.
    leiste.resize(l->fontMetrics().horizontalAdvance(lang) * 3, 40);
    QTRY_VERIFY(l->toolTip().isEmpty());
}

// Supplies main() with the QApplication that widgets need and runs the slots of the class.
QTEST_MAIN(TestWidSummen)

#include "tst_widsummen.moc"
