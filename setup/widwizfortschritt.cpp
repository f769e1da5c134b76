#include "setup/widwizfortschritt.h"
#include "ui_widwizfortschritt.h"

#include "utils/tzlog.h"
#include "utils/tztexts.h"

#include <QCoreApplication>

WidWizFortschritt::WidWizFortschritt(QWizardPage *page, const char *klassenName)
    : ui(new Ui::WidWizFortschritt)
{
    const bool ohneName = page->objectName().isEmpty();
    ui->setupUi(page);
    if (ohneName)
        page->setObjectName(QString::fromLatin1(klassenName));
    ui->Lblv_task->hide();
    ui->Progress->hide();
    ui->Scroll_finish->hide();
}

WidWizFortschritt::~WidWizFortschritt() = default;

void WidWizFortschritt::setPixmap(const QPixmap &pixmap)
{
    ui->Lbl_pixmap->setPixmap(pixmap);
}

void WidWizFortschritt::setTask(const QString &task)
{
    // Each step of a run, in the order the user saw them, for the log.
    Tz::logInfo(QStringLiteral("Schritt"), task);
    ui->Lblv_task->setText(Tz::appendEllipsis(task));
    ui->Lblv_task->show();
    ui->Progress->hide();
}

void WidWizFortschritt::setBusy()
{
    if (maximumVorBusy < 0) {
        wertVorBusy = ui->Progress->value();
        maximumVorBusy = ui->Progress->maximum();
    }
    ui->Progress->setRange(0, 0);
    ui->Progress->show();
}

void WidWizFortschritt::beendeBusy()
{
    if (maximumVorBusy < 0)
        return;
    ui->Progress->setRange(0, maximumVorBusy);
    ui->Progress->setValue(wertVorBusy);
    maximumVorBusy = -1;
}

void WidWizFortschritt::setRange(int anzahl)
{
    beendeBusy();
    ui->Progress->setRange(0, anzahl);
    ui->Progress->show();
}

void WidWizFortschritt::setValue(int wert)
{
    beendeBusy();
    ui->Progress->setValue(qBound(ui->Progress->minimum(), wert, ui->Progress->maximum()));
    ui->Progress->show();
    // Each step of a copy or a removal lets the window repaint and answer,
    // so that a long copy neither freezes it nor hides its progress. The
    // wizard refuses to close while its run works.
    QCoreApplication::processEvents();
}

int WidWizFortschritt::getValue() const
{
    return maximumVorBusy < 0 ? ui->Progress->value() : wertVorBusy;
}

int WidWizFortschritt::getMaximum() const
{
    return maximumVorBusy < 0 ? ui->Progress->maximum() : maximumVorBusy;
}

void WidWizFortschritt::complete()
{
    beendeBusy();
    ui->Progress->setValue(ui->Progress->maximum());
    ui->Progress->repaint();
}

void WidWizFortschritt::showFinishText(const QString &text)
{
    beendeBusy();
    ui->Lblv_task->hide();
    ui->Progress->hide();
    ui->Lblv_finish->setText(text);
    // A text longer than the page (every folder that stays named) scrolls;
    // a short one stands in the middle, as the run's steps did.
    ui->Layout_main->setRowStretch(3, 1);
    ui->Scroll_finish->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
