#pragma once

// The four project counters, process-wide (one document per process), in file order. The
// document sets them to 0 when it is constructed and replaces them only by loading; new
// content files take their numbers from the second.
extern int g_nProjectCounter1;
extern int g_nTextFileCounter; // running number of new rich-text content files
extern int g_nProjectCounter3;
extern int g_nProjectCounter4;
