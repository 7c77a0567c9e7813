/*
 * Keeps one process-wide flag, set by willBackGround and cleared by didForeGround.
 */
#include "services/location/BMKMapView.h"

namespace {
bool s_inBackground = false;
}

void BMKMapView::willBackGround() { s_inBackground = true; }

void BMKMapView::didForeGround() { s_inBackground = false; }

bool BMKMapView::isInBackground() { return s_inBackground; }
