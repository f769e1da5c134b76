#pragma once

#include <QString>

class QWidget;

// Typing and looking at widgets the way a user does, for the widget tests.
namespace WidgetEingabe {

// Types the text key by key; letters beyond ASCII go as key events with
// their text, line breaks as Return.
void tippe(QWidget *widget, const QString &text);

// With KORDO_BILDER set, the widget as the user sees it goes there as a PNG
// named after the name; without it nothing happens.
void bild(QWidget *widget, const QString &name);

} // namespace WidgetEingabe
