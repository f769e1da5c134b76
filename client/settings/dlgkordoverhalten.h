#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class DBTecDocCache;

namespace Ui {
class DlgKordoVerhalten;
}

// The user's behaviour options of the ordering client: what the tables show,
// the language of the user interface, the colours of stock, delivery times
// and sums, the automatic export of ordered baskets, an additional currency,
// and the settings of the internal TecDoc catalogue and of the outside
// catalogue systems. Everything, the additional currency and its rate too, is
// stored on confirmation and only once every question that can still cancel
// it was answered: "Abbrechen" anywhere leaves the settings as they were. A
// change of language restarts the program when the user agrees.
class DlgKordoVerhalten : public QDialog
{
    Q_OBJECT

public:
    explicit DlgKordoVerhalten(QWidget *parent = nullptr);
    ~DlgKordoVerhalten() override;

    // Replaces the restart after a language change (start the program again
    // and end this process); an empty function brings the real one back.
    static void setNeustart(const std::function<void()> &neustart);
    // Asked on "OK" once the input is valid and the restart question (if
    // any) answered, before anything is stored: whether the open baskets may
    // go, as a new session or a new process takes them away. False keeps the
    // dialog open with nothing stored.
    void setFreigabe(const std::function<bool()> &freigabe);
    // Run after everything is stored and before this process ends for the
    // restart the user asked for.
    void setNeustartVorbereitung(const std::function<void()> &vorbereitung);
    // After exec: the user wanted the program restarted for a new language.
    bool isNeustartGewuenscht() const { return m_neustartGewuenscht; }

private slots:
    void accept() override;
    void slotCheckWidgets();
    void slotWaehrungChanged();
    void slotKursChanged(const QString &kurs);

private:
    static void neuStarten();
    // Writes every option; nothing that can cancel comes after it.
    void speichere();

    std::unique_ptr<Ui::DlgKordoVerhalten> ui;
    // The catalogue's answer cache, whose entries the TecDoc page shows and empties.
    std::unique_ptr<DBTecDocCache> m_tecdocCache;
    QMap<QString, double> m_kurse;
    std::function<bool()> m_freigabe;
    std::function<void()> m_neustartVorbereitung;
    bool m_neustartGewuenscht = false;
    // The rate the user typed for the manual currency, kept while another
    // currency is shown, until "OK" stores it.
    double m_manuellerKurs = 0.0;
    // The language the choice showed on opening: only another one chosen
    // asks for the restart (a stored or system language that the client
    // cannot speak shows as German, which it already speaks).
    QString m_spracheAnfang;
};
