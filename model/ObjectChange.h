#pragma once

#include <functional>

class CObjHolder;

// The one notification of a changed content object. Two editors show the selected object (its
// property page and the property grid); whatever changes it (either editor, an import, a source
// reload, a drag on the design surface) raises this once, and both editors load it again, the
// one that made the change excepted. Belongs to the UI thread.
enum class ObjectChange
{
    Values,        // any member
    Rect,          // the area's x, y, width or height
    ProgramBorder, // a program's border: the surface makes its area windows again
};

// `source` is the editor that made the change (null for none): it is not told of it again.
void NotifyObjectChanged(CObjHolder* object, ObjectChange change, const void* source = nullptr);

// The application's property pane handles the notification. Without a handler, the page that
// holds the object loads it (ExchangeObject or ExchangeRect), unless it is the source.
using ObjectChangeHandler = std::function<void(CObjHolder* object, ObjectChange change, const void* source)>;
void SetObjectChangeHandler(ObjectChangeHandler handler);
