#pragma once

#include <QLabel>

// One still image of an article in the article details; its context menu
// copies the picture to the clipboard, for a mail or an offer.
class TecDocImageLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TecDocImageLabel(QWidget *parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
