/*
 * Guards nesting depth while one document is read: enter throws a translated AppError once depth
 * reaches MaxNesting, otherwise counts one level deeper.
 */
#include "WmlReadContext.h"

#include "AppError.h"

#include <QCoreApplication>

void WmlReadContext::enter()
{
    if (depth >= MaxNesting)
        throw AppError(QCoreApplication::translate("Workflow",
                                                   "The diagram nests groups and sub-workflows more than %1 levels "
                                                   "deep; reading stopped there.")
                           .arg(MaxNesting));
    ++depth;
}
