#pragma once

#include "utils/tzmeldung.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

// The modal message boxes of both programs. Every error, warning, question and
// note goes through here; a box has up to three buttons with free texts, and
// the caller gets back the index of the pressed button, or the escape index
// when the box ended otherwise. A text is shown as the characters it is; the
// program's own rich text is handed over as TzMeldung::Reich. The boxes go through the foundation's message
// hook, so the foundation's own boxes look the same and tests answer them all
// in one place.
class InfoBox : public QObject
{
    Q_OBJECT

public:
    static int showMessageBox(QMessageBox::Icon icon, const QString &titel, const QString &text,
                              const QString &button0 = QString(), const QString &button1 = QString(),
                              const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);

    static int showFehler(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
                          const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);
    static int showWarnung(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
                           const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);
    static int showHinweis(const QString &text, const QString &button0 = QString(), const QString &button1 = QString(),
                           const QString &button2 = QString(), int defaultButton = 0, int escapeButton = -1);
    static int showInformation(const QString &text, const QString &button0 = QString(),
                               const QString &button1 = QString(), const QString &button2 = QString(),
                               int defaultButton = 0, int escapeButton = -1);

    static int showFehler(const TzMeldung::Reich &text, const QString &button0 = QString(),
                          const QString &button1 = QString(), const QString &button2 = QString(),
                          int defaultButton = 0, int escapeButton = -1);
    static int showWarnung(const TzMeldung::Reich &text, const QString &button0 = QString(),
                           const QString &button1 = QString(), const QString &button2 = QString(),
                           int defaultButton = 0, int escapeButton = -1);
    static int showHinweis(const TzMeldung::Reich &text, const QString &button0 = QString(),
                           const QString &button1 = QString(), const QString &button2 = QString(),
                           int defaultButton = 0, int escapeButton = -1);
    static int showInformation(const TzMeldung::Reich &text, const QString &button0 = QString(),
                               const QString &button1 = QString(), const QString &button2 = QString(),
                               int defaultButton = 0, int escapeButton = -1);

    // An information that comes up by itself as a window opens (the window's
    // hint), not in answer to the user: the keys he typed before he could
    // see it go to the window below, and none answers the box (TzUngesehen).
    static int showInformationVonSelbst(const QString &text);
    // The same for a warning that comes by itself (a write that failed in
    // the background).
    static int showWarnungVonSelbst(const QString &text);

    // Makes these boxes the ones the foundation shows, and the wait window
    // (TzWarteDialog) the one its waits for a server show. Linking this class
    // does it already; a program may call it at start to say so.
    static void install();

private:
    InfoBox() = delete;
};
