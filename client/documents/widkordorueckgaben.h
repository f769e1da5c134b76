#pragma once

#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/widkordoreiter.h"
#include "protocol/model/pelmoraposition.h"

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
// drops them.
class WidKordoRueckgaben : public WidKordoReiter
{
    Q_OBJECT

public:
    explicit WidKordoRueckgaben(QWidget *parent = nullptr);
    ~WidKordoRueckgaben() override;

    // Adds the line; a line already listed only becomes the current row.
    void addPosition(const PelmoraPosition &position);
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

private:
    // Runs the credit-note dialog on the lines; those lines leave the tab
    // once the server recorded the credit note.
    void requestGutschrift(const QList<PelmoraPosition> &positionen);
    // Reads again from the server what is open of the listed lines; a line
    // with nothing open any more leaves the list, and the user is told.
    void ladeOffeneMengen();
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
    // Forgets the marks and the kept entries of lines no longer listed.
    void vergissNichtGelistete();

    std::unique_ptr<Ui::WidKordoRueckgaben> ui;
    // Ids of the listed lines marked for return.
    QSet<int> m_vorgemerkt;
    // What was typed into the last credit-note dialog that did not record
    // the credit note, and the ids of the lines it was typed for.
    DlgKordoGutschrift::Angaben m_angaben;
    QSet<int> m_angabenIds;
    // What a scanner types while a number is searched.
    TzVorauseingabe *m_vorauseingabe = nullptr;
    // Counts searches in progress; the event loop runs while the server is asked.
    int m_suchSperre = 0;
};
