#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QEvent;
class QObject;
class QWidget;
class TzItem;

// What the item delegates of tables and trees share when a cell is edited:
// the editor that a cell's type code asks for, the editor colours of a cell
// with its own background, the number text an editor receives, the rule that
// typing into a text cell goes on after its text, and the queued commit of
// Return, and the guard of an editor while its value is committed. The two
// delegates differ only in the options below.
namespace TzZellenEditor {

struct Optionen
{
    // Negative prices and weights are accepted by the editor.
    bool negativePreise = false;
    bool negativeGewichte = false;
    // A date cell without a valid date opens at today instead of Qt's start.
    bool ungueltigesDatumHeute = true;
    // Horizontal alignment of the line edits.
    int ausrichtung = 0;
};

// The editor of the cell's type code: line edits with their validators, date,
// date-time and time editors; null for codes without an editor.
QWidget *create(QWidget *parent, const TzItem *item, const Optionen &optionen);

// An editor of a cell with its own background takes that background and a
// text colour readable on it.
void setHintergrund(QWidget *editor, const TzItem *item);

// Integer and Double cells hand their number to the editor in the
// application's (German) form without group separators, with as many digits
// as it takes to read back the same number, so that committing an unchanged
// editor changes nothing. An edit value that is a text of the cell's own is
// handed over as it is.
bool isZahlTyp(int typ);
QString getZahlEditText(const TzItem *item, const QString &editWert);

// On the first show of a text cell's line edit: when the cell does not ask
// for replacement, the typed character goes after the cell's text and the
// cursor to the end. Later shows (after scrolling) keep what was typed.
void weiterTippen(QWidget *editor, const TzItem *item);

// A delegate's watch over its editors while their values are committed.
//
// The check of a committed value may run an event loop (a message, a wait
// for the server) in which the view closes the editor (a key typed
// meanwhile moves the view on); the view still uses the editor after the
// commit, so it is deleted only once the commit is over.
//
// Enter commits once control is back in the event loop; a click elsewhere
// before that takes the keyboard from the editor, and the text goes to the
// check then, once, as with Enter: left to the view's focus change, a text
// the validator does not take as it stands would be dropped unseen.
class Wache
{
public:
    // The delegate's setModelData: writes the editor's value (schreiben)
    // with the editor kept alive; an editor released meanwhile goes after.
    void schreibe(QWidget *editor, const std::function<void()> &schreiben);
    // The delegate's destroyEditor: the editor goes once control is back in
    // the event loop, or after the commit that holds it.
    void gibFrei(QWidget *editor);

    // Enter in the editor: commit(editor) comes once control is back in the
    // event loop, unless the editor has gone by then or its text went to the
    // check meanwhile. danach runs after that in any case, once per Enter:
    // the Enter is done with (kontext still there).
    void enter(QObject *kontext, QWidget *editor, const std::function<void(QWidget *)> &commit,
               const std::function<void()> &danach = {});
    // An event of the editor: whether it is the keyboard going elsewhere
    // while Enter's commit is still to come (not to another window or a
    // popup). The delegate then commits the editor and closes it at once.
    bool isFokusWegNachEnter(QWidget *editor, const QEvent *event);

private:
    // The editor whose value is being written, and whether the view
    // released it meanwhile.
    QWidget *m_schreibend = nullptr;
    bool m_freigegeben = false;
    // The editor whose Enter was typed, its commit still to come.
    QPointer<QWidget> m_enterOffen;
};

} // namespace TzZellenEditor
