#include "widgets/tzwartedialog.h"
#include "ui_tzwartedialog.h"

#include "utils/tzfensterbezug.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"
#include "widgets/tzbusystatus.h"

#include <QApplication>
#include <QScreen>

namespace {

// Pixels between the busy indicator's popup and the window of a wait.
constexpr int Abstand = 8;

QWidget *zeigeWarteDialog(TzWarten &warten)
{
    // A program without widgets (a test of the protocol) waits without a window.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    auto *dialog = new TzWarteDialog(warten);
    // The popup of the busy indicator names the step the wait belongs to;
    // the window goes below it (above, where the screen ends), not over it.
    if (QWidget *popup = Tz::getBusyFenster()) {
        const QRect ueber = popup->frameGeometry();
        QScreen *bildschirm = popup->screen();
        const QRect frei = bildschirm ? bildschirm->availableGeometry() : QRect();
        const QSize groesse = dialog->sizeHint().expandedTo(dialog->minimumSizeHint());
        QPoint ecke(ueber.center().x() - groesse.width() / 2, ueber.bottom() + 1 + Abstand);
        if (frei.isValid()) {
            if (ecke.y() + groesse.height() > frei.bottom())
                ecke.setY(ueber.top() - Abstand - groesse.height() - (dialog->frameGeometry().height()
                                                                         - dialog->height()));
            ecke.setX(qBound(frei.left(), ecke.x(), qMax(frei.left(), frei.right() - groesse.width())));
            ecke.setY(qMax(frei.top(), ecke.y()));
        }
        dialog->move(ecke);
    }
    dialog->show();
    return dialog;
}

} // namespace

TzWarteDialog::TzWarteDialog(TzWarten &warten)
    : QDialog(nullptr)
    , ui(std::make_unique<Ui::TzWarteDialog>())
    , m_warten(warten)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    // A box asked for meanwhile must not belong to this window, which goes
    // with the wait whatever the box is doing.
    Tz::markiereOhneBezug(this);
    ui->Lbl_symbol->setPixmap(Tz::getPixmap(Tz::IconRueckstand, 32));
    // What the wait is for, first and in bold: the step the user took.
    QString anliegen = m_warten.getAnliegen();
    while (anliegen.endsWith(QLatin1Char('.')) || anliegen.endsWith(QChar(0x2026)))
        anliegen.chop(1);
    ui->Lblv_anliegen->setText(anliegen.isEmpty() ? QString() : Tz::appendEllipsis(anliegen));
    ui->Lblv_anliegen->setVisible(!anliegen.isEmpty());
    QFont fett = ui->Lblv_anliegen->font();
    fett.setBold(true);
    ui->Lblv_anliegen->setFont(fett);
    ui->Lblv_hinweis->setText(m_warten.getHinweis());
    ui->Lblv_hinweis->setVisible(!m_warten.getHinweis().isEmpty());
    connect(ui->But_nicht_mehr_warten, &QPushButton::clicked, this, &TzWarteDialog::slotNichtMehrWarten);
    m_uhr.setInterval(1000);
    connect(&m_uhr, &QTimer::timeout, this, &TzWarteDialog::aktualisiere);
    m_uhr.start();
    aktualisiere();
    ui->But_nicht_mehr_warten->setFocus(Qt::OtherFocusReason);
    // Wrapped texts get the height they need at a readable width.
    for (QLabel *text : { ui->Lblv_anliegen, ui->Lblv_text, ui->Lblv_hinweis })
        text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 48);
    adjustSize();
}

TzWarteDialog::~TzWarteDialog()
{
    if (m_pfeil)
        QApplication::restoreOverrideCursor();
}

void TzWarteDialog::install()
{
    static const bool einmal = (TzWarten::setAnzeige(zeigeWarteDialog), true);
    Q_UNUSED(einmal)
    // The window has no parent, and closes while the window it blocked is
    // to take keys again at once: the keyboard goes back to that window.
    Tz::installTastaturRueckgabe();
}

void TzWarteDialog::aktualisiere()
{
    // Whom it waits for may shrink while it waits (sources that answered).
    const QString text = Tz::appendEllipsis(m_warten.getText());
    if (ui->Lblv_text->text() != text)
        ui->Lblv_text->setText(text);
    ui->Lblv_zeit->setText(m_warten.getZeitText());
}

void TzWarteDialog::slotNichtMehrWarten()
{
    ui->But_nicht_mehr_warten->setEnabled(false);
    m_warten.abbrechen();
}

void TzWarteDialog::reject()
{
    // The wait deletes the window once it has ended.
    slotNichtMehrWarten();
}

void TzWarteDialog::showEvent(QShowEvent *event)
{
    // The busy pointer of the caller would say that nothing can be clicked.
    if (!m_pfeil) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_pfeil = true;
    }
    QDialog::showEvent(event);
}

void TzWarteDialog::hideEvent(QHideEvent *event)
{
    if (m_pfeil) {
        QApplication::restoreOverrideCursor();
        m_pfeil = false;
    }
    QDialog::hideEvent(event);
}
