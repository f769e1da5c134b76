#pragma once

#include <QString>

namespace Tz {

// The environment variable that names a PEM file of further certificates
// every TLS connection of the process trusts besides the system's (the demo
// sets it for its throw-away catalogue certificate).
QString getZusatzZertifikateVariable();

// Adds the certificates of the PEM file to the process's default TLS
// configuration, which every network request starts from. Verification stays
// as strict as before: the certificates are only further roots. False, with
// the reason in fehler, when the file cannot be read or holds none.
bool vertraueZertifikaten(const QString &pemDatei, QString *fehler = nullptr);

// vertraueZertifikaten for the file the environment variable names; true
// when the variable is not set.
bool vertraueZusatzZertifikaten(QString *fehler = nullptr);

} // namespace Tz
