#include "client/kordowarenkorbablage.h"

#include "utils/tzlog.h"
#include "utils/tzsettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QThread>
#include <QVector>

#include <algorithm>

namespace {

// Whether two entries are written alike: the same kind of key, the same
// unit (quantities compare by their amount alone) and the same fields.
bool gleichGeschrieben(const KordoSettings::Warenkorbeintrag &a, const KordoSettings::Warenkorbeintrag &b)
{
    return a.first.type() == b.first.type() && a == b && a.second.getEinheit() == b.second.getEinheit();
}

// What tells entries apart, for counting them: equal entries give the same
// key, and differing keys mean differing entries.
QString eintragSchluessel(const KordoSettings::Warenkorbeintrag &eintrag)
{
    const QString wert = eintrag.first.type() == QVariant::Map
                             ? QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(eintrag.first.toMap()))
                                                     .toJson(QJsonDocument::Compact))
                             : eintrag.first.toString();
    return QString::number(int(eintrag.first.type())) + QLatin1Char('\x1f') + wert + QLatin1Char('\x1f')
           + eintrag.second.toCentString() + QLatin1Char('\x1f') + QString::number(int(eintrag.second.getEinheit()))
           + QLatin1Char('\x1f') + eintrag.artikelnummer + QLatin1Char('\x1f') + eintrag.hersteller
           + QLatin1Char('\x1f') + QString::number(eintrag.lieferantId);
}

// The entries of the basket that are only in its tab: each stored entry
// takes out the first equal one, counted instead of searched, so that a
// large basket costs its length and not its square.
KordoWarenkorbAblage::Eintraege nurImReiter(const KordoWarenkorbAblage::Korb &korb)
{
    if (korb.gespeichert.isEmpty())
        return korb.eintraege;
    QHash<QString, int> offen;
    for (const KordoSettings::Warenkorbeintrag &eintrag : korb.gespeichert)
        ++offen[eintragSchluessel(eintrag)];
    KordoWarenkorbAblage::Eintraege rest;
    rest.reserve(korb.eintraege.size());
    for (const KordoSettings::Warenkorbeintrag &eintrag : korb.eintraege) {
        const auto gespeichert = offen.find(eintragSchluessel(eintrag));
        if (gespeichert != offen.end() && *gespeichert > 0)
            --*gespeichert;
        else
            rest.append(eintrag);
    }
    return rest;
}

// What of the open baskets goes into the copy: per basket with lines only
// in its tab, its name, those lines and its send records.
struct AblageKopie
{
    QList<QPair<QString, KordoWarenkorbAblage::Eintraege>> koerbe;
    QList<QStringList> versand;
};

AblageKopie kopieDerReiter(const QList<KordoWarenkorbAblage::Korb> &koerbe)
{
    AblageKopie kopie;
    for (const KordoWarenkorbAblage::Korb &korb : koerbe) {
        const KordoWarenkorbAblage::Eintraege eintraege = nurImReiter(korb);
        if (!eintraege.isEmpty()) {
            kopie.koerbe.append(qMakePair(korb.name, eintraege));
            kopie.versand.append(korb.versand);
        }
    }
    return kopie;
}

// The text of a basket from the text its entries before were written as,
// when they differ in the quantities of a few article lines alone (as after
// a quantity typed), or not at all: those quantities put in place in the
// text before. Every other field of those lines and the fields of the
// others are written alike, so this is the text the entries make. None when
// they differ in more.
std::optional<QString> mitNeuenMengen(const KordoWarenkorbAblage::KopieText &vorher,
                                      const KordoWarenkorbAblage::Eintraege &eintraege)
{
    constexpr int HoechstensZeilen = 8;
    if (vorher.eintraege.size() != eintraege.size())
        return std::nullopt;
    QVector<int> geaendert;
    for (int i = 0; i < eintraege.size(); ++i) {
        const KordoSettings::Warenkorbeintrag &alt = vorher.eintraege.at(i);
        const KordoSettings::Warenkorbeintrag &neu = eintraege.at(i);
        if (gleichGeschrieben(alt, neu))
            continue;
        // Only an article's quantity is written as "menge" and its number
        // alone, without a unit of its own when the unit stayed.
        const QVariant::Type typ = neu.first.type();
        if (geaendert.size() == HoechstensZeilen || alt.first.type() != typ
            || (typ != QVariant::Int && typ != QVariant::Map) || alt.first != neu.first
            || alt.artikelnummer != neu.artikelnummer || alt.hersteller != neu.hersteller
            || alt.lieferantId != neu.lieferantId || alt.second.getEinheit() != neu.second.getEinheit())
            return std::nullopt;
        geaendert.append(i);
    }
    QString text = vorher.text;
    for (const int i : qAsConst(geaendert)) {
        // A quote without a backslash before it stands only around a key or
        // a value, and a key is the only one followed by a colon: this is
        // the line's quantity and nothing inside a text.
        const QString schluessel = QStringLiteral("\"menge%1\":\"").arg(i);
        const int anfang = text.indexOf(schluessel);
        if (anfang < 0)
            return std::nullopt;
        const int wert = anfang + schluessel.size();
        const int ende = text.indexOf(QLatin1Char('"'), wert);
        if (ende < 0)
            return std::nullopt;
        text.replace(wert, ende - wert, eintraege.at(i).second.toCentString());
    }
    return text;
}

// The texts of the copy; a basket written as before (same name, lines, send
// records and owner) keeps the text it had, and one whose quantities alone
// changed has them put in place in it, which is what makes most copies
// cheap: a change touches one basket, and a copy at once after the copy a
// moment after a change finds every text made already.
QStringList kopieTexte(const QList<KordoWarenkorbAblage::Korb> &koerbe,
                       const KordoSettings::WarenkorbBesitzer &besitzer,
                       const QList<KordoWarenkorbAblage::KopieText> &bekannt,
                       QList<KordoWarenkorbAblage::KopieText> *neu)
{
    const AblageKopie kopie = kopieDerReiter(koerbe);
    QStringList texte;
    QList<KordoWarenkorbAblage::KopieText> gemacht;
    for (int i = 0; i < kopie.koerbe.size(); ++i) {
        KordoWarenkorbAblage::KopieText text{kopie.koerbe.at(i).first, kopie.koerbe.at(i).second,
                                             kopie.versand.at(i), besitzer, QString()};
        // The same basket under the same owner, with the same send records.
        const auto gleicherKorb = [&text](const KordoWarenkorbAblage::KopieText &k) {
            return k.name == text.name && k.versand == text.versand && k.besitzer.profil == text.besitzer.profil
                   && k.besitzer.kunde == text.besitzer.kunde;
        };
        const auto vorher = std::find_if(bekannt.cbegin(), bekannt.cend(), gleicherKorb);
        std::optional<QString> bekannterText;
        // A basket keeps its entries while it does not change: the copy
        // before holds the very same list then, and the walk is spared.
        if (vorher != bekannt.cend())
            bekannterText = vorher->eintraege.isSharedWith(text.eintraege) ? vorher->text
                                                                          : mitNeuenMengen(*vorher, text.eintraege);
        text.text = bekannterText ? *bekannterText
                                  : KordoSettings::getWarenkorbSicherungTexte({kopie.koerbe.at(i)}, besitzer,
                                                                              {text.versand})
                                        .value(0);
        texte << text.text;
        gemacht << text;
    }
    if (neu)
        *neu = gemacht;
    return texte;
}

} // namespace

struct KordoWarenkorbAblage::Hintergrund
{
    ~Hintergrund()
    {
        PelmoraClientSettings::getTzSettings()->setSpaetesSchreiben(this, nullptr);
        faden.quit();
        faden.wait();
        delete arbeiter;
    }

    QThread faden;
    // Lives in the writer thread: what is handed to it runs there, in turn.
    QObject *arbeiter = nullptr;
    // Lives in the window's thread; the texts come back to it, and nothing
    // comes once it is gone with the store.
    QObject empfaenger;
    // Held while the writer writes the file and while the window's thread
    // changes the copy (and the store with it), so that no write of the
    // file catches them half changed.
    std::mutex schreiben;
    // A copy is on its way: its texts are made, taken over or written.
    bool unterwegs = false;
    // The baskets as they were at the latest change since then: copied as
    // soon as the copy on its way is written.
    std::optional<QList<Korb>> naechste;
};

KordoWarenkorbAblage::KordoWarenkorbAblage() = default;

KordoWarenkorbAblage::~KordoWarenkorbAblage() = default;

bool KordoWarenkorbAblage::isHintergrundLeer() const
{
    return !m_hintergrund || (!m_hintergrund->unterwegs && !m_hintergrund->naechste);
}

std::unique_lock<std::mutex> KordoWarenkorbAblage::halteHintergrund()
{
    // A copy on its way is no longer taken over; what it has written stays
    // true until this writes.
    ++m_auftrag;
    if (!m_hintergrund)
        return {};
    m_hintergrund->naechste.reset();
    return std::unique_lock<std::mutex>(m_hintergrund->schreiben);
}

void KordoWarenkorbAblage::sichereImHintergrund(const QList<Korb> &offen)
{
    if (!m_kopie || m_ausgesetzt)
        return;
    if (!m_hintergrund) {
        m_hintergrund = std::make_unique<Hintergrund>();
        m_hintergrund->arbeiter = new QObject;
        m_hintergrund->arbeiter->moveToThread(&m_hintergrund->faden);
        m_hintergrund->faden.setObjectName(QStringLiteral("Warenkorbsicherung"));
        m_hintergrund->faden.start();
        // The copy makes the file large: what else changes in it is written
        // by the writer as well, never half through a change of store and
        // copy, instead of holding up the window for the whole file.
        Hintergrund *schreiber = m_hintergrund.get();
        PelmoraClientSettings::getTzSettings()->setSpaetesSchreiben(schreiber, [schreiber]() {
            QMetaObject::invokeMethod(schreiber->arbeiter, [schreiber]() {
                const std::lock_guard<std::mutex> sperre(schreiber->schreiben);
                PelmoraClientSettings::getTzSettings()->sync();
            }, Qt::QueuedConnection);
        });
    }
    Hintergrund *hintergrund = m_hintergrund.get();
    // One copy at a time: the next follows the latest change once this one
    // is on disk.
    if (hintergrund->unterwegs) {
        hintergrund->naechste = offen;
        return;
    }
    hintergrund->unterwegs = true;
    const quint64 auftrag = ++m_auftrag;
    const KordoSettings::WarenkorbBesitzer besitzer =
        getBesitzer() ? m_besitzer : KordoSettings::instance()->getAktuellerBesitzer();
    // Back in the window's thread: the copy on its way has ended, the next
    // one follows if the baskets changed meanwhile.
    const auto beendet = [this, hintergrund]() {
        hintergrund->unterwegs = false;
        if (hintergrund->naechste) {
            const QList<Korb> naechste = *hintergrund->naechste;
            hintergrund->naechste.reset();
            sichereImHintergrund(naechste);
        }
    };
    const QList<KopieText> bekannt = m_texte;
    QMetaObject::invokeMethod(hintergrund->arbeiter, [this, hintergrund, offen, besitzer, auftrag, beendet, bekannt]() {
        QList<KopieText> gemacht;
        const QStringList texte = kopieTexte(offen, besitzer, bekannt, &gemacht);
        QMetaObject::invokeMethod(
            &hintergrund->empfaenger,
            [this, hintergrund, texte, gemacht, auftrag, beendet]() {
                // Made once, whatever becomes of this copy.
                m_texte = gemacht;
                // Between two events of the window's thread, nothing of the
                // store is half changed. Not when store and copy changed
                // together since the texts were asked for: the copy then
                // holds what it should already.
                if (auftrag != m_auftrag || !m_kopie || m_ausgesetzt) {
                    beendet();
                    return;
                }
                {
                    const std::lock_guard<std::mutex> sperre(hintergrund->schreiben);
                    KordoSettings::instance()->setWarenkorbSicherungTexte(texte);
                    // The writer writes the file next; the window's thread
                    // would otherwise write all of it once more itself.
                    PelmoraClientSettings::getTzSettings()->ueberlasseSchreiben();
                }
                QMetaObject::invokeMethod(hintergrund->arbeiter, [hintergrund, beendet]() {
                    {
                        const std::lock_guard<std::mutex> sperre(hintergrund->schreiben);
                        PelmoraClientSettings::getTzSettings()->sync();
                    }
                    QMetaObject::invokeMethod(&hintergrund->empfaenger, beendet, Qt::QueuedConnection);
                }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

QString KordoWarenkorbAblage::getFreienNamen(const QString &name, const QSet<QString> &vorbehalten) const
{
    const QStringList vergeben = KordoSettings::instance()->getWarenkorbNamen();
    if (m_eigene.contains(name) || !vergeben.contains(name))
        return name;
    return KordoSettings::getNummerierterWarenkorbName(name, [this, &vergeben, &name, &vorbehalten](const QString &n) {
        return n == name || vorbehalten.contains(n) || (vergeben.contains(n) && !m_eigene.contains(n));
    });
}

void KordoWarenkorbAblage::schreibeKopie(const QList<Korb> &koerbe)
{
    if (!m_kopie) {
        PelmoraClientSettings::getTzSettings()->sync();
        return;
    }
    KordoSettings *settings = KordoSettings::instance();
    const KordoSettings::WarenkorbBesitzer besitzer = getBesitzer() ? m_besitzer : settings->getAktuellerBesitzer();
    settings->setWarenkorbSicherungTexte(kopieTexte(koerbe, besitzer, m_texte, &m_texte));
    // Written without a return to the event loop since the store changed,
    // so this one sync puts both into the file together.
    PelmoraClientSettings::getTzSettings()->sync();
}

void KordoWarenkorbAblage::sichere(const QList<Korb> &offen)
{
    if (m_kopie && !m_ausgesetzt) {
        const auto sperre = halteHintergrund();
        schreibeKopie(offen);
    }
}

KordoWarenkorbAblage::Ruecknahme KordoWarenkorbAblage::speichere(const QList<Korb> &koerbe)
{
    KordoSettings *settings = KordoSettings::instance();
    const auto sperre = halteHintergrund();
    Ruecknahme ruecknahme;
    QList<Korb> nichtGespeichert;
    // A basket numbered anew takes no name another tab is stored under.
    QSet<QString> tabNamen;
    for (const Korb &korb : koerbe)
        tabNamen.insert(korb.name);
    for (const Korb &korb : koerbe) {
        if (korb.eintraege.isEmpty())
            continue;
        QSet<QString> vorbehalten = tabNamen;
        vorbehalten.remove(korb.name);
        const QString name = getFreienNamen(korb.name, vorbehalten);
        std::optional<Eintraege> vorher;
        if (settings->getWarenkorbNamen().contains(name))
            vorher = settings->getWarenkorb(name);
        QString fehler;
        if (!settings->setWarenkorb(name, korb.eintraege, &fehler, getBesitzer())) {
            // The tab's name was checked when it was made; the crash copy,
            // which numbers its baskets, still holds the lines.
            Tz::logWarning(QStringLiteral("Warenkorb nicht gespeichert"), name, fehler);
            nichtGespeichert.append(korb);
            continue;
        }
        m_vorherVersand.insert(name, settings->getWarenkorbVersand(name));
        settings->setWarenkorbVersand(name, korb.versand);
        m_eigene.insert(name);
        ruecknahme.append(qMakePair(name, vorher));
    }
    // On disk before the tabs are emptied: the process may die any moment.
    m_ausgesetzt = true;
    schreibeKopie(nichtGespeichert);
    return ruecknahme;
}

void KordoWarenkorbAblage::verwirf()
{
    const auto sperre = halteHintergrund();
    m_ausgesetzt = true;
    schreibeKopie({});
}

void KordoWarenkorbAblage::nimmZurueck(const Ruecknahme &ruecknahme, const QList<Korb> &offen)
{
    KordoSettings *settings = KordoSettings::instance();
    const auto sperre = halteHintergrund();
    for (const auto &eintrag : ruecknahme) {
        if (eintrag.second) {
            settings->setWarenkorb(eintrag.first, *eintrag.second, nullptr, getBesitzer());
            settings->setWarenkorbVersand(eintrag.first, m_vorherVersand.value(eintrag.first));
        } else {
            settings->removeWarenkorb(eintrag.first);
        }
    }
    m_ausgesetzt = false;
    schreibeKopie(offen);
}

void KordoWarenkorbAblage::beginneNeu(const QList<Korb> &offen)
{
    m_ausgesetzt = false;
    sichere(offen);
}

void KordoWarenkorbAblage::beginneLaden()
{
    // A copy on its way would be taken over while the store changes.
    const auto sperre = halteHintergrund();
    m_ausgesetzt = true;
}

void KordoWarenkorbAblage::uebernimmGeladene(const QStringList &namen, const QList<Korb> &offen)
{
    KordoSettings *settings = KordoSettings::instance();
    const auto sperre = halteHintergrund();
    for (const QString &name : namen) {
        m_eigene.insert(name);
        const auto korb =
            std::find_if(offen.cbegin(), offen.cend(), [&name](const Korb &k) { return k.name == name; });
        // What did not come back stays stored, so that the next session can
        // offer it again; the rest is in the tab now and would come twice.
        // A basket that stands in no tab stays stored as it was.
        if (korb == offen.cend())
            continue;
        if (korb->gespeichert.isEmpty()) {
            settings->removeWarenkorb(name);
        } else {
            settings->setWarenkorb(name, korb->gespeichert, nullptr, getBesitzer());
            // The tab holds the send records now.
            settings->setWarenkorbVersand(name, {});
        }
    }
    m_ausgesetzt = false;
    schreibeKopie(offen);
}

bool KordoWarenkorbAblage::beende()
{
    const auto sperre = halteHintergrund();
    if (m_kopie && !KordoSettings::instance()->removeWarenkorbSicherung())
        return false;
    m_kopie = false;
    m_texte.clear();
    return true;
}
