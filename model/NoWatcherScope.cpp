/*
 * Counts the living scopes per thread, so nested scopes stay active until the outermost ends.
 */
#include "model/NoWatcherScope.h"

namespace {

thread_local int t_noWatcherScopes = 0;

} // namespace

CNoWatcherScope::CNoWatcherScope()
{
    ++t_noWatcherScopes;
}

CNoWatcherScope::~CNoWatcherScope()
{
    --t_noWatcherScopes;
}

bool CNoWatcherScope::IsActive()
{
    return t_noWatcherScopes != 0;
}
