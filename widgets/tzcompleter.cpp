#include "widgets/tzcompleter.h"

#include <QStringListModel>

TzCompleter::TzCompleter(QObject *parent)
    : QCompleter(parent)
    , m_model(new QStringListModel(this))
{
}

TzCompleter::~TzCompleter()
{
    delete m_model;
}

void TzCompleter::addEintrag(const QString &text)
{
    const QString eintrag = text.trimmed();
    QStringList liste = m_model->stringList();
    if (eintrag.isEmpty() || liste.contains(eintrag))
        return;
    liste.append(eintrag);
    m_reihenfolge.append(eintrag);
    while (liste.size() > m_maximum) {
        const QString aeltester = m_reihenfolge.takeFirst();
        liste.removeAll(aeltester);
    }
    m_model->setStringList(liste);
    m_model->sort(0, Qt::AscendingOrder);
    // Setting the model again would let QCompleter delete it, as it deletes
    // a replaced model that it is the parent of.
    if (model() != m_model)
        setModel(m_model);
}

void TzCompleter::addEintraege(const QStringList &texte)
{
    for (int i = texte.size() - 1; i >= 0; --i)
        addEintrag(texte.at(i));
}

QStringList TzCompleter::getEintraege() const
{
    return m_model->stringList();
}
