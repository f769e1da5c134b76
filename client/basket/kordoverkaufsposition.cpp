/*
 * Prices, checks and changes one basket line, which is either an article line or a text line. The
 * setters for text, article, quantity and supplier end in merkeAenderung, which stamps the line
 * from a process-wide counter and reports the change, so that a kept copy can be tested for age by
 * comparing numbers. A second counter follows article changes alone. Methods that read the article
 * ask isArtikel first, and both unit prices and amounts are built on getBasisPreis, which relies
 * on that test.
 */
#include "client/basket/kordoverkaufsposition.h"

#include "client/basket/kordotagesbestellmengen.h"
#include "client/basket/kordowarenkorbaenderung.h"
#include "protocol/client/kordosettings.h"
#include "protocol/model/webadresse.h"
#include "utils/datum.h"
#include "utils/import/land.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tznumbers.h"

#include <QCoreApplication>

#include <atomic>

namespace {

// The latest stand given to a changed line.
std::atomic<quint64> letzterPositionsStand{0};
// How often a line's article, or its kind to or from an article line, changed.
std::atomic<quint64> letzterArtikelWechsel{0};

} // namespace

KordoVerkaufsPosition::KordoVerkaufsPosition(const QString &text, bool verkaufstext, int bezugsId)
    : m_id(Tz::getNextId())
    , m_bezugsId(bezugsId)
    , m_menge(Menge::Stueck)
    , m_text(text)
    , m_typ(verkaufstext ? Verkaufstext : Text)
{
}

KordoVerkaufsPosition::KordoVerkaufsPosition(const PelmoraArtikelWrapper &artikel, const Menge &menge)
    : m_id(Tz::getNextId())
    , m_artikel(artikel)
    , m_menge(menge)
    , m_typ(Artikel)
{
}

quint64 KordoVerkaufsPosition::getLetzterStand()
{
    return letzterPositionsStand.load(std::memory_order_relaxed);
}

quint64 KordoVerkaufsPosition::getLetzterArtikelWechsel()
{
    return letzterArtikelWechsel.load(std::memory_order_relaxed);
}

// The raised count becomes the line's own stamp: if the last one was 41, this line gets 42, and a
// copy made at 41 can tell that the line has changed since. The stamp is set before the report, so
// that whoever reacts to the report already reads the new value.
void KordoVerkaufsPosition::merkeAenderung()
{
    m_stand = letzterPositionsStand.fetch_add(1, std::memory_order_relaxed) + 1;
    KordoWarenkorbAenderung::melde();
}

void KordoVerkaufsPosition::setText(const QString &text, int typ)
{
    // Tested before m_typ is overwritten, because a line that stops being an article line counts
    // just as one that becomes one. A change from text to text leaves the count alone, so the
    // article index in KordoWarenkorb::getArtikelZeilen stays valid.
    if (m_typ == Artikel || typ == Artikel)
        letzterArtikelWechsel.fetch_add(1, std::memory_order_relaxed);
    m_text = text;
    m_typ = typ;
    merkeAenderung();
}

void KordoVerkaufsPosition::setArtikel(const PelmoraArtikelWrapper &artikel)
{
    letzterArtikelWechsel.fetch_add(1, std::memory_order_relaxed);
    m_artikel = artikel;
    m_typ = Artikel;
    merkeAenderung();
}

// A refused quantity leaves the line and its stamp as they were and reports nothing; text lines
// are refused as well. Only the line's own limits are tested here, while quantities of the same
// article in other lines are the matter of KordoWarenkorb::checkMenge.
bool KordoVerkaufsPosition::setMenge(const Menge &menge)
{
    if (!checkMenge(menge, nullptr))
        return false;
    m_menge = menge;
    merkeAenderung();
    return true;
}

void KordoVerkaufsPosition::setLieferantId(int lieferantId)
{
    m_lieferantId = lieferantId;
    merkeAenderung();
}

QString KordoVerkaufsPosition::getLieferantName() const
{
    if (!isArtikel() || !hasLieferant())
        return QString();
    return m_artikel->getLagerInfo()->getMultiplexerLieferantName(m_lieferantId);
}

bool KordoVerkaufsPosition::isArtikel() const
{
    // The type alone is not enough: the handle must hold an article too, since other methods
    // dereference m_artikel once this answers true.
    return m_typ == Artikel && !m_artikel.isNull();
}

bool KordoVerkaufsPosition::isManuellerArtikel() const
{
    return isArtikel() && m_artikel->getId() < 1;
}

MehrwertSteuer KordoVerkaufsPosition::getMwst() const
{
    return isArtikel() ? m_artikel->getMwst() : MehrwertSteuer();
}

QString KordoVerkaufsPosition::getLieferLand()
{
    const QList<WebAdresse> adressen = KordoSettings::instance()->getConfig().getLieferAdressen();
    return adressen.isEmpty() ? Land::getStandardLandCode() : adressen.first().getLand();
}

int KordoVerkaufsPosition::getSteuerSatz() const
{
    // VAT follows the country the goods go to.
    return getSteuerSatz(getLieferLand());
}

int KordoVerkaufsPosition::getSteuerSatz(const QString &lieferLand) const
{
    return MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(getMwst(), Land(lieferLand), Datum());
}

// Needs an article, so callers test isArtikel first. Without a chosen supplier (-1 or 0) the
// quantity selects the price tier, so the unit price may change along with the quantity.
Preis KordoVerkaufsPosition::getBasisPreis(bool brutto) const
{
    if (m_lieferantId < 1)
        return m_artikel->getStaffelPreis(brutto, m_menge, 0);
    // A supplier quotes net prices only.
    Preis preis = m_artikel->getLagerInfo()->getMultiplexerPreis(m_lieferantId);
    if (brutto)
        preis.addProzent(m_artikel->getMwst());
    return preis;
}

Preis KordoVerkaufsPosition::getEinzelpreis(bool brutto) const
{
    if (!isArtikel())
        return Preis();
    return getBasisPreis(brutto);
}

// The one rule for a line's amounts, which the basket's totals
// (SteuerSummen) and the server follow as well: the net amount is the net
// unit price times the quantity, rounded to cents; the gross amount is that
// net amount plus VAT at the article's rate, rounded to cents. The gross unit
// price times the quantity may differ from it by cents (net 14,62 at 20 %:
// 5 × 17,54 = 87,70, but 73,10 + 14,62 VAT = 87,72), so it is never used for
// an amount.
Preis KordoVerkaufsPosition::getGesamtpreis(bool brutto) const
{
    if (!isArtikel())
        return Preis();
    Preis preis = getBasisPreis(false) * m_menge;
    preis.runden(2);
    if (brutto) {
        preis.addProzent(m_artikel->getMwst());
        preis.runden(2);
    }
    return preis;
}

// The tests form one chain, so the first that fails supplies the message. When all pass, meldung
// is overwritten with an empty text, which clears a reason left from an earlier call.
bool KordoVerkaufsPosition::checkMenge(const Menge &menge, QString *meldung) const
{
    if (!isArtikel())
        return false;
    QString text;
    bool ok = true;
    const Menge einheit = m_artikel->getVerkaufseinheit();
    if (menge.isNegative()) {
        text = KordoSettings::instance()->getConfig().getVerhalten().isArtikelRueckgabenErlaubt()
            ? QCoreApplication::translate("Tz", "Für Rückgaben steht der Reiter \"Rückgaben\" zur Verfügung.")
            : QCoreApplication::translate("Tz", "Es können keine negativen Mengen bestellt werden.");
        ok = false;
    } else if (const QString grenze = Tz::pruefeMengenGrenze(menge); !grenze.isEmpty()) {
        text = grenze;
        ok = false;
    } else if (!(menge % einheit).isNull()) {
        // With a sales unit of 6, a quantity of 10 leaves a remainder of 4 and is refused, while
        // 12 leaves none.
        text = QCoreApplication::translate("Tz", "Bei diesem Artikel kann nur ein Vielfaches von %1 bestellt werden.")
                   .arg(einheit.toString(Menge::Name), 0, QLatin1Char(' '));
        ok = false;
    } else if (menge.isPositive() && m_artikel->hasMaximalverkaufsmenge()
               && menge > m_artikel->getMaximalverkaufsmenge()) {
        text = QCoreApplication::translate("Tz",
                                           "Bei diesem Artikel kann derzeit maximal eine Menge von %1 bestellt werden.")
                   .arg(m_artikel->getMaximalverkaufsmenge().toString(Menge::Name), 0, QLatin1Char(' '));
        ok = false;
    } else if (menge.hasNachkommastellen() && einheit.isStueck()) {
        // Reached only by multiples of the sales unit, for instance 1,5 with a unit of 0,5 pieces.
        text = QCoreApplication::translate("Tz", "Dieser Artikel kann nur in ganzen Stückzahlen bestellt werden.");
        ok = false;
    }
    if (meldung)
        *meldung = text;
    return ok;
}

Menge KordoVerkaufsPosition::getHeuteBestellteMenge() const
{
    if (!isArtikel())
        return Menge(Menge::Stueck);
    // Hand-entered articles give 0 pieces, because addBeleg leaves out ids below 1.
    return KordoTagesBestellmengen::getMenge(m_artikel->getId());
}

bool isSame(const KordoVerkaufsPositionsWrapper &a, const KordoVerkaufsPositionsWrapper &b)
{
    const bool aLeer = a.isNull();
    const bool bLeer = b.isNull();
    if (aLeer || bLeer)
        return aLeer == bLeer;
    return a->getId() == b->getId();
}
