/*
 * Builds the country list in three groups and translates between the numeric ids of the rows and
 * the three-letter codes that Land and landActivated use.
 */
#include "widgets/comboland.h"

namespace {

// Ids this small are no country: an empty choice.
bool isKeinLand(int landId)
{
    return landId >= 0 && landId <= 3;
}

} // namespace

ComboLand::ComboLand(QWidget *parent)
    : TzComboBox(parent)
{
    setMinimumContentsLength(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setInsertPolicy(QComboBox::NoInsert);

    for (const QString &code : Land::getStandardLaender())
        addLand(code);
    insertSeparator(count());
    for (const QString &code : Land::getEULaender())
        addLand(code);
    insertSeparator(count());
    for (const QString &code : Land::getNichtEULaender())
        addLand(code);

    // Preselected before the connection below, so the default country is not reported as a choice.
    setCurrentItemEnum(Land::toLandId(Land::getStandardLand().getCode()));
    connect(this, &TzComboBox::itemEnumActivated, this, &ComboLand::slotLandActivated);
}

ComboLand::~ComboLand() = default;

void ComboLand::addLand(const QString &alpha3)
{
    const int id = Land::toLandId(alpha3);
    // A country that an earlier group already brought in is skipped, so it appears once, in the
    // first group that lists it.
    if (containsItemEnum(id))
        return;
    addItem(Land::getName(alpha3), id, QString(), 0);
    setItemSuchText(id, alpha3);
}

Land ComboLand::getLand() const
{
    const int id = currentItemEnum(0);
    // Ids 0 to 3 give an empty Land; any other id is turned back into its code.
    return isKeinLand(id) ? Land() : Land(Land::fromLandId(id));
}

void ComboLand::setLand(const Land &land)
{
    setCurrentItemEnum(Land::toLandId(land.getCode()));
}

void ComboLand::slotLandActivated(int land_id)
{
    emit landActivated(isKeinLand(land_id) ? QString() : Land::fromLandId(land_id));
}
