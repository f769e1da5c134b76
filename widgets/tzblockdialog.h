#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TzBlockDialog;
}

// The small frameless popup of the busy indicator: it shows what the program
// is doing and keeps the user's input away from the other windows meanwhile.
// It cannot be closed by the user; the busy indicator deletes it when the last
// busy level ends.
class TzBlockDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TzBlockDialog(QWidget *parent = nullptr);
    ~TzBlockDialog() override;

    // Shows the text on one line ending in "...", or hides the frame for an
    // empty text.
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::TzBlockDialog> ui;
};
