#include "utils/tzsettings.h"

#include "utils/tzcodecs.h"
#include "utils/tzgeheimnisspeicher.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

#include <cstdlib>

namespace {

const QString kWindowPosition = QStringLiteral("Anpassen/WindowPosition/");
const QString kWindowSize = QStringLiteral("Anpassen/WindowSize/");
const QString kWindowMaximized = QStringLiteral("Anpassen/WindowMaximized/");
// A kept secret that lives in the desktop's secret store: this tag and the
// entry's name.
const QLatin1String kGeheimnisReferenz("SCHLUESSELBUND:");

// Guards the creation of the store and changes of product, scope and area.
QMutex s_instanceMutex;
TzSettings *s_instance = nullptr;

// Splits "a;b" into two numbers; anything but exactly two parts fails.
bool splitPair(const QString &text, int &a, int &b)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 2)
        return false;
    a = parts.at(0).toInt();
    b = parts.at(1).toInt();
    return true;
}

} // namespace

TzSettings::TzSettings(Product product, QSettings::Scope scope, int bereich)
    : m_scope(scope)
    , m_product(product)
    , m_bereich(bereich)
{
    open();
}

// Takes the write QSettings plans after a change (a posted update request)
// to the function set for it, while one is set.
class TzSettingsSchreibFilter : public QObject
{
public:
    explicit TzSettingsSchreibFilter(const TzSettings *settings) : m_settings(settings) {}

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::eventFilter(objekt, event);
        const std::function<void()> schreiben = m_settings->getSpaetesSchreiben();
        if (!schreiben)
            return false;
        schreiben();
        return true;
    }

private:
    const TzSettings *m_settings;
};

TzSettings::~TzSettings() = default;

std::function<void()> TzSettings::getSpaetesSchreiben() const
{
    QMutexLocker lock(&m_mutex);
    return m_spaetSchreiben;
}

void TzSettings::setSpaetesSchreiben(const void *besitzer, std::function<void()> schreiben)
{
    QMutexLocker lock(&m_mutex);
    if (!schreiben) {
        if (m_spaetBesitzer != besitzer)
            return;
        m_spaetBesitzer = nullptr;
        m_spaetSchreiben = nullptr;
        // Changes since the last sync are written by the event loop again.
        QCoreApplication::postEvent(m_settings.get(), new QEvent(QEvent::UpdateRequest));
        return;
    }
    m_spaetBesitzer = besitzer;
    m_spaetSchreiben = std::move(schreiben);
    if (!m_schreibFilter) {
        m_schreibFilter = std::make_unique<TzSettingsSchreibFilter>(this);
        m_schreibFilter->moveToThread(m_settings->thread());
        m_settings->installEventFilter(m_schreibFilter.get());
    }
}

QString TzSettings::getOrganisationName()
{
    return QStringLiteral("Vellgrund");
}

QString TzSettings::getApplicationName(int product)
{
    switch (product) {
    case Kesvan: return QStringLiteral("Kesvan");
    case PelmoraKordo: return QStringLiteral("PelmoraKordo");
    case PelmoraDienst: return QStringLiteral("PelmoraDienst");
    case KesvanDienst: return QStringLiteral("KesvanDienst");
    case Setup: return QStringLiteral("Setup");
    case KesvanApp: return QStringLiteral("KesvanApp");
    default: return QString();
    }
}

void TzSettings::open()
{
    QMutexLocker lock(&m_mutex);
    m_settings.reset();
    m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, m_scope, getOrganisationName(),
                                             getApplicationName(m_product));
    if (m_schreibFilter)
        m_settings->installEventFilter(m_schreibFilter.get());
    m_gruppenTiefe = 0;
    schuetzeDatei(false);
    if (m_bereich < 1) {
        Tz::logInternInfo(QStringLiteral("TzSettings-Root-Bereich wird verwendet (") + m_settings->fileName()
                          + QLatin1Char(')'));
    } else {
        m_settings->beginGroup(QString::number(m_bereich));
        Tz::logInternInfo(QStringLiteral("TzSettings-Bereich ") + QString::number(m_bereich)
                          + QStringLiteral(" wird verwendet (") + m_settings->fileName() + QLatin1Char(')'));
    }
}

void TzSettings::schuetzeDatei(bool anlegen)
{
    m_dateiGeschuetzt = anlegen;
    // The machine-wide settings are read by every user and hold no secrets.
    if (m_scope != QSettings::UserScope)
        return;
    const QFileInfo datei(m_settings->fileName());
    if (!datei.isAbsolute())
        return;
    const QString ordner = datei.absolutePath();
    if (anlegen ? !QDir().mkpath(ordner) : !QFileInfo::exists(ordner))
        return;
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The settings are written through a new file that takes over the old
    // one's permissions, so an empty file before the first value keeps even
    // that from others.
    QFile f(datei.absoluteFilePath());
    if (!f.exists()) {
        if (!anlegen || !f.open(QIODevice::WriteOnly))
            return;
        f.close();
    }
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

TzSettings *TzSettings::instance(Product product, QSettings::Scope scope, int bereich)
{
    QMutexLocker lock(&s_instanceMutex);
    if (!s_instance) {
        if (product == KeinProdukt) {
            Tz::logWarning(QString::fromLatin1(Q_FUNC_INFO),
                           QStringLiteral("TzSettings-Instanz wird ohne Produkt erzeugt, was sinnlos ist!"));
            std::exit(8);
        }
        s_instance = new TzSettings(product, scope, 0);
    }
    if (product != KeinProdukt) {
        QMutexLocker storeLock(&s_instance->m_mutex);
        if (product != s_instance->m_product || scope != s_instance->m_scope) {
            s_instance->m_product = product;
            s_instance->m_scope = scope;
            s_instance->open();
        }
    }
    if (bereich != -1) {
        QMutexLocker storeLock(&s_instance->m_mutex);
        if (bereich < 0)
            bereich = 0;
        if (bereich != s_instance->m_bereich) {
            s_instance->m_bereich = bereich;
            s_instance->open();
        }
    }
    return s_instance;
}

std::unique_ptr<TzSettings> TzSettings::create(Product product, QSettings::Scope scope)
{
    return std::unique_ptr<TzSettings>(new TzSettings(product, scope, 0));
}

QList<int> TzSettings::getKesvanBereiche()
{
    QList<int> bereiche;
    TzSettings store(Kesvan, QSettings::UserScope, 0);
    QMutexLocker lock(&store.m_mutex);
    const QStringList groups = store.m_settings->childGroups();
    for (const QString &group : groups) {
        bool ok = false;
        const int nummer = group.toInt(&ok);
        if (ok && nummer > 0)
            bereiche.append(nummer);
    }
    return bereiche;
}

TzSettings::Product TzSettings::getProduct() const
{
    QMutexLocker lock(&m_mutex);
    return m_product;
}

QSettings::Scope TzSettings::getScope() const
{
    QMutexLocker lock(&m_mutex);
    return m_scope;
}

int TzSettings::getBereich() const
{
    QMutexLocker lock(&m_mutex);
    return m_bereich;
}

QString TzSettings::fileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->fileName();
}

bool TzSettings::isWritable() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->isWritable();
}

void TzSettings::beginGroup(const QString &group)
{
    QMutexLocker lock(&m_mutex);
    m_settings->beginGroup(group);
    ++m_gruppenTiefe;
}

void TzSettings::endGroup()
{
    QMutexLocker lock(&m_mutex);
    if (m_gruppenTiefe == 0) {
        Tz::logWarning(QString::fromLatin1(Q_FUNC_INFO), QStringLiteral("endGroup ohne offene Gruppe"));
        return;
    }
    m_settings->endGroup();
    --m_gruppenTiefe;
}

QStringList TzSettings::allKeys() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->allKeys();
}

QStringList TzSettings::childGroups() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->childGroups();
}

QStringList TzSettings::childKeys() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->childKeys();
}

bool TzSettings::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

void TzSettings::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
}

void TzSettings::removeStartingWith(const QString &prefix)
{
    QMutexLocker lock(&m_mutex);
    const QStringList keys = m_settings->allKeys();
    for (const QString &key : keys) {
        if (key.startsWith(prefix))
            m_settings->remove(key);
    }
}

void TzSettings::sync()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

void TzSettings::ueberlasseSchreiben()
{
    QMutexLocker lock(&m_mutex);
    // QSettings marks itself as changed until its next sync and plans that
    // sync as a posted event of its own; only the event goes.
    if (m_settings->thread() == QThread::currentThread())
        QCoreApplication::removePostedEvents(m_settings.get(), QEvent::UpdateRequest);
}

QSettings::Status TzSettings::status() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->status();
}

QVariant TzSettings::value(const QString &key, const QVariant &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key, defaultValue);
}

void TzSettings::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    if (!m_dateiGeschuetzt)
        schuetzeDatei(true);
    m_settings->setValue(key, value);
}

bool TzSettings::getBool(const QString &key, bool defaultValue) const
{
    return value(key, defaultValue).toBool();
}

int TzSettings::getInt(const QString &key, int defaultValue) const
{
    return value(key, defaultValue).toInt();
}

double TzSettings::getDouble(const QString &key, double defaultValue) const
{
    return value(key, defaultValue).toDouble();
}

QString TzSettings::getString(const QString &key, const QString &defaultValue) const
{
    return value(key, defaultValue).toString();
}

QStringList TzSettings::getStringList(const QString &key, const QStringList &defaultValue) const
{
    return value(key, defaultValue).toStringList();
}

QList<int> TzSettings::getIntList(const QString &key, const QList<int> &defaultValue) const
{
    QStringList defaultTexts;
    for (int zahl : defaultValue)
        defaultTexts.append(QString::number(zahl));
    QList<int> result;
    const QStringList texts = getStringList(key, defaultTexts);
    for (const QString &text : texts)
        result.append(text.toInt());
    return result;
}

QColor TzSettings::getColor(const QString &key, const QColor &defaultValue) const
{
    const QString text = getString(key);
    if (text.isEmpty())
        return defaultValue;
    return QColor(text);
}

TzImage TzSettings::getImage(const QString &key) const
{
    return TzImage(getString(key));
}

QJsonDocument TzSettings::getJson(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    const QVariant stored = value(key);
    QJsonDocument doc = Tz::jsonFromBase64(stored.toString());
    if (doc.isNull() && stored.type() == QVariant::ByteArray) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QJsonDocument binary = QJsonDocument::fromBinaryData(stored.toByteArray(), QJsonDocument::Validate);
        QT_WARNING_POP
        if (!binary.isNull()) {
            setJson(key, binary);
            return binary;
        }
    }
    return doc;
}

void TzSettings::setBool(const QString &key, bool value)
{
    setValue(key, value);
}

void TzSettings::setInt(const QString &key, int value)
{
    setValue(key, value);
}

void TzSettings::setDouble(const QString &key, double value)
{
    setValue(key, value);
}

void TzSettings::setString(const QString &key, const QString &value)
{
    setValue(key, value);
}

bool TzSettings::isGeheimnisReferenz(const QString &gespeichert)
{
    return gespeichert.startsWith(kGeheimnisReferenz);
}

QString TzSettings::getGeheimnisEintrag(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const QString gruppe = m_settings->group();
    return getApplicationName(m_product) + QLatin1Char('/') + (gruppe.isEmpty() ? key : gruppe + QLatin1Char('/') + key);
}

QString TzSettings::speichereGeheimnis(const QString &name, const QString &value, const QString &bisher) const
{
    if (value.isEmpty()) {
        TzGeheimnisSpeicher::loesche(getGeheimnisEintrag(name));
        return QString();
    }
    const QString eintrag = getGeheimnisEintrag(name);
    if (TzGeheimnisSpeicher::schreibe(eintrag, value))
        return kGeheimnisReferenz + eintrag;
    // The user hears of a secret that goes to the file now, not again of one
    // that lay there already.
    if (bisher.isEmpty() || isGeheimnisReferenz(bisher) || Tz::unscramblePasswort(bisher) != value)
        TzGeheimnisSpeicher::merkeInDatei(name);
    return Tz::scramblePasswort(value);
}

QString TzSettings::leseGeheimnis(const QString &gespeichert, bool *unlesbar, bool *fehlt) const
{
    if (unlesbar)
        *unlesbar = false;
    if (fehlt)
        *fehlt = false;
    if (!isGeheimnisReferenz(gespeichert))
        return Tz::unscramblePasswort(gespeichert);
    QString geheimnis;
    if (!TzGeheimnisSpeicher::lese(gespeichert.mid(kGeheimnisReferenz.size()), geheimnis, fehlt)) {
        if (unlesbar)
            *unlesbar = true;
        return QString();
    }
    return geheimnis;
}

QString TzSettings::getGeheimnis(const QString &key, bool *unlesbar, bool *fehlt) const
{
    return leseGeheimnis(getString(key), unlesbar, fehlt);
}

void TzSettings::setGeheimnis(const QString &key, const QString &value)
{
    const QString bisher = getString(key);
    if (value.isEmpty()) {
        bool unlesbar = false;
        leseGeheimnis(bisher, &unlesbar);
        if (unlesbar) {
            Tz::logInfo(QStringLiteral("Geheimnis im Schlüsselbund ist derzeit nicht lesbar und bleibt gespeichert"),
                        key);
            return;
        }
    }
    setString(key, speichereGeheimnis(key, value, bisher));
}

void TzSettings::uebernimmGeheimnis(const QString &key)
{
    const QString bisher = getString(key);
    if (bisher.isEmpty() || isGeheimnisReferenz(bisher))
        return;
    const QString geheimnis = leseGeheimnis(bisher);
    if (!geheimnis.isEmpty() && TzGeheimnisSpeicher::isVerfuegbar())
        setGeheimnis(key, geheimnis);
}

void TzSettings::loescheGeheimnisReferenz(const QString &gespeichert)
{
    if (isGeheimnisReferenz(gespeichert))
        TzGeheimnisSpeicher::loesche(gespeichert.mid(kGeheimnisReferenz.size()));
}

void TzSettings::loescheGeheimnisse(const QString &prefix, const QStringList &behalten)
{
    const QStringList keys = allKeys();
    for (const QString &key : keys) {
        const QString gespeichert = getString(key);
        if (key.startsWith(prefix) && !behalten.contains(gespeichert))
            loescheGeheimnisReferenz(gespeichert);
    }
}

void TzSettings::setStringList(const QString &key, const QStringList &value)
{
    setValue(key, value);
}

void TzSettings::setIntList(const QString &key, const QList<int> &value)
{
    QStringList texts;
    for (int zahl : value)
        texts.append(QString::number(zahl));
    setStringList(key, texts);
}

void TzSettings::setColor(const QString &key, const QColor &value)
{
    // An invalid colour would otherwise come back as black; stored empty it
    // reads back as the caller's default.
    setString(key, value.isValid() ? value.name() : QString());
}

void TzSettings::setImage(const QString &key, const TzImage &value)
{
    setString(key, value.toBase64(TzImage::PNG));
}

void TzSettings::setJson(const QString &key, const QJsonDocument &value)
{
    setString(key, Tz::jsonToBase64(value));
}

QPoint TzSettings::getWindowPosition(const QString &windowName) const
{
    int x = 0;
    int y = 0;
    if (!splitPair(getString(kWindowPosition + windowName), x, y))
        return QPoint(0, 0);
    return QPoint(x, y);
}

QSize TzSettings::getWindowSize(const QString &windowName) const
{
    int w = 0;
    int h = 0;
    if (!splitPair(getString(kWindowSize + windowName), w, h))
        return QSize();
    return QSize(w, h);
}

bool TzSettings::isWindowMaximized(const QString &windowName) const
{
    return getBool(kWindowMaximized + windowName, false);
}

bool TzSettings::hasWindowGeometry(const QString &windowName) const
{
    return !getString(kWindowPosition + windowName).isEmpty() || !getString(kWindowSize + windowName).isEmpty();
}

void TzSettings::setWindowGeometry(const QString &windowName, const QSize &size, const QPoint &position,
                                   bool maximized)
{
    QMutexLocker lock(&m_mutex);
    setString(kWindowSize + windowName,
              QString::number(size.width()) + QLatin1Char(';') + QString::number(size.height()));
    setString(kWindowPosition + windowName,
              QString::number(position.x()) + QLatin1Char(';') + QString::number(position.y()));
    setBool(kWindowMaximized + windowName, maximized);
}
