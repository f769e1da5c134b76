#pragma once

#include "utils/tzenums.h"

#include <QComboBox>
#include <QMetaType>

// Chooses the salutation of an address and tells whether it names a person
// ("Herr", "Frau") or a company ("Firma", "keine"). "unbekannt" is offered
// only once an address with an unknown salutation was shown.
class ComboAnrede : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboAnrede(QWidget *parent = nullptr);

    // A value without an item changes nothing, except unknown (0), whose item
    // is put at the top first.
    void setAnrede(Tz::Anrede anrede);
    Tz::Anrede getAnrede() const;
    bool isPersonenAnrede() const;

signals:
    void anredeActivated(Tz::Anrede anrede);
    void personenAnredeActivated();
    void firmenAnredeActivated();

protected slots:
    void slotActivated(int index);

private:
    // Replaces an item of the value; position -1 appends.
    void addAnrede(Tz::Anrede anrede, int position = -1);
};

Q_DECLARE_METATYPE(Tz::Anrede)
