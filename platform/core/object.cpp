/*
 * Runs BeforeDestruction before the delete, while virtual calls still reach derived overrides.
 */
#include "object.h"

namespace tevrin::core {

void TObject::Free(TObject* object)
{
    if (!object)
        return;
    object->BeforeDestruction();
    delete object;
}

} // namespace tevrin::core
