#pragma once

#include "comm/protocol/LedCardSearchFrames.h"

#include <QString>
#include <vector>

class CLedCancelToken;

// The network card search: one broadcast request to the search port, then up to 21
// receive tries 50 ms apart, one reply each. A reply counts by its length and content: it
// is exactly 39 bytes, carries a valid colour byte, comes from the address it names as the
// card's own (from any port: a card may answer from another port than the search port),
// and is the first from that address.
class CLedNetCardSearch
{
public:
    struct tagFound
    {
        tagSearchReply reply;
        QString strSource; // the address the reply came from
    };

    static constexpr int kReceiveTries = 21;
    static constexpr int kTryPauseMs = 50;

    // Runs the whole search (about 1.1 s); the token ends it early. The port and the
    // broadcast address come from the network settings.
    static std::vector<tagFound> Run(const CLedCancelToken* token = nullptr);
};
