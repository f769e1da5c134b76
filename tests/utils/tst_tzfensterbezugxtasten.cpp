#include "tests/support/logmitschnitt.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/widgeteingabe.h"
#include "tests/support/xtastatur.h"
#include "utils/tzfensterbezug.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QShortcut>
#include <QtTest>

namespace {

// A main window with a field and F12 as its shortcut, and a box over it
// that has the X server's keyboard, its field's keyboard waiting below.
struct FensterMitBox
{
    QMainWindow haupt;
    QLineEdit *eingabe = new QLineEdit(&haupt);
    QShortcut *f12 = new QShortcut(QKeySequence(Qt::Key_F12), &haupt);
    QMessageBox box{QMessageBox::Information, QStringLiteral("Hinweis"), QStringLiteral("Nicht gefunden."),
                    QMessageBox::Ok, &haupt};

    // The main window comes up with the keyboard in its field, then the box
    // over it with the keyboard.
    bool zeige()
    {
        haupt.setCentralWidget(eingabe);
        haupt.resize(400, 120);
        haupt.show();
        if (!XTastatur::warte(QStringLiteral("the main window on the screen"),
                              [this]() { return XTastatur::isZuSehen(haupt.winId()); }, 10000))
            return false;
        XTastatur::gibTastatur(haupt.winId());
        if (!XTastatur::warteAufTastatur(&haupt, 10000))
            return false;
        eingabe->setFocus();
        box.show();
        if (!XTastatur::warte(QStringLiteral("the box on the screen"),
                              [this]() { return XTastatur::isZuSehen(box.winId()); }, 10000))
            return false;
        XTastatur::gibTastatur(box.winId());
        return XTastatur::warteAufTastatur(&box, 10000);
    }
};

} // namespace

// Keys typed through the X server right behind the key that closes a box.
class TestTzFensterBezugXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tasteHinterDerAntwort_data();
    void tasteHinterDerAntwort();
    void tastenWartenAufDieTastatur_data();
    void tastenWartenAufDieTastatur();
    void tastenFuerEinGeschlossenesFenster();
    void kuerzelOhneWortDesFenstersystems_data();
    void kuerzelOhneWortDesFenstersystems();
};

void TestTzFensterBezugXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    Tz::installTastaturRueckgabe();
}

void TestTzFensterBezugXTasten::tasteHinterDerAntwort_data()
{
    QTest::addColumn<QString>("taste");
    QTest::addColumn<int>("kuerzel");
    QTest::addColumn<QString>("feld");
    QTest::newRow("F12, the main window's shortcut") << "F12" << 1 << QString();
    QTest::newRow("a letter, the main window's field") << "a" << 0 << "a";
}

// The clerk answers a box with Return and presses his next key right
// behind it, while the program is busy: the X server gives both to the box,
// which has closed by the time the program reads the second. That key acts
// in the main window, where the keyboard goes back: its shortcut fires (F12
// opens the credit note), its field gets the letter. It was lost.
void TestTzFensterBezugXTasten::tasteHinterDerAntwort()
{
    QFETCH(QString, taste);
    QFETCH(int, kuerzel);
    QFETCH(QString, feld);
    FensterMitBox f;
    int ausgeloest = 0;
    connect(f.f12, &QShortcut::activated, this, [&ausgeloest]() { ++ausgeloest; });
    QVERIFY(f.zeige());
    // The program reads nothing until the X server has handled all four.
    XTastatur tastatur;
    tastatur.druecke({{QStringLiteral("Return"), true, 0},
                      {QStringLiteral("Return"), false, 30},
                      {taste, true, 2},
                      {taste, false, 30}});
    XTASTEN_TRY_VERIFY(!f.box.isVisible(), 10000);
    XTASTEN_TRY_COMPARE(QApplication::activeWindow(), &f.haupt, 10000);
    XTASTEN_TRY_COMPARE(ausgeloest, kuerzel, 10000);
    XTASTEN_TRY_COMPARE(f.eingabe->text(), feld, 10000);
    QVERIFY(f.eingabe->hasFocus());
}

void TestTzFensterBezugXTasten::tastenWartenAufDieTastatur_data()
{
    // How long the window system is silent; whether the clerk types his
    // "c" meanwhile, which the X server gives the main window, showing that
    // it has the keyboard.
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<int>("halteMs");
    QTest::addColumn<bool>("dazwischen");
    QTest::newRow("2 s, idle") << false << 2000 << false;
    QTest::newRow("2 s, busy") << true << 2000 << false;
    QTest::newRow("a key typed while it is silent") << false << 15000 << true;
}

// The clerk answers a box with Return and types "a", F12 and "b" right
// behind it, while the program reads nothing; the window system tells the
// program only 2 s later that the main window has the keyboard again (the
// window manager of a busy machine). His keys wait for the main window to
// have the keyboard however long that takes, and act there in the order
// typed: F12's shortcut fires once, after the "a" and before the "b", and
// no key acts while the main window lacks the keyboard; the "c" he types
// then follows them. A key the X server gives the main window meanwhile
// shows that it has the keyboard: they act then, not only once the window
// system speaks. F12 was lost (given to the main window before it was
// active, half a second after the box closed), and the letters went into a
// window that did not have the keyboard.
void TestTzFensterBezugXTasten::tastenWartenAufDieTastatur()
{
    QFETCH(bool, ausgelastet);
    QFETCH(int, halteMs);
    QFETCH(bool, dazwischen);
    FensterMitBox f;
    const auto hatTastatur = [&f]() {
        return QApplication::activeWindow() == &f.haupt && QGuiApplication::focusWindow() == f.haupt.windowHandle();
    };
    int ausgeloest = 0;
    QString textBeiF12;
    bool f12MitTastatur = true;
    QElapsedTimer uhr;
    qint64 f12Nach = -1;
    connect(f.f12, &QShortcut::activated, this, [&]() {
        ++ausgeloest;
        textBeiF12 = f.eingabe->text();
        f12MitTastatur = f12MitTastatur && hatTastatur();
        f12Nach = uhr.isValid() ? uhr.elapsed() : -1;
    });
    QStringList ohneTastatur;
    connect(f.eingabe, &QLineEdit::textChanged, this, [&](const QString &text) {
        if (!hatTastatur())
            ohneTastatur << text;
    });
    QVERIFY(f.zeige());
    XTastatur tastatur;
    RechnerLast last(ausgelastet);
    uhr.start();
    XTastatur::SpaeteTastatur spaet(halteMs);
    // The program reads nothing until the X server has handled them all.
    tastatur.druecke({{QStringLiteral("Return"), true, 0},
                      {QStringLiteral("a"), true, 2},
                      {QStringLiteral("Return"), false, 30},
                      {QStringLiteral("a"), false, 10},
                      {QStringLiteral("F12"), true, 20},
                      {QStringLiteral("F12"), false, 30},
                      {QStringLiteral("b"), true, 20},
                      {QStringLiteral("b"), false, 30}});
    XTASTEN_TRY_VERIFY(!f.box.isVisible(), 10000);
    if (dazwischen) {
        tastatur.tippe(QStringLiteral("c"), 40);
        QVERIFY(tastatur.warteBisAngekommen());
    }
    XTASTEN_TRY_COMPARE(ausgeloest, 1, halteMs + 10000);
    XTASTEN_TRY_COMPARE(f.eingabe->text(), QString::fromLatin1(dazwischen ? "abc" : "ab"), 10000);
    QCOMPARE(textBeiF12, QStringLiteral("a"));
    QVERIFY(f12MitTastatur);
    QCOMPARE(ohneTastatur, QStringList());
    // They waited for the main window to have the keyboard: the window
    // system's word, or the "c" that reached it.
    if (dazwischen)
        QVERIFY2(f12Nach < halteMs, qPrintable(QStringLiteral("F12 acted after %1 ms").arg(f12Nach)));
    else
        QVERIFY2(f12Nach >= halteMs, qPrintable(QStringLiteral("F12 acted after %1 ms").arg(f12Nach)));
    // What he types next follows them.
    tastatur.tippe(QStringLiteral("d"), 40);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(f.eingabe->text(), QString::fromLatin1(dazwischen ? "abcd" : "abd"), 10000);
    QCOMPARE(ausgeloest, 1);
    QVERIFY(f.eingabe->hasFocus());
}

// The keys typed behind the box's Return wait for the main window, and the
// program closes that window before it has the keyboard: nothing they were
// meant for is left. They act nowhere, not in the window that gets the
// keyboard next (F12 there would open what he did not ask for, his letters
// would land in its field), and the log names them: keys without their
// characters, which may have been a password, only how many.
void TestTzFensterBezugXTasten::tastenFuerEinGeschlossenesFenster()
{
    FensterMitBox f;
    int ausgeloest = 0;
    connect(f.f12, &QShortcut::activated, this, [&ausgeloest]() { ++ausgeloest; });
    QMainWindow zweites;
    auto *zweitesFeld = new QLineEdit(&zweites);
    zweites.setCentralWidget(zweitesFeld);
    zweites.resize(400, 120);
    int zweitesAusgeloest = 0;
    auto *zweitesF12 = new QShortcut(QKeySequence(Qt::Key_F12), &zweites);
    connect(zweitesF12, &QShortcut::activated, this, [&zweitesAusgeloest]() { ++zweitesAusgeloest; });
    QVERIFY(f.zeige());
    LogMitschnitt log;
    XTastatur tastatur;
    {
        XTastatur::SpaeteTastatur spaet(3000);
        tastatur.druecke({{QStringLiteral("Return"), true, 0},
                          {QStringLiteral("Return"), false, 30},
                          {QStringLiteral("a"), true, 20},
                          {QStringLiteral("a"), false, 30},
                          {QStringLiteral("F12"), true, 20},
                          {QStringLiteral("F12"), false, 30},
                          {QStringLiteral("b"), true, 20},
                          {QStringLiteral("b"), false, 30}});
        XTASTEN_TRY_VERIFY(!f.box.isVisible(), 10000);
        QVERIFY(tastatur.warteBisAngekommen());
        // The program closes the main window while its keys wait, and shows
        // another window, which gets the keyboard.
        f.haupt.hide();
        zweites.show();
        XTASTEN_TRY_VERIFY(XTastatur::isZuSehen(zweites.winId()), 10000);
        XTastatur::gibTastatur(zweites.winId());
    }
    QVERIFY(XTastatur::warteAufTastatur(&zweites, 10000));
    XTASTEN_TRY_VERIFY(log.text().contains(QStringLiteral("Tasten für ein geschlossenes Fenster verworfen")), 10000);
    QVERIFY2(log.text().contains(QStringLiteral("F12 2 Zeichen")), qPrintable(log.text()));
    QCOMPARE(ausgeloest, 0);
    QCOMPARE(zweitesAusgeloest, 0);
    QCOMPARE(f.eingabe->text(), QString());
    QCOMPARE(zweitesFeld->text(), QString());
    // What he types now is that window's.
    zweitesFeld->setFocus();
    tastatur.tippe(QStringLiteral("d"), 40);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(zweitesFeld->text(), QStringLiteral("d"), 10000);
}

void TestTzFensterBezugXTasten::kuerzelOhneWortDesFenstersystems_data()
{
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("idle") << false;
    QTest::newRow("busy") << true;
}

// The X server has given the main window the keyboard, but Qt names no
// window active: it missed the window system's word (a window manager's
// focus going back as a dialog closes, read in the wrong order on a busy
// machine). The clerk's letters reach the field all the same; his F12 did
// nothing, as a shortcut counts only in the active window. The key itself
// shows that the window has the keyboard: F12 acts, once, after the letter
// before it, and the window is active.
void TestTzFensterBezugXTasten::kuerzelOhneWortDesFenstersystems()
{
    QFETCH(bool, ausgelastet);
    FensterMitBox f;
    int ausgeloest = 0;
    QString textBeiF12;
    connect(f.f12, &QShortcut::activated, this, [&]() {
        ++ausgeloest;
        textBeiF12 = f.eingabe->text();
    });
    QVERIFY(f.zeige());
    f.box.close();
    XTASTEN_TRY_COMPARE(QApplication::activeWindow(), &f.haupt, 10000);
    XTastatur::gibTastatur(f.haupt.winId());
    f.eingabe->setFocus();
    // Qt hears that no window of the program has the keyboard; the X
    // server keeps giving it to the main window.
    WidgetEingabe::vergissAktivesFenster();
    XTASTEN_TRY_VERIFY(QApplication::activeWindow() == nullptr, 10000);
    XTastatur tastatur;
    RechnerLast last(ausgelastet);
    tastatur.druecke({{QStringLiteral("a"), true, 0},
                      {QStringLiteral("a"), false, 30},
                      {QStringLiteral("F12"), true, 40},
                      {QStringLiteral("F12"), false, 30}});
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(ausgeloest, 1, 10000);
    QCOMPARE(textBeiF12, QStringLiteral("a"));
    XTASTEN_TRY_COMPARE(QApplication::activeWindow(), &f.haupt, 10000);
    tastatur.tippe(QStringLiteral("b"), 40);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(f.eingabe->text(), QStringLiteral("ab"), 10000);
    QCOMPARE(ausgeloest, 1);
}

QTEST_MAIN(TestTzFensterBezugXTasten)
#include "tst_tzfensterbezugxtasten.moc"
