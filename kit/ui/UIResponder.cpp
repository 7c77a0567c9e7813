#include "ui/UIResponder.h"
