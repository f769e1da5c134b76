#include "setup/setup.h"
#include "setup/setupressourcen.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "widgets/infobox.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#endif
    const bool complete = Setup::isCompleteArgument(Tz::getArgumente(argc, argv));
    Tz::initProdukt(Tz::ProduktSetup);
    Tz::setDesktopFileName();
    Tz::setFusionStyle();

    // Machine-wide settings (the assistant's directories, the uninstall
    // entries and the services) elsewhere than the system's folder, so that a
    // trial installation changes nothing outside its own folder.
    const QString systemOrdner = qEnvironmentVariable("KORDO_SETUP_SYSTEM_CONFIG");
    if (!systemOrdner.isEmpty()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, systemOrdner);
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemOrdner);
    }

    QApplication app(argc, argv);
    // The assistant speaks German only; its dates and numbers follow.
    Tz::installSprache(QLocale(QLocale::German, QLocale::Germany),
                       { QStringLiteral("qt"), QStringLiteral("qtbase"), QStringLiteral("setup"), QStringLiteral("utils"),
                         QStringLiteral("widgets") });
    initSetupRessourcen();
    InfoBox::install();

    int ergebnis = 0;
    {
        Setup setup(complete);
        setup.show();
        ergebnis = app.exec();
    }
    return ergebnis;
}
