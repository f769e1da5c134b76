#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;
class TzItem;

// What the item delegates of tables and trees share when a cell is edited:
// the editor that a cell's type code asks for, the editor colours of a cell
// with its own background, the number text an editor receives, the rule that
// typing into a text cell goes on after its text, and the queued commit of
// Return. The two delegates differ only in the options below.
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

// Calls commit(editor) once control is back in the event loop, unless the
// editor is gone by then.
void commitLater(QObject *kontext, QWidget *editor, const std::function<void(QWidget *)> &commit);

} // namespace TzZellenEditor
