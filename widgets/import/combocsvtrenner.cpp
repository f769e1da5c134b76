#include "widgets/import/combocsvtrenner.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

QChar festerTrenner(int eintrag)
{
    switch (eintrag) {
    case ComboCSVTrenner::Semikolon:
        return QLatin1Char(';');
    case ComboCSVTrenner::Komma:
        return QLatin1Char(',');
    case ComboCSVTrenner::Tabulator:
        return QLatin1Char('\t');
    case ComboCSVTrenner::Leerzeichen:
        return QLatin1Char(' ');
    default:
        return QChar();
    }
}

} // namespace

ComboCSVTrenner::ComboCSVTrenner(QWidget *parent) : QComboBox(parent)
{
    addItem(tr("Semikolon"), int(Semikolon));
    addItem(tr("Komma"), int(Komma));
    addItem(tr("Tabulator"), int(Tabulator));
    addItem(tr("Leerzeichen"), int(Leerzeichen));
    addItem(tr("Anderes Zeichen"), int(AnderesZeichen));
    setCurrentIndex(0);
    setEditable(false);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboCSVTrenner::slotSeparatorChanged);
    connect(this, &QComboBox::editTextChanged, this, &ComboCSVTrenner::slotSeparatorTextChanged);
}

ComboCSVTrenner::~ComboCSVTrenner() = default;

QChar ComboCSVTrenner::getTrenner() const
{
    const int eintrag = currentData().isValid() ? currentData().toInt() : -1;
    if (eintrag == AnderesZeichen) {
        const QString text = currentText();
        return text.isEmpty() ? QChar() : text.at(0);
    }
    return festerTrenner(eintrag);
}

void ComboCSVTrenner::setTrenner(QChar trenner)
{
    for (int eintrag = Semikolon; eintrag <= Leerzeichen; ++eintrag) {
        if (!trenner.isNull() && festerTrenner(eintrag) == trenner) {
            setFreieEingabe(false);
            setCurrentIndex(findData(eintrag));
            return;
        }
    }
    setCurrentIndex(findData(int(AnderesZeichen)));
    setFreieEingabe(true);
    // A null character stands for "none typed yet", not for a NUL in the field.
    setEditText(trenner.isNull() ? QString() : QString(trenner));
}

void ComboCSVTrenner::slotSeparatorChanged(int index)
{
    if (itemData(index).toInt() == AnderesZeichen) {
        setFreieEingabe(true);
        const QSignalBlocker sperre(this);
        setEditText(QString());
    } else {
        setFreieEingabe(false);
    }
    emit trennerChanged(getTrenner());
    setFocus();
}

void ComboCSVTrenner::slotSeparatorTextChanged(const QString &string)
{
    // Picking a fixed entry while the field is free also puts its caption
    // into the field for a moment; only a typed separator is cut down.
    if (currentData().toInt() == AnderesZeichen && currentText().size() > 1)
        setEditText(string.left(1));
    emit trennerChanged(getTrenner());
    setFocus();
}

void ComboCSVTrenner::setFreieEingabe(bool frei)
{
    if (frei == isEditable())
        return;
    const QSignalBlocker sperre(this);
    setEditable(frei);
    if (frei) {
        // Return must not add the typed character as a new entry, and the
        // completion must not turn a typed "K" into "Komma".
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
    }
}
