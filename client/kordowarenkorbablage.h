#pragma once

#include "protocol/client/kordosettings.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

// The baskets the main window keeps in the client settings: saved under
// their tab's name for the next session, and taken back when what they were
// saved for is cancelled, so that the store always matches the baskets the
// user left open. A stored basket that no open tab came from (declined at
// the log-in, or kept for another customer) is never overwritten: the tab's
// basket is stored beside it under a free name.
//
// Beside the store it keeps the crash copy of the open baskets. Store and
// copy change together in one write of the settings file, so that a process
// killed at any moment leaves each line in the file once: in the store or
// in the copy, never in both and never in neither. Lines the user threw away
// leave the copy at once.
//
// The copy a moment after a change (sichereImHintergrund) is made away from
// the window's thread: a writer thread turns the baskets into their texts,
// the window's thread puts them in place of the previous copy between two
// events, and the writer writes the file. Whatever changes store and copy
// together first stops that road: a copy not yet in place is dropped, and
// the file is not written while the window's thread changes the two.
class KordoWarenkorbAblage
{
public:
    KordoWarenkorbAblage();
    ~KordoWarenkorbAblage();
    KordoWarenkorbAblage(const KordoWarenkorbAblage &) = delete;
    KordoWarenkorbAblage &operator=(const KordoWarenkorbAblage &) = delete;

    using Eintraege = QList<KordoSettings::Warenkorbeintrag>;
    struct Korb
    {
        QString name;
        Eintraege eintraege;
        // Those of the entries that stay stored as well (what a load did not
        // bring back): the copy leaves them out.
        Eintraege gespeichert;
        // The records of sends of the basket whose outcome is unknown
        // (KordoVersandVermerk ids): they go with it into the store and the
        // copy.
        QStringList versand;
    };
    // A basket's text in the copy, with what it was made from.
    struct KopieText
    {
        QString name;
        Eintraege eintraege;
        QStringList versand;
        KordoSettings::WarenkorbBesitzer besitzer;
        QString text;
    };
    // What a save replaced: per name written, the earlier contents (none
    // when the name was free).
    using Ruecknahme = QList<QPair<QString, std::optional<Eintraege>>>;

    // Only the process that receives the articles from outside keeps a copy;
    // until this is called nothing is written to it.
    void setKopie(bool kopie) { m_kopie = kopie; }
    // The profile and customer the open baskets are filled for: the session
    // logged in. A change of the profile that restarts the session comes
    // before the baskets are stored, which still belong to the last one.
    void setBesitzer(const KordoSettings::WarenkorbBesitzer &besitzer) { m_besitzer = besitzer; }

    // The crash copy of the open baskets, on disk when the call returns.
    // Nothing is written while the open baskets are stored or thrown away
    // for an end or a restart, or while stored baskets are being loaded.
    void sichere(const QList<Korb> &offen);
    // The same without holding up the window: on disk a moment later, unless
    // a later copy or a change of store and copy comes first. The window's
    // thread only takes the texts over, between two events.
    void sichereImHintergrund(const QList<Korb> &offen);
    // Whether no copy asked for in the background is still on its way to
    // the file.
    bool isHintergrundLeer() const;
    // Writes the baskets for the next session and returns what to put back.
    // The copy keeps, in the same write, only what could not be stored, and
    // stays so until beginneNeu or nimmZurueck.
    Ruecknahme speichere(const QList<Korb> &koerbe);
    // The user threw the open baskets away: the copy goes at once and stays
    // empty until beginneNeu.
    void verwirf();
    // Puts the store back as it was before the save; the open baskets are in
    // the copy again, in the same write.
    void nimmZurueck(const Ruecknahme &ruecknahme, const QList<Korb> &offen);
    // The tabs were emptied for a new session: the copy follows them again.
    void beginneNeu(const QList<Korb> &offen);
    // Stored baskets are about to be loaded into tabs: the copy waits.
    void beginneLaden();
    // The stored baskets of these names now stand in open tabs: they leave
    // the store (what did not come back stays stored) in the same write that
    // puts the open baskets into the copy.
    void uebernimmGeladene(const QStringList &namen, const QList<Korb> &offen);
    // The program ends as the user wanted: the copy goes for good. False
    // when the settings file could not be written and still holds the
    // copy; a later call tries again.
    bool beende();

    // The open tabs hold the baskets stored under these names: a save may
    // replace them.
    void addEigenen(const QString &name) { m_eigene.insert(name); }
    void clearEigene() { m_eigene.clear(); }

    // The name a basket of that name is stored under without replacing a
    // basket that is not the tab's own, nor one that another of the tabs
    // (vorbehalten) is stored under.
    QString getFreienNamen(const QString &name, const QSet<QString> &vorbehalten = {}) const;

private:
    struct Hintergrund;
    // A copy under way in the background is dropped, and no write of the file
    // starts until the returned lock goes: store and copy change together.
    std::unique_lock<std::mutex> halteHintergrund();
    // Writes the copy of those parts of the baskets that are not stored,
    // and with it every change of the store made before.
    void schreibeKopie(const QList<Korb> &koerbe);
    // Null before the first log-in: then the current profile's.
    const KordoSettings::WarenkorbBesitzer *getBesitzer() const
    {
        return m_besitzer.isBekannt() ? &m_besitzer : nullptr;
    }

    QSet<QString> m_eigene;
    // The send records a save replaced, by name, for nimmZurueck.
    QHash<QString, QStringList> m_vorherVersand;
    KordoSettings::WarenkorbBesitzer m_besitzer;
    bool m_kopie = false;
    // The copy waits: the open baskets are stored, thrown away or loading.
    bool m_ausgesetzt = false;
    // The writer thread; the number of the latest copy asked of it.
    std::unique_ptr<Hintergrund> m_hintergrund;
    quint64 m_auftrag = 0;
    // The texts of the latest copy made, for the next one to reuse.
    QList<KopieText> m_texte;
};
