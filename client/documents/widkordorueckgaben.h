#pragma once

#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/widkordoreiter.h"
#include "protocol/model/pelmoraposition.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>

class TzVorauseingabe;

namespace Ui {
class WidKordoRueckgaben;
}

// The tab in which the customer collects delivered lines he wants to send
// back and then asks the wholesaler for the credit note on them. Lines come
// from a search by article number (the customer's delivered lines that can
// still be credited) or from a documents tab through the main window. The
// user sets the return quantity per line in the table. Nothing of the tab is
// stored: the lines live here until the credit note is recorded or the user
// drops them. What is open of the lines is read again after a refused credit
// note and with "Aktualisieren"; while that reading failed, the line above
// the list says that the list is of an earlier time, and a credit note from
// it is asked about.
class WidKordoRueckgaben : public WidKordoReiter
{
    Q_OBJECT

public:
    explicit WidKordoRueckgaben(QWidget *parent = nullptr);
    ~WidKordoRueckgaben() override;

    // Adds the line; a line already listed only becomes the current row.
    // gelesenUm: when the server gave the line (the load of the document it
    // comes from); invalid for now.
    void addPosition(const PelmoraPosition &position, const QDateTime &gelesenUm = QDateTime());
    // Drops every line and empties the search field.
    void clear();
    int getAnzahlPositionen() const;
    // The listed lines the clerk marked for return: handed over from a
    // document to be returned, their return quantity changed, or a credit
    // note begun on them. A line only looked up by its number is none of
    // them: it goes with the window without a question.
    int getAnzahlVorgemerkt() const;

    void updateConfig() override;

public slots:
    // Credit-note request for all listed lines.
    void slotGutschrift();

protected slots:
    void slotContextMenu(int row, int col);
    void slotSuche();
    void slotLoeschen();
    // Reads again what is open of the listed lines.
    void slotReload();

private:
    // Runs the credit-note dialog on the lines; those lines leave the tab
    // once the server recorded the credit note. Lines whose reading anew
    // failed are read again first; when that fails too, the clerk is asked
    // whether to ask for the credit note on what the list shows.
    void requestGutschrift(const QList<PelmoraPosition> &positionen);
    // Reads again from the server what is open of the listed lines; a line
    // with nothing open any more leaves the list, and the user is told.
    // Without the server's word (false) the list stays as it was, and the
    // line above it says so, with the time of what it shows.
    bool ladeOffeneMengen();
    // The line above the list: why what is open of its lines could not be
    // read again, and of when the list is; hidden while no listed line is
    // of a failed reading.
    void zeigeLadefehler();
    // The oldest time the server gave one of the lines of a failed reading
    // that are listed; invalid when none is listed.
    QDateTime getVeraltetSeit(const QList<PelmoraPosition> &positionen) const;
    // Before a credit note on lines the server could not be asked about
    // again: true when the clerk wants it on what the list shows.
    bool bestaetigeVeraltete(const QDateTime &stand);
    // Marks the lines of a credit note sent before whose outcome the client
    // did not learn, with what their open quantity tells of it: the clerk
    // sees it there before filing the same again.
    void zeigeUnterbrocheneGutschriften();

    // Takes what the clerk typed into a credit-note dialog that ended
    // without the credit note recorded: the lines' quantities into the
    // table, the header fields for the next dialog on these lines.
    void behalteAngaben(const DlgKordoGutschrift &dialog, const QList<PelmoraPosition> &positionen);
    // After a recorded credit note: a line of which only a part went back
    // stays with what is left open; the others leave the list.
    void nimmGutgeschriebene(const QList<PelmoraPosition> &positionen, const QHash<int, Menge> &gesendet);
    // After a credit note found recorded from an earlier send: a line of
    // which the clerk asked more than was credited stays with that rest to
    // return, one of which the server still has some open stays with that
    // open quantity; the others leave the list.
    void behalteReste(const DlgKordoGutschrift &dialog, const QList<PelmoraPosition> &positionen);
    // Forgets the marks, the kept entries and the times of lines no longer
    // listed; the line above the list follows.
    void vergissNichtGelistete();
    // The lines were given by the server now.
    void merkeGelesen(const QList<PelmoraPosition> &positionen);

    std::unique_ptr<Ui::WidKordoRueckgaben> ui;
    // Ids of the listed lines marked for return.
    QSet<int> m_vorgemerkt;
    // What was typed into the last credit-note dialog that did not record
    // the credit note, and the ids of the lines it was typed for.
    DlgKordoGutschrift::Angaben m_angaben;
    QSet<int> m_angabenIds;
    // What a scanner types while a number is searched.
    TzVorauseingabe *m_vorauseingabe = nullptr;
    // When the server gave what is open of each listed line (by its id; local
    // time).
    QHash<int, QDateTime> m_gelesenUm;
    // The lines whose reading anew failed, and why (as the line above the
    // list says it): what the list shows of them is of m_gelesenUm.
    QSet<int> m_veraltet;
    QString m_ladefehler;
    // Counts searches and readings anew in progress; the event loop runs
    // while the server is asked.
    int m_suchSperre = 0;
    int m_ladeSperre = 0;
};
