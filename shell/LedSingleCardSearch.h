#pragma once

#include "forms/LedDialogFactory.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

// The single-screen card search of the main window: one worker at a time runs the
// card-type search and reports on the interface thread. The search remembers the screen
// it is for by id; a second start while it runs only changes that id.
class CLedCancelToken;

class CLedSingleCardSearch : public QObject
{
    Q_OBJECT
public:
    explicit CLedSingleCardSearch(QObject* parent = nullptr);
    ~CLedSingleCardSearch() override;

    // Starts a search for the screen (or retargets the running one). False when there is
    // no search function.
    bool Start(int screenId, const LedCardTypeSearch& search);
    bool IsRunning() const { return m_thread.joinable() && !m_bFinished; }
    int SearchScreenId() const { return m_nSearchScreenId; }
    // Stops a running search and waits for it; nothing is reported.
    void Stop();

signals:
    // On the interface thread. The receiver looks the id up and drops a gone screen.
    void cardFound(int screenId, LedFoundCard found);
    void notFound(int screenId);

private:
    void Finished(unsigned generation, bool found, LedFoundCard result);

    std::thread m_thread;
    std::shared_ptr<CLedCancelToken> m_stop; // the running search's stop request
    std::atomic<int> m_nSearchScreenId{0};
    bool m_bFinished = true;
    unsigned m_generation = 0; // interface thread only
};
