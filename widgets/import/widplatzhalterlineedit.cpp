/*
 * Puts a line edit and a placeholder button into one widget and passes on the edit's signals as
 * its own. A placeholder picked at the button arrives in the virtual slotPlatzhalterSelected,
 * which inserts it at the cursor here. Focus given to the widget lands in the edit.
 */
#include "widgets/import/widplatzhalterlineedit.h"
#include "ui_widplatzhalterlineedit.h"

#include "widgets/import/butplatzhalterauswahl.h"

WidPlatzhalterLineEdit::WidPlatzhalterLineEdit(QWidget *parent)
    : QWidget(parent), m_ui(new Ui::WidPlatzhalterLineEdit)
{
    m_ui->setupUi(this);
    connect(m_ui->Lineed_platzhalter, &QLineEdit::textChanged, this, &WidPlatzhalterLineEdit::textChanged);
    connect(m_ui->Lineed_platzhalter, &QLineEdit::returnPressed, this, &WidPlatzhalterLineEdit::returnPressed);
    // Through the virtual slot, so that a derived field decides where it goes.
    connect(m_ui->But_legende, &ButPlatzhalterAuswahl::platzhalterSelected, this,
            &WidPlatzhalterLineEdit::slotPlatzhalterSelected);
}

WidPlatzhalterLineEdit::~WidPlatzhalterLineEdit()
{
    delete m_ui;
}

QLineEdit *WidPlatzhalterLineEdit::lineEdit() const
{
    return m_ui->Lineed_platzhalter;
}

ButPlatzhalterAuswahl *WidPlatzhalterLineEdit::getButton() const
{
    return m_ui->But_legende;
}

QString WidPlatzhalterLineEdit::text() const
{
    return m_ui->Lineed_platzhalter->text();
}

void WidPlatzhalterLineEdit::setText(const QString &text)
{
    // Only text set by code is simplified; typed text comes back from text() with its blanks.
    m_ui->Lineed_platzhalter->setText(text.simplified());
}

void WidPlatzhalterLineEdit::setPlatzhalter(const QList<TzTextTripel> &platzhalter, const QString &hinweis)
{
    m_ui->But_legende->clearPlatzhalter();
    m_platzhalter.clear();
    m_ui->But_legende->setPlatzhalter(platzhalter);
    for (const TzTextTripel &eintrag : platzhalter)
        m_platzhalter.insert(eintrag.second);
    m_ui->But_legende->setHinweis(hinweis);
}

void WidPlatzhalterLineEdit::slotPlatzhalterSelected(const QString &variable)
{
    QLineEdit *edit = m_ui->Lineed_platzhalter;
    // Read before setText, which moves the cursor to the end. In "ab" with the cursor at 1,
    // picking "XY" gives "aXYb" and puts the cursor at 3.
    const int position = edit->cursorPosition();
    QString text = edit->text();
    text.insert(position, variable);
    edit->setText(text);
    edit->setCursorPosition(position + variable.size());
    edit->setFocus(Qt::OtherFocusReason);
}

void WidPlatzhalterLineEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_ui->Lineed_platzhalter->setFocus(Qt::OtherFocusReason);
}
