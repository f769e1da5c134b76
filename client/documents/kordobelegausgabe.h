#pragma once

#include "protocol/model/pelmorabeleg.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class QPrinter;

// Puts a business document out as PDF or on a printer, for every window
// that sends or shows documents: the sending of orders, the credit-note
// request and the document tabs. The user is told when nothing came out.
class KordoBelegAusgabe
{
    Q_DECLARE_TR_FUNCTIONS(KordoBelegAusgabe)

public:
    // Output kinds of a document (the values of the printer choice).
    enum Druckart {
        NichtDrucken = 0,
        AlsPdf = 1,
        Standarddrucker = 2,
        Druckerauswahl = 3
    };

    // Makes the printer ready for a document of that kind; false stops the
    // output. The built-in one shows the print dialog for kind 3.
    using DruckerFunktion = std::function<bool(QPrinter &drucker, int art)>;

    // Shows a document the server sent with its printable form; nothing for
    // a null document. The kind is remembered as the last printer choice
    // when the document came out; a printer that cannot print is told,
    // naming the document, and changes nothing.
    static void printBelegDaten(const PelmoraBeleg *beleg, int art);
    // Asks the server for that document in the printable form of the kind
    // and puts out the first one it sends. When nothing comes, the user reads
    // why, with the document's number when it is given.
    static void printBeleg(PelmoraBeleg::Typ typ, int id, int art, const QString &belegnummer = QString());
    // The same for a document on display (a credit note is named as one).
    static void printBeleg(const PelmoraBeleg &beleg, int art);
    // How the user knows a document by its kind and number: "Rechnung
    // R-1001", "Gutschrift G-12"; "Beleg" for another kind, the kind alone
    // without a number.
    static QString getBelegBezeichnung(int typ, const QString &belegnummer, bool gutschrift = false);
    static QString getBelegBezeichnung(const PelmoraBeleg &beleg);
    // The file name a document's PDF is written to in the temporary folder.
    static QString getPdfDateiName(const PelmoraBeleg &beleg);

    // Test hook: replaces how the printer is made ready (empty: the built-in
    // one). Returns the function it replaces.
    static DruckerFunktion setDruckerFunktion(DruckerFunktion funktion);

private:
    static void gibAus(PelmoraBeleg::Typ typ, int id, int art, const QString &belegnummer,
                       const QString &bezeichnung);
    // Puts out a document that is here; remembers the kind when it came out.
    static void gibDatenAus(const PelmoraBeleg &beleg, int art);
};
