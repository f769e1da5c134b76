#include "client/basket/dlgkordolagerinfo.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/lagerinfo.h"

#include <QLayout>

DlgKordoLagerInfo::DlgKordoLagerInfo(const KordoVerkaufsPositionsWrapper &position, bool nurMitLieferanten,
                                     QWidget *parent, const QString &veraltet)
    : DlgLagerInfo(parent)
{
    fillArtikel(position, nurMitLieferanten, veraltet);
    // The branch order belongs to the wholesaler's own programs.
    setReihenfolgeButtonVisible(false);
}

void DlgKordoLagerInfo::showEvent(QShowEvent *event)
{
    DlgLagerInfo::showEvent(event);
    // A delivery line that wraps (the hint above all) needs the height for
    // the dialog's width as shown, which its minimum size does not include.
    if (QLayout *raster = layout()) {
        raster->activate();
        const int hoehe = raster->totalHeightForWidth(width());
        if (hoehe > height())
            resize(width(), hoehe);
    }
}

DlgKordoLagerInfo::~DlgKordoLagerInfo() = default;

void DlgKordoLagerInfo::fillArtikel(const KordoVerkaufsPositionsWrapper &position, bool nurMitLieferanten,
                                    const QString &veraltet)
{
    // A missing position or article handle is logged by the handle; the
    // dialog then stays empty.
    const KordoVerkaufsPosition *pos = position.data();
    if (!pos)
        return;
    const PelmoraArtikelWrapper artikelHandle = pos->getArtikel();
    if (artikelHandle.isNull())
        return;
    const PelmoraArtikel *artikel = artikelHandle.data();

    setArtikelDaten(artikel->getArtikelnummer(), artikel->getHersteller(), artikel->getHerstellerhinweis(),
                    artikel->getBeschreibung(), artikel->getPfand(), artikel->getUmweltbeitrag(),
                    artikel->getBeschaffungskosten(), artikel->getGefahrnummer(), artikel->getStoffnummer(),
                    artikel->getWassergefahrenklasse());
    setLieferInfo({veraltet, artikel->getLagermeldung(), artikel->getLieferzeithinweis()});
    // The server writes its hints as rich text; the dialog shows them as
    // plain text with their line breaks, so that no markup of theirs acts.
    setHinweis(artikel->getHinweis(true).trimmed());

    // Suppliers that no delivery charge links cannot be ordered from. The
    // record is shared, so the article in the basket forgets them too.
    const LagerInfoWrapper lagerInfo = artikel->getLagerInfo();
    if (lagerInfo.isNull())
        return;
    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    const bool mitLieferanten = behalteBestellbareLieferanten(*lagerInfo);

    if (!nurMitLieferanten || mitLieferanten) {
        const Menge benoetigt = qMax(pos->getMenge(), artikel->getVerkaufseinheit());
        setLagerInfo(lagerInfo, benoetigt, config.getVerhalten().getBestandAnzeige(),
                     artikel->isKurzfristigBeschaffbar(), artikel->getStaffelPreis(false, benoetigt, 0),
                     settings->isVerkaufspreiseAnzeigen(), pos->getLieferantId(),
                     settings->getZielBoniByEinspeiser(artikel->getEinspeiserId()));
    }
    if (!mitLieferanten)
        resize(minimumSizeHint());
}

bool DlgKordoLagerInfo::behalteBestellbareLieferanten(LagerInfo &lager)
{
    lager.retainMultiplexerLieferanten(KordoSettings::instance()->getConfig().getZustellGebuehrLieferantIDs());
    return !lager.getMultiplexerLieferantIds(0, QMap<int, Prozent>()).isEmpty();
}

void DlgKordoLagerInfo::rememberLieferant(int lieferantId)
{
    KordoSettings::instance()->addMultiplexerLieferant(lieferantId);
}
