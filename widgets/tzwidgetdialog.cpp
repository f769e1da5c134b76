/*
 * Frames a given widget with a hint line and two buttons that end the dialog through accept and
 * reject. The constructor does all the wiring; the two setters only adjust the finished form.
 */
#include "widgets/tzwidgetdialog.h"
#include "ui_tzwidgetdialog.h"

#include "utils/tzwidgetutils.h"

TzWidgetDialog::TzWidgetDialog(const QString &titel, Tz::Icon icon, QWidget *widget, QWidget *parent)
    : TzDialog(parent)
    , ui(new Ui::TzWidgetDialog)
{
    ui->setupUi(this);
    setWindowTitle(titel);
    // The form's setup may have touched the flags; the library's flags hold.
    setWindowFlags(Tz::getDialogWindowFlags());
    setWindowIcon(Tz::getIcon(icon));
    // No text yet, so the line starts hidden.
    setHinweis(QString(), true);
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    connect(ui->But_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    if (widget) {
        m_widget = widget;
        m_widget->setParent(this);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A fresh policy knows no height-for-width; without this line a wrapping widget would lose
        // that trait.
        policy.setHeightForWidth(m_widget->sizePolicy().hasHeightForWidth());
        m_widget->setSizePolicy(policy);
        ui->widgetLayout->addWidget(m_widget);
    }
}

// Defined here, where the form class held by the unique_ptr is complete.
TzWidgetDialog::~TzWidgetDialog() = default;

void TzWidgetDialog::setHinweis(const QString &text, bool wordWrap)
{
    ui->Lblf_hinweis->setText(text);
    ui->Lblf_hinweis->setVisible(!text.isEmpty());
    ui->Lblf_hinweis->setWordWrap(wordWrap);
}

void TzWidgetDialog::hideAbbrechen()
{
    ui->But_abbrechen->hide();
}
