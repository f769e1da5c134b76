/*
 * Records how a dialog ended and lets exec() answer from that record instead of opening a window.
 * The finished signal sets the accepted or rejected flag, and rejectLater() sets the rejected one
 * ahead of time. The same finished slot stores the geometry once rememberGeometry() has asked for
 * it.
 */
#include "widgets/tzdialog.h"

#include "utils/tzsettings.h"
#include "utils/tzwidgetutils.h"

#include <QCloseEvent>
#include <QTimer>

TzDialog::TzDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Tz::getDialogWindowFlags());
    connect(this, &QDialog::finished, this, &TzDialog::slotFinished);
}

TzDialog::~TzDialog() = default;

bool TzDialog::isFinished() const
{
    return m_accepted || m_rejected || m_closed;
}

bool TzDialog::isRejected() const
{
    return m_rejected;
}

void TzDialog::rejectLater()
{
    m_rejected = true;
    QTimer::singleShot(0, this, [this]() { reject(); });
}

void TzDialog::rememberGeometry(const QString &suffix, const QSize &defaultSize)
{
    m_geometrieMerken = true;
    m_geometrieSuffix = suffix;
    Tz::restoreWindowGeometry(TzSettings::instance(), this, suffix, defaultSize);
}

int TzDialog::exec()
{
    // Both flags are set when, say, accept() follows rejectLater(); result() then holds the code
    // of the call that ran last.
    if (m_accepted && m_rejected)
        return result();
    if (m_accepted)
        return QDialog::Accepted;
    if (m_rejected)
        return QDialog::Rejected;
    return QDialog::exec();
}

void TzDialog::closeEvent(QCloseEvent *event)
{
    m_closed = true;
    QDialog::closeEvent(event);
}

void TzDialog::slotFinished(int result)
{
    // Other codes passed to done() set neither flag.
    if (result == QDialog::Rejected)
        m_rejected = true;
    else if (result == QDialog::Accepted)
        m_accepted = true;
    // A dialog that ended before it was ever shown has no geometry worth keeping.
    if (m_geometrieMerken && windowHandle() && !isMinimized())
        Tz::saveWindowGeometry(TzSettings::instance(), this, m_geometrieSuffix);
}
