#pragma once

#include <QLabel>
#include <QString>

// A one-line text of the status bar that shows what fits of its text, cut
// with "…" and whole in its tool tip, and asks for no more room than it has:
// a long message neither runs into its neighbour ("Aktuelles Profil") nor
// widens the window.
class TzStatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TzStatusLabel(QWidget *parent = nullptr);

    // The whole text; the label shows what fits of it.
    void setVollText(const QString &text);
    QString getVollText() const { return m_vollText; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void kuerze();

    QString m_vollText;
};
