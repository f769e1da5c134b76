#pragma once

#include "utils/menge.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace KordoTecDocArtikelSuche {

// Looks a line's article up in the catalogue by its maker's number and data
// supplier and runs the article information dialog on it (parent: parent).
// The dialog's requests for the dealer's data, OE numbers and vehicles go to
// the window `fenster` gives when it has the slots for them (the main
// window); it is asked only once the catalogue knows the article;
// sales from the dialog go to `verkaufEmpfaenger`'s slotArtikelVerkaufen
// when one is given. A missing maker's number or an article the catalogue
// does not know ends with a warning. artikelId is the wholesaler's article
// (0 when unknown).
void zeigeArtikelInfo(QWidget *parent, const std::function<QObject *()> &fenster, int artikelId, const QString &herstellernummer,
                      int einspeiserId, const Menge &menge, QObject *verkaufEmpfaenger = nullptr);

} // namespace KordoTecDocArtikelSuche
