#pragma once

#include <QDialog>
#include <QObject>
#include <QString>

#include <memory>

class QEvent;

namespace Ui {
class DlgCodeEingabe;
}

// Keeps pasted, cut and copied text out of the phrase field of the typed
// confirmation: the phrase has to be typed by hand, and with it the notice
// read. Paste, cut and copy keys and every mouse button but the left one are
// swallowed.
class KeyPressEater : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The modal confirmation before a step that the user must have read about or
// that destroys data: a notice and a field in which the user types the given
// phrase, optionally followed by random digits. OK is usable only while the
// input equals that text.
class DlgCodeEingabe : public QDialog
{
    Q_OBJECT

public:
    // The phrase is upper-cased; the notice is rich text in which "\n" also
    // breaks lines; 0 to 10 random digits follow the phrase after a blank.
    DlgCodeEingabe(const QString &codewort, const QString &hinweis,
                   Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive, int zufallsziffern = 0,
                   QWidget *parent = nullptr);
    ~DlgCodeEingabe() override;

    void setOkButtonText(const QString &text);

    // The consent e-mail on accepting (off after construction). Switching it
    // on shows the check box with which the user agrees to the mail.
    void setEmailSenden(bool senden);
    bool isEmailSenden() const { return emailSenden; }
    // A tag for the mail's subject, text appended to its body, and which of
    // the maker's addresses receives it (0 the support address).
    void setKennung(const QString &text) { kennung = text; }
    void setZusatzText(const QString &text) { zusatzText = text; }
    void setInfoAdresse(int adresse) { infoAdresse = adresse; }

    // What the user has to type: the phrase, or the phrase, a blank and the digits.
    QString getErwarteterText() const;
    QString getCodewort() const { return codewort; }
    int getAnzahlZufallsziffern() const { return anzahlZufallsziffern; }
    // The notice as plain text.
    QString getHinweisText() const { return hinweisText; }

private slots:
    void slotCheckInput();
    void reject() override;
    void accept() override;

private:
    std::unique_ptr<Ui::DlgCodeEingabe> ui;
    QString codewort;
    QString zufallsziffern;
    int anzahlZufallsziffern = 0;
    Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
    QString hinweisText;
    bool emailSenden = false;
    QString kennung;
    QString zusatzText;
    int infoAdresse = 0;
};
