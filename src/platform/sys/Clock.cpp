#include "platform/sys/Clock.h"
