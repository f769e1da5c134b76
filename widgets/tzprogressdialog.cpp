/*
 * Fits 64-bit progress into the int range of QProgressDialog and controls when the dialog appears
 * and disappears. setRange() leaves the number of halvings in m_shift, and incProgressUm() and
 * setFortschritt() scale by it, so the range has to be set before the steps. Finishing and pausing
 * both stop the base class's delay timer.
 */
#include "widgets/tzprogressdialog.h"

#include "utils/tzicons.h"
#include "utils/tztexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

#include <limits>

TzProgressDialog::TzProgressDialog(const QString &titel, QWidget *parent)
    : QProgressDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    if (QWidget *aktiv = QApplication::activeWindow())
        setWindowIcon(aktiv->windowIcon());
    if (parent)
        setWindowTitle(parent->windowTitle());
    // With these on, reaching the maximum would reset and hide the dialog; here finish() decides
    // that.
    setAutoClose(false);
    setAutoReset(false);
    setValue(0);
    setMinimumDuration(0);
    setWindowModality(Qt::ApplicationModal);
    setCancelButton(new QPushButton(Tz::getIcon(Tz::IconAbbrechen), tr("&Abbrechen")));
    setWindowTitle(titel);
}

TzProgressDialog::~TzProgressDialog() = default;

void TzProgressDialog::setRange(qint64 minimum, qint64 maximum)
{
    m_shift = 0;
    // A minimum below the int range needs the same halving as a maximum above
    // it, or the bar would get a wrapped-around number.
    while (maximum > std::numeric_limits<int>::max() || minimum < std::numeric_limits<int>::min()) {
        // A maximum of 5000000000 takes two rounds: it becomes 1250000000 and m_shift is 2.
        maximum = qint64(quint64(maximum) >> 1);
        minimum /= 2;
        ++m_shift;
    }
    m_minimum = minimum;
    m_maximum = maximum;
    QProgressDialog::setRange(int(minimum), int(maximum));
}

namespace {

int imIntBereich(qint64 wert)
{
    // Clamps, since a plain cast would wrap a large value around.
    return int(qBound<qint64>(std::numeric_limits<int>::min(), wert, std::numeric_limits<int>::max()));
}

} // namespace

void TzProgressDialog::incProgress()
{
    setValue(imIntBereich(qint64(value()) + 1));
}

void TzProgressDialog::incProgressUm(qlonglong n)
{
    // With m_shift 2 a step of 4000 moves the bar by 1000; remainders are dropped.
    for (int i = 0; i < m_shift; ++i)
        n /= 2;
    setValue(imIntBereich(qint64(value()) + n));
}

void TzProgressDialog::reject()
{
    // Escape must not cancel; only the cancel button does.
}

void TzProgressDialog::setFortschritt(qint64 wert, qint64 maximum)
{
    setRange(0, maximum);
    // Clamped in the caller's units, then scaled like the total: 3000000000 of 5000000000 becomes
    // 750000000 of 1250000000.
    setValue(imIntBereich(qBound<qint64>(0, wert, maximum) >> m_shift));
}

void TzProgressDialog::slotSetValue(int value)
{
    setValue(value);
}

void TzProgressDialog::slotSetValueAndMaximum(int value, int maximum)
{
    setMaximum(maximum);
    setValue(value);
}

void TzProgressDialog::slotSetLabelText(QString text)
{
    if (!text.endsWith(QLatin1Char('.')))
        text = Tz::appendEllipsis(text);
    setLabelText(text);
}

void TzProgressDialog::finish(bool schliessen)
{
    setValue(maximum());
    if (schliessen) {
        accept();
        hide();
        // A run that ended before its delay would otherwise show the dialog
        // at 100 % over whatever follows.
        halteVerzoegerungAn();
    } else {
        // Paints the full bar at once, without waiting for the event loop.
        repaint();
    }
}

bool TzProgressDialog::halteVerzoegerungAn()
{
    // The delayed showing is the dialog's own timer, its only one.
    bool lief = false;
    for (QTimer *timer : findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
        lief = lief || timer->isActive();
        timer->stop();
    }
    return lief;
}

void TzProgressDialog::pausiere(bool an)
{
    if (an) {
        // Only the outermost pause notes the state; a nested one would find the dialog already
        // hidden.
        if (m_pausen++ > 0)
            return;
        m_sichtbarVorPause = isVisible();
        m_verzoegerungVorPause = halteVerzoegerungAn();
        hide();
        return;
    }
    // An end without a pause is ignored, so the counter never drops below zero.
    if (m_pausen == 0 || --m_pausen > 0)
        return;
    if (m_sichtbarVorPause) {
        show();
    } else if (m_verzoegerungVorPause) {
        for (QTimer *timer : findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
            timer->start(minimumDuration());
    }
}

void TzProgressDialog::removeCancelButton()
{
    setCancelButton(nullptr);
}

void TzProgressDialog::closeEvent(QCloseEvent *event)
{
    // Not passed on, because the base class would emit canceled().
    event->ignore();
}
