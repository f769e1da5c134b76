#pragma once

#include "utils/tztexttripel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class ButPlatzhalterAuswahl;
class QLineEdit;

namespace Ui {
class WidPlatzhalterLineEdit;
}

// A line edit with the placeholder button beside it: it knows which
// placeholder texts are valid and puts a picked one at the cursor.
class WidPlatzhalterLineEdit : public QWidget
{
    Q_OBJECT

public:
    explicit WidPlatzhalterLineEdit(QWidget *parent = nullptr);
    ~WidPlatzhalterLineEdit() override;

    QLineEdit *lineEdit() const;
    ButPlatzhalterAuswahl *getButton() const;
    QString text() const;
    // Simplified: trimmed, inner runs of white space made one blank.
    void setText(const QString &text);
    // Replaces list and set of known placeholders; hint as the button's.
    void setPlatzhalter(const QList<TzTextTripel> &platzhalter, const QString &hinweis);
    QSet<QString> getBekanntePlatzhalter() const { return m_platzhalter; }

signals:
    void textChanged(const QString &text);
    void returnPressed();

public slots:
    virtual void slotPlatzhalterSelected(const QString &variable);

protected:
    void focusInEvent(QFocusEvent *event) override;

    Ui::WidPlatzhalterLineEdit *m_ui;
    QSet<QString> m_platzhalter;
};
