#include "client/documents/widkordoreiter.h"

WidKordoReiter::WidKordoReiter(QWidget *parent) : QWidget(parent)
{
}

WidKordoReiter::~WidKordoReiter() = default;
