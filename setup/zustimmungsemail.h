#pragma once

#include "setup/tzemail.h"
#include "utils/datum.h"
#include "utils/tzversion.h"

#include <QString>

// The consent e-mail of the typed confirmation: when the confirmation asks
// for it, accepting sends the maker a mail that records which phrase was
// typed, for which customer, by whom on which machine, with which version of
// the assistant and when. The user must agree by ticking the confirmation's
// check box; on the maker's own machines no mail goes out. The confirmation
// dialog calls beimAnnehmen from its accept.
class ZustimmungsEmail
{
public:
    // What the mail reports.
    struct Angaben
    {
        // Of the confirmation dialog.
        QString codewort;
        int anzahlZufallsziffern = 0;
        QString kennung;
        // The notice as plain text; the start of the body.
        QString hinweisText;
        // Appended after an empty line when not empty.
        QString zusatzText;
        // 0: the support address; any other value: the general address.
        int infoAdresse = 0;

        // Of the installation's configuration.
        QString firma;
        int kundennummer = 0;

        // The user of the process and the machine, joined by "@".
        QString benutzer;
        TzVersion version;
        Datum zeit;
    };

    // Company and customer number from the installation's configuration
    // ("Installation/Firma", "Installation/Kundennummer"), the assistant's
    // version and the time now; the dialog adds its own values and the user.
    static Angaben vorbelegt();

    static TzEmail erstellen(const Angaben &angaben);

    // The consent step of accepting the confirmation. Without the ticked
    // check box (off the maker's machines) it explains why the tick is needed
    // and answers false: the dialog stays open. Otherwise it sends the mail
    // (not on the maker's machines) and answers true, whether the mail went
    // out or not; a mail that could not be sent is logged with its reason.
    static bool beimAnnehmen(const Angaben &angaben, bool checkEmailGesetzt);

    // The maker's addresses ("EMail/Supportadresse", "EMail/Infoadresse").
    static QString getSupportAdresse();
    static QString getInfoAdresse();
};
