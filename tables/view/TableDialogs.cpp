/*
 * The registration leaves the factory it is given unchanged.
 */
#include "tables/view/TableDialogs.h"

#include "forms/LedDialogFactory.h"

void RegisterTableDialogs(CLedDialogFactory&)
{}
