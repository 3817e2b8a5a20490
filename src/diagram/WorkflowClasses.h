#pragma once

#include <QString>
#include <functional>
#include <memory>

class TWorkflowObject;
class TWorkflowLayer;
class TWorkflowGroup;

// Object classes created by name when a document is read. TWorkflowGroup and
// TWorkflowRectangle are known from the start.
namespace WorkflowClasses {

using Factory = std::function<std::unique_ptr<TWorkflowObject>(TWorkflowLayer *layer, TWorkflowGroup *group)>;

void Register(const QString &className, Factory factory);
// An object of that class on the layer (group null) or in the group; none for a
// class that is not registered.
std::unique_ptr<TWorkflowObject> Create(const QString &className, TWorkflowLayer *layer, TWorkflowGroup *group);

} // namespace WorkflowClasses
