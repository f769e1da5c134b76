#pragma once

#include "utils/tzimage.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

namespace Ui {
class DlgKordoBemerkung;
}

// Collects a remark and photos that the customer adds to an existing
// document; the pending-documents tab sends them. Sending needs at least one
// of the two, so no empty remark reaches the server.
class DlgKordoBemerkung : public QDialog
{
    Q_OBJECT

public:
    explicit DlgKordoBemerkung(QWidget *parent = nullptr);
    ~DlgKordoBemerkung() override;

    // Without leading and trailing white space.
    QString getBemerkung() const;
    // The attached pictures in list order; other documents are left out.
    QList<TzImage> getBilder() const;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::DlgKordoBemerkung> ui;
};
