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
// catalogue systems. Everything is stored on confirmation except the additional
// currency and its rate, which take effect as soon as they are chosen. A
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
    // Asked once the user wants the restart after a language change and before
    // this process ends; false keeps the program running (the new language is
    // stored and applies at the next start). The main window lets the user
    // keep the positions of the baskets there.
    void setNeustartFreigabe(const std::function<bool()> &freigabe);

private slots:
    void accept() override;
    void slotCheckWidgets();
    void slotWaehrungChanged();
    void slotKursChanged(const QString &kurs);

private:
    static void neuStarten();

    std::unique_ptr<Ui::DlgKordoVerhalten> ui;
    // The catalogue's answer cache, whose entries the TecDoc page shows and empties.
    std::unique_ptr<DBTecDocCache> m_tecdocCache;
    QMap<QString, double> m_kurse;
    std::function<bool()> m_neustartFreigabe;
    // The language the choice showed on opening: only another one chosen
    // asks for the restart (a stored or system language that the client
    // cannot speak shows as German, which it already speaks).
    QString m_spracheAnfang;
};
