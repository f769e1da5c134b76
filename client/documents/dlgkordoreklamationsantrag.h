#pragma once

#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/pelmorareklamation.h"
#include "widgets/tzdialog.h"

#include <QList>
#include <QString>

#include <memory>

namespace Ui {
class DlgKordoReklamationsAntrag;
}

// The complaint about one delivered document line: the customer fills in the
// quantity, the vehicle the part was fitted to, when and why it failed, and
// sends it to the wholesaler's server. A complaint the server has recorded is
// shown read-only in the same form.
class DlgKordoReklamationsAntrag : public TzDialog
{
    Q_OBJECT

public:
    // A new complaint about this line.
    DlgKordoReklamationsAntrag(const PelmoraPosition &position, QWidget *parent = nullptr);
    // A recorded complaint, shown read-only.
    DlgKordoReklamationsAntrag(const PelmoraReklamation &reklamation, QWidget *parent = nullptr);
    ~DlgKordoReklamationsAntrag() override;

    // The complaint the server returned; its id is above 0 once the server
    // recorded it.
    PelmoraReklamation getReklamation() const { return reklamation; }

    // The complaints the caller knows for the line: after a send without
    // answer, one the server lists besides these is the one sent.
    void setVorhandeneReklamationen(const QList<PelmoraReklamation> &vorhandene);
    // The complaint had arrived at the server from an earlier send whose
    // answer never came; it was not sent again. getReklamation holds it.
    bool isBereitsEingegangen() const { return m_bereitsEingegangen; }
    // Then: the complaint that had arrived (getReklamation holds the one of
    // the further quantity when the clerk sent one), and what the clerk
    // reads of it: its number, which of the clerk's entries it does not
    // hold, and the complaint of the further quantity.
    PelmoraReklamation getEingegangene() const { return m_eingegangene; }
    QString getEingangsBericht() const;
    // The last send of a complaint about this line got no answer, and no
    // look on the server has since told whether it arrived.
    static bool isErgebnisUnbekannt(int positionsId);

public slots:
    // Checks the entries and sends the complaint; ends the dialog once the
    // server answered. Does nothing in the read-only view.
    void accept() override;
    // A new complaint is discarded only when the user confirms it.
    void reject() override;

signals:
    void stateChanged(PelmoraClientConnector::State state, const QString &text);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private slots:
    void slotCheckWidgets();
    void slotCheckButtons(int index);
    void slotButtonClicked();

private:
    // The record of a send the server filed: it goes as the dialog ends,
    // once the clerk has read the box that says so (the caller's, shown
    // while the dialog still lives); a kill before leaves it for the next
    // start to name.
    QString m_erfassterVermerk;
    enum Seite { SeiteArtikel = 0, SeiteFahrzeug = 1, SeiteReklamation = 2, SeiteBemerkung = 3 };

    void init();
    void initNeu(const PelmoraPosition &zeile);
    void initAnsicht(const PelmoraReklamation &anzeige);
    void zeigeFahrzeug(const Fahrzeug &fahrzeug);
    // The field of the page that the typing of a new complaint starts in.
    QWidget *getErstesFeld(int seite) const;
    QString getMaximalText() const;
    // The first failing check shows its message on its page and ends with false.
    bool checkEingaben();
    // The checks of one page, run when "Weiter" leaves it; checkEingaben
    // runs those of every page.
    bool checkSeite(int seite);
    bool checkMenge();
    bool checkDaten();
    PelmoraReklamation buildReklamation() const;
    bool isNeuanlage() const { return position.hasId(); }
    // After a send without answer: whether the server lists a complaint
    // about the line that the caller did not know; false with the reason
    // when the list could not be read.
    bool sucheEingegangene(PelmoraReklamation &gefunden, QString &grund);
    // The complaint found arrived: the clerk's entries that it does not
    // hold are kept for the report; where the clerk now asks a greater
    // quantity, the clerk is offered a complaint of its own for the rest,
    // with the entries as they are. True when that one is to go.
    bool nimmEingegangene(const PelmoraReklamation &gefunden);
    // The fields a clerk types in which the two complaints differ, as the
    // clerk reads them; the quantity only with mitMenge.
    static QStringList getAbweichungen(const PelmoraReklamation &eingegangen, const PelmoraReklamation &jetzt,
                                       bool mitMenge);

    std::unique_ptr<Ui::DlgKordoReklamationsAntrag> ui;
    PelmoraPosition position;
    PelmoraReklamation reklamation;
    // Counts sends in progress; the event loop runs while the server is asked.
    int m_sendeSperre = 0;
    QList<int> m_vorhandeneIds;
    bool m_bereitsEingegangen = false;
    PelmoraReklamation m_eingegangene;
    QStringList m_abweichungen;
    // The quantity of the complaint of its own beyond the one that arrived;
    // none while there is none.
    Menge m_weitere;
};
