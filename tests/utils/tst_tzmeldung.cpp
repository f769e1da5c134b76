/*
 * Checks message boxes and file dialogs in two ways: answered by a hook, and shown as real Qt
 * dialogs. A real dialog blocks its caller, so such a case first queues a zero timer, which fires
 * inside the event loop of the dialog, notes what is shown and then closes it; queued after the
 * call it would come too late. Hooks are process-wide, so a case that sets one takes it out again,
 * otherwise later cases would never see a real dialog. The answer to a box is the index of the
 * button text in the call, or the escape index when no such button was pressed.
 */
#include "tests/support/gezeigtertext.h"
#include "utils/tzmeldung.h"
#include "utils/tzwidgetutils.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

class TestTzMeldung : public QObject
{
    Q_OBJECT

private slots:
    void plainBoxes_data();
    void plainBoxes();
    void hookAnswersInsteadOfTheBox();
    void keinBildVonDerPlatte_data();
    void keinBildVonDerPlatte();
    void buttonsHaveMnemonics_data();
    void buttonsHaveMnemonics();
    void describedBoxes_data();
    void describedBoxes();
    void hookBeforePresenterBeforePlainBox();
    void boxDiesWithItsParent();
    void listeScrolltUnterDemText();
    void fileDialogHook();
    void severalFilesHook();
    void plainFileDialogCanBeCancelled();
    void folderDialogHookSeesParentAndOptions();
    void plainFolderDialogShowsFoldersOnly();
};

namespace {

// Copies of what a box showed. The values are taken while the box is open, because the case
// compares them only after the call has returned.
struct Gesehen
{
    QString titel;
    QString text;
    // Stays NoIcon when no box was found, which none of the expected icons matches.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Captions as the box holds them, including the ampersand of a mnemonic.
    QStringList knoepfe;
    QString standard;
};

// Waits for the modal box of the next exec(), notes what it shows and clicks
// the button with the given text (or closes it without a button when empty).
void beantworte(Gesehen *gesehen, const QString &klick)
{
    // Must be called before the box is opened. The pointer has to stay valid until the timer has
    // fired, which holds for a local variable of the case since the call blocks until then; the
    // caption is copied.
    QTimer::singleShot(0, [gesehen, klick]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a box the record keeps its initial values, and the comparisons of the case fail
        // instead of a null pointer being used.
        if (!box)
            return;
        gesehen->titel = box->windowTitle();
        gesehen->text = box->text();
        gesehen->icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            gesehen->knoepfe << b->text();
        if (box->defaultButton())
            gesehen->standard = box->defaultButton()->text();
        if (klick.isEmpty()) {
            // Closes the box as the Escape key would, so no button counts as pressed.
            box->reject();
            return;
        }
        for (QAbstractButton *b : box->buttons()) {
            // The box adds mnemonics of its own: the caption may read "&Ja" while the case asks
            // for "Ja", hence the comparison without them.
            if (Tz::ohneKuerzel(b->text()) == klick)
                b->click();
        }
    });
}

} // namespace

void TestTzMeldung::plainBoxes_data()
{
    QTest::addColumn<bool>("fehler");
    QTest::addColumn<QStringList>("buttons");
    // Index of the default button; "ergebnis" below is the index that the call has to return.
    QTest::addColumn<int>("standard");
    QTest::addColumn<QString>("klick");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("ergebnis");

    // Without any text the box still offers an OK, but that is not a button of the caller, so
    // pressing it returns -1 and not 0.
    QTest::newRow("error, no buttons")
        << true << QStringList{} << 0 << QStringLiteral("OK") << QStringLiteral("Fehler") << int(QMessageBox::Critical) << -1;
    QTest::newRow("information, one button")
        << false << QStringList{QStringLiteral("Weiter")} << 0 << QStringLiteral("Weiter")
        << QStringLiteral("Information") << int(QMessageBox::Information) << 0;
    // A second text turns the information into a question: the icon changes, the title does not.
    QTest::newRow("question, second button clicked")
        << false << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")} << 1 << QStringLiteral("Nein")
        << QStringLiteral("Information") << int(QMessageBox::Question) << 1;
    // The empty second text makes no button, yet "Drei" returns 2, its place in the call, and not
    // 1, its place among the visible buttons.
    QTest::newRow("gap in the buttons keeps the index")
        << true << QStringList{QStringLiteral("Eins"), QString(), QStringLiteral("Drei")} << 2
        << QStringLiteral("Drei") << QStringLiteral("Fehler") << int(QMessageBox::Critical) << 2;
    // The call names no escape button, so closing the box gives -1, which cannot be mistaken for
    // the default button 0.
    QTest::newRow("closed without a button")
        << true << QStringList{QStringLiteral("A"), QStringLiteral("B")} << 0 << QString()
        << QStringLiteral("Fehler") << int(QMessageBox::Critical) << -1;
}

void TestTzMeldung::plainBoxes()
{
    QFETCH(bool, fehler);
    QFETCH(QStringList, buttons);
    QFETCH(int, standard);
    QFETCH(QString, klick);
    QFETCH(QString, titel);
    QFETCH(int, icon);
    QFETCH(int, ergebnis);
    // Rows may list fewer texts; filled up to three, the indexes 0 to 2 below are valid.
    while (buttons.size() < 3)
        buttons << QString();

    Gesehen gesehen;
    beantworte(&gesehen, klick);
    const QString text = QStringLiteral("Die Datei ist keine gültige Importdatei.");
    const int antwort = fehler ? TzMeldung::showFehler(text, buttons[0], buttons[1], buttons[2], standard)
                               : TzMeldung::showInformation(text, buttons[0], buttons[1], buttons[2], standard);
    QCOMPARE(antwort, ergebnis);
    QCOMPARE(gesehen.titel, titel);
    QCOMPARE(gesehen.text, text);
    QCOMPARE(int(gesehen.icon), icon);
    // Only a default that the caller named can be compared. In the row without buttons the text is
    // empty while the box shows its own OK.
    if (!buttons[standard].isEmpty())
        QCOMPARE(Tz::ohneKuerzel(gesehen.standard), buttons[standard]);
}

void TestTzMeldung::keinBildVonDerPlatte_data()
{
    // Both samples point to local files. The second also carries bold, so it would show if a text
    // from outside were read as markup.
    const QString bild = QStringLiteral("<img src=\"file:///usr/share/pixmaps/debian-logo.png\">");
    const QString fremd = QStringLiteral("<b>x</b><img src=\"file:///etc/hostname\">");
    QTest::addColumn<QString>("text");
    // False sends the text through showFehler() as plain text, true marks it as rich text built by
    // the program.
    QTest::addColumn<bool>("reich");
    QTest::addColumn<QString>("gezeigt");
    QTest::addColumn<QString>("fett");
    // In plain text the tag has to appear literally, so the expected text equals the input.
    QTest::newRow("Name von außen in einem Satz")
        << QStringLiteral("Der Warenkorb von \"%1\" konnte nicht entleert werden.").arg(bild) << false
        << QStringLiteral("Der Warenkorb von \"%1\" konnte nicht entleert werden.").arg(bild) << QString();
    QTest::newRow("Fehlertext des Servers") << fremd << false << fremd << QString();
    QTest::newRow("Dateiname in einem Satz")
        << QStringLiteral("Die Datei \"/tmp/%1.csv\" konnte nicht gelesen werden.").arg(fremd) << false
        << QStringLiteral("Die Datei \"/tmp/%1.csv\" konnte nicht gelesen werden.").arg(fremd) << QString();
    // A line break next to tags must not make the box take the text for rich text; the break stays
    // a break.
    QTest::newRow("Meldung des Servers über mehrere Zeilen")
        << QStringLiteral("%1\nBitte erneut versuchen.").arg(fremd) << false
        << QStringLiteral("%1\nBitte erneut versuchen.").arg(fremd) << QString();
    // Even in rich text a picture is not drawn: the list becomes a new line, while the img tag
    // stands there as readable text.
    QTest::newRow("Name von außen in einer Liste des Programms")
        << QStringLiteral("Nicht übernommen:<ul><li>%1 OC 90</li></ul>").arg(bild) << true
        << QStringLiteral("Nicht übernommen:\n%1 OC 90").arg(bild) << QString();
    // A background is a picture as well. The opening table tag with that attribute turns into
    // text, and the cell content still follows on its own line.
    QTest::newRow("Hintergrund")
        << QStringLiteral("<table background=\"file:///usr/share/pixmaps/debian-logo.png\"><tr><td>OC 90</td></tr>"
                          "</table>")
        << true << QStringLiteral("<table background=\"file:///usr/share/pixmaps/debian-logo.png\">\nOC 90\n")
        << QString();
    QTest::newRow("Auszeichnung des Programms bleibt")
        << QStringLiteral("<b>Achtung:</b> OC 90") << true << "Achtung: OC 90" << QStringLiteral("Achtung:");
    // The foreign name is escaped before it is put into the rich text, so its own b tag stays
    // visible and only "Nicht gelesen:" is bold.
    QTest::newRow("fremder Name in einem fetten Satz des Programms")
        << QStringLiteral("<b>Nicht gelesen:</b> %1").arg(fremd.toHtmlEscaped()) << true
        << QStringLiteral("Nicht gelesen: %1").arg(fremd) << QStringLiteral("Nicht gelesen:");
}

// What a box shows never draws a picture (nothing of the program's shows
// one): a file a text from outside names stays a text. A text is plain,
// whatever tags it holds, unless the program says it built it as rich text;
// then its own bold shows.
void TestTzMeldung::keinBildVonDerPlatte()
{
    QFETCH(QString, text);
    QFETCH(bool, reich);
    QFETCH(QString, gezeigt);
    QFETCH(QString, fett);
    // Filled by the timer; both strings stay empty if no box came up.
    QString sichtbar;
    QString sichtbarFett;
    QTimer::singleShot(0, [&sichtbar, &sichtbarFett]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The format goes along with the text, because the same string reads differently as plain
        // and as rich text.
        sichtbar = GezeigterText::von(box->text(), box->textFormat());
        sichtbarFett = GezeigterText::fett(box->text(), box->textFormat());
        box->reject();
    });
    // Rich text has to be wrapped in Reich explicitly; a bare string is taken as plain, whatever
    // it contains.
    if (reich)
        TzMeldung::zeige(TzMeldung::beschreibe(TzMeldung::BoxArt::Fehler, TzMeldung::Reich(text)));
    else
        TzMeldung::showFehler(text);
    // Breaking points the box puts into long words are no characters a user reads.
    sichtbar.remove(QChar(0x200B));
    sichtbar.remove(QChar(0x2060));
    QCOMPARE(sichtbar, gezeigt);
    QCOMPARE(sichtbarFett, fett);
}

void TestTzMeldung::hookAnswersInsteadOfTheBox()
{
    QList<TzMeldung::Box> boxen;
    // Setting a hook returns the one before it. An empty result here proves that no earlier case
    // left its hook behind.
    const TzMeldung::BoxHook alt = TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &b) {
        boxen << b;
        return 1;
    });
    QVERIFY(!alt);
    QCOMPARE(TzMeldung::showInformation(QStringLiteral("Frage?"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                                        QString(), 1, 1),
             1);
    // The answer of the hook is passed on unchecked: 1 comes back although this box has no second
    // button.
    QCOMPARE(TzMeldung::showFehler(QStringLiteral("Kaputt")), 1);
    QCOMPARE(boxen.size(), 2);
    QCOMPARE(boxen[0].art, TzMeldung::BoxArt::Information);
    // The hook sees all three places, empty ones included, so an index means the same to it as to
    // the caller.
    QCOMPARE(boxen[0].buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein"), QString()}));
    QCOMPARE(boxen[0].defaultButton, 1);
    QCOMPARE(boxen[0].escapeButton, 1);
    QCOMPARE(boxen[1].art, TzMeldung::BoxArt::Fehler);
    QCOMPARE(boxen[1].text, QStringLiteral("Kaputt"));
    // Defaults of a call that names neither: the first button is the default, and there is no
    // escape button.
    QCOMPARE(boxen[1].defaultButton, 0);
    QCOMPARE(boxen[1].escapeButton, -1);
    // Taking the hook out returns it, so the result is not empty.
    QVERIFY(TzMeldung::setBoxHook({}));

    // Without the hook the plain box is back.
    Gesehen gesehen;
    beantworte(&gesehen, QStringLiteral("OK"));
    QCOMPARE(TzMeldung::showFehler(QStringLiteral("Wieder da")), -1);
    QCOMPARE(gesehen.text, QStringLiteral("Wieder da"));
    // Still 2: the box after the removal did not go through the hook.
    QCOMPARE(boxen.size(), 2);
}

void TestTzMeldung::buttonsHaveMnemonics_data()
{
    QTest::addColumn<QStringList>("buttons");
    // The visible buttons only, with their mnemonics, in the order of the texts.
    QTest::addColumn<QStringList>("gezeigt");
    QTest::addColumn<QChar>("taste");
    QTest::addColumn<int>("ergebnis");

    QTest::newRow("none of their own")
        << QStringList{QStringLiteral("Ja, Reklamation abbrechen"), QStringLiteral("Nein")}
        << QStringList{QStringLiteral("&Ja, Reklamation abbrechen"), QStringLiteral("&Nein")} << QChar('j') << 0;
    // The first button takes F, so the second moves on to its next letter, the ü. Alt+F therefore
    // has one target and returns 0.
    QTest::newRow("same first letter")
        << QStringList{QStringLiteral("Für den 12.03.2026 bestellen"), QStringLiteral("Für den 18.03.2026 bestellen"),
                       QStringLiteral("Abbrechen")}
        << QStringList{QStringLiteral("&Für den 12.03.2026 bestellen"), QStringLiteral("F&ür den 18.03.2026 bestellen"),
                       QStringLiteral("&Abbrechen")}
        << QChar('f') << 0;
    // Mnemonics given by the caller are reserved first, even on a later button: J belongs to
    // "Jederzeit", so "Jetzt" gets its second letter.
    QTest::newRow("one of its own is kept")
        << QStringList{QStringLiteral("Jetzt"), QStringLiteral("&Jederzeit")}
        << QStringList{QStringLiteral("J&etzt"), QStringLiteral("&Jederzeit")} << QChar('e') << 0;
    // A doubled ampersand is a literal character to Qt and no mnemonic, so this button still gets
    // its S. The empty place in the middle shows no button and takes no letter.
    QTest::newRow("an ampersand stays text")
        << QStringList{QStringLiteral("Soll && Haben"), QString(), QStringLiteral("Nein")}
        << QStringList{QStringLiteral("&Soll && Haben"), QStringLiteral("&Nein")} << QChar('s') << 0;
}

// Each button of a box is reached with Alt and a letter: one without a
// mnemonic of its own gets its first free letter.
void TestTzMeldung::buttonsHaveMnemonics()
{
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, gezeigt);
    QFETCH(QChar, taste);
    QFETCH(int, ergebnis);
    while (buttons.size() < 3)
        buttons << QString();
    QStringList knoepfe;
    QTimer::singleShot(0, [&knoepfe, taste]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *b : box->buttons())
            knoepfe << b->text();
        // The Alt key works only in an active window. A failure just warns, because returning here
        // would leave the box open and the call blocked.
        if (!QTest::qWaitForWindowActive(box))
            qWarning("the box did not become active");
        // QKeySequence turns the letter into a key code, 'j' into Qt::Key_J for instance.
        QTest::keyClick(box, Qt::Key(QKeySequence(QString(taste))[0]), Qt::AltModifier);
        // The key presses its button as a click of the mouse shows it.
        QPointer<QMessageBox> offen = box;
        // Waits up to two seconds for the box to close. The guarded pointer becomes null should
        // the box be deleted meanwhile, so the condition never touches a dead object.
        const bool zu = QTest::qWaitFor([&offen]() { return !offen || !offen->isVisible(); }, 2000);
        // A key that reached no button must not leave the box open for good.
        if (!zu && offen)
            offen->buttons().constLast()->click();
    });
    QCOMPARE(TzMeldung::showInformation(QStringLiteral("Wirklich?"), buttons[0], buttons[1], buttons[2], 0, -1),
             ergebnis);
    QCOMPARE(knoepfe, gezeigt);
}

// Rows for the description alone, with no dialog opened: how the kind of box and the number of
// answers decide title and icon.
void TestTzMeldung::describedBoxes_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<int>("icon");

    const QStringList keine{QString(), QString(), QString()};
    const QStringList frage{QStringLiteral("Ja"), QStringLiteral("Nein"), QString()};
    // Only the second text is set; that alone makes the box a question, even with the first place
    // empty.
    const QStringList nurZweiter{QString(), QStringLiteral("Weiter"), QString()};
    QTest::newRow("error") << int(TzMeldung::BoxArt::Fehler) << keine << QStringLiteral("Fehler")
                           << int(QMessageBox::Critical);
    // More answers do not soften an error: its icon stays, unlike that of a note or an
    // information.
    QTest::newRow("error with two answers stays critical")
        << int(TzMeldung::BoxArt::Fehler) << frage << QStringLiteral("Fehler") << int(QMessageBox::Critical);
    QTest::newRow("warning") << int(TzMeldung::BoxArt::Warnung) << frage << QStringLiteral("Warnung")
                             << int(QMessageBox::Warning);
    QTest::newRow("note") << int(TzMeldung::BoxArt::Hinweis) << keine << QStringLiteral("Hinweis")
                          << int(QMessageBox::Information);
    // The same kind as in the row above, but the second text changes the icon to the question mark
    // while the title stays.
    QTest::newRow("note asking") << int(TzMeldung::BoxArt::Hinweis) << frage << QStringLiteral("Hinweis")
                                 << int(QMessageBox::Question);
    QTest::newRow("information asking with the second text only")
        << int(TzMeldung::BoxArt::Information) << nurZweiter << QStringLiteral("Information")
        << int(QMessageBox::Question);
    QTest::newRow("information with one answer")
        << int(TzMeldung::BoxArt::Information) << QStringList{QStringLiteral("OK"), QString(), QString()}
        << QStringLiteral("Information") << int(QMessageBox::Information);
}

void TestTzMeldung::describedBoxes()
{
    QFETCH(int, art);
    QFETCH(QStringList, buttons);
    QFETCH(QString, titel);
    QFETCH(int, icon);

    // Default 1 and escape 2 are given in each row, also where those places hold no text: the
    // description carries the indexes over and does not check them against the buttons.
    const TzMeldung::Box b = TzMeldung::beschreibe(TzMeldung::BoxArt(art), QStringLiteral("Text"), buttons[0],
                                                   buttons[1], buttons[2], 1, 2);
    QCOMPARE(int(b.art), art);
    QCOMPARE(b.titel, titel);
    QCOMPARE(int(b.icon), icon);
    QCOMPARE(b.text, QStringLiteral("Text"));
    QCOMPARE(b.buttons, buttons);
    QCOMPARE(b.defaultButton, 1);
    QCOMPARE(b.escapeButton, 2);
}

void TestTzMeldung::hookBeforePresenterBeforePlainBox()
{
    QStringList weg;
    // The three ways to answer return different numbers, so the result tells who replied: the hook
    // 1, this presenter 2, the real box 0.
    TzMeldung::setBoxAnzeige([&weg](const TzMeldung::Box &b) {
        weg << QStringLiteral("Anzeige:") + b.text;
        return 2;
    });
    TzMeldung::setBoxHook([&weg](const TzMeldung::Box &b) {
        weg << QStringLiteral("Hook:") + b.text;
        return 1;
    });
    // Both are set and only the hook is asked; the record at the end has no "Anzeige:eins".
    QCOMPARE(TzMeldung::showFehler(QStringLiteral("eins")), 1);
    TzMeldung::setBoxHook({});
    // With the hook gone the presenter answers, and still no real box opens.
    QCOMPARE(TzMeldung::showFehler(QStringLiteral("zwei")), 2);
    QVERIFY(TzMeldung::setBoxAnzeige({}));

    Gesehen gesehen;
    beantworte(&gesehen, QStringLiteral("Los"));
    QCOMPARE(TzMeldung::showInformation(QStringLiteral("drei"), QStringLiteral("Los")), 0);
    // "drei" is missing here because the real box handled it, after hook and presenter were both
    // removed.
    QCOMPARE(weg, (QStringList{QStringLiteral("Hook:eins"), QStringLiteral("Anzeige:zwei")}));
    QCOMPARE(gesehen.text, QStringLiteral("drei"));
}

void TestTzMeldung::boxDiesWithItsParent()
{
    // A window that is active when the box opens and goes away while it runs
    // takes the box with it; the caller gets the escape index and no crash.
    auto *fenster = new QDialog;
    fenster->show();
    // The box takes the active window as its parent, so this window has to be active before the
    // call.
    QApplication::setActiveWindow(fenster);
    // Activation arrives through the event loop, so the check has to wait for it.
    QTRY_COMPARE(QApplication::activeWindow(), fenster);

    QPointer<QMessageBox> gefunden;
    bool amFenster = false;
    QTimer::singleShot(0, [&gefunden, &amFenster, fenster]() {
        gefunden = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Noted before the delete, since afterwards neither of the two objects can be asked.
        amFenster = gefunden && gefunden->parent() == fenster;
        // A QObject deletes its children, so the box dies here while its own exec() is still
        // running.
        delete fenster;
    });
    const int antwort = TzMeldung::showFehler(QStringLiteral("Weg"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                                              QString(), 0, 1);
    // Default is 0 and escape is 1, so the 1 can only be the escape index.
    QCOMPARE(antwort, 1);
    QVERIFY(amFenster);
    QVERIFY(gefunden.isNull());
}

void TestTzMeldung::listeScrolltUnterDemText()
{
    // A box that names more entries than fit: all of them are there to read,
    // open below the text in a field that scrolls, whatever buttons it has.
    QStringList liste;
    // 40 names, from 2001 to 2040, enough to overflow the field.
    for (int i = 1; i <= 40; ++i)
        liste << QStringLiteral("Steuer/%1/bescheid.pdf").arg(2000 + i);
    // The doubled backslash is one real backslash in the text, so this name must arrive as it is
    // and not be turned into a letter.
    liste << QStringLiteral("M\\xFCller.txt");
    TzMeldung::Box box = TzMeldung::beschreibe(TzMeldung::BoxArt::Warnung, QStringLiteral("Diese Dateien werden gelöscht:"),
                                               QStringLiteral("Behalten"), QStringLiteral("Anderswo"),
                                               QStringLiteral("Löschen"), 0, 0);
    // A fourth button, beyond the three places of beschreibe(): the list of the box can be longer,
    // and the new button gets index 3.
    box.buttons << QStringLiteral("Daneben");
    box.liste = liste;

    QString gelesen;
    bool offen = false;
    int rollweite = 0;
    QStringList knoepfe;
    QTimer::singleShot(0, [&]() {
        auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!mb)
            return;
        for (QTextEdit *feld : mb->findChildren<QTextEdit *>()) {
            // The box may hold text fields that are hidden; only one the user can see counts as
            // open.
            if (!feld->isVisible())
                continue;
            offen = true;
            gelesen = feld->toPlainText();
            // A scroll bar has a maximum above 0 only when the content is higher than the field.
            rollweite = feld->verticalScrollBar()->maximum();
        }
        QPushButton *daneben = nullptr;
        for (QAbstractButton *b : mb->buttons()) {
            // Buttons with another role are not answers of the caller and are left out of the
            // comparison.
            if (mb->buttonRole(b) != QMessageBox::AcceptRole)
                continue;
            // Each button carries its Alt letter; the caption is what counts here.
            const QString text = QString(b->text()).remove(QLatin1Char('&'));
            knoepfe << text;
            if (text == QLatin1String("Daneben"))
                daneben = qobject_cast<QPushButton *>(b);
        }
        // If the button is missing the box is closed all the same, so the case fails on its checks
        // instead of hanging.
        if (daneben)
            daneben->click();
        else
            mb->reject();
    });
    QCOMPARE(TzMeldung::fuehreAus(box, nullptr), 3);
    QVERIFY(offen);
    QCOMPARE(gelesen, liste.join(QLatin1Char('\n')));
    QVERIFY2(rollweite > 0, "the list does not scroll");
    // Sorted because only the set of captions is checked, not the order in which the box lists
    // them.
    knoepfe.sort();
    QCOMPARE(knoepfe, (QStringList{QStringLiteral("Anderswo"), QStringLiteral("Behalten"), QStringLiteral("Daneben"),
                                   QStringLiteral("Löschen")}));
}

void TestTzMeldung::fileDialogHook()
{
    QList<TzMeldung::DateiDialog> fragen;
    // One hook serves both saving and opening; the recorded request tells which of the two was
    // asked.
    TzMeldung::setDateiHook([&fragen](const TzMeldung::DateiDialog &d) {
        fragen << d;
        return QStringLiteral("/tmp/antwort.bgz");
    });
    QCOMPARE(TzMeldung::getSaveFileName(QStringLiteral("Export"), QStringLiteral("/home"), QStringLiteral("*.bgz")),
             QStringLiteral("/tmp/antwort.bgz"));
    // The answer is returned as it is, even though its ending does not fit the filter of this
    // request.
    QCOMPARE(TzMeldung::getOpenFileName(QStringLiteral("Import"), QStringLiteral("/data"), QStringLiteral("*.cfgz")),
             QStringLiteral("/tmp/antwort.bgz"));
    TzMeldung::setDateiHook({});
    QCOMPARE(fragen.size(), 2);
    QCOMPARE(fragen[0].art, TzMeldung::DateiDialogArt::Speichern);
    QCOMPARE(fragen[0].titel, QStringLiteral("Export"));
    QCOMPARE(fragen[0].verzeichnis, QStringLiteral("/home"));
    QCOMPARE(fragen[0].filter, QStringLiteral("*.bgz"));
    QCOMPARE(fragen[1].art, TzMeldung::DateiDialogArt::Oeffnen);
    QCOMPARE(fragen[1].filter, QStringLiteral("*.cfgz"));
}

void TestTzMeldung::severalFilesHook()
{
    QList<TzMeldung::DateiDialog> fragen;
    // Deliberately not in alphabetical order: the list has to come back in the order given.
    const QStringList antwort{QStringLiteral("/tmp/b.png"), QStringLiteral("/tmp/a.pdf")};
    TzMeldung::setDateienHook([&fragen, &antwort](const TzMeldung::DateiDialog &d) {
        fragen << d;
        return antwort;
    });
    // The single-file hook is not asked for several files.
    TzMeldung::setDateiHook([](const TzMeldung::DateiDialog &) { return QStringLiteral("/falsch"); });
    QCOMPARE(TzMeldung::getOpenFileNames(QStringLiteral("Fotoauswahl"), QStringLiteral("/home"),
                                         QStringLiteral("Fotos (*.png)")),
             antwort);
    TzMeldung::setDateiHook({});
    QVERIFY(TzMeldung::setDateienHook({}));
    QCOMPARE(fragen.size(), 1);
    QCOMPARE(fragen[0].art, TzMeldung::DateiDialogArt::Oeffnen);
    QCOMPARE(fragen[0].titel, QStringLiteral("Fotoauswahl"));
    QCOMPARE(fragen[0].verzeichnis, QStringLiteral("/home"));
    QCOMPARE(fragen[0].filter, QStringLiteral("Fotos (*.png)"));
}

void TestTzMeldung::plainFileDialogCanBeCancelled()
{
    // A native dialog is no widget that activeModalWidget() could find, so the timer could not
    // close it. The attribute stays set for the rest of the process.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QString titel;
    auto brichAb = [&titel]() {
        // Emptied for each round, so the title of the first dialog cannot pass for that of the
        // second.
        titel.clear();
        QTimer::singleShot(0, [&titel]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            titel = dialog->windowTitle();
            dialog->reject();
        });
    };
    // Each call serves one dialog only and has to be repeated before the next.
    brichAb();
    QCOMPARE(TzMeldung::getOpenFileName(QStringLiteral("Import-Datei wählen"), QDir::homePath(), QStringLiteral("*.cfgz")),
             QString());
    QCOMPARE(titel, QStringLiteral("Import-Datei wählen"));
    brichAb();
    // Cancelling gives an empty list here, where the single-file call above gives an empty string.
    QCOMPARE(TzMeldung::getOpenFileNames(QStringLiteral("Dokumentauswahl"), QDir::homePath(), QStringLiteral("*.pdf")),
             QStringList());
    QCOMPARE(titel, QStringLiteral("Dokumentauswahl"));
}

void TestTzMeldung::folderDialogHookSeesParentAndOptions()
{
    // Never shown; only its address matters, to see whether the parent reaches the hook.
    QWidget fenster;
    QList<TzMeldung::DateiDialog> fragen;
    TzMeldung::setDateiHook([&fragen](const TzMeldung::DateiDialog &d) {
        fragen << d;
        return QStringLiteral("/srv/ablage");
    });
    // The choice of a folder goes through the same hook as the files, told apart by its kind and
    // by its empty filter.
    QCOMPARE(TzMeldung::getExistingDirectory(QStringLiteral("Ablage"), QStringLiteral("/srv"), &fenster,
                                             int(QFileDialog::DontResolveSymlinks)),
             QStringLiteral("/srv/ablage"));
    // The return value does not matter here, only the request that the hook records.
    TzMeldung::getSaveFileName(QStringLiteral("Export"), QStringLiteral("/srv"), QStringLiteral("*.csv"), &fenster,
                               int(QFileDialog::DontConfirmOverwrite));
    TzMeldung::setDateiHook({});
    QCOMPARE(fragen.size(), 2);
    QCOMPARE(fragen[0].art, TzMeldung::DateiDialogArt::Verzeichnis);
    QCOMPARE(fragen[0].titel, QStringLiteral("Ablage"));
    QCOMPARE(fragen[0].verzeichnis, QStringLiteral("/srv"));
    QVERIFY(fragen[0].filter.isEmpty());
    QCOMPARE(fragen[0].parent, &fenster);
    // The options travel as a plain int, and each request keeps its own: the folder call does not
    // pick up those of the save call.
    QCOMPARE(fragen[0].optionen, int(QFileDialog::DontResolveSymlinks));
    QCOMPARE(fragen[1].art, TzMeldung::DateiDialogArt::Speichern);
    QCOMPARE(fragen[1].parent, &fenster);
    QCOMPARE(fragen[1].optionen, int(QFileDialog::DontConfirmOverwrite));
}

void TestTzMeldung::plainFolderDialogShowsFoldersOnly()
{
    // Set here too, so the case also works when it is run alone.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QWidget fenster;
    bool nurOrdner = false;
    QWidget *eltern = nullptr;
    QTimer::singleShot(0, [&]() {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Both conditions are needed: the option hides the files, and the mode must not be one
        // that accepts a file as the answer.
        nurOrdner = dialog->testOption(QFileDialog::ShowDirsOnly) && dialog->fileMode() != QFileDialog::AnyFile
                    && dialog->fileMode() != QFileDialog::ExistingFile;
        // Read while the dialog is open; the pointer is then only compared, not followed.
        eltern = dialog->parentWidget();
        dialog->reject();
    });
    // A cancelled folder dialog returns an empty string, just like a cancelled file dialog.
    QCOMPARE(TzMeldung::getExistingDirectory(QStringLiteral("Ordner"), QDir::homePath(), &fenster), QString());
    QVERIFY(nurOrdner);
    QCOMPARE(eltern, &fenster);
}

// Real widgets are opened, so this test needs the main function with a QApplication.
QTEST_MAIN(TestTzMeldung)

#include "tst_tzmeldung.moc"
