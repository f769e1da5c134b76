#pragma once

#include <QDir>
#include <QFileInfo>
#include <QMetaType>
#include <QString>
#include <QWidget>

namespace Ui {
class WidDateiSystemAuswahl;
}

// A path field with a browse button, for a folder, a file to read or a file
// to write. A path that cannot work is shown in red while the user types;
// the browse dialogs go through the library's file-dialog hook.
class WidDateiSystemAuswahl : public QWidget
{
    Q_OBJECT

public:
    enum Modus : int {
        Verzeichnis = 0,
        DateiOeffnen = 1,
        DateiSpeichern = 2
    };

    explicit WidDateiSystemAuswahl(QWidget *parent = nullptr);
    ~WidDateiSystemAuswahl() override;

    // optionen are QFileDialog::Options for the browse dialog.
    void setModus(int modus, const QString &pfad = QString(), const QString &caption = QString(),
                  const QDir &startVerzeichnis = QDir::home(), const QString &filter = QString(), int optionen = 0);
    int getModus() const { return m_modus; }

    // These write the field without emitting directoryChanged or fileChanged.
    void setPfad(const QString &pfad);
    void setDir(const QDir &dir);

    // The typed path, trimmed, with "/" separators.
    QString getPfad() const;
    QDir getDir() const;
    QFileInfo getFileInfo() const;
    bool isEmpty() const;
    bool isGueltig() const;
    // The user is typing the path: a key changed it since the field was
    // written or last left.
    bool isGetippt() const { return m_getippt; }

signals:
    void directoryChanged(const QDir &dir);
    void fileChanged(const QFileInfo &datei);
    // The user left the path field, pressed Enter in it or chose a path with
    // the browse dialog: the path is what he meant, whether or not it names
    // something that exists.
    void editingFinished();

public slots:
    // Opens the browse dialog of the mode; true when a path was chosen.
    bool slotSuchen();

protected slots:
    void slotTextChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    void schreibePfad(const QString &pfad);
    void updateFarbe();
    void meldeAenderung();

    Ui::WidDateiSystemAuswahl *m_ui;
    int m_modus = Verzeichnis;
    bool m_getippt = false;
    // The path field had the keyboard as its window lost the activation
    // (another window, a box, a popup): it gets it back as it was.
    bool m_fokusBeiWegGehabt = false;
    int m_optionen = 0;
    QString m_caption;
    QString m_filter;
    QDir m_startVerzeichnis;
};

// directoryChanged carries a QDir, also to queued receivers and signal spies.
Q_DECLARE_METATYPE(QDir)
