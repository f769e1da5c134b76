/*
 * Keeps the ordered list of basket lines and carries it through adding, removing, splitting per
 * supplier, storing and loading. Text lines hang on their article line by its id, so methods that
 * move or remove lines look at that reference. Two kept results save walks over large baskets: an
 * index of article lines, which stays valid while lines are only appended, and the stored entries,
 * which are reused for lines whose stamp has not moved. Methods that change the list therefore
 * raise m_listenStand unless they only append, and report to KordoWarenkorbAenderung. Loading asks
 * for the articles in batches first and builds the lines once all answers are there.
 */
#include "client/basket/kordowarenkorb.h"

#include "client/basket/kordowarenkorbaenderung.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tznumbers.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QSet>

#include <algorithm>

namespace {

// Articles asked for per request when a stored basket is loaded.
constexpr int LadeStapel = 1000;

KordoVerkaufsPositionsWrapper neueTextZeile(const QString &text, bool verkaufstext, int bezugsId)
{
    return KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(text, verkaufstext, bezugsId));
}

// A hand-entered article comes back under a new temporary id: the stored one
// belonged to an earlier run and may be taken by another article of this one.
PelmoraArtikelWrapper handArtikel(const QVariantMap &daten)
{
    PelmoraArtikelWrapper artikel(new PelmoraArtikel);
    artikel->setId(Tz::getNextNegativeId(), PelmoraArtikel::Einzelartikel);
    // A key that is absent from the map gives an empty string, so an incomplete entry still
    // becomes an article.
    artikel->setArtikelnummer(daten.value(QStringLiteral("artikelnummer")).toString().simplified());
    artikel->setBeschreibung(daten.value(QStringLiteral("beschreibung")).toString().simplified());
    artikel->setHersteller(0, daten.value(QStringLiteral("hersteller")).toString().simplified());
    return artikel;
}

} // namespace

KordoWarenkorb::KordoWarenkorb()
{
    // Goes through clear so that a new basket starts with the configured discount;
    // splitNachLieferant has to overwrite it for each part for that reason.
    clear();
}

void KordoWarenkorb::clear()
{
    m_positionen.clear();
    // The article index holds plain pointers to the lines just released, so it must be marked as
    // out of date here.
    ++m_listenStand;
    m_lieferantId = -1;
    m_tourCache.clear();
    m_ungeladen.clear();
    m_ungeladeneZeilen.clear();
    m_ohneLieferant.clear();
    m_fehler.clear();
    // What was kept for the crash copy would hold the lines thrown away.
    m_gemerkt = GemerkteEintraege();
    m_rabatt = KordoSettings::instance()->getConfig().getVerhalten().getZusatzRabatt();
    KordoWarenkorbAenderung::melde();
}

// Adding ---------------------------------------------------------------------------

namespace {

QString hoechstmengeText(const PelmoraArtikelWrapper &artikel, const Menge &anderswo)
{
    return QCoreApplication::translate("KordoWarenkorb",
                                       "Bei diesem Artikel kann derzeit maximal eine Menge von %1 bestellt werden; "
                                       "%2 davon stehen bereits in anderen Positionen des Warenkorbs.")
        .arg(artikel->getMaximalverkaufsmenge().toString(Menge::Name), anderswo.toString(Menge::Name));
}

} // namespace

// Gives the lines that hold the article, in basket order, from an index brought up to date on each
// call. After appends only the new lines are read: with 500 lines indexed and two appended, the
// loop visits places 500 and 501. The result refers into the index, so it must not be kept across
// a change of the basket or another call that may rebuild it.
const QVector<const KordoVerkaufsPosition *> &KordoWarenkorb::getArtikelZeilen(int artikelId) const
{
    ArtikelZeilen &zeilen = m_artikelZeilen;
    const quint64 wechsel = KordoVerkaufsPosition::getLetzterArtikelWechsel();
    // The index starts afresh when it was never built, when the list changed other than by
    // appending, or when some line of the process changed its article. The last two tests compare
    // the list itself with what was indexed; the size is tested first because the place of the
    // last indexed line must exist before it is read.
    if (zeilen.anzahl < 0 || zeilen.listenStand != m_listenStand || zeilen.artikelWechsel != wechsel
        || zeilen.anzahl > m_positionen.size()
        || (zeilen.anzahl > 0 && m_positionen.at(zeilen.anzahl - 1).data() != zeilen.letzte)) {
        zeilen = ArtikelZeilen();
        zeilen.anzahl = 0;
        zeilen.listenStand = m_listenStand;
        zeilen.artikelWechsel = wechsel;
    }
    for (; zeilen.anzahl < m_positionen.size(); ++zeilen.anzahl) {
        const KordoVerkaufsPosition *zeile = m_positionen.at(zeilen.anzahl).data();
        // Remembered for every line, text lines too, because the test above looks at whatever
        // stands at the last indexed place.
        zeilen.letzte = zeile;
        if (zeile && zeile->isArtikel()) {
            const int id = zeile->getArtikel()->getId();
            zeilen.nachArtikel[id].append(zeile);
            // Only the first place is kept, the one indexOfArtikel answers with. It stays right
            // while lines are appended, and any insertion or removal rebuilds the index.
            if (!zeilen.ersteZeile.contains(id))
                zeilen.ersteZeile.insert(id, zeilen.anzahl);
        }
    }
    static const QVector<const KordoVerkaufsPosition *> keine;
    const auto it = zeilen.nachArtikel.constFind(artikelId);
    return it == zeilen.nachArtikel.cend() ? keine : it.value();
}

// Sums what other lines hold of the same article; the position must have an article. It need not
// be in the basket yet: with lines of 4 and 3, the line of 4 gets 3 as its answer, and a new line
// gets 7. Hand-entered articles, with ids of 0 or less, share nothing and give 0.
Menge KordoWarenkorb::getMengeDerAnderen(const KordoVerkaufsPosition &position) const
{
    Menge summe(0.0, position.getMenge().getEinheit());
    const int id = position.getArtikel()->getId();
    if (id <= 0)
        return summe;
    for (const KordoVerkaufsPosition *andere : getArtikelZeilen(id)) {
        if (andere != &position)
            summe = summe + andere->getMenge();
    }
    return summe;
}

// Here menge is the whole quantity the line is to have, not an increase. The line's own rules come
// first, then the article's maximum across the basket: with a maximum of 10 and 6 in other lines,
// 4 passes and 5 is refused. The line itself is not changed.
bool KordoWarenkorb::checkMenge(const KordoVerkaufsPosition &position, const Menge &menge, QString *meldung) const
{
    if (!position.checkMenge(menge, meldung))
        return false;
    const PelmoraArtikelWrapper artikel = position.getArtikel();
    if (artikel.isNull() || !artikel->hasMaximalverkaufsmenge() || !menge.isPositive())
        return true;
    const Menge anderswo = getMengeDerAnderen(position);
    if (!(menge + anderswo > artikel->getMaximalverkaufsmenge()))
        return true;
    if (meldung)
        *meldung = hoechstmengeText(artikel, anderswo);
    return false;
}

// Lowers the line's quantity to what the article's maximum still leaves, and returns false when
// nothing orderable is left. The method is const for the basket, yet it may change the line handed
// in, which must not be empty. A line without a maximum, or with a quantity that is not positive,
// passes unchanged and untested.
bool KordoWarenkorb::passeAnHoechstmenge(const KordoVerkaufsPositionsWrapper &position, QString *hinweis) const
{
    if (hinweis)
        hinweis->clear();
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    const Menge menge = position->getMenge();
    if (artikel.isNull() || !artikel->hasMaximalverkaufsmenge() || !menge.isPositive())
        return true;
    const Menge anderswo = getMengeDerAnderen(*position);
    const Menge rest = artikel->getMaximalverkaufsmenge() - anderswo;
    if (!(menge > rest))
        return true;
    const Menge einheit = artikel->getVerkaufseinheit();
    // Rounded down to whole sales units, as setMenge would refuse anything else: with a maximum of
    // 10, 3 elsewhere and a unit of 2, the rest of 7 becomes 6. A rest of zero or less is kept as
    // it is and fails the next test.
    const Menge moeglich = einheit.isPositive() && rest.isPositive() ? rest - (rest % einheit) : rest;
    if (!moeglich.isPositive() || !position->setMenge(moeglich)) {
        if (hinweis)
            *hinweis = QCoreApplication::translate("KordoWarenkorb", "Nicht übernommen: %1")
                           .arg(hoechstmengeText(artikel, anderswo));
        return false;
    }
    if (hinweis)
        *hinweis = QCoreApplication::translate("KordoWarenkorb", "Menge %1 statt %2: %3")
                       .arg(moeglich.toString(Menge::Symbol), menge.toString(Menge::Symbol),
                            hoechstmengeText(artikel, anderswo));
    return true;
}

// Returns the place of the new article line, or -1 when it was not taken. The adjustment to the
// maximum comes last in the test, because it needs an article and may already change the quantity.
// On success the line may therefore hold less than the caller put into it.
int KordoWarenkorb::addPosition(const KordoVerkaufsPositionsWrapper &position)
{
    if (position.isNull() || !position->isArtikel() || !Tz::pruefeMengenGrenze(position->getMenge()).isEmpty()
        || !passeAnHoechstmenge(position))
        return -1;
    const int index = m_positionen.size();
    m_positionen.append(position);
    // The sales text becomes a line of its own directly behind the article, tied to it by the id;
    // a text of blanks alone adds none.
    const QString verkaufstext = position->getArtikel()->getVerkaufstext().trimmed();
    if (!verkaufstext.isEmpty())
        m_positionen.append(neueTextZeile(verkaufstext, true, position->getId()));
    KordoWarenkorbAenderung::melde();
    return index;
}

int KordoWarenkorb::addPosition(const KordoVerkaufsPositionsWrapper &position, const QString &text)
{
    const int index = addPosition(position);
    if (index >= 0 && !text.isEmpty()) {
        // The article was just put at the end, so appending places the remark behind it and its
        // sales text. This second change needs its own report, as addPosition reported before the
        // remark was there.
        m_positionen.append(neueTextZeile(text, false, position->getId()));
        KordoWarenkorbAenderung::melde();
    }
    return index;
}

int KordoWarenkorb::addArtikel(const PelmoraArtikelWrapper &artikel, bool neueZeile, bool *hinzugefuegt)
{
    // Tested here because the sales unit is read from the article before the other overload gets
    // to test it.
    if (artikel.isNull()) {
        if (hinzugefuegt)
            *hinzugefuegt = false;
        return -1;
    }
    return addArtikel(artikel, artikel->getVerkaufseinheit(), neueZeile, hinzugefuegt);
}

// The index returned is that of a new line only. When the quantity went into an existing line the
// result is -1 as well, so callers learn from hinzugefuegt, not from the index, whether the
// article was taken.
int KordoWarenkorb::addArtikel(const PelmoraArtikelWrapper &artikel, const Menge &menge, bool neueZeile,
                               bool *hinzugefuegt)
{
    if (hinzugefuegt)
        *hinzugefuegt = false;
    if (artikel.isNull())
        return -1;
    // Articles entered by hand have no id of their own, so two of them are
    // never the same article.
    if (!neueZeile && artikel->hasId() && indexOfArtikel(artikel->getId()) >= 0) {
        const bool ok = addMenge(artikel->getId(), menge);
        if (hinzugefuegt)
            *hinzugefuegt = ok;
        return -1;
    }
    // Rounded up to whole sales units before the line is built, since its constructor does not
    // check: 8 with a unit of 6 becomes 12.
    const Menge gerundet = menge.aufrundenAufVielfaches(artikel->getVerkaufseinheit());
    const int index = addPosition(KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(artikel, gerundet)));
    if (hinzugefuegt)
        *hinzugefuegt = index >= 0;
    return index;
}

// Raises the first line that holds the article. Only the increase is rounded up: a line of 12 with
// a unit of 6 asked for 4 more goes to 18. Unlike addPosition, which lowers a quantity to fit the
// maximum, this refuses the whole increase and leaves the line as it was.
bool KordoWarenkorb::addMenge(int artikelId, const Menge &menge)
{
    const int index = indexOfArtikel(artikelId);
    if (index < 0)
        return false;
    const KordoVerkaufsPositionsWrapper &position = m_positionen.at(index);
    const Menge zuwachs = menge.aufrundenAufVielfaches(position->getArtikel()->getVerkaufseinheit());
    return checkMenge(*position, position->getMenge() + zuwachs) && position->setMenge(position->getMenge() + zuwachs);
}

// Takes the line as it comes: unlike addPosition it tests no quantity and adds no line for the
// sales text.
void KordoWarenkorb::appendPosition(const KordoVerkaufsPositionsWrapper &position)
{
    m_positionen.append(position);
    KordoWarenkorbAenderung::melde();
}

// Puts an empty remark below the given line and returns its place. Below an article it goes behind
// the texts already tied to it: with the article at 2 and its texts at 3 and 4, the new line lands
// at 5. Below a text line it comes directly next and takes over that line's reference. An index
// outside the list is brought to the nearest end, and the remark then belongs to no article.
int KordoWarenkorb::insertTextZeile(int index)
{
    const KordoVerkaufsPositionsWrapper position = getPosition(index);
    int ziel = qBound(0, index + 1, m_positionen.size());
    int bezugsId = 0;
    if (position.isNotNull() && position->isArtikel()) {
        bezugsId = position->getId();
        while (ziel < m_positionen.size() && m_positionen.at(ziel)->getBezugsId() == bezugsId)
            ++ziel;
    } else if (position.isNotNull()) {
        bezugsId = position->getBezugsId();
    }
    m_positionen.insert(ziel, neueTextZeile(QString(), false, bezugsId));
    // The lines behind the new one have moved, so the places kept in the article index no longer
    // hold.
    ++m_listenStand;
    KordoWarenkorbAenderung::melde();
    return ziel;
}

void KordoWarenkorb::removePosition(int index)
{
    if (index < 0 || index >= m_positionen.size())
        return;
    ++m_listenStand;
    // The handle returned by takeAt keeps the line alive until its id has been read, even if it
    // was the last one.
    const int id = m_positionen.takeAt(index)->getId();
    // Walks backwards so that a removal does not move lines still to be visited. The texts of a
    // removed article go with it wherever they stand in the list.
    for (int i = m_positionen.size() - 1; i >= 0; --i) {
        if (m_positionen.at(i)->getBezugsId() == id)
            m_positionen.removeAt(i);
    }
    KordoWarenkorbAenderung::melde();
}

// Keeps what was not confirmed: lines of suppliers that are missing from bestaetigteLieferanten,
// and lines that were not among angeboten at all.
void KordoWarenkorb::removeGesendete(const QList<KordoVerkaufsPositionsWrapper> &angeboten,
                                     const QSet<int> &bestaetigteLieferanten)
{
    m_tourCache.clear();
    // A line is the same as a sent one when their ids agree (isSame): looked
    // up by id, so that a basket of many thousand lines sent whole does not
    // compare each line with each.
    QSet<int> gesendet;
    bool leereGesendet = false;
    for (const KordoVerkaufsPositionsWrapper &position : getBestaetigte(angeboten, bestaetigteLieferanten)) {
        if (position.isNull())
            leereGesendet = true;
        else
            gesendet.insert(position->getId());
    }
    // The remaining lines are gathered in a new list in one pass, which keeps their order and
    // spares the shifting that single removals would cause.
    QList<KordoVerkaufsPositionsWrapper> bleiben;
    bleiben.reserve(m_positionen.size());
    for (const KordoVerkaufsPositionsWrapper &position : qAsConst(m_positionen)) {
        if (!(position.isNull() ? leereGesendet : gesendet.contains(position->getId())))
            bleiben.append(position);
    }
    m_positionen = bleiben;
    ++m_listenStand;
    KordoWarenkorbAenderung::melde();
}

QList<KordoVerkaufsPositionsWrapper> KordoWarenkorb::getBestaetigte(const QList<KordoVerkaufsPositionsWrapper> &angeboten,
                                                                    const QSet<int> &bestaetigteLieferanten)
{
    QList<KordoVerkaufsPositionsWrapper> bestaetigt;
    // The keys are taken from the whole list before any line is picked, because a remark takes its
    // key from the line before it. Key and line share the same index.
    const QList<int> schluessel = getLieferantSchluessel(angeboten);
    for (int j = 0; j < angeboten.size(); ++j) {
        if (bestaetigteLieferanten.contains(schluessel.at(j)))
            bestaetigt.append(angeboten.at(j));
    }
    return bestaetigt;
}

// Reading ----------------------------------------------------------------------------

KordoVerkaufsPositionsWrapper KordoWarenkorb::getPosition(int index) const
{
    // An index outside the list gives an empty handle, which insertTextZeile counts on.
    if (index < 0 || index >= m_positionen.size())
        return KordoVerkaufsPositionsWrapper();
    return m_positionen.at(index);
}

int KordoWarenkorb::indexOfArtikel(int artikelId) const
{
    // Asked for every line an import takes in (is the article there
    // already?): from the index of the article lines, which follows the
    // list as it grows, not by a walk over the whole basket each time.
    getArtikelZeilen(artikelId);
    // The call above serves only to bring ersteZeile up to date; its result is not needed.
    return m_artikelZeilen.ersteZeile.value(artikelId, -1);
}

int KordoWarenkorb::indexOfArtikel(const PelmoraArtikelWrapper &artikel) const
{
    if (artikel.isNull())
        return -1;
    return indexOfArtikel(artikel->getId());
}

// Gives remarks and sales texts alike, whereas getArtikelPositionenMitTexten collects remarks
// alone.
QList<KordoVerkaufsPositionsWrapper> KordoWarenkorb::getTextPositionen(const KordoVerkaufsPositionsWrapper &position) const
{
    QList<KordoVerkaufsPositionsWrapper> texte;
    if (position.isNull() || !position->isArtikel())
        return texte;
    for (const KordoVerkaufsPositionsWrapper &zeile : m_positionen) {
        if (zeile->isText() && zeile->getBezugsId() == position->getId())
            texte.append(zeile);
    }
    return texte;
}

QList<KordoVerkaufsPositionsWrapper> KordoWarenkorb::getArtikelPositionenMitTexten() const
{
    // The texts of each line, in basket order, gathered in one pass.
    QHash<int, QStringList> texte;
    for (const KordoVerkaufsPositionsWrapper &zeile : m_positionen) {
        if (zeile->getTyp() == KordoVerkaufsPosition::Text)
            texte[zeile->getBezugsId()].append(zeile->getText().simplified());
    }
    QList<KordoVerkaufsPositionsWrapper> artikel;
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        if (!position->isArtikel())
            continue;
        // This writes to the shared lines themselves, although the method is const for the basket.
        // A line without remarks gets an empty list, which clears what an earlier call collected.
        // The call does not count as a change of the line.
        position->setTexte(texte.value(position->getId()));
        artikel.append(position);
    }
    return artikel;
}

bool KordoWarenkorb::hasNegativeMenge() const
{
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        if (position->getMenge().isNegative())
            return true;
    }
    return false;
}

bool KordoWarenkorb::hasLieferanten() const
{
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        if (position->hasLieferant())
            return true;
    }
    return false;
}

bool KordoWarenkorb::hasManuelleArtikel() const
{
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        if (position->isManuellerArtikel())
            return true;
    }
    return false;
}

QStringList KordoWarenkorb::getLagermeldungen() const
{
    QStringList meldungen;
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        if (!position->isArtikel())
            continue;
        const QString meldung = position->getArtikel()->getLagermeldung();
        // Several articles may carry the same message; it is listed once, where it first occurs.
        if (!meldung.isEmpty() && !meldungen.contains(meldung))
            meldungen.append(meldung);
    }
    return meldungen;
}

// Split per supplier -----------------------------------------------------------------

QList<int> KordoWarenkorb::getLieferantSchluessel(const QList<KordoVerkaufsPositionsWrapper> &positionen)
{
    // Gives one key per line, in the same order. Lines with supplier 7, a remark without one, an
    // article without one and another remark give 7, 7, 0, 0. The article resets the running key,
    // so it does not slip into the order of the supplier before it.
    QList<int> schluessel;
    int laufend = 0;
    for (const KordoVerkaufsPositionsWrapper &position : positionen) {
        const int lieferant = position->getLieferantId();
        if (lieferant != -1)
            laufend = lieferant;
        else if (!position->isText())
            laufend = 0;
        // A remark without supplier goes with the line before it.
        schluessel.append(laufend);
    }
    return schluessel;
}

// The parts come in the order in which their suppliers first appear, and lines keep their order
// within a part. The parts hold the same line objects as this basket, so a change made to a line
// through a part shows here too.
QList<KordoWarenkorb> KordoWarenkorb::splitNachLieferant() const
{
    QList<KordoWarenkorb> teile;
    QMap<int, int> teilIndex;
    const QList<int> schluessel = getLieferantSchluessel(m_positionen);
    for (int i = 0; i < m_positionen.size(); ++i) {
        const int lieferant = schluessel.at(i);
        if (!teilIndex.contains(lieferant)) {
            teilIndex.insert(lieferant, teile.size());
            KordoWarenkorb teil;
            teil.m_lieferantId = lieferant;
            // Each supplier's order gets the basket's discount, also one the
            // basket lowered below the configuration's.
            teil.m_rabatt = m_rabatt;
            teile.append(teil);
        }
        teile[teilIndex.value(lieferant)].m_positionen.append(m_positionen.at(i));
    }
    return teile;
}

// Storing ------------------------------------------------------------------------------

bool KordoWarenkorb::isGemerktAktuell() const
{
    // The kept lists are Qt copies that share their data with the basket's own until one side is
    // written to. Still sharing therefore proves that no line was added, removed or moved, without
    // comparing the lines. Changes inside a line do not show this way, so the stamps are needed as
    // well.
    if (!m_gemerkt.gemacht || !m_positionen.isSharedWith(m_gemerkt.positionen)
        || !m_ungeladen.isSharedWith(m_gemerkt.ungeladen) || !m_ungeladeneZeilen.isSharedWith(m_gemerkt.ungeladeneZeilen))
        return false;
    const quint64 letzter = KordoVerkaufsPosition::getLetzterStand();
    if (m_gemerkt.stand == letzter)
        return true;
    // Some line of some basket changed since: one walk over the stands
    // tells whether it was one of these.
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        if (position->getStand() > m_gemerkt.stand)
            return false;
    }
    // None of these lines changed, so the kept stamp moves forward and the next call answers
    // without a walk until some line changes again.
    m_gemerkt.stand = letzter;
    return true;
}

bool KordoWarenkorb::haengeEintragAn(const KordoVerkaufsPosition &position,
                                     QList<KordoSettings::Warenkorbeintrag> &eintraege) const
{
    // Asked before isArtikel, which is true for hand-entered articles too. Their temporary id
    // means nothing in a later run, so number, description and maker are stored with them.
    if (position.isManuellerArtikel()) {
        const PelmoraArtikelWrapper &artikel = position.getArtikel();
        eintraege.append(KordoSettings::Warenkorbeintrag(
            KordoSettings::handArtikelEintrag(artikel->getId(), artikel->getArtikelnummer(),
                                              artikel->getBeschreibung(), artikel->getHersteller()),
            position.getMenge()));
    } else if (position.isArtikel()) {
        const PelmoraArtikelWrapper &artikel = position.getArtikel();
        KordoSettings::Warenkorbeintrag eintrag(artikel->getId(), position.getMenge());
        eintrag.artikelnummer = artikel->getArtikelnummer();
        eintrag.hersteller = artikel->getHersteller();
        eintrag.lieferantId = position.getLieferantId();
        eintraege.append(eintrag);
    } else if (position.getTyp() == KordoVerkaufsPosition::Text) {
        // A line standing in for an article that did not come back is
        // stored as that article again, unless the user rewrote it.
        const auto ungeladen = m_ungeladeneZeilen.constFind(position.getId());
        if (ungeladen != m_ungeladeneZeilen.constEnd() && position.getText() == getUngeladenText(*ungeladen))
            eintraege.append(*ungeladen);
        else
            eintraege.append(KordoSettings::Warenkorbeintrag(position.getText(), Menge(Menge::Stueck)));
    } else {
        // Sales texts get no entry; the false lets getEintraege note -1 for such a line.
        return false;
    }
    return true;
}

QList<KordoSettings::Warenkorbeintrag> KordoWarenkorb::getEintraege() const
{
    if (isGemerktAktuell())
        return m_gemerkt.eintraege;
    // Read before the entries are built, so that a change counted later is newer than the kept
    // stamp.
    const quint64 stand = KordoVerkaufsPosition::getLetzterStand();
    // A line's entry depends on the line alone (and on the entries a load
    // did not restore): a line that did not change since gives the entry it
    // gave, wherever it stands now. A change touches a few lines and leaves
    // the others in their order, so each is looked for a few places on from
    // where the line before it was found.
    const bool wiederverwenden = m_gemerkt.gemacht && m_ungeladen.isSharedWith(m_gemerkt.ungeladen)
                                 && m_ungeladeneZeilen.isSharedWith(m_gemerkt.ungeladeneZeilen);
    // After one inserted line the next old line is still found at once, and after 15 removed ones
    // it is the last place searched. When 16 or more go in one stretch, the lines behind it are
    // not found and their entries are built anew, which costs time but gives the same result.
    constexpr int Vorausschau = 16;
    const QList<KordoVerkaufsPositionsWrapper> &vorher = m_gemerkt.positionen;
    int weiter = 0;
    // What a failed load could not restore goes back first, where it was.
    QList<KordoSettings::Warenkorbeintrag> eintraege = m_ungeladen;
    eintraege.reserve(m_ungeladen.size() + m_positionen.size());
    // For each line the place of its entry, or -1. The entries that were not restored count too:
    // with two of them in front, the first line's entry stands at 2.
    QVector<int> eintragVon;
    eintragVon.reserve(m_positionen.size());
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        int alt = -1;
        if (wiederverwenden) {
            const int bis = std::min(weiter + Vorausschau, vorher.size());
            for (int k = weiter; k < bis; ++k) {
                // Comparing addresses is enough, because the kept list holds handles to its lines:
                // none of them can be deleted and its address given to a new line meanwhile.
                if (vorher.at(k).data() == position.data()) {
                    alt = k;
                    weiter = k + 1;
                    break;
                }
            }
        }
        if (alt >= 0 && position->getStand() <= m_gemerkt.stand) {
            const int eintrag = m_gemerkt.eintragVon.at(alt);
            if (eintrag >= 0) {
                eintragVon.append(eintraege.size());
                eintraege.append(m_gemerkt.eintraege.at(eintrag));
            } else {
                eintragVon.append(-1);
            }
            continue;
        }
        // The entry is appended before the size is read, so size minus one is its place.
        eintragVon.append(haengeEintragAn(*position, eintraege) ? eintraege.size() - 1 : -1);
    }
    // Assigned only after the loop, as vorher refers to this very list. The copies share their
    // data with the basket's lists, which is what isGemerktAktuell tests.
    m_gemerkt.positionen = m_positionen;
    m_gemerkt.ungeladen = m_ungeladen;
    m_gemerkt.ungeladeneZeilen = m_ungeladeneZeilen;
    m_gemerkt.stand = stand;
    m_gemerkt.eintraege = eintraege;
    m_gemerkt.eintragVon = eintragVon;
    m_gemerkt.gemacht = true;
    return eintraege;
}

bool KordoWarenkorb::save(const QString &name)
{
    m_fehler.clear();
    if (name.isEmpty()) {
        m_fehler = QCoreApplication::translate("KordoWarenkorb", "Der Warenkorb hat keinen Namen.");
        return false;
    }
    const QList<KordoSettings::Warenkorbeintrag> eintraege = getEintraege();
    // An empty basket under a user's name counts as saved without writing anything. Under the
    // autosave name the empty list is handed to the settings all the same.
    if (eintraege.isEmpty() && name != getAutosaveName())
        return true;
    QString grund;
    if (!KordoSettings::instance()->setWarenkorb(name, eintraege, &grund)) {
        m_fehler = QCoreApplication::translate("KordoWarenkorb", "Der Warenkorb \"%1\" konnte nicht gespeichert werden: %2")
                       .arg(name, grund);
        return false;
    }
    return true;
}

QString KordoWarenkorb::getArtikelText(const KordoSettings::Warenkorbeintrag &eintrag)
{
    const QString nummer = eintrag.artikelnummer.simplified();
    const QString hersteller = eintrag.hersteller.simplified();
    // Falls back on the id when no number was stored, so an entry with id 4711 reads "#4711".
    if (nummer.isEmpty())
        return QStringLiteral("#") + QString::number(eintrag.first.toInt());
    if (hersteller.isEmpty())
        return nummer;
    return QCoreApplication::translate("KordoWarenkorb", "%1 von %2").arg(nummer, hersteller);
}

// The text also serves as a mark: haengeEintragAn builds it again and compares it with the line's
// text to see whether the user rewrote it. It must therefore depend on nothing but the entry.
QString KordoWarenkorb::getUngeladenText(const KordoSettings::Warenkorbeintrag &eintrag)
{
    return QCoreApplication::translate("KordoWarenkorb", "Nicht geladen: Artikel %1, Menge %2")
        .arg(getArtikelText(eintrag), eintrag.second.toString(QStringLiteral(",")));
}

QStringList KordoWarenkorb::getUngeladeneArtikel() const
{
    QStringList texte;
    for (const KordoSettings::Warenkorbeintrag &eintrag : m_ungeladen) {
        // Remarks and hand-entered articles among the kept entries were never asked of the server,
        // so they are not named here.
        if (eintrag.first.type() == QVariant::Int)
            texte << getArtikelText(eintrag);
    }
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        const auto ungeladen = m_ungeladeneZeilen.constFind(position->getId());
        if (ungeladen != m_ungeladeneZeilen.constEnd())
            texte << getArtikelText(*ungeladen);
    }
    return texte;
}

QList<KordoSettings::Warenkorbeintrag> KordoWarenkorb::getUngeladeneEintraege() const
{
    QList<KordoSettings::Warenkorbeintrag> eintraege = m_ungeladen;
    // Written with every crash copy: a basket whose lines all came back
    // needs no walk through its positions.
    if (m_ungeladeneZeilen.isEmpty())
        return eintraege;
    // Goes through the lines and not through the hash, which has no fixed order. This gives basket
    // order and leaves out entries whose line the user has removed.
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        const auto ungeladen = m_ungeladeneZeilen.constFind(position->getId());
        if (ungeladen != m_ungeladeneZeilen.constEnd())
            eintraege << *ungeladen;
    }
    return eintraege;
}

// An empty name leaves the basket as it is; otherwise the old content is dropped before anything
// is read. A failed request ends in false with no lines and the entries kept aside. A single
// article that cannot be restored does not fail the load.
bool KordoWarenkorb::load(const QString &name, QObject *melder, const Fortschritt &fortschritt)
{
    if (name.isEmpty()) {
        m_fehler = QCoreApplication::translate("KordoWarenkorb", "Der Warenkorb hat keinen Namen.");
        return false;
    }
    clear();
    const QList<KordoSettings::Warenkorbeintrag> eintraege = KordoSettings::instance()->getWarenkorb(name);

    // One query per article entry, numbered from 1 in entry order.
    QList<PelmoraClientRequest::ArtikelPosition> anfragen;
    QMap<int, int> anfrageZuEintrag;
    // The lines read once the answer to a query is there: those up to its
    // entry, and the lines of text after it up to the next article.
    QVector<int> gelesenMit;
    for (int i = 0; i < eintraege.size(); ++i) {
        if (eintraege.at(i).first.type() != QVariant::Int)
            continue;
        PelmoraClientRequest::ArtikelPosition anfrage;
        anfrage.index = anfragen.size() + 1;
        anfrage.artikelId = eintraege.at(i).first.toInt();
        anfrage.menge = eintraege.at(i).second;
        anfragen.append(anfrage);
        anfrageZuEintrag.insert(i, anfrage.index);
        // With articles at 0 and 2 and texts at 1 and 3, the list becomes 2 and 4: the first
        // answer completes two entries, the second all four. Texts ahead of the first article
        // count with its answer.
        if (!gelesenMit.isEmpty())
            gelesenMit.last() = i;
        gelesenMit.append(eintraege.size());
    }
    const auto melde = [&](int gelesen) {
        if (fortschritt)
            fortschritt(gelesen, eintraege.size());
    };
    // Without articles there is nothing to wait for, so the progress is full at once.
    melde(anfragen.isEmpty() ? eintraege.size() : 0);

    PelmoraArtikelListe antwort;
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    verbindeMelder(request, melder);
    // A thousand articles at a time: the answer for a whole basket of
    // 20,000 lines, read at once, held some 700 MB of the client's memory.
    for (int ab = 0; ab < anfragen.size(); ab += LadeStapel) {
        // The query numbers run on across all batches, so the answers can be gathered in one list
        // without clashing.
        const PelmoraArtikelListe teil = request.getArtikelListe(anfragen.mid(ab, LadeStapel), false);
        for (const int index : teil.getIndizes()) {
            for (const PelmoraArtikelWrapper &artikel : teil.getArtikel(index))
                antwort.addArtikel(index, artikel);
        }
        // A server message counts as a failure just like an error. No line has been built at this
        // point, so a late failure leaves no half-filled basket.
        if (request.hasFehler() || request.hasServerMeldung()) {
            // Without its articles the basket cannot be shown; its entries
            // are kept so that the next save does not lose them.
            m_ungeladen = eintraege;
            KordoWarenkorbAenderung::melde();
            const QString grund = request.hasServerMeldung() ? request.getServerMeldung() : request.getFehler();
            m_fehler = QCoreApplication::translate("KordoWarenkorb",
                                                   "Die Artikel des Warenkorbs \"%1\" konnten nicht geladen werden: %2")
                           .arg(name, grund);
            return false;
        }
        // The last batch is usually not full: with 2500 queries and ab at 2000, the entry read is
        // number 2499, the last one.
        melde(gelesenMit.at(qMin(ab + LadeStapel, anfragen.size()) - 1));
    }

    for (int i = 0; i < eintraege.size(); ++i) {
        const KordoSettings::Warenkorbeintrag &eintrag = eintraege.at(i);
        if (eintrag.first.type() == QVariant::String) {
            m_positionen.append(neueTextZeile(eintrag.first.toString(), false, 0));
            continue;
        }
        if (eintrag.first.type() == QVariant::Map) {
            m_positionen.append(KordoVerkaufsPositionsWrapper(
                new KordoVerkaufsPosition(handArtikel(eintrag.first.toMap()), eintrag.second)));
            continue;
        }
        // Queries are numbered from 1, so the 0 that the map gives for an entry without a query
        // matches none of them.
        const QList<PelmoraArtikelWrapper> artikel = antwort.getArtikel(anfrageZuEintrag.value(i));
        // Only the stored article itself becomes its line again. An article
        // the server no longer knows, cannot name uniquely or answers with
        // another article comes back as a text line that names it, and the
        // line is stored as that article again.
        if (artikel.size() != 1 || artikel.first().isNull() || !artikel.first()->hasId()
            || artikel.first()->getId() != eintrag.first.toInt()) {
            const KordoVerkaufsPositionsWrapper zeile = neueTextZeile(getUngeladenText(eintrag), false, 0);
            // Kept by the id of the new text line, through which haengeEintragAn finds the entry
            // again when the basket is stored.
            m_ungeladeneZeilen.insert(zeile->getId(), eintrag);
            m_positionen.append(zeile);
            continue;
        }
        const KordoVerkaufsPositionsWrapper zeile(new KordoVerkaufsPosition(artikel.first(), eintrag.second));
        setGespeichertenLieferanten(zeile, eintrag.lieferantId);
        m_positionen.append(zeile);
    }
    KordoWarenkorbAenderung::melde();
    return true;
}

void KordoWarenkorb::setGespeichertenLieferanten(const KordoVerkaufsPositionsWrapper &zeile, int lieferantId)
{
    // No supplier was chosen for this line, so the stored value goes back without a test or a
    // message.
    if (lieferantId < 1) {
        zeile->setLieferantId(lieferantId);
        return;
    }
    // The supplier must still be offered for the article and be one the
    // configuration delivers from; else the line goes to the own branch at
    // its price, and the user is told.
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    const LagerInfoWrapper lager = zeile->getArtikel()->getLagerInfo();
    const bool angeboten = !lager.isNull() && lager->getMultiplexerLieferantIds(0, {}).contains(lieferantId);
    if (angeboten && config.getZustellGebuehrLieferantIDs().contains(lieferantId)) {
        zeile->setLieferantId(lieferantId);
        return;
    }
    // The name comes from the configuration, else from the article's offers, and if neither knows
    // the supplier, its number stands in. The line's supplier is left at its initial -1, so
    // getBasisPreis uses the article's own price tiers.
    QString name = config.getZustellGebuehrLieferantName(lieferantId);
    if (name.isEmpty() && !lager.isNull())
        name = lager->getMultiplexerLieferantName(lieferantId);
    if (name.isEmpty())
        name = QCoreApplication::translate("KordoWarenkorb", "Lieferant %1").arg(lieferantId);
    const PelmoraArtikelWrapper artikel = zeile->getArtikel();
    m_ohneLieferant << QCoreApplication::translate("KordoWarenkorb", "%1 (bisher bei %2)")
                           .arg((artikel->getArtikelnummer() + QLatin1Char(' ') + artikel->getBeschreibung()).trimmed(),
                                name);
}

// Passes the request's progress on to any object that has the matching signal. An object without
// it is left out, so that Qt is not asked for a connection it cannot make. The connection ends
// when the request is destroyed at the end of load.
void KordoWarenkorb::verbindeMelder(PelmoraClientRequest &request, QObject *melder)
{
    if (!melder)
        return;
    // indexOfSignal looks for the normalized form of a signature, and building it once is enough
    // for all calls.
    static const QByteArray signatur =
        QMetaObject::normalizedSignature("stateChanged(PelmoraClientConnector::State,QString)");
    if (melder->metaObject()->indexOfSignal(signatur.constData()) < 0)
        return;
    // Connected by name, because the class of melder is not known here, only that it has the
    // signal.
    QObject::connect(&request, SIGNAL(stateChanged(PelmoraClientConnector::State,QString)), melder,
                     SIGNAL(stateChanged(PelmoraClientConnector::State,QString)));
}
