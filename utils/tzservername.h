#pragma once

#include <QString>

// The check of a server's name as a user types it into a settings field (a
// connection profile's server, the proxy, the servers of outside catalogues
// and ordering systems). The field takes the text as typed, nothing dropped
// or changed while typing, and this one rule refuses what no connection can
// reach, saying what is wrong: a blank, "https://" before the name, a name
// longer than a name can be. A checker that drops a key it does not like
// saved "katalog example" as "katalogexample" without a word, and stopped
// "https://kat.example" at "https:", to be refused later for a missing port.
namespace Tz {

enum class ServerPort {
    // The name may be followed by ":" and a port (1 to 65535).
    Erlaubt,
    // The port has a field of its own (the proxy).
    Nein
};

// Empty when the text is a server's name as the connections take it: a host
// name of the characters A to Z, 0 to 9, dots and minus signs (at most 253
// characters, each part between two dots 1 to 63, none beginning or ending
// with a minus), an IPv4 address, or an IPv6 address in brackets, followed
// by ":" and a port where allowed; otherwise the message to show. Blanks at
// the ends are no part of it (the fields store the text trimmed); an empty
// text is left to the caller, whose message names the field.
QString pruefeServername(const QString &text, ServerPort port = ServerPort::Erlaubt);

} // namespace Tz
