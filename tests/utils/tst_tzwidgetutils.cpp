/*
 * Runs the Tz helpers for widgets, dates, window geometry and temporary files against live Qt
 * widgets and the real temporary folder, and compares the results with fixed expectations. Qt Test
 * calls the private slots in turn; a slot with a _data partner runs once per row which that
 * partner adds. The tests share state outside themselves: the folder named by tempDir(), the
 * clipboard, the stored settings, the default locale and the recorder that takes the place of the
 * desktop's viewer. A test that changes such state therefore puts it back or clears it before it
 * relies on it. Failing checks return from the slot at once, so what must be undone is tied to a
 * scope where that matters.
 */
#include "tests/support/schreibgrenzen.h"
#include "tests/support/testenv.h"
#include "tests/support/zeichenprotokoll.h"
#include "utils/tzfiles.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzwidgetutils.h"

#include <QClipboard>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDialog>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMainWindow>
#include <QScreen>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Stands in for the desktop's viewer and records what it was asked to open.
class UrlFaenger : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt calls this handler by its name, given as a string, so it has to stay a slot taking one
    // QUrl; a renamed slot would still compile but no longer be reached.
    void oeffnen(const QUrl &url) { urls.append(url); }
};

// Q_OBJECT gives this otherwise empty widget a class name of its own in the meta-object. Without
// it the meta-object would report QWidget, and windowName() could not tell a derived class from
// its base.
class WidProbe : public QWidget
{
    Q_OBJECT
};

} // namespace

class TestTzWidgetUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void textColour();
    void backgroundColour();
    void backgroundGradient();
    void dialogFlagsAndIconSize();
    void textWidth();
    void elideText_data();
    void elideText();
    void elideShortCutsFirst();
    void elideWhenNothingFits();
    void styleSheet_data();
    void styleSheet();
    void windowName();
    void changedPartsDrawnNow_data();
    void changedPartsDrawnNow();
    void startGeometrie_data();
    void startGeometrie();
    void fensterGeometrie_data();
    void fensterGeometrie();
    void removeTabDeletesPageLater();
    void functionKeyBesideMnemonic_data();
    void functionKeyBesideMnemonic();
    void functionKeyHeldDownClicksOnce();
    void comboDataInt_data();
    void comboDataInt();
    void ersteGroesse_data();
    void ersteGroesse();
    void ersteGroesseMittigUeberEltern();
    void fourDigitYears_data();
    void fourDigitYears();
    void typedDateUnderMaximum_data();
    void typedDateUnderMaximum();
    void wholeDateEachWayIn_data();
    void wholeDateEachWayIn();
    void calendarDayNamesFit_data();
    void calendarDayNamesFit();

    void clipboard();
    void writeTempFile();
    void writeTempFileKeepsToItsFolder_data();
    void writeTempFileKeepsToItsFolder();
    void tempFolderIsPrivate();
    void createTempDateiStartsNewFile();
    void writeTempFileLaesstAlteDatei_data();
    void writeTempFileLaesstAlteDatei();
    void openPdfUsesDigestName();

private:
    static QString tempDir();
    // A member and not a local, because Qt keeps just a pointer to the handler between
    // initTestCase() and cleanupTestCase().
    UrlFaenger m_faenger;
};

// Builds the path the temporary file tests expect. It names the folder independently of the
// helpers under test, so a change of the folder name there has to be made here as well.
QString TestTzWidgetUtils::tempDir()
{
    return QDir::temp().absoluteFilePath(QStringLiteral("Vellgrund"));
}

void TestTzWidgetUtils::initTestCase()
{
    // From here on opening a file: address ends in m_faenger. Without this,
    // openPdfUsesDigestName() would start a real viewer and have nothing to check.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_faenger, "oeffnen");
}

void TestTzWidgetUtils::cleanupTestCase()
{
    // Taken out while m_faenger still exists, so Qt holds no pointer to it when the test object
    // goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestTzWidgetUtils::textColour()
{
    QLabel label;
    const QPalette vorher = label.palette();
    // An invalid colour means no change: the whole palette must compare equal to the one before,
    // not just the text roles.
    Tz::setTextColor(&label, QColor());
    QCOMPARE(label.palette(), vorher);

    // The opacity is a separate argument and ends up in the alpha channel: red 200 with 128 is
    // expected as QColor(200, 0, 0, 128).
    Tz::setTextColor(&label, QColor(200, 0, 0), 128);
    const QPalette p = label.palette();
    QCOMPARE(p.color(QPalette::Active, label.foregroundRole()), QColor(200, 0, 0, 128));
    QCOMPARE(p.color(QPalette::Inactive, label.foregroundRole()), QColor(200, 0, 0, 128));
    QCOMPARE(p.color(QPalette::Active, QPalette::WindowText), QColor(200, 0, 0, 128));
    QCOMPARE(p.color(QPalette::Active, QPalette::Text), QColor(200, 0, 0, 128));
    // The disabled group keeps its old colour, so a disabled label still looks disabled after it
    // was coloured.
    QCOMPARE(p.color(QPalette::Disabled, QPalette::WindowText), vorher.color(QPalette::Disabled, QPalette::WindowText));
}

void TestTzWidgetUtils::backgroundColour()
{
    QWidget widget;
    const QPalette vorher = widget.palette();
    Tz::setBackgroundColor(&widget, QColor());
    QCOMPARE(widget.palette(), vorher);
    // Filling must stay off too; a widget that begins to fill itself would hide what its parent
    // draws behind it.
    QVERIFY(!widget.autoFillBackground());

    Tz::setBackgroundColor(&widget, QColor(10, 20, 30), 200);
    QVERIFY(widget.autoFillBackground());
    // Unlike the text colour, the background applies to the disabled group as well, and to the
    // three roles from which plain widgets, input fields and buttons take their background.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::Button})
            QCOMPARE(widget.palette().color(g, r), QColor(10, 20, 30, 200));
    }
}

void TestTzWidgetUtils::backgroundGradient()
{
    QWidget widget;
    // One invalid colour out of the two is enough for the call to leave the widget alone.
    Tz::setBackgroundGradient(&widget, QColor(), Qt::white, 100, true);
    QVERIFY(!widget.autoFillBackground());

    Tz::setBackgroundGradient(&widget, Qt::red, Qt::blue, 80, true);
    QVERIFY(widget.autoFillBackground());
    QCOMPARE(widget.backgroundRole(), QPalette::Window);
    // The brush is held in a local because gradient() returns a pointer into the brush's own data.
    const QBrush brush = widget.palette().brush(QPalette::Inactive, QPalette::Window);
    QCOMPARE(brush.style(), Qt::LinearGradientPattern);
    // The cast is valid because the style was compared with LinearGradientPattern just before; for
    // another pattern the pointer would be of another type or null.
    const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
    // The length and the direction together give the end point: 80 with true runs downwards to (0,
    // 80), while 50 with false further down runs sideways to (50, 0).
    QCOMPARE(gradient->finalStop(), QPointF(0, 80));
    QCOMPARE(gradient->stops().first().second, QColor(Qt::red));
    QCOMPARE(gradient->stops().last().second, QColor(Qt::blue));

    Tz::setBackgroundGradient(&widget, Qt::red, Qt::blue, 50, false);
    // The pointer leads into the brush that the widget's palette holds, so it may be used until
    // the palette is set again.
    const auto *waagerecht =
        static_cast<const QLinearGradient *>(widget.palette().brush(QPalette::Active, QPalette::Window).gradient());
    QCOMPARE(waagerecht->finalStop(), QPointF(50, 0));
}

void TestTzWidgetUtils::dialogFlagsAndIconSize()
{
    const Qt::WindowFlags flags = Tz::getDialogWindowFlags();
    QVERIFY(flags.testFlag(Qt::Dialog));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // With CustomizeWindowHint the window gets the decorations that are named and not the default
    // set. That is why title, minimise, maximise and close are each checked, and why the two
    // absent hints are checked as well.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));

    QLabel label;
    QCOMPARE(Tz::getIconSize(&label), 16);
    // A null widget is a permitted argument and yields 0, so callers need not test for it first.
    QCOMPARE(Tz::getIconSize(nullptr), 0);
}

void TestTzWidgetUtils::textWidth()
{
    QLabel label;
    const QString text = QStringLiteral("Gesamt-Netto");
    // The reference is the bounding rectangle and not the horizontal advance; the two can differ
    // by a few pixels. The overloads for metrics, font and widget all have to agree with this one
    // measure.
    const int breite = label.fontMetrics().boundingRect(text).width();
    QVERIFY(breite > 0);
    QCOMPARE(Tz::getTextWidth(label.fontMetrics(), text), breite);
    QCOMPARE(Tz::getTextWidth(label.font(), text), breite);
    QCOMPARE(Tz::getTextWidth(&label, text), breite);
}

void TestTzWidgetUtils::elideText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    // The number of leading characters whose width becomes the limit. Giving characters instead of
    // pixels keeps the rows valid for whatever font the machine has.
    QTest::addColumn<int>("zeichenBreite");

    QTest::newRow("end") << QStringLiteral("Lieferantenbestellung vom Montag") << int(Tz::ElideEnd) << 12;
    QTest::newRow("middle") << QStringLiteral("Lieferantenbestellung vom Montag") << int(Tz::ElideMiddle) << 12;
    QTest::newRow("end long") << QString(300, QLatin1Char('x')) << int(Tz::ElideEnd) << 20;
    QTest::newRow("middle long") << QString(300, QLatin1Char('x')) << int(Tz::ElideMiddle) << 20;
}

void TestTzWidgetUtils::elideText()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(int, zeichenBreite);

    const QFont font;
    const QFontMetrics metrics(font);
    // For the rows with 12 this is the width of "Lieferantenb". The full text is much wider, so it
    // has to be shortened, and the dots have to find room within those same pixels.
    const int maximum = metrics.boundingRect(text.left(zeichenBreite)).width();
    const QString kurz = Tz::elideText(text, font, maximum, mode);

    QVERIFY2(metrics.boundingRect(kurz).width() <= maximum, qPrintable(kurz));
    QVERIFY(kurz.length() < text.length());
    // Exactly one run of dots: a text shortened in several rounds must not collect more of them.
    QCOMPARE(kurz.count(QStringLiteral("...")), 1);
    if (mode == Tz::ElideEnd) {
        QVERIFY(kurz.endsWith(QStringLiteral("...")));
        // Without its last three characters, the dots, the result must be an unchanged beginning
        // of the text.
        QVERIFY(text.startsWith(kurz.chopped(3)));
    } else {
        const int stelle = kurz.indexOf(QStringLiteral("..."));
        // Text must remain on both sides of the dots; with nothing before or after them the result
        // would be elided at the start or at the end. The two sides are then compared with the
        // beginning and the end of the text.
        QVERIFY(stelle > 0 && stelle + 3 < kurz.length());
        QVERIFY(text.startsWith(kurz.left(stelle)));
        QVERIFY(text.endsWith(kurz.mid(stelle + 3)));
    }

    // A text that fits comes back as it is.
    const int weit = metrics.boundingRect(text).width() + 5;
    QCOMPARE(Tz::elideText(text, font, weit, mode), text);
}

void TestTzWidgetUtils::elideShortCutsFirst()
{
    // No more characters than pixels survive, whatever the font.
    const QString text = QStringLiteral("0123456789");
    QFont font;
    // At one pixel the digits are so narrow that a limit by width alone could let many of them
    // through. The limit of 4 pixels therefore also has to act as a limit of four characters.
    font.setPixelSize(1);
    const QFontMetrics metrics(font);
    const QString kurz = Tz::elideText(text, font, 4, Tz::ElideEnd);
    QVERIFY(metrics.boundingRect(kurz).width() <= 4);
    const QString ziffern = QString(kurz).remove(QLatin1Char('.'));
    // With the dots taken out, what is left must begin the text and be no longer than "0123". The
    // test for empty comes first because each string starts with the empty one, so a result of
    // dots alone would pass otherwise.
    QVERIFY2(!ziffern.isEmpty() && QStringLiteral("0123").startsWith(ziffern), qPrintable(kurz));
}

void TestTzWidgetUtils::elideWhenNothingFits()
{
    const QFont font;
    const QFontMetrics metrics(font);
    // One pixel less than the three dots need, so not even they fit and the helper cannot fall
    // back on them.
    const int punkte = metrics.boundingRect(QStringLiteral("...")).width();
    for (int mode : {int(Tz::ElideEnd), int(Tz::ElideMiddle)}) {
        const QString kurz = Tz::elideText(QStringLiteral("Artikelnummer"), font, punkte - 1, mode);
        QVERIFY2(kurz.isEmpty() || QString(kurz).remove(QLatin1Char('.')).isEmpty(), qPrintable(kurz));
        // Fewer than three characters, and by the check before it nothing but dots: no letter of
        // the text may appear where the full ellipsis has no room.
        QVERIFY(kurz.length() < 3);
        // Width 0 gives an empty text. QString() compares equal to an empty string as well as to a
        // null one.
        QCOMPARE(Tz::elideText(QStringLiteral("Artikelnummer"), font, 0, mode), QString());
    }
}

void TestTzWidgetUtils::styleSheet_data()
{
    QTest::addColumn<QString>("selector");
    // Names and values stand alternately in one flat list, which is simpler to write in a row than
    // a list of pairs; styleSheet() puts the pairs together again.
    QTest::addColumn<QStringList>("paare");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("two pairs") << "QLabel" << QStringList{"color", "red", "font-weight", "bold"}
                               << "QLabel{color:red;font-weight:bold;}";
    QTest::newRow("no pairs") << "QLabel#Lblv_summe" << QStringList() << "QLabel#Lblv_summe{}";
}

void TestTzWidgetUtils::styleSheet()
{
    QFETCH(QString, selector);
    QFETCH(QStringList, paare);
    QFETCH(QString, ergebnis);
    QList<QPair<QString, QString>> properties;
    // Takes two entries at a time: the first row becomes (color, red) and (font-weight, bold). The
    // condition i + 1 < size keeps paare.at(i + 1) inside the list and lets the empty list pass
    // without a turn.
    for (int i = 0; i + 1 < paare.size(); i += 2)
        properties.append(qMakePair(paare.at(i), paare.at(i + 1)));
    QCOMPARE(Tz::getStyleSheet(selector, properties), ergebnis);
}

void TestTzWidgetUtils::windowName()
{
    WidProbe widget;
    QCOMPARE(Tz::getWindowName(&widget), QStringLiteral("WidProbe"));
    // The suffix is trimmed before it is appended, so "  Kunde \t" gives "WidProbeKunde" and stray
    // blanks do not lead to a second name for the same window.
    QCOMPARE(Tz::getWindowName(&widget, QStringLiteral("  Kunde \t")), QStringLiteral("WidProbeKunde"));
    QLabel label;
    QCOMPARE(Tz::getWindowName(&label, QStringLiteral("x")), QStringLiteral("QLabelx"));
}

void TestTzWidgetUtils::startGeometrie_data()
{
    QTest::addColumn<QRect>("verfuegbar");
    QTest::addColumn<double>("anteil");
    QTest::addColumn<QRect>("erwartet");
    // Nine tenths of 1366 is 1229.4, cut to 1229, and of 740 it is 666. Half of what remains, 137
    // and 74, gives the offsets 68 and 37.
    QTest::newRow("laptop, nine tenths") << QRect(0, 0, 1366, 740) << 0.9 << QRect(68, 37, 1229, 666);
    // The offset counts from the screen's own corner: 1680 - 1512 leaves 168, half of it is 84,
    // and 1920 + 84 is 2004. Without the corner the window would open on the first screen.
    QTest::newRow("second screen, right of the first") << QRect(1920, 0, 1680, 1050) << 0.9
                                                      << QRect(2004, 52, 1512, 945);
    QTest::newRow("whole area") << QRect(0, 28, 800, 572) << 1.0 << QRect(0, 28, 800, 572);
    QTest::newRow("share below a tenth counts as a tenth") << QRect(0, 0, 1000, 1000) << 0.0
                                                           << QRect(450, 450, 100, 100);
}

void TestTzWidgetUtils::startGeometrie()
{
    QFETCH(QRect, verfuegbar);
    QFETCH(double, anteil);
    QFETCH(QRect, erwartet);
    const QRect ergebnis = Tz::getStartGeometrie(verfuegbar, anteil);
    QCOMPARE(ergebnis, erwartet);
    // One pixel of tolerance, because both the size and the halved remainder are rounded to whole
    // pixels.
    QVERIFY(qAbs(ergebnis.center().x() - verfuegbar.center().x()) <= 1);
    QVERIFY(qAbs(ergebnis.center().y() - verfuegbar.center().y()) <= 1);
}

void TestTzWidgetUtils::fensterGeometrie_data()
{
    QTest::addColumn<bool>("maximiert");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

// A main window without stored values starts centred on most of the
// screen; what it stores on closing comes back at the next start, for a
// maximised window with the size it goes back to.
void TestTzWidgetUtils::fensterGeometrie()
{
    QFETCH(bool, maximiert);
    TzSettings *store = TzSettings::instance(TzSettings::PelmoraKordo, QSettings::UserScope, -1);
    // Values left by an earlier run or by the row before would make the first restore succeed,
    // although this test needs a window without stored values.
    store->removeStartingWith(QStringLiteral("Anpassen/"));
    const QRect verfuegbar = QGuiApplication::primaryScreen()->availableGeometry();
    // Half the size and off centre, so that it differs from the start geometry in position and in
    // size. If the second window merely started afresh, the comparisons at the end would notice.
    const QRect normal(verfuegbar.left() + 20, verfuegbar.top() + 30, verfuegbar.width() / 2, verfuegbar.height() / 2);
    {
        // The first window lives in a block of its own, so it is gone before the next one is made,
        // as it would be between two starts of the program.
        QMainWindow fenster;
        QVERIFY(!Tz::restoreFensterGeometrie(store, &fenster, QString(), 0.9));
        QCOMPARE(fenster.geometry(), Tz::getStartGeometrie(verfuegbar, 0.9));
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        fenster.setGeometry(normal);
        // The window system may apply a geometry some time after the call, so the test waits for
        // it instead of comparing at once.
        QTRY_COMPARE(fenster.geometry(), normal);
        if (maximiert) {
            fenster.showMaximized();
            // Saving must not happen before the window really has its maximised size; otherwise
            // both rows would store the same state.
            QTRY_VERIFY(fenster.geometry() != normal);
        }
        Tz::saveFensterGeometrie(store, &fenster);
    }
    QMainWindow naechstes;
    QVERIFY(Tz::restoreFensterGeometrie(store, &naechstes, QString(), 0.9));
    // State and size have to be right before the window is shown. For the maximised row the size
    // is already the one to go back to, not that of the screen.
    QCOMPARE(naechstes.isMaximized(), maximiert);
    QCOMPARE(naechstes.size(), normal.size());
    naechstes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&naechstes));
    // Leaving the maximised state shows whether the stored normal geometry came along; while
    // maximised it could not be seen on the screen.
    if (maximiert)
        naechstes.showNormal();
    QTRY_COMPARE(naechstes.geometry(), normal);
}

void TestTzWidgetUtils::functionKeyBesideMnemonic_data()
{
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("modifikator");
    QTest::addColumn<QString>("zustand"); // "sichtbar", "versteckt", "aus"
    QTest::addColumn<bool>("klickt");
    QTest::newRow("function key") << int(Qt::Key_F12) << int(Qt::NoModifier) << QStringLiteral("sichtbar") << true;
    // Alt+R is the mnemonic Qt takes from the "&R" in the button's text. It is a row of its own
    // because setting a function key must not replace it.
    QTest::newRow("mnemonic") << int(Qt::Key_R) << int(Qt::AltModifier) << QStringLiteral("sichtbar") << true;
    QTest::newRow("function key of a hidden button")
        << int(Qt::Key_F12) << int(Qt::NoModifier) << QStringLiteral("versteckt") << false;
    QTest::newRow("function key of a disabled button")
        << int(Qt::Key_F12) << int(Qt::NoModifier) << QStringLiteral("aus") << false;
}

// A function key held down is one press: the keyboard's repeats do not
// click again; a second press does.
void TestTzWidgetUtils::functionKeyHeldDownClicksOnce()
{
    QWidget fenster;
    // The layout makes the window the parent of the widgets added to it, so field and button are
    // deleted with the window and need no delete here.
    auto *layout = new QVBoxLayout(&fenster);
    auto *feld = new QLineEdit;
    auto *knopf = new QPushButton(QStringLiteral("&Löschen (Entf)"));
    layout->addWidget(feld);
    layout->addWidget(knopf);
    Tz::setFunktionstaste(knopf, QKeySequence(Qt::Key_Delete));
    fenster.show();
    // Keyboard focus and window shortcuts need an active window, so the test asks for activation
    // and then waits for it before sending keys.
    QApplication::setActiveWindow(&fenster);
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    knopf->setFocus();
    QSignalSpy klicks(knopf, &QAbstractButton::clicked);
    // keyPress leaves the key down. The three events simulated after it carry true as their last
    // argument, the mark of an automatic repeat, and so look like a keyboard whose key is held.
    QTest::keyPress(knopf, Qt::Key_Delete);
    // The keyboard's repeats of the held key.
    for (int wiederholung = 0; wiederholung < 3; ++wiederholung)
        QTest::simulateEvent(knopf, true, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QTest::keyRelease(knopf, Qt::Key_Delete);
    // One press and three repeats count as one click. For a button that deletes, each further
    // click could remove another entry.
    QCOMPARE(klicks.size(), 1);
    // A full press and release after the key was let go is a new press, so ignoring repeats must
    // not leave the button deaf to it.
    QTest::keyClick(knopf, Qt::Key_Delete);
    QCOMPARE(klicks.size(), 2);
}

// The function key clicks the button while it can be clicked; its mnemonic
// stays.
void TestTzWidgetUtils::functionKeyBesideMnemonic()
{
    QFETCH(int, taste);
    QFETCH(int, modifikator);
    QFETCH(QString, zustand);
    QFETCH(bool, klickt);
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *feld = new QLineEdit;
    auto *knopf = new QPushButton(QStringLiteral("&Rückgabe... (F12)"));
    layout->addWidget(feld);
    layout->addWidget(knopf);
    Tz::setFunktionstaste(knopf, QKeySequence(Qt::Key_F12));
    // Set before the window is shown: a child hidden explicitly stays hidden when its parent is
    // shown.
    knopf->setVisible(zustand != QLatin1String("versteckt"));
    knopf->setEnabled(zustand != QLatin1String("aus"));
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    // The focus is in the field and not on the button, so the key has to reach the button from
    // elsewhere in the window.
    feld->setFocus();
    QSignalSpy klicks(knopf, &QAbstractButton::clicked);
    QTest::keyClick(feld, Qt::Key(taste), Qt::KeyboardModifiers(modifikator));
    if (klickt && modifikator == Qt::NoModifier) {
        // The function key acts at once; the button shows the press after
        // the action, and lets go of it by itself.
        QCOMPARE(klicks.size(), 1);
        QVERIFY(knopf->isDown());
        QTRY_VERIFY(!knopf->isDown());
        // Counted again after the button came up: the press that is shown is for the eye and must
        // not click a second time.
        QCOMPARE(klicks.size(), 1);
    } else if (klickt) {
        // Qt answers a mnemonic with an animated click, which emits clicked when the button is let
        // go a moment later; hence the waiting here and not in the branch of the function key.
        QTRY_COMPARE(klicks.size(), 1);
    } else {
        // The click of an animated press would come at once.
        QVERIFY(!knopf->isDown());
        QCOMPARE(klicks.size(), 0);
    }
    // In none of the rows may the key leave a character in the field that had the focus.
    QVERIFY(feld->text().isEmpty());
}

void TestTzWidgetUtils::removeTabDeletesPageLater()
{
    QTabWidget tabs;
    // A QPointer turns null by itself when its widget is deleted, so the checks below can ask
    // whether a page still exists without touching freed memory.
    QPointer<QWidget> erste = new QLabel(QStringLiteral("1"));
    QPointer<QWidget> zweite = new QLabel(QStringLiteral("2"));
    tabs.addTab(erste, QStringLiteral("eins"));
    tabs.addTab(zweite, QStringLiteral("zwei"));

    Tz::removeTab(&tabs, 0);
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.widget(0), zweite.data());
    // The page outlives the call, so a slot belonging to the page itself may close its tab and
    // still return into a living object.
    QVERIFY(!erste.isNull());
    // The deletion waits as a posted event. Asking for that event type by name carries it out
    // here, without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(erste.isNull());
    QVERIFY(!zweite.isNull());
}

void TestTzWidgetUtils::comboDataInt_data()
{
    QTest::addColumn<QVariantList>("daten");
    QTest::addColumn<int>("aktuell");
    QTest::addColumn<int>("erwartet");

    QTest::newRow("empty combo") << QVariantList{} << -1 << 0;
    QTest::newRow("int data") << QVariantList{7, 42} << 1 << 42;
    QTest::newRow("negative") << QVariantList{-3} << 0 << -3;
    QTest::newRow("digits as text") << QVariantList{QStringLiteral("12")} << 0 << 12;
    // Text that is no number, an item without data, no current item and an empty combo all give 0,
    // so from the result alone a caller cannot tell these cases from a stored 0.
    QTest::newRow("text that is no number") << QVariantList{QStringLiteral("abc")} << 0 << 0;
    QTest::newRow("item without data") << QVariantList{QVariant()} << 0 << 0;
    QTest::newRow("no current item") << QVariantList{5} << -1 << 0;
}

void TestTzWidgetUtils::comboDataInt()
{
    QFETCH(QVariantList, daten);
    QFETCH(int, aktuell);
    QFETCH(int, erwartet);

    QComboBox combo;
    for (const QVariant &d : daten)
        combo.addItem(QStringLiteral("x"), d);
    // The first item added to an empty combo becomes the current one by itself, so the row "no
    // current item" needs the explicit -1. The comparison after it confirms that the combo took
    // the index.
    combo.setCurrentIndex(aktuell);
    QCOMPARE(combo.currentIndex(), aktuell);
    QCOMPARE(Tz::getComboDataInt(&combo), erwartet);
    // Data kept in another role does not count.
    if (combo.count() > 0) {
        // addItem() keeps its data under Qt::UserRole. The 99 goes into another role of the first
        // item, and the result must stay what it was before.
        combo.setItemData(0, 99, Qt::DisplayRole + 100);
        QCOMPARE(Tz::getComboDataInt(&combo), erwartet);
    }
    QCOMPARE(Tz::getComboDataInt(nullptr), 0);
}

void TestTzWidgetUtils::ersteGroesse_data()
{
    QTest::addColumn<QSize>("wunsch");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("verfuegbar");
    QTest::addColumn<QSize>("erwartet");

    // The expected sizes follow one order: the wish is raised to the minimum, then cut to the
    // available area less 16 pixels in width and 48 in height. On this screen the most is 1366 -
    // 16 = 1350 by 768 - 48 = 720.
    const QRect laptop(0, 0, 1366, 768);
    QTest::newRow("wunsch passt") << QSize(900, 600) << QSize(400, 300) << laptop << QSize(900, 600);
    // Frame and title bar stay on the screen.
    QTest::newRow("zu breit und zu hoch") << QSize(1600, 1000) << QSize(400, 300) << laptop << QSize(1350, 720);
    QTest::newRow("minimum gewinnt ueber wunsch") << QSize(500, 300) << QSize(800, 400) << laptop << QSize(800, 400);
    // The screen has the last word: the width rises from 500 to the minimum 1500 and is then cut
    // to 1350. The height rises from 300 to 400, which fits and stays.
    QTest::newRow("minimum groesser als bildschirm") << QSize(500, 300) << QSize(1500, 400) << laptop
                                                     << QSize(1350, 400);
    // A panel takes part of the screen.
    QTest::newRow("verfuegbarer bereich") << QSize(1600, 1000) << QSize() << QRect(0, 27, 1366, 741)
                                          << QSize(1350, 693);
    // An empty area means that no screen is known; the wish is then kept and not cut down to
    // nothing. The invalid minimum QSize() does not raise it either.
    QTest::newRow("ohne bildschirm") << QSize(1600, 1000) << QSize() << QRect() << QSize(1600, 1000);
}

void TestTzWidgetUtils::ersteGroesse()
{
    QFETCH(QSize, wunsch);
    QFETCH(QSize, minimum);
    QFETCH(QRect, verfuegbar);
    QFETCH(QSize, erwartet);
    QCOMPARE(Tz::getErsteGroesse(wunsch, minimum, verfuegbar), erwartet);
}

void TestTzWidgetUtils::ersteGroesseMittigUeberEltern()
{
    QWidget eltern;
    eltern.setGeometry(QRect(QPoint(100, 80), QSize(400, 300)));
    eltern.show();
    QVERIFY(QTest::qWaitForWindowExposed(&eltern));
    // Made after its parent on the stack and so destroyed before it. In the other order the parent
    // would delete a dialog that does not live on the heap.
    QDialog dialog(&eltern);
    Tz::setErsteGroesse(&dialog, QSize(200, 100));
    QCOMPARE(dialog.size(), QSize(200, 100));
    // The middle of the parent's frame counts, not that of its inner area, so a title bar shifts
    // the expected point. The dialog has not been shown yet, so its own position and size are used
    // as they are.
    QCOMPARE(QRect(dialog.pos(), dialog.size()).center(), eltern.frameGeometry().center());

    // Too large for the screen: the window keeps to the screen.
    const QRect verfuegbar = eltern.screen()->availableGeometry();
    QDialog gross(&eltern);
    Tz::setErsteGroesse(&gross, verfuegbar.size() * 2);
    // Strictly smaller and not equal, because room is kept for the window's frame and title bar.
    QVERIFY(gross.width() < verfuegbar.width());
    QVERIFY(gross.height() < verfuegbar.height());
    QVERIFY(verfuegbar.contains(QRect(gross.pos(), gross.size())));
}

void TestTzWidgetUtils::clipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // A known text in the clipboard shows afterwards that the two failing copies, of a file that
    // does not exist and of an empty path, left the clipboard alone.
    clipboard->setText(QStringLiteral("vorher"));
    QVERIFY(!Tz::copyFileToClipboard(QDir::temp().absoluteFilePath(QStringLiteral("gibtsnicht.pdf"))));
    QVERIFY(!Tz::copyFileToClipboard(QString()));
    QCOMPARE(clipboard->text(), QStringLiteral("vorher"));

    const QString path = Tz::writeTempFile("%PDF-1.4", QStringLiteral("Beleg_4711.pdf"));
    QVERIFY(!path.isEmpty());
    QVERIFY(Tz::copyFileToClipboard(path));
    // The clipboard owns the returned object, so it is read but not deleted.
    const QMimeData *mime = clipboard->mimeData();
    QVERIFY(mime);
    // A copied file is offered as one address with its absolute path, which lets a file manager
    // paste it as a file.
    QCOMPARE(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
}

void TestTzWidgetUtils::writeTempFile()
{
    // Empty data is refused: the returned path is empty and no empty file is left behind under the
    // name.
    QCOMPARE(Tz::writeTempFile(QByteArray(), QStringLiteral("leer.txt")), QString());
    QVERIFY(!QFile::exists(QDir(tempDir()).filePath(QStringLiteral("leer.txt"))));

    const QString path = Tz::writeTempFile("erste", QStringLiteral("notiz.txt"));
    QCOMPARE(path, QDir(tempDir()).absoluteFilePath(QStringLiteral("notiz.txt")));
    // The same name leads to the same path, and the second content replaces the first instead of
    // being appended or getting a numbered name.
    QCOMPARE(Tz::writeTempFile("zweite", QStringLiteral("notiz.txt")), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("zweite"));
}

void TestTzWidgetUtils::writeTempFileKeepsToItsFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dateiName");

    // Separators of both kinds are dropped and the dots at the front come down to one, so
    // "../ausserhalb.txt" becomes ".ausserhalb.txt" and "/etc/passwd" becomes "etcpasswd". Where
    // just dots or nothing would remain, as in the last two rows, the name is refused.
    QTest::newRow("parent") << "../ausserhalb.txt" << ".ausserhalb.txt";
    QTest::newRow("absolute") << "/etc/passwd" << "etcpasswd";
    QTest::newRow("backslashes") << "..\\..\\boot.ini" << ".boot.ini";
    QTest::newRow("dots only") << ".." << QString();
    QTest::newRow("slash only") << "/" << QString();
}

void TestTzWidgetUtils::writeTempFileKeepsToItsFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, dateiName);
    const QString path = Tz::writeTempFile("inhalt", name);
    // An empty expected name stands for a refusal, which writeTempFile() reports by an empty path.
    if (dateiName.isEmpty()) {
        QCOMPARE(path, QString());
        return;
    }
    QCOMPARE(path, QDir(tempDir()).absoluteFilePath(dateiName));
    // The file must lie directly in the folder; a subfolder would be a failure too.
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(tempDir()).absolutePath());
    QVERIFY(QFile::exists(path));
}

void TestTzWidgetUtils::tempFolderIsPrivate()
{
    // The first write makes sure that the folder exists, since its rights are to be changed next.
    QVERIFY(!Tz::writeTempFile("x", QStringLiteral("privat.txt")).isEmpty());
    // Opens the folder to other accounts on purpose. The next write must find the existing folder
    // and narrow its rights again, not merely set them when it creates one.
    QFile::setPermissions(tempDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                         | QFile::ExeOther);
    QVERIFY(!Tz::writeTempFile("x", QStringLiteral("privat.txt")).isEmpty());
    const QFile::Permissions rechte = QFileInfo(tempDir()).permissions();
    QVERIFY(!(rechte & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup
                        | QFile::WriteGroup | QFile::ExeGroup)));

    // A file in the folder's place (another account may have put it there):
    // the file goes to this account's own second name, private, never to the
    // shared temporary folder itself.
    QVERIFY(QDir(tempDir()).removeRecursively());
    {
        QFile blockade(tempDir());
        QVERIFY(blockade.open(QIODevice::WriteOnly));
    }
    // Remembered so that the end of this part can show that the shared temporary folder kept its
    // own rights. Narrowing those by mistake would shut out other programs.
    const QFile::Permissions tempRechte = QFileInfo(QDir::tempPath()).permissions();
    const QString daneben = Tz::writeTempFile("x", QStringLiteral("daneben.txt"));
    // The second of the possible folder names. value() gives an empty text when the list is
    // shorter, and the check after it catches that.
    const QString zweiter = Tz::getTempDirKandidaten().value(1);
    QVERIFY(!zweiter.isEmpty());
    QCOMPARE(daneben, QDir(zweiter).absoluteFilePath(QStringLiteral("daneben.txt")));
    QVERIFY(!(QFileInfo(zweiter).permissions()
              & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup | QFile::WriteGroup
                 | QFile::ExeGroup)));
    // Clears the first name and the fallback folder, so that the following parts begin without
    // either of them.
    QVERIFY(QFile::remove(tempDir()));
    QVERIFY(QDir(zweiter).removeRecursively());
    // Every name taken: nothing is written, and not in the shared folder.
    {
        // The obstacle is tied to this block, because the parts after it need the names free
        // again.
        const TestEnv::TempOrdnerSperre sperre;
        QVERIFY(sperre.isAktiv());
        QCOMPARE(Tz::writeTempFile("x", QStringLiteral("daneben.txt")), QString());
    }
    QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("daneben.txt"))));
    QCOMPARE(QFileInfo(QDir::tempPath()).permissions(), tempRechte);

#ifdef Q_OS_UNIX
    // A folder of that name that is a link elsewhere is not written into.
    QTemporaryDir woanders;
    QVERIFY(woanders.isValid());
    // The link can only be made where nothing stands. removeRecursively() also reports success
    // when there is no such folder.
    QVERIFY(QDir(tempDir()).removeRecursively());
    QVERIFY(QFile::link(woanders.path(), tempDir()));
    const QString umgeleitet = Tz::writeTempFile("x", QStringLiteral("umgeleitet.txt"));
    // The place the link leads to must stay empty, and the file must turn up under the second name
    // just as it did with the plain file in the way.
    QVERIFY(!QFile::exists(QDir(woanders.path()).filePath(QStringLiteral("umgeleitet.txt"))));
    QCOMPARE(umgeleitet, QDir(zweiter).absoluteFilePath(QStringLiteral("umgeleitet.txt")));
    // Removes the link itself and not the folder it leads to; the temporary directory deletes that
    // one.
    QVERIFY(QFile::remove(tempDir()));
    QVERIFY(QDir(zweiter).removeRecursively());
#endif
}

void TestTzWidgetUtils::writeTempFileLaesstAlteDatei_data()
{
    // The case goes into the file name, picks the obstacle and decides which checks follow, so
    // these texts must match the comparisons in writeTempFileLaesstAlteDatei() and what
    // grenzeFuer() knows.
    QTest::addColumn<QString>("fall");
    QTest::newRow("full disk") << "voll";
    QTest::newRow("read-only folder") << "schreibgeschuetzt";
    QTest::newRow("pipe under the name") << "pipe";
}

void TestTzWidgetUtils::writeTempFileLaesstAlteDatei()
{
    QFETCH(QString, fall);
    const QString name = QStringLiteral("beleg-%1.pdf").arg(fall);
    const QByteArray alt(100, 'a');
    QString path;
    if (fall == QLatin1String("pipe")) {
        // mkfifo() does not create folders, so a small file is written first to bring the private
        // folder into being.
        QVERIFY(!Tz::writeTempFile("x", QStringLiteral("anlegen.txt")).isEmpty());
        path = QDir(tempDir()).absoluteFilePath(name);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        path = Tz::writeTempFile(alt, name);
        QVERIFY(!path.isEmpty());
    }
    // New and old content differ in letter and in length, 8000 against 100 bytes, so a partly
    // written or mixed file could not pass for the old one.
    const QByteArray neu(8000, 'n');
    // There may be no obstacle object for a case. Where there is one that has no effect on this
    // machine, the row is skipped with the reason, because the write would then succeed and prove
    // nothing.
    auto sperre = SchreibGrenzen::grenzeFuer(fall, tempDir(), alt.size());
    if (sperre && !sperre->wirkt())
        QSKIP(qPrintable(sperre->grund()));
    const QString geschrieben = Tz::writeTempFile(neu, name);
    // Lifted directly after the one write it is meant for, so that the checks and the reading
    // below run without it.
    sperre.reset();
    QCOMPARE(geschrieben, QString());
    if (fall == QLatin1String("pipe")) {
        // Looks at the kind of the entry without opening it, since opening a pipe for reading
        // would wait for a writer. The pipe must still be there, not replaced by a plain file, and
        // it is removed before the test returns.
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        QVERIFY(QFile::remove(path));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), alt);
    // The star after the name and the hidden files bring up a half-written helper file beside the
    // old one. For the full disk "beleg-voll.pdf" must be the single match.
    QCOMPARE(QDir(tempDir()).entryList({name + QLatin1Char('*')}, QDir::Files | QDir::Hidden),
             QStringList{name});
}

void TestTzWidgetUtils::createTempDateiStartsNewFile()
{
    // A file left under the name is replaced by a new, empty one.
    const QString alt = Tz::writeTempFile("alter Inhalt", QStringLiteral("setup_1.exe"));
    QVERIFY(!alt.isEmpty());
    // Opened by createTempDatei() and then handed over: writing and closing are up to the caller.
    QFile datei;
    QVERIFY(Tz::createTempDatei(QStringLiteral("setup_1.exe"), datei));
    QCOMPARE(QFileInfo(datei.fileName()).absoluteFilePath(), alt);
    QVERIFY(datei.isOpen());
    QCOMPARE(datei.size(), qint64(0));
    QCOMPARE(datei.write("neu"), qint64(3));
    // Closing writes out what is still buffered; before that the second QFile might not see the
    // three bytes.
    datei.close();
    QFile gelesen(alt);
    QVERIFY(gelesen.open(QIODevice::ReadOnly));
    QCOMPARE(gelesen.readAll(), QByteArray("neu"));

    // The name is kept inside the folder.
    QVERIFY(Tz::createTempDatei(QStringLiteral("../setup_2.exe"), datei));
    QCOMPARE(QFileInfo(datei.fileName()).absoluteFilePath(),
             QDir(tempDir()).absoluteFilePath(QStringLiteral(".setup_2.exe")));
    datei.close();
    QVERIFY(!Tz::createTempDatei(QStringLiteral(".."), datei));

#ifdef Q_OS_UNIX
    // A link under the name is removed, not written through.
    QTemporaryDir woanders;
    QVERIFY(woanders.isValid());
    const QString ziel = QDir(woanders.path()).filePath(QStringLiteral("opfer.txt"));
    {
        // In a block of its own, so that the text is on the disk before the link to the file is
        // made.
        QFile opfer(ziel);
        QVERIFY(opfer.open(QIODevice::WriteOnly));
        opfer.write("unberuehrt");
    }
    const QString link = QDir(tempDir()).filePath(QStringLiteral("setup_3.exe"));
    QVERIFY(QFile::link(ziel, link));
    QVERIFY(Tz::createTempDatei(QStringLiteral("setup_3.exe"), datei));
    datei.write("heruntergeladen");
    datei.close();
    // The name now holds a real file, while the file the link led to must still have its old text.
    QVERIFY(!QFileInfo(link).isSymLink());
    QFile opfer(ziel);
    QVERIFY(opfer.open(QIODevice::ReadOnly));
    QCOMPARE(opfer.readAll(), QByteArray("unberuehrt"));
#endif

    // Without a private folder under any of its names nothing is made, not in
    // the shared folder either.
    {
        const TestEnv::TempOrdnerSperre sperre;
        QVERIFY(sperre.isAktiv());
        QVERIFY(!Tz::createTempDatei(QStringLiteral("setup_4.exe"), datei));
        // After a failure the caller must not be left with an open file, as it might write into
        // whatever was opened earlier.
        QVERIFY(!datei.isOpen());
    }
    QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("setup_4.exe"))));
}

void TestTzWidgetUtils::openPdfUsesDigestName()
{
    // The recorder is shared by the whole run, so it is emptied before the addresses are counted.
    m_faenger.urls.clear();
    // Without data nothing is opened, so the viewer never gets an empty document to show.
    QVERIFY(!Tz::openPdf(QByteArray(), QStringLiteral("Beleg 1")));
    QVERIFY(m_faenger.urls.isEmpty());

    // The file name is the MD5 of the title in upper-case hexadecimal figures. The "Ü" in the
    // title makes the encoding matter: its UTF-8 bytes give another digest than Latin-1 would.
    const QString md5 = QString::fromLatin1(
        QCryptographicHash::hash(QStringLiteral("Beleg Ü 1").toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    QVERIFY(Tz::openPdf("%PDF-1.4 eins", QStringLiteral("Beleg Ü 1")));
    QVERIFY(Tz::openPdf("%PDF-1.4 zwei", QStringLiteral("Beleg Ü 1")));
    QCOMPARE(m_faenger.urls.size(), 2);
    // The same title gives the same path, so opening a document again does not pile up files, and
    // the last comparison shows that the second content is the one on the disk.
    QCOMPARE(m_faenger.urls.at(0), m_faenger.urls.at(1));
    const QString path = m_faenger.urls.at(0).toLocalFile();
    QCOMPARE(path, QDir(tempDir()).absoluteFilePath(md5 + QStringLiteral(".pdf")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 zwei"));

    // The extension is passed without its dot, which openFile() puts in between.
    QVERIFY(Tz::openFile("a;b", QStringLiteral("Export"), QStringLiteral("csv")));
    QVERIFY(m_faenger.urls.last().toLocalFile().endsWith(QStringLiteral(".csv")));
}

void TestTzWidgetUtils::fourDigitYears_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("erwartet");
    // An empty format leaves the field with the short format of its locale. In the other rows the
    // year alone may be widened: "d.M.yy" comes out with 2026, and "dd.MM." gets no year added.
    QTest::newRow("German short") << "de_DE" << QString() << "14.12.2026";
    QTest::newRow("English short") << "en_US" << QString() << "12/14/2026";
    QTest::newRow("four digits stay") << "de_DE" << "dd.MM.yyyy" << "14.12.2026";
    QTest::newRow("two digits in a form") << "de_DE" << "d.M.yy" << "14.12.2026";
    QTest::newRow("with time") << "de_DE" << "dd.MM.yy HH:mm" << "14.12.2026 00:00";
    QTest::newRow("no year") << "de_DE" << "dd.MM." << "14.12.";
}

void TestTzWidgetUtils::fourDigitYears()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(QString, erwartet);
    // A default-constructed QLocale is a copy of the current default. The field takes its locale
    // when it is constructed, so the default is changed for that one line and put back at once,
    // before a failing check could leave it changed for later tests.
    const QLocale vorher;
    QLocale::setDefault(QLocale(locale));
    QDateEdit feld;
    QLocale::setDefault(vorher);
    if (!format.isEmpty())
        feld.setDisplayFormat(format);
    feld.setDate(QDate(2026, 12, 14));
    Tz::initDatumsFeld(&feld);
    QCOMPARE(feld.text(), erwartet);
    // Changing the format must not read the date back from a text with two figures for the year,
    // which could move it into another century.
    QCOMPARE(feld.date(), QDate(2026, 12, 14));
}

void TestTzWidgetUtils::typedDateUnderMaximum_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QDate>("erwartet");
    QTest::newRow("day after today's, month before") << "20.11.2026" << QDate(2026, 11, 20);
    QTest::newRow("early day, month before") << "03.11.2026" << QDate(2026, 11, 3);
    QTest::newRow("yesterday") << "14.12.2026" << QDate(2026, 12, 14);
    QTest::newRow("today") << "15.12.2026" << QDate(2026, 12, 15);
    // Kept as typed for the owner to refuse, not changed into another date.
    QTest::newRow("after today") << "20.12.2026" << QDate(2026, 12, 20);
    QTest::newRow("next year") << "03.01.2027" << QDate(2027, 1, 3);
}

// A field whose latest date is today (15.12.2026) reads a typed earlier date
// as written, also one whose day lies after today's; once the typing is
// finished a date within the latest date brings that back.
void TestTzWidgetUtils::typedDateUnderMaximum()
{
    QFETCH(QString, getippt);
    QFETCH(QDate, erwartet);
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QDateEdit feld;
    QLocale::setDefault(vorher);
    feld.setDate(QDate(2026, 12, 15));
    feld.setMaximumDate(QDate(2026, 12, 15));
    Tz::initDatumsFeld(&feld);
    feld.show();
    QVERIFY(QTest::qWaitForWindowExposed(&feld));
    feld.setFocus();
    // Typing starts at the day. For "20.11.2026" the field would stand at 20.12.2026 after the
    // first two figures, past its latest date; that step must be let through for the month to
    // arrive at all.
    feld.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&feld, getippt);
    // Compared before and after Return: the date must be right while typing, and finishing the
    // input must not correct it afterwards.
    QCOMPARE(feld.date(), erwartet);
    QTest::keyClick(&feld, Qt::Key_Return);
    QCOMPARE(feld.date(), erwartet);
    QCOMPARE(feld.text(), getippt);
    // The later dates are left out here, since for them nothing is promised about the maximum
    // after typing.
    if (erwartet <= QDate(2026, 12, 15)) {
        QCOMPARE(feld.maximumDate(), QDate(2026, 12, 15));
        // Set by the program, a later date is still held to the latest.
        feld.setDate(QDate(2026, 12, 31));
        QCOMPARE(feld.date(), QDate(2026, 12, 15));
    }
}

void TestTzWidgetUtils::wholeDateEachWayIn_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QDate>("erwartet"); // invalid: refused

    // The field shows 20.12.2026, typed the time before; its earliest date is
    // today, 16.12.2026.
    const QStringList wege{QStringLiteral("Tab"), QStringLiteral("Shift+Tab"), QStringLiteral("click on the day"),
                           QStringLiteral("click on the month"), QStringLiteral("click on the year"),
                           QStringLiteral("back to the window")};
    // Six ways into the field times six typed dates make 36 rows. The text of the way also selects
    // the branch in wholeDateEachWayIn(), where a text that matches no comparison falls into the
    // last one.
    for (const QString &weg : wege) {
        const QByteArray name = weg.toUtf8();
        QTest::newRow((name + ", short day and month").constData()) << weg << "1.5.2027" << QDate(2027, 5, 1);
        QTest::newRow((name + ", two figures each").constData()) << weg << "01.05.2027" << QDate(2027, 5, 1);
        QTest::newRow((name + ", short month").constData()) << weg << "28.2.2027" << QDate(2027, 2, 28);
        // Kept as typed for the owner to refuse, not moved to the earliest.
        QTest::newRow((name + ", in the past").constData()) << weg << "15.12.2026" << QDate(2026, 12, 15);
        QTest::newRow((name + ", no such day").constData()) << weg << "31.02.2027" << QDate();
        QTest::newRow((name + ", no such month").constData()) << weg << "1.13.2027" << QDate();
    }
}

// A whole date typed into a date field is read as typed, whichever way the
// user came into the field and whichever section was selected then; a date
// that does not exist is refused with a sentence naming it, the field keeps
// its date and takes the next date typed.
void TestTzWidgetUtils::wholeDateEachWayIn()
{
    QFETCH(QString, weg);
    QFETCH(QString, getippt);
    QFETCH(QDate, erwartet);
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *vorne = new QLineEdit(&fenster);
    auto *feld = new QDateEdit(&fenster);
    auto *hinten = new QPushButton(QStringLiteral("Weiter"), &fenster);
    QLocale::setDefault(vorher);
    for (QWidget *w : {static_cast<QWidget *>(vorne), static_cast<QWidget *>(feld), static_cast<QWidget *>(hinten)})
        layout->addWidget(w);
    feld->setDate(QDate(2026, 12, 16));
    feld->setMinimumDate(QDate(2026, 12, 16));
    Tz::initDatumsFeld(feld);
    QList<TzMeldung::Box> boxen;
    // Takes the place of a real message box, which would stop the test waiting for a user. Each
    // box is kept for the checks and answered with 0.
    const TzMeldung::BoxHook alterHook = TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &box) {
        boxen << box;
        return 0;
    });
    // A failing comparison returns from the middle of the test, so the old hook is put back by a
    // guard. The guard is declared after boxen and therefore runs before the list that the hook
    // refers to is destroyed.
    const auto zurueck = qScopeGuard([&alterHook]() { TzMeldung::setBoxHook(alterHook); });
    fenster.show();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));

    // The first visit: in by Tab, a date typed, out by Tab.
    vorne->setFocus();
    QTest::keyClick(vorne, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), feld);
    // This visit leaves the field as it is after real use, with a date typed and a section last
    // worked on. The second way in then has to cope with that and not with a fresh field.
    QTest::keyClicks(feld, QStringLiteral("20.12.2026"));
    QTest::keyClick(feld, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), hinten);
    QCOMPARE(feld->date(), QDate(2026, 12, 20));

    // The field's text belongs to a line edit inside it. Clicks on a section have to go to that
    // one, as it covers the text.
    auto *text = feld->findChild<QLineEdit *>();
    QVERIFY(text);
    // The point lies three pixels past the characters before the position. In "20.12.2026"
    // position 1 hits the 0 of the day, 4 the 2 of the month and 8 the third figure of the year.
    const auto klickeAuf = [text](int position) {
        const QString inhalt = text->text();
        const int x = text->fontMetrics().horizontalAdvance(inhalt.left(position)) + 3;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x + text->textMargins().left(), text->height() / 2));
    };
    // After the first visit the focus is on the button behind the field. Shift+Tab can start from
    // there, while Tab needs the focus moved to the line edit in front first.
    if (weg == QLatin1String("Tab")) {
        vorne->setFocus();
        QTest::keyClick(vorne, Qt::Key_Tab);
    } else if (weg == QLatin1String("Shift+Tab")) {
        QTest::keyClick(hinten, Qt::Key_Tab, Qt::ShiftModifier);
    } else if (weg == QLatin1String("click on the day")) {
        klickeAuf(1);
    } else if (weg == QLatin1String("click on the month")) {
        klickeAuf(4);
    } else if (weg == QLatin1String("click on the year")) {
        klickeAuf(8);
    } else {
        // A message box over the window, meanwhile the field is given the
        // focus, as an owner does after refusing its date.
        QWidget box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // While another window is active this just marks the field as the one to get the focus. It
        // receives it when fenster becomes active again, without a key or a click of the user.
        feld->setFocus(Qt::OtherFocusReason);
        box.close();
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
    }
    QCOMPARE(QApplication::focusWidget(), feld);
    QTest::keyClicks(feld, getippt);

    if (erwartet.isValid()) {
        QTest::keyClick(feld, Qt::Key_Tab);
        QVERIFY(boxen.isEmpty());
        QCOMPARE(feld->date(), erwartet);
        // The text is brought into the full form, so "1.5.2027" has to read "01.05.2027" after
        // leaving the field.
        QCOMPARE(feld->text(), erwartet.toString(QStringLiteral("dd.MM.yyyy")));
        return;
    }
    // No Tab was sent here: the refusal comes with the typing itself, once and not for each
    // further figure.
    QCOMPARE(boxen.size(), 1);
    QCOMPARE(boxen.first().text, QStringLiteral("Das Datum %1 gibt es nicht. Das Feld behält das Datum 20.12.2026.")
                                     .arg(getippt));
    QCOMPARE(feld->date(), QDate(2026, 12, 20));
    // The field takes the date typed next, right after the refusal.
    QCOMPARE(QApplication::focusWidget(), feld);
    // Typed without selecting anything first, so the refusal must have left the field ready to
    // take a new date from its beginning.
    QTest::keyClicks(feld, QStringLiteral("1.5.2027"));
    QCOMPARE(feld->date(), QDate(2027, 5, 1));
}

void TestTzWidgetUtils::calendarDayNamesFit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("popup");
    QTest::newRow("German pop-up") << "de_DE" << true;
    QTest::newRow("German calendar") << "de_DE" << false;
    QTest::newRow("English pop-up") << "en_US" << true;
}

void TestTzWidgetUtils::calendarDayNamesFit()
{
    QFETCH(QString, locale);
    QFETCH(bool, popup);
    const QLocale vorher;
    // Both calendars are built under the row's locale, since the length of the day names depends
    // on it; the old default returns right afterwards.
    QLocale::setDefault(QLocale(locale));
    QDateEdit feld;
    QCalendarWidget eigener;
    QLocale::setDefault(vorher);
    QCalendarWidget *kalender = &eigener;
    if (popup) {
        // Opened as the user opens it: a click on the field's arrow.
        feld.setCalendarPopup(true);
        Tz::initDatumsFeld(&feld);
        feld.resize(160, feld.sizeHint().height());
        feld.show();
        QVERIFY(QTest::qWaitForWindowExposed(&feld));
        // Six pixels from the right edge lies on the arrow. The field was given a fixed width of
        // 160 before, so the point does not depend on its size hint for the width.
        QTest::mouseClick(&feld, Qt::LeftButton, {}, QPoint(feld.width() - 6, feld.height() / 2));
        kalender = feld.calendarWidget();
        QTRY_VERIFY(kalender->isVisible());
    } else {
        Tz::initKalender(kalender);
        kalender->show();
        QVERIFY(QTest::qWaitForWindowExposed(kalender));
    }
    // The day names are the first row of the calendar's table; each must be
    // drawn whole in its column, never elided.
    auto *tabelle = kalender->findChild<QTableView *>();
    QVERIFY(tabelle);
    // Measured in bold, so the columns must have room for the names in that face as well.
    QFont fett = tabelle->font();
    fett.setBold(true);
    const QFontMetrics metrics(fett);
    // With week numbers shown, column 0 holds them and not a day, so the days then begin at column
    // 1.
    const int erste = kalender->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    // The margin an item view keeps on either side of a cell's text.
    const int rand = 2 * (tabelle->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tabelle) + 1);
    for (int spalte = erste; spalte < tabelle->model()->columnCount(); ++spalte) {
        const QString name = tabelle->model()->index(0, spalte).data().toString();
        QVERIFY2(metrics.horizontalAdvance(name) + rand <= tabelle->columnWidth(spalte),
                 qPrintable(QStringLiteral("%1: %2 px in %3 px").arg(name).arg(metrics.horizontalAdvance(name))
                                .arg(tabelle->columnWidth(spalte))));
    }
}

void TestTzWidgetUtils::changedPartsDrawnNow_data()
{
    QTest::addColumn<bool>("geaendert");

    QTest::newRow("a label's text changed: that label drawn") << true;
    QTest::newRow("nothing changed: nothing drawn") << false;
}

void TestTzWidgetUtils::changedPartsDrawnNow()
{
    QFETCH(bool, geaendert);

    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *bereich = new QWidget(&fenster);
    auto *innen = new QVBoxLayout(bereich);
    auto *links = new QLabel(QStringLiteral("12,50 €"), bereich);
    auto *rechts = new QLabel(QStringLiteral("Bestand 3"), bereich);
    innen->addWidget(links);
    innen->addWidget(rechts);
    layout->addWidget(bereich);
    layout->addWidget(new QLineEdit(&fenster));
    fenster.resize(300, 150);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    // Records what is painted in the window from now on, asked for by widget further down.
    ZeichenProtokoll protokoll(&fenster);
    // Waits until the first drawing of the window is finished. vergiss() then drops it, so that
    // what the record holds later comes from the call under test and not from showing the window.
    QTRY_VERIFY(ZeichenProtokoll::zeigtAktuell(&fenster));
    protokoll.vergiss();

    if (geaendert)
        links->setText(QStringLiteral("25,00 €"));
    // Drawn at once, before control is back in the event loop.
    Tz::zeichneGeaendertes(bereich);
    // The label must have been painted exactly in the row that changed it. No event loop has run
    // since the change, so a painting found here was done by the call itself.
    QCOMPARE(protokoll.gemalt(links).isEmpty(), !geaendert);
    QVERIFY2(protokoll.gemalt(rechts).isEmpty(), "an unchanged label drawn again");
    // The line edit lies outside bereich, and the call must not reach it.
    QVERIFY(protokoll.gemalt(fenster.findChild<QLineEdit *>()).isEmpty());
    // Drawing less must not leave anything stale: the window as a whole has to show its present
    // state in both rows.
    QVERIFY(ZeichenProtokoll::zeigtAktuell(&fenster));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included here
// because the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TestTzWidgetUtils)
#include "tst_tzwidgetutils.moc"
