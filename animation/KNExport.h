#pragma once

// Internal classes that the library's own tests and benchmark reach; everything else stays hidden.
#define KN_INTERNAL __attribute__((visibility("default")))
