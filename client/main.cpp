#include "client/catalogues/externerwarenkorb.h"
#include "client/kordokommandozeile.h"
#include "client/kordowebsandbox.h"
#include "client/pelmorakordo.h"
#include "protocol/client/kordosettings.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzzertifikate.h"

#include <QApplication>
#include <QSurfaceFormat>

#include <unistd.h>

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#endif
    // Chromium's sandbox stays on; it refuses only a process of root.
    const bool ohneSandbox = KordoWebSandbox::richteEin();
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    Tz::setDesktopFileName();
    Tz::setFusionStyle();

    QApplication app(argc, argv);

    const QLocale::Language sprache = KordoSettings::instance()->getSprache().language();
    for (const char *katalog : { "qtbase", "qt", "qtwebengine", "clientutils", "kordo", "kordoutils", "tecdoc",
                                 "tecdocwidgets", "utils", "pelmorautils", "widgets" })
        Tz::installTranslation(QString::fromLatin1(katalog), sprache);

    QSurfaceFormat format;
    format.setAlphaBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);

    TzLogFile::instance()->init();
    if (ohneSandbox)
        Tz::logWarning(KordoWebSandbox::getWarnung(uint(::geteuid())));
    QString zertifikatFehler;
    if (!Tz::vertraueZusatzZertifikaten(&zertifikatFehler))
        Tz::logWarning(zertifikatFehler);
    // The outside catalogues' basket readers, known to the catalogue settings.
    ExternerWarenkorb::anmelden();

    const KordoKommandozeile anfrage = KordoKommandozeile::parse(Tz::getArgumente(argc, argv));
    PelmoraKordo *fenster = PelmoraKordo::instance(anfrage.artikelnummer, anfrage.einspeiserId, anfrage.menge);
    fenster->show();
    return app.exec();
}
