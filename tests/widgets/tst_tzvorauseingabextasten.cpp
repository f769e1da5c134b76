#include "tests/support/fensterfolge.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/xtastatur.h"
#include "tests/support/xtastenzeiten.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with a number field and its keeper of keys typed ahead, shown
// with the keyboard in the field; what each look-up would search is kept
// in gesucht.
struct Nummernfenster
{
    QWidget fenster;
    QLineEdit *feld = new QLineEdit(&fenster);
    TzVorauseingabe vorauseingabe{feld, &fenster};
    QStringList gesucht;

    Nummernfenster()
    {
        auto *layout = new QVBoxLayout(&fenster);
        layout->addWidget(feld);
        fenster.resize(300, 80);
        QObject::connect(&vorauseingabe, &TzVorauseingabe::suche, &fenster, [this]() {
            gesucht << feld->text();
            feld->clear();
        });
    }
    // The field looks up what its own Enter ends, as the number fields of
    // the windows do.
    void sucheBeiEnter()
    {
        QObject::connect(feld, &QLineEdit::returnPressed, &fenster, [this]() {
            gesucht << feld->text();
            feld->clear();
        });
    }
    bool zeige()
    {
        fenster.show();
        fenster.activateWindow();
        if (!QTest::qWaitForWindowActive(&fenster))
            return false;
        feld->setFocus(Qt::OtherFocusReason);
        return feld->hasFocus();
    }
};

// A dialog's field and its "OK", the default button, which accepts it.
QLineEdit *legeFeldMitOkAn(QDialog &dialog)
{
    auto *layout = new QVBoxLayout(&dialog);
    auto *feld = new QLineEdit(&dialog);
    layout->addWidget(feld);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return feld;
}

// A window's field that gets the window's offer, 4, selected, only once
// the first key typed into it is done.
struct SpaeteFuellung : QObject
{
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        auto *feld = qobject_cast<QLineEdit *>(objekt);
        if (feld && event->type() == QEvent::KeyRelease && !gefuellt && !feld->text().isEmpty()) {
            gefuellt = true;
            feld->setText(QStringLiteral("4"));
            feld->selectAll();
        }
        return false;
    }
    bool gefuellt = false;
};

} // namespace

// Keys typed ahead into a number field around the window of its look-up's
// wait, as the X server delivers them.
class TestTzVorauseingabeXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyPressedAsTheWaitEndsIsTypedAhead_data();
    void keyPressedAsTheWaitEndsIsTypedAhead();
    void keysTypedAsAWindowGoesReachTheField_data();
    void keysTypedAsAWindowGoesReachTheField();
    void keyFollowingTheKeyboardToAQuestionIsTheQuestions();
    void keyTypedIntoAQuestionWithoutTheKeyboardIsTheQuestions_data();
    void keyTypedIntoAQuestionWithoutTheKeyboardIsTheQuestions();
    void capitalsTypedWhileTheWaitShowsKeepTheirCase_data();
    void capitalsTypedWhileTheWaitShowsKeepTheirCase();
    void scanReachingAQuestionWaitsWhole_data();
    void scanReachingAQuestionWaitsWhole();
    void keysInAWindowsFieldStayThere_data();
    void keysInAWindowsFieldStayThere();
    void boxComingByItselfTakesOnlyKeysTypedAfter_data();
    void boxComingByItselfTakesOnlyKeysTypedAfter();
    void returnRightAfterAScanAnswersTheBox_data();
    void returnRightAfterAScanAnswersTheBox();
    void scanEndedByTabIsLookedUp_data();
    void scanEndedByTabIsLookedUp();
    void windowComingUpAsALookUpEndsTakesKeysAndClicks();
    void boxOfABusyPhaseAnswersAfterANestedPhase_data();
    void boxOfABusyPhaseAnswersAfterANestedPhase();
    void scanWhereNoFieldTakesTextIsLookedUp_data();
    void scanWhereNoFieldTakesTextIsLookedUp();
};

void TestTzVorauseingabeXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    TzWarteDialog::install();
}

// The answer comes while the window of the wait has the keyboard, and the
// scanner's next key reaches the X server at that moment, before the
// window goes: the key was sent to a window that is gone once the program
// reads it. It is typed ahead all the same, and given to the number field
// after the look-up, with its Enter starting the next one; capitals typed
// with Shift keep their case.
void TestTzVorauseingabeXTasten::keyPressedAsTheWaitEndsIsTypedAhead_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("nummer");
    QTest::newRow("a digit") << "7\r"
                             << "7";
    QTest::newRow("capitals with Shift") << "AHK-3100\r"
                                         << "AHK-3100";
}

void TestTzVorauseingabeXTasten::keyPressedAsTheWaitEndsIsTypedAhead()
{
    QFETCH(QString, getippt);
    QFETCH(QString, nummer);
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    QWidget &fenster = nf.fenster;
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    const QStringList &gesucht = nf.gesucht;
    // The window of the wait shows at once.
    const int anzeigeVorher = TzWarten::setAnzeigeVerzoegerung(0);
    const auto zurueck = qScopeGuard([anzeigeVorher]() { TzWarten::setAnzeigeVerzoegerung(anzeigeVorher); });
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    bool gesendet = false;
    vorauseingabe.beginneSuche();
    {
        TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 10000);
        const auto fertig = [&]() {
            auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
            if (!gesendet && dialog && dialog->isActiveWindow()) {
                // The keys are at the X server, sent to the window of the
                // wait, when the answer ends it.
                gesendet = true;
                tastatur.tippe(getippt, 1);
                const QDeadlineTimer frist(5000);
                while (!tastatur.isFertig() && !frist.hasExpired()) {
                }
            }
            return gesendet;
        };
        QCOMPARE(warten.warte(fertig, 5), TzWarten::Ergebnis::Fertig);
    }
    vorauseingabe.beendeSuche();
    QVERIFY(gesendet);
    QTRY_COMPARE(gesucht, QStringList{nummer});
    QTRY_VERIFY(!vorauseingabe.isOffen());
    QCOMPARE(QApplication::activeWindow(), &fenster);
}

void TestTzVorauseingabeXTasten::keysTypedAsAWindowGoesReachTheField_data()
{
    // The window of the look-up that goes: "wait", the window of its wait
    // for the server, as the answer comes; "question", a question answered.
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<int>("verzoegerung");
    QTest::newRow("the window of the wait, 1 ms") << "wait" << 1;
    QTest::newRow("the window of the wait, keys of one ms") << "wait" << 0;
    QTest::newRow("a question, 1 ms") << "question" << 1;
}

// A window of the look-up goes while the scanner types on, and a window
// manager has not yet given the keyboard back (a busy machine's comes
// late; the test holds the X server for the program meanwhile): the keys
// typed then reach the number field's window all the same and are typed
// ahead, the code looked up whole after the look-up. Without a window
// manager the program's own hand-back does the same at once.
void TestTzVorauseingabeXTasten::keysTypedAsAWindowGoesReachTheField()
{
    QFETCH(QString, fenster);
    QFETCH(int, verzoegerung);
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    // The field looks up what its own Enter ends, as the windows do: on a
    // busy machine the keys may reach the program only once the look-up
    // has ended, and the field takes them itself.
    nf.sucheBeiEnter();
    // The clerk's mouse rests outside the program's windows, where the X
    // server would send keys typed while no window has the keyboard.
    QCursor::setPos(nf.fenster.screen()->geometry().bottomRight());
    const int anzeigeVorher = TzWarten::setAnzeigeVerzoegerung(0);
    const auto zurueck = qScopeGuard([anzeigeVorher]() { TzWarten::setAnzeigeVerzoegerung(anzeigeVorher); });
    std::unique_ptr<XTastatur::Sperre> sperre;
    vorauseingabe.beginneSuche();
    if (fenster == QLatin1String("wait")) {
        TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 10000);
        const auto fertig = [&]() {
            auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
            // The answer comes while the window of the wait has the keyboard.
            if (!sperre && dialog && dialog->isActiveWindow())
                sperre = std::make_unique<XTastatur::Sperre>();
            return sperre != nullptr;
        };
        QCOMPARE(warten.warte(fertig, 5), TzWarten::Ergebnis::Fertig);
    } else {
        vorauseingabe.merkeFrage();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Pelmora Kordo"),
                        QStringLiteral("Der Artikel befindet sich bereits im Warenkorb."));
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        sperre = std::make_unique<XTastatur::Sperre>();
        box.done(QMessageBox::Ok);
    }
    QVERIFY(sperre);
    sperre->tippe(QStringLiteral("4711\r"), verzoegerung);
    sperre.reset();
    vorauseingabe.beendeSuche();
    QTRY_COMPARE(nf.gesucht, QStringList{"4711"});
    QTRY_VERIFY(!vorauseingabe.isOffen());
    QCOMPARE(QApplication::activeWindow(), &nf.fenster);
}

// A question of the look-up shows while the number field's window keeps
// the keyboard, and gets it a moment later (from a window manager); the
// clerk's key follows it at once, before the program has taken in that the
// question has the keyboard. The key is the question's, where the clerk
// sees the focus: his 5 replaces the 4 the question offers, and nothing is
// typed ahead for the number field.
void TestTzVorauseingabeXTasten::keyFollowingTheKeyboardToAQuestionIsTheQuestions()
{
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    vorauseingabe.beginneSuche();
    vorauseingabe.merkeFrage();
    QDialog frage;
    auto *layout = new QVBoxLayout(&frage);
    auto *angebot = new QLineEdit(QStringLiteral("4"), &frage);
    layout->addWidget(angebot);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &frage));
    angebot->selectAll();
    angebot->setFocus();
    frage.setWindowModality(Qt::ApplicationModal);
    // It comes up without the keyboard.
    frage.setAttribute(Qt::WA_ShowWithoutActivating);
    frage.show();
    // The program reads nothing meanwhile: what the X server sends it from
    // now on is read in one go.
    const QDeadlineTimer frist(10000);
    while (!XTastatur::isZuSehen(frage.winId()) && !frist.hasExpired()) {
    }
    QVERIFY(XTastatur::isZuSehen(frage.winId()));
    QCOMPARE(QGuiApplication::focusWindow(), nf.fenster.windowHandle());
    {
        XTastatur::Sperre sperre;
        sperre.gibTastatur(frage.winId());
        sperre.tippe(QStringLiteral("5"), 0);
    }
    QTRY_COMPARE(angebot->text(), QStringLiteral("5"));
    QVERIFY(!vorauseingabe.hatEingabe());
    frage.reject();
    vorauseingabe.beendeSuche();
    QTRY_VERIFY(!vorauseingabe.isOffen());
    QCOMPARE(nf.gesucht, QStringList());
    QCOMPARE(nf.feld->text(), QString());
}

void TestTzVorauseingabeXTasten::keyTypedIntoAQuestionWithoutTheKeyboardIsTheQuestions_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<QString>("angeboten");
    QTest::newRow("a person's 5") << "5" << 120 << "5";
    QTest::newRow("a person's 12") << "12" << 80 << "12";
}

// The question shows, and a busy window manager has yet to give it the
// keyboard: the X server still sends the keys to the number field's
// window, which the question blocks. The clerk sees the question and types
// his answer: it goes into the question's field (replacing the 4 offered,
// as typed there), not into the number field as if typed before it showed.
void TestTzVorauseingabeXTasten::keyTypedIntoAQuestionWithoutTheKeyboardIsTheQuestions()
{
    QFETCH(QString, getippt);
    QFETCH(int, verzoegerung);
    QFETCH(QString, angeboten);
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    vorauseingabe.beginneSuche();
    vorauseingabe.merkeFrage();
    QDialog frage;
    auto *layout = new QVBoxLayout(&frage);
    auto *angebot = new QLineEdit(QStringLiteral("4"), &frage);
    layout->addWidget(angebot);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &frage));
    angebot->selectAll();
    angebot->setFocus();
    frage.setWindowModality(Qt::ApplicationModal);
    frage.setAttribute(Qt::WA_ShowWithoutActivating);
    frage.show();
    QTRY_VERIFY(XTastatur::isZuSehen(frage.winId()));
    XTastatur::gibTastatur(nf.fenster.winId());
    XTastatur tastatur;
    tastatur.tippe(getippt, verzoegerung, {}, 50);
    QTRY_VERIFY(tastatur.isFertig());
    QVERIFY(tastatur.warteBisAngekommen());
    QTRY_COMPARE(angebot->text(), angeboten);
    QVERIFY(!vorauseingabe.hatEingabe());
    frage.reject();
    vorauseingabe.beendeSuche();
    QTRY_VERIFY(!vorauseingabe.isOffen());
    QCOMPARE(nf.gesucht, QStringList());
    QCOMPARE(nf.feld->text(), QString());
}

void TestTzVorauseingabeXTasten::capitalsTypedWhileTheWaitShowsKeepTheirCase_data()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::newRow("1 ms") << 1;
    QTest::newRow("5 ms") << 5;
}

// Numbers typed with Shift for their capitals while the window of the
// look-up's wait shows, read from the X connection since the wait blocks
// the number field: each key once, in order, with its case.
void TestTzVorauseingabeXTasten::capitalsTypedWhileTheWaitShowsKeepTheirCase()
{
    QFETCH(int, verzoegerung);
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    const QStringList &gesucht = nf.gesucht;
    // The window of the wait shows at once.
    const int anzeigeVorher = TzWarten::setAnzeigeVerzoegerung(0);
    const auto zurueck = qScopeGuard([anzeigeVorher]() { TzWarten::setAnzeigeVerzoegerung(anzeigeVorher); });
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    bool getippt = false;
    vorauseingabe.beginneSuche();
    {
        TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 10000);
        const auto fertig = [&]() {
            auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
            if (!getippt && dialog && dialog->isVisible()) {
                getippt = true;
                tastatur.tippe(QStringLiteral("AHK-3100\rW712/75\r"), verzoegerung);
            }
            return getippt && tastatur.isFertig();
        };
        QCOMPARE(warten.warte(fertig, 5), TzWarten::Ergebnis::Fertig);
        // What the server sent is read while the wait still shows.
        QGuiApplication::sync();
        QCoreApplication::processEvents();
    }
    vorauseingabe.beendeSuche();
    QTRY_COMPARE(gesucht, (QStringList{"AHK-3100", "W712/75"}));
    QTRY_VERIFY(!vorauseingabe.isOffen());
}

void TestTzVorauseingabeXTasten::scanReachingAQuestionWaitsWhole_data()
{
    // The question: "box", a message box that takes its buttons' letters
    // as answers; "field", a window whose field offers 4, selected; "field
    // filled late", one whose field gets its 4 only after the scan's first
    // key has reached it.
    QTest::addColumn<QString>("frage");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("verzoegerung");
    // When each code's Enter comes after its last key (-1: none comes).
    QTest::addColumn<int>("enterNach");
    QTest::addColumn<QStringList>("gesuchtErwartet");
    QTest::addColumn<QString>("feldErwartet");
    // Codes with a key twice in turn, each key of the burst stamped with
    // the same millisecond by a loaded X server.
    const QStringList doppelte{"ZZ902", "C30007", "BB-203", "MO-501"};
    QTest::newRow("box, keys of one ms") << "box" << doppelte << 0 << 0 << doppelte << QString();
    QTest::newRow("field, keys of one ms") << "field" << doppelte << 0 << 0 << doppelte << QString();
    // The scan's Enter comes 2 s after its code, on a loaded machine; a
    // code whose Enter does not come at all is left whole in the number
    // field for the clerk. The box's "&Abbrechen" is never pressed by its A.
    QTest::newRow("box, Enter 2 s late") << "box" << QStringList{"LA101"} << 1 << 2000 << QStringList{"LA101"}
                                         << QString();
    QTest::newRow("box, no Enter") << "box" << QStringList{"LA101"} << 1 << -1 << QStringList() << "LA101";
    QTest::newRow("field, Enter 2 s late") << "field" << QStringList{"4711"} << 1 << 2000 << QStringList{"4711"}
                                           << QString();
    QTest::newRow("field filled late") << "field filled late" << QStringList{"W713/75"} << 1 << 0
                                       << QStringList{"W713/75"} << QString();
}

// A look-up's question is up when a scanner's codes reach it: each key of
// them, also the second of two alike stamped with one millisecond, waits
// for the number field, and after the question each code is looked up
// whole, in order (or, without its Enter, stands whole in the field). The
// question is untouched: no letter of a code answered the box, and a field
// holds what the window gave it, selected as it was, also where the window
// gave it only after the scan's first key.
void TestTzVorauseingabeXTasten::scanReachingAQuestionWaitsWhole()
{
    QFETCH(QString, frage);
    QFETCH(QStringList, codes);
    QFETCH(int, verzoegerung);
    QFETCH(int, enterNach);
    QFETCH(QStringList, gesuchtErwartet);
    QFETCH(QString, feldErwartet);
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    // The question the look-up asks.
    vorauseingabe.beginneSuche();
    vorauseingabe.merkeFrage();
    SpaeteFuellung spaet;
    std::unique_ptr<QDialog> dialog;
    QLineEdit *angebot = nullptr;
    QMessageBox *box = nullptr;
    if (frage == QLatin1String("box")) {
        box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pelmora Kordo"),
                              QStringLiteral("Der Artikel befindet sich bereits im Warenkorb."));
        box->addButton(QStringLiteral("&Ja, erneut aufnehmen"), QMessageBox::YesRole);
        box->setDefaultButton(box->addButton(QStringLiteral("&Nein, nur Menge erhöhen"), QMessageBox::NoRole));
        box->addButton(QStringLiteral("&Abbrechen"), QMessageBox::RejectRole);
        dialog.reset(box);
    } else {
        dialog = std::make_unique<QDialog>();
        auto *layout = new QVBoxLayout(dialog.get());
        angebot = new QLineEdit(dialog.get());
        layout->addWidget(angebot);
        layout->addWidget(new QPushButton(QStringLiteral("OK"), dialog.get()));
        if (frage == QLatin1String("field filled late")) {
            // The window fills its field once the first key has reached it.
            angebot->installEventFilter(&spaet);
        } else {
            angebot->setText(QStringLiteral("4"));
            angebot->selectAll();
        }
        angebot->setFocus();
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    XTastenZeiten zeiten;
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    if (enterNach < 0)
        tastatur.tippe(codes.join(QString()), verzoegerung);
    else if (enterNach == 0)
        tastatur.tippe(codes.join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerung);
    else
        tastatur.scanne(codes, verzoegerung, 0, enterNach);
    QVERIFY(tastatur.warteBisAngekommen());
    // What was typed is told: at its Enter, or, without one, once no Enter
    // can come any more.
    const QString ganz = codes.join(QString());
    const auto erzaehlt = [&]() {
        return enterNach >= 0 || (vorauseingabe.hatEingabe() && !angebot) || (angebot && angebot->text() != ganz);
    };
    QTRY_VERIFY_WITH_TIMEOUT(erzaehlt(), 6000);
    if (verzoegerung == 0)
        QVERIFY2(zeiten.gleicheImSelbenTakt(), "no two keys alike shared a millisecond");
    QVERIFY2(dialog->isVisible(), "a key of the scan answered the question");
    if (box) {
        QCOMPARE(box->clickedButton(), nullptr);
        // The clerk answers it.
        QTest::mouseClick(box->buttons().at(1), Qt::LeftButton);
    } else {
        QCOMPARE(angebot->text(), QStringLiteral("4"));
        QCOMPARE(angebot->selectedText(), QStringLiteral("4"));
        dialog->reject();
    }
    QTRY_VERIFY(!dialog->isVisible());
    vorauseingabe.beendeSuche();
    QTRY_VERIFY(!vorauseingabe.isOffen());
    QCOMPARE(nf.gesucht, gesuchtErwartet);
    QCOMPARE(nf.feld->text(), feldErwartet);
}

void TestTzVorauseingabeXTasten::keysInAWindowsFieldStayThere_data()
{
    // The window's field: "text" (a remark, an order number), "password"
    // (its text shown as dots), "code" (a field meant for a code, a VIN).
    QTest::addColumn<QString>("feldArt");
    QTest::addColumn<QString>("text");
    // The gap between two keys, and whether an Enter ends them at that pace.
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("mitEnter");
    QTest::addColumn<bool>("ausgelastet");
    // What the field holds as the window is answered, whether the Enter
    // answered it, and what the number field looked up afterwards.
    QTest::addColumn<QString>("feldErwartet");
    QTest::addColumn<bool>("angenommen");
    QTest::addColumn<QStringList>("gesuchtErwartet");
    const QString vin = QStringLiteral("wvwzzz1jz3w386752");
    // A person, a fast typist, a password manager: the keys stay, and the
    // Enter answers the window where it was typed.
    QTest::newRow("text, person 100 ms, Enter")
        << "text" << "kiste3" << 100 << true << false << "kiste3" << true << QStringList();
    QTest::newRow("text, typist 15 ms, no Enter")
        << "text" << "kiste3" << 15 << false << false << "kiste3" << false << QStringList();
    QTest::newRow("text, typist 15 ms, Enter, busy")
        << "text" << "kiste3" << 15 << true << true << "kiste3" << true << QStringList();
    QTest::newRow("password, manager 12 ms, Enter")
        << "password" << "demo" << 12 << true << false << "demo" << true << QStringList();
    QTest::newRow("password, manager 12 ms, Enter, busy")
        << "password" << "demo" << 12 << true << true << "demo" << true << QStringList();
    QTest::newRow("password, typist 20 ms, no Enter")
        << "password" << "demo" << 20 << false << false << "demo" << false << QStringList();
    // A scanner without its line end: its keys are text like any other.
    QTest::newRow("text, scanner 1 ms, no Enter")
        << "text" << "po4711" << 1 << false << false << "po4711" << false << QStringList();
    QTest::newRow("text, scanner 1 ms, no Enter, busy")
        << "text" << "po4711" << 1 << false << true << "po4711" << false << QStringList();
    QTest::newRow("password, scanner 1 ms, no Enter")
        << "password" << "demo1234" << 1 << false << false << "demo1234" << false << QStringList();
    // A scan with its Enter at a window's text field that did not ask for a
    // code waits for the number field; a password field and a field meant
    // for a code keep it, and its Enter acts there.
    QTest::newRow("text, scanner 1 ms, Enter")
        << "text" << "po4711" << 1 << true << false << QString() << false << QStringList{"po4711"};
    QTest::newRow("password, scanner 1 ms, Enter")
        << "password" << "demo1234" << 1 << true << false << "demo1234" << true << QStringList();
    QTest::newRow("code, scanner 1 ms, Enter") << "code" << vin << 1 << true << false << vin << true << QStringList();
    QTest::newRow("code, scanner 1 ms, Enter, busy") << "code" << vin << 1 << true << true << vin << true
                                                     << QStringList();
    QTest::newRow("code, scanner 1 ms, no Enter") << "code" << vin << 1 << false << false << vin << false
                                                  << QStringList();
}

// A window of the program stands over the number field's (the order
// dialog, the settings, a complaint) with the keyboard in a field; keys
// typed there through the X server by a person, a fast typist, a password
// manager or a scanner stay in the field, also once no Enter can come any
// more, and its Enter answers the window; only a scan with its Enter at a
// field that takes any text is taken back, and looked up once the window
// is answered. A password never leaves its field, and a field meant for a
// code takes a scan.
void TestTzVorauseingabeXTasten::keysInAWindowsFieldStayThere()
{
    QFETCH(QString, feldArt);
    QFETCH(QString, text);
    QFETCH(int, verzoegerung);
    QFETCH(bool, mitEnter);
    QFETCH(bool, ausgelastet);
    QFETCH(QString, feldErwartet);
    QFETCH(bool, angenommen);
    QFETCH(QStringList, gesuchtErwartet);
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    QDialog dialog(&nf.fenster);
    QLineEdit *feld = legeFeldMitOkAn(dialog);
    if (feldArt == QLatin1String("password"))
        feld->setEchoMode(QLineEdit::Password);
    else if (feldArt == QLatin1String("code"))
        feld->setProperty(TzVorauseingabe::kCodeFeld, true);
    QString beimAntworten;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&]() { beimAntworten = feld->text(); });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(XTastatur::warteAufTastatur(&dialog, 5000));
    feld->setFocus(Qt::OtherFocusReason);
    {
        RechnerLast last(ausgelastet);
        XTastatur tastatur;
        tastatur.tippe(mitEnter ? text + QLatin1Char('\r') : text, verzoegerung);
        QVERIFY(tastatur.warteBisAngekommen());
        // Judged: answered by the Enter, waiting for the number field, or
        // left where it went once no Enter can come.
        XTASTEN_TRY_VERIFY(!dialog.isVisible() || nf.vorauseingabe.hatEingabe()
                               || (!mitEnter && !nf.vorauseingabe.hatLauf()),
                           8000);
    }
    QCOMPARE(!dialog.isVisible(), angenommen);
    if (angenommen) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(beimAntworten, feldErwartet);
    } else {
        QCOMPARE(feld->text(), feldErwartet);
        dialog.reject();
    }
    QTRY_VERIFY(!nf.vorauseingabe.isOffen());
    QCOMPARE(nf.gesucht, gesuchtErwartet);
    QCOMPARE(nf.feld->text(), QString());
}

void TestTzVorauseingabeXTasten::boxComingByItselfTakesOnlyKeysTypedAfter_data()
{
    // The clerk's pace, and how long after his last letter he presses
    // Enter: at his pace (typed on), or once he has read the box.
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<int>("enterNach");
    QTest::addColumn<QStringList>("gesuchtErwartet");
    QTest::addColumn<bool>("boxBeantwortet");
    // Which road shows the window: the program's box ("box"), a question
    // opened as Qt's own box ("question"), a dialog whose keyboard is in a
    // field that takes text ("dialog with a field").
    QTest::addColumn<QString>("fensterArt");
    for (const QString &fensterArt : {QStringLiteral("box"), QStringLiteral("question"),
                                      QStringLiteral("dialog with a field")}) {
        for (const int verzoegerung : {60, 100, 150}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 ms, Enter typed on").arg(fensterArt).arg(verzoegerung)))
                << verzoegerung << verzoegerung << QStringList{"bt84"} << false << fensterArt;
        }
        QTest::newRow(qPrintable(QStringLiteral("%1, 100 ms, Enter after reading it").arg(fensterArt)))
            << 100 << 1200 << QStringList() << true << fensterArt;
    }
}

// The clerk types the next number and Enter into the number field; while he
// types, a box comes up by itself (the success of a send, after its wait;
// here from the event loop, not from his key): the letters and the Enter he
// typed on at his pace were aimed at the number field and go there, the
// number is looked up once the box has been answered, and the box stays
// unread until he answers it. An Enter pressed once he has read the box is
// the box's.
void TestTzVorauseingabeXTasten::boxComingByItselfTakesOnlyKeysTypedAfter()
{
    QFETCH(int, verzoegerung);
    QFETCH(int, enterNach);
    QFETCH(QStringList, gesuchtErwartet);
    QFETCH(bool, boxBeantwortet);
    QFETCH(QString, fensterArt);
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    nf.sucheBeiEnter();
    bool boxDa = false;
    bool antwortDa = false;
    QString imDialogsFeld;
    QObject::connect(nf.feld, &QLineEdit::textChanged, &nf.fenster, [&](const QString &text) {
        if (boxDa || text.size() != 2)
            return;
        boxDa = true;
        QTimer::singleShot(0, &nf.fenster, [&]() {
            if (fensterArt == QLatin1String("box")) {
                InfoBox::showInformation(QStringLiteral("Der Auftrag A-5144 wurde erfolgreich versendet."),
                                         QStringLiteral("OK"));
            } else if (fensterArt == QLatin1String("question")) {
                QMessageBox::question(&nf.fenster, QStringLiteral("Artikel"),
                                      QStringLiteral("Den Artikel erneut aufnehmen?"));
            } else {
                QDialog dialog(&nf.fenster);
                QLineEdit *feld = legeFeldMitOkAn(dialog);
                feld->setFocus();
                dialog.exec();
                imDialogsFeld = feld->text();
            }
            antwortDa = true;
        });
    });
    XTastatur tastatur;
    // The clerk at the window once every key of his is in: it still stands
    // unless his Enter after reading it answered it; then he clicks its
    // first button.
    Fensterfolge folge;
    folge.setSpaetestens(30000);
    bool boxBlieb = false;
    folge.schritt(fensterArt == QLatin1String("dialog with a field") ? "QDialog" : "QMessageBox", [&]() {
        const QPointer<QWidget> fenster = QApplication::activeModalWidget();
        (void)tastatur.warteBisAngekommen(20000);
        boxBlieb = fenster && fenster->isVisible();
        if (boxBlieb)
            QTest::mouseClick(fenster->findChildren<QAbstractButton *>().at(0), Qt::LeftButton);
    });
    tastatur.tippe(QStringLiteral("bt84"), verzoegerung);
    tastatur.drueckeNebenher({{QStringLiteral("Return"), true, enterNach}, {QStringLiteral("Return"), false, 30}});
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_VERIFY(antwortDa || !folge.liegengeblieben.isEmpty(), 30000);
    QCOMPARE(folge.liegengeblieben, QStringList());
    QVERIFY(folge.isFertig());
    QCOMPARE(boxBlieb, !boxBeantwortet);
    XTASTEN_TRY_VERIFY(!nf.vorauseingabe.isOffen() && nf.gesucht.size() == gesuchtErwartet.size(), 5000);
    QCOMPARE(nf.gesucht, gesuchtErwartet);
    QCOMPARE(nf.feld->text(), gesuchtErwartet.isEmpty() ? QStringLiteral("bt84") : QString());
    // Nothing typed before the dialog showed reached its field.
    QCOMPARE(imDialogsFeld, QString());
}

void TestTzVorauseingabeXTasten::returnRightAfterAScanAnswersTheBox_data()
{
    // Which road shows the box: the program's box ("box"), a question opened
    // as Qt's own box ("question").
    QTest::addColumn<QString>("fensterArt");
    // The pace of the code's keys: a scanner's 1 ms, a person's.
    QTest::addColumn<int>("takt");
    QTest::addColumn<bool>("ausgelastet");
    for (const QString &fensterArt : {QStringLiteral("box"), QStringLiteral("question")}) {
        QTest::newRow(qPrintable(fensterArt + QStringLiteral(", scanner, idle"))) << fensterArt << 1 << false;
        QTest::newRow(qPrintable(fensterArt + QStringLiteral(", scanner, busy"))) << fensterArt << 1 << true;
        QTest::newRow(qPrintable(fensterArt + QStringLiteral(", person 100 ms, idle"))) << fensterArt << 100 << false;
    }
}

// A dialog with a text field and a default button stands; a code goes into
// its field without a line end, and a box comes up by itself right after
// (a message after a wait). A Return follows 300 ms after the box showed,
// within half a second of the code's last key. The scanner's keys had
// stopped before the box showed: the Return was pressed at the box, and is
// judged there, as the late line end of the scan (the scan is held and
// looked up in the number field once the box is answered); it never reaches
// the dialog below. A person typing on at his pace types his Return where
// he aimed it, into the dialog, as before. The scanned code's Return
// counted as one typed on with the code: it answered the dialog below with
// the code in its field.
void TestTzVorauseingabeXTasten::returnRightAfterAScanAnswersTheBox()
{
    QFETCH(QString, fensterArt);
    QFETCH(int, takt);
    QFETCH(bool, ausgelastet);
    const bool scan = takt == 1;
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    QDialog dialog(&nf.fenster);
    QLineEdit *feld = legeFeldMitOkAn(dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(XTastatur::warteAufTastatur(&dialog, 5000));
    feld->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(feld->hasFocus());
    bool boxDa = false;
    bool antwortDa = false;
    QObject::connect(feld, &QLineEdit::textChanged, &dialog, [&](const QString &text) {
        if (boxDa || text.size() != 5)
            return;
        boxDa = true;
        QTimer::singleShot(0, &dialog, [&]() {
            if (fensterArt == QLatin1String("box"))
                InfoBox::showInformation(QStringLiteral("Die Bestände wurden aktualisiert."), QStringLiteral("OK"));
            else
                QMessageBox::question(&dialog, QStringLiteral("Artikel"), QStringLiteral("Den Hinweis übernehmen?"));
            antwortDa = true;
        });
    });
    XTastatur tastatur;
    // The Return 300 ms after the box showed; the clerk clicks the first
    // button of a box it left standing, a while later.
    Fensterfolge folge;
    folge.setSpaetestens(30000);
    bool boxBlieb = false;
    bool dialogBeiBox = false;
    folge.schritt("QMessageBox", [&]() {
        const QPointer<QWidget> fenster = QApplication::activeModalWidget();
        tastatur.druecke({{QStringLiteral("Return"), true, 300}, {QStringLiteral("Return"), false, 30}});
        QTimer::singleShot(3000, &nf.fenster, [&, fenster]() {
            if (!fenster || !fenster->isVisible())
                return;
            boxBlieb = true;
            dialogBeiBox = dialog.isVisible();
            QTest::mouseClick(fenster->findChildren<QAbstractButton *>().at(0), Qt::LeftButton);
        });
    });
    {
        RechnerLast last(ausgelastet);
        tastatur.tippe(QStringLiteral("la101"), takt);
        XTASTEN_TRY_VERIFY(antwortDa || !folge.liegengeblieben.isEmpty(), 30000);
    }
    QCOMPARE(folge.liegengeblieben, QStringList());
    QVERIFY(folge.isFertig());
    // Neither Return answered the box. The scanner's is the late line end
    // of its code: the code is taken back from the dialog, which stays
    // unanswered, and is looked up in the number field once the clerk has
    // answered the windows. The person's answered the dialog he typed it
    // for.
    QVERIFY(boxBlieb);
    QCOMPARE(dialogBeiBox, scan);
    QCOMPARE(dialog.isVisible(), scan);
    QCOMPARE(feld->text(), scan ? QString() : QStringLiteral("la101"));
    QCOMPARE(nf.gesucht, QStringList());
    dialog.reject();
    XTASTEN_TRY_VERIFY(!nf.vorauseingabe.isOffen() && nf.gesucht.size() == (scan ? 1 : 0), 5000);
    QCOMPARE(nf.gesucht, scan ? QStringList{"la101"} : QStringList());
}

void TestTzVorauseingabeXTasten::scanEndedByTabIsLookedUp_data()
{
    // Where the keys go: "field", the number field with nothing running;
    // "typed ahead", the field while a look-up runs; "box", a question of
    // the look-up with the keyboard on its buttons.
    QTest::addColumn<QString>("wo");
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<QStringList>("codes");
    // What is looked up, and where the keyboard stands at the end.
    QTest::addColumn<QStringList>("gesuchtErwartet");
    QTest::addColumn<bool>("fokusImFeld");
    const QStringList zwei{"c30020", "c30023"};
    QTest::newRow("field, scanner 1 ms") << "field" << 1 << false << QStringList{"c30020"} << QStringList{"c30020"}
                                         << true;
    QTest::newRow("field, scanner 1 ms, busy") << "field" << 1 << true << QStringList{"c30020"}
                                               << QStringList{"c30020"} << true;
    QTest::newRow("field, scanner 5 ms") << "field" << 5 << false << QStringList{"c30020"} << QStringList{"c30020"}
                                         << true;
    // A person's Tab, and a fast typist's, goes on to the next widget.
    QTest::newRow("field, person 100 ms") << "field" << 100 << false << QStringList{"c30020"} << QStringList()
                                          << false;
    QTest::newRow("field, typist 15 ms") << "field" << 15 << false << QStringList{"c30020"} << QStringList()
                                         << false;
    QTest::newRow("typed ahead, scanner 1 ms") << "typed ahead" << 1 << false << zwei << zwei << true;
    QTest::newRow("typed ahead, scanner 1 ms, busy") << "typed ahead" << 1 << true << zwei << zwei << true;
    QTest::newRow("box, scanner 1 ms") << "box" << 1 << false << QStringList{"la101"} << QStringList{"la101"}
                                       << true;
}

// A scanner set to end each code with Tab instead of Enter: the Tab ends
// the scan as an Enter would. In the number field the code is looked up at
// once and the keyboard stays there for the next one (it does not move on
// to the next widget, "Exakte Suche"); codes typed ahead are each looked
// up in turn; a code that reaches a question of the look-up waits for the
// field and is looked up once the question is answered, no letter of it
// having answered the box. A person's Tab goes on to the next widget.
void TestTzVorauseingabeXTasten::scanEndedByTabIsLookedUp()
{
    QFETCH(QString, wo);
    QFETCH(int, verzoegerung);
    QFETCH(bool, ausgelastet);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, gesuchtErwartet);
    QFETCH(bool, fokusImFeld);
    Nummernfenster nf;
    auto *exakt = new QCheckBox(QStringLiteral("Exakte Suche"), &nf.fenster);
    nf.fenster.layout()->addWidget(exakt);
    nf.sucheBeiEnter();
    QVERIFY(nf.zeige());
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    std::unique_ptr<QMessageBox> box;
    if (wo != QLatin1String("field"))
        vorauseingabe.beginneSuche();
    if (wo == QLatin1String("box")) {
        vorauseingabe.merkeFrage();
        box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Pelmora Kordo"),
                                            QStringLiteral("Der Artikel befindet sich bereits im Warenkorb."));
        box->addButton(QStringLiteral("&Ja, erneut aufnehmen"), QMessageBox::YesRole);
        box->setDefaultButton(box->addButton(QStringLiteral("&Nein, nur Menge erhöhen"), QMessageBox::NoRole));
        box->addButton(QStringLiteral("&Abbrechen"), QMessageBox::RejectRole);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        QVERIFY(XTastatur::warteAufTastatur(box.get(), 5000));
    }
    {
        RechnerLast last(ausgelastet);
        XTastatur tastatur;
        tastatur.tippe(codes.join(QLatin1Char('\t')) + QLatin1Char('\t'), verzoegerung);
        QVERIFY(tastatur.warteBisAngekommen());
        if (wo == QLatin1String("box")) {
            XTASTEN_TRY_VERIFY(vorauseingabe.hatEingabe() || !box->isVisible(), 5000);
            QVERIFY2(box->isVisible(), "a key of the scan answered the question");
            QCOMPARE(box->clickedButton(), nullptr);
            QTest::mouseClick(box->buttons().at(1), Qt::LeftButton);
            QTRY_VERIFY(!box->isVisible());
        }
        if (wo != QLatin1String("field"))
            vorauseingabe.beendeSuche();
        // Where the window's keyboard stands, whether or not the window manager
        // has the window active at that moment (on a loaded machine it may not).
        XTASTEN_TRY_VERIFY(!vorauseingabe.isOffen()
                               && (nf.gesucht.size() == gesuchtErwartet.size() || nf.fenster.focusWidget() != nf.feld),
                           8000);
    }
    QCOMPARE(nf.gesucht, gesuchtErwartet);
    QCOMPARE(nf.fenster.focusWidget() == nf.feld, fokusImFeld);
    QCOMPARE(exakt->isChecked(), false);
    // A Tab that was no scan's leaves the code in the field for the clerk.
    QCOMPARE(nf.feld->text(), gesuchtErwartet.isEmpty() ? codes.join(QString()) : QString());
}

// As a look-up ends, what the window system still holds of the keys typed
// before is taken in for the number field. A window that comes up during
// that moment (from a queued call or a timer) runs its own loop inside it:
// it gets the keys typed into it and its clicks, and none of them goes to
// the number field; it never stands there taking nothing.
void TestTzVorauseingabeXTasten::windowComingUpAsALookUpEndsTakesKeysAndClicks()
{
    Nummernfenster n;
    QVERIFY(n.zeige());
    QString getippt;
    bool geklickt = false;
    bool liegengeblieben = false;
    n.vorauseingabe.beginneSuche();
    QTimer::singleShot(0, &n.fenster, [&]() {
        QDialog dialog(&n.fenster);
        auto *zeile = new QLineEdit(&dialog);
        auto *knopf = new QPushButton(QStringLiteral("OK"), &dialog);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(zeile);
        layout->addWidget(knopf);
        QObject::connect(knopf, &QPushButton::clicked, &dialog, [&]() {
            geklickt = true;
            dialog.accept();
        });
        QTimer::singleShot(0, &dialog, [&]() {
            QTest::keyClicks(zeile, QStringLiteral("Eva"));
            getippt = zeile->text();
            QTest::mouseClick(knopf, Qt::LeftButton);
        });
        // A window that took nothing is closed, so that the test fails
        // instead of waiting.
        QTimer::singleShot(3000, &dialog, [&]() {
            liegengeblieben = true;
            dialog.reject();
        });
        dialog.exec();
    });
    n.vorauseingabe.beendeSuche();
    QTRY_VERIFY(!getippt.isEmpty() || liegengeblieben);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(getippt, QStringLiteral("Eva"));
    QVERIFY(geklickt);
    QVERIFY(!liegengeblieben);
    QTRY_VERIFY(!n.vorauseingabe.isOffen());
    QCOMPARE(n.feld->text(), QString());
    QCOMPARE(n.gesucht, QStringList());
}

void TestTzVorauseingabeXTasten::boxOfABusyPhaseAnswersAfterANestedPhase_data()
{
    // The text of the busy phase the box is asked in: none (its popup does
    // not show) or one (it shows below the box).
    // While the box waits, a nested phase with a text begins and ends, or
    // the phase's text changes.
    QTest::addColumn<QString>("aussen");
    QTest::addColumn<bool>("neuerText");
    QTest::newRow("phase without a text, nested phase") << QString() << false;
    QTest::newRow("phase with a text, nested phase") << QStringLiteral("Lade Belege") << false;
    QTest::newRow("phase without a text, text set") << QString() << true;
    QTest::newRow("phase with a text, text changed") << QStringLiteral("Lade Belege") << true;
}

// A box asked during a busy phase; while it waits, a nested phase with a
// text of its own begins and ends (its popup, which takes no key and cannot
// be closed, shows over the box meanwhile), or the phase's text changes.
// Then the clerk answers the box with Return through the X server: the
// popup is not left over the box, the box has the keyboard and takes his
// key.
void TestTzVorauseingabeXTasten::boxOfABusyPhaseAnswersAfterANestedPhase()
{
    QFETCH(QString, aussen);
    QFETCH(bool, neuerText);
    Nummernfenster n;
    QVERIFY(n.zeige());
    XTastatur tastatur;
    Fensterfolge folge;
    folge.schritt("QMessageBox", [&]() {
        if (neuerText) {
            Tz::setBusyText(QStringLiteral("Sende Auftrag"));
        } else {
            Tz::setBusyStatus(true, QStringLiteral("Sende Auftrag"));
            Tz::setBusyStatus(false);
        }
        tastatur.drueckeNebenher({{QStringLiteral("Return"), true, 200}, {QStringLiteral("Return"), false, 80}});
    });
    bool liegengeblieben = false;
    QTimer notfalls;
    notfalls.setSingleShot(true);
    QObject::connect(&notfalls, &QTimer::timeout, &n.fenster, [&liegengeblieben]() {
        for (QWidget *fenster : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(fenster); box && box->isVisible()) {
                liegengeblieben = true;
                box->reject();
            }
        }
    });
    notfalls.start(5000);
    Tz::setBusyStatus(true, aussen);
    const int antwort =
        InfoBox::showHinweis(QStringLiteral("Jetzt senden?"), QStringLiteral("Jetzt"), QStringLiteral("Später"));
    Tz::setBusyStatus(false);
    QVERIFY(tastatur.warteBisAngekommen());
    QVERIFY(!liegengeblieben);
    QVERIFY(folge.isFertig());
    QCOMPARE(antwort, 0);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestTzVorauseingabeXTasten::scanWhereNoFieldTakesTextIsLookedUp_data()
{
    // Where the keyboard stands: "list", a list of documents on a page of
    // its own beside the number field's; "button", a button beside the
    // number field.
    QTest::addColumn<QString>("wo");
    // The gap between two keys, and how the run ends: "\r" (Enter), "\t"
    // (a scanner's Tab), "" (no line end).
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<QString>("ende");
    QTest::addColumn<bool>("ausgelastet");
    // What the number field looked up, and what it holds afterwards.
    QTest::addColumn<QStringList>("gesuchtErwartet");
    QTest::addColumn<QString>("feldErwartet");
    const QStringList code{"oc97"};
    QTest::newRow("list, scanner 1 ms, Enter") << "list" << 1 << "\r" << false << code << QString();
    QTest::newRow("list, scanner 1 ms, Enter, busy") << "list" << 1 << "\r" << true << code << QString();
    QTest::newRow("list, scanner 5 ms, Tab") << "list" << 5 << "\t" << false << code << QString();
    // Without its line end a scan is never looked up on its own: it waits
    // in the number field for the clerk's Enter.
    QTest::newRow("list, scanner 1 ms, no Enter") << "list" << 1 << "" << false << QStringList() << "oc97";
    QTest::newRow("button, scanner 1 ms, Enter") << "button" << 1 << "\r" << false << code << QString();
    QTest::newRow("button, scanner 1 ms, Enter, busy") << "button" << 1 << "\r" << true << code << QString();
    // A person's keys stay where he typed them.
    QTest::newRow("list, person 100 ms, Enter") << "list" << 100 << "\r" << false << QStringList() << QString();
    QTest::newRow("button, person 100 ms, Enter") << "button" << 100 << "\r" << false << QStringList()
                                                  << QString();
}

// No question stands, and the keyboard stands where no field takes text: on
// a list of documents on the page beside the number field's (after a send,
// the new order shown), or on a button beside the field. A scan there is
// looked up in the number field as its own line, its page shown and the
// keyboard in the field; the list keeps its row and the button is not
// pressed. Without its line end the code waits in the number field. A
// person's keys stay where he typed them.
void TestTzVorauseingabeXTasten::scanWhereNoFieldTakesTextIsLookedUp()
{
    QFETCH(QString, wo);
    QFETCH(int, verzoegerung);
    QFETCH(QString, ende);
    QFETCH(bool, ausgelastet);
    QFETCH(QStringList, gesuchtErwartet);
    QFETCH(QString, feldErwartet);
    QWidget fenster;
    auto *reiter = new QTabWidget(&fenster);
    auto *korb = new QWidget;
    auto *feld = new QLineEdit(korb);
    auto *knopf = new QPushButton(QStringLiteral("Suchen"), korb);
    auto *korbLayout = new QVBoxLayout(korb);
    korbLayout->addWidget(feld);
    korbLayout->addWidget(knopf);
    auto *liste = new QListWidget;
    liste->addItems({QStringLiteral("A-5144"), QStringLiteral("A-5145"), QStringLiteral("B-12"), QStringLiteral("O-7")});
    reiter->addTab(korb, QStringLiteral("Warenkorb"));
    reiter->addTab(liste, QStringLiteral("Wartezustand"));
    (new QVBoxLayout(&fenster))->addWidget(reiter);
    fenster.resize(400, 300);
    TzVorauseingabe vorauseingabe(feld, korb);
    TzVorauseingabe::setFensterFeld(&fenster, [&vorauseingabe]() { return &vorauseingabe; });
    QStringList gesucht;
    const auto suche = [&gesucht, feld]() {
        gesucht << feld->text();
        feld->clear();
    };
    QObject::connect(&vorauseingabe, &TzVorauseingabe::suche, &fenster, suche);
    QObject::connect(feld, &QLineEdit::returnPressed, &fenster, suche);
    // The keyboard follows the keys given to the field, as in the windows.
    QObject::connect(&vorauseingabe, &TzVorauseingabe::eingabeZurueck, feld,
                     [feld]() { feld->setFocus(Qt::OtherFocusReason); });
    int gedrueckt = 0;
    QObject::connect(knopf, &QPushButton::clicked, &fenster, [&gedrueckt]() { ++gedrueckt; });
    fenster.show();
    fenster.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    QWidget *fokus = knopf;
    if (wo == QLatin1String("list")) {
        reiter->setCurrentWidget(liste);
        liste->setCurrentRow(0);
        fokus = liste;
    }
    fokus->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(fokus->hasFocus());
    {
        RechnerLast last(ausgelastet);
        XTastatur tastatur;
        tastatur.tippe(QStringLiteral("oc97") + ende, verzoegerung);
        QVERIFY(tastatur.warteBisAngekommen());
        // Judged: looked up, waiting in the field, or gone where typed once
        // no line end can come.
        XTASTEN_TRY_VERIFY(gesucht.size() == gesuchtErwartet.size() && !vorauseingabe.hatLauf()
                               && !vorauseingabe.hatEingabe() && feld->text() == feldErwartet,
                           8000);
    }
    QCOMPARE(gesucht, gesuchtErwartet);
    QCOMPARE(feld->text(), feldErwartet);
    QCOMPARE(gedrueckt, 0);
    const bool nachFeld = !gesuchtErwartet.isEmpty() || !feldErwartet.isEmpty();
    if (nachFeld) {
        // The clerk sees the field that took the code, with the keyboard.
        QCOMPARE(reiter->currentWidget(), korb);
        XTASTEN_TRY_VERIFY(feld->hasFocus(), 5000);
    } else {
        QCOMPARE(reiter->currentWidget(), wo == QLatin1String("list") ? static_cast<QWidget *>(liste) : korb);
    }
    // The list's row moved by no key of the scan.
    if (wo == QLatin1String("list") && nachFeld)
        QCOMPARE(liste->currentRow(), 0);
}

QTEST_MAIN(TestTzVorauseingabeXTasten)
#include "tst_tzvorauseingabextasten.moc"
