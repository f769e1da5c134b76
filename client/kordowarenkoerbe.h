#pragma once

#include "client/kordowarenkorbablage.h"
#include "protocol/client/kordoversandvermerk.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTabWidget;
class QTimer;
class WidKordoArtikelAnfrage;

// The basket tabs of the main window's lower tab bar and what keeps their
// lines: the copy against a crash, written a moment after each change by the
// one client of the user (the lines and baskets report every change
// themselves, KordoWarenkorbAenderung, whichever road made it), the baskets
// stored for the next session, and the
// offer of stored baskets at the log-in. The tabs stand first in the tab
// bar, the newest at index 0, so list index and tab index agree; the tab
// list is never empty once a tab was made.
class KordoWarenkoerbe : public QObject
{
    Q_OBJECT

public:
    // istEmpfaenger: whether this client holds the user's instance lock;
    // only that one keeps a crash copy, or two clients would overwrite
    // each other's.
    KordoWarenkoerbe(QTabWidget *tabs, std::function<bool()> istEmpfaenger, QObject *parent = nullptr);

    // A new basket tab at index 0, made current.
    WidKordoArtikelAnfrage *addWarenkorbReiter(const QString &name);
    // Closes the newest basket tabs down to anzahl (at least one is made when
    // anzahl is not 0) and empties the first; the document tabs keep their
    // contents only with reiterBehalten (dokumentReiterLeeren otherwise).
    void resetWarenkorbReiter(int anzahl, bool reiterBehalten);
    // The current lower tab when it is a basket tab, else the first basket tab.
    WidKordoArtikelAnfrage *getAktuellerWarenkorbReiter() const;
    QList<WidKordoArtikelAnfrage *> getWarenkorbReiter() const { return m_warenkorbReiter; }
    // The basket tab that is this page of the tab widget, or null.
    WidKordoArtikelAnfrage *getWarenkorbReiter(const QWidget *seite) const;
    void refreshSchliessenButtons();

    // Stores the baskets that hold positions for the next session; returns
    // what to put back should the reason for it be cancelled.
    KordoWarenkorbAblage::Ruecknahme speichereWarenkoerbe();
    // Puts the store back as it was before speichereWarenkoerbe.
    void nimmZurueck(const KordoWarenkorbAblage::Ruecknahme &gespeichert)
    {
        m_ablage.nimmZurueck(gespeichert, getOffeneWarenkoerbe());
    }
    // The user threw the open baskets away for an end or a restart; the
    // records of their sends go in the same write, but for those of unknown
    // outcome the user was not told about (erklaert: the question named
    // their order), which wait for the next log-in.
    void verwirf(const QStringList &erklaert = {});
    // Before the lines of these tabs are thrown away: their sends of unknown
    // outcome and what the server's pending documents say of them, as a
    // paragraph of the question (HTML; empty when there is none). erklaert
    // gets the records whose order it names.
    static QString getVerwerfenHinweis(const QList<const WidKordoArtikelAnfrage *> &reiter, QStringList &erklaert);
    // A new session: no open tab holds a stored basket any more.
    void clearEigene() { m_ablage.clearEigene(); }
    // The tabs were emptied for a new session: the copy follows them again.
    void beginneNeu() { m_ablage.beginneNeu(getOffeneWarenkoerbe()); }
    // The profile and customer the open baskets are filled for.
    void setBesitzer(const KordoSettings::WarenkorbBesitzer &besitzer) { m_ablage.setBesitzer(besitzer); }
    // Every basket tab's contents, for the store and the crash copy.
    QList<KordoWarenkorbAblage::Korb> getOffeneWarenkoerbe() const;
    // Offers the baskets stored for the next session; those taken replace
    // every basket tab.
    void bieteGespeicherteWarenkoerbeAn();
    // The stored baskets made at the start from the crash copy of a client
    // that did not end as the user wanted.
    void setAusSicherung(const QStringList &namen) { m_ausSicherung = namen; }
    // The program ends as the user wanted: the crash copy is not needed,
    // and follows the baskets no more. False when it could not be taken out
    // of the settings file, which would offer its lines at the next start;
    // a later call tries again.
    bool beendeSicherung();
    // The window goes: its tabs no longer report to it (the parent) or to
    // this, and no crash copy is written any more.
    void trenneAlle();
    // Whether the copy a moment after the last change is on disk.
    bool isSicherungGeschrieben() const;

public slots:
    // A basket line or a basket changed, or tabs came or went: the copy
    // against a crash is written soon.
    void slotWarenkorbChanged();
    // The copy written at once, on disk when the call returns.
    void slotSichereWarenkoerbe();
    void slotCloseTab(WidKordoArtikelAnfrage *anfrage);
    void slotWantFocus(WidKordoArtikelAnfrage *anfrage);

signals:
    // A basket tab was made; the window connects what it serves of it.
    void reiterAngelegt(WidKordoArtikelAnfrage *reiter);
    // Basket tabs came, went or were renamed.
    void reiterChanged();
    // A reset of the session empties the document tabs as well.
    void dokumentReiterLeeren();
    // An order that an interrupted send may have made: the window shows it
    // among the pending documents.
    void wantAuftragAnzeigen(int auftragsId);

private:
    // After the log-in: the sends of the last session whose outcome is
    // unknown, each with the order found among the pending documents or
    // that none was; records no stored basket holds go afterwards.
    void meldeUnterbrocheneSendungen();
    // Puts the lines of a send found on no order into a stored basket of
    // the send's customer, named after the basket they were sent from, with
    // the record: before they go again the server is asked.
    static void legeWarenkorbAn(const KordoVersandVermerk &vermerk);
    // Before stored baskets of other customers are offered: their sends of
    // unknown outcome, for whom they went and what the server holds of
    // them, as a paragraph of the question (HTML; empty when there is none).
    QString getFremderVersandHinweis(const QStringList &namen);
    void entferneReiter(WidKordoArtikelAnfrage *reiter);
    void trenne(WidKordoArtikelAnfrage *reiter);

    QTabWidget *m_tabs;
    std::function<bool()> m_istEmpfaenger;
    QList<WidKordoArtikelAnfrage *> m_warenkorbReiter;
    KordoWarenkorbAblage m_ablage;
    // The open baskets are copied against a crash a moment after a change,
    // by the one client that holds the instance lock, until it ends.
    QTimer *m_sicherungTimer = nullptr;
    bool m_sicherungBeendet = false;
    QStringList m_ausSicherung;
};
