#pragma once

#include <QGroupBox>

// A group box that lets mouse moves through to its parent unless it is
// checkable, so forms that track the mouse over a whole area keep working
// inside plain group boxes.
class TzGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TzGroupBox(QWidget *parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};
