/*
 * Checks the dialog that makes a user type a given phrase before OK becomes available. Tests build
 * their own dialog, fetch its widgets by object name and drive them with simulated keys and
 * clicks, then compare the state of the field, the OK button and the label. The functions ending
 * in _data fill the tables that the tests of the same name run through row by row. Tests that need
 * focus, real widths, the clipboard or mouse positions show the dialog first; the others work on
 * it unshown. Shared between tests are only the clipboard and the office switch, which is set back
 * after each test.
 */
#include "setup/dlgcodeeingabe.h"
#include "setup/setup.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzprogram.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

// The typed confirmation as the user meets it: the notice, the phrase typed
// key by key, OK following the input, and pasting kept out of the field.
class TestDlgCodeEingabe : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void form();
    void okFolgtEingabe_data();
    void okFolgtEingabe();
    void laengeBegrenzt_data();
    void laengeBegrenzt();
    void zufallsziffern_data();
    void zufallsziffern();
    void hinweisUndAnweisung();
    void phraseGanzLesbar_data();
    void phraseGanzLesbar();
    void einfuegenGesperrt();
    void mausNurLinks();
    void ergebnis_data();
    void ergebnis();
    void okTextAendertNurBeschriftung();
    void hausrechnerTipptAuch();
};

namespace {

using WidgetEingabe::tippe;

// Has blanks and a hyphen, the places where a line of text would normally break, which is what
// phraseGanzLesbar() needs. It is all capitals, so it equals the form the dialog itself keeps.
const QString langePhrase = QStringLiteral("UGZNTQCUOH FSWHVY-EQVUDCCYH WPLFQTPFBR");

// Tests reach the dialog's widgets by object name, so a widget renamed in the dialog must be
// renamed here too.
QLineEdit *feld(DlgCodeEingabe &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("Lineed_codewort"));
}

QPushButton *ok(DlgCodeEingabe &dialog)
{
    return dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));
}

QString labelText(DlgCodeEingabe &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("Lblf_text"))->text();
}

} // namespace

void TestDlgCodeEingabe::cleanup()
{
    // Runs after a failed test as well, since a failing check only returns from its test function.
    // Without it the switch set by hausrechnerTipptAuch() would stay on for whatever runs next.
    Tz::setTzOfficeForTesting(false);
}

void TestDlgCodeEingabe::form()
{
    DlgCodeEingabe dialog(QStringLiteral("ja"),
                          QStringLiteral("<strong>Hinweis beim Einsatz von Virenscannern</strong><br><br>Virenscanner "
                                         "spüren verdächtige Tätigkeiten auf dem Computer auf und versuchen diese zu "
                                         "eliminieren oder zu unterbinden.\nDie Datenbank muss als Dienst mit "
                                         "Administratorrechten registriert werden."));
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgCodeEingabe"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Zustimmung"));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(ok(dialog)->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"))->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!ok(dialog)->icon().isNull());
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("Lblf_text"));
    // The phrase is written in this label; if its text could be selected, it could be copied
    // instead of typed.
    QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(label->wordWrap());
    // Context menu, dragging and dropping would each be a way to move text without the keyboard,
    // so all three are off.
    QCOMPARE(feld(dialog)->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(!feld(dialog)->dragEnabled());
    QVERIFY(!feld(dialog)->acceptDrops());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("Check_email"))->isHidden());
    QCOMPARE(dialog.focusWidget(), feld(dialog));
    // No key has been pressed yet and the phrase is not empty, so there is nothing to accept.
    QVERIFY(!ok(dialog)->isEnabled());
    WidgetEingabe::bild(&dialog, QStringLiteral("dlgcodeeingabe"));
}

void TestDlgCodeEingabe::okFolgtEingabe_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("grossKlein");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<bool>("okAn");

    // The dialog raises its phrase to capitals: given "ja" it expects "JA", so with case respected
    // "ja" fails and "JA" in the next row passes.
    QTest::newRow("klein getippt") << "ja" << true << "ja" << false;
    QTest::newRow("gross getippt") << "ja" << true << "JA" << true;
    QTest::newRow("halb getippt") << "JA" << true << "J" << false;
    // With case ignored the small letters match the capitals.
    QTest::newRow("ohne Grossklein klein getippt") << "JA" << false << "ja" << true;
    QTest::newRow("lange Phrase") << langePhrase << true << langePhrase << true;
    // Only the first letter differs and the length is the same, so this fails by content and not
    // by a missing character.
    QTest::newRow("lange Phrase ein Zeichen falsch")
        << langePhrase << true << QString(langePhrase).replace(0, 1, QStringLiteral("V")) << false;
    // An empty phrase is matched by an empty field, so OK is available from the start.
    QTest::newRow("leere Phrase") << "" << true << "" << true;
}

void TestDlgCodeEingabe::okFolgtEingabe()
{
    QFETCH(QString, phrase);
    QFETCH(bool, grossKlein);
    QFETCH(QString, getippt);
    QFETCH(bool, okAn);

    DlgCodeEingabe dialog(phrase, QStringLiteral("Hinweis"), grossKlein ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // Before the first key OK is on only where there is nothing to type.
    QCOMPARE(ok(dialog)->isEnabled(), phrase.isEmpty());
    tippe(feld(dialog), getippt);
    QCOMPARE(feld(dialog)->text(), getippt);
    QCOMPARE(ok(dialog)->isEnabled(), okAn);
    // Taking a character away takes the match away again.
    if (!getippt.isEmpty()) {
        // The row with the empty phrase is left out: it has nothing to delete and its match would
        // stay. In the row "halb getippt" the field goes from "J" to empty, which does not match
        // either.
        QTest::keyClick(feld(dialog), Qt::Key_Backspace);
        QVERIFY(!ok(dialog)->isEnabled());
    }
}

void TestDlgCodeEingabe::laengeBegrenzt_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("imFeld");

    // The phrase has two letters, so of "JAX" the field takes "JA" and drops the X.
    QTest::newRow("vierter Buchstabe") << "ja" << "JAX" << "JA";
    QTest::newRow("lange Phrase") << langePhrase << langePhrase + QStringLiteral("XYZ") << langePhrase;
    // The limit is zero here and the field takes no character at all.
    QTest::newRow("leere Phrase") << "" << "JA" << "";
}

void TestDlgCodeEingabe::laengeBegrenzt()
{
    QFETCH(QString, phrase);
    QFETCH(QString, getippt);
    QFETCH(QString, imFeld);

    DlgCodeEingabe dialog(phrase, QStringLiteral("Hinweis"));
    tippe(feld(dialog), getippt);
    QCOMPARE(feld(dialog)->text(), imFeld);
    // The limit follows the phrase's length, so surplus keys are swallowed and cannot spoil a
    // correct input.
    QCOMPARE(feld(dialog)->maxLength(), phrase.size());
}

void TestDlgCodeEingabe::zufallsziffern_data()
{
    QTest::addColumn<int>("verlangt");
    QTest::addColumn<int>("anzahl");

    QTest::newRow("vier") << 4 << 4;
    QTest::newRow("zehn") << 10 << 10;
    // The number of digits is held between 0 and 10: 14 becomes 10, and -2 in the last row becomes
    // 0.
    QTest::newRow("mehr als zehn") << 14 << 10;
    QTest::newRow("keine") << 0 << 0;
    QTest::newRow("negativ") << -2 << 0;
}

void TestDlgCodeEingabe::zufallsziffern()
{
    QFETCH(int, verlangt);
    QFETCH(int, anzahl);

    DlgCodeEingabe dialog(QStringLiteral("ja"), QStringLiteral("Hinweis"), Qt::CaseSensitive, verlangt);
    const QString erwartet = dialog.getErwarteterText();
    // Digits run from 1 to 9, without zero. For four digits the pattern is "^JA [1-9]{4}$"; with
    // none the blank goes too and plain "JA" is left.
    const QString muster = anzahl > 0 ? QStringLiteral("^JA [1-9]{%1}$").arg(anzahl) : QStringLiteral("^JA$");
    QVERIFY2(QRegularExpression(muster).match(erwartet).hasMatch(), qPrintable(erwartet));
    QCOMPARE(dialog.getAnzahlZufallsziffern(), qMax(0, anzahl));
    // The field must have room for the blank and the digits as well, 7 characters for "JA" with
    // four digits.
    QCOMPARE(feld(dialog)->maxLength(), erwartet.size());
    // In the label the blank is a non-breaking one, so the expected text has to be changed the
    // same way before it is searched for.
    QVERIFY(labelText(dialog).contains(QString(erwartet).replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))));

    // The word alone is enough only where no digits were asked for.
    tippe(feld(dialog), QStringLiteral("JA"));
    QCOMPARE(ok(dialog)->isEnabled(), anzahl == 0);
    // Types what follows "JA", with the blank first. Without digits this is empty and OK simply
    // stays on.
    tippe(feld(dialog), erwartet.mid(2));
    QVERIFY(ok(dialog)->isEnabled());
}

void TestDlgCodeEingabe::hinweisUndAnweisung()
{
    DlgCodeEingabe dialog(langePhrase.toLower(), QStringLiteral("<strong>Achtung</strong>\nDie Daten &amp; Datenbanken werden gelöscht."));
    // Handed over in small letters, the phrase comes back in capitals.
    QCOMPARE(dialog.getCodewort(), langePhrase);
    // The notice counts as rich text: its tags and entities stay and a line feed becomes a <br>.
    // In the phrase blanks turn into &nbsp; and the hyphen is put between word joiners (&#8288;),
    // so that no line can break inside it.
    QCOMPARE(labelText(dialog),
             QStringLiteral("<strong>Achtung</strong><br>Die Daten &amp; Datenbanken werden gelöscht.<br><br>"
                            "Um zu bestätigen, dass dieser Hinweis aufmerksam gelesen wurde, tippen Sie bitte in das "
                            "Eingabefeld die Zeichenfolge \"UGZNTQCUOH&nbsp;FSWHVY&#8288;-&#8288;EQVUDCCYH&nbsp;WPLFQTPFBR\" ein!"));
    // The plain form drops the tags, resolves &amp; to & and leaves out the instruction.
    QCOMPARE(dialog.getHinweisText(), QStringLiteral("Achtung\nDie Daten & Datenbanken werden gelöscht."));
}

void TestDlgCodeEingabe::phraseGanzLesbar_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("hinweis");

    // The notices differ in length, so the phrase begins at a different place of its line in each
    // row.
    QTest::newRow("removal of the database")
        << langePhrase
        << QStringLiteral("Die Datenbank PostgreSQL wird nun entfernt. Alle darin befindlichen Daten werden dabei "
                          "unwiderruflich gelöscht.");
    QTest::newRow("existing database folder")
        << langePhrase
        << QStringLiteral("Das angegebene Verzeichnis für PostgreSQL existiert bereits. Alle darin befindlichen Daten "
                          "werden beim Installieren unwiderruflich gelöscht und anschließend überschrieben. Stellen "
                          "Sie sicher, dass vorher eine Datensicherung erstellt wurde.");
    QTest::newRow("virus scanners") << QStringLiteral("JA") << Setup::getVirenscannerHinweis();
}

// The phrase stands on one line of the instruction, and the field shows all
// of it once typed.
void TestDlgCodeEingabe::phraseGanzLesbar()
{
    QFETCH(QString, phrase);
    QFETCH(QString, hinweis);

    DlgCodeEingabe dialog(phrase, hinweis);
    // The label gets its final width only when the dialog is laid out and shown; measured earlier,
    // the line breaks would be wrong.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("Lblf_text"));
    // The label's text laid out as the label lays it out: same font, same width.
    QTextDocument dokument;
    dokument.setDefaultFont(label->font());
    dokument.setDocumentMargin(0);
    dokument.setHtml(label->text());
    dokument.setTextWidth(label->contentsRect().width());
    // Asking for the size makes the document lay itself out, so that the lines read below exist.
    QVERIFY(dokument.documentLayout()->documentSize().height() > 0);
    // The phrase stands in quotes; its blanks are non-breaking ones there.
    const QString erstesWort = phrase.section(QLatin1Char(' '), 0, 0);
    // Searching with the opening quote keeps a like word in the notice from being taken for the
    // phrase.
    const QTextCursor treffer = dokument.find(QLatin1Char('"') + erstesWort, 0, QTextDocument::FindCaseSensitively);
    QVERIFY(!treffer.isNull());
    // Steps over the quote to the phrase's first letter.
    const int anfang = treffer.selectionStart() + 1;
    // The phrase's last word ends the phrase (the joiners around a hyphen add characters).
    const QTextCursor schluss = dokument.find(phrase.section(QLatin1Char(' '), -1) + QLatin1Char('"'), anfang,
                                              QTextDocument::FindCaseSensitively);
    QVERIFY(!schluss.isNull());
    // The selection ends behind the closing quote: one back is the quote, two back the phrase's
    // last letter. With "JA" in quotes starting at position p, the start is p+1, the selection
    // ends at p+4 and the last letter is at p+2.
    const int ende = schluss.selectionEnd() - 2;
    const QTextBlock block = dokument.findBlock(anfang);
    // Line numbers count within one block, so both ends must lie in the same block before their
    // lines are compared.
    QCOMPARE(dokument.findBlock(ende), block);
    const QTextLine zeileAnfang = block.layout()->lineForTextPosition(anfang - block.position());
    const QTextLine zeileEnde = block.layout()->lineForTextPosition(ende - block.position());
    QVERIFY(zeileAnfang.isValid() && zeileEnde.isValid());
    QCOMPARE(zeileEnde.lineNumber(), zeileAnfang.lineNumber());

    tippe(feld(dialog), phrase);
    QCOMPARE(feld(dialog)->text(), phrase);
    // A field narrower than its text would scroll the beginning out of sight; the text must fit
    // with more than 6 pixels to spare.
    QVERIFY2(feld(dialog)->width() > feld(dialog)->fontMetrics().horizontalAdvance(phrase) + 6,
             qPrintable(QString::number(feld(dialog)->width())));
    WidgetEingabe::bild(&dialog, QStringLiteral("dlgcodeeingabe_") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
}

void TestDlgCodeEingabe::einfuegenGesperrt()
{
    DlgCodeEingabe dialog(QStringLiteral("JA"), QStringLiteral("Hinweis"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *eingabe = feld(dialog);

    // The clipboard holds the very phrase, so a paste that got through would show in the field and
    // switch OK on.
    QApplication::clipboard()->setText(QStringLiteral("JA"));
    QTest::keyClick(eingabe, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(eingabe, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(eingabe->text(), QString());
    QVERIFY(!ok(dialog)->isEnabled());

    // Typed text can be neither cut nor copied.
    tippe(eingabe, QStringLiteral("JA"));
    // A known other text makes a cut or copy that got through visible: it would replace "vorher".
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    eingabe->selectAll();
    QTest::keyClick(eingabe, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(eingabe->text(), QStringLiteral("JA"));
    QTest::keyClick(eingabe, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vorher"));
    QVERIFY(ok(dialog)->isEnabled());

    // Other keys still work.
    QTest::keyClick(eingabe, Qt::Key_End);
    QTest::keyClick(eingabe, Qt::Key_Backspace);
    QCOMPARE(eingabe->text(), QStringLiteral("J"));
}

void TestDlgCodeEingabe::mausNurLinks()
{
    DlgCodeEingabe dialog(QStringLiteral("JA"), QStringLiteral("Hinweis"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *eingabe = feld(dialog);
    tippe(eingabe, QStringLiteral("JA"));

    // Under X11 a middle click pastes this selection, so it is filled with text that must not turn
    // up in the field.
    QApplication::clipboard()->setText(QStringLiteral("XX"), QClipboard::Selection);
    QTest::mouseClick(eingabe, Qt::RightButton);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QTest::mouseClick(eingabe, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(eingabe->text(), QStringLiteral("JA"));

    // A left click places the cursor, a double click selects.
    QTest::mouseClick(eingabe, Qt::LeftButton, Qt::NoModifier, QPoint(1, eingabe->height() / 2));
    QCOMPARE(eingabe->cursorPosition(), 0);
    QTest::mouseDClick(eingabe, Qt::LeftButton, Qt::NoModifier, QPoint(5, eingabe->height() / 2));
    QCOMPARE(eingabe->selectedText(), QStringLiteral("JA"));
}

void TestDlgCodeEingabe::ergebnis_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<bool>("offenGeblieben");

    QTest::newRow("OK nach Eingabe") << "JA" << "ok" << int(QDialog::Accepted) << false;
    QTest::newRow("Enter nach Eingabe") << "JA" << "enter" << int(QDialog::Accepted) << false;
    // With only "J" typed, Enter and OK do nothing: the dialog is still open after the action,
    // which the last column states.
    QTest::newRow("Enter ohne Eingabe") << "J" << "enter" << int(QDialog::Rejected) << true;
    QTest::newRow("OK ohne Eingabe") << "J" << "ok" << int(QDialog::Rejected) << true;
    // The full phrase is typed in these rows, so leaving by another way than OK must still count
    // as a refusal.
    QTest::newRow("Abbrechen") << "JA" << "abbrechen" << int(QDialog::Rejected) << false;
    QTest::newRow("Escape") << "JA" << "escape" << int(QDialog::Rejected) << false;
    QTest::newRow("Fenster schliessen") << "JA" << "schliessen" << int(QDialog::Rejected) << false;
}

void TestDlgCodeEingabe::ergebnis()
{
    QFETCH(QString, getippt);
    QFETCH(QString, aktion);
    QFETCH(int, ergebnis);
    QFETCH(bool, offenGeblieben);

    DlgCodeEingabe dialog(QStringLiteral("JA"), QStringLiteral("Hinweis"));
    bool offen = false;
    const int antwort = WidgetEingabe::fuehreAus(&dialog, [&]() {
        tippe(feld(dialog), getippt);
        if (aktion == QLatin1String("ok"))
            QTest::mouseClick(ok(dialog), Qt::LeftButton);
        else if (aktion == QLatin1String("enter"))
            QTest::keyClick(feld(dialog), Qt::Key_Return);
        else if (aktion == QLatin1String("abbrechen"))
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
        else if (aktion == QLatin1String("escape"))
            QTest::keyClick(feld(dialog), Qt::Key_Escape);
        else
            dialog.close();
    }, &offen);
    QCOMPARE(antwort, ergebnis);
    QCOMPARE(offen, offenGeblieben);

    // A kept dialog shows the earlier input when it runs again.
    const int nochmal = WidgetEingabe::fuehreAus(&dialog, [&]() {
        // A failing check in here leaves only the lambda; the test function itself goes on to the
        // comparison after it.
        QCOMPARE(feld(dialog)->text(), getippt);
        QCOMPARE(ok(dialog)->isEnabled(), getippt == QLatin1String("JA"));
    });
    QCOMPARE(nochmal, int(QDialog::Rejected));
}

void TestDlgCodeEingabe::okTextAendertNurBeschriftung()
{
    DlgCodeEingabe dialog(QStringLiteral("JA"), QStringLiteral("Hinweis"));
    dialog.setOkButtonText(QStringLiteral("&Installieren"));
    QCOMPARE(ok(dialog)->text(), QStringLiteral("&Installieren"));
    // A new caption must not switch the button on.
    QVERIFY(!ok(dialog)->isEnabled());
    tippe(feld(dialog), QStringLiteral("JA"));
    QVERIFY(ok(dialog)->isEnabled());
}

void TestDlgCodeEingabe::hausrechnerTipptAuch()
{
    // On the maker's own machines the phrase is typed as everywhere else.
    Tz::setTzOfficeForTesting(true);
    // Built after the switch is set, so that the constructor already sees it.
    DlgCodeEingabe dialog(QStringLiteral("JA"), QStringLiteral("Hinweis"));
    QVERIFY(!ok(dialog)->isEnabled());
    tippe(feld(dialog), QStringLiteral("JX"));
    QVERIFY(!ok(dialog)->isEnabled());
    // "JX" fills the two places of the field, so the X has to go before the A is taken.
    QTest::keyClick(feld(dialog), Qt::Key_Backspace);
    tippe(feld(dialog), QStringLiteral("A"));
    QVERIFY(ok(dialog)->isEnabled());
}

QTEST_MAIN(TestDlgCodeEingabe)
#include "tst_dlgcodeeingabe.moc"
