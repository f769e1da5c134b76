#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Message boxes and file dialogs of the library. The library cannot reach the
// widget library's own boxes (that library builds on this one), so it asks
// through these functions. A box goes, in this order, to the answer hook that a
// test installs, to the presenter that the widget library installs, or else to
// a plain QMessageBox centred on the window it belongs to (Tz::getBezugsfenster);
// a file dialog to its hook or else to a plain QFileDialog on that window.
namespace TzMeldung {

// Which kind of box asked; Eigen is a box with the caller's own title and icon.
enum class BoxArt { Fehler, Information, Warnung, Hinweis, Eigen };

enum class DateiDialogArt { Speichern, Oeffnen, Verzeichnis };

// Everything a box shows. Empty button texts add no button, and the other
// buttons keep their indexes; with none at all the box gets Qt's own OK
// button, which answers with the escape index. The indexes count the button
// texts; one that names no button is ignored.
struct Box
{
    BoxArt art = BoxArt::Information;
    QMessageBox::Icon icon = QMessageBox::Information;
    QString titel;
    QString text;
    QStringList buttons;
    int defaultButton = 0;
    int escapeButton = -1;
    // Entries the box names in full below its text, one a line, in a field
    // that scrolls however many there are (the files a choice deletes).
    QStringList liste;
    // The box comes up by itself as a window opens (the window's hint), not
    // in answer to the user: the presenter of the widget library keeps the
    // keys typed before he could see it from the box (TzUngesehen).
    bool vonSelbst = false;
    // The text is the program's own rich text (see Reich); any other text is
    // shown as the characters it is, whatever tags a word from outside in it
    // holds.
    bool html = false;
};

// A box text that the program builds as rich text from its own fixed words
// and tags (bold, line breaks, lists); every word from outside in it must be
// escaped already. Only a text said to be rich this way is drawn as rich
// text: a text is plain unless its caller says so.
struct Reich
{
    explicit Reich(const QString &html) : text(html) {}
    QString text;
};

struct DateiDialog
{
    DateiDialogArt art = DateiDialogArt::Oeffnen;
    QString titel;
    QString verzeichnis;
    QString filter;
    // The window the dialog belongs to (null: the active window) and the
    // QFileDialog::Options the caller asked for, as an int.
    QWidget *parent = nullptr;
    int optionen = 0;
};

// A box hook or presenter answers with the index of the clicked button, the
// escape index when the box ended otherwise; a file hook with the chosen path,
// empty for none.
using BoxHook = std::function<int(const Box &)>;
using DateiHook = std::function<QString(const DateiDialog &)>;
// Answers a dialog that picks several existing files: the chosen paths in the
// dialog's order, empty for none.
using DateienHook = std::function<QStringList(const DateiDialog &)>;

// Installs a hook and returns the one it replaces; an empty hook brings the
// presenter or the plain dialogs back.
BoxHook setBoxHook(BoxHook hook);
DateiHook setDateiHook(DateiHook hook);
DateienHook setDateienHook(DateienHook hook);

// Installs the function that shows boxes to the user when no hook answers
// them; returns the one it replaces.
BoxHook setBoxAnzeige(BoxHook anzeige);

// The box of one of the fixed kinds with its title and icon: "Fehler" with the
// critical icon, "Warnung" with the warning icon, "Hinweis" and "Information"
// with the information icon, or the question icon when button text 1 is given.
// Eigen keeps the information icon and an empty title.
Box beschreibe(BoxArt art, const QString &text, const QString &button0 = QString(),
               const QString &button1 = QString(), const QString &button2 = QString(), int defaultButton = 0,
               int escapeButton = -1);
Box beschreibe(BoxArt art, const Reich &text, const QString &button0 = QString(),
               const QString &button1 = QString(), const QString &button2 = QString(), int defaultButton = 0,
               int escapeButton = -1);

// Shows the box through the hook, the presenter or the plain box.
int zeige(const Box &box);

// Runs the box as a modal QMessageBox centred on the parent window and waits
// for it; the plain box uses the window it belongs to, the presenter of the
// widget library builds on it. A parent that is deleted while the box runs takes the box with
// it; the answer is then the escape index. A text too long for the screen is
// shown in a field that scrolls, so the box and its buttons stay on screen.
int fuehreAus(const Box &box, QWidget *parent);

int showFehler(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
               const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);
int showInformation(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
                    const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);

QString getSaveFileName(const QString &titel, const QString &verzeichnis, const QString &filter,
                        QWidget *parent = nullptr, int optionen = 0);
QString getOpenFileName(const QString &titel, const QString &verzeichnis, const QString &filter,
                        QWidget *parent = nullptr, int optionen = 0);
// Several existing files at once; the dialog has no parent window.
QStringList getOpenFileNames(const QString &titel, const QString &verzeichnis, const QString &filter);
// An existing folder; the dialog shows folders only.
QString getExistingDirectory(const QString &titel, const QString &verzeichnis, QWidget *parent = nullptr,
                             int optionen = 0);

} // namespace TzMeldung
