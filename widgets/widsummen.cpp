#include "widgets/widsummen.h"
#include "ui_widsummen.h"

#include "utils/tzfarben.h"
#include "utils/tzwidgetutils.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <functional>

namespace {

// The text of one total: whole where the bar has room for it; where the bar
// is narrower than its texts, shortened with "…" and whole in its tooltip.
// Its width never asks the window for more room.
class SummenLabel : public QLabel
{
public:
    explicit SummenLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

    void setSummenText(const QString &text)
    {
        setText(text);
        updateTooltip();
    }

    // Too narrow for caption and figure side by side: the figure stands
    // under its caption, whole, instead of being shortened.
    void setZweiZeilen(bool zweiZeilen)
    {
        if (zweiZeilen == m_zweiZeilen)
            return;
        m_zweiZeilen = zweiZeilen;
        updateGeometry();
        updateTooltip();
        update();
    }

    QSize minimumSizeHint() const override
    {
        const QSize voll = QLabel::minimumSizeHint();
        const QMargins rand = contentsMargins();
        const int kurz = fontMetrics().horizontalAdvance(text().left(3) + QChar(0x2026)) + rand.left() + rand.right();
        const int hoehe = m_zweiZeilen ? voll.height() + fontMetrics().lineSpacing() : voll.height();
        return QSize(qMin(voll.width(), kurz), hoehe);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect rechteck = contentsRect();
        style()->drawItemText(&painter, rechteck, int(alignment()), palette(), isEnabled(), gekuerzt(rechteck.width()),
                              foregroundRole());
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        updateTooltip();
        if (m_beiNeuerBreite)
            m_beiNeuerBreite();
    }

public:
    // The bar learns the width its layout really gave the field: a share
    // rounded down or taken by a neighbour can leave it narrower than its
    // text although the bar as a whole is wide enough.
    void setBeiNeuerBreite(std::function<void()> beiNeuerBreite) { m_beiNeuerBreite = std::move(beiNeuerBreite); }

    // Shown and too narrow for its text on one line.
    bool istZuSchmal() const
    {
        return isVisible() && width() > 0
               && fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()) != text();
    }

private:
    QString gekuerzt(int breite) const
    {
        const QString ganz = text();
        const int trenner = ganz.indexOf(QLatin1String(": "));
        // Whether the text fits is what shortening it says: a text as wide as
        // the field by its advance can still be shortened for its last
        // glyph's overhang.
        const QString eineZeile = fontMetrics().elidedText(ganz, Qt::ElideRight, breite);
        if (!m_zweiZeilen || trenner < 1 || eineZeile == ganz)
            return eineZeile;
        return fontMetrics().elidedText(ganz.left(trenner + 1), Qt::ElideRight, breite) + QLatin1Char('\n')
               + fontMetrics().elidedText(ganz.mid(trenner + 2), Qt::ElideRight, breite);
    }

    void updateTooltip()
    {
        // What the field shows, for whoever checks that a figure is whole.
        const QString gezeigt = gekuerzt(contentsRect().width());
        setProperty("angezeigterText", gezeigt);
        setToolTip(gezeigt.contains(QChar(0x2026)) ? text() : QString());
    }

    bool m_zweiZeilen = false;
    std::function<void()> m_beiNeuerBreite;
};

// Availability as the owner reports it: the owner has a value for the kind.
constexpr int kVerfuegbar = 2;
constexpr int kNichtVerfuegbar = 0;
// The bar's height without any field.
constexpr int kMindestHoehe = 10;

// A field that was just made is hidden until its shown parent gets round to
// showing it; only a hide() counts as taking it off the bar.
bool istAusgeblendet(const QWidget *feld)
{
    return feld->isHidden() && feld->testAttribute(Qt::WA_WState_ExplicitShowHide);
}
} // namespace

WidSummen::WidSummen(QWidget *parent) : QWidget(parent), m_ui(new Ui::WidSummen)
{
    m_ui->setupUi(this);
}

WidSummen::~WidSummen()
{
    delete m_ui;
}

QList<int> WidSummen::getStandardSummen() const
{
    return getAngeboteneSummen();
}

int WidSummen::getRahmenAbstand() const
{
    return 4;
}

QString WidSummen::getSummenName(int summe) const
{
    switch (summe) {
    case Anzahl:
        return tr("Anzahl");
    case Gewicht:
        return tr("Gewicht");
    case PfandNetto:
        return tr("Pfand (netto)");
    case EinkaufspreisNetto:
        return tr("Einkaufspreis (netto)");
    case EinkaufspreisBrutto:
        return tr("Einkaufspreis (brutto)");
    case VerkaufspreisNetto:
        return tr("Verkaufspreis (netto)");
    case VerkaufspreisBrutto:
        return tr("Verkaufspreis (brutto)");
    case ListenpreisNetto:
        return tr("Listenpreis (netto)");
    case ListenpreisBrutto:
        return tr("Listenpreis (brutto)");
    case Rohertrag:
        return tr("Rohertrag");
    case Marge:
        return tr("Marge");
    case OffenerBetrag:
        return tr("Offener Betrag");
    case Bezahlen:
        return tr("Bezahlen");
    case Steuern:
        return tr("Steuern");
    case RohertragArtikel:
        return tr("Rohertrag (nur Artikel)");
    case MargeArtikel:
        return tr("Marge (nur Artikel)");
    case AddiertesVolumen:
        return tr("Addiertes Volumen");
    case Skontoabzug:
        return tr("Skontoabzug");
    default:
        return QString();
    }
}

void WidSummen::setSummenText(int summe, const QString &text)
{
    if (summe != KeineSumme && !getAngeboteneSummen().contains(summe))
        return;
    addSummenFeld(summe);
    static_cast<SummenLabel *>(m_felder.value(summe).second)->setSummenText(text);
    updateKeineSumme();
    updateAnteile();
}

void WidSummen::setSummeVerfuegbar(int summe, bool verfuegbar)
{
    m_verfuegbar.insert(summe, verfuegbar ? kVerfuegbar : kNichtVerfuegbar);
    updateSichtbarkeit(summe);
}

void WidSummen::updateFarben()
{
    const QList<int> angeboten = getAngeboteneSummen();
    for (int summe : angeboten) {
        if (m_felder.contains(summe))
            applyFarbe(summe);
    }
}

QFrame *WidSummen::getSummenFeld(int summe) const
{
    return m_felder.value(summe).first;
}

bool WidSummen::isGewaehlt(int summe) const
{
    return m_felder.contains(summe);
}

void WidSummen::addSummenFeld(int summe)
{
    if (m_felder.contains(summe))
        return;
    const int abstand = getRahmenAbstand();

    auto *rahmen = new QFrame(m_ui->Widget);
    rahmen->setFrameShape(QFrame::Panel);
    rahmen->setFrameShadow(QFrame::Sunken);
    rahmen->setLineWidth(1);
    // Across, a field may become narrower than its text (which is then
    // shortened): a bar as wide as all its texts would widen the window.
    rahmen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);

    auto *label = new SummenLabel(rahmen);
    label->setBeiNeuerBreite([this] { updateZeilen(); });
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);

    auto *layout = new QGridLayout(rahmen);
    layout->setContentsMargins(abstand, abstand, abstand, abstand);
    layout->addWidget(label, 0, 0);

    m_felder.insert(summe, qMakePair(rahmen, label));
    applyFarbe(summe);
    m_verfuegbar.insert(summe, kVerfuegbar);
    m_ui->Layout->addWidget(rahmen);
    updateMindestHoehe();
}

void WidSummen::applyFarbe(int summe)
{
    const QColor farbe = getFarbe(summe);
    const QPair<QFrame *, QLabel *> feld = m_felder.value(summe);
    if (!farbe.isValid()) {
        // The sunken frame draws its lower and right edge in the light
        // colour, which vanishes on a light background: the field would look
        // cut off at its right. Those edges take the middle shade instead.
        QPalette rahmen = feld.first->palette();
        rahmen.setColor(QPalette::Light, rahmen.color(QPalette::Mid));
        feld.first->setPalette(rahmen);
    } else {
        Tz::setBackgroundColor(feld.first, farbe, 255);
        const QColor text = Tz::getTextColorForBackground(farbe);
        Tz::setTextColor(feld.second, text, 255);
        QPalette palette = feld.second->palette();
        palette.setColor(QPalette::Disabled, feld.second->foregroundRole(), text);
        feld.second->setPalette(palette);
    }
    // A total is read, whatever state the window is in: in every group the
    // text keeps a contrast fit for reading with its background (the style's
    // disabled grey on a coloured field could hardly be read).
    QPalette palette = feld.second->palette();
    bool geaendert = false;
    for (const QPalette::ColorGroup gruppe : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const QColor hintergrund = feld.first->palette().color(gruppe, feld.first->backgroundRole());
        const QColor text = palette.color(gruppe, feld.second->foregroundRole());
        const QColor lesbar = Tz::getLesbareFarbe(hintergrund, text);
        if (lesbar != text) {
            palette.setColor(gruppe, feld.second->foregroundRole(), lesbar);
            geaendert = true;
        }
    }
    if (geaendert)
        feld.second->setPalette(palette);
}

void WidSummen::updateMindestHoehe()
{
    // The bar is never squeezed below the height at which its texts can be
    // read: in a crowded panel its fields would become coloured strips.
    int hoehe = kMindestHoehe;
    for (auto it = m_felder.cbegin(); it != m_felder.cend(); ++it) {
        const QFrame *rahmen = it.value().first;
        if (istAusgeblendet(rahmen))
            continue;
        const QMargins rand = rahmen->layout()->contentsMargins();
        hoehe = qMax(hoehe, it.value().second->minimumSizeHint().height() + rand.top() + rand.bottom()
                                + 2 * rahmen->frameWidth());
    }
    setMinimumHeight(hoehe);
}

void WidSummen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateMindestHoehe();
    else if (event->type() == QEvent::PaletteChange)
        updateFarben();
}

void WidSummen::updateSichtbarkeit(int summe)
{
    if (!m_felder.contains(summe))
        return;
    m_felder.value(summe).first->setVisible(m_verfuegbar.value(summe) == kVerfuegbar);
    updateKeineSumme();
    updateMindestHoehe();
    updateAnteile();
}

void WidSummen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateZeilen();
}

void WidSummen::updateZeilen()
{
    // Whether every shown field holds its text on one line; if not, each
    // field puts its figure under its caption.
    const QBoxLayout *reihe = m_ui->Layout;
    int noetig = 0;
    int felder = 0;
    for (auto it = m_felder.cbegin(); it != m_felder.cend(); ++it) {
        const QFrame *rahmen = it.value().first;
        if (istAusgeblendet(rahmen))
            continue;
        const QMargins rand = rahmen->layout()->contentsMargins();
        const QLabel *label = it.value().second;
        noetig += label->fontMetrics().horizontalAdvance(label->text()) + rand.left() + rand.right()
                  + 2 * rahmen->frameWidth() + 2;
        ++felder;
    }
    noetig += qMax(0, felder - 1) * qMax(0, reihe->spacing());
    const QMargins innen = reihe->contentsMargins();
    const int vorhanden = m_ui->Widget->contentsRect().width() - innen.left() - innen.right();
    bool zweiZeilen = felder > 0 && vorhanden > 0 && noetig > vorhanden;
    // The layout's shares are not exactly the texts' widths: a field it left
    // too narrow splits the bar as well.
    for (auto it = m_felder.cbegin(); it != m_felder.cend() && !zweiZeilen; ++it)
        zweiZeilen = !istAusgeblendet(it.value().first) && static_cast<const SummenLabel *>(it.value().second)->istZuSchmal();
    for (auto it = m_felder.cbegin(); it != m_felder.cend(); ++it)
        static_cast<SummenLabel *>(it.value().second)->setZweiZeilen(zweiZeilen);
    updateMindestHoehe();
}

void WidSummen::updateAnteile()
{
    // The fields share the bar in proportion to their texts: a long total is
    // not shortened while a short one beside it has room to spare.
    for (auto it = m_felder.cbegin(); it != m_felder.cend(); ++it) {
        const int index = m_ui->Layout->indexOf(it.value().first);
        const QLabel *label = it.value().second;
        if (index >= 0)
            m_ui->Layout->setStretch(index, qMax(1, label->fontMetrics().horizontalAdvance(label->text())));
    }
    updateZeilen();
}

void WidSummen::updateKeineSumme()
{
    for (auto it = m_felder.cbegin(); it != m_felder.cend(); ++it) {
        if (it.key() != KeineSumme && !istAusgeblendet(it.value().first)) {
            if (m_felder.contains(KeineSumme))
                m_felder.value(KeineSumme).first->hide();
            return;
        }
    }
    if (m_felder.contains(KeineSumme))
        m_felder.value(KeineSumme).first->show();
    else
        setSummenText(KeineSumme, tr("Keine Summe ausgewählt"));
}
