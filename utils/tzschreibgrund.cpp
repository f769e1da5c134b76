/*
 * Turns an errno value into one translated sentence for the user; related numbers share a
 * sentence, and any number not listed, 0 included, gets the general one about an incomplete write.
 */
#include "utils/tzschreibgrund.h"

#include <QCoreApplication>

#include <cerrno>

namespace Tz {

QString getSchreibGrund(int fehlerNummer)
{
    const auto text = [](const char *quelle) { return QCoreApplication::translate("Tz", quelle); };
    switch (fehlerNummer) {
    case EACCES:
    case EPERM:
        return text("Die Datei oder ihr Ordner ist schreibgeschützt.");
    case EROFS:
        return text("Der Datenträger ist schreibgeschützt.");
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines EDQUOT; where it exists, a used-up quota reads like a full disk.
    case EDQUOT:
#endif
        return text("Auf dem Datenträger ist nicht genug Platz frei.");
    case EFBIG:
        return text("Die Datei wäre größer, als das System erlaubt.");
    case EIO:
        return text("Der Datenträger meldet einen Schreibfehler.");
    case ENOENT:
    case ENOTDIR:
        return text("Der Ordner der Datei fehlt und lässt sich nicht anlegen.");
    default:
        return text("Die Datei wurde nicht vollständig geschrieben.");
    }
}

} // namespace Tz
