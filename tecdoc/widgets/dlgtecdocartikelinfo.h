#pragma once

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "widgets/tzdialog.h"

#include <QList>
#include <QPointer>
#include <QSize>

#include <memory>

class TecDocConnector;
class TzSettings;
class WidTecDocArtikelInfo;

namespace Ui {
class DlgTecDocArtikelInfo;
}

// One catalogue article in the detail view, as a modal window of its own. It
// asks its owner for the article's ERP data and takes the answers through the
// three information slots, which the fetcher calls on the GUI thread; the
// article widget's requests (sale, basket, OE number, vehicle) leave it as
// its own signals of the same names.
class DlgTecDocArtikelInfo : public TzDialog
{
    Q_OBJECT

public:
    // The size asked for at the first opening, as far as the screen allows.
    static constexpr QSize ErsteGroesse{ 1100, 720 };

    DlgTecDocArtikelInfo(const TecDocArtikelWrapper &artikel, int aktionen, TecDocConnector *connector,
                         int kundennummer, const TecDocFahrzeug &fahrzeug, QWidget *parent = nullptr);
    ~DlgTecDocArtikelInfo() override;

    TecDocArtikelWrapper getArtikel() const { return m_artikel; }
    WidTecDocArtikelInfo *getArtikelWidget() const { return m_widget; }

    // Asks for the article's ERP data unless its dealer record is loaded.
    void fetchKesvanArtikelInformation();

signals:
    void wantKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel, QObject *origin, int kundennummer,
                                      bool onlinecheck);
    void wantKesvanArtikelListenInformation(QList<TecDocArtikelWrapper> tecdocartikel, QObject *origin,
                                            int kundennummer, bool onlinecheck);
    void wantVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug, int kundennummer);
    void wantWarenkorb(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void wantOENummer(QString nummer);
    void wantFahrzeug(TecDocFahrzeug::FahrzeugID fzid);

public slots:
    // Answers of the information fetcher; articles other than this dialog's
    // are ignored.
    void slotShowKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel);
    void slotKesvanExternInformationStarted(TecDocArtikelWrapper tecdocartikel);
    void slotKesvanExternInformationFinished(TecDocArtikelWrapper tecdocartikel);

    void accept() override;
    void reject() override;

private slots:
    // The widget's hand-overs: the dialog closes first, then passes them on.
    void slotVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void slotWarenkorb(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void slotOENummer(QString nummer);
    void slotFahrzeug(TecDocFahrzeug::FahrzeugID fzid);

private:
    bool isEigenerArtikel(const TecDocArtikelWrapper &artikel) const;

    std::unique_ptr<Ui::DlgTecDocArtikelInfo> ui;
    TecDocArtikelWrapper m_artikel;
    TecDocConnector *m_connector = nullptr;
    int m_kundennummer = 0;
    // The widget is a child; the guard keeps late answers from reaching it
    // while the dialog is being torn down.
    QPointer<WidTecDocArtikelInfo> m_widget;
    // Where the window geometry is kept; the store outlives the connector.
    TzSettings *m_store = nullptr;
};
