#pragma once

#include "protocol/model/pelmorabelegwrapper.h"
#include "utils/menge.h"

#include <QHash>

// The quantities the customer has ordered today, per article id. The
// document tabs refill it from today's documents whenever they list them;
// the article-request tab shows the figure beside each basket line. Only the
// GUI thread uses it, so it has no lock.
class KordoTagesBestellmengen
{
public:
    // Created empty on first use and kept for the whole run.
    static QHash<int, Menge> &instance();

    static void clear();
    // Adds the top-level article lines of the document that name an article.
    static void addBeleg(const PelmoraBelegWrapper &beleg);
    // 0 pieces for an article without entry.
    static Menge getMenge(int artikelId);
};
