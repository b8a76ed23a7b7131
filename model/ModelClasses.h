#pragma once

// Registers every persistent class of the content model with the class registry,
// so the project file reader can create them by name. Safe to call more than once.
void RegisterModelClasses();
