#pragma once

#include "protocol/client/pelmoraclientconnector.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

class PelmoraClientRequest;
class QLineEdit;

// Base of every tab of the client's main window. The main window re-applies
// the server configuration and the client settings to its tabs through
// updateConfig, and shows the progress and error reports of their server
// requests, which each tab passes on through its stateChanged.
class WidKordoReiter : public QWidget
{
    Q_OBJECT

public:
    explicit WidKordoReiter(QWidget *parent = nullptr);
    ~WidKordoReiter() override;

    // Called at login once the server configuration is stored, and on a tab
    // created later.
    virtual void updateConfig() = 0;

signals:
    void stateChanged(PelmoraClientConnector::State state, const QString &text);
    // The tab filed something that changes the customer's documents on the
    // server (a credit note): the tabs that list them load again.
    void belegeChanged();

protected:
    // The field the clerk types or scans into on this tab. The main window
    // gives the tab the keyboard when it becomes current; the tab hands it
    // on to this field, with what it holds selected, so that a number typed
    // after a click on the tab replaces it instead of reaching no widget.
    void setSuchfeld(QLineEdit *feld);
    void focusInEvent(QFocusEvent *event) override;

    // The line above a list that a request could not bring: why (its
    // failure, or the server's message refusing it), what (dieListe: "die
    // Belege"), the details and how to ask again ("Aktualisieren"); a wait
    // the user left is said once, by the wait's own words. An empty list
    // below it is no answer of the server.
    static QString getLadefehlerText(const PelmoraClientRequest &request, const QString &dieListe);
    // The time of a load as those lines name it: "14.12.2026 09:12".
    static QString getStandZeit(const QDateTime &geladenUm);
    // The sentence after such a line over a list kept from an earlier load
    // (geladenUm: when that was): the list is no answer to the load that
    // failed.
    static QString getListenStandText(const QDateTime &geladenUm);

    // Passes the reports of a request or connector the tab made for one
    // exchange on through the tab's own signal, unchanged.
    template <typename Quelle>
    void leiteStatusWeiter(Quelle *quelle)
    {
        connect(quelle, &Quelle::stateChanged, this, &WidKordoReiter::stateChanged);
    }

private:
    // The same line by its parts: ausfall, the first words
    // (PelmoraClientConnector::getAusfallText); fehler, the details.
    static QString getLadefehlerText(const QString &ausfall, const QString &dieListe, const QString &fehler);

    QPointer<QLineEdit> m_suchfeld;
};
