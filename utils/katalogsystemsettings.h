#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class ExternerWarenkorb;
class TzSettings;

// What a basket reader of an outside catalogue system is made from: the
// arguments of the ExternerWarenkorb constructor, in its order.
struct ExternerWarenkorbParameter
{
    int typ = 0;
    QString pfad;
    bool herstellerMatch = true;
    bool reverse = false;
    int liefNum = 1;
    bool ignoreEk = false;
    int nr = 0;
    QString user;
    QString pass;
    QString subPass;
    QString knr;
    // The user's name of the entry; may be empty.
    QString name;
};

// The outside catalogue systems the user has set up, kept as one JSON array
// under "katalog" in the settings store. The object reads the array when it is
// made and writes it back when it goes; the settings page edits the entries,
// the basket import turns them into readers.
//
// The readers themselves (ExternerWarenkorb) belong to the outside-catalogue
// module, which the library cannot depend on: that module registers a factory
// with setWarenkorbFabrik at start.
class KatalogSystemSettings
{
public:
    using WarenkorbFabrik = std::function<ExternerWarenkorb *(const ExternerWarenkorbParameter &)>;

    explicit KatalogSystemSettings(TzSettings *settings);
    // Only reads: writes nothing back when it goes (a dialog loading its
    // page, which "Abbrechen" must leave without a trace in the file).
    enum NurLesen { NurLesen };
    KatalogSystemSettings(TzSettings *settings, enum NurLesen);
    virtual ~KatalogSystemSettings();

    KatalogSystemSettings(const KatalogSystemSettings &) = delete;
    KatalogSystemSettings &operator=(const KatalogSystemSettings &) = delete;

    int count() const;
    void clear();
    void addKatalogSystem(int typ, const QString &name, const QString &pfad, const QString &pfadAw,
                          bool herstellerMatch, bool reverse, int liefNum, bool ignoreEk, const QString &user,
                          const QString &pass, int nr, const QString &subPass, const QString &knr);

    // By entry index; an index outside the list reads every value as missing.
    int getTyp(int index) const;
    QString getName(int index) const;
    QString getPfad(int index) const;
    QString getPfadAw(int index) const;
    bool isHerstellerMatch(int index) const;
    bool isReverse(int index) const;
    int getLiefNum(int index) const;
    bool isIgnoreEk(int index) const;
    QString getUser(int index) const;
    QString getPass(int index) const;
    QString getSubPass(int index) const;
    int getNr(int index) const;
    QString getKnr(int index) const;

    // The readers for one entry, or for all with index -1. The caller owns them.
    QList<ExternerWarenkorb *> createExterneWarenkoerbe(int index) const;
    // What createExterneWarenkoerbe makes its readers from, in the same order.
    QList<ExternerWarenkorbParameter> getWarenkorbParameter(int index) const;
    // One reader, made by the installed factory (null without one); callable
    // from any thread.
    static ExternerWarenkorb *createExternenWarenkorb(const ExternerWarenkorbParameter &parameter);

    // How the reader of a system type gets its basket (0 for unknown types,
    // 5 for systems that deliver no basket to read).
    static int getImportArt(int typ);

    static void setWarenkorbFabrik(const WarenkorbFabrik &fabrik);

private:
    void lade(bool umziehen);
    QJsonObject eintrag(int index) const;
    QString text(int index, const QString &key) const;

    // The text kept for a password of the entry at that index, and the
    // password back from such a text.
    QString speichere(int index, const QString &key, const QString &pass);
    // The reference a system of the previous entries keeps under key, when
    // the secret store cannot read it now; otherwise empty.
    QString unlesbareReferenz(int typ, const QString &name, const QString &user, int nr, const QString &key) const;
    QString lese(const QString &gespeichert) const;

    TzSettings *m_settings;
    QJsonArray m_eintraege;
    // The array as the store held it: what is unchanged is not written
    // back, so that an object only read (a dialog left with "Abbrechen")
    // leaves the settings file as it was.
    QJsonArray m_gelesen;
    bool m_vorhanden = false;
    bool m_nurLesen = false;
    // The entries before the last clear(): a password of the same system that
    // the secret store cannot give now is kept, not replaced by an empty one.
    QJsonArray m_vorher;
    // The secret store's entries the list refers to.
    QSet<QString> m_referenzen;
};
