#include "client/catalogues/externerwarenkorb.h"
#include "client/kordoinstanzsperre.h"
#include "client/kordokommandozeile.h"
#include "client/kordosprache.h"
#include "client/kordowebgrafik.h"
#include "client/kordowebsandbox.h"
#include "client/pelmorakordo.h"
#include "utils/tzclock.h"
#include "utils/tzlog.h"
#include "widgets/infobox.h"
#include "utils/tzlogfile.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzzertifikate.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#endif
    // Chromium's sandbox stays on; it refuses only a process of root.
    const bool ohneSandbox = KordoWebSandbox::richteEin();
    KordoWebGrafik::richteEin(argc, argv);
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    Tz::setDesktopFileName();
    Tz::setFusionStyle();

    QApplication app(argc, argv);
    KordoWebGrafik::raeumeAuf();
    // A clock given by the environment (tests, a walk through a chosen day).
    QString uhrFehler;
    if (!TzClock::uebernimmUhrAusUmgebung(&uhrFehler)) {
        fprintf(stderr, "%s\n", qPrintable(uhrFehler));
        return 1;
    }

    KordoSprache::install();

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

    KordoKommandozeile anfrage = KordoKommandozeile::parse(Tz::getArgumente(argc, argv));
    // A quantity the basket would refuse when typed is refused here too, and
    // said: the article is not handed on with another quantity.
    if (!anfrage.fehler.isEmpty()) {
        InfoBox::showWarnung(anfrage.fehler);
        anfrage.artikelnummer.clear();
    }
    // Another client on these settings gets the article, or comes to the
    // front; decided before a window exists, so that this process can end
    // the ordinary way.
    int uebergabe = 0;
    if (KordoInstanzSperre::uebergibtAnLaufenden(anfrage.artikelnummer, anfrage.einspeiserId, anfrage.menge, &uebergabe))
        return uebergabe;
    PelmoraKordo *fenster = PelmoraKordo::instance(anfrage.artikelnummer, anfrage.einspeiserId, anfrage.menge);
    fenster->show();
    QTimer::singleShot(0, &app, []() { Tz::setHauptschleife(); });
    return app.exec();
}
