#include "ui/UIApplicationDelegate.h"
