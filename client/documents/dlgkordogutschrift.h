#pragma once

#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/pelmoraposition.h"
#include "widgets/tzdialog.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace Ui {
class DlgKordoGutschrift;
}

// Asks the wholesaler for a credit note on delivered lines that the customer
// sends back: the user sets how much of each line goes back, sees the
// restocking fee the wholesaler charges for it, names order number, orderer
// and remark and chooses what happens with the document. The server records
// the credit note in an order document, which is then opened or printed.
// The returns and deposit-parts tabs run it on their lines; exec() returns 1
// only when the server recorded the credit note, so that they keep the lines
// in every other case.
class DlgKordoGutschrift : public TzDialog
{
    Q_OBJECT

public:
    // Columns of the table shown for several lines.
    enum Spalte : int {
        SpId = 0,
        SpMenge = 1,
        SpGebuehr = 2,
        SpArtikelnummer = 3,
        SpHersteller = 4,
        SpBeschreibung = 5,
        SpAnzahl = 6
    };

    // What the clerk typed into the header fields and chose to print: kept
    // by the caller while the credit note is not recorded, so that the
    // dialog opened again on the same lines shows it.
    struct Angaben
    {
        QString bestellnummer;
        QString besteller;
        QString kommission;
        QString bemerkung;
        // The printer kind; below 0: the dialog's own choice.
        int drucker = -1;

        bool isLeer() const
        {
            return bestellnummer.isEmpty() && besteller.isEmpty() && kommission.isEmpty() && bemerkung.isEmpty()
                   && drucker < 0;
        }
    };

    // Without lines the dialog ends at once: exec() returns 0 without
    // showing it.
    explicit DlgKordoGutschrift(const QList<PelmoraPosition> &positionen, QWidget *parent = nullptr);
    // Remembers the typed orderer and remark, also when nothing was sent.
    ~DlgKordoGutschrift() override;

    // The restocking fee the wholesaler charges when this much of the line
    // goes back; 0 for a line without fee.
    static Preis getEinlagerungsGebuehr(const PelmoraPosition &position, const Menge &menge);

    // A credit note for the line was sent without answer, and no look on the
    // server has since told whether it was recorded: a dialog on the line
    // looks before it sends.
    static bool isErgebnisUnbekannt(int positionsId);
    // The server refused a credit note this dialog sent: what is open of the
    // lines may have changed since they were listed.
    bool isAbgewiesen() const { return m_abgewiesen; }
    // Accepted without a send of its own: a look on the server found the
    // credit note sent before already recorded.
    bool isBereitsErfasst() const { return m_bereitsErfasst; }
    // After a credit note found recorded: the lines of which the clerk now
    // asks more than the server credited then, with what the server has
    // open now and the rest still to credit as their return quantity. They
    // go back on their own credit note, never on the one found.
    QList<PelmoraPosition> getReste() const { return m_reste; }
    // After a credit note found recorded: the lines the clerk asks no more
    // of than the server credited, of which the server still has something
    // open for return, with that open quantity. They stay listed, as after
    // a credit note of part of a line.
    QList<PelmoraPosition> getNochOffene() const { return m_nochOffen; }

    Angaben getAngaben() const;
    // Fills the header fields and the printer choice as they were typed.
    void setAngaben(const Angaben &angaben);
    // The quantity to credit of each line, by its id, as the dialog holds it
    // now: after a recorded credit note what went out. A line whose typed
    // quantity cannot be taken is left out.
    QHash<int, Menge> getMengen() const;

signals:
    void stateChanged(PelmoraClientConnector::State state, const QString &text);

public slots:
    // Checks the quantities and sends the request; ends the dialog once the
    // server answered.
    void accept() override;
    // Ignored while the request waits for the server.
    void reject() override;
    void slotContentChanged(int row, int col, QVariant content);
    void slotUpdateEinlagerungsGebuehr();

private:
    // The record of a send the server filed: it goes as the dialog ends,
    // once the clerk has read the box that says so (the caller's, shown
    // while the dialog still lives); a kill before leaves it for the next
    // start to name.
    QString m_erfassterVermerk;
    void initEinePosition();
    void initTabelle();
    // The line behind a table row, found by its id; an empty line when the
    // row names none of them.
    PelmoraPosition getZeilenPosition(int row) const;
    Menge getEinzelMenge() const;
    // Shows the first failing check and ends with false.
    bool pruefeMengen();
    // The request with every line that can be credited; zeilenAnzahl tells how
    // many went in.
    PelmoraAuftragsAnfrage buildAnfrage(int &zeilenAnzahl) const;
    void sende(const PelmoraAuftragsAnfrage &anfrage);

    // What the server's open quantities say about a credit note sent before
    // without answer.
    enum Pruefung { NichtErfasst, Erfasst, TeilweiseErfasst, NichtPruefbar };
    // The lines that go into a request: known to the server, with an open
    // quantity.
    QList<PelmoraPosition> getSendbarePositionen() const;
    bool hatUnbekannteSendung() const;
    // Reads the open quantities of the lines from the server: a line whose
    // quantity went down since the send of unknown outcome began (its
    // record says how much was open then) was credited. gutgeschrieben
    // names those lines; grund says why the server could not be asked.
    Pruefung pruefeErfasst(QStringList &gutgeschrieben, QString &grund);
    // The credit note sent before is recorded for every line: what the
    // server credited is compared with what the clerk asks now (jetzt: the
    // request the clerk's entries make), the rest of each line is kept
    // (getReste), and the clerk reads what was credited, the rest, and what
    // of the entries the recorded note does not hold (less, other fields).
    void nimmErfasste(const PelmoraAuftragsAnfrage &jetzt);
    // The header fields of the request as the clerk would send it now that
    // differ from those of the credit note recorded, as the clerk reads them.
    QStringList getGeaenderteAngaben(const PelmoraAuftragsAnfrage &jetzt) const;
    static QList<int> getIds(const QList<PelmoraPosition> &zeilen);

    bool m_abgewiesen = false;
    bool m_bereitsErfasst = false;
    // Of the last look on the server, per line credited (id): what was
    // credited since the send of unknown outcome began, what is open now.
    QHash<int, Menge> m_gutgeschrieben;
    QHash<int, Menge> m_offenJetzt;
    // The header of the credit note the look found recorded, as its record
    // kept it.
    KordoVersandVermerk::Bestellangaben m_erfassteAngaben;
    QString m_erfassteBestellnummer;
    // The recorded credit notes by their numbers ("Gutschrift G-5134 zum
    // Auftrag RK-5133"), as far as the server's invoices tell them.
    QStringList m_erfassteGutschriften;
    QList<PelmoraPosition> m_reste;
    QList<PelmoraPosition> m_nochOffen;
    std::unique_ptr<Ui::DlgKordoGutschrift> ui;
    QList<PelmoraPosition> positionen;
    // Counts sends in progress; the event loop runs while the server is asked.
    int m_sendeSperre = 0;
};
