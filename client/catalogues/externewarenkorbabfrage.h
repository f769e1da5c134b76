#pragma once

#include "utils/katalogsystemsettings.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ExternerWarenkorb;

// Asks the configured outside catalogues for their baskets side by side, each
// on a thread of its own: a catalogue that does not answer costs its time
// limit once, not once more for every catalogue after it. The caller either
// waits for all of them in one wait that names the catalogues (warte), or
// looks from its window which have answered (isFertig) and stops the rest when
// the user cancels (stoppe). A catalogue stopped before it answered comes back
// as a reader that says nobody waited for it, never as an empty basket.
class ExterneWarenkorbAbfrage
{
    Q_DECLARE_TR_FUNCTIONS(ExterneWarenkorbAbfrage)

public:
    explicit ExterneWarenkorbAbfrage(const QList<ExternerWarenkorbParameter> &parameter);
    // Stops what still runs; those threads end by themselves and drop what
    // they read.
    ~ExterneWarenkorbAbfrage();
    ExterneWarenkorbAbfrage(const ExterneWarenkorbAbfrage &) = delete;
    ExterneWarenkorbAbfrage &operator=(const ExterneWarenkorbAbfrage &) = delete;

    int count() const { return m_laeufe.size(); }
    // How the user knows the i-th catalogue.
    QString getName(int i) const;
    bool isFertig(int i) const;
    bool isAlleFertig() const;

    // Waits until every catalogue has answered, in one wait the user may
    // leave; false when the user left it (the rest is stopped then).
    bool warte();
    // Stops every catalogue still asked.
    void stoppe();
    // The reader of the i-th catalogue, handed over once (null afterwards or
    // while it is still asked and not stopped).
    ExternerWarenkorb *nimm(int i);

private:
    struct Lauf;
    QList<std::shared_ptr<Lauf>> m_laeufe;
};
