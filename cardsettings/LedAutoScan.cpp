#include "cardsettings/LedAutoScan.h"

#include "comm/commands/LedSetScanModeCmdObj.h"

#include <vector>

CLedAutoScan::CLedAutoScan(QObject* parent) : QObject(parent)
{
    m_interval.setSingleShot(true);
    connect(&m_interval, &QTimer::timeout, this, &CLedAutoScan::SendNext);
}

CLedAutoScan::~CLedAutoScan()
{
    m_run.reset();
    m_commands.DeleteAll();
}

bool CLedAutoScan::Start(int group, int count, int intervalMs, CommandFactory make)
{
    if (m_bRunning || count < 1 || !make)
        return false;
    // Commands of an earlier run that have ended go now.
    m_commands.DeleteAll();
    m_make = std::move(make);
    m_nGroup = group;
    m_nCount = count;
    m_nNext = 0;
    m_nLastSent = -1;
    m_interval.setInterval(qMax(0, intervalMs));
    m_bRunning = true;
    m_run = std::make_shared<int>(0);
    SendNext();
    return true;
}

void CLedAutoScan::Stop()
{
    if (m_bRunning)
        Finish();
}

void CLedAutoScan::DropScreen(int screenId)
{
    std::vector<CLedCmdObj*> drop;
    for (CLedCmdObj* c : m_commands) {
        if (c->GetScreenId() == screenId)
            drop.push_back(c);
    }
    for (CLedCmdObj* c : drop)
        m_commands.Delete(c);
}

void CLedAutoScan::SendNext()
{
    if (!m_bRunning)
        return;
    if (m_nNext >= m_nCount) {
        Finish();
        return;
    }
    // Commands that have ended go before the next one starts: each keeps its ended thread until
    // it is deleted, and while the threads of a whole run were kept, every new command's thread
    // was given a new stack (mapped, guarded, faulted in) instead of reusing the last one's.
    std::vector<CLedCmdObj*> ended;
    for (CLedCmdObj* c : m_commands)
        if (c->IsDone())
            ended.push_back(c);
    for (CLedCmdObj* c : ended)
        m_commands.Delete(c);
    std::unique_ptr<CLedSetScanModeCmdObj> cmd = m_make(m_nGroup, m_nNext);
    if (!cmd) {
        Finish();
        return;
    }
    const std::weak_ptr<int> run = m_run;
    cmd->SetFinishedCallback([this, run](int) {
        if (!run.expired())
            OnCommandFinished();
    });
    CLedSetScanModeCmdObj* c = cmd.release();
    m_commands.AddHead(c);
    m_nLastSent = m_nNext++;
    m_bWaitingCommand = true;
    emit ModeSent(m_nLastSent);
    c->Start();
}

void CLedAutoScan::OnCommandFinished()
{
    m_bWaitingCommand = false;
    if (!m_bRunning)
        return;
    if (m_nNext >= m_nCount) {
        Finish();
        return;
    }
    m_interval.start();
}

void CLedAutoScan::Finish()
{
    m_interval.stop();
    m_bRunning = false;
    m_run.reset();
    emit Finished(m_nLastSent);
}
