#pragma once

#include <QString>

namespace Tz {

// The user's words for why the system refused a write of the program's own
// files (settings, log), from the error number it gave: a full disk, a
// write-protected file or folder, a missing folder. The system's own text is
// English and goes to the log only.
QString getSchreibGrund(int fehlerNummer);

} // namespace Tz
