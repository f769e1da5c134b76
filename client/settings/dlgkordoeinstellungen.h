#pragma once

#include "protocol/client/pelmoraclientsettings.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QLineEdit;

namespace Ui {
class DlgKordoEinstellungen;
}

// The connection profiles of the client (one per server account) and the
// proxy of its internet connection. The dialog edits copies and writes
// nothing until the user confirms and the caller agrees (the session asks
// about the open baskets before it restarts for the new profiles); then
// every profile is checked, all of them replace the stored ones, and the
// profile selected in the list becomes the current one (none when the list
// was emptied). A certificate the user once chose to trust for a profile is
// shown here and can be withdrawn. A password that lies in the desktop's
// keyring and cannot be read now shows as such and stays stored unless the
// user types a new one; one whose entry is gone from the keyring shows as
// missing. Passwords that go to the settings file because the keyring cannot
// take them are named to the user once per save, with where they lie now.
class DlgKordoEinstellungen : public QDialog
{
    Q_OBJECT

public:
    explicit DlgKordoEinstellungen(QWidget *parent = nullptr);
    ~DlgKordoEinstellungen() override;

    // Asked after the profiles were checked and before anything is stored;
    // false keeps the dialog open with the edits and stores nothing.
    void setSpeicherFreigabe(const std::function<bool()> &freigabe) { m_speicherFreigabe = freigabe; }

    // Appends a profile with default values and selects it; a null name
    // gives "Neues Profil", numbered when other profiles exist.
    void addProfil(const QString &name);

    // Before a log-in: passwords kept in the settings file move to the
    // desktop's keyring when it takes them now. When the stored password of
    // the current profile, or of the proxy in use, lies in the keyring and
    // cannot be read now, tells the user so and asks for it, once per run
    // (the stored one is kept; asked again until a log-in with it succeeded);
    // when its entry is gone from the keyring, asks for it and stores it
    // again. False when the user declined; the server is then not asked.
    static bool erfrageUnlesbarePasswoerter(QWidget *parent);

protected slots:
    void accept() override;
    void slotNeu();
    void slotLoeschen();
    void slotRefreshProfil();
    void slotProfilChanged();
    void slotZertifikatEntfernen();

private:
    void connectProfilWidgets(bool verbinden);
    void zeigeZertifikat(const QString &fingerprint);
    void zeigeUnlesbar(QLineEdit *feld, bool unlesbar, bool fehlt);
    // Checks the profile at index; false after showing why, with the focus
    // in the field to correct.
    bool pruefeProfil(int index);

    std::unique_ptr<Ui::DlgKordoEinstellungen> ui;
    QList<PelmoraClientSettings::Profil> m_profile;
    // The name each profile of the list was stored under when the dialog
    // opened; empty for a profile added here.
    QStringList m_gespeicherteNamen;
    // Why passwords in the keyring cannot be read now, as found on opening.
    QString m_schluesselbundFehler;
    std::function<bool()> m_speicherFreigabe;
};
