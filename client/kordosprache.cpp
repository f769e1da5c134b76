#include "client/kordosprache.h"

#include "protocol/client/kordosettings.h"
#include "utils/tzprogram.h"

namespace KordoSprache {

QStringList getKataloge()
{
    return { QStringLiteral("qtbase"),      QStringLiteral("qt"),           QStringLiteral("qtwebengine"),
             QStringLiteral("clientutils"), QStringLiteral("kordo"),        QStringLiteral("kordoutils"),
             QStringLiteral("tecdoc"),      QStringLiteral("tecdocwidgets"), QStringLiteral("utils"),
             QStringLiteral("pelmorautils"), QStringLiteral("widgets") };
}

void install()
{
    Tz::installSprache(KordoSettings::instance()->getSprache(), getKataloge());
}

} // namespace KordoSprache
