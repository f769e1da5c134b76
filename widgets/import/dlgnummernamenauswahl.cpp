/*
 * Shows a list of numbered rows in a dialog and lets the user pick one. The caller passes the rows
 * to the constructor, may set a search text, runs the dialog and asks for the number after it was
 * accepted. Rows, search and selection live in the embedded widget, to which the calls are passed
 * on.
 */
#include "widgets/import/dlgnummernamenauswahl.h"
#include "ui_dlgnummernamenauswahl.h"

#include "utils/tzicons.h"

DlgNummerNamenAuswahl::DlgNummerNamenAuswahl(const QString &titel, const QStringList &spalten,
                                             const QList<QPair<int, QStringList>> &zeilen, QWidget *parent)
    : QDialog(parent), m_ui(new Ui::DlgNummerNamenAuswahl)
{
    m_ui->setupUi(this);
    m_ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    m_ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    setWindowTitle(titel);
    m_ui->Lblv_hinweis->hide();
    m_ui->widnummernamenauswahl->setDaten(spalten, zeilen);

    connect(m_ui->But_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row in the list closes the dialog just as OK does.
    connect(m_ui->widnummernamenauswahl, &WidNummerNamenAuswahlBase::activated, this, &QDialog::accept);
    // OK stays enabled until the first search says whether a row is current;
    // Return without a hit leaves the dialog open.
    connect(m_ui->widnummernamenauswahl, &WidNummerNamenAuswahlBase::selected, m_ui->But_ok,
            &QWidget::setEnabled);
    m_ui->widnummernamenauswahl->setFocus(Qt::OtherFocusReason);
}

DlgNummerNamenAuswahl::~DlgNummerNamenAuswahl()
{
    // The form object has no Qt parent and must be deleted here; the widgets it points to belong
    // to the dialog.
    delete m_ui;
}

void DlgNummerNamenAuswahl::setNummerAusblenden(bool ausblenden)
{
    m_ui->widnummernamenauswahl->setNummerAusblenden(ausblenden);
}

void DlgNummerNamenAuswahl::setSuchText(const QString &text)
{
    m_ui->widnummernamenauswahl->setSuchText(text, false);
}

int DlgNummerNamenAuswahl::getNummer(int standard) const
{
    return m_ui->widnummernamenauswahl->getNummer(standard);
}
