#pragma once

#include <QString>

class QWidget;

namespace Tz {

// The process-wide busy indicator around every longer operation on the GUI
// thread: call it with true and a status text before, and with false after.
// The calls nest; while any level is open the pointer is the wait cursor and,
// when there is a text, a small popup shows it and keeps input away from the
// other windows. An inner level without a text keeps showing the outer one.
void setBusyStatus(bool busy, QString text = QString());
// The innermost open level shows another text from now on (how far a long
// operation has come); events but the user's input are handled, so the
// popup shows it at once. Nothing changes while no level is open or for an
// empty text.
void setBusyText(QString text);
// The popup while it shows a text, else none: the window of a wait for a
// server that begins meanwhile takes its place beside it. A level's text
// is what the waits begun under it wait for (TzWarten::Anliegen).
QWidget *getBusyFenster();

} // namespace Tz
