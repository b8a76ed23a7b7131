/* The interface header must compile as C, with its layout assertions. */
#include "animation/Kinora.h"

int KinoraHeaderFirstListedId(void)
{
    const tagKNMovInfo* list = KN_GetMovList();
    return list[0].m_nId;
}
