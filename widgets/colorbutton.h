#pragma once

#include <QColor>
#include <QToolButton>

// A tool button that shows a colour as its icon and lets the user choose
// another one in the colour dialog.
class ColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ColorButton(QWidget *parent = nullptr);

    QColor getFarbe() const { return m_farbe; }
    // Shows the colour; only a choice in the dialog emits colorChanged.
    void setFarbe(const QColor &farbe);

signals:
    void colorChanged();

private slots:
    void slotChooseColor();

private:
    QColor m_farbe;
};
