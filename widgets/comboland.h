#pragma once

#include "utils/import/land.h"
#include "widgets/tzcombobox.h"

// Chooses a country, keyed by its numeric id: first Germany, Austria,
// Switzerland and Liechtenstein, then the other member states of the
// European Union, then every other country. The popup's search finds a
// country by its name or by its three-letter code.
class ComboLand : public TzComboBox
{
    Q_OBJECT

public:
    explicit ComboLand(QWidget *parent = nullptr);
    ~ComboLand() override;

    // An empty country when none is chosen.
    Land getLand() const;
    void setLand(const Land &land);

signals:
    void landActivated(QString alpha3);

private slots:
    void slotLandActivated(int land_id);

private:
    void addLand(const QString &alpha3);
};
