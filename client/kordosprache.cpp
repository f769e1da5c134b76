/*
 * Settles which language the client starts in and passes that locale, with the list of catalogue
 * names, to Tz::installSprache. The list for the choice and the start locale rest on the same
 * test, a look into the catalogue folder for a non-empty file of the "kordo" catalogue. The folder
 * is process-wide state that is read anew at each test, so an override has to be set before the
 * call it is meant for.
 */
#include "client/kordosprache.h"

#include "protocol/client/kordosettings.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"

#include <QDir>
#include <QFileInfo>

namespace KordoSprache {

namespace {

QString &katalogOrdner()
{
    static QString ordner;
    return ordner;
}

QDir getKatalogOrdner()
{
    return katalogOrdner().isEmpty() ? Tz::getTranslationsDir() : QDir(katalogOrdner());
}

} // namespace

QStringList getKataloge()
{
    // "kordo" has to stay the name isVerfuegbar searches for, else a language could be offered
    // whose texts are not installed.
    return { QStringLiteral("qtbase"),      QStringLiteral("qt"),           QStringLiteral("qtwebengine"),
             QStringLiteral("clientutils"), QStringLiteral("kordo"),        QStringLiteral("kordoutils"),
             QStringLiteral("tecdoc"),      QStringLiteral("tecdocwidgets"), QStringLiteral("utils"),
             QStringLiteral("pelmorautils"), QStringLiteral("widgets") };
}

QList<Sprache> getAlleSprachen()
{
    return { { QStringLiteral("Čeština"), QLocale::Czech },         { QStringLiteral("Deutsch"), QLocale::German },
             { QStringLiteral("English"), QLocale::English },       { QStringLiteral("Français"), QLocale::French },
             { QStringLiteral("Lithuanian"), QLocale::Lithuanian }, { QStringLiteral("Nederlands"), QLocale::Dutch },
             { QStringLiteral("Polski"), QLocale::Polish },         { QStringLiteral("Русский язык"), QLocale::Russian },
             { QStringLiteral("日本語"), QLocale::Japanese } };
}

bool isVerfuegbar(QLocale::Language sprache)
{
    // Answered before the folder is read: getSprachen is therefore never empty, and the fallback
    // of getStartLocale needs no file.
    if (sprache == QLocale::German)
        return true;
    if (sprache == QLocale::C || sprache == QLocale::AnyLanguage)
        return false;
    // Named as the start looks catalogues up: "kordo_", the language code and
    // maybe a territory.
    const QString code = QLocale(sprache).name().section(QLatin1Char('_'), 0, 0);
    // Czech, for example, has the locale name "cs_CZ", so the code is "cs" and both kordo_cs.qm
    // and kordo_cs_CZ.qm match. The file of one territory is enough for the whole language.
    const QFileInfoList dateien = getKatalogOrdner().entryInfoList(
        { QStringLiteral("kordo_%1.qm").arg(code), QStringLiteral("kordo_%1_*.qm").arg(code) }, QDir::Files);
    for (const QFileInfo &datei : dateien) {
        if (datei.size() > 0)
            return true;
    }
    return false;
}

QList<Sprache> getSprachen()
{
    QList<Sprache> sprachen;
    for (const Sprache &sprache : getAlleSprachen()) {
        if (isVerfuegbar(sprache.sprache))
            sprachen.append(sprache);
    }
    return sprachen;
}

QLocale getStartLocale(const QLocale &gewuenscht)
{
    const QLocale anzeige = Tz::getAnzeigeLocale(gewuenscht);
    // Only the language is tested; the territory stays in the returned locale.
    if (isVerfuegbar(anzeige.language()))
        return anzeige;
    Tz::logInfo(QStringLiteral("Für die Sprache ist kein Katalog der Programmtexte vorhanden, Pelmora kordo startet "
                               "in Deutsch"),
                gewuenscht.name());
    return QLocale(QLocale::German, QLocale::Germany);
}

void install()
{
    Tz::installSprache(getStartLocale(KordoSettings::instance()->getSprache()), getKataloge());
}

void setKatalogOrdner(const QString &ordner)
{
    katalogOrdner() = ordner;
}

} // namespace KordoSprache
