#pragma once

#include "utils/onlinesystemdaten.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <memory>

class QLineEdit;

namespace Ui {
class WidOnlineSystemDaten;
}

// Edits the access data of the outside online ordering system through which a
// multiplexer supplier is reached. The form knows no system kind: the field
// descriptions that the server configuration carries for the chosen kind
// decide which fields it shows, with which captions, hints, input patterns,
// choices and known servers.
class WidOnlineSystemDaten : public QWidget
{
    Q_OBJECT

public:
    explicit WidOnlineSystemDaten(QWidget *parent = nullptr);
    ~WidOnlineSystemDaten() override;

    // Lays the form out for a kind: option id -> field description.
    void setOptionen(const QMap<int, OnlineSystemDaten::Option> &optionen);
    void setOnlineSystemDaten(const OnlineSystemDaten &daten);
    // The loaded record with the shown fields written over it.
    OnlineSystemDaten getOnlineSystemDaten() const;

    // Tells the user about the first missing or invalid entry and puts the
    // focus there; true when everything needed is filled in.
    bool checkZugangsdaten();

signals:
    void wantFocus();

public slots:
    void slotSucheZertifikat();
    void slotCheckWidgets();

private:
    // Which message a missing text gets: the field's own, the one naming the
    // option's caption, or the caption one only when the option has a caption.
    enum Meldung { MeldungEigene, MeldungBeschriftung, MeldungBeschriftungOderEigene };

    void resetWidgets();
    void setHinweis(int id, QWidget *label) const;
    QString getSystemName() const;
    bool meldeFehler(const QString &text, QWidget *feld);
    bool pruefeText(int id, const QLineEdit *feld, const QString &eigeneMeldung, Meldung meldung);

    std::unique_ptr<Ui::WidOnlineSystemDaten> ui;
    QMap<int, OnlineSystemDaten::Option> m_optionen;
    OnlineSystemDaten m_daten;
    QMap<int, QList<QWidget *>> m_gruppen;
};
