/*
 * Steps through a play list by entry id, so that moving an entry does not lose the position. Start
 * and Next both end in one circular search for an entry with frames, and Settle moves only when
 * the position no longer holds.
 */
#include "designer/LedPlayCursor.h"

#include <cstddef>

using std::size_t;

int CLedPlayCursor::IndexOf(const List& list, std::uint64_t id)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return int(i);
    }
    return -1;
}

bool CLedPlayCursor::FirstWithFrames(const List& list, int from)
{
    const int n = int(list.size());
    for (int k = 0; k < n; ++k) {
        // The modulo wraps the search: after entry 2 of 3, from is 3 and the search begins at 0.
        // The entry just played is tried last, so a lone entry repeats from frame 0.
        const Entry& e = list[size_t((from + k) % n)];
        if (e.frames > 0) {
            m_bSet = true;
            m_id = e.id;
            m_nFrame = 0;
            return true;
        }
    }
    m_bSet = false;
    return false;
}

bool CLedPlayCursor::Start(const List& list)
{
    return FirstWithFrames(list, 0);
}

bool CLedPlayCursor::IsValid(const List& list) const
{
    if (!m_bSet)
        return false;
    const int i = IndexOf(list, m_id);
    return i >= 0 && m_nFrame >= 0 && m_nFrame < list[size_t(i)].frames;
}

bool CLedPlayCursor::Next(const List& list)
{
    if (!m_bSet)
        return Start(list);
    const int i = IndexOf(list, m_id);
    if (i < 0)
        return Start(list); // the entry left the list
    if (m_nFrame + 1 < list[size_t(i)].frames && m_nFrame >= 0) {
        ++m_nFrame;
        return true;
    }
    return FirstWithFrames(list, i + 1);
}

bool CLedPlayCursor::Settle(const List& list)
{
    return IsValid(list) || Next(list);
}
