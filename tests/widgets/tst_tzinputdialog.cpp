/*
 * Drives the two blocking static functions of the input dialog from inside their own event loop. A
 * test first queues a lambda with sobaldOffen and then calls getText or getItem; the lambda runs
 * while the dialog is open, reads its state into captured locals and presses a button, and the
 * checks follow once the call has returned. The widgets are looked up by object name, so those
 * names are part of what is tested. The override cursor and the message hook are process-wide and
 * are reset after each test, while the dialog size carries over from one call to the next.
 */
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "widgets/tzcombobox.h"
#include "widgets/tzinputdialog.h"
#include "widgets/views/tztable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

// Asks through the two static functions and answers as a user: types, clicks
// radio buttons, picks from the combo's popup, presses OK or cancel.
class TestTzInputDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void form();
    void textOkFollowsInput_data();
    void textOkFollowsInput();
    void textAnswers_data();
    void textAnswers();
    void maxLength_data();
    void maxLength();
    void emptyTextRefusedOnOk();
    void itemPage_data();
    void itemPage();
    void itemChosenFromPopup();
    void emptyRadioListCancels();
    void radioNoneCheckedRefusedOnOk();
    void geometryComesBack();
    void cursorRestored();
};

namespace {

// Builds entries whose number equals their index, so texte(3) gives "Wahl 0" to "Wahl 2" and the
// index returned by getItem can be read off the text. A count of 0 gives an empty list.
QStringList texte(int anzahl)
{
    QStringList liste;
    for (int i = 0; i < anzahl; ++i)
        liste << QStringLiteral("Wahl %1").arg(i);
    return liste;
}

// Types the text key by key; letters beyond ASCII go as key events with
// their text, line breaks as Return.
void tippe(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// With KORDO_BILDER set, the dialog as the user sees it goes there as a PNG.
void bild(QWidget *widget, const QString &name)
{
    // An unset variable reads as an empty string and nothing is written. The result of save is not
    // looked at, so a picture that cannot be written does not fail a test.
    const QString ordner = qEnvironmentVariable("KORDO_BILDER");
    if (!ordner.isEmpty())
        widget->grab().save(ordner + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Runs the action on the input dialog once it is shown modally. The actions
// end the dialog themselves; one that did not (a failed step) is cancelled
// here, so that the test fails instead of waiting for ever.
void sobaldOffen(const std::function<void(QDialog *)> &aktion)
{
    // A timer of 0 fires in the first pass of an event loop, here the one the modal dialog runs.
    // This function therefore has to be called before the blocking call, and the locals that the
    // action captures by reference must live until that call has returned.
    QTimer::singleShot(0, [aktion]() {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Without a dialog the action is dropped, and the locals of the test keep their starting
        // values. Many tests start them at the opposite of what they expect, so that this shows up
        // as a failure.
        if (!dialog) {
            qWarning("no modal dialog");
            return;
        }
        aktion(dialog);
        // The pointer still holds after the action has ended the dialog: accept and reject hide it
        // at once, but its exec can only return after this callback has finished.
        if (dialog->isVisible())
            dialog->reject();
    });
}

template <typename T>
T *teil(QDialog *dialog, const char *name)
{
    // The search goes through all levels of children and needs both the name and the type to
    // match. A widget of another type under the right name gives null and the warning as well.
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning("missing %s", name);
    return widget;
}

// A radio button reacts on its circle and its text, not on the empty width
// that the layout gives it.
void klickeRadio(QDialog *dialog, int index)
{
    // The index counts the buttons in the order findChildren gives them, which the tests take as
    // the order of the list entries.
    QRadioButton *button = dialog->findChildren<QRadioButton *>().at(index);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// A disabled button ignores the click. The dialog then stays open until sobaldOffen rejects it,
// and the test sees a cancelled question.
void klicke(QDialog *dialog, const char *name)
{
    QTest::mouseClick(teil<QPushButton>(dialog, name), Qt::LeftButton);
}

// The state of the shown dialog, read before it is answered.
struct Befund
{
    bool okAn = false;
    QString seite;
    int radios = 0;
    bool comboSichtbar = false;
    // -99 is expected nowhere, so a state that was not read cannot pass for "nothing chosen",
    // which is -1.
    int comboEnum = -99;
    QString label;
    bool labelSichtbar = false;
    // Every radio button and the combo fit on the page.
    bool seiteHoch = false;
};

// Has to run while the dialog is shown, because isVisible is false for every child of a hidden
// window and the heights are only settled by the layout.
Befund lese(QDialog *dialog)
{
    Befund b;
    b.okAn = teil<QPushButton>(dialog, "But_ok")->isEnabled();
    b.seite = teil<QStackedWidget>(dialog, "WidgetStack")->currentWidget()->objectName();
    b.radios = dialog->findChildren<QRadioButton *>().size();
    auto *combo = teil<TzComboBox>(dialog, "Combo_auswahl");
    b.comboSichtbar = combo->isVisible();
    b.comboEnum = combo->currentItemEnum(-1);
    b.label = teil<QLabel>(dialog, "Lblv_text")->text();
    b.labelSichtbar = teil<QLabel>(dialog, "Lblv_text")->isVisible();
    // A hidden combo passes whatever its height. The loop below then combines each radio button
    // with this result, so a single squeezed button makes it false, and a page without radio
    // buttons keeps the result of the combo.
    b.seiteHoch = !combo->isVisible() || combo->height() >= combo->minimumSizeHint().height();
    for (QRadioButton *radio : dialog->findChildren<QRadioButton *>())
        b.seiteHoch = b.seiteHoch && radio->height() >= radio->minimumSizeHint().height();
    return b;
}

} // namespace

void TestTzInputDialog::initTestCase()
{
    TzSettings::instance(TzSettings::PelmoraKordo);
}

void TestTzInputDialog::cleanup()
{
    // The hooks set by the tests capture locals by reference, so they must not outlive the test
    // that set them. An empty hook takes them away, also after a test that failed halfway.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    // Override cursors form a stack and each restore takes off one, so the loop runs until none is
    // left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestTzInputDialog::form()
{
    TzInputDialog dialog(QStringLiteral("Titel"), QStringLiteral("  Frage  "));
    QCOMPARE(dialog.objectName(), QStringLiteral("TzInputDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Titel"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Lblv_text"))->text(), QStringLiteral("Frage"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("But_ok"))->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"))->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("But_ok"))->icon().isNull());
    for (const char *name : {"page_auswahl", "page_string", "page_textedit", "Lineed_text", "TextEdit"})
        QVERIFY2(dialog.findChild<QWidget *>(QLatin1String(name)), name);

    // A text of blanks is trimmed to nothing and its label is hidden. The dialog is shown first,
    // as otherwise the label would count as invisible in any case and the check would prove
    // nothing.
    TzInputDialog ohneText(QStringLiteral("Titel"), QStringLiteral("   "));
    ohneText.show();
    QVERIFY(!ohneText.findChild<QLabel *>(QStringLiteral("Lblv_text"))->isVisible());
}

void TestTzInputDialog::textOkFollowsInput_data()
{
    QTest::addColumn<QString>("standard");
    QTest::addColumn<bool>("leerErlaubt");
    QTest::addColumn<bool>("mehrzeilig");
    QTest::addColumn<bool>("okAmAnfang");

    // Blanks count as empty, and in the multi-line row the line break does too. OK starts enabled
    // only with a visible character in the default text or when an empty answer is allowed.
    QTest::newRow("empty") << QString() << false << false << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false << false << false;
    QTest::newRow("blanks multi-line") << QStringLiteral(" \n ") << false << true << false;
    QTest::newRow("default text") << QStringLiteral("Name") << false << false << true;
    QTest::newRow("empty allowed") << QString() << true << false << true;
}

void TestTzInputDialog::textOkFollowsInput()
{
    QFETCH(QString, standard);
    QFETCH(bool, leerErlaubt);
    QFETCH(bool, mehrzeilig);
    QFETCH(bool, okAmAnfang);

    // Starts at the opposite of the expected value, so an action that never ran cannot pass.
    bool okAnfang = !okAmAnfang;
    bool okNachTippen = false;
    bool fokus = false;
    QString seite;
    sobaldOffen([&](QDialog *dialog) {
        okAnfang = teil<QPushButton>(dialog, "But_ok")->isEnabled();
        seite = teil<QStackedWidget>(dialog, "WidgetStack")->currentWidget()->objectName();
        // The cast gives both branches a common type; the two editor classes are unrelated
        // pointers to the conditional operator.
        QWidget *editor = mehrzeilig ? static_cast<QWidget *>(teil<QPlainTextEdit>(dialog, "TextEdit"))
                                     : teil<QLineEdit>(dialog, "Lineed_text");
        fokus = dialog->focusWidget() == editor;
        // End drops a selection and moves behind the default text, so the x is added and does not
        // replace it. With the default " \n " the cursor may stay on the first line, but the
        // trimmed answer is "x" on either line.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_X);
        okNachTippen = teil<QPushButton>(dialog, "But_ok")->isEnabled();
        klicke(dialog, "But_ok");
    });
    bool ok = false;
    const QString antwort = TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QStringLiteral("Text"), standard,
                                                   &ok, leerErlaubt, mehrzeilig);
    QCOMPARE(okAnfang, okAmAnfang);
    QVERIFY(fokus);
    QVERIFY(okNachTippen);
    QCOMPARE(seite, mehrzeilig ? QStringLiteral("page_textedit") : QStringLiteral("page_string"));
    QVERIFY(ok);
    // "Name" becomes "Namex", and the three blanks become "x", since the answer is trimmed as a
    // whole.
    QCOMPARE(antwort, (standard + QStringLiteral("x")).trimmed());
}

void TestTzInputDialog::textAnswers_data()
{
    QTest::addColumn<bool>("mehrzeilig");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("annehmen");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("trimmed") << false << QStringLiteral("  Profil 1  ") << true << QStringLiteral("Profil 1");
    // Trimming works on the whole text and not line by line: the outer breaks and blanks go, the
    // break between the two lines stays.
    QTest::newRow("multi-line keeps inner breaks")
        << true << QStringLiteral("\n Zeile 1\nZeile 2 \n") << true << QStringLiteral("Zeile 1\nZeile 2");
    // On cancel the caller gets the default back, not what was typed until then, and ok is false.
    QTest::newRow("cancel gives default") << false << QStringLiteral("anders") << false << QStringLiteral("Vorgabe");
    QTest::newRow("cancel multi-line") << true << QStringLiteral("anders") << false << QStringLiteral("Vorgabe");
}

void TestTzInputDialog::textAnswers()
{
    QFETCH(bool, mehrzeilig);
    QFETCH(QString, eingabe);
    QFETCH(bool, annehmen);
    QFETCH(QString, ergebnis);

    sobaldOffen([&](QDialog *dialog) {
        if (mehrzeilig) {
            auto *edit = teil<QPlainTextEdit>(dialog, "TextEdit");
            // With everything selected the first key replaces the default "Vorgabe"; without this
            // the typed text would be mixed with it.
            edit->selectAll();
            tippe(edit, eingabe);
            bild(dialog, QStringLiteral("input_mehrzeilig"));
        } else {
            auto *edit = teil<QLineEdit>(dialog, "Lineed_text");
            edit->selectAll();
            tippe(edit, eingabe);
            bild(dialog, QStringLiteral("input_text"));
        }
        klicke(dialog, annehmen ? "But_ok" : "But_abbrechen");
    });
    // Starts wrong on purpose, so the call has to write ok both on OK and on cancel.
    bool ok = !annehmen;
    const QString antwort = TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QString(),
                                                   QStringLiteral("Vorgabe"), &ok, false, mehrzeilig);
    QCOMPARE(ok, annehmen);
    QCOMPARE(antwort, ergebnis);
}

void TestTzInputDialog::maxLength_data()
{
    QTest::addColumn<int>("laenge");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("50") << 50 << 50;
    // 32767 is the limit a QLineEdit has by itself, so a length of 0 leaves the editor as it is.
    QTest::newRow("0 unlimited") << 0 << 32767;
}

void TestTzInputDialog::maxLength()
{
    QFETCH(int, laenge);
    QFETCH(int, erwartet);

    int maximal = -1;
    sobaldOffen([&](QDialog *dialog) {
        auto *edit = teil<QLineEdit>(dialog, "Lineed_text");
        maximal = edit->maxLength();
        // 60 letters are more than the limit of 50, so the editor drops the last 10. In the
        // unlimited row all 60 arrive, which is the qMin in the check below.
        QTest::keyClicks(edit, QString(60, QLatin1Char('a')));
        klicke(dialog, "But_ok");
    });
    const QString antwort = TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QString(), QString(), nullptr,
                                                   false, false, laenge);
    QCOMPARE(maximal, erwartet);
    QCOMPARE(antwort.size(), qMin(60, erwartet));
}

void TestTzInputDialog::emptyTextRefusedOnOk()
{
    QStringList meldungen;
    TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        meldungen << box.text;
        return 0;
    });
    bool nochOffen = false;
    sobaldOffen([&](QDialog *dialog) {
        // Return on a disabled OK does nothing; a direct accept is refused.
        QTest::keyClick(teil<QLineEdit>(dialog, "Lineed_text"), Qt::Key_Return);
        // Calls the slot by name, past the disabled button and whatever access the dialog class
        // gives it. In the same thread it runs directly, so its effect can be read in the next
        // line.
        QMetaObject::invokeMethod(dialog, "accept");
        // Read before the click on cancel, which hides the dialog in any case.
        nochOffen = dialog->isVisible();
        klicke(dialog, "But_abbrechen");
    });
    bool ok = true;
    TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QString(), QStringLiteral("  "), &ok);
    QVERIFY(nochOffen);
    QVERIFY(!ok);
    // Exactly one message: Return on the line edit added none, the direct accept added this one.
    QCOMPARE(meldungen, QStringList{QStringLiteral("Es muss eine Eingabe gemacht werden.")});
}

void TestTzInputDialog::itemPage_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<bool>("radio");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("radios");
    QTest::addColumn<int>("comboEnum");
    QTest::addColumn<bool>("okAn");
    QTest::addColumn<int>("ergebnisOhneKlick");

    // Nine entries still get radio buttons; the tenth switches to the combo although radio buttons
    // were asked for. The comboEnum of the rows with radio buttons is not compared.
    QTest::newRow("9 radios") << 9 << true << 2 << 9 << -1 << true << 2;
    QTest::newRow("10 gives combo") << 10 << true << 2 << 0 << 2 << true << 2;
    // No button has index 5, so none is checked, OK stays off and the question can only be
    // cancelled, which gives -1.
    QTest::newRow("radio start outside") << 3 << true << 5 << 3 << -1 << false << -1;
    // For the combo only -1 means "nothing chosen yet". Other starts outside the list, such as 9
    // and -2 with four entries, fall back to entry 0 and leave OK enabled.
    QTest::newRow("combo start -1") << 4 << false << -1 << 0 << -1 << false << -1;
    QTest::newRow("combo start outside takes 0") << 4 << false << 9 << 0 << 0 << true << 0;
    QTest::newRow("combo start -2 keeps first") << 4 << false << -2 << 0 << 0 << true << 0;
    QTest::newRow("combo start 3") << 4 << false << 3 << 0 << 3 << true << 3;
}

void TestTzInputDialog::itemPage()
{
    QFETCH(int, anzahl);
    QFETCH(bool, radio);
    QFETCH(int, start);
    QFETCH(int, radios);
    QFETCH(int, comboEnum);
    QFETCH(bool, okAn);
    QFETCH(int, ergebnisOhneKlick);

    Befund befund;
    sobaldOffen([&](QDialog *dialog) {
        befund = lese(dialog);
        // The row name becomes part of the file name with its blanks replaced, so "9 radios" is
        // saved as input_9_radios.png.
        bild(dialog, QStringLiteral("input_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        // OK where it can be pressed; cancel otherwise.
        klicke(dialog, befund.okAn ? "But_ok" : "But_abbrechen");
    });
    bool ok = false;
    const int antwort = TzInputDialog::getItem(nullptr, QStringLiteral("Titel"), QStringLiteral("Welche?"),
                                               texte(anzahl), radio, &ok, start);
    QCOMPARE(befund.seite, QStringLiteral("page_auswahl"));
    QCOMPARE(befund.radios, radios);
    QCOMPARE(befund.comboSichtbar, radios == 0);
    if (radios == 0)
        QCOMPARE(befund.comboEnum, comboEnum);
    QCOMPARE(befund.okAn, okAn);
    QVERIFY(befund.seiteHoch);
    // The action presses OK exactly when it is enabled, so ok has to match that state.
    QCOMPARE(ok, okAn);
    QCOMPARE(antwort, ergebnisOhneKlick);
}

void TestTzInputDialog::itemChosenFromPopup()
{
    bool okVorher = true;
    bool okNachWahl = false;
    sobaldOffen([&](QDialog *dialog) {
        auto *combo = teil<TzComboBox>(dialog, "Combo_auswahl");
        okVorher = teil<QPushButton>(dialog, "But_ok")->isEnabled();
        // The popup has to be open before the click, because the position of the row is taken from
        // the table as it is laid out.
        combo->showPopup();
        TzTable *table = combo->getPopupTable();
        // The click goes to the viewport, which receives the mouse events of an item view and
        // whose coordinates visualRect uses. Row 2 is the third entry and comes back as the answer
        // 2.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->getModel()->index(2, 0)).center());
        okNachWahl = teil<QPushButton>(dialog, "But_ok")->isEnabled();
        klicke(dialog, "But_ok");
    });
    bool ok = false;
    const int antwort =
        TzInputDialog::getItem(nullptr, QStringLiteral("Titel"), QString(), texte(4), false, &ok, -1);
    QVERIFY(!okVorher);
    QVERIFY(okNachWahl);
    QVERIFY(ok);
    QCOMPARE(antwort, 2);

    // A radio button clicked by the user.
    sobaldOffen([&](QDialog *dialog) {
        klickeRadio(dialog, 1);
        klicke(dialog, "But_ok");
    });
    // Starts with entry 0 checked and expects 1, so the answer must come from the click and not
    // from the start value.
    QCOMPARE(TzInputDialog::getItem(nullptr, QStringLiteral("Titel"), QString(), texte(3), true, &ok, 0), 1);
}

void TestTzInputDialog::emptyRadioListCancels()
{
    Befund befund;
    sobaldOffen([&](QDialog *dialog) {
        befund = lese(dialog);
        klicke(dialog, "But_abbrechen");
    });
    bool ok = true;
    // Start 0 points to no entry in an empty list, so nothing is checked and OK stays disabled.
    // Cancelling gives -1.
    QCOMPARE(TzInputDialog::getItem(nullptr, QStringLiteral("Titel"), QString(), QStringList(), true, &ok, 0), -1);
    QVERIFY(!ok);
    QVERIFY(!befund.okAn);
    QCOMPARE(befund.radios, 0);
}

void TestTzInputDialog::radioNoneCheckedRefusedOnOk()
{
    QStringList meldungen;
    TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        meldungen << box.text;
        return 0;
    });
    bool nochOffen = false;
    sobaldOffen([&](QDialog *dialog) {
        // With start -1 no button is checked and the direct accept is refused. The dialog stays
        // open, so the same question can still be answered by the click on the third button.
        QMetaObject::invokeMethod(dialog, "accept");
        nochOffen = dialog->isVisible();
        klickeRadio(dialog, 2);
        klicke(dialog, "But_ok");
    });
    bool ok = false;
    QCOMPARE(TzInputDialog::getItem(nullptr, QStringLiteral("Titel"), QString(), texte(3), true, &ok, -1), 2);
    QVERIFY(nochOffen);
    QVERIFY(ok);
    QCOMPARE(meldungen, QStringList{QStringLiteral("Es muss eine Auswahl getroffen werden.")});
}

void TestTzInputDialog::geometryComesBack()
{
    sobaldOffen([&](QDialog *dialog) {
        // The size is kept although the dialog is cancelled afterwards.
        dialog->resize(520, 300);
        klicke(dialog, "But_abbrechen");
    });
    TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QString(), QString(), nullptr, true, true);

    QSize beimZweiten;
    sobaldOffen([&](QDialog *dialog) {
        beimZweiten = dialog->size();
        klicke(dialog, "But_ok");
    });
    // The size of the last call wins over the 400 x 400 passed here.
    TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QString(), QString(), nullptr, true, true,
                           0, QSize(400, 400));
    QCOMPARE(beimZweiten, QSize(520, 300));

    // A one-line question keeps the width but only the height it needs.
    int breite = 0;
    int hoehe = 0;
    int minimum = 0;
    sobaldOffen([&](QDialog *dialog) {
        dialog->resize(600, 400);
        klicke(dialog, "But_ok");
    });
    TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QString(), QString(), nullptr, true);
    sobaldOffen([&](QDialog *dialog) {
        breite = dialog->width();
        hoehe = dialog->height();
        // Taken from the open dialog itself, so that it covers the same texts and fonts as the
        // height it is compared with. The 400 from the call before must not come back.
        minimum = dialog->minimumSizeHint().height();
        klicke(dialog, "But_ok");
    });
    TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QString(), QString(), nullptr, true);
    QCOMPARE(breite, 600);
    QCOMPARE(hoehe, minimum);
}

void TestTzInputDialog::cursorRestored()
{
    QVERIFY(!QApplication::overrideCursor());
    // A shape the dialog is not expected to set, so an action that did not run is noticed.
    Qt::CursorShape waehrend = Qt::BlankCursor;
    sobaldOffen([&](QDialog *dialog) {
        waehrend = QApplication::overrideCursor()->shape();
        // Closing the window must give the cursor back just as a button does.
        dialog->close();
    });
    TzInputDialog::getText(nullptr, QStringLiteral("Titel"), QString(), QString());
    QCOMPARE(waehrend, Qt::ArrowCursor);
    QVERIFY(!QApplication::overrideCursor());

    // exec itself pushes the cursor too.
    TzInputDialog dialog(QStringLiteral("Titel"), QString());
    // The parameter has a short name here because dialog is already the local object whose exec is
    // called below.
    sobaldOffen([&](QDialog *d) {
        waehrend = QApplication::overrideCursor()->shape();
        klicke(d, "But_abbrechen");
    });
    dialog.exec();
    QCOMPARE(waehrend, Qt::ArrowCursor);
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestTzInputDialog)
#include "tst_tzinputdialog.moc"
