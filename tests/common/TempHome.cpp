/*
 * Swaps KORVELANTIS_HOME for the temporary folder and back; a variable that was unset before is
 * unset again, not left empty.
 */
#include "TempHome.h"

TempHome::TempHome()
{
    m_hadPrevious = qEnvironmentVariableIsSet("KORVELANTIS_HOME");
    m_previous = qgetenv("KORVELANTIS_HOME");
    qputenv("KORVELANTIS_HOME", m_dir.path().toUtf8());
}

TempHome::~TempHome()
{
    if (m_hadPrevious)
        qputenv("KORVELANTIS_HOME", m_previous);
    else
        qunsetenv("KORVELANTIS_HOME");
}
