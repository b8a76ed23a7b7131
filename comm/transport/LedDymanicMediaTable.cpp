/*
 * Picks the transport of a partial update by communication mode from a map of factory functions.
 * Lookups and changes share one table and its mutex; Create runs the factory it finds, while Has
 * only tests for one.
 */
#include "comm/transport/LedDymanicMediaTable.h"

#include "comm/gprs/LedDymanicRZNet.h"

#include "comm/transport/LedDymanicCom.h"
#include "comm/transport/LedDymanicNet.h"
#include "comm/transport/LedLink.h"

#include <map>
#include <mutex>

namespace {

struct Table
{
    std::mutex lock;
    std::map<int, CLedDymanicMediaTable::Make> rows;
    Table()
    {
        rows[0] = [](const CLedLink& link, const CLedCancelToken* token) {
            return std::make_unique<CLedDymanicCom>(link, token);
        };
        rows[1] = [](const CLedLink& link, const CLedCancelToken* token) {
            return std::make_unique<CLedDymanicRZNet>(link, token);
        };
        rows[2] = [](const CLedLink& link, const CLedCancelToken* token) {
            return std::make_unique<CLedDymanicNet>(link, token);
        };
    }
};

Table& TheTable()
{
    // Built on first use, which the language makes thread-safe, so the built-in rows are in place
    // before SetRow can change them.
    static Table table;
    return table;
}

CLedDymanicMediaTable::Make Row(int commMode)
{
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    auto it = t.rows.find(commMode);
    // Returns a copy, so the factory runs after the mutex is released; the TCP transport connects
    // in its constructor and would otherwise block other lookups.
    return it == t.rows.end() ? CLedDymanicMediaTable::Make() : it->second;
}

} // namespace

std::unique_ptr<CLedDymanicMedia> CLedDymanicMediaTable::Create(const CLedLink& link,
                                                                const CLedCancelToken* token)
{
    const Make make = Row(link.commMode);
    return make ? make(link, token) : nullptr;
}

bool CLedDymanicMediaTable::Has(int commMode)
{
    return bool(Row(commMode));
}

void CLedDymanicMediaTable::SetRow(int commMode, Make make)
{
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    if (make)
        t.rows[commMode] = std::move(make);
    else
        t.rows.erase(commMode);
}
