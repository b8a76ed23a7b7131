#pragma once

// Fonts and text layout need a GUI application object in the process. A host program that has none
// (a plain C program, a script through a foreign-function interface) gets one made here on first
// use, on the offscreen platform, so calling the library never aborts it.
class CKNGuiApplication
{
public:
    // True when fonts can be used: a GUI application exists or was made now. False when the host
    // made a non-GUI application object (then none can be added) or the platform failed to start.
    // Thread-safe; the object made here lives until the process ends.
    static bool Ensure();
};
