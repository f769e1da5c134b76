#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Typing and looking at widgets the way a user does, for the widget tests.
namespace WidgetEingabe {

// Types the text key by key; letters beyond ASCII go as key events with
// their text, line breaks as Return.
void tippe(QWidget *widget, const QString &text);

// With KORDO_BILDER set, the widget as the user sees it goes there as a PNG
// named after the name; without it nothing happens.
void bild(QWidget *widget, const QString &name);

// Runs the dialog's exec() and, once it is shown, the action that plays the
// user. A dialog the action left open is rejected, so a test that misses its
// button fails instead of hanging; open then tells it was still shown.
int fuehreAus(QDialog *dialog, const std::function<void()> &aktion, bool *offen = nullptr);

} // namespace WidgetEingabe
