#include "client/kordokommandozeile.h"


KordoKommandozeile KordoKommandozeile::parse(const QStringList &argumente)
{
    KordoKommandozeile ergebnis;
    for (const QString &argument : argumente) {
        // Split at the first "=" only: the value keeps any further one, also
        // one right at its start.
        const int gleich = argument.indexOf(QLatin1Char('='));
        const QPair<QString, QString> paar = gleich < 0 ? qMakePair(argument, QString())
                                                        : qMakePair(argument.left(gleich), argument.mid(gleich + 1));
        if (paar.first == QLatin1String("artikelnummer")) {
            ergebnis.artikelnummer = paar.second;
        } else if (paar.first == QLatin1String("einspeiserid")) {
            bool ok = false;
            const int id = paar.second.toInt(&ok);
            ergebnis.einspeiserId = ok ? id : 0;
        } else if (paar.first == QLatin1String("menge")) {
            const Menge menge(paar.second);
            // Only a positive quantity replaces the one piece.
            ergebnis.menge = menge.isPositive() ? menge : Menge::getEins();
        }
    }
    return ergebnis;
}
