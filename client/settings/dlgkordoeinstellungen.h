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
// user types a new one.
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

    // Before a log-in: when the stored password of the current profile, or of
    // the proxy in use, lies in the desktop's keyring and cannot be read now,
    // tells the user so and asks for it, for this run only (the stored one is
    // kept). False when the user declined; the server is then not asked.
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
    void zeigeUnlesbar(QLineEdit *feld, bool unlesbar);
    // Checks the profile at index; false after showing why, with the focus
    // in the field to correct.
    bool pruefeProfil(int index);

    std::unique_ptr<Ui::DlgKordoEinstellungen> ui;
    QList<PelmoraClientSettings::Profil> m_profile;
    // Why passwords in the keyring cannot be read now, as found on opening.
    QString m_schluesselbundFehler;
    std::function<bool()> m_speicherFreigabe;
};
