/*
 * Defines the process-wide project counters, each starting at zero.
 */
#include "model/ProjectCounters.h"

int g_nProjectCounter1 = 0;
int g_nTextFileCounter = 0;
int g_nProjectCounter3 = 0;
int g_nProjectCounter4 = 0;
