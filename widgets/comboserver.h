#pragma once

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QString>

// Chooses the address of a server from a list of known ones, or takes an
// address typed by hand into its first entry: a web address with a path,
// checked by an input pattern, or a server's name (host and port), taken as
// typed for its owner to check (Tz::pruefeServername).
class ComboServer : public QComboBox
{
    Q_OBJECT

public:
    // Pairs of address and display name.
    using ServerListe = QList<QPair<QString, QString>>;

    explicit ComboServer(QWidget *parent = nullptr);
    ~ComboServer() override;

    void addServers(const ServerListe &server);
    // Replaces the list and keeps the chosen address, by hand if need be.
    void setServerList(const ServerListe &server);
    // The same with pairs of display name and address, the order in which
    // service catalogues and server configurations list their servers.
    void appendServerListe(const QList<QPair<QString, QString>> &namenUndAdressen);
    void setServerListe(const QList<QPair<QString, QString>> &namenUndAdressen);
    QString getServer() const;
    void setServer(const QString &adresse);
    // 1: an address with a path; any other: host and port.
    void setAdressTyp(int typ);

    void showPopup() override;
    void hidePopup() override;

protected slots:
    void slotActivated(int index);

private:
    void ensureManuellerEintrag();
    void setManuell();
    void renewValidator();

    int m_adressTyp = 0;
    bool m_popupOffen = false;
    QString m_manuellerText;
};
