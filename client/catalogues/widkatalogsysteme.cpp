/*
 * Manages a row of tabs, each holding one WidKatalogSystem page, and moves the whole list between
 * the form and KatalogSystemSettings. Loading throws the present pages away and builds one per
 * stored entry; saving checks the pages first and then writes the list anew in tab order. The set
 * of types built in baueTypen is given to each new page, so it has to exist before the first page
 * is made. Tab titles follow the names typed in the pages, with a numbered title for a page
 * without a name.
 */
#include "client/catalogues/widkatalogsysteme.h"

#include "ui_widkatalogsysteme.h"

#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/widkatalogsystem.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"

#include <QToolButton>

WidKatalogSysteme::WidKatalogSysteme(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WidKatalogSysteme>())
{
    ui->setupUi(this);
    ui->But_add->setIcon(Tz::getIcon(Tz::IconAdd));
    auto *corner = new QToolButton(ui->TabWid_kataloge);
    corner->setObjectName(QStringLiteral("But_corner_add"));
    corner->setIcon(Tz::getIcon(Tz::IconAdd));
    corner->setToolTip(ui->But_add->text());
    ui->TabWid_kataloge->setCornerWidget(corner, Qt::TopLeftCorner);
    baueTypen();

    connect(corner, &QToolButton::clicked, this, &WidKatalogSysteme::slotAddKatalog);
    connect(ui->But_add, &QToolButton::clicked, this, &WidKatalogSysteme::slotAddKatalog);
    connect(ui->TabWid_kataloge, &QTabWidget::tabCloseRequested, this, &WidKatalogSysteme::slotRemoveKatalog);
    refreshTabs();
}

WidKatalogSysteme::~WidKatalogSysteme() = default;

void WidKatalogSysteme::baueTypen()
{
    m_typen.clear();
    // Tries the ids 0 to 20 and keeps those with a kind of import other than MDM. A type with a
    // higher id would not be offered until this limit is raised.
    for (int typ = 0; typ <= 20; ++typ) {
        const int art = ExternerWarenkorb::getImportArt(typ);
        if (art != ExternerWarenkorb::ImportKeine && art != ExternerWarenkorb::ImportMdm)
            m_typen.insert(typ);
    }
}

void WidKatalogSysteme::setModus(int modus)
{
    m_modus = modus;
    baueTypen();
}

WidKatalogSystem *WidKatalogSysteme::seite(int index) const
{
    // Gives null for an index outside the tabs or a widget of another class, which callers have to
    // test for.
    return qobject_cast<WidKatalogSystem *>(ui->TabWid_kataloge->widget(index));
}

QString WidKatalogSysteme::getTitel(const QString &name, int index) const
{
    const QString titel = name.simplified();
    // Tabs count from 0 and titles from 1, so the first page without a name is called "Katalog 1".
    return titel.isEmpty() ? tr("Katalog %1").arg(index + 1) : titel;
}

void WidKatalogSysteme::refreshTabs()
{
    const int anzahl = ui->TabWid_kataloge->count();
    for (int i = 0; i < anzahl; ++i) {
        if (WidKatalogSystem *s = seite(i))
            ui->TabWid_kataloge->setTabText(i, getTitel(s->getName(), i));
    }
    // Without tabs a separate area takes the place of the tab widget, whose corner button is
    // hidden along with it.
    ui->Wid_leer->setVisible(anzahl == 0);
    ui->TabWid_kataloge->setVisible(anzahl > 0);
}

WidKatalogSystem *WidKatalogSysteme::neueSeite()
{
    auto *s = new WidKatalogSystem(ui->TabWid_kataloge);
    // The types must be in place before loadSettings, which looks up the stored type among them.
    s->setTypen(m_typen);
    connect(s, &WidKatalogSystem::nameChanged, this, &WidKatalogSysteme::slotTabNameChanged);
    return s;
}

void WidKatalogSysteme::loadSettings(const KatalogSystemSettings &settings)
{
    while (ui->TabWid_kataloge->count() > 0) {
        QWidget *alt = ui->TabWid_kataloge->widget(0);
        ui->TabWid_kataloge->removeTab(0);
        // removeTab only takes the page out of the tab widget and does not delete it, so that is
        // done here.
        delete alt;
    }
    refreshTabs();
    for (int i = 0; i < settings.count(); ++i) {
        WidKatalogSystem *s = neueSeite();
        // Added before it is loaded, so that slotTabNameChanged finds the tab when the name is
        // set. Pages without a name get their numbered title from the refresh at the end.
        ui->TabWid_kataloge->addTab(s, QString());
        s->loadSettings(settings, i);
    }
    refreshTabs();
}

bool WidKatalogSysteme::pruefeEingaben()
{
    for (int i = 0; i < ui->TabWid_kataloge->count(); ++i) {
        WidKatalogSystem *s = seite(i);
        // The first pass is silent; the page at fault is brought to the front and then checked
        // again with its message.
        if (!s || s->checkEingaben(false))
            continue;
        // The message is about this page: it shows over it.
        ui->TabWid_kataloge->setCurrentIndex(i);
        s->checkEingaben();
        return false;
    }
    return true;
}

bool WidKatalogSysteme::saveSettings(KatalogSystemSettings &settings)
{
    // Comes before clear, so that a refused entry leaves the settings as they were.
    if (!pruefeEingaben())
        return false;
    settings.clear();
    for (int i = 0; i < ui->TabWid_kataloge->count(); ++i) {
        if (WidKatalogSystem *s = seite(i))
            s->saveSettings(settings);
    }
    return true;
}

// Answers the same question as pruefeEingaben without a message, a change of tab or a change of
// focus.
bool WidKatalogSysteme::isEingabeGueltig() const
{
    for (int i = 0; i < ui->TabWid_kataloge->count(); ++i) {
        if (WidKatalogSystem *s = seite(i); s && !s->checkEingaben(false))
            return false;
    }
    return true;
}

void WidKatalogSysteme::slotAddKatalog()
{
    WidKatalogSystem *s = neueSeite();
    ui->TabWid_kataloge->addTab(s, QString());
    refreshTabs();
    // The new page is where the user goes on; the focus must not fall to
    // whatever field comes next in the window, where typing would replace it.
    ui->TabWid_kataloge->setCurrentWidget(s);
    s->setFokusErstesPflichtfeld();
}

void WidKatalogSysteme::slotRemoveKatalog(int index)
{
    Tz::removeTab(ui->TabWid_kataloge, index);
    // Numbered titles depend on the position: once the first of three pages without names is gone,
    // "Katalog 2" and "Katalog 3" become "Katalog 1" and "Katalog 2".
    refreshTabs();
}

void WidKatalogSysteme::slotTabNameChanged(QString newname)
{
    // The page that changed, which is the current one while the user types;
    // a page filled by a load is not necessarily current.
    int index = ui->TabWid_kataloge->indexOf(qobject_cast<QWidget *>(sender()));
    // Without a sender that is one of the tabs, the name is taken to belong to the current page.
    if (index < 0)
        index = ui->TabWid_kataloge->currentIndex();
    if (index >= 0)
        ui->TabWid_kataloge->setTabText(index, getTitel(newname, index));
}
