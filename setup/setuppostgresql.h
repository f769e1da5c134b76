#pragma once

#include <QDir>
#include <QString>

// The database server of Kesvan as the installation assistant sets it up,
// keeps and removes it: one PostgreSQL cluster in the folder "data" of the
// database folder, run by the server's programs in the folder "bin" beside it.
//
// The assistant was made for a system where the server runs as a registered
// service; here the registration is the service stand-in's entry
// "PostgreSQL" (SetupDienst) naming the installed "pg_ctl", and starting or
// stopping the service starts or stops that cluster with its own "pg_ctl".
// The server never runs as root: a root process runs the server's programs
// under the account "postgres" and hands the database folder to it.
//
// A folder that the assistant sets up carries a marker file that names its
// data folder, written before the first file goes into the folder, marked
// "set up" once the cluster is made and complete only once the Kesvan
// database is in it, its password kept and its service registered: a run
// that was cut off (killed, a power cut) leaves a folder that the next run
// knows as its own half-made one, and a database that the run replaced
// counts as replaced only by a complete one.
// Only folders with this marker are ever removed.
// Every program is started by its absolute path in the database folder, with
// a time limit, and its result is checked: a failure leaves its reason in
// getFehler.
class SetupPostgreSQL
{
public:
    explicit SetupPostgreSQL(const QString &datenbankOrdner);

    // The name under which the server is registered as a service.
    static QString getDienstName();
    // The name of the Kesvan database and of the server's superuser.
    static QString getDatenbankName();
    static QString getSuperUser();

    QString getDatenbankOrdner() const { return m_ordner; }
    QString getDatenOrdner() const;
    // A program of the server: the file of that name in the folder "bin".
    QString getProgramm(const QString &name) const;
    // The port in the cluster's configuration; 5432 when it sets none.
    int getPort() const;
    // Why the last operation failed, as the user reads it.
    QString getFehler() const { return m_fehler; }

    // Whether this folder holds the cluster that the assistant set up here:
    // its marker names this very data folder as complete, and the data folder
    // is a cluster.
    bool isEigenerCluster() const;
    // Whether the folder is one that the assistant began to set up here and
    // never completed (its marker names this data folder, as begun).
    bool isUnvollstaendig() const;
    // Whether the folder holds the assistant's cluster with the Kesvan
    // database in it: its marker names this data folder as complete.
    bool isVollstaendig() const;
    // Marks the folder, made when missing, as the assistant's before the
    // first file goes in; set up after richteClusterEin. A run that set a
    // database aside for this one names itself (lauf): the marker keeps the
    // name through every later mark.
    bool markiereBegonnen(const QString &lauf = QString());
    // The run named when the folder was begun; empty when none was.
    QString getLauf() const;
    // Marks the folder's cluster complete: the last step of an installation,
    // after the Kesvan database was made in it and its service registered.
    bool markiereVollstaendig();
    // Whether the marker of the folder at pfad names this folder's data
    // folder: the folder at pfad is this one's, moved aside.
    bool isMarkerVon(const QString &pfad) const;
    // Whether a server runs on the cluster (its process is alive).
    bool isLaufend() const;

    // Makes the copied folder a cluster: when the data folder holds none yet,
    // the server's "initdb" creates it with a superuser password made for
    // this installation (kept in getPasswortDatei; "initdb" reads it from a
    // file without a name, which goes with the call), password authentication
    // (scram-sha-256) over the network and the account's own name on the
    // socket; the files that came in the data folder (the maker's
    // configuration) replace the generated ones, and none of their access
    // rules may trust anyone. Then the folder goes to the server's account,
    // and the marker says "set up" (not yet complete).
    bool richteClusterEin();
    // Drops every line that contains "::0/0" from the cluster's "pg_hba.conf"
    // (for old systems whose network stack cannot handle it).
    static void entferneAlleAdressenZugang(const QDir &datenOrdner);

    // The file that holds the password of the server's superuser, made when
    // the cluster was created: in the client library's password-file format,
    // readable by the server's account (and the administrator) alone.
    QString getPasswortDatei() const;
    // The superuser's password from that file; empty when there is none.
    QString getPasswort() const;

    // Starts the server; when it does not come up, getFehler says why in
    // words (its port taken by another program, the file-size limit), with
    // what the programs wrote as detail.
    bool starte();
    // Stops a running server and waits for its end, also one that is still
    // coming up (its programs work in the folder, "postmaster.pid" not yet
    // written); true when none runs.
    bool stoppe();

    // Registers this folder's server as the service, in place of any other.
    bool registriere();
    // The database folder of the registered server; empty when none is registered.
    static QString getRegistrierterOrdner();
    // The database folder whose server's "pg_ctl" the program is; empty for any other program.
    static QString getOrdnerZuProgramm(const QString &programm);
    // Deletes the registration, but only when it names this folder's server.
    void entferneRegistrierung();

    // Creates the Kesvan database (with the text type and the flag domain
    // that its tables need) and every table of the schema catalogue that is
    // missing, then checks that every table is there with its columns.
    bool legeDatenbankAn();

    // The account under which the server's programs run; empty for the
    // process's own user.
    static QString getServerKonto();
    // The first folder on the way to the database folder that the server's
    // account may not enter; empty when it reaches it (or runs as this user).
    static QString getUnerreichbarerOrdner(const QString &datenbankOrdner);

    // Time limits of the server's programs in milliseconds (tests shorten them).
    static void setZeitLimit(int millisekunden);
    // Tests leave out the flush of the new cluster to disk, which takes seconds.
    static void setOhneSync(bool ohneSync);

private:
    bool fuehreAus(const QString &programm, const QStringList &argumente, QString *ausgabe = nullptr,
                   const QString &eingabe = QString());
    bool uebergebeAnKonto(const QString &pfad);
    // The processes of this cluster's server and of its "pg_ctl", started
    // or still starting: those that work in the database folder.
    QList<qint64> getServerProzesse() const;
    QString getMarkerDatei() const;
    QString leseMarker(const QString &ordner) const;
    enum Stand { Begonnen, Eingerichtet, Vollstaendig };
    bool schreibeMarker(Stand stand, const QString &lauf);
    bool schreibePasswort(const QString &passwort);
    // The server's log from the offset on; its last lines only, unless zeilenZahl is 0.
    QString getServerLogSchluss(qint64 ab, int zeilenZahl) const;

    QString m_ordner;
    QString m_fehler;
};
