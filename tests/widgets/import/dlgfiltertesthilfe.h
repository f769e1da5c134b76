#pragma once

#include "tests/support/importattributtestliste.h"
#include "utils/import/datenfilter.h"
#include "utils/tzmeldung.h"
#include "utils/tzsmartpointer.h"
#include "widgets/import/dlgfilter.h"
#include "widgets/views/tztreeview.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Driving the filter dialog as a user does, for its tests.
namespace DlgFilterTestHilfe {

using namespace ImportAttributTestListe;

inline TzSmartPointer<DatenFilter> neuerFilter()
{
    return TzSmartPointer<DatenFilter>(new DatenFilter(attribute()));
}

template<class T>
T *kind(const QWidget *dlg, const char *name)
{
    T *w = dlg->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

inline TzTreeView *liste(const QWidget *dlg)
{
    return kind<TzTreeView>(dlg, "TreeView");
}

inline QStringList zeilen(const QWidget *dlg)
{
    QStringList texte;
    const TzTreeView *baum = liste(dlg);
    for (int r = 0; r < baum->model()->rowCount(); ++r)
        texte << baum->model()->index(r, 0).data().toString();
    return texte;
}

inline void waehleZeile(const QWidget *dlg, int row)
{
    TzTreeView *baum = liste(dlg);
    baum->setCurrentRecord(baum->getTopLevelRecord(row));
}

// The user picks a kind in the kind combo box.
inline void waehleTyp(const QWidget *dlg, int typ)
{
    auto *combo = kind<QComboBox>(dlg, "Combo_filtertyp");
    const int index = combo->findData(typ);
    QVERIFY2(index >= 0, "kind not offered");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Picks an item of a plain combo box as the user does.
inline void waehle(QComboBox *combo, int daten)
{
    const int index = combo->findData(daten);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline void klicke(QAbstractButton *knopf)
{
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, QPoint(6, knopf->height() / 2));
}

// Answers every message box from a list (the escape index when the list is
// empty) and writes down what was shown.
class Boxen
{
public:
    Boxen()
    {
        TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            gesehen.append(box);
            return antworten.isEmpty() ? box.escapeButton : antworten.takeFirst();
        });
    }
    ~Boxen() { TzMeldung::setBoxHook(TzMeldung::BoxHook()); }
    QStringList texte() const
    {
        QStringList t;
        for (const TzMeldung::Box &b : gesehen)
            t << b.text;
        return t;
    }

    QList<TzMeldung::Box> gesehen;
    QList<int> antworten;
};

// Chooses the entry with that text in the next context menu that opens.
inline void imMenu(const QString &eintrag, QStringList *gesehen = nullptr, QList<bool> *aktiv = nullptr)
{
    auto *timer = new QTimer();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        QAction *treffer = nullptr;
        for (QAction *a : menu->actions()) {
            if (gesehen)
                gesehen->append(a->text());
            if (aktiv)
                aktiv->append(a->isEnabled());
            if (a->text() == eintrag)
                treffer = a;
        }
        if (treffer && treffer->isEnabled()) {
            menu->setActiveAction(treffer);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    timer->start();
}

} // namespace DlgFilterTestHilfe
