/*
 * Holds the content base's destructor and the protocol version number.
 */
#include "protocol/model/pelmoracontent.h"

PelmoraContent::~PelmoraContent() = default;

TzVersion PelmoraContent::getProtokollVersion()
{
    return TzVersion(59, 0, 0, 0);
}
