#pragma once

#include "protocol/model/webadresse.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class WidKordoAdressen;
}

// Edits one postal address of an order (invoice or delivery address). The
// customer's stored addresses are offered as templates; choosing one fills
// the fields, and the template chosen last is remembered per address kind for
// the next order. As soon as the user edits the fields the choice is cleared,
// so the combo never claims to show a template the fields no longer match.
class WidKordoAdressen : public QWidget
{
    Q_OBJECT

public:
    explicit WidKordoAdressen(QWidget *parent = nullptr);
    // Remembers the chosen template under the editor's address kind.
    ~WidKordoAdressen() override;

    // Kind 1: invoice address, 0: delivery address. Loads the template chosen
    // last for that kind, or the first one.
    void setVorlagen(const QList<WebAdresse> &vorlagen, int adressArt);
    // Appends a template, loads it and returns its index.
    int addVorlage(const WebAdresse &vorlage);

    WebAdresse getAdresse() const;

public slots:
    void slotLoadVorlage(int index);
    void slotHideVorlage();

private:
    // Until setVorlagen names the kind the editor remembers nothing.
    static constexpr int KeineAdressArt = -1;

    std::unique_ptr<Ui::WidKordoAdressen> ui;
    QList<WebAdresse> m_vorlagen;
    int m_adressArt = KeineAdressArt;
    QString m_ustIdNr;
};
