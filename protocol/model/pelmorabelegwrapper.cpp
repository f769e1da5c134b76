/*
 * Finds out the kind of the held document and turns its payment state into short display texts.
 * Two lookups do the kind check: a silent one for the texts, where another kind is ordinary, and a
 * logging one behind the typed accessors, where it is a caller's mistake. An empty wrapper gives
 * null or an empty text and no log line.
 */
#include "protocol/model/pelmorabelegwrapper.h"

#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/pelmoraauftrag.h"
#include "utils/tzdates.h"
#include "utils/tzlog.h"

#include <QCoreApplication>

namespace {

QString betragText(const Preis &betrag)
{
    return betrag.toString(true, Menge::getEins(Menge::Stueck), 2);
}

// The type number is compared before callers cast the result, so their static_cast to
// PelmoraRechnung rests on this check.
PelmoraBeleg *belegVomTyp(const PelmoraBelegWrapper &wrapper, PelmoraBeleg::Typ typ)
{
    PelmoraBeleg *beleg = wrapper.data();
    if (!beleg || beleg->getTyp() != typ)
        return nullptr;
    return beleg;
}

// The held document as the kind Art; a document of another kind is logged
// under the asking function's signature.
template <typename Art>
Art *alsArt(const PelmoraBelegWrapper &wrapper, PelmoraBeleg::Typ typ, const char *funktion, const char *klasse)
{
    PelmoraBeleg *beleg = wrapper.data();
    if (!beleg)
        return nullptr;
    if (beleg->getTyp() != typ) {
        Tz::logError(QString::fromLatin1(funktion),
                     QStringLiteral("PelmoraBelegWrapper ist kein %1.").arg(QLatin1String(klasse)));
        return nullptr;
    }
    return static_cast<Art *>(beleg);
}

} // namespace

PelmoraAuftrag *PelmoraBelegWrapper::auftrag() const
{
    return alsArt<PelmoraAuftrag>(*this, PelmoraBeleg::Auftrag, Q_FUNC_INFO, "PelmoraAuftrag");
}

PelmoraRechnung *PelmoraBelegWrapper::rechnung() const
{
    return alsArt<PelmoraRechnung>(*this, PelmoraBeleg::Rechnung, Q_FUNC_INFO, "PelmoraRechnung");
}

QString PelmoraBelegWrapper::getBezahltText() const
{
    // An order with nothing paid, or a negative amount, shows nothing at all, while an unpaid
    // invoice says "nein".
    if (const PelmoraBeleg *auftrag = belegVomTyp(*this, PelmoraBeleg::Auftrag))
        return auftrag->getBezahlt().isPositive() ? betragText(auftrag->getBezahlt()) : QString();
    if (const auto *rechnung = static_cast<const PelmoraRechnung *>(belegVomTyp(*this, PelmoraBeleg::Rechnung))) {
        // The paid flag is asked before the amount, so a settled invoice reads "ja" whatever
        // amount it carries; a part payment falls through to the amount.
        if (rechnung->isBezahlt())
            return QCoreApplication::translate("Tz", "ja");
        if (rechnung->getBezahlt().isNull())
            return QCoreApplication::translate("Tz", "nein");
        return betragText(rechnung->getBezahlt());
    }
    return QString();
}

QString PelmoraBelegWrapper::getOffenText() const
{
    if (const PelmoraBeleg *auftrag = belegVomTyp(*this, PelmoraBeleg::Auftrag)) {
        const Preis offen = auftrag->getOffenerBetrag();
        return offen.isNull() ? QString() : betragText(offen);
    }
    if (const auto *rechnung = static_cast<const PelmoraRechnung *>(belegVomTyp(*this, PelmoraBeleg::Rechnung)))
        return rechnung->isBezahlt() ? QString() : betragText(rechnung->getOffenerBetrag());
    return QString();
}

QString PelmoraBelegWrapper::getSkontoText() const
{
    const PelmoraBeleg *beleg = data();
    if (!beleg || !beleg->hasSkontoEffektiv())
        return QString();
    QStringList teile{beleg->getSkonto(true).toString(true, false, -1)};
    if (const auto *rechnung = static_cast<const PelmoraRechnung *>(belegVomTyp(*this, PelmoraBeleg::Rechnung))) {
        if (rechnung->hasSkontodatum()) {
            // The last day itself still counts: with 15.07. as the date the text shows on the 15th
            // and is empty from the 16th. Orders and invoices without a date show the rate alone.
            if (rechnung->getSkontodatum() < Tz::getHeute())
                return QString();
            teile << QCoreApplication::translate("Tz", "bis") << Tz::dateToString(rechnung->getSkontodatum(), 0);
        }
    }
    return teile.join(QLatin1Char(' '));
}
