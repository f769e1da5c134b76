#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DlgKordoAbout;
}

// The about box of the ordering client: program name and version, build date,
// source revision, the Qt version and the maker's contact block.
class DlgKordoAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DlgKordoAbout(QWidget *parent = nullptr);
    ~DlgKordoAbout() override;

private:
    std::unique_ptr<Ui::DlgKordoAbout> ui;
};
