#pragma once

#include "utils/tzimage.h"

#include <QColor>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The one settings store of a process. Every subsystem that keeps configuration
// goes through it: typed values under the maker's organisation and the
// application name of one product, in the platform's native store (the registry
// on Windows, INI files elsewhere), optionally below a numbered area of the
// merchandise-management system. Values that the native store has no type for
// (int lists, colours, pictures, JSON) are written as texts, so that every
// platform stores the same forms.
class TzSettings
{
public:
    // Selects the application name; 0 stands for "keep what the store has".
    enum Product {
        KeinProdukt = 0,
        Kesvan = 1,
        PelmoraKordo = 2,
        PelmoraDienst = 3,
        KesvanDienst = 4,
        Setup = 5,
        KesvanApp = 6
    };

    // The store, created on first use. Product 0 keeps product and scope, area
    // -1 keeps the area; other negative areas mean the root. Creating the store
    // without a product ends the process with exit code 8.
    static TzSettings *instance(Product product = KeinProdukt, QSettings::Scope scope = QSettings::UserScope,
                                int bereich = -1);

    // A store of its own beside the process's one, for a program that reads
    // or writes another product's settings or another scope (the installation
    // assistant keeps its machine-wide directories and clears a key of the
    // ordering client). It starts in the root area.
    static std::unique_ptr<TzSettings> create(Product product, QSettings::Scope scope);

    // The numbered areas of the merchandise-management system's store.
    static QList<int> getKesvanBereiche();

    static QString getOrganisationName();
    static QString getApplicationName(int product);
    // The folder the user's settings files of the organisation live in, found
    // without opening a handle on any of them: every new handle on a file
    // writes what the program's handles hold unwritten of it, past the checks
    // of sync() (a full disk then cuts the file short in place).
    static QString getBenutzerOrdner();

    ~TzSettings();
    TzSettings(const TzSettings &) = delete;
    TzSettings &operator=(const TzSettings &) = delete;

    Product getProduct() const;
    QSettings::Scope getScope() const;
    int getBereich() const;
    // The file (or registry path) the values go to.
    QString fileName() const;
    // Whether values can be written there (the file, or the folder it would
    // be created in, may be written by this process).
    bool isWritable() const;

    void beginGroup(const QString &group);
    void endGroup();
    QStringList allKeys() const;
    QStringList childGroups() const;
    QStringList childKeys() const;
    bool contains(const QString &key) const;
    void remove(const QString &key);
    // Removes every key of the current group, sub-paths included, that begins
    // with the prefix (case-sensitive).
    void removeStartingWith(const QString &prefix);
    // Writes what changed to the file, and tells whether it is there now.
    // Only a write that reached the file whole counts: the file is checked
    // afterwards, since a write cut off by a full disk can leave it short
    // without QSettings noticing. The folder and file are made the user's
    // alone at every write; a file that went while the program ran (its
    // folder removed) is written anew with every value the program holds,
    // not only with those changed since. A failed write keeps every change
    // in the running program for the next one; getSchreibFehler() says why.
    bool sync();
    // Why the last write did not reach the file, in the user's words (the
    // file, the reason, what to do); empty when it did.
    QString getSchreibFehler() const;
    // Called once when a write fails after the ones before reached the
    // file (not again for each failing write that follows), with the text
    // of getSchreibFehler(); on the thread that wrote, so the receiver
    // takes it to its window's thread itself. Null: nobody is told.
    void setSchreibFehlerMelder(std::function<void(const QString &)> melder);
    // The values changed so far are written by a sync that the caller has
    // arranged (on a thread of its own): the write of the whole file that
    // follows changes by itself, in the owner thread's event loop, is left
    // out. Values changed after this are still written by one or the other.
    void ueberlasseSchreiben();
    // Where the write of the whole file that follows changes by itself goes
    // instead of the owner thread's event loop: the function is called in
    // its place and must have the file synced soon, on a thread of its own,
    // so that a large file does not hold up the window. The owner names who
    // set it; only that one takes it back (with a null function), which
    // hands the writes back to the event loop.
    void setSpaetesSchreiben(const void *besitzer, std::function<void()> schreiben);
    // Whether the last sync reached the file: QSettings::AccessError when
    // this process may not write it.
    QSettings::Status status() const;

    // Values by their path from the area's root, whatever group the store
    // stands in: for threads beside the one that enters groups (the shared
    // store has one current group for all of them). They are written by the
    // store's own sync, as every other value; a second QSettings handle on
    // the file would write what the store holds unwritten, past its checks.
    QVariant valueImBereich(const QString &key) const;
    void setValueImBereich(const QString &key, const QVariant &value);
    bool containsImBereich(const QString &key) const;
    void removeImBereich(const QString &key);

    bool getBool(const QString &key, bool defaultValue = false) const;
    int getInt(const QString &key, int defaultValue = 0) const;
    double getDouble(const QString &key, double defaultValue = 0.0) const;
    QString getString(const QString &key, const QString &defaultValue = QString()) const;
    QStringList getStringList(const QString &key, const QStringList &defaultValue = QStringList()) const;
    QList<int> getIntList(const QString &key, const QList<int> &defaultValue = QList<int>()) const;
    QColor getColor(const QString &key, const QColor &defaultValue = QColor()) const;
    TzImage getImage(const QString &key) const;
    // Reads the Base64 text form; an older binary-JSON value is converted to
    // the text form on the way.
    QJsonDocument getJson(const QString &key);

    void setBool(const QString &key, bool value);
    void setInt(const QString &key, int value);
    void setDouble(const QString &key, double value);
    void setString(const QString &key, const QString &value);
    void setStringList(const QString &key, const QStringList &value);
    void setIntList(const QString &key, const QList<int> &value);
    void setColor(const QString &key, const QColor &value);
    void setImage(const QString &key, const TzImage &value);
    void setJson(const QString &key, const QJsonDocument &value);

    // Secrets (passwords, access keys). With a secret store on the desktop
    // (TzGeheimnisSpeicher) the secret goes there and the settings keep only
    // a reference to it; without one they keep the scrambled form
    // ("NEW75ENC..."), in a file only the user may read. Reading understands
    // both, and the clear texts of old versions; a secret read from the file
    // moves to the store when it is written again. A secret that lies in the
    // store but cannot be read now (the keyring locked or away, or its entry
    // removed there: fehlt) reads as empty with unlesbar set; writing the
    // empty secret over it keeps it, so that a form filled while the keyring
    // was away cannot erase it. A secret that goes to the file because the
    // store could not take it is noted for the open save
    // (TzGeheimnisSpeicher::Vorgang) under its key, unless the file held it
    // already.
    QString getGeheimnis(const QString &key, bool *unlesbar = nullptr, bool *fehlt = nullptr) const;
    void setGeheimnis(const QString &key, const QString &value);
    // A secret kept in the file moves to the store when that can take it now.
    void uebernimmGeheimnis(const QString &key);
    // The same for a secret that lives inside a structured value (a JSON
    // object): the text to keep for it under that name (a path below the
    // current group), and the secret back from such a text. bisher: the text
    // kept for it so far.
    QString speichereGeheimnis(const QString &name, const QString &value, const QString &bisher = QString()) const;
    QString leseGeheimnis(const QString &gespeichert, bool *unlesbar = nullptr, bool *fehlt = nullptr) const;
    // Removes the store's entries of the secrets named below the current
    // group whose path begins with the prefix (a profile, a list of entries),
    // except those that a kept text of behalten refers to.
    void loescheGeheimnisse(const QString &prefix, const QStringList &behalten = QStringList());
    // Whether a kept text refers to the secret store, and removing the
    // store's entry such a text refers to.
    static bool isGeheimnisReferenz(const QString &gespeichert);
    static void loescheGeheimnisReferenz(const QString &gespeichert);

    // Window geometry below "Anpassen/", keyed by the window name
    // (Tz::getWindowName).
    QPoint getWindowPosition(const QString &windowName) const;
    QSize getWindowSize(const QString &windowName) const;
    bool isWindowMaximized(const QString &windowName) const;
    bool hasWindowGeometry(const QString &windowName) const;
    void setWindowGeometry(const QString &windowName, const QSize &size, const QPoint &position, bool maximized);

private:
    TzSettings(Product product, QSettings::Scope scope, int bereich);
    void open();
    // A user's settings may hold secrets: their folder and file are the
    // user's alone. On opening, existing ones are mended; before the first
    // value is written, they are created so.
    void schuetzeDatei(bool anlegen);
    // The whole write of sync() under the lock; true when the file holds
    // what the program does.
    bool schreibe();
    // Every value the program holds is written at the next sync, not only
    // those changed.
    void merkeAllesZumSchreiben();
    // Whether the file as it lies now ends whole and holds one line per
    // value the program holds.
    bool isDateiVollstaendig() const;
    QStringList alleEigenenSchluessel() const;
    // QSettings stands in the area's and the callers' groups; a look at the
    // whole file leaves them and enters them again.
    void leaveGruppen() const;
    void betreteGruppen() const;
    // A new QSettings object in place of one that met a failed write,
    // holding every value the old one held.
    void erneuere();
    static QString schreibFehlerText(const QString &pfad, const QString &grund);
    // The store's entry name of a key below the current group.
    QString getGeheimnisEintrag(const QString &key) const;
    // A read is answered from the values the program knows when another
    // thread holds the store (a write of the whole file, tens of
    // milliseconds once a large basket's copy is in it), and a write made
    // while the file is written goes into the store right after that write;
    // so the window's thread never waits for the file.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);
    // The path of a key below the current group from the file's root, as
    // the known values are kept (under m_bekanntMutex).
    QString bekannterPfad(const QString &key) const;
    // The current groups as the known values' paths begin (under m_mutex).
    void merkeGruppenPfad();
    // Known values no longer sure after a change of more than one value
    // (under m_mutex): all of them, or those of a path (from the file's
    // root) and below it; the others stay known, so that the writes of the
    // basket's copy, which removes its group each time, leave them.
    void vergissBekannte();
    void vergissBekannteUnter(const QString &pfad);
    // The path of a key below the area's root from the file's root.
    QString bereichsPfad(const QString &key) const;
    // Once the file is written: the writes made meanwhile go into the
    // store, and the known values are read again, as the write may have
    // brought in values another program put in the file (under m_mutex).
    void nachDemSchreiben();

    friend class TzSettingsSchreibFilter;
    std::function<void()> getSpaetesSchreiben() const;

    mutable QRecursiveMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    // Takes the planned writes to m_spaetSchreiben while it is set.
    std::unique_ptr<QObject> m_schreibFilter;
    const void *m_spaetBesitzer = nullptr;
    std::function<void()> m_spaetSchreiben;
    QSettings::Scope m_scope;
    Product m_product;
    int m_bereich;
    // Groups the callers have entered, so that an extra endGroup cannot leave
    // the area group, and so that a whole write can leave and re-enter them.
    QStringList m_gruppen;
    // Leaves the groups entered while it lives, under the store's lock.
    class GruppenPause;
    // The file was made the user's alone for writing.
    bool m_dateiGeschuetzt = false;
    // The file lost what the program holds (it went, or a write left it
    // short): the next write puts every value in.
    bool m_ganzSchreiben = false;
    QString m_schreibFehler;
    std::function<void(const QString &)> m_schreibFehlerMelder;

    // Held only for a moment, never while the file is written.
    mutable QMutex m_bekanntMutex;
    // Values as the store held them when last read or written, by their
    // path from the file's root; an invalid one is a key that is not there.
    mutable QHash<QString, QVariant> m_bekannt;
    // Writes made while the file was written, by their path.
    QHash<QString, QVariant> m_nachDemSchreiben;
    QString m_gruppenPfad;
    // Writes of the file under way (a sync within a sync counts again).
    int m_schreibtDatei = 0;
};
