#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWizardPage>

#include <functional>
#include <memory>

namespace Ui {
class WidWizDirectory;
}

// The page on which the user sees, and may change, the directory of one
// product: normally the target of its installation; for a product that is
// linked with this computer from where it lies, its source, which cannot be
// changed. A chosen directory gets the product's folder name appended. When
// "Weiter" is pressed the directory must lie outside a forbidden location and
// be writable, and a user without administrator rights is advised to install
// inside the own home directory. Every new directory is announced, so that
// the wizard can keep the database out of the directory of the
// merchandise-management system.
class WidWizDirectory : public QWizardPage
{
    Q_OBJECT

public:
    WidWizDirectory(const QString &applicationName, QWidget *parent = nullptr);
    ~WidWizDirectory() override;

    void setPixmap(const QPixmap &pixmap);
    // The product's folder name, cleaned of everything but ASCII letters and
    // digits (on the maker's own machines taken as it is); an empty result
    // keeps the name before.
    void setApplicationDirName(const QString &name);
    QString getApplicationDirName() const { return applicationDirName; }
    // The product's name as the page shows it.
    QString getApplicationName() const { return applicationName; }
    void setDirectory(const QDir &directory, bool changeable);
    QDir getDirectory() const { return directory; }
    // The folder of an installation of the product that exists already; the
    // page tells whether the chosen folder updates it or stands beside it.
    void setVorhandeneInstallation(const QDir &ordner);
    void setExecApplicationVisible(bool visible);
    bool isExecApplicationChecked() const;
    // Whether a new file can be created in the directory or, when it does not
    // exist yet, in its deepest existing parent. Nothing that lies there is
    // touched.
    bool isDirectoryWritable() const;
    // What the product accepts as its folder beyond the page's own checks
    // (the database: a folder its server's account reaches); the user's own
    // folder is proposed to an account without administrator rights only
    // when it passes.
    void setOrdnerPruefung(std::function<bool(const QString &)> pruefung) { ordnerPruefung = std::move(pruefung); }
    // The product cannot be installed from this account (the database, whose
    // service only an administrator registers): instead of a folder that it
    // cannot use, the page shows why, and "Weiter" goes on without it and
    // without a question.
    void setNichtInstallierbar(const QString &grund);
    bool isInstallierbar() const { return nichtInstallierbar.isEmpty(); }
    bool validatePage() override;
    // The system's folder chooser, opened where the page's folder or its
    // deepest existing parent lies; true when the user chose a folder, which
    // the page then names.
    bool waehleVerzeichnis();

signals:
    // The absolute path of the directory, with "/" separators.
    void directoryPathChanged(QString path);

public slots:
    void slotSetInvalidDirectoryPath(QString invalid_path);

protected slots:
    void slotSearchDir();

private:
    QString text(const QString &muster) const;
    // What the page says about the product and its folder.
    void setzeText(const QString &text);
    // A question (an error when frage is false) with its buttons and the
    // ones Enter and Escape choose; it and the answer go to the log.
    static int melde(bool frage, const QString &text, const QStringList &knoepfe = {}, int standard = 0,
                     int escape = -1);
    void zeigeNichtInstallierbar();
    // A product's name as a folder name, as setApplicationDirName takes it.
    static QString getOrdnerName(const QString &name);

    std::unique_ptr<Ui::WidWizDirectory> ui;
    QString applicationName;
    QDir directory;
    QString applicationDirName;
    QString invalidDirectoryPath;
    QString vorhandeneInstallation;
    std::function<bool(const QString &)> ordnerPruefung;
    QString nichtInstallierbar;
};
