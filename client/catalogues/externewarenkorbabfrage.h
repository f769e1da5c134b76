#pragma once

#include "utils/katalogsystemsettings.h"
#include "utils/tzwarten.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ExternerWarenkorb;

// Asks the configured outside catalogues for their baskets side by side, each
// on a thread of its own: a catalogue that does not answer costs the time
// limit once, not once more for every catalogue after it. The same question
// fetches the baskets of sources that empty themselves when read
// (ExternerWarenkorb::abholen), once the user takes them over.
//
// Every catalogue has the time limit of the basket sources
// (WebBasket::getZeitLimit) from the moment it is asked; one that has not
// answered by then is told as such. The caller either waits for all of them
// in one wait that names the catalogues and ends at that limit (warte), or
// looks from its window which have answered (isFertig) and stops the rest
// when the user cancels (stoppe). A catalogue that was stopped or did not
// answer in time comes back as a reader that says so, never as an empty
// basket. Its thread is stopped and ends by itself within moments: a basket
// file is read so that its reading can always be ended. Only a fetch that
// empties its source, once it has begun, is let run to its own limit, so
// that an answer that still comes is kept for the next take-over.
class ExterneWarenkorbAbfrage
{
    Q_DECLARE_TR_FUNCTIONS(ExterneWarenkorbAbfrage)

public:
    // Reads the baskets of these catalogue entries; with abholen the baskets
    // of sources that empty themselves when read are fetched as well, on the
    // same thread right after (for a take-over, never for a count).
    explicit ExterneWarenkorbAbfrage(const QList<ExternerWarenkorbParameter> &parameter, bool abholen = false);
    // Fetches the baskets of these readers from their sources; takes the
    // readers over (nimm hands them back).
    explicit ExterneWarenkorbAbfrage(const QList<ExternerWarenkorb *> &abzuholen);
    // Stops what still runs; those threads end by themselves and drop what
    // they read.
    ~ExterneWarenkorbAbfrage();
    ExterneWarenkorbAbfrage(const ExterneWarenkorbAbfrage &) = delete;
    ExterneWarenkorbAbfrage &operator=(const ExterneWarenkorbAbfrage &) = delete;

    int count() const { return m_laeufe.size(); }
    // How the user knows the i-th catalogue.
    QString getName(int i) const;
    // Answered, stopped, or past its time limit.
    bool isFertig(int i) const;
    // Milliseconds since the i-th catalogue was asked (monotonic clock).
    qint64 getVergangen(int i) const;
    bool isAlleFertig() const;

    // Waits until every catalogue has answered, in one wait the user may
    // leave and that ends at the time limit; what has not answered then is
    // stopped. The wait names the catalogues not answered yet.
    TzWarten::Ergebnis warte();
    // Stops every catalogue still asked: the user left.
    void stoppe();
    // The reader of the i-th catalogue, handed over once (null afterwards or
    // while it is still asked and neither stopped nor past its limit).
    ExternerWarenkorb *nimm(int i);

private:
    struct Lauf;
    void starte(const std::shared_ptr<Lauf> &lauf);
    void stoppe(TzWarten::Ergebnis grund);
    // Asks the thread of the run to stop, unless it fetches a basket that
    // empties its source.
    static void unterbreche(Lauf &lauf);
    bool isAbgelaufen(const Lauf &lauf) const;
    // Whom the wait names: the catalogues that have not answered yet.
    QString getWartenName() const;

    QList<std::shared_ptr<Lauf>> m_laeufe;
};
