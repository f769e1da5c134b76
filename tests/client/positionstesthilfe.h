#pragma once

#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "tests/support/testenv.h"
#include "utils/tznumbers.h"

#include <QDomDocument>
#include <QFile>
#include <QLocale>

// The document lines and settings that the tests of the client's tables,
// totals and dialogs share.
namespace PositionsTest {

// Ids of the lines in tests/data/client/positionstabelle.xml, in list order
// after flattening (each line followed by its sub-lines).
enum Zeile : int {
    ArtikelMitGebuehr = 0, // 601: list price, 20 % discount, restocking fee
    ArtikelTeurer = 1,     // 602: unit price above the list price
    PfandUnter = 2,        // 603: deposit sub-line of 602
    Text = 3,              // 604: four lines of text
    Altteilsteuer = 4,     // 605
    MultiplexerOhnePreis = 5, // 606
    NeinVerkauf = 6,       // 607
    Ungespeichert = 7,     // no id
    AnzahlZeilen = 8
};

inline void setzeDeutscheZahlen()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

inline QList<PelmoraPosition> flach(const QList<PelmoraPosition> &positionen)
{
    QList<PelmoraPosition> alle;
    for (const PelmoraPosition &position : positionen) {
        alle.append(position);
        alle.append(position.getUnterpositionen(true));
    }
    return alle;
}

// The fixture's lines, each followed by its sub-lines; empty when the file
// cannot be read, which the callers check.
inline QList<PelmoraPosition> fixturePositionen()
{
    QFile datei(TestEnv::dataFile(QStringLiteral("client/positionstabelle.xml")));
    QDomDocument dokument;
    if (!datei.open(QIODevice::ReadOnly) || !dokument.setContent(&datei))
        return {};
    PelmoraPositionsListe liste;
    if (!liste.fromXml(dokument.documentElement(), 0, TzVersion(59, 0, 0, 0)))
        return {};
    return flach(liste.getPositionen());
}

inline QList<int> ids(const QList<PelmoraPosition> &positionen)
{
    QList<int> werte;
    for (const PelmoraPosition &position : positionen)
        werte.append(position.getId());
    return werte;
}

// A configuration with only the client section given.
inline PelmoraConfig config(const QString &kordo)
{
    QDomDocument dokument;
    dokument.setContent(QStringLiteral("<config><kordo>") + kordo + QStringLiteral("</kordo></config>"));
    return PelmoraConfig(dokument);
}

// The display settings as a new user has them: prices and discounts shown,
// lines not bought shown, no additional currency, no configuration.
inline void standardEinstellungen()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->reset();
    settings->setVerkaufspreiseAnzeigen(true);
    settings->setRabatteAnzeigen(true);
    settings->setNeinVerkaufAnzeigen(true);
    settings->setZusatzWaehrungAnzeigen(false);
    settings->setZusatzWaehrung(QStringLiteral("EUR"), 0.0);
}

// The catalogue offered by the server, so that lines with a data supplier
// get their button.
inline void tecDocKatalogAn(bool an)
{
    KordoSettings::instance()->setConfiguration(
        config(an ? QStringLiteral("<tecdoc_katalog show=\"T\"/>") : QStringLiteral("<tecdoc_katalog show=\"F\"/>")),
        TzVersion(59, 0, 0, 0));
}

} // namespace PositionsTest
