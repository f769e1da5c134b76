#include "setup/dlgcodeeingabe.h"
#include "ui_dlgcodeeingabe.h"

#include "setup/setupplattform.h"
#include "setup/zustimmungsemail.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzprocess.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

bool KeyPressEater::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const QKeyEvent *taste = static_cast<QKeyEvent *>(event);
        if (taste->matches(QKeySequence::Paste) || taste->matches(QKeySequence::Cut)
            || taste->matches(QKeySequence::Copy))
            return true;
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        // The middle button pastes the selection, the right one opens actions.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

DlgCodeEingabe::DlgCodeEingabe(const QString &codewortText, const QString &hinweis,
                               Qt::CaseSensitivity vergleich, int ziffern, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgCodeEingabe)
{
    ui->setupUi(this);
    codewort = codewortText.toUpper();
    anzahlZufallsziffern = qBound(0, ziffern, 10);
    if (ziffern > 0)
        zufallsziffern = Tz::getZufallsString(Tz::ZufallsZiffernOhneNull, anzahlZufallsziffern);
    caseSensitivity = vergleich;

    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    const QString erwartet = getErwarteterText();
    ui->Lineed_codewort->setMaxLength(erwartet.size());
    // The whole phrase fits the field, so what was typed can be read back.
    QStyleOptionFrame rahmen;
    rahmen.initFrom(ui->Lineed_codewort);
    const QMargins raender = ui->Lineed_codewort->textMargins();
    const QSize textGroesse(ui->Lineed_codewort->fontMetrics().horizontalAdvance(erwartet + QStringLiteral("W"))
                                + raender.left() + raender.right(),
                            ui->Lineed_codewort->fontMetrics().height());
    ui->Lineed_codewort->setMinimumWidth(
        ui->Lineed_codewort->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &rahmen, textGroesse, ui->Lineed_codewort)
            .width());
    // Dropping text into the field would be pasting by another way.
    ui->Lineed_codewort->setAcceptDrops(false);
    ui->Lineed_codewort->installEventFilter(new KeyPressEater(this));

    hinweisText = Tz::htmlToPlainText(hinweis, true);
    QString text = hinweis;
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    QString phrase = erwartet.toHtmlEscaped();
    phrase.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    // A hyphen of the phrase would otherwise let the line break inside it:
    // word joiners around it forbid that, and show nothing.
    phrase.replace(QLatin1Char('-'), QStringLiteral("&#8288;-&#8288;"));
    text += QStringLiteral("<br><br>")
        + tr("Um zu bestätigen, dass dieser Hinweis aufmerksam gelesen wurde, tippen Sie bitte in das Eingabefeld "
             "die Zeichenfolge \"%1\" ein!")
              .arg(phrase);
    ui->Lblf_text->setTextFormat(Qt::RichText);
    ui->Lblf_text->setText(text);

    ui->Check_email->hide();
    ui->Lineed_codewort->setFocus();

    connect(ui->Lineed_codewort, &QLineEdit::textChanged, this, &DlgCodeEingabe::slotCheckInput);
    connect(ui->But_ok, &QPushButton::clicked, this, &DlgCodeEingabe::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgCodeEingabe::reject);
    slotCheckInput();
}

DlgCodeEingabe::~DlgCodeEingabe() = default;

void DlgCodeEingabe::setOkButtonText(const QString &text)
{
    ui->But_ok->setText(text);
}

QString DlgCodeEingabe::getErwarteterText() const
{
    if (zufallsziffern.isEmpty())
        return codewort;
    return codewort + QLatin1Char(' ') + zufallsziffern;
}

void DlgCodeEingabe::slotCheckInput()
{
    // Also on the maker's own machines: the confirmation is asked for because
    // of what follows it, and that is the same there.
    ui->But_ok->setEnabled(ui->Lineed_codewort->text().compare(getErwarteterText(), caseSensitivity) == 0);
}

void DlgCodeEingabe::reject()
{
    QDialog::reject();
}

void DlgCodeEingabe::setEmailSenden(bool senden)
{
    emailSenden = senden;
    ui->Check_email->setVisible(senden);
}

void DlgCodeEingabe::accept()
{
    // Enter in the field reaches accept without the button.
    if (!ui->But_ok->isEnabled())
        return;
    if (emailSenden) {
        // Built anew on every accept: a kept dialog reports the values and
        // the time of this acceptance.
        ZustimmungsEmail::Angaben angaben = ZustimmungsEmail::vorbelegt();
        angaben.codewort = codewort;
        angaben.anzahlZufallsziffern = anzahlZufallsziffern;
        angaben.kennung = kennung;
        angaben.hinweisText = hinweisText;
        angaben.zusatzText = zusatzText;
        angaben.infoAdresse = infoAdresse;
        angaben.benutzer = SetupPlattform::getUserName(true, false);
        if (!ZustimmungsEmail::beimAnnehmen(angaben, ui->Check_email->isChecked()))
            return;
    }
    QDialog::accept();
}
