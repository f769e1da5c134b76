#pragma once

#include "setup/setup.h"

#include <QString>

// The products of the assistant that have neither services nor a database:
// where their files come from and go, the keys and entries that record them,
// their shortcut scripts and the words with which the runs report on them.
// Texts are translated in the context "Setup" where they are shown.
struct Setup::ProductBlock
{
    // Folder in the package, name of the product's own folder and of its uninstall entry.
    QString name;
    QString displayName;
    QString directoryKey;
    // The product's program in its folder "bin", without the platform's ending.
    QString program;
    // Shortcut scripts beside the assistant; none when empty. The apps get no
    // shortcuts, so their removal runs none either (the script that removes
    // shortcuts is Kesvan's).
    QString linkScript;
    QString unlinkScript;
    const char *copyTask;
    // The first sentence of every copy error: the product's files were not copied.
    const char *copyFailed;
    const char *copyErrorNamed;
    const char *copyError;
    const char *deleteTask;
    const char *deleteError;

    static const ProductBlock &pelmoraKordo();
    static const ProductBlock &pelmoraKordoApp();
    static const ProductBlock &kesvanApp();
};
