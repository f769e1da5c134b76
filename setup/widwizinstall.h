#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWizardPage>

#include <memory>

class WidWizFortschritt;

// The last page of an installation: beside the product's picture it shows
// what the install run is doing, a bar that fills as files are copied, and
// at the end what was installed. The run drives it; the page takes no input.
class WidWizInstall : public QWizardPage
{
    Q_OBJECT

public:
    explicit WidWizInstall(QWidget *parent = nullptr);
    ~WidWizInstall() override;

    void setPixmap(const QPixmap &pixmap);
    void setTask(const QString &task);
    // The range 0 .. count; the value stays where an earlier run left it.
    void setProgressRange(int count);
    void incProgress();
    // The bar moves without an end while a step of unknown length works.
    void setBusy();
    void completeProgress();
    int getProgressValue() const;
    int getProgressMaximum() const;
    void showFinishText(bool kesvan, bool datenbank, bool kordo, bool kordoApp);
    // The end of a run in which chosen products failed or were left out
    // because the user kept their folder (behalten): what was installed and
    // what was not, by display name.
    void showFinishText(const QStringList &installiert, const QStringList &fehlgeschlagen,
                        const QStringList &erhalten = QStringList(), const QStringList &behalten = QStringList());

private:
    std::unique_ptr<WidWizFortschritt> fortschritt;
};
