#include "widgets/widsummen.h"
#include "ui_widsummen.h"

#include "utils/tzfarben.h"
#include "utils/tzwidgetutils.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {
// Availability as the owner reports it: the owner has a value for the kind.
constexpr int kVerfuegbar = 2;
constexpr int kNichtVerfuegbar = 0;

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
    m_felder.value(summe).second->setText(text);
    updateKeineSumme();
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
    rahmen->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    auto *label = new QLabel(rahmen);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    auto *layout = new QGridLayout(rahmen);
    layout->setContentsMargins(abstand, abstand, abstand, abstand);
    layout->addWidget(label, 0, 0);

    m_felder.insert(summe, qMakePair(rahmen, label));
    applyFarbe(summe);
    m_verfuegbar.insert(summe, kVerfuegbar);
    m_ui->Layout->addWidget(rahmen);
}

void WidSummen::applyFarbe(int summe)
{
    const QColor farbe = getFarbe(summe);
    if (!farbe.isValid())
        return;
    const QPair<QFrame *, QLabel *> feld = m_felder.value(summe);
    Tz::setBackgroundColor(feld.first, farbe, 255);
    Tz::setTextColor(feld.second, Tz::getTextColorForBackground(farbe), 255);
}

void WidSummen::updateSichtbarkeit(int summe)
{
    if (!m_felder.contains(summe))
        return;
    m_felder.value(summe).first->setVisible(m_verfuegbar.value(summe) == kVerfuegbar);
    updateKeineSumme();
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
