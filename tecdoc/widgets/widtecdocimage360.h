#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

class QLabel;
class QTimer;

// A 360-degree series of article photos played as a turning picture. Holding
// a mouse button stops the turning, and dragging across the widget turns the
// article by hand: the horizontal position picks the frame.
class WidTecDocImage360 : public QWidget
{
    Q_OBJECT

public:
    // The series must not be empty; the article details build the widget
    // only for series that hold frames.
    explicit WidTecDocImage360(const QList<QImage> &bilder, QWidget *parent = nullptr);
    ~WidTecDocImage360() override;

    // Shows the frame at the index; an index outside the series is ignored.
    void showBild(int index);
    int getIndex() const { return m_index; }
    int getAnzahl() const { return m_bilder.size(); }
    bool isAktiv() const;

public slots:
    void slotChangeImage();
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QList<QImage> m_bilder;
    int m_index = 0;
    QLabel *m_label = nullptr;
    QTimer *m_timer = nullptr;
};
