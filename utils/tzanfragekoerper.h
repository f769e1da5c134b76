#pragma once

#include <QByteArray>
#include <QIODevice>

// The body of one HTTP request, handed to the network layer as a device of
// its own. It notes whether the layer began to read it, which it does only on
// a connection that is up: until then the request cannot have reached the
// server. For a request that must go out once (it changes something at the
// server: an order, a basket fetch that empties the basket) it refuses to be
// read from the start again. The network layer repeats a request whose
// connection closed before any answer, POST or not, and reads its body anew
// for that; refused, it ends the reply instead
// (QNetworkReply::ContentReSendError), so the caller can tell the user that
// the outcome is unknown rather than have it happen twice.
class TzAnfrageKoerper : public QIODevice
{
public:
    TzAnfrageKoerper(const QByteArray &daten, bool wiederholbar, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_daten.size(); }
    bool seek(qint64 pos) override;
    bool reset() override { return seek(0); }

    bool isWiederholbar() const { return m_wiederholbar; }
    // A connection took (some of) the body.
    bool isAngefangen() const { return m_angefangen; }
    // The network layer wanted to send it again and was refused.
    bool isWiederholungAbgelehnt() const { return m_wiederholungAbgelehnt; }

protected:
    qint64 readData(char *ziel, qint64 laenge) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_daten;
    const bool m_wiederholbar;
    bool m_angefangen = false;
    bool m_wiederholungAbgelehnt = false;
};
