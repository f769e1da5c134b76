#pragma once

#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "utils/tzimage.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

namespace Ui {
class DlgKordoBemerkung;
}

// Collects a remark and photos that the customer adds to an existing
// document, and sends them. Sending needs at least one of the two, so no
// empty remark reaches the server. The dialog and what was entered stay
// until the server has the remark: a send that failed, or whose outcome
// stayed unknown, leaves them for another try, and before the same document
// gets a remark again the server is asked whether the earlier one arrived.
class DlgKordoBemerkung : public QDialog
{
    Q_OBJECT

public:
    explicit DlgKordoBemerkung(QWidget *parent = nullptr);
    ~DlgKordoBemerkung() override;

    // The document the remark goes to: "Senden" sends it, and the dialog
    // ends once the server has it. Without one the dialog only collects.
    void setBeleg(const PelmoraBelegWrapper &beleg) { m_beleg = beleg; }

    // Without leading and trailing white space.
    QString getBemerkung() const;
    // The attached pictures in list order; other documents are left out.
    QList<TzImage> getBilder() const;

signals:
    void stateChanged(PelmoraClientConnector::State state, const QString &text);

public slots:
    void accept() override;
    void reject() override;

private:
    // The record of a send the server filed: it goes as the dialog ends,
    // once the clerk has read the box that says so (the caller's, shown
    // while the dialog still lives); a kill before leaves it for the next
    // start to name.
    QString m_erfassterVermerk;
    // An earlier remark on the document whose outcome is unknown may have
    // arrived: false when nothing is to be sent now (it arrived, or the
    // server could not be asked, which the clerk has read).
    bool pruefeFruehere();
    void sende();

    std::unique_ptr<Ui::DlgKordoBemerkung> ui;
    PelmoraBelegWrapper m_beleg;
    int m_sendeSperre = 0;
    // The sends of unknown outcome of a remark on the document that this
    // send goes over (the clerk said "Trotzdem senden").
    QList<KordoVersandVermerk> m_ueberholt;
};
