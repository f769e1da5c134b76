#include "utils/tzsmartpointer.h"

#include "utils/tzlog.h"

#include <cstdlib>

namespace TzSmartPointerMeldung {

void warnung(const QString &text, const QString &detail, const QString &detail2)
{
    Tz::logWarning(text, detail, detail2);
}

// Dereferencing nothing has no sensible answer; the program ends with a code
// that the log and the caller can recognise.
void abbruch()
{
    std::exit(22);
}

QString holderFehlt()
{
    return QStringLiteral("Der Holder des TzSmartPointers ist NULL");
}

QString objektFehlt()
{
    return QStringLiteral("TzSmartPointer ist NULL");
}

} // namespace TzSmartPointerMeldung
