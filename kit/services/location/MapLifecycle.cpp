#include "services/location/MapLifecycle.h"

namespace {
bool s_inBackground = false;
}

void MapLifecycle::willBackGround() { s_inBackground = true; }

void MapLifecycle::didForeGround() { s_inBackground = false; }

bool MapLifecycle::isInBackground() { return s_inBackground; }
