// Where the play of a play list stands: the entry by its id and the frame by its index. Both are
// checked against the list as it stands at every step, so a list edited while it plays (entries
// added, removed or moved, an entry's frames rendered again) never leaves a stale position: an entry
// that left the list starts play again at the first entry with frames, a frame index past the
// entry's frames moves on to the next entry, and entries without frames are skipped.
#pragma once

#include <cstdint>
#include <vector>

class CLedPlayCursor
{
public:
    // One entry of the list as it stands, in play order.
    struct Entry
    {
        std::uint64_t id = 0;
        int frames = 0;
    };
    using List = std::vector<Entry>;

    // Puts the cursor on the first frame of the first entry with frames; false when no entry has any.
    bool Start(const List& list);
    // The next frame: the entry's next one, else the first frame of the next entry with frames
    // (after the last entry, the first again); false when no entry has frames.
    bool Next(const List& list);
    // Whether the cursor names a frame the list holds.
    bool IsValid(const List& list) const;
    // The cursor on a frame the list holds: kept when valid, else moved as Next would from where it
    // stood; false when no entry has frames.
    bool Settle(const List& list);

    bool IsSet() const { return m_bSet; }
    std::uint64_t EntryId() const { return m_id; }
    int Frame() const { return m_nFrame; }
    void Reset() { m_bSet = false; }

private:
    // Index of the entry in the list, or -1.
    static int IndexOf(const List& list, std::uint64_t id);
    bool FirstWithFrames(const List& list, int from);

    bool m_bSet = false;
    std::uint64_t m_id = 0;
    int m_nFrame = 0;
};
