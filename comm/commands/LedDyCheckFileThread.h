#pragma once

#include "model/AreaWatcher.h"

#include <memory>
#include <thread>

class CLedCmdObj;
class CLedDymanicObj;
class CLedDynamicUpdate;
class QObject;

// The watcher of one dynamic area. Its thread checks the area's sources every check
// interval (a change of a watched file wakes it early) and, while a change is pending,
// brings the card up to date: a partial update on models 12 and 13, the whole program
// data on the others, and after a refused partial update the fallback (reload the screen
// parameters, pause 2 s, the whole program data).
//
// The thread never reads the document. The change check and the snapshot of the screen
// run on the owner's thread (the thread that made the watcher, which must run an event
// loop), asked for through queued calls; the commands of the fallback are made and
// deleted there too. After RequestStop those calls no longer touch the area.
//
// Pause and resume take effect between two checks; a stop wakes every wait at once.
// Nothing is suspended or killed from outside.
class CLedDyCheckFileThread : public IAreaWatcher
{
public:
    // On the owner's thread; the watcher starts paused.
    explicit CLedDyCheckFileThread(CLedDymanicObj* area);
    ~CLedDyCheckFileThread() override;

    void Resume() override;
    void Pause() override;
    void RequestStop() override;
    bool Wait(int msecs) override;

    // Makes dynamic areas create this watcher.
    static void Install();
    // Length of one second of the check interval in milliseconds (tests shorten it).
    static void SetSecondMs(int ms);
    // Pause between the header refusal and the fallback's program data, in milliseconds.
    static void SetFallbackPauseMs(int ms);

    // For tests: checks begun so far, and whether the thread sits paused between checks.
    int CheckCount() const;
    bool IsIdlePaused() const;

    struct Shared;

private:
    int Run();
    // Waits count seconds of the check interval, or until a stop, a pause or a change of
    // a watched file.
    void WaitInterval(int count);
    // One update while a change is pending; true when the card confirmed it.
    bool SendPartialUpdate(const CLedDynamicUpdate& update, int screenId);
    bool RunFallback(int screenId);
    // Has the owner's thread make and start a command (CMD_SET_PARA or CMD_DATA), waits for
    // it and has it deleted there; its result.
    int RunCommand(int code);

    std::shared_ptr<Shared> m_shared;
    QObject* m_pContext; // lives on the owner's thread
    std::thread m_thread;
};
