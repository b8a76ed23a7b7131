#include "shell/LedSingleCardSearch.h"

#include "comm/transport/LedCancelToken.h"
#include "model/LedScreenObj.h"

#include <QMetaObject>

CLedSingleCardSearch::CLedSingleCardSearch(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<LedFoundCard>("LedFoundCard");
}

CLedSingleCardSearch::~CLedSingleCardSearch()
{
    Stop();
}

bool CLedSingleCardSearch::Start(int screenId, const LedCardTypeSearch& search)
{
    if (!search)
        return false;
    m_nSearchScreenId = screenId;
    if (IsRunning())
        return true; // the running search now reports for this screen
    if (m_thread.joinable())
        m_thread.join(); // a finished worker
    m_stop = std::make_shared<CLedCancelToken>();
    m_bFinished = false;
    // The found card goes into a template screen of its own, made here on this thread.
    LedFoundCard result;
    result.screen = std::make_shared<CLedScreenObj>();
    const unsigned generation = ++m_generation;
    m_thread = std::thread([this, search, generation, stop = m_stop, result = std::move(result)]() mutable {
        const bool found = search(m_nSearchScreenId.load(), *stop, result);
        if (stop->IsCancelled())
            return;
        // The result moves on to the interface thread; nothing of it stays here.
        QMetaObject::invokeMethod(
            this,
            [this, found, generation, result = std::move(result)] { Finished(generation, found, result); },
            Qt::QueuedConnection);
    });
    return true;
}

void CLedSingleCardSearch::Finished(unsigned generation, bool found, LedFoundCard result)
{
    if (generation != m_generation)
        return; // stopped meanwhile
    m_bFinished = true;
    if (m_thread.joinable())
        m_thread.join();
    const int id = m_nSearchScreenId.load();
    if (found)
        emit cardFound(id, result);
    else
        emit notFound(id);
}

void CLedSingleCardSearch::Stop()
{
    if (m_stop)
        m_stop->Cancel(); // wakes every wait of the search
    ++m_generation;
    if (m_thread.joinable())
        m_thread.join();
    m_bFinished = true;
}
