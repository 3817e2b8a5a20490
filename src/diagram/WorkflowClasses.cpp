/*
 * Keeps a table from class names to factories that build diagram objects, placing each one either
 * in a group or on a layer. The table is a function-local static that starts with two classes.
 * Register adds an entry or replaces an existing one, and Create looks an entry up, so a name must
 * be registered before a document that uses it is read.
 */
#include "WorkflowClasses.h"

#include "TWorkflowGroup.h"
#include "TWorkflowRectangle.h"

#include <QHash>

namespace WorkflowClasses {

namespace {

template<typename T>
std::unique_ptr<TWorkflowObject> make(TWorkflowLayer *layer, TWorkflowGroup *group)
{
    // A non-null group takes precedence, and the layer is then ignored.
    if (group)
        return std::make_unique<T>(group);
    return std::make_unique<T>(layer);
}

QHash<QString, Factory> &registry()
{
    static QHash<QString, Factory> classes{
        {QStringLiteral("TWorkflowGroup"), &make<TWorkflowGroup>},
        {QStringLiteral("TWorkflowRectangle"), &make<TWorkflowRectangle>},
    };
    return classes;
}

} // namespace

void Register(const QString &className, Factory factory)
{
    registry().insert(className, std::move(factory));
}

std::unique_ptr<TWorkflowObject> Create(const QString &className, TWorkflowLayer *layer, TWorkflowGroup *group)
{
    const auto it = registry().constFind(className);
    if (it == registry().constEnd())
        return nullptr;
    return (*it)(layer, group);
}

} // namespace WorkflowClasses
