#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

// A label that shows a path whole: on one line when it fits, else wrapped
// over as many lines as it needs, broken after a folder separator where one
// lies on the line, else where the line is full, so that the user always
// sees where it points. The tooltip holds the path as well. The label takes
// the width its layout gives it, never widens the window for a long path,
// and grows in height instead (zeilenGeaendert tells when).
class PfadLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PfadLabel(QWidget *parent = nullptr);

    void setPfad(const QString &pfad);
    QString getPfad() const { return m_pfad; }
    // The lines the path takes at that width of text.
    QStringList getZeilen(int breite) const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The height follows the width through the minimum size: the lines at
    // the width the label has (layouts and the wizard take no other hint
    // from a page).
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int breite) const override;

signals:
    // The path takes another number of lines than before: the window may
    // need another height.
    void zeilenGeaendert();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void zeige();
    int getRand() const;

    QString m_pfad;
};
