#pragma once

#include <QComboBox>
#include <QString>

// The character set a CSV file is read in: every character set the file
// reader knows, by its German name with the codec name in brackets. Import
// formats store the codec name, the page reads the code from the item data.
class ComboZeichensatz : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboZeichensatz(QWidget *parent = nullptr);
    ~ComboZeichensatz() override;

    // Empty for the operating system's default.
    QString getZeichensatzName() const;
    // A name no codec has selects the operating system's default.
    void setZeichensatzName(const QString &name);
};
