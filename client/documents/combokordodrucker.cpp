/*
 * Offers the printer kinds from the settings, each entry carrying its kind as item data, and
 * preselects the one used last. getDruckausgabe() does not depend on the box: it maps a given kind
 * to the form requested from the server.
 */
#include "client/documents/combokordodrucker.h"

#include "client/documents/kordobelegausgabe.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "utils/tzicons.h"

ComboKordoDrucker::ComboKordoDrucker(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);

    for (int typ : KordoSettings::getDruckertypen(true)) {
        // Kinds without a picture get the blank one, so that all texts line up.
        QIcon icon = KordoSettings::getDruckertypIcon(typ);
        if (icon.isNull())
            icon = Tz::getIcon(Tz::IconLeer);
        addItem(icon, KordoSettings::getDruckertypText(typ), typ);
    }

    // findData() gives -1 when the remembered kind is not on offer; the box then stays on its
    // first entry, which Qt made current when it was added.
    const int letzter = findData(KordoSettings::instance()->getLetzterDruckertyp(), Qt::UserRole, Qt::MatchExactly);
    if (letzter >= 0)
        setCurrentIndex(letzter);
}

int ComboKordoDrucker::getDruckausgabe(int druckertyp)
{
    switch (druckertyp) {
    case KordoBelegAusgabe::AlsPdf:
        return PelmoraBelegAnfrage::DruckausgabePdfBase64;
    case KordoBelegAusgabe::Standarddrucker:
    case KordoBelegAusgabe::Druckerauswahl:
        return PelmoraBelegAnfrage::DruckausgabeQt;
    default:
        return PelmoraBelegAnfrage::KeineDruckausgabe;
    }
}
