/*
 * Fills a combo box with named ordering systems and reports the user's choice as a kind, with 0
 * standing for none. A rebuild remembers the kind, refills the rows with signals blocked, restores
 * the selection and only then starts the worker for rows without a logo. Changes made by code stay
 * silent.
 */
#include "client/catalogues/comboonlinesystem.h"

#include "widgets/faviconworker.h"

#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>

ComboOnlineSystem::ComboOnlineSystem(QWidget *parent)
    : ComboFavicons(parent)
{
    // The signal carries the kind by its alias, also to queued receivers.
    qRegisterMetaType<OnlineSystemDaten::Typ>("OnlineSystemDaten::Typ");
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setWheelEnabled(true);
    // activated comes only from a user's pick, even of the row already selected, so receivers may
    // get an unchanged kind.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboOnlineSystem::slotCurrentChanged);
}

QString ComboOnlineSystem::getCacheKeyPrefix() const
{
    return QStringLiteral("onlinesystem");
}

void ComboOnlineSystem::setOnlineSysteme(const QList<OnlineSystemDaten::Typ> &typen, FaviconWorker *worker)
{
    // Read before clear(), which drops the selection.
    const OnlineSystemDaten::Typ bisher = getTyp();
    QMap<int, QUrl> urls;
    {
        const QSignalBlocker blocker(this);
        clear();

        QList<QPair<OnlineSystemDaten::Typ, QString>> systeme;
        for (OnlineSystemDaten::Typ typ : typen) {
            const QString name = OnlineSystemDaten::getTypName(typ);
            if (!name.isEmpty())
                systeme.append(qMakePair(typ, name));
        }
        // Names that differ only in case keep their order from typen.
        std::stable_sort(systeme.begin(), systeme.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.second, b.second, Qt::CaseInsensitive) < 0;
        });

        addItem(tr("Nicht verwenden"), 0);
        setItemBold(0, true);

        const QMap<OnlineSystemDaten::Typ, TzImage> logos = OnlineSystemDaten::getTypLogos(getFaviconSize());
        for (const auto &system : systeme) {
            const TzImage logo = logos.value(system.first);
            if (!logo.isNull()) {
                addPixmapItem(QPixmap::fromImage(logo), getCacheKey(system.first), system.second, system.first);
                continue;
            }
            addItem(system.second, system.first);
            const QUrl url = OnlineSystemDaten::getAnbieterUrl(system.first);
            if (url.isValid())
                urls.insert(system.first, url);
        }

        // If kind 7 was chosen and typen no longer holds it, getTyp() gives 0 from here on,
        // without a signal.
        if (!setCurrentItemEnum(bisher))
            setCurrentItemEnum(0);
    }
    // The worker is started even when urls is empty.
    if (worker) {
        worker->setUrls(urls);
        startFaviconWorker(worker);
    }
}

OnlineSystemDaten::Typ ComboOnlineSystem::getTyp() const
{
    // A combo without a selection, as before the first fill, also counts as 0.
    return hasCurrentItem() ? currentItemEnum(0) : 0;
}

void ComboOnlineSystem::setTyp(OnlineSystemDaten::Typ typ)
{
    const QSignalBlocker blocker(this);
    if (!setCurrentItemEnum(typ))
        setCurrentItemEnum(0);
}

void ComboOnlineSystem::slotCurrentChanged()
{
    emit currentTypChanged(getTyp());
}
