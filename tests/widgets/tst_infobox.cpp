/*
 * Tests the message boxes from two sides. With a hook set, a call hands over a description of its
 * box and returns the hook's answer without opening a window. Without one the box really opens and
 * blocks, so bediene() has to be called first: it queues a step that records what the box shows
 * and then presses keys or buttons. The answers are button positions, and the hook and the stack
 * of override cursors are shared by the whole application, so cleanup() resets both.
 */
#include "tests/support/gezeigtertext.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "widgets/infobox.h"
#include "widgets/tzblockdialog.h"
#include "widgets/tzbusystatus.h"

#include "utils/tzwidgetutils.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

class TestInfoBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void hookSeesTheWholeBox_data();
    void hookSeesTheWholeBox();
    void userAnswers_data();
    void userAnswers();
    void fremderTextBleibtText_data();
    void fremderTextBleibtText();
    void foundationBoxesAreTheseBoxes();
    void boxInsideBusyPhase();
    void busyPhaseEndsWhileBoxWaits();
};

namespace {

// Selects the function that rufe() calls. The values travel through int columns of the test data
// and are unrelated to the icon numbers of QMessageBox.
enum Fkt { Generisch, Fehler, Warnung, Hinweis, Information };

// Reads b[0] to b[2] without a check, so the list must hold three texts; callers pass it through
// drei().
int rufe(int fkt, const QString &text, const QStringList &b, int standard, int escape)
{
    switch (fkt) {
    case Fehler:
        return InfoBox::showFehler(text, b[0], b[1], b[2], standard, escape);
    case Warnung:
        return InfoBox::showWarnung(text, b[0], b[1], b[2], standard, escape);
    case Hinweis:
        return InfoBox::showHinweis(text, b[0], b[1], b[2], standard, escape);
    case Information:
        return InfoBox::showInformation(text, b[0], b[1], b[2], standard, escape);
    default:
        return InfoBox::showMessageBox(QMessageBox::NoIcon, QStringLiteral("Eigener Titel"), text, b[0], b[1], b[2],
                                       standard, escape);
    }
}

// There is no rich text variant for Generisch here: it would fall through to the information box.
// The data for fremderTextBleibtText() therefore leaves that combination out.
int rufe(int fkt, const TzMeldung::Reich &text)
{
    switch (fkt) {
    case Fehler:
        return InfoBox::showFehler(text);
    case Warnung:
        return InfoBox::showWarnung(text);
    case Hinweis:
        return InfoBox::showHinweis(text);
    default:
        return InfoBox::showInformation(text);
    }
}

// Fills up with null strings, which stand for buttons that are not shown: a list with just Weiter
// becomes Weiter and two empty texts. Longer lists pass unchanged.
QStringList drei(QStringList b)
{
    while (b.size() < 3)
        b << QString();
    return b;
}

// What the user saw of a box and what happened to it.
struct Gesehen
{
    // Stays false when no message box was open as the queued step ran, so a test that checks it
    // can tell a missing box from a wrong one.
    bool da = false;
    QWidget *parent = nullptr;
    QString titel;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    int icon = -1;
    QStringList knoepfe;
    // Stays empty when the box has no default button.
    QString standard;
    // The shape of the topmost override cursor while the box was open, or -1 if there was none.
    int cursor = -1;
    QList<bool> offenNach;
};

// The button with that caption, read without its mnemonic.
QAbstractButton *knopf(QMessageBox *box, const QString &text)
{
    // Accepts the caption with or without its mnemonic, so Nein finds a button labelled &Nein.
    // Without a match the result is null, which the caller has to check.
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == text || Tz::ohneKuerzel(b->text()) == text)
            return b;
    }
    return nullptr;
}

// Runs the actions on the next modal box once it shows: "enter", "escape",
// "close", or "klick:<text>". Notes after each whether the box is still open.
void bediene(Gesehen *g, const QStringList &aktionen, const std::function<void()> &vorher = {})
{
    // The zero timer fires in the event loop of the box that the caller opens next. The lists and
    // the callback are copied because bediene() has returned by then; g is a bare pointer and must
    // live until the box call returns.
    QTimer::singleShot(0, [g, aktionen, vorher]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        g->da = true;
        g->parent = box->parentWidget();
        g->titel = box->windowTitle();
        g->text = box->text();
        g->format = box->textFormat();
        g->icon = box->icon();
        // The captions are noted with their mnemonics, which is why the expected lists contain &Ja
        // and not Ja.
        for (QAbstractButton *b : box->buttons())
            g->knoepfe << b->text();
        if (box->defaultButton())
            g->standard = box->defaultButton()->text();
        // Has to be read while the box is open, since the box gives its cursor back on closing.
        if (QApplication::overrideCursor())
            g->cursor = QApplication::overrideCursor()->shape();
        WidgetEingabe::bild(box, QStringLiteral("infobox_") + QString::fromUtf8(QTest::currentDataTag()));
        // Runs after the state is recorded and before the first action, so a test can change the
        // surroundings while the box waits.
        if (vorher)
            vorher();
        // Turns null if an action, or the callback before it, deletes the box; the loop then stops
        // instead of using a dead pointer.
        QPointer<QMessageBox> guard = box;
        for (const QString &a : aktionen) {
            if (!guard)
                break;
            if (a == QLatin1String("enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (a == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (a == QLatin1String("close"))
                box->close();
            else if (a.startsWith(QLatin1String("klick:")) && knopf(box, a.mid(6)))
                knopf(box, a.mid(6))->click();
            // A closed box can still exist until its call has returned, so the pointer alone would
            // not show that it was closed; the visibility is needed too.
            g->offenNach << (guard && guard->isVisible());
        }
    });
}

} // namespace

// Qt Test calls this after each test function and each data row, also when a check failed and left
// the function early.
void TestInfoBox::cleanup()
{
    // The hook set in hookSeesTheWholeBox() refers to a local list that is gone by now. Left in
    // place, it would also answer the later tests that need a real box.
    TzMeldung::setBoxHook({});
    // Override cursors form a stack, and a failed test may leave more than one on it.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Notes and information boxes change to the question icon once there is more than one button to
// choose from. Errors and warnings are listed with their own icons, the warning even when it asks.
void TestInfoBox::hookSeesTheWholeBox_data()
{
    QTest::addColumn<int>("fkt");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("escape");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<int>("icon");

    const QStringList jaNein{QStringLiteral("Ja"), QStringLiteral("Nein")};
    QTest::newRow("own title and icon") << int(Generisch) << jaNein << 1 << 0 << int(TzMeldung::BoxArt::Eigen)
                                        << QStringLiteral("Eigener Titel") << int(QMessageBox::NoIcon);
    QTest::newRow("error") << int(Fehler) << QStringList() << 0 << -1 << int(TzMeldung::BoxArt::Fehler)
                           << QStringLiteral("Fehler") << int(QMessageBox::Critical);
    QTest::newRow("warning asking") << int(Warnung) << jaNein << 0 << 1 << int(TzMeldung::BoxArt::Warnung)
                                    << QStringLiteral("Warnung") << int(QMessageBox::Warning);
    // A single button leaves nothing to decide, so the icon stays Information; the next row adds a
    // second button and gets Question.
    QTest::newRow("note with one button") << int(Hinweis) << QStringList{QStringLiteral("Weiter")} << 0 << -1
                                          << int(TzMeldung::BoxArt::Hinweis) << QStringLiteral("Hinweis")
                                          << int(QMessageBox::Information);
    QTest::newRow("note asking") << int(Hinweis) << jaNein << 0 << 1 << int(TzMeldung::BoxArt::Hinweis)
                                 << QStringLiteral("Hinweis") << int(QMessageBox::Question);
    // Default and escape may name the same button, here index 2 for both.
    QTest::newRow("information asking with three")
        << int(Information) << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("Abbrechen")}
        << 2 << 2 << int(TzMeldung::BoxArt::Information) << QStringLiteral("Information")
        << int(QMessageBox::Question);
    QTest::newRow("information without texts") << int(Information) << QStringList() << 0 << -1
                                               << int(TzMeldung::BoxArt::Information)
                                               << QStringLiteral("Information") << int(QMessageBox::Information);
}

void TestInfoBox::hookSeesTheWholeBox()
{
    QFETCH(int, fkt);
    QFETCH(QStringList, buttons);
    QFETCH(int, standard);
    QFETCH(int, escape);
    QFETCH(int, art);
    QFETCH(QString, titel);
    QFETCH(int, icon);

    QList<TzMeldung::Box> boxen;
    // 7 is not the index of any of the three buttons, so a caller that gets it must have it from
    // the hook.
    TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &b) {
        boxen << b;
        return 7;
    });
    // The hook's answer is the caller's answer.
    QCOMPARE(rufe(fkt, QStringLiteral("Soll das sein?"), drei(buttons), standard, escape), 7);
    // The hook replaces the window, so nothing may be left open.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(boxen.size(), 1);
    QCOMPARE(int(boxen[0].art), art);
    QCOMPARE(boxen[0].titel, titel);
    QCOMPARE(int(boxen[0].icon), icon);
    QCOMPARE(boxen[0].text, QStringLiteral("Soll das sein?"));
    // The hook gets three texts, including the empty ones, so positions match the indexes for
    // default and escape.
    QCOMPARE(boxen[0].buttons, drei(buttons));
    QCOMPARE(boxen[0].defaultButton, standard);
    QCOMPARE(boxen[0].escapeButton, escape);
}

// The answer is the position of the text in the call, not the position of the button on the
// screen. offenNach has one entry for each action, telling whether the box was still open after
// it.
void TestInfoBox::userAnswers_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("escape");
    QTest::addColumn<QStringList>("aktionen");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<QStringList>("knoepfe");
    QTest::addColumn<QString>("standardKnopf");
    QTest::addColumn<QList<bool>>("offenNach");

    const QStringList jaNein{QStringLiteral("Ja"), QStringLiteral("Nein")};
    // Shown with a mnemonic each.
    const QStringList jaNeinGezeigt{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
    QTest::newRow("enter takes the default") << jaNein << 0 << 1 << QStringList{QStringLiteral("enter")} << 0
                                             << jaNeinGezeigt << QStringLiteral("&Ja") << QList<bool>{false};
    QTest::newRow("escape takes the escape button") << jaNein << 0 << 1 << QStringList{QStringLiteral("escape")}
                                                    << 1 << jaNeinGezeigt << QStringLiteral("&Ja") << QList<bool>{false};
    // Default and escape are swapped against the first row, so a box that simply took the first
    // button for Return would fail.
    QTest::newRow("default on the second button")
        << jaNein << 1 << 0 << QStringList{QStringLiteral("enter")} << 1 << jaNeinGezeigt << QStringLiteral("&Nein")
        << QList<bool>{false};
    // With no texts Qt's own OK button appears. It has no position in the call, so pressing it
    // returns the escape index, here -1 and in the next row 2.
    QTest::newRow("no texts: OK answers with the escape index")
        << QStringList() << 0 << -1 << QStringList{QStringLiteral("klick:OK")} << -1 << QStringList{QStringLiteral("OK")}
        << QString() << QList<bool>{false};
    QTest::newRow("no texts, own escape index")
        << QStringList() << 0 << 2 << QStringList{QStringLiteral("enter")} << 2 << QStringList{QStringLiteral("OK")}
        << QString() << QList<bool>{false};
    // One button is visible, but its text is the second one, so the answer is 1. The default index
    // 0 names an empty text and matches no button.
    QTest::newRow("only the second text keeps index 1")
        << QStringList{QString(), QStringLiteral("Weiter")} << 0 << -1
        << QStringList{QStringLiteral("klick:Weiter")} << 1 << QStringList{QStringLiteral("&Weiter")} << QString()
        << QList<bool>{false};
    // With a single button Escape chooses it although the escape index is -1; the answer is its
    // position 2, not -1.
    QTest::newRow("one button: escape chooses it")
        << QStringList{QString(), QString(), QStringLiteral("Gut")} << 0 << -1 << QStringList{QStringLiteral("escape")}
        << 2 << QStringList{QStringLiteral("&Gut")} << QString() << QList<bool>{false};
    QTest::newRow("one button: close chooses it")
        << QStringList{QStringLiteral("Gut")} << 0 << -1 << QStringList{QStringLiteral("close")} << 0
        << QStringList{QStringLiteral("&Gut")} << QStringLiteral("&Gut") << QList<bool>{false};
    // Two choices and no escape index mean that Escape and closing can't stand for an answer. The
    // box stays open for both, and only the click on Nein ends it with 1.
    QTest::newRow("two buttons without escape: escape and close do nothing")
        << jaNein << 0 << -1
        << QStringList{QStringLiteral("escape"), QStringLiteral("close"), QStringLiteral("klick:Nein")} << 1
        << jaNeinGezeigt << QStringLiteral("&Ja") << QList<bool>{true, true, false};
    // Index 1 has an empty text, so this escape index counts like none: Escape is ignored, and the
    // click on C returns 2.
    QTest::newRow("three buttons, escape names a missing one")
        << QStringList{QStringLiteral("A"), QString(), QStringLiteral("C")} << 1 << 1
        << QStringList{QStringLiteral("escape"), QStringLiteral("klick:C")} << 2
        << QStringList{QStringLiteral("&A"), QStringLiteral("&C")} << QString() << QList<bool>{true, false};
}

void TestInfoBox::userAnswers()
{
    QFETCH(QStringList, buttons);
    QFETCH(int, standard);
    QFETCH(int, escape);
    QFETCH(QStringList, aktionen);
    QFETCH(int, ergebnis);
    QFETCH(QStringList, knoepfe);
    QFETCH(QString, standardKnopf);
    QFETCH(QList<bool>, offenNach);

    Gesehen g;
    // Must come before the box call, which returns only after the box has been answered.
    bediene(&g, aktionen);
    QCOMPARE(InfoBox::showWarnung(QStringLiteral("Wirklich?"), drei(buttons)[0], drei(buttons)[1], drei(buttons)[2],
                                  standard, escape),
             ergebnis);
    QVERIFY(g.da);
    QCOMPARE(g.titel, QStringLiteral("Warnung"));
    QCOMPARE(g.icon, int(QMessageBox::Warning));
    QCOMPARE(g.text, QStringLiteral("Wirklich?"));
    QCOMPARE(g.knoepfe, knoepfe);
    // Rows with an empty value make no statement about the default button, so it isn't compared
    // for them.
    if (!standardKnopf.isEmpty())
        QCOMPARE(g.standard, standardKnopf);
    QCOMPARE(g.offenNach, offenNach);
    // The box had the arrow pointer and gave it back.
    QCOMPARE(g.cursor, int(Qt::ArrowCursor));
    QVERIFY(!QApplication::overrideCursor());
}

void TestInfoBox::foundationBoxesAreTheseBoxes()
{
    // A box the foundation asks for runs as one of ours (arrow pointer included).
    Gesehen g;
    bediene(&g, {QStringLiteral("klick:Nein")});
    // Two texts make it a question, hence the Question icon below, and Nein is the second text, so
    // the answer is 1.
    QCOMPARE(TzMeldung::showInformation(QStringLiteral("Weiter?"), QStringLiteral("Ja"), QStringLiteral("Nein")), 1);
    QCOMPARE(g.titel, QStringLiteral("Information"));
    QCOMPARE(g.icon, int(QMessageBox::Question));
    QCOMPARE(g.cursor, int(Qt::ArrowCursor));
}

// Follows the cursor stack through a nested box: wait cursor, arrow on top of it while the box is
// open, wait cursor again, and none once the phase ends.
void TestInfoBox::boxInsideBusyPhase()
{
    Tz::setBusyStatus(true, QStringLiteral("Lade Belege"));
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    Gesehen g;
    bediene(&g, {QStringLiteral("enter")});
    // Called without button texts, so Return presses OK and the answer is the escape index -1.
    QCOMPARE(InfoBox::showFehler(QStringLiteral("Der Server antwortet nicht.")), -1);
    QCOMPARE(g.cursor, int(Qt::ArrowCursor));
    // The popup of the busy phase is deleted when the phase ends. A box that had it as parent
    // would be deleted along with it.
    QVERIFY(!qobject_cast<TzBlockDialog *>(g.parent));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    Tz::setBusyStatus(false);
    QVERIFY(!QApplication::overrideCursor());
}

void TestInfoBox::busyPhaseEndsWhileBoxWaits()
{
    // The phase ends (its popup is deleted) while the box still waits for the
    // user; the box stays and the user's answer still counts.
    Tz::setBusyStatus(true, QStringLiteral("Sende Auftrag"));
    // Becomes null when the popup is deleted, which the check after the box call makes use of.
    QPointer<TzBlockDialog> popup;
    // The popup isn't handed out by setBusyStatus(), so it is picked out of the top-level windows
    // by its type.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<TzBlockDialog *>(w))
            popup = p;
    }
    QVERIFY(popup);
    popup->activateWindow();
    // The popup has to be the active window when the box opens, as that makes it the obvious
    // candidate for a parent. Activation takes effect with a delay, hence the waiting comparison.
    QTRY_COMPARE(QApplication::activeWindow(), popup.data());

    Gesehen g;
    // The callback ends the phase while the box is open; only then is Später clicked, which as the
    // second text answers 1.
    bediene(&g, {QStringLiteral("klick:Später")}, []() { Tz::setBusyStatus(false); });
    QCOMPARE(InfoBox::showHinweis(QStringLiteral("Jetzt senden?"), QStringLiteral("Jetzt"), QStringLiteral("Später")),
             1);
    QVERIFY(popup.isNull());
    QCOMPARE(g.offenNach, QList<bool>{false});
    // The phase ended while the arrow of the box lay above its wait cursor, so the two were
    // released out of order; neither may be left over.
    QVERIFY(!QApplication::overrideCursor());
}

// The generated main needs just the class declaration, so slots can still be defined below it.
QTEST_MAIN(TestInfoBox)
void TestInfoBox::fremderTextBleibtText_data()
{
    QTest::addColumn<int>("fkt");
    QTest::addColumn<bool>("reich");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gezeigt");
    QTest::addColumn<QString>("fett");

    // Holds a bold tag and a picture tag. Read as rich text it would lose its tags and show a bold
    // x, so any interpretation changes the visible text.
    const QString fremd = QStringLiteral("<b>x</b><img src=\"file:///etc/hostname\">");
    const QString datei = QStringLiteral("Die Datei \"/tmp/%1.csv\" ist leer.").arg(fremd);
    const QList<QPair<int, QByteArray>> arten{{Fehler, "error"}, {Warnung, "warning"}, {Hinweis, "note"},
                                              {Information, "information"}, {Generisch, "own title"}};
    // Gives two plain rows for each of the five kinds and a rich one for the four that accept it,
    // 14 rows in all.
    for (const auto &art : arten) {
        QTest::newRow((art.second + ", a server's error text").constData())
            << art.first << false << fremd << fremd << QString();
        QTest::newRow((art.second + ", a file's name").constData())
            << art.first << false << datei << datei << QString();
        if (art.first == Generisch)
            continue;
        // The program's own rich text keeps its bold; the name from outside
        // in it was escaped by the caller.
        QTest::newRow((art.second + ", rich text of the program").constData())
            << art.first << true
            << QStringLiteral("<b>Nicht gelesen:</b><br>%1").arg(datei.toHtmlEscaped())
            << QStringLiteral("Nicht gelesen:\n%1").arg(datei) << QStringLiteral("Nicht gelesen:");
    }
}

// Whatever tags a text holds, a box shows it as the characters it is, no
// word in bold and no picture, unless the caller says it is his own rich text.
void TestInfoBox::fremderTextBleibtText()
{
    QFETCH(int, fkt);
    QFETCH(bool, reich);
    QFETCH(QString, text);
    QFETCH(QString, gezeigt);
    QFETCH(QString, fett);

    Gesehen g;
    bediene(&g, {QStringLiteral("enter")});
    // The type of the argument decides how the text is treated: wrapped in Reich it is rendered,
    // as a plain string it is shown literally.
    if (reich)
        rufe(fkt, TzMeldung::Reich(text));
    else
        rufe(fkt, text, drei({}), 0, -1);
    QVERIFY(g.da);
    // Compares what a reader would see under the box's text format, not the raw string, so the box
    // may either use plain text or escape the tags.
    QString sichtbar = GezeigterText::von(g.text, g.format);
    // Breaking points the box puts into long words are no characters a user reads.
    sichtbar.remove(QChar(0x200B));
    // U+200B allows a line break and U+2060 forbids one; both are invisible and would otherwise
    // upset the comparison.
    sichtbar.remove(QChar(0x2060));
    QCOMPARE(sichtbar, gezeigt);
    // For text from outside the expected value is empty, meaning no bold at all. For the program's
    // own rich text it is just the heading, so the name inserted after it must not turn bold.
    QCOMPARE(GezeigterText::fett(g.text, g.format), fett);
}

#include "tst_infobox.moc"
