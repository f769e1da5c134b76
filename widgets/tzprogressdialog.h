#pragma once

#include <QProgressDialog>
#include <QString>

// The modal progress dialog of long loops on the GUI thread (fetching many
// catalogue articles, reading an import file). It takes 64-bit ranges and
// steps in the caller's units and scales them down to the int range of the
// bar. Neither the window's close button nor Escape end it; only its own
// cancel button does, and a caller may take that away.
class TzProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    explicit TzProgressDialog(const QString &titel, QWidget *parent = nullptr);
    ~TzProgressDialog() override;

    // Halves the range until it fits the bar; later steps are halved as often.
    void setRange(qint64 minimum, qint64 maximum);
    // The range 0 to maximum (halved as setRange does) with the value at
    // wert, for progress reported as bytes received of a total.
    void setFortschritt(qint64 wert, qint64 maximum);
    // Fills the bar; with the flag the dialog is accepted and hidden, and it
    // does not show up again later (the delayed showing of a short run).
    void finish(bool schliessen);
    void removeCancelButton();
    // While a question of the work is open, the dialog steps aside: hidden,
    // and not shown over the question when its delay runs out. The calls
    // nest; the last pause to end shows it again as it was, or starts its
    // delay anew.
    void pausiere(bool an);

public slots:
    virtual void incProgress();
    // Advances by n of the caller's units.
    virtual void incProgressUm(qlonglong n);
    void reject() override;
    void slotSetValue(int value);
    void slotSetValueAndMaximum(int value, int maximum);
    // A text that ends in a dot is taken as it is; any other ends in "...".
    void slotSetLabelText(QString text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Stops the timer of the delayed showing; true when it was running.
    bool halteVerzoegerungAn();

    int m_pausen = 0;
    bool m_sichtbarVorPause = false;
    bool m_verzoegerungVorPause = false;
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
    int m_shift = 0;
};
