#include "resources/Captions.h"
