#pragma once

#include "protocol/client/multiplexerlieferant.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>

#include <memory>

class WidOnlineSystemDatenKordoMultiplexer;

namespace Ui {
class DlgKordoMultiplexerEinstellungen;
}

// The suppliers of the multiplexer mode, one page each: their edits go to the
// server as a new supplier list in a configuration request, and the server's
// answer becomes the client's configuration. The target bonuses of the pages
// stay on this workstation in their own database, which the dialog also
// exports to and imports from a settings file.
class DlgKordoMultiplexerEinstellungen : public QDialog
{
    Q_OBJECT

public:
    // The parent is the main window; the server exchange reports its state
    // to its slot slotStateChanged when it has one.
    explicit DlgKordoMultiplexerEinstellungen(QWidget *parent = nullptr);
    ~DlgKordoMultiplexerEinstellungen() override;

    // Mode 0 drops every page; mode 1 keeps them and lets each re-read its
    // target bonuses from the store.
    void loadLieferanten(int modus);
    // With nurZielBoni only the pages' target bonuses are stored; otherwise
    // the supplier list is also sent to the server and its answer taken over.
    bool save(bool nurZielBoni);
    // 0 when no row is selected.
    int getSelectedLieferantId() const;

private slots:
    void accept() override;
    void slotLieferantChanged();
    void slotExport();
    void slotImport();

private:
    MultiplexerLieferant getLieferant(int id) const;
    // Puts the bytes of an imported settings file in place of the target-bonus
    // database; false with the message for the user when it refused them.
    // False with *meldung empty: the user did not want the file.
    bool ersetzeDatenbank(const QByteArray &bytes, QString *meldung);
    // A file whose bonuses belong to suppliers this customer does not have
    // was exported for another customer: the user reads whose suppliers it
    // holds and what it would replace, and decides.
    bool bestaetigeFremdeDatei(const QMap<int, int> &neu) const;

    std::unique_ptr<Ui::DlgKordoMultiplexerEinstellungen> ui;
    QPointer<QWidget> m_hauptfenster;
    QList<MultiplexerLieferant> m_lieferanten;
    QMap<int, WidOnlineSystemDatenKordoMultiplexer *> m_seiten;
};
