/*
 * Runs one question as a modal dialog and hands back the answer. The static functions build the
 * dialog on the stack, choose a page, restore the geometry stored under that page's name and then
 * enter the modal loop. While it runs, slotCheckWidgets() switches the OK button with the input,
 * and accept() tests the input again before it closes. Each run pushes an arrow as override
 * cursor, and accept() or reject() pops it, so pushes and pops have to stay paired.
 */
#include "widgets/tzinputdialog.h"
#include "ui_tzinputdialog.h"

#include "utils/tzicons.h"
#include "utils/tzsettings.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"

#include <QApplication>
#include <QRadioButton>

TzInputDialog::TzInputDialog(const QString &titel, const QString &text, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TzInputDialog)
{
    ui->setupUi(this);
    setWindowTitle(titel);
    if (QWidget *aktiv = QApplication::activeWindow())
        setWindowIcon(aktiv->windowIcon());

    const QString label = text.trimmed();
    ui->Lblv_text->setText(label);
    ui->Lblv_text->setVisible(!label.isEmpty());

    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->Combo_auswahl->setWheelEnabled(true);

    connect(ui->But_ok, &QPushButton::clicked, this, &TzInputDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &TzInputDialog::reject);
    connect(ui->Lineed_text, &QLineEdit::textChanged, this, &TzInputDialog::slotCheckWidgets);
    connect(ui->TextEdit, &QPlainTextEdit::textChanged, this, &TzInputDialog::slotCheckWidgets);
    connect(ui->Combo_auswahl, &TzComboBox::itemEnumActivated, this, &TzInputDialog::slotCheckWidgets);
}

TzInputDialog::~TzInputDialog() = default;

void TzInputDialog::showPage(QWidget *page)
{
    // A stacked widget is as large as its largest page, but pages with the Ignored policy count as
    // zero. Setting it on all pages and lifting it from the chosen one makes that page alone
    // decide the size.
    for (int i = 0; i < ui->WidgetStack->count(); ++i)
        ui->WidgetStack->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ui->WidgetStack->setCurrentWidget(page);
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Only as high as the shown page needs. The dialog is not shown yet, so
    // the layouts learn of the page's new contents only when told.
    page->updateGeometry();
    ui->WidgetStack->updateGeometry();
    layout()->invalidate();
    resize(width(), minimumSizeHint().height());
}

bool TzInputDialog::isTextSeite() const
{
    QWidget *page = ui->WidgetStack->currentWidget();
    return page == ui->page_string || page == ui->page_textedit;
}

QString TzInputDialog::getGeometrieName() const
{
    // The name depends on the current page, so showPage() has to run before the geometry is
    // restored or saved. Each page thereby keeps a geometry of its own.
    return ui->WidgetStack->currentWidget()->objectName();
}

void TzInputDialog::restoreGeometrie(const QSize &standardGroesse)
{
    const bool gespeichert =
        Tz::restoreWindowGeometry(TzSettings::instance(), this, getGeometrieName(), standardGroesse);
    // A one-line page keeps the height its contents need, whatever was stored.
    if (gespeichert && ui->WidgetStack->currentWidget() != ui->page_textedit)
        resize(width(), minimumSizeHint().height());
}

void TzInputDialog::saveGeometrie()
{
    // accept() and reject() save before they call QDialog, because that hides the window and
    // nothing would be stored here afterwards.
    if (isVisible())
        Tz::saveWindowGeometry(TzSettings::instance(), this, getGeometrieName());
}

QString TzInputDialog::getText(QWidget *parent, const QString &titel, const QString &text,
                               const QString &standardText, bool *ok, bool leerErlaubt, bool mehrzeilig,
                               int maxLaenge, const QSize &groesse)
{
    TzInputDialog dialog(titel, text, parent);
    dialog.m_art = ArtText;
    dialog.m_leerErlaubt = leerErlaubt;
    if (mehrzeilig) {
        dialog.showPage(dialog.ui->page_textedit);
        dialog.ui->TextEdit->setPlainText(standardText);
        dialog.ui->TextEdit->setFocus();
        dialog.restoreGeometrie(groesse.isNull() ? QSize() : groesse);
    } else {
        dialog.showPage(dialog.ui->page_string);
        dialog.ui->Lineed_text->setText(standardText);
        // The limit also cuts a default text that is already in the line: with 5, "Schraube" is
        // shown as "Schra". Cancel still returns the whole default text.
        if (maxLaenge > 0)
            dialog.ui->Lineed_text->setMaxLength(maxLaenge);
        dialog.ui->Lineed_text->setFocus();
        dialog.restoreGeometrie();
    }
    // An empty default text changes nothing in an empty line edit, so textChanged is not emitted;
    // without this call OK would stay enabled although an input is required.
    dialog.slotCheckWidgets();

    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The qualified call goes around the class's own exec(), which would push a second arrow
    // cursor while accept() or reject() pops only one.
    const bool angenommen = dialog.QDialog::exec() == QDialog::Accepted;
    if (ok)
        *ok = angenommen;
    return angenommen ? dialog.getEingabe() : standardText;
}

int TzInputDialog::getItem(QWidget *parent, const QString &titel, const QString &text,
                           const QStringList &eintraege, bool radio, bool *ok, int startIndex)
{
    TzInputDialog dialog(titel, text, parent);
    QList<Eintrag> liste;
    // The item enum is the position in the list, so getAuswahl() directly yields the index that is
    // returned.
    for (int i = 0; i < eintraege.size(); ++i)
        liste.append(Eintrag{i, eintraege.at(i), QIcon()});
    dialog.setupAuswahl(liste, radio, startIndex);
    dialog.restoreGeometrie();

    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool angenommen = dialog.QDialog::exec() == QDialog::Accepted;
    if (ok)
        *ok = angenommen;
    return angenommen ? dialog.getAuswahl() : -1;
}

void TzInputDialog::setupAuswahl(const QList<Eintrag> &eintraege, bool radio, int startIndex)
{
    m_art = ArtAuswahl;
    showPage(ui->page_auswahl);
    if (radio && eintraege.size() < 10) {
        if (eintraege.isEmpty())
            ui->But_ok->setEnabled(false);
        bool gewaehlt = false;
        for (int i = 0; i < eintraege.size(); ++i) {
            const Eintrag &eintrag = eintraege.at(i);
            auto *button = new QRadioButton(eintrag.text, ui->page_auswahl);
            button->setIcon(eintrag.icon);
            ui->verticalLayout_2->addWidget(button);
            // The clicked signal comes from the user, not from setChecked() below, so the
            // preselected button does not run the check and OK is set separately after the loop.
            connect(button, &QRadioButton::clicked, this, &TzInputDialog::slotCheckWidgets);
            m_radioButtons.insert(button, eintrag.itemEnum);
            if (i == startIndex) {
                button->setChecked(true);
                button->setFocus();
                gewaehlt = true;
            }
        }
        // A start index outside the list, such as -1, checks no button; OK then waits for the
        // first click.
        if (!gewaehlt)
            ui->But_ok->setEnabled(false);
        ui->Combo_auswahl->hide();
        // Once more, now that the page knows its buttons, or the dialog
        // would keep the height of the empty page.
        showPage(ui->page_auswahl);
        return;
    }

    TzComboBox *combo = ui->Combo_auswahl;
    for (const Eintrag &eintrag : eintraege)
        combo->addPixmapItem(eintrag.icon.pixmap(16), QString(), eintrag.text, eintrag.itemEnum, QString(), 0);
    // A combo box makes its first row current by itself, so "nothing chosen" has to be set
    // explicitly. OK stays off until an entry is activated.
    if (startIndex == -1) {
        combo->setCurrentIndex(-1);
        ui->But_ok->setEnabled(false);
    } else if (startIndex >= 0 && combo->count() > 0) {
        // A start index past the end falls back to item enum 0, which is the first entry in
        // getItem()'s numbering: with three entries, 5 selects the first.
        combo->setCurrentItemEnum(startIndex < eintraege.size() ? eintraege.at(startIndex).itemEnum : 0);
    }
    combo->setFocus();
}

int TzInputDialog::getAuswahl() const
{
    if (!m_radioButtons.isEmpty()) {
        // The buttons share one parent, so at most one is checked.
        for (auto it = m_radioButtons.constBegin(); it != m_radioButtons.constEnd(); ++it) {
            if (it.key()->isChecked())
                return it.value();
        }
        // Not the answer of an accepted dialog, since accept() refuses a radio page without a
        // checked button.
        return 0;
    }
    return ui->Combo_auswahl->currentItemEnum(-1);
}

bool TzInputDialog::isRadioGewaehlt() const
{
    for (auto it = m_radioButtons.constBegin(); it != m_radioButtons.constEnd(); ++it) {
        if (it.key()->isChecked())
            return true;
    }
    return false;
}

QString TzInputDialog::getEingabe() const
{
    if (ui->WidgetStack->currentWidget() == ui->page_textedit)
        return ui->TextEdit->toPlainText().trimmed();
    return ui->Lineed_text->text().trimmed();
}

void TzInputDialog::slotCheckWidgets()
{
    if (isTextSeite()) {
        // The text is trimmed before the test, so a few blanks count as empty. Where empty input
        // is allowed, the button is left as it is.
        if (!m_leerErlaubt)
            ui->But_ok->setEnabled(!getEingabe().isEmpty());
    } else if (ui->WidgetStack->currentWidget() == ui->page_auswahl) {
        // An empty button map means that the combo box is in use, the same test by which
        // getAuswahl() picks its source.
        ui->But_ok->setEnabled(m_radioButtons.isEmpty() ? ui->Combo_auswahl->hasCurrentItem() : isRadioGewaehlt());
    }
}

int TzInputDialog::exec()
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    return QDialog::exec();
}

void TzInputDialog::accept()
{
    // A refused input returns before the cursor is popped, because the dialog stays open and its
    // arrow is still needed.
    if (m_art == ArtAuswahl && !m_radioButtons.isEmpty() && !isRadioGewaehlt()) {
        InfoBox::showFehler(tr("Es muss eine Auswahl getroffen werden."));
        return;
    }
    if (m_art == ArtText && getEingabe().isEmpty() && !m_leerErlaubt) {
        InfoBox::showFehler(tr("Es muss eine Eingabe gemacht werden."));
        return;
    }
    saveGeometrie();
    QDialog::accept();
    QApplication::restoreOverrideCursor();
}

void TzInputDialog::reject()
{
    // QDialog also leads Escape and the window's close button here, so those ways out save the
    // geometry and pop the cursor too.
    saveGeometrie();
    QDialog::reject();
    QApplication::restoreOverrideCursor();
}
