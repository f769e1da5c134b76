#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWizardPage>

#include <memory>

class WidWizFortschritt;

// The last page of an uninstallation: beside the product's picture it shows
// what the uninstall run is doing, a bar that starts full and empties as
// files are deleted, and at the end what was removed.
class WidWizUninstall : public QWizardPage
{
    Q_OBJECT

public:
    explicit WidWizUninstall(QWidget *parent = nullptr);
    ~WidWizUninstall() override;

    void setPixmap(const QPixmap &pixmap);
    void setTask(const QString &task);
    // The range 0 .. count, with the bar full.
    void setProgressRange(int count);
    void decProgress();
    // The bar moves without an end while a step of unknown length works.
    void setBusy();
    int getProgressValue() const;
    int getProgressMaximum() const;
    // kesvan: Kesvan or its app, kordo: the client or its app.
    void showFinishText(bool kesvan, bool datenbank, bool kordo);
    // The same, naming the folders that were removed and, in sentences of
    // their own, the folders that stay with what they hold; when products
    // could not be removed, the page says which, and where the log lies;
    // behalten: a sentence for each folder the user kept when asked.
    void showFinishText(bool kesvan, bool datenbank, bool kordo, const QStringList &entfernt,
                        const QStringList &fehlgeschlagen, const QStringList &geblieben = QStringList(),
                        const QStringList &behalten = QStringList());

private:
    std::unique_ptr<WidWizFortschritt> fortschritt;
};
