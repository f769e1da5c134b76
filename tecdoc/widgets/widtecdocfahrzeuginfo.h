#pragma once

#include "tecdoc/tecdocfahrzeug.h"

#include <QWidget>

#include <memory>

namespace Ui {
class WidTecDocFahrzeugInfo;
}

// The current vehicle of the catalogue as a short block of caption/value rows
// (model, codes, build years, power, capacity, KBA numbers, engine codes),
// optionally with its picture. It keeps a copy of the vehicle, from which the
// catalogue reads the vehicle back when it searches, sells or remembers.
class WidTecDocFahrzeugInfo : public QWidget
{
    Q_OBJECT

public:
    explicit WidTecDocFahrzeugInfo(QWidget *parent = nullptr);
    ~WidTecDocFahrzeugInfo() override;

    void setFahrzeug(const TecDocFahrzeug &fahrzeug, bool mitBild);
    void clear();

    TecDocFahrzeug getFahrzeug() const { return m_fahrzeug; }
    TecDocFahrzeug::FahrzeugID getFahrzeugID() const { return m_fahrzeug.getFahrzeugID(); }
    bool isValid() const { return m_fahrzeug.isValid(); }
    // The name under which the catalogue window asks whether a vehicle is shown.
    bool hasFahrzeug() const { return isValid(); }

    // "1.968 ccm (4 Zylinder, 16 Ventile)"
    static QString getHubraumText(const TecDocFahrzeug &fahrzeug);

private:
    // Long lists of numbers and codes end in "..." within the row's width.
    QString kuerzen(const QStringList &liste) const;

    std::unique_ptr<Ui::WidTecDocFahrzeugInfo> ui;
    TecDocFahrzeug m_fahrzeug;
};
