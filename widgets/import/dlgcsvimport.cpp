/*
 * Wraps the CSV import page in a dialog with buttons for import and cancel. Both constructors end
 * in initDialog, which builds the form, gives the page its attributes and connects the buttons.
 * Formats and the reader are passed through to the page, so the dialog keeps no import state of
 * its own. The import button closes the dialog only when the page's check agrees.
 */
#include "widgets/import/dlgcsvimport.h"

#include "ui_dlgcsvimport.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "widgets/import/widcsvimport.h"

namespace {

QList<ImportAttribut> alsAttribute(const QList<QPair<int, QString>> &paare)
{
    QList<ImportAttribut> attribute;
    // The pair (7, "Preis") becomes an attribute with id 7, caption "Preis" and key "7".
    for (const auto &paar : paare)
        attribute.append(ImportAttribut(paar.first, paar.second, QString::number(paar.first), QString(), 1));
    return attribute;
}

} // namespace

DlgCSVImport::DlgCSVImport(const QList<QPair<int, QString>> &attribute, const QList<int> &pflichtAttribute,
                           QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::DlgCSVImport)
{
    initDialog(alsAttribute(attribute), pflichtAttribute);
}

DlgCSVImport::DlgCSVImport(const QList<ImportAttribut> &attribute, const QList<int> &pflichtAttribute,
                           QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::DlgCSVImport)
{
    initDialog(attribute, pflichtAttribute);
}

DlgCSVImport::~DlgCSVImport()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete m_ui;
}

void DlgCSVImport::initDialog(const QList<ImportAttribut> &attribute, const QList<int> &pflichtAttribute)
{
    m_ui->setupUi(this);
    setWindowFlags(Tz::getDialogWindowFlags());
    setWindowIcon(Tz::getIcon(Tz::IconImport));
    // Stays hidden until setCheckBox gives it a text; an empty text hides it again.
    m_ui->CheckBox->hide();
    m_ui->But_importieren->setIcon(Tz::getIcon(Tz::IconImport));
    m_ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    // The attributes go in before the mandatory ones, which refer to them by id.
    m_ui->CSVImport->setImportAttribute(attribute);
    m_ui->CSVImport->setPflichtAttribute(pflichtAttribute);
    // No format row and no context: a stored format of any kind of import
    // applies, and the formats handed out carry none.
    m_ui->CSVImport->setFormatAuswahl(false, QString());

    const QString hinweis;
    m_ui->Lblv_hinweis->setText(QStringLiteral("<b>") + tr("Hinweis:") + QStringLiteral("</b>&nbsp;") + hinweis);
    m_ui->Lblv_hinweis->setVisible(!hinweis.isEmpty());

    connect(m_ui->But_abbrechen, &QPushButton::clicked, this, &DlgCSVImport::reject);
    connect(m_ui->But_importieren, &QPushButton::clicked, this, &DlgCSVImport::accept);
}

void DlgCSVImport::setImportFormat(const QDomDocument &dokument)
{
    m_ui->CSVImport->setImportFormat(dokument);
}

QDomDocument DlgCSVImport::getImportFormat() const
{
    return m_ui->CSVImport->getImportFormat();
}

DateiCSV *DlgCSVImport::getDateiCSV()
{
    return m_ui->CSVImport->getNeueDateiCSV();
}

void DlgCSVImport::setCheckBox(const QString &text, bool checked)
{
    m_ui->CheckBox->setText(text);
    m_ui->CheckBox->setChecked(checked);
    m_ui->CheckBox->setVisible(!text.isEmpty());
}

bool DlgCSVImport::isCheckBoxChecked() const
{
    return m_ui->CheckBox->isChecked();
}

WidCSVImport *DlgCSVImport::getSeite() const
{
    return m_ui->CSVImport;
}

void DlgCSVImport::accept()
{
    // When the check fails, the dialog stays open with the user's set-up, and exec() does not
    // return yet.
    if (m_ui->CSVImport->checkImport())
        QDialog::accept();
}

void DlgCSVImport::reject()
{
    QDialog::reject();
}
