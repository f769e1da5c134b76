#include "utils/tzgrenzen.h"

#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tzweb.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

namespace Tz {

namespace {

// Marks a reply that was aborted for its size; its error alone would read
// as "stopped by the user".
const char *const ZuGrossEigenschaft = "tzAntwortZuGross";

QString tr(const char *text)
{
    return QCoreApplication::translate("Tz", text);
}

} // namespace

QString getAntwortZuGrossText(const QString &von, qint64 maxBytes)
{
    const QString groesse = getDateiGroesseText(maxBytes);
    if (von.isEmpty())
        return tr("Die Antwort ist größer als %1 und wurde deshalb nicht angenommen. Bitte melden Sie das dem "
                  "Betreiber des Servers.")
            .arg(groesse);
    return tr("Die Antwort von %1 ist größer als %2 und wurde deshalb nicht angenommen. Bitte melden Sie das dem "
              "Betreiber des Servers.")
        .arg(von, groesse);
}

QString getDateiZuGrossText(const QString &pfad, qint64 maxBytes)
{
    return tr("Die Datei \"%1\" ist größer als %2 und wird deshalb nicht gelesen.")
        .arg(QDir::toNativeSeparators(pfad), getDateiGroesseText(maxBytes));
}

bool liesBegrenzt(QIODevice *device, qint64 maxBytes, QByteArray &daten, bool *zuGross)
{
    daten.clear();
    if (zuGross)
        *zuGross = false;
    if (!device || !device->isOpen())
        return false;
    // One byte past the bound is enough to know; a file that says its size
    // is refused before a byte of it is read.
    if (!device->isSequential() && device->size() - device->pos() > maxBytes) {
        if (zuGross)
            *zuGross = true;
        return false;
    }
    char puffer[65536];
    for (;;) {
        const qint64 gelesen = device->read(puffer, sizeof(puffer));
        if (gelesen < 0)
            return false;
        if (gelesen == 0) {
            if (!device->isSequential() || device->atEnd())
                return true;
            if (!device->waitForReadyRead(-1))
                return device->atEnd();
            continue;
        }
        if (daten.size() + gelesen > maxBytes) {
            daten.clear();
            daten.squeeze();
            if (zuGross)
                *zuGross = true;
            return false;
        }
        daten.append(puffer, int(gelesen));
    }
}

void begrenzeAntwort(QNetworkReply *reply, qint64 maxBytes)
{
    if (!reply || maxBytes < 1)
        return;
    const auto pruefe = [reply, maxBytes](qint64 bytes) {
        if (bytes <= maxBytes || reply->property(ZuGrossEigenschaft).toBool() || reply->isFinished())
            return;
        logWarning(QStringLiteral("Antwort zu groß"), getLogUrl(reply->url()), QString::number(bytes));
        reply->setProperty(ZuGrossEigenschaft, true);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, pruefe]() {
        const QVariant laenge = reply->header(QNetworkRequest::ContentLengthHeader);
        if (laenge.isValid())
            pruefe(laenge.toLongLong());
    });
    // What the network layer counts and what it holds for the reader (an
    // inflated body is larger than what came over the wire).
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, pruefe](qint64 empfangen, qint64) { pruefe(qMax(empfangen, reply->bytesAvailable())); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, pruefe]() { pruefe(reply->bytesAvailable()); });
}

void ohneSelbstEntpacken(QNetworkRequest &request)
{
    if (!request.hasRawHeader("Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "identity");
}

bool isAntwortZuGross(const QNetworkReply *reply)
{
    return reply && reply->property(ZuGrossEigenschaft).toBool();
}

} // namespace Tz
