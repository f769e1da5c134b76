#pragma once

#include <QString>

namespace Tz {

// The process-wide busy indicator around every longer operation on the GUI
// thread: call it with true and a status text before, and with false after.
// The calls nest; while any level is open the pointer is the wait cursor and,
// when there is a text, a small popup shows it and keeps input away from the
// other windows. An inner level without a text keeps showing the outer one.
void setBusyStatus(bool busy, QString text = QString());

} // namespace Tz
