#pragma once

#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/pelmorabeleg.h"

#include <QMainWindow>

#include <functional>

class QLabel;
class QPrinter;

// The client's main window. For now it carries what the dialogs and tabs need
// of it without a window being open: the log-in that fetches the server
// configuration, the output of a business document as PDF or on a printer,
// and the status bar line that shows the connector's progress.
class PelmoraKordo : public QMainWindow
{
    Q_OBJECT

public:
    // Results of connectToServer.
    enum Verbindung {
        VerbindungFehlgeschlagen = 0, // failed without a message of the server
        VerbindungsFehler = 1,        // network, time-out or clock
        ServerMeldung = 2,            // failed with a message of the server, shown
        KonfigurationErhalten = 3,    // configuration received and stored
        UpdateGestartet = 4           // the connector started the client's self-update
    };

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

    explicit PelmoraKordo(QWidget *parent = nullptr);
    ~PelmoraKordo() override;

    // Logs in with the current connection profile and stores the server's
    // configuration. Without a window no state messages reach a status bar.
    static int connectToServer(PelmoraKordo *fenster, bool versionsPruefung);

    // Shows a document the server sent with its printable form; nothing for
    // a null document. The kind is remembered as the last printer choice.
    static void printBelegDaten(const PelmoraBeleg *beleg, int art);
    // Asks the server for that document in the printable form of the kind
    // and puts out the first one it sends.
    static void printBeleg(PelmoraBeleg::Typ typ, int id, int art);
    // The file name a document's PDF is written to in the temporary folder.
    static QString getPdfDateiName(const PelmoraBeleg &beleg);

    // Test hook: replaces how the printer is made ready (empty: the built-in
    // one). Returns the function it replaces.
    static DruckerFunktion setDruckerFunktion(DruckerFunktion funktion);

    QString getStatusMeldung() const;

public slots:
    void slotStateChanged(PelmoraClientConnector::State state, const QString &meldung);

private:
    QLabel *m_statusMeldung = nullptr;
};
