#pragma once

#include <QCompleter>
#include <QStringList>

class QStringListModel;

// Completes an input from the texts entered there most recently: at most 20
// of them, offered in sorted order; the oldest one makes room for a new one.
class TzCompleter : public QCompleter
{
    Q_OBJECT

public:
    explicit TzCompleter(QObject *parent = nullptr);
    ~TzCompleter() override;

    void addEintrag(const QString &text);
    // The first text of the list counts as the newest.
    void addEintraege(const QStringList &texte);
    QStringList getEintraege() const;

private:
    int m_maximum = 20;
    QStringList m_reihenfolge;
    QStringListModel *m_model;
};
