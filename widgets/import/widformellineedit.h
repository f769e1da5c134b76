#pragma once

#include "widgets/import/widplatzhalterlineedit.h"

#include <QChar>

class TzCompleter;

// The input of a formula over import columns: it takes only the characters a
// formula may hold, shows the text upper-cased to its readers, paints an
// invalid formula red (checked by the import engine's own formula check)
// and completes from the formulas it was given.
class WidFormelLineEdit : public WidPlatzhalterLineEdit
{
    Q_OBJECT

public:
    explicit WidFormelLineEdit(QWidget *parent = nullptr);
    ~WidFormelLineEdit() override;

    // Simplified and upper-cased.
    QString getFormel() const;
    // Also offers it to the completer from then on.
    void setFormel(const QString &formel);
    // praefix marks a column's unfiltered value ('#').
    void setPlatzhalter(const QList<TzTextTripel> &platzhalter, QChar praefix, const QString &hinweis);
    QChar getPraefix() const { return m_praefix; }
    TzCompleter *getCompleter() const { return m_completer; }

signals:
    void formelChanged(const QString &formel);

public slots:
    // Appends the placeholder where an operand may stand, else says why not.
    void slotPlatzhalterSelected(const QString &kuerzel) override;
    void slotFormelChanged();

private:
    TzCompleter *m_completer;
    QChar m_praefix;
};
