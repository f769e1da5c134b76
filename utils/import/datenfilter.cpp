/*
 * Runs the user-defined filter chains of an import over one record at a time and answers questions
 * about those chains. A record enters through filterDatensatz, which asks getWert for each column;
 * getWert serves finished columns from a cache and has berechneGefiltertenWert run the chain of
 * the others, so a filter that reads another column pulls that column's result forward. The same
 * chains feed the reference collection, on which the search for rings works, and the JSON form.
 * Each object owns the containers in its chains, so copying clones them. The previous record stays
 * available until resetVorherigerDatensatz, which belongs before a new pass over the data.
 */
#include "utils/import/datenfilter.h"

#include "utils/import/filter.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/formel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// Gives every attribute list in the process its own number, starting at 1, so an equal number
// means the same object with an unchanged list. The counter is atomic because filters may be built
// in several threads.
quint64 neuerAttributStand()
{
    static QAtomicInteger<quint64> zaehler;
    return ++zaehler;
}

// Whether the maps have the same keys in the same order.
bool gleicheSchluessel(const DatenFilter::WertMap &a, const DatenFilter::WertMap &b)
{
    // Equal sizes are a precondition of the loop below: it tests only the end of a, and j would
    // run past the end of b if b were shorter.
    if (a.size() != b.size())
        return false;
    for (auto i = a.keyBegin(), j = b.keyBegin(); i != a.keyEnd(); ++i, ++j) {
        if (*i != *j)
            return false;
    }
    return true;
}

} // namespace

// Builds the index from id to list position that findeAttribut uses. With a duplicate id the first
// entry wins: ids 7, 9, 7 give 7 → 0 and 9 → 1, and the third entry cannot be reached by its id.
DatenFilter::DatenFilter(const QList<ImportAttribut> &attribute)
    : m_attribute(attribute), m_attributStand(neuerAttributStand())
{
    for (int i = 0; i < m_attribute.size(); ++i) {
        if (!m_attributIndex.contains(m_attribute.at(i).id))
            m_attributIndex.insert(m_attribute.at(i).id, i);
    }
}

// Delegates first, so that the object is complete before kopiereVon hands this to the cloned
// containers.
DatenFilter::DatenFilter(const DatenFilter &other)
    : DatenFilter(other.m_attribute)
{
    kopiereVon(other);
}

DatenFilter::~DatenFilter()
{
    clearFilter();
    delete m_kopierterContainer;
}

DatenFilter &DatenFilter::operator=(const DatenFilter &other)
{
    // Assigning an object to itself has to be stopped here: kopiereVon starts by deleting the
    // chains it would then read from.
    if (this != &other)
        kopiereVon(other);
    return *this;
}

// The caller owns the returned object. Its containers are clones tied to the copy, so the two
// filters can be changed and deleted independently.
DatenFilter *DatenFilter::clone() const
{
    auto *kopie = new DatenFilter(m_attribute);
    *kopie = *this;
    return kopie;
}

// Brings over attributes, record state, master data settings and chains. A new attribute number is
// drawn even though the list is equal, because this object's list has just changed. m_inArbeit and
// m_freieWerte are left out: the one describes a running calculation, the other is only a buffer
// for reuse.
void DatenFilter::kopiereVon(const DatenFilter &other)
{
    clearFilter();
    m_attribute = other.m_attribute;
    m_attributIndex = other.m_attributIndex;
    m_attributStand = neuerAttributStand();
    m_rohWerte = other.m_rohWerte;
    m_gefilterteWerte = other.m_gefilterteWerte;
    m_gefiltertFertig = other.m_gefiltertFertig;
    m_vorherigeRohWerte = other.m_vorherigeRohWerte;
    m_vorherigeGefilterteWerte = other.m_vorherigeGefilterteWerte;
    m_datensatzZaehler = other.m_datensatzZaehler;
    m_stammDatenQuelle = other.m_stammDatenQuelle;
    m_key1 = other.m_key1;
    m_key2 = other.m_key2;
    m_key3 = other.m_key3;
    m_key4 = other.m_key4;
    m_stammDatenParameter = other.m_stammDatenParameter;
    m_key5 = other.m_key5;
    // The containers must be cloned, not shared: both objects delete their own in clearFilter, and
    // a clone has to refer to this filter, not to the other one.
    for (auto it = other.m_ketten.cbegin(); it != other.m_ketten.cend(); ++it) {
        QList<FilterBedingungContainer *> &kette = m_ketten[it.key()];
        for (const FilterBedingungContainer *container : it.value())
            kette.append(container->clone(this));
    }
    setKopierterContainer(other.m_kopierterContainer);
}

// ---------------------------------------------------------------------------
// Records

bool DatenFilter::filterDatensatz(const WertMap &roh, WertMap &gefiltert)
{
    // The raw values must be in place and the list of finished columns empty before the loop,
    // since getWert reads both. A column left in m_gefiltertFertig would be answered with the
    // value of the last record.
    m_rohWerte = roh;
    gefiltert.clear();
    m_inArbeit.clear();
    m_gefiltertFertig.clear();

    // The map of the previous record stays the previous one; the map before
    // it is written over when it has this record's columns and nobody holds
    // it any more. Every column of the record gets its value below, so no
    // value of the old record is left in the result.
    WertMap frei;
    // Two maps take turns: record 3 writes into the map of record 1 while that of record 2 remains
    // the previous one. If record 2 was ignored, the map of record 1 is still held as the previous
    // record, isDetached() is false and a fresh map is filled instead.
    frei.swap(m_freieWerte);
    m_freieWerte.swap(m_gefilterteWerte);
    if (frei.isDetached() && gleicheSchluessel(frei, roh))
        m_gefilterteWerte.swap(frei);

    // getWert leaves each column's filtered value in m_gefilterteWerte (the
    // ring cut that does not can only happen below a running chain).
    for (auto it = roh.cbegin(); it != roh.cend(); ++it) {
        // The value itself is not needed here; the call is made for the entry it leaves in
        // m_gefilterteWerte. A column that an earlier chain has already read is finished and
        // returns at once.
        QString wert = it.value();
        if (getWert(it.key(), wert, true) == 1) {
            // An ignored record leaves no partial result behind. The result map stays empty, and
            // neither the previous record nor the counter moves on, so the next record still
            // compares with the last one that was kept.
            m_gefilterteWerte.clear();
            m_gefiltertFertig.clear();
            return true;
        }
    }

    // The previous values are replaced only after all chains have run, because filters may read
    // them through getVorherigenWert while the loop is working.
    gefiltert = m_gefilterteWerte;
    m_vorherigeRohWerte = roh;
    m_vorherigeGefilterteWerte = m_gefilterteWerte;
    ++m_datensatzZaehler;
    return false;
}

// Returns 1 if a chain decides to drop the record, and wert is then left as it was; otherwise
// returns 0 with the value in wert. An unfiltered read starts no chain. A column missing from the
// record yields an empty raw value.
int DatenFilter::getWert(int spalte, QString &wert, bool gefiltert)
{
    if (!gefiltert) {
        wert = m_rohWerte.value(spalte);
        return 0;
    }
    if (m_gefiltertFertig.contains(spalte)) {
        wert = m_gefilterteWerte.value(spalte);
        return 0;
    }
    if (m_inArbeit.contains(spalte)) {
        // The column's chain is running further up: its filters read each
        // other's results in a ring (the check refuses that, but a stored
        // filter may never have been checked). The ring is cut here.
        wert = m_rohWerte.value(spalte);
        // The raw value is not entered as finished. If A and B read each other and A is asked
        // first, B is calculated with the raw A, and A then finishes with the filtered B. Starting
        // at B can give different results.
        return 0;
    }
    return berechneGefiltertenWert(spalte, wert);
}

// Starts with the raw value and passes it through the containers in chain order, each seeing what
// the one before left. Filters may ask for other columns and so come back here for those;
// m_inArbeit then works as a stack of the running columns. The chains must not be changed
// meanwhile, as the iterator and the loop point into them.
int DatenFilter::berechneGefiltertenWert(int spalte, QString &wert)
{
    QString laufend = m_rohWerte.value(spalte);
    const auto kette = m_ketten.constFind(spalte);
    if (kette != m_ketten.cend()) {
        m_inArbeit.append(spalte);
        for (const FilterBedingungContainer *container : kette.value()) {
            // The test for the undefined type also guards the call below: such a container may
            // have no filter, and getFilter() is used there without a null check.
            if (!container->isAktiv() || container->getFilterTyp() == TypUndefiniert)
                continue;
            // The conditions are tested against the running value, not the raw one, so an earlier
            // filter in the chain can decide whether a later one applies.
            if (!container->isAnzuwenden(laufend))
                continue;
            if (container->getFilter()->apply(laufend) == 1) {
                // The column has to leave the stack on this exit too; otherwise a later getWert in
                // the same record would take it for running and return its raw value. Nothing is
                // entered as finished.
                m_inArbeit.removeLast();
                return 1;
            }
        }
        m_inArbeit.removeLast();
    }
    // In a reused map the column already exists with a value from an older record, so it is
    // overwritten in place. Presence in the map therefore proves nothing; only m_gefiltertFertig
    // tells that a value belongs to this record.
    const auto platz = m_gefilterteWerte.find(spalte);
    if (platz != m_gefilterteWerte.end())
        *platz = laufend;
    else
        m_gefilterteWerte.insert(spalte, laufend);
    m_gefiltertFertig.append(spalte);
    wert = laufend;
    return 0;
}

// Empty before the first kept record and for columns that record did not have.
QString DatenFilter::getVorherigenWert(int spalte, bool gefiltert) const
{
    return gefiltert ? m_vorherigeGefilterteWerte.value(spalte) : m_vorherigeRohWerte.value(spalte);
}

// Without this call the first record of a new pass would see the last one of the pass before as
// its predecessor, and the count would run on.
void DatenFilter::resetVorherigerDatensatz()
{
    m_vorherigeRohWerte.clear();
    m_vorherigeGefilterteWerte.clear();
    m_datensatzZaehler = 0;
}

// ---------------------------------------------------------------------------
// Attributes

const ImportAttribut *DatenFilter::findeAttribut(int id) const
{
    // The pointer leads into m_attribute and is valid only until that list is replaced, as an
    // assignment to this object does. getAttribut returns a copy that outlives this.
    const auto it = m_attributIndex.constFind(id);
    return it == m_attributIndex.cend() ? nullptr : &m_attribute.at(it.value());
}

ImportAttribut DatenFilter::getAttribut(int id) const
{
    const ImportAttribut *attribut = findeAttribut(id);
    return attribut ? *attribut : ImportAttribut();
}

QSet<int> DatenFilter::getAttributIds() const
{
    QSet<int> ids;
    for (const ImportAttribut &attribut : m_attribute)
        ids.insert(attribut.id);
    return ids;
}

QString DatenFilter::getAttributName(int id) const
{
    const ImportAttribut *attribut = findeAttribut(id);
    return attribut ? attribut->bezeichnung : QString();
}

QString DatenFilter::getAttributKey(int id) const
{
    const ImportAttribut *attribut = findeAttribut(id);
    return attribut ? attribut->key : QString();
}

int DatenFilter::getAttributId(const QString &key) const
{
    // An empty key means no match, so that attributes without a key are not found by it. The
    // comparison below is case-sensitive, and the first match counts.
    if (key.isEmpty())
        return -1;
    for (const ImportAttribut &attribut : m_attribute) {
        if (attribut.key == key)
            return attribut.id;
    }
    return -1;
}

QString DatenFilter::getPlatzhalter(int id, bool gefiltert) const
{
    const ImportAttribut *attribut = findeAttribut(id);
    if (!attribut)
        return QString();
    return gefiltert ? attribut->platzhalter : getRohwertZeichen() + attribut->platzhalter;
}

// Finds the columns whose placeholder occurs in the formula, either in the plain form (filtered
// value) or with the raw value marker in front, but not both in one call. Formula and placeholders
// are compared in upper case, so "menge" finds a placeholder "Menge". The result follows the order
// of the attributes, not that of the formula.
QList<int> DatenFilter::getReferenzierteSpalten(const QString &formel, bool gefiltert) const
{
    QList<int> spalten;
    if (formel.trimmed().isEmpty())
        return spalten;
    const QStringList liste = Formel::getBezeichner(formel.toUpper(), getRohwertZeichen());
    const QSet<QString> bezeichner(liste.cbegin(), liste.cend());
    for (const ImportAttribut &attribut : m_attribute) {
        // Without a placeholder the raw form would consist of the marker alone, which names no
        // column.
        if (attribut.platzhalter.isEmpty())
            continue;
        const QString name = gefiltert ? attribut.platzhalter : getRohwertZeichen() + attribut.platzhalter;
        if (bezeichner.contains(name.toUpper()))
            spalten.append(attribut.id);
    }
    return spalten;
}

// An empty formula is invalid here, whereas getReferenzierteSpalten treats it as one that reads no
// columns. The placeholders go in without the raw value marker, which is handed over separately.
bool DatenFilter::isFormelGueltig(const QString &formel) const
{
    if (formel.trimmed().isEmpty())
        return false;
    QSet<QString> namen;
    for (const ImportAttribut &attribut : m_attribute) {
        if (!attribut.platzhalter.isEmpty())
            namen.insert(attribut.platzhalter);
    }
    return Formel::checkFormel(formel, namen, getRohwertZeichen());
}

// ---------------------------------------------------------------------------
// Chains

DatenFilter::FilterBedingungContainer *DatenFilter::addContainer(int spalte, int filterTyp)
{
    auto *container = new FilterBedingungContainer(spalte, this);
    container->setFilterTyp(filterTyp);
    // A type for which no filter exists falls back to undefined. Running the chain and collecting
    // references both rely on this: they skip undefined containers and use the filter of the
    // others unchecked.
    if (!container->getFilter())
        container->setFilterTyp(TypUndefiniert);
    // From here on the chain owns the container; the returned pointer is for setting it up, not
    // for deleting.
    m_ketten[spalte].append(container);
    return container;
}

// Keeps one undefined container at the end of the chain as the line for a new filter. A second
// call changes nothing, because the last container is then already undefined.
void DatenFilter::ensureNeuerFilter(int spalte)
{
    const QList<FilterBedingungContainer *> kette = m_ketten.value(spalte);
    if (kette.isEmpty() || kette.last()->getFilterTyp() != TypUndefiniert)
        addContainer(spalte, TypUndefiniert);
}

// Takes ownership of the container, which must not be in a chain already, or it would be deleted
// twice. It goes in front of a trailing undefined one: in a chain of one delete filter and one
// undefined container it lands at index 1, and the undefined one moves to 2. Returns the index
// used.
int DatenFilter::insertContainer(int spalte, FilterBedingungContainer *container)
{
    container->setSpalte(spalte);
    QList<FilterBedingungContainer *> &kette = m_ketten[spalte];
    int position = kette.size();
    if (!kette.isEmpty() && kette.last()->getFilterTyp() == TypUndefiniert)
        --position;
    kette.insert(position, container);
    return position;
}

// The index counts every container of the chain, including undefined and inactive ones, so it does
// not fit the smaller counts getContainerAnzahl can return. Null for an unknown column or an index
// out of range.
DatenFilter::FilterBedingungContainer *DatenFilter::getContainer(int spalte, int index) const
{
    const auto kette = m_ketten.constFind(spalte);
    if (kette == m_ketten.cend() || index < 0 || index >= kette.value().size())
        return nullptr;
    return kette.value().at(index);
}

int DatenFilter::getContainerAnzahl(int spalte, bool mitUndefinierten, bool mitInaktiven) const
{
    const auto kette = m_ketten.constFind(spalte);
    if (kette == m_ketten.cend())
        return 0;
    if (mitUndefinierten && mitInaktiven)
        return kette.value().size();
    // Each flag lets in one kind that is otherwise left out. A chain of an active delete filter
    // and an inactive replace filter counts 1 with both flags false and 2 with mitInaktiven.
    int anzahl = 0;
    for (const FilterBedingungContainer *container : kette.value()) {
        if ((mitUndefinierten || container->getFilterTyp() != TypUndefiniert)
            && (mitInaktiven || container->isAktiv()))
            ++anzahl;
    }
    return anzahl;
}

void DatenFilter::removeContainer(int spalte, int index)
{
    const auto kette = m_ketten.find(spalte);
    if (kette == m_ketten.end() || index < 0 || index >= kette.value().size())
        return;
    // Pointers obtained from getContainer for this entry are dead afterwards, and the containers
    // behind it move down by one index. An emptied chain is removed from the map as well.
    delete kette.value().takeAt(index);
    if (kette.value().isEmpty())
        m_ketten.erase(kette);
}

// The order of a chain is the order of execution, so a swap can change the filtered value. Indexes
// out of range leave the chain as it is.
void DatenFilter::swapContainer(int spalte, int a, int b)
{
    const auto kette = m_ketten.find(spalte);
    if (kette == m_ketten.end())
        return;
    const int anzahl = kette.value().size();
    if (a < 0 || b < 0 || a >= anzahl || b >= anzahl)
        return;
    kette.value().swapItemsAt(a, b);
}

void DatenFilter::clearFilter()
{
    for (const QList<FilterBedingungContainer *> &kette : qAsConst(m_ketten))
        qDeleteAll(kette);
    // qDeleteAll leaves the dead pointers in the lists, so the map has to be emptied right after
    // it. The copied container is not part of a chain and survives.
    m_ketten.clear();
}

// Stores a clone and leaves the given container with its owner; null empties the store.
void DatenFilter::setKopierterContainer(const FilterBedingungContainer *container)
{
    // The clone comes first: the given container may be the one held so far.
    FilterBedingungContainer *kopie = container ? container->clone(this) : nullptr;
    delete m_kopierterContainer;
    m_kopierterContainer = kopie;
}

// ---------------------------------------------------------------------------
// Checks and dependencies

bool DatenFilter::check(int spalte, QString &meldung) const
{
    // Goes through all containers, also the inactive and undefined ones that the chain skips when
    // it runs. The first problem ends the check and fills meldung.
    for (const FilterBedingungContainer *container : m_ketten.value(spalte)) {
        if (container->getFilterTyp() == TypIgnorieren && !container->isBedingungenAktiv()) {
            meldung = QCoreApplication::translate(
                "Tz", "Für die sinnvolle Nutzung des Ignorieren-Filters muss mindestens eine Bedingung definiert werden.");
            return false;
        }
        for (int i = 0; i < container->getBedingungAnzahl(); ++i) {
            if (!container->getBedingung(i)->check(meldung))
                return false;
        }
        if (container->getFilter() && !container->getFilter()->check(meldung))
            return false;
    }

    // Follows the columns the chains read at run time, starting at this one but going on through
    // the others. A ring further along is therefore reported too: if A reads B while B and C read
    // each other, checking A names B → C → B.
    const QList<int> ring = findeRing({spalte}, [this](int s) { return getLaufzeitReferenzen(s); });
    if (!ring.isEmpty()) {
        QStringList namen;
        for (const int s : ring)
            namen.append(getAttributName(s));
        meldung = QCoreApplication::translate(
                      "Tz", "Die Filter lesen ihre gefilterten Werte gegenseitig im Kreis: %1. "
                            "Bitte einen der Bezüge entfernen oder den ungefilterten Wert lesen.")
                      .arg(namen.join(QStringLiteral(" → ")));
        return false;
    }
    return true;
}

bool DatenFilter::hatBedingungOhneFilter() const
{
    for (const QList<FilterBedingungContainer *> &kette : m_ketten) {
        for (const FilterBedingungContainer *container : kette) {
            // Such a container is skipped when the chain runs, so its conditions have no effect.
            if (container->getBedingungAnzahl() > 0 && container->getBedingungenAktiv()
                && container->getFilterTyp() == TypUndefiniert)
                return true;
        }
    }
    return false;
}

// Looks only for the ignore type. A false result does not prove that every record is kept, since a
// chain drops a record whenever the apply() of any filter returns 1.
bool DatenFilter::hatIgnorierenFilter() const
{
    for (const QList<FilterBedingungContainer *> &kette : m_ketten) {
        for (const FilterBedingungContainer *container : kette) {
            if (container->isAktiv() && container->getFilterTyp() == TypIgnorieren)
                return true;
        }
    }
    return false;
}

QSet<int> DatenFilter::getGefilterteReferenzen(int spalte, const Zuordnung &zuordnung) const
{
    return sammleReferenzen(spalte, zuordnung, Bezug::Gefiltert);
}

QSet<int> DatenFilter::getUngefilterteReferenzen(int spalte, const Zuordnung &zuordnung) const
{
    return sammleReferenzen(spalte, zuordnung, Bezug::Ungefiltert);
}

QSet<int> DatenFilter::getLaufzeitReferenzen(int spalte) const
{
    // The empty assignment is only a filler: the run time branch of sammleReferenzen does not use
    // it.
    return sammleReferenzen(spalte, Zuordnung(), Bezug::Laufzeit);
}

// Collects the columns that the filters and conditions of one chain read, with bezug choosing
// which kind of reading counts. Duplicates merge in the set.
QSet<int> DatenFilter::sammleReferenzen(int spalte, const Zuordnung &zuordnung, Bezug bezug) const
{
    QSet<int> spalten;
    for (const FilterBedingungContainer *container : m_ketten.value(spalte)) {
        // Has to match the skip rule in berechneGefiltertenWert, so that only containers that
        // really run contribute. It also ensures that the filter used below exists.
        if (!container->isAktiv() || container->getFilterTyp() == TypUndefiniert)
            continue;
        const Filter *filter = container->getFilter();
        const QList<int> vomFilter = bezug == Bezug::Gefiltert     ? filter->getGefilterteReferenzen(zuordnung)
                                     : bezug == Bezug::Ungefiltert ? filter->getUngefilterteReferenzen(zuordnung)
                                                                   : filter->getLaufzeitReferenzen();
        for (const int s : vomFilter)
            spalten.insert(s);
        if (!container->isBedingungenAktiv())
            continue;
        for (int i = 0; i < container->getBedingungAnzahl(); ++i) {
            const FilterBedingung *bedingung = container->getBedingung(i);
            const bool zeichenFolge = bedingung->getVergleichsArt() == FilterBedingung::VergleichZeichenFolgen;
            const bool formel = bedingung->getVergleichsArt() == FilterBedingung::VergleichFormel;
            QList<int> gelesen;
            switch (bezug) {
            case Bezug::Gefiltert:
                // As the dialog has always seen them: the formulas' filtered
                // columns, whatever the comparison kind.
                gelesen = bedingung->getFormelSpalten(1, true) + bedingung->getFormelSpalten(2, true);
                break;
            case Bezug::Ungefiltert:
                if (zeichenFolge)
                    gelesen.append(bedingung->getVergleichsSpalte());
                else if (formel)
                    gelesen = bedingung->getFormelSpalten(1, false) + bedingung->getFormelSpalten(2, false);
                break;
            case Bezug::Laufzeit:
                if (zeichenFolge && bedingung->isVergleichsSpalteGefiltert())
                    gelesen.append(bedingung->getVergleichsSpalte());
                else if (formel)
                    gelesen = bedingung->getFormelSpalten(1, true) + bedingung->getFormelSpalten(2, true);
                break;
            }
            for (const int s : qAsConst(gelesen)) {
                // A condition that looks at its own column depends on no other. Entered here, it
                // would appear to findeRing as a ring of a single column.
                if (s != bedingung->getSpalte())
                    spalten.insert(s);
            }
        }
    }
    return spalten;
}

// Returns the first ring found, with its starting column repeated at the end, or an empty list.
// nachfolger is asked once for each column reached.
QList<int> DatenFilter::findeRing(const QList<int> &anfaenge, const std::function<QSet<int>(int)> &nachfolger) const
{
    // Depth-first search with its own stack; the columns on the current path
    // are marked 1, finished ones 2 (shared by all starts, so every column is
    // walked once).
    struct Schritt
    {
        int spalte;
        QList<int> naechste;
        int index;
    };
    // The iteration order of a QSet is not fixed; sorting makes the same filters report the same
    // ring each time.
    const auto sortiert = [&nachfolger](int spalte) {
        const QSet<int> menge = nachfolger(spalte);
        QList<int> liste(menge.cbegin(), menge.cend());
        std::sort(liste.begin(), liste.end());
        return liste;
    };

    QHash<int, int> zustand;
    for (const int start : anfaenge) {
        if (zustand.value(start, 0) != 0)
            continue;
        QVector<Schritt> pfad;
        pfad.append({start, sortiert(start), 0});
        zustand.insert(start, 1);
        while (!pfad.isEmpty()) {
            // This reference must not be used after the append further down, which may move the
            // steps in memory. The index is advanced before that, so the search resumes at the
            // next successor when it comes back to this step.
            Schritt &schritt = pfad.last();
            if (schritt.index >= schritt.naechste.size()) {
                zustand.insert(schritt.spalte, 2);
                pfad.removeLast();
                continue;
            }
            const int naechste = schritt.naechste.at(schritt.index++);
            const int z = zustand.value(naechste, 0);
            // The successor lies on the current path, which closes a ring. The columns ahead of it
            // only lead there and are cut off: path A, B, C with successor B gives B, C, B.
            if (z == 1) {
                QList<int> ring;
                bool imRing = false;
                for (const Schritt &s : qAsConst(pfad)) {
                    imRing = imRing || s.spalte == naechste;
                    if (imRing)
                        ring.append(s.spalte);
                }
                ring.append(naechste);
                return ring;
            }
            // A finished column (2) needs no second visit, because everything reachable from it
            // has been searched without finding a ring.
            if (z == 0) {
                zustand.insert(naechste, 1);
                pfad.append({naechste, sortiert(naechste), 0});
            }
        }
    }
    return QList<int>();
}

// Starts from all attributes and uses the filtered references, not the run time ones check() uses.
// The two can differ: a text comparison with the filtered value of another column counts in
// check() but not here.
bool DatenFilter::hatRueckbezuege() const
{
    QList<int> ids;
    for (const ImportAttribut &attribut : m_attribute)
        ids.append(attribut.id);
    return !findeRing(ids, [this](int spalte) { return getGefilterteReferenzen(spalte, Zuordnung()); }).isEmpty();
}

QString DatenFilter::getFilterBeschreibung(int spalte) const
{
    const int anzahl = getContainerAnzahl(spalte, false, false);
    if (anzahl > 0)
        return QCoreApplication::translate("Tz", "%1 Filter").arg(anzahl);
    return QCoreApplication::translate("Tz", "Ohne Filter");
}

// ---------------------------------------------------------------------------
// Master data

void DatenFilter::setStammDatenQuelle(const TzSmartPointer<StammDatenQuelleBase> &quelle, int key1, int key2,
                                      int key3, int key4, int key5)
{
    m_stammDatenQuelle = quelle;
    m_key1 = key1;
    m_key2 = key2;
    m_key3 = key3;
    m_key4 = key4;
    m_key5 = key5;
}

TzSmartPointer<StammDatenQuelleBase> DatenFilter::getStammDatenQuelle()
{
    // Creates an empty-handed base source on first use and keeps it, so that getStammDaten has an
    // object to call even if none was set.
    if (m_stammDatenQuelle.isNull())
        m_stammDatenQuelle = TzSmartPointer<StammDatenQuelleBase>(new StammDatenQuelleBase());
    return m_stammDatenQuelle;
}

QList<int> DatenFilter::getStammDatenKeys() const
{
    // The positions matter: getStammDaten passes the first four texts ahead of the parameter and
    // the fifth after it.
    return {m_key1, m_key2, m_key3, m_key4, m_key5};
}

// Looks up the article by the filtered values of the five key columns; a negative key gives an
// empty text. For the filter's own column the passed value is used, because its chain is still
// running: getWert would cut the ring there and return the raw value, losing what earlier filters
// of the chain have done.
StammDatenArtikel DatenFilter::getStammDaten(const Filter *filter, const QString &wert)
{
    QStringList texte;
    for (const int key : getStammDatenKeys()) {
        QString text;
        if (key < 0)
            text.clear();
        else if (filter && key == filter->getSpalte())
            text = wert;
        else
            getWert(key, text, true);
        texte.append(text);
    }
    TzSmartPointer<StammDatenQuelleBase> quelle = getStammDatenQuelle();
    return quelle.data()->getArtikel(texte.at(0), texte.at(1), texte.at(2), texte.at(3), m_stammDatenParameter,
                                     texte.at(4));
}

// ---------------------------------------------------------------------------
// JSON

QJsonDocument DatenFilter::toJson() const
{
    QJsonArray spalten;
    // Writes an entry for every attribute, even one without filters. Undefined containers are
    // written as well; fromJson drops them again.
    for (const ImportAttribut &attribut : m_attribute) {
        QJsonArray container;
        for (const FilterBedingungContainer *c : m_ketten.value(attribut.id)) {
            QJsonObject objekt;
            c->toJson(objekt);
            container.append(objekt);
        }
        spalten.append(QJsonObject{{QStringLiteral("Spalte"), attribut.key},
                                   {QStringLiteral("FilterBedingungsContainerListe"), container}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("SpaltenListe"), spalten}});
}

// Replaces all chains. Entries for columns that cannot be matched are skipped without a message,
// and several entries for one column are joined into one chain in their order.
void DatenFilter::fromJson(const QJsonDocument &dokument)
{
    clearFilter();
    const QJsonArray spalten = dokument.object().value(QStringLiteral("SpaltenListe")).toArray();
    for (const QJsonValue &element : spalten) {
        const QJsonObject spalte = element.toObject();
        const QString name = spalte.value(QStringLiteral("Spalte")).toString();

        const ImportAttribut *attribut = nullptr;
        for (const ImportAttribut &a : qAsConst(m_attribute)) {
            if (a.key == name) {
                attribut = &a;
                break;
            }
        }
        // The key has priority; only a name that matches none is read as a decimal id. "12" thus
        // means the attribute with key "12" if there is one, otherwise the one with id 12.
        if (!attribut) {
            bool zahl = false;
            const int id = name.toInt(&zahl, 10);
            if (zahl)
                attribut = findeAttribut(id);
        }
        if (!attribut)
            continue;
        const int id = attribut->id;

        const QJsonArray containerListe = spalte.value(QStringLiteral("FilterBedingungsContainerListe")).toArray();
        for (const QJsonValue &eintrag : containerListe)
            addContainer(id, TypUndefiniert)->fromJson(eintrag.toObject());

        // Undefined containers are only the dialog's "Neuer Filter" lines.
        const auto kette = m_ketten.find(id);
        if (kette == m_ketten.end())
            continue;
        // Runs backwards because takeAt moves the later entries down; going forwards, the
        // container after a removed one would be passed over.
        for (int i = kette.value().size() - 1; i >= 0; --i) {
            if (kette.value().at(i)->getFilterTyp() == TypUndefiniert)
                delete kette.value().takeAt(i);
        }
        if (kette.value().isEmpty())
            m_ketten.erase(kette);
    }
}

// The pattern has to cover the whole text: "AB?" accepts "AB1" but neither "AB12" nor "XAB1".
QRegularExpression DatenFilter::getWildcardAusdruck(const QString &muster, bool grossKleinIgnorieren)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(muster)),
                              grossKleinIgnorieren ? QRegularExpression::CaseInsensitiveOption
                                                   : QRegularExpression::NoPatternOption);
}

// Adds no anchors of its own. A match inside the text would do, so the whole text is covered only
// if the expression is anchored, as those from getWildcardAusdruck are. An invalid expression
// matches nothing.
bool DatenFilter::passtGanz(const QRegularExpression &ausdruck, const QString &text)
{
    return ausdruck.isValid() && ausdruck.match(text).hasMatch();
}

// ---------------------------------------------------------------------------
// Captions

QString DatenFilter::getFilterTypName(int typ)
{
    // The undefined type has no caption and gives an empty text, like unknown numbers. The texts
    // stay literals inside the translate calls so that Qt's lupdate can collect them.
    switch (typ) {
    case TypLoeschen: return QCoreApplication::translate("Tz", "Löschen");
    case TypIgnorieren: return QCoreApplication::translate("Tz", "Ignorieren");
    case TypEinfuegen: return QCoreApplication::translate("Tz", "Einfügen");
    case TypBerechnen: return QCoreApplication::translate("Tz", "Berechnen");
    case TypErsetzen: return QCoreApplication::translate("Tz", "Ersetzen");
    case TypKopieren: return QCoreApplication::translate("Tz", "Kopieren");
    case TypFesterInhalt: return QCoreApplication::translate("Tz", "Fester Inhalt");
    case TypVorherigerDatensatz: return QCoreApplication::translate("Tz", "Vorheriger Datensatz");
    case TypVergleichsListe: return QCoreApplication::translate("Tz", "Vergleichsliste");
    case TypArtikelStammDaten: return QCoreApplication::translate("Tz", "Artikel-Stammdaten");
    default: return QString();
    }
}

QString DatenFilter::getLoeschArtText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "Zeichenbereich löschen");
    case 1: return QCoreApplication::translate("Tz", "Bestimmte Zeichen löschen");
    case 2: return QCoreApplication::translate("Tz", "Bis Suchmuster löschen");
    case 3: return QCoreApplication::translate("Tz", "Ab Suchmuster löschen");
    default: return QString();
    }
}

QString DatenFilter::getEinfuegenOrtText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "Am Anfang");
    case 1: return QCoreApplication::translate("Tz", "Am Ende");
    case 2: return QCoreApplication::translate("Tz", "Komplett ersetzen");
    case 3: return QCoreApplication::translate("Tz", "An bestimmter Position");
    default: return QString();
    }
}

QString DatenFilter::getErsetzenSuchArtText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "am Anfang");
    case 1: return QCoreApplication::translate("Tz", "in der Mitte");
    case 2: return QCoreApplication::translate("Tz", "am Ende");
    case 3: return QCoreApplication::translate("Tz", "exakt gleich");
    default: return QString();
    }
}

QString DatenFilter::getVergleichsListeSuchTypText(int code)
{
    // Codes 0 to 3 share the captions of the replace filter, so a change there shows up here too.
    // Code 4 exists only for the comparison list and must be handled first, as the shared function
    // returns an empty text for it.
    if (code == 4)
        return QCoreApplication::translate("Tz", "Wildcards (? und *)");
    return getErsetzenSuchArtText(code);
}

QString DatenFilter::getVergleichsListeAktionText(int code)
{
    // Code 2 replaces the whole content, code 3 only the part the search pattern matched.
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "Zielwert am Anfang einfügen");
    case 1: return QCoreApplication::translate("Tz", "Zielwert ans Ende setzen");
    case 2: return QCoreApplication::translate("Tz", "Alles ersetzen durch Zielwert");
    case 3: return QCoreApplication::translate("Tz", "Suchmuster ersetzen durch Zielwert");
    case 4: return QCoreApplication::translate("Tz", "Datensatz ignorieren");
    default: return QString();
    }
}

QString DatenFilter::getVergleichsListeTrefferText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "Wenn ein Suchmuster gefunden wurde");
    case 1: return QCoreApplication::translate("Tz", "Wenn es keinen Treffer gab");
    default: return QString();
    }
}

QString DatenFilter::getBerechnenPlatzierungText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "An den Anfang");
    case 1: return QCoreApplication::translate("Tz", "An das Ende");
    case 2: return QCoreApplication::translate("Tz", "Komplett ersetzen");
    default: return QString();
    }
}

QString DatenFilter::getKopierenPlatzierungText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "setze den Inhalt an den Anfang");
    case 1: return QCoreApplication::translate("Tz", "setze den Inhalt an das Ende");
    case 2: return QCoreApplication::translate("Tz", "ersetze alles");
    default: return QString();
    }
}

QString DatenFilter::getVorherigerDatensatzPlatzierungText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "setze ihn an den Anfang");
    case 1: return QCoreApplication::translate("Tz", "setze ihn an das Ende");
    case 2: return QCoreApplication::translate("Tz", "ersetze den bisherigen Inhalt");
    default: return QString();
    }
}

QString DatenFilter::getRundungText(int code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("Tz", "Mathematisch runden");
    case 1: return QCoreApplication::translate("Tz", "Abrunden");
    case 2: return QCoreApplication::translate("Tz", "Aufrunden");
    default: return QString();
    }
}
