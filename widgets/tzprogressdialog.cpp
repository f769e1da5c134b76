#include "widgets/tzprogressdialog.h"

#include "utils/tzicons.h"
#include "utils/tztexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

#include <limits>

TzProgressDialog::TzProgressDialog(const QString &titel, QWidget *parent)
    : QProgressDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    if (QWidget *aktiv = QApplication::activeWindow())
        setWindowIcon(aktiv->windowIcon());
    if (parent)
        setWindowTitle(parent->windowTitle());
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
    return int(qBound<qint64>(std::numeric_limits<int>::min(), wert, std::numeric_limits<int>::max()));
}

} // namespace

void TzProgressDialog::incProgress()
{
    setValue(imIntBereich(qint64(value()) + 1));
}

void TzProgressDialog::incProgressUm(qlonglong n)
{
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
    } else {
        repaint();
    }
}

void TzProgressDialog::removeCancelButton()
{
    setCancelButton(nullptr);
}

void TzProgressDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
