#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// The peer token of protocol messages ("requestid", "responseid"). Client and
// server both make a fresh token for every message and check the one they
// receive, so that a program of another maker, or another kind of server at
// the address, is recognised as such. A token is a random number of two to
// five digits followed by four check digits, a keyed hash of that number and
// the day it was made: six to nine decimal digits in all. Both sides must use
// these functions with the same key.
namespace Tz {

QString createPeerId();
// True for a token made with the current key on the current date (or the
// day before or after, since two peers' clocks may stand on either side of
// midnight); false for any other text, the empty one included.
bool checkPeerId(const QString &text);

// The shared key. Installations that want their own key set it at start-up
// on both sides; without that the built-in default is used.
void setPeerIdSchluessel(const QByteArray &schluessel);
QByteArray getStandardPeerIdSchluessel();

// The token for a given number and day: the construction both functions share.
QString makePeerId(int zufall, const QDate &datum);

} // namespace Tz
