// The catalogue side of the article widget: header, caption/value rows,
// criteria, images, documents, OE numbers, tabs and which action buttons
// show. It is built once per widget.

#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "ui_widtecdocartikelinfo.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/tecdocimagelabel.h"
#include "tecdoc/widgets/widtecdocimage360.h"
#include "utils/tzfiles.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "utils/tzweb.h"
#include "widgets/infobox.h"
#include "widgets/views/widspaltenlabels.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Criteria rows of the views: one row per criterion, the groups apart by a
// small gap.
void addKriterien(WidSpaltenLabels *zeilen, const QList<QList<TecDocArtikel::Kriterium>> &gruppen,
                  bool beschreibungAlsCaption)
{
    // Cleared by the first group that has rows, not by the first group in the list. Empty groups
    // are skipped before the gap is added, so the groups A, empty, B give A, one gap, B, and a
    // list that starts with an empty group does not start with a gap.
    bool erste = true;
    for (const auto &gruppe : gruppen) {
        if (gruppe.isEmpty())
            continue;
        if (!erste)
            zeilen->addSpacerRow(8);
        erste = false;
        // The detail tab asks for beschreibung as the caption, the immediate attributes of the
        // small views for getName().
        for (const TecDocArtikel::Kriterium &kriterium : gruppe)
            zeilen->addRow(beschreibungAlsCaption ? kriterium.beschreibung : kriterium.getName(),
                           kriterium.getWerteText(true), true);
    }
}

// What the picture's place says of pictures not loaded, and which way it
// went: the user stopped waiting for them, or no answer came in time (the
// tooltip names the server). Never "no picture": whether there is one is
// not known. Short enough for the smallest place, 74 pixels wide.
QString nichtGeladenText(TzWarten::Ergebnis ergebnis, int geladen, bool einzeln)
{
    // Anything other than Verlassen reads as "no answer", Fertig included, so callers ask for this
    // text only after comparing the result with Fertig.
    const bool verlassen = ergebnis == TzWarten::Ergebnis::Verlassen;
    // Checked before einzeln: once at least one picture is there, the text speaks of the missing
    // rest. The list views pass 0 and true for their one picture, the detail view passes its count
    // and false.
    if (geladen > 0)
        return verlassen ? WidTecDocArtikelInfo::tr("Nicht alle Bilder wurden geladen: nicht gewartet.")
                         : WidTecDocArtikelInfo::tr("Nicht alle Bilder wurden geladen: keine Antwort.");
    if (einzeln)
        return verlassen ? WidTecDocArtikelInfo::tr("Bild: nicht gewartet")
                         : WidTecDocArtikelInfo::tr("Bild: keine Antwort");
    return verlassen ? WidTecDocArtikelInfo::tr("Bilder: nicht gewartet")
                     : WidTecDocArtikelInfo::tr("Bilder: keine Antwort");
}

} // namespace

// Decides for the whole widget whether article pictures are loaded. Setting 1 allows them
// everywhere, 2 only in the detail view and for part-list graphics, and other values nowhere.
// Without settings the answer is as for 1.
bool WidTecDocArtikelInfo::isBilderSichtbar() const
{
    const int bilder = m_settings ? m_settings->getBilder() : 1;
    if (bilder == 1)
        return true;
    if (bilder == 2)
        return m_ansicht == AnsichtDetail || isStuecklistenGrafik();
    return false;
}

// Gives the widget to hide when pictures are switched off. In the detail view that is the whole
// scroll area, since its picture labels are created only while loading.
QWidget *WidTecDocArtikelInfo::getBildLabel() const
{
    switch (m_ansicht) {
    case AnsichtMini:
        return ui->Lblv_bild_mini;
    case AnsichtKurz:
        return ui->Lblv_bild_kurz;
    default:
        return ui->Scroll_images;
    }
}

// Builds the catalogue side in one go: pictures, action buttons, header with its rows, then the
// tabs. updateKesvanInformation() can call it again with each new answer, so the flag is needed: a
// second pass would append rows and document buttons twice and put a second layout on the picture
// area.
void WidTecDocArtikelInfo::fillArtikeldaten()
{
    if (m_datenAufgebaut)
        return;
    m_datenAufgebaut = true;
    // The pictures and the makers' logos of the window are one wait for the
    // user, who opened it with one click: once the wait for a picture was
    // left or ran out, no logo starts a wait of its own.
    const TecDocConnector::Bilderlauf lauf(m_connector);

    // Mouse tracking is not passed on to child widgets in Qt. A child without it gets no move
    // events while no button is pressed and so has none to hand up to this widget; that is why the
    // children are listed one by one. A widget newly added to these views needs an entry here too.
    if (m_ansicht == AnsichtKurz) {
        setMouseTracking(true);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->Wid_kurz, ui->Group_artikeldaten_kurz, ui->Scroll_immediate_attributes_kurz,
                 ui->Wid_immediate_attributes_kurz, ui->Wid_artikeldaten_frame_kurz, ui->Lblv_artikelnummer,
                 ui->Lblv_hersteller, ui->Lblv_hersteller_icon, ui->Scroll_artikeldaten_kurz,
                 ui->scrollAreaWidgetContents_kurz, ui->Wid_artikeldaten_kurz, ui->Lblv_bild_kurz,
                 ui->Wid_bild_spacer_1_kurz, ui->Wid_bild_spacer_2_kurz, ui->Wid_aktuelle_daten,
                 ui->Group_aktuelle_daten})
            w->setMouseTracking(true);
    } else if (m_ansicht == AnsichtMini) {
        setMouseTracking(true);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->Wid_mini, ui->Wid_mouseover_mini, ui->Wid_artikeldaten_frame_mini, ui->Lblv_artikelnummer_mini,
                 ui->Lblv_hersteller_icon_mini, ui->Lblv_hersteller_mini, ui->Lblv_beschreibung_mini,
                 ui->Scroll_immediate_attributes_mini, ui->Wid_immediate_attributes_mini, ui->Wid_spacer_mini_1,
                 ui->Wid_spacer_mini_2, ui->Stack_kesvan_infos_mini, ui->Lblv_bild_mini,
                 ui->Wid_bild_spacer_1_mini, ui->Wid_bild_spacer_2_mini})
            w->setMouseTracking(true);
    } else {
        ui->Wid_artikeldaten->setTextSelectable(false, true);
        ui->Wid_informationen->setTextSelectable(false, true);
        ui->Wid_attribute->setTextSelectable(false, true);
        ui->Line->hide();
        fuelleDokumente();
    }

    // The pictures come before the logos, which are fetched in fuelleKopf() and for the
    // replacement menu below, so a wait given up here is already known when the logos are asked
    // for.
    if (isBilderSichtbar())
        fuelleBilder();
    else
        getBildLabel()->hide();

    fuelleAktionsButtons();
    fuelleKopf();

    if (m_ansicht == AnsichtDetail)
        fuelleDetailTabs();

    if (m_ansicht != AnsichtMini) {
        const bool grafik = isStuecklistenGrafik();
        const bool stueckliste = m_artikel.isNotNull() && m_artikel->hasStueckliste();
        ui->Group_aktuelle_daten->setVisible(!grafik);
        // A part list keeps the button row visible even for graphics and pseudo articles, because
        // its own button must stay reachable. A pseudo article without a part list loses the row.
        ui->Wid_buttons->setVisible((!grafik && !isPseudo()) || stueckliste);
        ui->But_stueckliste->setVisible(stueckliste);
        const QList<TecDocArtikel::ArtikelVerweis> austausch =
            m_artikel.isNotNull() ? m_artikel->getErsetztDurchArtikel() : QList<TecDocArtikel::ArtikelVerweis>();
        // A single replacement needs no choice and gets no menu. From two on, the menu lists them
        // with the icon and number of each.
        if (austausch.size() > 1) {
            // setMenu() does not take ownership, so the button is made the parent and deletes the
            // menu with itself.
            QMenu *menu = new QMenu(ui->But_austauschartikel);
            for (int i = 0; i < austausch.size(); ++i) {
                bool ok = false;
                const QIcon icon = m_connector ? m_connector->getEinspeiserIcon(ok, austausch.at(i).first) : QIcon();
                QAction *aktion = menu->addAction(icon, austausch.at(i).second);
                // The action carries the index into getErsetztDurchArtikel(), not the article
                // number, so the handler has to read the list in the same order.
                aktion->setData(i);
            }
            connect(menu, &QMenu::triggered, this, &WidTecDocArtikelInfo::showAustauschArtikel);
            ui->But_austauschartikel->setMenu(menu);
            // With this mode only the arrow opens the menu; a click on the button itself still
            // counts as a plain click.
            ui->But_austauschartikel->setPopupMode(QToolButton::MenuButtonPopup);
        }
        ui->But_austauschartikel->setVisible(!austausch.isEmpty());
    }
}

// Creates one button per document and remembers its address in m_pdfUrls, where slotOpenPDF()
// finds it again through the sender. Nothing is downloaded before the click.
void WidTecDocArtikelInfo::fuelleDokumente()
{
    if (m_artikel.isNull()) {
        ui->Wid_pdfs->hide();
        return;
    }
    const QList<QPair<QUrl, QString>> dokumente = m_artikel->getDokumente(true);
    for (const auto &dokument : dokumente) {
        // Only documents over https get a button: the address comes from the
        // catalogue service and must not lead to local files or other schemes.
        if (!dokument.first.isValid() || dokument.first.scheme() != QLatin1String("https"))
            continue;
        auto *button = new QPushButton(Tz::getIcon(Tz::IconPdf), dokument.second, ui->Wid_pdfs);
        // In a dialog a push button is auto-default by itself, and the Enter key could then open a
        // document.
        button->setAutoDefault(false);
        button->setDefault(false);
        ui->Wid_pdfs->layout()->addWidget(button);
        m_pdfUrls.insert(button, dokument.first);
        connect(button, &QPushButton::clicked, this, &WidTecDocArtikelInfo::slotOpenPDF);
    }
    // Takes up the remaining height, so that the buttons stay together at the top.
    ui->Wid_pdfs->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    ui->Wid_pdfs->setVisible(!dokumente.isEmpty());
}

void WidTecDocArtikelInfo::fuelleBilder()
{
    if (m_artikel.isNull())
        return;
    if (m_ansicht == AnsichtDetail)
        fuelleDetailBilder();
    else
        fuelleListenBild();
}

// Fills the scroll area with the 360-degree sets first and the pictures below them. Expects the
// contents widget to have no layout yet; slotBilderErneutLaden() removes the old one before it
// comes here again.
void WidTecDocArtikelInfo::fuelleDetailBilder()
{
    auto *layout = new QVBoxLayout(ui->ScrollImageContents);
    layout->setContentsMargins(0, 0, 0, 0);
    // Counts what was really added, sets and pictures alike. It decides between the "not all" and
    // the "none" wording of the hint and whether the area is shown at all.
    int anzahl = 0;
    TzWarten::Ergebnis ergebnis = TzWarten::Ergebnis::Fertig;
    {
        // The 360-degree sets and the pictures are one wait for the user.
        const TecDocConnector::Bilderlauf lauf(m_connector);
        // The sets are requested only with setting 1. Without settings they are left out, unlike
        // the pictures themselves, which are then shown.
        if (m_settings && m_settings->getBilder360() == 1) {
            TzWarten::Ergebnis wie = TzWarten::Ergebnis::Fertig;
            for (const QList<QImage> &serie : m_artikel->getBilder360(400, &wie)) {
                // A set with a frame not loaded would turn with a gap.
                if (serie.isEmpty() || (wie != TzWarten::Ergebnis::Fertig
                                        && std::any_of(serie.cbegin(), serie.cend(),
                                                       [](const QImage &bild) { return bild.isNull(); })))
                    continue;
                layout->addWidget(new WidTecDocImage360(serie, ui->ScrollImageContents));
                ++anzahl;
            }
            ergebnis = wie;
        }
        TzWarten::Ergebnis wie = TzWarten::Ergebnis::Fertig;
        // The number of picture entries is passed as the limit, so the detail view asks for all of
        // them, where the list views ask for one.
        for (const QImage &bild : m_artikel->getBilderBreite(400, m_artikel->getBildEintraege().size(), &wie)) {
            if (bild.isNull())
                continue;
            auto *label = new TecDocImageLabel(ui->ScrollImageContents);
            label->setPixmap(QPixmap::fromImage(bild));
            layout->addWidget(label);
            ++anzahl;
        }
        // Only a failure replaces the result of the sets. If the sets ran out of time and the
        // pictures then came through, the hint must still appear.
        if (wie != TzWarten::Ergebnis::Fertig)
            ergebnis = wie;
    }
    // The hint goes to the top, above whatever did load, with the reload button directly below it
    // at position 1. The stretch at the end keeps both from being spread over the height of the
    // area.
    if (ergebnis != TzWarten::Ergebnis::Fertig) {
        auto *hinweis = new QLabel(nichtGeladenText(ergebnis, anzahl, false), ui->ScrollImageContents);
        hinweis->setObjectName(QStringLiteral("Lblv_bilder_nicht_geladen"));
        hinweis->setAlignment(Qt::AlignCenter);
        hinweis->setWordWrap(true);
        layout->insertWidget(0, hinweis);
        zeigeNichtGeladen(hinweis, layout, 1);
        layout->addStretch(1);
    }
    // The area also stays when nothing was loaded but something is outstanding, because hint and
    // reload button live in it. It disappears only when the answer was complete and held no
    // picture. The width matches the 400 the pictures are requested with.
    if (anzahl > 0 || ergebnis != TzWarten::Ergebnis::Fertig) {
        ui->Scroll_images->setFixedWidth(400);
        ui->Scroll_images->show();
    } else {
        ui->Scroll_images->hide();
    }
}

// Shows the first picture of the short and the mini view. The short view requests it by width, the
// mini view by height, and both set the label's size so that rows with and without a picture line
// up.
void WidTecDocArtikelInfo::fuelleListenBild()
{
    const bool kurz = m_ansicht == AnsichtKurz;
    QLabel *label = kurz ? ui->Lblv_bild_kurz : ui->Lblv_bild_mini;
    // Keeps the label's own text before a failure message can replace it; slotBilderErneutLaden()
    // puts it back. Filled once only, so that a later call does not store the message instead.
    if (m_ohneBildText.isEmpty())
        m_ohneBildText = label->text();
    const bool hotspots = m_artikel->hasGrafikBereiche();
    int maxHoehe = 0;
    int groesse = 0;
    // Ordinary pictures get fixed limits: 154 wide and up to 200 high in the short view, 74 wide
    // and up to 50 high in the mini view. The short view requests 150, which leaves 4 pixels of
    // the label free. A graphic with areas keeps 0 for both sizes and is fitted to the window
    // further down.
    if (!hotspots) {
        maxHoehe = kurz ? 200 : 50;
        label->setFixedWidth(kurz ? 154 : 74);
        groesse = kurz ? 150 : 0;
    }
    TzWarten::Ergebnis ergebnis = TzWarten::Ergebnis::Fertig;
    const QList<QImage> bilder =
        kurz ? m_artikel->getBilderBreite(groesse, 1, &ergebnis) : m_artikel->getBilderHoehe(maxHoehe, 1, &ergebnis);
    if (bilder.isEmpty() || bilder.first().isNull()) {
        if (ergebnis != TzWarten::Ergebnis::Fertig) {
            // Not "no picture": nobody knows yet whether there is one.
            label->setText(nichtGeladenText(ergebnis, 0, true));
            label->setWordWrap(true);
            // A part-list graphic has no height of its own: the text keeps one.
            label->setFixedHeight(maxHoehe > 0 ? maxHoehe : label->sizeHint().height());
            QLayout *bildLayout = kurz ? static_cast<QLayout *>(ui->Layout_bild_kurz)
                                       : static_cast<QLayout *>(ui->Layout_bild_mini);
            // indexOf() + 1 puts the reload button directly behind the picture label, wherever the
            // form has placed it.
            zeigeNichtGeladen(label, bildLayout, bildLayout->indexOf(label) + 1);
            return;
        }
        // Here the answer was complete and there is no picture: the label keeps its own text at
        // the full height. For a graphic that height is 0, so the label takes no room.
        label->setFixedHeight(maxHoehe);
        return;
    }
    QImage bild = bilder.first();
    if (hotspots) {
        // A graphic may take up half the window's width. In a window 1200 wide the limit is 600: a
        // graphic of 800 is scaled to 600 and m_bildFaktor becomes 0.75, while one of 500 stays as
        // it is. The factor must be worked out before the scaling, which changes bild.width().
        const int w = window()->width() / 2;
        if (w < bild.width()) {
            m_bildFaktor = static_cast<double>(w) / bild.width();
            bild = bild.scaledToWidth(w, Qt::SmoothTransformation);
        }
    }
    label->setPixmap(QPixmap::fromImage(bild));
    if (!hotspots)
        label->setFixedHeight(qMin(bild.height() + 4, maxHoehe));
}

// Adds the server's explanation as tooltip to the label and places the reload button at the given
// position of the layout. The one button is made on first need and reused while m_bildLaden points
// to it.
void WidTecDocArtikelInfo::zeigeNichtGeladen(QLabel *label, QLayout *layout, int stelle)
{
    label->setToolTip(m_connector ? m_connector->getBilderNichtGeladenText() : QString());
    if (!m_bildLaden) {
        m_bildLaden = new QToolButton(label->parentWidget());
        m_bildLaden->setObjectName(QStringLiteral("But_bilder_laden"));
        m_bildLaden->setText(tr("Erneut laden"));
        m_bildLaden->setIcon(Tz::getIcon(Tz::IconAktualisieren));
        m_bildLaden->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(m_bildLaden, &QToolButton::clicked, this, &WidTecDocArtikelInfo::slotBilderErneutLaden);
    }
    // Only box layouts can insert at a position; in other layouts the button goes to the end.
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->insertWidget(stelle, m_bildLaden, 0, Qt::AlignHCenter);
    else
        layout->addWidget(m_bildLaden);
    m_bildLaden->show();
}

// Clears away what the failed attempt left and runs the loading method of the current view again.
// That method shows hint and button anew if the pictures are still missing.
void WidTecDocArtikelInfo::slotBilderErneutLaden()
{
    if (m_artikel.isNull())
        return;
    // The button goes with what it stood for; a new one comes when the
    // pictures are still not loaded.
    if (m_bildLaden) {
        m_bildLaden->hide();
        // The button is the sender of the signal being handled here, so it must outlive this slot:
        // deleteLater() instead of delete.
        m_bildLaden->deleteLater();
    }
    // Without this, zeigeNichtGeladen() would find the old button and reuse it although its
    // deletion is already scheduled.
    m_bildLaden.clear();
    if (m_ansicht == AnsichtDetail) {
        QWidget *inhalt = ui->ScrollImageContents;
        // Pictures that did load go as well, since fuelleDetailBilder() adds all of them again.
        // They are hidden at once because deleteLater() takes effect only when control is back in
        // the event loop.
        for (QWidget *kind : inhalt->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            kind->hide();
            kind->deleteLater();
        }
        // A widget can have only one layout, and Qt refuses a second while the first exists. This
        // has to happen immediately, before fuelleDetailBilder() creates the new one. Deleting a
        // layout does not delete the widgets in it.
        delete inhalt->layout();
        fuelleDetailBilder();
    } else {
        QLabel *label = m_ansicht == AnsichtKurz ? ui->Lblv_bild_kurz : ui->Lblv_bild_mini;
        label->setText(m_ohneBildText);
        label->setToolTip(QString());
        fuelleListenBild();
    }
    emit minimumSizeChanged();
}

// Sets the buttons as the article and the allowed actions permit, before any answer from the
// ordering system. updateKesvanInformation() sets them again once there is one. Selling is never
// offered in client mode, the basket is.
void WidTecDocArtikelInfo::fuelleAktionsButtons()
{
    const bool artikelDarf = m_artikel.isNotNull() && !isStuecklistenGrafik() && !isPseudo();
    ui->But_verkaufen->setVisible(!isClientModus() && (m_aktionen & AktionVerkauf) && artikelDarf);
    ui->But_warenkorb->setVisible((m_aktionen & AktionWarenkorb) && artikelDarf);
}

// Fills the maker and the article number. The detail view has them as rows and returns early; the
// short and mini views share the code below and differ only in the labels picked.
void WidTecDocArtikelInfo::fuelleKopf()
{
    if (m_artikel.isNull())
        return;
    if (m_ansicht == AnsichtDetail) {
        if (!m_settings || m_settings->getBilder() != 0) {
            bool ok = false;
            const QImage logo =
                m_connector ? m_connector->getEinspeiserKatalogLogo(ok, m_artikel->getEinspeiserId()) : QImage();
            if (logo.isNull())
                ui->Lblv_hersteller_image->hide();
            else
                ui->Lblv_hersteller_image->setPixmap(QPixmap::fromImage(logo));
        }
        if (Tz::isTzOffice())
            ui->Wid_artikeldaten->addRow(tr("TecDoc-Artikel-ID"), QString::number(m_artikel->getLegacyArtikelId()));
        ui->Wid_artikeldaten->addRow(tr("Artikelnummer"), m_artikel->getArtikelNummer());
        ui->Wid_artikeldaten->addRow(tr("Hersteller"), m_artikel->getHerstellerName());
        fuelleZeilen(ui->Wid_artikeldaten);
        // The rows wrap instead of scrolling sideways; the area keeps the
        // width of the captions and the longest words.
        ui->Scroll_artikeldaten->setMinimumWidth(ui->Wid_artikeldaten->minimumSizeHint().width());
        return;
    }

    const bool mini = m_ansicht == AnsichtMini;
    QLabel *icon = mini ? ui->Lblv_hersteller_icon_mini : ui->Lblv_hersteller_icon;
    QLabel *nummer = mini ? ui->Lblv_artikelnummer_mini : ui->Lblv_artikelnummer;
    QLabel *hersteller = mini ? ui->Lblv_hersteller_mini : ui->Lblv_hersteller;
    bool ok = false;
    const QImage logo = m_connector ? m_connector->getEinspeiserLogo(ok, m_artikel->getEinspeiserId(), 16) : QImage();
    if (logo.isNull())
        icon->hide();
    else
        icon->setPixmap(QPixmap::fromImage(logo));
    nummer->setText(m_artikel->getArtikelNummer());
    nummer->updateGeometry();
    hersteller->setText(m_artikel->getHerstellerName());

    WidSpaltenLabels *attribute = mini ? ui->Wid_immediate_attributes_mini : ui->Wid_immediate_attributes_kurz;
    // Only setting 1 lists all criteria, with the same arguments as the detail tab. Without
    // settings the list views stay with the reduced selection.
    const bool alle = m_settings && m_settings->getArtikelListenAttribute() == 1;
    addKriterien(attribute, m_artikel->getKriterienGruppen(!alle, true), false);
    QScrollArea *area = mini ? ui->Scroll_immediate_attributes_mini : ui->Scroll_immediate_attributes_kurz;
    // Row count and not visibility is asked, because a widget inside a window not yet shown does
    // not count as visible.
    if (isStuecklistenGrafik() || attribute->rowCount() == 0)
        area->hide();

    if (mini) {
        ui->Lblv_beschreibung_mini->setText(m_artikel->getGenerischerArtikelName());
    } else {
        fuelleZeilen(ui->Wid_artikeldaten_kurz);
        // Neither area scrolls sideways: each keeps the width its captions and
        // longest words need, so that nothing is cut at its right edge.
        ui->Scroll_artikeldaten_kurz->setMinimumWidth(ui->Wid_artikeldaten_kurz->minimumSizeHint().width());
        area->setMinimumWidth(attribute->minimumSizeHint().width() + 2 * area->frameWidth());
    }
}

// Adds the rows that the short and the detail view have in common, leaving out those without a
// value. The EAN codes are kept for the detail view. Needs an article, which fuelleKopf() has
// checked.
void WidTecDocArtikelInfo::fuelleZeilen(WidSpaltenLabels *zeilen)
{
    zeilen->addRow(tr("Beschreibung"), m_artikel->getGenerischerArtikelName());
    const bool grafik = isStuecklistenGrafik();
    const QStringList ean = m_artikel->getEanNummern();
    if (m_ansicht == AnsichtDetail && !grafik && !ean.isEmpty())
        zeilen->addRow(tr("EAN-Code"), Tz::joinStringList(ean, true, false));
    const QStringList gebrauch = m_artikel->getHandelsNummern();
    if (!gebrauch.isEmpty())
        zeilen->addRow(tr("Gebrauchsnummer"), Tz::joinStringList(gebrauch, true, false));
    const Preis listenpreis = m_artikel->getPreis(0);
    if (listenpreis.isPositive())
        zeilen->addRow(tr("Listenpreis"), listenpreis.toString(true, Menge(1.0), 2));
    const Menge packung = m_artikel->getMengeProPackung();
    // The limit itself is excluded: a package whose toCent() is exactly 100 gets no row, one with
    // 1000 does. The amount per part is considered only together with that row.
    if (packung.toCent() > 100) {
        zeilen->addRow(tr("Verpackungseinheit"), packung.toString(2));
        const Menge proTeil = m_artikel->getMengeProTeilProPackung();
        if (proTeil.isPositive())
            zeilen->addRow(tr("Menge pro Verpackungseinheit"), proTeil.toString(2));
    }
    const QList<TecDocArtikel::ArtikelVerweis> ersetzte = m_artikel->getErsetzteArtikel();
    if (!ersetzte.isEmpty()) {
        QSet<int> einspeiser;
        for (const auto &verweis : ersetzte)
            einspeiser.insert(verweis.first);
        // Names are added when the replaced articles have different suppliers or come from one
        // other than this article's. With own supplier 5, replaced articles from 5 and 5 stay
        // plain numbers, 5 and 7 get names, and so does a single one from 7. Looking at the first
        // entry is enough, as the set has shown that all are the same.
        const bool mitName = einspeiser.size() > 1 || ersetzte.first().first != m_artikel->getEinspeiserId();
        QStringList nummern;
        for (const auto &verweis : ersetzte)
            nummern << getVerweisText(verweis, mitName);
        zeilen->addRow(ersetzte.size() < 2 ? tr("Ersetzt Artikel") : tr("Ersetzt die Artikel"),
                       Tz::joinStringList(nummern, true, false));
    }
    if (m_artikel->hasStatusHinweis() && !grafik) {
        // The status text comes from the catalogue service; it is shown bold
        // through the label's font, never read as markup.
        const int row = zeilen->addRow(m_artikel->getStatusBeschreibung(), QString(), true);
        if (QLabel *caption = zeilen->getCaptionLabel(row)) {
            QFont font = caption->font();
            font.setBold(true);
            caption->setFont(font);
        }
    }
}

QString WidTecDocArtikelInfo::getVerweisText(const TecDocArtikel::ArtikelVerweis &verweis, bool mitEinspeiser) const
{
    const QString name =
        mitEinspeiser && m_connector ? m_connector->getEinspeiserName(verweis.first).simplified() : QString();
    // Gives "number (name)", or the number alone when no name is known or wanted. Both values go
    // in with one arg() call, so a percent sign in the number is not taken for a placeholder.
    return name.isEmpty() ? verweis.second : QStringLiteral("%1 (%2)").arg(verweis.second, name);
}

// Fills the pages first and then removes those left empty, since the decision rests on their row
// counts.
void WidTecDocArtikelInfo::fuelleDetailTabs()
{
    if (m_artikel.isNull()) {
        ui->TabWid->hide();
        return;
    }
    addKriterien(ui->Wid_attribute, m_artikel->getKriterienGruppen(false, true), true);
    ui->Scroll_attribute->setVisible(ui->Wid_attribute->rowCount() > 0);
    if (ui->Wid_attribute->rowCount() > 0)
        ui->Scroll_attribute->setMinimumHeight(ui->Wid_attribute->minimumSizeHint().height());

    ui->Wid_informationen->addRows(m_artikel->getArtikelTexte(), true);
    ui->Wid_informationen_frame->setVisible(ui->Wid_informationen->rowCount() > 0);

    ui->Tab_oenummern->setDaten(m_artikel->getAlleOeNummern());

    // Only an answer without vehicles takes their page away. Without an
    // answer the page stays and says so: the vehicles were searched for
    // with this window, and the page offers to search again ("Erneut
    // laden") rather than doing so by itself as it comes to the front.
    const bool fahrzeuge = m_artikel->hasFahrzeuge(nullptr);
    // Three outcomes: vehicles found keep the page, a missing answer keeps it with a message, and
    // an answer without vehicles removes it below.
    const bool ohneAntwort = !m_artikel->isFahrzeugIdsGeladen() && m_artikel->isFahrzeugeOhneAntwort();
    if (ohneAntwort) {
        m_fahrzeugeGesucht = true;
        zeigeFahrzeugeNichtGeladen(m_artikel->getFahrzeugeNichtGeladenText());
    }
    // The index is looked up for each page, because every removal shifts the pages behind it. The
    // page widget itself is not deleted by removeTab(), so its pointer in ui stays usable.
    if (ui->Wid_attribute->rowCount() == 0 && ui->Wid_informationen->rowCount() == 0)
        ui->TabWid->removeTab(ui->TabWid->indexOf(ui->tab_weitere_informationen));
    if (ui->Tab_oenummern->rowCount() == 0)
        ui->TabWid->removeTab(ui->TabWid->indexOf(ui->tab_oenummern));
    if (!fahrzeuge && !ohneAntwort)
        ui->TabWid->removeTab(ui->TabWid->indexOf(ui->tab_fahrzeuge));
    ui->TabWid->setVisible(ui->TabWid->count() > 0);
}

// Fetches the document of the clicked button and hands it to openPdf(). A rejected address, an
// empty download and a failed opening all end in the same message.
void WidTecDocArtikelInfo::slotOpenPDF()
{
    auto *button = qobject_cast<QAbstractButton *>(sender());
    // A sender without entry gets an empty address, which opens nothing.
    const QUrl url = m_pdfUrls.value(button);
    if (button && !m_pdfUrls.contains(button))
        m_pdfUrls.insert(button, url);

    QByteArray daten;
    // The scheme is tested again right before the request, so the rule of fuelleDokumente() also
    // holds for an address that got into the map another way.
    if (url.isValid() && url.scheme() == QLatin1String("https")) {
        Tz::UrlRequest optionen(20, 1, 1);
        daten = Tz::sendUrlRequest(url, optionen).getData();
    }
    if (daten.isEmpty() || !Tz::openPdf(daten, url.toString())) {
        QString text = tr("Die PDF-Datei konnte nicht gelesen werden.");
        // The message is rich text, so the address is escaped; otherwise characters such as & or <
        // in it would be read as markup.
        if (Tz::isTzOffice())
            text += QStringLiteral("<br>URL: ") + url.toString().toHtmlEscaped();
        InfoBox::showFehler(TzMeldung::Reich(text));
    }
}
