#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Message boxes and file dialogs of the library. The library cannot reach the
// widget library's own boxes (that library builds on this one), so it asks
// through these functions: by default they show a plain QMessageBox or
// QFileDialog on the active window; the widget library, and tests that have to
// answer a box without a user, install a hook that takes over.
namespace TzMeldung {

enum class BoxArt { Fehler, Information };

enum class DateiDialogArt { Speichern, Oeffnen, Verzeichnis };

// Everything a box shows. Empty button texts add no button; with none at all
// the box gets one "OK" button. The indexes count the button texts.
struct Box
{
    BoxArt art = BoxArt::Information;
    QString text;
    QStringList buttons;
    int defaultButton = 0;
    int escapeButton = -1;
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

// A box hook answers with the index of the clicked button, -1 when the box was
// closed otherwise; a file hook with the chosen path, empty for none.
using BoxHook = std::function<int(const Box &)>;
using DateiHook = std::function<QString(const DateiDialog &)>;

// Installs a hook and returns the one it replaces; an empty hook brings the
// plain dialogs back.
BoxHook setBoxHook(BoxHook hook);
DateiHook setDateiHook(DateiHook hook);

// Modal box titled "Fehler" with the critical icon.
int showFehler(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
               const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);

// Modal box titled "Information" with the information icon (the question icon
// when a second button text is given).
int showInformation(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
                    const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);

QString getSaveFileName(const QString &titel, const QString &verzeichnis, const QString &filter,
                        QWidget *parent = nullptr, int optionen = 0);
QString getOpenFileName(const QString &titel, const QString &verzeichnis, const QString &filter,
                        QWidget *parent = nullptr, int optionen = 0);
// An existing folder; the dialog shows folders only.
QString getExistingDirectory(const QString &titel, const QString &verzeichnis, QWidget *parent = nullptr,
                             int optionen = 0);

} // namespace TzMeldung
