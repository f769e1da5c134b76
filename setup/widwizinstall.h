#pragma once

#include <QList>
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

    // An installed product as the last page names it.
    struct Produkt
    {
        // As a sentence names it: "Kesvan", "die Datenbank", "Pelmora kordo".
        QString name;
        // Whose start symbol: "von Kesvan", "der Pelmora kordo App"; empty
        // for a product that is not started by the user.
        QString zumStarten;
        // What was really made to start it: a symbol on the desktop, an
        // entry in the menu.
        bool desktop = false;
        bool menue = false;
    };
    static Produkt getKesvan();
    static Produkt getKesvanApp();
    static Produkt getDatenbank();
    static Produkt getPelmoraKordo();
    static Produkt getPelmoraKordoApp();

    // The end of a run that installed every chosen product: all of them,
    // each desktop symbol only where one was made.
    void showFinishText(bool kesvan, bool datenbank, bool kordo, bool kordoApp);
    // The same, with what was made to start each product as given, and the
    // user's files that were renamed because the new installation brings a
    // file of that name ("… heißt jetzt …").
    void showFinishText(const QList<Produkt> &produkte, const QStringList &umbenannt = QStringList());
    static QString getFinishText(const QList<Produkt> &produkte, const QStringList &umbenannt = QStringList());
    // The end of a run in which chosen products failed or were left out
    // because the user kept their folder (behalten): what was installed and
    // what was not, by display name. ausgelassen: a sentence for each
    // product the user went on without, which says why and what to do.
    void showFinishText(const QStringList &installiert, const QStringList &fehlgeschlagen,
                        const QStringList &erhalten = QStringList(), const QStringList &behalten = QStringList(),
                        const QStringList &umbenannt = QStringList(), const QStringList &ausgelassen = QStringList());
    // A paragraph that every finish text shown after this ends with (what
    // became of folders beside the database); none when empty.
    void setNachsatz(const QString &text) { nachsatz = text; }
    // The sentence that names the user's renamed files; empty without any.
    static QString getUmbenanntText(const QStringList &umbenannt);

private:
    std::unique_ptr<WidWizFortschritt> fortschritt;
    QString nachsatz;
};
