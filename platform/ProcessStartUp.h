#pragma once

// What a process of ours sets before it does anything else. The program's main calls it first,
// and so does every benchmark's main, so that a benchmark measures what the program does.
void ProcessStartUp();
