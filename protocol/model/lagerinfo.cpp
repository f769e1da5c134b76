#include "protocol/model/lagerinfo.h"

#include "protocol/model/xmlcodecs.h"
#include "protocol/model/xmlstromelement.h"
#include "utils/tzdates.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <algorithm>

namespace {

using Tz::tzText;

LagerInfo::Status besserer(LagerInfo::Status a, LagerInfo::Status b)
{
    return a >= b ? a : b;
}

} // namespace

// ---------------------------------------------------------------- branch list

const LagerInfo::FilialEintrag *LagerInfo::findeFiliale(int filialId) const
{
    for (const FilialEintrag &eintrag : m_filialen) {
        if (eintrag.filialId == filialId)
            return &eintrag;
    }
    return nullptr;
}

template <class Aktion>
void LagerInfo::fuerJedeFiliale(bool mitNull, Aktion aktion) const
{
    // The default branch always leads, even without an entry of its own;
    // without a default branch the central store does, if it has an entry.
    int erste = m_standardFiliale;
    if (erste == 0 && m_zentrallager != 0 && findeFiliale(m_zentrallager) != nullptr)
        erste = m_zentrallager;
    if (erste != 0)
        aktion(erste, findeFiliale(erste));
    for (const FilialEintrag &eintrag : m_filialen) {
        if ((erste != 0 && eintrag.filialId == erste) || (!mitNull && eintrag.filialId == 0))
            continue;
        aktion(eintrag.filialId, &eintrag);
    }
}

LagerInfo::Status LagerInfo::besterStatusGesperrt(int ohneFilialId) const
{
    Status bester = Unbekannt;
    fuerJedeFiliale(true, [&bester, ohneFilialId](int id, const FilialEintrag *eintrag) {
        if (id != ohneFilialId)
            bester = besserer(bester, eintrag != nullptr ? eintrag->status : Unbekannt);
    });
    return bester;
}

LagerInfo::Status LagerInfo::besterExternStatusGesperrt() const
{
    Status bester = Unbekannt;
    for (const LagerEintrag &eintrag : m_externLager)
        bester = besserer(bester, eintrag.status);
    return bester;
}

// ---------------------------------------------------------------- changes

QString LagerInfo::bestandTextVon(const Menge &bestand)
{
    Menge wert = bestand;
    if (wert.isNegative())
        wert = Menge(0.0, bestand.getEinheit());
    return wert.toString(Menge::Symbol, -1);
}

LagerInfo::FilialEintrag LagerInfo::neuerFilialEintrag(int filialId, const QString &name, Status status,
                                                       const QString &bestandText)
{
    FilialEintrag eintrag;
    eintrag.filialId = filialId;
    eintrag.name = Tz::simplified(name);
    eintrag.status = status;
    eintrag.ersatzbestand = Menge(Menge::Stueck);
    eintrag.bestandText = Tz::simplified(bestandText.isEmpty() ? getStatusText(status) : bestandText);
    // The quantity is the one the text shows, read once here.
    eintrag.bestand = Menge(eintrag.bestandText);
    return eintrag;
}

void LagerInfo::speichereFiliale(const FilialEintrag &eintrag, FilialTyp typ)
{
    const int filialId = eintrag.filialId;
    QMutexLocker sperre(&m_mutex);
    if (typ == Standardfiliale)
        m_standardFiliale = filialId;
    else if (typ == Zentrallager)
        m_zentrallager = filialId;

    bool ersetzt = false;
    for (FilialEintrag &vorhanden : m_filialen) {
        if (vorhanden.filialId == filialId) {
            vorhanden = eintrag;
            ersetzt = true;
            break;
        }
    }
    if (!ersetzt)
        m_filialen.append(eintrag);

    // A branch the server names replaces the placeholder of an unnamed one.
    if (filialId != 0) {
        m_filialen.erase(std::remove_if(m_filialen.begin(), m_filialen.end(),
                                        [](const FilialEintrag &e) { return e.filialId == 0; }),
                         m_filialen.end());
    }
}

void LagerInfo::setFiliale(int filialId, const QString &name, Status status, const Menge &bestand, FilialTyp typ)
{
    setFiliale(filialId, name, status, bestandTextVon(bestand), typ);
}

void LagerInfo::setFiliale(int filialId, const QString &name, Status status, const QString &bestandText,
                           FilialTyp typ)
{
    if (typ == KeineFiliale)
        return;
    speichereFiliale(neuerFilialEintrag(filialId, name, status, bestandText), typ);
}

void LagerInfo::setzeLieferdauer(FilialEintrag &eintrag, int minuten)
{
    if (minuten <= 0)
        return;
    eintrag.lieferzeitTyp = Dauer;
    eintrag.lieferdauer = minuten;
    eintrag.lieferzeit = Datum();
}

void LagerInfo::setzeLieferzeit(FilialEintrag &eintrag, const Datum &lieferzeit)
{
    if (!lieferzeit.isValid() || !(lieferzeit > Datum::getJetzt()))
        return;
    eintrag.lieferzeitTyp = Zeitpunkt;
    eintrag.lieferdauer = 0;
    eintrag.lieferzeit = lieferzeit;
}

void LagerInfo::setLieferdauer(int filialId, int minuten)
{
    QMutexLocker sperre(&m_mutex);
    for (FilialEintrag &eintrag : m_filialen) {
        if (eintrag.filialId == filialId) {
            setzeLieferdauer(eintrag, minuten);
            return;
        }
    }
}

void LagerInfo::setLieferzeit(int filialId, const Datum &lieferzeit)
{
    QMutexLocker sperre(&m_mutex);
    for (FilialEintrag &eintrag : m_filialen) {
        if (eintrag.filialId == filialId) {
            setzeLieferzeit(eintrag, lieferzeit);
            return;
        }
    }
}

void LagerInfo::setErsatzbestand(int filialId, const QString &name, const Menge &ersatzbestand)
{
    QMutexLocker sperre(&m_mutex);
    for (FilialEintrag &eintrag : m_filialen) {
        if (eintrag.filialId == filialId) {
            eintrag.name = Tz::simplified(name);
            eintrag.ersatzbestand = ersatzbestand;
            return;
        }
    }
}

LagerInfo::LagerEintrag LagerInfo::neuerLagerEintrag(Status status, int minuten, const Datum &lieferzeit,
                                                     const QString &meldung, const QString &lagername)
{
    LagerEintrag eintrag;
    // A place of unknown stock is shown as one without stock.
    if (status == Unbekannt) {
        eintrag.status = Nein;
        eintrag.lieferdauer = 0;
        eintrag.meldung = getStatusText(Nein);
    } else {
        eintrag.status = status;
        eintrag.lieferdauer = minuten;
        eintrag.meldung = Tz::simplified(meldung);
    }
    eintrag.lagername = Tz::simplified(lagername);
    if (lieferzeit.isValid()) {
        eintrag.lieferzeitTyp = Zeitpunkt;
        eintrag.lieferzeit = lieferzeit;
    } else {
        eintrag.lieferzeitTyp = Dauer;
    }
    return eintrag;
}

void LagerInfo::addExternLager(Status status, int minuten, const QString &meldung, const QString &lagername)
{
    const LagerEintrag eintrag = neuerLagerEintrag(status, minuten, Datum(), meldung, lagername);
    QMutexLocker sperre(&m_mutex);
    m_externLager.append(eintrag);
}

void LagerInfo::addExternLager(Status status, const Datum &lieferzeit, const QString &meldung,
                               const QString &lagername)
{
    const LagerEintrag eintrag = neuerLagerEintrag(status, 0, lieferzeit, meldung, lagername);
    QMutexLocker sperre(&m_mutex);
    m_externLager.append(eintrag);
}

void LagerInfo::addMultiplexerEintrag(int lieferantId, const LagerEintrag &eintrag)
{
    QMutexLocker sperre(&m_mutex);
    // operator[] creates the block of a new supplier with a valid price 0.
    m_multiplexer[lieferantId].eintraege.append(eintrag);
}

void LagerInfo::addMultiplexerLager(int lieferantId, Status status, int minuten, const QString &meldung,
                                    const QString &lagername)
{
    addMultiplexerEintrag(lieferantId, neuerLagerEintrag(status, minuten, Datum(), meldung, lagername));
}

void LagerInfo::addMultiplexerLager(int lieferantId, Status status, const Datum &lieferzeit,
                                    const QString &meldung, const QString &lagername)
{
    addMultiplexerEintrag(lieferantId, neuerLagerEintrag(status, 0, lieferzeit, meldung, lagername));
}

void LagerInfo::setMultiplexerLieferant(int lieferantId, const QString &name, const QString &hinweis,
                                        const Preis &preis, const QList<Menge> &staffelMengen)
{
    QMap<QString, Menge> stufen;
    for (const Menge &menge : staffelMengen)
        stufen.insert(menge.toCentString(), menge);

    QMutexLocker sperre(&m_mutex);
    MultiplexerDaten &daten = m_multiplexer[lieferantId];
    daten.name = name;
    daten.hinweis = hinweis;
    daten.preis = preis;
    daten.staffelMengen = stufen;
}

void LagerInfo::setFilialReihenfolge(const QList<int> &filialIds)
{
    QMutexLocker sperre(&m_mutex);
    QList<int> aktuell;
    for (const FilialEintrag &eintrag : qAsConst(m_filialen))
        aktuell.append(eintrag.filialId);
    if (aktuell == filialIds)
        return;

    QVector<FilialEintrag> rest = m_filialen;
    m_filialen.clear();
    for (int id : filialIds) {
        const auto gleicheId = [id](const FilialEintrag &e) { return e.filialId == id; };
        const auto gefunden = std::find_if(rest.begin(), rest.end(), gleicheId);
        if (gefunden == rest.end())
            continue;
        m_filialen.append(*gefunden);
        rest.erase(std::remove_if(rest.begin(), rest.end(), gleicheId), rest.end());
    }
    m_filialen.append(rest);
}

void LagerInfo::updateStatus(const Menge &benoetigt)
{
    QMutexLocker sperre(&m_mutex);
    for (FilialEintrag &eintrag : m_filialen)
        eintrag.status = getStatusFuerMenge(benoetigt, eintrag.bestand);
}

void LagerInfo::retainMultiplexerLieferanten(const QSet<int> &lieferantIds)
{
    QMutexLocker sperre(&m_mutex);
    for (auto it = m_multiplexer.begin(); it != m_multiplexer.end();) {
        if (lieferantIds.contains(it.key()))
            ++it;
        else
            it = m_multiplexer.erase(it);
    }
}

// ---------------------------------------------------------------- branches

int LagerInfo::getStandardFiliale() const
{
    QMutexLocker sperre(&m_mutex);
    if (m_standardFiliale > 0)
        return m_standardFiliale;
    return m_zentrallager > 0 ? m_zentrallager : 0;
}

int LagerInfo::getZentrallager() const
{
    QMutexLocker sperre(&m_mutex);
    return m_zentrallager;
}

QList<int> LagerInfo::getFilialIds(bool mitNull) const
{
    QList<int> ids;
    QMutexLocker sperre(&m_mutex);
    ids.reserve(m_filialen.size() + 1);
    fuerJedeFiliale(mitNull, [&ids](int id, const FilialEintrag *) { ids.append(id); });
    return ids;
}

int LagerInfo::getFilialAnzahl(bool mitNull) const
{
    int anzahl = 0;
    QMutexLocker sperre(&m_mutex);
    fuerJedeFiliale(mitNull, [&anzahl](int, const FilialEintrag *) { ++anzahl; });
    return anzahl;
}

QString LagerInfo::getFilialName(int filialId, bool mitStandardName) const
{
    int standard = 0;
    int zentral = 0;
    {
        QMutexLocker sperre(&m_mutex);
        const FilialEintrag *eintrag = findeFiliale(filialId);
        const QString name = eintrag != nullptr ? eintrag->name : QString();
        if (!name.isEmpty() || !mitStandardName)
            return name;
        standard = m_standardFiliale > 0 ? m_standardFiliale : qMax(m_zentrallager, 0);
        if (m_standardFiliale >= 1 && m_zentrallager >= 1)
            zentral = m_zentrallager;
    }
    if (filialId == standard)
        return tzText("Standardfiliale");
    if (filialId == zentral)
        return tzText("Zentrallager");
    return tzText("Filiale") + QLatin1Char(' ') + QString::number(filialId);
}

LagerInfo::Status LagerInfo::getStatus(int filialId) const
{
    QMutexLocker sperre(&m_mutex);
    const FilialEintrag *eintrag = findeFiliale(filialId);
    return eintrag != nullptr ? eintrag->status : Unbekannt;
}

LagerInfo::Status LagerInfo::getBesterStatus(int ohneFilialId) const
{
    QMutexLocker sperre(&m_mutex);
    return besterStatusGesperrt(ohneFilialId);
}

Menge LagerInfo::getBestand(int filialId) const
{
    QMutexLocker sperre(&m_mutex);
    const FilialEintrag *eintrag = findeFiliale(filialId);
    return eintrag != nullptr ? eintrag->bestand : Menge(Menge::Stueck);
}

bool LagerInfo::isBestandGueltig(int filialId) const
{
    return getBestand(filialId).isValid();
}

QString LagerInfo::getBestandText(int filialId) const
{
    QMutexLocker sperre(&m_mutex);
    const FilialEintrag *eintrag = findeFiliale(filialId);
    return eintrag != nullptr ? eintrag->bestandText : QString();
}

QVarLengthArray<Menge, 8> LagerInfo::getAndereBestaende(int ohneFilialId) const
{
    QVarLengthArray<Menge, 8> bestaende;
    QMutexLocker sperre(&m_mutex);
    fuerJedeFiliale(true, [&bestaende, ohneFilialId](int id, const FilialEintrag *eintrag) {
        if (id != ohneFilialId)
            bestaende.append(eintrag != nullptr ? eintrag->bestand : Menge(Menge::Stueck));
    });
    return bestaende;
}

Menge LagerInfo::getBestandSumme(int ohneFilialId) const
{
    Menge summe(Menge::Stueck);
    for (const Menge &bestand : getAndereBestaende(ohneFilialId))
        summe = summe + bestand;
    return summe;
}

Menge LagerInfo::getErsatzbestand(int filialId, bool ohneBestand) const
{
    QMutexLocker sperre(&m_mutex);
    const FilialEintrag *eintrag = findeFiliale(filialId);
    Menge ergebnis = eintrag != nullptr ? eintrag->ersatzbestand : Menge(Menge::Stueck);
    if (ohneBestand) {
        ergebnis = ergebnis - (eintrag != nullptr ? eintrag->bestand : Menge(Menge::Stueck));
        if (ergebnis.isNegative())
            ergebnis = Menge(0.0, ergebnis.getEinheit());
    }
    return ergebnis;
}

int LagerInfo::lieferdauerVon(int lieferzeitTyp, int lieferdauer, const Datum &lieferzeit)
{
    if (lieferzeitTyp == Dauer)
        return lieferdauer;
    if (lieferzeitTyp == Zeitpunkt && lieferzeit.isValid())
        return Datum::getJetzt().getMinutenBis(lieferzeit);
    return 0;
}

Datum LagerInfo::lieferdatumVon(int lieferzeitTyp, int lieferdauer, const Datum &lieferzeit)
{
    if (lieferzeitTyp == Zeitpunkt)
        return lieferzeit;
    if (lieferzeitTyp == Dauer && lieferdauer > 0)
        return Datum::getJetztPlusMinuten(lieferdauer, Datum::Keine);
    return Datum();
}

int LagerInfo::getLieferdauer(int filialId) const
{
    QMutexLocker sperre(&m_mutex);
    const FilialEintrag *eintrag = findeFiliale(filialId);
    if (eintrag == nullptr)
        return 0;
    return lieferdauerVon(eintrag->lieferzeitTyp, eintrag->lieferdauer, eintrag->lieferzeit);
}

Datum LagerInfo::getFilialLieferdatum(int filialId) const
{
    QMutexLocker sperre(&m_mutex);
    const FilialEintrag *eintrag = findeFiliale(filialId);
    if (eintrag == nullptr)
        return Datum();
    return lieferdatumVon(eintrag->lieferzeitTyp, eintrag->lieferdauer, eintrag->lieferzeit);
}

Datum LagerInfo::getLieferdatum(int rundung, bool mitExtern) const
{
    Datum ergebnis;
    const auto frueher = [&ergebnis](const Datum &datum) {
        if (datum.isValid() && (!ergebnis.isValid() || datum < ergebnis))
            ergebnis = datum;
    };
    {
        QMutexLocker sperre(&m_mutex);
        const Status bester = besterStatusGesperrt(0);
        // A branch without an entry has no delivery date.
        fuerJedeFiliale(true, [bester, &frueher](int, const FilialEintrag *eintrag) {
            if (eintrag != nullptr && eintrag->status == bester)
                frueher(lieferdatumVon(eintrag->lieferzeitTyp, eintrag->lieferdauer, eintrag->lieferzeit));
        });
        if (!ergebnis.isValid() && mitExtern) {
            const Status externBester = besterExternStatusGesperrt();
            for (const LagerEintrag &platz : m_externLager) {
                if (platz.status == externBester)
                    frueher(lieferdatumVon(platz.lieferzeitTyp, platz.lieferdauer, platz.lieferzeit));
            }
        }
    }
    if (rundung != 0)
        ergebnis.runden(rundung);
    return ergebnis;
}

QString LagerInfo::getLieferdatumText(int rundung, bool mitExtern) const
{
    return getLieferdatumText(getLieferdatum(rundung, mitExtern));
}

// ---------------------------------------------------------------- external places

int LagerInfo::getExternAnzahl() const
{
    QMutexLocker sperre(&m_mutex);
    return m_externLager.size();
}

LagerInfo::Status LagerInfo::getExternStatus(bool alsJa) const
{
    if (alsJa)
        return Ja;
    QMutexLocker sperre(&m_mutex);
    return besterExternStatusGesperrt();
}

bool LagerInfo::getExternEintrag(int index, LagerEintrag &eintrag) const
{
    QMutexLocker sperre(&m_mutex);
    if (index < 0 || index >= m_externLager.size())
        return false;
    eintrag = m_externLager.at(index);
    return true;
}

QString LagerInfo::getExternLagerName(int index) const
{
    LagerEintrag eintrag;
    getExternEintrag(index, eintrag);
    return eintrag.lagername;
}

LagerInfo::Status LagerInfo::getExternLagerStatus(int index) const
{
    LagerEintrag eintrag;
    return getExternEintrag(index, eintrag) ? eintrag.status : Unbekannt;
}

QString LagerInfo::getExternLagerMeldung(int index) const
{
    LagerEintrag eintrag;
    getExternEintrag(index, eintrag);
    return eintrag.meldung;
}

int LagerInfo::getExternLieferdauer(int index) const
{
    LagerEintrag eintrag;
    if (!getExternEintrag(index, eintrag))
        return 0;
    return lieferdauerVon(eintrag.lieferzeitTyp, eintrag.lieferdauer, eintrag.lieferzeit);
}

Datum LagerInfo::getExternLieferdatum(int index) const
{
    LagerEintrag eintrag;
    if (!getExternEintrag(index, eintrag))
        return Datum();
    return lieferdatumVon(eintrag.lieferzeitTyp, eintrag.lieferdauer, eintrag.lieferzeit);
}

QStringList LagerInfo::getExternMeldungen(bool alsJa) const
{
    // Taken as available, every place of the best status reads "ja" (at
    // least one does): the same text each, so their order does not matter.
    if (alsJa) {
        int anzahl = 0;
        {
            QMutexLocker sperre(&m_mutex);
            for (const LagerEintrag &platz : m_externLager)
                anzahl += platz.status == Ja ? 1 : 0;
        }
        const QString ja = tzText("ja");
        QStringList texte;
        texte.reserve(qMax(anzahl, 1));
        for (int i = 0; i < qMax(anzahl, 1); ++i)
            texte.append(ja);
        return texte;
    }

    // The messages of the places of the best status, the soonest first; of
    // places without stock only the first.
    QVarLengthArray<QPair<int, QString>, 4> paare;
    {
        QMutexLocker sperre(&m_mutex);
        const Status bester = besterExternStatusGesperrt();
        if (bester <= Nein) {
            if (m_externLager.isEmpty())
                return QStringList();
            return QStringList(m_externLager.first().meldung);
        }
        for (const LagerEintrag &platz : m_externLager) {
            if (platz.status == bester)
                paare.append(qMakePair(0, platz.meldung));
        }
        // A single place is not sorted: its duration, which for a fixed date
        // asks the system for the local time, is not needed then.
        if (paare.size() >= 2) {
            int i = 0;
            for (const LagerEintrag &platz : m_externLager) {
                if (platz.status == bester)
                    paare[i++].first = lieferdauerVon(platz.lieferzeitTyp, platz.lieferdauer, platz.lieferzeit);
            }
        }
    }
    const auto andereDauer = [&paare](const QPair<int, QString> &paar) { return paar.first != paare.front().first; };
    if (std::any_of(paare.cbegin(), paare.cend(), andereDauer))
        std::stable_sort(paare.begin(), paare.end());

    QStringList texte;
    texte.reserve(paare.size());
    for (const auto &paar : paare)
        texte.append(paar.second);
    return texte;
}

QString LagerInfo::getExternMeldung(bool alsJa) const
{
    const QStringList meldungen = getExternMeldungen(alsJa);
    return meldungen.isEmpty() ? QString() : meldungen.first();
}

// ---------------------------------------------------------------- multiplexer

QList<LagerInfo::LagerEintrag> LagerInfo::getMultiplexerEintraege(int lieferantId) const
{
    QMutexLocker sperre(&m_mutex);
    auto it = m_multiplexer.constFind(lieferantId);
    return it == m_multiplexer.constEnd() ? QList<LagerEintrag>() : it->eintraege;
}

bool LagerInfo::getMultiplexerEintrag(int lieferantId, int index, LagerEintrag &eintrag) const
{
    QMutexLocker sperre(&m_mutex);
    auto it = m_multiplexer.constFind(lieferantId);
    if (it == m_multiplexer.constEnd() || index < 0 || index >= it->eintraege.size())
        return false;
    eintrag = it->eintraege.at(index);
    return true;
}

Preis LagerInfo::getVergleichsPreis(int lieferantId, const QMap<int, Prozent> &rabatte) const
{
    Preis preis = getMultiplexerPreis(lieferantId);
    auto it = rabatte.constFind(lieferantId);
    if (it != rabatte.constEnd())
        preis.subtractProzent(it.value());
    return preis;
}

QList<int> LagerInfo::getMultiplexerLieferantIds(int sortierung, const QMap<int, Prozent> &rabatte) const
{
    struct Kandidat
    {
        int id;
        QString name;
        Preis preis;
        Status status;
    };
    QList<Kandidat> kandidaten;
    {
        QMutexLocker sperre(&m_mutex);
        for (auto it = m_multiplexer.constBegin(); it != m_multiplexer.constEnd(); ++it)
            kandidaten.append({it.key(), it->name, it->preis, Unbekannt});
    }
    for (Kandidat &k : kandidaten) {
        k.preis = getVergleichsPreis(k.id, rabatte);
        k.status = besserer(getMultiplexerStatus(k.id), Nein);
    }

    switch (sortierung) {
    case 1:
        std::sort(kandidaten.begin(), kandidaten.end(), [](const Kandidat &a, const Kandidat &b) {
            if (a.name != b.name)
                return a.name < b.name;
            return a.id < b.id;
        });
        break;
    case 2:
        std::sort(kandidaten.begin(), kandidaten.end(), [](const Kandidat &a, const Kandidat &b) {
            if (a.preis != b.preis)
                return a.preis < b.preis;
            return a.id < b.id;
        });
        break;
    case 3:
        std::sort(kandidaten.begin(), kandidaten.end(), [](const Kandidat &a, const Kandidat &b) {
            if (a.status != b.status)
                return a.status > b.status;
            if (a.preis != b.preis)
                return a.preis < b.preis;
            return a.id < b.id;
        });
        break;
    default:
        break; // the map already gives ascending ids
    }

    QList<int> ids;
    for (const Kandidat &k : qAsConst(kandidaten))
        ids.append(k.id);
    return ids;
}

QString LagerInfo::getMultiplexerLieferantName(int lieferantId) const
{
    QMutexLocker sperre(&m_mutex);
    auto it = m_multiplexer.constFind(lieferantId);
    return it == m_multiplexer.constEnd() ? QString() : it->name;
}

QString LagerInfo::getMultiplexerLieferantHinweis(int lieferantId) const
{
    QMutexLocker sperre(&m_mutex);
    auto it = m_multiplexer.constFind(lieferantId);
    return it == m_multiplexer.constEnd() ? QString() : it->hinweis;
}

Preis LagerInfo::getMultiplexerPreis(int lieferantId) const
{
    QMutexLocker sperre(&m_mutex);
    auto it = m_multiplexer.constFind(lieferantId);
    return it == m_multiplexer.constEnd() ? Preis() : it->preis;
}

QList<Menge> LagerInfo::getMultiplexerStaffeln(int lieferantId) const
{
    QMutexLocker sperre(&m_mutex);
    auto it = m_multiplexer.constFind(lieferantId);
    return it == m_multiplexer.constEnd() ? QList<Menge>() : it->staffelMengen.values();
}

QList<Menge> LagerInfo::getMultiplexerStaffelMengen(int lieferantId) const
{
    QList<Menge> mengen = getMultiplexerStaffeln(lieferantId);
    std::sort(mengen.begin(), mengen.end(), [](const Menge &a, const Menge &b) { return a < b; });
    return mengen;
}

int LagerInfo::getMultiplexerAnzahl(int lieferantId) const
{
    QMutexLocker sperre(&m_mutex);
    auto it = m_multiplexer.constFind(lieferantId);
    return it == m_multiplexer.constEnd() ? 0 : it->eintraege.size();
}

LagerInfo::Status LagerInfo::getMultiplexerStatus(int lieferantId) const
{
    Status bester = Unbekannt;
    for (const LagerEintrag &eintrag : getMultiplexerEintraege(lieferantId))
        bester = besserer(bester, eintrag.status);
    return bester;
}

QString LagerInfo::getMultiplexerLagerName(int lieferantId, int index) const
{
    LagerEintrag eintrag;
    getMultiplexerEintrag(lieferantId, index, eintrag);
    return eintrag.lagername;
}

LagerInfo::Status LagerInfo::getMultiplexerLagerStatus(int lieferantId, int index) const
{
    LagerEintrag eintrag;
    return getMultiplexerEintrag(lieferantId, index, eintrag) ? eintrag.status : Unbekannt;
}

QString LagerInfo::getMultiplexerMeldung(int lieferantId, int index) const
{
    LagerEintrag eintrag;
    getMultiplexerEintrag(lieferantId, index, eintrag);
    return eintrag.meldung;
}

int LagerInfo::getMultiplexerLieferdauer(int lieferantId, int index) const
{
    LagerEintrag eintrag;
    if (!getMultiplexerEintrag(lieferantId, index, eintrag))
        return 0;
    return lieferdauerVon(eintrag.lieferzeitTyp, eintrag.lieferdauer, eintrag.lieferzeit);
}

Datum LagerInfo::getMultiplexerLieferdatum(int lieferantId, int index) const
{
    LagerEintrag eintrag;
    if (!getMultiplexerEintrag(lieferantId, index, eintrag))
        return Datum();
    return lieferdatumVon(eintrag.lieferzeitTyp, eintrag.lieferdauer, eintrag.lieferzeit);
}

Datum LagerInfo::getLieferantenLieferdatum(int lieferantId, int rundung) const
{
    const QList<LagerEintrag> eintraege = getMultiplexerEintraege(lieferantId);
    Status bester = Unbekannt;
    for (const LagerEintrag &eintrag : eintraege)
        bester = besserer(bester, eintrag.status);
    Datum ergebnis;
    for (const LagerEintrag &eintrag : eintraege) {
        if (eintrag.status != bester)
            continue;
        const Datum datum = lieferdatumVon(eintrag.lieferzeitTyp, eintrag.lieferdauer, eintrag.lieferzeit);
        if (datum.isValid() && (!ergebnis.isValid() || datum < ergebnis))
            ergebnis = datum;
    }
    if (rundung != 0)
        ergebnis.runden(rundung);
    return ergebnis;
}

bool LagerInfo::hasMultiplexerStatus(int lieferantId, Status status) const
{
    for (const LagerEintrag &eintrag : getMultiplexerEintraege(lieferantId)) {
        if (eintrag.status == status)
            return true;
    }
    return false;
}

QList<int> LagerInfo::getGelisteteLieferanten(const QList<int> &bevorzugt, bool mitAllen) const
{
    QList<int> alle;
    {
        QMutexLocker sperre(&m_mutex);
        alle = m_multiplexer.keys();
    }
    QList<int> kandidaten;
    for (int id : bevorzugt) {
        if (alle.contains(id) && !kandidaten.contains(id))
            kandidaten.append(id);
    }
    for (int id : qAsConst(alle)) {
        if (mitAllen && !kandidaten.contains(id))
            kandidaten.append(id);
    }
    return kandidaten;
}

int LagerInfo::getBesterMultiplexerLieferant(const QList<int> &bevorzugt, const QMap<int, Prozent> &rabatte) const
{
    return waehleLieferant(getGelisteteLieferanten(bevorzugt, true), rabatte);
}

int LagerInfo::getBevorzugterLieferant(const QList<int> &bevorzugt, const QMap<int, Prozent> &rabatte) const
{
    // Only suppliers the caller listed: a supplier nobody chose is never
    // picked on the user's behalf.
    return waehleLieferant(getGelisteteLieferanten(bevorzugt, false), rabatte);
}

int LagerInfo::waehleLieferant(const QList<int> &kandidaten, const QMap<int, Prozent> &rabatte) const
{
    if (kandidaten.isEmpty())
        return 0;
    for (Status gesucht : {Ja, Teilweise}) {
        int wahl = 0;
        Preis bester;
        for (int id : kandidaten) {
            if (!hasMultiplexerStatus(id, gesucht))
                continue;
            Preis preis = getMultiplexerPreis(id);
            auto it = rabatte.constFind(id);
            if (it != rabatte.constEnd() && !it->isNull())
                preis.subtractProzent(it.value());
            // A best price of 0 means none yet: the next candidate takes it.
            if (bester.isNull() || preis < bester) {
                wahl = id;
                bester = preis;
            }
        }
        if (wahl > 0)
            return wahl;
    }
    return kandidaten.first();
}

// ---------------------------------------------------------------- static

QString LagerInfo::getStatusKey(int status)
{
    switch (status) {
    case Nein:
        return QStringLiteral("nein");
    case Teilweise:
        return QStringLiteral("teilweise");
    case Ja:
        return QStringLiteral("ja");
    default:
        return QStringLiteral("unbekannt");
    }
}

QString LagerInfo::getStatusText(int status)
{
    switch (status) {
    case Nein:
        return tzText(QT_TRANSLATE_NOOP("Tz", "nein"));
    case Teilweise:
        return tzText(QT_TRANSLATE_NOOP("Tz", "teilweise"));
    case Ja:
        return tzText(QT_TRANSLATE_NOOP("Tz", "ja"));
    default:
        return tzText(QT_TRANSLATE_NOOP("Tz", "unbekannt"));
    }
}

int LagerInfo::getStatusIcon(int status)
{
    switch (status) {
    case Ja:
        return Tz::IconAmpelGruen;
    case Teilweise:
        return Tz::IconAmpelGelb;
    default:
        return Tz::IconAmpelRot;
    }
}

QPixmap LagerInfo::getStatusPixmap(int status, int hoehe)
{
    return Tz::getPixmap(getStatusIcon(status), hoehe);
}

LagerInfo::Status LagerInfo::getStatusFuerMenge(const Menge &benoetigt, const Menge &bestand)
{
    if (!bestand.isPositive())
        return Nein;
    return bestand >= benoetigt ? Ja : Teilweise;
}

QString LagerInfo::getLieferdatumText(const Datum &datum)
{
    if (!datum.isValid())
        return QString();
    if (datum.getTime().isMitternacht())
        return Tz::getAlterText(datum.getDate(), true);
    return Datum::getRelativText(datum, Datum::Viertelstunde, true);
}

LagerInfo::Status LagerInfo::lagerStatusFromKey(const QString &key)
{
    if (key == QLatin1String("ja"))
        return Ja;
    if (key == QLatin1String("teilweise"))
        return Teilweise;
    if (key == QLatin1String("nein"))
        return Nein;
    return Unbekannt;
}

QString LagerInfo::getMeldungTrenner()
{
    return QStringLiteral(" | ");
}

// ---------------------------------------------------------------- XML

QDomElement LagerInfo::lagerEintragToXml(QDomDocument &doc, XmlElement name, Status status, int minuten,
                                         const QString &lagername, const QString &meldung, int lieferantId,
                                         const QString &lieferantName, const QString &lieferantHinweis,
                                         const Preis &lieferantPreis)
{
    QDomElement element = createXmlElement(doc, name);
    setXmlAttribut(element, XmlAttribute::Status, getStatusKey(status));
    if (status >= Nein && status <= Ja && minuten >= 1) {
        setXmlAttribut(element, XmlAttribute::Lieferdauer, minuten);
        setXmlAttribut(element, XmlAttribute::Lieferzeit,
                       Datum::getJetztPlusMinuten(minuten, Datum::Viertelstunde).toIsoString());
    }
    setXmlAttributWennNichtLeer(element, XmlAttribute::Lagername, lagername);
    setXmlAttribut(element, XmlAttribute::Meldung, meldung);
    if (lieferantId > 0) {
        setXmlAttribut(element, XmlAttribute::Lieferantid, lieferantId);
        setXmlAttributWennNichtLeer(element, XmlAttribute::Lieferantname, lieferantName);
        setXmlAttributWennNichtLeer(element, XmlAttribute::Lieferanthinweis, lieferantHinweis);
        if (lieferantPreis.isPositive())
            setXmlAttribut(element, XmlAttribute::Lieferantpreis, preisToXmlFixed(lieferantPreis));
    }
    return element;
}

void LagerInfo::writeFilialen(QDomDocument &doc, QDomElement &artikel, ClientType client) const
{
    const int standard = getStandardFiliale();
    // The shop and programs of other makers show every branch by a name.
    const bool mitStandardName = client == ClientShop || client == ClientDrittanbieter;
    for (int id : getFilialIds(true)) {
        const Status status = getStatus(id);
        const Menge bestand = getBestand(id);
        QDomElement element = createXmlElement(doc, XmlElement::Lagerinfo);
        setXmlAttribut(element, XmlAttribute::Filialid, id);
        setXmlAttribut(element, XmlAttribute::Filialname, getFilialName(id, mitStandardName));
        setXmlAttribut(element, XmlAttribute::Bestand,
                       preisToXml(bestand.isNegative() ? Menge(0.0, bestand.getEinheit()) : bestand));
        setXmlAttribut(element, XmlAttribute::Status, getStatusKey(status));
        const int dauer = getLieferdauer(id);
        if ((status == Teilweise || status == Ja) && dauer > 0) {
            setXmlAttribut(element, XmlAttribute::Lieferdauer, dauer);
            setXmlAttribut(element, XmlAttribute::Lieferzeit,
                           Datum::getJetztPlusMinuten(dauer, Datum::Viertelstunde).toIsoString());
        }
        const Menge ersatzbestand = getErsatzbestand(id, false);
        setXmlAttribut(element, XmlAttribute::Ersatzbestand, preisToXml(ersatzbestand));
        setXmlFlag(element, XmlAttribute::Standard, id == standard);
        if (id == standard) {
            setXmlAttribut(artikel, XmlAttribute::Bestand, preisToXml(bestand));
            setXmlAttribut(artikel, XmlAttribute::Ersatzbestand, preisToXml(ersatzbestand));
        }
        artikel.appendChild(element);
    }
}

void LagerInfo::writeExternLager(QDomDocument &doc, QDomElement &artikel) const
{
    QList<LagerEintrag> plaetze;
    {
        QMutexLocker sperre(&m_mutex);
        plaetze = m_externLager;
    }
    for (const LagerEintrag &platz : qAsConst(plaetze)) {
        artikel.appendChild(lagerEintragToXml(doc, XmlElement::Externlagerinfo, platz.status,
                                              lieferdauerVon(platz.lieferzeitTyp, platz.lieferdauer, platz.lieferzeit),
                                              platz.lagername, platz.meldung));
    }
}

void LagerInfo::writeMultiplexer(QDomDocument &doc, QDomElement &artikel, const TzVersion &version) const
{
    // Peers before 45 know supplier places only as external places that name
    // their supplier.
    const bool alteForm = version < TzVersion(45, 0, 0, 0);
    QMap<int, MultiplexerDaten> lieferanten;
    {
        QMutexLocker sperre(&m_mutex);
        lieferanten = m_multiplexer;
    }
    for (auto it = lieferanten.constBegin(); it != lieferanten.constEnd(); ++it) {
        const MultiplexerDaten &daten = it.value();
        QDomElement element = createXmlElement(doc, XmlElement::Multiplexerlieferant);
        setXmlAttribut(element, XmlAttribute::Id, it.key());
        setXmlAttribut(element, XmlAttribute::Name, daten.name);
        setXmlAttribut(element, XmlAttribute::Hinweis, daten.hinweis);
        setXmlAttribut(element, XmlAttribute::Nettopreis, preisToXmlFixed(daten.preis));
        for (const Menge &menge : getMultiplexerStaffelMengen(it.key())) {
            QDomElement staffel = createXmlElement(doc, XmlElement::Multiplexerstaffel);
            setXmlAttribut(staffel, XmlAttribute::Menge, preisToXml(menge));
            element.appendChild(staffel);
        }
        for (const LagerEintrag &platz : daten.eintraege) {
            const int dauer = lieferdauerVon(platz.lieferzeitTyp, platz.lieferdauer, platz.lieferzeit);
            if (alteForm) {
                artikel.appendChild(lagerEintragToXml(doc, XmlElement::Externlagerinfo, platz.status, dauer,
                                                      platz.lagername, platz.meldung, it.key(), daten.name,
                                                      daten.hinweis, daten.preis));
            } else {
                element.appendChild(lagerEintragToXml(doc, XmlElement::Multiplexerlagerinfo, platz.status, dauer,
                                                      platz.lagername, platz.meldung));
            }
        }
        artikel.appendChild(element);
    }
}

template <class Element>
void LagerInfo::readFiliale(const Element &element, QString &zahlenFehler)
{
    // A branch without stock figures is taken to have one piece. A stock
    // may be below zero (ordered beyond it).
    static const QString eins = preisToXml(Menge::getEins());
    const QString bestandText = xmlAttributOder(element, XmlAttribute::Bestand, eins);
    const Menge bestand = mengeFromXml(bestandText, Menge::Stueck);
    pruefeXmlZahl(bestand, true, XmlAttribute::Bestand, bestandText, zahlenFehler);
    // The entry is made whole before it is stored: one lock for the branch.
    FilialEintrag eintrag = neuerFilialEintrag(xmlInt(element, XmlAttribute::Filialid),
                                               xmlAttributGeteilt(element, XmlAttribute::Filialname),
                                               lagerStatusFromKey(xmlAttribut(element, XmlAttribute::Status)),
                                               bestandTextVon(bestand));
    Datum lieferzeit;
    if (hasXmlAttribut(element, XmlAttribute::Lieferzeit))
        lieferzeit = Datum(xmlAttribut(element, XmlAttribute::Lieferzeit));
    if (lieferzeit.isValid())
        setzeLieferzeit(eintrag, lieferzeit);
    else
        setzeLieferdauer(eintrag, xmlInt(element, XmlAttribute::Lieferdauer));
    const QString ersatzText = xmlAttributOder(element, XmlAttribute::Ersatzbestand, eins);
    eintrag.ersatzbestand = mengeFromXml(ersatzText, Menge::Stueck);
    pruefeXmlZahl(eintrag.ersatzbestand, true, XmlAttribute::Ersatzbestand, ersatzText, zahlenFehler);
    speichereFiliale(eintrag, xmlBool(element, XmlAttribute::Standard) ? Standardfiliale : Filiale);
}

template <class Element>
void LagerInfo::readExternLager(const Element &element)
{
    // Supplier places in the form of old peers are not external places.
    if (hasXmlAttribut(element, XmlAttribute::Lieferantid))
        return;
    readLagerEintrag(element, 0);
}

template <class Element>
void LagerInfo::readMultiplexer(const Element &element, QString &zahlenFehler)
{
    const int id = xmlInt(element, XmlAttribute::Id);
    // The server sends the steps as "staffel"; the writer above, like this
    // client's peers, uses "multiplexerstaffel". Both are taken, so that a
    // supplier written here keeps its steps when it is read back.
    QList<Menge> stufen;
    for (XmlElement name : {XmlElement::Staffel, XmlElement::Multiplexerstaffel}) {
        for (const Element &staffel : xmlElementeUnter(element, name)) {
            const QString mengenText = xmlAttribut(staffel, XmlAttribute::Menge);
            const Menge menge = mengeFromXml(mengenText, Menge::Stueck);
            pruefeXmlZahl(menge, false, XmlAttribute::Menge, mengenText, zahlenFehler);
            if (!menge.isNull())
                stufen.append(menge);
        }
    }
    // The supplier's price is shown and chosen by: one of no sense is no 0,00.
    const QString preisText = xmlAttribut(element, XmlAttribute::Nettopreis);
    const Preis nettopreis = preisFromXml(preisText);
    pruefeXmlZahl(nettopreis, false, XmlAttribute::Nettopreis, preisText, zahlenFehler);
    setMultiplexerLieferant(id, xmlAttribut(element, XmlAttribute::Name), xmlAttribut(element, XmlAttribute::Hinweis),
                            nettopreis, stufen);

    for (const Element &platz : xmlElementeUnter(element, XmlElement::Multiplexerlagerinfo))
        readLagerEintrag(platz, id);
}

template <class Element>
void LagerInfo::readLagerEintrag(const Element &element, int lieferantId)
{
    const Status status = lagerStatusFromKey(xmlAttribut(element, XmlAttribute::Status));
    const QString meldung = xmlAttributGeteilt(element, XmlAttribute::Meldung);
    const QString lagername = xmlAttributGeteilt(element, XmlAttribute::Lagername);
    Datum lieferzeit;
    if (hasXmlAttribut(element, XmlAttribute::Lieferzeit))
        lieferzeit = Datum(xmlAttribut(element, XmlAttribute::Lieferzeit));
    const int minuten = lieferzeit.isValid() ? 0 : xmlInt(element, XmlAttribute::Lieferdauer);
    const LagerEintrag eintrag = neuerLagerEintrag(status, minuten, lieferzeit, meldung, lagername);
    if (lieferantId < 1) {
        QMutexLocker sperre(&m_mutex);
        m_externLager.append(eintrag);
    } else {
        addMultiplexerEintrag(lieferantId, eintrag);
    }
}

template void LagerInfo::readFiliale(const QDomElement &element, QString &zahlenFehler);
template void LagerInfo::readFiliale(const XmlStromElement &element, QString &zahlenFehler);
template void LagerInfo::readExternLager(const QDomElement &element);
template void LagerInfo::readExternLager(const XmlStromElement &element);
template void LagerInfo::readMultiplexer(const QDomElement &element, QString &zahlenFehler);
template void LagerInfo::readMultiplexer(const XmlStromElement &element, QString &zahlenFehler);
