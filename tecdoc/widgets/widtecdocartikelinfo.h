#pragma once

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocfahrzeug.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QAction;
class QAbstractButton;
class QLabel;
class QLayout;
class QToolButton;
class QMouseEvent;
class TecDocConnector;
class TecDocSettings;
class WidSpaltenLabels;

namespace Ui {
class WidTecDocArtikelInfo;
}

// One catalogue article together with what the dealer's ordering system knows
// about it (stock, prices, availability), and the ways from the catalogue to a
// sale: sell, basket, exchange and replacement articles, part list, fitting
// vehicles, OE-number search, documents. The article lists line up one widget
// per article in the mini or kurz view; the article information dialog holds
// one in the detail view.
//
// The widget never asks the ordering server itself. Its owner asks through the
// want signals and hands the answers in through updateKesvanInformation,
// showOnlineBestandLaeuft and updateOnlineBestand, always on the GUI thread.
class WidTecDocArtikelInfo : public QWidget
{
    Q_OBJECT

public:
    enum Ansicht : int { AnsichtMini = 0, AnsichtKurz = 1, AnsichtDetail = 2 };
    Q_ENUM(Ansicht)

    // Bit flags; other bits are passed on to follow-up dialogs unchanged.
    enum Aktion : int { AktionVerkauf = 1, AktionWarenkorb = 2, AktionVerkaufErsatzartikel = 4 };
    Q_ENUM(Aktion)

    // Margin around the blocks of a card in the article list, in pixels.
    static constexpr int KartenRand = 4;

    WidTecDocArtikelInfo(const TecDocArtikelWrapper &artikel, int ansicht, int aktionen, TecDocConnector *connector,
                         int kundennummer, const TecDocFahrzeug &fahrzeug, QWidget *parent = nullptr);
    ~WidTecDocArtikelInfo() override;

    TecDocArtikelWrapper getArtikel() const { return m_artikel; }
    // The view actually built (a part-list graphic is never shown as mini).
    int getAnsicht() const { return m_ansicht; }
    int getAktionen() const { return m_aktionen; }
    int getKundennummer() const { return m_kundennummer; }
    TecDocFahrzeug getFahrzeug() const { return m_fahrzeug; }
    TecDocConnector *getConnector() const { return m_connector; }

    // The list view for the compact-view setting: 0 mini when compact, else 1 kurz.
    static int getListenAnsicht(bool kompakt) { return kompakt ? AnsichtMini : AnsichtKurz; }

    void setKundennummer(int kundennummer);

    // From now on sale and basket emit and ask nothing, and no follow-up article
    // dialog opens; the article list calls it on all entries before it hides.
    void disableAktionen();
    bool isAktionenGesperrt() const { return m_aktionenGesperrt; }
    // True while one of the action slots runs.
    bool isAktionAktiv() const { return m_aktionAktiv; }

    // True when the article has every (criterion caption, value text) pair;
    // true for an empty list.
    bool hasKriterien(const QList<QPair<QString, QString>> &filter) const;

    // Column alignment of the list entries: the owner reads both widths of all
    // entries and sets the largest on each; minimumSizeChanged asks it to redo it.
    int getAktuelleDatenBreite() const;
    void setAktuelleDatenBreite(int breite);
    int getArtikeldatenBreite() const;
    void setArtikeldatenBreite(int breite);

    // Ends the busy indicator of a vehicle search that is still running.
    void clearBusyStatus();

    // ERP answers handed in by the owner.
    void updateKesvanInformation(bool beimAufbau);
    void showOnlineBestandLaeuft();
    void updateOnlineBestand();
    void setEinkaufspreisSichtbar(bool sichtbar);
    void updateLieferant(bool preiseSichtbar);

    // Builds the catalogue side once; later calls return at once.
    void fillArtikeldaten();
    bool isDatenAufgebaut() const { return m_datenAufgebaut; }
    bool isBilderSichtbar() const;
    // Scale of the shown part-list graphic; hotspots are looked up with it.
    double getBildFaktor() const { return m_bildFaktor; }

    // The exchange article behind a menu entry (none: the first one).
    void showAustauschArtikel(QAction *aktion);
    // Opens one article in the information dialog, several (or none) in the
    // article list dialog, modally with this widget as parent.
    void showArtikelListe(const QList<TecDocArtikelWrapper> &artikel, int aktionen, const QString &titel);

signals:
    void wantKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel, QObject *origin, int kundennummer,
                                      bool onlinecheck);
    void wantKesvanArtikelListenInformation(QList<TecDocArtikelWrapper> tecdocartikel, QObject *origin,
                                            int kundennummer, bool onlinecheck);
    void wantVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void wantWarenkorb(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void wantOENummer(QString nummer);
    void wantFahrzeug(TecDocFahrzeug::FahrzeugID fzid);
    void minimumSizeChanged();

public slots:
    void slotVerkaufen();
    void slotWarenkorb();
    void slotAustauschArtikel();
    void slotErsatzArtikel();
    void slotOpenPDF();
    void slotCurrentTabChanged();
    void slotStuecklistenArtikel();
    void slotContextMenuRequested(int row, int col);
    void slotShowFahrzeuge(QSet<TecDocFahrzeug::FahrzeugID> fahrzeugids);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool isClientModus() const;
    // False where the screen faces a customer at the counter: no purchase
    // price and no supplier price text may show then.
    bool isPreiseSichtbar() const;
    bool isStuecklistenGrafik() const;
    bool isPseudo() const;
    // Sale and basket share their checks; false when nothing may be emitted.
    bool pruefeVerkauf(const QString &frage, const QString &jaText);
    void bauAnsichtAuf();
    void fuelleKopf();
    void fuelleZeilen(WidSpaltenLabels *zeilen);
    // The number of an article the catalogue refers to, with its data
    // supplier's name in brackets when asked and the catalogue names one.
    QString getVerweisText(const TecDocArtikel::ArtikelVerweis &verweis, bool mitEinspeiser) const;
    void fuelleBilder();
    // The pictures of the detail view, and the one picture of a list entry.
    void fuelleDetailBilder();
    void fuelleListenBild();
    // Pictures the wait for which was left or ran out are not loaded: the
    // place of the picture says so, why (tool tip), and offers to load them
    // again (the button "Erneut laden").
    void zeigeNichtGeladen(QLabel *label, QLayout *layout, int stelle);
    void slotBilderErneutLaden();
    void fuelleDokumente();
    void fuelleDetailTabs();
    // The page "Passende Fahrzeuge": loads the vehicles and shows them; a
    // load that brought no answer says so and why, with "Erneut laden".
    void sucheFahrzeuge();
    void zeigeFahrzeugeNichtGeladen(const QString &text);
    void slotFahrzeugeErneutLaden();
    void fuelleAktionsButtons();
    QWidget *getBildLabel() const;

    std::unique_ptr<Ui::WidTecDocArtikelInfo> ui;
    TecDocArtikelWrapper m_artikel;
    int m_ansicht = AnsichtKurz;
    int m_aktionen = 0;
    int m_kundennummer = 0;
    TecDocFahrzeug m_fahrzeug;
    TecDocConnector *m_connector = nullptr;
    TecDocSettings *m_settings = nullptr;
    bool m_datenAufgebaut = false;
    bool m_fahrzeugeGesucht = false;
    bool m_busyAktiv = false;
    bool m_aktionAktiv = false;
    bool m_aktionenGesperrt = false;
    double m_bildFaktor = 1.0;
    // The text of the picture's place as the form has it ("Kein Bild
    // verfügbar"), and the button that asks again for pictures not loaded.
    QString m_ohneBildText;
    QPointer<QToolButton> m_bildLaden;
    QMap<QAbstractButton *, QUrl> m_pdfUrls;
    int m_sperrTiefe = 0;
};
