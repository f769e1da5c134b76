/*
 * Keeps a stored record of each send to the server (order, credit note, complaint, remark, move of
 * a document to another customer), so that a send whose answer never came can be cleared up later.
 * A record is created, filled and written by beginne before the request goes out; setUnbekannt or,
 * after a program end, uebernimmUnterbrochene marks its outcome as unknown, and entferne drops it.
 * Orders are settled by gleicheAb: it reads the pending documents, ordneZu shares them out among
 * the records, and Abgleich::getHtml words the result for the clerk. The other kinds go through
 * pruefe, which meldeUnterbrocheneBelege runs for one profile and customer. Records, the list of
 * documents known as own and the words kept for other customers lie in three groups of one
 * settings store, and profile names are part of all three, so a rename has to pass through
 * benenneProfileUm.
 */
#include "protocol/client/kordoversandvermerk.h"

#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/client/pelmorareklamationsliste.h"
#include "utils/datum.h"
#include "utils/tzclock.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tzprocess.h"
#include "utils/tzsettings.h"
#include "utils/tztexts.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

// Apart from the baskets: a record outlives the basket it came from when the
// user throws the basket away before deciding about it.
const QString VermerkGruppe = QStringLiteral("Versandvermerk");

// The word stored for a kind. Records already on disk are read back by these words through
// artAusKey, so a changed word here would turn old records into another kind. The switch has no
// default label, so a compiler that checks switches over enums can point at a kind added later.
QString artKey(KordoVersandVermerk::Art art)
{
    switch (art) {
    case KordoVersandVermerk::Gutschrift:
        return QStringLiteral("gutschrift");
    case KordoVersandVermerk::Reklamation:
        return QStringLiteral("reklamation");
    case KordoVersandVermerk::Bemerkung:
        return QStringLiteral("bemerkung");
    case KordoVersandVermerk::Kundenwechsel:
        return QStringLiteral("kundenwechsel");
    case KordoVersandVermerk::Auftrag:
        break;
    }
    return QStringLiteral("auftrag");
}

// Reverse of artKey. A text that is none of the four words, an empty one included, reads as an
// order; a new kind therefore needs its word in both functions, or its records come back as
// orders.
KordoVersandVermerk::Art artAusKey(const QString &key)
{
    if (key == QLatin1String("gutschrift"))
        return KordoVersandVermerk::Gutschrift;
    if (key == QLatin1String("reklamation"))
        return KordoVersandVermerk::Reklamation;
    if (key == QLatin1String("bemerkung"))
        return KordoVersandVermerk::Bemerkung;
    if (key == QLatin1String("kundenwechsel"))
        return KordoVersandVermerk::Kundenwechsel;
    return KordoVersandVermerk::Auftrag;
}

// The one store behind the records and both lists. A caller that opens a group on it has to close
// the group again before it reads or writes by full key, since the full keys used here already
// begin with the group.
TzSettings *vermerkStore()
{
    return PelmoraClientSettings::getTzSettings();
}

// An article number as typed and as the server writes it: without blanks,
// in any case.
QString vergleichsNummer(const QString &nummer)
{
    // Works on a copy, for comparing only; stored and shown numbers stay as typed. " 12 ab-3" and
    // "12AB-3" both become "12AB-3": blanks inside the number go as well, other signs such as the
    // hyphen stay.
    QString ohne = nummer;
    ohne.remove(QRegularExpression(QStringLiteral("\\s")));
    return ohne.toUpper();
}

// An article as a record line and a document line name it: by id, or by
// number where one side has no id the server knows (typed by hand, or no
// longer known to the server).
bool gleicherArtikel(const KordoVersandVermerk::Zeile &zeile, const PelmoraPosition &position)
{
    if (zeile.artikelId > 0 && position.getArtikelId() == zeile.artikelId)
        return true;
    // Both sides have an id and the ids differ: two articles, even if their numbers read alike.
    // The number decides only where at least one side has no id. A record line with id 0 and
    // number "ab 12" thus fits a position with id 77 and number "AB12".
    if (zeile.artikelId > 0 && position.getArtikelId() > 0)
        return false;
    const QString nummer = vergleichsNummer(zeile.artikelnummer);
    // An empty number matches nothing. Without this test two lines that have neither id nor number
    // would count as the same article.
    return !nummer.isEmpty() && vergleichsNummer(position.getArtikelnummer()) == nummer;
}

// A line of a record as the settings keep it.
QJsonObject zeileAlsJson(const KordoVersandVermerk::Zeile &zeile)
{
    // Values at their default are left out, and zeileAusJson has to supply the same default for an
    // absent key: no unit means Menge::Stueck, no "offen" means a null quantity, no "pfand" means
    // false. A default changed on one side alone alters the meaning of records already stored.
    QJsonObject z;
    if (zeile.artikelId > 0)
        z.insert(QStringLiteral("artikelid"), zeile.artikelId);
    if (!zeile.artikelnummer.isEmpty())
        z.insert(QStringLiteral("artikelnummer"), zeile.artikelnummer);
    if (zeile.positionsId > 0)
        z.insert(QStringLiteral("positionsid"), zeile.positionsId);
    z.insert(QStringLiteral("menge"), zeile.menge.toCentString());
    // The unit is kept once per line, taken from menge. On reading it is applied to menge and
    // offen alike, so the open quantity of a line has to be in the same unit as its sent quantity.
    if (zeile.menge.getEinheit() != Menge::Stueck)
        z.insert(QStringLiteral("einheit"), int(zeile.menge.getEinheit()));
    if (!zeile.hersteller.isEmpty())
        z.insert(QStringLiteral("hersteller"), zeile.hersteller);
    if (zeile.pfand)
        z.insert(QStringLiteral("pfand"), true);
    // Null and zero are different things here. Null says that the open quantity was never noted,
    // and pruefe then judges the line by whether the server still lists it; a quantity of zero is
    // stored and compared like any other.
    if (!zeile.offen.isNull())
        z.insert(QStringLiteral("offen"), zeile.offen.toCentString());
    return z;
}

KordoVersandVermerk::Zeile zeileAusJson(const QJsonObject &z)
{
    // Read first because both quantities below need it: their stored text carries no unit of its
    // own.
    const auto einheit = static_cast<Menge::Einheit>(z.value(QStringLiteral("einheit")).toInt(Menge::Stueck));
    KordoVersandVermerk::Zeile zeile;
    zeile.artikelId = z.value(QStringLiteral("artikelid")).toInt();
    zeile.artikelnummer = z.value(QStringLiteral("artikelnummer")).toString();
    zeile.menge = Menge::fromCentString(z.value(QStringLiteral("menge")).toString(), einheit);
    zeile.positionsId = z.value(QStringLiteral("positionsid")).toInt();
    zeile.hersteller = z.value(QStringLiteral("hersteller")).toString();
    zeile.pfand = z.value(QStringLiteral("pfand")).toBool();
    // Asks for the key instead of reading an empty text, so that a line without a noted open
    // quantity keeps its null value and is not read as some quantity.
    if (z.contains(QStringLiteral("offen")))
        zeile.offen = Menge::fromCentString(z.value(QStringLiteral("offen")).toString(), einheit);
    return zeile;
}

QJsonArray zeilenAlsJson(const QList<KordoVersandVermerk::Zeile> &zeilen)
{
    QJsonArray liste;
    for (const KordoVersandVermerk::Zeile &zeile : zeilen)
        liste.append(zeileAlsJson(zeile));
    return liste;
}

QList<KordoVersandVermerk::Zeile> zeilenAusJson(const QJsonArray &liste)
{
    QList<KordoVersandVermerk::Zeile> zeilen;
    for (const QJsonValue &wert : liste)
        zeilen.append(zeileAusJson(wert.toObject()));
    return zeilen;
}

// Two record lines of the same article: by id, or by number where one has
// none the server knows.
bool gleicheZeile(const KordoVersandVermerk::Zeile &a, const KordoVersandVermerk::Zeile &b)
{
    // Same rule as gleicherArtikel, for two record lines: with an id on both sides the ids alone
    // decide, otherwise the compared numbers do, and an empty number fits nothing. Quantities are
    // left to the caller, as getAenderungen needs lines of one article with different quantities
    // too.
    if (a.artikelId > 0 && b.artikelId > 0)
        return a.artikelId == b.artikelId;
    const QString nummer = vergleichsNummer(a.artikelnummer);
    return !nummer.isEmpty() && nummer == vergleichsNummer(b.artikelnummer);
}

// "am 05.03.2026 um 10:00 Uhr", in local time.
QString amUm(const QDateTime &zeit)
{
    // Records hold their moments in UTC; the change to local time happens here, at the moment of
    // display. A record begun at 09:00 UTC reads "10:00 Uhr" on a machine one hour ahead.
    const QDateTime lokal = zeit.toLocalTime();
    return KordoVersandVermerk::tr("am %1 um %2 Uhr")
        .arg(lokal.date().toString(QStringLiteral("dd.MM.yyyy")), lokal.time().toString(QStringLiteral("hh:mm")));
}

// A text as a sentence of its own: what follows it never runs on in it.
QString alsSatz(const QString &text)
{
    // "Zeit abgelaufen" becomes "Zeit abgelaufen.", while "Wirklich?" stays as it is. Line breaks
    // and runs of blanks shrink to one blank, and an empty text stays empty instead of becoming a
    // lone full stop.
    const QString satz = text.simplified();
    if (satz.isEmpty() || satz.endsWith(QLatin1Char('.')) || satz.endsWith(QLatin1Char('!'))
        || satz.endsWith(QLatin1Char('?')))
        return satz;
    return satz + QLatin1Char('.');
}

// The group of the documents this client knows to be its own, one key per
// profile and customer.
const QString EigeneGruppe = QStringLiteral("EigeneBelege");

// The group of the words kept for another customer about a send, told at
// their next log-in, one key per profile and customer.
const QString HinweisGruppe = QStringLiteral("Versandhinweis");

QString kundenSchluessel(const QString &gruppe, const QString &profil, int kunde)
{
    // The form is group/customer_profile, the profile as hex of its UTF-8 bytes: customer 4711 of
    // profile "Nord" gives "EigeneBelege/4711_4e6f7264". In hex a profile name cannot bring in a
    // slash, which would open a further group, or an underscore, at which leseKundenSchluessel
    // splits the key.
    return gruppe + QLatin1Char('/') + QString::number(kunde) + QLatin1Char('_')
           + QString::fromLatin1(profil.toUtf8().toHex());
}

QString eigeneSchluessel(const QString &profil, int kunde)
{
    return kundenSchluessel(EigeneGruppe, profil, kunde);
}

// The profile and customer of a key of a list kept per profile and customer
// (the documents known as own, the words for a customer); false for a key of
// another form.
bool leseKundenSchluessel(const QString &schluessel, QString *profil, int *kunde)
{
    // Takes the key without its group, as childKeys returns it. The first underscore is the
    // separator, since neither the customer number nor the hex behind it contains one.
    const int trenner = schluessel.indexOf(QLatin1Char('_'));
    bool ok = false;
    *kunde = schluessel.left(trenner).toInt(&ok);
    // No underscore gives -1 and one at the very start gives 0; both are refused, as is a customer
    // part that is not a number. By then *kunde has been written already, so the two results mean
    // something only after a return of true.
    if (trenner < 1 || !ok)
        return false;
    *profil = QString::fromUtf8(QByteArray::fromHex(schluessel.mid(trenner + 1).toLatin1()));
    return true;
}

// An entry of the documents known as own: the id alone, or with the basket
// and moment of the send that made it.
int eigeneId(const QJsonValue &wert)
{
    // Both forms stand side by side in one list, a bare number and an object, so each reader of
    // the list takes the id through here. A value that is neither yields 0, which fuegeEigeneHinzu
    // does not accept as an id.
    return wert.isObject() ? wert.toObject().value(QStringLiteral("id")).toInt() : wert.toInt();
}

bool enthaeltEigene(const QJsonArray &liste, int id)
{
    // Compares by id alone: a document stored as a bare number counts as known even when it is
    // offered again with its origin.
    return std::any_of(liste.begin(), liste.end(), [id](const QJsonValue &wert) { return eigeneId(wert) == id; });
}

// Why an order the clerk ruled out does not count for a send.
QString abgelehntGrund()
{
    // Kept in one place because two paths show it: getAusschlussGrund for a rejection read from
    // the record, and Abgleich::addAbgelehnt for one the clerk has just made. Both then read the
    // same.
    return KordoVersandVermerk::tr("von Ihnen als nicht aus diesem Senden bestätigt");
}

// An address of the order dialog as the order request carries it, in the
// protocol's own form: the record reads it back as the server would.
QString adresseAlsText(const WebAdresse &adresse)
{
    // An empty address becomes an empty text, which bestellangabenAlsJson leaves out of the record
    // and adresseAusText turns back into an empty address of the wanted type.
    if (adresse.isLeer())
        return QString();
    QDomDocument dokument;
    dokument.appendChild(adresse.toXml(dokument, ClientKordo, PelmoraContent::getProtokollVersion()));
    // An indent of -1 makes Qt write the XML without added line breaks or blanks, which keeps the
    // stored value to one line and leaves the address texts as they are.
    return dokument.toString(-1);
}

WebAdresse adresseAusText(const QString &text, int typ)
{
    WebAdresse adresse(typ);
    QDomDocument dokument;
    if (text.isEmpty() || !dokument.setContent(text))
        return adresse;
    // A failed read may have filled part of the address already, so a fresh empty one is returned
    // rather than half of the old one.
    if (!adresse.fromXml(dokument.documentElement(), 0, PelmoraContent::getProtokollVersion()))
        return WebAdresse(typ);
    // The caller's type holds, whatever reading the XML did to it: an address stored under
    // "lieferadresse" comes back as a delivery address.
    adresse.setTyp(typ);
    return adresse;
}

QJsonObject bestellangabenAlsJson(const KordoVersandVermerk::Bestellangaben &angaben)
{
    QJsonObject objekt;
    if (!angaben.besteller.isEmpty())
        objekt.insert(QStringLiteral("besteller"), angaben.besteller);
    if (!angaben.bemerkung.isEmpty())
        objekt.insert(QStringLiteral("bemerkung"), angaben.bemerkung);
    if (!angaben.kommission.isEmpty())
        objekt.insert(QStringLiteral("kommission"), angaben.kommission);
    // Here 0 is an id like any other and a negative value means that none was chosen. That is why
    // this test differs from the "> 0" of the other ids, and why the reader falls back to -1 and
    // not to 0.
    if (angaben.zustellGebuehrId >= 0)
        objekt.insert(QStringLiteral("zustellgebuehr"), angaben.zustellGebuehrId);
    // Trip and departure are stored as a pair, the departure in UTC. The reader turns it back into
    // local time and gives up the trip when the departure cannot be read.
    if (angaben.tourFahrtId > 0) {
        objekt.insert(QStringLiteral("tourfahrt"), angaben.tourFahrtId);
        objekt.insert(QStringLiteral("abfahrt"), angaben.tourAbfahrt.toUTC().toString(Qt::ISODate));
    }
    if (angaben.wunschlieferdatum.isValid())
        objekt.insert(QStringLiteral("wunschlieferdatum"), angaben.wunschlieferdatum.toString(Qt::ISODate));
    if (angaben.ersatzartikel)
        objekt.insert(QStringLiteral("ersatzartikel"), true);
    const QString rechnung = adresseAlsText(angaben.rechnungsadresse);
    if (!rechnung.isEmpty())
        objekt.insert(QStringLiteral("rechnungsadresse"), rechnung);
    const QString liefer = adresseAlsText(angaben.lieferadresse);
    if (!liefer.isEmpty())
        objekt.insert(QStringLiteral("lieferadresse"), liefer);
    return objekt;
}

KordoVersandVermerk::Bestellangaben bestellangabenAusJson(const QJsonObject &objekt)
{
    KordoVersandVermerk::Bestellangaben angaben;
    // Set by the mere presence of the object, even an empty one. "The dialog was filled in and all
    // fields were blank" thus stays apart from "nothing was noted", which findeGutschrift needs:
    // it compares the name of the person ordering only when the inputs are set.
    angaben.gesetzt = true;
    angaben.besteller = objekt.value(QStringLiteral("besteller")).toString();
    angaben.bemerkung = objekt.value(QStringLiteral("bemerkung")).toString();
    angaben.kommission = objekt.value(QStringLiteral("kommission")).toString();
    angaben.zustellGebuehrId = objekt.value(QStringLiteral("zustellgebuehr")).toInt(-1);
    angaben.tourFahrtId = objekt.value(QStringLiteral("tourfahrt")).toInt();
    angaben.tourAbfahrt =
        QDateTime::fromString(objekt.value(QStringLiteral("abfahrt")).toString(), Qt::ISODate).toLocalTime();
    // A trip is of use only with its moment of departure. Without a valid one its id is put back
    // to 0, the same value as for no trip, so no later code meets half of the pair.
    if (!angaben.tourAbfahrt.isValid())
        angaben.tourFahrtId = 0;
    angaben.wunschlieferdatum =
        QDate::fromString(objekt.value(QStringLiteral("wunschlieferdatum")).toString(), Qt::ISODate);
    angaben.ersatzartikel = objekt.value(QStringLiteral("ersatzartikel")).toBool();
    angaben.rechnungsadresse =
        adresseAusText(objekt.value(QStringLiteral("rechnungsadresse")).toString(), WebAdresse::Rechnungsadresse);
    angaben.lieferadresse =
        adresseAusText(objekt.value(QStringLiteral("lieferadresse")).toString(), WebAdresse::Lieferadresse);
    return angaben;
}

// A list kept per profile and customer (the documents known as own, the
// words for a customer), stored as compact JSON text; empty when none is.
QJsonArray leseListe(TzSettings *store, const QString &schluessel)
{
    // An absent key, a text that is not JSON and JSON that is not an array all give an empty
    // array, so callers need no case of their own for a first use.
    return QJsonDocument::fromJson(store->getString(schluessel).toUtf8()).array();
}

void schreibeListe(TzSettings *store, const QString &schluessel, const QJsonArray &liste)
{
    // Replaces the whole list under the key and does not sync. The caller syncs once it has made
    // the last change that belongs together.
    store->setString(schluessel, QString::fromUtf8(QJsonDocument(liste).toJson(QJsonDocument::Compact)));
}

// Moves the lists kept per profile and customer in the group to the new
// names of their profiles; a list already kept under a new name takes the
// moved entries as nimmAuf adds them.
void benenneListenUm(TzSettings *store, const QString &gruppe, const QHash<QString, QString> &neueNamen,
                     const std::function<void(QJsonArray &, const QJsonValue &)> &nimmAuf)
{
    // Every list that moves is read before any is written: two profiles may
    // have swapped their names.
    store->beginGroup(gruppe);
    // childKeys lists the open group only and gives names without the group. The group is closed
    // right after, because the reads below put the group in front of the name themselves.
    const QStringList schluessel = store->childKeys();
    store->endGroup();
    QList<QPair<QString, QJsonArray>> umzuege;
    for (const QString &alt : schluessel) {
        QString profil;
        int kunde = 0;
        // Keys of another form and lists of profiles that keep their name are left untouched in
        // the store.
        if (!leseKundenSchluessel(alt, &profil, &kunde) || !neueNamen.contains(profil))
            continue;
        const QString key = gruppe + QLatin1Char('/') + alt;
        // Take the renaming A to B and B to A for one customer. This loop takes both lists out of
        // the store, so the second loop finds each target key empty and writes each list whole.
        // Moving them one at a time would add A's entries to B's list and then carry the mixture
        // on to A.
        umzuege.append({ kundenSchluessel(gruppe, neueNamen.value(profil), kunde), leseListe(store, key) });
        store->remove(key);
    }
    for (const auto &umzug : qAsConst(umzuege)) {
        // The target is read again at this point: it may hold the list of a profile that already
        // had this name, or one that an earlier round of this loop has just written. nimmAuf
        // decides about duplicates and limits, as the two groups differ in that.
        QJsonArray liste = leseListe(store, umzug.first);
        for (const QJsonValue &eintrag : umzug.second)
            nimmAuf(liste, eintrag);
        schreibeListe(store, umzug.first, liste);
    }
}

bool gleicheAbsender(const KordoVersandVermerk &a, const KordoVersandVermerk &b)
{
    // Profile name and customer number together make the sender; the server kept in the record is
    // not compared here.
    return a.getProfil() == b.getProfil() && a.getKunde() == b.getKunde();
}

// The sends among offen other than vermerk, of orders of the same sender and
// not named by their answer, that could have made the document (or one of
// the documents) the check asks about.
QStringList andereSendungen(const KordoVersandVermerk &vermerk, const QList<KordoVersandVermerk> &offen,
                            const std::function<bool(const KordoVersandVermerk &)> &koennteGemachtHaben)
{
    // Gives descriptions for the clerk, not records. An empty result carries weight as well:
    // ordneZu calls a single fitting document certain only when no other send turns up here. The
    // callback holds the question about the document, so the same filter serves one document and a
    // list of candidates.
    QStringList andere;
    for (const KordoVersandVermerk &anderer : offen) {
        // A send whose answer named its order made no other.
        if (anderer.getId() == vermerk.getId() || anderer.getArt() != KordoVersandVermerk::Auftrag
            || anderer.getGenommen() > 0 || !gleicheAbsender(anderer, vermerk))
            continue;
        if (koennteGemachtHaben(anderer))
            andere << anderer.getBeschreibung();
    }
    return andere;
}

} // namespace

KordoVersandVermerk KordoVersandVermerk::erstelle(Art art, const QString &quelle)
{
    // Only in memory so far: nothing reaches the store until beginne writes it. The sender is
    // taken from the profile in use now and stays with the record when the clerk later logs in
    // elsewhere. Without a settings instance the profile name stays empty, which gehoertZu accepts
    // for a profile of any name.
    KordoVersandVermerk vermerk;
    vermerk.m_id = Tz::createUuid(false);
    vermerk.m_art = art;
    vermerk.m_quelle = quelle;
    vermerk.m_beginn = TzClock::jetzt().toUTC();
    if (PelmoraClientSettings *settings = PelmoraClientSettings::instance()) {
        const PelmoraClientSettings::Profil profil = settings->getAktuellesProfil();
        vermerk.m_profil = profil.name;
        vermerk.m_kunde = profil.kundennummer;
        vermerk.m_server = profil.server;
    }
    return vermerk;
}

void KordoVersandVermerk::addZeile(int artikelId, const QString &artikelnummer, const Menge &menge, int positionsId)
{
    // Sets the four values given and leaves manufacturer, deposit flag and open quantity at their
    // defaults. pruefe reads those three for credit notes, so a credit line that should be
    // compared by its open quantity needs it set besides.
    Zeile zeile;
    zeile.artikelId = artikelId;
    zeile.artikelnummer = artikelnummer;
    zeile.menge = menge;
    zeile.positionsId = positionsId;
    m_zeilen.append(zeile);
}

void KordoVersandVermerk::setBemerkung(int belegTyp, int belegId, const QString &belegnummer, const QString &text,
                                       int bilder)
{
    m_belegTyp = belegTyp;
    m_belegId = belegId;
    m_belegnummer = belegnummer;
    // Trimmed because hatBemerkung compares it with the trimmed text of each remark on the server;
    // blanks at the ends would keep the record from finding its own remark. schreibe stores these
    // fields only with a document id above 0.
    m_text = text.trimmed();
    m_bildAnzahl = bilder;
}

void KordoVersandVermerk::setBestellangaben(const Bestellangaben &angaben)
{
    m_bestellangaben = angaben;
    // Set here and not left to the caller: schreibe stores the inputs only with this flag, and
    // inputs that are all blank are to be kept too.
    m_bestellangaben.gesetzt = true;
}

bool KordoVersandVermerk::schreibe(bool sofort) const
{
    // Writes the whole record as one JSON text under its id, so each call replaces all that was
    // stored before. The return value proves a write to disk only with sofort; without it true
    // just means that the store has taken the value, and the caller has to sync.
    if (!isGueltig())
        return false;
    const QJsonArray zeilen = zeilenAlsJson(m_zeilen);
    // These keys are in each record. The ones that follow are added only when they differ from
    // their default, and lese gets that default back from the absent key; a field whose default is
    // not empty, 0 or false would need a fallback there.
    QJsonObject objekt{ { QStringLiteral("art"), artKey(m_art) },
                        { QStringLiteral("quelle"), m_quelle },
                        { QStringLiteral("beginn"), m_beginn.toString(Qt::ISODate) },
                        { QStringLiteral("profil"), m_profil },
                        { QStringLiteral("kunde"), m_kunde },
                        { QStringLiteral("server"), m_server },
                        { QStringLiteral("zustand"), m_zustand == Unbekannt ? QStringLiteral("unbekannt")
                                                                              : QStringLiteral("unterwegs") },
                        { QStringLiteral("zeilen"), zeilen } };
    if (!m_referenz.isEmpty())
        objekt.insert(QStringLiteral("referenz"), m_referenz);
    if (m_lieferantId != 0)
        objekt.insert(QStringLiteral("lieferant"), m_lieferantId);
    if (m_anfrage)
        objekt.insert(QStringLiteral("anfrage"), true);
    if (m_bestellangaben.gesetzt)
        objekt.insert(QStringLiteral("eingaben"), bestellangabenAlsJson(m_bestellangaben));
    if (!m_grund.isEmpty())
        objekt.insert(QStringLiteral("grund"), m_grund);
    if (!m_vorhandene.isEmpty()) {
        QJsonArray ids;
        for (const int id : m_vorhandene)
            ids.append(id);
        objekt.insert(QStringLiteral("vorhanden"), ids);
    }
    if (!m_abgelehnt.isEmpty()) {
        QJsonArray ids;
        for (const int id : m_abgelehnt)
            ids.append(id);
        objekt.insert(QStringLiteral("abgelehnt"), ids);
    }
    // Kept apart from the list of ids: an empty list alone could mean that nothing was pending or
    // that nobody could look. ordneZu treats a find as certain only with this flag.
    if (m_vorhandeneGelesen)
        objekt.insert(QStringLiteral("vorhandengelesen"), true);
    // The ids and the flag of the first send belong to the earlier sends and are written only
    // along with them. getAusschlussGrund likewise uses them only when there is an earlier send.
    if (!m_fruehere.isEmpty()) {
        QJsonArray beginne;
        for (const QDateTime &beginn : m_fruehere)
            beginne.append(beginn.toString(Qt::ISODate));
        QJsonArray ids;
        for (const int id : m_ersteVorhandene)
            ids.append(id);
        objekt.insert(QStringLiteral("frueher"), beginne);
        objekt.insert(QStringLiteral("erstevorhanden"), ids);
        if (m_ersteGelesen)
            objekt.insert(QStringLiteral("erstegelesen"), true);
        // Beside "frueher", one entry each: an older client reads what it knows.
        QJsonArray angaben;
        for (const Frueher &frueher : m_fruehereAngaben) {
            QJsonObject angabe;
            // An earlier send without a known id still adds its object, if need be an empty one.
            // lese pairs the two arrays by position, so leaving one out would give the lines of
            // the third send to the second.
            if (!frueher.id.isEmpty()) {
                angabe.insert(QStringLiteral("id"), frueher.id);
                angabe.insert(QStringLiteral("zeilen"), zeilenAlsJson(frueher.zeilen));
            }
            if (!frueher.auftrag.isEmpty())
                angabe.insert(QStringLiteral("auftrag"), frueher.auftrag);
            angaben.append(angabe);
        }
        objekt.insert(QStringLiteral("fruehereangaben"), angaben);
    }
    if (!m_erneutBestellt.isEmpty())
        objekt.insert(QStringLiteral("erneutbestellt"), QJsonArray::fromStringList(m_erneutBestellt));
    if (m_spaeterGleiche > 0)
        objekt.insert(QStringLiteral("spaetergleiche"), m_spaeterGleiche);
    if (m_genommen > 0)
        objekt.insert(QStringLiteral("genommen"), m_genommen);
    if (!m_genommenText.isEmpty())
        objekt.insert(QStringLiteral("genommentext"), m_genommenText);
    if (m_gemeldet)
        objekt.insert(QStringLiteral("gemeldet"), true);
    if (m_beantwortet)
        objekt.insert(QStringLiteral("beantwortet"), true);
    // These four are stored only while another customer holds the positions. Once setUebernommen
    // hands them back to the sender, the next write drops the order numbers and the flag together
    // with the holder.
    if (isUebernommen()) {
        objekt.insert(QStringLiteral("uebernommenprofil"), m_uebernommenProfil);
        objekt.insert(QStringLiteral("uebernommenkunde"), m_uebernommenKunde);
        if (!m_uebernommenBestellt.isEmpty())
            objekt.insert(QStringLiteral("uebernommenbestellt"), QJsonArray::fromStringList(m_uebernommenBestellt));
        if (m_uebernehmerGemeldet)
            objekt.insert(QStringLiteral("uebernehmergemeldet"), true);
    }
    if (m_zielKunde > 0) {
        objekt.insert(QStringLiteral("zielkunde"), m_zielKunde);
        objekt.insert(QStringLiteral("zielprofil"), m_zielProfil);
    }
    if (!m_gesehen.isEmpty())
        objekt.insert(QStringLiteral("gesehen"), QJsonArray::fromStringList(m_gesehen));
    // A look that found nothing is a look as well.
    if (m_gesehenUm.isValid())
        objekt.insert(QStringLiteral("gesehenum"), m_gesehenUm.toString(Qt::ISODate));
    // Only a record that is about an existing document has these. For the others the keys are
    // absent and read back as 0 and empty texts.
    if (m_belegId > 0) {
        objekt.insert(QStringLiteral("belegtyp"), m_belegTyp);
        objekt.insert(QStringLiteral("belegid"), m_belegId);
        objekt.insert(QStringLiteral("belegnummer"), m_belegnummer);
        objekt.insert(QStringLiteral("text"), m_text);
        objekt.insert(QStringLiteral("bilder"), m_bildAnzahl);
    }
    TzSettings *store = vermerkStore();
    store->setString(VermerkGruppe + QLatin1Char('/') + m_id,
                     QString::fromUtf8(QJsonDocument(objekt).toJson(QJsonDocument::Compact)));
    // With sofort the result is that of the sync itself. beginne relies on this to tell whether
    // the record is on disk before anything is sent.
    return !sofort || store->sync();
}

KordoVersandVermerk KordoVersandVermerk::lese(const QString &id, const QString &text)
{
    KordoVersandVermerk vermerk;
    const QJsonDocument dokument = QJsonDocument::fromJson(text.toUtf8());
    // A record that cannot be read comes back without an id, and callers find that out through
    // isGueltig. get on an id that has been removed ends here as well, which the setters use to
    // ask whether the record still exists.
    if (!dokument.isObject() || id.isEmpty())
        return vermerk;
    const QJsonObject objekt = dokument.object();
    vermerk.m_id = id;
    vermerk.m_art = artAusKey(objekt.value(QStringLiteral("art")).toString());
    vermerk.m_quelle = objekt.value(QStringLiteral("quelle")).toString();
    vermerk.m_referenz = objekt.value(QStringLiteral("referenz")).toString();
    vermerk.m_lieferantId = objekt.value(QStringLiteral("lieferant")).toInt();
    vermerk.m_anfrage = objekt.value(QStringLiteral("anfrage")).toBool();
    // Kept by an older client without them: the order dialog opens as it did.
    if (objekt.value(QStringLiteral("eingaben")).isObject())
        vermerk.m_bestellangaben = bestellangabenAusJson(objekt.value(QStringLiteral("eingaben")).toObject());
    // Qt::ISODate keeps whole seconds, so a moment read back has lost its fraction. Compare
    // moments of a stored and a fresh record with that in mind.
    vermerk.m_beginn = QDateTime::fromString(objekt.value(QStringLiteral("beginn")).toString(), Qt::ISODate).toUTC();
    vermerk.m_profil = objekt.value(QStringLiteral("profil")).toString();
    vermerk.m_kunde = objekt.value(QStringLiteral("kunde")).toInt();
    vermerk.m_server = objekt.value(QStringLiteral("server")).toString();
    // Any text but "unbekannt" reads as under way. uebernimmUnterbrochene then turns such a record
    // into one of unknown outcome, so an unclear state leads to a question and not to silence.
    vermerk.m_zustand =
        objekt.value(QStringLiteral("zustand")).toString() == QLatin1String("unbekannt") ? Unbekannt : Unterwegs;
    vermerk.m_grund = objekt.value(QStringLiteral("grund")).toString();
    vermerk.m_zeilen = zeilenAusJson(objekt.value(QStringLiteral("zeilen")).toArray());
    for (const QJsonValue &id : objekt.value(QStringLiteral("vorhanden")).toArray())
        vermerk.m_vorhandene.append(id.toInt());
    for (const QJsonValue &id : objekt.value(QStringLiteral("abgelehnt")).toArray())
        vermerk.m_abgelehnt.append(id.toInt());
    vermerk.m_vorhandeneGelesen = objekt.value(QStringLiteral("vorhandengelesen")).toBool();
    for (const QJsonValue &beginn : objekt.value(QStringLiteral("frueher")).toArray())
        vermerk.m_fruehere.append(QDateTime::fromString(beginn.toString(), Qt::ISODate).toUTC());
    for (const QJsonValue &id : objekt.value(QStringLiteral("erstevorhanden")).toArray())
        vermerk.m_ersteVorhandene.append(id.toInt());
    vermerk.m_ersteGelesen = objekt.value(QStringLiteral("erstegelesen")).toBool();
    // One entry per earlier send; an older client kept none.
    const QJsonArray angaben = objekt.value(QStringLiteral("fruehereangaben")).toArray();
    // Runs over the moments and not over the details, so both lists have the same length after
    // reading. Where the array is shorter, Qt returns an undefined value, which gives an empty
    // object and with it an entry without id.
    for (int i = 0; i < vermerk.m_fruehere.size(); ++i) {
        const QJsonObject angabe = angaben.at(i).toObject();
        vermerk.m_fruehereAngaben.append({ angabe.value(QStringLiteral("id")).toString(),
                                           zeilenAusJson(angabe.value(QStringLiteral("zeilen")).toArray()),
                                           angabe.value(QStringLiteral("auftrag")).toString() });
    }
    for (const QJsonValue &nummer : objekt.value(QStringLiteral("erneutbestellt")).toArray())
        vermerk.m_erneutBestellt << nummer.toString();
    vermerk.m_spaeterGleiche = objekt.value(QStringLiteral("spaetergleiche")).toInt();
    vermerk.m_genommen = objekt.value(QStringLiteral("genommen")).toInt();
    vermerk.m_genommenText = objekt.value(QStringLiteral("genommentext")).toString();
    vermerk.m_gemeldet = objekt.value(QStringLiteral("gemeldet")).toBool();
    vermerk.m_beantwortet = objekt.value(QStringLiteral("beantwortet")).toBool();
    vermerk.m_belegTyp = objekt.value(QStringLiteral("belegtyp")).toInt();
    vermerk.m_belegId = objekt.value(QStringLiteral("belegid")).toInt();
    vermerk.m_belegnummer = objekt.value(QStringLiteral("belegnummer")).toString();
    vermerk.m_text = objekt.value(QStringLiteral("text")).toString();
    vermerk.m_bildAnzahl = objekt.value(QStringLiteral("bilder")).toInt();
    vermerk.m_zielKunde = objekt.value(QStringLiteral("zielkunde")).toInt();
    vermerk.m_zielProfil = objekt.value(QStringLiteral("zielprofil")).toString();
    vermerk.m_uebernommenProfil = objekt.value(QStringLiteral("uebernommenprofil")).toString();
    vermerk.m_uebernommenKunde = objekt.value(QStringLiteral("uebernommenkunde")).toInt();
    for (const QJsonValue &text : objekt.value(QStringLiteral("gesehen")).toArray())
        vermerk.m_gesehen.append(text.toString());
    vermerk.m_gesehenUm =
        QDateTime::fromString(objekt.value(QStringLiteral("gesehenum")).toString(), Qt::ISODate).toUTC();
    for (const QJsonValue &nummer : objekt.value(QStringLiteral("uebernommenbestellt")).toArray())
        vermerk.m_uebernommenBestellt << nummer.toString();
    vermerk.m_uebernehmerGemeldet = objekt.value(QStringLiteral("uebernehmergemeldet")).toBool();
    return vermerk;
}

bool KordoVersandVermerk::beginne(bool sofort)
{
    // To be called before the request goes out, and the request may follow only on true. A reason
    // from an earlier attempt is cleared so that the record does not start with an old one. With
    // sofort false the record is not on disk yet when this returns, so the caller has to sync
    // before sending.
    m_zustand = Unterwegs;
    m_grund.clear();
    if (!schreibe(sofort)) {
        // Never on disk, so nothing is sent: the record leaves the running
        // program too, or the next write that works would name a send that
        // never went out.
        vermerkStore()->remove(VermerkGruppe + QLatin1Char('/') + m_id);
        Tz::logWarning(QStringLiteral("Versand nicht begonnen, Vermerk nicht geschrieben"),
                       artKey(m_art) + QLatin1Char(' ') + m_quelle, m_id);
        // Cleared last, as the removal and the log line above still need the id. From here on the
        // record is invalid: schreibe refuses it, and the setters that look for the stored record
        // first find none.
        m_id.clear();
        return false;
    }
    Tz::logInfo(QStringLiteral("Versand begonnen"), artKey(m_art) + QLatin1Char(' ') + m_quelle, m_id);
    return true;
}

void KordoVersandVermerk::setUnbekannt(const QString &grund)
{
    // State and reason are written and synced at once, since the program may end before the clerk
    // has read anything. The reason reaches the clerk through getBericht.
    m_zustand = Unbekannt;
    m_grund = grund;
    schreibe(true);
    Tz::logWarning(QStringLiteral("Versand mit unbekanntem Ergebnis"), artKey(m_art) + QLatin1Char(' ') + m_quelle,
                   grund);
}

void KordoVersandVermerk::setUebernommenBestellt(const QStringList &belegnummern)
{
    // Lasts only while another customer holds the positions, because schreibe stores these numbers
    // inside that branch. setUebernommen has to come first.
    m_uebernommenBestellt = belegnummern;
    schreibe(true);
    Tz::logInfo(QStringLiteral("Übernommene Positionen eines Versands bestellt"), m_quelle,
                QStringLiteral("Kunde %1: %2").arg(m_uebernommenKunde).arg(belegnummern.join(QStringLiteral(", "))));
}

void KordoVersandVermerk::setUebernehmerGemeldet()
{
    // Like the order numbers of the taking customer, this flag is written only for a record whose
    // positions have been taken over.
    m_uebernehmerGemeldet = true;
    schreibe(true);
}

void KordoVersandVermerk::setUebernommen(const QString &profil, int kunde)
{
    // When the sender takes the positions back, the holder is emptied instead of naming the
    // sender. A record of customer 10 taken by 20 names 20; taken again by 10 under the same
    // profile it holds an empty profile and 0, and schreibe leaves the whole block out.
    const bool eigen = profil == m_profil && kunde == m_kunde;
    m_uebernommenProfil = eigen ? QString() : profil;
    m_uebernommenKunde = eigen ? 0 : kunde;
    schreibe(true);
    Tz::logInfo(QStringLiteral("Positionen eines Versands übernommen"), m_quelle,
                QStringLiteral("Kunde %1").arg(kunde));
}

void KordoVersandVermerk::setGemeldet()
{
    // From then on meldeUnterbrocheneBelege passes the record over, unless the same was sent
    // again, and removes it once it is older than AufbewahrungTage.
    m_gemeldet = true;
    schreibe(true);
}

void KordoVersandVermerk::entferne(bool sofort)
{
    if (isGueltig())
        entferne(QStringList{ m_id }, sofort);
}

void KordoVersandVermerk::entferne(const QStringList &ids, bool sofort)
{
    TzSettings *store = vermerkStore();
    bool entfernt = false;
    for (const QString &id : ids) {
        if (id.isEmpty())
            continue;
        // What it took stays the client's own after it.
        const KordoVersandVermerk vermerk = get(id);
        // Done before the removal: the record is the place that ties the document to this send.
        // Without the entry in the list of own documents, a later check could take that order for
        // the work of another send with the same lines.
        if (vermerk.getGenommen() > 0)
            merkeEigene(vermerk.getProfil(), vermerk.getKunde(), { vermerk.getGenommen() }, vermerk.getHerkunft());
        store->remove(VermerkGruppe + QLatin1Char('/') + id);
        entfernt = true;
    }
    // One sync for the whole list, and none when nothing was removed. Without sofort the removals
    // wait for the next sync.
    if (entfernt && sofort)
        store->sync();
}

void KordoVersandVermerk::gibFrei(const QStringList &ids, bool sofort)
{
    const PelmoraClientSettings *settings = PelmoraClientSettings::instance();
    // Without a settings instance the comparison runs against an empty profile, so a record that
    // names a sender is kept rather than removed.
    const PelmoraClientSettings::Profil aktuell = settings ? settings->getAktuellesProfil()
                                                           : PelmoraClientSettings::Profil();
    QStringList eigene;
    for (const QString &id : ids) {
        const KordoVersandVermerk vermerk = get(id);
        // An id without a readable record passes too, so that its leftover entry goes from the
        // store. What stays is a valid record of another customer, whose outcome is to be told
        // there and not in this session.
        if (!vermerk.isGueltig() || vermerk.gehoertZu(aktuell))
            eigene << id;
        else
            Tz::logInfo(QStringLiteral("Versandvermerk bleibt für seinen Kunden"),
                        QStringLiteral("Kunde %1").arg(vermerk.getKunde()), id);
    }
    entferne(eigene, sofort);
}

void KordoVersandVermerk::gibFreiOhneEntscheidung(const QStringList &ids, const QStringList &erklaert, bool sofort)
{
    QStringList frei;
    for (const QString &id : ids) {
        const KordoVersandVermerk vermerk = get(id);
        // A record is held back when its outcome is still unknown and the clerk has not been told
        // what became of it; erklaert holds the ids that getVerwerfenHinweis could clear up. The
        // others go on to gibFrei, which may still keep those of another customer.
        if (vermerk.isGueltig() && vermerk.isUnbekannt() && !erklaert.contains(id))
            Tz::logInfo(QStringLiteral("Versandvermerk bleibt bis zur nächsten Anmeldung"), vermerk.getQuelle(), id);
        else
            frei << id;
    }
    gibFrei(frei, sofort);
}

bool KordoVersandVermerk::gehoertZu(const PelmoraClientSettings::Profil &profil) const
{
    // Each half is passed over when the record does not know it: customer 0 with profile "Nord"
    // fits any customer of "Nord", and a record with neither fits each profile. The server is not
    // looked at here.
    return (m_kunde <= 0 || m_kunde == profil.kundennummer) && (m_profil.isEmpty() || m_profil == profil.name);
}

KordoVersandVermerk KordoVersandVermerk::get(const QString &id)
{
    // Stopped here because an empty id would form the key of the group itself.
    if (id.isEmpty())
        return KordoVersandVermerk();
    return lese(id, vermerkStore()->getString(VermerkGruppe + QLatin1Char('/') + id));
}

QList<KordoVersandVermerk> KordoVersandVermerk::getAlle(int art)
{
    TzSettings *store = vermerkStore();
    // The ids are collected and the group is closed before the first get, which reads by full key.
    // Reading with the group still open would look for the key inside the group a second time.
    store->beginGroup(VermerkGruppe);
    const QStringList ids = store->childKeys();
    store->endGroup();
    QList<KordoVersandVermerk> vermerke;
    for (const QString &id : ids) {
        const KordoVersandVermerk vermerk = get(id);
        // An art of 0 or below stands for all kinds. Entries that do not parse are left out, so
        // callers get valid records only.
        if (vermerk.isGueltig() && (art <= 0 || vermerk.getArt() == art))
            vermerke.append(vermerk);
    }
    // Oldest send first. Moments are stored in whole seconds and std::sort does not keep the order
    // of equals, so two sends of the same second may come in either order.
    std::sort(vermerke.begin(), vermerke.end(), [](const KordoVersandVermerk &a, const KordoVersandVermerk &b) {
        return a.getBeginn() < b.getBeginn();
    });
    return vermerke;
}

void KordoVersandVermerk::uebernimmUnterbrochene()
{
    for (KordoVersandVermerk &vermerk : getAlle()) {
        // Takes each record still marked as under way for the remains of a program that has ended.
        // So this may run only while no send of the running program is open, or that send would be
        // declared interrupted.
        if (vermerk.getZustand() != Unterwegs)
            continue;
        // The server's answer came, the clerk never read it: named as what
        // it was, with the document it names, until the clerk has.
        vermerk.setUnbekannt(vermerk.m_beantwortet
                                 ? tr("Pelmora kordo wurde beendet, bevor die Bestätigung des Servers angezeigt "
                                      "wurde.")
                                 : tr("Pelmora kordo wurde während des Sendens beendet."));
    }
}

bool KordoVersandVermerk::passtZu(const PelmoraBeleg &beleg) const
{
    // A record without an order number asks for none; with one, the document has to carry exactly
    // that, case included. Only the document's side is trimmed here, so the record's number must
    // be kept without blanks at its ends.
    if (!m_referenz.isEmpty() && beleg.getBestellnummer().trimmed() != m_referenz)
        return false;
    // There when the send began: listed by the server or shown to the clerk.
    if (m_vorhandene.contains(beleg.getId()))
        return false;
    return hatZeilen(beleg);
}

bool KordoVersandVermerk::hatZeilen(const PelmoraBeleg &beleg) const
{
    // The part of passtZu that looks at lines alone, used on its own by ordneZu to find the
    // documents it has to explain. Only an order record restricts the type of the document.
    if (m_art == Auftrag && beleg.getTyp() != PelmoraBeleg::Auftrag)
        return false;
    // Compared only when both sides know a customer number; a document that brings none is not
    // refused for it.
    if (m_kunde > 0 && beleg.getKundennummer() > 0 && beleg.getKundennummer() != m_kunde)
        return false;
    QList<PelmoraPosition> offen;
    for (const PelmoraPosition &position : beleg.getPositionen(0)) {
        if (position.isArtikel())
            offen.append(position);
    }
    bool artikelZeilen = false;
    for (const Zeile &zeile : m_zeilen) {
        // A line that names no article cannot be looked for and is passed over. It does not count
        // as found either, see the result at the end.
        if (zeile.artikelId <= 0 && zeile.artikelnummer.simplified().isEmpty())
            continue;
        artikelZeilen = true;
        // Article and quantity must both agree, and a position once matched is struck from the
        // list. A record with article A, 5 pieces, on two lines therefore needs two such
        // positions; one position of 5 or one of 10 does not do. Further positions in the document
        // do no harm.
        const auto treffer = std::find_if(offen.begin(), offen.end(), [&zeile](const PelmoraPosition &position) {
            return gleicherArtikel(zeile, position) && position.getMenge() == zeile.menge;
        });
        if (treffer == offen.end())
            return false;
        offen.erase(treffer);
    }
    // Three outcomes for a record whose lines were not refused above: article lines were found, so
    // yes; the record has no lines at all, so yes; it has lines but none names an article, so no,
    // because nothing was compared.
    return artikelZeilen || m_zeilen.isEmpty();
}

QList<PelmoraBelegWrapper> KordoVersandVermerk::findeBelege(const PelmoraBelegListe &liste) const
{
    QList<PelmoraBelegWrapper> treffer;
    for (const PelmoraBelegWrapper &beleg : liste.getBelege()) {
        if (!beleg.isNull() && passtZu(*beleg.data()))
            treffer.append(beleg);
    }
    // Highest id first, so that the latest document stands at the front when several are named to
    // the clerk.
    std::sort(treffer.begin(), treffer.end(), [](const PelmoraBelegWrapper &a, const PelmoraBelegWrapper &b) {
        return a->getId() > b->getId();
    });
    return treffer;
}

void KordoVersandVermerk::setVorhandeneBelege(const PelmoraBelegListe &liste, bool gelesen)
{
    // Every document of its kind that was there, lines or not: the list may
    // be read without them (PelmoraClientRequest::getWartezustandKoepfe).
    m_vorhandene.clear();
    for (const PelmoraBelegWrapper &beleg : liste.getBelege()) {
        // An order record notes orders only, as hatZeilen refuses other types for it anyway. The
        // other kinds note each document of the list.
        if (!beleg.isNull() && (m_art != Auftrag || beleg->getTyp() == PelmoraBeleg::Auftrag))
            m_vorhandene.append(beleg->getId());
    }
    // Says whether the list came from a read that worked. With false the ids still rule documents
    // out, but ordneZu then leaves a single find as a question for the clerk.
    m_vorhandeneGelesen = gelesen;
}

void KordoVersandVermerk::setFruehere(const KordoVersandVermerk &vorher)
{
    // Keeps what was there before the first send of the chain, however long it grows. For sends A,
    // B, C: B takes A's own list as the first one, and C copies the first one from B, not B's own
    // list. getAusschlussGrund needs it to tell an old order from one that A may have made.
    if (vorher.m_fruehere.isEmpty()) {
        m_ersteVorhandene = vorher.m_vorhandene;
        m_ersteGelesen = vorher.m_vorhandeneGelesen;
    } else {
        m_ersteVorhandene = vorher.m_ersteVorhandene;
        m_ersteGelesen = vorher.m_ersteGelesen;
    }
    // m_fruehere and m_fruehereAngaben are read by the same index, so each call has to add exactly
    // one entry to both, oldest first. The order text is taken over only if the earlier send has
    // an order; otherwise it stays empty, and getFruehereAuftraege passes it over.
    m_fruehere = vorher.m_fruehere;
    m_fruehere.append(vorher.m_beginn);
    m_fruehereAngaben = vorher.m_fruehereAngaben;
    m_fruehereAngaben.append({ vorher.m_id, vorher.m_zeilen, vorher.m_genommen > 0 ? vorher.m_genommenText : QString() });
}

QStringList KordoVersandVermerk::getFruehereAuftraege() const
{
    QStringList auftraege;
    // The index is the link between an order and the moment of the send that made it, so entries
    // are passed over inside the loop and not filtered beforehand.
    for (int i = 0; i < m_fruehereAngaben.size(); ++i) {
        if (!m_fruehereAngaben.at(i).auftrag.isEmpty())
            auftraege << tr("%1 aus dem Senden %2").arg(m_fruehereAngaben.at(i).auftrag, amUm(m_fruehere.value(i)));
    }
    return auftraege;
}

QList<KordoVersandVermerk::FruehereSendung> KordoVersandVermerk::getFruehereSendungen() const
{
    QList<FruehereSendung> sendungen;
    for (int i = 0; i < m_fruehere.size(); ++i) {
        // A send without kept details gives an empty entry here and still appears in the result,
        // with its moment but without id and lines.
        const Frueher frueher = m_fruehereAngaben.value(i);
        sendungen.append({ frueher.id, m_fruehere.at(i), frueher.zeilen, frueher.auftrag });
    }
    return sendungen;
}

QStringList KordoVersandVermerk::getFruehereIds() const
{
    QStringList ids;
    for (const Frueher &frueher : m_fruehereAngaben) {
        // Sends known only by their moment have no id and are left out, so positions in this list
        // do not match those in m_fruehere.
        if (!frueher.id.isEmpty())
            ids << frueher.id;
    }
    return ids;
}

QStringList KordoVersandVermerk::getAenderungen(const QList<Zeile> &vorher, const QList<Zeile> &jetzt,
                                                const QString &jetztWort)
{
    const auto zaehlt = [](const Zeile &zeile) { return zeile.artikelId > 0 || !zeile.artikelnummer.isEmpty(); };
    // Holds the lines of now that have found no partner yet. Each earlier line takes at most one
    // out, and what is left at the end is new. Before A 5 and B 2, now B 2, A 3 and C 1: A is told
    // as changed from 5 to 3, B gives no text, C is told as new. An empty result means the same
    // lines in any order.
    QList<Zeile> uebrig;
    for (const Zeile &zeile : jetzt) {
        if (zaehlt(zeile))
            uebrig << zeile;
    }
    QStringList texte;
    for (const Zeile &zeile : vorher) {
        if (!zaehlt(zeile))
            continue;
        const QString damals = zeile.menge.toString(Menge::Name);
        // The same article with the same quantity first, then with another.
        auto treffer = std::find_if(uebrig.begin(), uebrig.end(), [&zeile](const Zeile &z) {
            return gleicheZeile(zeile, z) && z.menge == zeile.menge;
        });
        // The second search takes any quantity. Run first, it could take a line away that agrees
        // exactly with the one in hand and report changes where there are none.
        if (treffer == uebrig.end())
            treffer = std::find_if(uebrig.begin(), uebrig.end(),
                                   [&zeile](const Zeile &z) { return gleicheZeile(zeile, z); });
        if (treffer == uebrig.end()) {
            texte << tr("%1 (%2): %3 nicht mehr dabei").arg(zeile.artikelnummer, damals, jetztWort);
            continue;
        }
        if (!(treffer->menge == zeile.menge))
            texte << tr("%1: damals %2, %3 %4")
                         .arg(zeile.artikelnummer, damals, jetztWort, treffer->menge.toString(Menge::Name));
        uebrig.erase(treffer);
    }
    for (const Zeile &zeile : qAsConst(uebrig))
        texte << tr("%1 (%2): %3 neu").arg(zeile.artikelnummer, zeile.menge.toString(Menge::Name), jetztWort);
    return texte;
}

void KordoVersandVermerk::setErneutBestellt(const QStringList &belegnummern)
{
    // Numbers are added once only, since getHtml counts this list to say in how many orders the
    // lines stand.
    for (const QString &nummer : belegnummern) {
        if (!m_erneutBestellt.contains(nummer))
            m_erneutBestellt << nummer;
    }
    // Writes only when the store still has the record. schreibe would otherwise create it anew,
    // and a send that has been settled would come up again at the next log-in.
    if (get(m_id).isGueltig())
        schreibe(true);
    Tz::logInfo(QStringLiteral("Positionen eines Versands mit unbekanntem Ergebnis erneut bestellt"), m_quelle,
                belegnummern.join(QStringLiteral(", ")));
}

void KordoVersandVermerk::setSpaeterErfasst(const KordoVersandVermerk &spaeter, const QString &belegnummer, int belegId)
{
    // Adjusts an older record of unknown outcome after a later send of the same went through, so
    // that a later look does not take the later send's effect for this one's. Each kind is
    // recognised by something else, hence the three ways.
    switch (m_art) {
    case Gutschrift:
        // What the later one credited was open as this one began.
        for (Zeile &zeile : m_zeilen) {
            for (const Zeile &gutgeschrieben : spaeter.m_zeilen) {
                // With 10 open at the start and 4 credited by the later send, 6 becomes the new
                // start value. If the server then shows 6, pruefe sees nothing of this send; if it
                // shows 2, the difference of 4 is this send's. A line without a noted open
                // quantity has nothing to adjust.
                if (gutgeschrieben.positionsId == zeile.positionsId && !zeile.offen.isNull())
                    zeile.offen = zeile.offen - gutgeschrieben.menge;
            }
        }
        break;
    case Reklamation:
        // Put among the complaints already there, which findeReklamation passes over. The
        // duplicate test keeps the stored list from growing when the same one is reported twice.
        if (belegId > 0 && !m_vorhandene.contains(belegId))
            m_vorhandene.append(belegId);
        break;
    case Bemerkung:
        // Only a remark that matches in document, text and number of pictures can be confused with
        // this one. hatBemerkung asks for more equal remarks than this count.
        if (spaeter.m_belegTyp == m_belegTyp && spaeter.m_belegId == m_belegId && spaeter.m_text == m_text
            && spaeter.m_bildAnzahl == m_bildAnzahl)
            ++m_spaeterGleiche;
        break;
    case Auftrag:
    case Kundenwechsel:
        break;
    }
    // Written with the document's number.
    setErneutBestellt({ belegnummer });
}

QString KordoVersandVermerk::getGesendetAm() const
{
    return amUm(m_beginn);
}

QString KordoVersandVermerk::getAnzahlText(int anzahl)
{
    // Up to twelve as a word, from 13 on in digits.
    return anzahl <= 12 ? Tz::zahlInWorten(anzahl) : QString::number(anzahl);
}

QString KordoVersandVermerk::getAmUm(const QDateTime &zeit)
{
    return amUm(zeit);
}

void KordoVersandVermerk::setGenommen(int id, const QString &text)
{
    // The document counts as this send's from now on: ordneZu looks for no other, keeps it from
    // the sender's other records, and entferne passes the id on to the list of own documents. The
    // text is kept for the times when the server cannot be asked.
    m_genommen = id;
    m_genommenText = text;
    if (get(m_id).isGueltig())
        schreibe(true);
}

void KordoVersandVermerk::addVorhandenen(int id)
{
    // An id already in the list needs no write. A new one makes passtZu refuse the document for
    // this send.
    if (m_vorhandene.contains(id))
        return;
    m_vorhandene.append(id);
    if (!get(m_id).isGueltig())
        return;
    schreibe(true);
}

void KordoVersandVermerk::addAbgelehnten(int id)
{
    // The id goes into both lists for two purposes: m_vorhandene makes passtZu refuse the
    // document, m_abgelehnt lets getAusschlussGrund name the clerk's decision as the reason. In
    // the second list alone the document would be offered again.
    if (!m_abgelehnt.contains(id))
        m_abgelehnt.append(id);
    if (!m_vorhandene.contains(id))
        m_vorhandene.append(id);
    if (get(m_id).isGueltig())
        schreibe(true);
}

void KordoVersandVermerk::benenneProfileUm(const QHash<QString, QString> &neueNamen)
{
    if (neueNamen.isEmpty())
        return;
    TzSettings *store = vermerkStore();
    store->beginGroup(VermerkGruppe);
    const QStringList ids = store->childKeys();
    store->endGroup();
    for (const QString &id : ids) {
        KordoVersandVermerk vermerk = get(id);
        if (!vermerk.isGueltig())
            continue;
        // A record can name a profile in three roles: as sender, as target of a moved document and
        // as holder of positions taken over. The tests for target and holder first ask whether the
        // role is in use at all, so that an empty name is not looked up.
        const bool absender = neueNamen.contains(vermerk.m_profil);
        const bool ziel = vermerk.m_zielKunde > 0 && neueNamen.contains(vermerk.m_zielProfil);
        const bool halter = vermerk.isUebernommen() && neueNamen.contains(vermerk.m_uebernommenProfil);
        if (!absender && !ziel && !halter)
            continue;
        if (absender)
            vermerk.m_profil = neueNamen.value(vermerk.m_profil);
        if (ziel)
            vermerk.m_zielProfil = neueNamen.value(vermerk.m_zielProfil);
        if (halter)
            vermerk.m_uebernommenProfil = neueNamen.value(vermerk.m_uebernommenProfil);
        // Each record is read, changed and written back under its own id, and each name is looked
        // up once, so swapped profile names cause no trouble here. The sync follows once, after
        // the lists have moved too.
        vermerk.schreibe(false);
    }

    // What a profile of the new name had known as its own stays so.
    benenneListenUm(store, EigeneGruppe, neueNamen, [](QJsonArray &liste, const QJsonValue &id) {
        // When two lists meet, the entry already under the new name wins over a moved one with the
        // same id, along with its origin. The limit then drops entries from the front, which is
        // the end where the earliest additions stand.
        if (!enthaeltEigene(liste, eigeneId(id)))
            liste.append(id);
        while (liste.size() > EigeneHoechstens)
            liste.removeFirst();
    });
    // Words for a renamed profile reach it under its new name.
    benenneListenUm(store, HinweisGruppe, neueNamen,
                    [](QJsonArray &liste, const QJsonValue &text) { liste.append(text); });
    store->sync();
    Tz::logInfo(QStringLiteral("Versandvermerke umbenannter Profile übernommen"),
                QStringList(neueNamen.keys()).join(QStringLiteral(", ")),
                QStringList(neueNamen.values()).join(QStringLiteral(", ")));
}

void KordoVersandVermerk::merkeHinweis(const QString &profil, int kunde, const QString &text)
{
    // Words wait in the list of the customer they are meant for, not of the one logged in now,
    // until entferneHinweise takes them out.
    TzSettings *store = vermerkStore();
    const QString schluessel = kundenSchluessel(HinweisGruppe, profil, kunde);
    QJsonArray liste = leseListe(store, schluessel);
    // The same word found again at a later log-in is told once.
    if (liste.contains(text))
        return;
    liste.append(text);
    schreibeListe(store, schluessel, liste);
    store->sync();
    Tz::logInfo(QStringLiteral("Hinweis für einen anderen Kunden vermerkt"), QStringLiteral("Kunde %1").arg(kunde),
                text);
}

QStringList KordoVersandVermerk::getHinweise(const QString &profil, int kunde)
{
    // Reads only. The words stay stored until the caller reports through entferneHinweise how many
    // were told, so a program end in between loses none.
    QStringList texte;
    const QJsonArray liste = leseListe(vermerkStore(), kundenSchluessel(HinweisGruppe, profil, kunde));
    for (const QJsonValue &text : liste)
        texte << text.toString();
    return texte;
}

void KordoVersandVermerk::entferneHinweise(const QString &profil, int kunde, int anzahl)
{
    TzSettings *store = vermerkStore();
    const QString schluessel = kundenSchluessel(HinweisGruppe, profil, kunde);
    QJsonArray liste = leseListe(store, schluessel);
    // Those told; one kept meanwhile waits for the next log-in.
    for (int i = 0; i < anzahl && !liste.isEmpty(); ++i)
        liste.removeFirst();
    // An emptied list loses its key, so no empty entries pile up for customers without words.
    if (liste.isEmpty())
        store->remove(schluessel);
    else
        schreibeListe(store, schluessel, liste);
    store->sync();
}

QSet<int> KordoVersandVermerk::getEigene(const QString &profil, int kunde)
{
    // Ids alone, for the quick test whether a document is known; getEigeneHerkunft reads the same
    // list with the origins.
    QSet<int> ids;
    const QJsonArray liste = leseListe(vermerkStore(), eigeneSchluessel(profil, kunde));
    for (const QJsonValue &id : liste)
        ids.insert(eigeneId(id));
    return ids;
}

QHash<int, KordoVersandVermerk::Herkunft> KordoVersandVermerk::getEigeneHerkunft(const QString &profil, int kunde)
{
    QHash<int, Herkunft> herkunft;
    const QJsonArray liste = leseListe(vermerkStore(), eigeneSchluessel(profil, kunde));
    for (const QJsonValue &wert : liste) {
        Herkunft eine;
        // A bare number gives an empty object here, so its origin has no source and an invalid
        // moment. The entry is kept all the same, and getAusschlussGrund falls back to a general
        // wording for it.
        const QJsonObject objekt = wert.toObject();
        eine.quelle = objekt.value(QStringLiteral("quelle")).toString();
        eine.gesendet =
            QDateTime::fromString(objekt.value(QStringLiteral("gesendet")).toString(), Qt::ISODate).toUTC();
        herkunft.insert(eigeneId(wert), eine);
    }
    return herkunft;
}

bool KordoVersandVermerk::fuegeEigeneHinzu(const QString &profil, int kunde, const QList<int> &ids,
                                           const Herkunft &herkunft)
{
    // Adds to the list without a sync and tells whether anything changed. merkeEigene syncs by
    // itself, while setBeantwortet uses this form to bring the record and the list to disk
    // together.
    TzSettings *store = vermerkStore();
    const QString schluessel = eigeneSchluessel(profil, kunde);
    QJsonArray liste = leseListe(store, schluessel);
    bool neu = false;
    for (const int id : ids) {
        // Passes over ids that name no document, and those known already. The first entry of a
        // document stays: an origin learned later does not replace it.
        if (id <= 0 || enthaeltEigene(liste, id))
            continue;
        // Without source and moment the short form is enough. The object form is used as soon as
        // one of the two is known.
        if (herkunft.quelle.isEmpty() && !herkunft.gesendet.isValid()) {
            liste.append(id);
        } else {
            liste.append(QJsonObject{ { QStringLiteral("id"), id },
                                      { QStringLiteral("quelle"), herkunft.quelle },
                                      { QStringLiteral("gesendet"), herkunft.gesendet.toString(Qt::ISODate) } });
        }
        neu = true;
    }
    if (!neu)
        return false;
    // Holds the list to EigeneHoechstens entries and drops the ones added first.
    while (liste.size() > EigeneHoechstens)
        liste.removeFirst();
    schreibeListe(store, schluessel, liste);
    return true;
}

void KordoVersandVermerk::merkeEigene(const QString &profil, int kunde, const QList<int> &ids,
                                      const Herkunft &herkunft)
{
    // When all ids were known there is nothing new on disk to secure, so neither a sync nor a log
    // line follows.
    if (!fuegeEigeneHinzu(profil, kunde, ids, herkunft))
        return;
    vermerkStore()->sync();
    Tz::logInfo(QStringLiteral("Eigene Belege vermerkt"), QStringLiteral("Kunde %1").arg(kunde),
                [&ids]() {
                    QStringList texte;
                    for (const int id : ids)
                        texte << QString::number(id);
                    return texte.join(QStringLiteral(", "));
                }());
}

void KordoVersandVermerk::setErfasst()
{
    // Only the answer is noted, no document. Should the program end before the clerk has seen the
    // confirmation, uebernimmUnterbrochene words the record as answered but not shown.
    m_beantwortet = true;
    schreibe(true);
    Tz::logInfo(QStringLiteral("Versand erfasst"), artKey(m_art) + QLatin1Char(' ') + m_quelle, m_id);
}

void KordoVersandVermerk::setBeantwortet(int belegId, const QString &text)
{
    m_genommen = belegId;
    m_genommenText = text;
    m_beantwortet = true;
    // Record and list of own documents are changed first and synced once below, so one sync covers
    // both. If the record has been removed meanwhile it is not written anew, but the document
    // still enters the list.
    if (get(m_id).isGueltig())
        schreibe(false);
    fuegeEigeneHinzu(m_profil, m_kunde, { belegId }, getHerkunft());
    vermerkStore()->sync();
    Tz::logInfo(QStringLiteral("Versand beantwortet"), m_quelle, QString::number(belegId));
}

QString KordoVersandVermerk::getBelegMitZeilen(const PelmoraBeleg &beleg)
{
    // Names a document so fully that the clerk can recognise it without opening it. gleicheAb and
    // nimmGefundene also store this text in the record, where it stands in for the document once
    // that cannot be read.
    QStringList zeilen;
    for (const PelmoraPosition &position : beleg.getPositionen(0)) {
        if (position.isArtikel())
            zeilen << tr("%1 (%2)").arg(position.getArtikelnummer(), position.getMenge().toString(Menge::Name));
    }
    // The order number and who ordered tell one send from another.
    const QString bestellnummer = beleg.getBestellnummer().trimmed();
    const QString besteller = beleg.getBestellername().trimmed();
    // The three parts go in by one arg call, which Qt replaces in a single pass. With a chain of
    // calls, a typed order number that contains "%3" would be taken for a place to fill.
    const QString kopf =
        tr("%1, %2, %3")
            .arg(getBelegText(beleg),
                 bestellnummer.isEmpty() ? tr("ohne Bestellnummer") : tr("Bestellnummer \"%1\"").arg(bestellnummer),
                 besteller.isEmpty() ? tr("ohne Besteller") : tr("Besteller \"%1\"").arg(besteller));
    return zeilen.isEmpty() ? kopf : tr("%1: %2").arg(kopf, zeilen.join(QStringLiteral(", ")));
}

QString KordoVersandVermerk::getZeilenText() const
{
    // Lines without an article number are left out, so a record whose lines carry ids alone gives
    // an empty text.
    QStringList texte;
    for (const Zeile &zeile : m_zeilen) {
        if (!zeile.artikelnummer.isEmpty())
            texte << tr("%1 (%2)").arg(zeile.artikelnummer, zeile.menge.toString(Menge::Name));
    }
    return texte.join(QStringLiteral(", "));
}

QString KordoVersandVermerk::getBeschreibung() const
{
    const QString wann = amUm(m_beginn);
    int anzahl = 0;
    for (const Zeile &zeile : m_zeilen) {
        // A line counts as soon as something identifies it: article id, number or position id.
        // Wholly empty lines do not raise the number shown.
        if (zeile.artikelId > 0 || !zeile.artikelnummer.isEmpty() || zeile.positionsId > 0)
            ++anzahl;
    }
    QString positionen = Tz::getAnzahlText(anzahl, tr("1 Position"), tr("%d Positionen"));
    QString was;
    switch (m_art) {
    case Bemerkung: {
        // The clerk knows a remark by its beginning and its document.
        QString anfang = m_text.simplified();
        // Longer than 60 signs: 59 of them and the ellipsis make 60 again. A text of exactly 60
        // stays whole.
        if (anfang.size() > 60)
            anfang = anfang.left(59) + QChar(0x2026);
        was = anfang.isEmpty() ? tr("Bemerkung zum Beleg %1").arg(m_belegnummer)
                               : tr("Bemerkung \"%1\" zum Beleg %2").arg(anfang, m_belegnummer);
        // For a remark the bracket tells the number of pictures, as it has no positions to count.
        positionen = m_bildAnzahl == 0 ? tr("ohne Bilder")
                                       : Tz::getAnzahlText(m_bildAnzahl, tr("1 Bild"), tr("%d Bilder"));
        break;
    }
    case Auftrag:
        was = m_anfrage ? tr("Anfrage aus dem Warenkorb \"%1\"").arg(m_quelle)
                        : tr("Auftrag aus dem Warenkorb \"%1\"").arg(m_quelle);
        break;
    case Gutschrift:
        was = tr("Gutschriftsantrag");
        break;
    case Reklamation:
        was = tr("Reklamation");
        break;
    case Kundenwechsel:
        was = tr("Verschieben des Belegs %1 zur Kundennummer %2").arg(m_belegnummer, QString::number(m_zielKunde));
        break;
    }
    if (m_art == Gutschrift || m_art == Reklamation) {
        // The clerk knows a return by its articles.
        QStringList nummern;
        for (const Zeile &zeile : m_zeilen) {
            // Each number is named once, even when several lines return the same article.
            if (!zeile.artikelnummer.isEmpty() && !nummern.contains(zeile.artikelnummer))
                nummern << zeile.artikelnummer;
        }
        if (!nummern.isEmpty())
            was += QLatin1Char(' ') + tr("über %1").arg(nummern.join(QStringLiteral(", ")));
    }
    // A moved document has neither positions nor pictures to tell, so its sentence does without
    // the bracket.
    QString text = m_art == Kundenwechsel ? tr("%1, gesendet %2").arg(was, wann)
                                          : tr("%1 (%2), gesendet %3").arg(was, positionen, wann);
    if (!m_referenz.isEmpty())
        text += QLatin1String(", ") + tr("Bestellnummer \"%1\"").arg(m_referenz);
    return text;
}

QString KordoVersandVermerk::getBericht() const
{
    // Full sentences throughout, since getHtml and meldeUnterbrocheneBelege append theirs after a
    // blank.
    QString bericht = getBeschreibung() + QLatin1Char('.');
    if (!m_fruehere.isEmpty()) {
        // The earlier sends whose records this client kept are named with
        // the lines each sent where they differ from this one's; each is
        // looked at on its own. Of those an older client kept only when
        // they began, and that their outcome was unknown then.
        QStringList bekannt;
        QStringList nurBeginn;
        for (int i = 0; i < m_fruehere.size(); ++i) {
            const QString wann = amUm(m_fruehere.at(i));
            const Frueher frueher = m_fruehereAngaben.value(i);
            // An entry without id is one of which only the moment is known, so its lines cannot be
            // compared. It goes into a list of its own with its own sentence.
            if (frueher.id.isEmpty()) {
                nurBeginn << wann;
                continue;
            }
            // Compares the earlier lines with those of this send. With A 5 then and A 3 now the
            // clerk reads the change for A; an empty result is worded as the same positions.
            const QStringList anders = getAenderungen(frueher.zeilen, m_zeilen, tr("in diesem Senden"));
            bekannt << (anders.isEmpty() ? tr("%1 mit denselben Positionen").arg(wann)
                                         : tr("%1 mit anderen Positionen (%2)").arg(wann, anders.join(QStringLiteral("; "))));
        }
        if (!nurBeginn.isEmpty())
            bericht += QLatin1Char(' ')
                       + tr("Dieselben Positionen wurden vorher schon gesendet, ebenfalls mit unbekanntem Ergebnis: "
                            "%1.")
                             .arg(nurBeginn.join(QStringLiteral(", ")));
        if (!bekannt.isEmpty())
            bericht += QLatin1Char(' ')
                       + tr("Derselbe Warenkorb wurde vorher schon gesendet: %1.").arg(bekannt.join(QStringLiteral(", ")));
    }
    if (!m_grund.isEmpty())
        bericht += QLatin1Char(' ') + tr("Grund: %1").arg(m_grund.simplified());
    return bericht;
}

QString KordoVersandVermerk::getBelegText(const PelmoraBeleg &beleg)
{
    // The moment of creation is preferred, then the date of the document, and with neither the
    // number stands alone. For a document of which only the id is known the text can be empty,
    // which getHtml tests before it names an order.
    const Datum erstellt = beleg.getErstellt(1);
    if (erstellt.isValid())
        return tr("%1 vom %2").arg(beleg.getBelegnummer(), erstellt.toDisplayString(0));
    if (beleg.getBelegdatum().isValid())
        return tr("%1 vom %2").arg(beleg.getBelegnummer(), beleg.getBelegdatum().toString(QStringLiteral("dd.MM.yyyy")));
    return beleg.getBelegnummer();
}

KordoVersandVermerk::Abgleich KordoVersandVermerk::gleicheAb(const QList<KordoVersandVermerk> &vermerke,
                                                             const PelmoraBelegListe &liste)
{
    Abgleich abgleich;
    // For a list the caller has read already. Each record is held against this same list, and the
    // list of texts for unchecked records gets one empty entry per record, so indexes agree. The
    // profile stays unset, so getHtml does not name the customer of a send.
    abgleich.geprueft = true;
    abgleich.vermerke = vermerke;
    abgleich.liste = liste;
    QList<const PelmoraBelegListe *> listen;
    for (int i = 0; i < vermerke.size(); ++i) {
        abgleich.ungeprueft.append(QString());
        listen.append(&liste);
    }
    ordneZu(abgleich, listen);
    return abgleich;
}

// Shares the listed documents out among the records; listen has one entry per record, null where
// its customer could not be read. The first pass settles for each record what it made or may have
// made. The second explains the documents that do not count, and it needs the first to be
// complete, since a document taken by a later record is a reason for an earlier one too.
void KordoVersandVermerk::ordneZu(Abgleich &abgleich, const QList<const PelmoraBelegListe *> &listen)
{
    // Every open record of an order may have made what the server lists,
    // not only those looked at now.
    QList<KordoVersandVermerk> offen = getAlle(Auftrag);
    for (const KordoVersandVermerk &vermerk : qAsConst(abgleich.vermerke)) {
        const bool dabei = std::any_of(offen.cbegin(), offen.cend(), [&vermerk](const KordoVersandVermerk &v) {
            return v.getId() == vermerk.getId();
        });
        // Records that are not in the store, or not as orders, join as well, so that those given
        // by the caller also compete with each other.
        if (!dabei)
            offen.append(vermerk);
    }
    abgleich.belege.clear();
    abgleich.kandidaten.clear();
    abgleich.ausgeschlossen.clear();
    abgleich.andereSendungen.clear();
    abgleich.nichtImWartezustand.clear();
    QHash<QString, QSet<int>> eigene;
    QHash<QString, QHash<int, Herkunft>> herkunft;
    // Per record: the documents it does not take, with where they came from.
    QList<QSet<int>> bekanntJe;
    QList<QHash<int, Herkunft>> vonWemJe;
    for (int i = 0; i < abgleich.vermerke.size(); ++i) {
        const KordoVersandVermerk &vermerk = abgleich.vermerke.at(i);
        // The result lists get their entry before the test below can leave the round. They are
        // read by the index of the record, so a record without a list must have empty entries and
        // not none.
        abgleich.belege.append(QList<PelmoraBelegWrapper>());
        abgleich.kandidaten.append(QList<PelmoraBelegWrapper>());
        abgleich.ausgeschlossen.append(QStringList());
        abgleich.andereSendungen.append(QStringList());
        bekanntJe.append(QSet<int>());
        vonWemJe.append(QHash<int, Herkunft>());
        const PelmoraBelegListe *liste = listen.value(i);
        if (!liste)
            continue;
        // Key of the sender, so that his own documents are read from the store once. The line
        // break keeps the parts apart: profile "Nord1" with customer 2 and "Nord" with customer 12
        // would otherwise both give "Nord12".
        const QString absender = vermerk.getProfil() + QLatin1Char('\n') + QString::number(vermerk.getKunde());
        if (!eigene.contains(absender)) {
            eigene.insert(absender, getEigene(vermerk.getProfil(), vermerk.getKunde()));
            herkunft.insert(absender, getEigeneHerkunft(vermerk.getProfil(), vermerk.getKunde()));
        }
        // The documents the client knows as its own, and those another open
        // record of the sender took, which stay that send's while its record
        // lives.
        QSet<int> &bekannt = bekanntJe[i];
        QHash<int, Herkunft> &vonWem = vonWemJe[i];
        // A copy for this record, as the additions below differ from one record to the next: a
        // record's own document must not become a reason against itself.
        bekannt = eigene[absender];
        vonWem = herkunft[absender];
        for (const KordoVersandVermerk &anderer : qAsConst(offen)) {
            if (anderer.getId() == vermerk.getId() || anderer.getGenommen() <= 0 || !gleicheAbsender(anderer, vermerk)
                || bekannt.contains(anderer.getGenommen()))
                continue;
            bekannt.insert(anderer.getGenommen());
            vonWem.insert(anderer.getGenommen(), anderer.getHerkunft());
        }
        if (vermerk.getGenommen() > 0) {
            // The server's answer or the clerk named the document already.
            for (const PelmoraBelegWrapper &beleg : liste->getBelege()) {
                if (!beleg.isNull() && beleg->getId() == vermerk.getGenommen())
                    abgleich.belege[i] = { beleg };
            }
            if (abgleich.belege.at(i).isEmpty()) {
                // Gone from the pending documents since: still the order the
                // answer named, and no other is looked for.
                PelmoraAuftrag genommen;
                genommen.setId(vermerk.getGenommen());
                abgleich.belege[i] = { PelmoraBelegWrapper(new PelmoraAuftrag(genommen)) };
                abgleich.nichtImWartezustand.insert(i);
            }
            // With the document named, there are no candidates to put to the clerk and no other
            // sends to show; the second pass still explains the remaining documents.
            continue;
        }
        QList<PelmoraBelegWrapper> kandidaten;
        for (const PelmoraBelegWrapper &beleg : vermerk.findeBelege(*liste)) {
            // findeBelege knows only this record. The documents that belong to other sends are
            // taken out here.
            if (!bekannt.contains(beleg->getId()))
                kandidaten.append(beleg);
        }
        // Every other open send of the sender that could have made one of
        // them: the clerk is shown them beside the question.
        abgleich.andereSendungen[i] = andereSendungen(vermerk, offen, [&kandidaten](const KordoVersandVermerk &anderer) {
            return std::any_of(kandidaten.cbegin(), kandidaten.cend(), [&anderer](const PelmoraBelegWrapper &beleg) {
                return anderer.passtZu(*beleg.data());
            });
        });
        // Certain only when the record knows what was there as it began,
        // and one order alone came since that no other send can have made.
        const bool sicher =
            vermerk.isVorhandeneGelesen() && kandidaten.size() == 1 && abgleich.andereSendungen.at(i).isEmpty();
        // One new order of these lines, a list read before the send and no other open send that
        // fits: the order is taken as found. If a second basket with the same lines was sent
        // meanwhile, the same order becomes a candidate and the clerk decides. A record that could
        // not read the list beforehand gets a question too, even with one single order.
        if (sicher)
            abgleich.belege[i] = kandidaten;
        else
            abgleich.kandidaten[i] = kandidaten;
    }
    // The orders of each record's lines that do not count, each with why;
    // one another record of the sender takes now is that send's.
    for (int i = 0; i < abgleich.vermerke.size(); ++i) {
        const PelmoraBelegListe *liste = listen.value(i);
        if (!liste)
            continue;
        const KordoVersandVermerk &vermerk = abgleich.vermerke.at(i);
        QSet<int> &bekannt = bekanntJe[i];
        QHash<int, Herkunft> &vonWem = vonWemJe[i];
        for (int j = 0; j < abgleich.vermerke.size(); ++j) {
            const KordoVersandVermerk &anderer = abgleich.vermerke.at(j);
            // Only documents found for certain or named already count here; a mere candidate of
            // another record is no reason against this one. The test on the known ids keeps an
            // origin read earlier from being replaced.
            if (j == i || abgleich.belege.at(j).isEmpty() || !gleicheAbsender(anderer, vermerk)
                || bekannt.contains(abgleich.belege.at(j).first()->getId()))
                continue;
            bekannt.insert(abgleich.belege.at(j).first()->getId());
            vonWem.insert(abgleich.belege.at(j).first()->getId(), anderer.getHerkunft());
        }
        // Documents the record takes or asks about need no explanation.
        QSet<int> gezaehlt;
        for (const PelmoraBelegWrapper &beleg : abgleich.belege.at(i) + abgleich.kandidaten.at(i))
            gezaehlt.insert(beleg->getId());
        for (const PelmoraBelegWrapper &beleg : liste->getBelege()) {
            if (beleg.isNull() || gezaehlt.contains(beleg->getId()) || !vermerk.hatZeilen(*beleg.data()))
                continue;
            const QString grund = vermerk.getAusschlussGrund(*beleg.data(), bekannt, vonWem);
            // An empty reason means that no rule here speaks against the document, and it is then
            // not listed as excluded.
            if (!grund.isEmpty())
                abgleich.ausgeschlossen[i] << tr("%1 (%2)").arg(getBelegText(*beleg.data()), grund);
        }
    }
}

QStringList KordoVersandVermerk::getAndereSendungen(const PelmoraBeleg &beleg) const
{
    // The question of ordneZu for one document: which other open orders of the same sender could
    // have made it.
    return andereSendungen(*this, getAlle(Auftrag),
                           [&beleg](const KordoVersandVermerk &anderer) { return anderer.passtZu(beleg); });
}

QString KordoVersandVermerk::getAusschlussGrund(const PelmoraBeleg &beleg, const QSet<int> &eigene,
                                                const QHash<int, Herkunft> &herkunft) const
{
    const int id = beleg.getId();
    // The order of the tests decides which reason the clerk reads, as several can hold at once. A
    // rejected document also stands among those present at the start, so the rejection has to be
    // asked first, or it would be told as having been there before.
    if (m_abgelehnt.contains(id))
        return abgelehntGrund();
    if (eigene.contains(id)) {
        const Herkunft von = herkunft.value(id);
        // Entries kept as a bare id have no origin to name.
        if (von.quelle.isEmpty() || !von.gesendet.isValid())
            return tr("als Beleg dieses Programms bekannt");
        const QDateTime lokal = von.gesendet.toLocalTime();
        // On the day of this send the time is enough; for another day the date is named as well.
        // Both dates are compared in local time, as the clerk sees them.
        const QString wann = lokal.date() == m_beginn.toLocalTime().date()
                                 ? tr("um %1 Uhr").arg(lokal.time().toString(QStringLiteral("hh:mm")))
                                 : tr("am %1 um %2 Uhr")
                                       .arg(lokal.date().toString(QStringLiteral("dd.MM.yyyy")),
                                            lokal.time().toString(QStringLiteral("hh:mm")));
        return tr("von diesem Programm aus dem Warenkorb \"%1\" %2 gesendet").arg(von.quelle, wann);
    }
    // Came after the first of the basket's earlier sends of these lines
    // began: that one may have made it.
    if (m_vorhandene.contains(id) && !m_fruehere.isEmpty() && m_ersteGelesen && !m_ersteVorhandene.contains(id)) {
        // Say the first send found document 7 pending, and this one found 7 and 9. Then 9 came in
        // between and may be the work of the first send, while 7 was there before both and gets
        // the plain reason below. This test has to come first, since 9 would pass the plain one as
        // well.
        const QDateTime erstes = m_fruehere.first().toLocalTime();
        return tr("kam nach dem Senden dieses Warenkorbs am %1 um %2 Uhr an und kann aus jenem Senden stammen")
            .arg(erstes.date().toString(QStringLiteral("dd.MM.yyyy")), erstes.time().toString(QStringLiteral("hh:mm")));
    }
    if (m_vorhandene.contains(id))
        return tr("stand schon vor diesem Senden im Wartezustand");
    // The same comparison as in passtZu, worded here by whether the document has no order number
    // or a different one.
    if (!m_referenz.isEmpty() && beleg.getBestellnummer().trimmed() != m_referenz)
        return beleg.getBestellnummer().trimmed().isEmpty()
                   ? tr("ohne die Bestellnummer \"%1\" dieses Sendens").arg(m_referenz)
                   : tr("mit der Bestellnummer \"%1\" statt \"%2\"").arg(beleg.getBestellnummer().trimmed(),
                                                                      m_referenz);
    return QString();
}

KordoVersandVermerk::Abgleich KordoVersandVermerk::gleicheAb(const QList<KordoVersandVermerk> &vermerke,
                                                             PelmoraClientRequest &request)
{
    // The variant that asks the server itself. It reads the pending documents once per customer,
    // leaves the sharing out to ordneZu, and then keeps what was seen in the records. A failed
    // read for the session's own customer marks the whole look as failed; one for another customer
    // affects only that customer's records.
    const PelmoraClientSettings::Profil aktuell = request.getProfil();
    Abgleich abgleich;
    abgleich.profil = aktuell;
    abgleich.vermerke = vermerke;
    abgleich.geprueft = true;
    QList<const PelmoraBelegListe *> listen;
    for (int i = 0; i < vermerke.size(); ++i) {
        abgleich.ungeprueft.append(QString());
        listen.append(nullptr);
    }
    // The documents of each customer are read once.
    QHash<QString, PelmoraBelegListe> gelesen;
    QStringList schluesselJe;
    QHash<QString, QString> fehler;
    for (int i = 0; i < vermerke.size(); ++i) {
        const KordoVersandVermerk &vermerk = vermerke.at(i);
        const bool eigen = vermerk.gehoertZu(aktuell);
        // Records of the session's own customer share the empty key, so one read serves them all.
        // The others are grouped by profile and customer.
        const QString schluessel =
            eigen ? QString() : vermerk.getProfil() + QLatin1Char('\n') + QString::number(vermerk.getKunde());
        // A failure is remembered like a result, so a customer who cannot be read is tried once
        // and not again for each of his records.
        if (!gelesen.contains(schluessel) && !fehler.contains(schluessel)) {
            if (eigen) {
                const PelmoraBelegListe liste = request.getWartezustandBelege(1, Datum());
                if (request.hasFehler() || request.hasServerMeldung()) {
                    // Nothing of the session's own documents: as before, the
                    // whole look failed.
                    abgleich.geprueft = false;
                    abgleich.fehler = request.hasServerMeldung() ? request.getServerMeldung() : request.getFehler();
                    fehler.insert(schluessel, abgleich.fehler);
                } else {
                    gelesen.insert(schluessel, liste);
                    abgleich.liste = liste;
                }
            } else {
                const PelmoraClientSettings *settings = PelmoraClientSettings::instance();
                const PelmoraClientSettings::Profil profil =
                    settings ? settings->getProfil(vermerk.getProfil()) : PelmoraClientSettings::Profil();
                // The stored profile may have been changed since the send. With another customer
                // number or another server, the look would go through somebody else's documents
                // and "nothing found" would be wrong. A record without a server skips that
                // comparison.
                if (profil.name.isEmpty() || profil.kundennummer != vermerk.getKunde()
                    || (!vermerk.getServer().isEmpty() && profil.server != vermerk.getServer())) {
                    // An empty reason on purpose: no request was made, so the text below has no
                    // error to quote. The entry itself still keeps the customer from being tried
                    // again.
                    fehler.insert(schluessel, QString());
                } else {
                    // A request of its own for the other customer, so the session's request keeps
                    // its profile and its error state.
                    PelmoraClientRequest andere(profil, request.getClientType());
                    const PelmoraBelegListe liste = andere.getWartezustandBelege(1, Datum());
                    if (andere.hasFehler() || andere.hasServerMeldung())
                        fehler.insert(schluessel, andere.hasServerMeldung() ? andere.getServerMeldung()
                                                                            : andere.getFehler());
                    else
                        gelesen.insert(schluessel, liste);
                }
            }
        }
        schluesselJe.append(schluessel);
        // For the session's own customer the failure is told once, through geprueft and fehler. A
        // foreign record gets its text here, with what the last successful look there had found,
        // if there was one.
        if (!gelesen.contains(schluessel) && !eigen) {
            // What an earlier look found there is named: the clerk may just
            // have read it.
            const QStringList gesehen = vermerk.getZuletztGesehen();
            const QDateTime um = vermerk.getZuletztGesehenUm().toLocalTime();
            const QString kunde = QString::number(vermerk.getKunde());
            QString text;
            // No moment means that no look has worked so far, which differs from a look that found
            // nothing: that one leaves a valid moment and an empty list.
            if (!um.isValid()) {
                text = tr("Dieser Versand ging für Kunde %1 (Profil \"%2\") hinaus; ob dort ein Auftrag angelegt "
                          "wurde, konnte von hier aus nicht geprüft werden.")
                           .arg(kunde, vermerk.getProfil());
            } else {
                // A look that found nothing of it says so as well.
                const QString befund =
                    gesehen.isEmpty()
                        ? tr("stand dort im Wartezustand kein Auftrag, der aus diesem Senden stammen kann")
                        : tr("stand dort im Wartezustand: %1").arg(gesehen.join(QStringLiteral("; ")));
                text = tr("Dieser Versand ging für Kunde %1 (Profil \"%2\") hinaus. Beim letzten Nachsehen am %3 um "
                          "%4 Uhr %5. Von hier aus kann dort nicht erneut nachgesehen werden.")
                           .arg(kunde, vermerk.getProfil(), um.toString(QStringLiteral("dd.MM.yyyy")),
                                um.toString(QStringLiteral("HH:mm")), befund);
            }
            if (!fehler.value(schluessel).isEmpty())
                text += QLatin1Char(' ') + tr("Grund: %1").arg(fehler.value(schluessel).simplified());
            abgleich.ungeprueft[i] = text;
        }
    }
    // The pointers are taken only now that gelesen is complete. Taken in the loop above, they
    // could point to values that a later insert has moved.
    for (int i = 0; i < vermerke.size(); ++i) {
        const auto it = gelesen.constFind(schluesselJe.value(i));
        if (it != gelesen.constEnd())
            listen[i] = &it.value();
    }
    ordneZu(abgleich, listen);
    // What was found among the documents of a send's customer is kept with
    // its record, for a look from where they cannot be read.
    for (int i = 0; i < vermerke.size(); ++i) {
        // A record whose customer could not be read keeps what an earlier look noted; an empty
        // result written here would read as "looked and found nothing".
        if (!listen.at(i))
            continue;
        QStringList gesehen;
        for (const QList<PelmoraBelegWrapper> &belege : { abgleich.belege.value(i), abgleich.kandidaten.value(i) }) {
            for (const PelmoraBelegWrapper &beleg : belege)
                gesehen << getBelegMitZeilen(*beleg.data());
        }
        // The caller's copy too: a record it writes back keeps it.
        KordoVersandVermerk &kopie = abgleich.vermerke[i];
        kopie.m_gesehen = gesehen;
        kopie.m_gesehenUm = TzClock::jetzt().toUTC();
        // Read afresh and changed in these two fields only. Writing the caller's copy instead
        // could undo what has been stored since it was read, and a record already removed is not
        // created again.
        KordoVersandVermerk gespeichert = get(kopie.getId());
        if (!gespeichert.isGueltig())
            continue;
        gespeichert.m_gesehen = gesehen;
        gespeichert.m_gesehenUm = kopie.m_gesehenUm;
        gespeichert.schreibe(false);
    }
    // An order of the session's own customer that left the pending documents
    // is read by its id: the clerk reads its number.
    for (const int i : qAsConst(abgleich.nichtImWartezustand)) {
        // The request can read only documents of its own customer, so orders of other customers
        // keep the entry that holds the id alone.
        if (!vermerke.at(i).gehoertZu(aktuell))
            continue;
        const PelmoraBelegWrapper beleg = request.getBeleg(PelmoraBeleg::Auftrag, vermerke.at(i).getGenommen(), false);
        // Where the read fails or brings another document, the entry with the bare id stays, and
        // getHtml then words the order without a number.
        if (!request.hasFehler() && !request.hasServerMeldung() && !beleg.isNull()
            && beleg->getId() == vermerke.at(i).getGenommen())
            abgleich.belege[i] = { beleg };
    }
    return abgleich;
}

QString KordoVersandVermerk::Abgleich::getHtml(const QList<int> &nur) const
{
    QStringList punkte;
    for (int i = 0; i < vermerke.size(); ++i) {
        // nur holds indexes into vermerke, and an empty list stands for all of them.
        if (!nur.isEmpty() && !nur.contains(i))
            continue;
        const KordoVersandVermerk &vermerk = vermerke.at(i);
        QString punkt = vermerk.getBericht();
        // The profile is known only when the check went through a request. The customer is named
        // just for sends that belong to another than the one logged in.
        if (!profil.name.isEmpty() && !vermerk.gehoertZu(profil))
            punkt += QLatin1Char(' ')
                     + tr("Gesendet für Kunde %1 (Profil \"%2\").")
                           .arg(QString::number(vermerk.getKunde()), vermerk.getProfil());
        // The branches run from the special to the general: a record of its own that could not be
        // checked, then the result of a look that worked, then what the record remembers when the
        // look failed: its order or, lacking one, the last thing seen.
        if (!ungeprueft.value(i).isEmpty()) {
            punkt += QLatin1Char(' ') + ungeprueft.at(i);
        } else if (geprueft) {
            const QList<PelmoraBelegWrapper> gefunden = belege.value(i);
            QStringList texte;
            for (const PelmoraBelegWrapper &beleg : gefunden)
                texte << getBelegText(*beleg.data());
            QStringList moegliche;
            for (const PelmoraBelegWrapper &beleg : kandidaten.value(i))
                moegliche << getBelegText(*beleg.data());
            // The choice of sentence below goes from certain to open: an order known but no longer
            // pending, one candidate, several, nothing at all, only excluded ones, and last the
            // documents found.
            const bool auftrag = vermerk.getArt() == Auftrag;
            const QStringList andere = ausgeschlossen.value(i);
            // The lines of this send by name: the basket may hold others by now.
            const QString zeilen = vermerk.getZeilenText();
            QString satz;
            if (nichtImWartezustand.contains(i) && !texte.value(0).isEmpty())
                satz = tr("Der Server hat aus diesem Senden den Auftrag %1 mit den Positionen %2 angelegt; er steht "
                          "nicht mehr im Wartezustand.")
                           .arg(texte.first(), zeilen);
            else if (nichtImWartezustand.contains(i))
                satz = tr("Der Server hat aus diesem Senden einen Auftrag mit den Positionen %1 angelegt; er steht "
                          "nicht mehr im Wartezustand.")
                           .arg(zeilen);
            else if (moegliche.size() == 1)
                satz = tr("Im Wartezustand steht der Auftrag %1 mit den Positionen %2; ob er aus diesem Senden "
                          "entstand, ist nicht sicher.")
                           .arg(moegliche.first(), zeilen);
            else if (!moegliche.isEmpty())
                satz = tr("Im Wartezustand stehen die Aufträge %1 mit den Positionen %2; welcher davon aus diesem "
                          "Senden entstand, ist nicht sicher.")
                           .arg(moegliche.join(QStringLiteral(", ")), zeilen);
            else if (texte.isEmpty() && andere.isEmpty())
                satz = (auftrag ? tr("Im Wartezustand steht kein Auftrag mit den Positionen %1.")
                                : tr("Im Wartezustand steht kein Beleg mit den Positionen %1."))
                           .arg(zeilen);
            else if (texte.isEmpty())
                // Never "none" for a list the client filtered: what is
                // there, and why it does not count.
                satz = (auftrag ? tr("Im Wartezustand stehen mit den Positionen %1 nur Aufträge, die nicht aus "
                                     "diesem Senden stammen: %2.")
                                : tr("Im Wartezustand stehen mit den Positionen %1 nur Belege, die nicht aus "
                                     "diesem Senden stammen: %2."))
                           .arg(zeilen, andere.join(QStringLiteral("; ")));
            else if (texte.size() == 1)
                satz = (auftrag ? tr("Im Wartezustand steht der Auftrag %1 mit den Positionen %2.")
                                : tr("Im Wartezustand steht der Beleg %1 mit den Positionen %2."))
                           .arg(texte.first(), zeilen);
            else
                satz = (auftrag ? tr("Im Wartezustand stehen die Aufträge %1 mit den Positionen %2.")
                                : tr("Im Wartezustand stehen die Belege %1 mit den Positionen %2."))
                           .arg(texte.join(QStringLiteral(", ")), zeilen);
            // When nothing was found, the excluded documents are already the main sentence above,
            // so they are added only beside a found or possible one.
            if (!andere.isEmpty() && (!texte.isEmpty() || !moegliche.isEmpty()))
                satz += QLatin1Char(' ')
                        + tr("Nicht aus diesem Senden stammen: %1.").arg(andere.join(QStringLiteral("; ")));
            // True when this send is known to have an order, whether it is still pending or not.
            // The wording and the count below depend on it.
            const bool mitAuftrag = !gefunden.isEmpty() || nichtImWartezustand.contains(i);
            // The orders the earlier sends of the same basket made: those
            // known as theirs as this one began, and those of the earlier
            // sends looked at here. With an order of this send as well, the
            // lines stand in both.
            QStringList frueher = vermerk.getFruehereAuftraege();
            for (int j = 0; j < vermerke.size(); ++j) {
                // Takes only records that are an earlier send of this one and have a document of
                // their own in this look.
                if (j == i || !vermerk.getFruehereIds().contains(vermerke.at(j).getId()) || belege.value(j).isEmpty())
                    continue;
                frueher << tr("%1 aus dem Senden %2")
                               .arg(getBelegMitZeilen(*belege.at(j).first().data()), vermerke.at(j).getGesendetAm());
            }
            // Ordered again by a later send of this client: an order of
            // this send is one more order of the lines. Every order named
            // is counted, whichever send made it.
            const QStringList erneut = vermerk.getErneutBestellt();
            // Counts the orders of the same lines made by other sends. One from an earlier send
            // and two from later ones make 3; with the one of this send gesamt says four.
            const int andereAuftraege = int(frueher.size() + erneut.size());
            const QString gesamt = getAnzahlText(andereAuftraege + 1);
            // The total is told once: here when the lines were not ordered again, otherwise in the
            // sentence about the later orders below.
            if (mitAuftrag && !frueher.isEmpty())
                satz += QLatin1Char(' ')
                        + (frueher.size() == 1
                               ? tr("Aus dem früheren Senden desselben Warenkorbs stammt ebenfalls ein Auftrag: %1.")
                               : tr("Aus früheren Sendungen desselben Warenkorbs stammen ebenfalls Aufträge: %1."))
                              .arg(frueher.join(QStringLiteral("; ")))
                        + (erneut.isEmpty() ? QLatin1Char(' ')
                                                  + tr("Die Positionen stehen damit in %1 Aufträgen; bitte prüfen "
                                                       "Sie, welcher bleiben soll.")
                                                        .arg(gesamt)
                                            : QString());
            else if (!frueher.isEmpty())
                satz += QLatin1Char(' ')
                        + (frueher.size() == 1
                               ? tr("Aus dem früheren Senden desselben Warenkorbs stammt der Auftrag %1.")
                               : tr("Aus früheren Sendungen desselben Warenkorbs stammen die Aufträge %1."))
                              .arg(frueher.join(QStringLiteral("; ")));
            if (!erneut.isEmpty()) {
                const QString bestellt =
                    (erneut.size() == 1 ? tr("Die Positionen wurden danach erneut gesendet und mit dem Auftrag %1 "
                                             "bestellt.")
                                        : tr("Die Positionen wurden danach erneut gesendet und mit den Aufträgen %1 "
                                             "bestellt."))
                        .arg(erneut.join(QStringLiteral(", ")));
                QString folge;
                // Three endings: this send has an order, so the total is certain; it has
                // candidates, and each of them holds the lines, so two candidates and one later
                // order make three; or nothing is there yet, and the total is told for the case
                // that the server still files one.
                if (mitAuftrag)
                    folge = tr("Mit dem Auftrag aus diesem Senden stehen sie damit in %1 Aufträgen; bitte prüfen "
                               "Sie, welcher bleiben soll.")
                                .arg(gesamt);
                else if (!moegliche.isEmpty())
                    // Each order named holds the lines, whichever send made it.
                    folge = tr("Stammt einer der genannten Aufträge aus diesem Senden, stehen sie in %1 Aufträgen.")
                                .arg(getAnzahlText(int(moegliche.size()) + andereAuftraege));
                else
                    folge = tr("Legt der Server aus diesem Senden noch einen Auftrag an, stehen sie in %1 "
                               "Aufträgen; Pelmora kordo nennt ihn dann.")
                                .arg(gesamt);
                satz += QLatin1Char(' ') + bestellt + QLatin1Char(' ') + folge;
            }
            punkt += QLatin1Char(' ') + satz;
        } else if (vermerk.getGenommen() > 0) {
            // The look failed: the order the record holds is still its own,
            // named as it was last known.
            punkt += QLatin1Char(' ')
                     + (vermerk.getGenommenText().isEmpty()
                            ? tr("Der Server hat aus diesem Senden einen Auftrag angelegt.")
                            : tr("Der Server hat aus diesem Senden den Auftrag %1 angelegt.")
                                  .arg(vermerk.getGenommenText()));
        } else if (!vermerk.getZuletztGesehen().isEmpty() && vermerk.getZuletztGesehenUm().isValid()) {
            const QDateTime um = vermerk.getZuletztGesehenUm().toLocalTime();
            punkt += QLatin1Char(' ')
                     + tr("Beim letzten Nachsehen am %1 um %2 Uhr stand im Wartezustand: %3.")
                           .arg(um.toString(QStringLiteral("dd.MM.yyyy")), um.toString(QStringLiteral("HH:mm")),
                                vermerk.getZuletztGesehen().join(QStringLiteral("; ")));
        }
        punkte << punkt;
    }
    QString html = Tz::listToHtml(punkte, Tz::HtmlListePunkte);
    // The error text is put straight into the HTML here, hence the escaping. The points above have
    // gone through Tz::listToHtml.
    if (!geprueft) {
        // A sentence of its own, ended, before whatever the question asks.
        html += tr("Der Wartezustand konnte nicht abgefragt werden: %1").arg(alsSatz(fehler).toHtmlEscaped())
                + QStringLiteral("<br>");
    }
    return html;
}

QString KordoVersandVermerk::getVerwerfenHinweis(const QStringList &ids, PelmoraClientRequest &request,
                                                QStringList *erklaert)
{
    // Only orders of unknown outcome are worth a question. With none among the ids the result is
    // empty, and no request goes to the server.
    QList<KordoVersandVermerk> vermerke;
    for (const QString &id : ids) {
        const KordoVersandVermerk vermerk = get(id);
        if (vermerk.isGueltig() && vermerk.isUnbekannt() && vermerk.getArt() == Auftrag)
            vermerke.append(vermerk);
    }
    if (vermerke.isEmpty())
        return QString();
    Abgleich abgleich = gleicheAb(vermerke, request);
    // Found orders are written into their records before anything is worded, so the finding lasts
    // even if the clerk breaks off after reading.
    abgleich.nimmGefundene();
    int gefunden = 0;
    for (int i = 0; i < abgleich.vermerke.size(); ++i) {
        if (abgleich.belege.value(i).isEmpty())
            continue;
        ++gefunden;
        // The ids whose outcome the clerk now learns. Handed to gibFreiOhneEntscheidung, they let
        // those records go, while the ones not listed stay until the next log-in. The pointer may
        // be null when the caller has no use for them.
        if (erklaert)
            erklaert->append(abgleich.vermerke.at(i).getId());
    }
    QString text = tr("Bei folgenden Sendungen dieser Positionen ist unbekannt geblieben, ob der Server den Auftrag "
                      "angelegt hat:")
                   + abgleich.getHtml();
    // Told only if at least one send stays unclear, for it describes what happens to the records
    // that are kept.
    if (gefunden < abgleich.vermerke.size())
        text += tr("Werden die Positionen verworfen, bleibt das unterbrochene Senden vermerkt: bei der nächsten "
                   "Anmeldung nennt Pelmora kordo, was der Server daraus gemacht hat.");
    return text;
}

void KordoVersandVermerk::Abgleich::addAbgelehnt(int index, const PelmoraBeleg &beleg, bool andererVersand)
{
    // Changes only the texts of this look, so that the clerk reads his decision at once. The
    // record itself learns of it through addAbgelehnten, and the list of candidates is not touched
    // here.
    if (index < 0 || index >= ausgeschlossen.size())
        return;
    ausgeschlossen[index] << tr("%1 (%2)").arg(getBelegText(beleg),
                                               andererVersand ? tr("von Ihnen einem anderen Senden zugeordnet")
                                                              : abgelehntGrund());
}

bool KordoVersandVermerk::Abgleich::hasKandidaten() const
{
    // Tells whether a question to the clerk is left: documents found for certain do not count.
    return std::any_of(kandidaten.cbegin(), kandidaten.cend(),
                       [](const QList<PelmoraBelegWrapper> &liste) { return !liste.isEmpty(); });
}

void KordoVersandVermerk::Abgleich::nimmGefundene()
{
    for (int i = 0; i < vermerke.size(); ++i) {
        KordoVersandVermerk &vermerk = vermerke[i];
        const QList<PelmoraBelegWrapper> gefunden = belege.value(i);
        // A record that already has this document is left alone. That also protects its stored
        // text when the entry is just the bare id, from which no number or lines could be written.
        if (gefunden.isEmpty() || vermerk.getGenommen() == gefunden.first()->getId())
            continue;
        vermerk.setGenommen(gefunden.first()->getId(), getBelegMitZeilen(*gefunden.first().data()));
        Tz::logInfo(QStringLiteral("Auftrag eines Versands mit unbekanntem Ergebnis gefunden"), vermerk.getQuelle(),
                    getBelegText(*gefunden.first().data()));
    }
}

QList<PelmoraBelegWrapper> KordoVersandVermerk::Abgleich::getGefundene() const
{
    // One flat list; which record a document belongs to can no longer be told from it.
    QList<PelmoraBelegWrapper> alle;
    for (const QList<PelmoraBelegWrapper> &gefunden : belege)
        alle.append(gefunden);
    return alle;
}

KordoVersandVermerk::Befund KordoVersandVermerk::pruefe(PelmoraClientRequest &request) const
{
    // Looks on the server for what this send has left behind, each kind by its own trace: a remark
    // on the document, a document gone from the list, a new complaint, a smaller open quantity.
    // Orders have no branch here, as gleicheAb handles them; what reaches the end is treated as a
    // credit note.
    Befund befund;
    // To be called after each request and before its result is used. On an error it fills the
    // finding with the reason, and the caller returns it as it stands: an empty list from a failed
    // request must not read as "not filed".
    const auto gelesen = [&request, &befund]() {
        if (!request.hasFehler() && !request.hasServerMeldung())
            return true;
        befund.stand = Befund::NichtPruefbar;
        befund.grund = request.hasServerMeldung() ? request.getServerMeldung() : request.getFehler();
        return false;
    };

    if (m_art == Bemerkung) {
        const PelmoraBelegWrapper beleg = request.getBeleg(m_belegTyp, m_belegId, true);
        if (!gelesen())
            return befund;
        befund.stand = !beleg.isNull() && hatBemerkung(*beleg.data()) ? Befund::Erfasst : Befund::NichtErfasst;
        if (befund.stand == Befund::Erfasst)
            befund.texte << beleg->getBelegnummer();
        return befund;
    }
    if (m_art == Kundenwechsel) {
        // The document leaves the customer's pending documents as it moves.
        const PelmoraBelegListe liste = request.getWartezustandBelege(1, Datum());
        if (!gelesen())
            return befund;
        const QList<PelmoraBelegWrapper> belege = liste.getBelege();
        const bool da = std::any_of(belege.cbegin(), belege.cend(), [this](const PelmoraBelegWrapper &beleg) {
            return !beleg.isNull() && beleg->getTyp() == m_belegTyp && beleg->getId() == m_belegId;
        });
        // The document's absence is the sign of success here, the reverse of the other kinds.
        // getText relies on the order of the two texts: first the document number, then the target
        // customer.
        befund.stand = da ? Befund::NichtErfasst : Befund::Erfasst;
        befund.texte << m_belegnummer << QString::number(m_zielKunde);
        return befund;
    }
    if (m_art == Reklamation) {
        const PelmoraReklamationsListe liste = request.getReklamationsListe();
        if (!gelesen())
            return befund;
        befund.reklamation = findeReklamation(liste.getReklamationen());
        // findeReklamation returns an empty complaint when none fits, so an id above 0 is the test
        // for a find.
        befund.stand = befund.reklamation.getReklamationsId() > 0 ? Befund::Erfasst : Befund::NichtErfasst;
        if (befund.stand == Befund::Erfasst)
            befund.texte << befund.reklamation.getBelegnummer();
        return befund;
    }

    // A credit note: the server lists a line only while some of it is still
    // open, and credits what it filed from the open quantity.
    QStringList nummern;
    bool pfand = false;
    for (const Zeile &zeile : m_zeilen) {
        // Deposit lines come from one list of their own, so for them it is enough to know that
        // there are some. The other lines are asked for by article number, each number once.
        if (zeile.pfand)
            pfand = true;
        else if (!nummern.contains(zeile.artikelnummer))
            nummern.append(zeile.artikelnummer);
    }
    QHash<int, Menge> offen;
    // Collects the open quantity per position id over all answers, so a position met twice is
    // simply set again. Positions that no answer lists have no entry, which the comparison below
    // takes as nothing left open.
    const auto merke = [&offen](const PelmoraPositionsListe &liste) {
        for (const PelmoraPosition &zeile : liste.getPositionen())
            offen.insert(zeile.getId(), zeile.getOffeneGutschriftsmenge());
    };
    for (const QString &nummer : qAsConst(nummern)) {
        merke(request.getPositionsListe(nummer));
        if (!gelesen())
            return befund;
    }
    if (pfand) {
        merke(request.getPfandPositionsListe());
        if (!gelesen())
            return befund;
    }
    int zeilen = 0;
    for (const Zeile &zeile : m_zeilen) {
        if (zeile.positionsId <= 0)
            continue;
        ++zeilen;
        const Menge vorher = zeile.offen;
        // A position no longer listed counts as zero, in the unit of the earlier quantity so that
        // the two compare. With 10 open before and 7 now, 3 were credited; with the position gone,
        // all 10 were. With 10 still open, this line was not credited.
        const Menge jetzt = offen.value(zeile.positionsId, Menge(0.0, vorher.getEinheit()));
        // A record of an older client kept no open quantity: only a line
        // the server no longer lists is known to be credited.
        const bool gutgeschrieben = vorher.isNull() ? !offen.contains(zeile.positionsId) : jetzt < vorher;
        if (!gutgeschrieben)
            continue;
        befund.positionsIds << zeile.positionsId;
        // Without an earlier quantity the credited amount stays null, meaning unknown.
        // findeGutschrift finds no position for such a line and then names no document.
        befund.gutgeschrieben.insert(zeile.positionsId, vorher.isNull() ? vorher : vorher - jetzt);
        befund.offen.insert(zeile.positionsId, jetzt);
        befund.texte << tr("%1 von %2: noch %3 offen statt %4")
                            .arg(zeile.artikelnummer, zeile.hersteller, jetzt.toString(Menge::Name),
                                 vorher.toString(Menge::Name));
    }
    // Measured against the lines that have a position id: none credited, all of them, or a part.
    // Lines without such an id were passed over and do not turn a full result into a partial one.
    if (befund.positionsIds.isEmpty())
        befund.stand = Befund::NichtErfasst;
    else
        befund.stand = befund.positionsIds.size() == zeilen ? Befund::Erfasst : Befund::TeilweiseErfasst;
    return befund;
}

void KordoVersandVermerk::findeGutschrift(PelmoraClientRequest &request, Befund &befund) const
{
    // Adds the numbers of the credit note to a finding that already stands. Each early return
    // leaves the finding as it was, so the clerk still reads that it was credited, just without
    // the number.
    if (m_art != Gutschrift || befund.gutgeschrieben.isEmpty())
        return;
    // The server's clock may be a day behind the client's.
    const QDate seit = m_beginn.toLocalTime().date().addDays(-1);
    const PelmoraBelegListe liste = request.getRechnungen(seit, TzClock::jetzt().date(), false);
    if (request.hasFehler() || request.hasServerMeldung())
        return;
    const QList<PelmoraRechnung> rechnungen = liste.getRechnungen();
    const PelmoraRechnung *gefunden = nullptr;
    for (const PelmoraRechnung &rechnung : rechnungen) {
        // The order number has to agree exactly, so a send without one looks only among credit
        // notes without one. Who ordered is compared only when the record kept the inputs.
        if (!rechnung.isGutschrift() || rechnung.getBestellnummer().trimmed() != m_referenz
            || (m_bestellangaben.gesetzt
                && rechnung.getBestellername().simplified() != m_bestellangaben.besteller.simplified()))
            continue;
        QList<PelmoraPosition> offen;
        for (const PelmoraPosition &position : rechnung.getPositionen(0)) {
            if (position.isArtikel())
                offen << position;
        }
        bool alle = true;
        for (const Zeile &zeile : m_zeilen) {
            const Menge menge = befund.gutgeschrieben.value(zeile.positionsId);
            // Lines that were not credited have no counterpart on the credit note and do not speak
            // against it.
            if (!befund.gutgeschrieben.contains(zeile.positionsId))
                continue;
            const auto treffer = std::find_if(offen.begin(), offen.end(), [&](const PelmoraPosition &position) {
                // The document has to show the credited amount, not the amount asked for. An
                // unknown amount fits no position.
                return gleicherArtikel(zeile, position) && !menge.isNull() && position.getMenge() == menge;
            });
            if (treffer == offen.end()) {
                alle = false;
                break;
            }
            offen.erase(treffer);
        }
        if (!alle)
            continue;
        // Two that fit: which one it is cannot be told.
        if (gefunden)
            return;
        // Points into rechnungen, which stays unchanged until the end of the function. The loop
        // runs on, because only the full pass shows that no second one fits.
        gefunden = &rechnung;
    }
    if (!gefunden)
        return;
    befund.gutschriftsnummer = gefunden->getBelegnummer();
    for (const PelmoraPosition &position : gefunden->getPositionen(0)) {
        // The first article line that has an order number gives it; if none does, the number stays
        // empty and getGutschriftName leaves it out.
        if (position.isArtikel() && !position.getAuftragsnummer().trimmed().isEmpty()) {
            befund.auftragsnummer = position.getAuftragsnummer().trimmed();
            break;
        }
    }
}

bool KordoVersandVermerk::hatBemerkung(const PelmoraBeleg &beleg) const
{
    // A remark dated shortly before the start of the send still counts, up to
    // BemerkungToleranzSekunden, since the two times can come from two clocks.
    const QDateTime frueheste = m_beginn.addSecs(-BemerkungToleranzSekunden);
    // Equal remarks are counted and not just searched for. If a later send of the same words went
    // through, one equal remark is that one's and this send counts as not filed; only the second
    // proves it.
    int gleiche = 0;
    for (int i = 0; i < beleg.getBemerkungAnzahl(); ++i) {
        if (beleg.getBemerkungText(i).trimmed() != m_text || beleg.getBemerkungBilder(i).size() != m_bildAnzahl)
            continue;
        // One of the same words made before the send began is an older one.
        const Datum erstellt = beleg.getBemerkungErstellt(i, 0);
        // A remark without a valid date, or a record without a valid start, cannot be judged by
        // time; the remark then counts by its words and pictures.
        if (m_beginn.isValid() && erstellt.isValid() && erstellt.toQDateTime().toUTC() < frueheste)
            continue;
        ++gleiche;
    }
    // Those of later sends of the same words are theirs.
    return gleiche > m_spaeterGleiche;
}

PelmoraReklamation KordoVersandVermerk::findeReklamation(const QList<PelmoraReklamation> &liste) const
{
    // A complaint is recognised by the position it is about. Those present at the start, and those
    // that setSpaeterErfasst has assigned to a later send, stand in m_vorhandene and are passed
    // over.
    QList<int> positionen;
    for (const Zeile &zeile : m_zeilen)
        positionen << zeile.positionsId;
    PelmoraReklamation gefunden;
    for (const PelmoraReklamation &eingegangen : liste) {
        if (!positionen.contains(eingegangen.getPositionsId())
            || m_vorhandene.contains(eingegangen.getReklamationsId()))
            continue;
        // The newest of them is the one sent last.
        if (eingegangen.getReklamationsId() > gefunden.getReklamationsId())
            gefunden = eingegangen;
    }
    return gefunden;
}

QString KordoVersandVermerk::Befund::getText(Art art) const
{
    const bool gutschrift = art == Gutschrift;
    // texte means something else for each kind: number and target customer for a moved document,
    // the document's number for a remark, the complaint's number, or one text per credited
    // position. The art given must therefore be the one of the record that made the finding.
    if (art == Kundenwechsel && stand != NichtPruefbar) {
        return stand == NichtErfasst
                   ? tr("Der Beleg %1 steht weiterhin im Wartezustand; er wurde nicht verschoben.").arg(texte.value(0))
                   : tr("Der Beleg %1 steht nicht mehr im Wartezustand: der Server hat ihn zur Kundennummer %2 "
                        "verschoben.")
                         .arg(texte.value(0), texte.value(1));
    }
    // Like the move above, a remark leaves the case that nothing could be checked to the shared
    // sentence at the end.
    if (art == Bemerkung && stand != NichtPruefbar) {
        return stand == NichtErfasst
                   ? tr("Beim Lieferanten ist diese Bemerkung nicht eingegangen.")
                   : tr("Die Bemerkung ist beim Lieferanten zum Beleg %1 eingegangen.").arg(texte.value(0));
    }
    switch (stand) {
    case Erfasst:
    case TeilweiseErfasst: {
        // After the two kinds above, only credit note and complaint are left here, and a complaint
        // is named by its one number.
        if (!gutschrift)
            return tr("Die Reklamation ist beim Lieferanten unter der Nummer %1 eingegangen.").arg(texte.value(0));
        QString text = (stand == Erfasst ? tr("Die Gutschrift ist beim Lieferanten erfasst: %1.")
                                         : tr("Die Gutschrift ist beim Lieferanten für einen Teil der Positionen "
                                              "erfasst: %1."))
                           .arg(texte.join(QStringLiteral("; ")));
        // By its numbers, as an order or a complaint is named.
        if (!gutschriftsnummer.isEmpty())
            text += QLatin1Char(' ') + tr("Sie steht unter \"Rechnungen\" als %1.").arg(getGutschriftName());
        return text;
    }
    case NichtErfasst:
        return gutschrift ? tr("Beim Lieferanten ist keine Gutschrift dieser Positionen erfasst.")
                          : tr("Beim Lieferanten ist keine Reklamation dieser Position eingegangen.");
    case NichtPruefbar:
        break;
    }
    return tr("Beim Lieferanten konnte nicht nachgesehen werden: %1").arg(grund.simplified());
}

QString KordoVersandVermerk::getZweitText(Art art, bool erfasst, const QStringList &spaeter)
{
    // spaeter holds the numbers of what later sends filed. With erfasst the thing is there twice
    // already; without it the text warns of what happens if the first request still arrives. An
    // order or a moved document gives an empty text.
    const QString nummern = spaeter.join(QStringLiteral(", "));
    switch (art) {
    case Gutschrift:
        return erfasst ? tr("Danach wurde die Gutschrift erneut gesendet und im Auftrag %1 erfasst; damit ist sie "
                            "zweimal erfasst. Bitte klären Sie das mit dem Lieferanten.")
                             .arg(nummern)
                       : tr("Danach wurde die Gutschrift erneut gesendet und im Auftrag %1 erfasst. Kommt die Anfrage "
                            "dieses Sendens noch beim Lieferanten an, ist sie zweimal erfasst; Pelmora kordo nennt das "
                            "dann bei der Anmeldung.")
                             .arg(nummern);
    case Reklamation:
        return erfasst ? tr("Danach wurde die Reklamation erneut gesendet und ist unter der Nummer %1 eingegangen; damit "
                            "ist sie zweimal eingegangen. Bitte klären Sie das mit dem Lieferanten.")
                             .arg(nummern)
                       : tr("Danach wurde die Reklamation erneut gesendet und ist unter der Nummer %1 eingegangen. "
                            "Kommt die Anfrage dieses Sendens noch beim Lieferanten an, ist sie zweimal eingegangen; "
                            "Pelmora kordo nennt das dann bei der Anmeldung.")
                             .arg(nummern);
    case Bemerkung:
        return erfasst ? tr("Danach wurde die Bemerkung erneut gesendet und ist ebenfalls eingegangen; damit steht sie "
                            "zweimal beim Beleg %1.")
                             .arg(nummern)
                       : tr("Danach wurde die Bemerkung erneut gesendet und ist zum Beleg %1 eingegangen. Kommt die "
                            "Anfrage dieses Sendens noch beim Lieferanten an, steht sie zweimal dort; Pelmora kordo "
                            "nennt das dann bei der Anmeldung.")
                             .arg(nummern);
    case Auftrag:
    case Kundenwechsel:
        break;
    }
    return QString();
}

QString KordoVersandVermerk::Befund::getGutschriftName() const
{
    // Empty until findeGutschrift has found one credit note that fits alone; getText then leaves
    // the sentence about it out.
    if (gutschriftsnummer.isEmpty())
        return QString();
    return auftragsnummer.isEmpty() ? tr("Gutschrift %1").arg(gutschriftsnummer)
                                    : tr("Gutschrift %1 zum Auftrag %2").arg(gutschriftsnummer, auftragsnummer);
}

QString KordoVersandVermerk::meldeUnterbrocheneBelege(PelmoraClientRequest &request, const QString &profil, int kunde)
{
    // Tells the outcome of interrupted sends other than orders, for the given profile and
    // customer. The request has to be logged in as that customer, as pruefe asks the server
    // through it. An empty result means that there is nothing to tell.
    const QDateTime grenze = TzClock::jetzt().toUTC().addDays(-AufbewahrungTage);
    QStringList punkte;
    QStringList alt;
    bool kundenwechsel = false;
    for (KordoVersandVermerk &vermerk : getAlle()) {
        if (vermerk.getArt() == Auftrag || !vermerk.isUnbekannt() || vermerk.getProfil() != profil
            || vermerk.getKunde() != kunde)
            continue;
        // Sent again over while its outcome was unknown: looked at at each
        // log-in until what it made shows, then named as a second one.
        const bool nochmal = !vermerk.getErneutBestellt().isEmpty();
        // A record told before has three ways: past the keeping time it is removed, within it and
        // not sent again it is passed over, within it and sent again it is checked once more. One
        // never told is checked however old it is.
        if (vermerk.isGemeldet()) {
            if (vermerk.getBeginn() < grenze) {
                alt << vermerk.getId();
                continue;
            }
            if (!nochmal)
                continue;
        }
        Befund befund = vermerk.pruefe(request);
        const bool erfasst = befund.stand == Befund::Erfasst || befund.stand == Befund::TeilweiseErfasst;
        // Told already, and nothing new of it.
        if (vermerk.isGemeldet() && !erfasst)
            continue;
        // Done before the text is built, as getText names the credit note by the numbers found
        // here.
        if (erfasst)
            vermerk.findeGutschrift(request, befund);
        kundenwechsel = kundenwechsel || vermerk.getArt() == Kundenwechsel;
        QString punkt = vermerk.getBericht();
        punkt += QLatin1Char(' ') + befund.getText(vermerk.getArt());
        // Whether it is there twice can be said only when the server could be asked.
        if (nochmal && befund.stand != Befund::NichtPruefbar)
            punkt += QLatin1Char(' ') + getZweitText(vermerk.getArt(), erfasst, vermerk.getErneutBestellt());
        punkte << punkt;
        // Both sends are now known to have gone through and the clerk is told, so the record can
        // go. One that was sent again but has not shown up is marked as told and stays, to be
        // looked at again at the next log-in.
        if (nochmal && erfasst) {
            // Its outcome is known and told: nothing more to look for.
            alt << vermerk.getId();
        } else if (befund.stand != Befund::NichtPruefbar) {
            // What the server could not tell is asked again at the next log-in.
            vermerk.setGemeldet();
        }
    }
    // Stands before the return for an empty result: outdated records are to go even when there is
    // nothing to tell. The ids are collected first and removed with one sync.
    entferne(alt);
    if (punkte.isEmpty())
        return QString();
    // One moved document among the points is enough for the general wording, since the other
    // heading names only credit notes, complaints and remarks.
    return (kundenwechsel ? tr("Bei folgenden Sendungen an den Server wurde das Senden unterbrochen:")
                          : tr("Bei folgenden Gutschriften, Reklamationen und Bemerkungen wurde das Senden "
                               "unterbrochen:"))
           + Tz::listToHtml(punkte, Tz::HtmlListePunkte)
           + (kundenwechsel ? tr("Bevor dasselbe erneut gesendet wird, sieht Pelmora kordo auf dem Server nach.")
                            : tr("Bevor dasselbe erneut gesendet wird, sieht Pelmora kordo beim Lieferanten nach."));
}
