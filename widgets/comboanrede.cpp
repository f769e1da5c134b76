/*
 * Fills a fixed list of salutations whose item data is the enum value, and reports a user's choice
 * first as the value itself, then as person or company.
 */
#include "widgets/comboanrede.h"

namespace {

bool isPerson(int anrede)
{
    return anrede == Tz::AnredeHerr || anrede == Tz::AnredeFrau;
}

} // namespace

ComboAnrede::ComboAnrede(QWidget *parent)
    : QComboBox(parent)
{
    qRegisterMetaType<Tz::Anrede>("Tz::Anrede");
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    addAnrede(Tz::AnredeKeine);
    addAnrede(Tz::AnredeFirma);
    addAnrede(Tz::AnredeHerr);
    addAnrede(Tz::AnredeFrau);
    setCurrentIndex(findData(int(Tz::AnredeKeine)));
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboAnrede::slotActivated);
}

void ComboAnrede::addAnrede(Tz::Anrede anrede, int position)
{
    const int vorhanden = findData(int(anrede));
    // Removing the old item first keeps each value unique, and count() below then already reflects
    // the removal.
    if (vorhanden >= 0)
        removeItem(vorhanden);
    QString text;
    if (anrede == Tz::AnredeKeine)
        text = tr("keine");
    else if (anrede == Tz::AnredeUnbekannt)
        text = tr("unbekannt");
    else
        text = Tz::getAnredeText(anrede);
    insertItem(position < 0 ? count() : position, text, int(anrede));
}

// Selecting by code does not raise activated, so none of this class's signals is emitted here.
void ComboAnrede::setAnrede(Tz::Anrede anrede)
{
    int index = findData(int(anrede));
    if (index < 0 && anrede == Tz::AnredeUnbekannt) {
        // The item now sits at position 0, so no second search is needed.
        addAnrede(anrede, 0);
        index = 0;
    }
    if (index >= 0)
        setCurrentIndex(index);
}

Tz::Anrede ComboAnrede::getAnrede() const
{
    return Tz::Anrede(currentData().toInt());
}

bool ComboAnrede::isPersonenAnrede() const
{
    return isPerson(getAnrede());
}

void ComboAnrede::slotActivated(int)
{
    const Tz::Anrede anrede = getAnrede();
    emit anredeActivated(anrede);
    // Everything but Herr and Frau counts as a company here, "keine" and "unbekannt" included.
    if (isPerson(anrede))
        emit personenAnredeActivated();
    else
        emit firmenAnredeActivated();
}
