#pragma once

#include "client/documents/widkordoreloadreiter.h"
#include "protocol/model/pelmorareklamation.h"

#include <QDateTime>
#include <QMap>

#include <memory>

class TzVorauseingabe;

namespace Ui {
class WidKordoReklamationen;
}

// The tab of the customer's complaints as the wholesaler's server records
// them, with their state. A new complaint starts from an article number: the
// tab finds the delivered line it concerns and opens the complaint request on
// it; a recorded complaint opens read-only in the same dialog.
class WidKordoReklamationen : public WidKordoReloadReiter
{
    Q_OBJECT

public:
    // Columns of the complaints table.
    enum Spalte : int {
        SpId = 0,
        SpArtikelnummer = 1,
        SpHersteller = 2,
        SpDatum = 3,
        SpStatus = 4,
        SpAnzahl = 5
    };

    explicit WidKordoReklamationen(QWidget *parent = nullptr);
    ~WidKordoReklamationen() override;

    // Empties the table and the search field; the main window calls it at
    // each login, since the complaints belong to the customer logged in.
    void clear();
    // Appends a row for the complaint; a complaint of the same id that is
    // stored already is replaced in the store.
    void addReklamation(const PelmoraReklamation &reklamation);

    void updateConfig() override;

    // The icon of a customer status; 0 for none.
    static int getStatusIcon(int statusId);

protected slots:
    void slotContextMenu(int row, int col);
    void slotArtikelSuche();
    void slotReload() override;
    void slotReklamationAnzeigen();

private:
    // The line the complaint is to be about, found by the article number;
    // a line without id when there is none to choose, the user cancelled or
    // the server could not be asked.
    PelmoraPosition suchePosition(const QString &suchmuster);
    // Asks the server for the complaints; the table shows the answer, and
    // keeps what it showed when the server could not be asked or sent its
    // message in place of the list (false then).
    bool ladeListe();
    // The line above the list: why the last load brought no list
    // (ladefehler, as getLadefehlerText says it; empty: it did, and the line
    // goes), how old the list below it is, and which complaints filed here
    // since stand in it beside that list.
    void zeigeLadefehler(const QString &ladefehler);
    // A complaint recorded by the dialog goes into the list. While the list
    // is not the server's (its last load failed, and the one tried before
    // the complaint too), the line above says what stands in it, so that the
    // new complaint alone does not read as all of them.
    void nimmAufgenommene(const QList<PelmoraReklamation> &aufgenommen);
    // The complaints listed for the line, oldest first.
    QList<PelmoraReklamation> getVorhandene(int positionsId) const;
    // Before another complaint about a line that has one: shows it and asks
    // whether to file another; true when the clerk wants to.
    bool bestaetigeWeitere(const PelmoraPosition &position);
    // The list could not be read before a complaint: asks whether to file
    // it without knowing the line's complaints; true when the clerk wants to.
    bool bestaetigeOhneListe(const PelmoraPosition &position);
    // The line as the questions name it: its number and its order.
    static QString getPositionsText(const PelmoraPosition &position);
    void zeigeReklamation(int reklamationsId);
    // A complaint sent before whose outcome the client did not learn, and
    // which the list does not hold, has a row of its own saying so, with the
    // negative id of its entry in unterbrochene: the clerk sees it there
    // before filing the same again.
    void zeigeUnterbrocheneReklamationen();
    QString getUnterbrochenText(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:

    std::unique_ptr<Ui::WidKordoReklamationen> ui;
    // What a scanner types while a number is searched.
    TzVorauseingabe *m_vorauseingabe = nullptr;
    QMap<int, PelmoraReklamation> reklamationen;
    // Per row id below 0: what is known of the complaint sent.
    QMap<int, QString> unterbrochene;
    // When the complaints shown were read from the server (UTC); invalid
    // when the last read failed. Only a list read after a send began tells
    // that the complaint did not arrive.
    QDateTime m_gelesenUm;
    // When the list shown was loaded (local time); invalid while none was.
    QDateTime m_listeVom;
    // Why the last load of the list failed, as the line above the list says
    // it; empty when it did not. While it is set, the list shown is not the
    // server's.
    QString m_ladefehler;
    // The numbers of the complaints filed here since the list shown was
    // loaded, while its last load failed.
    QStringList m_seitdemAufgenommen;
};
