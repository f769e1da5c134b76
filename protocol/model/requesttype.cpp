/*
 * Turns a request kind into its key by using the enum value as an index into a table of strings.
 * The table order therefore has to follow the numbers in RequestType.
 */
#include "protocol/model/requesttype.h"

namespace {

// Has to grow with the enum: a kind numbered 23 would fail the range check and get the empty key.
constexpr int requestTypeAnzahl = 23;

const QString *requestKeys()
{
    static const QString keys[requestTypeAnzahl] = {
        QStringLiteral("config"),           QStringLiteral("artikelanfrage"),    QStringLiteral("artikelupdate"),
        QStringLiteral("createauftrag"),    QStringLiteral("beleganfrage"),      QStringLiteral("belegzugriffscode"),
        QStringLiteral("belegupdate"),      QStringLiteral("belegkundenwechsel"), QStringLiteral("createkunde"),
        QStringLiteral("updatekunde"),      QStringLiteral("zugangsdaten"),      QStringLiteral("gutschein"),
        QStringLiteral("belegbemerkung"),   QStringLiteral("preisdatei"),        QStringLiteral("zahlung"),
        QStringLiteral("tourfahrtanfrage"), QStringLiteral("positionsanfrage"),  QStringLiteral("kundensuche"),
        QStringLiteral("appchannel"),       QStringLiteral("reportcenter"),      QStringLiteral("reklamation"),
        QStringLiteral("reklamationsanfrage"), QStringLiteral("lagerorte"),
    };
    return keys;
}

} // namespace

QString getRequestKey(RequestType typ, bool mitSchraegstrich)
{
    const int index = static_cast<int>(typ);
    // Kind 3 with the slash gives "/createauftrag"; RequestOhneRessource is -1, fails the lower
    // bound and never indexes the table.
    const QString key = index >= 0 && index < requestTypeAnzahl ? requestKeys()[index] : QString();
    return mitSchraegstrich ? QLatin1Char('/') + key : key;
}
