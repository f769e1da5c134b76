#include "tests/support/logmitschnitt.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/widgeteingabe.h"
#include "tests/support/xtastatur.h"
#include "utils/tzfensterbezug.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QShortcut>
#include <QWindow>
#include <QtTest>

#include <algorithm>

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
    void tastaturBleibtNachEinemFensterOhneSie_data();
    void tastaturBleibtNachEinemFensterOhneSie();
    void klickVorDenTasten_data();
    void klickVorDenTasten();
};

void TestTzFensterBezugXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    Tz::installTastaturRueckgabe();
    Tz::installSpaeterKlick();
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
// behind it, while the program reads nothing; the word that the main window
// has the keyboard again reaches the program only 2 s later (held back
// here, as a busy machine's window system may deliver it late), while the
// X server gives the main window the keyboard at once. His keys wait for
// the main window to have the keyboard, and act there in the order typed:
// F12's shortcut fires once, after the "a" and before the "b", and no key
// acts while the main window lacks the keyboard; the "c" he types then
// follows them. They do not wait for the late word: once Qt names no
// window active, the program asks the X server, which has given the main
// window the keyboard, and a key the X server gives the main window shows
// as much. F12 was lost (given to the main window before it was active,
// half a second after the box closed), and the letters went into a window
// that did not have the keyboard.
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
    // They waited for the main window to have the keyboard as the X server
    // has it, not for the late word.
    QVERIFY2(f12Nach < halteMs, qPrintable(QStringLiteral("F12 acted after %1 ms").arg(f12Nach)));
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

void TestTzFensterBezugXTasten::tastaturBleibtNachEinemFensterOhneSie_data()
{
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("idle") << false;
    QTest::newRow("busy") << true;
}

// A window Qt took as active on the word of its own request for it (Qt
// hears its requests to the window manager as well) goes before the X server
// gave it the keyboard, and Qt hears its request for the main window right
// after (the busy popup after a send, and the main window asked for as it
// went): the keyboard stayed in the main window all along. Qt's X layer
// named no window active a tenth of a second after the popup went, as no
// word of the X server came, its focus not having moved: the clerk saw no
// cursor in the field and F12 did nothing until he clicked the window. The
// main window stays active, the keyboard in its field, and his keys act
// there.
void TestTzFensterBezugXTasten::tastaturBleibtNachEinemFensterOhneSie()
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
    f.eingabe->setFocus();
    QTRY_VERIFY(f.eingabe->hasFocus());

    // A window beside it that no window manager places or activates: the X
    // server's keyboard stays in the main window.
    auto *popup = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    popup->resize(200, 60);
    popup->show();
    QVERIFY(XTastatur::warte(QStringLiteral("the popup on the screen"),
                             [popup]() { return XTastatur::isZuSehen(popup->winId()); }, 10000));
    XTastatur::meldeAktivierung(popup->winId());
    XTASTEN_TRY_COMPARE(QApplication::activeWindow(), popup, 10000);
    RechnerLast last(ausgelastet);
    bool keinesAktiv = false;
    connect(qApp, &QGuiApplication::focusWindowChanged, &f.haupt, [&keinesAktiv](QWindow *fenster) {
        keinesAktiv = keinesAktiv || !fenster;
    });
    // The word for the main window waits in the program's queue as the
    // popup goes, so that the program reads it right after, well within
    // the tenth of a second its X layer waits, however busy the machine.
    XTastatur::meldeAktivierung(f.haupt.winId());
    delete popup;
    // Qt names no window active once it has waited for the X server's word.
    XTASTEN_TRY_VERIFY(keinesAktiv, 10000);
    XTASTEN_TRY_COMPARE(QApplication::activeWindow(), &f.haupt, 10000);
    XTASTEN_TRY_VERIFY(f.eingabe->hasFocus(), 10000);
    XTastatur tastatur;
    tastatur.druecke({{QStringLiteral("a"), true, 0},
                      {QStringLiteral("a"), false, 30},
                      {QStringLiteral("F12"), true, 40},
                      {QStringLiteral("F12"), false, 30}});
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(ausgeloest, 1, 10000);
    QCOMPARE(textBeiF12, QStringLiteral("a"));
    tastatur.tippe(QStringLiteral("b"), 40);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(f.eingabe->text(), QStringLiteral("ab"), 10000);
    QCOMPARE(ausgeloest, 1);
    QCOMPARE(QApplication::activeWindow(), &f.haupt);
}

void TestTzFensterBezugXTasten::klickVorDenTasten_data()
{
    // The field the clerk typed "Meyer" into (a line edit, an editable
    // combo box), whether "Meyer" stands marked there, what he types right
    // behind his click on "Senden", and whether the window manager holds
    // the click until he has typed it; a last row types before the click.
    QTest::addColumn<bool>("combo");
    QTest::addColumn<bool>("markiert");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<bool>("gehalten");
    QTest::addColumn<bool>("vorDemKlick");
    QTest::addColumn<QString>("besteller");
    QTest::addColumn<QString>("nummer");
    QTest::newRow("line edit, a key, the click held") << false << false << "b" << true << false << "Meyer" << "b";
    QTest::newRow("line edit marked, two keys, the click held")
        << false << true << "bt" << true << false << "Meyer" << "bt";
    QTest::newRow("combo box, two keys, the click held") << true << false << "bt" << true << false << "Meyer"
                                                         << "bt";
    QTest::newRow("combo box marked, a key, the click held") << true << true << "b" << true << false << "Meyer"
                                                             << "b";
    QTest::newRow("line edit, a key, the click at once") << false << false << "b" << false << false << "Meyer"
                                                         << "b";
    QTest::newRow("line edit, a key typed before the click") << false << false << "b" << false << true << "Meyerb"
                                                             << "";
}

// The clerk has typed "Meyer" into "Besteller", clicks "Senden" and at once
// types his next number; the button sends what "Besteller" holds and puts
// the keyboard in the number field. A window manager that holds the click
// until it has raised the window hands it on only after his keys, which
// reach the field at once; the X server's times say the click came first.
// The click acts first: "Senden" finds "Meyer", as the clerk left it, and
// his keys go into the number field, in order. The order was sent for
// "Meyerb", and the "b" was missing from his number. Keys typed before the
// click stay in the field.
void TestTzFensterBezugXTasten::klickVorDenTasten()
{
    QFETCH(bool, combo);
    QFETCH(bool, markiert);
    QFETCH(QString, getippt);
    QFETCH(bool, gehalten);
    QFETCH(bool, vorDemKlick);
    QFETCH(QString, besteller);
    QFETCH(QString, nummer);
    QDialog dlg;
    auto *layout = new QVBoxLayout(&dlg);
    auto *zeile = new QLineEdit;
    auto *auswahl = new QComboBox;
    auswahl->setEditable(true);
    auswahl->addItems({QStringLiteral("Schulz"), QStringLiteral("Meier")});
    QWidget *feld = combo ? static_cast<QWidget *>(auswahl) : zeile;
    QLineEdit *text = combo ? auswahl->lineEdit() : zeile;
    auto *senden = new QPushButton(QStringLiteral("Senden"));
    auto *nummernfeld = new QLineEdit;
    layout->addWidget(feld);
    layout->addWidget(senden);
    layout->addWidget(nummernfeld);
    (combo ? zeile : static_cast<QWidget *>(auswahl))->hide();
    QStringList gesendet;
    connect(senden, &QPushButton::clicked, &dlg, [&]() {
        gesendet << text->text();
        nummernfeld->setFocus(Qt::OtherFocusReason);
    });
    dlg.resize(300, 160);
    dlg.show();
    QVERIFY(XTastatur::warte(QStringLiteral("the dialog on the screen"),
                             [&dlg]() { return XTastatur::isZuSehen(dlg.winId()); }, 10000));
    XTastatur::gibTastatur(dlg.winId());
    QVERIFY(XTastatur::warteAufTastatur(&dlg, 10000));
    feld->setFocus(Qt::OtherFocusReason);
    text->setText(QStringLiteral("Meyer"));
    if (markiert)
        text->selectAll();
    QTRY_VERIFY(feld->hasFocus());

    XTastatur tastatur;
    const QPoint punkt = senden->mapToGlobal(senden->rect().center());
    if (vorDemKlick) {
        tastatur.tippe(getippt, 40);
        QVERIFY(tastatur.warteBisAngekommen());
        XTASTEN_TRY_COMPARE(text->text(), QStringLiteral("Meyer") + getippt, 10000);
        tastatur.klicke(punkt);
    } else if (gehalten) {
        // On the button's own X window: a window manager holds clicks on
        // the window's frame and the window itself already.
        XTastatur::GehaltenerKlick griff(senden->winId());
        QVERIFY(griff.isGehalten());
        tastatur.klicke(punkt);
        // A hand's pace after the click (one in the same millisecond
        // could have come before it as well).
        tastatur.tippe(getippt, 40, {}, 40);
        QVERIFY(tastatur.warteBisAngekommen());
        // His keys reached the field while the click was held.
        XTASTEN_TRY_COMPARE(text->text(), (markiert ? QString() : QStringLiteral("Meyer")) + getippt, 10000);
        QCOMPARE(gesendet, QStringList());
        griff.gibFrei();
    } else {
        tastatur.klicke(punkt);
        tastatur.tippe(getippt, 40, {}, 40);
    }
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(gesendet.size(), 1, 10000);
    QCOMPARE(gesendet, QStringList{besteller});
    XTASTEN_TRY_COMPARE(nummernfeld->text(), nummer, 10000);
    QCOMPARE(text->text(), besteller);
    QCOMPARE(text->selectedText(), markiert && !vorDemKlick ? besteller : QString());
    QVERIFY(nummernfeld->hasFocus());
    // What he types next follows his number.
    tastatur.tippe(QStringLiteral("7"), 40);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(nummernfeld->text(), nummer + QStringLiteral("7"), 10000);
    QCOMPARE(text->text(), besteller);
}

QTEST_MAIN(TestTzFensterBezugXTasten)
#include "tst_tzfensterbezugxtasten.moc"
