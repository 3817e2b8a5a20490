/*
 * Holds the single PublishHooks instance that the program fills in and the main window reads.
 */
#include "PublishHooks.h"

PublishHooks &PublishHooks::current()
{
    static PublishHooks hooks;
    return hooks;
}
