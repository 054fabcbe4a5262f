#include "dictionary_resources.h"

#include <QtCore/qresource.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitDictionaryResources()
{
    Q_INIT_RESOURCE(tevrin_dictionary_resources);
}

namespace tevrin::resources {

void RegisterDictionaryResources()
{
    static const bool registered = [] {
        InitDictionaryResources();
        return true;
    }();
    (void)registered;
}

} // namespace tevrin::resources
