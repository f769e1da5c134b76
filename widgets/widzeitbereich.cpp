#include "widgets/widzeitbereich.h"
#include "ui_widzeitbereich.h"

#include "utils/tzdates.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"

#include <QAction>
#include <QMenu>

namespace {

// The Monday of the ISO week that holds the day.
QDate wochenBeginn(const QDate &tag)
{
    return tag.addDays(1 - tag.dayOfWeek());
}

QAction *addVorgabe(QMenu *menu, const QString &text, int daten)
{
    QAction *action = menu->addAction(text);
    action->setData(daten);
    return action;
}

} // namespace

WidZeitbereich::WidZeitbereich(QWidget *parent) : QWidget(parent), m_ui(new Ui::WidZeitbereich)
{
    m_ui->setupUi(this);
    // A typed date is taken once it is typed whole, not figure by figure:
    // each figure would move the other date along ("16" of "16.01.2020"
    // typed into "von" pulled "bis" to a date no one typed).
    for (QDateEdit *feld : {m_ui->DateEdit_von, m_ui->DateEdit_bis}) {
        Tz::initDatumsFeld(feld);
        feld->setKeyboardTracking(false);
        // A typed date is final once its typing ends: only then may the
        // one-year limit move the other field (see reportIntervall).
        connect(feld, &QDateEdit::editingFinished, this, &WidZeitbereich::kappeGetipptenBereich);
    }
    m_menu = new QMenu(m_ui->But);
    m_ui->But->setMenu(m_menu);

    connect(m_menu, &QMenu::aboutToShow, this, &WidZeitbereich::slotCheckMenu);
    connect(m_menu, &QMenu::triggered, this, &WidZeitbereich::slotVorgabeActivated);
    connect(m_ui->DateEdit_von, &QDateEdit::dateChanged, this, &WidZeitbereich::slotDateChanged);
    connect(m_ui->DateEdit_bis, &QDateEdit::dateChanged, this, &WidZeitbereich::slotDateChanged);

    m_ui->But->setIcon(Tz::getIcon(Tz::IconKalender));
    m_ui->But->setPopupMode(QToolButton::InstantPopup);

    m_neuAufbauen = true;
    const QDate heute = Tz::getHeute();
    m_ui->DateEdit_von->setDate(heute);
    m_ui->DateEdit_bis->setDate(heute);
}

WidZeitbereich::~WidZeitbereich()
{
    // The fields end their editing as they go, after the form is gone.
    for (QDateEdit *feld : {m_ui->DateEdit_von, m_ui->DateEdit_bis})
        disconnect(feld, nullptr, this, nullptr);
    delete m_ui;
}

void WidZeitbereich::setZeitbereich(const QDate &von, const QDate &bis)
{
    if (!von.isValid() || !bis.isValid())
        return;
    m_ui->DateEdit_von->setDate(qMin(von, bis));
    m_ui->DateEdit_bis->setDate(qMax(von, bis));
}

QDate WidZeitbereich::getVon() const
{
    return Tz::getValidDate(qMin(m_ui->DateEdit_von->date(), m_ui->DateEdit_bis->date()));
}

QDate WidZeitbereich::getBis() const
{
    return Tz::getValidDate(qMax(m_ui->DateEdit_von->date(), m_ui->DateEdit_bis->date()));
}

void WidZeitbereich::setMaximalEinJahr(bool maximalEinJahr)
{
    m_maximalEinJahr = maximalEinJahr;
}

void WidZeitbereich::slotCheckMenu()
{
    const QDate heute = Tz::getHeute();
    if (!m_neuAufbauen && heute == m_aufgebautAm)
        return;
    m_aufgebautAm = heute;
    fillVorgabeMenu();
}

void WidZeitbereich::fillVorgabeMenu()
{
    const QDate d = Tz::getHeute();
    // clear() drops the entries but not the submenus of the last build.
    qDeleteAll(m_menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    m_menu->clear();

    const QString klammer = QStringLiteral(" (%1)");
    addVorgabe(m_menu, tr("Heute") + klammer.arg(Tz::getWochentagsName(d.dayOfWeek())), 0);
    if (d.addDays(-1).dayOfWeek() != Qt::Sunday)
        addVorgabe(m_menu, tr("Gestern") + klammer.arg(Tz::getWochentagsName(d.addDays(-1).dayOfWeek())), 1);
    if (d.addDays(-2).dayOfWeek() != Qt::Sunday)
        addVorgabe(m_menu, tr("Vorgestern") + klammer.arg(Tz::getWochentagsName(d.addDays(-2).dayOfWeek())), 2);

    QMenu *tage = m_menu->addMenu(tr("Weitere Tage"));
    for (int n = -3; n >= -32; --n) {
        const QDate tag = d.addDays(n);
        if (tag.dayOfWeek() == Qt::Sunday) {
            tage->addSeparator();
            continue;
        }
        addVorgabe(tage, Tz::getWochentagsName(tag.dayOfWeek()) + QStringLiteral(", ") + Tz::dateToString(tag, 0), n);
    }
    connect(tage, &QMenu::triggered, this, &WidZeitbereich::slotTagActivated);
    m_menu->addSeparator();

    const QString woche = QStringLiteral(" (%1. ") + tr("Woche") + QStringLiteral(")");
    addVorgabe(m_menu, tr("Diese Woche") + woche.arg(d.weekNumber()), 3);
    addVorgabe(m_menu, tr("Letzte Woche") + woche.arg(d.addDays(-7).weekNumber()), 4);
    QMenu *wochen = m_menu->addMenu(tr("Weitere Wochen"));
    int jahr = d.addDays(-14).year();
    for (int n = -14; n >= -217; n -= 7) {
        const QDate tag = d.addDays(n);
        if (tag.year() != jahr) {
            wochen->addSeparator();
            jahr = tag.year();
        }
        addVorgabe(wochen, tr("%1. Woche").arg(tag.weekNumber()), n);
    }
    connect(wochen, &QMenu::triggered, this, &WidZeitbereich::slotWocheActivated);
    m_menu->addSeparator();

    addVorgabe(m_menu, tr("Dieser Monat") + klammer.arg(Tz::getMonatsName(d.month())), 5);
    addVorgabe(m_menu, tr("Letzter Monat") + klammer.arg(Tz::getMonatsName((d.month() + 10) % 12 + 1)), 6);
    QMenu *monate = m_menu->addMenu(tr("Weitere Monate"));
    jahr = d.addMonths(-2).year();
    for (int n = -2; n >= -13; --n) {
        const QDate tag = d.addMonths(n);
        if (tag.year() != jahr) {
            monate->addSeparator();
            jahr = tag.year();
        }
        addVorgabe(monate, Tz::getMonatsName(tag.month()), n);
    }
    connect(monate, &QMenu::triggered, this, &WidZeitbereich::slotMonatActivated);
    m_menu->addSeparator();

    addVorgabe(m_menu, tr("Dieses Jahr") + klammer.arg(d.year()), 7);
    addVorgabe(m_menu, tr("Letztes Jahr") + klammer.arg(d.year() - 1), 8);
    QMenu *jahre = m_menu->addMenu(tr("Weitere Jahre"));
    for (int n = -2; n >= -6; --n)
        addVorgabe(jahre, QString::number(d.addYears(n).year()), n);
    connect(jahre, &QMenu::triggered, this, &WidZeitbereich::slotJahrActivated);

    m_neuAufbauen = false;
}

void WidZeitbereich::slotVorgabeActivated(QAction *action)
{
    const QDate t = Tz::getHeute();
    QDate von = m_ui->DateEdit_von->date();
    QDate bis = m_ui->DateEdit_bis->date();
    switch (action ? action->data().toInt() : -1) {
    case 0:
        von = bis = t;
        break;
    case 1:
        von = bis = t.addDays(-1);
        break;
    case 2:
        von = bis = t.addDays(-2);
        break;
    case 3:
        von = wochenBeginn(t);
        bis = von.addDays(6);
        break;
    case 4:
        von = wochenBeginn(t.addDays(-7));
        bis = von.addDays(6);
        break;
    case 5:
        von = QDate(t.year(), t.month(), 1);
        bis = t;
        break;
    case 6: {
        // Back by the day number plus two always lands in the previous month.
        const QDate vormonat = t.addDays(-(t.day() + 2));
        von = QDate(vormonat.year(), vormonat.month(), 1);
        bis = QDate(vormonat.year(), vormonat.month(), vormonat.daysInMonth());
        break;
    }
    case 7:
        von = QDate(t.year(), 1, 1);
        bis = t;
        break;
    case 8:
        von = QDate(t.year() - 1, 1, 1);
        bis = QDate(t.year() - 1, 12, 31);
        break;
    default:
        // Submenu entries arrive here too, after their own slot has set the dates.
        break;
    }
    setzeVorgabe(von, bis);
}

void WidZeitbereich::slotTagActivated(QAction *action)
{
    const QDate tag = Tz::getHeute().addDays(action->data().toInt());
    setzeVorgabe(tag, tag);
}

void WidZeitbereich::slotWocheActivated(QAction *action)
{
    const QDate x = Tz::getHeute().addDays(action->data().toInt());
    setzeVorgabe(wochenBeginn(x), wochenBeginn(x).addDays(6));
}

void WidZeitbereich::slotMonatActivated(QAction *action)
{
    const QDate x = Tz::getHeute().addMonths(action->data().toInt());
    setzeVorgabe(QDate(x.year(), x.month(), 1), QDate(x.year(), x.month(), x.daysInMonth()));
}

void WidZeitbereich::slotJahrActivated(QAction *action)
{
    const QDate x = Tz::getHeute().addYears(action->data().toInt());
    setzeVorgabe(QDate(x.year(), 1, 1), QDate(x.year(), 12, 31));
}

void WidZeitbereich::setzeVorgabe(const QDate &von, const QDate &bis)
{
    m_ui->DateEdit_von->setDate(von);
    m_ui->DateEdit_bis->setDate(bis);
    reportIntervall();
}

void WidZeitbereich::slotDateChanged(QDate date)
{
    Q_UNUSED(date)
    const bool vonAlt = m_ui->DateEdit_von->blockSignals(true);
    const bool bisAlt = m_ui->DateEdit_bis->blockSignals(true);
    // A date the user typed stays as typed, and so does the other one he may
    // have typed before: the range is read from the earlier to the later of
    // the two (getVon, getBis). Stepped with the arrows or chosen in the
    // calendar, the other date moves along.
    const bool umgekehrt = m_ui->DateEdit_bis->date() < m_ui->DateEdit_von->date();
    if (umgekehrt && !Tz::isDatumGetippt(qobject_cast<QDateTimeEdit *>(sender()))) {
        if (sender() == m_ui->DateEdit_von)
            m_ui->DateEdit_bis->setDate(m_ui->DateEdit_von->date());
        else if (sender() == m_ui->DateEdit_bis)
            m_ui->DateEdit_von->setDate(m_ui->DateEdit_bis->date());
    }
    reportIntervall();
    m_ui->DateEdit_von->blockSignals(vonAlt);
    m_ui->DateEdit_bis->blockSignals(bisAlt);
}

void WidZeitbereich::reportIntervall()
{
    const QDate von = getVon();
    QDate bis = getBis();
    if (m_maximalEinJahr) {
        if (von.isValid() && bis.isValid() && von.daysTo(bis) > 365)
            bis = von.addDays(365);
        // A date still being typed is no date yet: on the way the field
        // shows figures of it ("1" of "13" as January), and a date that
        // does not exist is refused and the field's date taken back. Moving
        // the other field to such a date would leave it moved; that waits
        // until the typing ends (kappeGetipptenBereich).
        if (!Tz::isDatumGetippt(m_ui->DateEdit_von) && !Tz::isDatumGetippt(m_ui->DateEdit_bis)) {
            // The later date is the end, in whichever field it was typed.
            const bool umgekehrt = m_ui->DateEdit_bis->date() < m_ui->DateEdit_von->date();
            (umgekehrt ? m_ui->DateEdit_von : m_ui->DateEdit_bis)->setDate(bis);
        }
    }
    emit intervallChanged(Datum(von), Datum(bis));
}

void WidZeitbereich::kappeGetipptenBereich()
{
    const QDate von = getVon();
    const QDate bis = getBis();
    if (!m_maximalEinJahr || !von.isValid() || !bis.isValid() || von.daysTo(bis) <= 365)
        return;
    const bool vonAlt = m_ui->DateEdit_von->blockSignals(true);
    const bool bisAlt = m_ui->DateEdit_bis->blockSignals(true);
    reportIntervall();
    m_ui->DateEdit_von->blockSignals(vonAlt);
    m_ui->DateEdit_bis->blockSignals(bisAlt);
}
