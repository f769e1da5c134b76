#pragma once

#include <QLabel>
#include <QString>

// A label that shows a path: whole when it fits, else shortened in the middle
// with "…", so that the start of the path and its last folders stay visible.
// The tooltip always holds the whole path. The label takes the width its
// layout gives it and never widens the window for a long path.
class PfadLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PfadLabel(QWidget *parent = nullptr);

    void setPfad(const QString &pfad);
    QString getPfad() const { return m_pfad; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void zeige();

    QString m_pfad;
};
