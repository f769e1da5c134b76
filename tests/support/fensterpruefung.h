#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QTextDocument;
class QWidget;

// Looks at a shown window the way a reader does: is every text it shows
// readable whole, does the window fit the screen, does it keep its size when
// its content changes. The window tests open each window at its default size
// and fail with the list of findings.
namespace FensterPruefung {

// Every visible text of the window that is wider than its room and neither
// elided ("…") nor wrapped; for wrapped labels, text that needs more height
// than the label has. Looked at: labels, buttons (push, tool, check, radio),
// group box titles, tab titles, header sections, and line edits and combo
// boxes whose text is a path or a code. One line per finding, naming the
// widget, its object name, its text and the width (height) it needs and has.
QStringList abgeschnitteneTexte(QWidget *fenster);

// The cells of the item views of the window: a text that its column cuts off
// without an elision mark ("…"), and, while a view scrolls sideways, the
// columns that lie beyond its viewport at the window's first size.
QStringList abgeschnitteneZellen(QWidget *fenster);

// The open lists of the window's combo boxes: an item whose text (or
// picture) the list cuts, shortened with "…" or not, and a list that runs
// beyond the screen's edge (the library's combo box's list too). Each list
// is opened and closed again; nothing is chosen.
QStringList abgeschnitteneListen(QWidget *fenster);
// The items the open list of the combo box cuts, the list opened by the
// caller; fenster names where the box sits.
QStringList abgeschnitteneEintraege(QComboBox *auswahl, const QWidget *fenster);

// Fields that show their content greyed out because a container around them
// was disabled to keep it from being edited: content meant to be read is
// shown read-only in the normal text colour.
QStringList grauerInhalt(QWidget *fenster);

// Mnemonics ("&x") that more than one visible control of the window uses:
// buttons, labels with a buddy, group boxes, tabs and the menu bar. Alt plus
// such a key only moves between them instead of acting.
QStringList doppelteKuerzel(QWidget *fenster);

// Presses Alt with the mnemonic of every enabled control that doppelteKuerzel
// looks at, in the active window (made active for it), and names each key
// that does not reach its control: a dead key (a function key given with
// setShortcut replaced the mnemonic), a key that another shortcut takes, or
// one shared with another control, so that it only moves between them. The
// keys are caught on their way: nothing is pressed, no tab changes.
QStringList wirkungsloseKuerzel(QWidget *fenster);

// The controls of the window (of bereich when given) that the keyboard does
// not reach: not by Tab, not by Shift+Tab, or, for a button with a text or a
// field with a caption, not by a mnemonic; and a control that Shift+Tab does
// not leave. Walks the focus chain with real key presses, so the window must
// be active. Buttons are not pressed.
QStringList tastaturLuecken(QWidget *fenster, QWidget *bereich = nullptr);

// The stops of Tab in the window (in bereich when given) that look the same
// with the focus as while another stop has it: the user cannot see where
// the keyboard is. Walked with Tab; a single stop always has the focus.
QStringList unsichtbarerFokus(QWidget *fenster, QWidget *bereich = nullptr);

// The controls Tab walks through from start (the focused control when null)
// until it comes back there or has gone as far as the window has widgets:
// their object names (a tab widget's tab bar by the tab widget's name), the
// start first, each control once in a row (Tab walks the parts of a date
// field). The window must be active.
QStringList tabFolge(QWidget *fenster, QWidget *start = nullptr);

// In a dialog with a default button: the other buttons that the keyboard
// reaches but that are not auto-default, so Enter on them presses the
// default button instead ("Abbrechen" that sends).
QStringList enterDruecktAnderenKnopf(QWidget *fenster);

// In a window that asks for input (one with a field that takes typing or a
// choice): a finding when it opens with the keyboard focus on nothing, a tab
// bar or a button, so that what the user types at once is lost or presses
// the button. The window must be active.
QStringList fokusAusserhalbDerFelder(QWidget *fenster);

// A finding when the window is larger than the available area of its screen.
QStringList zuGross(QWidget *fenster);

// The window and the popups and lists it has open, where one runs beyond
// the available area of the screen: the user never sees that part. Each
// finding names the outermost widgets the edge cuts or hides.
QStringList ueberDenRand(QWidget *fenster);

// The size, the cut texts, cells and lists, the grey content and the
// mnemonics, shared and pressed.
QStringList pruefe(QWidget *fenster);

// The window's size before and after fuelle() changed its content and the
// events that followed were handled; a finding when it grew by itself.
QStringList waechst(QWidget *fenster, const std::function<void()> &fuelle);

// Lays the label's text out in the document as a wrapped label shows it:
// in its font, broken at words, at the width given.
void setzeWieLabel(QTextDocument &dokument, const QLabel *label, int breite);

// Whether the text looks like a path or a code: a folder separator, or one
// word of letters and digits with at least one digit and joined by "-", "_",
// "." or "/", as article numbers and activation codes are.
bool istPfadOderCode(const QString &text);

// Why the test's screen is not a laptop's (1366×768); empty when it is.
QString keinLaptopBildschirm();

// Looks as the programs do: the Fusion style, German display and Qt's German
// catalogues (the named ones, laid beside the programs in the build folder).
void richteAnzeigeEin(const QStringList &kataloge = {QStringLiteral("qt"), QStringLiteral("qtbase")});

// Saves what the user sees of the window as <build folder>/tests/fenster/<name>.png
// and returns the file's path (empty when it could not be written).
QString speichereBild(QWidget *fenster, const QString &name);

} // namespace FensterPruefung
