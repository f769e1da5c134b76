#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Looks at a shown window the way a reader does: is every text it shows
// readable whole, does the window fit the screen, does it keep its size when
// its content changes. The window tests open each window at its default size
// and fail with the list of findings.
namespace FensterPruefung {

// Every visible text of the window that is wider than its room and neither
// elided ("…") nor wrapped; for wrapped labels, text that needs more height
// than the label has. Looked at: labels, buttons (push, tool, check, radio),
// group box titles, tab titles, header sections, and line edits and combo
// boxes whose text is a path or a code. One line per finding, naming the
// widget, its object name, its text and the width (height) it needs and has.
QStringList abgeschnitteneTexte(QWidget *fenster);

// A finding when the window is larger than the available area of its screen.
QStringList zuGross(QWidget *fenster);

// Both of the above.
QStringList pruefe(QWidget *fenster);

// The window's size before and after fuelle() changed its content and the
// events that followed were handled; a finding when it grew by itself.
QStringList waechst(QWidget *fenster, const std::function<void()> &fuelle);

// Whether the text looks like a path or a code: a folder separator, or one
// word of letters and digits with at least one digit and joined by "-", "_",
// "." or "/", as article numbers and activation codes are.
bool istPfadOderCode(const QString &text);

// Looks as the programs do: the Fusion style, German display and Qt's German
// catalogues (the named ones, laid beside the programs in the build folder).
void richteAnzeigeEin(const QStringList &kataloge = {QStringLiteral("qt"), QStringLiteral("qtbase")});

// Saves what the user sees of the window as <build folder>/tests/fenster/<name>.png
// and returns the file's path (empty when it could not be written).
QString speichereBild(QWidget *fenster, const QString &name);

} // namespace FensterPruefung
