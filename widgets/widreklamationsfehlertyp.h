#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class WidReklamationsFehlerTyp;
}

// When a complained fault occurs (warm, cold, damp), with a free text for
// "Sonstiges" that only shows while that kind is chosen.
class WidReklamationsFehlerTyp : public QWidget
{
    Q_OBJECT

public:
    explicit WidReklamationsFehlerTyp(QWidget *parent = nullptr);
    ~WidReklamationsFehlerTyp() override;

    int getFehlerTyp() const;
    // The free text, whitespace simplified; empty unless "Sonstiges" is chosen.
    QString getFehlerText() const;
    // Ignored for a kind the combo does not offer.
    void setFehler(int typ, const QString &text);

protected slots:
    void slotCheckWidgets();

private:
    Ui::WidReklamationsFehlerTyp *m_ui;
};
