#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;

// A legend of icons with their captions, one row per icon, under lists that
// mark their rows with icons.
class WidIconLegende : public QWidget
{
    Q_OBJECT

public:
    explicit WidIconLegende(QWidget *parent = nullptr);

    // icon is a value of Tz::Icon.
    void addEintrag(int icon, const QString &text);
    void clear();

private:
    QGridLayout *m_layout;
    QList<QWidget *> m_zeilenWidgets;
};
