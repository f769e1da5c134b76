#pragma once

#include <QStringList>

// The client's language at start: the user's choice from the behaviour
// settings (German where none is stored and the machine's locale has no
// language), made the application's locale for dates and numbers, and the
// translation catalogues, Qt's own first, installed for it.
namespace KordoSprache {

QStringList getKataloge();
// Runs once the application object exists.
void install();

} // namespace KordoSprache
