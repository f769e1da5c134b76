/*
 * Reads key=value arguments in one pass, each known key overwriting what its earlier occurrence
 * set. A quantity passes up to three checks, and the first objection becomes the error text.
 */
#include "client/kordokommandozeile.h"

#include "utils/tzmengeneingabe.h"

#include <QCoreApplication>


KordoKommandozeile KordoKommandozeile::parse(const QStringList &argumente)
{
    KordoKommandozeile ergebnis;
    for (const QString &argument : argumente) {
        // Split at the first "=" only: the value keeps any further one, also
        // one right at its start.
        const int gleich = argument.indexOf(QLatin1Char('='));
        // Without "=" the whole argument is the key and its value is empty, so a bare
        // "artikelnummer" clears a number given before.
        const QPair<QString, QString> paar = gleich < 0 ? qMakePair(argument, QString())
                                                        : qMakePair(argument.left(gleich), argument.mid(gleich + 1));
        if (paar.first == QLatin1String("artikelnummer")) {
            ergebnis.artikelnummer = paar.second;
        } else if (paar.first == QLatin1String("einspeiserid")) {
            bool ok = false;
            const int id = paar.second.toInt(&ok);
            // Text that is no int, such as "12a", gives 0 and also displaces an earlier valid id.
            ergebnis.einspeiserId = ok ? id : 0;
        } else if (paar.first == QLatin1String("menge")) {
            const QString text = paar.second.trimmed();
            QString grund = Tz::pruefeMengenEingabe(text);
            const Menge menge(text);
            if (grund.isEmpty() && !menge.isPositive())
                grund = QCoreApplication::translate("KordoKommandozeile", "Es muss eine positive Menge angegeben werden.");
            if (grund.isEmpty())
                grund = Tz::pruefeMengenGrenze(menge);
            if (grund.isEmpty()) {
                ergebnis.menge = menge;
                // An accepted quantity lifts an earlier refusal: after "menge=-1", "menge=2"
                // leaves no error.
                ergebnis.fehler.clear();
            } else {
                ergebnis.menge = Menge::getEins();
                ergebnis.fehler = QCoreApplication::translate("KordoKommandozeile",
                                                              "Die übergebene Menge \"%1\" wurde nicht angenommen: %2")
                                      .arg(text, grund);
            }
        }
    }
    // Done after the loop because the number may follow the quantity. artikelnummer stays set
    // despite the refusal, so callers must check fehler first.
    if (!ergebnis.fehler.isEmpty() && !ergebnis.artikelnummer.isEmpty())
        ergebnis.fehler += QLatin1Char(' ')
                           + QCoreApplication::translate("KordoKommandozeile",
                                                         "Der Artikel \"%1\" wurde nicht übernommen.")
                                 .arg(ergebnis.artikelnummer);
    return ergebnis;
}
