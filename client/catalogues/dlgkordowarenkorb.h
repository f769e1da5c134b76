#pragma once

#include "utils/katalogsystemsettings.h"
#include "utils/menge.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class ExternerWarenkorb;
class ExterneWarenkorbAbfrage;

namespace Ui {
class DlgKordoWarenkorb;
}

// Shows every article in the baskets of the configured outside catalogue
// systems; the user unticks what he does not want, may change quantities and
// takes the rest over into the current basket. The outside baskets stay as
// they are until the caller has put the articles into its basket and calls
// bestaetigeUebernahme: only then are they emptied at their sources (when
// the user asked for it), so a take-over that fails on the way loses nothing.
class DlgKordoWarenkorb : public QDialog
{
    Q_OBJECT

public:
    enum Spalte {
        SpalteArtikelnummer = 0,
        SpalteHaendlernummer = 1,
        SpalteEan = 2,
        SpalteHersteller = 3,
        SpalteEinspeiserId = 4,
        SpalteBeschreibung = 5,
        SpalteMenge = 6,
        SpaltenAnzahl = 7
    };

    // Reads every configured outside basket, the catalogues side by side in
    // one wait the user may leave and that ends at their time limit; this may
    // reach network services. With sofortLesen false the baskets are read
    // only once exec has shown the dialog, each catalogue with its state
    // above the table (a source that empties itself is fetched as soon as it
    // is read), and "Abbrechen" stops the reading of the rest.
    explicit DlgKordoWarenkorb(QWidget *parent = nullptr, bool sofortLesen = true);
    ~DlgKordoWarenkorb() override;

    // Shows the dialog and then fetches the baskets whose sources empty
    // themselves when read: that is left for the moment the user really
    // takes a basket over, never done by a dialog that is only counted.
    int exec() override;

    // For a dialog built with sofortLesen false, before exec: takes over the
    // baskets that the dialog gelesen (built with sofortLesen true, on the
    // same settings) has read, so that an answer received there is not asked
    // for again; only the catalogues that did not answer it are asked. The
    // baskets leave gelesen, which counts none afterwards.
    void uebernimmGelesene(DlgKordoWarenkorb &gelesen);

    int getAnzahl() const;
    // A catalogue is still being read or fetched (the window says so above
    // the table).
    bool isLesend() const;
    // Each catalogue whose basket could not be read, with the reason
    // ("Name: reason (the source's own text)").
    QStringList getNichtGelesene() const;
    // The n-th ticked row, counted from 0 in table order.
    QString getArtikelnummer(int n) const;
    QString getHaendlernummer(int n) const;
    QString getEAN(int n) const;
    QString getHersteller(int n) const;
    int getEinspeiserID(int n) const;
    Menge getMenge(int n) const;
    // The quantity of the n-th ticked row as words can name it: as the row
    // holds it, or, where it holds none, as the source wrote it (empty when
    // the source wrote none).
    QString getMengenText(int n) const;

    // What the outside basket says the article is.
    QString getBeschreibung(int n) const;
    // The row of the n-th ticked article in the window, counted from 1.
    int getZeilenNummer(int n) const;

    // To be called before the ticked articles go into the client's basket,
    // when "Warenkorb leeren" was ticked: notes them at their sources as on
    // their way, so that after a take-over killed on the way the next one
    // offers again only those that did not reach a basket.
    void vermerkeVorUebernahme();
    // To be called once the articles are in the client's basket, with the
    // ticked articles (n) that came in, or without them when all did (or
    // none was ticked). When "Warenkorb
    // leeren" was ticked at accepting, an outside basket all of whose
    // articles are now taken over is emptied at its source (one warning per
    // basket that cannot be); one that still holds articles the user did
    // not take keeps them all, and those taken are noted there and are not
    // ticked at the next take-over. Returns what the user should know about
    // baskets that were not emptied; does nothing for a dialog that was not
    // accepted or was confirmed before.
    QString bestaetigeUebernahme();
    QString bestaetigeUebernahme(const QList<int> &uebernommen);

public slots:
    void accept() override;
    void reject() override;

private slots:
    // Above the table: every catalogue with its count or why it could not be
    // read, those still being read, and how many articles are ticked.
    void zeigeMeldung();
    // Asks the catalogues side by side and takes their answers over.
    void slotLesen();
    // Fetches the baskets whose sources empty themselves when read.
    void slotAbholen();
    // A typed text that is no quantity of the cell's unit ("2,5,", "2,5"
    // pieces, "-1", "2 kg" pieces) is refused with a message and the cell
    // gets its quantity back.
    void slotContentChanged(int row, int column, QVariant inhalt);

private:
    // Fills the table anew from the baskets; the ticks and quantities the
    // user set on rows already shown stay as he left them.
    void fuelleTabelle();
    // Puts a basket that answered at the place of its catalogue entry.
    void fuegeEin(int herkunft, ExternerWarenkorb *korb);
    // How long the catalogues still asked have been waited for, and the
    // limit: empty when none is asked.
    QString getZeitText() const;
    // "Artikel übernehmen" takes the ticked articles: while catalogues are
    // still read, those at hand, once at least one is ticked.
    void pruefeUebernehmen();
    // Taken over while catalogues were still read: they are stopped, and
    // stand in the window as not read.
    void stoppeLesen();
    // The first size: every column in view, "Menge" last, and as many rows
    // as the screen holds; the form's size at least. A description too long
    // for the screen gives way, not the quantity.
    void setzeErsteGroesse();
    // Narrows the description, then the texts before it, by what the
    // columns lack (uebrig below 0).
    void passeBeschreibungAn(int uebrig);
    int getZeile(int n) const;
    // By outside basket: its rows among the ticked articles (n) given, or
    // among all ticked ones without a list.
    QList<QList<int>> getQuellZeilen(const QList<int> *nur) const;
    // Empties or notes the outside baskets, given the rows of each that
    // came into the client's basket.
    QString bestaetige(const QList<QList<int>> &zeilen);
    // "Name: reason (the source's own text)".
    static QString getFehlerZeile(const ExternerWarenkorb &korb);

    std::unique_ptr<Ui::DlgKordoWarenkorb> ui;
    QList<ExternerWarenkorb *> m_warenkoerbe;
    // Of each basket in m_warenkoerbe: the place of its catalogue entry in
    // the settings, which orders the baskets whatever order they answer in.
    QList<int> m_herkunft;
    // The baskets as the table was last filled from them, for what the user
    // set on their rows.
    QList<ExternerWarenkorb *> m_vorigeKoerbe;
    // Of each table row: the outside basket (its place in m_warenkoerbe) and
    // the article's row there.
    QList<QPair<int, int>> m_quelle;
    // The catalogue entries asked, those still asked (by their place in the
    // settings, with their names) and the question to all of them.
    QList<ExternerWarenkorbParameter> m_parameter;
    QMap<int, QString> m_offen;
    std::unique_ptr<ExterneWarenkorbAbfrage> m_abfrage;
    // Of each catalogue m_abfrage asks: its place in the settings.
    QList<int> m_abfrageHerkunft;
    // The wait's words last shown, so that the text changes once a second.
    QString m_zeitText;
    // The fetch of the sources that empty themselves when read: the place
    // of each in the settings (m_herkunft), and its count before.
    std::unique_ptr<ExterneWarenkorbAbfrage> m_abholung;
    QList<int> m_abholHerkunft;
    QList<int> m_abholVorher;
    // The ticked rows as they stood at accepting, once it is accepted.
    QList<int> m_angehakt;
    bool m_angehaktFest = false;
    bool m_abgebrochen = false;
    bool m_leeren = false;
    bool m_bestaetigt = false;
};
