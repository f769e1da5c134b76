/*
 * Checks the colour helpers in namespace Tz: the numbered palette, the shared colours, the mixing,
 * brightness and contrast arithmetic, the choice of a readable text colour, and the remembering of
 * a widget's text colour. Most cases are tables, where a slot with the suffix _data fills rows and
 * the slot of the same name runs once for each row. The palette belongs to the process, so a role
 * changed by one test stays changed for those that run after it. The widget tests depend on the
 * order set, save, change, restore, forget.
 */
#include "utils/tzfarben.h"
#include "utils/tzwidgetutils.h"

#include <QLabel>
#include <QLinearGradient>
#include <QtTest>

class TestTzFarben : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs the slots by name: paletteRoles_data supplies the rows for paletteRoles and is
    // not run as a test itself. Renaming one of a pair without the other leaves QFETCH without
    // data.
    void paletteRoles_data();
    void paletteRoles();
    void setFarbeReplacesRoleForTheRun();
    void sharedColours();
    void arithmetic();
    void luminance();
    void readableTextColor_data();
    void readableTextColor();
    void kontrast_data();
    void kontrast();
    void lesbareFarbe_data();
    void lesbareFarbe();
    void textColorForBackground_data();
    void textColorForBackground();
    void gradientCountsByItsEnds();
    void whiteAndBlackTests();
    void savedTextColours();
    void savedTextColourGoesWithTheWidget();
};

// Roles 5 and 44 are left out of this table because setFarbeReplacesRoleForTheRun overwrites them
// for the rest of the process. The last two rows expect an invalid colour for a number outside the
// assigned roles, so asking for 51 or -1 has to be harmless.
void TestTzFarben::paletteRoles_data()
{
    QTest::addColumn<int>("rolle");
    QTest::addColumn<QColor>("farbe");

    QTest::newRow("0") << 0 << QColor(254, 172, 124);
    QTest::newRow("2") << 2 << QColor(177, 221, 255);
    QTest::newRow("8 shared green") << 8 << QColor(62, 230, 70);
    QTest::newRow("9 dark red") << 9 << QColor(128, 0, 0);
    QTest::newRow("10 light gray") << 10 << QColor(192, 192, 192);
    QTest::newRow("27 net prices") << 27 << QColor(249, 191, 59);
    QTest::newRow("28 gross prices") << 28 << QColor(59, 205, 249);
    QTest::newRow("29 white") << 29 << QColor(255, 255, 255);
    QTest::newRow("31 light red") << 31 << QColor(255, 64, 64);
    QTest::newRow("34 blue") << 34 << QColor(85, 170, 255);
    QTest::newRow("35 red") << 35 << QColor(219, 31, 31);
    QTest::newRow("36 white") << 36 << QColor(255, 255, 255);
    QTest::newRow("39 white") << 39 << QColor(255, 255, 255);
    QTest::newRow("40 yellow") << 40 << QColor(255, 234, 0);
    QTest::newRow("49 accent") << 49 << QColor(187, 221, 238);
    QTest::newRow("50 dark blue") << 50 << QColor(65, 118, 221);
    QTest::newRow("51 none") << 51 << QColor();
    QTest::newRow("-1 none") << -1 << QColor();
}

void TestTzFarben::paletteRoles()
{
    QFETCH(int, rolle);
    QFETCH(QColor, farbe);
    QCOMPARE(Tz::getFarbe(rolle), farbe);
    // Validity is compared on its own so that an unassigned role cannot pass as black, whose
    // channels are also all zero.
    QCOMPARE(Tz::getFarbe(rolle).isValid(), farbe.isValid());
    if (farbe.isValid())
        QCOMPARE(Tz::getFarbe(rolle).alpha(), 255);
}

// Nothing puts roles 5 and 44 back afterwards. QtTest runs the slots in the order they are
// declared, so a later test must not expect the original colours of these two.
void TestTzFarben::setFarbeReplacesRoleForTheRun()
{
    // The reference has to be taken before setFarbe runs, because the check below is about what an
    // already held reference shows after the change.
    const QColor &gehalten = Tz::getFarbe(5);
    QCOMPARE(gehalten, QColor(0, 103, 125));
    Tz::setFarbe(5, Qt::red);
    QCOMPARE(Tz::getFarbe(5), QColor(Qt::red));
    QCOMPARE(Tz::getFarbe(5), QColor(Qt::red));
    // A reference taken earlier follows the new colour instead of dangling.
    QCOMPARE(gehalten, QColor(Qt::red));
    // A role set before it was ever asked for keeps the set colour.
    Tz::setFarbe(44, QColor(1, 2, 3));
    QCOMPARE(Tz::getFarbe(44), QColor(1, 2, 3));
}

// Several of these colours repeat a palette role from paletteRoles_data, such as green with role
// 8, red with role 35 and yellow with role 40. A change to one of those values has to be made in
// both tables.
void TestTzFarben::sharedColours()
{
    QCOMPARE(Tz::getFarbeSchwarz(), QColor(0, 0, 0));
    QCOMPARE(Tz::getFarbeWeiss(), QColor(255, 255, 255));
    QCOMPARE(Tz::getFarbeGrau(), QColor(160, 160, 164));
    QCOMPARE(Tz::getFarbeHellgrau(), QColor(192, 192, 192));
    QCOMPARE(Tz::getFarbeDunkelrot(), QColor(128, 0, 0));
    QCOMPARE(Tz::getFarbeTransparent(), QColor(0, 0, 0, 0));
    QCOMPARE(Tz::getFarbeRot(), QColor(219, 31, 31));
    QCOMPARE(Tz::getFarbeGelb(), QColor(255, 234, 0));
    QCOMPARE(Tz::getFarbeGruen(), QColor(62, 230, 70));
    QCOMPARE(Tz::getFarbeHellrot(), QColor(255, 64, 64));
    // Compares addresses, not colours: two calls must hand out the same object, so that a caller
    // may keep the reference.
    QCOMPARE(&Tz::getFarbeRot(), &Tz::getFarbeRot());
}

// The expected values fix integer halving that rounds down. Lightening takes the mean with white,
// so 200 gives (200 + 255) / 2 = 227 and 0 gives 127. Mixing 20 with 41 gives 30, and 31 with 0
// gives 15. The alpha of the input is dropped: 10 or 0 goes in and 255 comes out.
void TestTzFarben::arithmetic()
{
    QCOMPARE(Tz::lightenFarbe(QColor(200, 100, 0)), QColor(227, 177, 127));
    QCOMPARE(Tz::lightenFarbe(QColor(0, 0, 0)), QColor(127, 127, 127));
    QCOMPARE(Tz::lightenFarbe(QColor(255, 255, 255, 10)), QColor(255, 255, 255, 255));
    QCOMPARE(Tz::mixFarben(Qt::black, Qt::white), QColor(127, 127, 127));
    QCOMPARE(Tz::mixFarben(QColor(10, 20, 31, 0), QColor(20, 41, 0, 0)), QColor(15, 30, 15, 255));
    QCOMPARE(Tz::getHelligkeitsDifferenz(Qt::black, Qt::white), 255);
    QCOMPARE(Tz::getHelligkeitsDifferenz(QColor(128, 128, 128), Qt::black), 128);
}

// Luminance runs from 0 to 1 and is not linear in the channel value: grey 128 is about half of 255
// but yields only about 0.216. Pure red yields just the weight of the red channel, 0.2126. The
// computed fractions are therefore compared with a tolerance, while white and black have to hit
// the ends of the range.
void TestTzFarben::luminance()
{
    QCOMPARE(Tz::getLuminanz(Qt::white), 1.0);
    QCOMPARE(Tz::getLuminanz(Qt::black), 0.0);
    QVERIFY(qAbs(Tz::getLuminanz(QColor(255, 0, 0)) - 0.2126) < 1e-9);
    QVERIFY(qAbs(Tz::getLuminanz(QColor(128, 128, 128)) - 0.2158605) < 1e-6);
}

// The wanted colour survives where it can be read and is otherwise replaced outright by black or
// white. Yellow is given up on white but kept on black, and the dark grey 60 on black turns into
// white.
void TestTzFarben::readableTextColor_data()
{
    QTest::addColumn<QColor>("hintergrund");
    QTest::addColumn<QColor>("wunsch");
    QTest::addColumn<QColor>("ergebnis");

    QTest::newRow("yellow on white") << QColor(Qt::white) << QColor(255, 234, 0) << QColor(Qt::black);
    QTest::newRow("black on white") << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("dark red on white") << QColor(Qt::white) << QColor(128, 0, 0) << QColor(128, 0, 0);
    QTest::newRow("gray on black") << QColor(Qt::black) << QColor(60, 60, 60) << QColor(Qt::white);
    QTest::newRow("yellow on black") << QColor(Qt::black) << QColor(255, 234, 0) << QColor(255, 234, 0);
}

void TestTzFarben::readableTextColor()
{
    QFETCH(QColor, hintergrund);
    QFETCH(QColor, wunsch);
    QFETCH(QColor, ergebnis);
    QCOMPARE(Tz::getReadableTextColor(hintergrund, wunsch), ergebnis);
}

// The ratio is (lighter + 0.05) / (darker + 0.05), which gives 1.05 / 0.05 = 21 for black and
// white and 1 for equal colours. The swapped row makes sure the function sorts the two luminances
// itself.
void TestTzFarben::kontrast_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("verhaeltnis");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(200, 30, 30) << QColor(200, 30, 30) << 1.0;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    // 0.2158605 luminance: (1.05) / (0.2658605)
    QTest::newRow("mid grey on white") << QColor(128, 128, 128) << QColor(Qt::white) << 3.9494;
}

void TestTzFarben::kontrast()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, verhaeltnis);
    // The tolerance of 1e-3 allows for the expected 3.9494 being rounded to four decimals.
    QVERIFY2(qAbs(Tz::getKontrast(a, b) - verhaeltnis) < 1e-3, qPrintable(QString::number(Tz::getKontrast(a, b))));
}

// The flag tells whether the wish already reaches 4.5:1 and must come back untouched. White on
// grey 128 has only 3.95:1, so it has to change although white is the usual partner of a dark
// background.
void TestTzFarben::lesbareFarbe_data()
{
    QTest::addColumn<QColor>("hintergrund");
    QTest::addColumn<QColor>("wunsch");
    QTest::addColumn<bool>("unveraendert");
    QTest::newRow("black on yellow stays") << QColor(249, 191, 59) << QColor(Qt::black) << true;
    QTest::newRow("disabled grey on yellow") << QColor(249, 191, 59) << QColor(190, 190, 190) << false;
    QTest::newRow("disabled grey on blue") << QColor(59, 205, 249) << QColor(190, 190, 190) << false;
    QTest::newRow("disabled grey on window grey") << QColor(239, 239, 239) << QColor(190, 190, 190) << false;
    QTest::newRow("white on mid grey") << QColor(128, 128, 128) << QColor(Qt::white) << false;
    QTest::newRow("dark grey on navy") << QColor(25, 45, 120) << QColor(60, 60, 60) << false;
    QTest::newRow("white on navy stays") << QColor(25, 45, 120) << QColor(Qt::white) << true;
}

// The text colour reaches 4.5:1 and stays as near to the wanted one as it
// can: a disabled grey becomes a darker grey, not black.
void TestTzFarben::lesbareFarbe()
{
    QFETCH(QColor, hintergrund);
    QFETCH(QColor, wunsch);
    QFETCH(bool, unveraendert);
    const QColor farbe = Tz::getLesbareFarbe(hintergrund, wunsch);
    QVERIFY2(Tz::getKontrast(hintergrund, farbe) >= 4.5, qPrintable(farbe.name()));
    QCOMPARE(farbe == wunsch, unveraendert);
    // Rebuilds the colour one step of 5 percent nearer to the wish and requires it to fail, which
    // shows that the result went no further than needed. From a wish of 190 towards black, a
    // result of 76 is 100 * -114 / -190 = 60 percent of the way, so the grey at 55 percent, 190 -
    // 104 = 86, must stay below 4.5:1.
    if (!unveraendert) {
        // One step less would not have been enough.
        const bool dunkler = Tz::getLuminanz(farbe) < Tz::getLuminanz(wunsch);
        const QColor ziel = dunkler ? QColor(Qt::black) : QColor(Qt::white);
        // Measures progress on the red channel alone, which is enough because each wish that has
        // to change is a grey or white. If red has no distance to cover it returns 0, which avoids
        // a division by zero and skips the check below.
        const auto anteil = [&](const QColor &c) {
            const int weg = ziel.red() - wunsch.red();
            return weg == 0 ? 0 : 100 * (c.red() - wunsch.red()) / weg;
        };
        if (anteil(farbe) > 5) {
            const int prozent = anteil(farbe) - 5;
            const auto kanal = [&](int von, int nach) { return von + (nach - von) * prozent / 100; };
            const QColor weniger(kanal(wunsch.red(), ziel.red()), kanal(wunsch.green(), ziel.green()),
                                 kanal(wunsch.blue(), ziel.blue()));
            QVERIFY2(Tz::getKontrast(hintergrund, weniger) < 4.5, qPrintable(weniger.name()));
        }
    }
    // Invalid colours are left as they are.
    QCOMPARE(Tz::getLesbareFarbe(QColor(), wunsch), wunsch);
}

// The rule goes by brightness, not by contrast ratio: grey 128 gets white text here, while
// lesbareFarbe rejects white on the same grey.
void TestTzFarben::textColorForBackground_data()
{
    QTest::addColumn<QColor>("hintergrund");
    QTest::addColumn<QColor>("text");

    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("mid gray") << QColor(128, 128, 128) << QColor(Qt::white);
    // Brightness 148: 148 < 107 + 40 fails, so black.
    QTest::newRow("lighter gray") << QColor(148, 148, 148) << QColor(Qt::black);
    // The last grey with white text: its distance to white is 255 - 147 = 108, and 147 < 108 + 40
    // holds. Together with the row above this pins the border to a single step.
    QTest::newRow("brightness 147") << QColor(147, 147, 147) << QColor(Qt::white);
    QTest::newRow("net price colour") << QColor(249, 191, 59) << QColor(Qt::black);
}

void TestTzFarben::textColorForBackground()
{
    QFETCH(QColor, hintergrund);
    QFETCH(QColor, text);
    QCOMPARE(Tz::getTextColorForBackground(hintergrund), text);
    // needsWhiteText takes a brush and must agree with the colour function for the same
    // background, so each row checks both.
    QCOMPARE(Tz::needsWhiteText(QBrush(hintergrund)), text == QColor(Qt::white));
}

// The mean of white and black is 127, on the white side of the border between 147 and 148. The
// mean of 255 and 230 is 242, well on the black side.
void TestTzFarben::gradientCountsByItsEnds()
{
    QLinearGradient verlauf(0, 0, 0, 100);
    verlauf.setColorAt(0, Qt::white);
    verlauf.setColorAt(1, Qt::black);
    QCOMPARE(Tz::getTextColorForBrush(QBrush(verlauf)), QColor(Qt::white));

    QLinearGradient hell(0, 0, 0, 100);
    hell.setColorAt(0, Qt::white);
    hell.setColorAt(1, QColor(230, 230, 230));
    QCOMPARE(Tz::getTextColorForBrush(QBrush(hell)), QColor(Qt::black));
}

void TestTzFarben::whiteAndBlackTests()
{
    QVERIFY(Tz::isFarbeWeiss(QColor(255, 255, 255)));
    QVERIFY(!Tz::isFarbeWeiss(QColor(255, 255, 255, 254)));
    QVERIFY(Tz::isFarbeSchwarz(QColor(0, 0, 0)));
    QVERIFY(!Tz::isFarbeSchwarz(QColor(0, 0, 1)));
    // An invalid colour reports zero for red, green and blue, so comparing channels alone would
    // take it for black.
    QVERIFY(!Tz::isFarbeSchwarz(QColor()));
}

// Setting and saving are separate steps: setTextColor neither creates nor overwrites the
// remembered colour, and only saveTextColor does.
void TestTzFarben::savedTextColours()
{
    QLabel label;
    Tz::setTextColor(&label, QColor(10, 20, 30));
    QVERIFY(!Tz::getSavedTextColor(&label).isValid());

    Tz::saveTextColor(&label);
    QCOMPARE(Tz::getSavedTextColor(&label), QColor(10, 20, 30));

    Tz::setTextColor(&label, Qt::red, 128);
    QCOMPARE(Tz::getSavedTextColor(&label), QColor(10, 20, 30));
    QCOMPARE(label.palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0, 128));

    Tz::restoreTextColor(&label);
    QCOMPARE(label.palette().color(QPalette::Active, QPalette::Text), QColor(10, 20, 30));
    // Restoring has to cover the inactive group and the widget's own foreground role as well. A
    // QLabel draws with WindowText, so a colour put into Text alone would not show.
    QCOMPARE(label.palette().color(QPalette::Inactive, label.foregroundRole()), QColor(10, 20, 30));
    QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(10, 20, 30));

    Tz::forgetTextColor(&label);
    QVERIFY(!Tz::getSavedTextColor(&label).isValid());
    // Without a remembered colour restoring leaves the widget alone.
    Tz::setTextColor(&label, Qt::blue);
    Tz::restoreTextColor(&label);
    QCOMPARE(label.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::blue));
}

// A new widget may be given the address of a deleted one and must not inherit its colour. The last
// lookup passes an address whose object is gone, so the pointer may serve only as a key there and
// must not be dereferenced.
void TestTzFarben::savedTextColourGoesWithTheWidget()
{
    auto *label = new QLabel;
    const QWidget *adresse = label;
    Tz::setTextColor(label, Qt::green);
    Tz::saveTextColor(label);
    QVERIFY(Tz::getSavedTextColor(adresse).isValid());
    delete label;
    QVERIFY(!Tz::getSavedTextColor(adresse).isValid());
}

// QLabel needs a QApplication, which this macro creates when the Widgets module is linked. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTzFarben)
#include "tst_tzfarben.moc"
