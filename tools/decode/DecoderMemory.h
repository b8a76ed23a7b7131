#pragma once

// Whether the decoder process was refused memory it asked for (its address space is limited).
// Libraries that meet a refused allocation often carry on without the part they had no memory
// for, or report it as damage; the decoder then answers that the file needs more memory.
bool AllocationRefused();
