#include "widgets/tzblockdialog.h"
#include "ui_tzblockdialog.h"

#include "utils/tztexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

TzBlockDialog::TzBlockDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new Ui::TzBlockDialog)
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    // It takes no key, so it never takes the keyboard either: the window it
    // blocks keeps the X server's keyboard, and the keys typed meanwhile wait
    // there for the field they were aimed at. Given the keyboard, it would
    // have to hand it back as it goes, a race with the window manager that
    // let the keys typed between its going and the next window's coming
    // reach no window at all.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // The task bar names the window: by the program that shows it.
    setWindowTitle(QCoreApplication::applicationName());
    // Balanced by the destructor, so the pointer stays busy for as long as the
    // popup exists, whatever the levels do meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TzBlockDialog::~TzBlockDialog()
{
    QApplication::restoreOverrideCursor();
}

void TzBlockDialog::setText(const QString &text)
{
    QString t = text.simplified();
    if (t.isEmpty()) {
        ui->frame->hide();
    } else {
        while (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        ui->Lbl_text->setText(Tz::appendEllipsis(t));
        ui->frame->show();
    }
    // A longer text (how far the work has come) widens the popup at once and
    // around its centre, so that it stays whole and where the user looks.
    if (isVisible()) {
        const QRect vorher = geometry();
        ui->frame->layout()->activate();
        layout()->activate();
        if (width() < sizeHint().width())
            resize(sizeHint().width(), height());
        if (geometry() != vorher)
            move(pos() + vorher.center() - geometry().center());
    }
    QCoreApplication::processEvents();
}

void TzBlockDialog::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

void TzBlockDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
