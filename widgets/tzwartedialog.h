#pragma once

#include <QDialog>
#include <QTimer>

#include <memory>

class TzWarten;

namespace Ui {
class TzWarteDialog;
}

// The window of a wait for a server (TzWarten): whom the program waits for,
// since when and up to which limit, and the button "Nicht mehr warten". It is
// application-modal, so while it shows it is the only window that takes
// input. Escape and closing the window stop the wait too. It belongs to the
// wait, which deletes it when the wait ends; it never closes by itself. It
// has no parent; when it goes, the window that was active as it came gets
// the keyboard back, so that what the user types next reaches it also on a
// desktop whose window manager gives it to no window.
class TzWarteDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TzWarteDialog(TzWarten &warten);
    ~TzWarteDialog() override;

    // Makes this window the one every wait shows. InfoBox::install calls it,
    // so every program that shows the library's boxes shows waits too.
    static void install();

public slots:
    // Escape or the window's close button: the user stops waiting.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    // Reads the wait's texts again; every second, and when the wait says
    // that whom it waits for has changed.
    void aktualisiere();
    void slotNichtMehrWarten();

private:
    std::unique_ptr<Ui::TzWarteDialog> ui;
    TzWarten &m_warten;
    QTimer m_uhr;
    bool m_pfeil = false;
};
