// Values of the settings store that are parsed when read back: colours,
// integer lists, JSON objects as Base64 text, the scrambled profile
// passwords, profile names, images, and the catalogue settings object with
// everything read from it. The parts of the input are
// separated by lines "#####", in that order.

#include "fuzzhilfe.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzcodecs.h"
#include "utils/tzfarben.h"
#include "utils/tzhtml.h"
#include "utils/tzimage.h"
#include "utils/tzsettings.h"

#include <QJsonObject>

namespace {

TzSettings *g_store = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    g_store = TzSettings::instance(TzSettings::PelmoraKordo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> teile = FuzzHilfe::teile(FuzzHilfe::bytes(data, size), 6);
    const QString farbe = QString::fromUtf8(teile.at(0));
    g_store->setString(QStringLiteral("Fuzz/Farbe"), farbe);
    const QColor gelesen = g_store->getColor(QStringLiteral("Fuzz/Farbe"), Qt::red);
    Tz::lightenFarbe(gelesen);
    Tz::getLuminanz(gelesen);

    g_store->setString(QStringLiteral("Fuzz/Liste"), QString::fromUtf8(teile.at(1)));
    g_store->getIntList(QStringLiteral("Fuzz/Liste"), { 1, 2 });

    g_store->setString(QStringLiteral("Fuzz/Json"), QString::fromUtf8(teile.at(2)));
    const QJsonDocument json = g_store->getJson(QStringLiteral("Fuzz/Json"));

    Tz::unscramblePasswort(QString::fromUtf8(teile.at(3)));
    PelmoraClientSettings::isGruppenNameGueltig(QString::fromUtf8(teile.at(4)));
    TzImage bild(QString::fromLatin1(teile.at(5)));

    TecDocSettings *tecdoc = TecDocSettings::instance(g_store, TecDocSettings::Anfordern);
    tecdoc->setJson(json);
    tecdoc->getSuchnummern();
    tecdoc->getMaxSuchnummern();
    tecdoc->getFahrzeugIDs(0, 10);
    tecdoc->getFilterNamen();
    tecdoc->getTopFilter(5, { QStringLiteral("a") });
    tecdoc->getEinspeiserIcon(30);
    tecdoc->getArtikel();
    tecdoc->getSortierung();
    tecdoc->getFahrzeugTyp();
    tecdoc->getSprache();
    tecdoc->getSuchTyp();
    tecdoc->isCache();
    tecdoc->addSuchnummer(farbe);
    QJsonDocument zurueck;
    tecdoc->toJson(zurueck);
    TecDocSettings::instance(g_store, TecDocSettings::Freigeben);
    return 0;
}
