#pragma once

#include <functional>
#include <memory>

class CLedCancelToken;
class CLedDymanicMedia;
struct CLedLink;

// Which transport carries a partial update, by communication mode: serial (0), GPRS through
// the data centre (1) and TCP (2) are built in; other modes may add a row. A mode without a row cannot send
// partial updates, and the update is reported as not sent and stays pending.
class CLedDymanicMediaTable
{
public:
    using Make = std::function<std::unique_ptr<CLedDymanicMedia>(const CLedLink&, const CLedCancelToken*)>;

    // The transport for the link's mode (its connection opened), or null without a row.
    static std::unique_ptr<CLedDymanicMedia> Create(const CLedLink& link, const CLedCancelToken* token);
    static bool Has(int commMode);
    // Adds or replaces the row of a mode (an empty function removes it).
    static void SetRow(int commMode, Make make);
};
