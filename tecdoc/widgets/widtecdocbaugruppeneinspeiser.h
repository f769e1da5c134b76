#pragma once

#include "tecdoc/tecdocfahrzeug.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QWidget>

#include <memory>

class QAction;
class TecDocConnector;

namespace Ui {
class WidTecDocBaugruppenEinspeiser;
}

// The editor of the supplier presets: the assembly-group tree on the left,
// and on the right what the chosen group shows: every supplier, what its
// parent group says, nothing (the group is hidden), or only the chosen
// suppliers. Every click is stored at once into the editor's own copy of the
// presets. Its action menu resets the presets and saves them to or loads
// them from a "bgz" file. The sort modes per group travel along in files;
// they are shown and edited only when the sort section is switched on.
class WidTecDocBaugruppenEinspeiser : public QWidget
{
    Q_OBJECT

public:
    // Data of the action menu's entries.
    enum Aktion : int { AktionZuruecksetzen = 0, AktionImportieren = 1, AktionExportieren = 2 };

    explicit WidTecDocBaugruppenEinspeiser(QWidget *parent = nullptr);
    ~WidTecDocBaugruppenEinspeiser() override;

    void setConnector(TecDocConnector *connector, const TecDocFahrzeug::FahrzeugID &fahrzeug,
                      const QSet<int> &einspeiserIds);
    void setEinspeiserVorgaben(const QMap<int, QList<int>> &vorgaben);
    void setSortierungVorgaben(const QMap<int, int> &vorgaben);
    void setSortierungVisible(bool visible);
    void setAktionVisible(bool visible);
    QMap<int, QList<int>> getEinspeiserVorgaben() const { return m_einspeiserVorgaben; }
    QMap<int, int> getSortierungVorgaben() const { return m_sortierungVorgaben; }
    bool hasBaugruppen() const;
    void selectBaugruppe(int baugruppenId);

    // The presets file's contents: indented JSON with the supplier lists under
    // "e" (ids as texts) and the sort modes under "s".
    static QByteArray toDatei(const QMap<int, QList<int>> &einspeiser, const QMap<int, int> &sortierung);

public slots:
    void slotBaugruppeSelected(int baugruppenid);
    void slotCheckWidgets();
    void slotBaugruppenSettingsChanged();
    void slotAktion(QAction *action);

signals:
    void changed();

private:
    // The groups and the suppliers, asked for; a load without an answer says
    // so above the tree, whose "Erneut laden" asks for both again.
    void lade();
    void importieren();
    int getAktuelleBaugruppe() const;

    std::unique_ptr<Ui::WidTecDocBaugruppenEinspeiser> ui;
    TecDocConnector *m_connector = nullptr;
    TecDocFahrzeug::FahrzeugID m_fahrzeug;
    QSet<int> m_einspeiserIds;
    QMap<int, QList<int>> m_einspeiserVorgaben;
    QMap<int, int> m_sortierungVorgaben;
    bool m_sortierung = false;
    // Whether the connector supplied the groups; the entry for searches
    // without group is in the tree either way.
    bool m_geladen = false;
};
