#pragma once

// What a window that owns commands needs of one: starting it, whether it has ended, and the
// screen it is for. Deleting an owned command stops it if it runs.
class ILedOwnedCommand
{
public:
    virtual ~ILedOwnedCommand() = default;

    // Runs the command on a thread of its own; 1 (0 when it had already been started).
    virtual int Start() = 0;
    // True once its thread has ended, or when it never ran.
    virtual bool IsDone() const = 0;
    virtual int GetScreenId() const = 0;
};
