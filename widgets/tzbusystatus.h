#pragma once

#include <QString>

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

} // namespace Tz
