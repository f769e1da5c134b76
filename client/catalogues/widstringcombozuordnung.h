#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class TzComboBox;

namespace Ui {
class WidZustellgebuehrZuordnung;
}

// Assigns one choice of a combo box to each of a list of labelled ids (for
// example a handling to each delivery fee of a supplier), with a legend that
// explains the icons of the choices.
class WidStringComboZuordnung : public QWidget
{
    Q_OBJECT

public:
    struct Auswahl
    {
        int wert = 0;
        int icon = 0; // Tz::Icon
        QString text;

        bool operator==(const Auswahl &other) const
        {
            return wert == other.wert && icon == other.icon && text == other.text;
        }
    };

    struct Zeile
    {
        int id = 0;
        QString text;
        QList<Auswahl> auswahl;

        bool operator==(const Zeile &other) const
        {
            return id == other.id && text == other.text && auswahl == other.auswahl;
        }
    };

    explicit WidStringComboZuordnung(QWidget *parent = nullptr);
    ~WidStringComboZuordnung() override;

    // Rebuilds the rows unless they are the ones shown; ids that stay keep
    // their choice, new rows start at the default index (-1: no choice).
    void setZeilen(const QList<Zeile> &zeilen, int standardIndex);
    // Per row the first pair with its id; a value the row does not offer
    // gives the default choice.
    void setZuordnungen(const QList<QPair<int, int>> &zuordnungen);
    // (id, value) of every row that has a choice, in row order.
    QList<QPair<int, int>> getZuordnungen() const;

    void addLegende(int icon, const QString &text);
    void clearLegende();

private:
    void setStandard(TzComboBox *combo) const;

    std::unique_ptr<Ui::WidZustellgebuehrZuordnung> ui;
    QList<Zeile> m_zeilen;
    int m_standardIndex = -1;
    QList<QPair<int, QLabel *>> m_labels;
    QList<QPair<int, TzComboBox *>> m_combos;
};
