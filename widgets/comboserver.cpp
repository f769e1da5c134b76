/*
 * Runs one combo in two modes: entry 0 makes it editable for a typed address, a listed server
 * makes it a plain choice. Index changes by the user or by code reach slotActivated, which
 * switches the mode, and getServer reads either the line or the item's data to match. Leaving the
 * editable mode destroys the line edit, so setManuell sets up placeholder and validator each time.
 */
#include "widgets/comboserver.h"

#include "utils/tzeingabemuster.h"
#include "utils/tztexts.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

ComboServer::ComboServer(QWidget *parent)
    : QComboBox(parent)
{
    setDuplicatesEnabled(false);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(23);
    ensureManuellerEintrag();
    renewValidator();
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboServer::slotActivated);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ComboServer::slotActivated);
}

ComboServer::~ComboServer() = default;

void ComboServer::setManuell()
{
    // An editable combo copies the current item's text into its line, so the label of entry 0 is
    // emptied to let the placeholder show.
    setItemText(0, QString());
    setEditable(true);
    clearEditText();
    lineEdit()->setPlaceholderText(Tz::appendEllipsis(tr("Manuelle Serveradresse eingeben")));
    renewValidator();
}

void ComboServer::ensureManuellerEintrag()
{
    if (count() > 0)
        return;
    addItem(tr("Manuelle Eingabe"), QString());
    const QSignalBlocker blocker(this);
    setManuell();
}

void ComboServer::renewValidator()
{
    if (!isEditable())
        return;
    // The line edit does not own its validator, which belongs to the combo, so replacing it means
    // deleting the old one by hand.
    delete lineEdit()->validator();
    // A server's name is taken as typed: a validator drops the keys it does
    // not like, a blank or the "/" of "https://", and a name other than the
    // one typed was saved without a word. The owner checks it with
    // Tz::pruefeServername, which says what is wrong.
    if (m_adressTyp != 1) {
        lineEdit()->setValidator(nullptr);
        return;
    }
    lineEdit()->setValidator(
        new QRegularExpressionValidator(Tz::getRegularExpression(Tz::MusterAdresseMitPfad, false), this));
}

void ComboServer::addServers(const ServerListe &server)
{
    ensureManuellerEintrag();
    for (const auto &eintrag : server)
        addItem(eintrag.second.simplified(), eintrag.first.trimmed());
}

void ComboServer::setServerList(const ServerListe &server)
{
    // Read before clear(), which would take the address away.
    const QString adresse = getServer();
    {
        // Unblocked, clear() would report index -1, and slotActivated would treat that as a listed
        // server.
        const QSignalBlocker blocker(this);
        clear();
    }
    addServers(server);
    setServer(adresse);
}

namespace {

ComboServer::ServerListe adressenZuerst(const QList<QPair<QString, QString>> &namenUndAdressen)
{
    ComboServer::ServerListe liste;
    for (const auto &eintrag : namenUndAdressen)
        liste.append(qMakePair(eintrag.second, eintrag.first));
    return liste;
}

} // namespace

void ComboServer::appendServerListe(const QList<QPair<QString, QString>> &namenUndAdressen)
{
    addServers(adressenZuerst(namenUndAdressen));
}

void ComboServer::setServerListe(const QList<QPair<QString, QString>> &namenUndAdressen)
{
    setServerList(adressenZuerst(namenUndAdressen));
}

QString ComboServer::getServer() const
{
    if (isEditable())
        return currentText();
    return currentData().toString();
}

void ComboServer::setServer(const QString &adresse)
{
    // Starts at 1 because entry 0 is the manual one and has no address. A display name is accepted
    // as well as an address.
    for (int i = 1; i < count(); ++i) {
        if (itemData(i).toString() == adresse || itemText(i) == adresse) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(0);
    // Item 0 may have been current already, so the line is put right here.
    const QSignalBlocker blocker(this);
    if (!isEditable())
        setManuell();
    // Comes last, since setManuell empties the line.
    setEditText(adresse);
}

void ComboServer::setAdressTyp(int typ)
{
    m_adressTyp = typ;
    renewValidator();
}

void ComboServer::slotActivated(int index)
{
    const QSignalBlocker blocker(this);
    if (index != 0) {
        setItemText(0, tr("Manuelle Eingabe"));
        setEditable(false);
    } else {
        setManuell();
    }
}

void ComboServer::showPopup()
{
    // Entry 0 needs its label while the list is open, but setting it overwrites the line of an
    // editable combo. The typed text is therefore saved first and put back after.
    if (currentIndex() == 0 && lineEdit())
        m_manuellerText = lineEdit()->text();
    setItemText(0, tr("Manuelle Eingabe"));
    if (currentIndex() == 0 && lineEdit())
        lineEdit()->setText(m_manuellerText);
    QComboBox::showPopup();
    m_popupOffen = true;
}

void ComboServer::hidePopup()
{
    QComboBox::hidePopup();
    // With no popup open the line is left alone, because m_manuellerText may then be older than
    // what was typed.
    if (m_popupOffen && currentIndex() == 0 && lineEdit())
        lineEdit()->setText(m_manuellerText);
    m_popupOffen = false;
}
