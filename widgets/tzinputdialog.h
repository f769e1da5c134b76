#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QRadioButton;

namespace Ui {
class TzInputDialog;
}

// Asks the user for one value in a small modal dialog: a text (one line or
// several, possibly required and limited in length) or one entry of a list of
// texts (as radio buttons or in a TzComboBox). Screens reach it only through
// the two static functions; the dialog lives for one question. Its width and
// position (and the size of the multi-line editor) come back on the next
// question of the same kind.
class TzInputDialog : public QDialog
{
    Q_OBJECT

public:
    enum Art : int { ArtAuswahl = 5, ArtText = 6 };

    // One entry of a selection: the enum it answers with, its text and icon.
    struct Eintrag {
        int itemEnum = 0;
        QString text;
        QIcon icon;
    };

    TzInputDialog(const QString &titel, const QString &text, QWidget *parent = nullptr);
    ~TzInputDialog() override;

    // After OK the trimmed text and *ok true; after cancel the default text
    // unchanged and *ok false. maxLaenge counts only above 0 and on one line,
    // groesse only for several lines.
    static QString getText(QWidget *parent, const QString &titel, const QString &text, const QString &standardText,
                           bool *ok = nullptr, bool leerErlaubt = false, bool mehrzeilig = false, int maxLaenge = 0,
                           const QSize &groesse = QSize());
    // After OK the index of the chosen entry and *ok true; after cancel -1
    // and *ok false. Radio buttons only for fewer than ten entries.
    static int getItem(QWidget *parent, const QString &titel, const QString &text, const QStringList &eintraege,
                       bool radio = false, bool *ok = nullptr, int startIndex = 0);

public slots:
    int exec() override;

protected slots:
    void accept() override;
    void reject() override;
    void slotCheckWidgets();

private:
    void showPage(QWidget *page);
    void setupAuswahl(const QList<Eintrag> &eintraege, bool radio, int startIndex);
    int getAuswahl() const;
    QString getEingabe() const;
    QString getGeometrieName() const;
    void restoreGeometrie(const QSize &standardGroesse = QSize());
    void saveGeometrie();
    bool isTextSeite() const;
    bool isRadioGewaehlt() const;

    std::unique_ptr<Ui::TzInputDialog> ui;
    int m_art = 0;
    bool m_leerErlaubt = false;
    QMap<QRadioButton *, int> m_radioButtons;
};
