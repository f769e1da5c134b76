/*
 * Holds a line edit to the characters of a formula and judges the whole formula again on every
 * change. Typed text, a picked placeholder and setFormel all reach slotFormelChanged through
 * textChanged, which colours the field and emits formelChanged with the normalised text. The
 * judgement uses the base class's placeholder set and the prefix kept here.
 */
#include "widgets/import/widformellineedit.h"

#include "utils/import/formel.h"
#include "utils/tzfarben.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzcompleter.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// After these a placeholder may follow; ")" and "%" close an operand.
const QString operatorZeichen = QStringLiteral("+-*/(;");

} // namespace

WidFormelLineEdit::WidFormelLineEdit(QWidget *parent) : WidPlatzhalterLineEdit(parent)
{
    QLineEdit *edit = lineEdit();
    // Saved before any check can paint the field red, since slotFormelChanged returns to this
    // colour for a valid formula.
    Tz::saveTextColor(edit);
    edit->setValidator(
        new QRegularExpressionValidator(Formel::getRegularExpression(true, QStringLiteral("#")), edit));
    m_completer = new TzCompleter(edit);
    edit->setCompleter(m_completer);
    connect(edit, &QLineEdit::textChanged, this, &WidFormelLineEdit::slotFormelChanged);
}

WidFormelLineEdit::~WidFormelLineEdit()
{
    Tz::forgetTextColor(lineEdit());
}

QString WidFormelLineEdit::getFormel() const
{
    return text().simplified().toUpper();
}

void WidFormelLineEdit::setFormel(const QString &formel)
{
    setText(formel.toUpper());
    // Reads the text back instead of using the argument, so the completer gets the simplified
    // form: " a  + b" is offered as "A + B".
    m_completer->addEintrag(getFormel());
}

// Call this before setFormel: it does not check again a text already in the field.
void WidFormelLineEdit::setPlatzhalter(const QList<TzTextTripel> &platzhalter, QChar praefix,
                                       const QString &hinweis)
{
    WidPlatzhalterLineEdit::setPlatzhalter(platzhalter, hinweis);
    m_praefix = praefix;
}

void WidFormelLineEdit::slotPlatzhalterSelected(const QString &kuerzel)
{
    const QString alt = text();
    // Only the last character decides, not the cursor: "(" or "A+" takes a placeholder, "A" or
    // "A)" does not.
    if (!alt.isEmpty() && !operatorZeichen.contains(alt.at(alt.size() - 1))) {
        InfoBox::showFehler(tr("An der aktuellen Stelle kann der Platzhalter nicht eingefügt werden. Eventell "
                               "fehlt davor ein Klammer- oder Rechenzeichen."),
                            QString(), QString(), QString(), 0, -1);
        return;
    }
    QLineEdit *edit = lineEdit();
    edit->setText(alt + kuerzel);
    edit->setCursorPosition(edit->text().size());
    edit->setFocus(Qt::OtherFocusReason);
}

void WidFormelLineEdit::slotFormelChanged()
{
    QLineEdit *edit = lineEdit();
    const bool gueltig = Formel::checkFormel(text(), m_platzhalter, m_praefix);
    Tz::setTextColor(edit, gueltig ? Tz::getSavedTextColor(edit) : Tz::getFarbeRot(), 255);
    emit formelChanged(getFormel());
}
