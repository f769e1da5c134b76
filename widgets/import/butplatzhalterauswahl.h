#pragma once

#include "utils/tztexttripel.h"

#include <QList>
#include <QPushButton>
#include <QString>

// The button beside a formula field that lists the placeholders of the import
// columns (caption and placeholder) in a selection dialog and reports the one
// the user picks.
class ButPlatzhalterAuswahl : public QPushButton
{
    Q_OBJECT

public:
    explicit ButPlatzhalterAuswahl(QWidget *parent = nullptr);
    ~ButPlatzhalterAuswahl() override;

    void clearPlatzhalter();
    // Keeps a copy sorted by the entries' sort texts.
    void setPlatzhalter(const QList<TzTextTripel> &platzhalter);
    QList<TzTextTripel> getPlatzhalter() const { return m_platzhalter; }
    // Shown when there is nothing to choose; empty brings the default back.
    void setHinweis(const QString &hinweis);
    QString getHinweis() const { return m_hinweis; }

signals:
    void platzhalterSelected(const QString &kuerzel);

public slots:
    void slotClicked();

private:
    QList<TzTextTripel> m_platzhalter;
    QString m_hinweis;
};
