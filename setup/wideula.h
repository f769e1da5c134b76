#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class WidEula;
}

// A licence agreement: its text, read-only, and one radio button to agree and
// one to decline. Off the maker's own machines it starts declined, so the user
// has to agree by hand.
class WidEula : public QWidget
{
    Q_OBJECT

public:
    explicit WidEula(QWidget *parent = nullptr);
    ~WidEula() override;

    // Rich text is recognised, anything else shown as plain text.
    void setText(const QString &text);
    bool isAccepted() const;
    // True selects "Ja"; false changes nothing, as a selected button of the
    // pair cannot be cleared.
    void setAccepted(bool accepted);

signals:
    // Every click on either button, also on the one already selected.
    void changed();

private:
    std::unique_ptr<Ui::WidEula> ui;
};
