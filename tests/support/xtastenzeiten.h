#pragma once

#include "widgets/tzvorauseingabe.h"
#include "widgets/tzxtaste.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

// The X server's times of the key presses the program reads, as the server
// stamped them, while it lives: what a test typed through XTest arrived as.
// XTest's delay between two keys is kept by the X server from when it gets
// to each request, so a loaded Xvfb, late with its timers, stretches a
// scanner's gaps (a real X server stamps a key as it reads it from the
// device, and a loaded machine rather brings keys closer together): a test
// reads here whether its scan came at a scanner's pace.
class XTastenZeiten : public QObject, public QAbstractNativeEventFilter
{
public:
    struct Taste
    {
        // The key's text (small letters as the server gives them), "\r" for
        // Return and Enter.
        QString text;
        unsigned long zeit = 0;
    };
    QList<Taste> tasten;

    XTastenZeiten()
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~XTastenZeiten() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    XTastenZeiten(const XTastenZeiten &) = delete;
    XTastenZeiten &operator=(const XTastenZeiten &) = delete;

    bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *) override
    {
        TzXTaste taste;
        if (!TzXTaste::lies(typ, nachricht, &taste) || !taste.gedrueckt)
            return false;
        if (taste.key == Qt::Key_Return || taste.key == Qt::Key_Enter)
            tasten << Taste{QStringLiteral("\r"), taste.zeit};
        else if (!taste.text.isEmpty())
            tasten << Taste{taste.text, taste.zeit};
        return false;
    }

    // A window that shows may bring a filter of its own, which reads the
    // keys before those installed earlier and can take them: this one reads
    // them first again once it has come.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this]() { QCoreApplication::instance()->installNativeEventFilter(this); });
        return false;
    }

    // Two presses of one key in turn shared a millisecond.
    bool gleicheImSelbenTakt() const
    {
        for (int i = 1; i < tasten.size(); ++i) {
            if (tasten.at(i).text == tasten.at(i - 1).text && tasten.at(i).zeit == tasten.at(i - 1).zeit)
                return true;
        }
        return false;
    }

    // The codes, each ended by Return, as they arrived in turn: for the
    // first whose keys and Return the X server did not deliver at a
    // scanner's pace as the keeper judges it where they land
    // (TzVorauseingabe::isScanDerZeiten; ohneText: at a focus that takes no
    // text), what came instead in words; empty when each came at it. A code
    // whose keys were not all read here in turn is not judged.
    QString abseitsDesTakts(const QStringList &codes, bool ohneText) const
    {
        int ab = 0;
        for (const QString &code : codes) {
            const QString mitEnde = code.toLower() + QLatin1Char('\r');
            int beginn = -1;
            for (int i = ab; i + mitEnde.size() <= tasten.size() && beginn < 0; ++i) {
                bool gleich = true;
                for (int k = 0; k < mitEnde.size() && gleich; ++k)
                    gleich = tasten.at(i + k).text.toLower() == mitEnde.at(k);
                if (gleich)
                    beginn = i;
            }
            if (beginn < 0)
                continue;
            QList<unsigned long> zeiten;
            for (int k = 0; k < code.size(); ++k)
                zeiten << tasten.at(beginn + k).zeit;
            const unsigned long enter = tasten.at(beginn + code.size()).zeit;
            ab = beginn + mitEnde.size();
            if (TzVorauseingabe::isScanDerZeiten(zeiten, enter, ohneText))
                continue;
            QStringList luecken;
            zeiten << enter;
            for (int k = 1; k < zeiten.size(); ++k)
                luecken << QString::number(TzXTaste::abstand(zeiten.at(k), zeiten.at(k - 1)));
            return QStringLiteral("the X server delivered the keys of %1 and its Return %2 ms apart, not at a "
                                  "scanner's pace: as the program sees them, a person's keys")
                .arg(code, luecken.join(QStringLiteral(", ")));
        }
        return QString();
    }
};

// Skips the row, saying what came, where a code the test scanned reached
// the program off a scanner's pace as the keeper judges it where it lands
// (XTastenZeiten::abseitsDesTakts) and the row's outcome did not hold: the
// keeper judged the keys as they came, and a real scanner's keys never come
// further apart on a loaded machine. Where they came at its pace, the row
// holds as it is.
#define XTASTEN_SKIP_ABSEITS(zeiten, codes, ohneText, gelungen)                                                \
    do {                                                                                                       \
        const QString xtastenAbseits = (zeiten).abseitsDesTakts((codes), (ohneText));                          \
        if (!xtastenAbseits.isEmpty() && !(gelungen))                                                          \
            QSKIP(qPrintable(xtastenAbseits));                                                                 \
    } while (false)
